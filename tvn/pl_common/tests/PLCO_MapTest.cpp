/*
 * Checks the map's ground queries, height file loading, hit effects and overlays, mostly against
 * the demo map that the DemoMap fixture builds. The grid has 513 x 513 samples 3 units apart, so
 * world coordinates run from 0 to 1536. Raw heights count 512 to a unit and overlay offsets count
 * sixteenths of a unit, so one offset step equals 32 raw steps. Brushes and craters come from the
 * map as shared, reference-counted overlays: each successful get is paired with a Release, and an
 * overlay added to the map changes the ground over several steps.
 */
#include "PLCO_Map.h"

#include "PLCO_DemoMapFixture.h"

#include "Ice.h"
#include "PLCO_MapOverlay.h"
#include "QC_Debug.h"
#include "QC_ImageFactory.h"
#include "QI_Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
	// One expected ground sample: a world position, then its height and normal. The rows of the
	// include file fill the fields by position, so the field order has to match what the generator
	// writes.
	struct GroundCase
	{
		float myX;
		float myZ;
		float myHeight;
		float myNormalX;
		float myNormalY;
		float myNormalZ;
	};

	// Heights and normals of the demo map by the fixed-point rule, computed
	// by the generator from the pixels it wrote.
	const GroundCase locGroundCases[] = {
#include "ground_map_cases.inc"
	};
}

TEST_F(DemoMap, HeightsAndNormalsMatchTheFixedPointRule)
{
	ASSERT_EQ(myMap->GetWidth(), 513);
	ASSERT_EQ(myMap->GetHeight(), 513);
	EXPECT_FLOAT_EQ(myMap->GetLargestX(), 1536.0f);
	for (const GroundCase& c : locGroundCases)
	{
		SCOPED_TRACE(testing::Message() << "at " << c.myX << ", " << c.myZ);
		QC_Vector3f normal;
		// The static sampler works on a bare grid, while GetGroundY goes through the map. With
		// both flags false the two have to agree on the same expected height.
		const float height = PLCO_Map::SampleHeightFieldAndNormal(myMap->GetHeightMap(), 513, 513, c.myX, c.myZ, normal);
		EXPECT_NEAR(height, c.myHeight, 1e-4f);
		EXPECT_NEAR(normal.x, c.myNormalX, 1e-4f);
		EXPECT_NEAR(normal.y, c.myNormalY, 1e-4f);
		EXPECT_NEAR(normal.z, c.myNormalZ, 1e-4f);
		EXPECT_NEAR(myMap->GetGroundY(c.myX, c.myZ, false, false), c.myHeight, 1e-4f);
	}
}

TEST(PLCO_Map, SmallGridsGiveTheRulesHeightsAndNormals)
{
	// 5120 / 512 = 10 units. The single cell spans 0 to 3, so -5 and 50 lie outside it and still
	// have to give the edge height.
	const u16 flat[4] = {5120, 5120, 5120, 5120};
	for (float x : {-5.0f, 0.0f, 1.5f, 3.0f, 50.0f})
		EXPECT_FLOAT_EQ(PLCO_Map::SampleHeightField(flat, 2, 2, x, x), 10.0f) << x;
	// A slope along x: h00 = h01 = 0, h10 = h11 = 512.
	const u16 slope[4] = {0, 512, 0, 512};
	QC_Vector3f normal;
	// 1.5 is halfway across the 3 unit cell, so the raw height is 256, and 256 / 512 = 0.5. The
	// ground rises towards +x, which tilts the normal towards -x and leaves z at 0.
	EXPECT_FLOAT_EQ(PLCO_Map::SampleHeightFieldAndNormal(slope, 2, 2, 1.5f, 1.5f, normal), 0.5f);
	EXPECT_LT(normal.x, 0.0f);
	EXPECT_FLOAT_EQ(normal.z, 0.0f);
}

TEST_F(DemoMap, WaterClampsHeightsAndFlattensTheNormal)
{
	// The lake's floor at sample (120, 400) lies at 0, below the water at 4.
	EXPECT_FLOAT_EQ(myMap->GetWaterLevel(), 4.0f);
	EXPECT_FLOAT_EQ(myMap->GetGroundY(360.0f, 1200.0f, false, false), 0.0f);
	EXPECT_FLOAT_EQ(myMap->GetGroundY(360.0f, 1200.0f, true, false), 4.0f);
	// Starts out sideways, so the check for y = 1 passes only if the call really writes the
	// normal.
	QC_Vector3f normal(1.0f, 0.0f, 0.0f);
	EXPECT_FLOAT_EQ(myMap->GetYAndNormal(myMap->GetHeightMap(), 361.0f, 1202.0f, &normal, true, true), 4.0f);
	EXPECT_FLOAT_EQ(normal.y, 1.0f);
	// The result may lie at most 1.5 below the water: 4 - 1.5 = 2.5, which is still above the
	// floor at 0.
	EXPECT_FLOAT_EQ(myMap->GetYWithWaterDepth(360.0f, 1200.0f, 1.5f), 2.5f);
	// A shot from above the lake meets the water plane before the floor.
	QC_Vector3f hit;
	ASSERT_TRUE(myMap->IntersectSegment(QC_Vector3f(360.0f, 20.0f, 1200.0f), QC_Vector3f(360.0f, -1.0f, 1200.0f), hit, true));
	EXPECT_NEAR(hit.y, 4.0f, 1e-4f);
	// With the last argument false the same segment passes through the water plane. It ends at -1
	// so that it also crosses the floor at 0.
	ASSERT_TRUE(myMap->IntersectSegment(QC_Vector3f(360.0f, 20.0f, 1200.0f), QC_Vector3f(360.0f, -1.0f, 1200.0f), hit, false));
	EXPECT_NEAR(hit.y, 0.0f, 1e-3f);
}

TEST_F(DemoMap, WorldToCellClampsAndReportsOutsidePoints)
{
	// Cells are the coordinate divided by 3 and rounded down: 5.9 gives 1, 6.0 gives 2. Points
	// outside still get a cell, clamped to 0 or 512, along with a false result. 1e30 does not fit
	// an s32, so it has to be clamped before the conversion, and a value that is not a number
	// gives 0.
	struct Case
	{
		QC_Vector3f myPosition;
		s32 myX;
		s32 myZ;
		bool myInsideFlag;
	} cases[] = {
		{{0.0f, 0.0f, 0.0f}, 0, 0, true},
		{{5.9f, 0.0f, 6.0f}, 1, 2, true},
		{{1536.0f, 0.0f, 1536.0f}, 512, 512, true},
		{{-1.0f, 0.0f, 10.0f}, 0, 3, false},
		{{1537.0f, 0.0f, 1e30f}, 512, 512, false},
		{{std::nanf(""), 0.0f, 9.0f}, 0, 3, false},
		{{9.0f, 0.0f, -std::nanf("")}, 3, 0, false},
	};
	for (const Case& c : cases)
	{
		// Left unset on purpose: both entries have to be written even when the point is reported
		// as outside.
		s32 cell[2];
		EXPECT_EQ(myMap->WorldToCell(c.myPosition, cell), c.myInsideFlag) << c.myPosition.x;
		EXPECT_EQ(cell[0], c.myX);
		EXPECT_EQ(cell[1], c.myZ);
	}
}

// A material that names a brush the crater atlas lacks keeps the brushes
// that exist and drops the missing one, with a line to the art team (the
// demo's hit effects with a second, missing brush for sand).
TEST_F(DemoMap, AMissingCraterBrushIsDroppedWithItsLine)
{
	std::string effects = TestTempFolder::Read("maps/harbor/hiteffects.zadiv");
	std::string mission = TestTempFolder::Read("maps/harbor/harbor.zadiv");
	const size_t sand = effects.find("myMaterial SAND");
	const std::string brush = "TEXT crater_shallow\n";
	// The search starts at the sand material, because an earlier material may name the same brush.
	const size_t at = effects.find(brush, sand);
	const std::string file = "myHitEffectsFile maps/harbor/hiteffects.ice";
	const size_t named = mission.find(file);
	ASSERT_TRUE(sand != std::string::npos && at != std::string::npos && named != std::string::npos);
	// The searched text includes its line break, so the new entry starts on a line of its own
	// right after the existing brush.
	effects.insert(at + brush.size(), "\t\t\t\t\tTEXT crater_missing\n");
	mission.replace(named, file.size(), "myHitEffectsFile maps/harbor/hiteffects_missing.ice");
	TestTempFolder::Write("maps/harbor/hiteffects_missing.zadiv", effects);
	TestTempFolder::Write("maps/harbor/missing_brush.zadiv", mission);
	// Drops the lines logged by the fixture's first load, so that the count below covers the
	// remade map alone.
	myLog.Clear();
	ASSERT_NO_FATAL_FAILURE(RemakeMap("maps/harbor/missing_brush.ice"));
	EXPECT_EQ(myLog.CountContaining("ARTTEAM: Hit effect: BIG_SHELL uses crater brush: crater_missing, which doesn't exist"), 1)
		<< myLog.Joined();
	PLCO_Map::HitEffectResult result;
	ASSERT_TRUE(myMap->GetHitEffect(0, QC_Vector3f(360.0f, 0.0f, 1200.0f), result));
	EXPECT_EQ(result.myBrushIndex, 1);
	EXPECT_FLOAT_EQ(result.myRadius, 9.0f);
}

TEST_F(DemoMap, HitEffectsPickCratersByMaterialAndCell)
{
	ASSERT_EQ(myMap->GetMaterialCount(), 3);
	ASSERT_EQ(myMap->GetExplosionBrushCount(), 2);
	EXPECT_STREQ(myMap->GetExplosionBrushName(0), "crater_deep");
	EXPECT_EQ(myMap->GetNukeHitEffect(), 1);
	PLCO_Map::HitEffectResult result;
	// Default ground: two brushes alternate by cell, radius grows by tenths.
	ASSERT_TRUE(myMap->GetHitEffect(0, QC_Vector3f(0.0f, 0.0f, 0.0f), result));
	EXPECT_EQ(result.myBrushIndex, 0);
	EXPECT_FLOAT_EQ(result.myRadius, 6.0f);
	EXPECT_FLOAT_EQ(result.myOuterRadius, 9.0f);
	// x = 3 is cell (1, 0), one along from the cell above: the brush index moves from 0 to 1 and
	// the radius from 6 to 6.6.
	ASSERT_TRUE(myMap->GetHitEffect(0, QC_Vector3f(3.0f, 0.0f, 0.0f), result));
	EXPECT_EQ(result.myBrushIndex, 1);
	EXPECT_FLOAT_EQ(result.myRadius, 6.0f + 0.1f * 6.0f);
	// Sand's one brush.
	EXPECT_EQ(myLog.CountContaining("which doesn't exist"), 0) << myLog.Joined();
	ASSERT_TRUE(myMap->GetHitEffect(0, QC_Vector3f(360.0f, 0.0f, 1200.0f), result));
	EXPECT_EQ(result.myBrushIndex, 1);
	EXPECT_FLOAT_EQ(result.myRadius, 9.0f);
	// Rock's minimum radius of 1.5 makes no crater; an effect without
	// entries, an index out of range and a point outside give nothing.
	EXPECT_FALSE(myMap->GetHitEffect(0, QC_Vector3f(900.0f, 0.0f, 600.0f), result));
	EXPECT_FALSE(myMap->GetHitEffect(1, QC_Vector3f(3.0f, 0.0f, 3.0f), result));
	EXPECT_FALSE(myMap->GetHitEffect(2, QC_Vector3f(3.0f, 0.0f, 3.0f), result));
	EXPECT_FALSE(myMap->GetHitEffect(-1, QC_Vector3f(3.0f, 0.0f, 3.0f), result));
	EXPECT_FALSE(myMap->GetHitEffect(0, QC_Vector3f(-3.0f, 0.0f, 3.0f), result));
}

TEST(PLCO_Map, HeightFilesFollowTheirExtension)
{
	const char* root = std::getenv("TVN_TEST_TMP");
	const std::string folder = root ? root : "/tmp";
	const std::string raw = folder + "/map_test.raw";
	std::vector<unsigned char> bytes(513 * 513 * 2, 0);
	// The low byte comes first, so 0x34, 0x12 reads as 0x1234.
	bytes[0] = 0x34;
	bytes[1] = 0x12;
	FILE* file = std::fopen(raw.c_str(), "wb");
	ASSERT_NE(file, nullptr);
	ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
	// Closing flushes the data, which has to reach the disk before the loader opens the file by
	// its path.
	std::fclose(file);
	u16* grid = nullptr;
	s32 width = 0;
	s32 height = 0;
	ASSERT_TRUE(PLCO_Map::LoadMapData(raw.c_str(), grid, width, height));
	EXPECT_EQ(width, 513);
	// The first stored sample is the one at the largest x of row 0.
	EXPECT_EQ(grid[512], 0x1234);
	EXPECT_EQ(grid[0], 0);
	// An "r32" file keeps its rows as stored and truncates value x 65,535.
	const std::string r32 = folder + "/map_test.r32";
	std::vector<float> values(513 * 513, 0.0f);
	// 0.5 x 65,535 = 32,767.5, which truncates to 32767; rounding would give 32768 and fail the
	// check below.
	values[0] = 0.5f;
	values[1] = 1.0f;
	file = std::fopen(r32.c_str(), "wb");
	ASSERT_NE(file, nullptr);
	ASSERT_EQ(std::fwrite(values.data(), sizeof(float), values.size(), file), values.size());
	std::fclose(file);
	u16* floatGrid = nullptr;
	ASSERT_TRUE(PLCO_Map::LoadMapData(r32.c_str(), floatGrid, width, height));
	EXPECT_EQ(floatGrid[0], 32767);
	EXPECT_EQ(floatGrid[1], 65535);
	EXPECT_EQ(floatGrid[512], 0);
	delete[] floatGrid;
	// Too short a file, an unknown and an upper-case extension are refused
	// and leave the grid alone.
	std::FILE* shortFile = std::fopen((folder + "/short.raw").c_str(), "wb");
	ASSERT_NE(shortFile, nullptr);
	std::fclose(shortFile);
	for (const std::string& name : {folder + "/short.raw", folder + "/map.png", folder + "/map.RAW"})
	{
		EXPECT_FALSE(PLCO_Map::LoadMapData(name.c_str(), grid, width, height)) << name;
		// The grid from the first load is still in place after each refusal. The caller owns it
		// and frees it with delete[] at the end.
		EXPECT_EQ(grid[512], 0x1234);
	}
	delete[] grid;
}

TEST(PLCO_MapOverlay, EachStepMovesAtMostSixteenUnits)
{
	// Each step takes what is left of the change, limited to 16 either way: -40 goes as -16, -16,
	// -8, 0. A change of 127 still has 63 left after four steps and needs eight in all.
	const s32 cases[][5] = {
		// change, steps 0 .. 3
		{-40, -16, -16, -8, 0},
		{40, 16, 16, 8, 0},
		{-16, -16, 0, 0, 0},
		{0, 0, 0, 0, 0},
		{127, 16, 16, 16, 16},
	};
	for (const auto& c : cases)
		for (s32 step = 0; step < 4; ++step)
			EXPECT_EQ(PLCO_MapOverlay::StepPart(c[0], step), c[step + 1]) << c[0] << " step " << step;
}

TEST_F(DemoMap, ExplosionBrushesScaleWithTheRadius)
{
	// A radius of 1.4 is too small for a brush, and index 5 is past the two brushes the map has.
	EXPECT_EQ(myMap->GetExplosionBrush(0, 1.4f), nullptr);
	EXPECT_EQ(myMap->GetExplosionBrush(5, 30.0f), nullptr);
	PLCO_MapOverlay* full = myMap->GetExplosionBrush(0, 30.0f);
	PLCO_MapOverlay* half = myMap->GetExplosionBrush(0, 15.0f);
	ASSERT_NE(full, nullptr);
	ASSERT_NE(half, nullptr);
	// The width is the diameter in cells: 2 x 30 / 3 = 20, and 2 x 15 / 3 = 10.
	EXPECT_EQ(full->myWidth, 20);
	EXPECT_EQ(half->myWidth, 10);
	EXPECT_EQ(full->myKind, PLCO_MapOverlay::KIND_BRUSH_TEMPLATE);
	EXPECT_FALSE(full->myNegligibleFlag);
	// The deep brush sinks about 120 at full strength, half of it at 15.
	EXPECT_GE(full->myLargestChange, 100);
	EXPECT_LE(half->myLargestChange, full->myLargestChange / 2 + 1);
	EXPECT_GE(half->myLargestChange, full->myLargestChange / 2 - 10);
	// The same index and radius return the cached overlay with one more reference. It takes both
	// releases, through again and through full, before the name is gone from the cache.
	PLCO_MapOverlay* again = myMap->GetExplosionBrush(0, 30.0f);
	EXPECT_EQ(again, full);
	again->Release();
	full->Release();
	half->Release();
	EXPECT_EQ(PLCO_MapOverlay::FindCached("expl_rad(30.0)_brush(0)"), nullptr);
}

TEST_F(DemoMap, ACraterSinksBothGridsInEightSteps)
{
	// A copy, since the overlay steps change the map's own grid in place.
	const std::vector<u16> before(myMap->GetHeightMap(), myMap->GetHeightMap() + 513 * 513);
	PLCO_MapOverlay* brush = myMap->GetExplosionBrush(0, 30.0f);
	ASSERT_NE(brush, nullptr);
	const QC_Vector3f centre(900.0f, 0.0f, 600.0f);
	PLCO_MapOverlay* crater = myMap->GetCrater(30.0f, 0, centre, brush);
	ASSERT_NE(crater, nullptr);
	PLCO_MapOverlay* same = myMap->GetCrater(30.0f, 0, centre, brush);
	EXPECT_EQ(same, crater);
	same->Release();
	// x = 1530 is column 510. The crater reaches about 10 cells each way, past the last column
	// 512, so none is made.
	EXPECT_EQ(myMap->GetCrater(30.0f, 0, QC_Vector3f(1530.0f, 0.0f, 600.0f), brush), nullptr);

	const float groundBefore = myMap->GetGroundY(centre.x, centre.z, false, false);
	myMap->AddOverlay(crater);
	// Adding the same overlay twice registers it once; the count of 1 shows that its change is not
	// applied double.
	myMap->AddOverlay(crater);
	EXPECT_EQ(myMap->GetActiveOverlayCount(), 1);
	for (s32 step = 0; step < 8; ++step)
	{
		Step();
		EXPECT_EQ(crater->myStepCount, step + 1);
		for (s32 row = 0; row < crater->myHeight; ++row)
			for (s32 column = 0; column < crater->myWidth; ++column)
			{
				const s32 x = crater->myFirstColumn + column;
				const s32 z = crater->myFirstRow + row;
				const s32 offset = myMap->GetOffset(x, z);
				ASSERT_LE(std::abs(offset), 16 * (step + 1));
				const size_t k = size_t(x) + size_t(z) * 513;
				// An offset of -16 is one unit down, or 512 raw steps. Comparing with the copy
				// shows that the height is derived from the original ground plus the total offset,
				// with no drift from step to step.
				ASSERT_EQ(s32(myMap->GetHeightMap()[k]), s32(before[k]) + 32 * offset) << x << ", " << z;
				ASSERT_EQ(myMap->GetDeformedHeightMap()[k], myMap->GetHeightMap()[k]);
			}
		// A second update at the same time applies nothing more.
		myMap->UpdateDeformations();
		EXPECT_EQ(crater->myStepCount, step + 1);
	}
	// Eight steps of 16 cover 128, enough for the largest change. The finished overlay leaves the
	// active list, yet stays readable through the reference held here.
	EXPECT_TRUE(crater->myFinishedFlag);
	EXPECT_EQ(myMap->GetActiveOverlayCount(), 0);
	// -64 sixteenths are 4 units, the least drop the ground check below asks for.
	EXPECT_LT(crater->myDeepestOffset, -64);
	const float groundAfter = myMap->GetGroundY(centre.x, centre.z, false, false);
	EXPECT_LT(groundAfter, groundBefore - 4.0f);
	const s32 everywhere[4] = {0, 0, 512, 512};
	EXPECT_FLOAT_EQ(myMap->GetDeformationDepth(centre, 30.0f, everywhere), float(-crater->myDeepestOffset) / 16.0f);
	// This cell rectangle lies far from the crater around cell (300, 200), so no sunken cell is
	// counted.
	const s32 elsewhere[4] = {0, 0, 10, 10};
	EXPECT_FLOAT_EQ(myMap->GetDeformationDepth(centre, 30.0f, elsewhere), 0.0f);
	// A radius that is not a number looks at the centre's neighbours only.
	EXPECT_FLOAT_EQ(myMap->GetDeformationDepth(centre, std::nanf(""), everywhere), myMap->GetDeformationDepth(centre, 1.0f, everywhere));
	crater->Release();
	brush->Release();
}

TEST_F(DemoMap, TheGlobalLimitBoundsEveryOffset)
{
	// 12 sixteenths, or 0.75 units, far less than the brush would sink on its own.
	PLCO_Map::SetDeformationLimit(12);
	PLCO_MapOverlay* brush = myMap->GetExplosionBrush(0, 30.0f);
	ASSERT_NE(brush, nullptr);
	PLCO_MapOverlay* first = myMap->GetCrater(30.0f, 0, QC_Vector3f(600.0f, 0.0f, 300.0f), brush);
	// The centres fall into cells (200, 100) and (205, 103), so the two craters overlap and their
	// changes add up in the shared cells. The limit has to hold for the sum, not just for each
	// crater.
	PLCO_MapOverlay* second = myMap->GetCrater(30.0f, 0, QC_Vector3f(615.0f, 0.0f, 310.0f), brush);
	ASSERT_NE(first, nullptr);
	ASSERT_NE(second, nullptr);
	ASSERT_NE(first, second);
	myMap->AddOverlay(first);
	myMap->AddOverlay(second);
	for (s32 step = 0; step < 10; ++step)
		Step();
	s32 deepest = 0;
	// These rows and columns take in both craters, each about 10 cells around its centre.
	for (s32 z = 90; z < 125; ++z)
		for (s32 x = 190; x < 225; ++x)
		{
			ASSERT_LE(std::abs(myMap->GetOffset(x, z)), 12);
			deepest = std::min(deepest, s32(myMap->GetOffset(x, z)));
		}
	// Exactly -12 shows that the limit was reached; the check in the loop alone would also pass on
	// untouched ground.
	EXPECT_EQ(deepest, -12);
	first->Release();
	second->Release();
	brush->Release();
}
