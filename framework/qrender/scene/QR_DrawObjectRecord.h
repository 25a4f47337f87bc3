// QR_DrawObjectRecord: what a drawn object hands its vertex shader's object
// constants (QR_VertexShader::SetConstants) besides the matrices: the lights
// its view gathered for it this frame and its animation time. Render thread.
#pragma once

#include "QC_Types.h"

struct QR_LightSet;

struct QR_DrawObjectRecord
{
	// Owned by the view that gathered it, valid until its next BeginFrame;
	// null: the object is drawn unlit.
	const QR_LightSet* myLightSet = nullptr;
	// Seconds since the drawn bone's animation started.
	f32 myAnimationTime = 0.0f;
};
