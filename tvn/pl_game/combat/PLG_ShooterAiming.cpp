// The shooter's per-frame step and its geometry: target upkeep, the chase of
// a lost ordered target, the fire decision, turning the aim, the idle sweep
// of a seeking turret, the range and line-of-fire tests and the infantry
// stance choice.
#include "PLG_Shooter.h"

#include "PLCO_GlobalUnitValues.h"
#include "PLCO_Map.h"
#include "PLCO_UnitType.h"
#include "PLG_Mover.h"
#include "PLG_MovementHandler.h"
#include "PLG_MultipleShooter.h"
#include "PLG_ObjectGrid.h"
#include "PLG_Seer.h"
#include "PLG_ShooterTarget.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PLG_UnitOrderParts.h"
#include "PLG_UnitRelations.h"
#include "QC_Geometry.h"
#include "QC_Math.h"
#include "QC_Random.h"
#include "QI_Time.h"
#include "TVNO_DebugRenderer.h"
#include "TVNO_State.h"

#include <cmath>
#include <cstdio>

namespace
{
	// The relation kind of a unit still on its exit spline (its first unit).
	constexpr u32 locContainerUnloading = 1;
	// A mover held longer than this ends the chase (seconds).
	constexpr f32 locChaseHoldLimit = 1.25f;

	// Heading 0 faces +z and a positive heading turns towards +x: (0, 0, 1) turned by pi/2 gives
	// (1, 0, 0). This matches the atan2(x, z) headings used below, so the two must keep the same
	// convention.
	QC_Vector3f locRotateHeading(const QC_Vector3f& aVector, f32 aHeading)
	{
		const f32 c = std::cos(aHeading);
		const f32 s = std::sin(aHeading);
		return QC_Vector3f(aVector.x * c + aVector.z * s, aVector.y, -aVector.x * s + aVector.z * c);
	}

	// A positive pitch lowers the +z axis: (0, 0, 1) becomes (0, -sin, cos). PrivAnglesTo negates
	// its asin for that reason.
	QC_Vector3f locRotatePitch(const QC_Vector3f& aVector, f32 aPitch)
	{
		const f32 c = std::cos(aPitch);
		const f32 s = std::sin(aPitch);
		return QC_Vector3f(aVector.x, aVector.y * c - aVector.z * s, aVector.y * s + aVector.z * c);
	}

	bool locIsMoving(const PLG_Unit& aUnit)
	{
		const PLG_Mover* mover = PLG_Mover::Of(aUnit);
		return mover && mover->GetMovementHandler().IsMoving();
	}

	bool locIsInBuilding(const PLG_Unit& aUnit)
	{
		const PLG_OrderResident* resident = aUnit.GetOrderResident();
		return resident && resident->IsInsideBuilding();
	}

	// The unit leaves a container along its exit spline.
	bool locIsUnloading(const PLG_Unit& aUnit)
	{
		const PLG_UnitContainer* units = aUnit.myServices.myUnitContainer;
		const PLG_UnitRelation* relations = units ? units->GetUnitRelations() : nullptr;
		return relations && relations->CountRelations(locContainerUnloading, nullptr, &aUnit) > 0;
	}

	// aUnit's bit in the visibility set of aTeam.
	bool locIsVisibleToTeam(const PLG_Unit& aUnit, s32 aTeam) { return aUnit.IsSeenByTeam(aTeam); }

	// The line-of-sight switch and the exclusion of an agent.
	bool locIsHidden(const TVNG_Agent& anAgent) { return anAgent.GetLosFlag() || anAgent.IsExcludedFromGrid(); }
}

// ---------------------------------------------------------------------------
// The per-frame step

bool PLG_Shooter::Update()
{
	const TVNO_State* state = myUnit->GetState();
	// A transition under a blocking state skips the whole step, the marker timers included.
	if (myUnit->IsInTransition() && state && state->GetIsBlockingStateFlag())
		return true;
	// A hidden, unloading or neutral unit neither looks after its target nor turns, yet the disarm
	// test and the marker timers below still run for it.
	if (!myUnit->GetLosFlag() && !locIsUnloading(*myUnit) && !myUnit->IsNeutral())
	{
		// Must come before UpdateAiming: with no target, SweepIdle sets the angles that
		// UpdateAiming then turns towards in the same frame.
		PrivUpdateTarget();
		UpdateAiming(true);
	}
	if (myCurrentTarget && !myArmedFlag)
		DropTarget(true);
	if (myTargetMarkerSupportHash != 0)
	{
		for (f32& timer : myMarkerTimers)
		{
			// A timer stops at its first negative value: 0.02 less a step of 0.03 leaves -0.01,
			// which is not counted down further.
			if (timer >= 0.0f)
				timer -= QI_Time::ourElapsedTime;
		}
	}
	return true;
}

void PLG_Shooter::PrivUpdateTarget()
{
	// Remembered before the validity test, so that the chase starts here only on the frame in
	// which the target is lost, not on each frame without one.
	const bool hadTargetFlag = myCurrentTarget != nullptr;
	if (myCurrentTarget && !myCurrentTarget->IsValid(false))
		DropTarget(false);
	if (hadTargetFlag && !myCurrentTarget)
		PrivStartChase();
	// Runs before the target test below, so a target regained during the chase is engaged in this
	// same frame.
	if (myForcedAttackFlag && myChasingFlag)
		ResumeChase();
	if (myCurrentTarget)
		PrivEngage();
	else
		SweepIdle();
}

// Begins the move after a lost target. It needs a mover, a forced attack and a remembered target
// id, and does nothing while a chase already runs.
void PLG_Shooter::PrivStartChase()
{
	PLG_Mover* mover = PLG_Mover::Of(*myUnit);
	if (!mover || !myForcedAttackFlag || myPendingTargetId == NO_TARGET_ID || myChasingFlag)
		return;
	const PLG_UnitContainer* units = myUnit->myServices.myUnitContainer;
	// The target object is gone by now, so the unit is looked up again by its id; a missing or
	// dead unit ends the matter.
	const PLG_Unit* lost = units ? units->GetUnit(myPendingTargetId) : nullptr;
	if (!lost || !lost->IsAlive())
	{
		PrivClearChase();
		return;
	}
	// The chase counts as running only if the mover accepts the move. A refused move clears it, so
	// ResumeChase does not wait for a journey that never began.
	if (mover->MoveToPosition(*lost->GetPosition(), myUnit->GetFacing(), myUnit->GetMaxSpeed(), false, PLG_Unit::NO_PATH_TYPE))
		myChasingFlag = true;
	else
		PrivClearChase();
}

// Each call has one of three results: the lost unit is seen again and attacked, the shooter goes
// on moving, or the chase ends.
void PLG_Shooter::ResumeChase()
{
	if (!myForcedAttackFlag || !myChasingFlag)
		return;
	PLG_Mover* mover = PLG_Mover::Of(*myUnit);
	if (!mover)
	{
		PrivClearChase();
		return;
	}
	const PLG_UnitContainer* units = myUnit->myServices.myUnitContainer;
	PLG_Unit* lost = units ? units->GetUnit(myPendingTargetId) : nullptr;
	if (lost && lost->IsAlive() && locIsVisibleToTeam(*lost, myUnit->GetTeam()))
	{
		(void)AttackUnit(lost, true, false, nullptr, true, false);
		PrivClearChase();
		// Set after PrivClearChase so that the renewed attack still counts as forced; without the
		// flag, PrivStartChase would refuse to follow the unit if it were lost again.
		myForcedAttackFlag = true;
		return;
	}
	// The chase goes on while the mover moves and has not been held for 1.25 seconds. Arriving
	// without seeing the unit, or being stuck for longer, falls through to the end of the chase.
	if (mover->GetMovementHandler().IsMoving() && !mover->HasBeenHeldFor(locChaseHoldLimit))
		return;
	PrivClearChase();
}

void PLG_Shooter::PrivEngage()
{
	const u16 targetId = myCurrentTarget->GetTargetId();
	// Keeps the remembered id in step with the present target, because PrivStartChase has only
	// this id once the target is dropped. A target without an id leaves the old one in place.
	if (myForcedAttackFlag && targetId != NO_TARGET_ID && targetId != myPendingTargetId)
		myPendingTargetId = targetId;
	if (IsInRange(myCurrentTarget->GetPosition()))
	{
		// True does not prove that a shot left: TryFire also returns true while the aim is still
		// turning if the target can be fired at. The approach can therefore stop before the first
		// shot. The branches test myCurrentTarget again instead of relying on it to outlast the
		// call.
		if (TryFire())
		{
			if (myMovingToAttackFlag)
			{
				myMovingToAttackFlag = false;
				// A unit that was closing in stops here, unless its target spreads its attackers,
				// in which case it keeps moving.
				if (!myCurrentTarget || !myCurrentTarget->SpreadAttackers())
				{
					if (PLG_Mover* mover = PLG_Mover::Of(*myUnit))
						mover->Stop(false);
				}
			}
			if (myTurnToTargetFlag || myIsAimingWithBodyFlag)
				PrivTurnBodyToTarget();
		}
		else if (myCurrentTarget)
			myCurrentTarget->OnCannotFire();
	}
	else if (!myMovingToAttackFlag)
		myCurrentTarget->OnCannotFire();
}

void PLG_Shooter::PrivTurnBodyToTarget()
{
	PLG_Mover* mover = PLG_Mover::Of(*myUnit);
	if (!mover || !myCurrentTarget)
		return;
	// The heading is in world space, not relative to the body: a target straight along +x gives
	// pi/2.
	const QC_Vector3f d = myCurrentTarget->GetPosition() - *myUnit->GetPosition();
	mover->SetStaticHeading(true, std::atan2(d.x, d.z));
}

// Needs a current target, which PrivUpdateTarget ensures before it calls PrivEngage. The result
// says whether the target can be fired at, except when Fire is reached, whose own result is then
// returned.
bool PLG_Shooter::TryFire()
{
	if (!Aim())
		return myCurrentTarget->CanFireAt();
	const bool canFireFlag = myCurrentTarget->CanFireAt();
	// Forced fire that is not yet allowed reports the target's state without firing.
	if (myForceFireFlag && !myFireAllowedFlag)
		return canFireFlag;
	return canFireFlag ? Fire() : false;
}

// ---------------------------------------------------------------------------
// Turning the aim

void PLG_Shooter::UpdateAiming(bool aWriteBackFlag)
{
	// Without a target the aim is read back from the bones, so turning continues from the pose
	// they hold. With a target and body aiming, the heading restarts at 0 because the body does
	// the turning.
	if (!myCurrentTarget)
	{
		if (myHeadingBone)
			myCurrentAimingHeading = QC_WrapAngleOnce(myHeadingBone->myHeading);
		if (myPitchBone)
			myCurrentAimingPitch = QC_WrapAngleOnce(myPitchBone->myPitch);
	}
	else if (myIsAimingWithBodyFlag)
		myCurrentAimingHeading = 0.0f;

	// Turn speeds are in radians per second, and pitch moves at half its stated speed: at speed 2
	// and a step of 0.05, heading may turn 0.1 and pitch 0.05.
	const f32 step = QI_Time::ourElapsedTime;
	(void)QC_TurnAngleTowards(myCurrentAimingHeading, myAimingForHeading, myHeadingTurnSpeed * step);
	(void)QC_TurnAngleTowards(myCurrentAimingPitch, myAimingForPitch, myPitchTurnSpeed * step * 0.5f);

	// The wanted heading is relative to the body, so the facing is added: facing 1.0 and aim 0.5
	// order the body to 1.5. Units that can move and fire are left out, and so are calls without
	// write-back.
	if (myCurrentTarget && myIsAimingWithBodyFlag && aWriteBackFlag && !myCanMoveAndFireFlag)
	{
		if (PLG_Mover* mover = PLG_Mover::Of(*myUnit))
			mover->SetStaticHeading(true, QC_WrapAngleOnce(myUnit->GetFacing() + myAimingForHeading));
	}
	if (aWriteBackFlag)
	{
		if (myHeadingBone)
			myHeadingBone->myHeading = myCurrentAimingHeading;
		if (myPitchBone)
			myPitchBone->myPitch = myCurrentAimingPitch;
	}
	myLastUnitHeading = myUnit->GetFacing();
}

void PLG_Shooter::SweepIdle()
{
	if (mySeekingTurretFlag)
	{
		mySeekTimer -= QI_Time::ourElapsedTime;
		if (mySeekTimer <= 0.0f)
		{
			// Half the sector lies on each side of straight ahead. A sector of 2.0 and a draw of
			// 0.75 give (1.5 - 1) * 1.0 = 0.5.
			const f32 sector = PrivGlobals().mySeekingTurretSector * 0.5f;
			f32 heading = (2.0f * QC_Random::GetFloat() - 1.0f) * sector;
			// A draw within 0.1 of the present heading would hardly move the turret, so it is
			// shifted by half a sector to the other side: 0.5 becomes -0.5. The result stays
			// inside the sector.
			if (std::fabs(heading - myCurrentAimingHeading) < 0.1f)
				heading += heading < 0.0f ? sector : -sector;
			mySeekHeading = QC_WrapAngleOnce(heading);
			mySeekTimer = PrivSeekRestartTime();
		}
	}
	// Also reached by a shooter that does not seek, which then returns to its stored heading with
	// level pitch. UpdateAiming does the actual turning.
	myAimingForHeading = mySeekHeading;
	myAimingForPitch = 0.0f;
	myTurnToTargetFlag = false;
}

// ---------------------------------------------------------------------------
// Geometry

const QC_Vector3f& PLG_Shooter::PrivShooterOffset() const
{
	// The override lets InfantryLineOfFire measure from a stance the unit has not taken. A value
	// outside the table falls back to stance 0, which guards the array access.
	s32 stance = myStanceOverrideFlag ? myStanceOverride : myUnit->myAnimationState;
	if (stance < 0 || stance >= NUM_STANCES)
		stance = 0;
	return myShooterOffsets[stance];
}

QC_Vector3f PLG_Shooter::GetPivotPosition() const
{
	return *myUnit->GetPosition() + locRotateHeading(PrivShooterOffset(), myUnit->GetFacing());
}

QC_Vector3f PLG_Shooter::GetBarrelPosition() const
{
	// Uses the heading aimed for, while GetFirePosition uses the current one, so the two differ
	// while the aim is turning.
	return GetPivotPosition() + locRotateHeading(myBarrelOffset, myUnit->GetFacing() + myAimingForHeading);
}

QC_Vector3f PLG_Shooter::GetFirePosition() const
{
	const f32 heading = myUnit->GetFacing() + myCurrentAimingHeading;
	// The shot counter wraps round the list: with 3 offsets, counter 4 picks index 1. An empty
	// list uses the single offset and avoids a modulo by zero.
	const QC_Vector3f& fireOffset =
		myFireOffsets.Count() > 0 ? myFireOffsets[s32(myCurrentFireOffset % u32(myFireOffsets.Count()))] : myFireOffset;
	// The barrel offset follows heading only. The fire offset is pitched first and then turned,
	// since pitch is about the sideways axis before the turn; swapping the two would tilt it about
	// the wrong axis.
	return GetPivotPosition() + locRotateHeading(myBarrelOffset, heading) +
		locRotateHeading(locRotatePitch(fireOffset, myCurrentAimingPitch), heading);
}

QC_Matrix33 PLG_Shooter::GetAimMatrix() const
{
	// Rows are the images of the axes, for row vectors (v * M).
	QC_Matrix33 matrix;
	// Pitch comes before heading, as in GetFirePosition. The unit's facing is not included, so the
	// matrix is relative to the body.
	matrix.SetRow(0, locRotateHeading(locRotatePitch(QC_Vector3f(1.0f, 0.0f, 0.0f), myCurrentAimingPitch), myCurrentAimingHeading));
	matrix.SetRow(1, locRotateHeading(locRotatePitch(QC_Vector3f(0.0f, 1.0f, 0.0f), myCurrentAimingPitch), myCurrentAimingHeading));
	matrix.SetRow(2, locRotateHeading(locRotatePitch(QC_Vector3f(0.0f, 0.0f, 1.0f), myCurrentAimingPitch), myCurrentAimingHeading));
	return matrix;
}

bool PLG_Shooter::IsInRange(const QC_Vector3f& aPosition) const
{
	if (myUnit->myDirectFireMode)
		return true;
	const f32 minRange = GetMinRange();
	const f32 maxRange = GetMaxRange();
	const QC_Vector3f& from = *myUnit->GetPosition();
	const f32 dx = aPosition.x - from.x;
	const f32 dz = aPosition.z - from.z;
	// Distance is flat, so height plays no part, and squares avoid a root. Both limits are
	// exclusive: with a range of 0 to 10, distances of exactly 0 and 10 are out of range.
	const f32 d2 = dx * dx + dz * dz;
	return minRange * minRange < d2 && d2 < maxRange * maxRange;
}

f32 PLG_Shooter::GetConeValue() const
{
	// The unit's override wins, then the current weapon of a multiple shooter, then this shooter's
	// own limit. The value is a cosine, so a larger one means a narrower cone.
	if (myUnit->HasFiringConeOverride())
		return myUnit->GetFiringConeCosine();
	const PLG_MultipleShooter* weapons = PLG_MultipleShooter::Of(*myUnit);
	const PLG_Shooter* primary = weapons ? weapons->GetCurrentShooter() : nullptr;
	return primary ? primary->myAngleLimitCos : myAngleLimitCos;
}

void PLG_Shooter::PrivAnglesTo(const QC_Vector3f& aTarget, f32& aHeading, f32& aPitch) const
{
	const f32 facing = myUnit->GetFacing();
	QC_Vector3f d = aTarget - *myUnit->GetPosition();
	d -= locRotateHeading(PrivShooterOffset(), facing);
	// Both offsets are turned by the facing alone, so the angles are measured from the barrel as
	// it lies with the turret straight ahead.
	d -= locRotateHeading(myBarrelOffset, facing);
	aHeading = QC_WrapAngleOnce(std::atan2(d.x, d.z) - facing);
	const f32 length = d.Length();
	f32 ratio = length > 0.0f ? d.y / length : 0.0f;
	// Rounding could push the ratio just past 1, where asin gives NaN. For d = (0, 3, 4) the ratio
	// is 0.6 and the pitch about -0.64, which is upwards.
	ratio = ratio < -1.0f ? -1.0f : (ratio > 1.0f ? 1.0f : ratio);
	aPitch = -std::asin(ratio);
}

// Sets the current angles at once, without any turning. The two line-of-fire tests save them
// before the call and put them back, so the visible aim does not jump.
void PLG_Shooter::PrivAimAt(const QC_Vector3f& aTarget)
{
	f32 pitch = 0.0f;
	PrivAnglesTo(aTarget, myCurrentAimingHeading, pitch);
	myCurrentAimingPitch = QC_WrapAngleOnce(pitch);
}

// True means blocked. The cone is tested first, then the ground, then the objects, and the first
// obstacle ends the test.
bool PLG_Shooter::PrivIsLineBlocked(const QC_Vector3f& aMuzzle, const QC_Vector3f& aTarget, TVNG_Agent* anAgent, bool aConeFlag,
	f32 aTerrainLift)
{
	QC_Vector3f u = aTarget - aMuzzle;
	if (u.Length2() > 0.0f)
		u.Normalize();
	if (aConeFlag)
	{
		const f32 facing = myUnit->GetFacing();
		// The forward vector is level but the line to the target is not, so height counts against
		// the cone too. With a limit of 0.5, a level target 45 degrees off gives 0.71 and passes;
		// one at 90 degrees gives 0 and is blocked.
		const QC_Vector3f forward(std::sin(facing), 0.0f, std::cos(facing));
		if (GetConeValue() > forward.Dot(u))
			return true;
	}
	if (PLG_Seer::GroundHidesEnd(PLCO_Map::GetInstance(), aMuzzle, QC_Vector3f(aTarget.x, aTarget.y + aTerrainLift, aTarget.z)))
		return true;
	// The shooter and its target would otherwise block their own line. The flags are cleared to
	// false afterwards, not restored to earlier values, so no return may be placed between setting
	// and clearing them.
	if (anAgent)
		anAgent->SetIgnoreLineTests(true);
	myUnit->SetIgnoreLineTests(true);
	myUnit->SetCollisionIgnoredWithHost(true);
	const bool blockedFlag = PrivObjectsBlockSegment(aMuzzle, aTarget);
	myUnit->SetCollisionIgnoredWithHost(false);
	myUnit->SetIgnoreLineTests(false);
	if (anAgent)
		anAgent->SetIgnoreLineTests(false);
	return blockedFlag;
}

bool PLG_Shooter::PrivObjectsBlockSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd) const
{
	const PLG_UnitContainer* units = myUnit->myServices.myUnitContainer;
	// Without a grid nothing can block the segment, and the line counts as free.
	PLG_ObjectGrid* grid = units ? units->GetObjectGrid() : nullptr;
	// A shot's test (not a line of sight), asked by the shooter's unit.
	return grid && grid->IsSegmentBlocked(aStart, anEnd, false, myUnit);
}

bool PLG_Shooter::HasLineOfFireToAgent(TVNG_Agent* anAgent, f32 aHeightOffset, bool anAimAtTargetFlag)
{
	if (!anAgent)
		return false;
	const QC_Vector3f target = anAgent->GetWorldCentre();
	const f32 savedHeading = myCurrentAimingHeading;
	const f32 savedPitch = myCurrentAimingPitch;
	// The test asks about a future shot: either as if already turned to the target, or at the
	// angles now aimed for. GetFirePosition reads the current angles, hence the brief overwrite.
	if (anAimAtTargetFlag)
		PrivAimAt(target);
	else
	{
		myCurrentAimingHeading = QC_WrapAngleOnce(myAimingForHeading);
		myCurrentAimingPitch = QC_WrapAngleOnce(myAimingForPitch);
	}
	QC_Vector3f muzzle = GetFirePosition();
	myCurrentAimingHeading = savedHeading;
	myCurrentAimingPitch = savedPitch;
	muzzle.y += aHeightOffset;

	const bool infantryFlag = myUnit->GetType() && myUnit->GetType()->GetUnitCategory() == CATEGORY_INFANTRY;
	// Infantry standing still, and units inside a building, are not bound by the firing cone.
	const bool coneFlag = (!infantryFlag || locIsMoving(*myUnit)) && !locIsInBuilding(*myUnit);
	myLOFBlockedFlag = PrivIsLineBlocked(muzzle, target, anAgent, coneFlag, 0.0f);
	return !myLOFBlockedFlag;
}

bool PLG_Shooter::HasLineOfFireToPosition(const QC_Vector3f& aPosition)
{
	const f32 savedHeading = myCurrentAimingHeading;
	const f32 savedPitch = myCurrentAimingPitch;
	PrivAimAt(aPosition);
	const QC_Vector3f muzzle = GetFirePosition();
	myCurrentAimingHeading = savedHeading;
	myCurrentAimingPitch = savedPitch;
	// The cone holds for standing infantry here too, unlike the agent test. The 0.4 lifts only the
	// end of the ground test; the object test still runs to the position itself.
	myLOFBlockedFlag = PrivIsLineBlocked(muzzle, aPosition, nullptr, !locIsInBuilding(*myUnit), 0.4f);
	return !myLOFBlockedFlag;
}

bool PLG_Shooter::InfantryLineOfFire(TVNG_Agent* anAgent)
{
	if (myUnit->GetUnitType() != KIND_INFANTRY || !myLOFRequiredFlag)
		return true;
	if (!anAgent)
		return false;
	const PLG_Mover* mover = PLG_Mover::Of(*myUnit);
	// Stances are tried only by a unit that stands still with its target in range. Otherwise the
	// present stance alone is tested and kept.
	if (!IsInRange(*anAgent->GetPosition()) || !mover || mover->GetMovementHandler().IsMoving())
		return HasLineOfFireToAgent(anAgent, 0.0f, true);

	myStanceOverrideFlag = true;
	s32 chosen = -1;
	// Tries stances 2, 1 and 0 and keeps the first with a free line, so 2 is preferred even when
	// the present stance would also do.
	for (s32 stance = 2; stance >= 0; --stance)
	{
		myStanceOverride = stance;
		if (HasLineOfFireToAgent(anAgent, 0.0f, true))
		{
			chosen = stance;
			break;
		}
	}
	// Must be cleared on every way out of the loop, or later positions would go on using the tried
	// stance instead of the unit's own.
	myStanceOverrideFlag = false;
	if (chosen >= 0 && chosen != myUnit->myAnimationState)
		PrivTakeStance(chosen);
	return chosen >= 0;
}

// Relies on the stance inputs following STATE_INPUT_GAME_STAND in stance order, so stance 2 sends
// that input plus 2.
void PLG_Shooter::PrivTakeStance(s32 aStance)
{
	(void)myUnit->DoStanceInput(STATE_INPUT_GAME_STAND + aStance);
}

bool PLG_Shooter::CanShootAt(TVNG_Agent* anAgent, bool aSkipLineOfFire)
{
	if (!anAgent || locIsHidden(*anAgent))
		return false;
	if (!CanTargetClass(*anAgent))
		return false;
	// Friends are refused unless they are neutral or fire is forced.
	if (anAgent->IsFriendlyTo(myUnit) && !anAgent->IsNeutral() && !myForceFireFlag)
		return false;
	// Leaves before any line test, so a call that skips them changes neither myLOFBlockedFlag nor
	// the stance.
	if (aSkipLineOfFire)
		return true;
	// For infantry this question can have an effect: InfantryLineOfFire may order a new stance to
	// get a free line.
	if (myUnit->GetUnitType() == KIND_INFANTRY)
		return InfantryLineOfFire(anAgent);
	return HasLineOfFireToAgent(anAgent, 0.0f, true);
}

// ---------------------------------------------------------------------------
// Debug drawing

void PLG_Shooter::DebugDraw()
{
	TVNO_DebugRenderer* renderer = TVNO_DebugRenderer::GetCurrent();
	if (!renderer)
		return;
	const QC_Vector3f muzzle = GetFirePosition();
	if (myCurrentTarget && myCurrentTarget->Resolve())
		renderer->DrawLine(myCurrentTarget->GetPosition(), muzzle, 1.0f, 0x80FF4040u, 0x80FFFF40u, false);
	const QC_Vector3f pivot = GetPivotPosition();
	const QC_Vector3f barrel = GetBarrelPosition();
	renderer->DrawLine(*myUnit->GetPosition(), pivot, 1.0f, 0x8040FF40u);
	renderer->DrawLine(pivot, barrel, 1.0f, 0x804040FFu);
	renderer->DrawLine(barrel, muzzle, 1.0f, 0x80FFFFFFu);
	renderer->DrawSphere(muzzle.x, muzzle.y, muzzle.z, 0.2f, 0x80FFFF40u, 0);
	if (!myFireAllowedFlag)
		return;
	char text[32];
	// Shows the result of the last line-of-fire test made, not a fresh one; when that was free,
	// the label gives the cone's cosine.
	if (myLOFBlockedFlag)
		std::snprintf(text, sizeof(text), "LOF");
	else
		std::snprintf(text, sizeof(text), "lf(%.2f)", double(GetConeValue()));
	renderer->DrawText(muzzle, text);
}
