// The mission states a platoon builds for its missions, other than Idle;
// the one way they are made is PL_CAI_CreateMissionState
// (PL_CAI_Platoon_PlainState.h). Main thread only.
#pragma once

#include "PL_CAI_Platoon_PlainState.h"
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
