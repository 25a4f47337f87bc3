// PLP_UnitRelations: the player view's unit-unit relation store, six lists
// of (first unit, second unit) pairs by relation kind as the game sends them
// (list 1: a unit leaving its carrier, with the carrier second; list 2:
// carrier and carried unit). The unit events add and remove pairs; the
// units, the table and the squads read them. AddRelation, RemoveRelations
// and RemoveAllRelationsOf also show what the pairs mean (PLP_Container.cpp):
// a unit boarding a carrier (list 2) hides in it and reappears when it
// leaves; a repairer and the repaired unit (list 4) play their repair
// animations.
//
// Main thread only.
#pragma once

#include "QC_Types.h"

#include <functional>
#include <utility>
#include <vector>

class PLP_Unit;

class PLP_UnitRelations
{
public:
	enum : u32
	{
		NUM_LISTS = 6,
		ANY_UNIT = 0xFFFF,
	};
	using Pair = std::pair<u16, u16>;

	// False for a list index of 6 or more.
	bool Add(u32 aList, u16 aFirst, u16 aSecond)
	{
		if (aList >= NUM_LISTS)
			return false;
		myLists[aList].emplace_back(aFirst, aSecond);
		return true;
	}
	// Removes every pair of the list that matches both units (ANY_UNIT
	// matches any); the number removed.
	u32 Remove(u32 aList, u16 aFirst, u16 aSecond)
	{
		if (aList >= NUM_LISTS)
			return 0;
		std::vector<Pair>& list = myLists[aList];
		const size_t before = list.size();
		std::erase_if(list, [&](const Pair& aPair) {
			return (aFirst == ANY_UNIT || aPair.first == aFirst) && (aSecond == ANY_UNIT || aPair.second == aSecond);
		});
		return u32(before - list.size());
	}
	// Adds the pair and shows it (boarding, repair start); false for a list
	// index of 6 or more.
	bool AddRelation(u32 aList, u16 aFirst, u16 aSecond);
	// Removes every matching pair (ANY_UNIT matches any), each shown as it
	// goes (leaving, repair end); the last pair takes a freed place. The
	// number removed.
	u32 RemoveRelations(u32 aList, u16 aFirst, u16 aSecond);
	// The same for every pair of every list in which aUnit stands.
	void RemoveAllRelationsOf(u16 aUnit);
	bool Has(u32 aList, u16 aFirst, u16 aSecond) const
	{
		if (aList >= NUM_LISTS)
			return false;
		for (const Pair& pair : myLists[aList])
			if ((aFirst == ANY_UNIT || pair.first == aFirst) && (aSecond == ANY_UNIT || pair.second == aSecond))
				return true;
		return false;
	}
	// What was shown: boardings, leavings, the all-aboard reports of the
	// local player's squads.
	u32 myBoardings = 0;
	u32 myLeavings = 0;
	u32 myAllAboardReports = 0;
	// The voice of an all-aboard report, given the unit that boarded last
	// (the view's unit voice feedback; none: only counted).
	std::function<void(PLP_Unit&)> myAllAboardVoice;
	// The local player's boardings and leavings told to the game as player
	// actions (ENTER_VEHICLE, EXIT_VEHICLE); none: not told.
	std::function<void(u32)> myPlayerAction;
	enum : u32
	{
		ACTION_ENTER_VEHICLE = 36,
		ACTION_EXIT_VEHICLE = 37,
	};

	// Removes every pair of every list in which aUnit stands.
	void RemoveUnit(u16 aUnit)
	{
		for (std::vector<Pair>& list : myLists)
			std::erase_if(list, [&](const Pair& aPair) { return aPair.first == aUnit || aPair.second == aUnit; });
	}
	bool IsFirst(u32 aList, u16 aUnit) const
	{
		if (aList >= NUM_LISTS)
			return false;
		for (const Pair& pair : myLists[aList])
			if (pair.first == aUnit)
				return true;
		return false;
	}
	bool IsSecond(u32 aList, u16 aUnit) const
	{
		return FindFirstOf(aList, aUnit) != ANY_UNIT;
	}
	// The first unit of the first pair of the list whose second unit is
	// aUnit; ANY_UNIT when none is.
	u16 FindFirstOf(u32 aList, u16 aUnit) const
	{
		if (aList >= NUM_LISTS)
			return ANY_UNIT;
		for (const Pair& pair : myLists[aList])
			if (pair.second == aUnit)
				return pair.first;
		return ANY_UNIT;
	}
	const std::vector<Pair>& GetList(u32 aList) const { return myLists[aList < NUM_LISTS ? aList : 0]; }

private:
	void PrivBoard(class PLP_Unit& aCarrier, class PLP_Unit& aUnit);
	void PrivLeave(u32 aList, u16 aFirst, u16 aSecond);

	std::vector<Pair> myLists[NUM_LISTS];
};
