// The path handler on the harbor's navigation data: searched paths around
// the lake followed point by point, path lengths, copies of stored paths,
// the layer tests and the detours around an obstacle hull.
#include "PLG_PathHandler.h"

#include "QC_AABBHull2f.h"

#include "PLG_PathTestSupport.h"

#include <cmath>

namespace
{
	// Either side of the lake: the straight way is blocked on every layer.
	const QC_Vector3f locWest(200.0f, 0.0f, 1200.0f);
	// Lies exactly 360 from locWest along x. The path length test writes that 360 out in its
	// bounds, so moving either point means changing those bounds too.
	const QC_Vector3f locEast(560.0f, 0.0f, 1200.0f);
	// In the lake: no layer 0 cell holds it.
	const QC_Vector3f locLake(360.0f, 0.0f, 1200.0f);

	// The map's z becomes the y of the flat point, so in every 2-D point and box below y means
	// north and not height.
	QC_Vector2f Flat(const QC_Vector3f& aPoint) { return QC_Vector2f(aPoint.x, aPoint.z); }
	// The height is lost in Flat and comes back as 0, so a lifted point suits only tests made in
	// the plane.
	QC_Vector3f Lift(const QC_Vector2f& aPoint) { return QC_Vector3f(aPoint.x, 0.0f, aPoint.y); }

	// Returns a raw pointer for SetDetourHull. The tests delete no hull themselves and use the
	// pointer afterwards only to compare addresses.
	QC_AABBHull2f* MakeHull(const std::vector<QC_AABBHull2f::Box>& someBoxes)
	{
		QC_AABBHull2f* hull = new QC_AABBHull2f();
		for (const QC_AABBHull2f::Box& box : someBoxes)
			hull->AddBox(box);
		// An ASSERT cannot stand here because the function returns a value. A failed build
		// therefore marks the test as failed but still hands the hull on.
		EXPECT_TRUE(hull->Build());
		return hull;
	}

	class PLG_PathHandlerTest : public PLG_PathTest
	{
	protected:
		// Walks the path the way the movement handler does: to each waypoint
		// in turn, asking for the next one there. The waypoints visited.
		std::vector<QC_Vector3f> Follow(PLG_PathHandler& aHandler, PLG_Unit& aUnit, const QC_Vector3f& aTo, bool anOptimiseFlag)
		{
			// Returns the points in walking order without locating the start: the first entry is
			// the first waypoint after the unit's own position.
			std::vector<QC_Vector3f> visited;
			QC_Vector3f waypoint = aHandler.NextWaypoint(*aUnit.GetPosition(), aTo, true);
			// The limit ends the walk if the destination is never reached. The callers then see it
			// because the last visited point is not the destination.
			for (s32 step = 0; step < 200; ++step)
			{
				if (anOptimiseFlag)
					waypoint = aHandler.OptimizedWaypoint(*aUnit.GetPosition(), waypoint, true);
				// Tested before the unit is moved, so each leg is checked from where the unit
				// really stands, including legs that OptimizedWaypoint has changed.
				EXPECT_TRUE(aHandler.IsStraightLineFree(*aUnit.GetPosition(), waypoint))
					<< "leg " << step << " to " << waypoint.x << ", " << waypoint.z;
				aUnit.SetPosition(waypoint);
				visited.push_back(waypoint);
				// Compares x and z only, since a path stores flat points. Leaving before another
				// advance lets the caller see the path with the destination still as its waypoint.
				if (waypoint.x == aTo.x && waypoint.z == aTo.z)
					break;
				// Has to come after SetPosition, because the next waypoint is asked for from the
				// point just reached.
				waypoint = aHandler.NextWaypoint(*aUnit.GetPosition(), aTo, true);
			}
			return visited;
		}
	};
}

TEST_F(PLG_PathHandlerTest, ASearchedPathAroundTheLakeIsFollowedPointByPointToTheDestination)
{
	PLG_Unit* unit = Unit(locWest.x, locWest.z);
	ASSERT_NE(unit, nullptr);
	for (const bool optimiseFlag : {false, true})
	{
		// Both passes share one unit and the first leaves it at the far shore, so it goes back to
		// the start before the second search.
		unit->SetPosition(locWest);
		PLG_PathHandler handler(0, unit, 0);
		// The first -1 means no override of the path type, the second that no stored path is to be
		// copied, so the handler has to search.
		ASSERT_TRUE(handler.RequestPath(*unit->GetPosition(), locEast, -1, -1)) << myLog.Joined();
		const TVNAI_Path* path = handler.GetPath();
		ASSERT_NE(path, nullptr);
		ASSERT_GT(path->GetWaypointCount(), 10);
		EXPECT_EQ(path->GetWaypoint(0), Flat(locEast)) << "the final point is stored first";
		// Paths are stored backwards: index 0 is the destination, and the point to walk to next is
		// at the end, where reached points are taken off.
		const QC_Vector2f next = path->GetWaypointFromEnd(0);
		EXPECT_LT((next - Flat(locWest)).Length(), 20.0f) << "the next point lies by the unit";

		const std::vector<QC_Vector3f> visited = Follow(handler, *unit, locEast, optimiseFlag);
		ASSERT_FALSE(visited.empty());
		EXPECT_EQ(visited.back().x, locEast.x);
		EXPECT_EQ(visited.back().z, locEast.z);
		// The destination stays stored while it is the waypoint.
		EXPECT_EQ(Points(handler.GetPathId()), std::vector<QC_Vector2f>{Flat(locEast)});
		// Adds up the legs from locWest. The bound below is 1.4 * 360 = 504, which a walk straight
		// across the lake, at 360, would not reach.
		f32 walked = 0.0f;
		QC_Vector3f from = locWest;
		for (const QC_Vector3f& point : visited)
		{
			walked += (point - from).Length();
			from = point;
		}
		// Around the lake, not through it.
		EXPECT_GT(walked, 1.4f * (locEast - locWest).Length()) << (optimiseFlag ? "optimised" : "point by point");
		handler.ClearPath();
		EXPECT_EQ(handler.GetPathId(), PLG_PathHandler::ourNoPath);
		// An empty store shows that neither the search nor the walk left a second path behind, and
		// the next pass starts from nothing.
		EXPECT_EQ(Store().GetPathCount(), 0);
	}
}

TEST_F(PLG_PathHandlerTest, AskingWithoutAdvancingLeavesThePathAsItIs)
{
	PLG_Unit* unit = Unit(locWest.x, locWest.z);
	PLG_PathHandler handler(0, unit, 0);
	ASSERT_TRUE(handler.RequestPath(locWest, locEast, -1, -1));
	const std::vector<QC_Vector2f> before = Points(handler.GetPathId());
	const QC_Vector3f peeked = handler.NextWaypoint(locWest, locEast, false);
	const QC_Vector3f optimised = handler.OptimizedWaypoint(locWest, peeked, false);
	EXPECT_EQ(Points(handler.GetPathId()), before);
	// The last stored point lies by the unit and counts as reached, so the next one is the last
	// but one: of four points, index 2.
	EXPECT_EQ(Flat(peeked), before[before.size() - 2]);
	// The optimised point may be another one than the peeked point, so only the free line to it is
	// required, not a particular position.
	EXPECT_TRUE(handler.IsStraightLineFree(locWest, optimised));
	// Advancing answers the same point and takes the reached one out.
	const QC_Vector3f advanced = handler.NextWaypoint(locWest, locEast, true);
	EXPECT_EQ(Flat(advanced), Flat(peeked));
	EXPECT_EQ(Points(handler.GetPathId()).size(), before.size() - 1);
}

TEST_F(PLG_PathHandlerTest, WithoutAPathTheWaypointIsTheDestination)
{
	PLG_Unit* unit = Unit(locWest.x, locWest.z);
	PLG_PathHandler handler(0, unit, 0);
	const QC_Vector3f to(230.0f, 7.0f, 1180.0f);
	for (const bool advanceFlag : {false, true})
	{
		const QC_Vector3f next = handler.NextWaypoint(locWest, to, advanceFlag);
		const QC_Vector3f optimised = handler.OptimizedWaypoint(locWest, to, advanceFlag);
		EXPECT_EQ(next.x, to.x);
		// The height of 7 comes back unchanged, which shows that the destination is passed through
		// and not rebuilt from a flat point.
		EXPECT_EQ(next.y, to.y);
		EXPECT_EQ(optimised.z, to.z);
	}
	EXPECT_FALSE(handler.RequestPath(locWest, locLake, -1, -1)) << "no cell holds the destination";
	EXPECT_EQ(handler.GetPathId(), PLG_PathHandler::ourNoPath);
	EXPECT_FALSE(handler.PathContainsPoint(Flat(locLake)));
}

TEST_F(PLG_PathHandlerTest, PathLengthIsStraightWhenTheLineIsFreeAndSearchedOtherwise)
{
	PLG_Unit* unit = Unit(locWest.x, locWest.z);
	PLG_PathHandler handler(0, unit, 0);
	const QC_Vector3f open(ourOpenX, 3.0f, ourOpenZ);
	// 30 and 40 across and 4 up give sqrt(2516), about 50.16. The case expects exactly that, so a
	// flat length of 50 would fail.
	const QC_Vector3f openFar(ourOpenX + 30.0f, 7.0f, ourOpenZ + 40.0f);
	struct Case
	{
		const char* myName;
		QC_Vector3f myFrom;
		QC_Vector3f myTo;
		f32 myMinimum;
		f32 myMaximum;
	};
	const f32 straight = (openFar - open).Length();
	// An equal minimum and maximum ask for an exact answer. The searched length may lie between
	// 504 and 1080, and -1 is the answer when there is no path.
	const Case cases[] = {
		{"a free line: the 3-D distance", open, openFar, straight, straight},
		{"around the lake: the searched length", locWest, locEast, 1.4f * 360.0f, 3.0f * 360.0f},
		{"into the lake: no path", locWest, locLake, -1.0f, -1.0f},
	};
	for (const Case& c : cases)
	{
		const s32 pathsBefore = Store().GetPathCount();
		const f32 length = handler.PathLength(c.myFrom, c.myTo);
		EXPECT_GE(length, c.myMinimum) << c.myName;
		EXPECT_LE(length, c.myMaximum) << c.myName;
		EXPECT_EQ(Store().GetPathCount(), pathsBefore) << c.myName << ": the path is given back";
	}
	// A free line never asks the store: no id is used up.
	const s32 next = Store().CreatePath(Flat(open), Flat(openFar), 0);
	(void)handler.PathLength(open, openFar);
	// Ids follow one another, so this check also notices a path that was created and given back at
	// once, which the path count above cannot show.
	EXPECT_EQ(Store().CreatePath(Flat(open), Flat(openFar), 0), next + 1);
}

TEST_F(PLG_PathHandlerTest, ARequestWithAPathIndexCopiesTheStoredPathWhateverThePathType)
{
	// The stored path has type 1, the handler 3 and the request 2. With three different values the
	// type of the copy can only have come from the stored path.
	const s32 stored = StorePath({QC_Vector2f(850.0f, 850.0f), QC_Vector2f(830.0f, 830.0f)}, 1);
	PLG_Unit* unit = Unit(ourOpenX, ourOpenZ);
	PLG_PathHandler handler(0, unit, 3);
	const QC_Vector3f to(870.0f, 0.0f, 860.0f);
	ASSERT_TRUE(handler.RequestPath(*unit->GetPosition(), to, 2, stored));
	EXPECT_NE(handler.GetPathId(), stored);
	EXPECT_EQ(handler.GetOverridePathType(), 2);
	// Read from the end, the order of walking: the unit's own position, (830, 830), (850, 850),
	// then the destination, which the request adds in front.
	const std::vector<QC_Vector2f> expected = {Flat(to), QC_Vector2f(850.0f, 850.0f), QC_Vector2f(830.0f, 830.0f), QC_Vector2f(ourOpenX, ourOpenZ)};
	EXPECT_EQ(Points(handler.GetPathId()), expected);
	EXPECT_EQ(handler.GetPath()->GetPathType(), 1) << "the copy keeps the stored path's type";
	// No path has the index 999. The failed request also drops the copy made before, so the
	// handler is left without a path and not with the old one.
	EXPECT_FALSE(handler.RequestPath(*unit->GetPosition(), to, -1, 999));
	EXPECT_EQ(handler.GetPathId(), PLG_PathHandler::ourNoPath);
	EXPECT_EQ(handler.GetOverridePathType(), -1);
}

TEST_F(PLG_PathHandlerTest, TheStraightLineTestFollowsTheOverrideAndPassabilityTheUnitsOwnType)
{
	PLG_Unit* unit = Unit(ourOpenX, ourOpenZ);
	PLG_PathHandler handler(0, unit, 0);
	const QC_Vector3f from(ourOpenX, 0.0f, ourOpenZ);
	const QC_Vector3f to(ourOpenX, 0.0f, ourOpenZ + 100.0f);
	EXPECT_TRUE(handler.IsStraightLineFree(from, to));
	EXPECT_FALSE(handler.IsStraightLineFree(locWest, locEast));
	EXPECT_TRUE(handler.IsPassable(from));
	EXPECT_FALSE(handler.IsPassable(locLake));
	// A path of the steep-ground layer makes the same line blocked.
	(void)handler.RequestPath(from, QC_Vector3f(ourOpenX + 5.0f, 0.0f, ourOpenZ), 4, -1);
	// The override wins over the type 0 given at construction. The answer of the request is
	// ignored, as only the type it sets matters here.
	EXPECT_EQ(handler.GetCurrentPathType(), 4);
	EXPECT_FALSE(handler.IsStraightLineFree(from, to));
	EXPECT_FALSE(handler.IsPassable(locLake));
	// A layer the map lacks blocks nothing.
	PLG_PathHandler flying(0, unit, 7);
	EXPECT_TRUE(flying.IsStraightLineFree(locWest, locEast));
	EXPECT_TRUE(flying.IsPassable(locLake));
}

namespace
{
	// A unit on open ground walking north to its waypoint; the avoidance
	// puts units in its way.
	class PLG_PathHandlerDetourTest : public PLG_PathHandlerTest
	{
	protected:
		void SetUp() override
		{
			// The base fixture comes first because Unit needs what it sets up. A failed ASSERT in
			// SetUp keeps the test body from running, so the tests use myUnit and myHandler
			// without checking them.
			PLG_PathHandlerTest::SetUp();
			myUnit = Unit(ourOpenX, ourOpenZ);
			ASSERT_NE(myUnit, nullptr);
			myHandler = std::make_unique<PLG_PathHandler>(0, myUnit, 0);
			myFollower = std::make_unique<Follower>(*myHandler);
			myHandler->SetFollower(myFollower.get());
			ASSERT_TRUE(myHandler->RequestPath(*myUnit->GetPosition(), myTo, -1, -1));
			// Advancing once takes the start point out, so each test begins with a path that holds
			// only myTo.
			myFollower->myWaypoint = Flat(myHandler->NextWaypoint(*myUnit->GetPosition(), myTo, true));
			myFollower->myPredictedPosition = *myUnit->GetPosition();
			myFollower->myPredictedWaypoint = Flat(myTo);
		}
		void TearDown() override
		{
			// The handler keeps a plain pointer to the follower, so it goes first. Left to the
			// destructors the order would be the other way round, as the follower is declared
			// last.
			myHandler.reset();
			myFollower.reset();
			PLG_PathHandlerTest::TearDown();
		}

		const QC_Vector3f myTo{ourOpenX, 0.0f, ourOpenZ + 100.0f};
		PLG_Unit* myUnit = nullptr;
		std::unique_ptr<PLG_PathHandler> myHandler;
		std::unique_ptr<Follower> myFollower;
	};
}

TEST_F(PLG_PathHandlerDetourTest, ADetourGoesOntoTheFrontOfThePathNearestPointFirstUntilTheExitIsPassed)
{
	// The starting state the indices below rely on: the destination is point 0, and all points
	// after it come from the detour.
	ASSERT_EQ(Points(myHandler->GetPathId()), std::vector<QC_Vector2f>{Flat(myTo)});
	// Two units side by side across the way.
	QC_AABBHull2f* hull = MakeHull({{790.0f, 840.0f, 802.0f, 850.0f}, {798.0f, 840.0f, 812.0f, 850.0f}});
	ASSERT_TRUE(myHandler->SetDetourHull(hull, false)) << myLog.Joined();
	EXPECT_EQ(myHandler->GetHull(), hull);
	EXPECT_TRUE(myHandler->IsDetourActive());

	const QC_GrowingArray<QC_Vector2f>& detour = myHandler->GetDetour();
	ASSERT_GE(detour.Count(), 2);
	const std::vector<QC_Vector2f> points = Points(myHandler->GetPathId());
	ASSERT_EQ(points.front(), Flat(myTo));
	// From the exit on, in the detour's order: the unit's next point is the
	// nearest one pushed last.
	ASSERT_GE(points.size(), 2u);
	// The detour list starts with the exit, so detour[0] is points[1] and its last entry, the
	// nearest point, is the path's last.
	for (size_t i = 1; i < points.size(); ++i)
		EXPECT_EQ(points[i], detour[s32(i) - 1]) << i;
	EXPECT_EQ(myFollower->myDetourWaypoints.back(), points.back());
	EXPECT_EQ(myFollower->myWaypoint, points.back());
	EXPECT_GE(points[1].y, 840.0f) << "the exit lies on the far side";
	EXPECT_LE(points.back().y, 850.0f);
	EXPECT_TRUE(myHandler->IsClearOfHull(Flat(*myUnit->GetPosition()), points.back()));
	EXPECT_TRUE(myHandler->IsStraightLineFree(*myUnit->GetPosition(), Lift(points.back())));

	// Walking the detour: the hull holds until the exit node leaves the path.
	for (size_t left = points.size() - 1; left > 1; --left)
	{
		// With three detour points the loop advances twice and the hull stays. The third advance,
		// after the loop, takes out the exit and ends the detour.
		myFollower->AdvanceWaypoint();
		EXPECT_TRUE(myHandler->IsDetourActive()) << left;
	}
	myFollower->AdvanceWaypoint();
	EXPECT_FALSE(myHandler->IsDetourActive());
	EXPECT_EQ(myHandler->GetHull(), nullptr);
	// The point lies inside both former boxes' outline. It counts as clear again because there is
	// no hull left to test against.
	EXPECT_TRUE(myHandler->IsClearOfHull(QC_Vector2f(800.0f, 845.0f)));
}

TEST_F(PLG_PathHandlerDetourTest, TheHullTestsRefuseBoxesAndCrossingsOnlyWhileADetourIsActive)
{
	EXPECT_TRUE(myHandler->IsClearOfHull(QC_Vector2f(800.0f, 845.0f))) << "no detour yet";
	ASSERT_TRUE(myHandler->SetDetourHull(MakeHull({{790.0f, 840.0f, 812.0f, 850.0f}}), false));
	struct Case
	{
		const char* myName;
		QC_Vector2f myFrom;
		QC_Vector2f myTo;
		bool myClearFlag;
	};
	// Touching a corner or running along an edge is clear. Detour points can lie on the hull's
	// outline, as the exit at (800, 850) in the last test does, and would otherwise be refused.
	const Case cases[] = {
		{"an end inside a box", QC_Vector2f(800.0f, 800.0f), QC_Vector2f(800.0f, 845.0f), false},
		{"a start inside a box", QC_Vector2f(795.0f, 845.0f), QC_Vector2f(700.0f, 700.0f), false},
		{"across the hull", QC_Vector2f(800.0f, 800.0f), QC_Vector2f(800.0f, 900.0f), false},
		{"on to a corner", QC_Vector2f(800.0f, 800.0f), QC_Vector2f(790.0f, 840.0f), true},
		{"along an edge", QC_Vector2f(780.0f, 840.0f), QC_Vector2f(820.0f, 840.0f), true},
		{"beside the hull", QC_Vector2f(780.0f, 800.0f), QC_Vector2f(780.0f, 900.0f), true},
	};
	for (const Case& c : cases)
		EXPECT_EQ(myHandler->IsClearOfHull(c.myFrom, c.myTo), c.myClearFlag) << c.myName;
	// The point form tests from the mover's predicted position.
	myFollower->myPredictedPosition = QC_Vector3f(780.0f, 0.0f, 800.0f);
	EXPECT_TRUE(myHandler->IsClearOfHull(QC_Vector2f(780.0f, 900.0f)));
	myFollower->myPredictedPosition = QC_Vector3f(800.0f, 0.0f, 800.0f);
	EXPECT_FALSE(myHandler->IsClearOfHull(QC_Vector2f(800.0f, 900.0f)));
}

TEST_F(PLG_PathHandlerDetourTest, ADetourBehindTheUnitIsRefusedWhenItMustKeepItsDirection)
{
	struct Case
	{
		const char* myName;
		QC_AABBHull2f::Box myBox;
		bool mySameDirectionFlag;
		bool myBuiltFlag;
	};
	// The last two cases use the same box and differ only in the flag, so the refusal comes from
	// the direction rule and not from the hull.
	const Case cases[] = {
		{"a narrow hull ahead, same direction", {795.0f, 860.0f, 805.0f, 866.0f}, true, true},
		{"a wide hull close by, same direction", {700.0f, 805.0f, 900.0f, 815.0f}, true, false},
		{"a wide hull close by, any direction", {700.0f, 805.0f, 900.0f, 815.0f}, false, true},
	};
	for (const Case& c : cases)
	{
		const std::vector<QC_Vector2f> before = Points(myHandler->GetPathId());
		EXPECT_EQ(myHandler->SetDetourHull(MakeHull({c.myBox}), c.mySameDirectionFlag), c.myBuiltFlag) << c.myName;
		if (!c.myBuiltFlag)
		{
			// A refused detour has to leave the path untouched, since the mover goes on along it.
			EXPECT_EQ(Points(myHandler->GetPathId()), before) << c.myName << ": the path stays as it was";
		}
		// Back to the plain way north.
		ASSERT_TRUE(myHandler->RequestPath(*myUnit->GetPosition(), myTo, -1, -1));
		(void)myHandler->NextWaypoint(*myUnit->GetPosition(), myTo, true);
	}
	EXPECT_FALSE(myHandler->SetDetourHull(nullptr, false));
}

TEST_F(PLG_PathHandlerDetourTest, AWaypointInsideTheHullIsLeftBehindAlongThePath)
{
	// A longer way north with points in and beyond the hull.
	const s32 id = myHandler->GetPathId();
	// The path is emptied and refilled in place under the same id, so the handler follows the new
	// points without a new request. They are added destination first, in stored order.
	TVNAI_Path* path = Store().GetPath(id);
	path->RemoveLastWaypoints(path->GetWaypointCount());
	for (const QC_Vector2f& point : {Flat(myTo), QC_Vector2f(800.0f, 870.0f), QC_Vector2f(800.0f, 845.0f)})
		path->AddWaypoint(point);
	// SetUp left the predicted waypoint at myTo. It has to match the path's last point, now inside
	// the hull, for this case to arise.
	myFollower->myPredictedWaypoint = QC_Vector2f(800.0f, 845.0f);
	ASSERT_TRUE(myHandler->SetDetourHull(MakeHull({{790.0f, 840.0f, 812.0f, 850.0f}}), false)) << myLog.Joined();
	// The waypoint inside the hull is taken out; the exit lies where the
	// path leaves the hull.
	const std::vector<QC_Vector2f> points = Points(id);
	ASSERT_GE(points.size(), 3u);
	EXPECT_EQ(points[0], Flat(myTo));
	EXPECT_EQ(points[1], QC_Vector2f(800.0f, 870.0f));
	// The leg from (800, 845) to (800, 870) leaves the box at its upper edge, y 850, which gives
	// the exit.
	EXPECT_EQ(points[2], QC_Vector2f(800.0f, 850.0f)) << "the exit";
	// One point lay inside the hull, so the follower is advanced exactly once; (800, 870) is
	// already outside and stays.
	EXPECT_EQ(myFollower->myAdvances, 1);
}
