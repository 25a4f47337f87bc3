// A replay recorded from a hosted bot match of the harbor, the local view a
// spectator, played back into a new view: the view receives in playback the
// events it received live (as the recorder kept them), in order and field by
// field, and every unit's frames, with the positions within the compact
// encoding's step. A damaged replay ends instead of looping, and an unknown
// event is skipped. The replay mode runs the mission's client script.
#include "PL_DemoReplayer.h"

#include "PLCO_ControllerOptions.h"
#include "PLCO_GameOptions.h"
#include "PL_BenchmarkMode.h"
#include "QC_CommandLine.h"
#include "QI_Input.h"
#include "QI_InputDevice.h"
#include "QS2_SoundTestSupport.h"
#include "TestTempFolder.h"
#include "PL_AppStateNavigator.h"
#include "PL_DemoPlaybackTestSupport.h"
#include "PL_DemoReplayMode.h"
#include "QT_PooledThread.h"
#include "QT_Thread.h"
#include "ScopedVariable.h"

#include "PLCO_BinTagFile.h"
#include "PLCO_Map.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_TeamPair.h"
#include "PLP_DemoRecorder.h"
#include "PLP_DemoStream.h"
#include "PLP_ReplayEventTable.h"
#include "PLP_SoundTrack.h"
#include "PLP_Player.h"
#include "PL_CAI_BotContainer.h"
#include "PLP_HarborMatchTestSupport.h"
#include "PL_CAI_HarborBotTest.h"
#include "TVNG_MatchBuilder.h"
#include "TVNO_BotOptions.h"
#include "TVNO_NavMeshManager.h"
#include "TVNO_StateManager.h"
#include "TVNP_Python.h"
#include "TVNP_SaveReplayHandler.h"
#include "TVNG_GameMode.h"
#include "PLP_ViewWidgets.h"
#include "QC_Hash.h"
#include "QG_Event.h"
#include "QG_Factory.h"
#include "QG_GuiDrawer.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QR_RecordingRender.h"
#include "TV3D_CinematicCamera.h"

#include <Python.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	constexpr f32 locReplayStep = 0.25f;

	// The events of a log without the unit frames, and each unit's frames.
	struct SplitLog
	{
		std::vector<std::string> myEvents;
		std::map<u32, std::vector<std::vector<f64>>> myFrames;
	};

	SplitLog locSplit(const std::vector<std::string>& someLines)
	{
		SplitLog split;
		for (const std::string& line : someLines)
		{
			if (line.rfind("UnitFrame ", 0) != 0)
			{
				split.myEvents.push_back(line);
				continue;
			}
			// "UnitFrame unit (x,y,z) heading speed flags target lookheading
			// lookpitch roll [heading/pitch/flag/slot,...]" (the shooters' aim)
			std::string text = line.substr(10);
			for (char& c : text)
				c = c == '(' || c == ')' || c == ',' || c == '[' || c == ']' || c == '/' ? ' ' : c;
			std::istringstream values(text);
			std::vector<f64> frame;
			for (f64 value; values >> value;)
				frame.push_back(value);
			if (!frame.empty())
				split.myFrames[u32(frame[0])].push_back(frame);
		}
		return split;
	}

	class PL_DemoReplayerTest : public PLP_HarborMatchTest
	{
	protected:
		void TearDown() override
		{
			PLP_DemoRecorder::ourEventRecord = nullptr;
			myReplayer.reset();
			myBots.reset();
			myBuilder.reset();
			myBotOptions.reset();
			myView.reset();
			myPlayback.Release();
			PLP_HarborMatchTest::TearDown();
		}

		// The hosted harbor match with two bots a side and the local view
		// watching in slot 0, recording from before it joins; played for
		// aSeconds and saved to aPath. With anEndFlag the game mode then
		// ends the match (team 1 wins), the game plays on until it stops and
		// the "SaveReplay" dialog over the view's recorder saves the replay
		// (its Save button, as the game end screen opens it): the file it
		// wrote is myDialogPath, aPath is not used.
		void RecordHostedMatch(f32 aSeconds, const std::string& aPath, bool anEndFlag = false)
		{
			ASSERT_NE(BuildHarborMatch(false), nullptr) << myLog.Joined();
			myBotOptions = std::make_unique<TVNO_BotOptions>();
			myBotOptions->myBotMode = TVNO_BotOptions::BOT_MODE_EVEN_TEAMS;
			myBotOptions->myAutoEvenTeamOptions.myPlayersPerTeam = 2;
			myBots.reset(PL_CAI_MakeTestBots(myBuilder->GetGame(), &myBuilder->GetMission(), &myBuilder->GetTeams(), myBotOptions.get()));
			ASSERT_NE(myBots, nullptr) << myLog.Joined();

			PLP_Player::Setup setup;
			setup.myPlayerTable = &myBuilder->GetMission().GetPlayerTable();
			setup.myPlayingTeams = &myBuilder->GetTeams();
			setup.mySlot = 0;
			setup.myGame = myBuilder->GetGame();
			setup.myNetworkPlayFlag = true;
			setup.myMultiplayerFlag = true;
			setup.myUnitTypes = myBuilder->GetUnitTypes();
			// The view finds the command points in its mission.
			setup.myMission = &myBuilder->GetMission();
			myView = std::make_unique<PLP_Player>(setup);
			PLP_DemoRecorder& recorder = myView->GetDemoRecorder();
			recorder.SetMultiplayer(true);
			PLP_DemoRecorder::Header header;
			header.myMapFile = "maps/harbor/harbor.ice";
			header.myRecordingSlot = 0;
			ASSERT_TRUE(recorder.StartRecording(header));
			PLP_DemoRecorder::ourEventRecord = &myLive;
			ASSERT_TRUE(myBuilder->GetGame()->AddPlayer(myView.get()));
			ASSERT_TRUE(myBuilder->GetGame()->PlayerHaveFinishedLoading(myView.get()));
			s32 step = 1;
			for (; f32(step) * locReplayStep <= aSeconds; ++step)
			{
				QI_Time::ourElapsedTime = locReplayStep;
				QI_Time::ourCurrentTime = f32(step) * locReplayStep;
				if (myBuilder->GetGame()->Update() != PLG_Game::GAME_RUNNING)
					break;
				ASSERT_TRUE(myBots->Update());
			}
			if (anEndFlag)
			{
				TVNG_GameMode* mode = myBuilder->GetGame()->GetGameMode();
				ASSERT_NE(mode, nullptr);
				ASSERT_TRUE(mode->SetWinningTeam(1));
				s32 code = PLG_Game::GAME_RUNNING;
				for (s32 end = step + 40; code == PLG_Game::GAME_RUNNING && step < end; ++step)
				{
					QI_Time::ourElapsedTime = locReplayStep;
					QI_Time::ourCurrentTime = f32(step) * locReplayStep;
					code = myBuilder->GetGame()->Update();
					if (code == PLG_Game::GAME_RUNNING)
					{
						ASSERT_TRUE(myBots->Update());
					}
				}
				ASSERT_NE(code, PLG_Game::GAME_RUNNING) << "the match did not end";
				ASSERT_TRUE(myBuilder->GetGame()->GetPlayers().IsConnected(0)) << myLog.Joined();
				PLP_DemoRecorder::ourEventRecord = nullptr;
				ASSERT_NO_FATAL_FAILURE(SaveThroughTheDialog(recorder));
			}
			PLP_DemoRecorder::ourEventRecord = nullptr;
			if (!anEndFlag)
			{
				ASSERT_TRUE(recorder.SaveReplayAs(aPath.c_str(), u"harbor"));
			}
			// The view leaves the match and goes first: its units hold the
			// match's object states, which go with the game.
			myBuilder->GetGame()->GetPlayers().RemovePlayer(myView.get(), false, "the recording ended");
			myView.reset();
			myBots.reset();
			myBuilder.reset();
			TVNO_NavMeshManager::Destroy();
			PLCO_Map::Release();
		}

		// The "SaveReplay" dialog of the demo's in-game GUIs over aRecorder,
		// opened and answered with Save; myDialogPath: the file it wrote
		// into the documents folder of the test's folder.
		void SaveThroughTheDialog(PLP_DemoRecorder& aRecorder)
		{
			myDocuments.emplace("XDG_DOCUMENTS_DIR", (myFolder.Path() + "/documents").c_str());
			QR_RecordingRender render;
			QR_Render* const keptRender = QR_Render::ourRenderer;
			QR_Render::ourRenderer = &render;
			{
				QG_Factory factory;
				factory.RegisterDefaultKinds();
				PLP_RegisterViewWidgets(factory);
				QG_Manager manager(factory);
				ASSERT_TRUE(manager.LoadScript("gui/ingameslim.ice", false)) << myLog.Joined();
				TVNP_SaveReplayHandler dialog(&manager, &aRecorder);
				dialog.myMatchTitle = []() { return std::u16string(u"Harbor"); };
				ASSERT_TRUE(TVNP_SaveReplayHandler::Open(&manager)) << myLog.Joined();
				const s32 gui = s32(QC_HashString(TVNP_SaveReplayHandler::ourGuiName));
				QG_Gui* screen = manager.GetGuiById(gui);
				QG_Widget* save = screen ? screen->GetBaseWidget("myButton_SaveReplay", true) : nullptr;
				ASSERT_NE(save, nullptr);
				QG_Event event(&manager, nullptr);
				event.SetGuiId(gui);
				event.myWidgetId = save->GetId();
				event.myFlags = QG_Event::FLAG_PRESS_TAKEN;
				EXPECT_TRUE(dialog.HandleEvent(event));
				EXPECT_TRUE(dialog.IsFinished());
				ASSERT_NE(aRecorder.GetLastSavedPath(), nullptr);
				myDialogPath = aRecorder.GetLastSavedPath();
			}
			// The drawer the GUI file made, with its textures, goes with the
			// recording renderer: left, its textures would outlive this test's
			// folder and fail the next renderer's reload of every texture.
			QG_GuiDrawer::Destroy();
			QR_Render::ourRenderer = keptRender;
			EXPECT_TRUE(std::filesystem::is_regular_file(myDialogPath)) << myDialogPath;
		}

		// A view that plays the replay at aPath, as the replay mode makes
		// it: a player table of its own, the header's slot, no game.
		void StartPlayback(const std::string& aPath)
		{
			myFile = std::make_unique<PLCO_BinTagFile>(aPath.c_str());
			ASSERT_TRUE(myFile->Load());
			myPlayback.Load(false);
			if (HasFatalFailure())
				return;
			myView = std::make_unique<PLP_Player>(myPlayback.MakeSetup(*myFile));
			myReplayer = std::make_unique<PL_DemoReplayer>(*myView, *myPlayback.myTable);
			ASSERT_TRUE(myReplayer->LoadStreams(*myFile));
		}

		// Frames of locReplayStep until the replay has no events left; the last
		// Replay result.
		s32 PlayBack(f32 aLimit)
		{
			s32 result = 0;
			for (s32 frame = 0; result == 0 && myReplayer->IsPlaying() && f32(frame) * locReplayStep <= aLimit; ++frame)
			{
				const f32 now = 5000.0f + f32(frame) * locReplayStep;
				QI_Time::ourCurrentTime = now;
				result = myReplayer->Replay(now);
				myReplayer->Smooth();
			}
			return result;
		}

		// The harbor's benchmark as the benchmark mode looks for it: the
		// documents folder (where its logs go) in the test's folder, a hosted
		// match of aSeconds recorded as "benchmark/harbor.tvndemo" and
		// aCameraPath as its camera path.
		void PrepareBenchmark(f32 aSeconds, const char* aCameraPath)
		{
			myDocuments.emplace("XDG_DOCUMENTS_DIR", (myFolder.Path() + "/documents").c_str());
			std::filesystem::create_directories("benchmark");
			RecordHostedMatch(aSeconds, "benchmark/harbor.tvndemo");
			if (HasFatalFailure())
				return;
			TestTempFolder::Write("benchmark/harbor.campath", aCameraPath);
		}

		// The harbor's benchmark mode, made as the play state makes it, once
		// its loading has ended.
		void LoadBenchmark(PL_AppStateNavigator& aNavigator, std::unique_ptr<PL_BenchmarkMode>& aModeOut, const QI_InputDevice* aKeyboard = nullptr,
			PLP_SoundTrack* aMusicTrack = nullptr, bool* someGuiFlags = nullptr)
		{
			aNavigator.SetEvent(EVENT_PLAY_STATE_LOADING_INTERNAL);
			PL_BenchmarkMode::BenchmarkSetup setup;
			setup.myNavigator = &aNavigator;
			setup.myGuiFlags = someGuiFlags;
			setup.myKeyboard = aKeyboard;
			setup.myMusicTrack = aMusicTrack;
			setup.myMapFile = "maps/harbor/harbor.ice";
			aModeOut.reset(PL_BenchmarkMode::Create(std::move(setup)));
			ASSERT_NE(aModeOut, nullptr) << myLog.Joined();
			s32 event = EVENT_PLAY_STATE_LOADING_INTERNAL;
			// The loading task runs on the pool: on a loaded machine it may take
			// many updates; the guard only stops a mode that never ends its
			// loading.
			for (s64 guard = 0; guard < 50000000 && event == EVENT_PLAY_STATE_LOADING_INTERNAL; ++guard)
			{
				event = aModeOut->Update(true);
				QT_Sleep(0);
			}
			ASSERT_EQ(event, EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL) << myLog.Joined();
		}

		// A headless view of slot 0 over the playback's own player table, as a
		// replay of a multiplayer match makes it.
		void MakeReplayView()
		{
			myPlayback.myTable = std::make_unique<PLCO_PlayerInfoTable>();
			ASSERT_TRUE(myPlayback.myTable->LoadPlayers(nullptr, nullptr, true));
			PLP_Player::Setup setup;
			setup.myPlayerTable = myPlayback.myTable.get();
			setup.myPlayingTeams = &myPlayback.myTeams;
			setup.mySlot = 0;
			setup.myMultiplayerFlag = true;
			setup.myReplayFlag = true;
			myView = std::make_unique<PLP_Player>(setup);
		}

		std::optional<ScopedVariable> myDocuments;
		std::unique_ptr<TVNO_BotOptions> myBotOptions;
		std::unique_ptr<PL_CAI_BotContainer> myBots;
		std::unique_ptr<PLP_Player> myView;
		std::unique_ptr<PLCO_BinTagFile> myFile;
		PL_DemoPlayback myPlayback;
		std::unique_ptr<PL_DemoReplayer> myReplayer;
		std::vector<std::string> myLive;
		std::vector<std::string> myPlayed;
		// The replay the dialog saved (RecordHostedMatch with its end).
		std::string myDialogPath;
	};
}

TEST_F(PL_DemoReplayerTest, PlaybackGivesTheViewWhatItReceivedLive)
{
	const std::string path = myFolder.Path() + "/hosted.tvndemo";
	RecordHostedMatch(300.0f, path);
	ASSERT_FALSE(HasFatalFailure());
	ASSERT_GT(myLive.size(), 100u);

	StartPlayback(path);
	ASSERT_FALSE(HasFatalFailure());
	PLP_DemoRecorder::ourEventRecord = &myPlayed;
	EXPECT_EQ(PlayBack(400.0f), 0) << myLog.Joined();
	PLP_DemoRecorder::ourEventRecord = nullptr;
	EXPECT_FALSE(myReplayer->IsPlaying());

	const SplitLog live = locSplit(myLive);
	const SplitLog played = locSplit(myPlayed);
	ASSERT_EQ(played.myEvents.size(), live.myEvents.size());
	for (size_t index = 0; index < live.myEvents.size(); ++index)
		ASSERT_EQ(played.myEvents[index], live.myEvents[index]) << index;
	ASSERT_FALSE(live.myFrames.empty());
	// The replay smooths the units' movement between their recorded frames
	// (the unit-frame buffer, as a joining client's): the units the view saw
	// live move in the replay too, every replayed place lies near the
	// unit's recorded path (within what a unit covers in the buffer's lag
	// margin and its dead reckoning after the last frame), the units move
	// every frame rather than only when a recorded frame comes, and the
	// armed units' frames carry their shooters' aim.
	constexpr f64 nearPath = 6.0;
	size_t liveFrames = 0;
	size_t playedFrames = 0;
	for (const auto& [unit, frames] : live.myFrames)
		liveFrames += frames.size();
	for (const auto& [unit, frames] : played.myFrames)
		playedFrames += frames.size();
	EXPECT_GT(playedFrames, liveFrames);
	size_t aimed = 0;
	f64 farthest = 0.0;
	for (const auto& [unit, frames] : played.myFrames)
	{
		SCOPED_TRACE(unit);
		ASSERT_EQ(live.myFrames.count(unit), 1u) << "a unit the view never saw framed live";
		const auto& recorded = live.myFrames.at(unit);
		for (const std::vector<f64>& frame : frames)
		{
			ASSERT_GE(frame.size(), 11u);
			aimed += frame.size() > 11 ? 1 : 0;
			f64 nearest = 1e30;
			for (const std::vector<f64>& place : recorded)
			{
				const f64 dx = frame[1] - place[1], dy = frame[2] - place[2], dz = frame[3] - place[3];
				nearest = std::min(nearest, std::sqrt(dx * dx + dy * dy + dz * dz));
			}
			farthest = std::max(farthest, nearest);
			EXPECT_LE(nearest, nearPath);
		}
	}
	EXPECT_GE(played.myFrames.size() * 10, live.myFrames.size() * 9);
	EXPECT_GT(aimed, 0u);
	std::printf("%zu of %zu units moved in the replay, %.2f m at most from their recorded paths\n", played.myFrames.size(),
		live.myFrames.size(), farthest);
	std::printf("%zu events and %zu units' frames replayed\n", live.myEvents.size(), live.myFrames.size());
}

// The match ends a minute in and its replay is saved by the "SaveReplay"
// dialog; the replay mode plays that file to its end, the match's end
// with it.
TEST_F(PL_DemoReplayerTest, TheReplayModePlaysTheRecordedMatchToItsEnd)
{
	RecordHostedMatch(60.0f, "", true);
	ASSERT_FALSE(HasFatalFailure());
	const std::string path = myDialogPath;
	EXPECT_NE(path.find("/documents/"), std::string::npos) << path;
	EXPECT_EQ(std::filesystem::path(path).filename(), "demo01.tvndemo");
	EXPECT_EQ(std::count_if(myLive.begin(), myLive.end(), [](const std::string& aLine) { return aLine.rfind("TeamWins", 0) == 0; }), 1)
		<< "the view did not hear the match's end";
	ASSERT_TRUE(QT_PooledThread::CreatePool());
	PL_AppStateNavigator navigator;
	navigator.SetEvent(EVENT_PLAY_STATE_LOADING_INTERNAL);
	PL_DemoReplayMode::Setup setup;
	setup.myNavigator = &navigator;
	setup.myReplayFile = path.c_str();
	PLCO_ControllerOptions controls;
	PLCO_GameOptions options;
	setup.myControllerOptions = &controls;
	setup.myGameOptions = &options;
	std::unique_ptr<PL_DemoReplayMode> mode(PL_DemoReplayMode::Create(setup));
	ASSERT_NE(mode, nullptr) << myLog.Joined();
	EXPECT_TRUE(PL_DemoReplayMode::ourPlayingFlag);
	EXPECT_EQ(PL_DemoReplayMode::ourReplayVersion, 34u);
	EXPECT_EQ(mode->GetHeader().myRecordingSlot, 0);
	s32 event = EVENT_PLAY_STATE_LOADING_INTERNAL;
	// The loading task runs on the pool: on a loaded machine it may take many
	// updates; the guard only stops a mode that never ends its loading.
	for (s64 guard = 0; guard < 50000000 && event == EVENT_PLAY_STATE_LOADING_INTERNAL; ++guard)
	{
		event = mode->Update(true);
		QT_Sleep(0);
	}
	ASSERT_EQ(event, EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL) << myLog.Joined();
	ASSERT_NE(mode->GetPlayer(), nullptr);
	// The view's cameras read the user's bindings and options.
	EXPECT_EQ(mode->GetPlayer()->GetControllerOptions(), &controls);
	EXPECT_EQ(mode->GetPlayer()->GetGameOptions(), &options);
	// The mission's client script runs in the replay as in the match.
	ASSERT_NE(TVNP_Python::ourInstance, nullptr) << myLog.Joined();
	myPlayed.clear();
	PLP_DemoRecorder::ourEventRecord = &myPlayed;
	s32 frames = 0;
	// Frames 150 to 153 (the units move by then) run on a paused clock (which still publishes a
	// tiny step): the units hold their frames; the next frames apply them.
	size_t pausedUnitFrames = 0;
	size_t resumedUnitFrames = 0;
	const auto unitFrames = [this]() {
		return size_t(std::count_if(myPlayed.begin(), myPlayed.end(), [](const std::string& aLine) { return aLine.rfind("UnitFrame ", 0) == 0; }));
	};
	for (; frames < 400 && mode->GetReplayer()->IsPlaying(); ++frames)
	{
		const bool pausedFlag = frames >= 150 && frames < 154;
		if (frames == 150)
		{
			ASSERT_TRUE(QI_Time::Create());
			QI_Time::GetInstance()->myPausedFlag = true;
		}
		if (frames == 154)
			QI_Time::GetInstance()->myPausedFlag = false;
		QI_Time::ourCurrentTime = 9000.0f + f32(frames) * locReplayStep;
		QI_Time::ourElapsedTime = pausedFlag ? 0.00001f : locReplayStep;
		const size_t before = unitFrames();
		ASSERT_EQ(mode->Update(true), EVENT_OK) << myLog.Joined();
		if (pausedFlag)
			pausedUnitFrames += unitFrames() - before;
		if (frames >= 154 && frames < 158)
			resumedUnitFrames += unitFrames() - before;
	}
	QI_Time::Destroy();
	EXPECT_EQ(pausedUnitFrames, 0u);
	EXPECT_GT(resumedUnitFrames, 0u);
	PLP_DemoRecorder::ourEventRecord = nullptr;
	EXPECT_FALSE(mode->GetReplayer()->IsPlaying());
	EXPECT_EQ(locSplit(myPlayed).myEvents, locSplit(myLive).myEvents);
	// The view raised the script's OnUpdate once a frame.
	PyObject* client = PyImport_ImportModule("client");
	PyObject* counted = client ? PyObject_GetAttrString(client, "frame") : nullptr;
	EXPECT_EQ(counted ? PyLong_AsLong(counted) : -1, frames);
	Py_XDECREF(counted);
	Py_XDECREF(client);
	PyErr_Clear();
	// The frame's drawing runs the view's own hook (the building slot
	// markers, the bridges' health bars).
	std::vector<std::string> calls;
	PLP_Player::ourCallRecord = &calls;
	mode->Render();
	PLP_Player::ourCallRecord = nullptr;
	EXPECT_NE(std::find(calls.begin(), calls.end(), "building slot markers"), calls.end());
	EXPECT_NE(std::find(calls.begin(), calls.end(), "prop container render"), calls.end());
	// The view's commands reach the replayer: accepted and without effect,
	// but for the local player's leave request, which ends the replay.
	PLP_Player& view = *mode->GetPlayer();
	ASSERT_EQ(view.GetGame(), mode->GetReplayer());
	EXPECT_TRUE(view.GetGame()->SetPauseState(&view, true));
	EXPECT_EQ(mode->Update(true), EVENT_OK) << myLog.Joined();
	EXPECT_TRUE(view.GetGame()->ExitGame(&view));
	EXPECT_EQ(mode->Update(true), EVENT_GAME_EXIT) << myLog.Joined();
	// The header's flags stay in the mode.
	mode.reset();
	EXPECT_FALSE(PL_DemoReplayMode::ourPlayingFlag);
	EXPECT_EQ(PL_DemoReplayMode::ourReplayVersion, 0u);
	EXPECT_EQ(TVNP_Python::ourInstance, nullptr);
	QT_PooledThread::ShutdownPool();
}

// The stored benchmark replay (tools' benchmark_replay, recorded by matchsim
// for 120 s of the match) plays to its end: its recording view found the
// match's points and stayed in the match the whole run.
TEST_F(PL_DemoReplayerTest, TheStoredBenchmarkReplayPlaysToTheRecordingsEnd)
{
	StartPlayback(TVN_BENCHMARK_REPLAY);
	ASSERT_FALSE(HasFatalFailure());
	PLP_DemoRecorder::ourEventRecord = &myPlayed;
	EXPECT_EQ(PlayBack(200.0f), 0) << myLog.Joined();
	PLP_DemoRecorder::ourEventRecord = nullptr;
	EXPECT_FALSE(myReplayer->IsPlaying());
	// The replay's events run to the recording's end (a view the game
	// dropped stops its recording there: a minute in).
	EXPECT_GE(QI_Time::ourCurrentTime - 5000.0f, 115.0f);
	const auto count = [this](const char* anEvent) {
		return std::count_if(myPlayed.begin(), myPlayed.end(), [anEvent](const std::string& aLine) { return aLine.rfind(anEvent, 0) == 0; });
	};
	EXPECT_GT(count("SetPerimeterPointOwner "), 0);
	EXPECT_GT(count("UnitCreate "), 0);
}

TEST_F(PL_DemoReplayerTest, DamagedHeadersAreRefused)
{
	struct Case
	{
		const char* myName;
		s32 mySlot;
		bool myHeaderFlag;
		bool myAcceptedFlag;
	};
	const Case cases[] = {
		{ "slot 7", 7, true, true },
		{ "the observer's 255", 255, true, true },
		{ "slot 16", 16, true, false },
		{ "slot 254", 254, true, false },
		{ "a negative slot", -1, true, false },
		{ "no header", 0, false, false },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		const std::string path = myFolder.Path() + "/header.tvndemo";
		{
			PLCO_BinTagFile file(path.c_str());
			file.WriteInt("DemoFile", 1);
			PLCO_BinTagFile header;
			header.WriteInt(c.myHeaderFlag ? "DemoHeader" : "NoHeader", 0);
			header.WriteString("MapFile", "maps/harbor/harbor.ice");
			header.WriteInt("RecordingPlayerSlot", c.mySlot);
			header.WriteUInt("myVersion", 34);
			header.WriteInt("myMatchModeFlag", 1);
			header.WriteWideString("myGameName", u"Game");
			ASSERT_TRUE(PLCO_BinTagFile::CopyChunkTo(header, file));
			ASSERT_TRUE(file.Save());
		}
		PLCO_BinTagFile file(path.c_str());
		PL_DemoReplayMode::Header header;
		ASSERT_EQ(PL_DemoReplayMode::ReadHeader(file, header), c.myAcceptedFlag);
		if (c.myAcceptedFlag)
		{
			EXPECT_EQ(header.myRecordingSlot, u8(c.mySlot));
			EXPECT_EQ(header.myMapFile, "maps/harbor/harbor.ice");
			EXPECT_TRUE(header.myMatchModeFlag);
			EXPECT_FALSE(header.myClanMatchFlag);
			EXPECT_EQ(header.myGameName, u"Game");
		}
	}
	// A cut file and a file that is not a bin-tag file.
	const std::string cut = myFolder.Path() + "/cut.tvndemo";
	TestTempFolder::Write(cut, "BinTag");
	PLCO_BinTagFile file(cut.c_str());
	PL_DemoReplayMode::Header header;
	EXPECT_FALSE(PL_DemoReplayMode::ReadHeader(file, header));
}

TEST_F(PL_DemoReplayerTest, TheBenchmarkIsNamedByItsFileOrItsOptions)
{
	const struct
	{
		const char* myOptions;
		const char* myMapFile;
		const char* myName;
	} cases[] = {
		{ "tests", "maps/harbor/harbor.ice", "benchmark/harbor" },
		{ "tests", "c:\\games\\runs\\night.run.tvndemo", "benchmark/night.run" },
		{ "tests", "plain", "benchmark/plain" },
		{ "tests -benchmark dawn", "maps/harbor/harbor.ice", "benchmark/dawn" },
		{ "tests -benchmark dawn -benchmarksaveandexit dusk", "maps/harbor/harbor.ice", "benchmark/dusk" },
	};
	for (const auto& c : cases)
	{
		QC_CommandLine::Destroy();
		ASSERT_TRUE(QC_CommandLine::Parse(c.myOptions));
		EXPECT_EQ(PL_BenchmarkMode::MakeBenchmarkName(c.myMapFile), c.myName) << c.myOptions << " " << c.myMapFile;
	}
	QC_CommandLine::Destroy();
	ASSERT_TRUE(QC_CommandLine::Parse("tests -noinitialdelay"));
}

// The frames "benchmarkshots" lists: numbers of 1 or more, sorted, once
// each; anything else in the list is left out.
TEST(PL_BenchmarkShotListTest, OnlyWholeNumbersOfOneOrMoreAreTaken)
{
	const struct
	{
		const char* myList;
		std::vector<s32> myShots;
	} cases[] = {
		{ "1,60,300", {1, 60, 300} },
		{ "300,1,60,60", {1, 60, 300} },
		{ "", {} },
		{ ",,5,", {5} },
		{ "0,-3,7", {7} },
		{ "4x,9,1.5,12", {9, 12} },
		{ "99999999999999999999,2", {2} },
		{ "2147483647", {2147483647} },
	};
	for (const auto& c : cases)
		EXPECT_EQ(PL_BenchmarkMode::ParseShotList(c.myList), c.myShots) << c.myList;
	EXPECT_TRUE(PL_BenchmarkMode::ParseShotList(nullptr).empty());
}

TEST_F(PL_DemoReplayerTest, TheBenchmarkSamplesAfterItsWarmUpWritesItsLogAndComparesWithTheGhostRun)
{
	PrepareBenchmark(30.0f, "path");
	ASSERT_FALSE(HasFatalFailure());

	// Earlier logs: the ghost run wins over the newest.
	const std::string logs = PL_BenchmarkLog::GetFolder();
	ASSERT_FALSE(logs.empty());
	PL_BenchmarkLog ghost;
	ghost.myElapsed = 2.0f;
	ghost.mySamples.resize(3, { 0.5f, 1, 2, 3 });
	ASSERT_TRUE(ghost.Write((logs + "ghostrun.log").c_str()));
	ghost.mySamples.resize(1);
	ASSERT_TRUE(ghost.Write((logs + "2999-01-01-00-00-00.log").c_str()));

	QC_CommandLine::Destroy();
	ASSERT_TRUE(QC_CommandLine::Parse("tests -noinitialdelay -benchmarkautoexit"));
	ASSERT_TRUE(QT_PooledThread::CreatePool());
	PL_AppStateNavigator navigator;
	std::unique_ptr<PL_BenchmarkMode> mode;
	LoadBenchmark(navigator, mode);
	ASSERT_FALSE(HasFatalFailure());
	EXPECT_EQ(mode->GetBenchmarkName(), "benchmark/harbor");
	s32 frames = 0;
	u32 warmUpFrames = 0;
	s32 event = EVENT_OK;
	for (; event == EVENT_OK && frames < 1000; ++frames)
	{
		QI_Time::ourCurrentTime = 100.0f + f32(frames) * locReplayStep;
		QI_Time::ourElapsedTime = locReplayStep;
		QI_Time::ourRealCurrentTime = 100.0 + f64(frames) * 0.25;
		QI_Time::ourRealElapsedTime = 0.25;
		event = mode->Update(true);
		if (mode->GetState() <= 4)
			++warmUpFrames;
	}
	EXPECT_EQ(event, EVENT_EXIT_APP);
	EXPECT_EQ(mode->GetState(), 7);
	// The view has no 3D world: the benchmark flew a cinematic camera of its
	// own, which goes with it.
	ASSERT_NE(TV3D_CinematicCamera::ourInstance, nullptr);
	EXPECT_TRUE(TV3D_CinematicCamera::ourInstance->myPlayingFlag);
	EXPECT_FALSE(TV3D_CinematicCamera::ourInstance->myKeysActiveFlag);
	// The warm-up's frames (states 0 to 4, a second of clock) are not sampled.
	EXPECT_GE(warmUpFrames, 5u);
	const PL_BenchmarkLog& run = mode->GetRun();
	ASSERT_GT(run.mySamples.size(), 50u);
	EXPECT_TRUE(mode->HasGhostRun());
	EXPECT_EQ(mode->GetGhostRun().mySamples.size(), 3u);

	// The log's name and layout, read by the independent reader.
	const std::string path = mode->GetLogPath();
	ASSERT_FALSE(path.empty());
	const std::string name = path.substr(logs.size());
	ASSERT_EQ(name.size(), 23u) << name;
	EXPECT_EQ(name.find_first_of(":/\\"), std::string::npos) << name;
	const std::string command = std::string(TVN_REPLAY_PYTHON) + " " + TVN_REPLAY_READER + " --benchmark-log '" + path + "'";
	FILE* pipe = popen(command.c_str(), "r");
	ASSERT_NE(pipe, nullptr);
	char line[256];
	std::vector<std::string> lines;
	while (std::fgets(line, sizeof(line), pipe))
		lines.emplace_back(line);
	EXPECT_EQ(pclose(pipe), 0);
	ASSERT_EQ(lines.size(), run.mySamples.size() + 1);
	char expected[128];
	std::snprintf(expected, sizeof(expected), "log %zu %.9g\n", run.mySamples.size(), double(run.myElapsed));
	EXPECT_EQ(lines[0], expected);
	EXPECT_EQ(lines[1], "sample 0 0.25 0 0 0\n");

	mode.reset();
	EXPECT_EQ(TV3D_CinematicCamera::ourInstance, nullptr);
	QT_PooledThread::ShutdownPool();
	QC_CommandLine::Destroy();
	ASSERT_TRUE(QC_CommandLine::Parse("tests -noinitialdelay"));
}

// Escape during the measurement ends it at once; the log is still written.
// The in-game interface is hidden from the camera path's start to the
// measurement's end. The view plays to the application's music track.
TEST_F(PL_DemoReplayerTest, EscapeDuringTheMeasurementEndsItAndStillWritesTheLog)
{
	PrepareBenchmark(30.0f, "path");
	ASSERT_FALSE(HasFatalFailure());
	// A keyboard whose Escape the test presses.
	class Keyboard : public QI_InputDevice
	{
	public:
		Keyboard() : QI_InputDevice(KIND_KEYBOARD, u"test keyboard", 0, QI_Input::KEYBOARD_BUTTON_COUNT, QI_Input::KEYBOARD_BUTTON_COUNT) {}
		void PressEscape() { GetButton(1)->myDownFlag = true; }
	} keyboard;
	ASSERT_TRUE(QT_PooledThread::CreatePool());
	PL_AppStateNavigator navigator;
	// The application's music track, which a music overlay of the replay
	// would fade out, is the view's.
	PLP_SoundTrack applicationTrack;
	// The application's GUI flags: drawn, toggled on, no menu.
	bool guiFlags[3] = { true, true, false };
	std::unique_ptr<PL_BenchmarkMode> mode;
	LoadBenchmark(navigator, mode, &keyboard, &applicationTrack, guiFlags);
	ASSERT_FALSE(HasFatalFailure());
	ASSERT_NE(mode->GetPlayer(), nullptr);
	EXPECT_EQ(mode->GetPlayer()->GetMusicTrack(), &applicationTrack);
	constexpr size_t sampled = 10;
	for (s32 frames = 0; mode->GetState() < 7 && frames < 1000; ++frames)
	{
		const s32 state = mode->GetState();
		EXPECT_EQ(guiFlags[0], state <= 1 || state >= 6) << "state " << state;
		QI_Time::ourCurrentTime = 100.0f + f32(frames) * locReplayStep;
		QI_Time::ourElapsedTime = locReplayStep;
		QI_Time::ourRealCurrentTime = 100.0 + f64(frames) * 0.25;
		QI_Time::ourRealElapsedTime = 0.25;
		// Pressed while the tenth sample is taken.
		if (mode->GetRun().mySamples.size() == sampled - 1)
			keyboard.PressEscape();
		ASSERT_EQ(mode->Update(true), EVENT_OK);
	}
	EXPECT_EQ(mode->GetState(), 7);
	EXPECT_TRUE(guiFlags[0]);
	EXPECT_EQ(mode->GetRun().mySamples.size(), sampled);
	PL_BenchmarkLog written;
	ASSERT_FALSE(mode->GetLogPath().empty());
	ASSERT_TRUE(written.Read(mode->GetLogPath().c_str()));
	EXPECT_EQ(written.mySamples.size(), sampled);

	mode.reset();
	QT_PooledThread::ShutdownPool();
}

// With a 3D world the benchmark flies the world's cinematic camera: from the
// start of its path, with the path's lines and the editor keys off, so that
// its frames show the match alone.
TEST_F(PL_DemoReplayerTest, TheBenchmarkPlaysTheCinematicCameraWithoutItsPathLinesAndEditorKeys)
{
	PrepareBenchmark(10.0f,
		"<?xml version=\"1.0\"?>\n<campath>\n<campos x=420.0 y=75.0 z=110.0 />\n<lookat x=240.0 y=0.0 z=560.0 />\n"
		"<wait time=3.0 />\n<campos x=400.0 y=65.0 z=150.0 />\n<lookat x=230.0 y=5.0 z=570.0 />\n</campath>\n");
	ASSERT_FALSE(HasFatalFailure());

	// The world's camera as the view's loading leaves it: the path shown, the
	// editor's keys read, paused by a developer.
	TV3D_CinematicCamera camera;
	camera.myPausedFlag = true;
	ASSERT_EQ(TV3D_CinematicCamera::ourInstance, &camera);
	ASSERT_TRUE(camera.myShowPathFlag);
	ASSERT_TRUE(camera.myKeysActiveFlag);

	ASSERT_TRUE(QT_PooledThread::CreatePool());
	PL_AppStateNavigator navigator;
	std::unique_ptr<PL_BenchmarkMode> mode;
	LoadBenchmark(navigator, mode);
	ASSERT_FALSE(HasFatalFailure());
	for (s32 frames = 0; mode->GetState() < 3 && frames < 10; ++frames)
	{
		QI_Time::ourCurrentTime = 100.0f + f32(frames) * locReplayStep;
		QI_Time::ourElapsedTime = locReplayStep;
		ASSERT_EQ(mode->Update(true), EVENT_OK);
	}
	ASSERT_GE(mode->GetState(), 3);
	EXPECT_TRUE(camera.myEnabledFlag) << myLog.Joined();
	EXPECT_TRUE(camera.myPlayingFlag);
	EXPECT_FALSE(camera.myPausedFlag);
	EXPECT_FALSE(camera.myShowPathFlag);
	EXPECT_FALSE(camera.myKeysActiveFlag);
	EXPECT_FLOAT_EQ(camera.myDuration, 3.0f);

	mode.reset();
	QT_PooledThread::ShutdownPool();
}

TEST_F(PL_DemoReplayerTest, GhostLogsWhoseCountLiesAreRefused)
{
	const struct
	{
		const char* myName;
		s32 myCount;
		u32 mySamples;
		bool myReadFlag;
	} cases[] = {
		{ "a true count", 2, 2, true },
		{ "no samples", 0, 0, true },
		{ "a negative count", -1, 2, false },
		{ "more than the bytes hold", 3, 2, false },
		{ "a count near 2^31", 0x7FFFFFFF, 1, false },
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.myName);
		std::string bytes(8 + 16 * c.mySamples, '\0');
		std::memcpy(bytes.data(), &c.myCount, 4);
		const std::string path = myFolder.File("ghost.log");
		TestTempFolder::Write(path, bytes);
		PL_BenchmarkLog log;
		EXPECT_EQ(log.Read(path.c_str()), c.myReadFlag);
		EXPECT_EQ(log.mySamples.size(), c.myReadFlag ? size_t(c.myCount) : 0u);
	}
	const std::string shortFile = myFolder.File("short.log");
	TestTempFolder::Write(shortFile, "abc");
	PL_BenchmarkLog log;
	EXPECT_FALSE(log.Read(shortFile.c_str()));
}

// A replay whose only stream holds one overlay event with aData as its
// sound.
static void locWriteOverlayReplay(const char* anEvent, const std::vector<u8>& aData, PLCO_BinTagFile& aFile)
{
	PLP_DemoStream writer(PLP_ReplayEventTable::STREAM_OVERLAY);
	ASSERT_TRUE(writer.InitForWriting(PLP_ReplayEventTable::STREAM_OVERLAY, "overlay.tvndemo"));
	writer.BeginEvent(anEvent);
	writer.WriteRaw("aAudioData", aData.data(), u32(aData.size()));
	writer.EndEvent();
	aFile.WriteInt("DemoFile", 1);
	ASSERT_TRUE(PLCO_BinTagFile::CopyChunkTo(*writer.GetStreamFile(), aFile));
}

// The overlay tracks of a replay's sound stream play through the view's
// overlay slots: what the post-mix tap hears is the MP3 (decoded apart by
// lame, compared with numpy), the music looping and the commentary once.
TEST_F(PL_DemoReplayerTest, OverlayTracksPlayTheirMp3ThroughTheMix)
{
	std::ifstream source(TVN_TEST_MP3, std::ios::binary);
	const std::vector<u8> mp3((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
	ASSERT_GT(mp3.size(), 1000u);
	const struct
	{
		const char* myEvent;
		u32 myKind;
		bool myLoopFlag;
	} cases[] = { { "PlayMusicOverlay", PLP_2DAudio::KIND_MUSIC, true }, { "PlayCommentaryOverlay", PLP_2DAudio::KIND_COMMENTARY, false } };
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.myEvent);
		QS2_MilesEngine::ourRenderOnDemandFlag = true;
		ASSERT_TRUE(QS2_MilesEngine::Create("", 2, nullptr));
		{
			CapturingTap tap;
			tap.Start();
			QI_Time::ourCurrentTime = 50.0f;
			PLCO_BinTagFile file;
			locWriteOverlayReplay(c.myEvent, mp3, file);

			ASSERT_NO_FATAL_FAILURE(MakeReplayView());
			PL_DemoReplayer replayer(*myView, *myPlayback.myTable);
			ASSERT_TRUE(replayer.LoadStreams(file));
			ASSERT_EQ(replayer.Replay(60.0f), 0);
			ASSERT_NE(myView->GetOverlaySlot(c.myKind)->mySound, nullptr) << myLog.Joined();
			for (u32 block = 0; block < 25; ++block)
			{
				QI_Time::ourCurrentTime = 60.0f + 0.1f * f32(block);
				static_cast<QS2_MilesEngine*>(QS2_Engine::ourEngine)->RenderBlock(4410);
				QS2_Engine::ourEngine->Update();
			}
			tap.Stop();
			const std::string raw = myFolder.File("tap.raw");
			std::ofstream(raw, std::ios::binary).write(reinterpret_cast<const char*>(tap.myFrames.data()), std::streamsize(tap.myFrames.size() * 2));
			const std::string command = std::string(TVN_REPLAY_PYTHON) + " " + TVN_OVERLAY_COMPARE + " '" + raw + "' '" + TVN_TEST_MP3 + "'"
				+ (c.myLoopFlag ? " --loops" : "");
			FILE* pipe = popen(command.c_str(), "r");
			ASSERT_NE(pipe, nullptr);
			char line[512] = {};
			std::string output;
			while (std::fgets(line, sizeof(line), pipe))
				output += line;
			EXPECT_EQ(pclose(pipe), 0) << output;
			std::printf("%s: %s", c.myEvent, output.c_str());
			myView.reset();
		}
		QS2_Engine::Shutdown();
		QS2_MilesEngine::ourRenderOnDemandFlag = false;
	}
}

// The music overlay takes the place of the replay's music: the application's
// track fades out, its definition and its stack are cleared, and what it
// would have resumed never comes back.
TEST_F(PL_DemoReplayerTest, AMusicOverlayStopsTheApplicationsMusicTrackFirst)
{
	std::ifstream source(TVN_TEST_MP3, std::ios::binary);
	const std::vector<u8> mp3((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
	ASSERT_GT(mp3.size(), 1000u);
	QS2_MilesEngine::ourRenderOnDemandFlag = true;
	ASSERT_TRUE(QS2_MilesEngine::Create("", 2, nullptr));
	{
		QI_Time::ourCurrentTime = 50.0f;
		PLCO_BinTagFile file;
		locWriteOverlayReplay("PlayMusicOverlay", mp3, file);
		ASSERT_NO_FATAL_FAILURE(MakeReplayView());
		// The replay's own music, an endless track paused under a finite one.
		PLP_SoundTrack& track = *myView->GetMusicTrack();
		PLP_SoundTrackDef endless;
		endless.myFile = TVN_TEST_MP3;
		endless.myPlayFlag = true;
		endless.myFadeTime = 1.0f;
		endless.myChannel = PLP_SoundTrackDef::CHANNEL_MUSIC;
		ASSERT_TRUE(track.SetTrack(endless)) << myLog.Joined();
		const std::string finiteFile = myFolder.File("finite.mp3");
		std::filesystem::copy_file(TVN_TEST_MP3, finiteFile);
		PLP_SoundTrackDef finite = endless;
		finite.myFile = finiteFile;
		finite.myLoops = 3;
		ASSERT_TRUE(track.SetTrack(finite)) << myLog.Joined();
		ASSERT_EQ(track.GetStackDepth(), 1);
		PL_DemoReplayer replayer(*myView, *myPlayback.myTable);
		ASSERT_TRUE(replayer.LoadStreams(file));
		ASSERT_EQ(replayer.Replay(60.0f), 0);
		ASSERT_NE(myView->GetOverlaySlot(PLP_2DAudio::KIND_MUSIC)->mySound, nullptr) << myLog.Joined();
		EXPECT_EQ(track.GetInstance(), nullptr);
		EXPECT_TRUE(track.GetDefinition().myFile.empty());
		EXPECT_EQ(track.GetStackDepth(), 0);
		myView.reset();
	}
	QS2_Engine::Shutdown();
	QS2_MilesEngine::ourRenderOnDemandFlag = false;
}
