// The homing kind: its target makes the homing shot, aimed at a point spread
// around the target and raised with the distance.
#include "PLG_ShooterKinds.h"

#include "PLCO_UnitType.h"
#include "PLG_ShooterTarget.h"
#include "PLG_Unit.h"
#include "QC_Geometry.h"
#include "TVNG_MultiAgentShooterTarget.h"

#include <cmath>

bool PLG_HomingShooter::Reload()
{
	const PLCO_UnitType* type = myUnit->GetType();
	const Ice* block = type ? type->FindParasiteData("HomingShooter") : nullptr;
	// A missing type or data block gives false before any weapon value is touched.
	return block && Reload(block);
}

void PLG_HomingShooter::RebalanceTargets()
{
	myUnitListTarget->SortByIncomingProjectiles();
}

bool PLG_HomingShooter::Aim()
{
	if (!myCurrentTarget)
		return false;
	myCurrentAimingHeading = QC_WrapAngleOnce(myCurrentAimingHeading);
	const QC_Vector3f& from = *myUnit->GetPosition();
	const QC_Vector3f d = myCurrentTarget->GetPosition() - from;
	// The atan2 arguments measure the heading from the z axis, and subtracting the facing makes it
	// relative to the unit: a target along +x seen by a unit facing pi/2 gives 0.
	myAimingForHeading = QC_WrapAngleOnce(std::atan2(d.x, d.z) - myUnit->GetFacing());
	const f32 length = d.Length();
	f32 ratio = length > 0.0f ? d.y / length : 0.0f;
	// Rounding can push the ratio just past 1, where asin would give NaN.
	ratio = ratio < -1.0f ? -1.0f : (ratio > 1.0f ? 1.0f : ratio);
	myAimingForPitch = -std::asin(ratio);
	return PrivCompleteAim();
}

bool PLG_HomingShooter::FireProjectile()
{
	const AmmoType* ammo = GetCurrentAmmoType();
	if (!ammo || !myCurrentTarget)
		return false;
	const QC_Vector3f muzzle = GetFirePosition();
	QC_Vector3f aim = myCurrentTarget->GetRandomPointNear(myTargetSpreadRadius);
	// The raise grows with distance: 100 units away at 0.02 per unit lifts the aim by 2.
	// Normalizing afterwards keeps the speed independent of it.
	aim.y += (aim - muzzle).Length() * myTargetYAimOffsetPerMeter;
	QC_Vector3f direction = aim - muzzle;
	if (direction.Length2() > 0.0f)
		direction.Normalize();
	return CreateHomingProjectile(muzzle, direction * ammo->myProjectileSpeed);
}
