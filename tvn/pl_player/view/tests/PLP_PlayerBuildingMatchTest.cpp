// The client buildings of a hosted harbor match through their life: the
// game's building reports bring each one its health and damage state, the
// last one destroys it with its ruin, and the building relations the view
// receives fill and empty it.
#include "PLP_HarborMatchTestSupport.h"
#include "PLP_Player.h"
#include "PLP_PlayerTestAccess.h"

#include "PLCO_UnitTypeSet.h"
#include "PLG_Game.h"
#include "PLP_Building.h"
#include "PLP_BuildingContainer.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "TVNG_Building.h"
#include "TVNG_BuildingContainer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
	class PLP_PlayerBuildingMatchTest : public PLP_HarborMatchTest
	{
	protected:
		void TearDown() override
		{
			if (myView)
				myView->GetUnitTable().DeleteAllUnits();
			myBuilder.reset();
			myView.reset();
			PLP_HarborMatchTest::TearDown();
		}

		// A hosted harbor match's view with the match's client buildings;
		// its building container, null when the match cannot be built.
		PLP_BuildingContainer* MakeView()
		{
			if (!BuildHarborMatch(false))
				return nullptr;
			myView = std::make_unique<PLP_Player>(HostedViewSetup(0));
			PLP_PlayerTestAccess::CreateBuildings(*myView);
			return myView->GetBuildingContainer();
		}

		std::unique_ptr<PLP_Player> myView;
	};
}

TEST_F(PLP_PlayerBuildingMatchTest, TheGamesReportsCarryEachBuildingThroughItsDamageStatesToItsRuin)
{
	PLP_BuildingContainer* buildings = MakeView();
	ASSERT_NE(buildings, nullptr) << myLog.Joined();
	PLG_Game* game = myBuilder->GetGame();
	TVNG_BuildingContainer* gameBuildings = game->GetBuildings();
	ASSERT_NE(gameBuildings, nullptr);
	ASSERT_EQ(buildings->GetBuildings().Count(), gameBuildings->Count());
	ASSERT_TRUE(game->AddPlayer(myView.get()));
	ASSERT_TRUE(game->PlayerHaveFinishedLoading(myView.get()));
	ASSERT_TRUE(game->PlayerJoinTeam(myView.get(), myBuilder->GetTeams().myFirstTeam, false, false));

	// The game's states 0 to 3 are the client's damage states; the health
	// reported wins over the state's band.
	for (s32 i = 0; i < gameBuildings->Count(); ++i)
	{
		TVNG_Building& source = *gameBuildings->GetBuildingAt(i);
		PLP_Building* building = buildings->FindBuilding(source.GetId());
		ASSERT_NE(building, nullptr) << source.GetId();
		SCOPED_TRACE(building->GetPropName());
		const s32 maximum = source.GetMaxHealth();
		ASSERT_EQ(building->GetMaxHealth(), maximum);
		struct Step
		{
			s32 myHealth;
			const char* myState;
			s32 myWarnings;
		};
		const Step steps[] = {
			{ maximum * 9 / 10, "STND", 0 },
			{ maximum / 2, "HUR1", 0 },
			{ maximum / 5, "HUR2", 1 },
			{ maximum / 10, "HUR2", 2 }, // the band lifted it to the quarter first
			{ 0, "HUR3", 2 },
		};
		for (const Step& step : steps)
		{
			source.SetHealth(step.myHealth);
			EXPECT_EQ(building->GetHealth(), source.GetHealth()) << step.myHealth;
			EXPECT_EQ(building->GetDamageState(), source.GetState()) << step.myHealth;
			EXPECT_STREQ(building->GetVisualState(), step.myState);
			EXPECT_EQ(building->GetHealthWarningCount(), step.myWarnings) << step.myHealth;
		}
		EXPECT_TRUE(building->IsDestroyed());
		// A destroyed building stays destroyed: the game's report of it
		// again changes nothing more.
		source.SetHealth(0);
		EXPECT_TRUE(building->IsDestroyed());
	}
	buildings->RecountDestroyed();
	EXPECT_EQ(buildings->GetDestroyedCount(), gameBuildings->Count());
}

TEST_F(PLP_PlayerBuildingMatchTest, TheViewsBuildingRelationsFillAndEmptyTheBuilding)
{
	PLP_BuildingContainer* buildings = MakeView();
	ASSERT_NE(buildings, nullptr) << myLog.Joined();
	ASSERT_GT(buildings->GetBuildings().Count(), 0);
	PLP_Building& building = *buildings->GetBuildings()[0];
	const PLCO_UnitType* rifles = myBuilder->GetUnitTypes()->GetUnitTypeByName("pierRifles");
	ASSERT_NE(rifles, nullptr);
	for (u16 id : { 20, 21 })
		ASSERT_TRUE(myView->UnitCreate(0, 0, 1, id, rifles->GetIndex(), 500.0f, 0.0f, 500.0f, 0.0f, 60, 2, 0.0f, 1, 3, 0, 255, false, 0))
			<< myLog.Joined();

	// Type 0 changes no occupants; type 1 fills the building; a key of no
	// building is refused.
	EXPECT_TRUE(myView->CreateBuildingRelation(0, 20, building.GetName()));
	EXPECT_EQ(building.GetOccupants().Count(), 0);
	EXPECT_TRUE(myView->CreateBuildingRelation(1, 20, building.GetName()));
	EXPECT_TRUE(myView->CreateBuildingRelation(1, 21, building.GetName()));
	EXPECT_EQ(std::vector<u16>(building.GetOccupants().begin(), building.GetOccupants().end()), (std::vector<u16>{ 20, 21 }));
	EXPECT_EQ(building.GetSquadCount(), 1);
	EXPECT_TRUE(building.IsOccupied());
	EXPECT_FALSE(myView->CreateBuildingRelation(1, 21, 4711));
	EXPECT_TRUE(myLog.Contains("Failed to create relation. Building(4711) does not exist..."));
	EXPECT_EQ(myView->GetUnitTable().GetUnit(20)->myBuildingId, building.GetName());

	// One leaves; the other goes with its unit's relations, quietly.
	EXPECT_TRUE(myView->DestroyBuildingRelations(1, 20, building.GetName()));
	EXPECT_EQ(myView->GetUnitTable().GetUnit(20)->myBuildingId, PLP_Unit::NO_BUILDING);
	EXPECT_TRUE(myView->GetUnitTable().GetUnit(20)->myWasInBuildingFlag);
	EXPECT_TRUE(myView->DestroyBuildingRelations_Unit(21));
	EXPECT_EQ(building.GetOccupants().Count(), 0);
	EXPECT_FALSE(building.IsOccupied());
	EXPECT_FALSE(myView->GetUnitTable().GetUnit(21)->myWasInBuildingFlag);
}
