// The player view's store of unit-building relations: two growable arrays of
// (unit, building) pairs, index = relation type (0 a plain link, 1 the unit
// is inside the building as an occupant). Each array starts with room for
// 25 pairs and grows by 10. Pairs are unique only by the callers'
// discipline: a relation created twice is stored twice.
//
// A pair names its unit by client unit id (0 to 511) and its building by
// the building's key, as the relation events give them. For type 1 the
// store tells the building's occupants and the in-game input what changed
// through its Occupants (the view's building container and UI handler).
//
// Removal is unordered: the last pair moves into the freed place and that
// place is examined again. Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

class PLP_BuildingRelations
{
public:
	enum : u32
	{
		TYPE_LINK = 0,
		TYPE_OCCUPANT = 1,
		NUM_TYPES = 2,
		INITIAL_ROOM = 25,
		GROW_STEP = 10,
	};
	// "None" for the filters of RemoveBuildingRelations: a unit id of 512 or
	// more names no unit, building key 0 no building.
	static constexpr u16 NO_UNIT = 512;
	static constexpr s32 NO_BUILDING = 0;

	struct Pair
	{
		u16 myUnit;
		s32 myBuilding;
	};

	// What a type-1 change tells the building and the in-game input.
	class Occupants
	{
	public:
		// The building takes the units as occupants; the input learns that
		// the unit entered the building.
		virtual void AddOccupants(s32 aBuilding, u32 aCount, const u16* someUnits) = 0;
		virtual void UnitEnteredBuilding(u16 aUnit, s32 aBuilding) = 0;
		// The building releases the unit and shows it again (its squad
		// leaves the building when no other member is inside).
		virtual void RemoveOccupant(s32 aBuilding, u16 aUnit) = 0;
		// The building drops the unit without showing it again.
		virtual void RemoveOccupantQuiet(s32 aBuilding, u16 aUnit) = 0;

	protected:
		~Occupants() = default;
	};

	// anOccupants (not owned) may be null: then type 1 changes only the store.
	explicit PLP_BuildingRelations(Occupants* anOccupants);
	// The buildings of a loaded match take over (null: only the store).
	void SetOccupants(Occupants* anOccupants) { myOccupants = anOccupants; }
	PLP_BuildingRelations(const PLP_BuildingRelations&) = delete;
	PLP_BuildingRelations& operator=(const PLP_BuildingRelations&) = delete;

	// Appends (aUnit, aBuilding) to the array of aType; false (logged) for a
	// type other than 0 and 1.
	bool AddBuildingRelation(u32 aType, s32 aBuilding, u16 aUnit);
	// Removes every pair of aType's array whose unit is aUnit (any unit for
	// NO_UNIT and above) and whose building is aBuilding (any building for
	// NO_BUILDING); then for type 1 with a unit and a building, the building
	// releases the unit once, whether or not a pair was found. False
	// (logged) for a type other than 0 and 1.
	bool RemoveBuildingRelations(u32 aType, s32 aBuilding, u16 aUnit);
	// Every pair of aUnit, type 0 then type 1; each type-1 pair first makes
	// its building drop the unit quietly.
	void RemoveUnitBuildingRelations(u16 aUnit);
	// True when some pair of aType's array names aUnit.
	bool HasBuildingRelation(u32 aType, u16 aUnit) const;

	const QC_GrowingArray<Pair>& GetPairs(u32 aType) const { return myPairs[aType < NUM_TYPES ? aType : 0]; }

private:
	void PrivRemoveAt(QC_GrowingArray<Pair>& somePairs, s32 anIndex);

	Occupants* myOccupants;
	QC_GrowingArray<Pair> myPairs[NUM_TYPES];
};
