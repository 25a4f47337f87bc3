// The brief information of a hosting server: the service's entry of one
// server that matches a search (message 172). FromStream stops at the
// first missing field and fails.
//
//   #  field               type         held in
//   1  server name         wide string  myServerName, <= 64 characters
//   2  address             u32          myAddress (network byte order, as
//                                       in a socket address)
//   3  a further value     u32          myFurtherValue (not used here)
//   4  server id           u32          myServerId
//   5  communication port  u16          myCommunicationPort
//   6  map-cycle hash      u64          myMapCycleHash
//   7  server type         byte         myServerType
//   8  a further flag      bool         myFurtherFlag (not used here)
#pragma once

#include "QC_StaticString.h"
#include "QC_Types.h"
#include "QVH_IStreamable.h"

class QVH_TrackableServerBriefInfo : public QVH_IStreamable
{
public:
	// UTF-16 units of the name, terminator included.
	static constexpr u32 NAME_CAPACITY = 65;

	QVH_TrackableServerBriefInfo()
		: myAddress(0), myFurtherValue(0), myServerId(0), myCommunicationPort(0), myMapCycleHash(0), myServerType(0)
		, myFurtherFlag(false)
	{
	}

	void ToStream(QN_WriteMessage& aMessage) const override;
	[[nodiscard]] bool FromStream(QN_ReadMessage& aMessage) override;

	QC_StaticLocString<NAME_CAPACITY> myServerName;
	u32 myAddress;
	u32 myFurtherValue;
	u32 myServerId;
	u16 myCommunicationPort;
	u64 myMapCycleHash;
	u8 myServerType;
	bool myFurtherFlag;
};
