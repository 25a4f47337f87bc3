// The max-height pyramid over a 16-bit height grid, which lets a segment
// query of the terrain skip open ground: level 0 has one cell per grid cell
// holding the highest of its four corner samples, and each coarser level
// halves the width and the height, each cell holding the highest of its four
// children. Coarser levels are made while the finer level's sides are even
// and the halves are at least 64 cells (a grid of 513 x 513 samples gets
// levels of 512, 256, 128 and 64 cells a side); level 0 is always made when
// the grid has at least 2 x 2 samples.
//
// The grid (W x H samples, row-major by z, world height = sample / 512)
// stays its owner's and must outlive the pyramid, or the next Build; after
// the owner changes samples it calls Update for the changed cells. The
// pyramid owns its cells. One thread at a time.
#pragma once

#include "QC_Types.h"

class TVNO_CollisionHeightPyramid
{
public:
	static constexpr s32 ourMaxLevels = 24;

	struct Level
	{
		const u16* myCells; // myWidth * myHeight, row-major by z
		s32 myWidth;
		s32 myHeight;
		float myCellsPerUnitX;
		float myCellsPerUnitZ;
		float myUnitsPerCellX;
		float myUnitsPerCellZ;
	};

	TVNO_CollisionHeightPyramid();
	~TVNO_CollisionHeightPyramid();
	TVNO_CollisionHeightPyramid(const TVNO_CollisionHeightPyramid&) = delete;
	TVNO_CollisionHeightPyramid& operator=(const TVNO_CollisionHeightPyramid&) = delete;

	// Drops any previous levels and builds them over aGrid, whose samples
	// span aWorldSizeX by aWorldSizeZ world units (the largest coordinates,
	// (W - 1) * 3 on a map). No grid, a grid below 2 x 2 samples or a world
	// size that is not positive gets no levels (false, logged unless there
	// is no grid at all); every query then misses.
	bool Build(const u16* aGrid, s32 aWidth, s32 aHeight, float aWorldSizeX, float aWorldSizeZ);
	// Recomputes the level-0 cells from max(aFromX - 1, 0) up to, not
	// including, min(aToX + 1, W - 1) (likewise in z), then their parents on
	// every coarser level.
	void Update(s32 aFromX, s32 aFromZ, s32 aToX, s32 aToZ);
	void Free();

	s32 GetLevelCount() const { return myLevelCount; }
	const Level& GetLevel(s32 anIndex) const { return myLevels[anIndex]; }
	const u16* GetGrid() const { return myGrid; }
	s32 GetWidth() const { return myWidth; }
	s32 GetHeight() const { return myHeight; }
	float GetWorldSizeX() const { return myWorldSizeX; }
	float GetWorldSizeZ() const { return myWorldSizeZ; }

private:
	void PrivUpdateLevel0(s32 aFromX, s32 aFromZ, s32 aToX, s32 aToZ);
	void PrivUpdateCoarse(s32 aLevel, s32 aFromX, s32 aFromZ, s32 aToX, s32 aToZ);

	const u16* myGrid;
	u16* myBlock;
	s32 myLevelCount;
	Level myLevels[ourMaxLevels];
	s32 myWidth;
	s32 myHeight;
	float myWorldSizeX;
	float myWorldSizeZ;
};
