// The application object on a small data root, headless: Init starts the
// application thread at its end, a thread that cannot start leaves the
// application uninitialised, and the destruction stops only a thread that
// was started.
#include "Ice.h"
#include "PLCO_Directory.h"
#include "PL_App.h"
#include "PL_AppThread2.h"
#include "PLCO_GameOptions.h"
#include "PLCO_ProfileManager.h"
#include "QR_Render.h"
#include "TVN_PCWindow.h"
#include "TVN_StartupCode.h"
#include "ZadivToIce.h"

#include "LogCapture.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
	// A working folder with a data root of the right name, the user folders
	// inside it, and the headless device.
	class PL_AppTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			myOldFolder = std::filesystem::current_path();
			std::filesystem::current_path(myFolder.Path());
			const char* previous = std::getenv("XDG_DOCUMENTS_DIR");
			myHadDocumentsFlag = previous != nullptr;
			mySavedDocuments = previous ? previous : "";
			setenv("XDG_DOCUMENTS_DIR", myFolder.Path().c_str(), 1);
			PLCO_Directory::SetProductNames();
			ZadivToIce::Install();
			// The renderer reads its surfaces from the data folder.
			std::filesystem::create_symlink(std::filesystem::path(TVN_TEST_DIR) / "../../../data/surfaces", "surfaces");
			// The data compiler takes the types from an included file.
			std::ofstream("types.zadiv") << "CLASS FixtureData\n{\n\tTEXT myCampaignFile\n}\n";
			std::ofstream("root.zadiv") << "INCLUDE types.zadiv\nFixtureData TvnData\n{\n\tmyCampaignFile campaigns.ice\n}\n";
			myFile = Ice::Create("root.ice");
			ASSERT_NE(nullptr, myFile) << myLog.Joined();
			myRoot = Ice::GetMember(myFile, "TvnData", Ice::FAIL_LOG);
			ASSERT_NE(nullptr, myRoot);
			ResetWindowState_PC();
			GetWindowState_PC().myHeadlessFlag = true;
			TVN_StartupCode::Set(0);
		}
		void TearDown() override
		{
			PL_App::Destroy();
			QR_Render::DestroyRenderer();
			PL_AppThread2::ourRefuseStartFlag = false;
			ResetWindowState_PC();
			Ice::DeleteOwned(&myFile);
			ZadivToIce::Uninstall();
			if (myHadDocumentsFlag)
				setenv("XDG_DOCUMENTS_DIR", mySavedDocuments.c_str(), 1);
			else
				unsetenv("XDG_DOCUMENTS_DIR");
			std::error_code ignored;
			std::filesystem::current_path(myOldFolder, ignored);
		}

		TestTempFolder myFolder;
		LogCapture myLog;
		std::filesystem::path myOldFolder;
		std::string mySavedDocuments;
		bool myHadDocumentsFlag = false;
		Ice* myFile = nullptr;
		const Ice* myRoot = nullptr;
	};

	TEST_F(PL_AppTest, InitStartsTheApplicationThreadAndTheDestructionStopsIt)
	{
		PL_App* app = PL_App::Create(myRoot, nullptr);
		ASSERT_NE(nullptr, app);
		ASSERT_TRUE(app->IsInitialised()) << myLog.Joined();
		ASSERT_NE(nullptr, app->GetAppThread());
		EXPECT_TRUE(app->GetAppThread()->IsRunning());
		// One pass of the hand-over the frame makes.
		PL_AppThread2::BeginPass();
		PL_AppThread2::EndPass();

		// Destroy returns only once the thread has ended.
		PL_App::Destroy();
		EXPECT_EQ(1, myLog.CountContaining("Stopping locThread2"));
		EXPECT_EQ(1, myLog.CountContaining("locThread2 stopped"));
	}

	TEST_F(PL_AppTest, AThreadThatCannotStartFailsInitAndTheFirstFrameEndsTheProgram)
	{
		PL_AppThread2::ourRefuseStartFlag = true;
		PL_App* app = PL_App::Create(myRoot, nullptr);
		ASSERT_NE(nullptr, app);
		EXPECT_FALSE(app->IsInitialised());
		EXPECT_EQ(nullptr, app->GetAppThread());
		EXPECT_TRUE(myLog.Contains("locThread2 could not be started")) << myLog.Joined();
		EXPECT_EQ(TVN_STARTUP_GENERAL, TVN_StartupCode::Get());
		// The frame must not wait on a thread that is not there.
		EXPECT_FALSE(app->Update());
		EXPECT_TRUE(myLog.Contains("failed to initialize application, click to exit"));

		// Nothing was started, so nothing is stopped.
		PL_App::Destroy();
		EXPECT_FALSE(myLog.Contains("Stopping locThread2"));
	}

	TEST_F(PL_AppTest, AFailureBeforeTheThreadStartsNone)
	{
		PL_App* app = PL_App::Create(nullptr, nullptr);
		ASSERT_NE(nullptr, app);
		EXPECT_FALSE(app->IsInitialised());
		EXPECT_EQ(nullptr, app->GetAppThread());
		PL_App::Destroy();
		EXPECT_FALSE(myLog.Contains("Stopping locThread2"));
	}

	// The order of a frame's calls, as the frame makes them: the online
	// session before the initialised check, the delays before the device
	// lock, the cursor before the pending event, the event twice, then the
	// drawing with the application thread's pass around it, and the lock
	// left last.
	TEST_F(PL_AppTest, AFrameMakesItsCallsInOrder)
	{
		PL_App* app = PL_App::Create(myRoot, nullptr);
		ASSERT_NE(nullptr, app);
		ASSERT_TRUE(app->IsInitialised()) << myLog.Joined();
		app->GetProfileManager()->GetGameOptions().myStabilityFactor = 1;
		app->GetNavigator().SetEvent(EVENT_PLAY_STATE_LOADING_INTERNAL);

		std::vector<std::string> record;
		PL_App::ourFrameRecord = &record;
		const bool goOnFlag = app->Update();
		PL_App::ourFrameRecord = nullptr;
		EXPECT_TRUE(goOnFlag);
		EXPECT_TRUE(PL_App::ourLoadingFlag.load());
		const std::vector<std::string> expected = {
			"online session",
			"frame delay",
			"loading delay",
			"enter device lock",
			"cursor",
			"event",
			"event",
			"start application thread",
			"draw",
			"wait for application thread",
			"leave device lock",
		};
		EXPECT_EQ(expected, record);

		// Without the delays and the loading, and after the loading ended.
		app->GetProfileManager()->GetGameOptions().myStabilityFactor = 0;
		app->GetNavigator().SetEvent(EVENT_OK);
		record.clear();
		PL_App::ourFrameRecord = &record;
		EXPECT_TRUE(app->Update());
		PL_App::ourFrameRecord = nullptr;
		EXPECT_FALSE(PL_App::ourLoadingFlag.load());
		EXPECT_EQ(std::vector<std::string>(expected.begin() + 3, expected.end()),
			std::vector<std::string>(record.begin() + 1, record.end()));
		EXPECT_EQ("online session", record.front());
	}

	// An exit left pending ends the program in the frame's first event
	// step: nothing is drawn, and the device lock is left.
	TEST_F(PL_AppTest, AnExitEndsTheFrameBeforeItDraws)
	{
		PL_App* app = PL_App::Create(myRoot, nullptr);
		ASSERT_NE(nullptr, app);
		ASSERT_TRUE(app->IsInitialised()) << myLog.Joined();
		app->GetNavigator().SetEvent(EVENT_EXIT_APP);
		std::vector<std::string> record;
		PL_App::ourFrameRecord = &record;
		EXPECT_FALSE(app->Update());
		PL_App::ourFrameRecord = nullptr;
		const std::vector<std::string> expected = {"online session", "enter device lock", "cursor", "event"};
		EXPECT_EQ(expected, record);
		// The lock is free again: another thread can take it.
		bool tookLockFlag = false;
		std::thread other([&tookLockFlag] {
			QR_Render::EnterDeviceLock();
			tookLockFlag = true;
			QR_Render::LeaveDeviceLock();
		});
		other.join();
		EXPECT_TRUE(tookLockFlag);
	}
}
