// A hosting registration and a browser's server tracker in one process,
// against the test service: the host that registered is a server of the
// service's registry, listed by the searches its flags, name, map and counts
// match, pinged on its own responder (not a stand-in of the service), its
// cycle named by the service and answered by the host's pings; found by id
// with what it sent; its heartbeats change what is listed, and it is gone
// once its connection closes. An id another server of the registry has is
// not given to it.
#include "QVH_IServerTrackerListener.h"
#include "QVH_ServerFilter.h"
#include "QVH_TrackableServer.h"
#include "QVH_TrackerFixture.h"
#include "QVH_TrackerHeard.h"

#include "QN_Message.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
	constexpr u64 MAP_HARBOR = 0x4841524Bull;
	constexpr u64 MAP_QUAY = 0x51554159ull;
	constexpr u16 GAME_PORT = 48123;

	class QVH_HostedServerRegistryTest : public QVH_Test::TrackerOf<QVH_Test::TrackerHeard>
	{
	protected:
		void SetUp() override
		{
			mySavedTypeChecking = QN_Message::GetTypeChecking();
			QN_Message::SetTypeChecking(false);
			// The browser first: the service's client 1.
			ASSERT_NO_FATAL_FAILURE(TrackerOf::SetUp());
			myTracker->AddListener(&myHeard);
			myHeard.myOnServer = [this](const QVH_IServerTrackerListener::ServerInfo& aServer) {
				const QVH_ServerTracker::MapCycle* cycle = myTracker->GetMapCycle(aServer.myMapCycleHash);
				if (!cycle || cycle->myMapHashes.Count() != 2)
					ADD_FAILURE() << "server " << aServer.myServerId << " came without its cycle's two maps";
			};

			QVH_OnlineSettings& settings = QVH_OnlineSettings::Get();
			mySavedSettings = settings;
			settings.myPrimaryHost.Assign("127.0.0.1");
			settings.myBackupHost.Assign("127.0.0.1");
			settings.myPort = myService.GetPort();
			ASSERT_TRUE(QVH_TrackableServer::Create());
			myHost = QVH_TrackableServer::GetInstance();
			myHost->SetServerKey(settings.myServerKeyText.GetText());
			myHost->StartPingHandler();
			ASSERT_NE(myHost->GetPingPort(), 0u);
		}

		void TearDown() override
		{
			QVH_TrackableServer::Destroy();
			QVH_OnlineSettings::Get() = mySavedSettings;
			TrackerOf::TearDown();
			QN_Message::SetTypeChecking(mySavedTypeChecking);
		}

		static QVH_TrackableServerFullInfo Info(const QVH_TrackableServer& aHost, u32 aPlayers)
		{
			QVH_TrackableServerFullInfo info;
			info.myServerName.AssignNarrow("Harbor Night");
			info.SetMaxPlayers(8);
			info.SetPlayerCount(aPlayers);
			info.myCountsWord = u16(info.myCountsWord & ~QVH_TrackableServerFullInfo::PASSWORD_BIT);
			info.myFlags = QVH_TrackableServerFullInfo::FLAG_DEDICATED;
			info.myMapHash = MAP_HARBOR;
			info.myGamePort = GAME_PORT;
			info.myCommunicationPort = aHost.GetPingPort();
			for (u32 i = 0; i < aPlayers; ++i)
				info.myPlayers[i].myProfileId = 100 + i;
			return info;
		}

		// Both sides updated, as their frames would, the browser's clock a
		// millisecond further each time, until aDone.
		bool Pump(const std::function<bool()>& aDone)
		{
			return QVH_TestService::PumpUntil(
				[this] {
					myClock.myMilliseconds += 1;
					if (QVH_TrackableServer* host = QVH_TrackableServer::GetInstance())
					{
						host->UpdateServerInfo(Info(*host, myPlayers));
						EXPECT_TRUE(host->Update());
					}
					EXPECT_TRUE(myConnection->Update());
				},
				aDone);
		}

		bool Journal(const std::string& aText) { return myService.Request(R"({"op": "journal"})").find(aText) != std::string::npos; }

		std::string Hosted(const char* aField)
		{
			return QVH_TestService::Field(
				myService.Must(R"({"op": "tracker_hosted", "server": )" + std::to_string(myHost->GetServerId()) + "}"), aField);
		}

		// Registered, its startup variables, cycle and first heartbeat with
		// the service, and the service's name of its cycle taken by the host
		// (an acknowledgement sent after it has been read).
		void Register()
		{
			myHost->SetMapList({{MAP_HARBOR, u"harbor"}, {MAP_QUAY, u"quay"}});
			QVH_ServerStartupVariables startup;
			startup.myServerName.AssignNarrow("Harbor Night");
			startup.SetMaxPlayers(8);
			startup.SetFlag(QVH_ServerStartupVariables::DEDICATED_BIT, true);
			startup.myMapHash = MAP_HARBOR;
			startup.myGamePort = GAME_PORT;
			startup.myCommunicationPort = myHost->GetPingPort();
			myHost->ServerStarted(startup);
			ASSERT_TRUE(Pump([&] { return myHost->IsRegistered(); })) << myLog.Joined();
			ASSERT_TRUE(Pump([&] {
				return Journal("service sent client 2 225 ") && Hosted("players") == "100 101";
			}));
			myService.Must(R"({"op": "hosting_send", "client": 2, "messages": [{"number": 149}]})");
			ASSERT_TRUE(Pump([&] { return myLog.Contains("Received ack from Messaging Server."); }));
		}

		// One search: what the listener heard of it.
		std::string Search(const QVH_ServerFilter& aFilter)
		{
			const size_t first = myHeard.myLines.size();
			auto heard = [&] {
				std::string lines;
				for (size_t i = first; i < myHeard.myLines.size(); ++i)
					lines += (lines.empty() ? "" : "; ") + myHeard.myLines[i].substr(0, myHeard.myLines[i].find(" ping "));
				return lines;
			};
			EXPECT_TRUE(myTracker->FindMatchingServers(aFilter));
			EXPECT_TRUE(Pump([&] {
				const std::string lines = heard();
				return !myTracker->IsDownloading() && myTracker->GetOutstandingPingCount() == 0
					&& (lines == "total 0" || lines.find("server ") != std::string::npos);
			}));
			return heard();
		}

		bool mySavedTypeChecking = false;
		QVH_OnlineSettings mySavedSettings;
		QVH_TrackableServer* myHost = nullptr;
		u32 myPlayers = 2;
	};
} // namespace

TEST_F(QVH_HostedServerRegistryTest, ARegisteredHostIsListedByTheFiltersItMatchesAndAnswersItsOwnPings)
{
	ASSERT_NO_FATAL_FAILURE(Register());
	const struct
	{
		const char* myWhat;
		std::function<void(QVH_ServerFilter&)> mySet;
		bool myListedFlag;
	} cases[] = {
		{"no criterion", [](QVH_ServerFilter&) {}, true},
		{"dedicated", [](QVH_ServerFilter& f) { f.SetFlag(QVH_ServerFilter::DEDICATED, true); }, true},
		{"not dedicated", [](QVH_ServerFilter& f) { f.SetFlag(QVH_ServerFilter::DEDICATED, false); }, false},
		{"ranked", [](QVH_ServerFilter& f) { f.SetFlag(QVH_ServerFilter::RANKED, true); }, false},
		{"part of its name", [](QVH_ServerFilter& f) { f.SetText(QVH_ServerFilter::SERVER_NAME, u"night"); }, true},
		{"another name", [](QVH_ServerFilter& f) { f.SetText(QVH_ServerFilter::SERVER_NAME, u"dune"); }, false},
		{"its map", [](QVH_ServerFilter& f) { f.SetText(QVH_ServerFilter::MAP_NAME, u"harbor"); }, true},
		{"a map of its cycle it does not play", [](QVH_ServerFilter& f) { f.SetText(QVH_ServerFilter::MAP_NAME, u"quay"); }, false},
		{"six free slots", [](QVH_ServerFilter& f) { f.SetNumber(QVH_ServerFilter::SLOTS, 6); }, true},
		{"seven free slots", [](QVH_ServerFilter& f) { f.SetNumber(QVH_ServerFilter::SLOTS, 7); }, false},
		{"neither full nor empty",
			[](QVH_ServerFilter& f) { f.SetNumber(QVH_ServerFilter::POPULATION, QVH_ServerFilter::POPULATION_NOT_FULL_NOT_EMPTY); }, true},
		{"a password", [](QVH_ServerFilter& f) { f.SetFlag(QVH_ServerFilter::PASSWORD, true); }, false},
	};
	for (const auto& entry : cases)
	{
		SCOPED_TRACE(entry.myWhat);
		QVH_ServerFilter filter;
		entry.mySet(filter);
		EXPECT_EQ(Search(filter), entry.myListedFlag ? "total 1; server 7001" : "total 0");
	}
	// The ping went to the host's own responder and its answer named the
	// service's cycle, whose maps came by 182 with their names.
	ASSERT_FALSE(myHeard.myServers.empty());
	const QVH_IServerTrackerListener::ServerInfo& server = myHeard.myServers.back();
	EXPECT_EQ(server.myCommunicationPort, myHost->GetPingPort());
	EXPECT_EQ(server.myAddress, 0x0100007Fu);
	EXPECT_EQ(server.myGamePort, GAME_PORT);
	EXPECT_EQ(server.myPlayerCount, 2u);
	EXPECT_EQ(server.myMaxPlayers, 8u);
	EXPECT_LT(server.myPing, 9999u);
	EXPECT_EQ(std::u16string(server.myServerName.GetText()), u"Harbor Night");
	EXPECT_EQ(std::to_string(server.myMapCycleHash), Hosted("cycle"));
	EXPECT_EQ(std::u16string(QVH_ServerTracker::GetMapName(MAP_QUAY)), u"quay");
	EXPECT_GE(myLog.CountContaining("Ping response 127.0.0.1:" + std::to_string(myHost->GetPingPort())), 1);
}

TEST_F(QVH_HostedServerRegistryTest, FoundByIdAsItReportedItselfFollowsItsHeartbeatsAndLeavesWithItsConnection)
{
	ASSERT_NO_FATAL_FAILURE(Register());
	myTracker->GetServerIdentifiedBy(7001);
	ASSERT_TRUE(Pump([&] { return myHeard.Count("full 7001 ") == 1; }));
	const QVH_TrackableServerFullInfo& full = myHeard.myLastFull;
	EXPECT_EQ(std::u16string(full.myServerName.GetText()), u"Harbor Night");
	EXPECT_EQ(full.myAddress, 0x0100007Fu);
	EXPECT_EQ(full.myGamePort, GAME_PORT);
	EXPECT_EQ(full.myCommunicationPort, myHost->GetPingPort());
	EXPECT_EQ(full.myMapHash, MAP_HARBOR);
	EXPECT_EQ(full.GetPlayerCount(), 2u);
	EXPECT_EQ(full.GetMaxPlayers(), 8u);
	EXPECT_EQ(full.myPlayers[1].myProfileId, 101u);
	EXPECT_EQ(full.myFlags, QVH_TrackableServerFullInfo::FLAG_DEDICATED);
	EXPECT_FALSE(full.IsPasswordRequired());

	// The players leave: the next heartbeat, 30 s after the last, empties
	// the server, which a search for servers with players no longer lists.
	myPlayers = 0;
	myClock.Advance(30);
	ASSERT_TRUE(Pump([&] { return Hosted("players").empty(); }));
	QVH_ServerFilter notEmpty;
	notEmpty.SetNumber(QVH_ServerFilter::POPULATION, QVH_ServerFilter::POPULATION_NOT_EMPTY);
	EXPECT_EQ(Search(notEmpty), "total 0");
	QVH_ServerFilter any;
	EXPECT_EQ(Search(any), "total 1; server 7001");

	// The host's connection closes: the registry has it no more.
	QVH_TrackableServer::Destroy();
	myHost = nullptr;
	ASSERT_TRUE(Pump([&] { return Journal("tracker removed hosted server 7001"); }));
	EXPECT_EQ(QVH_TestService::Field(myService.Must(R"({"op": "tracker_hosted"})"), "servers"), "");
	EXPECT_EQ(Search(any), "total 0");
	myTracker->GetServerIdentifiedBy(7001);
	EXPECT_EQ(Search(any), "total 0");
	EXPECT_EQ(myHeard.Count("full "), 1u) << "nothing more came for the id";
}

TEST_F(QVH_HostedServerRegistryTest, AnIdAnotherServerHasGivesTheHostTheNextFreeOne)
{
	myService.Must(R"({"op": "tracker_server", "server": 7001, "full": {"name": "Listed before", "max_players": 8}})");
	ASSERT_NO_FATAL_FAILURE(Register());
	EXPECT_EQ(myHost->GetServerId(), 7002u);
	EXPECT_EQ(QVH_TestService::Field(myService.Must(R"({"op": "tracker_hosted"})"), "servers"), "7002");
	myTracker->GetServerIdentifiedBy(7002);
	ASSERT_TRUE(Pump([&] { return myHeard.Count("full 7002 ") == 1; }));
	EXPECT_EQ(std::u16string(myHeard.myLastFull.myServerName.GetText()), u"Harbor Night");
}
