/*
 * Gives a platoon its anti-air orders in two steps: UpdateState derives a sub-state from the
 * mission and the units, and ExecuteState branches on myCurrentSubState to move, fight or hold.
 * The executing branch hands the mission zone to UpdateExecuteStateAA, which measures the
 * platoon's reach, gathers enemy aircraft near the zone and attacks one of them. When it finds no
 * aircraft it falls back to the same movement steps that the moving branch uses.
 */
#include "PL_CAI_Platoon_State_AA_Support.h"

#include "PL_CAI_CombatRatings.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_GameUnit.h"
#include "PL_CAI_Platoon.h"
#include "PL_CAI_Platoon_MissionStates.h"
#include "PL_CAI_PlatoonUnit.h"
#include "PL_CAI_Type.h"
#include "PL_CAI_Zone.h"
#include "QC_Debug.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Unit = PL_CAI_PlatoonUnit;

namespace
{
	constexpr s32 locAirRole = 3;

	f32 locBestRange(const PL_CAI_GameUnit& aUnit)
	{
		const PL_CAI_Type* type = Unit::Type(aUnit);
		// A missing type or shooter gives 0, which the caller can tell apart from its own start
		// value of -1.
		const PL_CAI_ShooterEntry* shooter = type ? type->GetBestShooter() : nullptr;
		return shooter ? shooter->myMaxRange : 0.0f;
	}
}

s32 PL_CAI_Platoon_State_AA_Support::UpdateState()
{
	if (!myPlatoon->AnyUnitCanHit(PL_CAI_Type::TARGET_AIR))
		return SUBSTATE_NOTHING;
	if (IsAnyUnitForbidden())
		return SUBSTATE_BLOCKED;
	// Other target kinds skip the arrival test. They then execute with a null zone, so they gather
	// no candidates and end in the escort or moving step.
	if (myPlatoon->myMission.myTargetType != PL_CAI_Platoon::TARGET_ZONE)
		return SUBSTATE_EXECUTING;
	const PL_CAI_Zone* zone = FindMissionZone();
	return zone ? GetZoneArrivalSubState(*zone) : SUBSTATE_NOTHING;
}

bool PL_CAI_Platoon_State_AA_Support::ExecuteState()
{
	const PL_CAI_Mission& mission = myPlatoon->myMission;
	switch (myCurrentSubState)
	{
	case SUBSTATE_MOVING:
		ResetTarget();
		if (myCommanderData && myCommanderData->GetAIRoleType() == locAirRole)
			UpdateEscortState(1);
		else if (mission.myTargetType == PL_CAI_Platoon::TARGET_ZONE)
		{
			// A negative report value means no unit is named, so the lookup is skipped. In
			// mySupportPosition a negative first entry means unset; entry 0 is x and entry 1 is z.
			const PL_CAI_GameUnit* supported =
				myCommanderData && mission.mySupportReportValue >= 0 ? Unit::FindAnyUnit(*myCommanderData, mission.mySupportReportValue) : nullptr;
			if (supported)
				myPlatoon->MoveUnitsToPosition(Unit::Position(*supported), myPlatoon->myUnitsToCommand);
			else if (mission.mySupportPosition[0] >= 0.0f)
				myPlatoon->MoveUnitsToPosition(QC_Vector3f(mission.mySupportPosition[0], 0.0f, mission.mySupportPosition[1]),
					myPlatoon->myUnitsToCommand);
			else
				UpdateMovingState();
		}
		else if (mission.myTargetType == PL_CAI_Platoon::TARGET_ENEMY_GROUP)
			UpdateMovingState();
		break;
	case SUBSTATE_EXECUTING:
		EnterExecutingForm();
		UpdateExecuteStateAA(mission.myTargetType == PL_CAI_Platoon::TARGET_ZONE ? FindMissionZone() : nullptr);
		break;
	default:
		ExecuteNothingForm();
		break;
	}
	return true;
}

void PL_CAI_Platoon_State_AA_Support::UpdateExecuteStateAA(const PL_CAI_Zone* aZone)
{
	// Stays -1 only if no commanded unit can hit air. A unit that can, but has no best shooter,
	// raises it to 0: nothing is logged then, yet no aircraft can be nearer than 0.
	f32 range = -1.0f;
	for (const PL_CAI_GameUnit* unit : myPlatoon->myUnitsToCommand)
	{
		const PL_CAI_Type* type = unit ? Unit::Type(*unit) : nullptr;
		if (type && type->myCanHitClassFlags[PL_CAI_Type::TARGET_AIR])
			range = std::max(range, locBestRange(*unit));
	}
	if (range < 0.0f)
	{
		QC_LOG("No AntiAir units in anti air outfit");
		return;
	}
	std::vector<PL_CAI_GameUnit*> candidates;
	if (aZone && myCommanderData)
	{
		// Visible enemies come first, so they win ties against remembered ones. An enemy on both
		// lists is taken once.
		for (const std::vector<PL_CAI_GameUnit*>* list : { &myCommanderData->myVisibleEnemies, &myCommanderData->myRememberedEnemies })
		{
			for (PL_CAI_GameUnit* enemy : *list)
			{
				const PL_CAI_Type* type = enemy ? Unit::Type(*enemy) : nullptr;
				if (!type || type->myTargetClass != PL_CAI_Type::TARGET_AIR ||
					std::find(candidates.begin(), candidates.end(), enemy) != candidates.end())
					continue;
				const QC_Vector3f p = Unit::Position(*enemy);
				// The distance must be strictly below the range: with range 150, an aircraft 90
				// off in x and 120 off in z is exactly 150 away and is left out.
				const bool nearFlag = std::any_of(aZone->myPerimeterPoints.begin(), aZone->myPerimeterPoints.end(), [&](const PL_CAI_PerimeterPoint& anArea) {
					const f32 dx = anArea.myPosition.x - p.x;
					const f32 dz = anArea.myPosition.z - p.z;
					return std::sqrt(dx * dx + dz * dz) < range;
				});
				if (nearFlag)
					candidates.push_back(enemy);
			}
		}
	}
	if (candidates.empty())
	{
		if (myCommanderData && myCommanderData->GetAIRoleType() == locAirRole)
			UpdateEscortState(1);
		else
			UpdateMovingState();
		return;
	}
	const PL_CAI_GameUnit* lead = GetLeadUnit();
	// Without a lead unit there is nothing to rate against, and the first candidate is attacked.
	const PL_CAI_GameUnit* best = candidates.front();
	if (lead && myCommanderData)
	{
		const PL_CAI_RatedUnit attacker = PL_CAI_CombatRatings::Describe(*lead);
		// This start value is never compared, because candidate 0 overwrites it. That matters for
		// negative ratings: of -5 and -2 the second wins, although neither exceeds 0.
		f32 bestValue = 0.0f;
		for (size_t i = 0; i < candidates.size(); ++i)
		{
			const f32 value = PL_CAI_CombatRatings::GetExchangeValue(attacker, PL_CAI_CombatRatings::Describe(*candidates[i]),
				myCommanderData->myUnitStatistics);
			// Strictly greater: the earlier of equal candidates stays.
			if (i == 0 || value > bestValue)
			{
				bestValue = value;
				best = candidates[i];
			}
		}
	}
	myPlatoon->AttackWithUnits(best);
}
