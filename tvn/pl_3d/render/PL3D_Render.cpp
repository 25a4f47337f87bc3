// PL3D_Render: construction, the limits, the engine's creation, the set-up
// from the game options and the destruction.
#include "PL3D_Render.h"
#include "PL3D_DecalManager.h"
#include "PL3D_Overlays.h"
#include "PL3D_PauseMode.h"
#include "PL3D_Primitives.h"
#include "PL3D_Tweaker.h"
#include "QR_Surface.h"
#include "TV3D_FogOfWar.h"

#include "PL3D_Backdrop.h"
#include "PL3D_Distort_VShader.h"
#include "PL3D_GetY_VShader.h"
#include "PL3D_HardwareInfo.h"
#include "PL3D_HardwareTests.h"
#include "PL3D_World.h"
#include "PL3D_WorldConsole.h"
#include "Ice.h"
#include "TV3D_BloomManager.h"
#include "TV3D_PostFX.h"
#include "TV3D_Void_VShader.h"
#include "TV3D_ShadowManager.h"
#include "TV3D_UnitTracks.h"
#include "TV3D_WarFilter.h"

#include "PLCO_GameOptions.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QG_GuiDrawer.h"
#include "QI_Time.h"
#include "QR_Console.h"
#include "QR_Error.h"
#include "QR_Expression.h"
#include "QR_ModelEmitterHook.h"
#include "QR_ModelItemDrawer.h"
#include "QR_Render.h"
#include "QR_RenderD3D10.h"
#include "QR_RenderD3D9.h"
#include "QR_RenderDummy.h"
#include "QR_RenderFactory.h"
#include "QR_ShaderCache.h"
#include "QR_Texture.h"
#include "QR_TextureStreaming.h"
#include "QR_View.h"

#include <climits>

namespace
{
	// Indexed by the options' current values (clamped before use).
	const f32 locLodFudgeTable[5] = {0.6f, 0.75f, 0.9f, 1.0f, 1.1f};
	// This table and the next share one index, myParticleEmissionLevel: level 2 gives the emit
	// rate 0.85 and the performance setting 1. A level added to one needs an entry in the other
	// and a higher clamp in Setup.
	const f32 locParticleEmitTable[5] = {0.5f, 0.7f, 0.85f, 1.0f, 1.15f};
	const s32 locParticlePerfTable[5] = {0, 0, 1, 2, 3};
	// Two entries, matching the clamp of myObjectLODLevelMeshLOD to 0..1 in Setup.
	const s32 locMeshPerfTable[2] = {0, 2};

	const u64 locMB = 1048576;

	// The device lock for the scope.
	struct locRenderDeviceLock
	{
		// CreateEngine holds the lock while Setup, or the destructor after a failed Init, takes it
		// again, so the lock has to nest on one thread. Leaving in the destructor covers every
		// early return.
		locRenderDeviceLock() { QR_Render::EnterDeviceLock(); }
		~locRenderDeviceLock() { QR_Render::LeaveDeviceLock(); }
		locRenderDeviceLock(const locRenderDeviceLock&) = delete;
		locRenderDeviceLock& operator=(const locRenderDeviceLock&) = delete;
	};

	// Writes the bounded value back into the option itself, so the caller's options change too. T
	// is deduced from the option and from both bounds, so the bounds need the option's exact type:
	// a plain 0 for an unsigned option does not compile.
	template <typename T>
	void locClampOption(PLCO_GraphicsOption<T>& anOption, T aLow, T aHigh)
	{
		if (anOption.myValue < aLow)
			anOption.myValue = aLow;
		if (anOption.myValue > aHigh)
			anOption.myValue = aHigh;
	}

	// The renderer type the command line asks for.
	s32 locRequestedRendererType()
	{
		// The order decides when both switches are given: "3d_nodevice" wins over "dx9".
		if (QC_CommandLine::IsPresent("3d_nodevice"))
			return PL3D_Render::RENDER_TYPE_NO_DEVICE;
		if (QC_CommandLine::IsPresent("dx9"))
			return PL3D_Render::RENDER_TYPE_DX9;
		return PL3D_Render::RENDER_TYPE_DX10;
	}

	// The world's bloom step.
	void locRenderBloom()
	{
		// Looks the renderer up at each call instead of keeping a pointer, so a call without an
		// instance does nothing.
		if (PL3D_Render* render = PL3D_Render::GetInstance())
			render->RenderBloom();
	}
}

// Builds the parts that need no device; the device and what is drawn with it follow in Init and
// Setup. The first object registers itself in ourInstance, which CreateEngine relies on.
PL3D_Render::PL3D_Render()
{
	if (!ourInstance)
		ourInstance = this;
	// Whether the default device type can run: asked of the driver once.
	PLCO_GameOptions::SetD3D10Query([] {
		static const bool ourSupportedFlag = QR_RenderFactory::IsDirect3D10Supported();
		return ourSupportedFlag;
	});
	// The high byte is the major version: 0x0300 gives grade 3. The value is read at each query,
	// so a later change of the hardware info counts.
	PLCO_GameOptions::SetPixelShaderGradeQuery(
		[] { return u8(PL3D_HardwareInfo::ourInfo.myPixelShaderVersion >> 8); });
	// The second screen's camera: a 200 x 200 inset until it is set up.
	mySecondScreenCamera.SetViewport(0, 48, 200, 200, -1.0f);
	const PL3D_HardwareInfo& info = PL3D_HardwareInfo::ourInfo;
	// Without the early tests' desktop (a program that skipped them) the
	// desktop is found now: a size of 0 would clamp every window to nothing.
	if (info.myDesktopRect[2] <= info.myDesktopRect[0] || info.myDesktopRect[3] <= info.myDesktopRect[1])
		(void)PL3D_HardwareTests::DoEarlyTests();
	// The rectangle holds edges, not a size: left 1920 and right 3840 give a width of 1920. As
	// info is a reference, a rectangle that DoEarlyTests has just filled in is seen here.
	myDesktopWidth = u32(info.myDesktopRect[2] - info.myDesktopRect[0]);
	myDesktopHeight = u32(info.myDesktopRect[3] - info.myDesktopRect[1]);
	InitLimits();
	f32 nearPlane = 0.0f;
	if (QC_CommandLine::GetFloatValue("nearplane", nearPlane))
		PL3D_World::ourGlobals.myNearPlane = nearPlane;
	// Publishes the address of the member, not its value, so the slot follows later changes of
	// myBackdrop. The destructor must withdraw it.
	PL3D_Backdrop::ourRenderSlot = &myBackdrop;
	myPrimitives = new PL3D_Primitives(myCamera);
	myOverlays = new PL3D_Overlays();
	myPauseMode = new PL3D_PauseMode(&myWorldPassSuspended);
}

// Also runs on a half-finished object, when Init has failed, so what Init and Setup create is
// tested or may be null. Statics shared with other classes are reset only where they still refer
// to this object, and the renderer goes last because the things released before it were set up on
// it.
PL3D_Render::~PL3D_Render()
{
	locRenderDeviceLock lock;
	// Reached through myPrimitives, so it has to go first. No null test is needed for
	// myPrimitives: the constructor creates it.
	delete myPrimitives->myDefaultSurface;
	delete myPrimitives;
	myPrimitives = nullptr;
	delete myOverlays;
	myOverlays = nullptr;
	delete myPauseMode;
	myPauseMode = nullptr;
	PL3D_Tweaker::Destroy();
	PrivReleaseSecondScreen();
	PrivDrawAppBitmaps(false);
	(void)SetDebugTexture(nullptr);
	delete myView;
	myView = nullptr;
	if (myViewTexture)
		myViewTexture->Release();
	myViewTexture = nullptr;
	// The "created" flags tell what this object made itself; a shader that existed before is left
	// to its owner.
	if (myGetYCreatedFlag)
		PL3D_GetY_VShader::DestroyInstance();
	if (myDistortShader)
		myDistortShader->Release();
	myDistortShader = nullptr;
	if (myVoidShaderCreatedFlag && TV3D_Void_VShader::ourInstance)
		TV3D_Void_VShader::ourInstance->Release();
	myVoidShaderCreatedFlag = false;
	// Another hook installed in the meantime stays in place.
	if (PL3D_World::ourRenderBloomHook == &locRenderBloom)
		PL3D_World::ourRenderBloomHook = nullptr;
	// The shared pointer is withdrawn before the object is deleted, so it never points to freed
	// memory. If both are null the test holds as well and the assignment changes nothing.
	if (TV3D_BloomManager::ourInstance == myBloom)
		TV3D_BloomManager::ourInstance = nullptr;
	delete myBloom;
	myBloom = nullptr;
	delete myWarFilter;
	myWarFilter = nullptr;
	DestroyWorld();
	if (myShadowsCreatedFlag)
		TV3D_ShadowManager::Destroy();
	if (TV3D_PostFX::ourInstance == myPostFX)
		TV3D_PostFX::ourInstance = nullptr;
	delete myPostFX;
	myPostFX = nullptr;
	if (PL3D_World::ourGraphicsOptions == myOptions)
		PL3D_World::ourGraphicsOptions = nullptr;
	// A console that existed before Setup was not created here and is left alone.
	if (myConsoleOwnedFlag)
		delete QR_Console::ourConsole;
	if (PL3D_Backdrop::ourRenderSlot == &myBackdrop)
		PL3D_Backdrop::ourRenderSlot = nullptr;
	// The flag is set before the renderer is created, so a creation that failed halfway is cleaned
	// up here too. A renderer that Init found already running stays.
	if (myRendererOwnedFlag)
		QR_Render::DestroyRenderer();
	if (ourInstance == this)
		ourInstance = nullptr;
}

// Turns the hardware info into the upper bounds that VerifyOptions applies, so it has to run
// before the first Setup.
void PL3D_Render::InitLimits()
{
	const PL3D_HardwareInfo& info = PL3D_HardwareInfo::ourInfo;
	const u32 video = info.myVideoMemory;
	// 4096 MB are 4294967296 bytes, one more than a u32 holds, so from there on the limit is the
	// largest u32. 512 MB give 536870912. Anything below 32 MB, including 0 for an unknown size,
	// counts as 32 MB.
	if (video >= 4096)
		myMaxVideoMemory = UINT_MAX;
	else if (video < 32)
		myMaxVideoMemory = 32 * u32(locMB);
	else
		myMaxVideoMemory = video * u32(locMB);
	myMaxWidth = UINT_MAX;
	myMaxHeight = UINT_MAX;
	myMaxFSAA = u32(info.myMaxMultisample);
	myMaxVertexShaderVersion = 0;
	// An index, not a version: 0x0300 gives 1, 0x0104 gives 0. VerifyOptions and Setup compare the
	// options with this index.
	myMaxPixelShaderVersion = info.myPixelShaderVersion >= 0x200 ? 1 : 0;
	// The bounds are inclusive: 32 MB gives 256, 64 MB gives 512, 65 MB gives 1024. An unknown
	// size of 0 ends at 256.
	myMaxWaterReflectionSize = video <= 32 ? 256 : (video <= 64 ? 512 : 1024);
}

// Creates the single instance and sets it up; an existing one makes it return false with nothing
// changed. The pointer to the render files is stored, not a copy, and Setup reads through it, so
// the files must outlive the engine's use of them.
bool PL3D_Render::CreateEngine(const Ice* aRenderFiles, PLCO_GameOptions* anOptions, const char* aFont,
	const char* aFontDefinition, SDL_Window* aWindow)
{
	if (ourInstance)
		return false;
	locRenderDeviceLock lock;
	ourRenderFiles = aRenderFiles;
	PL3D_DecalManager::ourRenderFiles = aRenderFiles;
	TV3D_UnitTracks::ourRenderFiles = aRenderFiles;
	// The result is not stored because the constructor puts the object into ourInstance, which the
	// test at the top has shown to be null.
	new PL3D_Render();
	if (!ourInstance->Init(anOptions, aFont, aFontDefinition, aWindow))
	{
		QC_ERROR("TECHTEAM: QRender error: %d", QR_Error::GetLastError());
		QC_ERROR("TECHTEAM: QRender error message: %s", QR_Error::GetErrorDetails());
		// The failed renderer's error stays for the caller's start-up code.
		const s32 code = QR_Error::GetLastError();
		// The error code is read before this line because the destruction can replace the last
		// error. It is set again afterwards only if it was not 0 and has changed.
		delete ourInstance;
		ourInstance = nullptr;
		if (code != 0 && QR_Error::GetLastError() != code)
			QR_Error::SetQRenderError2(code, __LINE__, __FILE__);
		return false;
	}
	return ourInstance != nullptr;
}

// Deleting null does nothing, so a second call, or one without an engine, has no effect.
void PL3D_Render::DestroyInstance()
{
	delete ourInstance;
	ourInstance = nullptr;
}

// Creates a renderer only when none exists, then runs the first Setup. It frees nothing on
// failure: CreateEngine deletes the object, and the ownership flags tell the destructor what to
// undo. The options are kept by pointer and changed by Setup.
bool PL3D_Render::Init(PLCO_GameOptions* anOptions, const char* aFont, const char* aFontDefinition,
	SDL_Window* aWindow)
{
	myOptions = anOptions;
	myHeatHaze = anOptions && anOptions->myPostFXHeatHazeFlag.myValue;
	if (!QR_Render::ourRenderer)
	{
		QR_ModelEmitterHook::Install();
		QR_ModelItemDrawer::Install();
		const s32 type = locRequestedRendererType();
		if (type == RENDER_TYPE_NO_DEVICE)
			QR_RenderDummy::Register();
		else if (type == RENDER_TYPE_DX9)
			QR_RenderD3D9::Register();
		else
		{
			QR_RenderD3D10::Register();
			// Returning here leaves myRendererOwnedFlag false, as no renderer has been created
			// yet.
			if (!QR_RenderFactory::IsDirect3D10Supported())
			{
				QC_LOG("QR_RENDERTYPE_D3D10 is not supported, but is required for the pressvane");
				PrivErrorBox("DirectX 10 rendering does not seem to be supported, but is required for the pressvane");
				return false;
			}
		}
		if (type != RENDER_TYPE_NO_DEVICE)
			QR_RenderD3D10::ourContext = nullptr;
		QR_AdapterRequest request;
		request.myFlags[0] = 1;
		request.myFlags[1] = 1;
		// Set before the call, so that the destructor also calls DestroyRenderer when
		// CreateRenderer fails.
		myRendererOwnedFlag = true;
		if (!QR_RenderFactory::CreateRenderer(&request, type))
			return false;
	}
	QR_Render* render = QR_Render::ourRenderer;
	if (QC_CommandLine::IsPresent("notexpooling"))
	{
		// A renderer that is not a QR_RenderD3D gives null, and the switch is then ignored.
		if (QR_RenderD3D* device = dynamic_cast<QR_RenderD3D*>(render))
			device->EnableTexturePooling(false);
	}
	// The sign bit marks a debug runtime and the lower 31 bits are the version: 0x80000020 is
	// negative and is logged as "32 (DEBUG)".
	const s32 sdk = render->GetSDKVersion();
	QC_LOG("Renderer Created - D3D version: %04x, SDK version: %d%s.", render->GetD3DVersion(), sdk & 0x7FFFFFFF,
		sdk < 0 ? " (DEBUG)" : "");
	return Setup(true, aFont, aFontDefinition, aWindow);
}

// Lowers the options in place to what the limits allow. The order matters: the shader version is
// capped before the tests that depend on it, and the final width and height must be known before
// the memory for anti-aliasing is worked out.
void PL3D_Render::VerifyOptions(PLCO_GameOptions& anOptions) const
{
	if (anOptions.myUsePixelShaderVersion > myMaxPixelShaderVersion)
		anOptions.myUsePixelShaderVersion = myMaxPixelShaderVersion;
	if (anOptions.myUseVertexShaderVersion > myMaxVertexShaderVersion)
		anOptions.myUseVertexShaderVersion = myMaxVertexShaderVersion;
	if (anOptions.myWaterReflectionSize.myValue > myMaxWaterReflectionSize)
		anOptions.myWaterReflectionSize.myValue = myMaxWaterReflectionSize;
	// InitLimits sets both to the largest u32, which bounds nothing; the values below apply only
	// if one of them is 0.
	u32 maxWidth = myMaxWidth;
	u32 maxHeight = myMaxHeight;
	if (maxWidth == 0 || maxHeight == 0)
	{
		QC_LOG("graphical limits was %dx%d", s32(maxWidth), s32(maxHeight));
		maxWidth = 1024;
		maxHeight = 768;
	}
	if (anOptions.myWidth > maxWidth)
		anOptions.myWidth = maxWidth;
	// The desktop bounds windows only; a full-screen size may differ from the desktop's.
	if (!anOptions.myFullscreenFlag)
	{
		if (anOptions.myWidth > myDesktopWidth)
			anOptions.myWidth = myDesktopWidth;
		if (anOptions.myHeight > myDesktopHeight)
			anOptions.myHeight = myDesktopHeight;
	}
	if (anOptions.myHeight > maxHeight)
		anOptions.myHeight = maxHeight;
	if (anOptions.myFSAA.myValue > myMaxFSAA)
		anOptions.myFSAA.myValue = myMaxFSAA;
	// A size of 0 can come from the options or from a bound above. Replacing it also keeps the
	// divisor below from being 0.
	if (anOptions.myWidth == 0 || anOptions.myHeight == 0)
	{
		QC_LOG("attempted options was %dx%d", s32(anOptions.myWidth), s32(anOptions.myHeight));
		anOptions.myWidth = 1024;
		anOptions.myHeight = 768;
	}
	// The memory left for anti-aliasing, in signed arithmetic: a budget below
	// zero allows no anti-aliasing at all (an unsigned one would wrap to a
	// huge value and allow any).
	const s64 pixels8 = s64(anOptions.myWidth) * s64(anOptions.myHeight) * 8;
	if (pixels8 != 0)
	{
		// The texture share halves with each step down: quality 2 counts 20 MB, 1 counts 10 MB, 0
		// counts 5 MB. Quality 3 would give a shift of -1, which is undefined, so the test keeps
		// the full 20 MB.
		const s32 shift = 2 - anOptions.myTextureQuality.myValue;
		const s64 textures = (shift >= 0 && shift < 32) ? (s64(20971520) >> shift) : s64(20971520);
		// With 64 MB, quality 2 and 1024 x 768, pixels8 is 6291456 and 24117248 bytes remain, so
		// the budget is 3. With 32 MB the remainder is -9437184, the quotient -1, and
		// anti-aliasing is switched off.
		const s64 budget = (s64(myMaxVideoMemory) - textures - pixels8 - 15728640) / pixels8;
		const u32 allowed = budget > 0 ? u32(budget < s64(UINT_MAX) ? budget : s64(UINT_MAX)) : 0;
		if (anOptions.myFSAA.myValue > allowed)
			anOptions.myFSAA.myValue = allowed;
	}
	// myPostFXFlag is the master switch: without it the single effects are cleared too, so code
	// that reads just one of them gets the right answer.
	if (!anOptions.myPostFXFlag.myValue)
	{
		anOptions.myPostFXSoftShadowsFlag.myValue = false;
		anOptions.myPostFXBloomFlag.myValue = false;
		anOptions.myPostFXHeatHazeFlag.myValue = false;
	}
	if (anOptions.myUsePixelShaderVersion < 1)
	{
		anOptions.myZFeatherFlag.myValue = false;
		anOptions.myPostFXFlag.myValue = false;
		anOptions.myPostFXSoftShadowsFlag.myValue = false;
		anOptions.myPostFXBloomFlag.myValue = false;
		anOptions.myPostFXHeatHazeFlag.myValue = false;
		anOptions.myTransparencyAAFlag.myValue = false;
		anOptions.myCratersFlag.myValue = false;
	}
	const u64 memory = PL3D_HardwareInfo::ourInfo.myPhysicalMemory;
	// The bounds are 700 MB and 900 MB; the level picks the preset that caps both texture
	// qualities. 800 MB gives level 2, 900 MB and more gives -1, no cap. A size of 0 falls under
	// level 1.
	const s32 level = memory < 734003200ull ? 1 : (memory < 943718400ull ? 2 : -1);
	if (level >= 0)
	{
		if (anOptions.myTextureQuality.myValue > anOptions.myTextureQuality.myPresets[level])
			anOptions.myTextureQuality.myValue = anOptions.myTextureQuality.myPresets[level];
		if (anOptions.myTerrainTextureQuality.myValue > anOptions.myTerrainTextureQuality.myPresets[level])
			anOptions.myTerrainTextureQuality.myValue = anOptions.myTerrainTextureQuality.myPresets[level];
	}
}

// Sets the limit in two forms: frames per second here and the shortest frame time in QI_Time.
// Option 3 gives 30 and 1/30 s. Option 0, missing options and unknown values give 0 and -1.
// Without a QI_Time just myMaxFPS changes.
void PL3D_Render::UpdateMaxFPS()
{
	const s32 value = myOptions ? myOptions->myMaxFPS.myValue : 0;
	f32 minFrameTime = -1.0f;
	switch (value)
	{
	case 0:
		myMaxFPS = 0.0f;
		break;
	case 1:
		minFrameTime = 1.0f / 15.0f;
		myMaxFPS = 15.0f;
		break;
	case 2:
		minFrameTime = 0.05f;
		myMaxFPS = 20.0f;
		break;
	case 3:
		minFrameTime = 1.0f / 30.0f;
		myMaxFPS = 30.0f;
		break;
	default:
		myMaxFPS = 0.0f;
		QC_LOG("Ignoring unexpected maxFPS in game options: %d", value);
		break;
	}
	if (QI_Time* time = QI_Time::GetInstance())
		time->myMinFrameTime = minFrameTime;
}

// Needs myOptions and values already bounded: the table lookups below do no range check, so Setup
// verifies and clamps first.
void PL3D_Render::PrivFillSettings(QR_RenderSettings& aSettings) const
{
	const PLCO_GameOptions& options = *myOptions;
	aSettings.myAdapterIndex = s32(PL3D_HardwareInfo::ourInfo.myAdapter);
	aSettings.myWindowX = options.myXPos;
	aSettings.myWindowY = options.myYPos;
	aSettings.myWidth = s32(options.myWidth);
	aSettings.myHeight = s32(options.myHeight);
	aSettings.myBitDepth = 32;
	const u32 fsaa = options.myFSAA.myValue;
	// One option value carries two settings. An even value is the sample count itself: 4 gives 4
	// and level 0. 9 and 17 give 4 samples with level 8 and 16. Any other odd value, such as 3,
	// turns anti-aliasing off.
	if (fsaa % 2 == 0)
	{
		aSettings.myFSAA = s32(fsaa);
		aSettings.myCSAALevel = 0;
	}
	else if (fsaa == 9 || fsaa == 17)
	{
		aSettings.myFSAA = 4;
		aSettings.myCSAALevel = s32(fsaa) - 1;
	}
	else
	{
		aSettings.myFSAA = 0;
		aSettings.myCSAALevel = 0;
	}
	aSettings.myFullscreen = options.myFullscreenFlag;
	aSettings.myStencilBuffer = true;
	aSettings.myAlphaBuffer = true;
	aSettings.myVSync = options.myVSyncFlag;
	aSettings.myForceSyncFrame = options.myForcePipelineSync;
	// A stability factor asks for a sync of 1 only if the options name no value of their own.
	if (aSettings.myForceSyncFrame == 0 && options.myStabilityFactor != 0)
		aSettings.myForceSyncFrame = 1;
	aSettings.myGlobalLodFudgeValue = locLodFudgeTable[options.myObjectLODLevelDistance.myValue];
	aSettings.myGlobalParticleEmitRate = locParticleEmitTable[options.myParticleEmissionLevel.myValue];
	aSettings.myParticlesPerfSetting = locParticlePerfTable[options.myParticleEmissionLevel.myValue];
	aSettings.myDisplayAdjust[0] = f32(options.myBrightnessValue) * 0.1f;
	aSettings.myDisplayAdjust[2] = f32(options.myGammaValue) * 0.1f;
	aSettings.myRefreshRate = s32(options.myRefreshRate);
	aSettings.myMeshPerfSetting = locMeshPerfTable[options.myObjectLODLevelMeshLOD.myValue];
	aSettings.myRenderWindows = options.myDisplayWindowsMesh.myValue;
	aSettings.myRenderDetails = options.myDisplayDetailMesh.myValue;
	const s32 surface = options.mySurfaceQuality.myValue;
	// A value outside 0..3 leaves the default of QR_RenderSettings in place. The two shader caps
	// below work the same way: they are written only when the option is under the bound.
	if (surface >= 0 && surface <= 3)
		aSettings.mySurfacePerfSetting = surface;
	if (options.myUseVertexShaderVersion < 0)
		aSettings.myVertexShaderVersionCap = 0;
	if (options.myUsePixelShaderVersion < 1)
		aSettings.myPixelShaderVersionCap = 0x101;
	aSettings.myTextureQuality = TextureLevelsToSkip(options.myTextureQuality.myValue);
	aSettings.myAnisoFilteringValue = s32(options.myAnisotropicFiltering.myValue);
	aSettings.myMipMapLodBias = 0.0f;
}

// Gives the number of levels to drop, the reverse of the quality: 0 gives 3, 1 gives 1, 2 and more
// give 0.
s32 PL3D_Render::TextureLevelsToSkip(s32 aTextureQuality)
{
	// The lowest quality drops a third level; a value above high (a hand-made
	// options file) keeps every level.
	if (aTextureQuality <= 0)
		return 3;
	return aTextureQuality >= 2 ? 0 : 2 - aTextureQuality;
}

// Runs after PrivFillSettings, so a switch wins over the option. Only the settings change, not the
// options, so the switches are applied again at each Setup.
void PL3D_Render::PrivApplyCommandLine(QR_RenderSettings& aSettings, s32& aMaxMipMaps) const
{
	s32 value = 0;
	f32 floatValue = 0.0f;
	if (QC_CommandLine::GetIntValue("3d_af", value))
		aSettings.myAnisoFilteringValue = value;
	if (QC_CommandLine::GetIntValue("3d_fsaa", value))
		aSettings.myFSAA = value;
	if (QC_CommandLine::GetIntValue("3d_forcesync", value))
		aSettings.myForceSyncFrame = value;
	if (QC_CommandLine::GetFloatValue("3d_mipbias", floatValue))
		aSettings.myMipMapLodBias = floatValue;
	if (QC_CommandLine::IsPresent("3d_vsync_on"))
		aSettings.myVSync = true;
	else if (QC_CommandLine::IsPresent("3d_vsync_off"))
		aSettings.myVSync = false;
	if (QC_CommandLine::GetIntValue("3d_tex_quality", value))
		aSettings.myTextureQuality = value;
	if (QC_CommandLine::GetIntValue("3d_maxmipmaps", value))
		aMaxMipMaps = value;
	// Chosen after "3d_af" has been read, since it depends on the final anisotropy value.
	aSettings.myTextureFilterMethod =
		aSettings.myAnisoFilteringValue > 0 ? 6 : (myOptions->myTextureQuality.myValue == 2 ? 5 : 3);
	// Comes last so that it also overrides the switches above, such as "3d_fsaa" or
	// "3d_vsync_off".
	if (QC_CommandLine::IsPresent("safemode"))
	{
		aSettings.myWindowX = 0;
		aSettings.myWindowY = 0;
		aSettings.myWidth = 800;
		aSettings.myHeight = 600;
		aSettings.myVSync = true;
		aSettings.myRefreshRate = 60;
		aSettings.myTextureQuality = 2;
		aSettings.myMipMapLodBias = 0.0f;
		aSettings.myFSAA = 0;
		aSettings.myCSAALevel = 0;
		aSettings.myTextureFilterMethod = 3;
	}
}

// Only a failed device start returns false; a shader that cannot be created just leaves its flag
// or pointer unset. The device has to be initialised before the shaders and the view are made.
bool PL3D_Render::PrivFirstTimeDevice(QR_RenderSettings& aSettings, SDL_Window* aWindow)
{
	aSettings.myWindowHandle = aWindow;
	if (!QR_Render::ourRenderer->Init(aSettings))
		return false;
	// The height-following generator ("GETY") and the distortion generator
	// ("DISTORT"), each when none exists yet.
	if (!PL3D_GetY_VShader::ourInstance)
		myGetYCreatedFlag = PL3D_GetY_VShader::CreateInstance();
	if (!PL3D_Distort_VShader::ourInstance)
		myDistortShader = new PL3D_Distort_VShader();
	// The void polygons' shader ("VOID_SHADER").
	if (!TV3D_Void_VShader::ourInstance)
		myVoidShaderCreatedFlag = TV3D_Void_VShader::Create();
	// The bloom set-up the world's frame and "Bloom.Enable" reach.
	if (!TV3D_BloomManager::ourInstance)
	{
		// The shared pointer is set after Create, so others reach the object once it has been set
		// up.
		myBloom = new TV3D_BloomManager();
		myBloom->Create();
		TV3D_BloomManager::ourInstance = myBloom;
	}
	PL3D_World::ourRenderBloomHook = &locRenderBloom;
	myView = new QR_View(nullptr);
	return true;
}

// Runs once with aFirstTimeFlag true, which creates the device, console and resources, and again
// for each change of settings, which updates them. The settings are built in a fixed order:
// options verified, copied, then overridden by the command line, then fitted to the window. A
// false return can leave part of the work done.
bool PL3D_Render::Setup(bool aFirstTimeFlag, const char* aFont, const char* aFontDefinition, SDL_Window* aWindow)
{
	locRenderDeviceLock lock;
	QR_Render* render = QR_Render::ourRenderer;
	if (!render || !myOptions)
		return false;
	PLCO_GameOptions& options = *myOptions;
	QR_RenderSettings settings;
	const PL3D_HardwareInfo& info = PL3D_HardwareInfo::ourInfo;
	// When the stored ids differ from the card found, the defaults are loaded first, so the checks
	// below work on them.
	if (options.myGraphicsCardId[0] != info.myDeviceId || options.myGraphicsCardId[1] != info.myVendorId)
		SetDefaultOptions(options);
	VerifyOptions(options);
	// The upper bounds are the last indices of the tables PrivFillSettings reads: 4, 4 and 1. This
	// must stay ahead of that call.
	locClampOption(options.myParticleEmissionLevel, 0u, 4u);
	locClampOption(options.myObjectLODLevelDistance, 0u, 4u);
	locClampOption(options.myObjectLODLevelMeshLOD, 0u, 1u);
	PrivFillSettings(settings);
	s32 maxMipMaps = 5;
	// The shader cache is on from the first set-up on, unless the command
	// line gives "shadercache" the value 0.
	if (aFirstTimeFlag)
	{
		s32 cacheSwitch = 1;
		QR_ShaderCache::ourEnabledFlag = !QC_CommandLine::GetIntValue("shadercache", cacheSwitch) || cacheSwitch != 0;
	}
	UpdateMaxFPS();
	PowerStatusUpdate();
	ExtraViewPort = true;
	PrivApplyCommandLine(settings, maxMipMaps);
	(void)maxMipMaps;
	if (myMaxPixelShaderVersion < 1)
		options.myPostFXFlag.myValue = false;
	// The first set-up of a run is windowed; a window is never larger than
	// the desktop.
	if (!ourFullscreenSwitchedFlag)
		settings.myFullscreen = false;
	// VerifyOptions holds only windowed options to the desktop. Options that ask for full screen
	// arrive with their full size and may just have been made a window, so the size is checked
	// again.
	if (!settings.myFullscreen)
	{
		if (u32(settings.myWidth) > myDesktopWidth)
			settings.myWidth = s32(myDesktopWidth);
		if (u32(settings.myHeight) > myDesktopHeight)
			settings.myHeight = s32(myDesktopHeight);
	}
	// The window layer makes the window full screen; the device draws into
	// it as into any window.
	myFullscreenFlag = settings.myFullscreen;
	// Cleared only after myFullscreenFlag has taken the value, which is what IsFullscreen reports.
	settings.myFullscreen = false;
	if (aFirstTimeFlag)
	{
		if (!PrivFirstTimeDevice(settings, aWindow))
			return false;
	}
	else
	{
		// Later set-ups pass no window and start from fresh settings, so the handle is carried
		// over from the running renderer.
		settings.myWindowHandle = render->mySettings.myWindowHandle;
		if (!render->Update(settings))
			return false;
	}
	// Tests what the renderer reports, not what was asked for: PrivFillSettings requests a stencil
	// buffer each time.
	if (!render->mySettings.myStencilBuffer)
	{
		QC_LOG("PL3D_Render::Setup(): no stencilbuffer found");
		return false;
	}
	// The size is read back from the renderer, so the camera and the world use the one in effect.
	myWidth = u32(render->mySettings.myWidth);
	myHeight = u32(render->mySettings.myHeight);
	if (render->BeginScene())
	{
		const s32 rect[4] = {0, 0, s32(myWidth), s32(myHeight)};
		render->Clear(rect, QR_CLEAR_COLOR | QR_CLEAR_STENCIL, 0, 1.0f, 127);
		render->EndScene();
	}
	myLodFudge = render->mySettings.myGlobalLodFudgeValue;
	myLodFudgeOverride = false;
	myCamera.SetViewport(0, 0, s32(myWidth), s32(myHeight), -1.0f);
	if (aFirstTimeFlag && aFont && aFontDefinition)
	{
		if (!QR_Console::ourConsole)
		{
			if (!PL3D_Console::Create(aFont, aFontDefinition))
			{
				QC_LOG("PL3D_Console::Create() failed.");
				return false;
			}
			myConsoleOwnedFlag = true;
		}
		PrivRegisterConsole();
		PL3D_Tweaker::Create();
	}
	if (aFirstTimeFlag)
		myPauseMode->CreateResources(ourRenderFiles);
	if (QR_ExpContext* expressions = QR_ExpContext::Get(); aFirstTimeFlag && expressions)
	{
		// The context gets the addresses of two static members, so later changes of their values
		// need no new call. Done at the first set-up only, to avoid adding the names twice.
		expressions->AddVariable("TIME", &ourExpressionTime);
		expressions->AddVariable("ETIME", &ourExpressionElapsed);
	}
	(void)CreateViewTexture();
	render->mySettings.myZFeather = options.myZFeatherFlag.myValue;
	// Rebuilt at each set-up; the first time the pointer is null and the delete does nothing.
	delete myWarFilter;
	myWarFilter = new TV3D_WarFilter();
	myWarFilter->Create(QR_Console::ourConsole);
	const bool streamingFlag = options.myTextureQuality.myValue != 0;
	s32 streaming = 0;
	// A given "tex_streaming" decides alone, in both directions. Without it streaming is off just
	// for texture quality 0.
	QR_TextureStreaming::ourOptionFlag =
		QC_CommandLine::GetIntValue("tex_streaming", streaming) ? streaming != 0 : streamingFlag;
	QR_TextureStreaming::ourCandidateSize = 65536;
	if (QC_CommandLine::IsPresent("benchmark") || QC_CommandLine::IsPresent("benchmarksaveandexit")
		|| QC_CommandLine::IsPresent("showfps"))
		myShowFpsFlag = true;
	// Tested second, so "noshowfps" wins over the three switches above.
	if (QC_CommandLine::IsPresent("noshowfps"))
		myShowFpsFlag = false;
	// The global shader defines of the options.
	if (options.myTransparencyAAFlag.myValue)
		(void)render->AddShaderDefine("AlphaToCoverageEnabled");
	else
		(void)render->RemoveShaderDefine("AlphaToCoverageEnabled");
	// Each define is removed in the other branch, because a define from an earlier set-up would
	// otherwise outlast a changed option.
	if (options.myCloudShadowsFlag.myValue && QR_Render::ourRendererType == QR_RENDERER_D3D10)
		(void)render->AddShaderDefine("CloudShadowsEnabled");
	else
		(void)render->RemoveShaderDefine("CloudShadowsEnabled");
	if (options.myPostFXFlag.myValue && options.myPostFXSoftShadowsFlag.myValue)
		(void)render->AddShaderDefine("SOFT_SHADOWS");
	else
		(void)render->RemoveShaderDefine("SOFT_SHADOWS");
	// The shadows: the mode from the options, the manager with the render
	// files' surfaces once, the post effects' targets for this screen.
	TV3D_ShadowManager::ourShadowMode = options.myShadowQuality.myValue != 0 ? 1 : 0;
	// The soft-shadow switch the world's frame reads ("Shadows.SoftEnabled")
	// follows the option at each set-up, so an applied change shows.
	PL3D_RenderTuning::ourTuning.myShadowsSoftEnabledFlag = options.myPostFXSoftShadowsFlag.myValue;
	if (!TV3D_ShadowManager::GetInstance())
	{
		// A missing member and an empty one both lead to the default name.
		auto name = [](const char* aMember, const char* aDefault) {
			const char* value = Ice::GetMemberValue(ourRenderFiles, aMember, Ice::FAIL_SILENT);
			return value && value[0] ? value : aDefault;
		};
		// A failure is logged but does not stop the set-up, and the flag then keeps the destructor
		// from destroying a manager that was not created.
		myShadowsCreatedFlag = TV3D_ShadowManager::Create(name("myStencilSurface", "surfaces/game/stencil_shadow.sur"),
			name("myDefaultBlobTexture", "effects/shadows/blob_shadow.tga"),
			name("myBlobSurface", "surfaces/game/blob_shadow.sur"));
		if (!myShadowsCreatedFlag)
			QC_LOG("TECHTEAM: PL3D_World::Init(): failed to init shadows container.");
	}
	if (!myPostFX)
	{
		myPostFX = new TV3D_PostFX();
		TV3D_PostFX::ourInstance = myPostFX;
	}
	// Releases the old targets before Create makes new ones; the object itself stays, so
	// ourInstance remains valid over a change of settings.
	myPostFX->Release();
	// The post effects need the high pixel-shader level: index 1 of the
	// owner's levels (shader model 2 and up; 0 is the low one).
	TV3D_PostFX::ourCapabilityFlag = myMaxPixelShaderVersion >= 1 && options.myPostFXFlag.myValue;
	(void)myPostFX->Create();
	// The world reads the options and the screen size through these.
	PL3D_World::ourGraphicsOptions = myOptions;
	PL3D_World::ourScreenWidth = s32(myWidth);
	PL3D_World::ourScreenHeight = s32(myHeight);
	PrintSetupToDebugFile();
	return true;
}

// Applies changed options to the running device. The backdrop, the GUI and the fog of war are told
// only after Setup has succeeded, when the new size is in place; on failure they are not told at
// all.
bool PL3D_Render::ChangeSettings()
{
	locRenderDeviceLock lock;
	if (!Setup(false, nullptr, nullptr, nullptr))
		return false;
	if (myBackdrop)
		myBackdrop->OnSettingsChanged();
	if (QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance())
		drawer->ChangeResolution(false);
	// The fog of war's picture is drawn again under the new settings.
	if (TV3D_FogOfWar* fogOfWar = TV3D_FogOfWar::GetInstance())
		fogOfWar->RequestClear();
	return true;
}

// The mode meant for the window layer. The renderer's own settings cannot answer this, as Setup
// hands it a windowed mode each time.
bool PL3D_Render::IsFullscreen() const
{
	return myFullscreenFlag;
}

// Without a hook the text goes to the error log and the title is dropped.
void PL3D_Render::PrivErrorBox(const char* aText)
{
	if (ourErrorBoxHook)
		ourErrorBoxHook("Torvane - Pressvane", aText);
	else
		QC_ERROR("%s", aText);
}
