/*
 * Builds one commander from its AI file, runs its steps and passes outside settings on to its
 * data. Create takes the object through PrivInit, which loads the file, then the commander data,
 * then the brain, each stage using what the earlier ones made. The setters and list calls use
 * myData directly, so they belong on a commander that Create returned.
 */
#include "PL_CAI_CommanderAI.h"

#include "Ice.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_MilitaryBrain.h"
#include "PL_CAI_Platoon.h"
#include "QC_Debug.h"

PL_CAI_CommanderAI::PL_CAI_CommanderAI(u32 anInstanceId)
	: PLCO_Persistent<PL_CAI_CommanderAI>(anInstanceId)
{
	LoadMembers();
}

PL_CAI_CommanderAI::~PL_CAI_CommanderAI()
{
	// The brain goes after the commander data.
	myData.reset();
	myBrain.reset();
}

void PL_CAI_CommanderAI::ClearPlatoonMissions()
{
	// Takes in the inactive platoons too, which Update passes over.
	for (const std::unique_ptr<PL_CAI_Platoon>& platoon : myData->myPlatoons)
		platoon->ClearMission();
}

PL_CAI_CommanderAI* PL_CAI_CommanderAI::Create(const char* anAIFileName, const PL_CAI_CommanderAI_Data::Setup& aSetup)
{
	PL_CAI_CommanderAI* commander = new PL_CAI_CommanderAI(aSetup.myInstanceId);
	if (!commander->PrivInit(anAIFileName, aSetup))
	{
		// The destructor copes with a half-built commander: the pointers PrivInit did not reach
		// are still null, and resetting them does nothing.
		delete commander;
		return nullptr;
	}
	return commander;
}

bool PL_CAI_CommanderAI::PrivInit(const char* anAIFileName, const PL_CAI_CommanderAI_Data::Setup& aSetup)
{
	myAIFile.Reset(anAIFileName ? Ice::Create(anAIFileName) : nullptr);
	if (!myAIFile.Get())
	{
		QC_ERROR("PL_CAI_CommanderAI::Init(): failed to load '%s'", anAIFileName ? anAIFileName : "");
		return false;
	}
	myData = std::make_unique<PL_CAI_CommanderAI_Data>(aSetup);
	if (!myData->Init(myAIFile))
	{
		myData.reset();
		return false;
	}
	myBrain.reset(PL_CAI_MilitaryBrain::Create(myAIFile, myData.get(), aSetup.myWrapper, &myMissionPosts, aSetup.myInstanceId));
	if (!myBrain)
		return false;
	// Copied only now because myData->Init works out the resolution and cell sizes from the
	// constants file and the map.
	myInfluenceGeometry.myResolution = myData->myInfluenceMapResolution;
	myInfluenceGeometry.myCellSizeX = myData->myInfluenceCellSizeX;
	myInfluenceGeometry.myCellSizeZ = myData->myInfluenceCellSizeZ;
	return true;
}

bool PL_CAI_CommanderAI::Update()
{
	// Step comes first because it rebuilds the enemy groups, free units and perimeter points, so
	// that platoons and brain work on this step's picture.
	myData->Step();
	for (const std::unique_ptr<PL_CAI_Platoon>& platoon : myData->myPlatoons)
	{
		if (!platoon->IsActive())
			continue;
		platoon->Update();
		platoon->UpdateTransports();
	}
	// The orders-loaded mark serves the states that the first step after a
	// load builds without a saved record; a state built later resets its
	// units' orders as it would in the match that was never saved.
	myData->myOrdersLoadedFlag = false;
	myBrain->Update();
	return true;
}

void PL_CAI_CommanderAI::SetAISpecialAbilityOffensiveFactor(f32 aFactor)
{
	myData->myParameters.mySpecialAbilityOffensiveFactor = aFactor;
	const PL_CAI_GameWrapper* wrapper = myData->GetSetup().myWrapper;
	// Without a wrapper the slot is logged as -1; the factor is set all the same.
	QC_LOG("SINGLEPLAYER: Setting mySpecialAbilityOffensiveFactor to %f for AI on slot: %i", double(aFactor), wrapper ? s32(wrapper->GetOwnSlot()) : -1);
}

void PL_CAI_CommanderAI::EnableInfantryEnterBuildings(bool aFlag)
{
	myData->myParameters.myGoIntoHousesWithInf = aFlag;
}

void PL_CAI_CommanderAI::SetShouldBlockForIncomingArtillery(bool aFlag)
{
	myData->myParameters.myShouldBlockForArtillerySP = aFlag;
}

void PL_CAI_CommanderAI::EnableSpecialAbilities(bool anOffensiveFlag, bool aDefensiveFlag)
{
	myData->myParameters.myAICanUseOffensiveSpecialAbility = anOffensiveFlag;
	myData->myParameters.myAICanUseDefensiveSpecialAbility = aDefensiveFlag;
}

void PL_CAI_CommanderAI::EnableTAUse(bool aFlag)
{
	// The parameter means the opposite of the argument: enabling use clears the only-on-request
	// flag, disabling it sets the flag.
	myData->myParameters.myFireTaOnlyOnRequest = !aFlag;
}

void PL_CAI_CommanderAI::EnableBuy(bool aFlag)
{
	myData->myParameters.myAICanBuy = aFlag;
}

void PL_CAI_CommanderAI::ClearOrders()
{
	myData->ClearOrders();
}

void PL_CAI_CommanderAI::ClearPerStepLists()
{
	myData->ClearPerStepLists();
}

void PL_CAI_CommanderAI::AddOwnVictoryLocation(PL_CAI_Zone* aZone)
{
	// Only the pointer is stored and duplicates are kept, so the zone has to stay alive until the
	// next ClearPerStepLists.
	myData->myOwnVictoryLocations.push_back(aZone);
}

void PL_CAI_CommanderAI::AddNeutralVictoryLocation(PL_CAI_Zone* aZone)
{
	myData->myNeutralVictoryLocations.push_back(aZone);
}

void PL_CAI_CommanderAI::AddEnemyVictoryLocation(PL_CAI_Zone* aZone)
{
	myData->myEnemyVictoryLocations.push_back(aZone);
}

void PL_CAI_CommanderAI::AddObjective(PL_CAI_Objective* anObjective)
{
	myData->myActiveObjectives.push_back(anObjective);
}
