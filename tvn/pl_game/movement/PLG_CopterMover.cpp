/*
 * Moves a helicopter by planning a route whenever its waypoint changes and then steering along it
 * once per step. Orders (NewMoveOrder, Stop) set the destination and the flags first and the
 * waypoint last, because SetWaypoint plans at once from those values and from the present position
 * and velocity. UpdatePositionState then takes the route's current point and works out heading,
 * speed, height, position and tilt in that order, each part using results of the ones before.
 * Copters share one grid of altitude slots, and a copter's cell and slot index must match the byte
 * it has marked there. HasArrived ends the flight by clearing the motion state.
 */
#include "PLG_CopterMover.h"

#include "Ice.h"
#include "PLCO_Map.h"
#include "PLG_MovementHandler.h"
#include "PLG_MultipleShooter.h"
#include "PLG_Unit.h"
#include "QC_Geometry.h"
#include "QC_Math.h"
#include "PLCO_PersistenceManager.h"
#include "QC_Random.h"

#include <algorithm>
#include <cmath>

namespace
{
	// Objects this near a flying point lift it to their top.
	constexpr f32 locFlyingObjectRadius = 20.0f;
	// Ahead of the copter, along its direction of travel, the lead-in of a
	// straight route aims at this distance.
	constexpr f32 locLeadDistance = 15.0f;
	// At 5 units per slot this is 2.4 slots, which PrivSlotHeight truncates to two candidate slots
	// above the lowest one's floor.
	constexpr f32 locIdleBandRange = 12.0f;
	// In radians, about 40 degrees; it caps the target bank whatever the mover block's own limit
	// is.
	constexpr f32 locMaxBank = 0.7f;
	// Stands for "no heading wanted" when there is no movement handler: the update methods accept
	// a heading only when its magnitude is below 10.
	constexpr f32 locNoHeading = 100.0f;

	// Heading 0 points along +z and a quarter turn (pi / 2) along +x, which matches the (sin, 0,
	// cos) forward vector in UpdateForwardVector.
	f32 locHeadingOf(const QC_Vector3f& aVector)
	{
		return std::atan2(aVector.x, aVector.z);
	}
}

// ---------------------------------------------------------------------------
// Altitude slots


PLG_AltitudeSlots::PLG_AltitudeSlots(f32 anOriginX, f32 anOriginZ, f32 aCellSize, s32 aCellCount)
	: myOriginX(anOriginX)
	, myOriginZ(anOriginZ)
	, myCellSize(aCellSize)
	, myCellCount(std::max(aCellCount, 0))
{
	// Every slot free: SetSize gives the new bytes the value 0.
	const s32 count = myCellCount * myCellCount * ourSlotsPerCell;
	mySlots.Init(count, 0);
	(void)mySlots.SetSize(count);
}

s32 PLG_AltitudeSlots::CellAt(f32 aX, f32 aZ) const
{
	// Keeps the divisions below from dividing by zero; a grid without a cell size has no cells.
	if (myCellSize <= 0.0f)
		return -1;
	// Rounds down before the range test, so that a point just outside the low edge gives -1; a
	// plain cast would turn -0.5 into column 0.
	const f32 column = std::floor((aX - myOriginX) / myCellSize);
	const f32 row = std::floor((aZ - myOriginZ) / myCellSize);
	// Written as a negated "inside" test so that a NaN coordinate, for which each comparison is
	// false, is also rejected before the casts.
	if (!(column >= 0.0f && row >= 0.0f && column < f32(myCellCount) && row < f32(myCellCount)))
		return -1;
	// Cells are numbered row by row along x. With origin 0, cell size 50 and 10 cells a side, the
	// point (120, 60) lies in column 2, row 1, which is cell 12.
	return s32(row) * myCellCount + s32(column);
}

bool PLG_AltitudeSlots::PrivIsValid(s32 aCell, s32 aSlot) const
{
	return aCell >= 0 && aCell < myCellCount * myCellCount && aSlot >= 0 && aSlot < ourSlotsPerCell;
}

bool PLG_AltitudeSlots::IsHeld(s32 aCell, s32 aSlot) const
{
	return PrivIsValid(aCell, aSlot) && mySlots[aCell * ourSlotsPerCell + aSlot] != 0;
}

s32 PLG_AltitudeSlots::ClaimFirstFree(s32 aCell, s32 aLow, s32 aHigh)
{
	// The range is cut to the slots that exist. An invalid cell needs no test here: Claim refuses
	// it for each slot and the result is -1.
	for (s32 slot = std::max(aLow, 0); slot < std::min(aHigh, ourSlotsPerCell); ++slot)
	{
		if (Claim(aCell, slot))
			return slot;
	}
	return -1;
}

bool PLG_AltitudeSlots::Claim(s32 aCell, s32 aSlot)
{
	// A held slot is refused even to the copter that holds it, since the byte does not say who the
	// holder is. A holder must release before it claims again.
	if (!PrivIsValid(aCell, aSlot) || IsHeld(aCell, aSlot))
		return false;
	mySlots[aCell * ourSlotsPerCell + aSlot] = 1;
	return true;
}

// Frees the slot without knowing who claimed it, so a caller may pass only a slot it holds itself.
void PLG_AltitudeSlots::Release(s32 aCell, s32 aSlot)
{
	if (PrivIsValid(aCell, aSlot))
		mySlots[aCell * ourSlotsPerCell + aSlot] = 0;
}

// ---------------------------------------------------------------------------
// The copter mover

PLG_CopterMover::FlightData PLG_CopterMover::FlightData::Read(const Ice* aBlock)
{
	auto read = [aBlock](const char* aName) { return Ice::GetMemberValueFloat(Ice::FAIL_SILENT, aName, aBlock); };
	FlightData data;
	data.myMinMovingHeight = read("myMinFlyingHeightWhenMoving");
	data.myMaxMovingHeight = read("myMaxFlyingHeightWhenMoving");
	data.myIdleHeight = read("myMinFlyingHeightWhenIdle");
	data.myMaxIdleHeight = read("myMaxFlyingHeightWhenIdle");
	data.myTurningAcceleration = read("myTurningSpeedAcceleration");
	data.myMovingAcceleration = read("myMovingSpeedAcceleration");
	data.myTurnToTargetDistance = read("myTurnToTargetDistance");
	data.myStrafeDistance = read("myMaxStrafeDistance");
	data.myMinTurnRadius = read("myMinTurnRadius");
	data.myMaxTurnRadius = read("myMaxTurnRadius");
	data.myMaxPitch = read("myMaxPitch");
	data.myMaxBank = read("myMaxBank");
	// Despite the block's name for it, this value is used as an acceleration: UpdatePositionState
	// adds it, times the step, to the pitch rate.
	data.myPitchAcceleration = read("myPitchSpeed");
	data.myBankRate = read("myBankSpeed");
	data.myHeightSpeed = read("myHeightSpeed");
	return data;
}

PLG_CopterMover* PLG_CopterMover::Create(const Ice* aBlock, const Args& anArgs)
{
	const Args args = PLG_UnitMoverArgs(aBlock, anArgs);
	return new PLG_CopterMover(args, FlightData::Read(aBlock));
}

PLG_CopterMover::PLG_CopterMover(const Args& anArgs, const FlightData& aData)
	: PLG_AbstractUnitMover(anArgs)
	, PLCO_Persistent<PLG_CopterMover>(anArgs.myInstanceId)
	, myData(aData)
	, myIsStopped(true)
	, myTurnFlag(true)
	, myStoppingFlag(false)
	, myTargetBank(0.0f)
	, myTargetPitch(0.0f)
	, myVerticalSpeed(0.0f)
	, myYawRate(0.0f)
	, myPitchRate(0.0f)
	, myRoute(anArgs.myInstanceId, anArgs.myPathHandler, anArgs.myBaseSpeed)
	, mySlotCell(-1)
	, mySlotIndex(-1)
{
	RegisterCommonMembers(*this);
	AddMemoryMember("myIsStopped", &myIsStopped);
	AddMemoryMember("myTargetPitch", &myTargetPitch);
	AddMemoryMember("myTargetBank", &myTargetBank);
	AddMemoryMember("myTurnFlag", &myTurnFlag);
	// Without these a loaded flight would climb, yaw and pitch differently
	// from the flight that never stopped.
	AddMemoryMember("myStoppingFlag", &myStoppingFlag);
	AddMemoryMember("myVerticalSpeed", &myVerticalSpeed);
	AddMemoryMember("myYawRate", &myYawRate);
	AddMemoryMember("myPitchRate", &myPitchRate);
	// -1: no altitude slot held; else one of a cell's slots.
	AddBoundedMemoryMember("mySlotIndex", &mySlotIndex, -1, PLG_AltitudeSlots::ourSlotsPerCell - 1);
	// The cell the slot was claimed in: the copter keeps it after it has
	// flown on into another cell, until it plans its height anew.
	AddMemoryMember("mySlotCell", &mySlotCell);
	// The idle height is drawn once, by a new copter; a loaded one takes back
	// the height it drew and draws nothing, which would move the match's
	// generator away from the run that never stopped.
	AddMemoryMember("myIdleHeight", &myData.myIdleHeight);
	if (!PLCO_PersistenceManager::IsLoading())
		myData.myIdleHeight += QC_Random::GetFloat() * std::min(0.0f, myData.myMaxIdleHeight - myData.myIdleHeight);
	// Must come after the members are registered above and before the slot code below, which reads
	// the loaded index and cell.
	LoadMembers();
	// A loaded copter takes back the slot it held, in the cell it held it
	// in (a save without the cell: the cell under the copter). A slot that
	// is outside the grid or held twice is refused.
	const s32 slot = mySlotIndex;
	const s32 savedCell = mySlotCell;
	// Cleared before the claim, so that a refused slot is not kept. Otherwise PrivReleaseSlot
	// would later free a slot that another copter holds.
	mySlotIndex = -1;
	mySlotCell = -1;
	if (PLG_AltitudeSlots* slots = PLG_AltitudeSlots::ourInstance; slots && slot >= 0)
	{
		const s32 cell = savedCell >= 0 ? savedCell : slots->CellAt(myPosition.x, myPosition.z);
		if (slots->Claim(cell, slot))
		{
			mySlotCell = cell;
			mySlotIndex = slot;
		}
		else
			RefuseLoadedValue("mySlotCell");
	}
}

PLG_CopterMover::~PLG_CopterMover()
{
	PrivReleaseSlot();
}

// Both fields are reset even when the grid is already gone or no slot was held, so calling this
// twice does no harm.
void PLG_CopterMover::PrivReleaseSlot()
{
	if (PLG_AltitudeSlots::ourInstance && mySlotIndex >= 0)
		PLG_AltitudeSlots::ourInstance->Release(mySlotCell, mySlotIndex);
	mySlotCell = -1;
	mySlotIndex = -1;
}

QC_Vector3f PLG_CopterMover::PrivFlyingPoint(f32 aX, f32 aZ, f32 aHeight) const
{
	return QC_Vector3f(aX, PLG_FlyingGroundHeight(myUnit, aX, aZ, locFlyingObjectRadius) + aHeight, aZ);
}

f32 PLG_CopterMover::PrivPlanarSpeed() const
{
	return std::sqrt(myVelocity.x * myVelocity.x + myVelocity.z * myVelocity.z);
}

bool PLG_CopterMover::PrivIsEngaging(QC_Vector3f* aTargetPosition) const
{
	// A true result implies that myUnit is set and has a shooter; PrivTurnRadius relies on this
	// when it dereferences the unit.
	const PLG_MultipleShooter* shooter = myUnit ? PLG_MultipleShooter::Of(*myUnit) : nullptr;
	if (!shooter || !shooter->HasTarget())
		return false;
	if (aTargetPosition)
		*aTargetPosition = shooter->GetTargetPosition();
	return true;
}

void PLG_CopterMover::NewMoveOrder(const QC_Vector3f& aDestination, const QC_Vector3f& aWaypoint, f32 aDesiredSpeed, bool aMoveBackwardsFlag)
{
	myDestination = aDestination;
	myDesiredSpeed = aDesiredSpeed;
	myMoveBackwardsFlag = aMoveBackwardsFlag;
	myTurnFlag = true;
	// Compared as squares, horizontally only; a strafe distance of 0 never passes, so such a
	// copter always turns toward a new destination unless it is engaging.
	if (PlanarDistance2To(aDestination) < myData.myStrafeDistance * myData.myStrafeDistance)
	{
		// Near enough to slide there without turning.
		myTurnFlag = false;
		// Half a turn away from the direction of travel: for a destination due +x (heading pi / 2)
		// the body is told to face -x while it slides there.
		if (aMoveBackwardsFlag && myMovementHandler)
			myMovementHandler->SetStaticHeading(true, PLG_HeadingOf(aDestination.x - myPosition.x, aDestination.z - myPosition.z) + QC_PI);
	}
	myIsStopped = false;
	myStoppingFlag = false;
	// A copter with a target keeps its body for aiming, so the order must not turn it along the
	// route.
	if (PrivIsEngaging(nullptr))
		myTurnFlag = false;
	myDestination = PrivFlyingPoint(aDestination.x, aDestination.z, myData.myIdleHeight);
	// Last, because planning reads the destination, the turn flag and the stopping flag set above.
	// An unchanged waypoint keeps the present route.
	SetWaypoint(aWaypoint.x, aWaypoint.z);
}

QC_Vector3f PLG_CopterMover::Stop()
{
	// A repeated Stop returns the end already chosen; computing it again would push the glide's
	// end further ahead each time.
	if (myIsStopped || myStoppingFlag)
		return myDestination;
	myStoppingFlag = true;
	const QC_Vector3f along = myVelocity.Length2() > 0.0f ? myVelocity.GetNormalized() : QC_Vector3f(0.0f, 0.0f, 0.0f);
	// One second of travel at the present speed: at speed 20 the end lies 20 ahead. Without
	// velocity the direction is zero and the copter stops where it is.
	const QC_Vector3f ahead = myPosition + along * myCurrentSpeed;
	myDestination = PrivFlyingPoint(ahead.x, ahead.z, myData.myIdleHeight);
	myTurnFlag = false;
	SetWaypoint(ahead.x, ahead.z);
	return myDestination;
}

bool PLG_CopterMover::HasArrived() const
{
	if (myIsStopped)
		return true;
	// A squared distance, so 0.1 in three dimensions. The height counts too, which is why
	// UpdatePositionState gives the destination the height the copter really flies at.
	if ((myDestination - myPosition).Length2() > 0.01f)
		return false;
	// Arrival settles the copter; the question is asked through a const
	// mover, the object itself is not const.
	PLG_CopterMover& self = const_cast<PLG_CopterMover&>(*this);
	self.myIsStopped = true;
	self.myVelocity = QC_Vector3f(0.0f, 0.0f, 0.0f);
	self.myCurrentSpeed = 0.0f;
	self.myVerticalSpeed = 0.0f;
	self.myTargetPitch = 0.0f;
	self.myTargetBank = 0.0f;
	self.myMoveBackwardsFlag = false;
	return true;
}

bool PLG_CopterMover::IsAtWaypoint() const
{
	const f32 dx = myCurrentWaypoint.x - myPosition.x;
	// The waypoint is a 2D vector whose y holds the world z. Height plays no part in this test.
	const f32 dz = myCurrentWaypoint.y - myPosition.z;
	return dx * dx + dz * dz < 1.0f;
}

void PLG_CopterMover::SetForceTurn(bool aFlag)
{
	// Only the end of a forced turn plans anew, from where the copter is then; setting the flag
	// again or clearing it twice leaves the route alone.
	if (myForceTurnFlag && !aFlag)
	{
		PrivPlanStraight();
		myRoute.Finish();
	}
	myForceTurnFlag = aFlag;
}

void PLG_CopterMover::SetWaypoint(f32 aX, f32 aZ)
{
	// Exact comparison: the same waypoint given every step must not restart the route.
	if (aX == myCurrentWaypoint.x && aZ == myCurrentWaypoint.y)
		return;
	myCurrentWaypoint = QC_Vector2f(aX, aZ);
	PrivReplan();
}

void PLG_CopterMover::SetPosition(const QC_Vector3f& aPosition)
{
	myPosition = aPosition;
	const f32 water = myUnit && myUnit->myServices.myMap ? myUnit->myServices.myMap->GetWaterLevel() : 0.0f;
	// Raises the point to the idle height above ground or water, whichever is higher, but never
	// lowers it.
	myPosition.y = std::max(myPosition.y, std::max(GroundHeight(aPosition.x, aPosition.z), water) + myData.myIdleHeight);
}

void PLG_CopterMover::UpdateForwardVector()
{
	// Velocity comes first and may carry a vertical part. A stopped copter uses its heading, and
	// one that is waiting to move looks toward its waypoint, which gives a zero vector when it is
	// exactly above it.
	if (myVelocity.Length2() > 0.0f)
	{
		myForwardVector = myVelocity.GetNormalized();
		return;
	}
	if (myIsStopped)
	{
		myForwardVector = QC_Vector3f(std::sin(myHeading), 0.0f, std::cos(myHeading));
		return;
	}
	QC_Vector3f toWaypoint(myCurrentWaypoint.x - myPosition.x, 0.0f, myCurrentWaypoint.y - myPosition.z);
	myForwardVector = toWaypoint.Length2() > 0.0f ? toWaypoint.GetNormalized() : toWaypoint;
}

f32 PLG_CopterMover::PrivTurnRadius() const
{
	const f32 max = UnitMaxSpeed();
	QC_Vector3f target;
	if (PrivIsEngaging(&target) && PLG_MultipleShooter::Of(*myUnit)->IsTargetInRange())
		return myData.myMinTurnRadius;
	// Above a fifth of top speed the radius grows with speed. With radii 10 and 30, half of top
	// speed gives 10 + 0.5 * 20 = 20; at a tenth of top speed it is 10.
	if (max > 0.0f && myCurrentSpeed > 0.2f * max)
		return myData.myMinTurnRadius + myCurrentSpeed / max * std::max(0.0f, myData.myMaxTurnRadius - myData.myMinTurnRadius);
	return myData.myMinTurnRadius;
}

QC_Vector3f PLG_CopterMover::PrivRouteTarget() const
{
	const f32 dx = myDestination.x - myCurrentWaypoint.x;
	const f32 dz = myDestination.z - myCurrentWaypoint.y;
	// A waypoint within about 0.3 of the destination is the last one and is approached at idle
	// height; those before it are passed at the moving height.
	const f32 height = dx * dx + dz * dz > 0.1f ? myData.myMinMovingHeight : myData.myIdleHeight;
	return PrivFlyingPoint(myCurrentWaypoint.x, myCurrentWaypoint.y, height);
}

void PLG_CopterMover::PrivReplan()
{
	const f32 toWaypoint = PLG_HeadingOf(myCurrentWaypoint.x - myPosition.x, myCurrentWaypoint.y - myPosition.z);
	// More than 1 radian, about 57 degrees, between the direction of flight and the waypoint.
	const bool offCourseFlag = std::fabs(QC_WrapAngleDifference(toWaypoint - locHeadingOf(myVelocity))) > 1.0f;
	// A curve needs a direction of flight to start from, so a nearly still copter gets a straight
	// route, as does a stopping one or one that slides sideways. PrivPlanDirect is left for when
	// no curve fits.
	if ((!myTurnFlag && offCourseFlag) || PrivPlanarSpeed() < 0.1f || myStoppingFlag)
		PrivPlanStraight();
	else if (!PrivPlanCurve(PrivTurnRadius()))
		PrivPlanDirect();
	myRoute.Finish();
}

void PLG_CopterMover::PrivPlanStraight()
{
	const QC_Vector3f target = PrivRouteTarget();
	const QC_Vector3f along = myVelocity.Length2() > 0.0f ? myVelocity.GetNormalized() : QC_Vector3f(0.0f, 0.0f, 0.0f);
	const QC_Vector3f fromTarget = myPosition - target;
	const QC_Vector3f back = fromTarget.Length2() > 0.0f ? fromTarget.GetNormalized() : fromTarget;
	// Both vectors have length 1, and the second points from the target back to the copter, so -1
	// means the copter already flies straight at the target and needs no lead-in.
	const bool headOnFlag = along.Dot(back) == -1.0f;
	if (!myStoppingFlag && !headOnFlag)
		myRoute.PlanWithLeadIn(myPosition, myPosition + along * locLeadDistance, target);
	else
		(void)myRoute.PlanStraight(myPosition, target);
}

bool PLG_CopterMover::PrivPlanCurve(f32 aRadius)
{
	if (aRadius <= 2.0f)
		return false;
	const QC_Vector3f target = PrivRouteTarget();
	const f32 planarSpeed = PrivPlanarSpeed();
	f32 startHeading = myHeading;
	if (planarSpeed < 0.1f && myTurnFlag)
		startHeading = PLG_HeadingOf(target.x - myPosition.x, target.z - myPosition.z);
	else if (planarSpeed > 0.1f)
		startHeading = locHeadingOf(myVelocity);
	// Tries ever tighter curves until one can be planned: a radius of 9 is followed by 7, 5 and 3.
	for (f32 radius = aRadius; radius > 2.0f; radius -= 2.0f)
	{
		if (myRoute.PlanCurve(radius, myPosition, startHeading, target, true))
			return true;
	}
	return false;
}

void PLG_CopterMover::PrivPlanDirect()
{
	const QC_Vector3f target(myCurrentWaypoint.x, GroundHeight(myCurrentWaypoint.x, myCurrentWaypoint.y), myCurrentWaypoint.y);
	const f32 startHeading = PrivPlanarSpeed() > 0.1f ? locHeadingOf(myVelocity) : myHeading;
	(void)myRoute.PlanCurve(1.0f, myPosition, startHeading, target, false);
}

f32 PLG_CopterMover::PrivSlotHeight(f32 aBase, f32 aRange)
{
	const f32 highest = myRoute.GetHighestPointAhead();
	const f32 unslotted = highest + aBase;
	// One slot is 5 high, so heights become slot numbers by a factor of 0.2. With a highest point
	// of 40, a base of 30 and a range of 12, low is 14 and high is 16: slots 14 and 15, at heights
	// 70 and 75, or 70 unslotted when both are held.
	const s32 low = s32((highest + aBase) * 0.2f);
	const s32 high = s32(std::min(100.0f, aRange * 0.2f + f32(low)));
	PLG_AltitudeSlots* slots = PLG_AltitudeSlots::ourInstance;
	const s32 cell = slots ? slots->CellAt(myPosition.x, myPosition.z) : -1;
	if (cell < 0)
	{
		// Outside the slot grid: no slot to share, the copter flies unslotted.
		PrivReleaseSlot();
		return unslotted;
	}
	// Keeping a slot that still fits stops the copter from changing height each step. Once it
	// enters another cell it must claim there, as slots are shared per cell.
	if (mySlotIndex >= 0 && mySlotCell == cell && low < mySlotIndex && mySlotIndex < high)
		return PLG_AltitudeSlots::ourSlotHeight * f32(mySlotIndex);
	// Released before the search, so that the copter holds at most one slot and may get its old
	// one back.
	PrivReleaseSlot();
	const s32 slot = slots->ClaimFirstFree(cell, low, high);
	if (slot < 0)
		return unslotted;
	mySlotCell = cell;
	mySlotIndex = slot;
	return PLG_AltitudeSlots::ourSlotHeight * f32(slot);
}

void PLG_CopterMover::UpdatePositionState(f32 aDt)
{
	const f32 distance = std::sqrt(PlanarDistance2To(myDestination));
	f32 v = myCurrentSpeed;
	// At speed 0 the distance itself stands in for the time, which avoids a division by zero.
	const f32 time = v > 0.0f ? distance / v : distance;
	const f32 handlerHeading = myMovementHandler ? myMovementHandler->GetTargetHeading() : locNoHeading;
	const bool handlerHeadingFlag = std::fabs(handlerHeading) < 10.0f;
	const QC_Vector3f routePoint = myRoute.AdvanceNear(myPosition).GetPosition();
	QC_Vector3f targetPosition;
	const bool engagingFlag = PrivIsEngaging(&targetPosition);
	const bool turningFlag = myTurnFlag && !engagingFlag;

	const QC_Vector3f toPoint = routePoint - myPosition;
	const f32 pointHeading = locHeadingOf(toPoint);
	QC_Vector3f flat(toPoint.x, 0.0f, toPoint.z);
	flat = flat.Length2() > 0.00001f ? flat.GetNormalized() : QC_Vector3f(0.0f, 0.0f, 0.0f);

	// With nothing to face, the body keeps its heading. Otherwise a weapon target comes first,
	// then the handler's heading when sliding or near the destination, then the route, with half a
	// turn added when moving backwards.
	f32 bodyTarget = myHeading;
	if (engagingFlag)
	{
		bodyTarget = PLG_HeadingOf(targetPosition.x - myPosition.x, targetPosition.z - myPosition.z);
		if (myMovementHandler)
			myMovementHandler->SetStaticHeading(true, bodyTarget);
	}
	else if (handlerHeadingFlag && (!turningFlag || distance < myData.myTurnToTargetDistance))
	{
		bodyTarget = handlerHeading;
	}
	else if (turningFlag && !myRoute.IsFinished())
	{
		bodyTarget = pointHeading + (myMoveBackwardsFlag ? QC_PI : 0.0f);
	}
	const f32 pointError = std::fabs(QC_WrapAngleDifference(pointHeading - myHeading));
	const f32 travelError = std::fabs(QC_WrapAngleDifference(pointHeading - locHeadingOf(myVelocity)));
	const f32 yawError = QC_WrapAngleDifference(myHeading - bodyTarget);

	// Speeds up the turn until half a second of it at the present rate would cover the remaining
	// angle, then brakes. With 1 radian to go at rate 0 the rate rises; with 0.5 to go at rate 1.2
	// it falls, as 0.6 exceeds 0.5.
	if (yawError < -0.5f * myYawRate)
		myYawRate += myData.myTurningAcceleration * aDt;
	else
		myYawRate -= myData.myTurningAcceleration * aDt;
	// A step that would pass the target ends on it with no rate left, so that the body does not
	// swing about its heading.
	if (std::fabs(myYawRate * aDt) > std::fabs(yawError))
	{
		myYawRate = 0.0f;
		myHeading = bodyTarget;
	}
	else
	{
		myHeading += myYawRate * aDt;
	}
	myHeading = QC_WrapAngleOnce(myHeading);

	// The side of the body the end of the route lies on.
	const PLG_MovementSpline::RoutePoint& end = myRoute.GetPoint(PLG_MovementSpline::ourPointCount - 1);
	// From -1 to 1: with heading 0, an end due +x gives 1, one straight ahead 0. It stays 0 when
	// the copter is at the end.
	f32 side = 0.0f;
	{
		const f32 dx = end.myX - myPosition.x;
		const f32 dz = end.myZ - myPosition.z;
		const f32 length = std::sqrt(dx * dx + dz * dz);
		if (length > 0.0f)
			side = (dx * std::cos(myHeading) - dz * std::sin(myHeading)) / length;
	}

	const f32 max = UnitMaxSpeed();
	const f32 perMax = max > 0.0f ? 1.0f / max : 0.0f;
	const f32 accel = myData.myMovingAcceleration;
	// Zero or less once the distance is at most v * v / accel, twice the distance a steady brake
	// needs. At speed 20 and acceleration 5, braking starts 80 before the destination, where both
	// times are 4 s.
	const f32 brakingMargin = time - std::sqrt(distance / accel);
	const f32 desired = myDesiredSpeed;
	if (myRoute.GetCurrentPoint().IsLeadIn())
	{
		// Brakes twice as hard as elsewhere, so that the old direction of flight is given up
		// quickly; at speed 1 or less the rest of the lead-in is skipped.
		v -= 2.0f * accel * aDt;
		if (v < 0.0f)
			v = 0.1f;
		if (v <= 1.0f)
			myRoute.SkipLeadIn();
		if (pointError > 2.5f)
			myTargetPitch = myData.myMaxPitch;
		else if (pointError < 0.5f)
			myTargetPitch = -myData.myMaxPitch;
		// Far beyond the limit on purpose of no scale: the clamp below cuts it to 0.7 as soon as
		// the side exceeds 0.007.
		myTargetBank = -100.0f * side;
	}
	else if (brakingMargin <= 0.0f || v > desired || (std::fabs(yawError) > 0.4f && turningFlag && v > 0.5f * desired)
		|| routePoint.y > myPosition.y + 2.0f || (travelError > 0.4f && v > 0.5f * desired))
	{
		// Slows for the destination, for excess speed, for a body or course still over 0.4 radians
		// off while faster than half the desired speed, or to gain time to climb to a point more
		// than 2 above.
		v -= accel * aDt;
		// A small speed is kept rather than 0, so that the copter still creeps along its route
		// instead of hanging short of its end.
		if (v < 0.0f)
			v = 0.1f;
		// Only braking for the destination sets new tilt targets; in the other cases those of the
		// last step stay in force.
		if (brakingMargin <= 0.0f)
		{
			// Scales the pitch with the remaining speed, so that the copter levels out as it comes
			// to rest.
			const f32 k = desired > 0.0f ? std::min(1.0f, v / desired) : 1.0f;
			myTargetPitch = pointError > 1.5f ? myData.myMaxPitch * k : -myData.myMaxPitch * k;
			myTargetBank = myData.myMaxBank * side * v * perMax;
		}
	}
	else
	{
		v += accel * aDt;
		myTargetBank = -2.0f * myData.myMaxBank * side * v * perMax;
		if (v > desired)
		{
			// At the desired speed half the pitch is enough; the full pitch is for speeding up.
			v = desired;
			myTargetPitch = (pointError > 1.5f ? -0.5f : 0.5f) * myData.myMaxPitch;
		}
		else
		{
			myTargetPitch = pointError > 1.5f ? -myData.myMaxPitch : myData.myMaxPitch;
		}
	}
	myCurrentSpeed = v;

	// Near the destination, or when sliding or engaging, the copter already flies in the idle
	// band, so that it does not arrive at travelling height.
	const bool idleBandFlag = distance < myData.myTurnToTargetDistance || !turningFlag;
	const f32 base = idleBandFlag ? myData.myIdleHeight : myData.myMinMovingHeight;
	const f32 range = idleBandFlag ? locIdleBandRange : myData.myMaxMovingHeight - myData.myMinMovingHeight;
	const f32 height = PrivSlotHeight(base, range);

	const f32 climb = myData.myHeightSpeed;
	f32& w = myVerticalSpeed;
	// Compares with the height one second ahead at the present climb rate. For a goal of 50, at 40
	// and climbing 4 the climb grows (44 is short of 50); at 47 it eases off, since 51 would
	// overshoot.
	if (height < myPosition.y && height < myPosition.y + w)
		w = std::max(w - climb * aDt, -climb);
	else if (height > myPosition.y && height > myPosition.y + w)
		w = std::min(w + climb * aDt, climb);
	else if (w > 0.0f)
		w -= climb * aDt;
	else if (w < 0.0f)
		w += climb * aDt;

	if (!myRoute.IsFinished())
	{
		// The direction is flat, so the speed is purely horizontal and the climb comes from the
		// height control alone, not from the slope to the route point.
		myVelocity = QC_Vector3f(flat.x * v, w, flat.z * v);
		myPosition += myVelocity * aDt;
	}
	else
	{
		// The ordered height may differ from the slot's; taking over the height really flown lets
		// the distance test below and HasArrived succeed.
		myDestination.y = height;
		if ((myDestination - myPosition).Length() <= 0.2f)
		{
			// The last bit is closed by a jump, which leaves no distance for HasArrived to find.
			myPosition = myDestination;
			myVelocity = QC_Vector3f(0.0f, 0.0f, 0.0f);
			myCurrentSpeed = 0.0f;
		}
		else
		{
			const QC_Vector3f before = myPosition;
			QC_MoveTowardsXZ(myPosition, QC_Vector3f(myDestination.x, myPosition.y, myDestination.z), v * aDt);
			myPosition.y += w * aDt;
			// Taken from the movement really made, since the last horizontal step may be shorter
			// than the speed allows. A step of no length keeps the old velocity.
			if (aDt > 0.0f)
				myVelocity = (myPosition - before) * (1.0f / aDt);
		}
	}

	myTargetBank = std::clamp(myTargetBank, -locMaxBank, locMaxBank);
	const f32 pitchAccel = myData.myPitchAcceleration * aDt;
	// Like the climb control, this looks one second ahead at the present rate, so the pitch rate
	// starts to fall before the target is reached.
	if (myTargetPitch > myPitch + myPitchRate)
		myPitchRate += pitchAccel;
	else if (myTargetPitch < myPitch + myPitchRate)
		myPitchRate -= pitchAccel;
	else if (myPitch > 0.0f)
		myPitchRate -= pitchAccel;
	else if (myPitch < 0.0f)
		myPitchRate += pitchAccel;
	myPitch += myPitchRate * aDt;
	// The bank follows at its rate per simulation step.
	myBank += (myTargetBank - myBank) * std::min(1.0f, myData.myBankRate * aDt);

	myHeading = QC_WrapAngleOnce(myHeading);
	myLookHeading = myHeading;
}

void PLG_CopterMover::UpdateHeadingState(f32 aDt)
{
	// Turning on the spot: a zero velocity makes UpdateForwardVector use the heading, or the
	// waypoint when the copter has not stopped.
	myVelocity = QC_Vector3f(0.0f, 0.0f, 0.0f);
	const f32 target = myMovementHandler ? myMovementHandler->GetTargetHeading() : locNoHeading;
	if (std::fabs(target) >= 10.0f)
		return;
	// The same half-second braking rule as in UpdatePositionState, working on the same yaw rate,
	// so a turn carries on smoothly between the two.
	const f32 error = QC_WrapAngleDifference(myHeading - target);
	if (error < -0.5f * myYawRate)
		myYawRate += myData.myTurningAcceleration * aDt;
	else
		myYawRate -= myData.myTurningAcceleration * aDt;
	myHeading += myYawRate * aDt;
}
