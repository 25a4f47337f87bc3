/*
 * Checks the defaults of the bot options, that assignment copies the settings, and that a save and
 * load restores them. Fill writes a known pattern and ExpectFilled looks for the same pattern, so
 * the formulas in the two must be changed together.
 */
#include "TVNO_BotOptions.h"

#include "PLCO_PersistenceTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
	class TVNO_BotOptionsTest : public PLCO_PersistenceTest::Fixture
	{
	};

	void Fill(TVNO_BotOptions& anOptions)
	{
		anOptions.myBotMode = TVNO_BotOptions::BOT_MODE_ADVANCED;
		anOptions.myAutoEvenTeamOptions = {6, 2};
		anOptions.myPvsBOptions = {1, 7, 3};
		for (u32 table = 0; table < TVNO_BotOptions::ourNumAdvancedTables; ++table)
		{
			// Values depend on table and index, so mixed-up entries show. Entry 3 of table 1 gets
			// flag (3 + 1) % 2 = 0, then 13, -3 and 1003.
			for (u32 i = 0; i < TVNO_BotOptions::ourNumAdvancedEntries; ++i)
			{
				TVNO_BotOptions::AdvancedEntry& entry = anOptions.myAdvancedOptions.myEntries[table][i];
				entry.myEnabledFlag = u8((i + table) % 2);
				entry.myFirstValue = s32(10 * table + i);
				entry.mySecondValue = -s32(i);
				entry.myThirdValue = s32(1000 + i);
			}
		}
	}

	void ExpectFilled(const TVNO_BotOptions& anOptions)
	{
		EXPECT_EQ(anOptions.myBotMode, TVNO_BotOptions::BOT_MODE_ADVANCED);
		EXPECT_EQ(anOptions.myAutoEvenTeamOptions.myPlayersPerTeam, 6);
		EXPECT_EQ(anOptions.myAutoEvenTeamOptions.mySecondSetting, 2);
		EXPECT_EQ(anOptions.myPvsBOptions.mySideFlag, 1);
		EXPECT_EQ(anOptions.myPvsBOptions.myNumBots, 7);
		EXPECT_EQ(anOptions.myPvsBOptions.myThirdSetting, 3);
		for (u32 table = 0; table < TVNO_BotOptions::ourNumAdvancedTables; ++table)
		{
			for (u32 i = 0; i < TVNO_BotOptions::ourNumAdvancedEntries; ++i)
			{
				const TVNO_BotOptions::AdvancedEntry& entry = anOptions.myAdvancedOptions.myEntries[table][i];
				// The table and index are streamed because each entry is checked by the same
				// lines.
				EXPECT_EQ(entry.myEnabledFlag, u8((i + table) % 2)) << table << "/" << i;
				EXPECT_EQ(entry.myFirstValue, s32(10 * table + i)) << table << "/" << i;
				EXPECT_EQ(entry.mySecondValue, -s32(i)) << table << "/" << i;
				EXPECT_EQ(entry.myThirdValue, s32(1000 + i)) << table << "/" << i;
			}
		}
	}
}

TEST_F(TVNO_BotOptionsTest, NewOptionsHoldTheDefaults)
{
	TVNO_BotOptions options;
	EXPECT_STREQ(options.GetTypeName(), "TVNO_BotOptions");
	EXPECT_EQ(options.GetMemberCount(), 4);
	EXPECT_EQ(options.myBotMode, TVNO_BotOptions::BOT_MODE_NONE);
	EXPECT_EQ(options.myAutoEvenTeamOptions.myPlayersPerTeam, 4);
	EXPECT_EQ(options.myAutoEvenTeamOptions.mySecondSetting, 1);
	EXPECT_EQ(options.myPvsBOptions.mySideFlag, 0);
	EXPECT_EQ(options.myPvsBOptions.myNumBots, 4);
	EXPECT_EQ(options.myPvsBOptions.myThirdSetting, 1);
	// One entry is sampled. Its first value starts at 1, unlike its other members, which start at
	// 0.
	const TVNO_BotOptions::AdvancedEntry& last = options.myAdvancedOptions.myEntries[1][7];
	EXPECT_EQ(last.myEnabledFlag, 0);
	EXPECT_EQ(last.myFirstValue, 1);
	EXPECT_EQ(last.mySecondValue, 0);
	EXPECT_EQ(last.myThirdValue, 0);
}

TEST_F(TVNO_BotOptionsTest, AssignmentCopiesEverySettingButNotTheInstance)
{
	TVNO_BotOptions source;
	Fill(source);
	TVNO_BotOptions copy;
	copy = source;
	ExpectFilled(copy);
	// The id identifies the object in a save, so assignment leaves each object its own.
	EXPECT_NE(copy.GetInstanceId(), source.GetInstanceId());
}

TEST_F(TVNO_BotOptionsTest, ASavedMatchBringsEverySettingBack)
{
	auto options = std::make_unique<TVNO_BotOptions>();
	Fill(*options);
	// Taken before the object is destroyed, because the new object needs the same id to find its
	// saved settings.
	const u32 id = options->GetInstanceId();
	const std::string stream = SaveStream();
	options.reset();

	ASSERT_TRUE(StartLoadFrom(stream));
	options = std::make_unique<TVNO_BotOptions>(id);
	EXPECT_TRUE(PLCO_PersistenceManager::FinishLoad()) << AllLines();
	// Checked after FinishLoad, on an object that was constructed anew and never filled by hand.
	ExpectFilled(*options);
}
