// The copter's route on its own: the three plans, stepping along the route
// with its lead-in, the stored record's layout, and a curve that has to
// turn round to its target. Without a path handler every leg is free and
// the heights stay as planned.
#include "PLG_MovementSpline.h"

#include "PLCO_PersistenceManager.h"
#include "QC_Geometry.h"

#include "PLCO_PersistenceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace
{
	class PLG_MovementSplineTest : public PLCO_PersistenceTest::Fixture
	{
	};
}

TEST_F(PLG_MovementSplineTest, ALeadInHoldsTheRouteUnlessForcedAndThirtyStepsEndOnTheLastPoint)
{
	PLG_MovementSpline route(1, nullptr, 10.0f);
	route.PlanWithLeadIn(QC_Vector3f(0.0f, 20.0f, 0.0f), QC_Vector3f(0.0f, 20.0f, 15.0f), QC_Vector3f(100.0f, 20.0f, 100.0f));
	route.Finish();
	for (s32 i = 0; i < 4; ++i)
		EXPECT_TRUE(route.Advance(false)) << i;
	EXPECT_EQ(route.GetCurrentIndex(), 4);
	EXPECT_FALSE(route.Advance(false));
	EXPECT_EQ(route.GetCurrentIndex(), 4);
	EXPECT_TRUE(route.Advance(true));
	EXPECT_FALSE(route.GetCurrentPoint().IsLeadIn());

	route.Finish();
	route.SkipLeadIn();
	EXPECT_EQ(route.GetCurrentIndex(), 5);
	for (s32 i = 0; i < 30; ++i)
		(void)route.Advance(true);
	EXPECT_TRUE(route.IsFinished());
	EXPECT_EQ(route.GetCurrentPoint().GetPosition(), QC_Vector3f(100.0f, 20.0f, 100.0f));
}

TEST_F(PLG_MovementSplineTest, AStraightRouteIsEvenAndEndsOnItsTarget)
{
	PLG_MovementSpline route(1, nullptr, 10.0f);
	ASSERT_TRUE(route.PlanStraight(QC_Vector3f(0.0f, 0.0f, 0.0f), QC_Vector3f(0.0f, 0.0f, 30.0f)));
	EXPECT_NEAR(route.GetPoint(10).myZ, 10.0f, 1e-4f);
	EXPECT_EQ(route.GetPoint(29).GetPosition(), QC_Vector3f(0.0f, 0.0f, 30.0f));
	EXPECT_FLOAT_EQ(route.GetPoint(3).myHeading, 0.0f);
	// Points within 5 of the copter count as passed.
	EXPECT_NEAR(route.AdvanceNear(QC_Vector3f(0.0f, 0.0f, 0.0f)).myZ, 5.0f, 1e-4f);
}

TEST_F(PLG_MovementSplineTest, ACurveStartingAwayFromItsTargetBulgesToTheTargetsSide)
{
	struct Case
	{
		f32 myTargetX;
	};
	for (const Case c : {Case{60.0f}, Case{-60.0f}})
	{
		SCOPED_TRACE(c.myTargetX);
		PLG_MovementSpline route(1, nullptr, 10.0f);
		// Heading +z, the target behind and to one side.
		ASSERT_TRUE(route.PlanCurve(10.0f, QC_Vector3f(0.0f, 0.0f, 0.0f), 0.0f, QC_Vector3f(c.myTargetX, 0.0f, -40.0f), true));
		EXPECT_GT(route.GetPoint(15).myX * c.myTargetX, 0.0f);
		// It leaves along its heading.
		EXPECT_GT(route.GetPoint(0).myZ, 0.0f);
		EXPECT_EQ(route.GetPoint(0).myHeading, 0.0f);
		EXPECT_EQ(route.GetPoint(29).GetPosition(), QC_Vector3f(c.myTargetX, 0.0f, -40.0f));
	}
}

TEST_F(PLG_MovementSplineTest, TheStoredRouteIsSixHundredBytesWithZeroPaddingAndComesBack)
{
	PLG_MovementSpline::RoutePoint points[PLG_MovementSpline::ourPointCount];
	static_assert(sizeof(points) == 600);
	std::string stream;
	{
		PLG_MovementSpline route(9, nullptr, 10.0f);
		route.PlanWithLeadIn(QC_Vector3f(1.0f, 2.0f, 3.0f), QC_Vector3f(1.0f, 2.0f, 18.0f), QC_Vector3f(50.0f, 30.0f, 90.0f));
		route.Finish();
		(void)route.Advance(false);
		(void)route.Advance(false);
		for (s32 i = 0; i < PLG_MovementSpline::ourPointCount; ++i)
		{
			points[i] = route.GetPoint(i);
			const u8 zero[3] = {0, 0, 0};
			EXPECT_EQ(std::memcmp(points[i].myPadding, zero, 3), 0) << i;
		}
		stream = SaveStream();
		// The record's bytes are in the stream as they are in memory.
		EXPECT_NE(stream.find(std::string(reinterpret_cast<const char*>(points), sizeof(points))), std::string::npos);
	}
	ASSERT_TRUE(StartLoadFrom(stream));
	PLG_MovementSpline loaded(9, nullptr, 10.0f);
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << AllLines();
	EXPECT_EQ(loaded.GetCurrentIndex(), 2);
	for (s32 i = 0; i < PLG_MovementSpline::ourPointCount; ++i)
		EXPECT_EQ(std::memcmp(&loaded.GetPoint(i), &points[i], sizeof(points[i])), 0) << i;
}
