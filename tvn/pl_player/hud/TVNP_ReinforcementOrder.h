// TVNP_ReinforcementOrder: the reinforcements menu's order, kept beside the
// UI handler's reinforcement list and held-back credits: up to 32 entries
// {unit type, units}, the non-empty ones first in the order they were
// first bought. Each unit in the order is in the list, counted in its entry
// and its price is in the held-back credits; the order keeps the three in
// step. The units of a type in the order are counted here (the unit type,
// shared with the game and the computer players, is not written).
//
// What a type costs and whether it is limited (with its units left) the
// order asks through its Prices. A purchase that the credits, the limit or
// the 32 entries do not allow does nothing. Main thread only.
#pragma once

#include "QC_Types.h"

#include <array>
#include <functional>
#include <vector>

class PLCO_UnitType;

class TVNP_ReinforcementOrder
{
public:
	static constexpr s32 ourMaxEntries = 32;

	struct Entry
	{
		PLCO_UnitType* myType = nullptr;
		s32 myCount = 0;
		bool IsEmpty() const { return !myType || myCount <= 0; }
	};
	// The price of a type for the menu's role, whether it is limited for
	// that role and the units of it left (empty: price 0, not limited).
	struct Prices
	{
		std::function<s32(const PLCO_UnitType&)> myPrice;
		std::function<bool(const PLCO_UnitType&)> myLimited;
		std::function<s32(const PLCO_UnitType&)> myLimitLeft;
	};

	explicit TVNP_ReinforcementOrder(Prices somePrices) : myPrices(std::move(somePrices)) {}

	// One more unit may be bought with aCredits while aReserved are held
	// back (the credits, the limit, a free entry for a new type).
	bool CanAdd(const PLCO_UnitType* aType, s32 aCredits, s32 aReserved) const;
	// One unit more: appended to aList, its price to aReserved; false when
	// not allowed (nothing changed).
	bool Add(PLCO_UnitType* aType, s32 aCredits, std::vector<PLCO_UnitType*>& aList, s32& aReserved);
	// One unit less: its first occurrence leaves aList, its price leaves
	// aReserved; false when the type is not in the order.
	bool Remove(const PLCO_UnitType* aType, std::vector<PLCO_UnitType*>& aList, s32& aReserved);
	// Every entry emptied; aList emptied and aReserved 0.
	void Clear(std::vector<PLCO_UnitType*>& aList, s32& aReserved);
	// The entries emptied without touching a list (the list went to the
	// spawner).
	void Forget();

	// The units of aType in the order.
	s32 GetUnitsInOrder(const PLCO_UnitType* aType) const;
	// The entries with a type and units.
	s32 GetOrderedTypeCount() const { return myOrderedTypeCount; }
	const Entry& GetEntry(s32 anIndex) const { return myEntries[size_t(anIndex)]; }
	s32 GetPrice(const PLCO_UnitType& aType) const { return myPrices.myPrice ? myPrices.myPrice(aType) : 0; }
	bool IsLimited(const PLCO_UnitType& aType) const { return myPrices.myLimited && myPrices.myLimited(aType); }
	s32 GetLimitLeft(const PLCO_UnitType& aType) const { return myPrices.myLimitLeft ? myPrices.myLimitLeft(aType) : 0; }

private:
	// Empty entries move behind the others, which keep their order.
	void PrivCompact();

	Prices myPrices;
	std::array<Entry, ourMaxEntries> myEntries{};
	s32 myOrderedTypeCount = 0;
};
