/*
 * Maps a unit class to its positioning key and rewrites an air escort mission's support fields
 * from the position report of its target; neither function keeps state of its own.
 */
#include "PL_CAI_PlatoonStateHelpers.h"

#include "PL_AIPlayerContainer.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_GameUnit.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_Platoon.h"
#include "PL_CAI_Platoon_State.h"

s32 PL_CAI_PlatoonStateHelpers::GetPositioningKey(s32 aClass)
{
	switch (aClass)
	{
	case 0:
		return 3;
	case 1:
		return 4;
	case 2:
		return 2;
	case 3:
		return 6;
	case 4:
		return 7;
	default:
		return 9;
	}
}

void PL_CAI_PlatoonStateHelpers::RefreshEscortSupport(PL_CAI_Platoon_State& aState)
{
	PL_CAI_Platoon* platoon = aState.GetPlatoon();
	if (!platoon || platoon->myMission.myMissionType != PL_CAI_Platoon::MISSION_AIR_ESCORT)
		return;
	PL_CAI_Mission& mission = platoon->myMission;
	f32 x = -1.0f;
	f32 z = -1.0f;
	s32 value = -1;
	const PL_AIPlayerContainer* container = PL_AIPlayerContainer::ourInstance;
	const PL_CAI_GameWrapper* wrapper = platoon->GetGameWrapper();
	if (!container || !wrapper || !container->FindPositionReport(wrapper->GetOwnTeam(), mission.myTargetId, x, z, value))
	{
		x = -1.0f;
		z = -1.0f;
		value = -1;
	}
	// The three fields are written together on each refresh of an escort, so a report that is gone
	// replaces the earlier position with -1 values instead of leaving it stale.
	mission.mySupportPosition[0] = x;
	mission.mySupportPosition[1] = z;
	mission.mySupportReportValue = value;
}
