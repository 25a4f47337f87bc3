// The tick balance over the harbor's two command points: once a second the
// team holding more points takes ticks from the other, at the rate the
// spline gives the leader's lead; the players see each change.
#include "TVNG_CommandPointTestSupport.h"

#include "PLG_TickBalance.h"

namespace
{
	// Middle, inside 1, inside 2, edge.
	const PLG_TickBalance::SplinePoint locRisingSpline[4] = {{0.0f, 1.0f}, {0.33f, 2.0f}, {0.67f, 3.0f}, {1.0f, 4.0f}};

	// A balance whose ticks a case sets.
	class StartedBalance : public PLG_TickBalance
	{
	public:
		using PLG_TickBalance::PLG_TickBalance;
		void SetTicks(s32 aTeam1Ticks, s32 aTeam2Ticks)
		{
			myTeam1Ticks = aTeam1Ticks;
			myTeam2Ticks = aTeam2Ticks;
		}
	};
}

class PLG_TickBalanceTest : public TVNG_CommandPointTest
{
protected:
	// Both points, the warehouse owned by aWarehouse and the breakwater by
	// aBreakwater.
	void AddPoints(s32 aWarehouse, s32 aBreakwater)
	{
		ASSERT_TRUE(myPoints->AddCommandPoint(WAREHOUSE, "cpWarehouse", QC_Vector3f(300.0f, 0.0f, 300.0f), 10.0f, aWarehouse, ""));
		ASSERT_TRUE(myPoints->AddCommandPoint(BREAKWATER, "cpBreakwater", QC_Vector3f(500.0f, 0.0f, 300.0f), 10.0f, aBreakwater, ""));
	}
};

TEST_F(PLG_TickBalanceTest, TicksMoveToTheTeamHoldingMorePointsAtTheSplinesRate)
{
	struct Case
	{
		const char* myName;
		s32 myWarehouse;
		s32 myBreakwater;
		s32 myTeam1Ticks;
		s32 myTeam2Ticks;
		s32 myExtraTime;
		bool myLinearFlag;
		s32 myDelta;
		s32 myTeam1After;
		s32 myTeam2After;
	};
	// Ten ticks per team; the rising spline gives 1 at no lead, 2.5 half
	// way and 4 at the edge.
	const Case cases[] = {
		{"equal points move nothing", 1, 2, 10, 10, 0, false, 0, 10, 10},
		{"no owner moves nothing", 0, 0, 10, 10, 0, false, 0, 10, 10},
		{"team 1 leads on points at even ticks: the middle rate", 1, 1, 10, 10, 0, false, 2, 12, 8},
		{"team 1 ahead on points and ticks: the spline at its lead", 1, 1, 15, 5, 0, false, 5, 20, 0},
		{"team 2 ahead on points and ticks", 2, 2, 5, 15, 0, false, -5, 0, 20},
		{"team 2 ahead on points, team 1 on ticks: the middle rate", 2, 2, 15, 5, 0, false, -2, 13, 7},
		{"total domination weighs the points", 1, 0, 10, 10, 2, false, 3, 13, 7},
		{"the settings switch counts at the full rate", 1, 1, 15, 5, 0, true, 2, 17, 3},
		{"the ticks stop at the total and at 0", 1, 1, 19, 1, 0, false, 8, 20, 0},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		ASSERT_TRUE(MakeMatch()) << myLog.Joined();
		AddPoints(c.myWarehouse, c.myBreakwater);
		StartedBalance balance(myPoints, &myGame->GetPlayers(), 10);
		EXPECT_EQ(balance.GetTotalTicks(), 20);
		balance.SetSplinePoints(locRisingSpline);
		balance.SetExtraTime(c.myExtraTime);
		balance.SetLinearRateFlag(c.myLinearFlag);
		balance.SetTicks(c.myTeam1Ticks, c.myTeam2Ticks);
		myFirst->myLines.clear();
		balance.Step();
		EXPECT_EQ(balance.GetDeltaTick(), c.myDelta);
		EXPECT_EQ(balance.GetTeam1Ticks(), c.myTeam1After);
		EXPECT_EQ(balance.GetTeam2Ticks(), c.myTeam2After);
		EXPECT_FALSE(Starting(myFirst->myLines, "UpdateTickSpeed").empty());
		// Once a second: the next frame clears the change and moves nothing.
		QI_Time::ourCurrentTime += 0.5f;
		balance.Step();
		EXPECT_EQ(balance.GetDeltaTick(), 0);
		EXPECT_EQ(balance.GetTeam1Ticks(), c.myTeam1After);
		myGame.reset();
		myLinePlayers.clear();
	}
}

TEST_F(PLG_TickBalanceTest, TheSplineRunsFromTheMiddleValueToTheEdgeValue)
{
	ASSERT_TRUE(MakeMatch()) << myLog.Joined();
	PLG_TickBalance balance(myPoints, nullptr, 3);
	// The data's spline, or the flat default.
	EXPECT_FLOAT_EQ(balance.EvaluateSpline(0.5f), 1.0f);
	balance.SetSplinePoints(locRisingSpline);
	EXPECT_FLOAT_EQ(balance.EvaluateSpline(0.0f), 1.0f);
	EXPECT_FLOAT_EQ(balance.EvaluateSpline(1.0f / 3.0f), 2.0f);
	EXPECT_FLOAT_EQ(balance.EvaluateSpline(1.0f), 4.0f);
	EXPECT_FLOAT_EQ(balance.EvaluateSpline(1.5f), 4.0f);
	EXPECT_FLOAT_EQ(balance.EvaluateSpline(-0.5f), 1.0f);
}

TEST_F(PLG_TickBalanceTest, UnderTheFlatSplineAOnePointLeadTakesATickAtEveryTickUntilTheLeaderHoldsThemAll)
{
	// The flat default evaluates to a rounding step below 1 at some leads;
	// a one-point lead must still move one tick there, for either team.
	for (const s32 leader : { 1, 2 })
	{
		SCOPED_TRACE(leader);
		ASSERT_TRUE(MakeMatch()) << myLog.Joined();
		AddPoints(leader, 0);
		PLG_TickBalance balance(myPoints, &myGame->GetPlayers(), 240);
		s32 steps = 0;
		for (; steps < 300 && balance.GetTeam1Ticks() != 0 && balance.GetTeam2Ticks() != 0; ++steps)
		{
			QI_Time::ourCurrentTime += 1.25f;
			balance.Step();
			ASSERT_EQ(balance.GetDeltaTick(), leader == 1 ? 1 : -1) << "after " << steps << " ticks";
		}
		EXPECT_EQ(steps, 240);
		EXPECT_EQ(leader == 1 ? balance.GetTeam1Ticks() : balance.GetTeam2Ticks(), 480);
		myGame.reset();
		myLinePlayers.clear();
	}
}
