// PLP_Effect: the base of every short-lived thing the player view puts into
// the world that is neither a unit nor a building (projectiles, explosions
// and clouds, generic models, support weapon and drop zone markers, floating
// strings). The effect container owns every effect, calls Update once a
// frame and deletes an effect in the frame its Update answers false.
//
// The kind is fixed at construction; its values are part of what scripts
// and the container's look-ups rely on (3 is not used). Main thread only.
#pragma once

#include "QC_Types.h"

class PLP_Effect
{
public:
	enum Kind : s32
	{
		KIND_DROP_ZONE_MARKER = 0,
		KIND_EXPLOSION = 1, // explosions and clouds
		KIND_GENERIC_MODEL = 2,
		KIND_PROJECTILE = 4,
		KIND_STRING = 5,
		KIND_SUPPORT_WEAPON_MARKER = 6,
	};

	explicit PLP_Effect(Kind aKind) : myKind(aKind) {}
	virtual ~PLP_Effect() = default;
	PLP_Effect(const PLP_Effect&) = delete;
	PLP_Effect& operator=(const PLP_Effect&) = delete;

	// One frame; true while the effect lives, false when it has finished
	// (its owner then removes and deletes it).
	[[nodiscard]] virtual bool Update() = 0;
	// The developer overlay's drawing of the effect; may do nothing.
	virtual void DebugDraw() = 0;

	Kind GetKind() const { return myKind; }

private:
	const Kind myKind;
};
