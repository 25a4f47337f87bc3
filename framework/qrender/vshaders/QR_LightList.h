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

// Adds aLight: a directional light (type 0) goes first, every other type
// last. False when the list is locked or already holds the light.
bool QR_AddLightToList(QR_LightList& aList, QR_Light* aLight);
