// What a support barrage asks of the projectile container: one support
// projectile (shell, rocket, missile) per call. The projectile container
// implements it and publishes itself in ourInstance while it lives; while
// there is none, a barrage spends its shells without projectiles.
// Main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

class PLCO_SupportThing;

class PLG_ISupportProjectiles
{
public:
	struct Shell
	{
		// PLCO_SupportThing::ProjectileType of the weapon.
		s32 myKind = 0;
		// Where it starts and its velocity (world units a second).
		QC_Vector3f myStart;
		QC_Vector3f myVelocity;
		// The point of the target area it was aimed at, after the scatter.
		QC_Vector3f myAim;
		u8 myOwnerSlot = 255;
		// The barrage's report key that damage by the projectile is counted
		// under (-1: none).
		s32 myTacticalAidId = -1;
		const PLCO_SupportThing* mySupport = nullptr;
		s32 myBarrageValue = 0;
		// Heading (radians) of the units the projectile may set down.
		f32 myHeading = 0.0f;
		// The barrage's tracking name ("" when none) and the shells left.
		const char* myScriptName = "";
		s32 myScriptValue = 0;
		// A homing shell's target unit (65535: none).
		u16 myTargetId = 65535;
	};

	virtual ~PLG_ISupportProjectiles() = default;
	// False when the projectile cannot be made, which ends the barrage.
	[[nodiscard]] virtual bool CreateSupportProjectile(const Shell& aShell) = 0;

	static PLG_ISupportProjectiles* ourInstance;
};
