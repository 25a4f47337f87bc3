#include "PL_CAI_Platoon_State_Hold_Area_SP.h"

#include "PL_CAI_Platoon.h"

PL_CAI_Platoon_State_Hold_Area_SP::PL_CAI_Platoon_State_Hold_Area_SP(PL_CAI_GameWrapper* aGameWrapper, PL_CAI_Platoon* aPlatoon)
	: PL_CAI_Platoon_State(aGameWrapper, aPlatoon)
{
}

PL_CAI_Platoon_State_Hold_Area_SP::~PL_CAI_Platoon_State_Hold_Area_SP() = default;

bool PL_CAI_Platoon_State_Hold_Area_SP::ExecuteState()
{
	return true;
}

s32 PL_CAI_Platoon_State_Hold_Area_SP::UpdateState()
{
	return SUBSTATE_NOTHING;
}

bool PL_CAI_Platoon_State_Hold_Area_SP::IsPositionInArea(f32, f32)
{
	return true;
}
