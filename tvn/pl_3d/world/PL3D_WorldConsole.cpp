// The world's console sweep: its variables and the commands built so far,
// registered by the constructor when the console exists and removed by the
// destructor.
#include "PL3D_World.h"
#include "PL3D_DecalManager.h"

#include "PL3D_Environment.h"
#include "PL3D_Grass.h"
#include "PL3D_PropsMask.h"
#include "PL3D_WorldConsole.h"
#include "PL3D_WorldLod.h"

#include "TV3D_GrassLayer.h"
#include "TV3D_GrassManager.h"
#include "TV3D_ShadowManager.h"

#include "QR_Console.h"
#include "QR_MainObject.h"
#include "QR_Texture.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Exposes live engine storage to the console by name and withdraws it when a world goes away.
// Registration hands the console raw addresses: members of this world, the shared tuning defined
// here, and settings held by other classes. Since an address inside the world would dangle after
// its destruction, removal first finds variables by address range and then works through a fixed
// list of names. The local command handlers parse their argument buffer, act, and write the reply
// into the same buffer, returning whether they succeeded. SetRenderSwitches flips several of the
// registered flags in one call.
PL3D_RenderTuning PL3D_RenderTuning::ourTuning;

namespace
{
	// The names the destructor removes besides the world's own variables;
	// the other global variables and commands stay registered.
	const char* const locRemovedNames[] = {"PL3DRenderReflection", "PL3DRenderAutoprops", "PL3DRenderSkybox",
		"PL3DRenderLandscape", "PL3DRenderWater", "PL3DRenderClouds", "PL3DRenderSun", "PL3DRenderUnits",
		"PL3DRenderProps", "PL3DRenderParticles", "PL3DRenderExplosions", "PL3DRenderSurrMeshes",
		"RoadsRenderBaseLayers", "RoadsRenderOverlays", "RoadsRenderZWrites", "RoadsRenderNoZWrites",
		"PL3DRenderProjectiles", "PL3DRenderTracks", "PL3DRenderDeathEffects", "PL3DExtraReflectionCulling",
		"PL3DExtraReflectionCullingScale", "PL3DHeatHazeMode", "PL3DHeatHazeDebugDraw", "PL3DHeatHazeStats",
		"SetBrightnessContrastGamma", "GeneratePropsMask", "GeneratePropsMaskGPU", "Ground.Stats", "GrassLoad",
		"GrassStats", "GrassDebugView", "GrassUseGPUBuffers", "Fog.ApplyInFirstPass",
		"QRMeshNum1BoneVertSkinnedMeshes", "py"};

	// Parses the line into a layer description and has the layer created from it. On a parse
	// failure nothing is created and the usage text is returned with false.
	bool locGrassLoad(char* anArguments)
	{
		TV3D_GrassLayerDesc layer;
		if (!PL3D_ParseGrassLoad(anArguments, layer))
		{
			std::snprintf(anArguments, QR_Console::TEXT_SIZE,
				"usage: CreateGrass weightmapFilename.tga grassTexture.dds, groundColor.dds fadeTexture.dds 4.0 2.0 "
				"100.0 (0,0,0)");
			return false;
		}
		// The result is only tested for null; the pointer is not kept here, so this handler takes
		// no ownership of the layer. Creation runs before the argument text is overwritten with
		// the reply.
		const bool okFlag = TV3D_GrassLayer::Create(layer) != nullptr;
		std::snprintf(anArguments, QR_Console::TEXT_SIZE, "%s", okFlag ? "Grass layer loaded!" : "Couldn't load grass!");
		return okFlag;
	}

	// Ignores its arguments: the manager writes straight into the buffer and is given the buffer's
	// full size as its limit.
	bool locGrassStats(char* anArguments)
	{
		TV3D_GrassManager::WriteStats(anArguments, QR_Console::TEXT_SIZE);
		return true;
	}

	// Makes the named model the environment's camera effect. A world is required first, although
	// the effect is held by the environment; without a world the call returns false and leaves the
	// buffer as it was.
	bool locSetCameraEffectObject(char* anArguments)
	{
		if (!PL3D_World::ourInstance)
			return false;
		// The name is copied out because the error reply is formatted into anArguments, and
		// reading the source from that same buffer would overlap. The width 255 leaves room for
		// the terminator. Reading stops at white space, so "props/my file.qrb" yields "props/my".
		char word[256];
		if (std::sscanf(anArguments, "%255s", word) != 1)
		{
			std::snprintf(anArguments, QR_Console::TEXT_SIZE, "usage: SetCameraEffectObject props/effects/snow.qrb");
			return false;
		}
		// The camera-effect model belongs to the environment: made current at
		// once.
		PL3D_Environment* environment = PL3D_Environment::ourEnvironment;
		if (!environment)
			QC_LOG("ChangeCameraEffectQRB called before PL3D_Environment is created!");
		else
			(void)environment->ChangeCameraEffect(word, 0.0f);
		// Success is read from the effect the environment now holds, since the call's own result
		// is discarded. Without an environment the request has been logged and ends in the error
		// reply below.
		if (environment && environment->myCameraEffect)
		{
			std::snprintf(anArguments, QR_Console::TEXT_SIZE, "Camera object loaded...");
			return true;
		}
		std::snprintf(anArguments, QR_Console::TEXT_SIZE, "error: couldn't load \"%s\"", word);
		return false;
	}

	// Passes the argument text on as it is, so the reload must come before the buffer is
	// overwritten with the reply. Without a world the reload is skipped and the answer is the
	// failure text with false.
	bool locGroundTextureReload(char* anArguments)
	{
		PL3D_World* world = PL3D_World::ourInstance;
		const bool okFlag = world && world->ReloadGroundColorMap(anArguments);
		std::snprintf(anArguments, QR_Console::TEXT_SIZE, "%s", okFlag ? "OK!" : "NEJ!");
		return okFlag;
	}
}

// Binds the names in groups and then adds the commands. The console works on the fields through
// their addresses, so a registered field must stay in place and keep its type for as long as its
// name is known. A new world member added here is found at teardown by its address; storage
// elsewhere stays registered unless its name is put into locRemovedNames.
void PL3D_World::PrivRegisterConsole()
{
	// Without a console the flag below stays unset, which later makes PrivUnregisterConsole do
	// nothing.
	QR_Console* console = QR_Console::ourConsole;
	if (!console)
		return;
	// Pairs this call with PrivUnregisterConsole, which acts only while the flag is set.
	myConsoleRegisteredFlag = true;
	Globals& g = ourGlobals;
	// The tuning, level-of-detail and shadow settings are statics shared by the whole program, so
	// values typed into the console survive the end of a world. The short aliases show at each
	// entry below where its storage lies.
	PL3D_RenderTuning& t = PL3D_RenderTuning::ourTuning;
	PL3D_AutolodSettings& a = PL3D_AutolodSettings::ourSettings;
	PL3D_ShadowLodSettings& s = PL3D_ShadowLodSettings::ourSettings;

	// Render switches.
	console->AddVariable("PL3DRenderReflection", &myRenderReflectionFlag);
	console->AddVariable("PL3DRenderAutoprops", &myRenderAutopropsFlag);
	// This name is missing from locRemovedNames and relies on the address check at teardown, which
	// works because the flag is a member of the world.
	console->AddVariable("PL3DRenderGrass", &myRenderGrassFlag);
	console->AddVariable("PL3DRenderSkybox", &myRenderSkyboxFlag);
	console->AddVariable("PL3DRenderLandscape", &myRenderLandscapeFlag);
	console->AddVariable("PL3DRenderWater", &myRenderWaterFlag);
	console->AddVariable("PL3DRenderClouds", &myRenderCloudsFlag);
	console->AddVariable("PL3DRenderSun", &myRenderSunFlag);
	console->AddVariable("PL3DRenderUnits", &myRenderUnitsFlag);
	console->AddVariable("PL3DRenderProps", &myRenderPropsFlag);
	// Bound through g and not to a render flag of the world itself, so its entry in
	// locRemovedNames matters for removal.
	console->AddVariable("PL3DRenderParticles", &g.myRenderParticlesFlag);
	console->AddVariable("PL3DRenderProjectiles", &myRenderProjectilesFlag);
	console->AddVariable("PL3DRenderTracks", &myRenderTracksFlag);
	console->AddVariable("PL3DRenderVerlet", &myRenderVerletFlag);
	console->AddVariable("PL3DRenderDeathEffects", &myRenderDeathEffectsFlag);
	console->AddVariable("PL3DRenderExplosions", &myRenderExplosionsFlag);
	console->AddVariable("PL3DRenderSurrMeshes", &myRenderSurrMeshesFlag);
	console->AddVariable("PL3DRenderDecals", &myRenderDecalsFlag);

	// Roads, reflection culling, heat haze and general rendering.
	console->AddVariable("RoadsDisableAll", &myRoadsDisableAllFlag);
	console->AddVariable("RoadsRenderBaseLayers", &myRoadsRenderBaseLayersFlag);
	console->AddVariable("RoadsRenderOverlays", &myRoadsRenderOverlaysFlag);
	console->AddVariable("RoadsRender2Layered", &myRoadsRender2LayeredFlag);
	console->AddVariable("RoadsRenderZWrites", &myRoadsRenderZWritesFlag);
	console->AddVariable("RoadsRenderNoZWrites", &myRoadsRenderNoZWritesFlag);
	// Bound to the shared tuning and not listed for removal, so this entry and the next stay
	// registered after the world is gone. Their addresses remain valid.
	console->AddVariable("RoadsZPlaneZBias", &t.myRoadsZPlaneZBias);
	console->AddVariable("RoadsZPlaneZBiasOverlays", &t.myRoadsZPlaneZBiasOverlays);
	console->AddVariable("VoidPolygonZPlaneZBias", &myVoidPolygonZBias);
	// SetRenderSwitches writes the same flag, so a value typed here lasts until the next such
	// call.
	console->AddVariable("Shadows.Enable", &myShadowsEnableFlag);
	console->AddVariable("Shadows.CinEnable", &myShadowsCinEnableFlag);
	console->AddVariable("PL3DExtraReflectionCulling", &myExtraReflectionCullingFlag);
	console->AddVariable("PL3DExtraReflectionCullingScale", &myExtraReflectionCullingScale);
	console->AddVariable("PL3DWorldDebugVar", &t.myWorldDebugVar);
	console->AddVariable("RenderUnitPropsPass", &t.myRenderUnitPropsPass);
	// The same member that PL3DHeatHazeStats prints as its mode.
	console->AddVariable("PL3DHeatHazeMode", &myHeatHazeMode);
	console->AddVariable("PL3DHeatHazeDebugDraw", &myHeatHazeDebugFlag);
	console->AddVariable("FarPlane", &g.myFarPlane);
	console->AddVariable("NearPlane", &g.myNearPlane);
	console->AddVariable("Shadows.ThreadedUpdate", &g.myShadowThreadedUpdateFlag);
	// This and the next are statics of QR_MainObject, so a change reaches beyond this world and is
	// kept after it.
	console->AddVariable("UpdateLODBase", &QR_MainObject::ourUpdateLODBase);
	console->AddVariable("UpdateLODScale", &QR_MainObject::ourUpdateLODScale);
	console->AddVariable("Fog.ApplyInFirstPass", &myFogInFirstPassFlag);
	console->AddVariable("PL3DDebugDisplayReflection", &t.myDebugDisplayReflectionFlag);
	console->AddVariable("PL3DDebugDisplayDepthTexture", &t.myDebugDisplayDepthTextureFlag);
	console->AddVariable("PostFxBlurOffsetScale", &t.myPostFxBlurOffsetScale);
	console->AddVariable("QRMeshNum1BoneVertSkinnedMeshes", &g.myNum1BoneVertSkinnedMeshes);
	console->AddVariable("SpeedTreeThreading", &g.mySpeedTreeThreadingFlag);
	console->AddVariable("ParticleThreading", &g.myParticleThreadingFlag);
	console->AddVariable("ParticlePhysicsLandscape", &g.myParticlePhysicsLandscapeFlag);
	console->AddVariable("ParticlePhysicsObjects", &g.myParticlePhysicsObjectsFlag);
	// These five members are also the targets of SetBrightnessContrastGamma. Writing one here
	// skips that command's base offsets and its clamp to -1 to 1, and running the command replaces
	// whatever was typed.
	console->AddVariable("Env.Brightness.R", &myBrightnessRed);
	console->AddVariable("Env.Brightness.G", &myBrightnessGreen);
	console->AddVariable("Env.Brightness.B", &myBrightnessBlue);
	console->AddVariable("Env.Contrast", &myContrast);
	console->AddVariable("Env.Gamma", &myGamma);
	console->AddVariable("MaxCreateDeathEffectPerFrame", &t.myMaxCreateDeathEffectPerFrame);
	console->AddVariable("OverrideDeathEffectLifeTime", &t.myOverrideDeathEffectLifeTime);
	console->AddVariable("ClearRTsAtBeginningOfFrame", &myClearRTsAtBeginningOfFrameFlag);
	console->AddVariable("TracksGroundOffset", &t.myTracksGroundOffset);
	console->AddVariable("UnitTracksFadeDistance", &g.myUnitTracksFadeDistance);
	console->AddVariable("OptimizeRenderingOfFarObjects", &t.myOptimizeRenderingOfFarObjectsFlag);
	console->AddVariable("QR_MeshSavedRamFromOptimizedMesh", &g.myMeshSavedRamFromOptimizedMesh);
	console->AddVariable("NonAAPostFx", &t.myNonAAPostFxFlag);

	// Shadows.
	console->AddVariable("Shadows.DebugBlurOnlyFadeRegion", &t.myShadowsDebugBlurOnlyFadeRegionFlag);
	console->AddVariable("Shadows.SoftNumBlurs", &t.myShadowsSoftNumBlurs);
	console->AddVariable("Shadows.BlurPixelOffset", &t.myShadowsBlurPixelOffset);
	console->AddVariable("Shadows.DebugVar", &t.myShadowsDebugVar);
	console->AddVariable("Shadows.PenumbraLengthFactor", &t.myShadowsPenumbraLengthFactor);
	// The PostFX command writes this field too, so switching post effects on or off overrides a
	// value set here.
	console->AddVariable("Shadows.SoftEnabled", &t.myShadowsSoftEnabledFlag);
	console->AddVariable("Shadows.ScreenFadeStart", &t.myShadowsScreenFadeStart);
	console->AddVariable("Shadows.ScreenFadeStop", &t.myShadowsScreenFadeStop);
	console->AddVariable("Shadows.ScreenFadeEnable", &t.myShadowsScreenFadeEnableFlag);
	console->AddVariable("Shadows.CullOptimize2", &t.myShadowsCullOptimize2Flag);
	console->AddVariable("Shadows.RecalculateShadows", &PL3D_ShadowLodSettings::ourRecalculateFlag);
	console->AddVariable("Shadows.SmallObjectSoftPercent", &s.mySmallObjectSoftPercent);
	console->AddVariable("Shadows.SmallObjectLod1Percent", &s.mySmallObjectLod1Percent);
	console->AddVariable("Shadows.SmallRemoveDistanceScale", &s.mySmallRemoveDistanceScale);
	console->AddVariable("Shadows.SmallForceCapRendering", &s.mySmallForceCapRendering);
	console->AddVariable("Shadows.LargeObjectSoftPercent", &s.myLargeObjectSoftPercent);
	console->AddVariable("Shadows.LargeObjectLod1Percent", &s.myLargeObjectLod1Percent);
	console->AddVariable("Shadows.LargeRemoveDistanceScale", &s.myLargeRemoveDistanceScale);
	console->AddVariable("Shadows.LargeObjectThreshold", &s.myLargeObjectThreshold);
	console->AddVariable("Shadows.UseShadowOffset", &s.myUseShadowOffset);
	console->AddVariable("Shadows.UseDistanceFromShadowEdge", &s.myUseDistanceFromShadowEdge);
	// The text in brackets is part of the registered name, here and in the next entry. Code that
	// looks the variable up or removes it has to use the same string.
	console->AddVariable("Shadows.UseVolume (no=radius classifies small/large object)", &s.myShadowUseVolume);
	console->AddVariable("Shadows.UseHeight (no=use radius for shadow lod calculation)", &s.myShadowUseHeight);
	console->AddVariable("Shadows.DrawFadeQuad", &t.myShadowsDrawFadeQuadFlag);
	console->AddVariable("Shadows.ScissorEnable", &t.myShadowsScissorEnableFlag);
	console->AddVariable("Shadows.ScissorStats", &t.myShadowsScissorStatsFlag);
	console->AddVariable("DebugShadowBounds", &myDebugShadowBoundsFlag);
	console->AddVariable("DebugShadowOverdraw", &myDebugShadowOverdrawFlag);
	console->AddVariable("DebugShadowOverdrawAlpha", &myDebugShadowOverdrawAlpha);
	console->AddVariable("DebugShadowOverdrawMaxLayers", &myDebugShadowOverdrawMaxLayers);
	console->AddVariable("DebugShadowGeometry", &myDebugShadowGeometry);
	console->AddVariable("CullShadowsAgainstTerrain", &t.myCullShadowsAgainstTerrainFlag);
	// Both statistics commands are static functions and need no world object. Neither is in
	// locRemovedNames, so they outlast the world.
	console->AddCommand("Shadows.Stats", &TV3D_ShadowManager::StatsCommand);
	console->AddCommand("Shadows.MemoryStats", &TV3D_ShadowManager::MemoryStatsCommand);

	// Decals.
	console->AddVariable("DecalGridCellCullDist", &myDecalGridCellCullDist);
	console->AddVariable("DecalZPlaneZBias", &t.myDecalZPlaneZBias);
	console->AddVariable("DecalCullDisplay", &t.myDecalCullDisplayFlag);
	console->AddVariable("DecalShootFromCamera", &PL3D_DecalManager::ourShootFromCameraFlag);
	console->AddVariable("DecalTotalCount", &t.myDecalTotalCount);
	console->AddVariable("DecalLifeTimeMeshed", &PL3D_DecalManager::ourLifeTimeMeshed);
	console->AddVariable("DecalLifeTimeGround", &PL3D_DecalManager::ourLifeTimeGround);
	console->AddVariable("DecalVertexCount", &t.myDecalVertexCount);
	console->AddVariable("DecalTriangleCount", &t.myDecalTriangleCount);
	console->AddVariable("DecalVertexReuseMaxTraverse", &t.myDecalVertexReuseMaxTraverse);
	console->AddVariable("DecalFadeDistBase", &t.myDecalFadeDistBase);
	console->AddVariable("DecalFadeDistScale", &t.myDecalFadeDistScale);

	// Landscape and grass.
	console->AddVariable("Ground.UpdateAllDynVerts", &t.myGroundUpdateAllDynVertsFlag);
	console->AddVariable("Ground.DepthBias", &t.myGroundDepthBias);
	console->AddVariable("Ground.DepthBiasSlopeScale", &t.myGroundDepthBiasSlopeScale);
	console->AddVariable("Ground.ZPlaneZBias", &t.myGroundZPlaneZBias);
	console->AddVariable("Ground.DebugLodLevel", &t.myGroundDebugLodLevel);
	console->AddVariable("Ground.DebugNoLightColorUploads", &t.myGroundDebugNoLightColorUploadsFlag);
	console->AddVariable("Ground.DebugHouseWreckGetYFactor", &t.myGroundDebugHouseWreckGetYFactor);
	console->AddVariable("Ground.DebugExplosionFillOptimize", &t.myGroundDebugExplosionFillOptimize);
	console->AddVariable("Ground.DebugChangedGroundTiles", &t.myGroundDebugChangedGroundTiles);
	console->AddVariable("Ground.DebugMap01Texgen", &t.myGroundDebugMap01TexgenFlag);
	// A static of the grass manager, so the address check cannot find it; locRemovedNames takes it
	// out by name, as it does GrassUseGPUBuffers. GrassOnlyLayer and GrassDebugVar are not listed
	// and stay.
	console->AddVariable("GrassDebugView", &TV3D_GrassManager::ourDebugView);
	console->AddVariable("GrassUseGPUBuffers", &t.myGrassUseGPUBuffersFlag);
	console->AddVariable("GrassOnlyLayer", &TV3D_GrassManager::ourOnlyLayer);
	console->AddVariable("GrassDebugVar", &t.myGrassDebugVar);

	// Automatic level of detail: each group after its header entry; the
	// headers share one byte.
	console->AddVariable("Autolod.RecalculateLod", &PL3D_AutolodSettings::ourRecalculateLodFlag);
	// An entry needs an address even when it serves as a title, so the titles point at this one
	// byte. Writing to one title changes what the others show, and no level-of-detail value with
	// it.
	bool* header = &PL3D_AutolodSettings::ourHeaderByte;
	console->AddVariable("Autolod.---Large props---", header);
	// Autolod.Save finds these floats by their full names. Renaming an entry here without changing
	// its list makes the dump write 0.0000 for it; a new entry appears in the dump only once it is
	// added there as well.
	console->AddVariable("Autolod.myPropsLargeDetailScale", &a.myPropsLargeDetailScale);
	console->AddVariable("Autolod.myPropsLargeWindowScale", &a.myPropsLargeWindowScale);
	console->AddVariable("Autolod.myPropsLargeScale", &a.myPropsLargeScale);
	console->AddVariable("Autolod.myPropsLargeLod2Percent", &a.myPropsLargeLod2Percent);
	console->AddVariable("Autolod.myPropsLargeLod3Percent", &a.myPropsLargeLod3Percent);
	console->AddVariable("Autolod.myPropsLargeLod4Percent", &a.myPropsLargeLod4Percent);
	// The doubled h is part of the key and is spelled the same in the list used by Autolod.Save,
	// so both must change together.
	console->AddVariable("Autolod.myPropsLargeThreshhold", &a.myPropsLargeThreshhold);
	console->AddVariable("Autolod.myAddonPropScale", &a.myAddonPropScale);
	console->AddVariable("Autolod.myPropsMaxLod4Distance", &a.myPropsMaxLod4Distance);
	console->AddVariable("Autolod.---Small props---", header);
	console->AddVariable("Autolod.myPropsSmallDetailScale", &a.myPropsSmallDetailScale);
	console->AddVariable("Autolod.myPropsSmallWindowScale", &a.myPropsSmallWindowScale);
	console->AddVariable("Autolod.myPropsSmallScale", &a.myPropsSmallScale);
	console->AddVariable("Autolod.myPropsSmallLod2Percent", &a.myPropsSmallLod2Percent);
	console->AddVariable("Autolod.myPropsSmallLod3Percent", &a.myPropsSmallLod3Percent);
	console->AddVariable("Autolod.myPropsSmallLod4Percent", &a.myPropsSmallLod4Percent);
	console->AddVariable("Autolod.myPropsParticleScale", &a.myPropsParticleScale);
	console->AddVariable("Autolod.myPropsWiresScale", &a.myPropsWiresScale);
	console->AddVariable("Autolod.---WreckFx---", header);
	console->AddVariable("Autolod.myWreckFxScale", &a.myWreckFxScale);
	console->AddVariable("Autolod.myWreckFxParticleScale", &a.myWreckFxParticleScale);
	// The dump lists projectiles and explosions before these two. The difference in order is
	// harmless because values are fetched by name.
	console->AddVariable("Autolod.---SlotReps---", header);
	console->AddVariable("Autolod.mySlotRepScale", &a.mySlotRepScale);
	console->AddVariable("Autolod.mySlotRepParticleScale", &a.mySlotRepParticleScale);
	console->AddVariable("Autolod.---Projectiles---", header);
	console->AddVariable("Autolod.myProjectileScale", &a.myProjectileScale);
	console->AddVariable("Autolod.myProjectileParticleScale", &a.myProjectileParticleScale);
	console->AddVariable("Autolod.---Explosions---", header);
	console->AddVariable("Autolod.myExplosionScale", &a.myExplosionScale);
	console->AddVariable("Autolod.myExplosionParticleScale", &a.myExplosionParticleScale);
	console->AddVariable("Autolod.---Units---", header);
	console->AddVariable("Autolod.myUnitDetailScale", &a.myUnitDetailScale);
	console->AddVariable("Autolod.myUnitWindowScale", &a.myUnitWindowScale);
	console->AddVariable("Autolod.myUnitScale", &a.myUnitScale);
	console->AddVariable("Autolod.myUnitLod2Percent", &a.myUnitLod2Percent);
	console->AddVariable("Autolod.myUnitLod3Percent", &a.myUnitLod3Percent);
	console->AddVariable("Autolod.myUnitLod4Percent", &a.myUnitLod4Percent);
	console->AddVariable("Autolod.myUnitParticleScale", &a.myUnitParticleScale);
	console->AddVariable("Autolod.---Infantry---", header);
	console->AddVariable("Autolod.myInfantryDetailScale", &a.myInfantryDetailScale);
	console->AddVariable("Autolod.myInfantryWindowScale", &a.myInfantryWindowScale);
	console->AddVariable("Autolod.myInfantryScale", &a.myInfantryScale);
	console->AddVariable("Autolod.myInfantryLod2Percent", &a.myInfantryLod2Percent);
	console->AddVariable("Autolod.myInfantryLod3Percent", &a.myInfantryLod3Percent);
	console->AddVariable("Autolod.myInfantryLod4Percent", &a.myInfantryLod4Percent);
	console->AddVariable("Autolod.---Death effects---", header);
	console->AddVariable("Autolod.myDeathLargeScale", &a.myDeathLargeScale);
	console->AddVariable("Autolod.myDeathSmallScale", &a.myDeathSmallScale);
	console->AddVariable("Autolod.myDeathLargeThreshold", &a.myDeathLargeThreshold);
	console->AddVariable("Autolod.myDeathParticleScale", &a.myDeathParticleScale);
	console->AddVariable("Autolod.---WreckFx, Particle and Death effect---", header);
	console->AddVariable("Autolod.myOtherLod2Percent", &a.myOtherLod2Percent);
	console->AddVariable("Autolod.myOtherLod3Percent", &a.myOtherLod3Percent);
	console->AddVariable("Autolod.myOtherLod4Percent", &a.myOtherLod4Percent);
	console->AddVariable("Autolod.---Speedtrees---", header);
	console->AddVariable("Autolod.mySpeedTreeDistanceScale", &a.mySpeedTreeDistanceScale);
	console->AddVariable("Autolod.---Landscape---", header);
	console->AddVariable("Autolod.myLandscapeScale", &a.myLandscapeScale);
	console->AddVariable("Autolod.---Control variables---", header);
	// Not among the names Autolod.Save writes, so its setting is not carried into the dumped
	// block. It is a separate field from the one behind the "Shadows.UseVolume" entry.
	console->AddVariable("Autolod.myUseVolume", &a.myUseVolume);

	// The commands built so far; the statistics commands come later.
	console->AddCommand("GeneratePropsMask", &PL3D_GeneratePropsMaskCommand);
	console->AddCommand("GeneratePropsMaskGPU", &PL3D_GeneratePropsMaskGpuCommand);
	// GrassLoad and GrassStats are removed by name at teardown. SetCameraEffectObject and
	// Debug_GroundTextureReload stay registered, which is why their handlers test for a world on
	// each call.
	console->AddCommand("GrassLoad", &locGrassLoad);
	console->AddCommand("GrassStats", &locGrassStats);
	console->AddCommand("SetCameraEffectObject", &locSetCameraEffectObject);
	console->AddCommand("Debug_GroundTextureReload", &locGroundTextureReload);
	// Dereferencing is valid here because a null console already returned at the top.
	PL3D_RegisterWorldCommands(*console);
	console->AddCommand("SpawnQrb", &PL3D_World::SpawnQrbCommand);
}

// Takes out the entries that point into this object, then the listed names. It has to run while
// the object's memory is still valid and before the console could write through one of those
// addresses again.
void PL3D_World::PrivUnregisterConsole()
{
	QR_Console* console = QR_Console::ourConsole;
	// The flag covers a world that was created before any console existed and also makes a second
	// call do nothing. If the console is already gone, there is nothing left to remove from.
	if (!console || !myConsoleRegisteredFlag)
		return;
	myConsoleRegisteredFlag = false;
	// Every variable whose storage lies in this world.
	const char* const selfBegin = reinterpret_cast<const char*>(this);
	// The end is exclusive: for an object at 1000 with a size of 400, addresses 1000 to 1399 match
	// and 1400 does not. The range covers direct members, not memory the world merely points to.
	const char* const selfEnd = selfBegin + sizeof(*this);
	std::vector<const QR_ConsoleVariable*> variables;
	// The wildcard fetches the variables whatever their name, because ownership is decided by
	// address and not by prefix.
	console->FindVariables("*", variables);
	// Names are copied into strings before anything is removed. The entries belong to the console,
	// so the removal loop must not depend on them or on their name text still being there.
	std::vector<std::string> names;
	for (const QR_ConsoleVariable* variable : variables)
	{
		const char* address = static_cast<const char*>(variable->myAddress);
		if (address >= selfBegin && address < selfEnd)
			names.emplace_back(static_cast<const char*>(variable->myName));
	}
	// Some names, such as PL3DRenderReflection, match by address and are also in the fixed list.
	// They are passed to Remove twice, so Remove has to accept a name that is already gone.
	for (const std::string& name : names)
		console->Remove(name.c_str());
	for (const char* name : locRemovedNames)
		console->Remove(name);
}

// Sets ten flags to the same value. It keeps no earlier state, so passing true after false also
// turns on a flag that had been off before. Landscape, water, units, props and the other switches
// not named in the loop keep their values.
void PL3D_World::SetRenderSwitches(bool anOnFlag)
{
	// The loop runs over addresses so that it can write the members themselves; a list of plain
	// bools would change copies. myPostFXFlag is set alone here, whereas the PostFX command also
	// switches soft shadows, bloom and the war filter.
	for (bool* flag : {&myRenderReflectionFlag, &myRenderAutopropsFlag, &myRenderGrassFlag, &myRenderCloudsFlag, &myRenderSunFlag,
			 &myRenderTracksFlag, &myRenderDecalsFlag, &myRenderSkyboxFlag, &myShadowsEnableFlag, &myPostFXFlag})
		*flag = anOnFlag;
}
