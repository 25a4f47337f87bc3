/*
 * Keeps moving ground units from running into each other by looking at where they will be at four
 * coming moments. Each update moves those four times on or frees jammed units, then runs one pass
 * per time, the nearest first. A pass has the container predict the units, lets the solver fill
 * two tables (whom a unit slows down for, whom it steers around), and turns the entries into mover
 * slow-downs and detour hulls for the path handlers. Because those actions change the predictions,
 * the affected units are predicted again and the tables solved again before the next step reads
 * them. Handled flags are shared by the four passes, so a unit gets its action from the nearest
 * time that asks for one.
 */
#include "PLG_Avoidance.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_UnitTypeEnums.h"
#include "PLG_AbstractUnitMover.h"
#include "PLG_MatchContext.h"
#include "PLG_MovementHandler.h"
#include "PLG_Mover.h"
#include "PLG_PathHandler.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PLG_UnitMoverTarget.h"
#include "PLG_UnitPredictions.h"
#include "PLG_UnitRelations.h"
#include "QC_CommandLine.h"
#include "QI_Time.h"
#include "TVNO_DebugRenderer.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
	// These three hold only while the data has no myAvoidanceInfo; they are compared with
	// differences of QI_Time::ourCurrentTime.
	constexpr f32 locDefaultTransitiveDelay = 5.0f;
	constexpr f32 locDefaultNormalDelay = 30.0f;
	constexpr f32 locDefaultStoppedTime = 5.0f;
	// Infantry never slows below this share of its speed.
	constexpr f32 locInfantrySlowDown = 0.7f;
	// The boxes of the hull reach this far beyond the units' mean radius.
	constexpr f32 locBoxMargin = 0.2f;
	// The standing units of a hull are searched within this many radii.
	constexpr f32 locHullSearchRadii = 40.0f;
	// A waypoint this close (squared) to the target is the last leg.
	constexpr f32 locLastLegSquared = 0.01f;

	// Planar like the helpers below: height takes no part, so units at different heights can still
	// be in each other's way.
	f32 locDot(const QC_Vector3f& aA, const QC_Vector3f& aB) { return aA.x * aB.x + aA.z * aB.z; }

	QC_Vector3f locDifference(const QC_Vector3f& aA, const QC_Vector3f& aB) { return QC_Vector3f(aA.x - aB.x, 0.0f, aA.z - aB.z); }

	f32 locPlanarDistanceSquared(const QC_Vector3f& aA, const QC_Vector3f& aB)
	{
		const QC_Vector3f d = locDifference(aA, aB);
		return d.x * d.x + d.z * d.z;
	}

	// The point of the unit's body on its heading, aSide (-1 or +1) half its
	// radius from its position.
	QC_Vector3f locBodyPoint(const QC_Vector3f& aPosition, f32 aHeading, f32 aRadius, f32 aSide)
	{
		// The reach is signed: with a radius of 4, side +1 gives a point 2 ahead and side -1 one 2
		// behind. Heading 0 looks along +z, since the sine goes to x and the cosine to z.
		const f32 reach = aRadius * 0.5f * aSide;
		return QC_Vector3f(aPosition.x + std::sin(aHeading) * reach, aPosition.y, aPosition.z + std::cos(aHeading) * reach);
	}

	// Both points of the unit's body (sides -1 and +1), its heading's sine
	// and cosine taken once.
	void locBodyPoints(const QC_Vector3f& aPosition, f32 aHeading, f32 aRadius, QC_Vector3f somePoints[2])
	{
		const f32 sine = std::sin(aHeading);
		const f32 cosine = std::cos(aHeading);
		for (s32 i = 0; i < 2; ++i)
		{
			const f32 reach = aRadius * 0.5f * (i == 0 ? -1.0f : 1.0f);
			somePoints[i] = QC_Vector3f(aPosition.x + sine * reach, aPosition.y, aPosition.z + cosine * reach);
		}
	}

	bool locIsVehicle(s32 aCategory) { return aCategory == CATEGORY_VEHICLES || aCategory == CATEGORY_TANKS; }

	// The unit of the id when it exists and has a mover.
	PLG_Unit* locMovable(PLG_UnitContainer& someUnits, s32 anId)
	{
		// The range is tested before the cast to u16, which would otherwise fold a large id onto
		// another unit (65541 would become 5). Callers also rely on it to index their MAX_UNITS
		// tables with an id that got through.
		if (anId < 0 || anId >= PLG_AvoidanceSolver::MAX_UNITS)
			return nullptr;
		PLG_Unit* unit = someUnits.GetUnit(u16(anId));
		return unit && PLG_Mover::Of(*unit) ? unit : nullptr;
	}

	const PLG_PredictedState& locPredicted(PLG_UnitContainer& someUnits, const PLG_Unit& aUnit)
	{
		// The state is dereferenced unchecked, so the container must hold a prediction for the
		// unit; PrivPass predicts the units before it solves.
		return *someUnits.GetPredictions().GetState(aUnit.GetUnitId());
	}

	bool locIsInsideContainer(PLG_UnitContainer& someUnits, const PLG_Unit& aUnit)
	{
		// Without a relations object the unit counts as not contained.
		const PLG_UnitRelation* relations = someUnits.GetUnitRelations();
		return relations && relations->CountRelations(PLG_UnitRelation::Contained, &aUnit, nullptr) > 0;
	}

	// The unit's target when its handler has a valid one.
	bool locTarget(PLG_Mover& aMover, QC_Vector3f& aTarget)
	{
		// On false aTarget is left untouched, so callers must not read it then.
		PLG_UnitMoverTarget* target = aMover.GetTarget();
		if (!aMover.GetMovementHandler().HasTarget() || !target || !target->IsValid())
			return false;
		aTarget = target->GetPosition();
		return true;
	}

	// The unit is on its last leg: its predicted waypoint lies on its target.
	bool locIsOnLastLeg(PLG_UnitContainer& someUnits, PLG_Unit& aUnit, QC_Vector3f& aTarget)
	{
		return locTarget(*PLG_Mover::Of(aUnit), aTarget) && locPlanarDistanceSquared(locPredicted(someUnits, aUnit).myWaypoint, aTarget) < locLastLegSquared;
	}

	QC_AABBHull2f::Box locBox(const QC_Vector3f& aCentre, f32 aHalfSize)
	{
		return QC_AABBHull2f::Box{aCentre.x - aHalfSize, aCentre.z - aHalfSize, aCentre.x + aHalfSize, aCentre.z + aHalfSize};
	}
}

// --- Solver ------------------------------------------------------------------

PLG_AvoidanceSolver::PLG_AvoidanceSolver(PLG_UnitContainer& aUnits)
	: myUnits(aUnits)
{
	myNeighbours.Init(256, 5);
	for (s32 i = 0; i < MAX_UNITS; ++i)
	{
		mySlowDown[i] = NONE;
		mySteerAround[i] = NONE;
	}
}

bool PLG_AvoidanceSolver::CirclesOverlap(const QC_Vector3f& aPositionA, f32 aHeadingA, f32 aRadiusA, const QC_Vector3f& aPositionB, f32 aHeadingB,
	f32 aRadiusB)
{
	// Works on its own points rather than the kept ones, so it can be called between solves, when
	// units have just been predicted again.
	BodyPoints a;
	BodyPoints b;
	locBodyPoints(aPositionA, aHeadingA, aRadiusA, a.myPoints);
	locBodyPoints(aPositionB, aHeadingB, aRadiusB, b.myPoints);
	return PrivPointsOverlap(a, aRadiusA, b, aRadiusB);
}

bool PLG_AvoidanceSolver::PrivPointsOverlap(const BodyPoints& aA, f32 aRadiusA, const BodyPoints& aB, f32 aRadiusB)
{
	// A body is two circles of half the unit's radius around its body points, and four pairs of
	// circles are tested. Radii 2 and 4 give a reach of 3, so a pair overlaps when its squared
	// distance is below 9; circles that just touch do not count.
	const f32 reach = (aRadiusA + aRadiusB) * 0.5f;
	for (const QC_Vector3f& a : aA.myPoints)
	{
		for (const QC_Vector3f& b : aB.myPoints)
		{
			if (locPlanarDistanceSquared(a, b) < reach * reach)
				return true;
		}
	}
	return false;
}

// Keeps a unit's points for the length of one Solve, keyed by id and pass number alone. Position,
// heading and radius are not compared, so they must stay the same for a unit throughout a pass.
// With no pass running, or an id beyond the tables, the points are made afresh in a scratch slot.
const PLG_AvoidanceSolver::BodyPoints& PLG_AvoidanceSolver::PrivPoints(BodyPoints* someKept, u32* somePasses, s32 aScratch, const PLG_Unit& aUnit,
	const QC_Vector3f& aPosition, f32 aHeading, f32 aRadius)
{
	const u16 id = aUnit.GetUnitId();
	const bool keptFlag = myPass != 0 && id < MAX_UNITS;
	BodyPoints& points = keptFlag ? someKept[id] : myScratch[aScratch];
	if (!keptFlag || somePasses[id] != myPass)
	{
		locBodyPoints(aPosition, aHeading, aRadius, points.myPoints);
		if (keptFlag)
			somePasses[id] = myPass;
	}
	return points;
}

const PLG_AvoidanceSolver::BodyPoints& PLG_AvoidanceSolver::PrivPointsNow(const PLG_Unit& aUnit, f32 aRadius, s32 aScratch)
{
	return PrivPoints(myNow, myNowPasses, aScratch, aUnit, *aUnit.GetPosition(), aUnit.GetBodyHeading(), aRadius);
}

const PLG_AvoidanceSolver::BodyPoints& PLG_AvoidanceSolver::PrivPointsPredicted(const PLG_Unit& aUnit, f32 aRadius, s32 aScratch)
{
	const PLG_PredictedState& predicted = locPredicted(myUnits, aUnit);
	// Scratch slots 0 and 1 belong to the present points and 2 and 3 to the predicted ones. The
	// callers hold references to two results at once, so both operands of a test need slots of
	// their own, or the second would overwrite the first.
	return PrivPoints(myPredicted, myPredictedPasses, 2 + aScratch, aUnit, predicted.myPosition, predicted.myHeading, aRadius);
}

// Asks once per unit and pass and repeats the answer after that; outside a pass it asks on each
// call. This suits only questions whose answer does not change while Solve runs.
template <typename Ask>
bool PLG_AvoidanceSolver::PrivKeptAnswer(u32* somePasses, bool* someAnswers, const PLG_Unit& aUnit, Ask&& anAsk)
{
	const u16 id = aUnit.GetUnitId();
	if (myPass == 0 || id >= MAX_UNITS)
		return anAsk();
	if (somePasses[id] != myPass)
	{
		someAnswers[id] = anAsk();
		somePasses[id] = myPass;
	}
	return someAnswers[id];
}

bool PLG_AvoidanceSolver::PrivIsContained(const PLG_Unit& aUnit)
{
	return PrivKeptAnswer(myContainedPasses, myContainedFlags, aUnit, [&] { return locIsInsideContainer(myUnits, aUnit); });
}

bool PLG_AvoidanceSolver::PrivIsAvoidable(const PLG_Unit& aUnit, PLG_Mover& aMover)
{
	return PrivKeptAnswer(myAvoidablePasses, myAvoidableFlags, aUnit, [&] { return aMover.IsAvoidable(); });
}

bool PLG_AvoidanceSolver::IsInConflict(s32 anA, s32 aB)
{
	PLG_Unit* a = locMovable(myUnits, anA);
	PLG_Unit* b = locMovable(myUnits, aB);
	// The question is one-sided: whether a has to give way to b. The same pair the other way round
	// can have another answer, which is why Solve asks both.
	if (!a || !b || a == b)
		return false;
	PLG_Mover& moverA = *PLG_Mover::Of(*a);
	PLG_Mover& moverB = *PLG_Mover::Of(*b);
	if (!PrivIsAvoidable(*a, moverA) || !PrivIsAvoidable(*b, moverB))
		return false;
	const s32 categoryA = PLG_AvoidanceCategory(*a);
	const s32 categoryB = PLG_AvoidanceCategory(*b);
	// Only a has to be moving; a standing b can still be in the way.
	if (categoryA == CATEGORY_COPTERS || categoryB == CATEGORY_COPTERS || !moverA.IsMoving())
		return false;
	if (PrivIsContained(*a) || PrivIsContained(*b))
		return false;
	// Vehicles do not give way to enemy infantry.
	if (locIsVehicle(categoryA) && categoryB == CATEGORY_INFANTRY && a->GetTeam() != b->GetTeam())
		return false;
	const f32 radiusA = a->GetRadius();
	const f32 radiusB = b->GetRadius();
	// Units that already touch are left alone.
	if (PrivPointsOverlap(PrivPointsNow(*a, radiusA, 0), radiusA, PrivPointsNow(*b, radiusB, 1), radiusB))
		return false;
	const PLG_PredictedState& predictedA = locPredicted(myUnits, *a);
	const PLG_PredictedState& predictedB = locPredicted(myUnits, *b);
	// Points from b to a. A positive product with a's forward vector means that b lies behind a:
	// with a at z = 5, b at z = 2 and a facing +z it is 3, and a may drive on.
	const QC_Vector3f aFromB = locDifference(predictedA.myPosition, predictedB.myPosition);
	// A held unit stays where it is: a unit that would run into it gives way
	// from whatever side it comes. Letting a unit on in front of the held one
	// drove a tank straight into the hull of the tank that had stopped to
	// let it pass.
	if (moverB.IsHeld() && PrivPointsOverlap(PrivPointsPredicted(*a, radiusA, 0), radiusA, PrivPointsNow(*b, radiusB, 1), radiusB))
		return true;
	// A held b has had its test above, against the place where it stands. Its predicted place must
	// not bring it in again here, so it leaves with no conflict.
	if (!PrivPointsOverlap(PrivPointsPredicted(*a, radiusA, 0), radiusA, PrivPointsPredicted(*b, radiusB, 1), radiusB) || moverB.IsHeld())
		return false;
	const QC_Vector3f& forwardA = moverA.GetForwardVector();
	// b will be standing, so a gives way unless b is behind it. Written as a negation so that a
	// product of 0, with b exactly abeam, still counts as a conflict.
	if (!predictedB.myMovingFlag)
		return !(locDot(forwardA, aFromB) > 0.0f);
	// b is taking a in.
	const PLG_UnitRelation* relations = myUnits.GetUnitRelations();
	if (b->GetOrderContainer() && relations && relations->CountRelations(PLG_UnitRelation::QueuedLoad, a, b) > 0)
		return false;
	// Units that meet head-on or at a right angle conflict whichever is in front. Only when both
	// head broadly the same way does the next test let the front one go on, leaving the rear one
	// to give way.
	if (!(locDot(forwardA, moverB.GetForwardVector()) > 0.0f))
		return true;
	return !(locDot(forwardA, aFromB) > 0.0f);
}

bool PLG_AvoidanceSolver::ShouldSlowDown(s32 anA, s32 aB)
{
	PLG_Unit* a = locMovable(myUnits, anA);
	PLG_Unit* b = locMovable(myUnits, aB);
	// The last test stops two units from slowing down for each other and both waiting: once b has
	// its entry for a, a can no longer get one for b. The result therefore depends on which of the
	// pair is decided first.
	if (!a || !b || !PLG_Mover::Of(*a)->IsMoving() || GetSlowDownFor(aB) == anA)
		return false;
	const PLG_PredictedState& predictedA = locPredicted(myUnits, *a);
	const PLG_PredictedState& predictedB = locPredicted(myUnits, *b);
	const f32 radii = a->GetRadius() + b->GetRadius();
	if (predictedB.myMovingFlag)
	{
		// b will be within the two radii of the point a is heading for, so driving on would only
		// bring a up against it.
		if (locPlanarDistanceSquared(predictedB.myPosition, predictedA.myWaypoint) < radii * radii)
			return true;
		// a follows b.
		return locDot(PLG_Mover::Of(*a)->GetForwardVector(), PLG_Mover::Of(*b)->GetForwardVector()) > 0.0f;
	}
	// b stands on a's destination.
	QC_Vector3f target;
	// A standing b is worth waiting for only at the very end of a's way; anywhere else a has to go
	// round it.
	if (!locIsOnLastLeg(myUnits, *a, target))
		return false;
	// The factor 0.25 on the square halves the distance: radii 2 and 4 give 36 * 0.25 = 9, so b
	// must stand less than 3 from the target. That is the reach at which two body circles overlap.
	return locPlanarDistanceSquared(target, *b->GetPosition()) < radii * radii * 0.25f;
}

bool PLG_AvoidanceSolver::ShouldSteerAround(s32 anA, s32 aB)
{
	PLG_Unit* a = locMovable(myUnits, anA);
	PLG_Unit* b = locMovable(myUnits, aB);
	// A held unit is not going anywhere, so a detour would be of no use to it.
	if (!a || !b || PLG_Mover::Of(*a)->IsHeld())
		return false;
	PLG_Mover& moverA = *PLG_Mover::Of(*a);
	PLG_Mover& moverB = *PLG_Mover::Of(*b);
	QC_Vector3f targetA;
	QC_Vector3f targetB;
	// b will not clear the way by itself, or the two ways cannot be compared for lack of a target,
	// so a steers without regard to who is nearer its goal.
	if (!moverB.IsMoving() || locPredicted(myUnits, *b).myBrakingFlag || !locTarget(moverA, targetA) || !locTarget(moverB, targetB))
		return true;
	// The unit with the longer way yields; of two with the same way, the one
	// with the higher id (else neither would, and they would collide).
	const f32 wayA = locPlanarDistanceSquared(*a->GetPosition(), targetA);
	const f32 wayB = locPlanarDistanceSquared(*b->GetPosition(), targetB);
	return wayA > wayB || (wayA == wayB && anA > aB);
}

bool PLG_AvoidanceSolver::Solve()
{
	for (s32 i = 0; i < MAX_UNITS; ++i)
	{
		mySlowDown[i] = NONE;
		mySteerAround[i] = NONE;
	}
	// A new pass: what the last one kept is made again on first use.
	if (++myLastPass == 0)
	{
		// The counter has wrapped to 0, the value that means no pass is running. Stamps left from
		// long ago could match the numbers about to be used again, so they are cleared and
		// counting restarts at 1.
		std::fill(std::begin(myNowPasses), std::end(myNowPasses), 0u);
		std::fill(std::begin(myPredictedPasses), std::end(myPredictedPasses), 0u);
		std::fill(std::begin(myContainedPasses), std::end(myContainedPasses), 0u);
		std::fill(std::begin(myAvoidablePasses), std::end(myAvoidablePasses), 0u);
		myLastPass = 1;
	}
	// From here to the reset at the end the kept points and answers are in use. The predictions
	// must not change in between.
	myPass = myLastPass;
	bool setFlag = false;
	// Gives unit anA its entry for aB when it has none and the pair rules
	// say so.
	const auto decide = [&](s32 anA, s32 aB) {
		// The first entry a unit gets stands for the whole solve, and it gets one in one table
		// only. Slowing down is tried before steering.
		if (mySlowDown[anA] != NONE || mySteerAround[anA] != NONE || !IsInConflict(anA, aB))
			return;
		if (ShouldSlowDown(anA, aB))
			mySlowDown[anA] = aB;
		else if (ShouldSteerAround(anA, aB))
			mySteerAround[anA] = aB;
		else
			return;
		setFlag = true;
	};
	for (s32 i = 0; i < MAX_UNITS; ++i)
	{
		// A unit that already steers is not searched from again. One that slows down still is, so
		// that its neighbours are decided against it.
		PLG_Unit* unit = mySteerAround[i] == NONE ? locMovable(myUnits, i) : nullptr;
		PLG_Mover* mover = unit ? PLG_Mover::Of(*unit) : nullptr;
		// Standing and held units start no search but are still met as neighbours of moving ones.
		if (!mover || !mover->IsMoving() || mover->IsHeld() || !PrivIsAvoidable(*unit, *mover))
			continue;
		const PLG_PredictedState& predicted = locPredicted(myUnits, *unit);
		myUnits.FindPredictedNeighbours(myNeighbours, predicted.myPosition, PLG_AvoidanceCategory(*unit), unit->GetRadius(), i);
		for (s32 k = 0; k < myNeighbours.Count(); ++k)
		{
			const s32 j = myNeighbours[k]->myUnitId;
			if (j == i || j < 0 || j >= MAX_UNITS)
				continue;
			// The neighbour is decided first. If i is 3, j is 8 and 8 slows down for 3, then 3 can
			// no longer slow down for 8 and may only steer around it. Swapping the two calls would
			// change who yields.
			decide(j, i);
			decide(i, j);
		}
	}
	// Callers change predictions after this, so the kept values must no longer be handed out.
	myPass = 0;
	// False means that both tables are empty, which lets PrivPass skip its loops.
	return setFlag;
}

// --- Avoidance ---------------------------------------------------------------

PLG_Avoidance::PLG_Avoidance(PLG_UnitContainer& aUnits)
	: PLCO_Persistent<PLG_Avoidance>(1)
	, myUnits(aUnits)
	, mySolver(new PLG_AvoidanceSolver(aUnits))
	, myHandledFlags{}
	, myEnabledFlag(!QC_CommandLine::IsPresent("noavoidance"))
	, myDebugFlag(QC_CommandLine::IsPresent("avoidance_debug"))
	, myTransitiveDelay(locDefaultTransitiveDelay)
	, myNormalDelay(locDefaultNormalDelay)
	, myStoppedTime(locDefaultStoppedTime)
{
	myNeighbours.Init(5, 2);
	myCandidates.Init(16, 2);
	myChain.Init(16, 2);
	myWorkBoxes.Init(16, 8);
	// Each step may yield null, and then the defaults set above stay in force.
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	const Ice* root = directory ? directory->GetDataRoot() : nullptr;
	const Ice* playState = root ? Ice::GetMember(root, "myPlayState", Ice::FAIL_SILENT) : nullptr;
	if (const Ice* info = playState ? Ice::GetMember(playState, "myAvoidanceInfo", Ice::FAIL_SILENT) : nullptr)
	{
		myTransitiveDelay = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myMoveDelayTransitive", info);
		myNormalDelay = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myMoveDelayNormal", info);
		myStoppedTime = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myAvoidanceStoppedTime", info);
	}
	// The four times start one to four steps ahead of now. They are set before LoadMembers runs,
	// since setting them afterwards would overwrite whatever it had loaded.
	const f32 now = QI_Time::ourCurrentTime;
	for (s32 i = 0; i < 4; ++i)
		myHorizons[i] = now + ourHorizonStep * f32(i + 1);
	AddTimeMember("myHorizonTime0", &myHorizons[0]);
	AddTimeMember("myHorizonTime1", &myHorizons[1]);
	AddTimeMember("myHorizonTime2", &myHorizons[2]);
	AddTimeMember("myHorizonTime3", &myHorizons[3]);
	(void)LoadMembers();
}

PLG_Avoidance::~PLG_Avoidance()
{
	delete mySolver;
}

void PLG_Avoidance::PrivAdvanceHorizons()
{
	// The order matters: each slot takes its successor's value before that one is replaced. The
	// last slot then moves one step beyond its old value, which now sits in slot 2, so the spacing
	// is kept.
	myHorizons[0] = myHorizons[1];
	myHorizons[1] = myHorizons[2];
	myHorizons[2] = myHorizons[3];
	myHorizons[3] += ourHorizonStep;
}

void PLG_Avoidance::Update()
{
	if (!myEnabledFlag)
		return;
	if (myDebugFlag)
		PrivDrawUnits();
	const f32 now = QI_Time::ourCurrentTime;
	// Either the horizons move on or the jams are looked at, never both.
	if (now > myHorizons[0])
	{
		// Stops one step short because the call after the loop makes the last one. With times t,
		// t+s, t+2s, t+3s and now at t+2.5s, the loop runs twice and the final step gives t+3s to
		// t+6s, so the nearest time is no longer in the past.
		while (now > myHorizons[1])
			PrivAdvanceHorizons();
		PrivAdvanceHorizons();
	}
	else
		ReleaseStuckUnits();
	// Cleared once per update, not per pass: a unit that acted for a near time must not have that
	// replaced by a milder answer to a farther one.
	for (bool& handled : myHandledFlags)
		handled = false;
	// The factor is the share of speed a yielding unit keeps: a full stop for the two nearest
	// times, 0.3 and 0.6 for the farther ones.
	PrivPass(myHorizons[0], 0.0f, 0xFFFF0000u);
	PrivPass(myHorizons[1], 0.0f, 0xFFFFFF00u);
	PrivPass(myHorizons[2], 0.3f, 0xFF0000FFu);
	PrivPass(myHorizons[3], 0.6f, 0xFF00FF00u);
}

void PLG_Avoidance::PrivPass(f32 aTime, f32 aFactor, u32 aDebugColour)
{
	PLG_AvoidanceSolver& solver = *mySolver;
	// Has to come before Solve, which reads the predicted states and does not make them.
	myUnits.PredictAllUnits(aTime);
	// locMovable comes first, so the flags are indexed only with an id in range.
	const auto isReady = [&](s32 anId) -> PLG_Unit* {
		PLG_Unit* unit = locMovable(myUnits, anId);
		return unit && !myHandledFlags[anId] && PLG_Mover::Of(*unit)->IsMoving() ? unit : nullptr;
	};
	// Solve is a function of the predictions and the movers alone (the one
	// change it makes itself, a released unit made avoidable again, is the
	// same however often it runs at one game time). When no unit yielded or
	// steered since the last Solve, the tables and the answer it gave are
	// what it would give again, and it is not run again.
	bool setFlag = solver.Solve();
	bool changedFlag = false;
	if (setFlag)
	{
		for (s32 i = 0; i < PLG_AvoidanceSolver::MAX_UNITS; ++i)
		{
			PLG_Unit* unit = solver.HasSlowDownFor(i) ? isReady(i) : nullptr;
			if (!unit)
				continue;
			myHandledFlags[i] = true;
			YieldTo(*unit, solver.GetSlowDownFor(i), aFactor);
			// Predicted again with its new speed, so that the next Solve sees the effect of
			// yielding.
			myUnits.PredictUnit(u16(i), true, aTime);
			changedFlag = true;
		}
	}
	// Yielding may have settled conflicts or moved them elsewhere, so the steering entries are
	// taken from a fresh solve and not from the tables used above.
	if (changedFlag)
		setFlag = solver.Solve();
	changedFlag = false;
	if (setFlag)
	{
		for (s32 i = 0; i < PLG_AvoidanceSolver::MAX_UNITS; ++i)
		{
			// isReady turns away units that have just yielded, so a unit does not both yield and
			// steer in this step.
			PLG_Unit* unit = solver.HasSteerAroundFor(i) ? isReady(i) : nullptr;
			PLG_Unit* blocker = unit ? locMovable(myUnits, solver.GetSteerAroundFor(i)) : nullptr;
			if (!blocker)
				continue;
			myHandledFlags[i] = true;
			SteerAround(*unit, aTime, *blocker);
			myUnits.PredictUnit(u16(i), true, aTime);
			changedFlag = true;
		}
	}
	if (changedFlag)
		setFlag = solver.Solve();
	if (setFlag)
	{
		for (s32 i = 0; i < PLG_AvoidanceSolver::MAX_UNITS; ++i)
		{
			// These units have acted in this or a nearer pass and are still due to hit something,
			// so they are turned towards their waypoint. Entries of units that have not acted are
			// left alone.
			PLG_Unit* unit = myHandledFlags[i] && solver.HasSteerAroundFor(i) ? locMovable(myUnits, i) : nullptr;
			if (unit)
				PLG_Mover::Of(*unit)->ForceTurnTowardsWaypoint();
		}
	}
	if (myDebugFlag)
		PrivDrawPredictions(aDebugColour);
}

void PLG_Avoidance::YieldTo(PLG_Unit& aUnit, s32 aBlockerId, f32 aFactor)
{
	// Infantry keeps going, slower, and records no blocker.
	if (PLG_AvoidanceCategory(aUnit) == CATEGORY_INFANTRY && aFactor < locInfantrySlowDown)
		PLG_Mover::Of(aUnit)->SlowDown(-1, locInfantrySlowDown, 0.0f);
	else
		PLG_Mover::Of(aUnit)->SlowDown(aBlockerId, aFactor, 0.0f);
}

void PLG_Avoidance::SteerAround(PLG_Unit& aUnit, f32 aTime, PLG_Unit& aBlocker)
{
	PLG_Mover& mover = *PLG_Mover::Of(aUnit);
	PLG_Mover& blocker = *PLG_Mover::Of(aBlocker);
	// Tells the path handler whether the blocker travels along: both must be free to move and
	// their velocities must point broadly the same way.
	const bool sameDirectionFlag = blocker.IsMoving() && !blocker.IsHeld() && !mover.IsHeld() && locDot(blocker.GetVelocity(), mover.GetVelocity()) > 0.0f;
	// Reads the blocker from the solver's table, so that must still be the one this entry came
	// from. Null means that nothing needs going round, and the unit keeps its path.
	QC_AABBHull2f* hull = BuildObstacleHull(aUnit, aTime);
	if (!hull)
		return;
	// The path handler owns the hull from here on.
	if (!mover.GetPathHandler()->SetDetourHull(hull, sameDirectionFlag))
	{
		// There is no way round, so the unit turns to its waypoint and yields with factor 0. For
		// infantry YieldTo raises that to 0.7 and names no blocker.
		mover.ForceTurnTowardsWaypoint();
		YieldTo(aUnit, s32(aBlocker.GetUnitId()), 0.0f);
	}
}

void PLG_Avoidance::PrivAddUnitBoxes(QC_AABBHull2f& aHull, const PLG_PredictedState& aState, f32 aHalfSize)
{
	// Each box goes into the hull and into myWorkBoxes alike. The copy is what PrivOverlapsHull
	// tests, so the two must stay in step.
	for (f32 side : {-1.0f, 1.0f})
	{
		const QC_AABBHull2f::Box box = locBox(locBodyPoint(aState.myPosition, aState.myHeading, aState.myRadius, side), aHalfSize);
		aHull.AddBox(box);
		(void)myWorkBoxes.Add(box);
	}
}

bool PLG_Avoidance::PrivOverlapsHull(const PLG_PredictedState& aState, f32 aHalfSize) const
{
	// Tests the boxes gathered so far, so it works while the hull is still growing and not yet
	// built.
	for (f32 side : {-1.0f, 1.0f})
	{
		const QC_AABBHull2f::Box box = locBox(locBodyPoint(aState.myPosition, aState.myHeading, aState.myRadius, side), aHalfSize);
		if (QC_AABBHull2f::OverlapsAnyBox(myWorkBoxes.GetData(), myWorkBoxes.Count(), box))
			return true;
	}
	return false;
}

QC_AABBHull2f* PLG_Avoidance::BuildObstacleHull(PLG_Unit& aUnit, f32 /*aTime*/)
{
	(void)myNeighbours.SetSize(0);
	(void)myCandidates.SetSize(0);
	(void)myWorkBoxes.SetSize(0);
	PLG_Unit* blocker = locMovable(myUnits, mySolver->GetSteerAroundFor(aUnit.GetUnitId()));
	if (!blocker)
		return nullptr;
	const PLG_PredictedState& unitState = locPredicted(myUnits, aUnit);
	const PLG_PredictedState& blockerState = locPredicted(myUnits, *blocker);
	const f32 radius = aUnit.GetRadius();
	// Tested again because units handled earlier in the same loop have new predictions, and the
	// conflict may be gone.
	if (!PLG_AvoidanceSolver::CirclesOverlap(unitState.myPosition, unitState.myHeading, radius, blockerState.myPosition, blockerState.myHeading,
			blocker->GetRadius()))
		return nullptr;
	QC_AABBHull2f* hull = new QC_AABBHull2f();
	// The half size includes half of the steering unit's own radius, so its path can be treated as
	// that of a point. Blocker radius 4 and unit radius 2 give 3 + 0.2 = 3.2.
	PrivAddUnitBoxes(*hull, blockerState, (radius + blocker->GetRadius()) * 0.5f + locBoxMargin);

	// Reaches far beyond the blocker (a radius of 2 searches 80 around), so that a whole row of
	// standing units can join the hull and the detour does not end in the next one.
	myUnits.FindPredictedNeighbours(myNeighbours, unitState.myPosition, PLG_AvoidanceCategory(aUnit), locHullSearchRadii * radius, -1);
	for (s32 i = 0; i < myNeighbours.Count(); ++i)
	{
		PLG_Unit* candidate = locMovable(myUnits, myNeighbours[i]->myUnitId);
		if (candidate && candidate != &aUnit && candidate != blocker && IsStandingObstacle(aUnit, *candidate))
			(void)myCandidates.Add(candidate);
	}
	// Each unit added can bring another within reach, so the sweeps repeat until one adds nothing.
	// Boxes that overlap mean a gap too narrow to pass: two standing units of radius 4 and a
	// moving one of radius 2 have half sizes of 3.2, so side by side they join when their points
	// are less than 6.4 apart, leaving under 2.4 between circles for a body 2 wide.
	for (bool addedFlag = true; addedFlag;)
	{
		addedFlag = false;
		// Runs backwards so that removing an entry does not make the sweep skip one it has not
		// looked at.
		for (s32 i = myCandidates.Count() - 1; i >= 0; --i)
		{
			PLG_Unit& candidate = *myCandidates[i];
			const f32 halfSize = (candidate.GetRadius() + radius) * 0.5f + locBoxMargin;
			const PLG_PredictedState& state = locPredicted(myUnits, candidate);
			if (!PrivOverlapsHull(state, halfSize))
				continue;
			PrivAddUnitBoxes(*hull, state, halfSize);
			(void)myCandidates.RemoveAtIndex(i);
			addedFlag = true;
		}
	}
	// Until SetDetourHull takes it the hull belongs to this method, so a failed build is freed
	// here and reported as no hull.
	if (!hull->Build())
	{
		delete hull;
		return nullptr;
	}
	return hull;
}

bool PLG_Avoidance::IsStandingObstacle(PLG_Unit& aUnit, PLG_Unit& anOther)
{
	PLG_Mover* mover = PLG_Mover::Of(aUnit);
	PLG_Mover* other = PLG_Mover::Of(anOther);
	if (!mover || !other || !mover->IsAvoidable() || !other->IsAvoidable() || other->IsMoving())
		return false;
	// The same exception as in IsInConflict: enemy infantry does not stand in a vehicle's way, so
	// no detour is planned around it.
	return !(locIsVehicle(PLG_AvoidanceCategory(aUnit)) && PLG_AvoidanceCategory(anOther) == CATEGORY_INFANTRY && aUnit.GetTeam() != anOther.GetTeam());
}

bool PLG_Avoidance::PrivOtherStandsOnTarget(PLG_Unit& aUnit, PLG_Unit& anOther)
{
	QC_Vector3f target;
	// Before the last leg the unit is heading for some waypoint in between, and who stands on the
	// final target does not matter yet.
	if (!locIsOnLastLeg(myUnits, aUnit, target))
		return false;
	const f32 reach = (aUnit.GetRadius() + anOther.GetRadius()) * 0.5f;
	return locPlanarDistanceSquared(target, *anOther.GetPosition()) < reach * reach;
}

void PLG_Avoidance::ReleaseStuckUnits()
{
	const f32 now = QI_Time::ourCurrentTime;
	for (s32 id = 0; id < PLG_AvoidanceSolver::MAX_UNITS; ++id)
	{
		PLG_Unit* unit = locMovable(myUnits, id);
		PLG_Mover* mover = unit ? PLG_Mover::Of(*unit) : nullptr;
		if (!mover || !mover->IsMoving() || !mover->IsHeld())
			continue;
		// The time since the mover was last free. With the defaults, a unit held for 6 is released
		// if it waits behind held units, while one among standing units has to be held for more
		// than 30.
		const f32 held = now - mover->GetLastFreeTime();
		const bool releaseFlag = (held > myTransitiveDelay && IsStuckBehindHeldUnits(*unit)) || (held > myNormalDelay && IsStuckAmongStandingUnits(*unit));
		if (!releaseFlag)
			continue;
		mover->SetAvoidanceReleaseTime(now + myStoppedTime);
		// Units that are not avoidable drop out of IsInConflict on either side, so this one can
		// push through the jam and others no longer give way to it.
		mover->MakeAvoidable(false);
	}
}

bool PLG_Avoidance::IsStuckBehindHeldUnits(PLG_Unit& aUnit)
{
	const s32 self = s32(aUnit.GetUnitId());
	(void)myChain.SetSize(0);
	// Infantry slowed by YieldTo records no blocker, so such a unit does not count as stuck here.
	const s32 first = PLG_Mover::Of(aUnit)->GetBlockerId();
	if (first == PLG_AvoidanceSolver::NONE)
		return false;
	(void)myChain.Add(first);
	// The list grows while it is walked, following each blocker to the one it waits for itself.
	for (s32 i = 0; i < myChain.Count(); ++i)
	{
		PLG_Unit* blocker = locMovable(myUnits, myChain[i]);
		if (!blocker)
			continue;
		// The unit's goal is taken; releasing it would only drive it into the unit standing there.
		if (PrivOtherStandsOnTarget(aUnit, *blocker))
			return false;
		const s32 next = PLG_Mover::Of(*blocker)->GetBlockerId();
		if (next < 0)
			continue;
		PLG_Unit* nextUnit = locMovable(myUnits, next);
		// Somebody further down is not held, so the queue may still clear without help.
		if (nextUnit && !PLG_Mover::Of(*nextUnit)->IsHeld())
			return false;
		// Leaving out the unit itself and ids already listed ends the walk when units wait in a
		// ring: if 1 waits for 2, 2 for 3 and 3 for 1, the list stays at 2 and 3 and the answer is
		// true.
		if (next != self)
			(void)myChain.AddUnique(next);
	}
	// Every unit down the chain is held as well.
	return true;
}

bool PLG_Avoidance::IsStuckAmongStandingUnits(PLG_Unit& aUnit)
{
	PLG_MatchContext* game = PLG_MatchContext::Current();
	// While the match has its units disabled, standing still is no sign of a jam. Without a match
	// context the search goes ahead.
	if (game && game->AreAllUnitsDisabled())
		return false;
	const QC_GrowingArray<PLG_Unit*>& found = myUnits.GetUnitsInSphere(*aUnit.GetPosition(), aUnit.GetRadius());
	for (s32 i = 0; i < found.Count(); ++i)
	{
		PLG_Unit* other = found[i];
		if (other == &aUnit || other->GetTeam() != aUnit.GetTeam() || !IsStandingObstacle(aUnit, *other))
			continue;
		// The first standing unit of the same team decides. If it occupies the target the unit has
		// as good as arrived and is not released.
		return !PrivOtherStandsOnTarget(aUnit, *other);
	}
	return false;
}

void PLG_Avoidance::PrivDrawUnits() const
{
	TVNO_DebugRenderer* renderer = TVNO_DebugRenderer::GetCurrent();
	if (!renderer)
		return;
	for (PLG_Unit* unit : myUnits.GetUnitSlots())
	{
		if (unit)
			renderer->DrawGroundCircle(*unit->GetPosition() + QC_Vector3f(0.0f, 2.0f, 0.0f), unit->GetRadius(), 0.2f, 0xFF00FF00u);
	}
}

void PLG_Avoidance::PrivDrawPredictions(u32 aColour) const
{
	TVNO_DebugRenderer* renderer = TVNO_DebugRenderer::GetCurrent();
	if (!renderer)
		return;
	for (PLG_Unit* unit : myUnits.GetUnitSlots())
	{
		if (!unit || !PLG_Mover::Of(*unit))
			continue;
		const PLG_PredictedState& state = *myUnits.GetPredictions().GetState(unit->GetUnitId());
		for (f32 side : {-1.0f, 1.0f})
		{
			// Drawn 5 above the ground, over the circles of the present positions at 2. The radius
			// of half the unit's is the one the overlap test uses, so circles that cross on screen
			// are what the solver sees.
			const QC_Vector3f point = locBodyPoint(state.myPosition, state.myHeading, state.myRadius, side) + QC_Vector3f(0.0f, 5.0f, 0.0f);
			renderer->DrawGroundCircle(point, state.myRadius * 0.5f, 0.2f, aColour);
			renderer->DrawSphere(point.x, point.y, point.z, 0.3f, aColour, 0);
		}
	}
}
