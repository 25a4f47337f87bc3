// A forest made from one entry of a tree file (a compiled file the test
// writes): every kind and place keeps its slot, so tree indices stay the
// game's, a failed model or instance leaving null trees; places take their
// headings in degrees, their colours, shadow values and seeds; the type's
// flags follow its height and options.
#include "TV3D_SpeedTree.h"
#include "TV3D_SpeedTreeForest.h"
#include "TV3D_SpeedTreeObject.h"
#include "TV3D_SpeedTreeTemplateData.h"

#include "Ice.h"
#include "LogCapture.h"
#include "QC_Hash.h"
#include "QC_Random.h"
#include "QR_RecordingRender.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{
	// A compiled data record: a value, or a node of members.
	struct Record
	{
		std::string myName;
		std::string myValue;
		std::vector<Record> myMembers;
		bool myNodeFlag = false;
	};

	Record Value(const std::string& aName, const std::string& aValue)
	{
		return {aName, aValue, {}, false};
	}
	Record Node(const std::string& aName, std::vector<Record> someMembers)
	{
		return {aName, "", std::move(someMembers), true};
	}

	void Append(std::string& anOut, const Record& aRecord)
	{
		auto u32s = [&anOut](u32 aValue) {
			for (s32 i = 0; i < 4; ++i)
				anOut.push_back(char(aValue >> (8 * i)));
		};
		u32s(QC_HashString("TYPE"));
		u32s(QC_HashString(aRecord.myName.c_str()));
		if (aRecord.myNodeFlag)
		{
			u32s(u32(aRecord.myMembers.size()));
			for (const Record& member : aRecord.myMembers)
				Append(anOut, member);
			return;
		}
		u32s(u32(-1));
		u32s(u32(aRecord.myValue.size()));
		anOut += aRecord.myValue;
	}

	Record Place(f32 anX, f32 aZ, const char* aHeading, const char* aSeed = nullptr)
	{
		std::vector<Record> members = {Value("myX", std::to_string(anX)), Value("myY", "3.0"),
			Value("myZ", std::to_string(aZ))};
		if (aHeading)
			members.push_back(Value("myHeading", aHeading));
		if (aSeed)
			members.push_back(Value("mySeed", aSeed));
		return Node("TreePlace", members);
	}

	class TV3D_SpeedTreeForestTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			QR_Render::ourRenderer = &myRender;
			ASSERT_TRUE(TV3D_SpeedTree::Create());
		}
		void TearDown() override
		{
			TV3D_SpeedTree::Destroy();
			QR_Render::ourRenderer = nullptr;
		}

		// The forest entry as a compiled file; its root.
		Ice* Write(const std::vector<Record>& someTypes)
		{
			std::string bytes("ice0010", 8);
			bytes.append(4, '\0');
			bytes.append("\x01\0\0\0", 4);
			Append(bytes, Node("mySpeedTrees", someTypes));
			const std::string path = myFolder.Path() + "/forest.ice";
			std::ofstream(path, std::ios::binary) << bytes;
			return Ice::Create(path.c_str());
		}

		static std::string Model(const char* aName) { return std::string(TVN_TREE_MODELS) + "/" + aName; }

		LogCapture myLog;
		TestTempFolder myFolder;
		QR_RecordingRender myRender;
	};
}

TEST_F(TV3D_SpeedTreeForestTest, EveryKindAndPlaceKeepsItsSlotAndAFailedModelLeavesNullTrees)
{
	Ice* data = Write({
		Node("SpeedTree", {Value("myFilename", Model("pine.spt")), Value("mySize", "12.0"),
							  Value("myBurnModel", "trees/pine_burnt.lwo"),
							  Node("myPosition", {Value("myX", "100.0"), Value("myY", "3.0"), Value("myZ", "200.0"),
													 Value("myHeading", "0.0"), Value("myGroundColor", "1122867"),
													 Value("myShadowValues", "32896")}),
							  Node("myInstancePositions", {Place(110.0f, 200.0f, "120.0"), Place(1600.0f, 200.0f, "359.0")})}),
		Node("SpeedTree", {Value("myFilename", Model("nosuchtree.spt")),
							  Node("myPosition", {Value("myX", "300.0"), Value("myY", "3.0"), Value("myZ", "300.0")}),
							  Node("myInstancePositions", {Place(310.0f, 300.0f, nullptr)})}),
		Node("SpeedTree", {Value("myFilename", Model("palm.spt")), Value("mySize", "8.0"),
							  Value("mySpecialOptions", "NoBillboards FrondDistScale=0.5 lodscale=0 backlight=2"),
							  Node("myPosition", {Value("myX", "500.0"), Value("myY", "3.0"), Value("myZ", "500.0")}),
							  Node("myInstancePositions", {Place(510.0f, 500.0f, nullptr)})}),
	});
	ASSERT_NE(data, nullptr) << myLog.Joined();
	TV3D_SpeedTreeForest forest;
	ASSERT_TRUE(forest.Load(nullptr, data, "maps/harbor/composite.tga")) << myLog.Joined();
	Ice::Delete(data);
	// Slots: pine, 2 pine instances, the missing kind's own tree and
	// instance (null), palm and its instance.
	ASSERT_EQ(forest.GetTreeCount(), 7);
	const bool present[7] = {true, true, true, false, false, true, true};
	for (s32 i = 0; i < 7; ++i)
		EXPECT_EQ(forest.GetTree(i) != nullptr, present[i]) << i;
	EXPECT_EQ(forest.myTreeStates.Count(), 7);
	EXPECT_EQ(forest.myTreeColorsA.Count(), 7);
	EXPECT_TRUE(myLog.Contains("Failed to load speedtree forest: " + Model("nosuchtree.spt"))) << myLog.Joined();
	// Indices and states: instances 0x10, own trees 0.
	EXPECT_EQ(forest.GetTree(2)->myIndex, 2);
	EXPECT_EQ(forest.GetTree(6)->myIndex, 6);
	EXPECT_EQ(forest.myTreeStates[1], 0x10u);
	EXPECT_EQ(forest.myTreeStates[5], 0u);
	// Headings in degrees: 120 snaps to 90, 359 to 315.
	EXPECT_NEAR(forest.GetTree(1)->myHeading, 90.0f * 0.0174532925f, 1e-4f);
	EXPECT_NEAR(forest.GetTree(2)->myHeading, 315.0f * 0.0174532925f, 1e-4f);
	// The own tree's ground colour 0x112233 with the alpha of its shadow
	// values' high byte (0x80), the shadow value 0x80 on top.
	EXPECT_EQ(forest.GetTree(0)->myPackedColor, 0x80112233u);
	EXPECT_EQ(forest.GetTree(0)->myShadowingTop, 0x80);
	// Outside the map: the manager's fallback grid.
	EXPECT_EQ(forest.GetTree(2)->myCell, TV3D_SpeedTree::ourInstance->GetFallbackCell(1600.0f, 200.0f));
	// The pine (14 units) can be knocked and pushed over and burns; the palm
	// has no burn model and no billboards, and keeps its options clamped.
	const TV3D_SpeedTreeTemplateData& pine = *forest.GetTree(0)->GetTemplate();
	const TV3D_SpeedTreeTemplateData& palm = *forest.GetTree(5)->GetTemplate();
	EXPECT_EQ(pine.myDefaultFlags, (1u << 2) | (1u << 3) | (1u << 4) | (1u << 9));
	EXPECT_EQ(palm.myDefaultFlags, (1u << 2) | (1u << 4) | (1u << 9) | (1u << 13));
	EXPECT_FLOAT_EQ(palm.myFrondFadeRange, 0.5f);
	EXPECT_FLOAT_EQ(palm.myLodDistanceScale, 0.001f);
	EXPECT_FLOAT_EQ(palm.myBacklightFactor, 1.0f);
	// The pine's template leads to the next loaded type's own tree.
	EXPECT_EQ(pine.myNextTypeIndex, 5);
	EXPECT_EQ(palm.myNextTypeIndex, -1);
	// Each type's buffers exist for its objects: 3 pines, 2 palms.
	EXPECT_EQ(pine.myObjectCount, 3);
	EXPECT_EQ(palm.myObjectCount, 2);
	EXPECT_EQ(pine.myBillboardChunks.size(), 1u);
	EXPECT_GT(forest.GetTree(0)->myLodFar, forest.GetTree(0)->myLodNear);
}

TEST_F(TV3D_SpeedTreeForestTest, SeedsGiveTheSameTreesAndNeverMoveTheMatchsGenerator)
{
	auto data = [this]() {
		return Write({Node("SpeedTree", {Value("myFilename", Model("pine.spt")), Value("mySize", "12.0"),
											Value("mySizeVariance", "3.0"),
											Node("myPosition", {Value("myX", "100.0"), Value("myY", "3.0"),
																   Value("myZ", "200.0"), Value("mySeed", "5")}),
											Node("myInstancePositions", {Place(110.0f, 200.0f, nullptr, "9"),
																			Place(120.0f, 200.0f, nullptr, "9"),
																			Place(130.0f, 200.0f, nullptr)})})});
	};
	QC_SeedRand(99);
	const u32 matchSeed = QC_GetRandSeed();
	Ice* file = data();
	ASSERT_NE(file, nullptr);
	TV3D_SpeedTreeForest forest;
	ASSERT_TRUE(forest.CreateForest(file));
	Ice::Delete(file);
	EXPECT_EQ(QC_GetRandSeed(), matchSeed);
	ASSERT_EQ(forest.GetTreeCount(), 4);
	// Equal seeds, equal sizes; the entry without a seed reads 0 and goes on.
	EXPECT_FLOAT_EQ(forest.GetTree(1)->mySizeFactor, forest.GetTree(2)->mySizeFactor);
	EXPECT_NE(forest.GetTree(3)->mySizeFactor, forest.GetTree(2)->mySizeFactor);
	// A type without headings places its instances at heading 0.
	EXPECT_FLOAT_EQ(forest.GetTree(3)->myHeading, 0.0f);
}

TEST_F(TV3D_SpeedTreeForestTest, AForestWithoutALoadedKindIsDroppedAndTakesNoNumber)
{
	TV3D_SpeedTree& trees = *TV3D_SpeedTree::ourInstance;
	Ice* missing = Write({Node("SpeedTree", {Value("myFilename", Model("nosuchtree.spt")),
												Node("myPosition", {Value("myX", "1.0"), Value("myY", "0.0"), Value("myZ", "1.0")})})});
	ASSERT_NE(missing, nullptr);
	EXPECT_FALSE(trees.AddForest(missing, "composite.tga", nullptr));
	Ice::Delete(missing);
	EXPECT_EQ(trees.GetForestCount(), 0);
	Ice* palms = Write({Node("SpeedTree", {Value("myFilename", Model("palm.spt")),
											  Node("myPosition", {Value("myX", "1.0"), Value("myY", "0.0"), Value("myZ", "1.0")})})});
	ASSERT_NE(palms, nullptr);
	EXPECT_TRUE(trees.AddForest(palms, "composite.tga", nullptr));
	Ice::Delete(palms);
	ASSERT_EQ(trees.GetForestCount(), 1);
	EXPECT_STREQ(trees.GetForest(0)->myName.GetText(), "SpeedTreeForest_Ingame_no0");
	EXPECT_EQ(trees.GetForestOfTree(trees.GetForest(0)->GetTree(0)), trees.GetForest(0));
}
