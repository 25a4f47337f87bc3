// A platoon's state fighting at a zone and defending one, among the
// commander data's units on a position map that records every ring it is
// asked for and offers places on it: which enemies are near a sub-area,
// approaching it or bound to its fortifications, which sub-area the platoon
// fights at and keeps, how it spreads when it has none, what a threat to a
// held zone is answered with, and where the holders stand.
#include "PL_CAI_Platoon.h"
#include "PL_CAI_Platoon_State_Idle.h"

#include "PLCO_DemoHarborMission.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_RecordingGame.h"
#include "PLCO_RecordingPlayer.h"
#include "PLCO_TeamPair.h"
#include "PL_CAI_AIFileFixture.h"
#include "PL_CAI_BaseUnit_AnalyzerComponent.h"
#include "PL_CAI_EnemyGroup.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_PlatoonFixture.h"
#include "PL_CAI_PositionSearch.h"
#include "PL_CAI_Zone.h"
#include "QC_Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
	// Records each ring asked for and offers four places on it, a quarter
	// turn apart.
	class RingMap : public PL_CAI_PlatoonPositions::PositionMap
	{
	public:
		// One recorded search. Only the centre and the two ring bounds are kept, so a test can
		// tell where and in which band a place was sought, but not for which movement class or
		// with which other arguments.
		struct Call
		{
			QC_Vector3f myCentre;
			f32 myMin = 0.0f;
			f32 myMax = 0.0f;
		};
		// Ignores terrain, spacing and counts, and places the four points halfway between the
		// ring's bounds. A ring [0, 15] yields places 7.5 from the centre, a ring [45, 75] places
		// 60 from it, so a unit's destination also tells which band it was given.
		s32 SearchPositions(s32, PL_CAI_PlatoonPositions::Points& someOut, const QC_Vector3f& aCentre, f32 aMin, f32 aMax, s32, s32,
			const QC_Vector3f&, bool, s32, const QC_Vector2f*) const override
		{
			myCalls.push_back({ aCentre, aMin, aMax });
			const f32 r = 0.5f * (aMin + aMax);
			// The offsets are flat, so their y is added to the world's z.
			for (const QC_Vector2f& offset : { QC_Vector2f(r, 0.0f), QC_Vector2f(0.0f, r), QC_Vector2f(-r, 0.0f), QC_Vector2f(0.0f, -r) })
				(void)someOut.Add(QC_Vector2f(aCentre.x + offset.x, aCentre.z + offset.y));
			return PL_CAI_POS_OK;
		}
		// The same value everywhere, equal to the terrain id that Make gives each unit, so no
		// place is refused for lying on other ground.
		s32 GetTerrainValue(s32, const QC_Vector3f&) const override { return 1; }
		bool LineTest(s32, const QC_Vector3f&, const QC_Vector3f&) const override { return true; }

		// The calls whose centre is (x, z).
		std::vector<Call> At(f32 anX, f32 aZ) const
		{
			// Compares floats exactly. That works because the tests ask for centres they set
			// themselves, such as 200 or 800, which come back without any arithmetic on them.
			std::vector<Call> found;
			for (const Call& call : myCalls)
				if (call.myCentre.x == anX && call.myCentre.z == aZ)
					found.push_back(call);
			return found;
		}
		// Mutable because SearchPositions is const in the interface and still has to record. The
		// list grows until a test clears it; Start does not, so a test that runs several cases
		// must do so itself.
		mutable std::vector<Call> myCalls;
	};

	// The tests use 0 as the owner of a sub-area that belongs to neither team.
	constexpr s32 locOwnTeam = 1;
	constexpr s32 locEnemyTeam = 2;

	class PL_CAI_PlatoonZoneTest : public PL_CAI_PlatoonFixture
	{
	protected:
		// The bot (team 1) with one platoon of the given mission type and
		// an Idle state that searches on the ring map.
		void Start(bool aSinglePlayerFlag, s32 aMissionType, const PLCO_MissionInfo* aMission = nullptr)
		{
			// A fixed seed, so that whatever the state draws is the same in each run.
			QC_Random::Seed(63);
			WriteMinimalBotFiles();
			PL_CAI_CommanderAI_Data::Setup setup;
			setup.mySinglePlayerFlag = aSinglePlayerFlag;
			setup.myMission = aMission;
			// A fatal assertion in a helper only leaves that helper. This wrapper makes Start stop
			// as well, instead of going on with a commander that was not built.
			ASSERT_NO_FATAL_FAILURE(MakeCommander(setup));
			// With stance 0 single units are sent off to watch own sub-areas, which would add
			// searches the other tests do not expect. A test that wants stance 0 has to set it
			// after Start.
			myData->myParameters.myAIScriptStance = 1;
			PLCO_PlayerInfo* record = myPlayer.GetPlayerInfo();
			ASSERT_NE(record, nullptr);
			record->myTeam = locOwnTeam;
			ASSERT_NO_FATAL_FAILURE(MakePlatoon(&myWrapper));
			myPlatoon->myMission.myMissionType = aMissionType;
			// Replaces the state of an earlier Start, so target, assignments and flags do not
			// carry over from one case to the next when a test calls Start in its loop.
			myState.reset(PL_CAI_Platoon_State_Idle::Create(myPlatoon.get(), myData, &myWrapper));
			ASSERT_NE(myState, nullptr);
			// Must follow Create: the state is new and would otherwise not search on the recording
			// map.
			myState->myPositionMap = &myMap;
			// A new zone for each Start, so that the sub-areas a case adds are counted from index
			// 0 again, which the expected target indices rely on.
			myZone = NewZone();

			// Own tanks hit ground; the enemy is a ground unit that captures
			// zones and shoots back.
			myOwn.myMovementClass = PL_CAI_Type::MOVEMENT_GROUND_VEHICLE;
			myOwn.myTargetClass = PL_CAI_Type::TARGET_GROUND;
			myOwn.myCanHitClassFlags[PL_CAI_Type::TARGET_GROUND] = true;
			myOwn.myHasShooterFlag = true;
			myOwn.myHasMoverFlag = true;
			myOwn.mySpeed = 5.0f;
			myOwn.myMetaCategory = 2;
			myEnemy.myTargetClass = PL_CAI_Type::TARGET_GROUND;
			myEnemy.myCanHitClassFlags[PL_CAI_Type::TARGET_GROUND] = true;
			myEnemy.myIsZoneCapturerFlag = true;
			myEnemy.myMetaCategory = 2;
		}

		// A defending platoon with one unit at (500, 100), and one sub-area
		// of radius 20 at (500, 500) whose fortification 7 an ally mans.
		void StartDefence()
		{
			Start(false, PL_CAI_Platoon::MISSION_DEFEND);
			Own(1, 500.0f, 100.0f);
			AddSubArea(11, 500.0f, 20.0f, locOwnTeam, { 7 });
			// With fortification 7 manned there is no gap to fill, so a platoon that has no threat
			// to answer simply holds around the sub-area's centre.
			myData->myTeammateFortifications.push_back(FortificationUnit(200, 500.0f, 7));
		}

		// All sub-areas lie on the line z = 500, so distances between them, and to units on that
		// line, are plain differences in x. The index of a sub-area is the order in which it was
		// added.
		PL_CAI_PerimeterPoint& AddSubArea(s32 anId, f32 anX, f32 aRadius, s32 anOwner, std::vector<s32> someFortifications = {})
		{
			PL_CAI_PerimeterPoint point;
			point.myId = anId;
			point.myPosition = QC_Vector3f(anX, 0.0f, 500.0f);
			point.myRadius = aRadius;
			point.myOwnerTeam = anOwner;
			point.myFortificationIds = std::move(someFortifications);
			myZone->myPerimeterPoints.push_back(point);
			return myZone->myPerimeterPoints.back();
		}

		PL_CAI_GameUnit* Make(u16 anId, const PL_CAI_Type& aType, f32 anX, f32 aZ, s32 aSquad)
		{
			// The squad id is passed through as given: the platoon's and the allies' units use
			// their own id and so stand alone in their squad, enemies have -1.
			PL_CAI_GameUnit* unit = NewUnit(anId, aType, QC_Vector3f(anX, 0.0f, aZ), aSquad);
			unit->myLastValidTerrainId = 1;
			return unit;
		}
		// An ally's unit bound to the fortification, at (x, 500).
		PL_CAI_GameUnit* FortificationUnit(u16 anId, f32 anX, s32 aFortification)
		{
			// The caller still has to put the unit in myTeammateFortifications; until then the
			// fortification counts as lacking its unit.
			PL_CAI_GameUnit* unit = Make(anId, myOwn, anX, 500.0f, anId);
			unit->myFortificaitonId = aFortification;
			return unit;
		}
		// One of the platoon's commanded units, idle.
		PL_CAI_GameUnit* Own(u16 anId, f32 anX, f32 aZ = 500.0f)
		{
			PL_CAI_GameUnit* unit = Make(anId, myOwn, anX, aZ, anId);
			Enlist(unit);
			unit->myCurrentOrder = PL_CAI_BaseUnit::ORDER_IDLE;
			return unit;
		}
		// An enemy the team sees, in an enemy group of its own; bound to a
		// fortification when aFortification is not -1.
		PL_CAI_GameUnit* Enemy(u16 anId, f32 anX, f32 aZ, s32 aFortification = -1, f32 aFirePower = 1.0f, const PL_CAI_Type* aType = nullptr)
		{
			// Without a type of its own the enemy is the zone-capturing ground unit that Start
			// describes.
			PL_CAI_GameUnit* unit = Make(anId, aType ? *aType : myEnemy, anX, aZ, -1);
			unit->myIsVisibleFlag = true;
			unit->myFortificaitonId = aFortification;
			unit->myAnalyzer = std::make_unique<PL_CAI_BaseUnit_AnalyzerComponent>(nullptr, *unit);
			// The fire power is what makes one enemy stronger than another when the state weighs
			// sub-areas or picks whom to answer.
			unit->myAnalyzer->myFirePower = aFirePower;
			(aFortification == -1 ? myData->myVisibleEnemies : myData->myEnemyFortifications).push_back(unit);
			// The group is centred on the unit as it stands now. A test that later moves the unit
			// by hand leaves the group's centre behind.
			myData->myEnemyGroups.push_back(std::make_unique<PL_CAI_EnemyGroup>(unit, anX, aZ, 1.0f, 50.0f, nullptr));
			return unit;
		}
		// Empties all three lists Enemy writes to. Clearing only some of them would let an enemy
		// of the previous case still be found, through its group or its fortification.
		void ClearEnemies()
		{
			myData->myVisibleEnemies.clear();
			myData->myEnemyFortifications.clear();
			myData->myEnemyGroups.clear();
		}

		// Members are built in the order they are declared: myPlayer takes myTable and myTeams,
		// and myWrapper points at myPlayer and myGame, so each must stay below what it uses.
		PLCO_PlayerInfoTable myTable;
		PLCO_TeamPair myTeams;
		PLCO_RecordingPlayer myPlayer{ myTable, 2, myTeams, -1.0f };
		PLCO_RecordingGame myGame{ true };
		PL_CAI_GameWrapper myWrapper{ 0, &myPlayer, &myGame, nullptr };
		// The zone of the test's sub-areas.
		PL_CAI_Zone* myZone = nullptr;
		RingMap myMap;
		PL_CAI_Type myOwn;
		PL_CAI_Type myEnemy;
	};
}

// Runs each case twice, with the sub-area owned by the enemy and by nobody. An enemy-owned one is
// worth fighting at even when empty, so only the unowned one shows whether the enemy unit alone
// makes it active.
TEST_F(PL_CAI_PlatoonZoneTest, EngagingSortsEnemiesIntoNearApproachingAndFortificationUnits)
{
	Start(true, PL_CAI_Platoon::MISSION_CAPTURE);
	Own(1, 500.0f, 300.0f);
	// One sub-area of radius 10 at (500, 500) whose fortification is 7.
	AddSubArea(11, 500.0f, 10.0f, locEnemyTeam, { 7 });
	struct Case
	{
		const char* myName;
		// Measured along +x from the sub-area's centre, so 14 puts the enemy at (514, 500), 4
		// outside the radius of 10.
		f32 myDistance;
		// The fortification the enemy is bound to, or -1 for an enemy that moves freely.
		s32 myFortification;
		// The state fights it (near, approaching or a fortification unit).
		bool myListedFlag;
		bool myNearFlag;
		// It alone makes an unowned sub-area one to fight at.
		bool myActiveFlag;
	};
	const Case cases[] = {
		{ "14 from the centre is near", 14.0f, -1, true, true, true },
		{ "95 from the centre approaches (below 10 + 100)", 95.0f, -1, true, false, false },
		{ "115 from the centre is in no list", 115.0f, -1, false, false, false },
		{ "bound to the sub-area's fortification", 2.0f, 7, true, false, true },
		{ "bound to another fortification, deep inside", 2.0f, 9, false, false, false },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		for (const s32 owner : { locEnemyTeam, 0 })
		{
			SCOPED_TRACE(owner);
			myZone->myPerimeterPoints[0].myOwnerTeam = owner;
			ClearEnemies();
			myMap.myCalls.clear();
			const PL_CAI_GameUnit* enemy = Enemy(100, 500.0f + c.myDistance, 500.0f, c.myFortification);
			// The index is set on both sides of ResetTarget, so EngageEnemyGroup begins with
			// sub-area 0 as its current target, whatever the reset does to the index.
			myState->myTargetSubAreaIndex = 0;
			myState->ResetTarget();
			myState->myTargetSubAreaIndex = 0;
			// Cleared so that a true value after the call can only come from this call.
			myState->myNearEnemiesFlag = false;
			myState->EngageEnemyGroup(*myZone);

			// For the unowned sub-area this leaves the enemy 14 away and the one bound to
			// fortification 7. The enemy 95 away is approaching, which is not enough to start a
			// fight.
			const bool fightsFlag = owner == locEnemyTeam || c.myActiveFlag;
			EXPECT_EQ(myState->myTargetSubAreaIndex, fightsFlag ? 0 : -1);
			if (!fightsFlag)
			{
				// Nothing to fight at: the platoon spreads over the quiet
				// sub-area and forgets its target.
				EXPECT_EQ(myState->myTargetUnitId, -1);
				EXPECT_FALSE(myMap.At(500.0f, 500.0f).empty());
				continue;
			}
			// With an enemy-owned sub-area and an enemy in no list, such as the one 115 away, the
			// platoon still goes there but has no unit as its target.
			EXPECT_EQ(myState->myTargetUnitId, c.myListedFlag ? 100 : -1);
			EXPECT_EQ(myState->myNearEnemiesFlag, c.myNearFlag);
			// The units take places around the enemy they fight, else in
			// the sub-area.
			const QC_Vector3f centre = c.myListedFlag ? enemy->myPosition : QC_Vector3f(500.0f, 0.0f, 500.0f);
			EXPECT_FALSE(myMap.At(centre.x, centre.z).empty());
		}
	}
}

// The same state runs through all frames without a reset, since the test is about what it
// remembers. Reordering the frames changes what they prove.
TEST_F(PL_CAI_PlatoonZoneTest, TheSubAreaFoughtAtIsKeptWhileItStaysActive)
{
	Start(false, PL_CAI_Platoon::MISSION_CAPTURE);
	Own(1, 500.0f, 100.0f);
	AddSubArea(11, 200.0f, 20.0f, 0);
	AddSubArea(12, 800.0f, 20.0f, 0);
	// 3 from the second centre, well within its radius of 20, and 603 from the first.
	PL_CAI_GameUnit* enemy = Enemy(100, 803.0f, 500.0f);
	struct Frame
	{
		const char* myName;
		s32 myFirstOwner;
		QC_Vector3f myEnemyAt;
		s32 myExpected;
	};
	// In the second frame a fresh choice would fall on the first sub-area, which is active and has
	// no enemy near it, so the expected 1 shows that the earlier choice is kept. In the last frame
	// the enemy stands about 583 from both centres, too far to keep the second one active.
	const Frame frames[] = {
		{ "only the second is active", 0, QC_Vector3f(803.0f, 0.0f, 500.0f), 1 },
		{ "the first, weaker, becomes active: the second is kept", locEnemyTeam, QC_Vector3f(803.0f, 0.0f, 500.0f), 1 },
		{ "the enemy leaves the second: the platoon turns to the first", locEnemyTeam, QC_Vector3f(500.0f, 0.0f, 1000.0f), 0 },
	};
	for (const Frame& f : frames)
	{
		SCOPED_TRACE(f.myName);
		myZone->myPerimeterPoints[0].myOwnerTeam = f.myFirstOwner;
		enemy->myPosition = f.myEnemyAt;
		myState->EngageEnemyGroup(*myZone);
		EXPECT_EQ(myState->myTargetSubAreaIndex, f.myExpected);
	}
}

// Both sub-areas are active from the start, so the choice depends on the mission type alone. The
// weakest and the nearest are made to differ: the first has no enemy near it, the second has one
// but lies closer to the platoon.
TEST_F(PL_CAI_PlatoonZoneTest, ABreakPlatoonFightsAtTheNearestActiveSubAreaTheOthersAtTheWeakest)
{
	struct Case
	{
		s32 myMissionType;
		s32 myExpected;
	};
	const Case cases[] = {
		{ PL_CAI_Platoon::MISSION_CAPTURE, 0 },
		{ PL_CAI_Platoon::MISSION_DEFEND, 0 },
		{ PL_CAI_Platoon::MISSION_BREAK, 1 },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myMissionType);
		Start(false, c.myMissionType);
		// Both owned by the enemy; an enemy at the second makes it the
		// stronger, the platoon's unit is nearer to it.
		PL_CAI_PerimeterPoint& first = AddSubArea(11, 200.0f, 20.0f, locEnemyTeam);
		PL_CAI_PerimeterPoint& second = AddSubArea(12, 800.0f, 20.0f, locEnemyTeam);
		myData->myPerimeterPoints = { &first, &second };
		PL_CAI_GameUnit* unit = Own(1, 700.0f, 500.0f);
		// One distance for each entry of myPerimeterPoints, in that order: 700 - 200 = 500 to the
		// first and 800 - 700 = 100 to the second. They are set by hand and have to be changed
		// together with the positions.
		unit->myZoneDistances = { 500.0f, 100.0f };
		Enemy(100, 805.0f, 500.0f);
		// Checks the premise of the test. If both sub-areas were equally strong, the expected 0
		// for the capture and defend platoons would prove nothing.
		ASSERT_GT(myData->EnemyUnitStrengthNear(40.0f, 800.0f, 500.0f), myData->EnemyUnitStrengthNear(40.0f, 200.0f, 500.0f));
		myState->EngageEnemyGroup(*myZone);
		EXPECT_EQ(myState->myTargetSubAreaIndex, c.myExpected);
		// Called by hand so that the next case can Start afresh. SetUp does not run in between,
		// and gtest calls TearDown once more after the body.
		TearDown();
	}
}

// The state counts how often a unit's nearest sub-area changes against the one it was assigned to.
// The first change is followed; at the second the unit is sent back, although it still stands
// nearer to the other one.
TEST_F(PL_CAI_PlatoonZoneTest, ASpreadUnitWhoseSubAreaFlipsTwiceReturnsToItAndTakesABandZeroPlace)
{
	Start(false, PL_CAI_Platoon::MISSION_ATTACK);
	// Two quiet sub-areas (radius 20: places within 15 in band 0, 45 to 75
	// in band 2), two units at the first, one at the second.
	AddSubArea(11, 200.0f, 20.0f, 0);
	AddSubArea(12, 800.0f, 20.0f, 0);
	PL_CAI_GameUnit* flipper = Own(1, 210.0f);
	Own(2, 220.0f);
	Own(3, 790.0f);

	struct Frame
	{
		const char* myName;
		f32 myFlipperX;
		// The rings asked for around the first sub-area.
		std::vector<std::pair<f32, f32>> myFirstRings;
		// The x of the sub-area the unit is sent to. Its destination may lie anywhere up to 75
		// from it, the outer bound of band 2.
		f32 myFlipperGoesTo;
	};
	const Frame frames[] = {
		{ "two at the first: one holds, one in band 2", 210.0f, { { 0.0f, 15.0f }, { 45.0f, 75.0f } }, 200.0f },
		{ "the unit is nearer the second now", 790.0f, { { 0.0f, 15.0f } }, 800.0f },
		{ "again: it goes back, both in band 0", 790.0f, { { 0.0f, 15.0f } }, 200.0f },
	};
	for (const Frame& f : frames)
	{
		SCOPED_TRACE(f.myName);
		// Nothing moves the units between frames, so the test puts the unit where it should stand.
		// At 790 it is 10 from the second centre and 590 from the first.
		flipper->myPosition = QC_Vector3f(f.myFlipperX, 0.0f, 500.0f);
		myMap.myCalls.clear();
		myState->EngageEnemyGroup(*myZone);
		std::vector<std::pair<f32, f32>> rings;
		for (const RingMap::Call& call : myMap.At(200.0f, 500.0f))
			rings.emplace_back(call.myMin, call.myMax);
		// Compares the number and order of the searches too: in the last frame one search of band
		// 0 around the first sub-area is all that is made there, although two units belong to it
		// again.
		EXPECT_EQ(rings, f.myFirstRings);
		// The centres are 600 apart, so a destination within 75 of one cannot be taken for a place
		// at the other.
		EXPECT_LE(std::fabs(flipper->myDestination.x - f.myFlipperGoesTo), 75.0f);
	}
}

// The sub-area's radius is 20 and the foes stand on a line east of it. The cases bracket both
// borders of a threat: between 14 and 16 from the centre on the inside, and between 169 and 171 on
// the outside.
TEST_F(PL_CAI_PlatoonZoneTest, DefendingAnswersOnlyEnemiesThatThreatenASubArea)
{
	StartDefence();
	// Differs from the usual enemy only in that it captures no zones.
	PL_CAI_Type bystander = myEnemy;
	bystander.myIsZoneCapturerFlag = false;

	struct Foe
	{
		f32 myDistance;
		s32 myFortification;
		f32 myFirePower;
		// Defaults to true, so that a case has to name it only for a foe that does not capture.
		bool myCapturerFlag = true;
	};
	// Negative, so that they cannot be mistaken for a foe's index, which starts at 0.
	enum : s32
	{
		HOLDS = -1,
		NO_ORDERS = -2,
	};
	struct Case
	{
		const char* myName;
		std::vector<Foe> myFoes;
		// The foe answered, or HOLDS / NO_ORDERS.
		s32 myExpected;
	};
	const Case cases[] = {
		{ "4 inside the radius threatens", { { 16.0f, -1, 1.0f } }, 0 },
		{ "6 inside is near but threatens nothing", { { 14.0f, -1, 1.0f } }, HOLDS },
		{ "a near enemy is answered once another threatens", { { 14.0f, -1, 5.0f }, { 100.0f, -1, 1.0f } }, 0 },
		{ "the stronger approaching one is answered first", { { 14.0f, -1, 1.0f }, { 100.0f, -1, 5.0f } }, 1 },
		{ "a bound enemy deep inside is in no list", { { 2.0f, 9, 9.0f }, { 100.0f, -1, 1.0f } }, 1 },
		{ "a bound enemy alone threatens nothing", { { 2.0f, 9, 9.0f } }, HOLDS },
		{ "149 outside the radius threatens", { { 169.0f, -1, 1.0f } }, 0 },
		{ "151 outside the radius does not", { { 171.0f, -1, 1.0f } }, HOLDS },
		{ "a threat by no zone capturer gets no answer", { { 16.0f, -1, 1.0f, false } }, NO_ORDERS },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		// Platoon and state are kept for all cases; just the enemies and the recorded searches
		// start anew.
		ClearEnemies();
		myMap.myCalls.clear();
		std::vector<const PL_CAI_GameUnit*> foes;
		for (size_t k = 0; k < c.myFoes.size(); ++k)
		{
			const Foe& foe = c.myFoes[k];
			// Keeps the foes in the order of the case, so that myExpected can be used as an index
			// here. The ids follow the same order, from 100 on.
			foes.push_back(
				Enemy(u16(100 + k), 500.0f + foe.myDistance, 500.0f, foe.myFortification, foe.myFirePower, foe.myCapturerFlag ? nullptr : &bystander));
		}
		myState->DefendGroupArea(*myZone);
		if (c.myExpected == NO_ORDERS)
		{
			// Without orders no place is sought at all, not even in the sub-area, which is what
			// sets this apart from holding.
			EXPECT_TRUE(myMap.myCalls.empty());
			continue;
		}
		// The platoon has one unit, so one answer means one search. The size has to be checked
		// before the first call is read.
		ASSERT_EQ(myMap.myCalls.size(), 1u);
		const QC_Vector3f centre = c.myExpected == HOLDS ? QC_Vector3f(500.0f, 0.0f, 500.0f) : foes[size_t(c.myExpected)]->myPosition;
		EXPECT_EQ(myMap.myCalls[0].myCentre.x, centre.x);
		EXPECT_EQ(myMap.myCalls[0].myCentre.z, centre.z);
	}
}

// The near radius is the enemy's minimum range held between 20 and 40: 10 is raised to 20, 30
// stays, 55 is cut to 40, and an enemy without a shooter gets the lower bound.
TEST_F(PL_CAI_PlatoonZoneTest, TheAnswerToAThreatKeepsTheEnemysMinimumRangeWithinTwentyAndForty)
{
	StartDefence();
	struct Case
	{
		const char* myName;
		bool myShooterFlag;
		f32 myMinRange;
		f32 myNearRadius;
	};
	const Case cases[] = {
		{ "no shooter", false, 0.0f, 20.0f },
		{ "minimum range 10", true, 10.0f, 20.0f },
		{ "minimum range 30", true, 30.0f, 30.0f },
		{ "minimum range 55", true, 55.0f, 40.0f },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		PL_CAI_Type type = myEnemy;
		if (c.myShooterFlag)
		{
			type.myShooters.resize(1);
			type.myShooters[0].myMinRange = c.myMinRange;
			type.myShooters[0].myMaxRange = 200.0f;
			// Has to name the shooter just added, since the range is read from the best one.
			type.myBestShooterIndex = 0;
		}
		ClearEnemies();
		myMap.myCalls.clear();
		// 16 from the centre of a sub-area of radius 20, which is just far enough out to count as
		// a threat and be answered.
		Enemy(100, 516.0f, 500.0f, -1, 1.0f, &type);
		myState->DefendGroupArea(*myZone);
		// One unit: a single place in band 0, [0, near radius].
		ASSERT_EQ(myMap.myCalls.size(), 1u);
		EXPECT_EQ(myMap.myCalls[0].myMin, 0.0f);
		EXPECT_EQ(myMap.myCalls[0].myMax, c.myNearRadius);
	}
}

// The unit stands 10 from the first sub-area and 590 from the second, so a trip to the second can
// only be caused by the missing fortification unit.
TEST_F(PL_CAI_PlatoonZoneTest, HoldersGoWhereFortificationsLackUnitsElseSpreadInBandTwo)
{
	Start(false, PL_CAI_Platoon::MISSION_DEFEND);
	PL_CAI_GameUnit* unit = Own(1, 210.0f);
	AddSubArea(11, 200.0f, 20.0f, locOwnTeam, { 7 });
	AddSubArea(12, 800.0f, 20.0f, locOwnTeam, { 8 });
	PL_CAI_GameUnit* first = FortificationUnit(200, 200.0f, 7);
	PL_CAI_GameUnit* second = FortificationUnit(201, 800.0f, 8);

	struct Case
	{
		const char* myName;
		bool mySecondMannedFlag;
		// Where the unit stands, and the ring it is asked for.
		f32 myCentreX;
		std::pair<f32, f32> myRing;
	};
	const Case cases[] = {
		{ "the second's fortification lacks its unit: the unit goes there, band 0", false, 800.0f, { 0.0f, 15.0f } },
		{ "every fortification manned: the nearest sub-area, band 2", true, 200.0f, { 45.0f, 75.0f } },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		// The first fortification is manned in both cases; the list is written anew so that the
		// second unit is there only when the case asks for it.
		myData->myTeammateFortifications = { first };
		if (c.mySecondMannedFlag)
			myData->myTeammateFortifications.push_back(second);
		// The state remembers where it sent its units. Without this the second case could keep the
		// assignment made in the first.
		myState->myAssignments.clear();
		myMap.myCalls.clear();
		myState->DefendGroupArea(*myZone);
		ASSERT_EQ(myMap.myCalls.size(), 1u);
		EXPECT_EQ(myMap.myCalls[0].myCentre.x, c.myCentreX);
		EXPECT_EQ(std::make_pair(myMap.myCalls[0].myMin, myMap.myCalls[0].myMax), c.myRing);
		EXPECT_LE(std::fabs(unit->myDestination.x - c.myCentreX), 75.0f);
	}

	// A zone without sub-areas gives no orders.
	myMap.myCalls.clear();
	// Neither call may rely on there being a first sub-area.
	PL_CAI_Zone empty;
	myState->DefendGroupArea(empty);
	myState->EngageEnemyGroup(empty);
	EXPECT_TRUE(myMap.myCalls.empty());
}

// Three cases for two conditions: the stance must be 0 and the sub-area must be the platoon's own
// team's. Each of the last two cases breaks one of them.
TEST_F(PL_CAI_PlatoonZoneTest, SingleUnitsWatchTheOwnSubAreasWhileTheStanceIsZero)
{
	struct Case
	{
		s32 myStance;
		s32 mySecondOwner;
		bool myWatchFlag;
	};
	const Case cases[] = {
		{ 0, locOwnTeam, true },
		{ 0, 0, false },
		{ 1, locOwnTeam, false },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "stance " << c.myStance << ", second owned by " << c.mySecondOwner);
		Start(false, PL_CAI_Platoon::MISSION_CAPTURE);
		myMap.myCalls.clear();
		// After Start, which sets the stance to 1.
		myData->myParameters.myAIScriptStance = c.myStance;
		// The platoon fights at the first (the enemy's); its second unit
		// is the nearest to the second sub-area.
		AddSubArea(11, 200.0f, 20.0f, locEnemyTeam);
		AddSubArea(12, 800.0f, 20.0f, c.mySecondOwner);
		Own(1, 300.0f);
		// 150 from the second centre, against 500 for the other unit. It stands outside the 75
		// checked below, so it does not count as watching merely by where it is.
		PL_CAI_GameUnit* watcher = Own(2, 650.0f);
		myState->EngageEnemyGroup(*myZone);
		// Sending a watcher away does not change what the platoon as a whole fights at.
		EXPECT_EQ(myState->myTargetSubAreaIndex, 0);
		EXPECT_EQ(!myMap.At(800.0f, 500.0f).empty(), c.myWatchFlag);
		EXPECT_EQ(std::fabs(watcher->myDestination.x - 800.0f) <= 75.0f, c.myWatchFlag);
		TearDown();
	}
}

// The first sub-area is active, so a capture platoon would normally fight there and leave the
// second alone. The other two cases change the mission type or the map's mode, and either is
// enough to bring the normal behaviour back.
TEST_F(PL_CAI_PlatoonZoneTest, InATugOfWarMatchACapturePlatoonSpreadsOverEverySubArea)
{
	PLCO_DemoHarborMission harbor;
	ASSERT_TRUE(harbor.Load()) << myLog.Joined();
	struct Case
	{
		const char* myMissionFile;
		s32 myMissionType;
		bool mySpreadFlag;
	};
	const Case cases[] = {
		{ "maps/harbor/harbor_tow.ice", PL_CAI_Platoon::MISSION_CAPTURE, true },
		{ "maps/harbor/harbor_tow.ice", PL_CAI_Platoon::MISSION_BREAK, false },
		{ "maps/harbor/harbor_assault.ice", PL_CAI_Platoon::MISSION_CAPTURE, false },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.myMissionFile << ", mission type " << c.myMissionType);
		// One mission object serves all cases, so the previous map's data is removed before the
		// next is read.
		harbor.myMission.Clear();
		ASSERT_TRUE(harbor.myMission.InitFromData(c.myMissionFile)) << myLog.Joined();
		Start(false, c.myMissionType, &harbor.myMission);
		// The first sub-area is the enemy's, the second quiet; a unit
		// stands by each.
		AddSubArea(11, 200.0f, 20.0f, locEnemyTeam);
		AddSubArea(12, 800.0f, 20.0f, 0);
		myData->myPerimeterPoints = { &myZone->myPerimeterPoints[0], &myZone->myPerimeterPoints[1] };
		Own(1, 250.0f);
		Own(2, 750.0f);
		myState->EngageEnemyGroup(*myZone);
		// When the platoon spreads it has no target sub-area, even though the first belongs to the
		// enemy.
		EXPECT_EQ(myState->myTargetSubAreaIndex, c.mySpreadFlag ? -1 : 0);
		// Holds in each case: the first sub-area gets units either as the target or as part of the
		// spread.
		EXPECT_FALSE(myMap.At(200.0f, 500.0f).empty());
		EXPECT_EQ(!myMap.At(800.0f, 500.0f).empty(), c.mySpreadFlag);
		myMap.myCalls.clear();
		TearDown();
	}
}

// A sub-area is covered when a zone capturer of another platoon or of a teammate stands within its
// radius of 20, the edge included: 220 covers the first, 221 does not. If that leaves none, the
// platoon spreads over all the quiet ones.
TEST_F(PL_CAI_PlatoonZoneTest, ABackupPlatoonSpreadsOverTheSubAreasNobodyElseCovers)
{
	struct Case
	{
		const char* myName;
		// Where a capturer stands (x on the line z = 500), and whose it is.
		f32 myCapturerX;
		bool myTeammateFlag;
		bool myCapturerFlag;
		bool myFirstSpreadFlag;
		bool mySecondSpreadFlag;
	};
	const Case cases[] = {
		{ "another platoon's capturer on the first's edge", 220.0f, false, true, false, true },
		{ "another platoon's capturer just outside", 221.0f, false, true, true, true },
		{ "a teammate's capturer in the first", 205.0f, true, true, false, true },
		{ "a teammate that captures nothing", 205.0f, true, false, true, true },
		{ "both covered: the quiet sub-areas, all of them", -1.0f, false, true, true, true },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		Start(false, PL_CAI_Platoon::MISSION_BACKUP);
		myMap.myCalls.clear();
		AddSubArea(11, 200.0f, 20.0f, 0);
		AddSubArea(12, 800.0f, 20.0f, 0);
		// Both units are 500 from either centre (300 along x, 400 along z), so distance gives no
		// reason to prefer one sub-area.
		Own(1, 500.0f, 100.0f);
		Own(2, 500.0f, 900.0f);
		PL_CAI_Type capturer = myOwn;
		capturer.myIsZoneCapturerFlag = c.myCapturerFlag;
		std::vector<f32> spots = { c.myCapturerX };
		// A negative x stands for a capturer in each sub-area.
		if (c.myCapturerX < 0.0f)
			spots = { 200.0f, 800.0f };
		for (size_t k = 0; k < spots.size(); ++k)
		{
			PL_CAI_GameUnit* unit = Make(u16(50 + k), capturer, spots[k], 500.0f, s32(50 + k));
			if (c.myTeammateFlag)
				myData->myTeammateUnits.push_back(unit);
			else
			{
				// One other platoon is enough; in the case with two capturers both join it.
				if (myData->myPlatoons.empty())
					myData->myPlatoons.emplace_back(PL_CAI_Platoon::Create(myData, myCommander->GetAIFile(), &myPosts, &myWrapper));
				ASSERT_NE(myData->myPlatoons.back(), nullptr);
				myData->myPlatoons.back()->myUnits.push_back(unit);
			}
		}
		myState->EngageEnemyGroup(*myZone);
		EXPECT_EQ(!myMap.At(200.0f, 500.0f).empty(), c.myFirstSpreadFlag);
		EXPECT_EQ(!myMap.At(800.0f, 500.0f).empty(), c.mySecondSpreadFlag);
		// The units are taken out first, so that the platoons hold none when clearing the list
		// destroys them.
		for (const std::unique_ptr<PL_CAI_Platoon>& other : myData->myPlatoons)
			other->myUnits.clear();
		myData->myPlatoons.clear();
		myData->myTeammateUnits.clear();
		TearDown();
	}
}
