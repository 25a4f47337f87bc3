// The mission state's target routines: which enemy the platoon fights,
// which of its units attack now, facing and in-range attacks, the unit a
// healer serves, the enemies that threaten the air, and the memory that
// keeps units from flipping between places.
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_Distance2D.h"
#include "PL_CAI_GameUnit.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_Platoon.h"
#include "PL_CAI_PlatoonUnit.h"
#include "PL_CAI_Platoon_State.h"
#include "PL_CAI_TerrainData.h"
#include "PL_CAI_TerrainQueryContext.h"
#include "PL_CAI_Type.h"
#include "PL_CAI_UnitStatistics.h"
#include "QC_Random.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Unit = PL_CAI_PlatoonUnit;

namespace
{
	// A unit whose maximum health is zero or less gets 0.0, which also keeps the division from
	// failing; among the enemies in OrderAttacks it then ranks as the weakest.
	f32 locHealthRatio(const PL_CAI_GameUnit& aUnit)
	{
		const s32 maximum = Unit::MaxHealth(aUnit);
		return maximum > 0 ? f32(Unit::Health(aUnit)) / f32(maximum) : 0.0f;
	}

	s32 locTargetsTargetClass(const PL_CAI_GameUnit& aUnit)
	{
		const PL_CAI_Type* type = Unit::Type(aUnit);
		return type ? type->myTargetClass : PL_CAI_Type::TARGET_NONE;
	}

	// The range test comes before the table lookup, so a target class outside the table never
	// indexes it. A shooter without a type hits nothing.
	bool locCanHit(const PL_CAI_GameUnit& aShooter, s32 aTargetClass)
	{
		const PL_CAI_Type* type = Unit::Type(aShooter);
		return type && aTargetClass >= 0 && aTargetClass < PL_CAI_Type::NUM_TARGET_CLASSES && type->myCanHitClassFlags[aTargetClass];
	}

	// A unit without a type gets -1, which matches neither the infantry test (0) nor the tank test
	// (2) in OrderAttacks.
	s32 locCategory(const PL_CAI_GameUnit& aUnit)
	{
		const PL_CAI_Type* type = Unit::Type(aUnit);
		return type ? type->myMetaCategory : -1;
	}

	// Where the unit stands for a test: its position when idle, else where
	// its order takes it.
	QC_Vector3f locStandPoint(const PL_CAI_GameUnit& aUnit)
	{
		return aUnit.myCurrentOrder == PL_CAI_BaseUnit::ORDER_IDLE ? Unit::Position(aUnit) : aUnit.myOrderPosition;
	}

	// Removes entry anIndex (the last entry moves into its place).
	void locDrop(std::vector<PL_CAI_GameUnit*>& someUnits, size_t anIndex)
	{
		someUnits[anIndex] = someUnits.back();
		someUnits.pop_back();
	}
}

// Yields 0 when there is no commander data, no statistics or no entry for the type, so callers
// can't tell an unknown type from one without fire power.
f32 PL_CAI_Platoon_State::TypeFirePower(const PL_CAI_GameUnit& aUnit) const
{
	const PL_CAI_UnitStatistics* statistics = myCommanderData ? myCommanderData->myUnitStatistics : nullptr;
	const PL_CAI_UnitStatistics::TypeEntry* entry = statistics ? statistics->GetType(Unit::TypeId(aUnit)) : nullptr;
	return entry ? entry->myWeightedFirePower : 0.0f;
}

bool PL_CAI_Platoon_State::LineTest(s32 aMovementClass, const QC_Vector3f& aFrom, const QC_Vector3f& aTo) const
{
	// The position map answers when the state has one. Otherwise a temporary map is built over the
	// terrain for this one test, with the commander's forbidden circles if there is commander
	// data.
	if (myPositionMap)
		return myPositionMap->LineTest(aMovementClass, aFrom, aTo);
	// Without terrain the answer is "no line", so callers leave units whose order depends on the
	// test as they are.
	if (!PL_CAI_TerrainData::ourInstance)
		return false;
	const PL_CAI_TerrainQueryContext context(
		PL_CAI_TerrainQueryContext::Source{ myCommanderData ? &myCommanderData->myForbiddenCircles : nullptr, PL_CAI_TerrainData::ourInstance },
		myGameWrapper ? myGameWrapper->GetGame() : nullptr);
	return PL_CAI_PlatoonPositions::ContextMap(context).LineTest(aMovementClass, aFrom, aTo);
}

// The first pass looks only at enemies that can hit the lead back, the second at whatever the lead
// can attack, so a harmless enemy is chosen only when no dangerous one is left. Within a pass the
// highest type fire power wins, and equal power goes to the lower health: of power 5 with health
// 80, power 5 with health 40 and power 3 with health 10, the second is taken.
PL_CAI_GameUnit* PL_CAI_Platoon_State::ChooseTarget(const std::vector<PL_CAI_GameUnit*>& someEnemies, const PL_CAI_GameUnit& aLead) const
{
	const s32 leadClass = locTargetsTargetClass(aLead);
	for (s32 pass = 0; pass < 2; ++pass)
	{
		PL_CAI_GameUnit* best = nullptr;
		// Starts below 0 so that an enemy whose type has no statistics, and thus power 0, can
		// still be chosen.
		f32 bestPower = -1.0f;
		s32 bestHealth = 1000000000;
		for (PL_CAI_GameUnit* enemy : someEnemies)
		{
			if (!enemy || !locCanHit(aLead, locTargetsTargetClass(*enemy)) || !aLead.CanAttack(u16(Unit::Id(*enemy))))
				continue;
			if (pass == 0 && !locCanHit(*enemy, leadClass))
				continue;
			const f32 power = TypeFirePower(*enemy);
			const s32 health = Unit::Health(*enemy);
			if (power > bestPower || (power == bestPower && health < bestHealth))
			{
				best = enemy;
				bestPower = power;
				bestHealth = health;
			}
		}
		if (best)
			return best;
	}
	return nullptr;
}

QC_Vector3f PL_CAI_Platoon_State::ChooseTargetFromLists(const QC_Vector3f& aDefault, const std::vector<PL_CAI_GameUnit*>& aFirst,
	const std::vector<PL_CAI_GameUnit*>& aSecond)
{
	if (aFirst.empty() && aSecond.empty())
	{
		// Only two empty lists clear the stored target. The later returns of aDefault leave the
		// previous target in place, so a caller must not read the default point as "no target".
		myTargetUnit = nullptr;
		myTargetUnitId = -1;
		return aDefault;
	}
	const PL_CAI_GameUnit* lead = myPlatoon && !myPlatoon->myUnitsToCommand.empty() ? myPlatoon->myUnitsToCommand[0] : nullptr;
	if (!lead)
		return aDefault;
	PL_CAI_GameUnit* p = aFirst.empty() ? nullptr : ChooseTarget(aFirst, *lead);
	PL_CAI_GameUnit* q = aSecond.empty() ? nullptr : ChooseTarget(aSecond, *lead);
	// Each list offers its own best enemy and the stronger type wins; on equal fire power the one
	// from aSecond is taken.
	PL_CAI_GameUnit* target = p && q ? (TypeFirePower(*p) > TypeFirePower(*q) ? p : q) : (p ? p : q);
	if (!target)
		return aDefault;
	myTargetUnit = target;
	myTargetUnitId = Unit::Id(*target);
	return Unit::Position(*target);
}

void PL_CAI_Platoon_State::OrderAttacks(std::vector<PL_CAI_GameUnit*>& someUnits, const std::vector<PL_CAI_GameUnit*>& someEnemies,
	const QC_Vector3f& aTarget, s32 aPathTestFlag)
{
	// A draw above 0.8 skips the call before anything has changed, so the units stay in the
	// caller's list and can still be given places.
	if (QC_Random::GetFloat() > 0.8f)
		return;
	if (someUnits.empty() || someEnemies.empty() || !myPlatoon)
		return;
	// An enemy counts when the game would take an attack at it from one of
	// the units.
	std::vector<PL_CAI_GameUnit*> enemies;
	for (PL_CAI_GameUnit* enemy : someEnemies)
		if (enemy && Unit::IsVisible(*enemy) && myPlatoon->AnyUnitCanHit(locTargetsTargetClass(*enemy)) &&
			std::any_of(someUnits.begin(), someUnits.end(), [enemy](const PL_CAI_GameUnit* aUnit) { return aUnit && aUnit->CanAttack(u16(Unit::Id(*enemy))); }))
			enemies.push_back(enemy);
	if (enemies.empty())
		return;

	const bool keepMovingFlag = myCommanderData && myCommanderData->myParameters.myAttackBehavior == 2;
	std::vector<PL_CAI_GameUnit*> attackers;
	// Runs from the back because locDrop moves the last entry into the gap; that entry has already
	// been looked at, so no unit is skipped.
	for (size_t k = someUnits.size(); k-- > 0;)
	{
		PL_CAI_GameUnit* unit = someUnits[k];
		const PL_CAI_Type* type = unit ? Unit::Type(*unit) : nullptr;
		const s32 movementClass = type ? type->myMovementClass : PL_CAI_Type::MOVEMENT_OTHER;
		// With both flags left false, as for a unit that is neither moving nor idle, the unit
		// leaves the list without an attack, so the caller won't give it a new place over its
		// present order.
		bool attackFlag = false;
		bool keepFlag = false;
		if (unit && unit->myCurrentOrder == PL_CAI_BaseUnit::ORDER_MOVING)
		{
			// With this behaviour a moving unit finishes its move. Otherwise it attacks only if
			// the line from its destination, not from where it is now, to aTarget is clear.
			if (keepMovingFlag)
				keepFlag = true;
			else
				attackFlag = LineTest(movementClass, unit->myDestination, aTarget);
			keepFlag = keepFlag || !attackFlag;
		}
		else if (unit && unit->myCurrentOrder == PL_CAI_BaseUnit::ORDER_IDLE)
		{
			// 0 lets idle units attack untested and 1 asks for a clear line from their position;
			// with another value they stay in the list.
			if (aPathTestFlag == 0)
				attackFlag = true;
			else if (aPathTestFlag == 1)
				attackFlag = LineTest(movementClass, Unit::Position(*unit), aTarget);
			keepFlag = !attackFlag;
		}
		if (keepFlag)
			continue;
		if (attackFlag)
			attackers.push_back(unit);
		locDrop(someUnits, k);
	}
	if (attackers.empty())
		return;

	// Each attacker's enemy; every one the same but among infantry only.
	std::vector<PL_CAI_GameUnit*> targets(attackers.size(), nullptr);
	const bool allInfantry = std::all_of(enemies.begin(), enemies.end(), [](const PL_CAI_GameUnit* e) { return locCategory(*e) == 0; });
	if (enemies.size() > 1 && allInfantry)
	{
		// Attackers pair off with enemies by index and the surplus all take the first: five
		// attackers against three enemies get 0, 1, 2, 0, 0.
		for (size_t k = 0; k < attackers.size(); ++k)
			targets[k] = enemies[k < enemies.size() ? k : 0];
	}
	else
	{
		PL_CAI_GameUnit* target = enemies.size() == 1 ? enemies[0] : nullptr;
		// Else the weakest tank, else the weakest enemy.
		for (s32 pass = 0; pass < 2 && !target; ++pass)
		{
			// Starts above a full health ratio of 1.0, so undamaged enemies qualify too. The tank
			// pass goes first: a tank at 0.9 is chosen over infantry at 0.2.
			f32 lowest = 2.0f;
			for (PL_CAI_GameUnit* enemy : enemies)
				if ((pass == 1 || locCategory(*enemy) == 2) && locHealthRatio(*enemy) < lowest)
				{
					lowest = locHealthRatio(*enemy);
					target = enemy;
				}
		}
		std::fill(targets.begin(), targets.end(), target);
	}
	// An attacker whose enemy the game would refuse keeps its squad's orders.
	for (size_t k = 0; k < attackers.size(); ++k)
	{
		if (targets[k] && attackers[k]->CanAttack(u16(Unit::Id(*targets[k]))))
			myPlatoon->IdleSquad(Unit::SquadId(*attackers[k]));
		else
			targets[k] = nullptr;
	}
	// Attack orders wait until the loop above has idled the squads. In a single loop, attackers
	// sharing a squad could have it idled after one of them had already received its order.
	for (size_t k = 0; k < attackers.size(); ++k)
		if (targets[k])
			attackers[k]->AttackOrder(*targets[k], false);
}

// Units that reach the target from their stand point leave the list, but only an idle one triggers
// an attack; one under another order just keeps it. Units out of range or without a clear line
// remain for the caller to place.
void PL_CAI_Platoon_State::AttackTargetInRange(PL_CAI_GameUnit& aTarget, std::vector<PL_CAI_GameUnit*>& someUnits)
{
	for (size_t k = someUnits.size(); k-- > 0;)
	{
		PL_CAI_GameUnit* unit = someUnits[k];
		const PL_CAI_Type* type = unit ? Unit::Type(*unit) : nullptr;
		if (!type)
			continue;
		const QC_Vector3f at = locStandPoint(*unit);
		if (!(PL_CAI_Distance2D(at, Unit::Position(aTarget)) < type->GetMaxRange()) || !LineTest(type->myMovementClass, at, Unit::Position(aTarget)))
			continue;
		if (unit->myCurrentOrder == PL_CAI_BaseUnit::ORDER_IDLE && myPlatoon)
			myPlatoon->AttackWithUnits(&aTarget);
		locDrop(someUnits, k);
	}
}

// Works like AttackTargetInRange without the range test: a clear line is enough to take a unit out
// of the list, and only idle ones are turned.
void PL_CAI_Platoon_State::FaceTowardsPoint(const QC_Vector3f& aPoint, std::vector<PL_CAI_GameUnit*>& someUnits)
{
	for (size_t k = someUnits.size(); k-- > 0;)
	{
		PL_CAI_GameUnit* unit = someUnits[k];
		const PL_CAI_Type* type = unit ? Unit::Type(*unit) : nullptr;
		if (!type || !LineTest(type->myMovementClass, locStandPoint(*unit), aPoint))
			continue;
		if (unit->myCurrentOrder == PL_CAI_BaseUnit::ORDER_IDLE && myPlatoon)
			myPlatoon->FaceSquadTowards(aPoint, unit);
		locDrop(someUnits, k);
	}
}

PL_CAI_GameUnit* PL_CAI_Platoon_State::ChooseUnitToHeal(std::vector<QC_Vector3f>& someHealers) const
{
	PL_CAI_GameUnit* best = nullptr;
	if (myCommanderData)
	{
		// A damaged unit within 150 scores below 1, so this start value shuts none of them out.
		f32 bestScore = 1.0f;
		std::vector<PL_CAI_GameUnit*> friends = myCommanderData->myOwnUnits;
		friends.insert(friends.end(), myCommanderData->myTeammateUnits.begin(), myCommanderData->myTeammateUnits.end());
		for (PL_CAI_GameUnit* friendUnit : friends)
		{
			if (!friendUnit || Unit::Health(*friendUnit) >= Unit::MaxHealth(*friendUnit))
				continue;
			for (const QC_Vector3f& healer : someHealers)
			{
				const f32 d = PL_CAI_Distance2D(healer, Unit::Position(*friendUnit));
				if (d > 150.0f)
					continue;
				// Low health and a short way both lower the score, and the lowest wins: half
				// health at 60 gives 0.2, while a fifth of health at 120 gives 0.16 and is served
				// first.
				const f32 score = locHealthRatio(*friendUnit) * d / 150.0f;
				if (score < bestScore)
				{
					bestScore = score;
					best = friendUnit;
				}
				// The first healer in the list within 150 settles the distance, even if a later
				// one is nearer, so the order of someHealers matters.
				break;
			}
		}
	}
	// The caller's list is emptied on every call, also when nobody needs healing.
	someHealers.clear();
	return best;
}

// Picks ground enemies that can hit air but neither ground nor infantry, from the visible and the
// remembered ones. It appends to anOut without clearing it.
void PL_CAI_Platoon_State::CollectAntiAirThreats(std::vector<PL_CAI_GameUnit*>& anOut) const
{
	if (!myCommanderData)
		return;
	std::vector<PL_CAI_GameUnit*> known = myCommanderData->myVisibleEnemies;
	known.insert(known.end(), myCommanderData->myRememberedEnemies.begin(), myCommanderData->myRememberedEnemies.end());
	for (PL_CAI_GameUnit* enemy : known)
	{
		const PL_CAI_Type* type = enemy ? Unit::Type(*enemy) : nullptr;
		if (type && type->myTargetClass == PL_CAI_Type::TARGET_GROUND && type->myCanHitClassFlags[PL_CAI_Type::TARGET_AIR] &&
			!type->myCanHitClassFlags[PL_CAI_Type::TARGET_GROUND] && !type->myCanHitClassFlags[PL_CAI_Type::TARGET_INFANTRY])
			anOut.push_back(enemy);
	}
}

// somePlaceIndex holds, for each unit, an index into somePlaceIds and may be rewritten. Returns
// true once the remembered places have taken over. Example: a squad remembered at place 7 is given
// 9; the first time its count becomes 1 and 9 stands, the second time it becomes 2 and the index
// is set back to that of 7.
bool PL_CAI_Platoon_State::StabiliseAssignments(const std::vector<s32>& somePlaceIds, const std::vector<PL_CAI_GameUnit*>& someUnits,
	std::vector<s32>& somePlaceIndex)
{
	// Records are keyed by squad id, despite the field's name, so units of one squad share a
	// record and its change count.
	auto keyOf = [](const PL_CAI_GameUnit* aUnit) { return aUnit ? Unit::SquadId(*aUnit) : -1; };
	auto recordOf = [this](s32 aKey) -> Assignment* {
		for (Assignment& a : myAssignments)
			if (a.myUnitId == aKey)
				return &a;
		return nullptr;
	};
	auto placeIdAt = [&somePlaceIds](s32 anIndex) { return anIndex >= 0 && size_t(anIndex) < somePlaceIds.size() ? somePlaceIds[size_t(anIndex)] : -1; };
	// A short list is filled with -1, which placeIdAt turns into place id -1, meaning no place.
	somePlaceIndex.resize(someUnits.size(), -1);

	// The memory holds only while the number of units matches, each unit has a record and each
	// offered place is remembered. Fewer places than before still pass.
	bool knownFlag = !myAssignments.empty() && myAssignments.size() == someUnits.size();
	for (s32 id : somePlaceIds)
		knownFlag = knownFlag && std::find(myRememberedPlaces.begin(), myRememberedPlaces.end(), id) != myRememberedPlaces.end();
	for (const PL_CAI_GameUnit* unit : someUnits)
		knownFlag = knownFlag && recordOf(keyOf(unit));
	// Anything new starts the memory over from the current assignment with all counts at 0, and
	// that assignment stands.
	if (!knownFlag)
	{
		myAssignments.clear();
		myRememberedPlaces = somePlaceIds;
		for (size_t u = 0; u < someUnits.size(); ++u)
			myAssignments.push_back({ placeIdAt(somePlaceIndex[u]), keyOf(someUnits[u]), 0 });
		return false;
	}

	// Counts are not lowered while the memory lasts, so after one unit has changed twice, later
	// calls keep restoring too.
	bool result = std::any_of(myAssignments.begin(), myAssignments.end(), [](const Assignment& a) { return a.myChangeCount > 1; });
	for (size_t u = 0; u < someUnits.size(); ++u)
	{
		Assignment* record = recordOf(keyOf(someUnits[u]));
		// The count rises only when the places differ, and the remembered place itself is not
		// updated. The record can't be null here, since knownFlag required one for each unit.
		if (record->myTargetId != placeIdAt(somePlaceIndex[u]) && ++record->myChangeCount > 1)
			result = true;
	}
	if (result)
		for (size_t u = 0; u < someUnits.size(); ++u)
		{
			// One restless unit restores the places of all. A remembered place that is not offered
			// this time leaves the unit with the index it was given.
			const auto found = std::find(somePlaceIds.begin(), somePlaceIds.end(), recordOf(keyOf(someUnits[u]))->myTargetId);
			if (found != somePlaceIds.end())
				somePlaceIndex[u] = s32(found - somePlaceIds.begin());
		}
	for (size_t r = myAssignments.size(); r-- > 0;)
	{
		const bool present = std::any_of(someUnits.begin(), someUnits.end(), [&](const PL_CAI_GameUnit* aUnit) { return keyOf(aUnit) == myAssignments[r].myUnitId; });
		if (!present)
		{
			myAssignments[r] = myAssignments.back();
			myAssignments.pop_back();
		}
	}
	return result;
}
