// The client unit table and the client unit over the harbor's unit types:
// slots and ids, the grid, creation failures, freezing, visibility, health,
// experience, orders and the unit queries.
#include "PLP_UnitHarborTestSupport.h"

#include "PLCO_BitArray.h"
#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_RecordingGame.h"
#include "PLP_CoverMap.h"
#include "TVNP_CNMH_Container.h"
#include "PLP_Pose.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <utility>
#include <vector>

TEST_F(PLP_UnitHarborTest, SlotsHoldUnitsByIdAndRefuseIdsFrom512AndTakenSlots)
{
	PLP_Unit* last = Make(511, "pierRifles", QC_Vector3f(100.0f, 0.0f, 100.0f));
	ASSERT_NE(last, nullptr) << myLog.Joined();
	EXPECT_EQ(myTable->GetUnit(511), last);
	EXPECT_EQ(Make(512, "pierRifles", QC_Vector3f(100.0f, 0.0f, 100.0f)), nullptr);
	EXPECT_EQ(myTable->GetUnit(512), nullptr);
	EXPECT_EQ(myTable->GetUnit(0xFFFF), nullptr);
	// A taken slot keeps its unit.
	EXPECT_EQ(Make(511, "breakwaterTank", QC_Vector3f(0.0f, 0.0f, 0.0f)), nullptr);
	EXPECT_EQ(myTable->GetUnit(511)->myUnitType, Type("pierRifles"));
	ASSERT_NE(Make(3, "pierRifles", QC_Vector3f(10.0f, 0.0f, 10.0f)), nullptr);
	ASSERT_NE(Make(400, "breakwaterTank", QC_Vector3f(20.0f, 0.0f, 20.0f)), nullptr);
	EXPECT_EQ(myTable->GetUnitCount(), 3u);
	std::vector<u16> visited;
	myTable->ForEach([&](const PLP_Unit& aUnit) { visited.push_back(aUnit.myId); });
	EXPECT_EQ(visited, (std::vector<u16>{ 3, 400, 511 }));
	visited.clear();
	PLP_UnitContainer::Iterator units(*myTable);
	for (units.First(); !units.IsDone(); units.Next())
		visited.push_back(units.Get()->myId);
	EXPECT_EQ(visited, (std::vector<u16>{ 3, 400, 511 }));
	EXPECT_FALSE(units.Next());
	// Created hidden, in the default state of its type, the persistent ids
	// one above the highest.
	EXPECT_TRUE(last->IsHidden());
	ASSERT_NE(last->GetState(), nullptr);
	EXPECT_EQ(myTable->GetUnit(3)->GetPersistentId(), last->GetPersistentId() + 1);
	EXPECT_TRUE(myTable->RemoveUnit(3));
	EXPECT_FALSE(myTable->RemoveUnit(3));
	EXPECT_TRUE(myTable->DestroyUnit(400, true));
	EXPECT_EQ(myTable->GetUnitCount(), 1u);
	myTable->DeleteAllUnits();
	EXPECT_EQ(myTable->GetUnitCount(), 0u);
}

TEST_F(PLP_UnitHarborTest, AUnitThatCannotBeMadeLeavesItsSlotEmpty)
{
	// Without a visual representation.
	PLP_Unit::ourFailVisualRepFlag = true;
	EXPECT_EQ(Make(5, "pierRifles", QC_Vector3f(0.0f, 0.0f, 0.0f)), nullptr);
	EXPECT_TRUE(myLog.Contains("failed to create visualrep for unit of type")) << myLog.Joined();
	PLP_Unit::ourFailVisualRepFlag = false;
	// A vehicle without a spring manager to take its spring vehicle.
	PLP_SpringManager::Destroy();
	EXPECT_EQ(Make(6, "breakwaterTank", QC_Vector3f(0.0f, 0.0f, 0.0f)), nullptr);
	ASSERT_TRUE(PLP_SpringManager::Create([](f32 anX, f32 aZ, f32) { return PLP_MapDrawer::GetGroundHeight(anX, aZ); }));
	EXPECT_TRUE(myLog.Contains("Failed to create spring vehicle!")) << myLog.Joined();
	EXPECT_TRUE(myLog.Contains("ARTTEAM: Physics data is missing or broken!")) << myLog.Joined();
	EXPECT_TRUE(myLog.Contains("PLP_Unit::Infest(): failed to create mover for unit of type")) << myLog.Joined();
	// An ability list the client game objects' maker refuses; without the
	// maker the unit is made without abilities.
	const auto maker = std::exchange(PLP_Unit::ourSpecialAbilityFactory, nullptr);
	PLP_Unit* engineers = Make(7, "dockEngineers", QC_Vector3f(0.0f, 0.0f, 0.0f));
	ASSERT_NE(engineers, nullptr) << myLog.Joined();
	EXPECT_EQ(engineers->GetSpecialAbility(), nullptr);
	EXPECT_TRUE(myTable->RemoveUnit(7));
	PLP_Unit::ourSpecialAbilityFactory = [](const Ice*, PLP_Unit&) -> PLP_UnitParasite* { return nullptr; };
	EXPECT_EQ(Make(8, "dockEngineers", QC_Vector3f(0.0f, 0.0f, 0.0f)), nullptr);
	PLP_Unit::ourSpecialAbilityFactory = maker;
	EXPECT_TRUE(myLog.Contains("PLP_Unit::Infest(): failed to create TVNG_SpecialAbility")) << myLog.Joined();
	EXPECT_EQ(myTable->GetUnitCount(), 0u);
	EXPECT_EQ(mySquads.GetSquadCount(), 0u);
}

TEST_F(PLP_UnitHarborTest, TheGridListsEachUnitInTheCellOfItsPositionClampedToTheEdges)
{
	struct Case
	{
		f32 myX;
		f32 myZ;
		s32 myColumn;
		s32 myRow;
	};
	const Case cases[] = {
		{ -1000.0f, 100.0f, 0, 8 },
		{ 5000.0f, -270.0f, 47, 0 },
		{ 768.0f, 1806.0f, 23, 47 },
	};
	u16 id = 0;
	for (const Case& c : cases)
	{
		ASSERT_NE(Make(id, "pierRifles", QC_Vector3f(c.myX, 0.0f, c.myZ)), nullptr);
		EXPECT_EQ(myTable->GetGridCell(id), (std::array<s32, 2>{ c.myColumn, c.myRow })) << c.myX << " " << c.myZ;
		++id;
	}
	// A unit that moves changes its cell with the next frame.
	myTable->GetUnit(0)->ApplyFrame(QC_Vector3f(100.0f, 0.0f, 100.0f), 0.0f, 0.0f, 0.0f, 0.0f);
	Frame(0.1f);
	EXPECT_EQ(myTable->GetGridCell(0), (std::array<s32, 2>{ 8, 8 }));
	std::vector<PLP_Unit*> near;
	myTable->GetUnitsInRadius(100.0f, 100.0f, 5.0f, near);
	ASSERT_EQ(near.size(), 1u);
	EXPECT_EQ(near[0]->myId, 0);
}

TEST_F(PLP_UnitHarborTest, TheRadiusQueryMeasuresInTheGroundPlaneWhateverTheUnitsHeight)
{
	// On the harbor's raised ground (y 20 to 60) a unit 3 m from the point
	// on the map is near, however high it stands; one 6 m off is not.
	ASSERT_NE(Make(1, "pierRifles", QC_Vector3f(103.0f, 40.0f, 100.0f)), nullptr);
	ASSERT_NE(Make(2, "pierRifles", QC_Vector3f(100.0f, 60.0f, 97.0f)), nullptr);
	ASSERT_NE(Make(3, "pierRifles", QC_Vector3f(106.0f, 0.0f, 100.0f)), nullptr);
	std::vector<PLP_Unit*> near;
	myTable->GetUnitsInRadius(100.0f, 100.0f, 5.0f, near);
	std::vector<u16> ids;
	for (const PLP_Unit* unit : near)
		ids.push_back(unit->myId);
	std::sort(ids.begin(), ids.end());
	EXPECT_EQ(ids, (std::vector<u16>{ 1, 2 }));
}

TEST_F(PLP_UnitHarborTest, AUnitThatGoesGivesItsCoverPointBack)
{
	// Removed, or destroyed with its death effect: the point is free again.
	PLP_CoverPoint points[2];
	for (u16 id = 1; id <= 2; ++id)
	{
		PLP_Unit* unit = Make(id, "pierRifles", QC_Vector3f(100.0f, 0.0f, 100.0f));
		ASSERT_NE(unit, nullptr) << myLog.Joined();
		points[id - 1].myTakenFlag = 1;
		unit->myCoverPoint = &points[id - 1];
	}
	EXPECT_TRUE(myTable->RemoveUnit(1));
	EXPECT_TRUE(myTable->DestroyUnit(2, true));
	Frame(0.1f);
	EXPECT_EQ(points[0].myTakenFlag, 0);
	EXPECT_EQ(points[1].myTakenFlag, 0);
}

TEST_F(PLP_UnitHarborTest, AUnitThatGoesLeavesItsFortificationZoneWithoutAUnit)
{
	struct Models : TVNP_ZoneModels
	{
		Model Create(const char*, const QC_Vector3f&, const QC_Vector3f&, f32) override { return nullptr; }
		bool IsAlive(Model) const override { return false; }
		void Finish(Model, f32) override {}
		f32 GetGroundHeight(f32, f32) const override { return 0.0f; }
	} models;
	TVNP_CNMH_Container fortifications(models);
	myTable->SetFortifications(&fortifications);
	fortifications.AddOffensiveZone(QC_Vector3f(100.0f, 0.0f, 100.0f), 7, 0);
	fortifications.AddOffensiveZone(QC_Vector3f(200.0f, 0.0f, 100.0f), 8, 1);
	PLP_Unit* first = Make(1, "pierRifles", QC_Vector3f(100.0f, 0.0f, 100.0f));
	PLP_Unit* second = Make(2, "pierRifles", QC_Vector3f(200.0f, 0.0f, 100.0f));
	ASSERT_NE(first, nullptr) << myLog.Joined();
	ASSERT_NE(second, nullptr) << myLog.Joined();
	first->myFortificationId = 7;
	second->myFortificationId = 8;
	fortifications.SetZoneUnit(7, 1);
	// Zone 8 is held by another unit by now: it keeps that one.
	fortifications.SetZoneUnit(8, 5);
	EXPECT_TRUE(myTable->RemoveUnit(1));
	EXPECT_TRUE(myTable->DestroyUnit(2, true));
	EXPECT_EQ(fortifications.FindZone(7)->myUnit, -1);
	EXPECT_EQ(fortifications.FindZone(8)->myUnit, 5);
	myTable->SetFortifications(nullptr);
}

TEST_F(PLP_UnitHarborTest, CombinedTypeIconsAreReadFromThePlayState)
{
	EXPECT_STREQ(myTable->GetCombinedTypeIcon(0), "icon_heavyarmor");
	EXPECT_STREQ(myTable->GetCombinedTypeIcon(7), "icon_engineer");
	EXPECT_STREQ(myTable->GetCombinedTypeIcon(8), "icon_trooptransport");
	EXPECT_STREQ(myTable->GetCombinedTypeIcon(9), "");
	EXPECT_STREQ(myTable->GetCombinedTypeIcon(-1), "");
}

TEST_F(PLP_UnitHarborTest, FreezingHidesUnitsAndResumingShiftsTheirPartsTimes)
{
	PLP_Unit* rifles = Make(1, "pierRifles", QC_Vector3f(0.0f, 0.0f, 0.0f));
	ASSERT_NE(rifles, nullptr);
	PLCO_BitArray seen;
	seen.SetBit(1);
	seen.SetBit(2);
	myTable->ApplyVisibility(seen);
	EXPECT_FALSE(rifles->IsHidden());
	EXPECT_TRUE(rifles->IsModelShown());
	myTable->SetFrozen(true);
	EXPECT_TRUE(rifles->IsHidden());
	EXPECT_TRUE(rifles->IsHeldBack());
	// Made during the freeze: frozen, unless its spawn source is 4.
	PLP_Unit* frozen = Make(2, "pierRifles", QC_Vector3f(0.0f, 0.0f, 0.0f));
	PLP_Unit* unfrozen = Make(3, "pierRifles", QC_Vector3f(0.0f, 0.0f, 0.0f), 0.0f, 0, nullptr, 4);
	ASSERT_NE(frozen, nullptr);
	ASSERT_NE(unfrozen, nullptr);
	EXPECT_TRUE(frozen->IsHeldBack());
	EXPECT_FALSE(unfrozen->IsHeldBack());
	// Becoming visible while frozen keeps the model hidden; the hide count
	// follows the flag.
	myTable->ApplyVisibility(seen);
	EXPECT_EQ(frozen->GetHideCount(), 1);
	EXPECT_FALSE(frozen->IsModelShown());
	QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 5.0f;
	myTable->SetFrozen(false);
	EXPECT_FALSE(rifles->IsHidden());
	EXPECT_FALSE(rifles->IsHeldBack());
	// The table resumes only the units it froze: the one made unfrozen is
	// still hidden by the fog of war (its bit is not set).
	EXPECT_EQ(unfrozen->GetHideCount(), 1);
	EXPECT_TRUE(unfrozen->IsHidden());
	// A unit never frozen lowers its count and shifts nothing.
	unfrozen->SetFrozen(false);
	EXPECT_EQ(unfrozen->GetHideCount(), 0);
}

TEST_F(PLP_UnitHarborTest, ExperienceLevelsFollowTheTypesLimits)
{
	// pierRifles: limits 100 and 250.
	struct Case
	{
		f32 myExperience;
		s32 myLevel;
	};
	for (const Case& c : { Case{ 0.0f, 0 }, Case{ 99.0f, 0 }, Case{ 100.0f, 1 }, Case{ 250.0f, 1 }, Case{ 5000.0f, 1 } })
	{
		PLP_UnitContainer::CreateInfo info;
		info.myId = 7;
		info.myOwner = myOwner;
		info.myType = Type("pierRifles");
		info.myHealth = 60;
		info.myExperience = c.myExperience;
		PLP_Unit* unit = myTable->CreateUnit(info);
		ASSERT_NE(unit, nullptr);
		EXPECT_EQ(unit->myExperienceLevel, c.myLevel) << c.myExperience;
		ASSERT_TRUE(myTable->RemoveUnit(7));
	}
}

TEST_F(PLP_UnitHarborTest, HealthLossesFlashJoltTheMoverAndRenewTheDamageReport)
{
	struct Case
	{
		s32 myOld;
		s32 myNew;
		bool myJoltFlag;
		f32 myStrength;
	};
	const Case cases[] = {
		{ 600, 500, true, 1.0f }, // 100 points: 1.0
		{ 600, 570, false, 0.0f }, // 30 points: 0.3 is not above 0.4
		{ 1600, 600, true, 4.0f }, // 1000 points: clamped
		{ 600, 0, false, 0.0f }, // dead: no jolt
	};
	const PLP_SpringManager& springs = *PLP_SpringManager::GetInstance();
	f32 pushedPerStrength = -1.0f; // the first jolt's: every jolt pushes in proportion
	QI_Time::ourCurrentTime = 10.0f;
	for (const Case& c : cases)
	{
		PLP_Unit* tank = Make(9, "breakwaterTank", QC_Vector3f(50.0f, 0.0f, 50.0f));
		ASSERT_NE(tank, nullptr) << myLog.Joined();
		tank->myHealth = c.myOld;
		const s32 index = tank->GetMover()->GetSpringVehicle();
		ASSERT_GE(index, 0);
		tank->SetHealth(c.myNew, 3, true);
		// The jolt waits in the springs for their next step: heading 0, from
		// behind (3), the front and back springs pushed apart by the strength.
		const PLP_SpringVehicle* vehicle = springs.GetVehicle(index);
		ASSERT_NE(vehicle, nullptr);
		f32 pushed = 0.0f;
		for (s32 point = vehicle->myFirstPoint; point < vehicle->myFirstPoint + 2 * vehicle->myAxles; ++point)
			pushed += std::fabs(springs.GetPoint(point).myImpulse);
		if (c.myJoltFlag)
		{
			EXPECT_GT(pushed, 0.0f) << c.myOld << " " << c.myNew;
			if (pushedPerStrength < 0.0f)
				pushedPerStrength = pushed / c.myStrength;
			EXPECT_NEAR(pushed / c.myStrength, pushedPerStrength, 1e-4f) << c.myOld << " " << c.myNew;
		}
		else
			EXPECT_EQ(pushed, 0.0f) << c.myOld << " " << c.myNew;
		EXPECT_TRUE(tank->myWasHitFlag);
		EXPECT_EQ(tank->myHealth, c.myNew);
		EXPECT_FLOAT_EQ(tank->myDamageReportTime, QI_Time::ourCurrentTime + 30.0f);
		ASSERT_TRUE(myTable->RemoveUnit(9));
	}
	// A unit without a mover (the beacon stands) is not jolted.
	PLP_Unit* beacon = Make(10, "lighthouseBeacon", QC_Vector3f(0.0f, 0.0f, 0.0f));
	ASSERT_NE(beacon, nullptr);
	EXPECT_EQ(beacon->GetMover(), nullptr);
	beacon->SetHealth(beacon->myHealth - 200, 0, false);
	EXPECT_TRUE(beacon->myWasHitFlag);
	EXPECT_EQ(beacon->myDamageReportTime, 0.0f);
	myTable->ClearHitFlags();
	EXPECT_FALSE(beacon->myWasHitFlag);
}

TEST_F(PLP_UnitHarborTest, TheHitFlashRampsThreeTimesAndEndsAfterTwoSeconds)
{
	PLP_Unit* unit = Make(1, "pierRifles", QC_Vector3f(0.0f, 0.0f, 0.0f));
	ASSERT_NE(unit, nullptr);
	EXPECT_EQ(unit->GetHitFlashValue(), -1.0f);
	unit->SetHealth(unit->myHealth - 10, 0, false);
	PLP_Unit::ourLastHitFlashValue = 1.0f;
	QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 0.1f;
	// r = 0.05, v = 0.15, the last value 1.0 is greater: 0.85, so 0.94.
	EXPECT_NEAR(unit->GetHitFlashValue(), 0.94f, 1e-5f);
	QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 2.0f;
	EXPECT_EQ(unit->GetHitFlashValue(), -1.0f);
	EXPECT_FALSE(unit->myHitFlashFlag);
}

TEST_F(PLP_UnitHarborTest, OrdersTargetsAndQueries)
{
	PLP_Unit* rifles = Make(1, "pierRifles", QC_Vector3f(0.0f, 0.0f, 0.0f));
	ASSERT_NE(rifles, nullptr);
	// A long move of 200 m or more.
	rifles->SetLongMoveTarget(200.0f, 0.0f);
	EXPECT_TRUE(rifles->myIsLongMoveFlag);
	rifles->SetLongMoveTarget(0.0f, 199.0f);
	EXPECT_FALSE(rifles->myIsLongMoveFlag);
	// Queued orders, the oldest first; 16 at most.
	for (s32 i = 0; i < 3; ++i)
		EXPECT_TRUE(rifles->AddQueuedOrder(0, QC_Vector3f(f32(i), 0.0f, 0.0f)));
	EXPECT_TRUE(rifles->RemoveOldestQueuedOrder());
	ASSERT_EQ(rifles->GetQueuedOrderCount(), 2u);
	EXPECT_EQ(rifles->GetQueuedOrder(0).myPosition.x, 1.0f);
	rifles->ClearQueuedOrders();
	EXPECT_FALSE(rifles->RemoveOldestQueuedOrder());
	// Order slots 0 to 10; 19 past them.
	EXPECT_EQ(rifles->GetOrderSlot(11), 19);
	EXPECT_FALSE(rifles->HasOrder(19) && rifles->GetOrderSlot(10) != 19);
	// The type's parts: containable, resident, a view range.
	EXPECT_NE(rifles->myContainableType, 0);
	EXPECT_TRUE(rifles->myIsResidentFlag);
	EXPECT_EQ(rifles->myViewRange, 60.0f);
	EXPECT_TRUE(rifles->IsContainableAndFree());
	// The speed: the mover's times the state's multiplier times the factor.
	rifles->mySpeedFactor = 0.5f;
	const f32 multiplier = rifles->GetState()->GetMovementSpeedMultiplier();
	EXPECT_FLOAT_EQ(rifles->GetSpeed(), rifles->mySpeed * multiplier * 0.5f);
}

TEST_F(PLP_UnitHarborTest, OnlyInfantryOnForestCellsIsInForest)
{
	static u8 ground[512 * 512] = {};
	ground[0] = 0x80; // cell (0, 0)
	ground[511] = 0x80; // cell (511, 0)
	PLP_Unit::ourGroundMap = ground;
	PLP_Unit* rifles = Make(1, "pierRifles", QC_Vector3f(0.0f, 0.0f, 0.0f));
	PLP_Unit* tank = Make(2, "breakwaterTank", QC_Vector3f(1.0f, 0.0f, 1.0f));
	ASSERT_NE(rifles, nullptr);
	ASSERT_NE(tank, nullptr);
	EXPECT_FALSE(tank->IsInForest());
	struct Case
	{
		f32 myX;
		bool myForestFlag;
	};
	for (const Case& c : { Case{ 1.0f, true }, Case{ -1.0f, true }, Case{ -3.0f, false }, Case{ 1535.0f, true }, Case{ 1536.0f, false },
			 Case{ 4.0f, false } })
	{
		rifles->SetPosition(QC_Vector3f(c.myX, 0.0f, 1.0f));
		EXPECT_EQ(rifles->IsInForest(), c.myForestFlag) << c.myX;
	}
}

TEST_F(PLP_UnitHarborTest, AUnitWithoutAMoverTakesItsFramesDirectly)
{
	struct MoverlessCase
	{
		const char* myType;
		s32 myPathType;
		s32 myMoverClass;
	};
	const MoverlessCase cases[] = {
		{ "lighthouseBeacon", -1, 1 }, // lists no mover
		{ "duneDrone", 1, 0 }, // a client script mover, without a client script host
	};
	for (const MoverlessCase& c : cases)
	{
		SCOPED_TRACE(c.myType);
		PLP_Unit* unit = Make(4, c.myType, QC_Vector3f(0.0f, 30.0f, 0.0f));
		ASSERT_NE(unit, nullptr) << myLog.Joined();
		EXPECT_EQ(unit->GetMover(), nullptr);
		EXPECT_EQ(unit->myPathType, c.myPathType);
		EXPECT_EQ(unit->myMoverClass, c.myMoverClass);
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 0.5f;
		unit->ApplyFrame(QC_Vector3f(10.0f, 30.0f, 0.0f), 1.5f, 1.0f, 0.2f, 0.1f);
		const PLP_Pose& pose = unit->GetModelPose();
		EXPECT_EQ(pose.myPosition[0], 10.0f);
		EXPECT_EQ(pose.myHeading, 1.5f);
		EXPECT_EQ(pose.myPitch, 0.0f);
		EXPECT_FLOAT_EQ(unit->myFrameSpeed, 20.0f);
		EXPECT_EQ(unit->myAimHeading, 1.0f);
		EXPECT_EQ(unit->myPreviousPosition, QC_Vector3f(0.0f, 30.0f, 0.0f));
		// The same position again: speed 0.
		unit->ApplyFrame(QC_Vector3f(10.0f, 30.0f, 0.0f), 1.5f, 1.0f, 0.0f, 0.0f);
		EXPECT_EQ(unit->myFrameSpeed, 0.0f);
		ASSERT_TRUE(myTable->RemoveUnit(4));
	}
}

TEST_F(PLP_UnitHarborTest, OnlyTheLocalPlayersUnitIsDisbandedAndShotsRecordTheAttackersType)
{
	struct DisbandGame : PLCO_RecordingGame
	{
		DisbandGame() : PLCO_RecordingGame(false) {}
		bool DisbandUnit(PLCO_IPlayer*, u16 aUnit) override
		{
			myDisbanded.push_back(aUnit);
			return true;
		}
		std::vector<u16> myDisbanded;
	} game;
	PLP_Unit* own = Make(1, "pierRifles", QC_Vector3f(0.0f, 0.0f, 0.0f));
	PLP_Unit* foreign = Make(2, "breakwaterTank", QC_Vector3f(0.0f, 0.0f, 0.0f), 0.0f, 0, myOther);
	ASSERT_NE(own, nullptr);
	ASSERT_NE(foreign, nullptr);
	own->Disband(game, nullptr);
	foreign->Disband(game, nullptr);
	EXPECT_EQ(game.myDisbanded, (std::vector<u16>{ 1 }));
	own->OnShotAt(foreign);
	EXPECT_EQ(own->myAttackerCombinedType, s32(Type("breakwaterTank")->GetCombinedType()));
	own->OnShotAt(nullptr);
	EXPECT_EQ(own->myAttackerCombinedType, s32(COMBINED_INFANTRY));
}

TEST_F(PLP_UnitHarborTest, ASaveGameKeepsAUnitsMoveTargetAndQueuedOrders)
{
	PLP_UnitContainer::CreateInfo info;
	info.myId = 3;
	info.myPersistenceKey = 40;
	info.myOwner = myOwner;
	info.myType = Type("pierRifles");
	info.myHealth = 60;
	PLP_Unit* unit = myTable->CreateUnit(info);
	ASSERT_NE(unit, nullptr);
	EXPECT_EQ(unit->GetPersistentId(), 40u);
	unit->SetMoveTarget(QC_Vector3f(11.0f, 2.0f, 33.0f));
	ASSERT_TRUE(unit->AddQueuedOrder(0, QC_Vector3f(1.0f, 0.0f, 2.0f)));
	ASSERT_TRUE(unit->AddQueuedOrder(1, QC_Vector3f(3.0f, 0.0f, 4.0f)));
	const std::string path = SaveToFile();
	ASSERT_FALSE(path.empty()) << myLog.Joined();
	myTable->DeleteAllUnits();

	ASSERT_TRUE(StartLoadFromFile(path)) << myLog.Joined();
	PLP_Unit* loaded = myTable->CreateUnit(info);
	(void)PLCO_PersistenceManager::FinishLoad();
	ASSERT_NE(loaded, nullptr);
	EXPECT_EQ(loaded->myMoveTarget, QC_Vector3f(11.0f, 2.0f, 33.0f));
	ASSERT_EQ(loaded->GetQueuedOrderCount(), 2u);
	EXPECT_EQ(loaded->GetQueuedOrder(0).myType, 0);
	EXPECT_EQ(loaded->GetQueuedOrder(1).myType, 1);
	EXPECT_EQ(loaded->GetQueuedOrder(1).myPosition, QC_Vector3f(3.0f, 0.0f, 4.0f));
	// Only queued orders are taken back.
	const PLCO_PersistentDynamicMember other("PLG_Unit::QueuedOrder", 7);
	EXPECT_FALSE(loaded->CreateDynamicMember(other));
	EXPECT_EQ(loaded->GetQueuedOrderCount(), 2u);
}
