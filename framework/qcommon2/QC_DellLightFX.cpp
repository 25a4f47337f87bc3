#include "QC_DellLightFX.h"

#include "QC_Debug.h"

// No lighting library can be loaded here, so the device is never loaded and
// its colour changes and release have nothing to reach.

bool QC_DellLightFX::Init()
{
	QC_LOG("LightFX: DLL not loaded.");
	return false;
}

void QC_DellLightFX::SetColor(u32)
{
}

void QC_DellLightFX::Release()
{
}

bool QC_DellLightFX::IsLoaded()
{
	return false;
}
