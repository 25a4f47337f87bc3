// The mission state of a platoon backing up a zone (mission type 11 on a
// zone, kind 0). Sub-states as the defend state's (first-set blocked test,
// then the arrival rule); at the zone it fights there (EngageEnemyGroup).
// Entering sub-state 0 or 3 drops the target unit; both always drop the
// target sub-area and move units with forbidden destinations out.
// Main thread only.
#pragma once

#include "PL_CAI_Platoon_PlainState.h"

class PL_CAI_Platoon_State_Area_Backup : public PL_CAI_Platoon_PlainState<PL_CAI_Platoon_State_Area_Backup, PL_CAI_Platoon_State::KIND_DEFAULT>
{
public:
	using PL_CAI_Platoon_PlainState::PL_CAI_Platoon_PlainState;

	bool ExecuteState() override;
	s32 UpdateState() override { return UpdateZoneMissionState(false); }
};
