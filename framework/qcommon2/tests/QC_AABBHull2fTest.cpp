/*
 * Checks the hull that merges axis-aligned boxes into one outline. Boxes go in with AddBox, which
 * already drops or joins some of them, and wait as pending until Build merges them into the
 * outline and empties the list. The queries for crossings, closest points and inside tests then
 * work on what Build made. Most tests run a table of cases on a fresh hull, and outlines are
 * compared point by point, so the starting point and direction count too.
 */
#include "QC_AABBHull2f.h"

#include <gtest/gtest.h>

#include <vector>

// Readable failure output for points and boxes.
void PrintTo(const QC_Vector2f& aPoint, std::ostream* aStream)
{
	*aStream << "(" << aPoint.x << ", " << aPoint.y << ")";
}

// GoogleTest finds PrintTo through the namespace of the argument's type, so these overloads stand
// outside the unnamed namespace below.
void PrintTo(const QC_AABBHull2f::Box& aBox, std::ostream* aStream)
{
	*aStream << "(" << aBox.minX << ", " << aBox.minY << ")-(" << aBox.maxX << ", " << aBox.maxY << ")";
}

namespace
{
	typedef QC_AABBHull2f::Box Box;
	typedef QC_Vector2f P;

	std::vector<P> Outline(const QC_AABBHull2f& aHull)
	{
		std::vector<P> points;
		for (s32 i = 0; i < aHull.GetOutlinePointCount(); ++i)
			points.push_back(aHull.GetOutlinePoint(i));
		return points;
	}

	// The boxes added but not yet taken by Build, in the hull's own order, which the AddBox cases
	// compare as well.
	std::vector<Box> Pending(const QC_AABBHull2f& aHull)
	{
		std::vector<Box> boxes;
		for (s32 i = 0; i < aHull.GetPendingBoxCount(); ++i)
			boxes.push_back(aHull.GetPendingBox(i));
		return boxes;
	}

	// A hull built from one square (0, 0)-(2, 2): outline (0, 0), (2, 0), (2, 2), (0, 2).
	QC_AABBHull2f& Square(QC_AABBHull2f& aHull)
	{
		aHull.AddBox({0, 0, 2, 2});
		EXPECT_TRUE(aHull.Build());
		return aHull;
	}
}

// In the first case -0.005 and 2.009 lie within -0.01 and 2.01, so the new box is dropped and the
// earlier one keeps its size. Boxes with the same range on one axis join only if they really
// overlap on the other: 0 to 2 and 1 to 3 become 0 to 3, while 0 to 1 and 1 to 2 stay two boxes.
// In the last case the big box removes the first and third, and the untouched second one moves to
// the front.
TEST(QC_AABBHull2f, AddBoxDropsWidensOrReplacesPendingBoxes)
{
	const struct
	{
		const char* name;
		std::vector<Box> added;
		std::vector<Box> pending;
	} cases[] = {
		{"within an earlier box grown by 0.01", {{0, 0, 2, 2}, {-0.005f, 0.5f, 2.009f, 1.0f}}, {{0, 0, 2, 2}}},
		{"same x range, overlapping: widened in y", {{0, 0, 1, 2}, {0, 1, 1, 3}}, {{0, 0, 1, 3}}},
		{"same y range, overlapping: widened in x", {{0, 0, 2, 1}, {1, 0, 5, 1}}, {{0, 0, 5, 1}}},
		{"same x range, y ranges only touching", {{0, 0, 1, 1}, {0, 1, 1, 2}}, {{0, 0, 1, 1}, {0, 1, 1, 2}}},
		{"covering earlier boxes removes them", {{0, 0, 1, 1}, {5, 5, 6, 6}, {2, 2, 3, 3}, {-1, -1, 4, 4}}, {{5, 5, 6, 6}, {-1, -1, 4, 4}}},
	};
	for (const auto& c : cases)
	{
		QC_AABBHull2f hull;
		for (const Box& box : c.added)
			hull.AddBox(box);
		EXPECT_EQ(Pending(hull), c.pending) << c.name;
	}
}

// Numbers outside 0 to 3 are not wrapped: 4 and -4 would otherwise give corner 0, which is (1, 2).
// No corner of this box is the origin, so the two answers can't be confused.
TEST(QC_AABBHull2f, BoxCornersRunCounterClockwiseAndOtherNumbersGiveTheOrigin)
{
	const Box box = {1, 2, 3, 4};
	const struct
	{
		s32 corner;
		P point;
	} cases[] = {
		{0, {1, 2}}, {1, {3, 2}}, {2, {3, 4}}, {3, {1, 4}},
		{4, {0, 0}}, {-1, {0, 0}}, {5, {0, 0}}, {-4, {0, 0}},
	};
	for (const auto& c : cases)
		EXPECT_EQ(box.GetCorner(c.corner), c.point) << c.corner;
}

// Corners swallowed by another box vanish: with two overlapping boxes, (2, 0) lies within the
// joined bottom edge and is gone, while (1, 1) appears where the first box's top meets the
// second's left side. Build returns true when no box was left over.
TEST(QC_AABBHull2f, BuildMergesOverlappingBoxesIntoOneOutline)
{
	const struct
	{
		const char* name;
		std::vector<Box> boxes;
		std::vector<P> outline;
	} cases[] = {
		{"one box", {{0, 0, 2, 1}}, {{0, 0}, {2, 0}, {2, 1}, {0, 1}}},
		{"two overlapping boxes", {{0, 0, 2, 1}, {1, 0, 3, 2}}, {{0, 0}, {3, 0}, {3, 2}, {1, 2}, {1, 1}, {0, 1}}},
		// The walk ends where it began; a point it passed on the start's edge stays.
		{"an L shape", {{0, 0, 4, 1}, {0, 0, 1, 4}}, {{4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}, {0, 0}, {1, 0}}},
		{"a plus sign", {{0, 1, 3, 2}, {1, 0, 2, 3}},
			{{0, 1}, {1, 1}, {1, 0}, {2, 0}, {2, 1}, {3, 1}, {3, 2}, {2, 2}, {2, 3}, {1, 3}, {1, 2}, {0, 2}}},
		// The third box is offered first, before the one joining it is merged,
		// and waits for the second pass.
		{"a box joined through a middle one", {{0, 0, 1, 1}, {0.5f, 0.25f, 5.5f, 0.75f}, {5, 0.5f, 6, 1.5f}},
			{{0, 0}, {1, 0}, {1, 0.25f}, {5.5f, 0.25f}, {5.5f, 0.5f}, {6, 0.5f}, {6, 1.5f}, {5, 1.5f}, {5, 0.75f}, {1, 0.75f}, {1, 1}, {0, 1}}},
	};
	for (const auto& c : cases)
	{
		QC_AABBHull2f hull;
		for (const Box& box : c.boxes)
			hull.AddBox(box);
		EXPECT_TRUE(hull.Build()) << c.name;
		EXPECT_EQ(Outline(hull), c.outline) << c.name;
		EXPECT_EQ(hull.GetPendingBoxCount(), 0) << c.name;
	}
}

TEST(QC_AABBHull2f, BuildDiscardsBoxesThatOnlyTouch)
{
	QC_AABBHull2f hull;
	EXPECT_FALSE(hull.Build()); // nothing pending

	hull.AddBox({0, 0, 1, 1});
	hull.AddBox({1, 0, 2, 1}); // shares an edge only
	EXPECT_FALSE(hull.Build());
	// The box that could not be merged is dropped, not kept for a later Build. The false result is
	// the only sign of it, as the outline is simply that of the first box.
	EXPECT_EQ(hull.GetPendingBoxCount(), 0);
	EXPECT_EQ(hull.GetMergedBoxCount(), 1);
	EXPECT_EQ(Outline(hull), (std::vector<P>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
}

// Building in two steps must give the same outline as adding both boxes before one Build. The
// merged count grows with each box, even when the last one covers the others and the outline
// shrinks back to four points.
TEST(QC_AABBHull2f, BuildAddsToAnEarlierOutline)
{
	QC_AABBHull2f hull;
	hull.AddBox({0, 0, 2, 1});
	ASSERT_TRUE(hull.Build());
	hull.AddBox({1, 0, 3, 2});
	ASSERT_TRUE(hull.Build());
	EXPECT_EQ(Outline(hull), (std::vector<P>{{0, 0}, {3, 0}, {3, 2}, {1, 2}, {1, 1}, {0, 1}}));
	EXPECT_EQ(hull.GetMergedBoxCount(), 2);

	// A box covering the whole outline replaces it with its corners.
	hull.AddBox({-1, -1, 5, 3});
	ASSERT_TRUE(hull.Build());
	EXPECT_EQ(Outline(hull), (std::vector<P>{{-1, -1}, {5, -1}, {5, 3}, {-1, 3}}));
	EXPECT_EQ(hull.GetMergedBoxCount(), 3);
}

// Edge i ends at outline point i and starts at the one before it. For the square, edge 0 is the
// left side from (0, 2) to (0, 0), 1 the bottom, 2 the right and 3 the top. Near and far are
// measured from the segment's first point, so reversing the segment swaps them. The diagonal meets
// y = 0 after a quarter of its length, at x = 1.125, and y = 2 after three quarters, at x = 1.375.
TEST(QC_AABBHull2f, IntersectSegmentFindsTheNearestAndFarthestCrossings)
{
	QC_AABBHull2f hull;
	Square(hull);
	const struct
	{
		const char* name;
		P a, b;
		bool nearFlag;
		P nearPoint;
		s32 nearEdge;
		bool bothFlag;
		P farPoint;
		s32 farEdge;
	} cases[] = {
		{"through, left to right", {-1, 1}, {3, 1}, true, {0, 1}, 0, true, {2, 1}, 2},
		{"through, right to left", {3, 1.5f}, {-1, 1.5f}, true, {2, 1.5f}, 2, true, {0, 1.5f}, 0},
		{"diagonal, bottom to top", {1, -1}, {1.5f, 3}, true, {1.125f, 0}, 1, true, {1.375f, 2}, 3},
		{"ends inside", {-1, 1}, {1, 1}, true, {0, 1}, 0, false, {}, -1},
		{"starts inside", {1, 1}, {1, 5}, true, {1, 2}, 3, false, {}, -1},
		{"misses", {-1, 3}, {3, 3}, false, {}, -1, false, {}, -1},
	};
	for (const auto& c : cases)
	{
		// Values that no case expects, so an output that was not written fails. After a false
		// result the outputs are not checked.
		P point(99, 99);
		s32 edge = -7;
		EXPECT_EQ(hull.IntersectSegment(c.a, c.b, point, &edge), c.nearFlag) << c.name;
		if (c.nearFlag)
		{
			EXPECT_EQ(point, c.nearPoint) << c.name;
			EXPECT_EQ(edge, c.nearEdge) << c.name;
		}
		P nearPoint(99, 99);
		P farPoint(99, 99);
		s32 nearEdge = -7;
		s32 farEdge = -7;
		// This needs two crossings: a segment that ends or starts inside gives false here, though
		// IntersectSegment finds its one crossing.
		EXPECT_EQ(hull.IntersectSegmentNearFar(c.a, c.b, nearPoint, farPoint, &nearEdge, &farEdge), c.bothFlag) << c.name;
		if (c.bothFlag)
		{
			EXPECT_EQ(nearPoint, c.nearPoint) << c.name;
			EXPECT_EQ(nearEdge, c.nearEdge) << c.name;
			EXPECT_EQ(farPoint, c.farPoint) << c.name;
			EXPECT_EQ(farEdge, c.farEdge) << c.name;
		}
	}

	QC_AABBHull2f empty;
	P point;
	EXPECT_FALSE(empty.IntersectSegment({-1, 1}, {3, 1}, point));
}

// A point inside is moved to the border too: (1, 0.4) is 0.4 from the bottom and further from the
// other sides, so it goes to (1, 0). A corner belongs to two edges and the lower number wins: (-1,
// -5) goes to (0, 0), shared by edges 0 and 1, and gives 0.
TEST(QC_AABBHull2f, ClosestPointClampsOntoTheNearestEdge)
{
	QC_AABBHull2f hull;
	Square(hull);
	const struct
	{
		P point;
		P closest;
		s32 edge;
	} cases[] = {
		{{1, -1}, {1, 0}, 1},
		{{1, 0.4f}, {1, 0}, 1},
		{{-3, 1.5f}, {0, 1.5f}, 0},
		{{3, 3}, {2, 2}, 2}, // beyond a corner: the first of two equal candidates
		{{-1, -5}, {0, 0}, 0},
	};
	for (const auto& c : cases)
	{
		P closest;
		s32 edge = -1;
		EXPECT_TRUE(hull.ClosestPoint(c.point, closest, &edge));
		EXPECT_EQ(closest, c.closest) << c.point.x << ", " << c.point.y;
		EXPECT_EQ(edge, c.edge) << c.point.x << ", " << c.point.y;
	}
	QC_AABBHull2f empty;
	P closest;
	EXPECT_FALSE(empty.ClosestPoint({1, 1}, closest));
}

// The open test needs a point strictly within at least one merged box; the closed one also accepts
// a border. (0.5, 1.5) lies within the bounds of both boxes together but in neither of them, so
// both tests refuse it.
TEST(QC_AABBHull2f, InsideTestsUseTheMergedBoxes)
{
	QC_AABBHull2f hull;
	hull.AddBox({0, 0, 2, 1});
	hull.AddBox({1, 0, 3, 2});
	ASSERT_TRUE(hull.Build());
	const struct
	{
		P point;
		bool openFlag;
		bool closedFlag;
	} cases[] = {
		{{0.5f, 0.5f}, true, true}, {{2.5f, 1.5f}, true, true}, {{0, 0.5f}, false, true},
		{{1.5f, 1}, true, true}, // on the first box's border, inside the second
		{{0.5f, 1.5f}, false, false}, {{3, 2}, false, true}, {{4, 0}, false, false},
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(hull.IsInsideOpen(c.point), c.openFlag) << c.point.x << ", " << c.point.y;
		EXPECT_EQ(hull.IsInsideClosed(c.point), c.closedFlag) << c.point.x << ", " << c.point.y;
	}
}

TEST(QC_AABBHull2f, OverlapsAnyBoxNeedsAPositiveArea)
{
	const Box boxes[] = {{0, 0, 1, 1}, {5, 5, 6, 6}};
	// Only the second box overlaps this one, so the search must go past the first.
	EXPECT_TRUE(QC_AABBHull2f::OverlapsAnyBox(boxes, 2, {5.5f, 5.5f, 7, 7}));
	EXPECT_TRUE(QC_AABBHull2f::OverlapsAnyBox(boxes, 2, {-1, -1, 0.1f, 0.1f}));
	EXPECT_FALSE(QC_AABBHull2f::OverlapsAnyBox(boxes, 2, {1, 0, 2, 1})); // touching
	EXPECT_FALSE(QC_AABBHull2f::OverlapsAnyBox(boxes, 2, {2, 2, 3, 3}));
	EXPECT_FALSE(QC_AABBHull2f::OverlapsAnyBox(boxes, 0, {0, 0, 1, 1}));
}

// The new point goes in before the point at the given index, which puts it on the edge of that
// number. Only the two points at the index and after it are compared, wrapping round: after index
// 3 comes point 0. Whether the point lies on the edge is not checked: (0, 1) is accepted at index
// 3, the top edge. An index equal to the point count is refused, not taken as an append.
TEST(QC_AABBHull2f, InsertPointRefusesDuplicatesAndBadIndices)
{
	const struct
	{
		const char* name;
		P point;
		s32 edge;
		bool insertedFlag;
		std::vector<P> outline;
	} cases[] = {
		{"on the bottom edge", {1, 0}, 1, true, {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}},
		{"at the end", {0, 1}, 3, true, {{0, 0}, {2, 0}, {2, 2}, {0, 1}, {0, 2}}},
		{"equal to the point at the index", {2, 0}, 1, false, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
		{"equal to the next point, cyclic", {0, 0}, 3, false, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
		{"negative index", {1, 0}, -1, false, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
		{"index past the outline", {1, 0}, 4, false, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
	};
	for (const auto& c : cases)
	{
		QC_AABBHull2f hull;
		Square(hull);
		EXPECT_EQ(hull.InsertPoint(c.point, c.edge), c.insertedFlag) << c.name;
		EXPECT_EQ(Outline(hull), c.outline) << c.name;
	}
	QC_AABBHull2f empty;
	EXPECT_FALSE(empty.InsertPoint({1, 1}, 0));
}

// The segment is a to b, the edge c to d. The edge includes c but not d, so where two edges in
// line meet, only the one starting there reports the point. Start and end follow the given order,
// not the coordinates: the edge from (3, 0) to (0, 0) is not hit at (0, 0). The segment's own end
// b does count, and parallel lines give no hit even when they coincide.
TEST(QC_AABBHull2f, IntersectAxisSegmentsIncludesTheEdgeStartOnly)
{
	const struct
	{
		const char* name;
		P a, b, c, d;
		bool hitFlag;
		P point;
	} cases[] = {
		{"horizontal across vertical", {0, 1}, {4, 1}, {2, 0}, {2, 3}, true, {2, 1}},
		{"at the edge's start", {0, 0}, {4, 0}, {2, 0}, {2, 3}, true, {2, 0}},
		{"at the edge's end", {0, 3}, {4, 3}, {2, 0}, {2, 3}, false, {}},
		{"edge at the segment's end", {0, 1}, {2, 1}, {2, 0}, {2, 3}, true, {2, 1}},
		{"vertical across horizontal", {1, -1}, {1, 1}, {3, 0}, {0, 0}, true, {1, 0}},
		{"both horizontal", {0, 1}, {4, 1}, {0, 1}, {4, 1}, false, {}},
		{"vertical at the edge's end", {0, -1}, {0, 1}, {3, 0}, {0, 0}, false, {}},
	};
	for (const auto& c : cases)
	{
		P point(99, 99);
		EXPECT_EQ(QC_AABBHull2f::IntersectAxisSegments(c.a, c.b, c.c, c.d, point), c.hitFlag) << c.name;
		if (c.hitFlag)
		{
			EXPECT_EQ(point, c.point) << c.name;
		}
	}
}
