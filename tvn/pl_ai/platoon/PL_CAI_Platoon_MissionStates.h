// The mission states a platoon builds for its missions, other than Idle,
// and the one way they are made (PL_CAI_CreateMissionState). A state whose
// work does not exist yet stands as a null service: it is made and
// replaced as the real state will be (the platoon's mission switch is
// built), answers sub-state 0 and gives no orders. Main thread only.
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

// A mission state that gives no orders yet; aKind is the kind its creator
// gives the base.
template <s32 aKind>
class PL_CAI_Platoon_NullMissionState : public PL_CAI_Platoon_State
{
public:
	using PL_CAI_Platoon_State::PL_CAI_Platoon_State;

	bool ExecuteState() override { return true; }
	s32 UpdateState() override { return SUBSTATE_NOTHING; }
	bool IsPositionInArea(f32, f32) override { return true; }
	bool IsReady() override { return true; }
	static constexpr s32 ourKind = aKind;
};

#define PL_CAI_NULL_MISSION_STATE(aName, aKind)                                      \
	class aName : public PL_CAI_Platoon_NullMissionState<aKind>                      \
	{                                                                                \
	public:                                                                          \
		using PL_CAI_Platoon_NullMissionState<aKind>::PL_CAI_Platoon_NullMissionState; \
	};


#undef PL_CAI_NULL_MISSION_STATE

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
