// TV3D_FogOfWar: what the local viewer sees of the map now. A square grid
// over the mission's playable area holds, per cell, -1 (hidden), 32767
// (revealed by a line-of-sight area) or the slot of the unit that sees it;
// a worker ("UpdateFOWThread", ThreadStep) sweeps it in 8 x 8 blocks from the
// units' positions and sight ranges and the scripted line-of-sight areas and
// packs every finished sweep into a DXT1 snapshot (white seen, transparent
// hidden). The render thread uploads the snapshot, fades an accumulated
// picture ("pl_tvnfowmix") towards it, and in the strategic map's 3D state
// darkens the hidden world with it and lays scan lines over the view.
//
// One module exists while a 3D world exists (Create / Destroy, GetInstance).
// The quality option myQuadCoreLineOfSight chooses a 512 grid with sight
// lines against the line-of-sight objects, or a 128 grid without them.
//
// Threads:
// - main thread: GatherUnits every frame (the back buffer of unit records,
//   with the areas and end-time changes since the last gather and the game
//   clock's time, all handed to the worker at once through the
//   records-ready flag), AddArea, SetAreaEndTime, RequestClear;
// - worker: Step (the grid, the current records, the active areas); Step and
//   Invalidate hold one lock, so the producer's synchronous steps on the main
//   thread never overlap the worker's;
// - render thread: UploadSnapshot, UpdateMix, RenderOverlay, RenderInterlace.
// The snapshot passes from the worker to the render thread through the
// snapshot-ready flag. Heights and ground objects are read from the map
// under its change lock (PLCO_Map::GetChangeLock), sight lines through the
// tester, which guards its own objects.
//
// Failure: Create refuses a playable area without width or depth (logged,
// no module). Without a renderer the module computes and packs its
// snapshots all the same, with no textures to upload them to.
#pragma once

#include "QC_Types.h"
#include "TV3D_FowUnitRecord.h"
#include "TV3D_LOSArea.h"

#include <atomic>
#include <mutex>
#include <vector>

class PLCO_GameOptions;
class PLCO_Map;
class QR_SurfaceInstance;
class QR_Texture;
class QR_View;
class TV3D_FowSightTester;
class TVNP_FowThread;
struct QR_RenderStates;

// One client unit as the gather reads it from its slot of the unit table.
struct TV3D_FowUnitSample
{
	bool myPresentFlag = false;
	u16 myUnitId = 0;
	s32 myTeam = 0;
	bool myFriendlyFlag = false;
	// Sight range x the unit's sight multiplier x the weather's.
	f32 mySightRadius = 0.0f;
	f32 myPosition[3] = {};
};

// The local viewer's entry: a viewer without a vision mode counts its own
// side's units; with one, mode 0 counts none, 1 the own side's, any other
// every unit.
struct TV3D_FowViewer
{
	bool myVisionModeFlag = false;
	s32 myVisionMode = 0;
};

class TV3D_FogOfWar
{
public:
	// Units the gather reads (the client unit table's slots) and records per
	// buffer: a record's index is its unit's slot.
	static constexpr s32 NUM_RECORDS = 512;
	static constexpr s16 CELL_HIDDEN = -1;
	static constexpr s16 CELL_AREA = 32767;
	static constexpr s32 BLOCK = 8;
	// Seconds an added area reveals unless its end time changes, and after
	// its end time until it is deleted.
	static constexpr f32 AREA_LIFETIME = 30.0f;
	static constexpr f32 AREA_GRACE = 5.0f;

	struct Quality
	{
		s32 myGridSize;
		s32 myBlocksPerPass;
		u32 myPassBudget;
		bool myRayTestFlag;
		f32 myMoveThreshold;
		f32 myMergeThreshold;
	};
	static Quality QualityFor(bool aQuadCoreFlag);

	// Builds the module over the playable area (minimum x, z, maximum x, z)
	// with the quality the options choose (none: the low one) and publishes
	// it as the single instance (a previous one is destroyed first). Null,
	// logged, for an area without width or depth.
	static TV3D_FogOfWar* Create(const f32 (&aPlayableArea)[4], const PLCO_GameOptions* anOptions);
	static void Destroy();
	static TV3D_FogOfWar* GetInstance() { return ourInstance; }

	// --- Main thread ---
	// Refreshes the back buffer from the 512 slots of the unit table (null:
	// no units) and hands it over, with the areas added, the end times set
	// since the last gather and aNow (the game clock), unless the worker has
	// not taken the previous gather yet.
	void GatherUnits(const TV3D_FowUnitSample* someSlots, const TV3D_FowViewer& aViewer, f32 aNow);
	// The area reveals until aNow + 30 s; it reaches the worker with the
	// next gather.
	void AddArea(const TV3D_LOSArea& anArea, f32 aNow);
	// The end time of the area with the id, among the areas not yet handed
	// over and, with the next gather, the active ones.
	void SetAreaEndTime(s32 anId, f32 anEndTime);
	// The mix picture is cleared at its next update (window restore, new
	// graphics settings, a re-created device).
	void RequestClear() { myClearRequestedFlag.store(true); }

	// --- Worker (or the producer's team switch on the main thread) ---
	// One pass (see the source for its steps).
	void Step();
	// Every current record tested again within one sweep.
	void Invalidate();
	// The body of "UpdateFOWThread": one Step of the module anArgument, then
	// 1 ms asleep.
	static void ThreadStep(TVNP_FowThread& aThread, void* anArgument);
	// The sight-line tester (the line-of-sight objects; null: none) and the
	// map whose ground objects, heights and water level lift the cells (null:
	// flat at 0). Set by the player view before its worker starts.
	void SetTester(TV3D_FowSightTester* aTester);
	void SetMap(const PLCO_Map* aMap);

	// --- Render thread ---
	void UploadSnapshot();
	void UpdateMix();
	void RenderOverlay();
	void RenderInterlace();
	// While the minimap background draws, the darken and scan-line passes
	// are skipped; while the renderer owner exports the overview picture
	// (the map from above), the overlay and the scan lines are.
	static inline bool ourMinimapBackgroundFlag = false;
	static inline bool ourOverviewExportFlag = false;
	// The strategic map's 3D state as the world switches it
	// (PL3D_World::SetMegamap3DState). Entering it (off to on) while the
	// overview's colouring can draw (its scan lines' surface is there) raises
	// the entering flag, and the colouring's next draw starts it afresh: the
	// lines from the top, drifting down. Any other switch clears the flag.
	void SetMegamapState(bool anOnFlag);
	bool IsMegamapOn() const { return myMegamapFlag; }
	bool IsEnteringMegamap() const { return myEnteringMegamapFlag; }
	bool IsMegamapColoringEnabled() const { return myBlurSurface != nullptr; }

	// --- Reading (tests and tools; the grid and snapshot while no worker
	// runs) ---
	const Quality& GetQuality() const { return myQuality; }
	s32 GetGridSize() const { return myQuality.myGridSize; }
	const std::vector<s16>& GetGrid() const { return myGrid; }
	// The staging buffer: the newest packed snapshot (N x N / 2 bytes).
	const std::vector<u8>& GetSnapshot() const { return myStaging; }
	bool IsSnapshotReady() const { return mySnapshotReadyFlag.load() != 0; }
	bool AreRecordsReady() const { return myRecordsReadyFlag.load() != 0; }
	s32 GetSnapshotIndex() const { return mySnapshotIndex.load(); }
	u64 GetSweepCount() const { return mySweepCount.load(); }
	u32 GetLastPassCost() const { return myCost; }
	s32 GetActiveAreaCount() const { return s32(myActiveAreas.size()); }
	const TV3D_FowUnitRecord& GetCurrentRecord(s32 aSlot) const { return myRecords[myCurrent.load()][aSlot]; }
	QR_Texture* GetSnapshotTexture(s32 anIndex) const { return mySnapshotTextures[anIndex & 1]; }
	QR_Texture* GetMixTexture() const { return myMixTexture; }
	// The DXT1 blocks of a grid: per 4 x 4 cell group, row by row of groups,
	// the colour word 0xFFFFFFFE and an index word with group row r in byte
	// r and cell c of the row in bits 2c..2c+1: 3 (transparent) for a
	// negative cell, 0 (white) otherwise.
	static void PackGrid(const s16* aGrid, s32 aSize, u8* aBlocksOut);

private:
	TV3D_FogOfWar(const Quality& aQuality, const f32 (&aPlayableArea)[4]);
	~TV3D_FogOfWar();
	TV3D_FogOfWar(const TV3D_FogOfWar&) = delete;
	TV3D_FogOfWar& operator=(const TV3D_FogOfWar&) = delete;

	// What one gather hands over besides the records.
	struct EndTimeChange
	{
		s32 myId;
		f32 myEndTime;
	};
	struct HandOver
	{
		std::vector<TV3D_LOSArea> myAreas;
		std::vector<EndTimeChange> myEndTimes;
		TV3D_FowViewer myViewer;
		f32 myTime = 0.0f;
	};

	void PrivCreateRenderObjects();
	void PrivReleaseRenderObjects();
	void PrivTakeGather();
	void PrivBuildRowIndex();
	void PrivProcessBlock();
	void PrivBuildCandidates();
	bool PrivSees(const TV3D_FowUnitRecord& aRecord, f32 aX, f32 aY, f32 aZ);
	f32 PrivCellHeight(f32 aX, f32 aZ) const;
	bool PrivInsideArea(f32 aX, f32 aZ) const;
	void PrivUpdateMovedCounters();
	void PrivPackSnapshot();
	bool PrivBuildOverlayMesh();
	void PrivDrawOverlay(bool aDarkenFlag);
	static void PrivRestoreViewport();

	static inline TV3D_FogOfWar* ourInstance = nullptr;

	const Quality myQuality;
	std::atomic<s32> mySnapshotReadyFlag{0};
	std::vector<TV3D_FowUnitRecord> myRecords[2];
	std::atomic<s32> myCurrent{0};
	std::atomic<s32> myRecordsReadyFlag{0};
	HandOver myHandOver[2];
	// Main thread: what the next gather hands over.
	std::vector<TV3D_LOSArea> myPendingAreas;
	std::vector<EndTimeChange> myPendingEndTimes;

	// Worker.
	std::mutex myStepLock;
	std::vector<s16> myGrid;
	std::vector<s32> myRowIndex;
	std::vector<TV3D_FowUnitRecord*> myCandidates;
	bool myCandidatesBuiltFlag = false;
	std::vector<TV3D_LOSArea> myActiveAreas;
	s32 myBlockColumn = 0;
	s32 myBlockRow = 0;
	f32 myMinX;
	f32 myMinZ;
	f32 myMaxX;
	f32 myMaxZ;
	u32 myCost = 0;
	TV3D_FowViewer myViewer;
	f32 myTime = 0.0f;
	std::atomic<u64> mySweepCount{0};
	TV3D_FowSightTester* myTester = nullptr;
	const PLCO_Map* myMap = nullptr;

	// Render thread.
	std::atomic<bool> myClearRequestedFlag{true};
	std::atomic<s32> mySnapshotIndex{0};
	bool myRenderObjectsFlag = false;
	QR_View* myMixView = nullptr;
	QR_View* myInterlaceView = nullptr;
	QR_Texture* mySnapshotTextures[2] = {};
	QR_Texture* myMixTexture = nullptr;
	QR_Texture* myBlurTexture = nullptr;
	QR_SurfaceInstance* mySnapshotSurfaces[2] = {};
	QR_SurfaceInstance* myMixSurface = nullptr;
	QR_SurfaceInstance* myBlurSurface = nullptr;
	QR_RenderStates* myOverlayStates = nullptr;
	QR_RenderStates* myScreenStates = nullptr;
	std::vector<u8> myStaging;
	s32 myInterlacePass = -1;
	s32 myDarkenPass = -1;
	// The overlay mesh: the map in 6 x 6 patches on the ground with skirts,
	// 24-byte vertices (position, colour, texture pair).
	std::vector<u8> myOverlayVertices;
	std::vector<u16> myOverlayIndices;
	bool myMeshUsableFlag = true;
	bool myMeshRebuildFlag = true;
	s32 myResourceCallback = -1;
	f32 myScanOffset = 0.0f;
	f32 myScanRate = 0.5f;
	bool myMegamapFlag = false;
	bool myEnteringMegamapFlag = false;
};
