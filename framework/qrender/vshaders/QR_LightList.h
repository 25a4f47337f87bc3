// QR_LightList: a scene's lights as the shaders read them, and the helper that
// adds one. Main thread.
#pragma once

#include "QR_Light.h"

#include <vector>

struct QR_LightList
{
	// Directional lights (type 0) first, then the others in the order added.
	std::vector<QR_Light*> myLights;
	// While set the list refuses new lights.
	bool myLockedFlag = false;
};

// Animates every light of the list (QR_Light::Animate) at the renderer's
// current time (QR_Render::ourRendererTime).
void QR_AnimateLights(QR_LightList& aList);
// Adds aLight: a directional light (type 0) goes first, every other type
// last. False when the list is locked or already holds the light.
bool QR_AddLightToList(QR_LightList& aList, QR_Light* aLight);
