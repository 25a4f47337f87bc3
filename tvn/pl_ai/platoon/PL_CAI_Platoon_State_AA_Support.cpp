#include "PL_CAI_Platoon_State_AA_Support.h"

#include "PL_CAI_Platoon_MissionStates.h"

PL_CAI_Platoon_State_AA_Support* PL_CAI_Platoon_State_AA_Support::Create(PL_CAI_Platoon* aPlatoon, PL_CAI_CommanderAI_Data* aCommanderData,
	PL_CAI_GameWrapper* aGameWrapper)
{
	return PL_CAI_CreateMissionState<PL_CAI_Platoon_State_AA_Support>(aPlatoon, aCommanderData, aGameWrapper);
}

bool PL_CAI_Platoon_State_AA_Support::ExecuteState()
{
	return true;
}

s32 PL_CAI_Platoon_State_AA_Support::UpdateState()
{
	return SUBSTATE_NOTHING;
}

void PL_CAI_Platoon_State_AA_Support::UpdateExecuteStateAA(const PL_CAI_Zone*)
{
}
