// The cloud quad tree: its fixed shape and where a cloud is filed.
#include "PLG_CloudQuadTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
	// Makes a distinct, non-null pointer from a number, 1 giving address 16. No cloud lives there,
	// so it may be compared but never dereferenced.
	PLG_Cloud* Cloud(uintptr_t aNumber) { return reinterpret_cast<PLG_Cloud*>(aNumber * 16); }

	// Returns the leaves below aNode and raises aMaxDepth to the deepest level met. A node that is
	// no leaf must have all four children, as they are dereferenced unchecked.
	s32 CountLeaves(const PLG_CloudQuadTree& aNode, s32 aDepth, s32& aMaxDepth)
	{
		aMaxDepth = std::max(aMaxDepth, aDepth);
		if (aNode.IsLeaf())
			return 1;
		s32 count = 0;
		for (s32 i = 0; i < 4; ++i)
			count += CountLeaves(*aNode.GetChild(i), aDepth + 1, aMaxDepth);
		return count;
	}

	// The node that lists aCloud, or null.
	const PLG_CloudQuadTree* FindHolder(const PLG_CloudQuadTree& aNode, PLG_Cloud* aCloud, s32& aDepth)
	{
		for (PLG_Cloud* cloud : aNode.GetClouds())
		{
			if (cloud == aCloud)
				return &aNode;
		}
		for (s32 i = 0; i < 4; ++i)
		{
			if (!aNode.GetChild(i))
				continue;
			const PLG_CloudQuadTree* holder = FindHolder(*aNode.GetChild(i), aCloud, aDepth);
			if (holder)
			{
				// The depth is counted on the way back up, one for each level between holder and
				// root, so the caller must start it at 0.
				++aDepth;
				return holder;
			}
		}
		return nullptr;
	}

	class PLG_CloudQuadTreeTest : public ::testing::Test
	{
	protected:
		// The tree of a 1600 x 1600 map as the cloud container builds it.
		std::unique_ptr<PLG_CloudQuadTree> myTree{PLG_CloudQuadTree::Create(QC_Vector2f(-1000.0f, -1000.0f), QC_Vector2f(2600.0f, 2600.0f))};
	};
}

TEST_F(PLG_CloudQuadTreeTest, CreateBuildsARootAndFourLevelsSplitAtTheCentres)
{
	ASSERT_NE(myTree, nullptr);
	EXPECT_TRUE(myTree->IsRoot());
	s32 depth = 0;
	// Four splits into four give 4 * 4 * 4 * 4 = 256 leaves.
	EXPECT_EQ(CountLeaves(*myTree, 0, depth), 256);
	EXPECT_EQ(depth, 4);
	// The radius is half the diagonal: the side is 2600 + 1000 = 3600, its half 1800.
	EXPECT_NEAR(myTree->GetRadius(), std::sqrt(2.0f) * 1800.0f, 0.01f);

	// Child 3 is the quarter with the larger x and y; it begins at the root's centre, -1000 + 1800
	// = 800.
	const PLG_CloudQuadTree* child = myTree->GetChild(3);
	ASSERT_NE(child, nullptr);
	EXPECT_FALSE(child->IsRoot());
	EXPECT_FLOAT_EQ(child->GetMin().x, 800.0f);
	EXPECT_FLOAT_EQ(child->GetMin().y, 800.0f);
	EXPECT_FLOAT_EQ(child->GetMax().x, 2600.0f);
	EXPECT_FLOAT_EQ(child->GetMax().y, 2600.0f);
}

TEST_F(PLG_CloudQuadTreeTest, ACloudGoesToTheDeepestNodeThatHoldsItsCircleWholly)
{
	ASSERT_NE(myTree, nullptr);
	struct Case
	{
		const char* myName;
		QC_Vector2f myCentre;
		f32 myRadius;
		s32 myDepth; // of the node that lists it
	};
	// Leaves are 225 x 225; the first leaf spans -1000 to -775.
	const Case cases[] = {
		{"small, deep inside the first leaf", QC_Vector2f(-900.0f, -900.0f), 10.0f, 4},
		{"touching a leaf side stays one level up", QC_Vector2f(-850.0f, -900.0f), 75.0f, 3},
		{"straddling the root's centre lines", QC_Vector2f(800.0f, 800.0f), 5.0f, 0},
		{"wholly outside the tree", QC_Vector2f(5000.0f, 5000.0f), 5.0f, 0},
		{"larger than the tree", QC_Vector2f(800.0f, 300.0f), 5000.0f, 0},
	};
	uintptr_t number = 1;
	// The touching case ends at -850 + 75 = -775, exactly the leaf's side, which does not count as
	// inside.
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		PLG_Cloud* cloud = Cloud(number++);
		EXPECT_TRUE(myTree->Insert(cloud, c.myCentre, c.myRadius));
		s32 depth = 0;
		const PLG_CloudQuadTree* holder = FindHolder(*myTree, cloud, depth);
		ASSERT_NE(holder, nullptr);
		EXPECT_EQ(depth, c.myDepth);
		EXPECT_EQ(holder->IsRoot(), c.myDepth == 0);
	}
}
