// TV3D_CloudVertex: the 52-byte vertex of the clouds vertex shader and its
// layout: position, colour (B, G, R, A bytes), shape UV, noise UV, corner
// index (its second byte 0..3) and the four shape weights.
#pragma once

#include "QC_Types.h"

struct QR_VertexElement;

struct TV3D_CloudVertex
{
	f32 myPosition[3];
	u32 myColor; // ARGB
	f32 myShapeUV[2];
	f32 myNoiseUV[2];
	u8 myCorner[4];
	f32 myShapeFactors[4];

	// The layout up to its end element.
	static const QR_VertexElement* GetLayout();
};
static_assert(sizeof(TV3D_CloudVertex) == 52, "the clouds shader's vertex");
