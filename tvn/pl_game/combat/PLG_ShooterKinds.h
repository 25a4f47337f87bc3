// The built-in shooter kinds: what a weapon does to aim (Aim) and to fire
// one shot (FireProjectile) once PLG_Shooter has decided that it may.
//
//   data type name      class                 line of fire  shot
//   "StraightShooter"   PLG_StraightShooter   required      straight, led at the target
//   "BallisticShooter"  PLG_BallisticShooter  not required  ballistic arc solved for the target
//   "HomingShooter"     PLG_HomingShooter     required      homing, made by the target
//   "RandomShooter"     PLG_RandomShooter     required      straight, random magazine sizes
//
// The script-driven kind ("PythonShooter") lives with the script bindings.
// PLG_RegisterShooterKinds gives the weapon sets the four makers; a process
// that runs matches calls it once at start-up. No kind saves members of its
// own: each persists as "PLG_Shooter", and a loaded weapon set makes the
// same kind again from the same data.
//
// Angles are radians: a heading runs from +z toward +x, a pitch is the
// negated elevation (aiming up gives a negative pitch). Speeds are world
// units a second, times game seconds. Main thread only.
#pragma once

#include "PLG_Shooter.h"

// Registers the four kinds' makers (PLG_Shooter::RegisterKind).
void PLG_RegisterShooterKinds();

// The ballistic solvers: the elevation above the horizontal at which a
// shot at launch speed aSpeed reaches a point aDistance away horizontally
// and aHeight higher (gravity 9.81), on the high arc or the low one; NO_ARC
// when none reaches it.
struct PLG_BallisticArc
{
	static constexpr f32 NO_ARC = 1000.0f;
	// The elevation fired at when no tried speed reaches the target.
	static constexpr f32 FALLBACK_ELEVATION = 1.0f;
	// The speed search's step (world units a second).
	static constexpr f32 SPEED_STEP = 10.0f;

	static f32 Solve(f32 aSpeed, f32 aDistance, f32 aHeight, bool aLowArcFlag);

	// The speed search: from a quarter of aMaxSpeed up in steps of
	// SPEED_STEP while below aMaxSpeed, the first speed with an arc; when
	// none has one, FALLBACK_ELEVATION at the last speed tried.
	struct Shot
	{
		f32 myElevation;
		f32 mySpeed;
	};
	static Shot Search(f32 aMaxSpeed, f32 aDistance, f32 aHeight, bool aLowArcFlag);
};

class PLG_StraightShooter : public PLG_Shooter
{
public:
	[[nodiscard]] static PLG_Shooter* Create(PLG_Unit& aUnit, u32 anInstanceId, const PLG_ShooterCreationValues& someValues,
		const Ice* aShooterData, s32 aShooterIndex);

	void DebugDraw() override;
	bool AcceptsFireControl() const override { return true; }
	bool IsFireAllowed() const override { return myFireAllowedFlag; }
	bool FireProjectile() override;
	bool Aim() override;

protected:
	PLG_StraightShooter(PLG_Unit& aUnit, u32 anInstanceId, const PLG_ShooterCreationValues& someValues, s32 aShooterIndex);
};

class PLG_BallisticShooter : public PLG_Shooter
{
public:
	[[nodiscard]] static PLG_Shooter* Create(PLG_Unit& aUnit, u32 anInstanceId, const PLG_ShooterCreationValues& someValues,
		const Ice* aShooterData, s32 aShooterIndex);

	// Reloads from the unit type's "BallisticShooter" block; false without
	// one.
	[[nodiscard]] bool Reload() override;
	// The weapon data, then "myUseLowAngleFlag".
	[[nodiscard]] bool Reload(const Ice* aShooterData) override;
	bool AcceptsFireControl() const override { return true; }
	bool IsFireAllowed() const override { return true; }
	bool FireProjectile() override;
	bool Aim() override;
	// The incoming-fire warning at aPosition: a marker of the shooter's
	// target-marker support, shown once the shell should land (the support's
	// marker delay plus the estimated time to impact), through the match's
	// marker manager; nothing without that support, a free marker timer or
	// a manager.
	void ShowTargetMarker(const QC_Vector3f& aPosition) override;

	// The elevation and speed the next shot would take.
	PLG_BallisticArc::Shot SearchShot() const;
	// The same toward aTarget.
	PLG_BallisticArc::Shot SearchShotAt(const QC_Vector3f& aTarget) const;
	// Seconds until a shell fired at aTarget now lands there: the aim's
	// remaining turn, the wait for the next shot and the flight.
	f32 EstimateTimeToImpact(const QC_Vector3f& aTarget) const;
	bool UsesLowArc() const { return myUseLowAngleFlag; }

protected:
	PLG_BallisticShooter(PLG_Unit& aUnit, u32 anInstanceId, const PLG_ShooterCreationValues& someValues, s32 aShooterIndex);

	bool myUseLowAngleFlag;
};

class PLG_HomingShooter : public PLG_Shooter
{
public:
	[[nodiscard]] static PLG_Shooter* Create(PLG_Unit& aUnit, u32 anInstanceId, const PLG_ShooterCreationValues& someValues,
		const Ice* aShooterData, s32 aShooterIndex);

	// Reloads from the unit type's "HomingShooter" block; false without one.
	[[nodiscard]] bool Reload() override;
	using PLG_Shooter::Reload;
	bool AcceptsFireControl() const override { return true; }
	bool IsFireAllowed() const override { return true; }
	// Orders the unit-list target by the projectiles already on the way.
	void RebalanceTargets() override;
	bool FireProjectile() override;
	bool Aim() override;

	f32 GetTargetYAimOffsetPerMeter() const { return myTargetYAimOffsetPerMeter; }

protected:
	PLG_HomingShooter(PLG_Unit& aUnit, u32 anInstanceId, const PLG_ShooterCreationValues& someValues, s32 aShooterIndex);

	// Read at creation only.
	f32 myTargetYAimOffsetPerMeter;
};

class PLG_RandomShooter : public PLG_Shooter
{
public:
	[[nodiscard]] static PLG_Shooter* Create(PLG_Unit& aUnit, u32 anInstanceId, const PLG_ShooterCreationValues& someValues,
		const Ice* aShooterData, s32 aShooterIndex);

	// Its own magazine cadence: a magazine of random size, a pause of half
	// a second per round of it after the reload. Always true.
	bool Fire() override;
	bool AcceptsFireControl() const override { return true; }
	bool IsFireAllowed() const override { return myFireAllowedFlag; }
	bool FireProjectile() override;
	bool Aim() override;

	// Draws the next magazine: 1 round one time in four, 2 one time in four,
	// else 5 to 9 or 1 to 19 rounds alike often.
	void RandomizeMagazine();
	f32 GetMagazinePause() const { return myMagazinePause; }
	// Armed, at a valid target, with the magazine drawn last begun and not
	// yet empty.
	bool IsBusyFiring() const override;

protected:
	PLG_RandomShooter(PLG_Unit& aUnit, u32 anInstanceId, const PLG_ShooterCreationValues& someValues, s32 aShooterIndex);

	f32 myMagazinePause;
};
