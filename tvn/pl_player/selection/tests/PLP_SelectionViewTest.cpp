// The view's unit selection as the game's events reach it: a unit's death
// takes it out of the selection and the groups, a squad's fire behaviour
// report tells the observers, a finished drop names the delivered squads,
// and the scripts' switches reach the selection's flags.
#include "PLP_Player.h"
#include "PLP_PlayerTestAccess.h"
#include "PLP_SelectionTestSupport.h"
#include "QC_Hash.h"
#include "TVNP_SpecialAbility.h"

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
		void Create(u16 anId, s32 aSquad, const char* aType = "pierRifles", f32 anX = 0.0f)
		{
			const PLCO_UnitType* type = Type(aType);
			ASSERT_NE(type, nullptr);
			ASSERT_TRUE(myView->UnitCreate(0, 0, 1, anId, type->GetIndex(), anX > 0.0f ? anX : 500.0f + anId, 0.0f, 500.0f, 0.0f, type->GetHealth(), 2, 0.0f, 1,
				aSquad, -1, 255, false, 0))
				<< myLog.Joined();
		}

		TVNP_AbstractAbility* Ability(u16 aUnit, const char* anAbility) const
		{
			PLP_Unit* unit = myView->GetUnitTable().GetUnit(aUnit);
			auto* abilities = unit ? static_cast<TVNP_SpecialAbility*>(unit->GetSpecialAbility()) : nullptr;
			return abilities ? abilities->Find(QC_HashString(anAbility)) : nullptr;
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

TEST_F(PLP_SelectionViewTest, AbilitiesSetOffByTheActiveTypesSquads)
{
	// Three engineer squads at 100, 300 and 600 along x, and riflemen.
	Create(10, 4, "dockEngineers", 100.0f);
	Create(11, 5, "dockEngineers", 300.0f);
	Create(12, 6, "dockEngineers", 600.0f);
	Create(13, 7);
	for (u16 id : { 10, 11, 12 })
		for (const char* ability : { "digIn", "harborMine" })
			ASSERT_NE(Ability(id, ability), nullptr) << id << ability;
	PLP_SelectionRecordingGame game(false);
	TVNP_AbstractAbility::ourCommands = { &game, myView.get(), {} };
	PLP_UnitSelection& selection = *myView->GetUnitSelection();
	selection.GetContext().myGame = &game;
	for (s32 squad : { 4, 5, 6, 7 })
		selection.SelectSquad(myView->GetSquads().GetSquad(squad), true, false);
	ASSERT_EQ(selection.GetActiveUnitType(), Type("dockEngineers"));
	const u32 digIn = QC_HashString("digIn");
	const u32 mine = QC_HashString("harborMine");

	// The defensive dig-in of three squads, one recharging: each ready one
	// is used, reported once as used and once as defensive.
	Ability(10, "digIn")->Enable();
	Ability(12, "digIn")->Enable();
	game.Forget();
	selection.UseAbility(digIn, false);
	EXPECT_EQ(std::count(game.myCalls.begin(), game.myCalls.end(), "UseSpecialAbility"), 2);
	EXPECT_EQ(game.myActions, (std::vector<u32>{ 23, 40, 23, 40 }));

	// A mine at 280: the nearest squad with a ready mine lays it.
	Ability(10, "harborMine")->Enable();
	Ability(11, "harborMine")->Enable();
	game.Forget();
	selection.UseAbilityAtPosition(mine, QC_Vector3f(280.0f, 0.0f, 500.0f), QC_Vector3f(0.0f, 0.0f, 1.0f), false);
	EXPECT_EQ(std::count(game.myCalls.begin(), game.myCalls.end(), "UseSpecialAbility"), 1);
	EXPECT_EQ(game.myActions, std::vector<u32>{ 23 });
	EXPECT_EQ(game.myPairs, (std::vector<std::pair<u16, u16>>{ { 11, 0 } }));
	EXPECT_EQ(Ability(10, "harborMine")->GetState(), TVNP_AbstractAbility::STATE_READY) << "the far squad keeps its mine";

	// Every mine pending: the squad that has waited longest.
	QI_Time::ourCurrentTime = 30.0f;
	Ability(10, "harborMine")->Pending();
	QI_Time::ourCurrentTime = 40.0f;
	Ability(11, "harborMine")->Pending();
	QI_Time::ourCurrentTime = 60.0f;
	Ability(12, "harborMine")->Pending();
	game.Forget();
	selection.UseAbilityAtPosition(mine, QC_Vector3f(600.0f, 0.0f, 500.0f), QC_Vector3f(0.0f, 0.0f, 1.0f), false);
	EXPECT_EQ(game.myActions, std::vector<u32>{ 23 });
	EXPECT_EQ(game.myPairs, (std::vector<std::pair<u16, u16>>{ { 10, 0 } })) << "pending since 30, the longest";

	// Only the active type's squads, unless all types are asked: the
	// riflemen have no mine, nothing else changes.
	selection.SetActiveUnitType(Type("pierRifles"));
	game.Forget();
	selection.UseAbility(digIn, false);
	EXPECT_TRUE(game.myActions.empty());
	TVNP_AbstractAbility::ourCommands = {};
}
