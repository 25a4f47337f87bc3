// The small questions the states, the evaluation and the commander ask of a
// platoon: where its units are, how fast, how far they see and shoot, how
// far it is to a zone, where its mission's target lies. Read-only.
#include "PL_CAI_Platoon.h"

#include "PLCO_Map.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_Distance2D.h"
#include "PL_CAI_EnemyGroup.h"
#include "PL_CAI_PlatoonUnit.h"
#include "PL_CAI_Type.h"
#include "PL_CAI_Zone.h"

#include <algorithm>
#include <cmath>

namespace Unit = PL_CAI_PlatoonUnit;

namespace
{
	constexpr f32 locQueriesPi = 3.14159265358979323846f;

	// A unit without a known type or without a shooter yields 0, so it never raises a longest
	// range but pulls a shortest range down to 0.
	f32 locBestRange(const PL_CAI_GameUnit& aUnit)
	{
		const PL_CAI_Type* type = Unit::Type(aUnit);
		const PL_CAI_ShooterEntry* shooter = type ? type->GetBestShooter() : nullptr;
		return shooter ? shooter->myMaxRange : 0.0f;
	}

	bool locIsBallistic(const PL_CAI_GameUnit& aUnit)
	{
		const PL_CAI_Type* type = Unit::Type(aUnit);
		return type && type->myHasBallisticShooterFlag;
	}
}

// The plain average over myUnits, whose entries must not be null. An empty platoon yields the
// origin (0, 0, 0), which a caller can't tell from a real position there.
QC_Vector3f PL_CAI_Platoon::GetMeanPosition() const
{
	QC_Vector3f sum(0.0f, 0.0f, 0.0f);
	if (myUnits.empty())
		return sum;
	for (const PL_CAI_GameUnit* unit : myUnits)
	{
		const QC_Vector3f p = Unit::Position(*unit);
		sum.x += p.x;
		sum.y += p.y;
		sum.z += p.z;
	}
	const f32 n = f32(myUnits.size());
	return QC_Vector3f(sum.x / n, sum.y / n, sum.z / n);
}

// Without units the start value 1.0e8 comes back, so a travel time divided by it is close to zero
// rather than infinite.
f32 PL_CAI_Platoon::GetSlowestSpeed() const
{
	f32 slowest = 1.0e8f;
	for (const PL_CAI_GameUnit* unit : myUnits)
		slowest = std::min(slowest, Unit::Speed(*unit));
	return slowest;
}

f32 PL_CAI_Platoon::GetLongestViewRange() const
{
	f32 longest = 0.0f;
	for (const PL_CAI_GameUnit* unit : myUnits)
	{
		const PL_CAI_Type* type = Unit::Type(*unit);
		longest = std::max(longest, type ? type->myViewRange : 0.0f);
	}
	return longest;
}

f32 PL_CAI_Platoon::GetLongestRange() const
{
	f32 longest = 0.0f;
	for (const PL_CAI_GameUnit* unit : myUnits)
		longest = std::max(longest, locBestRange(*unit));
	return longest;
}

// One unit without a shooter makes the result 0, because its best range counts as 0 here and is
// not skipped.
f32 PL_CAI_Platoon::GetShortestRange() const
{
	if (myUnits.empty())
		return 0.0f;
	f32 shortest = 1.0e9f;
	for (const PL_CAI_GameUnit* unit : myUnits)
		shortest = std::min(shortest, locBestRange(*unit));
	// The start value is far above this limit, so a result over 1.0e6 is taken as no range at all.
	return shortest > 1.0e6f ? 0.0f : shortest;
}

f32 PL_CAI_Platoon::GetLongestBallisticRange() const
{
	f32 longest = 0.0f;
	for (const PL_CAI_GameUnit* unit : myUnits)
	{
		if (locIsBallistic(*unit))
			longest = std::max(longest, locBestRange(*unit));
	}
	return longest;
}

// Only armed, mobile units with a view range add to the sum, yet it is divided by the number of
// all units. A unit with speed 10 and view range 50 gives 0.2; paired with one that has no
// shooter, the mean is 0.1. The view range test also keeps the division from hitting zero.
f32 PL_CAI_Platoon::GetMeanSpeedToViewRatio() const
{
	if (myUnits.empty())
		return 0.0f;
	f32 sum = 0.0f;
	for (const PL_CAI_GameUnit* unit : myUnits)
	{
		const PL_CAI_Type* type = Unit::Type(*unit);
		if (type && type->myHasShooterFlag && type->myHasMoverFlag && type->myViewRange > 0.0f)
			sum += type->mySpeed / type->myViewRange;
	}
	return sum / f32(myUnits.size());
}

s32 PL_CAI_Platoon::GetRepairRate() const
{
	s32 rate = 0;
	for (const PL_CAI_GameUnit* unit : myUnits)
	{
		const PL_CAI_Type* type = Unit::Type(*unit);
		if (type && type->myIsRepairerFlag)
			rate += type->myRepairedDamagePerTimeInterval;
	}
	return rate;
}

// The first entry of myUnits speaks for the whole platoon, so the order of that list matters. An
// empty platoon or an unknown type falls back to MOVEMENT_OTHER.
s32 PL_CAI_Platoon::GetFirstUnitMovementClass() const
{
	const PL_CAI_Type* type = myUnits.empty() ? nullptr : Unit::Type(*myUnits.front());
	return type ? type->myMovementClass : PL_CAI_Type::MOVEMENT_OTHER;
}

bool PL_CAI_Platoon::HasBallisticUnit() const
{
	return std::any_of(myUnits.begin(), myUnits.end(), [](const PL_CAI_GameUnit* aUnit) { return locIsBallistic(*aUnit); });
}

bool PL_CAI_Platoon::HasRepairer() const
{
	return std::any_of(myUnitsToCommand.begin(), myUnitsToCommand.end(), [](const PL_CAI_GameUnit* aUnit) {
		const PL_CAI_Type* type = Unit::Type(*aUnit);
		return type && type->myIsRepairerFlag;
	});
}

bool PL_CAI_Platoon::AnyUnitCanHit(s32 aTargetClass) const
{
	// The class indexes the type's flag array directly, so the range is checked first.
	if (aTargetClass < 0 || aTargetClass >= NUM_TARGET_CLASSES)
		return false;
	return std::any_of(myUnits.begin(), myUnits.end(), [aTargetClass](const PL_CAI_GameUnit* aUnit) {
		const PL_CAI_Type* type = Unit::Type(*aUnit);
		return type && type->myCanHitClassFlags[aTargetClass];
	});
}

bool PL_CAI_Platoon::AllUnitsCanHit(s32 aTargetClass) const
{
	// The empty test is needed because std::all_of is true on an empty range, and a platoon
	// without units must not count as able to hit anything.
	if (myUnits.empty() || aTargetClass < 0 || aTargetClass >= NUM_TARGET_CLASSES)
		return false;
	return std::all_of(myUnits.begin(), myUnits.end(), [aTargetClass](const PL_CAI_GameUnit* aUnit) {
		const PL_CAI_Type* type = Unit::Type(*aUnit);
		return type && type->myCanHitClassFlags[aTargetClass];
	});
}

s32 PL_CAI_Platoon::GetDominantTargetClass() const
{
	// With no commanded units there is nothing to count, so the commander's role type decides:
	// type 3 gives class 0, any other class 1.
	if (myUnitsToCommand.empty())
		return myCommanderData->GetAIRoleType() == 3 ? 0 : 1;
	s32 counts[NUM_TARGET_CLASSES] = {};
	for (const PL_CAI_GameUnit* unit : myUnitsToCommand)
	{
		const PL_CAI_Type* type = Unit::Type(*unit);
		const s32 c = type ? type->myTargetClass : PL_CAI_Type::TARGET_GROUND;
		if (c >= 0 && c < NUM_TARGET_CLASSES)
			++counts[c];
	}
	s32 best = 0;
	for (s32 c = 1; c < NUM_TARGET_CLASSES; ++c)
	{
		// The strict comparison lets the lower class win a tie: two units each in classes 0 and 1
		// give 0. Class 0 is also the answer when no unit had a class in range.
		if (counts[c] > counts[best])
			best = c;
	}
	return best;
}

bool PL_CAI_Platoon::IsNearAnyPoint(const std::vector<QC_Vector3f>& somePoints) const
{
	for (const PL_CAI_GameUnit* unit : myUnitsToCommand)
	{
		for (const QC_Vector3f& point : somePoints)
		{
			if (PL_CAI_Distance2D(Unit::Position(*unit), point) < 150.0f)
				return true;
		}
	}
	return false;
}

// Returns an index into myUnitsToCommand, not a unit id, so it holds only until that list changes.
// Units at 5000 or farther don't count, and -1 means none was nearer.
s32 PL_CAI_Platoon::FindNearestCommandedUnit(f32 anX, f32 aZ) const
{
	s32 best = -1;
	f32 bestDistance = 5000.0f;
	for (size_t i = 0; i < myUnitsToCommand.size(); ++i)
	{
		const f32 d = PL_CAI_Distance2D(Unit::Position(*myUnitsToCommand[i]), QC_Vector3f(anX, 0.0f, aZ));
		if (d < bestDistance)
		{
			bestDistance = d;
			best = s32(i);
		}
	}
	return best;
}

// Unlike FindNearestCommandedUnit, this returns the unit's id and searches up to 10000. aPosition
// is written only when a unit is found; on -1 it keeps what the caller put in.
s32 PL_CAI_Platoon::FindNearestCommandedUnitTo(const QC_Vector3f& aPoint, QC_Vector3f& aPosition) const
{
	s32 best = -1;
	f32 bestDistance = 10000.0f;
	for (const PL_CAI_GameUnit* unit : myUnitsToCommand)
	{
		const f32 d = PL_CAI_Distance2D(Unit::Position(*unit), aPoint);
		if (d < bestDistance)
		{
			bestDistance = d;
			best = Unit::Id(*unit);
			aPosition = Unit::Position(*unit);
		}
	}
	return best;
}

bool PL_CAI_Platoon::FindNearestRallyZone(QC_Vector3f& aPoint) const
{
	// The commander data keeps no rally zones yet: none is found.
	(void)aPoint;
	return false;
}

// A zone that no commanded unit has a distance to gives 1.0e28, which GetZoneArrival catches with
// its 2000 limit.
f32 PL_CAI_Platoon::GetZoneDistance(const PL_CAI_Zone& aZone) const
{
	f32 distance = 0.0f;
	return FindNearestSubArea(aZone, distance) ? distance : 1.0e28f;
}

// How far the platoon must go to put a different unit on each perimeter point. The points are
// taken in the zone's order, each claims the nearest unit still free, and the longest of these
// ways is the result. Example: unit A is 10 from the first point and 12 from the second, unit B 40
// and 90; A takes the first, B is left with the second, and the result is 90. Points the commander
// data doesn't know are skipped, so a zone without known points gives 0.
f32 PL_CAI_Platoon::GetZoneCoverDistance(const PL_CAI_Zone& aZone) const
{
	std::vector<bool> used(myUnitsToCommand.size(), false);
	f32 largest = 0.0f;
	for (const PL_CAI_PerimeterPoint& area : aZone.myPerimeterPoints)
	{
		const s32 index = myCommanderData->FindPerimeterPointIndex(area.myId);
		if (index < 0)
			continue;
		s32 bestUnit = -1;
		f32 best = 1.0e30f;
		for (size_t u = 0; u < myUnitsToCommand.size(); ++u)
		{
			// A used unit gets the same value best starts from, so it can't pass the strict
			// comparison. A negative zone distance means the unit has none to this point.
			const f32 d = used[u] ? 1.0e30f : Unit::ZoneDistance(*myUnitsToCommand[u], index);
			if (d >= 0.0f && d < best)
			{
				best = d;
				bestUnit = s32(u);
			}
		}
		// Fewer usable units than points: the zone can't be covered, which reads as an unreachable
		// distance.
		if (bestUnit < 0)
			return 1.0e30f;
		used[size_t(bestUnit)] = true;
		largest = std::max(largest, best);
	}
	return largest;
}

// Returns a point in time, not a duration, and puts the distance in aDistance. A capture needs a
// unit on each point and so uses the cover distance; other modes need just the nearest point. With
// 300 to go at a slowest speed of 10, the result is now + 30.
f32 PL_CAI_Platoon::GetZoneArrival(const PL_CAI_Zone& aZone, s32 aMode, f32& aDistance) const
{
	if (myUnitsToCommand.empty())
	{
		// These fixed values lie just above the 2000 cap used below, and the time is not offset by
		// the current time.
		aDistance = 2002.0f;
		return 2001.0f;
	}
	const f32 d = aMode == MISSION_CAPTURE ? GetZoneCoverDistance(aZone) : GetZoneDistance(aZone);
	const f32 now = Unit::Now();
	// Also takes in the huge values that stand for unreachable, so they never reach the division.
	if (d > 2000.0f)
	{
		aDistance = 2000.0f;
		return now + 2000.0f;
	}
	aDistance = d;
	// The floor of 0.1 keeps a platoon with an immobile unit from dividing by zero.
	return now + d / std::max(GetSlowestSpeed(), 0.1f);
}

// Returns an index into the zone's perimeter points, or -1 when the unit has a distance to none of
// them. On equal distances the earlier point wins.
s32 PL_CAI_Platoon::FindNearestSubAreaForUnit(const PL_CAI_Zone& aZone, const PL_CAI_GameUnit& aUnit) const
{
	s32 best = -1;
	f32 bestDistance = 1.0e30f;
	for (size_t i = 0; i < aZone.myPerimeterPoints.size(); ++i)
	{
		const s32 index = myCommanderData->FindPerimeterPointIndex(aZone.myPerimeterPoints[i].myId);
		const f32 d = index < 0 ? -1.0f : Unit::ZoneDistance(aUnit, index);
		if (d >= 0.0f && d < bestDistance)
		{
			bestDistance = d;
			best = s32(i);
		}
	}
	return best;
}

// Finds the area with the shortest way from any one of the units. A null someUnits stands for the
// commanded units. The result indexes someAreas, where null and unknown entries are skipped but
// still counted.
s32 PL_CAI_Platoon::FindNearestAreaForUnits(const std::vector<const PL_CAI_PerimeterPoint*>& someAreas,
	const std::vector<PL_CAI_GameUnit*>* someUnits) const
{
	const std::vector<PL_CAI_GameUnit*>& units = someUnits ? *someUnits : myUnitsToCommand;
	s32 best = -1;
	f32 bestDistance = 1.0e30f;
	for (size_t i = 0; i < someAreas.size(); ++i)
	{
		const s32 index = someAreas[i] ? myCommanderData->FindPerimeterPointIndex(someAreas[i]->myId) : -1;
		if (index < 0)
			continue;
		for (const PL_CAI_GameUnit* unit : units)
		{
			const f32 d = unit ? Unit::ZoneDistance(*unit, index) : -1.0f;
			if (d >= 0.0f && d < bestDistance)
			{
				bestDistance = d;
				best = s32(i);
			}
		}
	}
	return best;
}

// The pointer returned refers into aZone, so it must not outlive the zone's point list. On null,
// aDistance is 1.0e30.
const PL_CAI_PerimeterPoint* PL_CAI_Platoon::FindNearestSubArea(const PL_CAI_Zone& aZone, f32& aDistance) const
{
	std::vector<const PL_CAI_PerimeterPoint*> areas;
	for (const PL_CAI_PerimeterPoint& area : aZone.myPerimeterPoints)
		areas.push_back(&area);
	aDistance = 1.0e30f;
	const s32 nearest = FindNearestAreaForUnits(areas);
	if (nearest < 0)
		return nullptr;
	// The index is known to be valid, since FindNearestAreaForUnits passes over areas without one.
	// It returns no distance, so the loop below measures it again.
	const s32 index = myCommanderData->FindPerimeterPointIndex(areas[size_t(nearest)]->myId);
	for (const PL_CAI_GameUnit* unit : myUnitsToCommand)
	{
		const f32 d = Unit::ZoneDistance(*unit, index);
		if (d >= 0.0f && d < aDistance)
			aDistance = d;
	}
	return areas[size_t(nearest)];
}

// Positions are appended, so the caller must clear the list if it wants only these. Where a case
// finds nothing to add, aRadius may keep the caller's value, so it should be set before the call.
void PL_CAI_Platoon::GetTargetPositions(const PL_CAI_Mission& aMission, std::vector<QC_Vector3f>& somePositions, f32& aRadius) const
{
	// This mission type ignores its target and uses a fixed point.
	if (aMission.myMissionType == MISSION_5)
	{
		somePositions.emplace_back(1200.0f, 0.0f, 1200.0f);
		aRadius = 100.0f;
		return;
	}
	switch (aMission.myTargetType)
	{
	case TARGET_ZONE:
		if (const PL_CAI_Zone* zone = Unit::FindZone(*myCommanderData, aMission.myTargetId))
		{
			for (const PL_CAI_PerimeterPoint& area : zone->myPerimeterPoints)
				somePositions.emplace_back(area.myPosition.x, 0.0f, area.myPosition.z);
		}
		aRadius = 20.0f;
		break;
	case TARGET_POSITION:
		somePositions.emplace_back(aMission.myTargetPosition[0], 0.0f, aMission.myTargetPosition[1]);
		aRadius = aMission.myTargetRadius;
		break;
	case TARGET_ENEMY_GROUP:
	{
		std::vector<u16> ids;
		// The count comes from the mission and is clamped so the loop can't read past the id
		// array.
		const s32 count = std::clamp(aMission.myTargetUnitCount, 0, s32(PL_CAI_Mission::MAX_TARGET_UNITS));
		for (s32 i = 0; i < count; ++i)
		{
			const s16 id = aMission.myTargetUnitIds[i];
			// The range is checked before the cast, since a negative id such as -1 would turn into
			// 65535 as u16.
			if (id >= 0 && id < MAX_UNIT_ID)
				ids.push_back(u16(id));
		}
		PL_CAI_EnemyGroup* group = ids.empty() ? nullptr : myCommanderData->FindEnemyGroupTouchingUnits(ids);
		if (!group)
		{
			// A negative radius with no position added tells the caller that no enemy group
			// matches the ids.
			aRadius = -1.0f;
			break;
		}
		const PL_CAI_EnemyGroup::Circle circle = group->GroupCircle();
		somePositions.emplace_back(circle.myX, 0.0f, circle.myZ);
		// The radius is a fifth larger than the group's circle: 50 becomes 60.
		aRadius = circle.myRadius * 1.2f;
		break;
	}
	case TARGET_REQUEST_AREAS:
		// The request's areas: the first kill zone, else the move area, and
		// for a line the first stripe point with the stripes' width.
		if (aMission.myMissionType == MISSION_HOLD_AREA_SP)
		{
			if (aMission.myKillZoneCount > 0)
			{
				somePositions.emplace_back(aMission.myKillZoneCentres[0][0], 0.0f, aMission.myKillZoneCentres[0][1]);
				aRadius = aMission.myKillZoneRadii[0];
			}
			else if (aMission.myMoveAreaZone[2] > 0.0f)
			{
				// The third value is the area's radius; zero or less means no move area is set,
				// and nothing is added.
				somePositions.emplace_back(aMission.myMoveAreaZone[0], 0.0f, aMission.myMoveAreaZone[1]);
				aRadius = aMission.myMoveAreaZone[2];
			}
		}
		else if (aMission.myStripeCount > 0)
		{
			somePositions.emplace_back(aMission.myStripePoints[0][0], 0.0f, aMission.myStripePoints[0][1]);
			aRadius = aMission.myStripeWidth;
		}
		break;
	default:
		break;
	}
}

// Most missions just get their target positions. For air escort and anti-air support the point
// circles instead: near the target around the target positions, otherwise around the supported
// position or unit.
void PL_CAI_Platoon::GetPositionsAroundTarget(const PL_CAI_Mission& aMission, std::vector<QC_Vector3f>& somePositions) const
{
	f32 radius = 0.0f;
	if (aMission.myMissionType != MISSION_AIR_ESCORT && aMission.myMissionType != MISSION_ANTI_AIR_SUPPORT)
	{
		GetTargetPositions(aMission, somePositions, radius);
		return;
	}
	// One turn takes five counts of the frame counter, at a radius of 60. Count 1 is 72 degrees,
	// so s is about 57.1 and c about 18.5.
	const f32 angle = f32(myFrameCounter) * 0.2f * 2.0f * locQueriesPi;
	const f32 s = 60.0f * std::sin(angle);
	const f32 c = 60.0f * std::cos(angle);
	if (aMission.myTargetType == TARGET_ZONE || aMission.myTargetType == TARGET_POSITION)
	{
		QC_Vector3f centre(aMission.myTargetPosition[0], 0.0f, aMission.myTargetPosition[1]);
		if (aMission.myTargetType == TARGET_ZONE)
		{
			const PL_CAI_Zone* zone = Unit::FindZone(*myCommanderData, aMission.myTargetId);
			centre = zone ? zone->myPosition : QC_Vector3f(0.0f, 0.0f, 0.0f);
		}
		// Circling the target starts once the platoon's mean position is within 100 of it; until
		// then the code below follows what is being supported.
		if (PL_CAI_Distance2D(centre, GetMeanPosition()) < 100.0f)
		{
			GetTargetPositions(aMission, somePositions, radius);
			for (QC_Vector3f& position : somePositions)
			{
				position.x += s;
				position.z += c;
			}
			return;
		}
	}
	if (aMission.mySupportReportValue < 0)
	{
		// A -1 in either coordinate marks a missing support position and is passed on as (-1, 0,
		// -1) without the offset.
		if (aMission.mySupportPosition[0] == -1.0f || aMission.mySupportPosition[1] == -1.0f)
			somePositions.emplace_back(-1.0f, 0.0f, -1.0f);
		else
			somePositions.emplace_back(aMission.mySupportPosition[0] + s, 0.0f, aMission.mySupportPosition[1] + s);
		return;
	}
	// From here the report value is used as the id of the supported unit. If that unit can't be
	// found, the target positions are used without circling.
	const PL_CAI_GameUnit* unit = Unit::FindAnyUnit(*myCommanderData, aMission.mySupportReportValue);
	if (!unit)
	{
		GetTargetPositions(aMission, somePositions, radius);
		return;
	}
	const f32 h = 60.0f * std::sin(Unit::Heading(*unit)) + s;
	QC_Vector3f position = Unit::Position(*unit);
	position.x += h;
	position.z += h;
	if (const PLCO_Map* map = PLCO_Map::GetInstance())
	{
		// The playable rectangle in cells of 3 world units.
		const s32* rectangle = map->GetPlayableArea();
		// Keeps the point 10 inside the playable edge: cells 0 to 500 allow 10 to 1490. The inner
		// std::max is needed because std::clamp requires the lower bound not to exceed the upper;
		// for cells 0 to 5 both become 10.
		position.x = std::clamp(position.x, f32(rectangle[0]) * 3.0f + 10.0f, std::max(f32(rectangle[2]) * 3.0f - 10.0f, f32(rectangle[0]) * 3.0f + 10.0f));
		position.z = std::clamp(position.z, f32(rectangle[1]) * 3.0f + 10.0f, std::max(f32(rectangle[3]) * 3.0f - 10.0f, f32(rectangle[1]) * 3.0f + 10.0f));
	}
	somePositions.push_back(position);
}

// The first target unit that can be found decides the result; the rest are not looked at. As in
// GetZoneArrival, the return value is a point in time: 600 at a slowest speed of 12 gives now +
// 50.
f32 PL_CAI_Platoon::GetEnemyGroupTravelTime(const PL_CAI_Mission& aMission, f32& aDistance) const
{
	const s32 count = std::clamp(aMission.myTargetUnitCount, 0, s32(PL_CAI_Mission::MAX_TARGET_UNITS));
	for (s32 i = 0; i < count; ++i)
	{
		const PL_CAI_GameUnit* target = Unit::FindAnyUnit(*myCommanderData, aMission.myTargetUnitIds[i]);
		if (!target)
			continue;
		QC_Vector3f position;
		const QC_Vector3f point = Unit::Position(*target);
		// The condition runs before the distance is taken, so position is filled by then. Without
		// a commanded unit in reach, 10000 stands in, the search limit of
		// FindNearestCommandedUnitTo.
		aDistance = FindNearestCommandedUnitTo(point, position) >= 0 ? PL_CAI_Distance2D(point, position) : 10000.0f;
		return Unit::Now() + aDistance / std::max(GetSlowestSpeed(), 0.1f);
	}
	// None of the targets exists any more or is known, so fixed values are returned that don't
	// depend on the platoon's speed.
	aDistance = 1500.0f;
	return Unit::Now() + 2000.0f;
}
