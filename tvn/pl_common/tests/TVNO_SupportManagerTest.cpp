/*
 * Writes small support weapon databases as text, creates TVNO_SupportManager from them and checks
 * its lookups, its refusals and its size limits. The helpers nest: weapons go into categories,
 * categories into a catalogue file, and the fixture's Create loads a root that names this file.
 * Sources are written as .zadiv and asked for as .ice. The manager is a single shared instance
 * reached through GetInstance, so it has to be destroyed between tests.
 */
#include "TVNO_SupportManager.h"

#include "PLCO_CatalogueTestSupport.h"
#include "PLCO_SupportThing.h"
#include "PLCO_TeamDefinitions.h"
#include "QC_Hash.h"
#include "TVNO_StatsManager.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	// As a member of the fixture it also runs when an ASSERT ends a test early, so no manager is
	// carried into the next test. Members go before the base class, so the manager is destroyed
	// while the base fixture still stands.
	struct SupportManagerGuard
	{
		~SupportManagerGuard() { TVNO_SupportManager::Destroy(); }
	};

	std::string Weapon(const std::string& aName, const char* aTeam)
	{
		return "\t\tSupportWeapon " + aName + "\n\t\t{\n\t\t\tmyTeam " + aTeam + "\n\t\t}\n";
	}

	// A database file aName (".zadiv" source) of the categories given.
	void WriteDatabase(const std::string& aName, const std::string& someCategories)
	{
		PLCO_DataFolder::Write(aName, "INCLUDE types/agents.zadiv\nSupportWeaponCatalogue SupportWeaponDatabase\n{\n" + someCategories + "}\n");
	}

	std::string Category(const std::string& aName, const std::string& someWeapons)
	{
		return "\tSupportWeaponCategory " + aName + "\n\t{\n" + someWeapons + "\t}\n";
	}

	class TVNO_SupportManagerTest : public PLCO_CatalogueTest
	{
	protected:
		bool Create(const std::string& aTag, const std::string& aDatabaseFile)
		{
			return TVNO_SupportManager::Create(LoadRoot(aTag, "TEXT mySupportWeaponDatabase " + aDatabaseFile + "\n"));
		}
		SupportManagerGuard myGuard;
	};
}

TEST_F(TVNO_SupportManagerTest, ThingsAreFoundByIndexIdAndTeamInCatalogueOrder)
{
	// "alpha" is in both categories; the first one counts for the id.
	WriteDatabase("support.zadiv", Category("first", Weapon("alpha", "US") + Weapon("beta", "USSR"))
		+ Category("second", Weapon("alpha", "USSR") + Weapon("gamma", "US")));
	ASSERT_TRUE(Create("", "support.ice"));
	const TVNO_SupportManager* manager = TVNO_SupportManager::GetInstance();
	ASSERT_NE(manager, nullptr);
	// Entries are counted, not names: 0 is alpha for US, 1 beta for USSR, 2 alpha for USSR and 3
	// gamma for US.
	ASSERT_EQ(manager->GetCount(), 4);

	const s32 us = PLCO_GetTeamIndex("US");
	const s32 ussr = PLCO_GetTeamIndex("USSR");
	PLCO_SupportThing* things[4];
	for (s32 i = 0; i < 4; ++i)
	{
		things[i] = manager->GetSupportWeaponForIndex(u32(i));
		ASSERT_NE(things[i], nullptr);
		// The index must come from the pointer itself. Things 0 and 2 have the same name hash, so
		// a search by name would answer 0 for both.
		EXPECT_EQ(manager->IndexOfSupportThing(things[i]), i);
	}
	EXPECT_EQ(things[0]->GetNameHash(), QC_HashString("alpha"));
	EXPECT_EQ(things[2]->GetNameHash(), QC_HashString("alpha"));
	EXPECT_EQ(things[3]->GetNameHash(), QC_HashString("gamma"));
	EXPECT_EQ(manager->FindSupportThingById(QC_HashString("alpha")), things[0]);
	EXPECT_EQ(manager->FindSupportThingById(QC_HashString("gamma")), things[3]);
	EXPECT_EQ(manager->FindSupportThingById(QC_HashString("delta")), nullptr);
	EXPECT_EQ(manager->IndexOfSupportThing(nullptr), -1);

	// The second argument is a position among the team's own things, not a catalogue index. US
	// owns entries 0 and 3, so its position 1 is thing 3 and its position 2 is already past the
	// end.
	EXPECT_EQ(manager->GetSupportThingForTeam(us, 0), things[0]);
	EXPECT_EQ(manager->GetSupportThingForTeam(us, 1), things[3]);
	EXPECT_EQ(manager->GetSupportThingForTeam(us, 2), nullptr);
	EXPECT_EQ(manager->GetSupportThingForTeam(ussr, 0), things[1]);
	EXPECT_EQ(manager->GetSupportThingForTeam(ussr, 1), things[2]);
	EXPECT_EQ(manager->GetSupportThingForTeam(ussr, 2), nullptr);
	EXPECT_EQ(manager->GetSupportThingForTeam(ussr, -1), nullptr);
}

TEST_F(TVNO_SupportManagerTest, AnIndexOutsideTheCatalogueIsLoggedAndAnswersNull)
{
	WriteDatabase("support.zadiv", Category("first", Weapon("alpha", "US") + Weapon("beta", "USSR")));
	ASSERT_TRUE(Create("", "support.ice"));
	const TVNO_SupportManager* manager = TVNO_SupportManager::GetInstance();
	// 2 is the first index past the two entries. u32(-1) is a huge unsigned index, but the log
	// prints it signed, which is why the expected text converts it and looks for '-1'.
	for (const u32 index : {2u, u32(-1), 255u})
	{
		myLog.Clear();
		EXPECT_EQ(manager->GetSupportWeaponForIndex(index), nullptr) << index;
		EXPECT_TRUE(myLog.Contains("TVNO_SupportManager::GetSupportThingForId(): invalid support thing index '" + std::to_string(s32(index)) + "'"))
			<< index;
	}
}

TEST_F(TVNO_SupportManagerTest, ADatabaseThatCannotBeReadLeavesNoManager)
{
	// Three stages can fail: the file is missing, the file lacks the SupportWeaponDatabase member,
	// or an entry cannot be created. The broken entry follows a good one, so a catalogue that is
	// only partly usable is refused as a whole.
	struct Case
	{
		const char* myTag;
		std::string myDatabase; // source of "<tag>support.zadiv"; empty: no file
		const char* myLine;
	} cases[] = {
		{"missing", "", "failed to load the support weapon database"},
		{"nomember", "TEXT SomethingElse x\n", "SupportWeaponDatabase"},
		{"badentry",
			"INCLUDE types/agents.zadiv\nSupportWeaponCatalogue SupportWeaponDatabase\n{\n"
				+ Category("first", Weapon("alpha", "US") + "\t\tSupportWeapon broken\n\t\t{\n\t\t\tmyCategory CATEGORY_9\n\t\t}\n") + "}\n",
			"TVNO_SupportManager::Init(): failed to create support thing"},
	};
	// A manager from an earlier Create goes with a failed one.
	WriteDatabase("good.zadiv", Category("first", Weapon("alpha", "US")));
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myTag);
		ASSERT_TRUE(Create(std::string(c.myTag) + "good", "good.ice"));
		if (!c.myDatabase.empty())
			PLCO_DataFolder::Write(std::string(c.myTag) + "support.zadiv", c.myDatabase);
		// Cleared after the good Create, so that the line looked for can only come from the
		// failing one.
		myLog.Clear();
		EXPECT_FALSE(Create(c.myTag, std::string(c.myTag) + "support.ice"));
		EXPECT_EQ(TVNO_SupportManager::GetInstance(), nullptr);
		EXPECT_TRUE(myLog.Contains(c.myLine)) << testing::PrintToString(myLog.Lines());
	}
}

TEST_F(TVNO_SupportManagerTest, TheCatalogueSizeIsCheckedAgainstTheByteIndexAndTheStatistics)
{
	// Up to 230 things load quietly, 231 and 255 load with a line saying that the statistics do
	// not cover the rest, and 256 are refused. The refused case expects no line about the
	// statistics.
	const s32 statistics = TVNO_StatsManager::Stats::NUM_SUPPORT_THINGS;
	struct Case
	{
		s32 myCount;
		bool myLoadsFlag;
		bool myStatisticsLineFlag;
	} cases[] = {
		{statistics, true, false},
		{statistics + 1, true, true},
		{TVNO_SupportManager::MAX_THINGS, true, true},
		{TVNO_SupportManager::MAX_THINGS + 1, false, false},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myCount);
		// Two categories share the entries.
		std::string weapons[2];
		// The limits apply to the sum over the categories. 256 things are split 128 and 128, so
		// neither half passes a limit alone; an odd count such as 231 gives 115 and 116.
		for (s32 i = 0; i < c.myCount; ++i)
			weapons[i < c.myCount / 2 ? 0 : 1] += Weapon("w" + std::to_string(i), i % 2 ? "US" : "USSR");
		// The count in the name gives every case a database file of its own, so none reads the one
		// written before it.
		const std::string tag = "n" + std::to_string(c.myCount);
		WriteDatabase(tag + "support.zadiv", Category("a", weapons[0]) + Category("b", weapons[1]));
		myLog.Clear();
		EXPECT_EQ(Create(tag, tag + "support.ice"), c.myLoadsFlag);
		EXPECT_EQ(myLog.Contains("the statistics count only the first 230"), c.myStatisticsLineFlag);
		if (c.myLoadsFlag)
		{
			ASSERT_NE(TVNO_SupportManager::GetInstance(), nullptr);
			EXPECT_EQ(TVNO_SupportManager::GetInstance()->GetCount(), c.myCount);
		}
		else
		{
			EXPECT_TRUE(myLog.Contains("the database holds more than 255 support things"));
		}
	}
}
