// The strategy camera against the buildings near it, on the harbor: boxes
// that stand for the client buildings (their collision instance and fade
// recorded) are what the view's link hands the camera. Mode 0 passes
// through them, mode 1 rises over them and sinks back once free, mode 2
// fades those between the camera and their position and gives them back
// their opacity.
#include "PLP_CameraTestSupport.h"

#include "PLP_CameraObstacle.h"
#include "QR_Console.h"
#include "TVNO_CollisionInstance.h"
#include "TVNO_CollisionObject_AABB.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
	// A box building: its collision at aCentre and the last fade it was
	// given.
	class locBox : public PLP_CameraObstacle
	{
	public:
		locBox(const QC_Vector3f& aCentre, const QC_Vector3f& aHalfExtents)
			: myCollision(new TVNO_CollisionObject_AABB(aHalfExtents, QC_Vector3f(0.0f, 0.0f, 0.0f), 0))
		{
			myCollision.SetPosition(aCentre);
		}
		const TVNO_CollisionInstance& GetCameraCollision() const override { return myCollision; }
		QC_Vector3f GetCameraTarget() const override { return myCollision.GetPosition(); }
		void SetCameraFade(u32 anAlpha, u32 aColour) override
		{
			myAlpha = anAlpha;
			myColour = aColour;
			++myFades;
		}

		TVNO_CollisionInstance myCollision;
		u32 myAlpha = 255;
		u32 myColour = 0;
		s32 myFades = 0;
	};

	class PLP_TvnCameraCollisionTest : public PLP_CameraTest
	{
	protected:
		void SetUp() override
		{
			PLP_CameraTest::SetUp();
			QR_Console::ourConsole = &myConsole;
			myLinks.myCollectBuildings = [this](f32, f32, f32, QC_GrowingArray<PLP_CameraObstacle*>& aListOut) {
				(void)aListOut.SetSize(0);
				for (const std::unique_ptr<locBox>& box : myBoxes)
					(void)aListOut.Add(box.get());
			};
		}
		void TearDown() override
		{
			myManager.reset();
			myBoxes.clear();
			QR_Console::ourConsole = nullptr;
			PLP_CameraTest::TearDown();
		}
		// The main camera 20 above the ground at (500, 500), looking north
		// (+z), settled.
		PLP_TvnCamera& Place()
		{
			MakeManager();
			PLP_TvnCamera& camera = Main();
			camera.SetPitchAndHeading(0.8f, 0.0f);
			camera.SetPosition(QC_Vector3f(500.0f, Ground(camera, 500.0f, 500.0f) + 20.0f, 500.0f), false, false, false);
			Frame();
			return camera;
		}
		locBox& AddBox(const QC_Vector3f& aCentre, const QC_Vector3f& aHalfExtents)
		{
			myBoxes.push_back(std::make_unique<locBox>(aCentre, aHalfExtents));
			return *myBoxes.back();
		}

		QR_Console myConsole;
		std::vector<std::unique_ptr<locBox>> myBoxes;
	};
}

// The camera is moved north, a unit a frame, onto a long box whose roof
// stands 5 above its target: mode 0 and 2 pass through it at the chosen
// height; mode 1 rises by each move it is refused until the blob (8)
// clears the roof, is held over the roof while the box is under it, and
// sinks back to the chosen height once the box is gone.
TEST_F(PLP_TvnCameraCollisionTest, MovingIntoABuildingPassesThroughOrRisesOverItByTheMode)
{
	const struct
	{
		const char* myCommand;
		bool myRisesFlag;
	} modes[] = {{"SetCameraCollisionNone", false}, {"SetCameraCollisionBuildings", true}, {"SetCameraCollisionFade", false}};
	for (const auto& mode : modes)
	{
		SCOPED_TRACE(mode.myCommand);
		// The last camera goes first: its console entries go with it.
		myManager.reset();
		myBoxes.clear();
		PLP_TvnCamera& camera = Place();
		myConsole.ExecCommand(mode.myCommand, false);
		myConsole.ExecCommand("CameraCollisionFallSpeed 20", false);
		const f32 chosen = camera.GetHeightAboveGround();
		const QC_Vector3f start = camera.GetTargetPosition();
		const f32 top = start.y + 5.0f;
		AddBox(QC_Vector3f(start.x, top - 15.0f, start.z + 40.0f), QC_Vector3f(20.0f, 15.0f, 30.0f));
		f32 highest = start.y;
		for (s32 i = 0; i < 200 && camera.GetTargetPosition().z < start.z + 30.0f; ++i)
		{
			const f32 before = camera.GetHeightAboveGround();
			const f32 z = camera.GetTargetPosition().z;
			camera.MoveRelative(QC_Vector3f(0.0f, 0.0f, 1.0f));
			// A move is refused whole and lifts the camera by its length, or
			// goes through whole.
			if (camera.GetTargetPosition().z == z)
				ASSERT_FLOAT_EQ(camera.GetHeightAboveGround(), before + 1.0f) << i;
			else
				ASSERT_NEAR(camera.GetTargetPosition().z, z + 1.0f, 1e-3f) << i;
			Frame();
			highest = std::max(highest, camera.GetTargetPosition().y);
		}
		ASSERT_GE(camera.GetTargetPosition().z, start.z + 30.0f);
		if (!mode.myRisesFlag)
		{
			EXPECT_LT(highest, top);
			EXPECT_FLOAT_EQ(camera.GetHeightAboveGround(), chosen);
			continue;
		}
		EXPECT_GT(highest, top + 8.0f);
		// Held over the roof: the blob sinks no deeper than its touch.
		const f32 over = camera.GetHeightAboveGround();
		Frames(40);
		EXPECT_GE(camera.GetTargetPosition().y, top + 8.0f - 1.0f);
		EXPECT_LE(camera.GetHeightAboveGround(), over);
		// Gone: it sinks every frame, never below the chosen height.
		myBoxes.clear();
		f32 last = camera.GetHeightAboveGround();
		for (s32 i = 0; i < 300 && last - chosen > 0.01f; ++i)
		{
			Frame();
			ASSERT_LT(camera.GetHeightAboveGround(), last) << i;
			ASSERT_GE(camera.GetHeightAboveGround(), chosen) << i;
			last = camera.GetHeightAboveGround();
		}
		EXPECT_NEAR(camera.GetHeightAboveGround(), chosen, 0.01f);
	}
}

// Mode 2: each box whose wall lies between the camera and the box's centre
// within the fade distances (3 clear, then 4 of fading) fades by the
// distance of that wall; a box out of reach, or whose wall is farther, is
// left alone. The fades end when the camera leaves, when another camera is
// made current, when the mode changes, and a box that goes away leaves the
// camera's list.
TEST_F(PLP_TvnCameraCollisionTest, TheFadeSeesThroughTheBuildingsInFrontOfTheCameraAndGivesThemBack)
{
	PLP_TvnCamera& camera = Place();
	ASSERT_EQ(camera.GetCollisionMode(), PLP_TvnCamera::COLLISION_FADE);
	const QC_Vector3f eye = camera.GetPosition();
	const struct
	{
		QC_Vector3f myOffset; // of the box's centre from the camera
		f32 myHalfSide;
		u32 myAlpha; // 255: not faded
	} cases[] = {
		{QC_Vector3f(0.0f, 0.0f, 4.0f), 2.0f, 0},      // wall 2 away: within the clear distance
		{QC_Vector3f(10.0f, 0.0f, 0.0f), 5.0f, 127},   // wall 5 away: 2 of 4 into the fade, 255 / 2
		{QC_Vector3f(0.0f, 0.0f, -12.0f), 4.0f, 255},  // wall 8 away: beyond the fade
		{QC_Vector3f(-40.0f, 0.0f, 0.0f), 4.0f, 255},  // far
	};
	for (const auto& c : cases)
		AddBox(eye + c.myOffset, QC_Vector3f(c.myHalfSide, c.myHalfSide, c.myHalfSide));
	const auto expectFades = [&](const char* aWhen, bool aFadedFlag) {
		SCOPED_TRACE(aWhen);
		s32 faded = 0;
		for (size_t i = 0; i < myBoxes.size(); ++i)
		{
			const u32 alpha = aFadedFlag ? cases[i].myAlpha : 255u;
			EXPECT_EQ(myBoxes[i]->myAlpha, alpha) << i;
			EXPECT_EQ(myBoxes[i]->myColour, alpha < 255 ? 0xFFFFFFu : 0u) << i;
			faded += alpha < 255 ? 1 : 0;
		}
		EXPECT_EQ(camera.GetFadedObjects().Count(), faded);
	};
	Frame();
	expectFades("in front", true);
	// Away and back.
	camera.SetPosition(QC_Vector3f(eye.x + 300.0f, eye.y, eye.z), false, false, false);
	Frame();
	expectFades("left", false);
	camera.SetPosition(eye, false, false, false);
	Frame();
	expectFades("back", true);
	// Another camera made current gives them back: the faded ones would
	// stay so while it runs.
	myManager->SetActiveCamera(myManager->GetDirectControlCamera());
	expectFades("another camera", false);
	myManager->SetActiveCamera(&camera);
	camera.SetPosition(eye, false, false, false);
	Frame();
	expectFades("current again", true);
	// A mode change gives the buildings back at once.
	camera.SetCollisionMode(PLP_TvnCamera::COLLISION_NONE);
	expectFades("mode 0", false);
	Frame();
	expectFades("mode 0, a frame on", false);
	// Fading again, the nearest box goes away: the camera forgets it.
	camera.SetCollisionMode(PLP_TvnCamera::COLLISION_FADE);
	Frame();
	ASSERT_EQ(camera.GetFadedObjects().Count(), 2);
	const PLP_CameraObstacle* gone = myBoxes.front().get();
	myBoxes.erase(myBoxes.begin());
	EXPECT_EQ(std::count(camera.GetFadedObjects().begin(), camera.GetFadedObjects().end(), gone), 0);
	EXPECT_EQ(camera.GetFadedObjects().Count(), 1);
	Frame();
	EXPECT_EQ(myBoxes.front()->myAlpha, 127u);
}
