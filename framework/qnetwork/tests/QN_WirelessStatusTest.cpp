/*
 * Runs the wireless and power queries of QN_WinsockNet against a temporary folder that stands in
 * for the system root, and a scripted clock. The fixture installs both before each test, helpers
 * write the files a Linux kernel would show, and the tests compare the answers. Order matters:
 * QN_NetworkReport::Build has to see the adapter's files before the signal can be asked for, and
 * the clock has to move on a full second before a rewritten signal file is read again.
 */
#include "QN_NetworkReport.h"
#include "QN_WinsockNet.h"

#include "LogCapture.h"
#include "QN_TestSupport.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
	// A fake system root: a wireless adapter wlan0 (when asked for) and
	// the power supplies the test writes.
	class QN_WirelessStatusTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			QN_SystemSources sources;
			sources.myRoot = myRoot.Path().c_str();
			sources.myClock = &myClock;
			QN_SetSystemSources(sources);
			// The signal cache lives for the process: every test starts a
			// second far from the others'.
			static u32 ourStart = 1000000;
			// The static outlives the fixture objects: the first test starts at 2000000 ms, the
			// next at 3000000.
			ourStart += 1000000;
			myClock.myMilliseconds = ourStart;
		}
		void TearDown() override
		{
			// The installed sources point at myClock, which dies with the fixture, so the defaults
			// go back first.
			QN_SetSystemSources(QN_SystemSources());
			// Forget this root's adapter.
			QN_NetworkReport::ForgetWirelessDevice();
		}

		void AddWirelessAdapter()
		{
			const std::string folder = myRoot.Path() + "/sys/class/net/wlan0";
			std::filesystem::create_directories(folder + "/wireless");
			TestTempFolder::Write(folder + "/type", "1\n");
			TestTempFolder::Write(folder + "/flags", "0x1003\n");
			TestTempFolder::Write(folder + "/mtu", "1500\n");
			TestTempFolder::Write(folder + "/operstate", "up\n");
			// The adapter is found by a report, so the files must be complete before this call.
			QN_NetworkReport::Build();
			ASSERT_TRUE(QN_WinsockNet::HasWireless());
		}
		// Replaces the whole table with the two header lines and one row, so naming another device
		// leaves wlan0 without a row. The level gets a dot behind it: "-50" is written as "-50.".
		void WriteSignal(const char* aDevice, const char* aLevel)
		{
			std::filesystem::create_directories(myRoot.Path() + "/proc/net");
			TestTempFolder::Write(myRoot.Path() + "/proc/net/wireless",
				std::string("Inter-| sta-|   Quality        |   Discarded packets               | Missed | WE\n"
							" face | tus | link level noise |  nwid  crypt   frag  retry   misc | beacon | 22\n ") +
					aDevice + ": 0000   54.  " + aLevel + ".  -256        0      0      0      0     10        0\n");
		}
		// Turns a list of name=value entries parted by semicolons into one file each:
		// "type=Mains;online=1" writes a file type holding Mains and a file online holding 1.
		void WriteSupply(const char* aName, const std::string& aFiles)
		{
			const std::string folder = myRoot.Path() + "/sys/class/power_supply/" + aName;
			std::filesystem::create_directories(folder);
			size_t start = 0;
			while (start < aFiles.size())
			{
				// The last entry has no semicolon: find gives npos, and substr then stops at the
				// end of the string.
				size_t end = aFiles.find(';', start);
				const std::string entry = aFiles.substr(start, end - start);
				const size_t equals = entry.find('=');
				TestTempFolder::Write(folder + "/" + entry.substr(0, equals), entry.substr(equals + 1) + "\n");
				// npos + 1 would wrap to 0 and start the list over without end.
				start = end == std::string::npos ? aFiles.size() : end + 1;
			}
		}

		TestTempFolder myRoot;
		QN_Test::ScriptedNetClock myClock;
	};
}

TEST_F(QN_WirelessStatusTest, SignalQualityFromTheLevelInDbm)
{
	AddWirelessAdapter();
	struct Case
	{
		const char* myLevel;
		f32 myQuality;
	};
	// The expected values follow (level + 100) / 50 with a ceiling of 1: -90 gives 10 / 50 = 0.2
	// and -97 gives 0.06. At -98 the formula would give 0.04, but 0 is expected.
	const Case cases[] = {{"-50", 1.0f}, {"-30", 1.0f}, {"-90", 0.2f}, {"-97", 0.06f}, {"-98", 0.0f}, {"-110", 0.0f}};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myLevel);
		WriteSignal("wlan0", test.myLevel);
		// Without this step the cached quality of the case before would come back.
		myClock.Advance(1000);
		EXPECT_FLOAT_EQ(QN_WinsockNet::GetWirelessSignalStrength(), test.myQuality);
	}
}

TEST_F(QN_WirelessStatusTest, SignalIsQueriedAtMostOnceASecondAndAFailureForgetsTheAdapter)
{
	AddWirelessAdapter();
	WriteSignal("wlan0", "-60");
	EXPECT_FLOAT_EQ(QN_WinsockNet::GetWirelessSignalStrength(), 0.8f);
	WriteSignal("wlan0", "-90");
	myClock.Advance(999);
	EXPECT_FLOAT_EQ(QN_WinsockNet::GetWirelessSignalStrength(), 0.8f) << "within the second: the cached value";
	// 999 + 1 makes exactly 1000 ms since the first query, the earliest moment a new one is due.
	myClock.Advance(1);
	EXPECT_FLOAT_EQ(QN_WinsockNet::GetWirelessSignalStrength(), 0.2f);

	LogCapture capture;
	// The table now lacks wlan0, so the next query fails.
	WriteSignal("wlan1", "-60");
	myClock.Advance(1000);
	EXPECT_FLOAT_EQ(QN_WinsockNet::GetWirelessSignalStrength(), 0.0f);
	EXPECT_EQ(capture.CountEndingWith("Failed to query wireless strength."), 1);
	EXPECT_FALSE(QN_WinsockNet::HasWireless());
	// Another full second, so that the unchanged log count cannot be put down to the cache.
	myClock.Advance(1000);
	EXPECT_FLOAT_EQ(QN_WinsockNet::GetWirelessSignalStrength(), 0.0f);
	EXPECT_EQ(capture.CountEndingWith("Failed to query wireless strength."), 1) << "no adapter, no more queries";
}

TEST_F(QN_WirelessStatusTest, PowerStatusFromTheBatteryAndTheMains)
{
	struct Case
	{
		const char* myName;
		const char* myBattery;
		const char* myMains;
		s32 mySecondsLeft;
		f32 myFraction;
	};
	// Seconds left are -1 on mains and 60 when the battery gives no rate. Otherwise they are the
	// store over the rate, in hours: 20000000 / 10000000 is 2 hours or 7200 s, and 1000000 /
	// 4000000 is a quarter hour or 900 s. A capacity of 150 counts as 1.0.
	const Case cases[] = {
		{"on mains", "type=Battery;capacity=80;status=Charging", "type=Mains;online=1", -1, 0.8f},
		{"full on mains", "type=Battery;capacity=100;status=Full", "type=Mains;online=1", -1, 1.0f},
		{"on battery, time unknown", "type=Battery;capacity=40;status=Discharging", "type=Mains;online=0", 60, 0.4f},
		{"on battery, energy and power", "type=Battery;capacity=50;status=Discharging;energy_now=20000000;power_now=10000000",
			"type=Mains;online=0", 7200, 0.5f},
		{"on battery, charge and current", "type=Battery;capacity=150;status=Discharging;charge_now=1000000;current_now=4000000",
			"type=Mains;online=0", 900, 1.0f},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myName);
		// Files are written one by one, so energy_now and power_now of one case would otherwise
		// linger into the next.
		std::filesystem::remove_all(myRoot.Path() + "/sys/class/power_supply");
		WriteSupply("AC", test.myMains);
		WriteSupply("BAT0", test.myBattery);
		s32 seconds = 0;
		f32 fraction = 0.0f;
		// The flag and the signal start at values that show whether the call wrote them: true has
		// to become false, and -1 has to stay.
		bool wirelessFlag = true;
		f32 signal = -1.0f;
		ASSERT_TRUE(QN_WinsockNet::GetPowerStatus(seconds, fraction, wirelessFlag, signal));
		EXPECT_EQ(seconds, test.mySecondsLeft);
		EXPECT_FLOAT_EQ(fraction, test.myFraction);
		EXPECT_FALSE(wirelessFlag) << "no wireless adapter";
		EXPECT_EQ(signal, -1.0f) << "the signal is left alone without wireless";
		EXPECT_TRUE(QN_WinsockNet::HasBattery());
	}

	// A desktop: mains only, or no supplies at all.
	std::filesystem::remove_all(myRoot.Path() + "/sys/class/power_supply");
	WriteSupply("AC", "type=Mains;online=1");
	s32 seconds = 0;
	f32 fraction = 0.0f;
	bool wirelessFlag = false;
	f32 signal = 0.0f;
	EXPECT_FALSE(QN_WinsockNet::GetPowerStatus(seconds, fraction, wirelessFlag, signal));
	EXPECT_FALSE(QN_WinsockNet::HasBattery());
	std::filesystem::remove_all(myRoot.Path() + "/sys");
	EXPECT_FALSE(QN_WinsockNet::GetPowerStatus(seconds, fraction, wirelessFlag, signal));

	// With a wireless adapter the signal comes along.
	WriteSupply("BAT0", "type=Battery;capacity=10;status=Discharging");
	AddWirelessAdapter();
	WriteSignal("wlan0", "-75");
	myClock.Advance(1000);
	ASSERT_TRUE(QN_WinsockNet::GetPowerStatus(seconds, fraction, wirelessFlag, signal));
	EXPECT_TRUE(wirelessFlag);
	// -75 gives 25 / 50.
	EXPECT_FLOAT_EQ(signal, 0.5f);
}
