// PLCO_MissionInfo: everything the game reads about the mission being played.
// It holds the mission's data file and its map data node ("myTvnedMap"), the
// side files the map data names (prop types, sounds, characters, weather,
// wreck nodes, slot representations, script models, headquarters,
// single-player data, cinematics, music events), the values derived from
// them (playfield and camera bounds, wind, deployment settings, starting drop
// zones, upkeep levels, experience multipliers, fortification values) and the
// mission's player table and its team-balance values. Init also writes the
// mission's economy (action points, tickets, factors) into the play mode's
// match settings record.
//
// One instance lives in the play mode, which loads it for each mission with
// Init and publishes it with SetCurrent; the renderer, the world, the AI and
// the presentation read map settings through GetCurrent() and the accessors.
//
// File names from the map data are confined to the data root (no absolute
// names, no ".."); the names given relative to the data folder are joined to
// it into one per-instance buffer of 260 characters, valid until the next
// such resolution (callers copy the result), and a name that does not fit is
// refused (null) rather than cut.
//
// Ownership: the instance owns every file it loads; texts and nodes it hands
// out live until the next Clear (or Init). Main thread only.
//
// Failure: Init logs its reason and returns false; the play mode then
// abandons the mission. Optional side files that do not load leave their
// accessors returning null.
#pragma once

#include "PLCO_ExperienceLevels.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_RankBalance.h"
#include "QC_GrowingArray.h"
#include "QC_Str.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class Ice;
class PLCO_IPlayer;
class TVNO_GameSetup;

// The global experience levels ("GLOBAL_ExperienceLevelMultipliers") answer
// through PLCO_ExperienceLevelOwner.
class PLCO_MissionInfo : public PLCO_ExperienceLevelOwner
{
public:
	enum : s32
	{
		MAX_DROP_ZONES = 16,
		NUM_DROP_ZONE_TEAMS = 2,
		// Characters of a resolved file name, terminator included.
		RESOLVED_NAME_CAPACITY = 260,
		// How far outside the playfield IsNearPlayfield still answers true.
		NEAR_PLAYFIELD_MARGIN = 300,
	};

	// The lists FindInstance searches.
	enum InstanceKind : s32
	{
		INSTANCES_AREA = 0,
		INSTANCES_PROP = 1,
		INSTANCES_AGENT = 2,
		INSTANCES_MISC = 3,
		INSTANCES_SPEEDTREE = 4,
		INSTANCES_ALL = 5,
	};

	struct UpkeepLevel
	{
		s32 myMaintenance;
		f32 myAPFactor;
	};

	// Playfield or camera rectangle on the ground plane.
	struct Bounds
	{
		f32 myMinX = 0.0f;
		f32 myMinZ = 0.0f;
		f32 myMaxX = 0.0f;
		f32 myMaxZ = 0.0f;
	};

	// What GetFillLight answers.
	struct FillLight
	{
		bool myOverrideDirectionFlag = false;
		f32 myDirection = -93.0f;
		bool myOverrideColorFlag = false;
		s32 myRed = 30;
		s32 myGreen = 30;
		s32 myBlue = 30;
	};

	// The play mode's match settings record (not owned) receives the
	// mission's economy. Its maximum number of players is set to 16.
	explicit PLCO_MissionInfo(TVNO_GameSetup* aGameSettings);
	~PLCO_MissionInfo();
	PLCO_MissionInfo(const PLCO_MissionInfo&) = delete;
	PLCO_MissionInfo& operator=(const PLCO_MissionInfo&) = delete;

	// The instance of the mission being played, or null.
	static PLCO_MissionInfo* GetCurrent();
	static void SetCurrent(PLCO_MissionInfo* aMission);

	// Loads the mission aMissionFile (relative to aDataFolder; null or empty:
	// none). aSettingsSource: the match settings to play under, or null for
	// the mission's own players; anUpkeepNode: the data root's upkeep levels,
	// or null. False, logged, when the mission cannot be played.
	[[nodiscard]] bool Init(const char* aMissionFile, const TVNO_GameSetup* aSettingsSource, const Ice* anUpkeepNode, const char* aDataFolder);
	// Init with the upkeep levels of the loaded data directory (none when no
	// data directory is loaded), as a play mode starts a mission.
	[[nodiscard]] bool InitFromData(const char* aMissionFile, const TVNO_GameSetup* aSettingsSource = nullptr, const char* aDataFolder = "");
	// Forgets the mission: every file is released and every list emptied.
	void Clear();
	// (Re)loads the single-player and cinematics data files and the music
	// events; false (logged) when either data file does not load or lacks its
	// root member.
	[[nodiscard]] bool ReloadSinglePlayerAndCinematics();
	// Reads the starting drop zones of both teams from aNode
	// ("team1StartingDropZones", "team2StartingDropZones"; 16 each at most).
	// False (logged) for a null node.
	[[nodiscard]] bool InitStartingUnitPositions(const Ice* aNode);
	// Reads the drop zones again and exchanges the two teams' 16 positions
	// (each team keeps its count).
	void SwapStartingDropZones();
	// Team 0 or 1 (2 reads as 0), index 0..15; (0, 0, 0) when that team has
	// no drop zones or the index is outside.
	QC_Vector3f GetStartingDropZone(s32 aTeam, s32 anIndex) const;
	void SetStartingDropZone(s32 aTeam, s32 anIndex, const QC_Vector3f& aPosition);
	// GetStartingDropZone for a side and a player's slot; the table is not
	// needed for the lookup.
	QC_Vector3f GetDropZonePosition(s32 aSide, const PLCO_PlayerInfoTable* aTable, s32 aSlot) const;
	s32 GetNumStartingDropZones(s32 aTeam) const;

	// Reads one level per entry ("myMaintenance", "myAPFactor"); false
	// (logged) for a node without entries.
	[[nodiscard]] bool InitUpkeep(const Ice* aNode);
	// The AP factor of the first level whose threshold is above aMaintenance;
	// the last level's when none is; 1.0 without levels.
	f32 GetUpkeepFactor(s32 aMaintenance) const;
	const QC_GrowingArray<UpkeepLevel>& GetUpkeepLevels() const { return myUpkeepLevels; }

	// Strictly inside the playfield on x and z; the near test widens it by
	// 300 units on every side.
	bool IsInsidePlayfield(const QC_Vector3f& aPosition) const;
	bool IsNearPlayfield(const QC_Vector3f& aPosition) const;

	// The member aName of the kind's list in the single-player, mission and
	// cinematics instance data, in that order (silent); INSTANCES_ALL looks
	// in all five lists of each node in turn. Null when none has it.
	const Ice* FindInstance(InstanceKind aKind, const char* aName) const;
	// The first area instance with that name hash, in the same order.
	const Ice* FindAreaInstance(u32 aNameHash) const;
	// The "myPropInstances" list of prop layer aLayer: 0 the single-player,
	// 1 the mission's, 2 the cinematics instance data; null when that layer
	// has none.
	enum : s32 { NUM_PROP_LAYERS = 3 };
	const Ice* GetPropInstances(s32 aLayer) const;

	// The text of any member of the map data; null without map data or
	// member.
	const char* GetMapText(const char* aMember) const;
	const char16_t* GetMissionName() const;
	const char* GetGameMode() const;
	// "myGameModeSinglePlayer" of the single-player mission statistics, else
	// "Domination".
	const char* GetSinglePlayerGameMode() const;
	FillLight GetFillLight() const;
	// "myFPMSupportRechargeModifier" when the match runs in FPM mode, else 1.0.
	f32 GetSupportRechargeFactor() const;

	// Whether the local player (or its record) may use the unit type
	// aUnitTypeHash: PLCO_PlayerInfoTable::IsUnitAllowed of aTable with the
	// single-player data's "myDisallowedUnits" (a missing list allows every
	// type).
	bool IsUnitAllowed(const PLCO_IPlayer& aLocalPlayer, const PLCO_PlayerInfoTable& aTable, u32 aUnitTypeHash) const;
	bool IsUnitAllowed(const PLCO_PlayerInfo* aLocalRecord, const PLCO_PlayerInfoTable& aTable, u32 aUnitTypeHash) const;

	// Map data: terrain and ground.
	const char* GetHeightMapFile() const { return PrivMapText("myHeightMapFile"); }
	const char* GetInvisibleHeightmapFile() const { return PrivMapText("myInvisibleHeightmapFile"); }
	const char* GetRigidGroundFile() const { return PrivMapText("myRigidGroundFile"); }
	const char* GetHeightmapLodsFile() const { return PrivMapText("myHeightmapLodsFile"); }
	const char* GetGroundSpecWeightMap() const { return PrivMapText("myGroundSpecWeightMap"); }
	const char* GetGroundLowResTextureFile() const { return PrivMapText("myGroundLowResTextureFile"); }
	const char* GetLodsDataFile() const { return PrivMapText("myLodsDataFile"); }
	const Ice* GetMapTiles() const { return PrivMapNode("myMapTiles"); }
	const Ice* GetMinimapData() const { return PrivMapNode("myMinimapData"); }
	// Overview and analysis.
	const char* GetOverViewMapFile() const { return PrivMapText("myOverViewMapFile"); }
	const char* GetOverViewMapExtendedFile() const { return PrivMapText("myOverViewMapExtendedFile"); }
	const char* GetTerrainAnalysisFile() const { return PrivMapText("myTerrainAnalysisFile"); }
	const char* GetSupportHintsFile() const { return PrivMapText("mySupportHintsFile"); }
	const char* GetPathFile() const { return PrivMapText("myPathFile"); }
	// Units and sounds; the two unit-type files are resolved against the data
	// folder.
	const char* GetAgentTypesFile() { return PrivResolve(PrivMapText("myAgentTypesFile")); }
	const char* GetAgentTypesSinglePlayerFile() { return PrivResolve(PrivMapText("myAgentTypesSinglePlayerFile")); }
	const char* GetAgentSoundsFile() const { return PrivMapText("myAgentSoundsFile"); }
	// The object states file, resolved against the data folder like the
	// unit-type files; null when the mission names none or a name that leaves
	// the data folder.
	const char* GetUnitStatesFile() { return PrivResolve(PrivMapText("myUnitStatesFile")); }
	// Scripts, resolved against the data folder.
	const char* GetPythonServerScript() { return PrivResolve(PrivMapText("myPythonServerScript")); }
	const char* GetPythonServerAutogenScript() { return PrivResolve(PrivMapText("myPythonServerAutogenScript")); }
	const char* GetPythonClientScript() { return PrivResolve(PrivMapText("myPythonClientScript")); }
	// Vegetation and props.
	const char* GetSpeedTreeForest() const { return PrivMapText("mySpeedTreeForest"); }
	const char* GetAutoPropFile() const { return PrivMapText("myAutoPropFile"); }
	const char* GetAutoPropSetName() const { return PrivMapText("myAutoPropSetName"); }
	const char* GetAutoPropColorMapFile() const { return PrivMapText("myAutoPropColorMapFile"); }
	const Ice* GetAutoPropTypeList() const { return PrivMapNode("myAutoPropTypeList"); }
	const Ice* GetGrassData() const { return PrivMapNode("myGrassData"); }
	// Detail textures.
	const char* GetDetailTextureFile() const { return PrivMapText("myDetailTextureFile"); }
	const char* GetDetailTextureFile2() const { return PrivMapText("myDetailTextureFile2"); }
	const char* GetDetailTextureFile3() const { return PrivMapText("myDetailTextureFile3"); }
	const char* GetDetailMapFile() const { return PrivMapText("myDetailMapFile"); }
	const char* GetDetailMapFile2() const { return PrivMapText("myDetailMapFile2"); }
	const char* GetHighendDetailMapFile1() const { return PrivMapText("myHighendDetailMapFile1"); }
	const char* GetHighendDetailMapFile2() const { return PrivMapText("myHighendDetailMapFile2"); }
	const char* GetHighendDetailMapFile3() const { return PrivMapText("myHighendDetailMapFile3"); }
	// Component 0..3 (X, Y, Z, W) of "myHighendDetail3Mapping"; 0 when absent.
	s32 GetHighendDetail3Mapping(s32 aComponent) const;
	// 1.0 when absent, 0.0 without map data.
	f32 GetDetailTexture1TileFactor() const { return PrivMapFloat("myDetailTexture1TileFactor", 1.0f, 0.0f); }
	f32 GetDetailTexture2TileFactor() const { return PrivMapFloat("myDetailTexture2TileFactor", 1.0f, 0.0f); }
	// X, Y, Z, W of "myDetailTexture3TileFactor", each 1.0 when absent (x, y,
	// z in the vector, W in aW).
	QC_Vector3f GetDetailTexture3TileFactor(f32& aW) const;
	// Explosion brushes.
	const char* GetExplosionBrushTypes() const { return PrivMapText("myExplosionBrushTypes"); }
	const char* GetExplosionBrushAtlasUVs() const { return PrivMapText("myExplosionBrushAtlasUVs"); }
	const char* GetExplosionBrushNormalAndAlphaLowres() const { return PrivMapText("myExplosionBrushNormalAndAlphaLowres"); }
	const char* GetExplosionBrushNormalAndAlphaHires() const { return PrivMapText("myExplosionBrushNormalAndAlphaHires"); }
	const char* GetExplosionBrushGetY() const { return PrivMapText("myExplosionBrushGetY"); }
	// Wrecks and effects.
	const char* GetHighendWreckTextureFile() const { return PrivMapText("myHighendWreckTextureFile"); }
	const char* GetHighendWreckObjectsTextureFile() const { return PrivMapText("myHighendWreckObjectsTextureFile"); }
	const char* GetHitEffectsColorTintFile() const { return PrivMapText("myHitEffectsColorTintFile"); }
	const char* GetHitEffectsSpawnFile() const { return PrivMapText("myHitEffectsSpawnFile"); }
	const char* GetCameraEffectObject() const { return PrivMapText("myCameraEffectObject"); }
	const char* GetWarFilterFile() const { return PrivMapText("myWarFilterFile"); }
	// Post effects and lighting.
	const char* GetBloomSetup() const { return PrivMapText("myBloomSetup"); }
	const char* GetBloomConfigFile() const { return PrivMapText("myBloomConfigFile"); }
	const Ice* GetEnvironment() const { return PrivMapNode("myEnvironment"); }
	const char* GetMapEnvmap() const { return PrivMapText("myEnvironment.myMapEnvmap"); }
	// 8.0 when absent, 0.0 without map data.
	f32 GetHighendSpecularExponent() const { return PrivMapFloat("myEnvironment.myHighendSpecularExponent", 8.0f, 0.0f); }
	const Ice* GetLowendPostEffectData() const { return PrivMapNodeSilent("myLowendPostEffectData"); }
	const Ice* GetHighendPostEffectData() const { return PrivMapNodeSilent("myHighendPostEffectData"); }
	const Ice* GetCableData() const { return PrivMapNodeSilent("myCableData"); }
	const Ice* GetSunData() const { return PrivMapNodeSilent("mySunData"); }
	// The mask image naming the starting deployment area of side aSide (0:
	// "myMissionStats.myStartingDeploymentAreaMaskTeam1", 1: "...Team2"); null
	// when the map names none.
	const char* GetStartingDeploymentAreaMask(s32 aSide) const;
	const Ice* GetCloudsData() const { return PrivMapNodeSilent("myCloudsData"); }
	const Ice* GetWaterData() const { return PrivMapNodeSilent("myWaterData"); }
	const Ice* GetMoodSetupFiles() const { return PrivMapNode("myMoodSetupFiles"); }
	const Ice* GetMoodSetupOverrides() const { return PrivMapNode("myMoodSetupOverrides"); }
	// Single-player data (from the single-player data file).
	const Ice* GetSinglePlayerMissionStats() const;
	const Ice* GetScriptEvents() const;
	const Ice* GetDisallowedUnits() const;
	const char* GetQMBFileToPreload() const;
	// The first of "mySinglePlayerData.mySinglePlayerScriptFiles"; null when
	// the list is empty.
	const char* GetSinglePlayerScriptFile() const;
	// The same resolved against the data folder, as the server script is:
	// the script a single-player match plays; null when the list is empty or
	// its name leaves the data folder.
	const char* GetSinglePlayerServerScript() { return PrivResolve(GetSinglePlayerScriptFile()); }
	// Mission statistics.
	const Ice* GetMissionStats() const { return PrivMapNode("myMissionStats"); }
	const Ice* GetOffensiveFortifications() const { return PrivMapNode("myMissionStats.myOffensiveFortifications"); }
	// The localised text "myLocStrings".aName; null when absent.
	const char16_t* GetLocString(const char* aName) const;
	// Side files.
	const Ice* GetScriptModelSound(const char* aName) const;
	// A member of any group of "myGroups" of the script model file, else of
	// the add-on props file (silent).
	const Ice* FindScriptModel(const char* aName) const;
	// "myGroups".aName.aSub of the slot representation file / node-wreck file.
	const Ice* GetSlotRep(const char* aName, const char* aSub) const;
	const Ice* GetNodeWreck(const char* aName, const char* aSub) const;
	const Ice* GetMusicEventList() const;
	const Ice* GetWeather(const char* aName) const;
	const Ice* GetPropType(const char* aName) const;
	// The prop type database's "myPropTypes" list (null before loading).
	const Ice* GetPropTypes() const { return myPropTypes; }
	const Ice* GetPropTypeByHash(u32 aNameHash) const;
	const Ice* GetPhysFxGroup(const char* aName) const;
	const Ice* GetSoundTypes() const { return mySoundTypes; }
	const Ice* GetWeathers() const { return myWeathers; }
	const Ice* GetCharacters() const { return myCharacters; }
	const Ice* GetSpecMeshes() const { return mySpecMeshes; }
	const Ice* GetHeadquarters(bool aSecondFactionFlag) const;

	const char* GetMissionFileName() const { return myMissionFileName; }
	const char* GetDataFolder() const { return myDataFolder; }
	const Ice* GetMissionFile() const { return myMissionFile; }
	const Ice* GetMapData() const { return myMapData; }
	const Ice* GetSinglePlayerInstanceData() const { return mySinglePlayerInstanceData; }
	const Ice* GetMissionInstanceData() const { return myMissionInstanceData; }
	const Ice* GetCinematicsInstanceData() const { return myCinematicsInstanceData; }
	s32 GetBalanceTicksPerTeam() const { return myBalanceTicksPerTeam; }
	// Playfield cells: each coordinate truncated to cells of 3 units.
	s32 GetPlayfieldMinCellX() const { return myPlayfieldCells[0]; }
	s32 GetPlayfieldMinCellZ() const { return myPlayfieldCells[1]; }
	s32 GetPlayfieldMaxCellX() const { return myPlayfieldCells[2]; }
	s32 GetPlayfieldMaxCellZ() const { return myPlayfieldCells[3]; }
	const Bounds& GetPlayfieldBounds() const { return myPlayfieldBounds; }
	const Bounds& GetCameraBounds() const { return myCameraBounds; }
	f32 GetDeploymentZoneStartingSize(s32 aTeam) const { return myDeploymentZoneStartingSizes[aTeam == 1 ? 1 : 0]; }
	// 0 north, 1 east, 2 south, 3 west.
	s32 GetTeam1DeploymentDirection() const { return myTeam1DeploymentDirection; }
	f32 GetWindDirectionX() const { return myWindDirection[0]; }
	f32 GetWindDirectionZ() const { return myWindDirection[1]; }
	f32 GetWindStrength() const { return myWindStrength; }
	// Radians.
	f32 GetTugOfWarLineAngle() const { return myTugOfWarLineAngle; }
	s32 GetFortificationBaseScoreValue() const { return myFortificationBaseScoreValue; }
	f32 GetFortificationBaseTeamPlayBonus() const { return myFortificationBaseTeamPlayBonus; }
	f32 GetFortificationPerPlayerTeamPlayBonus() const { return myFortificationPerPlayerTeamPlayBonus; }
	f32 GetFPMSupportRechargeModifier() const { return myFPMSupportRechargeModifier; }
	TVNO_GameSetup* GetGameSettings() const { return myGameSettings; }
	PLCO_PlayerInfoTable& GetPlayerTable() { return myPlayers; }
	const PLCO_PlayerInfoTable& GetPlayerTable() const { return myPlayers; }
	// The team-balance settings and rank values; read from
	// "tvn_rank_balance.ini" at the end of every Init, kept from one mission
	// to the next when the file cannot be read.
	PLCO_RankBalance& GetRankBalance() { return myRankBalance; }
	const PLCO_RankBalance& GetRankBalance() const { return myRankBalance; }

private:
	struct DropZones
	{
		QC_Vector3f myPositions[MAX_DROP_ZONES];
		s32 myCount = 0;
	};

	// Init's steps.
	void PrivLoadSideFiles();
	void PrivReadBounds();
	void PrivReadDeployment();
	void PrivLoadHeadquartersAndWind();
	[[nodiscard]] bool PrivInitExperienceMultipliers();
	void PrivWriteEconomy();
	void PrivWriteOptions(const TVNO_GameSetup* aSettingsSource);
	[[nodiscard]] bool PrivInitPlayersAndScripts(const TVNO_GameSetup* aSettingsSource, const char* aMissionFile, const char* aResolvedMissionFile);
	[[nodiscard]] bool PrivFinishInit(bool aResultFlag);
	// "myDisallowedUnits" of the single-player mission statistics, silently.
	const Ice* PrivDisallowedUnits() const;

	// aName joined to the data folder into the resolution buffer; null for a
	// null or empty name and for one that is refused.
	const char* PrivResolve(const char* aName);
	// The file named by a member of the map data; null when the name is
	// missing, empty or refused, or the file does not load.
	Ice* PrivLoadNamedFile(const char* aMember) const;
	const char* PrivMapText(const char* aMember) const;
	const Ice* PrivMapNode(const char* aMember) const;
	const Ice* PrivMapNodeSilent(const char* aMember) const;
	f32 PrivMapFloat(const char* aMember, f32 anAbsentValue, f32 aNoMapValue) const;
	DropZones& PrivDropZones(s32 aTeam) { return myStartingDropZones[aTeam == 1 ? 1 : 0]; }
	const DropZones& PrivDropZones(s32 aTeam) const { return myStartingDropZones[aTeam == 1 ? 1 : 0]; }

	PLCO_PlayerInfoTable myPlayers;
	TVNO_GameSetup* myGameSettings;
	QC_Str<char> myMissionFileName;
	Ice* myMissionFile;
	Ice* mySinglePlayerFile;
	Ice* myCinematicsFile;
	QC_Str<char> myDataFolder;
	Ice* myMusicEventsFile;
	const Ice* mySinglePlayerInstanceData;
	const Ice* myMissionInstanceData;
	const Ice* myCinematicsInstanceData;
	const Ice* myMapData;
	const Ice* mySpecMeshes;
	s32 myBalanceTicksPerTeam;
	Ice* myWeatherDatabase;
	Ice* myNodeWreckFile;
	Ice* myAddOnPropsFile;
	Ice* mySlotRepFile;
	Ice* myScriptModelFile;
	Ice* myPropTypeDatabase;
	Ice* mySoundDatabase;
	Ice* myCharacterDatabase;
	Ice* myFaction1HQFile;
	Ice* myFaction2HQFile;
	Ice* mySinglePlayerFeedbackFile;
	const Ice* myPropTypes;
	const Ice* mySoundTypes;
	const Ice* myCharacters;
	const Ice* myWeathers;
	const Ice* myPhysFxGroups;
	s32 myPlayfieldCells[4];
	Bounds myPlayfieldBounds;
	Bounds myCameraBounds;
	f32 myDeploymentZoneStartingSizes[NUM_DROP_ZONE_TEAMS];
	s32 myTeam1DeploymentDirection;
	f32 myWindDirection[2];
	f32 myWindStrength;
	f32 myTugOfWarLineAngle;
	DropZones myStartingDropZones[NUM_DROP_ZONE_TEAMS];
	QC_GrowingArray<UpkeepLevel> myUpkeepLevels;
	s32 myFortificationBaseScoreValue;
	f32 myFortificationBaseTeamPlayBonus;
	f32 myFortificationPerPlayerTeamPlayBonus;
	f32 myFPMSupportRechargeModifier;
	char myResolvedName[RESOLVED_NAME_CAPACITY];
	const Ice* myStartingDropZoneNode;
	PLCO_RankBalance myRankBalance;
};
