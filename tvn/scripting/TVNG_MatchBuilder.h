// A match of a mission built from its data as the game builds one: the
// mission with its settings, the global unit values and the unit types, the
// building, prop, deployable and cloud types, the game with its game mode
// and, when asked for, the server script host of the mission. The program's
// play modes and the tools that play whole matches (matchsim, the match fuzz
// targets) build theirs here. A mode name that is none of the four built-in
// ones plays the scripted mode (TVNG_PythonGameMode) of that name's entry of
// the mode list; its class is imported from the running interpreter's search
// path, so the caller starts the interpreter first.
//
// Two steps: LoadMission reads the mission; the caller then makes the map
// and its navigation mesh (PLCO_Map, TVNO_NavMeshManager), which stay the
// caller's, and fills the settings (GetSettings) before BuildGame makes the
// rest. Built while a save loads, the game takes its state from the save
// (FinishLoad is the caller's).
//
// Ownership: the builder owns everything it made; the game goes first
// (DestroyGame, also run by the destructor), then the script host, then the
// type sets. Player objects that joined the game must outlive DestroyGame.
// Main thread only.
#pragma once

#include "PLCO_MissionInfo.h"
#include "PLCO_TeamPair.h"
#include "QC_GrowingArray.h"
#include "TVNO_GameSetup.h"
#include "TVNO_PresetTeamInfo.h"

#include <memory>
#include <string>

class Ice;
class PLCO_CloudType;
class PLCO_GlobalUnitValues;
class PLCO_UnitTypeSet;
class PLG_Game;
class TVNG_PythonServer;
class TVNO_BuildingTypeSet;
class TVNO_DeployableType;
class TVNO_MapList;
class TVNO_PropTypeSet;

class TVNG_MatchBuilder
{
public:
	// The ground's deformation limit of a single-player match (a hosted one
	// keeps the map's default).
	static constexpr s32 ourSinglePlayerCraterDepth = 12;

	struct Options
	{
		// A single-player match; otherwise a hosted one, whose unit types
		// are those of a multiplayer match.
		bool mySinglePlayerFlag = false;
		// The preset team table of the mission ("myMissionStats.myPresetTeams").
		bool myPresetTeamsFlag = false;
		// The module and class of a scripted mode that every mode name
		// plays, in place of the mission's mode (empty: the mission's mode,
		// a scripted one named by its entry of the mode list).
		std::string myModeScriptModule;
		std::string myModeScriptClass;
		// The match runs the mission's server script (with its generated
		// script, when the mission names one) ...
		bool myServerScriptFlag = false;
		// ... or this one in its place (empty: the mission's).
		std::string myServerScriptFile;
		// A hosted match's map list, by which its game information names
		// the map (borrowed; null: none).
		TVNO_MapList* myMapList = nullptr;
	};

	// What BuildGame made of the match; each failure leaves what was made
	// before it for the destructor.
	enum Result : s32
	{
		BUILT,
		NO_UNIT_TYPES,
		NO_PRESET_TEAMS,
		// The game or its game mode could not be built (a game built while
		// a load runs starts its script host itself: see
		// HasScriptHostFailed).
		NO_GAME,
		NO_SCRIPT_HOST,
	};

	TVNG_MatchBuilder();
	~TVNG_MatchBuilder();
	TVNG_MatchBuilder(const TVNG_MatchBuilder&) = delete;
	TVNG_MatchBuilder& operator=(const TVNG_MatchBuilder&) = delete;

	// Reads the mission file (a path in the data folder); false when it
	// does not load.
	[[nodiscard]] bool LoadMission(const char* aMissionFile);
	// The rest of the match, in the game's order, from the loaded mission
	// and the settings; sets the process-wide ground deformation limit of
	// the kind of match.
	[[nodiscard]] Result BuildGame(const Options& anOptions);
	// Deletes the game, then the script host; nothing when there is none.
	void DestroyGame();

	// Read by the mission and by BuildGame; fill before BuildGame.
	TVNO_GameSetup& GetSettings() { return mySettings; }
	PLCO_MissionInfo& GetMission() { return myMission; }
	// The team pair of the match's player objects.
	PLCO_TeamPair& GetTeams() { return myTeams; }
	// Null before BuildGame made them.
	PLG_Game* GetGame() const { return myGame.get(); }
	PLCO_UnitTypeSet* GetUnitTypes() const { return myUnitTypes; }
	const QC_GrowingArray<PLCO_CloudType*>& GetCloudTypes() const { return myCloudTypes; }
	// The script host was asked to start and did not.
	bool HasScriptHostFailed() const { return myScriptHostFailedFlag; }

private:
	bool PrivStartScriptHost(const std::string& aServerScriptFile);

	TVNO_GameSetup mySettings;
	PLCO_MissionInfo myMission;
	std::unique_ptr<PLCO_GlobalUnitValues> myGlobals;
	PLCO_UnitTypeSet* myUnitTypes = nullptr;
	// The buildings of the map are made from these.
	TVNO_BuildingTypeSet* myBuildingTypes = nullptr;
	// The map's destroyable props (its bridge among them) are made from these.
	TVNO_PropTypeSet* myPropTypes = nullptr;
	// The deployables that abilities place are made from these.
	QC_GrowingArray<TVNO_DeployableType*> myDeployableTypes;
	// The clouds that shots, deaths, abilities and spawners release are
	// made from these.
	QC_GrowingArray<PLCO_CloudType*> myCloudTypes;
	TVNO_PresetTeamInfo myPresetTeams;
	PLCO_TeamPair myTeams;
	std::unique_ptr<PLG_Game> myGame;
	std::unique_ptr<TVNG_PythonServer> myScriptHost;
	bool myScriptHostFailedFlag = false;
};
