/*
 * Holds the state, timer, target tests and owner messages that the ability kinds build on.
 * ReadData starts the first recharge, and the step update turns RECHARGING into READY once the
 * clock has passed myReadyTime. State changes go through small helpers that set the fields first
 * and then tell the owner, who may be absent. Saving stores the state with absolute clock times,
 * and loading checks every value before it changes one.
 */
#include "TVNG_AbstractAbility.h"

#include "Ice.h"
#include "PLCO_IPlayer.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_UnitType.h"
#include "PLG_Game.h"
#include "PLG_Unit.h"
#include "QC_Hash.h"
#include "QI_Time.h"
#include "TVNG_GameObject_Destroyable.h"

#include <cmath>
#include <cstdlib>

namespace
{
	// The order must match TargetFlag, because ReadData uses one index for both: entry 4, the
	// copter name, fills CAN_TARGET_COPTER.
	const char* const locTargetFlagNames[] = {"myCanTargetAreaFlag", "myCanTargetUnitFlag", "myCanTargetInfantryUnitFlag",
		"myCanTargetArmorUnitFlag", "myCanTargetCopterUnitFlag", "myCanTargetHeavyArmorFlag", "myCanTargetBuildingFlag",
		"myIsDeployableFlag"};
}

TVNG_AbstractAbility::TVNG_AbstractAbility(PLG_Unit& aUnit)
	: myUnit(aUnit)
	, myRechargeTime(0.0f)
	, myInitRechargeTime(0.0f)
	, myRange(0.0f)
	, myReadyTime(0.0f)
	, myFlags{}
	, myAbilityId(0)
	, myState(RECHARGING)
	, myIsDefensiveFlag(0)
	, myCurrentRechargeTime(0.0f)
{
}

bool TVNG_AbstractAbility::ReadData(const Ice* aData)
{
	// Members are filled in before the check of "myVisualRep", so after a false result the object
	// is half read and must be thrown away, as PrivMake does.
	myAbilityId = Ice::GetName(aData);
	myRechargeTime = Ice::GetMemberValueFloat(Ice::FAIL_LOG, "myRechargeTime", aData);
	myInitRechargeTime = Ice::GetMemberValueFloat(Ice::FAIL_LOG, "myInitRechargeTime", aData);
	myRange = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myRange", aData);
	for (s32 i = 0; i < NUM_FLAGS; ++i)
		myFlags[i] = Ice::GetMemberValueInt(Ice::FAIL_SILENT, locTargetFlagNames[i], aData) != 0 ? 1 : 0;
	const Ice* visual = Ice::GetMember(aData, "myVisualRep", Ice::FAIL_LOG);
	if (!visual)
		return false;
	const char* type = Ice::GetMemberValue(visual, "myType", Ice::FAIL_LOG);
	// Just the exact type "OFFENSIVE" clears the flag; a missing or different type counts as
	// defensive.
	myIsDefensiveFlag = QC_HashString(type ? type : "") != QC_HashString("OFFENSIVE") ? 1 : 0;
	myState = RECHARGING;
	myCurrentRechargeTime = myInitRechargeTime;
	// With the clock at 100 and an initial time of 15, the ability is due at 115. The experience
	// factors of StartRecharge are not applied to this first wait.
	myReadyTime = PrivNow() + myInitRechargeTime;
	return true;
}

// ---------------------------------------------------------------------------
// Target tests

bool TVNG_AbstractAbility::IsInRange(const QC_Vector3f& aPosition) const
{
	if (myRange <= 0.0f)
		return true;
	const f32 dx = aPosition.x - myUnit.myPosition.x;
	const f32 dy = aPosition.y - myUnit.myPosition.y;
	const f32 dz = aPosition.z - myUnit.myPosition.z;
	// Squares are compared to save the root. With a range of 10, a target 6 away in x and 8 in z
	// gives 100 > 100, which is false, so the exact edge is out of range.
	return myRange * myRange > dx * dx + dy * dy + dz * dz;
}

bool TVNG_AbstractAbility::IsUnitTargetAllowed(const PLG_Unit& aTarget) const
{
	// The general unit flag is a gate: without it the flags of the single types have no effect.
	// Both must be set, and a type outside the four is refused.
	if (!myFlags[CAN_TARGET_UNIT])
		return false;
	switch (aTarget.GetUnitType())
	{
	case META_AIR:
		return myFlags[CAN_TARGET_COPTER] != 0;
	case META_GROUND:
		return myFlags[CAN_TARGET_ARMOR] != 0;
	case META_INFANTRY:
		return myFlags[CAN_TARGET_INFANTRY] != 0;
	case META_HEAVY_ARMOR:
		return myFlags[CAN_TARGET_HEAVY_ARMOR] != 0;
	default:
		return false;
	}
}

bool TVNG_AbstractAbility::IsBuildingTargetAllowed(const QC_Vector3f& aPosition) const
{
	return myFlags[CAN_TARGET_BUILDING] && IsInRange(aPosition);
}

bool TVNG_AbstractAbility::IsAreaTargetAllowed(const QC_Vector3f& aPosition) const
{
	return myFlags[CAN_TARGET_AREA] && IsInRange(aPosition);
}

// ---------------------------------------------------------------------------
// The base behaviours

bool TVNG_AbstractAbility::Activate()
{
	return true;
}

bool TVNG_AbstractAbility::Activate(TVNG_GameObject_Destroyable& aProp)
{
	const QC_Vector3f* position = aProp.GetPosition();
	// An object without a position is refused even when the range is unlimited.
	return position && IsBuildingTargetAllowed(*position);
}

bool TVNG_AbstractAbility::Activate(PLG_OrderBuilding& aBuilding)
{
	const TVNO_GameObject* object = aBuilding.GetBuildingObject();
	const QC_Vector3f* position = object ? object->GetPosition() : nullptr;
	return position && IsBuildingTargetAllowed(*position);
}

bool TVNG_AbstractAbility::Activate(PLG_Unit& aTarget)
{
	return IsUnitTargetAllowed(aTarget);
}

bool TVNG_AbstractAbility::Activate(const QC_Vector3f& aPosition, const QC_Vector3f& /*aDirection*/)
{
	return IsAreaTargetAllowed(aPosition);
}

bool TVNG_AbstractAbility::EndProcessing()
{
	return true;
}

void TVNG_AbstractAbility::Update()
{
	(void)PrivCheckRecharge();
}

void TVNG_AbstractAbility::StartRecharge()
{
	const s32 level = myUnit.GetExperienceLevel();
	const f32 typeFactor = myUnit.GetType() ? myUnit.GetType()->GetReloadTimeMultiplier(level) : 1.0f;
	const PLG_Game* game = PLG_Game::GetCurrent();
	const PLCO_MissionInfo* mission = game ? game->GetMissionInfo() : nullptr;
	const f32 matchFactor = mission ? mission->GetReloadTimeMultiplier(level) : 1.0f;
	// The two factors multiply: 60 seconds with 0.8 from the unit type and 0.5 from the mission
	// give 24. A missing type, game or mission counts as 1 and leaves the time unchanged.
	PrivRecharge(myRechargeTime * typeFactor * matchFactor);
}

void TVNG_AbstractAbility::SendState()
{
	if (myState == READY)
	{
		PrivTellReady();
		return;
	}
	const f32 left = myReadyTime - PrivNow();
	// The time left is clamped because the clock can already be past myReadyTime. Due at 120 and
	// asked at 112, it sends 8; asked at 121, it sends 0.
	PrivTellReset(left > 0.0f ? left : 0.0f);
}

void TVNG_AbstractAbility::CancelPending()
{
	if (myState != PENDING)
		return;
	PrivBecomeReady();
	// The ready time is moved to now, so that no older time stays behind in the ability or its
	// saved record.
	myReadyTime = PrivNow();
}

// ---------------------------------------------------------------------------
// Saved state

void TVNG_AbstractAbility::WriteSaved(PLCO_PersistentDynamicMember& aRecord) const
{
	aRecord.AddUIntParameter("id", myAbilityId);
	aRecord.AddIntParameter("state", myState);
	// This is a point on the game clock, not the time left, so it holds its meaning only if the
	// clock goes on from the saved time. The recharge time beside it is the full length of the
	// current recharge.
	aRecord.AddFloatParameter("readyTime", myReadyTime);
	aRecord.AddFloatParameter("rechargeTime", myCurrentRechargeTime);
}

bool TVNG_AbstractAbility::ReadSaved(const PLCO_PersistentDynamicMember& aRecord)
{
	s32 id = 0;
	s32 state = 0;
	f32 readyTime = 0.0f;
	f32 rechargeTime = 0.0f;
	// The id must match the ability made from the data, which catches a record that belongs to
	// another place in the list. All values go into locals first, so a failure at the last one
	// still changes nothing. No event is sent from here.
	if (!aRecord.FindIntParameter("id", id) || u32(id) != myAbilityId || !ReadSavedInt(aRecord, "state", 0, NUM_STATES - 1, state) ||
		!ReadSavedFloat(aRecord, "readyTime", readyTime) || !ReadSavedFloat(aRecord, "rechargeTime", rechargeTime))
		return false;
	myState = state;
	myReadyTime = readyTime;
	myCurrentRechargeTime = rechargeTime;
	return true;
}

bool TVNG_AbstractAbility::ReadSavedFloat(const PLCO_PersistentDynamicMember& aRecord, const char* aName, f32& aValue)
{
	const char* text = aRecord.GetParameter(aName);
	// Empty text needs its own test: strtof would return 0 with the end pointer on the terminator,
	// and the check below would accept it.
	if (!text || !*text)
		return false;
	char* end = nullptr;
	const f32 value = std::strtof(text, &end);
	// Text must be used up to its end, so "12.5x" fails. The finite test refuses "inf" and "nan",
	// and also "1e99", which overflows to infinity.
	if (*end != '\0' || !std::isfinite(value))
		return false;
	aValue = value;
	return true;
}

bool TVNG_AbstractAbility::ReadSavedInt(const PLCO_PersistentDynamicMember& aRecord, const char* aName, s32 aMin, s32 aMax, s32& aValue)
{
	s32 value = 0;
	// Both bounds are inclusive: a state read with 0 and NUM_STATES - 1 accepts 0 to 3. The
	// caller's value is untouched on failure.
	if (!aRecord.FindIntParameter(aName, value) || value < aMin || value > aMax)
		return false;
	aValue = value;
	return true;
}

// ---------------------------------------------------------------------------
// Helpers

f32 TVNG_AbstractAbility::PrivNow()
{
	return QI_Time::ourCurrentTime;
}

PLCO_IPlayer* TVNG_AbstractAbility::PrivOwner() const
{
	return myUnit.GetPlayer();
}

PLG_Player* TVNG_AbstractAbility::PrivOwnerRecord() const
{
	return myUnit.GetOwner();
}

void TVNG_AbstractAbility::PrivTellReady() const
{
	// The id is a 32-bit hash passed as a signed number, so large ids arrive negative and must be
	// cast back before they are compared with GetAbilityId.
	if (PLCO_IPlayer* owner = PrivOwner())
		(void)owner->EnableSpecialAbility(myUnit.GetUnitId(), s32(myAbilityId));
}

void TVNG_AbstractAbility::PrivTellPending() const
{
	if (PLCO_IPlayer* owner = PrivOwner())
		(void)owner->SpecialAbilityPending(myUnit.GetUnitId(), s32(myAbilityId));
}

void TVNG_AbstractAbility::PrivTellReset(f32 aTime) const
{
	if (PLCO_IPlayer* owner = PrivOwner())
		(void)owner->ResetSpecialAbility(myUnit.GetUnitId(), s32(myAbilityId), aTime);
}

void TVNG_AbstractAbility::PrivTellProcessing(f32 aTime) const
{
	if (PLCO_IPlayer* owner = PrivOwner())
		(void)owner->SpecialAbilityStartProcessing(myUnit.GetUnitId(), s32(myAbilityId), aTime);
}

void TVNG_AbstractAbility::PrivBecomeReady()
{
	// The state is set before the message, so an owner that asks for it while handling the event
	// reads READY. The ready time is left alone.
	myState = READY;
	PrivTellReady();
}

void TVNG_AbstractAbility::PrivBecomePending()
{
	myState = PENDING;
	PrivTellPending();
}

void TVNG_AbstractAbility::PrivRecharge(f32 aLength)
{
	// The length is taken as final; scaling by experience belongs to StartRecharge. Even a length
	// of 0 passes through RECHARGING until a later check finds the clock past the ready time.
	myCurrentRechargeTime = aLength;
	myState = RECHARGING;
	myReadyTime = PrivNow() + aLength;
	PrivTellReset(aLength);
}

void TVNG_AbstractAbility::ForceReady()
{
	// A pending or processing ability is left alone, so its running action is not cut off. The old
	// ready time may still lie ahead, which does no harm because the recharge check looks at it
	// just while RECHARGING.
	if (myState == RECHARGING)
		PrivBecomeReady();
}

void TVNG_AbstractAbility::TakeOverState(s32 aState, f32 aReadyTime)
{
	switch (aState)
	{
	case READY:
	// The action that was pending belonged to the other unit and does not run here, so the ability
	// starts over as READY.
	case PENDING:
		PrivBecomeReady();
		break;
	case RECHARGING:
		myState = RECHARGING;
		// The ready time is a clock time and is kept as it is, while the owner gets the
		// difference: due at 130 and taken over at 118, it is told 12.
		myReadyTime = aReadyTime;
		PrivTellReset(aReadyTime - PrivNow());
		break;
	case PROCESSING:
		// This call is virtual, so a kind with its own StartRecharge decides how the recharge
		// begins. It is counted from now with this unit's factors.
		StartRecharge();
		break;
	default:
		break;
	}
}

bool TVNG_AbstractAbility::PrivCheckRecharge()
{
	// The comparison is strict: an ability due at 115 is still recharging at exactly 115. The
	// result lets a derived Update react in the step in which the ability becomes READY.
	if (myState != RECHARGING || !(PrivNow() > myReadyTime))
		return false;
	PrivBecomeReady();
	return true;
}
