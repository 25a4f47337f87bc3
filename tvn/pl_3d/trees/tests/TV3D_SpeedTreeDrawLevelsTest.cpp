// What the tree passes choose before they draw: the billboard sector of a
// camera heading, the fading alpha reference, the leaf and branch levels of
// an object and its branch and frond alphas, and the secondary view's
// billboard colours.
#include "TV3D_SpeedTree.h"
#include "TV3D_SpeedTreeForest.h"
#include "TV3D_SpeedTreeObject.h"
#include "TV3D_SpeedTreeTemplateData.h"

#include <gtest/gtest.h>

namespace
{
	TV3D_SpeedTreeTemplateData::LodEntry locEntry(f32 aStart, f32 aFadeInEnd, f32 aFadeOutStart, f32 anEnd)
	{
		TV3D_SpeedTreeTemplateData::LodEntry entry;
		entry.myStart = aStart;
		entry.myFadeInEnd = aFadeInEnd;
		entry.myFadeOutStart = aFadeOutStart;
		entry.myEnd = anEnd;
		entry.myFadeInLength = aFadeInEnd < 0.0f ? 0.0f : aFadeInEnd - aStart;
		entry.myFadeOutLength = aFadeOutStart < 0.0f ? 0.0f : anEnd - aFadeOutStart;
		return entry;
	}
}

TEST(TV3D_SpeedTreeBillboardSector, HeadingsMapToTheirEighthAndBlend)
{
	const struct
	{
		f32 myHeading;
		s32 mySector;
		f32 myStart;
		f32 myWeight;
	} cases[] = {
		{0.0f, 0, 0.0f, 1.0f},
		{22.5f, 0, 0.0f, 0.5f},
		{-30.0f, 7, 0.875f, 0.6667f},
		{330.0f, 7, 0.875f, 0.6667f},
		{360.0f, 8, 1.0f, 1.0f},
		{405.0f, 1, 0.125f, 1.0f},
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(TV3D_SpeedTree::GetBillboardSector(c.myHeading), c.mySector) << c.myHeading;
		f32 start = -1.0f, weight = -1.0f;
		TV3D_SpeedTree::GetBillboardSectorBlend(c.myHeading, start, weight);
		EXPECT_NEAR(start, c.myStart, 1e-5f) << c.myHeading;
		EXPECT_NEAR(weight, c.myWeight, 1e-3f) << c.myHeading;
		EXPECT_NEAR(TV3D_SpeedTree::GetBillboardSectorAngle(c.myHeading), c.myStart * 360.0f, 1e-3f) << c.myHeading;
	}
}

TEST(TV3D_SpeedTreeBillboardSector, AFadingPartRaisesTheAlphaReferenceToTheTop)
{
	EXPECT_EQ(TV3D_SpeedTree::FadeAlphaReference(1.0f, 84.0f), 84);
	EXPECT_EQ(TV3D_SpeedTree::FadeAlphaReference(0.5f, 84.0f), 169);
	EXPECT_EQ(TV3D_SpeedTree::FadeAlphaReference(0.0f, 84.0f), 255);
	EXPECT_EQ(TV3D_SpeedTree::FadeAlphaReference(-2.0f, 84.0f), 255);
}

TEST(TV3D_SpeedTreeDrawLevels, LeafLevelsBlendAndDropTheFaintOne)
{
	TV3D_SpeedTreeTemplateData shared;
	TV3D_SpeedTreeObject tree;
	tree.myLeafAmount = 0.8f;
	// One level: drawn alone with (fade x 0.667 + 0.333) x leaf amount.
	shared.myLeafLodTable = {locEntry(0.0f, -1.0f, 0.25f, 1.0f)};
	tree.myLod = 1.0f;
	tree.myFade = 0.5f;
	TV3D_SpeedTreeTemplateData::LeafLods lods = shared.GetLeafLods(tree);
	EXPECT_EQ(lods.myFirst, 0);
	EXPECT_EQ(lods.mySecond, -1);
	EXPECT_NEAR(lods.myFirstAlpha, (0.5f * 0.667f + 0.333f) * 0.8f, 1e-5f);
	// Past the end of the last level nothing is drawn.
	tree.myLod = -0.5f;
	shared.myLeafLodTable = {locEntry(0.0f, -1.0f, 0.5f, 0.9f)};
	EXPECT_EQ(shared.GetLeafLods(tree).myFirst, -1);

	// Two overlapping levels: level 0 fades out over [0.4, 0.6], level 1
	// fades in over [0.4, 0.6].
	shared.myLeafLodTable = {locEntry(0.0f, -1.0f, 0.4f, 0.6f), locEntry(0.4f, 0.6f, -1.0f, 1.0f)};
	tree.myFade = 1.0f;
	tree.myLeafAmount = 1.0f;
	tree.myLod = 0.5f; // t = 0.5: both at half
	lods = shared.GetLeafLods(tree);
	EXPECT_EQ(lods.myFirst, 0);
	EXPECT_EQ(lods.mySecond, 1);
	EXPECT_NEAR(lods.myFirstAlpha, 0.5f * 0.667f + 0.333f, 1e-4f);
	EXPECT_NEAR(lods.mySecondAlpha, 0.5f * 0.667f + 0.333f, 1e-4f);
	// t = 0.57: level 0 at 0.15, level 1 at 0.85 (not yet 0.9): both stay.
	tree.myLod = 0.43f;
	lods = shared.GetLeafLods(tree);
	EXPECT_EQ(lods.mySecond, 1);
	// t = 0.59: level 0 at 0.05, level 1 at 0.95: the second alone.
	tree.myLod = 0.41f;
	lods = shared.GetLeafLods(tree);
	EXPECT_EQ(lods.myFirst, 1);
	EXPECT_EQ(lods.mySecond, -1);
	EXPECT_NEAR(lods.myFirstAlpha, 0.95f * 0.667f + 0.333f, 1e-3f);
	// t = 0.41: level 1 at 0.05 beside level 0 at 0.95: the first alone.
	tree.myLod = 0.59f;
	lods = shared.GetLeafLods(tree);
	EXPECT_EQ(lods.myFirst, 0);
	EXPECT_EQ(lods.mySecond, -1);
}

TEST(TV3D_SpeedTreeDrawLevels, BurntTreesDrawTheirSecondToLastBranchLevel)
{
	TV3D_SpeedTreeTemplateData shared;
	TV3D_SpeedTreeObject tree;
	shared.myBranchLodTable = {locEntry(0.0f, -1.0f, -1.0f, 0.333f), locEntry(0.333f, -1.0f, -1.0f, 0.667f),
		locEntry(0.667f, -1.0f, -1.0f, 1.0f)};
	tree.myLod = 0.9f;
	EXPECT_EQ(shared.GetBranchLod(tree), 0);
	tree.myLod = 0.2f;
	EXPECT_EQ(shared.GetBranchLod(tree), 2);
	tree.myLeafAmount = 0.5f;
	EXPECT_EQ(shared.GetBranchLod(tree), 1);
	shared.myBranchLodTable.resize(1);
	EXPECT_EQ(shared.GetBranchLod(tree), -1);
	shared.myBranchLodTable.clear();
	tree.myLeafAmount = 1.0f;
	EXPECT_EQ(shared.GetBranchLod(tree), -1);
}

TEST(TV3D_SpeedTreeDrawLevels, BranchAlphaRisesWithTheLodAndVanishesBelowATenth)
{
	TV3D_SpeedTreeObject tree;
	tree.myFade = 0.9f;
	const struct
	{
		f32 myLod;
		f32 myAlpha;
	} cases[] = {{0.1f, 0.6667f * 0.9f}, {0.01f, 0.0f}, {0.5f, 0.9f}, {0.0f, 0.0f}};
	for (const auto& c : cases)
	{
		tree.myLod = c.myLod;
		EXPECT_NEAR(tree.GetBranchAlpha(), c.myAlpha, 1e-3f) << c.myLod;
	}
	// Without a template the frond alpha is 0.
	EXPECT_EQ(tree.GetFrondAlpha(), 0.0f);
}

TEST(TV3D_SpeedTreeDrawLevels, TheSecondaryViewHidesTheBillboardsOfFallenFadedAndLeaflessTrees)
{
	TV3D_SpeedTree manager;
	TV3D_SpeedTree::ourInstance = &manager;
	manager.mySecondaryViewFlag = true;
	TV3D_SpeedTreeForest forest;
	const u32 states[] = {0u, TV3D_SpeedTreeForest::STATE_LEAFLESS, TV3D_SpeedTreeForest::STATE_FALLEN,
		TV3D_SpeedTreeForest::STATE_FADED, TV3D_SpeedTreeForest::STATE_DRAWN | TV3D_SpeedTreeForest::STATE_IN_VIEW};
	for (u32 state : states)
	{
		ASSERT_TRUE(forest.AddTree(nullptr));
		forest.myTreeStates[forest.GetTreeCount() - 1] = state;
		forest.myTreeColorsB[forest.GetTreeCount() - 1] = 0x80123456u;
	}
	forest.UpdateVisibility();
	const u32 expected[] = {0xFF123456u, 0x00123456u, 0x00123456u, 0x00123456u, 0xFF123456u};
	for (s32 i = 0; i < forest.GetTreeCount(); ++i)
	{
		EXPECT_EQ(forest.myTreeColorsB[i], expected[i]) << i;
		EXPECT_EQ(forest.myTreeStates[i], states[i]) << "the states stay: " << i;
	}
	TV3D_SpeedTree::ourInstance = nullptr;
}
