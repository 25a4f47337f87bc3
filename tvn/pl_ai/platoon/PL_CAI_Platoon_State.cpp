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
#include "QC_Debug.h"

#include <algorithm>

namespace Unit = PL_CAI_PlatoonUnit;

PL_CAI_Platoon_State::PL_CAI_Platoon_State(PL_CAI_GameWrapper* aGameWrapper, PL_CAI_Platoon* aPlatoon)
	: myPlatoon(aPlatoon)
	, myGameWrapper(aGameWrapper)
{
	myEnemyRecords.reserve(20);
}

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
		const f32 effortBase = (entry ? entry->myToughness : 0.0f) * std::max(f32(Unit::Health(*enemy)), 0.1f);
		record.myEffort = effortBase > 0.0f ? 1.0f / effortBase : 0.0f;
		record.myValue = record.myFirePower * record.myEffort;
		myEnemyRecords.push_back(record);
	}

	PL_CAI_PlatoonStrength& strength = platoon.myStrength;
	const f32 firePower = platoon.GetFirePowerSum();
	const f32 meanSquared = platoon.GetMeanSquaredFirePower();
	f32 s = meanSquared * firePower;
	const PL_CAI_Mission& mission = platoon.myMission;
	// A defend mission of one of the platoon's own units (target kind 2).
	if (mission.myMissionType == PL_CAI_Platoon::MISSION_DEFEND && mission.myTargetType == 2 && platoon.HasUnitId(mission.myTargetId))
		s *= mission.myDesperationFactor;
	strength = PL_CAI_PlatoonStrength();
	strength.myMeanSquaredFirePower = meanSquared;
	strength.myStrength = s;
	strength.myRangeStrength = platoon.GetLongestRange() * firePower;
	strength.mySpeedStrength = platoon.GetSlowestSpeed() * firePower;
	strength.mySpeedToViewRatio = platoon.GetMeanSpeedToViewRatio();
	strength.myStrengthCopy = s;
	strength.myFirePower = firePower;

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
	for (PL_CAI_GameUnit* unit : std::vector<PL_CAI_GameUnit*>(platoon.myUnitsToCommand))
	{
		const PL_CAI_Type* type = Unit::Type(*unit);
		if (!type || type->myTargetClass != PL_CAI_Type::TARGET_INFANTRY || unit->myCurrentOrder != PL_CAI_BaseUnit::ORDER_MOVING)
			continue;
		const QC_Vector3f position = Unit::Position(*unit);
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

void PL_CAI_Platoon_State::UpdateMovingState()
{
	ResetTarget();
	const PL_CAI_Mission& mission = myPlatoon->myMission;
	if (mission.myTargetType != PL_CAI_Platoon::TARGET_ENEMY_GROUP)
		return;
	// The moves themselves need the platoons' position search; a group
	// whose units are all gone is told.
	const s32 count = std::clamp(mission.myTargetUnitCount, 0, s32(PL_CAI_Mission::MAX_TARGET_UNITS));
	for (s32 i = 0; i < count; ++i)
	{
		if (Unit::FindEnemyUnit(*myCommanderData, mission.myTargetUnitIds[i]))
			return;
	}
	for (s32 i = 0; i < 3; ++i)
		QC_LOG("*******************************************");
	QC_LOG("    ALL UNITS IN ENEMY GROUP ARE DEAD!     ");
	for (s32 i = 0; i < 3; ++i)
		QC_LOG("*******************************************");
}
