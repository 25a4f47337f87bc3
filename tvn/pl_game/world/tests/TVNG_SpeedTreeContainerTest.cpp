// The harbor's trees as the simulation keeps them, and what explosions do
// to them.
#include "TVNG_SpeedTreeContainer.h"

#include "TVNG_Deployable.h"
#include "TVNO_DeployableType.h"

#include "LogCapture.h"
#include "PLCO_DemoHarborMission.h"
#include "PLCO_TeamPair.h"
#include "PLG_RecordingPlayer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
	class TVNG_SpeedTreeContainerTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(myHarbor.Load()) << myLog.Joined();
			ASSERT_TRUE(myTrees.Load("maps/harbor/speedtree.ice"));
			ASSERT_EQ(myTrees.GetForestCount(), 2) << myLog.Joined();
		}

		const TVNG_SpeedTreeContainer::Tree& Tree(s32 aForest, s32 aTree) const { return myTrees.GetForest(aForest).myTrees[aTree]; }
		u8 State(s32 aForest, s32 aTree) const { return Tree(aForest, aTree).GetState(); }

		LogCapture myLog;
		PLCO_DemoHarborMission myHarbor;
		TVNG_SpeedTreeContainer myTrees;
	};
}

TEST_F(TVNG_SpeedTreeContainerTest, TheTreeFileGivesEachTreeItsPlaceAndFlags)
{
	// The eastern forest: the pine kind's own tree (burn model: 12), its
	// three places (540, 540, 0 read as 12), the dry pine's own tree (12).
	// The palm grove: no burn model, so nothing can be scorched (4).
	std::vector<u32> flags;
	for (s32 forest = 0; forest < 2; ++forest)
	{
		for (const TVNG_SpeedTreeContainer::Tree& tree : myTrees.GetForest(forest).myTrees)
			flags.push_back(tree.myFlags);
	}
	EXPECT_EQ(flags, (std::vector<u32>{ 12, 540, 540, 12, 12, 4, 4, 4 }));
	EXPECT_EQ(Tree(0, 2).myPosition, QC_Vector3f(1040.0f, 49.7f, 430.0f));
	EXPECT_EQ(Tree(0, 2).myIndex, 2);
	EXPECT_EQ(Tree(1, 1).myPosition, QC_Vector3f(600.0f, 27.9f, 740.0f));
}

TEST_F(TVNG_SpeedTreeContainerTest, AnExplosionExplodesBurnsOrSparesByDistance)
{
	// Size 20: explode within 6.66, burn within 13.34, scorch within 20 (each blast
	// at its tree's ground height).
	myTrees.ApplyExplosion(QC_Vector3f(1040.0f, 49.7f, 436.0f), 20.0f);
	EXPECT_EQ(State(0, 2), TVNG_SpeedTreeContainer::STATE_EXPLODED);
	EXPECT_EQ(Tree(0, 2).myFlags & 0x00FFFFFFu, 540u & ~(4u | 8u | 16u | 256u | 512u));
	myTrees.ApplyExplosion(QC_Vector3f(960.0f, 45.4f, 390.0f), 20.0f);
	EXPECT_EQ(State(0, 1), TVNG_SpeedTreeContainer::STATE_BURNING);
	// Exactly at the reach nothing happens.
	myTrees.ApplyExplosion(QC_Vector3f(1000.0f, 47.4f, 380.0f), 20.0f);
	EXPECT_EQ(State(0, 0), TVNG_SpeedTreeContainer::STATE_UNTOUCHED);
	// Between 13.34 and 20 a tree with a burnt model is scorched.
	myTrees.ApplyExplosion(QC_Vector3f(1000.0f, 47.4f, 385.0f), 20.0f);
	EXPECT_EQ(State(0, 0), TVNG_SpeedTreeContainer::STATE_SCORCHED);
	EXPECT_EQ(Tree(0, 0).myScorchMarker, 255u);
	// A changed tree never changes again; an explosion below size 1 does
	// nothing.
	myTrees.ApplyExplosion(QC_Vector3f(960.0f, 45.4f, 380.0f), 20.0f);
	EXPECT_EQ(State(0, 1), TVNG_SpeedTreeContainer::STATE_BURNING);
	myTrees.ApplyExplosion(QC_Vector3f(600.0f, 27.9f, 740.0f), 0.5f);
	EXPECT_EQ(State(1, 1), TVNG_SpeedTreeContainer::STATE_UNTOUCHED);
}

TEST_F(TVNG_SpeedTreeContainerTest, ASizeEndingInOneTenthPushesTreesOverAwayFromTheBlast)
{
	// Size 10.1: explode within 10.1, push over between 10.1 and 30.3.
	myTrees.ApplyExplosion(QC_Vector3f(1020.0f, 49.7f, 430.0f), 10.1f);
	EXPECT_EQ(State(0, 2), TVNG_SpeedTreeContainer::STATE_PUSHED_OVER);
	EXPECT_EQ(Tree(0, 2).myPushOverHeading, 90);
	EXPECT_NE(Tree(0, 2).myFlags & (1u << 10), 0u);
	// The kind's own tree (flags 12) cannot be pushed over.
	EXPECT_EQ(State(0, 0), TVNG_SpeedTreeContainer::STATE_UNTOUCHED);
}

TEST_F(TVNG_SpeedTreeContainerTest, AJoiningPlayerHearsOfTheChangedTreesOnly)
{
	myTrees.ApplyExplosion(QC_Vector3f(1040.0f, 49.7f, 436.0f), 20.0f);
	myTrees.ApplyExplosion(QC_Vector3f(1000.0f, 47.4f, 385.0f), 20.0f);
	PLCO_TeamPair teams;
	PLG_RecordingPlayer player(myHarbor.myMission.GetPlayerTable(), 1, teams, -1.0f);
	EXPECT_TRUE(myTrees.SendChangedDataToPlayer(player));
	EXPECT_EQ(player.myLines, (std::vector<std::string>{ "[slot 1] SpeedTreeStateChange(0, 0, 0, 4, 255)",
								  "[slot 1] SpeedTreeStateChange(0, 2, 0, 1, 0)" }));
}

TEST_F(TVNG_SpeedTreeContainerTest, AMissingTreeFileLeavesNoTreesAndTheMatchGoesOn)
{
	EXPECT_TRUE(myTrees.Load("maps/harbor/nosuchtrees.ice"));
	EXPECT_EQ(myTrees.GetForestCount(), 0);
	EXPECT_TRUE(myLog.Contains("TVNG_SpeedTreeContainer::Load(): speedtree.ice missing!"));
	myTrees.ApplyExplosion(QC_Vector3f(1000.0f, 20.0f, 400.0f), 20.0f);
}

TEST(TVNG_DeployableTest, DirectDamageLowersHealthSilentlyWhileAHitCountsAsForAnyProp)
{
	TVNO_DeployableType type(0, nullptr);
	TVNG_Deployable deployable(7, type, QC_Vector3f(10.0f, 0.0f, 10.0f), nullptr);
	EXPECT_EQ(deployable.GetObjectId(), 7u);
	EXPECT_EQ(deployable.GetArmour(), 0);
	deployable.SetInvulnerable(true);
	deployable.TakeDirectDamage(10, 512, -1, QC_Vector3f(0.0f, 0.0f, 0.0f), nullptr, false);
	EXPECT_EQ(deployable.GetHealth(), -10);
	EXPECT_EQ(deployable.GetState(), 0);
	deployable.SetInvulnerable(false);
	(void)deployable.TakeDamage(512, -1, nullptr, 5, 0.0f, 0.0f, 0, QC_Vector3f(), QC_Vector3f(), 0, -1, false, 0.0f, false);
	EXPECT_EQ(deployable.GetHealth(), -15);
	EXPECT_EQ(deployable.GetState(), 3);
}
