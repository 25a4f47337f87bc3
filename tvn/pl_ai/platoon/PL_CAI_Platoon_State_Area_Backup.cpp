#include "PL_CAI_Platoon_State_Area_Backup.h"

#include "PL_CAI_Platoon_MissionStates.h"

PL_CAI_Platoon_State_Area_Backup* PL_CAI_Platoon_State_Area_Backup::Create(PL_CAI_Platoon* aPlatoon, PL_CAI_CommanderAI_Data* aCommanderData,
	PL_CAI_GameWrapper* aGameWrapper)
{
	return PL_CAI_CreateMissionState<PL_CAI_Platoon_State_Area_Backup>(aPlatoon, aCommanderData, aGameWrapper);
}

bool PL_CAI_Platoon_State_Area_Backup::ExecuteState()
{
	return true;
}
