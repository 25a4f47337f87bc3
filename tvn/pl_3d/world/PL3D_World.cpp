// The world object: construction, the hooks it installs, and destruction.
#include "PL3D_World.h"
#include "PL3D_DebrisSimulator.h"
#include "PL3D_DecalManager.h"
#include "PL3D_ExplosionDebris.h"
#include "QR_Camera.h"

#include "PL3D_WorldConsole.h"

#include "PL3D_WorldLod.h"

#include "MapRenderer.h"
#include "PL3D_RenderInstance.h"
#include "PL3D_Rep.h"

#include "AutoProp.h"
#include "PL3D_CableContainer.h"
#include "TV3D_CloudsManager.h"
#include "TV3D_GrassManager.h"
#include "TV3D_MoodManager.h"
#include "TV3D_ShadowManager.h"
#include "TV3D_SinglePlayerLoadAndSaver.h"
#include "TV3D_SpeedTree.h"
#include "PL3D_Environment.h"
#include "TV3D_Sun.h"
#include "TV3D_UnitTracks.h"
#include "TV3D_VerletIntegrator.h"
#include "TV3D_Water.h"

#include "Ice.h"
#include "PLCO_GameOptions.h"
#include "PLCO_Map.h"
#include "PLCO_MissionInfo.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QC_Vector3.h"
#include "QR_Console.h"
#include "QR_GenericParticleEmittor.h"
#include "QR_Light.h"
#include "QR_MainObject.h"
#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_Surface.h"
#include "QR_Texture.h"
#include "QR_View.h"
#include "QT_Thread.h"

#include <algorithm>
#include <thread>

PL3D_World::Globals PL3D_World::ourGlobals;

void PL3D_PendingJobs::WaitUntilIdle() const
{
	while (myCount.load() != 0)
		std::this_thread::yield();
}

namespace
{
	const PLCO_GameOptions& locOptions()
	{
		if (PL3D_World::ourGraphicsOptions)
			return *PL3D_World::ourGraphicsOptions;
		static const PLCO_GameOptions defaults;
		return defaults;
	}
}

PL3D_World::PL3D_World()
{
	// 1. Lists empty; the two pending-job counters at zero.
	QC_LOG("%s(%u): %s()", __FILE__, u32(__LINE__), "PL3D_World::PL3D_World");
	// 2.
	myInitializedFlag = false;
	if (QC_CommandLine::IsPresent("superscreenshot"))
		ourSuperScreenshotFlag = true;
	// 3. Statistics and renderer-wide planes.
	ourGlobals.myNum1BoneVertSkinnedMeshes = 0;
	ourGlobals.myMeshSavedRamFromOptimizedMesh = 0;
	ourGlobals.myNearPlane = 1.5f;
	ourGlobals.myFarPlane = 2500.0f;
	myClampSmallModelLodFlag = true;
	// 4. Threading switches.
	const bool singleCoreFlag = QT_IsSingleCore();
	ourGlobals.mySpeedTreeThreadingFlag = !(QC_CommandLine::IsPresent("nospeedtreethreading") || singleCoreFlag);
	ourGlobals.myParticleThreadingFlag = !(QC_CommandLine::IsPresent("noparticlethreading") || singleCoreFlag);
	ourGlobals.myShadowThreadedUpdateFlag = !(QC_CommandLine::IsPresent("noshadowthreading") || singleCoreFlag);
	// 5.
	if (QC_CommandLine::IsPresent("lowperf"))
	{
		ourGlobals.myFarPlane = 8000.0f;
		myClampSmallModelLodFlag = false;
	}
	// 6.
	const PLCO_GameOptions& options = locOptions();
	myPostFXFlag = options.myPostFXFlag.myValue;
	myHeatHazeMode = 3;
	myHeatHazeDebugFlag = false;
	ourInstance = this;
	// The world's changes in single-player saves (restored by
	// RestoreSavedChanges once the map is loaded).
	myLoadAndSaver = std::make_unique<TV3D_SinglePlayerLoadAndSaver>(*this);
	// Representations leave the world's lists when they are deleted, and
	// join the fading list when they fade out.
	PL3D_Rep::ourUnregisterHook = &PL3D_World::PrivUnregisterHook;
	PL3D_Rep::ourFadeOutHook = &PL3D_World::PrivFadeOutHook;
	PL3D_Rep::ourMoveHook = &PL3D_World::MovePropHook;
	// The wreck parts and the cables queue their physics parts here.
	PL3D_PhysPartQueue::ourQueue = &PL3D_World::PrivQueuePhysPartHook;
	if (ourCameraHooks.myCreate)
	{
		myCameras = ourCameraHooks.myCreate();
		// The cameras go the way they came, whatever is installed then.
		myCamerasDestroy = ourCameraHooks.myDestroy;
	}
	// The frame's void polygon queue (filled while void objects draw).
	(void)myVoidPolygons.Init(64, 64);
	// 7. The fill light.
	myFillLight = new QR_Light();
	myFillLight->myType = 0;
	myFillLight->myDirection[0] = 1.0f;
	myFillLight->myDirection[1] = 0.0f;
	myFillLight->myDirection[2] = 0.0f;
	myFillLight->myColor[0] = myFillLight->myColor[1] = myFillLight->myColor[2] = 0.0f;
	// 8. The copy of the 3D view for the heat haze.
	PrivSetUpHeatHaze();
	// The frame's lists and the road lists.
	PrivInitFrameLists();
	// 9. Lists sized by the constructor (the others grow from their first
	// element).
	(void)myProjectileReps.Init(1024, 64);
	QC_GrowingArray<PL3D_Rep*>* lists[] = {&myUnitReps, &mySurroundMeshReps, &myPropReps, &myModelReps,
		&mySpecialMeshReps, &myExplosionReps, &myRoads, &myFadingReps, &mySpawnedReps};
	for (QC_GrowingArray<PL3D_Rep*>* list : lists)
		(void)list->Init(16, 16);
	PrivInitAttachmentLists();
	// 10. Render switches from the graphics options.
	PrivSetSwitchesFromOptions();
	// 11.
	myDecalGridCellCullDist = 300.0f;
	(void)QC_CommandLine::GetFloatValue("decaldist", myDecalGridCellCullDist);
	myForceLodFlag = !QC_CommandLine::IsPresent("noforcelod");
	// 13.
	PrivRegisterConsole();
	// The explosion debris, on or off for this world's life.
	myExplosionDebris = new PL3D_ExplosionDebris(options.myExplosionDebris.myValue);
}

void PL3D_World::PrivSetSwitchesFromOptions()
{
	const PLCO_GameOptions& options = locOptions();
	myRenderReflectionFlag = options.myWaterQuality.myValue >= 1;
	myRenderAutopropsFlag = options.myAutopropsFlag.myValue;
	myRenderGrassFlag = options.myGrassFlag.myValue;
	myRenderCloudsFlag = options.myCloudsFlag.myValue;
	myRenderTracksFlag = options.myUnitTracksFlag.myValue;
	myRenderVerletFlag = !options.myVeryLowQualityFlag.myValue;
	myWreckFxFlag = options.myWreckFxFlag.myValue;
	myRenderDecalsFlag = options.myDecalsFlag.myValue;
	myRoadsFlag = options.myRoadsFlag.myValue;
	myShadowsEnableFlag = options.myShadowQuality.myValue != 0;
	// The options file's value sizes the tracks' rings: 0 to 4.
	myUnitTracksLength = std::clamp(options.myUnitTracksLength.myValue, 0, 4);
	ourGlobals.myUnitTracksFadeDistance = f32(myUnitTracksLength) * 50.0f + 200.0f;
	ourGlobals.mySpeedTreeLodFactor = options.mySpeedTreeLodFactor.myValue;
	myRenderSkyboxFlag = myRenderLandscapeFlag = myRenderWaterFlag = myRenderSunFlag = true;
	myRenderUnitsFlag = myRenderPropsFlag = myRenderProjectilesFlag = myRenderDeathEffectsFlag = true;
	myRenderExplosionsFlag = myRenderSurrMeshesFlag = true;
	myRoadsDisableAllFlag = false;
	myRoadsRenderBaseLayersFlag = myRoadsRenderOverlaysFlag = myRoadsRender2LayeredFlag = true;
	myRoadsRenderZWritesFlag = myRoadsRenderNoZWritesFlag = true;
	myShadowsCinEnableFlag = false;
	myExtraReflectionCullingFlag = true;
	myExtraReflectionCullingScale = 0.8f;
	s32 gpuCount = 0;
	if (QR_Console* console = QR_Console::ourConsole)
	{
		if (QR_ConsoleVariable* variable = console->FindVariable("NumGPU"))
		{
			if (variable->myType == QR_CONSOLE_VAR_INT && variable->myAddress)
				gpuCount = *static_cast<const s32*>(variable->myAddress);
		}
	}
	myClearRTsAtBeginningOfFrameFlag = gpuCount >= 2;
}

void PL3D_World::PrivInstallHooks()
{
	QR_ParticleHooks::ourGetGroundInfo = &GroundInfoHook;
	QR_ParticleHooks::ourGetForce = &ForceHook;
	QR_ParticleHooks::ourTestCollision = &CollisionHook;
	QR_ParticleHooks::ourEndCollisions = &EndCollisionsHook;
	myHooksInstalledFlag = true;
}

void PL3D_World::PrivRemoveHooks()
{
	// Hooks left behind would call into a world that no longer exists.
	if (QR_ParticleHooks::ourGetGroundInfo == &GroundInfoHook)
		QR_ParticleHooks::ourGetGroundInfo = nullptr;
	if (QR_ParticleHooks::ourGetForce == &ForceHook)
		QR_ParticleHooks::ourGetForce = nullptr;
	if (QR_ParticleHooks::ourTestCollision == &CollisionHook)
		QR_ParticleHooks::ourTestCollision = nullptr;
	if (QR_ParticleHooks::ourEndCollisions == &EndCollisionsHook)
		QR_ParticleHooks::ourEndCollisions = nullptr;
	if (QR_MainObject::ourGroundHeight == &GroundHeightHook)
		QR_MainObject::ourGroundHeight = nullptr;
	if (QR_MainObject::ourGroundNormal == &GroundNormalHook)
		QR_MainObject::ourGroundNormal = nullptr;
	myHooksInstalledFlag = false;
}

f32 PL3D_World::GroundHeightHook(const f32 aPosition[3], s32 aMode)
{
	// The higher of the ground objects' top and the height field; a mode
	// other than 0 keeps it at least at the water.
	const PLCO_Map* map = ourInstance ? PLCO_Map::GetInstance() : nullptr;
	return map ? map->GetY(map->GetHeightMap(), aPosition[0], aPosition[2], aMode != 0, true) : 0.0f;
}

f32 PL3D_World::GroundNormalHook(const f32 aPosition[3], f32 aNormalOut[3], s32 aMode)
{
	aNormalOut[0] = 0.0f;
	aNormalOut[1] = 1.0f;
	aNormalOut[2] = 0.0f;
	const PLCO_Map* map = ourInstance ? PLCO_Map::GetInstance() : nullptr;
	if (!map)
		return 0.0f;
	QC_Vector3f normal(0.0f, 1.0f, 0.0f);
	const f32 height = map->GetYAndNormal(map->GetHeightMap(), aPosition[0], aPosition[2], &normal, aMode != 0, true);
	aNormalOut[0] = normal.x;
	aNormalOut[1] = normal.y;
	aNormalOut[2] = normal.z;
	return height;
}

u32 PL3D_World::GroundInfoHook(const f32 (&/*aPosition*/)[3], u32& aTintOut)
{
	// The ground's material waits for the landscape's ground queries.
	aTintOut = 0;
	return 0;
}

void PL3D_World::ForceHook(const f32 (&aPosition)[3], const f32 (&aVelocity)[3], f32 aCoupling, f32 (&aForceOut)[3])
{
	// The explosion debris's blast fronts; the trees' force fields are left
	// out.
	PL3D_DebrisSimulator::ParticlePushHook(aPosition, aVelocity, aCoupling, aForceOut);
}

bool PL3D_World::CollisionHook(const f32 (&aFrom)[3], const f32 (&aTo)[3], f32 (&aHitOut)[3], f32 (&aNormalOut)[3], s32)
{
	// The ground: a particle that ends at or under the ground at its end
	// point, coming from above the ground at its start, stops just above it.
	const PLCO_Map* map = ourInstance ? PLCO_Map::GetInstance() : nullptr;
	if (map && ourGlobals.myParticlePhysicsLandscapeFlag)
	{
		QC_Vector3f normal(0.0f, 1.0f, 0.0f);
		const f32 ground = map->GetYAndNormal(map->GetHeightMap(), aTo[0], aTo[2], &normal, false, false);
		if (ground >= aTo[1])
		{
			QC_Vector3f startNormal;
			const f32 start = std::max(0.0f, PLCO_Map::SampleHeightFieldAndNormal(map->GetHeightMap(), map->GetWidth(),
				map->GetHeight(), aFrom[0], aFrom[2], startNormal));
			if (aFrom[1] > start)
			{
				aHitOut[0] = aTo[0];
				aHitOut[1] = ground + 0.002f;
				aHitOut[2] = aTo[2];
				aNormalOut[0] = normal.x;
				aNormalOut[1] = normal.y;
				aNormalOut[2] = normal.z;
				return true;
			}
		}
	}
	// The physics objects wait for the player view's physics world.
	return false;
}

void PL3D_World::EndCollisionsHook() {}

bool PL3D_World::CreateMapImplementation(const PLCO_Map* aMap)
{
	const MapLandscapeDesc desc = MapLandscapeDesc::Read(PLCO_MissionInfo::GetCurrent(), &locOptions());
	const bool okFlag = MapRenderer::CreateAndLoad(desc, aMap, MapRendererCaps::OfRenderer(QR_Render::ourRenderer));
	if (okFlag)
	{
		MapRenderer::ourInstance->SetVeryLowQuality(locOptions().myVeryLowQualityFlag.myValue);
		// The load leaves the forced level off.
		PL3D_RenderTuning::ourTuning.myGroundDebugLodLevel = MapRenderer::ourInstance->myDebugLodLevel;
	}
	return okFlag;
}

void PL3D_World::TuneLandscape()
{
	MapRenderer* landscape = myMapRenderer;
	if (!landscape)
		return;
	const PL3D_RenderTuning& tuning = PL3D_RenderTuning::ourTuning;
	landscape->myUpdateAllDynVertsFlag = tuning.myGroundUpdateAllDynVertsFlag;
	landscape->myDepthBias = tuning.myGroundDepthBias;
	landscape->myDepthBiasSlopeScale = tuning.myGroundDepthBiasSlopeScale;
	landscape->myZPlaneZBias = tuning.myGroundZPlaneZBias;
	landscape->myDebugLodLevel = tuning.myGroundDebugLodLevel;
	landscape->myNoLightColorUploadsFlag = tuning.myGroundDebugNoLightColorUploadsFlag;
	landscape->myHouseWreckGetYFactor = tuning.myGroundDebugHouseWreckGetYFactor;
	landscape->myExplosionFillOptimize = tuning.myGroundDebugExplosionFillOptimize;
	landscape->myDebugChangedTilesFlag = tuning.myGroundDebugChangedGroundTiles != 0;
	landscape->myMap01TexgenFlag = tuning.myGroundDebugMap01TexgenFlag;
}

PL3D_World::~PL3D_World()
{
	// Parallel particle and tree updates may still touch what follows: wait
	// for them before anything is torn down, and take the world out of
	// sight before its parts go.
	myParticleJobs.WaitUntilIdle();
	mySpeedTreeJobs.WaitUntilIdle();
	// The debris thread ends before the representations it read go.
	{
		QR_Render::EnterDeviceLock();
		delete myExplosionDebris;
		myExplosionDebris = nullptr;
		QR_Render::LeaveDeviceLock();
	}
	if (myCameras && myCamerasDestroy)
		myCamerasDestroy(myCameras);
	myCameras = nullptr;
	if (ourInstance == this)
		ourInstance = nullptr;
	PrivRemoveHooks();
	if (PL3D_PhysPartQueue::ourQueue == &PL3D_World::PrivQueuePhysPartHook)
		PL3D_PhysPartQueue::ourQueue = nullptr;
	PrivDeleteDeathObjects();
	PrivReleaseCachedModels();
	PrivTearDown();
}

void PL3D_World::PrivTearDown()
{
	// 1.
	QR_Render::EnterDeviceLock();
	QC_LOG("%s(%u): %s()", __FILE__, u32(__LINE__), "PL3D_World::~PL3D_World");
	// 2.
	PrivDeleteReps(myFadingReps);
	// The environment the player view made for this map.
	PL3D_Environment::Destroy();
	// 5.
	PrivDeleteReps(myRoads);
	PrivDeleteReps(myPropReps);
	PrivDeleteReps(mySurroundMeshReps);
	PrivDeleteReps(myModelReps);
	// 6.
	if (mySpecialMeshReps.Count() != 0)
		QC_LOG("Application didn't delete special mesh PL3D_Reps");
	PrivDeleteReps(mySpecialMeshReps);
	if (myExplosionReps.Count() != 0)
		QC_LOG("Application didn't delete PLP_Explosion's PL3D_Reps");
	PrivDeleteReps(myExplosionReps);
	// 7.
	TV3D_GrassManager::DestroyAll();
	RemoveCellDecals();
	PL3D_DecalManager::ReleaseBuffers();
	Map::ourDecalFadeHook = nullptr;
	PL3D_DecalManager::Destroy();
	PL3D_DecalManager::ourCellIndexHook = nullptr;
	// 8.
	TV3D_SpeedTree::Destroy();
	// 9.
	delete[] myCells;
	myCells = nullptr;
	// 10.
	for (QR_RenderStates*& states : myRenderStates)
	{
		delete states;
		states = nullptr;
	}
	ourGlobals.myResourceIndex = -1;
	// 11.
	PrivUnregisterConsole();
	// 12. - 14.
	PrivDeleteRoadPieces();
	PrivDeleteReps(mySpawnedReps);
	PrivDeleteReps(myUnitReps);
	QR_Texture** targets[] = {&myCloudShadowTexture, &myPackedCloudShadowTexture, &myLightShaftTexture,
		&myLightShaft2Texture, &myUnpackedShaftTexture, &myWaterReflectionTexture, &my3DViewTexture};
	delete myHeatHazeSurface;
	myHeatHazeSurface = nullptr;
	for (QR_Texture** target : targets)
	{
		if (*target)
			(*target)->Release();
		*target = nullptr;
	}
	if (myDepthTextureAA && myDepthTextureAA != myDepthTexture)
		myDepthTextureAA->Release();
	myDepthTextureAA = nullptr;
	if (myDepthTexture)
		myDepthTexture->Release();
	myDepthTexture = nullptr;
	// 15.
	if (myShadowManager)
		myShadowManager->ClearQueue();
	delete myCableContainer;
	myCableContainer = nullptr;
	delete myVerletIntegrator;
	myVerletIntegrator = nullptr;
	delete myTracks;
	myTracks = nullptr;
	// 16.
	while (myProjectileReps.Count() != 0)
	{
		PL3D_Rep* rep = myProjectileReps[0];
		UnregisterRep(rep);
		delete rep;
	}
	// 17.
	delete myAutoProps;
	myAutoProps = nullptr;
	if (myWater)
		myWater->Destroy();
	myWater = nullptr;
	delete myClouds;
	myClouds = nullptr;
	delete mySun;
	mySun = nullptr;
	delete MapRenderer::ourInstance;
	myMapRenderer = nullptr;
	// 18.
	delete myFillLight;
	myFillLight = nullptr;
	delete mySunLight;
	mySunLight = nullptr;
	delete myView;
	delete mySkyView;
	delete myAuxView;
	myView = mySkyView = myAuxView = nullptr;
	delete myScene;
	myScene = nullptr;
	// 19.
	if (myMapEnvMap)
		myMapEnvMap->Release();
	myMapEnvMap = nullptr;
	if (myGroundColorMap)
		myGroundColorMap->Release();
	myGroundColorMap = nullptr;
	Ice::Delete(myHitEffects);
	myHitEffects = nullptr;
	Ice::Delete(myGlobalTweakParams);
	myGlobalTweakParams = nullptr;
	// 20.
	TV3D_MoodManager::Destroy();
	// 21.
	QR_Render::LeaveDeviceLock();
}
