// The mission state of a platoon breaking an enemy zone (mission type 3,
// kind 1). Sub-states as the defend state's (first-set blocked test, then
// the arrival rule); at the zone it fights there (EngageEnemyGroup);
// blocked, units outside the area have their squads stopped and step out
// with the others. Main thread only.
#pragma once

#include "PL_CAI_Platoon_PlainState.h"

class PL_CAI_Platoon_State_Break_Area : public PL_CAI_Platoon_PlainState<PL_CAI_Platoon_State_Break_Area, PL_CAI_Platoon_State::KIND_BREAK>
{
public:
	using PL_CAI_Platoon_PlainState::PL_CAI_Platoon_PlainState;

	bool ExecuteState() override;
	s32 UpdateState() override { return UpdateZoneMissionState(false); }
};
