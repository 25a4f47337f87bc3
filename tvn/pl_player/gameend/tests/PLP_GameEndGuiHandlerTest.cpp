// The game end screen of a network match over the demo's in-game GUIs: the
// end scores the view hears (SetScoreAtGameEnd) fill both sides by total
// score, equal scores in slot order, every player of a side counted in its
// total though only 8 are listed; a draw leaves the winner line empty and
// shows the team names alone; awards go to the best of a category from 1
// up; names take their online colours while the online service knows the
// players' profiles, and the set-up asks the online clan match for the
// bar's emblems. Its free-camera button and the free camera's exit
// button switch layouts 3 and 2, and only leaving the free camera otherwise
// opens the voice chat to all.
#include "PLP_PlayerViewTestSupport.h"
#include "PLP_IngameGuiTestSupport.h"

#include "PLCO_RecordingGame.h"
#include "PLP_ChatManager.h"
#include "PLP_BarModelFake.h"
#include "PLP_GameEndGuiHandler.h"
#include "TVNP_FakeClanMatch.h"
#include "TVNP_FakeOnlineColors.h"
#include "PLP_UIHandler.h"
#include "PLP_ViewWidgets.h"
#include "PLP_VoiceChat.h"
#include "QC_Hash.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Factory.h"
#include "QG_Gui.h"
#include "QG_Handler.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
	class PLP_GameEndGuiHandlerTest : public PLP_PlayerViewTest
	{
	protected:
		void SetUp() override
		{
			PLP_PlayerViewTest::SetUp();
			PLP_LoadIngameGuiFile(myFactory, myManager);
			if (HasFatalFailure())
				return;
			// The screens read the game's texts.
			myTextFile.Reset(Ice::Create("gametext.ice"));
			ASSERT_TRUE(PLP_ChatManager::Create(Ice::GetMember(myTextFile, "myGameText", Ice::FAIL_SILENT))) << myLog.Joined();
		}
		void TearDown() override
		{
			PLP_VoiceChat::SetCurrent(nullptr);
			myView.reset();
			myManager.reset();
			QG_DrawerModel::ourGetModel = nullptr;
			PLP_ChatManager::Destroy();
			PLP_PlayerViewTest::TearDown();
		}
		// A network view with its screens; slot 0 (the local player) on the
		// first team.
		PLP_Player& MakeScreens()
		{
			PLP_Player& view = LoadView(true);
			view.SetGuiManager(myManager.get());
			PLP_PlayerTestAccess::SetGame(view, &myGame);
			EXPECT_TRUE(PLP_PlayerTestAccess::CreateUIHandler(view)) << myLog.Joined();
			EXPECT_TRUE(view.SetUpGuis()) << myLog.Joined();
			return view;
		}
		// The view's game end screen, activated; null (a failure) when it
		// is missing or does not open.
		PLP_GameEndGuiHandler* OpenGameEnd(PLP_Player& aView)
		{
			PLP_GameEndGuiHandler* screen = aView.GetGameEndScreen();
			const bool openFlag = screen && myManager->ActivateGui(s32(QC_HashString("GameEnd")), 0);
			EXPECT_TRUE(openFlag) << myLog.Joined();
			return openFlag ? screen : nullptr;
		}
		struct Player
		{
			u8 mySlot;
			s32 myTeam;
			s32 myTotal;
			s32 myRepair = 0;
		};
		// The table holds exactly these players; their end scores arrive.
		void Play(PLP_Player& aView, const std::vector<Player>& somePlayers)
		{
			for (u32 slot = 0; slot < PLCO_PlayerInfoTable::ourNumPlayers; ++slot)
			{
				PLCO_PlayerInfo* record = myTable->GetPlayer(slot);
				record->myReadyFlag = 0;
				const s32 none[PLP_GameEndGuiHandler::NUM_CATEGORIES] = {};
				aView.GetGameEndScreen()->SetPlayerScore(slot, 0, none);
			}
			for (const Player& player : somePlayers)
			{
				PLCO_PlayerInfo* record = myTable->GetPlayer(player.mySlot);
				record->myReadyFlag = 1;
				record->myInGameFlag = 1;
				record->mySpectatorFlag = 0;
				record->myPlayerType = 0;
				record->myTeam = player.myTeam;
				const std::string name = "P" + std::to_string(player.mySlot);
				record->SetName(std::u16string(name.begin(), name.end()).c_str());
				EXPECT_TRUE(aView.SetScoreAtGameEnd(player.mySlot, 0, player.myTotal, 0, 0, 0, u32(player.myRepair), 0, 0, 0, 0, 0, 0, 0));
			}
		}
		static std::string Narrow(const char16_t* aText)
		{
			std::string narrow;
			for (; aText && *aText; ++aText)
				narrow += char(*aText);
			return narrow;
		}
		std::string Text(const QG_TextLabel* aLabel) const { return Narrow(aLabel ? aLabel->GetText() : nullptr); }
		// The shown rows of a group: "name score" each.
		std::vector<std::string> Rows(const PLP_GameEndGuiHandler& aScreen, s32 aFirst, s32 aCount) const
		{
			std::vector<std::string> rows;
			for (s32 i = aFirst; i < aFirst + aCount; ++i)
			{
				const PLP_GameEndGuiHandler::ScoreRow& row = aScreen.GetRow(i);
				if (row.myName->GetState() == QG_Widget::STATE_NORMAL)
					rows.push_back(Text(row.myName) + " " + Text(row.myScore));
			}
			return rows;
		}
		QG_TextLabel* Label(const char* aName)
		{
			QG_Gui* gui = myManager->GetGuiById(s32(QC_HashString("GameEnd")));
			return dynamic_cast<QG_TextLabel*>(gui->GetBaseWidget(aName, true));
		}
		bool IsActive(const char* aGui) { return myManager->FindActiveGui(s32(QC_HashString(aGui))); }
		void Press(const char* aGui, const char* aButton)
		{
			QG_Gui* gui = myManager->GetGuiById(s32(QC_HashString(aGui)));
			QG_Widget* button = gui->GetBaseWidget(aButton, true);
			ASSERT_NE(button, nullptr) << aButton;
			QG_Event event(myManager.get(), nullptr);
			event.myWidgetId = button->GetId();
			event.myFlags = PLP_GameEndGuiHandler::ourActionFlag;
			EXPECT_TRUE(myManager->GetHandler(s32(QC_HashString(aGui)))->HandleEvent(event));
		}

		QG_Factory myFactory;
		std::unique_ptr<QG_Manager> myManager;
		PLCO_RecordingGame myGame{ false };
		IceOwner myTextFile;
	};
}

TEST_F(PLP_GameEndGuiHandlerTest, TheScoresOfEveryPlayerFillBothSidesByScore)
{
	PLP_Player& view = MakeScreens();
	PLP_GameEndGuiHandler* screen = OpenGameEnd(view);
	ASSERT_NE(screen, nullptr);
	struct Case
	{
		const char* myName;
		s32 myWinner;
		std::vector<Player> myPlayers;
		std::vector<std::string> myOwnRows;
		std::vector<std::string> myOtherRows;
		std::string myOwnOutcome;
		std::string myOtherOutcome;
		std::vector<std::string> myTopRows;
		std::string myRepairAward;
	};
	const Case cases[] = {
		{ "ties keep the slot order, a player without a score comes last", 1,
			{ { 0, 1, 300 }, { 3, 1, 500 }, { 1, 1, 500, 4 }, { 5, 1, 0 }, { 2, 2, 200, 4 }, { 4, 2, 200 } },
			{ "P1 500", "P3 500", "P0 300", "P5 0" }, { "P2 200", "P4 200" }, ": victory, 1300 points",
			": defeat, 400 points", { "P1 500", "P3 500", "P0 300" }, "P1 4" },
		{ "nine players on one side: eight listed, all counted", 2,
			{ { 0, 1, 100 }, { 1, 1, 200 }, { 2, 1, 300 }, { 3, 1, 400 }, { 4, 1, 500 }, { 5, 1, 600 }, { 6, 1, 700 },
				{ 7, 1, 800 }, { 8, 1, 900 }, { 9, 2, 50 } },
			{ "P8 900", "P7 800", "P6 700", "P5 600", "P4 500", "P3 400", "P2 300", "P1 200" }, { "P9 50" },
			": defeat, 4500 points", ": victory, 50 points", { "P8 900", "P7 800", "P6 700" }, "" },
		{ "a draw", 0, { { 0, 1, 10 }, { 1, 2, 20 } }, { "P0 10" }, { "P1 20" }, "", "", { "P1 20", "P0 10" }, "" },
	};
	for (const Case& entry : cases)
	{
		Play(view, entry.myPlayers);
		PLP_PlayerTestAccess::SetWinningTeam(view, entry.myWinner);
		ASSERT_TRUE(screen->IsRefreshPending()) << entry.myName;
		ASSERT_TRUE(screen->Update());
		EXPECT_FALSE(screen->IsRefreshPending());
		EXPECT_EQ(Rows(*screen, PLP_GameEndGuiHandler::FIRST_OWN_ROW, 8), entry.myOwnRows) << entry.myName;
		EXPECT_EQ(Rows(*screen, PLP_GameEndGuiHandler::FIRST_OTHER_ROW, 8), entry.myOtherRows) << entry.myName;
		// The sides' outcomes start with their team's name.
		const std::string first = Narrow(PLP_Player::GetTeamName(1));
		const std::string second = Narrow(PLP_Player::GetTeamName(2));
		EXPECT_EQ(Text(Label("myText_PlayerTeamOutcome")), first + entry.myOwnOutcome) << entry.myName;
		EXPECT_EQ(Text(Label("myText_EnemyTeamOutcome")), second + entry.myOtherOutcome) << entry.myName;
		EXPECT_EQ(Rows(*screen, PLP_GameEndGuiHandler::FIRST_TOP_PLAYER_ROW, 3), entry.myTopRows) << entry.myName;
		const std::vector<std::string> repair = Rows(*screen, PLP_GameEndGuiHandler::FIRST_AWARD_ROW + 3, 1);
		EXPECT_EQ(repair.empty() ? "" : repair[0], entry.myRepairAward) << entry.myName;
		EXPECT_EQ(Text(Label("myText_WinningTeam")).empty(), entry.myWinner == 0) << entry.myName;
	}
	// A slot above 15 is ignored.
	const s32 values[PLP_GameEndGuiHandler::NUM_CATEGORIES] = { 5 };
	screen->SetPlayerScore(16, 0, values);
	EXPECT_FALSE(screen->IsRefreshPending());
}

// A player's name takes the colour the online service's contact lists give
// his profile while the service is connected and holds it; white otherwise.
TEST_F(PLP_GameEndGuiHandlerTest, NamesTakeTheOnlineColourOfAKnownProfileWhileConnected)
{
	PLP_Player& view = MakeScreens();
	PLP_GameEndGuiHandler* screen = OpenGameEnd(view);
	ASSERT_NE(screen, nullptr);
	TVNP_FakeOnlineColors online;
	// The local player and a friend; the enemy's profile is not cached.
	online.myColors = { { 70, 0xFFDC60 }, { 71, 0x60E060 } };
	const struct
	{
		bool myConnectedFlag;
		u32 myLocalColour;
		u32 myFriendColour;
	} cases[] = { { false, 0, 0xFFFFFFFF }, { true, 0xFFDC60, 0x60E060 } };
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.myConnectedFlag ? "connected" : "not connected");
		online.myConnectedFlag = c.myConnectedFlag;
		Play(view, { { 0, 1, 300 }, { 1, 1, 200 }, { 2, 2, 100 } });
		for (u32 slot = 0; slot < 3; ++slot)
			myTable->GetPlayer(slot)->myProfileId = s32(70 + slot);
		ASSERT_TRUE(screen->Update());
		const PLP_GameEndGuiHandler::ScoreRow& local = screen->GetRow(PLP_GameEndGuiHandler::FIRST_OWN_ROW);
		const PLP_GameEndGuiHandler::ScoreRow& mate = screen->GetRow(PLP_GameEndGuiHandler::FIRST_OWN_ROW + 1);
		const PLP_GameEndGuiHandler::ScoreRow& enemy = screen->GetRow(PLP_GameEndGuiHandler::FIRST_OTHER_ROW);
		ASSERT_EQ(Text(mate.myName), "P1");
		if (c.myLocalColour)
			EXPECT_EQ(local.myName->GetTextColor(), c.myLocalColour);
		EXPECT_EQ(mate.myName->GetTextColor(), c.myFriendColour);
		EXPECT_EQ(enemy.myName->GetTextColor(), 0xFFFFFFFFu);
	}
}

// The screen's set-up puts the clan match's emblems on its domination bar:
// its first activation asks the online session's clan match, later ones
// do not.
TEST_F(PLP_GameEndGuiHandlerTest, ItsSetUpAsksTheOnlineClanMatchForTheBarsEmblems)
{
	MakeScreens();
	TVNP_FakeClanMatch match;
	const s32 gui = s32(QC_HashString("GameEnd"));
	ASSERT_TRUE(myManager->ActivateGui(gui, 0)) << myLog.Joined();
	EXPECT_EQ(match.myQuestionCount, 1);
	ASSERT_TRUE(myManager->DeactivateGui(gui));
	ASSERT_TRUE(myManager->ActivateGui(gui, 0)) << myLog.Joined();
	EXPECT_EQ(match.myQuestionCount, 1);
}

// A row's rank plate shows the no-rank icon until the connected online
// service holds the player's profile, then its rank's picture; a profile it
// lacks is asked for once, and its rank shows at the next refresh after the
// answer.
TEST_F(PLP_GameEndGuiHandlerTest, RanksShowTheCachedProfilesRankIconAndAnUncachedProfileIsAskedFor)
{
	PLP_Player& view = MakeScreens();
	PLP_GameEndGuiHandler* screen = OpenGameEnd(view);
	ASSERT_NE(screen, nullptr);
	TVNP_FakeOnlineColors online;
	online.myColors = { { 70, 0xFFDC60 } };
	online.myRankIcons = { { 70, "gui/icons/objective_open.tga" } };
	const s32 noRank = QG_Widget::PrefabNameToIndex("NoRank");
	ASSERT_GT(noRank, 0);
	const auto ranked = [](const QG_Button* aPlate) { return aPlate->myImage != -1; };
	const auto unranked = [noRank](const QG_Button* aPlate) { return aPlate->myImage == -1 && aPlate->myUpPrefab == noRank; };
	const auto play = [&] {
		Play(view, { { 0, 1, 300 }, { 2, 2, 100 } });
		myTable->GetPlayer(0)->myProfileId = 70;
		myTable->GetPlayer(2)->myProfileId = 72;
		ASSERT_TRUE(screen->Update());
	};
	const PLP_GameEndGuiHandler::ScoreRow& local = screen->GetRow(PLP_GameEndGuiHandler::FIRST_OWN_ROW);
	const PLP_GameEndGuiHandler::ScoreRow& enemy = screen->GetRow(PLP_GameEndGuiHandler::FIRST_OTHER_ROW);

	online.myConnectedFlag = false;
	play();
	ASSERT_EQ(Text(local.myName), "P0");
	ASSERT_EQ(Text(enemy.myName), "P2");
	EXPECT_TRUE(unranked(local.myRank));
	EXPECT_TRUE(unranked(enemy.myRank));
	EXPECT_TRUE(online.myRequests.empty());

	online.myConnectedFlag = true;
	play();
	EXPECT_TRUE(ranked(local.myRank));
	EXPECT_TRUE(unranked(enemy.myRank));
	// Asked for by each walk over the players; the service asks once.
	const std::set<u32> asked(online.myRequests.begin(), online.myRequests.end());
	EXPECT_EQ(asked, std::set<u32>{ 72 });
	online.myRequests.clear();

	online.myColors[72] = 0x808080;
	online.myRankIcons[72] = "gui/icons/objective_open.tga";
	play();
	EXPECT_TRUE(ranked(enemy.myRank));
	EXPECT_EQ(enemy.myName->GetTextColor(), 0x808080u);
	EXPECT_TRUE(online.myRequests.empty());
}

// The free camera's button asks for layout 3 (the free camera's screen
// alone), its exit button for layout 2 (the game end screen again) without
// opening the voice chat; leaving the free camera by another layout opens
// it.
TEST_F(PLP_GameEndGuiHandlerTest, TheFreeCameraButtonsSwitchLayoutsThreeAndTwo)
{
	PLP_Player& view = MakeScreens();
	// The local player (with a voice) on the first team: its team talks
	// alone.
	PLCO_PlayerInfo& local = *myTable->GetPlayer(0);
	local.myVoiceKey = 7;
	local.myTeam = 1;
	PLP_VoiceChat voice;
	voice.SetPlayers(myTable.get(), 0);
	voice.UpdatePlayer(0, 1);
	ASSERT_FALSE(voice.IsAllTalk());
	PLP_VoiceChat::SetCurrent(&voice);
	PLP_UIHandler* handler = view.GetUIHandler();
	ASSERT_NE(handler, nullptr);
	handler->RequestLayout(PLP_UIHandler::LAYOUT_GAME_END);
	handler->CarryOutLayoutRequest();
	ASSERT_TRUE(IsActive("GameEnd")) << myLog.Joined();
	EXPECT_FALSE(voice.IsAllTalk());
	Press("GameEnd", "CameraFreedomButton");
	EXPECT_FALSE(view.GetGameEndScreen()->IsLeavePending());
	EXPECT_FALSE(voice.IsAllTalk());
	EXPECT_EQ(handler->GetLayoutRequest(), PLP_UIHandler::LAYOUT_FREE_END_CAMERA);
	handler->CarryOutLayoutRequest();
	EXPECT_TRUE(IsActive("GameEndCameraFreedom"));
	EXPECT_FALSE(IsActive("GameEnd"));
	EXPECT_FALSE(voice.IsAllTalk());
	Press("GameEndCameraFreedom", "myButton_Exit");
	EXPECT_EQ(handler->GetLayoutRequest(), PLP_UIHandler::LAYOUT_GAME_END);
	handler->CarryOutLayoutRequest();
	EXPECT_TRUE(IsActive("GameEnd"));
	EXPECT_FALSE(IsActive("GameEndCameraFreedom"));
	EXPECT_FALSE(voice.IsAllTalk());
	// Into the free camera again, and out of it by another layout.
	Press("GameEnd", "CameraFreedomButton");
	handler->CarryOutLayoutRequest();
	ASSERT_TRUE(IsActive("GameEndCameraFreedom"));
	handler->RequestLayout(PLP_UIHandler::LAYOUT_PLAY);
	handler->CarryOutLayoutRequest();
	EXPECT_FALSE(IsActive("GameEndCameraFreedom"));
	EXPECT_TRUE(voice.IsAllTalk());
}
