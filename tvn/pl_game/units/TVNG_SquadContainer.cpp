/*
 * Keeps each squad as a heap-allocated list, made when its first unit joins and freed only with
 * the container, so a squad that has lost its units still counts in GetSquadCount. A unit's own
 * squad id is the key to its list, which ties every removal to the id the unit holds at that
 * moment. Look-ups copy into the caller's array, so the caller can change squads while walking the
 * result.
 */
#include "TVNG_SquadContainer.h"

#include "QC_Debug.h"
#include "TVNG_ISquadMember.h"

namespace
{
	const s32 locListRoom = 6;
	const s32 locListStep = 2;

	// Copies aList into aResult (emptied first), leaving out aSkipped; the
	// count copied.
	s32 CopySquad(const TVNG_SquadContainer::UnitList* aList, TVNG_SquadContainer::UnitList& aResult, const TVNG_ISquadMember* aSkipped)
	{
		(void)aResult.SetSize(0);
		if (!aList)
			return 0;
		for (TVNG_ISquadMember* unit : *aList)
		{
			if (!unit)
			{
				QC_ERROR("Failed to add a unit from squad container, should never happen!");
				continue;
			}
			if (unit != aSkipped)
				(void)aResult.Add(unit);
		}
		return aResult.Count();
	}
}

TVNG_SquadContainer::TVNG_SquadContainer()
	: myNextSquadId(1)
{
	AddMemoryMember("ourNextSquadId", &myNextSquadId);
	LoadMembers();
}

TVNG_SquadContainer::~TVNG_SquadContainer()
{
	for (u32 slot = 0; slot < mySquads.GetSize(); ++slot)
	{
		// Only the lists are freed; the units in them belong to others.
		if (mySquads.IsUsed(slot))
			delete mySquads.GetValue(slot);
	}
}

const TVNG_SquadContainer::UnitList* TVNG_SquadContainer::PrivFind(s32 aSquadId) const
{
	UnitList* list = nullptr;
	return mySquads.Find(aSquadId, list) ? list : nullptr;
}

s32 TVNG_SquadContainer::GetUnitsInSquad(UnitList& aResult, s32 aSquadId) const
{
	return CopySquad(PrivFind(aSquadId), aResult, nullptr);
}

s32 TVNG_SquadContainer::GetUnitsInSquad(const TVNG_ISquadMember* aUnit, UnitList& aResult) const
{
	if (!aUnit)
	{
		(void)aResult.SetSize(0);
		return 0;
	}
	return CopySquad(PrivFind(aUnit->GetSquadId()), aResult, aUnit);
}

s32 TVNG_SquadContainer::GetSquadSize(const TVNG_ISquadMember* aUnit) const
{
	return aUnit ? GetSquadSize(aUnit->GetSquadId()) : 0;
}

s32 TVNG_SquadContainer::GetSquadSize(s32 aSquadId) const
{
	const UnitList* list = PrivFind(aSquadId);
	return list ? list->Count() : 0;
}

void TVNG_SquadContainer::SetUnitSquad(TVNG_ISquadMember* aUnit, s32 aSquadId)
{
	if (!aUnit)
		return;
	// Must come before SetSquadId: the removal finds the list by the unit's present id, and would
	// otherwise search the new squad and leave the unit in the old one. Setting the same squad
	// again moves the unit to the end of its list.
	RemoveFromSquad(aUnit);
	aUnit->SetSquadId(aSquadId);
	// A reference into the map, so assigning the new list below also stores it there.
	UnitList*& list = mySquads.GetOrAdd(aSquadId);
	if (!list)
	{
		list = new UnitList();
		(void)list->Init(locListRoom, locListStep);
	}
	(void)list->Add(aUnit);
}

void TVNG_SquadContainer::AssignNewSquad(TVNG_ISquadMember* aUnit)
{
	if (!aUnit)
		return;
	SetUnitSquad(aUnit, TakeNextSquadId());
}

void TVNG_SquadContainer::RemoveFromSquad(TVNG_ISquadMember* aUnit)
{
	if (!aUnit)
		return;
	UnitList* list = nullptr;
	if (mySquads.Find(aUnit->GetSquadId(), list))
		(void)list->RemoveInOrder(aUnit);
}
