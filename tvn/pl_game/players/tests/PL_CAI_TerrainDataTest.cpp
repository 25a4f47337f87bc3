// The computer players' terrain data: terrain ids on the harbor's mesh, the
// region labelling, the analysis file's reading and its cache, and the
// building map with its queries.
#include "PL_CAI_TerrainData.h"

#include "LogCapture.h"
#include "TestTempFolder.h"
#include "QC_ImageFactory.h"
#include "TVNO_NavMeshManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
	// Cells lie in row order, index = row * 513 + column, with columns and rows from 0 to 512:
	// cell (0, 1) is index 513.
	constexpr s32 locSide = PL_CAI_TerrainData::ourGridSide;

	// A footprint rectangle [x0, x1] x [z0, z1] of a building.
	PL_CAI_BuildingFootprint Rectangle(s32 anId, f32 anX0, f32 aZ0, f32 anX1, f32 aZ1)
	{
		// The corners run round the rectangle from (x0, z0), so neighbours in the list share an
		// edge. The six values after them stay 0, and the id must match the building record's.
		PL_CAI_BuildingFootprint footprint = {{{anX0, aZ0}, {anX1, aZ0}, {anX1, aZ1}, {anX0, aZ1}}, {0, 0, 0, 0, 0, 0}, anId};
		return footprint;
	}

	// A 1539 x 1539 map (terrain cells of exactly 3 world units) without a
	// mesh: path types 0 to 2 blocked everywhere, path type 3 free; two
	// buildings, 7 over [24, 36]^2 and 9 over [33, 45] x [24, 36].
	class PL_CAI_TerrainBuildingsTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// A width of 1539 over 513 cells gives 3 units a cell, so world 31.5 is cell 10. No
			// mesh is set here, and the source only points at the fixture's arrays: a test may
			// change them and create the data again.
			mySource.myWidth = 1539.0f;
			mySource.myHeight = 1539.0f;
			mySource.myMaxX = 1539.0f;
			mySource.myMaxZ = 1539.0f;
			mySource.myBuildings = myRecords;
			mySource.myBuildingSlots = mySlots;
			mySource.myBuildingCount = 2;
			mySource.myFootprints = myFootprints;
			mySource.myFootprintCount = 2;
			// The resolutions 4 and 2 keep the influence and scout layers at 4 * 16 and 4 * 4
			// bytes. With null paths there is no file to read, so the data is computed for each
			// test.
			myData.reset(PL_CAI_TerrainData::Create(mySource, 4, 2, nullptr, nullptr));
			ASSERT_NE(myData, nullptr);
		}

		// Declared before myData, so it already captures while Create runs and outlives the data.
		LogCapture myLog;
		PL_CAI_BuildingRecord myRecords[2] = {{7, QC_Vector3f(30.0f, 2.0f, 30.0f), 0}, {9, QC_Vector3f(39.0f, 2.0f, 30.0f), 0}};
		QC_Vector3f mySlots[2] = {QC_Vector3f(0.0f, 0.0f, 9.0f), QC_Vector3f(0.0f, 0.0f, 9.0f)};
		// In cells, 7 covers columns 8 to 11 and 9 covers columns 11 to 14, both on rows 8 to 11.
		// They share column 11 (x from 33 to 36), which is what the overlap cases look at.
		PL_CAI_BuildingFootprint myFootprints[2] = {Rectangle(7, 24.0f, 24.0f, 36.0f, 36.0f), Rectangle(9, 33.0f, 24.0f, 45.0f, 36.0f)};
		PL_CAI_TerrainSource mySource;
		std::unique_ptr<PL_CAI_TerrainData> myData;
	};

	// A grid of blocked cells with the listed ones passable.
	std::vector<u8> Passable(std::initializer_list<std::pair<s32, s32>> someCells)
	{
		// Each pair is (column, row): {4, 2} sets index 2 * 513 + 4 = 1030.
		std::vector<u8> layer(size_t(PL_CAI_TerrainData::ourCellCount), 0);
		for (const auto& cell : someCells)
			layer[size_t(cell.second * locSide + cell.first)] = 1;
		return layer;
	}

	std::vector<u8> Bytes(const PL_CAI_TerrainData& aData)
	{
		QC_GrowingArray<u8> bytes;
		// EXPECT rather than ASSERT, because a fatal assertion can only stand in a function
		// returning void. After a failed save the caller still gets whatever bytes were written.
		EXPECT_TRUE(aData.SaveToBytes(bytes));
		return std::vector<u8>(bytes.begin(), bytes.end());
	}

	void WriteBytes(const std::string& aPath, const std::vector<u8>& someBytes)
	{
		std::ofstream out(aPath, std::ios::binary | std::ios::trunc);
		out.write(reinterpret_cast<const char*>(someBytes.data()), std::streamsize(someBytes.size()));
	}

	std::vector<u8> ReadFile(const std::string& aPath)
	{
		// A file that can't be opened gives an empty vector rather than an error. The cache test
		// uses this to show that no map file was written.
		std::ifstream in(aPath, std::ios::binary);
		return std::vector<u8>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	}
}

TEST(PL_CAI_TerrainDataHarborTest, GroundJoinedAroundTheLakeIsOneRegionAndWaterNoneButForAmphibians)
{
	LogCapture log;
	ASSERT_TRUE(QC_ImageFactory::Create());
	const std::string harbor = std::string(TVN_SOURCE_DIR) + "/data/maps/harbor/";
	TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::Create(harbor.c_str());
	ASSERT_NE(mesh, nullptr) << log.Joined();
	// The harbor map's world: 513 heights 3 apart.
	PL_CAI_TerrainSource source;
	source.myWidth = 1539.0f;
	source.myHeight = 1539.0f;
	source.myMaxX = 1539.0f;
	source.myMaxZ = 1539.0f;
	source.myMesh = mesh;
	// A building on open ground: ground infantry can cross keeps no building.
	const PL_CAI_BuildingRecord record = {11, QC_Vector3f(800.0f, 0.0f, 800.0f), 0};
	const QC_Vector3f slot(0.0f, 0.0f, 0.0f);
	const PL_CAI_BuildingFootprint field = Rectangle(11, 790.0f, 790.0f, 810.0f, 810.0f);
	source.myBuildings = &record;
	source.myBuildingSlots = &slot;
	source.myBuildingCount = 1;
	source.myFootprints = &field;
	source.myFootprintCount = 1;
	std::unique_ptr<PL_CAI_TerrainData> data(PL_CAI_TerrainData::Create(source, 64, 32, nullptr, nullptr));
	// The mesh and the image factory go before the first check on the data, so a null result can't
	// leave them alive for later tests. It also means that the queries below must work without the
	// mesh.
	TVNO_NavMeshManager::Destroy();
	QC_ImageFactory::Destroy();
	ASSERT_NE(data, nullptr);
	EXPECT_EQ(data->GetOrigin(), PL_CAI_TerrainData::ORIGIN_COMPUTED);
	EXPECT_TRUE(log.Contains("MAPTEAM: Run AI Finalizer - Now recalculating data (slow)"));

	const QC_Vector3f west(200.0f, 0.0f, 1200.0f);
	const QC_Vector3f east(560.0f, 0.0f, 1200.0f);
	const QC_Vector3f lake(360.0f, 0.0f, 1200.0f);
	const QC_Vector3f fieldPoint(800.0f, 0.0f, 800.0f);
	for (s32 type = 0; type < 3; ++type)
	{
		const s16 region = data->GetTerrainValue(type, west);
		EXPECT_GT(region, 0) << type;
		EXPECT_EQ(data->GetTerrainValue(type, east), region) << type;
		EXPECT_EQ(data->GetTerrainValue(type, fieldPoint), region) << type;
		// Amphibians (2) cross the water.
		EXPECT_EQ(data->GetTerrainValue(type, lake), type == 2 ? region : 0) << type;
	}
	// No mover: one region over the whole map.
	for (const QC_Vector3f& p : {west, lake, QC_Vector3f(1.0f, 0.0f, 1.0f), QC_Vector3f(1535.0f, 0.0f, 1535.0f)})
		EXPECT_EQ(data->GetTerrainValue(3, p), 1);
	// World 800 / 3 truncates to cell 266, in the middle of the footprint from 790 to 810.
	EXPECT_EQ(data->GetBuildingAt(s32(800.0f / data->GetCellWidth()), s32(800.0f / data->GetCellWidth())), -1);

	const f32 cell = data->GetCellWidth();
	struct Case
	{
		const char* myName;
		s32 myPathType;
		QC_Vector3f myPosition;
		s16 myExpected;
	};
	// Positions become cells by truncating toward zero: -0.5 cells gives column 0, while -1.5
	// gives row -1, which is outside. The first case therefore expects whatever column 0 holds.
	// The row cases use path type 3, which is 1 over the whole map, so their 0 can only come from
	// the range check.
	const Case cases[] = {
		{"half a cell below 0 truncates to column 0", 1, QC_Vector3f(-0.5f * cell, 0.0f, 600.0f), data->GetTerrainValueAtCell(1, 0, s32(600.0f / cell))},
		{"column 513", 1, QC_Vector3f(513.0f * cell + 0.1f, 0.0f, 600.0f), 0},
		{"row 513", 3, QC_Vector3f(600.0f, 0.0f, 513.0f * cell + 0.1f), 0},
		{"a negative row", 3, QC_Vector3f(600.0f, 0.0f, -1.5f * cell), 0},
		{"no such path type", 4, fieldPoint, 0},
		{"a negative path type", -1, fieldPoint, 0},
	};
	for (const Case& c : cases)
		EXPECT_EQ(data->GetTerrainValue(c.myPathType, c.myPosition), c.myExpected) << c.myName;

	// The analysis file the build writes for the harbor holds these layers
	// (the building this test adds changes none of them).
	const std::vector<u8> built = ReadFile(harbor + "analysis.nnn");
	const std::vector<u8> computed = Bytes(*data);
	// The compared part is the 4-byte version, the influence layers (4 * 64 * 64), the scout
	// layers (4 * 32 * 32) and 12 bytes a cell: four passability bytes and four 2-byte region ids.
	// The building map, records and clearances follow and stay out of it, since this test's
	// building is not in the built file.
	const size_t layers = 4 + 4 * 64 * 64 + 4 * 32 * 32 + 3 * 4 * size_t(PL_CAI_TerrainData::ourCellCount);
	// A missing or short file must stop the test here, as the comparison reads that many bytes
	// from it.
	ASSERT_GE(built.size(), layers);
	EXPECT_TRUE(std::equal(computed.begin(), computed.begin() + std::ptrdiff_t(layers), built.begin()));
}

TEST(PL_CAI_TerrainDataLabelTest, RegionsJoinOnlyThroughSharedEdgesAndAreNumberedInRowOrder)
{
	struct Case
	{
		const char* myName;
		std::vector<u8> myLayer;
		std::vector<std::pair<std::pair<s32, s32>, s16>> myExpected;
	};
	// Cell (512, 5) has index 3077 and (0, 6) has 3078: neighbours in memory but not on the map,
	// so a labeller that steps by index without checking the column would join them. In the row
	// order case (2, 3) is the first passable cell, so its region is 1, and (400, 3) on the same
	// row comes second.
	const Case cases[] = {
		{"cells touching at a corner", Passable({{10, 10}, {11, 11}}), {{{10, 10}, 1}, {{11, 11}, 2}}},
		{"last column and the next row's first", Passable({{512, 5}, {0, 6}}), {{{512, 5}, 1}, {{0, 6}, 2}}},
		{"an L joined by edges", Passable({{5, 1}, {5, 2}, {4, 2}, {3, 2}}), {{{5, 1}, 1}, {{3, 2}, 1}}},
		// The region whose first cell comes first in row order is 1.
		{"row order of first cells", Passable({{400, 3}, {2, 4}, {2, 3}, {100, 9}}), {{{400, 3}, 2}, {{2, 4}, 1}, {{100, 9}, 3}}},
		{"blocked cells", Passable({}), {{{0, 0}, 0}, {{512, 512}, 0}}},
	};
	// The start value of -5 is no valid id, so a blocked cell reads 0 only if the labelling writes
	// it. The array is reused from case to case, which also shows up labels left from an earlier
	// run.
	std::vector<s16> ids(size_t(PL_CAI_TerrainData::ourCellCount), -5);
	for (const Case& c : cases)
	{
		EXPECT_TRUE(PL_CAI_TerrainData::LabelRegions(c.myLayer.data(), ids.data())) << c.myName;
		for (const auto& expected : c.myExpected)
			EXPECT_EQ(ids[size_t(expected.first.second * locSide + expected.first.first)], expected.second) << c.myName;
	}
}

TEST(PL_CAI_TerrainDataLabelTest, LabellingStopsWithAnErrorBeforeTheIdsRunOut)
{
	LogCapture log;
	// A checkerboard: 131 585 single-cell regions.
	std::vector<u8> layer(size_t(PL_CAI_TerrainData::ourCellCount));
	// Cells whose column and row add up to an even number are passable, so each one's edge
	// neighbours are all blocked. The side is odd, which gives (263169 + 1) / 2 = 131585 of them.
	for (s32 i = 0; i < PL_CAI_TerrainData::ourCellCount; ++i)
		layer[size_t(i)] = u8(((i % locSide) + (i / locSide)) % 2 == 0 ? 1 : 0);
	std::vector<s16> ids(size_t(PL_CAI_TerrainData::ourCellCount));
	EXPECT_FALSE(PL_CAI_TerrainData::LabelRegions(layer.data(), ids.data()));
	EXPECT_TRUE(log.Contains("more than 32767 connected regions"));
	// Each region is a single cell, so the number of labelled cells equals the number of ids given
	// out. Both must stop at 32767, the largest s16; one more would wrap to a negative id.
	s16 largest = 0;
	s32 labelled = 0;
	for (s16 id : ids)
	{
		largest = std::max(largest, id);
		labelled += id > 0 ? 1 : 0;
	}
	EXPECT_EQ(largest, 32767);
	EXPECT_EQ(labelled, 32767);
}

TEST_F(PL_CAI_TerrainBuildingsTest, FootprintsFillTheBuildingMapFirstComeFirst)
{
	EXPECT_TRUE(myLog.Contains("AI buildings: 2"));
	struct Case
	{
		const char* myName;
		s32 myColumn;
		s32 myRow;
		s32 myExpected;
	};
	// Cell (10, 9) has its centre at (31.5, 28.5), on the diagonal x + z = 60 from (36, 24) to
	// (24, 36). Cell (11, 10) lies in both footprints and keeps 7, the first in the list.
	const Case cases[] = {
		{"inside the first", 9, 9, 7},
		{"on the first's shared diagonal", 10, 9, 7},
		{"where both overlap", 11, 10, 7},
		{"inside the second only", 13, 10, 9},
		{"beside both", 16, 10, -1},
		{"outside the grid", -1, 10, -1},
		{"past the grid", 513, 10, -1},
	};
	for (const Case& c : cases)
		EXPECT_EQ(myData->GetBuildingAt(c.myColumn, c.myRow), c.myExpected) << c.myName;
	ASSERT_EQ(myData->GetBuildings().Count(), 2);
	// The record stands 10 above the instance.
	EXPECT_EQ(myData->GetBuildingPosition(7), QC_Vector3f(30.0f, 12.0f, 30.0f));
	// An unknown id answers (-1, -1, -1).
	EXPECT_EQ(myData->GetBuildingPosition(8), QC_Vector3f(-1.0f, -1.0f, -1.0f));
	// Direction 0 steps along +x: from terrain cell (0, 10) the first building cell is column 8.
	EXPECT_EQ(myData->GetClearance(0, 5, 0), 7);
	// Direction 8 points the other way, and column 0 has nothing beyond it.
	EXPECT_EQ(myData->GetClearance(0, 5, 8), 0);
	// Direction 4 steps along +z. From terrain row 200 there are 312 rows left, capped at 127;
	// from row 400 in the next check there are 512 - 400 = 112. Column 257 is past the clearance
	// grid, whose cells run from 0 to 256, and gives 0.
	EXPECT_EQ(myData->GetClearance(100, 100, 4), 127);
	EXPECT_EQ(myData->GetClearance(200, 200, 4), 112);
	EXPECT_EQ(myData->GetClearance(257, 0, 0), 0);
}

TEST_F(PL_CAI_TerrainBuildingsTest, DestroyedBuildingsLeaveTheMapOnce)
{
	EXPECT_FALSE(myData->RemoveBuilding(8));
	myData->OnBuildingDestroyed(7);
	// A second report of the same building, or one of an unknown id, must not add to the destroyed
	// list.
	myData->OnBuildingDestroyed(7);
	myData->OnBuildingDestroyed(8);
	ASSERT_EQ(myData->GetDestroyedBuildings().Count(), 1);
	EXPECT_EQ(myData->GetDestroyedBuildings()[0], 7);
	EXPECT_EQ(myData->GetBuildingAt(9, 9), -1);
	// The map holds one id a cell. The shared cell belonged to 7, so clearing 7 leaves it empty
	// although 9's footprint covers it too.
	EXPECT_EQ(myData->GetBuildingAt(11, 10), -1);
	EXPECT_EQ(myData->GetBuildingAt(13, 10), 9);
	ASSERT_EQ(myData->GetBuildings().Count(), 1);
	EXPECT_EQ(myData->GetBuildings()[0].myId, 9u);
}

TEST_F(PL_CAI_TerrainBuildingsTest, LinesCrossBuildingsOtherThanTheIgnoredOnesBeforeTheirEnd)
{
	struct Case
	{
		const char* myName;
		f32 myFrom[2];
		f32 myTo[2];
		s32 myIgnoredA;
		s32 myIgnoredB;
		bool myExpected;
	};
	// The lines at z = 31.5 run along row 10. From column 0 to column 23 they pass 7 and then 9,
	// so ignoring 7 alone still finds 9, and the order of the two ignored ids doesn't matter. The
	// point (31.5, 31.5) stands inside 7 but crosses nothing. A start of -1e30 is far beyond what
	// an s32 cell index can hold, and the expected answer is false.
	const Case cases[] = {
		{"through both", {1.5f, 31.5f}, {70.5f, 31.5f}, -1, -1, true},
		{"through both, the first ignored", {1.5f, 31.5f}, {70.5f, 31.5f}, 7, -1, true},
		{"through both, both ignored", {1.5f, 31.5f}, {70.5f, 31.5f}, 9, 7, false},
		{"beside them", {1.5f, 60.0f}, {70.5f, 60.0f}, -1, -1, false},
		{"into the end's own cell", {1.5f, 31.5f}, {22.5f, 31.5f}, -1, -1, false},
		{"within one cell", {0.2f, 31.5f}, {2.8f, 31.5f}, -1, -1, false},
		{"to the same point", {31.5f, 31.5f}, {31.5f, 31.5f}, -1, -1, false},
		{"from far outside", {-1.0e30f, 31.5f}, {70.5f, 31.5f}, -1, -1, false},
	};
	for (const Case& c : cases)
		EXPECT_EQ(myData->LineCrossesBuilding(c.myFrom[0], c.myFrom[1], c.myTo[0], c.myTo[1], c.myIgnoredA, c.myIgnoredB), c.myExpected) << c.myName;
}

TEST_F(PL_CAI_TerrainBuildingsTest, OnlyAFileOfTheExactLayoutAndInRangeValuesIsRead)
{
	const std::vector<u8> good = Bytes(*myData);
	ASSERT_EQ(good.size(), PL_CAI_TerrainData::GetFileSize(4, 2, 2));
	// The terms are the version, influence and scout layers, passability, region ids, building
	// map, record count, two records of 18 bytes, and 257 * 257 * 16 clearances.
	ASSERT_EQ(good.size(), 4u + 4u * 16u + 4u * 4u + 1052676u + 2105352u + 1052676u + 4u + 18u * 2u + 1056784u);
	std::unique_ptr<PL_CAI_TerrainData> reader(PL_CAI_TerrainData::CreateForReading(4, 2, 1539.0f, 1539.0f));
	ASSERT_TRUE(reader->LoadFromBytes(good.data(), good.size(), "good"));
	EXPECT_EQ(Bytes(*reader), good);

	// Offsets of the parts inside the file, for the cases to aim at: passability starts at 84,
	// after the version (4), influence (64) and scout (16) bytes.
	const size_t passable = 4 + 64 + 16;
	const size_t ids = passable + 4 * 263169;
	const size_t buildingMap = ids + 8 * 263169;
	const size_t count = buildingMap + 4 * 263169;
	const size_t table = count + 4 + 36;
	struct Case
	{
		const char* myName;
		size_t mySize;
		size_t myOffset;
		u8 myValue;
		s32 myInfluence;
	};
	// Numbers are stored low byte first. 0x80 at count + 3 turns 2 records into 0x80000002, and 1
	// at ids + 2 gives cell 1 of path type 0 the id 1. The negative id sets the high byte of path
	// type 3's first cell, past the three id layers of 2 * 263169 bytes before it.
	const Case cases[] = {
		{"truncated", good.size() - 1, 0, 6, 4},
		{"padded", good.size() + 1, 0, 6, 4},
		{"version 5", good.size(), 0, 5, 4},
		{"empty", 0, 0, 0, 4},
		{"one record more counted", good.size(), count, 3, 4},
		{"a huge record count", good.size(), count + 3, 0x80, 4},
		{"a passability byte of 2", good.size(), passable + 10, 2, 4},
		{"a passability byte of 2 in the layers' last bytes", good.size(), ids - 1, 2, 4},
		{"an influence byte of 2", good.size(), 4 + 3, 2, 4},
		{"a scout byte of 0x81", good.size(), 4 + 64 + 15, 0x81, 4},
		// Path type 0 is blocked everywhere: no region id may stand there.
		{"a region on blocked ground", good.size(), ids + 2, 1, 4},
		{"a negative terrain id", good.size(), 2 * 263169 * 3 + ids + 1, 0x80, 4},
		{"a clearance above 127", good.size(), table + 5, 200, 4},
		{"a clearance of 128", good.size(), good.size() - 1, 128, 4},
		{"written with another influence resolution", good.size(), 0, 6, 5},
	};
	for (const Case& c : cases)
	{
		std::vector<u8> bytes = good;
		// Shrinking drops the tail and growing appends zeros. The size comes first, so the empty
		// case has no byte to change and the check below skips the write.
		bytes.resize(c.mySize, 0);
		if (c.myOffset < bytes.size())
			bytes[c.myOffset] = c.myValue;
		// A reader with influence resolution 5 expects 4 * 25 = 100 influence bytes where the file
		// has 64, so everything after them would be read 36 bytes off.
		std::unique_ptr<PL_CAI_TerrainData> other(PL_CAI_TerrainData::CreateForReading(c.myInfluence, 2, 1539.0f, 1539.0f));
		EXPECT_FALSE(other->LoadFromBytes(bytes.data(), bytes.size(), c.myName)) << c.myName;
		// A refused file must leave no records behind, even when the bad byte comes after them, as
		// in the clearance cases.
		EXPECT_EQ(other->GetBuildings().Count(), 0) << c.myName;
	}
}

TEST_F(PL_CAI_TerrainBuildingsTest, ABuildingIdWithItsTopBitSetIsStoredAsItsBitsAndReadBack)
{
	// The name hash of a long node name reaches the top bit: the building
	// map holds it as a negative value, and the file is read as written.
	const u32 id = 0x8A3F0107u;
	// Record and footprint must carry the same bits. As an s32 the id is -1975582457, so only -1
	// means no building; a test for any negative value would lose this one.
	myRecords[1].myId = id;
	myFootprints[1].myBuildingId = s32(id);
	myData.reset(PL_CAI_TerrainData::Create(mySource, 4, 2, nullptr, nullptr));
	ASSERT_NE(myData, nullptr);
	ASSERT_EQ(myData->GetBuildingAt(13, 10), s32(id));
	const std::vector<u8> bytes = Bytes(*myData);
	std::unique_ptr<PL_CAI_TerrainData> reader(PL_CAI_TerrainData::CreateForReading(4, 2, 1539.0f, 1539.0f));
	ASSERT_TRUE(reader->LoadFromBytes(bytes.data(), bytes.size(), "top bit"));
	EXPECT_EQ(reader->GetBuildingAt(13, 10), s32(id));
	EXPECT_EQ(reader->GetBuildingAt(9, 9), 7);
	ASSERT_EQ(reader->GetBuildings().Count(), 2);
	EXPECT_EQ(reader->GetBuildings()[1].myId, id);
	reader->OnBuildingDestroyed(s32(id));
	EXPECT_EQ(reader->GetBuildingAt(13, 10), -1);
}

TEST(PL_CAI_TerrainCacheTest, TheCacheCopyIsReadFirstAndDamagedCopiesAreRecomputedNeverTheMapFolder)
{
	LogCapture log;
	TestTempFolder folder;
	const std::string myRoot = folder.Path();
	const char* oldCache = std::getenv("XDG_CACHE_HOME");
	// The value is copied because setenv may invalidate the pointer getenv returned. Afterwards
	// oldCache only tells whether the variable was set at all.
	const std::string restore = oldCache ? oldCache : "";
	ASSERT_EQ(setenv("XDG_CACHE_HOME", (myRoot + "/cache").c_str(), 1), 0);
	char cache[1024];
	ASSERT_TRUE(PL_CAI_TerrainData::GetCachePath("maps/test/analysis.nnn", cache, sizeof(cache)));
	EXPECT_EQ(std::string(cache), myRoot + "/cache/Torvane/ai/maps/test/analysis.nnn");
	// A path that climbs out of the cache folder is refused.
	char refused[1024];
	EXPECT_FALSE(PL_CAI_TerrainData::GetCachePath("../analysis.nnn", refused, sizeof(refused)));

	PL_CAI_TerrainSource source;
	source.myWidth = 1539.0f;
	source.myHeight = 1539.0f;
	// The bounds end at x = 1000 although the map is 1539 wide: column 300 starts at 900, inside
	// them, and column 340 at 1020, outside.
	source.myMaxX = 1000.0f;
	source.myMaxZ = 1539.0f;
	const std::string mapFile = myRoot + "/map_analysis.nnn";
	std::unique_ptr<PL_CAI_TerrainData> computed(PL_CAI_TerrainData::Create(source, 4, 2, cache, mapFile.c_str()));
	ASSERT_NE(computed, nullptr);
	EXPECT_EQ(computed->GetOrigin(), PL_CAI_TerrainData::ORIGIN_COMPUTED);
	// The cache file holds exactly the bytes SaveToBytes gives. The map path is only ever read, so
	// no file appears there.
	const std::vector<u8> written = ReadFile(cache);
	EXPECT_EQ(written, Bytes(*computed));
	EXPECT_TRUE(ReadFile(mapFile).empty());
	// Path type 3 is free inside the bounds only.
	EXPECT_EQ(computed->GetTerrainValueAtCell(3, 300, 4), 1);
	EXPECT_EQ(computed->GetTerrainValueAtCell(3, 340, 4), 0);

	// The first run logged a recalculation, so the log is emptied to show that this run did none.
	log.Clear();
	std::unique_ptr<PL_CAI_TerrainData> cached(PL_CAI_TerrainData::Create(source, 4, 2, cache, mapFile.c_str()));
	EXPECT_EQ(cached->GetOrigin(), PL_CAI_TerrainData::ORIGIN_CACHE);
	EXPECT_FALSE(log.Contains("recalculating"));
	EXPECT_EQ(Bytes(*cached), written);

	// A map's own copy serves when the cache has none.
	WriteBytes(mapFile, written);
	std::remove(cache);
	std::unique_ptr<PL_CAI_TerrainData> fromMap(PL_CAI_TerrainData::Create(source, 4, 2, cache, mapFile.c_str()));
	EXPECT_EQ(fromMap->GetOrigin(), PL_CAI_TerrainData::ORIGIN_MAP);
	EXPECT_EQ(Bytes(*fromMap), written);

	// A truncated cache copy and a damaged map copy: recomputed, the cache rewritten.
	std::vector<u8> truncated = written;
	// 18 bytes is the size of one building record.
	truncated.resize(truncated.size() - 18);
	WriteBytes(cache, truncated);
	std::vector<u8> damaged = written;
	// Byte 0 belongs to the version. Only the map copy gets a 5, so the stamped version in the log
	// proves that the map copy was tried after the cache copy failed.
	damaged[0] = 5;
	WriteBytes(mapFile, damaged);
	log.Clear();
	std::unique_ptr<PL_CAI_TerrainData> again(PL_CAI_TerrainData::Create(source, 4, 2, cache, mapFile.c_str()));
	EXPECT_EQ(again->GetOrigin(), PL_CAI_TerrainData::ORIGIN_COMPUTED);
	EXPECT_TRUE(log.Contains("Recalculating data")) << log.Joined();
	EXPECT_TRUE(log.Contains("Stamped version: 5"));
	EXPECT_EQ(ReadFile(cache), written);
	EXPECT_EQ(ReadFile(mapFile), damaged);
	// An unset variable must be unset again, since an empty one is not the same to code that tests
	// for null.
	if (oldCache)
		setenv("XDG_CACHE_HOME", restore.c_str(), 1);
	else
		unsetenv("XDG_CACHE_HOME");
}

TEST_F(PL_CAI_TerrainBuildingsTest, TheBuildingRecordsOfAFileTakeTheirRoomOnce)
{
	// The two records of the fixture repeated to 301, one more than the
	// list's first room: a list grown step by step would end with room for
	// 600.
	const std::vector<u8> good = Bytes(*myData);
	// The per-cell layers before the count take 16 bytes a cell: 4 of passability, 8 of region ids
	// and 4 of building map.
	const size_t count = 4 + 64 + 16 + 16 * 263169;
	const size_t recordBytes = 18;
	const u32 records = 301;
	std::vector<u8> bytes(good.begin(), good.begin() + long(count) + 4);
	for (u32 i = 0; i < records; ++i)
	{
		// Even records copy building 7 and odd ones building 9. The bytes come from good and not
		// from the vector being extended, whose iterators an insert may invalidate.
		const size_t from = count + 4 + recordBytes * (i % 2);
		bytes.insert(bytes.end(), good.begin() + long(from), good.begin() + long(from + recordBytes));
	}
	// The clearances go back on behind the longer record list.
	bytes.insert(bytes.end(), good.begin() + long(count + 4 + 2 * recordBytes), good.end());
	// The count is written low byte first: 301 becomes 0x2D, 0x01, 0, 0.
	for (int k = 0; k < 4; ++k)
		bytes[count + size_t(k)] = u8(records >> (8 * k));
	ASSERT_EQ(bytes.size(), PL_CAI_TerrainData::GetFileSize(4, 2, records));
	std::unique_ptr<PL_CAI_TerrainData> reader(PL_CAI_TerrainData::CreateForReading(4, 2, 1539.0f, 1539.0f));
	ASSERT_TRUE(reader->LoadFromBytes(bytes.data(), bytes.size(), "many"));
	EXPECT_EQ(reader->GetBuildings().Count(), s32(records));
	EXPECT_EQ(reader->GetBuildings().Capacity(), s32(records));
}
