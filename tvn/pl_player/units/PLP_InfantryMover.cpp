/*
 * Poses an infantry model each frame and picks its animation from speed, stance, turning and
 * halting. Update chooses the animation first, then eases the model's heading towards the unit's,
 * and places the model either at the unit or in its holder's seat. The turning flags are set last,
 * so they steer the choice of the next frame. OnHalted and OnNewTarget enter and leave the halting
 * state between updates.
 */
#include "PLP_InfantryMover.h"

#include "PLCO_UnitType.h"
#include "PLP_Container.h"
#include "PLP_Unit.h"
#include "PLP_VisualRep.h"
#include "PLP_UnitRelations.h"
#include "QI_Time.h"
#include "TVNO_State.h"

#include <cmath>

namespace
{
	constexpr f32 locMoverPi = 3.14159265f;
	constexpr f32 locMoverTwoPi = 6.2831853f;

	// Into [-pi, pi).
	f32 locWrapSigned(f32 anAngle)
	{
		// fmod keeps the sign of its input, hence the added turn for negative results. An angle of
		// 3.5 comes out as about -2.783.
		f32 a = std::fmod(anAngle + locMoverPi, locMoverTwoPi);
		if (a < 0.0f)
			a += locMoverTwoPi;
		return a - locMoverPi;
	}
	// Into [0, 2 pi).
	f32 locWrapPositive(f32 anAngle)
	{
		f32 a = std::fmod(anAngle, locMoverTwoPi);
		if (a < 0.0f)
			a += locMoverTwoPi;
		return a;
	}
}

PLP_InfantryMover* PLP_InfantryMover::Create(PLP_Unit& aUnit)
{
	PLP_InfantryMover* mover = new PLP_InfantryMover(aUnit);
	if (!mover->Start())
	{
		delete mover;
		return nullptr;
	}
	return mover;
}

void PLP_InfantryMover::PrivComputeProbeOffsets()
{
	// The factor is 1 / 1.41. The six values are three (x, z) pairs, two in front and one behind.
	const f32 r = myUnit.myUnitType->GetRadius() * 0.7092199f;
	const f32 offsets[6] = { -0.45f * r, 0.85f * r, 0.45f * r, 0.85f * r, 0.0f, -0.85f * r };
	for (s32 i = 0; i < 6; ++i)
		myProbeOffsets[i] = offsets[i];
}

bool PLP_InfantryMover::Start()
{
	myVelocity = QC_Vector3f(0.0f, 0.0f, 0.0f);
	myLastPosition = myUnit.myPosition;
	myHeading = myUnit.myHeading;
	PrivComputeProbeOffsets();
	myUnit.myHasInfantryMoverFlag = true;
	PrivPlay("STND");
	return true;
}

void PLP_InfantryMover::Init(bool /*aFlag*/)
{
	// Snaps the model to the unit's heading, so the next update has no old difference to ease
	// away.
	myModelHeading = myUnit.myHeading;
}

void PLP_InfantryMover::PrivPlay(const char* aName)
{
	myLastLooping = aName;
	if (PLP_VisualRep* rep = myUnit.GetVisualRep())
		rep->PlayState(aName);
}

void PLP_InfantryMover::PrivChooseAnimation(f32 aSpeed)
{
	const f32 now = QI_Time::ourCurrentTime;
	// A negative end time means that no pause is running.
	if (myHaltPauseEnd >= 0.0f && myHaltPauseEnd <= now)
	{
		myHaltPauseEnd = -1.0f;
		myState = STATE_HALTING;
	}
	const bool movingFlag = aSpeed > 0.0f && !myUnit.myUnloadFlag;
	if (movingFlag)
	{
		// Movement does not end halting; OnNewTarget does.
		if (myState != STATE_HALTING)
			myState = STATE_WALKING;
	}
	else if (myState != STATE_HALTING)
		myState = myTurningFlag ? STATE_TURNING : STATE_STANDING;
	const bool fastFlag = myUnit.GetState() && myUnit.GetState()->GetMovementSpeedMultiplier() > 1.0f;
	// Halting wins over fast movement, and fast movement over turning.
	s32 index = 0;
	if (myState == STATE_HALTING)
		index = 9;
	else if (fastFlag)
		index = 8;
	else if (myState != STATE_TURNING)
		index = 0;
	else
		index = myTurningDownFlag ? 7 : 6;
	s32 stance = myUnit.myAnimationState;
	// Stances 1 and 2 are looked up as 0 while moving; the unit's own animation state is not
	// changed.
	if (movingFlag && (stance == 1 || stance == 2))
		stance = 0;
	// A change of stance shows its posture transition to the end: the
	// choice (and a pending one-shot) waits, and sees the change after it.
	if (myUnit.IsChangingPosture())
		return;
	if (fastFlag != myLastFastFlag || stance != myLastStance || index != myLastIndex || myState != myLastStateSeen)
	{
		// The first choice after index 9, with movement before and now, becomes 11. As 11 is then
		// remembered, the next frame sees a change and looks up the regular index again.
		if (myWasMovingFlag && movingFlag && myLastIndex == 9)
			index = 11;
		const char* name = myUnit.FindTableAnimation(stance, index, movingFlag);
		if (name && myLastLooping != name)
			PrivPlay(name);
	}
	myLastFastFlag = fastFlag;
	myLastStance = stance;
	myLastIndex = index;
	myLastStateSeen = myState;
	myWasMovingFlag = movingFlag;
	if (myUnit.myPendingAnimation != 0)
	{
		const char* name = myUnit.FindTableAnimation(stance, myUnit.myPendingAnimation, movingFlag);
		PLP_VisualRep* rep = myUnit.GetVisualRep();
		// Bypasses PrivPlay so that myLastLooping keeps naming the loop. The request is cleared
		// below even when no animation was found.
		if (name && rep)
			rep->PlayState(name);
		myUnit.myPendingAnimation = 0;
		myLastOneShot = name ? name : "";
	}
}

void PLP_InfantryMover::Update()
{
	const f32 dt = f32(QI_Time::ourElapsedTime);
	f32 speed = myUnit.myFrameSpeed;
	if (speed < 0.1f)
		speed = 0.0f;
	// Moves a share of 5 * dt towards the new speed: at 0.02 seconds, 90 percent old and 10
	// percent new.
	mySmoothedSpeed = (1.0f - 5.0f * dt) * mySmoothedSpeed + 5.0f * dt * speed;
	PrivChooseAnimation(speed);
	const f32 before = myModelHeading;
	// Wrapping picks the short way round: from 6.2 to 0.1 is about +0.183, not -6.1. The limit is
	// 3 pi radians a second.
	f32 turn = locWrapSigned(myUnit.myHeading - myModelHeading);
	const f32 limit = dt * 9.424778f;
	turn = std::fmax(-limit, std::fmin(limit, turn));
	myModelHeading = locWrapPositive(myModelHeading + turn);
	PLP_VisualRep* rep = myUnit.GetVisualRep();
	if (PLP_Unit* holder = myUnit.GetContainerOf())
	{
		// The model rides in its seat of the holder's container part, turned
		// by the seat's heading (the holder's place and heading without a
		// seat).
		if (rep)
		{
			const PLP_Container* container = holder->GetContainer();
			const QC_Vector3f seat = container ? container->GetSeatPosition(myUnit) : holder->myPosition;
			const f32 position[3] = { seat.x, seat.y, seat.z };
			rep->SetPosition(position);
			if (holder->GetVisualRep())
			{
				const PLP_Pose& pose = holder->GetModelPose();
				rep->SetOrientationHPB(pose.myHeading + (container ? container->GetSeatHeading(myUnit) : 0.0f), pose.myPitch, -pose.myBank);
			}
		}
		myHeldFlag = true;
	}
	else
	{
		if (rep)
		{
			const f32 position[3] = { myUnit.myPosition.x, myUnit.myPosition.y, myUnit.myPosition.z };
			rep->SetPosition(position);
			// A unit that is first in a leaving pair gets only its position here; its orientation
			// is left as it is.
			if (!(myUnit.myRelations && myUnit.myRelations->IsFirst(1, myUnit.myId)))
				rep->SetOrientationHPB(myModelHeading, 0.0f, 0.0f);
		}
		myHeldFlag = false;
	}
	const f32 change = locWrapSigned(myModelHeading - before);
	// The threshold is per frame, not per second.
	myTurningFlag = std::fabs(change) > 0.05f;
	myTurningDownFlag = change < 0.0f;
}

void PLP_InfantryMover::OnHalted()
{
	// In a remote game the halt waits 0.3 seconds, and PrivChooseAnimation starts it once that
	// time has passed.
	if (ourRemoteGameFlag)
		myHaltPauseEnd = f32(QI_Time::ourCurrentTime) + 0.3f;
	else
		myState = STATE_HALTING;
}

void PLP_InfantryMover::OnNewTarget()
{
	PLP_Mover::OnNewTarget();
	if (myState == STATE_HALTING)
	{
		myHaltPauseEnd = -1.0f;
		myState = STATE_WALKING;
	}
}

