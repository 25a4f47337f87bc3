// TV3D_WaterVertex: one vertex of the water's meshes as the vertex buffers
// and the water's vertex shader take it: the position (y is the water level)
// and a colour word, A R G B from the highest byte down. The full mesh's
// colour carries its lighting and shore data; the low-detail mesh's is white
// with full alpha.
#pragma once

#include "QC_Types.h"

struct TV3D_WaterVertex
{
	f32 myX = 0.0f;
	f32 myY = 0.0f;
	f32 myZ = 0.0f;
	u32 myColor = 0xFFFFFFFFu;
};
static_assert(sizeof(TV3D_WaterVertex) == 16, "the vertex buffers' stride");
