// PLCO_UnitTypeSet: every unit type of the mission being played, read from
// "UnitTypes" of the mission's unit-type file and kept in a key tree by the
// name hash of each type's data node (compared as signed 32-bit integers;
// walks go in ascending key order, not file order). It answers the lookups
// the game makes: by name, by key, by index, all types, the types a player
// may buy and how many limited purchases are left. Types that scripts copy
// at run time join the same set.
//
// Built once per mission, after the global unit values and the damage model,
// by the game and by the network client (each its own). The set owns its
// types and the unit-type file, whose nodes and texts the types borrow; the
// mission, the damage model and the global values are not owned and must
// outlive the set. Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_KeyTree.h"
#include "QC_Types.h"

class Ice;
class PLCO_DamageModel1;
class PLCO_GlobalUnitValues;
class PLCO_IPlayer;
class PLCO_MissionInfo;
class PLCO_PlayerInfo;
class PLCO_UnitType;

class PLCO_UnitTypeSet
{
public:
	// A set filled by Load; null (nothing left allocated) when the file does
	// not load, lacks "UnitTypes", holds a type that cannot be read or two
	// types of the same name. The caller deletes the set with Destroy.
	[[nodiscard]] static PLCO_UnitTypeSet* Create(PLCO_MissionInfo* aMission, PLCO_DamageModel1* aDamageModel,
		const PLCO_GlobalUnitValues* aGlobalValues, bool aMultiplayerFlag);
	// Deletes the set, its types and then the unit-type file. Null is ignored.
	static void Destroy(PLCO_UnitTypeSet* aSet);

	// Reads the mission's "myAgentTypesFile" (multiplayer) or
	// "myAgentTypesSinglePlayerFile"; types are numbered by their position in
	// "UnitTypes". An empty list is a success.
	[[nodiscard]] bool Load(bool aMultiplayerFlag);
	// Builds a type from aNode with index anIndex and adds it under the
	// node's name hash; null when it cannot be built or the key is taken.
	PLCO_UnitType* AddFromData(const Ice* aNode, s32 anIndex);
	// Builds a type whose health may change from aNode and adds it under
	// aKey; copies are numbered after the loaded types. Null when it cannot
	// be built or the key is taken.
	PLCO_UnitType* AddCopy(u32 aKey, const Ice* aNode);
	// A copy of the type named anExistingName under the name aNewName; null
	// when aNewName is taken or anExistingName is unknown.
	PLCO_UnitType* CreateCopy(const char* aNewName, const char* anExistingName);

	// Case-sensitive (names are compared by hash); null when absent.
	PLCO_UnitType* GetUnitTypeByName(const char* aName) const;
	// The type whose key (name hash) is aKey, or null.
	PLCO_UnitType* GetUnitTypeById(u32 aKey) const;
	// The first type in key order with that index, or null.
	PLCO_UnitType* GetUnitTypeByIndex(s32 anIndex) const;
	// Empties aTypesOut, then every type in key order.
	void CollectUnitTypes(QC_GrowingArray<PLCO_UnitType*>& aTypesOut) const;
	// Empties aTypesOut, then, in key order, every type offered to a player
	// of team aTeam and role aRoleHash (see IsOffered) whose price type for
	// the role is not REBATE_LIMITED, or is and has purchases left while
	// anIncludeLimitedLeftFlag is set. aLocalRecord is the local player's
	// record in the mission's player table; it decides which of the
	// mission's disallowed types it has unlocked.
	void CollectPurchasableUnitTypes(const PLCO_PlayerInfo* aLocalRecord, s32 aTeam, u32 aRoleHash,
		bool anIncludeLimitedLeftFlag, QC_GrowingArray<PLCO_UnitType*>& aTypesOut) const;
	// The limited purchases of the type aNameHash left for the local player
	// (its team and role); 0 when none is.
	s32 GetLimitedPurchasesLeft(const PLCO_IPlayer* aLocalPlayer, u32 aNameHash) const;

	// Offered: the type's team is aTeam, its dropship occupation is not 0,
	// the mission allows it for the local record and the role is not on its
	// black list.
	bool IsOffered(const PLCO_UnitType& aType, const PLCO_PlayerInfo* aLocalRecord, s32 aTeam, u32 aRoleHash) const;

	s32 GetCount() const { return myTypes.Count(); }
	s32 GetCopyCount() const { return myCopyCount; }
	const Ice* GetFile() const { return myFile; }

private:
	PLCO_UnitTypeSet(PLCO_MissionInfo* aMission, PLCO_DamageModel1* aDamageModel, const PLCO_GlobalUnitValues* aGlobalValues);
	~PLCO_UnitTypeSet();
	PLCO_UnitTypeSet(const PLCO_UnitTypeSet&) = delete;
	PLCO_UnitTypeSet& operator=(const PLCO_UnitTypeSet&) = delete;

	// Adds a built type under aKey; deletes it (null) when the key is taken.
	PLCO_UnitType* PrivInsert(PLCO_UnitType* aType, u32 aKey);

	PLCO_MissionInfo* myMission;
	Ice* myFile;
	QC_KeyTree<PLCO_UnitType*, s32> myTypes;
	PLCO_DamageModel1* myDamageModel;
	const PLCO_GlobalUnitValues* myGlobalValues;
	s32 myCopyCount;
	// Number of types read from the file; copies are numbered after them.
	s32 myLoadedCount;
};
