// The building slot and initial-phase events of the player view: a unit
// taking a building's slot is hidden until it leaves it, the end of the
// initial phase switches the interface once, and the slot events a view
// recorded replay into a second view to the same units.
#include "PLP_Player.h"

#include "PLP_DemoRecorder.h"
#include "PLP_ReplayEventsTestSupport.h"
#include "PLP_UnitHarborTestSupport.h"
#include "QC_Hash.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
	class PLP_PlayerBuildingEventsTest : public PLP_UnitHarborTest
	{
	protected:
		void SetUp() override
		{
			PLP_UnitHarborTest::SetUp();
			if (HasFatalFailure())
				return;
			myView = MakeView();
			myReplayed = MakeView();
		}
		void TearDown() override
		{
			myView.reset();
			myReplayed.reset();
			PLP_UnitHarborTest::TearDown();
		}
		std::unique_ptr<PLP_Player> MakeView()
		{
			PLP_Player::Setup setup;
			setup.myPlayerTable = &myBuilder->GetMission().GetPlayerTable();
			setup.myPlayingTeams = &myBuilder->GetTeams();
			setup.mySlot = 0;
			setup.myUnitTypes = myBuilder->GetUnitTypes();
			setup.myMultiplayerFlag = true;
			return std::make_unique<PLP_Player>(setup);
		}
		static bool Create(PLP_Player& aView, u16 anId, const PLCO_UnitType* aType)
		{
			return aView.UnitCreate(0, 0, 1, anId, aType ? aType->GetIndex() : -1, 500.0f, 0.0f, 500.0f, 0.0f, 60, 2, 0.0f, 1, 3, 0, 255,
				false, 0);
		}

		std::unique_ptr<PLP_Player> myView;
		std::unique_ptr<PLP_Player> myReplayed;
	};
}

TEST_F(PLP_PlayerBuildingEventsTest, AUnitInABuildingSlotIsHiddenUntilItLeavesIt)
{
	const PLCO_UnitType* rifles = Type("pierRifles");
	ASSERT_TRUE(Create(*myView, 20, rifles)) << myLog.Joined();
	PLP_Unit& unit = *myView->GetUnitTable().GetUnit(20);
	// (A new unit waits hidden for the fog of war: the slot hides it once more.)
	const s32 hides = unit.GetHideCount();
	struct
	{
		s32 mySlot;
		bool myOccupyFlag;
		u16 myUnit;
		s32 myUnitSlot;
		s32 myHides;
	} const events[] = {
		{2, false, 20, -1, 0},  // a door closing changes no unit
		{2, true, 20, 2, 1},    // the unit takes slot 2
		{3, true, 20, 3, 1},    // and moves on to slot 3, still inside
		{-1, true, 20, -1, 0},  // it leaves the building
		{4, true, 600, -1, 0},  // no unit has that id
	};
	for (const auto& event : events)
	{
		EXPECT_TRUE(myView->BuildingSetSlotState(77, event.mySlot, event.myOccupyFlag, event.myUnit));
		EXPECT_EQ(unit.GetBuildingSlot(), event.myUnitSlot) << event.mySlot;
		EXPECT_EQ(unit.GetHideCount(), hides + event.myHides) << event.mySlot;
	}
	const u32 slot = PLP_EventTable::FindOperation("BuildingSetSlotState");
	EXPECT_EQ(myView->GetDemoRecorder().GetCount(slot), 5u);
}

TEST_F(PLP_PlayerBuildingEventsTest, TheInitialPhaseEndsOnce)
{
	// These views have no GUI manager, so no UI handler: the order mode the
	// end sets is the UI handler test's.
	EXPECT_TRUE(myView->IsInInitialPhase());
	EXPECT_TRUE(myView->OnInitialPhaseEnd(0));
	EXPECT_FALSE(myView->IsInInitialPhase());
	EXPECT_TRUE(myView->OnInitialPhaseEnd(1));
	EXPECT_FALSE(myView->IsInInitialPhase());
	EXPECT_TRUE(myReplayed->OnInitialPhaseEnd(1));
	EXPECT_FALSE(myReplayed->IsInInitialPhase());
	EXPECT_EQ(myView->GetDemoRecorder().GetCount(PLP_EventTable::FindOperation("OnInitialPhaseEnd")), 0u) << "not kept";
}

TEST_F(PLP_PlayerBuildingEventsTest, RecordedSlotEventsReplayToTheSameUnits)
{
	const PLCO_UnitType* rifles = Type("pierRifles");
	for (PLP_Player* view : {myView.get(), myReplayed.get()})
		for (u16 id : {20, 21})
			ASSERT_TRUE(Create(*view, id, rifles)) << myLog.Joined();
	PLP_DemoRecorder& recorder = myView->GetDemoRecorder();
	recorder.SetMultiplayer(true);
	PLP_DemoRecorder::Header header;
	header.myMapFile = "maps/harbor/harbor.ice";
	ASSERT_TRUE(recorder.StartRecording(header));
	EXPECT_TRUE(myView->BuildingSetSlotState(77, 2, true, 20));
	EXPECT_TRUE(myView->BuildingSetSlotState(78, 5, true, 21));
	EXPECT_TRUE(myView->BuildingSetSlotState(78, -1, true, 21));
	EXPECT_TRUE(myView->BuildingSetSlotState(77, 2, false, 20));
	const std::string path = myFolder.Path() + "/slots.tvndemo";
	ASSERT_TRUE(recorder.SaveReplayAs(path.c_str(), u"slots")) << myLog.Joined();

	// The match stream of the file, its slot events handed to the second
	// view by their field names, as the replay player hands them.
	s32 events = 0;
	ASSERT_TRUE(PLP_VisitMatchEvents(path, [&](PLP_DemoStream& aStream) {
		if (aStream.GetCurrentHash() != QC_HashString("BuildingSetSlotState"))
			return;
		EXPECT_TRUE(myReplayed->BuildingSetSlotState(aStream.ReadInt32("aBuildingName"), aStream.ReadInt32("aRealSlotId"),
			aStream.ReadUInt32("aWillOccupySlotFlag") != 0, aStream.ReadUInt16("aUnit")));
		++events;
	})) << myLog.Joined();
	EXPECT_EQ(events, 4);
	for (u16 id : {20, 21})
	{
		const PLP_Unit& live = *myView->GetUnitTable().GetUnit(id);
		const PLP_Unit& replayed = *myReplayed->GetUnitTable().GetUnit(id);
		EXPECT_EQ(replayed.GetBuildingSlot(), live.GetBuildingSlot()) << id;
		EXPECT_EQ(replayed.GetHideCount(), live.GetHideCount()) << id;
	}
	EXPECT_EQ(myReplayed->GetUnitTable().GetUnit(20)->GetBuildingSlot(), 2);
	EXPECT_EQ(myReplayed->GetUnitTable().GetUnit(21)->GetBuildingSlot(), -1);
}
