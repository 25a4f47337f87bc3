// The client's scripted camera: fades and bars, grab and release, delayed
// commands, tracking and the script callbacks; and the world's cameras made
// and removed with the world; the briefing room's scripted camera.
#include "TV3D_BriefingRoom.h"
#include "TV3D_WorldCameras.h"
#include "TVNP_ScriptCamera.h"

#include "PL3D_World.h"

#include "QG_GuiDrawer.h"
#include "QI_Time.h"
#include "QR_Camera.h"
#include "QR_RecordingRender.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
	// What the camera asked of the program, one line per call.
	std::vector<std::string> locScriptCalls;
	QC_Vector3f locScriptUnitPosition(1000.0f, 10.0f, 1000.0f);

	void ScriptCamInstallLinks()
	{
		locScriptCalls.clear();
		TVNP_ScriptCameraLinks links;
		links.myOverlayFadeIn = [](f32) { locScriptCalls.push_back("fade in"); };
		links.myOverlayFadeOut = [](f32) { locScriptCalls.push_back("fade out"); };
		links.mySetInterfaceCinematic = [](bool anOnFlag) { locScriptCalls.push_back(anOnFlag ? "interface cinematic" : "interface normal"); };
		links.myOnCameraAtTarget = [] { locScriptCalls.push_back("at target"); };
		links.myOnDone = [] { locScriptCalls.push_back("done"); };
		links.myUnit = [](s32 anId, QC_Vector3f& aPosition, QC_Vector3f& aVelocity) {
			if (anId != 7)
				return false;
			aPosition = locScriptUnitPosition;
			aVelocity = QC_Vector3f(1.0f, 0.0f, 0.0f);
			return true;
		};
		TVNP_ScriptCamera::ourLinks = links;
	}

	class ScriptCamTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			ScriptCamInstallLinks();
			Step(0.0f);
		}
		void TearDown() override
		{
			TVNP_ScriptCamera::ourLinks = TVNP_ScriptCameraLinks();
			Step(0.0f);
		}
		static void Step(f32 aSeconds)
		{
			QI_Time::ourRealElapsedTime = aSeconds;
			QI_Time::ourElapsedTime = aSeconds;
			QI_Time::ourCurrentTime = QI_Time::ourCurrentTime.load() + aSeconds;
		}
		// One frame of the camera and its bars.
		void Frame(TVNP_ScriptCamera& aCamera, f32 aSeconds)
		{
			Step(aSeconds);
			(void)aCamera.Update();
			aCamera.RenderBars(aSeconds);
		}
		LogCapture myLog;
	};
}

TEST_F(ScriptCamTest, NowJumpWithoutBarsFadesToBlackAndComesBackWithFullBars)
{
	TVNP_ScriptCamera camera;
	camera.GrabCamera(true, false, true);
	EXPECT_EQ(locScriptCalls, (std::vector<std::string>{"interface cinematic"}));
	camera.Run(TVNP_ScriptCamera::COMMAND_GO_TO_POSITION_NOW, {50.0f, 20.0f, 50.0f}, 0.0f, 0.0f);
	EXPECT_EQ(camera.myFadeState, TVNP_ScriptCamera::FADE_OUT);
	EXPECT_EQ(camera.myPosition, QC_Vector3f(50.0f, 20.0f, 50.0f));
	f32 black = 0.0f;
	while (camera.myFadeState == TVNP_ScriptCamera::FADE_OUT && black < 2.0f)
	{
		Frame(camera, 0.05f);
		black += 0.05f;
	}
	// Black lasts a quarter of a second (the timer runs at twice the time).
	EXPECT_NEAR(black, 0.3f, 0.051f);
	EXPECT_EQ(camera.myFadeState, TVNP_ScriptCamera::FADE_IN);
	EXPECT_EQ(camera.myBarAmount, 1.0f);
	Frame(camera, 0.05f);
	EXPECT_EQ(camera.myFadeState, TVNP_ScriptCamera::FADE_NONE);
	EXPECT_EQ(std::count(locScriptCalls.begin(), locScriptCalls.end(), "fade in"), 1);
	EXPECT_EQ(std::count(locScriptCalls.begin(), locScriptCalls.end(), "fade out"), 1);
}

TEST_F(ScriptCamTest, ReleaseWithoutMovingEndsCinematicModeAtOnce)
{
	TVNP_ScriptCamera camera;
	camera.GrabCamera(true, false, true);
	camera.ReleaseCamera();
	EXPECT_FALSE(camera.myCinematicFlag);
	EXPECT_EQ(camera.myFadeState, TVNP_ScriptCamera::FADE_NONE);
	EXPECT_EQ(locScriptCalls, (std::vector<std::string>{"interface cinematic", "interface normal"}));
}

TEST_F(ScriptCamTest, GrabDuringTheFadeAfterReleaseComesBackOnTheNextFrame)
{
	TVNP_ScriptCamera camera;
	camera.GrabCamera(true, false, true);
	camera.myBarAmount = 1.0f;
	camera.Run(TVNP_ScriptCamera::COMMAND_GO_TO_POSITION_NOW, {5.0f, 6.0f, 7.0f}, 0.0f, 0.0f);
	camera.ReleaseCamera();
	EXPECT_EQ(camera.myFadeState, TVNP_ScriptCamera::FADE_AFTER);
	EXPECT_TRUE(camera.myCinematicFlag);
	camera.GrabCamera(true, false, true);
	EXPECT_EQ(camera.myFadeState, TVNP_ScriptCamera::FADE_OUT);
	EXPECT_EQ(camera.myFadeTime, 1.0f);
	locScriptCalls.clear();
	Frame(camera, 0.02f);
	EXPECT_NE(camera.myFadeState, TVNP_ScriptCamera::FADE_OUT);
	EXPECT_EQ(locScriptCalls.front(), "fade out");
}

TEST_F(ScriptCamTest, DelayedCommandsRunWhenTheirDelayHasPassed)
{
	struct Case
	{
		f32 myDelay;
		s32 myFramesUntilRun; // frames of 0.1 s
	};
	const Case cases[] = {{0.0f, 0}, {-1.0f, 0}, {0.25f, 3}, {1.0f, 10}};
	for (const Case& entry : cases)
	{
		SCOPED_TRACE(entry.myDelay);
		TVNP_ScriptCamera camera;
		camera.GrabCamera(false, false, true);
		camera.Run(TVNP_ScriptCamera::COMMAND_ZOOM_TO_NOW, {0.0f, 0.0f, 0.0f}, 30.0f, entry.myDelay);
		EXPECT_EQ(camera.myCommands.Count(), entry.myFramesUntilRun > 0 ? 1 : 0);
		s32 frames = 0;
		while (camera.myFov != 30.0f * TVNP_ScriptCamera::DEGREES && frames < 20)
		{
			Frame(camera, 0.1f);
			++frames;
		}
		EXPECT_EQ(frames, entry.myFramesUntilRun);
	}
}

TEST_F(ScriptCamTest, TrackedUnitIsFollowedAndTheCallbacksFire)
{
	TVNP_ScriptCamera camera;
	camera.GrabCamera(false, false, true);
	camera.TrackUnit(true, 7, QC_Vector3f(0.0f, 30.0f, -40.0f));
	camera.TrackUnit(false, 7, QC_Vector3f());
	locScriptCalls.clear();
	Frame(camera, 0.05f);
	EXPECT_EQ(camera.myTargetPosition, QC_Vector3f(1000.0f, 40.0f, 960.0f));
	// Far from the target: no callback yet.
	EXPECT_TRUE(locScriptCalls.empty());
	for (s32 frame = 0; frame < 300; ++frame)
		Frame(camera, 0.05f);
	EXPECT_NE(std::find(locScriptCalls.begin(), locScriptCalls.end(), "at target"), locScriptCalls.end());
	EXPECT_NEAR((camera.myPosition - QC_Vector3f(1000.0f, 40.0f, 960.0f)).Length(), 0.0f, 1e-3f);
	// A unit that is gone keeps the last target.
	camera.TrackUnit(true, 9, QC_Vector3f());
	Frame(camera, 0.05f);
	EXPECT_EQ(camera.myTargetPosition, QC_Vector3f(1000.0f, 40.0f, 960.0f));
	EXPECT_FALSE(camera.GoToObjectNow(0, 600, QC_Vector3f()));
	EXPECT_TRUE(camera.LookAtObjectNow(0, 7, QC_Vector3f()));
}

TEST_F(ScriptCamTest, WorldMakesAndDeletesItsCameras)
{
	TV3D_InstallWorldCameras();
	{
		PL3D_World world;
		ASSERT_NE(world.GetCameras(), nullptr);
		TV3D_CinematicCamera* cinematic = TV3D_CinematicCamera::ourInstance;
		ASSERT_NE(cinematic, nullptr);
		EXPECT_NE(TVNP_ScriptCamera::ourInstance, nullptr);
		// A playing path decides the frame's camera, once a frame.
		const std::string path = "<campath><campos x=10 y=20 z=30 /><lookat x=10 y=20 z=100 /><wait time=5 /></campath>";
		ASSERT_TRUE(cinematic->LoadCampathText(path.c_str(), u32(path.size()), "world.campath"));
		QR_Camera frameCamera;
		world.RunCameras(frameCamera);
		EXPECT_EQ(frameCamera.myWorldMatrix.m[3][0], 0.0f);
		cinematic->StartPlaying();
		QI_Time::ourFrameCounter = QI_Time::ourFrameCounter.load() + 1;
		Step(0.5f);
		world.RunCameras(frameCamera);
		EXPECT_EQ(cinematic->myPlayTime, 0.5f);
		EXPECT_EQ(frameCamera.myWorldMatrix.m[3][0], 10.0f);
		EXPECT_EQ(frameCamera.myWorldMatrix.m[3][2], 30.0f);
		QR_Camera again;
		world.RunCameras(again);
		EXPECT_EQ(cinematic->myPlayTime, 0.5f);
		EXPECT_EQ(again.myWorldMatrix.m[3][1], 20.0f);
	}
	EXPECT_EQ(TV3D_CinematicCamera::ourInstance, nullptr);
	EXPECT_EQ(TVNP_ScriptCamera::ourInstance, nullptr);
	TV3D_RemoveWorldCameras();
	PL3D_World bare;
	EXPECT_EQ(bare.GetCameras(), nullptr);
}

// The world's bars are measured against the screen, not against the frame's
// letterboxed camera nor the scripted camera's own one (which has no
// viewport): a presentation of the screen's own aspect shows no bars, one
// wider than the screen the bars of the difference, drawn at the top and
// at the bottom of the screen (the drawer's rectangles are corners: the
// bottom one once ran from its top edge back up to the bar's height, and
// nothing showed).
TEST_F(ScriptCamTest, TheWorldsBarsAreMeasuredAgainstTheScreen)
{
	const struct
	{
		s32 myWidth;
		s32 myHeight;
		f32 myPresentationAspect;
		f32 myLetterbox;
	} cases[] = {
		{1280, 720, 1.7777778f, 0.0f},
		{1024, 768, 1.7777778f, 0.125f * 0.99f},
		{1280, 720, 2.3703704f, 0.125f * 0.99f},
	};
	static f32 ourLetterbox = -1.0f;
	TVNP_ScriptCamera::ourLinks.mySetLetterbox = [](bool anOnFlag, f32 aSize) { ourLetterbox = anOnFlag ? aSize : -1.0f; };
	TV3D_InstallWorldCameras();
	QR_RecordingRender render;
	QR_Render::ourRenderer = &render;
	QG_GuiDrawer drawer;
	QG_GuiDrawer* const previousDrawer = QG_GuiDrawer::GetInstance();
	QG_GuiDrawer::SetInstance(&drawer);
	{
		PL3D_World world;
		TVNP_ScriptCamera* camera = TVNP_ScriptCamera::ourInstance;
		ASSERT_NE(camera, nullptr);
		camera->GrabCamera(true, false, true);
		for (const auto& c : cases)
		{
			render.mySettings.myWidth = c.myWidth;
			render.mySettings.myHeight = c.myHeight;
			camera->myBarAmount = 1.0f;
			camera->myBarAspect = c.myPresentationAspect;
			ourLetterbox = -1.0f;
			const size_t queued = drawer.GetQueuedCommands(false).size();
			PL3D_World::ourCameraHooks.myRender(world.GetCameras());
			EXPECT_NEAR(ourLetterbox, c.myLetterbox, 1e-4f) << c.myWidth << " x " << c.myHeight << " at " << c.myPresentationAspect;
			const std::vector<QG_DrawCommand>& commands = drawer.GetQueuedCommands(false);
			if (c.myLetterbox <= 0.0f)
			{
				EXPECT_EQ(commands.size(), queued);
				continue;
			}
			ASSERT_EQ(commands.size(), queued + 2);
			const f32 bar = c.myLetterbox / 0.99f;
			const f32 top[4] = {0.0f, 0.0f, 1.0f, bar};
			const f32 bottom[4] = {0.0f, 1.0f - bar, 1.0f, 1.0f};
			for (s32 k = 0; k < 4; ++k)
			{
				EXPECT_NEAR(commands[queued].myRect[k], top[k], 1e-4f) << k;
				EXPECT_NEAR(commands[queued + 1].myRect[k], bottom[k], 1e-4f) << k;
			}
		}
		camera->ReleaseCamera();
	}
	QG_GuiDrawer::SetInstance(previousDrawer);
	QR_Render::ourRenderer = nullptr;
	TV3D_RemoveWorldCameras();
}

TEST_F(ScriptCamTest, TheBriefingRoomMakesItsOwnCameraOnlyWhenNoneExistsAndItDrivesTheRoomsView)
{
	TV3D_InstallWorldCameras();
	const TV3D_BriefingRoomCameraHooks& hooks = TV3D_BriefingRoom::ourCameraHooks;
	{
		TV3D_BriefingRoom room;
		TVNP_ScriptCamera* own = TVNP_ScriptCamera::ourInstance;
		ASSERT_NE(own, nullptr);
		// Not grabbed, it leaves the view's camera alone; grabbed, it puts
		// it where the script sends it.
		QR_Camera view;
		own->Run(TVNP_ScriptCamera::COMMAND_GO_TO_POSITION_NOW, {50.0f, 20.0f, 50.0f}, 0.0f, 0.0f);
		Step(0.05f);
		hooks.myUpdate(nullptr, view);
		EXPECT_EQ(view.myWorldMatrix.m[3][0], 0.0f);
		own->GrabCamera(false, false, true);
		own->Run(TVNP_ScriptCamera::COMMAND_GO_TO_POSITION_NOW, {50.0f, 20.0f, 50.0f}, 0.0f, 0.0f);
		hooks.myUpdate(nullptr, view);
		EXPECT_EQ(view.myWorldMatrix.m[3][0], 50.0f);
		EXPECT_EQ(view.myWorldMatrix.m[3][2], 50.0f);
		own->ReleaseCamera();
	}
	EXPECT_EQ(TVNP_ScriptCamera::ourInstance, nullptr);
	// One exists already: the room borrows it and leaves it alone.
	{
		TVNP_ScriptCamera existing;
		{
			TV3D_BriefingRoom room;
			EXPECT_EQ(TVNP_ScriptCamera::ourInstance, &existing);
		}
		EXPECT_EQ(TVNP_ScriptCamera::ourInstance, &existing);
	}
	TV3D_RemoveWorldCameras();
	EXPECT_EQ(hooks.myCreate, nullptr);
}
