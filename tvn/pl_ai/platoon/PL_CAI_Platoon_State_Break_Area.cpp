#include "PL_CAI_Platoon_State_Break_Area.h"

#include "PL_CAI_Platoon_MissionStates.h"

PL_CAI_Platoon_State_Break_Area* PL_CAI_Platoon_State_Break_Area::Create(PL_CAI_Platoon* aPlatoon, PL_CAI_CommanderAI_Data* aCommanderData,
	PL_CAI_GameWrapper* aGameWrapper)
{
	return PL_CAI_CreateMissionState<PL_CAI_Platoon_State_Break_Area>(aPlatoon, aCommanderData, aGameWrapper);
}

bool PL_CAI_Platoon_State_Break_Area::ExecuteState()
{
	ExecuteZoneMissionForm(&PL_CAI_Platoon_State::EngageEnemyGroup, true);
	return true;
}
