// PL3D_Render: the frame helpers, the console registrations and the
// overview-map export.
#include "PL3D_Render.h"
#include "PL3D_StatCommands.h"
#include "TV3D_FogOfWar.h"

#include "PL3D_ClientMetrics.h"
#include "PL3D_HardwareInfo.h"
#include "PL3D_World.h"
#include "PL3D_WorldFrame.h"
#include "TV3D_BloomManager.h"
#include "TV3D_Water.h"
#include "PL3D_Environment.h"

#include "Ice.h"
#include "PLCO_GameOptions.h"
#include "QC_Debug.h"
#include "QC_Image.h"
#include "QC_ImageFactory.h"
#include "QF_File.h"
#include "QC_Str.h"
#include "QC_StrConvert.h"
#include "QI_Time.h"
#include "QR_Console.h"
#include "QR_DecalManager.h"
#include "QR_MainObject.h"
#include "QR_Render.h"
#include "QR_Texture.h"
#include "QR_Sprite.h"
#include "QR_Surface.h"
#include "QS2_File.h"
#include "PLCO_Directory.h"
#include "QG_GuiDrawer.h"
#include "PLCO_Map.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
	// "ReloadAllTextures": every surface, then every texture from its file
	// again; a reload that fails gives the console's failure line.
	bool locReloadAllTexturesCommand(char* /*anArguments*/)
	{
		// Without a renderer there is nothing to reload, and that counts as success.
		return !QR_Render::ourRenderer || QR_Render::ourRenderer->ReloadSurfacesAndTextures();
	}

	// "SoundDump": the sound files' list to the log.
	bool locSoundDumpCommand(char* anArguments)
	{
		QS2_File::DebugDumpFiles();
		// The handlers answer in the buffer that brought their arguments, so any argument has to
		// be read before the reply is written.
		std::snprintf(anArguments, QR_Console::TEXT_SIZE, "Debug dumping sound files");
		return true;
	}

	// "DebugDrawTexture <name>": the texture drawn in the top left corner of
	// every frame; no name switches it off.
	bool locDebugDrawTextureCommand(char* anArguments, uintptr_t aUserValue)
	{
		// The user value is the render object's address, given at registration in
		// PrivRegisterConsole.
		PL3D_Render* render = reinterpret_cast<PL3D_Render*>(aUserValue);
		const bool offFlag = !anArguments || !anArguments[0];
		// The texture is set before the reply below overwrites the buffer, since the name lies in
		// that same buffer.
		const bool resultFlag = render && render->SetDebugTexture(offFlag ? nullptr : anArguments);
		if (offFlag && anArguments)
			std::snprintf(anArguments, QR_Console::TEXT_SIZE, "DebugDrawTexture off");
		return resultFlag;
	}

	// The same as DebugDrawTexture without a name, but the buffer is left as it came and the
	// result is true even without a render object.
	bool locDebugStopDrawTextureCommand(char* /*anArguments*/, uintptr_t aUserValue)
	{
		if (PL3D_Render* render = reinterpret_cast<PL3D_Render*>(aUserValue))
			(void)render->SetDebugTexture(nullptr);
		return true;
	}

	bool locVideoMemoryCommand(char* anArguments)
	{
		const PL3D_VideoMemoryEstimate estimate = PL3D_Render::EstimateVideoMemory();
		// The shift by 20 turns bytes into whole megabytes, rounded down. With 256 MB in total and
		// 300 MB in use the free part reads "-44mb": the sign comes from the flag, the figure from
		// the excess.
		std::snprintf(anArguments, QR_Console::TEXT_SIZE,
			"VRAM: total: %dmb, free: %c%dmb, mesh: %dmb, tex: %dmb, framebuffer: %dmb", s32(estimate.myTotal >> 20),
			estimate.myOverFlag ? '-' : ' ', s32(estimate.myFreeOrExcess >> 20), s32(estimate.myMesh >> 20),
			s32(estimate.myTexture >> 20), s32(estimate.myFrameBuffer >> 20));
		return true;
	}

	// The soft shadows, bloom and clouds are the atmosphere's and have no
	// memory of their own yet; the water's is what its set-up allocated; the
	// decals' is the renderer's decal manager's (its textures and meshes
	// together).
	bool locMiscMemoryCommand(char* anArguments)
	{
		const f64 mib = 1.0 / f64(1 << 20);
		const QR_DecalManager* decals = QR_DecalManager::ourManager;
		const TV3D_Water* water = TV3D_Water::GetInstance();
		std::snprintf(anArguments, QR_Console::TEXT_SIZE,
			"MiscFXMemoryStats: SoftShadows(%.1fmb) Bloom(%.1fmb) Water(%.1fmb) Clouds(%.2fmb) "
			"Decals(Tex(%.1fmb)Mesh(%.2fmb))",
			0.0, 0.0, water ? f64(water->myMemoryUsed) * mib : 0.0, 0.0,
			decals ? f64(decals->GetMemoryUsage()) * mib : 0.0, 0.0);
		return true;
	}

	// "SetShadowFactor [f]": the environment's shadow factor, then its value.
	bool locShadowFactorCommand(char* anArguments)
	{
		PL3D_Environment* environment = PL3D_Environment::ourEnvironment;
		if (!environment)
		{
			anArguments[0] = 0;
			return true;
		}
		f32 factor = 0.0f;
		// Without a number the factor is left alone and the command just shows it.
		if (std::sscanf(anArguments, "%f", &factor) == 1)
		{
			// Base, current and target all get the factor, so none of the three sets keeps an
			// older one.
			environment->myBase.myShadowFactor = factor;
			environment->myCurrent.myShadowFactor = factor;
			environment->myTarget.myShadowFactor = factor;
		}
		std::snprintf(anArguments, QR_Console::TEXT_SIZE, "Shadow factor = %f", f64(environment->myCurrent.myShadowFactor));
		return true;
	}

	// "SetSunAMB r g b": the environment's ambient colour, alpha 255, not
	// clamped (each value keeps its low byte).
	bool locSunAmbientCommand(char* anArguments)
	{
		s32 rgb[3] = {};
		PL3D_Environment* environment = PL3D_Environment::ourEnvironment;
		// The numbers are parsed before the buffer is emptied for the reply. Fewer than three
		// change nothing.
		const bool parsedFlag = std::sscanf(anArguments, "%d %d %d", &rgb[0], &rgb[1], &rgb[2]) == 3;
		anArguments[0] = 0;
		if (!parsedFlag || !environment)
			return true;
		// Keeping the low byte makes 300 into 44 and -1 into 255. The same masked value is used
		// for the floats below, so the packed colour and the light agree.
		environment->myAmbientColor = 0xFF000000u | (u32(rgb[0] & 0xFF) << 16) | (u32(rgb[1] & 0xFF) << 8) | u32(rgb[2] & 0xFF);
		for (s32 k = 0; k < 3; ++k)
		{
			const f32 value = f32(rgb[k] & 0xFF) / 255.0f;
			environment->myAmbientLight[k] = value;
			environment->myBase.myAmbient[k] = value;
			environment->myCurrent.myAmbient[k] = value;
			environment->myTarget.myAmbient[k] = value;
		}
		return true;
	}

	// "SetSunDir x y z": the world's sun direction (normalised); without three
	// numbers or a world the usage line with the map's direction.
	bool locSunDirectionCommand(char* anArguments)
	{
		f32 direction[3] = {};
		PL3D_World* world = PL3D_World::ourInstance;
		// The world is tested first, so without one the text is not parsed and the usage line
		// follows.
		if (world && std::sscanf(anArguments, "%f %f %f", &direction[0], &direction[1], &direction[2]) == 3)
		{
			world->SetSunDirection(direction);
			anArguments[0] = 0;
			return true;
		}
		// The direction shown stays all zero when no map is loaded.
		QC_Vector3f current(0.0f, 0.0f, 0.0f);
		if (const PLCO_Map* map = PLCO_Map::GetInstance())
			current = map->GetDirectionalLight().myDirection;
		std::snprintf(anArguments, QR_Console::TEXT_SIZE,
			"usage: SetSunDir 0.5 -0.5 0.0 (current sundir: (%.1f,%.1f,%.1f))", f64(current.x), f64(current.y),
			f64(current.z));
		return true;
	}

	// "SetSunRGB r g b": the map's sun colour, each value clamped to 1..255.
	bool locSunColorCommand(char* anArguments)
	{
		s32 rgb[3] = {};
		const bool parsedFlag = std::sscanf(anArguments, "%d %d %d", &rgb[0], &rgb[1], &rgb[2]) == 3;
		anArguments[0] = 0;
		PL3D_World* world = PL3D_World::ourInstance;
		if (!parsedFlag || !world)
			return true;
		u32 packed = 0;
		// Each value is clamped before it is added, so it cannot spill into its neighbour: 300 128
		// 0 becomes 0xFF8001, the 0 being raised to 1.
		for (const s32 value : rgb)
			packed = (packed << 8) | u32(std::clamp(value, 1, 255));
		world->SetSunColor(packed);
		return true;
	}

	// "SetSunOverbright f": the map's sun overbright factor; nothing without
	// a number.
	bool locSunOverbrightCommand(char* anArguments)
	{
		f32 factor = 0.0f;
		const bool parsedFlag = std::sscanf(anArguments, "%f", &factor) == 1;
		anArguments[0] = 0;
		// Both the number and a world are needed; otherwise the command ends with an empty reply
		// and no change.
		if (parsedFlag && PL3D_World::ourInstance)
			PL3D_World::ourInstance->SetSunOverbrightAndUpdate(factor);
		return true;
	}

	// "SetSunPlainColors": a white sun over an even grey ambient, no
	// overbright.
	bool locSunPlainColorsCommand(char* anArguments)
	{
		anArguments[0] = 0;
		if (PL3D_World::ourInstance)
			PL3D_World::ourInstance->ResetLights();
		return true;
	}

	// "Bloom.Enable [text]": on unless the text is absent or exactly "0";
	// false without a bloom set-up.
	bool locBloomEnableCommand(char* anArguments)
	{
		TV3D_BloomManager* bloom = TV3D_BloomManager::ourInstance;
		if (!bloom)
			return false;
		// The comparison is with the text, not a number, so "00" and "off" both switch the bloom
		// on.
		bloom->myEnabledFlag = anArguments[0] != 0 && std::strcmp(anArguments, "0") != 0;
		anArguments[0] = 0;
		return true;
	}

	// "PL3DCycleTransparencyAA": 0 -> 1 -> 2 -> 0.
	bool locCycleTransparencyCommand(char* anArguments, uintptr_t aUserValue)
	{
		PL3D_Render* render = reinterpret_cast<PL3D_Render*>(aUserValue);
		if (render)
			render->myTransparencyAAMode = (render->myTransparencyAAMode + 1) % 3;
		// The reply shows the mode after the step, or 0 when there is no render object.
		std::snprintf(anArguments, QR_Console::TEXT_SIZE, "Current mode: %d", render ? render->myTransparencyAAMode : 0);
		return true;
	}

	// "DX10Features [n]": with a number on when it is not 0; without one the
	// opposite of the z-feathering in force.
	bool locDx10FeaturesCommand(char* anArguments, uintptr_t aUserValue)
	{
		PL3D_Render* render = reinterpret_cast<PL3D_Render*>(aUserValue);
		s32 value = 0;
		// Whether a number was given is kept apart from its value, because 0 means off while no
		// number means toggle.
		const bool numberFlag = std::sscanf(anArguments, "%d", &value) == 1;
		anArguments[0] = 0;
		if (!render || !QR_Render::ourRenderer)
			return true;
		// Going through SetDX10Features, rather than writing the setting, keeps the transparency
		// mode and the cloud shadows in step with it.
		render->SetDX10Features(numberFlag ? value != 0 : !QR_Render::ourRenderer->mySettings.myZFeather);
		return true;
	}

	// "QR_Resize": the device rebuilt at its position and size (the stored
	// width lowered by one so the renderer sees a change).
	bool locResizeCommand(char* anArguments)
	{
		anArguments[0] = 0;
		if (QR_Render* render = QR_Render::ourRenderer)
		{
			// The settings are copied before the width is lowered, so Resize is called with the
			// true width and not the changed one.
			const QR_RenderSettings settings = render->mySettings;
			--render->mySettings.myWidth;
			(void)render->Resize(settings.myWindowX, settings.myWindowY, settings.myWidth, settings.myHeight);
		}
		return true;
	}

	// "PL3DRenderMinimap": the loaded map's overview picture,
	// "maps/<map>/OverviewExtendedMap.tga".
	bool locSaveOverviewMapCommand(char* anArguments, uintptr_t aUserValue)
	{
		PL3D_Render* render = reinterpret_cast<PL3D_Render*>(aUserValue);
		std::string path;
		// Without a map name the path has no folder part and the picture goes to the working
		// folder.
		if (render && !render->GetOverviewMapName().empty())
			path = "maps/" + render->GetOverviewMapName() + "/";
		path += "OverviewExtendedMap.tga";
		if (render)
			render->RenderOverviewMap(path.c_str());
		std::snprintf(anArguments, QR_Console::TEXT_SIZE, "saved %s!", path.c_str());
		return true;
	}
}

// Registers the commands and variables, then runs the key binding files. Without a console neither
// happens. Several entries carry this object's address, so it has to outlive their use by the
// console.
void PL3D_Render::PrivRegisterConsole()
{
	QR_Console* console = QR_Console::ourConsole;
	if (!console)
		return;
	console->AddCommand("ReloadAllTextures", &locReloadAllTexturesCommand);
	PL3D_StatCommands::Register(*console, &myCamera);
	console->AddCommand("QR_VRAMStats", &locVideoMemoryCommand);
	console->AddCommand("MiscFXMemoryStats", &locMiscMemoryCommand);
	console->AddCommand("SetShadowFactor", &locShadowFactorCommand);
	console->AddCommand("SetSunAMB", &locSunAmbientCommand);
	console->AddCommand("SetSunDir", &locSunDirectionCommand);
	console->AddCommand("SetSunRGB", &locSunColorCommand);
	console->AddCommand("SetSunOverbright", &locSunOverbrightCommand);
	console->AddCommand("SetSunPlainColors", &locSunPlainColorsCommand);
	console->AddCommand("Bloom.Enable", &locBloomEnableCommand);
	TV3D_BloomManager::RegisterCommands(*console);
	console->AddCommand("QR_Resize", &locResizeCommand);
	console->AddCommandWithData("PL3DCycleTransparencyAA", &locCycleTransparencyCommand, reinterpret_cast<uintptr_t>(this));
	console->AddCommandWithData("DX10Features", &locDx10FeaturesCommand, reinterpret_cast<uintptr_t>(this));
	// These variables point straight into the renderer's settings, so they can be offered only
	// when a renderer exists at this time.
	if (QR_Render* render = QR_Render::ourRenderer)
	{
		console->AddVariable("QR_GPUSyncFrame", &render->mySettings.myForceSyncFrame);
		// This variable changes the setting alone, whereas DX10Features also changes the
		// transparency mode and the cloud shadow density.
		console->AddVariable("ZFeather.On", &render->mySettings.myZFeather);
		console->AddVariable("QR_GlobalLodFudgeObjects", &render->mySettings.myGlobalLodFudgeValue);
		console->AddVariable("QR_GlobalParticleEmitRate", &render->mySettings.myGlobalParticleEmitRate);
	}
	console->AddVariable("ExtraViewPort", &ExtraViewPort);
	console->AddVariable("ExtraViewPortWidth", &ExtraViewPortWidth);
	console->AddVariable("ExtraViewPortHeight", &ExtraViewPortHeight);
	console->AddVariable("ShowFPS", &myShowFpsFlag);
	console->AddVariable("RenderType", &QR_Render::ourRendererType);
	console->AddVariable("NumGPU", reinterpret_cast<s32*>(&PL3D_HardwareInfo::ourInfo.myGpuCount));
	console->AddVariable("LockCulling", &QR_Camera::ourLockCullingFlag);
	console->AddVariable("PerMeshCullingRadius", &QR_MainObject::ourPerMeshCullingRadius);
	console->AddCommand("SoundDump", &locSoundDumpCommand);
	console->AddCommandWithData("DebugDrawTexture", &locDebugDrawTextureCommand, reinterpret_cast<uintptr_t>(this));
	console->AddCommandWithData("DebugStopDrawTexture", &locDebugStopDrawTextureCommand,
		reinterpret_cast<uintptr_t>(this));
	console->AddCommandWithData("PL3DRenderMinimap", &locSaveOverviewMapCommand, reinterpret_cast<uintptr_t>(this));
	// The key bindings: the working folder's file, then the documents
	// folder's.
	const char* bindings = "tvnkeybindings-divizizar.txt";
	// The files run after all registrations above, so their lines can use those commands and
	// variables. The documents folder's file comes second and can replace what the first one set.
	if (QC_FileExists(bindings))
		console->ExecFile(bindings);
	QC_Str<char> documents;
	if (PLCO_Directory::GetDocumentsFilePath(documents, bindings) && QC_FileExists(documents.GetText()))
		console->ExecFile(documents.GetText());
}

// Replaces the texture that Render draws over each frame. No name, or an empty one, just removes
// it and counts as success; a surface or sprite that cannot be made gives false.
bool PL3D_Render::SetDebugTexture(const char* aTextureName)
{
	// The sprite goes before the surface it was made from, and both pointers are cleared so that a
	// failure below leaves nothing stale for Render to draw.
	if (myDebugTexture)
		QR_Sprite::Destroy(myDebugTexture);
	myDebugTexture = nullptr;
	if (myDebugTextureSurface)
		delete myDebugTextureSurface;
	myDebugTextureSurface = nullptr;
	if (!aTextureName || !aTextureName[0])
		return true;
	myDebugTextureSurface = QR_Surface::GetInstanceWithTexture("INTERNAL_SOLID", aTextureName);
	if (!myDebugTextureSurface)
		return false;
	myDebugTexture = QR_Sprite::Create(myDebugTextureSurface);
	return myDebugTexture != nullptr;
}

// Saves the screen at once, or notes the name so that Render saves it at the end of its next frame
// with everything drawn.
bool PL3D_Render::TakeScreenshot(const char* aFileName, bool aQualityFlag, bool aDeferredFlag)
{
	QR_Render* render = QR_Render::ourRenderer;
	if (!render || !aFileName)
		return false;
	if (aDeferredFlag)
	{
		// An empty name stands for no request in Render. There is room for one name only, so a
		// second request before the next frame replaces the first, and a name too long for the
		// buffer is cut.
		std::snprintf(myScreenshotName, sizeof(myScreenshotName), "%s", aFileName);
		myScreenshotQualityFlag = aQualityFlag;
		return true;
	}
	// The frame under the name as it is: a JPEG for a ".jpg" name.
	return render->SaveScreenshot(aFileName, true, false);
}

// Slows the game down on a laptop running from its battery, if the option asks for it. In every
// other case UpdateMaxFPS sets the limit.
void PL3D_Render::PowerStatusUpdate()
{
	if (myOptions && myOptions->myACOfflineMode)
	{
		bool laptopFlag = false;
		bool batteryFlag = false;
		PL3D_ClientMetrics::ReadPowerStatus(laptopFlag, batteryFlag);
		if (laptopFlag && batteryFlag)
		{
			QC_LOG("Laptop power is offline.");
			QI_Time* time = QI_Time::GetInstance();
			// A minimum frame time of 1/30 second gives at most 30 frames a second. It is set only
			// when no limit of the player's own is in force, which 0 stands for.
			if (myMaxFPS == 0.0f && time)
				time->myMinFrameTime = 0.033333335f;
			// Returning here keeps UpdateMaxFPS from running after the battery limit has been set.
			return;
		}
	}
	UpdateMaxFPS();
}

// A positive value overrides the level-of-detail setting; zero or less ends the override and
// brings the old value back. Ending it when none is active does nothing.
void PL3D_Render::SetGlobalLodFudge(f32 aValue)
{
	QR_Render* render = QR_Render::ourRenderer;
	if (!render)
		return;
	if (aValue > 0.0f)
	{
		// The value is saved only at the first override. Starting from 1, setting 2 and then 3
		// still keeps 1, and 0 restores it; saving each time would bring back 2.
		if (!myLodFudgeOverride)
			mySavedLodFudge = render->mySettings.myGlobalLodFudgeValue;
		render->mySettings.myGlobalLodFudgeValue = aValue;
		myLodFudgeOverride = true;
	}
	else if (myLodFudgeOverride)
	{
		render->mySettings.myGlobalLodFudgeValue = mySavedLodFudge;
		myLodFudgeOverride = false;
	}
}

void PL3D_Render::SetGlobalLodFudgeRelative(f32 aFactor)
{
	QR_Render* render = QR_Render::ourRenderer;
	if (!render)
		return;
	if (aFactor > 0.0f)
	{
		// The factor applies to the value from before any override, so repeated calls do not build
		// up: a factor of 2 given twice on a base of 1 gives 2, not 4.
		const f32 base = myLodFudgeOverride ? mySavedLodFudge : render->mySettings.myGlobalLodFudgeValue;
		SetGlobalLodFudge(base * aFactor);
	}
	else
		SetGlobalLodFudge(0.0f);
}

bool PL3D_Render::IsBloomActive() const
{
	const TV3D_BloomManager* bloom = TV3D_BloomManager::ourInstance;
	// The bloom needs the post effects as a whole, its own option, a manager and the manager's
	// switch. The manager is part of the test, so RenderBloom can use it without testing again.
	return myOptions && myOptions->myPostFXFlag.myValue && myOptions->myPostFXBloomFlag.myValue && bloom
		&& bloom->myEnabledFlag;
}

void PL3D_Render::RenderBloom()
{
	// The marker covers the function even when the bloom is off, so the event shows up in each
	// frame that gets here.
	PL3D_Marker marker(L"Render bloom");
	if (IsBloomActive())
		TV3D_BloomManager::ourInstance->Render();
}

// Can be asked before the render object or its options exist; the answer is then false.
bool PL3D_Render::IsVeryLowQuality()
{
	const PL3D_Render* render = ourInstance;
	return render && render->myOptions && render->myOptions->myVeryLowQualityFlag.myValue;
}

// Draws the map from straight above and saves it as a 256 x 256 picture. Options, fog, shadows,
// clouds and camera are changed for one drawing and put back before the result is looked at, so a
// failed drawing leaves them as they were.
void PL3D_Render::RenderOverviewMap(const char* aPath)
{
	QR_Render* render = QR_Render::ourRenderer;
	if (!myWorld || !render || !aPath)
		return;
	// The picture is drawn into the top left 256 x 256 pixels of the back
	// buffer (between frames, so the next frame draws over it) and read back
	// from there: the render-target texture of the original cannot be saved
	// as a Targa by the GL back end.
	const s32 size = 256;
	// The picture has to fit into the back buffer; on a smaller screen nothing is drawn or
	// written.
	if (render->mySettings.myWidth < size || render->mySettings.myHeight < size)
		return;
	// A camera straight above the map's middle.
	QR_Camera camera = myCamera;
	f32(&m)[4][4] = camera.myWorldMatrix.m;
	// The rows are right (-1, 0, 0), up (0, 0, -1) and forward (0, -1, 0), so the camera looks
	// exactly down the y axis.
	const f32 rows[3][3] = {{-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, -1.0f, 0.0f}};
	for (u32 r = 0; r < 3; ++r)
		for (u32 c = 0; c < 3; ++c)
			m[r][c] = rows[r][c];
	m[3][0] = 768.0f;
	// 42.5 degrees is half of the 85 degree field of view set below. The height is about 1117.5,
	// from which the view reaches 1024 units to each side at height 0: from -256 to 1792 around
	// the middle at 768, or 8 units for each pixel.
	m[3][1] = 1024.0f / std::tan(42.5f * 3.14159265f / 180.0f);
	m[3][2] = 768.0f;
	camera.SetViewport(0, 0, size, size, -1.0f);
	camera.UpdateProjection(-1.0f);
	camera.SetFieldOfView(1.48353f);
	camera.UpdateProjection(-1.0f);
	camera.UpdateProjection(-1.0f);
	// The options are shared with the normal frames, so the player's choice is kept and written
	// back below.
	const bool postFxFlag = myOptions ? myOptions->myPostFXFlag.myValue : false;
	if (myOptions)
		myOptions->myPostFXFlag.myValue = false;
	// The picture is the map itself: no fog of war over it.
	const bool fogFlag = TV3D_FogOfWar::ourOverviewExportFlag;
	// The earlier value is put back later instead of a plain false, so an export already marked as
	// running stays marked.
	TV3D_FogOfWar::ourOverviewExportFlag = true;
	const bool shadowsFlag = myWorld->myShadowsEnableFlag;
	myWorld->myShadowsEnableFlag = false;
	myWorld->SetMegamap3DState(true);
	myWorld->SetCamera(camera);
	myWorld->Update(camera);
	const bool cloudsFlag = myWorld->myRenderCloudsFlag;
	myWorld->myRenderCloudsFlag = false;
	QC_Image* picture = nullptr;
	// If drawing cannot begin, the picture stays null, and the function ends after the restoring
	// below without writing a file.
	if (render->BeginDraw(true))
	{
		const s32 rect[4] = {0, 0, size, size};
		render->Clear(rect, QR_CLEAR_COLOR | QR_CLEAR_DEPTH, 0, 1.0f, 0);
		myWorld->Render();
		// The image is read before EndDraw, while the back buffer still holds what was just drawn.
		picture = render->GetScreenImage(false);
		render->EndDraw(true);
	}
	if (myOptions)
		myOptions->myPostFXFlag.myValue = postFxFlag;
	TV3D_FogOfWar::ourOverviewExportFlag = fogFlag;
	myWorld->myShadowsEnableFlag = shadowsFlag;
	myWorld->SetMegamap3DState(false);
	// The world was updated for the overhead camera, so it is updated again for the main one
	// before the next frame uses it.
	myWorld->Update(myCamera);
	myWorld->SetCamera(myCamera);
	myWorld->myRenderCloudsFlag = cloudsFlag;
	if (!picture)
		return;
	QC_Image* overview = QC_Image::Create(24, size, size);
	if (overview)
	{
		for (s32 y = 0; y < size; ++y)
			for (s32 x = 0; x < size; ++x)
			{
				// The source row length is the whole screen's, the target's is 256. For x = 10, y
				// = 2 on a screen 1680 wide the source offset is (3360 + 10) * 4 = 13480 and the
				// target offset (512 + 10) * 3 = 1566.
				const u8* from = picture->myData + (size_t(y) * size_t(picture->myWidth) + size_t(x)) * 4;
				u8* to = overview->myData + (size_t(y) * size + size_t(x)) * 3;
				// The screen image's pixels are the bytes A, R, G, B (the back
				// buffer's 0xAARRGGBB words with their bytes reversed); the
				// image R, G, B.
				to[0] = from[1];
				to[1] = from[2];
				to[2] = from[3];
			}
		// The folders are made first, and a failure there skips the saving; either failure gives
		// the same log line.
		if (!QF_File::CreatePath(aPath) || !QC_ImageFactory::Save(QC_ImageFactory::GetInstance(), aPath, overview, 24))
			QC_LOG("The overview map %s cannot be written", aPath);
		QC_Image::Delete(overview);
	}
	// Both images belong to this function once it has them, and this one is freed even when the
	// second could not be created.
	QC_Image::Delete(picture);
}

// Measures the frame rate and, if switched on, shows it as a bar and a number. The measuring runs
// on every call, so a figure is ready as soon as the display is switched on.
void PL3D_Render::RenderFrameRate(bool aLoadingFlag)
{
	++myFrameCount;
	// This is real time, independent of the game's time scale; a zero or negative step adds a
	// frame but no time.
	myFrameTime += QI_Time::ourRealElapsedTime.load() > 0.0 ? f32(QI_Time::ourRealElapsedTime.load()) : 0.0f;
	// The rate is taken over at least half a second: 30 frames in 0.5 seconds give 60. The test
	// also ensures that the division below is never by zero.
	if (myFrameTime >= 0.5f)
	{
		myPreviousFrameRate = myFrameRate;
		myFrameRate = f32(myFrameCount) / myFrameTime;
		myFrameCount = 0;
		myFrameTime = 0.0f;
	}
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	const QI_Time* time = QI_Time::GetInstance();
	// The display is also hidden while the time scale is practically zero, as when game time
	// stands still.
	if (!drawer || !myShowFpsFlag || aLoadingFlag || (time && time->myTimeScale.load() <= 0.001f))
		return;
	// The bar glides from the previous rate to the new one during the half second after a
	// measurement, and 60 frames a second fill it. From 30 to 60, after 0.25 seconds: 30 * 0.25 *
	// 2 + 30 = 45, a share of 0.75.
	const f32 share = std::min(((myFrameRate - myPreviousFrameRate) * myFrameTime * 2.0f + myPreviousFrameRate) / 60.0f,
		1.0f);
	// Red is full up to a share of 0.25, half at 0.5 and gone from 0.75 on, so a low rate turns
	// the bar red and a high one green.
	const f32 red = std::clamp(1.5f - 2.0f * share, 0.0f, 1.0f);
	const f32 back[4] = {0.06f, 0.08f, 0.07f, 0.88f};
	drawer->DrawRect(back, 0.0f, 0, 0xFF000000u);
	// The bar grows upwards from 0.88; a share of 0.75 puts its top at 0.28, and a full one
	// reaches the top of the black background.
	const f32 bar[4] = {0.06f, 0.88f - 0.8f * share, 0.07f, 0.88f};
	// Factor 255.9 lets 1.0 become 255 after truncation, without ever reaching 256. A share of 0.5
	// gives 127 for both parts, the colour 0xFF7F7F00.
	const u32 color = 0xFF000000u | u32(s32(255.9f * red)) << 16 | u32(s32(255.9f * std::max(share, 0.0f))) << 8;
	drawer->DrawRect(bar, 0.0f, 0, color);
	char text[32];
	std::snprintf(text, sizeof(text), "%d", s32(std::lround(myFrameRate)));
	const s32 font = drawer->GetFontIndex("BigRed");
	// The dark copy is printed first, shifted by 0.002, so that the white number lies over it.
	const f32 shadow[4] = {0.052f, 0.922f, 0.2f, 0.99f};
	drawer->PrintTextA(font, shadow, text, 0xFF020202u, false);
	const f32 place[4] = {0.05f, 0.92f, 0.2f, 0.99f};
	drawer->PrintTextA(font, place, text, 0xFFFFFFFFu, false);
}

// Spreads a height from 0 to 128 over four bytes, each covering a band of 32 units, filled from
// the first byte on. A height of 40 gives 255, 64, 0, 0: one full band, then 8 / 32 * 256. Heights
// must not be negative; SampleBlurredHeight supplies none.
void PL3D_Render::EncodeHeight(f32 aHeight, u8 (&aBytesOut)[4])
{
	for (u8& byte : aBytesOut)
		byte = 0;
	f32 height = aHeight;
	s32 band = 0;
	// The limit of four keeps the index inside the array; heights of 128 and more give four full
	// bytes.
	while (height >= 32.0f && band < 4)
	{
		aBytesOut[band] = 255;
		height -= 32.0f;
		++band;
	}
	// The remainder is below 32 here, so the result is below 256 and fits into the byte.
	if (band < 4)
		aBytesOut[band] = u8(s32(height * 0.03125f * 256.0f));
}

// Returns a height smoothed with its four neighbours at the given steps. The weights, a half and
// four eighths, add up to 1, so flat ground keeps its height: a centre of 20 among neighbours of
// 10 gives 10 + 5 = 15.
f32 PL3D_Render::SampleBlurredHeight(const PLCO_Map& aMap, f32 anX, f32 aZ, f32 aStepX, f32 aStepZ)
{
	// The deformed heights are preferred, so changes made to the ground show up; the map's
	// original ones serve when there are none.
	const u16* grid = aMap.GetDeformedHeightMap() ? aMap.GetDeformedHeightMap() : aMap.GetHeightMap();
	const f32 water = aMap.GetWaterLevel();
	auto sample = [&](f32 x, f32 z) {
		const f32 height = grid ? PLCO_Map::SampleHeightField(grid, aMap.GetWidth(), aMap.GetHeight(), x, z) : 0.0f;
		// Ground below the water counts as the water's surface, and nothing is lower than 0.
		// Without a height map the result is thus the water level or 0.
		return std::max(std::max(height, 0.0f), water);
	};
	return 0.5f * sample(anX, aZ)
		+ 0.125f * (sample(anX - aStepX, aZ) + sample(anX + aStepX, aZ) + sample(anX, aZ - aStepZ) + sample(anX, aZ + aStepZ));
}

namespace
{
	// The height texture with one reference, made from (or refilled with)
	// the 256 x 256 pixels; null when it cannot be had.
	QR_Texture* locHeightTexture(std::vector<u32>& aPixels)
	{
		QR_TexturePicture picture;
		picture.myWidth = 256;
		picture.myHeight = 256;
		picture.myBitsPerPixel = 32;
		// The picture points into the vector, which must hold 256 * 256 values for as long as this
		// function runs.
		picture.myPixels = aPixels.data();
		QR_Texture* texture = QR_Texture::GetTexture("pl_heightmap", nullptr, QR_ALPHA_OPAQUE,
			QR_TEXTURE_FROM_PICTURE | QR_TEXTURE_NO_MIPS | QR_TEXTURE_NO_DDS | QR_TEXTURE_NO_SKIP, &picture, -1);
		// The refill is done after every successful lookup, so a texture already known under this
		// name gets the new pixels as well. On failure the reference is given back here; on
		// success the caller has to release it.
		if (texture && !texture->UpdateFromImage(&picture))
		{
			texture->Release();
			return nullptr;
		}
		return texture;
	}
}

// Sets up the height texture, blank at first, when z-feathering is on and the renderer is not
// Direct3D 10. UpdateHeightTexture fills in the real heights afterwards.
void PL3D_Render::CreateHeightTexture()
{
	QR_Render* render = QR_Render::ourRenderer;
	if (!render || !render->mySettings.myZFeather || QR_Render::ourRendererType == QR_RENDERER_D3D10)
		return;
	// A filled array is the sign UpdateHeightTexture goes by. It is set before the texture is
	// asked for, so an update will try again even if this attempt fails.
	myHeightPixels.assign(256 * 256, 0);
	QR_Texture* texture = locHeightTexture(myHeightPixels);
	if (!texture)
	{
		QC_LOG("Something was wrong with the pl_heightmap texture");
		return;
	}
	texture->Release();
}

// Recomputes all 256 x 256 heights from the map and refills the texture. Without z-feathering, a
// map or the pixel array it does nothing.
void PL3D_Render::UpdateHeightTexture()
{
	QR_Render* render = QR_Render::ourRenderer;
	const PLCO_Map* map = PLCO_Map::GetInstance();
	if (!render || !render->mySettings.myZFeather || !map || myHeightPixels.empty())
		return;
	// Each texel covers 6 units of the map. The same step is used for the blur, so a texel is
	// smoothed with its direct neighbours.
	const f32 step = 1536.0f / 256.0f;
	for (s32 i = 0; i < 256; ++i)
		for (s32 j = 0; j < 256; ++j)
		{
			u8 bytes[4];
			// Columns run along x and rows along z: row 128, column 0 samples x = 0, z = 768.
			EncodeHeight(SampleBlurredHeight(*map, f32(j) * step, f32(i) * step, step, step), bytes);
			// Copying bytes instead of shifting them into a word keeps the lowest band first in
			// memory on any byte order.
			std::memcpy(&myHeightPixels[size_t(i) * 256 + size_t(j)], bytes, 4);
		}
	QR_Texture* texture = locHeightTexture(myHeightPixels);
	if (!texture)
	{
		QC_LOG("SetNewContent failed!");
		return;
	}
	texture->Release();
}

// Sets the counted mesh and texture bytes and a computed frame buffer against the card's memory.
// It is an estimate from the program's own counters and asks the driver nothing.
PL3D_VideoMemoryEstimate PL3D_Render::EstimateVideoMemory()
{
	PL3D_VideoMemoryEstimate estimate;
	// An unknown memory size, reported as 0, is taken as 64 MB.
	const u32 megabytes = PL3D_HardwareInfo::ourInfo.myVideoMemory ? PL3D_HardwareInfo::ourInfo.myVideoMemory : 64;
	// The value is widened before the shift, because 4096 MB in bytes no longer fits into 32 bits.
	estimate.myTotal = s64(megabytes) << 20;
	const PL3D_RenderCounters counters = PL3D_StatCommands::GetCounters();
	estimate.myMesh = counters.myMeshBytes;
	estimate.myTexture = counters.myTextureBytes;
	if (const QR_Render* render = QR_Render::ourRenderer)
	{
		// Eight bytes are counted for each pixel: 1680 x 1050 gives 14,112,000 bytes, and four
		// times that with an anti-aliasing setting of 4. A setting of 0 leaves the figure as it
		// is.
		estimate.myFrameBuffer = s64(render->mySettings.myWidth) * s64(render->mySettings.myHeight) * 8;
		if (render->mySettings.myFSAA != 0)
			estimate.myFrameBuffer *= render->mySettings.myFSAA;
	}
	const s64 used = estimate.myMesh + estimate.myTexture + estimate.myFrameBuffer;
	estimate.myOverFlag = used > estimate.myTotal;
	// The difference is always stored as a positive amount, and the flag tells whether it is free
	// memory or excess.
	estimate.myFreeOrExcess = estimate.myOverFlag ? used - estimate.myTotal : estimate.myTotal - used;
	return estimate;
}

// Switches z-feathering together with the transparency mode and the cloud shadows. A mode chosen
// with PL3DCycleTransparencyAA is overwritten in both directions. Without an environment or a
// renderer nothing changes.
void PL3D_Render::SetDX10Features(bool anOnFlag)
{
	PL3D_Environment* environment = PL3D_Environment::ourEnvironment;
	QR_Render* render = QR_Render::ourRenderer;
	if (!environment || !render)
		return;
	render->mySettings.myZFeather = anOnFlag;
	if (anOnFlag)
	{
		myTransparencyAAMode = 1;
		if (mySavedCloudShadowDensity > 0.0f)
			environment->myCloudShadowDensity = mySavedCloudShadowDensity;
	}
	else
	{
		// The density is saved before it is set to 0 below, so that switching on again can bring
		// it back.
		mySavedCloudShadowDensity = environment->myCloudShadowDensity;
		myTransparencyAAMode = 0;
		environment->myCloudShadowDensity = 0.0f;
	}
}
