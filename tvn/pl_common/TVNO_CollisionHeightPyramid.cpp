#include "TVNO_CollisionHeightPyramid.h"

#include "QC_Debug.h"
#include "QC_Memory.h"

#include <cstring>
#include <vector>

namespace
{
	// Coarser levels stop above this many cells a side.
	const s32 locSmallestCoarseSide = 64;

	s32 Max(s32 a, s32 b) { return a > b ? a : b; }
	s32 Min(s32 a, s32 b) { return a < b ? a : b; }
	u16 Max4(u16 a, u16 b, u16 c, u16 d)
	{
		const u16 ab = a > b ? a : b;
		const u16 cd = c > d ? c : d;
		return ab > cd ? ab : cd;
	}

	// The cells of the last pyramid a thread built and the grid it was built
	// over: a match built again on its map (a load into a new game) builds
	// the same pyramid again, and the cells are a function of the grid alone.
	struct LastPyramid
	{
		std::vector<u16> myGrid;
		s32 myWidth = 0;
		s32 myHeight = 0;
		std::vector<u16> myCells;
	};
	thread_local LastPyramid locLastPyramid;
}

TVNO_CollisionHeightPyramid::TVNO_CollisionHeightPyramid()
	: myGrid(nullptr)
	, myBlock(nullptr)
	, myLevelCount(0)
	, myLevels()
	, myWidth(0)
	, myHeight(0)
	, myWorldSizeX(0.0f)
	, myWorldSizeZ(0.0f)
{
}

TVNO_CollisionHeightPyramid::~TVNO_CollisionHeightPyramid()
{
	Free();
}

void TVNO_CollisionHeightPyramid::Free()
{
	QC_Free(myBlock);
	myBlock = nullptr;
	myLevelCount = 0;
}

bool TVNO_CollisionHeightPyramid::Build(const u16* aGrid, s32 aWidth, s32 aHeight, float aWorldSizeX, float aWorldSizeZ)
{
	Free();
	myGrid = aGrid;
	myWidth = aWidth;
	myHeight = aHeight;
	myWorldSizeX = aWorldSizeX;
	myWorldSizeZ = aWorldSizeZ;
	if (!aGrid)
		return false;
	if (aWidth < 2 || aHeight < 2 || !(aWorldSizeX > 0.0f) || !(aWorldSizeZ > 0.0f))
	{
		QC_ERROR("Height grid of %d x %d samples over %f x %f units gets no height pyramid", aWidth, aHeight, aWorldSizeX, aWorldSizeZ);
		return false;
	}

	// Level sizes first, then one block for all of them.
	s32 width = aWidth - 1;
	s32 height = aHeight - 1;
	s64 totalCells = 0;
	s32 count = 0;
	while (true)
	{
		Level& level = myLevels[count++];
		level.myWidth = width;
		level.myHeight = height;
		level.myCellsPerUnitX = float(width) / aWorldSizeX;
		level.myCellsPerUnitZ = float(height) / aWorldSizeZ;
		level.myUnitsPerCellX = aWorldSizeX / float(width);
		level.myUnitsPerCellZ = aWorldSizeZ / float(height);
		totalCells += s64(width) * height;
		// A coarse cell covers exactly two finer cells per side, so an odd
		// side would leave its last row or column uncovered.
		if (count == ourMaxLevels || width % 2 != 0 || height % 2 != 0 || width / 2 < locSmallestCoarseSide || height / 2 < locSmallestCoarseSide)
			break;
		width /= 2;
		height /= 2;
	}
	// Every cell is written below, from the kept cells or by Update.
	myBlock = static_cast<u16*>(QC_MallocForOverwrite(size_t(totalCells) * sizeof(u16)));
	u16* cells = myBlock;
	for (s32 i = 0; i < count; ++i)
	{
		myLevels[i].myCells = cells;
		cells += size_t(myLevels[i].myWidth) * size_t(myLevels[i].myHeight);
	}
	myLevelCount = count;
	const size_t samples = size_t(aWidth) * size_t(aHeight);
	LastPyramid& last = locLastPyramid;
	if (last.myWidth == aWidth && last.myHeight == aHeight && last.myCells.size() == size_t(totalCells) && last.myGrid.size() == samples &&
		std::memcmp(last.myGrid.data(), aGrid, samples * sizeof(u16)) == 0)
	{
		std::memcpy(myBlock, last.myCells.data(), size_t(totalCells) * sizeof(u16));
		return true;
	}
	Update(0, 0, aWidth - 1, aHeight - 1);
	last.myGrid.assign(aGrid, aGrid + samples);
	last.myWidth = aWidth;
	last.myHeight = aHeight;
	last.myCells.assign(myBlock, myBlock + size_t(totalCells));
	return true;
}

void TVNO_CollisionHeightPyramid::Update(s32 aFromX, s32 aFromZ, s32 aToX, s32 aToZ)
{
	if (myLevelCount == 0)
		return;
	s32 fromX = Max(aFromX - 1, 0);
	s32 fromZ = Max(aFromZ - 1, 0);
	s32 toX = Min(aToX + 1, myWidth - 1);
	s32 toZ = Min(aToZ + 1, myHeight - 1);
	PrivUpdateLevel0(fromX, fromZ, toX, toZ);
	for (s32 level = 1; level < myLevelCount; ++level)
	{
		fromX = fromX / 2;
		fromZ = fromZ / 2;
		toX = Min((toX + 1) / 2, myLevels[level].myWidth);
		toZ = Min((toZ + 1) / 2, myLevels[level].myHeight);
		PrivUpdateCoarse(level, fromX, fromZ, toX, toZ);
	}
}

void TVNO_CollisionHeightPyramid::PrivUpdateLevel0(s32 aFromX, s32 aFromZ, s32 aToX, s32 aToZ)
{
	u16* cells = const_cast<u16*>(myLevels[0].myCells);
	const s32 cellWidth = myLevels[0].myWidth;
	for (s32 z = aFromZ; z < aToZ; ++z)
	{
		const u16* row = myGrid + size_t(z) * size_t(myWidth);
		const u16* nextRow = row + myWidth;
		for (s32 x = aFromX; x < aToX; ++x)
			cells[size_t(z) * size_t(cellWidth) + size_t(x)] = Max4(row[x], row[x + 1], nextRow[x], nextRow[x + 1]);
	}
}

void TVNO_CollisionHeightPyramid::PrivUpdateCoarse(s32 aLevel, s32 aFromX, s32 aFromZ, s32 aToX, s32 aToZ)
{
	const Level& finer = myLevels[aLevel - 1];
	u16* cells = const_cast<u16*>(myLevels[aLevel].myCells);
	const s32 width = myLevels[aLevel].myWidth;
	for (s32 z = aFromZ; z < aToZ; ++z)
	{
		const u16* row = finer.myCells + size_t(2 * z) * size_t(finer.myWidth);
		const u16* nextRow = row + finer.myWidth;
		for (s32 x = aFromX; x < aToX; ++x)
			cells[size_t(z) * size_t(width) + size_t(x)] = Max4(row[2 * x], row[2 * x + 1], nextRow[2 * x], nextRow[2 * x + 1]);
	}
}
