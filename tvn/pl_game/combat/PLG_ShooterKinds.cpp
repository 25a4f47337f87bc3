// The kinds' makers and the steps they share: the aim-completion test, the
// spread of a shot and the checked projectile speed.
#include "PLG_ShooterKinds.h"

#include "Ice.h"
#include "PLCO_DamageModel.h"
#include "PLCO_PersistenceManager.h"
#include "PLG_Mover.h"
#include "PLG_MovementHandler.h"
#include "PLG_Unit.h"
#include "QC_Debug.h"
#include "QC_Geometry.h"
#include "QC_Random.h"
#include "QI_Time.h"

#include <cmath>

// Ties each kind's name to its maker. The makers share one signature, and a further kind needs its
// own entry here to be made by name.
void PLG_RegisterShooterKinds()
{
	PLG_Shooter::RegisterKind("StraightShooter", &PLG_StraightShooter::Create);
	PLG_Shooter::RegisterKind("BallisticShooter", &PLG_BallisticShooter::Create);
	PLG_Shooter::RegisterKind("HomingShooter", &PLG_HomingShooter::Create);
	PLG_Shooter::RegisterKind("RandomShooter", &PLG_RandomShooter::Create);
}

// ---------------------------------------------------------------------------
// Makers

PLG_StraightShooter::PLG_StraightShooter(PLG_Unit& aUnit, u32 anInstanceId, const PLG_ShooterCreationValues& someValues, s32 aShooterIndex)
	: PLG_Shooter(aUnit, anInstanceId, someValues.myProjectiles, someValues.myWeather, aShooterIndex, true)
{
}

// Returns what Complete gives back, not the new object directly, so callers must go by that
// result.
PLG_Shooter* PLG_StraightShooter::Create(PLG_Unit& aUnit, u32 anInstanceId, const PLG_ShooterCreationValues& someValues,
	const Ice* aShooterData, s32 aShooterIndex)
{
	return Complete(new PLG_StraightShooter(aUnit, anInstanceId, someValues, aShooterIndex), aShooterData);
}

// Passes false as the last base argument, where the other three kinds pass true.
PLG_BallisticShooter::PLG_BallisticShooter(PLG_Unit& aUnit, u32 anInstanceId, const PLG_ShooterCreationValues& someValues,
	s32 aShooterIndex)
	: PLG_Shooter(aUnit, anInstanceId, someValues.myProjectiles, someValues.myWeather, aShooterIndex, false)
	, myUseLowAngleFlag(false)
{
}

PLG_Shooter* PLG_BallisticShooter::Create(PLG_Unit& aUnit, u32 anInstanceId, const PLG_ShooterCreationValues& someValues,
	const Ice* aShooterData, s32 aShooterIndex)
{
	return Complete(new PLG_BallisticShooter(aUnit, anInstanceId, someValues, aShooterIndex), aShooterData);
}

PLG_HomingShooter::PLG_HomingShooter(PLG_Unit& aUnit, u32 anInstanceId, const PLG_ShooterCreationValues& someValues, s32 aShooterIndex)
	: PLG_Shooter(aUnit, anInstanceId, someValues.myProjectiles, someValues.myWeather, aShooterIndex, true)
	, myTargetYAimOffsetPerMeter(0.0f)
{
}

PLG_Shooter* PLG_HomingShooter::Create(PLG_Unit& aUnit, u32 anInstanceId, const PLG_ShooterCreationValues& someValues,
	const Ice* aShooterData, s32 aShooterIndex)
{
	PLG_HomingShooter* shooter = new PLG_HomingShooter(aUnit, anInstanceId, someValues, aShooterIndex);
	// Read before Complete, so the value is already in place while Complete runs.
	shooter->myTargetYAimOffsetPerMeter = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myTargetYAimOffsetPerMeter", aShooterData);
	return Complete(shooter, aShooterData);
}

// The 4 is the size of the registered field in bytes and must change with the field's type.
PLG_RandomShooter::PLG_RandomShooter(PLG_Unit& aUnit, u32 anInstanceId, const PLG_ShooterCreationValues& someValues, s32 aShooterIndex)
	: PLG_Shooter(aUnit, anInstanceId, someValues.myProjectiles, someValues.myWeather, aShooterIndex, true)
	, myMagazinePause(0.0f)
{
	// The pause of the magazine drawn last: a loaded shooter finishes that
	// magazine with the pause it drew, as the match that never stopped.
	AddMemoryMember("myMagazinePause", &myMagazinePause, 4);
}

PLG_Shooter* PLG_RandomShooter::Create(PLG_Unit& aUnit, u32 anInstanceId, const PLG_ShooterCreationValues& someValues,
	const Ice* aShooterData, s32 aShooterIndex)
{
	// Read before Complete, so the choice below rests on the state at the start of creation.
	const bool loadingFlag = PLCO_PersistenceManager::IsLoading();
	// The downcast relies on Complete returning the object it was given, or null.
	PLG_RandomShooter* shooter = static_cast<PLG_RandomShooter*>(
		Complete(new PLG_RandomShooter(aUnit, anInstanceId, someValues, aShooterIndex), aShooterData));
	if (!shooter)
		return nullptr;
	// A loaded shooter goes on with the magazine and the pause it had.
	if (!loadingFlag)
		shooter->RandomizeMagazine();
	return shooter;
}

// ---------------------------------------------------------------------------
// Shared steps

bool PLG_Shooter::PrivCompleteAim()
{
	const f32 step = QI_Time::ourElapsedTime;
	// The difference is wrapped, so aims of 3.1 and -3.1 count as about 0.08 apart rather than
	// 6.2.
	const f32 headingGap = std::fabs(QC_WrapAngleDifference(myAimingForHeading - myCurrentAimingHeading));
	const f32 pitchGap = std::fabs(QC_WrapAngleDifference(myAimingForPitch - myCurrentAimingPitch));
	// The aim is complete when both gaps fit into one frame's turn: at 2 radians per second and a
	// step of 0.05, a heading gap of 0.08 passes and 0.12 does not. If either axis fails, neither
	// angle is changed.
	if (headingGap > myHeadingTurnSpeed * step || pitchGap > AIM_PITCH_SPEED * step)
		return false;
	// Snapping to the exact angles removes the last small gap, so the shot does not start slightly
	// off its aim.
	myCurrentAimingHeading = myAimingForHeading;
	myCurrentAimingPitch = myAimingForPitch;
	return true;
}

f32 PLG_Shooter::PrivSpreadFactor(const QC_Vector3f& anAimPoint, const QC_Vector3f& aMuzzle) const
{
	PLCO_DamageModel* model = myUnit->myServices.myDamageModel;
	f32 factor = 1.0f;
	const PLG_Mover* mover = PLG_Mover::Of(*myUnit);
	if (mover && mover->GetMovementHandler().IsMoving())
	{
		const f32 maxSpeed = myUnit->GetMaxSpeed();
		// The accuracy penalty depends on the share of top speed: 5 of 10 gives 0.5. A top speed
		// below 0.1 counts as share 0, which avoids dividing by almost nothing.
		const f32 share = maxSpeed < 0.1f ? 0.0f : mover->GetCurrentSpeed() / maxSpeed;
		factor = ToExperiencedMovementPenalty(model ? model->GetAccuracyMultiplier(share) : 1.0f);
	}
	// High ground multiplies the movement factor, so both effects add up in one shot. Without a
	// damage model only the movement part remains, built from a neutral 1.0.
	return model ? factor * model->GetHighGroundMultiplier(anAimPoint, aMuzzle) : factor;
}

QC_Vector3f PLG_Shooter::PrivDeviate(f32 anElevation, f32 aHeading, f32 aSpread) const
{
	// Elevation and heading get separate draws, each mapped from 0..1 to -1..1: a spread of 0.1
	// and a draw of 0.75 give 0.05 before experience is applied. Elevation draws first, and
	// swapping the two would change the shots a given random sequence produces.
	const f32 elevation = anElevation + ToExperiencedDeviance(aSpread * (2.0f * QC_Random::GetFloat() - 1.0f));
	const f32 heading = aHeading + ToExperiencedDeviance(aSpread * (2.0f * QC_Random::GetFloat() - 1.0f));
	return QM_AngleUtils::VectorFromPolarAngles(elevation, heading);
}

QC_Vector3f PLG_Shooter::PrivDeviate(const QC_Vector3f& aDirection, f32 aSpread) const
{
	QC_Vector3f angles;
	QC_DirectionToAngles(angles, aDirection);
	// The angles hold elevation in x and heading in y, so they go to the other overload in that
	// order.
	return PrivDeviate(angles.x, angles.y, aSpread);
}

// Null means that no shot can be made, either for want of ammo or of a usable speed, and callers
// must test for it. The caller's name serves only the error text.
const PLG_Shooter::AmmoType* PLG_Shooter::PrivAmmoWithSpeed(const char* aCaller) const
{
	const AmmoType* ammo = GetCurrentAmmoType();
	if (!ammo)
		return nullptr;
	// Written as a negated comparison so that NaN is refused along with zero and negative speeds;
	// a plain <= 0 test would let NaN through.
	if (!(ammo->myProjectileSpeed > 0.0f))
	{
		QC_ERROR("%s: shooter %u has no projectile speed; it does not fire", aCaller, myShooterNameHash);
		return nullptr;
	}
	return ammo;
}
