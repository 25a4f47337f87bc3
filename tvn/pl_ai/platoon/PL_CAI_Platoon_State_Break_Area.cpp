/*
 * Hands the whole update to the shared zone mission form, with EngageEnemyGroup as its fight.
 */
#include "PL_CAI_Platoon_State_Break_Area.h"

#include "PL_CAI_Platoon_MissionStates.h"

bool PL_CAI_Platoon_State_Break_Area::ExecuteState()
{
	ExecuteZoneMissionForm(&PL_CAI_Platoon_State::EngageEnemyGroup, true);
	return true;
}
