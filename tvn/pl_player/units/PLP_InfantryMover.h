// PLP_InfantryMover: the mover of infantry. The model turns towards the
// unit's heading at 3 pi radians a second at most, stands at the unit's
// position (or rides on its holder's place), and plays the standing,
// walking, turning and halting animations of the unit's animation table as
// the unit's frame speed, state and stance change. A halt report in a
// joined network game keeps walking 0.3 s longer.
//
// Main thread only.
#pragma once

#include "PLP_Mover.h"

#include <string>

class PLP_InfantryMover : public PLP_Mover
{
public:
	enum : s32
	{
		STATE_STANDING = 0,
		STATE_WALKING = 1,
		STATE_HALTING = 2,
		STATE_TURNING = 4,
	};
	// Constructs and starts the mover; null when the start fails.
	static PLP_InfantryMover* Create(PLP_Unit& aUnit);

	bool Start();
	void Init(bool aFlag) override;
	void Update() override;
	void OnHalted() override;
	void OnNewTarget() override;
	void OnStopped() override {}

	s32 GetState() const { return myState; }
	f32 GetModelHeading() const { return myModelHeading; }
	f32 GetSmoothedSpeed() const { return mySmoothedSpeed; }
	f32 GetHaltPauseEnd() const { return myHaltPauseEnd; }
	bool IsTurning() const { return myTurningFlag; }
	const std::string& GetLastLoopingAnimation() const { return myLastLooping; }
	const std::string& GetLastOneShotAnimation() const { return myLastOneShot; }
	const f32* GetProbeOffsets() const { return myProbeOffsets; }

private:
	explicit PLP_InfantryMover(PLP_Unit& aUnit) : PLP_Mover(aUnit) {}
	void PrivComputeProbeOffsets();
	void PrivChooseAnimation(f32 aSpeed);
	void PrivPlay(const char* aName);

	f32 myProbeOffsets[6] = {};
	f32 myModelHeading = 0.0f;
	s32 myState = STATE_STANDING;
	s32 myLastStance = -1;
	bool myLastFastFlag = false;
	std::string myLastLooping;
	std::string myLastOneShot;
	s32 myLastIndex = -1;
	f32 myHaltPauseEnd = -1.0f;
	f32 mySmoothedSpeed = 0.0f;
	bool myHeldFlag = false;
	bool myTurningFlag = false;
	bool myTurningDownFlag = false;
	bool myWasMovingFlag = false;
	s32 myLastStateSeen = -1;
};
