// The scene's light lists.
#include "QR_LightList.h"

#include "QR_Render.h"

#include <algorithm>

void QR_AnimateLights(QR_LightList& aList)
{
	const f32 time = QR_Render::ourRendererTime;
	for (QR_Light* light : aList.myLights)
		light->Animate(time);
}

bool QR_AddLightToList(QR_LightList& aList, QR_Light* aLight)
{
	if (aList.myLockedFlag)
		return false;
	if (std::find(aList.myLights.begin(), aList.myLights.end(), aLight) != aList.myLights.end())
		return false;
	// Types other than directional, point and projector (the flare-only
	// light) go last as well, so every added light is kept.
	if (aLight->myType == QR_LIGHT_DIRECTIONAL)
		aList.myLights.insert(aList.myLights.begin(), aLight);
	else
		aList.myLights.push_back(aLight);
	return true;
}
