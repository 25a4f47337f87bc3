/*
 * Advances a projectile by one frame per Update, which leaves the motion itself to the derived
 * class's Move and then judges the distance travelled.
 */
#include "PLCO_ProjectileMover.h"

#include "PLCO_IMapGround.h"
#include "QI_Time.h"

PLCO_ProjectileMover::PLCO_ProjectileMover(const QC_Vector3f& aStart, const QC_Vector3f& aVelocity, const PLCO_IMapGround& aGround)
	: myGround(aGround)
	, myPosition(aStart)
	, myPreviousPosition(aStart)
	, myVelocity(aVelocity)
	, myExpiryTime(QI_Time::ourCurrentTime.load(std::memory_order_relaxed) + ourLifeTime)
{
}

PLCO_ProjectileMover::~PLCO_ProjectileMover() = default;

s32 PLCO_ProjectileMover::Update(QC_Vector3f& aHitOut)
{
	if (QI_Time::ourCurrentTime.load(std::memory_order_relaxed) > myExpiryTime)
		return GONE;

	// Must be taken before Move, as both the segment test and the distance test need the frame's
	// starting point.
	myPreviousPosition = myPosition;
	Move();

	QC_Vector3f hit;
	if (myGround.IntersectSegment(myPreviousPosition, myPosition, PLCO_IMapGround::INTERSECT_GROUND | PLCO_IMapGround::INTERSECT_WATER, hit))
	{
		aHitOut = hit;
		// A hit at or below the water level counts as water: with the level at 30, y = 30 is water
		// and y = 31 is ground.
		return myGround.GetWaterLevel() >= hit.y ? HIT_WATER : HIT_GROUND;
	}

	if (myPosition.x >= ourAreaMin && myPosition.x <= ourAreaMax && myPosition.z >= ourAreaMin && myPosition.z <= ourAreaMax)
		return FLYING;

	// Outside the area a mover still heading back towards it keeps flying.
	float newX = myPosition.x - ourAreaCentre;
	float newZ = myPosition.z - ourAreaCentre;
	float oldX = myPreviousPosition.x - ourAreaCentre;
	float oldZ = myPreviousPosition.z - ourAreaCentre;
	// Squared distances suffice for comparing. With z at the centre, going from x = 2060 to 2050
	// shrinks the distance from 1292 to 1282, so it flies on.
	return newX * newX + newZ * newZ > oldX * oldX + oldZ * oldZ ? GONE : FLYING;
}

void PLCO_StraightProjectileMover::Move()
{
	float dt = QI_Time::ourElapsedTime.load(std::memory_order_relaxed);
	myPosition += myVelocity * dt;
}

void PLCO_BallisticProjectileMover::Move()
{
	float dt = QI_Time::ourElapsedTime.load(std::memory_order_relaxed);
	// The position uses the velocity from before this frame's gravity; swapping the steps would
	// change the flight path.
	myPosition += myVelocity * dt;
	myVelocity.y -= ourGravity * dt;
}

// The expiry is an absolute game time and is restored as given, not restarted.
void PLCO_ProjectileMover::SetFlight(const Flight& aFlight)
{
	myPosition = aFlight.myPosition;
	myPreviousPosition = aFlight.myPreviousPosition;
	myVelocity = aFlight.myVelocity;
	myExpiryTime = aFlight.myExpiryTime;
}
