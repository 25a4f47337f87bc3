// The mission state of a platoon defending one of its team's zones
// (mission type 4, kind 2). Sub-states: 0 without a mission or zone, 3
// while a sub-area centre of the zone lies in a first-set forbidden circle
// of the lead unit's class, else the arrival rule (2 nearer than 200 or
// less than 20 s away, else 1). At the zone it defends it (DefendGroupArea)
// when the bot's script stance is not 0, else it fights there
// (EngageEnemyGroup); blocked, units outside the area have their squads
// stopped and step out with the others. Main thread only.
#pragma once

#include "PL_CAI_Platoon_PlainState.h"

class PL_CAI_Platoon_State_Defend_Area : public PL_CAI_Platoon_PlainState<PL_CAI_Platoon_State_Defend_Area, PL_CAI_Platoon_State::KIND_IDLE>
{
public:
	using PL_CAI_Platoon_PlainState::PL_CAI_Platoon_PlainState;

	bool ExecuteState() override;
	s32 UpdateState() override { return UpdateZoneMissionState(false); }
};
