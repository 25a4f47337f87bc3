/*
 * Loads the mission's unit types into a key tree that owns them and answers lookups and purchase
 * queries from it. Create runs Load, which sends each data node through AddFromData; run-time
 * copies come through AddCopy, and both paths end in PrivInsert, where a type is either taken into
 * the tree or deleted. Lookups by key search the tree, while queries by index, team or role walk
 * it. The pointers handed out stay owned by the set and die with it or with the next successful
 * opening of a file in Load.
 */
#include "PLCO_UnitTypeSet.h"

#include "Ice.h"
#include "PLCO_IPlayer.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_UnitType.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "TVNO_StatsManager.h"

PLCO_UnitTypeSet::PLCO_UnitTypeSet(PLCO_MissionInfo* aMission, PLCO_DamageModel1* aDamageModel, const PLCO_GlobalUnitValues* aGlobalValues)
	: myMission(aMission)
	, myFile(nullptr)
	, myTypes(false)
	, myDamageModel(aDamageModel)
	, myGlobalValues(aGlobalValues)
	, myCopyCount(0)
	, myLoadedCount(0)
{
}

PLCO_UnitTypeSet::~PLCO_UnitTypeSet()
{
	// The types borrow the file's nodes and texts: they go first.
	myTypes.DeleteAll();
	Ice::DeleteOwned(&myFile);
}

PLCO_UnitTypeSet* PLCO_UnitTypeSet::Create(PLCO_MissionInfo* aMission, PLCO_DamageModel1* aDamageModel,
	const PLCO_GlobalUnitValues* aGlobalValues, bool aMultiplayerFlag)
{
	PLCO_UnitTypeSet* set = new PLCO_UnitTypeSet(aMission, aDamageModel, aGlobalValues);
	// A Load that fails midway may leave a file and some types in the set; the destructor releases
	// both.
	if (!set->Load(aMultiplayerFlag))
	{
		delete set;
		return nullptr;
	}
	return set;
}

void PLCO_UnitTypeSet::Destroy(PLCO_UnitTypeSet* aSet)
{
	delete aSet;
}

bool PLCO_UnitTypeSet::Load(bool aMultiplayerFlag)
{
	if (!myMission)
		return false;
	const char* fileName = aMultiplayerFlag ? myMission->GetAgentTypesFile() : myMission->GetAgentTypesSinglePlayerFile();
	if (!fileName)
		return false;
	// Opened into a local first, so a file that does not open leaves the current types and file
	// untouched.
	Ice* file = Ice::Create(fileName);
	if (!file)
		return false;
	// Old types must go before the old file, because they point into its nodes.
	myTypes.DeleteAll();
	Ice::DeleteOwned(&myFile);
	myFile = file;
	const Ice* types = Ice::GetMember(myFile, "UnitTypes", Ice::FAIL_LOG);
	if (!types)
		return false;
	const u32 count = Ice::GetNumMembers(types, true);
	// The statistics keep scores by unit type index below their last index,
	// which collects the scores no unit made.
	if (count > TVNO_StatsManager::Stats::NUM_UNIT_TYPES - 1)
		QC_ERROR("%s holds %u unit types; the statistics keep scores for the first %u only", fileName, count,
			TVNO_StatsManager::Stats::NUM_UNIT_TYPES - 1);
	for (u32 i = 0; i < count; ++i)
	{
		if (!AddFromData(Ice::GetMemberAtIndex(types, i), s32(i)))
			return false;
	}
	// Set only after every type is in, since AddCopy numbers copies from here: with 40 loaded
	// types the indices are 0 to 39 and the first copy gets 40.
	myLoadedCount = s32(count);
	return true;
}

// Takes ownership of aType in every case, so callers must use only the returned pointer. A null
// aType passes through, which lets AddCopy hand over the result of Create unchecked.
PLCO_UnitType* PLCO_UnitTypeSet::PrivInsert(PLCO_UnitType* aType, u32 aKey)
{
	if (!aType)
		return nullptr;
	// The tree compares signed keys, so hashes from 0x80000000 up become negative and sort first.
	// GetUnitTypeById must cast the same way to find them.
	if (!myTypes.Add(aType, s32(aKey)))
	{
		delete aType;
		return nullptr;
	}
	return aType;
}

PLCO_UnitType* PLCO_UnitTypeSet::AddFromData(const Ice* aNode, s32 anIndex)
{
	// The final false fixes the health, so SetHealth refuses to change a loaded type.
	PLCO_UnitType* type = PLCO_UnitType::Create(aNode, myDamageModel, anIndex, myGlobalValues, false);
	return type ? PrivInsert(type, type->GetNameHash()) : nullptr;
}

PLCO_UnitType* PLCO_UnitTypeSet::AddCopy(u32 aKey, const Ice* aNode)
{
	// The number is used up even when the build or insertion fails, so copy indices can have gaps
	// but do not repeat.
	const s32 index = myLoadedCount + myCopyCount++;
	// Only the tree key is aKey. The type's own name hash still comes from aNode, so a copy shares
	// GetNameHash with its source.
	return PrivInsert(PLCO_UnitType::Create(aNode, myDamageModel, index, myGlobalValues, true), aKey);
}

PLCO_UnitType* PLCO_UnitTypeSet::CreateCopy(const char* aNewName, const char* anExistingName)
{
	if (!aNewName || GetUnitTypeByName(aNewName))
		return nullptr;
	const PLCO_UnitType* existing = GetUnitTypeByName(anExistingName);
	if (!existing)
		return nullptr;
	// The copy is read afresh from the source's data node, so role prices or health changed on the
	// source at run time are not carried over.
	return AddCopy(QC_HashString(aNewName), existing->GetNode());
}

PLCO_UnitType* PLCO_UnitTypeSet::GetUnitTypeByName(const char* aName) const
{
	return aName ? GetUnitTypeById(QC_HashString(aName)) : nullptr;
}

PLCO_UnitType* PLCO_UnitTypeSet::GetUnitTypeById(u32 aKey) const
{
	PLCO_UnitType* type = nullptr;
	return myTypes.Find(s32(aKey), type) ? type : nullptr;
}

PLCO_UnitType* PLCO_UnitTypeSet::GetUnitTypeByIndex(s32 anIndex) const
{
	for (QC_KeyTreeInorderIterator<PLCO_UnitType*, s32> it(myTypes); !it.IsDone(); it.Next())
	{
		if (it.Get()->GetIndex() == anIndex)
			return it.Get();
	}
	return nullptr;
}

void PLCO_UnitTypeSet::CollectUnitTypes(QC_GrowingArray<PLCO_UnitType*>& aTypesOut) const
{
	aTypesOut.SetSize(0);
	aTypesOut.Reserve(myTypes.Count());
	for (QC_KeyTreeInorderIterator<PLCO_UnitType*, s32> it(myTypes); !it.IsDone(); it.Next())
		aTypesOut.Add(it.Get());
}

bool PLCO_UnitTypeSet::IsOffered(const PLCO_UnitType& aType, const PLCO_PlayerInfo* aLocalRecord, s32 aTeam, u32 aRoleHash) const
{
	// The mission is asked by the type's name hash, so a copy is allowed or disallowed together
	// with its source.
	return aType.GetTeam() == aTeam && aType.GetDropshipOccupation() != 0 && myMission &&
		myMission->IsUnitAllowed(aLocalRecord, myMission->GetPlayerTable(), aType.GetNameHash()) &&
		aType.IsRoleAllowed(aRoleHash);
}

void PLCO_UnitTypeSet::CollectPurchasableUnitTypes(const PLCO_PlayerInfo* aLocalRecord, s32 aTeam, u32 aRoleHash,
	bool anIncludeLimitedLeftFlag, QC_GrowingArray<PLCO_UnitType*>& aTypesOut) const
{
	aTypesOut.SetSize(0);
	aTypesOut.Reserve(myTypes.Count());
	for (QC_KeyTreeInorderIterator<PLCO_UnitType*, s32> it(myTypes); !it.IsDone(); it.Next())
	{
		PLCO_UnitType* type = it.Get();
		if (!IsOffered(*type, aLocalRecord, aTeam, aRoleHash))
			continue;
		// A limited type with 3 purchases left is listed only when the flag is set; with 0 left it
		// is skipped either way.
		if (type->GetPriceTypeForRole(aRoleHash) != REBATE_LIMITED ||
			(anIncludeLimitedLeftFlag && type->GetLimitedPurchasesLeft() > 0))
			aTypesOut.Add(type);
	}
}

s32 PLCO_UnitTypeSet::GetLimitedPurchasesLeft(const PLCO_IPlayer* aLocalPlayer, u32 aNameHash) const
{
	if (!aLocalPlayer)
		return 0;
	const PLCO_PlayerInfo* record = aLocalPlayer->GetPlayerTable().GetPlayer(aLocalPlayer->GetPlayerIndex());
	if (!record)
		return 0;
	// Walks the tree instead of searching by key because copies carry their source's name hash
	// under another key, so several types can match.
	for (QC_KeyTreeInorderIterator<PLCO_UnitType*, s32> it(myTypes); !it.IsDone(); it.Next())
	{
		const PLCO_UnitType* type = it.Get();
		if (type->GetNameHash() != aNameHash || !IsOffered(*type, record, record->myTeam, record->myRoleId))
			continue;
		switch (type->GetPriceTypeForRole(record->myRoleId))
		{
		case REBATE_UNIQUE:
		case REBATE_REBATED:
			// The first offered match settles the answer here, even when its count is 0.
			return type->GetLimitedPurchasesLeft();
		case REBATE_LIMITED:
			// An exhausted limited type does not end the search: if it has 0 left and a limited
			// copy of it has 2, the result is 2.
			if (type->GetLimitedPurchasesLeft() > 0)
				return type->GetLimitedPurchasesLeft();
			break;
		default:
			break;
		}
	}
	return 0;
}
