// PLCO_GameOptions: every setting of the options screens that is not a key
// binding (display, sound and voice chat, camera, interface switches and the
// graphics settings), as one plain block of values inside the player profile.
// The options screens, the renderer set-up and the sound set-up read and
// change the fields directly and copy the whole block to compare or cancel.
//
// The graphics settings are records of a current value and five presets, one
// per quality level (0 very low .. 4 very high): choosing a level copies its
// presets, and GetQualityLevel classifies the current values back into a
// level or custom (5). The defaults are level 3.
//
// The block is stored in "Game Options - Divizizar.txt" in the user folder
// (the command-line switch "options" names another file there); the layout
// is written out beside Save in the source.
//
// Questions to other subsystems go through hooks that start-up installs:
// whether the Direct3D 10 renderer contract can be honoured (the renderer
// factory; without a hook, what the OpenGL 4.5 back end offers: yes), the
// pixel-shader grade of the hardware tests (without a hook: 0, not tested),
// and whether a wireless service was found. Battery state comes from the
// power hook of QC_System.
//
// Main thread only. Save and Load return false on failure; the block is then
// unchanged (Load) and the old file untouched (Save).
#pragma once

#include "QC_StrFwd.h"
#include "QC_Types.h"

// One graphics setting: the current value and its preset per quality level.
template <typename T>
struct PLCO_GraphicsOption
{
	enum { LEVEL_COUNT = 5 };

	T myValue;
	T myPresets[LEVEL_COUNT];

	bool operator==(const PLCO_GraphicsOption&) const = default;
};

typedef PLCO_GraphicsOption<bool> PLCO_GraphicsSwitch;

class PLCO_GameOptions
{
public:
	enum : s32
	{
		QUALITY_VERY_LOW = 0,
		QUALITY_LOW = 1,
		QUALITY_MEDIUM = 2,
		QUALITY_HIGH = 3,
		QUALITY_VERY_HIGH = 4,
		QUALITY_CUSTOM = 5,
		QUALITY_LEVEL_COUNT = 5,
		DEFAULT_QUALITY_LEVEL = QUALITY_HIGH,
	};
	enum : s32
	{
		SUBTITLES_NONE = 0,
		SUBTITLES_INGAME_ONLY = 1,
		SUBTITLES_ALL = 2,
	};
	enum : u32
	{
		CUSTOM_COLOR_COUNT = 8,
		FIRST_TIME_TIP_COUNT = 4,
	};

	// Answers whether the Direct3D 10 renderer contract can be used here.
	typedef bool (*D3D10Query)();
	// The hardware tests' pixel-shader grade: 0 until they have run.
	typedef u8 (*PixelShaderGradeQuery)();

	// The defaults (SetDefaultGraphicsOptions).
	PLCO_GameOptions();

	// Fills every graphics record (presets and current values), then
	// SetNonGraphicsDefaults.
	void SetDefaultGraphicsOptions();
	// The defaults of every other field, from the default settings file when
	// one is loaded (PLCO_DefaultSettings), else fixed values; then quality
	// level 3.
	void SetNonGraphicsDefaults();
	// Resets the chosen groups only: camera (speeds, height), game (battery,
	// wireless and interface switches, icon scales) and audio (volumes, voice
	// chat, subtitles).
	void ResetToDefaults(bool aCameraFlag, bool aGameFlag, bool anAudioFlag);

	// Copies the level's presets into the current values (a level outside 0
	// to 4 copies nothing), sets the pixel shader version for the level and
	// switches Direct3D 10 off when it cannot be honoured. True when that
	// check ran and answered yes; false when it answered no or did not run.
	bool SetQualityLevel(s32 aLevel);
	// 0 to 4 for the first level whose presets the current values equal,
	// QUALITY_CUSTOM for none.
	s32 GetQualityLevel() const;
	// 0 to 3, a coarse grade of the graphics load.
	s32 GetScoreGrade() const;
	// 0 for "NONE", 1 for "INGAME_ONLY", 2 for "ALL" (exact); 1 for anything
	// else, null included.
	static s32 GetSubtitleMode(const char* aName);

	// The options file: "Game Options - Divizizar.txt" in the user folder, or
	// the name given with "options". Returns aOut's text (empty when the user
	// folder cannot be found).
	static const char* GetFilePath(QC_Str<char>& aOut);
	// Writes the options file; false when it cannot be written.
	[[nodiscard]] bool Save() const;
	[[nodiscard]] bool Save(const char* aPath) const;
	// Reads the options file over the values in memory (keys missing from
	// the file keep their values), then applies the command-line switches
	// "width", "height" and "stabilityfactor". False when the file cannot be
	// read; the block is then unchanged.
	[[nodiscard]] bool Load();
	[[nodiscard]] bool Load(const char* aPath);

	// Hooks; null restores the default answer.
	static void SetD3D10Query(D3D10Query aQuery);
	static void SetPixelShaderGradeQuery(PixelShaderGradeQuery aQuery);
	// Start-up tells whether a wireless service was found (default: no).
	static void SetWirelessServiceFound(bool aFoundFlag);
	// What the installed hooks answer.
	static bool IsD3D10Available();
	static u8 GetPixelShaderGrade();
	// The renderer of this platform: the OpenGL 4.5 back end fulfils the
	// Direct3D 10 contract, so: true.
	static bool IsD3D10AvailableOnThisPlatform();

	// Field by field (padding between fields never counts).
	bool operator==(const PLCO_GameOptions&) const = default;

	// The fields, in the block's order. Colours are 0 (none) or 0xFFRRGGBB.
	u32 myGraphicsCardId[2];
	s32 myAdapterId;
	s32 myBrightnessValue;
	s32 myGammaValue;
	s32 myXPos;
	s32 myYPos;
	u32 myWidth;
	u32 myHeight;
	u32 myRefreshRate;
	// Volumes 0 to 10.
	u32 mySoundEffectsVolume;
	u32 myMusicVolume;
	u32 myMovieVolume;
	u32 myVoiceVolume;
	u32 myVoipInVolume;
	u32 myVoipOutVolume;
	f32 myVoipThreshold;
	u32 mySoundTroubleShootingValue;
	u32 myCameraRotateSpeedModifier;
	u32 myCameraMoveSpeedModifier;
	u32 myCameraMaxHeight;
	s32 myForcePipelineSync;
	s32 myUseVertexShaderVersion;
	// 0 or 1.
	s32 myUsePixelShaderVersion;
	// SUBTITLES_NONE, SUBTITLES_INGAME_ONLY or SUBTITLES_ALL.
	s32 myShowCutsceneSubtitles;
	bool myFullscreenFlag;
	bool myAlternativeColorProfileFlag;
	bool myVSyncFlag;
	bool myQualityScreenShotsFlag;
	bool myAutoActivateVoipFlag;
	bool myMuteVOIPFlag;
	bool myHighlightOnVOIPFlag;
	u32 myCustomColors[CUSTOM_COLOR_COUNT];
	bool myShowBatteryLevelsFlag;
	bool myACOfflineMode;
	bool myShowWirelessFlag;
	bool myShowAllHealthbarsFlag;
	bool myDisableHelpTipsFlag;
	bool mySkipTutorialFlag;
	bool myDisableFirstTimeTipFlags[FIRST_TIME_TIP_COUNT];
	bool myRotatingMinimapFlag;
	bool myDualScreenFlag;
	bool myAlwaysShowObjectiveTextFlag;
	// 0 to 100 when set from the command line.
	s32 myStabilityFactor;
	f32 myUnitWorldIconScale;
	f32 myUnitBarIconScale;
	bool myUseMoodChangesFlag;
	u32 myDualScreenWidth;
	u32 myDualScreenHeight;

	PLCO_GraphicsOption<u32> myFSAA;
	PLCO_GraphicsOption<u32> myPhysicsDetail;
	PLCO_GraphicsOption<u32> myAnisotropicFiltering;
	PLCO_GraphicsOption<u32> myObjectLODLevelDistance;
	PLCO_GraphicsOption<u32> myObjectLODLevelMeshLOD;
	PLCO_GraphicsOption<u32> myParticleEmissionLevel;
	PLCO_GraphicsOption<u32> myWaterReflectionSize;
	PLCO_GraphicsOption<u32> myWiresQuality;
	PLCO_GraphicsOption<f32> mySpeedTreeLodFactor;
	PLCO_GraphicsOption<s32> myShadowQuality;
	PLCO_GraphicsOption<s32> myWaterQuality;
	PLCO_GraphicsOption<s32> myTextureQuality;
	PLCO_GraphicsOption<s32> myTerrainTextureQuality;
	PLCO_GraphicsOption<s32> myUITextureQuality;
	PLCO_GraphicsOption<s32> myUnitTracksLength;

	PLCO_GraphicsSwitch myUseHighestLod;
	PLCO_GraphicsSwitch myDisplayWindowsMesh;
	PLCO_GraphicsSwitch myDisplayDetailMesh;
	PLCO_GraphicsSwitch myWreckFxFlag;
	PLCO_GraphicsSwitch myUnitTracksFlag;
	PLCO_GraphicsSwitch myDecalsFlag;
	PLCO_GraphicsSwitch myAutopropsFlag;
	PLCO_GraphicsSwitch myGrassFlag;
	PLCO_GraphicsSwitch myCratersFlag;
	PLCO_GraphicsSwitch myHighQualityTerrainFlag;
	PLCO_GraphicsSwitch myWaterReflectClouds;
	PLCO_GraphicsSwitch myWaterReflectUnits;
	PLCO_GraphicsSwitch myWaterReflectProps;
	PLCO_GraphicsSwitch myWaterReflectEffects;
	PLCO_GraphicsSwitch myWaterCrestsFlag;
	PLCO_GraphicsSwitch myWaterTrailsFlag;
	PLCO_GraphicsSwitch myRoadsFlag;
	PLCO_GraphicsSwitch myCloudsFlag;
	PLCO_GraphicsSwitch myCameraWarpEffectFlag;
	PLCO_GraphicsSwitch myZFeatherFlag;
	PLCO_GraphicsSwitch myParticlePhysicsFlag;
	PLCO_GraphicsSwitch myPostFXFlag;
	PLCO_GraphicsSwitch myPostFXSoftShadowsFlag;
	PLCO_GraphicsSwitch myPostFXBloomFlag;
	PLCO_GraphicsSwitch myPostFXHeatHazeFlag;
	PLCO_GraphicsSwitch mySpeedTreeShadowsFlag;
	PLCO_GraphicsSwitch mySpeedtreeHQShadersFlag;
	PLCO_GraphicsSwitch myTransparencyAAFlag;
	PLCO_GraphicsSwitch myVeryLowQualityFlag;

	PLCO_GraphicsOption<s32> mySurfaceQuality;
	// Never set by a level nor compared.
	PLCO_GraphicsOption<s32> myMaxFPS;

	PLCO_GraphicsSwitch myDX10Flag;
	PLCO_GraphicsSwitch myCloudShadowsFlag;
	PLCO_GraphicsSwitch myQuadCoreLineOfSight;
	// Always false; neither stored nor used.
	PLCO_GraphicsSwitch mySpareSwitch;
	PLCO_GraphicsSwitch myExplosionDebris;
	// Never set by a level nor compared.
	PLCO_GraphicsSwitch myHighResVideoRecording;

private:
	// Every graphics record, with its name and how a quality level treats it.
	template <typename Self, typename Visitor>
	static void PrivVisitRecords(Self& anOptions, Visitor& aVisitor);
	// Every line of the options file, in the file's order.
	template <typename Self, typename Visitor>
	static void PrivVisitFileLines(Self& anOptions, Visitor& aVisitor);

	void PrivSetFixedDefaults();
	void PrivSetCameraDefaults();
	void PrivSetSystemFlags();
	void PrivSetGameDefaults();
	void PrivSetAudioDefaults();
	void PrivApplyCommandLine();
};
