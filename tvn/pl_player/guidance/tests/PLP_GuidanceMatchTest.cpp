// The guidance screens in a single-player match of the demo's tutorial
// mission, driven by a small test server script: the script's two mission
// timers on the view's timer screen through a save halfway, and the
// tutorial's buttons heard by the script and the game in the order the
// program's event stream ("-events") writes them. The clock is stepped.
#include "TVNP_MatchScreensTestSupport.h"

#include "PLP_ObjectiveTimerHandler.h"
#include "TVNP_TutorialHelperHandler.h"

#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistentStateDump.h"
#include "PLG_RecordingPlayer.h"
#include "PLG_Unit.h"
#include "QF_File.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
	// The test mission's server script: on the player's event "timers" it
	// starts timer 0 counting down 90 s and timer 1 counting up to 90 s; it
	// tells the player and the watcher in the last slot by chat each
	// tutorial action it hears.
	const char* const locGuidanceScript = R"(import tvn.game
from tvn.game import Players


def OnInit():
    pass


def OnLoad():
    pass


def OnPlayerEvent(anEvent, aSlot, *someArguments):
    if anEvent == "timers":
        tvn.game.ShowTimer(aSlot + 1, "myHoldThePier", 90.0, 0)
        tvn.game.ShowTimer(aSlot + 1, "myReinforcements", -90.0, 1)


def OnPlayerAction(aSlot, anAction):
    for playerId in (aSlot + 1, 16):
        Players[playerId].ChatMessage("action %d %s" % (aSlot, anAction))
)";
	const char* const locGuidanceScriptFile = "maps/harbor/guidance_test.py";
	const char* const locGuidanceMission = "maps/harbor/harbor_tutorial.ice";
	constexpr f32 locGuidanceStep = 0.25f;

	class PLP_GuidanceMatchTest : public TVNP_MatchScreensTest
	{
	protected:
		void TearDown() override
		{
			TVNP_MatchScreensTest::TearDown();
			myStream.reset();
		}

		// The single-player match of the tutorial mission with the test
		// script, the view in slot 0 on team 1 with its timer and tutorial
		// screens, the event stream in slot 15. aLoadFlag: a load has
		// started, the match and its players come from the save.
		void BuildMatch(bool aLoadFlag = false)
		{
			if (!aLoadFlag)
				std::ofstream(myFolder.Path() + "/data/" + locGuidanceScriptFile, std::ios::binary) << locGuidanceScript;
			ASSERT_NE(BuildHarborMatch(true, locGuidanceMission, locGuidanceScriptFile), nullptr) << myLog.Joined();
			if (!myGuis)
			{
				myGuis = std::make_unique<TVNP_MessagesGuis>();
				ASSERT_TRUE(myGuis->IsLoaded()) << myLog.Joined();
				PLP_BarModelFake::Install();
			}
			PLP_Player::Setup setup = HostedViewSetup(0);
			setup.myNetworkPlayFlag = false;
			setup.myMultiplayerFlag = false;
			myView = std::make_unique<PLP_Player>(setup);
			myView->SetGuiManager(myGuis->GetManager());
			PLP_PlayerTestAccess::SetPlayerData(*myView, PlayerData());
			ASSERT_TRUE(PLP_PlayerTestAccess::CreateUnitSelection(*myView)) << myLog.Joined();
			ASSERT_TRUE(PLP_PlayerTestAccess::CreateUIHandler(*myView)) << myLog.Joined();
			for (const char* screen : { "PLP_ObjectiveTimerHandler", "TVNP_TutorialHelperHandler" })
				ASSERT_TRUE(PLP_PlayerTestAccess::CreateGuidanceScreen(*myView, screen)) << screen;
			ASSERT_NE(myView->GetObjectiveTimer(), nullptr);
			ASSERT_NE(myView->GetTutorialHelper(), nullptr);
			if (!myGuis->IsActive("Singleplayer_Timer"))
			{
				ASSERT_TRUE(myGuis->Activate("Singleplayer_Timer")) << myLog.Joined();
			}
			myStream = std::make_unique<PLG_RecordingPlayer>(myBuilder->GetMission().GetPlayerTable(), u8(15), myBuilder->GetTeams(), -1.0f);
			PLG_Game* game = myBuilder->GetGame();
			ASSERT_TRUE(game->AddPlayer(myView.get()));
			ASSERT_TRUE(game->AddPlayer(myStream.get()));
			if (aLoadFlag)
				return;
			ASSERT_TRUE(game->PlayerHaveFinishedLoading(myView.get()));
			ASSERT_TRUE(game->PlayerHaveFinishedLoading(myStream.get()));
			ASSERT_TRUE(game->PlayerJoinTeam(myView.get(), 1, false, true));
		}
		// Plays aSeconds of the match, the view's timer screen updated after
		// each step.
		void Play(f32 aSeconds)
		{
			for (s32 step = 0; f32(step) * locGuidanceStep < aSeconds; ++step)
			{
				++myStep;
				QI_Time::ourElapsedTime = locGuidanceStep;
				QI_Time::ourCurrentTime = f32(myStep) * locGuidanceStep;
				ASSERT_EQ(myBuilder->GetGame()->Update(), PLG_Game::GAME_RUNNING) << myLog.Joined();
				ASSERT_TRUE(myView->GetObjectiveTimer()->Update());
			}
		}
		// Saves the match, drops it with its view and builds both again from
		// the save, the clock where it stood.
		void SaveAndLoad(const std::string& aPath)
		{
			{
				QF_File file;
				ASSERT_TRUE(file.Open(aPath.c_str(), QF_File::MODE_WRITE));
				ASSERT_TRUE(PLCO_PersistenceManager::Save(aPath.c_str(), file)) << myLog.Joined();
				ASSERT_TRUE(file.Close());
			}
			ReleaseViewAndMatch(myView, myHarborBots, myHarborBotOptions);
			myStream.reset();
			(void)myGuis->GetManager()->DeactivateAllGuis();
			TVNO_NavMeshManager::Destroy();
			PLCO_Map::Release();
			QF_File file;
			ASSERT_TRUE(file.Open(aPath.c_str(), QF_File::MODE_READ));
			ASSERT_TRUE(PLCO_PersistenceManager::StartLoad(aPath.c_str(), file)) << myLog.Joined();
			file.Close();
			ASSERT_NO_FATAL_FAILURE(BuildMatch(true));
			ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
			for (PLG_Unit* unit : myBuilder->GetGame()->GetUnits().GetUnitSlots())
			{
				if (unit)
					unit->RestoreOwnerInterface();
			}
			std::filesystem::remove(aPath);
		}
		// The counters of timers 0 and 1, a space between.
		std::u16string Counters() const
		{
			const PLP_ObjectiveTimerHandler* timers = myView->GetObjectiveTimer();
			return timers->GetCounterText(0) + u" " + timers->GetCounterText(1);
		}
		// The index of the first stream line from aFrom on that holds aText
		// (the line count when none does).
		size_t Find(const std::string& aText, size_t aFrom = 0) const
		{
			const auto found = std::find_if(myStream->myLines.begin() + std::ptrdiff_t(std::min(aFrom, myStream->myLines.size())),
				myStream->myLines.end(), [&aText](const std::string& aLine) { return aLine.find(aText) != std::string::npos; });
			return size_t(found - myStream->myLines.begin());
		}

		// The program's event stream of the match (the "-events" file): the
		// lines a watcher in the last slot hears.
		std::unique_ptr<PLG_RecordingPlayer> myStream;
		s32 myStep = 0;
	};
}

// The script's timer 0 at 90 s shows 1:30 and its timer 1 at -90 s 0:00;
// saved at 45 s and loaded into a new match and view, both stand where they
// stood (the whole saved state, the timers' six values among it, equal) and
// go on: timer 0 hides 90 s after it
// started, timer 1 when it reaches 1:30.
TEST_F(PLP_GuidanceMatchTest, TheMissionScriptsTimersRunThroughASaveHalfwayAndHideAtTheirEnd)
{
	ASSERT_NO_FATAL_FAILURE(BuildMatch());
	ASSERT_NO_FATAL_FAILURE(Play(1.0f));
	ASSERT_TRUE(myBuilder->GetGame()->PlayerEvent(myView.get(), "timers", nullptr));
	ASSERT_TRUE(myView->GetObjectiveTimer()->Update());
	ASSERT_TRUE(myView->GetObjectiveTimer()->IsRunning(0)) << myLog.Joined();
	ASSERT_TRUE(myView->GetObjectiveTimer()->IsRunning(1));
	EXPECT_EQ(Counters(), u"1:30 0:00");
	EXPECT_EQ(myGuis->Label("Singleplayer_Timer", "myText_TimerHeader0"), "myHoldThePier");

	ASSERT_NO_FATAL_FAILURE(Play(45.0f));
	ASSERT_EQ(Counters(), u"0:45 0:45");
	ASSERT_EQ(TVNP_DumpLinesOf("PLP_ObjectiveTimerHandler").size(), 6u);
	const std::vector<std::string> saved = PLCO_PersistentStateDump::Lines();
	ASSERT_NO_FATAL_FAILURE(SaveAndLoad(myFolder.Path() + "/guidance_timers.save"));
	EXPECT_EQ(PLCO_PersistentStateDump::Compare(saved, PLCO_PersistentStateDump::Lines()), std::vector<std::string>{});
	ASSERT_TRUE(myView->GetObjectiveTimer()->Update());
	EXPECT_EQ(Counters(), u"0:45 0:45");
	EXPECT_EQ(myGuis->Label("Singleplayer_Timer", "myText_TimerHeader1"), "myReinforcements");

	ASSERT_NO_FATAL_FAILURE(Play(44.0f));
	EXPECT_EQ(Counters(), u"0:01 1:29");
	ASSERT_NO_FATAL_FAILURE(Play(1.0f));
	EXPECT_FALSE(myView->GetObjectiveTimer()->IsRunning(0));
	EXPECT_FALSE(myView->GetObjectiveTimer()->IsRunning(1));
	EXPECT_EQ(myGuis->Widget("Singleplayer_Timer", "myPlate_BG0")->GetState(), QG_Widget::STATE_HIDDEN);
	EXPECT_EQ(myGuis->Widget("Singleplayer_Timer", "myPlate_BG1")->GetState(), QG_Widget::STATE_HIDDEN);
}

// In the paused tutorial, Restart, Skip and Next reach the script as the
// player actions 16, 17 and 18, one after the other; Finish unpauses the
// match before the player leaves it, and the view's leave timer is armed.
TEST_F(PLP_GuidanceMatchTest, TheTutorialsButtonsReachTheScriptInOrderAndFinishUnpausesBeforeLeaving)
{
	ASSERT_NO_FATAL_FAILURE(BuildMatch());
	ASSERT_NO_FATAL_FAILURE(Play(1.0f));
	ASSERT_TRUE(myBuilder->GetGame()->SetPauseState(myView.get(), true));
	ASSERT_TRUE(myGuis->Activate("TutorialHelper")) << myLog.Joined();
	// The lesson shows its four buttons, as the mission's client script
	// asks (elements 9 to 12).
	for (s32 element = TVNP_TutorialHelperHandler::ELEMENT_MESSAGE + 1; element < TVNP_TutorialHelperHandler::ELEMENT_COUNT; ++element)
		myView->GetTutorialHelper()->ShowElement(element);
	const size_t start = myStream->myLines.size();
	for (const char* button : { "myButton_Restart", "myButton_Skip", "myButton_Next", "myButton_Finish" })
		Click("TutorialHelper", button);
	const std::vector<std::string> expected = {
		"\"action 0 CLICKED_RESTARTLESSION\"",
		"\"action 0 CLICKED_SKIPLESSION\"",
		"\"action 0 CLICKED_NEXTLESSION\"",
		"SetPauseState(false",
		"PlayerLeavesGame(0,",
	};
	size_t at = start;
	for (const std::string& text : expected)
	{
		const size_t found = Find(text, at);
		ASSERT_LT(found, myStream->myLines.size()) << text << " after line " << at << " of the stream" << [this, start]() {
			std::string lines;
			for (size_t i = start; i < myStream->myLines.size(); ++i)
				lines += "\n" + myStream->myLines[i];
			return lines;
		}() << myLog.Joined();
		at = found + 1;
	}
	// Finish sends no action of its own.
	EXPECT_EQ(Find("CLICKED_FINISHLESSION", start), myStream->myLines.size());
	EXPECT_FLOAT_EQ(myView->GetLeaveTime(), QI_Time::ourCurrentTime + 1.25f);
}
