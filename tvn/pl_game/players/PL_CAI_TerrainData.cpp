#include "PL_CAI_TerrainData.h"

#include "QC_Debug.h"
#include "TVNO_NavMeshManager.h"

namespace
{
	constexpr s32 locCellsPerLayer = PL_CAI_TerrainData::ourGridSide * PL_CAI_TerrainData::ourGridSide;
	// The navigation layer of each region layer.
	constexpr s32 locNavigationLayers[PL_CAI_TerrainData::ourLayerCount] = {1, 0, 2};
}

PL_CAI_TerrainData* PL_CAI_TerrainData::ourInstance = nullptr;

PL_CAI_TerrainData* PL_CAI_TerrainData::Create(const TVNO_NavMeshManager& aMesh)
{
	Destroy();
	PL_CAI_TerrainData* map = new PL_CAI_TerrainData();
	if (!map->myRegions.Init(ourLayerCount * locCellsPerLayer, 1) || !map->myRegions.SetSize(ourLayerCount * locCellsPerLayer))
	{
		QC_ERROR("PL_CAI_TerrainData::Create(): no memory for the region grid");
		delete map;
		return nullptr;
	}
	for (s32 layer = 0; layer < ourLayerCount; ++layer)
	{
		if (!map->PrivBuildLayer(aMesh, layer))
		{
			delete map;
			return nullptr;
		}
	}
	ourInstance = map;
	return map;
}

void PL_CAI_TerrainData::Destroy()
{
	delete ourInstance;
	ourInstance = nullptr;
}

bool PL_CAI_TerrainData::PrivBuildLayer(const TVNO_NavMeshManager& aMesh, s32 aLayer)
{
	s32* regions = myRegions.GetData() + aLayer * locCellsPerLayer;
	const s32 navigationLayer = locNavigationLayers[aLayer];
	const bool hasLayerFlag = aMesh.HasLayer(navigationLayer);
	// -1 marks a free cell not yet given a region.
	for (s32 z = 0; z < ourGridSide; ++z)
	{
		for (s32 x = 0; x < ourGridSide; ++x)
		{
			const QC_Vector3f centre((f32(x) + 0.5f) * ourCellSize, 0.0f, (f32(z) + 0.5f) * ourCellSize);
			regions[z * ourGridSide + x] = hasLayerFlag && aMesh.IsPositionFree(centre, navigationLayer) ? -1 : 0;
		}
	}
	QC_GrowingArray<s32> open;
	if (!open.Init(1024, 1024))
		return false;
	s32 next = 1;
	for (s32 start = 0; start < locCellsPerLayer; ++start)
	{
		if (regions[start] != -1)
			continue;
		regions[start] = next;
		open.SetSize(0);
		open.Add(start);
		while (open.Count() > 0)
		{
			const s32 cell = open[open.Count() - 1];
			open.SetSize(open.Count() - 1);
			const s32 x = cell % ourGridSide;
			const s32 z = cell / ourGridSide;
			const s32 neighbours[4][2] = {{x - 1, z}, {x + 1, z}, {x, z - 1}, {x, z + 1}};
			for (const auto& neighbour : neighbours)
			{
				if (neighbour[0] < 0 || neighbour[0] >= ourGridSide || neighbour[1] < 0 || neighbour[1] >= ourGridSide)
					continue;
				s32& region = regions[neighbour[1] * ourGridSide + neighbour[0]];
				if (region != -1)
					continue;
				region = next;
				open.Add(neighbour[1] * ourGridSide + neighbour[0]);
			}
		}
		++next;
	}
	return true;
}

s32 PL_CAI_TerrainData::GetRegion(s32 aLayer, s32 aCellX, s32 aCellZ) const
{
	if (aLayer < 0 || aLayer >= ourLayerCount || aCellX < 0 || aCellX >= ourGridSide || aCellZ < 0 || aCellZ >= ourGridSide)
		return 0;
	return myRegions[aLayer * locCellsPerLayer + aCellZ * ourGridSide + aCellX];
}

s32 PL_CAI_TerrainData::GetRegion(s32 aLayer, const QC_Vector3f& aPosition) const
{
	// Truncation toward zero: positions just below 0 fall outside.
	if (aPosition.x < 0.0f || aPosition.z < 0.0f)
		return 0;
	return GetRegion(aLayer, s32(aPosition.x / ourCellSize), s32(aPosition.z / ourCellSize));
}
