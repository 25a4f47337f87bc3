// The watch grid's sectors and cell scores over a terrain data computed from
// a small source: an open map of 1539 world units (3 per analysis cell)
// with one large building whose inside blocks sight in every direction.
#include "PL_CAI_WatchGrid.h"

#include "PL_CAI_TerrainData.h"
#include "PL_CAI_TestTerrain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
	constexpr f32 locPi = 3.14159265358979323846f;
	using Point = PL_CAI_WatchGrid::Point;

	// The point at distance aDistance from aCentre whose sector angle is t.
	Point AtAngle(const Point& aCentre, f32 anAngle, f32 aDistance)
	{
		return { aCentre.myX - aDistance * std::cos(anAngle), aCentre.myZ - aDistance * std::sin(anAngle) };
	}

	// An angle inside sector k.
	f32 SectorAngle(s32 aSector)
	{
		if (aSector == 0)
			return locPi / 32.0f;
		if (aSector == 1)
			return 3.0f * locPi / 16.0f;
		return (f32(aSector) + 0.5f) * locPi / 8.0f;
	}

	class PL_CAI_WatchGridTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			PL_CAI_TerrainSource source = PL_CAI_SquareMapSource(1539.0f);
			myBuilding.AddTo(source);
			myTerrain = PL_CAI_MakeTestTerrain(source);
			ASSERT_NE(myTerrain, nullptr);
			myGrid = std::make_unique<PL_CAI_WatchGrid>(nullptr, nullptr, myTerrain.get());
		}

		// The grid cell of free-sight cell (column, row) in the window.
		u8 ScoreAt(s32 aColumn, s32 aRow) const { return myGrid->GetScore(aColumn - myGrid->myWindow[0], aRow - myGrid->myWindow[1]); }

		// 240 to 360 in x and z: free-sight cells 41 to 59.
		PL_CAI_TestBuilding myBuilding{ 7, 240.0f, 240.0f, 360.0f, 360.0f };
		std::unique_ptr<PL_CAI_TerrainData> myTerrain;
		std::unique_ptr<PL_CAI_WatchGrid> myGrid;
	};
}

TEST_F(PL_CAI_WatchGridTest, SectorsStartAtASixteenthOfPiThenFollowEighths)
{
	const Point centre = { 500.0f, 500.0f };
	struct Case
	{
		f32 myAngle;
		s32 mySector;
	};
	const Case cases[] = {
		{ 0.0f, 0 },
		{ locPi / 16.0f - 0.001f, 0 },
		{ locPi / 16.0f + 0.001f, 1 },
		{ locPi / 8.0f + 0.01f, 1 },
		{ locPi / 4.0f + 0.001f, 2 },
		{ locPi, 8 },
		{ 15.5f * locPi / 8.0f, 15 },
		{ 2.0f * locPi - 0.001f, 15 },
	};
	for (const Case& c : cases)
		EXPECT_EQ(PL_CAI_WatchGrid::GetSector(centre, AtAngle(centre, c.myAngle, 50.0f)), c.mySector) << c.myAngle;
}

TEST_F(PL_CAI_WatchGridTest, OpenCellsScoreTheirBlockedDirectionsAndAtLeastOne)
{
	EXPECT_EQ(myGrid->GetResolution(), 257);
	EXPECT_FALSE(myGrid->IsValid());
	// At the map's corner: 20 cells of window each way from cell (0, 0).
	myGrid->Setup(30.0f, {}, { 1.0f, 1.0f });
	EXPECT_TRUE(myGrid->IsValid());
	EXPECT_EQ(myGrid->myWindow[0], 0);
	EXPECT_EQ(myGrid->myWindow[1], 0);
	EXPECT_EQ(myGrid->myWindow[2], 20);
	EXPECT_EQ(myGrid->myWindow[3], 20);
	for (s32 s = 0; s < PL_CAI_WatchGrid::NUM_SECTORS; ++s)
		EXPECT_EQ(myGrid->GetSectorState(s), PL_CAI_WatchGrid::SECTOR_OPEN);
	// The corner cell looks off the map in 11 directions, a cell of the
	// left edge in 7; an open cell scores 1.
	EXPECT_EQ(ScoreAt(0, 0), 11);
	EXPECT_EQ(ScoreAt(0, 10), 7);
	EXPECT_EQ(ScoreAt(10, 0), 7);
	EXPECT_EQ(ScoreAt(10, 10), 1);
}

TEST_F(PL_CAI_WatchGridTest, ThreatsWeighFifteenAndWatchedSectorsBlockToOne)
{
	const Point centre = { 300.0f, 300.0f };
	// Inside the building every direction is blocked at once.
	std::vector<Point> groups;
	for (s32 s = 0; s < 16; s += 2)
		groups.push_back(AtAngle(centre, SectorAngle(s), 200.0f));
	// Too far to count.
	groups.push_back(AtAngle(centre, SectorAngle(3), 301.0f));
	myGrid->Setup(30.0f, {}, centre, groups);
	for (s32 s = 0; s < PL_CAI_WatchGrid::NUM_SECTORS; ++s)
	{
		EXPECT_EQ(myGrid->GetSectorState(s), PL_CAI_WatchGrid::SECTOR_THREAT) << s;
		EXPECT_EQ(myGrid->mySectorWeights[s], 15) << s;
	}
	EXPECT_EQ(ScoreAt(50, 50), 240);

	// Without groups the same cell is blocked in 16 open directions.
	myGrid->Setup(30.0f, {}, centre);
	EXPECT_EQ(ScoreAt(50, 50), 16);

	// A watched position: its sector is blocked at once, the cell scores 1;
	// a group next to the watched sector changes nothing there.
	const Point watched = AtAngle(centre, SectorAngle(4), 100.0f);
	myGrid->Setup(30.0f, { watched }, centre, { AtAngle(centre, SectorAngle(5), 100.0f), AtAngle(centre, SectorAngle(9), 100.0f) });
	EXPECT_EQ(myGrid->GetSectorState(4), PL_CAI_WatchGrid::SECTOR_WATCHED);
	EXPECT_EQ(myGrid->GetSectorState(3), PL_CAI_WatchGrid::SECTOR_NEXT_TO_WATCHED);
	EXPECT_EQ(myGrid->GetSectorState(5), PL_CAI_WatchGrid::SECTOR_NEXT_TO_WATCHED);
	EXPECT_EQ(myGrid->myThreatCells[5][0], -1);
	EXPECT_EQ(myGrid->GetSectorState(9), PL_CAI_WatchGrid::SECTOR_THREAT);
	EXPECT_EQ(myGrid->GetSectorState(8), PL_CAI_WatchGrid::SECTOR_THREAT);
	EXPECT_EQ(myGrid->GetSectorState(10), PL_CAI_WatchGrid::SECTOR_THREAT);
	EXPECT_EQ(myGrid->GetSectorState(7), PL_CAI_WatchGrid::SECTOR_OPEN);
	EXPECT_NE(myGrid->myThreatCells[9][0], -1);
	EXPECT_EQ(myGrid->myThreatCells[10][0], myGrid->myThreatCells[9][0]);
	EXPECT_EQ(ScoreAt(50, 50), 1);
}

TEST_F(PL_CAI_WatchGridTest, AWindowAtTheEdgeShrinksAndCellsOutsideKeepTheirScores)
{
	myGrid->Setup(30.0f, {}, { 300.0f, 300.0f });
	// Grid cell (25, 25) is free-sight cell (55, 55), inside the building.
	EXPECT_EQ(myGrid->GetScore(25, 25), 16);
	EXPECT_EQ(myGrid->GetScore(5, 5), 1);
	myGrid->Setup(30.0f, {}, { 1535.0f, 1535.0f });
	EXPECT_EQ(myGrid->myWindow[0], 236);
	EXPECT_EQ(myGrid->myWindow[1], 236);
	EXPECT_EQ(myGrid->myWindow[2], 256);
	EXPECT_EQ(myGrid->myWindow[3], 256);
	// Grid cells 0 to 20 were scored again, the rest kept.
	EXPECT_EQ(myGrid->GetScore(25, 25), 16);
	EXPECT_GT(myGrid->GetScore(20, 20), 1);
}
