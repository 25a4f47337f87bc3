/*
 * Gives orders in a fixed priority: a retreat from forbidden ground ends the update, and only
 * without one does a commander of role type 3 attack. The attack gathers candidate targets, picks
 * the platoon's aircraft, drops visible targets out of reach and sends the aircraft at the entry
 * left in front. The target is chosen anew on each update.
 */
#include "PL_CAI_Platoon_State_Idle.h"

#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_GameUnit.h"
#include "PL_CAI_Platoon.h"
#include "PL_CAI_PlatoonUnit.h"
#include "PL_CAI_Type.h"

#include <algorithm>
#include <cmath>

namespace Unit = PL_CAI_PlatoonUnit;

PL_CAI_Platoon_State_Idle* PL_CAI_Platoon_State_Idle::Create(PL_CAI_Platoon* aPlatoon, PL_CAI_CommanderAI_Data* aCommanderData,
	PL_CAI_GameWrapper* aGameWrapper)
{
	PL_CAI_Platoon_State_Idle* state = new PL_CAI_Platoon_State_Idle(aGameWrapper, aPlatoon);
	if (!state->Init(aPlatoon, aCommanderData, KIND_IDLE))
	{
		delete state;
		return nullptr;
	}
	state->myIdleMark = true;
	return state;
}

bool PL_CAI_Platoon_State_Idle::ExecuteState()
{
	PL_CAI_Platoon& platoon = *myPlatoon;
	if (RetreatUnitsStandingForbidden())
		return true;
	if (!myCommanderData || myCommanderData->GetAIRoleType() != 3)
		return true;

	// Helicopters against ground units that can hit only air.
	std::vector<PL_CAI_GameUnit*> targets;
	// Visible enemies come before remembered ones, and an enemy in both lists is taken once.
	for (const std::vector<PL_CAI_GameUnit*>* list : { &myCommanderData->myVisibleEnemies, &myCommanderData->myRememberedEnemies })
	{
		for (PL_CAI_GameUnit* enemy : *list)
		{
			const PL_CAI_Type* type = Unit::Type(*enemy);
			if (type && type->myCanHitClassFlags[PL_CAI_Type::TARGET_AIR] && !type->myCanHitClassFlags[PL_CAI_Type::TARGET_GROUND] &&
				!type->myCanHitClassFlags[PL_CAI_Type::TARGET_INFANTRY] && type->myTargetClass == PL_CAI_Type::TARGET_GROUND &&
				std::find(targets.begin(), targets.end(), enemy) == targets.end())
				targets.push_back(enemy);
		}
	}
	std::vector<PL_CAI_GameUnit*> attackers;
	for (PL_CAI_GameUnit* unit : platoon.myUnitsToCommand)
	{
		const PL_CAI_Type* type = Unit::Type(*unit);
		if (type && type->myTargetClass == PL_CAI_Type::TARGET_AIR && type->myMovementClass == PL_CAI_Type::MOVEMENT_OTHER)
			attackers.push_back(unit);
	}
	for (size_t i = targets.size(); i-- > 0;)
	{
		const PL_CAI_GameUnit& target = *targets[i];
		// A target out of sight skips the range test and stays listed.
		if (!Unit::IsVisible(target))
			continue;
		const PL_CAI_Type* type = Unit::Type(target);
		const PL_CAI_ShooterEntry* shooter = type ? type->GetBestShooter() : nullptr;
		// A best range of 100 gives a reach of 120: an attacker 110 away keeps the target, one 130
		// away does not. Without a shooter the reach is 0, which no distance is below, so the
		// target is dropped.
		const f32 reach = 1.2f * (shooter ? shooter->myMaxRange : 0.0f);
		bool keepFlag = false;
		for (const PL_CAI_GameUnit* attacker : attackers)
		{
			const QC_Vector3f a = Unit::Position(*attacker);
			const QC_Vector3f t = Unit::Position(target);
			const f32 dx = a.x - t.x;
			const f32 dz = a.z - t.z;
			keepFlag = keepFlag || std::sqrt(dx * dx + dz * dz) < reach;
		}
		if (!keepFlag)
		{
			// The entry moved into the gap was already checked, as the walk starts at the back.
			// The order changes: dropping A from A, B, C puts C in front.
			targets[i] = targets.back();
			targets.pop_back();
		}
	}
	if (targets.empty())
		return true;
	PL_CAI_GameUnit& target = *targets.front();
	const PL_CAI_Type* targetType = Unit::Type(target);
	for (PL_CAI_GameUnit* attacker : attackers)
	{
		if (targetType && targetType->myMovementClass == PL_CAI_Type::MOVEMENT_INFANTRY)
		{
			attacker->AttackPosition(Unit::Position(target));
			attacker->myStateText = "Attacking Position";
		}
		else if (attacker->CanAttack(u16(target.myId)))
			attacker->AttackOrder(target, true);
	}
	return true;
}
