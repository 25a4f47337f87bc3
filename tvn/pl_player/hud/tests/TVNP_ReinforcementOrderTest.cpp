// The reinforcements menu's order over unit types priced and limited by the
// test: what a purchase may add, and the order's entries, the UI handler's
// list and the held-back credits kept in step.
#include "TVNP_ReinforcementOrder.h"

#include "PLCO_UnitType.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
	class TVNP_ReinforcementOrderTest : public ::testing::Test
	{
	protected:
		static constexpr s32 ourTypes = 40;

		TVNP_ReinforcementOrderTest()
		{
			for (s32 i = 0; i < ourTypes; ++i)
				myTypes.push_back(std::make_unique<PLCO_UnitType>(u32(1000 + i), nullptr, nullptr, false));
		}
		PLCO_UnitType* T(s32 anIndex) { return myTypes[size_t(anIndex)].get(); }
		std::vector<std::pair<s32, s32>> Entries() const
		{
			std::vector<std::pair<s32, s32>> entries;
			for (s32 i = 0; i < TVNP_ReinforcementOrder::ourMaxEntries; ++i)
			{
				const TVNP_ReinforcementOrder::Entry& entry = myOrder.GetEntry(i);
				if (!entry.myType)
					continue;
				entries.emplace_back(s32(entry.myType->GetNameHash() - 1000), entry.myCount);
			}
			return entries;
		}
		std::vector<s32> List() const
		{
			std::vector<s32> list;
			for (const PLCO_UnitType* type : myList)
				list.push_back(s32(type->GetNameHash() - 1000));
			return list;
		}

		std::vector<std::unique_ptr<PLCO_UnitType>> myTypes;
		std::map<const PLCO_UnitType*, s32> myPrices;
		std::map<const PLCO_UnitType*, s32> myLeft;
		std::set<const PLCO_UnitType*> myLimited;
		TVNP_ReinforcementOrder myOrder{ TVNP_ReinforcementOrder::Prices{
			[this](const PLCO_UnitType& aType) { return myPrices.count(&aType) ? myPrices.at(&aType) : 0; },
			[this](const PLCO_UnitType& aType) { return myLimited.count(&aType) > 0; },
			[this](const PLCO_UnitType& aType) { return myLeft.count(&aType) ? myLeft.at(&aType) : 0; } } };
		std::vector<PLCO_UnitType*> myList;
		s32 myReserved = 0;
	};
}

// Each case buys (+n) and gives back (-n) units of the types 0 to 3 (prices
// 60, 10, 30, 0; type 1 limited with 2 left) with its credits, then looks at
// the order, the list, the held-back credits and what one more of type 0
// would do.
TEST_F(TVNP_ReinforcementOrderTest, PurchasesKeepTheOrderTheListAndTheHeldBackCreditsInStep)
{
	struct Case
	{
		const char* myName;
		s32 myCredits;
		std::vector<const char*> mySteps;
		std::vector<std::pair<s32, s32>> myEntries;
		std::vector<s32> myList;
		s32 myReserved;
		bool myOneMoreFlag;
	};
	const Case cases[] = {
		{ "with 100 credits the second of a 60-credit type adds nothing", 100, { "+0", "+0" }, { { 0, 1 } }, { 0 }, 60, false },
		{ "a limited type with 2 left is bought twice, not thrice", 1000, { "+1", "+1", "+1" }, { { 1, 2 } }, { 1, 1 }, 20, true },
		{ "giving a unit back returns its price", 100, { "+0", "+2", "-0" }, { { 2, 1 } }, { 2 }, 30, true },
		{ "the first entry emptied moves the others up", 1000, { "+0", "+1", "+2", "-0" }, { { 1, 1 }, { 2, 1 } }, { 1, 2 }, 40, true },
		{ "a type given back twice as often as bought", 1000, { "+2", "-2", "-2" }, {}, {}, 0, true },
		{ "a unit priced 0 costs nothing, even without credits", 0, { "+3", "+3" }, { { 3, 2 } }, { 3, 3 }, 0, false },
		{ "the list keeps the order of buying across entries", 1000, { "+0", "+2", "+0" }, { { 0, 2 }, { 2, 1 } }, { 0, 2, 0 }, 150, true },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		myOrder.Clear(myList, myReserved);
		myPrices = { { T(0), 60 }, { T(1), 10 }, { T(2), 30 }, { T(3), 0 } };
		myLimited = { T(1) };
		myLeft = { { T(1), 2 } };
		for (const char* step : c.mySteps)
		{
			PLCO_UnitType* type = T(step[1] - '0');
			if (step[0] == '-')
				(void)myOrder.Remove(type, myList, myReserved);
			else
				(void)myOrder.Add(type, c.myCredits, myList, myReserved);
		}
		EXPECT_EQ(Entries(), c.myEntries);
		EXPECT_EQ(List(), c.myList);
		EXPECT_EQ(myReserved, c.myReserved);
		EXPECT_EQ(myOrder.GetOrderedTypeCount(), s32(c.myEntries.size()));
		EXPECT_EQ(myOrder.CanAdd(T(0), c.myCredits, myReserved), c.myOneMoreFlag);
	}
}

// The units of a type in the order are counted by the order; the limited
// type's own count of units left is not touched by buying or giving back.
TEST_F(TVNP_ReinforcementOrderTest, TheUnitsInOrderAreTheOrdersAndTheTypesLimitStaysAsItWas)
{
	T(1)->SetLimitedPurchasesLeft(2);
	myLimited = { T(1) };
	myLeft = { { T(1), 2 } };
	ASSERT_TRUE(myOrder.Add(T(1), 100, myList, myReserved));
	ASSERT_TRUE(myOrder.Add(T(1), 100, myList, myReserved));
	EXPECT_EQ(myOrder.GetUnitsInOrder(T(1)), 2);
	EXPECT_EQ(T(1)->GetLimitedPurchasesLeft(), 2);
	ASSERT_TRUE(myOrder.Remove(T(1), myList, myReserved));
	EXPECT_EQ(myOrder.GetUnitsInOrder(T(1)), 1);
	EXPECT_EQ(T(1)->GetLimitedPurchasesLeft(), 2);
	myOrder.Clear(myList, myReserved);
	EXPECT_EQ(myOrder.GetUnitsInOrder(T(1)), 0);
	EXPECT_TRUE(myList.empty());
}

// With 32 different types in the order a 33rd cannot be added, one more of
// a type already there can.
TEST_F(TVNP_ReinforcementOrderTest, AFullOrderTakesNoNewTypeButMoreOfAnOrderedOne)
{
	for (s32 i = 0; i < TVNP_ReinforcementOrder::ourMaxEntries; ++i)
		ASSERT_TRUE(myOrder.Add(T(i), 1000, myList, myReserved)) << i;
	EXPECT_EQ(myOrder.GetOrderedTypeCount(), TVNP_ReinforcementOrder::ourMaxEntries);
	EXPECT_FALSE(myOrder.Add(T(TVNP_ReinforcementOrder::ourMaxEntries), 1000, myList, myReserved));
	EXPECT_TRUE(myOrder.Add(T(5), 1000, myList, myReserved));
	EXPECT_EQ(myOrder.GetUnitsInOrder(T(5)), 2);
	EXPECT_EQ(myList.size(), size_t(TVNP_ReinforcementOrder::ourMaxEntries + 1));
	EXPECT_FALSE(myOrder.CanAdd(nullptr, 1000, 0));
}
