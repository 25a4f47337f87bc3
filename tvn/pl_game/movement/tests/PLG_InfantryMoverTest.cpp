// The unit movers' kinematics on their own: the abstract mover's arrival
// and waypoint tests, forward vector and update order, and the infantry
// mover's turning, speed and braking rules and its saved members. The movers
// here have no unit and no handler: their maximum speed is 0 and the ground
// is at height 0.
#include "PLG_AbstractUnitMover.h"
#include "PLG_InfantryMover.h"

#include "PLCO_PersistenceManager.h"
#include "QC_Math.h"

#include "PLCO_PersistenceTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
	// A mover that records which of its two steps ran.
	class StepRecorder : public PLG_AbstractUnitMover
	{
	public:
		explicit StepRecorder(const Args& anArgs)
			: PLG_AbstractUnitMover(anArgs)
		{
		}
		void UpdatePositionState(f32 /*aDt*/) override { mySteps.push_back("position"); }
		void UpdateHeadingState(f32 /*aDt*/) override { mySteps.push_back("heading"); }

		std::vector<std::string> mySteps;
	};

	PLG_AbstractUnitMover::Args At(f32 aX, f32 aZ, f32 aBaseSpeed = 4.0f)
	{
		PLG_AbstractUnitMover::Args args;
		args.myPosition = QC_Vector3f(aX, 0.0f, aZ);
		args.myBaseSpeed = aBaseSpeed;
		return args;
	}

	f32 Radians(f32 aDegrees) { return aDegrees * QC_PI / 180.0f; }

	class PLG_InfantryMoverTest : public PLCO_PersistenceTest::Fixture
	{
	protected:
		// An infantry mover at the origin facing +z, walking toward
		// aDestination (its waypoint) at aSpeed.
		std::unique_ptr<PLG_InfantryMover> Walker(const QC_Vector3f& aDestination, f32 aSpeed = 4.0f, f32 aBaseSpeed = 4.0f)
		{
			auto mover = std::make_unique<PLG_InfantryMover>(At(0.0f, 0.0f, aBaseSpeed));
			mover->NewMoveOrder(aDestination, aDestination, aSpeed, false);
			return mover;
		}
	};
}

TEST_F(PLG_InfantryMoverTest, TheBaseArrivalTestIsStrictAndPlanarWhileTheWaypointTestIncludesTwoUnits)
{
	struct Case
	{
		const char* myName;
		QC_Vector3f myPoint;
		bool myArrivedFlag;
		bool myAtWaypointFlag;
	};
	const Case cases[] = {
		{"exactly 2 away", QC_Vector3f(2.0f, 0.0f, 0.0f), false, true},
		{"just inside", QC_Vector3f(0.0f, 0.0f, 1.99f), true, true},
		{"just outside", QC_Vector3f(0.0f, 0.0f, 2.01f), false, false},
		{"far above", QC_Vector3f(0.0f, 50.0f, 1.0f), true, true},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		StepRecorder mover(At(0.0f, 0.0f));
		mover.NewMoveOrder(c.myPoint, c.myPoint, 4.0f, false);
		EXPECT_EQ(mover.HasArrived(), c.myArrivedFlag);
		EXPECT_EQ(mover.IsAtWaypoint(), c.myAtWaypointFlag);
	}
}

TEST_F(PLG_InfantryMoverTest, UpdateMovesUnlessArrivedBrakedOrTurningAndTurnsOnlyWhenForcedWithoutAHandler)
{
	StepRecorder mover(At(0.0f, 0.0f));
	mover.NewMoveOrder(QC_Vector3f(0.0f, 0.0f, 30.0f), QC_Vector3f(0.0f, 0.0f, 30.0f), 4.0f, false);
	EXPECT_TRUE(mover.Update(0.016f, nullptr));
	EXPECT_EQ(mover.mySteps, (std::vector<std::string>{"position"}));

	mover.mySteps.clear();
	mover.SetBrakeFlag(true);
	(void)mover.Update(0.016f, nullptr);
	EXPECT_TRUE(mover.mySteps.empty());

	mover.mySteps.clear();
	mover.SetBrakeFlag(false);
	mover.SetForceTurn(true);
	(void)mover.Update(0.016f, nullptr);
	EXPECT_EQ(mover.mySteps, (std::vector<std::string>{"heading"}));
}

TEST_F(PLG_InfantryMoverTest, AStandingUnitsForwardVectorFollowsItsHeadingAndTheReverseFlag)
{
	struct Case
	{
		f32 myHeading;
		bool myBackwardsFlag;
		QC_Vector3f myForward;
	};
	const Case cases[] = {
		{0.0f, false, QC_Vector3f(0.0f, 0.0f, 1.0f)},
		{0.0f, true, QC_Vector3f(0.0f, 0.0f, -1.0f)},
		{0.5f * QC_PI, false, QC_Vector3f(1.0f, 0.0f, 0.0f)},
	};
	for (const Case& c : cases)
	{
		StepRecorder mover(At(0.0f, 0.0f));
		mover.NewMoveOrder(QC_Vector3f(0.0f, 0.0f, 0.0f), QC_Vector3f(0.0f, 0.0f, 0.0f), 0.0f, c.myBackwardsFlag);
		mover.SetHeading(c.myHeading);
		mover.UpdateForwardVector();
		EXPECT_NEAR(mover.GetForwardVector().x, c.myForward.x, 1e-6f) << c.myHeading;
		EXPECT_NEAR(mover.GetForwardVector().z, c.myForward.z, 1e-6f) << c.myHeading;
	}
	// A moving unit points along its velocity.
	StepRecorder mover(At(0.0f, 0.0f));
	mover.SetVelocity(QC_Vector3f(3.0f, 0.0f, 4.0f));
	mover.UpdateForwardVector();
	EXPECT_FLOAT_EQ(mover.GetForwardVector().x, 0.6f);
	EXPECT_FLOAT_EQ(mover.GetForwardVector().z, 0.8f);
}

TEST_F(PLG_InfantryMoverTest, AUnitInsideTheArrivalCircleStopsWithoutMoving)
{
	auto mover = Walker(QC_Vector3f(0.0f, 0.0f, 1.9f));
	mover->SetCurrentSpeed(3.0f);
	EXPECT_FALSE(mover->HasArrived());
	(void)mover->Update(0.016f, nullptr);
	EXPECT_TRUE(mover->HasArrived());
	EXPECT_EQ(mover->GetPosition(), QC_Vector3f(0.0f, 0.0f, 0.0f));
	EXPECT_EQ(mover->GetDestination(), QC_Vector3f(0.0f, 0.0f, 0.0f));
	EXPECT_EQ(mover->GetCurrentSpeed(), 0.0f);
}

// The speed step after the turn: within 45 degrees of the waypoint the unit
// accelerates at its base speed per second, from 90 degrees on it slows
// down at that rate.
TEST_F(PLG_InfantryMoverTest, TheWaypointsBearingDecidesBetweenAccelerationAndDeceleration)
{
	struct Case
	{
		f32 myBearingDegrees;
		f32 myExpectedSpeed;
	};
	const f32 dt = 0.01f;
	const Case cases[] = {
		{0.0f, 2.0f + 4.0f * dt},
		{45.0f, 2.0f + 4.0f * dt},
		{120.0f, 2.0f - 4.0f * dt},
		{180.0f - 1.0f, 2.0f - 4.0f * dt},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myBearingDegrees);
		const f32 bearing = Radians(c.myBearingDegrees);
		auto mover = Walker(QC_Vector3f(100.0f * std::sin(bearing), 0.0f, 100.0f * std::cos(bearing)));
		mover->SetCurrentSpeed(2.0f);
		(void)mover->Update(dt, nullptr);
		EXPECT_NEAR(mover->GetCurrentSpeed(), c.myExpectedSpeed, 1e-5f);
		// The unit walks along its facing.
		EXPECT_NEAR(mover->GetVelocity().Length(), mover->GetCurrentSpeed(), 1e-5f);
	}
}

TEST_F(PLG_InfantryMoverTest, TheTurnRateGrowsToItsCapAndStartsAgainWhenTheWaypointCrossesTheFacing)
{
	auto mover = Walker(QC_Vector3f(100.0f, 0.0f, 20.0f));
	for (s32 i = 0; i < 60; ++i)
		(void)mover->Update(0.01f, nullptr);
	EXPECT_GT(mover->GetTurnRate(), 0.0f);
	EXPECT_LE(mover->GetTurnRate(), 3.14f);
	// Most of the turn to the right is done; the waypoint now lies to the left.
	mover->SetWaypoint(mover->GetPosition().x - 100.0f, mover->GetPosition().z + 5.0f);
	mover->SetDestination(QC_Vector3f(mover->GetPosition().x - 100.0f, 0.0f, mover->GetPosition().z + 5.0f));
	(void)mover->Update(0.01f, nullptr);
	EXPECT_EQ(mover->GetTurnRate(), 0.0f);

	// Far off the facing with no speed cap the rate climbs 10 per second up
	// to 3.14 and no further.
	auto turner = Walker(QC_Vector3f(-100.0f, 0.0f, -1.0f));
	// The waypoint lies on the other side than the side kept at rest.
	(void)turner->Update(0.01f, nullptr);
	EXPECT_EQ(turner->GetTurnRate(), 0.0f);
	f32 previous = 0.0f;
	for (s32 i = 0; i < 10; ++i)
	{
		(void)turner->Update(0.01f, nullptr);
		EXPECT_NEAR(turner->GetTurnRate() - previous, 0.1f, 1e-5f) << i;
		previous = turner->GetTurnRate();
	}
	for (s32 i = 0; i < 40; ++i)
		(void)turner->Update(0.01f, nullptr);
	EXPECT_EQ(turner->GetTurnRate(), 3.14f);
}

TEST_F(PLG_InfantryMoverTest, ABrakingUnitNeverDropsBelowATenthAndCreepsIntoItsCircle)
{
	auto mover = Walker(QC_Vector3f(0.0f, 0.0f, 12.0f));
	f32 lowest = 100.0f;
	f32 previous = 0.0f;
	bool brakingFlag = false;
	s32 steps = 0;
	while (!mover->HasArrived() && steps < 10000)
	{
		(void)mover->Update(0.016f, nullptr);
		brakingFlag = brakingFlag || mover->GetCurrentSpeed() < previous;
		if (brakingFlag && !mover->HasArrived())
			lowest = std::min(lowest, mover->GetCurrentSpeed());
		previous = mover->GetCurrentSpeed();
		++steps;
	}
	EXPECT_TRUE(brakingFlag);
	ASSERT_TRUE(mover->HasArrived()) << steps;
	EXPECT_GE(lowest, 0.1f);
	EXPECT_LT(mover->GetPosition().z, 12.0f);
	EXPECT_GT(mover->GetPosition().z, 10.0f);
	EXPECT_FALSE(mover->HasAnnouncedArrival());
}

TEST_F(PLG_InfantryMoverTest, ALoadedInfantryMoverTakesItsStateButTheRatesOfItsOwnSpeed)
{
	{
		auto mover = std::make_unique<PLG_InfantryMover>(At(10.0f, 20.0f, 4.0f));
		mover->NewMoveOrder(QC_Vector3f(10.0f, 0.0f, 80.0f), QC_Vector3f(10.0f, 0.0f, 80.0f), 4.0f, false);
		for (s32 i = 0; i < 50; ++i)
			(void)mover->Update(0.016f, nullptr);
		const QC_Vector3f position = mover->GetPosition();
		const f32 speed = mover->GetCurrentSpeed();
		const u32 id = mover->GetInstanceId();
		const std::string stream = SaveStream();
		mover.reset();

		ASSERT_TRUE(StartLoadFrom(stream));
		// Made again with another base speed: the stored rates give way.
		PLG_AbstractUnitMover::Args args = At(0.0f, 0.0f, 6.0f);
		args.myInstanceId = id;
		PLG_InfantryMover loaded(args);
		ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << AllLines();
		EXPECT_EQ(loaded.GetPosition(), position);
		EXPECT_EQ(loaded.GetCurrentSpeed(), speed);
		EXPECT_FALSE(loaded.HasArrived());
		loaded.SetDesiredSpeed(10.0f);
		(void)loaded.Update(0.01f, nullptr);
		EXPECT_NEAR(loaded.GetCurrentSpeed(), speed + 6.0f * 0.01f, 1e-5f);
	}
}
