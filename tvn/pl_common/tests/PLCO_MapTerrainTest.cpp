// The maps the ground map derives from its heights: water distance, terrain
// shadow, the coarse camera maps and the camera's lowest height.
#include "PLCO_Map.h"

#include "PLCO_DemoMapFixture.h"

#include "QC_Vector3.h"
#include "TVNO_GetYObject.h"
#include "TVNO_ObjectGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{
#include "terrain_small_grid.inc"
#include "terrain_demo_cases.inc"

	// Sum and column-weighted sum of each row of an n x n map, as the
	// reference digests the demo map's.
	template <typename T>
	std::vector<std::pair<u64, u64>> RowDigests(const T* aMap, s32 aSide)
	{
		std::vector<std::pair<u64, u64>> rows;
		for (s32 b = 0; b < aSide; ++b)
		{
			u64 sum = 0;
			u64 weighted = 0;
			for (s32 a = 0; a < aSide; ++a)
			{
				sum += aMap[size_t(a) + size_t(b) * size_t(aSide)];
				weighted += u64(a + 1) * aMap[size_t(a) + size_t(b) * size_t(aSide)];
			}
			rows.emplace_back(sum, weighted);
		}
		return rows;
	}

	template <typename T>
	void ExpectRowsMatch(const T* aMap, s32 aSide, const u64 anExpected[][2], const char* aName)
	{
		const std::vector<std::pair<u64, u64>> rows = RowDigests(aMap, aSide);
		for (s32 b = 0; b < aSide; ++b)
		{
			EXPECT_EQ(rows[size_t(b)].first, anExpected[b][0]) << aName << " row " << b;
			EXPECT_EQ(rows[size_t(b)].second, anExpected[b][1]) << aName << " row " << b;
		}
	}

	// A flat grid at aGround (world units) with a square tower of aTower.
	std::vector<u16> TowerGrid(s32 aSide, s32 aTowerFirst, s32 aTowerLast, float aGround, float aTower)
	{
		std::vector<u16> grid(size_t(aSide) * size_t(aSide), u16(aGround * 512.0f));
		for (s32 j = aTowerFirst; j <= aTowerLast; ++j)
			for (s32 i = aTowerFirst; i <= aTowerLast; ++i)
				grid[size_t(i) + size_t(j) * size_t(aSide)] = u16(aTower * 512.0f);
		return grid;
	}
}

TEST(PLCO_MapTerrain, SmallGridMapsMatchTheReference)
{
	std::vector<u8> distances;
	PLCO_Map::BuildWaterDistance(locSmallGrid, locSmallWidth, locSmallHeight, locSmallWater, distances);
	ASSERT_EQ(distances.size(), sizeof(locSmallWaterDistance));
	for (size_t k = 0; k < distances.size(); ++k)
		EXPECT_EQ(distances[k], locSmallWaterDistance[k]) << "water cell " << k % (locSmallWidth / 2) << ", " << k / (locSmallWidth / 2);

	std::vector<u16> smoothed;
	std::vector<u16> blocks;
	PLCO_Map::BuildCameraMaps(locSmallGrid, locSmallWidth, locSmallHeight, nullptr, smoothed, blocks);
	ASSERT_EQ(blocks.size(), std::size(locSmallCameraBlocks));
	ASSERT_EQ(smoothed.size(), std::size(locSmallCamera));
	for (size_t k = 0; k < blocks.size(); ++k)
	{
		EXPECT_EQ(blocks[k], locSmallCameraBlocks[k]) << "block " << k;
		EXPECT_EQ(smoothed[k], locSmallCamera[k]) << "smoothed " << k;
	}
}

TEST(PLCO_MapTerrain, FlatLandCountsCellsFromTheShoreUpTo100)
{
	// Water along the first half-resolution column, flat land above it
	// elsewhere: along a middle row the distance grows by one a cell.
	const s32 side = 440;
	std::vector<u16> grid(size_t(side) * size_t(side), 10 * 512);
	for (s32 j = 0; j < side; ++j)
		grid[size_t(j) * side] = grid[size_t(j) * side + 1] = 0;
	std::vector<u8> distances;
	PLCO_Map::BuildWaterDistance(grid.data(), side, side, 5.0f, distances);
	ASSERT_EQ(distances.size(), size_t(220 * 220));
	const s32 row = 110;
	for (s32 a = 0; a < 220; ++a)
		ASSERT_EQ(distances[size_t(a) + size_t(row) * 220], std::min(a, 100)) << a;

	struct Case
	{
		const char* myName;
		float myWaterLevel;
		u8 myDistance;
	} cases[] = {
		{"no water at all", 5.0f, 100},
		{"all water", 10.0f, 0}, // a mean at the level is water
	};
	for (const Case& c : cases)
	{
		const std::vector<u16> flat(64 * 64, 10 * 512);
		PLCO_Map::BuildWaterDistance(flat.data(), 64, 64, c.myWaterLevel, distances);
		ASSERT_EQ(distances.size(), size_t(32 * 32)) << c.myName;
		EXPECT_EQ(std::count(distances.begin(), distances.end(), c.myDistance), 32 * 32) << c.myName;
	}
	// Grids too small for a half-resolution cell, and no grid, give an
	// empty map.
	const u16 one = 0;
	PLCO_Map::BuildWaterDistance(&one, 1, 1, 0.0f, distances);
	EXPECT_TRUE(distances.empty());
	PLCO_Map::BuildWaterDistance(nullptr, 64, 64, 0.0f, distances);
	EXPECT_TRUE(distances.empty());
}

TEST(PLCO_MapTerrain, TheWaterDistanceIsWhereRelaxationStops)
{
	// The relaxation as the map's rules give it, run until nothing changes,
	// against the map's own build on lakes of random shapes and sizes:
	// narrow maps that are all border, and wide ones whose land lies beyond
	// the limit of 100 cells.
	const auto relaxed = [](const std::vector<u16>& aGrid, s32 aWidth, s32 aHeight, float aWaterLevel) {
		const s32 w = aWidth / 2;
		const s32 h = aHeight / 2;
		std::vector<u8> d(size_t(w) * size_t(h));
		for (s32 b = 0; b < h; ++b)
			for (s32 a = 0; a < w; ++a)
			{
				const size_t top = size_t(2 * b) * size_t(aWidth) + size_t(2 * a);
				const s32 sum = s32(aGrid[top]) + aGrid[top + 1] + aGrid[top + size_t(aWidth)] + aGrid[top + size_t(aWidth) + 1];
				d[size_t(a + b * w)] = float(sum) / 2048.0f > aWaterLevel ? 1 : 0;
			}
		const std::vector<u8> land = d;
		for (bool changedFlag = true; changedFlag;)
		{
			changedFlag = false;
			for (s32 b = 0; b < h; ++b)
				for (s32 a = 0; a < w; ++a)
				{
					if (!land[size_t(a + b * w)])
						continue;
					const bool insideFlag = a > 0 && b > 0 && a < w - 1 && b < h - 1;
					const s32 reach = insideFlag ? 1 : 2;
					s32 smallest = 100;
					for (s32 z = std::max(b - reach, 0); z <= std::min(b + reach, h - 1); ++z)
						for (s32 x = std::max(a - reach, 0); x <= std::min(a + reach, w - 1); ++x)
							if (x != a || z != b)
								smallest = std::min(smallest, s32(d[size_t(x + z * w)]));
					const u8 value = u8(std::min(smallest + 1, 100));
					changedFlag |= value != d[size_t(a + b * w)];
					d[size_t(a + b * w)] = value;
				}
		}
		return d;
	};
	std::mt19937 random(142);
	const struct
	{
		s32 myWidth;
		s32 myHeight;
		s32 myLakes;
	} sizes[] = {{2, 2, 1}, {2, 40, 2}, {6, 6, 1}, {9, 31, 3}, {64, 64, 4}, {80, 500, 2}, {500, 260, 1}, {300, 300, 0}};
	for (const auto& size : sizes)
	{
		std::vector<u16> grid(size_t(size.myWidth) * size_t(size.myHeight), 10 * 512);
		for (s32 lake = 0; lake < size.myLakes; ++lake)
		{
			const s32 centreX = s32(random() % u32(size.myWidth));
			const s32 centreZ = s32(random() % u32(size.myHeight));
			const s32 radius = 1 + s32(random() % u32(std::max(size.myWidth, size.myHeight) / 6 + 1));
			for (s32 j = 0; j < size.myHeight; ++j)
				for (s32 i = 0; i < size.myWidth; ++i)
					if (std::abs(i - centreX) + std::abs(j - centreZ) * 2 <= radius * 2)
						grid[size_t(i + j * size.myWidth)] = 0;
		}
		std::vector<u8> distances;
		PLCO_Map::BuildWaterDistance(grid.data(), size.myWidth, size.myHeight, 5.0f, distances);
		const std::vector<u8> expected = relaxed(grid, size.myWidth, size.myHeight, 5.0f);
		ASSERT_EQ(distances.size(), expected.size());
		size_t differences = 0;
		for (size_t k = 0; k < distances.size(); ++k)
			differences += distances[k] != expected[k] ? 1 : 0;
		EXPECT_EQ(differences, 0u) << size.myWidth << " x " << size.myHeight;
	}
}

// The smoothing as written down: each sweep one line after the other, each
// sample read through the line's own index (the reference the map's own,
// faster arrangement of the same sweeps must equal sample for sample).
namespace
{
	std::vector<u16> locSmoothedLineByLine(std::vector<u16> aMap, s32 aSide)
	{
		auto at = [&](s32 aX, s32 aZ) -> u16& { return aMap[size_t(aX) + size_t(aZ) * size_t(aSide)]; };
		const auto sweep = [&](bool aStrongFlag, const std::function<u16&(s32)>& anAt) {
			for (s32 k = 3; k < aSide; ++k)
			{
				u16& sample = anAt(k);
				const s32 p1 = anAt(k - 1);
				s32 candidate = (s32(sample) + p1 + anAt(k - 2) + anAt(k - 3) + 3) >> 2;
				if (aStrongFlag)
					candidate = std::max(candidate, (s32(sample) + p1 + 1) >> 1);
				if (candidate > s32(sample))
					sample = u16(candidate);
			}
		};
		for (s32 b = 0; b < aSide - 1; ++b)
			for (s32 a = 0; a < aSide - 1; ++a)
				at(a, b) = std::max({at(a, b), at(a + 1, b), at(a, b + 1), at(a + 1, b + 1)});
		for (s32 b = aSide - 1; b >= 1; --b)
			for (s32 a = aSide - 1; a >= 1; --a)
				at(a, b) = std::max({at(a, b), at(a - 1, b), at(a, b - 1), at(a - 1, b - 1)});
		for (s32 pass = 0; pass < 6; ++pass)
		{
			const bool strongFlag = pass < 2;
			for (s32 b = 0; b < aSide; ++b)
				sweep(strongFlag, [&](s32 k) -> u16& { return at(k, b); });
			for (s32 b = 0; b < aSide; ++b)
				sweep(strongFlag, [&](s32 k) -> u16& { return at(aSide - 1 - k, b); });
			for (s32 a = 0; a < aSide; ++a)
				sweep(strongFlag, [&](s32 k) -> u16& { return at(a, k); });
			for (s32 a = 0; a < aSide; ++a)
				sweep(strongFlag, [&](s32 k) -> u16& { return at(a, aSide - 1 - k); });
		}
		return aMap;
	}
}

TEST(PLCO_MapTerrain, TheSmoothedMapIsThatOfTheSweepsDoneLineByLine)
{
	// Rough ground with steps and lone spikes, odd and even sides.
	for (s32 side : {513, 202, 9})
	{
		std::vector<u16> grid(size_t(side) * size_t(side));
		u32 state = 12345;
		for (u16& sample : grid)
		{
			state = state * 1103515245u + 12345u;
			sample = u16((state >> 16) % 9000 + ((state >> 8) % 97 == 0 ? 40000 : 0));
		}
		std::vector<u16> smoothed;
		std::vector<u16> blocks;
		PLCO_Map::BuildCameraMaps(grid.data(), side, side, nullptr, smoothed, blocks);
		const std::vector<u16> expected = locSmoothedLineByLine(blocks, side / 2);
		ASSERT_EQ(smoothed.size(), expected.size()) << side;
		size_t differences = 0;
		for (size_t k = 0; k < expected.size(); ++k)
			differences += smoothed[k] != expected[k] ? 1 : 0;
		EXPECT_EQ(differences, 0u) << side;
	}
}

TEST(PLCO_MapTerrain, SmoothingNeverLowersASample)
{
	// Lone spikes and pits on rolling ground: the smoothed map keeps at
	// least every block maximum and, inside, the greatest of the 3 x 3
	// block maxima around it.
	const s32 side = 96;
	std::vector<u16> grid(size_t(side) * size_t(side));
	for (s32 j = 0; j < side; ++j)
		for (s32 i = 0; i < side; ++i)
			grid[size_t(i) + size_t(j) * side] = u16(8000 + ((i * 7919 + j * 104729) % 5000) + ((i * 13 + j * 7) % 41 == 0 ? 50000 : 0) - ((i + j) % 17 == 0 ? 7000 : 0));
	std::vector<u16> smoothed;
	std::vector<u16> blocks;
	PLCO_Map::BuildCameraMaps(grid.data(), side, side, nullptr, smoothed, blocks);
	const s32 n = side / 2;
	ASSERT_EQ(smoothed.size(), size_t(n * n));
	auto block = [&](s32 a, s32 b) { return blocks[size_t(a) + size_t(b) * size_t(n)]; };
	for (s32 b = 0; b < n; ++b)
		for (s32 a = 0; a < n; ++a)
		{
			u16 floor = block(a, b);
			if (a > 0 && b > 0 && a < n - 1 && b < n - 1)
				for (s32 z = b - 1; z <= b + 1; ++z)
					for (s32 x = a - 1; x <= a + 1; ++x)
						floor = std::max(floor, block(x, z));
			EXPECT_GE(smoothed[size_t(a) + size_t(b) * size_t(n)], floor) << a << ", " << b;
		}
}

// A map is built again from the same input without the work (a match built
// again on its map asks for the same maps): the answer must be that of the
// input given, also for a grid changed in place at the same address and for
// another water level.
TEST(PLCO_MapTerrain, MapsAskedForAgainAreThoseOfTheInputGivenEachTime)
{
	struct Maps
	{
		std::vector<u8> myWater;
		std::vector<u16> mySmoothed;
		std::vector<u16> myBlocks;
		std::vector<u8> myShadowHeights;
		std::vector<u8> myShadowSoftness;
		bool operator==(const Maps& anOther) const
		{
			return myWater == anOther.myWater && mySmoothed == anOther.mySmoothed && myBlocks == anOther.myBlocks &&
				myShadowHeights == anOther.myShadowHeights && myShadowSoftness == anOther.myShadowSoftness;
		}
	};
	const s32 side = 64;
	const QC_Vector3f lowSun(0.8f, -0.6f, 0.0f);
	const auto build = [&](const std::vector<u16>& aGrid, float aWaterLevel, const QC_Vector3f& aSun) {
		Maps maps;
		PLCO_Map::BuildWaterDistance(aGrid.data(), side, side, aWaterLevel, maps.myWater);
		PLCO_Map::BuildCameraMaps(aGrid.data(), side, side, nullptr, maps.mySmoothed, maps.myBlocks);
		EXPECT_TRUE(PLCO_Map::BuildShadow(aGrid.data(), side, side, aSun, maps.myShadowHeights, maps.myShadowSoftness));
		return maps;
	};
	// Water along the first columns, land beyond.
	std::vector<u16> grid(size_t(side) * size_t(side), 10 * 512);
	for (s32 j = 0; j < side; ++j)
		grid[size_t(j) * side] = grid[size_t(j) * side + 1] = 0;
	const Maps first = build(grid, 5.0f, lowSun);
	EXPECT_TRUE(build(grid, 5.0f, lowSun) == first) << "asked for again";

	// A pond and a spike in the land, in place.
	for (s32 j = 30; j < 34; ++j)
		for (s32 i = 40; i < 44; ++i)
			grid[size_t(i) + size_t(j) * side] = 0;
	grid[size_t(20) + size_t(50) * side] = 60000;
	const Maps changed = build(grid, 5.0f, lowSun);
	EXPECT_NE(changed.myWater, first.myWater);
	EXPECT_NE(changed.mySmoothed, first.mySmoothed);
	EXPECT_NE(changed.myShadowHeights, first.myShadowHeights);
	const std::vector<u16> copy = grid;
	EXPECT_TRUE(build(copy, 5.0f, lowSun) == changed) << "the same input elsewhere";
	EXPECT_NE(build(grid, 20.0f, lowSun).myWater, changed.myWater) << "another water level";
	EXPECT_NE(build(grid, 5.0f, QC_Vector3f(0.0f, -0.6f, 0.8f)).myShadowHeights, changed.myShadowHeights) << "another sun";
	EXPECT_TRUE(build(grid, 5.0f, lowSun) == changed);
}

TEST(PLCO_MapTerrain, CameraBlocksRiseOverGroundObjects)
{
	// A deck 20 x 8 wide with its top 2 above its position, at (60, 30, 60)
	// over flat ground at 0: the blocks under it hold its top, 32 x 512.
	TVNO_ObjectGrid objects;
	ASSERT_TRUE(objects.Init(-1000.0f, -1000.0f, 3000.0f, 3000.0f));
	TVNO_GetYObject* deck = TVNO_GetYObject::CreateInstanceFromAngles(0.0f, 0.0f, 0.0f, TVN_GROUND_FIXTURES "/deck.lwo", QC_Vector3f(60.0f, 30.0f, 60.0f));
	ASSERT_NE(deck, nullptr);
	objects.Add(deck);
	const std::vector<u16> flat(64 * 64, 0);
	std::vector<u16> smoothed;
	std::vector<u16> blocks;
	PLCO_Map::BuildCameraMaps(flat.data(), 64, 64, &objects, smoothed, blocks);
	// Block (a, b) covers samples 2a, 2a + 1 (world 6a, 6a + 3).
	EXPECT_EQ(blocks[10 + 10 * 32], 32 * 512);
	EXPECT_EQ(blocks[9 + 9 * 32], 32 * 512);
	EXPECT_EQ(blocks[2 + 2 * 32], 0);
	EXPECT_EQ(blocks[20 + 10 * 32], 0);
	EXPECT_EQ(smoothed[10 + 10 * 32], 32 * 512);
	PLCO_Map::BuildCameraMaps(flat.data(), 64, 64, nullptr, smoothed, blocks);
	EXPECT_EQ(blocks[10 + 10 * 32], 0);
	objects.Remove(deck);
	TVNO_GetYObject::DeleteInstance(deck);
}

TEST(PLCO_MapTerrain, LowSunsShadeTheLeeOfATowerAndNoneFromOverhead)
{
	// A 4 x 4 tower 40 high on flat ground at 1, in a 64 x 64 grid; a
	// sample 8 beyond it in the light's direction lies in its shadow, one 8
	// before it in the sun.
	const s32 side = 64;
	const std::vector<u16> grid = TowerGrid(side, 30, 33, 1.0f, 40.0f);
	const float low = std::tan(10.0f * 3.14159265f / 180.0f);
	struct Case
	{
		const char* myName;
		QC_Vector3f myDirection;
		s32 myLee[2];
		s32 mySunny[2];
	} cases[] = {
		{"light towards +x", {1.0f, -low, 0.0f}, {41, 31}, {22, 31}},
		{"light towards -x", {-1.0f, -low, 0.0f}, {22, 32}, {41, 32}},
		{"light towards +z", {0.0f, -low, 1.0f}, {31, 41}, {31, 22}},
		{"light towards -z", {0.0f, -low, -1.0f}, {32, 22}, {32, 41}},
		{"light towards +x +z", {0.7071f, -low, 0.7071f}, {38, 38}, {25, 25}},
	};
	std::vector<u8> heights;
	std::vector<u8> softness;
	auto shadowAt = [&](const s32 aCell[2]) {
		const size_t at = size_t(aCell[0]) + size_t(aCell[1]) * side;
		return PLCO_Map::ShadowOf(grid[at], heights[at], softness[at]);
	};
	for (const Case& c : cases)
	{
		const QC_Vector3f direction = c.myDirection * (1.0f / c.myDirection.Length());
		ASSERT_TRUE(PLCO_Map::BuildShadow(grid.data(), side, side, direction, heights, softness)) << c.myName;
		ASSERT_EQ(heights.size(), size_t(side * side));
		EXPECT_EQ(shadowAt(c.myLee), 1.0f) << c.myName;
		EXPECT_EQ(shadowAt(c.mySunny), 0.0f) << c.myName;
	}

	// Straight overhead (also as the angles give it, with a horizontal part
	// of a few 1e-8) nothing is shaded.
	for (const QC_Vector3f& overhead : {QC_Vector3f(0.0f, -1.0f, 0.0f), QC_Vector3f(4.4e-8f, -1.0f, 0.0f)})
	{
		ASSERT_TRUE(PLCO_Map::BuildShadow(grid.data(), side, side, overhead, heights, softness));
		for (s32 j = 0; j < side; ++j)
			for (s32 i = 0; i < side; ++i)
			{
				const s32 cell[2] = {i, j};
				ASSERT_EQ(shadowAt(cell), 0.0f) << i << ", " << j;
			}
	}

	// No grid, or a direction that is not a number, builds nothing.
	EXPECT_FALSE(PLCO_Map::BuildShadow(nullptr, side, side, QC_Vector3f(1.0f, -1.0f, 0.0f), heights, softness));
	const float nan = std::numeric_limits<float>::quiet_NaN();
	EXPECT_FALSE(PLCO_Map::BuildShadow(grid.data(), side, side, QC_Vector3f(nan, -1.0f, 0.0f), heights, softness));
}

TEST(PLCO_MapTerrain, ShadowBytesGiveFullSoftAndNoShadow)
{
	// Ground sample 512 is 1 world unit; heights are half units; the soft
	// edge is (softness / 32 + 1) / 9.
	struct Case
	{
		u8 myHeight;
		u8 mySoftness;
		float myShadow;
	} cases[] = {
		{3, 0x83, 1.0f},         // 1.5 above 1.1
		{2, 0x83, 5.0f / 9.0f},  // 1.0 below, 1.0 + 1.5 above
		{2, 0x80, 0.0f},         // 1.0 below, no softness
		{0, 0, 0.0f},            // lit
		{2, 159, 5.0f / 9.0f},   // the widest softness byte
	};
	for (const Case& c : cases)
		EXPECT_FLOAT_EQ(PLCO_Map::ShadowOf(512, c.myHeight, c.mySoftness), c.myShadow) << int(c.myHeight) << ", " << int(c.mySoftness);
}

TEST_F(DemoMap, DerivedMapsMatchTheReference)
{
	ASSERT_EQ(myMap->GetCameraMapSide(), 256);
	ASSERT_EQ(locDemoWaterSide, 256);
	ExpectRowsMatch(myMap->GetWaterDistanceMap(), 256, locDemoWaterRows, "water distance");
	ExpectRowsMatch(myMap->GetCameraMap(), 256, locDemoCameraRows, "camera map");
	ExpectRowsMatch(myMap->GetCameraBlockMap(), 256, locDemoCameraBlockRows, "camera blocks");
}

TEST_F(DemoMap, WaterDistanceReadsTheNearestHalfCellClampedToTheMap)
{
	const u8* map = myMap->GetWaterDistanceMap();
	struct Case
	{
		float myX;
		float myZ;
		s32 myA;
		s32 myB;
	} cases[] = {
		{360.0f, 1200.0f, 60, 200}, // the lake
		{8.9f, 9.0f, 1, 2},         // rounds to the nearest half cell
		{-50.0f, 700.0f, 0, 117},
		{1e9f, 1536.0f, 255, 255},
		{std::numeric_limits<float>::quiet_NaN(), -1e9f, 0, 0},
	};
	for (const Case& c : cases)
		EXPECT_EQ(myMap->GetWaterDistance(c.myX, c.myZ), map[size_t(c.myA) + size_t(c.myB) * 256]) << c.myX << ", " << c.myZ;
	EXPECT_EQ(myMap->GetWaterDistance(360.0f, 1200.0f), 0);
	EXPECT_EQ(myMap->GetWaterDistance(0.0f, 0.0f), 100);
}

TEST_F(DemoMap, CameraMinYMatchesTheReference)
{
	for (const auto& c : locDemoCameraCases)
		EXPECT_FLOAT_EQ(myMap->GetCameraMinY(c[0], c[1], c[2], c[3], c[4]), c[5]) << c[0] << ", " << c[1] << " at " << c[2] << " (" << c[3] << ", " << c[4] << ")";
}

TEST_F(DemoMap, CameraKeepsAboveTheGroundLowDownAndFollowsTheCoarseMapHighUp)
{
	for (s32 k = 0; k < 60; ++k)
	{
		const float x = float(k * 37 % 1540) - 2.0f;
		const float z = float(k * 53 % 1540) + 0.5f;
		SCOPED_TRACE(testing::Message() << "at " << x << ", " << z);
		// Low down: never below the ground with its water and objects.
		const float low = myMap->GetCameraMinY(x, z, 0.0f, 20.0f, 5.0f);
		EXPECT_GE(low, myMap->GetGroundY(x, z, true, true));
		// High up the margins no longer matter: only the coarse map does.
		const float high = myMap->GetCameraMinY(x, z, 500.0f, 20.0f, 5.0f);
		EXPECT_EQ(myMap->GetCameraMinY(x, z, 900.0f, 60.0f, 0.0f), high);
		EXPECT_GE(high, myMap->GetWaterLevel());
	}
	// Bad input gives a number, never a crash.
	const float nan = std::numeric_limits<float>::quiet_NaN();
	EXPECT_FALSE(std::isnan(myMap->GetCameraMinY(100.0f, 100.0f, nan, 20.0f, 5.0f)));
}

TEST_F(DemoMap, GentleSlopesUnderTheDemoSunCastNoShadow)
{
	// The demo's slopes stay well below the 45 degrees of its sun.
	for (s32 j = 0; j < myMap->GetHeight(); j += 7)
		for (s32 i = 0; i < myMap->GetWidth(); i += 7)
		{
			const s32 cell[2] = {i, j};
			ASSERT_EQ(myMap->GetShadow(cell), 0.0f) << i << ", " << j;
		}
	const s32 outside[2] = {-5, 100000};
	EXPECT_EQ(myMap->GetShadow(outside), 0.0f);
}
