// TV3D_SpeedTreeUnit: a unit as the trees see it: where it is and was last
// frame and how far it reaches. Kind 0 (a ground vehicle) squashes small
// trees and pushes knockable ones over; other kinds only start the birds.
// The tree manager rebuilds the records from the world's unit
// representations each frame (TV3D_SpeedTree::RegisterUnits).
#pragma once

#include "TV3D_SpeedTreeSource.h"

struct TV3D_SpeedTreeUnit : TV3D_SpeedTreeSource
{
	enum : s32
	{
		KIND_BENDS_TREES = 0,
		KIND_OTHER = 1,
	};

	f32 myPreviousPosition[3] = {};
	// The representation it stands for (identity only).
	const void* myOwner = nullptr;
};
