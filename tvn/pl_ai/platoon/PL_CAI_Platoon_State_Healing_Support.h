// The mission state of a platoon healing units at its mission's positions
// (mission type 8), kind 0. Sub-states: 0 without a mission or zone, 3
// while a sub-area centre of the zone lies in a forbidden circle (either
// set) of the lead unit's class, else the arrival rule; its orders do not
// depend on them.
//
// Only a platoon with a repairer acts: while no unit of the platoon is
// within its longest view range of a target position, the units go to the
// first one; then they go to the friendly unit most in need of healing
// near the positions (myHealedUnit), or spread over the positions when
// there is none. Units busy with an ability (order state 5) keep it.
// Main thread only.
#pragma once

#include "PL_CAI_Platoon_PlainState.h"

class PL_CAI_Platoon_State_Healing_Support : public PL_CAI_Platoon_PlainState<PL_CAI_Platoon_State_Healing_Support, PL_CAI_Platoon_State::KIND_DEFAULT>
{
public:
	using PL_CAI_Platoon_PlainState::PL_CAI_Platoon_PlainState;

	bool ExecuteState() override;
	s32 UpdateState() override { return UpdateZoneMissionState(true); }

	// The friendly unit being healed; none at creation. Borrowed.
	PL_CAI_GameUnit* myHealedUnit = nullptr;
};
