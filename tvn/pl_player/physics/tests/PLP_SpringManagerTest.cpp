#include "PLP_SpringManager.h"

#include "PLCO_Map.h"
#include "QC_ImageFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	// Flat ground at a height the test sets; the bump pattern comes on top.
	f32 ourFlatHeight = 0.0f;
	f32 FlatGround(f32, f32, f32) { return ourFlatHeight; }

	// The harbor's height field.
	const u16* ourGrid = nullptr;
	s32 ourGridWidth = 0;
	s32 ourGridHeight = 0;
	f32 HarborGround(f32 anX, f32 aZ, f32) { return PLCO_Map::SampleHeightField(ourGrid, ourGridWidth, ourGridHeight, anX, aZ); }

	class PLP_SpringManagerTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ourFlatHeight = 0.0f;
			myManager = std::make_unique<PLP_SpringManager>(&FlatGround);
		}
		std::unique_ptr<PLP_SpringManager> myManager;
	};
}

TEST_F(PLP_SpringManagerTest, TheBuiltInTypesDeriveTheirCompressionLimits)
{
	ASSERT_EQ(myManager->GetTypeCount(), 3);
	const struct
	{
		s32 myType;
		f32 myLimit;
		f32 myInverse;
	} cases[] = {{0, 0.13970588f, 7.1578946f}, {1, 0.23586208f, 4.239766f}, {2, 0.23586208f, 4.239766f}};
	for (const auto& c : cases)
	{
		EXPECT_FLOAT_EQ(myManager->GetType(c.myType).myLimit, c.myLimit) << c.myType;
		EXPECT_FLOAT_EQ(myManager->GetType(c.myType).myInverseLimit, c.myInverse) << c.myType;
	}
	// The limit follows a changed type at the next update.
	myManager->GetType(0).myPushBack = 60.0f;
	myManager->GetType(0).myGravity = -9.8f;
	myManager->GetType(0).myRestLength = 0.15f;
	myManager->Update(0.01f);
	EXPECT_FLOAT_EQ(myManager->GetType(0).myLimit, 0.17928287f);
}

TEST_F(PLP_SpringManagerTest, TheBumpPatternStaysWithinFiveCentimetres)
{
	f32 lowest = 1.0f;
	f32 highest = -1.0f;
	for (f32 x = -40.0f; x < 40.0f; x += 0.37f)
	{
		for (f32 z = -40.0f; z < 40.0f; z += 0.41f)
		{
			const f32 bump = PLP_SpringManager::Bump(x, z);
			lowest = std::fmin(lowest, bump);
			highest = std::fmax(highest, bump);
		}
	}
	EXPECT_GE(lowest, -0.05f);
	EXPECT_LE(highest, 0.05f);
	EXPECT_GT(highest - lowest, 0.05f);
	// At a cell corner the pattern is the two table entries of x and z.
	// Cell (0, 0): a = T[0] = 118, c = T[0] = 118; v = 255 * 255 * 236.
	EXPECT_FLOAT_EQ(PLP_SpringManager::Bump(0.0f, 0.0f), f32(255 * 255 * 236 / 4) / 8388608.0f * 0.1f - 0.05f);
}

TEST_F(PLP_SpringManagerTest, PositionsBeyondTheBumpPatternsRangeHaveNoBump)
{
	// Positions a damaged replay or a host can send: far off any map, at
	// the edge of the pattern's fixed point, infinite, not a number.
	const f32 infinity = std::numeric_limits<f32>::infinity();
	const f32 nan = std::numeric_limits<f32>::quiet_NaN();
	const f32 cases[][2] = {{5.44e23f, 300.0f}, {300.0f, -1.0e30f}, {8388608.0f, 0.0f}, {0.0f, -8388608.0f},
		{infinity, 0.0f}, {0.0f, -infinity}, {nan, 0.0f}, {nan, nan}};
	for (const auto& position : cases)
	{
		SCOPED_TRACE(testing::Message() << position[0] << ", " << position[1]);
		EXPECT_EQ(PLP_SpringManager::Bump(position[0], position[1]), 0.0f);
	}
	// Just inside the range the pattern goes on.
	EXPECT_NE(PLP_SpringManager::Bump(8388600.0f, 0.0f), 0.0f);
}

TEST_F(PLP_SpringManagerTest, AxlesSpreadFromFrontToBackAndTheMiddleAxleCountsForBothHalves)
{
	// Level ground heading +z: the frame stands level at the ground plus the
	// rest length (plus the bumps, whose mean the frame shows).
	for (s32 axles : {1, 2, 3})
	{
		SCOPED_TRACE(axles);
		const s32 vehicle = myManager->AddVehicle(axles, 0, 1.0f, 1.0f, 2.0f);
		ASSERT_GE(vehicle, 0);
		const PLP_SpringFrame* frame = myManager->ComputeVehicleFrameAt(vehicle, 10.5f, 20.5f, 0.0f, 1.0f);
		ASSERT_NE(frame, nullptr);
		for (s32 i = 0; i < 3; ++i)
			EXPECT_TRUE(std::isfinite(frame->myRows[0][i]) && std::isfinite(frame->myRows[1][i]) && std::isfinite(frame->myRows[2][i]));
		EXPECT_NEAR(frame->myRows[1][1], 1.0f, 0.01f); // up
		EXPECT_NEAR(frame->myRows[2][2], 1.0f, 0.01f); // forward along +z
		EXPECT_NEAR(frame->myRows[0][0], 1.0f, 0.01f); // side along +x
		EXPECT_NEAR(frame->myRows[3][1], 0.1f, 0.05f);
		EXPECT_FLOAT_EQ(frame->myRows[3][0], 10.5f);
		myManager->RemoveVehicle(vehicle);
	}

	// Three axles stand at +2, 0 and -2 along the heading, each spring a half
	// width to its side, at the ground (the bumps here) plus the rest length.
	const s32 vehicle = myManager->AddVehicle(3, 0, 1.0f, 1.0f, 2.0f);
	const s32 first = myManager->GetVehicle(vehicle)->myFirstPoint;
	myManager->ComputeVehicleFrameAt(vehicle, 10.5f, 20.5f, 0.0f, 1.0f);
	const f32 expected[3][2] = {
		{PLP_SpringManager::Bump(11.5f, 22.5f), PLP_SpringManager::Bump(9.5f, 22.5f)},
		{PLP_SpringManager::Bump(11.5f, 20.5f), PLP_SpringManager::Bump(9.5f, 20.5f)},
		{PLP_SpringManager::Bump(11.5f, 18.5f), PLP_SpringManager::Bump(9.5f, 18.5f)},
	};
	for (s32 axle = 0; axle < 3; ++axle)
	{
		for (s32 side = 0; side < 2; ++side)
		{
			const PLP_SpringPoint& point = myManager->GetPoint(first + 2 * axle + side);
			EXPECT_FLOAT_EQ(point.myTarget, expected[axle][side]) << axle << " " << side;
			EXPECT_FLOAT_EQ(point.myOutput, expected[axle][side] + 0.1f) << axle << " " << side;
		}
	}
}

TEST_F(PLP_SpringManagerTest, AGroundJumpSnapsTheSpringWithTheClampedSpeed)
{
	// Type 1 steps at 250 a second: a frame of 0.02 s is five sub-steps.
	const s32 vehicle = myManager->AddVehicle(2, 1, 1.0f, 1.0f, 2.0f);
	const s32 first = myManager->GetVehicle(vehicle)->myFirstPoint;
	myManager->ComputeVehicleFrameAt(vehicle, 10.5f, 20.5f, 0.0f, 1.0f);
	const f32 before = myManager->GetPoint(first).myGround;
	ourFlatHeight = 1.0f;
	myManager->ComputeVehicleFrame(vehicle, 10.5f, 20.5f, 0.0f, 1.0f, 0.0f, 0.0f);
	myManager->Update(0.02f);
	const PLP_SpringPoint& point = myManager->GetPoint(first);
	EXPECT_NEAR(point.myGround, before + 1.0f, 1e-5f);
	// The ground rose at 50 a second (above 10): the speed is the push-back
	// of one sub-step, 17.1 / 250, and the spring stands on the ground.
	EXPECT_FLOAT_EQ(point.myVelocity, 17.1f / 250.0f);
	EXPECT_NEAR(point.myPosition, point.myGround + point.myVelocity / 250.0f, 1e-5f);
	EXPECT_NEAR(point.myAccumulator, 0.0f, 1e-6f);
	EXPECT_FLOAT_EQ(point.myPreviousTarget, point.myTarget);
}

TEST_F(PLP_SpringManagerTest, AFrameShorterThanASubStepOnlyInterpolatesTheOutput)
{
	// Type 0 steps at 200 a second: 0.003 s is 0.6 of a sub-step.
	const s32 vehicle = myManager->AddVehicle(2, 0, 1.0f, 1.0f, 2.0f);
	const s32 first = myManager->GetVehicle(vehicle)->myFirstPoint;
	myManager->ComputeVehicleFrameAt(vehicle, 10.5f, 20.5f, 0.0f, 1.0f);
	// At rest a spring balances; a lower ground lets it drop.
	ourFlatHeight = -0.05f;
	myManager->ComputeVehicleFrame(vehicle, 10.5f, 20.5f, 0.0f, 1.0f, 0.0f, 0.0f);
	myManager->Update(0.01f); // two sub-steps
	const PLP_SpringPoint settled = myManager->GetPoint(first);
	ASSERT_NE(settled.myPosition, settled.myPreviousPosition);
	myManager->Update(0.003f);
	const PLP_SpringPoint& point = myManager->GetPoint(first);
	EXPECT_FLOAT_EQ(point.myPosition, settled.myPosition);
	EXPECT_FLOAT_EQ(point.myVelocity, settled.myVelocity);
	EXPECT_NEAR(point.myAccumulator, 0.003f, 1e-6f);
	EXPECT_NEAR(point.myOutput, settled.myPreviousPosition + (settled.myPosition - settled.myPreviousPosition) * 0.6f, 1e-6f);
}

TEST_F(PLP_SpringManagerTest, ARemovedVehicleLeavesItsSlotAndPointsToTheNext)
{
	const s32 a = myManager->AddVehicle(2, 0, 1.0f, 1.0f, 2.0f);
	const s32 b = myManager->AddVehicle(3, 1, 1.0f, 1.0f, 2.0f);
	EXPECT_EQ(myManager->GetVehicle(a)->myFirstPoint, 0);
	EXPECT_EQ(myManager->GetVehicle(b)->myFirstPoint, 4);
	EXPECT_EQ(myManager->GetPointCount(), 10);
	myManager->RemoveVehicle(a);
	EXPECT_EQ(myManager->GetVehicle(a), nullptr);
	EXPECT_EQ(myManager->GetPoint(0).myType, -1);
	EXPECT_EQ(myManager->ComputeVehicleFrameAt(a, 0.0f, 0.0f, 0.0f, 1.0f), nullptr);

	// Too long for the free run: new points at the end, the free slot taken.
	const s32 c = myManager->AddVehicle(3, 2, 1.0f, 1.0f, 2.0f);
	EXPECT_EQ(c, a);
	EXPECT_EQ(myManager->GetVehicle(c)->myFirstPoint, 10);
	myManager->RemoveVehicle(c);
	// The same axle count takes the first run back.
	const s32 d = myManager->AddVehicle(2, 1, 1.0f, 1.0f, 2.0f);
	EXPECT_EQ(d, a);
	EXPECT_EQ(myManager->GetVehicle(d)->myFirstPoint, 0);
	EXPECT_EQ(myManager->GetPoint(0).myType, 1);
	EXPECT_EQ(myManager->GetPointCount(), 16);

	EXPECT_EQ(myManager->AddVehicle(2, 3, 1.0f, 1.0f, 2.0f), -1); // no such type
	EXPECT_EQ(myManager->AddVehicle(0, 0, 1.0f, 1.0f, 2.0f), -1); // no axle
}

TEST_F(PLP_SpringManagerTest, TurnForcesPushTheSpringsByTheirSideOfTheTurn)
{
	const s32 vehicle = myManager->AddVehicle(2, 0, 1.0f, 1.0f, 2.0f);
	const s32 first = myManager->GetVehicle(vehicle)->myFirstPoint;
	myManager->ComputeVehicleFrameAt(vehicle, 10.5f, 20.5f, 0.0f, 1.0f);
	// Heading +z, the front axle (l = 1): radials (1, -1) / sqrt 2 and
	// (1, 1) / sqrt 2; a force along x projects on their second components.
	myManager->ApplyTurnForces(vehicle, 2.0f, 0.5f, 0.0f, 1.0f, 1.0f, 0.0f);
	const f32 r = 1.0f / std::sqrt(2.0f);
	EXPECT_FLOAT_EQ(myManager->GetPoint(first).myImpulse, -r * 0.5f);
	EXPECT_FLOAT_EQ(myManager->GetPoint(first + 1).myImpulse, r * 2.0f);
	// The back axle (l = -1): radials (-1, -1) and (-1, 1).
	EXPECT_FLOAT_EQ(myManager->GetPoint(first + 2).myImpulse, -r * 0.5f);
	EXPECT_FLOAT_EQ(myManager->GetPoint(first + 3).myImpulse, r * 2.0f);
	// The next update uses the impulses up.
	myManager->Update(0.01f);
	EXPECT_FLOAT_EQ(myManager->GetPoint(first + 1).myImpulse, 0.0f);
}

// A vehicle driving over the harbor's hill rocks as the numpy integration of
// the same springs and bumps gives (tools/fixtures/spring_suspension_reference.py
// documents the drive).
TEST_F(PLP_SpringManagerTest, AVehicleDrivingOverTheHarborRocksAsTheReferenceIntegrationGives)
{
	// Files are named relative to the working folder.
	const std::filesystem::path previous = std::filesystem::current_path();
	std::filesystem::current_path(TVN_DEMO_MAP_FOLDER);
	const bool factoryFlag = !QC_ImageFactory::GetInstance() && QC_ImageFactory::Create();
	u16* grid = nullptr;
	const bool loadedFlag = PLCO_Map::LoadMapData("height.tga", grid, ourGridWidth, ourGridHeight);
	std::filesystem::current_path(previous);
	if (factoryFlag)
		QC_ImageFactory::Destroy();
	ASSERT_TRUE(loadedFlag);
	std::unique_ptr<u16[]> owner(grid);
	ourGrid = grid;
	std::ifstream in(TVN_SPRING_REFERENCE);
	ASSERT_TRUE(in.good()) << TVN_SPRING_REFERENCE;
	std::vector<std::vector<f32>> expected(301);
	std::string line;
	while (std::getline(in, line))
	{
		if (line.empty() || line[0] == '#')
			continue;
		std::istringstream fields(line);
		s32 frame = 0;
		fields >> frame;
		std::vector<f32> values(12);
		for (f32& value : values)
			fields >> value;
		ASSERT_TRUE(frame >= 0 && frame <= 300);
		expected[size_t(frame)] = values;
	}

	PLP_SpringManager manager(&HarborGround);
	const s32 vehicle = manager.AddVehicle(3, 1, 1.0f, 1.6f, 2.8f);
	const auto pose = [](s32 k, f32& anX, f32& aZ, f32& aDirX, f32& aDirZ) {
		const double t = k / 30.0;
		const double vz = 0.1 * t;
		const double length = std::sqrt(64.0 + vz * vz);
		anX = f32(1100.0 - 8.0 * t);
		aZ = f32(600.0 + 0.05 * t * t);
		aDirX = f32(-8.0 / length);
		aDirZ = f32(vz / length);
	};
	s32 compared = 0;
	f32 largestTilt = 0.0f;
	const auto compare = [&](s32 k, const PLP_SpringFrame* aFrame) {
		ASSERT_NE(aFrame, nullptr);
		if (expected[size_t(k)].empty())
			return;
		for (s32 i = 0; i < 12; ++i)
		{
			const f32 tolerance = i >= 9 ? 1e-3f : 2e-4f;
			EXPECT_NEAR(aFrame->myRows[i / 3][i % 3], expected[size_t(k)][size_t(i)], tolerance) << "frame " << k << " value " << i;
		}
		largestTilt = std::fmax(largestTilt, std::fabs(aFrame->myRows[0][1]));
		++compared;
	};
	f32 x;
	f32 z;
	f32 dx;
	f32 dz;
	pose(0, x, z, dx, dz);
	compare(0, manager.ComputeVehicleFrameAt(vehicle, x, z, dx, dz));
	for (s32 k = 1; k <= 300; ++k)
	{
		pose(k, x, z, dx, dz);
		if (k >= 100 && k < 130)
			manager.ApplyTurnForces(vehicle, 0.02f, 0.01f, dx, dz, 1.5f, -0.5f);
		const f32 sideways = k >= 60 && k < 90 ? 2.0f : (k >= 150 && k < 180 ? -2.0f : 0.0f);
		compare(k, manager.ComputeVehicleFrame(vehicle, x, z, dx, dz, 0.0f, sideways));
		manager.Update(1.0f / 30.0f);
	}
	EXPECT_EQ(compared, 31);
	// The sideways pushes rock the body visibly.
	EXPECT_GT(largestTilt, 0.03f);
	ourGrid = nullptr;
}
