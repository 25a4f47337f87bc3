/*
 * Keeps the AI's own list of the map's buildings that have a slot file and stand inside the
 * playfield. Init walks the mission's prop layers, makes a record for each such building and then
 * copies the access points from the game's buildings. Later ReportState carries health changes
 * into the records and tells the terrain data when a building falls. The queries for entries and
 * positions read the same list, which owns its records and is searched from the start by id.
 */
#include "PL_CAI_BuildingContainer.h"

#include "Ice.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_SlotFile.h"
#include "PL_CAI_TerrainData.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "TVNG_Building.h"
#include "TVNG_BuildingContainer.h"
#include "TVNO_PropTypeSet.h"

#include <limits>

PL_CAI_BuildingContainer::PL_CAI_BuildingContainer(const PLCO_MissionInfo* aMission)
	: myMission(aMission)
{
	myBuildings.Init(200, 50);
}

PL_CAI_BuildingContainer::~PL_CAI_BuildingContainer()
{
	for (Building* building : myBuildings)
		delete building;
}

bool PL_CAI_BuildingContainer::Init(const void* anOwner, const TVNO_BuildingTypeSet& aTypes)
{
	for (s32 layer = 0; myMission && layer < PLCO_MissionInfo::NUM_PROP_LAYERS; ++layer)
	{
		if (!PrivWalk(myMission->GetPropInstances(layer), anOwner, aTypes))
		{
			// Entries are taken on failure too, so the buildings made before the bad layer have
			// theirs.
			PrivTakeEntries();
			return false;
		}
	}
	PrivTakeEntries();
	return true;
}

void PL_CAI_BuildingContainer::PrivTakeEntries()
{
	const TVNG_BuildingContainer* game = TVNG_BuildingContainer::ourInstance;
	// Without the game's container the entry lists stay empty until SetEntries fills them.
	if (!game)
		return;
	for (Building* building : myBuildings)
	{
		if (const TVNG_Building* source = game->GetBuilding(building->myId))
			building->myEntries.assign(source->GetAccessPoints().begin(), source->GetAccessPoints().end());
	}
}

bool PL_CAI_BuildingContainer::PrivWalk(const Ice* anInstances, const void* anOwner, const TVNO_BuildingTypeSet& aTypes)
{
	const PLCO_MissionInfo::Bounds& bounds = myMission->GetPlayfieldBounds();
	const u32 count = Ice::GetNumMembers(anInstances, true);
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* instance = Ice::GetMemberAtIndex(anInstances, i);
		const char* typeName = Ice::GetMemberValue(instance, "myType", Ice::FAIL_SILENT);
		const Ice* typeData = myMission->GetPropTypeByHash(QC_HashString(typeName ? typeName : ""));
		if (!typeData)
		{
			QC_ERROR("Failed to find building type data '%s'", typeName ? typeName : "");
			// An unknown type ends the whole walk, whereas a type without a slot file or a place
			// outside the playfield only skips the one instance.
			return false;
		}
		const char* slotFile = Ice::GetMemberValue(typeData, "mySlotFile", Ice::FAIL_SILENT);
		if (!slotFile || !slotFile[0])
			continue;
		QC_Vector3f position;
		QC_Vector3f angles;
		Ice::GetPositionAndHPB(instance, position, angles);
		// Positions on the border count as outside, and so does one that is not a number, since
		// the comparisons are negated as a whole.
		if (!(position.x > bounds.myMinX && position.x < bounds.myMaxX && position.z > bounds.myMinZ && position.z < bounds.myMaxZ))
			continue;
		// A type the building set left out (its slot file did not load) is skipped.
		const TVNO_BuildingType* slotSet = aTypes.FindBuildingType(Ice::GetName(typeData));
		if (!slotSet)
			continue;
		if (!CreateBuilding2(*slotSet, anOwner, s32(Ice::GetName(instance)), position))
			QC_ERROR("Failed to create building of type '%s'", typeName);
	}
	return true;
}

bool PL_CAI_BuildingContainer::CreateBuilding2(const TVNO_BuildingType& aSlotSet, const void* anOwner, s32 anId, const QC_Vector3f& aPosition)
{
	Building* building = new Building();
	building->myId = anId;
	building->myPosition = aPosition;
	const PLCO_SlotFile* slots = aSlotSet.GetSlots();
	// The first three values are the squad limit, the slot count and the door count; the counts
	// are 0 if the type has no slot data.
	const s32 values[ourSlotValueCount] = {aSlotSet.GetMaxNumSquads(), slots ? slots->GetSlots().Count() : 0, slots ? slots->GetDoors().Count() : 0, 0, 0,
		0};
	for (s32 i = 0; i < ourSlotValueCount; ++i)
		building->mySlotValues[i] = values[i];
	building->myLink = -1;
	building->myOwner = anOwner;
	building->myIntactFlag = true;
	building->myState = aSlotSet.GetHealth();
	building->mySlotSet = &aSlotSet;
	// From a successful Add on, the list owns the building and the destructor frees it; after a
	// failed one it must be freed here.
	if (!myBuildings.Add(building))
	{
		delete building;
		QC_ERROR("Failed to load slot file '%s'", aSlotSet.GetSlotFile() ? aSlotSet.GetSlotFile() : "");
		return false;
	}
	return true;
}

bool PL_CAI_BuildingContainer::ReportState(s32 anId, s32 aValue)
{
	Building* building = PrivFind(anId);
	if (!building)
	{
		QC_ERROR("Failed to find building %d", anId);
		return false;
	}
	building->myState = aValue;
	if (aValue <= 0)
	{
		// A later report above 0 changes myState but does not set this flag again.
		building->myIntactFlag = false;
		PL_CAI_TerrainData* terrain = myTerrain ? myTerrain : PL_CAI_TerrainData::ourInstance;
		if (terrain)
			terrain->OnBuildingDestroyed(anId);
	}
	return true;
}

PL_CAI_BuildingContainer::Building* PL_CAI_BuildingContainer::PrivFind(s32 anId) const
{
	for (Building* building : myBuildings)
	{
		if (building->myId == anId)
			return building;
	}
	return nullptr;
}

const PL_CAI_BuildingContainer::Building* PL_CAI_BuildingContainer::FindBuilding(s32 anId) const
{
	return PrivFind(anId);
}

bool PL_CAI_BuildingContainer::SetEntries(s32 anId, const QC_Vector3f* someEntries, s32 aCount)
{
	Building* building = PrivFind(anId);
	if (!building)
		return false;
	// Replaces the old entries; a negative count is taken as 0 and empties the list.
	building->myEntries.assign(someEntries, someEntries + (aCount > 0 ? aCount : 0));
	return true;
}

// Gives the entry nearest to aFrom, or (-1, -1, -1) if the building is unknown, destroyed or has
// no entries.
QC_Vector3f PL_CAI_BuildingContainer::GetBuildingEntryPosition(s32 anId, const QC_Vector3f& aFrom) const
{
	QC_Vector3f best(-1.0f, -1.0f, -1.0f);
	const Building* building = FindBuilding(anId);
	if (!building || !building->myIntactFlag)
		return best;
	f32 bestDistance = std::numeric_limits<f32>::max();
	for (const QC_Vector3f& entry : building->myEntries)
	{
		const f32 dx = entry.x - aFrom.x;
		const f32 dy = entry.y - aFrom.y;
		const f32 dz = entry.z - aFrom.z;
		const f32 distance = dx * dx + dy * dy + dz * dz;
		// Squared distances give the same order without a root; on a tie the earlier entry stays.
		if (distance < bestDistance)
		{
			bestDistance = distance;
			best = entry;
		}
	}
	return best;
}

s32 PL_CAI_BuildingContainer::FindBuildingAt(const PL_CAI_TerrainData& aTerrain, const QC_Vector3f& aPosition) const
{
	const f32 width = aTerrain.GetCellWidth();
	const f32 height = aTerrain.GetCellHeight();
	// Negative positions must go first, as the casts below cut towards zero and would put -0.5
	// into cell 0.
	if (!(width > 0.0f && height > 0.0f && aPosition.x >= 0.0f && aPosition.z >= 0.0f))
		return -1;
	const s32 column = s32(aPosition.x / width);
	const s32 row = s32(aPosition.z / height);
	const s32 mapped = aTerrain.GetBuildingAt(column, row);
	if (mapped != -1)
		return mapped;
	// Where the terrain map names no building, one whose own position lies in the same cell is
	// taken. With cells 4 wide, x = 10 is column 2: a building at 11.9 matches, one at 12 does
	// not.
	for (const Building* building : myBuildings)
	{
		const QC_Vector3f& at = building->myPosition;
		if (building->myIntactFlag && at.x >= 0.0f && at.z >= 0.0f && s32(at.x / width) == column && s32(at.z / height) == row)
			return building->myId;
	}
	return -1;
}
