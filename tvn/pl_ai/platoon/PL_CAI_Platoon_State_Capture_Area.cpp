/*
 * Captures a zone by judging arrival from the nearest sub-area and the slowest unit.
 */
#include "PL_CAI_Platoon_State_Capture_Area.h"

#include "PL_CAI_Platoon.h"
#include "PL_CAI_Platoon_MissionStates.h"

#include <algorithm>

s32 PL_CAI_Platoon_State_Capture_Area::UpdateState()
{
	if (myPlatoon->myMissionId == PL_CAI_Platoon::NO_MISSION)
		return SUBSTATE_NOTHING;
	const PL_CAI_Zone* zone = FindMissionZone();
	if (!zone)
		return SUBSTATE_NOTHING;
	if (IsZoneBlocked(*zone, false))
		return SUBSTATE_BLOCKED;
	f32 distance = 0.0f;
	(void)myPlatoon->FindNearestSubArea(*zone, distance);
	// The floor of 0.1 prevents a division by zero. At distance 300 and speed 10 the platoon is 30
	// seconds away, so it keeps moving.
	return GetArrivalSubState(distance, distance / std::max(myPlatoon->GetSlowestSpeed(), 0.1f));
}

bool PL_CAI_Platoon_State_Capture_Area::ExecuteState()
{
	if (myPlatoon->myMission.myTargetType == PL_CAI_Platoon::TARGET_ZONE)
		ExecuteZoneMissionForm(&PL_CAI_Platoon_State::EngageEnemyGroup, false);
	return true;
}
