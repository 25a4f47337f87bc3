// The local player's objectives over the harbor's objective data, through
// the view's events: which entry is current after sequences of sets,
// updates and removals, the markers, the game events each change raises,
// and the list kept through a save game.
#include "PLP_PlayerViewTestSupport.h"

#include "PLP_Objectives.h"
#include "PLP_ViewWidgets.h"
#include "TVNP_GameEventsHandler.h"

#include "PLCO_PersistenceManager.h"
#include "QC_Hash.h"
#include "QC_StrConvert.h"
#include "QF_File.h"
#include "QG_Factory.h"
#include "QG_Manager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
	using Objectives = PLP_Objectives;

	const u32 locPier = QC_HashString("holdThePier");
	const u32 locQuay = QC_HashString("clearTheQuay");
	const u32 locLighthouse = QC_HashString("saveTheLighthouse");
	const u32 locAttack = QC_HashString("attackThePier");
	const QC_Vector3f locNowhere(-1.0f, -1.0f, -1.0f);

	class PLP_ObjectivesTest : public PLP_PlayerViewTest
	{
	protected:
		bool Set(PLP_Player& aView, u32 aHash, s32 aState, s32 aType, u32 aTotal = 0, s32 aUnit = -1)
		{
			return aView.SetObjective(aHash, aTotal, false, aUnit, -1.0f, -1.0f, -1.0f, aState, aType);
		}
		static u32 Hash(const Objectives::Objective* anObjective) { return anObjective ? anObjective->hashedName : 0; }
		// The game events screen's script events: kind and text.
		static std::vector<std::string> Events(const PLP_Player& aView)
		{
			std::vector<std::string> texts;
			const TVNP_GameEventsHandler* events = aView.GetGameEvents();
			for (u32 i = 0; events && i < events->GetScriptEventCount(); ++i)
			{
				const TVNP_GameEventsHandler::ScriptEvent& event = events->GetScriptEvent(i);
				QC_Str<char> text;
				QC_WideToUtf8(text, event.myText);
				texts.push_back(std::to_string(event.myKind) + " " + (text.GetText() ? text.GetText() : ""));
			}
			return texts;
		}
		// The newest of them.
		static std::string Newest(const PLP_Player& aView)
		{
			const std::vector<std::string> all = Events(aView);
			return all.empty() ? "" : all.back();
		}
		void TearDown() override
		{
			myView.reset();
			myManager.reset();
			PLP_PlayerViewTest::TearDown();
		}
		// A loaded view over the in-game GUIs, with its game events screen.
		PLP_Player& LoadGuiView()
		{
			myFactory.RegisterDefaultKinds();
			PLP_RegisterViewWidgets(myFactory);
			myManager = std::make_unique<QG_Manager>(myFactory);
			EXPECT_TRUE(myManager->LoadScript("gui/ingameslim.ice", false)) << myLog.Joined();
			PLP_Player& view = LoadView(false);
			view.SetGuiManager(myManager.get());
			EXPECT_NE(view.GetGameEvents(), nullptr);
			return view;
		}

		QG_Factory myFactory;
		std::unique_ptr<QG_Manager> myManager;
	};
}

// Which objective is current and which changed last after each step.
TEST_F(PLP_ObjectivesTest, TheCurrentObjectiveFollowsSetsUpdatesAndRemovals)
{
	PLP_Player& view = LoadGuiView();
	const Objectives& list = view.GetObjectives();
	// A secondary with none current becomes current; a later primary takes
	// over; a later secondary does not.
	// Each change raises its game event: the counter form only with a
	// counter or a total; the kind 3 for a new attack objective.
	EXPECT_TRUE(Set(view, locLighthouse, Objectives::OBJECTIVE_STATE_NEW, Objectives::OBJECTIVE_TYPE_SECONDARY));
	EXPECT_EQ(Hash(list.GetCurrentEvent()), locLighthouse);
	EXPECT_EQ(Newest(view), "2 New secondary objective: Save the lighthouse");
	EXPECT_TRUE(Set(view, locPier, Objectives::OBJECTIVE_STATE_NEW, Objectives::OBJECTIVE_TYPE_PRIMARY, 3));
	EXPECT_EQ(Hash(list.GetCurrentEvent()), locPier);
	EXPECT_EQ(Newest(view), "2 New objective: Hold the pier (0/3)");
	// A primary set twice is refused (the event still answers true).
	EXPECT_TRUE(Set(view, locPier, Objectives::OBJECTIVE_STATE_NEW, Objectives::OBJECTIVE_TYPE_PRIMARY));
	EXPECT_EQ(list.GetCount(), 2);
	EXPECT_NE(myLog.Joined().find("MAPTEAM: The specified primary objective"), std::string::npos);
	// An attack objective set twice replaces the first.
	EXPECT_TRUE(Set(view, locAttack, Objectives::OBJECTIVE_STATE_NEW, Objectives::OBJECTIVE_TYPE_ATTACK_CP));
	EXPECT_EQ(Newest(view), "3 Attack: the pier");
	EXPECT_TRUE(Set(view, locAttack, Objectives::OBJECTIVE_STATE_NEW, Objectives::OBJECTIVE_TYPE_ATTACK_CP));
	EXPECT_EQ(Newest(view), "3 Attack: the pier");
	EXPECT_EQ(list.GetCount(), 3);
	EXPECT_EQ(Hash(list.GetCurrentEvent()), locAttack);
	// An unknown name is refused.
	EXPECT_TRUE(Set(view, QC_HashString("noSuchGoal"), Objectives::OBJECTIVE_STATE_NEW, Objectives::OBJECTIVE_TYPE_PRIMARY));
	EXPECT_EQ(list.GetCount(), 3);

	// The pier turns into the quay: its counter, the updated state.
	EXPECT_TRUE(view.UpdateObjective(locPier, locQuay, 2, false, -1, 0.0f, 0.0f, 0.0f, Objectives::OBJECTIVE_TYPE_PRIMARY));
	EXPECT_EQ(Hash(list.GetCurrentEvent()), locQuay);
	EXPECT_EQ(list.GetCurrentEvent()->objectiveState, Objectives::OBJECTIVE_STATE_UPDATED);
	EXPECT_EQ(list.GetCurrentEvent()->myCounter, 2u);
	EXPECT_EQ(Newest(view), "2 Objective updated: Clear the quay (2/3)");
	EXPECT_FALSE(view.UpdateObjective(locPier, locQuay, 2, false, -1, 0.0f, 0.0f, 0.0f, Objectives::OBJECTIVE_TYPE_PRIMARY));

	// Removing the current one makes the last entry current; removing the
	// only one leaves none.
	EXPECT_TRUE(Set(view, locQuay, Objectives::OBJECTIVE_STATE_REMOVED, Objectives::OBJECTIVE_TYPE_PRIMARY));
	EXPECT_EQ(list.GetCount(), 2);
	EXPECT_EQ(list.GetCurrentEvent(), list.GetAt(1));
	EXPECT_EQ(list.GetLastEvent(), list.GetAt(1));
	EXPECT_TRUE(Set(view, locAttack, Objectives::OBJECTIVE_STATE_REMOVED, Objectives::OBJECTIVE_TYPE_ATTACK_CP));
	EXPECT_TRUE(Set(view, locLighthouse, Objectives::OBJECTIVE_STATE_COMPLETED, Objectives::OBJECTIVE_TYPE_SECONDARY));
	EXPECT_EQ(list.GetCurrentEvent()->objectiveState, Objectives::OBJECTIVE_STATE_COMPLETED);
	EXPECT_EQ(Newest(view), "2 Secondary objective completed: Save the lighthouse");
	EXPECT_TRUE(Set(view, locLighthouse, Objectives::OBJECTIVE_STATE_REMOVED, Objectives::OBJECTIVE_TYPE_SECONDARY));
	EXPECT_EQ(list.GetCount(), 0);
	EXPECT_EQ(list.GetCurrentEvent(), nullptr);
	EXPECT_EQ(list.GetLastEvent(), nullptr);

	// The screen keeps its four newest events; a removed objective's
	// message fades as a plain one.
	EXPECT_EQ(Events(view), (std::vector<std::string>{ "0 Attack: the pier", "3 Attack: the pier",
								"0 Objective updated: Clear the quay (2/3)", "0 Secondary objective completed: Save the lighthouse" }));
}

// Markers: slot 0 is the objective's own; sub-objective markers take free
// slots; the eleventh unit marker finds none; a secondary's marker is
// removed after the primary search logs its miss.
TEST_F(PLP_ObjectivesTest, SubObjectiveMarkersTakeFreeSlots)
{
	PLP_Player& view = LoadView(false);
	ASSERT_TRUE(Set(view, locPier, Objectives::OBJECTIVE_STATE_NEW, Objectives::OBJECTIVE_TYPE_PRIMARY));
	const Objectives::Objective* pier = view.GetObjectives().GetAt(0);
	ASSERT_NE(pier, nullptr);
	for (s32 unit = 0; unit < 10; ++unit)
		EXPECT_TRUE(view.AddSubObjectiveMarker(locPier, 100 + unit, -1.0f, -1.0f, -1.0f)) << unit;
	EXPECT_EQ(pier->myUnitIds[0], 100);
	EXPECT_FALSE(view.AddSubObjectiveMarker(locPier, 111, -1.0f, -1.0f, -1.0f));
	// The objective was set without a position: slot 0 is free.
	EXPECT_TRUE(view.AddSubObjectiveMarker(locPier, -1, 5.0f, 0.0f, 7.0f));
	EXPECT_EQ(pier->myPositions[0].x, 5.0f);
	EXPECT_TRUE(view.AddSubObjectiveMarker(locPier, -1, 6.0f, 0.0f, 7.0f));
	EXPECT_EQ(pier->myPositions[1].x, 6.0f);
	EXPECT_FALSE(view.AddSubObjectiveMarker(locPier, -1, -1.0f, -1.0f, -1.0f));
	EXPECT_TRUE(view.RemoveSubObjectiveMarker(locPier, 3, true));
	EXPECT_EQ(pier->myUnitIds[3], -1);
	EXPECT_FALSE(view.RemoveSubObjectiveMarker(locPier, 10, true));
	EXPECT_FALSE(view.RemoveSubObjectiveMarker(locPier, -1, false));

	ASSERT_TRUE(Set(view, locLighthouse, Objectives::OBJECTIVE_STATE_NEW, Objectives::OBJECTIVE_TYPE_SECONDARY, 0, 42));
	EXPECT_TRUE(view.RemoveSubObjectiveMarker(locLighthouse, 0, true));
	EXPECT_NE(myLog.Joined().find("was not found as primary objective."), std::string::npos);
	EXPECT_EQ(view.GetObjectives().GetAt(1)->myUnitIds[0], -1);
	EXPECT_FALSE(view.RemoveSubObjectiveMarker(QC_HashString("noSuchGoal"), 0, true));
}

// A save game keeps the entries, their texts, markers, counters and both
// references; a save without objectives keeps none.
TEST_F(PLP_ObjectivesTest, ObjectivesSurviveASaveGame)
{
	PLP_Player& view = LoadView(false);
	ASSERT_TRUE(Set(view, locPier, Objectives::OBJECTIVE_STATE_NEW, Objectives::OBJECTIVE_TYPE_PRIMARY, 5, 17));
	ASSERT_TRUE(Set(view, locLighthouse, Objectives::OBJECTIVE_STATE_NEW, Objectives::OBJECTIVE_TYPE_SECONDARY));
	ASSERT_TRUE(view.AddSubObjectiveMarker(locLighthouse, -1, 12.5f, 3.0f, -8.25f));
	ASSERT_TRUE(view.UpdateObjective(locPier, locQuay, 4, false, -1, 0.0f, 0.0f, 0.0f, Objectives::OBJECTIVE_TYPE_PRIMARY));
	ASSERT_TRUE(Set(view, locLighthouse, Objectives::OBJECTIVE_STATE_FAILED, Objectives::OBJECTIVE_TYPE_SECONDARY));

	const std::string path = (std::filesystem::current_path() / "objectives_save.bin").string();
	auto saveAndLoad = [&]() -> PLP_Player& {
		{
			QF_File file;
			EXPECT_TRUE(file.Open(path.c_str(), QF_File::MODE_WRITE));
			EXPECT_TRUE(PLCO_PersistenceManager::Save(path.c_str(), file)) << myLog.Joined();
			EXPECT_TRUE(file.Close());
		}
		myView.reset();
		{
			QF_File file;
			EXPECT_TRUE(file.Open(path.c_str(), QF_File::MODE_READ));
			EXPECT_TRUE(PLCO_PersistenceManager::StartLoad(path.c_str(), file)) << myLog.Joined();
			file.Close();
		}
		PLP_Player& loaded = LoadView(false);
		EXPECT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
		return loaded;
	};
	PLP_Player& loaded = saveAndLoad();
	const Objectives& list = loaded.GetObjectives();
	ASSERT_EQ(list.GetCount(), 2);
	const Objectives::Objective* quay = list.GetAt(0);
	const Objectives::Objective* lighthouse = list.GetAt(1);
	EXPECT_EQ(quay->hashedName, locQuay);
	EXPECT_EQ(quay->objectiveState, Objectives::OBJECTIVE_STATE_UPDATED);
	EXPECT_EQ(quay->myCounter, 4u);
	EXPECT_EQ(quay->myTotalCount, 5u);
	EXPECT_EQ(quay->myUnitIds[0], 17);
	EXPECT_TRUE(quay->myDescription == u"Clear the quay");
	EXPECT_EQ(lighthouse->objectiveState, Objectives::OBJECTIVE_STATE_FAILED);
	EXPECT_TRUE(lighthouse->myDontShowInPOLFlag);
	EXPECT_EQ(lighthouse->myPositions[0].x, 12.5f);
	EXPECT_EQ(lighthouse->myPositions[0].z, -8.25f);
	EXPECT_EQ(lighthouse->myPositions[1].x, -1.0f);
	EXPECT_EQ(list.GetCurrentEvent(), quay);
	EXPECT_EQ(list.GetLastEvent(), lighthouse);

	// Without objectives the next save restores none.
	ASSERT_TRUE(Set(loaded, locQuay, Objectives::OBJECTIVE_STATE_REMOVED, Objectives::OBJECTIVE_TYPE_PRIMARY));
	ASSERT_TRUE(Set(loaded, locLighthouse, Objectives::OBJECTIVE_STATE_REMOVED, Objectives::OBJECTIVE_TYPE_SECONDARY));
	EXPECT_EQ(saveAndLoad().GetObjectives().GetCount(), 0);
	std::remove(path.c_str());
}
