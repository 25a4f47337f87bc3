/*
 * Drives PLP_BuildingRelations through short scripts of create and destroy steps, then compares
 * the pairs left in the store and the calls it made on its Occupants listener. RecordingOccupants
 * turns each call into a line of text, so a case states the expected calls as an ordered list.
 * Type 0 relations are links, which change without a call; type 1 relations are occupants, which
 * are reported. A second test fills a store that has no listener to check how its arrays grow and
 * which types it refuses.
 */
#include "PLP_BuildingRelations.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	// Writes what the store tells the buildings and the input, one line each.
	class RecordingOccupants : public PLP_BuildingRelations::Occupants
	{
	public:
		// Only the first unit is written, which is enough while the cases expect a count of 1; the
		// array must hold at least one unit.
		void AddOccupants(s32 aBuilding, u32 aCount, const u16* someUnits) override
		{
			myLines.push_back("add " + std::to_string(aBuilding) + " " + std::to_string(aCount) + " " + std::to_string(someUnits[0]));
		}
		void UnitEnteredBuilding(u16 aUnit, s32 aBuilding) override
		{
			myLines.push_back("entered " + std::to_string(aUnit) + " " + std::to_string(aBuilding));
		}
		void RemoveOccupant(s32 aBuilding, u16 aUnit) override
		{
			myLines.push_back("release " + std::to_string(aBuilding) + " " + std::to_string(aUnit));
		}
		void RemoveOccupantQuiet(s32 aBuilding, u16 aUnit) override
		{
			myLines.push_back("drop " + std::to_string(aBuilding) + " " + std::to_string(aUnit));
		}
		std::vector<std::string> myLines;
	};

	// The pairs come out in stored order and duplicates stay, so a comparison checks order and
	// number as well as content.
	std::vector<std::string> locPairs(const PLP_BuildingRelations& aStore, u32 aType)
	{
		std::vector<std::string> pairs;
		for (const PLP_BuildingRelations::Pair& pair : aStore.GetPairs(aType))
			pairs.push_back(std::to_string(pair.myUnit) + "@" + std::to_string(pair.myBuilding));
		return pairs;
	}
}

TEST(PLP_BuildingRelationsTest, RelationEventsChangeThePairsAndTellTheBuildingsOfOccupants)
{
	using Lines = std::vector<std::string>;
	struct Step
	{
		char myKind; // c create, d destroy, u destroy a unit's relations
		u32 myType;
		u16 myUnit;
		// Ignored by a 'u' step, which passes only the unit.
		s32 myBuilding;
	};
	struct Case
	{
		const char* myName;
		std::vector<Step> mySteps;
		Lines myLinks;
		Lines myOccupants;
		Lines myTold;
	};
	// In a removal these two act as wildcards: unit 2 with NO_BUILDING matches unit 2 in whichever
	// building it is.
	const u16 noUnit = PLP_BuildingRelations::NO_UNIT;
	const s32 noBuilding = PLP_BuildingRelations::NO_BUILDING;
	// Two pairs of unit 2 stand side by side in the middle case, so a removal loop that steps past
	// the pair moved into a freed place would leave one behind. For occupants the form of the
	// removal decides the call: unit and building together give "release", even without a stored
	// pair, both wildcards give none, and removing a unit's relations gives "drop" for each of its
	// buildings.
	const Case cases[] = {
		{ "an occupant enters and leaves", { { 'c', 1, 3, 70 }, { 'd', 1, 3, 70 } }, {}, {},
			{ "add 70 1 3", "entered 3 70", "release 70 3" } },
		{ "a link is no occupant", { { 'c', 0, 3, 70 } }, { "3@70" }, {}, {} },
		{ "a relation created twice is kept twice", { { 'c', 0, 3, 70 }, { 'c', 0, 3, 70 } }, { "3@70", "3@70" }, {}, {} },
		{ "removing from the middle keeps every other pair",
			{ { 'c', 0, 1, 70 }, { 'c', 0, 2, 71 }, { 'c', 0, 2, 72 }, { 'c', 0, 4, 73 }, { 'd', 0, 2, noBuilding } },
			{ "1@70", "4@73" }, {}, {} },
		{ "neither unit nor building empties the type, and releases nothing",
			{ { 'c', 1, 1, 70 }, { 'c', 1, 2, 71 }, { 'c', 0, 5, 72 }, { 'd', 1, noUnit, noBuilding } }, { "5@72" }, {},
			{ "add 70 1 1", "entered 1 70", "add 71 1 2", "entered 2 71" } },
		{ "a building filter alone removes the pairs of that building",
			{ { 'c', 0, 1, 70 }, { 'c', 0, 2, 71 }, { 'c', 0, 3, 70 }, { 'd', 0, noUnit, 70 } }, { "2@71" }, {}, {} },
		{ "a unit in two buildings loses both, dropped quietly, and its links",
			{ { 'c', 1, 6, 70 }, { 'c', 1, 6, 71 }, { 'c', 1, 7, 70 }, { 'c', 0, 6, 72 }, { 'u', 0, 6, 0 } }, {}, { "7@70" },
			{ "add 70 1 6", "entered 6 70", "add 71 1 6", "entered 6 71", "add 70 1 7", "entered 7 70", "drop 70 6", "drop 71 6" } },
		{ "releasing a pair that was never made still releases once", { { 'd', 1, 9, 80 } }, {}, {}, { "release 80 9" } },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		// Declared before the store that receives its address, so it is destroyed after it.
		RecordingOccupants occupants;
		PLP_BuildingRelations store(&occupants);
		for (const Step& step : c.mySteps)
		{
			// The store takes the building before the unit, the reverse of the order in a Step.
			if (step.myKind == 'c')
				EXPECT_TRUE(store.AddBuildingRelation(step.myType, step.myBuilding, step.myUnit));
			else if (step.myKind == 'd')
				EXPECT_TRUE(store.RemoveBuildingRelations(step.myType, step.myBuilding, step.myUnit));
			else
				store.RemoveUnitBuildingRelations(step.myUnit);
		}
		EXPECT_EQ(locPairs(store, 0), c.myLinks);
		EXPECT_EQ(locPairs(store, 1), c.myOccupants);
		EXPECT_EQ(occupants.myLines, c.myTold);
	}
}

TEST(PLP_BuildingRelationsTest, ArraysStartWithRoomFor25AndGrowBy10AndUnknownTypesAreRefused)
{
	LogCapture log;
	// Type 0 relations make no listener call, so the pairs added here need no listener.
	PLP_BuildingRelations store(nullptr);
	EXPECT_EQ(store.GetPairs(0).Capacity(), 25);
	// Units 0 to 25 make 26 pairs: 25 fill the first room and the last forces one growth, 25 + 10
	// = 35.
	for (u16 unit = 0; unit < 26; ++unit)
		EXPECT_TRUE(store.AddBuildingRelation(0, 70, unit));
	EXPECT_EQ(store.GetPairs(0).Capacity(), 35);
	EXPECT_TRUE(store.HasBuildingRelation(0, 25));
	EXPECT_FALSE(store.HasBuildingRelation(1, 25));
	EXPECT_FALSE(store.AddBuildingRelation(2, 70, 1));
	EXPECT_FALSE(store.RemoveBuildingRelations(7, 70, 1));
	// The refused calls for types 2 and 7 must leave the 26 pairs as they were.
	EXPECT_EQ(store.GetPairs(0).Count(), 26);
}
