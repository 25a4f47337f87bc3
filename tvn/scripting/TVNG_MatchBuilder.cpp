/*
 * Assembles a playable match in dependency order: global unit values, unit types, the other type
 * sets, then the game, its mode and the script host. BuildGame gathers pointers to the builder's
 * own members in a setup and hands it to PLG_Game, so those members have to stay alive until
 * DestroyGame has run. The setup also carries callbacks that make modes and start the script host
 * when the game asks for them. LoadMission comes first, as BuildGame reads the file names and map
 * data from myMission.
 */
#include "TVNG_MatchBuilder.h"

#include "Ice.h"
#include "PLCO_CloudType.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_GlobalUnitValues.h"
#include "PLCO_Map.h"
#include "PLCO_UnitTypeSet.h"
#include "PLG_Game.h"
#include "TVNG_PythonGameMode.h"
#include "TVNG_PythonServer.h"
#include "TVNO_DeployableType.h"
#include "TVNO_PropTypeSet.h"
#include "TVNO_SupportManager.h"
#include "TVNO_TypeLists.h"

// mySettings is declared before myMission, so it is already constructed when its address is passed
// on and is destroyed after it.
TVNG_MatchBuilder::TVNG_MatchBuilder()
	: myMission(&mySettings)
{
}

TVNG_MatchBuilder::~TVNG_MatchBuilder()
{
	DestroyGame();
	// The type sets are plain pointers, deleted by hand once the game is gone; the global values
	// go after the unit types that were created with them.
	PLCO_UnitTypeSet::Destroy(myUnitTypes);
	TVNO_BuildingTypeSet::Delete(myBuildingTypes);
	TVNO_PropTypeSet::Delete(myPropTypes);
	myDeployableTypes.DeleteAll();
	myCloudTypes.DeleteAll();
	myGlobals.reset();
	myMission.Clear();
}

bool TVNG_MatchBuilder::LoadMission(const char* aMissionFile)
{
	return myMission.InitFromData(aMissionFile);
}

TVNG_MatchBuilder::Result TVNG_MatchBuilder::BuildGame(const Options& anOptions)
{
	myScriptHostFailedFlag = false;
	myGlobals.reset(PLCO_GlobalUnitValues::Create(myMission.GetAgentTypesFile()));
	myUnitTypes = myGlobals ? PLCO_UnitTypeSet::Create(&myMission, nullptr, myGlobals.get(), !anOptions.mySinglePlayerFlag) : nullptr;
	if (!myUnitTypes)
		return NO_UNIT_TYPES;
	PLG_Game::Setup setup;
	if (anOptions.myPresetTeamsFlag)
	{
		if (!myPresetTeams.InitFromData(Ice::GetMember(myMission.GetMapData(), "myMissionStats.myPresetTeams", Ice::FAIL_LOG)))
			return NO_PRESET_TEAMS;
		setup.myPresetTeams = &myPresetTeams;
	}
	setup.myMission = &myMission;
	setup.myUnitTypes = myUnitTypes;
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	const Ice* dataRoot = directory ? directory->GetDataRoot() : nullptr;
	myBuildingTypes = TVNO_BuildingTypeSet::Create(&myMission, dataRoot);
	setup.myBuildingTypes = myBuildingTypes;
	myPropTypes = TVNO_PropTypeSet::Create(&myMission, dataRoot);
	setup.myPropTypes = myPropTypes;
	(void)myDeployableTypes.Init(4, 4);
	// The setup gets the array only when the types could be made; otherwise its pointer keeps its
	// default. The cloud types below do the same.
	if (TVNO_CreateDeployableTypes(myDeployableTypes, *myUnitTypes))
		setup.myDeployableTypes = &myDeployableTypes;
	if (TVNO_CreateCloudTypes(myCloudTypes, *myUnitTypes, TVNO_SupportManager::GetInstance()))
		setup.myCloudTypes = &myCloudTypes;
	setup.myGlobalUnitValues = myGlobals.get();
	setup.mySinglePlayerFlag = anOptions.mySinglePlayerFlag;
	if (!anOptions.myModeScriptModule.empty())
	{
		// Copies, because the callback captures them by value and so does not depend on anOptions
		// staying alive.
		const std::string module = anOptions.myModeScriptModule;
		const std::string className = anOptions.myModeScriptClass;
		setup.myGameModeMaker = [module, className](const Ice*) -> TVNG_GameMode* { return new TVNG_PythonGameMode(nullptr, module.c_str(), className.c_str()); };
	}
	setup.myScriptedModeMaker = [](const Ice* aSettings) -> TVNG_GameMode* { return new TVNG_PythonGameMode(aSettings); };
	setup.myMapList = anOptions.myMapList;
	if (anOptions.myServerScriptFlag)
	{
		const std::string scriptFile = anOptions.myServerScriptFile;
		// The callback captures this, so it must not be called after the builder is gone.
		setup.myScriptHostStarter = [this, scriptFile] { return PrivStartScriptHost(scriptFile); };
	}
	myGame.reset(PLG_Game::Create(setup));
	if (!myGame || !myGame->CreateGameMode())
		return NO_GAME;
	myGame->myHostedFlag = !anOptions.mySinglePlayerFlag;
	// Craters dig at most 12 steps deep in single player, 126 in a hosted
	// match.
	PLCO_Map::SetDeformationLimit(anOptions.mySinglePlayerFlag ? ourSinglePlayerCraterDepth : PLCO_Map::ourDefaultDeformationLimit);
	// A loading game has started it already.
	return myGame->StartScriptHost() ? BUILT : NO_SCRIPT_HOST;
}

void TVNG_MatchBuilder::DestroyGame()
{
	// The game's units and mode may hold objects of the script's modules.
	myGame.reset();
	myScriptHost.reset();
}

bool TVNG_MatchBuilder::PrivStartScriptHost(const std::string& aServerScriptFile)
{
	const char* missionScript = myMission.GetPythonServerScript();
	// A file named in the options wins over the mission's script; with neither, the name passed on
	// is empty.
	const std::string script = aServerScriptFile.empty() ? std::string(missionScript ? missionScript : "") : aServerScriptFile;
	myScriptHost.reset(TVNG_PythonServer::Create(script.c_str(), myMission.GetPythonServerAutogenScript()));
	// BuildGame clears this flag at its start, so after NO_GAME it tells a failed script host from
	// other causes.
	myScriptHostFailedFlag = !myScriptHost;
	return myScriptHost != nullptr;
}
