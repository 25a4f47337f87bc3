// The end screens of the demo's in-game GUIs drawn on GL (headless,
// llvmpipe) by the GUI drawer's flush in the renderer owner's frame: the
// benchmark results with every series of a synthetic run and a shorter
// reference run, the mission's end screen of a won mission with one medal
// earned and its objectives, the medal pop-up over it, the splash and the
// statistics page. With TVN_GOLDEN_FOLDER set the frames go there for
// check_golden_images.py.
#include "PL3D_RenderFrameFixture.h"

#include "PLP_ViewWidgets.h"
#include "TVNP_BenchmarkGuiHandler.h"
#include "TVNP_SPGameEndGuiHandler.h"
#include "TVNP_SPGameEndSplashScreenHandler.h"
#include "TVNP_SPStatsHandler.h"
#include "TVNP_SinglePlayerMedalPopupHandler.h"

#include "Ice.h"
#include "PLCO_Campaign.h"
#include "PLCO_DataDirectory.h"
#include "QC_Hash.h"
#include "QG_CheckBox.h"
#include "QG_Factory.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextList.h"
#include "QI_Time.h"
#include "TVNO_Medal.h"
#include "TVNO_StatsManager.h"

#include <memory>
#include <vector>

namespace
{
	// Walks through the screens one after another on a single GUI manager shared by the whole
	// test. For each screen the test creates a handler on that manager, gives it fixed data, lets
	// the manager draw its active GUIs and then draws a frame under a name of its own. Handlers
	// stay in one list until the end, so a later step can still fetch an earlier one from the
	// manager by its GUI's id.
	class TVNP_EndScreensGlTest : public PL3D_RenderFrameTest
	{
	protected:
		void TearDown() override
		{
			// The handlers were built on a raw pointer to the manager, so they go while it still
			// exists. The clock is a static and would otherwise carry its value into the next
			// test.
			myScreens.clear();
			myManager.reset();
			QI_Time::ourCurrentTime = 0.0f;
			PL3D_RenderFrameTest::TearDown();
		}
		// GUIs and their handlers are looked up by the hash of their name, taken as a signed
		// number.
		static s32 Id(const char* aName) { return s32(QC_HashString(aName)); }
		// Only aGui shown (over aUnder when given), drawn.
		void Show(const char* aGui, const char* anUnder = nullptr)
		{
			(void)myManager->DeactivateAllGuis();
			// The lower GUI is activated first so that aGui comes up over it. A failed ASSERT
			// leaves only this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
			if (anUnder)
			{
				ASSERT_TRUE(myManager->ActivateGui(Id(anUnder), 0)) << myLog.Joined();
			}
			ASSERT_TRUE(myManager->ActivateGui(Id(aGui), 0)) << myLog.Joined();
		}
		template <typename W>
		W* Widget(const char* aGui, const char* aName)
		{
			// Null both when the GUI or widget is missing and when the widget is of another class
			// than W.
			QG_Gui* gui = myManager->GetGuiById(Id(aGui));
			return gui ? dynamic_cast<W*>(gui->GetBaseWidget(aName, true)) : nullptr;
		}

		// Declared before the manager, which is constructed on it, so the factory is destroyed
		// after it.
		QG_Factory myFactory;
		std::unique_ptr<QG_Manager> myManager;
		std::vector<std::unique_ptr<QG_Handler>> myScreens;
	};
}

TEST_F(TVNP_EndScreensGlTest, TheEndScreensDrawTheirWidgets)
{
	// Both sets of widget kinds are registered before the manager loads the script, since it works
	// with this factory.
	myFactory.RegisterDefaultKinds();
	PLP_RegisterViewWidgets(myFactory);
	myManager = std::make_unique<QG_Manager>(myFactory);
	ASSERT_TRUE(myManager->LoadScript("gui/ingameslim.ice", false)) << myLog.Joined();
	const Ice* root = PLCO_DataDirectory::GetInstance()->GetDataRoot();
	const Ice* playerData = Ice::GetMember(root, "myPlayState.myPlayer", Ice::FAIL_SILENT);
	IceOwner gameText(Ice::Create("gametext.ice"));
	ASSERT_NE(gameText.Get(), nullptr);

	// The benchmark: a run of 30 seconds whose frame rate rises and falls,
	// and a reference run of 12 seconds.
	auto benchmark = std::make_unique<TVNP_BenchmarkGuiHandler>(myManager.get(), nullptr);
	// The plain pointer is taken before the move, because the list owns the handler afterwards.
	TVNP_BenchmarkGuiHandler* results = benchmark.get();
	myScreens.push_back(std::move(benchmark));
	auto run = [](s32 aFrames, s32 aShift, std::vector<f32>& aTimes, std::vector<s32>& aCalls, std::vector<s32>& aParticles,
				   std::vector<s32>& aBodies) {
		f32 total = 0.0f;
		for (s32 i = 0; i < aFrames; ++i)
		{
			// The frame time is a triangle wave over 600 frames: 12 ms at k = 0, 24 ms at k = 150,
			// 36 ms at k = 300, then back down. That is about 83 frames per second falling to 28.
			// The shift moves only this curve; the counts below depend on i alone.
			const s32 k = (i + aShift) % 600;
			aTimes.push_back(k < 300 ? 0.012f + 0.00008f * f32(k) : 0.036f - 0.00008f * f32(k - 300));
			// Sawtooth counts with different periods, so the curves do not coincide: calls run
			// from 800 to 2199 and start over every 200 frames, particles stay within 4000 to
			// 12999, bodies within 100 to 499.
			aCalls.push_back(800 + (i * 7) % 1400);
			aParticles.push_back(4000 + (i * 37) % 9000);
			aBodies.push_back(100 + (i * 3) % 400);
			total += aTimes.back();
		}
		return total;
	};
	std::vector<f32> times, ghostTimes;
	std::vector<s32> calls, particles, bodies, ghostCalls, ghostParticles, ghostBodies;
	const f32 total = run(1400, 0, times, calls, particles, bodies);
	// A shift of 150 starts the reference run at 24 ms a frame instead of 12, which keeps its
	// curve apart from the current run's.
	const f32 ghostTotal = run(560, 150, ghostTimes, ghostCalls, ghostParticles, ghostBodies);
	results->SetCurrentRun(times, calls, particles, bodies, total);
	results->SetReferenceRun(ghostTimes, ghostCalls, ghostParticles, ghostBodies, ghostTotal);
	results->ShowResults();
	ASSERT_TRUE(results->IsShown()) << myLog.Joined();
	for (const char* check : { "myCheckDRAWCALLS", "myCheckPARTICLES", "myCheckPHYSICS", "myChekFPSGhost" })
		Widget<QG_CheckBox>(TVNP_BenchmarkGuiHandler::ourGuiName, check)->SetChecked(true);
	// Called after the boxes are ticked, so that the diagram is made with these series switched
	// on.
	results->DrawDiagram();
	myManager->Draw();
	(void)DrawFrame("end_benchmark");

	// The mission's end: won, one of two medals earned, its objectives.
	myScreens.push_back(std::make_unique<TVNP_SinglePlayerMedalPopupHandler>(myManager.get()));
	// No player view is passed here; the texts come from the first object in the game text file.
	auto end = std::make_unique<TVNP_SPGameEndGuiHandler>(myManager.get(), nullptr, playerData,
		Ice::GetMemberAtIndex(gameText.Get(), 0));
	TVNP_SPGameEndGuiHandler* endScreen = end.get();
	myScreens.push_back(std::move(end));
	ASSERT_NO_FATAL_FAILURE(Show(TVNP_SPGameEndGuiHandler::ourGuiName));
	PLCO_Campaign::Item item;
	(void)item.myMedals.Init(2, 2);
	for (const char* name : { "Pier held", "Sharp eyes" })
	{
		TVNO_Medal medal;
		medal.myScriptOnlyFlag = true;
		medal.myName.AssignNarrow(name);
		medal.myDescription.AssignNarrow("Hold the pier until the tide turns, and lose no boat.");
		medal.myImage.Assign("gui/icons/password.tga");
		(void)item.myMedals.Add(medal);
	}
	TVNO_StatsManager stats;
	// The number is the medal's position in the mission's list, so 1 marks "Sharp eyes" as earned
	// and leaves "Pier held" unearned.
	stats.SetSPMedalCompleted(1);
	TVNP_SPGameEndGuiHandler::Outcome outcome;
	outcome.myWonFlag = true;
	outcome.myContinueFlag = true;
	outcome.myDifficulty = 1;
	outcome.myMissionStats = ourMission->GetSinglePlayerMissionStats();
	outcome.myItem = &item;
	outcome.myStats = &stats;
	// Filled with name, counter and total, so the second objective reads "Sink the gun boats (2 of
	// 4)". An objective with counter 0 shows its name alone.
	outcome.myStyle.myCounterFormat = u"%s (%d of %d)";
	const struct
	{
		// Kind 0 goes to the primary list and 1 to the secondary. State 0 is completed, 1
		// canceled, 2 failed and 3 still active.
		s32 myKind;
		s32 myState;
		const char16_t* myName;
		u32 myCounter;
	} objectives[] = { { 0, 0, u"Take the pier", 0 }, { 0, 3, u"Sink the gun boats", 2 }, { 0, 2, u"Save the lighthouse", 0 },
		{ 1, 0, u"Scout the dunes", 0 }, { 1, 1, u"Spare the church", 0 } };
	for (const auto& objective : objectives)
	{
		TVNP_SPGameEndGuiHandler::ObjectiveLine line;
		line.myKind = objective.myKind;
		line.myState = objective.myState;
		line.myName = objective.myName;
		line.myCounter = objective.myCounter;
		line.myTotal = 4;
		outcome.myObjectives.push_back(line);
	}
	endScreen->Fill(outcome);
	myManager->Draw();
	(void)DrawFrame("end_mission_objectives");

	auto* popup = dynamic_cast<TVNP_SinglePlayerMedalPopupHandler*>(myManager->GetHandler(Id("Medal_Popup")));
	ASSERT_NE(popup, nullptr);
	// The medal is set before the pop-up opens, because activation is what fills its widgets; this
	// is the earned one.
	popup->SetMedal(&item.myMedals[1]);
	ASSERT_NO_FATAL_FAILURE(Show("Medal_Popup", TVNP_SPGameEndGuiHandler::ourGuiName));
	myManager->Draw();
	(void)DrawFrame("end_medal_popup");

	// The splash of a lost mission.
	myScreens.push_back(std::make_unique<TVNP_SPGameEndSplashScreenHandler>(myManager.get(), nullptr, playerData));
	ASSERT_NO_FATAL_FAILURE(Show(TVNP_SPGameEndSplashScreenHandler::ourGuiName));
	myManager->Draw();
	(void)DrawFrame("end_splash");

	// The statistics page of a record of known values.
	myScreens.push_back(std::make_unique<TVNP_SPStatsHandler>(myManager.get(), nullptr, playerData, nullptr));
	ASSERT_NO_FATAL_FAILURE(Show(TVNP_SPStatsHandler::ourGuiName));
	auto record = std::make_unique<TVNO_StatsManager::Stats>();
	*record = TVNO_StatsManager::Stats();
	// A last index of 0 counts as damage, so this gives both the damage score and the total.
	record->myScores[3][1][0] = 1520.0f;
	record->myUnitsKilled = 23;
	record->myUnitsLost = 11;
	record->myTACrits[4] = 2;
	record->myBestTACrit[4] = 310.0f;
	record->myTAUses[0][4] = 3;
	// Entry 0 of a unit type decides the most used unit; entry 1 counts promotions to rank 2.
	record->myLevelUps[8][0] = 6;
	record->myLevelUps[8][1] = 2;
	// Fixed names whatever the index, so the page needs no support or unit data.
	const TVNP_SPStatsHandler::NameOf aid = [](s32) -> const char16_t* { return u"Artillery"; };
	const TVNP_SPStatsHandler::NameOf unit = [](s32) -> const char16_t* { return u"Rifle squad"; };
	QG_TextList* list = Widget<QG_TextList>(TVNP_SPStatsHandler::ourGuiName, "myTextList_Stats");
	ASSERT_NE(list, nullptr);
	// Drops rows the page may have filled in on opening, leaving just those built from this
	// record. The time 3725.9 s reads 1:02:05, its fraction cut off.
	list->Clear();
	for (const std::u16string& line : TVNP_SPStatsHandler::BuildLines(*record, 3725.9f, playerData, aid, unit))
		(void)list->AddItem(0xffffffffu, 0, line.c_str());
	myManager->Draw();
	(void)DrawFrame("end_stats");
}
