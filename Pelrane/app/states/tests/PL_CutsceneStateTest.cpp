// The cutscene state: its list from a game-data node (the empty list fails,
// the alternative splash movie), the demo's intro cutscene played frame by
// frame with its subtitles to EVENT_CUTSCENE_FINISHED, a press that skips,
// the splash that cannot be skipped, a movie that cannot be played skipped,
// the cursor hidden while the state exists, one frame against its golden
// picture, and the application's two entry operations.
#include "PL3D_BinkMovieBackdrop.h"
#include "PL3D_MovieGlTestSupport.h"
#include "PL3D_Render.h"
#include "PL_App.h"
#include "PL_AppDemoDataFixture.h"
#include "PL_CutsceneState.h"
#include "PLCO_ControllerOptions.h"
#include "PLCO_GameActions.h"
#include "PLCO_ProfileManager.h"
#include "PLP_Cursor.h"
#include "PLP_SoundTrack.h"
#include "QS2_Engine.h"
#include "QG_BinkMovie.h"
#include "QR_RenderD3D10.h"
#include "TVN_PCWindow.h"

#include "LogCapture.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
	// The cutscene list's types, as the demo data declares them.
	const char* const PL_CUTSCENE_TYPES = "CLASS CutsceneMovie\n{\n\tTEXT myCutsceneFile\n\tTEXT mySubtitlesFile\n}\n"
										  "SCRIPTCLASS CutsceneMovieList\n{\n\tCutsceneMovie\n}\n"
										  "CLASS Lists\n{\n\tCutsceneMovieList myMovies\n\tTEXT myLeaf\n}\n";

	// The source of a list of movies "lists.myMovies" (movie file, subtitle
	// file; null leaves the member out) beside the leaf "lists.myLeaf"; the
	// types are PL_CUTSCENE_TYPES in "cutscenetypes.zadiv".
	std::string PL_CutsceneListSource(const std::vector<std::pair<const char*, const char*>>& anEntries)
	{
		std::string source = "INCLUDE cutscenetypes.zadiv\nLists lists\n{\n\tmyLeaf leaf\n\tmyMovies\n\t{\n";
		s32 index = 0;
		for (const auto& [movie, subtitles] : anEntries)
		{
			source += "\t\tCutsceneMovie m" + std::to_string(index++) + "\n\t\t{\n";
			if (movie)
				source += std::string("\t\t\tmyCutsceneFile \"") + movie + "\"\n";
			if (subtitles)
				source += std::string("\t\t\tmySubtitlesFile \"") + subtitles + "\"\n";
			source += "\t\t}\n";
		}
		return source + "\t}\n}\n";
	}

	// The GL back end at 640 x 360 with the demo's skin and its subtitle font,
	// the render layer, the demo's intro movies and their subtitle files in
	// "movies/", the demo directory's intro list compiled, and the controller
	// options that report presses.
	class PL_CutsceneStateTest : public PL3D_MovieGlTest
	{
	protected:
		void SetUp() override
		{
			PL3D_MovieGlTest::SetUp();
			std::filesystem::create_directories("gui/skins");
			std::filesystem::create_directories("movies");
			const std::string data = TVN_SOURCE_DIR "/data/";
			std::filesystem::copy_file(data + "gui/skins/demo.tga", "gui/skins/demo.tga");
			std::ifstream skin(data + "gui/skins/demo.zadiv");
			const std::string skinSource((std::istreambuf_iterator<char>(skin)), std::istreambuf_iterator<char>());
			ASSERT_NO_FATAL_FAILURE(StartMovieRenderer("demoskin", skinSource, 640, 360));
			for (const char* file : {"movies/intro_dawn.bik", "movies/intro_cove.bik"})
				ASSERT_TRUE(std::filesystem::exists(data + file)) << file << " is written by the build (demo_movies)";
			for (const char* file : {"movies/intro_dawn.bik", "movies/intro_cove.bik",
					 "movies/intro_dawn_subtitles.zadiv", "movies/intro_cove_subtitles.zadiv", "directory.zadiv"})
				std::filesystem::copy_file(data + file, file);
			// Every type file the directory may include.
			std::filesystem::copy(data + "types", "types",
				std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
			for (const char* name : {"movies/intro_dawn_subtitles", "movies/intro_cove_subtitles", "directory"})
				ASSERT_TRUE(ZadivToIce::Priv_ConvertZadivToIce((std::string(name) + ".zadiv").c_str(),
					(std::string(name) + ".ice").c_str()))
					<< name << myLog.Joined();
			myDirectory = Ice::Create("directory.ice");
			ASSERT_NE(myDirectory, nullptr);
			myIntroMovies = Ice::GetMember(myDirectory, "TvnData.myIntroMovies", Ice::FAIL_LOG);
			ASSERT_NE(myIntroMovies, nullptr);
			TestTempFolder::Write("cutscenetypes.zadiv", PL_CUTSCENE_TYPES);
			myRenderLayer = std::make_unique<PL3D_Render>();
			myInput.SetReady(true);
		}
		void TearDown() override
		{
			myRenderLayer.reset();
			Ice::DeleteOwned(&myDirectory);
			Ice::DeleteOwned(&myList);
			PL3D_MovieGlTest::TearDown();
		}
		// The node "lists.myMovies" of a list written by PL_CutsceneListSource.
		const Ice* CompileList(const std::vector<std::pair<const char*, const char*>>& anEntries)
		{
			Ice::DeleteOwned(&myList);
			if (!myFolder.CompileSource("list", PL_CutsceneListSource(anEntries)))
				return nullptr;
			myList = Ice::Create("list.ice");
			return Ice::GetMember(myList, "lists.myMovies", Ice::FAIL_LOG);
		}
		// One frame as the application makes it: the state's update (with
		// a press of anAction when it is not NONE), then, while no event
		// pends, the state's clear and the render layer's frame.
		PL_AppEvent Frame(PL_CutsceneState& aState, s32 anAction = PLCO_GameActions::NONE, bool aConsoleClosedFlag = true)
		{
			if (anAction != PLCO_GameActions::NONE)
				myInput.ForceAction(anAction);
			myInput.Update();
			const PL_AppEvent event = aState.Update(aConsoleClosedFlag);
			if (event == EVENT_OK)
			{
				aState.Render();
				myRenderLayer->Render(true, false);
			}
			return event;
		}
		// The movie playing, or null.
		static QG_BinkMovie* Movie(const PL_CutsceneState& aState)
		{
			const PL3D_BinkMovieBackdrop* backdrop = dynamic_cast<PL3D_BinkMovieBackdrop*>(aState.GetBackdrop());
			return backdrop ? backdrop->GetMovie() : nullptr;
		}

		LogCapture myLog;
		Ice* myDirectory = nullptr;
		Ice* myList = nullptr;
		const Ice* myIntroMovies = nullptr;
		std::unique_ptr<PL3D_Render> myRenderLayer;
		PLCO_ControllerOptions myInput;
	};

	TEST_F(PL_CutsceneStateTest, TheListComesFromTheNodesMembersAndAnEmptyListFails)
	{
		// No node, a leaf and a list without members give no state.
		EXPECT_EQ(PL_CutsceneState::Create(nullptr, &myInput, static_cast<const Ice*>(nullptr)), nullptr);
		ASSERT_NE(CompileList({}), nullptr);
		EXPECT_EQ(PL_CutsceneState::Create(nullptr, &myInput, Ice::GetMember(myList, "lists.myLeaf", Ice::FAIL_LOG)),
			nullptr);
		EXPECT_EQ(PL_CutsceneState::Create(nullptr, &myInput, CompileList({})), nullptr);

		// Missing members read as empty; "movies/splashscreen.bik" (any case)
		// becomes the alternative splash movie once that file exists, in the
		// first entry that names it only.
		const std::vector<std::pair<const char*, const char*>> entries = {
			{"movies/intro.bik", nullptr}, {"Movies/SplashScreen.bik", "splash.ice"}, {nullptr, "x.ice"},
			{"movies/splashscreen.bik", nullptr}};
		for (const bool alternativeFlag : {false, true})
		{
			SCOPED_TRACE(alternativeFlag);
			if (alternativeFlag)
				std::filesystem::copy_file("movies/intro_cove.bik", PL_CutsceneState::ourAlternativeSplashMovie);
			std::unique_ptr<PL_CutsceneState> state(PL_CutsceneState::Create(nullptr, &myInput, CompileList(entries)));
			ASSERT_NE(state, nullptr);
			const std::vector<PL_CutsceneState::Entry>& list = state->GetEntries();
			ASSERT_EQ(list.size(), 4u);
			EXPECT_EQ(list[0].myMovieFile, "movies/intro.bik");
			EXPECT_EQ(list[0].mySubtitleFile, "");
			EXPECT_EQ(list[1].myMovieFile,
				alternativeFlag ? PL_CutsceneState::ourAlternativeSplashMovie : "Movies/SplashScreen.bik");
			EXPECT_EQ(list[1].mySubtitleFile, "splash.ice");
			EXPECT_EQ(list[2].myMovieFile, "");
			EXPECT_EQ(list[2].mySubtitleFile, "x.ice");
			EXPECT_EQ(list[3].myMovieFile, "movies/splashscreen.bik");
		}
	}

	// The demo's intro cutscene, frame by frame: each update starts the next
	// movie once the playing one has shown its last frame, the subtitles of
	// each movie's file come due at their times, and the update after the
	// last frame of the last movie reports EVENT_CUTSCENE_FINISHED.
	TEST_F(PL_CutsceneStateTest, TheDemoCutscenePlaysBothMoviesWithTheirSubtitlesAndReportsItsEnd)
	{
		std::unique_ptr<PL_CutsceneState> state(PL_CutsceneState::Create(nullptr, &myInput, myIntroMovies));
		ASSERT_NE(state, nullptr);
		ASSERT_EQ(state->GetEntries().size(), 2u);
		EXPECT_EQ(state->GetEntries()[0].myMovieFile, "movies/intro_dawn.bik");
		EXPECT_EQ(state->GetEntries()[1].mySubtitleFile, "movies/intro_cove_subtitles.ice");

		// Runs of frames: "<entry> <subtitle> x<frames>".
		std::vector<std::string> runs;
		std::string last;
		s32 count = 0;
		s32 frames = 0;
		PL_AppEvent event = EVENT_OK;
		while ((event = Frame(*state)) == EVENT_OK && frames < 1000)
		{
			++frames;
			ASSERT_NE(myRenderLayer->GetBackdrop(), nullptr);
			EXPECT_EQ(myRenderLayer->GetBackdrop(), state->GetBackdrop());
			QG_BinkMovie* movie = Movie(*state);
			ASSERT_NE(movie, nullptr);
			const char16_t* subtitle = movie->GetCurrentSubtitle();
			std::string run = std::to_string(state->GetNextEntry()) + " ";
			for (const char16_t* c = subtitle; c && *c; ++c)
				run += char(*c);
			if (run != last && count > 0)
			{
				runs.push_back(last + " x" + std::to_string(count));
				count = 0;
			}
			last = run;
			++count;
		}
		runs.push_back(last + " x" + std::to_string(count));
		EXPECT_EQ(event, EVENT_CUTSCENE_FINISHED);
		EXPECT_EQ(frames, 100) << "two movies of 50 frames";
		const std::vector<std::string> expected = {
			"1 Dawn over the old harbor. x24",
			"1 The tide turns at first light. x26",
			"2  x6",
			"2 The lighthouse still keeps the cove. x37",
			"2  x7",
		};
		EXPECT_EQ(runs, expected);
		EXPECT_EQ(myLog.CountContaining("cannot play"), 0) << myLog.Joined();
		// The finished state has let its last movie go; the render layer
		// holds none.
		EXPECT_EQ(Frame(*state), EVENT_CUTSCENE_FINISHED);
		EXPECT_EQ(state->GetBackdrop(), nullptr);
		EXPECT_EQ(myRenderLayer->GetBackdrop(), nullptr);
	}

	// A press of "CLOSE_OR_SKIP" or of the cursor's first button skips the
	// playing movie: the next update starts the next one. Not while the
	// console is fully open, not another action, and never the alternative
	// splash movie.
	TEST_F(PL_CutsceneStateTest, APressSkipsTheMovieExceptTheAlternativeSplash)
	{
		std::filesystem::copy_file("movies/intro_dawn.bik", PL_CutsceneState::ourAlternativeSplashMovie);
		struct Case
		{
			const char* myName;
			const char* myFirstMovie;
			s32 myAction;
			bool myConsoleClosedFlag;
			bool mySkippedFlag;
		};
		const Case cases[] = {
			{"close or skip", "movies/intro_dawn.bik", PLCO_GameActions::CLOSE_OR_SKIP, true, true},
			{"the cursor's first button", "movies/intro_dawn.bik", PLCO_GameActions::CURSOR_BUTTON_0, true, true},
			{"another action", "movies/intro_dawn.bik", PLCO_GameActions::PAUSE, true, false},
			{"the console fully open", "movies/intro_dawn.bik", PLCO_GameActions::CLOSE_OR_SKIP, false, false},
			{"the alternative splash", PL_CutsceneState::ourAlternativeSplashMovie, PLCO_GameActions::CLOSE_OR_SKIP,
				true, false},
		};
		for (const Case& c : cases)
		{
			SCOPED_TRACE(c.myName);
			ASSERT_NE(CompileList({{c.myFirstMovie, nullptr}, {"movies/intro_cove.bik", nullptr}}), nullptr);
			std::unique_ptr<PL_CutsceneState> state(
				PL_CutsceneState::Create(nullptr, &myInput, Ice::GetMember(myList, "lists.myMovies", Ice::FAIL_LOG)));
			ASSERT_NE(state, nullptr);
			for (s32 i = 0; i < 10; ++i)
				ASSERT_EQ(Frame(*state), EVENT_OK);
			ASSERT_EQ(state->GetNextEntry(), 1u);
			EXPECT_EQ(Frame(*state, c.myAction, c.myConsoleClosedFlag), EVENT_OK);
			EXPECT_EQ(state->GetBackdrop() == nullptr, c.mySkippedFlag);
			EXPECT_EQ(Frame(*state), EVENT_OK);
			EXPECT_EQ(state->GetNextEntry(), c.mySkippedFlag ? 2u : 1u);
			ASSERT_NE(Movie(*state), nullptr);
			EXPECT_EQ(Movie(*state)->myFrameCount, c.mySkippedFlag ? 1u : 12u);
		}
	}

	// A movie that cannot be played is logged and the next one starts in
	// the same update; a list of which no movie can be played ends as one
	// that played.
	TEST_F(PL_CutsceneStateTest, AMovieThatCannotBePlayedIsSkipped)
	{
		TestTempFolder::Write("movies/broken.bik", "not a movie");
		std::filesystem::copy_file("movies/intro_dawn.bik", "movies/intro_dawn.mkv");
		ASSERT_NE(CompileList({{"movies/missing.bik", nullptr}, {"movies/broken.bik", nullptr},
					  {"movies/intro_dawn.bik", "movies/intro_dawn_subtitles.ice"}}),
			nullptr);
		std::unique_ptr<PL_CutsceneState> state(
			PL_CutsceneState::Create(nullptr, &myInput, Ice::GetMember(myList, "lists.myMovies", Ice::FAIL_LOG)));
		ASSERT_NE(state, nullptr);
		EXPECT_EQ(Frame(*state), EVENT_OK);
		EXPECT_EQ(state->GetNextEntry(), 3u);
		ASSERT_NE(Movie(*state), nullptr);
		EXPECT_EQ(myLog.CountContaining("PL_CutsceneState::Update: cannot play the movie 'movies/missing.bik', skipped"), 1)
			<< myLog.Joined();
		EXPECT_EQ(myLog.CountContaining("PL_CutsceneState::Update: cannot play the movie 'movies/broken.bik', skipped"), 1);
		EXPECT_FALSE(myLog.Contains("EVENT_EXIT_APP"));

		// Not a movie, not a ".bik" name, no name.
		ASSERT_NE(CompileList({{"movies/missing.bik", nullptr}, {"movies/intro_dawn.mkv", nullptr}, {nullptr, nullptr}}),
			nullptr);
		state.reset(
			PL_CutsceneState::Create(nullptr, &myInput, Ice::GetMember(myList, "lists.myMovies", Ice::FAIL_LOG)));
		ASSERT_NE(state, nullptr);
		EXPECT_EQ(Frame(*state), EVENT_CUTSCENE_FINISHED);
		EXPECT_EQ(myLog.CountContaining("cannot play the movie"), 5);
		EXPECT_EQ(myRenderLayer->GetBackdrop(), nullptr);
	}

	// The system cursor's display count is one lower while the state exists.
	TEST_F(PL_CutsceneStateTest, TheCursorIsHiddenWhileTheStateExists)
	{
		const s32 before = myRender->myCursorDisplayCount;
		PL_CutsceneState* state = PL_CutsceneState::Create(nullptr, &myInput, "movies/intro_dawn.bik", "");
		ASSERT_NE(state, nullptr);
		EXPECT_EQ(myRender->myCursorDisplayCount, before - 1);
		EXPECT_EQ(Frame(*state), EVENT_OK);
		delete state;
		EXPECT_EQ(myRender->myCursorDisplayCount, before);
		EXPECT_EQ(myRenderLayer->GetBackdrop(), nullptr);
	}

	// While an application event pends, the render layer clears the frame
	// and leaves the backdrop alone: its movie does not advance.
	TEST_F(PL_CutsceneStateTest, WhileAnEventPendsTheRenderLayerDoesNotDrawTheBackdrop)
	{
		std::unique_ptr<PL_CutsceneState> state(
			PL_CutsceneState::Create(nullptr, &myInput, "movies/intro_dawn.bik", nullptr));
		ASSERT_NE(state, nullptr);
		ASSERT_EQ(Frame(*state), EVENT_OK);
		ASSERT_NE(Movie(*state), nullptr);
		EXPECT_EQ(Movie(*state)->myFrameCount, 1u);
		myRenderLayer->Render(false, false);
		EXPECT_EQ(Movie(*state)->myFrameCount, 1u);
		myRenderLayer->Render(true, false);
		EXPECT_EQ(Movie(*state)->myFrameCount, 2u);
	}

	// The twelfth frame of the first intro movie with its first subtitle, as
	// the state and the render layer draw it, goes to TVN_GOLDEN_FOLDER for
	// check_golden_images.py. Run alone, the test checks that the frame
	// covers the screen and that the subtitle's white is drawn over it.
	TEST_F(PL_CutsceneStateTest, OneFrameWithItsSubtitleDrawsOnTheGlBackEnd)
	{
		std::unique_ptr<PL_CutsceneState> state(PL_CutsceneState::Create(nullptr, &myInput, myIntroMovies));
		ASSERT_NE(state, nullptr);
		for (s32 i = 0; i < 11; ++i)
			ASSERT_EQ(Frame(*state), EVENT_OK);
		// The twelfth frame, read back before it is presented.
		ASSERT_EQ(state->Update(true), EVENT_OK);
		state->Render();
		ASSERT_TRUE(myRender->BeginScene());
		state->GetBackdrop()->Render();
		myDrawer->Flush();
		std::vector<u32> pixels(640 * 360);
		EXPECT_TRUE(myRender->ReadBackBuffer(pixels.data(), false));
		if (const char* folder = std::getenv("TVN_GOLDEN_FOLDER"); folder && folder[0])
		{
			EXPECT_TRUE(myRender->SaveScreenshot((std::string(folder) + "/cutscene.bmp").c_str(), false, true));
		}
		myRender->EndScene();
		ASSERT_NE(Movie(*state), nullptr);
		EXPECT_EQ(Movie(*state)->myFrameCount, 12u);
		// The 16:9 movie fills the 16:9 screen: its sky at the top, its sea
		// at the bottom.
		EXPECT_NE(pixels[size_t(5 * 640 + 5)] & 0xFFFFFFu, 0u);
		EXPECT_NE(pixels[size_t(355 * 640 + 5)] & 0xFFFFFFu, 0u);
		// Near-white subtitle pixels in the lower part of the screen only.
		s32 upper = 0;
		s32 lower = 0;
		for (size_t i = 0; i < pixels.size(); ++i)
		{
			const u32 p = pixels[i];
			if (((p >> 16) & 0xFF) > 235 && ((p >> 8) & 0xFF) > 235 && (p & 0xFF) > 235)
				++(i / 640 >= 270 ? lower : upper);
		}
		EXPECT_GT(lower, 100);
		EXPECT_EQ(upper, 0);
	}

	// The application's entry operations, on the copy of the demo data with
	// the headless device: the cursor hand-over, the sound track stopped for
	// a single movie, and "failed to create state." for an empty list.
	class PL_AppCutsceneTest : public PL_AppDemoDataFixture
	{
	protected:
		void SetUp() override
		{
			PL_AppDemoDataFixture::SetUp();
			if (HasFatalFailure())
				return;
			myApp = Start();
			ASSERT_NE(myApp, nullptr);
			ASSERT_TRUE(myApp->IsInitialised()) << myLog.Joined();
		}
		// The application's track plays the sound fixtures' MP3 in the
		// music category.
		void StartMusic()
		{
			ASSERT_NE(nullptr, QS2_Engine::ourEngine) << myLog.Joined();
			ASSERT_TRUE(myApp->GetSoundTrack()->SetTrack(TVN_TEST_MP3, PLP_SoundTrackDef::CHANNEL_MUSIC, 0, true, 0.0f)) << myLog.Joined();
			ASSERT_NE(nullptr, myApp->GetSoundTrack()->GetInstance());
		}
		s32 CursorDisplayCount() const
		{
			const QR_RenderD3D10* render = dynamic_cast<QR_RenderD3D10*>(QR_Render::ourRenderer);
			return render ? render->myCursorDisplayCount : -100;
		}

		PL_App* myApp = nullptr;
	};

	TEST_F(PL_AppCutsceneTest, OneMovieTakesTheCursorStopsTheSoundTrackAndMakesTheState)
	{
		GetWindowState_PC().mySystemCursorFlag = true;
		myApp->GetCursor()->SetSystemPointer(true);
		ASSERT_NO_FATAL_FAILURE(StartMusic());
		const s32 before = CursorDisplayCount();
		ASSERT_TRUE(myApp->SetCutsceneStateForMovie("movies/briefing.bik", "movies/briefing_subtitles.ice"));
		const PL_CutsceneState* state = dynamic_cast<PL_CutsceneState*>(myApp->GetAppState());
		ASSERT_NE(state, nullptr);
		ASSERT_EQ(state->GetEntries().size(), 1u);
		EXPECT_EQ(state->GetEntries()[0].myMovieFile, "movies/briefing.bik");
		EXPECT_EQ(state->GetEntries()[0].mySubtitleFile, "movies/briefing_subtitles.ice");
		// Clicks are no longer queued; the track is stopped.
		EXPECT_FALSE(myApp->GetCursor()->IsEnabled());
		EXPECT_FALSE(myApp->GetCursor()->QueueClick(1, 2, 0, true));
		EXPECT_EQ(nullptr, myApp->GetSoundTrack()->GetInstance());
		EXPECT_TRUE(myApp->GetSoundTrack()->GetDefinition().myFile.empty());
		// The hand-over hides the system cursor once, the state once more.
		EXPECT_EQ(CursorDisplayCount(), before - 2);

		// A second movie right after: the state before shows it once on its
		// way, the new one hides it; the cursor, handed over already, is
		// not hidden again.
		ASSERT_TRUE(myApp->SetCutsceneStateForMovie("movies/outro.bik", nullptr));
		EXPECT_EQ(CursorDisplayCount(), before - 2);
		// Without the system cursor only the state hides it.
		GetWindowState_PC().mySystemCursorFlag = false;
		myApp->GetCursor()->SetSystemPointer(false);
		myApp->GetCursor()->SetEnabled(true);
		ASSERT_TRUE(myApp->SetCutsceneStateForMovie("movies/outro.bik", nullptr));
		EXPECT_EQ(CursorDisplayCount(), before - 2);
		EXPECT_FALSE(myApp->GetCursor()->IsEnabled());
	}

	TEST_F(PL_AppCutsceneTest, TheIntroListMakesTheStateAndAnEmptyListFails)
	{
		std::ofstream("cutscenetypes.zadiv") << PL_CUTSCENE_TYPES;
		std::ofstream("list.zadiv") << PL_CutsceneListSource({{"movies/a.bik", "a.ice"}, {"movies/b.bik", nullptr}});
		Ice* list = Ice::Create("list.ice");
		ASSERT_NE(list, nullptr) << myLog.Joined();
		ASSERT_NO_FATAL_FAILURE(StartMusic());
		ASSERT_TRUE(myApp->SetCutsceneState(Ice::GetMember(list, "lists.myMovies", Ice::FAIL_LOG)));
		const PL_CutsceneState* state = dynamic_cast<PL_CutsceneState*>(myApp->GetAppState());
		ASSERT_NE(state, nullptr);
		EXPECT_EQ(state->GetEntries().size(), 2u);
		// A list leaves the music alone.
		EXPECT_NE(nullptr, myApp->GetSoundTrack()->GetInstance());
		EXPECT_FALSE(myApp->GetCursor()->IsEnabled());
		EXPECT_FALSE(myLog.Contains("failed to create state."));

		// No list: the state before is gone and none is made.
		EXPECT_FALSE(myApp->SetCutsceneState(nullptr));
		EXPECT_EQ(myApp->GetAppState(), nullptr);
		EXPECT_EQ(myLog.CountContaining("failed to create state."), 1);
		Ice::DeleteOwned(&list);
	}
}
