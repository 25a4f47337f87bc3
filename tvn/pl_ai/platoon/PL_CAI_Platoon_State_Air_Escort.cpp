/*
 * Runs a helicopter escort by splitting the commanded units, at each ExecuteState, into those
 * waiting for a long reload and those ready to fight. Active units receive the attack orders,
 * while reloading ones are set to fire at will and pulled out of anti-air reach. UpdateEscort
 * first looks for anti-air threats close to a helicopter, then for enemies around the protected
 * point, and circles when there are neither. The split must come before UpdateEscort and
 * AvoidAntiAir, which both read the two lists.
 */
#include "PL_CAI_Platoon_State_Air_Escort.h"

#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_Distance2D.h"
#include "PL_CAI_ForbiddenCircles.h"
#include "PL_CAI_GameUnit.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_Platoon.h"
#include "PL_CAI_PlatoonUnit.h"
#include "PL_CAI_Type.h"
#include "PL_CAI_Zone.h"

#include <algorithm>
#include <cmath>

namespace Unit = PL_CAI_PlatoonUnit;

namespace
{
	s32 locEscortTargetClass(const PL_CAI_GameUnit& aUnit)
	{
		const PL_CAI_Type* type = Unit::Type(aUnit);
		return type ? type->myTargetClass : PL_CAI_Type::TARGET_GROUND;
	}

	// Gives 0 for a unit without a type or best shooter. Since the hunt test is strict, such a
	// unit is never near enough to be hunted.
	f32 locReach(const PL_CAI_GameUnit& aUnit)
	{
		const PL_CAI_Type* type = Unit::Type(aUnit);
		return type && type->GetBestShooter() ? type->GetMaxRange() : 0.0f;
	}

	// Can hit aircraft but not ground units.
	bool locIsAntiAir(const PL_CAI_GameUnit& aUnit)
	{
		const PL_CAI_Type* type = Unit::Type(aUnit);
		return type && type->myCanHitClassFlags[PL_CAI_Type::TARGET_AIR] && !type->myCanHitClassFlags[PL_CAI_Type::TARGET_GROUND];
	}

	bool locIsHelicopter(const PL_CAI_GameUnit& aUnit)
	{
		const PL_CAI_Type* type = Unit::Type(aUnit);
		return type && type->myTargetClass == PL_CAI_Type::TARGET_AIR && type->myMovementClass == PL_CAI_Type::MOVEMENT_OTHER;
	}

	// Keeps the order of the remaining units. The predicate gets a dereferenced pointer, so the
	// list must hold no null entries.
	template <typename Predicate>
	void locKeepOnly(std::vector<PL_CAI_GameUnit*>& someUnits, Predicate aPredicate)
	{
		someUnits.erase(std::remove_if(someUnits.begin(), someUnits.end(), [&](const PL_CAI_GameUnit* aUnit) { return !aPredicate(*aUnit); }),
			someUnits.end());
	}

	std::vector<u16> locIds(const std::vector<PL_CAI_GameUnit*>& someUnits)
	{
		std::vector<u16> ids;
		for (const PL_CAI_GameUnit* unit : someUnits)
			ids.push_back(u16(Unit::Id(*unit)));
		return ids;
	}
}

PL_CAI_Platoon_State_Air_Escort::PL_CAI_Platoon_State_Air_Escort(PL_CAI_GameWrapper* aGameWrapper, PL_CAI_Platoon* aPlatoon)
	: PL_CAI_Platoon_State(aGameWrapper, aPlatoon)
{
	// The platoon may be null here, in which case nothing is reserved.
	myReloadingUnits.reserve(aPlatoon ? aPlatoon->myUnits.size() : 0);
	myActiveUnits.reserve(aPlatoon ? aPlatoon->myUnits.size() : 0);
}

bool PL_CAI_Platoon_State_Air_Escort::IsReloading(const PL_CAI_GameUnit& aUnit, f32 aNow)
{
	const PL_CAI_Type* type = Unit::Type(aUnit);
	const PL_CAI_ShooterEntry* shooter = type ? type->GetBestShooter() : nullptr;
	if (aUnit.mySpecialAbilityOffensiveReady == PL_CAI_BaseUnit::ABILITY_READY || !shooter || shooter->myReloadTime <= ourShortReload)
		return false;
	// With a reload time of 15 and a last shot at 100, the unit counts as reloading up to and
	// including 115. A reload time of exactly ourShortReload has already been ruled out above.
	return aUnit.myLastFireTime + shooter->myReloadTime >= aNow;
}

s32 PL_CAI_Platoon_State_Air_Escort::UpdateState()
{
	PL_CAI_Platoon& platoon = *myPlatoon;
	if (platoon.myMissionId == PL_CAI_Platoon::NO_MISSION)
		return SUBSTATE_NOTHING;
	if (IsAnyUnitForbidden())
		return SUBSTATE_BLOCKED;
	const PL_CAI_Mission& mission = platoon.myMission;
	f32 distance = 0.0f;
	f32 arrival = 0.0f;
	// The result is used as a game time, not a duration: the current time is subtracted at the
	// end. An arrival of 507 at time 501 leaves 6 seconds, which is within ourArrivalTime.
	if (mission.myTargetType == PL_CAI_Platoon::TARGET_ENEMY_GROUP)
		arrival = platoon.GetEnemyGroupTravelTime(mission, distance);
	else if (mission.myTargetType == PL_CAI_Platoon::TARGET_ZONE)
	{
		// A zone that can't be found keeps the platoon moving, so it still circles through
		// UpdateEscortState.
		const PL_CAI_Zone* zone = FindMissionZone();
		if (!zone)
			return SUBSTATE_MOVING;
		// Without commanded units the arrival is the game time 2001 and the
		// distance does not count.
		arrival = platoon.GetZoneArrival(*zone, mission.myMissionType, distance);
	}
	else
		return SUBSTATE_MOVING;
	return GetArrivalSubState(distance, arrival - Unit::Now(), ourArrivalTime, ourArrivalDistance);
}

bool PL_CAI_Platoon_State_Air_Escort::ExecuteState()
{
	myReloadingUnits.clear();
	myActiveUnits.clear();
	const f32 now = Unit::Now();
	for (PL_CAI_GameUnit* unit : myPlatoon->myUnitsToCommand)
		(IsReloading(*unit, now) ? myReloadingUnits : myActiveUnits).push_back(unit);
	// Sent before the switch, so reloading units get it in whatever sub-state the platoon is.
	if (!myReloadingUnits.empty() && myGameWrapper)
		(void)myGameWrapper->FireAtWill(locIds(myReloadingUnits));

	switch (myCurrentSubState)
	{
	case SUBSTATE_MOVING:
		ResetTarget();
		UpdateEscortState(1);
		break;
	case SUBSTATE_EXECUTING:
		EnterExecutingForm();
		UpdateEscort();
		break;
	default:
		ExecuteNothingForm();
		break;
	}
	return true;
}

void PL_CAI_Platoon_State_Air_Escort::PrivCollectAreaEnemies(std::vector<PL_CAI_GameUnit*>& anOut) const
{
	if (!myCommanderData)
		return;
	const PL_CAI_Mission& mission = myPlatoon->myMission;
	if (mission.myTargetType == PL_CAI_Platoon::TARGET_ENEMY_GROUP)
	{
		// Only the first listed target unit marks the group's place. If it is unknown, or the list
		// is empty, no enemies are collected.
		const PL_CAI_GameUnit* first =
			mission.myTargetUnitCount > 0 ? Unit::FindAnyUnit(*myCommanderData, mission.myTargetUnitIds[0]) : nullptr;
		if (first)
		{
			const QC_Vector3f p = Unit::Position(*first);
			myCommanderData->GetEnemiesNear(anOut, p.x, p.z, ourCoverRadius);
		}
		return;
	}
	if (mission.myTargetType != PL_CAI_Platoon::TARGET_ZONE)
		return;
	std::vector<PL_CAI_Simple_Zone> circles;
	// The own unit to support is the one the position report named.
	if (const PL_CAI_GameUnit* supported = Unit::FindAnyUnit(*myCommanderData, mission.mySupportReportValue))
	{
		const QC_Vector3f p = Unit::Position(*supported);
		circles.push_back({ p.x, p.z, ourCoverRadius });
	}
	else if (mission.mySupportPosition[0] >= 0.0f)
		circles.push_back({ mission.mySupportPosition[0], mission.mySupportPosition[1], ourCoverRadius });
	// The zone's sub-areas are added to the support circle and do not replace it, so enemies near
	// either one are collected.
	if (const PL_CAI_Zone* zone = Unit::FindZone(*myCommanderData, mission.myTargetId))
	{
		for (const PL_CAI_PerimeterPoint& area : zone->myPerimeterPoints)
			circles.push_back({ area.myPosition.x, area.myPosition.z, area.myRadius });
	}
	myCommanderData->GetEnemiesInCircles(anOut, circles);
}

void PL_CAI_Platoon_State_Air_Escort::UpdateEscort()
{
	std::vector<PL_CAI_GameUnit*> enemies;
	CollectAntiAirThreats(enemies);
	std::vector<PL_CAI_GameUnit*> helicopters;
	for (PL_CAI_GameUnit* unit : myPlatoon->myUnitsToCommand)
	{
		if (locIsHelicopter(*unit))
			helicopters.push_back(unit);
	}
	// Walking backwards makes the swap with the last entry sound: whatever moves into slot i has
	// already passed the test. With three enemies, dropping number 1 moves number 2 there, which
	// was checked first. The order of the list is not kept.
	for (size_t i = enemies.size(); i-- > 0;)
	{
		const QC_Vector3f p = Unit::Position(*enemies[i]);
		// An enemy with a reach of 100 is hunted when a helicopter is nearer than 120. Reloading
		// helicopters count too, though they do not join the attack.
		const f32 reach = ourHuntFactor * locReach(*enemies[i]);
		const bool nearFlag = std::any_of(helicopters.begin(), helicopters.end(),
			[&](const PL_CAI_GameUnit* aHelicopter) { return PL_CAI_Distance2D(Unit::Position(*aHelicopter), p) < reach; });
		if (!nearFlag)
		{
			enemies[i] = enemies.back();
			enemies.pop_back();
		}
	}
	if (!enemies.empty())
	{
		// The attack must be ordered first, because AvoidAntiAir may remove entries from the same
		// list.
		EngageEnemies(enemies, myActiveUnits);
		AvoidAntiAir(enemies);
		return;
	}

	PrivCollectAreaEnemies(enemies);
	locKeepOnly(enemies, [](const PL_CAI_GameUnit& anEnemy) { return locEscortTargetClass(anEnemy) != PL_CAI_Type::TARGET_AIR; });
	// One anti-air enemy in the area is enough to drop the others, so the active units deal with
	// it before any other target.
	if (std::any_of(enemies.begin(), enemies.end(), [](const PL_CAI_GameUnit* anEnemy) { return locIsAntiAir(*anEnemy); }))
		locKeepOnly(enemies, locIsAntiAir);
	if (enemies.empty())
	{
		UpdateEscortState(0);
		return;
	}
	if (!myActiveUnits.empty())
	{
		// The first active unit's type decides for all of them which classes can be hit.
		const PL_CAI_Type* attackerType = Unit::Type(*myActiveUnits.front());
		PL_CAI_GameUnit* target = nullptr;
		f32 best = 0.0f;
		for (PL_CAI_GameUnit* enemy : enemies)
		{
			// The class is range-checked below before it indexes the hit flags.
			const s32 targetClass = locEscortTargetClass(*enemy);
			if (!Unit::IsVisible(*enemy) || !attackerType || targetClass < 0 || targetClass >= PL_CAI_Type::NUM_TARGET_CLASSES ||
				!attackerType->myCanHitClassFlags[targetClass])
				continue;
			const f32 firePower = Unit::FirePower(*enemy);
			// Starting from 0 with a strict test, an enemy without fire power is never chosen, and
			// the earlier of two equals stays.
			if (firePower > best)
			{
				best = firePower;
				target = enemy;
			}
		}
		if (target)
		{
			const PL_CAI_Type* targetType = Unit::Type(*target);
			const bool infantryFlag = targetType && targetType->myMovementClass == PL_CAI_Type::MOVEMENT_INFANTRY;
			for (PL_CAI_GameUnit* unit : myActiveUnits)
			{
				// Infantry is attacked by position and without the CanAttack test; other targets
				// get a unit order from those units that can attack them.
				if (infantryFlag)
					unit->AttackPosition(Unit::Position(*target));
				else if (unit->CanAttack(u16(target->myId)))
					unit->AttackOrder(*target, true);
			}
		}
	}
	// The attack is already ordered, so the list can be narrowed to the enemies to be avoided.
	locKeepOnly(enemies, locIsAntiAir);
	if (!enemies.empty())
		AvoidAntiAir(enemies);
}

void PL_CAI_Platoon_State_Air_Escort::AvoidAntiAir(std::vector<PL_CAI_GameUnit*>& someThreats)
{
	// Returns before filtering, so the caller's list is left as it was.
	if (myReloadingUnits.empty())
		return;
	locKeepOnly(someThreats, [](const PL_CAI_GameUnit& anEnemy) {
		const PL_CAI_Type* type = Unit::Type(anEnemy);
		return type && type->myCanHitClassFlags[PL_CAI_Type::TARGET_AIR];
	});
	if (someThreats.empty())
		return;
	// The circles have to be added before IsForbidden is asked below, or the new threats would not
	// count. A reach of 200 gives a circle of 220. Without a map view no circle is added.
	if (const PL_CAI_InfluenceMapView* view = myPlatoon->GetInfluenceMap())
	{
		for (const PL_CAI_GameUnit* threat : someThreats)
			AddFrameCircle(*view, PL_CAI_Type::TARGET_AIR, Unit::Position(*threat), ourAvoidFactor * locReach(*threat));
	}
	std::vector<PL_CAI_GameUnit*> endangered;
	for (PL_CAI_GameUnit* unit : myReloadingUnits)
	{
		const QC_Vector3f p = Unit::Position(*unit);
		// Only helicopters are pulled back; other reloading units keep their place.
		if (locIsHelicopter(*unit) && myPlatoon->IsForbidden(PL_CAI_Type::TARGET_AIR, p.x, p.z))
			endangered.push_back(unit);
	}
	if (!endangered.empty())
		RetreatFromForbiddenAreas(endangered);
}
