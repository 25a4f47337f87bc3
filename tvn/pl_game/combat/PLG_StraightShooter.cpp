// The straight kinds: the straight shooter leads its target and aims from
// the barrel's root; the random shooter aims at the target's middle and
// fires magazines of random size.
#include "PLG_ShooterKinds.h"

#include "PLG_ShooterTarget.h"
#include "PLG_Unit.h"
#include "QC_Debug.h"
#include "QC_Geometry.h"
#include "QC_Random.h"
#include "QI_Time.h"
#include "TVNG_DirectFireMode_Parasite.h"
#include "TVNO_DebugRenderer.h"

#include <cmath>
#include <cstdio>

namespace
{
	// Degrees of the direct-fire penalty to radians.
	constexpr f32 locPenaltyFactor = 0.017444445f;

	QC_Vector3f locNormalised(const QC_Vector3f& aVector)
	{
		QC_Vector3f result = aVector;
		if (result.Length2() > 0.0f)
			result.Normalize();
		return result;
	}

}

// ---------------------------------------------------------------------------
// Straight

bool PLG_StraightShooter::Aim()
{
	if (!myCurrentTarget)
		return false;
	PrivAnglesTo(myCurrentTarget->GetPosition(), myAimingForHeading, myAimingForPitch);
	return PrivCompleteAim();
}

bool PLG_StraightShooter::FireProjectile()
{
	const AmmoType* ammo = PrivAmmoWithSpeed("PLG_StraightShooter::FireProjectile()");
	if (!ammo || (!myForceFireFlag && !myCurrentTarget))
		return false;
	const QC_Vector3f muzzle = GetFirePosition();
	QC_Vector3f direction;
	if (!myForceFireFlag)
	{
		const QC_Vector3f target = myCurrentTarget->GetPosition();
		const QC_Vector3f aim = myCurrentTarget->GetAimPosition((muzzle - target).Length() / ammo->myProjectileSpeed);
		direction = PrivDeviate(locNormalised(aim - muzzle), ammo->myAccuracy * PrivSpreadFactor(aim, muzzle));
	}
	else
	{
		// Along the forward axis of the current aim (GetAimMatrix), which is
		// kept relative to the body: in the world it turns with the unit.
		const f32 elevation = -myCurrentAimingPitch;
		const f32 heading = -(myCurrentAimingHeading + myUnit->GetFacing());
		const TVNG_DirectFireMode_Parasite* directFire = TVNG_DirectFireMode_Parasite::Of(*myUnit);
		direction = directFire ? PrivDeviate(elevation, heading, directFire->GetCurrentPenalty() * locPenaltyFactor)
							   : QM_AngleUtils::VectorFromPolarAngles(elevation, heading);
	}
	return CreateStraightProjectile(muzzle, direction * ammo->myProjectileSpeed);
}

void PLG_StraightShooter::DebugDraw()
{
	TVNO_DebugRenderer* renderer = TVNO_DebugRenderer::GetCurrent();
	if (!renderer)
		return;
	const QC_Vector3f pivot = GetPivotPosition();
	const QC_Vector3f barrel = GetBarrelPosition();
	const QC_Vector3f muzzle = GetFirePosition();
	renderer->DrawLine(*myUnit->GetPosition(), pivot, 1.0f, 0x8040FF40u);
	renderer->DrawLine(pivot, barrel, 1.0f, 0x804040FFu);
	renderer->DrawLine(barrel, muzzle, 1.0f, 0x80FFFFFFu);
	if (myCurrentTarget && myCurrentTarget->Resolve())
		renderer->DrawLine(muzzle, myCurrentTarget->GetPosition(), 1.0f, 0x80FF4040u, 0x80FFFF40u, false);
	char text[32];
	std::snprintf(text, sizeof(text), "lf(%.2f)", double(GetLeadFactor()));
	renderer->DrawText(muzzle, text);
}

// ---------------------------------------------------------------------------
// Random

bool PLG_RandomShooter::Aim()
{
	const AmmoType* ammo = GetCurrentAmmoType();
	if (!ammo || !myCurrentTarget)
		return false;
	const QC_Vector3f& from = *myUnit->GetPosition();
	const QC_Vector3f target = myCurrentTarget->GetPosition();
	// Without a projectile speed there is no flight time to lead by (the
	// shot itself is refused).
	const f32 flightTime = ammo->myProjectileSpeed > 0.0f ? (target - from).Length() / ammo->myProjectileSpeed : 0.0f;
	const QC_Vector3f aim = myCurrentTarget->GetAimPosition(flightTime);
	const f32 dx = aim.x - from.x;
	const f32 dz = aim.z - from.z;
	const f32 dy = target.y - GetFirePosition().y;
	// Relative to the body, as every aim is kept.
	myAimingForHeading = QC_WrapAngleOnce(std::atan2(dx, dz) - myUnit->GetFacing());
	const f32 length = std::sqrt(dx * dx + dy * dy + dz * dz);
	myAimingForPitch = QC_WrapAngleOnce(length > 0.0f ? -std::asin(dy / length) : 0.0f);
	return PrivCompleteAim();
}

bool PLG_RandomShooter::FireProjectile()
{
	const AmmoType* ammo = PrivAmmoWithSpeed("PLG_RandomShooter::FireProjectile()");
	if (!ammo || !myCurrentTarget)
		return false;
	const QC_Vector3f muzzle = GetFirePosition();
	QC_Vector3f aim = myCurrentTarget->GetPosition();
	aim.y += myCurrentTarget->GetRadius() * 0.5f;
	const QC_Vector3f direction = PrivDeviate(locNormalised(aim - muzzle), ammo->myAccuracy * PrivSpreadFactor(aim, muzzle));
	return CreateStraightProjectile(muzzle, direction * ammo->myProjectileSpeed);
}

bool PLG_RandomShooter::Fire()
{
	const AmmoType* ammo = GetCurrentAmmoType();
	const f32 now = QI_Time::ourCurrentTime;
	if (!myArmedFlag || !ammo || now <= myNextShootTime)
		return true;
	if (myRounds == 0)
		RandomizeMagazine();
	(void)FireProjectile();
	if (myRounds > 0)
		--myRounds;
	if (myRounds == 0)
	{
		if (myOneShotFlag)
			myArmedFlag = false;
		myNextShootTime = now + GetReloadTime(ammo->myReloadTime) + myMagazinePause;
	}
	else
		myNextShootTime = now + myUnit->myFireRateModifier * ammo->myFireRate + f32(QC_Rand15() & 15) * 0.01f;
	return true;
}

bool PLG_RandomShooter::IsBusyFiring() const
{
	// The pause is half a second per round drawn: fewer rounds left than
	// that means the magazine has begun.
	return myArmedFlag && myRounds > 0 && f32(myRounds) * 0.5f < myMagazinePause && HasValidTarget();
}

void PLG_RandomShooter::RandomizeMagazine()
{
	const s32 kind = s32(QC_Random::GetFloat() * 4.0f);
	switch (kind)
	{
	case 0:
		myRounds = 1;
		break;
	case 1:
		myRounds = 2;
		break;
	case 2:
		myRounds = u32((QC_Random::GetFloat() + 1.0f) * 5.0f);
		break;
	case 3:
		myRounds = u32(QC_Random::GetFloat() * 19.0f + 1.0f);
		break;
	default:
		QC_ERROR("PLG_RandomShooter::RandomizeMagazine(). This should never happen!");
		break;
	}
	myMagazinePause = f32(myRounds) * 0.5f;
}
