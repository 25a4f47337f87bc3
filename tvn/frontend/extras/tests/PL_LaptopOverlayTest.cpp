// The laptop overlay: what it shows for the machine's battery as a fake
// power-supply folder reports it, the charging cycle on the frame clock,
// and its switches ("nolaptopicons", "LaptopIcons").
#include "PL_LaptopOverlay.h"

#include "PL3D_ClientMetrics.h"
#include "PLCO_GameOptions.h"
#include "QC_CommandLine.h"
#include "PL_FrontEndTestSupport.h"
#include "QG_TestSupport.h"
#include "QI_Time.h"
#include "QR_Console.h"

#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

namespace
{
	// An entry of the fake folder: myName becomes a subfolder, myType the content of its "type"
	// file, and each pair in myFields a file called name that holds value.
	struct Supply
	{
		const char* myName;
		const char* myType;
		std::string myFields; // "name=value;..."
	};

	// The reader finds its folder through a global pointer, so the fixture saves that pointer
	// before a test and puts it back afterwards; otherwise a later test would read through a
	// pointer into a string that is gone.
	class PL_LaptopOverlayTest : public ::testing::Test
	{
	protected:
		void SetUp() override { myOldFolder = PL3D_ClientMetrics::ourPowerSupplyFolder; }
		void TearDown() override
		{
			PL3D_ClientMetrics::ourPowerSupplyFolder = myOldFolder;
			QC_CommandLine::Destroy();
		}

		// A power-supply folder holding aSupplies, made the one the reader
		// reads.
		void Supplies(std::initializer_list<Supply> aSupplies)
		{
			// The counter gives every call a fresh folder. Without it the "AC" or a field file of
			// an earlier case would still lie there when the next case is read.
			const std::filesystem::path root = std::filesystem::path(myFolder.Path()) / ("power" + std::to_string(++myCount));
			std::filesystem::create_directories(root);
			for (const Supply& supply : aSupplies)
			{
				const std::filesystem::path folder = root / supply.myName;
				std::filesystem::create_directories(folder);
				std::ofstream(folder / "type") << supply.myType << "\n";
				std::string fields = supply.myFields;
				// Cuts one field off the front in each pass: "capacity=50;energy_now=5415" writes
				// the file "capacity" with 50 and leaves "energy_now=5415". The last field has no
				// ';', so find gives npos, substr takes the whole rest and the string becomes
				// empty, which ends the loop.
				while (!fields.empty())
				{
					const size_t end = fields.find(';');
					const std::string field = fields.substr(0, end);
					const size_t equals = field.find('=');
					std::ofstream(folder / field.substr(0, equals)) << field.substr(equals + 1) << "\n";
					fields = end == std::string::npos ? "" : fields.substr(end + 1);
				}
			}
			// The path is kept in a member because the global holds only a pointer into it.
			// Assigning a new path can free the old text, so the pointer has to be set again right
			// after.
			myPath = root.string();
			PL3D_ClientMetrics::ourPowerSupplyFolder = myPath.c_str();
		}

		TestTempFolder myFolder;
		const char* myOldFolder = nullptr;
		std::string myPath;
		s32 myCount = 0;
	};
}

TEST_F(PL_LaptopOverlayTest, ShowsTheBatteryIconAndTimeLeftAsThePowerSuppliesReport)
{
	struct Case
	{
		const char* myName;
		const char* myBatteryFields;
		s32 myMainsOnline; // -1: no mains supply listed
		// 0 lists a mains supply that is offline, 1 one that is online.
		s32 myIcon;
		const char* myText;
	};
	// With a draw of 3600 the energy number equals the seconds left: 59 is 59 seconds and 43200 is
	// 12 hours. Charge over current works the same way, 1800 / 1800 being one hour. Off the mains
	// the icon follows the level: 10 % gives 0, 20 % gives 1, 50 % gives 3 and 100 % gives 5.
	const Case cases[] = {
		// 1:30:15 left at the present draw (5415 Wh at 3600 W).
		{"half with 1:30:15 left", "capacity=50;energy_now=5415;power_now=3600", 0, 3, "1:30"},
		{"59 seconds left: the icon only", "capacity=50;energy_now=59;power_now=3600", 0, 3, ""},
		{"12 hours left show 9:59", "capacity=100;energy_now=43200;power_now=3600", 0, 5, "9:59"},
		{"an unknown time counts as a minute", "capacity=10", 0, 0, "0:01"},
		{"on mains at 97 %: nothing", "capacity=97", 1, -1, ""},
		{"charge as a charge counter", "capacity=20;charge_now=1800;current_now=1800", 0, 1, "1:00"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		if (c.myMainsOnline < 0)
			Supplies({{"BAT0", "Battery", c.myBatteryFields}});
		else
			Supplies({{"AC", "Mains", "online=" + std::to_string(c.myMainsOnline)}, {"BAT0", "Battery", c.myBatteryFields}});
		const PL_LaptopOverlay::Reading reading = PL_LaptopOverlay::ReadMachine();
		EXPECT_TRUE(reading.myBatteryFlag);
		// The two true arguments switch on the battery half and the wireless half; the last one is
		// the clock in milliseconds.
		const PL_LaptopOverlay::Picture picture = PL_LaptopOverlay::Compose(reading, true, true, 0);
		EXPECT_EQ(c.myIcon, picture.myBatteryIcon);
		EXPECT_EQ(c.myText, picture.myText);
	}
}

TEST_F(PL_LaptopOverlayTest, AMachineWithoutASystemBatteryShowsNothing)
{
	// A mouse's battery is a device's, not the system's.
	Supplies({{"AC", "Mains", "online=1"}, {"hidpp_battery_0", "Battery", "scope=Device;capacity=50"}});
	PL_LaptopOverlay::Reading reading = PL_LaptopOverlay::ReadMachine();
	EXPECT_FALSE(reading.myBatteryFlag);
	// Not even the wireless icon.
	reading.myWirelessFlag = true;
	// A full signal gives icon 5 on a machine with a battery, so the -1 below can only come from
	// the missing battery.
	reading.mySignal = 1.0f;
	const PL_LaptopOverlay::Picture picture = PL_LaptopOverlay::Compose(reading, true, true, 0);
	EXPECT_EQ(-1, picture.myBatteryIcon);
	EXPECT_EQ(-1, picture.myWlanIcon);
	EXPECT_TRUE(picture.myText.empty());
}

TEST_F(PL_LaptopOverlayTest, OnMainsBelowFullTheIconsCycleEvery800Milliseconds)
{
	// No energy or draw is listed, so the time left stays unknown at -1 and no text is shown. The
	// cycle starts at icon 2, one below the icon 3 that 50 % gives off the mains.
	Supplies({{"AC", "Mains", "online=1"}, {"BAT0", "Battery", "capacity=50"}});
	const PL_LaptopOverlay::Reading reading = PL_LaptopOverlay::ReadMachine();
	ASSERT_TRUE(reading.myBatteryFlag);
	EXPECT_EQ(-1, reading.mySecondsLeft);
	const s32 expected[] = {2, 3, 4, 5, 2, 3};
	for (u64 step = 0; step < 6; ++step)
	{
		// Samples the last millisecond of each step: 799 still shows the first icon and 1599 the
		// second. Four icons make a round of 3200 ms, so step 4, at 3999, is back at icon 2.
		const PL_LaptopOverlay::Picture picture = PL_LaptopOverlay::Compose(reading, true, true, step * 800 + 799);
		EXPECT_EQ(expected[step], picture.myBatteryIcon) << step;
		EXPECT_TRUE(picture.myText.empty());
	}
	// The frame clock drives it: one frame per step.
	PL_LaptopOverlay overlay(nullptr, nullptr);
	for (u64 step = 0; step < 4; ++step)
	{
		// 800 seconds are 250 whole rounds of 3200 ms, so the overlay starts at the first icon
		// too. The extra 0.1 s keeps each sample away from a step's edge, where rounding could tip
		// it into the neighbouring icon.
		QI_Time::ourRealCurrentTime = 800.0 + 0.8 * f64(step) + 0.1;
		EXPECT_EQ(expected[step], overlay.ComposeFrame().myBatteryIcon) << step;
	}
}

TEST_F(PL_LaptopOverlayTest, TheOptionsSwitchEachHalfAndTheSignalPicksTheWirelessIcon)
{
	PL_LaptopOverlay::Reading reading;
	reading.myBatteryFlag = true;
	reading.mySecondsLeft = 5415;
	reading.myLevel = 0.5f;
	reading.myWirelessFlag = true;
	for (const auto& [signal, icon] : {std::pair{1.0f, 5}, {0.0f, 0}, {0.5f, 3}, {0.99f, 5}})
	{
		reading.mySignal = signal;
		EXPECT_EQ(icon, PL_LaptopOverlay::Compose(reading, true, true, 0).myWlanIcon) << signal;
	}
	// The signal is still 0.99 from the loop's last pass, hence wireless icon 5 with the battery
	// half off.
	const PL_LaptopOverlay::Picture noBattery = PL_LaptopOverlay::Compose(reading, false, true, 0);
	EXPECT_EQ(-1, noBattery.myBatteryIcon);
	EXPECT_TRUE(noBattery.myText.empty());
	EXPECT_EQ(5, noBattery.myWlanIcon);
	EXPECT_EQ(-1, PL_LaptopOverlay::Compose(reading, true, false, 0).myWlanIcon);
	// The switch alone is not enough: a machine without wireless shows no icon either.
	reading.myWirelessFlag = false;
	EXPECT_EQ(-1, PL_LaptopOverlay::Compose(reading, true, true, 0).myWlanIcon);
}

// The screen set's overlay over the demo data's "myMobileOverlay".
class PL_LaptopOverlayScreensTest : public PL_FrontEndTest
{
};

TEST_F(PL_LaptopOverlayScreensTest, NoLaptopIconsDrawsNothingUntilTheConsoleSetsLaptopIcons)
{
	TestTempFolder power;
	// BAT0 comes up once for each of its fields; its folder then exists already and its "type"
	// file is written again with the same text.
	for (const auto& [name, type, file, value] : {std::tuple{"AC", "Mains", "online", "0"}, {"BAT0", "Battery", "capacity", "50"},
			 {"BAT0", "Battery", "energy_now", "5415"}, {"BAT0", "Battery", "power_now", "3600"}})
	{
		std::filesystem::create_directories(std::filesystem::path(power.Path()) / name);
		std::ofstream(std::filesystem::path(power.Path()) / name / "type") << type << "\n";
		std::ofstream(std::filesystem::path(power.Path()) / name / file) << value << "\n";
	}
	// Has to live until the old folder is put back at the end, as the global points into it.
	const std::string powerPath = power.Path();
	const char* oldFolder = PL3D_ClientMetrics::ourPowerSupplyFolder;
	PL3D_ClientMetrics::ourPowerSupplyFolder = powerPath.c_str();
	// Parsed before Create makes the overlay, which therefore starts disabled.
	ASSERT_TRUE(QC_CommandLine::Parse("tvn -nolaptopicons"));
	QR_Console console;
	QR_Console* previous = QR_Console::ourConsole;
	QR_Console::ourConsole = &console;
	// The log names textures by number, so they are listed in icon order: battery icon 3 is logged
	// as "texture 3".
	for (s32 i = 0; i < 6; ++i)
		myDrawer.myTextures.push_back("gui/frontend/battery_" + std::to_string(i) + ".tga");
	PLCO_GameOptions options;
	// With the wireless half off, a draw can log only the battery's icon.
	options.myShowBatteryLevelsFlag = true;
	options.myShowWirelessFlag = false;
	PL_FrontEndContext context;
	FillContext(context);
	context.myGameOptions = &options;
	myScreens.reset(PL_GlobalGui::Create(context, "Menu_Main", ""));
	ASSERT_NE(nullptr, myScreens);
	PL_LaptopOverlay* overlay = myScreens->GetLaptopOverlay();
	ASSERT_NE(nullptr, overlay);
	EXPECT_EQ("gui/frontend/battery_3.tga", overlay->GetBatteryIcon(3));
	EXPECT_EQ("gui/frontend/wlan_5.tga", overlay->GetWlanIcon(5));
	EXPECT_FALSE(overlay->IsEnabled());
	// Drops what making the screens may have logged, so that only the overlay's own draws count.
	myDrawer.myLog.clear();
	overlay->Draw();
	EXPECT_TRUE(myDrawer.myLog.empty());
	ASSERT_NE(nullptr, console.FindVariable("LaptopIcons"));
	console.ExecCommand("LaptopIcons true", false);
	EXPECT_TRUE(overlay->IsEnabled());
	overlay->Draw();
	ASSERT_EQ(1u, myDrawer.myLog.size());
	EXPECT_EQ("texture 3 0xffffffff", myDrawer.myLog[0]);
	// The screens go while the console and the folder are still in place, since the overlay takes
	// its variable out of that console; the globals are put back after that.
	myScreens.reset();
	EXPECT_EQ(nullptr, console.FindVariable("LaptopIcons")) << "the overlay withdraws its variable";
	QR_Console::ourConsole = previous;
	PL3D_ClientMetrics::ourPowerSupplyFolder = oldFolder;
	QC_CommandLine::Destroy();
}
