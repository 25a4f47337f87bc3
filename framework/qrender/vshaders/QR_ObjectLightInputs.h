// The drawn object's lights as the generated mesh shaders' constant inputs:
// the light set a view gathered for the object (QR_DrawObjectRecord) turned
// into the ambient word and the light records the light registers are built
// from. Render thread.
#pragma once

#include "QR_NormalMeshConstants.h"

struct QR_DrawObjectRecord;

// Sets anInputs' light set flag, ambient colour, lights and light count from
// anObject's light set, the lights written into someLights (which anInputs
// then points at): per light its type, world position and direction, range
// and the colour the view chose. Without an object record or without a
// light set the item is unlit: no light set, no lights (whatever an object
// drawn before left there).
void QR_SetObjectLightInputs(QR_NormalMeshConstantInputs& anInputs, const QR_DrawObjectRecord* anObject,
	QR_NormalMeshLight (&someLights)[2]);
