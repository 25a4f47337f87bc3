// The demo harbor mission read as a play mode reads it, for tests that need a
// whole mission: a fresh copy of the demo data of data/ becomes the working
// folder, its Zadiv sources compile on load, and the data directory, the
// player roles and the mission are loaded (Load; false with the reason in
// the caller's log). The destructor releases them, checks that the copy's
// shared files were not written in place (PLCO_DemoSources.h) and returns to
// the previous working folder. The match settings record is the
// mission's.
#pragma once

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_MissionInfo.h"
#include "QC_CommandLine.h"
#include "TVNO_GameSetup.h"
#include "TVNO_RoleManager.h"
#include "ZadivToIce.h"

#include "PLCO_DemoSources.h"
#include "TestTempFolder.h"

#include <filesystem>
#include <string>

class PLCO_DemoHarborMission
{
public:
	PLCO_DemoHarborMission()
	{
		QC_CommandLine::Destroy();
		myPreviousFolder = std::filesystem::current_path();
		PLCO_CopyDemoSources(myFolder.Path() + "/data");
		std::filesystem::current_path(myFolder.Path() + "/data");
		ZadivToIce::Install();
	}
	~PLCO_DemoHarborMission()
	{
		myMission.Clear();
		TVNO_RoleManager::Destroy();
		PLCO_DataDirectory::Destroy();
		ZadivToIce::Uninstall();
		PLCO_CheckDemoCopy(myFolder.Path() + "/data");
		std::error_code ignored;
		std::filesystem::current_path(myPreviousFolder, ignored);
	}
	PLCO_DemoHarborMission(const PLCO_DemoHarborMission&) = delete;
	PLCO_DemoHarborMission& operator=(const PLCO_DemoHarborMission&) = delete;

	[[nodiscard]] bool Load()
	{
		const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
		if (!directory || !TVNO_RoleManager::Create(directory->GetDataRoot()))
			return false;
		return myMission.InitFromData("maps/harbor/harbor.ice");
	}

	TestTempFolder myFolder;
	std::filesystem::path myPreviousFolder;
	TVNO_GameSetup mySettings;
	PLCO_MissionInfo myMission{ &mySettings };
};
