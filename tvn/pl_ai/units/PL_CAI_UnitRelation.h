// The relations between units and between units and buildings as one bot
// heard of them from the game (CreateUnitRelation, DestroyUnitRelations,
// CreateBuildingRelation, ...). The AI root owns one of each; the bot player
// hands it the events.
//
// Unit relations: six lists, one per kind of the game (0 ordered to board a
// container, 1 leaving it, 2 inside a container (the first unit carries the
// second), 3 repair ordered, 4 repairing, 5 following), of pairs {first,
// second}. New relations go to the front of their list.
// Building relations: two lists (0 entering a building, 1 inside it) of
// {unit, building id}; a removal moves the list's last record into the gap.
//
// Records hold unit ids, never unit pointers, and the object container drops
// every relation of a unit in the same call that deletes the unit, so no
// record outlives its unit or is inherited by the next unit of its id.
// Saved by the AI root ("PL_CAI_UnitRelation", "PL_CAI_BuildingRelation";
// see PL_CAI_AI.h): a loaded bot does not hear the relations again. Main
// thread only.
#pragma once

#include "QC_Types.h"

#include <vector>

class PL_CAI_GameObjectContainer;

class PL_CAI_UnitRelation
{
public:
	static constexpr s32 ourNumKinds = 6;
	// The first unit carries or holds the second.
	static constexpr s32 ourContainerKind = 2;
	static constexpr s32 ourRepairingKind = 4;
	static constexpr s32 ourNumBuildingKinds = 2;
	static constexpr s32 ourEnteringBuildingKind = 0;
	static constexpr s32 ourInsideBuildingKind = 1;
	// An open unit id in a removal: matches any unit.
	static constexpr u32 ourAnyUnit = 512;
	// An open building id in a removal (the game's "no building").
	static constexpr s32 ourAnyBuilding = 0;

	struct Relation
	{
		u16 myFirst = 0;
		u16 mySecond = 0;
	};
	struct BuildingRelation
	{
		u16 myUnit = 0;
		s32 myBuilding = 0;
	};

	// aUnits tells which units exist; borrowed, outlives this.
	explicit PL_CAI_UnitRelation(const PL_CAI_GameObjectContainer& aUnits);

	// False (nothing added) for a kind outside 0 to 5 or a unit that does
	// not exist (id at or above 512, empty slot).
	bool AddRelation(s32 aKind, u32 aFirst, u32 aSecond);
	// Removes the kind's relations whose first and second unit match; an id
	// at or above 512 or of an empty slot matches any unit. The number
	// removed.
	s32 RemoveRelations(s32 aKind, u32 aFirst, u32 aSecond);
	// Every relation of any kind in which the unit is first or second.
	s32 RemoveUnitRelations(u32 aUnit);
	// The number of relations of the kind whose first unit is aUnit.
	s32 CountAsFirst(s32 aKind, u32 aUnit) const;
	// The first relation of the kind whose second unit is aUnit; null when
	// none.
	const Relation* FindAsSecond(s32 aKind, u32 aUnit) const;
	// The kind's list, front first; empty for a kind out of range.
	const std::vector<Relation>& GetRelations(s32 aKind) const;

	// False for a kind outside 0 and 1 or a unit that does not exist.
	bool AddBuildingRelation(s32 aKind, u32 aUnit, s32 aBuilding);
	// Removes the kind's records of the unit (ourAnyUnit: any) and the
	// building (ourAnyBuilding: any); the number removed.
	s32 RemoveBuildingRelations(s32 aKind, u32 aUnit, s32 aBuilding);
	// Both lists' records of the unit; the number removed.
	s32 RemoveUnitBuildingRelations(u32 aUnit);
	bool HasBuildingRelation(s32 aKind, u32 aUnit, s32 aBuilding) const;
	const std::vector<BuildingRelation>& GetBuildingRelations(s32 aKind) const;

	void Clear();

private:
	bool PrivExists(u32 aUnit) const;

	const PL_CAI_GameObjectContainer& myUnits;
	std::vector<Relation> myRelations[ourNumKinds];
	std::vector<BuildingRelation> myBuildingRelations[ourNumBuildingKinds];
};
