// The player view's frame on the demo harbor: the order of its calls, the
// watch over the connection to the host, a failed game-mode update, the
// wind field taken only with the wind option, the camera transition, the
// online name colours and the direct-control crosshair in the view's drawing.
#include "PLP_PlayerViewTestSupport.h"

#include "PLP_CameraManager.h"
#include "PLP_CameraUnitTable.h"
#include "PLP_DirectControlCamera.h"
#include "PLP_PlayerTestAccess.h"
#include "PLCO_RecordingGame.h"
#include "PLCO_Map.h"
#include "PLCO_PersistenceManager.h"
#include "QF_File.h"
#include "QG_GuiDrawer.h"
#include "QS2_Engine.h"
#include "QS2_MilesEngine.h"
#include "QS2_Utility.h"
#include "TV3D_CinematicCamera.h"
#include "TV3D_MoodManager.h"
#include "TV3D_WarFilter.h"
#include "TV3D_WindSystem.h"
#include "TVNP_FakeOnlineColors.h"
#include "TVNP_ScriptCamera.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	class FrameSinglePlayerGame : public PLCO_RecordingGame
	{
	public:
		FrameSinglePlayerGame() : PLCO_RecordingGame(true) { mySinglePlayerFlag = true; }
	};

	class PLP_PlayerFrameTest : public PLP_PlayerViewTest
	{
	protected:
		void TearDown() override
		{
			// The view releases its sounds while the engine runs.
			if (mySoundFlag)
			{
				myView.reset();
				QS2_Utility::DestroyAll();
				QS2_Engine::Shutdown();
				QS2_MilesEngine::ourRenderOnDemandFlag = false;
			}
			PLP_PlayerViewTest::TearDown();
		}
		// A sound engine whose mixer runs only on demand, and sounds of the
		// harbor's waves made on it.
		void StartSound()
		{
			QS2_MilesEngine::ourRenderOnDemandFlag = true;
			ASSERT_TRUE(QS2_MilesEngine::Create("", 2, nullptr)) << myLog.Joined();
			mySoundFlag = true;
		}
		static QS2_SoundInstance* MakeSound() { return QS2_Engine::CreateSoundFromFile("sounds/match/amb_waves.wav", 0, nullptr, 0); }
		bool mySoundFlag = false;
		// A loaded view whose loading screen has ended.
		PLP_Player& LoadRunningView(bool aNetworkFlag, bool aWindFlag)
		{
			PLP_Player& view = LoadView(aNetworkFlag, aWindFlag);
			view.SetLoadingDone();
			return view;
		}
		// One frame at aNow, its calls in aCalls.
		s32 Frame(PLP_Player& aView, f32 aNow, std::vector<std::string>* aCalls = nullptr)
		{
			QI_Time::ourCurrentTime = aNow;
			PLP_Player::ourCallRecord = aCalls;
			const s32 result = aView.Update(true);
			PLP_Player::ourCallRecord = nullptr;
			return result;
		}
	};
}

// The calls of the first frame and of the frame the match starts, in order:
// a swap of any two steps fails the comparison.
TEST_F(PLP_PlayerFrameTest, AFrameMakesItsCallsInOrder)
{
	PLP_Player& view = LoadRunningView(true, true);
	std::vector<std::string> calls;
	EXPECT_EQ(Frame(view, 100.0f, &calls), PLP_Player::PLAYER_OK);
	const std::vector<std::string> first = {
		"client script update",
		"fog of war",
		"wind field",
		"save game screen",
		"game mode",
		"temp chat queue",
		"fake action press",
		"ui handler input",
		"general feedback",
		"start sounds and camera",
		"camera manager",
		"record camera",
		"destruction grid",
		"geiger counter",
		"destruction mood",
		"unit voice feedback grid",
		"sound track manager",
		"unit state feed",
		"unit container",
		"fences",
		"unit voice feedback",
		"prop container",
		"building container",
		"cnmh container",
		"ui handler",
		"music",
		"refresh viewport",
		"effect container",
		"flashing widgets",
		"camera transition",
		"vote handler",
		"leave timer",
		"overlay sound volumes",
		"lighting",
		"online colors",
	};
	EXPECT_EQ(calls, first);
	EXPECT_FALSE(view.IsFirstFrame());
	EXPECT_FLOAT_EQ(view.GetElapsedPlayingTimeOnMap(), 0.25f);

	// The game starts the match's logic (the event every match sends): the
	// client game mode runs, so the order modes end and the UI handler's
	// play layout is asked once (the end layouts come at the match's end); the
	// camera scrolls from the second frame on; the playing time on the map
	// stands still.
	EXPECT_FALSE(view.IsMatchStarted());
	ASSERT_TRUE(view.StartGameLogic());
	calls.clear();
	EXPECT_EQ(Frame(view, 100.25f, &calls), PLP_Player::PLAYER_OK);
	const std::vector<std::string> start(calls.begin() + 7, calls.begin() + 12);
	EXPECT_EQ(start, (std::vector<std::string>{ "ui handler input", "camera scroll", "clear modes and close menus", "ui layout 1",
						 "camera manager" }));
	EXPECT_TRUE(view.IsMatchStarted());
	calls.clear();
	EXPECT_EQ(Frame(view, 100.5f, &calls), PLP_Player::PLAYER_OK);
	EXPECT_EQ(calls[9], "general feedback");
	EXPECT_FLOAT_EQ(view.GetElapsedPlayingTimeOnMap(), 0.25f);
}

// What ends a frame early: a failing step returns its answer and makes no
// later call; a failed game-mode update only goes on with the exit request.
TEST_F(PLP_PlayerFrameTest, AFailingStepEndsTheFrameWithItsAnswer)
{
	struct FailCase
	{
		const char* myOperation;
		s32 myResult;
	};
	const FailCase cases[] = {
		{ "client script update", PLP_Player::PLAYER_ERROR },
		{ "game mode", PLP_Player::PLAYER_OK },
		{ "vote handler", PLP_Player::PLAYER_ERROR },
	};
	for (const FailCase& failCase : cases)
	{
		SCOPED_TRACE(failCase.myOperation);
		PLP_Player& view = LoadRunningView(false, false);
		view.GetStepFaults().SetFailing(failCase.myOperation);
		std::vector<std::string> calls;
		EXPECT_EQ(Frame(view, 100.0f, &calls), failCase.myResult);
		ASSERT_FALSE(calls.empty());
		EXPECT_EQ(calls.back(), failCase.myOperation);
		// The match goes on after a failed game-mode update.
		view.GetStepFaults().SetFailing(nullptr);
		EXPECT_EQ(Frame(view, 100.25f), PLP_Player::PLAYER_OK);
	}
}

// The frame's last step gives the visual configuration the online name
// colours of the players whose profiles the online service holds.
TEST_F(PLP_PlayerFrameTest, AFrameTakesTheOnlineNameColoursOfThePlayersProfiles)
{
	PLP_Player& view = LoadRunningView(true, false);
	TVNP_VisualConfig& config = TVNP_VisualConfig::GetInstance();
	const TVNP_VisualConfig original = config;
	config.myOnlineNameColors[2] = 0;
	view.GetPlayerTable().GetPlayer(2)->myProfileId = 500;
	{
		TVNP_FakeOnlineColors online;
		online.myColors[500] = 0x60E060;
		EXPECT_EQ(Frame(view, 100.0f), PLP_Player::PLAYER_OK);
	}
	EXPECT_EQ(config.myOnlineNameColors[2], 0x60E060u);
	config = original;
}

// A joined client that hears nothing from its host warns every 2 s and
// leaves the match after more than 30 s; a map cycle stops the watch.
TEST_F(PLP_PlayerFrameTest, SilenceFromTheHostWarnsEveryTwoSecondsAndEndsTheMatchAfterThirty)
{
	PLP_Player& view = LoadRunningView(true, false);
	EXPECT_EQ(Frame(view, 100.0f), PLP_Player::PLAYER_OK);
	view.HeardFromHost(100.0f);
	u32 warnings = 0;
	s32 result = PLP_Player::PLAYER_OK;
	f32 now = 100.0f;
	while (result == PLP_Player::PLAYER_OK && now < 140.0f)
	{
		now += 0.25f;
		std::vector<std::string> calls;
		result = Frame(view, now, &calls);
		for (const std::string& call : calls)
			warnings += call == "connection warning" ? 1 : 0;
	}
	// Warnings after 2.25, 4.5, ... 29.25 s; the frame after 30 s ends the
	// match through the exit request the frame after.
	EXPECT_EQ(result, PLP_Player::PLAYER_ERROR);
	EXPECT_FLOAT_EQ(now, 130.5f);
	EXPECT_EQ(warnings, 13u);
	EXPECT_TRUE(myLog.Contains("myErrors.myServerConnectionLost")) << myLog.Joined();

	PLP_Player& cycling = LoadRunningView(true, false);
	cycling.HeardFromHost(100.0f);
	PLP_Player::ourMapCycleFlag = true;
	std::vector<std::string> calls;
	EXPECT_EQ(Frame(cycling, 140.0f, &calls), PLP_Player::PLAYER_OK);
	EXPECT_EQ(Frame(cycling, 140.25f, &calls), PLP_Player::PLAYER_OK);
	for (const std::string& call : calls)
		EXPECT_EQ(call.find("connection"), std::string::npos) << call;
}

// Without the wind option no wind thread runs and the view has no wind
// field; with it, the frames take the field's newest of the harbor's wind
// once the loading screen ended (none while it shows).
TEST_F(PLP_PlayerFrameTest, TheWindFieldIsTakenOnlyWithTheWindOptionAfterTheLoading)
{
	PLP_Player& still = LoadRunningView(false, false);
	EXPECT_FALSE(still.HasWindThread());
	EXPECT_EQ(Frame(still, 100.0f), PLP_Player::PLAYER_OK);
	EXPECT_EQ(still.GetWindSystem(), nullptr);

	PLP_Player& windy = MakeView(false, true);
	ASSERT_TRUE(windy.Init(PlayerData(), nullptr, false, true)) << myLog.Joined();
	EXPECT_TRUE(windy.HasWindThread());
	ASSERT_NE(windy.GetWindSystem(), nullptr);
	EXPECT_TRUE(windy.IsLoading());
	EXPECT_EQ(Frame(windy, 100.0f), PLP_Player::PLAYER_OK);
	EXPECT_EQ(windy.GetWindSystem()->GetFrontSerial(), 0u);
	windy.SetLoadingDone();
	EXPECT_EQ(Frame(windy, 100.25f), PLP_Player::PLAYER_OK);
	const u64 first = windy.GetWindSystem()->GetFrontSerial();
	EXPECT_GT(first, 0u);
	// The harbor's breeze and gusts with their cloud maps; the breeze covers
	// the whole map.
	EXPECT_EQ(windy.GetWindSystem()->GetEmitterCount(), 2);
	const f32* front = windy.GetWindSystem()->GetFrontBuffer();
	u32 windyCells = 0;
	for (s32 cell = 0; cell < TV3D_WindSystem::CELL_COUNT; ++cell)
		windyCells += front[2 * cell] != 0.0f || front[2 * cell + 1] != 0.0f ? 1u : 0u;
	EXPECT_GT(windyCells, u32(TV3D_WindSystem::CELL_COUNT) / 2u);
	EXPECT_EQ(Frame(windy, 100.5f), PLP_Player::PLAYER_OK);
	EXPECT_GT(windy.GetWindSystem()->GetFrontSerial(), first);
}

// The camera transition: what moves the main camera, halfway and at the end.
// The view's drawing queues the current camera's overlay: nothing from the
// strategy camera; under direct control of a unit with its weapon set and
// its direct-fire-mode part, the crosshair's rings, opened by the unit's
// spread over the camera's field of view; nothing again once control ends.
TEST_F(PLP_PlayerFrameTest, TheDrawingShowsTheCrosshairOnlyUnderDirectControl)
{
	PLP_Player& view = LoadRunningView(false, false);
	ASSERT_NE(view.GetCameraManager(), nullptr);
	PLP_CameraManager& cameras = *view.GetCameraManager();
	QG_GuiDrawer* previous = QG_GuiDrawer::GetInstance();
	QG_GuiDrawer drawer;
	QG_GuiDrawer::SetInstance(&drawer);
	auto rings = [&] {
		drawer.Flush();
		view.Render();
		std::vector<f32> radii;
		for (const QG_DrawCommand& command : drawer.GetQueuedCommands(false))
			if (command.myKind == QG_DrawCommand::KIND_ARC)
				radii.push_back(command.myRadius);
		return radii;
	};
	PLP_CameraUnitTable::Unit& gun = view.GetCameraUnits().Slot(40);
	gun.myPresentFlag = true;
	gun.myPosition[0] = 400.0f;
	gun.myPosition[2] = 500.0f;
	gun.myMultipleShooterFlag = true;
	gun.myDirectFireModeFlag = true;
	gun.myWeaponReach = 3.0f;
	EXPECT_TRUE(rings().empty());
	cameras.TakeDirectControl(40);
	ASSERT_TRUE(cameras.IsDirectControlActive());
	const f32 radius = 3.0f / cameras.GetDirectControlCamera()->GetFov() + 0.025f;
	EXPECT_EQ(rings(), (std::vector<f32>{ radius, radius }));
	cameras.ReturnToPreviousCamera();
	EXPECT_TRUE(rings().empty());
	QG_GuiDrawer::SetInstance(previous);
}

TEST_F(PLP_PlayerFrameTest, ACameraTransitionMovesTheCameraOnlyWhenItsTargetLiesElsewhereOnTheGround)
{
	PLP_Player& view = LoadView(false);
	ASSERT_NE(view.GetCameraManager(), nullptr);
	PLP_TvnCamera& camera = *view.GetCameraManager()->GetMainCamera();
	camera.SetPosition(QC_Vector3f(100.0f, 50.0f, 100.0f), false, false, false);
	const QC_Vector3f placed = camera.GetPosition();

	// Only the height differs: the camera stays.
	const f32 higher[3] = { 100.0f, 80.0f, 100.0f };
	const f32 lookAt[3] = { 0.0f, 0.0f, 0.0f };
	view.StartCameraTransition(higher, lookAt, 1.0f);
	QI_Time::ourElapsedTime = 0.5f;
	view.UpdateCameraTransition();
	view.UpdateCameraTransition();
	EXPECT_TRUE(view.GetCameraTransition().myDoneFlag);
	EXPECT_EQ(camera.GetPosition(), placed);

	// A target elsewhere: halfway after half the time, there at the end,
	// looking at the point.
	camera.SetPitchAndHeading(0.0f, 1.0f);
	const f32 across[3] = { 200.0f, 60.0f, 100.0f };
	const f32 point[3] = { 150.0f, 0.0f, 150.0f };
	view.StartCameraTransition(across, point, 1.0f);
	view.UpdateCameraTransition();
	EXPECT_FLOAT_EQ(camera.GetPosition().x, 150.0f);
	EXPECT_FLOAT_EQ(camera.GetPosition().z, 100.0f);
	EXPECT_NEAR(camera.GetTargetHeading(), 0.0f, 1e-6f);
	view.UpdateCameraTransition();
	EXPECT_FLOAT_EQ(camera.GetPosition().x, 200.0f);
	EXPECT_TRUE(view.GetCameraTransition().myDoneFlag);

	// Pitch and heading move when they differ.
	camera.SetPitchAndHeading(0.0f, 1.0f);
	view.StartCameraTransitionPitchHeading(across, 1.0f, 2.0f, 1.0f);
	view.UpdateCameraTransition();
	EXPECT_FLOAT_EQ(camera.GetPitch(), 0.5f);
	EXPECT_FLOAT_EQ(camera.GetHeading(), 1.5f);

	// A duration that is not positive: done on the next frame, not moved.
	const QC_Vector3f before = camera.GetPosition();
	const f32 far[3] = { 900.0f, 60.0f, 900.0f };
	view.StartCameraTransition(far, point, 0.0f);
	view.UpdateCameraTransition();
	EXPECT_TRUE(view.GetCameraTransition().myDoneFlag);
	EXPECT_EQ(camera.GetPosition(), before);
}

// A new match opens with the strategy camera well above the field, looking
// down at it at a clear angle, and its frames keep it there: a camera left
// at its start would sink to its clearance and look at the horizon.
TEST_F(PLP_PlayerFrameTest, ANewMatchOpensWithTheCameraAboveTheFieldLookingDown)
{
	PLP_Player& view = LoadRunningView(false, false);
	ASSERT_NE(view.GetCameraManager(), nullptr);
	PLP_TvnCamera& camera = *view.GetCameraManager()->GetMainCamera();
	const f32 opening = camera.GetMaxHeight() * 0.5f;
	QI_Time::ourElapsedTime = 0.05f;
	QI_Time::ourRealElapsedTime = 0.05;
	for (s32 frame = 0; frame < 40; ++frame)
		camera.Update();
	const QC_Vector3f& at = camera.GetPosition();
	EXPECT_NEAR(at.y - camera.GetGround(at.x, at.z), opening, 1.0f);
	EXPECT_NEAR(camera.GetHeightAboveGround(), opening, 1e-3f);
	f32 lowest = 0.0f;
	f32 highest = 0.0f;
	camera.GetPitchLimits(opening, lowest, highest);
	EXPECT_NEAR(camera.GetPitch(), (lowest + highest) * 0.5f, 1e-3f);
	EXPECT_GT(camera.GetPitch(), 0.6f);
	// It looks towards the middle of its bounds.
	f32 low[2];
	f32 high[2];
	camera.GetBounds(low, high);
	EXPECT_NEAR(camera.GetTargetHeading(), std::atan2((low[0] + high[0]) * 0.5f - at.x, (low[1] + high[1]) * 0.5f - at.z), 1e-3f);
}

// The camera's moves to a point: a focus keeps the heading, the pitch and
// the height above the ground, standing back from the point along the
// heading (it does not turn towards the point); the start point without its
// flag lies above the own drop zone at no less than the opening height,
// looking at the single-player look-at point; with the flag it is a
// placement keeping the angles.
TEST_F(PLP_PlayerFrameTest, AFocusKeepsTheHeadingAndTheStartLiesAboveTheDropZone)
{
	PLP_Player& view = LoadView(false);
	ASSERT_NE(view.GetCameraManager(), nullptr);
	PLP_TvnCamera& camera = *view.GetCameraManager()->GetMainCamera();
	camera.SetPosition(QC_Vector3f(300.0f, camera.GetGround(300.0f, 300.0f) + 12.0f, 300.0f), false, false, false);
	camera.SetPitchAndHeading(0.6f, 2.0f);
	const PLP_Player::CameraTransition& move = view.GetCameraTransition();

	view.FocusCameraOnPoint(QC_Vector3f(700.0f, 0.0f, 650.0f), 1.5f);
	EXPECT_FALSE(move.myLookAtFlag);
	EXPECT_FLOAT_EQ(move.myDuration, 1.5f);
	EXPECT_FLOAT_EQ(move.myTargetHeading, 2.0f);
	EXPECT_FLOAT_EQ(move.myTargetPitch, 0.6f);
	EXPECT_NEAR(move.myTarget[1] - camera.GetGround(700.0f, 650.0f), 12.0f, 1e-3f);
	const f32 back = 12.0f / std::tan(0.6f);
	EXPECT_NEAR(move.myTarget[0] + std::sin(2.0f) * back, 700.0f, 0.01f);
	EXPECT_NEAR(move.myTarget[2] + std::cos(2.0f) * back, 650.0f, 0.01f);
	QI_Time::ourElapsedTime = 1.5f;
	view.UpdateCameraTransition();
	EXPECT_TRUE(move.myDoneFlag);
	EXPECT_NEAR(camera.GetHeading(), 2.0f, 1e-5f) << "played to its end, the heading is the same";

	ASSERT_TRUE(view.PlayerJoinedTeam(view.GetPlayerIndex(), 1, 0));
	EXPECT_TRUE(view.SpawnerSetPosition(600.0f, 0.0f, 650.0f, view.GetPlayerIndex()));
	PLP_PlayerTestAccess::SetSPLookAt(view, 900.0f, 20.0f, 1000.0f);
	FrameSinglePlayerGame game;
	PLP_PlayerTestAccess::SetGame(view, &game);
	view.PlaceCameraAtStart(4.5f, false);
	EXPECT_TRUE(move.myLookAtFlag);
	EXPECT_FLOAT_EQ(move.myDuration, 4.5f);
	EXPECT_FLOAT_EQ(move.myTarget[0], 600.0f);
	EXPECT_FLOAT_EQ(move.myTarget[2], 650.0f);
	EXPECT_NEAR(move.myTarget[1] - camera.GetGround(600.0f, 650.0f), camera.GetOpeningHeight(), 1e-3f) << "raised from 12";
	EXPECT_EQ(QC_Vector3f(move.myLookAt[0], move.myLookAt[1], move.myLookAt[2]), QC_Vector3f(900.0f, 20.0f, 1000.0f));

	view.PlaceCameraAtStart(4.5f, true);
	EXPECT_FALSE(move.myLookAtFlag);
	EXPECT_FLOAT_EQ(move.myTargetHeading, camera.GetHeading());
	EXPECT_FLOAT_EQ(move.myTargetPitch, camera.GetPitch());
	PLP_PlayerTestAccess::SetGame(view, nullptr);
}

// A replay opens 250 back from the own team's drop zone, away from the map's
// middle, 200 above the ground there, looking at the drop zone. Before its
// player has a team it takes the first team's, and one off the playfield
// (the harbor's first team starts beyond its edge) gives way to the middle.
TEST_F(PLP_PlayerFrameTest, AReplayOpensAboveAndBehindTheDropZoneLookingAtIt)
{
	PLP_Player& view = LoadRunningView(true, false);
	ASSERT_NE(view.GetCameraManager(), nullptr);
	PLP_PlayerTestAccess::SetReplay(view, true);
	view.PlaceReplayStartCamera();
	const PLP_TvnCamera& camera = *view.GetCameraManager()->GetMainCamera();
	EXPECT_NE(myLog.Joined().find("lies off the playfield"), std::string::npos) << myLog.Joined();
	const QC_Vector3f toMiddle = QC_Vector3f(768.0f, 0.0f, 768.0f) - camera.GetPosition();
	EXPECT_NEAR(std::sqrt(toMiddle.x * toMiddle.x + toMiddle.z * toMiddle.z), 250.0f, 0.5f);
	EXPECT_NEAR(camera.GetTargetHeading(), std::atan2(toMiddle.x, toMiddle.z), 1e-3f);
	EXPECT_GT(camera.GetTargetPitch(), 0.5f) << "looking down at the middle";
	ASSERT_TRUE(view.PlayerJoinedTeam(view.GetPlayerIndex(), 2, 0));
	EXPECT_TRUE(view.SpawnerSetPosition(300.0f, 0.0f, 400.0f, view.GetPlayerIndex()));
	EXPECT_EQ(Frame(view, 10.0f), PLP_Player::PLAYER_OK);
	const QC_Vector3f& at = camera.GetPosition();
	const f32 length = std::sqrt(468.0f * 468.0f + 368.0f * 368.0f);
	EXPECT_NEAR(at.x, 300.0f - 250.0f * 468.0f / length, 0.01f);
	EXPECT_NEAR(at.z, 400.0f - 250.0f * 368.0f / length, 0.01f);
	const PLCO_Map* map = PLCO_Map::GetInstance();
	// (Its frame keeps the height above the camera's own ground, which high
	// up blends in the smoothed terrain.)
	EXPECT_NEAR(at.y, map->GetGroundY(at.x, at.z, true, true) + 200.0f, 2.0f);
	const f32 drop = map->GetGroundY(at.x, at.z, true, true) + 200.0f - map->GetGroundY(300.0f, 400.0f, true, true);
	EXPECT_NEAR(camera.GetTargetPitch(), std::atan2(drop, 250.0f), 0.01f);
	EXPECT_NEAR(camera.GetTargetHeading(), std::atan2(468.0f, 368.0f), 1e-3f);
}

// An explosion within twice its radius of the camera blurs the picture
// through the war filter, by the share of that reach its distance takes
// (squared, doubled, at most 1); one further away leaves the filter alone.
TEST_F(PLP_PlayerFrameTest, AnExplosionNearTheCameraBlursThePictureThroughTheWarFilter)
{
	PLP_Player& view = LoadView(false);
	ASSERT_NE(view.GetCameraManager(), nullptr);
	PLP_TvnCamera& camera = *view.GetCameraManager()->GetMainCamera();
	camera.SetPosition(QC_Vector3f(100.0f, 50.0f, 100.0f), false, false, false);
	const QC_Vector3f at = camera.GetPosition();
	TV3D_WarFilter filter;
	const TV3D_WarFilterTuning tuning = TV3D_WarFilter::ourTuning;
	TV3D_WarFilter::ourTuning.myInputIntensityScale = 1.0f;
	TV3D_WarFilter::ourTuning.myInputTimeScale = 2.0f;
	QI_Time::ourCurrentTime = 40.0f;

	// 25 away from an explosion of radius 10: out of its reach of 20.
	EXPECT_TRUE(view.SpawnExplosion(at.x + 25.0f, at.y, at.z, 10.0f, 1.0f, 50.0f, 0.0f));
	EXPECT_EQ(filter.myBlurIntensity, 0.0f);
	EXPECT_EQ(filter.myBlurStart, -100.0f);
	// 10 away: a quarter of the reach squared, doubled.
	EXPECT_TRUE(view.SpawnExplosion(at.x + 10.0f, at.y, at.z, 10.0f, 1.0f, 50.0f, 0.0f));
	EXPECT_FLOAT_EQ(filter.myBlurIntensity, 0.5f);
	EXPECT_FLOAT_EQ(filter.myBlurDuration, 1.0f);
	EXPECT_EQ(filter.myBlurStart, 40.0f);
	QI_Time::ourCurrentTime = 0.0f;
	TV3D_WarFilter::ourTuning = tuning;
}

// The geiger counter over the war filter's battle sound level: ticks by
// chance, the looped sound only above 0.95, faded out when the level falls.
TEST_F(PLP_PlayerFrameTest, TheGeigerCounterTicksWithRadiationAndLoopsOnlyAbove95Percent)
{
	PLP_Player& view = LoadRunningView(true, false);
	ASSERT_NO_FATAL_FAILURE(StartSound());
	QS2_SoundInstance* single = MakeSound();
	QS2_SoundInstance* looped = MakeSound();
	ASSERT_TRUE(single && looped) << myLog.Joined();
	PLP_PlayerTestAccess::SetGeigerSounds(view, single, looped);
	TV3D_WarFilter filter;
	f32 now = 100.0f;
	u32 ticks = 0;
	const auto frames = [&](f32 aRadiation, u32 aCount) {
		for (u32 i = 0; i < aCount; ++i)
		{
			filter.mySoundLevel = aRadiation;
			now += 0.25f;
			QI_Time::ourCurrentTime = now;
			view.UpdateGeigerCounter();
			ticks += single->IsPlaying() && single->myStartTime == now ? 1 : 0;
		}
	};
	frames(0.0f, 8);
	EXPECT_EQ(ticks, 0u);
	// Exactly 0.95: ticks nearly always (0.95 + 0.1), never the loop.
	frames(0.95f, 40);
	EXPECT_GE(ticks, 35u);
	EXPECT_FALSE(looped->IsPlaying());
	frames(0.96f, 1);
	ASSERT_TRUE(looped->IsPlaying());
	const f32 loopStart = looped->myStartTime;
	EXPECT_FLOAT_EQ(looped->myFadeTime, 0.1f) << "faded in";
	EXPECT_EQ(looped->myLoopCount, 0u) << "loops for ever";
	frames(0.99f, 4);
	EXPECT_EQ(looped->myStartTime, loopStart) << "started once";
	// Falling radiation fades the loop out once.
	frames(0.5f, 1);
	EXPECT_TRUE(looped->myFadingFlag && looped->myFadeTime < 0.0f);
	// Within 0.015 s of the last check nothing is ticked.
	const f32 lastTick = single->myStartTime;
	filter.mySoundLevel = 1.0f;
	QI_Time::ourCurrentTime = now + 0.01f;
	view.UpdateGeigerCounter();
	EXPECT_EQ(single->myStartTime, lastTick);
}

// The destruction mood picks the mood frame by the average destruction (the
// harbor's two moods, loaded again as the automatic moods came on).
TEST_F(PLP_PlayerFrameTest, TheDestructionMoodPicksTheFrameAndBlendByTheAverageDestruction)
{
	struct MoodCase
	{
		f32 myCellValue;
		s32 myFrame;
		f32 myBlend;
	};
	const MoodCase cases[] = {
		{ 0.0f, 0, 0.0f },
		{ 0.09375f, 0, 0.75f }, // 0.375 of 2 frames
		{ 0.1875f, 1, 0.5f }, // 0.75 of 2 frames
		{ 0.25f, 1, 1.0f }, // 1 or more: the frame stays, the blend is full
		{ 0.5f, 1, 1.0f },
	};
	PLP_Player& view = LoadRunningView(true, false);
	ASSERT_TRUE(view.IsAutoMoodOn());
	ASSERT_NE(TV3D_MoodManager::GetInstance(), nullptr);
	TV3D_MoodManager& mood = *TV3D_MoodManager::GetInstance();
	ASSERT_EQ(mood.GetFrameCount(), 2);
	for (const MoodCase& moodCase : cases)
	{
		SCOPED_TRACE(moodCase.myCellValue);
		for (s32 cell = 0; cell < s32(PLP_Player::DESTRUCTION_GRID_SIDE * PLP_Player::DESTRUCTION_GRID_SIDE); ++cell)
			ASSERT_TRUE(view.SetDestructionCell(cell, moodCase.myCellValue));
		EXPECT_EQ(Frame(view, 100.0f), PLP_Player::PLAYER_OK);
		EXPECT_EQ(mood.myCurrentFrame, moodCase.myFrame);
		EXPECT_NEAR(mood.myBlendFactor, moodCase.myBlend, 1e-4f);
	}
	// A held mood keeps its frame and blend.
	mood.myHeldFlag = true;
	mood.myBlendFactor = 0.25f;
	for (s32 cell = 0; cell < s32(PLP_Player::DESTRUCTION_GRID_SIDE * PLP_Player::DESTRUCTION_GRID_SIDE); ++cell)
		ASSERT_TRUE(view.SetDestructionCell(cell, 0.0f));
	EXPECT_EQ(Frame(view, 100.25f), PLP_Player::PLAYER_OK);
	EXPECT_EQ(mood.myCurrentFrame, 1);
	EXPECT_FLOAT_EQ(mood.myBlendFactor, 0.25f);
	mood.myHeldFlag = false;
}

// A sound in an overlay slot pauses when the overlay volume drops to 0,
// keeping its volume, and resumes at the new volume.
TEST_F(PLP_PlayerFrameTest, AManagedOverlaySoundPausesAtNoVolumeAndResumesAtTheNewOne)
{
	PLP_Player& view = LoadRunningView(false, false);
	ASSERT_NO_FATAL_FAILURE(StartSound());
	QS2_SoundInstance* sound = MakeSound();
	ASSERT_NE(sound, nullptr) << myLog.Joined();
	PLP_PlayerTestAccess::SetOverlaySound(view, PLP_2DAudio::KIND_VOIP, sound);
	ASSERT_TRUE(sound->Play(false, 0.0f, 1));
	view.SetOverlayVolume(0.6f);
	EXPECT_EQ(Frame(view, 100.0f), PLP_Player::PLAYER_OK);
	EXPECT_FLOAT_EQ(sound->myVolume, 0.6f);
	view.SetOverlayVolume(0.0f);
	EXPECT_EQ(Frame(view, 100.25f), PLP_Player::PLAYER_OK);
	EXPECT_FLOAT_EQ(sound->myVolume, 0.6f);
	EXPECT_FLOAT_EQ(view.GetOverlayVolumeApplied(PLP_2DAudio::KIND_VOIP), 0.0f);
	view.SetOverlayVolume(0.8f);
	EXPECT_EQ(Frame(view, 100.5f), PLP_Player::PLAYER_OK);
	EXPECT_FLOAT_EQ(sound->myVolume, 0.8f);
}

// A save game keeps the camera: the view made while the save loads puts the
// camera back at the saved position and angles.
TEST_F(PLP_PlayerFrameTest, ASaveGamePutsTheCameraBackWhereItWasSaved)
{
	PLP_Player& view = LoadView(false);
	PLP_TvnCamera& camera = *view.GetCameraManager()->GetCurrentCamera();
	camera.SetPitchAndHeading(0.7f, 1.1f);
	camera.SetPosition(QC_Vector3f(300.0f, camera.GetGround(300.0f, 400.0f) + 25.0f, 400.0f), false, false, false);
	const QC_Vector3f saved = camera.GetPosition();
	const std::string path = (std::filesystem::current_path() / "camera_save.bin").string();
	ASSERT_NO_FATAL_FAILURE(SaveDropViewAndStartLoad(path));
	PLP_Player& loaded = LoadView(false);
	EXPECT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
	const PLP_TvnCamera& back = *loaded.GetCameraManager()->GetCurrentCamera();
	EXPECT_NEAR(back.GetPosition().x, saved.x, 1e-3f);
	EXPECT_NEAR(back.GetPosition().z, saved.z, 1e-3f);
	EXPECT_NEAR(back.GetTargetPitch(), 0.7f, 1e-5f);
	EXPECT_NEAR(back.GetTargetHeading(), 1.1f, 1e-5f);
	std::remove(path.c_str());

	// A view made outside a load keeps the camera where the cameras start.
	const PLP_TvnCamera& fresh = *LoadView(false).GetCameraManager()->GetCurrentCamera();
	EXPECT_GT(std::fabs(fresh.GetPosition().x - saved.x) + std::fabs(fresh.GetPosition().z - saved.z), 1.0f);
}

// The point of the map under the screen: the ray from the current camera
// through the screen's centre meets the harbor's ground ahead of a camera
// looking down, through the view's own world or the renderer's (the view
// then has none of its own); looking up, within 3000 units nothing is hit.
TEST_F(PLP_PlayerFrameTest, ScreenToWorldFindsTheGroundUnderTheScreensCentre)
{
	PLP_Player& view = LoadRunningView(false, false);
	PLP_CameraManager* cameras = view.GetCameraManager();
	PLP_TvnCamera& camera = *cameras->GetCurrentCamera();
	camera.SetPitchAndHeading(0.7f, 0.0f);
	camera.SetPosition(QC_Vector3f(700.0f, camera.GetGround(700.0f, 600.0f) + 40.0f, 600.0f), false, false, false);
	view.UpdateCameras();
	QC_Vector3f point;
	ASSERT_TRUE(view.ScreenToWorld(0.5f, 0.5f, cameras, point));
	EXPECT_NEAR(point.x, 700.0f, 1.0f);
	EXPECT_GT(point.z, 600.0f);
	EXPECT_LT(point.z, 700.0f);
	EXPECT_NEAR(point.y, PLCO_Map::GetInstance()->GetGroundY(point.x, point.z, true, false), 1.0f);
	{
		std::unique_ptr<PL3D_World> own = PLP_PlayerTestAccess::TakeOwnWorld(view);
		PLP_PlayerTestAccess::SetRenderWorld(view, own.get());
		QC_Vector3f rendered;
		EXPECT_TRUE(view.ScreenToWorld(0.5f, 0.5f, cameras, rendered));
		EXPECT_NEAR(rendered.z, point.z, 1e-3f);
		PLP_PlayerTestAccess::SetRenderWorld(view, nullptr);
		PLP_PlayerTestAccess::PutOwnWorld(view, std::move(own));
	}

	camera.SetPitchAndHeading(-0.5f, 0.0f);
	camera.myLowPitchUpLimit = camera.myHighPitchUpLimit = -1.0f;
	view.UpdateCameras();
	camera.SetPitchAndHeading(-0.5f, 0.0f);
	view.UpdateCameras();
	EXPECT_FALSE(view.ScreenToWorld(0.5f, 0.5f, cameras, point));
	EXPECT_FALSE(view.ScreenToWorld(0.5f, 0.5f, nullptr, point));
}

// The cinematic and scripted cameras reach the active camera through the
// links the view installs: a pose at any height, its read-back, the move
// speeds; nothing once the view is gone.
TEST_F(PLP_PlayerFrameTest, TheCinematicAndScriptedCamerasMoveTheActiveCamera)
{
	PLP_Player& view = LoadView(false);
	const PLP_TvnCamera& camera = *view.GetCameraManager()->GetCurrentCamera();
	ASSERT_NE(TVNP_ScriptCamera::ourLinks.mySetActivePose, nullptr);
	TVNP_ScriptCamera::ourLinks.mySetActivePose(QC_Vector3f(700.0f, 300.0f, 600.0f), 0.6f, 1.0f);
	EXPECT_FLOAT_EQ(camera.GetPosition().y, 300.0f);
	EXPECT_FLOAT_EQ(camera.GetTargetPitch(), 0.6f);
	QC_Vector3f position;
	f32 pitch = 0.0f;
	f32 heading = 0.0f;
	f32 fov = 0.0f;
	ASSERT_TRUE(TVNP_ScriptCamera::ourLinks.myGetActivePose(position, pitch, heading, fov));
	EXPECT_FLOAT_EQ(position.x, 700.0f);
	EXPECT_FLOAT_EQ(heading, 1.0f);
	const f32 where[3] = {500.0f, 90.0f, 400.0f};
	TV3D_CinematicCamera::ourLinks.myActiveCameraPose(where, 0.2f, -0.5f);
	EXPECT_FLOAT_EQ(camera.GetPosition().z, 400.0f);
	EXPECT_FLOAT_EQ(camera.GetHeading(), -0.5f);
	TV3D_CinematicCamera::ourLinks.mySetActiveCameraSpeeds(5.0f, 7.0f);
	f32 low = 0.0f;
	f32 high = 0.0f;
	TV3D_CinematicCamera::ourLinks.myGetActiveCameraSpeeds(low, high);
	EXPECT_FLOAT_EQ(low, 5.0f);
	EXPECT_FLOAT_EQ(high, 7.0f);
	// The free camera's floor: the map's ground with its objects, never
	// below the water (without the link it walked at height 0, under the
	// harbor's ground).
	ASSERT_NE(TV3D_CinematicCamera::ourLinks.myFloorHeight, nullptr);
	const PLCO_Map& map = *PLCO_Map::GetInstance();
	EXPECT_FLOAT_EQ(TV3D_CinematicCamera::ourLinks.myFloorHeight(700.0f, 600.0f), map.GetGroundY(700.0f, 600.0f, true, true));
	EXPECT_GE(TV3D_CinematicCamera::ourLinks.myFloorHeight(700.0f, 600.0f), map.GetWaterLevel());
	myView.reset();
	EXPECT_FALSE(TVNP_ScriptCamera::ourLinks.myGetActivePose(position, pitch, heading, fov));
}
