// The mission state of a platoon backing up a zone (mission type 11 on a
// zone, kind 0). Sub-states as the defend state's (first-set blocked test,
// then the arrival rule); at the zone it fights there (EngageEnemyGroup).
// Entering sub-state 0 or 3 drops the target unit; both always drop the
// target sub-area and move units with forbidden destinations out.
// Main thread only.
#pragma once

#include "PL_CAI_Platoon_State.h"

class PL_CAI_Platoon_State_Area_Backup : public PL_CAI_Platoon_State
{
public:
	static constexpr s32 ourKind = KIND_DEFAULT;

	static PL_CAI_Platoon_State_Area_Backup* Create(PL_CAI_Platoon* aPlatoon, PL_CAI_CommanderAI_Data* aCommanderData,
		PL_CAI_GameWrapper* aGameWrapper);

	using PL_CAI_Platoon_State::PL_CAI_Platoon_State;

	bool ExecuteState() override;
	s32 UpdateState() override { return UpdateZoneMissionState(false); }
	bool IsPositionInArea(f32, f32) override { return true; }
	bool IsReady() override { return true; }
};
