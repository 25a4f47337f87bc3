// The exact plane predicates of the navigation mesh.
#include "TVNO_PlanarGeometry.h"

#include <gtest/gtest.h>

namespace
{
	typedef QC_Vector2f V;
}

// The order of the points counts. Two segments that both start at (0, 0) do not cross, but with
// the second one reversed the same pair does. Parallel segments never count, even when they
// overlap on one line.
TEST(TVNO_PlanarGeometry, SegmentsCrossCountsEndPointsButNotACommonStart)
{
	const struct
	{
		const char* myName;
		// A runs from myA0 to myA1 and B from myB0 to myB1. In the last case the lines meet near
		// (1.62, 1.62), which is on B but past A's end at (1, 1), so the answer is false.
		V myA0, myA1, myB0, myB1;
		bool myCrossFlag;
	} cases[] = {
		{"plain crossing", V(0, 0), V(2, 2), V(0, 2), V(2, 0), true},
		{"apart", V(0, 0), V(1, 1), V(3, 0), V(3, 5), false},
		{"common first points", V(0, 0), V(2, 0), V(0, 0), V(0, 2), false},
		{"one of them reversed", V(0, 0), V(2, 0), V(0, 2), V(0, 0), true},
		{"common last points", V(2, 0), V(0, 0), V(0, 2), V(0, 0), true},
		{"end on the other's inside", V(1, 0), V(1, 5), V(0, 0), V(2, 0), true},
		{"collinear overlap", V(0, 0), V(4, 0), V(1, 0), V(3, 0), false},
		{"parallel", V(0, 0), V(4, 0), V(0, 1), V(4, 1), false},
		{"would cross beyond the end", V(0, 0), V(1, 1), V(3, 0), V(0, 3.5f), false},
	};
	for (const auto& c : cases)
		EXPECT_EQ(SegmentsCross(c.myA0, c.myA1, c.myB0, c.myB1), c.myCrossFlag) << c.myName;
}

// myS0 to myS1 is a bounded segment, while myL0 and myL1 merely name two points of an endless
// line. The line through (3, 5) and (3, 6) therefore hits the segment on z = 0 at (3, 0), though
// neither point is near it.
TEST(TVNO_PlanarGeometry, ClipSegmentByLineAnswersSharedEndsExactlyAndBoundsOnlyTheSegment)
{
	const struct
	{
		const char* myName;
		V myS0, myS1, myL0, myL1;
		bool myHitFlag;
		// The shared ends use 0.1f and 0.3f, which have no exact binary form. An interpolated
		// point could be off in the last bit, so the expected answer is the shared end itself.
		V myPoint;
	} cases[] = {
		{"crossing in the middle", V(0, 0), V(4, 0), V(1, -1), V(1, 1), true, V(1, 0)},
		{"line beyond the segment's reach of the points", V(0, 0), V(4, 0), V(3, 5), V(3, 6), true, V(3, 0)},
		{"line misses the segment", V(0, 0), V(4, 0), V(5, -1), V(5, 1), false, V()},
		{"parallel", V(0, 0), V(4, 0), V(0, 1), V(4, 1), false, V()},
		{"segment starts on the line point", V(0.1f, 0.3f), V(4, 7), V(0.1f, 0.3f), V(-3, 9), true, V(0.1f, 0.3f)},
		{"segment ends on the line point", V(4, 7), V(0.1f, 0.3f), V(-3, 9), V(0.1f, 0.3f), true, V(0.1f, 0.3f)},
		{"near end from the far side", V(0, 0), V(4, 0), V(3.5f, -1), V(3.5f, 1), true, V(3.5f, 0)},
	};
	for (const auto& c : cases)
	{
		// The start value is no expected answer, so a hit that forgets to write the point fails
		// the comparison. After a miss the point is not looked at.
		V point(-99, -99);
		ASSERT_EQ(ClipSegmentByLine(c.myS0, c.myS1, c.myL0, c.myL1, point), c.myHitFlag) << c.myName;
		if (c.myHitFlag)
		{
			EXPECT_TRUE(point == c.myPoint) << c.myName << ": " << point.x << ", " << point.y;
		}
	}
}

// Mode 1 accepts a crossing slightly outside the segment and moves it to the near end; mode 0
// takes the same input as a miss.
TEST(TVNO_PlanarGeometry, IntersectSegmentsSnapsOnlyInToleranceModeOne)
{
	// The first segment starts 5e-7 of its length past the second.
	const V a0(1.0f, 5e-7f);
	// The segment is about 1 long and would have to run back by 5e-7 to reach z = 0, so the
	// crossing lies at about -5e-7 of its length.
	const V a1(1.0f, 1.0000005f);
	const V b0(0.0f, 0.0f);
	const V b1(2.0f, 0.0f);
	V point;
	ASSERT_TRUE(IntersectSegments(a0, a1, b0, b1, 1, point));
	// The answer is the end point a0 with its z of 5e-7, not the computed crossing at (1, 0).
	EXPECT_TRUE(point == a0);
	EXPECT_FALSE(IntersectSegments(a0, a1, b0, b1, 0, point));

	// These cases run in mode 0, so a shared end has to count as a hit without the help of the
	// tolerance.
	const struct
	{
		const char* myName;
		V myA0, myA1, myB0, myB1;
		bool myHitFlag;
		V myPoint;
	} cases[] = {
		{"crossing", V(0, 0), V(4, 4), V(0, 4), V(4, 0), true, V(2, 2)},
		{"shared end a1 = b0", V(0, 0), V(4, 4), V(4, 4), V(8, 0), true, V(4, 4)},
		{"shared end a0 = b1", V(0, 0), V(4, 4), V(8, 0), V(0, 0), true, V(0, 0)},
		{"parallel", V(0, 0), V(4, 0), V(0, 1), V(4, 1), false, V()},
		{"apart", V(0, 0), V(1, 1), V(5, 0), V(5, 9), false, V()},
	};
	for (const auto& c : cases)
	{
		V out(-99, -99);
		ASSERT_EQ(IntersectSegments(c.myA0, c.myA1, c.myB0, c.myB1, 0, out), c.myHitFlag) << c.myName;
		if (c.myHitFlag)
		{
			EXPECT_TRUE(out == c.myPoint) << c.myName << ": " << out.x << ", " << out.y;
		}
	}
}

// Sides and corners belong to the triangle: (2, 2) lies on the slanted side, where x + z = 4, and
// is inside, while (3, 3) gives 6 and is outside. A triangle without area contains nothing, not
// even a point on its collapsed line.
TEST(TVNO_PlanarGeometry, PointInTriangleIsClosedAndEmptyForZeroArea)
{
	const V a(0, 0), b(4, 0), c(0, 4);
	const struct
	{
		const char* myName;
		// The vertical first side has no extent in x, a case that breaks a formula dividing by
		// that extent.
		V myA, myB, myC, myP;
		bool myInsideFlag;
	} cases[] = {
		{"inside", a, b, c, V(1, 1), true},
		{"on a side", a, b, c, V(2, 0), true},
		{"on the slanted side", a, b, c, V(2, 2), true},
		{"on a corner", a, b, c, V(4, 0), true},
		{"outside", a, b, c, V(3, 3), false},
		{"vertical first side", V(0, 0), V(0, 4), V(4, 0), V(1, 1), true},
		{"zero area", V(0, 0), V(2, 2), V(4, 4), V(1, 1), false},
		{"all corners equal", V(1, 1), V(1, 1), V(1, 1), V(1, 1), false},
	};
	for (const auto& t : cases)
		EXPECT_EQ(PointInTriangle(t.myA, t.myB, t.myC, t.myP), t.myInsideFlag) << t.myName;
}

// A triangle wholly inside another does not cross it, in either argument order. A caller that
// wants to know about any overlap has to ask TriangleInTriangle as well.
TEST(TVNO_PlanarGeometry, TrianglesCrossOnlyThroughTheirSides)
{
	const V big[3] = {V(0, 0), V(10, 0), V(0, 10)};
	const V small[3] = {V(1, 1), V(2, 1), V(1, 2)};
	// The corner (-1, 2) lies outside the big triangle and the other two inside, as both have x +
	// z = 7, below 10. Two sides therefore pass through the side on x = 0.
	const V across[3] = {V(-1, 2), V(5, 2), V(2, 5)};
	const V far[3] = {V(20, 20), V(21, 20), V(20, 21)};
	EXPECT_FALSE(TrianglesCross(small, big));
	EXPECT_FALSE(TrianglesCross(big, small));
	EXPECT_TRUE(TrianglesCross(across, big));
	EXPECT_FALSE(TrianglesCross(far, big));
	EXPECT_TRUE(TriangleInTriangle(big[0], big[1], big[2], small[0], small[1], small[2]));
	EXPECT_FALSE(TriangleInTriangle(big[0], big[1], big[2], across[0], across[1], across[2]));
	EXPECT_TRUE(SegmentCrossesTriangle(V(-1, 1), V(1, 1), big[0], big[1], big[2]));
	// Both ends lie inside and no side is touched, so this is no crossing either.
	EXPECT_FALSE(SegmentCrossesTriangle(V(1, 1), V(2, 2), big[0], big[1], big[2]));
}

// Two equal points are collinear with any third. No tolerance forgives a deviation of 0.001 at a
// distance of 5: the cross product is 1 * 0.001 - 0 * 5 = 0.001, not 0.
TEST(TVNO_PlanarGeometry, ArePointsCollinearIsExact)
{
	const struct
	{
		const char* myName;
		V myA, myB, myC;
		bool myCollinearFlag;
	} cases[] = {
		{"on an axis", V(0, 0), V(1, 0), V(5, 0), true},
		{"two equal", V(3, 4), V(3, 4), V(7, 1), true},
		{"vertical", V(0, 0), V(0, 3), V(0, -7), true},
		{"off by a little", V(0, 0), V(1, 0), V(5, 0.001f), false},
		{"triangle", V(0, 0), V(1, 0), V(0, 1), false},
	};
	for (const auto& c : cases)
		EXPECT_EQ(ArePointsCollinear(c.myA, c.myB, c.myC), c.myCollinearFlag) << c.myName;
	EXPECT_EQ(MaxOfTwo(1.0f, 2.0f), 2.0f);
	EXPECT_EQ(MinOfTwo(1.0f, 2.0f), 1.0f);
}
