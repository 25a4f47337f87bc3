// The mission state of an artillery platoon asked for fire support at a
// position (mission type 9, target kind 3): every gun is brought to a place
// from which the target lies between its minimum and maximum range, then
// fires at the target or, when an enemy group moves near it, at the point
// the group will have reached when the shells land. The aim is spread by
// the bot's lead-skill factor; in a single-player match the fire stays in
// the allowed artillery zones, in other matches a gun sometimes changes
// place between volleys. It keeps nothing between updates. Main thread
// only.
#pragma once

#include "PL_CAI_Platoon_State.h"

class PL_CAI_EnemyGroup;

class PL_CAI_Platoon_State_Fire_Support : public PL_CAI_Platoon_State
{
public:
	static constexpr s32 ourKind = KIND_IDLE;
	// Projectile speeds outside [ourSlowestShell, ourFastestShell] count as
	// ourAssumedShellSpeed (world units per second).
	static constexpr f32 ourAssumedShellSpeed = 155.0f;
	static constexpr f32 ourSlowestShell = 50.0f;
	static constexpr f32 ourFastestShell = 300.0f;
	// Enemy groups whose centre lies within this of the target are led.
	static constexpr f32 ourGroupRadius = 200.0f;
	// A gun in range changes place, within this distance, when the draw of
	// the engine's generator is above ourRelocateDraw.
	static constexpr f32 ourRelocateRadius = 40.0f;
	static constexpr f32 ourRelocateDraw = 0.8f;

	using PL_CAI_Platoon_State::PL_CAI_Platoon_State;

	// UpdateFireSupport, whatever the sub-state; true.
	bool ExecuteState() override;
	// 3 when a commanded unit stands, and was sent, where it is forbidden; 0
	// without units or when every unit is idle; else 2.
	s32 UpdateState() override;

	// This update's movement and fire orders of every commanded gun.
	void UpdateFireSupport();
	// The commander data's aim spread applied to aPosition.
	void SpreadAim(QC_Vector3f& aPosition) const;

	// The projectile speed the lead reckons with.
	static f32 GetShellSpeed(f32 aProjectileSpeed);
	// Where a group at aCentre moving at aSpeed on aHeading (radians, 0
	// along +z) will be when a shell of aShellSpeed (already passed through
	// GetShellSpeed) has flown aDistance: centre + (sin h, cos h) x
	// (aDistance / aShellSpeed) x aSpeed x 2.
	static QC_Vector3f LeadAimPoint(const QC_Vector3f& aCentre, f32 aSpeed, f32 aHeading, f32 aDistance, f32 aShellSpeed);

private:
	// A single-player match with allowed artillery zones: whether (x, z)
	// lies in none of them.
	bool PrivOutsideAllowedZones(const QC_Vector3f& aPoint) const;
	// A firing place for the unit towards aRange from aTarget, nearer to
	// the target than the unit stands (mode 0) or farther (mode 1), from
	// the terrain's fire-support search; the unit moves there when one is
	// found.
	bool PrivMoveToFiringPosition(PL_CAI_GameUnit& aUnit, const QC_Vector3f& aTarget, f32 aRange, s32 aMode);
	// The strongest enemy group with a ground unit near the target (the
	// first on a tie); null when none.
	PL_CAI_EnemyGroup* PrivFindGroupNear(const QC_Vector3f& aTarget) const;
};
