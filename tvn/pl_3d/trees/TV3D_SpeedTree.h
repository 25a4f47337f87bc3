// TV3D_SpeedTree: the one tree manager of a loaded map (ourInstance, null
// while no map is loaded). It owns the map's forests, the camera and light
// state every tree drawing reads, the map's tree lighting overrides, the
// trees' own random sequence, and a 3 x 3 fallback grid of world cells for
// trees outside the world's cell grid. The 3D world creates it while loading
// a map (Create), adds the forests, calls Update once per frame before the
// tree passes and destroys it with itself (Destroy).
//
// The trees never draw from the match's generator (QC_Rand15): their phases,
// seeds and sizes come from mySequence, a QC_Rand15Sequence of their own,
// which MakeInstance's non-zero seeds restart.
//
// Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Matrix44.h"
#include "QC_Random.h"
#include "QC_Types.h"
#include "TV3D_SpeedTreeOverrides.h"

class Ice;
class TV3D_SpeedTreeForest;
class TV3D_SpeedTreeObject;
struct PL3D_WorldCell;

class TV3D_SpeedTree
{
public:
	static inline TV3D_SpeedTree* ourInstance = nullptr;

	// Makes and initialises the manager when none exists. False when one
	// exists already, and false with "TECHTEAM: TV3D_SpeedTree::Init()
	// error" when Init fails (the manager stays).
	static bool Create();
	// ClearLists, then frees the fallback grid and the manager; clears
	// ourInstance.
	static void Destroy();

	TV3D_SpeedTree();
	~TV3D_SpeedTree();
	TV3D_SpeedTree(const TV3D_SpeedTree&) = delete;
	TV3D_SpeedTree& operator=(const TV3D_SpeedTree&) = delete;

	// Defaults, one kit wind matrix, the shader defines and the fallback
	// grid over the current map (or a 1536-unit map without one).
	bool Init();
	// The overrides from the map's environment node; a node without
	// myTreeOverrideLighting logs the old-format error and keeps zeros.
	static void SetOverridesFromZadivOrIce(const Ice* anEnvironment, TV3D_SpeedTree& aManager);
	void ClearOverrides() { myOverrides = TV3D_SpeedTreeOverrides(); }
	// Creates and loads a forest from one entry of the tree file; on
	// success lists it as "SpeedTreeForest_Ingame_no%d" (its index).
	bool AddForest(const Ice* aForestData, const char* aCompositeMap, const char* aCompositeShadowMap);
	// After all forests: the trees' shadow modes (none yet).
	void FinishLoading();
	// Once per frame before any tree pass.
	void Update();
	// Stores both and gives the kit the position and the negated direction.
	void SetCamera(const f32 (&aPosition)[3], const f32 (&aDirection)[3]);
	TV3D_SpeedTreeForest* GetForestOfTree(const TV3D_SpeedTreeObject* aTree) const;
	// The override backlight x strength when on, else (0.5, 0.5, 0).
	void GetBacklight(f32 (&aColorOut)[3]) const;
	// Deletes every forest and empties the lists.
	void ClearLists();

	// The fallback grid's cell for a position: column and row
	// trunc((x + s) / s), trunc((z + s) / s), each limited to 0 to 2.
	PL3D_WorldCell* GetFallbackCell(f32 anX, f32 aZ) const;
	s32 GetFallbackColumn(f32 aCoordinate, s32 anAxis) const;
	// The map's world size s along x and z (the fallback grid's step).
	f32 GetMapSize(s32 anAxis) const { return myMapSize[anAxis]; }

	// The trees' random numbers, 0 to 32767.
	s32 NextRandom() { return mySequence.Next(); }
	void SeedRandom(u32 aSeed) { mySequence = QC_Rand15Sequence(aSeed); }

	s32 GetForestCount() const { return myForests.Count(); }
	TV3D_SpeedTreeForest* GetForest(s32 anIndex) const { return myForests[anIndex]; }
	// Every tree of every forest, forest by forest (the props mask and the
	// map-area export walk them).
	s32 GetTreeCount() const;
	bool GetTreePosition(s32 anIndex, f32 (&aPositionOut)[3]) const;

	QC_Matrix44 myLightFrame;
	f32 myCameraPosition[3] = {0.0f, 0.0f, 0.0f};
	f32 myCameraDirection[3] = {0.0f, 0.0f, 1.0f};
	QC_GrowingArray<TV3D_SpeedTreeForest*> myForests;
	s32 myTreeObjectCount = 0;
	f32 myLightDirection[3] = {};
	f32 myLightInCameraSpace[3] = {};
	f32 myLightTurnedLeft[3] = {};
	f32 myLightTurnedRight[3] = {};
	f32 myLightInCameraSpaceUnflipped[3] = {};
	f32 myBacklight[4] = {};
	bool mySecondaryViewFlag = false;
	bool myTopViewFlag = false;
	bool mySimpleModeFlag = false;
	bool myHighQualityShadersFlag = false;
	f32 myLastCameraPosition[3] = {-10000.0f, -10000.0f, -10000.0f};
	bool myCameraStaticFlag = false;
	f32 mySunColorFactor = 1.0f;
	f32 myShadowDarkness = 0.75f;
	f32 myEffectSpawnTiming[4] = {0.0f, 5.0f, 60.0f, 32.5f};
	f32 myAlphaReference = 84.0f;
	TV3D_SpeedTreeOverrides myOverrides;
	f32 myWindStrength = 0.25f;
	f32 myWindDirection[3] = {};
	f32 myCellSize = 50.0f;
	f32 myWindStrengthOverride = -1.0f;
	// Computed each Update for the passes.
	f32 myAmbientColor[3] = {};
	u32 myAmbientColorWord = 0xFF000000u;
	f32 myShadowStrength = 0.0f;
	f32 myShadowColorConstant[4] = {};
	f32 myDirectionalColor[3] = {};
	f32 myOverbright = 1.0f;
	f32 myAmbientShadowConstant = 0.0f;

private:
	void PrivBuildFallbackGrid();

	PL3D_WorldCell* myFallbackGrid = nullptr; // 9 cells, row by row; owned
	f32 myMapSize[2] = {1536.0f, 1536.0f};
	QC_Rand15Sequence mySequence;
};
