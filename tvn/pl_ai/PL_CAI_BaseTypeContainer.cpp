/*
 * Turns the match's unit type set into a table of AI types and maps name hashes and game type
 * indices back to AI type ids. An id is the type's position in the table, so lookups by id index
 * straight into it. The table points into the set without owning it, so the set must outlive the
 * container.
 */
#include "PL_CAI_BaseTypeContainer.h"

#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "QC_Debug.h"
#include "QC_GrowingArray.h"
#include "QC_Hash.h"

std::unique_ptr<PL_CAI_BaseTypeContainer> PL_CAI_BaseTypeContainer::Create(const PLCO_UnitTypeSet& aSet)
{
	QC_GrowingArray<PLCO_UnitType*> unitTypes;
	aSet.CollectUnitTypes(unitTypes);
	std::unique_ptr<PL_CAI_BaseTypeContainer> container(new PL_CAI_BaseTypeContainer());
	container->myTypes.reserve(size_t(unitTypes.Count()));
	container->mySet = &aSet;
	for (s32 i = 0; i < unitTypes.Count(); ++i)
	{
		const PLCO_UnitType* unitType = unitTypes[i];
		std::unique_ptr<PL_CAI_Type> type = std::make_unique<PL_CAI_Type>();
		// Must equal the position at which the type is pushed below; skipping an entry here would
		// shift every later id against GetType's index.
		type->myTypeId = i;
		type->myUnitType = unitType;
		type->myContainer = container.get();
		type->myGameTypeId = unitType->GetNameHash();
		type->myDefaultCost = unitType->GetCost();
		type->myMetaCategory = s32(unitType->GetUnitCategory());
		for (s32 r = 0; r < unitType->GetRoleCosts().Count(); ++r)
			type->myRoleCosts.emplace_back(unitType->GetRoleCosts()[r].myRoleHash, unitType->GetRoleCosts()[r].myPrice);
		// One failing type drops the whole container, including the types already built.
		if (!type->Init(unitType->GetParasites()))
			return nullptr;
		container->myTypes.push_back(std::move(type));
	}
	return container;
}

s32 PL_CAI_BaseTypeContainer::PrivFindByHash(u32 aNameHash) const
{
	for (const std::unique_ptr<PL_CAI_Type>& type : myTypes)
	{
		if (type->myUnitType->GetNameHash() == aNameHash)
			return type->myTypeId;
	}
	return -1;
}

s32 PL_CAI_BaseTypeContainer::GetTypeIdForString(const char* aName) const
{
	const s32 id = PrivFindByHash(QC_HashString(aName ? aName : ""));
	if (id < 0)
		QC_ERROR("AI Unit does not exist in unittypes_tvn.zadiv, unit name: %s", aName ? aName : "");
	return id;
}

// Exact index first, then the shared data node: if index 70 is a copy of the unit type held under
// AI id 12 and has no entry of its own, the result is 12.
s32 PL_CAI_BaseTypeContainer::GetTypeIdForGameIndex(s32 aGameTypeIndex) const
{
	for (const std::unique_ptr<PL_CAI_Type>& type : myTypes)
	{
		if (type->myUnitType->GetIndex() == aGameTypeIndex)
			return type->myTypeId;
	}
	// A copy shares the data node of the type it copied.
	const PLCO_UnitType* copy = mySet ? mySet->GetUnitTypeByIndex(aGameTypeIndex) : nullptr;
	if (!copy)
		return -1;
	for (const std::unique_ptr<PL_CAI_Type>& type : myTypes)
	{
		if (type->myUnitType->GetNode() == copy->GetNode())
			return type->myTypeId;
	}
	return -1;
}

// Null for -1, so a failed lookup's result can be passed in directly.
const PL_CAI_Type* PL_CAI_BaseTypeContainer::GetType(s32 anId) const
{
	return anId >= 0 && anId < GetCount() ? myTypes[size_t(anId)].get() : nullptr;
}
