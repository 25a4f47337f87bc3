/*
 * These tests pin down when a medal counts as earned from archived player statistics, and how a
 * medal reads its definition from script. Records reach the statistics manager through the
 * fixture's Archive, and IsEarned is then asked about a position in the archive. The slots are
 * archived in rising order from 0, so slot and position coincide here. The definition tests need
 * no records: they go through InitFromScript and compare the medal's fields.
 */
#include "TVNO_Medal.h"

#include "Ice.h"
#include "PLCO_CampaignTestSupport.h"
#include "QC_Hash.h"
#include "TVNO_StatsManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{
	typedef TVNO_StatsManager::Stats Stats;

	class TVNO_MedalTest : public PLCO_CampaignData::Fixture
	{
	protected:
		void SetUp() override
		{
			// The base fixture is set up first and torn down last, so the statistics manager lives
			// wholly within its lifetime.
			PLCO_CampaignData::Fixture::SetUp();
			myStats.reset(new TVNO_StatsManager());
		}
		void TearDown() override
		{
			myStats.reset();
			PLCO_CampaignData::Fixture::TearDown();
		}

		// Archives a record filled by aFill for the slot (archive order is the
		// order of the calls).
		void Archive(s32 aSlot, const std::function<void(Stats&)>& aFill)
		{
			// Connecting comes first because the record is dereferenced without a check in the
			// next step.
			myStats->ConnectPlayer(aSlot);
			aFill(*myStats->GetStatsForPlayer(aSlot));
			myStats->ArchivePlayerStats(aSlot);
		}

		std::unique_ptr<TVNO_StatsManager> myStats;
	};

	void Lose(Stats& aStats, s32 aCount)
	{
		for (s32 i = 0; i < aCount; ++i)
			aStats.AddUnitsLost();
	}
	void Kill(Stats& aStats, s32 aCount)
	{
		for (s32 i = 0; i < aCount; ++i)
			aStats.AddUnitsKilled();
	}
}

TEST_F(TVNO_MedalTest, ANewMedalHasNoRequirementsAndNoLimits)
{
	TVNO_Medal medal;
	Archive(0, [](Stats&) {});
	EXPECT_TRUE(medal.IsEarned(0, *myStats));
}

TEST_F(TVNO_MedalTest, EachConditionDecidesAgainstThePlayersArchivedRecord)
{
	// The player's record: 2 kills, 1 loss, 3 units received, score 10 (of
	// which 4 with support weapons), one team.
	const auto player = [](Stats& aStats) {
		Kill(aStats, 2);
		Lose(aStats, 1);
		aStats.AddScore(1, 0, 5, 6.0f);
		aStats.AddScore(9, 5, 199, 4.0f);
		aStats.AddTAScore(4.0f);
		// Four calls give three units received, which the reinforcement limits 3 (earned) and 2
		// (missed) below confirm. The last call differs in its second argument, 2 instead of 0.
		aStats.AddNumLevelUps(5, 0);
		aStats.AddNumLevelUps(5, 0);
		aStats.AddNumLevelUps(6, 0);
		aStats.AddNumLevelUps(6, 2);
		aStats.AddTeamHistory(0.0f, 1);
	};
	const struct
	{
		// Each case changes at most one field of a new medal, so the result hangs on that
		// condition alone. The pairs sit on either side of a boundary: a score of 10 meets 10.0
		// but not 10.5, and 1 loss meets a limit of 1 but not 0.
		const char* myCase;
		std::function<void(TVNO_Medal&)> mySet;
		bool myEarnedFlag;
	} cases[] = {
		{"all defaults", [](TVNO_Medal&) {}, true},
		{"score reached", [](TVNO_Medal& m) { m.myRequiredScore = 10.0f; }, true},
		{"score missed", [](TVNO_Medal& m) { m.myRequiredScore = 10.5f; }, false},
		{"ratio reached", [](TVNO_Medal& m) { m.myRequiredKillDeathRatio = 2.0f; }, true},
		{"ratio missed", [](TVNO_Medal& m) { m.myRequiredKillDeathRatio = 2.5f; }, false},
		{"reinforcements within", [](TVNO_Medal& m) { m.myRequiredMaximumReinforcementsUsed = 3; }, true},
		{"reinforcements over", [](TVNO_Medal& m) { m.myRequiredMaximumReinforcementsUsed = 2; }, false},
		{"no reinforcements allowed", [](TVNO_Medal& m) { m.myRequiredMaximumReinforcementsUsed = 0; }, false},
		{"support score reached", [](TVNO_Medal& m) { m.myRequiredScoreWithTA = 4.0f; }, true},
		{"support score missed", [](TVNO_Medal& m) { m.myRequiredScoreWithTA = 4.5f; }, false},
		{"losses within", [](TVNO_Medal& m) { m.myRequiredMaxReinforcementLosses = 1; }, true},
		{"losses over", [](TVNO_Medal& m) { m.myRequiredMaxReinforcementLosses = 0; }, false},
		{"script only", [](TVNO_Medal& m) { m.myScriptOnlyFlag = true; }, false},
	};
	Archive(0, player);
	for (const auto& c : cases)
	{
		TVNO_Medal medal;
		c.mySet(medal);
		EXPECT_EQ(medal.IsEarned(0, *myStats), c.myEarnedFlag) << c.myCase;
	}
}

TEST_F(TVNO_MedalTest, APlayerWhoLostNothingPassesAnyRatio)
{
	Archive(0, [](Stats&) {});
	TVNO_Medal medal;
	// With 0 kills and 0 losses there is no ratio to form, so even 1000 must not deny the medal.
	medal.myRequiredKillDeathRatio = 1000.0f;
	EXPECT_TRUE(medal.IsEarned(0, *myStats));
}

TEST_F(TVNO_MedalTest, WithZeroRequirementsOnlyTheSupportScoreCounts)
{
	TVNO_Medal medal;
	medal.myRequiredScoreWithTA = 5.0f;
	EXPECT_FALSE(medal.IsEarned(0, *myStats)); // empty archive
	Archive(0, [](Stats& aStats) { aStats.AddTAScore(4.0f); });
	EXPECT_FALSE(medal.IsEarned(0, *myStats));
	// Emptying the archive lets the second record for slot 0 take position 0 again.
	myStats->Reset();
	Archive(0, [](Stats& aStats) {
		aStats.AddTAScore(5.0f);
		Lose(aStats, 7);
	});
	EXPECT_TRUE(medal.IsEarned(0, *myStats));
}

TEST_F(TVNO_MedalTest, AScriptMarkEarnsTheMedalAtItsPositionEvenWithoutRecords)
{
	TVNO_Medal medal;
	medal.myScriptOnlyFlag = true;
	medal.myRequiredScore = 1e9f;
	// The mark overrides the unreachable score. Positions 0 and 2 are asked as well, to show that
	// it holds for exactly one position.
	myStats->SetSPMedalCompleted(1);
	EXPECT_TRUE(medal.IsEarned(1, *myStats));
	EXPECT_FALSE(medal.IsEarned(0, *myStats));
	EXPECT_FALSE(medal.IsEarned(2, *myStats));
}

TEST_F(TVNO_MedalTest, FriendlyLossesCountTeamMatesWhoStayedOnThePlayersOneTeam)
{
	const auto team = [](s32 aTeam, s32 aLosses, bool aChangedFlag) {
		// The captures are by value because the returned function runs after this call's
		// parameters are gone.
		return [=](Stats& aStats) {
			aStats.AddTeamHistory(0.0f, aTeam);
			if (aChangedFlag)
				aStats.AddTeamHistory(5.0f, aTeam);
			Lose(aStats, aLosses);
		};
	};
	// Player on team 1; a mate on team 1 lost 2; a mate who joined team 1
	// twice (two entries) lost 50; an enemy lost 30.
	Archive(0, team(1, 0, false));
	Archive(1, team(1, 2, false));
	Archive(2, team(1, 50, true));
	Archive(3, team(2, 30, false));
	const struct
	{
		// Only the first mate's 2 losses count, so a limit of 2 passes and 1 fails; adding the 50
		// or the 30 would fail 2 as well. -1 switches the condition off.
		s32 myLimit;
		bool myEarnedFlag;
	} cases[] = {{-1, true}, {2, true}, {1, false}, {0, false}};
	for (const auto& c : cases)
	{
		TVNO_Medal medal;
		medal.myRequiredMaxFriendlyReinforcementLosses = c.myLimit;
		EXPECT_EQ(medal.IsEarned(0, *myStats), c.myEarnedFlag) << c.myLimit;
	}

	// A player with other than one team entry never earns a friendly-loss
	// medal.
	myStats->Reset();
	Archive(0, team(1, 0, true));
	TVNO_Medal medal;
	medal.myRequiredMaxFriendlyReinforcementLosses = 100;
	EXPECT_FALSE(medal.IsEarned(0, *myStats));
	medal.myRequiredMaxFriendlyReinforcementLosses = -1;
	EXPECT_TRUE(medal.IsEarned(0, *myStats));
}

TEST_F(TVNO_MedalTest, InitFromScriptReadsTheDefinitionAndItsNameHash)
{
	IceOwner file(Ice::Create("campaigns.ice"));
	ASSERT_NE(file.Get(), nullptr);
	TVNO_Medal medal;
	ASSERT_TRUE(medal.InitFromScript(Ice::GetMember(file, "medalSteady", Ice::FAIL_LOG)));
	// The id comes from the name of the script member, not from the displayed name.
	EXPECT_EQ(u32(medal.myId), QC_HashString("medalSteady"));
	EXPECT_EQ(std::u16string(medal.myName), u"Steady Hand");
	EXPECT_EQ(std::u16string(medal.myDescription), u"Earn Steady Hand.");
	EXPECT_STREQ(medal.myImage, "gui/medals/medalSteady.dds");
	EXPECT_FALSE(medal.myScriptOnlyFlag);
	EXPECT_EQ(medal.myRequiredMaxReinforcementLosses, 3);
	EXPECT_EQ(medal.myRequiredMaximumReinforcementsUsed, -1);
	EXPECT_FLOAT_EQ(medal.myRequiredKillDeathRatio, 0.0f);

	ASSERT_TRUE(medal.InitFromScript(Ice::GetMember(file, "medalScripted", Ice::FAIL_LOG)));
	EXPECT_TRUE(medal.myScriptOnlyFlag);

	// Members that are missing read as empty and 0.
	ASSERT_TRUE(medal.InitFromScript(Ice::GetMember(file, "myCampaigns", Ice::FAIL_LOG)));
	EXPECT_EQ(medal.myName.GetLength(), 0u);
	// A missing limit reads as 0, the strictest value, and not as -1 for no limit. A definition
	// must therefore state -1 where losses are not to matter.
	EXPECT_EQ(medal.myRequiredMaxReinforcementLosses, 0);
}

TEST_F(TVNO_MedalTest, NoDefinitionIsAnError)
{
	TVNO_Medal medal;
	EXPECT_FALSE(medal.InitFromScript(nullptr));
	EXPECT_EQ(CountLines("TVNO_Medal::InitFromScript(): Could not init medal!"), 1) << AllLines();
}
