/*
 * Scores a support strike and finds where to lay it. An evaluation gathers the units near a point,
 * for a line narrows them to those inside a trial strip, and turns them into a value through
 * GetNetValue and EstimateDamageValue. EvaluateLine picks one of three searches, each of which
 * lays strips, compares their net values and writes the chosen start and direction to the caller's
 * references. Damage estimates draw random numbers, so the number and order of the strips tried
 * also shape what the game's generator gives out afterwards.
 */
#include "PL_CAI_StrikeEvaluation.h"

#include "QC_Math.h"
#include "QC_Random.h"

#include <algorithm>
#include <cmath>

namespace
{
	// A payload's damage reaches a unit only when its armour piercing is
	// more than 0.3 of the armour.
	constexpr f32 locPiercingThreshold = 0.3f;
	// A damaged (not destroyed) unit counts this share of its value times
	// the share of health lost.
	constexpr f32 locDamagedShare = 0.8f;
	// Enemies worth 100 against friends worth 30 leave 100 - 2 x 30 = 40.
	constexpr f32 locFriendWeight = 2.0f;
	// Share of the strip length within which units are gathered around point A: a strip of 100
	// looks at units closer than 90.
	constexpr f32 locCollectFactor = 0.9f;
	// Share of the strip length a group's unit may be away from the group's predicted centre and
	// still lead a trial strip.
	constexpr f32 locCandidateFactor = 0.95f;
	// World units; a target closer than this to the centre is too near to define a line's
	// direction.
	constexpr f32 locNearCentre = 2.0f;
	// Two points further apart than this share of the strip length get only the strip through
	// both.
	constexpr f32 locOverlapFactor = 0.8f;
	// Upper limit on the trial strips per search, which bounds both the work and the random draws.
	constexpr s32 locTries = 3;
	constexpr f32 locStrikeTwoPi = 6.2831855f;

	// Recognised by a negative coordinate, so real positions are expected to be 0 or more on both
	// axes.
	const QC_Vector2f locInvalid(PL_CAI_StrikeEvaluation::ourInvalid, PL_CAI_StrikeEvaluation::ourInvalid);

	// The share of a payload's damage that gets through: piercing over armour, less the threshold,
	// at most 1. Piercing 8 on armour 10 gives 0.8 - 0.3 = 0.5; from piercing 13 on, the damage is
	// whole.
	f32 locPiercedShare(const PL_CAI_StrikeWeapon::Payload& anEntry, s32 aTopArmor)
	{
		// Armour of 0 or less counts as 1, which keeps the division defined.
		const f32 ratio = anEntry.myArmorPiercing / f32(std::max(aTopArmor, 1));
		return ratio > locPiercingThreshold ? std::min(ratio - locPiercingThreshold, 1.0f) : 0.0f;
	}

	// Only the first payload of each kind takes part in the estimate; further ones of the same
	// kind are ignored. Null when the weapon has none of that kind.
	const PL_CAI_StrikeWeapon::Payload* locFirstEntry(const PL_CAI_StrikeWeapon& aWeapon, bool aBlastFlag)
	{
		for (const PL_CAI_StrikeWeapon::Payload& entry : aWeapon.myPayloads)
		{
			if (aBlastFlag ? entry.myBlastRadius > 0.0f : entry.myBlastRadius == 0.0f)
				return &entry;
		}
		return nullptr;
	}

	// The index of the unit of the highest value (the first of equals).
	size_t locBestIndex(const PL_CAI_StrikeEvaluation::UnitList& someUnits)
	{
		// An empty list also answers 0, so callers check that the list holds something before they
		// index with the result.
		size_t best = 0;
		for (size_t i = 1; i < someUnits.size(); ++i)
		{
			if (someUnits[i]->myValue > someUnits[best]->myValue)
				best = i;
		}
		return best;
	}

	// Mean of the units' positions after aSeconds, weighted by value: units at x 10 and 20 with
	// values 1 and 3 meet at (10 + 60) / 4 = 17.5.
	QC_Vector2f locWeightedCentre(const PL_CAI_StrikeEvaluation::UnitList& someUnits, f32 aSeconds)
	{
		QC_Vector2f sum;
		f32 weight = 0.0f;
		for (const PL_CAI_StrikeUnit* unit : someUnits)
		{
			sum += unit->GetPredictedPosition(aSeconds) * unit->myValue;
			weight += unit->myValue;
		}
		// Units whose values sum to 0 have no weighted centre.
		if (someUnits.empty() || weight == 0.0f)
			return locInvalid;
		return sum * (1.0f / weight);
	}
}

QC_Vector2f PL_CAI_StrikeUnit::GetDirection() const
{
	// Heading 0 looks along +z and a quarter turn along +x, so the sine belongs to x here.
	return QC_Vector2f(std::sin(myHeading), std::cos(myHeading));
}

QC_Vector2f PL_CAI_StrikeUnit::GetPredictedPosition(f32 aSeconds) const
{
	return myPosition + GetDirection() * (mySpeed * aSeconds);
}

f32 PL_CAI_StrikeWeapon::GetCircleReach() const
{
	// The floor of 2 lets a weapon without any radius still find units, as the distance tests are
	// strict and a reach of 0 would match nothing.
	return std::max({ myRadius, myLargestBlastRadius, 2.0f });
}

PL_CAI_StrikeEvaluation::PL_CAI_StrikeEvaluation(const PL_CAI_StrikeWeapon& aWeapon, const std::vector<PL_CAI_StrikeUnit>& someEnemies,
	const std::vector<PL_CAI_StrikeUnit>& someFriends)
	: myWeapon(aWeapon)
	, myEnemies(someEnemies)
	, myFriends(someFriends)
{
}

// Applies the blast first, then perhaps the direct hit, to a copy of each unit's health. A unit of
// health 100 and value 50 that loses 20 adds 20 x 50 x 0.8 / 100 = 8; if destroyed it adds 50.
f32 PL_CAI_StrikeEvaluation::EstimateDamageValue(const UnitList& someUnits) const
{
	const PL_CAI_StrikeWeapon::Payload* blast = locFirstEntry(myWeapon, true);
	const PL_CAI_StrikeWeapon::Payload* direct = locFirstEntry(myWeapon, false);
	f32 total = 0.0f;
	for (const PL_CAI_StrikeUnit* unit : someUnits)
	{
		f32 health = f32(unit->myHealth);
		const f32 startHealth = health;
		// Blast efficiency scales the damage, whereas direct efficiency below is the chance of a
		// full hit.
		if (blast)
			health -= f32(blast->myDamage) * myWeapon.myBlastEfficiency * locPiercedShare(*blast, unit->myTopArmor);
		// The draw happens only for a unit that outlives the blast. Moving it out of this
		// condition would change how many numbers are taken from the seeded generator and so
		// everything drawn later.
		if (direct && health > 0.0f)
		{
			const f32 chance = QC_Random::GetFloat();
			if (myWeapon.myDirectEfficiency > chance)
				health -= f32(direct->myDamage) * locPiercedShare(*direct, unit->myTopArmor);
		}
		if (health <= 0.0f)
			total += unit->myValue;
		else if (startHealth > 0.0f)
			total += (startHealth - health) * unit->myValue * locDamagedShare / startHealth;
		// A unit that had no health and gained some lost nothing.
	}
	return total;
}

QC_Vector2f PL_CAI_StrikeEvaluation::ValueWeightedCentre(const UnitList& someUnits)
{
	return locWeightedCentre(someUnits, 0.0f);
}

QC_Vector2f PL_CAI_StrikeEvaluation::PredictedValueWeightedCentre(const UnitList& someUnits, f32 aSeconds)
{
	return locWeightedCentre(someUnits, aSeconds);
}

PL_CAI_StrikeEvaluation::UnitList PL_CAI_StrikeEvaluation::CollectInStrip(const UnitList& someUnits, const QC_Vector2f& aCentre,
	const QC_Vector2f& aDirection, f32 aHalfLength, f32 aWidth, f32 aPredictSeconds)
{
	UnitList inside;
	// The direction must arrive with length 1, because the dot product below is taken as a
	// distance. A zero direction would make every unit's distance along the strip 0.
	if (aDirection.Length2() == 0.0f)
		return inside;
	const f32 halfWidth = aWidth * 0.5f;
	for (const PL_CAI_StrikeUnit* unit : someUnits)
	{
		// Callers pass -1 to test units where they stand now.
		const QC_Vector2f point = aPredictSeconds > 0.0f ? unit->GetPredictedPosition(aPredictSeconds) : unit->myPosition;
		const QC_Vector2f offset = point - aCentre;
		const f32 along = offset.Dot(aDirection);
		// Pythagoras gives the distance from the centre line: offset (3, 4) with direction (0, 1)
		// has 4 along and sqrt(25 - 16) = 3 across. Rounding can push the difference slightly
		// below 0, hence the clamp before the root.
		const f32 across = QC_Sqrt(std::max(offset.Length2() - along * along, 0.0f));
		if (std::fabs(along) < aHalfLength && across < halfWidth)
			inside.push_back(unit);
	}
	return inside;
}

namespace
{
	// Compares present positions, not predicted ones. The result points into someUnits, so that
	// vector must not be resized while the list is in use.
	PL_CAI_StrikeEvaluation::UnitList locCollectNear(const std::vector<PL_CAI_StrikeUnit>& someUnits, const QC_Vector2f& aPoint, f32 aRadius)
	{
		PL_CAI_StrikeEvaluation::UnitList near;
		for (const PL_CAI_StrikeUnit& unit : someUnits)
		{
			if ((unit.myPosition - aPoint).Length() < aRadius)
				near.push_back(&unit);
		}
		return near;
	}
}

PL_CAI_StrikeEvaluation::UnitList PL_CAI_StrikeEvaluation::CollectEnemies(const QC_Vector2f& aPoint, f32 aRadius) const
{
	return locCollectNear(myEnemies, aPoint, aRadius);
}

PL_CAI_StrikeEvaluation::UnitList PL_CAI_StrikeEvaluation::CollectFriends(const QC_Vector2f& aPoint, f32 aRadius) const
{
	return locCollectNear(myFriends, aPoint, aRadius);
}

f32 PL_CAI_StrikeEvaluation::GetNetValue(const UnitList& someEnemies, const UnitList& someFriends) const
{
	const f32 net = EstimateDamageValue(someEnemies) - locFriendWeight * EstimateDamageValue(someFriends);
	// A strike that costs more than it gains ranks with one that hits nothing: 100 - 2 x 60 = -20
	// becomes 0.
	return std::max(net, 0.0f);
}

// Takes the enemies where they stand now; the weapon's delay plays no part.
f32 PL_CAI_StrikeEvaluation::EvaluateCircleAt(const QC_Vector2f& aPoint) const
{
	const UnitList enemies = CollectEnemies(aPoint, myWeapon.GetCircleReach());
	return enemies.empty() ? 0.0f : EstimateDamageValue(enemies);
}

// Gathers the enemies around their present centre, then moves the aim to where that set will be
// when the strike lands.
f32 PL_CAI_StrikeEvaluation::EvaluateCircleAtPredictedCentre(const QC_Vector2f& aCentre, QC_Vector2f& anAim) const
{
	const f32 reach = myWeapon.GetCircleReach();
	const UnitList enemies = CollectEnemies(aCentre, reach);
	anAim = PredictedValueWeightedCentre(enemies, myWeapon.myDelay);
	// Reached when no enemy was gathered, when their values sum to 0, or when the predicted centre
	// has drifted below 0 on an axis. anAim keeps the rejected point, so the caller must go by the
	// returned 0.
	if (anAim.x < 0.0f || anAim.y < 0.0f)
		return 0.0f;
	// Friends are looked up around the aim, since that is where the circle comes down.
	const UnitList friends = CollectFriends(anAim, reach);
	// Units moving apart can all be outside the circle around their mean by the time of impact.
	// One unit still inside is enough for the whole gathered set to be valued.
	bool hitFlag = false;
	for (const PL_CAI_StrikeUnit* unit : enemies)
		hitFlag = hitFlag || (unit->GetPredictedPosition(myWeapon.myDelay) - anAim).Length() < reach;
	return hitFlag ? GetNetValue(enemies, friends) : 0.0f;
}

f32 PL_CAI_StrikeEvaluation::EvaluateLine(const QC_Vector2f& aPointA, const QC_Vector2f& aPointB, QC_Vector2f& aStart, QC_Vector2f& aDirection,
	bool aGroupFlag, const QC_Vector2f& aGroupCentre) const
{
	const f32 collect = locCollectFactor * myWeapon.myStrikeLength;
	UnitList enemies = CollectEnemies(aPointA, collect);
	// Every strip below counts only these units.
	const UnitList friends = CollectFriends(aPointA, collect);
	// With nothing to hit, the caller still receives a usable start and a unit direction along
	// with the 0.
	if (enemies.empty())
	{
		aStart = aPointA;
		aDirection = QC_Vector2f(1.0f, 0.0f);
		return 0.0f;
	}
	// Placeholders outside the range of a real start and a unit direction, replaced by the search
	// that runs.
	aStart = locInvalid;
	aDirection = QC_Vector2f(-2.0f, -2.0f);
	// The group flag takes precedence over a valid B. Without it, an invalid B selects the point
	// search and a valid one the search through both points.
	if (aGroupFlag)
		return PrivLineGroup(enemies, friends, aStart, aDirection, aGroupCentre);
	if (aPointB.x < 0.0f)
		return PrivLinePoint(enemies, friends, aStart, aDirection, aGroupCentre.x < 0.0f ? aPointA : aGroupCentre, aPointA);
	return PrivLineThrough(enemies, friends, aStart, aDirection, aPointA, aPointB);
}

// Lays the strip by one unit's heading and values someHit as given, without testing it against the
// strip; only the friends are filtered.
f32 PL_CAI_StrikeEvaluation::PrivLineAlong(const PL_CAI_StrikeUnit& aUnit, const QC_Vector2f& aCentre, const UnitList& someHit,
	const UnitList& someFriends, QC_Vector2f& aStart, QC_Vector2f& aDirection) const
{
	const QC_Vector2f direction = aUnit.GetDirection();
	const f32 halfLength = myWeapon.myStrikeLength * 0.5f;
	aDirection = direction;
	// The start lies half a length behind the centre: centre (50, 50), direction (0, 1) and length
	// 40 start at (50, 30).
	aStart = aCentre - direction * halfLength;
	const UnitList hitFriends = CollectInStrip(someFriends, aCentre, direction, halfLength, myWeapon.myStrikeWidth, -1.0f);
	return GetNetValue(someHit, hitFriends);
}

// Tries strips along the headings of the group's most valuable units, each centred on where that
// unit will be at impact. It shrinks the caller's enemy list on the way.
f32 PL_CAI_StrikeEvaluation::PrivLineGroup(UnitList& someEnemies, const UnitList& someFriends, QC_Vector2f& aStart, QC_Vector2f& aDirection,
	const QC_Vector2f& aGroupCentre) const
{
	const f32 length = myWeapon.myStrikeLength;
	const f32 halfLength = length * 0.5f;
	const f32 delay = myWeapon.myDelay;
	if (someEnemies.size() == 1)
	{
		const PL_CAI_StrikeUnit& unit = *someEnemies.front();
		return PrivLineAlong(unit, unit.GetPredictedPosition(delay), someEnemies, someFriends, aStart, aDirection);
	}
	// The units that will still be near the group's predicted centre, from
	// the last to the first; the others leave the enemies.
	UnitList candidates;
	// Running backwards keeps the indices still to be visited valid after an erase. It also
	// reverses the candidates, so among equal values the unit gathered last is tried first.
	for (size_t i = someEnemies.size(); i-- > 0;)
	{
		if ((someEnemies[i]->GetPredictedPosition(delay) - aGroupCentre).Length() < locCandidateFactor * length)
			candidates.push_back(someEnemies[i]);
		else
			someEnemies.erase(someEnemies.begin() + std::ptrdiff_t(i));
	}
	if (candidates.empty())
	{
		aDirection = QC_Vector2f(-1.0f, 0.0f);
		aStart = aGroupCentre;
		return 0.0f;
	}
	if (candidates.size() == 1)
	{
		const PL_CAI_StrikeUnit& unit = *candidates.front();
		return PrivLineAlong(unit, unit.GetPredictedPosition(delay), candidates, someFriends, aStart, aDirection);
	}
	// Below any net value, so even a first strip worth 0 sets the start and direction.
	f32 best = -1.0f;
	for (s32 tries = 0; tries < locTries && !candidates.empty(); ++tries)
	{
		const size_t index = locBestIndex(candidates);
		const PL_CAI_StrikeUnit& unit = *candidates[index];
		const QC_Vector2f direction = unit.GetDirection();
		const QC_Vector2f centre = unit.GetPredictedPosition(delay);
		// The strip's centre is a predicted position, so the enemies are tested at the same
		// moment. Friends are tested where they stand.
		const UnitList hit = CollectInStrip(someEnemies, centre, direction, halfLength, myWeapon.myStrikeWidth, delay);
		const UnitList hitFriends = CollectInStrip(someFriends, centre, direction, halfLength, myWeapon.myStrikeWidth, -1.0f);
		const f32 value = GetNetValue(hit, hitFriends);
		// Dropping the unit makes the next try take the next most valuable. It leaves only the
		// candidates and can still be hit by later strips.
		candidates.erase(candidates.begin() + std::ptrdiff_t(index));
		if (value > best)
		{
			best = value;
			aDirection = direction;
			aStart = centre - direction * halfLength;
		}
	}
	return best > 0.0f ? best : 0.0f;
}

// Tries strips that join a fixed centre to the most valuable units. Targets are taken at their
// present positions, without the delay.
f32 PL_CAI_StrikeEvaluation::PrivLinePoint(const UnitList& someEnemies, const UnitList& someFriends, QC_Vector2f& aStart, QC_Vector2f& aDirection,
	const QC_Vector2f& aCentre, const QC_Vector2f& aPointA) const
{
	const f32 halfLength = myWeapon.myStrikeLength * 0.5f;
	// A lone enemy gives the strip its heading, while the strip stays centred on aCentre.
	if (someEnemies.size() == 1)
		return PrivLineAlong(*someEnemies.front(), aCentre, someEnemies, someFriends, aStart, aDirection);
	// Lines from the centre toward the most valuable units; a unit at the
	// centre gives no direction.
	UnitList targets = someEnemies;
	for (size_t i = 0; i < targets.size(); ++i)
	{
		if ((targets[i]->myPosition - aCentre).Length() < locNearCentre)
		{
			targets.erase(targets.begin() + std::ptrdiff_t(i));
			break;
		}
	}
	f32 best = -1.0f;
	for (s32 tries = 0; tries < locTries && !targets.empty(); ++tries)
	{
		const size_t index = locBestIndex(targets);
		const QC_Vector2f target = targets[index]->myPosition;
		QC_Vector2f direction = target - aCentre;
		direction.Normalize();
		// Centring between the two points lets one strip cover both while they are less than a
		// length apart: centre z 20, target z 60 and length 100 cover z -10 to 90.
		const QC_Vector2f middle = (aCentre + target) * 0.5f;
		const UnitList hit = CollectInStrip(someEnemies, middle, direction, halfLength, myWeapon.myStrikeWidth, -1.0f);
		const UnitList hitFriends = CollectInStrip(someFriends, middle, direction, halfLength, myWeapon.myStrikeWidth, -1.0f);
		const f32 value = GetNetValue(hit, hitFriends);
		targets.erase(targets.begin() + std::ptrdiff_t(index));
		if (value > best)
		{
			best = value;
			aDirection = direction;
			aStart = middle - direction * halfLength;
		}
	}
	if (aStart.x < 0.0f)
	{
		const f32 angle = QC_Random::GetFloat() * locStrikeTwoPi;
		aDirection = QC_Vector2f(std::sin(angle), std::cos(angle));
		aStart = aPointA - aDirection * halfLength;
	}
	return best > 0.0f ? best : 0.0f;
}

// Scores the strip centred between the two points and, if they are close, one starting at each of
// them, keeping the best.
f32 PL_CAI_StrikeEvaluation::PrivLineThrough(const UnitList& someEnemies, const UnitList& someFriends, QC_Vector2f& aStart, QC_Vector2f& aDirection,
	const QC_Vector2f& aPointA, const QC_Vector2f& aPointB) const
{
	const f32 length = myWeapon.myStrikeLength;
	const f32 halfLength = length * 0.5f;
	const f32 width = myWeapon.myStrikeWidth;
	QC_Vector2f direction = aPointB - aPointA;
	direction.Normalize();
	const QC_Vector2f middle = (aPointA + aPointB) * 0.5f;
	aStart = middle - direction * halfLength;
	aDirection = direction;
	f32 best = GetNetValue(CollectInStrip(someEnemies, middle, direction, halfLength, width, -1.0f),
		CollectInStrip(someFriends, middle, direction, halfLength, width, -1.0f));
	// With a length of 100, points 85 apart stop here and points 60 apart go on.
	if ((aPointA - aPointB).Length() > locOverlapFactor * length)
		return best;
	// Close points: a strip starting at either point may do better than the
	// one through both.
	const QC_Vector2f ends[2] = { aPointB, aPointA };
	// The first pass starts at B and runs back over A, the second starts at A and runs over B.
	// With A at z 20, B at z 80 and length 100 they cover 80 to -20 and 20 to 120, against 0 to
	// 100 for the strip through both.
	const f32 signs[2] = { -1.0f, 1.0f };
	for (s32 i = 0; i < 2; ++i)
	{
		const QC_Vector2f centre = ends[i] + direction * (halfLength * signs[i]);
		const f32 value = GetNetValue(CollectInStrip(someEnemies, centre, direction, halfLength, width, -1.0f),
			CollectInStrip(someFriends, centre, direction, halfLength, width, -1.0f));
		// Strict, so on equal values the strip through both points stays.
		if (value > best)
		{
			best = value;
			aStart = ends[i];
			aDirection = direction * signs[i];
		}
	}
	return best;
}
