// The world's tests: the demo harbor loaded as the game loads it (the common
// game data's DemoMap fixture), the harbor mission made current, a console
// (QR_Console::ourConsole) and the recording renderer in place. Every log
// line of a test is in myLog. The command line is empty unless a test parses
// its own (ParseOptions), and is destroyed again afterwards.
#pragma once

#include "PL3D_World.h"

#include "MapRenderer.h"
#include "PL3D_Rep.h"

#include "PLCO_MissionInfo.h"
#include "QC_CommandLine.h"
#include "QR_Console.h"
#include "QR_RecordingRender.h"

#include "PLCO_DemoMapFixture.h"

#include <memory>

class PL3D_WorldTest : public DemoMap
{
protected:
	void SetUp() override
	{
		DemoMap::SetUp();
		PLCO_MissionInfo::SetCurrent(ourMission);
		QR_Render::ourRenderer = &myRender;
		QR_Console::ourConsole = &myConsole;
		QC_CommandLine::Destroy();
	}
	void TearDown() override
	{
		myWorld.reset();
		QC_CommandLine::Destroy();
		QR_Console::ourConsole = nullptr;
		QR_Render::ourRenderer = nullptr;
		PLCO_MissionInfo::SetCurrent(nullptr);
		DemoMap::TearDown();
	}

	static void ParseOptions(const char* anOptions)
	{
		QC_CommandLine::Destroy();
		ASSERT_TRUE(QC_CommandLine::Parse(anOptions));
	}

	PL3D_World& MakeWorld()
	{
		myWorld = std::make_unique<PL3D_World>();
		return *myWorld;
	}
	// A world loaded with the harbor (Init with the default cube map and no
	// water data).
	PL3D_World& LoadWorld()
	{
		PL3D_World& world = MakeWorld();
		EXPECT_TRUE(world.Init(myMap, nullptr, nullptr)) << myLog.Joined();
		return world;
	}

	QR_RecordingRender myRender;
	QR_Console myConsole;
	std::unique_ptr<PL3D_World> myWorld;
};
