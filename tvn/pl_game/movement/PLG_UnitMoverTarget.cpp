/*
 * Answers where a move order leads and whether a unit has got there, for a fixed point or for a
 * followed object. The point target works from its own stored values. The follow target stores
 * only an id and a range, and IsValid turns the id into the object pointer that its other methods
 * read, so they depend on the latest IsValid call. Both register their members and then load them
 * in the constructor.
 */
#include "PLG_UnitMoverTarget.h"

#include "PLCO_Map.h"
#include "PLCO_UnitType.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "TVNG_Agent.h"
#include "TVNG_AgentContainer.h"

#include <cmath>

namespace
{
	// A point target counts a point as within at this share of its arrival
	// radius squared.
	constexpr f32 locWithinFactor = 0.3f;

	bool locIsInsidePlayableBounds(const QC_Vector3f& aPosition)
	{
		const PLCO_Map* map = PLCO_Map::GetInstance();
		return !map || map->IsInsidePlayableArea(aPosition.x, aPosition.z);
	}
}

// Alternating ids keep a new target distinct from the one it replaces while both exist: mover 7
// uses 14, then 15, then 14 again.
u32 PLG_UnitMoverTarget::ChooseInstanceId(u32 aMoverId, const PLG_UnitMoverTarget* aCurrent)
{
	const u32 even = 2 * aMoverId;
	return aCurrent && aCurrent->GetInstanceId() == even ? even + 1 : even;
}

f32 PLG_UnitMoverTarget::PlanarDistanceSquared(const QC_Vector3f& aA, const QC_Vector3f& aB)
{
	const f32 dx = aA.x - aB.x;
	const f32 dz = aA.z - aB.z;
	return dx * dx + dz * dz;
}

PLG_PositionUnitMoverTarget::PLG_PositionUnitMoverTarget(u32 anId)
	: PLG_PositionUnitMoverTarget(anId, QC_Vector3f(0.0f, 0.0f, 0.0f), 0.0f, 0.0f)
{
}

PLG_PositionUnitMoverTarget::PLG_PositionUnitMoverTarget(u32 anId, const QC_Vector3f& aPosition, f32 aHeading, f32 anArrivalRadiusSquared)
	: PLCO_Persistent<PLG_PositionUnitMoverTarget>(anId)
	, myPosition(aPosition)
	, myHeading(aHeading)
	, myArrivalRadiusSquared(anArrivalRadiusSquared)
{
	AddMemoryMember("myPosition", &myPosition);
	AddMemoryMember("myHeading", &myHeading);
	LoadMembers();
}

bool PLG_PositionUnitMoverTarget::IsWithin(const QC_Vector3f& aPoint) const
{
	// Tighter than arrival: an arrival radius of 10 gives 0.3 * 100 = 30, so points within about
	// 5.5 units count.
	return locWithinFactor * myArrivalRadiusSquared > PlanarDistanceSquared(myPosition, aPoint);
}

bool PLG_PositionUnitMoverTarget::IsReachedBy(const PLG_Unit& aUnit) const
{
	const f32 unitRadiusSquared = aUnit.GetType() ? aUnit.GetType()->GetRadiusSquared() : 0.0f;
	// The squares are added, not the radii: radii 3 and 4 give 9 + 16 = 25, a reach of 5 and not
	// 7. A unit without a type counts as a point.
	return unitRadiusSquared + myArrivalRadiusSquared > PlanarDistanceSquared(*aUnit.GetPosition(), myPosition);
}

f32 PLG_PositionUnitMoverTarget::DistanceTo(const QC_Vector3f& aPoint) const
{
	return std::sqrt(PlanarDistanceSquared(aPoint, myPosition));
}

PLG_UnitUnitMoverTarget::PLG_UnitUnitMoverTarget(u32 anId)
	: PLG_UnitUnitMoverTarget(anId, ourNoAgent, 0.0f)
{
}

PLG_UnitUnitMoverTarget::PLG_UnitUnitMoverTarget(u32 anId, u16 anAgentId, f32 aRange)
	: PLCO_Persistent<PLG_UnitUnitMoverTarget>(anId)
	, myAgentId(anAgentId)
	, myObject(nullptr)
	, myRange(aRange)
{
	// The object pointer is not stored, as it would mean nothing after a load; it stays null until
	// IsValid runs.
	AddMemoryMember("myAgentId", &myAgentId);
	AddMemoryMember("myRange", &myRange);
	LoadMembers();
}

bool PLG_UnitUnitMoverTarget::IsValid()
{
	// Cleared first, so an object that has gone, or a container that does not exist, leaves null
	// and not an old pointer.
	myObject = nullptr;
	if (myAgentId < PLG_Unit::NO_UNIT)
	{
		if (const PLG_UnitContainer* units = PLG_UnitContainer::ourInstance)
			myObject = units->GetUnit(myAgentId);
	}
	else if (myAgentId != ourNoAgent)
	{
		if (const TVNG_AgentContainer* agents = TVNG_AgentContainer::ourInstance)
			myObject = agents->GetAgent(myAgentId);
	}
	return myObject && locIsInsidePlayableBounds(*myObject->GetPosition());
}

QC_Vector3f PLG_UnitUnitMoverTarget::GetPosition() const
{
	return myObject ? *myObject->GetPosition() : QC_Vector3f(0.0f, 0.0f, 0.0f);
}

f32 PLG_UnitUnitMoverTarget::GetHeading() const
{
	if (!myObject)
		return 0.0f;
	// Ids below 512 resolve to units, the others to agents.
	if (myAgentId < PLG_Unit::NO_UNIT)
		return static_cast<const PLG_Unit*>(myObject)->GetBodyHeading();
	return static_cast<const TVNG_Agent*>(myObject)->GetHeading();
}

bool PLG_UnitUnitMoverTarget::IsWithin(const QC_Vector3f& aPoint) const
{
	// The null test comes first, as GetPosition would otherwise give the origin and points near it
	// would count as within.
	return myObject && myRange * myRange > PlanarDistanceSquared(GetPosition(), aPoint);
}

bool PLG_UnitUnitMoverTarget::IsReachedBy(const PLG_Unit& aUnit) const
{
	// Unlike the point target, the unit's own radius adds nothing here.
	return IsWithin(*aUnit.GetPosition());
}

f32 PLG_UnitUnitMoverTarget::DistanceTo(const QC_Vector3f& aPoint) const
{
	// Measured to the edge of the range: with range 5, a distance of 12 gives 7 and a distance of
	// 3 gives 0.
	const f32 distance = std::sqrt(PlanarDistanceSquared(aPoint, GetPosition())) - myRange;
	return distance > 0.0f ? distance : 0.0f;
}
