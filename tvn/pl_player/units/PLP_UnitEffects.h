// PLP_UnitEffects: what the unit parts ask of the player view's effect
// container: the projectile of a shot (from the shooter's muzzle with its
// current ammunition) and the generic models of the ghost bridge, the drop
// models and the enter-building marker. The effect container implements it;
// the unit table hands it to every unit it makes. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

class Ice;
class PL3D_Rep;
class PLP_GenericModel;

class PLP_UnitEffects
{
public:
	// The movers of projectiles, as the projectile events name them.
	enum ProjectileKind : s32
	{
		PROJECTILE_STRAIGHT,
		PROJECTILE_BALLISTIC,
		PROJECTILE_HOMING_UNIT,
		PROJECTILE_HOMING_POSITION,
	};
	// One shot of a client shooter.
	struct Projectile
	{
		ProjectileKind myKind = PROJECTILE_STRAIGHT;
		u32 myId = 0;
		QC_Vector3f myPosition;
		QC_Vector3f myDirection;
		// The current ammunition's node ("myProjectile" and "myParasites"
		// are read from it) and its largest blast radius and force.
		const Ice* myAmmo = nullptr;
		f32 myBlastRadius = 0.0f;
		f32 myExplosionForce = 0.0f;
		f32 myTrackFactor = 0.0f;
		u16 myTargetUnit = 0xFFFF;
		QC_Vector3f myTarget;
		u16 myShooterUnit = 0xFFFF;
	};

	virtual ~PLP_UnitEffects() = default;

	// True when the projectile was made.
	virtual bool CreateUnitProjectile(const Projectile& aProjectile) = 0;
	// A model at aPosition facing aDirection for aTimeToLive seconds (0
	// until deleted); null when it cannot be made. The container owns it.
	virtual PLP_GenericModel* CreateGenericModel(const char* aModelFile, const QC_Vector3f& aPosition, f32 aTimeToLive,
		const QC_Vector3f& aDirection, s32 anId) = 0;
	// The representation of aModel while the container still holds it; null
	// once it ended or was deleted (the caller lets it go then).
	virtual PL3D_Rep* GetGenericModelRep(const PLP_GenericModel* aModel) const = 0;
	// aModel, while the container holds it, ends aSeconds from now (0 or
	// less: now).
	virtual void EndGenericModel(PLP_GenericModel* aModel, f32 aSeconds) = 0;
};
