#include "PL_CAI_Platoon_State_Healing_Support.h"

#include "PL_CAI_Platoon_MissionStates.h"

PL_CAI_Platoon_State_Healing_Support* PL_CAI_Platoon_State_Healing_Support::Create(PL_CAI_Platoon* aPlatoon, PL_CAI_CommanderAI_Data* aCommanderData,
	PL_CAI_GameWrapper* aGameWrapper)
{
	return PL_CAI_CreateMissionState<PL_CAI_Platoon_State_Healing_Support>(aPlatoon, aCommanderData, aGameWrapper);
}

bool PL_CAI_Platoon_State_Healing_Support::ExecuteState()
{
	return true;
}
