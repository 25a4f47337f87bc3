/*
 * Shifts a fixed pool of ticks between teams 1 and 2 according to the active command points each
 * holds. The owner calls Step every frame, and at most once a second it compares the two PrivCount
 * sums, scales the difference with EvaluateSpline and moves the result from one team to the other.
 * The constructor sets the start values and the curve first and loads saved members last, so a
 * save game overrides the start. The players are then told the new state, which a display hook may
 * replace without touching the balance itself.
 */
#include "PLG_TickBalance.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLG_MatchContext.h"
#include "PLG_PlayerContainer.h"
#include "QI_Time.h"
#include "TVNG_CommandPoint.h"
#include "TVNG_CommandPointContainer.h"
#include "TVNO_GameSetup.h"

#include <algorithm>
#include <cmath>

namespace
{
	const char* const locSplinePoints[4] = {"myMiddlePoint", "myInsidePoint1", "myInsidePoint2", "myEdgePoint"};
	const f32 locTickInterval = 1.0f;
	const f32 locWholeTolerance = 1.0e-4f;

	// Gives aP1 at aT = 0 and aP2 at aT = 1; aP0 and aP3 only shape the slope there.
	f32 locCatmullRom(f32 aT, f32 aP0, f32 aP1, f32 aP2, f32 aP3)
	{
		const f32 t2 = aT * aT;
		const f32 t3 = t2 * aT;
		return 0.5f * ((-t3 + 2.0f * t2 - aT) * aP0 + (3.0f * t3 - 5.0f * t2 + 2.0f) * aP1 + (-3.0f * t3 + 4.0f * t2 + aT) * aP2 + (t3 - t2) * aP3);
	}
}

PLG_TickBalance::PLG_TickBalance(const TVNG_CommandPointContainer* aCommandPoints, PLG_PlayerContainer* aPlayers, s32 aTicksPerTeam)
	: myExtraTime(0)
	, myCommandPoints(aCommandPoints)
	, myPlayers(aPlayers)
	, myNumberOfTicksPerTeam(aTicksPerTeam)
	, myTotalNumberOfTicks(2 * aTicksPerTeam)
	, mySpline{{0.0f, 1.0f}, {0.33f, 1.0f}, {0.67f, 1.0f}, {1.0f, 1.0f}}
	, myTeam1Ticks(aTicksPerTeam)
	, myTeam2Ticks(aTicksPerTeam)
	, myDeltaTick(0)
	, myNextTickTime(0.0f)
	, myLinearRateFlag(false)
{
	// A match-mode game counts every point at the full rate.
	if (PLG_MatchContext* game = PLG_MatchContext::Current())
		myLinearRateFlag = game->GetSettings().myMatchModeFlag;
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	const Ice* spline = directory ? Ice::GetMember(directory->GetDataRoot(), "myDominationTickRateSpline", Ice::FAIL_SILENT) : nullptr;
	if (spline)
	{
		for (s32 i = 0; i < 4; ++i)
		{
			const Ice* point = Ice::GetMember(spline, locSplinePoints[i], Ice::FAIL_SILENT);
			mySpline[i].myX = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myX", point);
			mySpline[i].myY = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myY", point);
		}
	}
	AddMemoryMember("myExtraTime", &myExtraTime);
	AddMemoryMember("myNumberOfTicksPerTeam", &myNumberOfTicksPerTeam);
	AddMemoryMember("myTotalNumberOfTicks", &myTotalNumberOfTicks);
	AddMemoryMember("myTeam1Ticks", &myTeam1Ticks);
	AddMemoryMember("myTeam2Ticks", &myTeam2Ticks);
	AddMemoryMember("myDeltaTick", &myDeltaTick);
	AddTimeMember("myNextTickTime", &myNextTickTime);
	LoadMembers();
}

PLG_TickBalance::~PLG_TickBalance() = default;

void PLG_TickBalance::SetSplinePoints(const SplinePoint somePoints[4])
{
	std::copy(somePoints, somePoints + 4, mySpline);
}

s32 PLG_TickBalance::PrivCount(s32 aTeam) const
{
	if (!myCommandPoints)
		return 0;
	s32 count = 0;
	for (s32 i = 0; i < myCommandPoints->GetCount(); ++i)
	{
		const TVNG_CommandPoint* point = myCommandPoints->GetCommandPoint(i);
		if (!point->IsActive() || point->GetTeam() != aTeam)
			continue;
		const s32 weight = point->GetTickWeight();
		// Extra time multiplies weighted points only: with myExtraTime 1 a weight of 3 counts 6,
		// while a point of weight 0 still counts 1.
		count += weight != 0 ? (myExtraTime + 1) * weight : 1;
	}
	return count;
}

f32 PLG_TickBalance::EvaluateSpline(f32 anX) const
{
	const f32 y0 = mySpline[0].myY;
	const f32 y1 = mySpline[1].myY;
	const f32 y2 = mySpline[2].myY;
	const f32 y3 = mySpline[3].myY;
	const f32 scaled = 3.0f * anX;
	// An x of 0.5 scales to 1.5: segment 1 with t = 0.5, halfway between the second and third
	// points. The outer segments repeat their end point as the missing neighbour. Only myY is
	// used; the points' myX has no effect.
	const f32 segment = std::floor(scaled);
	const f32 t = scaled - segment;
	if (segment == 0.0f)
		return locCatmullRom(t, y0, y0, y1, y2);
	if (segment == 1.0f)
		return locCatmullRom(t, y0, y1, y2, y3);
	if (segment == 2.0f)
		return locCatmullRom(t, y1, y2, y3, y3);
	return anX >= 1.0f ? y3 : y0;
}

void PLG_TickBalance::Step()
{
	// Cleared on every call, so GetDeltaTick is non-zero only in the frame of a tick.
	myDeltaTick = 0;
	const f32 now = QI_Time::ourCurrentTime;
	if (now <= myNextTickTime)
		return;
	const s32 balance = PrivCount(1) - PrivCount(2);
	const s32 half = myTotalNumberOfTicks / 2;
	// The curve applies only when the team ahead in ticks also holds more points; a team catching
	// up moves at the first point's rate. With 200 ticks in all and team 1 at 150, x is (150 -
	// 100) / 100 = 0.5.
	f32 factor = mySpline[0].myY;
	if (myLinearRateFlag)
		factor = 1.0f;
	else if (myTeam1Ticks < myTeam2Ticks)
	{
		if (balance < 0 && half > 0)
			factor = EvaluateSpline(f32(myTeam2Ticks - half) / f32(half));
	}
	else if (balance >= 1 && half > 0)
		factor = EvaluateSpline(f32(myTeam1Ticks - half) / f32(half));
	// The spline's sum of cubic terms misses whole values by a rounding
	// step (a flat spline of 1 gives 0.99999994 at some leads), and the
	// ceiling would turn a lead of one point into no tick at all: a product
	// that close to a whole number counts as that number.
	f32 change = f32(balance) * factor;
	const f32 whole = std::round(change);
	if (std::fabs(change - whole) < locWholeTolerance)
		change = whole;
	myDeltaTick = s32(std::ceil(change));
	// Both sides move by the same amount and stop at the same limits, so ticks that add up to the
	// total before the step still do after it.
	myTeam1Ticks = std::clamp(myTeam1Ticks + myDeltaTick, 0, myTotalNumberOfTicks);
	myTeam2Ticks = std::clamp(myTeam2Ticks - myDeltaTick, 0, myTotalNumberOfTicks);
	if (myPlayers)
	{
		// Copies, because the hook takes its arguments by reference and may overwrite them.
		s32 team1 = myTeam1Ticks;
		s32 team2 = myTeam2Ticks;
		s32 delta = myDeltaTick;
		if (myDisplayValues)
			myDisplayValues(team1, team2, delta);
		myPlayers->UpdateBalance(f32(team1), f32(team2), delta);
	}
	// Counted from now and not from the missed time, so a long frame gives one tick and no burst
	// to catch up.
	myNextTickTime = now + locTickInterval;
}
