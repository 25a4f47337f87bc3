#include "QM_PointGrid.h"

#include "GridTestObject.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <utility>
#include <vector>

void PrintTo(const QM_GridCell& aCell, std::ostream* aStream)
{
	*aStream << "(" << aCell.myRow << ", " << aCell.myColumn << ")";
}

namespace
{
	typedef GridTestObject Object;
	typedef GridTestResult Result;
	typedef QM_PointGrid<Object*> PointGrid;

	constexpr float POINT_NAN = std::numeric_limits<float>::quiet_NaN();
	constexpr float POINT_INFINITY = std::numeric_limits<float>::infinity();

	// 48 cells over x in [0, 470] and z in [0, 940]: cells of 10 along x and
	// 20 along z, so that a swapped axis shows.
	void SetUpPointGrid48(PointGrid& aGrid) { ASSERT_TRUE(aGrid.Init(0.0f, 0.0f, 470.0f, 940.0f, 48)); }

	std::vector<Object*> InCircle(const PointGrid& aGrid, const QC_Vector3f& aCentre, float aRadius)
	{
		Result result = MakeResult();
		aGrid.FindInCircle(result, aRadius, aCentre);
		return Items(result);
	}
}

TEST(QM_PointGrid, AnObjectsCellIsItsPositionTruncatedAndClampedToTheGrid)
{
	const struct
	{
		const char* name;
		float x, z;
		QM_GridCell cell;
	} cases[] = {
		{"inside", 25, 45, {2, 2}},
		{"on the maximum", 470, 940, {47, 47}},
		{"past the maximum, clamped from 48", 485, 950, {47, 47}},
		{"less than a cell before the origin truncates to 0", -5, -5, {0, 0}},
		{"far before the origin is clamped to 0", -150, -1000, {0, 0}},
		{"far past the maximum is clamped", 1.0e6f, 2000, {47, 47}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		PointGrid grid;
		SetUpPointGrid48(grid);
		Object object(c.x, 0, c.z);
		grid.Add(&object);
		EXPECT_EQ(object.myCell, c.cell);
		// Found by a query of radius 0 from its own position.
		EXPECT_EQ(InCircle(grid, object.myPosition, 0.0f), std::vector<Object*>{&object});
	}
}

TEST(QM_PointGrid, MoveRelistsOnlyWhenTheCellChanges)
{
	PointGrid grid;
	SetUpPointGrid48(grid);
	Object first(101, 0, 101);
	Object second(102, 0, 102);
	grid.Add(&first);
	grid.Add(&second);
	const QC_Vector3f cellCentre(105, 0, 110);
	ASSERT_EQ(InCircle(grid, cellCentre, 10.0f), (std::vector<Object*>{&first, &second}));

	// A relisting would put the moved object behind the other one.
	first.myPosition.Set(108, 30, 118);
	grid.Move(&first);
	EXPECT_EQ(first.myCell, (QM_GridCell{10, 5}));
	EXPECT_EQ(InCircle(grid, cellCentre, 10.0f), (std::vector<Object*>{&first, &second}));

	first.myPosition.Set(300, 0, 500);
	grid.Move(&first);
	EXPECT_EQ(first.myCell, (QM_GridCell{30, 25}));
	EXPECT_EQ(InCircle(grid, cellCentre, 10.0f), std::vector<Object*>{&second});
	EXPECT_EQ(InCircle(grid, first.myPosition, 0.0f), std::vector<Object*>{&first});
}

TEST(QM_PointGrid, RemoveTakesTheObjectOutOfItsCellAndKeepsTheOthers)
{
	PointGrid grid;
	SetUpPointGrid48(grid);
	Object a(101, 0, 101);
	Object b(102, 0, 102);
	Object c(103, 0, 103);
	for (Object* object : {&a, &b, &c})
		grid.Add(object);

	// The cell's last entry takes the removed one's place.
	grid.Remove(&a);
	EXPECT_EQ(a.myCell, (QM_GridCell{-1, -1}));
	EXPECT_EQ(InCircle(grid, QC_Vector3f(102, 0, 102), 5.0f), (std::vector<Object*>{&c, &b}));
	// Removing again, or moving after the removal, touches no cell.
	grid.Remove(&a);
	EXPECT_EQ(InCircle(grid, QC_Vector3f(102, 0, 102), 5.0f), (std::vector<Object*>{&c, &b}));
}

TEST(QM_PointGrid, QueriesAppendGlobalsFirstAndMeasureOnThePlaneOrInSpace)
{
	const struct
	{
		const char* name;
		bool sphereFlag;
		QC_Vector3f offset;
		float radius;
		bool foundFlag;
	} cases[] = {
		{"circle ignores height", false, {3, 100, 4}, 5, true},
		{"sphere counts height", true, {3, 100, 4}, 5, false},
		{"sphere boundary is included", true, {0, 3, 4}, 5, true},
		{"circle boundary is included", false, {-3, 0, -4}, 5, true},
		{"just past the circle", false, {3, 0, 4.01f}, 5, false},
		{"radius 0 circle finds an object at the centre", false, {0, 0, 0}, 0, true},
		{"radius 0 sphere finds an object at the centre", true, {0, 0, 0}, 0, true},
		{"a whole cell away is within reach", false, {-20, 0, 0}, 20, true},
		{"two cells away along z", true, {0, 0, 40}, 40, true},
	};
	const QC_Vector3f centre(200, 10, 400);
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		PointGrid grid;
		SetUpPointGrid48(grid);
		Object object(centre.x + c.offset.x, centre.y + c.offset.y, centre.z + c.offset.z);
		Object global(0, 0, 0);
		Object removingGlobal(0, 0, 0);
		removingGlobal.myRemovingFlag = true;
		grid.Add(&object);
		grid.GetGlobalObjects().Add(&global);
		grid.GetGlobalObjects().Add(&removingGlobal);

		Result result = MakeResult();
		std::vector<Object*> expected;
		if (c.sphereFlag)
		{
			grid.FindInSphere(result, c.radius, centre);
			expected = {&global};
		}
		else
		{
			grid.FindInCircle(result, c.radius, centre);
			expected = {&global, &removingGlobal};
		}
		if (c.foundFlag)
			expected.push_back(&object);
		EXPECT_EQ(Items(result), expected);
	}
}

TEST(QM_PointGrid, QueriesFromBeyondTheGridFindObjectsClampedIntoItsBorderCells)
{
	PointGrid grid;
	SetUpPointGrid48(grid);
	Object left(-100, 0, 300);
	Object right(485, 0, 300);
	grid.Add(&left);
	grid.Add(&right);
	EXPECT_EQ(InCircle(grid, left.myPosition, 0.0f), std::vector<Object*>{&left});
	EXPECT_EQ(InCircle(grid, right.myPosition, 0.0f), std::vector<Object*>{&right});
	EXPECT_EQ(InCircle(grid, QC_Vector3f(-95, 0, 300), 5.0f), std::vector<Object*>{&left});
	Result result = MakeResult();
	grid.FindInSphere(result, 20.0f, QC_Vector3f(500, 0, 300));
	EXPECT_EQ(Items(result), std::vector<Object*>{&right});
}

TEST(QM_PointGrid, SetUpTakesOnlyItsThreeCellCountsAndUsableRectangles)
{
	const struct
	{
		const char* name;
		float minX, minZ, maxX, maxZ;
		s32 cells;
		bool setUpFlag;
	} cases[] = {
		{"48 cells", -270, -270, 1806, 1806, 48, true},
		{"96 cells", -270, -270, 1806, 1806, 96, true},
		{"128 cells", -270, -270, 1806, 1806, 128, true},
		{"64 cells", -270, -270, 1806, 1806, 64, false},
		{"0 cells", -270, -270, 1806, 1806, 0, false},
		{"empty rectangle", 10, 10, 10, 500, 48, false},
		{"inverted rectangle", 500, 10, 10, 500, 48, false},
		{"NaN corner", POINT_NAN, 10, 500, 500, 48, false},
		{"infinite corner", 0, 0, 500, POINT_INFINITY, 48, false},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		PointGrid grid;
		LogCapture log(LogCapture::ERROR_TABLE);
		EXPECT_EQ(grid.Init(c.minX, c.minZ, c.maxX, c.maxZ, c.cells), c.setUpFlag);
		EXPECT_EQ(log.CountContaining("refused"), c.setUpFlag ? 0 : 1);
		// A grid that was not set up lists nothing and finds only globals.
		Object object(100, 0, 100);
		Object global(0, 0, 0);
		grid.GetGlobalObjects().Add(&global);
		grid.Add(&object);
		std::vector<Object*> expected = {&global};
		if (c.setUpFlag)
		{
			expected.push_back(&object);
		}
		else
		{
			EXPECT_EQ(object.myCell, (QM_GridCell{-1, -1}));
		}
		EXPECT_EQ(InCircle(grid, object.myPosition, 1.0f), expected);
	}
}

TEST(QM_PointGrid, RefusedCoordinatesAreLoggedAndListOrFindOnlyTheGlobals)
{
	const float refused[] = {POINT_NAN, POINT_INFINITY, -POINT_INFINITY, 1.0e12f};
	for (float x : refused)
	{
		SCOPED_TRACE(x);
		PointGrid grid;
		SetUpPointGrid48(grid);
		Object global(0, 0, 0);
		grid.GetGlobalObjects().Add(&global);

		Object object(x, 0, 100);
		LogCapture log(LogCapture::ERROR_TABLE);
		grid.Add(&object);
		EXPECT_EQ(object.myCell, (QM_GridCell{-1, -1}));
		EXPECT_EQ(log.CountContaining("refused"), 1);
		object.myPosition.x = 100;
		grid.Move(&object);
		EXPECT_EQ(object.myCell, (QM_GridCell{10, 5}));
		// A move to a refused place takes it out of its cell.
		object.myPosition.x = x;
		grid.Move(&object);
		EXPECT_EQ(object.myCell, (QM_GridCell{-1, -1}));
		EXPECT_EQ(InCircle(grid, QC_Vector3f(100, 0, 100), 50.0f), std::vector<Object*>{&global});

		// Queries with a refused centre or radius.
		object.myPosition.x = 100;
		grid.Move(&object);
		const std::pair<QC_Vector3f, float> queries[] = {{{100, 0, x}, 10.0f}, {{100, 0, 100}, x}};
		for (const auto& [centre, radius] : queries)
		{
			for (bool sphereFlag : {false, true})
			{
				log.Clear();
				Result result = MakeResult();
				if (sphereFlag)
					grid.FindInSphere(result, radius, centre);
				else
					grid.FindInCircle(result, radius, centre);
				EXPECT_EQ(Items(result), std::vector<Object*>{&global});
				EXPECT_EQ(log.CountContaining("refused"), 1);
			}
		}
	}
}

TEST(QM_PointGrid, RandomRadiusQueriesOverTenThousandObjectsAgreeWithBruteForceAndTheVisitWithTheQuery)
{
	// Cells of 16 and coordinates in quarter units keep every cell index
	// exact, so any disagreement is a fault of the grid. Objects and centres
	// reach past the grid on every side.
	PointGrid grid;
	ASSERT_TRUE(grid.Init(0.0f, 0.0f, 2032.0f, 2032.0f, 128));
	std::mt19937 generator(20240612u);
	auto quarters = [&](s32 aLow, s32 aHigh) { return float(std::uniform_int_distribution<s32>(aLow * 4, aHigh * 4)(generator)) / 4.0f; };
	auto place = [&](Object& aObject)
	{
		aObject.myPosition.Set(quarters(-300, 2332), quarters(-100, 100), quarters(-300, 2332));
		aObject.myRemovingFlag = std::uniform_int_distribution<s32>(1, 50)(generator) == 1;
	};

	std::vector<Object> objects(10000);
	std::vector<Object*> listed;
	for (Object& object : objects)
	{
		place(object);
		grid.Add(&object);
		listed.push_back(&object);
	}
	for (s32 i = 0; i < 3000; ++i)
	{
		Object& object = objects[std::uniform_int_distribution<std::size_t>(0, objects.size() - 1)(generator)];
		place(object);
		grid.Move(&object);
	}
	for (s32 i = 0; i < 500; ++i)
	{
		const std::size_t index = std::uniform_int_distribution<std::size_t>(0, listed.size() - 1)(generator);
		grid.Remove(listed[index]);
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
		const QC_Vector3f centre(quarters(-400, 2432), quarters(-100, 100), quarters(-400, 2432));
		const float radius = quarters(0, 200);
		for (bool sphereFlag : {false, true})
		{
			// Removal is tested only on the sphere form's global objects.
			std::vector<Object*> expected;
			for (Object* object : listed)
			{
				const float dx = object->myPosition.x - centre.x;
				const float dy = object->myPosition.y - centre.y;
				const float dz = object->myPosition.z - centre.z;
				float distance2 = dx * dx + dz * dz;
				if (sphereFlag)
					distance2 += dy * dy;
				if (distance2 <= radius * radius)
					expected.push_back(object);
			}
			for (Object& global : globals)
			{
				if (!sphereFlag || !global.myRemovingFlag)
					expected.push_back(&global);
			}
			Result result = MakeResult();
			if (sphereFlag)
				grid.FindInSphere(result, radius, centre);
			else
				grid.FindInCircle(result, radius, centre);
			std::vector<Object*> found = Items(result);
			if (sphereFlag)
			{
				// The visit meets what the sphere query appends, in its order.
				std::vector<Object*> visited;
				grid.VisitInSphere(radius, centre, [&visited](Object* anObject) { visited.push_back(anObject); });
				ASSERT_EQ(visited, found) << "visit at (" << centre.x << ", " << centre.y << ", " << centre.z << ") radius " << radius;
				// A skip asked first leaves out what it names, globals too, and
				// keeps the order of the rest.
				const auto skip = [&globals](const Object* anObject)
				{ return anObject == &globals[1] || reinterpret_cast<std::uintptr_t>(anObject) / sizeof(Object) % 3 != 0; };
				std::vector<Object*> kept;
				for (Object* object : found)
				{
					if (!skip(object))
						kept.push_back(object);
				}
				visited.clear();
				grid.VisitInSphereUnless(radius, centre, skip, [&visited](Object* anObject) { visited.push_back(anObject); });
				ASSERT_EQ(visited, kept) << "visit with a skip at (" << centre.x << ", " << centre.y << ", " << centre.z << ") radius " << radius;
			}
			std::sort(found.begin(), found.end());
			std::sort(expected.begin(), expected.end());
			ASSERT_EQ(found, expected) << (sphereFlag ? "sphere" : "circle") << " at (" << centre.x << ", " << centre.y << ", " << centre.z << ") radius " << radius;
		}
	}
}

TEST(QM_PointGrid, ACircleQueryListsItsObjectsCellByCellInRowOrderThenInTheirCellsOrder)
{
	// The circle form visits only the cells its bounds overlap; the list must
	// still hold every object within the radius, in the order of a visit of
	// all cells around the centre: by row, then column, then the order the
	// objects were added in. Coordinates are arbitrary floats (not exact
	// cell fractions), objects lie on the circle itself, on cell borders and
	// beyond the grid, where they are clamped into the border cells.
	PointGrid grid;
	ASSERT_TRUE(grid.Init(-270.0f, -270.0f, 1806.0f, 1806.0f, 96));
	const float cell = 2076.0f / 96.0f;
	std::mt19937 generator(53u);
	std::uniform_real_distribution<float> coordinate(-320.0f, 1860.0f);
	std::uniform_real_distribution<float> radii(0.0f, 30.0f);
	std::vector<QC_Vector3f> centres;
	std::vector<float> radiusOf;
	for (s32 i = 0; i < 400; ++i)
	{
		centres.emplace_back(coordinate(generator), 0.0f, coordinate(generator));
		radiusOf.push_back(radii(generator));
	}
	// Cell borders as centres, and a centre beyond the grid's high corner.
	centres.emplace_back(-270.0f + 40.0f * cell, 0.0f, -270.0f + 7.0f * cell);
	radiusOf.push_back(cell);
	centres.emplace_back(1830.0f, 0.0f, 1830.0f);
	radiusOf.push_back(10.0f);
	std::vector<Object> objects;
	objects.reserve(20000);
	for (s32 i = 0; i < 8000; ++i)
		objects.emplace_back(coordinate(generator), 0.0f, coordinate(generator));
	for (std::size_t i = 0; i < centres.size(); ++i)
	{
		const QC_Vector3f& c = centres[i];
		const float r = radiusOf[i];
		for (const QC_Vector3f& offset : {QC_Vector3f(r, 0, 0), QC_Vector3f(-r, 0, 0), QC_Vector3f(0, 0, r), QC_Vector3f(0, 0, -r),
				 QC_Vector3f(r * 0.6f, 0, r * 0.8f), QC_Vector3f(-r * 0.8f, 0, -r * 0.6f)})
			objects.emplace_back(c.x + offset.x, 0.0f, c.z + offset.z);
	}
	for (Object& object : objects)
		grid.Add(&object);

	for (std::size_t i = 0; i < centres.size(); ++i)
	{
		const QC_Vector3f& centre = centres[i];
		const float radius = radiusOf[i];
		std::vector<Object*> expected;
		for (Object& object : objects)
		{
			const float dx = object.myPosition.x - centre.x;
			const float dz = object.myPosition.z - centre.z;
			if (radius * radius >= dx * dx + dz * dz)
				expected.push_back(&object);
		}
		std::stable_sort(expected.begin(), expected.end(), [](Object* aA, Object* aB) {
			return std::make_pair(aA->myCell.myRow, aA->myCell.myColumn) < std::make_pair(aB->myCell.myRow, aB->myCell.myColumn);
		});
		ASSERT_EQ(InCircle(grid, centre, radius), expected) << "circle at (" << centre.x << ", " << centre.z << ") radius " << radius;
	}
}

TEST(QM_PointGrid, EmptyingTheCellsOfAllObjectsEmptiesTheGridAndLeavesTheGlobals)
{
	PointGrid grid;
	SetUpPointGrid48(grid);
	Object a(5, 0, 5);
	Object b(7, 0, 9);
	Object c(300, 0, 600);
	Object outside(-50, 0, 2000);
	Object global(100, 0, 100);
	for (Object* object : {&a, &b, &c, &outside})
		grid.Add(object);
	grid.GetGlobalObjects().Add(&global);
	for (Object* object : {&a, &b, &c, &outside})
		grid.EmptyCellOf(object);
	EXPECT_EQ(InCircle(grid, QC_Vector3f(200, 0, 500), 5000.0f), std::vector<Object*>{&global});
	// Filed again, the cells list the objects in the order they are added.
	for (Object* object : {&c, &b, &a})
		grid.Add(object);
	EXPECT_EQ(InCircle(grid, QC_Vector3f(6, 0, 7), 10.0f), (std::vector<Object*>{&global, &b, &a}));
}

TEST(QM_PointGrid, TheOrderKeepingFormsLeaveEveryCellAsAFilingInKeyOrderWould)
{
	// An owner keeps its cells in key order (here an object's index) across
	// moves, removals and the unordered Add, Move and Remove it makes in
	// between (noting their cells and sorting them again). After each round
	// every cell, and every object's record, must be those of a grid filed
	// afresh with Add in key order.
	constexpr s32 count = 300;
	std::mt19937 generator(5301u);
	// Six by six cells of 10 by 20, about eight objects a cell.
	std::uniform_real_distribution<float> x(0.0f, 60.0f);
	std::uniform_real_distribution<float> z(0.0f, 120.0f);
	std::uniform_int_distribution<s32> pick(0, count - 1);
	std::vector<Object> kept(count);
	std::vector<bool> listed(count, true);
	for (Object& object : kept)
		object = Object(x(generator), 0.0f, z(generator));
	const auto keyOf = [&kept](const Object* anObject) { return anObject - kept.data(); };
	PointGrid grid;
	SetUpPointGrid48(grid);
	std::vector<s32> order(count);
	for (s32 i = 0; i < count; ++i)
		order[i] = i;
	std::shuffle(order.begin(), order.end(), generator);
	for (s32 i : order)
		grid.AddInOrder(&kept[i], keyOf);

	for (s32 round = 0; round < 20; ++round)
	{
		SCOPED_TRACE(round);
		// Unordered changes, their cells noted and sorted again.
		std::vector<QM_GridCell> disordered;
		for (s32 k = 0; k < 15; ++k)
		{
			Object& object = kept[pick(generator)];
			const s32 i = s32(keyOf(&object));
			disordered.push_back(object.myCell);
			if (!listed[i])
			{
				grid.Add(&object);
				listed[i] = true;
			}
			else if (k % 5 == 4)
			{
				grid.Remove(&object);
				listed[i] = false;
			}
			else
			{
				object.myPosition = QC_Vector3f(x(generator), 0.0f, z(generator));
				grid.Move(&object);
			}
			disordered.push_back(object.myCell);
		}
		for (const QM_GridCell& cell : disordered)
			grid.SortCell(cell, keyOf);
		// The ordered filing: some objects move a little, some leave, some
		// come back.
		for (s32 i = 0; i < count; ++i)
		{
			const s32 what = pick(generator) % 10;
			if (what == 0 && listed[i])
			{
				grid.RemoveInOrder(&kept[i]);
				listed[i] = false;
			}
			else if (what == 1 && !listed[i])
			{
				grid.AddInOrder(&kept[i], keyOf);
				listed[i] = true;
			}
			else if (listed[i])
			{
				kept[i].myPosition.x += (what - 5) * 2.5f;
				grid.MoveInOrder(&kept[i], keyOf);
			}
		}
		std::vector<Object> fresh = kept;
		PointGrid reference;
		SetUpPointGrid48(reference);
		for (s32 i = 0; i < count; ++i)
		{
			if (listed[i])
				reference.Add(&fresh[i]);
		}
		std::vector<s64> expected;
		std::vector<s64> actual;
		for (Object* object : InCircle(reference, QC_Vector3f(30, 0, 60), 1000.0f))
			expected.push_back(object - fresh.data());
		for (Object* object : InCircle(grid, QC_Vector3f(30, 0, 60), 1000.0f))
			actual.push_back(keyOf(object));
		ASSERT_EQ(actual, expected);
		for (s32 i = 0; i < count; ++i)
		{
			const QM_GridCell expectedCell = listed[i] ? fresh[i].myCell : QM_GridFrame::ourNoCell;
			ASSERT_EQ(kept[i].myCell, expectedCell) << "object " << i;
		}
	}
}
