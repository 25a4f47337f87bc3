// The unit's per-frame step, its placement in the world, its unit state and
// the values derived from its modifiers.
#include "PLG_Unit.h"

#include "PLCO_IPlayer.h"
#include "PLCO_Map.h"
#include "PLCO_UnitType.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "PLG_UnitOwnParts.h"
#include "PLG_UnitParasite.h"
#include "QC_Debug.h"
#include "QC_Geometry.h"
#include "QC_Hash.h"
#include "QI_Time.h"
#include "TVNG_DirectFireMode_Parasite.h"
#include "TVNO_State.h"
#include "TVNO_StateManager.h"

#include <algorithm>
#include <cmath>

namespace
{
	// The creation byte of a unit without a direct-fire player slot.
	constexpr u8 locNoDirectFireSlot = 255;

	// Normalised, or unchanged when of zero length.
	QC_Vector3f locNormalised(const QC_Vector3f& aVector)
	{
		return aVector.Length2() > 0.0f ? aVector.GetNormalized() : aVector;
	}
}

s32 PLG_Unit::Update()
{
	myDamagedFlag = false;
	// A loaded unit's owner was added after it; its orders tell the owner.
	RestoreOwnerInterface();
	if (IsDisabled())
		return myLifeState;
	if (!PrivUpdateParts())
		return UPDATE_FAILED;
	if (!ProcessOrderQueue())
		return UPDATE_FAILED;
	// The rope descent's steps join with the unit's relations.
	PrivTakeDueDamage();
	const f32 now = QI_Time::ourCurrentTime;
	if (myIsDyingBecauseOfRoleChange && now > myRoleChangeBasedDeathTime && myLifeState != DEAD)
		myLifeState = LEAVING;
	PrivUpdateTimers(QI_Time::ourElapsedTime);
	PrivUpdateStateHealth(now);
	return myLifeState;
}

bool PLG_Unit::PrivUpdateParts()
{
	// A part that kills or disables the unit stops the parts after it. The
	// parts lie apart in memory: the next one is fetched while this one runs.
	for (s32 i = 0; i < myParasites.Count(); ++i)
	{
		if (i + 1 < myParasites.Count())
			__builtin_prefetch(myParasites[i + 1]);
		if (IsAlive() && !myParasites[i]->Update())
			return false;
	}
	return true;
}

void PLG_Unit::PrivUpdateTimers(f32 aStep)
{
	if (myInvulnerableTimer > 0.0f)
	{
		// A step that ends exactly on 0 ends the time too: the timer is
		// never looked at again once it is no longer above 0.
		myInvulnerableTimer -= aStep;
		if (myInvulnerableTimer <= 0.0f)
		{
			myInvulnerableTimer = 0.0f;
			myInvulnerableFlag = false;
		}
	}
	if (myShieldTimer > 0.0f)
	{
		myShieldTimer -= aStep;
		if (myShieldTimer <= 0.0f)
		{
			myShieldTimer = 0.0f;
			myShieldFlag = false;
		}
	}
	if (myUnitValue > 0.0f)
	{
		myUnitValue -= 0.1f * aStep;
		if (myUnitValue < 0.0f)
			myUnitValue = 0.0f;
	}
}

void PLG_Unit::PrivUpdateStateHealth(f32 aNow)
{
	if (!myState || myState->GetHealingRate() <= 0.0f)
	{
		myNextStateHealthTime = aNow;
		return;
	}
	if (aNow < myNextStateHealthTime + myState->GetHealingRate())
		return;
	ChangeHealth(s32(myState->GetHealAmountPerTick()), nullptr, nullptr, -1);
	// The next tick comes one rate after this one (the time of the last tick
	// is kept, so the rate is not counted twice).
	myNextStateHealthTime = aNow;
}

void PLG_Unit::Freeze()
{
	myDisabledSince = QI_Time::ourCurrentTime;
}

void PLG_Unit::Unfreeze()
{
	if (!IsDisabled())
		return;
	const f32 frozen = QI_Time::ourCurrentTime - myDisabledSince;
	for (PLG_UnitParasite* part : myParasites)
		part->ShiftTimes(frozen);
	myDisabledSince = -1.0f;
}

void PLG_Unit::RefreshStates(f32* aNextRunTime, PLG_Unit* const* someUnits, s32 aCount)
{
	TVNO_StateManager* manager = TVNO_StateManager::GetInstance();
	if (!manager || !aNextRunTime)
		return;
	manager->GetWorkList().SetSize(0);
	manager->UpdateStateTimers();
	const f32 now = QI_Time::ourCurrentTime;
	if (now < *aNextRunTime)
		return;
	*aNextRunTime = now + 1.0f;
	for (s32 i = 0; i < aCount; ++i)
	{
		if (someUnits[i] && someUnits[i]->myLifeState == ALIVE)
			manager->GetWorkList().Add(someUnits[i]);
	}
	manager->UpdateProximity();
}

void PLG_Unit::SetPosition(const QC_Vector3f& aPosition)
{
	myPosition = aPosition;
	UpdateTransform(0.0f);
	if (myMoverPart)
		myMoverPart->SetPosition(aPosition);
}

void PLG_Unit::SetBodyHeading(f32 aHeading)
{
	myBodyHeading = QC_WrapAngleOnce(aHeading);
	UpdateTransform(0.0f);
}

void PLG_Unit::SetPositionAndAngles(const QC_Vector3f& aPosition, f32 aBodyHeading, f32 aLookHeading, f32 aLookPitch, f32 aRoll)
{
	myPosition = aPosition;
	myBodyHeading = QC_WrapAngleOnce(aBodyHeading);
	myLookHeading = QC_WrapAngleOnce(aLookHeading);
	myLookPitch = QC_WrapAngleOnce(aLookPitch);
	myRoll = QC_WrapAngleOnce(aRoll);
	UpdateTransform(0.0f);
}

void PLG_Unit::UpdateTransform(f32 anExtraAngle)
{
	const f32 heading = myBodyHeading + anExtraAngle;
	const f32 s = std::sin(heading);
	const f32 c = std::cos(heading);
	const QC_Vector3f direction(s, 0.0f, c);
	QC_Matrix33 orientation;
	if (myType->GetUnitCategory() == CATEGORY_INFANTRY || !myServices.myMap)
	{
		orientation.SetRow(0, QC_Vector3f(c, 0.0f, -s));
		orientation.SetRow(1, QC_Vector3f(0.0f, 1.0f, 0.0f));
		orientation.SetRow(2, direction);
	}
	else
	{
		const PLCO_Map& map = *myServices.myMap;
		const u16* grid = map.GetDeformedHeightMap() ? map.GetDeformedHeightMap() : map.GetHeightMap();
		QC_Vector3f normal(0.0f, 1.0f, 0.0f);
		const f32 ground = map.GetYAndNormal(grid, myPosition.x, myPosition.z, &normal, false, true);
		// Units in deep water stay upright.
		const QC_Vector3f up = map.GetWaterLevel() - 1.9f > ground ? QC_Vector3f(0.0f, 1.0f, 0.0f) : normal;
		const QC_Vector3f right = locNormalised(up.Cross(direction));
		const QC_Vector3f forward = locNormalised(right.Cross(up));
		orientation.SetRow(0, right);
		orientation.SetRow(1, up);
		orientation.SetRow(2, forward);
	}
	SetOrientation(orientation);
	myCollision.SetPosition(myPosition);
}

void PLG_Unit::StartHoveringDown(const QC_Vector3f& anOffset, f32 aDuration, bool aSplineFlag)
{
	if (myContainableType <= 0)
		return;
	if (aSplineFlag)
	{
		myHoveringDownSplineEndTime = QI_Time::ourCurrentTime + aDuration;
		myHoveringDownSplineStartTime = QI_Time::ourCurrentTime;
	}
	myHoveringDownSplineStartPos = anOffset;
	SetPosition(QC_Vector3f(myPosition.x + anOffset.x, myPosition.y + anOffset.y, myPosition.z + anOffset.z));
}

void PLG_Unit::SetState(TVNO_State* aState, f32 aTransitionTime)
{
	if (aState == myState)
		return;
	TVNO_GameObject::SetState(aState, aTransitionTime);
	if (aState->GetAnimationState() != ANIMATION_UNCHANGED)
		myAnimationState = aState->GetAnimationState();
	if (aState->GetHasCollisionFlag())
	{
		myCollision.SetObject(aState->GetCollision().GetObject());
		myCollision.SetPosition(myPosition);
	}
	if (aState->GetHasAmmoTypeFlag())
	{
		// Ammunition is chosen on the shooters, which join with the unit
		// behaviour: until then no shooter has the name.
		QC_ERROR("DESIGNTEAM: Invalid shooter name %s scripted for ammo changing state", aState->GetShooterName().GetText());
	}
	UpdateTransform(0.0f);
	if (aState->GetStopUnitFlag())
		(void)Stop();
	// The burst delay of randomly bursting shooters is drawn by the
	// shooters themselves when their targets are dropped.
	PLG_OrderShooter* shooter = GetOrderShooter();
	if (shooter && aState->GetDropTargetFlag())
		shooter->ClearTargets();
}

bool PLG_Unit::SetStateByName(u32 aNameHash)
{
	TVNO_StateManager* manager = TVNO_StateManager::GetInstance();
	TVNO_State* state = manager ? manager->FindState(aNameHash) : nullptr;
	if (!state)
		return false;
	if (state != myState)
	{
		SetState(state, 0.0f);
		if (myServices.myPlayerContainer)
			myServices.myPlayerContainer->SetState_Unit(myAgentId, s32(aNameHash), 0.0f);
	}
	return true;
}

bool PLG_Unit::SetDefaultState()
{
	const char* name = myType->GetDefaultState();
	return SetStateByName(QC_HashString(name ? name : ""));
}

bool PLG_Unit::DoStateInput(s32 anInput)
{
	TVNO_StateManager* manager = TVNO_StateManager::GetInstance();
	const TVNO_State::Transition* transition = manager ? manager->DoInput(this, anInput) : nullptr;
	if (!transition)
		return false;
	if (myServices.myPlayerContainer)
		myServices.myPlayerContainer->SetState_Unit(myAgentId, s32(transition->myTargetState), transition->myTransitionTime);
	return true;
}

bool PLG_Unit::DoStanceInput(s32 anInput)
{
	const TVNO_State::Transition* transition = FindStateTransition(anInput);
	if (!transition)
		return false;
	// Copied: the input may change the state the entry belongs to.
	const f32 transitionTime = transition->myTransitionTime;
	(void)DoStateInput(anInput);
	if (myServices.myPlayerContainer)
		myServices.myPlayerContainer->SetState_Unit(myAgentId, myState ? s32(myState->GetName()) : 0, transitionTime);
	return true;
}

const TVNO_State::Transition* PLG_Unit::FindStateTransition(s32 anInput) const
{
	return myState ? myState->FindTransition(anInput) : nullptr;
}

f32 PLG_Unit::GetMaxSpeed() const
{
	if (!myMoverPart)
		return 0.0f;
	const f32 stateFactor = myState ? myState->GetMovementSpeedMultiplier() : 1.0f;
	return mySpeedModifier * myMoverPart->GetBaseSpeed() * stateFactor;
}

f32 PLG_Unit::GetMoverSpeed() const
{
	return myMoverPart ? myMoverPart->GetBaseSpeed() : 0.0f;
}

f32 PLG_Unit::GetViewRange() const
{
	const PLG_SeerPart* seer = dynamic_cast<const PLG_SeerPart*>(mySeer);
	return seer ? seer->GetUnitViewRange() : 0.0f;
}

f32 PLG_Unit::GetSeerFactor() const
{
	return mySeerFactorCopy;
}

f32 PLG_Unit::GetShooterFactor() const
{
	return myShooterFactorCopy;
}

void PLG_Unit::MultiplySpeedModifier(f32 aFactor)
{
	mySpeedModifier *= aFactor;
	if (myServices.myPlayerContainer)
		myServices.myPlayerContainer->UnitSetMaxSpeedModifier(myAgentId, aFactor);
}

void PLG_Unit::ResetModifiers()
{
	mySpeedModifier = 1.0f;
	myFireRateModifier = 1.0f;
	myMaxRangeModifier = 1.0f;
	myMinRangeModifier = 1.0f;
	myViewRangeModifier = 1.0f;
	myDamageModifier = 1.0f;
	myArmorModifier = 1.0f;
}

void PLG_Unit::FreezeSeerFactor(bool aFlag)
{
	mySeerFactorFrozenFlag = aFlag;
	mySeerFactorCopy = GetSeerFactor();
}

void PLG_Unit::FreezeShooterFactor(bool aFlag)
{
	myShooterFactorFrozenFlag = aFlag;
	// Without a current shooter there is no factor to copy.
	myShooterFactorCopy = 1.0f;
}

void PLG_Unit::PushTargetAcquireDisabled(bool aFlag)
{
	myTargetAqcuireDisabledStack += aFlag ? 1 : -1;
	myTargetAqcuireDisabledFlag = myTargetAqcuireDisabledStack > 0;
}

bool PLG_Unit::IsBelowMaxHealth() const
{
	return myHealth < myType->GetHealth();
}

bool PLG_Unit::IsSpecialist() const
{
	const u32 key = myType->GetNameHash();
	for (u32 specialist : mySpecialists)
	{
		if (specialist == key)
			return true;
	}
	return false;
}

bool PLG_Unit::SkipsSegmentTests(u32 aFlags, const TVNO_GameObject* anAsker) const
{
	if (anAsker == this || myIgnoreLineTestsFlag)
		return true;
	if ((aFlags & (SEGMENT_SKIP_WITH_AGENT | SEGMENT_SKIP_FRIENDS_AND_HIDDEN)) && anAsker && !AreEnemyTeams(myTeam, anAsker->GetTeam()))
		return true;
	if ((aFlags & SEGMENT_SKIP_WITH_AGENT) && anAsker)
		return true;
	if (aFlags & SEGMENT_SKIP_UNITS)
		return true;
	return (aFlags & SEGMENT_SKIP_FRIENDS_AND_HIDDEN) && myLosFlag;
}

void PLG_Unit::RestoreOwnerInterface()
{
	if (myOwner && !myOwnerPlayer)
		myOwnerPlayer = GetOwner()->myPlayer;
}

bool PLG_Unit::SendUnitCreate(PLCO_IPlayer* aPlayer) const
{
	// A loaded unit learns its owner's interface at its first update; a
	// player that joins the match before then (the local player of a loaded
	// save joins while the load finishes) hears the owner record's player.
	const PLCO_IPlayer* owner = myOwnerPlayer ? myOwnerPlayer : myOwner ? GetOwner()->myPlayer : nullptr;
	const u8 ownerSlot = owner ? owner->GetPlayerIndex() : u8(255);
	const bool flag = !(myInvulnerableFlag && !myIsReplacementUnitFlag);
	// The shooters whose aim the unit's frames carry.
	const PLG_OrderShooter* shooter = GetOrderShooter();
	const u8 shooters = shooter ? u8(std::clamp<s32>(shooter->GetShooterCount(), 0, PLCO_AimRecord::MAX_PER_FRAME)) : u8(0);
	// A unit of the script's record with a direct-fire part takes any player
	// as its direct-fire controller once its shooter is armed (the game's
	// SetDirectFireMode): without a direct-fire slot of its own, each player
	// hears that it is handed to him.
	u8 directFireSlot = myCreationByte;
	const u8 receiverSlot = aPlayer->GetPlayerIndex();
	if (directFireSlot == locNoDirectFireSlot && owner && ownerSlot == PLG_PlayerContainer::SCRIPT_SLOT
		&& receiverSlot < PLG_PlayerContainer::NUM_SLOTS && TVNG_DirectFireMode_Parasite::Of(*this))
		directFireSlot = receiverSlot;
	if (!aPlayer->UnitCreate(GetInstanceId(), ownerSlot, myTeam, myAgentId, myType->GetIndex(), myPosition.x, myPosition.y,
			myPosition.z, myBodyHeading, myHealth, myFireBehaviour, myExperience, shooters, mySquadId, myPlacementMode,
			directFireSlot, flag, mySpawnSource))
		return false;
	if (myIsDyingBecauseOfRoleChange)
		aPlayer->ResumeDispand(myAgentId);
	return true;
}

PLG_Unit::Frame PLG_Unit::MakeFrame(f32 aStep)
{
	Frame frame;
	frame.myX = myPosition.x;
	frame.myY = myPosition.y;
	frame.myZ = myPosition.z;
	// The heading is kept in [0, 2 pi): a turn is 256 steps, the nearest taken.
	constexpr f32 turn = 2.0f * 3.14159265358979f;
	frame.myPackedHeading = u8(s32(std::floor(myBodyHeading * (256.0f / turn) + 0.5f)) & 255);
	const f32 speed = aStep > 0.0f ? (myPosition - myLastPosition).Length() / aStep : 0.0f;
	frame.myPackedSpeed = u8(std::clamp(std::floor(speed + 0.5f), 0.0f, 255.0f));
	frame.myLookHeading = myLookHeading;
	frame.myLookPitch = myLookPitch;
	frame.myRoll = myRoll;
	if (PLG_OrderShooter* shooter = GetOrderShooter())
	{
		frame.myStateFlags = shooter->IsCurrentShooterBusyFiring() ? FRAME_FIRING : 0;
		const u16 target = shooter->GetCurrentTargetUnit();
		frame.myTargetUnit = target < NO_UNIT ? target : u16(NO_UNIT);
		frame.myAimCount = shooter->WriteFrameAims(frame.myAims, PLCO_AimRecord::MAX_PER_FRAME);
	}
	return frame;
}

void PLG_Unit::ReportFrame(PLG_PlayerContainer& aPlayers, const Frame& aFrame) const
{
	aPlayers.UnitFrame(myAgentId, aFrame.myX, aFrame.myY, aFrame.myZ, aFrame.myPackedHeading, aFrame.myPackedSpeed, aFrame.myStateFlags,
		aFrame.myTargetUnit, aFrame.myLookHeading, aFrame.myLookPitch, aFrame.myRoll, aFrame.myAimCount, aFrame.myAims);
}

void PLG_Unit::SwitchShooter(u8 anIndex)
{
	if (myServices.myPlayerContainer)
		myServices.myPlayerContainer->SwitchShooter(myAgentId, anIndex);
}
