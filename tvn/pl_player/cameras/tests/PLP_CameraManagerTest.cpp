// The camera manager on the harbor: its cameras and the switch between
// them, the stored-position keys, the stored positions file across a
// restart and with damaged lines, and the strategic-map view's flights.
#include "PLP_CameraTestSupport.h"

#include <vector>

#include "PLP_CameraMath.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace
{

	class PLP_CameraManagerTest : public PLP_CameraTest
	{
	protected:
		std::string PositionsFile() const { return std::filesystem::current_path().string() + "/camera_positions-test.txt"; }
		static std::string Read(const std::string& aPath)
		{
			std::ifstream in(aPath, std::ios::binary);
			std::ostringstream text;
			text << in.rdbuf();
			return text.str();
		}
		static void Write(const std::string& aPath, const std::string& aText) { std::ofstream(aPath, std::ios::binary) << aText; }
		void PlaceAt(f32 aX, f32 aZ, f32 aHeight, f32 aPitch, f32 aHeading)
		{
			PLP_TvnCamera& camera = *myManager->GetCurrentCamera();
			camera.SetPitchAndHeading(aPitch, aHeading);
			camera.SetPosition(QC_Vector3f(aX, Ground(camera, aX, aZ) + aHeight, aZ), false, false, false);
		}
	};
}

TEST_F(PLP_CameraManagerTest, InitMakesTheMainCameraCurrentAndReadsTheSettings)
{
	PLP_CameraManager& manager = MakeManager();
	EXPECT_EQ(manager.GetCurrentCamera(), manager.GetMainCamera());
	EXPECT_EQ(manager.GetPreviousCamera(), manager.GetMainCamera());
	ASSERT_NE(manager.GetDirectControlCamera(), nullptr);
	EXPECT_FLOAT_EQ(manager.GetLerpToLandingZoneTime(), 1.5f);
	EXPECT_FLOAT_EQ(manager.GetMainCamera()->myHighMoveSpeed, 160.0f);
	EXPECT_FLOAT_EQ(manager.GetMainCamera()->myHeightInterpolationMiddleModifier, 0.4f);
	EXPECT_EQ(manager.GetDirectControlCamera()->GetControlType(), 2);

	// Without settings every value is 0 but the middle modifier (0.5) and
	// the orbit groups' defaults.
	myManager.reset(PLP_CameraManager::Create(nullptr, MakeContext(), myLinks, ""));
	ASSERT_NE(myManager, nullptr);
	EXPECT_FLOAT_EQ(Main().myHeightInterpolationMiddleModifier, 0.5f);
	EXPECT_TRUE(Main().myFocusOrbitNudgeConfig.myEnableFlag);
	EXPECT_FLOAT_EQ(Main().myFocusOrbitNudgeConfig.myMaxDist, 60.0f);
	EXPECT_FLOAT_EQ(Main().myFocusOrbitMLookConfig.myDistScale, 0.5f);
	EXPECT_FLOAT_EQ(myManager->GetLerpToLandingZoneTime(), 0.0f);
}

// The keys of stored positions: the first triggered action in slot order,
// store before restore; nothing while the strategic map is open; no input
// at all while the pause picture shows.
TEST_F(PLP_CameraManagerTest, StoredPositionKeysActOnTheFirstTriggeredActionOnly)
{
	PLP_CameraManager& manager = MakeManager();
	PlaceAt(300.0f, 300.0f, 20.0f, 0.7f, 0.5f);
	Frame();
	manager.StorePosition(1);
	PlaceAt(900.0f, 900.0f, 40.0f, 0.9f, -0.5f);
	Frame();

	// Store 2 and restore 1 together: slot 1 comes back, nothing is stored.
	myOptions->ForceAction(PLCO_GameActions::STORE_CAMERA_2);
	myOptions->ForceAction(PLCO_GameActions::RESTORE_CAMERA_1);
	Frame();
	PLP_CameraManager::StoredPosition slot;
	EXPECT_FALSE(manager.GetStoredPosition(2, slot));
	ASSERT_TRUE(manager.GetStoredPosition(1, slot));
	EXPECT_NEAR(Main().GetPosition().x, slot.myPosition[0], 0.5f);
	EXPECT_NEAR(Main().GetPosition().z, slot.myPosition[2], 0.5f);
	EXPECT_NEAR(Main().GetTargetHeading(), 0.5f, 1e-4f);

	// Store 1 and restore 1 together: slot 1 is stored again.
	PlaceAt(700.0f, 400.0f, 30.0f, 0.8f, 1.0f);
	Frame();
	myOptions->ForceAction(PLCO_GameActions::STORE_CAMERA_1);
	myOptions->ForceAction(PLCO_GameActions::RESTORE_CAMERA_1);
	Frame();
	ASSERT_TRUE(manager.GetStoredPosition(1, slot));
	EXPECT_NEAR(slot.myPosition[0], 700.0f, 1.0f);

	// With the strategic map open the keys do nothing; the camera still
	// reads its input.
	bool mapOpenFlag = true;
	manager.GetLinks().myIsStrategicMapOpen = [&mapOpenFlag] { return mapOpenFlag; };
	myOptions->ForceAction(PLCO_GameActions::STORE_CAMERA_5);
	Key(KEY_W, true);
	const f32 z = Main().GetTargetPosition().z;
	Frame();
	EXPECT_FALSE(manager.GetStoredPosition(5, slot));
	EXPECT_GT(Main().GetTargetPosition().z, z);

	// The pause picture: no keys and no input.
	mapOpenFlag = false;
	manager.GetLinks().myIsPausePictureOn = [] { return true; };
	myOptions->ForceAction(PLCO_GameActions::STORE_CAMERA_5);
	const f32 paused = Main().GetTargetPosition().z;
	Frame();
	EXPECT_FALSE(manager.GetStoredPosition(5, slot));
	EXPECT_FLOAT_EQ(Main().GetTargetPosition().z, paused);
	Key(KEY_W, false);
}

// Restoring puts the camera at once at the stored pose and stops a flight.
TEST_F(PLP_CameraManagerTest, RestoringAPositionPlacesTheCameraAtOnceAndStopsItsMotion)
{
	PLP_CameraManager& manager = MakeManager();
	PlaceAt(300.0f, 300.0f, 20.0f, 0.7f, 0.5f);
	Frame();
	manager.StorePosition(3);
	const f32 angles[2] = {1.0f, 2.0f};
	Main().StartFlyTo(QC_Vector3f(1000.0f, 50.0f, 1000.0f), angles, 5.0f);
	Frames(4);
	manager.RestorePosition(3);
	EXPECT_EQ(Main().GetFlyMode(), PLP_TvnCamera::FLY_NONE);
	PLP_CameraManager::StoredPosition slot;
	ASSERT_TRUE(manager.GetStoredPosition(3, slot));
	EXPECT_NEAR(Main().GetPosition().x, slot.myPosition[0], 1e-3f);
	EXPECT_NEAR(Main().GetPosition().z, slot.myPosition[2], 1e-3f);
	EXPECT_NEAR(Main().GetPitch(), slot.myPitch, 1e-4f);
	// A slot never stored changes nothing.
	const QC_Vector3f before = Main().GetPosition();
	manager.RestorePosition(4);
	EXPECT_EQ(Main().GetPosition(), before);
}

// The positions file: the valid slots in slot order, read back by the next
// manager; damaged lines are refused one by one.
TEST_F(PLP_CameraManagerTest, StoredPositionsSurviveARestartAndDamagedLinesAreRefusedOneByOne)
{
	const std::string file = PositionsFile();
	std::remove(file.c_str());
	{
		PLP_CameraManager& manager = MakeManager(file);
		PlaceAt(700.0f, 200.0f, 25.0f, 0.6f, 0.25f);
		Frame();
		manager.StorePosition(7);
		PlaceAt(300.0f, 900.0f, 35.0f, 0.9f, -1.0f);
		Frame();
		manager.StorePosition(2);
		ASSERT_TRUE(manager.SaveCameraPositions());
	}
	const std::string text = Read(file);
	EXPECT_EQ(text.rfind("camera 2: ", 0), 0u) << text;
	EXPECT_NE(text.find("\r\ncamera 7: "), std::string::npos) << text;
	EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);

	// After a restart.
	PLP_CameraManager::StoredPosition saved[2];
	{
		PLP_CameraManager& manager = MakeManager(file);
		ASSERT_TRUE(manager.GetStoredPosition(2, saved[0]));
		ASSERT_TRUE(manager.GetStoredPosition(7, saved[1]));
		EXPECT_NEAR(saved[0].myPosition[0], 300.0f, 0.01f);
		// The heading as the camera holds it: a whole turn apart is the same.
		EXPECT_NEAR(std::remainder(saved[0].myHeading + 1.0f, 2.0f * PLP_CameraMath::ourPi), 0.0f, 1e-5f);
		EXPECT_NEAR(saved[1].myPosition[2], 200.0f, 0.01f);
		EXPECT_NEAR(saved[1].myPitch, 0.6f, 1e-5f);
		PLP_CameraManager::StoredPosition none;
		EXPECT_FALSE(manager.GetStoredPosition(0, none));
	}

	// Damaged lines are ignored, the others load.
	Write(file, "camera 12: 1 2 3 4 5 6\r\n"
				"camera 4: 1 2 3 4 5\r\n"
				"camera -1: 1 2 3 4 5 6\n"
				"camera x: 1 2 3 4 5 6\n"
				"not a camera line\n"
				"camera 9999999999999999999: 1 2 3 4 5 6\n"
				"camera 5: 10 20 30 0.5 1.5 60\n"
				"camera 9: 1.5 2.5 3.5 0.1 0.2 70\r\n");
	PLP_CameraManager& manager = MakeManager(file);
	PLP_CameraManager::StoredPosition slot;
	for (s32 i = 0; i < PLP_CameraManager::NUM_STORED_POSITIONS; ++i)
		EXPECT_EQ(manager.GetStoredPosition(i, slot), i == 5 || i == 9) << i;
	ASSERT_TRUE(manager.GetStoredPosition(5, slot));
	EXPECT_FLOAT_EQ(slot.myPosition[1], 20.0f);
	EXPECT_FLOAT_EQ(slot.myFov, 60.0f);

	// Clearing writes an empty file.
	ASSERT_TRUE(manager.ClearCameraPositions());
	EXPECT_EQ(Read(file), "");
	// A file that cannot be read leaves every slot clear.
	MakeManager(file + ".missing");
	EXPECT_FALSE(myManager->GetStoredPosition(5, slot));
	std::remove(file.c_str());
}

// The strategic-map view: entering flies from halfway to the map's fixed
// pose over the duration; leaving flies back to where the camera was; a
// flight running on entry returns to its destination; a negative duration
// only changes the limits.
TEST_F(PLP_CameraManagerTest, TheStrategicMapViewMovesToItsHeightAndBack)
{
	MakeManager();
	PlaceAt(400.0f, 600.0f, 30.0f, 0.8f, 0.3f);
	Frame();
	PLP_TvnCamera& camera = Main();
	const QC_Vector3f start = camera.GetPosition();
	const QC_Vector3f top(768.0f, camera.myMegaMapMaximumHeight, 768.0f);
	camera.SetMegamapView(true, 2.0f);
	EXPECT_TRUE(camera.IsMegamapView());
	EXPECT_NEAR(camera.GetPosition().x, (start.x + top.x) * 0.5f, 1e-3f);
	EXPECT_NEAR(camera.GetPosition().y, (start.y + top.y) * 0.5f, 1e-3f);
	Frames(50);
	EXPECT_NEAR(camera.GetPosition().x, 768.0f, 1e-3f);
	EXPECT_NEAR(camera.GetPosition().z, 768.0f, 1e-3f);
	// At the strategic map's height (the ground under a camera follows the
	// coarse terrain up there, so the height settles near it).
	EXPECT_NEAR(camera.GetPosition().y, camera.myMegaMapMaximumHeight, 15.0f);
	EXPECT_NEAR(camera.GetPitch(), PLP_CameraMath::ourPi / 2.0f, 1e-4f);
	EXPECT_NEAR(std::fabs(camera.GetHeading()), PLP_CameraMath::ourPi, 1e-4f);
	EXPECT_FLOAT_EQ(camera.GetFov(), camera.myMegaMapFov);

	camera.SetMegamapView(false, 2.0f);
	EXPECT_FALSE(camera.IsMegamapView());
	Frames(50);
	EXPECT_NEAR(camera.GetPosition().x, start.x, 1e-2f);
	EXPECT_NEAR(camera.GetPosition().z, start.z, 1e-2f);
	// (The ground the flight back measures from is the coarse terrain's
	// from up there: the height settles within the normal view's limit.)
	EXPECT_NEAR(camera.GetPosition().y, start.y, 15.0f);
	EXPECT_NEAR(camera.GetTargetPitch(), 0.8f, 1e-4f);
	EXPECT_NEAR(camera.GetTargetHeading(), 0.3f, 1e-4f);
	EXPECT_FLOAT_EQ(camera.GetMaxHeight(), 60.0f);

	// Entering during a flight returns to the flight's destination.
	const f32 angles[2] = {0.7f, -0.4f};
	camera.StartFlyTo(QC_Vector3f(1000.0f, Ground(camera, 1000.0f, 300.0f) + 20.0f, 300.0f), angles, 4.0f);
	Frames(10);
	camera.SetMegamapView(true, 1.0f);
	Frames(30);
	camera.SetMegamapView(false, 1.0f);
	Frames(30);
	EXPECT_NEAR(camera.GetPosition().x, 1000.0f, 1e-2f);
	EXPECT_NEAR(camera.GetPosition().z, 300.0f, 1e-2f);
	EXPECT_NEAR(camera.GetTargetHeading(), -0.4f, 1e-4f);

	// A negative duration: the camera stays, the limits fix the pitch.
	const QC_Vector3f here = camera.GetPosition();
	camera.SetMegamapView(true, -1.0f);
	EXPECT_EQ(camera.GetPosition(), here);
	Frame();
	EXPECT_FLOAT_EQ(camera.GetPitchMin(), PLP_CameraMath::ourPi / 2.0f);
	EXPECT_FLOAT_EQ(camera.GetTargetPitch(), PLP_CameraMath::ourPi / 2.0f);
}

// The strategic map's pose does not hang on the frames' timing: flights of
// lengths that end at other points between frames all settle at the map's
// height over its centre (the camera's ground follows its own height, and
// was once read at the last frame's height of the flight).
TEST_F(PLP_CameraManagerTest, TheStrategicMapsPoseDoesNotHangOnTheFramesTiming)
{
	MakeManager();
	std::vector<QC_Vector3f> poses;
	for (f32 length : {2.0f, 2.013f, 2.031f, 2.047f})
	{
		PlaceAt(400.0f, 600.0f, 30.0f, 0.8f, 0.3f);
		Frame();
		PLP_TvnCamera& camera = Main();
		camera.SetMegamapView(true, length);
		Frames(60);
		poses.push_back(camera.GetPosition());
		camera.SetMegamapView(false, -1.0f);
		Frame();
	}
	for (const QC_Vector3f& pose : poses)
	{
		EXPECT_NEAR(pose.x, 768.0f, 1e-3f);
		EXPECT_NEAR(pose.z, 768.0f, 1e-3f);
		EXPECT_NEAR(pose.y, Main().myMegaMapMaximumHeight, 1e-3f);
	}
}

// Taking direct control starts from the main camera's pose; leaving it
// returns the main camera to where direct control began.
TEST_F(PLP_CameraManagerTest, DirectControlStartsFromTheMainPoseAndLeavesTheMainCameraWhereItWas)
{
	PLP_CameraManager& manager = MakeManager();
	PlaceAt(500.0f, 500.0f, 30.0f, 0.6f, 0.2f);
	Frame();
	const QC_Vector3f mainPose = Main().GetPosition();
	PLP_CameraUnitTable::Unit& unit = myUnits.Slot(7);
	unit.myPresentFlag = true;
	unit.myPosition[0] = 520.0f;
	unit.myPosition[1] = Ground(Main(), 520.0f, 520.0f);
	unit.myPosition[2] = 520.0f;
	unit.myDirectFireModeFlag = true;
	manager.TakeDirectControl(7);
	PLP_DirectControlCamera* direct = manager.GetDirectControlCamera();
	EXPECT_EQ(manager.GetCurrentCamera(), direct);
	EXPECT_EQ(manager.GetPreviousCamera(), manager.GetMainCamera());
	EXPECT_EQ(direct->GetControlledUnit(), 7);
	EXPECT_NEAR(direct->GetTargetHeading(), 0.2f, 1e-4f);
	Frames(20);
	manager.ReturnToPreviousCamera();
	EXPECT_EQ(manager.GetCurrentCamera(), manager.GetMainCamera());
	EXPECT_EQ(Main().GetPosition(), mainPose);
}
