/*
 * Sets up the shared data of one computer player and holds its manager list. The constructor
 * registers the saved members and loads them; Init then reads the two files, checks the values,
 * makes the maps and trees and puts the saved map layers and weapon states back into them.
 * ReadBrainSettings is a separate later stage, which picks platoon counts and mission kinds from
 * the role and game mode fixed earlier. Between steps, ClearPerStepLists empties the unit and zone
 * lists for refilling.
 */
#include "PL_CAI_CommanderAI_Data.h"

#include "PL_CAI_CoarseMapBlock.h"

#include "Ice.h"
#include "PL_CAI_AIFileValues.h"
#include "PLCO_Map.h"
#include "PLCO_MissionInfo.h"
#include "PL_CAI_Analyser.h"
#include "PL_CAI_DecisionTree.h"
#include "PL_CAI_Manager.h"
#include "PL_CAI_Platoon.h"
#include "PL_CAI_ScoutMap.h"
#include "QC_Debug.h"
#include "TVNO_RoleManager.h"

#include <cstring>

namespace
{
	// Turns the mission's mode name into a mode number. The index in the names array is the
	// result, so the array order has to follow the MODE_ constants: "TugOfWar" gives 2. The match
	// is exact and case-sensitive; a null mission, a null name or an unknown one gives MODE_NONE.
	s32 locGameMode(const PLCO_MissionInfo* aMission)
	{
		const char* mode = aMission ? aMission->GetGameMode() : nullptr;
		if (!mode)
			return PL_CAI_PositionSetup::MODE_NONE;
		const char* names[] = { "Domination", "Assault", "TugOfWar", "TeamDeathmatch" };
		for (s32 i = 0; i < 4; ++i)
		{
			if (std::strcmp(mode, names[i]) == 0)
				return i;
		}
		return PL_CAI_PositionSetup::MODE_NONE;
	}

	struct BaseValueCheck
	{
		// A pointer to member, so that one static table serves each commander's data;
		// PrivCheckBaseValues applies it to its own object.
		f32 PL_CAI_CommanderAI_Data::*myValue;
		const char* myMessage;
	};
	// In the order they are checked; the first that fails is the one told.
	const BaseValueCheck locBaseValueChecks[] = {
		{ &PL_CAI_CommanderAI_Data::myLZBaseValue, "myBrain.myLZBaseValue is under 150. FIX THIS, MISSION DESIGNERS!" },
		{ &PL_CAI_CommanderAI_Data::myEnemyLZBaseValue, "myBrain.myEnemyLZBaseValue is under 150 FIX THIS, MISSION DESIGNERS!" },
		{ &PL_CAI_CommanderAI_Data::myNeutralLZBaseValue, "myBrain.myNeutralLZBaseValue is under 150 FIX THIS, MISSION DESIGNERS!" },
		{ &PL_CAI_CommanderAI_Data::myVLBaseValue, "myBrain.myVLBaseValue is under 150 FIX THIS, MISSION DESIGNERS!" },
		{ &PL_CAI_CommanderAI_Data::myEnemyVLBaseValue, "myBrain.myEnemyVLBaseValue is under 150 FIX THIS, MISSION DESIGNERS!" },
		{ &PL_CAI_CommanderAI_Data::myNeutralVLBaseValue, "myBrain.myNeutralVLBaseValue is under 150 FIX THIS, MISSION DESIGNERS!" },
	};
}

PL_CAI_CommanderAI_Data::PL_CAI_CommanderAI_Data(const Setup& aSetup)
	: PLCO_Persistent<PL_CAI_CommanderAI_Data>(aSetup.myInstanceId)
	, myParameters(aSetup.myInstanceId)
	, myBuildings(aSetup.myMission)
	, mySetup(aSetup)
	, myGameMode(locGameMode(aSetup.myMission))
{
	// The influence steps keep their phase across a save, so a loaded match
	// refreshes its maps on the steps the uninterrupted one does.
	AddMemoryMember("myInfluenceStepCounter", &myInfluenceStepCounter);
	AddMemoryMember("myFirstUpdateFlag", &myFirstUpdateFlag);
	// The game tells the balance when it changes, not again after a load;
	// the missions and the obedience to orders are weighed by it.
	AddMemoryMember("myBalanceFactor", &myBalanceFactor);
	// The support weapons' shared lockout runs on across a save (the
	// managers' own state is in their records).
	AddMemoryMember("myLastSupportWeaponUseTime", &myLastSupportWeaponUseTime);
	// A peak report asked for before a save is made after the load.
	AddMemoryMember("myPeakReportRequestFlag", &myPeakReportRequestFlag);
	// Has to follow the AddMemoryMember calls, so that the members are registered by the time
	// saved values are loaded.
	LoadMembers();
}

PL_CAI_CommanderAI_Data::~PL_CAI_CommanderAI_Data()
{
	// The trees go before the managers their leaves point at.
	myMainTree.reset();
	mySupportWeaponTree.reset();
	// Cleared in the body, while the maps, enemy groups, orders and parameters are still alive;
	// left to the implicit member destruction, the order would hang on how the header declares
	// them.
	myManagers.clear();
	myAnalysers.clear();
	myPlatoons.clear();
}

void PL_CAI_CommanderAI_Data::CoarseMapBlockDeleter::operator()(PL_CAI_CoarseMapBlock* aBlock) const
{
	// The block's destructor is private and its type only forward-declared in the header, so the
	// default deleter of unique_ptr would not compile; this one goes through the public Destroy.
	PL_CAI_CoarseMapBlock::Destroy(aBlock);
}

bool PL_CAI_CommanderAI_Data::Init(const Ice* anAIFile)
{
	// With no role manager or no such role, myAIRoleType stays -1, and the platoon count and
	// mission switches then fall to their general cases.
	if (const TVNO_RoleManager* roles = TVNO_RoleManager::GetInstance())
	{
		if (const TVNO_RoleManager::PlayerRole* role = roles->GetRole(mySetup.myRole))
			myAIRoleType = role->myAIRoleType;
	}

	const char* constantsName = Ice::GetMemberValue(anAIFile, "ConstantsFile", Ice::FAIL_LOG);
	// Held by a local owner and so only for the length of Init; values needed later have to be
	// copied into members here.
	IceOwner constants(constantsName ? Ice::Create(constantsName) : nullptr);
	if (!constants.Get())
	{
		QC_ERROR("PL_CAI_CommanderAI_Data::Init(): failed to load the constants file '%s' named by %s", constantsName ? constantsName : "",
			Ice::GetFileName(anAIFile));
		return false;
	}
	// The order matters: PrivReadConstants fills the base values that PrivCheckBaseValues tests,
	// and the resolutions and cell sizes used further down.
	if (!PrivReadConstants(anAIFile, constants) || !PrivCheckBaseValues())
		return false;

	const Ice* advanced = PL_CAI_FindValue(anAIFile, "Advanced");
	const Ice* near = PL_CAI_FindValue(anAIFile, "NearConstants");
	const Ice* brain = PL_CAI_FindValue(anAIFile, "myBrain");
	myEnemyGroupAttackWillingness = PL_CAI_FloatValue(brain, "myEnemyGroupAttackWillingness");
	myAwarnessModifierRadius = PL_CAI_FloatValue(advanced, "myAwarnessModifierRadius");
	myAwarnessModifierBase = PL_CAI_FloatValue(advanced, "myAwarnessModifierBase");
	myInfluenceUpdateStep = PL_CAI_IntValue(PL_CAI_FindValue(constants, "Constants"), "myInfluenceUpdateStep");
	mySquadCohesionValue = PL_CAI_FloatValue(advanced, "mySquadCohesionValue");
	myScoutMapThresHold = PL_CAI_FloatValue(near, "myScoutMapThresHold");
	myAssumedEnemyHistoryTime = PL_CAI_FloatValue(near, "myAssumedEnemyHistoryTime");
	myAssumedEnemyDistance = PL_CAI_FloatValue(near, "myAssumedEnemyDistance");
	myAssumedEnemyRememberTime = PL_CAI_FloatValue(near, "myAssumedEnemyRememberTime");
	myEnemyGroupDistance = PL_CAI_FloatValue(advanced, "myEnemyGroupDistance");
	myOpponentActivityMapDecayRate = PL_CAI_FloatValue(near, "myOpponentActivityMapDecayRate");
	myFormationColumnDistance = PL_CAI_FloatValue(near, "myFormationColumnDistance");
	myFormationRowDistance = PL_CAI_FloatValue(near, "myFormationRowDistance");
	myMaxNrOfUnits = PL_CAI_IntValue(brain, "myMaxNrOfUnits");
	myEnforcedBuyDelay = PL_CAI_FloatValue(brain, "myEnforcedBuyDelay");

	// Cell size times resolution gives back the world size of each side, so this map covers the
	// same area as the influence grid.
	myOpponentActivityMap = PL_CAI_OpponentActivityMap::Create(myInfluenceMapResolution, myOpponentActivityMapDecayRate,
		myInfluenceCellSizeX * f32(myInfluenceMapResolution), myInfluenceCellSizeZ * f32(myInfluenceMapResolution), this);
	// Starts with each cell at 0. The factors are widened before multiplying; at the upper limit
	// the grid has 1024 * 1024 = 1048576 cells.
	myInfluenceGrid.assign(size_t(myInfluenceMapResolution) * size_t(myInfluenceMapResolution), 0);
	// A load's saved layers, read before the maps existed, and the saved
	// state of the support-weapon managers the trees have made by now.
	RestoreMaps();
	RestoreSupportWeapons();
	myPositionSetup.Build(myParameters.myAIScriptStance, myGameMode);
	// A building type the mission lacks is logged; the AI goes on with the
	// buildings read so far.
	if (mySetup.myBuildingTypes)
		(void)myBuildings.Init(this, *mySetup.myBuildingTypes);
	return true;
}

// Reads the grid resolutions, makes what depends on them, builds the trees and then reads the zone
// values. A false return can leave some of this done, so the caller has to give up the whole
// object, as the commander's PrivInit does.
bool PL_CAI_CommanderAI_Data::PrivReadConstants(const Ice* anAIFile, const Ice* aConstants)
{
	const Ice* constants = PL_CAI_FindValue(aConstants, "Constants");
	const Ice* advanced = PL_CAI_FindValue(anAIFile, "Advanced");
	const Ice* near = PL_CAI_FindValue(anAIFile, "NearConstants");
	const Ice* brain = PL_CAI_FindValue(anAIFile, "myBrain");

	myInfluenceMapResolution = PL_CAI_IntValue(constants, "myInfluenceMapResolution");
	myDefaultAwareness = PL_CAI_FloatValue(advanced, "myDefaultAwareness");
	myScoutMapResolution = PL_CAI_IntValue(constants, "myScoutMapResolution");
	// The scout map follows once the resolution is checked (below).
	// Both resolutions divide the map into cells: 0 (a missing member) or
	// less would divide by zero, and the grids hold resolution squared
	// cells.
	if (myInfluenceMapResolution <= 0 || myScoutMapResolution <= 0 || myInfluenceMapResolution > ourMaxMapResolution ||
		myScoutMapResolution > ourMaxMapResolution)
	{
		QC_ERROR("PL_CAI_CommanderAI_Data::Init(): Constants.myInfluenceMapResolution (%d) and Constants.myScoutMapResolution (%d) of %s must be above 0 and at most %d",
			myInfluenceMapResolution, myScoutMapResolution, Ice::GetFileName(aConstants), ourMaxMapResolution);
		return false;
	}
	myScoutMap = PL_CAI_ScoutMap::Create(myScoutMapResolution, myDefaultAwareness, this);
	myDeathMapDecayRate = PL_CAI_FloatValue(near, "myDeathMapDecayRate");
	myDeathMapForbiddenTilesThreshold = PL_CAI_FloatValue(near, "myDeathMapForbiddenTilesThreshold");
	myDeathMapInfluenceDistance = PL_CAI_FloatValue(near, "myDeathMapInfluenceDistance");

	const PLCO_Map* map = PLCO_Map::GetInstance();
	// Without a map, 1536 units a side stand in, so the cell sizes stay above 0. A resolution of
	// 128 would then give cells of 1536 / 128 = 12 units.
	const f32 sizeX = map ? map->GetWorldSizeX() : 1536.0f;
	const f32 sizeZ = map ? map->GetWorldSizeZ() : 1536.0f;
	myInfluenceCellSizeX = sizeX / f32(myInfluenceMapResolution);
	myInfluenceCellSizeZ = sizeZ / f32(myInfluenceMapResolution);
	// The coarse buffers over the map's height grid.
	myCoarseMapBlock.reset(PL_CAI_CoarseMapBlock::Create(map ? map->GetWidth() : 512, this, sizeX, sizeZ));
	if (!myCoarseMapBlock)
		return false;

	const PL_CAI_DecisionTree::Context context{ this, mySetup.myWrapper };
	// The trees are built before the stealth factor and the zone values below are read, so on a
	// fresh object those are still 0 while a tree is being made.
	myMainTree = PL_CAI_DecisionTree::CreateTree(context, Ice::GetMember(anAIFile, "myTrees.myTree.myChilds", Ice::FAIL_LOG));
	mySupportWeaponTree = PL_CAI_DecisionTree::CreateTree(context, Ice::GetMember(anAIFile, "myTrees.mySupportWeaponTree.myChilds", Ice::FAIL_LOG));
	// Both trees have been tried by now, and a failure of either ends Init with the same message.
	if (!myMainTree || !mySupportWeaponTree)
	{
		QC_ERROR("PL_CAI_CommanderAI_Data::Init(): the decision trees of %s cannot be built", Ice::GetFileName(anAIFile));
		return false;
	}

	myStealthCompenstationFactor = PL_CAI_FloatValue(constants, "myStealthCompenstationFactor");
	myEnemyVLBaseValue = PL_CAI_FloatValue(brain, "myEnemyVLBaseValue");
	myNeutralVLBaseValue = PL_CAI_FloatValue(brain, "myNeutralVLBaseValue");
	myVLBaseValue = PL_CAI_FloatValue(brain, "myVLBaseValue");
	myEnemyVLRadius = PL_CAI_FloatValue(advanced, "myEnemyVLRadius");
	myNeutralVLRadius = PL_CAI_FloatValue(advanced, "myNeutralVLRadius");
	myVLRadius = PL_CAI_FloatValue(advanced, "myVLRadius");
	myEnemyVLMaxBonus = PL_CAI_FloatValue(brain, "myEnemyVLMaxBonus");
	myNeutralVLMaxBonus = PL_CAI_FloatValue(brain, "myNeutralVLMaxBonus");
	myVLMaxBonus = PL_CAI_FloatValue(brain, "myVLMaxBonus");
	myEnemyLZBaseValue = PL_CAI_FloatValue(brain, "myEnemyLZBaseValue");
	myNeutralLZBaseValue = PL_CAI_FloatValue(brain, "myNeutralLZBaseValue");
	myLZBaseValue = PL_CAI_FloatValue(brain, "myLZBaseValue");
	myEnemyLZRadius = PL_CAI_FloatValue(advanced, "myEnemyLZRadius");
	myNeutralLZRadius = PL_CAI_FloatValue(advanced, "myNeutralLZRadius");
	myLZRadius = PL_CAI_FloatValue(advanced, "myLZRadius");
	myEnemyLZMaxBonus = PL_CAI_FloatValue(brain, "myEnemyLZMaxBonus");
	myNeutralLZMaxBonus = PL_CAI_FloatValue(brain, "myNeutralLZMaxBonus");
	myLZMaxBonus = PL_CAI_FloatValue(brain, "myLZMaxBonus");
	return true;
}

bool PL_CAI_CommanderAI_Data::PrivCheckBaseValues() const
{
	for (const BaseValueCheck& check : locBaseValueChecks)
	{
		// Exactly 150 passes. A member missing from the AI file reads 0 and so fails here.
		if (this->*check.myValue < ourMinBaseValue)
		{
			QC_ERROR("%s", check.myMessage);
			return false;
		}
	}
	return true;
}

// Needs the role type, which Init sets, so it has to run after Init.
void PL_CAI_CommanderAI_Data::ReadBrainSettings(const Ice* anAIFile)
{
	const Ice* brain = PL_CAI_FindValue(anAIFile, "myBrain");
	myFitnessMaxValue = PL_CAI_FloatValue(brain, "myFitnessMaxValue");
	myMilitaryAllowTakeOverMissionFactor = PL_CAI_FloatValue(brain, "myMilitaryAllowTakeOverMissionFactor");
	myUnitReassignmentFactor = PL_CAI_FloatValue(brain, "myUnitReassignmentFactor");
	myDefendUnitPriority = PL_CAI_FloatValue(brain, "myDefendUnitPriority");
	mySADPriority = PL_CAI_FloatValue(brain, "mySADPriority");
	PrivReadNumberOfPlatoons(brain);
	PrivReadMissionSwitches(anAIFile);
	// On a load the parameters already hold the saved settings, which reading the file again would
	// overwrite. The brain values, platoon count and switches above are read from the file either
	// way.
	if (!mySetup.myLoadingFlag)
		myParameters.ReadFromAIFile(anAIFile);
}

void PL_CAI_CommanderAI_Data::PrivReadNumberOfPlatoons(const Ice* aBrain)
{
	// The role outranks the game mode: a support or air bot takes the AI file's number even in
	// Assault, and a missing member gives it 0 platoons.
	if (myAIRoleType == TVNO_RoleManager::AIROLE_SUPPORT || myAIRoleType == TVNO_RoleManager::AIROLE_AIR)
	{
		myNumberOfActivePlatoons = PL_CAI_IntValue(aBrain, "myNumberOfActivePlatoons");
		return;
	}
	switch (myGameMode)
	{
	case PL_CAI_PositionSetup::MODE_ASSAULT:
		myNumberOfActivePlatoons = mySetup.myPlatoonsForAssault;
		break;
	case PL_CAI_PositionSetup::MODE_TEAM_DEATHMATCH:
		myNumberOfActivePlatoons = mySetup.myPlatoonsForTeamDeathMatch;
		break;
	case PL_CAI_PositionSetup::MODE_TUG_OF_WAR:
		// FPM fixes the count at 2 here and ignores both myPlatoonsForToW and myPlatoonsForFPM.
		myNumberOfActivePlatoons = mySetup.myFPMFlag ? 2 : mySetup.myPlatoonsForToW;
		break;
	default:
		// Reached by Domination and by MODE_NONE. FPM takes the setup's count, 4 unless the setup
		// changes it; otherwise a missing member counts as 1 platoon, not as the 0 that
		// PL_CAI_IntValue would give.
		if (mySetup.myFPMFlag)
			myNumberOfActivePlatoons = mySetup.myPlatoonsForFPM;
		else
			myNumberOfActivePlatoons = PL_CAI_FindValue(aBrain, "myNumberOfActivePlatoons") ? PL_CAI_IntValue(aBrain, "myNumberOfActivePlatoons") : 1;
		break;
	}
}

void PL_CAI_CommanderAI_Data::PrivReadMissionSwitches(const Ice* anAIFile)
{
	// Paired with the MissionSwitch enum by index, so a new switch needs its name at the same
	// place in both.
	static const char* const names[NUM_MISSION_SWITCHES] = { "myGenerateRequestMissions", "myGenerateOnlyRequestMissions",
		"myGenerateCaptureMissions", "myGenerateBreakMissions", "myGenerateDefendMissions", "myGenerateBackupMissions",
		"myGenerateFireSupportMissions", "myGenerateAntiAirMissions", "myGenerateHealingMissions", "myGenerateAirEscortMissions",
		"myGenerateEnemyGroupMissions", "myGenerateEnemyGroupBackupMissions", "myGenerateFortifyAreaMissions", "myGenerateAttackAreaMissions",
		"myGenerateHoldAreaMissions" };
	// The role defaults below only turn switches on, so without this a second read would keep
	// switches from the first.
	for (bool& value : myMissionSwitches)
		value = false;
	// When the section exists it decides alone and the role defaults are not mixed in: a section
	// that names only myGenerateCaptureMissions leaves even the request missions off.
	if (const Ice* mission = PL_CAI_FindValue(anAIFile, "myMissionParameters"))
	{
		// Only the value 1 turns a switch on; 0, 2 or a missing member leaves it off.
		for (s32 i = 0; i < NUM_MISSION_SWITCHES; ++i)
			myMissionSwitches[i] = PL_CAI_IntValue(mission, names[i]) == 1;
		return;
	}
	myMissionSwitches[GENERATE_REQUEST] = true;
	switch (myAIRoleType)
	{
	case TVNO_RoleManager::AIROLE_ARMOR:
	case TVNO_RoleManager::AIROLE_INFANTRY:
		myMissionSwitches[GENERATE_CAPTURE] = myMissionSwitches[GENERATE_BREAK] = true;
		myMissionSwitches[GENERATE_DEFEND] = myMissionSwitches[GENERATE_BACKUP] = true;
		break;
	case TVNO_RoleManager::AIROLE_SUPPORT:
		myMissionSwitches[GENERATE_ANTI_AIR] = myMissionSwitches[GENERATE_HEALING] = true;
		break;
	case TVNO_RoleManager::AIROLE_AIR:
		myMissionSwitches[GENERATE_AIR_ESCORT] = true;
		break;
	// Other role types, among them the -1 of an unknown role, generate request missions only.
	default:
		break;
	}
}

void PL_CAI_CommanderAI_Data::AddStepObject(PL_CAI_Manager* aManager)
{
	// Ownership passes before the first Update, so the manager is already in the list when it
	// runs. Appending can move the vector's storage, so this must not be called from inside the
	// loop of Update.
	myManagers.emplace_back(aManager);
	aManager->Update();
}

void PL_CAI_CommanderAI_Data::Update()
{
	for (const std::unique_ptr<PL_CAI_Manager>& manager : myManagers)
		manager->Update();
}

// Drops the pointers without deleting the units, zones or objectives, which belong to others. The
// lists that Step rebuilds, such as myFreeUnits and myPerimeterPoints, are left alone and may
// still hold the last step's pointers until Step runs.
void PL_CAI_CommanderAI_Data::ClearPerStepLists()
{
	myOwnUnits.clear();
	myTeammateUnits.clear();
	myTeammateFortifications.clear();
	myVisibleEnemies.clear();
	myEnemyFortifications.clear();
	myVisibleNeutrals.clear();
	myRememberedEnemies.clear();
	myRememberedNeutrals.clear();
	myOwnLZZones.clear();
	myNeutralLZZones.clear();
	myEnemyLZZones.clear();
	myOwnVictoryLocations.clear();
	myNeutralVictoryLocations.clear();
	myEnemyVictoryLocations.clear();
	myActiveObjectives.clear();
}
