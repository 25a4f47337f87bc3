// The ground vehicles' movers on their own: a tracked vehicle turns on the
// spot before it drives, a car reverses out of a turn that is too sharp for
// it, a steering vehicle turns no faster than its wheel allows, and each
// carries on a drive unchanged after a save and load. The movers
// here have no unit and no handler: their maximum speed is 0, the ground is
// at height 0 and nothing is blocked.
#include "PLG_SteeringMover.h"
#include "PLG_VehicleMover.h"

#include "PLCO_PersistenceManager.h"
#include "QC_Geometry.h"

#include "PLCO_PersistenceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
	PLG_VehicleRates TankRates()
	{
		PLG_VehicleRates rates;
		rates.myTurningSpeedAcceleration = 2.0f;
		rates.myMaxTurningSpeed = 1.0f;
		rates.mySpeedAcceleration = 4.0f;
		rates.mySpeedDeceleration = 6.0f;
		return rates;
	}

	PLG_AbstractUnitMover::Args VehicleAt(f32 aX, f32 aZ, u32 anInstanceId = 0)
	{
		PLG_AbstractUnitMover::Args args;
		args.myPosition = QC_Vector3f(aX, 0.0f, aZ);
		args.myBaseSpeed = 8.0f;
		args.myInstanceId = anInstanceId;
		return args;
	}

	// The point aDistance away from the origin along heading aHeading.
	QC_Vector3f Along(f32 aHeading, f32 aDistance)
	{
		return QC_Vector3f(aDistance * std::sin(aHeading), 0.0f, aDistance * std::cos(aHeading));
	}

	// Drives aMover up to aSteps steps of 1/60 s, noting its positions.
	std::vector<QC_Vector3f> Drive(PLG_AbstractUnitMover& aMover, s32 aSteps)
	{
		std::vector<QC_Vector3f> track;
		for (s32 i = 0; i < aSteps && !aMover.HasArrived(); ++i)
		{
			(void)aMover.Update(1.0f / 60.0f, nullptr);
			track.push_back(aMover.GetPosition());
		}
		return track;
	}

	class PLG_VehicleMoverTest : public PLCO_PersistenceTest::Fixture
	{
	};
}

TEST_F(PLG_VehicleMoverTest, ATankTurnsOnTheSpotBeforeItDrivesAndNeverCrawlsBelowOnePercent)
{
	PLG_VehicleMover tank(VehicleAt(0.0f, 0.0f), TankRates());
	const QC_Vector3f destination = Along(3.0f, 40.0f);
	tank.NewMoveOrder(destination, destination, 6.0f, false);
	s32 steps = 0;
	while (std::fabs(QC_WrapAngleDifference(tank.GetMoveHeading() - 3.0f)) > 0.5f && steps < 1000)
	{
		(void)tank.Update(1.0f / 60.0f, nullptr);
		EXPECT_EQ(tank.GetPosition(), QC_Vector3f(0.0f, 0.0f, 0.0f)) << steps;
		++steps;
	}
	EXPECT_GT(steps, 60);
	f32 lowest = 100.0f;
	for (s32 i = 0; i < 3000 && !tank.HasArrived(); ++i)
	{
		(void)tank.Update(1.0f / 60.0f, nullptr);
		if (!tank.HasArrived())
			lowest = std::min(lowest, tank.GetCurrentSpeed());
	}
	ASSERT_TRUE(tank.HasArrived());
	EXPECT_GE(lowest, 0.01f * 6.0f);
	const f32 dx = tank.GetPosition().x - destination.x;
	const f32 dz = tank.GetPosition().z - destination.z;
	EXPECT_LT(dx * dx + dz * dz, 4.0f);
}

TEST_F(PLG_VehicleMoverTest, ACarReversesForAWaypointTwoRadiansOffAndDrivesForwardAtOneAndAHalf)
{
	struct Case
	{
		f32 myOffAngle;
		bool myReverseFlag;
	};
	const Case cases[] = {{2.0f, true}, {-2.0f, true}, {1.5f, false}, {-1.5f, false}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myOffAngle);
		PLG_CarMover car(VehicleAt(0.0f, 0.0f), TankRates());
		const QC_Vector3f destination = Along(c.myOffAngle, 60.0f);
		car.NewMoveOrder(destination, destination, 8.0f, false);
		EXPECT_EQ(car.GetStartBackwardsFlag(), c.myReverseFlag);
		(void)Drive(car, 60);
		EXPECT_EQ(car.GetCurrentSpeed() < 0.0f, c.myReverseFlag) << car.GetCurrentSpeed();
		// Whichever way it starts, it gets there.
		(void)Drive(car, 6000);
		EXPECT_TRUE(car.HasArrived());
		EXPECT_FALSE(car.GetStartBackwardsFlag());
	}
}

TEST_F(PLG_VehicleMoverTest, ASteeringVehicleTurnsNoFasterThanOneRadianPerSecondWithOrWithoutAxleDistances)
{
	struct Case
	{
		const char* myName;
		f32 myFrontAxle;
		f32 myBackAxle;
	};
	const Case cases[] = {{"two axles", 1.6f, 1.4f}, {"no axle distances", 0.0f, 0.0f}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		PLG_SteeringMover vehicle(VehicleAt(0.0f, 0.0f), TankRates(), c.myFrontAxle, c.myBackAxle);
		const QC_Vector3f destination = Along(1.2f, 80.0f);
		vehicle.NewMoveOrder(destination, destination, 8.0f, false);
		EXPECT_FALSE(vehicle.GetStartBackwardsFlag());
		f32 previous = vehicle.GetMoveHeading();
		for (s32 i = 0; i < 6000 && !vehicle.HasArrived(); ++i)
		{
			(void)vehicle.Update(1.0f / 60.0f, nullptr);
			EXPECT_LE(std::fabs(vehicle.GetTurnSpeed()), 1.0f);
			EXPECT_LE(std::fabs(QC_WrapAngleDifference(vehicle.GetMoveHeading() - previous)), 1.0f / 60.0f + 1e-5f) << i;
			previous = vehicle.GetMoveHeading();
		}
		EXPECT_TRUE(vehicle.HasArrived());
	}
}

TEST_F(PLG_VehicleMoverTest, ASavedDriveGoesOnOnTheSameTrack)
{
	struct Case
	{
		const char* myName;
		s32 myKind;
		f32 myBearing;
	};
	// The steering vehicle, which cannot turn on the spot, gets a waypoint
	// it can swing round to.
	const Case cases[] = {{"tank", 0, 2.2f}, {"car", 1, 2.2f}, {"steering vehicle", 2, 0.8f}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		auto make = [&](u32 anId) -> std::unique_ptr<PLG_AbstractUnitMover>
		{
			if (c.myKind == 1)
				return std::make_unique<PLG_CarMover>(VehicleAt(0.0f, 0.0f, anId), TankRates());
			if (c.myKind == 2)
				return std::make_unique<PLG_SteeringMover>(VehicleAt(0.0f, 0.0f, anId), TankRates(), 1.6f, 1.4f);
			return std::make_unique<PLG_VehicleMover>(VehicleAt(0.0f, 0.0f, anId), TankRates());
		};
		std::unique_ptr<PLG_AbstractUnitMover> mover = make(7);
		const QC_Vector3f destination = Along(c.myBearing, 70.0f);
		mover->NewMoveOrder(destination, destination, 8.0f, false);
		(void)Drive(*mover, 90);
		const std::string stream = SaveStream();
		const std::vector<QC_Vector3f> uninterrupted = Drive(*mover, 6000);
		ASSERT_TRUE(mover->HasArrived());
		mover.reset();

		ASSERT_TRUE(StartLoadFrom(stream));
		std::unique_ptr<PLG_AbstractUnitMover> loaded = make(7);
		ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << AllLines();
		EXPECT_EQ(Drive(*loaded, 6000), uninterrupted);
	}
}
