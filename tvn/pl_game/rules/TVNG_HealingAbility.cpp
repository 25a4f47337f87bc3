/*
 * Heals at once or after a chase. Activating on a target either heals it and starts the recharge,
 * or stores its id, sends the unit's mover after it and goes Pending. Update then checks the chase
 * on each call until the target is within reach or gone, and otherwise runs the base class's
 * recharge. The target is kept as an id and looked up again each time, so no unit pointer has to
 * stay valid between updates.
 */
#include "TVNG_HealingAbility.h"

#include "Ice.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PLG_UnitOrderParts.h"

namespace
{
	// The reach is never below the two radii plus this.
	constexpr f32 locReachMargin = 4.0f;
}

TVNG_AbstractAbility* TVNG_HealingAbility::Create(PLG_Unit& aUnit, const Ice* aData)
{
	TVNG_HealingAbility* ability = PrivMake<TVNG_HealingAbility>(aUnit, aData);
	if (!ability)
		return nullptr;
	ability->myMoveIntoRangeFlag = Ice::GetMemberValueInt(Ice::FAIL_LOG, "myMoveIntoRangeFlag", aData) != 0 ? 1 : 0;
	ability->myHealingRange = Ice::GetMemberValueFloat(Ice::FAIL_LOG, "myHealingRange", aData);
	ability->myHealingValue = Ice::GetMemberValueInt(Ice::FAIL_LOG, "myHealingValue", aData);
	return ability;
}

TVNG_HealingAbility::TVNG_HealingAbility(PLG_Unit& aUnit)
	: TVNG_AbstractAbility(aUnit)
	, myTargetId(PLG_Unit::NO_UNIT)
	, myMoveIntoRangeFlag(0)
	, myHealingRange(0.0f)
	, myHealingValue(0)
{
}

bool TVNG_HealingAbility::Activate()
{
	if (myState == READY && myIsDefensiveFlag == 1)
	{
		PrivHeal(myUnit);
		StartRecharge();
	}
	return true;
}

bool TVNG_HealingAbility::Activate(PLG_Unit& aTarget)
{
	if (!IsUnitTargetAllowed(aTarget))
		return false;
	// A call while Pending or recharging reports success but changes nothing, so a running chase
	// keeps its first target.
	if (myState != READY)
		return true;
	// Without the flag the distance is not tested, and the target is healed wherever it is.
	if (!myMoveIntoRangeFlag || PrivIsWithinReach(aTarget))
	{
		PrivHeal(aTarget);
		StartRecharge();
		return true;
	}
	myTargetId = aTarget.GetUnitId();
	(void)myUnit.ClearOrderQueue();
	(void)myUnit.PrepareForMove(aTarget.myPosition);
	PLG_OrderMover* mover = myUnit.GetOrderMover();
	// On failure the state stays Ready, where Update ignores the stored id, but the unit's earlier
	// orders are already cleared.
	if (!mover || !mover->Follow(&aTarget, 0.0f, 0.0f, PLG_Unit::NO_PATH_TYPE))
		return false;
	PrivBecomePending();
	return true;
}

void TVNG_HealingAbility::Update()
{
	if (myState == READY)
		return;
	if (myState != PENDING)
	{
		(void)PrivCheckRecharge();
		return;
	}
	PLG_UnitContainer* units = myUnit.myServices.myUnitContainer;
	PLG_Unit* target = units ? units->GetUnit(myTargetId) : nullptr;
	// A target that died or vanished ends the chase without a recharge, as nothing was healed.
	if (!target || !target->IsAlive())
	{
		PrivBecomeReady();
		return;
	}
	if (!PrivIsWithinReach(*target))
		return;
	if (PLG_OrderMover* mover = myUnit.GetOrderMover())
		mover->StopMovement();
	PrivHeal(*target);
	StartRecharge();
}

f32 TVNG_HealingAbility::GetReach(const PLG_Unit& aTarget) const
{
	// With radii 3 and 2 the least reach is 3 + 2 + 4 = 9: a range of 5 gives 9, a range of 20
	// stays 20.
	const f32 least = myUnit.GetRadius() + aTarget.GetRadius() + locReachMargin;
	return myHealingRange > least ? myHealingRange : least;
}

bool TVNG_HealingAbility::PrivIsWithinReach(const PLG_Unit& aTarget) const
{
	const f32 reach = GetReach(aTarget);
	const f32 dx = aTarget.myPosition.x - myUnit.myPosition.x;
	const f32 dz = aTarget.myPosition.z - myUnit.myPosition.z;
	return dx * dx + dz * dz <= reach * reach;
}

void TVNG_HealingAbility::PrivHeal(PLG_Unit& aTarget)
{
	aTarget.ChangeHealth(myHealingValue, PrivOwner(), &myUnit, -1);
}

void TVNG_HealingAbility::WriteSaved(PLCO_PersistentDynamicMember& aRecord) const
{
	TVNG_AbstractAbility::WriteSaved(aRecord);
	aRecord.AddIntParameter("target", myTargetId);
}

bool TVNG_HealingAbility::ReadSaved(const PLCO_PersistentDynamicMember& aRecord)
{
	s32 target = 0;
	if (!ReadSavedInt(aRecord, "target", 0, PLG_Unit::NO_UNIT, target) || !TVNG_AbstractAbility::ReadSaved(aRecord))
		return false;
	myTargetId = u16(target);
	return true;
}
