#include "PL_CAI_GameUnit.h"

#include "PLCO_IGame.h"
#include "PLCO_UnitType.h"
#include "PL_CAI_AIFileValues.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_Type.h"
#include "PL_CAI_UnitRelation.h"
#include "QC_Debug.h"
#include "QC_Random.h"
#include "QI_Time.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
	// Added to the renew step count at most, times a random draw.
	constexpr f32 locRenewSpread = 16.0f;
	constexpr s32 locSkillLevelHard = 3;

	f32 locUnitNow()
	{
		return QI_Time::ourCurrentTime;
	}

	bool locIsAntiProjectileCloud(const PL_CAI_SpecialAbility& anAbility)
	{
		return anAbility.myKind == PL_CAI_SpecialAbility::KIND_CLOUD && anAbility.myDestroyProjectilesFlag;
	}

	bool locIsLineOfSightCloud(const PL_CAI_SpecialAbility& anAbility)
	{
		return anAbility.myKind == PL_CAI_SpecialAbility::KIND_CLOUD && anAbility.myBlockLOSFlag;
	}

	bool locIsFieldRepairs(const PL_CAI_SpecialAbility& anAbility)
	{
		return anAbility.myKind == PL_CAI_SpecialAbility::KIND_MODE && anAbility.myMode == PL_CAI_SpecialAbility::MODE_FIELD_REPAIRS;
	}

	// The effect of one damage source on armour aArmor.
	f32 locEffect(s32 aPiercing, s32 aDamage, s32 anArmor, bool aWeakenFlag)
	{
		const f32 ratio = f32(aPiercing) / f32(std::max(anArmor, 1));
		if (!(ratio > 0.3f))
			return 0.0f;
		f32 factor = std::min(ratio - 0.3f, 1.0f);
		if (aWeakenFlag)
			factor -= 0.3f;
		return factor * f32(aDamage);
	}
}

PL_CAI_GameUnit::PL_CAI_GameUnit(u32 anInstanceId, const Identity& anIdentity)
	: PL_CAI_BaseUnit(anIdentity)
	, PLCO_Persistent<PL_CAI_GameUnit>(anInstanceId)
	, myDestination(anIdentity.myPosition)
{
	myStateText = "IDLE";
	AddMemoryMember("myHasBeenSeenFlag", &myHasBeenSeenFlag);
	AddMemoryMember("myInLOSFlag", &myInLOSFlag);
	AddMemoryMember("myIsReservedFlag", &myIsReservedFlag);
	AddMemoryMember("myReservedObjective", &myReservedObjective);
	AddMemoryMember("myNewFlag", &myNewFlag);
	(void)LoadMembers();
}

PL_CAI_GameUnit::~PL_CAI_GameUnit() = default;

bool PL_CAI_GameUnit::Init(const Ice* anAIFile, const PL_CAI_BaseTypeContainer* aTypes, PL_CAI_CommanderAI_Data* aCommanderData)
{
	if (!PL_CAI_BaseUnit::Init(aTypes, anAIFile))
		return false;
	myPassengerCapacity = myType ? std::max(myType->myCapacity, 0) : 0;
	myPassengers.reserve(size_t(myPassengerCapacity));
	myCommanderData = aCommanderData;
	myRenewStepCount = PL_CAI_IntValue(PL_CAI_FindValue(anAIFile, "Advanced"), "myUnitRenewBehaviourStepCount");
	myLastHealth = myHealth;
	myRecentlyHitFlag = false;
	myPassengers.clear();
	const s32 movementClass = myType ? myType->myMovementClass : PL_CAI_Type::MOVEMENT_OTHER;
	if (movementClass == PL_CAI_Type::MOVEMENT_OTHER)
		myPathMoverClass = MOVER_AIR;
	else if (movementClass == PL_CAI_Type::MOVEMENT_INFANTRY)
		myPathMoverClass = MOVER_INFANTRY;
	else
		myPathMoverClass = MOVER_VEHICLE;
	return true;
}

bool PL_CAI_GameUnit::AddPassenger(u16 aUnit)
{
	if (s32(myPassengers.size()) >= myPassengerCapacity)
		return false;
	myPassengers.push_back(s16(aUnit));
	return true;
}

bool PL_CAI_GameUnit::Reserve(s32 anObjective)
{
	if (myIsReservedFlag)
		return false;
	myIsReservedFlag = true;
	myReservedObjective = anObjective;
	return true;
}

// ---------------------------------------------------------------------------
// The state machine

bool PL_CAI_GameUnit::Update()
{
	const PL_CAI_MilitaryBrain_Parameters* parameters = myCommanderData ? &myCommanderData->myParameters : nullptr;
	const bool defensiveFlag = parameters && parameters->myAICanUseDefensiveSpecialAbility;
	const f32 now = locUnitNow();
	if (myHomingThreatFlag && defensiveFlag)
	{
		(void)TryAntiProjectileCloud();
		myHomingThreatFlag = false;
	}
	// A type without health is never below a threshold.
	const s32 maxHealth = GetMaxHealth();
	const f32 healthFraction = maxHealth > 0 ? f32(myHealth) / f32(u32(maxHealth)) : 1.0f;
	if (myLastHealth > myHealth)
	{
		if (defensiveFlag && healthFraction < parameters->mySpecialAbilityDefensiveFactor)
			(void)TryLineOfSightCloud();
		myLastHealth = myHealth;
		myRecentlyHitFlag = true;
		myLastHitTime = now;
	}
	if (healthFraction < ourRepairHealth)
		(void)TryFieldRepairs();
	// Being repaired counts as a hit: the unit keeps out of holding.
	if (myRelations && myRelations->FindAsSecond(PL_CAI_UnitRelation::ourRepairingKind, myId) && myHealth >= myLastHealth)
	{
		myLastHealth = myHealth;
		myRecentlyHitFlag = true;
		myLastHitTime = now;
	}
	if (myRecentlyHitFlag)
	{
		if (myCurrentOrder == ORDER_HOLDING || myCurrentOrder == ORDER_INSIDE_BUILDING)
			myCurrentOrder = ORDER_IDLE;
		if (now - myLastHitTime > ourRecentHitTime)
			myRecentlyHitFlag = false;
	}
	if (myCurrentOrder != ORDER_IDLE)
		myNewFlag = false;
	if (myId >= ourNumUnitIds || !myGameWrapper || myGameWrapper->GetUnit(myId) != static_cast<const void*>(this))
		return false;
	PrivRemoveLostPassengers();
	if (myCurrentOrder == ORDER_IDLE)
		return true;
	if (myOrderResponse == RESPONSE_FAILED && myCurrentOrder != ORDER_HOLDING && myCurrentOrder != ORDER_UNDER_TRANSPORT &&
		myCurrentOrder != ORDER_TRANSPORTING)
	{
		myStateText = "IDLE DUE TO ORDER FAIL";
		if (myCommanderData)
			myCommanderData->ClearOrdersOfSquad(mySquadId);
		myStepCounter = 0;
		return true;
	}
	if (IsInFiringCycle() && !PrivIsTargetKnown())
		(void)CeaseFire();
	PrivStepState();
	if (myCurrentOrder != ORDER_TRANSPORTING && myPassengers.empty())
	{
		const f32 draw = QC_Random::GetFloat();
		if (f32(myStepCounter) > f32(myRenewStepCount) + locRenewSpread * draw)
		{
			myCurrentOrder = ORDER_IDLE;
			myStepCounter = 0;
		}
	}
	return true;
}

bool PL_CAI_GameUnit::PrivIsTargetKnown() const
{
	return myTargetId >= 0 && myCommanderData && myCommanderData->FindUnit(u16(myTargetId)) != nullptr;
}

void PL_CAI_GameUnit::PrivRemoveLostPassengers()
{
	if (myPassengers.empty())
		return;
	for (size_t i = 0; i < myPassengers.size();)
	{
		if (myCommanderData && myCommanderData->FindOwnUnit(u16(myPassengers[i])))
		{
			++i;
			continue;
		}
		myPassengers[i] = myPassengers.back();
		myPassengers.pop_back();
	}
	if (!myPassengers.empty())
		return;
	if (!myType || !myType->myClaimableFlag)
		myCurrentOrder = ORDER_IDLE;
	myStateText = "IDLE";
	QC_LOG("***Abort transport in GameUnit update");
}

void PL_CAI_GameUnit::PrivStepState()
{
	switch (myCurrentOrder)
	{
	case ORDER_ATTACKING:
		if (!(IsInFiringCycle() && PrivIsTargetKnown()))
		{
			myStepCounter = 0;
			myCurrentOrder = ORDER_IDLE;
		}
		++myStepCounter;
		break;
	case ORDER_MOVING:
	{
		const f32 dx = myDestination.x - myPosition.x;
		const f32 dz = myDestination.z - myPosition.z;
		const f32 radius = myType && myType->myUnitType ? myType->myUnitType->GetRadius() : 0.0f;
		if (!myIsMovingFlag)
		{
			myStepCounter = 0;
			myCurrentOrder = ORDER_IDLE;
		}
		else if (std::sqrt(dx * dx + dz * dz) < 2.0f * radius && myStepCounter > ourArrivalSteps)
		{
			myStepCounter = 0;
			myCurrentOrder = ORDER_IDLE;
		}
		++myStepCounter;
		break;
	}
	case ORDER_HOLDING:
		myStateText = "HOLDING";
		break;
	case ORDER_UNDER_TRANSPORT:
	case ORDER_TRANSPORTING:
		break;
	case ORDER_HANDLE_TURRET:
		++myStepCounter;
		myStateText = "HANDLE TURRET";
		break;
	case ORDER_HEALING:
		myStateText = "HEAL";
		++myStepCounter;
		break;
	case ORDER_ENTERING_BUILDING:
		myStateText = "ENTERING BUILDING";
		++myStepCounter;
		break;
	case ORDER_INSIDE_BUILDING:
		myStateText = "INSIDE BUILDING";
		++myStepCounter;
		break;
	default:
		myStepCounter = 0;
		break;
	}
}

// ---------------------------------------------------------------------------
// Orders

void PL_CAI_GameUnit::AttackOrder(const PL_CAI_GameUnit& aTarget, bool aSquadFlag)
{
	myTargetId = s16(aTarget.myId);
	myCurrentOrder = ORDER_ATTACKING;
	if (aSquadFlag && myType && myType->myMovementClass == PL_CAI_Type::MOVEMENT_INFANTRY && myCommanderData)
	{
		for (PL_CAI_GameUnit* mate : myCommanderData->myOwnUnits)
		{
			if (mate != this && mate->mySquadId == mySquadId)
				mate->AttackOrder(aTarget, false);
		}
	}
	const f32 now = locUnitNow();
	if (mySpecialAbilityOffensiveReady == ABILITY_PENDING && now - mySpecialAbilityPendingFallbackTimestamp < ourAbilityFallbackTime)
		return;
	if (!myType || !myType->myHasShooterFlag)
	{
		QC_LOG("PL_CAI_GameUnit::AttackOrder(). Unable to attack in current mode.");
		return;
	}
	const bool offensiveFlag = myCommanderData && myCommanderData->myParameters.myAICanUseOffensiveSpecialAbility;
	if (offensiveFlag && mySpecialAbilityOffensiveReady == ABILITY_READY && ShouldUseOffensiveAbility(aTarget) && myGameWrapper &&
		myGameWrapper->GetGame())
	{
		mySpecialAbilityPendingFallbackTimestamp = now;
		(void)myGameWrapper->GetGame()->UseSpecialAbilityOnUnit(myGameWrapper->GetPlayer(), myId, myType->myOffensiveAbility.myNameHash, aTarget.myId);
		myStateText = "Special ability attack";
		return;
	}
	(void)Attack(aTarget.myId);
	myStateText = "Attacking Enemy";
}

void PL_CAI_GameUnit::AttackPosition(const QC_Vector3f& aPosition)
{
	myCurrentOrder = ORDER_ATTACKING;
	myStateText = "Attacking Position";
	(void)Attack(aPosition);
}

void PL_CAI_GameUnit::MoveTo(const QC_Vector3f& aPosition)
{
	myDestination = aPosition;
	myOrderPosition = aPosition;
	myCurrentOrder = ORDER_MOVING;
	myStateText = "Moving";
	myStepCounter = 0;
}

bool PL_CAI_GameUnit::EnterBuilding(s32 aBuilding)
{
	// The game checks the owner as it checks a human's order.
	if (!myType || !myType->myIsResidentFlag || !myGameWrapper || !myGameWrapper->GetGame())
	{
		myOrderResponse = RESPONSE_FAILED;
		return false;
	}
	myOrderResponse = RESPONSE_PENDING;
	const bool takenFlag = myGameWrapper->GetGame()->ResidentEnterBuilding(myGameWrapper->GetPlayer(), myId, u32(aBuilding), false, false);
	myOrderBuilding = aBuilding;
	if (!takenFlag)
	{
		myOrderResponse = RESPONSE_FAILED;
		return false;
	}
	myCurrentOrder = ORDER_ENTERING_BUILDING;
	return true;
}

bool PL_CAI_GameUnit::Unload()
{
	if (!IsOwnedByBot() || !myGameWrapper->GetGame())
	{
		QC_LOG("PL_CAI_GameUnit::Unload(): tried to give order to non-owned unit");
		myOrderResponse = RESPONSE_FAILED;
		return false;
	}
	if (!myType || myType->myContainerType != 1)
	{
		myOrderResponse = RESPONSE_FAILED;
		return false;
	}
	myOrderResponse = RESPONSE_PENDING;
	if (!myGameWrapper->ContainerUnloadAll(myId))
	{
		myOrderResponse = RESPONSE_FAILED;
		return false;
	}
	return true;
}

bool PL_CAI_GameUnit::UnloadAll()
{
	if (!Unload() || myOrderResponse == RESPONSE_FAILED)
		return false;
	myPassengers.clear();
	myStateText = "UNLOADING";
	return true;
}

bool PL_CAI_GameUnit::ShouldUseOffensiveAbility(const PL_CAI_GameUnit& aTarget) const
{
	if (!myType || !aTarget.myType)
		return false;
	const f32 factor = myCommanderData ? myCommanderData->myParameters.mySpecialAbilityOffensiveFactor : 0.0f;
	const bool singlePlayerFlag = myCommanderData && myCommanderData->GetSetup().mySinglePlayerFlag;
	if (singlePlayerFlag && QC_Random::GetFloat() < factor)
		return false;
	const PL_CAI_SpecialAbility& ability = myType->myOffensiveAbility;
	if (ability.myKind != PL_CAI_SpecialAbility::KIND_SHOOTER)
		return false;
	const s32 targetClass = aTarget.myType->myTargetClass;
	const bool canTargetFlag = (targetClass == PL_CAI_Type::TARGET_AIR && ability.myCanTargetAirFlag) ||
		(targetClass == PL_CAI_Type::TARGET_GROUND && ability.myCanTargetGroundFlag) ||
		(targetClass == PL_CAI_Type::TARGET_INFANTRY && ability.myCanTargetInfantryFlag);
	if (!canTargetFlag)
		return false;
	// Which side of the target faces the unit.
	constexpr f32 pi = std::numbers::pi_v<f32>;
	f32 angle = std::atan2(aTarget.myPosition.x - myPosition.x, aTarget.myPosition.z - myPosition.z) - aTarget.myHeading;
	angle = std::fmod(angle + pi, 2.0f * pi);
	if (angle < 0.0f)
		angle += 2.0f * pi;
	angle = std::fabs(angle - pi);
	s32 armor = aTarget.myType->myArmor[0];
	if (angle < pi / 4.0f)
		armor = aTarget.myType->myArmor[3];
	else if (angle <= 3.0f * pi / 4.0f)
		armor = aTarget.myType->myArmor[1];
	const bool weakenFlag = singlePlayerFlag && myCommanderData->GetSetup().mySkillLevel != locSkillLevelHard;
	f32 weapons = 0.0f;
	if (const PL_CAI_ShooterEntry* shooter = GetBestShooter())
	{
		weapons = locEffect(shooter->myDirectArmorPiercing, shooter->myDirectDamage, armor, weakenFlag) +
			locEffect(shooter->myBlastArmorPiercing, shooter->myBlastDamage, armor, weakenFlag);
	}
	const f32 special = locEffect(ability.myDirectArmorPiercing, ability.myDirectDamage, armor, weakenFlag) +
		locEffect(ability.myBlastArmorPiercing, ability.myBlastDamage, armor, weakenFlag);
	return special > (factor + 1.0f) * std::max(weapons, 1.0f);
}

bool PL_CAI_GameUnit::PrivUseDefensiveAbility(bool (*aTest)(const PL_CAI_SpecialAbility&))
{
	if (!myType || mySpecialAbilityDefensiveReady != ABILITY_READY || !aTest(myType->myDefensiveAbility) || !myGameWrapper || !myGameWrapper->GetGame())
		return false;
	(void)myGameWrapper->GetGame()->UseSpecialAbility(myGameWrapper->GetPlayer(), myId, myType->myDefensiveAbility.myNameHash);
	return true;
}

bool PL_CAI_GameUnit::TryAntiProjectileCloud() { return PrivUseDefensiveAbility(locIsAntiProjectileCloud); }
bool PL_CAI_GameUnit::TryLineOfSightCloud() { return PrivUseDefensiveAbility(locIsLineOfSightCloud); }
bool PL_CAI_GameUnit::TryFieldRepairs() { return PrivUseDefensiveAbility(locIsFieldRepairs); }
