// The blackboard of one computer player's AI: the tuning values read from
// its AI file and the constants file that file names, its decision trees,
// its positioning rule table, the per-step lists of its zones, the managers
// the trees ask, its platoons, and the military settings that saves keep
// (PL_CAI_MilitaryBrain_Parameters). The commander creates it and every
// other piece of the AI reads and writes it.
//
// Files read by Init (a missing member reads 0):
//   AI file         "ConstantsFile" (the constants file's name);
//                   "Advanced": myDefaultAwareness, the zone radii, the
//                   awareness modifier, mySquadCohesionValue,
//                   myEnemyGroupDistance;
//                   "NearConstants": the death, scout, assumed-enemy,
//                   opponent-activity and formation values;
//                   "myBrain": the six base values (each at least 150), the
//                   six maximum bonuses, myEnemyGroupAttackWillingness,
//                   myMaxNrOfUnits, myEnforcedBuyDelay;
//                   "myTrees"."myTree"."myChilds" and
//                   "myTrees"."mySupportWeaponTree"."myChilds": the trees.
//   constants file  "Constants": myInfluenceMapResolution and
//                   myScoutMapResolution (cells per map side; both 1 to
//                   1024), myStealthCompenstationFactor,
//                   myInfluenceUpdateStep.
// Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "PL_CAI_BuildingContainer.h"
#include "PL_CAI_MilitaryBrain_Parameters.h"
#include "PL_CAI_PositionSetup.h"
#include "QC_Types.h"

#include <memory>
#include <vector>

class Ice;
class PLCO_MissionInfo;
class TVNO_BuildingTypeSet;
class PL_CAI_Analyser;
class PL_CAI_DecisionTree;
class PL_CAI_GameWrapper;
class PL_CAI_Manager;
class PL_CAI_Platoon;
struct PL_CAI_Objective;
struct PL_CAI_Zone;

class PL_CAI_CommanderAI_Data : public PLCO_Persistent<PL_CAI_CommanderAI_Data>
{
public:
	static constexpr const char* ourPersistentTypeName = "PL_CAI_CommanderAI_Data";
	static constexpr f32 ourMinBaseValue = 150.0f;
	// Cells per map side of the AI's grids; the map's own analysis grid has
	// 513.
	static constexpr s32 ourMaxMapResolution = 1024;

	// What the commander's creation hands over.
	struct Setup
	{
		// The persistent instance id of the commander, its data and its
		// military settings (the bot's, so that a load finds them whatever
		// bots came and went before); 0: the next free ones.
		u32 myInstanceId = 0;
		s32 myAIIndex = 0;
		// The bot's number for messages.
		s32 myAINumber = 0;
		// The bot's role (its key, the name hash of the role's "myRole").
		u32 myRole = 0;
		const PLCO_MissionInfo* myMission = nullptr;
		// The match's building types (null: the AI knows no buildings).
		const TVNO_BuildingTypeSet* myBuildingTypes = nullptr;
		PL_CAI_GameWrapper* myWrapper = nullptr;
		bool mySinglePlayerFlag = false;
		// A save is being loaded: the saved military settings stay.
		bool myLoadingFlag = false;
		// The match runs in FPM mode.
		bool myFPMFlag = false;
		// Platoon counts of the skirmish AI definitions (the bot
		// container's), by game mode.
		s32 myPlatoonsForFPM = 4;
		s32 myPlatoonsForToW = 1;
		s32 myPlatoonsForAssault = 1;
		s32 myPlatoonsForTeamDeathMatch = 1;
	};

	// The mission-generation switches, in their order.
	enum MissionSwitch : s32
	{
		GENERATE_REQUEST,
		GENERATE_ONLY_REQUEST,
		GENERATE_CAPTURE,
		GENERATE_BREAK,
		GENERATE_DEFEND,
		GENERATE_BACKUP,
		GENERATE_FIRE_SUPPORT,
		GENERATE_ANTI_AIR,
		GENERATE_HEALING,
		GENERATE_AIR_ESCORT,
		GENERATE_ENEMY_GROUP,
		GENERATE_ENEMY_GROUP_BACKUP,
		GENERATE_FORTIFY_AREA,
		GENERATE_ATTACK_AREA,
		GENERATE_HOLD_AREA,
		NUM_MISSION_SWITCHES,
	};

	explicit PL_CAI_CommanderAI_Data(const Setup& aSetup);
	~PL_CAI_CommanderAI_Data() override;

	// Reads the AI file and its constants file and builds the trees and the
	// rule table. False (the first problem logged) when the constants file
	// does not load, a map resolution is not above 0, a tree cannot be
	// built or a base value is below 150.
	[[nodiscard]] bool Init(const Ice* anAIFile);
	// The military settings of the AI file (the military brain reads them
	// at its start): the brain settings, the number of platoons, the
	// mission-generation switches and, unless a save is being loaded, the
	// saved military settings.
	void ReadBrainSettings(const Ice* anAIFile);

	// Takes the manager (owned from now on) into the per-step manager list
	// and lets it do its first bookkeeping.
	void AddStepObject(PL_CAI_Manager* aManager);
	// The per-step work that stands: every analyser (in list order), then
	// every manager's bookkeeping.
	void Update();

	// Empties the per-step zone lists.
	void ClearPerStepLists();

	// Setup values.
	const Setup& GetSetup() const { return mySetup; }
	s32 GetGameMode() const { return myGameMode; }
	s32 GetAIRoleType() const { return myAIRoleType; }

	PL_CAI_MilitaryBrain_Parameters myParameters;
	PL_CAI_PositionSetup myPositionSetup;
	// The map's enterable buildings, filled by Init.
	PL_CAI_BuildingContainer myBuildings;
	std::unique_ptr<PL_CAI_DecisionTree> myMainTree;
	std::unique_ptr<PL_CAI_DecisionTree> mySupportWeaponTree;
	std::vector<std::unique_ptr<PL_CAI_Manager>> myManagers;
	// The analysers told each step (the military brain makes them).
	std::vector<std::unique_ptr<PL_CAI_Analyser>> myAnalysers;
	// The mission ids the platoons check their current mission against;
	// the military brain empties it each update.
	std::vector<s32> myCheckedMissionIds;
	// Platoons (owned); none until the platoons of the military brain exist.
	std::vector<std::unique_ptr<PL_CAI_Platoon>> myPlatoons;

	// Per-step lists (not owned).
	std::vector<PL_CAI_Zone*> myOwnVictoryLocations;
	std::vector<PL_CAI_Zone*> myNeutralVictoryLocations;
	std::vector<PL_CAI_Zone*> myEnemyVictoryLocations;
	std::vector<PL_CAI_Objective*> myActiveObjectives;

	// Constants.
	s32 myInfluenceMapResolution = 0;
	s32 myScoutMapResolution = 0;
	f32 myStealthCompenstationFactor = 0.0f;
	s32 myInfluenceUpdateStep = 0;
	f32 myInfluenceCellSizeX = 0.0f;
	f32 myInfluenceCellSizeZ = 0.0f;
	// The influence grid, res x res values.
	std::vector<u16> myInfluenceGrid;
	s32 myInfluenceStepCounter = 10000;
	bool myFirstUpdateFlag = true;
	f32 myMissionTuningValue = 0.5f;
	s32 myStrategicMapOrderCounter = 0;

	// "Advanced".
	f32 myDefaultAwareness = 0.0f;
	f32 myEnemyVLRadius = 0.0f, myNeutralVLRadius = 0.0f, myVLRadius = 0.0f;
	f32 myEnemyLZRadius = 0.0f, myNeutralLZRadius = 0.0f, myLZRadius = 0.0f;
	f32 myAwarnessModifierRadius = 0.0f, myAwarnessModifierBase = 0.0f;
	f32 mySquadCohesionValue = 0.0f, myEnemyGroupDistance = 0.0f;
	// "NearConstants".
	f32 myDeathMapDecayRate = 0.0f, myDeathMapForbiddenTilesThreshold = 0.0f, myDeathMapInfluenceDistance = 0.0f;
	f32 myOpponentActivityMapDecayRate = 0.0f, myScoutMapThresHold = 0.0f;
	f32 myAssumedEnemyHistoryTime = 0.0f, myAssumedEnemyDistance = 0.0f, myAssumedEnemyRememberTime = 0.0f;
	f32 myFormationColumnDistance = 0.0f, myFormationRowDistance = 0.0f;
	// "myBrain".
	f32 myEnemyVLBaseValue = 0.0f, myNeutralVLBaseValue = 0.0f, myVLBaseValue = 0.0f;
	f32 myEnemyLZBaseValue = 0.0f, myNeutralLZBaseValue = 0.0f, myLZBaseValue = 0.0f;
	f32 myEnemyVLMaxBonus = 0.0f, myNeutralVLMaxBonus = 0.0f, myVLMaxBonus = 0.0f;
	f32 myEnemyLZMaxBonus = 0.0f, myNeutralLZMaxBonus = 0.0f, myLZMaxBonus = 0.0f;
	f32 myEnemyGroupAttackWillingness = 0.0f;
	s32 myMaxNrOfUnits = 0;
	f32 myEnforcedBuyDelay = 0.0f;

	// Brain settings.
	f32 myFitnessMaxValue = 0.0f;
	f32 myMilitaryAllowTakeOverMissionFactor = 0.0f;
	f32 myUnitReassignmentFactor = 0.0f;
	f32 myDefendUnitPriority = 0.0f;
	f32 mySADPriority = 0.0f;
	s32 myNumberOfActivePlatoons = 0;
	bool myMissionSwitches[NUM_MISSION_SWITCHES] = {};

	// What the bot player tells the commander (not saved: the game sends
	// the action points and honors again, the review its requests): its
	// action points (current, the player's maximum, the team's limit), its
	// honors, the balance factor, the container's replanning request, and
	// the circles its units avoid until a support weapon has struck (world
	// units, game seconds).
	struct DangerCircle
	{
		f32 myX = 0.0f;
		f32 myZ = 0.0f;
		f32 myRadius = 0.0f;
		f32 myUntil = 0.0f;
	};
	s32 myCurrentAP = 0;
	s32 myMaxAP = 0;
	s32 myAPLimit = 0;
	f32 myHonors = 0.0f;
	f32 myBalanceFactor = 1.0f;
	bool myReplanningRequestFlag = false;
	std::vector<DangerCircle> myDangerCircles;

private:
	[[nodiscard]] bool PrivReadConstants(const Ice* anAIFile, const Ice* aConstants);
	[[nodiscard]] bool PrivCheckBaseValues() const;
	void PrivReadNumberOfPlatoons(const Ice* aBrain);
	void PrivReadMissionSwitches(const Ice* anAIFile);

	Setup mySetup;
	s32 myGameMode = PL_CAI_PositionSetup::MODE_NONE;
	s32 myAIRoleType = -1;
};
