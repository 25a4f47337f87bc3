// TV3D_SpeedTreeDamage: what a damaged tree carries: its effect models (slot
// 0 the fire, 1 the push-over model, 2 the explosion debris, 3 the birds;
// representations of the world, faded out and removed by it), the point the
// push-over model stands at and the burn's start; and the fall motion a
// falling tree plays (from upright to lying along its fall direction over
// its animation duration). Owned by the tree (TV3D_SpeedTreeObject).
#pragma once

#include "QC_Matrix44.h"
#include "QC_Types.h"

class PL3D_Rep;

struct TV3D_SpeedTreeDamage
{
	enum : s32
	{
		SLOT_FIRE = 0,
		SLOT_PUSH_OVER = 1,
		SLOT_DEBRIS = 2,
		SLOT_BIRDS = 3,
		SLOT_COUNT = 4,
	};
	PL3D_Rep* mySlots[SLOT_COUNT] = {};
	f32 myTarget[3] = {};
	f32 myBurnStartTime = 0.0f;

	bool IsEmpty() const { return !mySlots[0] && !mySlots[1] && !mySlots[2] && !mySlots[3]; }
};

struct TV3D_SpeedTreeFall
{
	// The lying orientation (rows: side, the tree's up axis along the fall,
	// the old forward), no translation.
	QC_Matrix44 myFallen;
	f32 myDuration = 1.0f;

	// The orientation at aTime seconds from the start into anOut (identity
	// to lying, blended); true once aTime reaches the duration.
	bool Evaluate(f32 aTime, QC_Matrix44& anOut) const;
};
