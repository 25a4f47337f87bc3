// What a server tracker's listener heard, as lines of text, for the
// tracker's tests: "server <id> ping <ms> <name>", "full <id> ping <ms>
// radar <n>", "count +1", "total <n>".
#pragma once

#include "QVH_IServerTrackerListener.h"
#include "QVH_TrackableServerFullInfo.h"

#include <functional>
#include <string>
#include <vector>

namespace QVH_Test
{
	// Records a tracker's callbacks so that a test can run the tracker first and compare
	// afterwards. Servers, full infos and totals become text lines in the order they arrive;
	// servers are also kept whole, while only the latest full info and its radar bytes remain.
	// Both bool callbacks answer with myKeepFlag, which a test may change between calls.
	class TrackerHeard : public QVH_IServerTrackerListener
	{
	public:
		bool ReceiveMatchingServer(const ServerInfo& aServer) override
		{
			std::string name;
			for (const char16_t* c = aServer.myServerName.GetText(); *c; ++c)
				name += *c < 128 ? char(*c) : '?';
			myLines.push_back("server " + std::to_string(aServer.myServerId) + " ping " + std::to_string(aServer.myPing)
				+ " " + name);
			myServers.push_back(aServer);
			// Runs after both records are made, so the hook already finds this server in myLines
			// and myServers.
			if (myOnServer)
				myOnServer(aServer);
			return myKeepFlag;
		}
		bool ReceiveExtendedGameInfo(const QVH_TrackableServerFullInfo& anInfo, const u8* aRadarBytes,
			u32 aByteCount) override
		{
			myLines.push_back("full " + std::to_string(anInfo.myServerId) + " ping " + std::to_string(anInfo.myPing)
				+ " radar " + std::to_string(aByteCount) + (aRadarBytes ? "" : " none"));
			// A null pointer leaves myRadar empty, whatever aByteCount says.
			myRadar.assign(aRadarBytes, aRadarBytes + (aRadarBytes ? aByteCount : 0));
			myLastFull = anInfo;
			return myKeepFlag;
		}
		void IncrementMatchingServerCount() override { ++myIncrements; }
		void ReceiveNumTotalServers(u32 aCount) override { myLines.push_back("total " + std::to_string(aCount)); }

		size_t Count(const std::string& aPrefix) const
		{
			size_t count = 0;
			// A plain prefix match: "server 1" also counts the line of server 12, so "server 1 "
			// with the space is needed for one id.
			for (const std::string& line : myLines)
				count += line.compare(0, aPrefix.size(), aPrefix) == 0 ? 1 : 0;
			return count;
		}

		bool myKeepFlag = true;
		int myIncrements = 0;
		std::vector<std::string> myLines;
		std::vector<ServerInfo> myServers;
		std::vector<u8> myRadar;
		QVH_TrackableServerFullInfo myLastFull;
		std::function<void(const ServerInfo&)> myOnServer;
	};
} // namespace QVH_Test
