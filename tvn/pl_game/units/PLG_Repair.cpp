/*
 * Keeps a repairer's target in the match's unit relation table instead of in a pointer of its own.
 * An order or the unit's own search goes through the same acceptance test, which writes the
 * RepairOrdered relation; each update reads that relation back and performs one repair step on the
 * unit it names. The step checks reach, heals when the timer allows and ends the repair once the
 * target is at full health. The ordered flag remembers whether the squad was sent after the
 * target, which decides whether ending the repair also halts it.
 */
#include "PLG_Repair.h"

#include "Ice.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_UnitType.h"
#include "PLG_MatchContext.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PLG_UnitRelations.h"
#include "QI_Time.h"

#include <cmath>

namespace
{
	bool locFlag(const Ice* aBlock, const char* aName)
	{
		return Ice::GetMemberValueInt(Ice::FAIL_SILENT, aName, aBlock) != 0;
	}

	PLG_UnitRelation* locUnitRelations()
	{
		PLG_MatchContext* game = PLG_MatchContext::Current();
		return game ? &game->GetUnitRelations() : nullptr;
	}

	// A unit without a mover counts as standing still, so it can repair without the moving flag.
	bool locIsMoving(const PLG_Unit& aUnit)
	{
		const PLG_OrderMover* mover = aUnit.GetOrderMover();
		return mover && mover->IsMoving();
	}
}

PLG_Repair::PLG_Repair(PLG_Unit* aUnit, u32 anInstanceId, const Ice* aBlock)
	: PLG_UnitParasite(aUnit)
	, PLCO_Persistent<PLG_Repair>(anInstanceId)
	, myRepairRadius(Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myRepairRadius", aBlock))
	, myInterval(Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myTimeIntervalInSeconds", aBlock))
	, myRepairAmount(Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myRepairedDamagePerTimeInterval", aBlock))
	, myNextRepairTime(0.0f)
	, myCanRepairInfantryFlag(locFlag(aBlock, "myCanRepairInfantryFlag"))
	, myCanRepairVehiclesFlag(locFlag(aBlock, "myCanRepairVehicleFlag"))
	, myCanRepairAirFlag(locFlag(aBlock, "myCanRepairAirFlag"))
	, myOrderedFlag(false)
	, myRepairWhileMovingFlag(locFlag(aBlock, "myRepairWhileMovingFlag"))
	, myAutoAcquireFlag(locFlag(aBlock, "myAutoAcquireTargetFlag"))
	, myScriptedDistance(Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myScriptedDistance", aBlock))
{
	// Both members are registered before the load below, so that it can fill them in.
	AddTimeMember("myNextRepairTime", &myNextRepairTime);
	AddMemoryMember("myOrderedFlag", &myOrderedFlag);
	(void)LoadMembers();
}

PLG_UnitParasite* PLG_Repair::Create(PLG_Unit& aUnit, u32 anInstanceId, const Ice* aBlock)
{
	return new PLG_Repair(&aUnit, anInstanceId, aBlock);
}

bool PLG_Repair::Update()
{
	PLG_UnitRelation* relations = locUnitRelations();
	if (!relations)
		return true;
	PLG_Unit* target = relations->GetRelatedUnit(PLG_UnitRelation::RepairOrdered, nullptr, myUnit);
	// An existing target is kept even while the unit moves; only the search for a new one waits
	// for it to stand still, unless it may repair on the move.
	if (!target && myAutoAcquireFlag && (myRepairWhileMovingFlag || !locIsMoving(*myUnit)))
	{
		(void)Acquire();
		// Asked again because the search leaves its result in the relation table and returns only
		// success or failure.
		target = relations->GetRelatedUnit(PLG_UnitRelation::RepairOrdered, nullptr, myUnit);
	}
	if (target)
		PrivRepairStep(*target);
	return true;
}

bool PLG_Repair::Acquire()
{
	PLG_MatchContext* game = PLG_MatchContext::Current();
	if (!game || game->AreAllUnitsDisabled())
		return false;
	// The query's shared result changes with the next query: take a copy.
	QC_GrowingArray<PLG_Unit*> units;
	const QC_GrowingArray<PLG_Unit*>& found = game->GetUnits().GetUnitsInRadius(*myUnit->GetPosition(), myRepairRadius);
	(void)units.Init(found.Count() > 0 ? found.Count() : 1);
	for (PLG_Unit* unit : found)
		(void)units.Add(unit);
	for (PLG_Unit* unit : units)
	{
		// The search result needs no filtering beforehand: the acceptance test turns down the
		// repairer itself, other teams and undamaged units.
		if (SetTarget(unit, false))
			return true;
	}
	return false;
}

void PLG_Repair::PrivSquad(QC_GrowingArray<PLG_Unit*>& aSquad) const
{
	PLG_MatchContext* game = PLG_MatchContext::Current();
	(void)aSquad.SetSize(0);
	if (game && myUnit->GetSquadId() != 0)
		(void)game->GetUnits().GetUnitsInSquad(aSquad, myUnit->GetSquadId());
	// Without a squad the unit stands in for one, so callers have at least the repairer to give
	// orders to.
	if (aSquad.Count() == 0)
		(void)aSquad.Add(myUnit);
}

bool PLG_Repair::SetTarget(PLG_Unit* aTarget, bool anOrderedFlag)
{
	myOrderedFlag = anOrderedFlag;
	PLG_UnitRelation* relations = locUnitRelations();
	if (!aTarget || aTarget == myUnit || !relations || !myUnit->IsFriendlyTeam(aTarget->GetTeam()))
		return false;
	switch (aTarget->GetType()->GetUnitCategory())
	{
	case CATEGORY_INFANTRY:
		if (!myCanRepairInfantryFlag)
			return false;
		break;
	// Tanks share the vehicle flag; categories not listed here are refused.
	case CATEGORY_VEHICLES:
	case CATEGORY_TANKS:
		if (!myCanRepairVehiclesFlag)
			return false;
		break;
	case CATEGORY_COPTERS:
		if (!myCanRepairAirFlag)
			return false;
		break;
	default:
		return false;
	}
	// Tested before any relation is touched, so a target refused up to here leaves the current
	// repair relations as they were.
	if (!aTarget->IsBelowMaxHealth())
		return false;
	(void)relations->RemoveRelations(PLG_UnitRelation::Repairing, myUnit, nullptr);
	if (anOrderedFlag)
	{
		// Measured between centres: radii 2 and 3 with a scripted distance of 5 make the squad
		// follow at 10.
		const f32 distance = myUnit->GetType()->GetRadius() + aTarget->GetType()->GetRadius() + myScriptedDistance;
		QC_GrowingArray<PLG_Unit*> squad;
		(void)squad.Init(4, 4);
		PrivSquad(squad);
		for (PLG_Unit* member : squad)
		{
			PLG_OrderMover* mover = member->GetOrderMover();
			if (mover && !mover->Follow(aTarget, distance, 0.0f, -1))
				return false;
		}
	}
	(void)relations->RemoveRelations(PLG_UnitRelation::RepairOrdered, myUnit, nullptr);
	// The previous order relation is removed first, so the new target replaces the old one.
	return relations->CreateRelation(PLG_UnitRelation::RepairOrdered, myUnit, aTarget);
}

void PLG_Repair::PrivRepairStep(PLG_Unit& aTarget)
{
	PLG_UnitRelation* relations = locUnitRelations();
	if (!relations || aTarget.GetLifeState() != PLG_Unit::ALIVE)
		return;
	const QC_Vector3f& from = *myUnit->GetPosition();
	const QC_Vector3f& to = *aTarget.GetPosition();
	const f32 reach = myUnit->GetType()->GetRadius() + aTarget.GetType()->GetRadius() + myRepairRadius;
	const f32 dx = to.x - from.x;
	const f32 dz = to.z - from.z;
	// Compares squares to spare a square root, and ignores height. A target out of reach keeps its
	// order relation, so the repair can begin once the distance closes.
	if (dx * dx + dz * dz > reach * reach)
		return;
	if (!relations->GetRelatedUnit(PLG_UnitRelation::Repairing, nullptr, myUnit) && aTarget.IsBelowMaxHealth())
		(void)relations->CreateRelation(PLG_UnitRelation::Repairing, myUnit, &aTarget);
	const f32 now = QI_Time::ourCurrentTime;
	if (now > myNextRepairTime)
	{
		PLG_MatchContext* game = PLG_MatchContext::Current();
		const s32 level = myUnit->GetExperienceLevel();
		const PLCO_MissionInfo* mission = game ? game->GetMissionInfo() : nullptr;
		const f32 factor = (mission ? mission->GetRepairTimeIntervalMultiplier(level) : 1.0f) * myUnit->GetType()->GetRepairTimeIntervalMultiplier(level);
		// An interval of 2 with a mission factor of 0.5 and a type factor of 0.8 gives the next
		// repair 0.8 seconds from now. Without mission info that factor is 1.
		myNextRepairTime = now + f32(myInterval) * factor;
		// Moving holds back the healing but not the timer, which has already been set.
		if (aTarget.IsBelowMaxHealth() && (myRepairWhileMovingFlag || !locIsMoving(*myUnit)))
			aTarget.ChangeHealth(myRepairAmount, myUnit->GetPlayer(), myUnit, -1);
	}
	// Tested outside the timer, so the repair also ends promptly when something else has healed
	// the target.
	if (!aTarget.IsBelowMaxHealth())
		EndRepair();
}

void PLG_Repair::EndRepair()
{
	if (PLG_UnitRelation* relations = locUnitRelations())
	{
		(void)relations->RemoveRelations(PLG_UnitRelation::Repairing, myUnit, nullptr);
		(void)relations->RemoveRelations(PLG_UnitRelation::RepairOrdered, myUnit, nullptr);
	}
	// A target the unit found for itself never set the squad in motion, so its movement is left
	// alone in that case.
	if (myOrderedFlag && myUnit->GetOrderMover())
	{
		QC_GrowingArray<PLG_Unit*> squad;
		(void)squad.Init(4, 4);
		PrivSquad(squad);
		for (PLG_Unit* member : squad)
		{
			if (PLG_OrderMover* mover = member->GetOrderMover())
			{
				mover->StopMovement();
				mover->ResetPredictions();
			}
		}
	}
	// Cleared last, since the test above still needs it.
	myOrderedFlag = false;
}
