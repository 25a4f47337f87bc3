/*
 * Checks a grid that lists each object in all the cells its bounds touch and finds objects by
 * sphere, circle, radius or segment. Adding an object also stores its cell range in the object
 * itself, and later moves and removals go by that record, so the tests compare records with what
 * the cells really list. Global objects belong to no cell and are appended after the cell objects
 * whatever their distance. Init has to succeed before anything can be listed. The closing test
 * compares the three finds with a plain loop over thousands of random objects.
 */
#include "QM_NonExclusivePGrid.h"

#include "GridTestObject.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <iterator>
#include <limits>
#include <random>
#include <utility>
#include <vector>

// GoogleTest finds this through the namespace of the argument type, so it has to stay outside the
// unnamed namespace below. Without it a failed comparison would not show the ranges as rows and
// columns.
void PrintTo(const QM_GridCellRange& aRange, std::ostream* aStream)
{
	*aStream << "rows " << aRange.myFirstRow << ".." << aRange.myLastRow << ", columns " << aRange.myFirstColumn << ".." << aRange.myLastColumn;
}

namespace
{
	typedef GridTestObject Object;
	typedef GridTestResult Result;
	// The 1 selects the slot of myCellRanges that this grid reads and writes; the tests look at
	// the same slot.
	typedef QM_NonExclusivePGrid<Object*, 1> Grid;

	constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
	constexpr float INFINITE = std::numeric_limits<float>::infinity();

	// 48 cells over x in [0, 470] and z in [0, 940]: cells of 10 along x and
	// 20 along z, so that a swapped axis shows.
	void SetUp48(Grid& aGrid) { ASSERT_TRUE(aGrid.Init(0.0f, 0.0f, 470.0f, 940.0f)); }

	// What one cell lists: a segment that starts and ends in the cell visits
	// only that cell, and takes no distance into account.
	std::vector<Object*> CellItems(const Grid& aGrid, s32 aRow, s32 aColumn)
	{
		// The middle of the cell: row 10, column 5 gives (105, 0, 110). The segment query appends
		// global objects and leaves out objects being removed, so this helper shows a cell's full
		// list just in tests that have neither.
		const QC_Vector3f point(aRow * 10.0f + 5.0f, 0.0f, aColumn * 20.0f + 10.0f);
		Result result = MakeResult();
		aGrid.CollectAlongSegment(point, point, result);
		return Items(result);
	}

	// The cells of the 48-cell grid that list aObject.
	std::vector<std::pair<s32, s32>> CellsListing(const Grid& aGrid, Object* aObject)
	{
		// Asks each of the 48 by 48 cells in turn, so it depends on nothing the object has
		// recorded about itself. The cells come row by row, the order of CellsOf, and the two
		// results can be compared directly.
		std::vector<std::pair<s32, s32>> cells;
		for (s32 row = 0; row < 48; ++row)
		{
			for (s32 column = 0; column < 48; ++column)
			{
				const std::vector<Object*> items = CellItems(aGrid, row, column);
				if (std::count(items.begin(), items.end(), aObject) > 0)
					cells.push_back({row, column});
			}
		}
		return cells;
	}

	// The empty record {0, 0, -1, -1} gives no cells, since its last row lies before its first.
	std::vector<std::pair<s32, s32>> CellsOf(const QM_GridCellRange& aRange)
	{
		std::vector<std::pair<s32, s32>> cells;
		for (s32 row = aRange.myFirstRow; row <= aRange.myLastRow; ++row)
		{
			for (s32 column = aRange.myFirstColumn; column <= aRange.myLastColumn; ++column)
				cells.push_back({row, column});
		}
		return cells;
	}

	enum Query
	{
		SPHERE,
		CIRCLE,
		RADIUS,
	};

	// The finds append to aResult without clearing it, which the tests that pass a partly filled
	// result depend on.
	void Find(const Grid& aGrid, Query aQuery, Result& aResult, const QC_Vector3f& aCentre, float aRadius)
	{
		switch (aQuery)
		{
			case SPHERE: aGrid.FindInSphere(aResult, aCentre, aRadius); break;
			case CIRCLE: aGrid.FindInCircle(aResult, aCentre, aRadius); break;
			case RADIUS: aGrid.FindInRadius(aResult, aCentre, aRadius); break;
		}
	}
}

// The extent is divided by one less than the number of cells, 470 / 47 = 10, so the last cell
// begins at the maximum. That is why x = 470 still lies in row 47, while 485 gives 48.5 and
// misses.
TEST(QM_NonExclusivePGrid, CellRangeOfBoundsTruncatesTowardZeroAndClampsToTheGrid)
{
	const struct
	{
		const char* name;
		// Truncation makes cell 0 reach almost a whole cell below the origin. Bounds around -14
		// with half size 5 end at -9, and -0.9 truncates to 0; bounds around -15 end at -10, which
		// gives -1 and misses.
		float centreX, centreZ, halfX, halfZ;
		bool foundFlag;
		QM_GridCellRange range;
	} cases[] = {
		{"radius 15 at x = 25 covers rows 1 to 4", 25, 25, 15, 15, true, {1, 0, 4, 2}},
		{"a point on the maximum lies in the last cell", 470, 940, 0, 0, true, {47, 47, 47, 47}},
		{"a point left of the origin truncates into cell 0", -5, -5, 0, 0, true, {0, 0, 0, 0}},
		{"bounds ending less than a cell left of the origin still touch cell 0", -14, 10, 5, 0, true, {0, 0, 0, 0}},
		{"bounds ending a cell left of the origin miss", -15, 10, 5, 0, false, {}},
		{"bounds entirely left of the origin miss", -30, 10, 5, 5, false, {}},
		{"bounds entirely below the z origin miss", 10, -50, 5, 5, false, {}},
		{"a point past the maximum misses", 485, 10, 0, 0, false, {}},
		{"bounds reaching back over the maximum are clamped", 485, 10, 10, 0, true, {47, 0, 47, 0}},
		{"bounds over the whole grid are clamped on every side", 235, 470, 1000, 1000, true, {0, 0, 47, 47}},
		{"box half sizes differ per axis", 100, 100, 5, 30, true, {9, 3, 10, 6}},
	};
	Grid grid;
	SetUp48(grid);
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		// Filled with values that no case expects, so a field left unwritten on success shows.
		// After a miss the range is not looked at.
		QM_GridCellRange range = {-7, -7, -7, -7};
		ASSERT_EQ(grid.GetCellRange(c.centreX, c.centreZ, c.halfX, c.halfZ, range), c.foundFlag);
		if (c.foundFlag)
		{
			EXPECT_EQ(range, c.range);
		}
	}
}

TEST(QM_NonExclusivePGrid, ObjectBoundsAreTheRadiusForCirclesAndTheHalfExtentsForBoxes)
{
	const struct
	{
		const char* name;
		Object object;
		// For the circle, 25 - 15 = 10 and 25 + 15 = 40: rows 1 to 4 with cells of 10, columns 0
		// to 2 with cells of 20.
		QM_GridCellRange range;
	} cases[] = {
		{"circle of radius 15 at (25, 25)", Object(25, 0, 25, 15), {1, 0, 4, 2}},
		{"box 5 by 30 at (25, 25) ignores its radius", Object::Box(25, 25, 5, 30), {2, 0, 3, 2}},
		{"box without extent is its position's cell", Object::Box(123, 456, 0, 0), {12, 22, 12, 22}},
	};
	Grid grid;
	SetUp48(grid);
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		// The table is const and the grid works with pointers to non-const objects, hence the
		// copy.
		Object object = c.object;
		QM_GridCellRange range;
		ASSERT_TRUE(grid.GetCellRangeForObject(&object, range));
		EXPECT_EQ(range, c.range);
	}
}

TEST(QM_NonExclusivePGrid, AddListsTheObjectInExactlyTheCellsOfItsStoredRange)
{
	Grid grid;
	SetUp48(grid);
	Object circle(25, 0, 25, 15);
	Object box = Object::Box(300, 700, 12, 45);
	grid.Add(&circle);
	grid.Add(&box);

	EXPECT_EQ(circle.myCellRanges[1], (QM_GridCellRange{1, 0, 4, 2}));
	// x runs from 288 to 312, which is rows 28 to 31, and z from 655 to 745, which is columns 32
	// to 37.
	EXPECT_EQ(box.myCellRanges[1], (QM_GridCellRange{28, 32, 31, 37}));
	// Only this grid's record is written.
	EXPECT_EQ(circle.myCellRanges[0], (QM_GridCellRange{10, 10, 10, 10}));
	EXPECT_EQ(circle.myCellRanges[2], (QM_GridCellRange{10, 10, 10, 10}));

	EXPECT_EQ(CellsListing(grid, &circle), CellsOf(circle.myCellRanges[1]));
	EXPECT_EQ(CellsListing(grid, &box), CellsOf(box.myCellRanges[1]));
}

TEST(QM_NonExclusivePGrid, BoundsThatMissTheGridListNothingUntilMovedOntoIt)
{
	Grid grid;
	SetUp48(grid);
	Object object(-30, 0, 100, 5);
	grid.Add(&object);
	// The empty range: a loop from first to last does nothing, so an object off the grid needs no
	// separate flag.
	EXPECT_EQ(object.myCellRanges[1], (QM_GridCellRange{0, 0, -1, -1}));
	EXPECT_TRUE(CellsListing(grid, &object).empty());
	Result result = MakeResult();
	// The circle reaches x = 20 and so covers cells of the grid, and the object lies at its very
	// centre. It is still not found, because no cell lists it.
	grid.FindInCircle(result, object.myPosition, 50.0f);
	EXPECT_TRUE(Items(result).empty());

	object.myPosition.x = 25.0f;
	grid.Move(&object);
	// x from 20 to 30 gives rows 2 and 3, and z from 95 to 105 gives columns 4 and 5.
	EXPECT_EQ(object.myCellRanges[1], (QM_GridCellRange{2, 4, 3, 5}));
	EXPECT_EQ(CellsListing(grid, &object), CellsOf(object.myCellRanges[1]));
	grid.FindInCircle(result, QC_Vector3f(25, 0, 100), 1.0f);
	EXPECT_EQ(Items(result), std::vector<Object*>{&object});
}

TEST(QM_NonExclusivePGrid, MoveWithinTheSameCellsLeavesTheCellsAlone)
{
	Grid grid;
	SetUp48(grid);
	// Both circles fit inside cell (10, 5): x stays within 104 to 107 and z, divided by 20,
	// truncates to 5.
	Object first(105, 0, 105, 1);
	Object second(106, 0, 106, 1);
	grid.Add(&first);
	grid.Add(&second);
	ASSERT_EQ(CellItems(grid, 10, 5), (std::vector<Object*>{&first, &second}));

	// A relisting would put the moved object behind the other one.
	first.myPosition.Set(107, 50, 108);
	grid.Move(&first);
	EXPECT_EQ(CellItems(grid, 10, 5), (std::vector<Object*>{&first, &second}));

	first.myPosition.Set(305, 0, 405);
	grid.Move(&first);
	// Once the range differs, the object has to leave its old cell as well as enter the new one;
	// the next two checks cover both halves.
	EXPECT_EQ(first.myCellRanges[1], (QM_GridCellRange{30, 20, 30, 20}));
	EXPECT_EQ(CellItems(grid, 10, 5), std::vector<Object*>{&second});
	EXPECT_EQ(CellsListing(grid, &first), CellsOf(first.myCellRanges[1]));
}

TEST(QM_NonExclusivePGrid, RemoveTakesTheObjectOutOfEveryCellAndKeepsTheOthers)
{
	Grid grid;
	SetUp48(grid);
	// From 93 to 117 on both axes: rows 9 to 11 and columns 4 to 5, which makes the six cells
	// checked below.
	Object wide(105, 0, 105, 12);
	Object a(104, 0, 104);
	Object b(106, 0, 106);
	grid.Add(&wide);
	grid.Add(&a);
	grid.Add(&b);
	ASSERT_EQ(CellItems(grid, 10, 5), (std::vector<Object*>{&wide, &a, &b}));
	ASSERT_EQ(CellsListing(grid, &wide).size(), 6u);

	// The cell's last entry takes the removed one's place.
	grid.Remove(&wide);
	EXPECT_EQ(CellItems(grid, 10, 5), (std::vector<Object*>{&b, &a}));
	EXPECT_TRUE(CellsListing(grid, &wide).empty());
	Result result = MakeResult();
	grid.FindInCircle(result, wide.myPosition, 20.0f);
	std::vector<Object*> found = Items(result);
	// Sorted by address, as the order in which the two are found is not the point here.
	std::sort(found.begin(), found.end());
	std::vector<Object*> expected = {&a, &b};
	std::sort(expected.begin(), expected.end());
	EXPECT_EQ(found, expected);
}

TEST(QM_NonExclusivePGrid, OccupiedCellsAreThoseOfTheListedObjectsAfterAddsMovesAndRemoves)
{
	Grid grid;
	SetUp48(grid);
	// wide covers rows 9..11 and columns 4..5, sharing cell (10, 5) with a
	// and b; box lies elsewhere.
	Object objects[] = {Object(105, 0, 105, 12), Object(104, 0, 104), Object(106, 0, 106), Object::Box(300, 700, 12, 45)};
	enum Action
	{
		ADD,
		MOVE,
		REMOVE,
	};
	const struct
	{
		Action myAction;
		s32 myObject;
		QC_Vector3f myPosition; // for MOVE
	} steps[] = {
		{ADD, 0, {}},
		{ADD, 1, {}},
		{ADD, 2, {}},
		{ADD, 3, {}},
		// A cell another object still lists stays occupied.
		{REMOVE, 0, {}},
		{MOVE, 1, {305, 0, 405}},
		// Off the grid and back onto it.
		{MOVE, 3, {-500, 0, 700}},
		{MOVE, 3, {20, 0, 30}},
		{ADD, 0, {}},
		{REMOVE, 2, {}},
		{REMOVE, 0, {}},
		{REMOVE, 1, {}},
		{REMOVE, 3, {}},
	};
	// Needed beside the records, because the record an object is constructed with names cell (10,
	// 10). Without this flag the test would expect that cell to be occupied before the object is
	// added.
	std::vector<bool> listed(std::size(objects), false);
	for (size_t i = 0; i < std::size(steps); ++i)
	{
		Object& object = objects[steps[i].myObject];
		switch (steps[i].myAction)
		{
		case ADD:
			grid.Add(&object);
			listed[steps[i].myObject] = true;
			break;
		case MOVE:
			object.myPosition = steps[i].myPosition;
			// The object stays listed while it is off the grid; its record is then empty, so it
			// adds no expected cells until it moves back.
			grid.Move(&object);
			break;
		case REMOVE:
			grid.Remove(&object);
			listed[steps[i].myObject] = false;
			break;
		}
		for (s32 row = 0; row < 48; ++row)
		{
			for (s32 column = 0; column < 48; ++column)
			{
				bool expected = false;
				for (size_t k = 0; k < std::size(objects); ++k)
				{
					const QM_GridCellRange& range = objects[k].myCellRanges[1];
					// A cell counts as occupied when at least one listed object's record covers
					// it, so removing one of several objects that share it must not clear it. The
					// whole grid is compared after each step, which also catches a cell left
					// marked by an earlier one.
					expected = expected || (listed[k] && row >= range.myFirstRow && row <= range.myLastRow && column >= range.myFirstColumn &&
												  column <= range.myLastColumn);
				}
				ASSERT_EQ(grid.IsCellOccupied(row, column), expected) << "step " << i << ", cell (" << row << ", " << column << ")";
			}
		}
	}
}

TEST(QM_NonExclusivePGrid, AnObjectListedInSeveralCellsIsReturnedOnce)
{
	Grid grid;
	SetUp48(grid);
	// Rows 0 and 1, columns 0 and 1.
	Object spanning(10, 0, 20, 1);
	grid.Add(&spanning);
	ASSERT_EQ(CellsListing(grid, &spanning).size(), 4u);
	// Never added to the grid. It just stands in the result beforehand and has to keep its place
	// in front.
	Object earlier(400, 0, 400);

	for (Query query : {SPHERE, CIRCLE, RADIUS})
	{
		SCOPED_TRACE(query);
		Result result = MakeResult();
		Find(grid, query, result, QC_Vector3f(10, 0, 20), 30.0f);
		EXPECT_EQ(Items(result), std::vector<Object*>{&spanning});

		// Nor is it added again to a result that already holds it.
		Result held = MakeResult();
		held.Add(&earlier);
		held.Add(&spanning);
		Find(grid, query, held, QC_Vector3f(10, 0, 20), 30.0f);
		EXPECT_EQ(Items(held), (std::vector<Object*>{&earlier, &spanning}));
	}
}

TEST(QM_NonExclusivePGrid, ManyFoundObjectsComeOnceInTheOrderOfTheirFirstCell)
{
	// Objects spanning up to three by three cells, more of them found than a
	// short run; the result already holds some, and a null.
	Grid grid;
	SetUp48(grid);
	std::vector<Object> objects;
	// Eight objects to a row, 6 apart in x and 11 apart in z, with radii of 0, 4, 8 and 12 in
	// turn. The larger ones are listed in several cells, so a query meets them repeatedly.
	for (s32 i = 0; i < 60; ++i)
		objects.emplace_back(float(i % 8) * 6.0f + 3.0f, float(i % 3), float(i / 8) * 11.0f + 4.0f, float(i % 4) * 4.0f);
	for (Object& object : objects)
		grid.Add(&object);
	Object outside(400, 0, 400);
	const QC_Vector3f centre(20, 0, 40);

	for (Query query : {SPHERE, CIRCLE, RADIUS})
	{
		for (s32 heldCount : {0, 5})
		{
			SCOPED_TRACE(testing::Message() << "query " << query << ", held " << heldCount);
			// What adding each object of each cell with AddUnique gives,
			// the cells row by row, column by column.
			std::vector<Object*> expected;
			Result result = MakeResult();
			if (heldCount > 0)
			{
				// Five entries, to match the held count: one object from outside the grid, a null,
				// and one object held twice. A find has to leave all of them as they are, the
				// duplicate included, and must not add the held objects again.
				for (Object* held : {&outside, static_cast<Object*>(nullptr), &objects[9], &objects[30], &objects[9]})
				{
					expected.push_back(held);
					result.Add(held);
				}
			}
			const float radius = 24.0f;
			QM_GridCellRange range;
			// The bounds of the query, from -4 to 44 in x and 16 to 64 in z, cover rows 0 to 4 and
			// columns 0 to 3. The expected order follows from walking these cells.
			ASSERT_TRUE(grid.GetCellRange(centre.x, centre.z, radius, radius, range));
			for (const std::pair<s32, s32>& cell : CellsOf(range))
			{
				for (Object* object : CellItems(grid, cell.first, cell.second))
				{
					const float dx = object->myPosition.x - centre.x;
					const float dy = object->myPosition.y - centre.y;
					const float dz = object->myPosition.z - centre.z;
					const float distance2 = dx * dx + dz * dz + (query == CIRCLE ? 0.0f : dy * dy);
					// Searching the whole list is the slow form of adding uniquely: an object
					// keeps the place of the first cell that lists it.
					if (distance2 <= radius * radius && std::find(expected.begin(), expected.end(), object) == expected.end())
						expected.push_back(object);
				}
			}
			// Guards the test itself, as a small result would not exercise the handling of longer
			// ones.
			ASSERT_GT(expected.size(), 20u);
			Find(grid, query, result, centre, radius);
			EXPECT_EQ(Items(result), expected);
		}
	}
}

TEST(QM_NonExclusivePGrid, QueriesIncludeTheBoundaryAndMeasureOnThePlaneOrInSpace)
{
	const struct
	{
		const char* name;
		Query query;
		// The offsets are built on 3, 4 and 5, whose squares are exact: 9 + 16 = 25 lies on the
		// boundary and has to count as inside.
		QC_Vector3f offset;
		float radius;
		bool foundFlag;
	} cases[] = {
		{"circle ignores height", CIRCLE, {3, 100, 4}, 5, true},
		{"sphere counts height", SPHERE, {3, 100, 4}, 5, false},
		{"radius query counts height", RADIUS, {3, 100, 4}, 5, false},
		{"sphere boundary is included", SPHERE, {0, 3, 4}, 5, true},
		{"radius query boundary is included", RADIUS, {3, 4, 0}, 5, true},
		{"circle boundary is included", CIRCLE, {-3, 0, -4}, 5, true},
		{"just past the circle", CIRCLE, {3, 0, 4.01f}, 5, false},
		{"radius 0 finds an object at the centre", SPHERE, {0, 0, 0}, 0, true},
	};
	const QC_Vector3f centre(200, 10, 400);
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		Grid grid;
		SetUp48(grid);
		// The object's own radius of 0.5 decides its cells but not the distance: at an offset of
		// (3, 4.01) its circle reaches into the query, yet it is not found, because its position
		// lies outside.
		Object object(centre.x + c.offset.x, centre.y + c.offset.y, centre.z + c.offset.z, 0.5f);
		grid.Add(&object);
		Result result = MakeResult();
		Find(grid, c.query, result, centre, c.radius);
		EXPECT_EQ(result.Count(), c.foundFlag ? 1 : 0);
	}
}

TEST(QM_NonExclusivePGrid, EachQuerySkipsItsOwnKindOfObjectInCellsAndGlobalsAlike)
{
	// Removing objects are skipped by every query but FindInRadius, which
	// skips disabled objects instead.
	const struct
	{
		const char* name;
		bool removingFlag;
		bool disabledFlag;
		bool sphereFlag;
		bool circleFlag;
		bool radiusFlag;
		bool segmentFlag;
	} cases[] = {
		{"plain", false, false, true, true, true, true},
		{"being removed", true, false, false, false, true, false},
		{"disabled", false, true, true, true, false, true},
		{"both", true, true, false, false, false, false},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		Grid grid;
		SetUp48(grid);
		Object inCell(100, 0, 100, 2);
		// Far outside both the grid and the query. It is still returned, as global objects are
		// tested for their flags and not for distance.
		Object global(-1000, 0, -1000);
		for (Object* object : {&inCell, &global})
		{
			object->myRemovingFlag = c.removingFlag;
			object->myDisabledFlag = c.disabledFlag;
		}
		Object plain(101, 0, 101);
		grid.Add(&inCell);
		grid.Add(&plain);
		grid.GetGlobalObjects().Add(&global);

		const std::vector<Object*> returned = {&inCell, &plain, &global};
		// plain has neither flag set and remains in each result, so a skipped object can be told
		// from a query that found nothing.
		const std::vector<Object*> skipped = {&plain};
		const QC_Vector3f centre(100, 0, 100);
		const std::pair<Query, bool> finds[] = {{SPHERE, c.sphereFlag}, {CIRCLE, c.circleFlag}, {RADIUS, c.radiusFlag}};
		for (const auto& [query, foundFlag] : finds)
		{
			SCOPED_TRACE(query);
			Result result = MakeResult();
			Find(grid, query, result, centre, 10.0f);
			// Cell objects first, then the global objects.
			EXPECT_EQ(Items(result), foundFlag ? returned : skipped);
		}
		Result result = MakeResult();
		grid.CollectAlongSegment(centre, QC_Vector3f(130, 0, 100), result);
		EXPECT_EQ(Items(result), c.segmentFlag ? returned : skipped);
	}
}

TEST(QM_NonExclusivePGrid, SegmentWalkVisitsTheBresenhamCellsAndTheCornerCells)
{
	typedef std::vector<std::pair<s32, s32>> Cells;
	const struct
	{
		const char* name;
		// At a diagonal step the walk visits both neighbours before the next cell, first the one
		// along the longer axis. From (1, 0) to (2, 1) it takes (2, 0) and then (1, 1); in the
		// steep case from (0, 1) to (1, 2) it takes (0, 2) first.
		float fromX, fromZ, toX, toZ;
		Cells cells;
	} cases[] = {
		{"one cell", 25, 35, 28, 32, {{2, 3}}},
		{"along x", 15, 25, 45, 25, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
		{"along x backwards", 45, 25, 15, 25, {{4, 2}, {3, 2}, {2, 2}, {1, 2}}},
		{"diagonal visits both cells at each corner", 5, 5, 25, 25, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}, {2, 2}}},
		{"shallow in z", 5, 5, 35, 15, {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {2, 1}, {3, 1}}},
		{"steep in z walks along z", 5, 5, 15, 35, {{0, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}, {1, 3}}},
		{"cells before the grid are skipped", -25, 15, 25, 15, {{0, 1}, {1, 1}, {2, 1}}},
		{"beside the grid", 15, -50, 45, -50, {}},
		{"far beyond both ends", -1.0e8f, 35, 1.0e8f, 35, {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}}},
		{"far beyond both ends backwards", 1.0e8f, 35, -1.0e8f, 35, {{7, 3}, {6, 3}, {5, 3}, {4, 3}, {3, 3}, {2, 3}, {1, 3}, {0, 3}}},
		{"far diagonal", -1.0e6f, -1.0e6f, 1.0e6f, 1.0e6f,
			{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}, {2, 2}, {3, 2}, {2, 3}, {3, 3}, {4, 3}, {3, 4}, {4, 4}, {5, 4}, {4, 5}, {5, 5},
				{6, 5}, {5, 6}, {6, 6}, {7, 6}, {6, 7}, {7, 7}}},
	};
	// 8 cells of 10 a side, one point object at the centre of each.
	Grid grid;
	ASSERT_TRUE(grid.Init(0.0f, 0.0f, 70.0f, 70.0f, 8));
	// The grid keeps pointers to the objects, and a deque does not move its elements when it grows
	// at the end, as a vector may.
	std::deque<Object> objects;
	for (s32 row = 0; row < 8; ++row)
	{
		for (s32 column = 0; column < 8; ++column)
		{
			objects.emplace_back(row * 10.0f + 5.0f, 0.0f, column * 10.0f + 5.0f);
			grid.Add(&objects.back());
		}
	}
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		Result result = MakeResult();
		grid.CollectAlongSegment(QC_Vector3f(c.fromX, 0, c.fromZ), QC_Vector3f(c.toX, 0, c.toZ), result);
		Cells cells;
		// One object stands for one cell, so the order of the objects is the order of the walk.
		// The cell follows from the position: 35 / 10 = 3.
		for (Object* object : Items(result))
			cells.push_back({s32(object->myPosition.x) / 10, s32(object->myPosition.z) / 10});
		EXPECT_EQ(cells, c.cells);
	}
}

TEST(QM_NonExclusivePGrid, VisitingAlongASegmentOffersTheCollectedObjectsInOrderAndStopsWhereAsked)
{
	// 8 cells of 10 a side; boxes spanning several cells, overlapping each
	// other, one being removed, and a global object.
	Grid grid;
	ASSERT_TRUE(grid.Init(0.0f, 0.0f, 70.0f, 70.0f, 8));
	std::deque<Object> objects;
	objects.push_back(Object::Box(25, 25, 12, 12)); // cells 1..3 x 1..3
	objects.push_back(Object::Box(30, 45, 4, 14)); // 2..3 x 3..5
	objects.push_back(Object::Box(55, 15, 14, 4)); // 4..6 x 1
	objects.push_back(Object(65, 0, 65, 2)); // 6 x 6
	objects.push_back(Object::Box(15, 55, 14, 14)); // 0..2 x 4..6, being removed
	objects.push_back(Object::Box(45, 35, 3, 3)); // 4 x 3
	for (Object& object : objects)
		grid.Add(&object);
	// Set after the object was added, so its cells still list it and the walk has to pass over it.
	objects[4].myRemovingFlag = true;
	Object global(500, 0, 500);
	(void)grid.GetGlobalObjects().Add(&global);

	const struct
	{
		float fromX, fromZ, toX, toZ;
	} segments[] = {
		{5, 5, 75, 75}, {75, 75, 5, 5}, {5, 35, 75, 35}, {35, 5, 35, 75}, {5, 65, 65, 5}, {65, 5, 5, 65}, {15, 5, 45, 75},
		{5, 45, 75, 15}, {25, 25, 25, 25}, {-30, 40, 100, 20}, {5, 75, 15, 75},
	};
	for (const auto& c : segments)
	{
		const QC_Vector3f from(c.fromX, 0, c.fromZ);
		const QC_Vector3f to(c.toX, 0, c.toZ);
		SCOPED_TRACE(testing::Message() << "(" << c.fromX << ", " << c.fromZ << ") to (" << c.toX << ", " << c.toZ << ")");
		Result collected = MakeResult();
		grid.CollectAlongSegment(from, to, collected);
		const std::vector<Object*> expected = Items(collected);
		// Cannot be empty, because the global object is collected even when a segment meets no
		// other.
		ASSERT_FALSE(expected.empty());
		EXPECT_EQ(expected.back(), &global);

		// Stopping at each object in turn, and at none.
		for (std::size_t stop = 0; stop <= expected.size(); ++stop)
		{
			// In the last round there is no blocker. The objects offered are not null, so the
			// visitor then never asks to stop and the visit runs to its end.
			Object* const blocker = stop < expected.size() ? expected[stop] : nullptr;
			std::vector<Object*> offered;
			const bool stoppedFlag = grid.VisitAlongSegment(from, to, [&](Object* anObject) {
				offered.push_back(anObject);
				return anObject == blocker;
			});
			EXPECT_EQ(stoppedFlag, blocker != nullptr);
			// The object that stops the visit has itself been offered: with stop = 0 one object is
			// expected, with stop = 2 three. In the last round the minimum keeps the range within
			// the list.
			EXPECT_EQ(offered, std::vector<Object*>(expected.begin(), expected.begin() + std::ptrdiff_t(std::min(stop + 1, expected.size()))));
		}
	}
}

TEST(QM_NonExclusivePGrid, RefusedCoordinatesAreLoggedAndListOrFindOnlyTheGlobals)
{
	const struct
	{
		const char* name;
		float x;
		float radius;
	} objects[] = {
		{"NaN position", NOT_A_NUMBER, 1},
		{"infinite position", INFINITE, 1},
		{"infinite radius", 100, INFINITE},
		{"position absurdly far out", 1.0e12f, 1},
	};
	for (const auto& c : objects)
	{
		SCOPED_TRACE(c.name);
		Grid grid;
		SetUp48(grid);
		Object object(c.x, 0, 100, c.radius);
		// A new capture for each case, so the count of one below belongs to this Add. It is
		// checked before the moves that follow, one of which is refused as well.
		LogCapture log(LogCapture::ERROR_TABLE);
		grid.Add(&object);
		// A refused object gets the same empty record as one that misses the grid.
		EXPECT_EQ(object.myCellRanges[1], (QM_GridCellRange{0, 0, -1, -1}));
		EXPECT_EQ(log.CountContaining("refused"), 1);
		// A move to a refused place takes it out of its cells.
		object.myPosition.x = 100;
		object.myRadius = 1;
		grid.Move(&object);
		ASSERT_FALSE(CellsListing(grid, &object).empty());
		object.myPosition.x = c.x;
		object.myRadius = c.radius;
		grid.Move(&object);
		EXPECT_TRUE(CellsListing(grid, &object).empty());
	}

	const struct
	{
		const char* name;
		QC_Vector3f centre;
		float radius;
	} queries[] = {
		{"NaN centre", {NOT_A_NUMBER, 0, 100}, 10},
		{"infinite radius", {100, 0, 100}, INFINITE},
		{"NaN radius", {100, 0, 100}, NOT_A_NUMBER},
		{"centre absurdly far out", {100, 0, -1.0e12f}, 10},
	};
	Grid grid;
	SetUp48(grid);
	Object listed(100, 0, 100);
	Object global(0, 0, 0);
	grid.Add(&listed);
	grid.GetGlobalObjects().Add(&global);
	for (const auto& c : queries)
	{
		SCOPED_TRACE(c.name);
		for (Query query : {SPHERE, CIRCLE, RADIUS})
		{
			// A fresh capture for each query, which shows that one refused query logs one line and
			// not one per cell or coordinate.
			LogCapture log(LogCapture::ERROR_TABLE);
			Result result = MakeResult();
			Find(grid, query, result, c.centre, c.radius);
			EXPECT_EQ(Items(result), std::vector<Object*>{&global});
			EXPECT_EQ(log.CountContaining("refused"), 1);
		}
		LogCapture log(LogCapture::ERROR_TABLE);
		Result result = MakeResult();
		// Multiplying folds a bad centre or a bad radius into one unusable end point; the case
		// that is finite in both still ends at z = -1.0e13. The start point is a good one, so the
		// refusal comes from the end alone.
		grid.CollectAlongSegment(QC_Vector3f(100, 0, 100), c.centre * c.radius, result);
		EXPECT_EQ(Items(result), std::vector<Object*>{&global});
		EXPECT_EQ(log.CountContaining("refused"), 1);
	}
}

TEST(QM_NonExclusivePGrid, UnusableRectanglesAreRefusedAndTheGridListsNothing)
{
	const struct
	{
		const char* name;
		// Finite corners are not enough: from -3.0e38 to 3.0e38 the extent is 6.0e38, beyond the
		// largest float, and becomes infinite.
		float minX, minZ, maxX, maxZ;
		// At least two cells are needed, since the extent is divided by the number of cells less
		// one.
		s32 cells;
	} cases[] = {
		{"empty in x", 10, 0, 10, 100, 48},
		{"inverted in z", 0, 100, 100, 0, 48},
		{"NaN corner", 0, NOT_A_NUMBER, 100, 100, 48},
		{"infinite corner", 0, 0, INFINITE, 100, 48},
		{"extent overflows", -3.0e38f, 0, 3.0e38f, 100, 48},
		{"one cell per side", 0, 0, 100, 100, 1},
		{"no cells", 0, 0, 100, 100, 0},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		Grid grid;
		LogCapture log(LogCapture::ERROR_TABLE);
		EXPECT_FALSE(grid.Init(c.minX, c.minZ, c.maxX, c.maxZ, c.cells));
		EXPECT_EQ(log.CountContaining("refused"), 1);

		Object object(50, 0, 50, 5);
		Object global(0, 0, 0);
		grid.GetGlobalObjects().Add(&global);
		grid.Add(&object);
		// Adding to a grid without cells stores the empty record, and Remove then finds no cells
		// to clear.
		EXPECT_EQ(object.myCellRanges[1], (QM_GridCellRange{0, 0, -1, -1}));
		grid.Remove(&object);
		Result result = MakeResult();
		grid.FindInSphere(result, object.myPosition, 10.0f);
		grid.CollectAlongSegment(object.myPosition, object.myPosition, result);
		// Both queries append the global object, and the second does so although the result
		// already holds it. Uniqueness applies to the objects from the cells.
		EXPECT_EQ(Items(result), (std::vector<Object*>{&global, &global}));
	}

	Grid grid;
	SetUp48(grid);
	LogCapture log(LogCapture::ERROR_TABLE);
	// A grid that is already set up refuses a second Init, even with a usable rectangle, and keeps
	// its 48 cells.
	EXPECT_FALSE(grid.Init(0.0f, 0.0f, 100.0f, 100.0f, 8));
	EXPECT_EQ(grid.GetCellsPerSide(), 48);
}

TEST(QM_NonExclusivePGrid, RecordsNamingCellsOutsideTheGridAreNotTrusted)
{
	Grid grid;
	// Valid cell indices run from 0 to 7 here, so the record has to be checked before it is used
	// to reach a cell.
	ASSERT_TRUE(grid.Init(0.0f, 0.0f, 70.0f, 70.0f, 8));
	Object stranger(35, 0, 35);
	// The constructor's record names cell (10, 10), beyond this 8-cell grid.
	LogCapture log(LogCapture::ERROR_TABLE);
	grid.Remove(&stranger);
	// Unlike Remove, Move goes on after the message: it lists the object by its current position,
	// which is why the circle below finds it.
	grid.Move(&stranger);
	EXPECT_EQ(log.CountContaining("outside the grid"), 2);
	Result result = MakeResult();
	grid.FindInCircle(result, stranger.myPosition, 1.0f);
	EXPECT_EQ(Items(result), std::vector<Object*>{&stranger});
}

TEST(QM_NonExclusivePGrid, RandomRadiusQueriesOverTenThousandObjectsAgreeWithBruteForce)
{
	// Cells of 16 and coordinates in quarter units keep every cell index
	// exact, so any disagreement is a fault of the grid.
	Grid grid;
	// The extent of 2032 divided by 127 gives cells of exactly 16, a power of two, so dividing a
	// coordinate by the cell size does not round.
	ASSERT_TRUE(grid.Init(0.0f, 0.0f, 2032.0f, 2032.0f, 128));
	// The fixed seed repeats the same sequence on each run, so a failure can be reproduced with
	// the same standard library.
	std::mt19937 generator(20240611u);
	// Draws a whole number of quarters and divides afterwards: quarters(0, 30) picks from 0 to 120
	// and gives steps of 0.25, which a float holds exactly.
	auto quarters = [&](s32 aLow, s32 aHigh) { return float(std::uniform_int_distribution<s32>(aLow * 4, aHigh * 4)(generator)) / 4.0f; };
	auto oneIn = [&](s32 aCount) { return std::uniform_int_distribution<s32>(1, aCount)(generator) == 1; };
	// Gives an object a new position, shape and flags. About a quarter become boxes, which use the
	// half extents instead of the radius.
	auto place = [&](Object& aObject)
	{
		aObject.myPosition.Set(quarters(0, 2032), quarters(-100, 100), quarters(0, 2032));
		aObject.mySimpleFlag = !oneIn(4);
		aObject.myRadius = quarters(0, 30);
		aObject.myHalfExtents.Set(quarters(0, 40), 0.0f, quarters(0, 40));
		aObject.myRemovingFlag = oneIn(50);
		aObject.myDisabledFlag = oneIn(50);
	};

	// Created at full size, since the grid and listed hold pointers into the vector, which must
	// not reallocate afterwards.
	std::vector<Object> objects(10000);
	std::vector<Object*> listed;
	for (Object& object : objects)
	{
		place(object);
		grid.Add(&object);
		listed.push_back(&object);
	}
	// Moves and removals must keep the cells in step with the records.
	for (s32 i = 0; i < 3000; ++i)
	{
		Object& object = objects[std::uniform_int_distribution<std::size_t>(0, objects.size() - 1)(generator)];
		// Kept because place overwrites the position. About half of the moves then become short
		// ones from here, at most 8 units or half a cell per axis, so that moves within the same
		// cells and into neighbouring ones occur as well as long ones.
		const QC_Vector3f old = object.myPosition;
		place(object);
		if (oneIn(2))
			object.myPosition = old + QC_Vector3f(quarters(-8, 8), 0.0f, quarters(-8, 8));
		grid.Move(&object);
	}
	for (s32 i = 0; i < 500; ++i)
	{
		const std::size_t index = std::uniform_int_distribution<std::size_t>(0, listed.size() - 1)(generator);
		grid.Remove(listed[index]);
		// The last entry fills the gap, so the list shrinks without shifting. Removed objects are
		// missing from it, and a query that still returns one fails the comparison.
		listed[index] = listed.back();
		listed.pop_back();
	}
	std::vector<Object> globals(3);
	for (Object& global : globals)
	{
		place(global);
		grid.GetGlobalObjects().Add(&global);
	}

	for (s32 i = 0; i < 300; ++i)
	{
		// Centres reach past the grid on every side.
		const QC_Vector3f centre(quarters(-150, 2182), quarters(-100, 100), quarters(-150, 2182));
		const float radius = quarters(0, 200);
		for (Query query : {SPHERE, CIRCLE, RADIUS})
		{
			// The flag that matters depends on the query: FindInRadius goes by the disabled flag,
			// the other two by the removing flag.
			auto skip = [&](const Object* aObject) { return query == RADIUS ? aObject->myDisabledFlag : aObject->myRemovingFlag; };
			std::vector<Object*> expected;
			for (Object* object : listed)
			{
				const float dx = object->myPosition.x - centre.x;
				const float dy = object->myPosition.y - centre.y;
				const float dz = object->myPosition.z - centre.z;
				float distance2 = dx * dx + dz * dz;
				if (query != CIRCLE)
					distance2 += dy * dy;
				if (distance2 <= radius * radius && !skip(object))
					expected.push_back(object);
			}
			for (Object& global : globals)
			{
				// No distance test here: a global object is expected however far away it is.
				if (!skip(&global))
					expected.push_back(&global);
			}
			Result result = MakeResult();
			Find(grid, query, result, centre, radius);
			std::vector<Object*> found = Items(result);
			// The loop goes by object and the grid by cell, so both sides are sorted before
			// comparing. Sorting keeps duplicates, so an object returned twice still fails.
			std::sort(found.begin(), found.end());
			std::sort(expected.begin(), expected.end());
			ASSERT_EQ(found, expected) << "query " << query << " at (" << centre.x << ", " << centre.y << ", " << centre.z << ") radius " << radius;
		}
	}
}
