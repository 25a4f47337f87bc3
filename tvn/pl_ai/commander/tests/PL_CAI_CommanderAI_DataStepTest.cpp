// The commander data's per-step analysis on a bot of the harbor match:
// enemy groups, assumed enemies, the influence steps, danger sets and the
// impact prediction of ballistic projectiles.
#include "PL_CAI_AI.h"
#include "PL_CAI_CommanderAI.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_EnemyGroup.h"
#include "PL_CAI_MilitaryBrain.h"
#include "PLG_Unit.h"
#include "PL_CAI_OpponentActivityMap.h"
#include "PL_CAI_ScoutMap.h"
#include "PL_CAI_SupportWeaponManager.h"
#include "PL_CAI_Platoon.h"
#include "PL_CAI_Platoon_MissionStates.h"
#include "PL_CAI_Platoon_State_Idle.h"
#include "PL_CAI_Type.h"
#include "PL_CAI_Zone.h"

#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"

#include "PLCO_Map.h"
#include "PLCO_PeriodicTimers.h"
#include "PL_CAI_HarborAITest.h"
#include "PL_RecordingAIPlayer.h"
#include "QC_Hash.h"
#include "TVNO_SupportManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <typeinfo>

namespace
{
	// One bot (the coast's armour bot, slot 0, team 1) whose commander data
	// the tests drive step by step, with enemy units of hand-made types put
	// into its unit view and its unit lists as the sorting would.
	class PL_CAI_CommanderAI_DataStepTest : public PL_CAI_HarborAITest
	{
	protected:
		void SetUp() override
		{
			PL_CAI_HarborAITest::SetUp();
			myBot = AddBot(0, 1, "ai/coast_armor.ice");
			ASSERT_NE(myBot, nullptr) << myLog.Joined();
			myData = myBot->myAI->GetCommander()->GetData();

			// An armed mobile type that sees 100 and shoots 50.
			myArmed.myHasShooterFlag = true;
			myArmed.myHasMoverFlag = true;
			myArmed.myMovementClass = PL_CAI_Type::MOVEMENT_GROUND_VEHICLE;
			myArmed.myViewRange = 100.0f;
			PL_CAI_ShooterEntry gun;
			gun.myMaxRange = 50.0f;
			gun.myCanTargetGroundFlag = true;
			myArmed.myShooters.push_back(gun);
			myArmed.myBestShooterIndex = 0;
			myArmed.myMaxRange = 50.0f;
		}
		// A unit of the unit view; aSeenFlag: the bot's team sees it now.
		PL_CAI_GameUnit* Unit(u16 anId, u8 anOwner, s32 aTeam, f32 anX, f32 aZ, bool aSeenFlag)
		{
			PL_CAI_GameObjectContainer::CreateArgs args;
			args.myId = anId;
			args.myPlayer = anOwner;
			args.myTeam = aTeam;
			args.myPosition = QC_Vector3f(anX, 0.0f, aZ);
			args.myHealth = 100;
			PL_CAI_GameUnit* unit = myBot->myAI->GetObjects().AgentCreated(args);
			if (!unit)
				return nullptr;
			unit->myType = &myArmed;
			unit->myIsVisibleFlag = aSeenFlag;
			unit->myHasBeenSeenFlag = aSeenFlag;
			unit->myLastSeenTime = aSeenFlag ? f32(QI_Time::ourCurrentTime) : 0.0f;
			return unit;
		}

		// The step's lists as the sorting gives them, then the analysis.
		void StepAt(f32 aTime, const std::vector<PL_CAI_GameUnit*>& someVisible, const std::vector<PL_CAI_GameUnit*>& someOwn = {})
		{
			QI_Time::ourCurrentTime = aTime;
			// What the seen flags' refresh does for the units in sight.
			for (PL_CAI_GameUnit* unit : someVisible)
				unit->myLastSeenTime = aTime;
			myData->ClearPerStepLists();
			myData->myVisibleEnemies = someVisible;
			myData->myOwnUnits = someOwn;
			myData->Step();
		}

		// Each group's unit ids, in group order.
		std::vector<std::vector<u16>> Groups() const
		{
			std::vector<std::vector<u16>> groups;
			for (const std::unique_ptr<PL_CAI_EnemyGroup>& group : myData->myEnemyGroups)
			{
				groups.emplace_back();
				for (const PL_CAI_GameUnit* unit : group->GetUnits())
					groups.back().push_back(unit->myId);
			}
			return groups;
		}
		std::vector<u16> Assumed() const
		{
			std::vector<u16> ids;
			for (const PL_CAI_AssumedEnemy& record : myData->myAssumedEnemies)
				ids.push_back(record.myUnitIndex);
			return ids;
		}

		RecordingAIPlayer* myBot = nullptr;
		PL_CAI_CommanderAI_Data* myData = nullptr;
		PL_CAI_Type myArmed;
	};
}

TEST_F(PL_CAI_CommanderAI_DataStepTest, ThreeStepsFormGroupsByTeamAndForgetAssumedEnemiesAfterTheirTime)
{
	myData->myEnemyGroupDistance = 20.0f;
	myData->myAssumedEnemyRememberTime = 8.0f;
	myData->myInfluenceUpdateStep = 4;
	// A and C (team 2) 20 apart; B (team 3) 0.1 from A; E (team 2) far off;
	// D (team 2) fires unseen.
	PL_CAI_GameUnit* a = Unit(10, 3, 2, 300.0f, 300.0f, true);
	PL_CAI_GameUnit* b = Unit(11, 4, 3, 300.1f, 300.0f, true);
	PL_CAI_GameUnit* c = Unit(12, 3, 2, 320.0f, 300.0f, true);
	PL_CAI_GameUnit* e = Unit(13, 3, 2, 700.0f, 700.0f, true);
	ASSERT_NE(Unit(14, 3, 2, 450.0f, 450.0f, false), nullptr);
	PL_CAI_GameUnit* own = Unit(20, 0, 1, 100.0f, 100.0f, true);
	ASSERT_TRUE(a && b && c && e && own);
	myData->myUnseenShots.push_back(PL_CAI_UnseenShot{ 14, { 450.0f, 0.0f, 450.0f } });
	// A shot of a unit that does not exist, and one of the own team, are
	// not enemies.
	myData->myUnseenShots.push_back(PL_CAI_UnseenShot{ 30, { 1.0f, 0.0f, 1.0f } });
	myData->myUnseenShots.push_back(PL_CAI_UnseenShot{ 20, { 1.0f, 0.0f, 1.0f } });

	StepAt(200.0f, { a, b, c, e }, { own });
	EXPECT_EQ(Groups(), (std::vector<std::vector<u16>>{ { 10, 12 }, { 11 }, { 13 } }));
	EXPECT_EQ(Assumed(), std::vector<u16>{ 14 });
	EXPECT_TRUE(myData->myUnseenShots.empty());
	// The first step runs the map refresh: the own unit's cell is 0, the
	// enemies' cells are active.
	EXPECT_EQ(myData->GetInfluenceAt(100.0f, 100.0f), 0);
	EXPECT_EQ(myData->myOpponentActivityMap->GetDistanceAt(300.0f, 300.0f), 0);
	EXPECT_EQ(myData->myInfluenceStepCounter, 0);
	const PL_CAI_EnemyGroup::Circle circle = myData->myEnemyGroups[0]->GroupCircle();
	EXPECT_NEAR(circle.myX, 310.0f, 1e-3f);
	EXPECT_NEAR(circle.myRadius, 18.0f, 1e-3f);

	// Five seconds on: D is heard again (one record per unit), the own unit
	// moved, but influence step B is not due (counter 1).
	myData->myUnseenShots.push_back(PL_CAI_UnseenShot{ 14, { 455.0f, 0.0f, 450.0f } });
	own->myPosition = QC_Vector3f(700.0f, 0.0f, 100.0f);
	StepAt(205.0f, { a, b, c, e }, { own });
	EXPECT_EQ(Assumed(), std::vector<u16>{ 14 });
	EXPECT_FLOAT_EQ(myData->myAssumedEnemies[0].myPosition[0], 450.0f);
	EXPECT_EQ(myData->myInfluenceStepCounter, 1);
	EXPECT_EQ(myData->GetInfluenceAt(100.0f, 100.0f), 0);
	EXPECT_NE(myData->GetInfluenceAt(700.0f, 100.0f), 0);

	// Thirteen seconds after it was heard D is forgotten though it lives;
	// step B runs on counter 2 and finds the own unit where it is now.
	StepAt(213.0f, { a, b, c, e }, { own });
	EXPECT_TRUE(Assumed().empty());
	EXPECT_EQ(myData->myInfluenceStepCounter, 2);
	EXPECT_EQ(myData->GetInfluenceAt(700.0f, 100.0f), 0);
	EXPECT_NE(myData->GetInfluenceAt(100.0f, 100.0f), 0);
	EXPECT_NE(myBot->myAI->GetObjects().GetUnit(14), nullptr);
}

TEST_F(PL_CAI_CommanderAI_DataStepTest, EachStepMeasuresTheOwnUnitsZoneDistancesAgainstTheZoneAreasAsTheyAreOrderedNow)
{
	// The harbor's two points and an own tank west of the warehouse.
	std::vector<std::unique_ptr<PL_CAI_Zone>> zones;
	for (const auto& [id, x] : { std::pair<s32, f32>{ 1, 300.0f }, std::pair<s32, f32>{ 2, 500.0f } })
	{
		zones.push_back(std::make_unique<PL_CAI_Zone>());
		PL_CAI_Zone* zone = zones.back().get();
		zone->myId = id;
		zone->myPosition = QC_Vector3f(x, 0.0f, 300.0f);
		PL_CAI_PerimeterPoint point;
		point.myId = id;
		point.myPosition = zone->myPosition;
		point.myRadius = 40.0f;
		point.myParent = zone;
		zone->myPerimeterPoints.push_back(point);
	}
	PL_CAI_Zone* warehouse = zones[0].get();
	PL_CAI_Zone* breakwater = zones[1].get();
	PL_CAI_GameUnit* tank = Unit(20, 0, 1, 240.0f, 300.0f, true);
	ASSERT_NE(tank, nullptr);
	// A step whose sorting found these neutral and enemy points.
	const auto step = [&](f32 aTime, const std::vector<PL_CAI_Zone*>& someNeutral, const std::vector<PL_CAI_Zone*>& someEnemy) {
		QI_Time::ourCurrentTime = aTime;
		myData->ClearPerStepLists();
		myData->myNeutralVictoryLocations = someNeutral;
		myData->myEnemyVictoryLocations = someEnemy;
		myData->myOwnUnits = { tank };
		myData->Step();
	};
	const auto distanceTo = [&](s32 aPoint) {
		const s32 index = myData->FindPerimeterPointIndex(aPoint);
		return index >= 0 && size_t(index) < tank->myZoneDistances.size() ? tank->myZoneDistances[size_t(index)] : -1.0f;
	};
	// Its platoon measured it when it joined, with both points neutral.
	tank->ComputeZoneDistances({ warehouse->myPosition, breakwater->myPosition });
	step(10.0f, { warehouse, breakwater }, {});
	EXPECT_FLOAT_EQ(distanceTo(1), 60.0f);
	EXPECT_FLOAT_EQ(distanceTo(2), 260.0f);

	// The enemy takes the warehouse, which puts it behind the breakwater in
	// the zone-area list, and the tank drives up to it: the next step reads
	// both distances where the list now has them.
	tank->myPosition = QC_Vector3f(280.0f, 0.0f, 300.0f);
	step(15.0f, { breakwater }, { warehouse });
	EXPECT_EQ(myData->FindPerimeterPointIndex(1), 1);
	EXPECT_FLOAT_EQ(distanceTo(1), 20.0f);
	EXPECT_FLOAT_EQ(distanceTo(2), 220.0f);

	myData->ClearPerStepLists();
	myData->myPerimeterPoints.clear();
}

TEST_F(PL_CAI_CommanderAI_DataStepTest, AnAssumedEnemyJoinsAGroupWhereItWasHeardAndLeavesWhenRemembered)
{
	myData->myEnemyGroupDistance = 20.0f;
	myData->myAssumedEnemyRememberTime = 30.0f;
	PL_CAI_GameUnit* a = Unit(10, 3, 2, 300.0f, 300.0f, true);
	// D stands far away; it was heard next to A.
	PL_CAI_GameUnit* d = Unit(14, 3, 2, 900.0f, 900.0f, false);
	myData->myUnseenShots.push_back(PL_CAI_UnseenShot{ 14, { 310.0f, 0.0f, 300.0f } });
	StepAt(200.0f, { a });
	EXPECT_EQ(Groups(), (std::vector<std::vector<u16>>{ { 10, 14 } }));
	// Once the sorting lists it among the remembered enemies it is no
	// longer assumed.
	QI_Time::ourCurrentTime = 201.0f;
	myData->ClearPerStepLists();
	myData->myVisibleEnemies = { a };
	myData->myRememberedEnemies = { d };
	myData->Step();
	EXPECT_TRUE(Assumed().empty());
}

TEST_F(PL_CAI_CommanderAI_DataStepTest, ImpactPredictionSolvesAgainOnlyBeyondFiveUnitsOfHeight)
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	ASSERT_NE(map, nullptr);
	const QC_Vector3f velocity(10.0f, 20.0f, 0.0f);
	const f32 firstTime = 0.203666f * 20.0f;
	const f32 landingX = 500.0f + 10.0f * firstTime;
	const f32 ground = map->GetGroundY(landingX, 500.0f, false, true);
	struct Case
	{
		f32 myAboveGround;
		f32 myTime;
	};
	// 4.9 above the landing ground keeps the first flight time; 5.1 solves
	// t = v / g + sqrt(v^2 / g^2 + 2 dh / g) with dh = -5.1.
	const f32 solved = 0.101833f * 20.0f + std::sqrt(0.010369958f * 400.0f + 0.203666f * 5.1f);
	const Case cases[] = { { 4.9f, firstTime }, { -4.9f, firstTime }, { 5.1f, solved } };
	for (const Case& c : cases)
	{
		myData->myDangerSets[1].Clear();
		myData->myDangerSets[2].Clear();
		QI_Time::ourCurrentTime = 300.0f;
		myData->PredictImpact(velocity, QC_Vector3f(500.0f, ground + c.myAboveGround, 500.0f));
		ASSERT_EQ(myData->myDangerSets[1].Count(), 1) << c.myAboveGround;
		EXPECT_EQ(myData->myDangerSets[2].Count(), 1);
		EXPECT_EQ(myData->myDangerSets[0].Count(), 0);
		EXPECT_NEAR(myData->myDangerSets[1].myPositions[0], 500.0f + 10.0f * c.myTime, 1e-3f) << c.myAboveGround;
		EXPECT_NEAR(myData->myDangerSets[1].myExpiryTimes[0], 300.0f + c.myTime, 1e-3f) << c.myAboveGround;
		EXPECT_EQ(myData->myDangerSets[1].myRadii[0], 10.0f);
	}
	// The danger point is gone on the first step after it landed.
	StepAt(300.0f + solved + 0.5f, {});
	EXPECT_EQ(myData->myDangerSets[1].Count(), 0);
	EXPECT_EQ(myData->mySharedDangerSets[1].Count(), 0);
}

TEST_F(PL_CAI_CommanderAI_DataStepTest, SavedPlatoonKeysNeverCollideAndLoadedIndicesAreChecked)
{
	// Twelve platoons (the formula's k x 1000 reaches into the next AI's
	// range from the tenth on) with 1001 units in the first (a reaches
	// 1000), each unit commanded.
	PL_CAI_CommanderAI* commander = myBot->myAI->GetCommander();
	myData->myPlatoons.clear();
	for (s32 k = 0; k < 12; ++k)
	{
		myData->myPlatoons.emplace_back(PL_CAI_Platoon::Create(myData, commander->GetAIFile(), &commander->GetMissionPosts(), nullptr));
		ASSERT_NE(myData->myPlatoons.back(), nullptr);
		PL_CAI_Platoon& platoon = *myData->myPlatoons.back();
		const s32 units = k == 0 ? 1001 : 2;
		for (s32 a = 0; a < units; ++a)
		{
			platoon.myUnitsId.push_back(s16(a % 500));
			platoon.myUnitsSquadIds.push_back(a);
			platoon.myUnitsCreationTimes.push_back(f32(a) * 0.5f);
			platoon.myUnitsToCommandIds.push_back(a % 500);
		}
	}
	PLCO_PersistenceDatabaseWriteLump lump(myData->GetInstanceId());
	myLog.Clear();
	ASSERT_TRUE(myData->PersistDynamicMembers(lump)) << myLog.Joined();
	EXPECT_FALSE(myLog.Contains("duplicate dynamic member"));
	// Besides the platoon records: one mission-state record per platoon,
	// the scout map's totals and rows, two layers' rows of the influence
	// resolution, the barrage manager's state.
	const s32 mapRecords = 1 + myData->myScoutMapResolution + 2 * myData->myInfluenceMapResolution;
	ASSERT_EQ(lump.GetDynamicMemberCount(), 2 * (1001 + 11 * 2) + 12 + mapRecords + 1);

	// Read back in saved order: the same members, unit for unit.
	myData->mySavedPlatoonUnits.clear();
	myData->mySavedUnitsToCommand.clear();
	myData->mySavedPlatoonStates.clear();
	for (s32 i = 0; i < lump.GetDynamicMemberCount(); ++i)
		ASSERT_TRUE(myData->CreateDynamicMember(lump.GetDynamicMember(i)));
	ASSERT_EQ(myData->mySavedPlatoonUnits.size(), size_t(1001 + 22));
	EXPECT_EQ(myData->mySavedPlatoonUnits[1000].myPlatoonIndex, 0);
	EXPECT_EQ(myData->mySavedPlatoonUnits[1000].myUnitId, 0);
	EXPECT_EQ(myData->mySavedPlatoonUnits[1000].mySquadId, 1000);
	EXPECT_FLOAT_EQ(myData->mySavedPlatoonUnits[1000].myCreationTimestamp, 500.0f);
	EXPECT_EQ(myData->mySavedPlatoonUnits.back().myPlatoonIndex, 11);
	EXPECT_EQ(myData->mySavedUnitsToCommand.size(), size_t(1001 + 22));
	EXPECT_EQ(myData->mySavedPlatoonStates.size(), 12u);

	// A platoon index no platoon can have fails the record, with a line.
	struct Case
	{
		const char* myType;
		s32 myIndex;
		bool myTakenFlag;
	};
	const Case cases[] = {
		{ "PL_CAI_PlatoonUnits", -1, false },
		{ "PL_CAI_PlatoonUnitsToCommand", 1000, false },
		{ "PL_CAI_TransportRelation", -7, false },
		{ "PL_CAI_TransportRelation", 3, true },
		{ "PL_CAI_PlatoonUnits", 999, true },
		{ "PL_CAI_PlatoonState", 1000, false },
	};
	for (const Case& c : cases)
	{
		PLCO_PersistentDynamicMember record(c.myType, 5);
		record.AddIntParameter("platoonIndex", c.myIndex);
		myLog.Clear();
		EXPECT_EQ(myData->CreateDynamicMember(record), c.myTakenFlag) << c.myType << " " << c.myIndex;
		EXPECT_EQ(myLog.Contains("names platoon"), !c.myTakenFlag) << myLog.Joined();
	}
}

// The map layers go into the save row by row and come back whole: a map
// made anew takes them; a row outside any map or longer than one fails its
// record, and rows that do not fit the map made leave it as made, logged.
TEST_F(PL_CAI_CommanderAI_DataStepTest, SavedMapLayersComeBackAndRowsThatDoNotFitAreRefused)
{
	PL_CAI_ScoutMap& scout = *myData->myScoutMap;
	PL_CAI_OpponentActivityMap& activity = *myData->myOpponentActivityMap;
	scout.Decay();
	scout.Reveal(300.0f, 300.0f, 40.0f);
	activity.StampDisc(500.0f, 300.0f, 80.0f);
	activity.DecayAndRebuild();
	myData->myInfluenceGrid[5] = 3;
	const std::vector<f32> cells = [&scout] {
		std::vector<f32> all;
		for (s32 i = 0; i < scout.GetResolution() * scout.GetResolution(); ++i)
			all.push_back(scout.GetCell(i));
		return all;
	}();
	const f32 total = scout.GetTotal();
	const std::vector<f32> stamped = activity.GetActivity();
	const std::vector<u16> distances = activity.GetDistance();
	const std::vector<u16> influence = myData->myInfluenceGrid;
	PLCO_PersistenceDatabaseWriteLump lump(myData->GetInstanceId());
	ASSERT_TRUE(myData->PersistDynamicMembers(lump)) << myLog.Joined();

	// Back into fresh maps.
	ASSERT_TRUE(scout.Init(scout.GetResolution(), scout.GetFullValue(), scout.GetCellWidth() * f32(scout.GetResolution()),
		scout.GetCellHeight() * f32(scout.GetResolution())));
	ASSERT_TRUE(activity.Restore(std::vector<f32>(stamped.size(), 0.0f), std::vector<u16>(distances.size(), 0)));
	std::fill(myData->myInfluenceGrid.begin(), myData->myInfluenceGrid.end(), u16(0));
	for (s32 i = 0; i < lump.GetDynamicMemberCount(); ++i)
		ASSERT_TRUE(myData->CreateDynamicMember(lump.GetDynamicMember(i))) << myLog.Joined();
	myData->RestoreMaps();
	EXPECT_FALSE(myLog.Contains("does not fit")) << myLog.Joined();
	for (s32 i = 0; i < s32(cells.size()); ++i)
		ASSERT_EQ(scout.GetCell(i), cells[size_t(i)]) << i;
	EXPECT_EQ(scout.GetTotal(), total);
	EXPECT_EQ(activity.GetActivity(), stamped);
	EXPECT_EQ(activity.GetDistance(), distances);
	EXPECT_EQ(myData->myInfluenceGrid, influence);

	// Refused records and rows that do not fit.
	struct Case
	{
		const char* myType;
		u32 myRow;
		const char* myName;
		std::string myText;
		bool myTakenFlag;
		const char* myLine;
	};
	const std::string tooLong(size_t(PL_CAI_CommanderAI_Data::ourMaxMapResolution) * 2 * 2 + 2, '0');
	const Case cases[] = {
		{ "PL_CAI_InfluenceRow", 1024, "myDistance", "0000", false, "names row 1024" },
		{ "PL_CAI_InfluenceRow", 0, "myDistance", tooLong, false, "holds no myDistance" },
		{ "PL_CAI_InfluenceRow", 0, "myDistance", "0100", true, "the saved influence grid (1 rows) does not fit" },
		{ "PL_CAI_ScoutMapRow", 0, "myCells", "0000803f", true, "the saved scout map (1 rows) does not fit" },
	};
	for (const Case& c : cases)
	{
		myLog.Clear();
		PLCO_PersistentDynamicMember record(c.myType, c.myRow);
		record.AddStringParameter(c.myName, c.myText.c_str());
		EXPECT_EQ(myData->CreateDynamicMember(record), c.myTakenFlag) << c.myLine;
		myData->RestoreMaps();
		EXPECT_TRUE(myLog.Contains(c.myLine)) << myLog.Joined();
		EXPECT_EQ(myData->myInfluenceGrid, influence) << c.myLine;
		EXPECT_EQ(scout.GetTotal(), total) << c.myLine;
	}
}

// The enemies heard but not seen and the danger sets live past the step
// that made them (the activity map stamps an assumed enemy, paths keep out
// of a danger): they come back from a save as they were; a record that no
// such entry can be is refused.
TEST_F(PL_CAI_CommanderAI_DataStepTest, HeardEnemiesAndDangerSetsComeBackAndDamagedOnesAreRefused)
{
	PL_CAI_AssumedEnemy heard;
	heard.myUnitIndex = 41;
	heard.myCreationTime = 12.5f;
	heard.myPosition[0] = 310.25f;
	heard.myPosition[1] = 22.0f;
	heard.myPosition[2] = 288.5f;
	heard.myViewValues[0] = 0.75f;
	heard.myViewValues[1] = -2.0f;
	heard.myWeaponRange = 95.0f;
	myData->myAssumedEnemies = { heard };
	// A shot heard since the last step, which the next step turns into an
	// assumed enemy.
	const PL_CAI_UnseenShot shot{ 43, { 1.5f, -2.25f, 1.0e6f } };
	myData->myUnseenShots = { shot };
	for (PL_CAI_DangerSet& set : myData->myDangerSets)
		set.Clear();
	for (PL_CAI_DangerSet& set : myData->mySharedDangerSets)
		set.Clear();
	myData->myDangerSets[1].Add(300.0f, 290.0f, 10.0f, 14.25f);
	myData->myDangerSets[1].Add(-5.5f, 1.0e6f, 14.0f, 13.0f);
	myData->mySharedDangerSets[1].Add(300.0f, 290.0f, 10.0f, 14.25f);
	const auto same = [](const PL_CAI_DangerSet& aFirst, const PL_CAI_DangerSet& aSecond) {
		return aFirst.myPositions == aSecond.myPositions && aFirst.myRadii == aSecond.myRadii && aFirst.myExpiryTimes == aSecond.myExpiryTimes;
	};
	const PL_CAI_DangerSet dangers = myData->myDangerSets[1];
	const PL_CAI_DangerSet shared = myData->mySharedDangerSets[1];
	PLCO_PersistenceDatabaseWriteLump lump(myData->GetInstanceId());
	ASSERT_TRUE(myData->PersistDynamicMembers(lump)) << myLog.Joined();

	myData->myAssumedEnemies.clear();
	myData->myUnseenShots.clear();
	myData->myDangerSets[1].Clear();
	myData->mySharedDangerSets[1].Clear();
	for (s32 i = 0; i < lump.GetDynamicMemberCount(); ++i)
		ASSERT_TRUE(myData->CreateDynamicMember(lump.GetDynamicMember(i))) << myLog.Joined();
	ASSERT_EQ(myData->myAssumedEnemies.size(), 1u);
	const PL_CAI_AssumedEnemy& back = myData->myAssumedEnemies[0];
	EXPECT_EQ(back.myUnitIndex, 41);
	EXPECT_EQ(back.myCreationTime, 12.5f);
	EXPECT_EQ(std::vector<f32>(back.myPosition, back.myPosition + 3), std::vector<f32>(heard.myPosition, heard.myPosition + 3));
	EXPECT_EQ(std::vector<f32>(back.myViewValues, back.myViewValues + 2), std::vector<f32>(heard.myViewValues, heard.myViewValues + 2));
	EXPECT_EQ(back.myWeaponRange, 95.0f);
	ASSERT_EQ(myData->myUnseenShots.size(), 1u);
	EXPECT_EQ(myData->myUnseenShots[0].myUnitIndex, 43);
	EXPECT_EQ(std::vector<f32>(myData->myUnseenShots[0].myPosition, myData->myUnseenShots[0].myPosition + 3),
		std::vector<f32>(shot.myPosition, shot.myPosition + 3));
	EXPECT_TRUE(same(myData->myDangerSets[1], dangers));
	EXPECT_TRUE(same(myData->mySharedDangerSets[1], shared));
	EXPECT_EQ(myData->myDangerSets[0].Count(), 0);

	struct Case
	{
		const char* myType;
		u32 myKey;
		s32 myUnitIndex;
		const char* myPositions;
		const char* myRadii;
	};
	// 0000803f is 1.
	const Case cases[] = {
		{ "PL_CAI_AssumedEnemy", 0, 512, "0000803f0000803f0000803f", nullptr },
		{ "PL_CAI_AssumedEnemy", 0, -1, "0000803f0000803f0000803f", nullptr },
		{ "PL_CAI_AssumedEnemy", 0, 3, "0000803f0000803f", nullptr },
		{ "PL_CAI_UnseenShot", 0, 512, "0000803f0000803f0000803f", nullptr },
		{ "PL_CAI_UnseenShot", 0, 3, "0000803f0000803f", nullptr },
		{ "PL_CAI_DangerSet", 6, 0, "0000803f0000803f", "0000803f" },
		{ "PL_CAI_DangerSet", 1, 0, "0000803f", "0000803f" },
		{ "PL_CAI_DangerSet", 1, 0, "0000803f0000803f", "0000803" },
	};
	for (const Case& c : cases)
	{
		PLCO_PersistentDynamicMember record(c.myType, c.myKey);
		if (c.myRadii)
		{
			record.AddStringParameter("myPositions", c.myPositions);
			record.AddStringParameter("myRadii", c.myRadii);
			record.AddStringParameter("myExpiryTimes", c.myRadii);
		}
		else
		{
			record.AddIntParameter("myUnitIndex", c.myUnitIndex);
			record.AddStringParameter("myPosition", c.myPositions);
			record.AddStringParameter("myViewValues", "0000803f0000803f");
		}
		EXPECT_FALSE(myData->CreateDynamicMember(record)) << c.myType << " " << c.myKey << " " << c.myUnitIndex;
	}
	EXPECT_EQ(myData->myAssumedEnemies.size(), 1u);
	EXPECT_EQ(myData->myUnseenShots.size(), 1u);
	EXPECT_TRUE(same(myData->myDangerSets[1], dangers));
}

// A support-weapon manager's saved state goes to the manager of its index
// (the coast's armour bot has one, the barrage's) when the records are
// applied; a damaged record fails the load, and one whose index names no
// manager, or another weapon's manager, is logged and dropped.
TEST_F(PL_CAI_CommanderAI_DataStepTest, ASupportWeaponsSavedStateGoesToItsManagerAndDamagedOrStrayRecordsAreRefused)
{
	PL_CAI_SupportWeaponManagerBase* manager = nullptr;
	for (const std::unique_ptr<PL_CAI_Manager>& candidate : myData->myManagers)
		manager = manager ? manager : dynamic_cast<PL_CAI_SupportWeaponManagerBase*>(candidate.get());
	ASSERT_NE(manager, nullptr);
	ASSERT_EQ(manager->GetName(), "harborBarrage");

	struct Case
	{
		const char* myName;
		u32 myKey;
		// The parameter changed, and its value (null: left out).
		const char* myParameter;
		const char* myValue;
		bool myLoadedFlag;
		// What applying the records logs; null: nothing.
		const char* myLog;
	};
	const std::string longName(256, 'x');
	// Each record is a sound one (manager 0, the barrage, 15 spent, cooling
	// since 90.5, its last evaluation's fitness 12.5 at a target it found,
	// (310.25, 4, 290.5)) with one parameter changed.
	const Case cases[] = {
		{ "sound", 0, nullptr, nullptr, true, nullptr },
		{ "another weapon's name", 0, "myName", "rocketRun", true, "names manager 0, which manages 'harborBarrage'" },
		{ "an index past the managers", 7, nullptr, nullptr, true, "names manager 7, which does not exist" },
		{ "an index past every bound", 256, nullptr, nullptr, false, nullptr },
		{ "no name", 0, "myName", nullptr, false, nullptr },
		{ "a name too long", 0, "myName", longName.c_str(), false, nullptr },
		{ "a flag of 2", 0, "myReadyFlag", "2", false, nullptr },
		{ "no cooling flag", 0, "myCoolingFlag", nullptr, false, nullptr },
		{ "spent no number", 0, "mySpent", "nan", false, nullptr },
		{ "a last use past the floats", 0, "myLastUse", "1e99", false, nullptr },
		{ "no fitness", 0, "myFitness", nullptr, false, nullptr },
		{ "a target of no number", 0, "myTargetZ", "inf", false, nullptr },
		{ "no found-target mark", 0, "myHasTargetFlag", nullptr, false, nullptr },
	};
	const auto record = [](u32 aKey, const char* aParameter, const char* aValue) {
		auto made = std::make_unique<PLCO_PersistentDynamicMember>("PL_CAI_SupportWeaponState", aKey);
		const std::pair<const char*, const char*> parameters[] = { { "myName", "harborBarrage" }, { "myReadyFlag", "1" }, { "myInUseFlag", "0" },
			{ "myCoolingFlag", "1" }, { "myCooldownEndedFlag", "0" }, { "myFirstUpdateFlag", "0" }, { "mySpent", "15" }, { "myLastUse", "90.5" },
			{ "myHasTargetFlag", "1" }, { "myFitness", "12.5" }, { "myTargetX", "310.25" }, { "myTargetY", "4" }, { "myTargetZ", "290.5" } };
		for (const auto& [name, value] : parameters)
		{
			const bool changedFlag = aParameter && std::strcmp(name, aParameter) == 0;
			if (!changedFlag || aValue)
				made->AddStringParameter(name, changedFlag ? aValue : value);
		}
		return made;
	};
	for (const Case& c : cases)
	{
		myLog.Clear();
		manager->ApplySaved(PL_CAI_SavedSupportWeapon());
		EXPECT_EQ(myData->CreateDynamicMember(*record(c.myKey, c.myParameter, c.myValue)), c.myLoadedFlag) << c.myName << "\n" << myLog.Joined();
		EXPECT_EQ(myLog.Contains("is no support-weapon state"), !c.myLoadedFlag) << c.myName;
		myData->RestoreSupportWeapons();
		EXPECT_TRUE(myData->mySavedSupportWeapons.empty()) << c.myName;
		EXPECT_EQ(myLog.Contains("RestoreSupportWeapons()"), c.myLog != nullptr) << c.myName << "\n" << myLog.Joined();
		if (c.myLog)
		{
			EXPECT_TRUE(myLog.Contains(c.myLog)) << c.myName << "\n" << myLog.Joined();
		}
		const bool appliedFlag = c.myLoadedFlag && !c.myLog;
		EXPECT_EQ(manager->GetSpent(), appliedFlag ? 15.0f : 0.0f) << c.myName;
		EXPECT_EQ(manager->GetCooldown().myLastUse, appliedFlag ? 90.5f : 0.0f) << c.myName;
		EXPECT_EQ(manager->GetCooldown().myFirstUpdateFlag, !appliedFlag) << c.myName;
		// The last evaluation's target and fitness, which a map-aimed
		// manager acts on in later evaluations.
		EXPECT_EQ(manager->GetStoredFitness(), appliedFlag ? 12.5f : -10.0f) << c.myName;
		EXPECT_EQ(manager->GetTarget(), appliedFlag ? QC_Vector3f(310.25f, 4.0f, 290.5f) : QC_Vector3f(0.0f, 0.0f, 0.0f)) << c.myName;
		EXPECT_EQ(manager->HasTarget(), appliedFlag) << c.myName;
	}
	// A second record of one manager is refused.
	ASSERT_TRUE(myData->CreateDynamicMember(*record(0, nullptr, nullptr)));
	EXPECT_FALSE(myData->CreateDynamicMember(*record(0, nullptr, nullptr)));
	EXPECT_TRUE(myLog.Contains("names its manager twice"));
}

// A heard enemy goes when its unit leaves the match. Loaded, it knows its
// unit only by index until the next step looks the unit up; a unit gone
// before that step takes the record with it all the same, as in the bot
// that never stopped.
TEST_F(PL_CAI_CommanderAI_DataStepTest, AHeardEnemyGoesWithItsUnitAlsoBeforeTheFirstStepAfterALoad)
{
	for (const bool loadedFlag : { false, true })
	{
		PL_CAI_GameUnit* enemy = Unit(41, 3, 2, 300.0f, 290.0f, false);
		ASSERT_NE(enemy, nullptr) << myLog.Joined();
		PL_CAI_AssumedEnemy heard;
		heard.myUnitIndex = 41;
		heard.myUnit = enemy;
		heard.myCreationTime = 12.5f;
		myData->myAssumedEnemies = { heard };
		if (loadedFlag)
		{
			PLCO_PersistenceDatabaseWriteLump lump(myData->GetInstanceId());
			ASSERT_TRUE(myData->PersistDynamicMembers(lump)) << myLog.Joined();
			myData->myAssumedEnemies.clear();
			for (s32 i = 0; i < lump.GetDynamicMemberCount(); ++i)
				ASSERT_TRUE(myData->CreateDynamicMember(lump.GetDynamicMember(i))) << myLog.Joined();
			ASSERT_EQ(Assumed(), std::vector<u16>{ 41 });
			ASSERT_EQ(myData->myAssumedEnemies[0].myUnit, nullptr);
		}
		ASSERT_TRUE(myBot->myAI->GetObjects().AgentDestroyed(41));
		EXPECT_TRUE(Assumed().empty()) << "loaded " << loadedFlag;
	}
}

// A platoon's enemy lists go into its saved record as unit ids and come
// back as the bot's units once its first step after the load has them: the
// next step counts the enemies near before it as the bot that never
// stopped. A saved id that names no enemy unit of the bot is dropped; a
// damaged list is logged and dropped, the record still taken.
// A unit that goes before the first step after a load has given the
// platoons their saved members leaves them as it leaves the platoons of the
// match that never stopped: the members' and the commanded units' order,
// and the squad mate that takes the command.
TEST_F(PL_CAI_CommanderAI_DataStepTest, AUnitGoneBeforeTheFirstStepAfterALoadLeavesThePlatoonAsInTheUnbrokenMatch)
{
	PL_CAI_Platoon& platoon = *myData->myPlatoons[0];
	// Units 1 to 5 of the bot, 2 and 3 of one squad (2 commands it).
	const s32 squads[] = { 10, 20, 20, 30, 40 };
	const auto fill = [&] {
		platoon.ClearUnits();
		for (u16 id = 1; id <= 5; ++id)
		{
			PL_CAI_GameUnit* unit = myBot->myAI->GetObjects().GetUnit(id);
			if (!unit)
			{
				PL_CAI_GameObjectContainer::CreateArgs args;
				args.myId = id;
				args.myPlayer = 0;
				args.myTeam = 1;
				args.myHealth = 100;
				args.mySquadId = squads[id - 1];
				unit = myBot->myAI->GetObjects().AgentCreated(args);
			}
			ASSERT_NE(unit, nullptr);
			platoon.AddUnit(unit, false);
		}
	};
	struct Case
	{
		const char* myName;
		std::vector<u32> myGone;
	};
	const Case cases[] = {
		{ "a commanding unit", { 2 } },
		{ "a unit its squad mate commands", { 3 } },
		{ "the first and the last", { 1, 5 } },
		{ "the last, then a commanding unit", { 5, 2 } },
	};
	for (const Case& c : cases)
	{
		fill();
		ASSERT_EQ(platoon.myUnitsToCommandIds, (std::vector<s32>{ 1, 2, 4, 5 })) << c.myName;
		PLCO_PersistenceDatabaseWriteLump lump(myData->GetInstanceId());
		ASSERT_TRUE(myData->PersistDynamicMembers(lump)) << myLog.Joined();
		for (const u32 id : c.myGone)
			ASSERT_TRUE(myBot->myAI->GetObjects().AgentRemove(id));
		const std::vector<s16> members = platoon.myUnitsId;
		const std::vector<s32> commanded = platoon.myUnitsToCommandIds;

		// The bot made anew from the records; the units go before its
		// first step.
		fill();
		platoon.ClearUnits();
		myData->mySavedPlatoonStates.clear();
		for (s32 i = 0; i < lump.GetDynamicMemberCount(); ++i)
		{
			const PLCO_PersistentDynamicMember& record = lump.GetDynamicMember(i);
			if (std::strncmp(record.GetTypeName(), "PL_CAI_Platoon", 14) == 0)
			{
				ASSERT_TRUE(myData->CreateDynamicMember(record)) << myLog.Joined();
			}
		}
		for (const u32 id : c.myGone)
			ASSERT_TRUE(myBot->myAI->GetObjects().AgentRemove(id));
		myData->RestorePlatoonUnits();
		EXPECT_EQ(platoon.myUnitsId, members) << c.myName;
		EXPECT_EQ(platoon.myUnitsToCommandIds, commanded) << c.myName;
	}
}

TEST_F(PL_CAI_CommanderAI_DataStepTest, APlatoonsEnemyListsComeBackAsTheBotsUnitsAndTheNextStepCountsThem)
{
	myArmed.myCanHitClassFlags[PL_CAI_Type::TARGET_GROUND] = true;
	PL_CAI_GameUnit* own = Unit(1, 0, 1, 1000.0f, 1000.0f, true);
	PL_CAI_GameUnit* near = Unit(300, 3, 2, 1100.0f, 1000.0f, true);
	PL_CAI_GameUnit* second = Unit(301, 3, 2, 1000.0f, 1120.0f, true);
	PL_CAI_GameUnit* far = Unit(302, 3, 2, 3000.0f, 3000.0f, true);
	ASSERT_TRUE(own && near && second && far);
	PL_CAI_Platoon& platoon = *myData->myPlatoons[0];
	platoon.AddUnit(own, false);
	StepAt(10.0f, { near, second, far }, { own });
	ASSERT_EQ(platoon.myEnemiesNear, (std::vector<PL_CAI_GameUnit*>{ near, second }));
	// An idle platoon bids with the view of its last update on a mission.
	platoon.myEnemiesInView = { second, near };
	const std::vector<PL_CAI_GameUnit*> inFireRange = platoon.myEnemiesInFireRange;
	PLCO_PersistenceDatabaseWriteLump lump(myData->GetInstanceId());
	ASSERT_TRUE(myData->PersistDynamicMembers(lump)) << myLog.Joined();

	// The platoons of a bot made anew know no unit until its first step.
	const auto forget = [this] {
		for (const std::unique_ptr<PL_CAI_Platoon>& each : myData->myPlatoons)
		{
			each->ClearUnits();
			for (std::vector<PL_CAI_GameUnit*>* list : { &each->myEnemiesNear, &each->myEnemiesInFireRange, &each->myEnemiesInView })
				list->clear();
			each->myEnemiesNearPreviousCount = 0;
		}
		myData->mySavedPlatoonStates.clear();
	};
	forget();
	for (s32 i = 0; i < lump.GetDynamicMemberCount(); ++i)
	{
		const PLCO_PersistentDynamicMember& record = lump.GetDynamicMember(i);
		if (std::strncmp(record.GetTypeName(), "PL_CAI_Platoon", 14) == 0)
		{
			ASSERT_TRUE(myData->CreateDynamicMember(record)) << myLog.Joined();
		}
	}
	myData->RestorePlatoonUnits();
	EXPECT_EQ(platoon.myUnitsId, (std::vector<s16>{ 1 }));
	EXPECT_EQ(platoon.myEnemiesNear, (std::vector<PL_CAI_GameUnit*>{ near, second }));
	EXPECT_EQ(platoon.myEnemiesInFireRange, inFireRange);
	EXPECT_EQ(platoon.myEnemiesInView, (std::vector<PL_CAI_GameUnit*>{ second, near }));
	StepAt(15.0f, { near }, { own });
	EXPECT_EQ(platoon.myEnemiesNearPreviousCount, 2);
	EXPECT_EQ(platoon.myEnemiesNear, (std::vector<PL_CAI_GameUnit*>{ near }));

	// Ids as saved (16 bits, low byte first): 300 an enemy, 1 the bot's
	// own unit, 400 no unit at all.
	struct Case
	{
		const char* myText;
		std::vector<PL_CAI_GameUnit*> myExpected;
		bool myDamagedFlag;
	};
	const Case cases[] = {
		{ "2c0101009001", { near }, false },
		{ "", {}, false },
		{ "2c010002", {}, true },
		{ "2c010", {}, true },
		{ "2c01zz01", {}, true },
	};
	for (const Case& c : cases)
	{
		forget();
		myLog.Clear();
		PLCO_PersistentDynamicMember record("PL_CAI_PlatoonState", 0);
		record.AddIntParameter("platoonIndex", 0);
		record.AddIntParameter("myMissionId", -1);
		record.AddStringParameter("myRecord", "");
		record.AddStringParameter("myClassStrengthRatios", std::string(24, '0').c_str());
		record.AddStringParameter("myEnemiesNear", c.myText);
		EXPECT_TRUE(myData->CreateDynamicMember(record)) << c.myText;
		myData->RestorePlatoonUnits();
		EXPECT_EQ(platoon.myEnemiesNear, c.myExpected) << c.myText;
		EXPECT_EQ(myLog.Contains("holds no list of unit ids in myEnemiesNear"), c.myDamagedFlag) << c.myText << myLog.Joined();
	}
}

// A loaded mission state waits in its platoon for the state built next.
// When the mission ends before any state took it (finished or cleared),
// the record goes with it: the next save holds no state for the platoon,
// as the save of the bot that never stopped, and no later state reads it.
TEST_F(PL_CAI_CommanderAI_DataStepTest, ALoadedMissionStateGoesWhenItsMissionEndsBeforeAStateTookIt)
{
	ASSERT_FALSE(myData->myPlatoons.empty());
	PL_CAI_Platoon& platoon = *myData->myPlatoons[0];
	const std::pair<const char*, void (PL_CAI_Platoon::*)()> endings[] = { { "finished", &PL_CAI_Platoon::MissionFinished },
		{ "cleared", &PL_CAI_Platoon::ClearMission } };
	for (const auto& [name, end] : endings)
	{
		PLCO_PersistentDynamicMember record("PL_CAI_PlatoonState", 0);
		record.AddIntParameter("platoonIndex", 0);
		record.AddIntParameter("myMissionId", 7);
		record.AddStringParameter("myRecord", "02000000");
		record.AddStringParameter("myClassStrengthRatios", std::string(24, '0').c_str());
		ASSERT_TRUE(myData->CreateDynamicMember(record)) << myLog.Joined();
		myData->RestorePlatoonUnits();
		ASSERT_EQ(platoon.myLoadedStateRecord, "02000000") << name;
		platoon.myMissionId = 7;
		(platoon.*end)();

		EXPECT_TRUE(platoon.myLoadedStateRecord.empty()) << name;
		EXPECT_EQ(platoon.myLoadedStateMissionId, PL_CAI_Platoon::NO_MISSION) << name;
		PLCO_PersistenceDatabaseWriteLump lump(myData->GetInstanceId());
		ASSERT_TRUE(myData->PersistDynamicMembers(lump)) << myLog.Joined();
		s32 states = 0;
		for (s32 i = 0; i < lump.GetDynamicMemberCount(); ++i)
		{
			const PLCO_PersistentDynamicMember& saved = lump.GetDynamicMember(i);
			if (std::strcmp(saved.GetTypeName(), "PL_CAI_PlatoonState") != 0 || saved.GetIntParameter("platoonIndex") != 0)
				continue;
			++states;
			EXPECT_EQ(saved.GetIntParameter("myMissionId"), PL_CAI_Platoon::NO_MISSION) << name;
			EXPECT_STREQ(saved.GetParameter("myRecord"), "") << name;
		}
		EXPECT_EQ(states, 1) << name;
	}
}

// A platoon that takes again the mission whose state it built last keeps
// the state it has: the Idle state after an idle phase. A load keeps which
// mission that was, so the loaded platoon goes on with the state of the
// platoon that never stopped: the mission state built anew from its
// record, or the Idle state, whether the mission was taken again before
// the save or after the load.
TEST_F(PL_CAI_CommanderAI_DataStepTest, APlatoonKeepsAfterALoadTheStateItHadForAMissionTakenAgain)
{
	ASSERT_FALSE(myData->myPlatoons.empty());
	PL_CAI_Platoon& platoon = *myData->myPlatoons[0];
	PL_CAI_Zone zone;
	zone.myId = 40;
	zone.myPosition = QC_Vector3f(500.0f, 0.0f, 500.0f);
	PL_CAI_Mission capture = PL_CAI_Mission();
	capture.myMissionType = PL_CAI_Platoon::MISSION_CAPTURE;
	capture.myMissionId = 7;
	capture.myTargetType = PL_CAI_Platoon::TARGET_ZONE;
	capture.myTargetId = 40;
	// The state after the mission is taken (again) and the next update.
	const auto takeMission = [&] {
		platoon.SetMission(capture);
		platoon.UpdateMissionState();
	};
	struct Case
	{
		const char* myName;
		bool myFinishedFlag;
		bool myTakenAgainBeforeTheSaveFlag;
	};
	const Case cases[] = {
		{ "on the mission its state was built for", false, false },
		{ "on the mission taken again, in the Idle state", true, true },
		{ "idle, taking the mission again after the load", true, false },
	};
	for (const Case& c : cases)
	{
		myData->myNeutralVictoryLocations = { &zone };
		platoon.MissionFinished();
		platoon.myStateMissionId = PL_CAI_Platoon::NO_STATE_MISSION;
		takeMission();
		ASSERT_NE(dynamic_cast<PL_CAI_Platoon_State_Capture_Area*>(platoon.GetState()), nullptr) << c.myName;
		if (c.myFinishedFlag)
			platoon.MissionFinished();
		if (c.myTakenAgainBeforeTheSaveFlag)
			takeMission();
		const s32 savedMissionId = platoon.GetMissionId();
		PLCO_PersistenceDatabaseWriteLump lump(myData->GetInstanceId());
		ASSERT_TRUE(myData->PersistDynamicMembers(lump)) << myLog.Joined();

		// The platoon that never stopped.
		takeMission();
		const std::type_info& unbroken = typeid(*platoon.GetState());
		const std::string unbrokenRecord = platoon.GetState()->WriteRecord();

		// The platoon made anew (Idle, no state built yet) with its mission
		// from the brain's record, then the commander data's records.
		platoon.MissionFinished();
		platoon.myStateMissionId = PL_CAI_Platoon::NO_STATE_MISSION;
		platoon.myMission = capture;
		platoon.myMissionId = savedMissionId;
		myData->mySavedPlatoonStates.clear();
		for (s32 i = 0; i < lump.GetDynamicMemberCount(); ++i)
		{
			const PLCO_PersistentDynamicMember& record = lump.GetDynamicMember(i);
			if (std::strcmp(record.GetTypeName(), "PL_CAI_PlatoonState") == 0)
			{
				ASSERT_TRUE(myData->CreateDynamicMember(record)) << myLog.Joined();
			}
		}
		myData->RestorePlatoonUnits();
		takeMission();
		ASSERT_NE(platoon.GetState(), nullptr) << c.myName;
		EXPECT_EQ(typeid(*platoon.GetState()), unbroken) << c.myName << ": " << typeid(*platoon.GetState()).name();
		EXPECT_EQ(platoon.GetState()->WriteRecord(), unbrokenRecord) << c.myName;
		EXPECT_EQ(platoon.myStateMissionId, 7) << c.myName;
		EXPECT_FALSE(myLog.Contains("cannot take back")) << c.myName << myLog.Joined();
	}
	myData->myNeutralVictoryLocations.clear();
}

TEST_F(PL_CAI_CommanderAI_DataStepTest, GroupGeometryKeepsItsCacheWithinTheStepAndNeverDividesByZero)
{
	QI_Time::ourCurrentTime = 200.0f;
	PL_CAI_GameUnit* a = Unit(10, 3, 2, 300.0f, 300.0f, true);
	PL_CAI_GameUnit* c = Unit(12, 3, 2, 320.0f, 300.0f, true);
	ASSERT_TRUE(a && c);
	// Every unit rates 0 (no toughness in the statistics): the centre is
	// the plain mean.
	PL_CAI_UnitStatistics zero;
	zero.myTypes.resize(1);
	myArmed.myTypeId = 0;
	PL_CAI_EnemyGroup group(a, 300.0f, 300.0f, 0.0f, 20.0f, &zero);
	group.AddUnit(c, 320.0f, 300.0f, 0.0f);
	const PL_CAI_EnemyGroup::Circle circle = group.GroupCircle();
	EXPECT_FLOAT_EQ(circle.myX, 310.0f);
	EXPECT_FLOAT_EQ(circle.myZ, 300.0f);
	EXPECT_FLOAT_EQ(circle.myRadius, 18.0f);
	EXPECT_EQ(group.GroupStrength(), 0.0f);
	// Units that move keep the stored circle for the rest of the step.
	a->myPosition = QC_Vector3f(900.0f, 0.0f, 900.0f);
	EXPECT_FLOAT_EQ(group.GroupCircle().myX, 310.0f);
	EXPECT_TRUE(group.IsCacheValid());
	a->myMeasuredSpeed = 4.0f;
	c->myMeasuredSpeed = 2.0f;
	EXPECT_FLOAT_EQ(group.GroupMeanSpeed(), 3.0f);

	// FindUnit: an own unit before a visible enemy of the same id (the own
	// one outside the slots); the closest of two equally near locations is
	// the first.
	PL_CAI_BaseUnit::Identity twinIdentity;
	twinIdentity.myId = 10;
	PL_CAI_GameUnit twin(0, twinIdentity);
	myData->ClearPerStepLists();
	myData->myVisibleEnemies = { a };
	myData->myOwnUnits = { &twin };
	EXPECT_EQ(myData->FindUnit(10), &twin);
	EXPECT_EQ(myData->FindEnemyUnit(10), a);
	// The platoon of an id (16-bit) and of a unit (its unit-id list); a unit
	// in none is free at the next step.
	ASSERT_GE(myData->myPlatoons.size(), 2u);
	PL_CAI_Platoon& second = *myData->myPlatoons[1];
	second.myUnitsId = { 4, 10 };
	EXPECT_EQ(myData->FindPlatoon(u16(second.GetId())), &second);
	EXPECT_EQ(myData->FindPlatoon(u16(60000)), nullptr);
	EXPECT_EQ(myData->FindPlatoonOfUnit(twin), &second);
	EXPECT_EQ(myData->FindPlatoonOfUnit(*c), nullptr);
	second.myUnitsId.clear();
	myData->myOwnUnits.clear();
	PL_CAI_Zone first(0), other(0);
	first.myPosition = QC_Vector3f(100.0f, 0.0f, 0.0f);
	other.myPosition = QC_Vector3f(-100.0f, 0.0f, 0.0f);
	EXPECT_EQ(PL_CAI_CommanderAI_Data::ClosestVictoryLocation(0.0f, 0.0f, { &first, &other }), &first);
	EXPECT_EQ(PL_CAI_CommanderAI_Data::ClosestVictoryLocation(0.0f, 0.0f, {}), nullptr);
	// No victory locations: logged, none.
	myLog.Clear();
	EXPECT_EQ(myData->GetVictoryLocationClosestToPosition(0.0f, 0.0f), nullptr);
	EXPECT_TRUE(myLog.Contains("There are no VictoryLocations in this mission"));
	// An aim error below 0.1 leaves a position as it is.
	myData->myParameters.myLeadSkillSuckageFactor = 0.05f;
	f32 x = 500.0f, z = 600.0f;
	myData->ScatterPosition(x, z);
	EXPECT_EQ(x, 500.0f);
	EXPECT_EQ(z, 600.0f);
}

TEST_F(PL_CAI_CommanderAI_DataStepTest, AHoverGroupLongUnseenIsAnArtilleryTargetOnlyWhileItStandsInTheForest)
{
	PL_CAI_Type hover = myArmed;
	hover.myMovementClass = PL_CAI_Type::MOVEMENT_AMPHIBIOUS;
	PL_CAI_GameUnit* unit = Unit(40, 3, 2, 600.0f, 300.0f, false);
	ASSERT_NE(unit, nullptr);
	unit->myType = &hover;
	QI_Time::ourCurrentTime = 100.0f;
	myData->myEnemyGroups.clear();
	myData->myEnemyGroups.push_back(std::make_unique<PL_CAI_EnemyGroup>(unit, 600.0f, 300.0f, 0.0f, 50.0f, nullptr));
	// The ground map's cell of (600, 300) is (200, 100).
	std::vector<u8> ground(512 * 512, 0);
	struct Case
	{
		u8 myCellBits;
		size_t myTargets;
	};
	const Case cases[] = { { 0x80, 1 }, { 0x7f, 0 } };
	for (const Case& c : cases)
	{
		ground[100 * 512 + 200] = c.myCellBits;
		PLG_Unit::ourForestMap = ground.data();
		std::vector<f32> positions;
		std::vector<f32> weights;
		myBot->myAI->GetCommander()->GetBrain()->SelectArtilleryTargets(positions, weights);
		PLG_Unit::ourForestMap = nullptr;
		size_t atGroup = 0;
		for (size_t i = 0; i + 1 < positions.size(); i += 2)
			atGroup += positions[i] == 600.0f && positions[i + 1] == 300.0f ? 1 : 0;
		EXPECT_EQ(atGroup, c.myTargets) << int(c.myCellBits);
	}
}
