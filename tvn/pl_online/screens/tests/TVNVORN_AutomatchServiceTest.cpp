// The automatic match's screen against the test service's fake hosting
// servers on a copy of the demo data (the harbor is the local map): the
// best of the answering servers is joined; when no server answers its
// pings the search settles with the firewall notice and no join.
#include "TVNVORN_AutomatchSlimSearchScreen.h"
#include "TVNVORN_ServerListScreenHandler.h"

#include "LogCapture.h"
#include "PLCO_DemoHarborMission.h"
#include "PLCO_MissionMetaInfo.h"
#include "QC_Hash.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_TestSupport.h"
#include "QVH_MasterConnection.h"
#include "QVH_OnlineSettings.h"
#include "QVH_ServerTracker.h"
#include "QVH_TestClock.h"
#include "QVH_TestConnection.h"
#include "QVH_TestMessages.h"
#include "QVH_TestService.h"
#include "QVH_TrackerFixture.h"
#include "TVNO_MapList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
	// Each test adds fake servers to the service, starts the search and pumps the connection and
	// the screen until the search has an outcome. The outcome lands in two lists, since the join
	// and notice functions are replaced by lambdas that record a server id or a message key. The
	// cycle below ties the service's map list to the servers that announce it. Tracker, clock and
	// local maps are shared beyond the fixture, so TearDown takes them back.
	constexpr u64 AUTOMATCH_CYCLE = 0x5151515151515151ull;

	class TVNVORN_AutomatchServiceTest : public QG_GuiTestBase
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(myService.IsRunning());
			myFactory.RegisterKind<QG_Button>("PLP_Button");
			ASSERT_TRUE(myData.Load()) << myLog.Joined();
			PLCO_MissionMetaInfo* harbor = myMaps.FindOrAddMap("maps/harbor/harbor.ice");
			ASSERT_NE(nullptr, harbor);
			// The harbor's content id goes into both the cycle and each server's info, so the
			// servers offer a map that is held locally.
			myMap = harbor->GetContentId();
			TVNVORN_ServerListScreenHandler::SetLocalMaps(&myMaps);
			QVH_Clock::Set(&myClock);
			ASSERT_NO_FATAL_FAILURE(QVH_Test::ConnectToService(myService, mySettings, myConnection));
			// The tracker writes into the connection's outgoing message, so the connection has to
			// stand first. Registering it as the service then lets the answers reach it.
			ASSERT_NE(nullptr, QVH_ServerTracker::Create(myConnection->GetOutgoingMessage()));
			myConnection->SetService(QVH_SERVICE_SERVER_TRACKER, QVH_ServerTracker::GetInstance());
			myService.Must(R"({"op": "tracker_cycle", "cycle": )" + std::to_string(AUTOMATCH_CYCLE) + R"(, "maps": [[)"
				+ std::to_string(myMap) + R"(, "Harbor"]]})");
			ASSERT_TRUE(myManager.LoadScript("gui/online_servers.ice", false)) << myLog.Joined();
			myScreen = std::make_unique<TVNVORN_AutomatchSlimSearchScreen>(&myManager, nullptr);
			// Returning true reports the join as successful, so the search ends without a real
			// game connection.
			myScreen->SetJoinFunction([this](const QVH_IServerTrackerListener::ServerInfo& aServer) {
				myJoined.push_back(aServer.myServerId);
				return true;
			});
			myScreen->SetNoticeFunction([this](const char* aKey) { myNotices.push_back(aKey); });
		}
		void TearDown() override
		{
			// The screen goes first, while the tracker still exists. The tracker is then taken off
			// the connection before it is destroyed, so the connection keeps no pointer to it. The
			// null check serves a SetUp that stopped before connecting.
			myScreen.reset();
			if (myConnection)
				myConnection->SetService(QVH_SERVICE_SERVER_TRACKER, nullptr);
			QVH_ServerTracker::Destroy();
			myConnection.reset();
			QVH_ServerTracker::ForgetMapNames();
			TVNVORN_ServerListScreenHandler::SetLocalMaps(nullptr);
			QVH_Clock::Set(nullptr);
			myMaps.ReleaseMaps();
			// The list lives on to its destruction, which would give the
			// references back again.
			myMaps.EmptyWithoutRelease();
		}
		// Servers differ in id, mode and players; map, cycle and the 16 places are alike. Number
		// 31 is named "S31".
		void AddServer(u32 anId, const char* aMode, u32 aPlayers)
		{
			const std::string id = std::to_string(anId);
			const std::string info = R"({"server": )" + id + R"(, "address": "127.0.0.1", "cycle": )"
				+ std::to_string(AUTOMATCH_CYCLE) + R"(, "map": )" + std::to_string(myMap) + R"(, "players": )"
				+ std::to_string(aPlayers) + R"(, "max_players": 16})";
			(void)QVH_Test::AddFakeServer(myService, anId, aMode, info,
				R"({"name": "S)" + id + R"(", "address": "127.0.0.1", "cycle": )" + std::to_string(AUTOMATCH_CYCLE)
					+ R"(, "map": )" + std::to_string(myMap) + R"(, "max_players": 16)");
		}
		// Updates with the clock 50 ms further each, until aDone.
		bool Pump(const std::function<bool()>& aDone)
		{
			return QVH_TestService::PumpUntil(
				[this] {
					// The clock moves by hand, so waiting in the search costs little real time.
					// The connection updates before the screen, which can then use what arrived in
					// the same round.
					myClock.myMilliseconds += 50;
					EXPECT_TRUE(myConnection->Update());
					EXPECT_TRUE(myScreen->Update());
				},
				aDone);
		}

		QVH_Test::BareValues myBare;
		LogCapture myLog;
		PLCO_DemoHarborMission myData;
		TVNO_MapList myMaps;
		u64 myMap = 0;
		QVH_TestService myService;
		QVH_TestClock myClock;
		QVH_OnlineSettings mySettings;
		QG_Manager myManager{myFactory};
		// Held by pointers so that SetUp can build them late and TearDown can release them in its
		// own order.
		std::unique_ptr<QVH_MasterConnection> myConnection;
		std::unique_ptr<TVNVORN_AutomatchSlimSearchScreen> myScreen;
		std::vector<u32> myJoined;
		std::vector<std::string> myNotices;
	};
} // namespace

TEST_F(TVNVORN_AutomatchServiceTest, TheBestAnsweringServerIsJoined)
{
	// The best server is added second, so neither the first nor the last wins by its place. At 20
	// points a player they get 40, 240 and 100.
	AddServer(31, "normal", 2);
	AddServer(32, "normal", 12);
	AddServer(33, "normal", 5);
	myScreen->Start(0, QVH_ServerFilter());
	ASSERT_TRUE(myScreen->IsSearching());
	ASSERT_TRUE(Pump([&] { return !myJoined.empty(); })) << myLog.Joined();
	// Twelve players score highest (the pings are alike).
	EXPECT_EQ(std::vector<u32>{32}, myJoined);
	EXPECT_FALSE(myScreen->IsSearching());
	EXPECT_TRUE(myNotices.empty());
	EXPECT_FALSE(myManager.FindActiveGui(s32(QC_HashString("VornholdAutomatchSearchScreen_WIP"))));
}

TEST_F(TVNVORN_AutomatchServiceTest, NoPingAnswerSettlesWithTheFirewallNotice)
{
	// Servers of this mode are listed but leave the pings unanswered.
	AddServer(41, "silent", 2);
	AddServer(42, "silent", 3);
	myScreen->Start(0, QVH_ServerFilter());
	ASSERT_TRUE(Pump([&] { return !myScreen->IsSearching(); })) << myLog.Joined();
	EXPECT_TRUE(myJoined.empty());
	EXPECT_EQ(std::vector<std::string>{"myVornholdStatusMessages.ProbableFirewall"}, myNotices);
	EXPECT_EQ(1, myLog.CountContaining("A firewall is probably not letting me communicate over UDP."));
	// The screen stays until cancelled.
	EXPECT_TRUE(myScreen->IsRunning());
	// The search is over but the screen still runs; Cancel is what ends it.
	myScreen->Cancel();
	EXPECT_FALSE(myScreen->IsRunning());
}
