// The mission state of a platoon attacking an enemy group (target kind 4)
// or the enemies of a zone or area (kinds 0 and 3; mission types 1 and
// 12), kind 0.
//
// Sub-states: 0 without a mission. Kind 0: 3 while a sub-area centre of
// the zone lies in a forbidden circle (either set) of the lead unit's
// class, else the arrival rule. Kind 4: 3 while a commanded unit or a
// transporter stands where its class is forbidden, else 2 when the group
// (GetEnemyGroupTravelTime) is nearer than 200 or less than 20 s away,
// else 1. Other kinds: 2.
//
// Targets: the mission's target units the commander data knows; for an
// anti-armour bot (role 2) whose units all hit air, only the air ones. No
// target, no orders. Main thread only.
#pragma once

#include "PL_CAI_Platoon_PlainState.h"

#include <vector>

class PL_CAI_Platoon_State_Attack_Area : public PL_CAI_Platoon_PlainState<PL_CAI_Platoon_State_Attack_Area, PL_CAI_Platoon_State::KIND_DEFAULT>
{
public:
	using PL_CAI_Platoon_PlainState::PL_CAI_Platoon_PlainState;

	// 0 shared form; 1 the target goes and the moving step; 2 (the target
	// goes when entering) every unit engages the targets; 3 the target goes
	// and units with forbidden destinations step out.
	bool ExecuteState() override;
	s32 UpdateState() override;

	// The targets of this update (see above).
	std::vector<PL_CAI_GameUnit*> CollectTargets() const;
};
