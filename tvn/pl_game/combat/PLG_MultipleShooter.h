// The weapon set of a unit: the one part that owns all of the unit's
// shooters, picks the unit's current main weapon, takes the unit's attack
// orders (PLG_OrderShooter) and gives them to that weapon, lets the main
// weapons find targets by themselves every 2 s and the secondary weapons
// every 10 s, keeps the unit's look heading on the main weapon and writes the
// aim state the unit sends with its frame event.
//
// Shooters come in three groups kept in one array in this order: primaries
// ("myPrimaryShooter", exactly one of them the current shooter), secondaries
// ("mySecondaryShooter", choose and fire at their own targets) and
// special-ability shooters ("mySpecialAbilityShooter", take priority while
// busy). A shooter is made by the kind its data block's type name names
// ("StraightShooter", "HomingShooter", "BallisticShooter", "RandomShooter",
// "PythonShooter") through the factory the kind registered
// (PLG_Shooter::RegisterKind); shooter instance ids are
// unit id x 24 + 1, 9 or 17 (the group) + the count made before.
//
// Made by the unit's infestation for the "MultipleShooter" block. Persistent
// type "PLG_MultipleShooter" with the unit's instance id: the 4-byte member
// "myIgnoreUnitsOwnedByPlayerSlot" and one dynamic member record of type
// "myIgnoreTargetIdList" per ignored unit id (key 1, 2, ..., integer
// parameter "unitId"). So that a loaded unit goes on with its attack as
// the run that never stopped, it also saves the current shooter's index,
// the order, position-attack and direct-fire flags, the times, phases and
// wrap flags of both scans, and one "myOrderedTargets" record per ordered
// agent id (key 1, 2, ..., parameter "agentId") and one "myAimBones"
// record per aim bone (key 1, 2, ...; parameters "nameHash", "heading",
// "pitch", "busy"; a bone saved twice is refused). The shooters and their
// targets save themselves.
//
// Ownership: the part owns its shooters (deleted last first), its aim-bone
// records and its aim-state buffer; the unit, the targets' agents and the
// match's scratch list (PLG_Game::GetTargetScratchList) are borrowed. The
// scratch list makes every operation non-reentrant. Times are game seconds,
// angles radians, positions world metres. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "PLG_ShooterServices.h"
#include "PLG_UnitOrderParts.h"
#include "PLG_UnitOwnParts.h"
#include "PLG_UnitParasite.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class Ice;
class PLG_Shooter;
class PLG_Unit;
struct PLG_AimBoneRecord;
class TVNG_Agent;
class TVNO_GameObject;

class PLG_MultipleShooter : public PLG_UnitParasite,
							public PLCO_Persistent<PLG_MultipleShooter>,
							public PLG_OrderShooter,
							public PLG_WeaponSetPart
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_MultipleShooter";
	enum : s32
	{
		// 12 bytes per shooter in the aim state.
		AIM_RECORD_SIZE = 12,
		// Instance id = unit id x 24 + group base + n.
		IDS_PER_UNIT = 24,
		PRIMARY_ID_BASE = 1,
		SECONDARY_ID_BASE = 9,
		SPECIAL_ID_BASE = 17,
		// The capacity of the scratch list of the simulation.
		SCRATCH_CAPACITY = 100,
	};

	// The part factory of the registry: the match's creation values
	// (GetMatchCreationValues), then Create.
	[[nodiscard]] static PLG_UnitParasite* CreatePart(PLG_Unit& aUnit, u32 anInstanceId, const Ice* aBlock);
	// Constructs and initialises; never null for a unit and a block.
	[[nodiscard]] static PLG_MultipleShooter* Create(PLG_Unit& aUnit, u32 anInstanceId, const PLG_ShooterCreationValues& someValues,
		const Ice* aBlock);
	// The values the current match gives every weapon set.
	static PLG_ShooterCreationValues GetMatchCreationValues();
	// The unit's weapon set, or null when it has none.
	static PLG_MultipleShooter* Of(const PLG_Unit& aUnit);

	PLG_MultipleShooter(PLG_Unit& aUnit, u32 anInstanceId, const PLG_ShooterCreationValues& someValues);
	~PLG_MultipleShooter() override;

	// Creates the shooters of the three groups; failures are logged and
	// skipped. Always true.
	bool Init(const Ice* aBlock);
	// The shooter of the kind the block's type name names; null (logged when
	// the kind's creator refuses) otherwise.
	PLG_Shooter* CreateShooter(const Ice* aShooterBlock, s32 anIndex, u32 anInstanceId);

	// Orders.
	bool SetTarget(TVNG_Agent* anAgent, bool aWasForceFireFlag, bool aForcedFlag, bool aTurnToTargetFlag, bool aPartialRefillFlag);
	// Takes the agents out of someAgents (left empty).
	bool AttackUnits(QC_GrowingArray<TVNG_Agent*>& someAgents, bool aWasForceFireFlag);
	bool AttackPosition(const QC_Vector3f& aPosition, bool aForcedFlag, bool aTurnToTargetFlag, bool aPartialRefillFlag);
	void ClearTargets() override;
	void SetDirectFireMode(bool aFlag) override;
	void OnMoveOrder() override;
	// Adds the id to the ignored list (when absent) or removes it.
	void IgnoreUnit(bool anIgnoreFlag, u16 aUnitId);
	void SetIgnoreUnitsOwnedByPlayerSlot(s32 aSlot) { myIgnoreUnitsOwnedByPlayerSlot = aSlot; }
	void NotifyShooters();

	// Queries.
	PLG_Shooter* GetCurrentShooter() const;
	PLG_Shooter* FindShooter(u32 aNameHash) const;
	bool CanAnyPrimaryTarget(s32 aClassIndex) const;
	bool CanAnyPrimaryTarget(const TVNG_Agent& anAgent) const;
	// The aim state for the unit's frame event (shooter count x 12 bytes):
	// null without shooters; the buffer is the part's until the next call.
	const u8* BuildAimState();
	s32 GetAimStateSize() const { return myShooterCount * AIM_RECORD_SIZE; }

	s32 GetShooterCount() const override { return myShooterCount; }
	s32 GetPrimaryCount() const { return myPrimaryCount; }
	s32 GetSecondaryCount() const { return mySecondaryCount; }
	s32 GetSpecialCount() const { return mySpecialCount; }
	s32 GetCurrentIndex() const { return myCurrentIndex; }
	// Null for an index out of range.
	PLG_Shooter* GetShooter(s32 anIndex) const;
	bool IsAttacking() const override { return myIsAttackingFlag; }
	f32 GetCurrentAngleLimitCos() const override;
	const QC_Vector3f& GetTargetPosition() const { return myTargetPosition; }
	bool IsTargetInRange() const { return myTargetInRangeFlag; }
	bool IsOrderActive() const { return myOrderActiveFlag; }
	const QC_GrowingArray<u16>& GetIgnoreTargetIdList() const { return myIgnoreTargetIdList; }
	const QC_GrowingArray<PLG_AimBoneRecord*>& GetAimBones() const { return myAimBones; }
	const PLG_ShooterCreationValues& GetCreationValues() const { return myCreationValues; }

	// Parasite operations.
	void DebugDraw() override;
	[[nodiscard]] bool Reload() override;
	[[nodiscard]] bool Update() override;

	// The orders' view (PLG_OrderShooter).
	bool HasCurrentShooter() const override;
	bool IsCurrentShooterBusyFiring() const override;
	bool MustStandStillToFire() const override;
	bool CurrentShooterSupportsDirectFire() const override;
	void SetCurrentShooterFiring(bool aFlag) override;
	void DropAims() override;
	// aNeutralBuildingFlag is the order's force-fire mark; anAcquireFlag the
	// forced, turn-to-target and partial-refill requests of an order (false
	// for a direct aim).
	bool SetTarget(TVNO_GameObject* aTarget, bool aNeutralBuildingFlag, bool anAcquireFlag) override;
	bool SetTargets(const PLG_OrderTargets& someTargets, s32 aMode) override;
	bool SetTargetPosition(const QC_Vector3f& aPosition) override;
	void AimAt(const QC_Vector3f& aPosition) override;
	void AimAtObject(TVNO_GameObject* aTarget) override;
	bool HasTarget() const override;
	u16 GetCurrentTargetUnit() const override;
	u8 WriteFrameAims(PLCO_AimRecord* someRecords, u8 aRoom) override;
	bool CanTakeTarget(TVNG_Agent& aTarget) override;

	// Persistence.
	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

private:
	enum Group : s32
	{
		GROUP_PRIMARY,
		GROUP_SECONDARY,
		GROUP_SPECIAL,
	};
	// Init of one group; widens aMinRange/aMaxRange when given.
	void PrivCreateGroup(const Ice* aBlock, Group aGroup, s32& aCount, s32& aShooterNumber, f32* aMinRange, f32* aMaxRange);
	PLG_AimBoneRecord* PrivAimBone(u32 aNameHash);
	bool PrivIsUnitActive() const;
	// Steps of Update. PrivUpdateSpecials answers whether a special-ability
	// shooter was busy (the step ends there); PrivUpdateSecondaries fails
	// with a secondary shooter's Update.
	bool PrivUpdateSpecials();
	bool PrivUpdateSecondaries();
	void PrivUpdatePrimaries();
	void PrivTakeOrderedTargets();
	void PrivAcquirePrimaryTargets();
	void PrivFindCandidates();
	void PrivAcquireSecondaryTargets();
	void PrivUpdateStatus();
	// Picks the current shooter for the first usable id of someIds (ids
	// that no primary can attack are dropped) and fills anOut with the
	// agents, the chosen one first; false when none was usable.
	bool ChooseTarget(QC_GrowingArray<u16>& someIds, bool aForceFlag, QC_GrowingArray<TVNG_Agent*>& anOut);
	f32 PrivScoreTarget(PLG_Shooter& aShooter, TVNG_Agent& anAgent, bool aForceFlag) const;
	// An ordered target the order leaves out: gone, the unit itself, a unit
	// of the own or no team (unless under direct fire) or hidden.
	bool PrivDropsOrderedTarget(const TVNG_Agent* anAgent, u16 anId) const;
	void PrivSwitchTo(s32 anIndex);
	// The turn flag given, the move-to-attack, partial refill and link
	// cleared: a shooter about to take a target the weapon set chose.
	static void PrivPrepare(PLG_Shooter& aShooter, bool aTurnToTargetFlag);
	// Arms a disarmed shooter with a random extra shot delay below 1.5 s.
	static void PrivArm(PLG_Shooter& aShooter);
	// Stops the unit's mover after an accepted order of a shooter that
	// cannot move and fire.
	void PrivStopMoverFor(const PLG_Shooter& aShooter, bool aResultFlag);
	void PrivPruneIgnoreList();
	// The weather's weapon-range factor (1 without weather).
	f32 PrivRangeFactor() const;
	// The match's scratch list; null without a game.
	static QC_GrowingArray<TVNG_Agent*>* PrivScratch();

	PLG_ShooterCreationValues myCreationValues;
	QC_GrowingArray<PLG_Shooter*> myShooters;
	s32 myPrimaryCount;
	s32 mySecondaryCount;
	s32 mySpecialCount;
	s32 myShooterCount;
	s32 myCurrentIndex;
	f32 mySecondaryMinRange;
	f32 mySecondaryMaxRange;
	f32 mySecondaryScanPhase;
	f32 myPrimaryMinRange;
	f32 myPrimaryMaxRange;
	QC_GrowingArray<u16> myOrderedTargets;
	QC_GrowingArray<u16> myCandidateTargets;
	f32 myPrimaryScanPhase;
	bool myOrderActiveFlag;
	QC_GrowingArray<u8> myAimState;
	bool myPositionAttackFlag;
	bool myDirectFireFlag;
	f32 myLastSecondaryScan;
	f32 myLastSecondaryPhase;
	bool mySecondaryWrappedFlag;
	f32 myLastPrimaryScan;
	f32 myLastPrimaryPhase;
	bool myPrimaryWrappedFlag;
	bool myIsAttackingFlag;
	QC_Vector3f myTargetPosition;
	bool myTargetInRangeFlag;
	QC_GrowingArray<PLG_AimBoneRecord*> myAimBones;
	bool mySelfAcquireTurnFlag;
	s32 myIgnoreUnitsOwnedByPlayerSlot;
	QC_GrowingArray<u16> myIgnoreTargetIdList;
};
