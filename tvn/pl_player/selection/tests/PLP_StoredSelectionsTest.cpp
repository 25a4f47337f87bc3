// The ten stored groups: what a save writes of them, what a load takes back
// of any record (at most 16 squads a group, those the squad list holds),
// their formation kinds, and a whole view's groups across a save game.
#include "PLP_SelectionTestSupport.h"

#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_PersistentStateDump.h"
#include "PLP_PlayerViewTestSupport.h"
#include "QC_Hash.h"

#include <cstdio>
#include <filesystem>
#include <utility>

namespace
{
	using Parameters = std::vector<std::pair<std::string, std::string>>;

	// Builds by hand a record with the type name and key that a save writes, the key being the
	// hash of the name, so that Load can be fed counts and ids no save would produce.
	std::unique_ptr<PLCO_PersistentDynamicMember> locRecord(const Parameters& someParameters)
	{
		auto record = std::make_unique<PLCO_PersistentDynamicMember>("myStoredSelections", QC_HashString("myStoredSelections"));
		for (const auto& [name, value] : someParameters)
			record->AddStringParameter(name.c_str(), value.c_str());
		return record;
	}

	// Names the entries from mySquad0 upward and gives them consecutive ids: locIds(0, 4, 5)
	// yields mySquad0 to mySquad4 with the values "4" to "8". It adds no numSquads entry, so a
	// case can pair the ids with a count that does not fit them.
	Parameters locIds(s32 aGroup, s32 aFirst, s32 aCount)
	{
		Parameters parameters;
		for (s32 k = 0; k < aCount; ++k)
			parameters.push_back({ "myStoredSelection" + std::to_string(aGroup) + ".mySelection.mySquad" + std::to_string(k),
				std::to_string(aFirst + k) });
		return parameters;
	}
	// The first list is taken by value and extended, so the caller's list stays as it was and its
	// entries come first in the result.
	Parameters locJoin(Parameters aFirst, const Parameters& aSecond)
	{
		aFirst.insert(aFirst.end(), aSecond.begin(), aSecond.end());
		return aFirst;
	}
}

TEST_F(PLP_SelectionTest, AGroupsSavedRecordComesBackWithItsFormation)
{
	for (s32 id = 1; id <= 4; ++id)
		ASSERT_NE(Squad(id, "pierRifles", 100.0f + f32(id) * 5.0f), nullptr);
	// The order 3, 1 is deliberate: the record has to keep the order of selection, not sort the
	// ids.
	Select({ 3, 1 });
	mySelection->StoreSelection(2);
	EXPECT_EQ(mySelection->GetStoredSelection(2).myFormation, PLP_UnitSelection::FORMATION_LINE);
	// Group 2 keeps the line kind it was stored with. The box kind set here goes into group 9
	// below, because a group takes the kind in force when it is stored.
	mySelection->SetFormationKind(PLP_UnitSelection::FORMATION_BOX);
	mySelection->SetFormationKind(PLP_UnitSelection::FORMATION_NONE);
	EXPECT_EQ(mySelection->GetFormationKind(), PLP_UnitSelection::FORMATION_BOX) << "kind 3 changes nothing";
	mySelection->Clear();
	Select({ 4 });
	mySelection->StoreSelection(9);
	EXPECT_EQ(mySelection->GetStoredSelection(9).myFormation, PLP_UnitSelection::FORMATION_BOX);
	// The groups run from 0 to 9, so 10 and -1 lie just outside at either end. Both calls come
	// before the save, which must still write a sound record.
	mySelection->StoreSelection(10);
	mySelection->StoreSelection(-1);

	PLCO_PersistenceDatabaseWriteLump lump(1);
	ASSERT_TRUE(mySelection->Save(lump));
	ASSERT_EQ(lump.GetDynamicMemberCount(), 1);
	const PLCO_PersistentDynamicMember& record = lump.GetDynamicMember(0);
	EXPECT_STREQ(record.GetTypeName(), "myStoredSelections");
	EXPECT_EQ(record.GetKey(), QC_HashString("myStoredSelections"));
	EXPECT_STREQ(record.GetParameter("myStoredSelection2.myFormation"), "1");
	EXPECT_STREQ(record.GetParameter("myStoredSelection2.mySelection.numSquads"), "2");
	EXPECT_STREQ(record.GetParameter("myStoredSelection2.mySelection.mySquad0"), "3");
	EXPECT_STREQ(record.GetParameter("myStoredSelection2.mySelection.mySquad1"), "1");
	// A group that was never stored is written as well, with kind 3 and a count of 0. That differs
	// from a record without the entry, which loads as kind 0 (the first case of the next test).
	EXPECT_STREQ(record.GetParameter("myStoredSelection0.myFormation"), "3");
	EXPECT_STREQ(record.GetParameter("myStoredSelection0.mySelection.numSquads"), "0");
	// A lump that holds the record already refuses a second.
	EXPECT_FALSE(mySelection->Save(lump));

	// The second selection is made over the same context, so the ids in the record are looked up
	// in the same squad list. Comparing all groups covers the empty ones too.
	PLP_UnitSelection loaded(MakeContext());
	ASSERT_TRUE(loaded.Load(record));
	for (s32 n = 0; n < PLP_UnitSelection::ourStoredSelectionCount; ++n)
	{
		EXPECT_EQ(Ids(loaded.GetStoredSelection(n).mySelection.mySquads), Ids(mySelection->GetStoredSelection(n).mySelection.mySquads))
			<< n;
		EXPECT_EQ(loaded.GetStoredSelection(n).myFormation, mySelection->GetStoredSelection(n).myFormation) << n;
	}
}

TEST_F(PLP_SelectionTest, ALoadTakesAtMostSixteenSquadsAGroupOfThoseTheListHolds)
{
	// Twenty squads exist, so in the twenty-id case only the limit of 16 can shorten the result.
	// Id 77 in the table is the one with no squad behind it.
	for (s32 id = 1; id <= 20; ++id)
		ASSERT_NE(Squad(id, "pierRifles", 100.0f + f32(id) * 3.0f), nullptr);
	const std::string count = "myStoredSelection0.mySelection.numSquads";
	struct Case
	{
		const char* myName;
		Parameters myParameters;
		std::vector<s32> myGroup0;
		s32 myFormation0;
	};
	// Each row writes to group 0 only and leaves out what it does not test; a missing formation
	// entry reads as 0. In the second row the ids are 2, 77 and 5, and dropping 77 closes the gap
	// to { 2, 5 }.
	const Case cases[] = {
		{ "nothing saved: empty, formation 0", {}, {}, 0 },
		{ "a squad gone before the load is dropped",
			locJoin({ { count, "3" }, { "myStoredSelection0.myFormation", "1" } }, { { "myStoredSelection0.mySelection.mySquad0", "2" },
				{ "myStoredSelection0.mySelection.mySquad1", "77" }, { "myStoredSelection0.mySelection.mySquad2", "5" } }),
			{ 2, 5 }, 1 },
		{ "a count of 2^31 - 1 reads the three ids present", locJoin({ { count, "2147483647" } }, locIds(0, 1, 3)), { 1, 2, 3 }, 0 },
		{ "twenty ids: the first sixteen", locJoin({ { count, "20" } }, locIds(0, 1, 20)),
			{ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 }, 0 },
		{ "ids past the count are not read", locJoin({ { count, "2" } }, locIds(0, 4, 5)), { 4, 5 }, 0 },
		{ "a missing entry is skipped",
			{ { count, "3" }, { "myStoredSelection0.mySelection.mySquad0", "6" }, { "myStoredSelection0.mySelection.mySquad2", "8" } },
			{ 6, 8 }, 0 },
		{ "a negative or damaged count reads nothing", locJoin({ { count, "-5" } }, locIds(0, 1, 2)), {}, 0 },
		{ "a damaged count reads as 0", locJoin({ { count, "many" } }, locIds(0, 1, 2)), {}, 0 },
	};
	for (const Case& c : cases)
	{
		// A new selection for each case keeps groups of an earlier row from showing up in a later
		// one.
		PLP_UnitSelection loaded(MakeContext());
		// Load reports success for damaged counts as well: bad content costs the group its squads,
		// not the load.
		EXPECT_TRUE(loaded.Load(*locRecord(c.myParameters))) << c.myName;
		EXPECT_EQ(Ids(loaded.GetStoredSelection(0).mySelection.mySquads), c.myGroup0) << c.myName;
		// The leading squads stay limited to three even when sixteen are loaded.
		EXPECT_LE(loaded.GetStoredSelection(0).mySelection.myLeadingSquads.Count(), 3) << c.myName;
		EXPECT_EQ(loaded.GetStoredSelection(0).myFormation, c.myFormation0) << c.myName;
		for (s32 n = 1; n < PLP_UnitSelection::ourStoredSelectionCount; ++n)
			EXPECT_TRUE(loaded.GetStoredSelection(n).mySelection.IsEmpty()) << c.myName;
	}
}

// The whole view across a save game: the ten groups (squads without units,
// as the squad list keeps them) and their kinds come back, and the saved
// state of the selection dumps as it did.
TEST_F(PLP_PlayerViewTest, TenGroupsSurviveASaveGame)
{
	PLP_Player& view = LoadView(false);
	ASSERT_NE(view.GetUnitSelection(), nullptr);
	for (s32 id = 1; id <= 12; ++id)
		ASSERT_TRUE(view.GetSquads().SetSquadData(id, nullptr, id));
	PLP_UnitSelection& selection = *view.GetUnitSelection();
	for (s32 n = 0; n < PLP_UnitSelection::ourStoredSelectionCount; ++n)
	{
		// Group n gets n % 3 + 1 squads, starting at id n + 1, and the kind n % 2. For group 7
		// that is 7 % 3 = 1, so k runs over 0 and 1 and adds squads 8 and 9, with kind 1; the end
		// of the test checks these values.
		PLP_UnitSelection::StoredSelection& stored = selection.GetStoredSelection(n);
		for (s32 k = 0; k <= n % 3; ++k)
			stored.mySelection.AddSquad(view.GetSquads().GetSquad(1 + (n + k) % 12), true);
		stored.myFormation = n % 2;
	}
	selection.myEnableDisbandUnitFlag = false;
	// Calling rfind with position 0 tests for a prefix only. The space after the class name keeps
	// out classes whose names merely begin the same way.
	auto selectionLines = []() {
		std::vector<std::string> lines;
		for (const std::string& line : PLCO_PersistentStateDump::Lines())
			if (line.rfind("PLP_UnitSelection ", 0) == 0)
				lines.push_back(line);
		return lines;
	};
	const std::vector<std::string> before = selectionLines();
	// Guards the comparison below: if the filter matched nothing, two empty lists would compare as
	// equal.
	ASSERT_GT(before.size(), 10u);

	const std::string path = (std::filesystem::current_path() / "groups_save.bin").string();
	// A fatal assertion inside a helper returns only from that helper; this wrapper ends the test
	// as well. After it the test works on the newly loaded view, not on the references taken
	// above.
	ASSERT_NO_FATAL_FAILURE(SaveDropViewAndStartLoad(path));
	PLP_Player& loaded = LoadView(false);
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
	std::remove(path.c_str());
	// The lines of the old view were copied as strings before it was dropped, so they can be held
	// against the new one. An empty result means no differences.
	EXPECT_EQ(PLCO_PersistentStateDump::Compare(before, selectionLines()), std::vector<std::string>{});
	const PLP_UnitSelection& back = *loaded.GetUnitSelection();
	EXPECT_FALSE(back.myEnableDisbandUnitFlag);
	const QC_GrowingArray<s32>& seven = back.GetStoredSelection(7).mySelection.mySquads;
	EXPECT_EQ(std::vector<s32>(seven.begin(), seven.end()), (std::vector<s32>{ 8, 9 }));
	EXPECT_EQ(back.GetStoredSelection(7).myFormation, 1);
}
