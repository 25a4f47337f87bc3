// The commander data's lookups, queries, strength sums and bookkeeping:
// what the platoons, the military brain, the managers and the bot player
// read and mark on the blackboard. Distances are in the ground plane
// (x, z); "near" is strictly closer than the given distance unless said.
#include "PL_CAI_CommanderAI_Data.h"

#include "PLCO_Map.h"
#include "PL_CAI_BotContainer.h"
#include "PL_CAI_CombatRatings.h"
#include "PL_CAI_GameObjectContainer.h"
#include "PL_CAI_GameUnit.h"
#include "PL_CAI_Platoon.h"
#include "PL_CAI_Type.h"
#include "PL_CAI_UnitView.h"
#include "PL_CAI_Zone.h"
#include "QC_Debug.h"
#include "QC_Random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
	constexpr f32 locLookupCloseToZoneMargin = 50.0f;
	// A plain distance, not a squared one; a zone at least this far away is not considered by the
	// closest search that uses it.
	constexpr f32 locLookupFarAway = 100000.0f;
	constexpr f32 locLookupCategory0Distance = 150.0f;

	f32 locLookupDistanceSquared(f32 anX, f32 aZ, f32 anOtherX, f32 anOtherZ)
	{
		const f32 dx = anX - anOtherX;
		const f32 dz = aZ - anOtherZ;
		return dx * dx + dz * dz;
	}

	f32 locLookupUnitDistanceSquared(const PL_CAI_GameUnit& aUnit, f32 anX, f32 aZ)
	{
		return locLookupDistanceSquared(PL_CAI_UnitView::X(aUnit), PL_CAI_UnitView::Z(aUnit), anX, aZ);
	}

	PL_CAI_Zone* locLookupZoneById(const std::vector<PL_CAI_Zone*>& someZones, s32 anId)
	{
		for (PL_CAI_Zone* zone : someZones)
		{
			if (zone->myId == anId)
				return zone;
		}
		return nullptr;
	}

	PL_CAI_GameUnit* locLookupUnitById(const std::vector<PL_CAI_GameUnit*>& someUnits, u16 anId)
	{
		for (PL_CAI_GameUnit* unit : someUnits)
		{
			if (PL_CAI_UnitView::Id(*unit) == anId)
				return unit;
		}
		return nullptr;
	}

	bool locLookupHasFortification(const std::vector<s32>& someIds, const PL_CAI_GameUnit& aUnit)
	{
		return std::find(someIds.begin(), someIds.end(), PL_CAI_UnitView::FortificationId(aUnit)) != someIds.end();
	}
}

PL_CAI_Zone* PL_CAI_CommanderAI_Data::GetVictorylocationIfCloseToPosition(f32 anX, f32 aZ) const
{
	// Zones are checked before perimeter points, so the log line appears just when the three lists
	// are empty, not when the position is merely far from them.
	if (myOwnVictoryLocations.empty() && myNeutralVictoryLocations.empty() && myEnemyVictoryLocations.empty())
	{
		QC_LOG("There are no VictoryLocations in this mission");
		return nullptr;
	}
	for (const PL_CAI_PerimeterPoint* point : myPerimeterPoints)
	{
		// The point's own radius plus the margin: a radius of 30 reaches 80, so 79 away is close
		// and exactly 80 is not. The first point in list order that reaches wins, even if a later
		// one is nearer, and its parent zone is the answer.
		const f32 reach = point->myRadius + locLookupCloseToZoneMargin;
		if (locLookupDistanceSquared(point->myPosition.x, point->myPosition.z, anX, aZ) < reach * reach)
			return point->myParent;
	}
	return nullptr;
}

PL_CAI_Zone* PL_CAI_CommanderAI_Data::GetVictoryLocationClosestToPosition(f32 anX, f32 aZ) const
{
	if (myOwnVictoryLocations.empty() && myNeutralVictoryLocations.empty() && myEnemyVictoryLocations.empty())
	{
		QC_LOG("There are no VictoryLocations in this mission");
		return nullptr;
	}
	PL_CAI_Zone* best = nullptr;
	f32 bestDistance = locLookupFarAway;
	for (const std::vector<PL_CAI_Zone*>* list : { &myOwnVictoryLocations, &myNeutralVictoryLocations, &myEnemyVictoryLocations })
	{
		for (PL_CAI_Zone* zone : *list)
		{
			// The root is needed because the starting limit is a plain distance. Equal distances
			// keep the earlier zone, so own comes before neutral and neutral before enemy. The
			// result is null when every zone is at or beyond the limit.
			const f32 distance = std::sqrt(locLookupDistanceSquared(zone->myPosition.x, zone->myPosition.z, anX, aZ));
			if (distance < bestDistance)
			{
				bestDistance = distance;
				best = zone;
			}
		}
	}
	return best;
}

PL_CAI_Zone* PL_CAI_CommanderAI_Data::FindVictoryLocation(s32 anId) const
{
	// If an id stood in more than one list, the own zone would be found first, then the neutral
	// one.
	if (PL_CAI_Zone* zone = FindOwnVictoryLocation(anId))
		return zone;
	if (PL_CAI_Zone* zone = FindNeutralVictoryLocation(anId))
		return zone;
	return FindEnemyVictoryLocation(anId);
}

PL_CAI_Zone* PL_CAI_CommanderAI_Data::FindOwnVictoryLocation(s32 anId) const { return locLookupZoneById(myOwnVictoryLocations, anId); }
PL_CAI_Zone* PL_CAI_CommanderAI_Data::FindNeutralVictoryLocation(s32 anId) const { return locLookupZoneById(myNeutralVictoryLocations, anId); }
PL_CAI_Zone* PL_CAI_CommanderAI_Data::FindEnemyVictoryLocation(s32 anId) const { return locLookupZoneById(myEnemyVictoryLocations, anId); }
PL_CAI_Zone* PL_CAI_CommanderAI_Data::FindNeutralLZZone(s32 anId) const { return locLookupZoneById(myNeutralLZZones, anId); }

PL_CAI_Zone* PL_CAI_CommanderAI_Data::ClosestVictoryLocation(f32 anX, f32 aZ, const std::vector<PL_CAI_Zone*>& someZones)
{
	PL_CAI_Zone* best = nullptr;
	f32 bestDistance = 0.0f;
	for (PL_CAI_Zone* zone : someZones)
	{
		const f32 distance = locLookupDistanceSquared(zone->myPosition.x, zone->myPosition.z, anX, aZ);
		// Squared distances are enough for comparing. The first zone is taken whatever its
		// distance, so unlike GetVictoryLocationClosestToPosition there is no upper limit, and
		// null means an empty list.
		if (!best || distance < bestDistance)
		{
			best = zone;
			bestDistance = distance;
		}
	}
	return best;
}

s32 PL_CAI_CommanderAI_Data::MaxPerimeterPointCount() const
{
	// Stays 0 without zones or when none has perimeter points.
	size_t count = 0;
	for (const std::vector<PL_CAI_Zone*>* list : { &myOwnVictoryLocations, &myEnemyVictoryLocations, &myNeutralVictoryLocations })
	{
		for (const PL_CAI_Zone* zone : *list)
			count = std::max(count, zone->myPerimeterPoints.size());
	}
	return s32(count);
}

s32 PL_CAI_CommanderAI_Data::CountFriendlyFortifications(const PL_CAI_PerimeterPoint& aPoint) const
{
	s32 count = 0;
	for (s32 id : aPoint.myFortificationIds)
	{
		// Asks per id whether some teammate holds it, so two units with the same fortification id
		// count once.
		const bool held = std::any_of(myTeammateFortifications.begin(), myTeammateFortifications.end(),
			[id](const PL_CAI_GameUnit* aUnit) { return PL_CAI_UnitView::FortificationId(*aUnit) == id; });
		if (held)
			++count;
	}
	return count;
}

// The index refers to the list as it stands now; it has to be looked up again after the perimeter
// points change. -1 means not found, so check it before indexing.
s32 PL_CAI_CommanderAI_Data::FindPerimeterPointIndex(s32 anId) const
{
	for (size_t i = 0; i < myPerimeterPoints.size(); ++i)
	{
		if (myPerimeterPoints[i]->myId == anId)
			return s32(i);
	}
	return -1;
}

PL_CAI_GameUnit* PL_CAI_CommanderAI_Data::FindUnit(u16 anId) const
{
	// Remembered enemies are not among these lists: an enemy that has gone out of sight is found
	// through FindEnemyUnit instead.
	for (const std::vector<PL_CAI_GameUnit*>* list :
		{ &myOwnUnits, &myVisibleEnemies, &myVisibleNeutrals, &myTeammateUnits, &myTeammateFortifications, &myEnemyFortifications })
	{
		if (PL_CAI_GameUnit* unit = locLookupUnitById(*list, anId))
			return unit;
	}
	return nullptr;
}

PL_CAI_GameUnit* PL_CAI_CommanderAI_Data::FindEnemyUnit(u16 anId) const
{
	// The visible entry is preferred, so a unit that stood in both lists is returned as seen now.
	if (PL_CAI_GameUnit* unit = locLookupUnitById(myVisibleEnemies, anId))
		return unit;
	return locLookupUnitById(myRememberedEnemies, anId);
}

PL_CAI_GameUnit* PL_CAI_CommanderAI_Data::FindOwnUnit(u16 anId) const
{
	return locLookupUnitById(myOwnUnits, anId);
}

PL_CAI_EnemyGroup* PL_CAI_CommanderAI_Data::FindEnemyGroupOfUnit(u16 anId) const
{
	for (const std::unique_ptr<PL_CAI_EnemyGroup>& group : myEnemyGroups)
	{
		// The group stays owned by myEnemyGroups, and the returned pointer is good as long as the
		// group remains there.
		for (const PL_CAI_GameUnit* unit : group->GetUnits())
		{
			if (PL_CAI_UnitView::Id(*unit) == anId)
				return group.get();
		}
	}
	return nullptr;
}

bool PL_CAI_CommanderAI_Data::UnitTouchesGroupCircle(const PL_CAI_EnemyGroup& aGroup, const PL_CAI_GameUnit& aUnit, f32 aRadius, f32 aCentreX,
	f32 aCentreZ)
{
	// The circle is widened by the grouping distance: a radius of 40 and a distance of 25 let a
	// unit in below 65. Units of another owner do not touch the group however near they are.
	const f32 reach = aGroup.GetGroupingDistance() + aRadius;
	return locLookupUnitDistanceSquared(aUnit, aCentreX, aCentreZ) < reach * reach && PL_CAI_UnitView::OwnerKey(aUnit) == aGroup.GetOwnerKey();
}

bool PL_CAI_CommanderAI_Data::UnitTouchesGroup(PL_CAI_EnemyGroup& aGroup, const PL_CAI_GameUnit& aUnit) const
{
	// Asks the group for its circle on each call; code that tests many units against one group can
	// fetch it once and call UnitTouchesGroupCircle.
	const PL_CAI_EnemyGroup::Circle circle = aGroup.GroupCircle();
	return UnitTouchesGroupCircle(aGroup, aUnit, circle.myRadius, circle.myX, circle.myZ);
}

PL_CAI_EnemyGroup* PL_CAI_CommanderAI_Data::FindEnemyGroupTouchingUnits(const std::vector<u16>& someIds) const
{
	PL_CAI_EnemyGroup* result = nullptr;
	for (const std::unique_ptr<PL_CAI_EnemyGroup>& group : myEnemyGroups)
	{
		for (u16 id : someIds)
		{
			const PL_CAI_GameUnit* unit = FindEnemyUnit(id);
			if (unit && UnitTouchesGroup(*group, *unit))
			{
				result = group.get();
				// Ends the ids for this group alone, and the outer loop goes on. With several
				// groups touched, the last in list order is therefore returned. Ids that match no
				// known enemy are passed over.
				break;
			}
		}
	}
	return result;
}

void PL_CAI_CommanderAI_Data::GetEnemyFortificationsInSet(std::vector<PL_CAI_GameUnit*>& aResult, const std::vector<s32>& someFortificationIds) const
{
	for (PL_CAI_GameUnit* unit : myEnemyFortifications)
	{
		// Appends without clearing, so what the caller already had in aResult stays in front.
		if (locLookupHasFortification(someFortificationIds, *unit))
			aResult.push_back(unit);
	}
}

void PL_CAI_CommanderAI_Data::GetFortificationsInSet(std::vector<PL_CAI_GameUnit*>& aResult, const std::vector<s32>& someFortificationIds) const
{
	// The size is remembered because aResult may arrive with entries, so being non-empty would not
	// tell whether an enemy was found. One enemy fortification in the set is enough to leave the
	// teammates' out.
	const size_t before = aResult.size();
	GetEnemyFortificationsInSet(aResult, someFortificationIds);
	if (aResult.size() != before)
		return;
	for (PL_CAI_GameUnit* unit : myTeammateFortifications)
	{
		if (locLookupHasFortification(someFortificationIds, *unit))
			aResult.push_back(unit);
	}
}

void PL_CAI_CommanderAI_Data::GetEnemyGroupsNear(std::vector<PL_CAI_EnemyGroup*>& aResult, f32 anX, f32 aZ, f32 aDistance) const
{
	for (const std::unique_ptr<PL_CAI_EnemyGroup>& group : myEnemyGroups)
	{
		// A group counts as soon as one unit has a path type other than MOVEMENT_OTHER. A group
		// without units has none and is skipped, which also keeps its centre from being asked for.
		const bool moves = std::any_of(group->GetUnits().begin(), group->GetUnits().end(),
			[](const PL_CAI_GameUnit* aUnit) { return PL_CAI_UnitView::PathType(*aUnit) != PL_CAI_Type::MOVEMENT_OTHER; });
		if (!moves)
			continue;
		const PL_CAI_EnemyGroup::Centre centre = group->GroupCentre();
		if (locLookupDistanceSquared(centre.myX, centre.myZ, anX, aZ) < aDistance * aDistance)
			aResult.push_back(group.get());
	}
}

void PL_CAI_CommanderAI_Data::GetCategory0EnemiesNear(std::vector<PL_CAI_GameUnit*>& aResult, f32 anX, f32 aZ) const
{
	// Visible and remembered enemies are both added with no check for repeats, so a unit in the
	// two lists would appear twice.
	for (const std::vector<PL_CAI_GameUnit*>* list : { &myVisibleEnemies, &myRememberedEnemies })
	{
		for (PL_CAI_GameUnit* unit : *list)
		{
			const PL_CAI_Type* type = PL_CAI_UnitView::Type(*unit);
			// A unit whose type is unknown is left out, as its category cannot be read.
			if (type && type->myMetaCategory == 0 && locLookupUnitDistanceSquared(*unit, anX, aZ) < locLookupCategory0Distance * locLookupCategory0Distance)
				aResult.push_back(unit);
		}
	}
}

void PL_CAI_CommanderAI_Data::GetEnemiesNear(std::vector<PL_CAI_GameUnit*>& aResult, f32 anX, f32 aZ, f32 aDistance) const
{
	for (const std::vector<PL_CAI_GameUnit*>* list : { &myVisibleEnemies, &myRememberedEnemies })
	{
		for (PL_CAI_GameUnit* unit : *list)
		{
			if (locLookupUnitDistanceSquared(*unit, anX, aZ) < aDistance * aDistance)
				aResult.push_back(unit);
		}
	}
}

void PL_CAI_CommanderAI_Data::GetEnemiesInCircles(std::vector<PL_CAI_GameUnit*>& aResult, const std::vector<PL_CAI_Simple_Zone>& someCircles) const
{
	for (PL_CAI_GameUnit* unit : myVisibleEnemies)
	{
		// Stopping at the first circle that fits adds a unit once even where circles overlap. The
		// edge counts as inside here, unlike the strict tests elsewhere, and a circle's myY holds
		// the ground plane's z. Remembered enemies are not considered.
		const bool inside = std::any_of(someCircles.begin(), someCircles.end(), [unit](const PL_CAI_Simple_Zone& aCircle) {
			return locLookupUnitDistanceSquared(*unit, aCircle.myX, aCircle.myY) <= aCircle.myRadius * aCircle.myRadius;
		});
		if (inside)
			aResult.push_back(unit);
	}
}

f32 PL_CAI_CommanderAI_Data::GetUnitStrength(const PL_CAI_GameUnit& aUnit) const
{
	return PL_CAI_CombatRatings::GetStrength(PL_CAI_CombatRatings::Describe(aUnit), myUnitStatistics);
}

f32 PL_CAI_CommanderAI_Data::EnemyGroupStrengthNear(f32 aRadius, f32 anX, f32 aZ) const
{
	// Starts at 1, so an empty area gives 1 and not 0.
	f32 strength = 1.0f;
	for (const std::unique_ptr<PL_CAI_EnemyGroup>& group : myEnemyGroups)
	{
		const PL_CAI_EnemyGroup::Centre centre = group->GroupCentre();
		// A group counts in full or not at all, by its centre: one centred just outside adds
		// nothing even if some of its units stand within the radius.
		if (locLookupDistanceSquared(centre.myX, centre.myZ, anX, aZ) < aRadius * aRadius)
			strength += group->GroupStrength();
	}
	return strength;
}

f32 PL_CAI_CommanderAI_Data::EnemyUnitStrengthNear(f32 aRadius, f32 anX, f32 aZ) const
{
	// The same base of 1 as for groups, but here units are measured one by one, so part of a group
	// can count. Remembered enemies add nothing.
	f32 strength = 1.0f;
	for (const PL_CAI_GameUnit* unit : myVisibleEnemies)
	{
		if (locLookupUnitDistanceSquared(*unit, anX, aZ) < aRadius * aRadius)
			strength += GetUnitStrength(*unit);
	}
	return strength;
}

void PL_CAI_CommanderAI_Data::ScatterPosition(f32& anX, f32& aZ) const
{
	const f32 factor = myParameters.myLeadSkillSuckageFactor;
	// Below 0.1 the position is left exactly as given, and no random number is drawn.
	if (factor < 0.1f)
		return;
	const PLCO_Map* map = PLCO_Map::GetInstance();
	if (!map)
		return;
	const s32* rectangle = map->GetPlayableArea();
	// The playable area is given in cells of 3 units, in the order min x, min z, max x, max z:
	// cell 10 lies at 30.
	const f32 minX = f32(rectangle[0]) * 3.0f, minZ = f32(rectangle[1]) * 3.0f;
	const f32 maxX = f32(rectangle[2]) * 3.0f, maxZ = f32(rectangle[3]) * 3.0f;
	// The distance is drawn once, and the loop then varies just the direction. Near an edge this
	// turns the offset inwards instead of shortening it; if 20 directions all fall outside, the
	// position stays unchanged.
	const f32 r = QC_Random::GetFloat() * factor;
	for (s32 i = 0; i < 20; ++i)
	{
		const f32 angle = QC_Random::GetFloat() * 2.0f * std::numbers::pi_v<f32>;
		const f32 x = anX + std::sin(angle) * r;
		const f32 z = aZ + std::cos(angle) * r;
		if (z > minZ && z < maxZ && x > minX && x < maxX)
		{
			anX = x;
			aZ = z;
			return;
		}
	}
}

void PL_CAI_CommanderAI_Data::StopAwaitingUnit(s32 aTypeId)
{
	for (size_t i = 0; i < myAwaitedUnitTypeIds.size(); ++i)
	{
		if (myAwaitedUnitTypeIds[i] == aTypeId)
		{
			// Removes a single entry by moving the last one into its place, so the order is not
			// kept: { 4, 7, 4, 9 } without 4 becomes { 9, 7, 4 }. The other 4 still stands for a
			// second unit on its way.
			myAwaitedUnitTypeIds[i] = myAwaitedUnitTypeIds.back();
			myAwaitedUnitTypeIds.pop_back();
			return;
		}
	}
}

bool PL_CAI_CommanderAI_Data::HasSupportWeapon(const char* aName) const
{
	// The name is tested first, so a null name gives false without touching the records.
	return aName && std::any_of(mySupportWeapons.begin(), mySupportWeapons.end(),
		[aName](const PL_CAI_SupportWeaponRecord& aRecord) { return aRecord.myName == aName; });
}

void PL_CAI_CommanderAI_Data::SupportWeaponReady(u32 aTypeHash)
{
	for (PL_CAI_SupportWeaponRecord& record : mySupportWeapons)
	{
		// Records sharing the hash are marked together, and an unknown hash changes nothing.
		if (record.myNameHash == aTypeHash)
			record.myReadyFlag = true;
	}
}

void PL_CAI_CommanderAI_Data::SupportWeaponNotUsed(u32 aTypeHash)
{
	for (PL_CAI_SupportWeaponRecord& record : mySupportWeapons)
	{
		if (record.myNameHash == aTypeHash)
			record.myInUseFlag = false;
	}
}

void PL_CAI_CommanderAI_Data::SupportWeaponUsed(u32 aTypeHash)
{
	for (PL_CAI_SupportWeaponRecord& record : mySupportWeapons)
	{
		if (record.myNameHash == aTypeHash)
		{
			record.myInUseFlag = true;
			record.myReadyFlag = false;
		}
	}
}

void PL_CAI_CommanderAI_Data::SetAllowedTAZones(const std::vector<PL_CAI_Simple_Zone>& someCircles)
{
	// Replaces the former circles as a whole, so an empty list removes them.
	myParameters.myAllowedTAZones = someCircles;
}

void PL_CAI_CommanderAI_Data::UpdateTacticalAidWait()
{
	// The bot container's per-team value table and its flagged entries are
	// not kept yet: with no value above 100000 the flag stays as it is.
}

void PL_CAI_CommanderAI_Data::RaisePeakPlatoonStrength()
{
	// The cast gives null both when there is no container and when it is of another kind; the call
	// then does nothing.
	if (PL_CAI_BotContainer* bots = dynamic_cast<PL_CAI_BotContainer*>(PL_AIPlayerContainer::ourInstance))
		bots->RaisePeakPlatoonStrength(StrongestPlatoonStrength());
}

f32 PL_CAI_CommanderAI_Data::StrongestPlatoonStrength() const
{
	f32 strongest = 0.0f;
	for (const std::unique_ptr<PL_CAI_Platoon>& platoon : myPlatoons)
	{
		f32 strength = 0.0f;
		// Empty unit slots count as 0, and so does a bot without platoons.
		for (const PL_CAI_GameUnit* unit : platoon->myUnits)
			strength += unit ? GetUnitStrength(*unit) : 0.0f;
		strongest = std::max(strongest, strength);
	}
	return strongest;
}

PL_CAI_Platoon* PL_CAI_CommanderAI_Data::FindPlatoon(u16 anId) const
{
	for (const std::unique_ptr<PL_CAI_Platoon>& platoon : myPlatoons)
	{
		// Compared as u16, so a platoon id outside that range is cut down first: -1 would match
		// 65535.
		if (u16(platoon->GetId()) == anId)
			return platoon.get();
	}
	return nullptr;
}

PL_CAI_Platoon* PL_CAI_CommanderAI_Data::FindPlatoonOfUnit(const PL_CAI_GameUnit& aUnit) const
{
	for (const std::unique_ptr<PL_CAI_Platoon>& platoon : myPlatoons)
	{
		// Searches the platoon's id list, not its unit pointers. The id is narrowed to s16 to
		// match the stored form, so 40000 is looked for as -25536; without the cast, ids above
		// 32767 would not be found.
		if (std::find(platoon->myUnitsId.begin(), platoon->myUnitsId.end(), s16(aUnit.myId)) != platoon->myUnitsId.end())
			return platoon.get();
	}
	return nullptr;
}

void PL_CAI_CommanderAI_Data::ClearOrdersOfSquad(s32 aSquadId)
{
	for (PL_CAI_GameUnit* unit : myOwnUnits)
	{
		if (unit->mySquadId != aSquadId)
			continue;
		(void)unit->ClearOrders();
		// The idle state is written after ClearOrders, so it holds whatever that call leaves
		// behind or returns.
		unit->myStateText = "IDLE";
		unit->myStepCounter = 0;
		unit->myCurrentOrder = PL_CAI_BaseUnit::ORDER_IDLE;
	}
}

namespace
{
	// The state of the own unit's ability anAbilityId: the first special
	// ability of its type when that is it, else the second.
	void locSetAbilityState(PL_CAI_GameUnit* aUnit, s32 anAbilityId, s32 aState)
	{
		// An event for a unit that is not in the view, or has no type yet, is dropped without a
		// message.
		if (!aUnit || !aUnit->myType)
			return;
		// The hash is cast to s32 because ability ids arrive signed; a hash above 0x7fffffff
		// compares as the same negative number. Any other id sets the second ability's state,
		// without being compared with that ability's own hash.
		const s32 first = s32(aUnit->myType->myOffensiveAbility.myNameHash);
		if (first == anAbilityId)
			aUnit->mySpecialAbilityOffensiveReady = aState;
		else
			aUnit->mySpecialAbilityDefensiveReady = aState;
	}
}

// The unit is looked up in the bot's unit view, not in the own units the
// last step sorted: a unit made since then hears its ability events too.
void PL_CAI_CommanderAI_Data::SetSpecialAbilityPending(u16 aUnitId, s32 anAbilityId)
{
	// Without a unit view the null passes on to the helper, which ignores it; the two functions
	// below rely on the same.
	locSetAbilityState(myObjects ? myObjects->GetUnit(aUnitId) : nullptr, anAbilityId, PL_CAI_BaseUnit::ABILITY_PENDING);
}

void PL_CAI_CommanderAI_Data::SetSpecialAbilityResetting(u16 aUnitId, s32 anAbilityId)
{
	// A resetting ability is stored as unavailable, and stays so until another ability event for
	// it changes the state.
	locSetAbilityState(myObjects ? myObjects->GetUnit(aUnitId) : nullptr, anAbilityId, PL_CAI_BaseUnit::ABILITY_UNAVAILABLE);
}

void PL_CAI_CommanderAI_Data::SetSpecialAbilityReady(u16 aUnitId, s32 anAbilityId)
{
	locSetAbilityState(myObjects ? myObjects->GetUnit(aUnitId) : nullptr, anAbilityId, PL_CAI_BaseUnit::ABILITY_READY);
}
