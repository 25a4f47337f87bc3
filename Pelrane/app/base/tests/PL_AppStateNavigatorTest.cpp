// The pending application event: its names and change lines, and the events
// PL_App::HandleEvent executes without an app state.
#include "PLCO_Directory.h"
#include "PL_App.h"
#include "PL_AppStateNavigator.h"
#include "QR_Render.h"
#include "TVN_PCWindow.h"

#include "LogCapture.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
	TEST(PL_AppStateNavigator, NamesCoverTheEventsAndNothingElse)
	{
		EXPECT_STREQ("EVENT_OK", PL_AppStateNavigator::GetEventName(EVENT_OK));
		EXPECT_STREQ("EVENT_GAME_EXIT", PL_AppStateNavigator::GetEventName(EVENT_GAME_EXIT));
		EXPECT_STREQ("EVENT_REPLAY_STATE_FINISHED_LOADING_INTERNAL",
			PL_AppStateNavigator::GetEventName(EVENT_REPLAY_STATE_FINISHED_LOADING_INTERNAL));
		// Values without an event must give null, both above and below the named ones.
		EXPECT_EQ(nullptr, PL_AppStateNavigator::GetEventName(18));
		EXPECT_EQ(nullptr, PL_AppStateNavigator::GetEventName(-1));
	}

	TEST(PL_AppStateNavigator, OnlyAChangeIsLogged)
	{
		// Created before the navigator, so that its lines are captured from the start.
		LogCapture log;
		PL_AppStateNavigator navigator;
		EXPECT_EQ(EVENT_OK, navigator.GetEvent());
		navigator.SetEvent(EVENT_SET_PLAY_STATE);
		// Setting the pending event again must add no line: the three calls make two changes,
		// hence the counts of 2 below.
		navigator.SetEvent(EVENT_SET_PLAY_STATE);
		navigator.SetEvent(EVENT_PLAY_STATE_LOADING_INTERNAL);
		EXPECT_EQ(EVENT_PLAY_STATE_LOADING_INTERNAL, navigator.GetEvent());
		EXPECT_EQ(1, log.CountEndingWith("Event was EVENT_OK, set to EVENT_SET_PLAY_STATE")) << log.Joined();
		EXPECT_EQ(1, log.CountEndingWith("Event was EVENT_SET_PLAY_STATE, set to EVENT_PLAY_STATE_LOADING_INTERNAL"));
		EXPECT_EQ(2, log.CountContaining("Event was"));
		EXPECT_EQ(2, log.CountContaining("PL_AppStateNavigator::SetEvent"));
	}

	// The application without a data root (uninitialised) still executes
	// the events that need no app state.
	class PL_AppEventTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			const char* previous = std::getenv("XDG_DOCUMENTS_DIR");
			// Kept apart from the saved text, since a variable set to an empty value must be
			// restored as empty, not removed.
			myHadDocumentsFlag = previous != nullptr;
			// Copied into a string because setenv may invalidate the pointer that getenv returned.
			mySavedDocuments = previous ? previous : "";
			setenv("XDG_DOCUMENTS_DIR", myFolder.Path().c_str(), 1);
			PLCO_Directory::SetProductNames();
			// The reset comes before the headless flag, which it could otherwise undo, and both
			// come before the application is created.
			ResetWindowState_PC();
			GetWindowState_PC().myHeadlessFlag = true;
			myApp = PL_App::Create(nullptr, nullptr);
			ASSERT_NE(nullptr, myApp);
			// Drops the lines logged during creation, so that the tests count only their own.
			myLog.Clear();
		}
		// The test framework calls this even when the assertion in SetUp fails, so the environment
		// is restored in that case too.
		void TearDown() override
		{
			PL_App::Destroy();
			QR_Render::DestroyRenderer();
			ResetWindowState_PC();
			if (myHadDocumentsFlag)
				setenv("XDG_DOCUMENTS_DIR", mySavedDocuments.c_str(), 1);
			else
				unsetenv("XDG_DOCUMENTS_DIR");
		}

		TestTempFolder myFolder;
		LogCapture myLog;
		std::string mySavedDocuments;
		bool myHadDocumentsFlag = false;
		PL_App* myApp = nullptr;
	};

	TEST_F(PL_AppEventTest, LoadingEventsStayPendingAndCountAsLoading)
	{
		const struct
		{
			s32 myEvent;
			bool myLoadingFlag;
		} cases[] = {
			{EVENT_OK, false},
			{EVENT_PLAY_STATE_LOADING_INTERNAL, true},
			{EVENT_REPLAY_STATE_LOADING_INTERNAL, true},
		};
		// All cases share one application, so each also shows that the previous event leaves
		// nothing behind that changes the loading answer.
		for (const auto& entry : cases)
		{
			myApp->GetNavigator().SetEvent(entry.myEvent);
			EXPECT_TRUE(myApp->HandleEvent()) << entry.myEvent;
			EXPECT_EQ(entry.myEvent, myApp->GetNavigator().GetEvent());
			EXPECT_EQ(entry.myLoadingFlag, myApp->IsLoading()) << entry.myEvent;
		}
	}

	TEST_F(PL_AppEventTest, ExitEndsTheProgramInTheSameCallThroughTheConfirmedExit)
	{
		myApp->GetNavigator().SetEvent(EVENT_EXIT_APP);
		// The SetEvent above logs a change of its own; clearing it leaves just the changes made
		// inside HandleEvent.
		myLog.Clear();
		EXPECT_FALSE(myApp->HandleEvent());
		EXPECT_EQ(EVENT_EXIT_APP_CONFIRMED, myApp->GetNavigator().GetEvent());
		ASSERT_EQ(2, myLog.CountContaining("Event was")) << myLog.Joined();
		std::string changes;
		for (const std::string& line : myLog.Lines())
		{
			// Cuts off whatever stands before the change text. Joining the lines into one string
			// then checks their order as well as their wording: the pending exit is taken back to
			// EVENT_OK first, and the confirmed exit is set after it.
			if (line.find("Event was") != std::string::npos)
				changes += line.substr(line.find("Event was")) + "\n";
		}
		EXPECT_EQ("Event was EVENT_EXIT_APP, set to EVENT_OK\nEvent was EVENT_OK, set to EVENT_EXIT_APP_CONFIRMED\n", changes);
		// The confirmed exit stays: every later call ends the program too.
		EXPECT_FALSE(myApp->HandleEvent());
	}

	TEST_F(PL_AppEventTest, AValueWithoutANameIsRefused)
	{
		myApp->GetNavigator().SetEvent(42);
		// The result is false, as for an exit, so the log line is what tells the two apart.
		EXPECT_FALSE(myApp->HandleEvent());
		EXPECT_TRUE(myLog.Contains("invalid event")) << myLog.Joined();
	}
}
