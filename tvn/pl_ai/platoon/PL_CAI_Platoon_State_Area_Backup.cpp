/*
 * Maps the current sub-state of a zone backup to one inherited step.
 */
#include "PL_CAI_Platoon_State_Area_Backup.h"

#include "PL_CAI_Platoon_MissionStates.h"

bool PL_CAI_Platoon_State_Area_Backup::ExecuteState()
{
	switch (myCurrentSubState)
	{
	case SUBSTATE_MOVING:
		UpdateMovingState();
		break;
	case SUBSTATE_EXECUTING:
		ExecuteAtZoneForm(&PL_CAI_Platoon_State::EngageEnemyGroup);
		break;
	default:
		// 0 and 3: entering drops the target unit; the sub-area always goes.
		if (myPreviousSubState != myCurrentSubState)
		{
			// Id and pointer go together, so neither still names a unit the other has dropped.
			myTargetUnitId = -1;
			myTargetUnit = nullptr;
		}
		myTargetSubAreaIndex = -1;
		RetreatUnitsWithForbiddenDestinations();
		break;
	}
	return true;
}
