/*
 * Loads unit type sets for missions of the fixture folder and checks lookup, copying, what a
 * player may buy and how many limited purchases remain. Make() initialises the mission and then
 * creates the set, which the fixture owns until the next Make() or the end of the test. The
 * purchase tests change state that outlives a call, namely the counters on the types and the
 * player's record, and set it again before each case. Two orders matter throughout: the set is
 * sorted by name hash, while a type's index follows its place in the file.
 */
#include "PLCO_UnitTypeSet.h"

#include "PLCO_GlobalUnitValues.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_RecordingPlayer.h"
#include "PLCO_TeamPair.h"
#include "PLCO_UnitDataTestSupport.h"
#include "PLCO_UnitType.h"
#include "QC_Hash.h"
#include "TVNO_GameSetup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
	// A set is released through its own Destroy() and not by delete.
	struct SetDeleter
	{
		void operator()(PLCO_UnitTypeSet* aSet) const { PLCO_UnitTypeSet::Destroy(aSet); }
	};
	typedef std::unique_ptr<PLCO_UnitTypeSet, SetDeleter> SetOwner;

	class PLCO_UnitTypeSetTest : public PLCO_UnitData::Fixture
	{
	protected:
		void SetUp() override
		{
			// The base sets the working folder and loads the roles, so it has to run before
			// "units.ice" is opened.
			PLCO_UnitData::Fixture::SetUp();
			myGlobals.reset(PLCO_GlobalUnitValues::Create("units.ice"));
			ASSERT_NE(myGlobals, nullptr);
		}
		void TearDown() override
		{
			// The set goes before the base releases the role manager and the data directory. Left
			// to the member's destructor, it would outlive both.
			mySet.reset();
			PLCO_UnitData::Fixture::TearDown();
		}

		// The set of the mission in aFolder ("" for the fixture folder itself).
		PLCO_UnitTypeSet* Make(const char* aMission = "mission_plain.ice", const char* aFolder = "", bool aMultiplayerFlag = true)
		{
			EXPECT_TRUE(myMission.Init(aMission, nullptr, nullptr, aFolder)) << aMission << AllLines();
			// The new set is created before reset() destroys the old one, so both exist for a
			// moment. Pointers to the old set and its types are invalid afterwards.
			mySet.reset(PLCO_UnitTypeSet::Create(&myMission, nullptr, myGlobals.get(), aMultiplayerFlag));
			return mySet.get();
		}

		// Finds names by asking each type about a list of candidates. A type that is not on the
		// list, such as a copy made by a test, appears as "?", so new fixture types have to be
		// added here.
		std::vector<std::string> Names(const QC_GrowingArray<PLCO_UnitType*>& aTypes) const
		{
			const char* const known[] = {"tank", "rifles", "ussrTank", "oddities", "statue", "lockedTank", "limitedJeep", "spOnly"};
			std::vector<std::string> names;
			for (s32 i = 0; i < aTypes.Count(); ++i)
			{
				std::string name = "?";
				for (const char* candidate : known)
					name = aTypes[i]->IsNamed(candidate) ? candidate : name;
				names.push_back(name);
			}
			return names;
		}

		TVNO_GameSetup mySettings;
		// The mission is built with the address of mySettings, which therefore stands before it.
		// mySet comes last and is destroyed first.
		PLCO_MissionInfo myMission{&mySettings};
		std::unique_ptr<PLCO_GlobalUnitValues> myGlobals;
		SetOwner mySet;
	};
}

TEST_F(PLCO_UnitTypeSetTest, TypesAreKeptInNameHashOrderAndFoundByNameKeyAndIndex)
{
	PLCO_UnitTypeSet* set = Make();
	ASSERT_NE(set, nullptr) << AllLines();
	EXPECT_EQ(set->GetCount(), 7);
	QC_GrowingArray<PLCO_UnitType*> types;
	set->CollectUnitTypes(types);
	ASSERT_EQ(types.Count(), 7);
	// The hashes are compared as signed numbers: 0xFFFFFFFF counts as -1 and comes before 1. A
	// search that compared them unsigned would not fit this order. The strict comparison also
	// rules out two types with one key.
	for (s32 i = 1; i < types.Count(); ++i)
		EXPECT_LT(s32(types[i - 1]->GetNameHash()), s32(types[i]->GetNameHash()));

	PLCO_UnitType* tank = set->GetUnitTypeByName("tank");
	ASSERT_NE(tank, nullptr);
	EXPECT_EQ(set->GetUnitTypeByName("Tank"), nullptr);
	EXPECT_EQ(set->GetUnitTypeByName(nullptr), nullptr);
	EXPECT_EQ(set->GetUnitTypeById(QC_HashString("tank")), tank);
	EXPECT_EQ(set->GetUnitTypeById(1), nullptr);
	// Indexes are positions in the file.
	EXPECT_EQ(tank->GetIndex(), 0);
	EXPECT_EQ(set->GetUnitTypeByIndex(0), tank);
	EXPECT_TRUE(set->GetUnitTypeByIndex(6)->IsNamed("limitedJeep"));
	EXPECT_EQ(set->GetUnitTypeByIndex(7), nullptr);
	EXPECT_EQ(tank->GetGlobalValues(), myGlobals.get());

	// Not in multiplayer: the single-player unit-type file.
	set = Make("mission_plain.ice", "", false);
	ASSERT_NE(set, nullptr) << AllLines();
	EXPECT_EQ(set->GetCount(), 1);
	EXPECT_NE(set->GetUnitTypeByName("spOnly"), nullptr);
}

TEST_F(PLCO_UnitTypeSetTest, AFileThatCannotBeReadWhollyMakesNoSet)
{
	struct Case
	{
		const char* myFolder;
		bool myCreatedFlag;
	};
	// An empty list is not an error and gives a set of 0 types; the other folders give no set at
	// all, not one with the readable part.
	const Case cases[] = {
		{"set_twins", false},
		{"set_broken", false},
		{"set_nolist", false},
		{"set_missing", false},
		{"set_empty", true},
	};
	for (const Case& c : cases)
	{
		PLCO_UnitTypeSet* set = Make("mission.ice", c.myFolder);
		EXPECT_EQ(set != nullptr, c.myCreatedFlag) << c.myFolder << AllLines();
		if (set)
		{
			EXPECT_EQ(set->GetCount(), 0) << c.myFolder;
		}
	}
	EXPECT_EQ(PLCO_UnitTypeSet::Create(nullptr, nullptr, myGlobals.get(), true), nullptr);
}

TEST_F(PLCO_UnitTypeSetTest, CopiesAreNumberedAfterTheLoadedTypesAndMayChangeTheirHealth)
{
	PLCO_UnitTypeSet* set = Make();
	ASSERT_NE(set, nullptr) << AllLines();
	PLCO_UnitType* first = set->CreateCopy("tankCopy", "tank");
	ASSERT_NE(first, nullptr);
	// The file has seven types, indexed 0 to 6, so the first copy gets 7.
	EXPECT_EQ(first->GetIndex(), 7);
	EXPECT_EQ(set->GetUnitTypeByName("tankCopy"), first);
	EXPECT_EQ(set->GetUnitTypeByIndex(7), first);
	// Health can be changed on a copy only; the loaded type it came from refuses.
	EXPECT_TRUE(first->SetHealth(1));
	EXPECT_FALSE(set->GetUnitTypeByName("tank")->SetHealth(1));

	// A name already in use and an unknown source are both turned down before the copy counter
	// moves, so it stays at 1.
	EXPECT_EQ(set->CreateCopy("tankCopy", "rifles"), nullptr);
	EXPECT_EQ(set->CreateCopy("ghostCopy", "ghost"), nullptr);
	EXPECT_EQ(set->GetCopyCount(), 1);
	// A key that is taken: nothing added, the counter moves on.
	EXPECT_EQ(set->AddCopy(QC_HashString("tank"), first->GetNode()), nullptr);
	EXPECT_EQ(set->GetCopyCount(), 2);
	PLCO_UnitType* second = set->CreateCopy("riflesCopy", "rifles");
	ASSERT_NE(second, nullptr);
	// The index is the seven loaded types plus the counter, now 2, which gives 9. Number 8 went to
	// the refused copy and stays unused, so the index of a copy can equal or exceed the number of
	// types held.
	EXPECT_EQ(second->GetIndex(), 9);
	EXPECT_EQ(set->GetCount(), 9);
}

TEST_F(PLCO_UnitTypeSetTest, PurchasableTypesFollowTeamRoleDropshipUnlocksAndLimits)
{
	PLCO_UnitTypeSet* set = Make();
	ASSERT_NE(set, nullptr) << AllLines();
	PLCO_PlayerInfo* player = myMission.GetPlayerTable().GetPlayer(0);
	PLCO_UnitType* jeep = set->GetUnitTypeByName("limitedJeep");
	PLCO_UnitType* locked = set->GetUnitTypeByName("lockedTank");
	const u32 roleA = QC_HashString("ROLE_A");
	const u32 roleC = QC_HashString("ROLE_C");

	struct Case
	{
		const char* myStep;
		s32 myTeam;
		u32 myRole;
		bool myIncludeLimitedFlag;
		s32 myJeepLeft;
		bool myUnlockedFlag;
		s32 myLockedLeft;
		std::vector<std::string> myNames;
	};
	// Key order of the US types that are for sale: oddities, limitedJeep,
	// rifles, tank, lockedTank (by signed name hash).
	std::vector<std::string> all;
	QC_GrowingArray<PLCO_UnitType*> every;
	set->CollectUnitTypes(every);
	for (const std::string& name : Names(every))
		all.push_back(name);
	// Picks the wanted names in the set's own order, so the cases below can list them in any order
	// and the comparison still checks the order of the result.
	auto only = [&all](std::initializer_list<const char*> someNames)
	{
		std::vector<std::string> names;
		for (const std::string& name : all)
		{
			for (const char* wanted : someNames)
				if (name == wanted)
					names.push_back(name);
		}
		return names;
	};
	// A limited type needs both the flag and purchases left. For ROLE_C limitedJeep is offered
	// with the flag off and 0 left, so whether a type is limited depends on the role. lockedTank
	// appears once its hash is in the player's list. For team 3 the five jeeps left make no
	// difference.
	const Case cases[] = {
		{"limited types need the flag and purchases", 1, roleA, false, 2, false, 0, only({"tank", "rifles", "oddities"})},
		{"a limited type with purchases left", 1, roleA, true, 2, false, 0, only({"tank", "rifles", "oddities", "limitedJeep"})},
		{"a limited type without purchases", 1, roleA, true, 0, false, 0, only({"tank", "rifles", "oddities"})},
		{"a disallowed type unlocked", 1, roleA, true, 0, true, 1, only({"tank", "rifles", "oddities", "lockedTank"})},
		{"a black-listed role", 1, roleC, false, 0, true, 1, only({"rifles", "oddities", "limitedJeep", "lockedTank"})},
		{"the other team", 3, roleA, true, 5, true, 1, only({"ussrTank"})},
	};
	for (const Case& c : cases)
	{
		// Counters and unlocks stay as the previous case left them, so all three are set again
		// here.
		jeep->SetLimitedPurchasesLeft(c.myJeepLeft);
		locked->SetLimitedPurchasesLeft(c.myLockedLeft);
		player->myPlayerList.clear();
		if (c.myUnlockedFlag)
			player->myPlayerList.push_back(QC_HashString("lockedTank"));
		QC_GrowingArray<PLCO_UnitType*> types;
		set->CollectPurchasableUnitTypes(player, c.myTeam, c.myRole, c.myIncludeLimitedFlag, types);
		EXPECT_EQ(Names(types), c.myNames) << c.myStep;
	}
	// The statue's dropship occupation is 0: never for sale.
	QC_GrowingArray<PLCO_UnitType*> types;
	// The last case left five jeeps and the tank unlocked, so nothing but its own data keeps the
	// statue out of this offer.
	set->CollectPurchasableUnitTypes(player, 1, roleA, true, types);
	for (const std::string& name : Names(types))
		EXPECT_NE(name, "statue");
}

TEST_F(PLCO_UnitTypeSetTest, LimitedPurchasesLeftDependOnTheRolesPriceType)
{
	PLCO_UnitTypeSet* set = Make();
	ASSERT_NE(set, nullptr) << AllLines();
	PLCO_PlayerInfoTable& table = myMission.GetPlayerTable();
	PLCO_TeamPair teams;
	PLCO_RecordingPlayer player(table, 0, teams, -1.0f);
	// This is the record of table entry 0, the same one the player was built for, so changes to
	// team and role made here reach the set through the player.
	PLCO_PlayerInfo* record = table.GetPlayer(0);
	record->myTeam = 1;
	PLCO_UnitType* jeep = set->GetUnitTypeByName("limitedJeep");
	const u32 jeepKey = QC_HashString("limitedJeep");

	struct Case
	{
		const char* myRole;
		const char* myType;
		s32 myCounter;
		s32 myLeft;
	};
	const Case cases[] = {
		{"ROLE_U", "limitedJeep", 0, 0},   // unique: the counter, even 0
		{"ROLE_U", "limitedJeep", 4, 4},
		{"ROLE_A", "limitedJeep", 3, 3},   // limited with purchases left
		{"ROLE_A", "limitedJeep", 0, 0},   // limited without: none
		{"ROLE_A", "tank", 7, 0},          // normal price: none
		{"ROLE_C", "tank", 7, 0},          // black-listed: not offered
	};
	for (const Case& c : cases)
	{
		record->myRoleId = QC_HashString(c.myRole);
		PLCO_UnitType* type = set->GetUnitTypeByName(c.myType);
		type->SetLimitedPurchasesLeft(c.myCounter);
		EXPECT_EQ(set->GetLimitedPurchasesLeft(&player, QC_HashString(c.myType)), c.myLeft) << c.myRole << " " << c.myType;
	}
	// The same role and counter gave 3 for team 1. Team 3 is not offered the jeep, so the answer
	// is 0, as it is without a player.
	record->myTeam = 3;
	jeep->SetLimitedPurchasesLeft(3);
	record->myRoleId = QC_HashString("ROLE_A");
	EXPECT_EQ(set->GetLimitedPurchasesLeft(&player, jeepKey), 0);
	EXPECT_EQ(set->GetLimitedPurchasesLeft(nullptr, jeepKey), 0);
}
