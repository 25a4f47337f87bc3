// The demo map loaded as the game loads it, for the map's tests. Once per
// test suite the demo data of data/ is copied into a temporary folder (the
// working folder while the suite runs), its Zadiv sources are compiled on
// load and the harbor mission's information is read (LoadMission; tests
// read variants of the mission there with ReadMission). Each
// test then gets its own map: DemoMap creates the one map from the mission in
// SetUp and releases it in TearDown, collects every log line of the test in
// myLog, and leaves the game clock at 0 (Step advances it by an eighth of a
// second and runs the deformation update; DigCrater makes a whole crater;
// RemakeMap makes the map again from a variant of the mission).
// Tests in several files share the one fixture class.
#pragma once

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_Map.h"
#include "PLCO_MapOverlay.h"
#include "PLCO_MissionInfo.h"
#include "QC_CommandLine.h"
#include "QC_ImageFactory.h"
#include "QI_Time.h"
#include "TVNO_GameSetup.h"
#include "TVNO_RoleManager.h"
#include "ZadivToIce.h"

#include "LogCapture.h"
#include "PLCO_DemoSources.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class DemoMap : public ::testing::Test
{
public:
	// The demo data compiled and the harbor mission read, once per suite.
	static void SetUpTestSuite()
	{
		ourMission = LoadMission(ourLoadLines).release();
	}
	static void TearDownTestSuite()
	{
		delete ourMission;
		ourMission = nullptr;
		ZadivToIce::Uninstall();
		std::error_code ignored;
		if (!ourPreviousFolder.empty())
			std::filesystem::current_path(ourPreviousFolder, ignored);
		if (ourFolder)
			PLCO_CheckDemoCopy(ourFolder->Path() + "/data");
		ourFolder.reset();
	}

	// The harbor mission of a fresh copy of the demo data, read as the play
	// mode reads it; null, with the log in aLines, when it does not load. The
	// working folder stays in the copy (the map's files are named relative to
	// it) and the Zadiv converter stays installed until TearDownTestSuite.
	static std::unique_ptr<PLCO_MissionInfo> LoadMission(std::vector<std::string>& aLines)
	{
		ourFolder = std::make_unique<TestTempFolder>();
		ourPreviousFolder = std::filesystem::current_path();
		PLCO_CopyDemoSources(ourFolder->Path() + "/data");
		std::filesystem::current_path(ourFolder->Path() + "/data");
		const LogCapture log;
		QC_CommandLine::Destroy();
		ZadivToIce::Install();
		std::unique_ptr<PLCO_MissionInfo> mission = ReadMission("maps/harbor/harbor.ice");
		aLines = log.Lines();
		return mission;
	}

	// A mission file of the working folder, read as the play mode reads it
	// (data directory and roles made for the read and dropped after); null
	// when it does not load.
	static std::unique_ptr<PLCO_MissionInfo> ReadMission(const char* aMissionFile)
	{
		std::unique_ptr<PLCO_MissionInfo> mission = std::make_unique<PLCO_MissionInfo>(&ourSettings);
		const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
		bool okFlag = directory && TVNO_RoleManager::Create(directory->GetDataRoot());
		okFlag = okFlag && mission->InitFromData(aMissionFile);
		TVNO_RoleManager::Destroy();
		PLCO_DataDirectory::Destroy();
		if (!okFlag)
			mission.reset();
		return mission;
	}

protected:
	void SetUp() override
	{
		ASSERT_NE(ourMission, nullptr) << testing::PrintToString(ourLoadLines);
		ASSERT_TRUE(QC_ImageFactory::Create());
		ASSERT_TRUE(PLCO_Map::Create(*ourMission)) << myLog.Joined();
		myMap = PLCO_Map::GetInstance();
		ASSERT_NE(myMap, nullptr);
		QI_Time::ourCurrentTime = 0.0f;
	}
	void TearDown() override
	{
		if (myCrater)
			myCrater->Release();
		if (myBrush)
			myBrush->Release();
		PLCO_Map::Release();
		EXPECT_EQ(PLCO_Map::GetInstance(), nullptr);
		PLCO_Map::SetDeformationLimit(PLCO_Map::ourDefaultDeformationLimit);
	}

	// Steps the game clock by an eighth of a second (exact in floats) and
	// updates.
	void Step()
	{
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime.load() + 0.125f;
		myMap->UpdateDeformations();
	}

	// Drops the test's map and makes the one map from the mission file
	// aMissionFile of the working folder (a variant a test wrote) instead, as
	// myMap. Call it in ASSERT_NO_FATAL_FAILURE.
	void RemakeMap(const char* aMissionFile)
	{
		PLCO_Map::Release();
		myMap = nullptr;
		std::unique_ptr<PLCO_MissionInfo> mission = ReadMission(aMissionFile);
		ASSERT_NE(mission, nullptr) << myLog.Joined();
		ASSERT_TRUE(PLCO_Map::Create(*mission)) << myLog.Joined();
		myMap = PLCO_Map::GetInstance();
	}

	// A crater of the first explosion brush at radius 30 around aCentre, added
	// to the map and stepped until it is finished: myCrater, made from the
	// template myBrush (both released in TearDown). Call it once a test, in
	// ASSERT_NO_FATAL_FAILURE.
	void DigCrater(const QC_Vector3f& aCentre)
	{
		myBrush = myMap->GetExplosionBrush(0, 30.0f);
		ASSERT_NE(myBrush, nullptr);
		myCrater = myMap->GetCrater(30.0f, 0, aCentre, myBrush);
		ASSERT_NE(myCrater, nullptr);
		myMap->AddOverlay(myCrater);
		for (s32 step = 0; step < PLCO_MapOverlay::ourStepCount; ++step)
			Step();
		ASSERT_TRUE(myCrater->myFinishedFlag);
	}

	static inline std::unique_ptr<TestTempFolder> ourFolder;
	static inline std::filesystem::path ourPreviousFolder;
	static inline TVNO_GameSetup ourSettings;
	static inline PLCO_MissionInfo* ourMission = nullptr;
	static inline std::vector<std::string> ourLoadLines;

	// The logger runs while the fixture lives (from before SetUp to after
	// TearDown) and keeps every line of the test.
	LogCapture myLog;
	PLCO_Map* myMap = nullptr;
	PLCO_MapOverlay* myBrush = nullptr;
	PLCO_MapOverlay* myCrater = nullptr;
};
