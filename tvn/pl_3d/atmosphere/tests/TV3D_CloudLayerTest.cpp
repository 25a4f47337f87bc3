// The cloud layers: the lattice and its wrap around the camera, the draw's
// fades and the sun's cover, the hysteresis sort of many billboards, the
// batches of a large layer and the definitions a layer refuses.
#include "TV3D_CloudLayer.h"
#include "TV3D_CloudVertex.h"

#include "Ice.h"
#include "LogCapture.h"
#include "TestTempFolder.h"
#include "ZadivToIce.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>

namespace
{
	// A camera at the origin looking along +z.
	TV3D_CloudCamera locCloudCamera()
	{
		return TV3D_CloudCamera();
	}

	TV3D_CloudBillboard locCloudBillboard(f32 anX, f32 aY, f32 aZ, f32 aSize)
	{
		TV3D_CloudBillboard b = {};
		b.myPosition[0] = anX;
		b.myPosition[1] = aY;
		b.myPosition[2] = aZ;
		b.mySizeX = aSize;
		b.mySizeY = aSize;
		b.myAlpha = 1.0f;
		return b;
	}
}

TEST(TV3D_CloudLayerTest, ALatticeOf400FormsTwentyColumnsOfTwentyOnceWrapped)
{
	TV3D_CloudLayer layer(0);
	layer.myDefinition.myDistributionType = 1;
	layer.myDefinition.myCount = 400;
	layer.myDefinition.myFarDist = 2000.0f;
	layer.GenerateBillboards({0.0f, -1.0f, 0.0f});
	std::vector<TV3D_CloudVertex> vertices;
	layer.BuildVertices(TV3D_CloudDrawContext(), locCloudCamera(), vertices);
	// Columns by x (to a unit; the square's two edges, 2F apart, are one
	// column), each with its z values.
	std::map<s32, std::vector<f32>> columns;
	for (const TV3D_CloudBillboard& b : layer.myBillboards)
	{
		EXPECT_LE(std::fabs(b.myPosition[0]), 2000.0f);
		EXPECT_LE(std::fabs(b.myPosition[2]), 2000.0f);
		const s32 x = s32(std::lround(b.myPosition[0]));
		columns[x == 2000 ? -2000 : x].push_back(b.myPosition[2]);
	}
	ASSERT_EQ(columns.size(), 20u);
	for (auto& [x, zs] : columns)
	{
		ASSERT_EQ(zs.size(), 20u) << x;
		std::sort(zs.begin(), zs.end());
		for (size_t k = 1; k < zs.size(); ++k)
			EXPECT_NEAR(zs[k] - zs[k - 1], 200.0f, 0.05f) << x;
	}
	// The columns stand 200 apart.
	s32 previous = columns.begin()->first;
	for (auto it = std::next(columns.begin()); it != columns.end(); ++it)
	{
		EXPECT_NEAR(it->first - previous, 200, 1);
		previous = it->first;
	}
}

// Straight at the sun (the light travels along -z) through a billboard's
// centre, alpha 1, exponent 3, scale 1: 0.15, a second billboard 0.2775.
TEST(TV3D_CloudLayerTest, BillboardsBeforeTheSunCoverItByTheirShare)
{
	TV3D_CloudLayer layer(0);
	layer.myDefinition.myCount = 2;
	layer.myDefinition.myBillboardType = 0;
	layer.myDefinition.myTransparency = 0.0f;
	TV3D_CloudDrawContext context;
	context.myLightDirection[0] = 0.0f;
	context.myLightDirection[1] = 0.0f;
	context.myLightDirection[2] = -1.0f;
	std::vector<TV3D_CloudVertex> vertices;
	const f32 expected[2] = {0.15f, 0.2775f};
	for (s32 count = 1; count <= 2; ++count)
	{
		// The quad rises from its position by twice its half height: its
		// centre on the line of sight lies one half height above it.
		layer.myBillboards.clear();
		for (s32 i = 0; i < count; ++i)
			layer.myBillboards.push_back(locCloudBillboard(0.0f, -10.0f, 100.0f + 50.0f * f32(i), 10.0f));
		layer.mySunOcclusion = 0.0f;
		layer.BuildVertices(context, locCloudCamera(), vertices);
		EXPECT_EQ(vertices.size(), size_t(4 * count));
		EXPECT_NEAR(layer.mySunOcclusion, expected[count - 1], 1e-5f) << count;
	}
	// Off the line of sight by more than the quad: no cover.
	layer.myBillboards = {locCloudBillboard(30.0f, -10.0f, 100.0f, 10.0f)};
	layer.mySunOcclusion = 0.0f;
	layer.BuildVertices(context, locCloudCamera(), vertices);
	EXPECT_EQ(layer.mySunOcclusion, 0.0f);
}

// The alpha byte of one billboard straight ahead at a distance, far 1000,
// fade from 900; size 10 (near fade from 2 to 7 units ahead).
TEST(TV3D_CloudLayerTest, TheFarAndNearFadesOfABillboard)
{
	struct Case
	{
		f32 myDistance;
		s32 myAlpha; // -1 not drawn
	};
	const Case cases[] = {{1000.0f, -1}, {1000.5f, -1}, {900.0f, 255}, {950.0f, 128}, {2.0f, -1}, {7.0f, 255},
		{4.5f, 128}, {-5.0f, -1}};
	TV3D_CloudLayer layer(0);
	layer.myDefinition.myCount = 1;
	layer.myDefinition.myFarDist = 1000.0f;
	layer.myDefinition.myFarFadeStartRelative = 0.9f;
	layer.myDefinition.myTransparency = 0.0f;
	std::vector<TV3D_CloudVertex> vertices;
	for (const Case& c : cases)
	{
		layer.myBillboards = {locCloudBillboard(0.0f, 0.0f, c.myDistance, 10.0f)};
		layer.BuildVertices(TV3D_CloudDrawContext(), locCloudCamera(), vertices);
		if (c.myAlpha < 0)
			EXPECT_TRUE(vertices.empty()) << c.myDistance;
		else
		{
			ASSERT_EQ(vertices.size(), 4u) << c.myDistance;
			EXPECT_NEAR(s32(vertices[0].myColor >> 24), c.myAlpha, 1) << c.myDistance;
		}
	}
}

// 10,000 billboards at random distances: the order is a permutation in
// which no billboard should come before its predecessor, and a second sort
// of the sorted order changes nothing.
TEST(TV3D_CloudLayerTest, TenThousandRandomBillboardsSortFarthestFirstWithTheHysteresis)
{
	std::mt19937 random(170);
	std::uniform_real_distribution<f32> distance(0.0f, 3000.0f);
	std::vector<TV3D_CloudBillboard> billboards(10000);
	for (size_t i = 0; i < billboards.size(); ++i)
	{
		billboards[i] = {};
		billboards[i].myDistance = distance(random);
		billboards[i].myIndex = s32(i);
		billboards[i].myPosition[0] = f32(i);
	}
	TV3D_CloudLayer::SortBillboards(billboards);
	std::set<s32> indices;
	for (size_t i = 0; i < billboards.size(); ++i)
	{
		indices.insert(billboards[i].myIndex);
		EXPECT_EQ(billboards[i].myPosition[0], f32(billboards[i].myIndex));
		if (i == 0)
			continue;
		const TV3D_CloudBillboard& a = billboards[i - 1];
		const TV3D_CloudBillboard& b = billboards[i];
		const f32 difference = b.myDistance - a.myDistance;
		// b may not go before a: farther by more than 30, or as near and first.
		const bool bBeforeA = std::fabs(difference) > TV3D_CloudLayer::SORT_HYSTERESIS ? difference > 0.0f
																						: b.myIndex < a.myIndex;
		ASSERT_FALSE(bBeforeA) << i;
	}
	EXPECT_EQ(indices.size(), billboards.size());
	// Far apart the order is strict: the first is within 30 of the farthest.
	EXPECT_GT(billboards.front().myDistance, 3000.0f - 60.0f);
	for (size_t i = 0; i < billboards.size(); ++i)
		billboards[i].myIndex = s32(i);
	std::vector<TV3D_CloudBillboard> again = billboards;
	TV3D_CloudLayer::SortBillboards(again);
	for (size_t i = 0; i < again.size(); ++i)
		ASSERT_EQ(again[i].myIndex, s32(i));
}

// More billboards than 16-bit indices reach: every one gets its four
// vertices (the draw splits them into batches).
TEST(TV3D_CloudLayerTest, ALayerOfMoreThan16384BillboardsKeepsThemAll)
{
	TV3D_CloudLayer layer(0);
	layer.myDefinition.myCount = 20000;
	layer.myDefinition.myFarDist = 1000.0f;
	layer.myBillboards.assign(20000, locCloudBillboard(0.0f, 0.0f, 100.0f, 10.0f));
	std::vector<TV3D_CloudVertex> vertices;
	layer.BuildVertices(TV3D_CloudDrawContext(), locCloudCamera(), vertices);
	EXPECT_EQ(vertices.size(), 80000u);
	EXPECT_LE(TV3D_CloudLayer::BATCH_BILLBOARDS * 4, 65536);
}

namespace
{
	// Layer definitions written as Zadiv into a fresh folder.
	class TV3D_CloudLayerDefinitionTest : public ::testing::Test
	{
	public:
		TV3D_CloudLayerDefinitionTest()
			: myOldFolder(std::filesystem::current_path())
		{
			std::filesystem::current_path(myFolder.Path());
			ZadivToIce::Install();
		}
		~TV3D_CloudLayerDefinitionTest() override
		{
			myRoot.Reset(nullptr);
			ZadivToIce::Uninstall();
			std::error_code ignored;
			std::filesystem::current_path(myOldFolder, ignored);
		}
		// The layer node of these member lines.
		const Ice* Layer(const std::string& aMembers)
		{
			std::ofstream("types.zadiv", std::ios::binary)
				<< "CLASS Size\n{\n\tDECIMAL x\n\tDECIMAL z\n}\n"
				   "CLASS Layer\n{\n\tNUMBER myCount\n\tNUMBER myDistributionType\n\tNUMBER myGroupCountBase\n"
				   "\tNUMBER myGroupCountSpread\n\tDECIMAL myFarDist\n\tSize mySizeBase\n\tTEXT myCloudsMasksFile\n"
				   "\tTEXT myCloudsNoiseFile\n\tTEXT myStandardSurface\n\tTEXT myFlatSurface\n}\n";
			const std::string name = "layer" + std::to_string(myFileCount++);
			std::ofstream(name + ".zadiv", std::ios::binary)
				<< "INCLUDE types.zadiv\nLayer myLayer\n{\n" << aMembers << "}\n";
			myRoot.Reset(Ice::Create((name + ".ice").c_str()));
			return Ice::GetMember(myRoot.Get(), "myLayer", Ice::FAIL_LOG);
		}

		TestTempFolder myFolder;
		std::filesystem::path myOldFolder;
		LogCapture myLog;
		IceOwner myRoot;
		s32 myFileCount = 0;
	};
}

// (Compiled data holds every member its class names, so a missing file is
// not written here; a missing number reads 0.)
TEST_F(TV3D_CloudLayerDefinitionTest, ALayerWithoutCountOrAPositiveFarDistanceIsRefused)
{
	const std::string files = "\tmyCloudsMasksFile \"\"\n\tmyCloudsNoiseFile \"n\"\n\tmyStandardSurface \"s.sur\"\n"
							  "\tmyFlatSurface \"f.sur\"\n";
	struct Case
	{
		std::string myMembers;
		bool myAcceptedFlag;
	};
	const Case cases[] = {
		{"\tmyCount 10\n\tmyFarDist 1500.0\n" + files, true},
		{"\tmyFarDist 1500.0\n" + files, false},
		{"\tmyCount 0\n\tmyFarDist 1500.0\n" + files, false},
		{"\tmyCount 10\n" + files, false}, // a missing far distance reads 0
		{"\tmyCount 10\n\tmyFarDist -5.0\n" + files, false},
	};
	for (const Case& c : cases)
	{
		const Ice* node = Layer(c.myMembers);
		ASSERT_NE(node, nullptr) << myLog.Joined();
		TV3D_CloudLayer layer(0);
		EXPECT_EQ(layer.ReadDefinition(node), c.myAcceptedFlag) << c.myMembers;
	}
	// An empty text keeps the default file; a group count base of 0 becomes
	// 10 only for the grouped distribution.
	TV3D_CloudLayer layer(0);
	ASSERT_TRUE(layer.ReadDefinition(Layer("\tmyCount 10\n\tmyFarDist 1500.0\n\tmyGroupCountBase 0\n" + files)));
	EXPECT_EQ(layer.myDefinition.myCloudsMasksFile, "effects/clouds/DefaultCloudsMasks");
	EXPECT_EQ(layer.myDefinition.myCloudsNoiseFile, "n");
	EXPECT_EQ(layer.myDefinition.myGroupCountBase, 10);
	ASSERT_TRUE(layer.ReadDefinition(
		Layer("\tmyCount 10\n\tmyFarDist 1500.0\n\tmyGroupCountBase 0\n\tmyDistributionType 1\n" + files)));
	EXPECT_EQ(layer.myDefinition.myGroupCountBase, 0);
	EXPECT_EQ(layer.myDefinition.myBacklightColor[0], 255.0f);
	EXPECT_TRUE(layer.ReadDefinition(nullptr));
	EXPECT_EQ(layer.myDefinition.myCount, 400);
}
