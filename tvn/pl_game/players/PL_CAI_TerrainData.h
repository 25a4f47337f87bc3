// The terrain region map of the computer players as the simulation sees it:
// for a region layer and a position, the id of the connected region of
// ground it lies in, so that a unit's move order can look for a reachable
// spot near a blocked destination. Region layers: 0 the vehicles' ground
// (navigation layer 1), 1 infantry (navigation layer 0), 2 amphibians
// (navigation layer 2).
//
// Until the computer players' terrain analysis exists, Create builds the
// least map from the navigation mesh: a grid of ourGridSide x ourGridSide
// cells of ourCellSize world units per layer; a cell whose centre is blocked
// (or lies on a layer the mesh lacks) has region 0, the free cells are
// grouped by four-way flood fill into regions numbered from 1 in row order.
// Positions outside the grid have region 0.
//
// One map at a time (Create / Destroy / ourInstance, null while none
// exists); made when the navigation mesh is loaded, read on the main thread.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class TVNO_NavMeshManager;

class PL_CAI_TerrainData
{
public:
	static constexpr s32 ourGridSide = 513;
	static constexpr f32 ourCellSize = 3.0f;
	static constexpr s32 ourLayerCount = 3;

	// Replaces the current map by one built from the mesh; null (and no
	// map) when the grid cannot be allocated.
	static PL_CAI_TerrainData* Create(const TVNO_NavMeshManager& aMesh);
	static void Destroy();

	// 0 for a layer out of range, a position outside the grid or a blocked
	// cell.
	s32 GetRegion(s32 aLayer, const QC_Vector3f& aPosition) const;
	s32 GetRegion(s32 aLayer, s32 aCellX, s32 aCellZ) const;

	static PL_CAI_TerrainData* ourInstance;

private:
	PL_CAI_TerrainData() = default;
	bool PrivBuildLayer(const TVNO_NavMeshManager& aMesh, s32 aLayer);

	// ourLayerCount grids of ourGridSide x ourGridSide region ids, row by
	// row in z.
	QC_GrowingArray<s32> myRegions;
};
