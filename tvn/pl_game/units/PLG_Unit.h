// One unit of the authoritative match: a tank, a helicopter, a squad of
// infantry. The unit holds its identity (unit id 0..511, type, owner, team,
// squad), health, position and angles, experience, its counted switches and
// flags, its order queue and patrol route; what makes it act are its parts,
// made from the "myParasites" entries of its type when it is initialised,
// kept in data order in myParasites, stepped by Update and deleted with it.
// Infest makes the parts through PLG_UnitParasiteRegistry; a block that
// makes no part, or whose class is not registered, is skipped with a log
// line. The entries that only set values (Containable, CPC_Containable,
// ZoneCapturer, Armor) and Squad are read by the unit itself.
//
// Ownership: the unit container creates (Create), steps (Update) and deletes
// units. The unit owns its parts, queued orders and delayed damage; the
// services (player container, damage model, map, unit types, container) are
// borrowed from the container, which borrows them from the game. The owner's
// player record and its event interface are not owned.
//
// Persistence: the persistent type "PLG_Unit". The members below are
// registered in the save format's order (the constructor lists them); the
// owner record is saved as a reference (type and instance id), never as an
// address; each queued order is a dynamic member "PLG_Unit::QueuedOrder",
// and the unit state (by name, with its times, flags, the animation state,
// the periodic health time and, while its stealth part counts a shot, the
// game seconds left of that, "stealthShotLeft") one "PLG_Unit::State".
// While a saved match loads, the constructor takes the saved values and the
// creation-time bookkeeping (squad, starting experience) is skipped.
//
// Angles are radians, positions world units (y up), times game seconds of
// QI_Time::ourCurrentTime. Main thread only.
#pragma once

#include "PLCO_AimRecord.h"
#include "PLCO_Persistent.h"
#include "QC_GrowingArray.h"
#include "QC_List.h"
#include "QC_Matrix33.h"
#include "QC_Types.h"
#include "QC_Vector3.h"
#include "PLG_UnitOrderParts.h"
#include "TVNG_Agent.h"
#include "TVNG_ISquadMember.h"
#include "TVNO_State.h"

class Ice;
class PLCO_DamageModel;
class PLCO_IPlayer;
class PLCO_Map;
class PLCO_UnitType;
class PLCO_UnitTypeSet;
class PLG_AttackSubGroup;
class PLG_ContainerPart;
class PLG_MoverPart;
class PLG_WeaponSetPart;
class PLG_Player;
class PLG_PlayerContainer;
class PLG_UnitContainer;
class PLG_UnitParasite;
class PLG_UnitRelation;
class PLG_BuildingRelation;
struct PLG_CoverPoint;
class PLCO_GlobalUnitValues;
class TVNG_DifficultyModifiers;
class TVNG_GameMode;
class TVNG_SquadDefinitionManager;

class PLG_Unit : public TVNG_Agent, public PLCO_Persistent<PLG_Unit>, public TVNG_ISquadMember
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_Unit";

	enum : s32
	{
		OBJECT_TYPE = 3,
		// Life states; an update that fails returns UPDATE_FAILED, never stored.
		ALIVE = 0,
		DISABLED = 1,
		DEAD = 2,
		LEAVING = 3,
		UPDATE_FAILED = 4,
		NUM_ARMOR_SIDES = 6,
		// Animation state of a unit state that leaves the unit's unchanged.
		ANIMATION_UNCHANGED = 3,
	};
	enum : u16
	{
		NO_UNIT = 512,
	};
	enum : u8
	{
		// The slot count of the player container: no player.
		NO_KILLER_SLOT = 16,
	};
	enum : u32
	{
		// Segment test flags.
		SEGMENT_SKIP_UNITS = 1,
		SEGMENT_SKIP_WITH_AGENT = 2,
		SEGMENT_SKIP_FRIENDS_AND_HIDDEN = 4,
	};

	// The match's services, borrowed from the unit container (null where the
	// match has none; every use checks).
	struct Services
	{
		PLG_PlayerContainer* myPlayerContainer = nullptr;
		PLCO_DamageModel* myDamageModel = nullptr;
		PLG_UnitContainer* myUnitContainer = nullptr;
		const PLCO_UnitTypeSet* myUnitTypes = nullptr;
		const PLCO_Map* myMap = nullptr;
	};

	// What a unit is created with. The defaults mean "none".
	struct CreateArgs
	{
		PLG_Player* myOwner = nullptr;
		u16 myUnitId = NO_UNIT;
		// The agent's name value, handed back with the unit's save record.
		s32 myNameValue = 0;
		PLCO_UnitType* myType = nullptr;
		QC_Vector3f myPosition{0.0f, 0.0f, 0.0f};
		f32 myHeading = 0.0f;
		// 0: the unit gets a new squad in Init.
		s32 mySquadId = 0;
		// 0 bought, 1 projectile death effect, 2 drop without zone,
		// 3 fortification point, 4 script.
		s32 mySpawnSource = 0;
		// -1: the container searched a free spot; else a fortification key.
		s32 myPlacementMode = -1;
		u8 myCreationByte = 255;
		bool myReplacementFlag = false;
		s32 mySquadDefinitionKey = -1;
		// Below 0: the price the owner's role pays for the type.
		s32 myCreditValue = -1;
		s32 myScriptKey = -1;
		bool myInvulnerableFlag = false;
		bool myShieldFlag = false;
	};

	// One entry of the order queue (its orders are the unit's order
	// operations). Persistent type "PLG_Unit::QueuedOrder"; its kind travels
	// as the "type" attribute of the unit's dynamic member.
	class QueuedOrder : public PLCO_Persistent<QueuedOrder>
	{
	public:
		static constexpr const char* ourPersistentTypeName = "PLG_Unit::QueuedOrder";
		enum : s32
		{
			NUM_TARGETS = 8,
		};
		// The kinds (myType). Kinds 9 and 12 to 14 are made by nothing in
		// the match; a queue loaded from a save may hold them.
		enum Kind : s32
		{
			MOVE = 0,
			ATTACK_POSITION = 1,
			ATTACK_UNIT = 2,
			ATTACK_UNITS = 3,
			PATROL = 4,
			LAY_BRIDGE = 5,
			ENTER_BUILDING = 6,
			LOAD_SQUAD = 7,
			BOARD_CONTAINER = 8,
			UNLOAD_ONE = 9,
			REPAIR = 10,
			UNLOAD_ALL = 11,
			WAIT = 12,
			MOVE_AFTER_TIME = 13,
			MOVE_WITHIN_DISTANCE = 14,
			NUM_KINDS = 15,
		};

		// anId 0 takes a new instance id.
		QueuedOrder(u32 anId, s32 aKind);
		// Whether a loaded order can be carried out: a known kind, finite
		// numbers, unit ids below 512 where the kind names a unit. Logs the
		// first fault.
		bool IsValid() const;

		s32 myType;
		QC_Vector3f myPosition;
		f32 myHeading;
		f32 mySpeed;
		bool myMoveBackwardsFlag;
		u16 myPathTypeOverride;
		u16 myTargetList[NUM_TARGETS];
		PLCO_PersistentBase* myBuilding;
		s32 myUnit;
		s32 myWaypoint;
		s32 myFormationKeeper;
		// Kind 2: the target is a building without an owner.
		bool myNeutralBuildingFlag;
	};

	// A hit that lands later; copied by value.
	struct DelayedDamage
	{
		u32 myAmount;
		f32 myImpact;
		u16 myAttackerId;
		QC_Vector3f myDirection;
		// Armour side index (0 front .. 5 bottom).
		s32 mySide;
		u8 myAttackerSlot;
		s32 mySupportIndex;
		f32 myDueTime;
	};

	struct PatrollingWayPoint
	{
		QC_Vector3f myPosition;
		f32 myHeading;
		f32 mySpeed;
		bool myMoveBackwardsFlag;
	};

	// Makes the type's collision sphere when the type has no collision yet
	// (the type keeps it), builds the unit and runs Init. Null, nothing left
	// allocated, when the unit cannot be made or Init fails. anInstanceId 0
	// takes a new persistent id. The caller (the unit container) owns it.
	[[nodiscard]] static PLG_Unit* Create(u32 anInstanceId, const Services& aServices, const CreateArgs& anArgs);

	PLG_Unit(u32 anInstanceId, const Services& aServices, const CreateArgs& anArgs);
	~PLG_Unit() override;
	PLG_Unit(const PLG_Unit&) = delete;
	PLG_Unit& operator=(const PLG_Unit&) = delete;

	// Makes the parts and, outside a load, the squad; false (logged) when an
	// entry of the type's data cannot be built.
	[[nodiscard]] bool Init();
	// Reads the type's part list in order: the unit's own entries, then the
	// parts of the registry, each appended to myParasites and kept in its
	// direct pointer (a second weapon set is skipped). anInstanceId goes to
	// every part made. False at the first failing entry (logged); parts made
	// so far stay (the destructor deletes them).
	[[nodiscard]] bool Infest(const Ice* aParasites, u32 anInstanceId);
	// Spawns the squad members of aSquadEntry through the unit container and
	// shares the credit value among them. Never fails: a member that cannot
	// be made is logged and skipped.
	bool CreateSquad(const Ice* aSquadEntry);
	// The six armour values of an "Armor" entry; missing values read 0.
	void ReadArmor(const Ice* anArmorEntry);

	// Persistence.
	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

	// Game object.
	s32 GetObjectType() const override { return OBJECT_TYPE; }
	void SetState(TVNO_State* aState, f32 aTransitionTime) override;
	f32 GetRadius() const override;
	const QC_Vector3f* GetPosition() const override { return &myPosition; }
	// Stores the position, places the collision and tells the mover.
	void SetPosition(const QC_Vector3f& aPosition) override;
	bool IsSimpleObject() const override { return true; }
	// Segment tests filtered by aFlags (SEGMENT_...) and the asking object
	// (may be null); the placed collision decides the rest.
	bool SkipsSegmentTests(u32 aFlags, const TVNO_GameObject* anAsker) const override;
	// A shooter's hit through the world objects' damage call: taken as
	// OnHit, the hit zone being the armour side; the origin, the unused
	// word and the no-wreck flag are not read. False when the hit is refused.
	bool TakeDamage(u16 anAttackerId, s32 aShooterIndex, PLCO_IPlayer* anAttackingPlayer, s32 anAmount, f32 anExplosionForce,
		f32 anArmourPiercing, s32 aHitZone, const QC_Vector3f& aToTarget, const QC_Vector3f& anOrigin, u32 anUnused,
		s32 aTacticalAidId, bool anIgnoreForestReductionFlag, f32 aDelay, bool aNoWreckFlag) override;
	// The owner's player.
	PLCO_IPlayer* GetPlayer() const override { return myOwnerPlayer; }
	bool IsDisabled() const override { return myDisabledSince >= 0.0f; }

	// Agent. The facing is the body heading.
	f32 GetRadiusSquared() const override;
	f32 GetFacing() const override { return myBodyHeading; }
	void SetFacing(f32 aFacing) override { SetBodyHeading(aFacing); }
	// Only an alive unit can be targeted.
	bool IsAvailable(s32) const override { return IsAlive(); }
	// The type's "myType" (0 "AIR" .. 3 "HEAVYARMOR").
	s32 GetUnitType() const override;

	// The per-frame step: parts, orders, timers, the state's periodic health.
	// Returns the life state (ALIVE..LEAVING) or UPDATE_FAILED.
	[[nodiscard]] s32 Update();
	// Frozen units keep every member; their parts shift their times by the
	// frozen span when they are unfrozen.
	void Freeze();
	// Only a frozen unit: each part gets ShiftTimes(frozen span).
	void Unfreeze();
	// The unit was destroyed: its life state becomes DISABLED (types that
	// stay as disabled units) or DEAD, then every part gets OnUnitKilled.
	// Nothing for a unit that is destroyed already.
	void EnterKilledState();
	// Healing brought the unit to full health: it is ALIVE again, whatever
	// it was, and every part gets OnUnitRestored.
	void EnterRestoredState();
	// Once per frame with the game step's next-run time: ends timed states
	// and, once a second, runs the proximity pass over the alive units of
	// someUnits (aCount slots in id order; empty slots are null).
	static void RefreshStates(f32* aNextRunTime, PLG_Unit* const* someUnits, s32 aCount);

	// Placement. Angles are brought into [0, 2 pi) by one step of 2 pi.
	void SetBodyHeading(f32 aHeading);
	void SetPositionAndAngles(const QC_Vector3f& aPosition, f32 aBodyHeading, f32 aLookHeading, f32 aLookPitch, f32 aRoll);
	// Orientation from the heading (plus anExtraAngle, radians) and, for all
	// but infantry, the ground normal (upright in deep water and without a
	// map); then places the agent's collision at the position.
	void UpdateTransform(f32 anExtraAngle);
	// Starts a rope descent by anOffset; only a containable unit descends.
	void StartHoveringDown(const QC_Vector3f& anOffset, f32 aDuration, bool aSplineFlag);

	// State machine (states and inputs of TVNO_StateManager).
	bool SetStateByName(u32 aNameHash);
	bool SetDefaultState();
	bool DoStateInput(s32 anInput);
	// A change of stance (GAME_STAND, GAME_CROUCH, GAME_LAY): when the
	// current state has a transition on the input, the input runs and the
	// players then hear the state once more, by the name of the state the
	// unit is in afterwards and with that transition's time. False, nothing
	// done, when the state has no such transition (or the unit no state).
	bool DoStanceInput(s32 anInput);
	const TVNO_State::Transition* FindStateTransition(s32 anInput) const;

	// Derived values; 0 where the part is missing.
	f32 GetMaxSpeed() const;
	f32 GetMoverSpeed() const;
	f32 GetViewRange() const;
	f32 GetDamageModifier() const { return myDamageModifier; }
	f32 GetSeerFactor() const;
	f32 GetShooterFactor() const;
	// Each multiplies its modifier by aFactor; the speed tells every player.
	void MultiplySpeedModifier(f32 aFactor);
	void MultiplyFireRateModifier(f32 aFactor) { myFireRateModifier *= aFactor; }
	void MultiplyMaxRangeModifier(f32 aFactor) { myMaxRangeModifier *= aFactor; }
	void MultiplyMinRangeModifier(f32 aFactor) { myMinRangeModifier *= aFactor; }
	void MultiplyViewRangeModifier(f32 aFactor) { myViewRangeModifier *= aFactor; }
	void MultiplyDamageModifier(f32 aFactor) { myDamageModifier *= aFactor; }
	void MultiplyArmorModifier(f32 aFactor) { myArmorModifier *= aFactor; }
	void ResetModifiers();
	void FreezeSeerFactor(bool aFlag);
	void FreezeShooterFactor(bool aFlag);
	void PushTargetAcquireDisabled(bool aFlag);

	// Queries.
	bool IsAlive() const { return myEnabledFlag && myLifeState == ALIVE; }
	// The incoming-fire count: each projectile aimed at the unit adds 1,
	// and it decays by 0.1 a game second down to 0.
	void AddIncomingProjectile();
	f32 GetIncomingFire() const;
	bool IsBelowMaxHealth() const;

	// Health, damage and death (PLG_UnitHealth.cpp). Every change of health
	// is told to all players; scores go to the attacking or healing player.
	// A hit from a projectile, explosion or blast. The ignored values keep
	// the producers' call shape. False when the hit is refused (the unit is
	// out of sight or inside a building): nothing is recorded. A delay of 0
	// lands the damage at once, any other queues it (AddDelayedDamage).
	bool OnHit(u16 anAttackerId, s32 anIgnored0, PLCO_IPlayer* aPlayer, u32 aDamage, f32 anImpact, f32 aPenetration,
		s32 aSide, const QC_Vector3f& aDirection, s32 anExtraValue, s32 anIgnored1, s32 aSupportIndex, bool aNoForestFlag,
		f32 aDelay, s32 anIgnored2);
	// Takes up to anAmount of health (none while invulnerable or immune),
	// scores it for aPlayer and kills the unit at 0.
	void TakeDamage(u32 anAmount, f32 anImpact, u16 anAttackerId, const QC_Vector3f& aDirection, s32 aSide,
		PLCO_IPlayer* aPlayer, s32 aSupportIndex);
	// Queues a hit due aDelay seconds from now.
	void AddDelayedDamage(PLCO_IPlayer* aPlayer, const QC_Vector3f& aDirection, f32 anImpact, u32 anAmount, u16 anAttackerId,
		s32 aSide, s32 aSupportIndex, f32 aDelay);
	// Damage without a producer: front side, a random horizontal direction.
	void DamageUnit(u32 anAmount, s32 aSupportIndex, const PLG_Unit* anAttacker, PLCO_IPlayer* aPlayer);
	void Kill(u16 aKillerId, const QC_Vector3f& aDirection, PLCO_IPlayer* aPlayer);
	void KillUnattributed();
	// Negative: damage (none to an immune type); positive: healing, scored
	// for aPlayer beyond the friendly-fire damage still unhealed.
	void ChangeHealth(s32 anAmount, PLCO_IPlayer* aPlayer, const PLG_Unit* aUnit, s32 aSupportIndex);
	// Up to the type's maximum; reaching it restores the unit. Nothing, and
	// no event, at full health.
	void Heal(s32 anAmount);
	void Restore();
	// Run by the unit container once a dead unit (this one) has left the
	// match, before it is deleted, unless the match is over: when the unit is
	// a specialist, the first living non-specialist infantry member of its
	// squad is replaced by a unit of this unit's type that takes over the
	// member's place, health, team, fire behaviour, experience, its seat in
	// a transport, its building and its move (given again through the
	// game's move command), and this unit's ability states. False when the
	// replacement cannot be made (the member is gone all the same).
	bool PromoteSpecialistReplacement();
	bool IsInvulnerable() const override { return myInvulnerableFlag; }
	// A unit is visible to a team when the last team-visibility rebuild set
	// its bit in that team's set: the target searches ask it, so a unit out
	// of sight, behind cover or hidden in a forest is not acquired.
	bool IsVisibleToTeam(s32 aTeam) const override { return IsSeenByTeam(aTeam); }
	// The current game's game mode (null without one), and whether it
	// reports the match over (false without one).
	static TVNG_GameMode* GetMatchGameMode();
	static bool IsMatchOver();
	// The current game's difficulty modifiers and squad definitions (null
	// without a game).
	static const TVNG_DifficultyModifiers* GetMatchDifficultyModifiers();
	static TVNG_SquadDefinitionManager* GetMatchSquadDefinitions();

	// Ownership, fire behaviour and experience (PLG_UnitOwnership.cpp).
	// Null hands the unit to the script player with team 0.
	void SetOwner(PLG_Player* aNewOwner) override;
	bool SetFireBehaviour(s32 aBehaviour);
	bool IsPrisoner() const override;
	// Experience only grows, unless aForceFlag is given; the level follows
	// the type's experience limits. AddExperience scales a gain by the
	// owner's experience gain rate (not while a save loads).
	void SetExperience(f32 anExperience, bool aForceFlag);
	void SetExperienceLevel(u32 aLevel);
	void AddExperience(f32 anAmount);
	s32 GetExperienceLevel() const { return myExperienceLevel; }
	bool IsSpecialist() const;
	bool IsOwnedBy(const PLCO_IPlayer* aPlayer) const { return myOwnerPlayer && myOwnerPlayer == aPlayer; }
	bool IsTargetable() const { return true; }
	// Sight (PLG_UnitSight.cpp). Directional view limits the seer to a cone
	// around the body heading (a cosine); the resident switches it in
	// buildings.
	void SetDirectionalView(bool anOnFlag, f32 aConeCosine);
	// Counts the unit into (or out of) a building: the inside count and,
	// while it lives there, the firing cone of its line-of-fire test
	// (cos(pi/2) inside; out again, the current weapon's cone, 1 without a
	// weapon set).
	void SetInsideBuilding(bool anInsideFlag);
	// The cone value of the line-of-fire test when the unit overrides its
	// weapon set's (a cosine).
	bool HasFiringConeOverride() const { return myFiringConeOverrideFlag; }
	f32 GetFiringConeCosine() const { return myFiringConeCosine; }
	s32 GetInsideBuildingCount() const { return myInsideBuildingCount; }
	// More than half of the unit's squad (the unit alone without a squad)
	// stands on forest cells of ourForestMap.
	bool IsInForest() const;
	// The unit lives in a building (a building relation of kind 1).
	bool IsInsideBuilding() const;
	// The unit rides in a container (its in-container count is above 0).
	bool IsInsideContainer() const { return myInContainerCount > 0; }
	// Whether the last team-visibility rebuild found the unit visible to
	// aTeam (a team id); false without a player container.
	bool IsSeenByTeam(s32 aTeam) const;
	// The match's 512 x 512 ground map whose bytes carry the forest bit
	// (PLCO_DamageModel::IsForestCell); null: no forest anywhere. The game
	// sets it to the navigation mesh's ground grid (the map's forest image,
	// less what burnt) while it lives.
	static inline thread_local const u8* ourForestMap = nullptr;
	bool IsHiddenByPart() const { return false; }
	// The squared ground distance to the mover's current target (0 without
	// mover or target), and whether it is below the squared radius (true
	// without mover or target).
	f32 GetDistanceSquaredToMoveTarget() const;
	bool IsNearMoveTarget() const;
	QueuedOrder* GetFirstQueuedOrder() const { return myOrderQueue.Count() ? myOrderQueue[0] : nullptr; }
	// Removes and deletes the first queued order; nothing for an empty queue.
	void PopOrder();
	// The counted line-test switch (the base's SetIgnoreLineTests).
	void SetIgnoreLineTestsWithBuilding(bool anIgnoreFlag) { SetIgnoreLineTests(anIgnoreFlag); }

	// Orders and the order queue (PLG_UnitOrders.cpp, PLG_UnitOrderQueue.cpp).
	// Each order answers the commanding side through the owner interface (an
	// order of a unit without owner sends nothing) or all players; the result
	// is false when the unit refuses the order (it lacks the part the order
	// needs) or when the owner's event answered false, which the caller takes
	// as a failed player. A move first detaches the unit (PrepareForMove) and
	// cancels its special abilities. Positions are world units, headings
	// radians, speeds the mover's factor.
	enum : s32
	{
		// The queue and the patrol route refuse entries beyond these (an
		// order beyond them is dropped with a log line, the call answers
		// true); a save that holds more is refused.
		MAX_QUEUED_ORDERS = 64,
		MAX_PATROL_WAY_POINTS = 64,
		// Path type argument: the mover's own.
		NO_PATH_TYPE = -1,
	};
	// Immediate orders. aPathType NO_PATH_TYPE: the mover's own; aClearFlag
	// empties the queue first; aFacing is the point the unit faces when it
	// leaves a building.
	bool MoveToPosition(const QC_Vector3f& aPosition, f32 aHeading, f32 aSpeed, bool aBackwardsFlag, s32 aPathType, bool aClearFlag,
		const QC_Vector3f& aFacing);
	// Empties the queue; no abilities dropped, no state input, no event: the
	// mover's answer.
	bool SimplifiedMoveToPosition(const QC_Vector3f& aPosition, f32 aHeading, f32 aSpeed, bool aBackwardsFlag);
	// Along a shared group path (aPathIndex -1: none); the two values go to
	// the mover unchanged.
	bool MoveToPositionByPath(s32 aPathIndex, const QC_Vector3f& aPosition, const QC_Vector3f& aFacing, f32 aHeading, f32 aSpeed,
		s32 aValue, s32 anOtherValue);
	// Replaces the queue by a patrol over the way points (none: the queue is
	// only emptied) and sends the unit to the first.
	bool SetPatrolRoute(u32 aCount, const QC_Vector3f* somePoints, f32 aHeading, f32 aSpeed, bool aBackwardsFlag);
	// aValue goes to the mover unchanged.
	bool MoverFollow(PLG_Unit* aTarget, f32 aValue);
	bool Stop();
	bool StopWithFlag(bool aFlag);
	// A unit or a building (aNeutralBuildingFlag: one without owner). Keeps
	// the queue.
	bool AttackUnit(TVNO_GameObject* aTarget, bool aNeutralBuildingFlag);
	// someIds are the targets' ids in the order of someTargets (the event's
	// list); aMode goes to the shooter part.
	bool AttackUnits(const PLG_OrderTargets& someTargets, const QC_GrowingArray<u16>& someIds, s32 aMode);
	// The sub-group variants send no event: the shooter part's answer.
	bool AttackBuildingsAsSubGroup(const PLG_OrderTargets& someTargets, s32 aMode);
	bool AttackUnitsAsSubGroup(const PLG_OrderTargets& someTargets);
	bool AttackPosition(const QC_Vector3f& aPosition);
	// Aims the current shooter without firing.
	bool DirectAttackAim(const QC_Vector3f& aPosition);
	bool DirectAttackAimUnit(TVNO_GameObject* aTarget);
	bool SetDirectFireMode(bool aFlag);
	// The current shooter, when it takes direct fire control, fires while
	// aFlag holds; always true.
	bool ShooterDirectFire(bool aFlag);
	bool LayBridge(const QC_Vector3f& aPosition, f32 aHeading);
	bool RemoveBridge();
	bool ContainerUnload(PLG_Unit* aPassenger);
	bool ContainerUnloadAll();
	// aValue goes to the container part unchanged.
	bool ContainerLoadSquad(s32 aSquadId, s32 aValue);
	bool ResidentEnterBuilding(PLG_OrderBuilding* aBuilding, s32 aValue);
	bool RepairerRepair(PLG_Unit* aTarget);
	bool Blow();
	// The unit leaves the match because its owner changed role; its
	// passengers of the same owner retire with it. Always true.
	bool RetireForRoleChange(bool anInstantReimburseFlag);

	// Queued orders: each appends one record (see QueuedOrder::Kind) and
	// tells the owner. The ones that need a part answer false without it; a
	// unit retiring for a role change takes the container, bridge and repair
	// orders without queueing them (true).
	bool QueueMove(const QC_Vector3f& aPosition, f32 aHeading, f32 aSpeed, bool aBackwardsFlag, s32 aPathType);
	bool QueueAttackPosition(const QC_Vector3f& aPosition);
	bool QueueAttackUnit(TVNO_GameObject* aTarget);
	// The first eight targets.
	bool QueueAttackUnits(const PLG_OrderTargets& someTargets);
	bool QueuePatrolRoute(u32 aCount, const QC_Vector3f* somePoints, f32 aHeading, f32 aSpeed, bool aBackwardsFlag);
	bool QueueLayBridge(const QC_Vector3f& aPosition, f32 aHeading);
	bool QueueEnterBuilding(PLG_OrderBuilding* aBuilding);
	bool QueueContainerLoad(s32 aSquadId);
	bool QueueBoardContainer(PLG_Unit* aTransport);
	bool QueueRepair(PLG_Unit* aTarget);
	bool QueueUnloadAll();

	// Queue upkeep. ClearOrderQueue deletes every order, empties the patrol
	// route and tells the owner (its answer; true without owner).
	bool ClearOrderQueue();
	// From the unit's update: carries out the first order once the unit is
	// ready for it. False when an order or an event failed.
	[[nodiscard]] bool ProcessOrderQueue();
	// Detaches the unit from transports, followers, repairs and buildings
	// before it moves; false only when leaving a building fails.
	bool PrepareForMove(const QC_Vector3f& aFacing);
	// Debug drawing; nothing without the game's debug renderer.
	void DrawOrderQueue() const;
	void DrawUnitDebug() const;
	// The id a target is known by in orders and events: a unit's id, a
	// building's id; NO_UNIT for anything else.
	static u16 GetObjectId(const TVNO_GameObject* anObject);
	// Appends an order the unit's queue takes over; false (the order is
	// deleted, logged) when the queue is full.
	bool AppendQueuedOrder(QueuedOrder* anOrder);
	// The unit's parts as the orders see them; null when the unit has no
	// such part or the part does not take orders.
	PLG_OrderMover* GetOrderMover() const;
	// The weapon set and the container as the unit's own code asks them
	// (PLG_UnitOwnParts.h); null when the unit has no such part.
	PLG_WeaponSetPart* GetWeaponSetPart() const;
	PLG_ContainerPart* GetContainerPart() const;
	PLG_OrderShooter* GetOrderShooter() const;
	PLG_OrderContainer* GetOrderContainer() const;
	PLG_OrderBridgeLayer* GetOrderBridgeLayer() const;
	PLG_OrderResident* GetOrderResident() const;
	PLG_OrderRepairer* GetOrderRepairer() const;
	PLG_OrderBlower* GetOrderBlower() const;
	PLG_OrderAbilities* GetOrderAbilities() const;
	const QC_List<PatrollingWayPoint>& GetPatrolRoute() const { return myPatrolRoute; }

	// After a load: takes the owner record's interface when it is missing.
	void RestoreOwnerInterface();
	// Describes the unit to aPlayer (a player who joins); false when it fails.
	bool SendUnitCreate(PLCO_IPlayer* aPlayer) const;

	// What a unit frame tells the players of the unit after a step; made
	// once a step and sent to every player:
	//   myX, myY, myZ    position, world units
	//   myTargetUnit     unit id the current shooter aims at, NO_UNIT for none
	//   myPackedHeading  body heading in 256ths of a turn
	//   myPackedSpeed    distance moved in the last step per second, world units, 255 at most
	//   myStateFlags     bit 0: the current shooter is firing
	//   myLookHeading, myLookPitch, myRoll
	//                    the unit's look heading, look pitch and roll,
	//                    radians in [0, 2 pi) (SetPositionAndAngles)
	//   myAims           the first myAimCount records: each shooter's aim
	struct Frame
	{
		f32 myX = 0.0f;
		f32 myY = 0.0f;
		f32 myZ = 0.0f;
		u16 myTargetUnit = NO_UNIT;
		u8 myPackedHeading = 0;
		u8 myPackedSpeed = 0;
		u8 myStateFlags = 0;
		f32 myLookHeading = 0.0f;
		f32 myLookPitch = 0.0f;
		f32 myRoll = 0.0f;
		u8 myAimCount = 0;
		PLCO_AimRecord myAims[PLCO_AimRecord::MAX_PER_FRAME];
	};
	enum : u8
	{
		FRAME_FIRING = 1,
	};
	// The frame as the unit stands now (aStep: the last step's length in
	// seconds, for the speed; 0 gives speed 0). Made once a step: the
	// weapon set's aim state is built for it (PLG_MultipleShooter::BuildAimState).
	Frame MakeFrame(f32 aStep);
	// Sends aFrame (made by MakeFrame this step) to every player
	// (PLG_PlayerContainer::UnitFrame).
	void ReportFrame(PLG_PlayerContainer& aPlayers, const Frame& aFrame) const;
	// Tells every player that the unit switched to shooter anIndex.
	void SwitchShooter(u8 anIndex);
	// Takes the unit out of its order group (the units given one order
	// together), deleting the group when it becomes empty; nothing when the
	// unit has none.
	void LeaveOrderGroup();
	// Makes the unit a member of aGroup (nothing when it is one already),
	// leaving its current group first.
	void JoinOrderGroup(PLG_AttackSubGroup* aGroup);

	// Identity and owner.
	u16 GetUnitId() const { return myAgentId; }
	PLCO_UnitType* GetType() const { return myType; }
	s32 GetLifeState() const { return myLifeState; }
	f32 GetBodyHeading() const { return myBodyHeading; }
	// TVNG_ISquadMember. Setting the id alone leaves the container's squad
	// index as it is: squad changes go through the container.
	s32 GetSquadId() const override { return mySquadId; }
	void SetSquadId(s32 aSquadId) override { mySquadId = aSquadId; }
	// The caller tells the players (PLG_PlayerContainer::UnitSetTeam).
	void SetTeam(s32 aTeam) { myTeam = aTeam; }
	const QC_GrowingArray<PLG_UnitParasite*>& GetParasites() const { return myParasites; }
	const QC_GrowingArray<QueuedOrder*>& GetOrderQueue() const { return myOrderQueue; }
	// Appends an order (the queue owns it); see AppendQueuedOrder.
	bool AddQueuedOrder(QueuedOrder* anOrder) { return AppendQueuedOrder(anOrder); }

	// The agent's members are as open as the unit's own: the unit id is
	// the agent id, the name value the object id, and the owner, health,
	// line-of-sight switch ("myLosFlag", "myLosDisabledStack" in
	// saves), the decaying value and the script event mask
	// ("myPythonTrackingFlags") are the agent's.
	using TVNG_Agent::myAgentId;
	using TVNG_Agent::myHealth;
	using TVNG_Agent::myLosCounter;
	using TVNG_Agent::myLosFlag;
	using TVNG_Agent::myObjectId;
	using TVNG_Agent::myOwner;
	using TVNG_Agent::myOwnerPlayer;
	using TVNG_Agent::myScriptEventMask;
	using TVNG_Agent::myUnitValue;

	// Own members, in the order of the unit's data model.
	Services myServices;
	u32 myPreferredCPC_SlotType;
	s32 mySquadId;
	QC_GrowingArray<u32> mySpecialists;
	s32 myScriptKey;
	bool myWillGiveInstantReimburse;
	QC_Vector3f myAuxVector;
	// The order group the unit belongs to (shared with its other members,
	// deleted with the last; see PLG_AttackSubGroup); null: none.
	PLG_AttackSubGroup* myOrderGroup;
	f32 myArmor[NUM_ARMOR_SIDES];
	PLG_UnitParasite* myMover;
	// myMover when it is the game's mover part (null for none or another
	// kind), found once as the part is attached: PLG_Mover::Of answers from
	// it, several times for each pair of units the avoidance tests.
	PLG_MoverPart* myMoverPart = nullptr;
	PLG_UnitParasite* myShooter;
	// myShooter as the orders see it (null when it takes none), found once
	// as the part is attached: every unit frame asks for it.
	PLG_OrderShooter* myOrderShooter = nullptr;
	PLG_UnitParasite* myBlower;
	PLG_UnitParasite* myStealth;
	PLG_UnitParasite* myBridgeLayer;
	PLG_UnitParasite* myResident;
	bool myPointCapturerFlag;
	s32 myContainableType;
	s32 myCPC_ContainableType;
	PLG_UnitParasite* mySeer;
	PLG_UnitParasite* myContainer;
	PLG_UnitParasite* myRepairer;
	PLG_UnitParasite* myDirectFireModeParasite = nullptr;
	PLG_UnitParasite* mySpecialAbility = nullptr;
	bool myDirectFireMode;
	bool myDirectionalViewFlag = false;
	f32 myViewConeCosine = 1.0f;
	// The cover point the unit holds (PLG_CoverGrid::FindCover); null: none.
	PLG_CoverPoint* myCoverPoint = nullptr;
	s32 myDcMovement;
	s32 myDcTurning;
	QC_GrowingArray<PLG_UnitParasite*> myParasites;
	QC_Matrix33 myAuxMatrix;
	PLCO_UnitType* myType;
	QC_Vector3f myPosition;
	f32 myBodyHeading;
	f32 myLookHeading;
	f32 myLookPitch;
	f32 myRoll;
	// The life state (saved as "myState"; the base's myState is the unit
	// state of the state machine).
	s32 myLifeState;
	u16 myKillerId;
	QC_Vector3f myDeathDirection;
	bool myRemovedFlag;
	f32 myDeathImpact;
	PLCO_IPlayer* myKillerPlayer;
	// The killer player's slot (255 the script player, NO_KILLER_SLOT none),
	// saved where the player object is not.
	u8 myKillerSlot;
	bool myEnabledFlag;
	s32 myFireBehaviour;
	QC_GrowingArray<QueuedOrder*> myOrderQueue;
	f32 myExperience;
	s32 myExperienceLevel;
	s32 mySpawnSource;
	f32 mySpeedModifier;
	f32 myFireRateModifier;
	f32 myMaxRangeModifier;
	f32 myMinRangeModifier;
	f32 myViewRangeModifier;
	f32 myDamageModifier;
	f32 myArmorModifier;
	QC_Vector3f myLastPosition;
	bool myTargetAqcuireDisabledFlag;
	// The incoming-fire count as of myIncomingFireTime (game seconds).
	f32 myIncomingFire = 0.0f;
	f32 myIncomingFireTime = 0.0f;
	s32 myTargetAqcuireDisabledStack;
	f32 mySeerFactorCopy;
	f32 myShooterFactorCopy;
	bool mySeerFactorFrozenFlag;
	bool myShooterFactorFrozenFlag;
	bool myIsPrisonerFlag;
	s32 myCreditValue;
	s32 myFriendlyFireDamage;
	f64 myLastLandingMoveTime;
	QC_Vector3f myLoadPosition;
	// Used as a cyclic queue: the head is the next way point.
	QC_List<PatrollingWayPoint> myPatrolRoute;
	bool myIsFortificationUnitFlag;
	f32 myHoveringDownSplineEndTime;
	f32 myHoveringDownSplineStartTime;
	QC_Vector3f myHoveringDownSplineStartPos;
	QC_GrowingArray<DelayedDamage> myDelayedDamage;
	s32 myPlacementMode;
	u8 myCreationByte;
	bool myIsDyingBecauseOfRoleChange;
	f32 myRoleChangeBasedDeathTime;
	s32 myPurchaseCost;
	f32 myInvulnerableTimer;
	bool myInvulnerableFlag;
	f32 myShieldTimer;
	bool myShieldFlag;
	// An object that points back to this unit; the destructor clears it.
	PLG_Unit** myBackReference;
	f32 myDisabledSince;
	s32 myAnimationState;
	// The game time from which the unit state's next periodic health change
	// is counted (its last tick, or the last update without one).
	f32 myNextStateHealthTime;
	// A loaded unit's "stealthShotLeft", handed to its stealth part once the
	// parts are made (0: no shot counts).
	f32 myLoadedStealthShotLeft = 0.0f;
	bool myStopFlag;
	bool myIsReplacementUnitFlag;
	s32 mySquadDefinitionKey;
	// Raised by one for each container the unit is counted into (saved as
	// "myInContainerCount"); inside while above 0.
	s32 myInContainerCount = 0;
	// The buildings the unit lives in (inside while above 0) and the firing
	// cone a building sets; not saved: a loaded resident counts itself in
	// again.
	s32 myInsideBuildingCount = 0;
	bool myFiringConeOverrideFlag = false;
	f32 myFiringConeCosine = 1.0f;

private:
	// What the start of an attack order decided.
	enum AttackStart : s32
	{
		ATTACK_REFUSED,
		ATTACK_TAKEN_BY_CONTAINER,
		ATTACK_GO,
	};
	// An event to the owner; true without owner.
	template <typename Event>
	bool PrivTellOwner(Event anEvent) const
	{
		return myOwnerPlayer ? anEvent(*myOwnerPlayer) : true;
	}
	// Orders (PLG_UnitOrders.cpp).
	// The owner hears that the unit cannot move to aPosition; true without
	// owner.
	bool PrivTellCantMove(const QC_Vector3f& aPosition, f32 aHeading) const;
	// Readies the mover for an order toward aFacing (PrepareForMove). False
	// when the unit cannot move; anAnswer is then the order's answer, true
	// once the owner has heard it.
	bool PrivReadyForMove(const QC_Vector3f& aPosition, const QC_Vector3f& aFacing, f32 aHeading, const char* anOrder,
		bool& anAnswer);
	void PrivCancelAbilities();
	// The weapon set when its current shooter takes direct fire control;
	// null otherwise.
	PLG_OrderShooter* PrivDirectFireShooter() const;
	void PrivResetWeapons();
	PLG_UnitRelation* PrivUnitRelations() const;
	PLG_BuildingRelation* PrivBuildingRelations() const;
	// The transport this unit rides in; null when none.
	PLG_Unit* PrivTransport() const;
	// The id of the building the unit lives in; 0 when none.
	s32 PrivResidentBuildingId() const;
	// The unit has a resident part that is inside a building.
	bool PrivIsResidentInside() const;
	// MoveToPosition from the bridge layer check on.
	bool PrivMoveUnlessBridge(const QC_Vector3f& aPosition, f32 aHeading, f32 aSpeed, bool aBackwardsFlag, s32 aPathType,
		const QC_Vector3f& aFacing, bool aFullFlag);
	AttackStart PrivStartAttack(const PLG_OrderTargets* someTargets, const QC_Vector3f* aPosition, bool aClearFlag);
	void PrivFinishAttack(PLG_OrderShooter& aShooter);
	// Aims at the position, or at the target when there is none.
	bool PrivDirectAim(const QC_Vector3f* aPosition, TVNO_GameObject* aTarget);
	const PLCO_GlobalUnitValues& PrivGlobalValues() const;
	// Order queue (PLG_UnitOrderQueue.cpp).
	QueuedOrder* PrivNewOrder(s32 aKind) const;
	QC_Vector3f PrivQueuePosition() const;
	// Whether the queue can take one more order (logged when not).
	bool PrivQueueHasRoom() const;
	// The squared horizontal distance to the mover's target; 0 without.
	f32 PrivMoveTargetDistanceSquared() const;
	bool PrivHasMoveTarget() const;
	bool PrivProcessOrder(QueuedOrder& anOrder);
	void PrivFillPatrolRoute(u32 aCount, const QC_Vector3f* somePoints, f32 aHeading, f32 aSpeed, bool aBackwardsFlag);
	// The saved records of the patrol route and the delayed hits.
	[[nodiscard]] bool PrivPersistOrderRecords(PLCO_PersistenceDatabaseWriteLump& aLump);
	// -1: not such a record; else whether it was taken.
	s32 PrivCreateOrderRecord(const PLCO_PersistentDynamicMember& aMember);
	// The level of an experience by the type's limits; aFallbackFlag is set
	// when no limit lies above it.
	s32 PrivLevelOfExperience(f32 anExperience, bool& aFallbackFlag) const;
	// Recomputes the level and tells of a change (see the source).
	void PrivUpdateExperienceLevel();
	// Scores a damage of aHealth points for aPlayer (friendly or not).
	void PrivScoreDamage(f32 aScore, PLCO_IPlayer* aPlayer, s32 aSupportIndex, u16 anAttackerId, bool aKillFlag);
	f32 PrivDamageScore(u32 aHealth) const;
	void PrivRaiseUnderAttack(const PLG_Unit* anAttacker) const;
	// A hit infantry unit makes the idle infantry of its team around it
	// (itself included) lie down.
	void PrivTriggerProne();
	// The move a squad member promoted in place of a specialist hands to
	// its replacement: the destination and final heading of its mover's
	// order (its own place and heading when the order has no target), the
	// order's speed, backwards flag and path type; myFlag clear when the
	// mover has no order.
	struct PromotedMove
	{
		bool myFlag = false;
		QC_Vector3f myDestination{0.0f, 0.0f, 0.0f};
		f32 myHeading = 0.0f;
		f32 mySpeed = 0.0f;
		bool myBackwardsFlag = false;
		s32 myPathType = NO_PATH_TYPE;
	};
	// A dead specialist's ability as its replacement takes it over.
	struct PromotedAbility
	{
		u32 myKey;
		f32 myReadyTime;
		s32 myState;
	};
	PromotedMove PrivPromotedMove() const;
	// Takes the queued hits that are due, the last queued first.
	void PrivTakeDueDamage();
	void PrivRegisterMembers();
	s32 PrivPriceForOwner() const;
	bool PrivInfestEntry(const Ice* anEntry, u32 aType, u32 anInstanceId);
	// A loaded unit's specialist list, from the squad entry of the type its
	// squad was made for (mySquadDefinitionKey), which the save keeps.
	void PrivReadSquadSpecialists();
	// An entry that is not the unit's own: made through the registry.
	bool PrivInfestPart(const Ice* anEntry, u32 aType, u32 anInstanceId);
	PLG_UnitParasite** PrivPartSlot(s32 aSlot);
	bool PrivUpdateParts();
	void PrivUpdateTimers(f32 aStep);
	// The unit state's periodic health change, when it is due.
	void PrivUpdateStateHealth(f32 aNow);
	f32 PrivGroundHeight(f32 aX, f32 aZ) const;
};

// A random direction on the ground plane of length 1 (0, 0, 0 when both
// draws give the centre), from the engine's 15-bit generator. The vector is
// shared and overwritten by the next call.
const QC_Vector3f& PLG_RandomHorizontalDirection();
