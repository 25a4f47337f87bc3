// The mission state that brings a platoon to the target position of its
// mission and holds it there. Only the hold-area wrapper makes, runs and
// deletes it (kind 0).
//
// Sub-states: 0 without a mission; 3 when the target position lies in a
// forbidden circle (either set) of the lead unit's target class; 2 when the
// commanded unit nearest to the target (of those nearer than 5000) is
// nearer than 150 or less than 20 s away at the platoon's slowest speed
// (5 s for an air bot); without such a unit 1000 away and 200 s; else 1.
// Main thread only.
#pragma once

#include "PL_CAI_Platoon_PlainState.h"

class PL_CAI_Platoon_State_Hold_Area : public PL_CAI_Platoon_PlainState<PL_CAI_Platoon_State_Hold_Area, PL_CAI_Platoon_State::KIND_DEFAULT>
{
public:
	using PL_CAI_Platoon_PlainState::PL_CAI_Platoon_PlainState;

	// 0 and 3: the target goes (3 keeps the sub-area index) and commanded
	// units standing in a forbidden circle of their class step out; 1 the
	// moving step; 2 HoldPosition at the target position.
	bool ExecuteState() override;
	s32 UpdateState() override;
};
