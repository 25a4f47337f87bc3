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
#include "TV3D_SpeedTreeUnit.h"

#include <utility>
#include <vector>

class Ice;
class PLCO_MapOverlay;
class PL3D_Rep;
class QR_CustomShader;
class QR_IndexBuffer;
class QR_VertexBuffer;
class QR_SurfaceInstance;
class QR_View;
class TV3D_SpeedTreeForest;
class TV3D_SpeedTreeObject;
class TV3D_WindSystem;
struct PL3D_WorldCell;
struct TV3D_SpeedTreeCraterList;
struct TV3D_SpeedTreeSource;
struct TV3D_SwayWave;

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
	// After all forests: each tree's ground-shadow flags (bits 0 and 7), and
	// with shadows on the ground shadows built along the clamped sun and
	// grouped into batches per tree type.
	void FinishLoading();
	// Once per frame before any tree pass.
	void Update();
	// Stores both and gives the kit the position and the negated direction.
	void SetCamera(const f32 (&aPosition)[3], const f32 (&aDirection)[3]);
	TV3D_SpeedTreeForest* GetForestOfTree(const TV3D_SpeedTreeObject* aTree) const;
	// The override backlight x strength when on, else (0.5, 0.5, 0).
	void GetBacklight(f32 (&aColorOut)[3]) const;
	// Once per frame after Update: every forest's visibility walk, in order.
	void UpdateVisibility();
	// Every forest's tree passes (billboards, fronds, leaves, branches).
	void RenderPasses();
	// The billboard image of a camera heading in degrees: the sector 0 to 7
	// (8 for exactly 360), its start s in eighths and the blend weight w
	// (1 at the sector's start down to 0 at its end), its start angle.
	static s32 GetBillboardSector(f32 aHeading);
	static void GetBillboardSectorBlend(f32 aHeading, f32& aStartOut, f32& aWeightOut);
	static f32 GetBillboardSectorAngle(f32 aHeading);
	// The alpha test reference b + (1 - a) x (255 - b): a fading part is cut
	// away progressively.
	static s32 FadeAlphaReference(f32 anAlpha, f32 aBase);
	static void SetFadeAlphaReference(f32 anAlpha, f32 aBase);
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
	// The world's tree render mode: 0 nothing, 1 all passes, 2 branches,
	// 3 fronds, 4 leaves, 5 billboards, 6 billboards built on the processor.
	s32 myRenderMode = 1;
	// Keep the camera-static refresh spread off (the broadcast cameras).
	bool myForceUpdateFlag = false;
	// Draw calls of the last RenderPasses, by pass: billboards, fronds,
	// leaves, branches.
	s32 myPassDrawCounts[4] = {};

	// The trees' drawing: the three vertex shaders and the four tree
	// surfaces (branches, fronds, leaves, billboards), made at the first
	// pass with a renderer (false when a shader could not be made: the
	// passes then draw nothing).
	bool PrepareDrawing();
	// The registers every tree shader shares (c0 to c11, see
	// TV3D_SpeedTreeShaderText) for the current view.
	void FillCommonRegisters(f32 (*someRegistersOut)[4]) const;
	enum : s32
	{
		SURFACE_BRANCHES,
		SURFACE_FRONDS,
		SURFACE_LEAVES,
		SURFACE_BILLBOARDS,
		SURFACE_COUNT
	};
	QR_CustomShader* myBranchShader = nullptr;
	QR_CustomShader* myLeafShader = nullptr;
	QR_CustomShader* myBillboardShader = nullptr;
	QR_SurfaceInstance* mySurfaces[SURFACE_COUNT] = {};

	// --- Damage, craters, sway waves, units and the wind field
	// (TV3D_SpeedTreeDamage.cpp, TV3D_SpeedTreeSway.cpp) ---

	// Damages the trees around an explosion of size x (nothing below 1): its
	// type (the size's fraction: .1 type 1, .2 type 2, else 0) chooses the
	// reach of destroying, knocking, burning and pushing over. A tree that
	// already has a damage state (bits 24 to 27) is left as it is, as the
	// game leaves it.
	void ApplyExplosion(const f32 (&aPosition)[3], f32 aSize);
	// A state from the game (a "SpeedTreeStateChange" record's state byte in
	// the top byte, or a saved tree's flag word) on tree aTree of forest
	// aForest, the fall already at its end; false when either index does not
	// exist (nothing changes).
	static bool ApplyTreeState(u16 aForest, TV3D_SpeedTree& aManager, u32 aFlags, u16 aTree, s16 aHeadingDegrees);
	// Collects the trees a crater's ground mark reaches (a mark to skip is
	// ignored); they sink away once the ground change is made.
	void AddCrater(PLCO_MapOverlay& aMark);
	void UpdateCraters();
	// Burning trees' burn amount from their fire's fade.
	void UpdateBurning();
	// The world deleted aModel: every effect slot holding it is emptied.
	void OnModelRemoved(const PL3D_Rep* aModel);
	// Appends a tree carrying effect models (once).
	void AddEffectTree(TV3D_SpeedTreeObject* aTree);
	// Seconds a tree's fall takes: clamp((h x s x 0.01 + 1) x m, 0.2, 5).
	static f32 AnimationDuration(const TV3D_SpeedTreeObject& aTree, f32 aFactor);

	// Copies the wave (start now; the front from 0 to its radius over at
	// least 0.1 s) into the sway list.
	void AddSwayWave(const TV3D_SwayWave& aWave);
	// Drops the waves whose duration has passed, grows the others' fronts
	// and lists them in their cells.
	void UpdateSwayWaves();
	// Lists the source in list aList (0 waves, 1 units) of every world cell
	// its square of half side 1.1 x radius overlaps.
	void RegisterInCells(TV3D_SpeedTreeSource& aSource, s32 aList);
	// The world's unit representations as unit records, listed in their
	// cells (each frame, after Update and before the visibility walk, which
	// may be a worker's job: the records and the cells' lists stay as they
	// are while it runs).
	void RegisterUnits();
	// The push of a wave on a tree (it starts the tree's disturbance
	// impulse when it pushes).
	void GetWaveWind(const TV3D_SwayWave& aWave, TV3D_SpeedTreeObject& aTree, f32 (&aPushOut)[3]) const;
	// The push of a wave at a point (the world sums a cell's).
	void GetWaveForce(const f32 (&aPoint)[3], const TV3D_SwayWave& aWave, f32 (&aForceOut)[3]) const;
	// (d / r)^8 for a unit of kind 0, else 1.
	static f32 GetSquashFactor(const TV3D_SpeedTreeObject& aTree, const TV3D_SpeedTreeUnit& aUnit);
	// Pushes the tree over away from the unit when the unit (kind 0)
	// stands within its radius of it and the tree is not falling yet.
	bool TryPushOver(TV3D_SpeedTreeObject& aTree, const TV3D_SpeedTreeUnit& aUnit);

	// An effect model the trees' frame asks for (the push-over model, the
	// birds): the frame may be a worker's job, so the model is spawned on
	// the main thread by SpawnPending (from RenderPasses and Update), put
	// into the tree's slot and faded out over aSeconds. A bird spawn that
	// fails readies the tree's birds again.
	void QueueSpawn(TV3D_SpeedTreeObject& aTree, s32 aSlot, const char* aModel, const f32 (&aPosition)[3],
		const f32 (&aDirection)[3], f32 aSeconds);
	// The same for fading a tree's slot models out (TryPushOver's).
	void QueueFade(TV3D_SpeedTreeObject& aTree, u32 aMask);
	void SpawnPending();

	// The map's wind field the trees sway in (the player view's; null: the
	// manager's wind alone). Every tree takes its wind from it while set.
	void SetWindSystem(const TV3D_WindSystem* aSystem);
	const TV3D_WindSystem* GetWindSystem() const { return myWindSystem; }

	QC_GrowingArray<TV3D_SwayWave*> mySwayWaves; // owned
	QC_GrowingArray<TV3D_SpeedTreeObject*> myEffectTrees;
	QC_GrowingArray<TV3D_SpeedTreeCraterList*> myCraterLists; // owned
	QC_GrowingArray<PL3D_WorldCell*> myCellScratch;
	// This frame's unit records (rebuilt by RegisterUnits; the cells point
	// into it until the next).
	QC_GrowingArray<TV3D_SpeedTreeUnit> myUnits;
	// The tree light and the ground shadows (TV3D_SpeedTreeLight.cpp).
	// Fallback cells: visible when the world camera's volume, widened by
	// the cell's radius, holds the centre (the world's own cell test); the
	// camera distance to the centre.
	void CullFallbackCells();
	// The sun direction the ground shadows are built for: never steeper
	// than y = -0.6667 of a unit vector (straight down leans towards +z).
	static void ClampShadowDirection(f32& anX, f32& aY, f32& aZ);
	// The shadows' direction (the clamped sun) and side axis: horizontal
	// across it, (1, 0, 0) under a sun nearly straight down.
	static void ShadowFrame(const f32 (&aSun)[3], f32 (&aDirectionOut)[3], f32 (&aSideOut)[3]);
	// A tree's flag word after the shadow decision: in the simple mode bits
	// 5 to 7 cleared and bit 0 set; with shadows off bit 7 cleared; then a
	// tree with none of bits 0, 5, 6, 7 gets bit 7 with shadows on when it
	// is over 15 units high or its type names a shadow picture, else bit 0.
	static u32 GroundShadowFlags(u32 aFlags, f32 aHeight, bool aTextureFlag, bool aShadowsFlag, bool aSimpleFlag);
	// The shadow pass, after the tree passes: each forest's visible types
	// draw their shadow batches (not in the secondary view).
	void RenderShadows();
	// The lighting registers of a tree draw (c9 the light towards it in
	// camera space, c10 the ambient, c11 the diffuse colour, see
	// TV3D_SpeedTreeShaderText): the top light shines straight down with the
	// view's ambient and the sun's colour (fronds); the tree light has the
	// tree directional colour times the ambient-shadow constant and keeps
	// the pass's ambient (branches, leaves).
	void SetTopLight(f32 (*someRegisters)[4]) const;
	void SetTreeLight(f32 (*someRegisters)[4]) const;
	// The view the visibility walk tests against while it runs as a job
	// (null: the current view).
	const QR_View* myCullView = nullptr;
	// Ground shadows: the graphics option (mySpeedTreeShadows) as the
	// manager read it at loading, and the tree-shadow switch of the movie
	// player.
	bool myShadowsOptionFlag = true;
	bool myTreeShadowFlag = true;
	// The shadow direction and side axis FinishLoading built with.
	f32 myShadowDirection[3] = {0.0f, -1.0f, 0.0f};
	f32 myShadowSide[3] = {-1.0f, 0.0f, 0.0f};
	QR_CustomShader* myShadowShader = nullptr;
	bool myShadowShaderTriedFlag = false;
	// Batches drawn by the last RenderShadows.
	s32 myShadowDrawCount = 0;
	// The billboards' image choice (TV3D_SpeedTreeBillboards.cpp): the
	// sector registers of the placed billboards (see TV3D_SpeedTreeShaderText)
	// and the top image's rectangle of aFirst's kit tree.
	void FillBillboardSectorRegisters(const TV3D_SpeedTreeObject& aFirst, f32 (&aSectorOut)[4], f32 (&aTopRectOut)[4]) const;
	// Mode 6: the forest's billboards in view built on the processor and
	// drawn in batches of up to 4096 vertices; the number of draws.
	s32 RenderProcessorBillboards(TV3D_SpeedTreeForest& aForest);
	QR_CustomShader* myProcessorBillboardShader = nullptr;
	QR_VertexBuffer* myProcessorBillboardVertices = nullptr;
	QR_IndexBuffer* myProcessorBillboardIndices = nullptr;
	bool myProcessorBillboardsTriedFlag = false;
	void ReleaseProcessorBillboards();
	// The water reflection's trees: the secondary view set around an
	// update, the visibility walk (colour B only) and the passes (the
	// billboards of every type), then the view flag as it was.
	void RenderSecondaryView();

private:
	// The world cells of the square of half side aReach around a point,
	// each once, into myCellScratch.
	void PrivCollectCells(const f32 (&aCentre)[3], f32 aReach);
	void PrivClearDamageLists();

	const TV3D_WindSystem* myWindSystem = nullptr;
	struct PendingSpawn
	{
		TV3D_SpeedTreeObject* myTree;
		s32 mySlot;
		const char* myModel; // the template's name
		f32 myPosition[3];
		f32 myDirection[3];
		f32 mySeconds;
	};
	std::vector<PendingSpawn> myPendingSpawns;
	std::vector<std::pair<TV3D_SpeedTreeObject*, u32>> myPendingFades;

	void PrivBuildFallbackGrid();
	void PrivReleaseDrawing();

	bool myDrawingTriedFlag = false;
	bool myDrawingReadyFlag = false;

	PL3D_WorldCell* myFallbackGrid = nullptr; // 9 cells, row by row; owned
	f32 myMapSize[2] = {1536.0f, 1536.0f};
	QC_Rand15Sequence mySequence;
};
