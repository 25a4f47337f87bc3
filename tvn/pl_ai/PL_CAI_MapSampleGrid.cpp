/*
 * Lays out the sample centres row by row, then sorts their indices into coarser cells by dividing
 * each position by the cell size. The index takes its extents from the grid, so the grid has to
 * exist first.
 */
#include "PL_CAI_MapSampleGrid.h"

#include "QC_Debug.h"

#include <algorithm>

std::unique_ptr<PL_CAI_MapSampleGrid> PL_CAI_MapSampleGrid::Create(f32 anExtentX, f32 anExtentZ)
{
	// Written as a negated test so that a NaN extent is refused too.
	if (!(anExtentX > 0.0f && anExtentZ > 0.0f))
	{
		QC_ERROR("PL_CAI_MapSampleGrid::Create(): the map's extent %f x %f is not positive", f64(anExtentX), f64(anExtentZ));
		return nullptr;
	}
	std::unique_ptr<PL_CAI_MapSampleGrid> grid(new PL_CAI_MapSampleGrid());
	grid->myExtentX = anExtentX;
	grid->myExtentZ = anExtentZ;
	grid->myCellWidth = anExtentX / f32(ourSide);
	grid->myCellDepth = anExtentZ / f32(ourSide);
	grid->myPositions.reserve(size_t(ourCapacity));
	for (s32 row = 0; row < ourSide; ++row)
	{
		// The push order fixes the sample numbering. With an extent of 1026 a cell is 2 wide, so
		// column 0 lies at 1 and column 512 at 1025.
		for (s32 column = 0; column < ourSide; ++column)
			grid->myPositions.push_back({ (f32(column) + 0.5f) * grid->myCellWidth, (f32(row) + 0.5f) * grid->myCellDepth });
	}
	return grid;
}

std::unique_ptr<PL_CAI_InfluenceCellIndex> PL_CAI_InfluenceCellIndex::Create(s32 aResolution, const PL_CAI_MapSampleGrid& aGrid)
{
	if (aResolution < 1)
	{
		QC_ERROR("PL_CAI_InfluenceCellIndex::Create(): the influence map's resolution %d is below 1", aResolution);
		return nullptr;
	}
	std::unique_ptr<PL_CAI_InfluenceCellIndex> index(new PL_CAI_InfluenceCellIndex(aGrid));
	index->myResolution = aResolution;
	index->myCellWidth = aGrid.GetExtentX() / f32(aResolution);
	index->myCellDepth = aGrid.GetExtentZ() / f32(aResolution);
	index->myCells.resize(size_t(aResolution) * size_t(aResolution));
	for (std::vector<s32>& cell : index->myCells)
		cell.reserve(10);
	// Ascending i keeps each cell's list sorted. At resolution 100 over 1026 units a cell is 10.26
	// wide, so x = 1025 falls in column 99.
	for (s32 i = 0; i < aGrid.GetCount(); ++i)
	{
		const PL_CAI_SamplePosition& position = aGrid.GetPosition(i);
		// Samples lie inside the map; the clamp keeps a rounding at the far
		// edge from indexing past the last cell.
		const s32 column = std::clamp(s32(position.myX / index->myCellWidth), 0, aResolution - 1);
		const s32 row = std::clamp(s32(position.myZ / index->myCellDepth), 0, aResolution - 1);
		index->myCells[size_t(row * aResolution + column)].push_back(i);
	}
	for (std::vector<s32>& cell : index->myCells)
		cell.shrink_to_fit();
	return index;
}
