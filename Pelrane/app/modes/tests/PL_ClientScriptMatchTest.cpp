// The harbor's client script in a headless single-player match: the play
// mode starts the client script host with the match, the view's frame raises
// "OnUpdate", and the script's presentation (started by the host's script
// through "StartDemo", which the client script offers the host) uses every
// group of the client functions. Each function is counted by the script; its
// effect is read back here.
#include "PL_SinglePlayerMode.h"

#include "PLG_MatchContext.h"
#include "PLP_EventTable.h"
#include "PLP_Player.h"
#include "PL_AppStateNavigator.h"
#include "PL_CAI_HarborBotTest.h"
#include "QR_Console.h"
#include "QS2_Engine.h"
#include "QS2_MilesEngine.h"
#include "QS2_PostmixProcess.h"
#include "QT_PooledThread.h"
#include "QT_Thread.h"
#include "TVNO_BotOptions.h"
#include "TVNP_Python.h"
#include "TVNP_ScriptCamera.h"
#include "TV3D_RAdeziPlayer.h"

#include <Python.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace
{
	constexpr f32 locClientStep = 0.25f;

	// The loudest sample of the mix after the engine's post-mix step.
	class PL_ClientSoundTap : public QS2_PostmixProcess
	{
	public:
		void OnPostmix(s16* aSamples, u32 aFrameCount) override
		{
			for (u32 i = 0; i < aFrameCount * 2; ++i)
				myPeak = std::max(myPeak, std::abs(s32(aSamples[i])));
		}
		s32 myPeak = 0;
	};

	class PL_ClientScriptMatchTest : public PL_CAI_BuiltHarborMatchTest
	{
	protected:
		void SetUp() override
		{
			PL_CAI_BuiltHarborMatchTest::SetUp();
			if (HasFatalFailure())
				return;
			ASSERT_TRUE(QT_PooledThread::CreatePool());
			myNavigator.SetEvent(EVENT_PLAY_STATE_LOADING_INTERNAL);
			// The sound engine mixes when the test asks it to.
			QS2_MilesEngine::ourRenderOnDemandFlag = true;
			ASSERT_TRUE(QS2_MilesEngine::Create("", 2, nullptr)) << myLog.Joined();
			myTap = std::make_unique<PL_ClientSoundTap>();
			myTap->Start();
		}
		void TearDown() override
		{
			myMoviePlayer.reset();
			myCamera.reset();
			myMode.reset();
			myBots.reset();
			if (myTap)
				myTap->Stop();
			myTap.reset();
			QS2_Engine::Shutdown();
			QS2_MilesEngine::ourRenderOnDemandFlag = false;
			QR_Console::ourConsole = nullptr;
			QT_PooledThread::ShutdownPool();
			PL_CAI_BuiltHarborMatchTest::TearDown();
		}

		void LoadHarbor()
		{
			// Persistent, as the lobby's options are: gone before the
			// persistent types shut down.
			myBots = std::make_unique<TVNO_BotOptions>();
			myBots->myBotMode = TVNO_BotOptions::BOT_MODE_EVEN_TEAMS;
			myBots->myAutoEvenTeamOptions.myPlayersPerTeam = 1;
			// The program's console, which the client script prints on.
			QR_Console::ourConsole = &myConsole;
			PL_SinglePlayerMode::Setup setup;
			setup.myBotOptions = myBots.get();
			setup.myNavigator = &myNavigator;
			setup.myExportFile = "maps/harbor/harbor.ice";
			QI_Time::ourCurrentTime = 0.0f;
			QI_Time::ourElapsedTime = 0.0f;
			myMode.reset(PL_SinglePlayerMode::Create(setup));
			ASSERT_NE(myMode, nullptr) << myLog.Joined();
			s32 event = EVENT_OK;
			do
			{
				event = myMode->Update(true);
				QT_Sleep(0);
			} while (event == EVENT_PLAY_STATE_LOADING_INTERNAL);
			ASSERT_EQ(event, EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL) << myLog.Joined();
		}

		// The frames of the match: the mode (game and view) and the script
		// camera, which the 3D world updates in a windowed match.
		void Play(s32 aFrames)
		{
			for (s32 i = 0; i < aFrames; ++i)
			{
				++myFrame;
				QI_Time::ourElapsedTime = locClientStep;
				QI_Time::ourCurrentTime = f32(myFrame) * locClientStep;
				ASSERT_EQ(myMode->Update(true), EVENT_OK) << "frame " << myFrame << "\n" << myLog.Joined();
				(void)myCamera->Update();
				if (QS2_Engine::ourEngine)
				{
					QS2_Engine::ourEngine->Update();
					static_cast<QS2_MilesEngine*>(QS2_Engine::ourEngine)->RenderBlock(11025);
				}
			}
		}

		// str() of an expression over the client module.
		std::string Client(const std::string& anExpression)
		{
			PyObject* client = PyImport_ImportModule("client");
			PyObject* globals = client ? PyModule_GetDict(client) : nullptr;
			PyObject* value = globals ? PyRun_String(anExpression.c_str(), Py_eval_input, globals, globals) : nullptr;
			PyObject* text = value ? PyObject_Str(value) : nullptr;
			std::string result = text ? PyUnicode_AsUTF8(text) : "<error>";
			if (!text)
				PyErr_Clear();
			Py_XDECREF(text);
			Py_XDECREF(value);
			Py_XDECREF(client);
			return result;
		}

		QR_Console myConsole;
		std::unique_ptr<TVNO_BotOptions> myBots;
		PL_AppStateNavigator myNavigator;
		std::unique_ptr<PL_SinglePlayerMode> myMode;
		std::unique_ptr<TVNP_ScriptCamera> myCamera;
		// The process's movie player, as the program makes it with its
		// renderer.
		std::unique_ptr<TV3D_RAdeziPlayer> myMoviePlayer;
		std::unique_ptr<PL_ClientSoundTap> myTap;
		s32 myFrame = 0;
	};
}

TEST_F(PL_ClientScriptMatchTest, TheHarborsClientScriptUsesEveryGroupOfClientFunctionsInASinglePlayerMatch)
{
	ASSERT_NO_FATAL_FAILURE(LoadHarbor());
	ASSERT_NE(TVNP_Python::ourInstance, nullptr) << myLog.Joined();
	myCamera = std::make_unique<TVNP_ScriptCamera>();
	ASSERT_EQ(TVNP_ScriptCamera::ourInstance, myCamera.get());
	myMoviePlayer = std::make_unique<TV3D_RAdeziPlayer>();
	ASSERT_EQ(TV3D_RAdeziPlayer::GetInstance(), myMoviePlayer.get());
	const QC_Vector3f start = myCamera->myPosition;

	// The view's frame raises OnUpdate.
	ASSERT_NO_FATAL_FAILURE(Play(3));
	EXPECT_EQ(Client("frame"), "3");
	// The host's script starts the presentation, which the client script
	// offered it; it may call nothing else, nor with other arguments.
	EXPECT_EQ(Client("results['RegisterHostFunction']"), "True");
	{
		PLG_MatchContext::Scope entered(*myMode->GetGame());
		ASSERT_EQ(PyRun_SimpleString("import tvn.game\n"
									 "tvn.host_calls = (tvn.game.ClientPythonCommand(1, 'OnUpdate', ()),\n"
									 "                  tvn.game.ClientPythonCommand(1, 'StartDemo', (1,)),\n"
									 "                  tvn.game.ClientPythonCommand(1, 'StartDemo', ()))\n"),
			0);
	}
	EXPECT_EQ(Client("__import__('tvn').host_calls"), "(False, False, True)");
	EXPECT_EQ(Client("(frame, demo_step)"), "(3, 0)");
	// The flight: the pose is read when the script releases the camera.
	ASSERT_NO_FATAL_FAILURE(Play(41));
	const QC_Vector3f flown = myCamera->myPosition;
	const f32 fovTarget = myCamera->myFovTarget;
	const bool heldFlag = myCamera->myHeldFlag;
	// Then the script uses every other function once.
	ASSERT_NO_FATAL_FAILURE(Play(4));

	// Every group was used.
	const struct
	{
		const char* myGroup;
		const char* myFunctions;
	} groups[] = {
		{"texts and screens", "['write', 'PrintText', 'PrintTextBig', 'PrintTextLoc', 'PostScreenMessage', 'ShowTipText', 'ShowTutorialHelper']"},
		{"camera", "['GrabCamera', 'GoToPosition', 'LookAtPosition', 'ZoomTo', 'GetPosition', 'GetFov', 'ReleaseCamera']"},
		{"sounds and music", "['SetVolume', 'GetVolume', 'Play', 'SetSoundVolumes', 'PlayMusicEvent']"},
		{"movie player", "['PreloadRAdezi', 'LoadRAdezi', 'ControlScriptCam']"},
		{"GUI types", "['FindGui']"},
		{"scripted mover", "['UpdatePhysVehicle']"},
		{"restrictions", "['LoadOrderRestrictionMask', 'EnableOrderRestrictionMask', 'EnableTARestriction']"},
	};
	for (const auto& g : groups)
		EXPECT_EQ(Client(std::string("[n for n in ") + g.myFunctions + " if calls.get(n, 0) < 1]"), "[]") << g.myGroup;
	// Every function of the client modules was called by the script; what
	// raised, raised the script's errors (never a system error).
	EXPECT_EQ(Client("[n for m in (player, camera, movieplayer, sound, gui) for n, f in sorted(vars(m).items()) "
					 "if type(f).__name__ == 'builtin_function_or_method' and n != 'flush' and n not in calls]"),
		"[]");
	EXPECT_EQ(Client("len([n for m in (player, camera, movieplayer, sound, gui) for n, f in vars(m).items() "
					 "if type(f).__name__ == 'builtin_function_or_method' and n != 'flush'])"),
		"147");
	EXPECT_EQ(Client("[n for n, e in errors.items() if e.startswith('SystemError')]"), "[]");

	// Their effects: the camera flew towards the pier with the asked field
	// of view, the console shows the text, the movie player has the movie,
	// and the mask refuses orders on the eastern half of the map.
	const QC_Vector3f pier(640.0f, 60.0f, 720.0f);
	EXPECT_LT((flown - pier).Length(), 0.5f * (start - pier).Length());
	EXPECT_NEAR(fovTarget, 3.14159265f / 3.0f, 1e-5f);
	EXPECT_FALSE(heldFlag);
	// The script camera told the script where it stood and that it reached
	// the pier.
	EXPECT_EQ(Client("results.get('AtTarget')"), "(640, 60, 720)");
	EXPECT_NE(Client("results.get('AtPosition', 0)"), "0");
	EXPECT_EQ(Client("results['IsActive']"), "True");
	bool printedFlag = false;
	if (const QR_Console* console = QR_Console::ourConsole)
	{
		for (s32 i = 0; i < console->GetOutputLineCount(); ++i)
			printedFlag = printedFlag || std::string(console->GetOutputLine(i)).find("Harbor watch: the tide turns") != std::string::npos;
	}
	EXPECT_TRUE(printedFlag);
	// The movie player preloaded the intro's scene, played the mission's
	// presentation "Intro" on it (its page took the preloaded movie), and
	// at the end unloaded it and gave the camera back to the script.
	EXPECT_EQ(myMoviePlayer->GetPreloadedFile(), "");
	EXPECT_EQ(Client("errors.get('LoadRAdezi')"), "None");
	EXPECT_EQ(Client("errors.get('PreStartMovieMusic')"), "None");
	EXPECT_EQ(myMoviePlayer->GetPresentation(), nullptr);
	EXPECT_FALSE(myMoviePlayer->DrivesCamera());
	const PLP_OrderRestrictions& restrictions = myMode->GetPlayer()->GetOrderRestrictions();
	EXPECT_FALSE(restrictions.RefusesOrderAt(QC_Vector3f(300.0f, 0.0f, 700.0f)));
	EXPECT_TRUE(restrictions.RefusesOrderAt(QC_Vector3f(1200.0f, 0.0f, 700.0f)));
	EXPECT_TRUE(restrictions.RefusesTacticalAidAt(QC_Vector3f(1000.0f, 0.0f, 500.0f)));
	EXPECT_EQ(Client("results['Color']"), "(255, 0, 200, 0)");
	// The gull the script played is in the mix, and the music category has
	// the volume the script set.
	EXPECT_GT(myTap->myPeak, 0);
	EXPECT_EQ(Client("results['GetVolume']"), "0.5");
	// What a headless match lacks raises in the script, never in the game:
	// no GUI screens, no client mover for the script's own mover.
	EXPECT_EQ(Client("errors.get('FindGui')"), "UnknownGuiException: Found no gui named CamPosDebugInfo");
	EXPECT_EQ(Client("errors.get('UpdatePhysVehicle')"), "RuntimeError: This MoverBase belongs to no mover.");
}

// The server script's cinematics reach the local player's view through its
// event interface: the camera, a script model and the fade-in arrive at the
// view.
TEST_F(PL_ClientScriptMatchTest, TheServerScriptsCinematicsReachTheLocalView)
{
	ASSERT_NO_FATAL_FAILURE(LoadHarbor());
	myCamera = std::make_unique<TVNP_ScriptCamera>();
	PLP_Player* view = myMode->GetPlayer();
	const char* const operations[] = {"SetCameraFromScript", "CreateGenericModelFromScript", "StartGameFadeIn"};
	u32 before[3];
	for (u32 i = 0; i < 3; ++i)
		before[i] = view->GetArrivals(PLP_EventTable::FindOperation(operations[i]));
	// As the game runs its server script: inside the match.
	std::optional<PLG_MatchContext::Scope> entered(std::in_place, *myMode->GetGame());
	ASSERT_EQ(PyRun_SimpleString("import tvn.game, traceback\n"
								 "from tvn.common.math import Vector2, Vector3\n"
								 "try:\n"
								 "    tvn.game.SetCameraNew(1, Vector3(500, 80, 600), Vector2(0.3, 1.0))\n"
								 "    tvn.game.CreateGenericModel(1, 'models/gull.qrb', Vector3(500, 0, 600), 5.0)\n"
								 "    tvn.game.FadeIn(1.0)\n"
								 "    tvn.cinematics_error = ''\n"
								 "except Exception as e:\n"
								 "    tvn.cinematics_error = '%s: %s' % (type(e).__name__, e)\n"),
		0);
	entered.reset();
	EXPECT_EQ(Client("__import__('tvn').cinematics_error"), "");
	ASSERT_NO_FATAL_FAILURE(Play(1));
	for (u32 i = 0; i < 3; ++i)
		EXPECT_EQ(view->GetArrivals(PLP_EventTable::FindOperation(operations[i])), before[i] + 1) << operations[i];
}

// A client script that exists and does not start fails the match's loading;
// a mission whose client script is missing plays without a host.
TEST_F(PL_ClientScriptMatchTest, AClientScriptThatDoesNotStartFailsTheLoading)
{
	// The working folder is the test's copy of the demo data.
	std::ofstream("maps/harbor/harbor_client.py", std::ios::binary | std::ios::trunc) << "def OnInit():\n    return 1\n";
	myBots = std::make_unique<TVNO_BotOptions>();
	PL_SinglePlayerMode::Setup setup;
	setup.myBotOptions = myBots.get();
	setup.myNavigator = &myNavigator;
	setup.myExportFile = "maps/harbor/harbor.ice";
	myMode.reset(PL_SinglePlayerMode::Create(setup));
	ASSERT_NE(myMode, nullptr) << myLog.Joined();
	s32 event = EVENT_OK;
	do
	{
		event = myMode->Update(true);
		QT_Sleep(0);
	} while (event == EVENT_PLAY_STATE_LOADING_INTERNAL);
	EXPECT_NE(event, EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL);
	EXPECT_EQ(myLog.CountContaining("OnInit in client.py reported a fatal error!"), 1);
	EXPECT_GE(myLog.CountContaining("Could not init Python"), 1);
	EXPECT_EQ(TVNP_Python::ourInstance, nullptr);
	myMode.reset();

	std::remove("maps/harbor/harbor_client.py");
	ASSERT_NO_FATAL_FAILURE(LoadHarbor());
	EXPECT_EQ(TVNP_Python::ourInstance, nullptr);
	EXPECT_EQ(PLP_ClientScriptHost::ourHost, nullptr);
}
