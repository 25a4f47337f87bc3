// The client metrics: the records of the machine and of the options, the
// frame statistics of a match, and nothing without the messaging service.
#include "PL3D_ClientMetrics.h"

#include "PL3D_RenderTestSupport.h"

#include "TestTempFolder.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace
{
	// The records sent, by key, with their batch's context.
	struct SentRecord
	{
		std::string myValue;
		s32 myContext;
	};
	std::map<std::string, SentRecord> ourSent;
	s32 ourBatches = 0;

	bool RecordBatch(const PL3D_ClientMetric* aRecords, u32 aCount, s32 aContext)
	{
		++ourBatches;
		for (u32 i = 0; i < aCount; ++i)
			ourSent[aRecords[i].myKey] = SentRecord{aRecords[i].myValue, aContext};
		return true;
	}
}

class PL3D_ClientMetricsTest : public PL3D_RenderTestBase
{
protected:
	void SetUp() override
	{
		PL3D_RenderTestBase::SetUp();
		ourSent.clear();
		ourBatches = 0;
		PL3D_ClientMetrics::ourStartedFlag = false;
		PL3D_ClientMetrics::ourPowerSupplyFolder = "/nonexistent";
	}
	void TearDown() override
	{
		PL3D_ClientMetrics::ourSender = nullptr;
		PL3D_ClientMetrics::ourStartedFlag = false;
		PL3D_ClientMetrics::ourPowerSupplyFolder = "/sys/class/power_supply";
		PL3D_RenderTestBase::TearDown();
	}
	static void Frames(s32 aCount, f32 aTime, bool aPlayingFlag, bool aLoadingFlag = false)
	{
		PL3D_MetricsFrame frame;
		frame.myFrameTime = aTime;
		frame.myPlayingFlag = aPlayingFlag;
		frame.myLoadingEventFlag = aLoadingFlag;
		for (s32 i = 0; i < aCount; ++i)
			PL3D_ClientMetrics::Update(frame);
	}
};

TEST_F(PL3D_ClientMetricsTest, StartSendsTheMachineAndTheOptions)
{
	MakeOptionsOfThisCard();
	ASSERT_TRUE(Create("-3d_nodevice"));
	PL3D_ClientMetrics::Start();
	EXPECT_EQ(0, ourBatches); // not logged in: nothing
	PL3D_ClientMetrics::ourSender = &RecordBatch;
	PL3D_ClientMetrics::Start();
	EXPECT_EQ(4, ourBatches);
	EXPECT_EQ("Unknown", ourSent["gpuvendor"].myValue);
	EXPECT_EQ(3, ourSent["gpuvendor"].myContext);
	EXPECT_EQ("Dummy", ourSent["rendertype"].myValue);
	EXPECT_EQ("2048", ourSent["#gpumem"].myValue);
	EXPECT_EQ("3.0", ourSent["pshadermax"].myValue);
	EXPECT_EQ("PCI", ourSent["agpmode"].myValue);
	EXPECT_EQ("0", ourSent["#laptop"].myValue);
	EXPECT_EQ(2, ourSent["#laptop"].myContext);
	EXPECT_EQ("640x480", ourSent["resolution"].myValue);
	EXPECT_EQ("1.1", ourSent["vshader"].myValue);
	EXPECT_EQ("1.4", ourSent["pshader"].myValue);
	EXPECT_EQ("0", ourSent["#dualscreen"].myValue);
	EXPECT_EQ(4, ourSent["#voipenabled"].myContext);
}

// A match is measured once its load was seen; its first frame only starts
// the measurement, rates count after 5 seconds, and leaving it sends them
// once. A match shorter than 5 seconds sends no rates.
TEST_F(PL3D_ClientMetricsTest, AMatchsFrameRatesAreSentWhenItEnds)
{
	MakeOptionsOfThisCard();
	ASSERT_TRUE(Create("-3d_nodevice"));
	PL3D_ClientMetrics::ourSender = &RecordBatch;
	PL3D_ClientMetrics::Start();
	ourSent.clear();
	Frames(10, 0.1f, true); // no load seen: not measured
	EXPECT_FALSE(PL3D_ClientMetrics::ourCollectingFlag);
	Frames(1, 0.0f, false, true); // the loading event
	Frames(1, 0.05f, true); // starts the measurement only
	Frames(99, 0.05f, true); // 4.95 s: not yet counted
	Frames(100, 0.025f, true); // 2.5 s at 40 frames per second
	EXPECT_TRUE(PL3D_ClientMetrics::ourCollectingFlag);
	Frames(1, 0.02f, false); // left the match
	EXPECT_EQ("40", ourSent["#fpsmin"].myValue);
	EXPECT_EQ("40", ourSent["#fpsmax"].myValue);
	EXPECT_EQ(3, ourSent["#fpsavg"].myContext);
	ourSent.clear();
	Frames(5, 0.02f, false);
	EXPECT_TRUE(ourSent.empty());

	Frames(1, 0.0f, false, true);
	Frames(50, 0.05f, true); // 2.5 s
	Frames(1, 0.02f, false);
	EXPECT_EQ(0u, ourSent.count("#fpsmin"));
}

// The power hook answers from the power-supply folder: a system battery
// off mains, a battery on mains, and a desktop (a mains supply, a device's
// own battery) without one.
TEST_F(PL3D_ClientMetricsTest, ThePowerHookReadsThePowerSupplyFolder)
{
	struct Supply
	{
		const char* myName;
		const char* myType;
		const char* myOnline;
		const char* myScope;
	};
	struct Case
	{
		std::vector<Supply> mySupplies;
		u8 myACLine;
		u8 myBatteryFlag;
	};
	const Case cases[] = {
		{{{"AC", "Mains", "0", ""}, {"BAT0", "Battery", "", ""}}, 0, 0},
		{{{"AC", "Mains", "1", ""}, {"BAT0", "Battery", "", ""}}, 1, 0},
		{{{"AC", "Mains", "1", ""}, {"hid-mouse", "Battery", "", "Device"}}, 1, 128},
		{{}, 1, 128},
	};
	TestTempFolder folder;
	s32 number = 0;
	for (const Case& c : cases)
	{
		const std::string root = folder.Path() + "/supplies" + std::to_string(number++);
		for (const Supply& supply : c.mySupplies)
		{
			const std::string path = root + "/" + supply.myName;
			std::filesystem::create_directories(path);
			std::ofstream(path + "/type") << supply.myType << "\n";
			if (*supply.myOnline)
				std::ofstream(path + "/online") << supply.myOnline << "\n";
			if (*supply.myScope)
				std::ofstream(path + "/scope") << supply.myScope << "\n";
		}
		PL3D_ClientMetrics::ourPowerSupplyFolder = root.c_str();
		u8 acLine = 255;
		u8 batteryFlag = 255;
		EXPECT_TRUE(PL3D_ClientMetrics::ReadPowerStatusHook(acLine, batteryFlag));
		EXPECT_EQ(c.myACLine, acLine) << root;
		EXPECT_EQ(c.myBatteryFlag, batteryFlag) << root;
	}
	PL3D_ClientMetrics::ourPowerSupplyFolder = "/nonexistent";
}
