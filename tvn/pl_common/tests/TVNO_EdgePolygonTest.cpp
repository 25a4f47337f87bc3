// Navigation polygons: the two-step cut and the fan triangulation.
#include "LogCapture.h"
#include "TVNO_NavMeshTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace TVNO_NavMeshTest;

namespace
{
	typedef QC_Vector2f V;

	// Marks the cell and its edges as taking part in a cut, as the hull cut
	// does before it splits edges.
	void StartCut(TVNO_EdgeTriangle* aCell)
	{
		aCell->myIsBeingCut = 1;
		for (s32 i = 0; i < aCell->GetEdgeCount(); ++i)
			aCell->GetEdge(i)->myIsBeingCut = 1;
	}

	// The cell list hands out TVNO_EdgeTriangle pointers, but the cut entry is kept in
	// TVNO_EdgePolygon. The cast is not checked, so the cell must really be a polygon.
	TVNO_EdgePolygon* AsPolygon(TVNO_EdgeTriangle* aCell) { return static_cast<TVNO_EdgePolygon*>(aCell); }
}

// StartCut is not called here, so the crossing at (130, 100) divides the bottom edge and nothing
// more: four edges become five in the same polygon. The new edge must sit next to its other half,
// or neighbours in the list would no longer touch; the modulo also compares the last edge with the
// first.
TEST(TVNO_EdgePolygon, APolygonNotBeingCutTakesThePieceAsAnEdge)
{
	Mesh mesh;
	TVNO_EdgePolygon* square = mesh.AddSquare(100, 200);
	TVNO_Edge* bottom = square->FindEdge(V(100, 100), V(200, 100));
	ASSERT_TRUE(bottom->SplitByLine(V(130, 0), V(130, 300), V(0, 300)));
	EXPECT_EQ(mesh.myCells.myPolygons.Count(), 1);
	EXPECT_EQ(square->GetEdgeCount(), 5);
	EXPECT_TRUE(square->Validate());
	EXPECT_TRUE(square->IsClosed());
	for (s32 i = 0; i < 5; ++i)
		EXPECT_TRUE(square->GetEdge(i)->Touches(square->GetEdge((i + 1) % 5)));
}

TEST(TVNO_EdgePolygon, ALineThroughOppositeSidesSplitsASquareAlongAChordAtItsExit)
{
	Mesh mesh;
	TVNO_EdgePolygon* square = mesh.AddSquare(100, 200);
	StartCut(square);
	TVNO_Edge* bottom = square->FindEdge(V(100, 100), V(200, 100));
	TVNO_Edge* top = square->FindEdge(V(200, 200), V(100, 200));
	// The line moves 10 in x over 200 in z, so it meets the bottom at (145, 100) and the top at
	// (150, 200). These are the ends of the chord expected below.
	const V direction(10, 200);
	const V l0(140, 0);
	const V l1(150, 200);

	ASSERT_TRUE(bottom->SplitByLine(l0, l1, direction));
	// The entry is only recorded: still one polygon, with the piece.
	ASSERT_EQ(mesh.myCells.myPolygons.Count(), 1);
	EXPECT_EQ(square->GetEdgeCount(), 5);
	EXPECT_TRUE(square->myCutEntered);
	EXPECT_FALSE(square->myCutAtVertex);
	EXPECT_TRUE(square->myCutEntryPoint == V(145, 100));

	// The second crossing completes the cut. The outline now has six edges, three on each side,
	// and the chord closes both sides, which makes four edges each.
	ASSERT_TRUE(top->SplitByLine(l0, l1, direction));
	ASSERT_EQ(mesh.myCells.myPolygons.Count(), 2);
	TVNO_EdgeTriangle* one = mesh.myCells.myPolygons.GetData()[0];
	TVNO_EdgeTriangle* two = mesh.myCells.myPolygons.GetData()[1];
	TVNO_Edge* chord = one->FindEdge(V(145, 100), V(150, 200));
	ASSERT_NE(chord, nullptr);
	EXPECT_TRUE(chord->IsLinkedTo(two));
	// The chord spans (5, 100) but carries the direction passed in, (10, 200), unchanged.
	EXPECT_TRUE(chord->myDirection == direction);
	EXPECT_TRUE(chord->myWasCut);
	for (TVNO_EdgeTriangle* cell : {one, two})
	{
		EXPECT_EQ(cell->GetEdgeCount(), 4);
		// Both halves remain marked as being cut, while the entry is cleared, so that a later line
		// through either half starts with its own entry.
		EXPECT_TRUE(cell->myIsBeingCut);
		EXPECT_FALSE(AsPolygon(cell)->myCutEntered);
		EXPECT_TRUE(cell->Validate());
	}
}

TEST(TVNO_EdgePolygon, ALineThroughTwoCornersLeavesATriangleWholeAndForgetsTheEntry)
{
	Mesh mesh;
	TVNO_EdgePolygon* cell = mesh.AddPolygon({V(100, 100), V(200, 100), V(100, 200)});
	StartCut(cell);
	const s32 edgesBefore = EdgesInUse();
	// Along the bottom, with a direction that is not the bottom's own.
	const V direction(20, 0);
	TVNO_Edge* left = cell->FindEdge(V(100, 200), V(100, 100));
	TVNO_Edge* slanted = cell->FindEdge(V(200, 100), V(100, 200));
	// The line meets this edge exactly at the corner (100, 100). That counts as a crossing, so the
	// answer is true and the entry is recorded, although no piece is made.
	ASSERT_TRUE(left->SplitByLine(V(0, 100), V(20, 100), direction));
	EXPECT_TRUE(cell->myCutEntered);
	EXPECT_TRUE(cell->myCutAtVertex);
	// The exit is the corner (200, 100). A chord between the two corners would repeat the bottom
	// edge, so the triangle is not split. The entry must still be cleared, or the next line would
	// be joined to a stale point.
	ASSERT_TRUE(slanted->SplitByLine(V(0, 100), V(20, 100), direction));
	EXPECT_EQ(mesh.myCells.myPolygons.Count(), 1);
	EXPECT_FALSE(cell->myCutEntered);
	EXPECT_EQ(cell->GetEdgeCount(), 3);
	EXPECT_EQ(EdgesInUse(), edgesBefore);
}

TEST(TVNO_EdgePolygon, AnExitLeavingAZeroAreaSideAbandonsTheSplitAndReleasesTheChord)
{
	Mesh mesh;
	// The bottom is two collinear edges: a chord from corner to corner along
	// it would leave a flat polygon.
	TVNO_EdgePolygon* cell = mesh.AddPolygon({V(100, 100), V(150, 100), V(200, 100), V(200, 200), V(100, 200)});
	StartCut(cell);
	const s32 edgesBefore = EdgesInUse();
	const V direction(30, 0);
	TVNO_Edge* left = cell->FindEdge(V(100, 200), V(100, 100));
	TVNO_Edge* right = cell->FindEdge(V(200, 100), V(200, 200));
	ASSERT_TRUE(left->SplitByLine(V(0, 100), V(30, 100), direction));
	// Entry (100, 100) and exit (200, 100) are both corners. Below the chord there would be just
	// the two bottom edges, all on z = 100, hence no area. The unchanged edge count shows that the
	// chord went back to the pool.
	ASSERT_TRUE(right->SplitByLine(V(0, 100), V(30, 100), direction));
	EXPECT_EQ(mesh.myCells.myPolygons.Count(), 1);
	EXPECT_EQ(mesh.myCells.myPolygons.GetData()[0], cell);
	EXPECT_EQ(cell->GetEdgeCount(), 5);
	EXPECT_FALSE(cell->myCutEntered);
	EXPECT_EQ(EdgesInUse(), edgesBefore);
	EXPECT_TRUE(cell->Validate());
}

TEST(TVNO_EdgePolygon, ARemovedSpikeAtTheEntryPointTakesTheRecordedEntryWithIt)
{
	Mesh mesh;
	// Five sides and a spike out of the corner (100, 100) and back.
	TVNO_Edge* out = MakeEdge(mesh.myEdges, 100, 100, 60, 60);
	TVNO_Edge* back = MakeEdge(mesh.myEdges, 60, 60, 100, 100);
	// The edges are listed in outline order, each touching the next, with the spike's two edges
	// side by side between the left and the bottom edge.
	TVNO_Edge* const edges[7] = {MakeEdge(mesh.myEdges, 100, 200, 100, 100), out, back, MakeEdge(mesh.myEdges, 100, 100, 200, 100),
		MakeEdge(mesh.myEdges, 200, 100, 250, 150), MakeEdge(mesh.myEdges, 250, 150, 200, 200), MakeEdge(mesh.myEdges, 200, 200, 100, 200)};
	TVNO_EdgePolygon* cell = new TVNO_EdgePolygon(edges, 7, &mesh.myCells);
	// The entry is set by hand at the tip of the spike. Once both spike edges are gone, no edge
	// ends at (60, 60), so a chord could not start there and the record has to go.
	cell->myCutEntered = 1;
	cell->myCutEntryPoint = V(60, 60);
	cell->RemoveDuplicateEdges();
	EXPECT_EQ(cell->GetEdgeCount(), 5);
	EXPECT_FALSE(cell->myCutEntered);

	// A spike elsewhere leaves the entry alone.
	TVNO_Edge* out2 = MakeEdge(mesh.myEdges, 250, 150, 300, 150);
	TVNO_Edge* back2 = MakeEdge(mesh.myEdges, 300, 150, 250, 150);
	// The list position matters: the new edges go in where the outline reaches (250, 150), one
	// after the other. They are then linked to the cell and chained before the duplicates are
	// looked for.
	cell->InsertEdgeBeside(cell->FindEdge(V(200, 100), V(250, 150)), out2);
	cell->InsertEdgeBeside(out2, back2);
	out2->Link(cell);
	back2->Link(cell);
	cell->ChainEdges();
	cell->myCutEntered = 1;
	// (100, 100) is still a corner after the second spike is removed, so this entry stays valid.
	cell->myCutEntryPoint = V(100, 100);
	cell->RemoveDuplicateEdges();
	EXPECT_EQ(cell->GetEdgeCount(), 5);
	EXPECT_TRUE(cell->myCutEntered);
	EXPECT_TRUE(cell->Validate());
}

TEST(TVNO_EdgePolygon, TriangulateMakesAFanThatKeepsTheEdgesAndSharesItsDiagonals)
{
	Mesh mesh;
	TVNO_EdgePolygon* pentagon = mesh.AddPolygon({V(100, 100), V(200, 100), V(250, 180), V(150, 250), V(60, 180)});
	// The outline is copied first because Triangulate gives the pentagon back to its pool; the
	// pointer must not be used after that call.
	std::vector<TVNO_Edge*> outline;
	for (s32 i = 0; i < pentagon->GetEdgeCount(); ++i)
		outline.push_back(pentagon->GetEdge(i));
	const s32 polygonsBefore = TVNO_GeometryPool::GetPolygonPool().GetInUseCount();
	pentagon->Triangulate();
	EXPECT_EQ(TVNO_GeometryPool::GetPolygonPool().GetInUseCount(), polygonsBefore - 1);
	ASSERT_EQ(mesh.myCells.myPolygons.Count(), 3);
	for (TVNO_Edge* edge : outline)
		EXPECT_EQ(edge->LinkCount(), 1);
	// Two diagonals, each one edge linked to two triangles.
	s32 shared = 0;
	for (s32 i = 0; i < mesh.myEdges.myAllEdges.Count(); ++i)
	{
		TVNO_Edge* edge = mesh.myEdges.myAllEdges.GetData()[i];
		EXPECT_TRUE(edge->IsConsistent());
		shared += edge->LinkCount() == 2 ? 1 : 0;
	}
	// A fan over n corners makes n - 2 triangles with n - 3 diagonals. Five corners give 3
	// triangles and 2 diagonals, and the 5 outline edges bring the total to 7.
	EXPECT_EQ(shared, 2);
	EXPECT_EQ(mesh.myEdges.myAllEdges.Count(), 7);
	for (s32 i = 0; i < 3; ++i)
	{
		EXPECT_EQ(mesh.myCells.myPolygons.GetData()[i]->GetEdgeCount(), 3);
		EXPECT_TRUE(mesh.myCells.myPolygons.GetData()[i]->Validate());
	}
}

TEST(TVNO_EdgePolygon, ASplitWithASideLongerThanTheListsTakeIsRefusedAndThePolygonStaysWhole)
{
	LogCapture log;
	Mesh mesh;
	std::vector<V> corners;
	// With the limit of 1024 named in the message, this is 2088 corners. Halving the outline
	// leaves 1044 edges' worth on each side; with the two cut edges and the chord that makes 1046,
	// over the limit.
	const s32 count = 2 * TVNO_EdgePolygon::ourMaxSplitEdges + 40;
	for (s32 i = 0; i < count; ++i)
	{
		// The half step keeps corners off the line x = 1000, so the line passes through the inside
		// of one edge at the top and one at the bottom.
		const double angle = 2.0 * M_PI * (double(i) + 0.5) / double(count);
		corners.push_back(V(float(1000.0 + 300.0 * std::cos(angle)), float(1000.0 + 300.0 * std::sin(angle))));
	}
	TVNO_EdgePolygon* cell = mesh.AddPolygon(corners);
	StartCut(cell);
	// A vertical line through the centre crosses the edges at the top and
	// the bottom of the circle.
	const V l0(1000.0f, 0.0f);
	const V l1(1000.0f, 10.0f);
	const V direction(0.0f, 10.0f);
	std::vector<TVNO_Edge*> crossed;
	for (s32 i = 0; i < cell->GetEdgeCount(); ++i)
	{
		TVNO_Edge* edge = cell->GetEdge(i);
		// The product is negative just when the ends lie on opposite sides of the line. The edges
		// are gathered before any split, since splitting adds edges to the list being walked.
		if ((edge->myPoint0.x - 1000.0f) * (edge->myPoint1.x - 1000.0f) < 0.0f)
			crossed.push_back(edge);
	}
	ASSERT_EQ(crossed.size(), 2u);
	for (TVNO_Edge* edge : crossed)
		(void)edge->SplitByLine(l0, l1, direction);
	EXPECT_TRUE(log.Contains("A navigation polygon split would make a side of more than 1024 edges; the split is refused"));
	ASSERT_EQ(mesh.myCells.myPolygons.Count(), 1);
	EXPECT_EQ(mesh.myCells.myPolygons.GetData()[0], cell);
	// The refusal concerns the polygon alone. Both crossed edges stay divided, which adds two
	// edges to the outline.
	EXPECT_EQ(cell->GetEdgeCount(), count + 2);
	EXPECT_TRUE(cell->Validate());
}
