// The world's part of the stencil shadows: a representation's shadow
// instance from its model's ".sdw" file, the frame's settings and light
// handed to the shadow manager, the stencil passes and the soft-shadow blur.
#include "PL3D_World.h"
#include "PL3D_WorldConsole.h"
#include "PL3D_WorldLod.h"

#include "PLCO_Map.h"
#include "PL3D_Rep.h"
#include "QC_Ascii.h"
#include "QC_Debug.h"
#include "QC_Vector3.h"
#include "QF_File.h"
#include "QR_Light.h"
#include "QR_Camera.h"
#include "QR_MainObject.h"
#include "QR_Render.h"
#include "QR_View.h"
#include "QR_TemplateObject.h"
#include "TV3D_PostFX.h"
#include "TV3D_ShadowManager.h"
#include "TV3D_ShadowStencilInstance.h"
#include "TV3D_ShadowStencilTemplate.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace
{
	// The frame's light record (one world at a time); its address is the
	// stamp the volumes' caches keep.
	TV3D_ShadowLight locLight;

	// Reads the undeformed height map, where BlobGroundHeight below can be told to take the
	// deformed one.
	f32 locHeight(const PLCO_Map& aMap, f32 aX, f32 aZ)
	{
		return aMap.GetY(aMap.GetHeightMap(), aX, aZ, false, false);
	}

	// The ground's first hit on the segment (the height field, without the
	// water).
	bool locGroundSegment(const f32 (&aFrom)[3], const f32 (&aTo)[3], f32 (&aHitOut)[3])
	{
		// The map is looked up on each call and no pointer to it is kept, so the hook may stay
		// installed while no map exists: it then answers false.
		const PLCO_Map* map = PLCO_Map::GetInstance();
		if (!map)
			return false;
		QC_Vector3f hit;
		if (!map->IntersectSegment(QC_Vector3f(aFrom[0], aFrom[1], aFrom[2]), QC_Vector3f(aTo[0], aTo[1], aTo[2]), hit,
				false))
			return false;
		// Written on a hit only; after a false return the caller's array holds what it held
		// before.
		aHitOut[0] = hit.x;
		aHitOut[1] = hit.y;
		aHitOut[2] = hit.z;
		return true;
	}

	// The second hook given to the shadow manager. A false return means there is no map, and
	// aHeightOut is then left as it was.
	bool locGroundHeight(f32 aX, f32 aZ, f32& aHeightOut)
	{
		const PLCO_Map* map = PLCO_Map::GetInstance();
		if (!map)
			return false;
		aHeightOut = locHeight(*map, aX, aZ);
		return true;
	}
}

// Builds the path from the template's name: "models/crate.qrb" becomes "models/crate.sdw". The
// ending is matched without regard to case, and a name with another ending keeps it and gets
// ".sdw" appended. aPathOut is written only when the method returns true.
bool PL3D_World::GetShadowFile(const QR_MainObject* aModel, char (&aPathOut)[260])
{
	if (!aModel || !aModel->myTemplate || !aModel->myTemplate->myName)
		return false;
	std::string path = aModel->myTemplate->myName;
	if (path.size() >= 4 && QC_CompareNoCase(path.c_str() + path.size() - 4, ".qrb") == 0)
		path.resize(path.size() - 4);
	path += ".sdw";
	// The path may have 259 characters at most, since the terminator needs the last of the 260.
	// The file must also exist, so a model without a shadow file is turned away here, before any
	// template is asked for.
	if (path.size() >= sizeof(aPathOut) || !QF_File::GetFileInfo(path.c_str()))
		return false;
	std::memcpy(aPathOut, path.c_str(), path.size() + 1);
	return true;
}

// Null, an empty text and the exact text "<empty>" all count as no name; AttachShadow then falls
// back on the model's own file.
bool PL3D_World::NamesShadowFile(const char* aShadowFile)
{
	return aShadowFile && aShadowFile[0] && std::strcmp(aShadowFile, "<empty>") != 0;
}

void PL3D_World::AttachShadow(PL3D_Rep* aRep, s32 aUserValue, const char* aShadowFile)
{
	QR_MainObject* model = aRep ? aRep->myModel : nullptr;
	// While the shadow mode is 0 no instance is made, and this call leaves nothing behind that
	// would make one later.
	if (TV3D_ShadowManager::ourShadowMode == 0 || !model)
		return;
	// The data's shadow file first (a missing one is reported by the shadow
	// templates); a model without either simply casts none.
	char path[260];
	if (NamesShadowFile(aShadowFile))
	{
		// Keeps the strcpy below inside the buffer. A name that is too long ends the method; it
		// does not fall back on the model's file.
		if (std::strlen(aShadowFile) >= sizeof(path))
			return;
		std::strcpy(path, aShadowFile);
	}
	else if (!GetShadowFile(model, path))
		return;
	TV3D_ShadowInstance* instance = TV3D_ShadowTemplate::CreateInstance(path, model, aUserValue);
	if (!instance)
		return;
	// Set before the type test, so a shadow of another type is attached too; only the stencil type
	// goes on to the lod calculation.
	aRep->SetShadowInstance(instance);
	if (instance->GetTemplate()->GetType() != TV3D_ShadowTemplate::TYPE_STENCIL)
		return;
	// Straight down, kept when there is no sun or its vector has length zero, which could not be
	// divided by.
	f32 light[3] = {0.0f, -1.0f, 0.0f};
	if (mySunLight)
	{
		const f32* sun = mySunLight->myPosition;
		const f32 length = std::sqrt(sun[0] * sun[0] + sun[1] * sun[1] + sun[2] * sun[2]);
		// The light travels from the sun toward the origin, hence the minus: a sun at (3, 4, 0)
		// has length 5 and gives (-0.6, -0.8, 0).
		if (length > 0.0f)
			for (s32 k = 0; k < 3; ++k)
				light[k] = -sun[k] / length;
	}
	// The shadow library has its own settings type, so the world's values are copied over one by
	// one; a new setting must be added here too or it never reaches CalculateLods.
	const PL3D_ShadowLodSettings& world = PL3D_ShadowLodSettings::ourSettings;
	TV3D_ShadowLodSettings settings;
	settings.mySmallObjectSoftPercent = world.mySmallObjectSoftPercent;
	settings.mySmallObjectLod1Percent = world.mySmallObjectLod1Percent;
	settings.myLargeObjectSoftPercent = world.myLargeObjectSoftPercent;
	settings.myLargeObjectLod1Percent = world.myLargeObjectLod1Percent;
	settings.mySmallRemoveDistanceScale = world.mySmallRemoveDistanceScale;
	settings.myLargeRemoveDistanceScale = world.myLargeRemoveDistanceScale;
	settings.myLargeObjectThreshold = world.myLargeObjectThreshold;
	settings.myUseShadowOffset = world.myUseShadowOffset;
	settings.myUseDistanceFromShadowEdge = world.myUseDistanceFromShadowEdge;
	settings.mySmallForceCapRendering = world.mySmallForceCapRendering;
	settings.myUseVolume = world.myShadowUseVolume;
	settings.myUseHeight = world.myShadowUseHeight;
	// The cast relies on the TYPE_STENCIL test above. The direction passed is that of the sun at
	// the time of this call.
	TV3D_ShadowStencilTemplate::CalculateLods(
		static_cast<TV3D_ShadowStencilTemplate*>(instance->GetTemplate()), model, light, settings, true);
}

// Runs before PrivRenderStencilShadows: it fills the shared settings and locLight, which the later
// call reads without setting them again.
void PL3D_World::PrivStartStencilShadows(bool aSoftFlag)
{
	TV3D_ShadowManager* manager = myShadowManager;
	if (!manager)
		return;
	const PL3D_RenderTuning& tuning = PL3D_RenderTuning::ourTuning;
	TV3D_ShadowSettings& settings = TV3D_ShadowManager::ourSettings;
	settings.myThreadedUpdateFlag = ourGlobals.myShadowThreadedUpdateFlag;
	settings.mySoftEnabledFlag = aSoftFlag;
	settings.myScissorEnableFlag = tuning.myShadowsScissorEnableFlag;
	settings.myScissorStatsFlag = tuning.myShadowsScissorStatsFlag;
	settings.myScreenFadeEnableFlag = tuning.myShadowsScreenFadeEnableFlag;
	settings.myScreenFadeStart = tuning.myShadowsScreenFadeStart;
	settings.myScreenFadeStop = tuning.myShadowsScreenFadeStop;
	settings.myCullAgainstTerrainFlag = tuning.myCullShadowsAgainstTerrainFlag;
	TV3D_PostFX::ourSoftNumBlurs = tuning.myShadowsSoftNumBlurs;
	TV3D_PostFX::ourBlurPixelOffset = tuning.myShadowsBlurPixelOffset;
	TV3D_PostFX::ourDebugBlurOnlyFadeRegionFlag = tuning.myShadowsDebugBlurOnlyFadeRegionFlag;
	// Plain function pointers, set again at each start; the map behind them is found only when
	// they are called.
	TV3D_ShadowManager::ourGroundSegment = &locGroundSegment;
	TV3D_ShadowManager::ourGroundHeight = &locGroundHeight;
	// Without a sun the light keeps the direction and position it had from the last start that
	// found one.
	if (mySunLight)
	{
		const f32* sun = mySunLight->myPosition;
		for (s32 k = 0; k < 3; ++k)
		{
			// Not normalized here, unlike in AttachShadow. The position lies far out along the
			// same vector: a sun of (0, 1, 0) gives the direction (0, -1, 0) and the position (0,
			// 10000, 0).
			locLight.myDirection[k] = -sun[k];
			locLight.myPosition[k] = sun[k] * 10000.0f;
		}
	}
	locLight.myPointFlag = 0;
	TV3D_ShadowManager::RenderStencil_Start(manager, locLight);
	if (aSoftFlag)
		if (TV3D_PostFX* postFX = TV3D_PostFX::ourInstance)
		{
			// Both targets are emptied before the frame's shadows, so that nothing of an earlier
			// frame is blurred into this one.
			postFX->ClearBlurTarget(1, true);
			postFX->ClearBlurTarget(2, true);
			// Put back to the camera's rectangle after the clears, so the passes that follow cover
			// the view's own area whatever viewport the clears left.
			if (QR_Render* renderer = QR_Render::ourRenderer; renderer && myView)
			{
				const QR_Camera& camera = myView->myCamera;
				renderer->SetViewport(camera.myViewportX, camera.myViewportY, camera.myViewportWidth,
					camera.myViewportHeight, 0.0f, 1.0f);
			}
		}
}

void PL3D_World::PrivRenderStencilShadows(u32 aShadowColor)
{
	TV3D_ShadowManager* manager = myShadowManager;
	if (!manager)
		return;
	// The debug views: the swept cylinders and the casters' triangles first,
	// the overdraw view over the picture after the shadows (it draws the
	// frame's queue again).
	if (myDebugShadowBoundsFlag)
		TV3D_ShadowManager::DrawDebugBounds(manager, locLight);
	if (myDebugShadowGeometry)
		TV3D_ShadowManager::DrawDebugGeometry(manager, locLight);
	TV3D_ShadowManager::RenderStencil(manager, locLight, aShadowColor, myDebugShadowOverdrawFlag);
	// PrivStartStencilShadows copied this flag from the tuning; while it is set, each call logs
	// one line.
	if (TV3D_ShadowManager::ourSettings.myScissorStatsFlag)
	{
		char counts[256];
		manager->FormatScissorStats(counts, s32(sizeof(counts)));
		QC_LOG("SciBckts: %s", counts);
	}
	if (myDebugShadowOverdrawFlag)
		TV3D_ShadowManager::RenderOverdrawDebug(
			manager, locLight, myDebugShadowOverdrawAlpha, myDebugShadowOverdrawMaxLayers, nullptr);
}

// Takes the higher of two reads, so the blob lies on whichever surface is on top. Without a map it
// returns false and leaves aHeightOut alone.
bool PL3D_World::BlobGroundHeight(f32 aX, f32 aZ, bool aShadowGridFlag, f32& aHeightOut)
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	if (!map)
		return false;
	// The deformed grid needs both the caller's flag and a map that has one; otherwise the plain
	// height map serves. The second read below uses the plain map whichever grid was chosen.
	const u16* grid = aShadowGridFlag && map->GetDeformedHeightMap() ? map->GetDeformedHeightMap() : map->GetHeightMap();
	aHeightOut = std::max(map->GetY(grid, aX, aZ, false, false), map->GetY(map->GetHeightMap(), aX, aZ, false, true));
	return true;
}

void PL3D_World::PrivRenderBlobShadows(u32 aShadowColor)
{
	if (!myShadowManager)
		return;
	// Only the top byte, the colour's alpha, is passed on: 0x80402010 becomes 0x80000000, so blobs
	// are black and vary in strength alone.
	TV3D_ShadowManager::RenderBlobs(myShadowManager, aShadowColor & 0xFF000000u);
}

// Does nothing when there is no post-effect object, the same condition under which
// PrivStartStencilShadows skips clearing the blur targets.
void PL3D_World::PrivBlurSoftShadows(const f32 (&aShadowColor)[4])
{
	if (TV3D_PostFX* postFX = TV3D_PostFX::ourInstance)
		postFX->RenderSoftShadows(false, aShadowColor);
}
