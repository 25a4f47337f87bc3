// Squad definitions: one per leading unit type, kept in creation order, and
// restored by a save and load.
#include "TVNG_SquadDefinitionManager.h"

#include "PLCO_PersistenceTestSupport.h"
#include "PLCO_PersistentDynamicMember.h"
#include "TVNG_SquadDefinition.h"

#include <memory>
#include <vector>

namespace
{
	class TVNG_SquadDefinitionTest : public PLCO_PersistenceTest::Fixture
	{
	protected:
		// Copies the list into a vector, so that a test can compare it with a literal and a
		// failure prints both.
		static std::vector<s32> Values(const QC_GrowingArray<s32>& aList) { return std::vector<s32>(aList.begin(), aList.end()); }
	};
}

TEST_F(TVNG_SquadDefinitionTest, ASecondSquadOfOneLeadingTypeGetsNoDefinitionAndChangesNothing)
{
	TVNG_SquadDefinitionManager manager;
	TVNG_SquadDefinition* first = manager.CreateDefinition(4);
	ASSERT_NE(first, nullptr);
	first->AddMember(7, 50);
	first->AddMember(8, 60);
	// The repeated type gives null, not the existing definition, so a caller must check the result
	// before adding members. The checks below show that the first definition keeps both its lists.
	EXPECT_EQ(manager.CreateDefinition(4), nullptr);
	EXPECT_EQ(manager.GetCount(), 1);
	EXPECT_EQ(Values(manager.FindDefinition(4)->GetUnitTypeIds()), (std::vector<s32>{7, 8}));
	EXPECT_EQ(Values(manager.FindDefinition(4)->GetUnitCosts()), (std::vector<s32>{50, 60}));
}

TEST_F(TVNG_SquadDefinitionTest, ALoadRestoresEveryDefinitionInOrderWithItsListsIncludingUnitTypeZero)
{
	std::string stream;
	{
		TVNG_SquadDefinitionManager manager;
		// 0 is an ordinary unit type here and must not be taken for "none", neither on creation
		// nor on load.
		TVNG_SquadDefinition* zero = manager.CreateDefinition(0);
		zero->AddMember(1, 30);
		// The same member twice gives two entries in both lists, which run in parallel: types 1,
		// 1, 3 with costs 30, 30, 45.
		zero->AddMember(1, 30);
		zero->AddMember(3, 45);
		manager.CreateDefinition(5)->AddMember(2, 100);
		(void)manager.CreateDefinition(1);
		// The stream is taken while the manager still exists. It also holds a definition of unit
		// type 1 without members, which has to come back with empty lists.
		stream = SaveStream();
	}
	ASSERT_TRUE(StartLoadFrom(stream));
	// Made while the load is open, so that the manager can rebuild its definitions from the saved
	// records before FinishLoad reports the result.
	auto manager = std::make_unique<TVNG_SquadDefinitionManager>();
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << AllLines();
	ASSERT_EQ(manager->GetCount(), 3);
	// The order 0, 5, 1 is that of creation; sorting by unit type would give 0, 1, 5.
	EXPECT_EQ(manager->GetDefinition(0)->GetUnitTypeId(), 0);
	EXPECT_EQ(manager->GetDefinition(1)->GetUnitTypeId(), 5);
	EXPECT_EQ(manager->GetDefinition(2)->GetUnitTypeId(), 1);
	EXPECT_EQ(Values(manager->GetDefinition(0)->GetUnitTypeIds()), (std::vector<s32>{1, 1, 3}));
	EXPECT_EQ(Values(manager->GetDefinition(0)->GetUnitCosts()), (std::vector<s32>{30, 30, 45}));
	EXPECT_EQ(Values(manager->GetDefinition(1)->GetUnitTypeIds()), (std::vector<s32>{2}));
	EXPECT_EQ(Values(manager->GetDefinition(1)->GetUnitCosts()), (std::vector<s32>{100}));
	EXPECT_EQ(manager->GetDefinition(2)->GetUnitTypeIds().Count(), 0);
	// Unit type 0 does not take the record id that unit type 1 needs.
	EXPECT_EQ(CountLines("already taken"), 0) << AllLines();
	// Saved again, the loaded definitions give the same stream.
	EXPECT_EQ(SaveStream(), stream);
}

TEST_F(TVNG_SquadDefinitionTest, SavedRecordsAreTakenAsTheyStandAndForeignOrDoubledRecordsAreRefused)
{
	TVNG_SquadDefinitionManager manager;
	TVNG_SquadDefinition* definition = manager.CreateDefinition(3);

	// Lists of different lengths stay as loaded.
	PLCO_PersistentDynamicMember type("TVNG_SquadDefinition::myUnitTypeIds", 1);
	type.AddIntParameter("myUnitTypeId", 9);
	PLCO_PersistentDynamicMember cost("TVNG_SquadDefinition::myUnitCosts", 1);
	cost.AddIntParameter("myCost", 10);
	EXPECT_TRUE(definition->CreateDynamicMember(type));
	// The same record again appends a second 9, since a list may hold repeats. The types end up
	// with two entries and the costs with one, and nothing pads or trims either list to match.
	EXPECT_TRUE(definition->CreateDynamicMember(type));
	EXPECT_TRUE(definition->CreateDynamicMember(cost));
	EXPECT_EQ(Values(definition->GetUnitTypeIds()), (std::vector<s32>{9, 9}));
	EXPECT_EQ(Values(definition->GetUnitCosts()), (std::vector<s32>{10}));

	// A name that belongs to neither class: the definition and the manager must each answer false
	// rather than take the record for one of their own lists.
	PLCO_PersistentDynamicMember foreign("TVNG_SquadDefinition::myOther", 1);
	EXPECT_FALSE(definition->CreateDynamicMember(foreign));
	EXPECT_FALSE(manager.CreateDynamicMember(foreign));

	// Unit type 3 already has a definition from the start of the test, so this record is refused,
	// the refusal is logged once and the count stays at 1.
	PLCO_PersistentDynamicMember doubled("TVNG_SquadDefinitionManager::mySquadDefinitions", 4);
	doubled.AddIntParameter("myUnitTypeId", 3);
	EXPECT_FALSE(manager.CreateDynamicMember(doubled));
	EXPECT_EQ(CountLines("a second squad definition of unit type 3"), 1);
	EXPECT_EQ(manager.GetCount(), 1);
}
