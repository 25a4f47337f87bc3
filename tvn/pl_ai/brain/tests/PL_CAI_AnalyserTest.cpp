/*
 * Checks that the victory location analyser turns the counts of own, enemy and neutral locations
 * into one need post per step. The fixture fills the commander data's lists, the analyser reads
 * them when it runs, and the result is looked up in list 0 of a separate post collection. The two
 * tests cover the weighing and the situations where nothing may be posted.
 */
#include "PL_CAI_Analyser.h"

#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_PostLists.h"
#include "PL_CAI_Zone.h"

#include <gtest/gtest.h>

#include <deque>

namespace
{
	class PL_CAI_AnalyserTest : public ::testing::Test
	{
	protected:
		void TearDown() override
		{
			// Zones and objectives are destroyed before the persistence types are shut down.
			myZones.clear();
			myObjectives.clear();
			PLCO_PersistenceManager::ShutdownTypes();
		}

		// The data's zone lists hold aOwn, anEnemy and aNeutral locations and
		// its active objectives those of the given types.
		void SetUpLists(PL_CAI_CommanderAI_Data& aData, s32 aOwn, s32 anEnemy, s32 aNeutral, const std::vector<s32>& someObjectiveTypes)
		{
			std::vector<PL_CAI_Zone*>* lists[] = { &aData.myOwnVictoryLocations, &aData.myEnemyVictoryLocations, &aData.myNeutralVictoryLocations };
			const s32 counts[] = { aOwn, anEnemy, aNeutral };
			for (s32 list = 0; list < 3; ++list)
			{
				for (s32 i = 0; i < counts[list]; ++i)
					lists[list]->push_back(&myZones.emplace_back());
			}
			for (s32 type : someObjectiveTypes)
			{
				myObjectives.emplace_back().myObjectiveType = type;
				aData.myActiveObjectives.push_back(&myObjectives.back());
			}
		}

		// The data keeps pointers to these elements. A deque leaves them in place while it grows
		// at the end; a vector could move them.
		std::deque<PL_CAI_Zone> myZones;
		std::deque<PL_CAI_Objective> myObjectives;
	};
}

TEST_F(PL_CAI_AnalyserTest, TheNeedOfTheVictoryLocationsWeighsTheirBalanceAndDespairsWhenOnlyOneIsNotTheEnemys)
{
	struct Case
	{
		const char* myName;
		s32 myOwn, myEnemy, myNeutral;
		std::vector<s32> myObjectiveTypes;
		// Expected is the larger of the own and enemy shares plus 0.5: 6 of 8 gives 0.75 + 0.5 =
		// 1.25. An active objective of type 5 multiplies by 0.7, so 1.5 becomes 1.05.
		f32 myNeedFactor;
		// Stays 1 up to an enemy share of 0.7, then falls as (1 - share) x 3.33: 8 of 10 gives
		// 0.67. A single location not held by the enemy overrides this with 0.1, and none gives 0.
		f32 myDesperationFactor;
	};
	const Case cases[] = {
		{ "1 own, 1 neutral, 6 enemy", 1, 6, 1, {}, 1.25f, 0.25f * 3.3333333f },
		{ "1 own, 3 enemy: one left", 1, 3, 0, {}, 1.25f, 0.1f },
		{ "1 neutral, 2 enemy: one left", 0, 2, 1, {}, (2.0f / 3.0f + 0.5f), 0.1f },
		{ "2 own only", 2, 0, 0, {}, 1.5f, 1.0f },
		{ "2 own only, an objective of type 5", 2, 0, 0, { 2, 5 }, 1.05f, 1.0f },
		{ "objectives of other types weigh nothing", 2, 0, 0, { 4, 6 }, 1.5f, 1.0f },
		{ "7 of 10 enemy is not above 0.7", 2, 7, 1, {}, 1.2f, 1.0f },
		{ "8 of 10 enemy", 1, 8, 1, {}, 1.3f, 0.2f * 3.3333333f },
		{ "balanced", 2, 2, 2, {}, (1.0f / 3.0f + 0.5f), 1.0f },
		{ "every location the enemy's", 0, 1, 0, {}, 1.5f, 0.0f },
		{ "a single own location", 1, 0, 0, {}, 1.5f, 0.1f },
	};
	for (const Case& c : cases)
	{
		PL_CAI_CommanderAI_Data data((PL_CAI_CommanderAI_Data::Setup()));
		SetUpLists(data, c.myOwn, c.myEnemy, c.myNeutral, c.myObjectiveTypes);
		PL_CAI_PostLists posts;
		// List 5 is made first, so an analyser that simply took the first list would be caught.
		posts.GetOrCreateList(5);
		posts.GetOrCreateList(0);
		auto holder = std::make_unique<PL_CAI_Analyser::PostListsHolder>();
		holder->myPostLists = &posts;
		PL_CAI_Analyser_VL analyser(std::move(holder), &data);
		analyser.Analyse();
		analyser.Analyse();

		// One need each step, into list 0 only.
		ASSERT_EQ(posts.FindList(0)->myPosts.size(), 2u) << c.myName;
		EXPECT_TRUE(posts.FindList(5)->myPosts.empty()) << c.myName;
		// The second post is checked, which shows that a repeated step appends the same need
		// again.
		const MissionPost& post = posts.FindList(0)->myPosts[1];
		EXPECT_EQ(post.myKey, 0) << c.myName;
		EXPECT_EQ(post.myNeed.myNeedType, 4) << c.myName;
		EXPECT_NEAR(post.myNeed.myNeedFactor, c.myNeedFactor, 1e-5f) << c.myName;
		EXPECT_NEAR(post.myNeed.myDesperationFactor, c.myDesperationFactor, 1e-5f) << c.myName;
		myZones.clear();
		myObjectives.clear();
	}
}

TEST_F(PL_CAI_AnalyserTest, NothingIsPostedWithoutVictoryLocationsOrWithoutListZero)
{
	PL_CAI_CommanderAI_Data data((PL_CAI_CommanderAI_Data::Setup()));
	PL_CAI_PostLists posts;
	posts.GetOrCreateList(0);
	auto holder = std::make_unique<PL_CAI_Analyser::PostListsHolder>();
	holder->myPostLists = &posts;
	PL_CAI_Analyser_VL analyser(std::move(holder), &data);
	// An objective of type 5 alone must not cause a post; without locations there is no total to
	// take shares of.
	SetUpLists(data, 0, 0, 0, { 5 });
	analyser.Analyse();
	EXPECT_TRUE(posts.FindList(0)->myPosts.empty());

	// Locations, but only other lists.
	PL_CAI_PostLists others;
	others.GetOrCreateList(1);
	auto otherHolder = std::make_unique<PL_CAI_Analyser::PostListsHolder>();
	otherHolder->myPostLists = &others;
	PL_CAI_Analyser_VL lost(std::move(otherHolder), &data);
	SetUpLists(data, 1, 1, 0, {});
	lost.Analyse();
	EXPECT_TRUE(others.FindList(1)->myPosts.empty());
	// The analyser must not create list 0 for itself when the collection lacks it.
	EXPECT_EQ(others.GetListCount(), 1);
}
