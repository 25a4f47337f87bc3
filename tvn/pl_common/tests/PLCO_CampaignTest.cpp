/*
 * Loads campaign lists from script files and checks the items, medals, map digests, progress and
 * lookups that result. LoadDemo fills myList and takes myWest and myEast from it, so a test that
 * uses these two calls it first. Such a test then moves the progress, by finishing items or
 * setting it directly, and reads the effect back through the campaign's queries; Reset returns the
 * campaign to its starting state. Failed loads are observed through log lines and through the
 * reference counts of the map informations that campaigns share. The last test compiles a copy of
 * the demo sources and loads that instead.
 */
#include "PLCO_Campaign.h"

#include "PLCO_CampaignList.h"
#include "PLCO_CampaignTestSupport.h"
#include "PLCO_MissionMetaInfo.h"
#include "QC_Hash.h"
#include "QVH_Tiger.h"
#include "TVNO_StatsManager.h"
#include "ZadivToIce.h"

#include "PLCO_DemoSources.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
	typedef PLCO_Campaign::Item Item;

	// myWest and myEast point at campaigns held by myList and are never deleted here. They stay
	// null until LoadDemo has run, and must not be used once the list is destroyed or loaded
	// again.
	class PLCO_CampaignTest : public PLCO_CampaignData::Fixture
	{
	protected:
		// A failed ASSERT leaves only this function, not the test that called it. Callers
		// therefore wrap the call in ASSERT_NO_FATAL_FAILURE, or they would go on with null
		// campaign pointers.
		void LoadDemo()
		{
			ASSERT_TRUE(PLCO_Campaign::LoadList("campaigns.ice", myList)) << AllLines();
			ASSERT_EQ(myList.myCount, 2u);
			myWest = myList.GetCampaign(0);
			myEast = myList.GetCampaign(1);
		}
		Item* WestItem(s32 anIndex) { return myWest->GetItemSet().GetItem(anIndex); }
		Item* EastItem(s32 anIndex) { return myEast->GetItemSet().GetItem(anIndex); }

		PLCO_CampaignList myList;
		PLCO_Campaign* myWest = nullptr;
		PLCO_Campaign* myEast = nullptr;
	};

	// Building a string from a null pointer is undefined, so a null text is turned into an empty
	// one before the comparison.
	std::u16string CampaignWide(const char16_t* aText) { return aText ? aText : u""; }

	// Recomputes a map's content identifier independently of the tested code. The text must be at
	// most 127 characters long, as it is copied into the 128-byte block together with its
	// terminating zero.
	u64 TigerId(const std::string& aText)
	{
		u8 block[128];
		// The whole block is hashed, so the bytes behind the text count too. For
		// "maps/ridge/ridge.ice", 20 characters and the zero are copied and the remaining 107
		// bytes stay 0x01; another filler would give another identifier.
		std::memset(block, 0x01, sizeof(block));
		std::memcpy(block, aText.c_str(), aText.size() + 1);
		QVH_CryptoHash hash = QVH_Tiger::Hash(block, sizeof(block));
		// Word 0 becomes the low half and word 1 the high half. Widening comes before the shift,
		// because shifting a 32-bit value by 32 is undefined.
		return u64(hash.GetWord(0)) | u64(hash.GetWord(1)) << 32;
	}

	// Reduces items to their positions, so that one comparison checks both the selection and its
	// order.
	std::vector<s32> Indexes(const QC_GrowingArray<Item*>& anItems)
	{
		std::vector<s32> indexes;
		for (s32 i = 0; i < anItems.Count(); ++i)
			indexes.push_back(anItems[i]->myIndex);
		return indexes;
	}

	std::vector<std::u16string> MedalNames(const QC_GrowingArray<const TVNO_Medal*>& aMedals)
	{
		std::vector<std::u16string> names;
		for (s32 i = 0; i < aMedals.Count(); ++i)
			names.push_back(aMedals[i]->myName.GetText());
		return names;
	}

	// A medal's id is the hash of its script name, such as "medalSharpshooter", and not of the
	// name shown to the player, "Sharpshooter".
	s32 Id(const char* aMedalName) { return s32(QC_HashString(aMedalName)); }
}

TEST_F(PLCO_CampaignTest, TwoCampaignsLoadWithTheirMissionsCutscenesMedalsAndMapDigests)
{
	ASSERT_NO_FATAL_FAILURE(LoadDemo());
	EXPECT_EQ(CampaignWide(myWest->GetName()), u"Western Front");
	EXPECT_EQ(CampaignWide(myEast->GetName()), u"Eastern Front");
	EXPECT_EQ(myWest->GetProgressIndex(), PLCO_Campaign::NO_INDEX);
	EXPECT_EQ(myWest->GetFurthestIndex(), PLCO_Campaign::NO_INDEX);
	EXPECT_EQ(myWest->GetEarnedMedalIds().Count(), 0);

	// One row per campaign item, in list order; the row number is also the expected myIndex.
	struct Expected
	{
		s32 myType;
		const char* myFile;
		const char16_t* myName;
		const char16_t* myTitle;
		const char16_t* mySPDescription;
		s32 myUSSRSide;
		std::vector<std::u16string> myMedals;
	};
	// The number in a title counts missions and skips cutscenes: the last item has index 4 but is
	// the third mission, hence "Operation 3". It plays the same map as item 1 yet has no medals,
	// so medals belong to the item and not to the map.
	const std::vector<Expected> west = {
		{1, "movies/intro.bik", u"Landfall", u"Landfall", u"Landfall, the film.", 0, {}},
		{0, "maps/dunes/dunes.ice", u"Dunes", u"Operation 1: Dunes", u"Briefing: Dunes", 0, {u"Sharpshooter", u"Steady Hand"}},
		{0, "maps/harbor/harbor.ice", u"Harbor", u"Harbor", u"Hold the harbor.", 1, {u"Lighthouse Keeper"}},
		{1, "movies/interlude.bik", u"Night Falls", u"Night Falls", u"Night Falls, the film.", 0, {}},
		{0, "maps/dunes/dunes.ice", u"Dunes", u"Operation 3: Dunes", u"Briefing: Dunes", 0, {}},
	};
	// The ridge title keeps "%s", "%n" and "%%" as they are, which shows that the name is not run
	// through printf-style formatting.
	const std::vector<Expected> east = {
		// Only the first "%d" of a map's name is the mission number.
		{0, "maps/ridge/ridge.ice", u"Ridge", u"Ridge %s %n 100%% 1 %d", u"Briefing: Ridge", 1, {u"Thrifty"}},
		{0, "maps/twin_a/twin.ice", u"Twin", u"Twin", u"Briefing: Twin", 0, {}},
		{0, "maps/harbor/harbor.ice", u"Harbor", u"Harbor", u"Hold the harbor.", 1, {}},
	};
	const std::map<std::string, std::string> digests = PLCO_CampaignData::ExpectedDigests();
	const std::pair<PLCO_Campaign*, const std::vector<Expected>*> campaigns[] = {{myWest, &west}, {myEast, &east}};
	for (const auto& [campaign, items] : campaigns)
	{
		const PLCO_Campaign::ItemSet& set = campaign->GetItemSet();
		// This has to be fatal, since the loop below indexes the expected rows by the campaign's
		// own item count.
		ASSERT_EQ(set.GetNumItems(), s32(items->size()));
		for (s32 i = 0; i < set.GetNumItems(); ++i)
		{
			const Item& item = *set.GetItem(i);
			const Expected& expected = (*items)[size_t(i)];
			EXPECT_EQ(item.myIndex, i);
			EXPECT_EQ(item.myType, expected.myType) << i;
			EXPECT_EQ(std::string(item.myFile), expected.myFile);
			EXPECT_EQ(CampaignWide(item.myName), expected.myName);
			EXPECT_EQ(CampaignWide(item.myTitle), expected.myTitle);
			EXPECT_EQ(CampaignWide(item.mySPDescription), expected.mySPDescription);
			EXPECT_EQ(item.myUSSRSide, expected.myUSSRSide) << item.myFile.GetText();
			QC_GrowingArray<const TVNO_Medal*> medals;
			medals.Init(4, 4);
			// True lists all the item's medals. Nothing has been earned yet, so false, which lists
			// the earned ones, would give none here.
			campaign->GetItemMedals(medals, item, true);
			EXPECT_EQ(MedalNames(medals), expected.myMedals) << item.myFile.GetText();
		}

		// One mission information per distinct map, in first-use order, each
		// with the digest and identifier of the map's files.
		const QC_GrowingArray<PLCO_MissionMetaInfo*>& infos = set.GetMissionInfos();
		for (s32 i = 0; i < infos.Count(); ++i)
		{
			const PLCO_MissionMetaInfo& info = *infos[i];
			std::printf("%-24s digest %-32s id %016" PRIX64 "\n", info.GetMapFile(), info.GetDigest(), info.GetContentId());
			// Stops the test with the map's name before at() would throw on a map that has no
			// expected digest.
			ASSERT_EQ(digests.count(info.GetMapFile()), 1u) << info.GetMapFile();
			const std::string& digest = digests.at(info.GetMapFile());
			EXPECT_EQ(std::string(info.GetDigest()), digest);
			// A map without a digest still gets an identifier, made from its path instead.
			EXPECT_EQ(info.GetContentId(), TigerId(digest.empty() ? info.GetMapFile() : digest));
		}
	}
	// West has three missions but plays the dunes twice, so two informations are enough.
	ASSERT_EQ(myWest->GetItemSet().GetMissionInfos().Count(), 2);
	ASSERT_EQ(myEast->GetItemSet().GetMissionInfos().Count(), 3);
	EXPECT_STREQ(myWest->GetItemSet().GetMissionInfos()[0]->GetMapFile(), "maps/dunes/dunes.ice");
	EXPECT_STREQ(myWest->GetItemSet().GetMissionInfos()[1]->GetMapFile(), "maps/harbor/harbor.ice");
	// The harbor is shared by both campaigns: one object, one reference each.
	PLCO_MissionMetaInfo* harbor = myEast->GetItemSet().GetMissionInfos()[2];
	EXPECT_EQ(harbor, myWest->GetItemSet().GetMissionInfos()[1]);
	EXPECT_EQ(harbor->GetReferenceCount(), 2);

	const Item& intro = *WestItem(0);
	EXPECT_EQ(std::string(intro.mySubtitleFile), "movies/intro.sub");
	EXPECT_TRUE(intro.myExcludedFromCinematicsFlag);
	EXPECT_FALSE(WestItem(3)->myExcludedFromCinematicsFlag);
	EXPECT_EQ(std::string(WestItem(1)->myOverviewMapFile), "maps/dunes/overview.dds");
	EXPECT_EQ(WestItem(1)->myMedals[0].myId, Id("medalSharpshooter"));
	EXPECT_FLOAT_EQ(WestItem(1)->myMedals[0].myRequiredKillDeathRatio, 2.5f);

	// Drops the map references while the campaigns themselves stay loaded.
	PLCO_Campaign::ReleaseMissionInfos(myList);
	EXPECT_EQ(myWest->GetItemSet().GetMissionInfos().Count(), 0);
	EXPECT_EQ(myEast->GetItemSet().GetMissionInfos().Count(), 0);
	PLCO_MissionMetaInfo* fresh = PLCO_MissionMetaInfo::Get("maps/harbor/harbor.ice");
	// The Get above accounts for this single reference. Had either campaign kept its own, the
	// count would be 2 or more.
	EXPECT_EQ(fresh->GetReferenceCount(), 1);
	PLCO_MissionMetaInfo::Release(fresh);
}

// A list is loaded campaign by campaign: when one fails, LoadList returns false, but the campaigns
// before it remain in the list. The failing campaign must give back the map references it took.
TEST_F(PLCO_CampaignTest, AListThatFailsKeepsTheCampaignsLoadedBeforeAndNoMapReferences)
{
	// myCount is the number of campaigns left after the failure. A null myError means that no
	// particular log line is checked for that file.
	const struct
	{
		const char* myFile;
		u32 myCount;
		const char* myError;
	} cases[] = {
		{"nowhere.ice", 0, nullptr},
		{"campaigns_none.ice", 0, nullptr},
		{"campaigns_no_items_member.ice", 0, "Missing in campaigns_no_items_member.ice: myItems"},
		{"campaigns_empty_items.ice", 1, "PLCO_Campaign::ItemSet::Load(): campaign had zero items"},
		{"campaigns_bad_item.ice", 1, "PLCO_Campaign::ItemSet::Load(): item #1 is neither a mission nor a cutscene"},
		{"campaigns_bad_medal.ice", 1, "DESIGNTEAM: Failed to init medal #1 in item #0"},
		{"campaigns_missing_map.ice", 1, "Failed to read mission meta data for file maps/nowhere/nowhere.ice"},
	};
	for (const auto& c : cases)
	{
		// Empties the log so that the count below covers this file alone.
		myLog->Clear();
		EXPECT_FALSE(PLCO_Campaign::LoadList(c.myFile, myList)) << c.myFile;
		EXPECT_EQ(myList.myCount, c.myCount) << c.myFile;
		if (c.myError)
		{
			EXPECT_EQ(CountLines(c.myError), 1) << c.myFile << "\n" << AllLines();
		}
		// Only the good campaign still holds the harbor map.
		PLCO_MissionMetaInfo* harbor = PLCO_MissionMetaInfo::Get("maps/harbor/harbor.ice");
		ASSERT_NE(harbor, nullptr);
		// Get adds one reference of its own: with the good campaign loaded the count is 1 + 1 = 2,
		// with none it is 0 + 1 = 1. A higher count means that the failed campaign leaked a
		// reference.
		EXPECT_EQ(harbor->GetReferenceCount(), s32(c.myCount) + 1) << c.myFile;
		// Pairs with the Get above. Without it, the expected count would be too low in the
		// following rounds.
		PLCO_MissionMetaInfo::Release(harbor);
		if (c.myCount == 1)
		{
			EXPECT_EQ(CampaignWide(myList.GetCampaign(0)->GetName()), u"Good") << c.myFile;
		}
		// The same list serves the next file, so its campaigns and their map references have to go
		// first.
		PLCO_Campaign::DestroyList(myList);
	}
	EXPECT_EQ(CountLines("TVNO_Medal::InitFromScript(): Could not init medal!"), 0);
}

// Going over either limit is no load error: LoadList still succeeds, the surplus medals are
// dropped and one line is logged.
TEST_F(PLCO_CampaignTest, MedalsStopAtThreePerMissionAndFiftyPerCampaign)
{
	ASSERT_TRUE(PLCO_Campaign::LoadList("campaigns_four_medals.ice", myList)) << AllLines();
	const PLCO_Campaign::ItemSet& four = myList.GetCampaign(0)->GetItemSet();
	ASSERT_EQ(four.GetItem(0)->myMedals.Count(), 3);
	// The medals that come first are the ones kept, so slot 2 holds the third.
	EXPECT_EQ(four.GetItem(0)->myMedals[2].myId, Id("medal2"));
	EXPECT_EQ(four.GetItem(1)->myMedals.Count(), 1);
	EXPECT_EQ(CountLines("DESIGNTEAM: Too many medals in item #0, max is 3"), 1) << AllLines();
	// The shorter text matches both limit messages, so this shows that the campaign limit was not
	// reported as well.
	EXPECT_EQ(CountLines("Too many medals"), 1);

	myLog->Clear();
	// Loading into the same list replaces its campaigns, so the reference taken above must not be
	// used from here on.
	ASSERT_TRUE(PLCO_Campaign::LoadList("campaigns_many_medals.ice", myList)) << AllLines();
	const PLCO_Campaign::ItemSet& many = myList.GetCampaign(0)->GetItemSet();
	ASSERT_EQ(many.GetNumItems(), 17);
	s32 total = 0;
	for (s32 i = 0; i < many.GetNumItems(); ++i)
		total += many.GetItem(i)->myMedals.Count();
	// Sixteen missions with three medals each make 48, which leaves room for two in the
	// seventeenth before the limit of 50 cuts it off.
	EXPECT_EQ(total, 50);
	EXPECT_EQ(many.GetItem(16)->myMedals.Count(), 2);
	EXPECT_EQ(CountLines("DESIGNTEAM: Too many medals in campaign, max is 50"), 1) << AllLines();
	// Every mission of one map: one shared information.
	EXPECT_EQ(many.GetMissionInfos().Count(), 1);
}

// Progress moves only when the finished item's index is the progress plus one. OnItemFinished
// returns true whether or not it moves, and a null statistics manager is accepted.
TEST_F(PLCO_CampaignTest, FinishingTheItemAfterTheProgressAdvancesIt)
{
	ASSERT_NO_FATAL_FAILURE(LoadDemo());
	// East: ridge, twin, harbor. Nothing finished yet: the next item is the first.
	EXPECT_TRUE(myEast->OnItemFinished(EastItem(1), nullptr));
	EXPECT_EQ(myEast->GetProgressIndex(), PLCO_Campaign::NO_INDEX);
	EXPECT_TRUE(myEast->OnItemFinished(EastItem(0), nullptr));
	EXPECT_EQ(myEast->GetProgressIndex(), 0);
	EXPECT_TRUE(myEast->OnItemFinished(EastItem(2), nullptr));
	// With progress 0 the next item is 1. Finishing item 2 would skip the twin map, so nothing
	// moves.
	EXPECT_EQ(myEast->GetProgressIndex(), 0);
	EXPECT_TRUE(myEast->OnItemFinished(EastItem(1), nullptr));
	EXPECT_EQ(myEast->GetProgressIndex(), 1);
	// Playing an earlier item again changes nothing.
	EXPECT_TRUE(myEast->OnItemFinished(EastItem(0), nullptr));
	EXPECT_EQ(myEast->GetProgressIndex(), 1);

	// West begins with a cutscene, which counts as the next item too.
	EXPECT_TRUE(myWest->OnItemFinished(WestItem(0), nullptr));
	EXPECT_EQ(myWest->GetProgressIndex(), 0);
}

// Medals are judged from the statistics passed to OnItemFinished and added to the campaign's list
// of earned ids, separately from the progress.
TEST_F(PLCO_CampaignTest, FinishingWithStatisticsRecordsTheEarnedMedals)
{
	ASSERT_NO_FATAL_FAILURE(LoadDemo());
	PLCO_PersistentInstanceManager<TVNO_StatsManager>::Register();
	std::unique_ptr<TVNO_StatsManager> stats(new TVNO_StatsManager());
	// 5 kills, 2 losses: ratio 2.5 (Sharpshooter) and within 3 losses (Steady Hand).
	stats->ConnectPlayer(0);
	TVNO_StatsManager::Stats* player = stats->GetStatsForPlayer(0);
	// 5 / 2 is exactly the ratio that Sharpshooter requires, so this also shows that meeting the
	// limit is enough.
	for (int i = 0; i < 5; ++i)
		player->AddUnitsKilled();
	player->AddUnitsLost();
	player->AddUnitsLost();
	stats->ArchivePlayerStats(0);

	// Stands in for having watched the intro, which makes item 1 the next one.
	myWest->SetProgressIndex(0);
	EXPECT_TRUE(myWest->OnItemFinished(WestItem(1), stats.get()));
	EXPECT_EQ(myWest->GetProgressIndex(), 1);
	ASSERT_EQ(myWest->GetEarnedMedalIds().Count(), 2);
	EXPECT_EQ(myWest->GetEarnedMedalIds()[0], Id("medalSharpshooter"));
	EXPECT_EQ(myWest->GetEarnedMedalIds()[1], Id("medalSteady"));
	// Again: the ids are appended again.
	EXPECT_TRUE(myWest->OnItemFinished(WestItem(1), stats.get()));
	// The ids are recorded even though the progress already stands at item 1 and does not move,
	// giving 2 + 2 = 4 entries with duplicates.
	EXPECT_EQ(myWest->GetEarnedMedalIds().Count(), 4);

	// The harbor's medal is script-only: earned through its mark.
	EXPECT_TRUE(myWest->OnItemFinished(WestItem(2), stats.get()));
	// Finishing the mission without the mark adds no id.
	EXPECT_EQ(myWest->GetEarnedMedalIds().Count(), 4);
	// medalSteady belongs to the dunes, not to the harbor, so the mark is refused.
	EXPECT_FALSE(PLCO_Campaign::MarkMedal(*WestItem(2), Id("medalSteady"), *stats));
	EXPECT_TRUE(PLCO_Campaign::MarkMedal(*WestItem(2), Id("medalScripted"), *stats));
	// The harbor has a single medal, at position 0, and the mark is kept under that position.
	EXPECT_TRUE(stats->IsSPMedalCompleted(0));
	EXPECT_TRUE(myWest->OnItemFinished(WestItem(2), stats.get()));
	// Four ids were there before, so the new one is the fifth.
	EXPECT_EQ(myWest->GetEarnedMedalIds()[4], Id("medalScripted"));

	QC_GrowingArray<const TVNO_Medal*> medals;
	medals.Init(4, 4);
	myWest->GetEarnedMedals(medals);
	// The id list has five entries, but each medal is reported once, in the order in which it was
	// first earned.
	EXPECT_EQ(MedalNames(medals), (std::vector<std::u16string>{u"Sharpshooter", u"Steady Hand", u"Lighthouse Keeper"}));
	// Emptied before reuse, so that the count below reflects the next call alone.
	medals.SetSize(0);
	myWest->GetItemMedals(medals, *WestItem(1), false);
	EXPECT_EQ(medals.Count(), 2);

	myWest->Reset();
	EXPECT_EQ(myWest->GetEarnedMedalIds().Count(), 0);
	EXPECT_EQ(myWest->GetProgressIndex(), PLCO_Campaign::NO_INDEX);
	medals.SetSize(0);
	myWest->GetItemMedals(medals, *WestItem(1), false);
	// The item still has its two medals, but with the earned ids gone none of them is listed.
	EXPECT_EQ(medals.Count(), 0);
}

TEST_F(PLCO_CampaignTest, ItemSetQueriesFindCountAndPickItems)
{
	ASSERT_NO_FATAL_FAILURE(LoadDemo());
	const PLCO_Campaign::ItemSet& set = myWest->GetItemSet();
	// West: intro (cutscene), dunes, harbor (USSR), interlude (cutscene), dunes again.
	EXPECT_EQ(set.FindItem("maps/harbor/harbor.ice"), WestItem(2));
	// The dunes are items 1 and 4; the first match wins.
	EXPECT_EQ(set.FindItem("maps/dunes/dunes.ice"), WestItem(1));
	// One leading "depricated/" is ignored. The comparison is otherwise case-sensitive, and a
	// second such prefix is not removed.
	EXPECT_EQ(set.FindItem("depricated/maps/harbor/harbor.ice"), WestItem(2));
	EXPECT_EQ(set.FindItem("Maps/harbor/harbor.ice"), nullptr);
	EXPECT_EQ(set.FindItem("depricated/depricated/maps/harbor/harbor.ice"), nullptr);
	// Either slash names the same file; the length still counts.
	EXPECT_EQ(set.FindItem("maps\\harbor\\harbor.ice"), WestItem(2));
	EXPECT_EQ(set.FindItem("maps\\harbor/harbor.ice"), WestItem(2));
	EXPECT_EQ(set.FindItem("maps/harbor/harbor.ice/"), nullptr);
	EXPECT_EQ(set.FindItem("maps/harbor"), nullptr);
	EXPECT_EQ(set.FindItem(nullptr), nullptr);

	// Count gives the number of items before the given one, with cutscenes included if the flag is
	// set. For the harbor without cutscenes, the intro is skipped and the dunes count, giving 1. A
	// null item or one from another campaign never ends the walk, so the whole set is counted: 3
	// missions, or 5 items.
	const struct
	{
		bool myCutscenesFlag;
		const Item* myItem;
		s32 myCount;
	} counts[] = {
		{false, WestItem(0), 0}, {false, WestItem(2), 1}, {false, WestItem(4), 2}, {false, EastItem(0), 3},
		{false, nullptr, 3}, {true, WestItem(3), 3}, {true, WestItem(4), 4}, {true, EastItem(0), 5},
	};
	for (const auto& c : counts)
		EXPECT_EQ(set.Count(c.myCutscenesFlag, c.myItem), c.myCount) << c.myCutscenesFlag << " " << (c.myItem ? c.myItem->myIndex : -1);

	EXPECT_EQ(set.CountOnSide(1), 1);
	// Cutscenes count as side 0, so the two movies join the two dunes missions.
	EXPECT_EQ(set.CountOnSide(0), 4);
	EXPECT_EQ(set.GetNthOnSide(0, 1), WestItem(2));
	EXPECT_EQ(set.GetNthOnSide(1, 1), nullptr);
	// The first argument is a zero-based position among the items of that side. Side 0 holds items
	// 0, 1, 3 and 4, so position 3 is item 4.
	EXPECT_EQ(set.GetNthOnSide(3, 0), WestItem(4));
	EXPECT_EQ(set.GetItem(5), nullptr);
	EXPECT_EQ(set.GetItem(-1), nullptr);
}

// A null item stands for the current progress, and the flag says whether a cutscene may be
// returned. The two directions differ: going back skips unwanted cutscenes, while going forward
// looks at the adjacent item alone.
TEST_F(PLCO_CampaignTest, NeighboursOfAnItemOrOfTheProgress)
{
	ASSERT_NO_FATAL_FAILURE(LoadDemo());
	EXPECT_EQ(myWest->GetProgressItem(), nullptr);
	EXPECT_EQ(myWest->GetPreviousItem(nullptr, true), nullptr);
	EXPECT_EQ(myWest->GetNextItem(nullptr, true), WestItem(0));
	// The item after "no progress" is the intro. It is a cutscene, so the result is null although
	// a mission follows it.
	EXPECT_EQ(myWest->GetNextItem(nullptr, false), nullptr);

	// Passes over the interlude at index 3 to reach the harbor at index 2.
	EXPECT_EQ(myWest->GetPreviousItem(WestItem(4), false), WestItem(2));
	EXPECT_EQ(myWest->GetPreviousItem(WestItem(4), true), WestItem(3));
	EXPECT_EQ(myWest->GetPreviousItem(WestItem(1), false), nullptr);
	EXPECT_EQ(myWest->GetPreviousItem(WestItem(1), true), WestItem(0));
	// The interlude comes directly after the harbor, so there is no result, even though item 4 is
	// a mission.
	EXPECT_EQ(myWest->GetNextItem(WestItem(2), false), nullptr);
	EXPECT_EQ(myWest->GetNextItem(WestItem(2), true), WestItem(3));
	EXPECT_EQ(myWest->GetNextItem(WestItem(3), false), WestItem(4));
	EXPECT_EQ(myWest->GetNextItem(WestItem(4), true), nullptr);

	myWest->SetProgressByFile("maps/harbor/harbor.ice");
	EXPECT_EQ(myWest->GetProgressItem(), WestItem(2));
	EXPECT_EQ(myWest->GetPreviousItem(nullptr, false), WestItem(1));
	EXPECT_EQ(myWest->GetNextItem(nullptr, true), WestItem(3));
	EXPECT_TRUE(myWest->IsItemReached(WestItem(2)));
	EXPECT_TRUE(myWest->IsItemReached(WestItem(0)));
	EXPECT_FALSE(myWest->IsItemReached(WestItem(3)));
	myWest->SetProgressByFile("maps/nowhere.ice");
	// An unknown file puts the progress on the first item rather than on NO_INDEX or leaving it at
	// 2.
	EXPECT_EQ(myWest->GetProgressIndex(), 0);
	myWest->Reset();
	// After a reset not even the first item counts as reached.
	EXPECT_FALSE(myWest->IsItemReached(WestItem(0)));

	// Saves: the item after the last finished mission, and the current one.
	EXPECT_EQ(myWest->GetNextItemForSave("maps/dunes/dunes.ice"), WestItem(2));
	EXPECT_EQ(myWest->GetNextItemForSave("maps/harbor/harbor.ice"), WestItem(3));
	EXPECT_EQ(myWest->GetNextItemForSave("movies/interlude.bik"), WestItem(4));
	EXPECT_EQ(myWest->GetNextItemForSave("maps/nowhere.ice"), nullptr);
	// The harbor is the last item of this campaign, so nothing follows it, unlike in West.
	EXPECT_EQ(myEast->GetNextItemForSave("maps/harbor/harbor.ice"), nullptr);
	EXPECT_EQ(myWest->FindSaveItem("movies/intro.bik"), WestItem(0));
	EXPECT_EQ(myWest->FindSaveItem(""), nullptr);
}

// A mission is locked until it is reached or is the item to play next;
// cutscenes and maps of no mission are never locked.
TEST_F(PLCO_CampaignTest, MissionsAreLockedUntilReachedOrNext)
{
	ASSERT_NO_FATAL_FAILURE(LoadDemo());
	// Without progress the next item is index 0, so the first mission is open from the start.
	EXPECT_FALSE(myEast->IsLockedMission(EastItem(0)->myFile));
	EXPECT_TRUE(myEast->IsLockedMission(EastItem(1)->myFile));
	EXPECT_TRUE(myEast->IsLockedMission(EastItem(2)->myFile));
	EXPECT_FALSE(myEast->IsLockedMission("maps/nowhere.ice"));
	EXPECT_FALSE(myEast->IsLockedMission(nullptr));
	EXPECT_TRUE(myEast->OnItemFinished(EastItem(0), nullptr));
	EXPECT_FALSE(myEast->IsLockedMission(EastItem(1)->myFile));
	EXPECT_TRUE(myEast->IsLockedMission(EastItem(2)->myFile));

	// West: intro (cutscene), dunes, harbor, interlude, dunes again. The
	// mission after the intro waits for it; a map the campaign plays twice
	// counts by its first item.
	EXPECT_FALSE(myWest->IsLockedMission(WestItem(0)->myFile));
	// The intro at index 0 is next, which leaves the dunes at index 1 closed until it has been
	// finished.
	EXPECT_TRUE(myWest->IsLockedMission(WestItem(1)->myFile));
	EXPECT_TRUE(myWest->IsLockedMission(WestItem(2)->myFile));
	myWest->SetProgressByFile("maps/dunes/dunes.ice");
	EXPECT_FALSE(myWest->IsLockedMission(WestItem(2)->myFile));
	// Item 4 lies beyond the next item, 2, but its file is looked up as item 1, which has been
	// reached.
	EXPECT_FALSE(myWest->IsLockedMission(WestItem(4)->myFile));
}

// The first flag asks for missions and the second for cutscenes. The range runs from item 0 up to
// and including the furthest index if one is set, otherwise the progress; with neither, the result
// is empty.
TEST_F(PLCO_CampaignTest, ReachedItemsEndAtTheFurthestItemOrElseTheProgress)
{
	ASSERT_NO_FATAL_FAILURE(LoadDemo());
	QC_GrowingArray<Item*> items;
	items.Init(8, 8);
	myWest->GetReachedItems(items, true, true);
	EXPECT_EQ(items.Count(), 0);

	myWest->SetProgressIndex(2);
	myWest->GetReachedItems(items, true, true);
	EXPECT_EQ(Indexes(items), (std::vector<s32>{0, 1, 2}));
	items.SetSize(0);
	myWest->GetReachedItems(items, true, false);
	EXPECT_EQ(Indexes(items), (std::vector<s32>{1, 2}));

	myWest->UnlockAll();
	EXPECT_EQ(myWest->GetFurthestIndex(), 4);
	items.SetSize(0);
	myWest->GetReachedItems(items, false, true);
	// Item 3 lies beyond the progress of 2 set above and appears because UnlockAll moved the
	// furthest index to the last item, 4.
	EXPECT_EQ(Indexes(items), (std::vector<s32>{0, 3}));
	myWest->Reset();
	EXPECT_EQ(myWest->GetFurthestIndex(), PLCO_Campaign::NO_INDEX);
}

// A mission qualifies if the second campaign has it and the first does not. The harbor fails
// because both have it, the dunes because they are in the first.
TEST_F(PLCO_CampaignTest, SecondCampaignOnlyMissionsAreThoseTheFirstLacks)
{
	ASSERT_NO_FATAL_FAILURE(LoadDemo());
	EXPECT_TRUE(myList.IsSecondCampaignOnlyMission("maps/ridge/ridge.ice"));
	EXPECT_TRUE(myList.IsSecondCampaignOnlyMission("maps/twin_a/twin.ice"));
	EXPECT_FALSE(myList.IsSecondCampaignOnlyMission("maps/harbor/harbor.ice"));
	EXPECT_FALSE(myList.IsSecondCampaignOnlyMission("maps/dunes/dunes.ice"));
	// Unlike FindItem, this query does not ignore the "depricated/" prefix.
	EXPECT_FALSE(myList.IsSecondCampaignOnlyMission("depricated/maps/ridge/ridge.ice"));
	EXPECT_FALSE(myList.IsSecondCampaignOnlyMission(nullptr));

	PLCO_CampaignList one;
	ASSERT_TRUE(PLCO_Campaign::LoadList("campaigns_four_medals.ice", one));
	// With a single campaign loaded there is no second one, so the answer is false for a map it
	// does contain.
	EXPECT_FALSE(one.IsSecondCampaignOnlyMission("maps/dunes/dunes.ice"));
}

// LoadDemo is not used here, so myWest and myEast stay null and the campaigns are taken from the
// list directly.
TEST_F(PLCO_CampaignTest, TheDemoCampaignListCompilesFromItsSourcesAndLoads)
{
	// A copy of the demo data's sources, compiled on first load.
	PLCO_CopyDemoSources(myFolder.Path() + "/data", true);
	// The list is named by a relative path, so the working directory has to be the copy, which
	// must already exist at this point.
	std::filesystem::current_path(myFolder.Path() + "/data");
	ZadivToIce::Install();
	// The result is kept and asserted only after Uninstall. An ASSERT here would return early on
	// failure and leave ZadivToIce installed for later tests.
	const bool loadedFlag = PLCO_Campaign::LoadList("campaigns.ice", myList);
	ZadivToIce::Uninstall();
	ASSERT_TRUE(loadedFlag) << AllLines();
	ASSERT_EQ(myList.myCount, 2u);

	const PLCO_Campaign& coast = *myList.GetCampaign(0);
	const PLCO_Campaign& inland = *myList.GetCampaign(1);
	EXPECT_EQ(CampaignWide(coast.GetName()), u"Coastal Watch");
	EXPECT_EQ(CampaignWide(inland.GetName()), u"Inland Push");
	ASSERT_EQ(coast.GetItemSet().GetNumItems(), 2);
	ASSERT_EQ(inland.GetItemSet().GetNumItems(), 2);

	const Item& intro = *coast.GetItemSet().GetItem(0);
	EXPECT_EQ(intro.myType, PLCO_Campaign::ITEM_CUTSCENE);
	EXPECT_EQ(CampaignWide(intro.myTitle), u"Fog on the Coast");
	EXPECT_FALSE(intro.myExcludedFromCinematicsFlag);
	EXPECT_TRUE(inland.GetItemSet().GetItem(1)->myExcludedFromCinematicsFlag);

	const Item& harbor = *coast.GetItemSet().GetItem(1);
	EXPECT_EQ(harbor.myType, PLCO_Campaign::ITEM_MISSION);
	EXPECT_EQ(CampaignWide(harbor.myName), u"Harbor Watch");
	// The intro before it takes no number, so the item at index 1 is mission 1.
	EXPECT_EQ(CampaignWide(harbor.myTitle), u"Mission 1: Harbor Watch");
	EXPECT_EQ(harbor.myUSSRSide, 0);
	EXPECT_EQ(inland.GetItemSet().GetItem(0)->myUSSRSide, 1);
	ASSERT_EQ(harbor.myMedals.Count(), 2);
	EXPECT_EQ(harbor.myMedals[0].myId, Id("medalPierHeld"));
	EXPECT_EQ(harbor.myMedals[0].myRequiredMaxReinforcementLosses, 5);
	EXPECT_EQ(harbor.myMedals[0].myRequiredMaximumReinforcementsUsed, -1);
	EXPECT_TRUE(harbor.myMedals[1].myScriptOnlyFlag);
	EXPECT_EQ(std::u16string(inland.GetItemSet().GetItem(0)->myMedals[0].myName), u"Sharp Eyes");

	// The map's summary: the identifier comes from the digest of the map,
	// its server scripts and path files (the path files are written by the
	// build's fixtures), or from the map's path while one of them is
	// missing.
	ASSERT_EQ(coast.GetItemSet().GetMissionInfos().Count(), 1);
	const PLCO_MissionMetaInfo& info = *coast.GetItemSet().GetMissionInfos()[0];
	// Both campaigns use the same map and therefore share one object, with one reference from
	// each.
	EXPECT_EQ(&info, inland.GetItemSet().GetMissionInfos()[0]);
	EXPECT_EQ(info.GetReferenceCount(), 2);
	std::printf("%-24s digest %-32s id %016" PRIX64 "\n", info.GetMapFile(), info.GetDigest(), info.GetContentId());
	if (info.GetDigest()[0] == 0)
	{
		EXPECT_EQ(info.GetContentId(), TigerId(info.GetMapFile()));
	}
	else
	{
		EXPECT_EQ(std::strlen(info.GetDigest()), 32u);
		// The digest is hashed as its 32 characters of text, not as the bytes they might spell.
		EXPECT_EQ(info.GetContentId(), TigerId(info.GetDigest()));
	}
	EXPECT_EQ(CampaignWide(info.GetLoadingScreenText()), u"The fog lifts over the harbor.");
	EXPECT_EQ(info.GetAllowedTeam2(), 3);
	EXPECT_FLOAT_EQ(info.GetPlayfieldMaxZ(), 1500.0f);
	EXPECT_EQ(info.GetInitialTickets(), 350);
}
