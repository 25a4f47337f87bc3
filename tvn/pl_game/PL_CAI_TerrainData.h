// The terrain region map as the simulation sees it: for a layer (0 and 1
// infantry, 2 amphibians) and a grid cell of the 513 x 513 region grid, the
// id of the connected region the cell belongs to. It is built by the
// computer players' terrain analysis; until that exists ourInstance stays
// null and every caller checks it. Main thread only.
#pragma once

#include "QC_Types.h"

class PL_CAI_TerrainData
{
public:
	enum : s32
	{
		GRID_SIDE = 513,
	};

	virtual ~PL_CAI_TerrainData() = default;
	// The region of cell (aCellX, aCellZ) of the layer; 0 outside the grid.
	virtual s32 GetRegion(s32 aLayer, s32 aCellX, s32 aCellZ) const = 0;
	// World units per cell along x and z.
	virtual f32 GetCellWidth() const = 0;
	virtual f32 GetCellDepth() const = 0;

	static PL_CAI_TerrainData* ourInstance;
};
