/*
 * Picks the sub-state from the kind of target, then lets the platoon act on the enemy units its
 * mission lists. ExecuteState calls CollectTargets afresh each time, so units the commander data
 * no longer finds drop out by themselves.
 */
#include "PL_CAI_Platoon_State_Attack_Area.h"

#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_GameUnit.h"
#include "PL_CAI_Platoon.h"
#include "PL_CAI_Platoon_MissionStates.h"
#include "PL_CAI_PlatoonUnit.h"
#include "PL_CAI_Type.h"

#include <algorithm>

namespace Unit = PL_CAI_PlatoonUnit;

s32 PL_CAI_Platoon_State_Attack_Area::UpdateState()
{
	const PL_CAI_Platoon& platoon = *myPlatoon;
	if (platoon.myMissionId == PL_CAI_Platoon::NO_MISSION)
		return SUBSTATE_NOTHING;
	const PL_CAI_Mission& mission = platoon.myMission;
	if (mission.myTargetType == PL_CAI_Platoon::TARGET_ZONE)
	{
		const PL_CAI_Zone* zone = FindMissionZone();
		if (!zone)
			return SUBSTATE_NOTHING;
		if (IsZoneBlocked(*zone, true))
			return SUBSTATE_BLOCKED;
		return GetZoneArrivalSubState(*zone);
	}
	if (mission.myTargetType == PL_CAI_Platoon::TARGET_ENEMY_GROUP)
	{
		if (IsAnyUnitForbidden())
			return SUBSTATE_BLOCKED;
		f32 distance = 0.0f;
		const f32 arrival = platoon.GetEnemyGroupTravelTime(mission, distance);
		return GetArrivalSubState(distance, arrival - Unit::Now());
	}
	// Target kinds other than zone and enemy group have no arrival test and count as reached.
	return SUBSTATE_EXECUTING;
}

std::vector<PL_CAI_GameUnit*> PL_CAI_Platoon_State_Attack_Area::CollectTargets() const
{
	std::vector<PL_CAI_GameUnit*> targets;
	const PL_CAI_Mission& mission = myPlatoon->myMission;
	// Only a group mission lists unit ids: the record holds a zone id or a
	// position in their place for the other kinds.
	if (!myCommanderData || mission.myTargetType != PL_CAI_Platoon::TARGET_ENEMY_GROUP)
		return targets;
	// Both conditions are needed: a single unit that can't hit air brings the ground targets back
	// for the whole platoon.
	const bool airOnlyFlag = myCommanderData->GetAIRoleType() == 2 && myPlatoon->AllUnitsCanHit(PL_CAI_Type::TARGET_AIR);
	// Keeps the loop inside the id array; a negative count becomes 0 and gives no targets.
	const s32 count = std::clamp(mission.myTargetUnitCount, 0, s32(PL_CAI_Mission::MAX_TARGET_UNITS));
	for (s32 i = 0; i < count; ++i)
	{
		PL_CAI_GameUnit* unit = Unit::FindAnyUnit(*myCommanderData, mission.myTargetUnitIds[i]);
		if (!unit)
			continue;
		const PL_CAI_Type* type = Unit::Type(*unit);
		// A unit of unknown type is dropped only under the air restriction; otherwise it stays a
		// target.
		if (airOnlyFlag && (!type || type->myTargetClass != PL_CAI_Type::TARGET_AIR))
			continue;
		targets.push_back(unit);
	}
	return targets;
}

bool PL_CAI_Platoon_State_Attack_Area::ExecuteState()
{
	const std::vector<PL_CAI_GameUnit*> targets = CollectTargets();
	// This comes before the switch, so without targets even the nothing and blocked forms are
	// skipped.
	if (targets.empty())
		return true;
	switch (myCurrentSubState)
	{
	case SUBSTATE_NOTHING:
		ExecuteNothingForm();
		break;
	case SUBSTATE_MOVING:
		ResetTarget();
		UpdateMovingState();
		break;
	case SUBSTATE_EXECUTING:
		EnterExecutingForm();
		EngageEnemiesWithAllUnits(targets);
		break;
	case SUBSTATE_BLOCKED:
		ExecuteNothingForm();
		break;
	default:
		break;
	}
	return true;
}
