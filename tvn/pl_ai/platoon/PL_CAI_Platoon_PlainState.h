// The one way a mission state is made (PL_CAI_CreateMissionState), and the
// base of the states made that way and no other: T the state's class, Kind
// the kind its Init is given. Such a state answers Create with a new T whose
// Init ran, and is constructed as the state base is. Main thread only.
#pragma once

#include "PL_CAI_Platoon_State.h"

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

template <typename T, s32 Kind>
class PL_CAI_Platoon_PlainState : public PL_CAI_Platoon_State
{
public:
	static constexpr s32 ourKind = Kind;

	// A new state; null when its Init fails. The caller owns it.
	static T* Create(PL_CAI_Platoon* aPlatoon, PL_CAI_CommanderAI_Data* aCommanderData, PL_CAI_GameWrapper* aGameWrapper)
	{
		return PL_CAI_CreateMissionState<T>(aPlatoon, aCommanderData, aGameWrapper);
	}

	using PL_CAI_Platoon_State::PL_CAI_Platoon_State;
};
