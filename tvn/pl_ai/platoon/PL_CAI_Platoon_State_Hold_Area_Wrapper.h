// The mission state of a hold-area mission (type 13): it classifies the
// mission's target every update and runs the fitting inner state, which it
// owns: an own zone is defended, an enemy zone broken, a neutral zone
// captured, anything else (a position, an unknown zone) held
// (PL_CAI_Platoon_State_Hold_Area). Its sub-state is the inner state's.
//
// Its first update sends every unit of the platoon idle, unless a save was
// just loaded (then it only clears the commander data's loaded mark). With
// the script stance 0 a zone that turns from own to neutral stays defended
// while a sub-area is still the bot team's, and the mission's state kind
// follows the inner state (2 capture, 3 break, 4 defend, 13 hold).
// Main thread only.
#pragma once

#include "PL_CAI_Platoon_State.h"

#include <memory>

class PL_CAI_Platoon_State_Hold_Area_Wrapper : public PL_CAI_Platoon_State
{
public:
	static constexpr s32 ourKind = KIND_HOLD_WRAPPER;
	// The kind of the inner state.
	enum : s32
	{
		INNER_NONE = 0,
		INNER_CAPTURE = 1,
		INNER_BREAK = 2,
		INNER_DEFEND = 3,
		INNER_HOLD = 4,
	};

	// A new wrapper with an inner Idle state; the platoon's mission takes
	// the state kind 13. Null when its Init or the inner state's fails.
	static PL_CAI_Platoon_State_Hold_Area_Wrapper* Create(PL_CAI_Platoon* aPlatoon, PL_CAI_CommanderAI_Data* aCommanderData,
		PL_CAI_GameWrapper* aGameWrapper);

	using PL_CAI_Platoon_State::PL_CAI_Platoon_State;
	~PL_CAI_Platoon_State_Hold_Area_Wrapper() override;

	bool ExecuteState() override;
	// The inner state's previous sub-state takes its current one, its
	// current one its UpdateState; that value.
	s32 UpdateState() override;
	bool IsPositionInArea(f32 anX, f32 aZ) override;

	// The kind the mission's target asks for now (the script stance's
	// keep-defending rule applied) and the zone found (null for a hold).
	s32 ClassifyTarget(PL_CAI_Zone*& aZone) const;
	// The mission's state kind for an inner kind: 2, 3, 4 or 13.
	static s32 GetMissionStateKind(s32 anInnerKind);

	PL_CAI_Platoon_State* GetInnerState() const { return myInnerState.get(); }
	s32 GetInnerKind() const { return myInnerKind; }

	std::unique_ptr<PL_CAI_Platoon_State> myInnerState;
	// INNER_NONE until the first update classified the target. (The base's
	// myKind is the kind given at creation.)
	s32 myInnerKind = INNER_NONE;
	bool myFirstUpdateFlag = true;

protected:
	// Its inner kind, first-update flag and inner state's record.
	void WriteOwnRecordWords(std::vector<u32>& someWords) const override;
	[[nodiscard]] bool ReadOwnRecordWords(const u32*& aWord, const u32* anEnd) override;

private:
	// Makes the inner state of the kind (Idle for INNER_NONE); false when
	// it cannot be made.
	bool PrivMakeInnerState(s32 anInnerKind);
	// Replaces the inner state by a new one of the kind and gives it its
	// first sub-state.
	void PrivReplaceInnerState(s32 anInnerKind);
};
