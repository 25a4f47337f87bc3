// The match-mode screens over the demo's GUIs: the ready check's button
// answers the game and hands over to the start's screen, which waits for
// the players and then counts the start down ("3", "2", "1" for 2.5 s)
// before it closes and asks a player without a role for one.
#include "TVNP_RoundScreensTestSupport.h"

#include "TVNP_MatchMode_ReadyScreenHandler.h"
#include "TVNP_MatchMode_StartingScreenHandler.h"

#include "PLCO_MissionInfo.h"
#include "PLCO_PlayerInfo.h"
#include "TVNO_GameSetup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
	class TVNP_MatchModeScreensTest : public TVNP_RoundScreensTest
	{
	protected:
		void DropScreens() override
		{
			myReady.reset();
			myTimer.reset();
		}
		void MakeScreens()
		{
			myReady = std::make_unique<TVNP_MatchMode_ReadyScreenHandler>(myGuis->GetManager(), *myView);
			myTimer = std::make_unique<TVNP_MatchMode_StartingScreenHandler>(myGuis->GetManager(), *myView, myTexts);
		}

		std::unique_ptr<TVNP_MatchMode_ReadyScreenHandler> myReady;
		std::unique_ptr<TVNP_MatchMode_StartingScreenHandler> myTimer;
	};
}

TEST_F(TVNP_MatchModeScreensTest, TheReadyButtonAnswersTheGameAndTheStartsScreenWaitsWithThePlayer)
{
	MakeScreens();
	UI().SetMatchReadyFlags(true, true);
	ASSERT_TRUE(myGuis->Activate("MatchMode_Ready")) << myLog.Joined();
	// Another widget's press, or a mere pointer movement, answers nothing.
	EXPECT_TRUE(Press(*myReady, "MatchMode_Ready", "myText_ReadyInfo"));
	EXPECT_TRUE(Press(*myReady, "MatchMode_Ready", "myButton_Ready", QG_Event::FLAG_POINTER_OVER));
	EXPECT_TRUE(myGame.myCalls.empty());
	EXPECT_TRUE(Press(*myReady, "MatchMode_Ready", "myButton_Ready"));
	ASSERT_EQ(myGame.myCalls.size(), 1u);
	EXPECT_EQ(myGame.myCalls[0], "PlayerSetMatchReady");
	EXPECT_FALSE(myGuis->IsActive("MatchMode_Ready"));
	EXPECT_FALSE(UI().IsMatchReadyPending());
	EXPECT_TRUE(myGuis->IsActive("MatchMode_Timer")) << myLog.Joined();
	EXPECT_EQ(State("MatchMode_Timer", "myButton_PlayNow"), QG_Widget::STATE_HIDDEN);
}

TEST_F(TVNP_MatchModeScreensTest, AnAnswerTheGameRefusesKeepsTheCheckOpen)
{
	MakeScreens();
	UI().SetMatchReadyFlags(true, true);
	ASSERT_TRUE(myGuis->Activate("MatchMode_Ready")) << myLog.Joined();
	myGame.myResult = false;
	EXPECT_FALSE(Press(*myReady, "MatchMode_Ready", "myButton_Ready"));
	EXPECT_TRUE(myGuis->IsActive("MatchMode_Ready"));
	EXPECT_TRUE(UI().IsMatchReadyPending());
	EXPECT_FALSE(myGuis->IsActive("MatchMode_Timer"));
}

TEST_F(TVNP_MatchModeScreensTest, ACountdownOfTwoAndAHalfSecondsShowsThreeTwoOneAndClosesAtZero)
{
	SetStartDelay(2.5f);
	ASSERT_FALSE(HasFatalFailure());
	MakeScreens();
	UI().SetMatchReadyFlags(false, true);
	ASSERT_TRUE(myGuis->Activate("MatchMode_Timer")) << myLog.Joined();
	const f32 start = QI_Time::ourCurrentTime;
	myTimer->StartCounting(start);
	struct Step
	{
		f32 mySeconds;
		const char* myCounter;
	};
	for (const Step& step : { Step{ 0.0f, "3" }, Step{ 0.6f, "2" }, Step{ 1.4f, "2" }, Step{ 1.6f, "1" }, Step{ 2.4f, "1" } })
	{
		SCOPED_TRACE(step.mySeconds);
		QI_Time::ourCurrentTime = start + step.mySeconds;
		ASSERT_TRUE(myTimer->Update());
		EXPECT_EQ(Label("MatchMode_Timer", "myText_Counter"), step.myCounter);
		EXPECT_EQ(Label("MatchMode_Timer", "myText_StatusText"), "The match starts in");
		EXPECT_TRUE(myGuis->IsActive("MatchMode_Timer"));
	}
	QI_Time::ourCurrentTime = start + 2.5f;
	ASSERT_TRUE(myTimer->Update());
	EXPECT_FALSE(myGuis->IsActive("MatchMode_Timer"));
	EXPECT_FALSE(myTimer->IsCounting());
	EXPECT_FALSE(UI().IsMatchTimerDue());
	// The player has no role yet: the role choice is asked for.
	EXPECT_EQ(UI().GetLayoutRequest(), PLP_UIHandler::LAYOUT_ROLE);
}

TEST_F(TVNP_MatchModeScreensTest, TheWaitAsksForReadyPlayersOnceTheMatchIsFullOrForPlayersOtherwise)
{
	struct Case
	{
		// Players on the first and the second team, the settings' maximum.
		s32 myFirst;
		s32 mySecond;
		s32 myMaximum;
		const char* myStatus;
	};
	// (The test makes no team definitions: the teams' names are empty.)
	const Case cases[] = {
		{ 1, 0, 2, "Waiting for players:  1 of 1,  0 of 1" },
		// Exactly the maximum on the two sides, though one side is short.
		{ 2, 0, 2, "Waiting for every player to be ready" },
		{ 1, 1, 4, "Waiting for players:  1 of 1,  1 of 1" },
	};
	MakeScreens();
	TVNO_GameSetup* settings = ourMission->GetGameSettings();
	ASSERT_NE(settings, nullptr);
	const s32 oldMaximum = settings->myMaxPlayers;
	const s32 oldPerTeam = settings->myMinPlayersPerTeam;
	settings->myMinPlayersPerTeam = 1;
	ASSERT_TRUE(myGuis->Activate("MatchMode_Timer")) << myLog.Joined();
	for (const Case& entry : cases)
	{
		SCOPED_TRACE(entry.myStatus);
		settings->myMaxPlayers = entry.myMaximum;
		for (u32 slot = 0; slot < 4; ++slot)
		{
			PLCO_PlayerInfo& record = *myView->GetPlayerTable().GetPlayer(slot);
			const bool firstFlag = s32(slot) < entry.myFirst;
			const bool secondFlag = slot >= 2 && s32(slot) - 2 < entry.mySecond;
			record.myReadyFlag = firstFlag || secondFlag ? 1 : 0;
			record.mySpectatorFlag = 0;
			record.myTeam = firstFlag ? 1 : secondFlag ? 2 : 0;
		}
		ASSERT_TRUE(myTimer->Update());
		EXPECT_EQ(Label("MatchMode_Timer", "myText_StatusText"), entry.myStatus);
		EXPECT_EQ(Label("MatchMode_Timer", "myText_Counter"), "");
	}
	settings->myMaxPlayers = oldMaximum;
	settings->myMinPlayersPerTeam = oldPerTeam;
}

// The play-now button: hidden without the online service, once both sides
// have their players, in a clan match and while the ready check is
// pending; shown to a player alone in his online group (a larger group
// keeps it as it was); a click starts the service's automatch.
TEST_F(TVNP_MatchModeScreensTest, ThePlayNowButtonOffersTheAutomatchOnlyWhileAnOpenMatchIsShortOfPlayers)
{
	MakeScreens();
	TVNO_GameSetup* settings = ourMission->GetGameSettings();
	ASSERT_NE(settings, nullptr);
	const s32 oldPerTeam = settings->myMinPlayersPerTeam;
	settings->myMinPlayersPerTeam = 1;
	for (u32 slot = 0; slot < 2; ++slot)
	{
		PLCO_PlayerInfo& record = *myView->GetPlayerTable().GetPlayer(slot);
		record.myReadyFlag = slot == 0 ? 1 : 0;
		record.mySpectatorFlag = 0;
		record.myTeam = 1;
	}
	bool availableFlag = false;
	s32 group = 1;
	s32 starts = 0;
	TVNP_MatchMode_StartingScreenHandler::PlayNow playNow;
	playNow.myAvailable = [&availableFlag] { return availableFlag; };
	playNow.myGroupSize = [&group] { return group; };
	playNow.myStart = [&starts] { ++starts; };
	TVNP_MatchMode_StartingScreenHandler::SetPlayNow(playNow);
	ASSERT_TRUE(myGuis->Activate("MatchMode_Timer")) << myLog.Joined();
	auto state = [this]() {
		EXPECT_TRUE(myTimer->Update());
		return State("MatchMode_Timer", "myButton_PlayNow");
	};
	EXPECT_EQ(state(), QG_Widget::STATE_HIDDEN) << "no online service";
	availableFlag = true;
	EXPECT_EQ(state(), QG_Widget::STATE_NORMAL);
	EXPECT_TRUE(Press(*myTimer, "MatchMode_Timer", "myButton_PlayNow", QG_Event::FLAG_BUTTON_DOWN));
	EXPECT_EQ(starts, 1);
	group = 3;
	EXPECT_EQ(state(), QG_Widget::STATE_NORMAL) << "a group keeps the button as it was";
	settings->myIsClanMatchFlag = true;
	EXPECT_EQ(state(), QG_Widget::STATE_HIDDEN);
	settings->myIsClanMatchFlag = false;
	EXPECT_EQ(state(), QG_Widget::STATE_HIDDEN) << "a group keeps the button as it was";
	group = 1;
	UI().SetMatchReadyFlags(true, true);
	EXPECT_EQ(state(), QG_Widget::STATE_HIDDEN);
	UI().SetMatchReadyFlags(false, true);
	EXPECT_EQ(state(), QG_Widget::STATE_NORMAL);
	// The second side has its player too.
	PLCO_PlayerInfo& other = *myView->GetPlayerTable().GetPlayer(1);
	other.myReadyFlag = 1;
	other.myTeam = 2;
	EXPECT_EQ(state(), QG_Widget::STATE_HIDDEN);
	EXPECT_TRUE(Press(*myTimer, "MatchMode_Timer", "myButton_PlayNow", QG_Event::FLAG_BUTTON_DOWN));
	EXPECT_EQ(starts, 1) << "a hidden button starts nothing";
	TVNP_MatchMode_StartingScreenHandler::SetPlayNow({});
	settings->myMinPlayersPerTeam = oldPerTeam;
}
