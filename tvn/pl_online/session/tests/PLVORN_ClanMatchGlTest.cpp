// The clan match challenge page and the match lobby drawn on GL (headless,
// llvmpipe) over the demo's online GUIs, skin and texts: the session logs in
// to the test service (tools/onlinesvc) as "Tester" of clan 1 "Red Fox" on
// the scripted clock; the challenge of clan 2 "Blue Owl" gets server 77
// with the demo harbor, and the lobby is set up for that match with Brann
// (clan 2's leader) and Alda (Tester's member) in it.
// With TVN_GOLDEN_FOLDER set the frames go there for check_golden_images.py.
#include "TVNVORN_OnlineGlTest.h"

#include "PLVORN_Client.h"
#include "PLVORN_ClanMatchTestLogin.h"
#include "PLVORN_TestProcessState.h"
#include "TVNVORN_ClanMatchChallengeHandler.h"
#include "TVNVORN_MatchLobbyScreenHandler.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_DemoSources.h"
#include "PLCO_MissionMetaInfo.h"
#include "PLCO_OptionList.h"
#include "QC_ImageFactory.h"
#include "QG_Factory.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QN_Message.h"
#include "QVH_AccountProxy.h"
#include "QVH_GameServerReservation.h"
#include "QVH_Messaging.h"
#include "QVH_OnlineSettings.h"
#include "QVH_Profile.h"
#include "QVH_TestClock.h"
#include "QVH_TestService.h"
#include "TVNO_MapList.h"

#include "LogCapture.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
	class PLVORN_ClanMatchGlTest : public TVNVORN_OnlineGlTest
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(myService.IsRunning());
			ASSERT_NO_FATAL_FAILURE(OpenStage({"gui/online.ice", "gui/online_menu.ice", "gui/online_clanmatch.ice"}));
			PLCO_MissionMetaInfo* harbor = myMaps.FindOrAddMap("maps/harbor/harbor.ice");
			ASSERT_NE(nullptr, harbor) << myLog.Joined();
			myMap = harbor->GetContentId();

			myClock.mySeconds = 1767225600;
			myProcess.Enter(myHome.Path(), myClock, myService.GetPort());
			mySession.reset(PLVORN_Client::Create(myDirectory->GetDataRoot(), myManager.get(), &myErrors, nullptr));
			ASSERT_NE(mySession, nullptr) << myLog.Joined();
			TVNVORN_MatchLobbyScreenHandler::SetLocalMaps(&myMaps);
			myProcess.PointAtService(myService.GetPort());
			(void)myService.Must(
				R"({"op": "clans_clan", "id": 1, "name": "Red Fox", "tag": "RF", "leader": 7001, "members": [1000]})");
			(void)myService.Must(
				R"({"op": "clans_clan", "id": 2, "name": "Blue Owl", "tag": "BO", "leader": 2000, "members": [3000]})");
			LogIn();
		}
		void TearDown() override
		{
			mySession.reset();
			TVNVORN_MatchLobbyScreenHandler::SetLocalMaps(nullptr);
			myMaps.ReleaseMaps();
			// The list lives on to its destruction, which would give the
			// references back again.
			myMaps.EmptyWithoutRelease();
			myProcess.Leave();
			CloseStage();
		}
		void LogIn()
		{
			mySession->Login("player@example.org", u"hunter2-secret", 7001);
			ASSERT_TRUE(Pump([this] { return mySession->IsLoggedIn(); })) << myLog.Joined();
			ASSERT_TRUE(
				Pump([this] { return myService.Request(R"({"op": "journal"})").find("sent 106") != std::string::npos; }));
			PLVORN_LogInClanLeader(myService);
			ASSERT_TRUE(Pump([this] { return myLog.Contains("Showing vornhold GUI's"); })) << myLog.Joined();
			// The home page behind the pages shows the news' end (the demo's
			// address gives none), whenever the fetch gives up.
			ASSERT_TRUE(Pump([this] { return myLog.Contains("Failed to get news."); })) << myLog.Joined();
			// The own record with its clan: the clan's name and members follow.
			QVH_Messaging* messaging = QVH_Messaging::GetInstance();
			PLVORN_GiveOwnRecordItsClan(*messaging);
			ASSERT_TRUE(Pump([&] { return std::u16string(messaging->GetOwnClanName()) == u"Red Fox"; })) << myLog.Joined();
			for (const auto& [id, name, clan, rank] : {std::tuple{2000u, u"Brann", 2u, u8(1)},
					 std::tuple{1000u, u"Alda", 1u, u8(3)}, std::tuple{3000u, u"Dagny", 2u, u8(3)}})
			{
				QVH_Profile profile;
				profile.myProfileId = id;
				profile.myName.Assign(name);
				profile.myClanId = clan;
				profile.myClanRank = rank;
				profile.myOnlineStatus = 1;
				messaging->AddProfileToCache(profile);
			}
		}
		bool Pump(const std::function<bool()>& aDone)
		{
			return QVH_TestService::PumpUntil([this] { (void)mySession->Update(); }, aDone);
		}

		QVH_TestService myService;
		QVH_TestClock myClock;
		PLVORN_TestProcessState myProcess;
		PLCO_OptionList myErrors;
		std::unique_ptr<PLVORN_Client> mySession;
		TVNO_MapList myMaps;
		u64 myMap = 0;
	};
} // namespace

TEST_F(PLVORN_ClanMatchGlTest, TheChallengePageAndTheLobbyAreDrawn)
{
	TVNVORN_MatchLobbyScreenHandler* lobby = TVNVORN_MatchLobbyScreenHandler::GetInstance();
	ASSERT_NE(lobby, nullptr);
	TVNVORN_ClanMatchChallengeHandler* challenge = lobby->GetChallengeScreen();
	(void)myService.Must(R"({"op": "groups_script", "server": 77, "maps": [)" + std::to_string(myMap) + "]}");
	challenge->ChallengeClan(2, 0, false);
	ASSERT_TRUE(Pump([&] { return !challenge->IsHidden(); })) << myLog.Joined();
	(void)challenge->Update();
	const std::vector<u32> page = Drawn("online_clan_challenge");
	EXPECT_GT(Lit(page), 640 * 480 / 4);

	// The lobby of the match Brann accepted.
	TVNVORN_MatchLobbyScreenHandler::MatchSetup setup;
	setup.myMatchType = 1;
	setup.SetMapHash(myMap);
	setup.myMatchId = challenge->GetCookie();
	setup.myServerId = 77;
	setup.myPassword = 4242;
	setup.myPlayersPerTeam = 5;
	setup.myFaction = 1;
	setup.myOpponentFaction = 3;
	setup.myOpponentLeaderId = 2000;
	setup.myOpponentClanId = 2;
	setup.myOpponentClanName.Assign(u"Blue Owl");
	setup.myProfileId = 7001;
	setup.myClanId = 1;
	setup.myClanName.Assign(u"Red Fox");
	setup.myHostIsMyClan = true;
	challenge->Hide(true);
	lobby->SetInfo(setup, 2000, true);
	lobby->Hide(false);
	lobby->OnJoinRoom((u"_clanmatchroom_" + std::u16string(u"1")).c_str(), QVH_IChatRoomListener::JOINED);
	QVH_Profile alda;
	QVH_Profile dagny;
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	ASSERT_TRUE(messaging->GetProfile(1000, alda));
	ASSERT_TRUE(messaging->GetProfile(3000, dagny));
	lobby->ReceiveChatMessage(lobby->GetRoomName(), alda, u"###LOBBY###  HELLO 1");
	lobby->ReceiveChatMessage(lobby->GetRoomName(), dagny, u"###LOBBY###  HELLO 2");
	lobby->ReceiveChatMessage(lobby->GetRoomName(), dagny, u"<#F00>good luck</>");
	myClock.myMilliseconds += 1000;
	(void)lobby->Update();
	const std::vector<u32> frame = Drawn("online_match_lobby");
	EXPECT_GT(Lit(frame), 640 * 480 / 4);
	EXPECT_EQ(lobby->GetMembers().size(), 4u);
}
