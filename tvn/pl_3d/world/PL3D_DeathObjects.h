// The models of dying units and the physics parts: the death request the
// presentation queues and the physics part of a broken wreck part or a
// snapped cable (PL3D_RenderInstance, reps/PL3D_RenderInstance.h), the death
// definition a request names or a part's death model gives, and the death
// object the world makes of either (a model that plays its death animation
// and fades out after its life time, with its physics from the hooks below).
// The world owns its death objects and the records waiting in its queue
// (with their poses and its copies of the parts).
#pragma once

#include "PL3D_RenderInstance.h"
#include "QC_Types.h"

class QR_MainObject;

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

// The physical death effect of a death object. The player side's physics
// installs both operations while it lives (without them death objects have
// no physics): Create gives the representation of death kind 0 (physics) or
// 2 (gib) for the model in *aModelSlot and the request (null: none; a
// physics part's request names its part, whose physics file it is), Destroy
// deletes one.
struct PL3D_DeathEffectHooks
{
	static inline void* (*ourCreate)(s32 aKind, QR_MainObject** aModelSlot, const PL3D_RenderInstance& aRequest) = nullptr;
	static inline void (*ourDestroy)(void* aRepresentation) = nullptr;
};

// The death definition a physics part's death model gives (also the one the
// presentation gives its units' death models): the model, life time and
// direction animations; a ragdoll model dies the physics way with its gib as
// the variant; a physics or gib file names the physics death effect.
PL3D_DeathDefinition PL3D_DeathDefinitionOf(const PL3D_PhysPartDefinition& aModel);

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
