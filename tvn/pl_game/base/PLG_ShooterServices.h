// What a shooter asks of the match's parts that are not its own: the
// projectile container (one projectile per shot) and the special-ability
// part that hears of every shot, each a small interface the part
// implements; and what the weapon set hands every shooter it creates. The
// projectile container publishes itself in ourInstance while it lives;
// without one a shot makes no projectile.
//
// Positions are world units, velocities world units a second, times game
// seconds. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

class Ice;
class PLG_Weather;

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

// What the weapon set hands unchanged to every shooter it creates.
struct PLG_ShooterCreationValues
{
	PLG_IShooterProjectiles* myProjectiles = nullptr;
	// The match's weather: its weapon range factor scales the preferred
	// range and the weapon set's search radii (null: factor 1).
	const PLG_Weather* myWeather = nullptr;
};

// Implemented by the unit's special-ability part: told of every shot.
class PLG_ShooterAbilityListener
{
public:
	virtual void OnShooterFired(u32 aShooterNameHash, u32 aRoundsLeft) = 0;

protected:
	~PLG_ShooterAbilityListener() = default;
};
