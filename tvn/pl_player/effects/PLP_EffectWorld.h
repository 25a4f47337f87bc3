// PLP_EffectWorld: what the effects ask of the 3D world: the representations
// of their models, the model cache, craters, the world's explosion and
// debris lists, the death models waiting to be made, and the main view's
// projection. PLP_EffectWorld3D answers over the player view's PL3D_World;
// a view without a visual world (headless runs) hands the container none,
// and then no effect that needs a model can be made.
//
// Ownership: a representation handed out belongs to the effect that asked
// for it until the effect gives it back through ReleaseRep (which fades it
// out and has it deleted) or deletes it itself. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

class PL3D_Rep;
class QC_Matrix33;
struct PL3D_Crater;
struct PL3D_RenderInstance;

class PLP_EffectWorld
{
public:
	virtual ~PLP_EffectWorld() = default;

	// A projectile's model at aPosition, unrotated; null when it cannot be
	// had (logged by the world).
	virtual PL3D_Rep* CreateProjectile(const char* aFile, const QC_Vector3f& aPosition) = 0;
	// A plain model (markers, script models of a ".qrb" file) with its
	// standing animation started at aStartTime seconds.
	virtual PL3D_Rep* CreateModel(const char* aFile, const QC_Vector3f& aPosition, const QC_Matrix33& aRotation, f32 aStartTime) = 0;
	// A model of the world's script-model table by its name.
	virtual PL3D_Rep* CreateScriptModel(const char* aName, const QC_Vector3f& aPosition, const QC_Matrix33& aRotation) = 0;
	// A prop-like model (explosions and clouds).
	virtual PL3D_Rep* CreateProp(const char* aFile, const QC_Vector3f& aPosition, const QC_Matrix33& aRotation) = 0;
	// Loads a model once for the world's life; false when it cannot be had.
	[[nodiscard]] virtual bool PrecacheQRB(const char* aFile) = 0;
	// Fades aRep out over aSeconds and deletes it at the end; the caller
	// must not touch it again.
	virtual void ReleaseRep(PL3D_Rep* aRep, f32 aSeconds) = 0;
	// Places aRep (heading, pitch and bank in radians).
	virtual void PlaceRep(PL3D_Rep& aRep, const QC_Vector3f& aPosition, f32 aHeading, f32 aPitch, f32 aBank) = 0;

	virtual void AddCrater(const PL3D_Crater& aCrater) = 0;
	// The world's list of explosions (grass and props react to it).
	virtual void AddExplosion(const QC_Vector3f& aPosition, f32 aRadius, f32 anInverseRadius, f32 aForce) = 0;
	// A push of the debris around an explosion.
	struct DebrisPush
	{
		QC_Vector3f myPosition;
		f32 myRadius = 0.0f;
		f32 mySpreadSpeed = 0.0f;
		f32 myForce = 0.0f;
		f32 myTime = 0.0f;
	};
	virtual void AddDebrisPush(const DebrisPush& aPush) = 0;
	// A scorch mark on the ground: the decal atlas entry of the name hash
	// aImage centred at aPosition, half size aHalfSize, for aLifetime
	// seconds.
	virtual void AddGroundDecal(u32 anImage, const QC_Vector3f& aPosition, f32 aHalfSize, f32 aLifetime) = 0;
	// A dead unit's death model waiting to be made (the world takes the
	// request's pose over).
	virtual void QueueDeathModel(PL3D_RenderInstance& aRequest) = 0;

	// The main view's projection of aPosition (0..1 over the render target);
	// false when it is not on screen.
	virtual bool WorldToScreen(const QC_Vector3f& aPosition, f32 (&aScreenOut)[2]) const = 0;
};
