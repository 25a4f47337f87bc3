// The loose quad trees of edges and cells.
#include "TVNO_NavMeshTestSupport.h"
#include "TVNO_QuadTree.h"

#include <gtest/gtest.h>

using namespace TVNO_NavMeshTest;

TEST(TVNO_EdgeQuadTree, RootsAreSplitAndNodesReachOnePercentBeyondTheirShare)
{
	// The edge tree's root runs from -40 to 4040 on both axes, and the constructor has already
	// given it children, so GetChild(0) can be used on an empty tree.
	TVNO_EdgeQuadTree edges;
	EXPECT_FALSE(edges.IsLeaf());
	EXPECT_FLOAT_EQ(edges.GetMin().x, -40.0f);
	EXPECT_FLOAT_EQ(edges.GetMax().y, 4040.0f);
	EXPECT_EQ(edges.GetSplitThreshold(), 20);
	// Child 0 of the root: nominal (-40, -40) to (2000 + 40.8, 2000 + 40.8).
	const TVNO_EdgeQuadTree* child = edges.GetChild(0);
	// The width is 2080.8, so one percent is 20.808 and child 0 reaches from -60.808 to 2061.608.
	// Its minimum therefore lies a little outside the root's own -40.
	const float width = 2040.8f + 40.0f;
	EXPECT_FLOAT_EQ(child->GetMin().x, -40.0f - width * 0.01f);
	EXPECT_FLOAT_EQ(child->GetMax().x, 2040.8f + width * 0.01f);
	TVNO_PolygonQuadTree cells;
	EXPECT_FALSE(cells.IsLeaf());
	// Cells split a node far earlier than edges do, at 5 instead of 20, and their root starts 1000
	// units further out.
	EXPECT_EQ(cells.GetSplitThreshold(), 5);
	EXPECT_FLOAT_EQ(cells.GetMin().x, -1040.0f);
}

TEST(TVNO_EdgeQuadTree, AnEdgeEndingOnANodesMaximumCornerIsInsideIt)
{
	Mesh mesh;
	// The corner is read from the tree instead of being written out, so the edge ends on exactly
	// the same float values. A node test that left out its own maximum would push this edge up to
	// the root.
	const QC_Vector2f corner = mesh.myEdges.myQuadTree->GetChild(0)->GetMax();
	TVNO_Edge* edge = new TVNO_Edge(QC_Vector2f(10, 10), corner, &mesh.myEdges);
	EXPECT_EQ(edge->myQuadTreeNode, mesh.myEdges.myQuadTree->GetChild(0));
	// Outside the root: not stored, still listed.
	TVNO_Edge* outside = MakeEdge(mesh.myEdges, -100, 10, 10, 10);
	EXPECT_EQ(outside->myQuadTreeNode, nullptr);
	// The count covers both edges. A null myQuadTreeNode says that the tree does not hold the
	// edge, not that the container has lost it.
	EXPECT_EQ(mesh.myEdges.myAllEdges.Count(), 2);
}

TEST(TVNO_EdgeQuadTree, ASmallLeafTakesMoreEdgesInsteadOfSplitting)
{
	Mesh mesh;
	std::vector<TVNO_Edge*> edges;
	// The threshold of an ordinary node is 20, so 21 edges are one too many for it. These are all
	// alike and 0.001 long, so no split could ever part them, and splitting without a limit on
	// size would not end.
	for (s32 i = 0; i < 21; ++i)
		edges.push_back(MakeEdge(mesh.myEdges, 10.3f, 10.3f, 10.301f, 10.3f));
	const TVNO_EdgeQuadTree* node = edges[0]->myQuadTreeNode;
	ASSERT_NE(node, nullptr);
	EXPECT_TRUE(node->IsLeaf());
	// A leaf whose diagonal has shrunk to this size stops splitting. Its threshold is raised to
	// 200000 instead, and the 21st edge stays with the others.
	EXPECT_LE((node->GetMax() - node->GetMin()).Length2(), 1.0f);
	EXPECT_EQ(node->GetSplitThreshold(), 200000);
	EXPECT_EQ(node->GetItems().Count(), 21);
	for (TVNO_Edge* edge : edges)
		EXPECT_EQ(edge->myQuadTreeNode, node);
}

TEST(TVNO_EdgeQuadTree, FindEdgeAndIntersectsSegmentSearchTheWholeTree)
{
	Mesh mesh;
	// Enough edges that the tree splits several times.
	for (s32 i = 0; i < 200; ++i)
		MakeEdge(mesh.myEdges, 100.0f + 13.0f * float(i % 20), 100.0f + 17.0f * float(i / 20), 105.0f + 13.0f * float(i % 20), 101.0f + 17.0f * float(i / 20));
	// The small edges fill x from 100 to 352 and y from 100 to 254, in ten rows of twenty. The
	// target lies well away from them, so the search has to go down into another part of the tree.
	TVNO_Edge* target = MakeEdge(mesh.myEdges, 1000, 1000, 1100, 1000);
	// The ends are given in the opposite order to the one used at creation, so the match must not
	// depend on direction. One unit of difference at one end is enough to find nothing.
	EXPECT_EQ(mesh.myEdges.myQuadTree->FindEdge(QC_Vector2f(1100, 1000), QC_Vector2f(1000, 1000)), target);
	EXPECT_EQ(mesh.myEdges.myQuadTree->FindEdge(QC_Vector2f(1100, 1000), QC_Vector2f(1000, 1001)), nullptr);

	// Contact at an end is not treated alike in all cases. A segment that stops on the target's
	// second end crosses it, while one that starts on the target's first end and leads away does
	// not.
	const struct
	{
		const char* myName;
		QC_Vector2f myP, myQ;
		bool myCrossFlag;
	} cases[] = {
		{"through the target", QC_Vector2f(1050, 900), QC_Vector2f(1050, 1100), true},
		{"touching its end", QC_Vector2f(1100, 900), QC_Vector2f(1100, 1000), true},
		{"starting at its first end", QC_Vector2f(1000, 1000), QC_Vector2f(900, 1100), false},
		{"in the clear", QC_Vector2f(1500, 1500), QC_Vector2f(1600, 1700), false},
		{"across the field of small edges", QC_Vector2f(90, 90), QC_Vector2f(400, 300), true},
	};
	for (const auto& c : cases)
		EXPECT_EQ(mesh.myEdges.myQuadTree->IntersectsSegment(c.myP, c.myQ), c.myCrossFlag) << c.myName;
}

TEST(TVNO_PolygonQuadTree, ACellWhoseCircleReachesPastAChildsSideStaysInTheParent)
{
	Mesh mesh;
	// The root's children 0 and 1 overlap from x = 937.6 to 1062.4; a circle
	// of radius 112 around x = 1000 leaves both.
	TVNO_EdgePolygon* across = mesh.AddPolygon({QC_Vector2f(900, 500), QC_Vector2f(1100, 500), QC_Vector2f(1000, 600)});
	// The circle spans x from 888 to 1112. Child 0 ends at 1062.4 and child 1 begins at 937.6, so
	// neither can hold it and the root keeps the cell although it has children.
	EXPECT_EQ(across->myQuadTreeNode, mesh.myCells.myQuadTree);
	TVNO_EdgePolygon* inside = mesh.AddPolygon({QC_Vector2f(100, 100), QC_Vector2f(110, 100), QC_Vector2f(105, 110)});
	EXPECT_NE(inside->myQuadTreeNode, mesh.myCells.myQuadTree);
	// This cell is stored in the root itself, so a point search has to look at the items of inner
	// nodes as well as at those of the leaves.
	EXPECT_EQ(mesh.myCells.FindPolygonAt(QC_Vector2f(1040, 520)), across);
	EXPECT_EQ(mesh.myCells.FindPolygonAt(QC_Vector2f(105, 101)), inside);
	EXPECT_EQ(mesh.myCells.FindPolygonAt(QC_Vector2f(500, 500)), nullptr);
}

TEST(TVNO_PolygonQuadTree, DeactivatedCellsAreNotFoundUntilReactivated)
{
	Mesh mesh;
	std::vector<TVNO_EdgePolygon*> cells;
	for (s32 i = 0; i < 12; ++i)
	{
		// Cell i covers x from 100 + 20i to 110 + 20i and has its centre at 105 + 20i. The point
		// at x = 145 thus lies in cell 2, and twelve cells are more than the cell tree's threshold
		// of 5.
		const float x = 100.0f + 20.0f * float(i);
		cells.push_back(mesh.AddPolygon({QC_Vector2f(x, 100), QC_Vector2f(x + 10, 100), QC_Vector2f(x + 10, 110), QC_Vector2f(x, 110)}));
	}
	const QC_Vector2f near(145, 105);
	EXPECT_EQ(mesh.myCells.FindPolygonAt(near), cells[2]);
	// The centre at 125 is exactly 25 away from 150, so the count of 3 below also shows that the
	// radius includes its limit.
	mesh.myCells.DeactivateInRadius(25.0f, QC_Vector2f(150, 105));
	EXPECT_EQ(mesh.myCells.FindPolygonAt(near), nullptr);
	EXPECT_EQ(mesh.myCells.myDeactivatedPolygons.Count(), 3); // centres 125, 145 and 165 are within 25 of 150
	// Centres 105 and 185 are equally near: the earlier cell wins.
	EXPECT_EQ(TVNO_EdgeTriangle::FindNearest(&mesh.myCells, near), cells[0]);
	mesh.myCells.ReactivateAll();
	EXPECT_EQ(mesh.myCells.FindPolygonAt(near), cells[2]);
	EXPECT_EQ(mesh.myCells.myDeactivatedPolygons.Count(), 0);

	// A deactivated cell that is deleted leaves the list: reactivating later
	// touches only live cells.
	cells[5]->Deactivate();
	// Deactivating twice must not leave two entries for one cell. After the delete the list has to
	// be empty, or ReactivateAll would reach a cell that no longer exists.
	cells[5]->Deactivate();
	cells[5]->DetachEdges();
	delete cells[5];
	EXPECT_EQ(mesh.myCells.myDeactivatedPolygons.Count(), 0);
	mesh.myCells.ReactivateAll();
}

TEST(TVNO_PolygonQuadTree, CollectTouchingAndRemoveCoveredFindCellsByOverlap)
{
	Mesh mesh;
	TVNO_EdgePolygon* left = mesh.AddPolygon({QC_Vector2f(100, 100), QC_Vector2f(200, 100), QC_Vector2f(200, 200), QC_Vector2f(100, 200)});
	TVNO_EdgePolygon* small = mesh.AddPolygon({QC_Vector2f(400, 400), QC_Vector2f(410, 400), QC_Vector2f(405, 410)});
	TVNO_EdgePolygon* far = mesh.AddPolygon({QC_Vector2f(900, 900), QC_Vector2f(950, 900), QC_Vector2f(950, 950)});
	// The probe belongs to a second mesh, so it is not among the cells being searched and cannot
	// find or remove itself.
	Mesh other;
	TVNO_EdgePolygon* probe = other.AddPolygon({QC_Vector2f(150, 150), QC_Vector2f(450, 150), QC_Vector2f(450, 450), QC_Vector2f(150, 450)});
	TVNO_Triangle_Container::CellList touching;
	(void)touching.Init(4, 4);
	mesh.myCells.CollectTouching(probe, touching);
	ASSERT_EQ(touching.Count(), 2);
	// The two cells may come in either order, since the order depends on how the tree is walked.
	EXPECT_TRUE(touching.GetData()[0] == left || touching.GetData()[1] == left);
	EXPECT_TRUE(touching.GetData()[0] == small || touching.GetData()[1] == small);
	const s32 edgesBefore = EdgesInUse();
	mesh.myCells.RemoveCoveredBy(probe);
	// The cell on the left overlaps the probe too, but its centre (150, 150) falls just on the
	// probe's corner. That does not count as inside, so it stays along with the far cell.
	EXPECT_EQ(mesh.myCells.myPolygons.Count(), 2); // the small cell's centre lay inside
	// The three edges that go are the sides of the small triangle, which it shares with no other
	// cell. EdgesInUse was read after the probe was built, so the probe's own edges do not disturb
	// the difference.
	EXPECT_EQ(EdgesInUse(), edgesBefore - 3);
	EXPECT_EQ(mesh.myCells.FindPolygonAt(QC_Vector2f(920, 910)), far);
}
