/*
 * Nearly every query here first refreshes the unit pointer from the stored id through Resolve,
 * then works on that pointer within the same call. The last computed position stays in
 * myOffsetTargetPosition and is the answer once the unit can no longer be found. IsValid decides
 * whether the target may be kept, CanFireAt whether a shot may go now, and GetAimPosition where it
 * is pointed.
 */
#include "PLG_UnitShooterTarget.h"

#include "PLCO_UnitType.h"
#include "PLG_AbstractUnitMover.h"
#include "PLG_Mover.h"
#include "PLG_Shooter.h"
#include "PLG_Unit.h"
#include "QC_Random.h"
#include "QI_Time.h"

namespace
{
	bool locIsInfantry(const PLG_Unit& aUnit)
	{
		return aUnit.GetType() && aUnit.GetType()->GetUnitCategory() == CATEGORY_INFANTRY;
	}
}

// The base constructor has already run its own LoadMembers when the stance time is registered, so
// a second call is needed to take that member in.
PLG_UnitShooterTarget::PLG_UnitShooterTarget(PLG_Shooter* aShooter, PLG_IShooterProjectiles* aProjectileContainer, u32 anInstanceId,
	bool aLOFRequiredFlag)
	: TVNG_AgentShooterTarget(aShooter, aProjectileContainer, anInstanceId, aLOFRequiredFlag, false)
	, myUnitTarget(nullptr)
	, myNextStanceCheckTime(QI_Time::ourCurrentTime + 5.0f)
{
	// Saved too, so that a load does not move the next stance choice.
	AddTimeMember("myNextStanceCheckTime", &myNextStanceCheckTime);
	(void)LoadMembers();
}

bool PLG_UnitShooterTarget::Resolve()
{
	// Both pointers are set together because inherited methods read myAgent while those here read
	// myUnitTarget.
	myUnitTarget = FindUnit(myTargetId);
	myAgent = myUnitTarget;
	return myUnitTarget != nullptr;
}

QC_Vector3f PLG_UnitShooterTarget::GetPosition()
{
	if (Resolve())
		myOffsetTargetPosition = myUnitTarget->GetWorldCentre();
	return myOffsetTargetPosition;
}

f32 PLG_UnitShooterTarget::GetRadius()
{
	return Resolve() && myUnitTarget->GetType() ? myUnitTarget->GetType()->GetRadius() : 0.0f;
}

u8 PLG_UnitShooterTarget::GetOwnerPlayerSlot()
{
	return TVNG_AgentShooterTarget::GetOwnerPlayerSlot();
}

QC_Vector3f PLG_UnitShooterTarget::GetAimPosition(f32 aTime)
{
	const QC_Vector3f target = GetPosition();
	// GetPosition has to run first, as it refreshes myUnitTarget.
	const PLG_Mover* mover = myUnitTarget ? PLG_Mover::Of(*myUnitTarget) : nullptr;
	const PLG_AbstractUnitMover* unitMover = mover ? mover->GetMovementHandler().GetUnitMover() : nullptr;
	if (!unitMover)
		return target;
	const PLG_Unit* unit = myShooter->GetUnit();
	const f32 distance = (target - *unit->GetPosition()).Length();
	const f32 lead = myShooter->GetLeadFactor();
	QC_Vector3f travel(0.0f, 0.0f, 0.0f);
	if (!unitMover->GetBrakeFlag() && !unitMover->GetForceTurnFlag())
		travel = unitMover->GetVelocity() * aTime;
	const f32 length = travel.Length();
	const QC_Vector3f direction = length > 0.0f ? travel * (1.0f / length) : travel;
	const f32 ahead = (target + travel - unit->GetWorldCentre()).Length();
	// With a random value of 0.3 and a lead factor of 0.5 the share is 0.8. If the target is 100
	// away and travels 20 straight away from the shooter, ahead is 120 and the lead is 1.2 * 20 *
	// 0.8 = 19.2.
	const f32 draw = QC_Random::GetFloat() + lead;
	const f32 share = draw < 1.0f ? draw : 1.0f;
	// A target at the shooter's own position is not led (the lead grows with
	// the ratio of the two distances).
	const f32 leadDistance = distance > 0.0f ? (ahead / distance) * length * share : 0.0f;
	// The led point replaces the stored position, so GetPosition returns it if the unit is gone by
	// then.
	myOffsetTargetPosition = target + direction * leadDistance;
	return myOffsetTargetPosition;
}

bool PLG_UnitShooterTarget::IsValid(bool aQuick)
{
	if (!Resolve() || !PrivIsTargetable(*myUnitTarget, true))
		return false;
	if (aQuick)
		return true;
	const bool infantryFlag = locIsInfantry(*myShooter->GetUnit());
	const f32 now = QI_Time::ourCurrentTime;
	if (infantryFlag && now > myNextStanceCheckTime)
	{
		// When the stance check is due its result alone decides, before the follow and force-fire
		// exemptions below are looked at.
		myNextStanceCheckTime = now + 5.0f;
		return myShooter->InfantryLineOfFire(myUnitTarget);
	}
	if (myLOFRequiredFlag && !myFollowOutOfRangeTargetFlag && !myShooter->myForceFireFlag &&
		!myShooter->HasLineOfFireToAgent(myUnitTarget, 0.0f, true))
		return infantryFlag && myShooter->InfantryLineOfFire(myUnitTarget);
	return true;
}

bool PLG_UnitShooterTarget::CanFireAt()
{
	if (!myLOFRequiredFlag)
		return true;
	if (!Resolve())
		return false;
	const f32 height = myShooter->myMovingToAttackFlag ? myShooter->myAttackMoveLOFOffset : 0.0f;
	return myShooter->HasLineOfFireToAgent(myUnitTarget, height, false) || myShooter->myForceFireFlag;
}

void PLG_UnitShooterTarget::OnCannotFire()
{
	PrivCannotFire(FOLLOW_UNIT, myFollowOutOfRangeTargetFlag, myTimeToNextOutOfRangeCheck);
}

bool PLG_UnitShooterTarget::CreateHomingProjectile(const QC_Vector3f& aStart, const QC_Vector3f& aVelocity, s32 aShooterIndex,
	u8 aPlayerSlot, const Ice* aParasites, f32 aHomingValue)
{
	if (!myProjectileContainer)
		return false;
	return myProjectileContainer->CreateHomingProjectileAtUnit(
		PrivShot(aStart, aVelocity, aShooterIndex, aPlayerSlot, aParasites), myTargetId, aHomingValue);
}

bool PLG_UnitShooterTarget::SpreadAttackers()
{
	if (!Resolve())
		return false;
	const PLG_Mover* mover = PLG_Mover::Of(*myUnitTarget);
	// Attackers spread only around a standing unit; one that moves or has no mover gives false.
	return mover && !mover->IsMoving() && PrivSpreadAround(*myUnitTarget);
}

PLG_Unit* PLG_UnitShooterTarget::PrivFollowedUnit()
{
	return Resolve() ? myUnitTarget : nullptr;
}

QC_Vector3f PLG_UnitShooterTarget::PrivFollowDestination()
{
	return Resolve() ? *myUnitTarget->GetPosition() : myOffsetTargetPosition;
}
