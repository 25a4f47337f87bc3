// The tree kit: the model reader refuses every malformed form with its
// reason; the harbor's fixture models read, compute at their size and give
// their levels; levels of detail, billboards and instances.
#include "CSpeedTreeRT.h"
#include "TV3D_TreeModelWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace
{
	// The error text is shared by all trees, so it is reset first: what GetCurrentError returns
	// afterwards belongs to this load and not to an earlier one.
	bool Load(CSpeedTreeRT& aTree, const std::vector<u8>& someBytes)
	{
		CSpeedTreeRT::ResetError();
		return aTree.LoadTree(someBytes.data(), u32(someBytes.size()));
	}
}

// Each case spoils one thing in an otherwise good model, so the reason found must come from that
// change alone.
TEST(CSpeedTreeRT, TheReaderRefusesMalformedModelsWithTheirReason)
{
	struct Case
	{
		// myWhat only labels a failure; myReason is searched for within the reader's error text,
		// so the text may say more around it.
		const char* myWhat;
		std::function<void(TV3D_TreeModelWriter&)> myChange;
		const char* myReason;
	};
	// The numbers sit just past one limit without breaking another. 65,538 indices are 21,846
	// whole triangles, so only the limit of 65,535 is hit; 8,192 leaves in two levels make 16,384,
	// one too many; 60,000 declared vertices are within 16-bit reach, so only the file's length
	// can refuse them.
	const Case cases[] = {
		{"wrong version", [](TV3D_TreeModelWriter& w) { w.myVersion = 2; }, "a version other than 1"},
		{"size 0", [](TV3D_TreeModelWriter& w) { w.mySize = 0.0f; }, "a size that is not above 0"},
		{"a NaN coordinate", [](TV3D_TreeModelWriter& w) { w.myFirstFloat = std::numeric_limits<f32>::quiet_NaN(); },
			"a number is not finite"},
		{"an index past the vertices", [](TV3D_TreeModelWriter& w) { w.myBranchLevels[0][2] = 4; },
			"an index past the vertices"},
		{"an index count of broken triangles", [](TV3D_TreeModelWriter& w) { w.myBranchLevels[1].pop_back(); },
			"an index count that is not whole triangles"},
		{"a level of 65,538 indices", [](TV3D_TreeModelWriter& w) { w.myBranchLevels[1].resize(65538); },
			"more than 65535 indices in a level"},
		{"nine branch levels", [](TV3D_TreeModelWriter& w) { w.myBranchLevels.resize(9); }, "more than 8 levels"},
		{"a vertex count past 16-bit indices", [](TV3D_TreeModelWriter& w) { w.myFrondVertices = 65536; },
			"more vertices than 16-bit indices reach"},
		{"a vertex count the file cannot hold", [](TV3D_TreeModelWriter& w) { w.myDeclaredFrondVertices = 60000; },
			"a count the file cannot hold"},
		{"16,384 leaves in two levels", [](TV3D_TreeModelWriter& w) { w.myLeavesPerLevel = 8192; },
			"more than 16383 leaves in all levels"},
		{"five leaf levels", [](TV3D_TreeModelWriter& w) { w.myLeafLevels = 5; }, "more than 4 leaf levels"},
		{"a leaf of a missing cluster", [](TV3D_TreeModelWriter& w) { w.myLeafCluster = 2; },
			"a leaf's cluster past the table"},
		{"leaves without clusters", [](TV3D_TreeModelWriter& w) { w.myClusters = 0; },
			"a leaf's cluster past the table"},
		{"a leaf size adjustment of 0", [](TV3D_TreeModelWriter& w) { w.myLeafAdjustment = 0.0f; },
			"a leaf size adjustment that is not above 0"},
		{"a billboard of no width", [](TV3D_TreeModelWriter& w) { w.myBillboardWidth = 0.0f; },
			"a billboard size that is not above 0"},
		{"nine sectors", [](TV3D_TreeModelWriter& w) { w.mySectors = 9; }, "more than 8 billboard sectors"},
		{"no sector", [](TV3D_TreeModelWriter& w) { w.mySectors = 0; }, "no billboard sector"},
		{"bytes after the model", [](TV3D_TreeModelWriter& w) { w.myTail = {0}; }, "bytes after the model"},
	};
	for (const Case& c : cases)
	{
		TV3D_TreeModelWriter writer;
		c.myChange(writer);
		CSpeedTreeRT tree;
		EXPECT_FALSE(Load(tree, writer.Bytes())) << c.myWhat;
		EXPECT_NE(std::string(CSpeedTreeRT::GetCurrentError()).find(c.myReason), std::string::npos)
			<< c.myWhat << ": " << CSpeedTreeRT::GetCurrentError();
		// A refused load must leave nothing behind that could be computed.
		EXPECT_FALSE(tree.Compute()) << c.myWhat;
	}
	// Every shorter prefix of a good model is refused; the whole is read.
	const std::vector<u8> good = TV3D_TreeModelWriter().Bytes();
	// Cuts at every seventh byte, from the empty input on, so that the end falls inside many
	// different fields.
	for (size_t length = 0; length < good.size(); length += 7)
	{
		CSpeedTreeRT tree;
		EXPECT_FALSE(Load(tree, std::vector<u8>(good.begin(), good.begin() + std::ptrdiff_t(length)))) << length;
	}
	CSpeedTreeRT tree;
	EXPECT_TRUE(Load(tree, good)) << CSpeedTreeRT::GetCurrentError();
	std::vector<u8> wrongMagic = good;
	// Only the first byte differs from the model just accepted, so the refusal can only come from
	// the magic.
	wrongMagic[0] = 'X';
	EXPECT_FALSE(Load(tree, wrongMagic));
	EXPECT_NE(std::string(CSpeedTreeRT::GetCurrentError()).find("not a tree model"), std::string::npos);
}

TEST(CSpeedTreeRT, TheHarborsModelsComputeAtTheirSizeWithTheirLevels)
{
	// The level counts are facts of the fixture models and change with them; the pines have no
	// fronds, hence their 0.
	struct Case
	{
		const char* myFile;
		s32 myBranchLevels, myFrondLevels, myLeafLevels;
	};
	const Case cases[] = {{"pine.spt", 3, 0, 4}, {"pine_dry.spt", 1, 0, 1}, {"palm.spt", 2, 2, 2}};
	for (const Case& c : cases)
	{
		CSpeedTreeRT tree;
		ASSERT_TRUE(Load(tree, TV3D_ReadTreeModel(c.myFile))) << c.myFile << ": " << CSpeedTreeRT::GetCurrentError();
		const f32 ownSize = tree.GetOwnSize();
		// Doubling the size shows that Compute scales the model: with the unscaled height the
		// check of the box's top below would fail.
		tree.SetTreeSize(2.0f * ownSize);
		ASSERT_TRUE(tree.Compute()) << c.myFile;
		EXPECT_EQ(tree.GetNumBranchLodLevels(), c.myBranchLevels) << c.myFile;
		EXPECT_EQ(tree.GetNumFrondLodLevels(), c.myFrondLevels) << c.myFile;
		EXPECT_EQ(tree.GetNumLeafLodLevels(), c.myLeafLevels) << c.myFile;
		// Twice the modelled size: the trunk's top at twice the height.
		f32 box[6];
		tree.GetBoundingBox(box);
		// box[4] is the highest y and box[1] the lowest. The top may miss twice the own size by up
		// to 5 percent, and the foot must not stand above the ground.
		EXPECT_GT(box[4], 2.0f * ownSize * 0.95f) << c.myFile;
		EXPECT_LT(box[1], 0.01f) << c.myFile;
		// Each lower branch level draws a prefix of the level above.
		CSpeedTreeRT::Geometry geometry;
		// Larger than any level's length, so the first level passes the comparison and each later
		// one must be strictly shorter.
		s32 previous = 1 << 30;
		for (s32 level = 0; level < c.myBranchLevels; ++level)
		{
			tree.GetGeometry(geometry, CSpeedTreeRT::GEOMETRY_BRANCHES, level);
			ASSERT_EQ(geometry.myBranches.myStripCount, 1) << c.myFile << " level " << level;
			EXPECT_LT(geometry.myBranches.myStripLength, previous) << c.myFile;
			previous = geometry.myBranches.myStripLength;
		}
		// One past the last level is a valid question that gives no strips, not an error.
		tree.GetGeometry(geometry, CSpeedTreeRT::GEOMETRY_BRANCHES, c.myBranchLevels);
		EXPECT_EQ(geometry.myBranches.myStripCount, 0) << c.myFile;
		// Leaves thin out level by level; the cluster table holds 16 floats
		// a cluster.
		s32 leaves = 1 << 30;
		for (s32 level = 0; level < c.myLeafLevels; ++level)
		{
			tree.GetGeometry(geometry, CSpeedTreeRT::GEOMETRY_LEAVES, -1, -1, level);
			EXPECT_GT(geometry.myLeaves.myLeafCount, 0) << c.myFile;
			// Unlike the branches, two neighbouring leaf levels may hold equally many leaves.
			EXPECT_LE(geometry.myLeaves.myLeafCount, leaves) << c.myFile;
			leaves = geometry.myLeaves.myLeafCount;
		}
		u32 floats = 0;
		EXPECT_NE(tree.GetLeafBillboardTable(floats), nullptr);
		EXPECT_EQ(floats % 16, 0u) << c.myFile;
	}
}

// With limits 50 and 250 the level is (250 - distance) / 200, held between 0 and 1: 150 gives 0.5,
// 220 gives 0.15, 10 gives 1 and 900 gives 0.
TEST(CSpeedTreeRT, LevelsAndTheBillboardFollowTheCameraDistance)
{
	CSpeedTreeRT tree;
	ASSERT_TRUE(Load(tree, TV3D_ReadTreeModel("pine.spt")));
	ASSERT_TRUE(tree.Compute());
	tree.SetTreePosition(100.0f, 0.0f, 100.0f);
	tree.SetLodLimits(50.0f, 250.0f);
	struct Case
	{
		f32 myDistance, myLod;
		s32 myBranchLength; // of the level shown: 0 full, 1 trunk, 2 lower trunk
		bool myBillboardFlag;
	};
	// The three branch levels are fetched by number first, so that the level chosen by distance
	// can be recognised by its strip length.
	CSpeedTreeRT::Geometry levels[3];
	for (s32 level = 0; level < 3; ++level)
		tree.GetGeometry(levels[level], CSpeedTreeRT::GEOMETRY_BRANCHES, level);
	// At 220 the lowest branches and the billboard show together, while at 150 there is no
	// billboard yet.
	const Case cases[] = {{10.0f, 1.0f, 0, false}, {150.0f, 0.5f, 1, false}, {220.0f, 0.15f, 2, true},
		{900.0f, 0.0f, 2, true}};
	for (const Case& c : cases)
	{
		const f32 camera[3] = {100.0f, 0.0f, 100.0f + c.myDistance};
		const f32 toward[3] = {0.0f, 0.0f, 1.0f};
		// The camera is shared by all trees and must be set before ComputeLodLevel, which measures
		// the distance from it.
		CSpeedTreeRT::SetCamera(camera, toward);
		tree.ComputeLodLevel();
		EXPECT_NEAR(tree.GetLodLevel(), c.myLod, 1e-4f) << c.myDistance;
		CSpeedTreeRT::Geometry geometry;
		tree.GetGeometry(geometry, CSpeedTreeRT::GEOMETRY_ALL);
		EXPECT_EQ(geometry.myBranches.myStripLength, levels[c.myBranchLength].myBranches.myStripLength) << c.myDistance;
		EXPECT_EQ(geometry.myBillboard.myVisibleFlag, c.myBillboardFlag) << c.myDistance;
	}
	// The sector turns with the camera's bearing: eighths from +z towards +x.
	CSpeedTreeRT::Geometry geometry;
	for (s32 sector = 0; sector < 8; ++sector)
	{
		// The middle of each eighth keeps rounding away from the borders: sector 2 is tested at
		// 2.5 * 45 = 112.5 degrees.
		const f32 bearing = (f32(sector) + 0.5f) * 0.785398f;
		const f32 camera[3] = {0.0f, 0.0f, 0.0f};
		const f32 toward[3] = {std::sin(bearing), 0.0f, std::cos(bearing)};
		CSpeedTreeRT::SetCamera(camera, toward);
		tree.GetGeometry(geometry, CSpeedTreeRT::GEOMETRY_BILLBOARDS);
		EXPECT_EQ(geometry.myBillboard.mySector, sector);
		// The eight sector images lie side by side in the texture, each an eighth wide, so sector
		// 3 starts at 0.375.
		EXPECT_FLOAT_EQ(geometry.myBillboard.myTexCoords[0], f32(sector) / 8.0f);
	}
}

// An instance needs a computed tree, so both a fresh and a merely loaded one give null. Dropping
// the transient data ends further computing but not the making of instances.
TEST(CSpeedTreeRT, InstancesShareTheModelAndOutliveItsTransientData)
{
	CSpeedTreeRT tree;
	EXPECT_EQ(tree.MakeInstance(), nullptr); // nothing computed
	ASSERT_TRUE(Load(tree, TV3D_ReadTreeModel("palm.spt")));
	EXPECT_EQ(tree.MakeInstance(), nullptr);
	ASSERT_TRUE(tree.Compute());
	tree.DeleteTransientData();
	EXPECT_FALSE(tree.Compute()); // the unscaled model is gone
	CSpeedTreeRT* instance = tree.MakeInstance();
	ASSERT_NE(instance, nullptr);
	// A level above 1 is held at 1.
	instance->SetLodLevel(2.0f);
	EXPECT_FLOAT_EQ(instance->GetLodLevel(), 1.0f);
	tree.SetLodLevel(0.0f);
	EXPECT_FLOAT_EQ(instance->GetLodLevel(), 1.0f); // its own level
	CSpeedTreeRT::Geometry a, b;
	tree.GetGeometry(a, CSpeedTreeRT::GEOMETRY_FRONDS, -1, 0);
	instance->GetGeometry(b, CSpeedTreeRT::GEOMETRY_FRONDS, -1, 0);
	// The pointers are compared, not the contents: the instance must use the model's own index
	// array and not a copy.
	EXPECT_EQ(a.myFronds.myStrip, b.myFronds.myStrip);
	EXPECT_EQ(b.myFronds.myStripLength, 8 * 6);
	// The caller owns the instance; it is deleted here while the tree it came from still exists.
	delete instance;
}
