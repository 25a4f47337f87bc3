// The mission states a platoon builds for its missions, other than Idle.
// Each stands as a null service until its own work exists: it is made and
// replaced as the real state will be (the platoon's mission switch is
// built), answers sub-state 0 and gives no orders. Main thread only.
#pragma once

#include "PL_CAI_Platoon_State.h"
#include "PL_CAI_Platoon_State_Air_Escort.h"
#include "PL_CAI_Platoon_State_Fire_Support.h"
#include "PL_CAI_Platoon_State_Hold_Area_SP.h"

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

PL_CAI_NULL_MISSION_STATE(PL_CAI_Platoon_State_Attack_Area, PL_CAI_Platoon_State::KIND_DEFAULT)
PL_CAI_NULL_MISSION_STATE(PL_CAI_Platoon_State_Capture_Area, PL_CAI_Platoon_State::KIND_DEFAULT)
PL_CAI_NULL_MISSION_STATE(PL_CAI_Platoon_State_Break_Area, PL_CAI_Platoon_State::KIND_BREAK)
PL_CAI_NULL_MISSION_STATE(PL_CAI_Platoon_State_Defend_Area, PL_CAI_Platoon_State::KIND_IDLE)
PL_CAI_NULL_MISSION_STATE(PL_CAI_Platoon_State_Healing_Support, PL_CAI_Platoon_State::KIND_DEFAULT)
PL_CAI_NULL_MISSION_STATE(PL_CAI_Platoon_State_AA_Support, PL_CAI_Platoon_State::KIND_DEFAULT)
PL_CAI_NULL_MISSION_STATE(PL_CAI_Platoon_State_Area_Backup, PL_CAI_Platoon_State::KIND_DEFAULT)
PL_CAI_NULL_MISSION_STATE(PL_CAI_Platoon_State_Hold_Area_Wrapper, PL_CAI_Platoon_State::KIND_HOLD_WRAPPER)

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
