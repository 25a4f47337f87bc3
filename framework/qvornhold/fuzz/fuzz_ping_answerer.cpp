// libFuzzer target: any bytes as one datagram of a server browser to the
// hosting registration's ping answerer, through the reader that answers it
// (BuildReply), with extra ping bytes that make some answers too long. No
// reply may pass 1024 bytes; nothing may crash or read outside the
// datagram. Built only with -DTVN_FUZZ=ON (make fuzz); seeded with pings
// and information requests (tools/fixtures/host_pinger.py seeds).
#include "QN_Message.h"
#include "QVH_TrackableServerPingHandler.h"

#include <cstdlib>

namespace
{
	QVH_TrackableServer::ThreadedPingHandler* ourHandler = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	QN_Message::SetTypeChecking(false);
	QN_Message::SetCompression(true);
	ourHandler = new QVH_TrackableServer::ThreadedPingHandler();
	QVH_TrackableServerFullInfo info;
	info.myServerName.AssignNarrow("Fuzzed harbor");
	info.SetMaxPlayers(16);
	info.SetPlayerCount(16);
	ourHandler->SetInfo(info);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static u8 reply[QVH_TrackableServer::ThreadedPingHandler::MAX_REPLY];
	if (aSize > QVH_TrackableServer::ThreadedPingHandler::MAX_DATAGRAM)
		return 0;
	// The first byte picks the extra ping bytes' length.
	const u32 extra = aSize > 0 ? u32(aData[0]) * 8 : 0;
	static u8 bytes[2048];
	ourHandler->SetPingData(bytes, extra);
	const u32 length = ourHandler->BuildReply(aData, u32(aSize), "fuzz", reply);
	if (length > sizeof(reply))
		std::abort();
	return 0;
}
