// A player view that watches the shots of a match: each projectile event the
// game sends is counted per unit and shooter, and it is "shown" when the
// shooter of its index showed it as a shot asks (one shot, one projectile,
// a fire sound while the unit shows) and the projectile then flies in the
// view's effect container from the shot's muzzle. The barrel of each turret
// shot is compared with the shot's direction once the step's unit frames
// have turned it (MatchShotsWithBarrels after the step). For the hosted
// match tests and the replays of such matches.
#pragma once

#include "PLCO_AimRecord.h"
#include "PLP_EffectContainer.h"
#include "PLP_MultipleShooter.h"
#include "PLP_Player.h"
#include "PLP_Projectile.h"
#include "PLP_Shooter.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "PLCO_UnitType.h"
#include "QC_Vector3.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

// The view whose projectile events are watched: the game's shots counted
// per unit and shooter, what the shooter of each showed, and the
// barrel's miss of each shot's direction.
class PLP_ShotWatchView : public PLP_Player
{
public:
	using PLP_Player::PLP_Player;
	bool UnitFrame(u16 aUnit, f32 aX, f32 aY, f32 aZ, u8 aPackedHeading, u8 aPackedSpeed, u8 aStateFlags, u16 aTargetUnit,
		f32 aLookHeading, f32 aLookPitch, f32 aRoll, u8 aShooterCount, const PLCO_AimRecord* someAimRecords) override
	{
		if (aShooterCount > 0 && someAimRecords)
			++myAimedFrames;
		return PLP_Player::UnitFrame(aUnit, aX, aY, aZ, aPackedHeading, aPackedSpeed, aStateFlags, aTargetUnit, aLookHeading, aLookPitch,
			aRoll, aShooterCount, someAimRecords);
	}
	bool ProjectileStraightCreate(u32 anId, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16 aShooter,
		u16 aUnit) override
	{
		return PrivWatch(anId, aUnit, aShooter, QC_Vector3f(aX, aY, aZ), QC_Vector3f(aVectorX, aVectorY, aVectorZ), [&] {
			return PLP_Player::ProjectileStraightCreate(anId, aX, aY, aZ, aVectorX, aVectorY, aVectorZ, aShooter, aUnit);
		});
	}
	bool ProjectileBallisticCreate(u32 anId, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16 aShooter,
		u16 aUnit) override
	{
		return PrivWatch(anId, aUnit, aShooter, QC_Vector3f(aX, aY, aZ), QC_Vector3f(aVectorX, aVectorY, aVectorZ), [&] {
			return PLP_Player::ProjectileBallisticCreate(anId, aX, aY, aZ, aVectorX, aVectorY, aVectorZ, aShooter, aUnit);
		});
	}
	bool ProjectileHomingUnitCreate(u32 anId, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16 aShooter,
		f32 aTrackFactor, u16 aTarget, u16 aUnit) override
	{
		return PrivWatch(anId, aUnit, aShooter, QC_Vector3f(aX, aY, aZ), QC_Vector3f(aVectorX, aVectorY, aVectorZ), [&] {
			return PLP_Player::ProjectileHomingUnitCreate(anId, aX, aY, aZ, aVectorX, aVectorY, aVectorZ, aShooter, aTrackFactor,
				aTarget, aUnit);
		});
	}
	bool ProjectileHomingTargetCreate(u32 anId, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16 aShooter,
		f32 aTrackFactor, f32 aTargetX, f32 aTargetY, f32 aTargetZ, u16 aUnit) override
	{
		return PrivWatch(anId, aUnit, aShooter, QC_Vector3f(aX, aY, aZ), QC_Vector3f(aVectorX, aVectorY, aVectorZ), [&] {
			return PLP_Player::ProjectileHomingTargetCreate(anId, aX, aY, aZ, aVectorX, aVectorY, aVectorZ, aShooter, aTrackFactor,
				aTargetX, aTargetY, aTargetZ, aUnit);
		});
	}

	// The game's shots, those a client shooter showed as the shot asks
	// (one shot, one projectile, a sound while the unit shows) and whose
	// projectile then flew in the effect container from the shot's
	// muzzle, those fired while the unit showed, and the shooters that
	// fired.
	u32 myTotal = 0;
	// The unit frames that carried their shooters' aim.
	u32 myAimedFrames = 0;
	u32 myShownShots = 0;
	u32 myShotsWhileShown = 0;
	std::map<std::pair<u16, u16>, u32> myShots;
	struct PendingShot
	{
		u16 myUnit;
		u16 myShooter;
		f32 myHeading;
		f32 myPitch;
	};
	std::vector<PendingShot> myPendingShots;
	std::vector<f32> myHeadingMisses;
	std::vector<f32> myPitchMisses;

	// The barrels of the step's shots: the unit's aim heading turned by
	// the shooter's heading, pitched by its pitch.
	void MatchShotsWithBarrels()
	{
		for (const PendingShot& shot : myPendingShots)
		{
			const PLP_Unit* unit = GetUnitTable().GetUnit(shot.myUnit);
			const PLP_Shooter* shooter = unit ? unit->GetMultipleShooter()->GetShooter(shot.myShooter) : nullptr;
			if (!shooter)
				continue;
			myHeadingMisses.push_back(std::fabs(PrivWrap(unit->myAimHeading + shooter->myHeading - shot.myHeading)));
			myPitchMisses.push_back(std::fabs(PrivWrap(shooter->myPitch - shot.myPitch)));
		}
		myPendingShots.clear();
	}

private:
	template <typename Event>
	bool PrivWatch(u32 anId, u16 aUnit, u16 aShooter, const QC_Vector3f& aPosition, const QC_Vector3f& aVector, Event anEvent)
	{
		++myTotal;
		++myShots[{ aUnit, aShooter }];
		const PLP_Unit* unit = GetUnitTable().GetUnit(aUnit);
		const PLP_Shooter* shooter = unit && unit->GetMultipleShooter() ? unit->GetMultipleShooter()->GetShooter(aShooter) : nullptr;
		if (!shooter)
			return anEvent();
		// The shot's heading and pitch (downwards positive), matched with
		// the barrel once the step's aim has come.
		const f32 horizontal = std::sqrt(aVector.x * aVector.x + aVector.z * aVector.z);
		if (horizontal > 0.0f && unit->myUnitType->GetKind() != KIND_INFANTRY)
			myPendingShots.push_back({ aUnit, aShooter, std::atan2(aVector.x, aVector.z), -std::atan2(aVector.y, horizontal) });
		const bool shownFlag = unit->IsModelShown();
		const PLP_Shooter::ShotCounts before = shooter->myCounts;
		const bool madeFlag = anEvent();
		const PLP_Shooter::ShotCounts& after = shooter->myCounts;
		myShotsWhileShown += shownFlag ? 1u : 0u;
		const PLP_Projectile* projectile = GetEffects().FindProjectile(anId);
		if (madeFlag && after.myShots == before.myShots + 1 && after.myProjectiles == before.myProjectiles + 1
			&& after.mySounds == before.mySounds + (shownFlag ? 1u : 0u) && projectile
			&& (projectile->GetPlacedPosition() - aPosition).Length() < 0.001f)
			++myShownShots;
		return madeFlag;
	}
	static f32 PrivWrap(f32 anAngle)
	{
		anAngle = std::fmod(anAngle, 6.2831853f);
		if (anAngle > 3.14159265f)
			anAngle -= 6.2831853f;
		else if (anAngle < -3.14159265f)
			anAngle += 6.2831853f;
		return anAngle;
	}
};

// The value below which aFraction of the values lie (0 for none).
inline f32 PLP_Quantile(std::vector<f32> someValues, f32 aFraction)
{
	if (someValues.empty())
		return 0.0f;
	std::sort(someValues.begin(), someValues.end());
	return someValues[size_t(aFraction * f32(someValues.size() - 1))];
}
