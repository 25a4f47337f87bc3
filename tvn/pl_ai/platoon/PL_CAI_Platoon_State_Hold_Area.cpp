/*
 * Brings a platoon to its mission's target position and holds it there. UpdateState has to run
 * before ExecuteState, because it copies the target into myMissionPosition, from which
 * HoldPosition works, and picks the sub-state by distance and travel time. ExecuteState then
 * moves, holds, or gives up the target.
 */
#include "PL_CAI_Platoon_State_Hold_Area.h"

#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_GameUnit.h"
#include "PL_CAI_Platoon.h"
#include "PL_CAI_Platoon_MissionStates.h"
#include "PL_CAI_PlatoonUnit.h"
#include "PL_CAI_Type.h"

#include <algorithm>
#include <cmath>

namespace Unit = PL_CAI_PlatoonUnit;

namespace
{
	constexpr f32 locHoldDistance = 150.0f;
	constexpr f32 locSecondsLimit = 20.0f;
	constexpr f32 locAirSecondsLimit = 5.0f;
	// Without a commanded unit near enough: as if 1000 away and 200 s.
	constexpr f32 locNoUnitDistance = 1000.0f;
	constexpr f32 locNoUnitSeconds = 200.0f;
}

s32 PL_CAI_Platoon_State_Hold_Area::UpdateState()
{
	PL_CAI_Platoon& platoon = *myPlatoon;
	if (platoon.myMissionId == PL_CAI_Platoon::NO_MISSION)
		return SUBSTATE_NOTHING;
	const f32 x = platoon.myMission.myTargetPosition[0];
	const f32 z = platoon.myMission.myTargetPosition[1];
	// HoldPosition holds the state's mission position.
	myMissionPosition[0] = x;
	myMissionPosition[1] = 0.0f;
	myMissionPosition[2] = z;
	const PL_CAI_GameUnit* lead = GetLeadUnit();
	const PL_CAI_Type* leadType = lead ? Unit::Type(*lead) : nullptr;
	if (leadType && platoon.IsForbidden(leadType->myTargetClass, x, z))
		return SUBSTATE_BLOCKED;

	f32 distance = locNoUnitDistance;
	f32 seconds = locNoUnitSeconds;
	const s32 nearest = platoon.FindNearestCommandedUnit(x, z);
	if (nearest >= 0)
	{
		const QC_Vector3f p = Unit::Position(*platoon.myUnitsToCommand[size_t(nearest)]);
		const f32 dx = p.x - x;
		const f32 dz = p.z - z;
		distance = std::sqrt(dx * dx + dz * dz);
		// The floor of 0.1 keeps a platoon without speed from dividing by zero. At 300 away and
		// speed 20 this gives 15 s: under the ground limit of 20, but over the air limit of 5.
		seconds = distance / std::max(platoon.GetSlowestSpeed(), 0.1f);
	}
	const bool airFlag = myCommanderData && myCommanderData->GetAIRoleType() == 3;
	return GetArrivalSubState(distance, seconds, airFlag ? locAirSecondsLimit : locSecondsLimit, locHoldDistance);
}

bool PL_CAI_Platoon_State_Hold_Area::ExecuteState()
{
	switch (myCurrentSubState)
	{
	case SUBSTATE_MOVING:
		UpdateMovingState();
		return true;
	case SUBSTATE_EXECUTING:
		// The old target is dropped only on the first holding update; later updates keep the one
		// they have.
		if (myPreviousSubState != SUBSTATE_EXECUTING)
		{
			myTargetUnitId = -1;
			myTargetUnit = nullptr;
		}
		HoldPosition();
		return true;
	default:
		// Nothing to do and blocked alike: the whole target goes and the
		// units heading into a circle turn back.
		ExecuteNothingForm();
		break;
	}
	return true;
}
