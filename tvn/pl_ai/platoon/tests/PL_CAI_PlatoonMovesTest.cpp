// A platoon moving its units and riding its transports among the commander
// data's own units, with a recording command receiver: formation moves and
// squads, the ride decision, a relation from the load order to its release,
// relations saved and read back, and squads sent into a building.
#include "PL_CAI_Platoon.h"

#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_RecordingGame.h"
#include "PL_CAI_AIFileFixture.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_PlatoonFixture.h"
#include "PL_CAI_PlatoonMovement.h"
#include "PL_CAI_PlatoonUnit.h"
#include "PL_CAI_TestTerrain.h"
#include "QC_Hash.h"
#include "TVNO_PropType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace Unit = PL_CAI_PlatoonUnit;

namespace
{
	class PL_CAI_PlatoonMovesTest : public PL_CAI_PlatoonFixture
	{
	protected:
		void SetUp() override
		{
			SetGameTime(100.0f);
			WriteMinimalBotFiles();
			ASSERT_NO_FATAL_FAILURE(MakeCommander());
			myWrapper = std::make_unique<PL_CAI_GameWrapper>(0, nullptr, &myGame, nullptr);
			ASSERT_NO_FATAL_FAILURE(MakePlatoon(myWrapper.get(), false));
			// Open terrain without a navigation mesh: only units without a
			// mover (movement class 3, on terrain id 1) may stand anywhere,
			// so the transporters fly.
			UseTerrain(PL_CAI_SquareMapSource(2048.0f));

			myInfantry.myMovementClass = PL_CAI_Type::MOVEMENT_INFANTRY;
			myInfantry.myMetaCategory = 0;
			myInfantry.mySpeed = 4.0f;
			myInfantry.myHasMoverFlag = true;
			myTransporter.myMovementClass = PL_CAI_Type::MOVEMENT_OTHER;
			myTransporter.myMetaCategory = 1;
			myTransporter.mySpeed = 10.0f;
			myTransporter.myHasMoverFlag = true;
			myTransporter.myContainerType = 1;
			myTransporter.myCapacity = 4;
		}

		PL_CAI_GameUnit* MakeUnit(u16 anId, s32 aSquad, const QC_Vector3f& aPosition, const PL_CAI_Type& aType)
		{
			PL_CAI_GameUnit* unit = NewUnit(anId, aType, aPosition, aSquad);
			unit->myLastValidTerrainId = aType.myMovementClass == PL_CAI_Type::MOVEMENT_OTHER ? 1 : 0;
			Enlist(unit);
			return unit;
		}
		void TearDown() override
		{
			PL_CAI_TerrainData::ourInstance = nullptr;
			PL_CAI_PlatoonFixture::TearDown();
		}
		// The match's terrain data is made from aSource until the test ends.
		void UseTerrain(PL_CAI_TerrainSource aSource)
		{
			PL_CAI_TerrainData::ourInstance = nullptr;
			myTerrain = PL_CAI_MakeTestTerrain(aSource);
			ASSERT_NE(myTerrain, nullptr);
			PL_CAI_TerrainData::ourInstance = myTerrain.get();
		}
		s32 Count(const char* aCall) const { return s32(std::count(myGame.myCalls.begin(), myGame.myCalls.end(), aCall)); }

		PLCO_RecordingGame myGame{ true };
		std::unique_ptr<PL_CAI_GameWrapper> myWrapper;
		std::unique_ptr<PL_CAI_TerrainData> myTerrain;
		PL_CAI_Type myInfantry;
		PL_CAI_Type myTransporter;
	};
}

TEST_F(PL_CAI_PlatoonMovesTest, ASquadMovesAsOneTightGroupBesideTheOtherUnitsSlots)
{
	// Three infantry of squad 7 and a vehicle of squad 9, all on z = 50,
	// sent east: columns point along -z, rows back along -x.
	PL_CAI_GameUnit* a = MakeUnit(1, 7, QC_Vector3f(10.0f, 0.0f, 50.0f), myInfantry);
	PL_CAI_GameUnit* b = MakeUnit(2, 7, QC_Vector3f(20.0f, 0.0f, 50.0f), myInfantry);
	PL_CAI_GameUnit* c = MakeUnit(3, 7, QC_Vector3f(30.0f, 0.0f, 50.0f), myInfantry);
	PL_CAI_GameUnit* tank = MakeUnit(4, 9, QC_Vector3f(40.0f, 0.0f, 50.0f), myTransporter);
	const QC_Vector3f target(500.0f, 0.0f, 50.0f);
	myPlatoon->MoveUnitsTo(target, false, false, myPlatoon->myUnits, false, false);

	struct Case
	{
		const PL_CAI_GameUnit* myUnit;
		QC_Vector3f myDestination;
	};
	// Four units: two columns 10 apart; the squad again on its own, three
	// units in two columns 5 apart.
	const Case cases[] = {
		{ a, QC_Vector3f(500.0f, 0.0f, 50.0f) },
		{ b, QC_Vector3f(500.0f, 0.0f, 45.0f) },
		{ c, QC_Vector3f(495.0f, 0.0f, 50.0f) },
		{ tank, QC_Vector3f(490.0f, 0.0f, 40.0f) },
	};
	for (const Case& k : cases)
	{
		SCOPED_TRACE(k.myUnit->myId);
		EXPECT_NEAR(k.myUnit->myDestination.x, k.myDestination.x, 1e-3f);
		EXPECT_NEAR(k.myUnit->myDestination.z, k.myDestination.z, 1e-3f);
		EXPECT_EQ(k.myUnit->myOrderPosition, k.myUnit->myDestination);
		EXPECT_EQ(k.myUnit->myCurrentOrder, PL_CAI_BaseUnit::ORDER_MOVING);
		EXPECT_EQ(k.myUnit->myStateText, "Moving");
	}

	// A transporting unit stays unless every unit is to move.
	tank->myIsTransporting = true;
	tank->myDestination = QC_Vector3f(1.0f, 0.0f, 1.0f);
	myPlatoon->MoveUnitsTo(QC_Vector3f(800.0f, 0.0f, 800.0f), false, false, { tank }, false, false);
	EXPECT_EQ(tank->myDestination, QC_Vector3f(1.0f, 0.0f, 1.0f));
	myPlatoon->MoveUnitsTo(QC_Vector3f(800.0f, 0.0f, 800.0f), false, false, { tank }, false, true);
	EXPECT_NEAR(tank->myDestination.x, 800.0f, 1e-3f);
	// MoveUnit leaves a transporting unit alone.
	myPlatoon->MoveUnit(QC_Vector3f(900.0f, 0.0f, 900.0f), tank, true);
	EXPECT_NEAR(tank->myDestination.x, 800.0f, 1e-3f);
}

TEST_F(PL_CAI_PlatoonMovesTest, AFarSquadRidesAndItsRelationRunsFromLoadingToRelease)
{
	// The squad at (1000, 1000), its transporter 100 to the south.
	PL_CAI_GameUnit* rifle = MakeUnit(1, 7, QC_Vector3f(1000.0f, 0.0f, 1000.0f), myInfantry);
	PL_CAI_GameUnit* mate = MakeUnit(2, 7, QC_Vector3f(1002.0f, 0.0f, 1000.0f), myInfantry);
	PL_CAI_GameUnit* truck = MakeUnit(3, 9, QC_Vector3f(1000.0f, 0.0f, 900.0f), myTransporter);
	EXPECT_FALSE(myPlatoon->IsSquadTransported(*rifle));
	EXPECT_EQ(myPlatoon->FindFreeTransporter(*rifle), truck);

	// 50 or nearer: it walks, whatever the transporter could do.
	myPlatoon->MoveUnitTo(rifle, QC_Vector3f(1050.0f, 0.0f, 1000.0f));
	EXPECT_EQ(Count("ContainerLoad"), 0);
	EXPECT_TRUE(myPlatoon->myTransportRelations.empty());
	EXPECT_EQ(rifle->myCurrentOrder, PL_CAI_BaseUnit::ORDER_MOVING);

	// 400 at speed 4 (100 s) against (100 + 400) / 10 (50 s): refused by
	// the game, nothing changes; taken, the squad rides.
	const QC_Vector3f far(1400.0f, 0.0f, 1000.0f);
	myGame.myResult = false;
	myPlatoon->MoveUnitTo(rifle, far);
	EXPECT_EQ(Count("ContainerLoad"), 1);
	EXPECT_TRUE(myPlatoon->myTransportRelations.empty());
	EXPECT_FALSE(truck->myIsTransporting);
	myGame.myResult = true;
	myPlatoon->MoveUnitTo(rifle, far);
	ASSERT_EQ(myPlatoon->myTransportRelations.size(), 1u);
	const PL_CAI_TransportRelation& relation = myPlatoon->myTransportRelations[0];
	EXPECT_EQ(relation.myTransporterId, 3);
	EXPECT_EQ(relation.myTransportedSquadId, 7);
	EXPECT_EQ(relation.myTransportedUnitIds, (std::vector<u16>{ 1, 2 }));
	EXPECT_EQ(relation.myTargetPosition, QC_Vector3f(1400.0f, 0.0f, 1000.0f));
	EXPECT_EQ(relation.myTransportState, PL_CAI_PlatoonMovement::STATE_LOADING);
	EXPECT_TRUE(relation.myTransportIsIntact);
	EXPECT_TRUE(truck->myIsTransporting);
	EXPECT_EQ(truck->myCurrentOrder, PL_CAI_BaseUnit::ORDER_TRANSPORTING);
	for (const PL_CAI_GameUnit* passenger : { rifle, mate })
	{
		EXPECT_EQ(passenger->myCurrentOrder, PL_CAI_BaseUnit::ORDER_UNDER_TRANSPORT);
		EXPECT_EQ(passenger->myStateText, "UNDER TRANSPORT");
	}
	EXPECT_TRUE(myPlatoon->IsSquadTransported(*mate));
	EXPECT_EQ(myPlatoon->myUnitsTransporters, (std::vector<PL_CAI_GameUnit*>{ truck }));
	EXPECT_EQ(std::count(myPlatoon->myUnitsToCommand.begin(), myPlatoon->myUnitsToCommand.end(), truck), 0);
	// A busy transporter is no longer free, and the squad's next move only
	// moves its drop-off point.
	EXPECT_EQ(myPlatoon->FindFreeTransporter(*rifle), nullptr);
	myPlatoon->MoveUnitTo(rifle, QC_Vector3f(1500.0f, 0.0f, 1100.0f));
	EXPECT_EQ(myPlatoon->myTransportRelations[0].myTargetPosition, QC_Vector3f(1500.0f, 0.0f, 1100.0f));
	// The commanded units are counted again each update: the transporter
	// stays apart while it carries.
	myPlatoon->UpdateMyUnits();
	EXPECT_EQ(myPlatoon->myUnitsTransporters, (std::vector<PL_CAI_GameUnit*>{ truck }));

	// Nobody boards within 15 s; after that the squad is ordered in again.
	EXPECT_EQ(myPlatoon->UpdateTransports(), 1);
	EXPECT_EQ(Count("ContainerUnloadAll"), 0);
	QI_Time::ourCurrentTime = 116.0f;
	EXPECT_EQ(myPlatoon->UpdateTransports(), 1);
	EXPECT_EQ(Count("ContainerUnloadAll"), 1);
	EXPECT_EQ(Count("ContainerLoad"), 3);
	EXPECT_EQ(myPlatoon->myTransportRelations[0].myTransporterLastUpdateHealth, 100);

	// Aborted: unloaded, then (nobody inside) done and released.
	myPlatoon->AbortTransport(3);
	EXPECT_EQ(myPlatoon->UpdateTransports(), 1);
	EXPECT_EQ(Count("ContainerUnloadAll"), 2);
	EXPECT_EQ(myPlatoon->myTransportRelations[0].myTransportState, PL_CAI_PlatoonMovement::STATE_UNLOADING);
	EXPECT_EQ(myPlatoon->UpdateTransports(), 0);
	EXPECT_FALSE(truck->myIsTransporting);
	EXPECT_EQ(truck->myCurrentOrder, PL_CAI_BaseUnit::ORDER_IDLE);
	EXPECT_EQ(rifle->myCurrentOrder, PL_CAI_BaseUnit::ORDER_IDLE);
	EXPECT_EQ(mate->myStateText, "IDLE");
	EXPECT_TRUE(myPlatoon->myUnitsTransporters.empty());
	EXPECT_EQ(std::count(myPlatoon->myUnitsToCommand.begin(), myPlatoon->myUnitsToCommand.end(), truck), 1);
	EXPECT_FALSE(myPlatoon->IsSquadTransported(*rifle));
}

TEST_F(PL_CAI_PlatoonMovesTest, NoDropOffPointAbortsAndAVanishedTransporterEndsItsRelation)
{
	PL_CAI_GameUnit* rifle = MakeUnit(1, 7, QC_Vector3f(1000.0f, 0.0f, 1000.0f), myInfantry);
	PL_CAI_GameUnit* truck = MakeUnit(3, 9, QC_Vector3f(1000.0f, 0.0f, 900.0f), myTransporter);
	myPlatoon->MoveUnitTo(rifle, QC_Vector3f(1400.0f, 0.0f, 1000.0f));
	ASSERT_EQ(myPlatoon->myTransportRelations.size(), 1u);
	// A point off the map, with no place of the transporter's ground
	// within 80 cells.
	myLog.Clear();
	myPlatoon->SetTransportTargetMoveToPosition(7, QC_Vector3f(-1000.0f, 0.0f, 10.0f));
	EXPECT_TRUE(myLog.Contains("Aborting transport. Transporting unit: 3, transported squad: 7")) << myLog.Joined();
	EXPECT_EQ(myPlatoon->myTransportRelations[0].myTransportState, PL_CAI_PlatoonMovement::STATE_ABORTED);
	EXPECT_EQ(myPlatoon->myTransportRelations[0].myTargetPosition, QC_Vector3f(-1.0f, 0.0f, -1.0f));

	// The transporter is gone from the registry: the relation goes and the
	// passengers stand idle.
	myData->myOwnUnits.erase(std::remove(myData->myOwnUnits.begin(), myData->myOwnUnits.end(), truck), myData->myOwnUnits.end());
	myPlatoon->UpdateMyUnits();
	EXPECT_TRUE(myPlatoon->myTransportRelations.empty());
	EXPECT_EQ(rifle->myCurrentOrder, PL_CAI_BaseUnit::ORDER_IDLE);
}

TEST_F(PL_CAI_PlatoonMovesTest, ASquadSentToABuildingEntersItButForUnitsInsideOrOrderedIn)
{
	// Building 77 covers [1040, 1060] x [990, 1010] with doors west and
	// east of it; each unit goes to the door nearest it.
	PL_CAI_TerrainSource source = PL_CAI_SquareMapSource(2048.0f);
	const PL_CAI_TestBuilding building(77u, 1040.0f, 990.0f, 1060.0f, 1010.0f);
	building.AddTo(source);
	ASSERT_NO_FATAL_FAILURE(UseTerrain(source));
	const TVNO_BuildingType house(QC_HashString("house"));
	ASSERT_TRUE(myData->myBuildings.CreateBuilding2(house, nullptr, 77, QC_Vector3f(1050.0f, 0.0f, 1000.0f)));
	const QC_Vector3f doors[] = { QC_Vector3f(1038.0f, 0.0f, 1000.0f), QC_Vector3f(1062.0f, 0.0f, 1000.0f) };
	ASSERT_TRUE(myData->myBuildings.SetEntries(77, doors, 2));
	myInfantry.myIsResidentFlag = true;
	PL_CAI_GameUnit* rifle = NewUnit(1, myInfantry, QC_Vector3f(1000.0f, 0.0f, 1000.0f), 7, 100, myWrapper.get());
	PL_CAI_GameUnit* ordered = NewUnit(2, myInfantry, QC_Vector3f(1002.0f, 0.0f, 1000.0f), 7, 100, myWrapper.get());
	PL_CAI_GameUnit* mate = NewUnit(4, myInfantry, QC_Vector3f(1090.0f, 0.0f, 1000.0f), 7, 100, myWrapper.get());
	PL_CAI_GameUnit* other = NewUnit(5, myInfantry, QC_Vector3f(1006.0f, 0.0f, 1000.0f), 8, 100, myWrapper.get());
	for (PL_CAI_GameUnit* unit : { rifle, ordered, mate, other })
		Enlist(unit);
	ordered->myCurrentOrder = PL_CAI_BaseUnit::ORDER_ENTERING_BUILDING;
	ordered->myOrderBuilding = 77;

	myPlatoon->MoveUnitTo(rifle, QC_Vector3f(1045.0f, 0.0f, 1005.0f));
	EXPECT_EQ(Count("ResidentEnterBuilding"), 2);
	for (const PL_CAI_GameUnit* unit : { rifle, mate })
	{
		EXPECT_EQ(unit->myCurrentOrder, PL_CAI_BaseUnit::ORDER_ENTERING_BUILDING);
		EXPECT_EQ(unit->myOrderBuilding, 77);
	}
	EXPECT_EQ(rifle->myDestination, doors[0]);
	EXPECT_EQ(mate->myDestination, doors[1]);
	EXPECT_EQ(other->myCurrentOrder, PL_CAI_BaseUnit::ORDER_IDLE);

	// Once all are on their way in, the next order sends nobody again; a
	// point beside the building is walked to.
	myPlatoon->MoveUnitTo(mate, QC_Vector3f(1055.0f, 0.0f, 995.0f));
	EXPECT_EQ(Count("ResidentEnterBuilding"), 2);
	myPlatoon->MoveUnitTo(other, QC_Vector3f(1030.0f, 0.0f, 1000.0f));
	EXPECT_EQ(Count("ResidentEnterBuilding"), 2);
	EXPECT_EQ(other->myCurrentOrder, PL_CAI_BaseUnit::ORDER_MOVING);
}

// The house search offers a building's own position; a building whose
// ground infantry may cross lies on no cell of the terrain's building map,
// and is entered all the same. A building without a door, or destroyed, is
// walked to; a squad the building does not take walks to its door.
TEST_F(PL_CAI_PlatoonMovesTest, ASquadSentToAListedBuildingOffTheBuildingMapEntersItUnlessItHasNoDoorOrFell)
{
	struct Case
	{
		const char* myName;
		bool myDoorFlag;
		bool myDestroyedFlag;
		bool myResidentFlag;
		bool myEntersFlag;
	};
	const Case cases[] = {
		{ "with a door", true, false, true, true },
		{ "without a door", false, false, true, false },
		{ "destroyed", true, true, true, false },
		{ "not a resident", true, false, false, false },
	};
	ASSERT_NE(PL_CAI_TerrainData::ourInstance, nullptr);
	const TVNO_BuildingType house(QC_HashString("house"));
	s32 id = 40;
	u16 unitId = 10;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		++id;
		const QC_Vector3f place(1200.0f, 0.0f, 800.0f + 20.0f * f32(id - 40));
		ASSERT_TRUE(myData->myBuildings.CreateBuilding2(house, nullptr, id, place));
		const QC_Vector3f door(1190.0f, 0.0f, place.z);
		if (c.myDoorFlag)
		{
			ASSERT_TRUE(myData->myBuildings.SetEntries(id, &door, 1));
		}
		if (c.myDestroyedFlag)
		{
			ASSERT_TRUE(myData->myBuildings.ReportState(id, 0));
		}
		PL_CAI_GameUnit* rifle = NewUnit(unitId, myInfantry, QC_Vector3f(1180.0f, 0.0f, place.z), 20 + id, 100, myWrapper.get());
		++unitId;
		Enlist(rifle);
		myInfantry.myIsResidentFlag = c.myResidentFlag;
		const s32 before = Count("ResidentEnterBuilding");
		myPlatoon->MoveUnitTo(rifle, place);
		EXPECT_EQ(Count("ResidentEnterBuilding") - before, c.myEntersFlag ? 1 : 0);
		EXPECT_EQ(rifle->myCurrentOrder, c.myEntersFlag ? PL_CAI_BaseUnit::ORDER_ENTERING_BUILDING : PL_CAI_BaseUnit::ORDER_MOVING);
		if (c.myEntersFlag)
		{
			EXPECT_EQ(rifle->myOrderBuilding, id);
		}
		// A resident goes in by the door; one the building does not take
		// walks to it; without a way in the place itself is the goal.
		EXPECT_EQ(rifle->myDestination, c.myDoorFlag && !c.myDestroyedFlag ? door : place);
	}
}

TEST_F(PL_CAI_PlatoonMovesTest, ReleaseAllUnitsUnloadsTheTransportersAndDropsTheirRelations)
{
	PL_CAI_GameUnit* rifle = MakeUnit(1, 7, QC_Vector3f(1000.0f, 0.0f, 1000.0f), myInfantry);
	PL_CAI_GameUnit* truck = MakeUnit(3, 9, QC_Vector3f(1000.0f, 0.0f, 900.0f), myTransporter);
	myPlatoon->MoveUnitTo(rifle, QC_Vector3f(1400.0f, 0.0f, 1000.0f));
	ASSERT_EQ(myPlatoon->myTransportRelations.size(), 1u);
	truck->myPassengers = { 1 };
	myPlatoon->ReleaseAllUnits();
	EXPECT_TRUE(myPlatoon->myTransportRelations.empty());
	EXPECT_EQ(Count("ContainerUnloadAll"), 1);
	EXPECT_FALSE(truck->myIsTransporting);
	EXPECT_TRUE(truck->myPassengers.empty());
	EXPECT_EQ(rifle->myCurrentOrder, PL_CAI_BaseUnit::ORDER_IDLE);
}

TEST_F(PL_CAI_PlatoonMovesTest, TransportRelationsAreSavedAndComeBackToTheirPlatoonWhereTheTransportStood)
{
	PL_CAI_GameUnit* rifle = MakeUnit(1, 7, QC_Vector3f(1000.0f, 0.0f, 1000.0f), myInfantry);
	(void)MakeUnit(2, 7, QC_Vector3f(1002.0f, 0.0f, 1000.0f), myInfantry);
	(void)MakeUnit(3, 9, QC_Vector3f(1000.0f, 0.0f, 900.0f), myTransporter);
	myPlatoon->MoveUnitTo(rifle, QC_Vector3f(1400.0f, 0.0f, 1000.0f));
	ASSERT_EQ(myPlatoon->myTransportRelations.size(), 1u);
	// Under way: driving since 37.5 s, the transporter last seen at 80.
	PL_CAI_TransportRelation& underWay = myPlatoon->myTransportRelations[0];
	underWay.myTransportState = PL_CAI_PlatoonMovement::STATE_DRIVING;
	underWay.myTransporterLastUpdateHealth = 80;
	underWay.myCreationTime = 37.5f;
	// The platoon as the commander data's second platoon.
	std::vector<std::unique_ptr<PL_CAI_Platoon>> saved = std::move(myData->myPlatoons);
	myData->myPlatoons.clear();
	myData->myPlatoons.emplace_back(PL_CAI_Platoon::Create(myData, myCommander->GetAIFile(), nullptr, nullptr));
	myData->myPlatoons.push_back(std::move(myPlatoon));

	PLCO_PersistenceDatabaseWriteLump lump(myData->GetInstanceId());
	ASSERT_TRUE(myData->PersistDynamicMembers(lump)) << myLog.Joined();
	PL_CAI_Platoon& platoon = *myData->myPlatoons[1];
	const PL_CAI_TransportRelation before = platoon.myTransportRelations[0];
	platoon.myTransportRelations.clear();
	for (s32 i = 0; i < lump.GetDynamicMemberCount(); ++i)
		ASSERT_TRUE(myData->CreateDynamicMember(lump.GetDynamicMember(i)));
	// A record naming a platoon that does not exist is dropped with a line.
	PLCO_PersistentDynamicMember stray("PL_CAI_TransportRelation", 77);
	stray.AddIntParameter("platoonIndex", 5);
	stray.AddIntParameter("myTransporterId", 3);
	ASSERT_TRUE(myData->CreateDynamicMember(stray));
	// A record without the transport's progress (an older save), and one
	// whose state is no state, start loading at the load.
	for (const s32 state : { -1, 9 })
	{
		PLCO_PersistentDynamicMember older("PL_CAI_TransportRelation", u32(78 + state));
		older.AddIntParameter("platoonIndex", 0);
		older.AddIntParameter("myTransporterId", 4);
		if (state >= 0)
		{
			older.AddIntParameter("myTransportState", state);
			older.AddFloatParameter("myCreationTime", 12.0f);
		}
		ASSERT_TRUE(myData->CreateDynamicMember(older));
	}
	EXPECT_TRUE(myLog.Contains("holds transport state 9")) << myLog.Joined();
	myLog.Clear();
	QI_Time::ourCurrentTime = 140.0f;
	myData->RestoreTransportRelations();
	EXPECT_TRUE(myLog.Contains("names platoon 5")) << myLog.Joined();
	ASSERT_EQ(myData->myPlatoons[0]->myTransportRelations.size(), 2u);
	for (const PL_CAI_TransportRelation& older : myData->myPlatoons[0]->myTransportRelations)
	{
		EXPECT_EQ(older.myTransportState, PL_CAI_PlatoonMovement::STATE_LOADING);
		EXPECT_EQ(older.myCreationTime, 140.0f);
	}
	ASSERT_EQ(platoon.myTransportRelations.size(), 1u);
	const PL_CAI_TransportRelation& after = platoon.myTransportRelations[0];
	EXPECT_EQ(after.myTransporterId, before.myTransporterId);
	EXPECT_EQ(after.myTransportedSquadId, before.myTransportedSquadId);
	EXPECT_EQ(after.myTransportedUnitIds, before.myTransportedUnitIds);
	EXPECT_EQ(after.myTargetPosition, before.myTargetPosition);
	// It drives on: a relation made loading again would order the squad in
	// and the transporter out of step with the run that never stopped.
	EXPECT_EQ(after.myTransportState, PL_CAI_PlatoonMovement::STATE_DRIVING);
	EXPECT_EQ(after.myTransportIsIntact, before.myTransportIsIntact);
	EXPECT_EQ(after.myTransporterLastUpdateHealth, 80);
	EXPECT_EQ(after.myCreationTime, 37.5f);
	// Nothing waits to be restored a second time.
	EXPECT_TRUE(myData->mySavedTransportRelations.empty());

	myPlatoon = std::move(myData->myPlatoons[1]);
	myData->myPlatoons = std::move(saved);
}

TEST_F(PL_CAI_PlatoonMovesTest, TheEngageStandOffsNearRadiusFollowsTheLongestViewRange)
{
	struct Case
	{
		f32 myViewRange;
		f32 myNearRadius;
	};
	const Case cases[] = { { 65.0f, 20.0f }, { 80.0f, 30.0f }, { 120.0f, 40.0f }, { 0.0f, 20.0f } };
	for (const Case& c : cases)
		EXPECT_FLOAT_EQ(PL_CAI_Platoon_State::GetEngageNearRadius(c.myViewRange), c.myNearRadius) << c.myViewRange;
}

TEST_F(PL_CAI_PlatoonMovesTest, FlyingEscortsCircleTheProtectedPointAQuarterTurnFurtherEachUpdate)
{
	PL_CAI_Type copter;
	copter.myMovementClass = PL_CAI_Type::MOVEMENT_OTHER;
	copter.myTargetClass = PL_CAI_Type::TARGET_AIR;
	copter.myMetaCategory = 3;
	copter.myHasMoverFlag = true;
	copter.mySpeed = 20.0f;
	PL_CAI_GameUnit* lead = MakeUnit(1, 7, QC_Vector3f(100.0f, 0.0f, 100.0f), copter);
	PL_CAI_GameUnit* wing = MakeUnit(2, 8, QC_Vector3f(120.0f, 0.0f, 100.0f), copter);
	// A ground unit of the platoon takes no part.
	PL_CAI_GameUnit* truck = MakeUnit(3, 9, QC_Vector3f(140.0f, 0.0f, 100.0f), myTransporter);
	PL_CAI_Mission& mission = myPlatoon->myMission;
	mission.myTargetType = PL_CAI_Platoon::TARGET_ZONE;
	mission.myTargetUnitCount = 0;
	mission.mySupportPosition[0] = 300.0f;
	mission.mySupportPosition[1] = 300.0f;
	PL_CAI_Platoon_State& state = *myPlatoon->GetState();
	const s32 rectangle[4] = { 0, 0, 1000, 1000 };
	std::copy(rectangle, rectangle + 4, state.myMapRectangle);

	const f32 pi = std::numbers::pi_v<f32>;
	const f32 rotations[] = { 0.5f * pi, pi, 1.5f * pi, 2.0f * pi, 0.5f * pi };
	for (const f32 rotation : rotations)
	{
		SCOPED_TRACE(rotation);
		state.UpdateEscortState(0);
		EXPECT_NEAR(state.myReferenceValue, rotation, 1e-4f);
		const PL_CAI_GameUnit* units[] = { lead, wing };
		for (s32 k = 0; k < 2; ++k)
		{
			const f32 angle = f32(k + 1) * rotation * 0.5f * pi;
			EXPECT_NEAR(units[k]->myDestination.x, 300.0f + 60.0f * std::sin(angle), 1e-2f);
			EXPECT_NEAR(units[k]->myDestination.z, 300.0f + 60.0f * std::cos(angle), 1e-2f);
		}
	}
	EXPECT_EQ(truck->myCurrentOrder, PL_CAI_BaseUnit::ORDER_IDLE);

	// Ring points outside the map rectangle: the lead's bearings are tried
	// and the first valid one goes to both.
	std::fill(state.myMapRectangle, state.myMapRectangle + 4, 0);
	state.UpdateEscortState(0);
	EXPECT_NEAR(lead->myDestination.x, 300.0f, 1e-2f);
	EXPECT_NEAR(lead->myDestination.z, 360.0f, 1e-2f);
	EXPECT_NEAR(wing->myDestination.x, 300.0f, 1e-2f);
	EXPECT_NEAR(wing->myDestination.z, 360.0f, 1e-2f);
}

TEST_F(PL_CAI_PlatoonMovesTest, RetreatingNeedsAForbiddenAreaAroundTheFirstUnit)
{
	PL_CAI_GameUnit* rifle = MakeUnit(1, 7, QC_Vector3f(100.0f, 0.0f, 100.0f), myInfantry);
	PL_CAI_Platoon_State& state = *myPlatoon->GetState();
	QC_Vector3f centre;
	f32 radius = 0.0f;
	EXPECT_FALSE(state.FindForbiddenArea(PL_CAI_Type::TARGET_INFANTRY, Unit::Position(*rifle), centre, radius));
	state.RetreatFromForbiddenAreas({ rifle });
	EXPECT_EQ(rifle->myCurrentOrder, PL_CAI_BaseUnit::ORDER_IDLE);

	// Of two circles holding the point, the one with the larger margin.
	PL_CAI_ForbiddenCircles& circles = myData->myForbiddenCircles;
	circles.myFrameCentres[PL_CAI_Type::TARGET_INFANTRY] = { { 120.0f, 100.0f }, { 100.0f, 110.0f } };
	circles.myFrameRadii[PL_CAI_Type::TARGET_INFANTRY] = { 30.0f, 25.0f };
	ASSERT_TRUE(state.FindForbiddenArea(PL_CAI_Type::TARGET_INFANTRY, QC_Vector3f(100.0f, 0.0f, 100.0f), centre, radius));
	EXPECT_EQ(centre, QC_Vector3f(100.0f, 0.0f, 110.0f));
	EXPECT_FLOAT_EQ(radius, 25.0f);
	EXPECT_FALSE(state.FindForbiddenArea(PL_CAI_Type::TARGET_AIR, QC_Vector3f(100.0f, 0.0f, 100.0f), centre, radius));
	circles.myFrameCentres[PL_CAI_Type::TARGET_INFANTRY].clear();
	circles.myFrameRadii[PL_CAI_Type::TARGET_INFANTRY].clear();
}
