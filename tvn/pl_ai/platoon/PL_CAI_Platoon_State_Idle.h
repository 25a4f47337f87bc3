// The mission state of a platoon without a mission: it pulls units out of
// forbidden circles and, for an air bot, sends its helicopters at the enemy
// ground units that can hit only air and that they outrange. Its sub-state
// is always 0. Main thread only.
#pragma once

#include "PL_CAI_Platoon_State.h"

class PL_CAI_Platoon_State_Idle : public PL_CAI_Platoon_State
{
public:
	// A new Idle state (kind 2) with its idle mark set; null when its Init
	// fails.
	static PL_CAI_Platoon_State_Idle* Create(PL_CAI_Platoon* aPlatoon, PL_CAI_CommanderAI_Data* aCommanderData, PL_CAI_GameWrapper* aGameWrapper);

	using PL_CAI_Platoon_State::PL_CAI_Platoon_State;

	bool ExecuteState() override;
	s32 UpdateState() override { return SUBSTATE_NOTHING; }
};
