/*
 * Loads a mission's data file and the files named in its map data, then answers lookups on them.
 * Init runs the whole sequence: it clears the old mission, opens the file, finds the map node, and
 * reads the side files, bounds, deployment, upkeep and experience. It then writes economy and
 * options into the shared match settings and loads the players. Most getters are plain lookups in
 * nodes that point inside the loaded files, so those nodes die with the files in Clear. Names
 * joined to the data folder pass through one shared buffer, which each new resolution overwrites.
 */
#include "PLCO_MissionInfo.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_DataFile.h"
#include "QC_Debug.h"
#include "QF_Path.h"
#include "TVNO_GameSetup.h"
#include "TVNO_RoleManager.h"

#include <cmath>
#include <cstring>

namespace
{
	// Not owned: SetCurrent only stores the pointer, and the destructor takes it back if it still
	// names the dying object.
	PLCO_MissionInfo* ourCurrentMission = nullptr;

	// These four helpers log a failed lookup. Code for which a missing member is normal calls Ice
	// with FAIL_SILENT directly.
	const Ice* locNode(const Ice* aNode, const char* aName) { return Ice::GetMember(aNode, aName, Ice::FAIL_LOG); }
	const char* locText(const Ice* aNode, const char* aName) { return Ice::GetMemberValue(aNode, aName, Ice::FAIL_LOG); }
	// The integer and float getters take their arguments in the reverse order: mode, name, node.
	s32 locInt(const Ice* aNode, const char* aName) { return Ice::GetMemberValueInt(Ice::FAIL_LOG, aName, aNode); }
	f32 locFloat(const Ice* aNode, const char* aName) { return Ice::GetMemberValueFloat(Ice::FAIL_LOG, aName, aNode); }

	// The order must match InstanceKind, because FindInstance compares the index here with the
	// kind: index 1 is INSTANCES_PROP, index 4 is INSTANCES_SPEEDTREE.
	const char* const locInstanceLists[] = {
		"myAreaInstances", "myPropInstances", "myAgentInstances", "myMiscInstances", "mySpeedTreeInstances",
	};
	// INSTANCES_ALL has the value 5, one past the last index, so a new list here also means
	// renumbering that constant.
	const s32 locNumInstanceLists = sizeof(locInstanceLists) / sizeof(locInstanceLists[0]);

	// Playfield cells are 3 units wide.
	const f32 locCellsPerUnit = 0.33333334f;
	// A camera rectangle smaller than this (squared diagonal) is no rectangle.
	const f32 locDegenerateCamera = 0.1f;
	const f32 locDefaultDeploymentZoneSize = 10.0f;

	// Truncates toward zero, not downward: 100 gives cell 33, -100 gives -33, and both 2 and -2
	// give cell 0.
	s32 locToCell(f32 aCoordinate)
	{
		const f32 cell = aCoordinate * locCellsPerUnit;
		// The self-comparison is false for NaN. The limit is the largest float below 2^31, so the
		// cast to s32 never gets a value it cannot hold; anything rejected becomes cell 0.
		return cell == cell && std::fabs(cell) < 2147483520.0f ? s32(cell) : 0;
	}

	// The settings a mission's initialisation takes from the settings it is
	// played under.
	void locCopyMatchOptions(TVNO_GameSetup& aTarget, const TVNO_GameSetup& aSource)
	{
		// Action points, tickets and AP factors are left out on purpose of this list: they come
		// from the map through PrivWriteEconomy and PrivWriteOptions. A new match option has to be
		// added here to reach the mission's settings.
		aTarget.myMaxPlayers = aSource.myMaxPlayers;
		aTarget.myRoleSelectionValue = aSource.myRoleSelectionValue;
		aTarget.myRankedFlag = aSource.myRankedFlag;
		aTarget.mySpectatorVoteFlag = aSource.mySpectatorVoteFlag;
		aTarget.myAllowSpectatingFlag = aSource.myAllowSpectatingFlag;
		aTarget.myAllowFreeSpectatingFlag = aSource.myAllowFreeSpectatingFlag;
		aTarget.myIsClanMatchFlag = aSource.myIsClanMatchFlag;
		aTarget.myPresetTeamFlag = aSource.myPresetTeamFlag;
		aTarget.myIsTournamentMatchFlag = aSource.myIsTournamentMatchFlag;
		aTarget.myTimedFlag = aSource.myTimedFlag;
		aTarget.myBotMode = aSource.myBotMode;
		aTarget.myMatchModeFlag = aSource.myMatchModeFlag;
		aTarget.myFPMModeFlag = aSource.myFPMModeFlag;
		aTarget.myKeepTeamsFlag = aSource.myKeepTeamsFlag;
		aTarget.myAssignTeamOnJoinFlag = aSource.myAssignTeamOnJoinFlag;
		aTarget.myAdminTagFlag = aSource.myAdminTagFlag;
		aTarget.myMinPlayersPerTeam = aSource.myMinPlayersPerTeam;
		aTarget.myModId = aSource.myModId;
		aTarget.myRandomSeed = aSource.myRandomSeed;
	}

	enum : s32
	{
		// Written by the constructor, and again by PrivWriteOptions when no settings source is
		// given; a source brings its own number.
		MAX_PLAYERS = 16,
		DIRECTION_NORTH = 0,
		DIRECTION_EAST = 1,
		DIRECTION_SOUTH = 2,
		DIRECTION_WEST = 3,
	};
}

// The file pointers must start as null, because Init begins with Clear, which hands each of them
// to DeleteOwned.
PLCO_MissionInfo::PLCO_MissionInfo(TVNO_GameSetup* aGameSettings)
	: myGameSettings(aGameSettings)
	, myMissionFile(nullptr)
	, mySinglePlayerFile(nullptr)
	, myCinematicsFile(nullptr)
	, myMusicEventsFile(nullptr)
	, mySinglePlayerInstanceData(nullptr)
	, myMissionInstanceData(nullptr)
	, myCinematicsInstanceData(nullptr)
	, myMapData(nullptr)
	, mySpecMeshes(nullptr)
	, myBalanceTicksPerTeam(0)
	, myWeatherDatabase(nullptr)
	, myNodeWreckFile(nullptr)
	, myAddOnPropsFile(nullptr)
	, mySlotRepFile(nullptr)
	, myScriptModelFile(nullptr)
	, myPropTypeDatabase(nullptr)
	, mySoundDatabase(nullptr)
	, myCharacterDatabase(nullptr)
	, myFaction1HQFile(nullptr)
	, myFaction2HQFile(nullptr)
	, mySinglePlayerFeedbackFile(nullptr)
	, myPropTypes(nullptr)
	, mySoundTypes(nullptr)
	, myCharacters(nullptr)
	, myWeathers(nullptr)
	, myPhysFxGroups(nullptr)
	, myPlayfieldCells{0, 0, 0, 0}
	, myDeploymentZoneStartingSizes{locDefaultDeploymentZoneSize, locDefaultDeploymentZoneSize}
	, myTeam1DeploymentDirection(DIRECTION_NORTH)
	, myWindDirection{0.0f, 0.0f}
	, myWindStrength(0.0f)
	, myTugOfWarLineAngle(0.0f)
	, myFortificationBaseScoreValue(0)
	, myFortificationBaseTeamPlayBonus(0.0f)
	, myFortificationPerPlayerTeamPlayBonus(0.0f)
	, myFPMSupportRechargeModifier(0.0f)
	, myResolvedName{}
	, myStartingDropZoneNode(nullptr)
{
	// The player table and this object work on the same settings record, so what Init writes there
	// is seen by both. The record has to outlive their use of it.
	myPlayers.myGameSetup = aGameSettings;
	// A null record is allowed; PrivWriteEconomy and PrivWriteOptions then write nothing.
	if (myGameSettings)
		myGameSettings->myMaxPlayers = MAX_PLAYERS;
}

PLCO_MissionInfo::~PLCO_MissionInfo()
{
	// Only the published instance withdraws itself. Destroying an older instance after a newer one
	// was published leaves the newer one current.
	if (ourCurrentMission == this)
		ourCurrentMission = nullptr;
	Clear();
}

PLCO_MissionInfo* PLCO_MissionInfo::GetCurrent()
{
	return ourCurrentMission;
}

// Ownership does not move, and the instance published before is neither cleared nor deleted. Null
// withdraws the current mission.
void PLCO_MissionInfo::SetCurrent(PLCO_MissionInfo* aMission)
{
	ourCurrentMission = aMission;
}

// Plain values such as bounds, wind, deployment settings and drop zone positions keep their
// contents here until Init reads them anew. The data folder, player table and rank balance are not
// touched either.
void PLCO_MissionInfo::Clear()
{
	myMissionFileName.Clear();
	Ice::DeleteOwned(&myMissionFile);
	Ice::DeleteOwned(&mySinglePlayerFile);
	Ice::DeleteOwned(&myCinematicsFile);
	// These nodes point into the files just deleted, so they are reset along with them; otherwise
	// the getters would hand out dangling pointers.
	mySinglePlayerInstanceData = nullptr;
	myMissionInstanceData = nullptr;
	myCinematicsInstanceData = nullptr;
	myMapData = nullptr;
	mySpecMeshes = nullptr;
	myStartingDropZoneNode = nullptr;
	// Each further file the class comes to own must join this list, or it leaks at the next Init.
	for (Ice** file : {&myWeatherDatabase, &myNodeWreckFile, &myAddOnPropsFile, &mySlotRepFile, &myScriptModelFile,
			 &myPropTypeDatabase, &mySoundDatabase, &myCharacterDatabase, &myFaction1HQFile, &myFaction2HQFile,
			 &mySinglePlayerFeedbackFile, &myMusicEventsFile})
		Ice::DeleteOwned(file);
	myPropTypes = nullptr;
	mySoundTypes = nullptr;
	myCharacters = nullptr;
	myWeathers = nullptr;
	myPhysFxGroups = nullptr;
	myUpkeepLevels.Clear();
	myExperienceLevels.Clear();
}

// The result points into myResolvedName, so a second call changes the text behind the first. After
// GetPythonServerScript and then GetPythonClientScript, both pointers read the client script's
// name.
const char* PLCO_MissionInfo::PrivResolve(const char* aName)
{
	if (!aName || !aName[0])
		return nullptr;
	if (!QF_Path::JoinConfined(myDataFolder, aName, myResolvedName, sizeof(myResolvedName)))
		return nullptr;
	return myResolvedName;
}

// The name goes to PLCO_LoadDataFile as it stands: myDataFolder is not joined to it and the
// resolution buffer is left alone.
Ice* PLCO_MissionInfo::PrivLoadNamedFile(const char* aMember) const
{
	return PLCO_LoadDataFile(locText(myMapData, aMember));
}

bool PLCO_MissionInfo::InitFromData(const char* aMissionFile, const TVNO_GameSetup* aSettingsSource, const char* aDataFolder)
{
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	// The node still belongs to the data directory. Without one, Init gets null, skips the upkeep
	// levels, and GetUpkeepFactor answers 1.0.
	const Ice* upkeep = Ice::GetMember(directory ? directory->GetDataRoot() : nullptr, "myUpkeepLevels", Ice::FAIL_LOG);
	return Init(aMissionFile, aSettingsSource, upkeep, aDataFolder);
}

// The steps depend on their order, since nearly all of them read myMapData. A false result does
// not undo the steps already taken: files loaded so far stay until the next Clear or the
// destructor.
bool PLCO_MissionInfo::Init(const char* aMissionFile, const TVNO_GameSetup* aSettingsSource, const Ice* anUpkeepNode, const char* aDataFolder)
{
	// The arguments are read after this call, so aMissionFile must not point at text that belongs
	// to the mission being cleared, such as GetMissionFileName().
	Clear();
	// Has to be set before the first PrivResolve, which joins names to it.
	myDataFolder = aDataFolder;
	const char* missionFile = aMissionFile ? aMissionFile : "";

	const char* resolved = PrivResolve(missionFile);
	// A copy is needed because ReloadSinglePlayerAndCinematics resolves another name into the same
	// buffer before the mission's file name is stored.
	const QC_Str<char> resolvedMissionFile(resolved);
	myMissionFile = resolved ? Ice::Create(resolved) : nullptr;
	if (!myMissionFile)
	{
		QC_ERROR("PLCO_MissionInfo::Init(): failed to init from mission file '%s'", missionFile);
		// Even without a mission file the default roles, fortification values and rank balance are
		// set up. The result stays false. The later early exits return without this step.
		return PrivFinishInit(false);
	}

	myMapData = locNode(myMissionFile, "myTvnedMap");
	// Comes before the player step, which reads the player list and the instance data from the
	// files loaded here.
	if (!ReloadSinglePlayerAndCinematics())
	{
		QC_ERROR("Could not load singleplayer or cinematics scripts");
		return false;
	}
	myPropTypeDatabase = PrivLoadNamedFile("myPropTypeDatabase");
	myPropTypes = locNode(myPropTypeDatabase, "myPropTypes");
	// Prop types are required, unlike the files of PrivLoadSideFiles, which may be missing without
	// stopping Init.
	if (!myPropTypes)
	{
		QC_ERROR("Could not create prop types");
		return false;
	}
	PrivLoadSideFiles();
	PrivReadBounds();
	PrivReadDeployment();
	PrivLoadHeadquartersAndWind();
	// A null node is accepted and leaves the levels empty, while a node without entries ends Init.
	if (anUpkeepNode && !InitUpkeep(anUpkeepNode))
		return false;
	if (!PrivInitExperienceMultipliers())
		return false;
	// From here on the shared match settings are changed, even if a later step makes Init return
	// false.
	PrivWriteEconomy();

	// The teams are defined by the data directory's team list.
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	// Without a team list the drop zones are not read and no node is remembered for
	// SwapStartingDropZones.
	if (directory && directory->GetTeams() && !InitStartingUnitPositions(locNode(myMapData, "myMissionStats.myStartingDropZonesPerTeam")))
		return false;

	PrivWriteOptions(aSettingsSource);
	// The inner call runs first, so the players are loaded before PrivFinishInit gives them roles.
	// PrivFinishInit runs even when the inner call returns false.
	return PrivFinishInit(PrivInitPlayersAndScripts(aSettingsSource, missionFile, resolvedMissionFile));
}

// Reports no result: a file that does not load leaves its pointer null.
void PLCO_MissionInfo::PrivLoadSideFiles()
{
	// The one side file with a fixed path; the map data does not name it.
	mySoundDatabase = Ice::Create("maps/soundsdatabase2.ice");
	mySoundTypes = locNode(mySoundDatabase, "mySoundTypes");
	myCharacterDatabase = PrivLoadNamedFile("myCharacterDatabase");
	myCharacters = locNode(myCharacterDatabase, "myCharacters");
	myWeatherDatabase = PrivLoadNamedFile("myWeatherDatabase");
	myWeathers = locNode(myWeatherDatabase, "myWeathers");
	myNodeWreckFile = PrivLoadNamedFile("myNodesWreckFile");
	if (myNodeWreckFile)
		myPhysFxGroups = locNode(myNodeWreckFile, "myPhysFxGroups");
	// An empty name means the map has no add-on props, so no load is tried. FindScriptModel
	// searches this file after the script model file.
	const char* addOnProps = locText(myMapData, "myAddOnPropsFile");
	if (addOnProps && addOnProps[0])
		myAddOnPropsFile = PLCO_LoadDataFile(addOnProps);
	mySlotRepFile = PrivLoadNamedFile("mySlotRepFile");
	myScriptModelFile = PrivLoadNamedFile("myScriptModelFile");
}

void PLCO_MissionInfo::PrivReadBounds()
{
	myBalanceTicksPerTeam = locInt(myMapData, "myMissionStats.myNumberOfBalanceTicksPerTeam");
	const Ice* minimum = locNode(myMapData, "myPlayfieldMinCoord");
	const Ice* maximum = locNode(myMapData, "myPlayfieldMaxCoord");
	myPlayfieldBounds.myMinX = locFloat(minimum, "x");
	myPlayfieldBounds.myMinZ = locFloat(minimum, "z");
	myPlayfieldBounds.myMaxX = locFloat(maximum, "x");
	myPlayfieldBounds.myMaxZ = locFloat(maximum, "z");
	// With bounds from -100 to 100 on both axes the cells are -33, -33, 33, 33, in the order min
	// x, min z, max x, max z.
	myPlayfieldCells[0] = locToCell(myPlayfieldBounds.myMinX);
	myPlayfieldCells[1] = locToCell(myPlayfieldBounds.myMinZ);
	myPlayfieldCells[2] = locToCell(myPlayfieldBounds.myMaxX);
	myPlayfieldCells[3] = locToCell(myPlayfieldBounds.myMaxZ);

	// Starts from zeros so that a missing corner counts as (0, 0) and not as the previous
	// mission's corner.
	myCameraBounds = Bounds();
	if (const Ice* cameraMinimum = locNode(myMapData, "myCameraPlayfieldMinCoord"))
	{
		myCameraBounds.myMinX = locFloat(cameraMinimum, "x");
		myCameraBounds.myMinZ = locFloat(cameraMinimum, "z");
	}
	if (const Ice* cameraMaximum = locNode(myMapData, "myCameraPlayfieldMaxCoord"))
	{
		myCameraBounds.myMaxX = locFloat(cameraMaximum, "x");
		myCameraBounds.myMaxZ = locFloat(cameraMaximum, "z");
	}
	const f32 width = myCameraBounds.myMaxX - myCameraBounds.myMinX;
	const f32 depth = myCameraBounds.myMaxZ - myCameraBounds.myMinZ;
	// The test is negated so that a NaN size also falls back to the playfield. A 0.2 by 0.2
	// rectangle gives 0.08 and is replaced; 0.3 by 0.3 gives 0.18 and is kept.
	if (!(width * width + depth * depth >= locDegenerateCamera))
		myCameraBounds = myPlayfieldBounds;
}

void PLCO_MissionInfo::PrivReadDeployment()
{
	const Ice* stats = locNode(myMapData, "myMissionStats");
	const Ice* size1 = locNode(stats, "myDeploymentZoneStartingSizeTeam1");
	const Ice* size2 = locNode(stats, "myDeploymentZoneStartingSizeTeam2");
	// Testing the node, not the value, tells a missing size from a written one: a size of 0 in the
	// map stays 0, and only an absent member gives 10.
	myDeploymentZoneStartingSizes[0] = size1 ? Ice::GetValueFloat(size1) : locDefaultDeploymentZoneSize;
	myDeploymentZoneStartingSizes[1] = size2 ? Ice::GetValueFloat(size2) : locDefaultDeploymentZoneSize;
	const char* direction = locText(stats, "myTeam1DeploymentDirection");
	// North is also the answer for a missing or unknown text. The comparison is case-sensitive, so
	// "west" reads as north.
	myTeam1DeploymentDirection = DIRECTION_NORTH;
	if (direction && std::strcmp(direction, "West") == 0)
		myTeam1DeploymentDirection = DIRECTION_WEST;
	else if (direction && std::strcmp(direction, "East") == 0)
		myTeam1DeploymentDirection = DIRECTION_EAST;
	else if (direction && std::strcmp(direction, "South") == 0)
		myTeam1DeploymentDirection = DIRECTION_SOUTH;
	myTugOfWarLineAngle = locFloat(myMapData, "myToWLineAngleRad");
}

void PLCO_MissionInfo::PrivLoadHeadquartersAndWind()
{
	myFaction1HQFile = PrivLoadNamedFile("myFaction1HQFile");
	myFaction2HQFile = PrivLoadNamedFile("myFaction2HQFile");
	mySinglePlayerFeedbackFile = PrivLoadNamedFile("mySinglePlayerFeedbackFile");

	const Ice* wind = locNode(myMapData, "myMissionStats.myWindDirection");
	const f32 x = locFloat(wind, "myX");
	const f32 z = locFloat(wind, "myZ");
	// Splits the wind vector into length and unit direction: x 3 and z 4 give strength 5 and
	// direction (0.6, 0.8).
	myWindStrength = std::sqrt(x * x + z * z);
	// Calm wind gets direction (0, 0), which avoids dividing by zero.
	myWindDirection[0] = myWindStrength > 0.0f ? x / myWindStrength : 0.0f;
	myWindDirection[1] = myWindStrength > 0.0f ? z / myWindStrength : 0.0f;
	mySpecMeshes = locNode(myMapData, "mySpecMeshes");
}

// The multipliers belong to the data directory, not to the mission, but Clear empties them, so
// each Init reads them again.
bool PLCO_MissionInfo::PrivInitExperienceMultipliers()
{
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	const Ice* levels = locNode(directory ? directory->GetDataRoot() : nullptr, "GLOBAL_ExperienceLevelMultipliers");
	if (!levels)
	{
		QC_ERROR("PLCO_MissionInfo::Init(): no global experience level multipliers");
		return false;
	}
	myExperienceLevels.Read(levels);
	return true;
}

void PLCO_MissionInfo::PrivWriteEconomy()
{
	if (!myGameSettings)
		return;
	TVNO_GameSetup& settings = *myGameSettings;
	const Ice* stats = locNode(myMapData, "myMissionStats");
	const s32 initialAp = locInt(stats, "myInitialAp");
	// Both teams start with the same amount. This must be set before the maximum below, which can
	// fall back to it.
	settings.myInitialAp[0] = settings.myInitialAp[1] = initialAp;
	settings.myInitialTickets = locInt(stats, "myInitialTickets");
	const f32 regrowth = locFloat(stats, "myAPRegrowthRate");
	// Rounds to the nearest whole number, halves away from zero: 1.4 gives 1 and 2.5 gives 3. NaN
	// and values too large for s32 give 0.
	settings.myAPRegrowthRate = std::fabs(regrowth) < 2147483520.0f ? s32(std::lround(regrowth)) : 0;
	if (const Ice* maxAp = locNode(stats, "myMaxAp"))
	{
		const s32 value = Ice::GetValueInt(maxAp);
		// Zero counts as "not set", just like a missing member. With 4000 initial points a maximum
		// of 0 becomes 4000, while 6000 stays 6000 for both teams.
		for (s32 team = 0; team < 2; ++team)
			settings.myMaxAp[team] = value != 0 ? value : settings.myInitialAp[team];
	}
	else
	{
		settings.myMaxAp[0] = settings.myInitialAp[0];
		settings.myMaxAp[1] = settings.myInitialAp[1];
	}
}

void PLCO_MissionInfo::PrivWriteOptions(const TVNO_GameSetup* aSettingsSource)
{
	if (!myGameSettings)
		return;
	TVNO_GameSetup& settings = *myGameSettings;
	// Without a source only the player limit is reset; the other match options keep the values
	// already in the record.
	if (aSettingsSource)
		locCopyMatchOptions(settings, *aSettingsSource);
	else
		settings.myMaxPlayers = MAX_PLAYERS;
	const Ice* stats = locNode(myMapData, "myMissionStats");
	// The factors come from the map in both cases, so a settings source cannot change them.
	settings.myScriptedAPFactor = locFloat(stats, "myScriptedAPFactor");
	settings.myZoneTickAPFactor = locFloat(stats, "myZoneTickAPFactor");
	settings.myUnitKilledAPFactor = locFloat(stats, "myUnitKilledAPFactor");
	settings.myUnitLostAPFactor = locFloat(stats, "myUnitLostAPFactor");
}

bool PLCO_MissionInfo::PrivInitPlayersAndScripts(const TVNO_GameSetup* aSettingsSource, const char* aMissionFile, const char* aResolvedMissionFile)
{
	// The last argument tells the table whether the match runs under given settings or with the
	// mission's own players.
	myPlayers.LoadPlayers(Ice::GetMember(GetSinglePlayerMissionStats(), "myPlayers", Ice::FAIL_LOG), myMapData, aSettingsSource != nullptr);
	myMissionInstanceData = locNode(myMapData, "myInstanceData");
	// All three instance data nodes are required. The single-player and cinematics ones were set
	// by ReloadSinglePlayerAndCinematics.
	if (!mySinglePlayerInstanceData || !myMissionInstanceData || !myCinematicsInstanceData)
	{
		QC_ERROR("PLCO_MissionInfo::Init(): failed to init scripts from file '%s'", aMissionFile);
		return false;
	}
	// Stored only once the script nodes are present; until then the name is empty, because Clear
	// emptied it.
	myMissionFileName = aResolvedMissionFile;
	return true;
}

// Shared end of Init. It can turn a true result into false, but hands a false one back as false.
bool PLCO_MissionInfo::PrivFinishInit(bool aResultFlag)
{
	if (!myPlayers.AssignDefaultRoles(TVNO_RoleManager::GetInstance()))
	{
		QC_ERROR("Failed to init player roles");
		return false;
	}
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	const Ice* root = directory ? directory->GetDataRoot() : nullptr;
	// The data directory is required here, whatever the mission file holds.
	if (!root)
	{
		QC_ERROR("failed to init fortification data");
		return false;
	}
	myFortificationBaseScoreValue = locInt(root, "myZoneInfo.myFortificatingBaseScoreValue");
	myFortificationBaseTeamPlayBonus = locFloat(root, "myZoneInfo.myFortificatingBaseTeamPlayBonus");
	myFortificationPerPlayerTeamPlayBonus = locFloat(root, "myZoneInfo.myFortificatingPerPlayerTeamPlayBonus");
	myFPMSupportRechargeModifier = locFloat(root, "myFPMSupportRechargeModifier");
	myRankBalance.LoadRankBalance();
	return aResultFlag;
}

// Each new file is checked before it replaces the old one, so a file that fails leaves its
// predecessor in place. The swaps are separate: if cinematics fail, the new single-player file is
// already in use while the old cinematics and music remain. Nodes taken from a replaced file
// become invalid.
bool PLCO_MissionInfo::ReloadSinglePlayerAndCinematics()
{
	const char* singlePlayerName = locText(myMapData, "mySinglePlayerDataFile");
	// This name is joined to the data folder; the cinematics and music names below go through
	// PLCO_LoadDataFile without it.
	const char* resolved = PrivResolve(singlePlayerName);
	Ice* singlePlayerFile = resolved ? Ice::Create(resolved) : nullptr;
	if (!Ice::GetMember(singlePlayerFile, "mySinglePlayerData", Ice::FAIL_LOG))
	{
		QC_ERROR("MAPTEAM: Failed to load/invalid single-player data file '%s'", singlePlayerName && singlePlayerName[0] ? singlePlayerName : "<null>");
		// The member has not taken over this file yet, so it must be deleted here.
		Ice::Delete(singlePlayerFile);
		return false;
	}
	Ice::DeleteOwned(&mySinglePlayerFile);
	mySinglePlayerFile = singlePlayerFile;
	// Must be looked up again after the swap, since the old node lay in the deleted file.
	mySinglePlayerInstanceData = locNode(mySinglePlayerFile, "mySinglePlayerData.mySinglePlayerInstanceData");

	const char* cinematicsName = locText(myMapData, "myCinematicsDataFile");
	Ice* cinematicsFile = PLCO_LoadDataFile(cinematicsName);
	if (!Ice::GetMember(cinematicsFile, "myCinematicsData", Ice::FAIL_LOG))
	{
		QC_ERROR("MAPTEAM: Failed to load/invalid cinematics data file '%s'", cinematicsName && cinematicsName[0] ? cinematicsName : "<null>");
		Ice::Delete(cinematicsFile);
		return false;
	}
	Ice::DeleteOwned(&myCinematicsFile);
	myCinematicsFile = cinematicsFile;
	myCinematicsInstanceData = locNode(myCinematicsFile, "myCinematicsData.myCinematicsInstanceData");

	Ice* musicEvents = nullptr;
	// Read from the single-player file just installed. Music is optional: a missing name or a bad
	// file is logged, but the method still returns true.
	const char* musicName = locText(mySinglePlayerFile, "mySinglePlayerData.mySinglePlayerMissionStats.mySinglePlayerMusicEvents");
	if (!musicName || !musicName[0])
	{
		QC_ERROR("SOUNDTEAM: Add music event file to this map and set path in mySinglePlayerData.mySinglePlayerMissionStats.mySinglePlayerMusicEvents");
	}
	else
	{
		musicEvents = PLCO_LoadDataFile(musicName);
		if (!Ice::GetMember(musicEvents, "myMusicEventList", Ice::FAIL_LOG))
		{
			QC_ERROR("SOUNDTEAM: Failed to load/invalid single-player music events file '%s'", musicName);
			Ice::DeleteOwned(&musicEvents);
		}
	}
	// The old events go even when no new ones were loaded, so a mission without music does not
	// keep the previous mission's list.
	Ice::DeleteOwned(&myMusicEventsFile);
	myMusicEventsFile = musicEvents;
	return true;
}

bool PLCO_MissionInfo::InitStartingUnitPositions(const Ice* aNode)
{
	if (!aNode)
	{
		QC_ERROR("No Starting Unit Positions specified in map");
		return false;
	}
	// Remembered so that SwapStartingDropZones can read the same lists again. The node belongs to
	// the file it came from.
	myStartingDropZoneNode = aNode;
	const char* const lists[NUM_DROP_ZONE_TEAMS] = {"team1StartingDropZones", "team2StartingDropZones"};
	for (s32 team = 0; team < NUM_DROP_ZONE_TEAMS; ++team)
	{
		DropZones& zones = myStartingDropZones[team];
		zones.myCount = 0;
		const Ice* list = locNode(aNode, lists[team]);
		const u32 count = Ice::GetNumMembers(list, true);
		// Entries past the sixteenth are ignored: a list of 20 fills 16 positions and gives a
		// count of 16.
		for (u32 i = 0; i < count && zones.myCount < MAX_DROP_ZONES; ++i)
			zones.myPositions[zones.myCount++] = Ice::GetVector3(locNode(Ice::GetMemberAtIndex(list, i), "myPosition"));
	}
	return true;
}

void PLCO_MissionInfo::SwapStartingDropZones()
{
	// Reading first makes the swap start from the map's order each time, so a second call gives
	// the same exchange and does not undo it. It also drops positions set by SetStartingDropZone
	// within the counts.
	if (!InitStartingUnitPositions(myStartingDropZoneNode))
		return;
	// All 16 slots are exchanged because the teams may have different counts. With 3 and 5 zones,
	// team 0 still counts 3, yet index 4 finds team 1's fifth position, since the getter limits
	// the index by 16 and not by the count.
	for (s32 i = 0; i < MAX_DROP_ZONES; ++i)
	{
		const QC_Vector3f first = myStartingDropZones[0].myPositions[i];
		myStartingDropZones[0].myPositions[i] = myStartingDropZones[1].myPositions[i];
		myStartingDropZones[1].myPositions[i] = first;
	}
}

const char* PLCO_MissionInfo::GetStartingDeploymentAreaMask(s32 aSide) const
{
	if (aSide != 0 && aSide != 1)
		return nullptr;
	const Ice* mask = PrivMapNodeSilent(aSide == 0 ? "myMissionStats.myStartingDeploymentAreaMaskTeam1" : "myMissionStats.myStartingDeploymentAreaMaskTeam2");
	const char* name = mask ? Ice::GetValue(mask) : nullptr;
	// An empty name is reported as null, so callers need only one test.
	return name && name[0] ? name : nullptr;
}

QC_Vector3f PLCO_MissionInfo::GetStartingDropZone(s32 aTeam, s32 anIndex) const
{
	const DropZones& zones = PrivDropZones(aTeam);
	// The unsigned cast lets one comparison reject negative indexes too: -1 becomes 4294967295,
	// which is above 15.
	if (zones.myCount == 0 || u32(anIndex) >= u32(MAX_DROP_ZONES))
		return QC_Vector3f();
	return zones.myPositions[anIndex];
}

void PLCO_MissionInfo::SetStartingDropZone(s32 aTeam, s32 anIndex, const QC_Vector3f& aPosition)
{
	// An index outside is ignored. The count does not change, so a position set for a team with no
	// zones stays hidden: GetStartingDropZone still returns zeros.
	if (u32(anIndex) < u32(MAX_DROP_ZONES))
		PrivDropZones(aTeam).myPositions[anIndex] = aPosition;
}

QC_Vector3f PLCO_MissionInfo::GetDropZonePosition(s32 aSide, const PLCO_PlayerInfoTable*, s32 aSlot) const
{
	return GetStartingDropZone(aSide, aSlot);
}

s32 PLCO_MissionInfo::GetNumStartingDropZones(s32 aTeam) const
{
	return PrivDropZones(aTeam).myCount;
}

bool PLCO_MissionInfo::InitUpkeep(const Ice* aNode)
{
	// The old levels go first, so a failed call leaves none. Entries keep the order of the data,
	// and GetUpkeepFactor needs them in rising order of myMaintenance to find the right step.
	myUpkeepLevels.Clear();
	const u32 count = Ice::GetNumMembers(aNode, true);
	if (count == 0 || !myUpkeepLevels.Init(s32(count), 1))
	{
		QC_ERROR("PLCO_MissionInfo::InitUpkeep() - No Upkeeplevels defined in directory");
		return false;
	}
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* entry = Ice::GetMemberAtIndex(aNode, i);
		myUpkeepLevels.Add(UpkeepLevel{locInt(entry, "myMaintenance"), locFloat(entry, "myAPFactor")});
	}
	return true;
}

f32 PLCO_MissionInfo::GetUpkeepFactor(s32 aMaintenance) const
{
	const s32 count = myUpkeepLevels.Count();
	if (count == 0)
		return 1.0f;
	for (s32 i = 0; i < count; ++i)
	{
		// A value equal to a threshold already belongs to the next level. With levels (10, 1.0),
		// (20, 0.8), (30, 0.5), maintenance 9 gives 1.0, 10 gives 0.8 and 35 gives 0.5.
		if (myUpkeepLevels[i].myMaintenance > aMaintenance)
			return myUpkeepLevels[i].myAPFactor;
	}
	return myUpkeepLevels[count - 1].myAPFactor;
}

bool PLCO_MissionInfo::IsInsidePlayfield(const QC_Vector3f& aPosition) const
{
	const Bounds& b = myPlayfieldBounds;
	// A point exactly on an edge is outside, and height plays no part.
	return aPosition.x > b.myMinX && aPosition.x < b.myMaxX && aPosition.z > b.myMinZ && aPosition.z < b.myMaxZ;
}

bool PLCO_MissionInfo::IsNearPlayfield(const QC_Vector3f& aPosition) const
{
	const Bounds& b = myPlayfieldBounds;
	const f32 margin = f32(NEAR_PLAYFIELD_MARGIN);
	// With a playfield from 0 to 1000, -299 and 1299 are near while -300 and 1300 are not.
	return aPosition.x > b.myMinX - margin && aPosition.x < b.myMaxX + margin && aPosition.z > b.myMinZ - margin &&
		aPosition.z < b.myMaxZ + margin;
}

const Ice* PLCO_MissionInfo::FindInstance(InstanceKind aKind, const char* aName) const
{
	// The cast turns negative kinds into large numbers, so this rejects them along with those
	// above INSTANCES_ALL.
	if (u32(aKind) > u32(INSTANCES_ALL))
		return nullptr;
	// Earlier layers hide later ones. With INSTANCES_ALL, a misc instance in the single-player
	// data is found before a prop of the same name in the mission data.
	for (const Ice* data : {mySinglePlayerInstanceData, myMissionInstanceData, myCinematicsInstanceData})
	{
		for (s32 list = 0; list < locNumInstanceLists; ++list)
		{
			if (aKind != INSTANCES_ALL && list != aKind)
				continue;
			const Ice* found = Ice::GetMember(Ice::GetMember(data, locInstanceLists[list], Ice::FAIL_SILENT), aName, Ice::FAIL_SILENT);
			if (found)
				return found;
		}
	}
	return nullptr;
}

const Ice* PLCO_MissionInfo::GetPropInstances(s32 aLayer) const
{
	const Ice* const layers[NUM_PROP_LAYERS] = {mySinglePlayerInstanceData, myMissionInstanceData, myCinematicsInstanceData};
	if (aLayer < 0 || aLayer >= NUM_PROP_LAYERS)
		return nullptr;
	return Ice::GetMember(layers[aLayer], "myPropInstances", Ice::FAIL_SILENT);
}

const Ice* PLCO_MissionInfo::FindAreaInstance(u32 aNameHash) const
{
	for (const Ice* data : {mySinglePlayerInstanceData, myMissionInstanceData, myCinematicsInstanceData})
	{
		const Ice* found = Ice::GetMemberHashed(Ice::GetMember(data, "myAreaInstances", Ice::FAIL_SILENT), aNameHash);
		if (found)
			return found;
	}
	return nullptr;
}

const char* PLCO_MissionInfo::GetMapText(const char* aMember) const
{
	return PrivMapText(aMember);
}

const char16_t* PLCO_MissionInfo::GetMissionName() const
{
	return Ice::GetMemberValueLocString(myMapData, "myMissionStats.myName", Ice::FAIL_LOG);
}

const char* PLCO_MissionInfo::GetGameMode() const
{
	return PrivMapText("myMissionStats.myGameMode");
}

const char* PLCO_MissionInfo::GetSinglePlayerGameMode() const
{
	const char* mode = Ice::GetMemberValue(GetSinglePlayerMissionStats(), "myGameModeSinglePlayer", Ice::FAIL_LOG);
	return mode ? mode : "Domination";
}

PLCO_MissionInfo::FillLight PLCO_MissionInfo::GetFillLight() const
{
	FillLight light;
	const Ice* overrideDirection = myMapData ? locNode(myMapData, "myEnvironment.myFillLightOverrideDirection") : nullptr;
	// This member decides whether the map sets a fill light at all: without it the defaults are
	// returned and the colour override is not even read.
	if (!overrideDirection)
		return light;
	light.myOverrideDirectionFlag = Ice::GetValueInt(overrideDirection) != 0;
	light.myOverrideColorFlag = locInt(myMapData, "myEnvironment.myFillLightOverrideColor") != 0;
	// Direction and colour are read only when their own flag is set; otherwise -93 and (30, 30,
	// 30) remain.
	if (light.myOverrideDirectionFlag)
		light.myDirection = locFloat(myMapData, "myEnvironment.myFillLightDirection");
	if (light.myOverrideColorFlag)
	{
		const Ice* color = locNode(myMapData, "myEnvironment.myFillLightColor");
		light.myRed = locInt(color, "myR");
		light.myGreen = locInt(color, "myG");
		light.myBlue = locInt(color, "myB");
	}
	return light;
}

f32 PLCO_MissionInfo::GetSupportRechargeFactor() const
{
	return myGameSettings && myGameSettings->myFPMModeFlag ? myFPMSupportRechargeModifier : 1.0f;
}

s32 PLCO_MissionInfo::GetHighendDetail3Mapping(s32 aComponent) const
{
	const char* const members[4] = {
		"myHighendDetail3MappingX", "myHighendDetail3MappingY", "myHighendDetail3MappingZ", "myHighendDetail3MappingW",
	};
	return u32(aComponent) < 4u ? locInt(myMapData, members[aComponent]) : 0;
}

QC_Vector3f PLCO_MissionInfo::GetDetailTexture3TileFactor(f32& aW) const
{
	QC_Vector3f factor(1.0f, 1.0f, 1.0f);
	// Set before the early return so that aW is defined without map data too. The factors are then
	// 1.0, whereas those of detail textures 1 and 2 are 0.0.
	aW = 1.0f;
	if (!myMapData)
		return factor;
	factor.x = PrivMapFloat("myDetailTexture3TileFactorX", 1.0f, 1.0f);
	factor.y = PrivMapFloat("myDetailTexture3TileFactorY", 1.0f, 1.0f);
	factor.z = PrivMapFloat("myDetailTexture3TileFactorZ", 1.0f, 1.0f);
	aW = PrivMapFloat("myDetailTexture3TileFactorW", 1.0f, 1.0f);
	return factor;
}

const Ice* PLCO_MissionInfo::GetSinglePlayerMissionStats() const
{
	// Looked up and logged anew on each call; the other single-player getters build on it.
	return locNode(mySinglePlayerFile, "mySinglePlayerData.mySinglePlayerMissionStats");
}

const Ice* PLCO_MissionInfo::GetScriptEvents() const
{
	return locNode(GetSinglePlayerMissionStats(), "myScriptEvents");
}

const Ice* PLCO_MissionInfo::GetDisallowedUnits() const
{
	return locNode(GetSinglePlayerMissionStats(), "myDisallowedUnits");
}

const char* PLCO_MissionInfo::GetQMBFileToPreload() const
{
	return locText(GetSinglePlayerMissionStats(), "myQMBFileToPreload");
}

const char* PLCO_MissionInfo::GetSinglePlayerScriptFile() const
{
	const Ice* scripts = locNode(mySinglePlayerFile, "mySinglePlayerData.mySinglePlayerScriptFiles");
	return Ice::GetValue(Ice::GetMemberAtIndex(scripts, 0));
}

const char16_t* PLCO_MissionInfo::GetLocString(const char* aName) const
{
	return Ice::GetMemberValueLocString(locNode(myMapData, "myLocStrings"), aName, Ice::FAIL_LOG);
}

const Ice* PLCO_MissionInfo::GetScriptModelSound(const char* aName) const
{
	return locNode(locNode(myScriptModelFile, "mySounds"), aName);
}

const Ice* PLCO_MissionInfo::FindScriptModel(const char* aName) const
{
	// Script models come before add-on props, and within a file the first group that has the name
	// wins.
	for (const Ice* file : {static_cast<const Ice*>(myScriptModelFile), static_cast<const Ice*>(myAddOnPropsFile)})
	{
		const Ice* groups = Ice::GetMember(file, "myGroups", Ice::FAIL_SILENT);
		const u32 count = Ice::GetNumMembers(groups, true);
		for (u32 i = 0; i < count; ++i)
		{
			if (const Ice* found = Ice::GetMember(Ice::GetMemberAtIndex(groups, i), aName, Ice::FAIL_SILENT))
				return found;
		}
	}
	return nullptr;
}

const Ice* PLCO_MissionInfo::GetSlotRep(const char* aName, const char* aSub) const
{
	// Each lookup passes its result straight to the next, null included, so a miss at any level
	// ends as null.
	return locNode(locNode(locNode(mySlotRepFile, "myGroups"), aName), aSub);
}

const Ice* PLCO_MissionInfo::GetNodeWreck(const char* aName, const char* aSub) const
{
	return locNode(locNode(locNode(myNodeWreckFile, "myGroups"), aName), aSub);
}

const Ice* PLCO_MissionInfo::GetMusicEventList() const
{
	return locNode(myMusicEventsFile, "myMusicEventList");
}

const Ice* PLCO_MissionInfo::GetWeather(const char* aName) const
{
	return locNode(myWeathers, aName);
}

const Ice* PLCO_MissionInfo::GetPropType(const char* aName) const
{
	return locNode(myPropTypes, aName);
}

const Ice* PLCO_MissionInfo::GetPropTypeByHash(u32 aNameHash) const
{
	return Ice::GetMemberHashed(myPropTypes, aNameHash);
}

const Ice* PLCO_MissionInfo::GetPhysFxGroup(const char* aName) const
{
	return Ice::GetMember(myPhysFxGroups, aName, Ice::FAIL_SILENT);
}

const Ice* PLCO_MissionInfo::GetHeadquarters(bool aSecondFactionFlag) const
{
	return aSecondFactionFlag ? myFaction2HQFile : myFaction1HQFile;
}

const char* PLCO_MissionInfo::PrivMapText(const char* aMember) const
{
	// The guard keeps calls made before a mission is loaded from reaching the logging lookup.
	return myMapData ? locText(myMapData, aMember) : nullptr;
}

const Ice* PLCO_MissionInfo::PrivMapNode(const char* aMember) const
{
	return myMapData ? locNode(myMapData, aMember) : nullptr;
}

const Ice* PLCO_MissionInfo::PrivMapNodeSilent(const char* aMember) const
{
	return Ice::GetMember(myMapData, aMember, Ice::FAIL_SILENT);
}

// Keeps two fallbacks apart: GetHighendSpecularExponent gives 8.0 when the map lacks the member
// but 0.0 when there is no map.
f32 PLCO_MissionInfo::PrivMapFloat(const char* aMember, f32 anAbsentValue, f32 aNoMapValue) const
{
	if (!myMapData)
		return aNoMapValue;
	const Ice* node = locNode(myMapData, aMember);
	return node ? Ice::GetValueFloat(node) : anAbsentValue;
}

const Ice* PLCO_MissionInfo::PrivDisallowedUnits() const
{
	// Silent, unlike GetDisallowedUnits, because a missing list is a normal case for the unit
	// checks.
	const Ice* stats = Ice::GetMember(mySinglePlayerFile, "mySinglePlayerData.mySinglePlayerMissionStats", Ice::FAIL_SILENT);
	return Ice::GetMember(stats, "myDisallowedUnits", Ice::FAIL_SILENT);
}

bool PLCO_MissionInfo::IsUnitAllowed(const PLCO_IPlayer& aLocalPlayer, const PLCO_PlayerInfoTable& aTable, u32 aUnitTypeHash) const
{
	// The table is the caller's and not necessarily myPlayers; the mission adds only the list of
	// disallowed units.
	return aTable.IsUnitAllowed(aLocalPlayer, PrivDisallowedUnits(), aUnitTypeHash);
}

bool PLCO_MissionInfo::IsUnitAllowed(const PLCO_PlayerInfo* aLocalRecord, const PLCO_PlayerInfoTable& aTable, u32 aUnitTypeHash) const
{
	return aTable.IsUnitAllowed(aLocalRecord, PrivDisallowedUnits(), aUnitTypeHash);
}
