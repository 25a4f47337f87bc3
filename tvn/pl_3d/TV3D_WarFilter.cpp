// The war filter's state, its effects and whether it is drawn.
#include "TV3D_WarFilter.h"

#include "QI_Time.h"

#include <strings.h>

TV3D_WarFilter::TV3D_WarFilter()
{
	(void)myAreas.Init(16, 16);
	(void)myPresets.Init(16, 16);
	ourInstance = this;
}

TV3D_WarFilter::~TV3D_WarFilter()
{
	// A filter deleted after a newer one was made must leave the newer one current.
	if (ourInstance == this)
		ourInstance = nullptr;
}

TV3D_WarFilter::Preset* TV3D_WarFilter::FindPreset(const char* aName)
{
	if (!aName)
		return nullptr;
	for (Preset& preset : myPresets)
	{
		if (strcasecmp(preset.myName, aName) == 0)
			return &preset;
	}
	return nullptr;
}

void TV3D_WarFilter::StartPulse(f32 aStrength, f32 aDuration)
{
	myPulseStart = QI_Time::ourCurrentTime;
	myPulseDuration = aDuration;
	myPulseStrength = aStrength;
}

void TV3D_WarFilter::AddBlur(f32 anIntensity, f32 aDuration)
{
	const f32 intensity = myBlurTuning.myBlurIntensityScale * anIntensity;
	// The new blur has to beat the running one's present level: at intensity 0.8 and factor 0.5, a
	// scaled 0.5 replaces it and 0.4 is dropped.
	if (intensity <= myBlurFactor * myBlurIntensity)
		return;
	myBlurStart = QI_Time::ourCurrentTime;
	myBlurDuration = myBlurTuning.myBlurTimeScale * aDuration;
	myBlurIntensity = intensity;
}

bool TV3D_WarFilter::IsActive() const
{
	if (!myEnabled || !myTarget)
		return false;
	const f32 now = QI_Time::ourCurrentTime;
	// A pulse of duration 2 started at time 10 counts until just before 12; a zero duration does
	// not count from its start onwards.
	return myCurrentSettings.myStrength >= 0.0001f || now - myPulseStart < myPulseDuration
		|| now - myBlurStart < myBlurDuration;
}

void TV3D_WarFilter::ResetEffects()
{
	// Only areas, pulse and blur are reset; myCurrentSettings keeps its strength, which can still
	// make IsActive true.
	myAreas.Clear();
	myPulseLevel = 0.0f;
	myPulseStart = -100.0f;
	myPulseDuration = 0.0f;
	myPulseStrength = 0.0f;
	myBlurStart = -100.0f;
	myBlurDuration = 0.0f;
	myBlurIntensity = 0.0f;
	myBlurFactor = 0.0f;
	myBlurLevel = 0.0f;
}
