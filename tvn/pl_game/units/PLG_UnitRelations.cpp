/*
 * Keeps two stores of id records, unit to unit and unit to building, with one list for each kind.
 * Both follow the same path: a create call checks its arguments, appends a record and then sends
 * the player event, while a remove call deletes the matches first and sends one event if anything
 * went. The shared templates at the top do the deleting, saving and checking of saved kinds for
 * both stores. Queries scan a list from the front, and ids become units or buildings only when a
 * result is returned. Loading adds records without player events.
 */
#include "PLG_UnitRelations.h"

#include "PLCO_IPlayer.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLG_PlayerContainer.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "QC_Debug.h"

#include <cstring>

namespace
{
	constexpr u16 locNoUnit = PLG_UnitRelation::NO_UNIT;

	// Turns a null unit, which means "any" in the remove calls, into NO_UNIT for the player events
	// and for PrivRemove().
	u16 locIdOf(const PLG_Unit* aUnit) { return aUnit ? aUnit->GetUnitId() : locNoUnit; }

	// Ids from 512 up are never looked up, and without a unit container the result is null.
	PLG_Unit* locUnitOf(u16 aUnitId)
	{
		const PLG_UnitContainer* units = PLG_UnitContainer::ourInstance;
		return aUnitId < locNoUnit && units ? units->GetUnit(aUnitId) : nullptr;
	}

	template <typename R, u32 N>
	void locInitLists(QC_GrowingArray<R*> (&someLists)[N])
	{
		for (QC_GrowingArray<R*>& list : someLists)
			list.Init(10, 10);
	}

	// Deletes each record aMatch accepts, the last record taking its place
	// and the same index tested again; the number deleted.
	template <typename R, typename M>
	s32 locRemoveWhere(QC_GrowingArray<R*>& aList, M aMatch)
	{
		// With records A, B, C, D and only B matching, D moves to index 1 and is tested there
		// next; the loop ends with A, D, C and returns 1.
		s32 removed = 0;
		for (s32 i = 0; i < aList.Count();)
		{
			// The pointer is taken before the removal, because afterwards the index holds another
			// record or lies past the end.
			R* record = aList[i];
			if (!aMatch(*record))
			{
				++i;
				continue;
			}
			(void)aList.RemoveCyclic(record);
			delete record;
			++removed;
		}
		return removed;
	}

	// One dynamic member per record, of its type, keyed by its id, with its
	// kind as "type".
	template <typename R, u32 N>
	bool locPersistLists(const QC_GrowingArray<R*> (&someLists)[N], PLCO_PersistenceDatabaseWriteLump& aLump)
	{
		// The index of the list is the kind that gets saved, so renumbering a Kind value changes
		// what existing saves mean.
		for (u32 kind = 0; kind < N; ++kind)
		{
			for (s32 i = 0; i < someLists[kind].Count(); ++i)
			{
				const R& record = *someLists[kind][i];
				PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(record.GetTypeName(), record.GetInstanceId());
				if (!member)
					return false;
				member->AddIntParameter("type", s32(kind));
			}
		}
		return true;
	}

	// The kind of a saved record of type R; false (logged) for another type
	// or a kind out of range.
	template <typename R>
	bool locSavedKind(const char* aStore, const PLCO_PersistentDynamicMember& aMember, u32 aKindCount, u32& aKind)
	{
		if (std::strcmp(aMember.GetTypeName(), R::ourPersistentTypeName) != 0)
		{
			QC_ERROR("%s::CreateDynamicMember(): unknown member type %s", aStore, aMember.GetTypeName());
			return false;
		}
		// For the six unit kinds a saved 5 is accepted and a saved 6 is refused. The output
		// argument is written only on success.
		const s32 kind = aMember.GetIntParameter("type");
		if (kind < 0 || u32(kind) >= aKindCount)
		{
			QC_ERROR("%s::CreateDynamicMember(): relation kind %d out of range", aStore, kind);
			return false;
		}
		aKind = u32(kind);
		return true;
	}

	bool locKindInRange(const char* aCall, u32 aKind, u32 aKindCount)
	{
		if (aKind < aKindCount)
			return true;
		QC_ERROR("%s: relation kind %u out of range", aCall, aKind);
		return false;
	}
}

PLG_UnitRelation::Relation::Relation(u32 anId)
	: PLCO_Persistent<Relation>(anId)
{
	// Both ids are registered before LoadMembers(), which can bring back only members it knows by
	// name.
	AddMemoryMember("myFirstUnit", &myFirstUnit);
	AddMemoryMember("mySecondUnit", &mySecondUnit);
	(void)LoadMembers();
}

PLG_UnitRelation::PLG_UnitRelation(PLG_PlayerContainer* somePlayers)
	: myPlayers(somePlayers)
{
	// The lists are set up before LoadMembers(), so that records added by CreateDynamicMember() go
	// into initialised lists.
	locInitLists(myRelations);
	(void)LoadMembers();
}

PLG_UnitRelation::~PLG_UnitRelation()
{
	for (QC_GrowingArray<Relation*>& list : myRelations)
		list.DeleteAll();
}

// A null unit matches any record, so two nulls match the whole list.
bool PLG_UnitRelation::PrivMatches(const Relation& aRelation, const PLG_Unit* aFirstUnit, const PLG_Unit* aSecondUnit)
{
	return (!aFirstUnit || aRelation.myFirstUnit == aFirstUnit->GetUnitId()) &&
		(!aSecondUnit || aRelation.mySecondUnit == aSecondUnit->GetUnitId());
}

bool PLG_UnitRelation::CreateRelation(u32 aKind, const PLG_Unit* aFirstUnit, const PLG_Unit* aSecondUnit)
{
	if (!locKindInRange("PLG_UnitRelation::CreateRelation()", aKind, NUM_KINDS))
		return false;
	if (!aFirstUnit || !aSecondUnit)
	{
		QC_ERROR("PLG_UnitRelation::CreateRelation(): relation of kind %u without both units", aKind);
		return false;
	}
	Relation* relation = new Relation();
	relation->myFirstUnit = aFirstUnit->GetUnitId();
	relation->mySecondUnit = aSecondUnit->GetUnitId();
	// No search for an equal record is made: creating the same pair twice stores two records and
	// sends two events, and one RemoveRelations() call deletes both.
	myRelations[aKind].Add(relation);
	if (myPlayers)
		myPlayers->CreateUnitRelation(u8(aKind), relation->myFirstUnit, relation->mySecondUnit);
	return true;
}

s32 PLG_UnitRelation::RemoveRelations(u32 aKind, const PLG_Unit* aFirstUnit, const PLG_Unit* aSecondUnit)
{
	if (!locKindInRange("PLG_UnitRelation::RemoveRelations()", aKind, NUM_KINDS))
		return 0;
	const s32 removed = locRemoveWhere(myRelations[aKind],
		[aFirstUnit, aSecondUnit](const Relation& aRelation) { return PrivMatches(aRelation, aFirstUnit, aSecondUnit); });
	// The event carries the filter and not the deleted records: removing passengers 7 and 9 of
	// container 3 with a null second unit sends the ids 3 and 512 once.
	if (removed > 0 && myPlayers)
		myPlayers->DestroyUnitRelations(u8(aKind), locIdOf(aFirstUnit), locIdOf(aSecondUnit));
	return removed;
}

s32 PLG_UnitRelation::RemoveAllRelationsOfUnit(const PLG_Unit& aUnit)
{
	return RemoveAllRelationsOfUnit(aUnit.GetUnitId());
}

s32 PLG_UnitRelation::RemoveAllRelationsOfUnit(u16 aUnitId)
{
	// NO_UNIT is turned away here because it would match records in which an id was never set.
	if (aUnitId >= locNoUnit)
		return 0;
	s32 removed = 0;
	for (QC_GrowingArray<Relation*>& list : myRelations)
	{
		removed += locRemoveWhere(list,
			[aUnitId](const Relation& aRelation) { return aRelation.myFirstUnit == aUnitId || aRelation.mySecondUnit == aUnitId; });
	}
	if (removed > 0 && myPlayers)
		myPlayers->DestroyUnitRelations_Unit(aUnitId);
	return removed;
}

// The second unit comes before the first here and in the two queries below, the reverse of
// CreateRelation(). Both have the same type, so swapped arguments still compile. The index holds
// only until the next removal from the list, which may move another record there; it is left
// untouched when nothing is found.
bool PLG_UnitRelation::FindRelation(u32 aKind, const PLG_Unit* aSecondUnit, const PLG_Unit* aFirstUnit, s32& anIndex) const
{
	if (!locKindInRange("PLG_UnitRelation::FindRelation()", aKind, NUM_KINDS))
		return false;
	const QC_GrowingArray<Relation*>& list = myRelations[aKind];
	for (s32 i = 0; i < list.Count(); ++i)
	{
		if (PrivMatches(*list[i], aFirstUnit, aSecondUnit))
		{
			anIndex = i;
			return true;
		}
	}
	return false;
}

s32 PLG_UnitRelation::CountRelations(u32 aKind, const PLG_Unit* aSecondUnit, const PLG_Unit* aFirstUnit) const
{
	if (!locKindInRange("PLG_UnitRelation::CountRelations()", aKind, NUM_KINDS))
		return 0;
	s32 count = 0;
	const QC_GrowingArray<Relation*>& list = myRelations[aKind];
	for (s32 i = 0; i < list.Count(); ++i)
		count += PrivMatches(*list[i], aFirstUnit, aSecondUnit) ? 1 : 0;
	return count;
}

PLG_Unit* PLG_UnitRelation::GetRelatedUnit(u32 aKind, const PLG_Unit* aSecondUnit, const PLG_Unit* aFirstUnit) const
{
	if (!locKindInRange("PLG_UnitRelation::GetRelatedUnit()", aKind, NUM_KINDS))
		return nullptr;
	const QC_GrowingArray<Relation*>& list = myRelations[aKind];
	for (s32 i = 0; i < list.Count(); ++i)
	{
		const Relation& relation = *list[i];
		// Both tests are made on each record before the next one is read, so with two units given
		// the earliest record that matches either of them decides. With records (3, 7) and (5, 9),
		// first unit 5 and second unit 7, the first record matches on 7 and unit 3 is returned. A
		// null unit matches nothing here, unlike in PrivMatches().
		if (aFirstUnit && relation.myFirstUnit == aFirstUnit->GetUnitId())
			return locUnitOf(relation.mySecondUnit);
		if (aSecondUnit && relation.mySecondUnit == aSecondUnit->GetUnitId())
			return locUnitOf(relation.myFirstUnit);
	}
	return nullptr;
}

bool PLG_UnitRelation::SendToPlayer(PLCO_IPlayer& aPlayer) const
{
	for (u32 kind = 0; kind < NUM_KINDS; ++kind)
	{
		for (s32 i = 0; i < myRelations[kind].Count(); ++i)
		{
			const Relation& relation = *myRelations[kind][i];
			// Stops at the first refusal, so the player may already have received some of the
			// records.
			if (!aPlayer.CreateUnitRelation(u8(kind), relation.myFirstUnit, relation.mySecondUnit))
				return false;
		}
	}
	return true;
}

bool PLG_UnitRelation::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	return locPersistLists(myRelations, aLump);
}

bool PLG_UnitRelation::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	u32 kind = 0;
	if (!locSavedKind<Relation>(ourPersistentTypeName, aMember, NUM_KINDS, kind))
		return false;
	// Only the key is passed on; the constructor registers the ids and loads them. The players are
	// not told.
	myRelations[kind].Add(new Relation(aMember.GetKey()));
	return true;
}

// The lookup pointer is not registered as a saved member, so each place that makes a record has to
// pass it in, loading included.
PLG_BuildingRelation::Relation::Relation(u32 anId, const PLG_BuildingLookup* someBuildings)
	: PLCO_Persistent<Relation>(anId)
	, myBuildings(someBuildings)
{
	AddMemoryMember("myUnit", &myUnit);
	AddMemoryMember("myBuilding", &myBuilding);
	(void)LoadMembers();
}

PLG_BuildingRelation::PLG_BuildingRelation(PLG_PlayerContainer* somePlayers, const PLG_BuildingLookup* someBuildings)
	: myPlayers(somePlayers)
	, myBuildings(someBuildings)
{
	locInitLists(myRelations);
	(void)LoadMembers();
}

PLG_BuildingRelation::~PLG_BuildingRelation()
{
	for (QC_GrowingArray<Relation*>& list : myRelations)
		list.DeleteAll();
}

bool PLG_BuildingRelation::CreateRelation(u32 aKind, const PLG_Unit* aUnit, s32 aBuildingId)
{
	if (!locKindInRange("PLG_BuildingRelation::CreateRelation()", aKind, NUM_KINDS))
		return false;
	// Building id 0 is refused because the remove and query calls read it as "any building".
	if (!aUnit || aBuildingId == NO_BUILDING)
	{
		QC_ERROR("PLG_BuildingRelation::CreateRelation(): relation of kind %u without a unit and a building", aKind);
		return false;
	}
	Relation* relation = new Relation(0, myBuildings);
	relation->myUnit = aUnit->GetUnitId();
	relation->myBuilding = aBuildingId;
	myRelations[aKind].Add(relation);
	if (myPlayers)
		myPlayers->CreateBuildingRelation(u8(aKind), relation->myUnit, aBuildingId);
	return true;
}

// Works on ids and not on a unit pointer, so that it also serves a caller that has only the id.
// NO_UNIT and NO_BUILDING each match everything. The kind is not checked here; callers must do
// that.
s32 PLG_BuildingRelation::PrivRemove(u32 aKind, u16 aUnitId, s32 aBuildingId)
{
	return locRemoveWhere(myRelations[aKind], [aUnitId, aBuildingId](const Relation& aRelation) {
		return (aUnitId == locNoUnit || aRelation.myUnit == aUnitId) && (aBuildingId == NO_BUILDING || aRelation.myBuilding == aBuildingId);
	});
}

s32 PLG_BuildingRelation::RemoveRelations(u32 aKind, const PLG_Unit* aUnit, s32 aBuildingId)
{
	if (!locKindInRange("PLG_BuildingRelation::RemoveRelations()", aKind, NUM_KINDS))
		return 0;
	const s32 removed = PrivRemove(aKind, locIdOf(aUnit), aBuildingId);
	if (removed > 0 && myPlayers)
		myPlayers->DestroyBuildingRelations(u8(aKind), locIdOf(aUnit), aBuildingId);
	return removed;
}

s32 PLG_BuildingRelation::RemoveAllRelationsOfUnit(const PLG_Unit& aUnit)
{
	return RemoveAllRelationsOfUnit(aUnit.GetUnitId());
}

s32 PLG_BuildingRelation::RemoveAllRelationsOfUnit(u16 aUnitId)
{
	// This guard matters more than in the unit store: PrivRemove() reads NO_UNIT as "any", so
	// passing it on would empty both lists.
	if (aUnitId >= locNoUnit)
		return 0;
	s32 removed = 0;
	for (u32 kind = 0; kind < NUM_KINDS; ++kind)
		removed += PrivRemove(kind, aUnitId, NO_BUILDING);
	// One event covers both kinds, sent after both lists have been cleared of the unit.
	if (removed > 0 && myPlayers)
		myPlayers->DestroyBuildingRelations_Unit(aUnitId);
	return removed;
}

bool PLG_BuildingRelation::HasRelation(u32 aKind, const PLG_Unit* aUnit, s32 aBuildingId) const
{
	if (!locKindInRange("PLG_BuildingRelation::HasRelation()", aKind, NUM_KINDS))
		return false;
	const QC_GrowingArray<Relation*>& list = myRelations[aKind];
	for (s32 i = 0; i < list.Count(); ++i)
	{
		if ((!aUnit || list[i]->myUnit == aUnit->GetUnitId()) && (aBuildingId == NO_BUILDING || list[i]->myBuilding == aBuildingId))
			return true;
	}
	return false;
}

PLG_Building* PLG_BuildingRelation::GetRelatedBuilding(u32 aKind, const PLG_Unit& aUnit) const
{
	if (!locKindInRange("PLG_BuildingRelation::GetRelatedBuilding()", aKind, NUM_KINDS))
		return nullptr;
	const QC_GrowingArray<Relation*>& list = myRelations[aKind];
	for (s32 i = 0; i < list.Count(); ++i)
	{
		// The first record of the unit settles the answer: if its building is not found, later
		// records are not tried.
		if (list[i]->myUnit == aUnit.GetUnitId())
			return list[i]->myBuildings ? list[i]->myBuildings->FindBuilding(list[i]->myBuilding) : nullptr;
	}
	return nullptr;
}

// Looks at ResidentOf only, so a unit still on its way in is not returned. The id is compared
// exactly; NO_BUILDING is no wildcard here.
PLG_Unit* PLG_BuildingRelation::GetUnitInBuilding(s32 aBuildingId) const
{
	const QC_GrowingArray<Relation*>& list = myRelations[ResidentOf];
	for (s32 i = 0; i < list.Count(); ++i)
	{
		if (list[i]->myBuilding == aBuildingId)
			return locUnitOf(list[i]->myUnit);
	}
	return nullptr;
}

bool PLG_BuildingRelation::SendToPlayer(PLCO_IPlayer& aPlayer) const
{
	for (u32 kind = 0; kind < NUM_KINDS; ++kind)
	{
		for (s32 i = 0; i < myRelations[kind].Count(); ++i)
		{
			const Relation& relation = *myRelations[kind][i];
			if (!aPlayer.CreateBuildingRelation(u8(kind), relation.myUnit, relation.myBuilding))
				return false;
		}
	}
	return true;
}

bool PLG_BuildingRelation::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	return locPersistLists(myRelations, aLump);
}

bool PLG_BuildingRelation::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	u32 kind = 0;
	if (!locSavedKind<Relation>(ourPersistentTypeName, aMember, NUM_KINDS, kind))
		return false;
	// Passes on the store's own lookup, which the saved data does not contain, so that
	// GetRelatedBuilding() works on loaded records too.
	myRelations[kind].Add(new Relation(aMember.GetKey(), myBuildings));
	return true;
}
