// A queued right click near a selected unit's waypoint closes the unit's
// route from there into a patrol; elsewhere it queues a move.
#include "PLP_TangibleTestSupport.h"

#include <gtest/gtest.h>

namespace
{
	struct PatrolCase
	{
		const char* myName;
		f32 myX;
		f32 myZ;
		bool myQueuedFlag;
		const char* myOrder;
		// The patrol's waypoints (x, z), empty for a move.
		std::vector<f32> myPoints;
	};
}

TEST_F(PLP_TangibleTest, AQueuedReleaseNearAWaypointWithAFarOneGivesAPatrolOverTheRouteFromThere)
{
	// Tank 4 heads for (800, 700), then (850, 700) and (850, 800) queued.
	PLP_Unit* tank = Place(4, "breakwaterTank", 700.0f, 700.0f, 12);
	ASSERT_NE(tank, nullptr);
	tank->myMoveTarget = QC_Vector3f(800.0f, 0.0f, 700.0f);
	ASSERT_TRUE(tank->AddQueuedOrder(0, QC_Vector3f(850.0f, 0.0f, 700.0f)));
	ASSERT_TRUE(tank->AddQueuedOrder(1, QC_Vector3f(900.0f, 0.0f, 900.0f)));
	ASSERT_TRUE(tank->AddQueuedOrder(0, QC_Vector3f(850.0f, 0.0f, 800.0f)));
	const PatrolCase cases[] = {
		{ "at the destination", 803.0f, 702.0f, true, "patrol queued", { 800.0f, 700.0f, 850.0f, 700.0f, 850.0f, 800.0f } },
		{ "at a queued waypoint", 849.0f, 704.0f, true, "patrol queued", { 850.0f, 700.0f, 850.0f, 800.0f } },
		{ "at the last waypoint: one point", 851.0f, 799.0f, true, "move queued", {} },
		{ "near no waypoint", 500.0f, 500.0f, true, "move queued", {} },
		{ "not queued", 803.0f, 702.0f, false, "move", {} },
	};
	for (const PatrolCase& c : cases)
	{
		SCOPED_TRACE(c.myName);
		mySelection.mySquads = { 12 };
		mySelection.myOrders.clear();
		mySelection.myRoutes.clear();
		myQueuedFlag = c.myQueuedFlag;
		Click(1, c.myX, c.myZ);
		EXPECT_EQ(mySelection.myOrders, std::vector<std::string>{ c.myOrder });
		if (c.myPoints.empty())
		{
			EXPECT_TRUE(mySelection.myRoutes.empty());
			continue;
		}
		ASSERT_EQ(mySelection.myRoutes.size(), 1u);
		std::vector<f32> xz;
		for (size_t i = 0; i + 2 < mySelection.myRoutes[0].size(); i += 3)
			xz.insert(xz.end(), { mySelection.myRoutes[0][i], mySelection.myRoutes[0][i + 2] });
		EXPECT_EQ(xz, c.myPoints);
		// The patrol ends the queued gesture.
		EXPECT_FALSE(myQueuedFlag);
		EXPECT_EQ(myOrderMode, PLP_TangibleUI::NO_ORDER_MODE);
	}
}
