#include "PL_CAI_CommanderAI_Data.h"

#include "Ice.h"
#include "PLCO_Map.h"
#include "PLCO_MissionInfo.h"
#include "PL_CAI_DecisionTree.h"
#include "PL_CAI_Manager.h"
#include "PL_CAI_Platoon.h"
#include "QC_Debug.h"
#include "TVNO_RoleManager.h"

#include <cstring>

namespace
{
	const Ice* locFind(const Ice* aSection, const char* aName)
	{
		return Ice::GetMember(aSection, aName, Ice::FAIL_SILENT);
	}
	f32 locFloat(const Ice* aSection, const char* aName)
	{
		return Ice::GetValueFloat(locFind(aSection, aName));
	}
	s32 locInt(const Ice* aSection, const char* aName)
	{
		return Ice::GetValueInt(locFind(aSection, aName));
	}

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
	: mySetup(aSetup)
	, myGameMode(locGameMode(aSetup.myMission))
{
	LoadMembers();
}

PL_CAI_CommanderAI_Data::~PL_CAI_CommanderAI_Data()
{
	// The trees go before the managers their leaves point at.
	myMainTree.reset();
	mySupportWeaponTree.reset();
	myManagers.clear();
	myPlatoons.clear();
}

bool PL_CAI_CommanderAI_Data::Init(const Ice* anAIFile)
{
	if (const TVNO_RoleManager* roles = TVNO_RoleManager::GetInstance())
	{
		if (const TVNO_RoleManager::PlayerRole* role = roles->GetRole(mySetup.myRole))
			myAIRoleType = role->myAIRoleType;
	}

	const char* constantsName = Ice::GetMemberValue(anAIFile, "ConstantsFile", Ice::FAIL_LOG);
	IceOwner constants(constantsName ? Ice::Create(constantsName) : nullptr);
	if (!constants.Get())
	{
		QC_ERROR("PL_CAI_CommanderAI_Data::Init(): failed to load the constants file '%s' named by %s", constantsName ? constantsName : "",
			Ice::GetFileName(anAIFile));
		return false;
	}
	if (!PrivReadConstants(anAIFile, constants) || !PrivCheckBaseValues())
		return false;

	const Ice* advanced = locFind(anAIFile, "Advanced");
	const Ice* near = locFind(anAIFile, "NearConstants");
	const Ice* brain = locFind(anAIFile, "myBrain");
	myEnemyGroupAttackWillingness = locFloat(brain, "myEnemyGroupAttackWillingness");
	myAwarnessModifierRadius = locFloat(advanced, "myAwarnessModifierRadius");
	myAwarnessModifierBase = locFloat(advanced, "myAwarnessModifierBase");
	myInfluenceUpdateStep = locInt(locFind(constants, "Constants"), "myInfluenceUpdateStep");
	mySquadCohesionValue = locFloat(advanced, "mySquadCohesionValue");
	myScoutMapThresHold = locFloat(near, "myScoutMapThresHold");
	myAssumedEnemyHistoryTime = locFloat(near, "myAssumedEnemyHistoryTime");
	myAssumedEnemyDistance = locFloat(near, "myAssumedEnemyDistance");
	myAssumedEnemyRememberTime = locFloat(near, "myAssumedEnemyRememberTime");
	myEnemyGroupDistance = locFloat(advanced, "myEnemyGroupDistance");
	myOpponentActivityMapDecayRate = locFloat(near, "myOpponentActivityMapDecayRate");
	myFormationColumnDistance = locFloat(near, "myFormationColumnDistance");
	myFormationRowDistance = locFloat(near, "myFormationRowDistance");
	myMaxNrOfUnits = locInt(brain, "myMaxNrOfUnits");
	myEnforcedBuyDelay = locFloat(brain, "myEnforcedBuyDelay");

	myInfluenceGrid.assign(size_t(myInfluenceMapResolution) * size_t(myInfluenceMapResolution), 0);
	myPositionSetup.Build(myParameters.myAIScriptStance, myGameMode);
	return true;
}

bool PL_CAI_CommanderAI_Data::PrivReadConstants(const Ice* anAIFile, const Ice* aConstants)
{
	const Ice* constants = locFind(aConstants, "Constants");
	const Ice* advanced = locFind(anAIFile, "Advanced");
	const Ice* near = locFind(anAIFile, "NearConstants");
	const Ice* brain = locFind(anAIFile, "myBrain");

	myInfluenceMapResolution = locInt(constants, "myInfluenceMapResolution");
	myDefaultAwareness = locFloat(advanced, "myDefaultAwareness");
	myScoutMapResolution = locInt(constants, "myScoutMapResolution");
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
	myDeathMapDecayRate = locFloat(near, "myDeathMapDecayRate");
	myDeathMapForbiddenTilesThreshold = locFloat(near, "myDeathMapForbiddenTilesThreshold");
	myDeathMapInfluenceDistance = locFloat(near, "myDeathMapInfluenceDistance");

	const PLCO_Map* map = PLCO_Map::GetInstance();
	const f32 sizeX = map ? map->GetWorldSizeX() : 1536.0f;
	const f32 sizeZ = map ? map->GetWorldSizeZ() : 1536.0f;
	myInfluenceCellSizeX = sizeX / f32(myInfluenceMapResolution);
	myInfluenceCellSizeZ = sizeZ / f32(myInfluenceMapResolution);

	const PL_CAI_DecisionTree::Context context{ this, mySetup.myWrapper };
	myMainTree = PL_CAI_DecisionTree::CreateTree(context, Ice::GetMember(anAIFile, "myTrees.myTree.myChilds", Ice::FAIL_LOG));
	mySupportWeaponTree = PL_CAI_DecisionTree::CreateTree(context, Ice::GetMember(anAIFile, "myTrees.mySupportWeaponTree.myChilds", Ice::FAIL_LOG));
	if (!myMainTree || !mySupportWeaponTree)
	{
		QC_ERROR("PL_CAI_CommanderAI_Data::Init(): the decision trees of %s cannot be built", Ice::GetFileName(anAIFile));
		return false;
	}

	myStealthCompenstationFactor = locFloat(constants, "myStealthCompenstationFactor");
	myEnemyVLBaseValue = locFloat(brain, "myEnemyVLBaseValue");
	myNeutralVLBaseValue = locFloat(brain, "myNeutralVLBaseValue");
	myVLBaseValue = locFloat(brain, "myVLBaseValue");
	myEnemyVLRadius = locFloat(advanced, "myEnemyVLRadius");
	myNeutralVLRadius = locFloat(advanced, "myNeutralVLRadius");
	myVLRadius = locFloat(advanced, "myVLRadius");
	myEnemyVLMaxBonus = locFloat(brain, "myEnemyVLMaxBonus");
	myNeutralVLMaxBonus = locFloat(brain, "myNeutralVLMaxBonus");
	myVLMaxBonus = locFloat(brain, "myVLMaxBonus");
	myEnemyLZBaseValue = locFloat(brain, "myEnemyLZBaseValue");
	myNeutralLZBaseValue = locFloat(brain, "myNeutralLZBaseValue");
	myLZBaseValue = locFloat(brain, "myLZBaseValue");
	myEnemyLZRadius = locFloat(advanced, "myEnemyLZRadius");
	myNeutralLZRadius = locFloat(advanced, "myNeutralLZRadius");
	myLZRadius = locFloat(advanced, "myLZRadius");
	myEnemyLZMaxBonus = locFloat(brain, "myEnemyLZMaxBonus");
	myNeutralLZMaxBonus = locFloat(brain, "myNeutralLZMaxBonus");
	myLZMaxBonus = locFloat(brain, "myLZMaxBonus");
	return true;
}

bool PL_CAI_CommanderAI_Data::PrivCheckBaseValues() const
{
	for (const BaseValueCheck& check : locBaseValueChecks)
	{
		if (this->*check.myValue < ourMinBaseValue)
		{
			QC_ERROR("%s", check.myMessage);
			return false;
		}
	}
	return true;
}

void PL_CAI_CommanderAI_Data::ReadBrainSettings(const Ice* anAIFile)
{
	const Ice* brain = locFind(anAIFile, "myBrain");
	myFitnessMaxValue = locFloat(brain, "myFitnessMaxValue");
	myMilitaryAllowTakeOverMissionFactor = locFloat(brain, "myMilitaryAllowTakeOverMissionFactor");
	myUnitReassignmentFactor = locFloat(brain, "myUnitReassignmentFactor");
	myDefendUnitPriority = locFloat(brain, "myDefendUnitPriority");
	mySADPriority = locFloat(brain, "mySADPriority");
	PrivReadNumberOfPlatoons(brain);
	PrivReadMissionSwitches(anAIFile);
	if (!mySetup.myLoadingFlag)
		myParameters.ReadFromAIFile(anAIFile);
}

void PL_CAI_CommanderAI_Data::PrivReadNumberOfPlatoons(const Ice* aBrain)
{
	if (myAIRoleType == TVNO_RoleManager::AIROLE_SUPPORT || myAIRoleType == TVNO_RoleManager::AIROLE_AIR)
	{
		myNumberOfActivePlatoons = locInt(aBrain, "myNumberOfActivePlatoons");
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
		myNumberOfActivePlatoons = mySetup.myFPMFlag ? 2 : mySetup.myPlatoonsForToW;
		break;
	default:
		if (mySetup.myFPMFlag)
			myNumberOfActivePlatoons = mySetup.myPlatoonsForFPM;
		else
			myNumberOfActivePlatoons = locFind(aBrain, "myNumberOfActivePlatoons") ? locInt(aBrain, "myNumberOfActivePlatoons") : 1;
		break;
	}
}

void PL_CAI_CommanderAI_Data::PrivReadMissionSwitches(const Ice* anAIFile)
{
	static const char* const names[NUM_MISSION_SWITCHES] = { "myGenerateRequestMissions", "myGenerateOnlyRequestMissions",
		"myGenerateCaptureMissions", "myGenerateBreakMissions", "myGenerateDefendMissions", "myGenerateBackupMissions",
		"myGenerateFireSupportMissions", "myGenerateAntiAirMissions", "myGenerateHealingMissions", "myGenerateAirEscortMissions",
		"myGenerateEnemyGroupMissions", "myGenerateEnemyGroupBackupMissions", "myGenerateFortifyAreaMissions", "myGenerateAttackAreaMissions",
		"myGenerateHoldAreaMissions" };
	for (bool& value : myMissionSwitches)
		value = false;
	if (const Ice* mission = locFind(anAIFile, "myMissionParameters"))
	{
		for (s32 i = 0; i < NUM_MISSION_SWITCHES; ++i)
			myMissionSwitches[i] = locInt(mission, names[i]) == 1;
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
	default:
		break;
	}
}

void PL_CAI_CommanderAI_Data::AddStepObject(PL_CAI_Manager* aManager)
{
	myManagers.emplace_back(aManager);
	aManager->Update();
}

void PL_CAI_CommanderAI_Data::Update()
{
	for (const std::unique_ptr<PL_CAI_Manager>& manager : myManagers)
		manager->Update();
}

void PL_CAI_CommanderAI_Data::ClearPerStepLists()
{
	myOwnVictoryLocations.clear();
	myNeutralVictoryLocations.clear();
	myEnemyVictoryLocations.clear();
	myActiveObjectives.clear();
}
