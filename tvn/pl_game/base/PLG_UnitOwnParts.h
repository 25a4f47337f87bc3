// What a unit asks of its own parts beyond its orders (PLG_UnitOrderParts.h),
// so that the unit names no part class. Each interface has one class that
// implements it: the mover (PLG_Mover), the weapon set
// (PLG_MultipleShooter), the container (PLG_Container), the seer (PLG_Seer)
// and the stealth part (PLG_Stealth); the unit finds it on its direct part
// pointer. A part without the interface counts as absent. Positions are world
// units, speeds world units a second, times game seconds. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

class PLG_Unit;

// The mover part. PLG_Mover is its one class: PLG_Mover::Of casts the unit's
// mover back to it.
class PLG_MoverPart
{
public:
	// The unit was placed from outside: the movement goes on from there.
	virtual void SetPosition(const QC_Vector3f& aPosition) = 0;
	// The mover block's own speed, before the unit's and its state's
	// factors.
	virtual f32 GetBaseSpeed() const = 0;

protected:
	~PLG_MoverPart() = default;
};

// The weapon set.
class PLG_WeaponSetPart
{
public:
	// The unit attacks an ordered target.
	virtual bool IsAttacking() const = 0;
	// The cosine of the current shooter's firing angle limit; 1 without a
	// current shooter.
	virtual f32 GetCurrentAngleLimitCos() const = 0;

protected:
	~PLG_WeaponSetPart() = default;
};

// The container part (transport or garrison).
class PLG_ContainerPart
{
public:
	// Frees aUnit's seat (the unit is gone); true without a slot file.
	virtual bool FreeSeat(const PLG_Unit& aUnit) = 0;
	// The passengers that fire from their seats take the fire behaviour;
	// false for a container whose passengers do not fire from seats.
	virtual bool SetPassengerFireBehaviour(s32 aBehaviour) = 0;

protected:
	~PLG_ContainerPart() = default;
};

// The seer part.
class PLG_SeerPart
{
public:
	// How far the unit sees, with its state and the weather.
	virtual f32 GetUnitViewRange() const = 0;

protected:
	~PLG_SeerPart() = default;
};

// The stealth part; the game time until which a shot of the unit betrays it.
class PLG_StealthPart
{
public:
	virtual f32 GetFiredUntil() const = 0;
	virtual void SetFiredUntil(f32 aTime) = 0;

protected:
	~PLG_StealthPart() = default;
};
