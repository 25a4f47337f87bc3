// Terrain data for the tests, computed as a match computes it (influence and
// scout resolution 2) from a square map from the origin: without a
// navigation mesh (every mesh layer blocked, only the "no mover" path type
// free) or on the harbor's, with the buildings the test gives.
#pragma once

#include "PL_CAI_TerrainData.h"
#include "QC_ImageFactory.h"
#include "TVNO_NavMeshManager.h"

#include <memory>
#include <string>

// The source of a square map aSide world units wide, its bounds' right edge
// at aMaxX (the map's side when 0), on aMesh (null: no mesh).
inline PL_CAI_TerrainSource PL_CAI_SquareMapSource(f32 aSide, const TVNO_NavMeshManager* aMesh = nullptr, f32 aMaxX = 0.0f)
{
	PL_CAI_TerrainSource source;
	source.myWidth = aSide;
	source.myHeight = aSide;
	source.myMaxX = aMaxX > 0.0f ? aMaxX : aSide;
	source.myMaxZ = aSide;
	source.myMesh = aMesh;
	return source;
}

// One building: anId at the centre of the rectangle [aMinX, aMaxX] x
// [aMinZ, aMaxZ] at height aY, its footprint that rectangle, its first slot
// at its origin.
struct PL_CAI_TestBuilding
{
	PL_CAI_TestBuilding(u32 anId, f32 aMinX, f32 aMinZ, f32 aMaxX, f32 aMaxZ, f32 aY = 0.0f)
		: myRecord{ anId, QC_Vector3f(0.5f * (aMinX + aMaxX), aY, 0.5f * (aMinZ + aMaxZ)), 0 }
		, myFootprint{ { { aMinX, aMinZ }, { aMaxX, aMinZ }, { aMaxX, aMaxZ }, { aMinX, aMaxZ } }, { 0, 0, 0, 0, 0, 0 }, s32(anId) }
	{
	}
	// The source reads the building from here: it must outlive the
	// computation.
	void AddTo(PL_CAI_TerrainSource& aSource) const
	{
		aSource.myBuildings = &myRecord;
		aSource.myBuildingSlots = &mySlot;
		aSource.myBuildingCount = 1;
		aSource.myFootprints = &myFootprint;
		aSource.myFootprintCount = 1;
	}

	PL_CAI_BuildingRecord myRecord;
	QC_Vector3f mySlot;
	PL_CAI_BuildingFootprint myFootprint;
};

// The terrain data of aSource; null when the computation fails.
inline std::unique_ptr<PL_CAI_TerrainData> PL_CAI_MakeTestTerrain(const PL_CAI_TerrainSource& aSource)
{
	return std::unique_ptr<PL_CAI_TerrainData>(PL_CAI_TerrainData::Create(aSource, 2, 2, nullptr, nullptr));
}

// The harbor's navigation mesh, after the image factory it reads its images
// with; null when either fails. The test destroys both when it is done.
inline TVNO_NavMeshManager* PL_CAI_LoadHarborMesh()
{
	if (!QC_ImageFactory::Create())
		return nullptr;
	return TVNO_NavMeshManager::Create((std::string(TVN_SOURCE_DIR) + "/data/maps/harbor/").c_str());
}
