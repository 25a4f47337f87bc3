// TV3D_WaterTrailVertex: one vertex of the wakes' batch as the wake shader
// reads it (32 bytes): the position, the colour word (white, the alpha the
// point's fade; A R G B from the highest byte down), the foam coordinates
// (outer u, running v) and the noise coordinates (world x and z plus the
// trail's scrolling offset).
#pragma once

#include "QC_Types.h"

struct TV3D_WaterTrailVertex
{
	f32 myX = 0.0f;
	f32 myY = 0.0f;
	f32 myZ = 0.0f;
	u32 myColor = 0xFFFFFFFFu;
	f32 myU = 0.0f;
	f32 myV = 0.0f;
	f32 myNoiseU = 0.0f;
	f32 myNoiseV = 0.0f;
};
static_assert(sizeof(TV3D_WaterTrailVertex) == 32, "the wakes' vertex stride");
