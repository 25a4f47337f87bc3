/*
 * Gathers enemy units into one cluster and answers how strong it is, where it stands and what it
 * can do. Units and their positions sit in parallel arrays that AddUnit extends together; the
 * geometry uses those stored positions, while headings, speeds and types are read from the units
 * through PL_CAI_UnitView on each call. GroupCircle is the one method here that marks the cache
 * valid: it runs GroupCentre, which fills centre and strength, and then adds the radius. The unit
 * pointers are dereferenced without a null check, so they must stay valid as long as the group is
 * asked.
 */
#include "PL_CAI_EnemyGroup.h"

#include "PL_CAI_CombatRatings.h"
#include "PL_CAI_Type.h"
#include "PL_CAI_UnitView.h"

#include <algorithm>
#include <cmath>

namespace
{
	constexpr f32 locGroupRadiusMargin = 8.0f;
	constexpr f32 locGroupRecentlySeen = 10.0f;
	constexpr s32 locGroundMapSide = 512;
	constexpr f32 locGroundMapCell = 3.0f;
}

PL_CAI_EnemyGroup::PL_CAI_EnemyGroup(const PL_CAI_GameUnit* aSeed, f32 anX, f32 aZ, f32 aSeedRadius, f32 aGroupingDistance,
	const PL_CAI_UnitStatistics* someStatistics)
	: myGroupingDistance(aGroupingDistance)
	, myId(ourNextId++)
	, myStatistics(someStatistics)
{
	AddUnit(aSeed, anX, aZ, aSeedRadius);
}

void PL_CAI_EnemyGroup::AddUnit(const PL_CAI_GameUnit* aUnit, f32 anX, f32 aZ, f32 aRadius)
{
	myUnits.push_back(aUnit);
	myPositions.push_back(Centre{ anX, aZ });
	myRadii.push_back(aRadius);
	myCacheValidFlag = false;
}

f32 PL_CAI_EnemyGroup::PrivRating(const PL_CAI_GameUnit& aUnit) const
{
	return PL_CAI_CombatRatings::GetStrength(PL_CAI_CombatRatings::Describe(aUnit), myStatistics);
}

PL_CAI_EnemyGroup::Centre PL_CAI_EnemyGroup::GroupCentre()
{
	if (myCacheValidFlag)
		return myCentre;
	f32 total = 0.0f;
	f32 x = 0.0f;
	f32 z = 0.0f;
	for (size_t i = 0; i < myUnits.size(); ++i)
	{
		// Stronger units pull the centre towards them: ratings 3 and 1 at x 0 and 40 give 40 / 4 =
		// 10, not the plain mean of 20.
		const f32 rating = PrivRating(*myUnits[i]);
		total += rating;
		x += myPositions[i].myX * rating;
		z += myPositions[i].myZ * rating;
	}
	if (total > 0.0f)
		myCentre = Centre{ x / total, z / total };
	else
	{
		// Units that all rate 0 (or none): the plain mean, not a division
		// by zero.
		Centre mean;
		for (const Centre& position : myPositions)
		{
			mean.myX += position.myX;
			mean.myZ += position.myZ;
		}
		if (!myPositions.empty())
		{
			mean.myX /= f32(myPositions.size());
			mean.myZ /= f32(myPositions.size());
		}
		myCentre = mean;
	}
	// The strength is kept here for GroupCircle, but the cache stays invalid because the radius
	// has not been worked out yet.
	myStrength = total;
	return myCentre;
}

PL_CAI_EnemyGroup::Circle PL_CAI_EnemyGroup::GroupCircle()
{
	if (myCacheValidFlag)
		return Circle{ myCentre.myX, myCentre.myZ, myRadius };
	const Centre centre = GroupCentre();
	f32 radius = 0.0f;
	for (const Centre& position : myPositions)
	{
		const f32 dx = position.myX - centre.myX;
		const f32 dz = position.myZ - centre.myZ;
		// The margin is added inside the maximum, so a lone unit gives a radius of 8 and an empty
		// group keeps 0.
		radius = std::max(radius, std::sqrt(dx * dx + dz * dz) + locGroupRadiusMargin);
	}
	myRadius = radius;
	myCacheValidFlag = true;
	return Circle{ centre.myX, centre.myZ, radius };
}

f32 PL_CAI_EnemyGroup::GroupStrength()
{
	if (myCacheValidFlag)
		return myStrength;
	f32 total = 0.0f;
	for (const PL_CAI_GameUnit* unit : myUnits)
		total += PrivRating(*unit);
	myStrength = total;
	return total;
}

f32 PL_CAI_EnemyGroup::GroupStrengthAgainst(s32 aKind) const
{
	// aKind indexes the type's flag array below, so it is checked before the loop.
	if (aKind < 0 || aKind >= PL_CAI_Type::NUM_TARGET_CLASSES)
		return 0.0f;
	f32 total = 0.0f;
	for (const PL_CAI_GameUnit* unit : myUnits)
	{
		const PL_CAI_Type* type = PL_CAI_UnitView::Type(*unit);
		// A unit counts with its full rating in each class it can hit, so the sums over the
		// classes can exceed GroupStrength.
		if (type && type->myCanHitClassFlags[aKind])
			total += PrivRating(*unit);
	}
	return total;
}

PL_CAI_EnemyGroup::Heading PL_CAI_EnemyGroup::GroupHeading() const
{
	Heading heading;
	if (myUnits.empty())
		return heading;
	for (const PL_CAI_GameUnit* unit : myUnits)
	{
		// Sine and cosine are averaged instead of the angles, so two headings just either side of
		// a full turn do not average to the opposite direction. The result is not normalised:
		// units facing opposite ways cancel towards (0, 0).
		heading.mySin += std::sin(PL_CAI_UnitView::Heading(*unit));
		heading.myCos += std::cos(PL_CAI_UnitView::Heading(*unit));
	}
	heading.mySin /= f32(myUnits.size());
	heading.myCos /= f32(myUnits.size());
	return heading;
}

f32 PL_CAI_EnemyGroup::GroupMeanSpeed() const
{
	if (myUnits.empty())
		return 0.0f;
	f32 total = 0.0f;
	for (const PL_CAI_GameUnit* unit : myUnits)
		total += PL_CAI_UnitView::Speed(*unit);
	return total / f32(myUnits.size());
}

f32 PL_CAI_EnemyGroup::GroupLargestRange() const
{
	f32 range = 0.0f;
	for (const PL_CAI_GameUnit* unit : myUnits)
	{
		if (const PL_CAI_Type* type = PL_CAI_UnitView::Type(*unit))
			range = std::max(range, type->myMaxRange);
	}
	return range;
}

bool PL_CAI_EnemyGroup::GroupHasHoverUnitInForest(const u8* aGroundMap) const
{
	if (!aGroundMap)
		return false;
	for (size_t i = 0; i < myUnits.size(); ++i)
	{
		if (PL_CAI_UnitView::PathType(*myUnits[i]) != PL_CAI_Type::MOVEMENT_AMPHIBIOUS)
			continue;
		const f32 column = myPositions[i].myX / locGroundMapCell;
		const f32 row = myPositions[i].myZ / locGroundMapCell;
		// The negated form also skips a NaN position. For x 100 and z 7 the column is 33 and the
		// row 2, so the byte read is 2 x 512 + 33 = 1057.
		if (!(column >= 0.0f && column < f32(locGroundMapSide)) || !(row >= 0.0f && row < f32(locGroundMapSide)))
			continue;
		if (aGroundMap[size_t(s32(row)) * locGroundMapSide + size_t(s32(column))] & 0x80)
			return true;
	}
	return false;
}

bool PL_CAI_EnemyGroup::GroupHasPathType3() const
{
	for (const PL_CAI_GameUnit* unit : myUnits)
	{
		if (PL_CAI_UnitView::PathType(*unit) == PL_CAI_Type::MOVEMENT_OTHER)
			return true;
	}
	return false;
}

bool PL_CAI_EnemyGroup::GroupIsAllPathType3() const
{
	// An empty group answers true, and a unit without a type counts as a match because PathType
	// gives MOVEMENT_OTHER for it.
	for (const PL_CAI_GameUnit* unit : myUnits)
	{
		if (PL_CAI_UnitView::PathType(*unit) != PL_CAI_Type::MOVEMENT_OTHER)
			return false;
	}
	return true;
}

bool PL_CAI_EnemyGroup::GroupSeenRecently(f32 aNow) const
{
	for (const PL_CAI_GameUnit* unit : myUnits)
	{
		if (PL_CAI_UnitView::HasBeenSeen(*unit) && aNow - PL_CAI_UnitView::LastSeenTime(*unit) < locGroupRecentlySeen)
			return true;
	}
	return false;
}

bool PL_CAI_EnemyGroup::GroupHasFlaggedUnit(f32 aNow) const
{
	for (const PL_CAI_GameUnit* unit : myUnits)
	{
		const PL_CAI_Type* type = PL_CAI_UnitView::Type(*unit);
		if (!type || !type->myHasShooterFlag || type->myBestShooterIndex < 0 || size_t(type->myBestShooterIndex) >= type->myShooters.size())
			continue;
		const PL_CAI_ShooterEntry& weapon = type->myShooters[size_t(type->myBestShooterIndex)];
		// The time of one full magazine plus its reload: 4 s reload, 0.5 s per shot and 6 shots
		// give 7 s, so at time 100 a unit that last fired at 95 still counts.
		const f32 cycle = weapon.myReloadTime + weapon.myFireRate * f32(weapon.myMagazineCapacity);
		if (PL_CAI_UnitView::LastFireTime(*unit) >= aNow - cycle)
			return true;
	}
	return false;
}

f32 PL_CAI_EnemyGroup::GroupViewRange() const
{
	f32 range = 0.0f;
	for (const PL_CAI_GameUnit* unit : myUnits)
	{
		if (const PL_CAI_Type* type = PL_CAI_UnitView::Type(*unit))
			range = std::max(range, type->myViewRange);
	}
	return range;
}

s32 PL_CAI_EnemyGroup::GetOwnerKey() const
{
	return myUnits.empty() ? -1 : PL_CAI_UnitView::OwnerKey(*myUnits.front());
}
