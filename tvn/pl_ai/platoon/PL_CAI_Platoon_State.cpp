/*
 * Runs one update of a platoon's mission on behalf of whichever derived state the platoon has.
 * Init binds the state to platoon, commander data and kind. Run then refreshes what a decision
 * needs (enemy records, the platoon's strength, the target pointer), asks the derived class for a
 * sub-state through UpdateState, and lets ExecuteState give the orders. Two ability passes follow,
 * reading the orders that step has left on the units. UpdateMovingState is a ready-made moving
 * step for derived classes: it turns the mission's target into places around a centre and sends
 * units there through the platoon.
 */
#include "PL_CAI_Platoon_State.h"

#include "PLCO_IGame.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_GameUnit.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_Platoon.h"
#include "PL_CAI_PlatoonStateHelpers.h"
#include "PL_CAI_PlatoonUnit.h"
#include "PL_CAI_Type.h"
#include "PL_CAI_UnitStatistics.h"
#include "PL_CAI_Zone.h"
#include "QC_Debug.h"

#include <algorithm>
#include <cmath>

namespace Unit = PL_CAI_PlatoonUnit;

PL_CAI_Platoon_State::PL_CAI_Platoon_State(PL_CAI_GameWrapper* aGameWrapper, PL_CAI_Platoon* aPlatoon)
	: myPlatoon(aPlatoon)
	, myGameWrapper(aGameWrapper)
{
	myEnemyRecords.reserve(20);
}

// Clears the idle mark, so a creator that wants it must set it after this call. Fields not
// assigned here, such as the first flag and the counters, keep the values they had before.
bool PL_CAI_Platoon_State::Init(PL_CAI_Platoon* aPlatoon, PL_CAI_CommanderAI_Data* aCommanderData, s32 aKind)
{
	myPlatoon = aPlatoon;
	myCommanderData = aCommanderData;
	myKind = aKind;
	myIdleMark = false;
	myCurrentSubState = SUBSTATE_NOTHING;
	myPreviousSubState = SUBSTATE_NOTHING;
	myTargetSubAreaIndex = -1;
	myTargetUnit = nullptr;
	myTargetUnitId = -1;
	myReferenceValue = -1.0f;
	const PL_CAI_Mission& mission = aPlatoon->myMission;
	// A platoon without a mission has no zone.
	myZoneId = aPlatoon->myMissionId != PL_CAI_Platoon::NO_MISSION && mission.myTargetType == PL_CAI_Platoon::TARGET_ZONE ? mission.myTargetId : -1;
	myAssignments.clear();
	myAssignments.reserve(10);
	myRememberedUnits.clear();
	myRememberedUnits.reserve(5);
	return true;
}

void PL_CAI_Platoon_State::ResetTarget()
{
	myTargetSubAreaIndex = -1;
	myTargetUnitId = -1;
	myTargetUnit = nullptr;
}

void PL_CAI_Platoon_State::RefreshGroupTarget()
{
	PL_CAI_PlatoonStateHelpers::RefreshEscortSupport(*this);
}

// The order of steps matters: records, strength and target are brought up to date before
// UpdateState, so the derived class decides on this update's figures.
bool PL_CAI_Platoon_State::Run()
{
	PL_CAI_Platoon& platoon = *myPlatoon;
	RefreshGroupTarget();

	myEnemyRecords.clear();
	const PL_CAI_UnitStatistics* statistics = myCommanderData ? myCommanderData->myUnitStatistics : nullptr;
	for (const PL_CAI_GameUnit* enemy : platoon.myEnemiesNear)
	{
		const PL_CAI_UnitStatistics::TypeEntry* entry = statistics ? statistics->GetType(Unit::TypeId(*enemy)) : nullptr;
		EnemyRecord record;
		record.myUnitId = s16(Unit::Id(*enemy));
		record.myFirePower = entry ? entry->myWeightedFirePower : 0.0f;
		// The 0.1 floor keeps a unit with no health left from giving a zero divisor. With
		// toughness 2 and health 50 the effort is 1 / 100 = 0.01, and fire power 30 then gives a
		// value of 0.3. An enemy whose type has no statistics entry gets 0 for all three figures
		// but still has a record.
		const f32 effortBase = (entry ? entry->myToughness : 0.0f) * std::max(f32(Unit::Health(*enemy)), 0.1f);
		record.myEffort = effortBase > 0.0f ? 1.0f / effortBase : 0.0f;
		record.myValue = record.myFirePower * record.myEffort;
		myEnemyRecords.push_back(record);
	}

	PL_CAI_PlatoonStrength& strength = platoon.myStrength;
	const f32 firePower = platoon.GetFirePowerSum();
	const f32 meanSquared = platoon.GetMeanSquaredFirePower();
	// A mean squared fire power of 400 and a sum of 60 give 24000; a desperation factor of 1.5
	// would raise that to 36000. Both strength fields below receive the scaled figure, while the
	// fire power field stays unscaled.
	f32 s = meanSquared * firePower;
	const PL_CAI_Mission& mission = platoon.myMission;
	// A defend mission of one of the platoon's own units (target kind 2).
	if (mission.myMissionType == PL_CAI_Platoon::MISSION_DEFEND && mission.myTargetType == 2 && platoon.HasUnitId(mission.myTargetId))
		s *= mission.myDesperationFactor;
	// Starts from a fresh struct, so a field not filled below falls back to its default rather
	// than keeping last update's figure.
	strength = PL_CAI_PlatoonStrength();
	strength.myMeanSquaredFirePower = meanSquared;
	strength.myStrength = s;
	strength.myRangeStrength = platoon.GetLongestRange() * firePower;
	strength.mySpeedStrength = platoon.GetSlowestSpeed() * firePower;
	strength.mySpeedToViewRatio = platoon.GetMeanSpeedToViewRatio();
	strength.myStrengthCopy = s;
	strength.myFirePower = firePower;

	// The id is what identifies the target between updates; the pointer is looked up again from it
	// each time. A target that is unknown or no longer visible is dropped before UpdateState can
	// use it.
	if (myTargetUnitId != -1)
	{
		PL_CAI_GameUnit* target = Unit::FindEnemyUnit(*myCommanderData, myTargetUnitId);
		if (target && Unit::IsVisible(*target))
			myTargetUnit = target;
		else
		{
			myTargetUnitId = -1;
			myTargetUnit = nullptr;
		}
	}

	// Must be saved before UpdateState's answer overwrites it, since comparing the two is how a
	// state notices that it has just entered a sub-state.
	myPreviousSubState = myCurrentSubState;
	myCurrentSubState = UpdateState();
	(void)ExecuteState();

	PrivSprintOutOfDanger();
	PrivUseOffensiveAbilities();
	return true;
}

void PL_CAI_Platoon_State::PrivSprintOutOfDanger()
{
	PL_CAI_Platoon& platoon = *myPlatoon;
	const auto ready = [](const PL_CAI_GameUnit& aUnit) {
		const PL_CAI_Type* type = Unit::Type(aUnit);
		return type && type->myDefensiveAbility.myKind == PL_CAI_SpecialAbility::KIND_MODE &&
			type->myDefensiveAbility.myMode == PL_CAI_SpecialAbility::MODE_INFANTRY_SPRINT &&
			aUnit.mySpecialAbilityDefensiveReady == PL_CAI_BaseUnit::ABILITY_READY;
	};
	// Walks a copy of the list, so the loop does not depend on the platoon's own list staying
	// unchanged while abilities are used.
	for (PL_CAI_GameUnit* unit : std::vector<PL_CAI_GameUnit*>(platoon.myUnitsToCommand))
	{
		const PL_CAI_Type* type = Unit::Type(*unit);
		if (!type || type->myTargetClass != PL_CAI_Type::TARGET_INFANTRY || unit->myCurrentOrder != PL_CAI_BaseUnit::ORDER_MOVING)
			continue;
		const QC_Vector3f position = Unit::Position(*unit);
		// Sprinting is only for a way out: the unit stands in a forbidden place and its
		// destination is free. A unit ordered from one forbidden place to another does not trigger
		// it.
		if (!platoon.IsForbidden(PL_CAI_Type::TARGET_INFANTRY, position.x, position.z) ||
			platoon.IsForbidden(PL_CAI_Type::TARGET_INFANTRY, unit->myOrderPosition.x, unit->myOrderPosition.z) || !ready(*unit))
			continue;
		// One squad member that is not ready holds back the whole squad.
		const s32 squad = Unit::SquadId(*unit);
		bool squadReadyFlag = true;
		for (const PL_CAI_GameUnit* member : platoon.myUnits)
			squadReadyFlag = squadReadyFlag && (Unit::SquadId(*member) != squad || ready(*member));
		if (!squadReadyFlag)
			continue;
		// Covers squad members among all the platoon's units, not just the commanded ones. The
		// type pointer can be used unchecked because ready, which needs a type, held for each
		// member of this squad.
		for (PL_CAI_GameUnit* member : platoon.myUnits)
		{
			if (Unit::SquadId(*member) == squad && myGameWrapper && myGameWrapper->GetGame())
				(void)myGameWrapper->GetGame()->UseSpecialAbility(myGameWrapper->GetPlayer(), member->myId, Unit::Type(*member)->myDefensiveAbility.myNameHash);
		}
	}
}

void PL_CAI_Platoon_State::PrivUseOffensiveAbilities()
{
	// The single-player AI (whose skill level the commander data does not
	// keep) leaves its abilities to the mission.
	if (!myCommanderData || myCommanderData->GetSetup().mySinglePlayerFlag)
		return;
	if (!myCommanderData->myParameters.myAICanUseOffensiveSpecialAbility || !myGameWrapper || !myGameWrapper->GetGame())
		return;
	for (PL_CAI_GameUnit* unit : myPlatoon->myUnits)
	{
		if (unit->myCurrentOrder != PL_CAI_BaseUnit::ORDER_ATTACKING || unit->mySpecialAbilityOffensiveReady != PL_CAI_BaseUnit::ABILITY_READY)
			continue;
		const PL_CAI_GameUnit* target = Unit::FindAnyUnit(*myCommanderData, unit->myTargetId);
		if (!target || !unit->ShouldUseOffensiveAbility(*target) || !unit->myType)
			continue;
		unit->mySpecialAbilityPendingFallbackTimestamp = Unit::Now();
		(void)myGameWrapper->GetGame()->UseSpecialAbilityOnUnit(myGameWrapper->GetPlayer(), unit->myId, unit->myType->myOffensiveAbility.myNameHash,
			target->myId);
	}
}

// The old target goes even when no order follows, as with a target type not handled here.
void PL_CAI_Platoon_State::UpdateMovingState()
{
	ResetTarget();
	const PL_CAI_Mission& mission = myPlatoon->myMission;
	switch (mission.myTargetType)
	{
	case PL_CAI_Platoon::TARGET_ZONE:
		if (const PL_CAI_Zone* zone = FindMissionZone())
			PrivMoveToSubAreas(*zone);
		return;
	case PL_CAI_Platoon::TARGET_POSITION:
		PrivCloseInOn(QC_Vector3f(mission.myTargetPosition[0], 0.0f, mission.myTargetPosition[1]));
		return;
	case PL_CAI_Platoon::TARGET_ENEMY_GROUP:
	{
		// The count comes from the mission, so it is clamped to the array's size before it bounds
		// the loop.
		const s32 count = std::clamp(mission.myTargetUnitCount, 0, s32(PL_CAI_Mission::MAX_TARGET_UNITS));
		for (s32 i = 0; i < count; ++i)
		{
			// The first id in list order that is still known decides the centre; the nearest unit
			// is not looked for.
			if (const PL_CAI_GameUnit* known = Unit::FindEnemyUnit(*myCommanderData, mission.myTargetUnitIds[i]))
			{
				PrivCloseInOn(Unit::Position(*known));
				return;
			}
		}
		for (s32 i = 0; i < 3; ++i)
			QC_LOG("*******************************************");
		QC_LOG("    ALL UNITS IN ENEMY GROUP ARE DEAD!     ");
		for (s32 i = 0; i < 3; ++i)
			QC_LOG("*******************************************");
		return;
	}
	default:
		return;
	}
}

f32 PL_CAI_Platoon_State::GetSubAreaNearRadius(f32 aRadius)
{
	// Radius 30 gives 25, radius 8 gives 5.
	return aRadius - 5.0f > 5.0f ? aRadius - 5.0f : 5.0f;
}

f32 PL_CAI_Platoon_State::GetCloseInNearRadius(f32 aRange)
{
	// Range 100 gives 20, range 30 is raised from 6 to 10, and range 300 is cut from 60 to 40.
	return std::clamp(aRange * 0.2f, 10.0f, 40.0f);
}

void PL_CAI_Platoon_State::PrivMoveToSubAreas(const PL_CAI_Zone& aZone)
{
	const PL_CAI_PositionSetup::Rule* setup = FindPositionSetup(2, 0, 5);
	if (!setup)
		return;
	// One list per sub-area; a zone may have any number of them.
	std::vector<std::vector<PL_CAI_GameUnit*>> groups(aZone.myPerimeterPoints.size());
	for (PL_CAI_GameUnit* unit : myPlatoon->myUnitsToCommand)
	{
		// A null unit or one without a nearest sub-area joins no group and so gets no order here.
		const s32 index = unit ? myPlatoon->FindNearestSubAreaForUnit(aZone, *unit) : -1;
		if (index >= 0 && size_t(index) < groups.size())
			groups[size_t(index)].push_back(unit);
	}
	for (size_t i = 0; i < groups.size(); ++i)
	{
		if (groups[i].empty())
			continue;
		const PL_CAI_PerimeterPoint& area = aZone.myPerimeterPoints[i];
		std::vector<QC_Vector2f> places;
		// Each group has its own search, so a failure leaves only that group without orders.
		if (!GetPositionsForUnits(groups[i], places, *setup, area.myPosition, 100.0f, GetSubAreaNearRadius(area.myRadius)))
			continue;
		PrivMoveToPlaces(groups[i], places);
	}
}

void PL_CAI_Platoon_State::PrivCloseInOn(const QC_Vector3f& aCentre)
{
	std::vector<PL_CAI_GameUnit*> far;
	for (PL_CAI_GameUnit* unit : myPlatoon->myUnitsToCommand)
	{
		if (!unit)
			continue;
		// Measures from where the unit was last ordered to go, not where it stands, so units
		// already on their way to a place near the centre are not sent again. Offsets of 90 and
		// 120 make exactly 150, which still counts as near.
		const f32 dx = unit->myOrderPosition.x - aCentre.x;
		const f32 dz = unit->myOrderPosition.z - aCentre.z;
		if (std::sqrt(dx * dx + dz * dz) > 150.0f)
			far.push_back(unit);
	}
	// The empty check also protects the far.front() call below.
	const PL_CAI_PositionSetup::Rule* setup = far.empty() ? nullptr : FindPositionSetup(2, 0, 5);
	if (!setup)
		return;
	const PL_CAI_Type* type = Unit::Type(*far.front());
	const PL_CAI_ShooterEntry* shooter = type ? type->GetBestShooter() : nullptr;
	// A best shooter range of 120 and a view range of 90 give 90, and so a near radius of 18.
	const f32 range = std::min(shooter ? shooter->myMaxRange : 0.0f, type ? type->myViewRange : 0.0f);
	std::vector<QC_Vector2f> places;
	if (GetPositionsForUnits(far, places, *setup, aCentre, range, GetCloseInNearRadius(range)))
		PrivMoveToPlaces(far, places);
}

void PL_CAI_Platoon_State::PrivMoveToPlaces(const std::vector<PL_CAI_GameUnit*>& someUnits, const std::vector<QC_Vector2f>& somePlaces)
{
	for (size_t i = 0; i < someUnits.size() && i < somePlaces.size(); ++i)
	{
		// This pair marks a unit for which no place was found; without the skip it would be
		// ordered to that map point. The y of a place is the world's z.
		if (somePlaces[i].x == -1.0f && somePlaces[i].y == -1.0f)
			continue;
		myPlatoon->MoveUnit(QC_Vector3f(somePlaces[i].x, 0.0f, somePlaces[i].y), someUnits[i], false);
	}
}
