// TV3D_ScreenQuad: the one pre-transformed quad of the world's full-screen
// passes (war filter, bloom, clouds, fog of war, shadows, post effects):
// pixels x, y, width, height on the current target, shifted by -0.5 pixel,
// at depth 0.5, white, with one texture pair running from (u0, v0) to
// (u1, v1). The caller has set the screen-space mode, the render states and
// the surface's constants.
#pragma once

#include "QC_Types.h"

class QR_Render;
struct QR_RenderStates;

struct TV3D_ScreenQuad
{
	// False when the renderer's buffers cannot take the quad.
	static bool Draw(QR_Render& aRenderer, const f32 (&aRect)[4], const f32 (&aTexture)[4]);
	// One untextured quad of aColor (pre-transformed coloured vertices, the
	// default vertex shader's screen-space coloured format) over the pixels
	// x, y, width, height, shifted by -0.5 pixel.
	static bool DrawColored(QR_Render& aRenderer, const f32 (&aRect)[4], u32 aColor);
	// The states of a quad over the screen: no depth test (comparison
	// always), no culling, blending aSource, aDestination (QR_BlendFactor)
	// over the surface passes', all four channels written.
	static void ScreenStates(QR_RenderStates& aStatesOut, s32 aSource, s32 aDestination);
};
