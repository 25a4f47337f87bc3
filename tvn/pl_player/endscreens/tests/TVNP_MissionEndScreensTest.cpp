// The end of a single-player mission over the demo's in-game GUIs: the end
// screen's won and lost texts, its medal slots (one earned and not, a
// mission of four medals showing three), the objectives by outcome, the
// difficulty kept within 0..3, the restart asked first (and withdrawn when
// the screen goes), the medal pop-up; in a single-player view: the game's
// end of the match (its game state 2 and the winner) opening the splash
// through the UI handler's end layout, the splash handing over to the
// summary after 5 s of the game clock, the statistics page from the game's
// record, and "benchmark" on the command line ending the program.
#include "PLP_PlayerViewTestSupport.h"
#include "PLP_IngameGuiTestSupport.h"

#include "PLCO_Campaign.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_RecordingGame.h"
#include "PLP_BarModelFake.h"
#include "PLP_ViewWidgets.h"
#include "QC_CommandLine.h"
#include "QC_Hash.h"
#include "QG_Button.h"
#include "QG_ComboBox.h"
#include "QG_Event.h"
#include "QG_Factory.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_MultiColumnTextList.h"
#include "QG_TextLabel.h"
#include "QG_TextList.h"
#include "QI_Time.h"
#include "TVNO_Medal.h"
#include "TVNO_StatsManager.h"
#include "TVNP_SPGameEndGuiHandler.h"
#include "TVNP_SPGameEndSplashScreenHandler.h"
#include "TVNP_SPStatsHandler.h"
#include "TVNP_SinglePlayerMedalPopupHandler.h"
#include "TVNVORN_GenericQuestion.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
	using EndScreen = TVNP_SPGameEndGuiHandler;

	// A game that hands out its statistics.
	class StatsGame : public PLCO_RecordingGame
	{
	public:
		StatsGame() : PLCO_RecordingGame(false) {}
		TVNO_StatsManager* GetStatsManager() override { return &myStats; }
		TVNO_StatsManager myStats;
	};

	class TVNP_MissionEndScreensTest : public PLP_PlayerViewTest
	{
	protected:
		void SetUp() override
		{
			PLP_PlayerViewTest::SetUp();
			PLP_LoadIngameGuiFile(myFactory, myManager);
			if (HasFatalFailure())
				return;
			myGameText.Reset(Ice::Create("gametext.ice"));
			ASSERT_NE(myGameText.Get(), nullptr) << myLog.Joined();
			myQuestions = std::make_unique<TVNVORN_GenericQuestion>(myManager.get(), nullptr);
		}
		void TearDown() override
		{
			QC_CommandLine::Destroy();
			myView.reset();
			myEndScreen.reset();
			myPopup.reset();
			myQuestions.reset();
			myManager.reset();
			QG_DrawerModel::ourGetModel = nullptr;
			PLP_PlayerViewTest::TearDown();
		}
		static s32 Id(const char* aName) { return s32(QC_HashString(aName)); }
		bool IsActive(const char* aGui) { return myManager->FindActiveGui(Id(aGui)); }
		template <typename W>
		W* Widget(const char* aGui, const char* aName)
		{
			QG_Gui* gui = myManager->GetGuiById(Id(aGui));
			return gui ? dynamic_cast<W*>(gui->GetBaseWidget(aName, true)) : nullptr;
		}
		// A click on the widget aName of aGui through its handler.
		bool Click(const char* aGui, const char* aName)
		{
			QG_Widget* widget = Widget<QG_Widget>(aGui, aName);
			QG_Handler* handler = myManager->GetHandler(Id(aGui));
			EXPECT_NE(widget, nullptr) << aName;
			EXPECT_NE(handler, nullptr) << aGui;
			if (!widget || !handler)
				return false;
			QG_Event event(myManager.get(), nullptr);
			event.myWidgetId = widget->GetId();
			event.myFlags = QG_Event::FLAG_PRESS_TAKEN;
			return handler->HandleEvent(event);
		}
		// The end screen without a view, opened over the demo GUI.
		EndScreen& OpenEndScreen()
		{
			myPopup = std::make_unique<TVNP_SinglePlayerMedalPopupHandler>(myManager.get());
			myEndScreen = std::make_unique<EndScreen>(myManager.get(), nullptr, PlayerData(), GameText());
			EXPECT_TRUE(myManager->ActivateGui(Id(EndScreen::ourGuiName), 0)) << myLog.Joined();
			EXPECT_TRUE(myEndScreen->IsSetUp());
			return *myEndScreen;
		}
		// The game text's root object.
		const Ice* GameText() const { return Ice::GetMemberAtIndex(myGameText.Get(), 0); }
		static std::u16string Text(const QG_TextLabel* aLabel) { return aLabel && aLabel->GetText() ? aLabel->GetText() : u""; }
		std::vector<std::u16string> Rows(const char* aList)
		{
			std::vector<std::u16string> rows;
			QG_TextList* list = Widget<QG_TextList>(EndScreen::ourGuiName, aList);
			for (s32 i = 0; list && i < list->GetItemCount(); ++i)
			{
				QC_Str<char16_t> text;
				(void)list->GetItemText(i, text);
				rows.push_back(text.GetText() ? text.GetText() : u"");
			}
			return rows;
		}
		// A mission entry with aCount medals named "Medal 1" ...
		static PLCO_Campaign::Item MissionWithMedals(s32 aCount)
		{
			PLCO_Campaign::Item item;
			(void)item.myMedals.Init(4, 4);
			for (s32 i = 0; i < aCount; ++i)
			{
				TVNO_Medal medal;
				medal.myId = 100 + i;
				medal.myScriptOnlyFlag = true;
				const std::string name = "Medal " + std::to_string(i + 1);
				medal.myName.AssignNarrow(name.c_str());
				medal.myImage.Assign("gui/icons/password.tga");
				(void)item.myMedals.Add(medal);
			}
			return item;
		}

		QG_Factory myFactory;
		std::unique_ptr<QG_Manager> myManager;
		std::unique_ptr<TVNVORN_GenericQuestion> myQuestions;
		std::unique_ptr<TVNP_SinglePlayerMedalPopupHandler> myPopup;
		std::unique_ptr<EndScreen> myEndScreen;
		IceOwner myGameText;
	};
}

TEST_F(TVNP_MissionEndScreensTest, TheEndScreenShowsTheOutcomesTextsAndTheMedalsEarned)
{
	EndScreen& screen = OpenEndScreen();
	const Ice* report = ourMission->GetSinglePlayerMissionStats();
	ASSERT_NE(report, nullptr);
	const PLCO_Campaign::Item oneMedal = MissionWithMedals(1);
	struct Case
	{
		const char* myName;
		bool myWonFlag;
		bool myEarnedFlag;
		const char16_t* myHeadline;
		const char16_t* myReportStart;
	};
	const Case cases[] = {
		{ "lost", false, false, u"Mission failed", u"The pier is lost." },
		{ "won, the medal not earned", true, false, u"Mission accomplished", u"The pier is ours." },
		{ "won, the medal earned", true, true, u"Mission accomplished", u"The pier is ours." },
	};
	for (const Case& testCase : cases)
	{
		SCOPED_TRACE(testCase.myName);
		TVNO_StatsManager stats;
		if (testCase.myEarnedFlag)
			stats.SetSPMedalCompleted(0);
		EndScreen::Outcome outcome;
		outcome.myWonFlag = testCase.myWonFlag;
		outcome.myContinueFlag = testCase.myWonFlag;
		outcome.myMissionStats = report;
		outcome.myItem = &oneMedal;
		outcome.myStats = &stats;
		screen.Fill(outcome);
		EXPECT_EQ(Text(Widget<QG_TextLabel>(EndScreen::ourGuiName, "myText_Congratulation")), testCase.myHeadline);
		const std::vector<std::u16string> lines = Rows("myTextList_MissionReport");
		ASSERT_EQ(lines.size(), 1u);
		EXPECT_EQ(lines[0].rfind(testCase.myReportStart, 0), 0u);
		EXPECT_EQ(Widget<QG_Button>(EndScreen::ourGuiName, "myButton_Continue")->GetState(),
			testCase.myWonFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED);
		// The mission's one slot: shown and clickable with its name when
		// earned, else shown but not clickable; the others hidden.
		const s32 slotState = testCase.myEarnedFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED;
		EXPECT_EQ(Widget<QG_Button>(EndScreen::ourGuiName, "myButton_Medal_1")->GetState(), slotState);
		EXPECT_EQ(Text(Widget<QG_TextLabel>(EndScreen::ourGuiName, "myText_MedalName_1")),
			testCase.myEarnedFlag ? u"Medal 1" : u"");
		EXPECT_EQ(Widget<QG_Button>(EndScreen::ourGuiName, "myButton_Medal_2")->GetState(), QG_Widget::STATE_HIDDEN);
		EXPECT_EQ(screen.GetShownMedals().size(), testCase.myEarnedFlag ? 1u : 0u);
	}

	// The earned medal (the last case's) opens the pop-up with its name.
	EXPECT_TRUE(Click(EndScreen::ourGuiName, "myButton_Medal_1"));
	ASSERT_TRUE(IsActive("Medal_Popup"));
	EXPECT_EQ(myPopup->GetMedal(), &oneMedal.myMedals[0]);
	EXPECT_EQ(Text(Widget<QG_TextLabel>("Medal_Popup", "myText_MedalName")), u"Medal 1");
	EXPECT_TRUE(Click("Medal_Popup", "myButton_Close"));
	EXPECT_FALSE(IsActive("Medal_Popup"));
	// A refresh while it is closed changes nothing; opening it without a
	// medal empties it.
	myPopup->SetMedal(nullptr);
	myPopup->Refresh();
	EXPECT_EQ(Text(Widget<QG_TextLabel>("Medal_Popup", "myText_MedalName")), u"Medal 1");
	EXPECT_TRUE(myManager->ActivateGui(Id("Medal_Popup"), 0));
	EXPECT_EQ(Text(Widget<QG_TextLabel>("Medal_Popup", "myText_MedalName")), u"");
}

TEST_F(TVNP_MissionEndScreensTest, AMissionOfFourMedalsShowsThreeAndLogs)
{
	EndScreen& screen = OpenEndScreen();
	const PLCO_Campaign::Item fourMedals = MissionWithMedals(4);
	TVNO_StatsManager stats;
	for (u32 i = 0; i < 3; ++i)
		stats.SetSPMedalCompleted(i);
	EndScreen::Outcome outcome;
	outcome.myWonFlag = true;
	outcome.myItem = &fourMedals;
	outcome.myStats = &stats;
	screen.Fill(outcome);
	EXPECT_TRUE(myLog.Contains("the mission has 4 medals; the first 3 are shown")) << myLog.Joined();
	ASSERT_EQ(screen.GetShownMedals().size(), 3u);
	for (s32 slot = 0; slot < 3; ++slot)
		EXPECT_EQ(screen.GetShownMedals()[size_t(slot)], &fourMedals.myMedals[u32(slot)]);
	EXPECT_EQ(Text(Widget<QG_TextLabel>(EndScreen::ourGuiName, "myText_MedalName_3")), u"Medal 3");
}

TEST_F(TVNP_MissionEndScreensTest, ObjectivesAreGroupedByOutcomeLastFirstWithTheirIconsAndCounters)
{
	EndScreen& screen = OpenEndScreen();
	EndScreen::Outcome outcome;
	outcome.myStyle.myIcons[EndScreen::GROUP_ACTIVE] = "new";
	outcome.myStyle.myIcons[EndScreen::GROUP_COMPLETED] = "done";
	outcome.myStyle.myIcons[EndScreen::GROUP_FAILED] = "failed";
	outcome.myStyle.myIcons[EndScreen::GROUP_CANCELED] = "canceled";
	outcome.myStyle.myCounterFormat = u"%s (%d of %d)";
	auto add = [&outcome](s32 aKind, s32 aState, const char16_t* aName, u32 aCounter) {
		EndScreen::ObjectiveLine line;
		line.myKind = aKind;
		line.myState = aState;
		line.myName = aName;
		line.myCounter = aCounter;
		line.myTotal = 5;
		outcome.myObjectives.push_back(line);
	};
	add(0, 0, u"Take the pier", 0);
	add(0, 3, u"Hold the pier", 2);
	add(0, 2, u"Save the boats", 0);
	add(0, 4, u"Guard the lighthouse", 0);
	add(0, 1, u"Scout the dunes", 0);
	add(0, 0, u"Clear the road", 0);
	add(1, 1, u"Spare the church", 0);
	screen.Fill(outcome);
	EXPECT_EQ(Rows("myMultiColumnTextList_Primary"),
		(std::vector<std::u16string>{ u"new\\Guard the lighthouse", u"new\\Hold the pier (2 of 5)", u"", u"done\\Clear the road",
			u"done\\Take the pier", u"", u"failed\\Save the boats", u"", u"canceled\\Scout the dunes" }));
	// No separator after the canceled group.
	EXPECT_EQ(Rows("myMultiColumnTextList_Secondary"), (std::vector<std::u16string>{ u"canceled\\Spare the church" }));
	// Without style data: the default colours.
	const EndScreen::ObjectiveStyle defaults = EndScreen::ReadObjectiveStyle(nullptr);
	EXPECT_EQ(defaults.myColours[EndScreen::GROUP_FAILED], 0xffff0000u);
	EXPECT_TRUE(defaults.myIcons[EndScreen::GROUP_ACTIVE].empty());
}

TEST_F(TVNP_MissionEndScreensTest, TheDifficultyStaysWithinItsLevelsAndTheRestartIsAskedFirst)
{
	for (const auto& [selection, level] : { std::pair{ -1, 0 }, { 0, 0 }, { 2, 2 }, { 3, 3 }, { 4, 3 } })
		EXPECT_EQ(EndScreen::ClampDifficulty(selection), level) << selection;

	EndScreen& screen = OpenEndScreen();
	QG_ComboBox* difficulty = Widget<QG_ComboBox>(EndScreen::ourGuiName, "myDropDown_Menu");
	ASSERT_NE(difficulty, nullptr);
	EXPECT_EQ(difficulty->GetItemCount(), 4);
	// No selection (-1) becomes the easiest level.
	(void)difficulty->SetSelectedIndex(-1);
	EXPECT_TRUE(Click(EndScreen::ourGuiName, "myButton_Exit"));
	EXPECT_EQ(screen.GetChosenDifficulty(), 0);

	(void)difficulty->SetSelectedIndex(2);
	EXPECT_TRUE(Click(EndScreen::ourGuiName, "myButton_Restart"));
	ASSERT_EQ(myQuestions->GetQueuedCount(), 1);
	EXPECT_EQ(myQuestions->GetFrontKind(0), TVNVORN_GenericQuestion::KIND_YES);
	EXPECT_EQ(myQuestions->GetFrontKind(2), TVNVORN_GenericQuestion::KIND_NO);
	myQuestions->Answer(TVNVORN_GenericQuestion::KIND_NO);
	EXPECT_EQ(screen.GetChosenDifficulty(), 0);
	EXPECT_TRUE(Click(EndScreen::ourGuiName, "myButton_Restart"));
	myQuestions->Answer(TVNVORN_GenericQuestion::KIND_YES);
	EXPECT_EQ(screen.GetChosenDifficulty(), 2);

	// The screen goes while its question is up: the question goes with it.
	EXPECT_TRUE(Click(EndScreen::ourGuiName, "myButton_Restart"));
	ASSERT_EQ(myQuestions->GetQueuedCount(), 1);
	myEndScreen.reset();
	EXPECT_EQ(myQuestions->GetQueuedCount(), 0);
}

// The page opens once the mission is over, when the game has archived every
// player's record and cleared its slot: it reads the first player's record
// from the archive (the first archived: slots go in order), not the cleared
// slot, which would leave it empty; while the mission runs, slot 0's.
TEST_F(TVNP_MissionEndScreensTest, TheStatisticsPageReadsTheFirstPlayersRecordArchivedAtTheMissionsEnd)
{
	auto manager = std::make_unique<TVNO_StatsManager>();
	EXPECT_EQ(TVNP_SPStatsHandler::MissionStats(*manager), nullptr);
	for (s32 slot : { 0, 3 })
	{
		manager->ConnectPlayer(slot);
		manager->GetStatsForPlayer(slot)->myUnitsKilled = 10 + slot;
	}
	const TVNO_StatsManager::Stats* running = TVNP_SPStatsHandler::MissionStats(*manager);
	ASSERT_NE(running, nullptr);
	EXPECT_EQ(running, manager->GetStatsForPlayer(0));
	// The match's end, as the game archives the records.
	manager->ArchivePlayerStats(0);
	manager->ArchivePlayerStats(3);
	const TVNO_StatsManager::Stats* ended = TVNP_SPStatsHandler::MissionStats(*manager);
	ASSERT_NE(ended, nullptr);
	EXPECT_EQ(ended->myUnitsKilled, 10);
}

TEST_F(TVNP_MissionEndScreensTest, TheStatisticsPageHasItsLinesFromARecordOfKnownValues)
{
	auto stats = std::make_unique<TVNO_StatsManager::Stats>();
	*stats = TVNO_StatsManager::Stats();
	stats->myScores[3][1][0] = 100.25f;
	stats->myScores[7][2][0] = 50.5f;
	stats->myScores[3][1][1] = 20.4f;
	stats->myTAScore = 30.5f;
	stats->myReinforcementPointsSpent = 1200;
	stats->myUnitsKilled = 17;
	stats->myUnitsLost = 9;
	stats->myFortificationsDestroyed = 2;
	stats->myMaxKillStreak = 6;
	stats->myMaxDeathStreak = 3;
	stats->myTAPointsEarned = 44.9f;
	stats->myTAPointsSpent = 40.1f;
	stats->myTACrits[4] = 2;
	stats->myTACrits[9] = 3;
	stats->myBestTACrit[4] = 310.7f;
	stats->myBestTACrit[9] = 310.7f;
	stats->myTAUses[0][9] = 1;
	stats->myTAUses[2][9] = 2;
	stats->myTAUses[1][4] = 2;
	stats->myLevelUps[5][0] = 4;
	stats->myLevelUps[8][0] = 6;
	stats->myLevelUps[8][1] = 2;
	stats->myLevelUps[5][2] = 1;
	stats->myLevelUps[5][4] = 1;
	const TVNP_SPStatsHandler::NameOf aids = [](s32 anIndex) -> const char16_t* { return anIndex == 4 ? u"Artillery" : u"Airstrike"; };
	const TVNP_SPStatsHandler::NameOf units = [](s32 anIndex) -> const char16_t* { return anIndex == 8 ? u"Rifle squad" : u"Tank"; };
	const std::vector<std::u16string> lines = TVNP_SPStatsHandler::BuildLines(*stats, 3725.9f, PlayerData(), aids, units);
	const std::vector<std::u16string> expected = { u"Mission time: 1:02:05", u"Total score: 202", u"Damage score: 151",
		u"Repair score: 20", u"Tactical aid score: 31", u"Reinforcement points spent: 1200", u"Units lost: 9", u"Units killed: 17",
		u"Fortifications destroyed: 2", u"Tactical aid points earned: 44", u"Tactical aid points spent: 40",
		u"Tactical aid critical hits: 5", u"Best critical hit: 310 (ARTILLERY)", u"Favorite tactical aid: AIRSTRIKE",
		u"Longest kill streak: 6", u"Longest loss streak: 3", u"Units promoted to rank 2: 2", u"Units promoted to rank 3: 1",
		u"Units promoted to rank 4: 0", u"Units promoted to rank 5: 1", u"Most used unit: RIFLE SQUAD" };
	EXPECT_EQ(lines, expected);

	// No tactical aid used: the empty best-critical text with 0 and no
	// favourite; an entry the support manager does not have logs and shows
	// the empty name.
	auto none = std::make_unique<TVNO_StatsManager::Stats>();
	*none = TVNO_StatsManager::Stats();
	none->myBestTACrit[229] = 12.0f;
	none->myLevelUps[199][0] = 1;
	const TVNP_SPStatsHandler::NameOf missing = [](s32) -> const char16_t* { return nullptr; };
	const std::vector<std::u16string> empty = TVNP_SPStatsHandler::BuildLines(*none, 0.0f, PlayerData(), missing, missing);
	ASSERT_EQ(empty.size(), 21u);
	EXPECT_EQ(empty[0], u"Mission time: 0:00:00");
	EXPECT_EQ(empty[12], u"Best critical hit: 12");
	EXPECT_EQ(empty[13], u"Favorite tactical aid: ");
	EXPECT_EQ(empty[20], u"Most used unit: ");
	EXPECT_TRUE(myLog.Contains("CODETEAM: Could not fetch TA with index 229")) << myLog.Joined();
	EXPECT_TRUE(myLog.Contains("CODETEAM: Could not fetch unit type with index 199")) << myLog.Joined();
	// The support manager's names check the index first.
	EXPECT_EQ(TVNP_SPStatsHandler::SupportNames()(230), nullptr);
	EXPECT_EQ(TVNP_SPStatsHandler::UnitTypeNames(nullptr)(5), nullptr);
}

TEST_F(TVNP_MissionEndScreensTest, InAMatchTheSplashHandsOverAfterFiveSecondsAndBenchmarkEndsTheProgram)
{
	StatsGame game;
	game.myStats.ConnectPlayer(0);
	game.myStats.GetStatsForPlayer(0)->myUnitsKilled = 4;
	PLP_Player& view = MakeView(false);
	view.SetGuiManager(myManager.get());
	view.SetGame(&game);
	ASSERT_TRUE(view.Init(PlayerData(), nullptr, false, false)) << myLog.Joined();
	ASSERT_TRUE(view.SetUpGuis()) << myLog.Joined();
	for (const char* gui : { "MissionEnd", "MissionEnd_Objectives", "MissionEnd_Stats", "Medal_Popup", "BenchmarkResults" })
		EXPECT_NE(myManager->GetHandler(Id(gui)), nullptr) << gui;

	// The program's frame: the view, then the GUIs' pass.
	auto frame = [&]() {
		EXPECT_EQ(view.Update(true), PLP_Player::PLAYER_OK) << myLog.Joined();
		(void)myManager->Update(nullptr, false);
	};
	// The match runs in its play layout.
	QI_Time::ourCurrentTime = 190.0f;
	PLCO_PlayerInfo* own = myTable->GetPlayer(0);
	ASSERT_NE(own, nullptr);
	own->myTeam = 1;
	ASSERT_TRUE(view.StartGameLogic());
	frame();
	EXPECT_TRUE(IsActive("Combat"));
	EXPECT_FALSE(IsActive("MissionEnd"));

	// The game ends the match as its mode does (the game state 2, then the
	// winner): the next frame's end layout opens the splash in place of
	// the play screens.
	QI_Time::ourCurrentTime = 200.0f;
	EXPECT_TRUE(view.SetGameModeData_Int(2, 2));
	EXPECT_TRUE(view.TeamWins(1, 2));
	frame();
	ASSERT_TRUE(IsActive("MissionEnd")) << myLog.Joined();
	EXPECT_FALSE(IsActive("Combat"));
	EXPECT_FALSE(IsActive("GameEnd"));
	EXPECT_EQ(Text(Widget<QG_TextLabel>("MissionEnd", "myText_Congratulation")), u"Mission accomplished");
	// The view's frames: the splash stays five seconds of the game clock,
	// then the objectives summary takes over.
	for (f32 at = 200.1f; at < 204.95f; at += 0.1f)
	{
		QI_Time::ourCurrentTime = at;
		frame();
	}
	EXPECT_TRUE(IsActive("MissionEnd"));
	EXPECT_FALSE(IsActive("MissionEnd_Objectives"));
	QI_Time::ourCurrentTime = 205.0f;
	frame();
	EXPECT_FALSE(IsActive("MissionEnd"));
	EXPECT_TRUE(IsActive("MissionEnd_Objectives")) << myLog.Joined();

	// The statistics page reads the game's record.
	EXPECT_TRUE(Click("MissionEnd_Objectives", "myButton_Stats"));
	ASSERT_TRUE(IsActive("MissionEnd_Stats"));
	QG_TextList* stats = Widget<QG_TextList>("MissionEnd_Stats", "myTextList_Stats");
	ASSERT_EQ(stats->GetItemCount(), 21);
	QC_Str<char16_t> killed;
	(void)stats->GetItemText(7, killed);
	EXPECT_EQ(std::u16string(killed.GetText()), u"Units killed: 4");

	// With "benchmark" on the command line the exit ends the program.
	EXPECT_EQ(view.GetExitRequest(), 0);
	QC_CommandLine::Destroy();
	ASSERT_TRUE(QC_CommandLine::Parse("tvn -benchmark harbor"));
	EXPECT_TRUE(Click("MissionEnd_Objectives", "myButton_Exit"));
	EXPECT_EQ(view.GetExitRequest(), s32(PLP_Player::PLAYER_EXIT_APP));
}

// The benchmark's results screen in a benchmark started from the options
// (no "benchmark" on the command line): its exit leaves the match (the game
// unpaused and told the player exits) and the clock runs at its own speed
// again.
TEST_F(TVNP_MissionEndScreensTest, TheBenchmarkResultsExitLeavesTheMatchAtTheClocksOwnSpeed)
{
	ASSERT_TRUE(QI_Time::Create());
	QI_Time::GetInstance()->myTimeScale = 0.25f;
	StatsGame game;
	PLP_Player& view = MakeView(false);
	view.SetGuiManager(myManager.get());
	view.SetGame(&game);
	ASSERT_TRUE(view.Init(PlayerData(), nullptr, false, false)) << myLog.Joined();
	ASSERT_TRUE(view.SetUpGuis()) << myLog.Joined();
	ASSERT_TRUE(myManager->ActivateGui(Id("BenchmarkResults"), 0)) << myLog.Joined();
	game.myCalls.clear();
	EXPECT_TRUE(Click("BenchmarkResults", "exitButton"));
	EXPECT_EQ(game.myCalls, (std::vector<std::string>{ "SetPauseState", "ExitGame" }));
	EXPECT_FLOAT_EQ(QI_Time::GetInstance()->myTimeScale.load(), 1.0f);
	myView.reset();
	QI_Time::Destroy();
}
