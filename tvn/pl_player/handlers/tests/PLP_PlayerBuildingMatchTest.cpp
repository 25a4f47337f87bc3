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
#include "PLP_DemoRecorder.h"
#include "PLP_ReplayEventsTestSupport.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "QC_Hash.h"
#include "TVNG_Building.h"
#include "TVNG_BuildingContainer.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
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
			if (myReplayed)
				myReplayed->GetUnitTable().DeleteAllUnits();
			myReplayed.reset();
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
		std::unique_ptr<PLP_Player> myReplayed;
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

	// Type 0 changes no occupants; type 1 fills the building and tells the
	// in-game input of each unit that entered it; a key of no building is
	// refused.
	std::vector<std::pair<s32, u16>> entered;
	buildings->SetUnitEnteredHandler([&entered](PLP_Building& aBuilding, u16 aUnit) { entered.emplace_back(aBuilding.GetName(), aUnit); });
	EXPECT_TRUE(myView->CreateBuildingRelation(0, 20, building.GetName()));
	EXPECT_EQ(building.GetOccupants().Count(), 0);
	EXPECT_TRUE(entered.empty());
	EXPECT_TRUE(myView->CreateBuildingRelation(1, 20, building.GetName()));
	EXPECT_TRUE(myView->CreateBuildingRelation(1, 21, building.GetName()));
	EXPECT_EQ(std::vector<u16>(building.GetOccupants().begin(), building.GetOccupants().end()), (std::vector<u16>{ 20, 21 }));
	EXPECT_EQ(entered, (std::vector<std::pair<s32, u16>>{ { building.GetName(), 20 }, { building.GetName(), 21 } }));
	EXPECT_EQ(building.GetSquadCount(), 1);
	EXPECT_TRUE(building.IsOccupied());
	EXPECT_FALSE(myView->CreateBuildingRelation(1, 21, 4711));
	EXPECT_TRUE(myLog.Contains("Failed to create relation. Building(4711) does not exist..."));
	EXPECT_EQ(entered.size(), 2u);
	EXPECT_EQ(myView->GetUnitTable().GetUnit(20)->myBuildingId, building.GetName());

	// One leaves; the other goes with its unit's relations, quietly.
	EXPECT_TRUE(myView->DestroyBuildingRelations(1, 20, building.GetName()));
	EXPECT_EQ(myView->GetUnitTable().GetUnit(20)->myBuildingId, PLP_Unit::NO_BUILDING);
	EXPECT_TRUE(myView->GetUnitTable().GetUnit(20)->myWasInBuildingFlag);
	EXPECT_TRUE(myView->DestroyBuildingRelations_Unit(21));
	EXPECT_EQ(building.GetOccupants().Count(), 0);
	EXPECT_FALSE(building.IsOccupied());
	EXPECT_FALSE(myView->GetUnitTable().GetUnit(21)->myWasInBuildingFlag);

	// A unit removed while it still has its relations takes them along: the
	// building lets it go, and the store names it no more.
	EXPECT_TRUE(myView->CreateBuildingRelation(0, 21, building.GetName()));
	EXPECT_TRUE(myView->CreateBuildingRelation(1, 21, building.GetName()));
	ASSERT_EQ(building.GetOccupants().Count(), 1);
	EXPECT_TRUE(myView->UnitRemove(21, false));
	EXPECT_FALSE(myView->GetBuildingRelations().HasBuildingRelation(0, 21));
	EXPECT_FALSE(myView->GetBuildingRelations().HasBuildingRelation(1, 21));
	EXPECT_EQ(building.GetOccupants().Count(), 0);
	EXPECT_FALSE(building.IsOccupied());
}

TEST_F(PLP_PlayerBuildingMatchTest, RecordedBuildingEventsReplayToTheSameBuildings)
{
	PLP_BuildingContainer* buildings = MakeView();
	ASSERT_NE(buildings, nullptr) << myLog.Joined();
	PLG_Game* game = myBuilder->GetGame();
	ASSERT_TRUE(game->AddPlayer(myView.get()));
	ASSERT_TRUE(game->PlayerHaveFinishedLoading(myView.get()));
	ASSERT_TRUE(game->PlayerJoinTeam(myView.get(), myBuilder->GetTeams().myFirstTeam, false, false));
	// A second view of the same match with its own buildings, fed only from
	// the replay.
	myReplayed = std::make_unique<PLP_Player>(HostedViewSetup(1));
	PLP_PlayerTestAccess::CreateBuildings(*myReplayed);
	ASSERT_NE(myReplayed->GetBuildingContainer(), nullptr);
	const PLCO_UnitType* rifles = myBuilder->GetUnitTypes()->GetUnitTypeByName("pierRifles");
	ASSERT_NE(rifles, nullptr);
	for (PLP_Player* view : { myView.get(), myReplayed.get() })
		for (u16 id : { 20, 21 })
			ASSERT_TRUE(view->UnitCreate(0, 0, 1, id, rifles->GetIndex(), 500.0f, 0.0f, 500.0f, 0.0f, 60, 2, 0.0f, 1, 3, 0, 255, false, 0));

	PLP_DemoRecorder& recorder = myView->GetDemoRecorder();
	recorder.SetMultiplayer(true);
	PLP_DemoRecorder::Header header;
	header.myMapFile = "maps/harbor/harbor.ice";
	ASSERT_TRUE(recorder.StartRecording(header));
	TVNG_BuildingContainer& gameBuildings = *game->GetBuildings();
	ASSERT_GE(gameBuildings.Count(), 2);
	TVNG_Building& first = *gameBuildings.GetBuildingAt(0);
	TVNG_Building& second = *gameBuildings.GetBuildingAt(1);
	first.SetHealth(first.GetMaxHealth() / 2);
	second.SetHealth(0);
	EXPECT_TRUE(myView->CreateBuildingRelation(1, 20, first.GetId()));
	EXPECT_TRUE(myView->CreateBuildingRelation(1, 21, first.GetId()));
	EXPECT_TRUE(myView->DestroyBuildingRelations(1, 21, first.GetId()));
	const std::string path = myFolder.Path() + "/buildings.tvndemo";
	ASSERT_TRUE(recorder.SaveReplayAs(path.c_str(), u"buildings")) << myLog.Joined();

	// The match stream's building events, handed to the second view by
	// their field names as the replay player hands them.
	s32 events = 0;
	ASSERT_TRUE(PLP_VisitMatchEvents(path, [&](PLP_DemoStream& aStream) {
		const u32 hash = aStream.GetCurrentHash();
		if (hash == QC_HashString("BuildingDamaged"))
		{
			EXPECT_TRUE(myReplayed->BuildingDamaged(aStream.ReadInt32("aName"), aStream.ReadInt32("aHealth"), aStream.ReadInt32("aState"),
				aStream.ReadInt32("aFlag") != 0));
			++events;
		}
		else if (hash == QC_HashString("CreateBuildingRelation") || hash == QC_HashString("DestroyBuildingRelations"))
		{
			const u8 type = u8(aStream.ReadInt32("aType"));
			const u16 unit = aStream.ReadUInt16("aUnit");
			const s32 building = aStream.ReadInt32("aBuilding");
			EXPECT_TRUE(hash == QC_HashString("CreateBuildingRelation") ? myReplayed->CreateBuildingRelation(type, unit, building)
																		: myReplayed->DestroyBuildingRelations(type, unit, building));
			++events;
		}
	})) << myLog.Joined();
	EXPECT_EQ(events, 5);
	for (const PLP_Building* live : buildings->GetBuildings())
	{
		SCOPED_TRACE(live->GetPropName());
		const PLP_Building* replayed = myReplayed->GetBuildingContainer()->FindBuilding(live->GetName());
		ASSERT_NE(replayed, nullptr);
		EXPECT_EQ(replayed->GetHealth(), live->GetHealth());
		EXPECT_STREQ(replayed->GetVisualState(), live->GetVisualState());
		EXPECT_EQ(replayed->IsDestroyed(), live->IsDestroyed());
		EXPECT_EQ(std::vector<u16>(replayed->GetOccupants().begin(), replayed->GetOccupants().end()),
			std::vector<u16>(live->GetOccupants().begin(), live->GetOccupants().end()));
	}
	EXPECT_TRUE(buildings->FindBuilding(second.GetId())->IsDestroyed());
	EXPECT_EQ(buildings->FindBuilding(first.GetId())->GetOccupants().Count(), 1);
}
