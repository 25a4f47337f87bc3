#include "PL_CAI_Platoon_State_Defend_Area.h"

#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_Platoon_MissionStates.h"

bool PL_CAI_Platoon_State_Defend_Area::ExecuteState()
{
	// A scripted stance holds the zone's places; the bot's own stance
	// fights at it.
	const bool scriptedFlag = myCommanderData && myCommanderData->myParameters.myAIScriptStance != 0;
	ExecuteZoneMissionForm(scriptedFlag ? &PL_CAI_Platoon_State::DefendGroupArea : &PL_CAI_Platoon_State::EngageEnemyGroup, true);
	return true;
}
