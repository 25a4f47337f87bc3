// The drawn object's lights as the generated mesh shaders' constant inputs:
// the light set a view gathered for the object (QR_DrawObjectRecord) turned
// into the ambient word and the light records the light registers are built
// from. Render thread.
#pragma once

#include "QR_NormalMeshConstants.h"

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
