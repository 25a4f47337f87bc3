// libFuzzer target: any bytes as the answers of the server tracker's
// ladders, statistics, decorations and clan-match histories. The first
// byte picks the message (184, 186, 188, 189, 190, 192, 196, 198, 200,
// 202, 204, 208, 210), the rest is its packet's payload; a player-ladder
// page, a clan-ladder listing and a history listener are asked for first,
// so every answer reaches a listener. The answer may fail; nothing may
// crash, leak or read outside the packet. Built only with -DTVN_FUZZ=ON
// (make fuzz).
#include "QN_Message.h"
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"
#include "QVH_ClanMatchHistoryProtocol.h"
#include "QVH_IClanLadderListener.h"
#include "QVH_IClanMatchHistoryListener.h"
#include "QVH_IDecorationListener.h"
#include "QVH_IFriendsLadderListener.h"
#include "QVH_IPlayerLadderListener.h"
#include "QVH_IStatsListerner.h"
#include "QVH_ServerTracker.h"

#include <vector>

namespace
{
	class Listener : public QVH_IClanLadderListener,
					 public QVH_IPlayerLadderListener,
					 public QVH_IDecorationListener,
					 public QVH_IStatsListerner,
					 public QVH_IClanMatchHistoryListener,
					 public QVH_IFriendsLadderListener
	{
	public:
		void ReceiveClanLadderEntry(u32, u32, u32, const LadderEntry&) override {}
		void ReceiveClanLadderEnd() override {}
		void ReceiveWinningStreaks(const std::vector<WinningStreak>&) override {}
		void ReceivePlayerLadder(const Page&) override {}
		void ReceivePlayerMedals(const DecorationList&) override {}
		void ReceivePlayerBadges(const DecorationList&) override {}
		void ReceiveClanMedals(const DecorationList&) override {}
		void ReceivePlayerStats(const PlayerStats&) override {}
		void ReceiveClanStats(const ClanStats&) override {}
		void ReceiveClanMatchListing(const QVH_ClanMatchHistoryProtocol::GetListingRsp&) override {}
		void ReceiveClanMatchDetails(const QVH_ClanMatchHistoryProtocol::GetDetailedRsp&) override {}
		bool ReceiveFriendsLadder(const QVH_FriendsLadderProtocol::FriendsLadderRsp&) override { return false; }
	};

	constexpr u16 ourNumbers[] = {184, 186, 188, 189, 190, 192, 196, 198, 200, 202, 204, 208, 210};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	if (aSize < 1 || aSize > 0x3FFF)
		return 0;
	QN_Message::SetTypeChecking(false);
	QN_WriteMessage outgoing(4096);
	QVH_ServerTracker tracker(outgoing);
	Listener listener;
	tracker.GetPlayerLadder(&listener, 1, 1, 7, 10);
	tracker.GetClanLadder(1, 0, &listener);
	tracker.GetPlayerMedals(7, &listener);
	tracker.GetPlayerStats(7, &listener);
	tracker.GetClanMatchListing(31, 1, &listener);
	QVH_FriendsLadderProtocol::FriendsLadderReq request;
	tracker.GetFriendsLadder(request, &listener);
	const u16 number = ourNumbers[aData[0] % (sizeof(ourNumbers) / sizeof(ourNumbers[0]))];
	// One packet: a 14-bit length, then the payload.
	std::vector<u8> packet;
	const u16 length = u16(aSize - 1);
	packet.push_back(u8(length));
	packet.push_back(u8(length >> 8));
	packet.insert(packet.end(), aData + 1, aData + aSize);
	QN_ReadMessage reader(0x4000 + 64);
	if (reader.BuildMe(packet.data(), u32(packet.size())) != packet.size())
		return 0;
	(void)tracker.HandleMessage(reader, number);
	return 0;
}
