// Loading the world's content: Init, InitAutoProps, InitAndLoadSpeedTrees,
// LoadGrassLayers and RestoreSavedChanges, in the order the player view's
// loading drives them.
#include "PL3D_World.h"
#include "PL3D_DecalManager.h"

#include "PL3D_Grass.h"
#include "PL3D_WorldLod.h"

#include "MapRenderer.h"

#include "AutoProp.h"
#include "PL3D_CableContainer.h"
#include "TV3D_CloudsManager.h"
#include "TV3D_GrassLayer.h"
#include "TV3D_GrassManager.h"
#include "TV3D_MoodManager.h"
#include "TV3D_ShadowManager.h"
#include "TV3D_SinglePlayerLoadAndSaver.h"
#include "TV3D_SpeedTree.h"
#include "TV3D_Sun.h"
#include "TV3D_UnitTracks.h"
#include "TV3D_VerletIntegrator.h"
#include "TV3D_WarFilter.h"
#include "TV3D_Water.h"
#include "TV3D_Void_VShader.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_GameOptions.h"
#include "PLCO_Map.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PersistenceManager.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QR_Light.h"
#include "QR_MainObject.h"
#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_Texture.h"
#include "QR_View.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
	const PLCO_GameOptions& locInitOptions()
	{
		if (PL3D_World::ourGraphicsOptions)
			return *PL3D_World::ourGraphicsOptions;
		static const PLCO_GameOptions defaults;
		return defaults;
	}

	// Null, an empty text and the marker text compared here all count as no file name, so Init
	// does not try to open them.
	bool locNamed(const char* aValue)
	{
		return aValue && aValue[0] && std::strcmp(aValue, "<empty>") != 0;
	}

	const Ice* locMapNode(const PLCO_MissionInfo* aMission, const char* aMember)
	{
		return aMission ? Ice::GetMember(aMission->GetMapData(), aMember, Ice::FAIL_SILENT) : nullptr;
	}

	QR_Texture* locRenderTarget(const char* aName, s32 aWidth, s32 aHeight, u32 anExtraFlags)
	{
		QR_TexturePicture picture;
		picture.myWidth = aWidth;
		picture.myHeight = aHeight;
		// The back buffer's format: a target of no format (0) has no device
		// texture on the device back end.
		picture.myParameter = 10000;
		return QR_Texture::GetTexture(
			aName, nullptr, QR_ALPHA_OPAQUE, QR_TEXTURE_RENDER_TARGET | anExtraFlags, &picture, -1);
	}
}

// Both textures may be missing without stopping the load: a failure is only logged and leaves the
// pointer null. A null cube map name takes the default file, and a mission without a ground
// texture, or no mission at all, takes the dummy.
void PL3D_World::PrivLoadTextures(const char* anEnvMapName)
{
	const char* envMap = anEnvMapName ? anEnvMapName : "surfaces/textures/defaultcubemap.cube";
	myMapEnvMap = QR_Texture::GetTexture(envMap, "$MAPENVMAP", QR_ALPHA_OPAQUE, QR_TEXTURE_CUBE, nullptr, -1);
	if (!myMapEnvMap)
		QC_LOG("WARNING: PL3D_World::LoadMapEnvmap(): Couldn't load map cubemap (file: %s)", envMap);
	const PLCO_MissionInfo* mission = PLCO_MissionInfo::GetCurrent();
	const char* ground = mission ? mission->GetGroundLowResTextureFile() : nullptr;
	if (!ground || !ground[0])
		ground = "surfaces/dummy";
	myGroundColorMap = QR_Texture::GetTexture(ground, "$GROUNDCOLORMAP", QR_ALPHA_OPAQUE, 0, nullptr, -1);
	if (!myGroundColorMap)
		QC_LOG("WARNING: PL3D_World::LoadGroundColorMap(): Couldn't load texture (file: %s)", ground);
}

bool PL3D_World::PrivSetUpCells(const PLCO_Map* aMap)
{
	const s32 width = aMap ? aMap->GetWidth() : 0;
	const s32 height = aMap ? aMap->GetHeight() : 0;
	// A side of one point spans no ground: its cell size would be 0 and the inverse below
	// infinite.
	if (width < 2 || height < 2)
		return false;
	myCellCountX = 16;
	myCellCountZ = 16;
	// The grid is 16 by 16 whatever the map's size, so the cells grow with it: a width of 513
	// gives (513 - 1) * 3 / 16 = 96 units a cell, 1536 in all.
	myCellSizeX = f32(width - 1) * 3.0f / 16.0f;
	myCellSizeZ = f32(height - 1) * 3.0f / 16.0f;
	myInverseCellSizeX = 1.0f / myCellSizeX;
	myInverseCellSizeZ = 1.0f / myCellSizeZ;
	myCells = new PL3D_WorldCell[size_t(myCellCountX * myCellCountZ)];
	for (s32 row = 0; row < myCellCountZ; ++row)
	{
		for (s32 column = 0; column < myCellCountX; ++column)
		{
			PL3D_WorldCell& cell = myCells[row * myCellCountX + column];
			(void)cell.myReps.Init(2, 16);
			(void)cell.myLists[0].Init(4, 4);
			(void)cell.myLists[1].Init(8, 8);
			(void)cell.myLists[2].Init(128, 128);
			// Smallest x, smallest z, largest x, largest z. Each rectangle of the cell starts as a
			// copy of this one.
			const f32 rect[4] = {f32(column) * myCellSizeX, f32(row) * myCellSizeZ, f32(column + 1) * myCellSizeX,
				f32(row + 1) * myCellSizeZ};
			for (f32(&copy)[4] : cell.myRects)
				std::memcpy(copy, rect, sizeof(rect));
			cell.myCenter[0] = (rect[0] + rect[2]) * 0.5f;
			cell.myCenter[2] = (rect[1] + rect[3]) * 0.5f;
			const u16* grid = aMap->GetHeightMap();
			cell.myCenter[1] = std::max(aMap->GetY(grid, cell.myCenter[0], cell.myCenter[2], false, false),
				aMap->GetY(grid, cell.myCenter[0], cell.myCenter[2], false, true));
			const f32 toMin = std::hypot(cell.myCenter[0] - rect[0], cell.myCenter[2] - rect[1]);
			const f32 toMax = std::hypot(rect[2] - cell.myCenter[0], rect[3] - cell.myCenter[2]);
			// The radius is measured on the ground plane, from the centre to the corners: a cell
			// of 96 by 96 gets hypot(48, 48), about 67.9. Heights do not enter into it.
			cell.myRadius = std::max(toMin, toMax);
		}
	}
	return true;
}

void PL3D_World::PrivGetRenderTargets()
{
	// 11. The water reflection.
	if (myRenderReflectionFlag)
	{
		// Init calls this before it makes the water, so the flag tested above is the one the world
		// already held. A super screenshot overrides the option's size with 1024.
		s32 size = s32(locInitOptions().myWaterReflectionSize.myValue);
		if (ourSuperScreenshotFlag)
			size = 1024;
		QC_LOG("Water reflection size: %dx%d", size, size);
		myWaterReflectionTexture = locRenderTarget("pl_waterreflection", size, size, 0);
	}
	// 12. The depth targets need a renderer that writes depth textures; the
	// renderer interface offers no such target yet, so they stay null (and
	// with them the cloud shadow and light shaft targets).
}

// Needs the scene, both views and a map that is not null; Init has all of them by then. The light
// is made and added to the scene once, and a further call refreshes its values.
bool PL3D_World::PrivSetUpSunLight(const PLCO_Map* aMap)
{
	if (!myView || !mySkyView)
		return false;
	if (!mySunLight)
	{
		mySunLight = new QR_Light();
		mySunLight->myRange = 100000.0f;
		mySunLight->myType = 4;
		myScene->myLights.push_back(mySunLight);
	}
	PrivUpdateSunLight(*aMap);
	UpdateMapExtent(aMap);
	return true;
}

void PL3D_World::PrivUpdateSunLight(const PLCO_Map& aMap)
{
	if (!mySunLight)
		return;
	const PLCO_Map::DirectionalLight& sun = aMap.GetDirectionalLight();
	// The light's position fields hold the sun's direction as the map gives it; Init hands the
	// same three values to the clouds.
	mySunLight->myPosition[0] = sun.myDirection.x;
	mySunLight->myPosition[1] = sun.myDirection.y;
	mySunLight->myPosition[2] = sun.myDirection.z;
	mySunLight->myColor[0] = sun.myRed;
	mySunLight->myColor[1] = sun.myGreen;
	mySunLight->myColor[2] = sun.myBlue;
}

void PL3D_World::UpdateMapExtent(const PLCO_Map* aMap)
{
	if (!aMap || aMap->GetWidth() < 1 || aMap->GetHeight() < 1)
		return;
	const s32* area = aMap->GetPlayableArea();
	const f32 side = f32(std::max(area[2] - area[0], area[3] - area[1]));
	myMapExtent = side / f32(aMap->GetWidth()) < 1000.0f ? side / f32(aMap->GetHeight()) : 1000.0f;
}

// The steps build on one another and must keep their order. Those the world can't do without
// return false at once, leaving what was made so far in place and myInitializedFlag false; the
// others go on without their part.
bool PL3D_World::Init(const PLCO_Map* aMap, const char* anEnvMapName, const Ice* aWaterData)
{
	const PLCO_GameOptions& options = locInitOptions();
	const PLCO_MissionInfo* mission = PLCO_MissionInfo::GetCurrent();
	// 1.
	myInitializedFlag = false;
	PrivInstallHooks();
	// 2. Moods.
	TV3D_MoodManager* moods = TV3D_MoodManager::GetInstance();
	if (!moods)
		moods = TV3D_MoodManager::Create(nullptr);
	// The manager is made only if there is none yet, and the mission's overrides are loaded before
	// the variables are registered.
	moods->LoadMoods(locMapNode(mission, "myMoodSetupOverrides"));
	struct MoodVariable
	{
		const char* myName;
		TV3D_MoodDataType myType;
	};
	static const MoodVariable moodVariables[] = {{"myFog.myColor", MOOD_DATATYPE_RGB},
		{"myFog.myColor2Sun", MOOD_DATATYPE_RGB}, {"myFog.myFogStart", MOOD_DATATYPE_DECIMAL},
		{"myFog.myFogEnd", MOOD_DATATYPE_DECIMAL}, {"myFog.myFogThreshold", MOOD_DATATYPE_DECIMAL},
		{"myFog.myFogExponent", MOOD_DATATYPE_DECIMAL}, {"mySun.myColor", MOOD_DATATYPE_RGB},
		{"mySun.myOverbrightFactor", MOOD_DATATYPE_DECIMAL}, {"mySun.myMaxSizeScale", MOOD_DATATYPE_DECIMAL},
		{"mySun.myCoinSizeScale", MOOD_DATATYPE_DECIMAL}, {"mySun.myAmbientColor", MOOD_DATATYPE_RGB},
		{"mySun.myGlobalSpecularModifier", MOOD_DATATYPE_DECIMAL}, {"myCloud.myWindSpeedScale", MOOD_DATATYPE_DECIMAL},
		{"myBloom.mySetup", MOOD_DATATYPE_FILE_AND_TEXT}, {"myCameraEffectObject.mySetup", MOOD_DATATYPE_FILE_AND_TEXT}};
	for (const MoodVariable& variable : moodVariables)
		moods->RegisterVariable(TV3D_MoodVariable(variable.myName, variable.myType), true);
	if (TV3D_WarFilter* warFilter = TV3D_WarFilter::GetInstance())
		warFilter->RegisterMoodVariables();
	// 3. Hit effects.
	const char* hitEffects = mission ? mission->GetMapText("myHitEffectsFile") : nullptr;
	// These effects are required: no mission, no name or a file that does not open ends Init. The
	// tweak parameters that follow are optional and may be passed on as null.
	myHitEffects = locNamed(hitEffects) ? Ice::Create(hitEffects) : nullptr;
	if (!myHitEffects)
	{
		QC_ERROR("TOOLS: PL3D_World::Init(): Couldn't open the hit effects file");
		return false;
	}
	// 4. Global tweak parameters (may stay null).
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	const char* tweaks = directory
		? Ice::GetMemberValue(directory->GetDataRoot(), "myGlobalTweakParamsFile", Ice::FAIL_SILENT)
		: nullptr;
	if (locNamed(tweaks))
		myGlobalTweakParams = Ice::Create(tweaks);
	// 5.
	if (!QR_Render::ourRenderer)
	{
		QC_ERROR("TECHTEAM: PL3D_World::Init(): NULL renderer");
		return false;
	}
	// 6.
	PrivLoadTextures(anEnvMapName);
	// 7. The lists' storage was set up by the constructor.
	// 8.
	if (!CreateMapImplementation(aMap))
	{
		QC_ERROR("TECHTEAM: PL3D_World::Init(): failed to create map implementation");
		return false;
	}
	// The map renderer is fetched from its global only after CreateMapImplementation has
	// succeeded. Past the next test aMap is known not to be null, which PrivSetUpSunLight relies
	// on.
	myMapRenderer = MapRenderer::ourInstance;
	if (!myMapRenderer || !aMap)
	{
		QC_ERROR("TECHTEAM: PL3D_World::Init(): NULL map");
		return false;
	}
	// 9.
	if (!PrivSetUpCells(aMap))
	{
		QC_ERROR("TECHTEAM: PL3D_World::Init(): NULL map");
		return false;
	}
	// 11. - 12.
	PrivGetRenderTargets();
	// 13.
	myScene = new QR_Scene();
	// The main and sky views share one scene, which must exist first; the third view is given
	// none.
	myView = new QR_View(myScene);
	mySkyView = new QR_View(myScene);
	myAuxView = new QR_View(nullptr);
	// 14.
	if (!PrivSetUpSunLight(aMap))
		return false;
	UpdateFillLight();
	// 15.
	myWater = TV3D_Water::Create(aWaterData, options.myVeryLowQualityFlag.myValue, options.myWaterQuality.myValue,
		myGlobalTweakParams);
	// The number of reflections is known only once the water is made; with none, the flag is
	// cleared.
	myRenderReflectionFlag = myWater->GetNumReflections() >= 1;
	// 16.
	if (!QC_CommandLine::IsPresent("noclouds"))
	{
		// The clouds are given the sun light's values, so PrivSetUpSunLight must have run before.
		myClouds = new TV3D_CloudsManager();
		myClouds->CreateFromIce(locMapNode(mission, "myCloudsData"), mySunLight->myPosition);
	}
	// 17.
	if (!QC_CommandLine::IsPresent("nosun"))
	{
		mySun = new TV3D_Sun();
		mySun->CreateFromIce(locMapNode(mission, "mySunData"));
	}
	// 18.
	myShadowManager = TV3D_ShadowManager::GetInstance();
	TV3D_ShadowManager::ourBlobGroundHeight = &BlobGroundHeight;
	TV3D_Void_VShader::ourAppend = &AppendVoidPolygon;
	// 19.
	myVerletIntegrator = new TV3D_VerletIntegrator();
	PrivSetVerletHeightHooks();
	// 20.
	myCableContainer = new PL3D_CableContainer();
	// The quality is set before the container's Init gets the cable data, and the integrator
	// passed there must exist by then.
	myCableContainer->SetWiresQuality(locInitOptions().myWiresQuality.myValue);
	if (!myCableContainer->Init(myVerletIntegrator, locMapNode(mission, "myCableData")))
	{
		QC_ERROR("TECHTEAM: failed to init cable container.");
		return false;
	}
	// 21.
	// Without its shader the world runs without tracks.
	myTracks = new TV3D_UnitTracks(myUnitTracksLength);
	if (!myTracks->Init())
	{
		QC_ERROR("TECHTEAM: PL3D_World::Init(): failed to init tracks container.");
		// A null pointer stands for no tracks, so whatever uses myTracks has to allow for it.
		// Unlike with the cables, a failure here does not end Init.
		delete myTracks;
		myTracks = nullptr;
	}
	// The decal manager. A world whose render data name no decal atlas
	// goes on without the game's decals rather than failing its map.
	PL3D_DecalManager::ourCellIndexHook = [](const f32 (&aPosition)[3]) {
		return ourInstance ? ourInstance->GetCellIndex(aPosition) : 0;
	};
	if (!PL3D_DecalManager::Create())
		QC_LOG("QR_DecalManager::Create() failed.");
	Map::ourDecalFadeHook = &PL3D_DecalManager::FadeOutAround;
	// 22.
	for (QR_RenderStates*& states : myRenderStates)
		states = new QR_RenderStates();
	// 23. The model instances' ground hooks.
	QR_MainObject::ourGroundHeight = &GroundHeightHook;
	QR_MainObject::ourGroundNormal = &GroundNormalHook;
	// 24.
	(void)myCellValues.Init(myCellCountX * myCellCountZ);
	// One value for each cell, 256 for the 16 by 16 grid, so the cell counts must be set first.
	for (s32 i = 0; i < myCellCountX * myCellCountZ; ++i)
		(void)myCellValues.Add(-1.0f);
	// 25.
	if (mission)
	{
		// Direction and colour are overridden separately, so a mission may set one and keep the
		// other.
		const PLCO_MissionInfo::FillLight fill = mission->GetFillLight();
		if (fill.myOverrideDirectionFlag)
			myFillLightDirection = fill.myDirection;
		if (fill.myOverrideColorFlag)
		{
			myFillLightColor[0] = fill.myRed;
			myFillLightColor[1] = fill.myGreen;
			myFillLightColor[2] = fill.myBlue;
		}
	}
	// 26.
	ourGlobals.myParticlePhysicsLandscapeFlag = options.myParticlePhysicsFlag.myValue;
	// Objects need both the option and a physics detail above 1; with the option on and a detail
	// of 1, only the landscape flag is set.
	ourGlobals.myParticlePhysicsObjectsFlag
		= options.myParticlePhysicsFlag.myValue && options.myPhysicsDetail.myValue > 1;
	// 27.
	ourGlobals.myResourceIndex = 0;
	ourGlobals.myShadowResetRequestFlag = true;
	// 28.
	const char* lodsFile = mission ? mission->GetLodsDataFile() : nullptr;
	Ice* lods = locNamed(lodsFile) ? Ice::Create(lodsFile) : nullptr;
	// Must come before the wire distance and the landscape scale are handed on below, so that they
	// carry the loaded settings. The lods data may be null and is deleted once this call is over.
	PL3D_LoadAutolodSettings(mission != nullptr, lods, myGlobalTweakParams, &options, ourGlobals.myWireDistance);
	// The cables fade out by the wire distance.
	myCableContainer->SetViewDistance(ourGlobals.myWireDistance);
	Ice::Delete(lods);
	myMapRenderer->SetDistanceScale(PL3D_AutolodSettings::ourSettings.myLandscapeScale);
	// 29.
	myVoidPolygonZBias = options.myUseHighestLod.myValue ? 0.0033333f : 0.0066667f;
	std::fill(std::begin(myShaftValues), std::end(myShaftValues), 0.0f);
	myShaftValues[0] = 5000.0f;
	// 31.
	myInitializedFlag = true;
	return true;
}

bool PL3D_World::ReloadGroundColorMap(const char* aFile)
{
	char name[256];
	std::snprintf(name, sizeof(name), "%s", aFile ? aFile : "");
	char* dot = std::strrchr(name, '.');
	const char* slash = std::strrchr(name, '/');
	// The extension is cut only if its dot lies after the last slash: maps/a.b/ground.dds becomes
	// maps/a.b/ground, while maps/a.b/ground stays whole. A name such as .dds becomes empty and is
	// refused.
	if (dot && (!slash || dot > slash))
		*dot = 0;
	if (!name[0])
		return false;
	// A texture already held is renamed in place, so myGroundColorMap goes on pointing to the same
	// object.
	if (myGroundColorMap)
		return myGroundColorMap->Rename(name);
	myGroundColorMap = QR_Texture::GetTexture(name, "$GROUNDCOLORMAP", QR_ALPHA_OPAQUE, 0, nullptr, -1);
	if (!myGroundColorMap)
		QC_LOG("WARNING: PL3D_World::LoadGroundColorMap(): Couldn't load texture (file: %s)", name);
	return myGroundColorMap != nullptr;
}

// May be called again: the old props go first, so null data or a failed creation leaves the world
// with none. The result is true in each case, and failures show only in the log.
bool PL3D_World::InitAutoProps(const Ice* aCreationData)
{
	delete myAutoProps;
	myAutoProps = nullptr;
	if (!aCreationData)
	{
		QC_LOG("MAPTEAM: InitAutoProp failed.  aCreationData == NULL");
		return true;
	}
	AutoPropCreateData data;
	AutoPropCreateData::Read(aCreationData, data);
	myAutoProps = AutoProp::Create(&data);
	if (myAutoProps)
		QC_LOG("InitAutoProp success!");
	else
		QC_LOG("MAPTEAM: InitAutoProp failed.  SetFilename: '%s'  SetName: '%s'", data.myFileName.c_str(),
			data.mySetName.c_str());
	return true;
}

bool PL3D_World::InitAndLoadSpeedTrees(const char* aForestFile)
{
	// 1.
	if (!TV3D_SpeedTree::ourInstance && !TV3D_SpeedTree::Create())
	{
		QC_LOG("TECHTEAM: TV3D_SpeedTree::Create() failed!");
		return true;
	}
	TV3D_SpeedTree* trees = TV3D_SpeedTree::ourInstance;
	// 2.
	trees->mySimpleModeFlag = locInitOptions().myVeryLowQualityFlag.myValue;
	trees->myShadowsOptionFlag = locInitOptions().mySpeedTreeShadowsFlag.myValue;
	// The tree object is reused if it exists, so overrides set for an earlier load would otherwise
	// carry over.
	trees->ClearOverrides();
	// 3.
	if (aForestFile)
	{
		const PLCO_MissionInfo* mission = PLCO_MissionInfo::GetCurrent();
		TV3D_SpeedTree::SetOverridesFromZadivOrIce(locMapNode(mission, "myEnvironment"), *trees);
		Ice* forest = Ice::Create(aForestFile);
		if (!forest)
			QC_LOG("MAPTEAM: %s missing!", aForestFile);
		const Ice* forests = Ice::GetMember(forest, "mySpeedTreeForests", Ice::FAIL_SILENT);
		const u32 count = Ice::GetNumMembers(forests, true);
		for (u32 i = 0; i < count; ++i)
		{
			const Ice* entry = Ice::GetMemberAtIndex(forests, i);
			const char* shadowMap = Ice::GetMemberValue(entry, "myCompositeShadowmap", Ice::FAIL_SILENT);
			(void)trees->AddForest(entry, Ice::GetMemberValue(entry, "myCompositeMap", Ice::FAIL_SILENT),
				shadowMap && shadowMap[0] ? shadowMap : nullptr);
		}
		// The entries and texts used in the loop come from this data, so it is deleted after the
		// last of them.
		if (forest)
			Ice::Delete(forest);
	}
	// 4.
	trees->FinishLoading();
	return true;
}

bool PL3D_World::LoadGrassLayers(const QC_GrowingArray<TV3D_GrassLayerDesc>& aLayers)
{
	// Starts from nothing, so the given list replaces the layers there were; an empty list leaves
	// no grass. A layer that fails is logged and the rest still load.
	TV3D_GrassManager::DestroyAll();
	for (const TV3D_GrassLayerDesc& layer : aLayers)
	{
		if (!TV3D_GrassLayer::Create(layer))
			QC_ERROR("LoadGrassLayers(): Error loading grass (weightmap: %s)", layer.myWeightMapFile);
	}
	return true;
}

void PL3D_World::RestoreSavedChanges()
{
	// The saved trees and marks need the trees, the landscape and the grass
	// they change: restored any earlier, they would be lost.
	if (mySavedChangesRestoredFlag || !PLCO_PersistenceManager::IsLoading())
		return;
	// Set before loading, so a second call does nothing. A call while no save is being loaded
	// returns above with the flag unset, and a later one can still restore.
	mySavedChangesRestoredFlag = true;
	(void)myLoadAndSaver->LoadMembers();
}
