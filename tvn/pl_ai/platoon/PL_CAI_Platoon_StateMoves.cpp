// The short manoeuvres the mission states share: stepping out of a
// forbidden area, gathering, closing in with a stand-off, holding a
// position and circling a protected point with flying units.
#include "PL_CAI_Platoon_State.h"

#include "PL_AIPlayerContainer.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_Distance2D.h"
#include "PL_CAI_GameUnit.h"
#include "PL_CAI_Platoon.h"
#include "PL_CAI_PlatoonUnit.h"
#include "PL_CAI_TerrainData.h"
#include "PL_CAI_Type.h"
#include "PL_CAI_Zone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Unit = PL_CAI_PlatoonUnit;

namespace
{
	constexpr f32 locHalfPi = 0.5f * std::numbers::pi_v<f32>;
	constexpr f32 locTwoPi = 2.0f * std::numbers::pi_v<f32>;
	constexpr f32 locRetreatNearRadius = 30.0f;
	constexpr f32 locPointFarRadius = 10.0f;
	constexpr f32 locPointNearRadius = 40.0f;
	constexpr f32 locHoldRadius = 150.0f;
	constexpr f32 locEscortRadius = 60.0f;
	// A threat counts while a flying unit is within 1.2 times its maximum range, so a range of 50
	// reaches out to 60.
	constexpr f32 locEscortThreatFactor = 1.2f;
	constexpr f32 locFallbackRingMinimum = 20.0f;
	constexpr s32 locFallbackBearings = 35;
	// One bearing step is five degrees in radians, since the angles go straight into sine and
	// cosine.
	constexpr f32 locFallbackBearingStep = 0.08726647f;
	constexpr f32 locCellSize = 3.0f;

	// The mark is assigned as exactly -1 and never computed, so comparing floats for equality
	// works here; y is ignored.
	bool locUnset(const QC_Vector3f& aPosition)
	{
		return aPosition.x == -1.0f && aPosition.z == -1.0f;
	}

	// Units without a type share the category -1, so GiveOutPositions may still put them in one
	// group.
	s32 locMetaCategory(const PL_CAI_GameUnit& aUnit)
	{
		const PL_CAI_Type* type = Unit::Type(aUnit);
		return type ? type->myMetaCategory : -1;
	}

	// A unit without a type gets MOVEMENT_OTHER, so it never counts as infantry and skips the
	// passable-ground test of the escort.
	s32 locMovesMovementClass(const PL_CAI_GameUnit& aUnit)
	{
		const PL_CAI_Type* type = Unit::Type(aUnit);
		return type ? type->myMovementClass : PL_CAI_Type::MOVEMENT_OTHER;
	}

	s32 locTargetClass(const PL_CAI_GameUnit& aUnit)
	{
		const PL_CAI_Type* type = Unit::Type(aUnit);
		return type ? type->myTargetClass : PL_CAI_Type::TARGET_GROUND;
	}

	// Zero stands for no type or no best shooter. An unarmed enemy therefore gives a far radius of
	// 0 when engaged and a threat reach of 0 in the escort.
	f32 locBestShooterValue(const PL_CAI_GameUnit& aUnit, bool aMinFlag)
	{
		const PL_CAI_Type* type = Unit::Type(aUnit);
		if (!type || !type->GetBestShooter())
			return 0.0f;
		return aMinFlag ? type->GetMinRange() : type->GetMaxRange();
	}
}

// The rule accepts all kinds and all targets; aKind goes into the situation, and aBand into the
// single pair. The moves here differ only in these two values.
PL_CAI_PositionSetup::Rule PL_CAI_Platoon_State::MakeSetup(s32 aKind, s32 aBand)
{
	PL_CAI_PositionSetup::Rule rule;
	rule.myKinds = { PL_CAI_PositionSetup::ALL_KINDS };
	rule.mySituation = aKind;
	rule.myTargets = { PL_CAI_PositionSetup::ALL_TARGETS };
	rule.myPairs = { { 1, aBand } };
	return rule;
}

// The near radius is 50 less than the view range, kept within 20 to 40: a view range of 60 gives
// 20, 80 gives 30 and 100 gives 40.
f32 PL_CAI_Platoon_State::GetEngageNearRadius(f32 aLongestViewRange)
{
	return std::clamp(aLongestViewRange - 50.0f, 20.0f, 40.0f);
}

// Repeated calls step through a half, one, one and a half and two times pi, then start again at
// half pi. A negative value also starts there. The small tolerance keeps float rounding from
// dropping the last step.
f32 PL_CAI_Platoon_State::NextEscortRotation(f32 aValue)
{
	if (aValue < 0.0f || aValue + locHalfPi > locTwoPi + 1e-4f)
		return locHalfPi;
	return aValue + locHalfPi;
}

// Finds the circle in which the point lies deepest. With radius 30 and distance 10 the margin is
// 20, which beats radius 20 at distance 5 with its margin of 15. aCentre and aRadius are written
// only when a circle is found.
bool PL_CAI_Platoon_State::FindForbiddenArea(s32 aTargetClass, const QC_Vector3f& aPoint, QC_Vector3f& aCentre, f32& aRadius) const
{
	// The target class indexes the arrays of circles below, so it must be in range first.
	if (!myCommanderData || aTargetClass < 0 || aTargetClass >= PL_CAI_Platoon::NUM_TARGET_CLASSES)
		return false;
	const PL_CAI_ForbiddenCircles& circles = myCommanderData->myForbiddenCircles;
	bool found = false;
	f32 bestMargin = 0.0f;
	const auto search = [&](const std::vector<PL_CAI_ForbiddenCircles::Centre>& someCentres, const std::vector<f32>& someRadii) {
		for (size_t i = 0; i < someCentres.size() && i < someRadii.size(); ++i)
		{
			const f32 dx = someCentres[i].myX - aPoint.x;
			const f32 dz = someCentres[i].myZ - aPoint.z;
			const f32 margin = someRadii[i] - std::sqrt(dx * dx + dz * dz);
			// A point exactly on the edge counts as inside. On equal margins the earlier circle
			// stays, so a frame circle wins over a lasting one.
			if (margin >= 0.0f && (!found || margin > bestMargin))
			{
				found = true;
				bestMargin = margin;
				aCentre = QC_Vector3f(someCentres[i].myX, 0.0f, someCentres[i].myZ);
				aRadius = someRadii[i];
			}
		}
	};
	search(circles.myFrameCentres[aTargetClass], circles.myFrameRadii[aTargetClass]);
	search(circles.myLastingCentres[aTargetClass], circles.myLastingRadii[aTargetClass]);
	return found;
}

// Unit i takes position i. Units sharing a position are ordered as one group, and somePositions is
// used up on the way: entries already served are overwritten with the unset mark, so callers must
// not read them afterwards.
void PL_CAI_Platoon_State::GiveOutPositions(const std::vector<PL_CAI_GameUnit*>& someUnits, std::vector<QC_Vector3f>& somePositions, bool anEngageFlag)
{
	for (size_t i = 0; i < someUnits.size() && i < somePositions.size(); ++i)
	{
		PL_CAI_GameUnit* unit = someUnits[i];
		if (!unit || locUnset(somePositions[i]))
			continue;
		const QC_Vector3f target(somePositions[i].x, 0.0f, somePositions[i].z);
		// When engaging, infantry gets single orders; otherwise units of meta category 0 do.
		const bool alone = anEngageFlag ? locMovesMovementClass(*unit) == PL_CAI_Type::MOVEMENT_INFANTRY : locMetaCategory(*unit) == 0;
		if (alone)
		{
			myPlatoon->MoveUnitTo(unit, target);
			continue;
		}
		std::vector<PL_CAI_GameUnit*> group{ unit };
		for (size_t j = i + 1; j < someUnits.size() && j < somePositions.size(); ++j)
		{
			// Outside an engagement a group holds one meta category only. When engaging, the
			// shared position is enough.
			if (someUnits[j] && somePositions[j] == somePositions[i] && (anEngageFlag || locMetaCategory(*someUnits[j]) == locMetaCategory(*unit)))
			{
				group.push_back(someUnits[j]);
				// Without this mark the outer loop would reach unit j later and order it a second
				// time.
				somePositions[j] = QC_Vector3f(-1.0f, 0.0f, -1.0f);
			}
		}
		myPlatoon->MoveUnitsToPosition(target, group);
	}
}

// The first unit speaks for the whole list: its target class, and without somePoints its own
// place, choose the one circle that all the units leave. Nothing is ordered when no circle is
// found.
void PL_CAI_Platoon_State::RetreatFromForbiddenAreas(const std::vector<PL_CAI_GameUnit*>& someUnits, const std::vector<QC_Vector3f>* somePoints)
{
	if (someUnits.empty() || !someUnits.front())
		return;
	const PL_CAI_GameUnit& first = *someUnits.front();
	const s32 targetClass = locTargetClass(first);
	QC_Vector3f centre;
	f32 radius = 0.0f;
	bool found = false;
	if (!somePoints)
	{
		// An idle unit is tested where it stands, any other where it is going.
		const QC_Vector3f probe = first.myCurrentOrder == PL_CAI_BaseUnit::ORDER_IDLE ? Unit::Position(first) : first.myDestination;
		found = FindForbiddenArea(targetClass, probe, centre, radius);
	}
	else
	{
		for (const QC_Vector3f& point : *somePoints)
		{
			// The first point inside a circle decides, even if a later one lies deeper in another.
			if ((found = FindForbiddenArea(targetClass, point, centre, radius)))
				break;
		}
	}
	if (!found)
		return;
	std::vector<QC_Vector3f> positions =
		GetPositionsForUnits(someUnits, MakeSetup(SETUP_RETREAT, RETREAT_BAND), centre, radius, locRetreatNearRadius, nullptr);
	GiveOutPositions(someUnits, positions, false);
}

void PL_CAI_Platoon_State::MoveUnitsToPoint(const std::vector<PL_CAI_GameUnit*>& someUnits, f32 anX, f32 aZ)
{
	std::vector<QC_Vector3f> positions = GetPositionsForUnits(someUnits, MakeSetup(SETUP_DEFENSIVE, POINT_BAND), QC_Vector3f(anX, 0.0f, aZ),
		locPointFarRadius, locPointNearRadius, nullptr);
	GiveOutPositions(someUnits, positions, false);
}

// Attack orders come first, and only units still in someUnits after OrderAttacks are given
// positions. The list is the caller's own and may come back changed. The first enemy alone sets
// the centre and the far radius.
void PL_CAI_Platoon_State::EngageEnemies(const std::vector<PL_CAI_GameUnit*>& someEnemies, std::vector<PL_CAI_GameUnit*>& someUnits)
{
	if (someEnemies.empty() || !someEnemies.front())
		return;
	const PL_CAI_GameUnit& enemy = *someEnemies.front();
	OrderAttacks(someUnits, someEnemies, Unit::Position(enemy), 0);
	if (someUnits.empty())
		return;
	const f32 farRadius = locBestShooterValue(enemy, false);
	const f32 nearRadius = GetEngageNearRadius(myPlatoon->GetLongestViewRange());
	std::vector<QC_Vector3f> positions =
		GetPositionsForUnits(someUnits, MakeSetup(SETUP_DEFENSIVE, ENGAGE_BAND), Unit::Position(enemy), farRadius, nearRadius, nullptr);
	GiveOutPositions(someUnits, positions, true);
}

void PL_CAI_Platoon_State::EngageEnemiesWithAllUnits(const std::vector<PL_CAI_GameUnit*>& someEnemies)
{
	// The copy keeps EngageEnemies from changing the platoon's own unit list.
	std::vector<PL_CAI_GameUnit*> units = myPlatoon->myUnits;
	EngageEnemies(someEnemies, units);
}

// Enemies within the hold radius of the mission position come first, then gathering when there is
// no target unit, and last facing. Each update takes only one of these branches, and only units
// within the radius get orders.
void PL_CAI_Platoon_State::HoldPosition()
{
	if (!myCommanderData)
		return;
	const QC_Vector3f target(myMissionPosition[0], 0.0f, myMissionPosition[2]);
	std::vector<PL_CAI_GameUnit*> enemies;
	myCommanderData->GetEnemiesNear(enemies, target.x, target.z, locHoldRadius);
	std::vector<PL_CAI_GameUnit*> near;
	for (PL_CAI_GameUnit* unit : myPlatoon->myUnits)
	{
		if (unit && PL_CAI_Distance2D(Unit::Position(*unit), target) <= locHoldRadius)
			near.push_back(unit);
	}
	if (!enemies.empty())
	{
		if (near.empty())
			return;
		// One target is chosen for all near units, judged from the first of them. Those that
		// cannot attack it get no order in this update.
		if (const PL_CAI_GameUnit* chosen = ChooseTarget(enemies, *near.front()))
		{
			for (PL_CAI_GameUnit* unit : near)
			{
				if (unit->CanAttack(u16(chosen->myId)))
					unit->AttackOrder(*chosen, false);
			}
		}
		// Enemies in the area end the update even when no target was chosen, so the units do not
		// gather or turn meanwhile.
		return;
	}
	if (!myTargetUnit)
	{
		MoveUnitsToPoint(near, target.x, target.z);
		return;
	}
	if (near.empty())
		return;
	// The facing point is taken from the first near unit's offset to the
	// target as it always was.
	const QC_Vector3f first = Unit::Position(*near.front());
	const QC_Vector3f facing(2.0f * (first.x - target.x), 0.0f, 3.0f * (first.z - target.z));
	for (PL_CAI_GameUnit* unit : near)
		myPlatoon->FaceSquadTowards(facing, unit);
}

// Settles the protected point first, then lets anti-air threats take precedence over circling. The
// rotation moves on only when the update gets as far as the ring, and an update without a usable
// point gives no order.
void PL_CAI_Platoon_State::UpdateEscortState(u8 anAntiAirFlag)
{
	if (!myCommanderData)
		return;
	const PL_CAI_Mission& mission = myPlatoon->myMission;
	QC_Vector3f protectedPoint;
	if (mission.myTargetType == PL_CAI_Platoon::TARGET_ZONE)
	{
		// The first listed unit is preferred, then the support position if its x is not negative,
		// then the zone itself. A unit that is no longer found thus falls through to the next
		// choice.
		const PL_CAI_GameUnit* escorted = mission.myTargetUnitCount > 0 ? Unit::FindAnyUnit(*myCommanderData, mission.myTargetUnitIds[0]) : nullptr;
		if (escorted)
			protectedPoint = Unit::Position(*escorted);
		else if (mission.mySupportPosition[0] >= 0.0f)
			protectedPoint = QC_Vector3f(mission.mySupportPosition[0], 0.0f, mission.mySupportPosition[1]);
		else if (const PL_CAI_Zone* zone = Unit::FindZone(*myCommanderData, mission.myTargetId))
			protectedPoint = zone->myPosition;
		else
			return;
	}
	else if (mission.myTargetType == PL_CAI_Platoon::TARGET_ENEMY_GROUP)
	{
		const PL_CAI_GameUnit* known = nullptr;
		// The count is kept within the array's size before it is used to index the unit ids.
		const s32 count = std::clamp(mission.myTargetUnitCount, 0, s32(PL_CAI_Mission::MAX_TARGET_UNITS));
		for (s32 i = 0; i < count && !known; ++i)
			known = Unit::FindEnemyUnit(*myCommanderData, mission.myTargetUnitIds[i]);
		if (!known)
			return;
		protectedPoint = Unit::Position(*known);
	}
	else
		return;

	std::vector<PL_CAI_GameUnit*> flying;
	for (PL_CAI_GameUnit* unit : myPlatoon->myUnits)
	{
		if (unit && locTargetClass(*unit) == PL_CAI_Type::TARGET_AIR && locMovesMovementClass(*unit) == PL_CAI_Type::MOVEMENT_OTHER)
			flying.push_back(unit);
	}
	if (anAntiAirFlag)
	{
		std::vector<PL_CAI_GameUnit*> threats;
		CollectAntiAirThreats(threats);
		std::vector<PL_CAI_GameUnit*> kept;
		for (PL_CAI_GameUnit* threat : threats)
		{
			const f32 reach = locEscortThreatFactor * locBestShooterValue(*threat, false);
			// One flying unit in reach is enough. Without flying units no threat is kept, and the
			// function ends at the empty test below.
			const bool near = std::any_of(flying.begin(), flying.end(),
				[&](const PL_CAI_GameUnit* aUnit) { return PL_CAI_Distance2D(Unit::Position(*aUnit), Unit::Position(*threat)) <= reach; });
			if (near)
				kept.push_back(threat);
		}
		if (!kept.empty())
		{
			// The whole platoon engages here, not just its flying units.
			EngageEnemiesWithAllUnits(kept);
			return;
		}
	}
	if (flying.empty())
		return;

	// The first flying unit's minimum range widens the ring for all: a minimum range of 80 gives a
	// ring of 80, one of 25 leaves it at 60.
	const f32 ring = std::max(locEscortRadius, locBestShooterValue(*flying.front(), true));
	// The angle is kept in the state and written to its record, so a restored state carries on
	// from the same step.
	myReferenceValue = NextEscortRotation(myReferenceValue);
	const PL_CAI_TerrainData* terrain = PL_CAI_TerrainData::ourInstance;
	const auto valid = [&](const PL_CAI_GameUnit& aUnit, f32 anX, f32 aZ, bool aRectangleFlag) {
		if (aRectangleFlag)
		{
			const s32 cx = s32(anX / locCellSize);
			const s32 cz = s32(aZ / locCellSize);
			// The rectangle is in cells and includes its last column and row.
			if (cx < myMapRectangle[0] || cz < myMapRectangle[1] || cx > myMapRectangle[2] || cz > myMapRectangle[3])
				return false;
		}
		const s32 movement = locMovesMovementClass(aUnit);
		const QC_Vector3f point(anX, 0.0f, aZ);
		if (terrain && movement != PL_CAI_Type::MOVEMENT_OTHER && terrain->GetCellWidth() > 0.0f && terrain->GetCellHeight() > 0.0f &&
			terrain->GetPassable(movement, s32(anX / terrain->GetCellWidth()), s32(aZ / terrain->GetCellHeight())) != 1)
			return false;
		if (myPlatoon->IsForbidden(locTargetClass(aUnit), anX, aZ))
			return false;
		// MOVEMENT_OTHER passes whatever the terrain id; other classes must stay on the terrain
		// they last stood on.
		return PL_CAI_Platoon::GetTerrainId(point, movement) == s32(aUnit.myLastValidTerrainId) || movement == PL_CAI_Type::MOVEMENT_OTHER;
	};
	std::vector<QC_Vector3f> points(flying.size(), QC_Vector3f(-1.0f, 0.0f, -1.0f));
	s32 firstValid = -1;
	for (size_t k = 0; k < flying.size(); ++k)
	{
		const f32 angle = f32(k + 1) * myReferenceValue * locHalfPi;
		const f32 x = protectedPoint.x + ring * std::sin(angle);
		const f32 z = protectedPoint.z + ring * std::cos(angle);
		// Each unit is tested at its own place on the ring, and a failed place stays unset until
		// the last loop.
		if (valid(*flying[k], x, z, true))
		{
			points[k] = QC_Vector3f(x, 0.0f, z);
			if (firstValid < 0)
				firstValid = s32(k);
		}
	}
	// The search by bearing runs only if no unit found a place. It tests the first flying unit
	// alone and leaves out the map rectangle.
	if (firstValid < 0 && ring > locFallbackRingMinimum)
	{
		for (s32 b = 0; b < locFallbackBearings; ++b)
		{
			const f32 angle = f32(b) * locFallbackBearingStep;
			const f32 x = protectedPoint.x + ring * std::sin(angle);
			const f32 z = protectedPoint.z + ring * std::cos(angle);
			if (valid(*flying.front(), x, z, false))
			{
				points[0] = QC_Vector3f(x, 0.0f, z);
				firstValid = 0;
				break;
			}
		}
	}
	if (firstValid < 0)
		return;
	for (size_t k = 0; k < flying.size(); ++k)
	{
		// Units without a place of their own join the first valid one, so one good place is enough
		// to move them all.
		if (locUnset(points[k]))
			points[k] = points[size_t(firstValid)];
		// A transporting unit keeps its order and does not join the circle.
		if (flying[k]->myCurrentOrder != PL_CAI_BaseUnit::ORDER_TRANSPORTING)
			myPlatoon->MoveUnit(points[k], flying[k], false);
	}
}
