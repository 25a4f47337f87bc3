// The relation stores of a match: which units are bound to each other
// (PLG_UnitRelation: boarding, leaving and riding in a transport, repair
// orders and repairs, following) and which units are bound to buildings
// (PLG_BuildingRelation: entering a building, living in it).
//
// A relation is a small persistent record of ids, never pointers: unit ids
// (NO_UNIT when not set) and building ids (NO_BUILDING when not set). Each
// kind has its own list; the order within a list is not kept (a deletion
// moves the last record into the gap) and duplicates are stored as given.
// Every creation and deletion is mirrored to every player through the
// player container. The stores only record; they never move or change
// units. Removing a unit from the unit container deletes every relation it
// takes part in.
//
// Persistence: the store writes one dynamic member per record, of the
// record's type name and keyed by its instance id, with the integer
// parameter "type" (the kind); the record saves its own ids as raw members.
//
// The game owns one store of each; the records are the store's; the player
// container and the building lookup are borrowed (null: no events, no
// buildings found). Simulation thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"

class PLCO_IPlayer;
class PLG_Building;
class PLG_PlayerContainer;
class PLG_Unit;

// Turns a building id back into the building; the building container
// implements it.
class PLG_BuildingLookup
{
public:
	virtual ~PLG_BuildingLookup() = default;
	// The building of the id; null when there is none.
	virtual PLG_Building* FindBuilding(s32 aBuildingId) const = 0;
};

class PLG_UnitRelation : public PLCO_Persistent<PLG_UnitRelation>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_UnitRelation";

	enum : u16
	{
		NO_UNIT = 512,
	};
	enum Kind : u32
	{
		QueuedLoad = 0,    // container unit, passenger ordered to board
		Exiting = 1,       // unit leaving, container unit
		Contained = 2,     // container unit, passenger inside
		RepairOrdered = 3, // repairer, target
		Repairing = 4,     // repairer in reach, target
		Following = 5,     // follower, followed unit
		NUM_KINDS = 6,
	};

	class Relation : public PLCO_Persistent<Relation>
	{
	public:
		static constexpr const char* ourPersistentTypeName = "PLG_UnitRelation::Relation";

		// Registers "myFirstUnit" and "mySecondUnit" and takes them back
		// during a load.
		explicit Relation(u32 anId = 0);

		u16 myFirstUnit = NO_UNIT;
		u16 mySecondUnit = NO_UNIT;
	};

	explicit PLG_UnitRelation(PLG_PlayerContainer* somePlayers);
	// Deletes every record without player events.
	~PLG_UnitRelation() override;
	PLG_UnitRelation(const PLG_UnitRelation&) = delete;
	PLG_UnitRelation& operator=(const PLG_UnitRelation&) = delete;

	// Appends a record of both units' ids and tells every player. False
	// (logged, nothing stored) for a kind out of range or a null unit.
	bool CreateRelation(u32 aKind, const PLG_Unit* aFirstUnit, const PLG_Unit* aSecondUnit);
	// Deletes every record of the kind that matches the units given (null:
	// any); players are told once when something was deleted. The number
	// deleted.
	s32 RemoveRelations(u32 aKind, const PLG_Unit* aFirstUnit, const PLG_Unit* aSecondUnit);
	// Deletes every record of every kind the unit takes part in; players are
	// told once when something was deleted. The number deleted.
	s32 RemoveAllRelationsOfUnit(const PLG_Unit& aUnit);
	s32 RemoveAllRelationsOfUnit(u16 aUnitId);

	// The index of the first record of the kind matching the units given
	// (null: any); false when none.
	bool FindRelation(u32 aKind, const PLG_Unit* aSecondUnit, const PLG_Unit* aFirstUnit, s32& anIndex) const;
	s32 CountRelations(u32 aKind, const PLG_Unit* aSecondUnit, const PLG_Unit* aFirstUnit) const;
	// The first record of the kind whose first id is aFirstUnit's gives its
	// second unit, else one whose second id is aSecondUnit's gives its first
	// unit, looked up in the unit container; null when nothing matches or
	// the related id is no unit.
	PLG_Unit* GetRelatedUnit(u32 aKind, const PLG_Unit* aSecondUnit, const PLG_Unit* aFirstUnit) const;

	// Every record, kind by kind, to a player that has finished loading;
	// false at the first refusal.
	bool SendToPlayer(PLCO_IPlayer& aPlayer) const;

	const QC_GrowingArray<Relation*>& GetRelations(u32 aKind) const { return myRelations[aKind < NUM_KINDS ? aKind : 0]; }

	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	// Takes records of the type "PLG_UnitRelation::Relation" with a "type"
	// below 6; false for anything else.
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

private:
	static bool PrivMatches(const Relation& aRelation, const PLG_Unit* aFirstUnit, const PLG_Unit* aSecondUnit);

	QC_GrowingArray<Relation*> myRelations[NUM_KINDS];
	PLG_PlayerContainer* myPlayers;
};

class PLG_BuildingRelation : public PLCO_Persistent<PLG_BuildingRelation>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_BuildingRelation";

	enum : s32
	{
		NO_BUILDING = 0,
	};
	enum Kind : u32
	{
		EnteringBuilding = 0, // the unit's resident part is on its way in
		ResidentOf = 1,       // the unit lives in the building
		NUM_KINDS = 2,
	};

	class Relation : public PLCO_Persistent<Relation>
	{
	public:
		static constexpr const char* ourPersistentTypeName = "PLG_BuildingRelation::Relation";

		// Registers "myUnit" and "myBuilding" and takes them back during a
		// load.
		Relation(u32 anId, const PLG_BuildingLookup* someBuildings);

		u16 myUnit = PLG_UnitRelation::NO_UNIT;
		s32 myBuilding = NO_BUILDING;
		const PLG_BuildingLookup* myBuildings;
	};

	PLG_BuildingRelation(PLG_PlayerContainer* somePlayers, const PLG_BuildingLookup* someBuildings);
	// Deletes every record without player events.
	~PLG_BuildingRelation() override;
	PLG_BuildingRelation(const PLG_BuildingRelation&) = delete;
	PLG_BuildingRelation& operator=(const PLG_BuildingRelation&) = delete;

	// Appends a record of the unit's and the building's ids and tells every
	// player. False (logged, nothing stored) for a kind out of range, a null
	// unit or no building id.
	bool CreateRelation(u32 aKind, const PLG_Unit* aUnit, s32 aBuildingId);
	// Deletes every record of the kind that matches the unit (null: any)
	// and the building (NO_BUILDING: any); players are told once when
	// something was deleted. The number deleted.
	s32 RemoveRelations(u32 aKind, const PLG_Unit* aUnit, s32 aBuildingId);
	s32 RemoveAllRelationsOfUnit(const PLG_Unit& aUnit);
	s32 RemoveAllRelationsOfUnit(u16 aUnitId);

	// Whether a record of the kind matches the unit (null: any) and the
	// building (NO_BUILDING: any).
	bool HasRelation(u32 aKind, const PLG_Unit* aUnit, s32 aBuildingId) const;
	// The building of the unit's first record of the kind; null when none
	// or when the building is not found.
	PLG_Building* GetRelatedBuilding(u32 aKind, const PLG_Unit& aUnit) const;
	// The unit of the first ResidentOf record of the building; null when
	// none or the id is no unit.
	PLG_Unit* GetUnitInBuilding(s32 aBuildingId) const;

	bool SendToPlayer(PLCO_IPlayer& aPlayer) const;

	const QC_GrowingArray<Relation*>& GetRelations(u32 aKind) const { return myRelations[aKind < NUM_KINDS ? aKind : 0]; }

	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	// Takes records of the type "PLG_BuildingRelation::Relation" with a
	// "type" below 2; false for anything else.
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

private:
	s32 PrivRemove(u32 aKind, u16 aUnitId, s32 aBuildingId);

	QC_GrowingArray<Relation*> myRelations[NUM_KINDS];
	PLG_PlayerContainer* myPlayers;
	const PLG_BuildingLookup* myBuildings;
};
