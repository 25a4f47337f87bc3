// Navigation mesh edges: links, splits, release and the edge container.
#include "TVNO_NavMeshTestSupport.h"
#include "TVNO_QuadTree.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace TVNO_NavMeshTest;

namespace
{
	bool Lists(const TVNO_Edge_Container::EdgeList& aList, const TVNO_Edge* anEdge)
	{
		for (s32 i = 0; i < aList.Count(); ++i)
		{
			if (aList.GetData()[i] == anEdge)
				return true;
		}
		return false;
	}
}

TEST(TVNO_Edge, LinksFillAThenBAndUnlinkingTheLastCellMakesAnOrphan)
{
	Mesh mesh;
	TVNO_EdgePolygon* left = mesh.AddPolygon({QC_Vector2f(100, 100), QC_Vector2f(110, 100), QC_Vector2f(110, 110)});
	TVNO_Edge* shared = left->FindEdge(QC_Vector2f(100, 100), QC_Vector2f(110, 110));
	ASSERT_NE(shared, nullptr);
	EXPECT_EQ(shared->myPolygonA, left);
	EXPECT_EQ(shared->LinkCount(), 1);
	// This is an address to compare with and not a real cell, so nothing may be read through it.
	// Unlinking a cell the edge does not have must answer false and leave its links alone.
	TVNO_EdgeTriangle* stranger = reinterpret_cast<TVNO_EdgeTriangle*>(&mesh);
	EXPECT_FALSE(shared->Unlink(stranger));
	EXPECT_EQ(shared->myPolygonA, left);
	EXPECT_TRUE(shared->IsConsistent());
	EXPECT_EQ(shared->OtherPolygon(left), nullptr);
	EXPECT_EQ(shared->AnyPolygon(), left);

	(void)mesh.myEdges.myOrphanEdges.SetSize(0);
	// This was the edge's one cell, so the edge goes onto the orphan list, which was emptied just
	// before to make the entry certain to be new.
	EXPECT_TRUE(shared->Unlink(left));
	EXPECT_TRUE(Lists(mesh.myEdges.myOrphanEdges, shared));
	shared->Link(left);
	EXPECT_TRUE(shared->IsConsistent());
}

TEST(TVNO_Edge, ReleaseTakesTheEdgeOutOfEveryListAndItsNode)
{
	Mesh mesh;
	const s32 before = EdgesInUse();
	TVNO_Edge* edge = MakeEdge(mesh.myEdges, 10, 10, 20, 20);
	EXPECT_EQ(EdgesInUse(), before + 1);
	// An edge that never had a cell is listed as an orphan all the same, and a second call lists
	// it again.
	edge->UnlinkAll();
	edge->UnlinkAll(); // listed twice as an orphan
	ASSERT_NE(edge->myQuadTreeNode, nullptr);
	EXPECT_EQ(mesh.myEdges.myQuadTree->FindEdge(QC_Vector2f(20, 20), QC_Vector2f(10, 10)), edge);
	// The release must take out both orphan entries, or the list would keep a pointer to an edge
	// the pool can hand out again. The edge must not be used from here on.
	TVNO_Edge::ReleaseToPool(edge);
	EXPECT_EQ(EdgesInUse(), before);
	EXPECT_EQ(mesh.myEdges.myAllEdges.Count(), 0);
	EXPECT_EQ(mesh.myEdges.myNewEdges.Count(), 0);
	EXPECT_EQ(mesh.myEdges.myOrphanEdges.Count(), 0);
	EXPECT_EQ(mesh.myEdges.myQuadTree->FindEdge(QC_Vector2f(20, 20), QC_Vector2f(10, 10)), nullptr);
}

TEST(TVNO_Edge, ReleaseOrphansReleasesEveryEdgeWithoutACell)
{
	Mesh mesh;
	TVNO_EdgePolygon* cell = mesh.AddSquare(100, 200);
	MakeEdge(mesh.myEdges, 10, 10, 20, 20); // never on the orphan list
	EXPECT_EQ(mesh.myEdges.myOrphanEdges.Count(), 0);
	EXPECT_EQ(mesh.myEdges.myAllEdges.Count(), 5);
	// The orphan list is empty here, so the loose edge can be found just by looking through all
	// edges for those without a cell. The square's four edges have one and stay.
	mesh.myEdges.ReleaseOrphans();
	EXPECT_EQ(mesh.myEdges.myAllEdges.Count(), 4);
	EXPECT_TRUE(cell->Validate());
}

TEST(TVNO_Edge, FindOrCreateReusesAnEdgeOnlyWhileItHasRoomForACell)
{
	Mesh mesh;
	TVNO_EdgePolygon* lower = mesh.AddPolygon({QC_Vector2f(100, 100), QC_Vector2f(200, 100), QC_Vector2f(200, 200)});
	TVNO_Edge* diagonal = lower->FindEdge(QC_Vector2f(100, 100), QC_Vector2f(200, 200));
	EXPECT_EQ(mesh.myEdges.FindOrCreate(QC_Vector2f(200, 200), QC_Vector2f(100, 100)), diagonal);
	// The address of mesh fills the second cell slot without being a cell. With both slots taken,
	// FindOrCreate has to make another edge between the same points. The slot is emptied again at
	// the end, so that the false cell does not outlive the test.
	diagonal->Link(reinterpret_cast<TVNO_EdgeTriangle*>(&mesh));
	TVNO_Edge* second = mesh.myEdges.FindOrCreate(QC_Vector2f(200, 200), QC_Vector2f(100, 100));
	EXPECT_NE(second, diagonal);
	EXPECT_TRUE(second->Matches(QC_Vector2f(100, 100), QC_Vector2f(200, 200)));
	(void)diagonal->Unlink(reinterpret_cast<TVNO_EdgeTriangle*>(&mesh));
}

TEST(TVNO_Edge, EndQueriesAnswerByExactPoints)
{
	Mesh mesh;
	TVNO_Edge* a = MakeEdge(mesh.myEdges, 0, 0, 4, 0);
	TVNO_Edge* b = MakeEdge(mesh.myEdges, 4, 0, 4, 3);
	TVNO_Edge* c = MakeEdge(mesh.myEdges, 4, 3, 0, 0);
	TVNO_Edge* apart = MakeEdge(mesh.myEdges, 10, 10, 11, 10);
	// FarEnd gives the end that is not shared with the other edge: a and b meet at (4, 0), which
	// leaves (0, 0) for a and (4, 3) for b.
	EXPECT_TRUE(a->FarEnd(b) == QC_Vector2f(0, 0));
	EXPECT_TRUE(b->FarEnd(a) == QC_Vector2f(4, 3));
	EXPECT_TRUE(c->FarEnd(a) == QC_Vector2f(4, 3));
	EXPECT_TRUE(a->SharedEnd(b) == QC_Vector2f(4, 0));
	EXPECT_TRUE(a->Touches(c));
	EXPECT_FALSE(a->Touches(apart));
	EXPECT_FALSE(a->Touches(nullptr));
	EXPECT_TRUE(a->Matches(QC_Vector2f(4, 0), QC_Vector2f(0, 0)));
	// The ends are paired with the points whichever way round is closer: 1 + 1 = 2. Taken in the
	// order given, the sum would be about 8.25.
	EXPECT_FLOAT_EQ(a->EndPointDistance(QC_Vector2f(4, 1), QC_Vector2f(0, 1)), 2.0f);
	EXPECT_TRUE(a->GetMidpoint() == QC_Vector2f(2, 0));
	EXPECT_TRUE(a->CrossesSegment(QC_Vector2f(1, -1), QC_Vector2f(1, 1)));
	QC_Vector2f point;
	ASSERT_TRUE(a->IntersectSegment(QC_Vector2f(1, -1), QC_Vector2f(1, 1), point));
	EXPECT_TRUE(point == QC_Vector2f(1, 0));
	EXPECT_FALSE(a->IntersectSegment(QC_Vector2f(5, -1), QC_Vector2f(5, 1), point));
}

TEST(TVNO_Edge, SplitByLineNearPointZeroSwapsTheEndsInsteadOfMakingAPiece)
{
	Mesh mesh;
	TVNO_Edge* edge = MakeEdge(mesh.myEdges, 100, 100, 200, 100);
	const s32 before = EdgesInUse();
	// The line passes 0.0005 from myPoint0, too near for a piece. The answer is still true,
	// because the line does meet the edge.
	EXPECT_TRUE(edge->SplitByLine(QC_Vector2f(100.0005f, 50), QC_Vector2f(100.0005f, 150), QC_Vector2f(0, 100)));
	EXPECT_EQ(EdgesInUse(), before);
	// After the swap the end at the cut is myPoint1. It keeps its exact coordinates and does not
	// move to 100.0005, so neighbouring edges still share the point.
	EXPECT_TRUE(edge->myPoint0 == QC_Vector2f(200, 100));
	EXPECT_TRUE(edge->myPoint1 == QC_Vector2f(100, 100));
	// Along the edge's own direction nothing is cut.
	EXPECT_FALSE(edge->SplitByLine(QC_Vector2f(0, 100), QC_Vector2f(1, 100), edge->myDirection));
	// A line that misses it.
	EXPECT_FALSE(edge->SplitByLine(QC_Vector2f(300, 0), QC_Vector2f(300, 1), QC_Vector2f(0, 1)));
}

TEST(TVNO_Edge, PiecesOfRepeatedSplitsKeepTheFirstDirectionBitForBit)
{
	Mesh mesh;
	TVNO_Edge* edge = MakeEdge(mesh.myEdges, 100.3f, 100.7f, 317.1f, 250.9f);
	const QC_Vector2f direction = edge->myDirection;
	edge->myIsBeingCut = 1;
	edge->myWasCut = 1;
	std::vector<TVNO_Edge*> pieces{edge};
	const float cuts[] = {290.0f, 130.0f, 210.5f, 180.25f};
	for (float x : cuts)
	{
		// Each line crosses one of the pieces and misses the others, so the single answers are not
		// checked. Four cuts make five pieces.
		for (TVNO_Edge* piece : std::vector<TVNO_Edge*>(pieces))
			(void)piece->SplitByLine(QC_Vector2f(x, 0), QC_Vector2f(x + 1, 1000), QC_Vector2f(1, 1000));
		pieces.clear();
		// New pieces enter the container's list of all edges, so the next round takes its pieces
		// from there.
		for (s32 i = 0; i < mesh.myEdges.myAllEdges.Count(); ++i)
			pieces.push_back(mesh.myEdges.myAllEdges.GetData()[i]);
	}
	ASSERT_EQ(pieces.size(), 5u);
	for (TVNO_Edge* piece : pieces)
	{
		// The bytes are compared because a direction worked out again from rounded cut points
		// could differ in its last bits.
		EXPECT_EQ(std::memcmp(&piece->myDirection, &direction, sizeof(direction)), 0);
		EXPECT_TRUE(piece->myWasCut);
	}
}

TEST(TVNO_Edge, SplitBySegmentGivesTheCellsThePiece)
{
	Mesh mesh;
	TVNO_EdgePolygon* cell = mesh.AddSquare(100, 200);
	TVNO_Edge* bottom = cell->FindEdge(QC_Vector2f(100, 100), QC_Vector2f(200, 100));
	ASSERT_NE(bottom, nullptr);
	// The segment meets the bottom at (150, 100). The returned piece is one half and bottom keeps
	// the other, so both end at that point, and the cell must take in the piece to stay closed.
	TVNO_Edge* piece = bottom->SplitBySegment(0, QC_Vector2f(150, 50), QC_Vector2f(150, 150));
	ASSERT_NE(piece, nullptr);
	EXPECT_TRUE(piece->HasEnd(QC_Vector2f(150, 100)));
	EXPECT_TRUE(bottom->HasEnd(QC_Vector2f(150, 100)));
	EXPECT_EQ(cell->GetEdgeCount(), 5);
	EXPECT_TRUE(cell->Validate());
	EXPECT_TRUE(piece->IsLinkedTo(cell));
	// Within 0.01 of an end no piece is made; an exact end gives none either.
	EXPECT_EQ(bottom->SplitBySegment(0, QC_Vector2f(150.005f, 50), QC_Vector2f(150.005f, 150)), nullptr);
	EXPECT_EQ(bottom->SplitBySegment(0, QC_Vector2f(150, 50), QC_Vector2f(150, 150)), nullptr);
	// The two refused splits must leave the cell's list as it was.
	EXPECT_EQ(cell->GetEdgeCount(), 5);
}
