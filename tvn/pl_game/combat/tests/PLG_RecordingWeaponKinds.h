// Stands in for the shooter kinds in the weapon sets' tests (registered for
// "StraightShooter"): it makes shooters that reach their aim at once (toward
// the current target's aim position, level) and write each FireProjectile as
// one line "FireProjectile(unit U, shooter I, target T)" instead of making a
// projectile. Like the ballistic kind it needs no line
// of fire: on the harbor a unit's centre lies on the ground, where every
// sight line to it ends in the ground.
#pragma once

#include "PLG_Shooter.h"
#include "PLG_ShooterTarget.h"
#include "PLG_Unit.h"

#include <cmath>
#include <string>
#include <vector>

class PLG_RecordingWeapon : public PLG_Shooter
{
public:
	PLG_RecordingWeapon(PLG_Unit& aUnit, u32 anInstanceId, const PLG_ShooterCreationValues& someValues, s32 anIndex)
		: PLG_Shooter(aUnit, anInstanceId, someValues.myProjectiles, someValues.myWeather, anIndex, false)
	{
	}

	static PLG_Shooter* Make(PLG_Unit& aUnit, u32 anInstanceId, const PLG_ShooterCreationValues& someValues, const Ice* aShooterData,
		s32 anIndex)
	{
		return Complete(new PLG_RecordingWeapon(aUnit, anInstanceId, someValues, anIndex), aShooterData);
	}

	bool AcceptsFireControl() const override { return true; }
	bool IsFireAllowed() const override { return myFireAllowedFlag; }
	bool FireProjectile() override
	{
		const u16 target = myCurrentTarget ? myCurrentTarget->GetTargetId() : u16(PLG_ShooterTarget::NO_TARGET);
		Shots().push_back("FireProjectile(unit " + std::to_string(myUnit->GetUnitId()) + ", shooter " + std::to_string(myShooterIndex) +
			", target " + std::to_string(target) + ")");
		return true;
	}
	bool Aim() override
	{
		if (!myCurrentTarget)
			return false;
		const QC_Vector3f to = myCurrentTarget->GetAimPosition(0.0f) - *myUnit->GetPosition();
		f32 heading = std::atan2(to.x, to.z) - myUnit->GetBodyHeading();
		while (heading < 0.0f)
			heading += 6.2831855f;
		while (heading >= 6.2831855f)
			heading -= 6.2831855f;
		myAimingForHeading = heading;
		myAimingForPitch = 0.0f;
		myCurrentAimingHeading = heading;
		myCurrentAimingPitch = 0.0f;
		return true;
	}

	// The lines of every recording shooter, in the order of the shots.
	static std::vector<std::string>& Shots()
	{
		static std::vector<std::string> ourShots;
		return ourShots;
	}
};
