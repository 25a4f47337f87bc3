// TVNG_SquadContainer: maps each squad id to the list of its live units, in
// the order they joined, so that the game, abilities, resupply, the AI and
// scripts find a unit's squad mates quickly; and hands out new squad ids.
//
// Owned by the unit container. Only the id counter is saved ("ourNextSquadId",
// starting at 1); the lists are rebuilt as units are created and loaded. The
// units are not owned: a unit leaves its squad before it is destroyed.
//
// Squad ids reach the container from client commands, so a look-up of an id
// never seen (GetUnitsInSquad, GetSquadSize, RemoveFromSquad) finds nothing
// and adds nothing; only SetUnitSquad makes a squad's list. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_GrowingArray.h"
#include "QC_HashMap.h"
#include "QC_Types.h"

class TVNG_ISquadMember;

class TVNG_SquadContainer : public PLCO_Persistent<TVNG_SquadContainer>
{
public:
	static constexpr const char* ourPersistentTypeName = "TVNG_SquadContainer";
	typedef QC_GrowingArray<TVNG_ISquadMember*> UnitList;

	// No squads, next id 1; takes the saved counter while a load runs.
	TVNG_SquadContainer();
	~TVNG_SquadContainer() override;

	// Empties aResult and appends every unit of the squad; the count.
	s32 GetUnitsInSquad(UnitList& aResult, s32 aSquadId) const;
	// Empties aResult and appends aUnit's squad mates, aUnit left out; the
	// count; 0 for no unit.
	s32 GetUnitsInSquad(const TVNG_ISquadMember* aUnit, UnitList& aResult) const;
	// The number of units in aUnit's squad (aUnit counted); 0 for no unit.
	s32 GetSquadSize(const TVNG_ISquadMember* aUnit) const;
	// The number of units in the squad; 0 for a squad without units.
	s32 GetSquadSize(s32 aSquadId) const;
	// Takes aUnit out of its current squad's list, gives it aSquadId and
	// appends it to that squad's list.
	void SetUnitSquad(TVNG_ISquadMember* aUnit, s32 aSquadId);
	// Gives aUnit the next squad id through SetUnitSquad; nothing for no unit.
	void AssignNewSquad(TVNG_ISquadMember* aUnit);
	// Takes aUnit out of its squad's list; its squad id stays.
	void RemoveFromSquad(TVNG_ISquadMember* aUnit);
	// The next squad id, counted as given out (for a squad whose units are
	// made with their id).
	s32 TakeNextSquadId() { return myNextSquadId++; }
	s32 GetNextSquadId() const { return myNextSquadId; }
	// The number of squads that have a list.
	u32 GetSquadCount() const { return mySquads.Count(); }

private:
	const UnitList* PrivFind(s32 aSquadId) const;

	QC_HashMap<s32, UnitList*> mySquads;
	s32 myNextSquadId;
};
