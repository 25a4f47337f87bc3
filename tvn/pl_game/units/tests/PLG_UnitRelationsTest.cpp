// The relation stores on the demo harbor mission: creation and removal with
// their player events, the queries, the removal of a unit clearing its
// relations, and the save and load of the records.
#include "PLG_UnitRelations.h"

#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"

#include "PLCO_PersistentStateDump.h"
#include "PLG_GameTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
	// This is a value of the test tables alone. Unit() turns 99 into a null pointer before any
	// lookup, and the created units hold ids 0 to 3, so it cannot clash with them. The events
	// write a missing unit as 512, not as this number.
	constexpr u32 locNone = 99; // no unit given in a table row

	// Buildings by id: the one id it knows gives a stand-in address; every
	// question is written down.
	class RecordingBuildings : public PLG_BuildingLookup
	{
	public:
		// The question is stored before the id is compared, so a search for an unknown building
		// shows up in myAsked as well. Tests can then prove both which ids were looked up and that
		// some calls asked for none.
		PLG_Building* FindBuilding(s32 aBuildingId) const override
		{
			myAsked.push_back(aBuildingId);
			return aBuildingId == myKnownId ? Known() : nullptr;
		}
		// The address of myTag serves as a building pointer for comparisons only. There is no
		// PLG_Building behind it, so code under test that dereferences it would read foreign
		// memory.
		PLG_Building* Known() const { return reinterpret_cast<PLG_Building*>(const_cast<char*>(&myTag)); }

		s32 myKnownId = 7001;
		char myTag = 0;
		// Mutable because FindBuilding is const in the interface yet has to add to this list.
		mutable std::vector<s32> myAsked;
	};

	class PLG_UnitRelationsTest : public PLG_GameTest
	{
	protected:
		// The order matters: the types are loaded before units name them, and player 1 joins
		// before the units are made. The tests count on the four units getting ids 0 to 3 in
		// creation order; they stand at x = 300, 340, 380 and 420.
		void SetUp() override
		{
			PLG_GameTest::SetUp();
			LoadUnitTypes();
			QI_Time::ourCurrentTime = 100.0f;
			PLCO_PersistenceManager::SetGameTimeReader([]() -> f32 { return QI_Time::ourCurrentTime; });
			ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
			myLines = &JoinWithLines(1);
			for (s32 i = 0; i < 4; ++i)
			{
				PLG_Unit::CreateArgs args;
				args.myType = myTypes->GetUnitTypeByName("pierRifles");
				args.myPosition.Set(300.0f + 40.0f * f32(i), 0.0f, 300.0f);
				ASSERT_NE(myGame->GetUnits().CreateUnit(args), nullptr) << myLog.Joined();
			}
		}

		// The check for locNone comes first because the cast to u16 would otherwise pass 99 on as
		// an ordinary id. Null then reaches the stores, where queries and removals read it as "any
		// unit".
		PLG_Unit* Unit(u32 anId) const { return anId == locNone ? nullptr : myGame->GetUnits().GetUnit(u16(anId)); }
		PLG_UnitRelation& Units() { return myGame->GetUnitRelations(); }
		PLG_BuildingRelation& Buildings() { return myGame->GetBuildingRelations(); }

		// Kind 2: (0, 1), (0, 2), (3, 1); kind 0: (0, 1); kind 1: (2, 0);
		// kind 5: (2, 3); the recorded events then cleared.
		void MakeUnitRelations()
		{
			// Each row is kind, first unit, second unit, the argument order of CreateRelation.
			// Kind 2 is made first on purpose of no test order: code that sends relations kind by
			// kind gives a different sequence from this one.
			const u32 table[][3] = { { 2, 0, 1 }, { 2, 0, 2 }, { 2, 3, 1 }, { 0, 0, 1 }, { 1, 2, 0 }, { 5, 2, 3 } };
			// A failed ASSERT leaves this helper but not the test that called it, so the test
			// would go on with fewer relations and with the journal not cleared.
			for (const auto& row : table)
				ASSERT_TRUE(Units().CreateRelation(row[0], Unit(row[1]), Unit(row[2])));
			myLines->myLines.clear();
		}
		// Plain substring search over what player 1 recorded since the last clear, in recorded
		// order. "Relation" catches events of both stores, while "] " catches every line that has
		// a slot prefix.
		std::vector<std::string> Events(const char* aText) const
		{
			std::vector<std::string> lines;
			for (const std::string& line : myLines->myLines)
			{
				if (line.find(aText) != std::string::npos)
					lines.push_back(line);
			}
			return lines;
		}

		// Does not own the player. A test that replaces the recording players must point this at
		// the new one before calling Events or MakeUnitRelations again.
		PLG_RecordingPlayer* myLines = nullptr;
	};
}

TEST_F(PLG_UnitRelationsTest, RemovingDeletesTheMatchingRecordsOfOneKindAndTellsThePlayersOnceWhenAnyWent)
{
	struct Case
	{
		const char* myName;
		u32 myKind;
		u32 myFirst;
		u32 mySecond;
		s32 myRemoved;
		std::vector<std::string> myEvents;
	};
	// With (0, 1), (0, 2) and (3, 1) stored, first unit 0 removes two records and leaves (3, 1).
	// First and second are not interchangeable: asking for (1, 0) removes nothing although (0, 1)
	// exists. One event covers the whole request however many records went, and a request that
	// removes nothing sends none.
	const Case cases[] = {
		{ "by container", 2, 0, locNone, 2, { "[slot 1] DestroyUnitRelations(2, 0, 512)" } },
		{ "by passenger", 2, locNone, 1, 2, { "[slot 1] DestroyUnitRelations(2, 512, 1)" } },
		{ "by both", 2, 0, 1, 1, { "[slot 1] DestroyUnitRelations(2, 0, 1)" } },
		{ "whole kind", 2, locNone, locNone, 3, { "[slot 1] DestroyUnitRelations(2, 512, 512)" } },
		{ "roles swapped", 2, 1, 0, 0, {} },
		{ "empty kind", 4, locNone, locNone, 0, {} },
		{ "kind out of range", 6, locNone, locNone, 0, {} },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		// Empties what the previous case left, since duplicates would spoil the counts: after "by
		// container" (3, 1) is still there and would be stored twice. It has to run before
		// MakeUnitRelations, which also clears the events these removals cause.
		for (u32 kind = 0; kind < PLG_UnitRelation::NUM_KINDS; ++kind)
			(void)Units().RemoveRelations(kind, nullptr, nullptr);
		MakeUnitRelations();
		EXPECT_EQ(Units().RemoveRelations(c.myKind, Unit(c.myFirst), Unit(c.mySecond)), c.myRemoved);
		EXPECT_EQ(Events("Relation"), c.myEvents);
		// For a kind 2 case the rest is 3 minus the removed ones, so "by both" leaves 2. For kinds
		// 4 and 6 all three kind 2 records must remain.
		EXPECT_EQ(Units().CountRelations(2, nullptr, nullptr), (c.myKind == 2 ? 3 - c.myRemoved : 3));
		// The other kinds keep their records.
		EXPECT_EQ(Units().CountRelations(0, nullptr, nullptr), 1);
		EXPECT_EQ(Units().CountRelations(5, nullptr, nullptr), 1);
	}
	EXPECT_EQ(myLog.CountContaining("relation kind 6 out of range"), 1) << myLog.Joined();
}

TEST_F(PLG_UnitRelationsTest, QueriesFindCountAndFollowRelationsByTheUnitsGiven)
{
	MakeUnitRelations();
	// The second unit stands before the first here because the query methods take them in that
	// order, the reverse of CreateRelation and RemoveRelations. Swapping the two still compiles
	// and silently asks the opposite question.
	struct Case
	{
		const char* myName;
		u32 myKind;
		u32 mySecond;
		u32 myFirst;
		s32 myCount;
		s32 myIndex;   // -1: not found
		u32 myRelated; // locNone: null
	};
	// The index counts within one kind, so (3, 1) is index 2. GetRelatedUnit goes by the second
	// unit when it is given and disregards the first: for "both given" it returns 0 from (0, 1),
	// not 3, and for "no such pair" it still returns 0 from (0, 2). With neither unit given it
	// returns null even though records exist.
	const Case cases[] = {
		{ "transport holding a passenger", 2, 2, locNone, 1, 1, 0 },
		{ "passengers of a transport", 2, locNone, 0, 2, 0, 1 },
		{ "passenger in two transports", 2, 1, locNone, 2, 0, 0 },
		{ "both given", 2, 1, 3, 1, 2, 0 },
		{ "any record", 2, locNone, locNone, 3, 0, locNone },
		{ "container a unit is leaving", 1, locNone, 2, 1, 0, 0 },
		{ "followed unit", 5, locNone, 2, 1, 0, 3 },
		{ "no such pair", 2, 2, 3, 0, -1, 0 },
		{ "empty kind", 3, locNone, 0, 0, -1, locNone },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		EXPECT_EQ(Units().CountRelations(c.myKind, Unit(c.mySecond), Unit(c.myFirst)), c.myCount);
		// The start value equals the expected value of a failed search, so the check passes
		// whether FindRelation leaves the index alone or writes -1.
		s32 index = -1;
		EXPECT_EQ(Units().FindRelation(c.myKind, Unit(c.mySecond), Unit(c.myFirst), index), c.myIndex >= 0);
		EXPECT_EQ(index, c.myIndex);
		EXPECT_EQ(Units().GetRelatedUnit(c.myKind, Unit(c.mySecond), Unit(c.myFirst)), Unit(c.myRelated));
	}
}

TEST_F(PLG_UnitRelationsTest, APlayerLoadingLaterLearnsTheUnitsFirstAndThenEveryRelationInOrder)
{
	// These are stored before the second player joins, so whatever that player hears about them
	// comes from the catch-up on joining, not from the creation events.
	MakeUnitRelations();
	ASSERT_TRUE(Buildings().CreateRelation(PLG_BuildingRelation::ResidentOf, Unit(3), 7001));
	const PLG_RecordingPlayer& late = JoinWithLines(2);
	std::vector<std::string> told;
	for (const std::string& line : late.myLines)
	{
		// Unit lines shrink to one word because only their place before the relations matters
		// here. Relation lines lose their slot prefix, up to and including "] ", but keep their
		// arguments.
		if (line.find("UnitCreate(") != std::string::npos)
			told.push_back("unit");
		else if (line.find("Relation(") != std::string::npos)
			told.push_back(line.substr(line.find("] ") + 2));
	}
	// Kind by kind, each in its order; the building relation last.
	const std::vector<std::string> expected = { "unit", "unit", "unit", "unit", "CreateUnitRelation(0, 0, 1)", "CreateUnitRelation(1, 2, 0)",
		"CreateUnitRelation(2, 0, 1)", "CreateUnitRelation(2, 0, 2)", "CreateUnitRelation(2, 3, 1)", "CreateUnitRelation(5, 2, 3)",
		"CreateBuildingRelation(1, 3, 7001)" };
	EXPECT_EQ(told, expected);
}

TEST_F(PLG_UnitRelationsTest, ARemovedUnitTakesEveryRelationItIsPartOfWithOneEventPerStore)
{
	MakeUnitRelations();
	RecordingBuildings buildings;
	ASSERT_TRUE(Buildings().CreateRelation(PLG_BuildingRelation::ResidentOf, Unit(1), 7001));
	ASSERT_TRUE(Buildings().CreateRelation(PLG_BuildingRelation::EnteringBuilding, Unit(1), 7002));
	ASSERT_TRUE(Buildings().CreateRelation(PLG_BuildingRelation::ResidentOf, Unit(2), 7003));
	myLines->myLines.clear();

	// Unit 1 is in three unit relations, (0, 1) and (3, 1) of kind 2 and (0, 1) of kind 0, and in
	// two building relations, yet each store sends a single event. Both come before UnitRemove, so
	// players drop the relations while they still know the unit.
	ASSERT_TRUE(myGame->GetUnits().RemoveUnit(1, false));
	EXPECT_EQ(Events("] "), (std::vector<std::string>{ "[slot 1] DestroyUnitRelations_Unit(1)", "[slot 1] DestroyBuildingRelations_Unit(1)",
		"[slot 1] UnitRemove(1, false)" }));
	EXPECT_EQ(Units().CountRelations(2, nullptr, nullptr), 1); // (0, 2) stays
	EXPECT_EQ(Units().CountRelations(0, nullptr, nullptr), 0);
	EXPECT_EQ(Units().CountRelations(5, nullptr, nullptr), 1);
	// Null and NO_BUILDING together match any record, so this proves that the whole kind is empty.
	EXPECT_FALSE(Buildings().HasRelation(PLG_BuildingRelation::EnteringBuilding, nullptr, PLG_BuildingRelation::NO_BUILDING));
	EXPECT_TRUE(Buildings().HasRelation(PLG_BuildingRelation::ResidentOf, Unit(2), 7003));

	// A dead unit that is only the second of a relation loses it too, with
	// no building event when it has no building relation.
	myLines->myLines.clear();
	ASSERT_TRUE(myGame->GetUnits().RemoveUnit(3, true));
	EXPECT_EQ(Events("Relation"), (std::vector<std::string>{ "[slot 1] DestroyUnitRelations_Unit(3)" }));
	EXPECT_EQ(Units().CountRelations(5, nullptr, nullptr), 0);

	// A unit without relations leaves without relation events.
	EXPECT_EQ(Units().RemoveAllRelationsOfUnit(*Unit(0)), 2);
	// The two records just removed were (0, 2) of kind 2 and (2, 0) of kind 1. Clearing here keeps
	// that direct removal out of the check on RemoveUnit.
	myLines->myLines.clear();
	ASSERT_TRUE(myGame->GetUnits().RemoveUnit(0, false));
	EXPECT_EQ(Events("Relation"), std::vector<std::string>());
}

TEST_F(PLG_UnitRelationsTest, BuildingRelationsAreKeptByIdAndTurnedBackIntoBuildingsThroughTheLookup)
{
	RecordingBuildings lookup;
	// A store apart from the game's own one, so that the recording lookup can be plugged in; its
	// events still reach player 1 through the shared player list. The lookup is declared first and
	// therefore outlives the store that uses it.
	PLG_BuildingRelation store(&myGame->GetPlayers(), &lookup);
	const s32 bunker = lookup.myKnownId;
	ASSERT_TRUE(store.CreateRelation(PLG_BuildingRelation::ResidentOf, Unit(0), bunker));
	ASSERT_TRUE(store.CreateRelation(PLG_BuildingRelation::ResidentOf, Unit(0), bunker));
	ASSERT_TRUE(store.CreateRelation(PLG_BuildingRelation::EnteringBuilding, Unit(1), 7002));
	// NO_BUILDING, a kind equal to NUM_KINDS and a null unit are all refused without an event. The
	// values that mean "any" in a query cannot be stored in a record.
	EXPECT_FALSE(store.CreateRelation(PLG_BuildingRelation::ResidentOf, Unit(2), PLG_BuildingRelation::NO_BUILDING));
	EXPECT_FALSE(store.CreateRelation(PLG_BuildingRelation::NUM_KINDS, Unit(2), bunker));
	EXPECT_FALSE(store.CreateRelation(PLG_BuildingRelation::ResidentOf, nullptr, bunker));
	EXPECT_EQ(store.GetRelations(PLG_BuildingRelation::ResidentOf).Count(), 2) << "a duplicate is stored";
	EXPECT_EQ(Events("BuildingRelation"), (std::vector<std::string>{ "[slot 1] CreateBuildingRelation(1, 0, 7001)",
		"[slot 1] CreateBuildingRelation(1, 0, 7001)", "[slot 1] CreateBuildingRelation(0, 1, 7002)" }));

	struct Case
	{
		const char* myName;
		u32 myKind;
		u32 myUnit;
		s32 myBuilding;
		bool myExpected;
	};
	// Kind 1 is ResidentOf and kind 0 EnteringBuilding. A building of 0 matches any building, so
	// unit 0 is "resident anywhere" through its record for 7001, while unit 1 has no record of
	// kind 1 at all.
	const Case cases[] = {
		{ "resident", 1, 0, bunker, true },
		{ "resident anywhere", 1, 0, 0, true },
		{ "anyone in the bunker", 1, locNone, bunker, true },
		{ "other building", 1, 0, 7002, false },
		{ "entering, not resident", 1, 1, 0, false },
		{ "any record of a kind", 0, locNone, 0, true },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		EXPECT_EQ(store.HasRelation(c.myKind, Unit(c.myUnit), c.myBuilding), c.myExpected);
	}
	EXPECT_EQ(store.GetRelatedBuilding(PLG_BuildingRelation::ResidentOf, *Unit(0)), lookup.Known());
	EXPECT_EQ(store.GetRelatedBuilding(PLG_BuildingRelation::EnteringBuilding, *Unit(1)), nullptr) << "no such building";
	EXPECT_EQ(store.GetRelatedBuilding(PLG_BuildingRelation::ResidentOf, *Unit(1)), nullptr);
	// Two questions for three calls: the last one found no record and so had no id to look up.
	// Creating and testing relations did not consult the lookup either.
	EXPECT_EQ(lookup.myAsked, (std::vector<s32>{ bunker, 7002 }));
	EXPECT_EQ(store.GetUnitInBuilding(bunker), Unit(0));
	EXPECT_EQ(store.GetUnitInBuilding(7002), nullptr) << "only residents count";

	myLines->myLines.clear();
	// Both duplicates go in one call with one event. The repeated call finds nothing and adds no
	// event, which is why two events are expected from three calls.
	EXPECT_EQ(store.RemoveRelations(PLG_BuildingRelation::ResidentOf, Unit(0), bunker), 2);
	EXPECT_EQ(store.RemoveRelations(PLG_BuildingRelation::ResidentOf, Unit(0), bunker), 0);
	EXPECT_EQ(store.RemoveRelations(PLG_BuildingRelation::EnteringBuilding, nullptr, 7002), 1);
	EXPECT_EQ(Events("BuildingRelation"), (std::vector<std::string>{ "[slot 1] DestroyBuildingRelations(1, 0, 7001)",
		"[slot 1] DestroyBuildingRelations(0, 512, 7002)" }));
}

TEST_F(PLG_UnitRelationsTest, SavedRelationsComeBackWithTheSameStateAndTheMatchGoesOnWithThem)
{
	MakeUnitRelations();
	ASSERT_TRUE(Buildings().CreateRelation(PLG_BuildingRelation::ResidentOf, Unit(3), 7001));
	ASSERT_TRUE(Buildings().CreateRelation(PLG_BuildingRelation::EnteringBuilding, Unit(1), 7002));
	// What a player that finishes loading is sent, kind by kind.
	PLG_RecordingPlayer before(myMission.GetPlayerTable(), 2, myTeams, -1.0f);
	// The store is called directly with a player that was not added to the game, so its journal
	// holds just these relations: six of units and two of buildings.
	ASSERT_TRUE(Units().SendToPlayer(before));
	ASSERT_TRUE(Buildings().SendToPlayer(before));
	EXPECT_EQ(before.myLines.size(), 8u);

	// The dump has to be taken while the first game still exists, because it is the reference for
	// the loaded state after that game is gone.
	const std::vector<std::string> saved = PLCO_PersistentStateDump::Lines();
	auto countLines = [&saved](const char* aPrefix, const char* aMember) {
		return std::count_if(saved.begin(), saved.end(),
			[&](const std::string& aLine) { return aLine.starts_with(aPrefix) && aLine.find(aMember) != std::string::npos; });
	};
	EXPECT_EQ(countLines("PLG_UnitRelation::Relation ", "mySecondUnit"), 6);
	EXPECT_EQ(countLines("PLG_BuildingRelation::Relation ", "myBuilding"), 2);
	const std::string path = SaveToFile();
	ASSERT_FALSE(path.empty()) << myLog.Joined();
	// The old game goes before the load starts. The new game and its player are then set up
	// between StartLoadFromFile and FinishLoad, and the state is compared only after the latter.
	myGame.reset();
	ASSERT_TRUE(StartLoadFromFile(path)) << myLog.Joined();
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	// The player comes back to its saved slot.
	myLinePlayers.clear();
	myLinePlayers.push_back(std::make_unique<PLG_RecordingPlayer>(myMission.GetPlayerTable(), 1, myTeams, -1.0f));
	// Clearing myLinePlayers destroyed the player this pointed to, so it must be set again before
	// any use of Events.
	myLines = myLinePlayers.back().get();
	EXPECT_TRUE(myGame->AddPlayer(myLines));
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
	const std::vector<std::string> loaded = PLCO_PersistentStateDump::Lines();
	EXPECT_EQ(PLCO_PersistentStateDump::Compare(saved, loaded), std::vector<std::string>());
	EXPECT_EQ(PLCO_PersistentStateDump::Hash(saved), PLCO_PersistentStateDump::Hash(loaded));

	PLG_RecordingPlayer after(myMission.GetPlayerTable(), 2, myTeams, -1.0f);
	ASSERT_TRUE(Units().SendToPlayer(after));
	ASSERT_TRUE(Buildings().SendToPlayer(after));
	// Comparing whole journals also checks the order of the records within each kind, as well as
	// their contents.
	EXPECT_EQ(after.myLines, before.myLines);

	// The loaded records are live: removing a unit clears them.
	myLines->myLines.clear();
	ASSERT_TRUE(myGame->GetUnits().RemoveUnit(1, false));
	EXPECT_EQ(Events("Relation"), (std::vector<std::string>{ "[slot 1] DestroyUnitRelations_Unit(1)", "[slot 1] DestroyBuildingRelations_Unit(1)" }));
	EXPECT_EQ(Units().CountRelations(2, nullptr, nullptr), 1);
	EXPECT_EQ(Units().GetRelatedUnit(5, nullptr, Unit(2)), Unit(3));
}

TEST_F(PLG_UnitRelationsTest, ASavedRecordOfAnUnknownKindOrTypeIsRefused)
{
	struct Case
	{
		const char* myName;
		bool myBuildingFlag;
		const char* myType;
		s32 myKind;
		bool myExpected;
	};
	// The kind is signed here so that -1 can be tried, although the stores take kinds as unsigned.
	// Each store accepts its own record type alone, even when the kind number would be valid for
	// it, as with kind 0 in the two mixed rows.
	const Case cases[] = {
		{ "unit, last kind", false, "PLG_UnitRelation::Relation", 5, true },
		{ "unit, kind 6", false, "PLG_UnitRelation::Relation", 6, false },
		{ "unit, negative kind", false, "PLG_UnitRelation::Relation", -1, false },
		{ "unit, building record", false, "PLG_BuildingRelation::Relation", 0, false },
		{ "building, last kind", true, "PLG_BuildingRelation::Relation", 1, true },
		{ "building, kind 2", true, "PLG_BuildingRelation::Relation", 2, false },
		{ "building, unit record", true, "PLG_UnitRelation::Relation", 0, false },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		PLCO_PersistentDynamicMember member(c.myType, 900);
		member.AddIntParameter("type", c.myKind);
		// The cast gives both branches the common base type; without it the conditional would have
		// two unrelated store types and not compile.
		PLCO_PersistentBase& store = c.myBuildingFlag ? static_cast<PLCO_PersistentBase&>(Buildings()) : Units();
		EXPECT_EQ(store.CreateDynamicMember(member), c.myExpected);
	}
	// One record from the single accepted unit row; the refused rows must leave nothing behind.
	EXPECT_EQ(Units().CountRelations(5, nullptr, nullptr), 1);
	EXPECT_EQ(Units().GetRelations(5)[0]->myFirstUnit, PLG_UnitRelation::NO_UNIT) << "a record without saved ids keeps the defaults";
	EXPECT_EQ(Buildings().GetRelations(1).Count(), 1);
}
