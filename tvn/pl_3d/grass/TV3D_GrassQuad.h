// TV3D_GrassQuad: one grass blade as a layer keeps it, 16 bytes packed
// (little-endian): the root in 1/18 units across and 1/128 units up, the
// first corner's register, the colour bytes the vertex shader reads (x
// slope, wind phase, size, z slope: as a colour blue, green, red, alpha) and
// the blade's atlas register. The renderer expands each into four vertices.
// TV3D_GrassCell: one of a layer's 20 x 20 cells, its centre on the ground
// and its quads. Plain data.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

struct TV3D_GrassQuad
{
	s16 myX; // x x 18, truncated
	s16 myY; // ground height x 128, truncated
	s16 myZ; // z x 18, truncated
	s16 myCornerRegister; // 16, the register of the first corner offset
	u8 mySlopeX; // 127 +- trunc(127 x |nx|)
	u8 myWindPhase;
	u8 mySize; // 0 to 255 of the blade's full size
	u8 mySlopeZ;
	s16 myTextureRegister; // 26 + 4 x sub-variant
	s16 myZero;
};
static_assert(sizeof(TV3D_GrassQuad) == 16, "the quad record is 16 bytes");

struct TV3D_GrassCell
{
	f32 myCentreX = 0.0f;
	f32 myGroundY = 0.0f; // the base grid's height at the centre, 0 when not above 0
	f32 myCentreZ = 0.0f;
	QC_GrowingArray<TV3D_GrassQuad> myQuads;

	// Removes the quad at anIndex: the last quad takes its place.
	void RemoveQuad(s32 anIndex)
	{
		const s32 last = myQuads.Count() - 1;
		if (anIndex < last)
			myQuads[anIndex] = myQuads[last];
		(void)myQuads.SetSize(last);
	}
};
