/*
 * Checks how TVNO_TriangleMesh loads, cuts and extends a mesh of cells that can share edge
 * objects. Loading reads fixture files, while cutting and adding work on cells that the tests
 * build from corner lists. EdgesInUse and CellsInUse are compared before and after an operation to
 * see whether replaced or dropped cells gave up what they held. Cells meant for Add start in a
 * container of their own over the mesh's edges, and Add then moves them into the mesh, drops them
 * or leaves them where they are.
 */
#include "LogCapture.h"
#include "TVNO_Hull.h"
#include "TVNO_NavMeshTestSupport.h"
#include "TVNO_TriangleMesh.h"
#include "TVNO_Triangle_Container.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	std::string TriangleFixturePath(const char* aName) { return std::string(TVN_NAV_FIXTURES) + "/" + aName; }
}

TEST(TVNO_TriangleMeshTest, LoadingBuildsCellsThatShareTheirCommonEdge)
{
	TVNO_NavMeshTest::Mesh mesh;
	ASSERT_TRUE(TVNO_TriangleMesh::Load(mesh.myCells, TriangleFixturePath("two_squares.p3f").c_str()));
	ASSERT_EQ(mesh.myCells.myPolygons.Count(), 2);
	// Two squares have eight sides, but the common one is stored once, which leaves seven edges.
	// It is also the only edge with two links, as the count below confirms.
	EXPECT_EQ(mesh.myEdges.myAllEdges.Count(), 7);
	EXPECT_EQ(mesh.myEdges.myNewEdges.Count(), 0);
	EXPECT_EQ(mesh.myCells.myChangedPolygons.Count(), 0);
	EXPECT_EQ(mesh.myCells.myCutPolygons.Count(), 0) << "loaded cells are not cut cells";
	s32 shared = 0;
	for (s32 i = 0; i < mesh.myEdges.myAllEdges.Count(); ++i)
		shared += mesh.myEdges.myAllEdges[i]->LinkCount() == 2 ? 1 : 0;
	EXPECT_EQ(shared, 1);
	EXPECT_NE(mesh.myCells.FindPolygonAt(QC_Vector2f(15, 5)), nullptr);
}

TEST(TVNO_TriangleMeshTest, LoadingAgainReplacesTheMeshWithoutLeakingEdges)
{
	TVNO_NavMeshTest::Mesh mesh;
	ASSERT_TRUE(TVNO_TriangleMesh::Load(mesh.myCells, TriangleFixturePath("two_squares.p3f").c_str()));
	// Taken after the first load, so equal numbers after the second mean that the old cells and
	// edges were released when the new ones came in.
	const s32 edges = TVNO_NavMeshTest::EdgesInUse();
	const s32 cells = TVNO_NavMeshTest::CellsInUse();
	ASSERT_TRUE(TVNO_TriangleMesh::Load(mesh.myCells, TriangleFixturePath("two_squares.p3f").c_str()));
	EXPECT_EQ(TVNO_NavMeshTest::EdgesInUse(), edges);
	EXPECT_EQ(TVNO_NavMeshTest::CellsInUse(), cells);
	EXPECT_EQ(mesh.myCells.myPolygons.Count(), 2);

	// An empty mesh file is a valid one: the load succeeds and clears the mesh, giving back its
	// seven edges.
	ASSERT_TRUE(TVNO_TriangleMesh::Load(mesh.myCells, TriangleFixturePath("empty.p3f").c_str()));
	EXPECT_EQ(mesh.myCells.myPolygons.Count(), 0);
	EXPECT_EQ(mesh.myEdges.myAllEdges.Count(), 0);
	EXPECT_EQ(TVNO_NavMeshTest::EdgesInUse(), edges - 7);
}

TEST(TVNO_TriangleMeshTest, AMissingOrDamagedFileLeavesTheMeshAsItWas)
{
	TVNO_NavMeshTest::Mesh mesh;
	ASSERT_TRUE(TVNO_TriangleMesh::Load(mesh.myCells, TriangleFixturePath("two_squares.p3f").c_str()));
	// The same mesh goes through all four failures, so a load may not touch the old cells until
	// the file has proved good.
	for (const char* name : {"no_such_file.p3f", "truncated_polygons.p3f", "index_equal_to_edge_count.p3f", "n_501.p3f"})
	{
		LogCapture log;
		EXPECT_FALSE(TVNO_TriangleMesh::Load(mesh.myCells, TriangleFixturePath(name).c_str())) << name;
		EXPECT_EQ(mesh.myCells.myPolygons.Count(), 2) << name;
		EXPECT_EQ(mesh.myEdges.myAllEdges.Count(), 7) << name;
	}
}

TEST(TVNO_TriangleMeshTest, ACellWhollyInsideTheHullIsDeletedBeforeAnySplit)
{
	TVNO_NavMeshTest::Mesh mesh;
	mesh.AddPolygon({{2, 2}, {8, 2}, {8, 8}, {2, 8}});
	mesh.AddPolygon({{20, 20}, {30, 20}, {30, 30}});
	TVNO_Hull hull;
	for (const QC_Vector2f& corner : {QC_Vector2f(0, 0), QC_Vector2f(10, 0), QC_Vector2f(10, 10), QC_Vector2f(0, 10)})
		hull.AddPoint(corner);
	TVNO_NavMeshTest::Mesh pieces;
	// The hull decides what is inside, not the piece: the corner (2, 8) of the square lies outside
	// this triangle, yet the square is deleted because the hull holds all of it. The piece lives
	// in a mesh of its own and so does not count among the cells being cut.
	TVNO_EdgePolygon* piece = pieces.AddPolygon({{0, 0}, {10, 0}, {10, 10}});
	// Counted once the cells and the piece exist, so the drop of four is exactly the square's
	// sides.
	const s32 edges = TVNO_NavMeshTest::EdgesInUse();
	TVNO_TriangleMesh::CutPolygon(mesh.myCells, piece, hull);
	ASSERT_EQ(mesh.myCells.myPolygons.Count(), 1);
	EXPECT_EQ(mesh.myCells.myPolygons[0]->GetEdgeCount(), 3) << "the far triangle is untouched";
	EXPECT_EQ(TVNO_NavMeshTest::EdgesInUse(), edges - 4) << "the deleted cell's edges are released";
}

TEST(TVNO_TriangleMeshTest, ACellAcrossTheHullIsSplitAlongTheHullsSides)
{
	TVNO_NavMeshTest::Mesh mesh;
	// The cell spans x from 5 to 15 and the hull's side at x = 10 cuts it in two. The halves have
	// their centres at 7.5 and 12.5, which is how they are recognised below.
	mesh.AddPolygon({{5, 2}, {15, 2}, {15, 8}, {5, 8}});
	TVNO_Hull hull;
	for (const QC_Vector2f& corner : {QC_Vector2f(0, 0), QC_Vector2f(10, 0), QC_Vector2f(10, 10), QC_Vector2f(0, 10)})
		hull.AddPoint(corner);
	TVNO_NavMeshTest::Mesh pieces;
	TVNO_EdgePolygon* piece = pieces.AddPolygon({{0, 0}, {10, 0}, {10, 10}});
	TVNO_TriangleMesh::CutPolygon(mesh.myCells, piece, hull);
	// The piece's diagonal from (0, 0) to (10, 10) crosses the cell as well, but it is not a side
	// of the hull and must not cut, or there would be more than two cells. The half inside the
	// hull is still there after this call.
	ASSERT_EQ(mesh.myCells.myPolygons.Count(), 2);
	for (s32 i = 0; i < mesh.myCells.myPolygons.Count(); ++i)
	{
		TVNO_EdgeTriangle* cell = mesh.myCells.myPolygons[i];
		// The mark must be back at zero once the cut is done.
		EXPECT_EQ(cell->myIsBeingCut, 0);
		QC_Vector2f centre;
		cell->GetCenter(centre);
		EXPECT_TRUE(centre.x == 7.5f || centre.x == 12.5f) << centre.x;
	}
	EXPECT_EQ(mesh.myCells.myCutPolygons.Count(), 2) << "both halves are new";
}

namespace
{
	TVNO_Hull SquareOutline(float aLow, float aHigh)
	{
		TVNO_Hull hull;
		for (const QC_Vector2f& corner : {QC_Vector2f(aLow, aLow), QC_Vector2f(aHigh, aLow), QC_Vector2f(aHigh, aHigh), QC_Vector2f(aLow, aHigh)})
			hull.AddPoint(corner);
		return hull;
	}

	// New cells for Add: built in a container of their own over the mesh's edges.
	class AddFixture
	{
	public:
		// The new cells' container is built over the mesh's own edges, so aMesh must outlive this
		// object. The tests declare the mesh first, which means it is destroyed last.
		explicit AddFixture(TVNO_NavMeshTest::Mesh& aMesh)
			: myNew(&aMesh.myEdges, false)
		{
			myCells.Init(8, 8);
		}
		TVNO_EdgeTriangle* AddPolygon(TVNO_NavMeshTest::Mesh& aMesh, const std::vector<QC_Vector2f>& aCorners)
		{
			std::vector<TVNO_Edge*> edges;
			// The remainder closes the ring: the last edge runs from the last corner back to the
			// first. Every side gets a new edge object, even where the mesh already has an edge in
			// the same place.
			for (size_t i = 0; i < aCorners.size(); ++i)
				edges.push_back(new TVNO_Edge(aCorners[i], aCorners[(i + 1) % aCorners.size()], &aMesh.myEdges));
			TVNO_EdgeTriangle* cell = new TVNO_EdgePolygon(edges.data(), s32(edges.size()), &myNew);
			myCells.Add(cell);
			return cell;
		}

		TVNO_Triangle_Container myNew;
		QC_GrowingArray<TVNO_EdgeTriangle*> myCells;
		TVNO_TriangleMesh::AddContext myContext;
	};
}

TEST(TVNO_TriangleMeshTest, AddedCellsAwayFromTheMeshMoveIntoIt)
{
	TVNO_NavMeshTest::Mesh mesh;
	mesh.AddSquare(0, 10);
	AddFixture added(mesh);
	TVNO_EdgeTriangle* cell = added.AddPolygon(mesh, {{50, 50}, {60, 50}, {60, 60}, {50, 60}});
	TVNO_TriangleMesh::Add(mesh.myCells, added.myCells, SquareOutline(50, 60), added.myContext);
	EXPECT_EQ(mesh.myCells.myPolygons.Count(), 2);
	// The cell is moved, not copied: the pointer from before the call is the one the mesh now
	// finds, and the container it came from is empty.
	EXPECT_EQ(cell->myContainer, &mesh.myCells);
	EXPECT_EQ(mesh.myCells.FindPolygonAt(QC_Vector2f(55, 53)), cell);
	EXPECT_EQ(added.myNew.myPolygons.Count(), 0);
}

TEST(TVNO_TriangleMeshTest, AnAddedCellInsideAnExistingOneIsDropped)
{
	TVNO_NavMeshTest::Mesh mesh;
	mesh.AddSquare(0, 10);
	AddFixture added(mesh);
	added.AddPolygon(mesh, {{2, 2}, {8, 2}, {8, 8}, {2, 8}});
	// This already includes the added cell's four edges, so four fewer afterwards means that they
	// were released with it.
	const s32 edges = TVNO_NavMeshTest::EdgesInUse();
	TVNO_TriangleMesh::Add(mesh.myCells, added.myCells, SquareOutline(2, 8), added.myContext);
	// The dropped cell also leaves the caller's list, so no pointer to it stays behind there.
	EXPECT_EQ(added.myCells.Count(), 0);
	EXPECT_EQ(mesh.myCells.myPolygons.Count(), 1);
	EXPECT_EQ(TVNO_NavMeshTest::EdgesInUse(), edges - 4);
}

TEST(TVNO_TriangleMeshTest, AddingOverAHundredTouchedCellsMergesNothing)
{
	TVNO_NavMeshTest::Mesh mesh;
	for (s32 j = 0; j < 10; ++j)
		for (s32 i = 0; i < 10; ++i)
			mesh.AddPolygon({QC_Vector2f(i * 2.0f, j * 2.0f), QC_Vector2f(i * 2.0f + 2, j * 2.0f), QC_Vector2f(i * 2.0f + 2, j * 2.0f + 2),
				QC_Vector2f(i * 2.0f, j * 2.0f + 2)});
	AddFixture added(mesh);
	// The hundred squares of side 2 cover 0 to 20, and a cell from 1 to 19 overlaps every one of
	// them, the outer ones included.
	TVNO_EdgeTriangle* cell = added.AddPolygon(mesh, {{1, 1}, {19, 1}, {19, 19}, {1, 19}});
	TVNO_TriangleMesh::Add(mesh.myCells, added.myCells, SquareOutline(1, 19), added.myContext);
	EXPECT_EQ(mesh.myCells.myPolygons.Count(), 100);
	// Add gives up without half a result: the mesh keeps its hundred cells, and the new cell stays
	// in its own container and in the caller's list.
	EXPECT_EQ(cell->myContainer, &added.myNew);
	EXPECT_EQ(added.myCells.Count(), 1);
}

TEST(TVNO_TriangleMeshTest, AnAddedCellBesideAnOpenEdgeIsWeldedToIt)
{
	TVNO_NavMeshTest::Mesh mesh;
	TVNO_EdgePolygon* old = mesh.AddSquare(0, 10);
	AddFixture added(mesh);
	// Its left side lies on the square's right side at x = 10, but as a separate edge object until
	// Add welds the two.
	TVNO_EdgeTriangle* cell = added.AddPolygon(mesh, {{10, 0}, {20, 0}, {20, 10}, {10, 10}});
	TVNO_Hull outline;
	for (const QC_Vector2f& corner : {QC_Vector2f(10, 0), QC_Vector2f(20, 0), QC_Vector2f(20, 10), QC_Vector2f(10, 10)})
		outline.AddPoint(corner);
	TVNO_TriangleMesh::Add(mesh.myCells, added.myCells, outline, added.myContext);
	ASSERT_EQ(cell->myContainer, &mesh.myCells);
	// One edge object now joins the two cells.
	s32 shared = 0;
	// Asks the old cell's edges for a link to the new cell. None would mean that the two only lie
	// side by side, and more than one that a wrong edge was joined.
	for (s32 i = 0; i < old->myEdges.Count(); ++i)
		shared += old->myEdges[i]->IsLinkedTo(cell) ? 1 : 0;
	EXPECT_EQ(shared, 1);
	// Welding swaps an edge under the new cell, so its whole ring is checked for sound links, not
	// just the shared side.
	for (s32 i = 0; i < cell->myEdges.Count(); ++i)
		EXPECT_TRUE(cell->myEdges[i]->IsConsistent());
}
