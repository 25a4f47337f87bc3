// The ground of the loaded map: the base height grid and its deformable copy
// (16-bit samples, one every 3 world units, height = sample / 512), the water
// level and the sun, the ground objects standing on the terrain (listed by
// area in an object grid), the ground material of every cell with the hit
// effects and craters explosions make on it, the explosion brushes, and the
// deformations (craters) applied while a match runs.
//
// There is one map at a time on a thread (a match's own while it runs):
// Create makes it from the mission information
// (or adds a reference), Release drops one and frees the map at the last; the
// map is reached through GetInstance (null while none exists). Init places
// the props that have a ground model as ground objects, and makes the ground
// wrecks of the props whose death leaves one.
//
// The map answers the projectile movers' ground queries (PLCO_IMapGround).
//
// Heights use 17.15 fixed point on the 16-bit samples (see
// TVNO_CollisionObject_Heightfield::SampleHeight), so server, client and
// replay compute the same ground. The ground objects' instances are owned by
// the map and freed with it. The simulation's thread changes it; the fog of
// war's worker reads heights and ground objects at the same time, so the
// changes of both (ground objects added and removed, deformation steps) hold
// the change lock exclusively and that reader shares it (GetChangeLock).
#pragma once

#include "PLCO_IMapGround.h"
#include "QC_Types.h"
#include "QC_Vector3.h"
#include "TVNO_ObjectGrid.h"

#include <shared_mutex>
#include <string>
#include <vector>

class Ice;
class QC_Image;
class PLCO_MapOverlay;
class PLCO_MissionInfo;
class TVNO_CollisionInstance;
class TVNO_CollisionObject_Heightfield;
class TVNO_GetYObject;

// The IntersectFlags of PLCO_IMapGround choose the surfaces of
// IntersectSegment.
class PLCO_Map : public PLCO_IMapGround
{
public:
	struct DirectionalLight
	{
		QC_Vector3f myDirection;
		float myRed;
		float myGreen;
		float myBlue;
		float myOverbrightFactor;
	};

	// What an explosion leaves at a point: the crater brush and its radius.
	struct HitEffectResult
	{
		QC_Vector3f myPosition;
		s32 myHitEffectIndex;
		// Index into the map's explosion brushes.
		s32 myBrushIndex;
		float myRadius;
		float myOuterRadius;
	};

	static constexpr s32 ourMaxMaterials = 255;
	static constexpr s32 ourDefaultDeformationLimit = 126;

	// A prop's ground object and the instance it stands for.
	struct PropGroundObject
	{
		TVNO_GetYObject* myObject;
		// QC_HashString of the prop instance's name.
		u32 myInstanceId;
	};

	// Makes the map from the mission's map data and runs Init when no map
	// exists (false, nothing made, when Init fails), else adds a reference.
	// The mission information is read only during Init.
	[[nodiscard]] static bool Create(const PLCO_MissionInfo& aMission);
	static void Release();
	static PLCO_Map* GetInstance();
	// Makes aMap the calling thread's current map and answers the one
	// current before; nothing is made, released or deleted. A match installs
	// its own while it runs (each thread starts with none).
	static PLCO_Map* ExchangeCurrent(PLCO_Map* aMap);

	// The global limit of deformation offsets (126; 12 for some single-player
	// starts).
	static void SetDeformationLimit(s32 aLimit);
	static s32 GetDeformationLimit();

	// Height (and normal) of a grid at world (aX, aZ); border samples continue
	// flat outside. Without a grid: 0 and (0, 1, 0).
	[[nodiscard]] static float SampleHeightField(const u16* aGrid, s32 aWidth, s32 aHeight, float aX, float aZ);
	[[nodiscard]] static float SampleHeightFieldAndNormal(const u16* aGrid, s32 aWidth, s32 aHeight, float aX, float aZ, QC_Vector3f& aNormal);

	// Loads a height grid file ("raw", "r32" or "tga" by extension) into a new
	// grid (delete[] by the caller); false, logged, with nothing changed.
	[[nodiscard]] static bool LoadMapData(const char* aFileName, u16*& aGrid, s32& aWidth, s32& aHeight);

	[[nodiscard]] float GetY(const u16* aGrid, float aX, float aZ, bool aClampToWaterFlag, bool anIncludeObjectsFlag) const;
	[[nodiscard]] float GetGroundY(float aX, float aZ, bool aClampToWaterFlag, bool anIncludeObjectsFlag) const;
	// aNormal may be null (then it is GetY).
	[[nodiscard]] float GetYAndNormal(const u16* aGrid, float aX, float aZ, QC_Vector3f* aNormal, bool aClampToWaterFlag, bool anIncludeObjectsFlag) const;
	[[nodiscard]] float GetYWithWaterDepth(float aX, float aZ, float aDepth) const;
	// The cell of a position, clamped to the grid; false when the position
	// lies outside 0 .. largest x or z.
	bool WorldToCell(const QC_Vector3f& aPosition, s32 aCell[2]) const;
	// The highest ground object top at (aX, aZ); false when none covers it.
	[[nodiscard]] bool GetObjectY(float aX, float aZ, float& aHeight, QC_Vector3f* aNormal = nullptr) const;
	// The hit nearest the start on the surfaces the IntersectFlags choose.
	[[nodiscard]] bool IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, u32 aFlags, QC_Vector3f& aHit) const override;
	[[nodiscard]] bool IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, bool anIncludeWaterFlag) const;

	// The map takes ownership of an object added (freed with the map unless
	// removed first; removing forgets its prop pair too); adding twice is
	// ignored.
	void AddGroundObject(TVNO_GetYObject* anObject);
	void RemoveGroundObject(TVNO_GetYObject* anObject);
	s32 GetGroundObjectCount() const { return s32(myGroundObjects.size()); }
	// The props' ground objects made by Init, with their instance ids.
	const std::vector<PropGroundObject>& GetPropGroundObjects() const { return myPropGroundObjects; }

	[[nodiscard]] bool GetHitEffect(s32 aHitEffectIndex, const QC_Vector3f& aPosition, HitEffectResult& aResult) const;
	s32 GetHitEffectCount() const { return s32(myHitEffects.size()); }
	s32 GetNukeHitEffect() const { return myNukeHitEffect; }
	s32 GetNapalmHitEffect() const { return myNapalmHitEffect; }
	s32 GetMaterialCount() const { return s32(myMaterials.size()); }
	u32 GetMaterialHash(s32 anIndex) const { return myMaterials[size_t(anIndex)]; }
	u8 GetCellMaterial(s32 aX, s32 aZ) const { return myMaterialMap[size_t(aX) + size_t(aZ) * size_t(myWidth)]; }
	s32 GetExplosionBrushCount() const { return s32(myBrushes.size()); }
	const char* GetExplosionBrushName(s32 anIndex) const { return myBrushes[size_t(anIndex)].myName.c_str(); }
	// The brush's rectangle in the explosion atlas (x, y, width, height)
	// divided by the atlas's size in cells; false for an index without one.
	[[nodiscard]] bool GetExplosionBrushAtlasRect(s32 aBrushIndex, float (&aRectOut)[4]) const;

	// Deformations (craters). Each returns one reference to the caller.
	[[nodiscard]] PLCO_MapOverlay* GetExplosionBrush(s32 aBrushIndex, float aRadius);
	[[nodiscard]] PLCO_MapOverlay* GetCrater(float aRadius, s32 aBrushIndex, const QC_Vector3f& aPosition, PLCO_MapOverlay* aTemplate);
	// The ground wreck that anObject (a ground-height object at its place)
	// leaves at aPosition, cached under aModelName and the cell: the cells
	// under the object's surface rise towards it, and its texture mask marks
	// them. Read when made: the "Ground.ObjectWreck..." tuning values of
	// PLCO_ConsoleDefaults. Null when the object raises no ground there (or
	// too little: one cell), or, logged, for a missing name or a place that
	// is not a number.
	[[nodiscard]] PLCO_MapOverlay* GetGroundWreck(const QC_Vector3f& aPosition, const TVNO_GetYObject& anObject, const char* aModelName);
	void AddOverlay(PLCO_MapOverlay* anOverlay);
	// Applies the steps that are due at QI_Time::ourCurrentTime.
	void UpdateDeformations();
	// A deformation of a loaded match: added as AddOverlay does, with the
	// aStepCount steps it had taken applied at once (its last one at game
	// time aLastStepTime, from which the next is due).
	void RestoreOverlay(PLCO_MapOverlay* anOverlay, s32 aStepCount, float aLastStepTime);
	// How deep the ground lies below its undeformed height near aPosition
	// (world units), over the cells within the radius inside the cell
	// rectangle aRect (first column, first row, last column, last row).
	// With anObject (a collision shape placed by its instance), a cell counts
	// only when a sphere of radius 7.5 moved down its vertical, from 300
	// above the instance's origin to the origin's height, touches the shape.
	// 0 when no cell counts.
	[[nodiscard]] float GetDeformationDepth(const QC_Vector3f& aPosition, float aRadius, const s32 aRect[4], const TVNO_CollisionInstance* anObject = nullptr) const;
	s8 GetOffset(s32 aX, s32 aZ) const { return myOffsetMap[size_t(aX) + size_t(aZ) * size_t(myWidth)]; }
	s32 GetActiveOverlayCount() const { return s32(myActiveOverlays.size()); }

	// Diagnostic dump into the user folder (PLCO_Directory), never the
	// working folder, to compare the ground of a server and a client:
	// - the high byte of every base-grid sample as an 8-bit image of the
	//   grid's size (513 x 513 on every map the game ships), pixel (x, z):
	//   "ds.tga" on the server, "client.tga" on a client, so the client's
	//   dump leaves the server's "ds.tga" (copied into the client's user
	//   folder) in place;
	// - on a client, that image compared with "ds.tga": "diff.tga", 255
	//   where the two differ and 0 where they agree;
	// - every registered crater (finished ones too), one line each: "pos
	//   <first column>, <first row>. size <width>, <height>.
	//   myMaxNegativeOffsetAfterDeform <deepest offset>. ", into "server.txt"
	//   or "client.txt".
	// False, logged, when a file cannot be written or a client finds no
	// "ds.tga" of its grid's size (the other files are written all the same).
	bool WriteDiagnostics(bool aClientFlag) const;

	const DirectionalLight& GetDirectionalLight() const { return myLight; }
	// The sun's light as the world's light adjustments and the renderer's
	// console commands change it at run time (render thread). The direction
	// is stored as given (the world normalises it); the colour is red, green
	// and blue in 0..1. The ground's shadow map keeps the direction it was
	// built with.
	void SetSunDirection(const QC_Vector3f& aDirection) { myLight.myDirection = aDirection; }
	void SetSunColor(float aRed, float aGreen, float aBlue)
	{
		myLight.myRed = aRed;
		myLight.myGreen = aGreen;
		myLight.myBlue = aBlue;
	}
	void SetSunOverbrightFactor(float aFactor) { myLight.myOverbrightFactor = aFactor; }
	float GetWaterLevel() const override { return myWaterLevel; }
	// Held exclusively by the changes of ground objects and heights, shared
	// by readers on other threads.
	std::shared_mutex& GetChangeLock() const { return myChangeLock; }
	const u16* GetHeightMap() const { return myGrid; }
	const u16* GetDeformedHeightMap() const { return myDeformedGrid; }
	s32 GetWidth() const { return myWidth; }
	s32 GetHeight() const { return myHeight; }
	float GetWorldSizeX() const { return myWorldSizeX; }
	float GetWorldSizeZ() const { return myWorldSizeZ; }
	float GetLargestX() const { return myLargestX; }
	float GetLargestZ() const { return myLargestZ; }
	const s32* GetPlayableArea() const { return myPlayableArea; }
	// True when (aX, aZ) lies on the playable rectangle: its minimum and
	// maximum cells times 3, bounds included.
	bool IsInsidePlayableArea(float aX, float aZ) const;
	// The explosion types file the mission names (or the default name).
	const char* GetExplosionTypesFile() const { return myExplosionTypesFile.c_str(); }

	// Maps derived from the heights of the deformable grid when Init runs;
	// see PLCO_MapTerrain.cpp for the rules.
	// The distance from (aX, aZ) to the nearest water, in half-resolution
	// cells (6 world units): 0 on water, at most 100.
	[[nodiscard]] s32 GetWaterDistance(float aX, float aZ) const;
	// The terrain shadow on a grid cell (clamped to the grid): 0 lit, 1 in
	// full shadow, between at the soft edge.
	[[nodiscard]] float GetShadow(const s32 aCell[2]) const;
	// The lowest height (world units) a camera at aCameraHeight may take
	// over (aX, aZ): the detailed ground low down, the smoothed coarse
	// terrain high up, blended between by the margins.
	[[nodiscard]] float GetCameraMinY(float aX, float aZ, float aCameraHeight, float anUpperMargin, float aLowerMargin) const;
	const u8* GetWaterDistanceMap() const { return myWaterDistance.data(); }
	s32 GetCameraMapSide() const { return myCameraMapSide; }
	// n x n samples each: widened and smoothed, and the block maxima.
	const u16* GetCameraMap() const { return myCameraMap.data(); }
	const u16* GetCameraBlockMap() const { return myCameraBlockMap.data(); }
	// The builders behind those maps, on any grid (anObjects may be null).
	// The water-distance map is (aWidth / 2) x (aHeight / 2); the shadow
	// maps are aWidth x aHeight from the unit sun direction (false without a
	// grid or with a direction that is not a number); the camera maps are
	// n x n with n = aWidth / 2.
	static void BuildWaterDistance(const u16* aGrid, s32 aWidth, s32 aHeight, float aWaterLevel, std::vector<u8>& aDistances);
	[[nodiscard]] static bool BuildShadow(const u16* aGrid, s32 aWidth, s32 aHeight, const QC_Vector3f& aSunDirection, std::vector<u8>& aHeights, std::vector<u8>& aSoftness);
	static void BuildCameraMaps(const u16* aGrid, s32 aWidth, s32 aHeight, const TVNO_ObjectGrid* anObjects, std::vector<u16>& aSmoothed, std::vector<u16>& aBlockMaxima);
	// The shadow of one sample from its ground sample and its two shadow bytes.
	[[nodiscard]] static float ShadowOf(u16 aGroundSample, u8 aShadowHeight, u8 aSoftness);

private:
	struct Brush
	{
		std::string myName;
		QC_Image* myHeights;
		QC_Image* myNormals;
		// x, y, width, height in atlas cells.
		s32 myAtlasCells[4] = {0, 0, 0, 0};
	};
	struct HitEffectEntry
	{
		u32 myMaterial;
		float myMinRadius;
		float myMaxRadius;
		std::vector<s32> myBrushes;
		bool MakesCraters() const { return !myBrushes.empty() && myMinRadius >= 2.0f; }
	};
	struct HitEffect
	{
		std::string myName;
		std::vector<HitEffectEntry> myEntries;
	};

	PLCO_Map();
	~PLCO_Map() override;
	PLCO_Map(const PLCO_Map&) = delete;
	PLCO_Map& operator=(const PLCO_Map&) = delete;

	[[nodiscard]] bool PrivInit(const PLCO_MissionInfo& aMission);
	[[nodiscard]] bool PrivSetEnvironment(const PLCO_MissionInfo& aMission);
	[[nodiscard]] bool PrivAddHeightOverrides(const PLCO_MissionInfo& aMission);
	[[nodiscard]] bool PrivAddHeightOverride(const PLCO_MissionInfo& aMission, const Ice* anInstance);
	[[nodiscard]] bool PrivLoadExplosionBrushes(const PLCO_MissionInfo& aMission);
	[[nodiscard]] bool PrivLoadHitEffects(const PLCO_MissionInfo& aMission);
	[[nodiscard]] bool PrivLoadRigidGround(const PLCO_MissionInfo& aMission);
	void PrivApplyStep(PLCO_MapOverlay& anOverlay, u16* aGrid, bool aRecordFlag);
	// One step of an active overlay at game time aNow; true when it was the
	// last (the overlay is finished and must leave the active list).
	bool PrivStepOverlay(PLCO_MapOverlay& anOverlay, float aNow);
	s32 PrivRigidity(s32 aX, s32 aZ) const;
	s32 PrivCoarseRigidity(s32 aX, s32 aZ) const;

	std::vector<TVNO_GetYObject*> myGroundObjects;
	std::vector<PropGroundObject> myPropGroundObjects;
	float myWaterLevel = 0.0f;
	mutable std::shared_mutex myChangeLock;
	u16* myGrid = nullptr;
	// The deformable grid and its field: Init makes them (read from their
	// own file or copied from the base grid) before anything reads them, so
	// a map that exists always has them.
	u16* myDeformedGrid = nullptr;
	TVNO_CollisionObject_Heightfield* myField = nullptr;
	TVNO_CollisionObject_Heightfield* myDeformedField = nullptr;
	s32 myWidth = 0;
	s32 myHeight = 0;
	float myWorldSizeX = 0.0f;
	float myWorldSizeZ = 0.0f;
	float myLargestX = 0.0f;
	float myLargestZ = 0.0f;
	std::vector<u32> myMaterials;
	std::vector<u8> myMaterialMap;
	std::vector<HitEffect> myHitEffects;
	s32 myNukeHitEffect = -1;
	s32 myNapalmHitEffect = -1;
	s32 myAtlasColumns = 0;
	s32 myAtlasRows = 0;
	std::vector<Brush> myBrushes;
	std::string myExplosionTypesFile;
	TVNO_ObjectGrid myObjectGrid;
	s32 myPlayableArea[4] = {};
	DirectionalLight myLight = {};
	// Every registered deformation (one reference each) and those still
	// being applied.
	std::vector<PLCO_MapOverlay*> myAllOverlays;
	std::vector<PLCO_MapOverlay*> myActiveOverlays;
	std::vector<s8> myOffsetMap;
	// Per-cell rigidity (0 to 127) at its own size, and the coarse 256 x 256.
	std::vector<u8> myRigidity;
	s32 myRigidityWidth = 0;
	s32 myRigidityHeight = 0;
	std::vector<u8> myCoarseRigidity;
	float myLastChangeTime = 0.0f;
	u32 myLastChangeFrame = 0;
	float myLastStepTime = 0.0f;
	s32 myReferenceCount = 0;
	// Derived from the heights (PLCO_MapTerrain.cpp).
	void PrivBuildWaterDistance();
	// BuildWaterDistance's work, when its last answer on the thread does not serve.
	static void PrivBuildWaterDistanceNow(const u16* aGrid, s32 aWidth, s32 aHeight, float aWaterLevel, std::vector<u8>& aDistances);
	// BuildShadow's work on a valid input, when its last answer on the thread
	// does not serve.
	static void PrivBuildShadowNow(const u16* aGrid, s32 aWidth, s32 aHeight, const QC_Vector3f& aSunDirection, std::vector<u8>& aHeights, std::vector<u8>& aSoftness);
	[[nodiscard]] bool PrivBuildTerrainMaps();
	std::vector<u8> myWaterDistance;
	s32 myWaterDistanceWidth = 0;
	s32 myWaterDistanceHeight = 0;
	std::vector<u8> myShadowHeights;
	std::vector<u8> myShadowSoftness;
	std::vector<u16> myCameraMap;
	std::vector<u16> myCameraBlockMap;
	s32 myCameraMapSide = 0;
};
