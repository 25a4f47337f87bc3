// The path-following queries on stored paths around the harbor's lake: which
// points they answer, which they take out, and the hull test that holds a
// detour's points back.
#include "PLG_PathStoreQueries.h"

#include "QC_AABBHull2f.h"
#include "TVNO_PolygonSearch.h"

#include "PLG_PathTestSupport.h"

namespace
{
	// The unit stands west of the lake; "seen" points lie on open ground it
	// sees, "hidden" ones east of the lake, behind the water.
	const QC_Vector2f locUnit(200.0f, 1200.0f);
	// The points share one x, so the difference of two offsets is the distance between them.
	QC_Vector2f Seen(f32 aOffset) { return QC_Vector2f(150.0f, 1150.0f + aOffset); }
	QC_Vector2f Hidden(f32 aOffset) { return QC_Vector2f(560.0f, 1200.0f + aOffset); }

	// Paths run from the final point to the next one, so points are taken from the back. A query
	// that changes nothing has myLeft equal to the number of points.
	struct QueryCase
	{
		const char* myName;
		std::vector<QC_Vector2f> myPoints;
		QC_Vector2f myCurrent;
		QC_Vector2f myExpected;
		// How many of the path's first points are left.
		size_t myLeft;
	};

	// Each query runs on a path of hand-picked points, and a handler on the unit west of the lake
	// supplies the sight and hull tests. Check compares both the answer and the points left in the
	// store, since some queries take points out and others only look. When a query finds nothing
	// it answers the current point it was given.
	class PLG_PathStoreQueriesTest : public PLG_PathTest
	{
	protected:
		void SetUp() override
		{
			PLG_PathTest::SetUp();
			myUnit = Unit(locUnit.x, locUnit.y);
			ASSERT_NE(myUnit, nullptr);
			myHandler = std::make_unique<PLG_PathHandler>(0, myUnit, 0);
		}
		void TearDown() override
		{
			// The handler refers to a unit owned by the game, so it goes before the base class
			// destroys the game.
			myHandler.reset();
			PLG_PathTest::TearDown();
		}

		// Each case's path stored, the query's answer for it, and the points
		// left in it.
		template <typename Query>
		void Check(const std::vector<QueryCase>& someCases, Query aQuery)
		{
			for (const QueryCase& c : someCases)
			{
				// A new path for each case keeps points taken by one query from affecting the
				// next.
				const s32 id = StorePath(c.myPoints);
				EXPECT_EQ(aQuery(id, c.myCurrent), c.myExpected) << c.myName;
				const std::vector<QC_Vector2f> left(c.myPoints.begin(), c.myPoints.begin() + ptrdiff_t(c.myLeft));
				EXPECT_EQ(Points(id), left) << c.myName;
			}
		}

		PLG_Unit* myUnit = nullptr;
		std::unique_ptr<PLG_PathHandler> myHandler;
	};

	// This matches no Seen or Hidden point, so getting it back shows that the query fell back on
	// its input.
	const QC_Vector2f locCurrent(190.0f, 1190.0f);
}

TEST_F(PLG_PathStoreQueriesTest, PoppingTakesTheLastPointAndShortensTheLength)
{
	const s32 id = StorePath({Seen(10.0f), Seen(13.0f), Seen(17.0f)});
	// The legs are 3 and 4 long. Popping the last point removes the leg of 4 and leaves 3.
	EXPECT_FLOAT_EQ(Store().GetPathLength(id), 7.0f);
	EXPECT_EQ(PLG_PathStore::PopNextPathPoint(Store(), id, locCurrent), Seen(17.0f));
	EXPECT_FLOAT_EQ(Store().GetPathLength(id), 3.0f);
	EXPECT_EQ(PLG_PathStore::PopNextPathPoint(Store(), id, locCurrent), Seen(13.0f));
	// One point left: popping it leaves an empty path of length 0.
	EXPECT_EQ(PLG_PathStore::PopNextPathPoint(Store(), id, locCurrent), Seen(10.0f));
	EXPECT_EQ(Store().GetPathLength(id), 0.0f);
	EXPECT_EQ(Store().GetPath(id)->GetWaypointCount(), 0);
	EXPECT_EQ(PLG_PathStore::PopNextPathPoint(Store(), id, locCurrent), locCurrent);
	EXPECT_EQ(PLG_PathStore::PopNextPathPoint(Store(), 999, locCurrent), locCurrent) << "an id not stored is an empty path";

	EXPECT_TRUE(PLG_PathStore::PathContainsPoint(Store(), StorePath({Seen(1.0f), Seen(2.0f)}), Seen(1.0f)));
	// The point lies on the leg between the two waypoints, but only waypoints count.
	EXPECT_FALSE(PLG_PathStore::PathContainsPoint(Store(), StorePath({Seen(1.0f), Seen(2.0f)}), Seen(1.5f)));
	EXPECT_FALSE(PLG_PathStore::PathContainsPoint(Store(), 999, Seen(1.0f)));
}

TEST_F(PLG_PathStoreQueriesTest, SkippingTakesTheFurthestSeenPointWithinFiveBeyondTheNext)
{
	// In the first case Seen(8) is next and five beyond it is Seen(3). The points before the
	// answer are dropped, but the answer itself stays as the new next point, so 3 are left.
	const std::vector<QueryCase> cases = {
		{"all seen: five beyond the next, no further",
			{Seen(1), Seen(2), Seen(3), Seen(4), Seen(5), Seen(6), Seen(7), Seen(8)}, locCurrent, Seen(3), 3},
		{"the furthest ones hidden", {Hidden(1), Hidden(2), Seen(3), Seen(4), Seen(5), Seen(6)}, locCurrent, Seen(3), 3},
		{"one beyond the next seen", {Hidden(1), Hidden(2), Seen(3), Seen(4)}, locCurrent, Seen(3), 3},
		{"nothing seen beyond the next", {Hidden(1), Hidden(2), Seen(3)}, locCurrent, locCurrent, 3},
		{"one point: the start", {Seen(1)}, locCurrent, locCurrent, 1},
	};
	Check(cases, [this](s32 anId, const QC_Vector2f& aCurrent) { return PLG_PathStore::SkipVisiblePathPoints(Store(), aCurrent, anId, *myHandler); });
}

TEST_F(PLG_PathStoreQueriesTest, AShortcutLooksAtMostFivePointsBeyondItsStartAndChangesNothing)
{
	const std::vector<QC_Vector2f> all = {Seen(1), Seen(2), Seen(3), Seen(4), Seen(5), Seen(6), Seen(7), Seen(8), Seen(9)};
	// With nine points the search starts at Seen(9) and reaches Seen(4). When the current point is
	// Seen(8) it starts at Seen(7) and reaches Seen(2). With Seen(2) as current, just the final
	// point remains and it isn't offered.
	const std::vector<QueryCase> cases = {
		{"current not stored: from the end", all, locCurrent, Seen(4), 9},
		{"current stored: from below it", all, Seen(8), Seen(2), 9},
		{"the furthest hidden", {Hidden(1), Hidden(2), Seen(3), Seen(4), Seen(5)}, locCurrent, Seen(3), 5},
		{"nothing seen", {Hidden(1), Hidden(2), Hidden(3)}, locCurrent, locCurrent, 3},
		{"current near the final point", all, Seen(2), Seen(2), 9},
	};
	// Sight is judged from the unit's position, passed apart from the current waypoint.
	Check(cases, [this](s32 anId, const QC_Vector2f& aCurrent) { return PLG_PathStore::FindShortcutPoint(Store(), anId, *myHandler, aCurrent, locUnit); });
}

TEST_F(PLG_PathStoreQueriesTest, TheFurthestVisiblePointWalksOnFromThePointAfterTheWaypoint)
{
	// The starting point is answered without a sight test, which is why Hidden(3) comes back in
	// the second case. In the third, Seen(1) is visible but lies past the hidden point that ended
	// the walk.
	const std::vector<QueryCase> cases = {
		{"waypoint not stored: from the next", {Hidden(1), Seen(2), Seen(3), Seen(4)}, locCurrent, Seen(2), 4},
		{"waypoint stored: from the point after it", {Seen(1), Seen(2), Hidden(3), Seen(4)}, Seen(4), Hidden(3), 4},
		{"the walk ends at the first hidden point", {Seen(1), Hidden(2), Seen(3), Seen(4), Seen(5)}, Seen(5), Seen(3), 5},
		{"waypoint is the final point", {Seen(1), Seen(2)}, Seen(1), Seen(1), 2},
		{"empty path", {}, locCurrent, locCurrent, 0},
	};
	Check(cases, [this](s32 anId, const QC_Vector2f& aCurrent) { return PLG_PathStore::FindFurthestVisiblePathPoint(Store(), anId, *myHandler, aCurrent, locUnit); });
}

TEST_F(PLG_PathStoreQueriesTest, AdvancingTakesTheNextPointAndEverySeenOneAfterIt)
{
	// Unlike skipping, advancing also removes the point it answers: the second case takes Seen(4)
	// and Seen(3) and leaves two.
	const std::vector<QueryCase> cases = {
		{"all seen", {Seen(1), Seen(2), Seen(3)}, locCurrent, Seen(1), 0},
		{"stops before a hidden point", {Seen(1), Hidden(2), Seen(3), Seen(4)}, locCurrent, Seen(3), 2},
		{"the next point is taken even when hidden", {Hidden(1), Hidden(2)}, locCurrent, Hidden(2), 1},
		{"empty path", {}, locCurrent, locCurrent, 0},
	};
	Check(cases, [this](s32 anId, const QC_Vector2f& aCurrent) { return PLG_PathStore::AdvanceAlongPath(Store(), anId, *myHandler, aCurrent); });
}

TEST_F(PLG_PathStoreQueriesTest, AUnitOnItsWaypointAdvancesPastAPointTheHullHoldsBack)
{
	// A detour is active: a hull sits between the unit and the next point.
	Follower follower(*myHandler);
	myHandler->SetFollower(&follower);
	const QC_Vector3f to(locUnit.x, 0.0f, locUnit.y + 100.0f);
	ASSERT_TRUE(myHandler->RequestPath(*myUnit->GetPosition(), to, -1, -1));
	(void)myHandler->NextWaypoint(*myUnit->GetPosition(), to, true);
	// The predicted way runs straight from (200, 1200) to (200, 1300), through the box set up
	// below.
	follower.myPredictedPosition = *myUnit->GetPosition();
	follower.myPredictedWaypoint = QC_Vector2f(to.x, to.z);
	// SetDetourHull hands the hull to the handler; the test never deletes it. Build comes after
	// the box is added.
	QC_AABBHull2f* hull = new QC_AABBHull2f();
	hull->AddBox({locUnit.x - 5.0f, locUnit.y + 40.0f, locUnit.x + 5.0f, locUnit.y + 50.0f});
	ASSERT_TRUE(hull->Build());
	ASSERT_TRUE(myHandler->SetDetourHull(hull, false)) << myLog.Joined();
	ASSERT_TRUE(myHandler->IsDetourActive());

	// Beyond the hull, on the straight way north.
	const QC_Vector2f behind(locUnit.x, locUnit.y + 60.0f);
	const s32 id = StorePath({behind});
	ASSERT_FALSE(myHandler->IsClearOfHull(locUnit, behind));
	const QC_Vector2f away(locUnit.x - 30.0f, locUnit.y);
	EXPECT_EQ(PLG_PathStore::AdvanceAlongPath(Store(), id, *myHandler, away), away) << "held back while the unit is elsewhere";
	EXPECT_EQ(Points(id).size(), 1u);
	// The offsets give 0.25 + 0.09 = 0.34. Being this close to the waypoint lets the next point be
	// taken although the hull still blocks the way; the waypoint 30 away did not.
	const QC_Vector2f onIt(locUnit.x + 0.5f, locUnit.y + 0.3f);
	EXPECT_EQ(PLG_PathStore::AdvanceAlongPath(Store(), id, *myHandler, onIt), behind) << "squared distance 0.34 counts as on it";
	EXPECT_TRUE(Points(id).empty());
}

TEST_F(PLG_PathStoreQueriesTest, TheWorkspaceIsSharedAndTheStoreGoesWithTheMatch)
{
	ASSERT_NE(TVNO_PolygonSearch::GetInstance(), nullptr);
	// The workspace counts references: this makes two, destroying the store gives one back, the
	// second destroy none, and Release drops the last.
	EXPECT_TRUE(PLG_PathStore::CreatePathSearchWorkspace());
	PLG_PathStore::DestroyPathStore();
	EXPECT_EQ(TVNG_PathManager::ourInstance, nullptr);
	EXPECT_NE(TVNO_PolygonSearch::GetInstance(), nullptr) << "the extra reference holds it";
	PLG_PathStore::DestroyPathStore();
	EXPECT_NE(TVNO_PolygonSearch::GetInstance(), nullptr) << "no store: no reference given back";
	TVNO_PolygonSearch::GetInstance()->Release();
	EXPECT_EQ(TVNO_PolygonSearch::GetInstance(), nullptr);
	// A new match makes both again.
	ASSERT_NE(TVNG_PathManager::Create(), nullptr);
	EXPECT_NE(TVNO_PolygonSearch::GetInstance(), nullptr);
}
