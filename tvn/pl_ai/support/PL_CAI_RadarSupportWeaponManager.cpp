/*
 * Rates and orders a support sweep near the first enemy victory location. GetFitness searches for
 * a target only on certain updates and stores target and fitness in members; between searches it
 * rates the stored fitness again. Act orders at the stored target, so it depends on an earlier
 * successful search.
 */
#include "PL_CAI_RadarSupportWeaponManager.h"

#include "Ice.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_CommanderRecords.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_SupportTargets.h"
#include "PL_CAI_TerrainData.h"
#include "PL_CAI_Zone.h"
#include "QI_Time.h"

namespace
{
	// A scout search result above this is the fitness; anything else rates
	// the sweep at this value.
	constexpr f32 locLeastFitness = 10000.0f;
}

PL_CAI_Manager* PL_CAI_RadarSupportWeaponManager::Create(PL_CAI_CommanderAI_Data& aData, const Ice* aNodeData, PL_CAI_GameWrapper* aWrapper)
{
	return new PL_CAI_RadarSupportWeaponManager(aData, GetManagedName(aNodeData), aWrapper);
}

PL_CAI_RadarSupportWeaponManager::PL_CAI_RadarSupportWeaponManager(PL_CAI_CommanderAI_Data& aData, const char* aName, PL_CAI_GameWrapper* aWrapper)
	: PL_CAI_SupportWeaponManagerBase(aData, aName, aWrapper)
{
}

bool PL_CAI_RadarSupportWeaponManager::Act(s32 /*aBudget*/, s32 /*aPassThrough*/)
{
	// The flag is needed as well as the fitness: a failed search still stores a fitness of 10000,
	// but no target.
	if (myFitness <= 0.0f || !myHasTargetFlag)
		return false;
	return PL_CAI_SupportTargets::OrderAndBook(*myData, myWrapper, myName, myTarget, myCost, mySpent, myCooldown);
}

f32 PL_CAI_RadarSupportWeaponManager::GetFitness(const void* /*aRequest*/, f32 /*aMinimumCost*/)
{
	// Leaves the stored fitness and the cooldown flag as they are, so a pending search is not lost
	// while points are short.
	if (f32(myData->myCurrentAP) < f32(myCost))
		return 0.0f;
	if ((myData->myInfluenceStepCounter == 0 || myCooldown.myCooldownEndedFlag) && !myData->myWaitForTacticalAidFlag &&
		PL_CAI_SupportTargets::IsReady(*myData, myName))
	{
		if (myData->myEnemyVictoryLocations.empty())
			return 0.0f;
		const PL_CAI_Zone& candidate = *myData->myEnemyVictoryLocations.front();
		const PL_CAI_TerrainData* terrain = PL_CAI_TerrainData::ourInstance;
		const s32 terrainId = terrain ? terrain->GetTerrainValue(PL_CAI_SupportTargets::ourInfantryPathType, candidate.myPosition) : 0;
		// A copy, so the search cannot move the zone itself.
		QC_Vector3f position = candidate.myPosition;
		const f32 result = PL_CAI_SupportTargets::ScoutSearch(*myData, position, terrainId);
		// A result of 12000 is stored with its position; 9000 stores 10000 and keeps any earlier
		// target.
		if (result > locLeastFitness)
		{
			myTarget = position;
			myHasTargetFlag = true;
			myFitness = result;
		}
		else
			myFitness = locLeastFitness;
	}
	myCooldown.myCooldownEndedFlag = false;
	return myFitness / PL_CAI_SupportTargets::GetEnemyDivisor(*myData, myCost);
}
