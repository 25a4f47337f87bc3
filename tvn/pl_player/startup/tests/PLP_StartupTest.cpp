// The player side's start-up: its on-screen log and its root.
#include "AutoProp.h"
#include "PL3D_Overlays.h"
#include "PL3D_Render.h"
#include "PLP_DemoStream.h"
#include "PLP_GroundColor.h"
#include "PLP_Log.h"
#include "TVNP_Root.h"

#include "LogCapture.h"
#include "QC_CommandLine.h"
#include "QC_DellLightFX.h"
#include "QG_GuiDrawer.h"
#include "QI_Time.h"
#include "TV3D_CinematicCamera.h"
#include "TVNP_ScriptCamera.h"
#include "QT_Thread.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

TEST(PLP_Log, WithoutADrawerOrItsSkinNothingIsMade)
{
	LogCapture log;
	QG_GuiDrawer::SetInstance(nullptr);
	EXPECT_EQ(PLP_Log::Create("no_such_skin.ice"), nullptr);
	EXPECT_EQ(PLP_Log::GetInstance(), nullptr);
	EXPECT_EQ(QG_GuiDrawer::GetInstance(), nullptr);
	EXPECT_TRUE(log.Contains("QG_GuiDrawer::Create(): failed to load 'no_such_skin.ice")) << log.Joined();
}

TEST(PLP_Log, ASecondLogIsReportedOnceAndBecomesTheCurrentOne)
{
	LogCapture log;
	// The drawer exists already: its skin file is not read again.
	QG_GuiDrawer::SetInstance(new QG_GuiDrawer());
	std::unique_ptr<PLP_Log> first(PLP_Log::Create("no_such_skin.ice"));
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(PLP_Log::GetInstance(), first.get());
	EXPECT_EQ(log.CountContaining("Multiple PLP_Log::Create calls detected!"), 0);
	std::unique_ptr<PLP_Log> second(PLP_Log::Create("no_such_skin.ice"));
	ASSERT_NE(second, nullptr);
	EXPECT_EQ(PLP_Log::GetInstance(), second.get());
	EXPECT_EQ(log.CountContaining("Multiple PLP_Log::Create calls detected!"), 1);
	// A drawer without fonts has no line height.
	EXPECT_EQ(second->GetLineHeight(), 0.0f);
	// The older log going leaves the current one alone.
	first.reset();
	EXPECT_EQ(PLP_Log::GetInstance(), second.get());
	second.reset();
	EXPECT_EQ(PLP_Log::GetInstance(), nullptr);
	QG_GuiDrawer::Destroy();
}

TEST(TVNP_Root, TheSwitchesChooseThePhysicsThreadingAndTheLightingEffects)
{
	struct Case
	{
		const char* myOptions;
		// "singlecore", given to the threads at start-up.
		bool mySingleCoreFlag;
		bool myThreadingFlag;
		bool myLightFXSkippedFlag;
	};
	// A machine that lets this process run on one processor only is single-core.
	QT_InitThreads(QT_ThreadSettings());
	const bool multiCoreFlag = !QT_IsSingleCore();
	const Case cases[] = {
		{ "tvn", false, multiCoreFlag, false },
		{ "tvn -nophysthreading", false, false, false },
		{ "tvn -singlecore", true, false, false },
		{ "tvn -nodelllightfx", false, multiCoreFlag, true },
	};
	for (const Case& entry : cases)
	{
		LogCapture log;
		ASSERT_TRUE(QC_CommandLine::Parse(entry.myOptions));
		QT_ThreadSettings threads;
		threads.mySingleCoreFlag = entry.mySingleCoreFlag;
		QT_InitThreads(threads);
		TVNP_Root* root = TVNP_Root::Create();
		ASSERT_NE(root, nullptr) << entry.myOptions;
		EXPECT_EQ(TVNP_Root::IsPhysicsThreadingOn(), entry.myThreadingFlag) << entry.myOptions;
		EXPECT_EQ(log.Contains("LightFX not initialized."), entry.myLightFXSkippedFlag) << entry.myOptions;
		EXPECT_FALSE(QC_DellLightFX::IsLoaded()) << entry.myOptions;
		EXPECT_NE(TVNP_Root::GetTeamDefinitions(), nullptr) << entry.myOptions;
		TVNP_Root::Destroy();
		QC_CommandLine::Destroy();
	}
	QT_InitThreads(QT_ThreadSettings());
}

TEST(TVNP_Root, ASecondCreateKeepsTheRootAndReadsTheFortificationTypesAgain)
{
	LogCapture log;
	ASSERT_TRUE(QC_CommandLine::Parse("tvn -nodelllightfx"));
	TVNP_Root* root = TVNP_Root::Create();
	ASSERT_NE(root, nullptr);
	const TVNO_FortificationTypes* types = TVNP_Root::GetFortificationTypes();
	ASSERT_NE(types, nullptr);
	EXPECT_EQ(TVNP_Root::Create(), root);
	EXPECT_NE(TVNP_Root::GetFortificationTypes(), nullptr);
	// The set-up ran once.
	EXPECT_EQ(log.CountContaining("LightFX not initialized."), 1);
	// The automatic props take the ground's colour while the root lives.
	EXPECT_EQ(AutoProp::ourGroundColour, &PLP_GetGroundColor);
	TVNP_Root::Destroy();
	EXPECT_EQ(AutoProp::ourGroundColour, nullptr);
	QC_CommandLine::Destroy();
}

// A camera path over a replay starts by itself once the replay's match stream
// has played for the path's offset: the root tells the cinematic camera when
// that stream started. Without a match stream the path waits.
TEST(TVNP_Root, ACameraPathStartsAtItsOffsetIntoTheReplaysMatchStream)
{
	LogCapture log;
	ASSERT_TRUE(QC_CommandLine::Parse("tvn -nodelllightfx"));
	ASSERT_NE(TVNP_Root::Create(), nullptr);
	const TV3D_CinematicLinks& links = TV3D_CinematicCamera::ourLinks;
	ASSERT_NE(links.myReplayStartGameTime, nullptr);
	f32 start = -1.0f;
	EXPECT_FALSE(links.myReplayStartGameTime(start));
	// No view: the editor's new path starts at 0.
	ASSERT_NE(links.myGameModeStartTime, nullptr);
	EXPECT_EQ(links.myGameModeStartTime(), 0.0f);

	TV3D_CinematicCamera camera;
	ASSERT_TRUE(camera.LoadCampath((std::string(TVN_CAMPATH_FIXTURES) + "/seeds/harbor.campath").c_str()));
	camera.myDemoOffset = 2.0f;
	auto frameAt = [&camera](f32 aTime) {
		QI_Time::ourCurrentTime = aTime;
		camera.Update();
	};
	// Without a replay, the offset names no time.
	frameAt(11.0f);
	frameAt(13.0f);
	EXPECT_FALSE(camera.myPlayingFlag);
	{
		// The recorder's camera stream (key 1) does not count; the match
		// stream started at 10 s of game time.
		PLP_DemoStream cameraStream(1);
		cameraStream.SetStartTime(4.0f);
		PLP_DemoStream matchStream(0);
		matchStream.SetStartTime(10.0f);
		EXPECT_TRUE(links.myReplayStartGameTime(start));
		EXPECT_EQ(start, 10.0f);
		frameAt(11.9f);
		EXPECT_FALSE(camera.myPlayingFlag);
		frameAt(12.1f);
		EXPECT_TRUE(camera.myPlayingFlag);
	}
	EXPECT_FALSE(links.myReplayStartGameTime(start));
	TVNP_Root::Destroy();
	EXPECT_EQ(TV3D_CinematicCamera::ourLinks.myReplayStartGameTime, nullptr);
	QI_Time::ourCurrentTime = 0.0f;
	QC_CommandLine::Destroy();
}

// The scripted camera's fades and bars reach the renderer owner through the
// links the root installs: a jump in cinematic mode fades the near-black
// overlay in over everything, a quarter of a second later it fades out; the
// bars set the renderer's letterbox, the release clears it.
TEST(TVNP_Root, TheScriptedCamerasFadesAndBarsReachTheRenderer)
{
	LogCapture log;
	ASSERT_TRUE(QC_CommandLine::Parse("tvn -nodelllightfx"));
	ASSERT_NE(TVNP_Root::Create(), nullptr);
	{
		PL3D_Render render;
		TVNP_ScriptCamera camera;
		camera.GrabCamera(true, true, true);
		const f32 point[3] = { 100.0f, 50.0f, 100.0f };
		camera.Run(TVNP_ScriptCamera::COMMAND_GO_TO_POSITION_NOW, point, 0.0f, 0.0f);
		const std::vector<PL3D_Overlay>& overlays = render.GetOverlays()->myOverlays;
		ASSERT_EQ(overlays.size(), 1u);
		EXPECT_EQ(overlays[0].myId, 0x1007);
		EXPECT_EQ(overlays[0].myColor, 0x000A0A10u);
		EXPECT_EQ(overlays[0].myFadeInTime, 0.4f);
		EXPECT_TRUE(overlays[0].myTopLayerFlag);
		EXPECT_EQ(overlays[0].myState, 1);
		QI_Time::ourRealElapsedTime = 0.3f;
		(void)camera.Update();
		EXPECT_EQ(overlays[0].myState, 1);
		(void)camera.Update();
		EXPECT_EQ(overlays[0].myState, 2);
		EXPECT_EQ(overlays[0].myFadeOutTime, 0.5f);
		// The bars fully shown make the letterbox; the release ends it.
		camera.RenderBars(1.0f);
		camera.RenderBars(1.0f);
		EXPECT_TRUE(render.myLetterboxFlag);
		// The camera moved: its release hides the way back behind the overlay.
		camera.ReleaseCamera();
		EXPECT_FALSE(render.myLetterboxFlag);
		EXPECT_EQ(overlays[0].myState, 1);
		QI_Time::ourRealElapsedTime = 0.0f;
	}
	TVNP_Root::Destroy();
	EXPECT_EQ(TVNP_ScriptCamera::ourLinks.myOverlayFadeIn, nullptr);
	QC_CommandLine::Destroy();
}
