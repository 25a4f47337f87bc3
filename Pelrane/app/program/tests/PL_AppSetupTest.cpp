// The application's set-up operations on a copy of the demo data, headless:
// the window placement, the full-screen switch, the sound and voice chat
// settings, the GUI files, the maps and custom maps, the mod reload and its
// holders of the game text and data root.
#include "Ice.h"
#include "PL3D_HardwareInfo.h"
#include "PL3D_HardwareTests.h"
#include "PL3D_Render.h"
#include "PLCO_DataDirectory.h"
#include "QC_ImageFactory.h"
#include "PLCO_Directory.h"
#include "PLCO_GameOptions.h"
#include "PLCO_MissionMetaInfo.h"
#include "PLCO_ModList.h"
#include "PLCO_ProfileManager.h"
#include "PLCO_TeamDefinitions.h"
#include "PLG_GameStatics.h"
#include "PLP_ChatManager.h"
#include "PLP_Cursor.h"
#include "PLP_VoiceChat.h"
#include "QVoip_AudioDeviceMiles.h"
#include "PLVORN_Client.h"
#include "PL_App.h"
#include "PL_PlayState.h"
#include "PL_AppThread2.h"
#include "PL_FrontEndWidgets.h"
#include "PL_GlobalGui.h"
#include "QC_ClockSource.h"
#include "QC_Hash.h"
#include "PL_VoiceToneDevice.h"
#include "PL_WindowPlacement.h"
#include "QF_File.h"
#include "QF_PackedFile.h"
#include "QG_GuiDrawer.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Handler.h"
#include "QG_Manager.h"
#include "QG_Slider.h"
#include "QG_TextList.h"
#include "QG_Widget.h"
#include "QG_Video.h"
#include "QI_Time.h"
#include "QN_WinsockNet.h"
#include "QR_Console.h"
#include "QR_Render.h"
#include "QS2_MilesEngine.h"
#include "QC_Hash.h"
#include "TVNO_Mod.h"
#include "TVNO_RoleManager.h"
#include "TVNO_SupportManager.h"
#include "TVN_PCWindow.h"
#include "TVN_StartupCode.h"
#include "ZadivToIce.h"

#include "../../../tvn/pl_common/tests/PLCO_DemoSources.h"
#include "LogCapture.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

// The application on a copy of the demo data (the working folder while a
// test runs), with the user folders inside it and the headless device. The
// copy's data root gets a game-text file, which Init's later steps load.
class PL_AppSetupTest : public ::testing::Test
{
protected:
	// The game text the front-end screens read: the screen set's when it
	// exists (the application's otherwise, as no screen holds one then).
	const Ice* ScreensGameText() const
	{
		PL_GlobalGui* screens = myApp->GetGlobalGui();
		return screens ? screens->GetContext().myGameText : myApp->GetGameText();
	}
	void SetUp() override
	{
		myOldFolder = std::filesystem::current_path();
		PLCO_CopyDemoSources(myFolder.Path());
		std::filesystem::current_path(myFolder.Path());
		const char* previous = std::getenv("XDG_DOCUMENTS_DIR");
		myHadDocumentsFlag = previous != nullptr;
		mySavedDocuments = previous ? previous : "";
		setenv("XDG_DOCUMENTS_DIR", (myFolder.Path() + "/user").c_str(), 1);
		PLCO_Directory::SetProductNames();
		ZadivToIce::Install();
		// What Init sets up before the set-up operations run.
		ASSERT_TRUE(QC_ImageFactory::Create());
		WriteGameText("first");
		AddLines("types/playstate.zadiv", "CLASS GameData\n{\n", "myGameTextFile", "\tFILE myGameTextFile\n");
		AddLines("directory.zadiv", "GameData TvnData\n{\n", "myGameTextFile", "\tmyGameTextFile gametext.ice\n");
		ResetWindowState_PC();
		GetWindowState_PC().myHeadlessFlag = true;
		// Windowed, as the options give it.
		GetWindowState_PC().myFullscreenFlag = false;
		TVN_StartupCode::Set(0);
		PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
		ASSERT_NE(nullptr, directory) << myLog.Joined();
		myApp = PL_App::Create(directory->GetDataRoot(), nullptr);
		ASSERT_NE(nullptr, myApp);
		ASSERT_TRUE(myApp->IsInitialised()) << myLog.Joined();
	}
	void TearDown() override
	{
		PL_App::Destroy();
		QG_GuiDrawer::Destroy();
		QC_ImageFactory::Destroy();
		PLP_VoiceChat::SetCurrent(nullptr);
		QS2_Engine::Shutdown();
		QS2_MilesEngine::ourRenderOnDemandFlag = false;
		QR_Render::DestroyRenderer();
		TVNO_RoleManager::Destroy();
		TVNO_SupportManager::Destroy();
		PLCO_ModList::Destroy();
		PLCO_DataDirectory::Destroy();
		QF_PackedFile::Unmount(nullptr);
		ResetWindowState_PC();
		ZadivToIce::Uninstall();
		if (myHadDocumentsFlag)
			setenv("XDG_DOCUMENTS_DIR", mySavedDocuments.c_str(), 1);
		else
			unsetenv("XDG_DOCUMENTS_DIR");
		std::error_code ignored;
		std::filesystem::current_path(myOldFolder, ignored);
		PLCO_CheckDemoCopy(myFolder.Path());
	}

	// What Init makes before the set-up operations run: the game text and
	// the chat manager on it.
	void GiveInitServices()
	{
		ASSERT_TRUE(myApp->PrivLoadGameText()) << myLog.Joined();
		ASSERT_TRUE(PLP_ChatManager::Create(myApp->myGameText));
	}

	// The demo maps compiled, as the data are in a build.
	static void CompileDemoMaps()
	{
		for (const char* map : {"maps/harbor/harbor.ice", "maps/cove/cove.ice", "maps/fjord/fjord.ice"})
		{
			Ice* compiled = Ice::Create(map);
			ASSERT_NE(nullptr, compiled) << map;
			Ice::Delete(compiled);
		}
	}

	void GiveVoiceDevice() { myApp->myVoiceDevice = std::make_unique<QVoip_AudioDeviceMiles>(); }
	void GiveToneDevice() { myApp->myVoiceDevice = std::make_unique<PL_VoiceToneDevice>(440.0f, nullptr); }

	// The game-text file of the copy, with a marker.
	static void WriteGameText(const char* aMarker)
	{
		// Compiled again even within the second of the last compilation.
		std::filesystem::remove("gametext.ice");
		// The data compiler takes the types from an included file.
		std::ofstream("gametexttypes.zadiv") << "CLASS GameTextFixture\n{\n\tTEXT myMarker\n}\n";
		std::ofstream("gametext.zadiv") << "INCLUDE gametexttypes.zadiv\n"
										<< "GameTextFixture myGameText\n{\n\tmyMarker " << aMarker << "\n}\n";
	}
	// Adds aLines after anOpening in a source of the copy unless aName is
	// there already.
	static void AddLines(const char* aFile, const char* anOpening, const char* aName, const char* aLines)
	{
		std::ifstream in(aFile);
		std::stringstream text;
		text << in.rdbuf();
		std::string source = text.str();
		if (source.find(aName) != std::string::npos)
			return;
		const size_t at = source.find(anOpening);
		ASSERT_NE(std::string::npos, at) << aFile;
		source.insert(at + std::strlen(anOpening), aLines);
		std::ofstream(aFile) << source;
	}

	// A map archive "<folder>/<file>" holding "maps/<stem>/<stem>.ice" (and
	// anExtraPath when given), written by the fixtures' own archive writer.
	void WriteMapArchive(const std::string& aFolder, const std::string& aFile, const std::string& aStem,
		const std::string& anExtraPath = "")
	{
		std::filesystem::create_directories(aFolder);
		const std::string tools = std::string(TVN_SOURCE_DIR) + "/tools/fixtures";
		const std::string script = "import sys; sys.path.insert(0, '" + tools + "'); import make_ice, make_sdf; "
			"a = make_sdf.Archive(); "
			"a.add('maps/" + aStem + "/" + aStem + ".ice', make_ice.ice_bytes([make_ice.node('Map', 'myTvnedMap', "
			"[make_ice.value('TEXT', 'myOverViewMapFile', 'overview.dds')])]), make_sdf.STORED); "
			+ (anExtraPath.empty() ? std::string() : "a.add('" + anExtraPath + "', b'not the game data', make_sdf.STORED); ")
			+ "open('" + aFolder + "/" + aFile + "', 'wb').write(a.build())";
		const std::string command = "python3 -c \"" + script + "\"";
		ASSERT_EQ(0, std::system(command.c_str())) << command;
	}

	PLCO_GameOptions& Options() { return myApp->GetProfileManager()->GetGameOptions(); }

	TestTempFolder myFolder;
	LogCapture myLog;
	std::filesystem::path myOldFolder;
	std::string mySavedDocuments;
	bool myHadDocumentsFlag = false;
	PL_App* myApp = nullptr;
};

namespace
{
	// The placement of the main window, by monitor, virtual screen, window
	// position, render size and options. The monitor is the second of two
	// side by side (1920 x 1080 each); the window is 1280 x 720 at (2000,
	// 100) unless a case moves it.
	TEST(PL_WindowPlacementTest, TheStyleAndRectangleFollowTheModeAndTheRenderSize)
	{
		const QR_WindowRect monitor = {1920, 0, 3840, 1080};
		struct Case
		{
			const char* myName;
			s32 myWindowLeft;
			s32 myWindowTop;
			s32 myWidth;
			s32 myHeight;
			bool myFullscreenFlag;
			bool myBorderlessFlag;
			QR_WindowPlacement myPlacement;
		};
		const Case cases[] = {
			{"full screen covers the monitor, topmost", 2000, 100, 1280, 720, true, false,
				{QR_WINDOW_STYLE_POPUP, true, false, 1920, 0, 1920, 1080}},
			{"windowed at the monitor's size is borderless over it", 2000, 100, 1920, 1080, false, false,
				{QR_WINDOW_STYLE_POPUP, false, false, 1920, 0, 1920, 1080}},
			{"windowed larger than the monitor is borderless over it", 2000, 100, 2560, 1440, false, false,
				{QR_WINDOW_STYLE_POPUP, false, false, 1920, 0, 1920, 1080}},
			{"wider only is captioned", 2000, 100, 2560, 720, false, false,
				{QR_WINDOW_STYLE_CAPTION, false, false, 2000, 100, 2560, 720}},
			{"borderlesswindow at the monitor's corner", 2000, 100, 1280, 720, false, true,
				{QR_WINDOW_STYLE_POPUP, false, false, 1920, 0, 1280, 720}},
			{"captioned at the window's position", 2000, 100, 1280, 720, false, false,
				{QR_WINDOW_STYLE_CAPTION, false, false, 2000, 100, 1280, 720}},
			{"a position left of and above the virtual screen is kept inside", -500, -40, 1280, 720, false, false,
				{QR_WINDOW_STYLE_CAPTION, false, false, 0, 0, 1280, 720}},
		};
		for (const Case& test : cases)
		{
			SCOPED_TRACE(test.myName);
			const QR_WindowRect window = {test.myWindowLeft, test.myWindowTop, test.myWindowLeft + 1280,
				test.myWindowTop + 720};
			const QR_WindowPlacement placement = PL_WindowPlacement::Compute(monitor, 0, 0, window, test.myWidth,
				test.myHeight, test.myFullscreenFlag, test.myBorderlessFlag);
			EXPECT_EQ(test.myPlacement.myStyle, placement.myStyle);
			EXPECT_EQ(test.myPlacement.myTopmostFlag, placement.myTopmostFlag);
			EXPECT_EQ(test.myPlacement.myLeft, placement.myLeft);
			EXPECT_EQ(test.myPlacement.myTop, placement.myTop);
			EXPECT_EQ(test.myPlacement.myWidth, placement.myWidth);
			EXPECT_EQ(test.myPlacement.myHeight, placement.myHeight);
		}
	}

	// The placement goes to the window system: its monitor, origin and the
	// window's rectangle in, one placement out; nothing headless.
	class RecordingWindows : public QR_DeviceWindows
	{
	public:
		SDL_Window* GetFocusWindow() override { return nullptr; }
		SDL_Window* GetTopLevelWindow(SDL_Window* aWindow) override { return aWindow; }
		SDL_Window* CreateChildWindow(SDL_Window*, const char*, s32, s32, s32, s32) override { return nullptr; }
		SDL_Window* CreatePopupWindow(s32, s32, s32, s32) override { return nullptr; }
		void DestroyWindow(SDL_Window*) override {}
		void HideCursor() override {}
		void ReleaseCursorClip() override {}
		bool GetWindowRect(SDL_Window*, QR_WindowRect& aRectOut) override
		{
			aRectOut = {-30, 50, 610, 530};
			return true;
		}
		QR_WindowRect GetMonitorRect(SDL_Window*) override { return {-1280, 0, 0, 1024}; }
		void GetVirtualScreenOrigin(s32& aLeftOut, s32& aTopOut) override
		{
			aLeftOut = -1280;
			aTopOut = 0;
		}
		void PlaceWindow(SDL_Window* aWindow, const QR_WindowPlacement& aPlacement) override
		{
			myPlacedWindow = aWindow;
			myPlacements.push_back(aPlacement);
		}
		void PaintMessage(SDL_Window*, s32, s32, const wchar_t*, bool) override {}
		u64 GetMilliseconds() override { return 0; }
		void Wait(u32) override {}
		void PostQuit(s32) override {}

		SDL_Window* myPlacedWindow = nullptr;
		std::vector<QR_WindowPlacement> myPlacements;
	};

	TEST(PL_WindowPlacementTest, TheWindowSystemPlacesTheWindowWhereTheComputationSays)
	{
		RecordingWindows windows;
		SDL_Window* window = reinterpret_cast<SDL_Window*>(&windows);
		PL_WindowPlacement::Apply(&windows, window, 640, 480, false, false);
		PL_WindowPlacement::Apply(&windows, window, 1280, 1024, false, false);
		PL_WindowPlacement::Apply(nullptr, window, 640, 480, false, false);
		PL_WindowPlacement::Apply(&windows, nullptr, 640, 480, false, false);
		EXPECT_EQ(window, windows.myPlacedWindow);
		ASSERT_EQ(2u, windows.myPlacements.size());
		EXPECT_EQ((QR_WindowPlacement{QR_WINDOW_STYLE_CAPTION, false, false, -30, 50, 640, 480}), windows.myPlacements[0]);
		EXPECT_EQ((QR_WindowPlacement{QR_WINDOW_STYLE_POPUP, false, false, -1280, 0, 1280, 1024}), windows.myPlacements[1]);
	}
}

// "SwitchFullscreen" while a match loads changes nothing and says why;
// otherwise it switches the renderer and the options and says so.
TEST_F(PL_AppSetupTest, TheFullScreenSwitchIsRefusedWhileLoadingAndSwitchesOtherwise)
{
	char output[QR_Console::TEXT_SIZE];
	ASSERT_FALSE(myApp->GetRender()->IsFullscreen());
	myApp->GetNavigator().SetEvent(EVENT_PLAY_STATE_LOADING_INTERNAL);
	EXPECT_TRUE(myApp->ToggleFullscreen(output));
	EXPECT_STREQ("Fullscreen toggle not allowed while loading.", output);
	EXPECT_FALSE(myApp->GetRender()->IsFullscreen());
	EXPECT_FALSE(Options().myFullscreenFlag);
	EXPECT_FALSE(PL3D_Render::ourFullscreenSwitchedFlag);

	myApp->GetNavigator().SetEvent(EVENT_OK);
	EXPECT_TRUE(myApp->ToggleFullscreen(output));
	EXPECT_STREQ("Switched to fullscreen mode.", output) << myLog.Joined();
	EXPECT_TRUE(myApp->GetRender()->IsFullscreen());
	EXPECT_TRUE(Options().myFullscreenFlag);
	EXPECT_TRUE(myApp->GetCursor()->IsEnabled());

	EXPECT_TRUE(myApp->ToggleFullscreen(output));
	EXPECT_STREQ("Switched to windowed mode.", output);
	EXPECT_FALSE(myApp->GetRender()->IsFullscreen());
	EXPECT_FALSE(Options().myFullscreenFlag);
	PL3D_Render::ourFullscreenSwitchedFlag = false;
}

// Changed graphics options reach the set-up: the interface texture quality
// chooses the skin variant; options of another card run the hardware tests
// again and become the machine's defaults.
TEST_F(PL_AppSetupTest, ChangedGraphicsOptionsAreApplied)
{
	const u32 runs = PL3D_HardwareTests::ourRunCount;
	Options().myUITextureQuality.myValue = 0;
	ASSERT_TRUE(myApp->SetupGraphics()) << myLog.Joined();
	EXPECT_EQ(runs, PL3D_HardwareTests::ourRunCount);
	EXPECT_TRUE(QG_GuiDrawer::ourSkinTextureV2Flag);
	Options().myUITextureQuality.myValue = 1;
	ASSERT_TRUE(myApp->SetupGraphics()) << myLog.Joined();
	EXPECT_FALSE(QG_GuiDrawer::ourSkinTextureV2Flag);

	Options().myGraphicsCardId[0] = 4318;
	Options().myGraphicsCardId[1] = 7;
	ASSERT_TRUE(myApp->SetupGraphics()) << myLog.Joined();
	EXPECT_EQ(runs + 1, PL3D_HardwareTests::ourRunCount);
	EXPECT_EQ(PL3D_HardwareInfo::ourInfo.myDeviceId, Options().myGraphicsCardId[0]);
	EXPECT_EQ(PL3D_HardwareInfo::ourInfo.myVendorId, Options().myGraphicsCardId[1]);
}

// A size of another aspect lays the GUIs out again: the options menu's
// sidebar (centred buttons, authored at 24 with a width of 180 on the 1024
// wide screen) keeps its shape at the window's height, centred, at 16:9 as
// at 4:3, as a restart at that size places it.
TEST_F(PL_AppSetupTest, ASizeOfAnotherAspectLaysTheGuisOutAgain)
{
	QG_Manager* guis = myApp->GetGuiManager();
	QG_Gui* menu = guis->GetGuiById(s32(QC_HashString("Menu_Options")));
	ASSERT_NE(nullptr, menu);
	QG_Widget* button = PL_FrontEndWidgets::FindBase(menu, "myButton_Singleplayer");
	ASSERT_NE(nullptr, button);
	const struct
	{
		u32 myWidth;
		u32 myHeight;
		f32 myLeft;
		f32 myButtonWidth;
	} sizes[] = {{1024, 768, 24.0f, 180.0f}, {1280, 720, 128.0f + 0.75f * 24.0f, 0.75f * 180.0f},
		{800, 600, 24.0f, 180.0f}};
	for (const auto& size : sizes)
	{
		Options().myWidth = size.myWidth;
		Options().myHeight = size.myHeight;
		ASSERT_TRUE(myApp->SetupGraphics()) << myLog.Joined();
		guis->ReloadScripts();
		EXPECT_NEAR(size.myLeft / 1024.0f, button->myX, 1e-4f) << size.myWidth << " x " << size.myHeight;
		EXPECT_NEAR(size.myButtonWidth / 1024.0f, button->GetWidth(), 1e-4f) << size.myWidth << " x " << size.myHeight;
	}
}

// The volumes of the options reach the sound categories, the movies and
// the published voice chat; the activation threshold is never below 500.
TEST_F(PL_AppSetupTest, SoundAndVoiceChatVolumesComeFromTheOptions)
{
	QS2_MilesEngine::ourRenderOnDemandFlag = true;
	PLP_VoiceChat voiceChat;
	PLP_VoiceChat::SetCurrent(&voiceChat);
	voiceChat.SetActivationThreshold(1234);
	// Without a microphone the voice device cannot be made: a warning, and
	// the voice chat is left as it is.
	EXPECT_TRUE(myApp->SetupSound());
	ASSERT_NE(nullptr, QS2_Engine::ourEngine) << myLog.Joined();
	if (!myApp->GetVoiceDevice())
	{
		EXPECT_TRUE(myLog.Contains("Warning: Failed to create audio device"));
		EXPECT_EQ(1234, voiceChat.GetActivationThreshold());
		// The device start-up made (an existing one is not touched).
		GiveVoiceDevice();
	}
	Options().mySoundEffectsVolume = 7;
	Options().myMusicVolume = 3;
	Options().myVoiceVolume = 9;
	Options().myMovieVolume = 4;
	Options().myVoipInVolume = 6;
	Options().myVoipOutVolume = 2;
	struct Case
	{
		f32 myThreshold;
		s32 myActivation;
	};
	const Case cases[] = {
		{0.01f, 500}, // 327 would open the microphone on noise
		{0.0f, 500},
		{0.076f, 2490},
		{0.5f, 16384},
		{1.0f, 32768},
		// Hand-edited options files.
		{-3.0f, 500},
		{1e20f, 0x7FFFFFFF},
		{std::numeric_limits<f32>::quiet_NaN(), 500},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myThreshold);
		Options().myVoipThreshold = test.myThreshold;
		EXPECT_TRUE(myApp->SetupSound());
		EXPECT_EQ(test.myActivation, voiceChat.GetActivationThreshold());
	}
	const QS2_Engine& engine = *QS2_Engine::ourEngine;
	// The volumes fade in over two seconds: the categories' targets.
	const f32 expected[6] = {0.7f, 0.7f, 0.3f, 0.9f, 0.9f, 0.9f};
	for (u32 key = 0; key < 6; ++key)
	{
		const QS2_Category* category = nullptr;
		for (const QS2_Category* each : engine.myCategories)
			if (each->myKey == key)
				category = each;
		ASSERT_NE(nullptr, category) << key;
		const f32 volume = category->myFadeEndTime >= 0.0f ? category->myFadeTargetVolume : category->myVolume;
		EXPECT_NEAR(expected[key], volume, 1e-6f) << key;
	}
	EXPECT_NEAR(0.4f, QG_Video::ourMovieVolume, 1e-6f);
	EXPECT_NEAR(0.6f, voiceChat.GetInputVolume(), 1e-6f);
	EXPECT_NEAR(0.2f, voiceChat.GetOutputVolume(), 1e-6f);
	QG_Video::ourMovieVolume = 1.0f;
}

// The audio page of the screen set: each volume slider, moved and let go,
// reaches its sound categories' gain in the mixer (effects: categories 0
// and 1, music: 2, voice: 3 to 5) and the movie volume.
TEST_F(PL_AppSetupTest, TheAudioPagesSlidersReachTheirGainsInTheMixer)
{
	QS2_MilesEngine::ourRenderOnDemandFlag = true;
	ASSERT_TRUE(myApp->SetupSound());
	ASSERT_NE(nullptr, QS2_Engine::ourEngine) << myLog.Joined();
	ASSERT_TRUE(myApp->StartGlobalGui("Menu_Options", "OptionsAudio")) << myLog.Joined();
	QG_Manager* guis = myApp->GetGuiManager();
	ASSERT_NE(nullptr, guis);
	const s32 page = s32(QC_HashString("OptionsAudio"));
	ASSERT_TRUE(guis->FindActiveGui(page)) << myLog.Joined();
	QG_Gui* gui = guis->GetGuiById(page);
	struct Case
	{
		const char* mySlider;
		s32 myValue;
		std::vector<u32> myCategories;
	};
	const Case cases[] = {
		{"EffectVolumeSlider", 3, {0, 1}},
		{"MusicVolumeSlider", 6, {2}},
		{"VoiceVolumeSlider", 8, {3, 4, 5}},
		{"MovieVolumeSlider", 2, {}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.mySlider);
		QG_Slider* slider = gui->GetWidget<QG_Slider>(c.mySlider, true);
		ASSERT_NE(nullptr, slider);
		slider->SetValue(c.myValue);
		QG_Event event(guis, nullptr);
		event.SetGuiId(page);
		event.myWidgetId = s32(QC_HashString(c.mySlider));
		event.myFlags = QG_Event::FLAG_PRESS_TAKEN;
		ASSERT_TRUE(guis->GetHandler(page)->HandleEvent(event)) << myLog.Joined();
		for (u32 key : c.myCategories)
		{
			const QS2_Category* category = nullptr;
			for (const QS2_Category* each : QS2_Engine::ourEngine->myCategories)
				if (each->myKey == key)
					category = each;
			ASSERT_NE(nullptr, category) << key;
			const f32 volume = category->myFadeEndTime >= 0.0f ? category->myFadeTargetVolume : category->myVolume;
			EXPECT_NEAR(f32(c.myValue) * 0.1f, volume, 1e-6f) << key;
		}
	}
	EXPECT_NEAR(0.2f, QG_Video::ourMovieVolume, 1e-6f);
	QG_Video::ourMovieVolume = 1.0f;
}

// The audio page's microphone test over the program's voice tone device on
// a stepped network clock: the meter is hidden until the test runs, then
// shows the tone's level (amplitude 8000 of 32768, at full output volume)
// and is hidden again when the test stops.
TEST_F(PL_AppSetupTest, TheMicrophoneTestsMeterMovesWithTheVoiceToneDevice)
{
	class SteppedClock : public QC_ClockSource
	{
	public:
		u64 ReadCounter() override { return myMilliseconds; }
		u64 GetCounterFrequency() override { return 1000; }
		u32 ReadMilliseconds() override { return u32(myMilliseconds); }
		void Sleep(u32 aMilliseconds) override { myMilliseconds += aMilliseconds; }
		u64 myMilliseconds = 1000;
	};
	SteppedClock clock;
	QN_WinsockNet::SetClock(&clock);
	GiveToneDevice();
	Options().myVoipOutVolume = 10;
	ASSERT_TRUE(myApp->StartGlobalGui("Menu_Options", "OptionsAudio")) << myLog.Joined();
	QG_Manager* guis = myApp->GetGuiManager();
	const s32 page = s32(QC_HashString("OptionsAudio"));
	ASSERT_TRUE(guis->FindActiveGui(page)) << myLog.Joined();
	QG_Gui* gui = guis->GetGuiById(page);
	QG_Widget* meter = gui->GetBaseWidget("myPlate_VoiceTest", true);
	QG_Widget* back = gui->GetBaseWidget("myPlate_VoiceTestBG", true);
	ASSERT_NE(nullptr, meter);
	ASSERT_NE(nullptr, back);
	QG_Handler* handler = guis->GetHandler(page);
	auto press = [&] {
		QG_Event event(guis, nullptr);
		event.SetGuiId(page);
		event.myWidgetId = s32(QC_HashString("myButton_VoiceTest"));
		event.myFlags = QG_Event::FLAG_PRESS_TAKEN;
		ASSERT_TRUE(handler->HandleEvent(event));
	};
	EXPECT_TRUE(handler->Update());
	EXPECT_EQ(2, meter->GetState());
	press();
	for (s32 step = 0; step < 3; ++step)
	{
		clock.myMilliseconds += 200;
		QI_Time::ourRealCurrentTime = QI_Time::ourRealCurrentTime + 0.2;
		EXPECT_TRUE(handler->Update());
	}
	EXPECT_EQ(0, meter->GetState());
	EXPECT_NEAR(back->myWidth * 8000.0f / 32768.0f, meter->myWidth, back->myWidth * 0.01f);
	press();
	EXPECT_TRUE(handler->Update());
	EXPECT_EQ(2, meter->GetState());
	myApp->GetGlobalGui()->SwitchGui("Menu_Main", "");
	QN_WinsockNet::SetClock(nullptr);
}

// The GUI files of "myGuiFiles" load in their order (the online screens'
// last); one that is missing fails the initial GUIs with its name.
TEST_F(PL_AppSetupTest, TheInitialGuisLoadTheGuiFilesInOrder)
{
	// Init has loaded them once already: only this call's lines count.
	myLog.Clear();
	ASSERT_TRUE(myApp->InitInitialGuis()) << myLog.Joined();
	const std::vector<std::string> lines = myLog.Lines();
	std::vector<std::string> loaded;
	for (const std::string& line : lines)
		if (line.find("loaded '") != std::string::npos)
			loaded.push_back(line.substr(line.find("loaded '")));
	ASSERT_EQ(17u, loaded.size()) << myLog.Joined();
	EXPECT_NE(std::string::npos, loaded[0].find("frontend.ice"));
	EXPECT_NE(std::string::npos, loaded[1].find("ingameslim.ice"));
	EXPECT_NE(std::string::npos, loaded[2].find("klx.ice"));
	EXPECT_NE(std::string::npos, loaded[3].find("online.ice"));
	EXPECT_NE(std::string::npos, loaded[4].find("online_menu.ice"));
	EXPECT_NE(std::string::npos, loaded[5].find("online_account.ice"));
	EXPECT_NE(std::string::npos, loaded[6].find("online_chat.ice"));
	EXPECT_NE(std::string::npos, loaded[7].find("online_contacts.ice"));
	EXPECT_NE(std::string::npos, loaded[8].find("online_options.ice"));
	EXPECT_NE(std::string::npos, loaded[9].find("online_community.ice"));
	EXPECT_NE(std::string::npos, loaded[10].find("online_servers.ice"));
	EXPECT_NE(std::string::npos, loaded[11].find("online_joinsame.ice"));
	EXPECT_NE(std::string::npos, loaded[12].find("online_profile.ice"));
	EXPECT_NE(std::string::npos, loaded[13].find("online_clan.ice"));
	EXPECT_NE(std::string::npos, loaded[14].find("online_clanwars.ice"));
	EXPECT_NE(std::string::npos, loaded[15].find("online_guestbook.ice"));
	EXPECT_NE(std::string::npos, loaded[16].find("online_clanmatch.ice"));
	QG_Manager* guis = myApp->GetGuiManager();
	EXPECT_NE(nullptr, guis->GetGuiById(s32(QC_HashString("Menu_Main"))));
	EXPECT_NE(nullptr, guis->GetGuiById(s32(QC_HashString("Ingame_Bar"))));
	EXPECT_NE(nullptr, guis->GetGuiById(s32(QC_HashString("Klx_Overlay"))));
	EXPECT_NE(nullptr, guis->GetGuiById(s32(QC_HashString("New_TvN_Login_WIP"))));
	EXPECT_NE(nullptr, guis->GetGuiById(s32(QC_HashString("Menu_and_Background_KLX"))));
	EXPECT_NE(nullptr, guis->GetGuiById(s32(QC_HashString("VornholdCreateAccount_WIP"))));
	EXPECT_NE(nullptr, guis->GetGuiById(s32(QC_HashString("VornholdContacts_WIP"))));

	std::filesystem::remove("gui/klx.zadiv");
	std::filesystem::remove("gui/klx.ice");
	EXPECT_FALSE(myApp->InitInitialGuis());
	EXPECT_TRUE(myLog.Contains("failed to load gui file 'gui\\klx.ice'")) << myLog.Joined();
}

// The destruction gives back each list's one reference to its maps once
// (a map held elsewhere stays with that holder's references), and the
// process-wide match lists no longer name the application's list.
TEST_F(PL_AppSetupTest, TheDestructionGivesBackEachMapOnceAndUnpublishesTheMatchList)
{
	const std::string custom = PLCO_Directory::GetCustomMapsDirectory();
	ASSERT_FALSE(custom.empty());
	WriteMapArchive(custom, "a.sdf", "a");
	CompileDemoMaps();
	ASSERT_TRUE(myApp->SetupMaps());
	ASSERT_TRUE(myApp->StartGlobalGui("Menu_Main", ""));
	ASSERT_EQ(1, myApp->GetCustomMaps().GetCount()) << myLog.Joined();
	ASSERT_NE(0, myApp->GetSinglePlayerMaps().GetCount());
	// Two more holders of a custom and of a single-player map.
	std::vector<PLCO_MissionMetaInfo*> held;
	for (const char* map : {"maps/a/a.ice", myApp->GetSinglePlayerMaps().GetMap(0)->GetMapFile()})
	{
		const std::string file = map;
		for (s32 i = 0; i < 2; ++i)
			held.push_back(PLCO_MissionMetaInfo::Get(file.c_str()));
	}
	for (PLCO_MissionMetaInfo* info : held)
	{
		ASSERT_NE(nullptr, info);
		EXPECT_EQ(3, info->GetReferenceCount());
	}

	PL_App::Destroy();
	myApp = nullptr;
	EXPECT_EQ(nullptr, PL_App::ourMatchMapList);
	EXPECT_EQ(nullptr, PL_App::ourGlobalMatchMapList);
	EXPECT_EQ(nullptr, PL_App::ourSinglePlayerMapList);
	for (PLCO_MissionMetaInfo* info : held)
	{
		EXPECT_EQ(2, info->GetReferenceCount()) << info->GetMapFile();
	}
	for (PLCO_MissionMetaInfo* info : held)
		PLCO_MissionMetaInfo::Release(info);
}

// The maps: the folders of "maps" once each, the custom maps from the
// archives of the custom-maps folder only, and never an archive that holds
// files outside its own map folder.
TEST_F(PL_AppSetupTest, MapsComeFromTheMapsFolderAndTheCustomMapArchives)
{
	const std::string custom = PLCO_Directory::GetCustomMapsDirectory();
	ASSERT_FALSE(custom.empty());
	WriteMapArchive(custom, "a.sdf", "a");
	std::ofstream(custom + "/b.txt") << "not an archive\n";
	WriteMapArchive(custom + "/c.sdf", "c.sdf", "c");
	// A downloaded archive whose other entry would stand in for the game's
	// own data root.
	WriteMapArchive(custom, "sneaky.sdf", "sneaky", "directory.ice");

	CompileDemoMaps();
	EXPECT_TRUE(myApp->SetupMaps());
	const TVNO_MapList& singlePlayer = myApp->GetSinglePlayerMaps();
	ASSERT_EQ(3, singlePlayer.GetCount()) << myLog.Joined();
	EXPECT_NE(nullptr, singlePlayer.FindMapByName("maps/harbor/harbor.ice"));
	EXPECT_NE(nullptr, singlePlayer.FindMapByName("maps/cove/cove.ice"));
	EXPECT_NE(nullptr, singlePlayer.FindMapByName("maps/fjord/fjord.ice"));
	const TVNO_MapList& customMaps = myApp->GetCustomMaps();
	ASSERT_EQ(1, customMaps.GetCount()) << myLog.Joined();
	EXPECT_STREQ("maps/a/a.ice", customMaps.GetMap(0)->GetMapFile());
	EXPECT_TRUE(QF_File::GetFileInfo("maps/a/a.ice"));
	EXPECT_FALSE(QF_File::GetFileInfo("maps/c/c.ice"));
	EXPECT_FALSE(QF_File::GetFileInfo("maps/sneaky/sneaky.ice"));
	std::string archive(256, 0);
	EXPECT_TRUE(QF_File::GetFileInfo("directory.ice", nullptr, nullptr, archive.data(), u32(archive.size())));
	EXPECT_STREQ("", archive.c_str()) << "the data root must come from the disk";
	EXPECT_TRUE(myLog.Contains("outside its map folder")) << myLog.Joined();

	// The match list holds both, the single-player maps first.
	ASSERT_TRUE(myApp->StartGlobalGui("Menu_Main", ""));
	const TVNO_MapList& match = myApp->GetMatchMaps();
	ASSERT_EQ(PL_App::ourMatchMapList, &match);
	ASSERT_EQ(PL_App::ourGlobalMatchMapList, &match);
	ASSERT_EQ(4, match.GetCount());
	EXPECT_STREQ("maps/a/a.ice", match.GetMap(3)->GetMapFile());
	EXPECT_TRUE(myLog.Contains("re-creating myGlobalGui."));
	// A match: single player chooses from both lists again, the other play
	// types from the server settings' rotation (none here), and a host
	// without a rotation plays its one map, which is then its list (its
	// announcement names the map by it). The lists are chosen before the
	// play state is made (which this fixture's data cannot make).
	myApp->myMapFile = "maps/harbor/harbor.ice";
	myApp->myPlayType = PLAY_TYPE_HOST;
	(void)myApp->SetPlayState(nullptr);
	ASSERT_EQ(1, match.GetCount());
	EXPECT_STREQ("maps/harbor/harbor.ice", match.GetMap(0)->GetMapFile());
	myApp->myPlayType = PLAY_TYPE_JOIN;
	(void)myApp->SetPlayState(nullptr);
	EXPECT_EQ(0, match.GetCount());
	myApp->myPlayType = PLAY_TYPE_SINGLE_PLAYER;
	(void)myApp->SetPlayState(nullptr);
	EXPECT_EQ(4, match.GetCount());
	EXPECT_EQ(PL_App::ourMatchMapList, &match);
	ASSERT_TRUE(myApp->StartGlobalGui("Menu_Singleplayer", "Singleplayer_MyCampaign"));
	EXPECT_TRUE(myLog.Contains("restarting myGlobalGui."));
	// The single-player menu is not offered: the request changes nothing.
	if (PL_GlobalGui* screens = myApp->GetGlobalGui())
	{
		EXPECT_NE(s32(QC_HashString("Singleplayer_MyCampaign")), screens->GetCurrentSubGuiId());
	}
	EXPECT_EQ(4, myApp->GetMatchMaps().GetCount());

	// Again (a mod reload): the maps listed already are passed over. The
	// mounted archive's map folder is in "maps" now, so its map is listed
	// once more as a single-player map.
	EXPECT_TRUE(myApp->SetupMaps());
	ASSERT_EQ(4, singlePlayer.GetCount());
	for (const char* map : {"maps/harbor/harbor.ice", "maps/cove/cove.ice", "maps/fjord/fjord.ice", "maps/a/a.ice"})
	{
		s32 listed = 0;
		for (s32 i = 0; i < singlePlayer.GetCount(); ++i)
			listed += std::strcmp(map, singlePlayer.GetMap(i)->GetMapFile()) == 0 ? 1 : 0;
		EXPECT_EQ(1, listed) << map;
	}
	EXPECT_EQ(1, customMaps.GetCount());
}

// A mod reload frees the data root and the game text: every holder gets
// the new ones (the online session, the chat manager, the front-end
// screens, the game-rules root's teams), with and without the screens being
// made again.
TEST_F(PL_AppSetupTest, AModReloadHandsTheNewDataToEveryHolder)
{
	GiveInitServices();
	CompileDemoMaps();
	ASSERT_TRUE(myApp->SetupMaps());
	ASSERT_TRUE(myApp->StartGlobalGui("Menu_Main", ""));
	ASSERT_EQ(3, myApp->GetMatchMaps().GetCount());
	const Ice* oldText = myApp->GetGameText();
	ASSERT_EQ(oldText, myApp->GetChatManager()->GetGameText());
	ASSERT_EQ(oldText, ScreensGameText());

	// The game-rules root as the start makes it, over the old directory.
	ASSERT_NE(nullptr, PLG_GameStatics::GetInstance());

	WriteGameText("second");
	ASSERT_TRUE(myApp->ReloadForMod(false)) << myLog.Joined();
	const Ice* text = myApp->GetGameText();
	ASSERT_NE(nullptr, text);
	EXPECT_NE(oldText, text);
	EXPECT_STREQ("second", Ice::GetMemberValue(text, "myMarker", Ice::FAIL_LOG));
	EXPECT_EQ(text, myApp->GetChatManager()->GetGameText());
	EXPECT_EQ(text, ScreensGameText());
	EXPECT_EQ(text, myApp->GetOnlineSession()->GetGameText());
	EXPECT_EQ(myApp->GetRoot(), myApp->GetOnlineSession()->GetRoot());
	// Read through every holder, as they do (AddressSanitizer reports a
	// holder left with the freed text).
	for (const Ice* held : {myApp->GetChatManager()->GetGameText(), ScreensGameText(),
			 myApp->GetOnlineSession()->GetGameText()})
		EXPECT_STREQ("second", Ice::GetMemberValue(held, "myMarker", Ice::FAIL_LOG));
	EXPECT_NE(nullptr, Ice::GetMember(myApp->GetOnlineSession()->GetRoot(), "myPlayState", Ice::FAIL_LOG));
	EXPECT_EQ(PLCO_DataDirectory::GetInstance()->GetDataRoot(), myApp->GetRoot());
	// The game-rules root's team definitions are made again over the new
	// directory's team list (the old list went with the old directory).
	ASSERT_NE(nullptr, PLG_GameStatics::ourTeamDefinitions);
	const PLCO_TeamDefinitions::Team* team = PLG_GameStatics::ourTeamDefinitions->GetTeam(0);
	ASSERT_NE(nullptr, team);
	EXPECT_EQ(Ice::GetMemberAtIndex(PLCO_DataDirectory::GetInstance()->GetTeams(), 0), team->myDefinition);
	EXPECT_EQ(PL_App::ourSinglePlayerMapList, &myApp->GetSinglePlayerMaps());
	EXPECT_EQ(3, myApp->GetSinglePlayerMaps().GetCount());
	// The match list holds the maps listed anew, none of the freed ones.
	const TVNO_MapList& match = myApp->GetMatchMaps();
	ASSERT_EQ(3, match.GetCount());
	for (s32 i = 0; i < match.GetCount(); ++i)
	{
		EXPECT_EQ(myApp->GetSinglePlayerMaps().GetMap(i), match.GetMap(i)) << i;
	}
	EXPECT_NE(nullptr, TVNO_RoleManager::GetInstance());
	EXPECT_NE(nullptr, TVNO_SupportManager::GetInstance());
	EXPECT_TRUE(myApp->IsModReloadPending());

	// With the flag the session and the screens are made again; the chat
	// manager stays and is handed the new text too.
	const Ice* secondText = text;
	WriteGameText("third");
	ASSERT_TRUE(myApp->ReloadForMod(true)) << myLog.Joined();
	text = myApp->GetGameText();
	EXPECT_NE(secondText, text);
	EXPECT_EQ(text, myApp->GetChatManager()->GetGameText());
	EXPECT_EQ(text, ScreensGameText());
	EXPECT_EQ(text, myApp->GetOnlineSession()->GetGameText());
	if (PL_GlobalGui* screens = myApp->GetGlobalGui())
	{
		EXPECT_EQ(s32(QC_HashString("Menu_Main")), screens->GetCurrentMainGuiId());
	}
	EXPECT_FALSE(myApp->IsModReloadPending());
}

// A game text that cannot be loaded fails the reload with code 6; the
// holders keep the text they had, which stays alive.
TEST_F(PL_AppSetupTest, AReloadWithoutGameTextFailsAndTheHoldersKeepTheirText)
{
	GiveInitServices();
	const Ice* oldText = myApp->GetGameText();
	std::filesystem::remove("gametext.zadiv");
	std::filesystem::remove("gametext.ice");
	EXPECT_FALSE(myApp->ReloadForMod(false));
	EXPECT_EQ(TVN_STARTUP_GENERAL, TVN_StartupCode::Get());
	EXPECT_EQ(oldText, myApp->GetGameText());
	EXPECT_EQ(oldText, myApp->GetChatManager()->GetGameText());
	EXPECT_STREQ("first", Ice::GetMemberValue(myApp->GetChatManager()->GetGameText(), "myMarker", Ice::FAIL_LOG));
}

// Changing the mod: without a mod list nothing happens; the mod in use is
// kept without a reload.
TEST_F(PL_AppSetupTest, ChangingToTheModInUseReloadsNothing)
{
	EXPECT_FALSE(myApp->ChangeMod(1234, false));
	ASSERT_TRUE(PLCO_ModList::Create());
	ASSERT_TRUE(PLCO_ModList::GetInstance()->Populate());
	const TVNO_Mod* current = PLCO_ModList::GetInstance()->GetCurrentMod();
	ASSERT_NE(nullptr, current);
	const Ice* root = myApp->GetRoot();
	EXPECT_TRUE(myApp->ChangeMod(current->GetId(), false));
	EXPECT_EQ(root, myApp->GetRoot());
	EXPECT_FALSE(myApp->IsModReloadPending());
	// A mod that is not in the list cannot become current.
	EXPECT_FALSE(myApp->ChangeMod(current->GetId() + 1, false));
}

// The mod page posts its switch; the application runs it in its next event
// pass (the screen set, the page among it, made anew) and shows the main
// menu, there and back.
TEST_F(PL_AppSetupTest, SwitchingModsOnTheModPageAndBackReturnsToTheMainMenu)
{
	class TestMod : public TVNO_Mod
	{
	public:
		TestMod()
		{
			myName = "Harbor Wars";
			myId = 77;
		}
		bool Activate() override { return true; }
		bool Deactivate() override { return true; }
	};
	ASSERT_TRUE(PLCO_ModList::Create());
	PLCO_ModList* mods = PLCO_ModList::GetInstance();
	ASSERT_TRUE(mods->Populate());
	ASSERT_TRUE(mods->AddMod(new TestMod()));
	ASSERT_TRUE(myApp->StartGlobalGui("Menu_Main", "")) << myLog.Joined();
	QG_Manager* guis = myApp->GetGuiManager();
	ASSERT_NE(nullptr, guis);
	const s32 page = s32(QC_HashString("Options_SelectMod"));
	for (const char* button : {"myButton_SetMod", "myButton_NoMod"})
	{
		SCOPED_TRACE(button);
		myApp->GetGlobalGui()->SwitchGui("Menu_Options", "Options_SelectMod");
		ASSERT_TRUE(guis->FindActiveGui(page)) << myLog.Joined();
		QG_TextList* list = guis->GetGuiById(page)->GetWidget<QG_TextList>("myMultiColumn_ModList", true);
		ASSERT_NE(nullptr, list);
		ASSERT_EQ(1, list->GetItemCount());
		ASSERT_TRUE(list->SetSelectedIndex(0));
		QG_Event event(guis, nullptr);
		event.SetGuiId(page);
		event.myWidgetId = s32(QC_HashString(button));
		event.myFlags = QG_Event::FLAG_PRESS_TAKEN;
		ASSERT_TRUE(guis->GetHandler(page)->HandleEvent(event));
		EXPECT_EQ(EVENT_SET_ACTIVE_MOD, myApp->GetNavigator().GetEvent());
		ASSERT_TRUE(myApp->HandleEvent()) << myLog.Joined();
		EXPECT_EQ(std::string(button) == "myButton_SetMod" ? 77u : 0u, mods->GetCurrentMod()->GetId());
		EXPECT_TRUE(guis->FindActiveGui(s32(QC_HashString("Menu_Main")))) << myLog.Joined();
		EXPECT_FALSE(guis->FindActiveGui(page));
	}
}

// The save games: none in the save folder keeps the current save name
// empty and succeeds.
TEST_F(PL_AppSetupTest, SaveGamesSetUpOnAnEmptySaveFolder)
{
	EXPECT_TRUE(myApp->SetupSaveGames()) << myLog.Joined();
	EXPECT_TRUE(myApp->GetCurrentSaveName().empty());
}

// The options' frame limit holds from the start, although the headless
// program's clock comes after the graphics set-up (the set-up alone found no
// clock to limit).
TEST_F(PL_AppSetupTest, TheOptionsFrameLimitReachesTheClockMadeAfterTheGraphics)
{
	PL_App::Destroy();
	QR_Render::DestroyRenderer();
	ASSERT_EQ(nullptr, QI_Time::GetInstance());
	const std::string folder = myFolder.Path() + "/user/Torvane";
	std::filesystem::create_directories(folder);
	std::ofstream(folder + "/Game Options - Divizizar.txt")
		<< "myGraphicsCardId " << PL3D_HardwareInfo::ourInfo.myDeviceId << ":" << PL3D_HardwareInfo::ourInfo.myVendorId
		<< "\r\nmyMaxFPS 1\r\n";
	myApp = PL_App::Create(PLCO_DataDirectory::GetInstance()->GetDataRoot(), nullptr);
	ASSERT_NE(nullptr, myApp);
	ASSERT_TRUE(myApp->IsInitialised()) << myLog.Joined();
	EXPECT_EQ(1, Options().myMaxFPS.myValue);
	ASSERT_NE(nullptr, QI_Time::GetInstance());
	EXPECT_FLOAT_EQ(1.0f / 15.0f, QI_Time::GetInstance()->myMinFrameTime.load());
}

// The settings the set-up applied are written to the options file and read
// back equal (options of this machine's card: another card's are replaced
// by the machine's defaults).
TEST_F(PL_AppSetupTest, AppliedSettingsReadBackFromTheOptionsFile)
{
	QS2_MilesEngine::ourRenderOnDemandFlag = true;
	const u32 device = PL3D_HardwareInfo::ourInfo.myDeviceId;
	const u32 vendor = PL3D_HardwareInfo::ourInfo.myVendorId;
	Options().myFullscreenFlag = true;
	Options().myUITextureQuality.myValue = 0;
	Options().myGraphicsCardId[0] = device;
	Options().myGraphicsCardId[1] = vendor;
	Options().mySoundEffectsVolume = 7;
	Options().myMusicVolume = 3;
	Options().myMovieVolume = 4;
	Options().myVoiceVolume = 9;
	Options().myVoipInVolume = 6;
	Options().myVoipOutVolume = 2;
	Options().myVoipThreshold = 0.01f;
	ASSERT_TRUE(myApp->SetupGraphics());
	ASSERT_TRUE(myApp->SetupSound());
	const std::string file = myFolder.Path() + "/options.txt";
	ASSERT_TRUE(Options().Save(file.c_str()));

	PLCO_GameOptions loaded;
	ASSERT_TRUE(loaded.Load(file.c_str()));
	EXPECT_TRUE(loaded.myFullscreenFlag);
	EXPECT_EQ(0, loaded.myUITextureQuality.myValue);
	EXPECT_EQ(device, loaded.myGraphicsCardId[0]);
	EXPECT_EQ(vendor, loaded.myGraphicsCardId[1]);
	EXPECT_EQ(7u, loaded.mySoundEffectsVolume);
	EXPECT_EQ(3u, loaded.myMusicVolume);
	EXPECT_EQ(4u, loaded.myMovieVolume);
	EXPECT_EQ(9u, loaded.myVoiceVolume);
	EXPECT_EQ(6u, loaded.myVoipInVolume);
	EXPECT_EQ(2u, loaded.myVoipOutVolume);
	EXPECT_FLOAT_EQ(0.01f, loaded.myVoipThreshold);
	QG_Video::ourMovieVolume = 1.0f;
}

// A first run (no profile in the user's folder) on the demo data gives the
// player a name, which the match's own player row (score sheet, game end
// screen) and the LAN browser's name field show, and a server name, which
// the create-server screen's name field starts with.
TEST_F(PL_AppSetupTest, AFirstRunsProfileHasTheDataDefaultPlayerAndServerNames)
{
	const PLCO_ProfileManager* profiles = myApp->GetProfileManager();
	ASSERT_NE(nullptr, profiles);
	EXPECT_EQ(std::u16string(u"Player"), std::u16string(profiles->GetPlayerName()));
	EXPECT_EQ(std::u16string(u"Player"), std::u16string(profiles->GetLANPlayerName()));
	EXPECT_EQ(std::u16string(u"Torvane Game"), std::u16string(profiles->GetLastGameName()));
}
