// The credits roll and the laptop overlay drawn on GL (headless, llvmpipe)
// over the demo's front-end GUIs and skin, on the stepped frame clock. With
// TVN_GOLDEN_FOLDER set the frames go there for check_golden_images.py.
#include "PL3D_RenderFrameFixture.h"

#include "PL3D_ClientMetrics.h"
#include "PL_CreditsScreenHandler.h"
#include "PL_LaptopOverlay.h"

#include "PLCO_DataDirectory.h"
#include "PLCO_DemoSources.h"
#include "PL_AppStateNavigator.h"
#include "PL_FrontEndContext.h"
#include "PL_GlobalGui.h"
#include "PLP_ViewWidgets.h"
#include "QC_ImageFactory.h"
#include "QG_Factory.h"
#include "QG_Manager.h"
#include "QI_Time.h"

#include "LogCapture.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace
{
	// Sets up a headless GL engine, the GUI drawer, the front-end GUIs and the screen set over a
	// private copy of the demo data. The tests draw one screen or overlay at a time and count
	// pixels in the 640 by 480 frame.
	class PL_ExtrasGlTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			myOldFolder = std::filesystem::current_path();
			PLCO_CopyDemoSources(myFolder.Path());
			// The skin and GUI scripts below are opened by relative paths, so the copy has to be
			// the working folder before anything is loaded.
			std::filesystem::current_path(myFolder.Path());
			myOldPower = PL3D_ClientMetrics::ourPowerSupplyFolder;
			ASSERT_TRUE(QC_ImageFactory::Create());
			PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
			ASSERT_NE(nullptr, directory) << myLog.Joined();
			// A fatal failure inside a helper returns only from that helper; this wrapper stops
			// SetUp as well.
			ASSERT_NO_FATAL_FAILURE(CreateGlEngine(myOptions, myHome)) << myLog.Joined();
			QG_GuiDrawer::SetInstance(nullptr);
			ASSERT_NE(nullptr, QG_GuiDrawer::Create("gui/skins/demo.ice")) << myLog.Joined();
			myFactory.RegisterDefaultKinds();
			PLP_RegisterViewWidgets(myFactory);
			myManager = std::make_unique<QG_Manager>(myFactory);
			ASSERT_TRUE(myManager->LoadScript("gui/frontend.ice", false)) << myLog.Joined();
			myOptions.myShowBatteryLevelsFlag = true;
			myOptions.myShowWirelessFlag = true;
			PL_FrontEndContext context;
			context.myManager = myManager.get();
			context.myNavigator = &myNavigator;
			context.myRoot = directory->GetDataRoot();
			context.myGameOptions = &myOptions;
			// A fixed clock makes the animation repeatable. At 800 seconds, 800000 / 800 = 1000
			// steps have passed; a battery charging at 50 % cycles through four icons from 2, and
			// 1000 % 4 = 0 picks icon 2.
			QI_Time::ourRealCurrentTime = 800.0;
			myScreens.reset(PL_GlobalGui::Create(context, "Menu_Main", ""));
			ASSERT_NE(nullptr, myScreens) << myLog.Joined();
			// Leaves no GUI active, so a frame holds only what the test itself activates or draws.
			ASSERT_TRUE(myManager->DeactivateAllGuis());
		}
		void TearDown() override
		{
			// Taken down in the reverse order of SetUp: the screens were given the manager's
			// pointer, and the drawer was created on the GL engine.
			myScreens.reset();
			myManager.reset();
			QG_GuiDrawer::Destroy();
			DestroyGlEngine();
			PLCO_DataDirectory::Destroy();
			QC_ImageFactory::Destroy();
			// The folder pointer may still refer to myPowerPath, which dies with the fixture, so
			// the old one has to come back.
			PL3D_ClientMetrics::ourPowerSupplyFolder = myOldPower;
			std::filesystem::current_path(myOldFolder);
		}
		// A power-supply folder with mains (online or not) and a battery's
		// files, made the one the reader reads.
		void Power(bool aMainsFlag, const std::vector<std::pair<const char*, const char*>>& aBattery)
		{
			// Each call gets a folder of its own, so a file written by an earlier call, such as
			// energy_now, cannot leak into the next reading.
			const std::filesystem::path root = std::filesystem::path(myHome.Path()) / ("power" + std::to_string(++myPowerCount));
			std::filesystem::create_directories(root / "AC");
			std::filesystem::create_directories(root / "BAT0");
			std::ofstream(root / "AC" / "type") << "Mains\n";
			std::ofstream(root / "AC" / "online") << (aMainsFlag ? "1\n" : "0\n");
			std::ofstream(root / "BAT0" / "type") << "Battery\n";
			for (const auto& [name, value] : aBattery)
				std::ofstream(root / "BAT0" / name) << value << "\n";
			// The reader is given a bare pointer into this string. It is a member so that it
			// outlives the call, and the pointer is set again after each assignment because the
			// buffer may move.
			myPowerPath = root.string();
			PL3D_ClientMetrics::ourPowerSupplyFolder = myPowerPath.c_str();
		}
		std::vector<u32> Frame(const char* aGoldenName)
		{
			return PL3D_RenderFrameTest::DrawFrameOf(*PL3D_Render::GetInstance(), aGoldenName, myLog);
		}
		// Counts the pixels that differ from the top left one, which stands for the clear colour,
		// so nothing may be drawn in that corner. The right and bottom edges are excluded.
		static s32 Lit(const std::vector<u32>& aPixels, s32 aLeft, s32 aTop, s32 aRight, s32 aBottom)
		{
			const u32 clear = aPixels[0];
			s32 lit = 0;
			for (s32 y = aTop; y < aBottom; ++y)
				for (s32 x = aLeft; x < aRight; ++x)
					lit += aPixels[size_t(y) * 640 + size_t(x)] != clear ? 1 : 0;
			return lit;
		}

		static s32 White(const std::vector<u32>& aPixels, s32 aLeft, s32 aTop, s32 aRight, s32 aBottom)
		{
			s32 white = 0;
			for (s32 y = aTop; y < aBottom; ++y)
				for (s32 x = aLeft; x < aRight; ++x)
				{
					const u32 pixel = aPixels[size_t(y) * 640 + size_t(x)];
					// All three colour channels must exceed 230, so their order within the pixel
					// does not matter.
					white += ((pixel >> 16) & 0xFF) > 230 && ((pixel >> 8) & 0xFF) > 230 && (pixel & 0xFF) > 230 ? 1 : 0;
				}
			return white;
		}

		LogCapture myLog;
		TestTempFolder myFolder;
		TestTempFolder myHome;
		std::filesystem::path myOldFolder;
		const char* myOldPower = nullptr;
		std::string myPowerPath;
		s32 myPowerCount = 0;
		PLCO_GameOptions myOptions;
		QG_Factory myFactory;
		std::unique_ptr<QG_Manager> myManager;
		PL_AppStateNavigator myNavigator;
		std::unique_ptr<PL_GlobalGui> myScreens;
	};
}

TEST_F(PL_ExtrasGlTest, TheCreditsRiseFromTheBottomOnTheFrameClock)
{
	PL_CreditsScreenHandler* credits = myScreens->Find<PL_CreditsScreenHandler>("Credits");
	ASSERT_NE(nullptr, credits);
	ASSERT_TRUE(myManager->ActivateGui(s32(QC_HashString("Credits")), QG_Event::NoGuiId())) << myLog.Joined();
	// The GUIs are drawn first, since the credits go on top of them.
	myManager->Draw();
	credits->DrawCredits();
	const std::vector<u32> start = Frame("credits_0s");
	// Five seconds on at two lines a second, ten lines have risen.
	QI_Time::ourRealCurrentTime = 805.0;
	myManager->Draw();
	credits->DrawCredits();
	const std::vector<u32> later = Frame("credits_5s");
	// White text between the frames: none at the start, lines later.
	EXPECT_EQ(0, White(start, 0, 80, 640, 400));
	// Rows 80 to 400 leave out the top and bottom frames, whose own white pixels would otherwise
	// count.
	EXPECT_GT(White(later, 0, 80, 640, 400), 500);
}

TEST_F(PL_ExtrasGlTest, TheOverlayShowsTheBatteryAndItsTimeOrTheChargingIcon)
{
	PL_LaptopOverlay* overlay = myScreens->GetLaptopOverlay();
	ASSERT_NE(nullptr, overlay);
	// 5415 units of energy drained at 3600 an hour last 5415 seconds, printed as 1:30; the level
	// of 0.5 picks battery icon 3.
	Power(false, {{"capacity", "50"}, {"energy_now", "5415"}, {"power_now", "3600"}});
	overlay->Draw();
	const std::vector<u32> battery = Frame("laptop_battery_time");
	// Icon and text at the top right; the rest of the screen stays clear.
	EXPECT_GT(Lit(battery, 500, 0, 640, 60), 100);
	EXPECT_EQ(0, Lit(battery, 0, 100, 640, 480));
	// Under a minute left: the icon without its time.
	Power(false, {{"capacity", "50"}, {"energy_now", "59"}, {"power_now", "3600"}});
	overlay->Draw();
	const std::vector<u32> iconOnly = Frame("laptop_battery_icon");
	EXPECT_GT(Lit(iconOnly, 500, 0, 640, 60), 50);
	// Both frames have the same 50 % level and so the same icon; the difference in lit pixels is
	// the time text.
	EXPECT_LT(Lit(iconOnly, 500, 0, 640, 60), Lit(battery, 500, 0, 640, 60)) << "no time is printed";
	EXPECT_EQ(0, Lit(iconOnly, 0, 100, 640, 480));
	Power(true, {{"capacity", "50"}});
	overlay->Draw();
	const std::vector<u32> charging = Frame("laptop_charging");
	EXPECT_GT(Lit(charging, 500, 0, 640, 60), 50);
	// 0.97 is past the 0.95 at which the charging animation stops, so Compose leaves the battery
	// icon at -1.
	Power(true, {{"capacity", "97"}});
	overlay->Draw();
	const std::vector<u32> full = Frame(nullptr);
	EXPECT_EQ(0, Lit(full, 0, 0, 640, 480)) << "on mains at 97 % nothing shows";
}
