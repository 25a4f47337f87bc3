// TV3D_WaterTrailPoint: one point of a wake's trail, twenty floats: its
// lifetime and age (seconds), where it was laid, its drift velocities (at
// birth, at death, now; 0 for laid points), the outer u of its left and
// right vertex (1 and 0 on the left trail, 0 and 1 on the right), its
// running length coordinate v, its half-width at birth and the half-width it
// gains over its life, and its strength (0 to 1; 0 marks a dead point that
// may be dropped). A free slot starts as below.
#pragma once

#include "QC_Types.h"

struct TV3D_WaterTrailPoint
{
	f32 myLifetime = 2.0f;
	f32 myAge = 0.0f;
	f32 myPosition[3] = {0.0f, 0.0f, 0.0f};
	f32 myStartDrift[3] = {1.0f, 0.0f, 0.0f};
	f32 myEndDrift[3] = {0.0f, 0.0f, 0.0f};
	f32 myDrift[3] = {1.0f, 0.0f, 0.0f};
	f32 myLeftU = 1.0f;
	f32 myRightU = 0.0f;
	f32 myV = 0.0f;
	f32 myStartHalfWidth = 0.5f;
	f32 myGrowth = 1.0f;
	f32 myStrength = 1.0f;
};
static_assert(sizeof(TV3D_WaterTrailPoint) == 20 * sizeof(f32), "twenty floats");
