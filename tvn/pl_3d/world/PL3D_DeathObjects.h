// The models of dying units: the death request the presentation queues
// (PL3D_RenderInstance), the unit type's death definition it names, and the
// death object the world makes of it (a model that plays its death
// animation and fades out after its life time). The world owns its death
// objects and the requests waiting in its queue (with their poses).
#pragma once

#include "QC_Types.h"

class QR_MainObject;
struct QR_SavedAnimationState;

// What a unit type says about its death (read through the presentation).
struct PL3D_DeathDefinition
{
	// Front, right, back and left animation identifiers (four characters;
	// 0 plays nothing).
	u32 myDirectionAnimations[4] = {};
	f32 myLifeTime = 0.0f; // seconds
	char myModelFile[256] = {};
	char myDeathEffect[64] = {};
	char myVariantName[64] = {}; // only tested for being empty
	bool myDirectionalFlag = false;
	bool myPhysicsFlag = false;
};

// A death request: the unit model's transform and how it died.
struct PL3D_RenderInstance
{
	f32 myTransform[4][4] = {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f},
		{0.0f, 0.0f, 0.0f, 1.0f}}; // x axis, y axis, z axis, position
	s32 myValues[2] = {};
	f32 myVelocity[3] = {};
	f32 myStrength = 0.0f;
	f32 myDirection[3] = {};
	const PL3D_DeathDefinition* myDefinition = nullptr;
	QR_SavedAnimationState* myPose = nullptr; // owned by the request
	s32 myDeathSound = 0; // the sound's id, 0 none
	s32 myDeathKind = 0; // 0, 1 or 2
};

// The physical death effect of a death object. The player side's physics
// installs both operations while it lives (without them death objects have
// no physics): Create gives the representation of death kind 0 (physics) or
// 2 (gib) for the model in *aModelSlot and the request (null: none),
// Destroy deletes one.
struct PL3D_DeathEffectHooks
{
	static inline void* (*ourCreate)(s32 aKind, QR_MainObject** aModelSlot, const PL3D_RenderInstance& aRequest) = nullptr;
	static inline void (*ourDestroy)(void* aRepresentation) = nullptr;
};

struct PL3D_DeathObject
{
	QR_MainObject* myModel = nullptr; // owned
	void* myPhysRep = nullptr; // the physics death effect's representation (PL3D_DeathEffectHooks; owned)
	void* myBuffer = nullptr; // null here
	void* myOwned = nullptr; // null here
	f32 myStartTime = 0.0f;
	f32 myFadeStartTime = 0.0f;
	f32 myEndTime = 0.0f;
};

// The animation a death object plays: for a physics definition "BOGI" for the
// alternative variant, else "BODE" with a physics death and "BODS" without;
// for a directional one the direction animation of the side the velocity
// hits from, seen from the model's z axis (0 front, 1 right, 2 back, 3 left;
// 0 plays nothing); else "STND".
u32 PL3D_DeathAnimation(const PL3D_DeathDefinition& aDefinition, bool aPhysicsDeathFlag, bool aVariantFlag,
	const f32 (&aVelocity)[3], const f32 (&aZAxis)[4]);
