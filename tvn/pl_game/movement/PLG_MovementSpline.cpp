/*
 * Plans a route as a fixed array of points and walks an index along it. One of the three planners
 * fills in the positions; Finish then replaces most headings and heights and sets the index to 0,
 * so a plan is complete only after Finish. Advance, AdvanceNear and SkipLeadIn move the index
 * forward. The map is reached through the path handler's unit, and without it the heights stay as
 * planned.
 */
#include "PLG_MovementSpline.h"

#include "PLCO_DamageModel.h"
#include "PLCO_Map.h"
#include "PLG_ObjectGrid.h"
#include "PLG_PathHandler.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "QC_Geometry.h"
#include "QC_Math.h"
#include "TVNO_DebugRenderer.h"

#include <algorithm>
#include <cmath>

namespace
{
	// The forest lifts a route by this much.
	constexpr f32 locForestHeight = 5.0f;
	// Objects this near a route point lift it to their top.
	constexpr f32 locRouteObjectRadius = 15.0f;
	// Route points this near (planar) the copter count as reached.
	constexpr f32 locReachedDistance2 = 25.0f;
	constexpr f32 locSideTurn = 1.57f;
	constexpr u32 locNearColour = 0xFF40FF40u;
	constexpr u32 locFarColour = 0xFF4040FFu;

	QC_Vector3f locLerp(const QC_Vector3f& aA, const QC_Vector3f& aB, f32 aT)
	{
		return aA + (aB - aA) * aT;
	}

	f32 locPlanarDistance2(const QC_Vector3f& aA, const QC_Vector3f& aB)
	{
		return (aA.x - aB.x) * (aA.x - aB.x) + (aA.z - aB.z) * (aA.z - aB.z);
	}

	f32 locGroundHeight(const PLCO_Map& aMap, f32 aX, f32 aZ)
	{
		const u16* grid = aMap.GetDeformedHeightMap() ? aMap.GetDeformedHeightMap() : aMap.GetHeightMap();
		return aMap.GetY(grid, aX, aZ, false, true);
	}

	bool locIsForest(f32 aX, f32 aZ)
	{
		// Negative coordinates are turned away before the casts, since converting a float of -1 or
		// less to an unsigned integer is undefined. Large ones are clamped to the last cell
		// instead.
		if (!PLG_Unit::ourForestMap || aX < 0.0f || aZ < 0.0f)
			return false;
		const u32 column = std::min(u32(aX / 3.0f), u32(PLCO_DamageModel::ourGroundMapSize - 1));
		const u32 row = std::min(u32(aZ / 3.0f), u32(PLCO_DamageModel::ourGroundMapSize - 1));
		// Cells are 3 units wide and a row takes ourGroundMapSize + 1 entries. The point (10, 4)
		// gives column 3 and row 1, so index ourGroundMapSize + 4.
		return PLCO_DamageModel::IsForestCell(row * (PLCO_DamageModel::ourGroundMapSize + 1) + column, PLG_Unit::ourForestMap);
	}
}

f32 PLG_FlyingGroundHeight(const PLG_Unit* aUnit, f32 aX, f32 aZ, f32 aRadius)
{
	const PLCO_Map* map = aUnit ? aUnit->myServices.myMap : nullptr;
	if (!map)
		return 0.0f;
	// The forest is added to ground or water, while objects only raise the result to their own
	// top. Ground 12 and water 10 in a forest give 17; an object top of 15 leaves 17, one of 20
	// makes it 20.
	f32 y = std::max(locGroundHeight(*map, aX, aZ), map->GetWaterLevel());
	if (locIsForest(aX, aZ))
		y += locForestHeight;
	PLG_UnitContainer* units = aUnit->myServices.myUnitContainer;
	if (PLG_ObjectGrid* grid = units ? units->GetObjectGrid() : nullptr)
		y = std::max(y, grid->GetHighestTop(QC_Vector3f(aX, y, aZ), aRadius));
	return y;
}

void PLG_MovementSpline::RoutePoint::SetPosition(const QC_Vector3f& aPosition)
{
	myX = aPosition.x;
	myY = aPosition.y;
	myZ = aPosition.z;
}

PLG_MovementSpline::PLG_MovementSpline(u32 anInstanceId, PLG_PathHandler* aPathHandler, f32 aSpeed)
	: PLCO_Persistent<PLG_MovementSpline>(anInstanceId)
	, myCurrentWaypointId(0)
	, myPathHandler(aPathHandler)
	, mySpeed(aSpeed)
	, myYSpeed(0.0f)
{
	// The upper bound is ourPointCount and not the last index, because 30 stands for a finished
	// route. mySpeed is not registered, so after a load it holds what the constructor was given.
	AddBoundedMemoryMember("myCurrentWaypointId", &myCurrentWaypointId, 0, ourPointCount);
	AddMemoryMember("myWaypoints", &myWaypoints);
	AddMemoryMember("myYSpeed", &myYSpeed);
	LoadMembers();
	// Stored padding carries nothing.
	for (RoutePoint& point : myWaypoints)
		std::fill(std::begin(point.myPadding), std::end(point.myPadding), u8(0));
}

const PLG_Unit* PLG_MovementSpline::PrivUnit() const
{
	return myPathHandler ? myPathHandler->GetUnit() : nullptr;
}

bool PLG_MovementSpline::PlanStraight(const QC_Vector3f& aStart, const QC_Vector3f& aTarget)
{
	const f32 heading = std::atan2(aTarget.x - aStart.x, aTarget.z - aStart.z);
	for (s32 i = 0; i < ourPointCount; ++i)
	{
		RoutePoint& point = myWaypoints[i];
		// The step is one thirtieth, so point 29 would stop at 29/30 of the way. The target is
		// written over it after the loop, which makes the last leg twice as long as the others.
		point.SetPosition(aStart + (aTarget - aStart) * (f32(i) * 0.033333335f));
		point.myHeading = heading;
		point.myLeadInFlag = 0;
	}
	myWaypoints[ourPointCount - 1].SetPosition(aTarget);
	return true;
}

void PLG_MovementSpline::PlanWithLeadIn(const QC_Vector3f& aStart, const QC_Vector3f& aLead, const QC_Vector3f& aTarget)
{
	const f32 heading = std::atan2(aTarget.x - aStart.x, aTarget.z - aStart.z);
	for (s32 i = 0; i < ourPointCount; ++i)
	{
		RoutePoint& point = myWaypoints[i];
		const bool leadInFlag = i < ourLeadInCount;
		// Points 0 to 4 cover 0 to 0.8 of the way to aLead. Point 5 has factor 0 and lies at
		// aStart again: the main line does not continue from the lead point.
		point.SetPosition(leadInFlag ? locLerp(aStart, aLead, 0.2f * f32(i)) : locLerp(aStart, aTarget, 0.04f * f32(i - ourLeadInCount)));
		point.myHeading = heading;
		point.myLeadInFlag = leadInFlag ? 1 : 0;
	}
	myWaypoints[ourPointCount - 1].SetPosition(aTarget);
}

// Evaluates a cubic Bezier curve with the control points aStart, p1, p2 and aTarget. p1 lies two
// radii ahead along the start heading, which makes the curve leave in that direction. Only point 0
// gets a heading here.
bool PLG_MovementSpline::PlanCurve(f32 aRadius, const QC_Vector3f& aStart, f32 aStartHeading, const QC_Vector3f& aTarget, bool aCheckFlag)
{
	const QC_Vector3f ahead(2.0f * aRadius * std::sin(aStartHeading), 0.0f, 2.0f * aRadius * std::cos(aStartHeading));
	const QC_Vector3f p1 = aStart + ahead;
	QC_Vector3f p2;
	const f32 toTarget = std::atan2(aTarget.x - aStart.x, aTarget.z - aStart.z);
	if (std::fabs(QC_WrapAngleDifference(toTarget - aStartHeading)) < 1.0f)
	{
		p2 = (aStart + aTarget) * 0.5f + ahead;
		p2.y = (aStart.y + aTarget.y) * 0.5f;
	}
	else
	{
		// The side of the curve that bulges toward the target.
		const f32 c = std::cos(locSideTurn);
		const f32 s = std::sin(locSideTurn);
		const QC_Vector3f side(ahead.x * c + ahead.z * s, 0.0f, -ahead.x * s + ahead.z * c);
		const QC_Vector3f left = p1 + side;
		const QC_Vector3f right = p1 - side;
		// With radius 10 and heading 0 at the origin, p1 is (0, 0, 20) and the candidates lie near
		// (20, 0, 20) and (-20, 0, 20). A target at (30, 0, -50) is nearer the first, so the curve
		// swings out to that side.
		p2 = locPlanarDistance2(left, aTarget) < locPlanarDistance2(right, aTarget) ? left : right;
		p2.y = aStart.y;
	}
	for (s32 i = 0; i < ourPointCount; ++i)
	{
		const f32 t = f32(i + 1) * 0.0333f;
		const QC_Vector3f a = locLerp(aStart, p1, t);
		const QC_Vector3f b = locLerp(p1, p2, t);
		const QC_Vector3f c = locLerp(p2, aTarget, t);
		RoutePoint& point = myWaypoints[i];
		point.SetPosition(locLerp(locLerp(a, b, t), locLerp(b, c, t), t));
		point.myLeadInFlag = 0;
		// Tests chords and not single legs: 0 to 5, 5 to 10 and so on up to 25, then 25 to 29. A
		// blocked chord ends the planning at once, so the points after i still hold the previous
		// route.
		if (aCheckFlag && (i % 5 == 0 || i == ourPointCount - 1) && i > 0)
		{
			const s32 from = i == ourPointCount - 1 ? 25 : i - 5;
			if (!IsLegFree(myWaypoints[from].GetPosition(), point.GetPosition()))
				return false;
		}
	}
	myWaypoints[ourPointCount - 1].SetPosition(aTarget);
	myWaypoints[0].myHeading = aStartHeading;
	return true;
}

void PLG_MovementSpline::Finish()
{
	auto legHeading = [this](s32 aFrom, s32 aTo)
	{
		QC_Vector3f leg = myWaypoints[aTo].GetPosition() - myWaypoints[aFrom].GetPosition();
		if (leg.Length2() > 0.0f)
			leg = leg.GetNormalized();
		return std::atan2(leg.x, leg.z);
	};
	// Each point takes the heading of the leg that leads to it, and the last three share that of
	// the final leg. Point 0 keeps the heading its planner set.
	for (s32 i = 1; i <= 26; ++i)
		myWaypoints[i].myHeading = legHeading(i - 1, i);
	const f32 last = legHeading(28, 29);
	for (s32 i = 27; i < ourPointCount; ++i)
		myWaypoints[i].myHeading = last;
	// The ends are left out: the target keeps its planned height, and point 0 is at most raised to
	// the ground, never lowered.
	for (s32 i = 1; i < ourPointCount - 1; ++i)
		myWaypoints[i].myY = PrivRouteHeight(myWaypoints[i].GetPosition());
	if (const PLG_Unit* unit = PrivUnit(); unit && unit->myServices.myMap)
		myWaypoints[0].myY = std::max(myWaypoints[0].myY, locGroundHeight(*unit->myServices.myMap, myWaypoints[0].myX, myWaypoints[0].myZ));
	myCurrentWaypointId = 0;
}

f32 PLG_MovementSpline::PrivRouteHeight(const QC_Vector3f& aPoint) const
{
	const PLG_Unit* unit = PrivUnit();
	if (!unit || !unit->myServices.myMap)
		return aPoint.y;
	return PLG_FlyingGroundHeight(unit, aPoint.x, aPoint.z, locRouteObjectRadius);
}

const PLG_MovementSpline::RoutePoint& PLG_MovementSpline::GetCurrentPoint() const
{
	return myWaypoints[std::clamp(myCurrentWaypointId, 0, ourPointCount - 1)];
}

bool PLG_MovementSpline::Advance(bool aForceFlag)
{
	// The step is taken first and undone if it leaves the lead-in: from 4 to 5 without force, the
	// index returns to 4. False also comes back when the route has just ended, with the index at
	// 30; IsFinished tells the two apart.
	const bool leftLeadInFlag = GetCurrentPoint().IsLeadIn();
	++myCurrentWaypointId;
	if (leftLeadInFlag && !GetCurrentPoint().IsLeadIn() && !aForceFlag)
	{
		--myCurrentWaypointId;
		return false;
	}
	return myCurrentWaypointId < ourPointCount;
}

const PLG_MovementSpline::RoutePoint& PLG_MovementSpline::AdvanceNear(const QC_Vector3f& aPosition)
{
	// The index test covers a route already finished on entry, where GetCurrentPoint still returns
	// the last point. A refused step must leave the loop, since the index has not moved and the
	// same point would be tested for ever.
	while (myCurrentWaypointId < ourPointCount && locPlanarDistance2(GetCurrentPoint().GetPosition(), aPosition) < locReachedDistance2)
	{
		if (!Advance(false))
			break;
	}
	return GetCurrentPoint();
}

void PLG_MovementSpline::SkipLeadIn()
{
	// Raises the index directly, because Advance would refuse the step out of the lead-in.
	while (myCurrentWaypointId < ourPointCount && GetCurrentPoint().IsLeadIn())
		++myCurrentWaypointId;
}

f32 PLG_MovementSpline::GetHighestPointAhead() const
{
	f32 highest = GetCurrentPoint().myY;
	for (s32 i = std::max(myCurrentWaypointId, 0); i < ourPointCount; ++i)
		highest = std::max(highest, myWaypoints[i].myY);
	return highest;
}

bool PLG_MovementSpline::IsLegFree(const QC_Vector3f& aFrom, const QC_Vector3f& aTo) const
{
	if (!myPathHandler)
		return true;
	return myPathHandler->IsClearOfHull(QC_Vector2f(aFrom.x, aFrom.z), QC_Vector2f(aTo.x, aTo.z)) && myPathHandler->IsStraightLineFree(aFrom, aTo);
}

void PLG_MovementSpline::DebugDraw() const
{
	TVNO_DebugRenderer* renderer = TVNO_DebugRenderer::GetCurrent();
	const PLG_Unit* unit = PrivUnit();
	if (!renderer || !unit || !unit->myServices.myMap)
		return;
	for (s32 i = std::max(myCurrentWaypointId, 0); i < ourPointCount; ++i)
	{
		const RoutePoint& point = myWaypoints[i];
		// Drawn 15 above the sampled ground and not at the route's own height, so the dashes show
		// course and heading only.
		const QC_Vector3f from(point.myX, locGroundHeight(*unit->myServices.myMap, point.myX, point.myZ) + 15.0f, point.myZ);
		const QC_Vector3f to = from + QC_Vector3f(std::sin(point.myHeading), 0.0f, std::cos(point.myHeading)) * 8.0f;
		renderer->DrawLine(from, to, 1.0f, i < 15 ? locNearColour : locFarColour);
	}
}
