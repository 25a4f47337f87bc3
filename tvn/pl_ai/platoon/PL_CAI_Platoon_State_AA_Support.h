// The mission state of a platoon giving anti-air cover to a zone, an own
// unit or a position (mission type 10), kind 0.
//
// Sub-states: 0 when no unit can hit air; 3 while a commanded unit or a
// transporter stands where its class is forbidden; target kind 0: the
// arrival rule; other kinds 2.
// Moving (1): an air bot (role 3) circles the protected point; otherwise,
// on a zone, the commanded units go to the own unit to support when the
// commander data knows it, else to the support position when one is set,
// else the moving step; on an enemy group the moving step.
// Executing (2): UpdateExecuteStateAA on the mission's zone. 0 and 3: the
// shared form. Main thread only.
#pragma once

#include "PL_CAI_Platoon_PlainState.h"

class PL_CAI_Platoon_State_AA_Support : public PL_CAI_Platoon_PlainState<PL_CAI_Platoon_State_AA_Support, PL_CAI_Platoon_State::KIND_DEFAULT>
{
public:
	using PL_CAI_Platoon_PlainState::PL_CAI_Platoon_PlainState;

	bool ExecuteState() override;
	s32 UpdateState() override;

	// The known enemy aircraft nearer (in x and z) than the platoon's
	// longest anti-air range to a sub-area centre of the zone: the one of
	// the greatest exchange value against the lead (the earlier of equal
	// ones) is attacked by every commanded shooter. Without such aircraft
	// an air bot circles the protected point, any other moves on. Without
	// a unit that can hit air: "No AntiAir units in anti air outfit"
	// logged, no orders. aZone null: no candidates.
	void UpdateExecuteStateAA(const PL_CAI_Zone* aZone);
};
