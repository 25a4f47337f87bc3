/*
 * Carries one special shot from the accepted target to the recharge. An activation tests the
 * target and hands an agent or a point to PrivFire, which orders the attack, makes the ability
 * PENDING and calls the squad in. From then on shot reports and the step update watch the named
 * shooter, and either can end the pending phase. The fired flag links these paths: it decides
 * whether an ended or cancelled attack costs a recharge, and it is saved with the state.
 */
#include "TVNG_AbilityShooter.h"

#include "Ice.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLG_Game.h"
#include "PLG_MultipleShooter.h"
#include "PLG_ObjectGrid.h"
#include "PLG_Shooter.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PLG_UnitOrderParts.h"
#include "QC_Hash.h"
#include "TVNG_Agent.h"
#include "TVNG_GameObject_Destroyable.h"
#include "TVNG_AbilityParasite.h"

namespace
{
	// Fire behaviour 2: hold fire; the weapon set keeps its targets.
	constexpr s32 locHoldFire = 2;
	// A prop's aim point lies this far above what is under it.
	constexpr f32 locPropAimLift = 0.1f;

	// The units of aUnit's squad other than aUnit that carry no ability of
	// anAbilityId.
	void locSquadMates(const PLG_Unit& aUnit, u32 anAbilityId, QC_GrowingArray<PLG_Unit*>& aMates)
	{
		PLG_UnitContainer* units = aUnit.myServices.myUnitContainer;
		if (!units)
			return;
		QC_GrowingArray<PLG_Unit*> squad;
		squad.Init(8, 8);
		units->GetUnitsInSquad(squad, aUnit.GetSquadId());
		for (PLG_Unit* mate : squad)
		{
			const TVNG_SpecialAbility* abilities = TVNG_SpecialAbility::Of(*mate);
			// Mates with the same ability are left out, so gathering or releasing the squad does
			// not disturb a shot of their own.
			if (mate != &aUnit && !(abilities && abilities->GetAbility(anAbilityId)))
				aMates.Add(mate);
		}
	}
}

TVNG_AbstractAbility* TVNG_SpecialShooter::Create(PLG_Unit& aUnit, const Ice* aData)
{
	TVNG_SpecialShooter* ability = PrivMake<TVNG_SpecialShooter>(aUnit, aData);
	if (!ability)
		return nullptr;
	const char* name = Ice::GetMemberValue(aData, "myShooterName", Ice::FAIL_LOG);
	ability->myShooterName = name ? name : "";
	ability->myShooterNameHash = QC_HashString(ability->myShooterName.GetText());
	// Any nonzero number is stored as 1.
	ability->myForceShooterReload = Ice::GetMemberValueInt(Ice::FAIL_LOG, "myForceShooterReload", aData) != 0 ? 1 : 0;
	return ability;
}

TVNG_SpecialShooter::TVNG_SpecialShooter(PLG_Unit& aUnit)
	: TVNG_AbstractAbility(aUnit)
	, myShooterNameHash(0)
	, myForceShooterReload(0)
	, myHasFiredFlag(0)
{
}

// The shooter is looked up by hash at each use and no pointer is kept, so callers must handle null
// each time.
PLG_Shooter* TVNG_SpecialShooter::PrivShooter() const
{
	const PLG_MultipleShooter* weapons = PLG_MultipleShooter::Of(myUnit);
	return weapons ? weapons->FindShooter(myShooterNameHash) : nullptr;
}

// ---------------------------------------------------------------------------
// Activations

bool TVNG_SpecialShooter::Activate(PLG_Unit& aTarget)
{
	// This test looks at the target flags alone. Range is not checked for units, unlike for
	// buildings, props and positions.
	if (!IsUnitTargetAllowed(aTarget))
		return false;
	return PrivFire(&aTarget, nullptr);
}

bool TVNG_SpecialShooter::Activate(PLG_OrderBuilding& aBuilding)
{
	if (!TVNG_AbstractAbility::Activate(aBuilding))
		return false;
	// The cast gives null when the building's object is missing or is no agent, and PrivFire then
	// leaves the ability READY.
	return PrivFire(dynamic_cast<TVNG_Agent*>(aBuilding.GetBuildingObject()), nullptr);
}

bool TVNG_SpecialShooter::Activate(TVNG_GameObject_Destroyable& aProp)
{
	if (!TVNG_AbstractAbility::Activate(aProp))
		return false;
	// The range test used the prop's position, but the aim starts from its world centre. The
	// height is replaced by the highest top found there, so a top at 12.0 gives an aim height of
	// 12.1; without a current game the centre's own height is lifted instead.
	QC_Vector3f aim = aProp.GetWorldCentre();
	if (PLG_Game* game = PLG_Game::GetCurrent())
		aim.y = game->GetObjectGrid().GetHighestTop(aim, 0.0f);
	aim.y += locPropAimLift;
	return PrivFire(nullptr, &aim);
}

bool TVNG_SpecialShooter::Activate(const QC_Vector3f& aPosition, const QC_Vector3f& /*aDirection*/)
{
	if (!IsAreaTargetAllowed(aPosition))
		return false;
	return PrivFire(nullptr, &aPosition);
}

bool TVNG_SpecialShooter::PrivFire(TVNG_Agent* anAgent, const QC_Vector3f* aPosition)
{
	// A true result means that the target was accepted, not that an attack began. No order is
	// given to the unit until the state, the shooter and the target have all been checked.
	if (myState != READY)
		return true;
	PLG_Shooter* shooter = PrivShooter();
	PLG_MultipleShooter* weapons = PLG_MultipleShooter::Of(myUnit);
	if (!shooter || !weapons || (!anAgent && !aPosition))
		return true;
	if (PLG_OrderMover* mover = myUnit.GetOrderMover())
		mover->StopMovement();
	weapons->ClearTargets();
	// The current shooter is passed along just when the data asks for the reload link; null means
	// no link.
	PLG_Shooter* linked = myForceShooterReload ? weapons->GetCurrentShooter() : nullptr;
	if (anAgent)
	{
		// The rest of the weapon set is aimed at the agent too, unless the unit holds fire. A
		// position target goes to the named shooter alone.
		if (myUnit.myFireBehaviour != locHoldFire)
			(void)static_cast<PLG_OrderShooter*>(weapons)->SetTarget(anAgent, false, true);
		(void)shooter->AttackUnit(anAgent, true, false, linked, true, false);
	}
	else
		(void)shooter->AttackPosition(*aPosition, true, false, linked, true);
	myState = PENDING;
	PrivGatherSquad();
	PrivTellPending();
	return true;
}

// ---------------------------------------------------------------------------
// Firing and its end

void TVNG_SpecialShooter::OnShooterFired(u32 aShooterNameHash, u32 aRoundsLeft)
{
	if (myState != PENDING || aShooterNameHash != myShooterNameHash)
		return;
	// The first shot already marks the use as spent, but the ability stays PENDING while rounds
	// are left. With reports of 2, 1 and 0 rounds left, the flag is set at the first and the
	// recharge starts at the third.
	myHasFiredFlag = 1;
	if (aRoundsLeft != 0)
		return;
	StartRecharge();
	PrivReleaseSquad();
}

void TVNG_SpecialShooter::Update()
{
	if (myState == PENDING)
	{
		const PLG_Shooter* shooter = PrivShooter();
		// A missing shooter counts as an ended attack, so the ability cannot stay PENDING after
		// its weapon is gone.
		if (shooter && (shooter->HasValidTarget() || shooter->IsForcedAttack()))
			return;
		PrivFinish();
		PrivReleaseSquad();
		return;
	}
	if (myState == RECHARGING && PrivNow() > myReadyTime)
	{
		// The flag is cleared before the ability is READY again; otherwise cancelling the next
		// attack before its first shot would start a recharge.
		myHasFiredFlag = 0;
		PrivBecomeReady();
	}
}

void TVNG_SpecialShooter::CancelPending()
{
	if (myState != PENDING)
		return;
	// The attack is stopped before the state changes. Cancelling does not refund a shot: after one
	// round PrivFinish starts the full recharge.
	if (PLG_Shooter* shooter = PrivShooter())
		shooter->StopAttacking(shooter->IsForceFire());
	PrivFinish();
}

void TVNG_SpecialShooter::PrivFinish()
{
	if (myHasFiredFlag)
		StartRecharge();
	else
		PrivBecomeReady();
}

void TVNG_SpecialShooter::PrivGatherSquad()
{
	QC_GrowingArray<PLG_Unit*> mates;
	mates.Init(8, 8);
	locSquadMates(myUnit, myAbilityId, mates);
	const f32 radius = myUnit.GetRadius();
	// Follow distances are spread so that mates do not share one spot: with a radius of 2 they are
	// 8, 24, 40 and so on. A mate without a mover still uses up its distance.
	f32 distance = 4.0f * radius;
	for (PLG_Unit* mate : mates)
	{
		if (PLG_OrderMover* mover = mate->GetOrderMover())
			(void)mover->Follow(&myUnit, distance, 0.0f, PLG_Unit::NO_PATH_TYPE);
		distance += 8.0f * radius;
	}
}

void TVNG_SpecialShooter::PrivReleaseSquad()
{
	QC_GrowingArray<PLG_Unit*> mates;
	mates.Init(8, 8);
	// The mates are collected afresh, so units that left the squad since the gathering get no stop
	// order and no pointer is held between steps.
	locSquadMates(myUnit, myAbilityId, mates);
	for (PLG_Unit* mate : mates)
		(void)mate->Stop();
}

// ---------------------------------------------------------------------------
// Saved state

void TVNG_SpecialShooter::WriteSaved(PLCO_PersistentDynamicMember& aRecord) const
{
	TVNG_AbstractAbility::WriteSaved(aRecord);
	aRecord.AddIntParameter("fired", myHasFiredFlag);
}

bool TVNG_SpecialShooter::ReadSaved(const PLCO_PersistentDynamicMember& aRecord)
{
	s32 fired = 0;
	// The flag goes into a local and the shared values are read last, since the base changes the
	// ability once its own checks pass. A bad flag therefore leaves everything as it was.
	if (!ReadSavedInt(aRecord, "fired", 0, 1, fired) || !TVNG_AbstractAbility::ReadSaved(aRecord))
		return false;
	myHasFiredFlag = u8(fired);
	return true;
}
