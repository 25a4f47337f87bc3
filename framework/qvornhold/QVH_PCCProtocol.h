// QVH_PCCProtocol: the two lists of player-created content (profile and clan
// pictures) on the wire: the requests a client or a hosting server sends,
// and the records the service answers with (messages 108 and 153 after
// their number).
//
// Request list (107 from the messaging service, 152 from a hosting server):
//
// | field        | type  | meaning                                |
// |--------------|-------|----------------------------------------|
// | number       | u16   | 107 or 152 (absent for an empty list)  |
// | count        | u32   | entries                                |
// | content id   | u32   | per entry: profile or clan id          |
// | content type | u8    | per entry: 0 profile, 1 clan           |
//
// Record list:
//
// | field        | type           | meaning                              |
// |--------------|----------------|--------------------------------------|
// | count        | u32            | records                              |
// | content id   | u32            | per record                           |
// | sequence     | u32            | per record: higher is newer          |
// | content type | u8             | per record: 0 profile, 1 clan        |
// | address      | narrow string  | per record: up to 255 characters, the|
// |              |                | picture's web address; empty: gone   |
//
// Main thread only; no state.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_StaticString.h"
#include "QC_Types.h"

class QN_ReadMessage;
class QN_WriteMessage;

class QVH_PCCProtocol
{
public:
	enum : u8
	{
		TYPE_PROFILE = 0,
		TYPE_CLAN = 1,
	};
	enum : u16
	{
		MSG_CLIENT_REQUEST = 107,
		MSG_CLIENT_RECORDS = 108,
		MSG_SERVER_REQUEST = 152,
		MSG_SERVER_RECORDS = 153,
	};
	static constexpr u32 ADDRESS_CAPACITY = 256;

	struct PCCRequest
	{
		u32 myContentId = 0;
		u8 myContentType = 0;
	};

	struct PCCInfo
	{
		u32 myContentId = 0;
		u32 mySequenceNumber = 0;
		u8 myContentType = 0;
		QC_StaticString<ADDRESS_CAPACITY> myAddress;
	};

	// An empty list writes nothing, not even the number.
	static void WritePCCRequests(const PCCRequest* aRequests, u32 aCount, bool aHostingServerFlag, QN_WriteMessage& anOutgoing);
	// Appends the records in their order; false at the first field missing
	// or an address that does not fit (the records before it stay).
	static bool ReadPCCInfoList(QN_ReadMessage& aMessage, QC_GrowingArray<PCCInfo>& aRecordsOut);
};
