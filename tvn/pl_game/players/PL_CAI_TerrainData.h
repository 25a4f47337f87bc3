// The computer players' static picture of the map: for each of the four AI
// path types (0 vehicles, 1 infantry, 2 hover and amphibians, 3 no mover)
// where units can stand, at the influence resolution A, the scout resolution
// B and on the 513 x 513 terrain grid, and which terrain-grid cells are
// connected edge to edge (terrain ids); plus the map's AI buildings (records,
// the building map of the cell each covers) and the direction clearance
// table. The units' move orders read terrain ids through GetTerrainValue,
// which is why the class lives below the AI library.
//
// Terrain grid: cell width = map width * (1/513), cell height = map height *
// (1/513); cell index row * 513 + column, row from z, column from x; a
// position maps to a cell by truncating x / width and z / height toward zero.
//
// Blocked test (one per cell centre, per layer): outside the bounds rectangle
// (edges inside) blocked; path type 3 free; otherwise the path type's
// navigation layer (path type 0 -> layer 1, 1 -> layer 0, 2 -> layer 2)
// decides, and a map without that layer blocks everything.
//
// Computing is slow, so the result is kept in an analysis file (version 6):
// Create looks for it first in the user's cache folder, then beside the map,
// and recomputes (writing the cache copy, never into the map folder) when
// neither holds a valid file. A file is valid only at exactly the size its
// layout gives for the resolutions asked for and with every value in range;
// anything else is recomputed with a log line.
//
// Analysis file, little-endian, no padding (A, B as configured; N records):
//   offset  size            content
//   0       4               version, u32, 6
//   4       4 * A * A       influence layers of path types 0 to 3, bytes 0/1, row-major
//   then    4 * B * B       scout layers of path types 0 to 3
//   then    4 * 263169      passability layers of path types 0 to 3 (terrain grid)
//   then    4 * 526338      terrain id layers, s16 per cell (0 blocked, 1.. region)
//   then    1052676         building map, s32 building id per cell, -1 none
//   then    4               building record count N, u32
//   then    N * 18          per record: id u32, x y z f32, terrain id s16
//   then    1056784         direction clearance table, 257 * 257 * 16 bytes
// Size: 4 + 4A^2 + 4B^2 + 1052676 + 2105352 + 1052676 + 4 + 18N + 1056784.
//
// One object per match, owned by whoever creates it (the bot container);
// ourInstance is the match's, installed by the match context (null while
// none). Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"
#include "TVNO_DeploymentZoneManager.h"

class TVNO_NavMeshManager;

// A building as the terrain data takes it: the record's values and the
// footprint rectangles (corners P0 to P3 in world coordinates, in order
// around the rectangle) with their six hull flag bytes.
struct PL_CAI_BuildingFootprint
{
	f32 myCorners[4][2];
	u8 myFlags[6];
	s32 myBuildingId;
};

struct PL_CAI_BuildingRecord
{
	u32 myId;
	QC_Vector3f myPosition;
	s16 myTerrainId;
};

// What a computation reads: the map's size (world units), the blocked test's
// bounds rectangle, the navigation mesh (null: every mesh layer blocked) and
// the buildings. myBuildingSlots[i] is the first slot offset (x, z) of
// building i of myBuildings; the footprints name their building by id.
struct PL_CAI_TerrainSource
{
	f32 myWidth = 0.0f;
	f32 myHeight = 0.0f;
	f32 myMinX = 0.0f;
	f32 myMinZ = 0.0f;
	f32 myMaxX = 0.0f;
	f32 myMaxZ = 0.0f;
	const TVNO_NavMeshManager* myMesh = nullptr;
	// The exemption rectangle of one map: 380 < x < 408, 649 < z < 678 free.
	bool myExemptionFlag = false;
	const PL_CAI_BuildingRecord* myBuildings = nullptr;
	const QC_Vector3f* myBuildingSlots = nullptr;
	s32 myBuildingCount = 0;
	const PL_CAI_BuildingFootprint* myFootprints = nullptr;
	s32 myFootprintCount = 0;
	// The map's playable rectangle in cells of 3 world units (min column,
	// min row, max column, max row), for the spawn searches.
	s32 myPlayableCells[4] = {0, 0, 513, 513};
};

class PL_CAI_TerrainData : public TVNO_DeploymentZoneManager::TerrainLayers
{
public:
	static constexpr s32 ourGridSide = 513;
	static constexpr s32 ourCellCount = ourGridSide * ourGridSide;
	static constexpr s32 ourPathTypeCount = 4;
	static constexpr u32 ourVersion = 6;
	static constexpr s32 ourMaxResolution = 1024;
	// Terrain ids are s16: labelling stops after this many regions.
	static constexpr s32 ourMaxTerrainId = 32767;
	// The one analysis file computed with the exemption rectangle of its map
	// (PL_CAI_TerrainSource::myExemptionFlag).
	static constexpr const char* ourExemptMapFile = "maps/berlin1/analysis.nnn";
	static constexpr s32 ourDirectionSide = 257;
	static constexpr s32 ourDirectionCount = 16;
	static constexpr u32 ourDirectionBytes = u32(ourDirectionSide * ourDirectionSide * ourDirectionCount);

	// Where Create found its data.
	enum Origin : s32
	{
		ORIGIN_COMPUTED,
		ORIGIN_CACHE,
		ORIGIN_MAP,
	};

	// The analysis file's exact size for these resolutions and record count.
	static u64 GetFileSize(s32 anInfluence, s32 aScout, u32 aRecordCount);
	// "<XDG cache>/Torvane/ai/<analysis file>" (the map's own path below the
	// cache root); false, logged, without a cache folder or for a path that
	// climbs out of it.
	[[nodiscard]] static bool GetCachePath(const char* anAnalysisFile, char* anOut, u32 aCapacity);

	// A new object (owned by the caller) or null for resolutions outside 1
	// to ourMaxResolution, a map size that is not positive, or no memory.
	// Loads aCachePath, else aMapPath (either may be null), else computes
	// from aSource and writes aCachePath (when not null; its folder is made).
	[[nodiscard]] static PL_CAI_TerrainData* Create(const PL_CAI_TerrainSource& aSource, s32 anInfluence, s32 aScout, const char* aCachePath,
		const char* aMapPath);
	// An object of these resolutions and map size whose layers are still to
	// be read (LoadFromBytes), for the tools and the fuzz target that read
	// analysis files; null as Create.
	[[nodiscard]] static PL_CAI_TerrainData* CreateForReading(s32 anInfluence, s32 aScout, f32 aWidth, f32 aHeight);
	~PL_CAI_TerrainData() override = default;
	PL_CAI_TerrainData(const PL_CAI_TerrainData&) = delete;
	PL_CAI_TerrainData& operator=(const PL_CAI_TerrainData&) = delete;

	Origin GetOrigin() const { return myOrigin; }
	s32 GetInfluenceResolution() const { return myInfluenceResolution; }
	s32 GetScoutResolution() const { return myScoutResolution; }
	f32 GetCellWidth() const { return myCellWidth; }
	f32 GetCellHeight() const { return myCellHeight; }

	// Terrain id of the cell under the position (0 outside the grid or for a
	// path type outside 0 to 3).
	s16 GetTerrainValue(s32 aPathType, const QC_Vector3f& aPosition) const;
	s16 GetTerrainValueAtCell(s32 aPathType, s32 aColumn, s32 aRow) const;
	// Layer bytes (1 free, 0 blocked; 0 outside the layer or for a bad path type).
	u8 GetPassable(s32 aPathType, s32 aColumn, s32 aRow) const;
	u8 GetInfluence(s32 aPathType, s32 aColumn, s32 aRow) const;
	// Building id covering the cell, -1 for none or outside the grid.
	s32 GetBuildingAt(s32 aColumn, s32 aRow) const;
	// Clearance steps of direction aDirection (0 to 15) from table cell
	// (column, row) of the 257 grid; 0 outside.
	u8 GetClearance(s32 aColumn, s32 aRow, s32 aDirection) const;
	// The fixed direction set of the clearance table, (column, row) steps.
	static const s8 ourDirections[ourDirectionCount][2];

	// The deployment zones' view (layers are path types).
	bool IsPassable(s32 aLayer, s32 aCellX, s32 aCellZ) const override { return GetPassable(aLayer, aCellX, aCellZ) == 1; }
	s16 GetTerrainId(s32 aLayer, s32 aCellX, s32 aCellZ) const override { return GetTerrainValueAtCell(aLayer, aCellX, aCellZ); }

	// Spawn searches on the deployment zones' 256 x 256 tiles of aTeam (0 or
	// 1): a tile is usable when it lies in the team's zones, its terrain cell
	// (int(t * (1/256) * 513) per axis) is passable for the path type, lies in
	// the playable rectangle and has the wanted terrain id. The answer is the
	// tile's point (column * W/256 + W/512, row * H/256 + H/512) in anOut
	// (x, z); false, anOut untouched, when the team has no usable tile. A
	// chosen point away from same-team drops (PL_AIPlayerContainer) wins,
	// else a random candidate (QC_Random). aZoneTeam -1: no zone refresh.
	//
	// From a wished position: rings of tiles around it, nearest first; on
	// each ring edge only tiles at least 5 past the edge's last accepted one
	// are tried (the first at 4 or more); the terrain id must be the start's
	// unless anAnyIdFlag; without any candidate the search runs again with
	// any id.
	bool GetValidSpawnPosition(f32 aX, f32 aZ, QC_Vector3f& anOut, s32 aPathType, s32 aTeam, bool anAnyIdFlag, s32 aZoneTeam);
	bool GetValidSpawnPosition(s32 aZoneTeam, s32 aTeam, QC_Vector3f& anOut, s32 aPathType, f32 aX, f32 aZ)
	{
		return GetValidSpawnPosition(aX, aZ, anOut, aPathType, aTeam, false, aZoneTeam);
	}
	// From one edge inward (side 0 rows 1, 2, ...; 1 columns 1, 2, ...; 2
	// rows 255 down to 0; 3 columns 255 down to 0), every tile at least 5
	// past the line's last accepted one, any terrain id of 1 or more; random
	// among the candidates. A side outside 0 to 3 is refused (logged, false).
	bool GetValidSpawnPositionDirectional(s32 aZoneTeam, QC_Vector3f& anOut, s32 aPathType, s32 aTeam, s32 aSide);

	struct SpawnCandidate
	{
		s32 myColumn;
		s32 myRow;
		s32 myDistance;
	};
	static constexpr s32 ourSpawnCandidateCount = 100;
	// The last search's candidates (sorted by distance after a ring search).
	const QC_GrowingArray<SpawnCandidate>& GetSpawnCandidates() const { return mySpawnCandidates; }

	// Cell helpers of the position searches.
	void CellCentre(s32 aColumn, s32 aRow, f32& aX, f32& aZ) const;

	// Buildings.
	const QC_GrowingArray<PL_CAI_BuildingRecord>& GetBuildings() const { return myBuildings; }
	const QC_GrowingArray<s32>& GetDestroyedBuildings() const { return myDestroyedBuildings; }
	// Removes the record and its building-map cells and lists the id as
	// destroyed; nothing for an id no record has.
	void OnBuildingDestroyed(s32 aBuildingId);
	// Removes the record (the last record takes its place); false when absent.
	bool RemoveBuilding(s32 aBuildingId);
	// The record's position, (-1, -1, -1) when absent.
	QC_Vector3f GetBuildingPosition(s32 aBuildingId) const;
	// Walks from aFrom toward aTo in half-cell steps (the start cell is not
	// tested) and answers whether a cell of a building other than the two
	// ignored ones lies before aTo's cell.
	bool LineCrossesBuilding(f32 aFromX, f32 aFromZ, f32 aToX, f32 aToZ, s32 anIgnoredA, s32 anIgnoredB) const;

	// Reads an analysis file's bytes into this object; false (logged with
	// aName) when the size or a value is wrong. Public for the fuzz target.
	[[nodiscard]] bool LoadFromBytes(const u8* aData, u64 aSize, const char* aName);
	// The analysis file's bytes of this object.
	[[nodiscard]] bool SaveToBytes(QC_GrowingArray<u8>& anOut) const;

	// Labels a 513 x 513 passability layer's edge-connected regions 1, 2, ...
	// in row-major order of their first cell into someIds (0 where blocked).
	// False, logged, when more than ourMaxTerrainId regions exist: the cells of
	// the regions beyond keep 0. aPassable is left unchanged.
	[[nodiscard]] static bool LabelRegions(const u8* aPassable, s16* someIds);

	static inline thread_local PL_CAI_TerrainData* ourInstance = nullptr;

private:
	PL_CAI_TerrainData() = default;
	bool PrivAllocate(s32 anInfluence, s32 aScout);
	bool PrivTryLoad(const char* aPath);
	void PrivCompute(const PL_CAI_TerrainSource& aSource);
	void PrivFillLayer(const PL_CAI_TerrainSource& aSource, s32 aPathType, s32 aSide, f32 aCellX, f32 aCellZ, u8* aLayer) const;
	void PrivGenerateBuildingMap(const PL_CAI_TerrainSource& aSource);
	s32 PrivFindFootprintAt(const PL_CAI_TerrainSource& aSource, f32 aX, f32 aZ) const;
	void PrivComputeDirectionTable();
	void PrivWrite(const char* aPath) const;
	const s16* PrivIds(s32 aPathType) const { return myTerrainIds.GetData() + aPathType * ourCellCount; }
	// Spawn search steps.
	bool PrivIsUsableTile(const u8* aZones, s32 aColumn, s32 aRow, s32 aPathType, s32 aWantedId) const;
	void PrivTilePoint(s32 aColumn, s32 aRow, QC_Vector3f& anOut) const;
	void PrivCheckZone(f32 aX, f32 aZ, s32 aTeam) const;
	bool PrivRingSearch(const u8* aZones, f32 aX, f32 aZ, s32 aPathType, s32 aWantedId, s32 aTeam);
	bool PrivIsCrowded(s32 aTeam, s32 anIndex, QC_Vector3f& aPoint) const;

	Origin myOrigin = ORIGIN_COMPUTED;
	s32 myInfluenceResolution = 0;
	s32 myScoutResolution = 0;
	f32 myWidth = 0.0f;
	f32 myHeight = 0.0f;
	f32 myCellWidth = 0.0f;
	f32 myCellHeight = 0.0f;
	// Four layers each, path type 0 first.
	QC_GrowingArray<u8> myInfluenceLayers;
	QC_GrowingArray<u8> myScoutLayers;
	QC_GrowingArray<u8> myPassableLayers;
	QC_GrowingArray<s16> myTerrainIds;
	QC_GrowingArray<s32> myBuildingMap;
	QC_GrowingArray<PL_CAI_BuildingRecord> myBuildings;
	QC_GrowingArray<s32> myDestroyedBuildings;
	QC_GrowingArray<u8> myDirectionTable;
	s32 myPlayableCells[4] = {0, 0, ourGridSide, ourGridSide};
	// Spawn results are checked against the deployment zones (logged only).
	bool myZoneCheckFlag = true;
	QC_GrowingArray<SpawnCandidate> mySpawnCandidates;
};
