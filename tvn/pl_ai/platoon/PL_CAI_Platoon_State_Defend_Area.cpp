#include "PL_CAI_Platoon_State_Defend_Area.h"

#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_Platoon.h"
#include "PL_CAI_Platoon_MissionStates.h"
#include "PL_CAI_Zone.h"

PL_CAI_Platoon_State_Defend_Area* PL_CAI_Platoon_State_Defend_Area::Create(PL_CAI_Platoon* aPlatoon, PL_CAI_CommanderAI_Data* aCommanderData,
	PL_CAI_GameWrapper* aGameWrapper)
{
	return PL_CAI_CreateMissionState<PL_CAI_Platoon_State_Defend_Area>(aPlatoon, aCommanderData, aGameWrapper);
}

bool PL_CAI_Platoon_State_Defend_Area::ExecuteState()
{
	const PL_CAI_Zone* zone = FindMissionZone();
	switch (myCurrentSubState)
	{
	case SUBSTATE_MOVING:
		UpdateMovingState();
		break;
	case SUBSTATE_EXECUTING:
		EnterExecutingForm();
		if (!zone)
			break;
		// A scripted stance holds the zone's places; the bot's own stance
		// fights at it.
		if (myCommanderData && myCommanderData->myParameters.myAIScriptStance != 0)
			DefendGroupArea(*zone);
		else
			EngageEnemyGroup(*zone);
		break;
	case SUBSTATE_BLOCKED:
		ExecuteBlockedAtZoneForm(zone, true);
		break;
	default:
		ExecuteNothingForm();
		break;
	}
	return true;
}
