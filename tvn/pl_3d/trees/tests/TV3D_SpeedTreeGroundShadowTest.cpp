// The trees' ground shadows without a device: which trees cast one, the
// shadow direction and side axis, the grid's rows and columns, each tree's
// shadow alpha and the batches of a tree type.
#include "TV3D_SpeedTree.h"
#include "TV3D_SpeedTreeForest.h"
#include "TV3D_SpeedTreeGroundShadow.h"
#include "TV3D_SpeedTreeObject.h"
#include "TV3D_SpeedTreeTemplateData.h"
#include "TV3D_TreeModelWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
	// These two bits are the decided outcomes. A tree with neither, such as one with flags 0x10,
	// is still undecided.
	constexpr u32 locShadow = TV3D_SpeedTreeObject::FLAG_GROUND_SHADOW;
	constexpr u32 locNoShadow = TV3D_SpeedTreeObject::FLAG_NO_GROUND_SHADOW;
	constexpr u32 locInView = TV3D_SpeedTreeForest::STATE_IN_VIEW;
}

TEST(TV3D_SpeedTreeGroundShadowTest, LargeTreesAndTypesWithAShadowPictureCastOne)
{
	// The height limit lies above 15 and at or below 16 units, and a shadow picture lifts it.
	// Turning shadows off swaps a granted bit for the refusing one, and a refusal stays even for a
	// 40 unit tree. Simple mode outranks bit 5: it clears bits 5 and 6 and refuses, where bit 5
	// alone leaves the word unchanged.
	const struct
	{
		const char* myWhat;
		u32 myFlags;
		f32 myHeight;
		bool myTextureFlag, myShadowsFlag, mySimpleFlag;
		u32 myExpected;
	} cases[] = {
		{"16 units", 0x10u, 16.0f, false, true, false, 0x10u | locShadow},
		{"15 units", 0x10u, 15.0f, false, true, false, 0x10u | locNoShadow},
		{"15 units with a picture", 0x10u, 15.0f, true, true, false, 0x10u | locShadow},
		{"shadows off", locShadow, 40.0f, true, false, false, locNoShadow},
		{"already without", locNoShadow, 40.0f, true, true, false, locNoShadow},
		{"bit 5 keeps it undecided", 1u << 5, 40.0f, true, true, false, 1u << 5},
		{"simple mode", locShadow | (1u << 5) | (1u << 6), 40.0f, true, true, true, locNoShadow},
	};
	// The whole word is compared, so an unrelated bit such as 0x10 has to survive the decision.
	for (const auto& test : cases)
		EXPECT_EQ(TV3D_SpeedTree::GroundShadowFlags(test.myFlags, test.myHeight, test.myTextureFlag, test.myShadowsFlag,
					  test.mySimpleFlag),
			test.myExpected)
			<< test.myWhat;
}

TEST(TV3D_SpeedTreeGroundShadowTest, TheShadowsNeverFallSteeperThanTheClampedSun)
{
	// The direction is normalised after the clamp, so the low sun's y ends smaller than the limit:
	// (1, -0.6667, 0) has length 1.2019, which gives (0.8321, -0.5547, 0). The side axis is
	// horizontal and perpendicular to the direction, (z, 0, -x) scaled to unit length.
	const struct
	{
		f32 mySun[3];
		f32 myDirection[3];
		f32 mySide[3];
	} cases[] = {
		// Straight down leans towards +z.
		{{0.0f, -1.0f, 0.0f}, {0.0f, -0.8946f, 0.4469f}, {1.0f, 0.0f, 0.0f}},
		// A low sun from the west is raised to y -0.6667.
		{{1.0f, 0.0f, 0.0f}, {0.8321f, -0.5547f, 0.0f}, {0.0f, 0.0f, -1.0f}},
		// Exactly at the limit: kept.
		{{0.7453f, -0.6667f, 0.0f}, {0.7453f, -0.6667f, 0.0f}, {0.0f, 0.0f, -1.0f}},
	};
	for (const auto& test : cases)
	{
		f32 direction[3], side[3];
		TV3D_SpeedTree::ShadowFrame(test.mySun, direction, side);
		for (s32 k = 0; k < 3; ++k)
		{
			EXPECT_NEAR(direction[k], test.myDirection[k], 1e-3f) << test.mySun[0] << " " << k;
			EXPECT_NEAR(side[k], test.mySide[k], 1e-3f) << test.mySun[0] << " " << k;
		}
	}
}

TEST(TV3D_SpeedTreeGroundShadowTest, TheGridRunsInSixUnitStepsAsFarAsTheShadowReaches)
{
	// The length has a floor: 40 gives 1.25 x 40 = 50, but 4 gives 12.5 and not 5. Columns start
	// at minus the half width. A column landing on the far edge is dropped for 6 but kept for 3.
	const struct
	{
		f32 myHit, myHalfWidth;
		f32 myLength;
		s32 myRows, myColumns;
	} cases[] = {
		// A hit 4 units off: N 12.5, rows Z = 0, 6, 12.
		{4.0f, 6.0f, 12.5f, 3, 2},
		// 40 units: N 50, rows 0 to 48 (the limit is 52.02).
		{40.0f, 6.0f, 50.0f, 9, 2},
		// Q 6: columns -6 and 0 (frac(1) = 0); Q 7: -7, -1, 5; Q 3: -3, 3.
		{4.0f, 7.0f, 12.5f, 3, 3},
		{4.0f, 3.0f, 12.5f, 3, 2},
	};
	for (const auto& test : cases)
	{
		f32 length = 0.0f;
		s32 rows = 0, columns = 0;
		ASSERT_TRUE(TV3D_SpeedTreeObject::GroundShadowGrid(test.myHit, test.myHalfWidth, length, rows, columns));
		EXPECT_FLOAT_EQ(length, test.myLength) << test.myHit;
		EXPECT_EQ(rows, test.myRows) << test.myHit;
		EXPECT_EQ(columns, test.myColumns) << test.myHalfWidth;
	}
	// A grid past the 16-bit indices, and one that is not a number, cast none.
	f32 length = 0.0f;
	s32 rows = 0, columns = 0;
	// About 200 rows by more than 600 columns make over 120,000 vertices, well past 65,535.
	EXPECT_FALSE(TV3D_SpeedTreeObject::GroundShadowGrid(1000.0f, 2000.0f, length, rows, columns));
	// Comparisons with NaN are false, so a plain "too large" test would let this half width
	// through.
	EXPECT_FALSE(TV3D_SpeedTreeObject::GroundShadowGrid(4.0f, std::nanf(""), length, rows, columns));
}

TEST(TV3D_SpeedTreeGroundShadowTest, AShadowFadesOutFrom200To300UnitsAndOnlyWhileInView)
{
	// The factors multiply: at 250 units the distance leaves (300 - 250) / 100 = 0.5, times fade
	// 0.8 and leaves 0.5 gives 0.2. The last two rows differ from the first only in the state
	// word: a missing in-view bit or a set fallen bit each bring the alpha to 0.
	const struct
	{
		f32 myDistance, myStrength, myFade, myLeaves;
		u32 myState;
		f32 myAlpha;
	} cases[] = {
		{150.0f, 1.0f, 1.0f, 1.0f, locInView, 1.0f},
		{250.0f, 1.0f, 0.8f, 0.5f, locInView, 0.8f * 0.5f * 0.5f},
		{300.0f, 1.0f, 1.0f, 1.0f, locInView, 0.0f},
		{150.0f, 0.0f, 1.0f, 1.0f, locInView, 0.0f},
		{150.0f, 1.0f, 1.0f, 1.0f, 0u, 0.0f},
		{150.0f, 1.0f, 1.0f, 1.0f, locInView | TV3D_SpeedTreeForest::STATE_FALLEN, 0.0f},
	};
	for (const auto& test : cases)
		EXPECT_NEAR(TV3D_SpeedTreeTemplateData::GroundShadowAlpha(test.myDistance, test.myStrength, test.myFade, test.myLeaves,
						test.myState),
			test.myAlpha, 1e-5f)
			<< test.myDistance << " " << test.myState;
}

TEST(TV3D_SpeedTreeGroundShadowTest, ATypesShadowedTreesGoInBatchesOf64AndWithinTheIndices)
{
	ASSERT_TRUE(TV3D_SpeedTree::Create());
	// Each case reaches a different limit. 64 trees of 12 vertices make only 768, so the tree
	// count cuts the batch; three grids of 20,000 make 60,000 and a fourth would pass 65,535.
	const struct
	{
		s32 myTrees;
		s32 myVertices; // each tree's
		std::vector<s32> myBatches;
	} cases[] = {
		{130, 12, {64, 64, 2}},
		// 20,000-vertex grids: three to a batch.
		{7, 20000, {3, 3, 1}},
	};
	for (const auto& test : cases)
	{
		TV3D_SpeedTreeForest forest;
		const std::vector<u8> bytes = TV3D_ReadTreeModel("pine.spt");
		auto* own = new TV3D_SpeedTreeObject();
		ASSERT_TRUE(own->LoadFromMemory("pine.spt", bytes.data(), u32(bytes.size()), &forest, "", 12.0f, 0.0f));
		ASSERT_TRUE(forest.AddTree(own));
		// The count runs one past myTrees because index 0 is the own tree, which gets no shadow.
		// Seeds start at 1, since seed 0 would carry on the running random sequence.
		for (s32 i = 1; i < test.myTrees + 1; ++i)
		{
			TV3D_SpeedTreeObject* tree = TV3D_SpeedTreeObject::MakeInstance(u32(i), *own);
			ASSERT_NE(tree, nullptr);
			// Set before AddTree, while the count still equals the place the tree is about to
			// take.
			tree->myIndex = forest.GetTreeCount();
			ASSERT_TRUE(forest.AddTree(tree));
		}
		TV3D_SpeedTreeTemplateData& shared = *own->GetTemplate();
		shared.myFirstObjectIndex = 0;
		// Every tree but the own one has a shadow.
		for (s32 i = 1; i < forest.GetTreeCount(); ++i)
		{
			TV3D_SpeedTreeObject& tree = *forest.GetTree(i);
			tree.myFlags = locShadow;
			tree.myGroundShadow = std::make_unique<TV3D_SpeedTreeGroundShadow>();
			// Only the counts are filled in, without any vertices or indices: the grouping needs
			// no geometry.
			tree.myGroundShadow->myVertexCount = test.myVertices;
			tree.myGroundShadow->myIndexCount = 6;
		}
		ASSERT_TRUE(shared.BuildShadowBatches());
		std::vector<s32> sizes;
		for (const TV3D_SpeedTreeShadowBatch& batch : shared.myShadowBatches)
		{
			sizes.push_back(batch.myObjectCount);
			EXPECT_LE(batch.myVertexCount, 65535);
			EXPECT_EQ(batch.myTreeIndices.size(), size_t(batch.myObjectCount));
		}
		EXPECT_EQ(sizes, test.myBatches) << test.myTrees;
		// The entries are indices into the forest, so the first shadowed tree is 1, not 0.
		EXPECT_EQ(shared.myShadowBatches.front().myTreeIndices.front(), 1) << "the own tree casts none";
		EXPECT_TRUE(shared.myShadowBuffersDirtyFlag);
	}
	// Each case's forest has left its scope by now, so the trees are gone before the manager is.
	TV3D_SpeedTree::Destroy();
}
