// TV3D_WarFilter: the full-screen colour grade of the 3D view. It
// desaturates, re-levels and adds noise to the picture by an amount that
// follows the map's mood (or the base grade of the mission's post-effect
// data) and the filter areas near the camera: explosions, nuclear strikes
// and scripts place short-lived areas of a named preset, and while the
// camera is near one the picture drifts towards that preset. Explosions near
// the camera add a blur that decays, camera effects start a flash, and the
// areas give a battle sound level (0..1) the view's ambience reads.
//
// The renderer owner makes and creates one filter at every set-up (the
// newest is the current one, GetInstance) and destroys it; the world
// updates it every frame and draws it over the copied picture
// ("pl_3dview") through "surfaces/game/desaturate.sur" while IsActive; the
// player view loads the presets ("effects/bloom/warfilter.ini" unless the
// mission names its own), the base grade and the blur tuning.
//
// The presets file is outside input: section lines "[name]" (names of up to
// 63 characters, a taken name skipped with its line), then "key number"
// lines; every line end (CR LF or LF) is stripped; blanks are the bytes up to
// 32 (never one of 128 and above).
//
// Times are seconds of the frame clock (QI_Time::ourCurrentTime). Main
// thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

#include <string>

class Ice;
class QR_Console;
class QR_SurfaceInstance;
class QR_View;
struct QR_RenderStates;

// Strength, saturation, levels red, green, blue, levels low, levels high,
// noise.
struct TV3D_WarFilterGrade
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

// A named preset, and a placed area (a copy with a position and an age).
struct TV3D_WarFilterPreset
{
	TV3D_WarFilterGrade myGrade;
	char myName[64] = {};
	f32 myPosition[3] = {};
	f32 myRadius = 0.0f;
	f32 mySoundRadius = 0.0f;
	f32 myLifetime = 0.0f;
	f32 myAge = 0.0f;
};

// "WarFilter.Mood.Enable", "WarFilter.Custom.*", the two custom grades and
// the blur's tuning.
struct TV3D_WarFilterTuning
{
	s32 myMoodEnable = 1;
	s32 myCustomEnable = 0;
	s32 myCustomToggleHighend = 0;
	TV3D_WarFilterGrade myLowend;
	TV3D_WarFilterGrade myHighend;
	f32 myBlurFalloffExponent = 5.0f;
	f32 myInputTimeScale = 1.5f;
	f32 myInputIntensityScale = 150.0f;
};

class TV3D_WarFilter
{
public:
	// The console variables of the filter, one set for the process.
	static inline TV3D_WarFilterTuning ourTuning;

	// The renderer's custom constants the pass reads: the three slots of
	// Constants, then the noise's origin and span, then the viewport's place
	// on the screen (fractions).
	static constexpr s32 CONSTANT_FIRST = 1;

	// The pixel shader's constants of one draw (three float4 slots) and the
	// pass it takes: what Render hands the renderer.
	struct Constants
	{
		f32 mySlots[3][4] = {};
		bool myBlurFlag = false;
	};

	// Empty lists and the defaults; the new filter becomes the current one.
	TV3D_WarFilter();
	// A deleted current filter leaves no current filter.
	~TV3D_WarFilter();
	TV3D_WarFilter(const TV3D_WarFilter&) = delete;
	TV3D_WarFilter& operator=(const TV3D_WarFilter&) = delete;

	static TV3D_WarFilter* GetInstance() { return ourInstance; }

	// The view, the render states and the surface over "pl_3dview", its two
	// passes (-1 without them or below shader level 2), the console
	// variables when aConsole is given; enabled.
	void Create(QR_Console* aConsole);
	void Destroy();
	// Empties the presets and reads aFileName's (a missing file: none).
	bool LoadPresets(const char* aFileName);
	// Reads the presets from a text in memory (the file's reader, tests).
	void ReadPresets(const char* aText, u32 aLength);
	// The base grade from a post-effect data node (0 for a missing member);
	// the current grade starts from it; a null node only marks the filter
	// initialised.
	void ReadBaseValues(const Ice* aNode);
	// The blur tuning of "TweakParameters.myWarfilterBlurSettings", when
	// the node has it.
	void ReadBlurSettings(const Ice* aNode);
	// The mood variables the update reads.
	void RegisterMoodVariables();
	// The first preset whose name equals aName ignoring case; null none.
	TV3D_WarFilterPreset* FindPreset(const char* aName);
	// Places a copy of the named preset at aPosition (age 0); an unknown
	// name logs "Couldn't find war filter preset %s." and adds nothing.
	bool AddArea(const f32 (&aPosition)[3], const char* aPresetName);
	// A blur of proximity a and rest b replaces the running one when it is
	// stronger than what is left of it.
	void AddBlur(f32 aProximity, f32 aRest);
	void StartFlash(f32 anIntensity, f32 aDuration);
	void RemoveAllAreas();
	// No areas, no sound, no flash, no blur (the view's world reset).
	void Reset();
	// Also no presets, the default grades, not initialised (the view's
	// shutdown).
	void ResetValues();
	void SetEnabled(bool anEnabledFlag) { myEnabledFlag = anEnabledFlag; }
	bool IsEnabled() const { return myEnabledFlag; }
	// Enabled, with a surface, and a grade strong enough or a flash or blur
	// running.
	bool IsActive() const;
	// The current grade from the custom grade, the mood or the base, then
	// the areas, the sound level and the blur of this frame.
	void Update(const f32 (&aCameraPosition)[3]);
	// The constants of this frame's draw (clamps and stores the current
	// grade; the flash draws its random numbers); aTextureSize is the view
	// texture's width and height.
	Constants ComputeConstants(const f32 (&aTextureSize)[2]);
	// The full-screen pass over the current view's viewport.
	void Render();

	QC_GrowingArray<TV3D_WarFilterPreset> myAreas;
	QC_GrowingArray<TV3D_WarFilterPreset> myPresets;
	TV3D_WarFilterGrade myBaseGrade;
	TV3D_WarFilterGrade myCurrentGrade;
	f32 myCameraPosition[3] = {};
	std::string myPresetsFile;
	QR_View* myView = nullptr;
	QR_SurfaceInstance* mySurface = nullptr;
	s32 myBlurPass = -1; // "BlurDesaturatePass"
	s32 myPlainPass = -1; // "DesaturatePass"
	QR_RenderStates* myRenderStates = nullptr;
	f32 mySoundLevel = 0.0f;
	f32 myFlashStart = -100.0f;
	f32 myFlashDuration = 0.0f;
	f32 myFlashIntensity = 0.0f;
	bool myEnabledFlag = true;
	f32 myBlurStart = -100.0f;
	f32 myBlurDuration = 0.0f;
	f32 myBlurIntensity = 0.0f;
	f32 myBlurAmount = 0.0f;
	f32 myBlurRemaining = 0.0f;
	bool myInitialisedFlag = false;
	bool myConsoleFlag = false; // registered the current grade's entries

private:
	static inline TV3D_WarFilter* ourInstance = nullptr;
};
