#include "PL_CAI_Platoon_State_Idle.h"

PL_CAI_Platoon_State_Idle* PL_CAI_Platoon_State_Idle::Create(PL_CAI_Platoon* aPlatoon, PL_CAI_CommanderAI_Data* aCommanderData,
	PL_CAI_GameWrapper* aGameWrapper)
{
	PL_CAI_Platoon_State_Idle* state = new PL_CAI_Platoon_State_Idle(aGameWrapper, aPlatoon);
	if (!state->Init(aPlatoon, aCommanderData, KIND_IDLE))
	{
		delete state;
		return nullptr;
	}
	state->myIdleMark = true;
	return state;
}

bool PL_CAI_Platoon_State_Idle::ExecuteState()
{
	return true;
}
