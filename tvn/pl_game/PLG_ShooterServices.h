// What a shooter asks of the match's parts that are not its own: the
// projectile container (one projectile per shot), the weather (the weapon
// range factor), and the unit parts that hear of every shot (special
// abilities, stealth). Each is a small interface the part implements; the
// projectile container and the weather publish themselves in ourInstance
// while they live. Without a projectile container a shot makes no
// projectile; without weather the range factor is 1.
//
// Positions are world units, velocities world units a second, times game
// seconds. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

class Ice;

// The projectile container as a shooter and its targets see it.
class PLG_IShooterProjectiles
{
public:
	// One shot: who fired it and what it carries.
	struct Shot
	{
		u16 myUnitId = 0xFFFF;
		QC_Vector3f myStart;
		QC_Vector3f myVelocity;
		s32 myShooterIndex = 0;
		// The owner player's slot number (16: none).
		u8 myPlayerSlot = 16;
		// The ammunition's "myParasites" node.
		const Ice* myParasites = nullptr;
		bool myIgnoreForestDamageReductionFlag = false;
	};

	virtual ~PLG_IShooterProjectiles() = default;
	// Each answers false when the projectile cannot be made.
	[[nodiscard]] virtual bool CreateStraightProjectile(const Shot& aShot) = 0;
	[[nodiscard]] virtual bool CreateBallisticProjectile(const Shot& aShot) = 0;
	// A homing shot at unit aTargetId (it raises that unit's counter of
	// incoming projectiles) or at a position.
	[[nodiscard]] virtual bool CreateHomingProjectileAtUnit(const Shot& aShot, u16 aTargetId, f32 aHomingValue) = 0;
	[[nodiscard]] virtual bool CreateHomingProjectileAtPosition(const Shot& aShot, const QC_Vector3f& aTarget, f32 aHomingValue) = 0;

	static PLG_IShooterProjectiles* ourInstance;
};

// The match's weather as the weapons see it.
class PLG_IWeaponWeather
{
public:
	virtual ~PLG_IWeaponWeather() = default;
	// "myWeaponRangeFactor": scales the preferred range and the weapon set's
	// search radii.
	virtual f32 GetWeaponRangeFactor() const = 0;

	static PLG_IWeaponWeather* ourInstance;
};

// What the weapon set hands unchanged to every shooter it creates.
struct PLG_ShooterCreationValues
{
	PLG_IShooterProjectiles* myProjectiles = nullptr;
	PLG_IWeaponWeather* myWeather = nullptr;
};

// Implemented by the unit's special-ability part: told of every shot.
class PLG_ShooterAbilityListener
{
public:
	virtual void OnShooterFired(u32 aShooterNameHash, u32 aRoundsLeft) = 0;

protected:
	~PLG_ShooterAbilityListener() = default;
};

// Implemented by the unit's stealth part: told of every shot, with the game
// time of the shot.
class PLG_ShooterStealthListener
{
public:
	virtual void OnFired(f32 aShotTime) = 0;

protected:
	~PLG_ShooterStealthListener() = default;
};
