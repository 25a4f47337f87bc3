// The ballistic kind: it needs no line of fire; it fires on the arc that
// reaches the target at the lowest speed tried, from a quarter of the
// ammunition's projectile speed up.
#include "PLG_ShooterKinds.h"

#include "Ice.h"
#include "PLCO_SupportThing.h"
#include "PLCO_UnitType.h"
#include "PLG_ShooterTarget.h"
#include "PLG_Unit.h"
#include "QC_Debug.h"
#include "QC_Geometry.h"
#include "QI_Time.h"
#include "TVNG_SupportMarkerManager.h"
#include "TVNO_SupportManager.h"

#include <cmath>

namespace
{
	// The two constants below are twice this value and its square (2 * 9.81 and 9.81 * 9.81); all
	// three have to change together.
	constexpr f32 locGravity = 9.81f;
	constexpr f32 locTwoGravity = 19.62f;
	constexpr f32 locGravitySquared = 96.2361f;
}

// Solves the drag-free trajectory for the squared cosine of the elevation; the two signs of the
// root give the flat and the steep arc. Speed 20, distance 30 and height 0 give a discriminant of
// about 73388 and a root of about 270.9. The low arc has a squared cosine of 900 * 670.9 / 720000
// = 0.839, or about 0.41 radians, and the high arc 0.161, or about 1.16 radians.
f32 PLG_BallisticArc::Solve(f32 aSpeed, f32 aDistance, f32 aHeight, bool aLowArcFlag)
{
	const f32 v2 = aSpeed * aSpeed;
	const f32 x2 = aDistance * aDistance;
	// The test below asks for "not greater than zero" so that a NaN from the inputs is refused as
	// well.
	const f32 denominator = 2.0f * v2 * (x2 + aHeight * aHeight);
	// No speed, or a target at the muzzle: nothing to solve for.
	if (!(denominator > 0.0f))
		return NO_ARC;
	// Negative when the target is out of reach at this speed. On level ground that means a squared
	// speed below 9.81 times the distance: for 30 units, a speed below about 17.2.
	const f32 discriminant = v2 * v2 - locGravitySquared * x2 - locTwoGravity * aHeight * v2;
	if (discriminant < 0.0f)
		return NO_ARC;
	const f32 root = std::sqrt(discriminant);
	const f32 cosine2 = x2 * (v2 - locGravity * aHeight + (aLowArcFlag ? root : -root)) / denominator;
	if (cosine2 < 0.0f)
		return NO_ARC;
	const f32 cosine = std::sqrt(cosine2);
	// A low arc whose cosine comes out above 1 is taken as level; a high arc in the same case
	// counts as no arc.
	if (aLowArcFlag)
		return std::acos(cosine < 1.0f ? cosine : 1.0f);
	return cosine > 1.0f ? NO_ARC : std::acos(cosine);
}

PLG_BallisticArc::Shot PLG_BallisticArc::Search(f32 aMaxSpeed, f32 aDistance, f32 aHeight, bool aLowArcFlag)
{
	Shot shot{NO_ARC, 0.25f * aMaxSpeed};
	shot.myElevation = Solve(shot.mySpeed, aDistance, aHeight, aLowArcFlag);
	// Stops at the first speed that reaches the target, so near targets get slow shells. A maximum
	// of 100 starts the search at 25. A maximum of 0 never enters the loop and ends in the
	// fallback.
	while (shot.myElevation == NO_ARC && shot.mySpeed < aMaxSpeed)
	{
		shot.mySpeed += SPEED_STEP;
		shot.myElevation = Solve(shot.mySpeed, aDistance, aHeight, aLowArcFlag);
	}
	// Callers never see NO_ARC: a target out of reach gets the fallback elevation with the last
	// speed tried.
	if (shot.myElevation == NO_ARC)
		shot.myElevation = FALLBACK_ELEVATION;
	return shot;
}

bool PLG_BallisticShooter::Reload()
{
	const PLCO_UnitType* type = myUnit->GetType();
	const Ice* block = type ? type->FindParasiteData("BallisticShooter") : nullptr;
	return block && Reload(block);
}

bool PLG_BallisticShooter::Reload(const Ice* aShooterData)
{
	// The base class reads the block first; if it refuses, the angle flag keeps its earlier value.
	if (!PLG_Shooter::Reload(aShooterData))
		return false;
	myUseLowAngleFlag = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myUseLowAngleFlag", aShooterData) != 0;
	return true;
}

PLG_BallisticArc::Shot PLG_BallisticShooter::SearchShot() const
{
	if (!myCurrentTarget)
		return PLG_BallisticArc::Shot{PLG_BallisticArc::FALLBACK_ELEVATION, 0.0f};
	return SearchShotAt(myCurrentTarget->GetPosition());
}

PLG_BallisticArc::Shot PLG_BallisticShooter::SearchShotAt(const QC_Vector3f& aTarget) const
{
	const AmmoType* ammo = GetCurrentAmmoType();
	if (!ammo)
		return PLG_BallisticArc::Shot{PLG_BallisticArc::FALLBACK_ELEVATION, 0.0f};
	const QC_Vector3f muzzle = GetFirePosition();
	// The arc is solved in a vertical plane through the muzzle, so the offset is split into a flat
	// distance and a height difference.
	const f32 dx = aTarget.x - muzzle.x;
	const f32 dz = aTarget.z - muzzle.z;
	return PLG_BallisticArc::Search(ammo->myProjectileSpeed, std::sqrt(dx * dx + dz * dz), aTarget.y - muzzle.y, myUseLowAngleFlag);
}

f32 PLG_BallisticShooter::EstimateTimeToImpact(const QC_Vector3f& aTarget) const
{
	const PLG_BallisticArc::Shot shot = SearchShotAt(aTarget);
	const QC_Vector3f muzzle = GetFirePosition();
	const QC_Vector3f& from = *myUnit->GetPosition();
	// Aiming pitch is negative upward, hence the minus sign before the elevation, as in Aim.
	const f32 pitchTurn = std::fabs(QC_WrapAngleDifference(-shot.myElevation - myCurrentAimingPitch));
	const f32 heading = QC_WrapAngleOnce(std::atan2(aTarget.x - from.x, aTarget.z - from.z) - myUnit->GetFacing());
	const f32 headingTurn = std::fabs(QC_WrapAngleDifference(heading - myCurrentAimingHeading));
	const f32 wait = myNextShootTime - QI_Time::ourCurrentTime;
	// The delays are added up as if they followed one another. A pitch turn of 0.2 at speed 0.5, a
	// heading turn of 1 and a wait of 1 give 0.4 + 0.5 + 1 = 1.9 seconds before the flight.
	f32 estimate = (myPitchTurnSpeed > 0.0f ? pitchTurn / myPitchTurnSpeed : 0.0f) + 0.5f * headingTurn + (wait > 0.0f ? wait : 0.0f);
	// The flight: the distance over the shell's speed along the line to the
	// target, the shell leaving as FireProjectile sends it (toward the
	// target in the plane, raised to the arc's elevation).
	const QC_Vector3f offset = aTarget - muzzle;
	const f32 distance = offset.Length();
	const f32 across = std::sqrt(offset.x * offset.x + offset.z * offset.z);
	// The launch velocity projected onto the straight line to the target. For a level target 30
	// away, speed 20 and elevation 0.41 give about 18.3, so a flight of about 1.6 seconds. A
	// target at the muzzle gives 0 and adds no flight time.
	const f32 along = distance > 0.0f ? shot.mySpeed * (across * std::cos(shot.myElevation) + offset.y * std::sin(shot.myElevation)) / distance : 0.0f;
	if (along > 0.0f)
		estimate += distance / along;
	return estimate + QI_Time::ourElapsedTime;
}

void PLG_BallisticShooter::ShowTargetMarker(const QC_Vector3f& aPosition)
{
	const TVNO_SupportManager* catalogue = TVNO_SupportManager::GetInstance();
	const PLCO_SupportThing* support = catalogue ? catalogue->FindSupportThingById(myTargetMarkerSupportHash) : nullptr;
	TVNG_SupportMarkerManager* markers = TVNG_SupportMarkerManager::ourInstance;
	f32* timer = nullptr;
	for (f32& candidate : myMarkerTimers)
	{
		// A timer at or below zero marks a free slot. When all are running, no further marker is
		// shown.
		if (candidate <= 0.0f)
		{
			timer = &candidate;
			break;
		}
	}
	// Checked before an id is taken from the manager, so a marker that cannot be shown uses none
	// up.
	if (!support || !timer || !markers)
		return;
	const f32 estimate = EstimateTimeToImpact(aPosition);
	TVNG_SupportMarkerManager::Marker marker;
	marker.myId = markers->GetNextId();
	markers->AdvanceNextId();
	marker.myTimeLeft = support->GetMarkerTimeDelay() + estimate;
	marker.myTeam = myUnit->GetTeam();
	const u8 slot = GetOwnerPlayerSlot();
	// Slots of 16 and above are passed on as the manager's value for no player.
	marker.myPlayerSlot = slot < 16 ? slot : u32(TVNG_SupportMarkerManager::NO_PLAYER_SLOT);
	marker.mySupport = support;
	marker.myPosition = aPosition;
	marker.myValue = 0;
	marker.myDirection = QC_Vector3f(0.0f, 0.0f, 1.0f);
	markers->AddMarker(marker);
	*timer = estimate;
}

bool PLG_BallisticShooter::Aim()
{
	if (!myCurrentTarget)
		return false;
	const QC_Vector3f& from = *myUnit->GetPosition();
	const QC_Vector3f target = myCurrentTarget->GetPosition();
	// The heading is taken from the unit's position and made relative to its facing, while the
	// pitch below comes from an arc that starts at the muzzle.
	myAimingForHeading = QC_WrapAngleOnce(std::atan2(target.x - from.x, target.z - from.z) - myUnit->GetFacing());
	myAimingForPitch = QC_WrapAngleDifference(-SearchShot().myElevation);
	return PrivCompleteAim();
}

bool PLG_BallisticShooter::FireProjectile()
{
	const AmmoType* ammo = PrivAmmoWithSpeed("PLG_BallisticShooter::FireProjectile()");
	if (!ammo || !myCurrentTarget)
		return false;
	// The arc is searched again instead of reusing the aimed pitch, so the shell fits the target's
	// position at the moment of firing.
	const PLG_BallisticArc::Shot shot = SearchShot();
	const QC_Vector3f muzzle = GetFirePosition();
	const QC_Vector3f target = myCurrentTarget->GetPosition();
	// Toward the target in the plane, raised to the arc's elevation.
	const f32 heading = -std::atan2(target.x - muzzle.x, target.z - muzzle.z);
	const QC_Vector3f direction = PrivDeviate(shot.myElevation, heading, ammo->myAccuracy);
	// The shell leaves at the speed the search found, which may be well below the ammunition's
	// projectile speed; the elevation only fits that speed.
	return CreateBallisticProjectile(muzzle, direction * shot.mySpeed);
}
