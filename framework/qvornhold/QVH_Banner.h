// One banner (message 75):
//
//   field          value
//   banner id      u64
//   address        narrow string (count <= 256)
//   key            u32
//   kind           u8
//   further value  u32
//
// Read as far as it goes; what was not read stays zero or empty.
#pragma once

#include "QC_StaticString.h"
#include "QC_Types.h"

struct QVH_Banner
{
	static constexpr u32 ADDRESS_CAPACITY = 256;

	QC_StaticString<ADDRESS_CAPACITY> myAddress;
	u64 myBannerId = 0;
	u32 myKey = 0;
	u32 myFurtherValue = 0;
	u8 myKind = 0;
};
