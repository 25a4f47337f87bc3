// The application object on a copy of the demo data, headless: Init's steps
// and its choice of the first state by the options, the application thread
// started at Init's end and stopped by the destruction, and the frame's
// calls in their order.
#include "Ice.h"
#include "PLCO_ControllerOptions.h"
#include "PLCO_Directory.h"
#include "PLCO_GameActions.h"
#include "PLCO_GameOptions.h"
#include "PLCO_OptionList.h"
#include "PLP_Player.h"
#include "PLCO_ProfileManager.h"
#include "PLG_GameStatics.h"
#include "PLP_ChatManager.h"
#include "PLP_Cursor.h"
#include "PLP_Log.h"
#include "PLP_Physics.h"
#include "PL_App.h"
#include "PL_AppThread2.h"
#include "PL3D_Render.h"
#include "QC_ClockSource.h"
#include "QC_CommandLine.h"
#include "QC_Hash.h"
#include "QG_Factory.h"
#include "QG_GuiDrawer.h"
#include "QR_Console.h"
#include "QR_Render.h"
#include "TVNO_RoleManager.h"
#include "TVNO_SupportManager.h"
#include "TVNP_Root.h"
#include "TVN_PCWindow.h"
#include "TVN_StartupCode.h"
#include "ZadivToIce.h"

#include "PL_AppDemoDataFixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
	class PL_AppTest : public PL_AppDemoDataFixture
	{
	};

	TEST_F(PL_AppTest, InitStartsTheApplicationThreadAndTheDestructionStopsIt)
	{
		PL_App* app = Start();
		ASSERT_NE(nullptr, app);
		ASSERT_TRUE(app->IsInitialised()) << myLog.Joined();
		ASSERT_NE(nullptr, app->GetAppThread());
		EXPECT_TRUE(app->GetAppThread()->IsRunning());
		// One pass of the hand-over the frame makes.
		PL_AppThread2::BeginPass();
		PL_AppThread2::EndPass();
		// A match view's physics world made now is stepped by the thread.
		PLP_Physics::SelectThreading();
		EXPECT_TRUE(PLP_Physics::IsThreadingOn());

		// Destroy returns only once the thread has ended; a world made
		// afterwards steps itself.
		PL_App::Destroy();
		EXPECT_EQ(1, myLog.CountContaining("Stopping locThread2"));
		EXPECT_EQ(1, myLog.CountContaining("locThread2 stopped"));
		PLP_Physics::SelectThreading();
		EXPECT_FALSE(PLP_Physics::IsThreadingOn());
	}

	TEST_F(PL_AppTest, AThreadThatCannotStartFailsInitAndTheFirstFrameEndsTheProgram)
	{
		PL_AppThread2::ourRefuseStartFlag = true;
		PL_App* app = Start();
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
		QC_CommandLine::Destroy();
		ASSERT_TRUE(QC_CommandLine::Parse("tvn -map cove"));
		PL_App* app = PL_App::Create(nullptr, nullptr);
		ASSERT_NE(nullptr, app);
		EXPECT_FALSE(app->IsInitialised());
		EXPECT_EQ(nullptr, app->GetAppThread());
		PL_App::Destroy();
		EXPECT_FALSE(myLog.Contains("Stopping locThread2"));
	}

	// A second Create hands back the first object and runs nothing.
	TEST_F(PL_AppTest, ASecondCreateReturnsTheExistingObject)
	{
		PL_App* app = Start();
		ASSERT_TRUE(app && app->IsInitialised()) << myLog.Joined();
		const s32 welcomes = myLog.CountContaining("Welcome to Torvane");
		EXPECT_EQ(app, PL_App::Create(myRoot, nullptr));
		EXPECT_EQ(welcomes, myLog.CountContaining("Welcome to Torvane"));
	}

	// The logged command line names the game's password switch without its
	// value.
	TEST_F(PL_AppTest, TheLoggedCommandLineHidesTheServerPassword)
	{
		PL_App* app = Start("tvn -map cove -nointro -serverpassword hunter7");
		ASSERT_TRUE(app && app->IsInitialised()) << myLog.Joined();
		EXPECT_TRUE(myLog.Contains("Command line: -map cove -nointro -serverpassword *****")) << myLog.Joined();
		EXPECT_FALSE(myLog.Contains("hunter7"));
	}

	// Init's log lines in their order, and what it leaves in place: the
	// widget kinds of the framework and the two in-game ones, the
	// process-wide services, the game text, the published map list.
	TEST_F(PL_AppTest, InitRunsItsStepsInOrder)
	{
		PL_App* app = Start("tvn -map cove -nointro");
		ASSERT_TRUE(app && app->IsInitialised()) << myLog.Joined();
		const std::vector<std::string> lines = {"Loading profiles...", "Renderer set up: ",
			"Welcome to Torvane (build 34.0001), ", "Command line: -map cove -nointro", "Loading...",
			"loading guis...", "Application initialised"};
		size_t previous = 0;
		for (const std::string& line : lines)
		{
			const size_t position = myLog.Joined().find(line);
			ASSERT_NE(std::string::npos, position) << line << "\n" << myLog.Joined();
			EXPECT_LT(previous, position + 1) << line;
			previous = position;
		}
		// The build description ends without white space.
		for (const std::string& line : myLog.Lines())
		{
			if (line.find("Welcome to Torvane") != std::string::npos)
			{
				EXPECT_FALSE(std::isspace(static_cast<unsigned char>(line.back()))) << line;
			}
		}

		for (const char* kind : {"PLP_Plate", "PLP_Button", "PLP_TextInput", "PLP_MiniMap", "PLP_DominationBar"})
			EXPECT_NE(nullptr, app->GetGuiFactory()->FindKind(QC_HashString(kind))) << kind;
		ASSERT_NE(nullptr, PLCO_OptionList::GetInstance());
		// A match's pop-up system message joins the application's list.
		ASSERT_NE(nullptr, PLP_Player::ourApplicationMessageBox);
		const u32 errors = PLCO_OptionList::GetInstance()->GetCount();
		PLP_Player::ourApplicationMessageBox(u"Kicked by the host", 7);
		ASSERT_EQ(errors + 1, PLCO_OptionList::GetInstance()->GetCount());
		EXPECT_NE(nullptr, TVNO_RoleManager::GetInstance());
		EXPECT_NE(nullptr, TVNO_SupportManager::GetInstance());
		EXPECT_NE(nullptr, QG_GuiDrawer::GetInstance());
		EXPECT_NE(nullptr, PLP_Log::GetInstance());
		ASSERT_NE(nullptr, app->GetChatManager());
		EXPECT_EQ(app->GetGameText(), app->GetChatManager()->GetGameText());
		ASSERT_NE(nullptr, PLG_GameStatics::ourTeamDefinitions);
		EXPECT_EQ(0, PLG_GameStatics::SideOfTeam(PLG_GameStatics::ourTeamDefinitions->GetTeam1Id()));
		EXPECT_NE(nullptr, TVNP_Root::GetInstance());
		EXPECT_EQ(&app->GetSinglePlayerMaps(), PL_App::ourSinglePlayerMapList);
		ASSERT_NE(nullptr, app->GetGameText());
		EXPECT_EQ(std::wstring(L"Reloading resources, please wait..."), app->GetRender()->GetReloadingText());
		EXPECT_TRUE(app->myPresentationFlags[0]);
		EXPECT_TRUE(app->myPresentationFlags[1]);
		EXPECT_FALSE(app->myPresentationFlags[2]);

		// The destruction takes down what Init set up.
		PL_App::Destroy();
		EXPECT_EQ(nullptr, PLCO_OptionList::GetInstance());
		EXPECT_EQ(nullptr, PLP_Player::ourApplicationMessageBox);
		EXPECT_EQ(nullptr, TVNO_RoleManager::GetInstance());
		EXPECT_EQ(nullptr, TVNO_SupportManager::GetInstance());
		EXPECT_EQ(nullptr, PLP_Log::GetInstance());
		EXPECT_EQ(nullptr, PLG_GameStatics::ourTeamDefinitions);
		EXPECT_EQ(nullptr, TVNP_Root::GetInstance());
		EXPECT_EQ(nullptr, PL_App::ourSinglePlayerMapList);
	}

	// Steps that fail Init, each with its line and start-up code; the
	// application stays uninitialised and starts no thread.
	TEST_F(PL_AppTest, AFailedStepFailsInitWithItsCode)
	{
		// Roots that hold what the steps before the failing one read.
		const std::string body = "\tmyPlayState\n\t{\n\t\tmyPlayer\n\t\t{\n\t\t\tmyEffects\n\t\t\t{\n"
								 "\t\t\t\tmyDrawerSkinFile gui/skins/demo.ice\n\t\t\t}\n\t\t}\n\t}\n"
								 "\tmySupportWeaponDatabase supportweapons.ice\n"
								 "\tmyPlayerRolesDefinitionFile playerroles.ice\n";
		std::ofstream("wrongroot.zadiv") << "INCLUDE types/playstate.zadiv\nGameData OtherData\n{\n"
										 << body << "\tmyGameTextFile gametext.ice\n}\n";
		std::ofstream("notext.zadiv") << "INCLUDE types/playstate.zadiv\nGameData TvnData\n{\n" << body << "}\n";
		struct Case
		{
			const char* myName;
			const char* myRootFile;
			const char* myRootName;
			bool myRefuseErrorHandlerFlag;
			const char* myLine;
			s32 myCode;
		};
		const Case cases[] = {
			{"no error handler", "directory.ice", "TvnData", true, "Failed to create error handler",
				TVN_STARTUP_GENERAL},
			{"a root of another type", "wrongroot.ice", "OtherData", false, "Directory root of wrong type!",
				TVN_STARTUP_GENERAL},
			{"no game text", "notext.ice", "TvnData", false, nullptr, TVN_STARTUP_GENERAL},
		};
		for (const Case& c : cases)
		{
			SCOPED_TRACE(c.myName);
			Ice::DeleteOwned(&myFile);
			myFile = Ice::Create(c.myRootFile);
			ASSERT_NE(nullptr, myFile) << myLog.Joined();
			myRoot = Ice::GetMember(myFile, c.myRootName, Ice::FAIL_LOG);
			ASSERT_NE(nullptr, myRoot) << myLog.Joined();
			PLCO_OptionList::ourRefuseCreateFlag = c.myRefuseErrorHandlerFlag;
			TVN_StartupCode::Set(0);
			myLog.Clear();
			PL_App* app = Start();
			ASSERT_NE(nullptr, app);
			EXPECT_FALSE(app->IsInitialised());
			EXPECT_EQ(nullptr, app->GetAppThread());
			if (c.myLine)
			{
				EXPECT_TRUE(myLog.Contains(c.myLine)) << myLog.Joined();
			}
			EXPECT_EQ(c.myCode, TVN_StartupCode::Get());
			PL_App::Destroy();
			QG_GuiDrawer::Destroy();
			QR_Render::DestroyRenderer();
			PLCO_OptionList::ourRefuseCreateFlag = false;
		}
	}

	// The first state by the options: the event set, the play type, the map
	// file, the navigator's text, the difficulty and the bot slots. The
	// states' own entry operations are not run here; what Init decides is.
	TEST_F(PL_AppTest, TheOptionsChooseTheFirstState)
	{
		std::filesystem::create_directories("custom_maps/mine");
		std::ofstream("custom_maps/mine/mine.ice") << "";
		std::ofstream("local.tvndemo") << "";
		struct Slot
		{
			s32 mySlot;
			s32 myValue;
		};
		struct Case
		{
			const char* myOptions;
			s32 myEvent;
			s32 myPlayType;
			const char* myMapFile;
			const char* myText; // null: the replay folder's path + "far.tvndemo"
			s32 myDifficulty;   // -1: unchanged
			s32 myBotMode;
			std::vector<Slot> mySlots; // kind 2 each
			const char* myServerName;
		};
		const Case cases[] = {
			{"tvn -replay local.tvndemo -map harbor", EVENT_SET_REPLAY_STATE, 2, "", "local.tvndemo", -1, 0, {}, ""},
			{"tvn -replay far.tvndemo", EVENT_SET_REPLAY_STATE, 2, "", nullptr, -1, 0, {}, ""},
			{"tvn -map cove -mmap harbor -hard", EVENT_SET_PLAY_STATE, 1, "maps/cove/cove.ice", "", 2, 0, {}, ""},
			{"tvn -map mine -easy -hard", EVENT_SET_PLAY_STATE, 1, "custom_maps/mine/mine.ice", "", 0, 0, {}, ""},
			// Another mission of a map's folder; a name that climbs out of
			// the maps' folder stays one map's name.
			{"tvn -map harbor/harbor_assault -bots 1", EVENT_SET_PLAY_STATE, 3, "maps/harbor/harbor_assault.ice", "", -1,
				1, {}, ""},
			{"tvn -mmap harbor/harbor_tdm", EVENT_SET_PLAY_STATE, 5, "maps/harbor/harbor_tdm.ice", "", -1, 3,
				{{0, 2}, {1, 0}, {8, 2}, {9, 3}}, "SERVER"},
			{"tvn -map harbor/../cove", EVENT_SET_PLAY_STATE, 1, "maps/harbor/../cove/harbor/../cove.ice", "", -1, 0, {},
				""},
			// Found nowhere: the play state fails while loading it.
			{"tvn -map nowhere -normal", EVENT_SET_PLAY_STATE, 1, "maps/nowhere/nowhere.ice", "", 1, 0, {}, ""},
			{"tvn -mmap harbor", EVENT_SET_PLAY_STATE, 5, "maps/harbor/harbor.ice", "", -1, 3,
				{{0, 2}, {1, 0}, {8, 2}, {9, 3}}, "SERVER"},
			{"tvn -mmap harbor -easy -server Night", EVENT_SET_PLAY_STATE, 5, "maps/harbor/harbor.ice", "", -1, 3,
				{{0, 1}, {1, 2}, {2, 0}, {3, 3}, {8, 0}, {9, 1}, {10, 2}, {11, 3}}, "Night"},
			{"tvn -mmap mine -hard", EVENT_SET_PLAY_STATE, 5, "custom_maps/mine/mine.ice", "", -1, 3, {{8, 2}},
				"SERVER"},
			{"tvn -mmap harbor -noai", EVENT_SET_PLAY_STATE, 5, "maps/harbor/harbor.ice", "", -1, 3, {}, "SERVER"},
			{"tvn -benchmark -nointro", EVENT_SET_REPLAY_STATE, 4, "", "", -1, 0, {}, ""},
			{"tvn -benchmarksaveandexit", EVENT_SET_REPLAY_STATE, 4, "", "", -1, 0, {}, ""},
			// No intro and no idle state yet: nothing is set for a frame.
			{"tvn -nointro -playonline", EVENT_OK, 0, "", "", -1, 0, {}, ""},
		};
		for (const Case& c : cases)
		{
			SCOPED_TRACE(c.myOptions);
			myLog.Clear();
			PL_App* app = Start(c.myOptions);
			ASSERT_NE(nullptr, app);
			PL_AppStateNavigator& navigator = app->GetNavigator();
			const TVNO_GameSetup& setup = app->GetGameSetup();
			EXPECT_EQ(c.myEvent, navigator.GetEvent()) << myLog.Joined();
			EXPECT_EQ(c.myPlayType, setup.myPlayType);
			EXPECT_EQ(std::string(c.myMapFile), setup.myMapName);
			const std::string text = c.myText ? c.myText : std::string(PLCO_Directory::GetReplayDirectory()) + "far.tvndemo";
			EXPECT_EQ(text, navigator.myText);
			EXPECT_EQ(nullptr, navigator.myCampaignStep);
			EXPECT_FALSE(navigator.myOldSaveFlag);
			if (c.myDifficulty >= 0)
			{
				EXPECT_EQ(c.myDifficulty, app->GetProfileManager()->GetLastSelectedDifficulty());
			}
			const TVNO_BotOptions& bots = app->GetBotOptions();
			EXPECT_EQ(c.myBotMode, bots.myBotMode);
			for (s32 slot = 0; slot < 16; ++slot)
			{
				const TVNO_BotOptions::AdvancedEntry& entry = bots.myAdvancedOptions.myEntries[slot / 8][slot % 8];
				const Slot* expected = nullptr;
				for (const Slot& s : c.mySlots)
					expected = s.mySlot == slot ? &s : expected;
				SCOPED_TRACE(slot);
				EXPECT_EQ(expected ? 1 : 0, entry.myEnabledFlag);
				if (expected)
				{
					EXPECT_EQ(2, entry.myFirstValue);
					EXPECT_EQ(expected->myValue, entry.mySecondValue);
				}
			}
			EXPECT_EQ(std::u16string(c.myServerName, c.myServerName + std::strlen(c.myServerName)),
				std::u16string(setup.myGameName));
			if (c.myPlayType == 5)
			{
				EXPECT_EQ(u"PLAYER", std::u16string(app->GetProfileManager()->GetPlayerName()));
				EXPECT_EQ(0, setup.myJoinPassword[0]);
				const TVNO_GameSetup::HostSettings& host = setup.myHostSettings;
				EXPECT_EQ(16, host.myFirstValue);
				EXPECT_EQ(-1, host.mySecondValue);
				EXPECT_TRUE(host.myFlag);
				EXPECT_EQ(48000, host.myGamePort);
				EXPECT_EQ(22993, host.myCommunicationPort);
			}
			PL_App::Destroy();
			QG_GuiDrawer::Destroy();
			QR_Render::DestroyRenderer();
		}
	}

	// "loadgame" with a save that does not exist fails Init with its line.
	TEST_F(PL_AppTest, ALoadGameWithoutTheSaveFailsInit)
	{
		PL_App* app = Start("tvn -loadgame saves/none.sav");
		ASSERT_NE(nullptr, app);
		EXPECT_FALSE(app->IsInitialised());
		EXPECT_TRUE(myLog.Contains("Could not find file saves/none.sav")) << myLog.Joined();
		EXPECT_EQ(nullptr, app->GetAppThread());
	}

	// The order of a frame's calls, as the frame makes them. A swap of any
	// two steps fails the comparison.
	TEST_F(PL_AppTest, AFrameMakesItsCallsInOrder)
	{
		QR_Console console;
		QR_Console::ourConsole = &console;
		QC_CommandLine::Destroy();
		ASSERT_TRUE(QC_CommandLine::Parse("tvn -map cove -console"));
		PL_App* app = PL_App::Create(myRoot, nullptr);
		ASSERT_TRUE(app && app->IsInitialised()) << myLog.Joined();
		app->GetNavigator().SetEvent(EVENT_OK);
		app->GetProfileManager()->GetGameOptions().myStabilityFactor = 1;
		app->GetNavigator().SetEvent(EVENT_PLAY_STATE_LOADING_INTERNAL);
		PLCO_ControllerOptions& controls = app->GetProfileManager()->GetControllerOptions();
		controls.SetReady(true);
		controls.ForceAction(PLCO_GameActions::TOGGLE_CONSOLE);
		controls.ForceAction(PLCO_GameActions::GRAB_SCREENSHOT);

		std::vector<std::string> record;
		PL_App::ourFrameRecord = &record;
		const bool goOnFlag = app->Update();
		PL_App::ourFrameRecord = nullptr;
		EXPECT_TRUE(goOnFlag) << myLog.Joined();
		EXPECT_TRUE(PL_App::ourLoadingFlag.load());
		const std::vector<std::string> expected = {
			"self test",
			"input",
			"online session",
			"statistics",
			"frame delay",
			"loading delay",
			"enter device lock",
			"frame rate",
			"console",
			"typed keys",
			"screenshot",
			"cursor",
			"downloads",
			"event",
			"gui",
			"event",
			"sound engine",
			"sound track",
			"draw guis",
			"draw cursor",
			"start application thread",
			"overlay",
			"draw",
			"wait for application thread",
			"leave device lock",
		};
		EXPECT_EQ(expected, record);
		// The console opened to its small state: still not fully open.
		EXPECT_EQ(QR_CONSOLE_SMALL, QR_Console::ourConsole->GetDisplayMode());

		// Without the delays, the keys and the loading: the map's update runs.
		app->GetProfileManager()->GetGameOptions().myStabilityFactor = 0;
		app->GetNavigator().SetEvent(EVENT_OK);
		record.clear();
		PL_App::ourFrameRecord = &record;
		EXPECT_TRUE(app->Update());
		PL_App::ourFrameRecord = nullptr;
		EXPECT_FALSE(PL_App::ourLoadingFlag.load());
		const std::vector<std::string> plain = {"self test", "input", "online session", "statistics",
			"enter device lock", "frame rate", "typed keys", "cursor", "downloads", "event", "gui", "event",
			"sound engine", "sound track", "map", "draw guis", "draw cursor", "start application thread", "overlay",
			"draw", "wait for application thread", "leave device lock"};
		EXPECT_EQ(plain, record);

		// The console fully open: no typed keys, no screenshot, no GUI.
		QR_Console::ourConsole->SetDisplayMode(QR_CONSOLE_HALF);
		app->myPresentationFlags[1] = false;
		controls.ForceAction(PLCO_GameActions::GRAB_SCREENSHOT);
		record.clear();
		PL_App::ourFrameRecord = &record;
		EXPECT_TRUE(app->Update());
		PL_App::ourFrameRecord = nullptr;
		const std::vector<std::string> open = {"self test", "input", "online session", "statistics",
			"enter device lock", "frame rate", "cursor", "downloads", "event", "event", "sound engine",
			"sound track", "map", "draw guis", "start application thread", "overlay", "draw",
			"wait for application thread", "leave device lock"};
		EXPECT_EQ(open, record);
		PL_App::Destroy();
	}

	// An exit left pending ends the program in the frame's first event
	// step: nothing is drawn, and the device lock is left.
	TEST_F(PL_AppTest, AnExitEndsTheFrameBeforeItDraws)
	{
		PL_App* app = StartForFrames();
		ASSERT_NE(nullptr, app);
		app->GetNavigator().SetEvent(EVENT_EXIT_APP);
		std::vector<std::string> record;
		PL_App::ourFrameRecord = &record;
		EXPECT_FALSE(app->Update());
		PL_App::ourFrameRecord = nullptr;
		ASSERT_FALSE(record.empty());
		EXPECT_EQ("event", record.back());
		for (const std::string& step : record)
			EXPECT_NE("draw", step);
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

	// The pointer device's drag widget is dropped in the first frame in
	// which the left button is not held.
	TEST_F(PL_AppTest, TheDragWidgetIsDroppedOnceTheButtonIsUp)
	{
		PL_App* app = StartForFrames();
		ASSERT_NE(nullptr, app);
		QG_Widget* widget = reinterpret_cast<QG_Widget*>(&myFile);
		app->GetCursor()->myDragWidget = widget;
		// The window procedure's press holds the button for the frame; the
		// release is the next frame's.
		EXPECT_TRUE(app->GetCursor()->QueueClick(10, 10, 0, true));
		EXPECT_TRUE(app->GetCursor()->QueueClick(10, 10, 0, false));
		EXPECT_TRUE(app->Update());
		EXPECT_TRUE(app->GetCursor()->IsButtonDown(0));
		EXPECT_EQ(widget, app->GetCursor()->myDragWidget);
		EXPECT_TRUE(app->Update());
		EXPECT_EQ(nullptr, app->GetCursor()->myDragWidget);
	}

	// The screenshot key writes the next free number each time, as a JPG or,
	// with quality screenshots, as a BMP (the Direct3D 10 renderer's
	// format); with every number up to 9999 taken nothing is written over an
	// earlier file.
	TEST_F(PL_AppTest, ScreenshotsTakeTheNextFreeNumberAndNeverOverwrite)
	{
		for (const bool qualityFlag : {false, true})
		{
			SCOPED_TRACE(qualityFlag ? "quality" : "jpg");
			PL_App* app = StartForFrames();
			ASSERT_NE(nullptr, app);
			app->GetProfileManager()->GetGameOptions().myQualityScreenShotsFlag = qualityFlag;
			const std::string folder = PLCO_Directory::GetScreenShotsDirectory();
			const std::string extension = qualityFlag ? ".bmp" : ".jpg";
			auto file = [&folder, &extension](s32 aNumber) {
				char name[64];
				std::snprintf(name, sizeof(name), "screen%04d", aNumber);
				return folder + name + extension;
			};
			PLCO_ControllerOptions& controls = app->GetProfileManager()->GetControllerOptions();
			controls.SetReady(true);
			std::filesystem::create_directories(folder);
			std::ofstream(file(1)) << "earlier";
			for (s32 i = 0; i < 2; ++i)
			{
				controls.ForceAction(PLCO_GameActions::GRAB_SCREENSHOT);
				EXPECT_TRUE(app->Update()) << myLog.Joined();
			}
			ASSERT_TRUE(std::filesystem::exists(file(0)) && std::filesystem::exists(file(2))) << myLog.Joined();
			EXPECT_LT(7u, std::filesystem::file_size(file(0)));
			EXPECT_EQ(7u, std::filesystem::file_size(file(1)));
			EXPECT_LT(7u, std::filesystem::file_size(file(2)));
			EXPECT_EQ(2, app->GetLastScreenshotNumber(qualityFlag));

			// Every number taken: a further key press writes nothing, nor
			// does a later one.
			for (s32 i = 3; i <= 9999; ++i)
				std::ofstream(file(i)) << "earlier";
			myLog.Clear();
			for (s32 i = 0; i < 2; ++i)
			{
				controls.ForceAction(PLCO_GameActions::GRAB_SCREENSHOT);
				EXPECT_TRUE(app->Update());
				EXPECT_EQ(7u, std::filesystem::file_size(file(9999)));
				EXPECT_FALSE(std::filesystem::exists(file(10000)));
			}
			EXPECT_EQ(2, myLog.CountContaining("No free screenshot number left")) << myLog.Joined();
			PL_App::Destroy();
			QG_GuiDrawer::Destroy();
			QR_Render::DestroyRenderer();
		}
	}

	// A clock the test moves.
	class SteppedClock : public QC_ClockSource
	{
	public:
		u64 ReadCounter() override { return 0; }
		u64 GetCounterFrequency() override { return 0; }
		u32 ReadMilliseconds() override { return myNow; }
		void Sleep(u32 /*aMilliseconds*/) override {}
		u32 myNow = 1000;
	};

	// "selftest 5": the quit is posted once more than five whole seconds
	// have passed since the first check.
	TEST_F(PL_AppTest, TheSelfTestQuitsAfterItsSeconds)
	{
		SteppedClock clock;
		PL_App::ourClock = &clock;
		PL_App* app = Start("tvn -map cove -selftest 5");
		ASSERT_TRUE(app && app->IsInitialised()) << myLog.Joined();
		EXPECT_FALSE(app->UpdateSelfTest_PC());
		clock.myNow += 5999;
		EXPECT_FALSE(app->UpdateSelfTest_PC());
		EXPECT_FALSE(GetWindowState_PC().myQuitPostedFlag);
		clock.myNow += 1;
		EXPECT_TRUE(app->UpdateSelfTest_PC());
		EXPECT_TRUE(GetWindowState_PC().myQuitPostedFlag);
		EXPECT_TRUE(app->UpdateSelfTest_PC());
	}
}
