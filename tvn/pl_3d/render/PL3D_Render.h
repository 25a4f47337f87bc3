// PL3D_Render: the game's owner of the renderer. One instance per process,
// made by CreateEngine when the application sets up its graphics and deleted
// at shutdown (DestroyInstance).
//
// It creates the device renderer through the renderer factory (type 2, or
// type 1 with "dx9", or the renderer without a device, type 0, with
// "3d_nodevice"), turns the game options into the renderer's settings,
// clamps the options to the machine (PL3D_HardwareInfo), applies the machine
// defaults and the default graphics table ("tvn_default_gfx.txt") when the
// options were made for another graphics card, owns the 3D world of the
// loaded map and composes every frame: the world or the menu backdrop, the
// GUI, the console, the screenshot, the second screen. Each set-up ends with
// the "Graphics Setup" report in the log.
//
// The frame of the broadcast build shows the producer's screen on the main
// screen and the world on the second screen; until the producer screen
// exists the main screen draws the world itself, as when the producer
// mirrors the broadcast picture.
//
// Threads: the main thread. CreateEngine, Setup, ChangeSettings, Render,
// UpdateCamera and the destructor hold the renderer's device lock.
// Failure: false or null results, logged where they are found.
#pragma once

#include "QC_Debug.h"
#include "QC_Types.h"
#include "QC_Vector3.h"
#include "QR_Camera.h"

#include <string>
#include <vector>

class Ice;
class PL3D_Backdrop;
class PL3D_Distort_VShader;
class TV3D_BloomManager;
class TV3D_PostFX;
class PL3D_World;
class PLCO_GameOptions;
class PLCO_Map;
class QR_Sprite;
class QR_SurfaceInstance;
class QR_Texture;
class QR_View;
class TV3D_WarFilter;
struct QR_DisplayMode;
struct QR_RenderSettings;
struct SDL_Window;

class PL3D_Overlays;
class PL3D_PauseMode;
class PL3D_Primitives;
class QC_Matrix33;
class QC_Matrix44;
class QR_SurfaceInstance;

// Packs a colour of three 0..255 floats and an alpha (each truncated, its low
// 8 bits) and draws a thick line, not on top.
void PL3D_DebugDrawLine(class PL3D_Render* aRender, const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aWidth,
	const f32 (&aColor)[3], f32 anAlpha);

// What the renderer's memory comes to against the card's (bytes).
struct PL3D_VideoMemoryEstimate
{
	bool myOverFlag = false;
	s64 myTotal = 0;
	s64 myFreeOrExcess = 0; // the excess when over
	s64 myMesh = 0;
	s64 myTexture = 0;
	s64 myFrameBuffer = 0;
};

class PL3D_Render
{
public:
	// The renderer types of "RenderType".
	enum : s32
	{
		RENDER_TYPE_NO_DEVICE = 0,
		RENDER_TYPE_DX9 = 1,
		RENDER_TYPE_DX10 = 2,
	};

	static PL3D_Render* GetInstance() { return ourInstance; }
	// The "myRenderFiles" data node given to CreateEngine (may be null).
	static const Ice* GetRenderFiles() { return ourRenderFiles; }

	// Constructs the instance and runs Init; false (and no instance) when an
	// instance exists already or Init fails ("TECHTEAM: QRender error: %d"
	// and its message logged). The options stay the caller's and must live
	// as long as the instance.
	[[nodiscard]] static bool CreateEngine(const Ice* aRenderFiles, PLCO_GameOptions* anOptions, const char* aFont,
		const char* aFontDefinition, SDL_Window* aWindow);
	// Deletes the instance (the device renderer goes with it).
	static void DestroyInstance();

	// Set by the application when the full-screen mode has been switched
	// during this run; until then every set-up is windowed.
	static inline bool ourFullscreenSwitchedFlag = false;
	// Set by the application for a headless run: it draws on a device
	// without a display, so there is no monitor for a second screen, which
	// is then never wanted (nor its error box shown).
	static inline bool ourNoMonitorFlag = false;
	// Hooks of the layers above, installed by start-up (null: nothing):
	// the player view's developer keys before the world is drawn, the
	// producer's overlays over the broadcast picture.
	static inline void (*ourDebugKeysHook)() = nullptr;
	// The application's GUIs over the world's frame (the application's GUI
	// switch decides; aSecondScreenFlag: a second screen is open, so the
	// main screen is the producer's and shows them anyway).
	static inline void (*ourRenderGuiHook)(bool aSecondScreenFlag) = nullptr;
	// The producer's passes: before the frame's world (its statistics,
	// canvas and camera pictures), and its overlays over the broadcast
	// picture of the second screen (aBroadcastFlag) or over its own screen.
	static inline void (*ourProducerBeforeRenderHook)() = nullptr;
	static inline void (*ourProducerOverlaysHook)(bool aBroadcastFlag) = nullptr;
	// Shows an error box under the caption "Torvane - Pressvane" (the
	// system layer's message box); null: the text goes to the log alone.
	static inline void (*ourErrorBoxHook)(const char* aCaption, const char* aText) = nullptr;
	// The models' expression variables "TIME" and "ETIME": the frame clock's
	// current time and the last frame's elapsed time in seconds, copied at
	// the start of every frame (static: the trees keep their addresses).
	static inline f32 ourExpressionTime = 0.0f;
	static inline f32 ourExpressionElapsed = 0.0f;

	PL3D_Render();
	virtual ~PL3D_Render();
	PL3D_Render(const PL3D_Render&) = delete;
	PL3D_Render& operator=(const PL3D_Render&) = delete;

	// ---- set-up (PL3D_Render.cpp)

	// Creates the device renderer of the type the options ask for, then the
	// first Setup. Called only by CreateEngine.
	[[nodiscard]] bool Init(PLCO_GameOptions* anOptions, const char* aFont, const char* aFontDefinition,
		SDL_Window* aWindow);
	// Options → renderer settings, clamped to the machine; the first time
	// also the renderer's Init, the vertex-shader generators, the view and
	// the console (when a font is given).
	[[nodiscard]] bool Setup(bool aFirstTimeFlag, const char* aFont, const char* aFontDefinition, SDL_Window* aWindow);
	// Setup again with changed options; on success the backdrop and the GUI
	// drawer hear of the new size.
	[[nodiscard]] bool ChangeSettings();
	// Clamps anOptions to the machine's limits (also used by the options
	// screen).
	void VerifyOptions(PLCO_GameOptions& anOptions) const;
	void UpdateMaxFPS();
	void InitLimits();

	// ---- machine defaults (PL3D_RenderDefaults.cpp)

	// Replaces the graphics part of anOptions by the machine's defaults: the
	// hardware class's preset, then the default graphics table.
	void SetDefaultOptions(PLCO_GameOptions& anOptions) const;
	// Applies the table's vendor and card block; false only when the table
	// cannot be opened.
	bool UpdateDefaultOptionsFromFile(PLCO_GameOptions& anOptions, u32 aVendorId, u32 aDeviceId) const;
	// The display modes of the chosen adapter (a temporary renderer without
	// a device when none exists); one 1024 x 768 mode without adapters.
	static std::vector<QR_DisplayMode> GetDisplayModes(s32 anAdapter);
	// True when an option is above what the machine is recommended to run.
	bool AreOptionsTooHigh(const PLCO_GameOptions& anOptions) const;
	// The default graphics table's file name (tests point it elsewhere).
	static inline const char* ourDefaultGfxFile = "tvn_default_gfx.txt";

	// ---- report (PL3D_RenderReport.cpp)

	// The "Graphics Setup" text of the settings in force.
	std::string BuildSetupReport() const;
	// Logs BuildSetupReport as one entry.
	void PrintSetupToDebugFile() const;

	// ---- world and frame (PL3D_RenderFrame.cpp)

	// Makes the world of the map (the existing one when there is one); null
	// when its loading fails.
	PL3D_World* CreateWorld(const PLCO_Map* aMap, const Ice* anAutoPropData, const char* anEnvMapName,
		const char* aBloomFile, const char* aBloomName, const Ice* aWaterData);
	virtual void DestroyWorld();
	// The application's shutdown, before the renderer owner goes: the
	// world's explosion debris stops its thread (nothing without an
	// instance, a world or debris). Under the device lock.
	static void StopWorldThreads();
	PL3D_World* GetWorld() const { return myWorld; }
	// The full-screen render texture "pl_3dview" of the render size.
	bool CreateViewTexture();
	// The post-effect target "pl_3dview"; null when it could not be made.
	QR_Texture* GetViewTexture() const { return myViewTexture; }
	// The main camera's viewport (letterbox) and the world's frame update;
	// aSecondScreenFlag asks for the second screen this frame.
	void UpdateCamera(bool aSecondScreenFlag);
	// One frame: aDrawContentFlag false (an application event pends) or a
	// loading match clear the picture.
	void Render(bool aDrawContentFlag, bool aLoadingFlag);
	void RenderWorld();
	// The world once more from aCamera (the producer's camera widgets): no
	// reflection, automatic props, grass, clouds, sun, tracks, decals,
	// shadows or post effects, the level of detail scaled by aLodFactor;
	// everything is restored afterwards. Nothing with a backdrop, without a
	// world or while the world pass is suspended.
	void RenderExtraView(const QR_Camera& aCamera, f32 aLodFactor);
	bool IsRenderingExtraView() const { return myExtraViewFlag; }
	// Decides whether the second screen exists this frame and selects it.
	bool UpdateSecondScreen(bool aFrameDrawnFlag);
	void RenderSecondScreen();
	// A movie backdrop for a ".bik" name (case ignored); the caller owns it,
	// and it is drawn in place of a world from the next frame on. Null for
	// any other name.
	PL3D_Backdrop* SetBackdrop(const char* aMovieFile, const char* aSubtitleFile);
	// A backdrop made elsewhere (not owned).
	void SetBackdrop(PL3D_Backdrop* aBackdrop) { myBackdrop = aBackdrop; }
	PL3D_Backdrop* GetBackdrop() const { return myBackdrop; }

	// A bitmap (aWidth x aHeight 32-bit pixels, copied) drawn once by the
	// next frame over the rectangle aRect {x0, y0, x1, y1} (fractions of the
	// render target); an extent not above 0 takes the bitmap's own size.
	void AddAppBitmap(const u32* aPixels, s32 aWidth, s32 aHeight, const f32 aRect[4]);
	size_t GetAppBitmapCount() const { return myAppBitmaps.size(); }
	// A debug text at a world position (nothing off the screen, without the
	// GUI drawer or the world) and at a screen position (fractions), with a
	// shadow moved by 0.002 when the shadow colour's alpha is not 0.
	void PrintWorldText(u32 aColor, const f32 (&aPosition)[3], const char* aFormat, ...) QC_PRINTF_FORMAT(4, 5);
	void PrintShadowedText(const f32 (&aPosition)[2], u32 aShadowColor, u32 aColor, const char* aFormat, ...)
		QC_PRINTF_FORMAT(5, 6);
	void PrintScreenText(const f32 (&aPosition)[2], u32 aColor, const char* aFormat, ...) QC_PRINTF_FORMAT(4, 5);

	// ---- frame helpers (PL3D_RenderHelpers.cpp)

	// The frame-rate bar and number (with "ShowFPS", not while loading or
	// with the clock stopped); the rate is measured every frame.
	void RenderFrameRate(bool aLoadingFlag);
	f32 GetFrameRate() const { return myFrameRate; }
	// The height texture "pl_heightmap" (256 x 256) for soft particle edges,
	// made with the world when z-feathering is on without the Direct3D 10
	// path; UpdateHeightTexture fills it from the map's heights.
	void CreateHeightTexture();
	void UpdateHeightTexture();
	// 0.5 x the height at (x, z) + 0.125 x each of its four neighbours a
	// step away; each height at least 0 and the water level.
	static f32 SampleBlurredHeight(const PLCO_Map& aMap, f32 anX, f32 aZ, f32 aStepX, f32 aStepZ);
	// A height as four bytes of 32-unit bands: full bands 255, the band of
	// the rest the rest scaled to 0..255, higher bands 0.
	static void EncodeHeight(f32 aHeight, u8 (&aBytesOut)[4]);

	// Deferred: saved at the end of the next frame; else at once.
	bool TakeScreenshot(const char* aFileName, bool aQualityFlag, bool aDeferredFlag);
	void PowerStatusUpdate();
	void SetGlobalLodFudge(f32 aValue);
	void SetGlobalLodFudgeRelative(f32 aFactor);
	bool IsBloomActive() const;
	// The bloom step of the world's passes and the briefing room: the bloom
	// manager draws while IsBloomActive.
	void RenderBloom();
	static bool IsVeryLowQuality();
	// The mip levels a texture drops for the options' texture quality (0 low,
	// 1 medium, 2 high): high keeps every level, medium drops one, low three.
	static s32 TextureLevelsToSkip(s32 aTextureQuality);
	// The overview picture of the loaded map (256 x 256, from above) into
	// aPath; nothing without a world.
	void RenderOverviewMap(const char* aPath);
	// "DebugDrawTexture": the texture drawn in the top left corner of every
	// frame (null or empty: none); false when no instance can be made of it.
	bool SetDebugTexture(const char* aTextureName);
	// The loaded map's name (its mission's "myName"), the folder of
	// "PL3DRenderMinimap"'s picture; empty: the working folder.
	void SetOverviewMapName(const std::string& aName) { myOverviewMapName = aName; }
	const std::string& GetOverviewMapName() const { return myOverviewMapName; }

	// ---- state read by the layers above

	bool IsFullscreen() const;
	u32 GetWidth() const { return myWidth; }
	u32 GetHeight() const { return myHeight; }
	QR_Camera& GetCamera() { return myCamera; }
	// Places aCamera at aPosition looking along the heading (0 along +z,
	// growing towards +x) and the pitch (positive looking down), in radians:
	// the rows right, up, forward (the viewing axis), position.
	static void PlaceCamera(QR_Camera& aCamera, const f32 (&aPosition)[3], f32 aHeading, f32 aPitch);
	// The card's video memory (from the hardware facts, 64 MB without) against
	// the meshes, textures and the frame buffer (width x height x 8, times the
	// antialiasing level when set).
	static PL3D_VideoMemoryEstimate EstimateVideoMemory();
	// Z-feathering as asked; on: transparency antialiasing mode 1 and the cloud
	// shadows' density saved by the last off back; off: that density saved,
	// mode 0, no cloud shadows. Nothing without an environment or renderer.
	void SetDX10Features(bool anOnFlag);

	// The transparency antialiasing mode ("PL3DCycleTransparencyAA": 0, 1, 2).
	s32 myTransparencyAAMode = 1;
	f32 mySavedCloudShadowDensity = -1.0f;

	// --- Debug shapes (debug/PL3D_Primitives: batches drawn after the world
	// view, emptied each frame; PL3D_RenderPrimitives.cpp) ---
	void DrawBox(u32 aColor, const QC_Vector3f& aHalfExtents, const QC_Matrix44& aTransform, bool aDoubleSidedFlag);
	void DrawSphere(u32 aColor, f32 aX, f32 aY, f32 aZ, f32 aRadius, bool aDoubleSidedFlag);
	void DrawGroundCircle(u32 aColor, f32 aX, f32 aY, f32 aZ, f32 aRadius, f32 aHalfWidth, s32 aSegments);
	void DrawTerrainCircle(f32 aX, f32 aY, f32 aZ, f32 aRadius, f32 aHalfWidth, u32 aColor);
	void DrawGroundCorners(const QC_Matrix33& anOrientation, const QC_Vector3f& aHalfExtents, f32 aX, f32 aY, f32 aZ,
		f32 aBracketSize, u32 aColor);
	void DrawGroundLine(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aWidth, u32 aColor,
		QR_SurfaceInstance* aSurface, bool aTileFlag);
	// A ring of aWidth following the terrain around aCentre (the in-game
	// markers' ring; drawn in every build, like the ground lines).
	void DrawGroundRing(const QC_Vector3f& aCentre, f32 aRadius, f32 aWidth, u32 aColor, QR_SurfaceInstance* aSurface = nullptr);
	void DrawThickLine(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aWidth, u32 aStartColor, u32 anEndColor,
		bool anOnTopFlag);
	void DrawLine(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aWidth, u32 aColor);
	void DrawQuad(u32 aColor, const QC_Vector3f& aA, const QC_Vector3f& aB, const QC_Vector3f& aC, const QC_Vector3f& aD);
	PL3D_Primitives* GetPrimitives() const { return myPrimitives; }

	// --- Screen overlays (overlays/PL3D_Overlays: colour layers faded in and
	// out; PL3D_RenderPrimitives.cpp) ---
	void OverlayFadeIn(s32 anId, u32 aColor, f32 aFadeTime, bool aTopLayerFlag);
	void OverlayFadeOut(s32 anId, f32 aFadeTime);
	// Steps and draws the overlays of a layer (0 over the world and the GUI,
	// 1 over everything) by the frame clock's game step.
	void UpdateOverlays(s32 aLayer);
	PL3D_Overlays* GetOverlays() const { return myOverlays; }
	PLCO_GameOptions* GetOptions() const { return myOptions; }
	u32 GetMaxVideoMemory() const { return myMaxVideoMemory; }
	f32 GetMaxFPS() const { return myMaxFPS; }
	s32 GetSecondScreenId() const { return mySecondScreenId; }
	// The text shown while resources reload.
	void SetReloadingText(const std::wstring& aText) { myReloadingText = aText; }
	const std::wstring& GetReloadingText() const { return myReloadingText; }
	// The map the renderer loads next (the play event sets it).
	void SetMapName(const char* aName) { myMapName = aName ? aName : ""; }
	const std::string& GetMapName() const { return myMapName; }

	// Limits (InitLimits); public for the options screen and the tests.
	u32 myMaxVideoMemory = 0; // bytes
	u32 myMaxWidth = 0;
	u32 myMaxHeight = 0;
	u32 myMaxFSAA = 0;
	u32 myMaxWaterReflectionSize = 0;
	s32 myMaxVertexShaderVersion = 0;
	s32 myMaxPixelShaderVersion = 0;
	u32 myDesktopWidth = 0;
	u32 myDesktopHeight = 0;

	// Console variables of the extra viewport and the frame-rate display.
	bool ExtraViewPort = false;
	s32 ExtraViewPortWidth = 0;
	s32 ExtraViewPortHeight = 0;
	bool myShowFpsFlag = false;
	// Letterbox bars of the scripted camera: each bar's height as a share
	// of the screen.
	bool myLetterboxFlag = false;
	f32 myLetterboxSize = 16.0f / 9.0f;
	bool myWorldPassSuspended = false;
	bool myInEngineMovieFlag = false;
	// The producer mirrors the broadcast picture on the main screen.
	bool myMirrorFlag = false;
	// While set the second screen keeps its picture.
	bool mySecondScreenHoldFlag = false;

private:
	static inline PL3D_Render* ourInstance = nullptr;
	static inline const Ice* ourRenderFiles = nullptr;

	static void PrivErrorBox(const char* aText);
	void PrivFillSettings(QR_RenderSettings& aSettings) const;
	void PrivApplyCommandLine(QR_RenderSettings& aSettings, s32& aMaxMipMaps) const;
	[[nodiscard]] bool PrivFirstTimeDevice(QR_RenderSettings& aSettings, SDL_Window* aWindow);
	void PrivRegisterConsole();
	void PrivClearTarget(u32 aFlags);
	// Draws and empties the frame's debug shapes in the world's view.
	void PrivRenderPrimitiveBatches();
	void PrivRenderWorldBlock(bool& aWorldPassFlag);
	// Whether the second screen is on, asked for this frame and not switched
	// off by the command line; UpdateSecondScreen draws it when the frame
	// drew the world too.
	bool PrivSecondScreenWanted() const;
	void PrivReleaseSecondScreen();
	void PrivDrawAppBitmaps(bool aDrawFlag);

	// An application bitmap of the next frame (pixels of the render target).
	struct AppBitmap
	{
		QR_Sprite* mySprite = nullptr; // owns its surface instance
		f32 myX = 0.0f;
		f32 myY = 0.0f;
		f32 myWidth = 0.0f;
		f32 myHeight = 0.0f;
		s32 myTextureWidth = 0;
		s32 myTextureHeight = 0;
	};
	std::vector<AppBitmap> myAppBitmaps;
	QR_Sprite* myDebugTexture = nullptr; // not owning its instance
	QR_SurfaceInstance* myDebugTextureSurface = nullptr; // owned
	// The frame rate: frames and time of the current half second, the
	// current and previous rate.
	s32 myFrameCount = 0;
	f32 myFrameTime = 0.0f;
	f32 myFrameRate = 0.0f;
	f32 myPreviousFrameRate = 0.0f;
	std::vector<u32> myHeightPixels; // the height texture's copy

	u32 myWidth = 0;
	u32 myHeight = 0;
	QR_Camera myCamera;
	// The debug shapes' batches (debug/PL3D_Primitives), drawn after the
	// world view; owned.
	PL3D_Primitives* myPrimitives = nullptr;
	// The screen overlays; owned.
	PL3D_Overlays* myOverlays = nullptr;
	// The pause picture (overlays/PL3D_PauseMode); owned. Its freeze switch
	// is myWorldPassSuspended.
	PL3D_PauseMode* myPauseMode = nullptr;
	PL3D_Backdrop* myBackdrop = nullptr;
	f32 myLodFudge = 1.0f;
	bool myLodFudgeOverride = false;
	f32 mySavedLodFudge = 1.0f;
	bool myExtraViewPrepared = false;
	PL3D_World* myWorld = nullptr; // owned
	f32 myMaxFPS = 0.0f;
	s32 myViewTextureWidth = 0;
	s32 myViewTextureHeight = 0;
	QR_Texture* myViewTexture = nullptr; // one reference
	TV3D_WarFilter* myWarFilter = nullptr; // owned
	char myScreenshotName[256] = {};
	bool myScreenshotQualityFlag = false;
	QR_View* myView = nullptr; // owned
	PLCO_GameOptions* myOptions = nullptr; // not owned
	bool myConsoleOwnedFlag = false;
	bool myRendererOwnedFlag = false; // Init made the device renderer
	bool myGetYCreatedFlag = false;
	PL3D_Distort_VShader* myDistortShader = nullptr; // made by the first set-up when none existed
	bool myVoidShaderCreatedFlag = false; // the set-up made "VOID_SHADER"
	TV3D_BloomManager* myBloom = nullptr; // likewise
	TV3D_PostFX* myPostFX = nullptr; // owned
	bool myShadowsCreatedFlag = false; // this owner made the shadow manager
	bool myHeatHaze = false;
	std::string myBloomSetupFile;
	std::string myBloomSetupName;
	QR_Camera mySecondScreenCamera;
	bool mySecondScreenCameraSetFlag = false;
	s32 mySecondScreenId = -1;
	bool mySecondScreenOwnSizeFlag = false;
	bool mySecondScreenRequestFlag = false;
	bool mySecondScreenCreatedFlag = false;
	bool mySecondScreenDrawingFlag = false;
	bool myExtraViewFlag = false;
	std::wstring myReloadingText;
	std::string myMapName;
	std::string myOverviewMapName;
	// The full-screen mode of the settings in force (the device itself draws
	// into the window, which the application places).
	bool myFullscreenFlag = false;
};
