// One special ability of a unit: a player-triggered action that the unit
// type lists under "mySpecialAbilities" of its special-ability part
// (TVNG_SpecialAbility, which owns it). The kinds (support, mode, healing,
// cloud, special shooter) derive from this class; each has its own Create.
//
// An ability keeps a small state machine and its recharge timer:
//   Ready -> Pending (an accepted activation that needs movement or firing
//   time) -> Processing (the mode at once, the support ability on arrival)
//   -> Recharging (StartRecharge) -> Ready once the match clock passes
//   myReadyTime. CancelPending takes Pending back to Ready.
// Every change is told to the unit's owner alone (the owner's event
// interface, never all players): EnableSpecialAbility when it becomes
// Ready, SpecialAbilityPending, SpecialAbilityStartProcessing and
// ResetSpecialAbility (a recharge's length). A new ability is Recharging
// for its initial recharge time and sends nothing until it is Ready.
//
// The ability id is the name hash of the ability's data node. Ranges are
// world units (0 or less: unlimited), times game seconds of
// QI_Time::ourCurrentTime. The ability's state goes into the part's saved
// record (WriteSaved / ReadSaved); the rest is read again from the data.
// The unit is borrowed and outlives the ability. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

class Ice;
class PLCO_IPlayer;
class PLCO_PersistentDynamicMember;
class PLG_OrderBuilding;
class PLG_Player;
class PLG_Unit;
class TVNG_GameObject_Destroyable;

class TVNG_AbstractAbility
{
public:
	enum State : s32
	{
		READY = 0,
		PENDING = 1,
		RECHARGING = 2,
		PROCESSING = 3,
		NUM_STATES = 4,
	};
	enum : s32
	{
		// The unit's meta types ("myType").
		META_AIR = 0,
		META_GROUND = 1,
		META_INFANTRY = 2,
		META_HEAVY_ARMOR = 3,
	};

	explicit TVNG_AbstractAbility(PLG_Unit& aUnit);
	virtual ~TVNG_AbstractAbility() = default;
	TVNG_AbstractAbility(const TVNG_AbstractAbility&) = delete;
	TVNG_AbstractAbility& operator=(const TVNG_AbstractAbility&) = delete;

	// Reads the members every kind shares and starts the initial recharge.
	// False when "myVisualRep" is missing (the ability is not made).
	[[nodiscard]] bool ReadData(const Ice* aData);

	// The activations. The base answers the target test of each and does
	// nothing else (the untargeted one answers true).
	virtual bool Activate();
	virtual bool Activate(TVNG_GameObject_Destroyable& aProp);
	virtual bool Activate(PLG_OrderBuilding& aBuilding);
	virtual bool Activate(PLG_Unit& aTarget);
	virtual bool Activate(const QC_Vector3f& aPosition, const QC_Vector3f& aDirection);
	// The player ends a processing ability; the base answers true.
	virtual bool EndProcessing();
	// Once per simulation step: the recharge check.
	virtual void Update();
	// A recharge scaled by the unit's experience; Recharging, told to the
	// owner.
	virtual void StartRecharge();
	// Tells the owner the state again (after a change of owner).
	virtual void SendState();
	// Every new order of the unit: Pending goes back to Ready.
	virtual void CancelPending();
	// A recharging ability is Ready at once (a script forcing its use),
	// told to the owner; nothing in another state.
	void ForceReady();
	// A squad member promoted in place of a dead specialist takes over the
	// state its ability had (aState, and aReadyTime of a recharge), told to
	// the owner: Ready or Pending is Ready; Recharging goes on until
	// aReadyTime; Processing ends and the recharge starts. Nothing for any
	// other state.
	void TakeOverState(s32 aState, f32 aReadyTime);
	// A shot of the unit's shooter aShooterNameHash; aRoundsLeft in its
	// magazine.
	virtual void OnShooterFired(u32 /*aShooterNameHash*/, u32 /*aRoundsLeft*/) {}

	// The saved state: the kind adds its own values after the shared ones.
	virtual void WriteSaved(PLCO_PersistentDynamicMember& aRecord) const;
	// Takes the saved state back; false (logged) when a value is missing or
	// out of range, nothing of the ability changed then.
	[[nodiscard]] virtual bool ReadSaved(const PLCO_PersistentDynamicMember& aRecord);

	// Checked reads of a saved record: false when the parameter is missing,
	// not a number, not finite, or (integers) outside [aMin, aMax].
	static bool ReadSavedFloat(const PLCO_PersistentDynamicMember& aRecord, const char* aName, f32& aValue);
	static bool ReadSavedInt(const PLCO_PersistentDynamicMember& aRecord, const char* aName, s32 aMin, s32 aMax, s32& aValue);

	// Target tests.
	bool IsUnitTargetAllowed(const PLG_Unit& aTarget) const;
	bool IsBuildingTargetAllowed(const QC_Vector3f& aPosition) const;
	bool IsAreaTargetAllowed(const QC_Vector3f& aPosition) const;
	// Strictly inside the range (3-D); always with a range of 0 or less.
	bool IsInRange(const QC_Vector3f& aPosition) const;

	u32 GetAbilityId() const { return myAbilityId; }
	s32 GetState() const { return myState; }
	f32 GetReadyTime() const { return myReadyTime; }
	f32 GetCurrentRechargeTime() const { return myCurrentRechargeTime; }
	f32 GetRechargeTime() const { return myRechargeTime; }
	bool IsDefensive() const { return myIsDefensiveFlag != 0; }
	PLG_Unit& GetUnit() const { return myUnit; }

protected:
	// The target flags, in data order.
	enum TargetFlag : s32
	{
		CAN_TARGET_AREA,
		CAN_TARGET_UNIT,
		CAN_TARGET_INFANTRY,
		CAN_TARGET_ARMOR,
		CAN_TARGET_COPTER,
		CAN_TARGET_HEAVY_ARMOR,
		CAN_TARGET_BUILDING,
		IS_DEPLOYABLE,
		NUM_FLAGS,
	};

	// A new ability of kind Kind for aUnit with the shared members of aData
	// read; null, nothing left allocated, when they cannot be.
	template <typename Kind>
	static Kind* PrivMake(PLG_Unit& aUnit, const Ice* aData)
	{
		Kind* ability = new Kind(aUnit);
		if (ability->ReadData(aData))
			return ability;
		delete ability;
		return nullptr;
	}
	static f32 PrivNow();
	// The owner's event interface and player record; null when none.
	PLCO_IPlayer* PrivOwner() const;
	PLG_Player* PrivOwnerRecord() const;
	// The events, to the owner only (nothing without one).
	void PrivTellReady() const;
	void PrivTellPending() const;
	void PrivTellReset(f32 aTime) const;
	void PrivTellProcessing(f32 aTime) const;
	// State changes with their event.
	void PrivBecomeReady();
	void PrivBecomePending();
	// The recharge of aLength seconds from now.
	void PrivRecharge(f32 aLength);
	// The recharge check of Update: true when the ability became Ready.
	bool PrivCheckRecharge();

	PLG_Unit& myUnit;
	f32 myRechargeTime;
	f32 myInitRechargeTime;
	f32 myRange;
	f32 myReadyTime;
	u8 myFlags[NUM_FLAGS];
	u32 myAbilityId;
	s32 myState;
	s32 myIsDefensiveFlag;
	f32 myCurrentRechargeTime;
};
