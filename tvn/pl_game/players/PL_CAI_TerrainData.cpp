/*
 * Builds, loads and saves the ground analysis for the computer players: passable cells, connected
 * regions, buildings and free steps per direction. Create tries the cache file, then the map's
 * file, and computes the data from the source when neither loads, writing the result to the cache
 * path. PrivAllocate sizes the layers once; LoadFromBytes and SaveToBytes walk them in the same
 * order, so a layout change must touch both and the size formula. A path type here is a movement
 * class, as GetMovementLayer takes it. OnBuildingDestroyed later alters the buildings in place.
 */
#include "PL_CAI_TerrainData.h"

#include "PL_AIPlayerContainer.h"

#include "QC_ByteReader.h"
#include "QC_Debug.h"
#include "QC_Str.h"
#include "QF_File.h"
#include "QF_Path.h"
#include "QF_UserFolders.h"
#include "TVNO_NavMeshManager.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace
{
	constexpr s32 locSide = PL_CAI_TerrainData::ourGridSide;
	constexpr s32 locCells = PL_CAI_TerrainData::ourCellCount;
	constexpr s32 locTypes = PL_CAI_TerrainData::ourPathTypeCount;
	// Movement class 1, whose navigation layer is 0. The building map and the buildings' region
	// ids are derived from this class.
	constexpr s32 locInfantry = 1;
	constexpr f32 locGridScale = 1.0f / 513.0f;
	// 4 bytes of id, 12 of position and 2 of region id, as SaveToBytes writes them.
	constexpr u32 locRecordBytes = 18;
	// Used both as the step limit and as a bit mask on loading, so it has to stay one below a
	// power of two.
	constexpr u8 locMaxClearance = 127;
	constexpr f32 locDegenerate = 1.0e-6f;
	constexpr f32 locTinySquared = 1.0e-5f;
	constexpr f32 locBuildingRaise = 10.0f;
	const char* const locRecalculating = "MAPTEAM: Run AI Finalizer - Now recalculating data (slow)";

	// The size of the file up to the record count.
	u64 locFixedSize(s32 anInfluence, s32 aScout)
	{
		// The terms are the version, the influence and scout layers, a passable byte and a
		// two-byte region id per type and cell, and the building map. Resolutions 10 and 20 give 4
		// + 400 + 1600 = 2004 bytes before the grid layers.
		return 4u + 4u * u64(anInfluence) * u64(anInfluence) + 4u * u64(aScout) * u64(aScout) + u64(locTypes) * locCells * 3u + u64(locCells) * 4u;
	}

	bool locBlocked(const PL_CAI_TerrainSource& aSource, s32 aPathType, f32 aX, f32 aZ)
	{
		// A map without the path type's layer blocks everything: the
		// analysis has nothing to say of it.
		const s32 layer = PL_AIPlayerContainer::GetMovementLayer(aPathType);
		// Repeats the square of IsPositionBlocked, and the two must change together. That function
		// treats a missing layer as free ground, so the missing layer is caught here first, except
		// inside the square, which stays free without a mesh.
		const bool exemptFlag = aSource.myExemptionFlag && aX > 380.0f && aX < 408.0f && aZ > 649.0f && aZ < 678.0f;
		if (layer >= 0 && !exemptFlag && (!aSource.myMesh || !aSource.myMesh->HasLayer(layer)))
			return true;
		PL_CAI_Bounds bounds;
		bounds.myMinX = aSource.myMinX;
		bounds.myMinZ = aSource.myMinZ;
		bounds.myMaxX = aSource.myMaxX;
		bounds.myMaxZ = aSource.myMaxZ;
		return PL_AIPlayerContainer::IsPositionBlocked(aX, aZ, aPathType, bounds, aSource.myExemptionFlag, aSource.myMesh);
	}

	// Point in triangle (A, B, C) on the ground plane, edges included.
	bool locInTriangle(const f32* aA, const f32* aB, const f32* aC, f32 aX, f32 aZ)
	{
		// Twice the signed area; dividing by it cancels the sign, so either winding works. A
		// triangle with almost no area holds nothing. For A (0, 0), B (2, 0), C (0, 2) and the
		// point (1, 0.5), d is 4, u is 0.5 and v is 0.25, which is inside.
		const f32 d = (aC[1] - aA[1]) * (aB[0] - aA[0]) - (aC[0] - aA[0]) * (aB[1] - aA[1]);
		if (d > -locDegenerate && d < locDegenerate)
			return false;
		const f32 u = ((aX - aA[0]) * (aC[1] - aA[1]) - (aZ - aA[1]) * (aC[0] - aA[0])) / d;
		const f32 v = ((aZ - aA[1]) * (aB[0] - aA[0]) - (aX - aA[0]) * (aB[1] - aA[1])) / d;
		return u >= 0.0f && u <= 1.0f && v >= 0.0f && u + v <= 1.0f;
	}

	// True when no byte of the array has a bit outside aAllowedBits (0x01:
	// every byte 0 or 1; 0x7F: every byte up to 127). Eight bytes are tested
	// at a time: these layers are megabytes, checked on every load.
	bool locOnlyBits(const QC_GrowingArray<u8>& aBytes, u8 anAllowedBits)
	{
		const u8* bytes = aBytes.GetData();
		const std::size_t count = std::size_t(aBytes.Count());
		// Repeats the forbidden bits in each byte: 0x01 allowed gives 0xFE eight times over. The
		// bytes left at the end use just the lowest of the eight.
		const u64 mask = u64(u8(~anAllowedBits)) * 0x0101010101010101ull;
		u64 over = 0;
		std::size_t i = 0;
		for (; i + 8 <= count; i += 8)
		{
			u64 word;
			// Copied rather than read through a cast pointer, which would break the alignment and
			// aliasing rules.
			std::memcpy(&word, bytes + i, sizeof(word));
			over |= word & mask;
		}
		for (; i < count; ++i)
			over |= bytes[i] & mask;
		return over == 0;
	}

	template <typename T>
	bool locSized(QC_GrowingArray<T>& anArray, s32 aCount)
	{
		return anArray.Init(aCount, 1) && anArray.SetSize(aCount);
	}
}

// Steps of {column, row} once round the circle; the opposite of d is (d + 8) % 16. The index is
// the last dimension of the saved direction table, so reordering these entries would give a
// different meaning to files already written. The steps differ in length, so a clearance counts
// steps and not cells.
const s8 PL_CAI_TerrainData::ourDirections[ourDirectionCount][2] = {
	{1, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 1}, {-1, 2}, {-1, 1}, {-2, 1},
	{-1, 0}, {-2, -1}, {-1, -1}, {-1, -2}, {0, -1}, {1, -2}, {1, -1}, {2, -1},
};

u64 PL_CAI_TerrainData::GetFileSize(s32 anInfluence, s32 aScout, u32 aRecordCount)
{
	// The added 4 bytes are the record count; ten buildings then take 180 bytes ahead of the
	// direction table.
	return locFixedSize(anInfluence, aScout) + 4u + u64(aRecordCount) * locRecordBytes + ourDirectionBytes;
}

bool PL_CAI_TerrainData::GetCachePath(const char* anAnalysisFile, char* anOut, u32 aCapacity)
{
	QC_Str<char> root;
	// A null or empty name stops here before the folder is looked up, and the message prints an
	// empty text in place of null.
	if (!anAnalysisFile || !*anAnalysisFile || !QF_UserFolders::GetCacheFolder("ai", root))
	{
		QC_ERROR("No cache folder for the AI analysis file '%s'", anAnalysisFile ? anAnalysisFile : "");
		return false;
	}
	if (!QF_Path::JoinConfined(root.GetText(), anAnalysisFile, anOut, aCapacity))
	{
		QC_ERROR("The AI analysis file '%s' has no place in the cache folder", anAnalysisFile);
		return false;
	}
	return true;
}

PL_CAI_TerrainData* PL_CAI_TerrainData::CreateForReading(s32 anInfluence, s32 aScout, f32 aWidth, f32 aHeight)
{
	// The sizes are tested as negated ranges so that NaN is refused as well. The resolutions are
	// bounded before they are squared for the allocation.
	if (anInfluence < 1 || anInfluence > ourMaxResolution || aScout < 1 || aScout > ourMaxResolution || !(aWidth > 0.0f && aWidth < 1.0e7f) ||
		!(aHeight > 0.0f && aHeight < 1.0e7f))
	{
		QC_ERROR("AI terrain data: resolutions %d and %d or map size %f x %f out of range", anInfluence, aScout, aWidth, aHeight);
		return nullptr;
	}
	std::unique_ptr<PL_CAI_TerrainData> data(new PL_CAI_TerrainData());
	data->myWidth = aWidth;
	data->myHeight = aHeight;
	data->myCellWidth = aWidth * locGridScale;
	data->myCellHeight = aHeight * locGridScale;
	if (!data->PrivAllocate(anInfluence, aScout))
	{
		QC_ERROR("AI terrain data: no memory for the layers");
		return nullptr;
	}
	// The caller takes ownership. The layers have their sizes but no analysis yet; that comes from
	// LoadFromBytes, or from Create through PrivCompute.
	return data.release();
}

PL_CAI_TerrainData* PL_CAI_TerrainData::Create(const PL_CAI_TerrainSource& aSource, s32 anInfluence, s32 aScout, const char* aCachePath,
	const char* aMapPath)
{
	QC_LOG("Entering terraindata");
	std::unique_ptr<PL_CAI_TerrainData> data(CreateForReading(anInfluence, aScout, aSource.myWidth, aSource.myHeight));
	if (!data)
		return nullptr;
	// The analysis file does not hold the playable cells, so they are taken from the source
	// whichever way the rest is obtained.
	std::memcpy(data->myPlayableCells, aSource.myPlayableCells, sizeof(data->myPlayableCells));
	// A refused file may leave layers partly overwritten. The next attempt or PrivCompute writes
	// them all again, so nothing of it remains in the result.
	if (aCachePath && data->PrivTryLoad(aCachePath))
		data->myOrigin = ORIGIN_CACHE;
	else if (aMapPath && data->PrivTryLoad(aMapPath))
		data->myOrigin = ORIGIN_MAP;
	else
	{
		QC_ERROR("%s", locRecalculating);
		data->PrivCompute(aSource);
		// Just a fresh computation is written out; data loaded from the map's file is not copied
		// to the cache. A failed write is logged and the object is still returned.
		if (aCachePath)
			data->PrivWrite(aCachePath);
	}
	QC_LOG("Terrainsetup done");
	return data.release();
}

bool PL_CAI_TerrainData::PrivAllocate(s32 anInfluence, s32 aScout)
{
	myInfluenceResolution = anInfluence;
	myScoutResolution = aScout;
	// These counts are also the byte counts of the bulk reads and writes, so they have to agree
	// with locFixedSize. The chain stops at the first allocation that fails.
	return locSized(myInfluenceLayers, locTypes * anInfluence * anInfluence) && locSized(myScoutLayers, locTypes * aScout * aScout) &&
		locSized(myPassableLayers, locTypes * locCells) && locSized(myTerrainIds, locTypes * locCells) && locSized(myBuildingMap, locCells) &&
		locSized(myDirectionTable, s32(ourDirectionBytes)) && myBuildings.Init(300, 300) && myDestroyedBuildings.Init(20, 20) &&
		mySpawnCandidates.Init(ourSpawnCandidateCount, 0);
}

bool PL_CAI_TerrainData::PrivTryLoad(const char* aPath)
{
	QF_File file;
	if (!file.Open(aPath, QF_File::MODE_READ))
	{
		QC_LOG("Missing '%s'", aPath);
		return false;
	}
	const u32 size = file.GetSize();
	if (size == 0)
	{
		QC_LOG("Zero-size file: '%s'", aPath);
		return false;
	}
	// Larger than any record count allows: not read at all.
	if (u64(size) > GetFileSize(myInfluenceResolution, myScoutResolution, u32(locCells)))
	{
		// The limit is the file size with one building record per grid cell, the same bound that
		// LoadFromBytes puts on the count.
		QC_LOG("AI file '%s' holds %u bytes, more than its layout allows - Recalculating data", aPath, size);
		return false;
	}
	// The opened file holds its whole content already: read from there.
	if (file.GetData())
		return LoadFromBytes(file.GetData(), size, aPath);
	QC_GrowingArray<u8> bytes;
	if (!locSized(bytes, s32(size)) || !file.Read(bytes.GetData(), size))
	{
		QC_ERROR("Could not read '%s' - Recalculating data", aPath);
		return false;
	}
	return LoadFromBytes(bytes.GetData(), size, aPath);
}

// Reads into the existing layers, so the object must have been created with the resolutions the
// file was written for. Version and exact size are checked before the layers are touched, the
// values while they are read.
bool PL_CAI_TerrainData::LoadFromBytes(const u8* aData, u64 aSize, const char* aName)
{
	const u64 fixed = locFixedSize(myInfluenceResolution, myScoutResolution);
	QC_ByteReader reader(aData, aSize > 0xFFFFFFFFu ? 0xFFFFFFFFu : u32(aSize));
	const u32 version = reader.ReadU32LE();
	QC_LOG("Stamped version: %i", s32(version));
	if (reader.HasFailed() || version != ourVersion)
	{
		QC_LOG("Old version version AI file '%s' version. Stamped version: %i, valid version: %i - Recalculating data", aName, s32(version),
			s32(ourVersion));
		return false;
	}
	u32 count = 0;
	// The record count is looked up ahead of the reader, because the exact size depends on it. In
	// a file too short to hold it the count stays 0, and the size comparison below fails.
	if (aSize >= fixed + 4u)
		count = QC_LoadU32LE(aData + fixed);
	const u64 expected = GetFileSize(myInfluenceResolution, myScoutResolution, count);
	if (aSize != expected || count > u32(locCells))
	{
		QC_LOG("AI file '%s' holds %llu bytes where its layout needs %llu - Recalculating data", aName, (unsigned long long)aSize,
			(unsigned long long)expected);
		return false;
	}
	// The count is known to fit the file: the records take their room once.
	myBuildings.Reserve(s32(count));
	// The order of the reads is the order of the writes in SaveToBytes.
	bool validFlag = reader.ReadBytes(myInfluenceLayers.GetData(), u32(myInfluenceLayers.Count())) &&
		reader.ReadBytes(myScoutLayers.GetData(), u32(myScoutLayers.Count())) &&
		reader.ReadBytes(myPassableLayers.GetData(), u32(myPassableLayers.Count()));
	// The layers are read in bulk and checked with flags gathered over whole
	// blocks: these files are megabytes, read on every load of a game.
	if (validFlag)
		validFlag = locOnlyBits(myInfluenceLayers, 0x01) && locOnlyBits(myScoutLayers, 0x01) && locOnlyBits(myPassableLayers, 0x01);
	const u8* ids = validFlag ? reader.Take(u32(myTerrainIds.Count()) * 2u) : nullptr;
	validFlag = validFlag && ids;
	if (validFlag)
	{
		// A region id only on passable ground.
		const u8* passable = myPassableLayers.GetData();
		s16* out = myTerrainIds.GetData();
		// The passable layers hold only 0 and 1 here: a region id is out of
		// place where its bit is 0.
		const s32 idCount = myTerrainIds.Count();
		u32 bad = 0;
		for (s32 i = 0; i < idCount; ++i)
		{
			// Faults are gathered without leaving the loop. Raw 5 on a cell with passable 0 sets
			// the bit through 1 & 1, and raw 0x8001 sets it through its top bit. Raw 0 on passable
			// ground is accepted, as LabelRegions leaves it there when the ids run out.
			const u16 raw = QC_LoadU16LE(ids + 2 * i);
			out[i] = s16(raw);
			bad |= u32(raw >> 15) | (u32(raw != 0) & u32(passable[i] ^ 1u));
		}
		static_assert(ourMaxTerrainId == 32767, "every non-negative s16 is a region id");
		validFlag = bad == 0;
	}
	const u8* buildingMap = validFlag ? reader.Take(u32(locCells) * 4u) : nullptr;
	validFlag = validFlag && buildingMap;
	if (validFlag)
	{
		// Any value: a building id is a name hash, stored as its 32 bits.
		s32* out = myBuildingMap.GetData();
		for (s32 i = 0; i < locCells; ++i)
			out[i] = s32(QC_LoadU32LE(buildingMap + 4 * i));
	}
	(void)reader.ReadU32LE();
	// The read just above steps over the count, whose value was already taken from its fixed
	// offset.
	myBuildings.SetSize(0);
	for (u32 i = 0; validFlag && i < count; ++i)
	{
		PL_CAI_BuildingRecord record;
		record.myId = reader.ReadU32LE();
		record.myPosition.x = reader.ReadF32LE();
		record.myPosition.y = reader.ReadF32LE();
		record.myPosition.z = reader.ReadF32LE();
		record.myTerrainId = s16(reader.ReadU16LE());
		// A negative region id or a position with NaN or infinity rejects the whole file, not just
		// the record.
		validFlag = record.myTerrainId >= 0 && std::isfinite(record.myPosition.x) && std::isfinite(record.myPosition.y) &&
			std::isfinite(record.myPosition.z) && myBuildings.Add(record);
	}
	// Testing for stray bits equals testing for values up to the limit only because 127 is a solid
	// run of low bits.
	static_assert((locMaxClearance & (locMaxClearance + 1)) == 0, "the clearance limit is a mask of low bits");
	validFlag = validFlag && reader.ReadBytes(myDirectionTable.GetData(), ourDirectionBytes) && locOnlyBits(myDirectionTable, locMaxClearance);
	if (!validFlag || reader.HasFailed() || reader.GetRemaining() != 0)
	{
		QC_LOG("AI file '%s' holds values out of range - Recalculating data", aName);
		// Leaves no half-read records behind for a caller that gets false.
		myBuildings.SetSize(0);
		return false;
	}
	return true;
}

void PL_CAI_TerrainData::PrivCompute(const PL_CAI_TerrainSource& aSource)
{
	const s32 a = myInfluenceResolution;
	const s32 b = myScoutResolution;
	// Within a type, the passable layer has to be filled before LabelRegions reads it. The
	// influence and scout layers are sampled separately at their own resolutions.
	for (s32 type = 0; type < locTypes; ++type)
	{
		PrivFillLayer(aSource, type, a, myWidth / f32(a), myHeight / f32(a), myInfluenceLayers.GetData() + type * a * a);
		PrivFillLayer(aSource, type, b, myWidth / f32(b), myHeight / f32(b), myScoutLayers.GetData() + type * b * b);
		PrivFillLayer(aSource, type, locSide, myCellWidth, myCellHeight, myPassableLayers.GetData() + type * locCells);
		(void)LabelRegions(myPassableLayers.GetData() + type * locCells, myTerrainIds.GetData() + type * locCells);
	}
	// Needs the passable and region layers from the loop above, and the direction table in turn
	// needs the finished building map.
	PrivGenerateBuildingMap(aSource);
	PrivComputeDirectionTable();
}

void PL_CAI_TerrainData::PrivFillLayer(const PL_CAI_TerrainSource& aSource, s32 aPathType, s32 aSide, f32 aCellX, f32 aCellZ, u8* aLayer) const
{
	// Each cell is judged by its centre alone. On a map 1000 wide with 10 cells to a side, column
	// 3 is sampled at x = 350.
	for (s32 row = 0; row < aSide; ++row)
	{
		for (s32 column = 0; column < aSide; ++column)
			aLayer[row * aSide + column] = locBlocked(aSource, aPathType, (f32(column) + 0.5f) * aCellX, (f32(row) + 0.5f) * aCellZ) ? 0 : 1;
	}
}

// Flood fill that numbers connected regions from 1, with 0 for ground in no region. Cells connect
// through their four sides, so two areas that touch at a corner get different ids. On false the
// ids given so far stay, and PrivCompute carries on with them.
bool PL_CAI_TerrainData::LabelRegions(const u8* aPassable, s16* someIds)
{
	std::memset(someIds, 0, sizeof(s16) * locCells);
	QC_GrowingArray<s32> stack;
	if (!stack.Init(4096, 4096))
		return false;
	s32 next = 1;
	for (s32 start = 0; start < locCells; ++start)
	{
		if (aPassable[start] != 1 || someIds[start] != 0)
			continue;
		if (next > ourMaxTerrainId)
		{
			QC_ERROR("AI terrain data: more than %d connected regions on one layer; the rest count as blocked", ourMaxTerrainId);
			return false;
		}
		// A cell gets its id when it is pushed, not when it is popped, so it cannot enter the
		// stack twice.
		someIds[start] = s16(next);
		stack.SetSize(0);
		stack.Add(start);
		while (stack.Count() > 0)
		{
			const s32 cell = stack[stack.Count() - 1];
			stack.SetSize(stack.Count() - 1);
			const s32 column = cell % locSide;
			const s32 row = cell / locSide;
			const s32 neighbours[4][2] = {{column + 1, row}, {column - 1, row}, {column, row + 1}, {column, row - 1}};
			for (const auto& n : neighbours)
			{
				// The column has to be checked by itself: the index after the last column belongs
				// to the first cell of the next row.
				if (n[0] < 0 || n[0] >= locSide || n[1] < 0 || n[1] >= locSide)
					continue;
				const s32 index = n[1] * locSide + n[0];
				if (aPassable[index] == 1 && someIds[index] == 0)
				{
					someIds[index] = s16(next);
					if (!stack.Add(index))
						return false;
				}
			}
		}
		++next;
	}
	return true;
}

void PL_CAI_TerrainData::PrivGenerateBuildingMap(const PL_CAI_TerrainSource& aSource)
{
	// -1 stands for no building; cells that no footprint covers keep it.
	for (s32& cell : myBuildingMap)
		cell = -1;
	myBuildings.SetSize(0);
	for (s32 i = 0; i < aSource.myBuildingCount; ++i)
	{
		PL_CAI_BuildingRecord record = aSource.myBuildings[i];
		// The raise goes into the stored record only; the region lookup below uses the source
		// position with the slot added.
		record.myPosition.y += locBuildingRaise;
		const QC_Vector3f& slot = aSource.myBuildingSlots[i];
		const f32 x = aSource.myBuildings[i].myPosition.x + slot.x;
		const f32 z = aSource.myBuildings[i].myPosition.z + slot.z;
		// Negative coordinates get region 0 outright, since the cast would cut a value just below
		// 0 to cell 0 and borrow its region. With cells 3 wide, x = 10 falls in column 3.
		record.myTerrainId = x >= 0.0f && z >= 0.0f ? GetTerrainValueAtCell(locInfantry, s32(x / myCellWidth), s32(z / myCellHeight)) : 0;
		myBuildings.Add(record);
	}
	QC_LOG("AI buildings: %i", myBuildings.Count());
	for (s32 column = 0; column < locSide; ++column)
	{
		for (s32 row = 0; row < locSide; ++row)
		{
			const s32 id = PrivFindFootprintAt(aSource, (f32(column) + 0.5f) * myCellWidth, (f32(row) + 0.5f) * myCellWidth);
			if (id != -1)
				myBuildingMap[row * locSide + column] = id;
		}
	}
}

// Depends on the infantry passable layer being filled already. Where footprints overlap, the first
// in the source's list wins.
s32 PL_CAI_TerrainData::PrivFindFootprintAt(const PL_CAI_TerrainSource& aSource, f32 aX, f32 aZ) const
{
	// Ground infantry can cross holds no building.
	if (aX >= 0.0f && aZ >= 0.0f && GetPassable(locInfantry, s32(aX / myCellWidth), s32(aZ / myCellWidth)) == 1)
		return -1;
	for (s32 i = 0; i < aSource.myFootprintCount; ++i)
	{
		const PL_CAI_BuildingFootprint& f = aSource.myFootprints[i];
		// The four corners are split along the diagonal from corner 1 to corner 3, and both
		// triangles include their edges, so no gap is left on the diagonal.
		if (locInTriangle(f.myCorners[0], f.myCorners[1], f.myCorners[3], aX, aZ) || locInTriangle(f.myCorners[1], f.myCorners[2], f.myCorners[3], aX, aZ))
			return f.myBuildingId;
	}
	return -1;
}

// Counts, for every second grid cell and each direction, the steps that can be taken before a
// building or the grid's edge. The starting cell itself is not tested, nor are the cells a longer
// step passes over.
void PL_CAI_TerrainData::PrivComputeDirectionTable()
{
	u8* table = myDirectionTable.GetData();
	for (s32 row = 0; row < ourDirectionSide; ++row)
	{
		for (s32 column = 0; column < ourDirectionSide; ++column)
		{
			for (s32 d = 0; d < ourDirectionCount; ++d)
			{
				u8 steps = 0;
				// Table cell (10, 4) starts at grid cell (20, 8). In direction {2, 1} with a
				// building at (26, 11), the third step meets it and the stored value is 2.
				s32 c = column * 2;
				s32 r = row * 2;
				while (steps < locMaxClearance)
				{
					c += ourDirections[d][0];
					r += ourDirections[d][1];
					// The explicit range test is needed because GetBuildingAt answers -1 outside
					// the grid as well, which would read as open ground.
					if (GetBuildingAt(c, r) != -1 || c < 0 || c >= locSide || r < 0 || r >= locSide)
						break;
					++steps;
				}
				table[(row * ourDirectionSide + column) * ourDirectionCount + d] = steps;
			}
		}
	}
}

bool PL_CAI_TerrainData::SaveToBytes(QC_GrowingArray<u8>& anOut) const
{
	// The buffer is sized exactly in advance. The final comparison of the writer's position with
	// this size shows up a formula that no longer fits the fields written.
	const u64 size = GetFileSize(myInfluenceResolution, myScoutResolution, u32(myBuildings.Count()));
	if (!locSized(anOut, s32(size)))
		return false;
	QC_ByteWriter writer(anOut.GetData(), u32(size));
	writer.WriteU32LE(ourVersion);
	writer.WriteBytes(myInfluenceLayers.GetData(), u32(myInfluenceLayers.Count()));
	writer.WriteBytes(myScoutLayers.GetData(), u32(myScoutLayers.Count()));
	writer.WriteBytes(myPassableLayers.GetData(), u32(myPassableLayers.Count()));
	for (s16 id : myTerrainIds)
		writer.WriteU16LE(u16(id));
	for (s32 id : myBuildingMap)
		writer.WriteS32LE(id);
	writer.WriteU32LE(u32(myBuildings.Count()));
	for (const PL_CAI_BuildingRecord& record : myBuildings)
	{
		writer.WriteU32LE(record.myId);
		writer.WriteF32LE(record.myPosition.x);
		writer.WriteF32LE(record.myPosition.y);
		writer.WriteF32LE(record.myPosition.z);
		writer.WriteU16LE(u16(record.myTerrainId));
	}
	writer.WriteBytes(myDirectionTable.GetData(), ourDirectionBytes);
	return !writer.HasFailed() && writer.GetPosition() == size;
}

void PL_CAI_TerrainData::PrivWrite(const char* aPath) const
{
	QC_GrowingArray<u8> bytes;
	QF_File file;
	// The steps run in order and stop at the first failure. Close is part of the chain, so an
	// error there is logged too.
	if (!SaveToBytes(bytes) || !QF_File::CreateFolderOf(aPath) || !file.Open(aPath, QF_File::MODE_WRITE | QF_File::MODE_REPLACE) ||
		!file.Write(bytes.GetData(), u32(bytes.Count())) || !file.Close())
		QC_LOG("The AI analysis file '%s' could not be written; the data is used unsaved", aPath);
}

void PL_CAI_TerrainData::CellCentre(s32 aColumn, s32 aRow, f32& aX, f32& aZ) const
{
	// The reverse of the cell lookup: with cells 3 wide, column 4 gives 13.5, and 13.5 / 3 cuts
	// back to 4.
	aX = (f32(aColumn) + 0.5f) * myCellWidth;
	aZ = (f32(aRow) + 0.5f) * myCellHeight;
}

// NaN and coordinates of 1e9 or more in size give 0 before the cast, whose result would be
// undefined for values an s32 cannot hold.
s16 PL_CAI_TerrainData::GetTerrainValue(s32 aPathType, const QC_Vector3f& aPosition) const
{
	// Truncation toward zero: a position just below 0 lies in cell 0.
	if (!(std::fabs(aPosition.x) < 1.0e9f) || !(std::fabs(aPosition.z) < 1.0e9f))
		return 0;
	return GetTerrainValueAtCell(aPathType, s32(aPosition.x / myCellWidth), s32(aPosition.z / myCellHeight));
}

// Outside the grid, or for an unknown type, the answer is 0, the same as for ground without a
// region, so callers cannot tell them apart.
s16 PL_CAI_TerrainData::GetTerrainValueAtCell(s32 aPathType, s32 aColumn, s32 aRow) const
{
	if (aPathType < 0 || aPathType >= locTypes || aColumn < 0 || aColumn >= locSide || aRow < 0 || aRow >= locSide)
		return 0;
	return PrivIds(aPathType)[aRow * locSide + aColumn];
}

u8 PL_CAI_TerrainData::GetPassable(s32 aPathType, s32 aColumn, s32 aRow) const
{
	if (aPathType < 0 || aPathType >= locTypes || aColumn < 0 || aColumn >= locSide || aRow < 0 || aRow >= locSide)
		return 0;
	return myPassableLayers[aPathType * locCells + aRow * locSide + aColumn];
}

// Column and row count cells of the influence resolution, not of the main grid.
u8 PL_CAI_TerrainData::GetInfluence(s32 aPathType, s32 aColumn, s32 aRow) const
{
	const s32 a = myInfluenceResolution;
	if (aPathType < 0 || aPathType >= locTypes || aColumn < 0 || aColumn >= a || aRow < 0 || aRow >= a)
		return 0;
	return myInfluenceLayers[aPathType * a * a + aRow * a + aColumn];
}

s32 PL_CAI_TerrainData::GetBuildingAt(s32 aColumn, s32 aRow) const
{
	if (aColumn < 0 || aColumn >= locSide || aRow < 0 || aRow >= locSide)
		return -1;
	return myBuildingMap[aRow * locSide + aColumn];
}

// Takes table coordinates, which are grid coordinates halved: grid cell 21 belongs to table cell
// 10. Outside the table the answer is 0, as if the way were closed at once.
u8 PL_CAI_TerrainData::GetClearance(s32 aColumn, s32 aRow, s32 aDirection) const
{
	if (aColumn < 0 || aColumn >= ourDirectionSide || aRow < 0 || aRow >= ourDirectionSide || aDirection < 0 || aDirection >= ourDirectionCount)
		return 0;
	return myDirectionTable[(aRow * ourDirectionSide + aColumn) * ourDirectionCount + aDirection];
}

bool PL_CAI_TerrainData::RemoveBuilding(s32 aBuildingId)
{
	for (s32 i = 0; i < myBuildings.Count(); ++i)
	{
		// The record holds the id unsigned and the map holds it signed; the cast compares the same
		// 32 bits, so -2 matches 0xFFFFFFFE.
		if (myBuildings[i].myId == u32(aBuildingId))
		{
			// The last record fills the gap, so the order changes and an index kept from before
			// may name another building. The building map is left to OnBuildingDestroyed.
			myBuildings[i] = myBuildings[myBuildings.Count() - 1];
			myBuildings.SetSize(myBuildings.Count() - 1);
			return true;
		}
	}
	return false;
}

void PL_CAI_TerrainData::OnBuildingDestroyed(s32 aBuildingId)
{
	// An id without a record ends here, which keeps a repeated report from adding it to
	// myDestroyedBuildings again.
	if (!RemoveBuilding(aBuildingId))
		return;
	for (s32& cell : myBuildingMap)
	{
		if (cell == aBuildingId)
			cell = -1;
	}
	myDestroyedBuildings.Add(aBuildingId);
}

// The height includes the raise from PrivGenerateBuildingMap, which is saved in the file too.
// Without a record all three coordinates are -1.
QC_Vector3f PL_CAI_TerrainData::GetBuildingPosition(s32 aBuildingId) const
{
	for (const PL_CAI_BuildingRecord& record : myBuildings)
	{
		if (record.myId == u32(aBuildingId))
			return record.myPosition;
	}
	return QC_Vector3f(-1.0f, -1.0f, -1.0f);
}

bool PL_CAI_TerrainData::LineCrossesBuilding(f32 aFromX, f32 aFromZ, f32 aToX, f32 aToZ, s32 anIgnoredA, s32 anIgnoredB) const
{
	const f32 limit = 1.0e7f;
	// NaN or very large coordinates count as crossing nothing, and they never reach the casts to
	// cells.
	if (!(std::fabs(aFromX) < limit && std::fabs(aFromZ) < limit && std::fabs(aToX) < limit && std::fabs(aToZ) < limit))
		return false;
	const f32 dx = aToX - aFromX;
	const f32 dz = aToZ - aFromZ;
	const f32 squared = dx * dx + dz * dz;
	const f32 distance = std::sqrt(squared);
	const f32 step = 0.5f * myCellWidth;
	f32 ux = 0.0f;
	f32 uz = 0.0f;
	// For almost identical ends the step stays zero, which avoids dividing by zero; the loop then
	// samples the starting point.
	if (squared > locTinySquared)
	{
		ux = dx / distance * step;
		uz = dz / distance * step;
	}
	const s32 toColumn = s32(aToX / myCellWidth);
	const s32 toRow = s32(aToZ / myCellWidth);
	// With cells 3 wide a step is 1.5, so a line of 12 takes 8 + 2 = 10 samples. The two extra
	// ones make up for the cut fraction and for rounding along the way.
	const s32 steps = s32(distance / step) + 2;
	f32 x = aFromX;
	f32 z = aFromZ;
	for (s32 i = 0; i < steps; ++i)
	{
		x += ux;
		z += uz;
		const s32 column = s32(x / myCellWidth);
		const s32 row = s32(z / myCellWidth);
		// Comes before the building test, so a building standing in the target cell itself does
		// not count as an obstacle.
		if (column == toColumn && row == toRow)
			return false;
		const s32 id = GetBuildingAt(column, row);
		// The two ignored ids let a line start at or pass by buildings the caller names; -1 for
		// either ignores nothing.
		if (id != -1 && id != anIgnoredA && id != anIgnoredB)
			return true;
	}
	return false;
}
