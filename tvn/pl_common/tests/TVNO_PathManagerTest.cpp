/*
 * Checks how a path manager stores, copies and measures paths under ids, and how a mover at a
 * fixed point follows them around a blocking block. The fixture loads the navigation data before
 * each test and takes it down afterwards. In the follow tests each table row is stored as a path,
 * and the answered point and the points left are compared. Paths are followed from the back, so
 * index 0 is the destination.
 */
#include "LogCapture.h"
#include "QC_ImageFactory.h"
#include "TVNAI_Path.h"
#include "TVNO_NavMeshManager.h"
#include "TVNO_PathManager.h"
#include "TVNO_PolygonSearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	// The "xyz" map: free ground (0, 0)-(40, 40) on layer 0, a blocking
	// block (0, 0)-(20, 10). From (30, 5) the block hides what lies behind it
	// to the west.
	const QC_Vector2f locFrom(30, 5);
	// The line from locFrom to here runs along z 5, straight through the block.
	const QC_Vector2f locHidden(-5, 5);
	// Matches no point in the tables, so getting it back proves the fallback was answered.
	const QC_Vector2f locDefault(-1, -1);

	class TVNO_PathManagerTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_NE(TVNO_PolygonSearch::Create(), nullptr);
			std::string folder = std::string(TVN_NAV_FIXTURES) + "/maps/xyz/";
			ASSERT_NE(TVNO_NavMeshManager::Create(folder.c_str()), nullptr);
		}
		void TearDown() override
		{
			TVNO_NavMeshManager::Destroy();
			TVNO_PolygonSearch::GetInstance()->Release();
		}

		// A stored path holding exactly the points.
		s32 Store(const std::vector<QC_Vector2f>& aPoints)
		{
			s32 id = myPaths.CreatePath(QC_Vector2f(25, 20), QC_Vector2f(35, 30), 0);
			TVNAI_Path* path = myPaths.GetPath(id);
			EXPECT_NE(path, nullptr);
			// CreatePath fills in way points of its own, which must go before the given ones are
			// appended.
			path->RemoveLastWaypoints(path->GetWaypointCount());
			for (const QC_Vector2f& point : aPoints)
				myPaths.AddWaypoint(id, point);
			return id;
		}
		std::vector<QC_Vector2f> Points(s32 anId) const
		{
			std::vector<QC_Vector2f> points;
			const TVNAI_Path* path = myPaths.GetPath(anId);
			for (s32 i = 0; path && i < path->GetWaypointCount(); ++i)
				points.push_back(path->GetWaypoint(i));
			return points;
		}

		// Constructed before SetUp and destroyed after TearDown. gtest makes a new fixture for
		// each test, so ids start at 0 again.
		TVNO_PathManager myPaths;
	};

	// The block ends at x 20, so a line from locFrom to x 25 never reaches it.
	QC_Vector2f Visible(float aZ) { return QC_Vector2f(25, aZ); }

	// A stored path, the point a follow operation answers, and how many of
	// the path's first way points are left afterwards.
	struct FollowCase
	{
		const char* myName;
		std::vector<QC_Vector2f> myPoints;
		QC_Vector2f myExpected;
		size_t myLeft;
	};
	QC_Vector2f Hidden(float aZ) { return QC_Vector2f(-5, aZ); }
}

TEST_F(TVNO_PathManagerTest, IdsCountUpAndAreNeverReused)
{
	EXPECT_EQ(myPaths.CreatePath(QC_Vector2f(25, 20), QC_Vector2f(35, 30), 0), 0);
	EXPECT_EQ(myPaths.CreatePath(QC_Vector2f(25, 20), QC_Vector2f(5, 30), 0), 1);
	myPaths.DeletePath(0);
	EXPECT_EQ(myPaths.GetPath(0), nullptr);
	// An unknown id is ignored: the next id is still 2, and the count of 2 stands for ids 1 and 2.
	myPaths.DeletePath(17);
	EXPECT_EQ(myPaths.CreatePath(QC_Vector2f(25, 20), QC_Vector2f(35, 30), 0), 2);
	EXPECT_EQ(myPaths.GetPathCount(), 2);
	EXPECT_EQ(myPaths.CreatePath(QC_Vector2f(25, 20), QC_Vector2f(35, 30), 4), -1) << "no such layer";
}

TEST_F(TVNO_PathManagerTest, ACopyRunsFromTheFirstPointThroughTheStoredOnesToTheLast)
{
	s32 id = myPaths.CreatePath(QC_Vector2f(25, 20), QC_Vector2f(25, 30), 0);
	ASSERT_GE(id, 0);
	// The new end is passed before the new start. The added legs are 5 (4 by 3) and 6 long, around
	// the stored 10.
	s32 copy = myPaths.CopyPath(id, QC_Vector2f(25, 36), QC_Vector2f(21, 17));
	ASSERT_GT(copy, id);
	std::vector<QC_Vector2f> expected = {QC_Vector2f(21, 17), QC_Vector2f(25, 20), QC_Vector2f(25, 30), QC_Vector2f(25, 36)};
	EXPECT_EQ(Points(copy), expected);
	EXPECT_FLOAT_EQ(myPaths.GetPathLength(copy), 5.0f + 10.0f + 6.0f);
	EXPECT_EQ(myPaths.CopyPath(99, QC_Vector2f(), QC_Vector2f()), -1);
	EXPECT_FALSE(myPaths.AddWaypoint(99, QC_Vector2f()));
}

TEST_F(TVNO_PathManagerTest, SkippingAndPeekingTakeTheFirstVisibleOfTheLastSixWayPoints)
{
	// The point found stays on the path, so a hit at index 2 leaves 3 points. A hit at index 0
	// empties the path, and no hit leaves it whole.
	const FollowCase cases[] = {
		{"index 1 hidden, index 2 visible", {Hidden(1), Hidden(2), Visible(3), Visible(4), Visible(5), Visible(6), Visible(7)}, Visible(3), 3},
		{"index 1 visible of seven", {Hidden(1), Visible(2), Visible(3), Visible(4), Visible(5), Visible(6), Visible(7)}, Visible(2), 2},
		{"a short path whose destination is visible", {Visible(1), Hidden(2), Hidden(3)}, Visible(1), 0},
		{"nothing visible", {Hidden(1), Hidden(2), Hidden(3)}, locDefault, 3},
	};
	for (const auto& c : cases)
	{
		s32 id = Store(c.myPoints);
		QC_Vector2f peeked, skipped;
		myPaths.PeekVisibleWaypoint(peeked, id, locFrom, locDefault);
		EXPECT_EQ(Points(id), c.myPoints) << c.myName << ": peeking changes nothing";
		// Peeking has to run first, because skipping shortens the same stored path.
		myPaths.SkipToVisibleWaypoint(skipped, id, locFrom, locDefault);
		EXPECT_EQ(peeked, c.myExpected) << c.myName;
		EXPECT_EQ(skipped, c.myExpected) << c.myName;
		std::vector<QC_Vector2f> left(c.myPoints.begin(), c.myPoints.begin() + c.myLeft);
		EXPECT_EQ(Points(id), left) << c.myName;
	}
}

TEST_F(TVNO_PathManagerTest, PoppingConsumesTheReachableRunAtTheEnd)
{
	// The last point is taken even if hidden, then those before it while they are visible; the
	// final one taken is the answer. In the second row 4 and 3 are taken and the hidden 2 stops
	// the run, leaving 2 points.
	const FollowCase cases[] = {
		{"all visible", {Visible(1), Visible(2), Visible(3)}, Visible(1), 0},
		{"hidden in the middle", {Visible(1), Hidden(2), Visible(3), Visible(4)}, Visible(3), 2},
		{"the last one hidden is still taken", {Visible(1), Hidden(2)}, Visible(1), 0},
		{"hidden after the last", {Hidden(1), Hidden(2)}, Hidden(2), 1},
	};
	for (const auto& c : cases)
	{
		s32 id = Store(c.myPoints);
		QC_Vector2f out;
		myPaths.PopReachableWaypoint(out, id, locFrom, locDefault);
		EXPECT_EQ(out, c.myExpected) << c.myName;
		std::vector<QC_Vector2f> left(c.myPoints.begin(), c.myPoints.begin() + c.myLeft);
		EXPECT_EQ(Points(id), left) << c.myName;
	}
	QC_Vector2f out;
	myPaths.PopReachableWaypoint(out, 1234, locFrom, locDefault);
	EXPECT_EQ(out, locDefault);
}

TEST_F(TVNO_PathManagerTest, TheLineTestAsksTheLayersBlockingEdges)
{
	EXPECT_TRUE(myPaths.IsLineClear(locFrom, Visible(30), 0));
	EXPECT_FALSE(myPaths.IsLineClear(locFrom, locHidden, 0));
	EXPECT_TRUE(myPaths.IsLineClear(locFrom, locHidden, 1)) << "nothing blocks on layer 1";
	LogCapture log;
	// A layer that does not exist counts as clear, but is logged once.
	EXPECT_TRUE(myPaths.IsLineClear(locFrom, locHidden, 7));
	EXPECT_EQ(log.CountContaining("layer 7 does not exist"), 1) << log.Joined();
}
