#include "TVNAI_Path.h"
#include "TVNO_NavMeshTestSupport.h"
#include "TVNO_PolygonSearch.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
	// A row of unit-wide squares sharing their sides: cell i covers x in
	// [10 i, 10 i + 10], z in [0, 10]. Built from shared edges so that the
	// search can cross from one to the next.
	class TVNO_PolygonSearchTest : public ::testing::Test
	{
	protected:
		void SetUp() override { ASSERT_NE(TVNO_PolygonSearch::Create(), nullptr); }
		void TearDown() override { TVNO_PolygonSearch::GetInstance()->Release(); }

		void Row(s32 aCount)
		{
			std::vector<TVNO_Edge*> sides;
			for (s32 i = 0; i <= aCount; ++i)
				sides.push_back(TVNO_NavMeshTest::MakeEdge(myMesh.myEdges, 10.0f * i, 0, 10.0f * i, 10));
			for (s32 i = 0; i < aCount; ++i)
			{
				TVNO_Edge* edges[4] = {sides[size_t(i)], TVNO_NavMeshTest::MakeEdge(myMesh.myEdges, 10.0f * i, 0, 10.0f * i + 10, 0), sides[size_t(i) + 1],
					TVNO_NavMeshTest::MakeEdge(myMesh.myEdges, 10.0f * i, 10, 10.0f * i + 10, 10)};
				myCells.push_back(new TVNO_EdgePolygon(edges, 4, &myMesh.myCells));
			}
		}
		std::vector<QC_Vector2f> Points(const TVNAI_Path& aPath) const
		{
			std::vector<QC_Vector2f> points;
			for (s32 i = 0; i < aPath.GetWaypointCount(); ++i)
				points.push_back(aPath.GetWaypoint(i));
			return points;
		}
		void ExpectClean() const
		{
			for (TVNO_EdgeTriangle* cell : myCells)
			{
				EXPECT_EQ(cell->mySearchFlags, 0);
				EXPECT_EQ(cell->mySearchParent, nullptr);
			}
		}

		TVNO_NavMeshTest::Mesh myMesh;
		std::vector<TVNO_EdgeTriangle*> myCells;
	};
}

TEST_F(TVNO_PolygonSearchTest, AWayRunsThroughTheSharedEdgesToTheFirstCellsCentre)
{
	Row(4);
	TVNAI_Path path(0, 0);
	// From cell 3 towards cell 0, as the mesh asks: way points from cell 0 back.
	TVNAI_NavMeshSearchDef target(QC_Vector2f(5, 5), myCells[0]);
	EXPECT_EQ(TVNO_PolygonSearch::GetInstance()->Search(target, myCells[3], path), TVNO_PolygonSearch::RESULT_COMPLETE);
	std::vector<QC_Vector2f> expected = {QC_Vector2f(10, 5), QC_Vector2f(20, 5), QC_Vector2f(30, 5), QC_Vector2f(35, 5)};
	EXPECT_EQ(Points(path), expected);
	EXPECT_FLOAT_EQ(path.GetLength(), 25.0f);
	ExpectClean();
}

TEST_F(TVNO_PolygonSearchTest, TheFirstCellAsTargetGivesItsCentreOnly)
{
	Row(2);
	TVNAI_Path path(0, 0);
	TVNAI_NavMeshSearchDef target(QC_Vector2f(5, 5), myCells[1]);
	EXPECT_EQ(TVNO_PolygonSearch::GetInstance()->Search(target, myCells[1], path), TVNO_PolygonSearch::RESULT_COMPLETE);
	std::vector<QC_Vector2f> expected = {QC_Vector2f(15, 5)};
	EXPECT_EQ(Points(path), expected);
	ExpectClean();
}

TEST_F(TVNO_PolygonSearchTest, AnUnreachableTargetGivesThePartialWayToTheClosestCellOrNone)
{
	Row(4);
	myCells[1]->myIsActive = 0;
	TVNAI_Path path(0, 0);
	// The target lies beyond the inactive cell: cell 2 is the closest reached.
	TVNAI_NavMeshSearchDef beyond(QC_Vector2f(5, 5), myCells[0]);
	EXPECT_EQ(TVNO_PolygonSearch::GetInstance()->Search(beyond, myCells[3], path), TVNO_PolygonSearch::RESULT_PARTIAL);
	std::vector<QC_Vector2f> expected = {QC_Vector2f(30, 5), QC_Vector2f(35, 5)};
	EXPECT_EQ(Points(path), expected);
	ExpectClean();

	// Seen from cell 2, every other reachable cell lies farther from the target.
	TVNAI_Path none(0, 0);
	TVNAI_NavMeshSearchDef nearFirst(QC_Vector2f(21, 5), myCells[0]);
	EXPECT_EQ(TVNO_PolygonSearch::GetInstance()->Search(nearFirst, myCells[2], none), TVNO_PolygonSearch::RESULT_NONE);
	EXPECT_EQ(none.GetWaypointCount(), 0);
	ExpectClean();
}

TEST_F(TVNO_PolygonSearchTest, TheLastReleaseClearsTheContext)
{
	TVNO_PolygonSearch* search = TVNO_PolygonSearch::GetInstance();
	search->AddReference();
	search->Release();
	EXPECT_EQ(TVNO_PolygonSearch::GetInstance(), search);
	search->Release();
	EXPECT_EQ(TVNO_PolygonSearch::GetInstance(), nullptr);
	ASSERT_NE(TVNO_PolygonSearch::Create(), nullptr);
}
