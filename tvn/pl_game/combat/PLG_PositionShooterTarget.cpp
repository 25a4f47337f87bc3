/*
 * Makes a fixed point in the world attackable through the same calls a shooter uses for its other
 * targets. SetPosition stores the point and judges it with IsValid, CanFireAt decides on the
 * single shot, and a refused shot goes through OnCannotFire, which hands the follow flag and the
 * next check time to the base class. Line of fire and force fire are read from the shooter, so the
 * target is of use only while its shooter lives.
 */
#include "PLG_PositionShooterTarget.h"

#include "PLCO_Map.h"
#include "PLG_Shooter.h"
#include "PLG_Unit.h"
#include "QI_Time.h"

PLG_PositionShooterTarget::PLG_PositionShooterTarget(PLG_Shooter* aShooter, PLG_IShooterProjectiles* aProjectileContainer,
	u32 anInstanceId, bool aLOFRequiredFlag)
	: PLG_ShooterTarget(aShooter, aProjectileContainer)
	, PLCO_Persistent<PLG_PositionShooterTarget>(anInstanceId)
	, myLOFRequiredFlag(aLOFRequiredFlag)
	, myFollowOutOfRangeTargetFlag(false)
	, myPosition(0.0f, 0.0f, 0.0f)
	, myTimeToNextOutOfRangeCheck(QI_Time::ourCurrentTime)
{
	(void)AddMemoryMember("myLOFRequiredFlag", &myLOFRequiredFlag);
	(void)AddMemoryMember("myFollowOutOfRangeTargetFlag", &myFollowOutOfRangeTargetFlag);
	(void)AddMemoryMember("myPosition", &myPosition);
	// All four members have to be registered before LoadMembers, or a loaded target would keep the
	// defaults set above.
	AddTimeMember("myTimeToNextOutOfRangeCheck", &myTimeToNextOutOfRangeCheck);
	(void)LoadMembers();
}

bool PLG_PositionShooterTarget::SetPosition(const QC_Vector3f& aPosition, bool aFollowFlag)
{
	myFollowOutOfRangeTargetFlag = aFollowFlag;
	myPosition = aPosition;
	if (const PLCO_Map* map = PLCO_Map::GetInstance())
	{
		f32 objectY = 0.0f;
		if (!map->GetObjectY(myPosition.x, myPosition.z, objectY))
			objectY = 0.0f;
		const f32 groundY = map->GetGroundY(myPosition.x, myPosition.z, false, false);
		// The higher surface counts: with an object top at 12 and ground at 10, a point at 8 is
		// raised to 12, while one at 15 stays in the air.
		const f32 lowest = objectY > groundY ? objectY : groundY;
		if (myPosition.y < lowest)
			myPosition.y = lowest;
	}
	return IsValid(false);
}

bool PLG_PositionShooterTarget::IsValid(bool /*aQuick*/)
{
	// A followed point stays valid without a line of fire, but CanFireAt does not look at the
	// follow flag and still refuses the shot.
	if (!myLOFRequiredFlag || myFollowOutOfRangeTargetFlag || myShooter->myForceFireFlag)
		return true;
	return myShooter->HasLineOfFireToPosition(myPosition);
}

bool PLG_PositionShooterTarget::CanFireAt()
{
	if (!myLOFRequiredFlag)
		return true;
	return myShooter->HasLineOfFireToPosition(myPosition) || myShooter->myForceFireFlag;
}

void PLG_PositionShooterTarget::OnCannotFire()
{
	PrivCannotFire(FOLLOW_POSITION, myFollowOutOfRangeTargetFlag, myTimeToNextOutOfRangeCheck);
}

bool PLG_PositionShooterTarget::CreateHomingProjectile(const QC_Vector3f& aStart, const QC_Vector3f& aVelocity, s32 aShooterIndex,
	u8 aPlayerSlot, const Ice* aParasites, f32 aHomingValue)
{
	if (!myProjectileContainer)
		return false;
	return myProjectileContainer->CreateHomingProjectileAtPosition(
		PrivShot(aStart, aVelocity, aShooterIndex, aPlayerSlot, aParasites), myPosition, aHomingValue);
}

QC_Vector3f PLG_PositionShooterTarget::GetFollowPosition()
{
	return PrivFollowPosition(FOLLOW_POSITION, myPosition);
}
