// The mission state of a platoon breaking an enemy zone (mission type 3,
// kind 1). Sub-states as the defend state's (first-set blocked test, then
// the arrival rule); at the zone it fights there (EngageEnemyGroup);
// blocked, units outside the area have their squads stopped and step out
// with the others. Main thread only.
#pragma once

#include "PL_CAI_Platoon_State.h"

class PL_CAI_Platoon_State_Break_Area : public PL_CAI_Platoon_State
{
public:
	static constexpr s32 ourKind = KIND_BREAK;

	static PL_CAI_Platoon_State_Break_Area* Create(PL_CAI_Platoon* aPlatoon, PL_CAI_CommanderAI_Data* aCommanderData,
		PL_CAI_GameWrapper* aGameWrapper);

	using PL_CAI_Platoon_State::PL_CAI_Platoon_State;

	bool ExecuteState() override;
	s32 UpdateState() override { return UpdateZoneMissionState(false); }
	bool IsPositionInArea(f32, f32) override { return true; }
	bool IsReady() override { return true; }
};
