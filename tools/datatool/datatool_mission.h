// The "mission" mode of datatool: loads a mission the way a play mode does
// and prints what its players get (see datatool_mission.cpp).
#pragma once

#include "PLCO_MissionInfo.h"
#include "QC_Types.h"
#include "TVNO_GameSetup.h"

#include <map>
#include <memory>
#include <string>

class PLCO_DataDirectory;
class PLCO_GlobalUnitValues;
class PLCO_UnitTypeSet;

// A mission loaded with what a play mode loads first: the data directory
// "directory.ice", its player roles, the mission, its global unit values and
// unit types, and the names of the unit-type file's hashes. Everything goes
// (and the conversion is uninstalled) with the object.
struct DataToolLoadedMission
{
	DataToolLoadedMission();
	~DataToolLoadedMission();
	DataToolLoadedMission(const DataToolLoadedMission&) = delete;
	DataToolLoadedMission& operator=(const DataToolLoadedMission&) = delete;

	// False, with the reason on the standard error, when a part did not load.
	bool Load(const char* aMissionFile);

	TVNO_GameSetup mySettings;
	PLCO_MissionInfo myMission;
	const PLCO_DataDirectory* myDirectory = nullptr;
	std::string myUnitTypeFile;
	std::unique_ptr<PLCO_GlobalUnitValues> myGlobals;
	PLCO_UnitTypeSet* myUnitTypes = nullptr;
	std::map<u32, std::string> myUnitTypeNames;
};

// Prints the report of aMissionFile to the standard output; the exit status
// of datatool (0 done, 1 the mission or its unit types did not load).
int DataToolPrintMission(const char* aMissionFile);
