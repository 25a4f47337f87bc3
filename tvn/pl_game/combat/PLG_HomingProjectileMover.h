// The game's homing projectile mover: the common homing mover given a target
// the game can find. UnitTarget follows a unit (ids 0 to 511) or another game
// object (ids from 512) by its id and flies at its world centre; while the
// id names nothing (512, 65535, a dead unit, a destroyed object) the common
// mover takes its drift step, so a shot whose target died flies on unguided.
// Shots at a fixed point use PLCO_HomingProjectileMover::PositionTarget.
//
// The caller owns the mover it gets; the mover owns its target. Main thread
// only (the target looks units up in the current game).
#pragma once

#include "PLCO_HomingProjectileMover.h"

class PLG_HomingProjectileMover : public PLCO_HomingProjectileMover
{
public:
	class UnitTarget : public PLCO_HomingProjectileMover::Target
	{
	public:
		explicit UnitTarget(u16 aTargetId) : myTargetId(aTargetId) {}
		// The world centre of the unit or object of the id; false when the
		// id names none.
		bool GetPosition(QC_Vector3f& aPositionOut) override;
		u16 GetTargetId() const { return myTargetId; }

	private:
		u16 myTargetId;
	};

	using PLCO_HomingProjectileMover::PLCO_HomingProjectileMover;

	// A mover toward unit or object aTargetId, or toward a fixed point;
	// aHomingValue is the common mover's turn rate. Null (nothing leaks)
	// when memory runs out.
	[[nodiscard]] static PLG_HomingProjectileMover* CreateAtUnit(const QC_Vector3f& aStart, const QC_Vector3f& aVelocity, f32 aHomingValue,
		u16 aTargetId, const PLCO_IMapGround& aGround);
	[[nodiscard]] static PLG_HomingProjectileMover* CreateAtPosition(const QC_Vector3f& aTarget, const QC_Vector3f& aStart,
		const QC_Vector3f& aVelocity, f32 aHomingValue, const PLCO_IMapGround& aGround);
};
