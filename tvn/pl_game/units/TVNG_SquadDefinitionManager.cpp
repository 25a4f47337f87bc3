/*
 * Keeps the squad definitions in one list and saves only their unit type ids; each definition
 * saves its own contents. On load every saved id goes through CreateDefinition, whose new object
 * takes its own members in its constructor, so play and loading share the same duplicate check.
 */
#include "TVNG_SquadDefinitionManager.h"

#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "QC_Debug.h"
#include "TVNG_SquadDefinition.h"

#include <cstring>

namespace
{
	const char* const locDefinitionsMember = "TVNG_SquadDefinitionManager::mySquadDefinitions";
	const char* const locTypeIdParameter = "myUnitTypeId";
	const s32 locListRoom = 10;
	const s32 locListStep = 10;
}

TVNG_SquadDefinitionManager::TVNG_SquadDefinitionManager()
{
	(void)mySquadDefinitions.Init(locListRoom, locListStep);
	// The list must be initialised first, as CreateDynamicMember adds to it during a load.
	LoadMembers();
}

TVNG_SquadDefinitionManager::~TVNG_SquadDefinitionManager()
{
	mySquadDefinitions.DeleteAll();
}

TVNG_SquadDefinition* TVNG_SquadDefinitionManager::CreateDefinition(s32 aUnitTypeId)
{
	if (FindDefinition(aUnitTypeId))
		return nullptr;
	TVNG_SquadDefinition* definition = new TVNG_SquadDefinition(aUnitTypeId);
	(void)mySquadDefinitions.Add(definition);
	return definition;
}

const TVNG_SquadDefinition* TVNG_SquadDefinitionManager::FindDefinition(s32 aUnitTypeId) const
{
	for (const TVNG_SquadDefinition* definition : mySquadDefinitions)
	{
		if (definition->GetUnitTypeId() == aUnitTypeId)
			return definition;
	}
	return nullptr;
}

const TVNG_SquadDefinition* TVNG_SquadDefinitionManager::GetDefinition(s32 anIndex) const
{
	// With three definitions, 0 to 2 give an entry, while -1 and 3 give null.
	return anIndex >= 0 && anIndex < mySquadDefinitions.Count() ? mySquadDefinitions[anIndex] : nullptr;
}

bool TVNG_SquadDefinitionManager::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	for (const TVNG_SquadDefinition* definition : mySquadDefinitions)
	{
		// Computed like the instance id the definition passes to its own base class, so the two
		// agree: type 4 is saved under 5.
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locDefinitionsMember, u32(definition->GetUnitTypeId()) + 1);
		if (!member)
			return false;
		member->AddIntParameter(locTypeIdParameter, definition->GetUnitTypeId());
	}
	return true;
}

bool TVNG_SquadDefinitionManager::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	if (std::strcmp(aMember.GetTypeName(), locDefinitionsMember) != 0)
		return false;
	const s32 unitTypeId = aMember.GetIntParameter(locTypeIdParameter);
	if (!CreateDefinition(unitTypeId))
	{
		QC_ERROR("TVNG_SquadDefinitionManager::CreateDynamicMember(): a second squad definition of unit type %d", unitTypeId);
		return false;
	}
	return true;
}
