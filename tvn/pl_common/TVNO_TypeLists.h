// The deployable and cloud type lists of a mission: small records that the
// simulation, the client and replays refer to by id, the record's position
// in its list. Host and clients build the lists from the same data in the
// same order, so the ids agree:
//
//   clouds: first the "PP_Cloud" members of every support weapon's
//   "myParasites", in catalogue order; then, walking the unit types in key
//   order, the clouds of each type's "myParasites": of the ammunition of
//   its shooters (a "MultipleShooter" contributes those of its primary,
//   secondary and special-ability shooter slots, each holding its shooter
//   as a member), of its "AutoCloudSpawner" and
//   "Death" parts and of the "CloudAbility" entries of its "SpecialAbility";
//
//   deployables: walking the unit types in key order, one per
//   "SupportAbility" entry of each "SpecialAbility" part, from its
//   "myDeployable".
//
// Data types are compared by name hash. A list owns its records; the
// mission's owners delete them with TVNO_DeleteTypeList when it ends.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

class Ice;
class PLCO_CloudType;
class PLCO_UnitTypeSet;
class TVNO_DeployableType;
class TVNO_SupportManager;

enum : s32
{
	TVNO_TYPE_LIST_CAPACITY = 16,
	// Records a list may hold; data that would make more fails the list.
	TVNO_MAX_TYPES = 1 << 16,
};

// Empty the list (records it still holds are deleted, its storage kept; a
// new one gets room for TVNO_TYPE_LIST_CAPACITY) and fill it.
// aSupportManager may be null (no support weapons). False (logged) when a
// record cannot be stored or the list would pass TVNO_MAX_TYPES; the records
// made so far stay in the list.
[[nodiscard]] bool TVNO_CreateCloudTypes(QC_GrowingArray<PLCO_CloudType*>& aList, const PLCO_UnitTypeSet& aUnitTypes,
	const TVNO_SupportManager* aSupportManager);
// Appends the clouds of one unit type's parasite list (the second step of
// TVNO_CreateCloudTypes); false (logged) when a record cannot be stored, or
// when multiple shooters nest more than 16 deep or the walk looks at more
// than 2^16 members (data whose references loop).
[[nodiscard]] bool TVNO_CollectClouds(QC_GrowingArray<PLCO_CloudType*>& aList, const Ice* aParasites);
[[nodiscard]] bool TVNO_CreateDeployableTypes(QC_GrowingArray<TVNO_DeployableType*>& aList, const PLCO_UnitTypeSet& aUnitTypes);

// The first deployable type whose data node is aData, or null.
TVNO_DeployableType* TVNO_FindDeployableTypeByData(const QC_GrowingArray<TVNO_DeployableType*>& aList, const Ice* aData);

// The first record whose key is anId, or null.
template <typename T>
T* TVNO_FindTypeById(const QC_GrowingArray<T*>& aList, u32 anId)
{
	for (T* type : aList)
	{
		if (type->GetName() == anId)
			return type;
	}
	return nullptr;
}

// Deletes every record, last to first, and frees the list's storage.
template <typename T>
void TVNO_DeleteTypeList(QC_GrowingArray<T*>& aList)
{
	aList.DeleteAll();
	aList.Clear();
}
