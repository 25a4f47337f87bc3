// The fire support and air escort states on a platoon of the bot's units:
// where guns go and what they fire at (the lead on a moving group, the
// allowed artillery zones), which helicopters count as reloading, which
// enemies the escort hunts, fights or keeps away from, its arrival, and the
// refresh of an escort's support position from the position reports.
#include "PLG_IdleBotContainer.h"
#include "PL_CAI_PlatoonFixture.h"

#include "PL_AIPlayerContainer.h"
#include "PL_CAI_EnemyGroup.h"
#include "PL_CAI_ForbiddenCircles.h"
#include "PL_CAI_PlatoonStateHelpers.h"
#include "PL_CAI_TerrainData.h"
#include "PL_CAI_TestTerrain.h"
#include "PL_CAI_Zone.h"
#include "QC_ImageFactory.h"
#include "TVNO_NavMeshManager.h"

#include <cmath>

namespace
{
	using FireSupport = PL_CAI_Platoon_State_Fire_Support;
	using AirEscort = PL_CAI_Platoon_State_Air_Escort;

	class PL_CAI_SupportStatesTest : public PL_CAI_MissionStateFixture
	{
	protected:
		void SetUp() override
		{
			// The base fixture is set up first; seeding afterwards makes the draws of a test start
			// at the same point, whatever the base has drawn.
			PL_CAI_MissionStateFixture::SetUp();
			QC_Random::Seed(65);
			// A howitzer reaching [100, 1000] with shells of speed 600.
			myGun = Shooter(PL_CAI_Type::TARGET_GROUND, PL_CAI_Type::MOVEMENT_GROUND_VEHICLE, 100.0f, 1000.0f, { PL_CAI_Type::TARGET_GROUND });
			// Set both on the type and on its shooter below.
			myGun.myHasBallisticShooterFlag = true;
			myGun.myShooters[0].myIsBallisticFlag = true;
			// Above 300, so the lead is not computed with 600 but with the substitute speed of
			// 155.
			myGun.myShooters[0].myProjectileSpeed = 600.0f;
			myTank = Shooter(PL_CAI_Type::TARGET_GROUND, PL_CAI_Type::MOVEMENT_GROUND_VEHICLE, 0.0f, 200.0f,
				{ PL_CAI_Type::TARGET_GROUND, PL_CAI_Type::TARGET_INFANTRY });
			// A helicopter whose rockets reload in 12 seconds.
			myCopter = Shooter(PL_CAI_Type::TARGET_AIR, PL_CAI_Type::MOVEMENT_OTHER, 0.0f, 300.0f,
				{ PL_CAI_Type::TARGET_GROUND, PL_CAI_Type::TARGET_INFANTRY });
			// More than 10, the limit above which a reload counts as long enough to keep a
			// helicopter back.
			myCopter.myShooters[0].myReloadTime = 12.0f;
			myCopter.mySpeed = 50.0f;
			// Ground anti-air reaching 400, and an enemy aircraft.
			myFlak = Shooter(PL_CAI_Type::TARGET_GROUND, PL_CAI_Type::MOVEMENT_GROUND_VEHICLE, 0.0f, 400.0f, { PL_CAI_Type::TARGET_AIR });
			// Cannot hit aircraft, so it is no anti-air, and it is itself in the air: the escort
			// should not pick it however strong it is.
			myPlane = Shooter(PL_CAI_Type::TARGET_AIR, PL_CAI_Type::MOVEMENT_OTHER, 0.0f, 300.0f, { PL_CAI_Type::TARGET_GROUND });
		}
		// The target position has two entries, x and then z; there is no height.
		FireSupport* InstallFireSupport(f32 anX, f32 aZ)
		{
			PL_CAI_Mission mission = MissionOf(PL_CAI_Platoon::MISSION_FIRE_SUPPORT, PL_CAI_Platoon::TARGET_POSITION);
			mission.myTargetPosition[0] = anX;
			mission.myTargetPosition[1] = aZ;
			return Install<FireSupport>(mission);
		}
		// An escort of the enemy group of unit anId.
		AirEscort* InstallEscortOfGroup(u16 anId)
		{
			// An attack mission on an enemy group, not an air escort mission: the state class is
			// chosen by Install, and the mission tells it which group to look at.
			PL_CAI_Mission mission = MissionOf(PL_CAI_Platoon::MISSION_ATTACK, PL_CAI_Platoon::TARGET_ENEMY_GROUP);
			mission.myTargetUnitIds[0] = s16(anId);
			mission.myTargetUnitCount = 1;
			return Install<AirEscort>(mission);
		}
		// Looks through every recorded attack on a position and allows 0.01 for rounding of the
		// lead. It does not say that this was the only command, so a test that cares has to check
		// the count as well.
		bool Attacked(u16 aUnit, f32 anX, f32 aZ) const
		{
			for (const PL_CAI_MissionStateGame::Command& c : myGame.myAttackPositions)
				if (c.myUnit == aUnit && std::abs(c.myX - anX) < 0.01f && std::abs(c.myZ - aZ) < 0.01f)
					return true;
			return false;
		}
		// Steps the state by hand, as one frame: the old sub-state is kept, the new one is
		// determined, and only then are orders given. UpdateState thus sees the orders of the
		// frame before, not those of this one.
		void Run()
		{
			myState->myPreviousSubState = myState->myCurrentSubState;
			myState->myCurrentSubState = myState->UpdateState();
			(void)myState->ExecuteState();
		}

		// Tests may change these types freely: gtest builds a new fixture for each test and SetUp
		// fills them again.
		PL_CAI_Type myGun;
		PL_CAI_Type myTank;
		PL_CAI_Type myCopter;
		PL_CAI_Type myFlak;
		PL_CAI_Type myPlane;
	};

	class PL_CAI_SinglePlayerSupportStatesTest : public PL_CAI_SupportStatesTest
	{
	protected:
		// The base fixture asks this to decide in which mode the match runs, so the tests on this
		// class need no further setup.
		bool SinglePlayer() const override { return true; }
	};

	// A bot container that knows one position report.
	class ReportingContainer : public IdleBotContainer
	{
	public:
		// Leaves the three results untouched when it has no report, so any values for that case
		// have to come from the caller.
		bool FindPositionReport(s32 aTeam, s32 aTargetId, f32& anX, f32& aZ, s32& aValue) const override
		{
			// Noted before the id is compared, so that a lookup that finds nothing also shows for
			// which team it was made.
			myAskedTeam = aTeam;
			if (aTargetId != myTargetId)
				return false;
			anX = 320.0f;
			aZ = 640.0f;
			aValue = 17;
			return true;
		}
		s32 myTargetId = 5;
		mutable s32 myAskedTeam = -1;
	};
}

TEST(PL_CAI_FireSupportLeadTest, ShellSpeedsOutsideFiftyToThreeHundredCountAsOneHundredFiftyFive)
{
	const struct
	{
		f32 mySpeed;
		f32 myExpected;
	} cases[] = { { 600.0f, 155.0f }, { 300.1f, 155.0f }, { 300.0f, 300.0f }, { 120.0f, 120.0f }, { 50.0f, 50.0f }, { 49.9f, 155.0f }, { 0.0f, 155.0f } };
	for (const auto& c : cases)
		EXPECT_EQ(FireSupport::GetShellSpeed(c.mySpeed), c.myExpected) << c.mySpeed;
}

TEST(PL_CAI_FireSupportLeadTest, AGroupAtSpeedFiveHeadingNorthIsLedFiftyEightAlongZ)
{
	// 2 x 5 x 900 / 155 = 58.06 along +z from the centre.
	const QC_Vector3f aim = FireSupport::LeadAimPoint(QC_Vector3f(1000.0f, 0.0f, 1000.0f), 5.0f, 0.0f, 900.0f, FireSupport::GetShellSpeed(600.0f));
	// A heading of 0 points along +z and a quarter turn along +x, so the lead goes by the sine of
	// the heading in x and the cosine in z.
	EXPECT_NEAR(aim.x, 1000.0f, 1e-3f);
	EXPECT_NEAR(aim.z - 1000.0f, 58.06f, 0.01f);
	// Heading a quarter turn: along +x.
	const QC_Vector3f east = FireSupport::LeadAimPoint(QC_Vector3f(0.0f, 0.0f, 0.0f), 5.0f, 1.5707964f, 900.0f, 155.0f);
	EXPECT_NEAR(east.x, 58.06f, 0.01f);
	EXPECT_NEAR(east.z, 0.0f, 1e-3f);
}

// The gun stands 500 from the target, well within [100, 1000], so the random draw alone decides
// between firing and moving.
TEST_F(PL_CAI_SupportStatesTest, GunsInRangeFireExactlyAtTheTargetOrChangePlaceNearby)
{
	struct Case
	{
		const char* myName;
		bool myHighDrawFlag;
		bool myFireFlag;
	};
	const Case cases[] = {
		{ "in range", false, true },
		{ "in range, high draw: changes place", true, false },
	};
	u16 id = 1;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		myPlatoon->ClearUnits();
		myMap.mySearches.clear();
		myGame.myAttackPositions.clear();
		const QC_Vector3f at(1500.0f, 0.0f, 2000.0f);
		// A new id for each case, so that a command recorded for one gun cannot be taken for
		// another's.
		PL_CAI_GameUnit* gun = Own(id++, myGun, at);
		InstallFireSupport(2000.0f, 2000.0f);
		// Arranged after the state is installed and directly before the step, so that the next
		// draw is the one that decides whether the gun moves.
		ArrangeNextDraw(c.myHighDrawFlag);
		Run();
		EXPECT_EQ(Attacked(gun->myId, 2000.0f, 2000.0f), c.myFireFlag);
		EXPECT_EQ(gun->myCurrentOrder, c.myFireFlag ? PL_CAI_BaseUnit::ORDER_ATTACKING : PL_CAI_BaseUnit::ORDER_MOVING);
		if (c.myFireFlag)
			continue;
		// The new place is searched within 40 of the gun.
		ASSERT_EQ(myMap.mySearches.size(), 1u);
		EXPECT_EQ(myMap.mySearches[0].myCentre.x, at.x);
		EXPECT_EQ(myMap.mySearches[0].myMin, 0.0f);
		EXPECT_EQ(myMap.mySearches[0].myMax, 40.0f);
		// 20 is halfway between the bounds 0 and 40 of the searched ring.
		EXPECT_EQ(gun->myDestination.x, at.x + 20.0f);
	}
}

// One in five of 500 frames is 100 moves. With a standard deviation of about 9, the bounds of 70
// and 130 lie more than three deviations away, while a rate of one in ten or one in three would
// fail.
TEST_F(PL_CAI_SupportStatesTest, AGunInRangeChangesPlaceAboutOneFrameInFive)
{
	PL_CAI_GameUnit* gun = Own(1, myGun, QC_Vector3f(1500.0f, 0.0f, 2000.0f));
	InstallFireSupport(2000.0f, 2000.0f);
	s32 moves = 0;
	for (s32 frame = 0; frame < 500; ++frame)
	{
		// Each frame starts from an idle gun. Otherwise a move ordered earlier could be counted
		// again in a frame that gives no order.
		gun->myCurrentOrder = PL_CAI_BaseUnit::ORDER_IDLE;
		Run();
		moves += gun->myCurrentOrder == PL_CAI_BaseUnit::ORDER_MOVING ? 1 : 0;
	}
	EXPECT_GT(moves, 70);
	EXPECT_LT(moves, 130);
}

// The lead is dropped as a whole when it does not fit: the gun then fires at the mission's target,
// not at the group's centre or at some point in between.
TEST_F(PL_CAI_SupportStatesTest, AMovingGroupNearTheTargetIsLedUnlessTheLeadLeavesTheGunsRange)
{
	struct Case
	{
		const char* myName;
		f32 myGroupZ;
		bool myLedFlag;
	};
	// The gun stands 900 west of the target and reaches [100, 910]; the
	// lead puts the aim 58.06 north of the group: 902 from the gun for a
	// group at the target, 924 for one 150 north of it.
	const Case cases[] = {
		{ "group at the target", 2000.0f, true },
		{ "group 150 north: its lead lies beyond the gun's reach", 2150.0f, false },
	};
	// Chosen to lie between the two aim distances of 902 and 924, so that the same gun reaches one
	// and not the other.
	myGun.myShooters[0].myMaxRange = 910.0f;
	u16 id = 1;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		myPlatoon->ClearUnits();
		myData->myEnemyGroups.clear();
		myData->myVisibleEnemies.clear();
		myGame.myAttackPositions.clear();
		PL_CAI_GameUnit* gun = Own(id++, myGun, QC_Vector3f(1100.0f, 0.0f, 2000.0f));
		// The id has already been advanced by the line above, so each case gets a tank with an id
		// of its own.
		PL_CAI_GameUnit* tank = Enemy(300 + id, myTank, QC_Vector3f(2000.0f, 0.0f, c.myGroupZ));
		// Speed 5 with heading 0 moves the aim along +z only: 2 x 5 x 900 / 155 = 58.06 for the
		// group at the target.
		tank->myMeasuredSpeed = 5.0f;
		tank->myHeading = 0.0f;
		myData->myEnemyGroups.push_back(std::make_unique<PL_CAI_EnemyGroup>(tank, 2000.0f, c.myGroupZ, 10.0f, 100.0f, nullptr));
		InstallFireSupport(2000.0f, 2000.0f);
		// A low draw, so that the gun fires instead of changing place.
		ArrangeNextDraw(false);
		Run();
		if (c.myLedFlag)
			EXPECT_TRUE(Attacked(gun->myId, 2000.0f, 2000.0f + 2.0f * 5.0f * 900.0f / 155.0f));
		else
			EXPECT_TRUE(Attacked(gun->myId, 2000.0f, 2000.0f));
		// Makes sure the gun was not ordered to fire at both the led point and the target.
		EXPECT_EQ(myGame.myAttackPositions.size(), 1u);
	}
}

// Goes through the answers in rising priority: without units or with idle ones there is nothing to
// do, one busy gun is enough for executing, and one blocked gun outweighs that.
TEST_F(PL_CAI_SupportStatesTest, TheSubStateAsksWhetherAnyGunIsBusyOrStandsWhereItMayNot)
{
	EXPECT_EQ(InstallFireSupport(2000.0f, 2000.0f)->UpdateState(), PL_CAI_Platoon_State::SUBSTATE_NOTHING);
	PL_CAI_GameUnit* first = Own(1, myGun, QC_Vector3f(1500.0f, 0.0f, 2000.0f));
	PL_CAI_GameUnit* second = Own(2, myGun, QC_Vector3f(1400.0f, 0.0f, 2000.0f));
	EXPECT_EQ(myState->UpdateState(), PL_CAI_Platoon_State::SUBSTATE_NOTHING);
	second->myCurrentOrder = PL_CAI_BaseUnit::ORDER_ATTACKING;
	EXPECT_EQ(myState->UpdateState(), PL_CAI_Platoon_State::SUBSTATE_EXECUTING);
	// Standing in a forbidden circle blocks only while the order also went
	// there.
	Forbid(PL_CAI_Type::TARGET_GROUND, 1500.0f, 2000.0f, 20.0f);
	// The gun stands at the centre of the circle, but its order leads 200 away from it, so it is
	// already on its way out and does not block.
	first->myOrderPosition = QC_Vector3f(1700.0f, 0.0f, 2000.0f);
	EXPECT_EQ(myState->UpdateState(), PL_CAI_Platoon_State::SUBSTATE_EXECUTING);
	// 5 from the centre and so inside the radius of 20. The second gun is still attacking, which
	// shows that blocked is tested ahead of executing.
	first->myOrderPosition = QC_Vector3f(1505.0f, 0.0f, 2000.0f);
	EXPECT_EQ(myState->UpdateState(), PL_CAI_Platoon_State::SUBSTATE_BLOCKED);
}

TEST_F(PL_CAI_SupportStatesTest, IdleGunsReportNothingToDoButStillFire)
{
	PL_CAI_GameUnit* gun = Own(1, myGun, QC_Vector3f(1500.0f, 0.0f, 2000.0f));
	InstallFireSupport(2000.0f, 2000.0f);
	ArrangeNextDraw(false);
	Run();
	// The sub-state was determined while the gun was still idle; the attack was ordered after
	// that, in the same step. A caller must not read this sub-state as a sign that no order was
	// given.
	EXPECT_EQ(myState->myCurrentSubState, PL_CAI_Platoon_State::SUBSTATE_NOTHING);
	EXPECT_TRUE(Attacked(gun->myId, 2000.0f, 2000.0f));
}

TEST_F(PL_CAI_SinglePlayerSupportStatesTest, ATargetOutsideTheAllowedArtilleryZonesOnlySetsTheFireBehaviour)
{
	PL_CAI_GameUnit* gun = Own(1, myGun, QC_Vector3f(1500.0f, 0.0f, 2000.0f));
	// The target lies about 2828 from this zone's centre, far outside its radius of 500.
	myData->myParameters.myAllowedArtilleryZones = { { 0.0f, 0.0f, 500.0f } };
	InstallFireSupport(2000.0f, 2000.0f);
	Run();
	EXPECT_TRUE(myGame.myAttackPositions.empty());
	EXPECT_EQ(FireBehaviourOf(gun->myId), 2);
	// Inside a zone it fires, and never changes place in range mode.
	myData->myParameters.myAllowedArtilleryZones.push_back({ 2000.0f, 2000.0f, 10.0f });
	// With the usual chance of one in five, 20 frames without a move would come up only about once
	// in 87 tries, so a change of place would very likely show here.
	for (s32 frame = 0; frame < 20; ++frame)
	{
		gun->myCurrentOrder = PL_CAI_BaseUnit::ORDER_IDLE;
		Run();
		EXPECT_EQ(gun->myCurrentOrder, PL_CAI_BaseUnit::ORDER_ATTACKING);
	}
	EXPECT_TRUE(Attacked(gun->myId, 2000.0f, 2000.0f));
}

// Three conditions must hold together: a reload time above 10 seconds, a last shot no longer ago
// than that time, and an ability that is not ready. The second case shows that exactly 12 seconds
// still counts as reloading.
TEST_F(PL_CAI_SupportStatesTest, AHelicopterReloadsWhileItsLongReloadRunsAndItsAbilityIsNotReady)
{
	struct Case
	{
		const char* myName;
		f32 myReloadTime;
		f32 mySecondsSinceShot;
		s32 myAbility;
		bool myReloadingFlag;
	};
	const Case cases[] = {
		{ "reload 12, shot 5 s ago", 12.0f, 5.0f, PL_CAI_BaseUnit::ABILITY_UNAVAILABLE, true },
		{ "reload 12, shot 12 s ago", 12.0f, 12.0f, PL_CAI_BaseUnit::ABILITY_UNAVAILABLE, true },
		{ "reload 12, shot 13 s ago", 12.0f, 13.0f, PL_CAI_BaseUnit::ABILITY_UNAVAILABLE, false },
		{ "reload 10", 10.0f, 5.0f, PL_CAI_BaseUnit::ABILITY_UNAVAILABLE, false },
		{ "ability ready", 12.0f, 5.0f, PL_CAI_BaseUnit::ABILITY_READY, false },
	};
	u16 id = 1;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		// Changed before the unit is made from the type.
		myCopter.myShooters[0].myReloadTime = c.myReloadTime;
		PL_CAI_GameUnit* copter = Own(id++, myCopter, QC_Vector3f(100.0f, 0.0f, 100.0f));
		copter->mySpecialAbilityOffensiveReady = c.myAbility;
		copter->myLastFireTime = QI_Time::ourCurrentTime - c.mySecondsSinceShot;
		// The rule is first asked directly, then seen through what the state does with the
		// helicopter below.
		EXPECT_EQ(AirEscort::IsReloading(*copter, QI_Time::ourCurrentTime), c.myReloadingFlag);
		// Emptied so that the -1 expected for a helicopter that is not reloading means no
		// behaviour was ordered in this case.
		myGame.myFireBehaviours.clear();
		AirEscort* escort = Install<AirEscort>(MissionOf(PL_CAI_Platoon::MISSION_AIR_ESCORT, PL_CAI_Platoon::TARGET_ZONE));
		(void)escort->ExecuteState();
		EXPECT_EQ(FireBehaviourOf(copter->myId), c.myReloadingFlag ? 2 : -1);
		EXPECT_EQ(escort->myReloadingUnits.size(), c.myReloadingFlag ? 1u : 0u);
		myPlatoon->ClearUnits();
	}
	myCopter.myShooters[0].myReloadTime = 12.0f;
}

// The limit is 1.2 x 400 = 480, so 481 is left alone and 450 is attacked.
TEST_F(PL_CAI_SupportStatesTest, TheEscortHuntsAntiAirOnlyWithinOnePointTwoTimesItsReach)
{
	// The flak reaches 400: hunted from within 480.
	const struct
	{
		f32 myDistance;
		bool myHuntedFlag;
	} cases[] = { { 600.0f, false }, { 481.0f, false }, { 450.0f, true } };
	u16 id = 1;
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.myDistance);
		myPlatoon->ClearUnits();
		myData->myVisibleEnemies.clear();
		PL_CAI_GameUnit* copter = Own(id++, myCopter, QC_Vector3f(1000.0f - c.myDistance, 0.0f, 1000.0f));
		PL_CAI_GameUnit* flak = Enemy(300, myFlak, QC_Vector3f(1000.0f, 0.0f, 1000.0f));
		AirEscort* escort = Install<AirEscort>(MissionOf(PL_CAI_Platoon::MISSION_AIR_ESCORT, PL_CAI_Platoon::TARGET_ZONE));
		// Set by hand because only ExecuteState is called here; without it the state would act on
		// whatever sub-state it was installed with.
		escort->myCurrentSubState = PL_CAI_Platoon_State::SUBSTATE_EXECUTING;
		ArrangeNextDraw(false);
		(void)escort->ExecuteState();
		// Attacking alone is not enough, the target has to be the flak as well.
		EXPECT_EQ(copter->myCurrentOrder == PL_CAI_BaseUnit::ORDER_ATTACKING && copter->myTargetId == flak->myId, c.myHuntedFlag);
	}
}

// Anti-air comes before strength: the flak wins with fire power 1 against the tank with 5. The
// aircraft has 50, so it would be picked if strength alone counted.
TEST_F(PL_CAI_SupportStatesTest, TheEscortFightsTheStrongestVisibleGroundEnemyNearTheGroupAndAntiAirFirst)
{
	struct Case
	{
		const char* myName;
		bool myFlakFlag;
		bool myPlaneFlag;
		s32 myExpectedTarget;
	};
	// The escorted group's unit 300 stands at (1000, 1000); the tanks 301
	// (fire power 2) and 302 (5) beside it. The flak 303 (fire power 1)
	// stands beyond the helicopter's hunting reach of the group's centre
	// ... but within 150 of the first target unit.
	const Case cases[] = {
		{ "tanks only: the strongest", false, false, 302 },
		{ "a flak among them: only anti-air counts", true, false, 303 },
		{ "an aircraft is never a target", false, true, 302 },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		myPlatoon->ClearUnits();
		myData->myVisibleEnemies.clear();
		// The cases use the same ids again, so the old units must go. The platoon and the list of
		// visible enemies are emptied first, since they refer to these units.
		myUnits.clear();
		PL_CAI_GameUnit* copter = Own(1, myCopter, QC_Vector3f(0.0f, 0.0f, 0.0f));
		PL_CAI_GameUnit* group = Enemy(300, myTank, QC_Vector3f(1000.0f, 0.0f, 1000.0f));
		// Rated 0 so that the group's own unit is never the strongest and does not hide the choice
		// between the others.
		Rate(*group, 0.0f);
		Rate(*Enemy(301, myTank, QC_Vector3f(1050.0f, 0.0f, 1000.0f)), 2.0f);
		Rate(*Enemy(302, myTank, QC_Vector3f(1000.0f, 0.0f, 1050.0f)), 5.0f);
		if (c.myFlakFlag)
			Rate(*Enemy(303, myFlak, QC_Vector3f(1100.0f, 0.0f, 1000.0f)), 1.0f);
		if (c.myPlaneFlag)
			Rate(*Enemy(304, myPlane, QC_Vector3f(1000.0f, 0.0f, 1100.0f)), 50.0f);
		AirEscort* escort = InstallEscortOfGroup(300);
		escort->myCurrentSubState = PL_CAI_Platoon_State::SUBSTATE_EXECUTING;
		(void)escort->ExecuteState();
		EXPECT_EQ(copter->myCurrentOrder, PL_CAI_BaseUnit::ORDER_ATTACKING);
		EXPECT_EQ(copter->myTargetId, c.myExpectedTarget);
	}
}

// A helicopter that can fire may fly into the anti-air reach to attack it, so no circle is made
// for it. The circle exists only for the ones that wait for their rockets.
TEST_F(PL_CAI_SupportStatesTest, OnlyReloadingHelicoptersKeepOutOfTheAntiAirReach)
{
	for (const bool reloadingFlag : { false, true })
	{
		SCOPED_TRACE(reloadingFlag);
		myPlatoon->ClearUnits();
		myData->myVisibleEnemies.clear();
		// Circles of the previous round would otherwise be counted in the sizes checked below.
		ClearFrameCircles(*myPlatoon->GetInfluenceMap());
		PL_CAI_GameUnit* copter = Own(reloadingFlag ? 2 : 1, myCopter, QC_Vector3f(1000.0f, 0.0f, 1050.0f));
		// One second ago is well within the reload of 12 seconds; -100 puts the last shot long
		// before it.
		copter->myLastFireTime = reloadingFlag ? QI_Time::ourCurrentTime - 1.0f : -100.0f;
		Enemy(300, myFlak, QC_Vector3f(1000.0f, 0.0f, 1000.0f));
		AirEscort* escort = Install<AirEscort>(MissionOf(PL_CAI_Platoon::MISSION_AIR_ESCORT, PL_CAI_Platoon::TARGET_ZONE));
		escort->myCurrentSubState = PL_CAI_Platoon_State::SUBSTATE_EXECUTING;
		ArrangeNextDraw(false);
		(void)escort->ExecuteState();
		const PL_CAI_ForbiddenCircles& circles = myData->myForbiddenCircles;
		// The circle is listed under the class that has to keep out, which is air, not under the
		// class of the flak.
		ASSERT_EQ(circles.myFrameRadii[PL_CAI_Type::TARGET_AIR].size(), reloadingFlag ? 1u : 0u);
		if (!reloadingFlag)
			continue;
		// The reach of 400 widened by a tenth. The helicopter is 50 from the flak and so deep
		// inside.
		EXPECT_FLOAT_EQ(circles.myFrameRadii[PL_CAI_Type::TARGET_AIR][0], 440.0f);
		EXPECT_EQ(circles.myFrameCentres[PL_CAI_Type::TARGET_AIR][0].myX, 1000.0f);
		// The reloading helicopter inside the circle is sent out of it.
		EXPECT_EQ(copter->myCurrentOrder, PL_CAI_BaseUnit::ORDER_MOVING);
	}
}

// Either condition is enough. The third case would take 150 seconds at speed 1 and has arrived
// only because it is closer than 200.
TEST_F(PL_CAI_SupportStatesTest, TheEscortArrivesWithinSevenSecondsOrTwoHundred)
{
	struct Case
	{
		f32 myDistance;
		f32 mySpeed;
		s32 myExpected;
	};
	// 300 at speed 50: 6 s; at speed 40: 7.5 s; 150 at speed 1: near.
	const Case cases[] = {
		{ 300.0f, 50.0f, PL_CAI_Platoon_State::SUBSTATE_EXECUTING },
		{ 300.0f, 40.0f, PL_CAI_Platoon_State::SUBSTATE_MOVING },
		{ 150.0f, 1.0f, PL_CAI_Platoon_State::SUBSTATE_EXECUTING },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.mySpeed);
		myPlatoon->ClearUnits();
		myData->myVisibleEnemies.clear();
		// Changed before the helicopter is made, since the travel time is taken from its speed.
		myCopter.mySpeed = c.mySpeed;
		Own(1, myCopter, QC_Vector3f(1000.0f - c.myDistance, 0.0f, 1000.0f));
		Enemy(300, myTank, QC_Vector3f(1000.0f, 0.0f, 1000.0f));
		EXPECT_EQ(InstallEscortOfGroup(300)->UpdateState(), c.myExpected);
	}
	myCopter.mySpeed = 50.0f;
	// Standing in a forbidden circle of its own class blocks.
	Forbid(PL_CAI_Type::TARGET_AIR, 850.0f, 1000.0f, 5.0f);
	EXPECT_EQ(myState->UpdateState(), PL_CAI_Platoon_State::SUBSTATE_BLOCKED);
}

// A lookup that fails does not keep the old position: the stored 1, 2 and 3 are replaced by -1, so
// that an escort does not go on supporting a place nobody reports any more.
TEST_F(PL_CAI_SupportStatesTest, AnEscortTakesItsSupportPositionFromTheTeamsPositionReport)
{
	ReportingContainer container;
	// A global pointer to a local object, so it has to be set back before this test returns.
	PL_AIPlayerContainer::ourInstance = &container;
	struct Case
	{
		const char* myName;
		s32 myMissionType;
		s32 myTargetId;
		f32 myX;
		f32 myZ;
		s32 myValue;
	};
	// A mission other than an escort keeps what it had (1, 2, 3).
	const Case cases[] = {
		{ "escort with a report", PL_CAI_Platoon::MISSION_AIR_ESCORT, 5, 320.0f, 640.0f, 17 },
		{ "escort without a report", PL_CAI_Platoon::MISSION_AIR_ESCORT, 6, -1.0f, -1.0f, -1 },
		{ "not an escort", PL_CAI_Platoon::MISSION_DEFEND, 5, 1.0f, 2.0f, 3 },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		PL_CAI_Mission mission = MissionOf(c.myMissionType, PL_CAI_Platoon::TARGET_ZONE);
		mission.myTargetId = c.myTargetId;
		mission.mySupportPosition[0] = 1.0f;
		mission.mySupportPosition[1] = 2.0f;
		mission.mySupportReportValue = 3;
		// Held as the base type in order to call the general Run of a state, which does the
		// refresh; the fixture's own step would not go through it.
		PL_CAI_Platoon_State* state = Install<AirEscort>(mission);
		// Every update of a state refreshes it first.
		(void)state->Run();
		EXPECT_EQ(myPlatoon->myMission.mySupportPosition[0], c.myX);
		EXPECT_EQ(myPlatoon->myMission.mySupportPosition[1], c.myZ);
		EXPECT_EQ(myPlatoon->myMission.mySupportReportValue, c.myValue);
	}
	EXPECT_EQ(container.myAskedTeam, myWrapper.GetOwnTeam());
	PL_AIPlayerContainer::ourInstance = nullptr;
}

TEST_F(PL_CAI_SupportStatesTest, OnTheHarborAGunOutOfItsRangesMovesTowardsThemOnItsGround)
{
	TVNO_NavMeshManager* mesh = PL_CAI_LoadHarborMesh();
	ASSERT_NE(mesh, nullptr) << myLog.Joined();
	std::unique_ptr<PL_CAI_TerrainData> terrain = PL_CAI_MakeTestTerrain(PL_CAI_SquareMapSource(1536.0f, mesh));
	ASSERT_NE(terrain, nullptr);
	// The platoon's terrain queries go through this global instance, so it has to be in place
	// before the first IsPassable below.
	PL_CAI_TerrainData::ourInstance = terrain.get();
	// A gun reaching [100, 300] and a target 400 east of it (beyond its
	// range) or 60 east (within its minimum range), both on one stretch
	// of ground for vehicles.
	myGun.myShooters[0].myMinRange = 100.0f;
	myGun.myShooters[0].myMaxRange = 300.0f;
	const s32 movement = PL_CAI_Type::MOVEMENT_GROUND_VEHICLE;
	// A negative x means that no place has been found. Both loops test it and so end at the first
	// place that fits.
	QC_Vector3f from(-1.0f, 0.0f, -1.0f);
	// The largest x tried is 850, so the point 400 east of it is at most at 1250, inside the map's
	// side of 1536.
	for (f32 z = 300.0f; z < 1300.0f && from.x < 0.0f; z += 50.0f)
		for (f32 x = 200.0f; x < 900.0f && from.x < 0.0f; x += 50.0f)
		{
			const QC_Vector3f a(x, 0.0f, z);
			// The farther of the two targets. It must share the gun's terrain id, and that id must
			// not be 0, so that a way towards it exists on the same ground.
			const QC_Vector3f b(x + 400.0f, 0.0f, z);
			if (PL_CAI_Platoon::IsPassable(a, movement) && PL_CAI_Platoon::IsPassable(b, movement) &&
				PL_CAI_Platoon::GetTerrainId(a, movement) != 0 && PL_CAI_Platoon::GetTerrainId(a, movement) == PL_CAI_Platoon::GetTerrainId(b, movement))
				from = a;
		}
	ASSERT_GE(from.x, 0.0f);
	struct Case
	{
		const char* myName;
		f32 myTargetDistance;
		bool myFartherFlag;
	};
	const Case cases[] = {
		{ "beyond the maximum range: nearer", 400.0f, false },
		{ "within the minimum range: farther", 60.0f, true },
	};
	u16 id = 1;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		myPlatoon->ClearUnits();
		PL_CAI_GameUnit* gun = Own(id++, myGun, from);
		// The id of the real ground at this place, so that the state can compare it with the
		// places it considers.
		gun->myLastValidTerrainId = s16(PL_CAI_Platoon::GetTerrainId(from, movement));
		// The state asks the terrain of the match, not the position map.
		const QC_Vector3f target(from.x + c.myTargetDistance, 0.0f, from.z);
		// Without a position map of its own the state falls back on the terrain instance set
		// above.
		InstallFireSupport(target.x, target.z)->myPositionMap = nullptr;
		Run();
		const QC_Vector3f to = gun->myDestination;
		ASSERT_EQ(gun->myCurrentOrder, PL_CAI_BaseUnit::ORDER_MOVING) << myLog.Joined();
		const f32 distance = std::hypot(to.x - target.x, to.z - target.z);
		// Farther than 60 in the one case, and no farther than 400 in the other. The gun only has
		// to move the right way; it need not reach its range in one step.
		EXPECT_EQ(distance > c.myTargetDistance, c.myFartherFlag) << distance;
		EXPECT_TRUE(PL_CAI_Platoon::IsPassable(to, movement));
		EXPECT_EQ(PL_CAI_Platoon::GetTerrainId(to, movement), gun->myLastValidTerrainId);
	}
	// Taken down in reverse: the global pointer goes before the terrain it points to, and the
	// terrain before the mesh it was built from.
	PL_CAI_TerrainData::ourInstance = nullptr;
	terrain.reset();
	TVNO_NavMeshManager::Destroy();
	QC_ImageFactory::Destroy();
}
