#include "TVNP_ReinforcementOrder.h"

#include <algorithm>

bool TVNP_ReinforcementOrder::CanAdd(const PLCO_UnitType* aType, s32 aCredits, s32 aReserved) const
{
	if (!aType)
		return false;
	const bool knownFlag = std::any_of(myEntries.begin(), myEntries.end(),
		[aType](const Entry& anEntry) { return anEntry.myType == aType && !anEntry.IsEmpty(); });
	if (!knownFlag && myOrderedTypeCount >= ourMaxEntries)
		return false;
	if (aCredits - GetPrice(*aType) - aReserved < 0)
		return false;
	return !IsLimited(*aType) || GetLimitLeft(*aType) >= GetUnitsInOrder(aType) + 1;
}

bool TVNP_ReinforcementOrder::Add(PLCO_UnitType* aType, s32 aCredits, std::vector<PLCO_UnitType*>& aList, s32& aReserved)
{
	if (!CanAdd(aType, aCredits, aReserved))
		return false;
	aReserved += GetPrice(*aType);
	aList.push_back(aType);
	auto it = std::find_if(myEntries.begin(), myEntries.end(),
		[aType](const Entry& anEntry) { return anEntry.myType == aType && !anEntry.IsEmpty(); });
	if (it != myEntries.end())
		++it->myCount;
	else
		myEntries[size_t(myOrderedTypeCount)] = { aType, 1 };
	PrivCompact();
	return true;
}

bool TVNP_ReinforcementOrder::Remove(const PLCO_UnitType* aType, std::vector<PLCO_UnitType*>& aList, s32& aReserved)
{
	if (!aType || myOrderedTypeCount < 1)
		return false;
	auto it = std::find_if(myEntries.begin(), myEntries.end(),
		[aType](const Entry& anEntry) { return anEntry.myType == aType && !anEntry.IsEmpty(); });
	if (it == myEntries.end())
	{
		PrivCompact();
		return false;
	}
	aReserved -= GetPrice(*aType);
	if (auto inList = std::find(aList.begin(), aList.end(), aType); inList != aList.end())
		aList.erase(inList);
	if (--it->myCount <= 0)
		*it = Entry{};
	PrivCompact();
	return true;
}

void TVNP_ReinforcementOrder::Clear(std::vector<PLCO_UnitType*>& aList, s32& aReserved)
{
	Forget();
	aList.clear();
	aReserved = 0;
}

void TVNP_ReinforcementOrder::Forget()
{
	myEntries.fill(Entry{});
	PrivCompact();
}

s32 TVNP_ReinforcementOrder::GetUnitsInOrder(const PLCO_UnitType* aType) const
{
	s32 units = 0;
	for (const Entry& entry : myEntries)
		if (entry.myType == aType && !entry.IsEmpty())
			units += entry.myCount;
	return units;
}

void TVNP_ReinforcementOrder::PrivCompact()
{
	std::stable_partition(myEntries.begin(), myEntries.end(), [](const Entry& anEntry) { return !anEntry.IsEmpty(); });
	myOrderedTypeCount = 0;
	for (Entry& entry : myEntries)
	{
		if (entry.IsEmpty())
			entry = Entry{};
		else
			++myOrderedTypeCount;
	}
}
