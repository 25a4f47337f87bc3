// One weapon of a unit. The unit's weapon set (PLG_MultipleShooter) makes
// one shooter per weapon entry of the unit type's data, through the factory
// of the entry's kind (straight, ballistic, homing, random, scripted:
// RegisterKind / FindKind), and keeps them in its list; the index in that
// list is the shooter index every event and projectile carries.
//
// A shooter reads its ammunition types (ranges, accuracy, fire rate,
// magazine, reload time, projectile) from its data block, holds at most one
// current target through the two target objects it owns (a position target
// and a unit-list target of up to 8 agents), turns its aim toward the
// target, and fires through its kind's FireProjectile when the aim is close
// enough, the target is in range and the line of fire is clear, keeping its
// magazine, fire-rate and reload timing. An ordered target that is lost is
// chased: the unit moves to where it was and attacks it again once it is
// seen.
//
// Persistent type "PLG_Shooter"; the weapon set gives the instance id
// (24n + 1 + k, 24n + 9 + k, 24n + 17 + k for a unit of instance id n). It
// stores the aim, "myNextShootTime" (a time member), "myRounds",
// "myTurnToTargetFlag" and "myAutoAcquireFlag"; the targets store
// themselves; everything else is read again from the data (Reload).
//
// Events: SetShooterAmmoType to every player when the ammunition changes,
// SetShooterNumRounds to the unit's owner after a partial refill and when a
// linked shooter's magazine is emptied, SetState_Unit from the infantry
// stance choice. Headings and pitches are radians in [0, 2 pi), the aiming
// heading relative to the unit's body heading; positions world units;
// times game seconds. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "PLCO_UnitTypeEnums.h"
#include "PLG_ShooterServices.h"
#include "PLG_UnitParasite.h"
#include "QC_GrowingArray.h"
#include "QC_Matrix33.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class Ice;
class PLCO_GlobalUnitValues;
class PLG_MultipleShooter;
class PLG_PositionShooterTarget;
class PLG_ShooterTarget;
class PLG_Unit;
class PLG_Weather;
class PLG_UnitShooterTarget;
class TVNG_Agent;
class TVNG_AgentShooterTarget;
class TVNG_MultiAgentShooterTarget;

// One aiming bone of a weapon set: shooters mounted on the same bone share
// one heading or pitch. The weapon set owns the records (one per distinct
// name hash, zeroed when made); each shooter points to the record of its
// heading bone and the one of its pitch bone.
struct PLG_AimBoneRecord
{
	u32 myNameHash = 0;
	f32 myHeading = 0.0f;
	f32 myPitch = 0.0f;
	u8 myBusyFlag = 0;
};

class PLG_Shooter : public PLG_UnitParasite, public PLCO_Persistent<PLG_Shooter>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_Shooter";

	enum : u16
	{
		NO_TARGET_ID = 0xFFFF,
	};
	// The pitch turn of the aim-completion test (radians a second).
	static constexpr f32 AIM_PITCH_SPEED = 1.5707964f;

	enum : s32
	{
		NUM_STANCES = 4,
		NUM_MARKER_TIMERS = 3,
		// The unit-list target holds this many agents.
		MAX_LIST_TARGETS = 8,
	};

	// One element of "myAmmoTypes".
	struct AmmoType
	{
		f32 myMinRange = 0.0f;
		f32 myMaxRange = 0.0f;
		// Radians ("myAccuracy" degrees x 0.017444445); 0 for a homing shooter.
		f32 myAccuracy = 0.0f;
		// Read only for a homing shooter.
		f32 myTrackFactor = 0.0f;
		// Seconds between two shots.
		f32 myFireRate = 0.0f;
		u32 myMagazineCapacity = 0;
		f32 myReloadTime = 0.0f;
		f32 myProjectileSpeed = 0.0f;
		const Ice* myParasites = nullptr;
		const Ice* myProjectile = nullptr;
		// The projectile's "myHitEffect" value text (null: none).
		const char* myHitEffect = nullptr;
		// min + (max - min) x 0.95.
		f32 myPreferredRange = 0.0f;
		// The largest "myDamage" among the direct and blast damage parasites.
		f32 myMaxDamage = 0.0f;
		// Name hash of the element's node.
		u32 myKey = 0;
	};

	// The factory of a kind: makes the shooter (constructor, loaded members,
	// Reload through Complete) or answers null.
	typedef PLG_Shooter* (*KindFactory)(PLG_Unit& aUnit, u32 anInstanceId, const PLG_ShooterCreationValues& someValues,
		const Ice* aShooterData, s32 aShooterIndex);
	// Sets the factory of the data type name aTypeName ("StraightShooter",
	// "HomingShooter", ...); a null factory takes it away. Process-wide.
	static void RegisterKind(const char* aTypeName, KindFactory aFactory);
	// The factory of a data type name hash; null when no kind registered it.
	static KindFactory FindKind(u32 aTypeNameHash);
	// The end of every kind's factory: the persistent members are loaded
	// (when a load runs), then Reload(aShooterData); a false answer deletes
	// aShooter and answers null.
	static PLG_Shooter* Complete(PLG_Shooter* aShooter, const Ice* aShooterData);

	PLG_Shooter(PLG_Unit& aUnit, u32 anInstanceId, PLG_IShooterProjectiles* aProjectiles, const PLG_Weather* aWeather,
		s32 aShooterIndex, bool aLOFRequiredFlag);
	~PLG_Shooter() override;

	// Parasite operations.
	void DebugDraw() override;
	void OnUnitInit(bool anInitFlag) override;
	void ShiftTimes(f32 aDelta) override;
	// The per-frame step: target upkeep, chase, fire decision, aim. Always
	// true.
	[[nodiscard]] bool Update() override;
	using PLG_UnitParasite::Reload;

	// The magazine and timing step that calls FireProjectile; always true.
	virtual bool Fire();
	// Shows the target marker of a support (the ballistic kind).
	virtual void ShowTargetMarker(const QC_Vector3f& /*aPosition*/) {}
	// The weapon set's notification.
	virtual void OnNotify() {}
	// Drops the target and the chase; aForceFire sets forced fire mode
	// (fire only while SetFireAllowed(true)).
	virtual void StopAttacking(bool aForceFire);
	virtual void SetFireAllowed(bool aFlag) { myFireAllowedFlag = aFlag; }
	virtual bool AcceptsFireControl() const = 0;
	virtual bool IsFireAllowed() const = 0;
	// Empties the magazine and starts a reload.
	virtual void StartReload();
	// The homing kind reorders its unit-list target.
	virtual void RebalanceTargets() {}
	// Reads the weapon data; false (logged) on a data error.
	[[nodiscard]] virtual bool Reload(const Ice* aShooterData);
	// Creates the projectile of one shot.
	virtual bool FireProjectile() = 0;
	// Sets myAimingForHeading / myAimingForPitch toward the current target;
	// true when the current aim is close enough to fire.
	virtual bool Aim() = 0;

	// Orders. Each answers false, target and armed state unchanged, when the
	// target cannot be set.
	bool AttackPosition(const QC_Vector3f& aPosition, bool aForced, bool aPartialRefill, PLG_Shooter* aLinkedShooter,
		bool aTurnToTarget);
	bool AttackUnit(TVNG_Agent* aUnit, bool aForced, bool aPartialRefill, PLG_Shooter* aLinkedShooter, bool aTurnToTarget,
		bool aWasForceFire);
	// The first MAX_LIST_TARGETS agents of the list only.
	bool AttackAgents(const QC_GrowingArray<TVNG_Agent*>& someAgents, bool aForced, bool aPartialRefill, bool aTurnToTarget,
		bool aWasForceFire);
	// The unit received a move order.
	void StopForMove(bool aTurnToTarget);
	bool ChangeAmmoTypeByIndex(s32 anIndex);
	bool ChangeAmmoTypeByKey(u32 aKey);

	// Target drops. DropTarget clears the target, the linked shooter and the
	// partial refill and restarts a seeking turret's sweep; with
	// aChaseFlag also the pending target id, the chase and the forced
	// attack. ResetTarget is the weapon set's reset: as StopAttacking but
	// leaving the fire mode.
	void DropTarget(bool aChaseFlag);
	void ResetTarget();

	// Timing and experience.
	f32 GetReloadTime(f32 aBaseTime) const;
	f32 GetTimeUntilReady() const;
	f32 GetLeadFactor() const;
	f32 ToExperiencedDeviance(f32 aValue) const;
	f32 ToExperiencedMovementPenalty(f32 aValue) const;

	// Ammunition and classes.
	f32 GetPreferredRange() const;
	// Null while no type is chosen.
	const AmmoType* GetCurrentAmmoType() const;
	const QC_GrowingArray<AmmoType>& GetAmmoTypes() const { return myAmmoTypes; }
	s32 GetAmmoTypeIndex() const { return myAmmoTypeIndex; }
	bool CanTargetClass(const TVNG_Agent& anAgent) const;
	bool CanTargetClassIndex(s32 aClassIndex) const;
	bool CanAttackGround() const;
	bool IsAutoAcquire() const;
	// The unit's minimum and maximum range modifiers times the current
	// ammunition's ranges (0 without one).
	f32 GetMinRange() const;
	f32 GetMaxRange() const;

	// Projectiles for the kinds and the script module.
	bool CreateBallisticProjectile(const QC_Vector3f& aStart, const QC_Vector3f& aVelocity);
	bool CreateStraightProjectile(const QC_Vector3f& aStart, const QC_Vector3f& aVelocity);
	bool CreateHomingProjectile(const QC_Vector3f& aStart, const QC_Vector3f& aVelocity);
	// The owner player's slot number (16: none).
	u8 GetOwnerPlayerSlot() const;

	// Geometry.
	QC_Vector3f GetPivotPosition() const;
	QC_Vector3f GetBarrelPosition() const;
	QC_Vector3f GetFirePosition() const;
	QC_Matrix33 GetAimMatrix() const;
	bool IsInRange(const QC_Vector3f& aPosition) const;
	// Both set myLOFBlockedFlag when they answer false, clear it otherwise.
	bool HasLineOfFireToAgent(TVNG_Agent* anAgent, f32 aHeightOffset, bool anAimAtTargetFlag);
	bool HasLineOfFireToPosition(const QC_Vector3f& aPosition);
	// Infantry chooses the stance from which it can fire.
	bool InfantryLineOfFire(TVNG_Agent* anAgent);
	bool CanShootAt(TVNG_Agent* anAgent, bool aSkipLineOfFire);
	// The cone cosine the line-of-fire test uses for the unit.
	f32 GetConeValue() const;

	// Steps of Update; the weapon set calls the first two itself.
	void UpdateAiming(bool aWriteBackFlag);
	void ResumeChase();
	void SweepIdle();
	bool TryFire();

	// The save keeps the current target's kind, the ammunition index and
	// the index of the linked shooter (-1: none) in one record
	// "myEngagement" (parameters "target", "ammo" and "linked").
	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

	// Set-up by the weapon set.
	void SetAimBones(PLG_AimBoneRecord* aHeadingBone, PLG_AimBoneRecord* aPitchBone);
	void SetShooterIndex(s32 anIndex) { myShooterIndex = anIndex; }
	// A loaded shooter's linked shooter, by the saved index: the weapon set
	// gives it once all its shooters are made (null for none or a bad one).
	s32 GetLoadedLinkedIndex() const { return myLoadedLinkedIndex; }
	void RestoreLinkedShooter(PLG_Shooter* aLinkedShooter) { myLinkedShooter = aLinkedShooter; }

	// Queries.
	PLG_ShooterTarget* GetCurrentTarget() const { return myCurrentTarget; }
	PLG_PositionShooterTarget* GetPositionTarget() const { return myPositionTarget; }
	TVNG_MultiAgentShooterTarget* GetUnitListTarget() const { return myUnitListTarget; }
	// A target is set and resolves.
	bool HasValidTarget() const;
	// In the middle of a burst at its target: only a kind that fires in
	// bursts of its own timing (PLG_RandomShooter) ever is. A move order
	// then drops the weapons' aims and keeps their targets.
	virtual bool IsBusyFiring() const { return false; }
	s32 GetShooterIndex() const { return myShooterIndex; }
	u32 GetShooterNameHash() const { return myShooterNameHash; }
	u32 GetHeadingChildHash() const { return myHeadingChildHash; }
	u32 GetPitchChildHash() const { return myPitchChildHash; }
	PLG_AimBoneRecord* GetHeadingBone() const { return myHeadingBone; }
	PLG_AimBoneRecord* GetPitchBone() const { return myPitchBone; }
	PLG_IShooterProjectiles* GetProjectiles() const { return myProjectileContainer; }
	bool IsArmed() const { return myArmedFlag; }
	bool IsForceFire() const { return myForceFireFlag; }
	bool IsFireAllowedFlag() const { return myFireAllowedFlag; }
	bool IsLOFRequired() const { return myLOFRequiredFlag; }
	bool IsLOFBlocked() const { return myLOFBlockedFlag; }
	bool IsSpecialAbility() const { return myIsSpecialAbilityFlag; }
	bool IsOneShot() const { return myOneShotFlag; }
	bool CanMoveAndFire() const { return myCanMoveAndFireFlag; }
	bool IsMovingToAttack() const { return myMovingToAttackFlag; }
	bool IsForcedAttack() const { return myForcedAttackFlag; }
	bool IsChasing() const { return myChasingFlag; }
	bool IgnoresBuildingDamageReduction() const { return myIgnoreBuildingDamageReductionFlag; }
	bool IgnoresForestDamageReduction() const { return myIgnoreForestDamageReductionFlag; }
	// The aim: headings relative to the body, pitches negated elevations.
	f32 GetAimingForHeading() const { return myAimingForHeading; }
	f32 GetAimingForPitch() const { return myAimingForPitch; }
	f32 GetCurrentAimingHeading() const { return myCurrentAimingHeading; }
	f32 GetCurrentAimingPitch() const { return myCurrentAimingPitch; }
	// The script module's aim writes: each sets one angle only.
	void SetAimingForHeading(f32 aHeading) { myAimingForHeading = aHeading; }
	void SetAimingForPitch(f32 aPitch) { myAimingForPitch = aPitch; }
	void SetCurrentAimingHeading(f32 aHeading) { myCurrentAimingHeading = aHeading; }
	void SetCurrentAimingPitch(f32 aPitch) { myCurrentAimingPitch = aPitch; }
	f32 GetHeadingTurnSpeed() const { return myHeadingTurnSpeed; }
	const QC_Vector3f& GetBarrelOffset() const { return myBarrelOffset; }
	// The mount offset of the stance in use (the shooter's stance override
	// when it has one, else the unit's).
	const QC_Vector3f& GetShooterOffset() const { return PrivShooterOffset(); }
	u32 GetRounds() const { return myRounds; }
	f32 GetNextShootTime() const { return myNextShootTime; }
	f32 GetLastShotTime() const { return myLastShotTime; }
	f32 GetAngleLimitCos() const { return myAngleLimitCos; }
	f32 GetTargetSpreadRadius() const { return myTargetSpreadRadius; }
	f32 GetAttackMoveLOFOffset() const { return myAttackMoveLOFOffset; }
	s32 GetGroupId() const { return myGroupID; }
	s32 GetCPCSlotId() const { return myCPC_SlotID; }
	u16 GetPendingTargetId() const { return myPendingTargetId; }
	u32 GetCurrentFireOffset() const { return myCurrentFireOffset; }
	const QC_GrowingArray<QC_Vector3f>& GetFireOffsets() const { return myFireOffsets; }

	// The shooter's state as the target objects and the weapon set read and
	// write it (their algorithms are defined on these fields).
	friend class PLG_MultipleShooter;
	friend class PLG_ShooterTarget;
	friend class PLG_PositionShooterTarget;
	friend class TVNG_AgentShooterTarget;
	friend class PLG_UnitShooterTarget;
	friend class TVNG_MultiAgentShooterTarget;

protected:
	// The saved kind of the current target.
	enum : u8
	{
		TARGET_NONE = 0,
		TARGET_POSITION = 1,
		TARGET_UNIT_LIST = 2,
	};

	// A loaded shooter takes back its aim, ammunition and target after
	// Reload read the data's defaults.
	void PrivRestoreLoaded(const f32 anAim[4], s32 anAmmoIndex);
	void PrivReadShooterOffsets(const Ice* aShooterData);
	PLG_IShooterProjectiles::Shot PrivShot(const QC_Vector3f& aStart, const QC_Vector3f& aVelocity) const;
	// The fire step's magazine refill (whole or partial).
	void PrivRefillMagazine(const AmmoType& anAmmo, f32 aNow);
	void PrivTakeLinkedShooter(PLG_Shooter* aLinkedShooter);
	void PrivClearChase();
	// Update's target check, chase start and engagement (points 3 to 7).
	void PrivUpdateTarget();
	void PrivStartChase();
	void PrivEngage();
	void PrivTurnBodyToTarget();
	// Points the current aim at aTarget (the line-of-fire tests' aim).
	void PrivAimAt(const QC_Vector3f& aTarget);
	// The aim (heading relative to the body, pitch negated elevation) from
	// the barrel's root to aTarget.
	void PrivAnglesTo(const QC_Vector3f& aTarget, f32& aHeading, f32& aPitch) const;

	// The kinds' shared steps. PrivCompleteAim: the aim-completion test of
	// every built-in Aim; when the aiming-for angles are within this frame's
	// turn, the current aim takes them and the answer is true.
	bool PrivCompleteAim();
	// The spread factor of a moving unit (its accuracy penalty at its speed
	// share) times the slope bonus from aMuzzle down to anAimPoint; 1 each
	// without a damage model.
	f32 PrivSpreadFactor(const QC_Vector3f& anAimPoint, const QC_Vector3f& aMuzzle) const;
	// The unit direction of anElevation and aHeading (QC_DirectionToAngles'
	// angles), each turned by the experienced deviance of aSpread x (2 r - 1)
	// for a random r, elevation first.
	QC_Vector3f PrivDeviate(f32 anElevation, f32 aHeading, f32 aSpread) const;
	QC_Vector3f PrivDeviate(const QC_Vector3f& aDirection, f32 aSpread) const;
	// The current ammunition's projectile speed; null (logged) for a speed
	// a flight time cannot be divided by.
	const AmmoType* PrivAmmoWithSpeed(const char* aCaller) const;
	// The infantry stance change to aStance (0 to 2), with its events.
	void PrivTakeStance(s32 aStance);
	// The unit type's global unit values (zeros without them).
	const PLCO_GlobalUnitValues& PrivGlobals() const;
	// The seek timer's restart value: random x "GLOBAL_UnitSeekingTurretRandomTime"
	// + "GLOBAL_UnitSeekingTurretBaseTime".
	f32 PrivSeekRestartTime() const;
	// The shooter offset of the stance in use.
	const QC_Vector3f& PrivShooterOffset() const;
	// Sends SetShooterNumRounds to the unit's owner (none without one).
	void PrivSendNumRounds(s32 aShooterIndex, u32 aRounds) const;
	// The attack orders' shared frame around the target setting.
	void PrivBeginAttack(bool aPartialRefill, bool aTurnToTarget);
	void PrivFinishAttack(PLG_ShooterTarget* aTarget, bool aForced);
	// The line-of-fire test from muzzle aMuzzle to aTarget.
	bool PrivIsLineBlocked(const QC_Vector3f& aMuzzle, const QC_Vector3f& aTarget, TVNG_Agent* anAgent, bool aConeFlag,
		f32 aTerrainLift);
	// The objects of the unit container's grid block the segment.
	bool PrivObjectsBlockSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd) const;

	f32 myHeadingTurnSpeed;
	f32 myPitchTurnSpeed;
	PLG_IShooterProjectiles* myProjectileContainer;
	QC_Vector3f myBarrelOffset;
	QC_Vector3f myFireOffset;
	// Owned; made by the constructor.
	PLG_PositionShooterTarget* myPositionTarget;
	TVNG_MultiAgentShooterTarget* myUnitListTarget;
	PLG_ShooterTarget* myCurrentTarget;
	f32 myTargetSpreadRadius;
	f32 myAimingForHeading;
	f32 myAimingForPitch;
	f32 myCurrentAimingHeading;
	f32 myCurrentAimingPitch;
	f32 mySeekTimer;
	f32 mySeekHeading;
	bool mySeekingTurretFlag;
	bool myForceFireFlag;
	bool myFireAllowedFlag;
	bool myIsAimingWithBodyFlag;
	f32 myNextShootTime;
	u32 myRounds;
	bool myTurnToTargetFlag;
	const PLG_Weather* myWeather;
	bool myOneShotFlag;
	bool myArmedFlag;
	s32 myShooterIndex;
	QC_GrowingArray<QC_Vector3f> myFireOffsets;
	u32 myCurrentFireOffset;
	f32 myAttackMoveLOFOffset;
	bool myCanMoveAndFireFlag;
	s32 myCPC_SlotID;
	bool myMovingToAttackFlag;
	f32 myLastShotTime;
	bool myLOFBlockedFlag;
	s32 myGroupID;
	bool myIgnoreBuildingDamageReductionFlag;
	bool myIgnoreForestDamageReductionFlag;
	f32 myAngleLimitCos;
	f32 myExtraShotDelay;
	bool myIsSpecialAbilityFlag;
	u32 myTargetMarkerSupportHash;
	f32 myMarkerTimers[NUM_MARKER_TIMERS];
	QC_Vector3f myFollowTargetPosition;
	QC_Vector3f myFollowShooterPosition;
	u32 myShooterNameHash;
	f32 myLastUnitHeading;
	u16 myPendingTargetId;
	bool myChasingFlag;
	bool myForcedAttackFlag;
	u32 myHeadingChildHash;
	u32 myPitchChildHash;
	PLG_AimBoneRecord* myHeadingBone;
	PLG_AimBoneRecord* myPitchBone;
	QC_Vector3f myShooterOffsets[NUM_STANCES];
	bool myLOFRequiredFlag;
	s32 myStanceOverride;
	bool myStanceOverrideFlag;
	bool myPartialRefillFlag;
	PLG_Shooter* myLinkedShooter;
	QC_GrowingArray<AmmoType> myAmmoTypes;
	s32 myAmmoTypeIndex;
	bool myCanAttackGroundFlag;
	// By the target's class (the unit type's "myType": AIR 0, GROUND 1,
	// INFANTRY 2, HEAVYARMOR 3).
	bool myCanTargetAirFlag;
	bool myCanTargetGroundFlag;
	bool myCanTargetInfantryFlag;
	bool myCanTargetHeavyArmorFlag;
	bool myAutoAcquireFlag;
	// Loaded only: the kind of myCurrentTarget, myAmmoTypeIndex and the
	// index of myLinkedShooter.
	u8 myCurrentTargetKind = TARGET_NONE;
	s32 myLoadedAmmoTypeIndex = -1;
	s32 myLoadedLinkedIndex = -1;
};
