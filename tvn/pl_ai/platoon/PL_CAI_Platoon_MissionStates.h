// The mission states a platoon builds for its missions, other than Idle,
// and the one way they are made (PL_CAI_CreateMissionState). Main thread
// only.
#pragma once

#include "PL_CAI_Platoon_State.h"
#include "PL_CAI_Platoon_State_AA_Support.h"
#include "PL_CAI_Platoon_State_Air_Escort.h"
#include "PL_CAI_Platoon_State_Area_Backup.h"
#include "PL_CAI_Platoon_State_Attack_Area.h"
#include "PL_CAI_Platoon_State_Break_Area.h"
#include "PL_CAI_Platoon_State_Capture_Area.h"
#include "PL_CAI_Platoon_State_Defend_Area.h"
#include "PL_CAI_Platoon_State_Fire_Support.h"
#include "PL_CAI_Platoon_State_Healing_Support.h"
#include "PL_CAI_Platoon_State_Hold_Area.h"
#include "PL_CAI_Platoon_State_Hold_Area_SP.h"
#include "PL_CAI_Platoon_State_Hold_Area_Wrapper.h"

// Constructs a state of class T for the platoon and runs its Init with the
// class's kind; null (deleted) when Init fails.
template <typename T>
T* PL_CAI_CreateMissionState(PL_CAI_Platoon* aPlatoon, PL_CAI_CommanderAI_Data* aCommanderData, PL_CAI_GameWrapper* aGameWrapper)
{
	T* state = new T(aGameWrapper, aPlatoon);
	if (!state->Init(aPlatoon, aCommanderData, T::ourKind))
	{
		delete state;
		return nullptr;
	}
	return state;
}
