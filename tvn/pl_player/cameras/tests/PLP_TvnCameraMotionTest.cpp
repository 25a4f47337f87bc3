// The strategy camera's console entries, spline tracks, orbit and flights
// bound to a unit, on the harbor.
#include "PLP_CameraTestSupport.h"

#include "PLP_CameraMath.h"
#include "QR_Console.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace
{
	class PLP_TvnCameraMotionTest : public PLP_CameraTest
	{
	public:
		static std::string Flight() { return std::string(TVN_SUPPORT_POSE_FIXTURES) + "/support_flight.mot"; }
		void PlaceUnit(u32 aSlot, f32 aX, f32 aZ)
		{
			PLP_CameraUnitTable::Unit& unit = myUnits.Slot(aSlot);
			unit.myPresentFlag = true;
			unit.myPosition[0] = aX;
			unit.myPosition[1] = myMap->GetGroundY(aX, aZ, true, false);
			unit.myPosition[2] = aZ;
		}
	};
}

// The camera's variables and commands live on the console while the main
// camera does.
TEST_F(PLP_TvnCameraMotionTest, TheConsoleSetsTheCamerasValuesAndItsCommandsAct)
{
	QR_Console console;
	QR_Console::ourConsole = &console;
	MakeManager();
	console.ExecCommand("CameraMaxHeight 80", false);
	EXPECT_FLOAT_EQ(Main().GetMaxHeight(), 80.0f);
	console.ExecCommand("CameraFreedom", false);
	EXPECT_FLOAT_EQ(Main().myLowPitchDownLimit, 2.0f);
	EXPECT_FLOAT_EQ(Main().myHighPitchUpLimit, -2.0f);
	EXPECT_FLOAT_EQ(Main().GetMinimumSurfaceClearance(), -8.0f);
	EXPECT_FLOAT_EQ(Main().GetMaxHeight(), 400.0f);
	EXPECT_FLOAT_EQ(Main().myHighMoveSpeed, 1800.0f);
	f32 low[2];
	f32 high[2];
	Main().GetBounds(low, high);
	EXPECT_FLOAT_EQ(low[0], -500.0f);
	EXPECT_FLOAT_EQ(high[1], 2000.0f);
	console.ExecCommand("SetCameraCollisionBuildings", false);
	EXPECT_EQ(Main().GetCollisionMode(), PLP_TvnCamera::COLLISION_BUILDINGS);
	console.ExecCommand("SetCameraCollisionNone", false);
	EXPECT_EQ(Main().GetCollisionMode(), PLP_TvnCamera::COLLISION_NONE);
	myManager.reset();
	EXPECT_EQ(console.FindVariable("CameraMaxHeight"), nullptr);
	QR_Console::ourConsole = nullptr;
}

// Spline tracks: which may run together, their errors, and a track of
// duration 0 that lasts one second.
TEST_F(PLP_TvnCameraMotionTest, SplineTracksRefuseConflictsAndLastTheirDuration)
{
	MakeManager();
	PLP_TvnCamera& camera = Main();
	const QC_Vector3f origin(600.0f, 0.0f, 600.0f);
	const QC_Vector3f none(0.0f, 0.0f, 0.0f);
	const std::string flight = Flight();
	EXPECT_TRUE(camera.SplineFormFile(flight.c_str(), PLP_TvnCamera::TRACK_POSITION, 0.0f, 1.0f, origin, none));
	EXPECT_TRUE(camera.SplineFormFile(flight.c_str(), PLP_TvnCamera::TRACK_ORIENTATION, 2.0f, 1.0f, origin, none));
	EXPECT_FALSE(camera.SplineFormFile(flight.c_str(), PLP_TvnCamera::TRACK_LOOK_AT, 2.0f, 1.0f, origin, none));
	EXPECT_TRUE(myLog.Contains("PLP_TvnCamera::SplineFormFile() : A conflicting spline was already started")) << myLog.Joined();
	EXPECT_FALSE(camera.SplineFormFile(flight.c_str(), PLP_TvnCamera::TRACK_FULL, 2.0f, 1.0f, origin, none));
	EXPECT_FALSE(camera.SplineFormFile(flight.c_str(), 4, 2.0f, 1.0f, origin, none));
	EXPECT_TRUE(myLog.Contains("PLP_TvnCamera::SplineFormFile() : Unknown splinetype"));
	myManager->GetRenderCamera().myFieldOfView = 1.2f;
	EXPECT_FALSE(camera.SplineFormFile("no_such_flight.mot", PLP_TvnCamera::TRACK_LOOK_AT, 1.0f, 1.0f, origin, none));

	// The position track of duration 0 plays the whole flight in one second:
	// 0.05 s in, a fifth of the way from the first key (-520) to the second
	// (-300), offset by the origin.
	Frame();
	EXPECT_NEAR(camera.GetPosition().x, 600.0f - 520.0f + 0.2f * 220.0f, 0.5f);
	Frames(20);
	// Past its second the position track is gone; the orientation track
	// (2 s) still holds the camera where the track left it.
	const QC_Vector3f end = camera.GetPosition();
	Frames(5);
	EXPECT_EQ(camera.GetPosition(), end);
	EXPECT_FALSE(camera.SplineFormFile(flight.c_str(), PLP_TvnCamera::TRACK_LOOK_AT, 1.0f, 1.0f, origin, none));
	// With both over the camera goes back towards its target, and a look-at
	// track may start.
	Frames(25);
	EXPECT_NE(camera.GetPosition(), end);
	EXPECT_TRUE(camera.SplineFormFile(flight.c_str(), PLP_TvnCamera::TRACK_LOOK_AT, 1.0f, 1.0f, origin, none));
}

// The orbit: the camera circles the centre at the angular speed, looking at
// it, no lower than the producer's minimum height above the ground.
TEST_F(PLP_TvnCameraMotionTest, TheOrbitCirclesTheCentreLookingAtIt)
{
	MakeManager();
	PLP_TvnCamera& camera = Main();
	const QC_Vector3f centre(700.0f, myMap->GetGroundY(700.0f, 700.0f, true, false), 700.0f);
	const QC_Vector3f start(700.0f, centre.y + 80.0f, 600.0f);
	camera.StartOrbit(centre, start, PLP_CameraMath::ourPi / 2.0f, 1);
	Frames(20);
	// A quarter turn a second, a second on: the start's offset (0, -100)
	// turned by pi/2 is (-100, 0).
	EXPECT_NEAR(camera.GetPosition().x, 600.0f, 1.0f);
	EXPECT_NEAR(camera.GetPosition().z, 700.0f, 1.0f);
	EXPECT_GE(camera.GetPosition().y, camera.GetGround(camera.GetPosition().x, camera.GetPosition().z) + 25.0f - 1e-3f);
	const QC_Vector3f toCentre = centre - camera.GetPosition();
	EXPECT_NEAR(camera.GetHeading(), std::atan2(toCentre.x, toCentre.z), 1e-4f);
	EXPECT_GT(camera.GetPitch(), 0.0f);
	camera.StopScriptedMotion(true);
	const QC_Vector3f stopped = camera.GetPosition();
	Frames(5);
	EXPECT_NEAR(camera.GetPosition().x, stopped.x, 1e-3f);
}

// A flight to a pose relative to a unit: refused for a slot beyond the
// table or an empty one; after its duration the camera rides with the unit
// until it disappears.
TEST_F(PLP_TvnCameraMotionTest, AFlightToAUnitRidesWithItUntilItDisappears)
{
	MakeManager();
	PLP_TvnCamera& camera = Main();
	const f32 offsets[2] = {0.3f, 0.0f};
	const QC_Vector3f above(500.0f, 60.0f, 480.0f);
	EXPECT_FALSE(camera.StartFlyToUnit(600, above, offsets, 1.0f));
	EXPECT_FALSE(camera.StartFlyToUnit(12, above, offsets, 1.0f));
	PlaceUnit(12, 500.0f, 500.0f);
	ASSERT_TRUE(camera.StartFlyToUnit(12, above, offsets, 1.0f));
	Frames(30);
	// Riding: the offset (0, 60 - ground, -20) from the unit.
	PLP_CameraUnitTable::Unit& unit = myUnits.Slot(12);
	unit.myPosition[0] += 30.0f;
	Frame();
	EXPECT_NEAR(camera.GetPosition().x, 530.0f, 1e-2f);
	EXPECT_NEAR(camera.GetPosition().z, 480.0f, 1e-2f);
	EXPECT_NEAR(camera.GetPitch(), 0.3f, 1e-4f);
	EXPECT_EQ(camera.GetFlyMode(), PLP_TvnCamera::FLY_TO_UNIT);
	// Gone: the camera stays where it rode to, not at the offset as a point.
	unit.myPresentFlag = false;
	Frames(3);
	EXPECT_EQ(camera.GetFlyMode(), PLP_TvnCamera::FLY_TO_POSE);
	EXPECT_NEAR(camera.GetPosition().x, 530.0f, 1.0f);
	EXPECT_NEAR(camera.GetPosition().z, 480.0f, 1.0f);
}

// The field of view a height gives, for the normal view and the strategic
// map; placing with angles keeps the height between the limits.
TEST_F(PLP_TvnCameraMotionTest, TheFovFollowsTheHeightAndPlacingKeepsTheLimits)
{
	MakeManager();
	PLP_TvnCamera& camera = Main();
	const f32 ground = camera.GetGround(640.0f, 640.0f);
	const struct
	{
		f32 myHeight;
		bool myMegamapFlag;
		f32 myFov;
	} cases[] = {
		{60.0f, false, 60.0f},  // at the maximum height: the high fov
		{4.0f, false, 70.0f},   // at the clearance: the low fov
		{32.0f, false, 65.0f},  // halfway
		{500.0f, false, 60.0f}, // above the top: clamped
		{300.0f, true, 60.0f},  // the strategic map's low and high are one
	};
	for (const auto& testCase : cases)
	{
		SCOPED_TRACE(testCase.myHeight);
		EXPECT_NEAR(camera.GetFovForHeight(QC_Vector3f(640.0f, ground + testCase.myHeight, 640.0f), testCase.myMegamapFlag), testCase.myFov, 1e-3f);
	}
	const f32 angles[2] = {0.4f, -2.0f};
	camera.SetPositionAndAngles(QC_Vector3f(640.0f, ground + 500.0f, 640.0f), angles);
	EXPECT_FLOAT_EQ(camera.GetHeightAboveGround(), 60.0f);
	EXPECT_FLOAT_EQ(camera.GetTargetHeading(), -2.0f);
	camera.SetPositionAndAngles(QC_Vector3f(640.0f, ground - 10.0f, 640.0f), angles);
	EXPECT_FLOAT_EQ(camera.GetHeightAboveGround(), 4.0f);
}

// A pose looking at a ground point keeps the camera's heading, its pitch
// and its chosen height above the ground there (at least the least height
// asked and the clearance), and stands back along the heading so that its
// view line meets the ground at the point; a pitch near the horizon takes
// the shallowest one that still meets it.
TEST_F(PLP_TvnCameraMotionTest, APoseLookingAtAPointKeepsTheHeadingAndTheHeight)
{
	MakeManager();
	PLP_TvnCamera& camera = Main();
	const struct
	{
		f32 myHeight;
		f32 myPitch;
		f32 myHeading;
		f32 myLeast;
		f32 myPoseHeight;
		f32 myPosePitch;
	} cases[] = {
		{30.0f, 0.7f, 0.5f, 0.0f, 30.0f, 0.7f},   // as it stands
		{30.0f, 0.7f, -2.5f, 45.0f, 45.0f, 0.7f}, // raised to the least height
		{2.0f, 1.0f, 3.0f, 0.0f, 4.0f, 1.0f},     // below the clearance
		{20.0f, 0.05f, 1.0f, 0.0f, 20.0f, 0.2f},  // near the horizon
	};
	const f32 x = 640.0f;
	const f32 z = 700.0f;
	for (const auto& testCase : cases)
	{
		SCOPED_TRACE(testCase.myHeading);
		camera.SetPosition(QC_Vector3f(300.0f, camera.GetGround(300.0f, 300.0f) + testCase.myHeight, 300.0f), false, false, true);
		camera.SetPitchAndHeading(testCase.myPitch, testCase.myHeading);
		ASSERT_FLOAT_EQ(camera.GetPitch(), testCase.myPitch) << "within the camera's limits";
		// (The ground a camera sees blends with its own height.)
		const f32 ground = camera.GetGround(x, z);
		const PLP_TvnCamera::Pose pose = camera.GetPoseLookingAt(x, z, testCase.myLeast);
		EXPECT_FLOAT_EQ(pose.myHeading, testCase.myHeading);
		EXPECT_FLOAT_EQ(pose.myPitch, testCase.myPosePitch);
		EXPECT_NEAR(pose.myPosition.y - ground, testCase.myPoseHeight, 1e-3f);
		const QC_Vector3f meets = pose.myPosition + PLP_CameraMath::Forward(pose.myPitch, pose.myHeading) * (testCase.myPoseHeight / std::sin(pose.myPitch));
		EXPECT_NEAR(meets.x, x, 0.01f);
		EXPECT_NEAR(meets.y, ground, 0.01f);
		EXPECT_NEAR(meets.z, z, 0.01f);
	}
}

// The middle modifier of the move speed curve: a value not strictly between
// 0 and 1 in the data becomes 0.5.
TEST_F(PLP_TvnCameraMotionTest, AMiddleModifierOutsideZeroToOneBecomesAHalf)
{
	std::ofstream("camera_settings_types.zadiv") << "CLASS CameraSettings\n{\n\tDECIMAL myHeightInterpolationMiddleModifier\n}\n";
	const struct
	{
		const char* myValue;
		f32 myExpected;
	} cases[] = {{"1", 0.5f}, {"0", 0.5f}, {"-0.25", 0.5f}, {"1.5", 0.5f}, {"0.3", 0.3f}};
	for (const auto& testCase : cases)
	{
		SCOPED_TRACE(testCase.myValue);
		std::remove("camera_settings.ice");
		std::ofstream("camera_settings.zadiv") << "INCLUDE camera_settings_types.zadiv\nCameraSettings settings\n{\n"
											  << "\tmyHeightInterpolationMiddleModifier " << testCase.myValue << "\n}\n";
		Ice* root = Ice::Create("camera_settings.ice");
		ASSERT_NE(root, nullptr) << myLog.Joined();
		std::unique_ptr<PLP_TvnCamera> camera(PLP_TvnCamera::Create(MakeContext(), Ice::GetMemberAtIndex(root, 0), "Test."));
		ASSERT_NE(camera, nullptr);
		EXPECT_FLOAT_EQ(camera->myHeightInterpolationMiddleModifier, testCase.myExpected);
		camera.reset();
		Ice::Delete(root);
	}
}
