// The buildings the AI terrain data is computed with, read from the
// mission's three prop-instance lists in order: an instance becomes a
// building record when its type names a physics model and a slot file (not
// empty, not "<empty>"), the model gives a pathing hull and the type's slot
// set has slots. The record is the instance node's name hash (the game's
// building id), its position and its first slot's offset (x, z); every box of
// the hull becomes a footprint (its four ground corners turned by the
// instance's heading, as the game turns building hulls, and its six layer
// flags). A type the mission lacks ends the load with an error
// ("Failed to find building type data '%s'"); what was read stays.
// FillSource hands the lists to PL_CAI_TerrainData::Create; they must outlive
// that call. Simulation thread only.
#pragma once

#include "PL_CAI_TerrainData.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <vector>

class PLCO_MissionInfo;
class TVNO_BuildingTypeSet;

class PL_CAI_TerrainBuildingData
{
public:
	// False when a type is missing (logged); the lists keep what was read.
	bool Load(const PLCO_MissionInfo& aMission, const TVNO_BuildingTypeSet& aTypes);
	void FillSource(PL_CAI_TerrainSource& aSource) const;

	std::vector<PL_CAI_BuildingRecord> myRecords;
	std::vector<QC_Vector3f> mySlots;
	std::vector<PL_CAI_BuildingFootprint> myFootprints;
};
