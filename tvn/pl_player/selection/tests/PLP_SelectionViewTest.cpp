// The view's unit selection as the game's events reach it: a unit's death
// takes it out of the selection and the groups, a squad's fire behaviour
// report tells the observers, a finished drop names the delivered squads,
// and the scripts' switches reach the selection's flags.
#include "PLP_Player.h"
#include "PLP_PlayerTestAccess.h"
#include "PLP_SelectionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
	class PLP_SelectionViewTest : public PLP_UnitHarborTest
	{
	protected:
		void SetUp() override
		{
			PLP_UnitHarborTest::SetUp();
			if (HasFatalFailure())
				return;
			myView = std::make_unique<PLP_Player>(HostedViewSetup(0));
			ASSERT_TRUE(PLP_PlayerTestAccess::CreateUnitSelection(*myView));
			ASSERT_NE(myView->GetUnitSelection(), nullptr);
		}
		void TearDown() override
		{
			myView.reset();
			PLP_UnitHarborTest::TearDown();
		}
		// A unit of slot 0 (team 1) in aSquad.
		void Create(u16 anId, s32 aSquad)
		{
			const PLCO_UnitType* type = Type("pierRifles");
			ASSERT_NE(type, nullptr);
			ASSERT_TRUE(myView->UnitCreate(0, 0, 1, anId, type->GetIndex(), 500.0f + anId, 0.0f, 500.0f, 0.0f, type->GetHealth(), 2, 0.0f, 1,
				aSquad, -1, 255, false, 0))
				<< myLog.Joined();
		}

		std::unique_ptr<PLP_Player> myView;
	};
}

TEST_F(PLP_SelectionViewTest, TheGamesEventsReachTheSelection)
{
	Create(10, 4);
	Create(11, 4);
	Create(12, 5);
	PLP_UnitSelection& selection = *myView->GetUnitSelection();
	selection.SelectSquad(myView->GetSquads().GetSquad(4), true, false);
	selection.SelectSquad(myView->GetSquads().GetSquad(5), true, false);
	EXPECT_TRUE(myView->mySquadSelectedFlag);
	selection.StoreSelection(3);
	PLP_CountingObserver observer;
	selection.AddObserver(&observer);
	EXPECT_EQ(selection.GetSelectedUnitIds(), (std::vector<u16>{ 10, 11, 12 }));

	// A fire behaviour report of a selected unit tells the observers.
	EXPECT_TRUE(myView->UnitSetFireBehaviour(11, 1));
	EXPECT_EQ(observer.myCalls, 1);

	// Squad 5's only unit dies: it leaves the selection and group 4.
	EXPECT_TRUE(myView->UnitDestroy(12, 512, 0, 0.0f, 0.0f, 0.0f, 0.0f)) << myLog.Joined();
	EXPECT_EQ(selection.GetSelectedUnitIds(), (std::vector<u16>{ 10, 11 }));
	EXPECT_FALSE(selection.GetCurrentSelection().HasSquad(5));
	EXPECT_FALSE(selection.GetStoredSelection(3).mySelection.HasSquad(5));
	EXPECT_EQ(observer.myCalls, 2);
	EXPECT_TRUE(myView->UnitRemove(10, false));
	EXPECT_EQ(selection.GetSelectedUnitIds(), (std::vector<u16>{ 11 }));

	// A finished drop names its squads; selecting them replaces the
	// selection.
	Create(20, 7);
	const u16 delivered[] = { 20, 600 };
	EXPECT_TRUE(myView->SpawnerSpawningDone(2, delivered));
	EXPECT_EQ(selection.GetLastDeliveredSquads().Count(), 1);
	selection.SelectLastDeliveredSquads();
	EXPECT_EQ(selection.GetSelectedUnitIds(), (std::vector<u16>{ 20 }));

	myView->EnableDisbandUnit(false);
	myView->EnableHoldFire(false);
	EXPECT_FALSE(selection.myEnableDisbandUnitFlag);
	EXPECT_FALSE(selection.myFireBehaviourChangeFlag);
	selection.RemoveObserver(&observer);
}
