// The tree objects: loading (a missing file, the size rules), instances'
// size factors from the trees' own random sequence (never the match's),
// placement with its heading rules, and the LOD distances with the world's
// factor clamped.
#include "CSpeedTreeRT.h"
#include "TV3D_SpeedTree.h"
#include "TV3D_SpeedTreeForest.h"
#include "TV3D_SpeedTreeObject.h"
#include "TV3D_SpeedTreeTemplateData.h"
#include "TV3D_TreeModelWriter.h"

#include "LogCapture.h"
#include "PL3D_World.h"
#include "QC_Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
	class TV3D_SpeedTreeObjectTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(TV3D_SpeedTree::Create());
			const std::vector<u8> bytes = TV3D_ReadTreeModel("pine.spt");
			ASSERT_TRUE(mySource.LoadFromMemory("pine.spt", bytes.data(), u32(bytes.size()), nullptr, "", 12.0f, 2.0f))
				<< myLog.Joined();
		}
		void TearDown() override { TV3D_SpeedTree::Destroy(); }

		// A pine of aSize as the first tree of aForest, or null.
		TV3D_SpeedTreeObject* ForestPine(TV3D_SpeedTreeForest& aForest, f32 aSize)
		{
			const std::vector<u8> bytes = TV3D_ReadTreeModel("pine.spt");
			auto* own = new TV3D_SpeedTreeObject();
			if (!own->LoadFromMemory("pine.spt", bytes.data(), u32(bytes.size()), &aForest, "", aSize, 0.0f)
				|| !aForest.AddTree(own))
			{
				delete own;
				return nullptr;
			}
			return own;
		}

		LogCapture myLog;
		TV3D_SpeedTreeObject mySource;
	};

	constexpr f32 locDegree = 0.0174532925f;
}

TEST_F(TV3D_SpeedTreeObjectTest, LoadingKeepsTheSizeRules)
{
	EXPECT_FLOAT_EQ(mySource.GetTemplate()->mySize, 12.0f);
	EXPECT_FLOAT_EQ(mySource.GetTemplate()->mySizeVariance, 2.0f);
	EXPECT_FLOAT_EQ(mySource.mySizeFactor, 1.0f);
	const std::vector<u8> bytes = TV3D_ReadTreeModel("pine.spt");
	TV3D_SpeedTreeObject tree;
	// Size 0: 0.3 x the model's own size (14); a variance above 0.9 x size
	// is cut to it.
	ASSERT_TRUE(tree.LoadFromMemory("pine.spt", bytes.data(), u32(bytes.size()), nullptr, "", 0.0f, 50.0f));
	EXPECT_FLOAT_EQ(tree.GetTemplate()->mySize, 4.2f);
	EXPECT_FLOAT_EQ(tree.GetTemplate()->mySizeVariance, 0.9f * 4.2f);
	EXPECT_NEAR(tree.GetHeight(false), mySource.GetHeight(false) * 4.2f / 12.0f, 1e-3f);
	EXPECT_FALSE(tree.Load("trees/nosuchtree.spt", nullptr, "", "", "", "", "", "", "", 1.0f, 0.0f));
	EXPECT_TRUE(myLog.Contains("TV3D_SpeedTreeObject::Load(\"trees/nosuchtree.spt\"): file not found")) << myLog.Joined();
}

TEST_F(TV3D_SpeedTreeObjectTest, InstancesDrawFromTheTreesOwnSequenceNotTheMatchs)
{
	QC_SeedRand(1234);
	const u32 matchSeed = QC_GetRandSeed();
	std::unique_ptr<TV3D_SpeedTreeObject> a(TV3D_SpeedTreeObject::MakeInstance(77, mySource));
	std::unique_ptr<TV3D_SpeedTreeObject> b(TV3D_SpeedTreeObject::MakeInstance(0, mySource));
	std::unique_ptr<TV3D_SpeedTreeObject> c(TV3D_SpeedTreeObject::MakeInstance(77, mySource));
	ASSERT_TRUE(a && b && c);
	// The match's generator did not move.
	EXPECT_EQ(QC_GetRandSeed(), matchSeed);
	// Equal seeds give equal size factors and phases; seed 0 goes on.
	EXPECT_FLOAT_EQ(a->mySizeFactor, c->mySizeFactor);
	EXPECT_FLOAT_EQ(a->myRandomPhase, c->myRandomPhase);
	EXPECT_NE(a->mySizeFactor, b->mySizeFactor);
	// The factor stays within the variance: 1 +- 2 / 12.
	for (const auto* tree : {a.get(), b.get()})
	{
		EXPECT_GE(tree->mySizeFactor, 1.0f - 2.0f / 12.0f);
		EXPECT_LE(tree->mySizeFactor, 1.0f + 2.0f / 12.0f);
	}
	// The sequence is the 15-bit generator's from the seed: the phase is
	// its first draw, the size factor its second.
	QC_Rand15Sequence expected(77);
	EXPECT_FLOAT_EQ(a->myRandomPhase, f32(expected.Next()) / 32767.0f);
	EXPECT_FLOAT_EQ(a->mySizeFactor, 1.0f + (2.0f / 12.0f) * (f32(expected.Next()) * 2.0f / 32767.0f - 1.0f));
	EXPECT_EQ(a->GetTemplate(), mySource.GetTemplate());
	EXPECT_EQ(mySource.GetTemplate()->myObjectCount, 4);
	EXPECT_TRUE(a->IsInstance());
}

TEST_F(TV3D_SpeedTreeObjectTest, HeadingsSnapToEighthsAndAHundredKeepsTheOldOne)
{
	struct Case
	{
		f32 myDegrees;
		f32 mySnapped;
	};
	// A map heading of 120 degrees (past 100 radians' worth of degrees)
	// reaches SetPosition converted.
	const Case cases[] = {{-10.0f, 315.0f}, {359.0f, 315.0f}, {360.0f, 360.0f}, {120.0f, 90.0f}, {30.0f, 0.0f},
		{200.0f, 180.0f}};
	for (const Case& c : cases)
	{
		TV3D_SpeedTreeObject tree;
		tree.SetPosition(TV3D_SpeedTreeObject::HeadingFromDegrees(c.myDegrees), 10.0f, 2.0f, 20.0f);
		EXPECT_NEAR(tree.myHeading / locDegree, c.mySnapped, 1e-3f) << c.myDegrees;
	}
	TV3D_SpeedTreeObject tree;
	tree.SetPosition(90.0f * locDegree, 10.0f, 2.0f, 20.0f);
	tree.SetPosition(TV3D_SpeedTreeObject::NO_HEADING, 30.0f, 2.0f, 40.0f);
	EXPECT_NEAR(tree.myHeading / locDegree, 90.0f, 1e-3f);
	tree.SetPosition(150.0f, 30.0f, 2.0f, 40.0f);
	EXPECT_NEAR(tree.myHeading / locDegree, 90.0f, 1e-3f);
	// The base matrix: the turn and size in the rows, the place in the fourth.
	EXPECT_NEAR(tree.myBaseMatrix.m[0][0], 0.0f, 1e-6f);
	EXPECT_NEAR(tree.myBaseMatrix.m[0][2], -1.0f, 1e-6f);
	EXPECT_FLOAT_EQ(tree.myBaseMatrix.m[3][2], 40.0f);
	EXPECT_TRUE(tree.myMatrixStaleFlag);
	// Without billboards the exact heading stays.
	TV3D_SpeedTreeObject exact;
	exact.myFlags = TV3D_SpeedTreeObject::FLAG_NO_BILLBOARDS;
	exact.SetPosition(100.0f * locDegree, 10.0f, 2.0f, 20.0f);
	EXPECT_NEAR(exact.myHeading / locDegree, 100.0f, 1e-3f);
}

TEST_F(TV3D_SpeedTreeObjectTest, TreesOutsideTheMapTakeTheFallbackGrid)
{
	TV3D_SpeedTree& trees = *TV3D_SpeedTree::ourInstance;
	TV3D_SpeedTreeObject tree;
	tree.SetPosition(0.0f, 1536.5f, 0.0f, 10.0f);
	EXPECT_EQ(tree.myCell, trees.GetFallbackCell(1536.5f, 10.0f));
	EXPECT_NE(tree.myCell, nullptr);
	// A place that is not a number: the fallback grid's first cell.
	tree.SetPosition(0.0f, std::nanf(""), 0.0f, 10.0f);
	EXPECT_EQ(tree.myCell, trees.GetFallbackCell(-1.0f, 10.0f));
	// Inside the map, without a world: no cell.
	tree.SetPosition(0.0f, 1536.0f, 0.0f, 10.0f);
	EXPECT_EQ(tree.myCell, nullptr);
}

TEST_F(TV3D_SpeedTreeObjectTest, LodDistancesKeepFarAboveNearWhateverTheFactor)
{
	const f32 saved = PL3D_World::ourGlobals.mySpeedTreeLodFactor;
	struct Case
	{
		f32 myWorldFactor;
		f32 myNear;
	};
	// The option read as it is: 0 would give near = far = 0; the factor is
	// clamped to 0.01 and far stays above near.
	const Case cases[] = {{1.0f, 10.0f}, {2.0f, 20.0f}, {0.0f, 0.1f}, {-3.0f, 0.1f}, {1e9f, 1000.0f}};
	for (const Case& c : cases)
	{
		PL3D_World::ourGlobals.mySpeedTreeLodFactor = c.myWorldFactor;
		mySource.SetLodDistances(false, 1.0f);
		EXPECT_NEAR(mySource.myLodNear, c.myNear, 1e-4f) << c.myWorldFactor;
		EXPECT_GE(mySource.myLodFar, mySource.myLodNear + 1.0f) << c.myWorldFactor;
		f32 kitNear = 0.0f, kitFar = 0.0f;
		mySource.GetKitTree()->GetLodLimits(kitNear, kitFar);
		EXPECT_FLOAT_EQ(kitFar, mySource.myLodFar);
	}
	PL3D_World::ourGlobals.mySpeedTreeLodFactor = 1.0f;
	mySource.SetLodDistances(false, 1.0f);
	// far = near + min(8 x max(height, width), 500).
	const f32 eightTimes = 8.0f * std::max(mySource.GetHeight(true), mySource.GetWidth());
	EXPECT_NEAR(mySource.myLodFar, 10.0f + std::min(eightTimes, 500.0f), 1e-3f);
	PL3D_World::ourGlobals.mySpeedTreeLodFactor = saved;
}

TEST_F(TV3D_SpeedTreeObjectTest, BurningTintsTheTreeAndResetRestoresItsTypesState)
{
	TV3D_SpeedTreeForest forest;
	TV3D_SpeedTreeObject* own = ForestPine(forest, 12.0f);
	ASSERT_NE(own, nullptr);
	TV3D_SpeedTreeObject* instance = TV3D_SpeedTreeObject::MakeInstance(3, *own);
	ASSERT_TRUE(forest.AddTree(instance));
	own->GetTemplate()->myDefaultFlags = TV3D_SpeedTreeObject::FLAG_KNOCKABLE;
	// Fully burnt, seen from afar (LOD 0): no leaves, so no billboard, and
	// the tint darkened by 180, 185 and 190 of 255 (bytes truncated).
	instance->myLod = 0.0f;
	instance->SetBurnState(1.0f);
	EXPECT_FLOAT_EQ(instance->myLeafAmount, 0.0f);
	EXPECT_EQ(instance->myBillboardColor, 0x004A4540u);
	EXPECT_EQ(forest.myTreeColorsA[1], 0x004A4540u);
	EXPECT_EQ(forest.myTreeColorsB[1], 0x004A4540u);
	// Unburnt at LOD 0: the billboard shows fully.
	instance->SetBurnState(0.0f);
	EXPECT_EQ(instance->myBillboardColor, 0xFFFFFFFFu);
	// Reset: the type's flags, a standing tree, the instance's state word.
	instance->myFlags = 0;
	instance->myFade = 0.3f;
	instance->myFallDuration = 2.0f;
	forest.myTreeStates[1] = 0x7u;
	instance->Reset();
	EXPECT_EQ(instance->myFlags, TV3D_SpeedTreeObject::FLAG_KNOCKABLE);
	EXPECT_FLOAT_EQ(instance->myFade, 1.0f);
	EXPECT_FLOAT_EQ(instance->myFallDuration, -1.0f);
	EXPECT_EQ(forest.myTreeStates[1], 0x10u);
	own->Reset();
	EXPECT_EQ(forest.myTreeStates[0], 0u);
}

TEST_F(TV3D_SpeedTreeObjectTest, BillboardCornersStandAtTheTreeOnlyWhileItsBillboardShows)
{
	TV3D_SpeedTreeForest forest;
	TV3D_SpeedTreeObject* own = ForestPine(forest, 14.0f);
	ASSERT_NE(own, nullptr);
	own->myWorldMatrix.m[3][0] = 100.0f;
	own->myWorldMatrix.m[3][2] = 200.0f;
	const TV3D_SpeedTreeTemplateData& shared = *own->GetTemplate();
	TV3D_SpeedTreeObject::BillboardVertex corners[4];
	const f32 camera[3] = {100.0f, 10.0f, 500.0f};
	const f32 toward[3] = {0.0f, 0.0f, 1.0f};
	CSpeedTreeRT::SetCamera(camera, toward);
	// Full detail: the kit hides the billboard.
	own->GetKitTree()->SetLodLevel(1.0f);
	EXPECT_FALSE(own->GetBillboardCorners(shared, corners, false));
	own->GetKitTree()->SetLodLevel(0.0f);
	EXPECT_FALSE(own->GetBillboardCorners(shared, corners, true));
	forest.myTreeColorsA[0] = 0x00FFFFFFu; // alpha 0
	EXPECT_FALSE(own->GetBillboardCorners(shared, corners, false));
	forest.myTreeColorsA[0] = 0x80FFFFFFu;
	ASSERT_TRUE(own->GetBillboardCorners(shared, corners, false));
	// Seen along +z: the top corners 15 units up (the model's billboard
	// height), x narrowed to two thirds around the tree.
	EXPECT_NEAR(corners[0].myPosition[1], 15.0f, 1e-4f);
	EXPECT_NEAR(corners[2].myPosition[1], 0.0f, 1e-4f);
	EXPECT_NEAR(corners[0].myPosition[0] + corners[1].myPosition[0], 200.0f, 1e-3f);
	EXPECT_NEAR(corners[1].myPosition[0] - corners[0].myPosition[0], 6.8f * 0.667f, 1e-3f);
	EXPECT_FLOAT_EQ(corners[3].myPosition[2], 200.0f);
	EXPECT_EQ(corners[0].myColor, 0x80FFFFFFu);
	EXPECT_EQ(corners[3].myMask, 0xFFFFFFFFu);
	// The top view lays it flat above the tree.
	TV3D_SpeedTree::ourInstance->myTopViewFlag = true;
	ASSERT_TRUE(own->GetBillboardCorners(shared, corners, false));
	EXPECT_GT(corners[0].myPosition[1], own->GetHeight(true));
	EXPECT_NEAR(corners[0].myPosition[1], corners[2].myPosition[1], 1e-4f);
}
