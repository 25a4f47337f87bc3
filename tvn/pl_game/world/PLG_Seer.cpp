/*
 * Decides which units one unit sees and sets their bits in a visibility set. See gathers
 * candidates within the larger of view and perception range, then runs the tests in order: team,
 * perception, stealth-reduced reach, cone, and last the line test of CanSeeTarget. That one checks
 * the ground and then the object grid between two raised collision centres. SeeFromInside uses
 * perception range alone. The ranges come from the type's data block through PrivRead and are
 * scaled by the unit's current state at each call.
 */
#include "PLG_Seer.h"

#include "Ice.h"
#include "PLCO_BitArray.h"
#include "PLCO_IMapGround.h"
#include "PLCO_Map.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_UnitType.h"
#include "PLG_MatchContext.h"
#include "PLG_ObjectGrid.h"
#include "PLG_Stealth.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PLG_Weather.h"
#include "TVNG_LOSAreaList.h"
#include "TVNG_SupportMarkerManager.h"
#include "TVNO_CollisionObject.h"
#include "TVNO_State.h"

#include <algorithm>
#include <cmath>

namespace
{
	// pi / 360 in single precision: half an angle in degrees, in radians.
	constexpr f32 locHalfDegree = 0.008726646f;
}

PLG_UnitParasite* PLG_Seer::Create(PLG_Unit& aUnit, u32 /*anInstanceId*/, const Ice* aBlock)
{
	if (!aBlock)
		return nullptr;
	PLG_MatchContext* game = PLG_MatchContext::Current();
	return new PLG_Seer(aUnit, aBlock, game ? &game->GetWeather() : nullptr);
}

PLG_Seer* PLG_Seer::Of(const PLG_Unit& aUnit)
{
	// The cast is unchecked: mySeer must be null or point to a PLG_Seer. Null stays null.
	return static_cast<PLG_Seer*>(aUnit.mySeer);
}

PLG_Seer::PLG_Seer(PLG_Unit& aUnit, const Ice* aBlock, const PLG_Weather* aWeather)
	: PLG_UnitParasite(&aUnit)
	, myViewRange(0.0f)
	, myEyeHeight(0.0f)
	, myPerceptionRange(0.0f)
	, myViewConeCosine(1.0f)
	, myWeather(aWeather)
	, myDetectSmokeFlag(false)
{
	myFound.Init(32, 32);
	// Must come before the test below, since the block decides myDetectSmokeFlag.
	PrivRead(aBlock);
	// A seer that detects smoke shows its team the support markers it sees.
	if (myDetectSmokeFlag && TVNG_SupportMarkerManager::ourInstance)
		TVNG_SupportMarkerManager::ourInstance->AddObserver(aUnit, *this);
}

PLG_Seer::~PLG_Seer()
{
	if (myDetectSmokeFlag && TVNG_SupportMarkerManager::ourInstance)
		TVNG_SupportMarkerManager::ourInstance->RemoveObserver(myUnit->GetUnitId());
}

f32 PLG_Seer::ConeCosine(f32 anAngleLimit)
{
	// The limit is the whole angle, so half of it is measured from the view axis: 120 degrees
	// gives cos(60 degrees) = 0.5. A wider cone has a smaller cosine.
	return std::cos(anAngleLimit * locHalfDegree);
}

void PLG_Seer::PrivRead(const Ice* aBlock)
{
	myViewRange = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myViewRange", aBlock);
	myEyeHeight = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myEyeHeight", aBlock);
	myPerceptionRange = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myPerceptionRange", aBlock);
	// Without a cone the cosine is 1: a unit whose directional view is on
	// then sees nothing beyond its perception range.
	myViewConeCosine = Ice::GetMember(aBlock, "myAngleLimit", Ice::FAIL_SILENT)
		? ConeCosine(Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myAngleLimit", aBlock))
		: 1.0f;
	// The bool read is not given FAIL_SILENT, so presence is tested first; a block without the
	// entry leaves the flag false.
	myDetectSmokeFlag = Ice::GetMember(aBlock, "myDetectSmoke", Ice::FAIL_SILENT) && Ice::GetMemberValueBool(aBlock, "myDetectSmoke");
}

bool PLG_Seer::Reload()
{
	const PLCO_UnitType* type = myUnit->GetType();
	const Ice* block = type ? type->FindParasiteData("Seer") : nullptr;
	if (!block)
		return false;
	PrivRead(block);
	return true;
}

f32 PLG_Seer::GetUnitViewRange() const
{
	const PLG_Unit& unit = *myUnit;
	const s32 level = unit.GetExperienceLevel();
	// The factors multiply, and one whose source is missing counts as 1. A base of 100 with a unit
	// factor of 1.2 and a state factor of 0.5 gives 60.
	f32 range = myViewRange * unit.myViewRangeModifier;
	if (const PLCO_UnitType* type = unit.GetType())
		range *= type->GetViewRangeMultiplier(level);
	PLG_MatchContext* game = PLG_MatchContext::Current();
	if (const PLCO_MissionInfo* mission = game ? game->GetMissionInfo() : nullptr)
		range *= mission->GetViewRangeMultiplier(level);
	if (const TVNO_State* state = unit.GetState())
		range *= state->GetViewRangeMultiplier();
	return range;
}

f32 PLG_Seer::GetWeatherFactor() const
{
	return myWeather ? myWeather->GetViewRangeFactor() : 1.0f;
}

f32 PLG_Seer::GetPerceptionRange() const
{
	const TVNO_State* state = myUnit->GetState();
	return state ? myPerceptionRange * state->GetPerceptionRangeMultiplier() : myPerceptionRange;
}

void PLG_Seer::See(PLCO_BitArray& aSet)
{
	PLG_Unit& self = *myUnit;
	PLG_UnitContainer* units = self.myServices.myUnitContainer;
	if (!units)
		return;
	// Weather shortens the view range only; the perception range below is left as it is.
	const f32 view = GetUnitViewRange() * GetWeatherFactor();
	const f32 perception = GetPerceptionRange();
	const f32 perceptionSquared = perception * perception;
	const s32 team = self.GetTeam();
	const QC_Vector3f& from = *self.GetPosition();
	const bool directionalFlag = self.myDirectionalViewFlag;
	// Heading 0 looks along +z. The vector has no height part, so a target well above or below
	// scores a lower dot product in the cone test.
	const QC_Vector3f forward(std::sin(self.GetBodyHeading()), 0.0f, std::cos(self.GetBodyHeading()));

	// The units in reach that the set does not hold yet; the set comes out
	// the same whatever order they are tested in, so the container's order
	// serves. The line tests below query grids of their own: they run once
	// the search is over.
	QC_GrowingArray<PLG_Unit*>& found = myFound;
	(void)found.SetSize(0);
	// The larger range is used because bad weather or a low view factor can bring view below
	// perception, and units in between must still be found.
	units->CollectUnitsInSphereNotIn(from, std::max(view, perception), aSet, found);

	for (PLG_Unit* target : found)
	{
		const u16 id = target->GetUnitId();
		if (aSet.IsBitSet(id) || TVNG_LOSAreaList::IsInsideContainer(*target))
			continue;
		const s32 targetTeam = target->GetTeam();
		// Own and teamless units are marked without distance, stealth or line tests; a seer
		// without a team marks every candidate that reaches this point.
		if (targetTeam == team || targetTeam == 0 || team == 0)
		{
			aSet.SetBit(id);
			continue;
		}
		const QC_Vector3f offset = *target->GetPosition() - from;
		const f32 distanceSquared = offset.Length2();
		// Perception ignores stealth, cone and obstacles.
		if (distanceSquared < perceptionSquared)
		{
			aSet.SetBit(id);
			continue;
		}
		const PLG_Stealth* stealth = PLG_Stealth::Of(*target);
		// View 100 against stealth 30 leaves a reach of 70. The floor of 1 also matters for the
		// squared comparison below: stealth 150 would give -50, whose square would let the target
		// be seen out to 50.
		const f32 reach = std::max(view - (stealth ? stealth->GetStealth() : 0.0f), 1.0f);
		if (!directionalFlag)
		{
			// The distance is compared first, so the line test runs only for targets within reach.
			if (distanceSquared <= reach * reach && CanSeeTarget(*target))
				aSet.SetBit(id);
			continue;
		}
		const f32 distance = std::sqrt(distanceSquared);
		if (distance > reach)
			continue;
		// A target at the very same point has no direction; the zero vector avoids a division by
		// zero and gives a dot product of 0.
		const QC_Vector3f direction = distance > 0.0f ? offset * (1.0f / distance) : QC_Vector3f(0.0f, 0.0f, 0.0f);
		if (forward.Dot(direction) > self.myViewConeCosine && CanSeeTarget(*target))
			aSet.SetBit(id);
	}
}

void PLG_Seer::SeeFromInside(PLCO_BitArray& aSet)
{
	PLG_Unit& self = *myUnit;
	PLG_UnitContainer* units = self.myServices.myUnitContainer;
	PLG_MatchContext* game = PLG_MatchContext::Current();
	// Without a current match the pass still runs; only a match that has all units disabled stops
	// it.
	if (!units || (game && game->AreAllUnitsDisabled()))
		return;
	for (PLG_Unit* target : units->GetUnitsInSphere(*self.GetPosition(), GetPerceptionRange()))
	{
		// No team, stealth or line test applies here, so enemies within perception range are
		// marked too.
		if (!aSet.IsBitSet(target->GetUnitId()) && !TVNG_LOSAreaList::IsInsideContainer(*target))
			aSet.SetBit(target->GetUnitId());
	}
}

QC_Vector3f PLG_Seer::PrivEye(const PLG_Unit& aUnit) const
{
	const TVNO_CollisionInstance& collision = aUnit.GetCollision();
	QC_Vector3f centre = collision.GetPosition();
	// The shape's centre offset is turned by the instance's rotation before it is added, so the
	// eye follows a tilted or turned unit.
	if (const TVNO_CollisionObject* shape = collision.GetObject())
		centre = centre + shape->GetCenterOffset() * collision.GetRotation();
	// This is the seer's own eye height even when aUnit is the target, so both ends of the line
	// are raised equally.
	centre.y += myEyeHeight;
	return centre;
}

bool PLG_Seer::GroundHidesEnd(const PLCO_Map* aMap, const QC_Vector3f& aFrom, const QC_Vector3f& aTo)
{
	QC_Vector3f hit;
	if (!aMap || !aMap->IntersectSegment(aFrom, aTo, PLCO_IMapGround::INTERSECT_GROUND, hit))
		return false;
	// Compared as squares: a hit 0.05 short of the end gives 0.0025, below 0.01, and does not hide
	// it; a hit 3 short gives 9 and does.
	return (aTo - hit).Length2() > ourGroundEndTolerance * ourGroundEndTolerance;
}

bool PLG_Seer::CanSeeTarget(PLG_Unit& aTarget)
{
	const QC_Vector3f from = PrivEye(*myUnit);
	const QC_Vector3f to = PrivEye(aTarget);
	// The unit's own map takes precedence over the global instance. If both are null,
	// GroundHidesEnd reports nothing hidden.
	const PLCO_Map* map = myUnit->myServices.myMap ? myUnit->myServices.myMap : PLCO_Map::GetInstance();
	if (GroundHidesEnd(map, from, to))
		return false;
	PLG_ObjectGrid* objects = myUnit->myServices.myUnitContainer ? myUnit->myServices.myUnitContainer->GetObjectGrid() : nullptr;
	if (!objects)
		return true;
	// The seer's own unit does not hide what it looks at. (The target's
	// building joins here with the buildings.)
	myUnit->SetIgnoreLineTests(true);
	// The result is held in a local so that the switch is lowered before returning. The switch is
	// counted, so a return between the two calls would leave this unit ignored by later segment
	// queries.
	const bool blockedFlag = objects->IsSegmentBlocked(from, to, true, myUnit);
	myUnit->SetIgnoreLineTests(false);
	return !blockedFlag;
}
