// PL3D_World: the 3D world of one loaded map.
//
// Exactly one world exists at a time; PL3D_World::ourInstance names it for
// every part that draws into it or queries it (set by the constructor,
// cleared by the destructor before anything is torn down). The world renderer
// set-up constructs it, calls Init and InitAutoProps and deletes it when
// either fails or when the match's play state ends; construction, Init and
// destruction run on the loading thread, the per-frame operations on the main
// thread. The renderer owner (PL3D_Render) makes it for the player view's
// match and runs its frame (Update, SetCamera, Render).
//
// The world owns the landscape renderer, the lights and views, the
// representation lists, the world cells, the render targets of the world
// passes and the visual parts that live as long as the map. The subsystems it
// draws (landscape, atmosphere, water, trees, grass, tracks, wires, cables,
// automatic props, the mask renderers) live in folders of their own.
//
// Console: when QR_Console::ourConsole exists at construction, the world
// registers its variables and commands (PL3D_WorldConsole.cpp) and removes
// them again in its destructor; without a console nothing is registered and
// every switch keeps its default.
//
// Failure: the constructor has no failure result; Init returns false (logged
// where it fails) and the caller deletes the world.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Matrix44.h"
#include "QC_Types.h"

#include <atomic>
#include <memory>

class AutoProp;
class PL3D_ExplosionDebris;
class Ice;
class MapRenderer;
class PL3D_CableContainer;
class PLCO_GameOptions;
class PLCO_Map;
class PLCO_MapOverlay;
class QR_Camera;
class QR_Light;
class QM_Movie;
class QR_MainObject;
class QR_Mesh;
class QR_SurfaceInstance;
class QR_TemplateObject;
class QR_Texture;
class QR_View;
class TV3D_CloudsManager;
class TV3D_MoodManager;
class TV3D_ShadowManager;
class TV3D_SinglePlayerLoadAndSaver;
class TV3D_Sun;
class TV3D_UnitTracks;
class TV3D_VerletIntegrator;
class TV3D_Water;
struct TV3D_SkyFrame;
struct TV3D_VoidPolygonRecord;
struct PL3D_AddonList;
struct PL3D_ModelDesc;
struct PL3D_DeathObject;
struct TV3D_GrassLayerDesc;
struct PL3D_PartEntry;
struct PL3D_RoadPiece;
struct PL3D_RenderInstance;
struct PL3D_SlotList;
struct PL3D_SlotPart;
struct PL3D_WreckFx;
struct PL3D_WreckPartList;
struct QR_Scene;
struct QR_RenderStates;

class PL3D_Rep;
class QC_Matrix33;

// One of the world's 16 x 16 cells.
struct PL3D_WorldCell
{
	QC_GrowingArray<PL3D_Rep*> myReps; // the cell's props (the first list)
	QC_GrowingArray<void*> myLists[3]; // used by the representation and decal code
	// {minimum x, minimum z, maximum x, maximum z} in world units, three times.
	f32 myRects[3][4] = {};
	f32 myCenter[3] = {}; // y: the larger of the ground and ground objects
	f32 myRadius = 0.0f;
	// Distance from the camera to (centre x, 0, centre z), recomputed each
	// frame by the visibility update.
	f32 myCameraDistance = 0.0f;
	bool myFlag = false; // visible, set by the visibility update
	// myRects: the bounds, the base rectangle and the tree bounds, in that
	// order; myLists: the two frame lists and the trees. The tree bounds are
	// computed once.
	bool myTreeBoundsValidFlag = false;
};

// A crater left on the ground by an explosion or a nuclear strike: its
// ground mark is the crater of myRadius (the inner radius) and brush myType.
struct PL3D_Crater
{
	f32 myPosition[3] = {};
	f32 myRadius = 0.0f;
	s32 myType = 0; // the map's explosion brush, -1 none
	s32 myEffectKind = -1; // the map's hit effect, -1 none
	f32 myOuterRadius = 0.0f;
};

// One queued void polygon: the part of aMesh (its vertices myFirstVertex ..
// + myVertexCount, its indices myFirstIndex .. + myIndexCount, which refer to
// the mesh's vertices) placed by myMatrix (row vectors).
struct PL3D_VoidPolygon
{
	QR_Mesh* myMesh = nullptr;
	QC_Matrix44 myMatrix;
	s32 myFirstVertex = 0;
	s32 myVertexCount = 0;
	s32 myFirstIndex = 0;
	s32 myIndexCount = 0;
};

// A map model waiting for the next frame to be loaded (QueueModel).
struct PL3D_PendingModelLoad
{
	f32 myPosition[3] = {};
	f32 myDirection[3] = {};
	PL3D_Rep* myRep = nullptr; // the caller's
	char myFile[512] = {};
};

// A pending-job counter: the parallel particle and tree updates add to it and
// the destructor waits for zero. The count keeps a cache line of its own.
struct PL3D_PendingJobs
{
	void* mySupervisor = nullptr;
	alignas(64) std::atomic<s32> myCount{0};
	char myPad[64 - sizeof(std::atomic<s32>)] = {};

	void Add() { myCount.fetch_add(1); }
	void Done() { myCount.fetch_sub(1); }
	// Yields the processor until the count is zero.
	void WaitUntilIdle() const;
};

// The cameras that live as long as a world on the player side (the
// cinematic camera and the scripted camera): made by the world's
// constructor, updated with the frame's camera (which a playing camera path
// replaces), drawn after the main view, given the finished frame, and
// deleted by the world's destructor. The player side installs the hooks;
// without them a world has no such cameras.
struct PL3D_WorldCameraHooks
{
	void* (*myCreate)() = nullptr;
	// True when the cameras set aFrameCamera (a path plays, a script holds
	// the view).
	bool (*myUpdate)(void* aCameras, QR_Camera& aFrameCamera) = nullptr;
	void (*myRender)(void* aCameras) = nullptr;
	void (*myFrameEnd)(void* aCameras) = nullptr;
	void (*myDestroy)(void* aCameras) = nullptr;
};

class PL3D_World
{
public:
	static inline PL3D_WorldCameraHooks ourCameraHooks;
	// The current world, or null.
	static inline PL3D_World* ourInstance = nullptr;
	// The graphics options record held by the world renderer set-up (null:
	// the record's defaults as a fresh options record has them) and its
	// screen size, read by the constructor and Init.
	static inline const PLCO_GameOptions* ourGraphicsOptions = nullptr;
	static inline s32 ourScreenWidth = 0;
	static inline s32 ourScreenHeight = 0;
	// "superscreenshot": the render order, the shadows and Init read it.
	static inline bool ourSuperScreenshotFlag = false;

	PL3D_World();
	virtual ~PL3D_World();
	PL3D_World(const PL3D_World&) = delete;
	PL3D_World& operator=(const PL3D_World&) = delete;

	// Creates the landscape renderer once (kept in the renderer-wide
	// landscape pointer) and loads the map into it; true on success.
	virtual bool CreateMapImplementation(const PLCO_Map* aMap);
	// Copies the console's landscape values ("Ground.DepthBias" and the
	// others of the render tuning) into the landscape before it draws.
	void TuneLandscape();

	// Loads the map's content (PL3D_WorldInit.cpp): false when the world is
	// not usable; the caller deletes it. anEnvMapName null: the default cube
	// map; aWaterData may be null.
	[[nodiscard]] bool Init(const PLCO_Map* aMap, const char* anEnvMapName, const Ice* aWaterData);
	// (Re)creates the automatic props; always true.
	bool InitAutoProps(const Ice* aCreationData);
	// Creates the tree manager and loads the forests of aForestFile (may be
	// null); false only when the tree manager cannot be made.
	bool InitAndLoadSpeedTrees(const char* aForestFile);
	// "Debug_GroundTextureReload": the ground colour map again from aFile
	// (its extension removed); false when it does not load.
	bool ReloadGroundColorMap(const char* aFile);
	// Replaces the world's grass by aLayers; always true.
	bool LoadGrassLayers(const QC_GrowingArray<TV3D_GrassLayerDesc>& aLayers);
	// While a save game loads: its world changes (damaged trees, ground
	// darkening) come back, once the landscape, the trees and the grass are
	// loaded; the player view calls it after LoadGrassLayers. Once a world;
	// nothing outside a load.
	void RestoreSavedChanges();
	// The world's single-player save member (made by the constructor).
	TV3D_SinglePlayerLoadAndSaver& GetLoadAndSaver() const { return *myLoadAndSaver; }

	bool IsInitialized() const { return myInitializedFlag; }
	MapRenderer* GetMapRenderer() const { return myMapRenderer; }
	PL3D_WorldCell* GetCells() { return myCells; }
	s32 GetCellCountX() const { return myCellCountX; }
	f32 GetCellSizeX() const { return myCellSizeX; }
	f32 GetCellSizeZ() const { return myCellSizeZ; }
	QR_Texture* GetWaterReflectionTexture() const { return myWaterReflectionTexture; }
	bool HasClouds() const { return myClouds != nullptr; }
	bool HasSun() const { return mySun != nullptr; }

	// The pending-job counters of the parallel particle and tree updates.
	PL3D_PendingJobs& GetParticleJobs() { return myParticleJobs; }
	PL3D_PendingJobs& GetSpeedTreeJobs() { return mySpeedTreeJobs; }

	// Representation lists the creation Parts fill; the world deletes what is
	// left in them (special meshes and explosions with a log line).
	QC_GrowingArray<PL3D_Rep*>& GetSpecialMeshReps() { return mySpecialMeshReps; }
	QC_GrowingArray<PL3D_Rep*>& GetExplosionReps() { return myExplosionReps; }
	QC_GrowingArray<PL3D_Rep*>& GetUnitReps() { return myUnitReps; }
	QC_GrowingArray<PL3D_Rep*>& GetRoads() { return myRoads; }

	// Model hooks of the model instances and the particle system, installed
	// by Init and removed by the destructor.
	static f32 GroundHeightHook(const f32 aPosition[3], s32 aMode);
	static f32 GroundNormalHook(const f32 aPosition[3], f32 aNormalOut[3], s32 aMode);
	static u32 GroundInfoHook(const f32 (&aPosition)[3], u32& aTintOut);
	static void ForceHook(const f32 (&aPosition)[3], const f32 (&aVelocity)[3], f32 aStep, f32 (&aForceOut)[3]);
	static bool CollisionHook(
		const f32 (&aFrom)[3], const f32 (&aTo)[3], f32 (&aHitOut)[3], f32 (&aNormalOut)[3], s32 aFlag);
	static void EndCollisionsHook();

	// --- The 3D overview, fog, void polygons and decal cells
	// (PL3D_WorldOverview.cpp) ---

	// Switches the 3D overview (megamap) on or off. Switching it on saves the
	// planes, the main view's level-of-detail divisor and its fog and sets the
	// overview's; off restores them. A switch to the state already in force
	// saves and restores nothing (the saved values stay those from before the
	// overview), so unpaired calls never lose the normal planes.
	void SetMegamap3DState(bool anOnFlag);
	// Blends the fog of the main view from the environment (or the active
	// mood) by how far the camera looks towards the sun; nothing without an
	// environment or a view.
	void ApplyFogSettings();
	// Draws the queued void polygons depth-only and empties the queue. A
	// record is drawn whole in one batch: the pending batch is drawn first
	// when the record does not fit beside it; a record larger than a whole
	// batch (VOID_BATCH_VERTICES, VOID_BATCH_INDICES) or reaching outside its
	// mesh is refused with an error line.
	void RenderVoidPolygons();
	// Fades each cell's decal group by the cell's camera distance against
	// DecalGridCellCullDist (0 when hidden or beyond it), telling the decal
	// manager only of changed fades.
	void UpdateDecalCellFades();
	// Applies a crater: its ground mark on the landscape (and, for a new
	// mark, the trees' damage and the local player's list of marks: both wait
	// for the landscape's marks), the grass beaten down and the automatic
	// props removed inside it; then ourCraterHook hears of it.
	void AddCrater(const PL3D_Crater& aCrater);
	// An explosion of a radius above 0.5 pushes the verlet wires within it
	// (PL3D_WorldVerlet.cpp).
	void AddExplosion(const f32 (&aCentre)[3], f32 aRadius, f32 aStrength);
	// Told of every crater AddCrater applies, with the height overlay of the
	// landscape's new mark (null when it made none; valid for the call: a
	// listener that keeps it takes a reference) and ourCraterHookContext (the
	// client prop container, which throws away the loose props in the crater
	// and queues the overlay, whose sinking lowers the props); null none.
	using CraterHook = void (*)(const PL3D_Crater& aCrater, PLCO_MapOverlay* aHeightOverlay, void* aContext);
	static inline CraterHook ourCraterHook = nullptr;
	static inline void* ourCraterHookContext = nullptr;
	// The renderer owner's bloom step, run after the frame's post effects;
	// installed by the renderer owner (null: none).
	static inline void (*ourRenderBloomHook)() = nullptr;
	// Removes every cell's decal group from every decal set; an error line
	// when the decal manager is already gone.
	void RemoveCellDecals();

	static constexpr s32 VOID_BATCH_VERTICES = 4000;
	static constexpr s32 VOID_BATCH_INDICES = 8000;
	static constexpr s32 DECAL_CELL_GROUP = 100000;

	QR_View* GetView() const { return myView; }
	PL3D_ExplosionDebris* GetExplosionDebris() const { return myExplosionDebris; }
	// What ourCameraHooks.myCreate made for this world (null: none).
	void* GetCameras() const { return myCameras; }
	// The cameras' frame (ourCameraHooks.myUpdate) with the frame's camera,
	// which they may replace; SetCamera and Update call it, the cameras run
	// once a frame.
	void RunCameras(QR_Camera& aFrameCamera);
	QR_Light* GetSunLight() const { return mySunLight; }

	// --- Light adjustments of the renderer's console commands
	// (PL3D_WorldLights.cpp). Each changes the current map's sun data
	// (nothing without a map); "moods off" clears the mood manager's active
	// flag so that the frame's mood values no longer override what was set;
	// "the sun light set-up" copies the map's sun into mySunLight again. ---

	// The map's sun colour = the red, green and blue bytes of aColor
	// (0xRRGGBB) / 255; moods off.
	void SetSunColor(u32 aColor);
	// The map's sun overbright factor (and the sun light's, which our lights
	// do not carry).
	void SetSunOverbright(f32 aFactor);
	// The map's sun overbright factor; moods off; the sun light set-up.
	void SetSunOverbrightAndUpdate(f32 aFactor);
	// The environment's packed ambient colour; moods off; the sun light
	// set-up.
	void SetAmbientColorAndUpdate(u32 aColor);
	// A white sun, the environment's ambient colour 100 in each of its four
	// bytes, moods off, the sun light set-up, then no overbright.
	void ResetLights();
	// The map's sun direction = aDirection normalised (kept as given when
	// its length is 0); the sun light set-up.
	void SetSunDirection(const f32 (&aDirection)[3]);
	// The map extent value: the playable rectangle's larger side over the
	// height samples down (1000 when that side over the samples across
	// reaches 1000); 1.0 until the sun light's set-up runs it.
	void UpdateMapExtent(const PLCO_Map* aMap);
	f32 GetMapExtent() const { return myMapExtent; }
	AutoProp* GetAutoProps() const { return myAutoProps; }
	PL3D_CableContainer* GetCableContainer() const { return myCableContainer; }
	TV3D_VerletIntegrator* GetVerletIntegrator() const { return myVerletIntegrator; }
	QC_GrowingArray<PL3D_VoidPolygon>& GetVoidPolygons() { return myVoidPolygons; }
	// The last fade applied to each cell's decal group (-1 before the first).
	const QC_GrowingArray<f32>& GetCellDecalFades() const { return myCellValues; }

	// --- The frame: camera, projections, world cells, the water reflection,
	// the heat haze, the road passes, the frame update and the render order
	// (PL3D_WorldCamera.cpp, PL3D_WorldReflection.cpp, PL3D_WorldHeatHaze.cpp,
	// PL3D_WorldRoads.cpp, PL3D_WorldRender.cpp) ---

	// Makes aCamera the world's camera for the next frame: the main and the
	// sky view take it, the main view's ambient colour and fog follow the
	// environment, the main camera takes NearPlane and FarPlane, the view
	// matrices are rebuilt (the culling matrix is kept while LockCulling is
	// on) and the sky camera's planes follow the sky model's radius.
	void SetCamera(const QR_Camera& aCamera);
	// The main view's view matrix from its camera, the view-projection and,
	// unless LockCulling is on, the culling view-projection.
	static void BuildViewMatrices(QR_View& aView);
	// The movie player's view distance: FarPlane = aFar (clamped to 100 ..
	// 10000 unless anUnclampedFlag), NearPlane = aFar x 0.000666667 clamped to
	// [0.1, 4].
	void SetViewDistance(f32 aFar, bool anUnclampedFlag);
	// Screen codes of the projections.
	enum : s32
	{
		SCREEN_ON = 0,
		SCREEN_NEAR = -1, // nearer than the near plane, or w 0
		SCREEN_LEFT = -2,
		SCREEN_RIGHT = -3,
		SCREEN_BELOW = -4,
		SCREEN_ABOVE = -5,
		SCREEN_FAR = -6, // on screen beyond the far plane (ProjectToScreen: nearer than the near plane)
	};
	// The main view's projection of aPosition: aScreenOut (0..1 over the
	// whole render target, origin top left) and aDepthOut (clip depth) are
	// written only for SCREEN_ON and SCREEN_FAR.
	s32 WorldToScreen(const f32 (&aPosition)[3], f32 (&aScreenOut)[2], f32& aDepthOut) const;
	// As WorldToScreen, but the coordinates are written for every position
	// with w not 0 (edge markers); the horizontal side wins over the vertical.
	s32 ProjectToScreen(const f32 (&aPosition)[3], f32 (&aScreenOut)[2], f32& aDepthOut) const;
	// The unit direction of the view ray through the screen point (aX, aY)
	// (0..1 over the render target, clamped), from the camera position: the
	// exact inverse of WorldToScreen, also for a viewport that does not cover
	// the whole target.
	void ScreenToWorldRay(f32 (&aDirectionOut)[3], f32 aX, f32 aY) const;
	// Screen x - 0.5 of the point anOffset to the camera's right at the
	// distance of aPosition; 0 when that point is not on screen.
	f32 SideOffsetToScreenX(f32 anOffset, const f32 (&aPosition)[3]) const;
	// The cell holding (x, z), clamped into the grid (0 before Init).
	s32 GetCellIndex(const f32 (&aPosition)[3]) const;
	PL3D_WorldCell* GetCell(const f32 (&aPosition)[3]);
	// Null outside the grid.
	PL3D_WorldCell* GetCellAt(s32 aColumn, s32 aRow);
	// The per-frame cell update: the cells in the landscape's visible
	// footprint (grown by the margins) whose spheres reach into the main
	// view are marked visible and listed; every cell's bounds are refreshed.
	void UpdateCellVisibility();
	// The cell test of UpdateCellVisibility: the cell's centre inside the
	// main view's volume widened by 1.42 x its radius (times the cull scale)
	// and between near and far widened by that radius.
	bool IsCellInView(const PL3D_WorldCell& aCell) const;
	// Grows the cell's bounds by a sphere (and the margins with them); true
	// when a bound changed.
	bool GrowCellBounds(PL3D_WorldCell& aCell, const f32 (&aPosition)[3], f32 aRadius);
	void UpdateCellBounds(PL3D_WorldCell& aCell);
	static void UpdateCellRadius(PL3D_WorldCell& aCell);
	// Clears every visible flag and removes the last occurrence of aFirst
	// from every cell's first frame list and of aSecond from every second
	// one (either may be null).
	void RemoveFromCellLists(const void* aFirst, const void* aSecond);
	const QC_GrowingArray<PL3D_WorldCell*>& GetVisibleCells() const { return myVisibleCells; }
	QR_View* GetSkyView() const { return mySkyView; }
	QR_Light* GetFillLight() const { return myFillLight; }
	f32 GetCellMarginX() const { return myCellMarginX; }
	f32 GetCellMarginZ() const { return myCellMarginZ; }
	// The cells' cull radius scale.
	f32 myCellCullScale = 1.0f;
	// The camera position of the last frame drawn.
	f32 myFrameCameraPosition[3] = {};

	// Draws the world as mirrored in the water plane into
	// "pl_waterreflection" (Render calls it when the reflection is on, the
	// texture exists and the water quality is above 0).
	void RenderWaterReflection();
	// Hands the water the frame's cloud shadow and environment values and
	// draws it (PL3D_WorldWater.cpp).
	void RenderWater();
	// The cloud shadow's frame for a camera at aCamera and the sun direction
	// aSun: the centre (the camera, at most 100 high, snapped to the shadow
	// texture's texels along both axes) and the axes a = normalize(sun x up)
	// and b = sun x a. False, the outputs untouched, for a vertical sun.
	static bool ComputeCloudShadowFrame(const f32 (&aCamera)[3], const f32 (&aSun)[3], f32 (&aCentreOut)[3],
		f32 (&anAxis1Out)[3], f32 (&anAxis2Out)[3]);
	// The frame's cloud shadow (the depth pass with cloud shadows):
	// myCloudShadowCentre and the axes from myView's camera and the sun.
	void UpdateCloudShadowFrame();
	f32 myCloudShadowCentre[3] = {0.0f, 0.0f, 0.0f};
	f32 myCloudShadowAxis1[3] = {1.0f, 0.0f, 0.0f};
	f32 myCloudShadowAxis2[3] = {0.0f, 1.0f, 0.0f};
	// Replaces the near plane of aProjection by the water plane, seen through
	// aViewMatrix (oblique near-plane clipping).
	void ApplyReflectionClipPlane(const QC_Matrix44& aViewMatrix, QC_Matrix44& aProjection) const;
	// The far backdrop quad of the reflection at 0.75 x aFar along the main
	// camera's forward axis, drawn twice into the alpha channel.
	void DrawReflectionBackdrop(f32 aFar);
	// Objects the last reflection pass left out for standing too far from the
	// water: props, units, projectiles, death effects.
	enum : s32
	{
		REFLECTION_CULL_PROPS = 0,
		REFLECTION_CULL_UNITS = 1,
		REFLECTION_CULL_PROJECTILES = 2,
		REFLECTION_CULL_DEATH_EFFECTS = 3,
	};
	static inline s32 ourReflectionCullCounts[4] = {};
	// The GetY vertex programs follow the mirrored camera while set.
	static inline bool ourGetYReflectionFlag = false;
	// Reflection passes run (the tests count them).
	s32 myReflectionPassCount = 0;

	// A rectangle of the heat-haze copy in its pixels, right and bottom
	// exclusive.
	struct HeatHazeRect
	{
		s32 myLeft = 0;
		s32 myTop = 0;
		s32 myRight = 0;
		s32 myBottom = 0;
	};
	static constexpr s32 HEAT_HAZE_MAX_RECTS = 10;
	// The late distortion pass: copies the picture into "pl_3dview" by
	// myHeatHazeMode, draws the queued distortion meshes and empties the
	// queue.
	void RenderDistortions();
	void GatherQueuedDistortionRects();
	// Clips the rectangle to the copy, drops it when a held one contains it,
	// removes the held ones it contains and merges it with held ones that
	// overlap it or waste less than 40000 pixels in their union.
	void AddDistortionRect(s32 aLeft, s32 aTop, s32 aRight, s32 aBottom);
	void CopyDistortionRects();
	void DrawQueuedDistortionMeshes();
	const QC_GrowingArray<HeatHazeRect>& GetHeatHazeRects() const { return myHeatHazeRects; }
	QR_Texture* Get3DViewTexture() const { return my3DViewTexture; }

	// The road passes (PL3D_WorldRoads.cpp). The sunlight (true) or the
	// lighting pass of the two-layer roads.
	void RenderTwoLayerRoads(bool aSunlightFlag);
	// The depth of the z-write pieces of the plain roads.
	void RenderRoadDepthPass();
	// The plain roads and the one-layer overlays, two passes each.
	void RenderRoadLayers(bool aSoftShadowsFlag);
	// The fill light from myFillLightDirection (degrees, turned from the
	// sun's horizontal direction) and myFillLightColor.
	void UpdateFillLight();
	// The world renderer set-up's debug position ("TestDistanceToWater").
	static inline f32 ourDebugPosition[3] = {};
	// Stores the shadow colour as the renderer's four shadow-colour constants.
	void ApplyShadowColorConstants();
	// Removes the road piece that holds aRep (searched in the plain, the
	// one-layer and the two-layer lists, in that order) from the list and
	// from every piece, and deletes it; nothing when no piece holds it.
	void RemoveRoadPiece(const PL3D_Rep* aRep);
	// The road lists: every piece, and the pieces by how they are drawn. The
	// world deletes the pieces.
	QC_GrowingArray<PL3D_RoadPiece*>& GetRoadPieces() { return myRoadPieces; }
	QC_GrowingArray<PL3D_RoadPiece*>& GetRoadsPlain() { return myRoadsPlain; }
	QC_GrowingArray<PL3D_RoadPiece*>& GetRoadsOneLayer() { return myRoadsOneLayer; }
	QC_GrowingArray<PL3D_RoadPiece*>& GetRoadsTwoLayers() { return myRoadsTwoLayers; }
	// The road surfaces' pass indices, looked up by name on first use and
	// kept for the run (-1: not looked up yet).
	static inline s32 ourRoadPassIndices[4] = {-1, -1, -1, -1};

	// The shadow colour of the frame: (red, green, blue, strength), the
	// packed colour and the alpha-only colour.
	void ComputeShadowColor(f32 (&aColorOut)[4], u32& aPackedOut, u32& anAlphaOut) const;

	// The frame update: the camera of the frame, the moods' sun, ambient,
	// bloom and camera effect, the cloth, the war filter, the fog, the view
	// matrices and the death objects. Nothing before Init has completed.
	void Update(const QR_Camera& aCamera);
	// Draws one frame in the fixed order of the passes (PL3D_WorldRender.cpp).
	void Render();
	// The per-frame lists are emptied at the end of every frame.
	void ClearFrameLists();
	// Appends aRep to the representations active for this frame only.
	void ActivateForFrame(PL3D_Rep* aRep);
	void UpdateFrameRateStatistics(f32 aNow, f32 aFrameTime);
	// Marks the visible props and units that stand farther than 500 (less
	// their radius, scaled by the level-of-detail factor) for the separate
	// far-object sunlight pass.
	void MarkFarObjects();
	// The world renderer set-up's two flags around secondary renders (no
	// depth pass; reduced effects), its wireframe switch, the frame time and
	// the colour correction last applied.
	static inline bool ourNoDepthPassFlag = false;
	static inline bool ourReducedEffectsFlag = false;
	static inline bool ourWireframeFlag = false;
	static inline f32 ourFrameTime = 0.0f;
	static inline f32 ourAppliedColorCorrection[5] = {};
	static inline s32 ourSurroundWarningCount = 0;
	// The target the frame draws into (null: the back buffer).
	QR_Texture* mySceneTarget = nullptr;
	f32 myMinFramesPerSecond = 0.0f;
	f32 myMaxFramesPerSecond = 0.0f;
	s32 myBloomSetupIndex = -1;
	s32 myCameraEffectSetupIndex = -1;
	f32 myLastMoodBlend = 0.5f;

	// --- Representations of models and projectiles, the per-frame
	// attachments and the death objects (PL3D_WorldReps.cpp,
	// PL3D_WorldAttachments.cpp) ---

	// Takes aRep out of every list of the world (the representation's
	// destructor calls it through PL3D_Rep::ourUnregisterHook); deletes
	// nothing.
	void UnregisterRep(PL3D_Rep* aRep);
	// A plain model (markers, scripted and interface models), kind 7, listed
	// in the model and special-mesh lists; null when the model cannot be
	// had.
	PL3D_Rep* CreateModel(const QC_Matrix33& aRotation, const char* aFile, const f32 (&aPosition)[3], f32 aStartTime);
	// The model of the current mission's script-model entry aName (its
	// "myQRB"; the script models' groups first, then the add-on props'),
	// kind 7, listed as CreateModel lists; null, with an error line, when no
	// group has the entry, and null when its model cannot be had.
	PL3D_Rep* CreateScriptModel(const char* aName, const f32 (&aPosition)[3], const QC_Matrix33& aRotation);
	// A projectile's model at aPosition (identity rotation), kind 2, listed
	// with the projectiles; null (with an error line) for an empty name or a
	// model that cannot be had.
	PL3D_Rep* CreateProjectile(const char* aFile, const f32 (&aPosition)[3]);
	// A unit (kind 0, listed with the units) standing on the ground at
	// aPosition (at least 0.5 above it) facing aHeading on the slope, with
	// its track and per-class motion records.
	PL3D_Rep* CreateUnit(const PL3D_ModelDesc& aDesc, const f32 (&aPosition)[3], f32 aHeading, f32 aPitch, f32 aBank);
	// Loads the model and keeps one instance of it for the world's life
	// (once per template); false for an empty name or a model that cannot
	// be had.
	bool PrecacheQRB(const char* aFile);
	s32 GetPrecachedCount() const { return myPrecacheMap.Count(); }
	// The model files the preloading read from disk: a model whose template
	// was not in the template cache yet (a model kept once is not read again).
	u32 GetModelReads() const { return myModelReads; }
	// A unit type's model set, loaded for the match: the model of aDesc kept
	// as PrecacheQRB keeps it, and a hidden unit of it made at the origin and
	// kept with the precached units under aPrecacheValue (the extra variants
	// the caller asks for); aRep, when given, names that unit. A description
	// without a model has nothing to load (true, no unit); false when the
	// model cannot be had (its error line logged).
	struct PrecachedUnit
	{
		PL3D_Rep* myRep = nullptr; // owned
		u32 myValue = 0;
	};
	bool PrecacheUnitType(const PL3D_ModelDesc& aDesc, u32 aPrecacheValue, PL3D_Rep** aRep = nullptr);
	const QC_GrowingArray<PrecachedUnit>& GetPrecachedUnits() const { return myPrecachedUnits; }
	// The movie preloader: the in-engine movie aFile (its binary form, else
	// its scene text, inside the data folder) loaded now and kept until
	// another is handed over or the world goes. An empty name drops the kept
	// one (true); false, with a line, when the movie cannot be loaded.
	bool PreloadMovie(const char* aFile);
	const QM_Movie* GetPreloadedMovie() const { return myPreloadedMovie; }
	const char* GetPreloadedMovieName() const { return myPreloadedMovieName; }
	// Loads aMovie from aFile, a data folder name (confined to it): the
	// binary form, else the scene text; false when neither loads.
	static bool LoadMovieFile(QM_Movie& aMovie, const char* aFile);
	// "SpawnQrb file.qrb <heading> <\"STND\"> <yOffset>": a unit of the model
	// where the main view's camera looks on the ground, raised by the offset,
	// turned by the heading (degrees), in the state given; listed with the
	// spawned representations.
	static bool SpawnQrbCommand(char* anArguments);
	QC_GrowingArray<PL3D_Rep*>& GetSpawnedReps() { return mySpawnedReps; }
	TV3D_UnitTracks* GetTracks() const { return myTracks; }
	QC_GrowingArray<PL3D_Rep*>& GetModelReps() { return myModelReps; }
	QC_GrowingArray<PL3D_Rep*>& GetProjectileReps() { return myProjectileReps; }
	QC_GrowingArray<PL3D_Rep*>& GetFadingReps() { return myFadingReps; }

	// The surround mesh (the landscape outside the playable area): the
	// model moved so that its centre is its origin, placed at aPosition plus
	// that centre; kind 6, listed with the surround and special meshes.
	PL3D_Rep* CreateSurroundMesh(const char* aFile, const f32 (&aPosition)[3], const QC_Matrix33& aRotation);
	// Keeps the model's template and one instance loaded for the world's
	// life (once per file name, compared in any case); false when the model
	// cannot be had.
	bool CacheModel(const char* aFile);
	s32 GetCachedModelCount() const { return myCachedModels.Count(); }
	// A representation (kind 3, no model yet) whose model is loaded by the
	// next frame's LoadPendingModels; the caller keeps it. Deleting it
	// before then drops its load. Null for an empty name.
	PL3D_Rep* QueueModel(const char* aFile, const f32 (&aDirection)[3], const f32 (&aPosition)[3]);
	// Loads every queued model (last queued first); a model that cannot be
	// had leaves its representation without one.
	void LoadPendingModels();
	s32 GetPendingModelCount() const { return myPendingModelLoads.Count(); }

	// What hangs off the units and props, for the render order and the
	// water reflection pass (main thread, inside the frame, the current view
	// set up). Each attached representation is tested against the view,
	// listed on the frame's visible-prop (or void-prop) list and updated, or
	// given the hidden update.
	void UpdateWreckParts(PL3D_WreckPartList& aList, const QR_MainObject* anOwner);
	void UpdateAddonReps(PL3D_AddonList& aList, bool aStencilShadowsFlag);
	void UpdateSlotParts(PL3D_SlotList& aList);
	// Queues aRep's shadow with the shadow manager under the distance and
	// fade rules; aVisibleFlag: the model passed the view test this frame.
	void QueueShadow(PL3D_Rep* aRep, bool aVisibleFlag);
	// Gives aRep the shadow of aShadowFile when that names one (neither empty
	// nor "<empty>": the type's or the entry's data), else of its model's
	// ".sdw" file (none without one), with its distances for the sun;
	// aUserValue marks whole-model capping.
	void AttachShadow(PL3D_Rep* aRep, s32 aUserValue, const char* aShadowFile = nullptr);
	// True when a shadow file name of game data names a file.
	static bool NamesShadowFile(const char* aShadowFile);
	// The shadow file of a model: its file's name with ".qrb" (any case) cut
	// off and ".sdw" added; false, nothing written, for a model without a
	// template name or when that file is not there.
	static bool GetShadowFile(const QR_MainObject* aModel, char (&aPathOut)[260]);
	// The frame's props lists the attachments join (the render order draws
	// and empties them).
	QC_GrowingArray<PL3D_Rep*>& GetVisiblePropReps() { return myVisiblePropReps; }
	QC_GrowingArray<PL3D_Rep*>& GetVoidPropReps() { return myVoidPropReps; }
	// Set by the video recorder while it records (lifts the cap on shadow
	// distances).
	static inline bool ourVideoRecordingFlag = false;

	// Death objects. QueueDeathObject takes the request's pose over (aRequest
	// keeps none) and queues the request when it names a death definition
	// (else the pose is deleted); always true. UpdateDeathObjects (the
	// world's per-frame update) removes the death objects whose time is over
	// and creates up to MaxCreateDeathEffectPerFrame waiting ones.
	// CollectDeathObjects fills the death-effect draw list (the render order,
	// and the water reflection pass when it reflects death effects);
	// RenderDeathEffects draws that list and empties it.
	bool QueueDeathObject(PL3D_RenderInstance& aRequest);
	// Queues a physics part (a broken wreck part's debris, a snapped cable's
	// spark) when the record names one: the queue keeps its own copy of the
	// part, and the death objects' update makes it, with the death requests
	// and as they are made, a few a frame (type 1: under 4 seconds of life it
	// is not made). The world's objects reach it through
	// PL3D_PhysPartQueue::ourQueue while the world exists.
	void QueuePhysPart(const PL3D_RenderInstance& aRecord);
	[[nodiscard]] bool GetDeathLifeTime(const PL3D_RenderInstance& aRequest, f32& aLifeTimeOut) const;
	// Makes the death object of aRequest (deleting its pose); false when its
	// model cannot be had, true when made or when it has no life time.
	bool CreateDeathObject(PL3D_RenderInstance& aRequest);
	void UpdateDeathObjects();
	void CollectDeathObjects();
	void RenderDeathEffects(u32 aPassMask);
	const QC_GrowingArray<PL3D_DeathObject*>& GetDeathObjects() const { return myDeathObjects; }
	const QC_GrowingArray<PL3D_DeathObject*>& GetDeathEffectDrawList() const { return myDeathEffectDrawList; }
	s32 GetPendingDeathObjectCount() const { return myPendingDeathObjects.Count(); }
	const PL3D_RenderInstance& GetPendingDeathObject(s32 anIndex) const { return *myPendingDeathObjects[anIndex]; }
	f32 myDeathLodCap = 400.0f;

	// --- Props and their parts, and the fading representations
	// (PL3D_WorldProps.cpp) ---

	// A prop's representation (kind 1; kind 8 for class 10) with the parts
	// its model's named entries describe: wreck parts (only while
	// myWreckFxFlag is on), slot parts and, at its "Positions" entries, the
	// add-ons that aAddonData (a list of "myPosition", "myAddonPropName",
	// "myHPB") places; a part that cannot be made is logged and left out.
	// Listed with the class-10 props, with the large props (bounding radius
	// above the cell size) or in the cell of its position, whose bounds grow
	// to cover it. Null when the model cannot be had.
	PL3D_Rep* CreateProp(
		const PL3D_ModelDesc& aDesc, const f32 (&aPosition)[3], const QC_Matrix33& aRotation, const Ice* anAddonData);
	// A wreck part of the owner (its template, position and rotation) from a
	// "WreckFx" or "WreckFxV2" entry through the wreck table; null when the
	// table lacks the group, the member or its spawn state, the model
	// cannot be had, or a bound part names a bone the owner lacks.
	PL3D_WreckFx* CreateWreckPart(const PL3D_PartEntry& anEntry, const QR_TemplateObject& anOwner,
		const f32 (&aPosition)[3], const QC_Matrix33& aRotation);
	// A slot part from a "Slots" entry of type 0 through the slot table;
	// false when it cannot be made.
	bool CreateSlotRep(
		const PL3D_PartEntry& anEntry, const f32 (&aPosition)[3], const QC_Matrix33& aRotation, PL3D_SlotPart& aPartOut);
	// An add-on (the add-on table's member anAddon, turned by anAngles) at a
	// "Positions" entry of the prop; null when it cannot be made.
	PL3D_Rep* CreateAddonRep(const PL3D_PartEntry& aPosition, const Ice* anAddon, const f32 (&anAngles)[3],
		const f32 (&aPropPosition)[3], const QC_Matrix33& aRotation, f32 anAddonLodFactor);
	// One frame of every fading representation (PL3D_Rep::UpdateFade) in
	// list order; one whose fade ended leaves the list (the last moves into
	// its place, or it was deleted with its fade-out) and the same place is
	// visited again.
	void UpdateFadingReps(f32 aNow, f32 aFrameTime);
	// Grows a cell's bounds to cover a sphere of aRadius at aPosition (x and
	// z), keeping myCellOverhang; RecomputeCellBounds rebuilds them from the
	// cell's own rectangle and the props it lists.
	void GrowCellBounds(s32 aCell, const f32 (&aPosition)[3], f32 aRadius);
	void RecomputeCellBounds(s32 aCell);
	// A road (kind 5 representations): its model split into per-cell pieces,
	// listed by its surface ("surfaces/roads.sur" one layer,
	// "surfaces/roads2layers.sur" two layers and z-writing), the z-writing
	// ones first, and in the road lists. A name holding "ZWRITE" or
	// "_STATIC" (any case) sets those flags; a road not static while the
	// roads option is off becomes a hidden placeholder. Returns the last
	// piece's representation; null (logged) when the model has no geometry,
	// another surface, or cannot be split.
	PL3D_Rep* CreateRoad(const char* aFile, const f32 (&aPosition)[3], const QC_Matrix33& aRotation);
	// A prop listed in a cell follows its cell when it moves
	// (PL3D_Rep::ourMoveHook).
	static void MovePropHook(PL3D_Rep* aRep, const f32 (&anOldPosition)[3]);
	QC_GrowingArray<PL3D_Rep*>& GetPropReps() { return myPropReps; }
	// The largest amount by which a prop grew a cell's bounds past its own
	// rectangle, in x and z.
	f32 myCellOverhang[2] = {0.0f, 0.0f};

	// --- Render switches and console storage (PL3D_WorldConsole.cpp) ---
	// Switches "PL3DRenderReflection", "PL3DRenderAutoprops",
	// "PL3DRenderGrass", "PL3DRenderClouds", "PL3DRenderSun",
	// "PL3DRenderTracks", "PL3DRenderDecals", "PL3DRenderSkybox",
	// "Shadows.Enable" and the post effects all off or all on (an audio
	// recording runs with them off).
	void SetRenderSwitches(bool anOnFlag);
	bool myRenderReflectionFlag = false;
	bool myRenderAutopropsFlag = false;
	bool myRenderGrassFlag = false;
	bool myRenderSkyboxFlag = true;
	bool myRenderLandscapeFlag = true;
	bool myRenderWaterFlag = true;
	bool myRenderCloudsFlag = false;
	bool myRenderSunFlag = true;
	bool myRenderUnitsFlag = true;
	bool myRenderPropsFlag = true;
	bool myRenderProjectilesFlag = true;
	bool myRenderTracksFlag = false;
	bool myRenderVerletFlag = true;
	bool myRenderDeathEffectsFlag = true;
	bool myRenderExplosionsFlag = true;
	bool myRenderSurrMeshesFlag = true;
	bool myRenderDecalsFlag = false;
	bool myWreckFxFlag = false;
	s32 myUnitTracksLength = 0;
	f32 myDecalGridCellCullDist = 300.0f;
	bool myExtraReflectionCullingFlag = true;
	f32 myExtraReflectionCullingScale = 0.8f;
	bool myRoadsFlag = false;
	bool myRoadsDisableAllFlag = false;
	bool myRoadsRenderBaseLayersFlag = true;
	bool myRoadsRenderOverlaysFlag = true;
	bool myRoadsRender2LayeredFlag = true;
	bool myRoadsRenderZWritesFlag = true;
	bool myRoadsRenderNoZWritesFlag = true;
	bool myShadowsEnableFlag = false;
	bool myShadowsCinEnableFlag = false;
	bool myFogInFirstPassFlag = true;
	bool myPostFXFlag = false;
	bool myHeatHazeDebugFlag = false;
	s32 myHeatHazeMode = 3;
	s32 myHeatHazePixelCount = 0;
	s32 myHeatHazeRectCount = 0;
	f32 myBrightnessRed = 0.0f;
	f32 myBrightnessGreen = 0.0f;
	f32 myBrightnessBlue = 0.0f;
	f32 myContrast = 0.0f;
	f32 myGamma = 0.0f;
	bool myClearRTsAtBeginningOfFrameFlag = false;
	f32 myVoidPolygonZBias = 0.0f;
	bool myDebugShadowBoundsFlag = false;
	bool myDebugShadowOverdrawFlag = false;
	f32 myDebugShadowOverdrawAlpha = 0.5f;
	s32 myDebugShadowOverdrawMaxLayers = 4;
	s32 myDebugShadowGeometry = 0;
	bool myMegamap3DFlag = false;
	bool myClampSmallModelLodFlag = true;
	bool myForceLodFlag = true;
	s32 myHeatHazeWidth = 0;
	s32 myHeatHazeHeight = 0;
	f32 myFillLightDirection = -93.0f; // degrees
	s32 myFillLightColor[3] = {30, 30, 30};

	// Renderer-wide values the world exposes on the console (global storage:
	// they outlive the world).
	struct Globals
	{
		f32 myNearPlane = 1.5f;
		f32 myFarPlane = 2500.0f;
		bool mySpeedTreeThreadingFlag = true;
		bool myParticleThreadingFlag = true;
		bool myShadowThreadedUpdateFlag = true;
		bool myRenderParticlesFlag = true;
		f32 mySpeedTreeLodFactor = 1.0f;
		f32 myUnitTracksFadeDistance = 200.0f;
		s32 myNum1BoneVertSkinnedMeshes = 0;
		s32 myMeshSavedRamFromOptimizedMesh = 0;
		bool myParticlePhysicsLandscapeFlag = false;
		bool myParticlePhysicsObjectsFlag = false;
		bool myShadowResetRequestFlag = false;
		s32 myResourceIndex = -1;
		f32 myWireDistance = 350.0f;
	};
	static Globals ourGlobals;

	// Automatic level of detail and model descriptions (PL3D_WorldModelDesc.cpp).
	// A mesh's levels from the last down take P[2], P[2], P[1], P[0]: the
	// squared switch distance of each is P[j]^2 x aSquaredBase. Levels below
	// the fourth from the last keep P[0].
	static void SetLodDistances(QR_Mesh* aMesh, const f32 (&aPercents)[3], f32 aSquaredBase);
	// The automatic level of detail of a new instance (PL3D_WorldAutoLod.cpp):
	// the template's computed size and its meshes' switch and fade distances
	// from the category's settings (left alone once computed, unless
	// "Autolod.RecalculateLod" is set). aSizeFactor: the add-on props' size.
	enum AutoLodKind : s32
	{
		AUTOLOD_PROP = 0,
		AUTOLOD_UNIT = 1,
		AUTOLOD_INFANTRY = 2,
		AUTOLOD_DEATH = 3,
		AUTOLOD_PROJECTILE = 4,
		AUTOLOD_EXPLOSION = 5,
		AUTOLOD_WRECK_PART = 6,
		AUTOLOD_SLOT_PART = 7,
		AUTOLOD_ADDON_PROP = 8,
		AUTOLOD_MAP_MODEL = 9,
	};
	static void ApplyAutoLod(QR_TemplateObject* aTemplate, QR_MainObject* anInstance, f32 aParticleScale, s32 aKind,
		f32 aSizeFactor);
	// Every representation's automatic level of detail again (the render
	// order while "Autolod.RecalculateLod" is on), with the wires' distance
	// and the landscape's distance scale.
	void RecalculateAutoLod();
	// ApplyAutoLod for a new instance of a template without its own
	// distances (nothing for a null instance).
	static void ApplyInstanceAutoLod(QR_MainObject* anInstance, f32 aParticleScale, s32 aKind, f32 aSizeFactor);
	// The volume of the box of the mesh's coarsest level (-1 when the renderer
	// kept no vertices to measure); aBox, min and max per axis, grows by it.
	static f32 MeasureMeshVolume(const QR_Mesh* aMesh, f32 (&aBox)[3][2]);
	// "_v2" .. "_v10" for "Version_2" .. "Version_10"; null for anything else.
	static const char* GetVersionSuffix(const char* aVersionName);
	static void ReadUnitModelDesc(const Ice* aUnitType, PL3D_ModelDesc& aDesc);
	// The renderer's last error as a log line "<tag>: <message>" (with
	// " QRB:<file>" when a model file is named): a plain line for a missing
	// bone (31), an error line otherwise; true.
	static bool ReportQR_Error(const char* aModelFile, const char* aTag);
	static void ReadPropModelDesc(PL3D_ModelDesc& aDesc, const Ice* aPropType);

private:
	friend class PL3D_WorldTestAccess;

	void PrivRegisterConsole();
	void PrivUnregisterConsole();
	void PrivSetSwitchesFromOptions();
	void PrivInstallHooks();
	void PrivRemoveHooks();
	void PrivTearDown();
	// The verlet integrator's collision and ground heights over the map
	// (PL3D_WorldVerlet.cpp).
	void PrivSetVerletHeightHooks();
	// Deletes the list's representations last first, each taken out of
	// every list before it goes (a representation may be in two lists).
	void PrivDeleteReps(QC_GrowingArray<PL3D_Rep*>& aList);
	static void PrivUnregisterHook(PL3D_Rep* aRep);
	static void PrivFadeOutHook(PL3D_Rep* aRep);
	// CreateModel's and CreateScriptModel's model set-up with the category's
	// automatic level-of-detail kind (null for an empty name).
	PL3D_Rep* PrivCreatePlainModel(const char* aFile, const QC_Matrix33& aRotation, const f32 (&aPosition)[3], s32 anAutoLodKind,
		f32 aStartTime);
	[[nodiscard]] bool PrivSetUpCells(const PLCO_Map* aMap);
	[[nodiscard]] bool PrivSetUpSunLight(const PLCO_Map* aMap);
	// Copies the map's sun direction and colour into mySunLight.
	void PrivUpdateSunLight(const PLCO_Map& aMap);
	// Clears the mood manager's active flag (when it exists).
	static void PrivMoodsOff();
	void PrivLoadTextures(const char* anEnvMapName);
	void PrivGetRenderTargets();

	// What a single-player save keeps of the world's changes.
	std::unique_ptr<TV3D_SinglePlayerLoadAndSaver> myLoadAndSaver;
	bool mySavedChangesRestoredFlag = false;

	// Landscape, views and lights.
	MapRenderer* myMapRenderer = nullptr;
	QR_Scene* myScene = nullptr;
	QR_View* myView = nullptr;
	QR_View* mySkyView = nullptr;
	QR_View* myAuxView = nullptr;
	QR_Light* mySunLight = nullptr;
	f32 myMapExtent = 1.0f;
	QR_Light* myFillLight = nullptr;

	// Representation lists.
	QC_GrowingArray<PL3D_Rep*> myProjectileReps;
	QC_GrowingArray<PL3D_Rep*> myUnitReps;
	QC_GrowingArray<PL3D_Rep*> mySurroundMeshReps;
	QC_GrowingArray<PL3D_Rep*> myPropReps;
	QC_GrowingArray<PL3D_Rep*> myModelReps;
	QC_GrowingArray<PL3D_Rep*> mySpecialMeshReps;
	QC_GrowingArray<PL3D_Rep*> myExplosionReps;
	QC_GrowingArray<PL3D_Rep*> myRoads;
	QC_GrowingArray<PL3D_Rep*> myFadingReps;
	QC_GrowingArray<PL3D_Rep*> mySpawnedReps;

	// World state and textures.
	TV3D_ShadowManager* myShadowManager = nullptr;
	TV3D_UnitTracks* myTracks = nullptr;
	QR_Texture* myWaterReflectionTexture = nullptr;
	QR_Texture* myDepthTextureAA = nullptr;
	QR_Texture* myDepthTexture = nullptr;
	QR_Texture* myCloudShadowTexture = nullptr;
	QR_Texture* myPackedCloudShadowTexture = nullptr;
	QR_Texture* myLightShaftTexture = nullptr;
	QR_Texture* myLightShaft2Texture = nullptr;
	QR_Texture* myUnpackedShaftTexture = nullptr;
	QR_Texture* myMapEnvMap = nullptr;
	QR_Texture* myGroundColorMap = nullptr;
	PL3D_WorldCell* myCells = nullptr;
	f32 myInverseCellSizeX = 0.0f;
	f32 myInverseCellSizeZ = 0.0f;
	f32 myCellSizeX = 0.0f;
	f32 myCellSizeZ = 0.0f;
	s32 myCellCountX = 16;
	s32 myCellCountZ = 16;
	QC_GrowingArray<f32> myCellValues;
	bool myInitializedFlag = false;
	void* myCameras = nullptr;
	void (*myCamerasDestroy)(void* aCameras) = nullptr;
	bool myCamerasRanFlag = false;
	bool myCamerasDriveFlag = false;
	u32 myCamerasFrame = 0;
	std::unique_ptr<QR_Camera> myCamerasCamera;
	QR_RenderStates* myRenderStates[6] = {};
	TV3D_VerletIntegrator* myVerletIntegrator = nullptr;
	PL3D_CableContainer* myCableContainer = nullptr;
	TV3D_Water* myWater = nullptr;
	TV3D_CloudsManager* myClouds = nullptr;
	TV3D_Sun* mySun = nullptr;
	Ice* myHitEffects = nullptr;
	Ice* myGlobalTweakParams = nullptr;
	f32 myShaftValues[8] = {};
	PL3D_PendingJobs myParticleJobs;
	PL3D_PendingJobs mySpeedTreeJobs;
	AutoProp* myAutoProps = nullptr;
	// The explosion debris (made with the option "myExplosionDebris" when the
	// world is built; owned).
	PL3D_ExplosionDebris* myExplosionDebris = nullptr;
	bool myConsoleRegisteredFlag = false;
	bool myHooksInstalledFlag = false;

	// The frame's void polygons and what the overview saved.
	QC_GrowingArray<PL3D_VoidPolygon> myVoidPolygons;
	struct MegamapSaved
	{
		f32 myNearPlane = 0.0f;
		f32 myFarPlane = 0.0f;
		f32 myLodDivisor = 0.0f;
		f32 myFog[4] = {}; // start, end, threshold, exponent
	};
	MegamapSaved myMegamapSaved;

	// The frame's cells, reflection, heat haze and render order.
	void PrivSetSkyPlanes();
	void PrivSetUpHeatHaze();
	// The map's ground darkening (0 lit .. 1 dark) at a position.
	static f32 PrivGroundDarkness(const f32* aPosition, f32 aRadius);
	bool PrivReflectionCulled(const QR_MainObject& aModel, f32 aRadius, s32 aCounter) const;
	void PrivDrawLit(QR_MainObject& aModel, f32 aRadius, f32 aStrength, const f32 (&aSunColor)[3], u32 aPassMask);
	void PrivCopyWholeView();
	QC_GrowingArray<PL3D_WorldCell*> myVisibleCells;
	f32 myCellMarginX = 0.0f;
	f32 myCellMarginZ = 0.0f;
	QR_Texture* my3DViewTexture = nullptr;
	// The post effects' copy into my3DViewTexture holds the picture as it
	// stands (nothing drawn since): the distortion pass's whole-view copy is
	// left out; RenderDistortions clears it.
	bool my3DViewFreshFlag = false;
	// "surfaces/game/postfx_heathaze.sur" sampling the copy (owned).
	QR_SurfaceInstance* myHeatHazeSurface = nullptr;
	QC_GrowingArray<HeatHazeRect> myHeatHazeRects;
	struct FrameRateStatistics
	{
		s32 myState = 0;
		f32 myStartTime = 0.0f;
		s32 myFrameCount = 0;
		f32 myTotalTime = 0.0f;
		s32 myWindowFrames = 0;
		f32 myWindowTime = 0.0f;
	};
	FrameRateStatistics myFrameRate;
	QC_GrowingArray<PL3D_Rep*> myFrameActivatedReps;
	// The frame's lists (filled by the object list update, drawn by the
	// passes, emptied at the end of the frame).
	QC_GrowingArray<PL3D_Rep*> myFrameUnits;
	QC_GrowingArray<PL3D_Rep*> myFrameVoidUnits;
	QC_GrowingArray<PL3D_Rep*> myFrameMegamapProps;
	QC_GrowingArray<PL3D_Rep*> myFrameExplosions;
	QC_GrowingArray<PL3D_Rep*> myFrameSurroundMeshes;
	QC_GrowingArray<PL3D_Rep*> myFrameProjectiles;
	QC_GrowingArray<PL3D_Rep*> myFrameFarReps;
	QC_GrowingArray<PL3D_RoadPiece*> myRoadPieces;
	QC_GrowingArray<PL3D_RoadPiece*> myRoadsPlain;
	QC_GrowingArray<PL3D_RoadPiece*> myRoadsOneLayer;
	QC_GrowingArray<PL3D_RoadPiece*> myRoadsTwoLayers;
	void PrivCullRoads();
	void PrivSetRoadPassIndex(QC_GrowingArray<PL3D_RoadPiece*>& aList, s32 aPassIndex);
	void PrivDrawRoadList(
		QC_GrowingArray<PL3D_RoadPiece*>& aList, s32 aPass, bool aSortedFlag, bool aZWriteOnlyFlag, bool aLightLimitFlag);
	void PrivDrawRoadsBiased(QC_GrowingArray<PL3D_RoadPiece*>& aList, bool aLightingFlag, QR_RenderStates& aStates,
		s32 aMask, f32 aBias);
	void PrivDrawRoadsSunlight(QC_GrowingArray<PL3D_RoadPiece*>& aList, bool aSoftFlag, QR_RenderStates& aStates,
		s32 aMask, f32 aBias);
	void PrivDrawTwoLayerRoadsSunlight(QC_GrowingArray<PL3D_RoadPiece*>& aList, QR_RenderStates& aStates, f32 aBias);
	void PrivDeleteRoadPieces();
	// Gives the frame's lists their storage (the constructor).
	void PrivInitFrameLists();
	void PrivAddSkyLights();
	void PrivUpdateMoodSetups(const TV3D_MoodManager& aMoods);
	void PrivCollectFrameLists(bool aStencilShadowsFlag);
	// The stencil shadows of the frame: the start (settings, light, culling
	// and volumes), the passes and the soft-shadow blur.
	void PrivStartStencilShadows(bool aSoftFlag);
	void PrivRenderStencilShadows(u32 aShadowColor);
	void PrivBlurSoftShadows(const f32 (&aShadowColor)[4]);
	// The clouds' light shafts over the view through the post effects (while
	// the environment's cutoff is below 1, not in the overview).
	void PrivRenderLightShafts(const TV3D_SkyFrame& aSky);
	// The blob shadows in black at the shadow colour's alpha.
	void PrivRenderBlobShadows(u32 aShadowColor);
	// The ground a blob lies on: the height field (its deformed grid for the
	// shadow grid) or a ground object standing higher; false without a map.
	static bool BlobGroundHeight(f32 aX, f32 aZ, bool aShadowGridFlag, f32& aHeightOut);
	// The void shader's meshes onto the current world's void polygons (the
	// whole mesh placed by its matrix).
	static void AppendVoidPolygon(const TV3D_VoidPolygonRecord& aRecord);
	bool PrivIsFar(const PL3D_Rep* aRep) const;
	void PrivDrawUnitsAndProps(s32 aPass, s32 aMask, const f32 (&aSunColor)[3], bool aFarOnlyFlag, bool aFarValue);
	void PrivDrawVoid(QC_GrowingArray<PL3D_Rep*>& aList, bool aSwitchFlag, s32 aPass, const f32 (&aSunColor)[3]);
	void PrivDrawExplosions(const f32 (&aSunColor)[3], s32 aPass);

	// The frame's attachment lists and the death objects.
	void PrivInitAttachmentLists();
	void PrivListAndUpdate(PL3D_Rep* aRep, bool& aVisibleOut);
	void PrivDeleteDeathObject(PL3D_DeathObject* anObject);
	void PrivDeleteDeathObjects();
	static void PrivQueuePhysPartHook(const PL3D_RenderInstance& aRecord);
	QC_GrowingArray<PL3D_Rep*> myVisiblePropReps;
	QC_GrowingArray<PL3D_Rep*> myVoidPropReps;
	QC_GrowingArray<PL3D_DeathObject*> myDeathObjects;
	QC_GrowingArray<PL3D_RenderInstance*> myPendingDeathObjects;
	QC_GrowingArray<PL3D_DeathObject*> myDeathEffectDrawList;
	// Queued and cached map models.
	void PrivReleaseCachedModels();
	QC_GrowingArray<PL3D_PendingModelLoad> myPendingModelLoads;
	QC_GrowingArray<QR_TemplateObject*> myCachedTemplates;
	QC_GrowingArray<QR_MainObject*> myCachedModels;
	QC_GrowingArray<QR_MainObject*> myPrecacheMap; // one instance per template
	// The wreck parts' models of a template the cache keeps (PrecacheQRB).
	void PrivPrecacheWreckParts(const QR_TemplateObject& aTemplate);
	QC_GrowingArray<PrecachedUnit> myPrecachedUnits;
	u32 myModelReads = 0;
	QM_Movie* myPreloadedMovie = nullptr; // owned
	char myPreloadedMovieName[256] = {};
};
