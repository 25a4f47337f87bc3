// Navigation mesh cells: chains, containment, merging, spikes, collapse and
// the triangle split.
#include "LogCapture.h"
#include "TVNO_NavMeshTestSupport.h"
#include "TVNO_QuadTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace TVNO_NavMeshTest;

namespace
{
	typedef QC_Vector2f V;

	// The new cell enters itself in aMesh.myCells, so callers keep a plain pointer and do not
	// delete it. Edges may be shared: giving one edge to two calls makes the two cells neighbours
	// across it.
	TVNO_EdgeTriangle* MakeTriangle(Mesh& aMesh, TVNO_Edge* aA, TVNO_Edge* aB, TVNO_Edge* aC)
	{
		TVNO_Edge* const edges[3] = {aA, aB, aC};
		return new TVNO_EdgeTriangle(edges, &aMesh.myCells);
	}

	// Each edge must touch the one after it, and the modulo pairs the last edge with the first, so
	// a gap at the wrap is found as well. IsClosed is asked on top of that.
	bool IsChained(TVNO_EdgeTriangle* aCell)
	{
		for (s32 i = 0; i < aCell->GetEdgeCount(); ++i)
		{
			if (!aCell->GetEdge(i)->Touches(aCell->GetEdge((i + 1) % aCell->GetEdgeCount())))
				return false;
		}
		return aCell->IsClosed();
	}

	// Half the absolute sum of the cross products of neighbouring corners. For (100, 100), (200,
	// 100), (100, 200) the terms are -10000, 30000 and -10000, so the area is 5000. The absolute
	// value makes the winding irrelevant, and the products are taken in double to keep float
	// rounding out of them.
	double Area(TVNO_EdgeTriangle* aCell)
	{
		const std::vector<V> corners = Mesh::Corners(aCell);
		double area = 0.0;
		for (size_t i = 0; i < corners.size(); ++i)
			area += double(corners[i].x) * corners[(i + 1) % corners.size()].y - double(corners[(i + 1) % corners.size()].x) * corners[i].y;
		return std::fabs(area) * 0.5;
	}
}

TEST(TVNO_EdgeTriangle, EdgesGivenInAnyOrderAreChainedAndTheCentreIsTheMeanCorner)
{
	Mesh mesh;
	TVNO_Edge* a = MakeEdge(mesh.myEdges, 100, 100, 130, 100);
	TVNO_Edge* b = MakeEdge(mesh.myEdges, 100, 160, 100, 100);
	TVNO_Edge* c = MakeEdge(mesh.myEdges, 130, 100, 100, 160);
	TVNO_Edge* far = MakeEdge(mesh.myEdges, 500, 500, 510, 500);
	// The stray edge stands second, so the constructor has to step over it in the middle of the
	// input and still close the ring of the other three.
	TVNO_Edge* const edges[4] = {a, far, b, c};
	TVNO_EdgeTriangle* cell = new TVNO_EdgeTriangle(edges, 4, &mesh.myCells);
	ASSERT_EQ(cell->GetEdgeCount(), 3); // the edge touching nothing is dropped
	EXPECT_TRUE(IsChained(cell));
	// The link now runs one way: the edge names the cell, but the cell does not list the edge.
	// That is why the test takes the link off by hand at its end.
	EXPECT_TRUE(far->IsLinkedTo(cell)); // but keeps its link
	// The centre is ((100 + 130 + 100) / 3, (100 + 100 + 160) / 3) = (110, 120). The radius equals
	// half the diagonal of the 30 by 60 bounding box, about 33.5. The corner (100, 160) is about
	// 41.2 from the centre, so a circle of myRadius around myCenter does not cover the whole cell.
	EXPECT_FLOAT_EQ(cell->myCenter.x, 110.0f);
	EXPECT_FLOAT_EQ(cell->myCenter.y, 120.0f);
	EXPECT_FLOAT_EQ(cell->myRadius, std::sqrt(15.0f * 15.0f + 30.0f * 30.0f));
	EXPECT_TRUE(cell->Validate());
	EXPECT_EQ(mesh.myCells.myPolygons.Count(), 1);
	EXPECT_EQ(mesh.myCells.myChangedPolygons.Count(), 1);
	(void)far->Unlink(cell);
}

TEST(TVNO_EdgeTriangle, ContainsPointCountsEachCrossingOfTheRayOnce)
{
	Mesh mesh;
	TVNO_EdgePolygon* square = mesh.AddSquare(100, 110); // bottom, right, top, left
	// A house shape: its roof's two sloped sides meet straight above x = 305.
	TVNO_EdgePolygon* house = mesh.AddPolygon({V(300, 300), V(310, 300), V(310, 310), V(305, 315), V(300, 310)});
	// This three-edge cell follows another border rule than the square: its corner (210, 200)
	// counts as inside although it is the bottom right one, while the square leaves out its bottom
	// and right sides.
	TVNO_EdgeTriangle* triangle = MakeTriangle(mesh, MakeEdge(mesh.myEdges, 200, 200, 210, 200), MakeEdge(mesh.myEdges, 210, 200, 200, 210),
		MakeEdge(mesh.myEdges, 200, 210, 200, 200));
	// The points straight below a corner or a vertical side are the delicate ones. A ray going up
	// from (305, 304) meets both roof sides in (305, 315); counting both would give two crossings,
	// an even number, and put the point outside.
	const struct
	{
		const char* myName;
		TVNO_EdgeTriangle* myCell;
		V myPoint;
		bool myInsideFlag;
	} cases[] = {
		{"inside the square", square, V(103, 104), true},
		{"outside the square", square, V(111, 104), false},
		{"on the left side", square, V(100, 105), true},
		{"on the right side, which belongs to the cell beyond it", square, V(110, 105), false},
		{"straight below the right side", square, V(110, 95), false},
		{"straight below the left side", square, V(100, 95), false},
		{"straight above the right side", square, V(110, 112), false},
		{"on the bottom side", square, V(105, 100), false},
		{"on the top side", square, V(105, 110), true},
		{"straight below the roof's ridge", house, V(305, 304), true},
		{"straight below a roof corner, on the right wall", house, V(310, 304), false},
		{"straight below the house's right wall", house, V(310, 298), false},
		{"beside the house, level with its ridge", house, V(312, 315), false},
		{"on the triangle's slanted side", triangle, V(205, 205), true},
		{"on a triangle corner", triangle, V(210, 200), true},
		{"far from the triangle", triangle, V(230, 230), false},
	};
	for (const auto& c : cases)
		EXPECT_EQ(c.myCell->ContainsPoint(c.myPoint), c.myInsideFlag) << c.myName;
}

// Convex cells with vertical sides, and every point of a grid over them
// (their corners and sides included), against a rule that does not count
// crossings: a point belongs to the cell when the point moved down by a
// vanishing step, then right by a far smaller one, lies strictly inside
// every side's half plane. That is the half-open rule: the top and the
// left-hand sides belong to the cell, the bottom and the right-hand ones to
// the cells beyond them. Sloped sides span powers of two in x, so that their
// heights at the grid points are exact.
TEST(TVNO_EdgeTriangle, ContainsPointOfConvexCellsAgreesWithTheHalfOpenRuleOnSidesAndCorners)
{
	// Example of the exact heights: the side from (400, 400) to (416, 404) climbs a quarter per
	// unit of x, so at x = 401 its height is 400.25, which a float holds without rounding. A new
	// shape needs slopes of the same kind, or the comparison with zero below becomes unreliable.
	const std::vector<std::vector<V>> shapes = {
		{V(100, 100), V(110, 100), V(110, 110), V(100, 110)},
		{V(300, 300), V(316, 300), V(316, 308), V(308, 316), V(300, 308)},
		{V(400, 400), V(416, 404), V(416, 412), V(400, 416)},
		{V(500, 500), V(508, 496), V(516, 500), V(516, 508), V(508, 512), V(500, 508)},
	};
	Mesh mesh;
	for (const std::vector<V>& corners : shapes)
	{
		TVNO_EdgePolygon* cell = mesh.AddPolygon(corners);
		// The rule below is worked out from the corners given, so a cell that had dropped or
		// joined some of them would be compared with the wrong shape.
		ASSERT_EQ(cell->GetEdgeCount(), s32(corners.size()));
		float low[2] = {1e9f, 1e9f};
		float high[2] = {-1e9f, -1e9f};
		for (const V& corner : corners)
		{
			low[0] = std::min(low[0], corner.x);
			low[1] = std::min(low[1], corner.y);
			high[0] = std::max(high[0], corner.x);
			high[1] = std::max(high[1], corner.y);
		}
		s32 wrong = 0;
		// The margin of 2 adds points outside the cell on each side; the first square is probed
		// from 98 to 112 both ways, 225 points. The bounds are whole numbers, so steps of 1 stay
		// exact and land on the corners.
		for (float x = low[0] - 2; x <= high[0] + 2; x += 1)
		{
			for (float z = low[1] - 2; z <= high[1] + 2; z += 1)
			{
				bool inside = true;
				for (size_t i = 0; i < corners.size() && inside; ++i)
				{
					// The corners run anticlockwise seen with z up, so the
					// inward normal of a side is its direction turned left.
					const V& a = corners[i];
					const V& b = corners[(i + 1) % corners.size()];
					const double nx = -(double(b.y) - a.y);
					const double nz = double(b.x) - a.x;
					// Positive on the inner side, zero on the line through the side. For the
					// square's bottom, (100, 100) to (110, 100), the normal is (0, 10): the point
					// (105, 100) gives 0 and the nudge is -10, so it is outside. For the top, run
					// from right to left, the normal is (0, -10), the nudge is 10, and a point on
					// it is inside.
					const double side = nx * (double(x) - a.x) + nz * (double(z) - a.y);
					// Moving by (tiny², -tiny) changes side by nx tiny² - nz tiny.
					const double nudge = nz != 0.0 ? -nz : nx;
					inside = side > 0.0 || (side == 0.0 && nudge > 0.0);
				}
				if (cell->ContainsPoint(V(x, z)) != inside)
				{
					++wrong;
					ADD_FAILURE() << "shape at (" << corners[0].x << ", " << corners[0].y << "), point (" << x << ", " << z
								  << ") should be " << (inside ? "inside" : "outside");
				}
			}
		}
		EXPECT_EQ(wrong, 0);
	}
}

TEST(TVNO_EdgeTriangle, IsNearHoldsWithinOneOfTheCentreEvenForRadiusZero)
{
	Mesh mesh;
	// Three edges from a point to itself make a cell without extent, the one way to get a radius
	// of exactly 0 here.
	TVNO_EdgeTriangle* cell = MakeTriangle(mesh, MakeEdge(mesh.myEdges, 100, 100, 100, 100), MakeEdge(mesh.myEdges, 100, 100, 100, 100),
		MakeEdge(mesh.myEdges, 100, 100, 100, 100));
	EXPECT_FLOAT_EQ(cell->myRadius, 0.0f);
	// Scaling alone would give a reach of 1.25 (0 + 0) = 0. Accepting 0.9 and refusing 1.1 shows
	// that the reach never falls below one unit.
	EXPECT_TRUE(cell->IsNear(V(100.9f, 100), 0.0f));
	EXPECT_FALSE(cell->IsNear(V(101.1f, 100), 0.0f));
	EXPECT_TRUE(cell->IsNear(V(101.2f, 100), 1.0f)); // within 1.25 (0 + 1)
}

TEST(TVNO_EdgeTriangle, ContainmentAndCrossingOfOtherShapes)
{
	Mesh mesh;
	TVNO_EdgePolygon* big = mesh.AddPolygon({V(100, 100), V(200, 100), V(100, 200)});
	TVNO_EdgePolygon* small = mesh.AddPolygon({V(110, 110), V(120, 110), V(110, 120)});
	// The first side runs along y = 150 and cuts big twice, at (100, 150) on its left side and at
	// (150, 150) on the slanted one, where x + y = 300.
	TVNO_EdgePolygon* across = mesh.AddPolygon({V(90, 150), V(300, 150), V(200, 300), V(90, 300)});
	EXPECT_TRUE(big->ContainsPolygon(small));
	EXPECT_FALSE(small->ContainsPolygon(big));
	EXPECT_FALSE(big->ContainsPolygon(across));
	EXPECT_FALSE(big->EdgesCrossPolygon(small));
	EXPECT_TRUE(big->EdgesCrossPolygon(across));
	EXPECT_TRUE(big->ContainsTriangle(V(110, 110), V(120, 110), V(110, 120)));
	EXPECT_TRUE(big->CrossesTriangle(V(90, 150), V(300, 150), V(200, 300)));
	EXPECT_FALSE(big->CrossesTriangle(V(110, 110), V(120, 110), V(110, 120)));
	// The other three sides of across stay clear of big, so this holds only while AddPolygon keeps
	// the first side given at index 0.
	EXPECT_TRUE(big->CrossesEdge(across->GetEdge(0)));
	EXPECT_TRUE(big->ContainsEdgeEnd(small->GetEdge(0)));
	EXPECT_TRUE(big->CrossesRectangle(V(150, 90), V(160, 300)));
	// The rectangle lies wholly inside big and meets none of its sides. Crossing is therefore no
	// test for overlap; a caller that wants overlap must ask for containment too.
	EXPECT_FALSE(big->CrossesRectangle(V(105, 105), V(106, 106)));
}

TEST(TVNO_EdgeTriangle, SplitEdgeReplacesATriangleByTwoThroughTheApex)
{
	Mesh mesh;
	TVNO_Edge* bottom = MakeEdge(mesh.myEdges, 100, 100, 200, 100);
	TVNO_EdgeTriangle* cell = MakeTriangle(mesh, bottom, MakeEdge(mesh.myEdges, 200, 100, 100, 200), MakeEdge(mesh.myEdges, 100, 200, 100, 100));
	cell->myIsBeingCut = 1;
	// Measured before the split, because afterwards the test no longer relies on the old pointer
	// and takes both pieces from the mesh's list.
	const double area = Area(cell);
	// The line x = 140 cuts the bottom at (140, 100). Joined to the apex (100, 200), that point
	// gives triangles of 40 * 100 / 2 = 2000 and 60 * 100 / 2 = 3000, together the 5000 of the
	// whole.
	ASSERT_TRUE(bottom->SplitByLine(V(140, 0), V(140, 500), V(0, 500)));
	ASSERT_EQ(mesh.myCells.myPolygons.Count(), 2);
	double total = 0.0;
	for (s32 i = 0; i < 2; ++i)
	{
		TVNO_EdgeTriangle* piece = mesh.myCells.myPolygons.GetData()[i];
		EXPECT_TRUE(piece->Validate());
		EXPECT_TRUE(IsChained(piece));
		// The mark set on the cell before the split must pass to both pieces, or a cut in progress
		// would lose track of one of them.
		EXPECT_TRUE(piece->myIsBeingCut);
		EXPECT_NE(piece->FindEdge(V(140, 100), V(100, 200)), nullptr);
		total += Area(piece);
	}
	EXPECT_NEAR(total, area, 1e-3);
	EXPECT_TRUE(mesh.myEdges.myQuadTree->FindEdge(V(140, 100), V(100, 200))->myWasCut);
}

TEST(TVNO_EdgeTriangle, MergeNeighboursJoinsCellsOnlyIntoAConvexWhole)
{
	// Two triangles across the diagonal of a square, and the same pair with
	// the diagonal in two collinear pieces.
	for (bool splitFlag : {false, true})
	{
		SCOPED_TRACE(splitFlag ? "diagonal in two pieces" : "one diagonal");
		Mesh mesh;
		// Counted before the first edge is made, so the check after the merge can demand exactly
		// the four outer edges: the diagonal, in one piece or two, must have been released.
		const s32 edgesBefore = EdgesInUse();
		TVNO_Edge* bottom = MakeEdge(mesh.myEdges, 100, 100, 200, 100);
		TVNO_Edge* right = MakeEdge(mesh.myEdges, 200, 100, 200, 200);
		TVNO_Edge* top = MakeEdge(mesh.myEdges, 200, 200, 100, 200);
		TVNO_Edge* left = MakeEdge(mesh.myEdges, 100, 200, 100, 100);
		std::vector<TVNO_Edge*> diagonal{MakeEdge(mesh.myEdges, 100, 100, 200, 200)};
		if (splitFlag)
		{
			// The edge is shortened to its first half and a second edge with the same direction
			// covers the rest. This happens before the cells are built, so both cells are chained
			// from the two pieces.
			diagonal[0]->myPoint1 = V(150, 150);
			diagonal.push_back(new TVNO_Edge(V(150, 150), V(200, 200), diagonal[0]->myDirection, &mesh.myEdges));
		}
		std::vector<TVNO_Edge*> lowerEdges{bottom, right};
		std::vector<TVNO_Edge*> upperEdges{top, left};
		lowerEdges.insert(lowerEdges.end(), diagonal.begin(), diagonal.end());
		upperEdges.insert(upperEdges.end(), diagonal.begin(), diagonal.end());
		TVNO_EdgeTriangle* lower = new TVNO_EdgePolygon(lowerEdges.data(), s32(lowerEdges.size()), &mesh.myCells);
		TVNO_EdgeTriangle* upper = new TVNO_EdgePolygon(upperEdges.data(), s32(upperEdges.size()), &mesh.myCells);
		// The constructor arranges the edges itself, so the index of the shared edge has to be
		// looked up. The search has no end check and relies on the cell holding diagonal[0].
		s32 first = 0;
		while (lower->GetEdge(first) != diagonal[0])
			++first;
		TVNO_EdgeTriangle* neighbours[1] = {upper};
		ASSERT_TRUE(lower->MergeNeighbours(neighbours, 1, first));
		EXPECT_EQ(lower->GetEdgeCount(), 4);
		EXPECT_TRUE(IsChained(lower));
		EXPECT_TRUE(lower->Validate());
		EXPECT_EQ(mesh.myCells.myPolygons.Count(), 1);
		EXPECT_EQ(EdgesInUse(), edgesBefore + 4);
		EXPECT_NEAR(Area(lower), 10000.0, 1e-3);
	}
}

TEST(TVNO_EdgeTriangle, MergeNeighboursRefusesConcaveUnionsAndSplitRuns)
{
	Mesh mesh;
	// A concave union: the upper triangle's apex makes (200, 200) reflex.
	TVNO_Edge* diagonal = MakeEdge(mesh.myEdges, 100, 100, 200, 200);
	// Going up the lower triangle's right side the direction is (0, 100), and the upper triangle
	// goes on with (20, 100). Their cross product is 0 * 100 - 100 * 20 = -2000, a right turn in
	// an anticlockwise outline, hence the reflex corner.
	TVNO_EdgeTriangle* lower = MakeTriangle(mesh, MakeEdge(mesh.myEdges, 100, 100, 200, 100), MakeEdge(mesh.myEdges, 200, 100, 200, 200), diagonal);
	TVNO_EdgeTriangle* upper = MakeTriangle(mesh, diagonal, MakeEdge(mesh.myEdges, 200, 200, 220, 300), MakeEdge(mesh.myEdges, 220, 300, 100, 100));
	s32 first = 0;
	while (lower->GetEdge(first) != diagonal)
		++first;
	TVNO_EdgeTriangle* neighbours[1] = {upper};
	// A refusal must come before anything is altered: no edge made or released, both cells still
	// listed and valid.
	const s32 edgesBefore = EdgesInUse();
	EXPECT_FALSE(lower->MergeNeighbours(neighbours, 1, first));
	EXPECT_EQ(mesh.myCells.myPolygons.Count(), 2);
	EXPECT_EQ(EdgesInUse(), edgesBefore);
	EXPECT_TRUE(lower->Validate());
	EXPECT_TRUE(upper->Validate());

	// A neighbour sharing the square's bottom and top, which are not
	// consecutive in it.
	TVNO_EdgePolygon* square = mesh.AddSquare(400, 500);
	TVNO_Edge* bottom = square->FindEdge(V(400, 400), V(500, 400));
	TVNO_Edge* top = square->FindEdge(V(500, 500), V(400, 500));
	// The twin covers the same square but has its own left and right sides. The shared bottom and
	// top thus form two separate runs, and a merge can replace only one unbroken run of edges.
	TVNO_Edge* const twinEdges[4] = {bottom, MakeEdge(mesh.myEdges, 500, 400, 500, 500), top, MakeEdge(mesh.myEdges, 400, 500, 400, 400)};
	TVNO_EdgeTriangle* twin = new TVNO_EdgeTriangle(twinEdges, 4, &mesh.myCells);
	s32 bottomIndex = 0;
	while (square->GetEdge(bottomIndex) != bottom)
		++bottomIndex;
	neighbours[0] = twin;
	EXPECT_FALSE(square->MergeNeighbours(neighbours, 1, bottomIndex));
	EXPECT_EQ(square->GetEdgeCount(), 4);
	EXPECT_TRUE(square->Validate());
	EXPECT_TRUE(twin->Validate());
}

TEST(TVNO_EdgeTriangle, CollapseIfDegenerateDeletesOnlyZeroAreaCells)
{
	Mesh mesh;
	TVNO_EdgePolygon* square = mesh.AddSquare(300, 400);
	EXPECT_FALSE(square->CollapseIfDegenerate());

	// Two back-and-forth pairs.
	TVNO_Edge* const spikes[4] = {MakeEdge(mesh.myEdges, 100, 100, 150, 100), MakeEdge(mesh.myEdges, 150, 100, 100, 100), MakeEdge(mesh.myEdges, 100, 100, 100, 150),
		MakeEdge(mesh.myEdges, 100, 150, 100, 100)};
	// Each pair runs out from (100, 100) and straight back, so the outline encloses nothing. A
	// true result means that the cell has deleted itself: just the square is left in the mesh, and
	// pairs must not be used again.
	TVNO_EdgeTriangle* pairs = new TVNO_EdgeTriangle(spikes, 4, &mesh.myCells);
	EXPECT_TRUE(pairs->CollapseIfDegenerate());
	EXPECT_EQ(mesh.myCells.myPolygons.Count(), 1);

	// A triangle with a zero-length side hands its neighbour the next edge.
	TVNO_Edge* shared = MakeEdge(mesh.myEdges, 600, 600, 700, 600);
	TVNO_Edge* next = MakeEdge(mesh.myEdges, 700, 600, 600, 600);
	TVNO_EdgeTriangle* outer = MakeTriangle(mesh, shared, MakeEdge(mesh.myEdges, 700, 600, 650, 500), MakeEdge(mesh.myEdges, 650, 500, 600, 600));
	// Apart from the zero-length side, flat consists of shared and next, which join the same two
	// points in opposite directions. Only shared has a cell beyond it.
	TVNO_EdgeTriangle* flat = MakeTriangle(mesh, MakeEdge(mesh.myEdges, 600, 600, 600, 600), next, shared);
	s32 zero = 0;
	while (flat->GetEdge(zero)->myPoint0 != flat->GetEdge(zero)->myPoint1)
		++zero;
	// Adding 2 modulo 3 steps back by one: from index 0 to 2. The answer depends on how the
	// constructor chained the edges, and it must be read now because the collapse deletes flat.
	// Only if shared comes just before the zero-length side does outer change over to next.
	const bool sharedIsPreviousFlag = flat->GetEdge((zero + 2) % 3) == shared;
	EXPECT_TRUE(flat->CollapseIfDegenerate());
	EXPECT_EQ(mesh.myCells.myPolygons.Count(), 2);
	EXPECT_TRUE(outer->Validate());
	if (sharedIsPreviousFlag)
	{
		EXPECT_TRUE(next->IsLinkedTo(outer));
	}
}

TEST(TVNO_EdgeTriangle, InsertEdgeOfNothingChangesNothing)
{
	Mesh mesh;
	TVNO_EdgePolygon* square = mesh.AddSquare(100, 200);
	// A null edge to insert is reported as success, not as a failure.
	EXPECT_TRUE(square->InsertEdge(square->GetEdge(0), nullptr));
	EXPECT_EQ(square->GetEdgeCount(), 4);
}

TEST(TVNO_EdgeTriangle, RemoveDuplicateEdgesHandsTheSpikesOuterCellsOneEdge)
{
	Mesh mesh;
	// A pentagon-like outline with a spike (100,100)->(150,100)->(100,100)
	// between two cells beyond it.
	TVNO_Edge* out = MakeEdge(mesh.myEdges, 100, 100, 150, 100);
	TVNO_Edge* back = MakeEdge(mesh.myEdges, 150, 100, 100, 100);
	TVNO_Edge* const cellEdges[6] = {MakeEdge(mesh.myEdges, 100, 200, 100, 100), out, back, MakeEdge(mesh.myEdges, 100, 100, 80, 150),
		MakeEdge(mesh.myEdges, 80, 150, 90, 200), MakeEdge(mesh.myEdges, 90, 200, 100, 200)};
	TVNO_EdgeTriangle* cell = new TVNO_EdgeTriangle(cellEdges, 6, &mesh.myCells);
	TVNO_EdgeTriangle* belowOut = MakeTriangle(mesh, out, MakeEdge(mesh.myEdges, 150, 100, 120, 50), MakeEdge(mesh.myEdges, 120, 50, 100, 100));
	TVNO_EdgeTriangle* aboveBack = MakeTriangle(mesh, back, MakeEdge(mesh.myEdges, 100, 100, 130, 150), MakeEdge(mesh.myEdges, 130, 150, 150, 100));
	const s32 before = cell->GetEdgeCount();
	// The spike's two edges leave the cell together. The cell beyond out keeps its edge, while the
	// one beyond back is moved over to out, so that out joins the two directly and back ends up
	// without links.
	cell->RemoveDuplicateEdges();
	EXPECT_EQ(cell->GetEdgeCount(), before - 2);
	EXPECT_FALSE(out->IsLinkedTo(cell));
	EXPECT_TRUE(out->IsLinkedTo(belowOut));
	EXPECT_TRUE(out->IsLinkedTo(aboveBack));
	EXPECT_EQ(back->LinkCount(), 0);
	EXPECT_TRUE(belowOut->Validate());
	EXPECT_TRUE(aboveBack->Validate());
}

TEST(TVNO_EdgeTriangle, MoreEdgesThanTheVertexBuffersHoldAreRefusedWithAnErrorLine)
{
	LogCapture log;
	Mesh mesh;
	std::vector<V> corners;
	// One more than the limit of 500. The corners lie on a circle of radius 300, about 3.8 units
	// apart, so they stay distinct and the cell really gets 501 edges.
	const s32 count = TVNO_EdgeTriangle::ourMaxEdges + 1;
	for (s32 i = 0; i < count; ++i)
	{
		const double angle = 2.0 * M_PI * double(i) / double(count);
		corners.push_back(V(float(1000.0 + 300.0 * std::cos(angle)), float(1000.0 + 300.0 * std::sin(angle))));
	}
	TVNO_EdgePolygon* cell = mesh.AddPolygon(corners);
	EXPECT_EQ(cell->GetEdgeCount(), count);
	// The eight spare entries behind the limit hold a marker value. GetVertices must return 0 and
	// leave the first of them as it is, which shows that nothing was written past the 500 entries
	// it was told of.
	std::vector<V> vertices(TVNO_EdgeTriangle::ourMaxEdges + 8, V(-7, -7));
	EXPECT_EQ(cell->GetVertices(vertices.data(), TVNO_EdgeTriangle::ourMaxEdges), 0);
	EXPECT_TRUE(vertices[TVNO_EdgeTriangle::ourMaxEdges] == V(-7, -7));
	EXPECT_TRUE(log.Contains("A navigation cell of 501 edges is refused: vertex lists hold 500 points"));
}
