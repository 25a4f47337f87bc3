// The AI's view of one unit of the match, whoever owns it: the base unit's
// knowledge and plain orders (PL_CAI_BaseUnit) and, for the bot's own units,
// the order state machine that the commander data's step runs (Update): it
// notices failed or finished orders, ceases fire at targets no longer known,
// makes a unit stuck too long in a state idle again, ends transports whose
// passengers are gone and fires the defensive special abilities when the
// unit is hit or a homing missile comes at it. AttackOrder chooses between
// the offensive special ability and the unit's weapons.
//
// Made by the object container (PL_CAI_GameObjectContainer::AgentCreated),
// which owns it; deleted on the unit's destruction or removal event.
//
// Order state texts: "Attacking Enemy", "Special ability attack",
// "Attacking Position" (0), "Moving" (1), "IDLE" (2), "HOLDING" (3),
// "HANDLE TURRET" (6), "HEAL" (8), "ENTERING BUILDING" (10), "INSIDE
// BUILDING" (11); besides "UNLOADING", "IDLE DUE TO ORDER FAIL" and
// "REPLACMENT UNIT".
//
// Saved (persistent type "PL_CAI_GameUnit", instance id: unit id + 512 x
// the AI root's instance id, so that slot 0's unit 0 has an id too):
// "myHasBeenSeenFlag", "myInLOSFlag", "myIsReservedFlag",
// "myReservedObjective", "myNewFlag". The rest of a unit is saved by the AI
// root's unit state record (PL_CAI_AI.h). Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "PL_CAI_BaseUnit.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <vector>

class Ice;
class PL_CAI_BaseTypeContainer;
class PL_CAI_CommanderAI_Data;
struct PL_CAI_SpecialAbility;

class PL_CAI_GameUnit : public PL_CAI_BaseUnit, public PLCO_Persistent<PL_CAI_GameUnit>
{
public:
	static constexpr const char* ourPersistentTypeName = "PL_CAI_GameUnit";
	// Seconds a hit keeps the unit "recently hit", and an offensive ability
	// keeps further attack orders waiting while it is pending.
	static constexpr f32 ourRecentHitTime = 10.0f;
	static constexpr f32 ourAbilityFallbackTime = 10.0f;
	// Counted steps a moving unit near its destination still gets.
	static constexpr s32 ourArrivalSteps = 6;
	// Health fraction below which field repairs are tried.
	static constexpr f32 ourRepairHealth = 0.3f;

	// The persistent instance id of unit anId of the AI root anAIInstanceId.
	static u32 GetInstanceId(u32 anAIInstanceId, u16 anId) { return u32(anId) + ourNumUnitIds * anAIInstanceId; }

	PL_CAI_GameUnit(u32 anInstanceId, const Identity& anIdentity);
	~PL_CAI_GameUnit() override;

	// The base unit's Init, the passenger capacity, the commander data
	// (borrowed; null: the unit runs no state machine), the renew step
	// count ("Advanced"."myUnitRenewBehaviourStepCount") and the path mover
	// class. False fails the unit's creation.
	[[nodiscard]] bool Init(const Ice* anAIFile, const PL_CAI_BaseTypeContainer* aTypes, PL_CAI_CommanderAI_Data* aCommanderData);

	// One step of the order state machine; false when the game no longer
	// has the unit (nothing else changes then).
	bool Update();

	// Attacks the target: the offensive special ability when it is allowed,
	// ready and worth it, else the weapons. With aSquadFlag an infantry unit
	// passes the target to its own squad mates.
	void AttackOrder(const PL_CAI_GameUnit& aTarget, bool aSquadFlag);
	void AttackPosition(const QC_Vector3f& aPosition);
	// Records a move the caller orders (no command is sent here).
	void MoveTo(const QC_Vector3f& aPosition);
	// A resident unit enters the building; others only fail the order.
	bool EnterBuilding(s32 aBuilding);
	// Unloads every passenger of a container the bot owns.
	bool Unload();
	// Unload, and on success the passenger list empties ("UNLOADING").
	bool UnloadAll();
	bool ShouldUseOffensiveAbility(const PL_CAI_GameUnit& aTarget) const;
	// The defensive abilities: each needs the defensive ability ready and of
	// its kind; false when not tried.
	bool TryAntiProjectileCloud();
	bool TryLineOfSightCloud();
	bool TryFieldRepairs();
	// False when already reserved.
	bool Reserve(s32 anObjective);

	// The passenger list's capacity (the type's myCapacity).
	s32 GetPassengerCapacity() const { return myPassengerCapacity; }
	// Appends a passenger; false when the list is full.
	bool AddPassenger(u16 aUnit);

	// With the packed speed of the last frame, the fields the per-step
	// frames and sight flags touch, together.
	bool myHasBeenSeenFlag = false;
	bool myInLOSFlag = false;
	u8 myPackedSpeed = 0;
	f32 myLastSeenTime = 0.0f;
	QC_Vector3f myDestination;
	std::vector<s16> myPassengers;
	s16 myTargetId = -1;
	bool myIsReservedFlag = false;
	s32 myReservedObjective = -1;
	bool myNewFlag = true;
	s16 myLastValidTerrainId = -1;
	PL_CAI_CommanderAI_Data* myCommanderData = nullptr;
	s32 myLastHealth = 0;
	bool myRecentlyHitFlag = false;
	f32 myLastHitTime = 0.0f;
	s32 myStepCounter = 0;
	s32 myRenewStepCount = 0;

	// What the bot player keeps beside: the game's unit type index of the
	// creation event (the packed speed of the last frame is above), the
	// objective the mission forced on the unit (-1: none) and the zone-area
	// key it counts in (-1: none).
	s32 myGameType = 0;
	s32 myForcedObjective = -1;
	s32 myZoneAreaKey = -1;

private:
	bool PrivUseDefensiveAbility(bool (*aTest)(const PL_CAI_SpecialAbility&));
	void PrivRemoveLostPassengers();
	void PrivStepState();
	// The commander data knows the unit of myTargetId.
	bool PrivIsTargetKnown() const;

	s32 myPassengerCapacity = 0;
};
