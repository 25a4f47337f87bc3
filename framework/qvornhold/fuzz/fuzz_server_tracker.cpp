// libFuzzer target: any bytes as what the service and the hosting servers
// send the server tracker. The first byte chooses: bit 0, the rest is
// packets of messages, each handed to the tracker (168-210) or to a record
// reader by its number (1 full information, 2 brief information, 3
// heartbeat, 4 startup variables, 5 the server-list entry's short form, 6
// server filter, 7 friends-ladder answer, 8 the favourites' map cycles);
// bit 1, the rest is one datagram answering a ping the tracker sent. The
// reads may fail; nothing may crash, leak or read outside a packet. Built
// only with -DTVN_FUZZ=ON (make fuzz); seeded by
// tools/fixtures/make_tracked_records.py.
#include "QN_Message.h"
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"
#include "QVH_FriendsLadderProtocol.h"
#include "QVH_IServerTrackerListener.h"
#include "QVH_ServerFilter.h"
#include "QVH_ServerStartupVariables.h"
#include "QVH_ServerTracker.h"
#include "QVH_TrackableServerBriefInfo.h"
#include "QVH_TrackableServerFullInfo.h"
#include "QVH_TrackableServerHeartbeat.h"

#include <arpa/inet.h>
#include <cstring>

namespace
{
	// Keeps listening, and asks for more the way screens do.
	class FuzzListener : public QVH_IServerTrackerListener
	{
	public:
		bool ReceiveMatchingServer(const ServerInfo& aServer) override
		{
			myTotal += aServer.myPing;
			return (aServer.myServerId & 7) != 7;
		}
		bool ReceiveExtendedGameInfo(const QVH_TrackableServerFullInfo& anInfo, const u8* aRadarBytes,
			u32 aByteCount) override
		{
			for (u32 i = 0; i < aByteCount; ++i)
				myTotal += aRadarBytes[i];
			myTotal += anInfo.GetPlayerCount();
			return true;
		}
		u64 myTotal = 0;
	};

	void ReadRecord(QVH_ServerTracker& aTracker, QN_ReadMessage& aMessage, u16 aNumber)
	{
		switch (aNumber)
		{
			case 1: (void)QVH_TrackableServerFullInfo().FromStream(aMessage); break;
			case 2: (void)QVH_TrackableServerBriefInfo().FromStream(aMessage); break;
			case 3: (void)QVH_TrackableServerHeartbeat().FromStream(aMessage); break;
			case 4: (void)QVH_ServerStartupVariables().FromStream(aMessage); break;
			case 5: (void)QVH_IServerTrackerListener::ServerInfo().FromShortStream(aMessage); break;
			case 6: (void)QVH_ServerFilter().FromStream(aMessage); break;
			case 7: (void)QVH_FriendsLadderProtocol::FriendsLadderRsp().FromStream(aMessage); break;
			case 8: aTracker.ReadMapCycles(aMessage); break;
			default: break;
		}
	}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	QN_Message::SetTypeChecking(false);
	QN_Message::SetCompression(true);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	if (aSize < 1 || aSize > 60000)
		return 0;
	const u8 mode = aData[0];
	const u8* rest = aData + 1;
	const u32 restSize = u32(aSize - 1);
	QN_WriteMessage outgoing(4096);
	QVH_ServerTracker tracker(outgoing);
	FuzzListener listener;
	tracker.AddListener(&listener);
	if (mode & 1)
	{
		QN_ReadMessage message(4096);
		if (message.BuildMe(rest, restSize) > 0)
		{
			while (!message.AtEnd())
			{
				u16 number = 0;
				if (!message.ReadDelimiter(number))
					break;
				if (number >= 168 && number <= 210)
				{
					if (!tracker.HandleMessage(message, number))
						break;
				}
				else
					ReadRecord(tracker, message, number);
				outgoing.Clear();
			}
		}
	}
	if (mode & 2)
	{
		// One ping out to the discard port of loopback, answered by the input.
		const u32 loopback = inet_addr("127.0.0.1");
		tracker.AddPinger(loopback, 9, (mode & 4) != 0);
		tracker.PrivHandlePingers();
		sockaddr_in sender = {};
		sender.sin_family = AF_INET;
		sender.sin_port = htons(9);
		sender.sin_addr.s_addr = loopback;
		tracker.HandlePingDatagram(sender, rest, restSize, 0);
	}
	QVH_ServerTracker::ForgetMapNames();
	return 0;
}
