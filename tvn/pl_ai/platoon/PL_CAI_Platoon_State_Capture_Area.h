// The mission state of a platoon capturing a neutral zone (mission type 2,
// kind 0). Sub-states: 0 without a mission or zone, 3 while a sub-area
// centre of the zone lies in a first-set forbidden circle of the lead
// unit's class, else 2 when the nearest sub-area (FindNearestSubArea, not
// clamped) is nearer than 200 or less than 20 s away at the slowest speed
// (at least 0.1), else 1. It acts only while the mission's target is a
// zone: at the zone it fights there (EngageEnemyGroup); blocked, units
// standing where they should not step out. Main thread only.
#pragma once

#include "PL_CAI_Platoon_PlainState.h"

class PL_CAI_Platoon_State_Capture_Area : public PL_CAI_Platoon_PlainState<PL_CAI_Platoon_State_Capture_Area, PL_CAI_Platoon_State::KIND_DEFAULT>
{
public:
	using PL_CAI_Platoon_PlainState::PL_CAI_Platoon_PlainState;

	bool ExecuteState() override;
	s32 UpdateState() override;
};
