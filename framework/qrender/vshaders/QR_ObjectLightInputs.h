// The drawn object's lights as the generated mesh shaders' constant inputs:
// the light set a view gathered for the object (QR_DrawObjectRecord) turned
// into the ambient word and the light records the light registers are built
// from; and the rows of its animated texture sets. Render thread.
#pragma once

#include "QR_NormalMeshConstants.h"
#include "QR_TextureAnimation.h"

class QR_Light;
struct QR_DrawObjectRecord;

// Sets anInputs' light set flag, ambient colour, lights and light count from
// anObject's light set, the lights written into someLights (which anInputs
// then points at): per light its type, world position and direction, range
// and the colour the view chose. Without an object record or without a
// light set the item is unlit: no light set, no lights (whatever an object
// drawn before left there).
void QR_SetObjectLightInputs(QR_NormalMeshConstantInputs& anInputs, const QR_DrawObjectRecord* anObject,
	QR_NormalMeshLight (&someLights)[2]);

// The normal-map shader's inputs of one pass, after QR_SetObjectLightInputs:
// the pass light is the place of aPassLight (the light the view draws a pass
// for) among the object's lights, the ambient pass (the light count) when it
// is null or not among them; the fill light's direction and colour (its
// colour and range, four floats) from aFillLight, or none; for a projector
// pass the three rows that turn eye-space positions (anInputs' view matrix)
// into its projected texture coordinates, written into someProjectorRows:
// the projector's frame (rotation rows, position) through the projector
// matrix of its two extents (myParameters[0] and [1], fractions of 90
// degrees), rows u, v and w.
void QR_SetNormalmapPassInputs(QR_NormalMeshConstantInputs& anInputs, const QR_DrawObjectRecord* anObject,
	const QR_Light* aPassLight, const QR_Light* aFillLight, f32 (&someProjectorRows)[12]);

// The wind block's inputs: the renderer-wide point aReference, and from
// anObject its translation, speed, amplitude, colour bytes and bend byte;
// without an object record those are zero (nothing an object drawn before
// left stays).
void QR_SetObjectWindInputs(QR_NormalMeshConstantInputs& anInputs, const QR_DrawObjectRecord* anObject,
	const f32 (&aReference)[3]);

// Texture sets 0 and 1 of anObject (its texture animation, or its own
// texture matrix: QR_MakeTextureSetRows) written into someRows, the identity
// without an object, and anInputs' source rows 0 and 1 pointed at them: with
// aKey only those of its sources that are vertex texture sets (code below
// QR_VSSRC_EYE_POSITION; the normal mesh's other sources have rows of their
// own), without it both (the normal map reads no source codes). The normal
// mesh reads the first two rows of a set, the normal map all five of set 0
// and two of set 1.
void QR_SetTextureSetInputs(QR_NormalMeshConstantInputs& anInputs, const QR_DrawObjectRecord* anObject,
	const QR_VertexShaderKey* aKey, f32 (&someRows)[2][4 * QR_TEXTURE_SET_ROWS]);
