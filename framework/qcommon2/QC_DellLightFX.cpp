#include "QC_DellLightFX.h"

#include "QC_Debug.h"

// No lighting library can be loaded here, so the device is never loaded and
// its colour changes and release have nothing to reach. A test's recorder
// stands for a loaded device.

namespace
{
	std::vector<u32>* locRecorder = nullptr;
	u32 locLastColor = QC_DellLightFX::NO_COLOR;
}

bool QC_DellLightFX::Init()
{
	QC_LOG("LightFX: DLL not loaded.");
	return false;
}

void QC_DellLightFX::SetColor(u32 aColor)
{
	if (!locRecorder || aColor == locLastColor)
		return;
	locRecorder->push_back(aColor);
	locLastColor = aColor;
}

void QC_DellLightFX::Release()
{
}

bool QC_DellLightFX::IsLoaded()
{
	return locRecorder != nullptr;
}

void QC_DellLightFX::InstallTestRecorder(std::vector<u32>* someSentColors)
{
	locRecorder = someSentColors;
	locLastColor = NO_COLOR;
}
