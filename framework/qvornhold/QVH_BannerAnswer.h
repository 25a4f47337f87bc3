// The service's word on a shown banner (message 77):
//
//   field                value
//   banner id            u64
//   flags                u8, as received
//   replacement id       u64          only when the received bit 0 is clear
//   address              narrow string (count <= 256), the same
//   further value        u32
//
// myFlags is the received byte rotated right by one: bit 7 (the received
// bit 0) set means the banner may be shown, bits 0-6 (the received bits
// 1-7) are the rotation interval in minutes (0 unchanged). Read as far as
// it goes; what was not read stays zero or empty.
#pragma once

#include "QC_StaticString.h"
#include "QC_Types.h"

struct QVH_BannerAnswer
{
	static constexpr u32 ADDRESS_CAPACITY = 256;
	static constexpr u8 MAY_SHOW = 0x80;
	static constexpr u8 INTERVAL_MASK = 0x7F;

	QC_StaticString<ADDRESS_CAPACITY> myAddress;
	u64 myBannerId = 0;
	u64 myReplacementId = 0;
	u32 myFurtherValue = 0;
	u8 myFlags = 0;
};
