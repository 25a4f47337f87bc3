// The grass layer's build from a weight map (what a pixel gives, the cells,
// the sequence of its own), its texcoord table, the manager's list, the
// darkening and crater removals (the crater against the numpy reference of
// tools/fixtures/grass_crater_reference.py) and the statistics line. Layers
// over a flat world without a map.
#include "TV3D_GrassLayer.h"
#include "TV3D_GrassManager.h"

#include "LogCapture.h"
#include "PLCO_Map.h"
#include "PL3D_ScriptVerdict.h"
#include "QC_Random.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
	// A world of 129 x 129 samples (384 units a side) without a map: flat
	// ground at 0.
	constexpr s32 locSamples = 129;

	class TV3D_GrassLayerTest : public ::testing::Test
	{
	protected:
		void SetUp() override { ASSERT_EQ(PLCO_Map::GetInstance(), nullptr); }
		void TearDown() override { TV3D_GrassManager::DestroyAll(); }

		// A layer of one variant built from aWeights (aSide x aSide).
		TV3D_GrassLayer* Build(const std::vector<u8>& aWeights, s32 aSide, f32 aThreshold = 0.0f, s32 aVariants = 1)
		{
			TV3D_GrassLayer* layer = new TV3D_GrassLayer(locSamples, locSamples);
			layer->BuildTexcoordTable(aVariants);
			layer->BuildFromWeights(aWeights.data(), aSide, aSide, 1, aThreshold);
			return layer;
		}

		static std::vector<TV3D_GrassQuad> AllQuads(const TV3D_GrassLayer& aLayer)
		{
			std::vector<TV3D_GrassQuad> quads;
			for (const TV3D_GrassCell& cell : aLayer.myCells)
				quads.insert(quads.end(), cell.myQuads.begin(), cell.myQuads.end());
			return quads;
		}

		LogCapture myLog;
	};
}

TEST_F(TV3D_GrassLayerTest, APixelsWeightGivesOneQuadOfItsSizeOrNone)
{
	const struct
	{
		u8 myWeight;
		f32 myThreshold;
		s32 myQuads;
		s32 mySize;
	} cases[] = {
		{31, 0.0f, 0, 0},
		{32, 0.0f, 1, 137},
		{128, 0.0f, 1, 217},
		{255, 0.0f, 1, 255},
		// 0.5 x 255 = 127.5: a pixel of 127 is skipped, 128 is kept.
		{127, 0.5f, 0, 0},
		{128, 0.5f, 1, 217},
	};
	for (const auto& c : cases)
	{
		TV3D_GrassLayer* layer = Build(std::vector<u8>(1, c.myWeight), 1, c.myThreshold);
		const std::vector<TV3D_GrassQuad> quads = AllQuads(*layer);
		ASSERT_EQ(s32(quads.size()), c.myQuads) << int(c.myWeight);
		EXPECT_EQ(layer->myTotalQuads, c.myQuads);
		EXPECT_EQ(layer->myRamBytes, 16 * c.myQuads);
		if (!quads.empty())
		{
			EXPECT_EQ(quads[0].mySize, c.mySize) << int(c.myWeight);
			// The one pixel's centre, flat ground: slopes level, the first
			// corner's register 16, the mirrored variant of an even pixel.
			EXPECT_NEAR(f32(quads[0].myX) / 18.0f, 192.0f, 0.5f);
			EXPECT_EQ(quads[0].myY, 0);
			EXPECT_EQ(quads[0].mySlopeX, 127);
			EXPECT_EQ(quads[0].mySlopeZ, 127);
			EXPECT_EQ(quads[0].myCornerRegister, 16);
			EXPECT_EQ(quads[0].myTextureRegister, 26 + 4 * 1);
		}
		delete layer;
	}
	EXPECT_EQ(TV3D_GrassManager::GetInstance(), nullptr) << "the last layer takes the manager";
}

TEST_F(TV3D_GrassLayerTest, AWeightMapBelow32GivesALayerWithoutQuads)
{
	TV3D_GrassLayer* layer = Build(std::vector<u8>(64 * 64, 31), 64);
	EXPECT_EQ(layer->myTotalQuads, 0);
	EXPECT_EQ(layer->myRamBytes, 0);
	ASSERT_NE(TV3D_GrassManager::GetInstance(), nullptr);
	EXPECT_EQ(TV3D_GrassManager::GetInstance()->GetLayers().Count(), 1);
}

TEST_F(TV3D_GrassLayerTest, EveryBuildDrawsTheSameQuadsWithoutMovingTheGamesSequence)
{
	std::vector<u8> weights(100 * 100);
	for (size_t i = 0; i < weights.size(); ++i)
		weights[i] = u8(40 + (i * 37) % 216);
	QC_SeedRand(1234);
	TV3D_GrassLayer* first = Build(weights, 100, 0.0f, 3);
	TV3D_GrassLayer* second = Build(weights, 100, 0.0f, 3);
	EXPECT_EQ(QC_GetRandSeed(), 1234u) << "the game's sequence stays where it was";
	const std::vector<TV3D_GrassQuad> a = AllQuads(*first);
	const std::vector<TV3D_GrassQuad> b = AllQuads(*second);
	ASSERT_EQ(a.size(), 10000u);
	ASSERT_EQ(a.size(), b.size());
	EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(TV3D_GrassQuad)), 0);
	// Jittered off the pixel centres; each quad in the cell under it; every
	// variant and its mirror used.
	bool jitteredFlag = false;
	bool variantSeen[6] = {};
	for (s32 index = 0; index < TV3D_GrassLayer::CELL_COUNT; ++index)
		for (const TV3D_GrassQuad& quad : first->myCells[index].myQuads)
		{
			const f32 x = f32(quad.myX) / 18.0f;
			const f32 z = f32(quad.myZ) / 18.0f;
			const TV3D_GrassCell& cell = first->myCells[index];
			EXPECT_LE(std::fabs(x - cell.myCentreX), first->myCellSizeX * 0.5f + 0.1f);
			EXPECT_LE(std::fabs(z - cell.myCentreZ), first->myCellSizeZ * 0.5f + 0.1f);
			const s32 sub = (quad.myTextureRegister - 26) / 4;
			ASSERT_GE(sub, 0);
			ASSERT_LT(sub, 6);
			variantSeen[sub] = true;
			const f32 pixelCentre = (std::floor(x / 3.84f) + 0.5f) * 3.84f;
			jitteredFlag = jitteredFlag || std::fabs(x - pixelCentre) > 0.1f;
		}
	EXPECT_TRUE(jitteredFlag);
	for (bool seen : variantSeen)
		EXPECT_TRUE(seen);
}

TEST_F(TV3D_GrassLayerTest, CellsSpanTheMapAndTheLastSampleFallsIntoTheLastColumn)
{
	TV3D_GrassLayer layer(locSamples, locSamples);
	const f32 size = f32(locSamples - 1) * 3.0f;
	EXPECT_FLOAT_EQ(layer.myCellSizeX, size / 20.0f);
	EXPECT_FLOAT_EQ(layer.myCellRadius, 0.6f * size / 20.0f);
	EXPECT_EQ(layer.CellIndexAt(size, 0.0f), 19);
	EXPECT_EQ(layer.CellIndexAt(0.0f, size), 19 * 20);
	EXPECT_EQ(layer.CellIndexAt(-5.0f, -5.0f), 0);
	EXPECT_EQ(layer.CellIndexAt(size * 0.5f + 1.0f, size * 0.25f), 10 + 20 * 5);
	EXPECT_FLOAT_EQ(layer.myCells[21].myCentreX, 1.5f * size / 20.0f);
	EXPECT_FLOAT_EQ(layer.myCells[21].myCentreZ, 1.5f * size / 20.0f);
}

TEST_F(TV3D_GrassLayerTest, TheTexcoordTableHoldsEachVariantAndItsMirrorAndClampsItsCount)
{
	TV3D_GrassLayer layer(locSamples, locSamples);
	layer.BuildTexcoordTable(2);
	EXPECT_EQ(layer.myVariants, 2);
	const f32 expected[4][4][4] = {
		{{0.0f, 0.0f, 1.0f, 0.0f}, {0.5f, 0.0f, 1.0f, 0.0f}, {0.5f, 1.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 1.0f, 0.0f}},
		{{0.5f, 0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, -1.0f, 0.0f}, {0.0f, 1.0f, -1.0f, 0.0f}, {0.5f, 1.0f, -1.0f, 0.0f}},
		{{0.5f, 0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 0.0f}, {0.5f, 1.0f, 1.0f, 0.0f}},
		{{1.0f, 0.0f, -1.0f, 0.0f}, {0.5f, 0.0f, -1.0f, 0.0f}, {0.5f, 1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, -1.0f, 0.0f}}};
	for (s32 s = 0; s < 4; ++s)
		for (s32 c = 0; c < 4; ++c)
			for (s32 k = 0; k < 4; ++k)
				EXPECT_EQ(layer.myTexcoords[s][c][k], expected[s][c][k]) << s << " " << c << " " << k;
	// 0 would draw rand() mod 0, 12 overrun the table: clamped and logged.
	const struct
	{
		s32 myAsked;
		s32 myTaken;
	} clamps[] = {{0, 1}, {-3, 1}, {12, 8}, {8, 8}};
	for (const auto& c : clamps)
	{
		myLog.Clear();
		layer.BuildTexcoordTable(c.myAsked);
		EXPECT_EQ(layer.myVariants, c.myTaken);
		EXPECT_EQ(myLog.Contains("blade variants"), c.myAsked != c.myTaken) << c.myAsked;
	}
	// A build with the clamped count uses registers within the 64 of the
	// shader.
	layer.BuildFromWeights(std::vector<u8>(32 * 32, 200).data(), 32, 32, 1, 0.0f);
	for (const TV3D_GrassCell& cell : layer.myCells)
		for (const TV3D_GrassQuad& quad : cell.myQuads)
			EXPECT_LE(quad.myTextureRegister + 3, 26 + 8 * 8 - 1);
}

TEST_F(TV3D_GrassLayerTest, TheManagerKeepsTheLayersInOrderAndGoesWithTheLast)
{
	auto* a = new TV3D_GrassLayer(locSamples, locSamples);
	auto* b = new TV3D_GrassLayer(locSamples, locSamples);
	auto* c = new TV3D_GrassLayer(locSamples, locSamples);
	TV3D_GrassManager* manager = TV3D_GrassManager::GetInstance();
	ASSERT_NE(manager, nullptr);
	TV3D_GrassManager::AddLayer(b);
	ASSERT_EQ(manager->GetLayers().Count(), 3) << "a listed layer is not added again";
	delete b;
	ASSERT_EQ(manager->GetLayers().Count(), 2);
	EXPECT_EQ(manager->GetLayers()[0], a);
	EXPECT_EQ(manager->GetLayers()[1], c);
	TV3D_GrassManager::DestroyAll();
	EXPECT_EQ(TV3D_GrassManager::GetInstance(), nullptr);
}

TEST_F(TV3D_GrassLayerTest, DarkenedGroundAbove32TakesItsGrass)
{
	TV3D_GrassLayer* layer = Build(std::vector<u8>(128 * 128, 255), 128);
	ASSERT_EQ(layer->myTotalQuads, 128 * 128);
	// The darkening map: one byte per height sample, 32 on the left half, 33
	// on the right.
	std::vector<u8> darkening(size_t(locSamples) * locSamples, 32);
	for (s32 z = 0; z < locSamples; ++z)
		for (s32 x = locSamples / 2; x < locSamples; ++x)
			darkening[size_t(x) + size_t(locSamples) * size_t(z)] = 33;
	TV3D_GrassManager::GetInstance()->RemoveDarkened(darkening.data(), locSamples, locSamples);
	s32 left = 0;
	s32 right = 0;
	for (const TV3D_GrassQuad& quad : AllQuads(*layer))
		(s32(f32(quad.myX) / 18.0f / 3.0f) < locSamples / 2 ? left : right) += 1;
	EXPECT_EQ(right, 0);
	EXPECT_GT(left, 128 * 60);
	EXPECT_EQ(layer->myTotalQuads, 128 * 128) << "the build's figures stay";
}

TEST_F(TV3D_GrassLayerTest, ACraterRemovesTheQuadsTheReferenceRemoves)
{
	// Dense grass, then a crater across several cells (r1 = 5, r2 = 10 and a
	// wider one), written out before and after for the numpy reference.
	TV3D_GrassLayer* layer = Build(std::vector<u8>(256 * 256, 255), 256);
	const struct
	{
		f32 myCentre[3];
		f32 myInner;
		f32 myOuter;
	} craters[] = {{{100.0f, 0.5f, 120.0f}, 5.0f, 10.0f}, {{200.0f, -1.0f, 230.0f}, 8.0f, 30.0f}};
	for (const auto& c : craters)
	{
		TestTempFolder folder;
		auto dump = [&](const char* aName) {
			std::ofstream out(folder.Path() + "/" + aName, std::ios::binary);
			for (const TV3D_GrassCell& cell : layer->myCells)
			{
				const s32 count = cell.myQuads.Count();
				out.write(reinterpret_cast<const char*>(&count), 4);
				out.write(reinterpret_cast<const char*>(cell.myQuads.GetData()), std::streamsize(16 * count));
			}
		};
		{
			std::ofstream text(folder.Path() + "/crater.txt");
			char line[256];
			std::snprintf(line, sizeof(line), "%.9g %.9g %.9g %.9g %.9g %.9g\n", double(c.myCentre[0]), double(c.myCentre[1]),
				double(c.myCentre[2]), double(c.myInner), double(c.myOuter), double(layer->myCellRadius));
			text << line;
			for (const TV3D_GrassCell& cell : layer->myCells)
			{
				std::snprintf(line, sizeof(line), "%.9g %.9g %.9g\n", double(cell.myCentreX), double(cell.myGroundY),
					double(cell.myCentreZ));
				text << line;
			}
		}
		dump("before.bin");
		const s32 before = s32(AllQuads(*layer).size());
		TV3D_GrassManager::GetInstance()->RemoveInCrater(
			QC_Vector3f(c.myCentre[0], c.myCentre[1], c.myCentre[2]), c.myInner, c.myOuter);
		dump("after.bin");
		EXPECT_LT(s32(AllQuads(*layer).size()), before);
		const std::string verdict = PL3D_ScriptVerdict(
			std::string(TVN_SYSTEM_PYTHON) + " " + TVN_GRASS_CRATER_REFERENCE + " check '" + folder.Path() + "'");
		EXPECT_EQ(verdict.rfind("OK", 0), 0u) << verdict;
	}
	delete layer;
	// At s = 0.5 (7.5 units from a crater of 5 and 10) a blade goes at the
	// places that are multiples of 3 and is kept at half size elsewhere; a
	// blade beyond 10 units stays as it is.
	TV3D_GrassLayer single(locSamples, locSamples);
	TV3D_GrassCell& cell = single.CellAt(100.0f, 100.0f);
	const f32 distances[5] = {7.5f, 7.5f, 7.5f, 7.5f, 20.0f};
	for (s32 k = 0; k < 5; ++k)
	{
		TV3D_GrassQuad quad = {};
		quad.myX = s16((100.0f + distances[k]) * 18.0f);
		quad.myZ = s16(100.0f * 18.0f);
		quad.mySize = u8(k < 4 ? 200 + k : 250);
		(void)cell.myQuads.Add(quad);
	}
	TV3D_GrassManager::GetInstance()->RemoveInCrater(QC_Vector3f(100.0f, 0.0f, 100.0f), 5.0f, 10.0f);
	// Place 0 goes and the far blade moves in; places 1 and 2 are halved;
	// place 3 goes.
	ASSERT_EQ(cell.myQuads.Count(), 3);
	EXPECT_EQ(cell.myQuads[0].mySize, 250);
	EXPECT_EQ(cell.myQuads[1].mySize, 100);
	EXPECT_EQ(cell.myQuads[2].mySize, 101);
}

TEST_F(TV3D_GrassLayerTest, GrassStatsPrintsTheLayersFigures)
{
	char line[512];
	TV3D_GrassManager::WriteStats(line, sizeof(line));
	EXPECT_STREQ(line, "GrassStats: (no grass loaded!)");
	TV3D_GrassLayer* first = Build(std::vector<u8>(128 * 128, 255), 128);
	TV3D_GrassLayer* second = Build(std::vector<u8>(64 * 64, 255), 64);
	first->myQuadsDrawn = 300;
	first->myDrawCalls = 2;
	second->myQuadsDrawn = 40;
	second->myDrawCalls = 1;
	TV3D_GrassManager::WriteStats(line, sizeof(line));
	EXPECT_STREQ(line, "Grass: RAM(320kb (0kbGPU) Quads(340 (340cpu/0gpu)) Drawcalls(3 (3cpu/0gpu)");
	TV3D_GrassManager::ourOnlyLayer = 1;
	TV3D_GrassManager::WriteStats(line, sizeof(line));
	EXPECT_STREQ(line, "Grass: RAM(64kb (0kbGPU) Quads(40 (40cpu/0gpu)) Drawcalls(1 (1cpu/0gpu)");
	// A number no layer has: zeros.
	TV3D_GrassManager::ourOnlyLayer = 5;
	TV3D_GrassManager::WriteStats(line, sizeof(line));
	EXPECT_STREQ(line, "Grass: RAM(0kb (0kbGPU) Quads(0 (0cpu/0gpu)) Drawcalls(0 (0cpu/0gpu)");
	TV3D_GrassManager::ourOnlyLayer = -1;
}
