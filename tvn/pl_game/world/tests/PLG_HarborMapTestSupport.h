// A game test on the demo harbor's map: the unit types, the map and its
// navigation mesh are loaded for each test and go with it. The command line
// starts empty and is emptied again afterwards, so that a test that gives
// the game a switch leaves no trace.
#pragma once

#include "PLCO_Map.h"
#include "QC_CommandLine.h"
#include "QC_ImageFactory.h"
#include "TVNO_NavMeshManager.h"

#include "PLG_GameTestSupport.h"

#include <string>

class PLG_HarborMapTest : public PLG_GameTest
{
protected:
	void SetUp() override
	{
		PLG_GameTest::SetUp();
		QC_CommandLine::Destroy();
		LoadUnitTypes();
		ASSERT_TRUE(QC_ImageFactory::Create());
		ASSERT_TRUE(PLCO_Map::Create(myMission)) << myLog.Joined();
		const std::string harbor = std::string(TVN_SOURCE_DIR) + "/data/maps/harbor/";
		ASSERT_NE(TVNO_NavMeshManager::Create(harbor.c_str()), nullptr) << myLog.Joined();
	}
	void TearDown() override
	{
		myGame.reset();
		QC_CommandLine::Destroy();
		TVNO_NavMeshManager::Destroy();
		PLCO_Map::Release();
		PLG_GameTest::TearDown();
	}
};
