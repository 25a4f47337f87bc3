// TV3D_WarFilter: the full-screen colour filter of the battlefield picture
// (saturation, colour levels and noise from named presets, a timed pulse and
// a timed blur). This is its state and the operations by which other code
// starts effects and asks whether it must be drawn: the renderer owner makes
// a new filter at every set-up (the newest is the current one, GetInstance),
// the player's view asks for blurs near explosions, camera paths start
// pulses. Reading the presets, placing preset areas and drawing belong to the
// atmosphere's filter rendering, which fills the presets, the surface and
// the target and the blur tuning.
//
// Times are seconds of the frame clock (QI_Time::ourCurrentTime). Main
// thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

#include <string>

class QR_SurfaceInstance;
class QR_Texture;

class TV3D_WarFilter
{
public:
	// Strength, saturation, level red, green, blue, levels low, levels high,
	// noise.
	struct Settings
	{
		f32 myStrength = 0.0f;
		f32 mySaturation = 1.0f;
		f32 myLevelRed = 1.0f;
		f32 myLevelGreen = 1.0f;
		f32 myLevelBlue = 1.0f;
		f32 myLevelsLow = 0.0f;
		f32 myLevelsHigh = 255.0f;
		f32 myNoise = 0.0f;
	};

	struct Preset
	{
		Settings mySettings;
		char myName[81] = {};
		f32 myRadius = 0.0f;
		f32 mySoundRadius = 0.0f;
		f32 myLifetime = 0.0f;
	};

	// A preset placed in the world.
	struct Area
	{
		const Preset* myPreset = nullptr;
		f32 myPosition[3] = {};
		f32 myStartTime = 0.0f;
	};

	// "TweakParameters.myWarfilterBlurSettings" (0 when missing).
	struct BlurTuning
	{
		f32 myBlurExponent = 0.0f;
		f32 myBlurTimeScale = 0.0f;
		f32 myBlurIntensityScale = 0.0f;
	};

	// The defaults; the new filter becomes the current one.
	TV3D_WarFilter();
	// A deleted current filter leaves no current filter.
	~TV3D_WarFilter();
	TV3D_WarFilter(const TV3D_WarFilter&) = delete;
	TV3D_WarFilter& operator=(const TV3D_WarFilter&) = delete;

	static TV3D_WarFilter* GetInstance() { return ourInstance; }
	// The first preset whose name equals aName ignoring case; null none.
	Preset* FindPreset(const char* aName);
	void StartPulse(f32 aStrength, f32 aDuration);
	// A blur of intensity myBlurIntensityScale x anIntensity replaces the
	// running one when it is stronger than the running one is now.
	void AddBlur(f32 anIntensity, f32 aDuration);
	// The filter must be drawn this frame.
	bool IsActive() const;
	// No areas, no pulse, no blur.
	void ResetEffects();

	QC_GrowingArray<Area> myAreas;
	QC_GrowingArray<Preset> myPresets;
	Settings myTargetSettings;
	Settings myCurrentSettings;
	s32 myValues[3] = {};
	std::string myPresetSource;
	Preset* myDefaultPreset = nullptr; // "WAR" once presets are loaded
	QR_SurfaceInstance* mySurface = nullptr;
	QR_Texture* myTarget = nullptr;
	s32 myIds[2] = {-1, -1};
	s32 myValue = 0;
	f32 myPulseLevel = 0.0f;
	f32 myPulseStart = -100.0f;
	f32 myPulseDuration = 0.0f;
	f32 myPulseStrength = 0.0f;
	bool myEnabled = false;
	f32 myBlurStart = -100.0f;
	f32 myBlurDuration = 0.0f;
	f32 myBlurIntensity = 0.0f;
	f32 myBlurLevel = 0.0f;
	f32 myBlurFactor = 0.0f;
	bool myUseEnvironment = false;
	BlurTuning myBlurTuning;

private:
	static inline TV3D_WarFilter* ourInstance = nullptr;
};
