/*
 * Turns the prop instances of a mission into buildings, keeps them in one list and enters them in
 * the agent container and the object grid. Init stores the playfield bounds first, then walks the
 * prop layers; an instance that passes the type, slot file and position tests goes through
 * CreateBuilding. Lookups by building id or agent id search the list linearly, and buildings leave
 * it only in the destructor. The exit records form a second list, filled on demand by
 * GetExitRecord and, from saved data, by CreateDynamicMember.
 */
#include "TVNG_BuildingContainer.h"

#include "Ice.h"
#include "PLCO_IPlayer.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PersistenceManager.h"
#include "PLG_ObjectGrid.h"
#include "PLG_UnitContainer.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "TVNG_AgentContainer.h"
#include "TVNG_Building.h"
#include "TVNO_PropType.h"
#include "TVNO_PropTypeSet.h"

#include <cmath>
#include <cstdio>

namespace
{
	PLG_ObjectGrid* locObjectGrid()
	{
		PLG_UnitContainer* units = PLG_UnitContainer::ourInstance;
		return units ? units->GetObjectGrid() : nullptr;
	}
}

TVNG_BuildingContainer* TVNG_BuildingContainer::ourInstance = nullptr;

TVNG_BuildingContainer::TVNG_BuildingContainer(PLG_BuildingRelation* aRelations, TVNG_AgentContainer* anAgents)
	: PLCO_Persistent<TVNG_BuildingContainer>(1)
	, myRelations(aRelations)
	, myAgents(anAgents)
{
	myExitRecords.Init(4, 4);
	myBuildings.Init(8, 8);
	(void)LoadMembers();
	ourInstance = this;
	PLG_OrderBuildingLookup::ourInstance = this;
}

TVNG_BuildingContainer::~TVNG_BuildingContainer()
{
	PLG_ObjectGrid* grid = locObjectGrid();
	for (s32 i = myBuildings.Count() - 1; i >= 0; --i)
	{
		// Each building leaves the agent container and the grid before its delete, so that neither
		// is left with a pointer to freed memory. One still at NO_AGENT has no entry to remove.
		if (myAgents && myBuildings[i]->GetAgentId() != TVNG_Agent::NO_AGENT)
			(void)myAgents->RemoveAgent(myBuildings[i]->GetAgentId());
		if (grid)
			grid->Remove(myBuildings[i]);
		delete myBuildings[i];
	}
	myBuildings.Clear();
	myExitRecords.Clear();
	// The lookups are cleared only while they still point here, so that a container made later
	// keeps its own registration.
	if (ourInstance == this)
		ourInstance = nullptr;
	if (PLG_OrderBuildingLookup::ourInstance == this)
		PLG_OrderBuildingLookup::ourInstance = nullptr;
}

bool TVNG_BuildingContainer::Init(const PLCO_MissionInfo& aMission, const TVNO_BuildingTypeSet& aTypes)
{
	// Must come before the walk: PrivWalkInstances and CreateBuilding test positions against these
	// members, and at their initial 0 no position would pass.
	const PLCO_MissionInfo::Bounds& bounds = aMission.GetPlayfieldBounds();
	myMinX = bounds.myMinX;
	myMinZ = bounds.myMinZ;
	myMaxX = bounds.myMaxX;
	myMaxZ = bounds.myMaxZ;
	for (s32 layer = 0; layer < PLCO_MissionInfo::NUM_PROP_LAYERS; ++layer)
	{
		// Ends at the first layer that fails; the buildings made so far stay in the list until the
		// destructor.
		if (!PrivWalkInstances(aMission, aTypes, aMission.GetPropInstances(layer)))
			return false;
	}
	QC_LOG("%d buildings from a set of %d different types created successfully.", myBuildings.Count(), aTypes.GetCount());
	return true;
}

bool TVNG_BuildingContainer::PrivWalkInstances(const PLCO_MissionInfo& aMission, const TVNO_BuildingTypeSet& aTypes, const Ice* anInstances)
{
	const u32 count = Ice::GetNumMembers(anInstances, true);
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* instance = Ice::GetMemberAtIndex(anInstances, i);
		const char* typeName = Ice::GetMemberValue(instance, "myType", Ice::FAIL_SILENT);
		const Ice* typeData = aMission.GetPropTypeByHash(QC_HashString(typeName ? typeName : ""));
		if (!typeData)
		{
			QC_ERROR("TVNG_BuildingContainer::Init(): failed to find building type data '%s'", typeName ? typeName : "");
			return false;
		}
		const char* slotFile = Ice::GetMemberValue(typeData, "mySlotFile", Ice::FAIL_SILENT);
		if (!slotFile || !slotFile[0])
			continue;
		QC_Vector3f position;
		QC_Vector3f degrees;
		Ice::GetPositionAndHPB(instance, position, degrees);
		// The limits themselves count as outside: with myMinX at 0, an instance at x = 0 is
		// skipped.
		if (!(position.x > myMinX && position.z > myMinZ && position.x < myMaxX && position.z < myMaxZ))
			continue;
		const TVNO_BuildingType* type = aTypes.FindBuildingType(Ice::GetName(typeData));
		if (!type)
		{
			QC_ERROR("failed to find building type '%d' while loading slotfile '%s'", s32(Ice::GetName(typeData)), slotFile);
			return false;
		}
		// The value is used as a fraction: 0.25 gives the factor 0.75, so a building of 400 health
		// starts with 300.
		const f32 factor = 1.0f - Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myHealthLostPercentage", instance);
		// Unlike an unknown type, a building that cannot be made is logged and passed over, and
		// the walk goes on.
		if (!CreateBuilding(*type, Ice::GetName(instance), position, TVNG_GameObject_Static::MapRadians(degrees), factor))
			QC_ERROR("failed to create building of type '%s'", typeName);
	}
	return true;
}

bool TVNG_BuildingContainer::CreateBuilding(const TVNO_BuildingType& aType, u32 anObjectId, const QC_Vector3f& aPosition,
	const QC_Vector3f& anAngles, f32 aHealthFactor)
{
	// The persistent id is the list's length plus one, so a failed creation uses none up: after
	// two buildings and a failure, the next success gets id 3. Changing the walk order or the
	// tests before it would pair saved data with other buildings.
	TVNG_Building* building = TVNG_Building::Create(aType, myRelations, u32(myBuildings.Count() + 1), anObjectId, aPosition, anAngles);
	if (!building)
		return false;
	myBuildings.Add(building);
	// A loaded building keeps its saved health.
	if (!PLCO_PersistenceManager::IsLoading())
	{
		// The cast drops the fraction: 333 health times 0.5 gives 166. SetHealth also derives the
		// damage state, so a prop placed with lost health starts in the matching state.
		building->SetHealth(s32(f32(building->GetHealth()) * aHealthFactor));
	}
	// PrivWalkInstances has already tested this; the test matters to direct callers, whose
	// building outside the playfield is still made and listed here.
	if (aPosition.x > myMinX && aPosition.z > myMinZ && aPosition.x < myMaxX && aPosition.z < myMaxZ)
	{
		if (PLG_ObjectGrid* grid = locObjectGrid())
			grid->Add(building);
	}
	if (!myAgents || !myAgents->AddBuilding(building))
		QC_ERROR("Failed to add building to agent container");
	return true;
}

void TVNG_BuildingContainer::Update()
{
	for (s32 i = 0; i < myBuildings.Count(); ++i)
		myBuildings[i]->Update();
}

void TVNG_BuildingContainer::DebugDraw()
{
	for (TVNG_Building* building : myBuildings)
		building->DebugDraw();
}

bool TVNG_BuildingContainer::ReportCreation(PLCO_IPlayer& aPlayer) const
{
	for (const TVNG_Building* building : myBuildings)
	{
		if (!aPlayer.BuildingDamaged(building->GetId(), building->GetHealth(), building->GetState(), false))
			return false;
	}
	return true;
}

TVNG_Building* TVNG_BuildingContainer::GetBuilding(s32 anId) const
{
	for (TVNG_Building* building : myBuildings)
	{
		if (building->GetId() == anId)
			return building;
	}
	return nullptr;
}

TVNG_Building* TVNG_BuildingContainer::GetBuildingByAgentId(u16 anAgentId) const
{
	for (TVNG_Building* building : myBuildings)
	{
		if (building->GetAgentId() == anAgentId)
			return building;
	}
	return nullptr;
}

TVNG_BuildingContainer::ExitRecord& TVNG_BuildingContainer::GetExitRecord(u16 aBuildingAgentId, u16 aDoor)
{
	for (ExitRecord& record : myExitRecords)
	{
		if (record.myBuilding == aBuildingAgentId && record.myDoor == aDoor)
			return record;
	}
	ExitRecord record{};
	record.myBuilding = aBuildingAgentId;
	record.myDoor = aDoor;
	myExitRecords.Add(record);
	// Returns the array's element, not the local copy, so that the caller's changes are kept. The
	// reference holds only until a later call appends, since growing may move the elements.
	return myExitRecords[myExitRecords.Count() - 1];
}

PLG_OrderBuilding* TVNG_BuildingContainer::FindOrderBuilding(s32 aBuildingId) const
{
	return GetBuilding(aBuildingId);
}

TVNO_GameObject* TVNG_BuildingContainer::FindGameObject(u16 anObjectId) const
{
	// The id is matched against agent ids, not against the building ids that FindOrderBuilding
	// takes.
	return GetBuildingByAgentId(anObjectId);
}

bool TVNG_BuildingContainer::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	u32 key = 1;
	for (const ExitRecord& record : myExitRecords)
	{
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(ourExitRecordName, key++);
		if (!member)
			return false;
		member->AddIntParameter("myBuilding", s32(record.myBuilding));
		member->AddIntParameter("myDoor", s32(record.myDoor));
		member->AddIntParameter("myUsedFlag", s32(record.myUsedFlag));
		// One parameter per direction, myDistance0 to myDistance7; CreateDynamicMember builds the
		// same names, so both must change together.
		for (s32 k = 0; k < NUM_EXIT_DIRECTIONS; ++k)
		{
			char name[24];
			std::snprintf(name, sizeof(name), "myDistance%d", k);
			member->AddFloatParameter(name, record.myDistances[k]);
		}
	}
	return true;
}

bool TVNG_BuildingContainer::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	if (QC_Str<char>(aMember.GetTypeName()) != ourExitRecordName)
	{
		QC_ERROR("TVNG_BuildingContainer::CreateDynamicMember(): unknown saved member '%s'", aMember.GetTypeName());
		return false;
	}
	ExitRecord record{};
	s32 building = 0;
	s32 door = 0;
	s32 used = 0;
	// The ranges are tested on the s32 values before they are narrowed: 65536 cast to u16 would
	// become 0 and name another building.
	bool readFlag = aMember.FindIntParameter("myBuilding", building) && aMember.FindIntParameter("myDoor", door) &&
		aMember.FindIntParameter("myUsedFlag", used) && building >= 0 && building <= 65535 && door >= 0 && door <= 65535 &&
		(used == 0 || used == 1);
	for (s32 k = 0; k < NUM_EXIT_DIRECTIONS && readFlag; ++k)
	{
		char name[24];
		std::snprintf(name, sizeof(name), "myDistance%d", k);
		record.myDistances[k] = aMember.GetFloatParameter(name);
		// The presence test refuses an absent distance, whatever GetFloatParameter returned for
		// it. The first bad value ends the loop through readFlag.
		readFlag = aMember.GetParameter(name) && std::isfinite(record.myDistances[k]) && record.myDistances[k] >= 0.0f;
	}
	if (!readFlag)
	{
		QC_ERROR("TVNG_BuildingContainer::CreateDynamicMember(): a saved exit record is damaged");
		return false;
	}
	record.myBuilding = u16(building);
	record.myDoor = u16(door);
	record.myUsedFlag = u8(used);
	return myExitRecords.Add(record);
}
