// The direct-control camera: following a moving unit, its zoom steps, its
// control types, its rotation ramp and its crosshair.
#include "PLP_CameraTestSupport.h"

#include "QG_GuiDrawer.h"

#include <cmath>
#include <vector>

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

	// The crosshair's cases: a drawer that keeps what the overlay queued,
	// a projection that puts a point's x and z on the screen (a point
	// below the ground is off screen), and a progress colour that shows
	// the progress in its blue.
	class PLP_CrosshairTest : public PLP_DirectControlCameraTest
	{
	protected:
		static constexpr f32 ourAspect = 1.6f;
		static constexpr f32 ourPi = 3.14159265f;

		void SetUp() override
		{
			PLP_DirectControlCameraTest::SetUp();
			myPreviousDrawer = QG_GuiDrawer::GetInstance();
			QG_GuiDrawer::SetInstance(&myDrawer);
			myLinks.myRenderTargetAspect = [] { return ourAspect; };
			myLinks.myWorldToScreen = [](const QC_Vector3f& aPoint, f32 (&aScreenOut)[2]) {
				if (aPoint.y < 0.0f)
					return false;
				aScreenOut[0] = aPoint.x;
				aScreenOut[1] = aPoint.z;
				return true;
			};
			myLinks.myProgressColor = [](f32 aProgress) { return 0xFF204000u | u32(aProgress * 255.0f); };
		}
		void TearDown() override
		{
			QG_GuiDrawer::SetInstance(myPreviousDrawer);
			PLP_DirectControlCameraTest::TearDown();
		}
		// Direct control of a gun whose spread is aReach degrees.
		PLP_DirectControlCamera& TakeGun(f32 aReach)
		{
			PLP_CameraManager& manager = MakeManager();
			PLP_CameraUnitTable::Unit& gun = PlaceUnit(21, 600.0f, 640.0f);
			gun.myMultipleShooterFlag = true;
			gun.myWeaponReach = aReach;
			manager.TakeDirectControl(21);
			Frame();
			return *manager.GetDirectControlCamera();
		}
		// The aim of the frame as the in-world interface hands it over: the
		// weapon's point at aScreen (a negative y: off screen).
		static void Aim(PLP_DirectControlCamera& aCamera, f32 anX, f32 aY, bool aTargetFlag, f32 aHealth)
		{
			const f32 aim[6] = {0.0f, 0.0f, 0.0f, anX, aY < 0.0f ? -1.0f : 1.0f, aY};
			aCamera.SetAimValues(aim);
			aCamera.myTargetFlag = aTargetFlag;
			aCamera.myTargetHealthFraction = aHealth;
		}
		std::vector<QG_DrawCommand> Draw()
		{
			myDrawer.Flush();
			myManager->DrawOverlay();
			return myDrawer.GetQueuedCommands(false);
		}
		static std::vector<QG_DrawCommand> OfKind(const std::vector<QG_DrawCommand>& someCommands, u32 aKind)
		{
			std::vector<QG_DrawCommand> kept;
			for (const QG_DrawCommand& command : someCommands)
				if (command.myKind == aKind)
					kept.push_back(command);
			return kept;
		}

		QG_GuiDrawer myDrawer;
		QG_GuiDrawer* myPreviousDrawer = nullptr;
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

// The crosshair needs the controlled unit with its weapons and its
// direct-fire-mode part: a unit that is gone, has no weapon set yet or no
// part draws none.
TEST_F(PLP_CrosshairTest, NoCrosshairWithoutTheUnitItsWeaponsOrItsPart)
{
	PLP_DirectControlCamera& camera = TakeGun(3.0f);
	Aim(camera, 0.5f, 0.5f, true, 1.0f);
	ASSERT_FALSE(Draw().empty());
	PLP_CameraUnitTable::Unit& gun = myUnits.Slot(21);
	const struct
	{
		const char* myName;
		bool PLP_CameraUnitTable::Unit::*myFlag;
	} cases[] = {{"gone", &PLP_CameraUnitTable::Unit::myPresentFlag},
		{"no weapon set", &PLP_CameraUnitTable::Unit::myMultipleShooterFlag},
		{"no direct-fire-mode part", &PLP_CameraUnitTable::Unit::myDirectFireModeFlag}};
	for (const auto& testCase : cases)
	{
		SCOPED_TRACE(testCase.myName);
		gun.*testCase.myFlag = false;
		EXPECT_TRUE(Draw().empty());
		gun.*testCase.myFlag = true;
	}
	// The strategy camera draws nothing of its own.
	myManager->ReturnToPreviousCamera();
	EXPECT_TRUE(Draw().empty());
}

// Without a target: the fixed cross at the centre, its vertical arms
// stretched by the aspect, and the two rings at the spread over the field
// of view plus 0.025, in the HUD colour.
TEST_F(PLP_CrosshairTest, TheFixedCrossAndRingsFollowTheSpread)
{
	PLP_DirectControlCamera& camera = TakeGun(4.5f);
	Aim(camera, 0.5f, 0.5f, false, 1.0f);
	const std::vector<QG_DrawCommand> commands = Draw();
	const std::vector<QG_DrawCommand> lines = OfKind(commands, QG_DrawCommand::KIND_LINE);
	const std::vector<QG_DrawCommand> arcs = OfKind(commands, QG_DrawCommand::KIND_ARC);
	ASSERT_EQ(lines.size(), 4u);
	ASSERT_EQ(arcs.size(), 2u);
	const f32 a = ourAspect;
	const f32 expected[4][4] = {{0.5025f, 0.5f, 0.515f, 0.5f}, {0.4975f, 0.5f, 0.485f, 0.5f},
		{0.5f, 0.5f + 0.0025f * a, 0.5f, 0.5f + 0.015f * a}, {0.5f, 0.5f - 0.0025f * a, 0.5f, 0.5f - 0.015f * a}};
	for (size_t i = 0; i < 4; ++i)
	{
		for (size_t k = 0; k < 4; ++k)
			EXPECT_NEAR(lines[i].myRect[k], expected[i][k], 1e-6f) << i << " " << k;
		EXPECT_EQ(lines[i].myColor, PLP_DirectControlCamera::ourHudColor);
	}
	const f32 radius = 4.5f / camera.GetFov() + 0.025f;
	const f32 angles[2][2] = {{ourPi / 8.0f, 7.0f * ourPi / 8.0f}, {9.0f * ourPi / 8.0f, 15.0f * ourPi / 8.0f}};
	for (size_t i = 0; i < 2; ++i)
	{
		EXPECT_FLOAT_EQ(arcs[i].myRect[0], 0.5f);
		EXPECT_FLOAT_EQ(arcs[i].myRect[1], 0.5f);
		EXPECT_FLOAT_EQ(arcs[i].myRadius, radius);
		EXPECT_FLOAT_EQ(arcs[i].myThickness, 0.002f);
		EXPECT_NEAR(arcs[i].myStartAngle, angles[i][0], 1e-6f);
		EXPECT_NEAR(arcs[i].myEndAngle, angles[i][1], 1e-6f);
		EXPECT_EQ(arcs[i].myColor, PLP_DirectControlCamera::ourHudColor);
	}
}

// A target under the weapon's aim near the centre gets three marks at the
// aim point in the progress colour and, while its health is not 0, a ring
// of that health's share of the circle at half alpha; a target too far out,
// off screen or no target gets none.
TEST_F(PLP_CrosshairTest, AnAimedTargetGetsMarksAndAHealthRing)
{
	PLP_DirectControlCamera& camera = TakeGun(1.0f);
	const struct
	{
		const char* myName;
		f32 myX, myY;
		bool myTargetFlag;
		f32 myHealth;
		size_t myMarks;
		size_t myRings;
	} cases[] = {
		{"half health", 0.6f, 0.45f, true, 0.5f, 3, 1},
		{"full health", 0.5f, 0.5f, true, 1.0f, 3, 1},
		{"no health", 0.55f, 0.5f, true, 0.0f, 3, 0},
		{"no target", 0.6f, 0.45f, false, 0.5f, 0, 0},
		{"beyond a quarter of the centre", 0.5f, 0.76f, true, 0.5f, 0, 0},
		{"off screen", 0.5f, -1.0f, true, 0.5f, 0, 0},
	};
	for (const auto& testCase : cases)
	{
		SCOPED_TRACE(testCase.myName);
		Aim(camera, testCase.myX, testCase.myY, testCase.myTargetFlag, testCase.myHealth);
		const std::vector<QG_DrawCommand> commands = Draw();
		// The fixed cross and rings come after the aim's marks and ring.
		std::vector<QG_DrawCommand> lines = OfKind(commands, QG_DrawCommand::KIND_LINE);
		std::vector<QG_DrawCommand> arcs = OfKind(commands, QG_DrawCommand::KIND_ARC);
		ASSERT_EQ(lines.size(), testCase.myMarks + 4);
		ASSERT_EQ(arcs.size(), testCase.myRings + 2);
		const u32 color = 0xFF204000u | u32(testCase.myHealth * 255.0f);
		for (size_t i = 0; i < testCase.myMarks; ++i)
		{
			// Each mark is centred on the aim point, 0.025 long on screen.
			const QG_DrawCommand& line = lines[i];
			EXPECT_NEAR(0.5f * (line.myRect[0] + line.myRect[2]), testCase.myX, 1e-6f) << i;
			EXPECT_NEAR(0.5f * (line.myRect[1] + line.myRect[3]), testCase.myY, 1e-6f) << i;
			const f32 dx = line.myRect[2] - line.myRect[0];
			const f32 dy = (line.myRect[3] - line.myRect[1]) / ourAspect;
			EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 0.025f, 1e-6f) << i;
			EXPECT_EQ(line.myColor, color) << i;
		}
		if (testCase.myRings == 1)
		{
			const QG_DrawCommand& ring = arcs[0];
			EXPECT_FLOAT_EQ(ring.myRect[0], testCase.myX);
			EXPECT_FLOAT_EQ(ring.myRect[1], testCase.myY);
			// The spread is small: the ring keeps its least radius.
			EXPECT_FLOAT_EQ(ring.myRadius, std::fmax(1.0f / camera.GetFov() - 0.004f, 0.021f));
			EXPECT_FLOAT_EQ(ring.myThickness, 0.006f);
			EXPECT_FLOAT_EQ(ring.myStartAngle, 0.0f);
			EXPECT_NEAR(ring.myEndAngle, testCase.myHealth * 2.0f * ourPi, 1e-5f);
			EXPECT_EQ(ring.myColor, (color & 0x00FFFFFFu) | 0x7F000000u);
		}
	}
}
