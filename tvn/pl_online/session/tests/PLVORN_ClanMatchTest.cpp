// The clan match as the session runs it: the session logs in to the test
// service (tools/onlinesvc) as "Tester" (7001), leader of clan 1 "Red Fox";
// scripted peers with a master connection, messaging and chat of their own
// play the others: Brann (2000), leader of clan 2 "Blue Owl", his member
// Dagny (3000) and Tester's member Alda (1000). The map is the demo
// harbor; the GUIs are data/gui/online_menu.zadiv and
// online_clanmatch.zadiv over the GUI tests' logging drawer, the texts the
// demo's online text file. The scripted clock drives every time-out.
#include "PLVORN_Client.h"
#include "PLVORN_ClanMatchTestLogin.h"
#include "PLVORN_TestProcessState.h"

#include "Ice.h"
#include "LogCapture.h"
#include "PLCO_DemoHarborMission.h"
#include "PLCO_MissionMetaInfo.h"
#include "PLCO_OptionList.h"
#include "QC_Hash.h"
#include "QC_Str.h"
#include "QG_Button.h"
#include "QG_ContextMenu.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_MultiColumnTextList.h"
#include "QG_TestSupport.h"
#include "QN_NetRequester.h"
#include "QVH_CanPlayClanMatchResponse.h"
#include "QVH_Chat.h"
#include "QVH_ClanMatchChallenge.h"
#include "QVH_GameServerReservation.h"
#include "QVH_IMatchChallengeListener.h"
#include "QVH_MatchChallengeResponse.h"
#include "QVH_MatchInvite.h"
#include "QVH_MatchInviteResponse.h"
#include "QVH_MatchServerAck.h"
#include "QVH_Messaging.h"
#include "QVH_OnlineSettings.h"
#include "QVH_TestClock.h"
#include "QVH_TestPlayers.h"
#include "QVH_TestService.h"
#include "TestTempFolder.h"
#include "TVNO_FactionFlags.h"
#include "TVNO_GameSetup.h"
#include "TVNO_MapList.h"
#include "PLP_DominationBar.h"
#include "TVNP_ClanMatchSource.h"
#include "TVNVORN_ClanMatchChallengeHandler.h"
#include "TVNVORN_ContactsScreenHandler.h"
#include "TVNVORN_ProfileCommand.h"
#include "TVNVORN_LastClanMatch.h"
#include "TVNVORN_MatchLobbyScreenHandler.h"
#include "TVNVORN_Notification.h"
#include "TVNVORN_QuestionYesNo.h"
#include "TVNVORN_ServerListScreenHandler.h"
#include "TVNVORN_VornholdMainScreenHandler.h"
#include "TVNVORN_GuiDriver.h"
#include "TVNVORN_OnlineGuiSource.h"
#include "ZadivToIce.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	using QVH_Test::Narrow;
	using Lobby = TVNVORN_MatchLobbyScreenHandler;
	using Challenge = TVNVORN_ClanMatchChallengeHandler;

	std::u16string locWideNumber(u32 aValue)
	{
		const std::string text = std::to_string(aValue);
		return std::u16string(text.begin(), text.end());
	}

	std::string locReadClanMatchTexts()
	{
		std::ifstream file(TVN_SOURCE_DIR "/data/launcher/vornholdtext.zadiv", std::ios::binary);
		std::stringstream text;
		text << file.rdbuf();
		return text.str();
	}

	// What a peer's clan match listener heard.
	struct ClanMatchHeard : QVH_IMatchChallengeListener
	{
		void GameServerReserved(const QVH_GameServerReservation&) override {}
		void ClanChallengeReqReceived(const QVH_ClanMatchChallenge& aChallenge) override { myChallenges.push_back(aChallenge); }
		void ClanChallengeRspReceived(const QVH_MatchChallengeResponse& aResponse) override { myResponses.push_back(aResponse); }
		void MatchInviteReqReceived(const QVH_MatchInvite& anInvite) override { myInvites.push_back(anInvite); }
		void MatchInviteRspReceived(const QVH_MatchInviteResponse& aResponse) override { myAnswers.push_back(aResponse); }
		void ReceiveMatchServerAck(const QVH_MatchServerAck&) override {}
		std::vector<QVH_ClanMatchChallenge> myChallenges;
		std::vector<QVH_MatchInviteResponse> myAnswers;
		std::vector<QVH_MatchChallengeResponse> myResponses;
		std::vector<QVH_MatchInvite> myInvites;
	};

	struct MatchPeer
	{
		MatchPeer(const QVH_OnlineSettings& aSettings, const char16_t* aName, u32 anId, u32 aClan, u32 aRank)
			: myPlayer(aSettings, aName, anId)
			, myClan(aClan)
			, myRank(aRank)
		{
			myPlayer.myOwn.myClanId = aClan;
			myPlayer.myOwn.myClanRank = u8(aRank);
		}
		~MatchPeer()
		{
			myPlayer.myConnection.SetService(QVH_SERVICE_CHAT, nullptr);
			if (myPlayer.myMessaging)
				myPlayer.myMessaging->RemoveMatchChallengeListener(&myMatch);
		}
		void Say(const std::u16string& aText) { myChat->SendMessageToRoom(aText.c_str(), myRoom.c_str()); }
		QVH_Test::Player myPlayer;
		u32 myClan;
		u32 myRank;
		std::unique_ptr<QVH_Chat> myChat;
		QVH_Test::ChatHeard myHeard;
		ClanMatchHeard myMatch;
		std::u16string myRoom;
	};

	class PLVORN_ClanMatchTest : public QG_GuiTestBase
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(myService.IsRunning());
			// The harbor map, read in the demo data's copy.
			{
				const std::filesystem::path here = std::filesystem::current_path();
				std::filesystem::current_path(myHarborData.myFolder.Path() + "/data");
				ASSERT_TRUE(myHarborData.Load()) << myLog.Joined();
				PLCO_MissionMetaInfo* harbor = myMaps.FindOrAddMap("maps/harbor/harbor.ice");
				ASSERT_NE(nullptr, harbor);
				myMap = harbor->GetContentId();
				std::filesystem::current_path(here);
			}
			myFactory.RegisterKind<QG_Button>("PLP_Button");
			myDrawer.myFonts = {"Small", "Big"};
			myDrawer.myPrefabs = {"DialogBack", "TitlePlate", "ButtonUp", "ButtonInside", "ButtonDown", "TVN_logo"};
			myProcess.Enter(myFixture.myFolder.Path(), myClock, myService.GetPort());
			setenv("XDG_DOCUMENTS_DIR", myDocuments.Path().c_str(), 1);
			myRequester = QN_NetRequester::Create();
			for (const char* gui : {"online_menu", "online_clanmatch"})
			{
				ASSERT_TRUE(myFixture.CompileSource(gui, TVNVORN_OnlineGuiSource((std::string(gui) + ".zadiv").c_str())));
				ASSERT_TRUE(myManager.LoadScript((std::string(gui) + ".ice").c_str(), false)) << myLog.Joined();
			}
			for (const char* types : {"launcher.zadiv", "onlinetext.zadiv"})
				std::filesystem::copy_file(std::string(TVN_SOURCE_DIR "/data/types/") + types,
					myFixture.myFolder.Path() + "/types/" + types);
			ASSERT_TRUE(myFixture.CompileSource("vornholdtext", locReadClanMatchTexts()));
			ASSERT_TRUE(myFixture.CompileSource("root",
				"INCLUDE types/launcher.zadiv\nVornholdInfo myVornholdInfo\n{\n\tmyVornholdTextFile vornholdtext.ice\n"
				"\tmyLanguageCode \"EN\"\n}\n"));
			myRoot = Ice::Create("root.ice");
			ASSERT_NE(myRoot, nullptr);
			mySession.reset(PLVORN_Client::Create(myRoot, &myManager, &myErrors, &myPlaySettings));
			ASSERT_NE(mySession, nullptr);
			Lobby::SetLocalMaps(&myMaps);
			Lobby::SetJoiner([this](const QVH_IServerTrackerListener::ServerInfo& aServer, const char* aPassword) {
				myJoined.push_back(std::to_string(aServer.myServerId) + " " + aPassword);
				return true;
			});
			(void)myService.Must(R"({"op": "clans_clan", "id": 1, "name": "Red Fox", "tag": "RF", "leader": 7001, )"
								R"("members": [1000]})");
			(void)myService.Must(R"({"op": "clans_clan", "id": 2, "name": "Blue Owl", "tag": "BO", "leader": 2000, )"
								R"("members": [3000]})");
			(void)myService.Must(R"({"op": "groups_script", "server": 77, "maps": [)" + std::to_string(myMap) + "]}");
			(void)myService.Must(R"({"op": "tracker_cycle", "cycle": 77, "maps": [[)" + std::to_string(myMap)
				+ R"(, "Harbor"]]})");
			(void)myService.Must(R"({"op": "tracker_server", "server": 77, "full": {"name": "Match server", )"
								R"("address": "127.0.0.1", "game_port": 48030, "cycle": 77, "map": )"
				+ std::to_string(myMap) + R"(, "max_players": 16}})");
			LogIn();
			myLobby = Lobby::GetInstance();
			ASSERT_NE(myLobby, nullptr);
			myChallenge = myLobby->GetChallengeScreen();
			ASSERT_TRUE(IsActive("VornholdMatchLobby_WIP")) << myLog.Joined();
			ASSERT_TRUE(IsActive("VornholdClanChallenge_WIP")) << myLog.Joined();
		}
		void TearDown() override
		{
			myPeers.clear();
			mySession.reset();
			Lobby::SetJoiner(nullptr);
			Lobby::SetLocalMaps(nullptr);
			TVNVORN_ServerListScreenHandler::SetLocalMaps(nullptr);
			Ice::DeleteOwned(&myRoot);
			QN_NetRequester::Destroy();
			myProcess.Leave();
			unsetenv("XDG_DOCUMENTS_DIR");
			myMaps.ReleaseMaps();
			// The list lives on to its destruction, which would give the
			// references back again.
			myMaps.EmptyWithoutRelease();
		}

		void LogIn()
		{
			mySession->Login("player@example.org", u"hunter2-secret", 7001);
			ASSERT_TRUE(Pump([this] { return mySession->IsLoggedIn(); }));
			ASSERT_EQ(QVH_TestService::Field(myService.Must(R"({"op": "wait_client"})"), "client"), "1");
			ASSERT_TRUE(Pump([this] {
				return myService.Request(R"({"op": "journal"})").find("sent 106") != std::string::npos;
			}));
			PLVORN_LogInClanLeader(myService);
			ASSERT_TRUE(Pump([this] { return myLog.Contains("Showing vornhold GUI's"); })) << myLog.Joined();
			// The own record with its clan: the clan's name and members follow.
			QVH_Messaging* messaging = QVH_Messaging::GetInstance();
			PLVORN_GiveOwnRecordItsClan(*messaging);
			ASSERT_TRUE(Pump([&] { return std::u16string(messaging->GetOwnClanName()) == u"Red Fox"; })) << myLog.Joined();
		}
		MatchPeer& AddPeer(const char16_t* aName, u32 anId, u32 aClan, u32 aRank)
		{
			myPeerSettings.myPrimaryHost.Assign("127.0.0.1");
			myPeerSettings.myPort = myService.GetPort();
			myPeers.push_back(std::make_unique<MatchPeer>(myPeerSettings, aName, anId, aClan, aRank));
			MatchPeer& peer = *myPeers.back();
			const int client = int(myPeers.size()) + 1;
			QVH_Test::Player& player = peer.myPlayer;
			player.myConnection.Start();
			EXPECT_TRUE(Pump([&] { return player.myConnection.IsConnected(); }));
			EXPECT_EQ(QVH_TestService::Field(myService.Must(R"({"op": "wait_client"})"), "client"), std::to_string(client));
			const std::string who = R"("client": )" + std::to_string(client) + R"(, "id": )" + std::to_string(anId)
				+ R"(, "name": ")" + Narrow(aName) + R"(", "clan": )" + std::to_string(aClan) + R"(, "clan_rank": )"
				+ std::to_string(aRank);
			(void)myService.Must(R"({"op": "social_login", )" + who + "}");
			(void)myService.Must(R"({"op": "clans_login", )" + who + "}");
			player.Begin();
			player.myMessaging->AddMatchChallengeListener(&peer.myMatch);
			peer.myChat = std::make_unique<QVH_Chat>(player.myConnection.GetOutgoingMessage(), player.myMessaging.get());
			player.myConnection.SetService(QVH_SERVICE_CHAT, peer.myChat.get());
			// Tester sees the peer online.
			QVH_Profile record = player.myOwn;
			record.myOnlineStatus = 1;
			QVH_Messaging::GetInstance()->SetUpdatedProfileInfo(record);
			return peer;
		}
		// A peer in the lobby's room, announced with its clan.
		void EnterRoom(MatchPeer& aPeer, u32 aMatchId, u32 aClanToAnnounce)
		{
			aPeer.myRoom = u"_clanmatchroom_" + locWideNumber(aMatchId);
			aPeer.myChat->JoinRoom(aPeer.myRoom.c_str(), nullptr, &aPeer.myHeard);
			ASSERT_TRUE(Pump([&] { return aPeer.myHeard.Has("join " + Narrow(aPeer.myRoom.c_str()) + " 1"); }));
			aPeer.Say(u"###LOBBY###  HELLO " + locWideNumber(aClanToAnnounce));
		}

		bool Pump(const std::function<bool()>& aDone)
		{
			return QVH_TestService::PumpUntil(
				[this] {
					myClock.myMilliseconds += 20;
					(void)mySession->Update();
					(void)QN_NetRequester::Update(myRequester);
					for (const auto& peer : myPeers)
						EXPECT_TRUE(peer->myPlayer.myConnection.Update());
					if (myLobby)
					{
						(void)myLobby->Update();
						(void)myChallenge->Update();
					}
				},
				aDone);
		}
		QG_Widget* Widget(const char* aGui, const char* aName) { return myGuis.Widget(aGui, aName); }
		void Press(QG_Handler& aHandler, const char* aGui, const char* aName) { myGuis.Press(aHandler, aGui, aName); }
		bool IsActive(const char* aName) { return myGuis.IsActive(aName); }
		u32 StatusOf(u32 aProfileId)
		{
			const Lobby::Member* member = myLobby->FindMember(aProfileId);
			return member ? member->myStatus : 99;
		}
		u32 InLobby() const
		{
			u32 count = 0;
			for (const Lobby::Member& member : myLobby->GetMembers())
				count += member.myStatus == Lobby::STATUS_IN_LOBBY ? 1 : 0;
			return count;
		}
		// A cached online profile of clan aClan.
		static QVH_Profile Cache(u32 anId, u32 aClan, u8 aClanRank, u32 anOnline = 1)
		{
			QVH_Profile profile;
			profile.myProfileId = anId;
			profile.myName.Assign((u"P" + locWideNumber(anId)).c_str());
			profile.myClanId = aClan;
			profile.myClanRank = aClanRank;
			profile.myOnlineStatus = anOnline;
			QVH_Messaging::GetInstance()->AddProfileToCache(profile);
			return profile;
		}
		// The profile menu's entry of the clan challenge for aProfileId; -1
		// without one.
		s32 ChallengeEntry(u32 aProfileId)
		{
			TVNVORN_ContactsScreenHandler* contacts = TVNVORN_ContactsScreenHandler::GetInstance();
			QG_ContextMenu menu(nullptr);
			contacts->FillProfileContextMenu(menu, aProfileId, true);
			for (s32 at = 0; at < menu.myEntries.Count(); ++at)
			{
				const s32 value = menu.GetEntryValue(at);
				if (value >= 0 && size_t(value) < contacts->GetCommands().size()
					&& contacts->GetCommands()[size_t(value)].myCommand == PROFILECOMMAND_CHALLENGE_CLAN)
					return at;
			}
			return -1;
		}
		// Tester challenges clan 2 and sends the challenge (to Brann, its
		// leader); the brief and the page as the challenge left them.
		void ChallengeBrann(MatchPeer& aBrann)
		{
			// Through the profile menu's command on Brann.
			const s32 entry = ChallengeEntry(2000);
			ASSERT_GE(entry, 0);
			QG_ContextMenu menu(nullptr);
			TVNVORN_ContactsScreenHandler::GetInstance()->FillProfileContextMenu(menu, 2000, true);
			TVNVORN_ContactsScreenHandler::GetInstance()->HandleContextMenuSelection(menu, entry);
			ASSERT_EQ(myChallenge->GetState(), Challenge::STATE_CHALLENGING);
			ASSERT_TRUE(Pump([&] { return !myChallenge->IsHidden(); })) << myLog.Joined();
			EXPECT_EQ(myChallenge->GetServerId(), 77u);
			EXPECT_EQ(myChallenge->GetMapHash(), myMap);
			Press(*myChallenge, "VornholdClanChallenge_WIP", "myButton_Send");
			ASSERT_TRUE(Pump([&] { return aBrann.myMatch.myChallenges.size() == 1; })) << myLog.Joined();
		}
		// Tester's challenge sent to Brann, who accepts it with the password
		// 4242: the lobby shows.
		void BrannAccepts(MatchPeer& aBrann)
		{
			ASSERT_NO_FATAL_FAILURE(ChallengeBrann(aBrann));
			const QVH_ClanMatchChallenge challenge = aBrann.myMatch.myChallenges[0];
			QVH_MatchChallengeResponse yes;
			yes.myCookie = challenge.myCookie;
			yes.myChallengerId = challenge.myChallengerId;
			yes.myServerId = challenge.myServerId;
			yes.myFurtherValue = 4242;
			yes.myFactionOne = challenge.myFactionTwo;
			yes.myFactionTwo = challenge.myFactionOne;
			yes.myCode = QVH_MatchChallengeResponse::ACCEPTED;
			aBrann.myPlayer.myMessaging->RespondClanChallenge(yes);
			ASSERT_TRUE(Pump([&] { return myLobby->IsOpen() && !myLobby->IsHidden(); })) << myLog.Joined();
		}
		// Up to a lobby of Tester, Brann and Alda, Brann having accepted
		// with the password 4242.
		void SetUpLobby(MatchPeer& aBrann, MatchPeer& anAlda)
		{
			ASSERT_NO_FATAL_FAILURE(BrannAccepts(aBrann));
			const QVH_ClanMatchChallenge challenge = aBrann.myMatch.myChallenges[0];
			ASSERT_TRUE(Pump([&] { return *myLobby->GetRoomName() != 0; })) << myLog.Joined();
			ASSERT_NO_FATAL_FAILURE(EnterRoom(aBrann, challenge.myCookie, 2));
			ASSERT_TRUE(Pump([&] { return StatusOf(2000) == Lobby::STATUS_IN_LOBBY; })) << myLog.Joined();
			// Alda is offered in the invitation list; Tester invites her.
			auto* invitations = static_cast<QG_MultiColumnTextList*>(Widget("VornholdMatchLobby_WIP", "myMultiColumn_PlayerInviteList"));
			ASSERT_TRUE(Pump([&] { return invitations->GetItemCount() == 1; })) << myLog.Joined();
			EXPECT_EQ(u32(invitations->GetItemData(0)), 1000u);
			(void)invitations->SetSelectedIndex(0);
			ASSERT_TRUE(Pump([&] {
				return Widget("VornholdMatchLobby_WIP", "myButton_InviteToMatch")->GetState() == QG_Widget::STATE_NORMAL;
			})) << myLog.Joined();
			Press(*myLobby, "VornholdMatchLobby_WIP", "myButton_InviteToMatch");
			ASSERT_TRUE(Pump([&] { return anAlda.myMatch.myInvites.size() == 1; })) << myLog.Joined();
			const QVH_MatchInvite& invite = anAlda.myMatch.myInvites[0];
			EXPECT_EQ(invite.myPassword, 4242u);
			EXPECT_EQ(invite.myMatchId, challenge.myCookie);
			EXPECT_EQ(invite.myOpposingLeaderId, 2000u);
			QVH_MatchInviteResponse accepted;
			accepted.myProfileId = 7001;
			accepted.myAcceptedFlag = true;
			anAlda.myPlayer.myMessaging->RespondMatchInvite(accepted);
			ASSERT_NO_FATAL_FAILURE(EnterRoom(anAlda, invite.myMatchId, 1));
			ASSERT_TRUE(Pump([&] { return StatusOf(1000) == Lobby::STATUS_IN_LOBBY; })) << myLog.Joined();
		}

		PLCO_DemoHarborMission myHarborData;
		TVNO_MapList myMaps;
		u64 myMap = 0;
		LogCapture myLog;
		QVH_TestService myService;
		QG_FixtureFolder myFixture;
		TestTempFolder myDocuments;
		QVH_TestClock myClock;
		PLVORN_TestProcessState myProcess;
		QVH_OnlineSettings myPeerSettings;
		QN_NetRequester* myRequester = nullptr;
		PLCO_OptionList myErrors;
		TVNO_GameSetup myPlaySettings;
		QG_Manager myManager{myFactory};
		TVNVORN_GuiDriver myGuis{myManager};
		Ice* myRoot = nullptr;
		std::unique_ptr<PLVORN_Client> mySession;
		std::vector<std::unique_ptr<MatchPeer>> myPeers;
		Lobby* myLobby = nullptr;
		Challenge* myChallenge = nullptr;
		std::vector<std::string> myJoined;
	};
} // namespace

// The whole path: Tester challenges clan 2 and Brann accepts; Alda accepts
// Tester's invitation and Dagny joins Brann's side; both leaders press
// Ready; the service checks the team block of message 71 and acknowledges
// it; JOIN_SERVER sends everyone to server 77 with the match's password,
// and the last clan match file is written for Tester alone.
TEST_F(PLVORN_ClanMatchTest, AChallengeAcceptedGathersBothTeamsAndSendsThemToTheServer)
{
	MatchPeer& brann = AddPeer(u"Brann", 2000, 2, 1);
	MatchPeer& alda = AddPeer(u"Alda", 1000, 1, 3);
	MatchPeer& dagny = AddPeer(u"Dagny", 3000, 2, 3);
	ASSERT_NO_FATAL_FAILURE(SetUpLobby(brann, alda));
	const QVH_ClanMatchChallenge& challenge = brann.myMatch.myChallenges[0];
	EXPECT_EQ(challenge.myChallengedId, 2000u);
	EXPECT_EQ(challenge.myTeamSize, 8u);
	EXPECT_EQ(challenge.myMapHash, myMap);
	EXPECT_EQ(Narrow(challenge.myClanName.GetText()), "Red Fox");
	EXPECT_TRUE(myLobby->IsHost());
	EXPECT_EQ(myLobby->GetSetup().myPassword, 4242u);
	// No second challenge while the lobby is shown.
	EXPECT_LT(ChallengeEntry(2000), 0);
	ASSERT_NO_FATAL_FAILURE(EnterRoom(dagny, challenge.myCookie, 2));
	ASSERT_TRUE(Pump([&] { return StatusOf(3000) == Lobby::STATUS_IN_LOBBY; })) << myLog.Joined();
	// The host's affiliation line lists both sides, its own clan first.
	EXPECT_TRUE(Pump([&] {
		for (const std::string& line : dagny.myHeard.myLines)
			if (line.find("Tester: ###LOBBY###  AFFIL ") != std::string::npos
				&& line.find(" : 7001,1000,0,2000,3000,") != std::string::npos)
				return true;
		return false;
	})) << ::testing::PrintToString(dagny.myHeard.myLines);

	Press(*myLobby, "VornholdMatchLobby_WIP", "myButton_Ready");
	brann.Say(u"###LOBBY###  READY");
	ASSERT_TRUE(Pump([&] { return myJoined.size() == 1; })) << myLog.Joined();
	EXPECT_EQ(myJoined[0], "77 4242");
	const std::string setups = myService.Must(R"({"op": "groups_setups"})");
	EXPECT_NE(setups.find(R"("problem": "")"), std::string::npos) << setups;
	EXPECT_NE(setups.find(R"("clans": [1, 2])"), std::string::npos) << setups;
	for (const char* entry : {"[7001, 1]", "[1000, 1]", "[2000, 3]", "[3000, 3]"})
		EXPECT_NE(setups.find(entry), std::string::npos) << entry << " " << setups;
	EXPECT_NE(setups.find(R"("password": 4242)"), std::string::npos) << setups;
	for (MatchPeer* peer : {&brann, &alda, &dagny})
		EXPECT_TRUE(Pump([&] { return peer->myHeard.Has(Narrow(peer->myRoom.c_str()) + " Tester: ###LOBBY###  JOIN_SERVER"); }));
	EXPECT_FALSE(myLog.Contains("4242")) << "the password is logged";
	EXPECT_TRUE(myLobby->IsIdle());
	EXPECT_TRUE(myLobby->IsPlayingClanTourMatch());
	// The match played and left ends the clan match.
	mySession->SetInGame(true);
	mySession->SetInGame(false);
	EXPECT_FALSE(myLobby->IsPlayingClanTourMatch());

	QC_Str<char> path;
	ASSERT_TRUE(TVNVORN_LastClanMatch::GetPath(path));
	struct stat status{};
	ASSERT_EQ(stat(path.GetText(), &status), 0);
	EXPECT_EQ(status.st_mode & 0777, 0600u);
	TVNVORN_LastClanMatch written;
	ASSERT_TRUE(TVNVORN_LastClanMatch::Load(path.GetText(), written));
	EXPECT_EQ(written.myServerId, 77u);
	EXPECT_EQ(written.myPassword, 4242u);
	EXPECT_EQ(written.myProfileId, 7001u);
	EXPECT_EQ(written.myClanId, 1u);
	u32 server = 0;
	u32 password = 0;
	EXPECT_TRUE(myLobby->ReadLastClanMatch(server, password));
	EXPECT_EQ(server, 77u);
}

// Through the session's own join, the lobby joins the very record the
// tracker gave for the reserved server: the application's join settings
// name server 77 (which the session then reports as the one played on),
// its address and port, and the match password.
// From its making to its end the session is the view's clan match: its
// lobby names no clans before a clan match is set up in it, and Tester's
// clan 1 against Brann's clan 2 once Brann accepted the challenge.
TEST_F(PLVORN_ClanMatchTest, TheSessionAnswersTheViewWithTheLobbysClans)
{
	const TVNP_ClanMatchSource* source = PLP_DominationBar::GetClanMatchSource();
	ASSERT_EQ(source, static_cast<const TVNP_ClanMatchSource*>(mySession.get()));
	u32 clans[2] = {99, 99};
	ASSERT_TRUE(source->FindClanMatchClans(clans[0], clans[1]));
	EXPECT_EQ(clans[0], 0u);
	EXPECT_EQ(clans[1], 0u);
	MatchPeer& brann = AddPeer(u"Brann", 2000, 2, 1);
	ASSERT_NO_FATAL_FAILURE(BrannAccepts(brann));
	ASSERT_TRUE(source->FindClanMatchClans(clans[0], clans[1]));
	EXPECT_EQ(clans[0], 1u);
	EXPECT_EQ(clans[1], 2u);
	myLobby = nullptr;
	myChallenge = nullptr;
	mySession.reset();
	EXPECT_EQ(PLP_DominationBar::GetClanMatchSource(), nullptr);
}

TEST_F(PLVORN_ClanMatchTest, TheSessionJoinsTheLookedUpServerByItsRecord)
{
	Lobby::SetJoiner(nullptr);
	// The session's map check knows the harbor of the server's cycle.
	TVNVORN_ServerListScreenHandler::SetLocalMaps(&myMaps);
	MatchPeer& brann = AddPeer(u"Brann", 2000, 2, 1);
	MatchPeer& alda = AddPeer(u"Alda", 1000, 1, 3);
	ASSERT_NO_FATAL_FAILURE(SetUpLobby(brann, alda));
	Press(*myLobby, "VornholdMatchLobby_WIP", "myButton_Ready");
	brann.Say(u"###LOBBY###  READY");
	ASSERT_TRUE(Pump([&] { return myPlaySettings.myPlayType == TVNO_GameSetup::PLAY_TYPE_MULTI_PLAYER_JOIN; }))
		<< myLog.Joined();
	EXPECT_EQ(myPlaySettings.myOnlineJoin.myServerId, 77u);
	EXPECT_STREQ(myPlaySettings.myJoinAddress, "127.0.0.1");
	EXPECT_EQ(myPlaySettings.myJoinPort, 48030u);
	EXPECT_EQ(Narrow(myPlaySettings.myJoinPassword), "4242");
	EXPECT_EQ(myPlaySettings.myOnlineJoin.myClanId, 1u);
}

// Lines any member of the room can write change nothing unless their
// sender may give them: Alda's READY, AFFIL and JOIN_SERVER are logged and
// dropped, a HELLO naming another clan than the sender's too; a typed line
// loses every marker, however nested, before it is sent.
TEST_F(PLVORN_ClanMatchTest, ForgedControlLinesOfAMemberChangeNothing)
{
	MatchPeer& brann = AddPeer(u"Brann", 2000, 2, 1);
	MatchPeer& alda = AddPeer(u"Alda", 1000, 1, 3);
	ASSERT_NO_FATAL_FAILURE(SetUpLobby(brann, alda));
	const std::string room = Narrow(alda.myRoom.c_str());
	const struct
	{
		const char16_t* myLine;
		const char* myLog;
	} forged[] = {
		{u"###LOBBY###  READY", "READY from 1000 ignored"},
		{u"###LOBBY###  AFFIL 0 : 5555,0,", "affiliation from 1000, who does not host"},
		{u"###LOBBY###  JOIN_SERVER", "JOIN_SERVER from 1000, who does not host"},
		{u"###LOBBY###  HELLO 2", "HELLO from 1000 names clan 2"},
	};
	for (const auto& line : forged)
	{
		SCOPED_TRACE(Narrow(line.myLine));
		alda.Say(line.myLine);
		ASSERT_TRUE(Pump([&] { return myLog.Contains(line.myLog); })) << myLog.Joined();
	}
	EXPECT_EQ(myLobby->GetReadyCount(), 0u);
	EXPECT_FALSE(myLobby->IsIgnoringControlLines());
	EXPECT_EQ(myLobby->FindMember(5555), nullptr);
	EXPECT_EQ(StatusOf(1000), u32(Lobby::STATUS_IN_LOBBY));
	EXPECT_EQ(myLobby->FindMember(1000)->myClanId, 1u);
	EXPECT_FALSE(myLobby->IsIdle());

	// A typed line that would become READY once one marker is taken out.
	auto* input = static_cast<QG_TextInput*>(Widget("VornholdMatchLobby_WIP", "myTextInput_UserTextInput"));
	input->SetText(u"###LOB###LOBBY### BY###  READY");
	Press(*myLobby, "VornholdMatchLobby_WIP", "myButton_SubmitText");
	ASSERT_TRUE(Pump([&] { return brann.myHeard.Has(room + " Tester: READY"); }))
		<< ::testing::PrintToString(brann.myHeard.myLines);
	EXPECT_EQ(myLobby->GetReadyCount(), 0u);
	// Brann's own READY counts once, however often he sends it.
	brann.Say(u"###LOBBY###  READY");
	brann.Say(u"###LOBBY###  READY");
	ASSERT_TRUE(Pump([&] { return myLog.Contains("READY from 2000 ignored"); })) << myLog.Joined();
	EXPECT_EQ(myLobby->GetReadyCount(), 1u);
	EXPECT_TRUE(myJoined.empty());
}

// The typed-line filter, case by case.
TEST_F(PLVORN_ClanMatchTest, TypedLinesLoseEveryMarker)
{
	const struct
	{
		const char16_t* myTyped;
		const char16_t* mySent;
	} cases[] = {
		{u"###LOBBY###  READY", u" READY"},
		{u"###LOB###LOBBY### BY###  READY", u" READY"},
		{u"###LOBBY######LOBBY### ###LOBBY###  JOIN_SERVER", u"JOIN_SERVER"},
		{u"gg ###LOBBY###", u"gg ###LOBBY###"},
		{u"hello", u"hello"},
	};
	for (const auto& entry : cases)
	{
		SCOPED_TRACE(Narrow(entry.myTyped));
		EXPECT_EQ(Lobby::RemoveMarkers(entry.myTyped), entry.mySent);
	}
}

// The control lines' readers: a HELLO needs its number, an affiliation its
// time and colon, and more than 17 ids keep the first 17.
TEST_F(PLVORN_ClanMatchTest, ControlLinesAreReadWithinTheirBounds)
{
	u32 clan = 0;
	EXPECT_TRUE(Lobby::ReadHello(u"###LOBBY###  HELLO 12", clan));
	EXPECT_EQ(clan, 12u);
	EXPECT_FALSE(Lobby::ReadHello(u"###LOBBY###  HELLO", clan));
	EXPECT_FALSE(Lobby::ReadHello(u"###LOBBY###  HELLO x", clan));
	std::u16string many = u"###LOBBY###  AFFIL 9000 : ";
	for (u32 id = 1; id <= 20; ++id)
		many += locWideNumber(id) + u",";
	const struct
	{
		std::u16string myLine;
		bool myReadFlag;
		u32 myTime;
		std::vector<u32> myIds;
	} cases[] = {
		{u"###LOBBY###  AFFIL 600000 : 7,8,0,9,", true, 600000, {7, 8, 0, 9}},
		{u"###LOBBY###  AFFIL 5 : ", true, 5, {}},
		{u"###LOBBY###  AFFIL 5 : 7,8", true, 5, {7}},
		{u"###LOBBY###  AFFIL 5 7,8,", false, 5, {}},
		{u"###LOBBY###  AFFIL : 7,", false, 0, {}},
		{many, true, 9000, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}},
	};
	for (const auto& entry : cases)
	{
		SCOPED_TRACE(Narrow(entry.myLine.c_str()));
		u32 time = 0;
		std::vector<u32> ids;
		EXPECT_EQ(Lobby::ReadAffiliation(entry.myLine, time, ids), entry.myReadFlag);
		if (entry.myReadFlag)
		{
			EXPECT_EQ(time, entry.myTime);
			EXPECT_EQ(ids, entry.myIds);
		}
	}
}

// Faction bytes from the wire name a faction only when the game has it:
// any other shows no flag and the name "unknown".
TEST_F(PLVORN_ClanMatchTest, OnlyKnownFactionsHaveANameAndAFlag)
{
	const struct
	{
		u32 myFaction;
		const char* myName;
		const char* myFlag;
	} cases[] = {
		{1, "US", "gui/online/flag_us.tga"},
		{2, "NATO", "gui/online/flag_nato.tga"},
		{3, "USSR", "gui/online/flag_ussr.tga"},
		{0, "unknown", nullptr},
		{4, "unknown", nullptr},
		{200, "unknown", nullptr},
		{255, "unknown", nullptr},
	};
	for (const auto& entry : cases)
	{
		SCOPED_TRACE(entry.myFaction);
		EXPECT_EQ(Narrow(Challenge::GetFactionName(entry.myFaction)), entry.myName);
		const char* flag = TVNO_FactionFlags::GetPicture(entry.myFaction);
		EXPECT_EQ(std::string(flag ? flag : "(none)"), std::string(entry.myFlag ? entry.myFlag : "(none)"));
		if (flag)
		{
			EXPECT_TRUE(std::filesystem::exists(std::string(TVN_SOURCE_DIR "/data/") + flag)) << flag;
		}
	}
}

// On the challenged side (not hosting), only the hosting leader's
// affiliation restarts the counter and fills the rosters, and JOIN_SERVER
// counts only from him; a seventeenth member of the room stays out of the
// team block.
TEST_F(PLVORN_ClanMatchTest, TheChallengedSideTakesOrdersOnlyFromTheHostingLeader)
{
	for (const u32 id : {2000u, 1000u, 3000u})
		(void)Cache(id, id == 1000 ? 1 : 2, id == 2000 ? 1 : 3);
	Lobby::MatchSetup setup;
	setup.myMatchType = 1;
	setup.SetMapHash(myMap);
	setup.myMatchId = 31;
	setup.myServerId = 77;
	setup.myPassword = 99;
	setup.myPlayersPerTeam = 8;
	setup.myFaction = 3;
	setup.myOpponentFaction = 1;
	setup.myOpponentLeaderId = 2000;
	setup.myOpponentClanId = 2;
	setup.myProfileId = 7001;
	setup.myClanId = 1;
	myLobby->SetInfo(setup, 2000, false);
	myLobby->Hide(false);
	myLobby->OnJoinRoom(u"_clanmatchroom_31", QVH_IChatRoomListener::JOINED);
	const QVH_Profile alda = Cache(1000, 1, 3);
	const QVH_Profile brann = Cache(2000, 2, 1);
	const QVH_Profile dagny = Cache(3000, 2, 3);
	const struct
	{
		const QVH_Profile* mySender;
		const char16_t* myLine;
		bool myTimerFlag;
		u32 myInLobby;
	} lines[] = {
		{&alda, u"###LOBBY###  AFFIL 0 : 1000,0,", false, 2},
		{&dagny, u"###LOBBY###  AFFIL 0 : 0,3000,", false, 2},
		{&brann, u"###LOBBY###  AFFIL 500000 : 2000,3000,0,7001,1000,", true, 4},
	};
	for (const auto& line : lines)
	{
		SCOPED_TRACE(Narrow(line.myLine));
		myLobby->ReceiveChatMessage(u"_clanmatchroom_31", *line.mySender, line.myLine);
		myClock.myMilliseconds += 10;
		(void)myLobby->Update();
		EXPECT_FALSE(myLobby->IsIdle()) << "a forged time of 0 cancelled the lobby";
		EXPECT_EQ(InLobby(), line.myInLobby);
	}
	EXPECT_EQ(myLobby->FindMember(3000)->myFaction, 1u);
	EXPECT_EQ(myLobby->FindMember(1000)->myFaction, 3u);
	myLobby->ReceiveChatMessage(u"_clanmatchroom_31", alda, u"###LOBBY###  JOIN_SERVER");
	EXPECT_FALSE(myLobby->IsIgnoringControlLines());
	myLobby->ReceiveChatMessage(u"_clanmatchroom_31", brann, u"###LOBBY###  JOIN_SERVER");
	EXPECT_TRUE(myLobby->IsIgnoringControlLines());
	myLobby->CancelMatch();
	EXPECT_FALSE(myLobby->IsPlayingClanTourMatch());
}

// Seventeen players announce themselves to the host: sixteen fill the
// team block, the seventeenth is logged and left out.
TEST_F(PLVORN_ClanMatchTest, SeventeenHellosFillSixteenEntries)
{
	Lobby::MatchSetup setup;
	setup.myMatchType = 1;
	setup.myMatchId = 32;
	setup.myServerId = 77;
	setup.myPlayersPerTeam = 8;
	setup.myFaction = 1;
	setup.myOpponentFaction = 3;
	setup.myOpponentLeaderId = 2000;
	setup.myOpponentClanId = 2;
	setup.myProfileId = 7001;
	setup.myClanId = 1;
	(void)Cache(2000, 2, 1);
	myLobby->SetInfo(setup, 2000, true);
	myLobby->OnJoinRoom(u"_clanmatchroom_32", QVH_IChatRoomListener::JOINED);
	for (u32 index = 0; index < 17; ++index)
	{
		const QVH_Profile sender = Cache(100 + index, index % 2 ? 1 : 2, 3);
		myLobby->ReceiveChatMessage(u"_clanmatchroom_32", sender,
			index % 2 ? u"###LOBBY###  HELLO 1" : u"###LOBBY###  HELLO 2");
	}
	EXPECT_EQ(InLobby(), Lobby::TEAM_ENTRIES);
	EXPECT_TRUE(myLog.Contains("match lobby full"));
	u8 block[Lobby::TEAM_BLOCK_BYTES];
	EXPECT_TRUE(myLobby->BuildTeamBlock(block));
	u32 filled = 0;
	for (u32 entry = 0; entry < 16; ++entry)
		filled += (block[entry * 8] | block[entry * 8 + 1] << 8) != 0 ? 1 : 0;
	EXPECT_EQ(filled, 16u);
	// Faction 1 is below 3: the own clan's id comes first.
	EXPECT_EQ(block[128], 1u);
	EXPECT_EQ(block[132], 2u);
}

// A challenge is answered at once when it cannot be taken: a faction or a
// team size this game does not know is broken data (5), a map not
// installed is 3, and beyond sixteen waiting challenges the screen is busy
// (4). The others wait as notifications.
TEST_F(PLVORN_ClanMatchTest, ReceivedChallengesAreAnsweredWhenTheyCannotBeTaken)
{
	MatchPeer& brann = AddPeer(u"Brann", 2000, 2, 1);
	const struct
	{
		u8 myFactionOne;
		u8 myFactionTwo;
		u8 myTeamSize;
		bool myMapFlag;
		u8 myAnswer; // 0: waits
	} cases[] = {
		{1, 3, 5, true, 0},
		{200, 3, 5, true, 5},
		{1, 255, 5, true, 5},
		{1, 3, 3, true, 5},
		{1, 3, 8, false, 3},
	};
	u32 cookie = 500;
	u32 answers = 0;
	for (const auto& entry : cases)
	{
		SCOPED_TRACE(cookie);
		QVH_ClanMatchChallenge challenge;
		challenge.myClanName.Assign(u"Blue Owl");
		challenge.myMapHash = entry.myMapFlag ? myMap : myMap + 1;
		challenge.myCookie = ++cookie;
		challenge.myChallengerId = 2000;
		challenge.myChallengedId = 7001;
		challenge.myServerId = 77;
		challenge.myFactionOne = entry.myFactionOne;
		challenge.myFactionTwo = entry.myFactionTwo;
		challenge.myTeamSize = entry.myTeamSize;
		const u32 pending = myChallenge->GetPendingCount();
		brann.myPlayer.myMessaging->MakeClanChallenge(challenge);
		if (entry.myAnswer == 0)
		{
			ASSERT_TRUE(Pump([&] { return myChallenge->GetPendingCount() == pending + 1; })) << myLog.Joined();
			continue;
		}
		++answers;
		ASSERT_TRUE(Pump([&] { return brann.myMatch.myResponses.size() == answers; })) << myLog.Joined();
		EXPECT_EQ(brann.myMatch.myResponses.back().myCode, entry.myAnswer);
		EXPECT_EQ(brann.myMatch.myResponses.back().myCookie, cookie);
		EXPECT_EQ(myChallenge->GetPendingCount(), pending);
	}
	// Up to sixteen wait; the seventeenth is answered busy.
	while (myChallenge->GetPendingCount() < Challenge::MAX_PENDING + 1)
	{
		QVH_ClanMatchChallenge challenge;
		challenge.myMapHash = myMap;
		challenge.myCookie = ++cookie;
		challenge.myChallengerId = 2000;
		challenge.myChallengedId = 7001;
		challenge.myFactionOne = 1;
		challenge.myFactionTwo = 3;
		challenge.myTeamSize = 2;
		const u32 pending = myChallenge->GetPendingCount();
		brann.myPlayer.myMessaging->MakeClanChallenge(challenge);
		if (pending == Challenge::MAX_PENDING)
		{
			ASSERT_TRUE(Pump([&] { return brann.myMatch.myResponses.size() == answers + 1; })) << myLog.Joined();
			EXPECT_EQ(brann.myMatch.myResponses.back().myCode, QVH_MatchChallengeResponse::BUSY);
			EXPECT_EQ(myChallenge->GetPendingCount(), Challenge::MAX_PENDING);
			break;
		}
		ASSERT_TRUE(Pump([&] { return myChallenge->GetPendingCount() == pending + 1; })) << myLog.Joined();
	}
}

// The member to challenge: the named one when he may play and is online,
// else the first leader, else the officer of the lowest id; each pick
// leaves the list.
TEST_F(PLVORN_ClanMatchTest, TheChallengeGoesToTheNamedMemberThenTheLeaderThenTheLowestOfficer)
{
	(void)Cache(20, 2, 2);
	(void)Cache(7, 2, 2);
	(void)Cache(30, 2, 3);
	(void)Cache(40, 2, 1, 0);
	(void)Cache(50, 2, 1);
	(void)Cache(60, 2, 1);
	const struct
	{
		std::vector<Challenge::OpponentMember> myMembers;
		std::vector<u32> myPicks;
	} cases[] = {
		{{{20, true}, {7, true}, {30, true}}, {7, 20, u32(-1)}},
		{{{20, true}, {40, true}, {50, true}}, {50, 20, u32(-1)}},
		{{{50, false}, {7, true}}, {7, u32(-1)}},
		{{{20, true}, {60, true}, {50, true}}, {60, 50, 20}},
	};
	for (const auto& entry : cases)
	{
		myChallenge->GetOpponentMembers() = entry.myMembers;
		std::vector<u32> picks;
		for (size_t pick = 0; pick < entry.myPicks.size(); ++pick)
			picks.push_back(myChallenge->PickOpponentMember());
		EXPECT_EQ(picks, entry.myPicks);
	}
}

// While the challenge waits for Brann, Brann is the challenged profile: his
// going offline cancels the challenge (answer 6 to him) and resets the
// screen.
TEST_F(PLVORN_ClanMatchTest, TheChallengedMemberGoingOfflineCancelsTheChallenge)
{
	MatchPeer& brann = AddPeer(u"Brann", 2000, 2, 1);
	ASSERT_NO_FATAL_FAILURE(ChallengeBrann(brann));
	EXPECT_EQ(myChallenge->GetChallengedId(), 2000u);
	QVH_Profile gone = brann.myPlayer.myOwn;
	gone.myOnlineStatus = 0;
	QVH_Messaging::GetInstance()->SetUpdatedProfileInfo(gone);
	ASSERT_TRUE(Pump([&] { return brann.myMatch.myResponses.size() == 1; })) << myLog.Joined();
	EXPECT_EQ(brann.myMatch.myResponses[0].myCode, QVH_MatchChallengeResponse::CANCELLED);
	EXPECT_EQ(brann.myMatch.myResponses[0].myCookie, brann.myMatch.myChallenges[0].myCookie);
	EXPECT_EQ(myChallenge->GetState(), Challenge::STATE_IDLE);
	EXPECT_TRUE(myChallenge->IsHidden());
}

// A challenge passed on (7) goes to the next who may take it, here the
// officer Dagny; five minutes after the reservation without a conclusion
// the page gives up and the lobby leaves the match's room.
TEST_F(PLVORN_ClanMatchTest, APassedOnChallengeGoesToTheNextOfficerAndTheReservationRunsOut)
{
	MatchPeer& brann = AddPeer(u"Brann", 2000, 2, 1);
	MatchPeer& dagny = AddPeer(u"Dagny", 3000, 2, 2);
	ASSERT_NO_FATAL_FAILURE(ChallengeBrann(brann));
	const QVH_ClanMatchChallenge challenge = brann.myMatch.myChallenges[0];
	EXPECT_EQ(challenge.myFurtherByte, 1u) << "Dagny remains: the challenge may be passed on";
	QVH_MatchChallengeResponse passed;
	passed.myCookie = challenge.myCookie;
	passed.myChallengerId = challenge.myChallengerId;
	passed.myServerId = challenge.myServerId;
	passed.myCode = QVH_MatchChallengeResponse::PASSED_ON;
	brann.myPlayer.myMessaging->RespondClanChallenge(passed);
	ASSERT_TRUE(Pump([&] { return dagny.myMatch.myChallenges.size() == 1; })) << myLog.Joined();
	EXPECT_EQ(dagny.myMatch.myChallenges[0].myChallengedId, 3000u);
	EXPECT_EQ(dagny.myMatch.myChallenges[0].myCookie, challenge.myCookie);
	EXPECT_EQ(myChallenge->GetChallengedId(), 3000u);
	ASSERT_TRUE(Pump([&] { return *myLobby->GetRoomName() != 0; })) << myLog.Joined();

	myClock.myMilliseconds += Challenge::RESERVATION_TIMEOUT_MS;
	(void)myChallenge->Update();
	EXPECT_TRUE(myChallenge->IsHidden());
	EXPECT_EQ(myChallenge->GetState(), Challenge::STATE_IDLE);
	EXPECT_EQ(*myLobby->GetRoomName(), 0);
}

// A clan mate's invitation into his team reaches the main menu: one that
// cannot be taken is declined at once (the map not here: reason 2; the
// lobby busy: 1), one from a profile not cached or not of the clan is
// dropped, the rest is a notification whose Details asks; no declines with
// 1, a notification left alone declines after 30 s with 0, and yes sets the
// lobby up from the invitation and shows it, taking the other clan-match
// notifications away; taken after the inviter left its room, the lobby
// closes again. Each answer reaches the inviter through the service.
TEST_F(PLVORN_ClanMatchTest, AClanMatesInvitationIsANotificationThatAsksAndEntersTheLobby)
{
	MatchPeer& alda = AddPeer(u"Alda", 1000, 1, 3);
	MatchPeer& brann = AddPeer(u"Brann", 2000, 2, 1);
	(void)Cache(1000, 1, 3);
	(void)Cache(2000, 2, 1);
	TVNVORN_QuestionYesNo questions(&myManager);
	TVNVORN_Notification* notifications = TVNVORN_Notification::GetInstance();
	ASSERT_NE(notifications, nullptr);
	ASSERT_NE(TVNVORN_VornholdMainScreenHandler::GetInstance(), nullptr);

	enum Action
	{
		LEFT,      // nothing pressed
		YES,       // Details, then yes
		NO,        // Details, then no
		RUN_OUT,   // 30 s untouched
		YES_BUSY,  // Details, the lobby set up meanwhile, then yes
		YES_ALONE, // Details, then yes, the inviter gone from the lobby's room
	};
	struct Case
	{
		const char* myName;
		MatchPeer* mySender;
		u32 myInviter;
		bool myKnownMapFlag;
		bool myLobbyBusyFlag;
		bool myHostFlag;
		Action myAction;
		const char* myLog;
		const char* myQuestion; // null: none asked
		s32 myReason;           // -1: no answer
		bool myEnteredFlag;
	};
	const Case cases[] = {
		{"taken", &alda, 1000, true, false, true, YES, "Received invite to clan match from clanmate",
			"P1000 invites you into the match your clan challenged Blue Owl to. Join the match lobby?", -1, true},
		{"map missing", &alda, 1000, false, false, false, LEFT, "Autodeclining, missing map", nullptr, 2, false},
		{"lobby busy", &alda, 1000, true, true, false, LEFT, "Autodeclining, match lobby is active.", nullptr, 1, false},
		{"inviter not cached", &alda, 4444, true, false, false, LEFT, "This 4444 should have been pushed to us by vornhold",
			nullptr, -1, false},
		{"not a clan mate", &brann, 2000, true, false, false, LEFT,
			"Dropping clan match invitation from 2000, who is not of my clan", nullptr, -1, false},
		{"refused", &alda, 1000, true, false, false, NO, "Received invite to clan match from clanmate",
			"P1000 invites you into the match Blue Owl challenged your clan to. Join the match lobby?", 1, false},
		{"ran out", &alda, 1000, true, false, false, RUN_OUT, "Received invite to clan match from clanmate", nullptr, 0,
			false},
		{"taken while the lobby got busy", &alda, 1000, true, false, false, YES_BUSY,
			"Received invite to clan match from clanmate",
			"P1000 invites you into the match Blue Owl challenged your clan to. Join the match lobby?", 1, false},
		{"taken after the inviter left", &alda, 1000, true, false, false, YES_ALONE,
			"Received invite to clan match from clanmate",
			"P1000 invites you into the match Blue Owl challenged your clan to. Join the match lobby?", -1, false},
	};
	std::vector<s32> expectedReasons;
	Lobby::MatchSetup busy;
	busy.SetMapHash(myMap);
	busy.myMatchId = 55;
	busy.myServerId = 77;
	busy.myOpponentLeaderId = 2000;
	busy.myOpponentClanId = 2;
	const char* notice = "Vornhold_Notification_WIP";
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		myLog.Clear();
		if (c.myLobbyBusyFlag)
			myLobby->SetInfo(busy, 2000, false);
		// The inviter waits in the lobby's room, as a leader who invites does.
		if (c.myEnteredFlag)
		{
			ASSERT_NO_FATAL_FAILURE(EnterRoom(*c.mySender, 31, 1));
		}
		QVH_MatchInvite invite;
		invite.myMapHash = c.myKnownMapFlag ? myMap : myMap ^ 0x5A5A;
		invite.myMatchType = 1;
		invite.myInviterId = c.myInviter;
		invite.myOpposingLeaderId = 2000;
		invite.myInvitedId = 7001;
		invite.myMatchId = 31;
		invite.myServerId = 77;
		invite.myPassword = 99;
		invite.myOpposingClanId = 2;
		invite.myInviterFaction = 3;
		invite.myOpposingFaction = 1;
		invite.myTeamSize = 8;
		invite.myHostFlag = c.myHostFlag;
		invite.myOpposingClanName.Assign(u"Blue Owl");
		// A second one, left alone, goes when the first is taken.
		c.mySender->myPlayer.myMessaging->MakeMatchInvite(invite);
		if (c.myAction == YES)
			c.mySender->myPlayer.myMessaging->MakeMatchInvite(invite);
		ASSERT_TRUE(Pump([&] { return myLog.Contains(c.myLog); })) << myLog.Joined();
		const bool notifiedFlag = c.myQuestion || c.myAction == RUN_OUT;
		if (c.myAction == YES)
		{
			ASSERT_TRUE(Pump([&] { return notifications->GetCount() == 2; })) << myLog.Joined();
		}
		ASSERT_EQ(notifications->GetCount(), notifiedFlag ? (c.myAction == YES ? 2 : 1) : 0);
		if (notifiedFlag)
		{
			EXPECT_EQ(notifications->GetFrontText(), u"P1000 invites you into the clan match against Blue Owl.");
		}
		if (c.myAction == RUN_OUT)
		{
			myClock.myMilliseconds += TVNVORN_Notification::LIFETIME_SECONDS * 1000 + 1;
			(void)notifications->Update();
			EXPECT_EQ(notifications->GetCount(), 0);
		}
		if (c.myQuestion)
		{
			myGuis.Press(*notifications, notice, "myButton_Notice");
			ASSERT_EQ(questions.GetQueuedCount(), 1);
			EXPECT_EQ(questions.GetFrontText(), std::u16string(c.myQuestion, c.myQuestion + strlen(c.myQuestion)));
			if (c.myAction == YES_BUSY)
				myLobby->SetInfo(busy, 2000, false);
			questions.Answer(c.myAction == NO ? 0 : 1);
			EXPECT_EQ(questions.GetQueuedCount(), 0);
			EXPECT_EQ(notifications->GetCount(), 0);
		}
		if (c.myReason >= 0)
			expectedReasons.push_back(c.myReason);
		ASSERT_TRUE(Pump([&] { return alda.myMatch.myAnswers.size() + brann.myMatch.myAnswers.size() == expectedReasons.size(); }))
			<< myLog.Joined();
		if (c.myEnteredFlag)
		{
			EXPECT_FALSE(myLobby->IsIdle());
			EXPECT_FALSE(myLobby->IsHidden());
			EXPECT_EQ(myLobby->GetBossId(), 1000u);
			EXPECT_EQ(myLobby->GetSetup().myMatchId, 31u);
			EXPECT_EQ(myLobby->GetSetup().myPassword, 99u);
			EXPECT_TRUE(myLobby->GetSetup().myHostIsMyClan);
			// The lobby's room, once the service let it in.
			ASSERT_TRUE(Pump([&] { return std::u16string(myLobby->GetRoomName()) == u"_clanmatchroom_31"; }))
				<< myLog.Joined();
			// Its own HELLO comes back with the inviter present and the lobby
			// stays: the inviter's next HELLO, relayed behind it, puts her in.
			ASSERT_TRUE(Pump([&] { return c.mySender->myHeard.Has("_clanmatchroom_31 Tester: ###LOBBY###  HELLO 1"); }))
				<< myLog.Joined();
			c.mySender->Say(u"###LOBBY###  HELLO 1");
			ASSERT_TRUE(Pump([&] { return StatusOf(c.myInviter) == Lobby::STATUS_IN_LOBBY; })) << myLog.Joined();
			EXPECT_FALSE(myLobby->IsIdle());
			EXPECT_EQ(std::u16string(myLobby->GetRoomName()), u"_clanmatchroom_31");
		}
		else if (c.myAction == YES_ALONE)
		{
			// Its own HELLO comes back without the inviter in the room: the
			// lobby says so and closes.
			ASSERT_TRUE(Pump([&] { return myLobby->IsIdle(); })) << myLog.Joined();
			const PLCO_OptionList::Item* message = PLCO_OptionList::GetCurrent(&myErrors);
			ASSERT_NE(message, nullptr);
			EXPECT_EQ(message->myText, u"The other leader left the match lobby.");
			EXPECT_EQ(*myLobby->GetRoomName(), 0);
		}
		else if (!c.myLobbyBusyFlag && c.myAction != YES_BUSY)
		{
			EXPECT_TRUE(myLobby->IsIdle());
		}
		EXPECT_EQ(TVNVORN_VornholdMainScreenHandler::GetInstance()->GetPendingCount(), 0u);
		myLobby->CancelMatch();
		if (c.myEnteredFlag)
		{
			// Tester out of the room first: the inviter's leaving is no longer
			// his lobby's business.
			ASSERT_TRUE(Pump([&] { return c.mySender->myHeard.Has("_clanmatchroom_31 left: Tester"); })) << myLog.Joined();
			c.mySender->myChat->LeaveRoom(c.mySender->myRoom.c_str());
		}
	}
	// Every decline went to Alda (Brann's was dropped) with its reason, and
	// none was sent where none was due (each case waits for the answers
	// due so far: one too many shows in the list).
	EXPECT_TRUE(brann.myMatch.myAnswers.empty());
	std::vector<s32> reasons;
	for (const QVH_MatchInviteResponse& answer : alda.myMatch.myAnswers)
	{
		EXPECT_FALSE(answer.myAcceptedFlag);
		EXPECT_EQ(answer.myProfileId, 7001u);
		reasons.push_back(answer.myDeclineReason);
	}
	EXPECT_EQ(reasons, expectedReasons);
}
