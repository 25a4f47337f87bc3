/*
 * Aims a drop pod at a victory location and orders it there. GetFitness scores the enemy zones and
 * then the neutral ones, and keeps the position with the lowest score; Act orders at that position
 * and refuses until one has been found. GetFitness does not clear a found target, so Act may use
 * one from an earlier evaluation.
 */
#include "PL_CAI_DropPodSupportWeaponManager.h"

#include "Ice.h"
#include "PL_AIPlayerContainer.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_CommanderRecords.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_SupportTargets.h"
#include "PL_CAI_Zone.h"
#include "QI_Time.h"

namespace
{
	constexpr f32 locEnemyFactor = 1.0f;
	// Neutral zones count this much worse.
	constexpr f32 locNeutralFactor = 1.3f;
}

PL_CAI_Manager* PL_CAI_DropPodSupportWeaponManager::Create(PL_CAI_CommanderAI_Data& aData, const Ice* aNodeData, PL_CAI_GameWrapper* aWrapper)
{
	return new PL_CAI_DropPodSupportWeaponManager(aData, GetManagedName(aNodeData), aWrapper);
}

PL_CAI_DropPodSupportWeaponManager::PL_CAI_DropPodSupportWeaponManager(PL_CAI_CommanderAI_Data& aData, const char* aName, PL_CAI_GameWrapper* aWrapper)
	: PL_CAI_SupportWeaponManagerBase(aData, aName, aWrapper)
{
}

bool PL_CAI_DropPodSupportWeaponManager::Act(s32 /*aBudget*/, s32 /*aPassThrough*/)
{
	// The best zone is the one the scout map marks lowest, so the fitness
	// of a zone no unit has seen is 0: a zone found is enough to order.
	if (!myHasTargetFlag)
		return false;
	return PL_CAI_SupportTargets::OrderAndBook(*myData, myWrapper, myName, myTarget, myCost, mySpent, myCooldown);
}

f32 PL_CAI_DropPodSupportWeaponManager::GetFitness(const void* /*aRequest*/, f32 /*aMinimumCost*/)
{
	if (f32(myData->myCurrentAP) >= f32(myCost) && (myData->myInfluenceStepCounter == 0 || myCooldown.myCooldownEndedFlag) &&
		!myData->myWaitForTacticalAidFlag)
	{
		f32 best = ourNoZoneFitness;
		// Starting at 1, with 1 added to the zone count, keeps the mean above zero and the
		// division defined for an empty list: enemy zones earning 2 and 4 give (1 + 2 + 4) / 3 =
		// 2.33.
		f32 sum = 1.0f;
		const PL_CAI_Bounds bounds = PL_AIPlayerContainer::GetMapExtent();
		const std::vector<PL_CAI_Zone*>* lists[2] = { &myData->myEnemyVictoryLocations, &myData->myNeutralVictoryLocations };
		const f32 factors[2] = { locEnemyFactor, locNeutralFactor };
		for (s32 i = 0; i < 2; ++i)
		{
			for (const PL_CAI_Zone* zone : *lists[i])
				sum += zone->myAPsPerSecond;
			// The running sum is not reset between the lists.
			const f32 mean = sum / f32(lists[i]->size() + 1);
			for (const PL_CAI_Zone* zone : *lists[i])
			{
				if (PL_AIPlayerContainer::IsPositionBlocked(zone->myPosition.x, zone->myPosition.z, myPathType, bounds) ||
					!PL_CAI_SupportTargets::IsFreeAndUnrestricted(*myData, myPathType, zone->myPosition, myCircleCategory))
					continue;
				const f32 value = PL_CAI_SupportTargets::GetScoutMean(*myData, zone->myPosition, zone->myRadius) * (zone->myAPsPerSecond / mean) * factors[i];
				// The strict comparison keeps the first zone on a tie, so an enemy zone wins over
				// an equal neutral one.
				if (value < best)
				{
					best = value;
					myTarget = zone->myPosition;
					myHasTargetFlag = true;
				}
			}
		}
		myFitness = best;
	}
	// Each evaluation uses up the flag; outside influence step 0 the next scoring needs it set
	// again. Until then the last fitness is returned, divided anew.
	myCooldown.myCooldownEndedFlag = false;
	return myFitness / PL_CAI_SupportTargets::GetEnemyDivisor(*myData, myCost);
}
