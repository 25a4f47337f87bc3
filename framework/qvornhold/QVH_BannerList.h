// The banners the service offers for a key (message 73):
//
//   field          value
//   count n        u32
//   items          n x {narrow string address (count <= 256), u64 banner
//                  id, u8 kind (0 rotation, 1 keyed)}
//   key            u32
//   further value  u32
//
// A list that does not read whole still reaches the listeners with the
// items read; what was not read stays zero.
#pragma once

#include "QC_HybridArray.h"
#include "QC_StaticString.h"
#include "QC_Types.h"

struct QVH_BannerList
{
	static constexpr u32 ADDRESS_CAPACITY = 256;

	struct Item
	{
		QC_StaticString<ADDRESS_CAPACITY> myAddress;
		u64 myBannerId = 0;
		u8 myKind = 0;
	};

	QC_HybridArray<Item, 1> myItems;
	u32 myKey = 0;
	u32 myFurtherValue = 0;
};
