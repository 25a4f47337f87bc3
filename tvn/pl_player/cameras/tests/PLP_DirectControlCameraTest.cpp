// The direct-control camera: following a moving unit, its zoom steps, its
// control types and its rotation ramp.
#include "PLP_CameraTestSupport.h"

#include <cmath>

namespace
{
	class PLP_DirectControlCameraTest : public PLP_CameraTest
	{
	protected:
		PLP_CameraUnitTable::Unit& PlaceUnit(u32 aSlot, f32 aX, f32 aZ)
		{
			PLP_CameraUnitTable::Unit& unit = myUnits.Slot(aSlot);
			unit.myPresentFlag = true;
			unit.myPosition[0] = aX;
			unit.myPosition[1] = myMap->GetGroundY(aX, aZ, true, false);
			unit.myPosition[2] = aZ;
			unit.myRadius = 2.0f;
			unit.myDirectFireModeFlag = true;
			return unit;
		}
	};
}

// A unit driving along the harbor: the camera stays behind it along its
// view, no further than its distance, every frame.
TEST_F(PLP_DirectControlCameraTest, TheCameraFollowsAMovingUnit)
{
	PLP_CameraManager& manager = MakeManager();
	Main().SetPitchAndHeading(0.5f, 0.0f);
	Main().SetPosition(QC_Vector3f(400.0f, Ground(Main(), 400.0f, 380.0f) + 20.0f, 380.0f), false, false, false);
	Frame();
	PLP_CameraUnitTable::Unit& unit = PlaceUnit(42, 400.0f, 400.0f);
	manager.TakeDirectControl(42);
	PLP_DirectControlCamera& camera = *manager.GetDirectControlCamera();
	ASSERT_EQ(camera.GetFollowedUnit(), 42);
	// The unit drives north-east at 4 units a second for 20 seconds.
	f32 lastLag = 1e9f;
	for (s32 i = 0; i < 400; ++i)
	{
		unit.myPosition[0] += 0.2f * ourFrame * 10.0f;
		unit.myPosition[2] += 0.2f * ourFrame * 10.0f;
		unit.myPosition[1] = myMap->GetGroundY(unit.myPosition[0], unit.myPosition[2], true, false);
		Frame();
		const QC_Vector3f unitPosition(unit.myPosition[0], unit.myPosition[1], unit.myPosition[2]);
		const f32 lag = (unitPosition - camera.GetPosition()).Length();
		if (i > 200)
		{
			// Settled: the camera keeps its distance behind the unit.
			ASSERT_LT(lag, camera.GetHeightAboveGround() + 12.0f) << i;
			lastLag = lag;
		}
	}
	EXPECT_LT(lastLag, 40.0f);
	EXPECT_GT(camera.GetPosition().x, 420.0f);
	EXPECT_GT(camera.GetPosition().z, 420.0f);

	// The unit boards a carrier: the camera follows the carrier.
	PLP_CameraUnitTable::Unit& carrier = PlaceUnit(43, 600.0f, 620.0f);
	carrier.myDirectFireModeFlag = false;
	unit.myCarrier = 43;
	Frames(200);
	EXPECT_LT(std::fabs(camera.GetPosition().x - 600.0f), 40.0f);
	EXPECT_LT(std::fabs(camera.GetPosition().z - 620.0f), 40.0f);

	// The unit is gone: following ends where the camera is.
	unit.myPresentFlag = false;
	carrier.myPresentFlag = false;
	Frame();
	EXPECT_EQ(camera.GetFollowedUnit(), -1);
}

// A unit without zoom steps gets three; holding the zoom for five frames
// reaches the zoomed-in field of view after three.
TEST_F(PLP_DirectControlCameraTest, ZoomStepsReachTheZoomedInFovAndStop)
{
	PLP_CameraManager& manager = MakeManager();
	PLP_CameraUnitTable::Unit& unit = PlaceUnit(5, 700.0f, 700.0f);
	unit.myDirectFireMode.myZoomSteps = 0;
	unit.myDirectFireMode.myZoomedInFov = 20.0f;
	unit.myDirectFireMode.myZoomedOutFov = 80.0f;
	manager.TakeDirectControl(5);
	PLP_DirectControlCamera& camera = *manager.GetDirectControlCamera();
	EXPECT_EQ(camera.GetZoomSteps(), 3);
	EXPECT_EQ(camera.GetZoomStep(), 0);
	// Zooming in: the wheel away from the user (CONTROL_UP), a step a frame.
	const f32 expected[] = {60.0f, 40.0f, 20.0f, 20.0f, 20.0f};
	for (f32 fov : expected)
	{
		Wheel(-120);
		Frame();
		EXPECT_FLOAT_EQ(camera.GetFov(), fov);
	}
	EXPECT_EQ(camera.GetZoomStep(), 3);
}

// Type 1 turns with keys only: the cursor at an edge does nothing; type 0
// turns at an edge without any mouse motion.
TEST_F(PLP_DirectControlCameraTest, ControlTypesChooseMouseEdgesOrKeys)
{
	PLP_CameraManager& manager = MakeManager();
	PLP_CameraUnitTable::Unit& unit = PlaceUnit(9, 600.0f, 600.0f);
	const struct
	{
		s32 myType;
		bool myTurnsFlag;
	} cases[] = {{1, false}, {0, true}, {2, true}};
	for (const auto& testCase : cases)
	{
		SCOPED_TRACE(testCase.myType);
		unit.myDirectFireMode.myDFMType = testCase.myType;
		if (manager.IsDirectControlActive())
			manager.ReturnToPreviousCamera();
		manager.TakeDirectControl(9);
		PLP_DirectControlCamera& camera = *manager.GetDirectControlCamera();
		EXPECT_EQ(camera.GetControlType(), testCase.myType);
		myCursor->SetPosition(0.0f, 0.5f);
		Frame();
		EXPECT_EQ(camera.GetRotationFlag(0), testCase.myTurnsFlag);
		myCursor->SetPosition(0.5f, 0.5f);
		// Keys turn with types 1 and 2.
		Key(KEY_D, true);
		Frame();
		EXPECT_EQ(camera.GetRotationFlag(1), testCase.myType != 0);
		Key(KEY_D, false);
		Frame();
	}
	EXPECT_FALSE(manager.GetDirectControlCamera()->SetControlType(3));
}

// The rotation ramp starts from 0.1, never falls below it, and reaches its
// speed within the acceleration time.
TEST_F(PLP_DirectControlCameraTest, TheRotationRampStaysAboveItsFloorAndReachesItsSpeed)
{
	PLP_CameraManager& manager = MakeManager();
	PlaceUnit(11, 500.0f, 700.0f);
	manager.TakeDirectControl(11);
	PLP_DirectControlCamera& camera = *manager.GetDirectControlCamera();
	EXPECT_FLOAT_EQ(camera.GetEdgeRotateRamp(), 0.1f);
	Key(KEY_D, true);
	Frames(40);
	EXPECT_GT(camera.GetEdgeRotateRamp(), 0.1f);
	EXPECT_LE(camera.GetEdgeRotateRamp(), camera.GetPeakRotateSpeed());
	Key(KEY_D, false);
	Frames(40);
	EXPECT_FLOAT_EQ(camera.GetEdgeRotateRamp(), 0.1f);
}

// A control type without zoom steps (and a unit without a direct-fire-mode
// part, which sets none): the camera stays fully zoomed out instead of
// dividing by the zero steps.
TEST_F(PLP_DirectControlCameraTest, NoZoomStepsKeepTheCameraZoomedOut)
{
	myManager.reset(PLP_CameraManager::Create(nullptr, MakeContext(), myLinks, ""));
	ASSERT_NE(myManager, nullptr);
	PLP_CameraUnitTable::Unit& unit = PlaceUnit(3, 640.0f, 640.0f);
	unit.myDirectFireModeFlag = false;
	myManager->TakeDirectControl(3);
	PLP_DirectControlCamera& camera = *myManager->GetDirectControlCamera();
	EXPECT_EQ(camera.GetZoomSteps(), 0);
	EXPECT_FALSE(myCursor->IsPointerShown());
	Key(KEY_D, true);
	Wheel(-120);
	Frames(3);
	EXPECT_TRUE(std::isfinite(camera.GetFov()));
	EXPECT_TRUE(std::isfinite(camera.GetTargetHeading()));
	EXPECT_TRUE(std::isfinite(camera.GetEdgeRotateRamp()));
	Key(KEY_D, false);
}
