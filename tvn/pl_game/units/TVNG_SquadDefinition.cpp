/*
 * Fills two parallel lists, unit types and costs, and moves them to and from a saved match.
 * AddMember and loading both append, so the pairing by index holds only while both lists grow
 * together. Loading happens inside the constructor, through LoadMembers.
 */
#include "TVNG_SquadDefinition.h"

#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"

#include <cstring>

namespace
{
	const char* const locTypeIdsMember = "TVNG_SquadDefinition::myUnitTypeIds";
	const char* const locCostsMember = "TVNG_SquadDefinition::myUnitCosts";
	const char* const locTypeIdParameter = "myUnitTypeId";
	const char* const locCostParameter = "myCost";
	const s32 locDefinitionListRoom = 6;
	const s32 locDefinitionListStep = 1;
}

TVNG_SquadDefinition::TVNG_SquadDefinition(s32 aUnitTypeId)
	: PLCO_Persistent<TVNG_SquadDefinition>(u32(aUnitTypeId) + 1)
	, myUnitTypeId(aUnitTypeId)
{
	(void)myUnitTypeIds.Init(locDefinitionListRoom, locDefinitionListStep);
	(void)myUnitCosts.Init(locDefinitionListRoom, locDefinitionListStep);
	AddMemoryMember("myUnitTypeId", &myUnitTypeId);
	// Comes after both Init calls because members taken during a load are appended to the lists by
	// CreateDynamicMember.
	LoadMembers();
}

TVNG_SquadDefinition::~TVNG_SquadDefinition() = default;

void TVNG_SquadDefinition::AddMember(s32 aUnitTypeId, s32 aCost)
{
	(void)myUnitTypeIds.Add(aUnitTypeId);
	(void)myUnitCosts.Add(aCost);
}

bool TVNG_SquadDefinition::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	for (s32 i = 0; i < myUnitTypeIds.Count(); ++i)
	{
		// Numbers start at 1 within each list's name: three members are saved as 1, 2 and 3.
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locTypeIdsMember, u32(i + 1));
		if (!member)
			return false;
		member->AddIntParameter(locTypeIdParameter, myUnitTypeIds[i]);
	}
	for (s32 i = 0; i < myUnitCosts.Count(); ++i)
	{
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locCostsMember, u32(i + 1));
		if (!member)
			return false;
		member->AddIntParameter(locCostParameter, myUnitCosts[i]);
	}
	return true;
}

// Appends in the order the saved members arrive, without looking at their numbers. An unknown type
// name returns false and changes neither list.
bool TVNG_SquadDefinition::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	if (std::strcmp(aMember.GetTypeName(), locTypeIdsMember) == 0)
		return myUnitTypeIds.Add(aMember.GetIntParameter(locTypeIdParameter));
	if (std::strcmp(aMember.GetTypeName(), locCostsMember) == 0)
		return myUnitCosts.Add(aMember.GetIntParameter(locCostParameter));
	return false;
}
