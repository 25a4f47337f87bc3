/*
 * The tests exercise a 2D outline on the ground plane: edge lookup, point containment, crossings
 * with rectangles, segments and navigation cells, and copying. Corners are joined in the order
 * they are added, and the last joins back to the first. Containment and crossing are separate
 * questions, and telling inside, outside and overlapping apart takes both. Most cases share one
 * constant 10 x 10 square whose answers can be worked out by hand.
 */
#include "TVNO_Hull.h"
#include "TVNO_NavMeshTestSupport.h"

#include <gtest/gtest.h>

namespace
{
	TVNO_Hull Outline(std::initializer_list<QC_Vector2f> aCorners)
	{
		TVNO_Hull hull;
		for (const QC_Vector2f& corner : aCorners)
			hull.AddPoint(corner);
		return hull;
	}

	const TVNO_Hull locSquare = Outline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
}

TEST(TVNO_HullTest, IsEdgeLooksOnlyAtTheFirstOccurrenceOfTheCorner)
{
	// (0, 0) occurs twice: first between (5, 5) (the last corner) and (10, 0),
	// then between (5, 5) and (0, 10).
	TVNO_Hull hull = Outline({{0, 0}, {10, 0}, {5, 5}, {0, 0}, {0, 10}, {5, 5}});
	EXPECT_TRUE(hull.IsEdge(QC_Vector2f(0, 0), QC_Vector2f(10, 0)));
	EXPECT_TRUE(hull.IsEdge(QC_Vector2f(0, 0), QC_Vector2f(5, 5))) << "wraps to the last corner";
	EXPECT_FALSE(hull.IsEdge(QC_Vector2f(0, 0), QC_Vector2f(0, 10))) << "only beside the second occurrence";
	EXPECT_FALSE(hull.IsEdge(QC_Vector2f(1, 1), QC_Vector2f(10, 0)));
}

TEST(TVNO_HullTest, ContainsPointCountsSidesAboveThePoint)
{
	const struct
	{
		QC_Vector2f myPoint;
		bool myInsideFlag;
	} cases[] = {
		{{5, 5}, true},
		{{0, 0}, true},     // a corner
		{{0, 4}, true},     // on a side parallel to z
		{{5, 0}, false},    // on the low-z side: it counts as passing the point, and the high side too
		{{5, 10}, true},    // on the high-z side
		{{15, 5}, false},
		{{5, -1}, false},
	};
	// The test counts the sides at higher z over the point's x, and an odd count means inside. (5,
	// 5) has only the z = 10 side above it; (5, -1) has both, an even count; x = 15 is spanned by
	// none.
	for (const auto& c : cases)
		EXPECT_EQ(locSquare.ContainsPoint(c.myPoint), c.myInsideFlag) << c.myPoint.x << ", " << c.myPoint.y;
}

TEST(TVNO_HullTest, TheRobustTestVotesWithFiveRays)
{
	// An odd number of rays cannot tie.
	EXPECT_TRUE(locSquare.ContainsPointRobust(QC_Vector2f(5, 5)));
	EXPECT_FALSE(locSquare.ContainsPointRobust(QC_Vector2f(500, -300)));
	// A concave outline: the notch is outside.
	TVNO_Hull notched = Outline({{0, 0}, {10, 0}, {10, 10}, {5, 2}, {0, 10}});
	// At x = 5 the outline reaches only to z = 2, so z = 8 lies in the notch. At x = 2 the slanted
	// side is at z = 10 - 1.6 * 2 = 6.8, above the second point.
	EXPECT_FALSE(notched.ContainsPointRobust(QC_Vector2f(5, 8)));
	EXPECT_TRUE(notched.ContainsPointRobust(QC_Vector2f(2, 2)));
}

TEST(TVNO_HullTest, RectanglesInsideOrAroundDoNotCrossButOverlappingOnesDo)
{
	EXPECT_FALSE(locSquare.CrossesRectangle(QC_Vector2f(2, 2), QC_Vector2f(8, 8)));
	// Around, inside and apart all give false, so false alone does not mean that the two areas are
	// disjoint.
	EXPECT_FALSE(locSquare.CrossesRectangle(QC_Vector2f(-5, -5), QC_Vector2f(20, 20)));
	EXPECT_TRUE(locSquare.CrossesRectangle(QC_Vector2f(5, 5), QC_Vector2f(20, 20)));
	EXPECT_FALSE(locSquare.CrossesRectangle(QC_Vector2f(20, 20), QC_Vector2f(30, 30)));
	EXPECT_TRUE(locSquare.CrossesSegment(QC_Vector2f(5, 5), QC_Vector2f(15, 5)));
	EXPECT_FALSE(locSquare.CrossesSegment(QC_Vector2f(2, 5), QC_Vector2f(8, 5)));
}

TEST(TVNO_HullTest, CellsAreInsideWhenAllTheirCornersAreAndCrossedWhenAnEdgeCrossesASide)
{
	TVNO_NavMeshTest::Mesh mesh;
	TVNO_EdgePolygon* inner = mesh.AddPolygon({{2, 2}, {8, 2}, {8, 8}, {2, 8}});
	// The corner (8, 2) is inside and the other two are not; the edge from it to (14, 2) cuts the
	// square's side at x = 10.
	TVNO_EdgePolygon* across = mesh.AddPolygon({{8, 2}, {14, 2}, {14, 8}});
	EXPECT_TRUE(locSquare.ContainsPolygon(*inner));
	EXPECT_FALSE(locSquare.CrossesPolygonEdges(*inner));
	EXPECT_FALSE(locSquare.ContainsPolygon(*across));
	EXPECT_TRUE(locSquare.CrossesPolygonEdges(*across));
	EXPECT_EQ(locSquare.GetCentroid(), QC_Vector2f(5, 5));
}

TEST(TVNO_HullTest, ACopyKeepsOutlineValuesAndId)
{
	TVNO_Hull hull = locSquare;
	hull.myValues.Add(7);
	hull.myId = 12;
	TVNO_Hull copy(hull);
	EXPECT_EQ(copy.GetPointCount(), 4);
	EXPECT_EQ(copy.GetPoint(2), QC_Vector2f(10, 10));
	ASSERT_EQ(copy.myValues.Count(), 1);
	EXPECT_EQ(copy.myValues[0], 7);
	EXPECT_EQ(copy.myId, 12);
	// A new hull has the id -1, so the 12 above can only have come from the copy.
	EXPECT_EQ(TVNO_Hull().myId, -1);
}
