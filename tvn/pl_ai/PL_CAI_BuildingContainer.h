// The computer player's list of the map's enterable buildings (prop
// instances whose type has a slot file, strictly inside the map's playfield)
// with their last reported state. Every commander data embeds one, filled by
// Init from the mission's three prop-instance lists when the commander data
// is set up, and kept current by ReportState, which the bot player calls
// with each building state event; a building reported at 0 or below is
// destroyed and leaves the match's AI terrain data (OnBuildingDestroyed).
// Records are owned and stay after their building is destroyed.
//
// Entry positions: Init copies the doors of each building from the match's
// buildings (TVNG_BuildingContainer::ourInstance, the doors already placed on
// the ground the game's movers walk); a building the game did not make has
// none and cannot be entered. A squad going into a building is sent to the
// door nearest each unit, the door the game walks a resident to. Simulation
// thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <vector>

class Ice;
class PLCO_MissionInfo;
class PL_CAI_TerrainData;
class TVNO_BuildingType;
class TVNO_BuildingTypeSet;

class PL_CAI_BuildingContainer
{
public:
	static constexpr s32 ourSlotValueCount = 6;

	struct Building
	{
		// The name hash of the prop instance's node, the game's id.
		s32 myId;
		QC_Vector3f myPosition;
		// Values of the type's slot set carried for the relation services:
		// squads, slots, doors, then zeros.
		s32 mySlotValues[ourSlotValueCount];
		s32 myLink;
		const void* myOwner;
		bool myIntactFlag;
		s32 myState;
		const TVNO_BuildingType* mySlotSet;
		// The doors, in the game's order; empty: no way in.
		std::vector<QC_Vector3f> myEntries;
	};

	// aMission may be null (Init then finds no instances).
	explicit PL_CAI_BuildingContainer(const PLCO_MissionInfo* aMission);
	~PL_CAI_BuildingContainer();
	PL_CAI_BuildingContainer(const PL_CAI_BuildingContainer&) = delete;
	PL_CAI_BuildingContainer& operator=(const PL_CAI_BuildingContainer&) = delete;

	// Makes a record of each enterable building; false (logged "Failed to
	// find building type data '%s'") at the first instance whose type the
	// mission lacks, the records made so far kept. An instance whose type is
	// missing from aTypes is skipped.
	bool Init(const void* anOwner, const TVNO_BuildingTypeSet& aTypes);
	bool CreateBuilding2(const TVNO_BuildingType& aSlotSet, const void* anOwner, s32 anId, const QC_Vector3f& aPosition);
	// Stores the state; at 0 or below the building is destroyed and leaves
	// the terrain data (when there is one). False, logged, for an unknown id.
	bool ReportState(s32 anId, s32 aValue);
	// The first record of the id, null when none.
	const Building* FindBuilding(s32 anId) const;
	// The entry of the intact building nearest aFrom (squared distance, the
	// first of equals, as the game picks its door); (-1, -1, -1) when the
	// building is unknown, destroyed or has no entry.
	QC_Vector3f GetBuildingEntryPosition(s32 anId, const QC_Vector3f& aFrom) const;
	// The building at aPosition: the one the terrain's building map names for
	// its cell, else an intact listed building standing in that cell (a
	// building whose ground infantry may cross is on no map cell, but the
	// house search offers its position); -1 for none.
	s32 FindBuildingAt(const PL_CAI_TerrainData& aTerrain, const QC_Vector3f& aPosition) const;
	// Replaces the building's entries; false for an unknown id.
	bool SetEntries(s32 anId, const QC_Vector3f* someEntries, s32 aCount);
	s32 Count() const { return myBuildings.Count(); }
	const Building& GetBuilding(s32 anIndex) const { return *myBuildings[anIndex]; }

	// The terrain data destroyed buildings are reported to (null: the
	// match's PL_CAI_TerrainData::ourInstance).
	void SetTerrainData(PL_CAI_TerrainData* aTerrain) { myTerrain = aTerrain; }

private:
	bool PrivWalk(const Ice* anInstances, const void* anOwner, const TVNO_BuildingTypeSet& aTypes);
	// The doors of the match's buildings (nothing without them).
	void PrivTakeEntries();
	Building* PrivFind(s32 anId) const;

	QC_GrowingArray<Building*> myBuildings;
	const PLCO_MissionInfo* myMission;
	PL_CAI_TerrainData* myTerrain = nullptr;
};
