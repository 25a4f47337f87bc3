// The terrain query context, the ring search, the candidate filter and the
// platoons' position choices on a 1539 x 1539 map (terrain cells of exactly
// 3 world units) without a mesh: only the "no mover" path type 3 is free, a
// building covers cells 8 to 11 of rows 8 to 11. Expected values are worked
// out by hand from the cell centres ((c + 0.5) * 3).
#include "PLCO_RecordingGame.h"
#include "PL_CAI_BuildingContainer.h"
#include "PL_CAI_PositionSearch.h"
#include "PL_CAI_TerrainData.h"
#include "PL_CAI_TerrainQueryContext.h"
#include "PL_CAI_TestTerrain.h"

#include "LogCapture.h"
#include "QC_Hash.h"
#include "TVNO_PropType.h"
#include "QC_ImageFactory.h"
#include "TVNO_NavMeshManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
	// Cells are numbered row * locSide + column, so cell % locSide gives the column and cell /
	// locSide the row.
	constexpr s32 locSide = PL_CAI_TerrainData::ourGridSide;
	constexpr s32 locNoMover = 3;

	// Sight is clear when the seeing end lies west of myClearBelowX.
	class SightGame : public PLCO_RecordingGame
	{
	public:
		SightGame() : PLCO_RecordingGame(true) {}
		// Records both ends and the building ids before it answers, so that a test can check how
		// many lines were tried and from where. The answer depends on the seeing end's x alone; a
		// seeing end exactly at the limit is blocked.
		bool LosTestForAI(f32 aFromX, f32 aFromY, f32 aFromZ, f32 aToX, f32 aToY, f32 aToZ, s32 aBuildingId0, s32 aBuildingId1) override
		{
			mySights.push_back({QC_Vector3f(aFromX, aFromY, aFromZ), QC_Vector3f(aToX, aToY, aToZ), aBuildingId0, aBuildingId1});
			return aFromX < myClearBelowX;
		}
		void SetExit(bool aFlag) { myExitFlag = aFlag; }
		struct Sight
		{
			QC_Vector3f myFrom;
			QC_Vector3f myTo;
			s32 myBuildingFrom;
			s32 myBuildingTo;
		};
		std::vector<Sight> mySights;
		f32 myClearBelowX = 110.0f;
	};

	// Turns the points into standard pairs, which can be compared as whole lists and sorted.
	std::vector<std::pair<f32, f32>> Pairs(const PL_CAI_PositionSearch::Points& somePoints)
	{
		std::vector<std::pair<f32, f32>> out;
		for (const QC_Vector2f& p : somePoints)
			out.emplace_back(p.x, p.y);
		return out;
	}

	// The growing arrays in these tests get their Init before the first Add; SetSize(0) later
	// empties them for another call.
	PL_CAI_PositionSearch::Points MakePoints(std::initializer_list<std::pair<f32, f32>> somePoints)
	{
		PL_CAI_PositionSearch::Points out;
		out.Init(16, 64);
		for (const auto& p : somePoints)
			out.Add(QC_Vector2f(p.first, p.second));
		return out;
	}

	class PL_CAI_PositionSearchTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// The ground ends at 1000 although the grid reaches 1539, which leaves cells inside
			// the grid but beyond the bounds. The building has to be in the source before the
			// terrain is made from it.
			PL_CAI_TerrainSource source = PL_CAI_SquareMapSource(1539.0f, nullptr, 1000.0f);
			myBuilding.AddTo(source);
			myTerrain = PL_CAI_MakeTestTerrain(source);
			ASSERT_NE(myTerrain, nullptr);
			// The context is given the addresses of the circles, the terrain and the game. Circles
			// that a test adds after this, or a changed sight limit, therefore take effect without
			// a new context, and the context is declared last so that it is destroyed first.
			myContext = std::make_unique<PL_CAI_TerrainQueryContext>(PL_CAI_TerrainQueryContext::Source{&myCircles, myTerrain.get()}, &myGame);
		}

		LogCapture myLog;
		// Id 7 from 24 to 36 on both axes: 24 / 3 = 8 is its first cell, and 36 / 3 = 12 is the
		// first one past it.
		PL_CAI_TestBuilding myBuilding{7, 24.0f, 24.0f, 36.0f, 36.0f};
		std::unique_ptr<PL_CAI_TerrainData> myTerrain;
		// The commander data's circles: list A the first set, B the lasting.
		PL_CAI_ForbiddenCircles myCircles;
		// Centres and radii are parallel lists for each category, so the two pushes belong
		// together: a circle's radius is found at its centre's index.
		void AddCircle(bool aFirstSetFlag, s32 aCategory, f32 anX, f32 aZ, f32 aRadius)
		{
			(aFirstSetFlag ? myCircles.myFrameCentres : myCircles.myLastingCentres)[aCategory].push_back({anX, aZ});
			(aFirstSetFlag ? myCircles.myFrameRadii : myCircles.myLastingRadii)[aCategory].push_back(aRadius);
		}
		SightGame myGame;
		std::unique_ptr<PL_CAI_TerrainQueryContext> myContext;
	};
}

TEST_F(PL_CAI_PositionSearchTest, PointQueriesAnswerPassabilityIdsAndTheNearestValidPoint)
{
	struct Case
	{
		const char* myName;
		s32 myPathType;
		QC_Vector3f myPosition;
		s32 myId;
		bool myExpected;
	};
	// The same free place passes for id 1 and fails for id 2. Without a mesh, path type 0 is
	// blocked there as well. x 1010 lies inside the grid but past the bounds at 1000, and x -10 is
	// off the grid altogether.
	const Case cases[] = {
		{"no mover on free ground, id 1", locNoMover, QC_Vector3f(100.0f, 0.0f, 100.0f), 1, true},
		{"no mover, another id", locNoMover, QC_Vector3f(100.0f, 0.0f, 100.0f), 2, false},
		{"vehicles, blocked everywhere", 0, QC_Vector3f(100.0f, 0.0f, 100.0f), 0, false},
		{"beyond the bounds", locNoMover, QC_Vector3f(1010.0f, 0.0f, 100.0f), 1, false},
		{"outside the grid", locNoMover, QC_Vector3f(-10.0f, 0.0f, 5.0f), 1, false},
	};
	for (const Case& c : cases)
		EXPECT_EQ(myContext->IsPassableInTerrainId(c.myPathType, c.myPosition, c.myId), c.myExpected) << c.myName;

	// Free columns end at 332 (centre 997.5): the second diagonal ring's
	// (-12, -12) is the first free point.
	QC_Vector2f nearest = myContext->FindNearestValidPosition(QC_Vector3f(1010.0f, 0.0f, 500.0f), 1, locNoMover);
	// The answer is the asked point moved by the offset, 1010 - 12 = 998 and 500 - 12 = 488, not a
	// cell centre. 998 falls into column 332, the last free one.
	EXPECT_EQ(std::make_pair(nearest.x, nearest.y), std::make_pair(998.0f, 488.0f));
	nearest = myContext->FindNearestValidPosition(QC_Vector3f(500.0f, 0.0f, 500.0f), 1, locNoMover);
	EXPECT_EQ(std::make_pair(nearest.x, nearest.y), std::make_pair(500.0f, 500.0f));
	// The playable area shrinks to a small corner, so the query that succeeded above finds nothing
	// and answers (-1, -1).
	myContext->SetPlayable(0, 0, 1, 1);
	nearest = myContext->FindNearestValidPosition(QC_Vector3f(1010.0f, 0.0f, 500.0f), 1, locNoMover);
	EXPECT_EQ(std::make_pair(nearest.x, nearest.y), std::make_pair(-1.0f, -1.0f));
	// A building's position is the middle of its outline, (24 + 36) / 2 = 30 on both axes; an
	// unknown id gives (-1, -1).
	const QC_Vector2f building = myContext->GetBuildingPositionXZ(7);
	EXPECT_EQ(std::make_pair(building.x, building.y), std::make_pair(30.0f, 30.0f));
	const QC_Vector2f none = myContext->GetBuildingPositionXZ(8);
	EXPECT_EQ(std::make_pair(none.x, none.y), std::make_pair(-1.0f, -1.0f));
}

TEST_F(PL_CAI_PositionSearchTest, CirclesCountTheirRimAndTheDeepestWinsListAFirst)
{
	AddCircle(true, 0, 100.0f, 100.0f, 10.0f);
	AddCircle(false, 0, 110.0f, 100.0f, 10.0f);
	struct Case
	{
		const char* myName;
		f32 myX;
		bool myInA;
		bool myInB;
		f32 myDeepestX;
	};
	// The margin is the radius less the distance to the centre. At x 108 circle A has 10 - 8 = 2
	// and B has 10 - 2 = 8, so B wins. At 105 both have 5 and A, which is looked at first, stays.
	// At 110 the margin in A is 0, which still counts as inside.
	const Case cases[] = {
		{"on A's rim, B's centre", 110.0f, true, true, 110.0f},
		{"equal margins keep A", 105.0f, true, true, 100.0f},
		{"deeper in B", 108.0f, true, true, 110.0f},
		{"A's centre, B's rim", 100.0f, true, true, 100.0f},
		{"outside both", 130.0f, false, false, -1.0f},
	};
	for (const Case& c : cases)
	{
		const QC_Vector3f p(c.myX, 0.0f, 100.0f);
		EXPECT_EQ(myContext->IsInCircleA(0, p), c.myInA) << c.myName;
		EXPECT_EQ(myContext->IsInCircleB(0, p), c.myInB) << c.myName;
		EXPECT_EQ(myContext->IsInRestrictedCircle(p, 0), c.myInA || c.myInB) << c.myName;
		// The outputs start at -1 to show that a search without a hit leaves them alone.
		QC_Vector2f centre(-1.0f, -1.0f);
		f32 radius = -1.0f;
		EXPECT_EQ(myContext->FindDeepestCircle(p, centre, radius, 0), c.myDeepestX >= 0.0f) << c.myName;
		EXPECT_EQ(centre.x, c.myDeepestX) << c.myName;
		EXPECT_EQ(radius, c.myDeepestX >= 0.0f ? 10.0f : -1.0f) << c.myName;
	}
	// Both circles belong to category 0; the same point is not restricted for categories 1 and 5.
	EXPECT_FALSE(myContext->IsInRestrictedCircle(QC_Vector3f(100.0f, 0.0f, 100.0f), 1));
	EXPECT_FALSE(myContext->IsInRestrictedCircle(QC_Vector3f(100.0f, 0.0f, 100.0f), 5));
	// Both conditions count: the ground is free at either place, but x 100 lies in a circle.
	EXPECT_FALSE(myContext->IsFreeAndUnrestricted(locNoMover, QC_Vector3f(100.0f, 0.0f, 100.0f), 0));
	EXPECT_TRUE(myContext->IsFreeAndUnrestricted(locNoMover, QC_Vector3f(200.0f, 0.0f, 100.0f), 0));
}

TEST_F(PL_CAI_PositionSearchTest, SightLinesRiseByPathTypeAndBuildingAndModeTwoNeverTests)
{
	const s32 open = 20 * locSide + 20;
	const s32 onBuilding = 10 * locSide + 10;
	// The arguments are crossed: the first path type belongs to the second cell, which is the
	// seeing end, and the last path type to the first cell. The line thus starts on open ground at
	// (20 + 0.5) * 3 = 61.5 and ends on the building at (10 + 0.5) * 3 = 31.5.
	EXPECT_TRUE(myContext->LineOfSightBetweenCells(locNoMover, onBuilding, open, 1));
	ASSERT_EQ(myGame.mySights.size(), 1u);
	// No map: ground 0; no mover 18 + 1.5; infantry 0.5 + 1.5 + 1 on the building.
	EXPECT_EQ(myGame.mySights[0].myFrom, QC_Vector3f(61.5f, 19.5f, 61.5f));
	EXPECT_EQ(myGame.mySights[0].myTo, QC_Vector3f(31.5f, 3.0f, 31.5f));
	EXPECT_EQ(myGame.mySights[0].myBuildingFrom, -1);
	EXPECT_EQ(myGame.mySights[0].myBuildingTo, 7);
	struct Case
	{
		s32 myMode;
		s32 myCellS;
		bool myExpected;
		size_t mySightsAfter;
	};
	// The seeing end (S) west of x 110 sees.
	const Case cases[] = {{2, 100, true, 1}, {0, 20, true, 2}, {1, 20, false, 3}, {0, 100, false, 4}, {1, 100, true, 5}};
	for (const Case& c : cases)
	{
		EXPECT_EQ(myContext->CheckLineOfSight(open, 20 * locSide + c.myCellS, 0, c.myMode), c.myExpected) << c.myMode << " " << c.myCellS;
		EXPECT_EQ(myGame.mySights.size(), c.mySightsAfter) << c.myMode << " " << c.myCellS;
	}
}

TEST_F(PL_CAI_PositionSearchTest, TheRingSearchOffersMirrorCellsAndTakesWholePasses)
{
	// Around (150, 150), cell (50, 50), below 10 with step 2: (k, s) = (0, 0)
	// to quadrant 0 only, (0, 2) and (2, 0) mirrored into all four, (2, 2)
	// too far. Heights are all 0, so the lists keep their order.
	const QC_Vector3f centre(150.0f, 0.0f, 150.0f);
	struct Case
	{
		s32 myMaxCount;
		std::vector<std::pair<f32, f32>> myExpected;
	};
	// One cell stands for its mirrors when the distance is judged: (157.5, 157.5) is 10.6 from the
	// centre, so its mirror (145.5, 145.5) is missing too, though that lies 6.4 away. A mirror
	// across a zero offset falls onto its partner, and such doubles stay in the list. The maximum
	// stops further passes and not the one under way: asked for 5 points, the search gives 8 of
	// the 9.
	const Case cases[] = {
		{100, {{151.5f, 151.5f}, {145.5f, 151.5f}, {145.5f, 151.5f}, {157.5f, 151.5f}, {157.5f, 151.5f}, {151.5f, 157.5f}, {151.5f, 145.5f},
				  {151.5f, 145.5f}, {151.5f, 157.5f}}},
		// A pass is always completed.
		{5, {{151.5f, 151.5f}, {145.5f, 151.5f}, {145.5f, 151.5f}, {157.5f, 151.5f}, {157.5f, 151.5f}, {151.5f, 157.5f}, {151.5f, 145.5f},
				{151.5f, 145.5f}}},
	};
	for (const Case& c : cases)
	{
		PL_CAI_PositionSearch::Points points;
		points.Init(16, 64);
		// Id -1 asks for no particular terrain id; the ground here has id 1, and the search for id
		// 2 further down comes back empty.
		EXPECT_TRUE(PL_CAI_PositionSearch::GetPositionsInRing(*myContext, nullptr, &points, centre, 0.0f, 10.0f, locNoMover, -1, 2, c.myMaxCount,
			false));
		EXPECT_EQ(Pairs(points), c.myExpected) << c.myMaxCount;
	}
	// Cells: one per quadrant, the others lie within 3 cells of it; quadrants
	// 1 and 2 take the same cell.
	QC_GrowingArray<s32> cells;
	cells.Init(16, 64);
	PL_CAI_PositionSearch::GetPositionsInRingForCells(false, *myContext, cells, centre, 0.0f, 10.0f, locNoMover, 1);
	// Row 50 throughout: column 50 is the centre cell, 48 appears twice because two quadrants
	// mirror onto it, and 52 is the cell on the other side.
	const std::vector<s32> expectedCells = {50 * locSide + 50, 50 * locSide + 48, 50 * locSide + 48, 50 * locSide + 52};
	EXPECT_EQ(std::vector<s32>(cells.begin(), cells.end()), expectedCells);

	struct Empty
	{
		const char* myName;
		f32 myMaxRange;
		s32 myPathType;
		s32 myId;
		s32 myStep;
	};
	// Each case spoils one argument of a search that succeeds otherwise. With step 0 the offsets
	// could not advance, so the search has to end with nothing.
	const Empty empty[] = {
		{"a max range under one cell", 2.9f, locNoMover, -1, 2},
		{"another terrain id", 10.0f, locNoMover, 2, 2},
		{"a blocked path type", 10.0f, 0, -1, 2},
		{"step 0", 10.0f, locNoMover, -1, 0},
	};
	for (const Empty& e : empty)
	{
		PL_CAI_PositionSearch::Points points;
		points.Init(16, 64);
		PL_CAI_PositionSearch::GetPositionsInRing(*myContext, nullptr, &points, centre, 0.0f, e.myMaxRange, e.myPathType, e.myId, e.myStep, 100, false);
		EXPECT_EQ(points.Count(), 0) << e.myName;
	}
}

TEST_F(PL_CAI_PositionSearchTest, TheRingSearchLeavesBuildingCellsOut)
{
	QC_GrowingArray<s32> cells;
	cells.Init(16, 64);
	// The ring of 60 around (45, 45) covers the whole building, whose cells are free for the "no
	// mover" type; leaving them out is the search's own doing.
	PL_CAI_PositionSearch::GetPositionsInRing(*myContext, &cells, nullptr, QC_Vector3f(45.0f, 0.0f, 45.0f), 0.0f, 60.0f, locNoMover, 1, 2, 400, false);
	// Without this the loop below would pass on an empty list.
	ASSERT_GT(cells.Count(), 4);
	for (s32 cell : cells)
		EXPECT_EQ(myTerrain->GetBuildingAt(cell % locSide, cell / locSide), -1) << cell;
}

TEST_F(PL_CAI_PositionSearchTest, TheFilterDropsRestrictedHiddenAndUnseenCandidates)
{
	AddCircle(true, 1, 300.0f, 300.0f, 5.0f);
	const PL_CAI_AreaEntry areas[] = {
		{150.0f, 0.0f, 100.0f, 10.0f, 1},
		{130.0f, 0.0f, 100.0f, 15.0f, 1},
		// Another category: it would hide (100, 200).
		{100.0f, 0.0f, 150.0f, 10.0f, 2},
	};
	myContext->AddAreas(areas, 3);
	// From the reference (100, 100): (200, 100) lies behind the first areas,
	// (120, 100) in front but within 35 of the second, (100, 200) and (40,
	// 100) aside and behind, (300, 300) in a restricted circle.
	const PL_CAI_PositionSearch::Points candidates = MakePoints({{200.0f, 100.0f}, {120.0f, 100.0f}, {100.0f, 200.0f}, {40.0f, 100.0f}, {300.0f, 300.0f}});
	struct Case
	{
		const char* myName;
		bool myKeepAwayFlag;
		s32 mySightMode;
		f32 myClearBelowX;
		// Indices into the candidates, not positions: 1 is (120, 100), 2 is (100, 200) and 3 is
		// (40, 100). Candidate 0 is hidden and 4 is restricted.
		std::vector<s32> myKept;
		PL_CAI_PositionResult myResult;
	};
	// (120, 100) sits in cell column 40 (centre 121.5): it cannot see.
	const Case cases[] = {
		{"no sight test", false, 2, 110.0f, {1, 2, 3}, PL_CAI_POS_OK},
		// (100, 200) lies aside the second area, within 35 of its centre.
		{"keeping away", true, 2, 110.0f, {3}, PL_CAI_POS_OK},
		{"those that see", false, 0, 110.0f, {3, 2}, PL_CAI_POS_OK},
		{"those that do not see", false, 1, 110.0f, {1}, PL_CAI_POS_OK},
		{"none sees", false, 0, 0.0f, {}, PL_CAI_POS_LOSBLOCKED},
	};
	for (const Case& c : cases)
	{
		myGame.myClearBelowX = c.myClearBelowX;
		// The record is emptied for each case, so the check below speaks of this call alone: mode
		// 2 must not have asked for a line.
		myGame.mySights.clear();
		QC_GrowingArray<s32> kept;
		kept.Init(16, 64);
		EXPECT_EQ(PL_CAI_PositionSearch::FilterCandidates(nullptr, kept, *myContext, candidates, 100.0f, 100.0f, 1, locNoMover, 100.0f, 100.0f,
					  c.myKeepAwayFlag, c.mySightMode),
			c.myResult)
			<< c.myName;
		EXPECT_EQ(std::vector<s32>(kept.begin(), kept.end()), c.myKept) << c.myName;
		EXPECT_EQ(myGame.mySights.empty(), c.mySightMode == 2) << c.myName;
		// The reference cell is the fallback's, (100, 100) in cell 33.
		for (const SightGame::Sight& sight : myGame.mySights)
			EXPECT_EQ(std::make_pair(sight.myTo.x, sight.myTo.z), std::make_pair(100.5f, 100.5f)) << c.myName;
	}
	QC_GrowingArray<s32> kept;
	kept.Init(16, 64);
	// Both candidates fall before the sight test, one hidden and one restricted, so the code is
	// the plain blocked one and not that of a blocked sight.
	const PL_CAI_PositionSearch::Points hidden = MakePoints({{200.0f, 100.0f}, {300.0f, 300.0f}});
	EXPECT_EQ(PL_CAI_PositionSearch::FilterCandidates(nullptr, kept, *myContext, hidden, 100.0f, 100.0f, 1, locNoMover, 100.0f, 100.0f, false, 0),
		PL_CAI_POS_BLOCKED);
	// A from point with a negative x falls back too; another one is the reference.
	myGame.mySights.clear();
	// (60, 60) lies in cell 20, whose centre is 61.5; the lines must now end there instead of at
	// the fallback's 100.5.
	const QC_Vector2f from(60.0f, 60.0f);
	(void)PL_CAI_PositionSearch::FilterCandidates(&from, kept, *myContext, candidates, 100.0f, 100.0f, 1, locNoMover, 100.0f, 100.0f, false, 0);
	ASSERT_FALSE(myGame.mySights.empty());
	EXPECT_EQ(myGame.mySights[0].myTo.x, 61.5f);
}

TEST_F(PL_CAI_PositionSearchTest, CollectionsTakeEqualSharesUpToForty)
{
	PL_CAI_PositionSearch::Points areas[3];
	PL_CAI_PositionSearch::Points flat;
	flat.Init(16, 64);
	for (PL_CAI_PositionSearch::Points& area : areas)
		area.Init(16, 64);
	for (s32 a = 0; a < 3; ++a)
	{
		for (s32 i = 0; i < 20; ++i)
		{
			// x carries the area's number and y the place in its list, so a collected point still
			// tells where it came from.
			areas[a].Add(QC_Vector2f(f32(a), f32(i)));
			flat.Add(QC_Vector2f(f32(a), f32(i)));
		}
	}
	const PL_CAI_PositionSearch::Points* lists[3] = {&areas[0], &areas[1], &areas[2]};
	for (bool keepOrderFlag : {true, false})
	{
		PL_CAI_PositionSearch::Points out;
		out.Init(16, 64);
		PL_CAI_PositionSearch::CollectAreaPositions(lists, 3, flat, out, true, keepOrderFlag);
		// The limit of 40 over 3 areas gives 40 / 3 = 13 each, and 3 * 13 = 39; the remainder is
		// not handed out.
		ASSERT_EQ(out.Count(), 39) << keepOrderFlag;
		s32 perArea[3] = {0, 0, 0};
		for (const QC_Vector2f& p : out)
			++perArea[s32(p.x)];
		EXPECT_EQ(std::vector<s32>(perArea, perArea + 3), std::vector<s32>({13, 13, 13})) << keepOrderFlag;
		if (keepOrderFlag)
		{
			// In kept order the first area fills places 0 to 12, so place 13 holds the second
			// area's first point.
			EXPECT_EQ(std::make_pair(out[13].x, out[13].y), std::make_pair(1.0f, 0.0f));
		}
		out.SetSize(0);
		// With the flag for shares off, the full 40 come out.
		PL_CAI_PositionSearch::CollectAreaPositions(lists, 3, flat, out, false, keepOrderFlag);
		EXPECT_EQ(out.Count(), 40) << keepOrderFlag;
		out.SetSize(0);
		PL_CAI_PositionSearch::CollectPositions(flat, out, true, keepOrderFlag);
		ASSERT_EQ(out.Count(), 40) << keepOrderFlag;
		// Without kept order the points may come in any sequence, so both sides are compared
		// sorted. The flat list was filled in ascending order already, and its first 40 are all
		// the points of areas 0 and 1.
		std::vector<std::pair<f32, f32>> sorted = Pairs(out);
		std::sort(sorted.begin(), sorted.end());
		std::vector<std::pair<f32, f32>> firstForty = Pairs(flat);
		firstForty.resize(40);
		EXPECT_EQ(sorted, firstForty) << keepOrderFlag;
	}
}

TEST_F(PL_CAI_PositionSearchTest, FireSupportTakesTheCheapestCandidateBeyondTheMargin)
{
	// Unit at (400, 400), target (500, 400), range 100: margin 50.
	const PL_CAI_UnitPlace unit = {QC_Vector3f(400.0f, 0.0f, 400.0f), locNoMover, 1};
	struct Case
	{
		const char* myName;
		std::vector<std::pair<f32, f32>> myCandidates;
		bool myFartherFlag;
		bool myFound;
		std::pair<f32, f32> myExpected;
	};
	// The cost is the distance to the target beyond the margin plus the way from the unit. (420,
	// 400) is 80 from the target: 80 - 50 + 20 = 50. (430, 420) is 72.8 away and costs 22.8 + 36.1
	// = 58.9. (450, 400), exactly at 50, is not beyond the margin and serves as a fallback. (600,
	// 400) is 100 from the target, no nearer than the unit itself.
	const Case cases[] = {
		{"nearer: 30 + 20 beats 22.8 + 36.1", {{450.0f, 400.0f}, {430.0f, 420.0f}, {460.0f, 380.0f}, {420.0f, 400.0f}, {600.0f, 400.0f}}, false, true,
			{420.0f, 400.0f}},
		{"farther", {{450.0f, 400.0f}, {600.0f, 400.0f}, {380.0f, 400.0f}}, true, true, {380.0f, 400.0f}},
		{"none beyond the margin: the first kept", {{450.0f, 400.0f}, {460.0f, 380.0f}}, false, true, {450.0f, 400.0f}},
		{"none nearer", {{600.0f, 400.0f}}, false, false, {-7.0f, -7.0f}},
	};
	for (const Case& c : cases)
	{
		PL_CAI_PositionSearch::Points given;
		given.Init(16, 64);
		for (const auto& p : c.myCandidates)
			given.Add(QC_Vector2f(p.first, p.second));
		// The override goes in by pointer and stands in for the ring search, so each case chooses
		// among its own points; a null pointer brings the search back.
		myContext->SetCandidateOverride(&given);
		// The odd start value shows that a failed search does not write its output.
		QC_Vector2f out(-7.0f, -7.0f);
		EXPECT_EQ(PL_CAI_PositionSearch::FindFireSupportPosition(unit, *myContext, 500.0f, 400.0f, 100.0f, c.myFartherFlag, out), c.myFound) << c.myName;
		EXPECT_EQ(std::make_pair(out.x, out.y), c.myExpected) << c.myName;
	}
	// Without an override the ring between 50 and 80 of the unit is searched
	// (mirrored cells share their quadrant-0 cell's distance: within a cell).
	myContext->SetCandidateOverride(nullptr);
	QC_Vector2f out;
	ASSERT_TRUE(PL_CAI_PositionSearch::FindFireSupportPosition(unit, *myContext, 500.0f, 400.0f, 100.0f, false, out));
	const f32 fromUnit = std::sqrt((out.x - 400.0f) * (out.x - 400.0f) + (out.y - 400.0f) * (out.y - 400.0f));
	// The bounds are the ring's 50 and 80, each widened by one cell of 3.
	EXPECT_GT(fromUnit, 47.0f);
	EXPECT_LT(fromUnit, 83.0f);
}

TEST_F(PL_CAI_PositionSearchTest, RangeAndPlatoonPositionsAnswerTheirCodesAndFillUp)
{
	const QC_Vector3f centre(200.0f, 0.0f, 200.0f);
	PL_CAI_PositionSearch::Points out;
	out.Init(16, 64);
	EXPECT_EQ(PL_CAI_PositionSearch::GetPositionsForRange(-1, *myContext, out, centre, 0.0f, 60.0f, 0, locNoMover, centre, false, 2, false, nullptr),
		PL_CAI_POS_OK);
	EXPECT_EQ(out.Count(), 40);
	out.SetSize(0);
	// A range of 2 is less than one cell of 3, so the search itself yields no candidates. That has
	// its own code, different from the one for an empty override below.
	EXPECT_EQ(PL_CAI_PositionSearch::GetPositionsForRange(-1, *myContext, out, centre, 0.0f, 2.0f, 0, locNoMover, centre, false, 2, false, nullptr),
		PL_CAI_POS_PATHBLOCKED);
	// An empty override is never replaced by a search.
	PL_CAI_PositionSearch::Points none;
	none.Init(16, 64);
	myContext->SetCandidateOverride(&none);
	EXPECT_EQ(PL_CAI_PositionSearch::GetPositionsForRange(-1, *myContext, out, centre, 0.0f, 60.0f, 0, locNoMover, centre, false, 2, false, nullptr),
		PL_CAI_POS_BLOCKED);
	EXPECT_EQ(out.Count(), 0);

	// Hover units (2): one found point fills up to the wanted four.
	const PL_CAI_PositionSearch::Points one = MakePoints({{210.0f, 220.0f}});
	myContext->SetCandidateOverride(&one);
	QC_GrowingArray<PL_CAI_BuildingRecord> buildings;
	buildings.Init(16, 64);
	const PL_CAI_UnitPlace unit = {centre, 2, 0};
	EXPECT_EQ(PL_CAI_PositionSearch::GetPositionsForPlatoon(out, *myContext, buildings, centre, 0.0f, 60.0f, 0, 2, centre, 4, unit, false, 2, nullptr),
		PL_CAI_POS_OK);
	const std::vector<std::pair<f32, f32>> four(4, std::make_pair(210.0f, 220.0f));
	EXPECT_EQ(Pairs(out), four);
	out.SetSize(0);
	myContext->SetCandidateOverride(nullptr);
	// With the override gone the ring is searched for path type 2, which has no free ground on
	// this map without a mesh.
	EXPECT_EQ(PL_CAI_PositionSearch::GetPositionsForPlatoon(out, *myContext, buildings, centre, 0.0f, 60.0f, 0, 2, centre, 4, unit, false, 2, nullptr),
		PL_CAI_POS_PATHBLOCKED);
	// Other path types take the building in range first.
	EXPECT_EQ(PL_CAI_PositionSearch::GetPositionsForPlatoon(out, *myContext, buildings, QC_Vector3f(60.0f, 0.0f, 30.0f), 0.0f, 60.0f, 0, 1,
				  QC_Vector3f(60.0f, 0.0f, 30.0f), 1, unit, false, 2, nullptr),
		PL_CAI_POS_OK);
	// The building's middle (30, 30) is 30 from the centre and so within 60. It goes into the
	// building list, and no open positions are added beside it.
	ASSERT_EQ(buildings.Count(), 1);
	EXPECT_EQ(buildings[0].myId, 7u);
	EXPECT_EQ(out.Count(), 0);
}

// Given the bot's buildings, the house search offers those with a door that
// still stand, judged where the squad goes in: the terrain's own building
// is not among them, and a door outside a circle the building's place lies
// in passes.
TEST_F(PL_CAI_PositionSearchTest, TheHouseSearchOffersTheBotsStandingBuildingsWithADoorJudgedAtTheDoor)
{
	const TVNO_BuildingType house(QC_HashString("house"));
	PL_CAI_BuildingContainer buildings(nullptr);
	struct Listed
	{
		s32 myId;
		QC_Vector3f myPlace;
		bool myDoorFlag;
		bool myStandingFlag;
	};
	// 42 has a door and stands, 43 has no door, and 44 has a door but is reported at state 0,
	// which counts as no longer standing.
	const Listed listed[] = {
		{ 42, QC_Vector3f(90.0f, 0.0f, 30.0f), true, true },
		{ 43, QC_Vector3f(60.0f, 0.0f, 60.0f), false, true },
		{ 44, QC_Vector3f(30.0f, 0.0f, 90.0f), true, false },
	};
	for (const Listed& building : listed)
	{
		ASSERT_TRUE(buildings.CreateBuilding2(house, nullptr, building.myId, building.myPlace));
		// The door is 15 from the building's place, farther than the radius of 10 of the circle
		// laid around building 42's place below. Its door at (90, 45) is therefore outside a
		// circle whose centre is the place itself.
		const QC_Vector3f door(building.myPlace.x, 0.0f, building.myPlace.z + 15.0f);
		if (building.myDoorFlag)
		{
			ASSERT_TRUE(buildings.SetEntries(building.myId, &door, 1));
		}
		if (!building.myStandingFlag)
		{
			buildings.SetTerrainData(myTerrain.get());
			ASSERT_TRUE(buildings.ReportState(building.myId, 0));
		}
	}
	AddCircle(true, 0, 90.0f, 30.0f, 10.0f);
	const QC_Vector3f centre(60.0f, 0.0f, 30.0f);
	const PL_CAI_UnitPlace unit = { centre, 1, 0 };
	// Without the bot's buildings: the terrain's building 7, in range.
	QC_GrowingArray<PL_CAI_BuildingRecord> found;
	found.Init(16, 64);
	PL_CAI_PositionSearch::Points out;
	out.Init(16, 64);
	ASSERT_EQ(PL_CAI_PositionSearch::GetPositionsForPlatoon(out, *myContext, found, centre, 0.0f, 80.0f, 0, 1, centre, 1, unit, false, 2, nullptr),
		PL_CAI_POS_OK);
	ASSERT_EQ(found.Count(), 1);
	EXPECT_EQ(found[0].myId, 7u);

	// The call below repeats the one above argument for argument, so the change from building 7 to
	// 42 comes from this list alone. Building 7 is still in range but is no longer offered.
	myContext->SetEnterableBuildings(&buildings);
	found.SetSize(0);
	out.SetSize(0);
	ASSERT_EQ(PL_CAI_PositionSearch::GetPositionsForPlatoon(out, *myContext, found, centre, 0.0f, 80.0f, 0, 1, centre, 1, unit, false, 2, nullptr),
		PL_CAI_POS_OK);
	ASSERT_EQ(found.Count(), 1);
	EXPECT_EQ(found[0].myId, 42u);
	// The place the squad is sent to is the building's own.
	EXPECT_EQ(found[0].myPosition, listed[0].myPlace);
	EXPECT_EQ(out.Count(), 0);
}

TEST_F(PL_CAI_PositionSearchTest, HighGroundNeedsACorridorWithLengthAndWidth)
{
	QC_GrowingArray<PL_CAI_QuadrantCandidate> records;
	records.Init(16, 64);
	PL_CAI_PositionSearch::Points points;
	points.Init(16, 64);
	struct Case
	{
		const char* myName;
		QC_Vector2f myTo;
		f32 myWidth;
		s32 myCount;
	};
	// The corridor starts at (300, 300), and each case sets one measure to zero while the other
	// two stay usable. Nothing may be added to either list.
	const Case cases[] = {
		{"length 0", QC_Vector2f(300.0f, 300.0f), 30.0f, 5},
		{"width 0", QC_Vector2f(600.0f, 300.0f), 0.0f, 5},
		{"count 0", QC_Vector2f(600.0f, 300.0f), 30.0f, 0},
	};
	for (const Case& c : cases)
	{
		PL_CAI_PositionSearch::FindHighGroundInCorridor(*myContext, QC_Vector2f(300.0f, 300.0f), c.myTo, c.myWidth, c.myCount, records, points);
		EXPECT_EQ(records.Count(), 0) << c.myName;
		EXPECT_EQ(points.Count(), 0) << c.myName;
	}
}

TEST(PL_CAI_PositionSearchHarborTest, RingCellsBehindABuildingAreLeftOutButForTheNoMoverType)
{
	LogCapture log;
	TVNO_NavMeshManager* mesh = PL_CAI_LoadHarborMesh();
	ASSERT_NE(mesh, nullptr) << log.Joined();
	// The pier at (415.5, 1201.5), 30 long and 6 wide, in the lake: blocked
	// for infantry, a building here; amphibians (2) swim around it.
	PL_CAI_TerrainSource source = PL_CAI_SquareMapSource(1536.0f, mesh);
	const PL_CAI_TestBuilding pier(55, 400.5f, 1198.5f, 430.5f, 1204.5f);
	pier.AddTo(source);
	std::unique_ptr<PL_CAI_TerrainData> terrain = PL_CAI_MakeTestTerrain(source);
	ASSERT_NE(terrain, nullptr);
	// No circles and no game are given: this test calls the ring search and the terrain's own line
	// test, which do without them here.
	PL_CAI_TerrainQueryContext context({nullptr, terrain.get()}, nullptr);
	// The point lies 10.5 beyond the pier's edge at 1204.5, so a ring from 15 to 30 reaches across
	// the pier to its far side.
	const QC_Vector3f north(415.5f, 0.0f, 1215.0f);
	// The cells are 1536 / 513 wide here, slightly less than 3, so the indices are worked out from
	// the terrain's own width. The test has a meaning only if the pier was entered as a building.
	ASSERT_NE(terrain->GetBuildingAt(s32(415.5f / terrain->GetCellWidth()), s32(1201.5f / terrain->GetCellWidth())), -1);
	for (s32 pathType : {2, locNoMover})
	{
		QC_GrowingArray<s32> cells;
		cells.Init(16, 64);
		PL_CAI_PositionSearch::GetPositionsInRing(context, &cells, nullptr, north, 15.0f, 30.0f, pathType, -1, 2, 400, false);
		s32 behind = 0;
		for (s32 cell : cells)
		{
			const QC_Vector2f centre = context.CentreOf(cell % locSide, cell / locSide);
			// The line from the cell to the ring's centre is checked independently of the search:
			// for path type 2 none may cross the pier.
			const bool crossesFlag = terrain->LineCrossesBuilding(centre.x, centre.y, north.x, north.z, -1, -1);
			behind += crossesFlag ? 1 : 0;
			if (pathType == 2)
			{
				EXPECT_FALSE(crossesFlag) << cell;
			}
		}
		if (pathType == locNoMover)
		{
			// The "no mover" type must get at least one cell behind the pier, which proves that
			// the ring does reach there and that the amphibians' list was really thinned.
			EXPECT_GT(behind, 0);
		}
		EXPECT_GT(cells.Count(), 4) << pathType;
	}
	TVNO_NavMeshManager::Destroy();
	QC_ImageFactory::Destroy();
}
