// The fixed sample positions at which the computer players evaluate the
// map: the centres of a 513 x 513 grid over the whole map (sample i lies in
// row i / 513 and column i mod 513), and the influence-cell index that lists,
// for each cell of the coarser N x N influence map, the samples inside it.
//
// The bot container builds both once when the computer players are set up
// (the index after the grid, N being the AI constants'
// "myInfluenceMapResolution") and hands the index to every bot; they do not
// change during the match. The index borrows the grid, which must outlive
// it. Main thread only.
#pragma once

#include "QC_Types.h"

#include <memory>
#include <vector>

struct PL_CAI_SamplePosition
{
	f32 myX = 0.0f;
	f32 myZ = 0.0f;
};

class PL_CAI_MapSampleGrid
{
public:
	static constexpr s32 ourSide = 513;
	static constexpr s32 ourCapacity = ourSide * ourSide;

	// The grid over a map of anExtentX by anExtentZ world units; null
	// (logged) for an extent that is not positive.
	[[nodiscard]] static std::unique_ptr<PL_CAI_MapSampleGrid> Create(f32 anExtentX, f32 anExtentZ);

	s32 GetCount() const { return s32(myPositions.size()); }
	// The position of sample anIndex (0 to count - 1).
	const PL_CAI_SamplePosition& GetPosition(s32 anIndex) const { return myPositions[size_t(anIndex)]; }
	f32 GetCellWidth() const { return myCellWidth; }
	f32 GetCellDepth() const { return myCellDepth; }
	f32 GetExtentX() const { return myExtentX; }
	f32 GetExtentZ() const { return myExtentZ; }

private:
	PL_CAI_MapSampleGrid() = default;

	std::vector<PL_CAI_SamplePosition> myPositions;
	f32 myExtentX = 0.0f;
	f32 myExtentZ = 0.0f;
	f32 myCellWidth = 0.0f;
	f32 myCellDepth = 0.0f;
};

class PL_CAI_InfluenceCellIndex
{
public:
	// The index of aGrid's samples in an aResolution x aResolution grid
	// over the same map; null (logged) for a resolution below 1.
	[[nodiscard]] static std::unique_ptr<PL_CAI_InfluenceCellIndex> Create(s32 aResolution, const PL_CAI_MapSampleGrid& aGrid);

	s32 GetResolution() const { return myResolution; }
	// The sample indices of the cell in aRow, aColumn (row-major, cell
	// index = row x N + column), in ascending order.
	const std::vector<s32>& GetCell(s32 aRow, s32 aColumn) const { return myCells[size_t(aRow * myResolution + aColumn)]; }
	const PL_CAI_MapSampleGrid& GetGrid() const { return *myGrid; }
	f32 GetCellWidth() const { return myCellWidth; }
	f32 GetCellDepth() const { return myCellDepth; }

private:
	explicit PL_CAI_InfluenceCellIndex(const PL_CAI_MapSampleGrid& aGrid)
		: myGrid(&aGrid)
	{
	}

	const PL_CAI_MapSampleGrid* myGrid;
	std::vector<std::vector<s32>> myCells;
	s32 myResolution = 0;
	f32 myCellWidth = 0.0f;
	f32 myCellDepth = 0.0f;
};
