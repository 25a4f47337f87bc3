// The game-event interface: how the authoritative game tells each participant
// what happened. The game keeps one PLCO_IPlayer per player slot and calls the
// same operation on each; the local player's view shows the event, the
// server-side proxy of a remote player sends it, a computer player feeds its
// decisions with it, the script player raises script events and the replay
// recorder stores it.
//
// The operations are declared in their fixed slot order (the number before
// each); every implementation keeps it. Unless a comment says otherwise an
// event returns true when the player took it; false tells the game that this
// player failed and is to be removed. Operations with a body here are the
// base's own (action points, honors, spectator state, the player list) or a
// default; all others must be implemented.
//
// Arguments: unit ids are 16-bit (0 to 511), player slots are bytes (0 to 15,
// 255 the observer record), a position is passed as its three floats
// (x, y, z; a 2-D position as x, z), wide texts are UTF-16 and narrow texts
// bytes, both zero-terminated and owned by the caller for the call only; a
// list is a count and a pointer to its elements.
//
// The base keeps the player's action points (pool, regrowth, current, penalty)
// and honors, and refers to the shared player table, which it does not own.
// An object whose state is saved registers these members through the
// persistence framework in the derived class. Main thread only.
#pragma once

#include "QC_Types.h"

class PLCO_BitArray;
struct PLCO_AimRecord;
class PLCO_PersistentBase;
class PLCO_PlayerInfo;
class PLCO_PlayerInfoTable;
class TVNO_Hull;
class TVNO_PresetTeamInfo;
struct PLCO_TeamPair;

class PLCO_IPlayer
{
public:
	// aPlayerIndex: 0 to 15, or 255 for the observer record. aPlayingTeams
	// tells the first playing team from the second; both references must
	// outlive the player. A negative aMaxHonors means no cap.
	PLCO_IPlayer(PLCO_PlayerInfoTable& aPlayerTable, u8 aPlayerIndex, const PLCO_TeamPair& aPlayingTeams,
		f32 aMaxHonors);
	PLCO_IPlayer(const PLCO_IPlayer&) = delete;
	PLCO_IPlayer& operator=(const PLCO_IPlayer&) = delete;

	/*   0 */ virtual ~PLCO_IPlayer();
	/*   1 */ virtual bool PlayerJoinedTeam(u8 aSlot, s32 aTeam, s32 aNumRemainingChanges) = 0;
	/*   2 */ virtual bool SpectatorJoinedTeam(u8 aSlot, s32 aTeam, u8 aSpectatorLos) = 0;
	/*   3 */ virtual bool IsSpectator();
	/*   4 */ virtual bool SetSpectator(bool aSpectatorFlag);
	/*   5 */ virtual bool SetSpectatorMode(s32 aMode);
	/*   6 */ virtual s32 GetSpectatorMode();
	/*   7 */ virtual bool SendMatchReadyCheck() = 0;
	/*   8 */ virtual bool MatchStarting(f32 anElapsedTime) = 0;
	/*   9 */ virtual bool SetPlayerReady(u8 aSlot) = 0;
	/*  10 */ virtual bool MakeVote(u8 aSlot, s32 aVote, u32 aValueUInt, s32 aValueInt, f32 aValueFloat, const char* aValueString) = 0;
	/*  11 */ virtual bool VoteEnded(s32 aVote, u32 aValueUInt, s32 aValueInt, f32 aValueFloat, const char* aValueString, bool aResultFlag) = 0;
	/*  12 */ virtual bool Vote(u8 aSlot, bool aVoteYesFlag) = 0;
	// Action points. P is the pool, R the regrowth (points on their way back),
	// M the team maximum; "recompute" sets the current points to min(P + R, M).
	/*  13 */ virtual bool ChangeAP(s32 anAmount);         // P += amount; recompute
	/*  14 */ virtual bool ChangeHonors(f32 aDelta);       // capped; negative honors are logged and become 0
	/*  15 */ virtual bool ChangeRegrowth(s32 anAmount);   // R += amount; no recompute
	/*  16 */ virtual bool AddApRegrowth(s32 anAmount);    // R += amount; recompute
	// P = anAmount, R = aRegrowth; unless both are "nothing" (P 0, R not above 0)
	// the penalty is taken off again; recompute; honors = aHonors unless negative.
	/*  17 */ virtual bool SetAP(s32 anAmount, s32 aRegrowth, f32 aHonors);
	/*  18 */ virtual bool SetMaxAP(s32 aMaxAP);            // current = aMaxAP; R = aMaxAP - P
	/*  19 */ virtual bool SetCurrentAP(s32 anAmount);      // P = amount; R = current - amount
	// With anApplyFlag a higher penalty takes the difference off the points,
	// a lower one gives it back to the regrowth; the penalty is stored either way.
	/*  20 */ virtual bool SetAPPenalty(s32 aPenalty, bool anApplyFlag);
	/*  21 */ virtual bool EnableSpecialAbility(u16 aUnitId, s32 aSpecialAbilityId) = 0;
	/*  22 */ virtual bool DisableSpecialAbilities(u16 /*aUnitId*/, bool /*aDisableFlag*/) { return true; }
	/*  23 */ virtual bool ResetSpecialAbility(u16 aUnitId, s32 aSpecialAbilityId, f32 aCooldownLeft) = 0;
	/*  24 */ virtual bool SpecialAbilityStartProcessing(u16 aUnitId, s32 aSpecialAbilityId, f32 aMaxTime) = 0;
	/*  25 */ virtual bool SpecialAbilityPending(u16 aUnitId, s32 aSpecialAbilityId) = 0;
	/*  26 */ virtual bool PlayerError(const char* aMessage) = 0;
	/*  27 */ virtual bool UpdateLOS(const PLCO_BitArray& aLOSSet) = 0;
	/*  28 */ virtual bool PlayerEntersGame(u8 aSlot, const PLCO_PlayerInfo& aRecord) = 0;
	/*  29 */ virtual bool PlayerLeavesGame(u8 aSlot, f32 anElapsedMissionTime) = 0;
	// aSender is the sender's record, null for a line from no player.
	/*  30 */ virtual bool PlayerReceiveChat(const PLCO_PlayerInfo* aSender, const char16_t* aMessage, bool aTeamChatFlag) = 0;
	/*  31 */ virtual bool PlayerReceiveChatPrivate(const PLCO_PlayerInfo* aSender, const char16_t* aMessage) = 0;
	/*  32 */ virtual bool RequestStartingUnits() = 0;
	/*  33 */ virtual bool BlinkUnit(u16 aUnit, bool aBlinkOnOffFlag, f32 aBlinkTime, f32 aBlinkFreq) = 0;
	/*  34 */ virtual bool ResumeDispand(u16 aUnit) = 0;
	/*  35 */ virtual bool ProjectileStraightCreate(u32 anId, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16 aShooter, u16 aUnit) = 0;
	/*  36 */ virtual bool ProjectileBallisticCreate(u32 anId, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16 aShooter, u16 aUnit) = 0;
	/*  37 */ virtual bool ProjectileHomingUnitCreate(u32 anId, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16 aShooter, f32 aTrackFactor, u16 aTarget, u16 aUnit) = 0;
	/*  38 */ virtual bool ProjectileHomingTargetCreate(u32 anId, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16 aShooter, f32 aTrackFactor, f32 aTargetX, f32 aTargetY, f32 aTargetZ, u16 aUnit) = 0;
	/*  39 */ virtual bool ProjectileStraightSupportCreate(u32 anId, s32 aSupportThing, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u32 anUpgradeLevel) = 0;
	/*  40 */ virtual bool ProjectileBallisticSupportCreate(u32 anId, s32 aSupportThing, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u32 anUpgradeLevel) = 0;
	/*  41 */ virtual bool ProjectileHomingSupportCreate_Position(u32 aProjectile, s32 aSupportThing, f32 aSourceX, f32 aSourceY, f32 aSourceZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, f32 aTrackFactor, f32 aTargetX, f32 aTargetY, f32 aTargetZ, u32 anUpgradeLevel) = 0;
	/*  42 */ virtual bool ProjectileHomingSupportCreate_Unit(u32 aProjectile, s32 aSupportThing, f32 aSourceX, f32 aSourceY, f32 aSourceZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, f32 aTrackFactor, u16 aUnit, u32 anUpgradeLevel) = 0;
	/*  43 */ virtual bool DestroyAllProjectiles() = 0;
	/*  44 */ virtual bool CreateGenericModelFromScript(const char* aModelFile, f32 aX, f32 aY, f32 aZ, f32 aTimeToLive, f32 aDirectionX, f32 aDirectionY, f32 aDirectionZ, const char* aSoundSource, const char* aSplineFile, s32 anId) = 0;
	/*  45 */ virtual bool DeleteGenericModel(s32 anId) = 0;
	/*  46 */ virtual bool AntiProjectile(u32 aProjectile) = 0;
	/*  47 */ virtual bool AddCommandPoint(s32 aName, const char* aDefinition, f32 aX, f32 aY, f32 aZ, s32 aTeam, bool anIsCapturableFlag) = 0;
	/*  48 */ virtual bool AddPerimeterPoint(s32 aName, s32 aParent, f32 aX, f32 aY, f32 aZ, f32 aRadius, s32 aTeam) = 0;
	/*  49 */ virtual bool SetCommandPointCapturable(s32 aName, bool aCapturableFlag) = 0;
	/*  50 */ virtual bool SetCommandPointOwner(s32 aName, s32 aTeam) = 0;
	/*  51 */ virtual bool SetPerimeterPointOwner(s32 aName, s32 aTeam) = 0;
	/*  52 */ virtual bool SetCommandPointActive(s32 aName, bool anActiveFlag) = 0;
	// Round times in seconds of the two rounds of a match of rounds.
	/*  53 */ virtual bool SetRoundInfo(u32 aRound1Count, const f32* someRound1Times, u32 aRound2Count, const f32* someRound2Times) = 0;
	/*  54 */ virtual bool AddCNMH_Zone(s32 aCommandPointName, s32 aCNMH_ZoneId, s32 aCNMH_Level) = 0;
	/*  55 */ virtual bool StartCNMH_Timer(s32 aZoneIndex, s32 aDropIndex) = 0;
	/*  56 */ virtual bool StartCNMH_Arrival(s32 aZoneIndex, s32 aDropIndex) = 0;
	/*  57 */ virtual bool StartCNMH_Delivery(s32 aZoneIndex, s32 aDropIndex) = 0;
	/*  58 */ virtual bool AbortCNMH(s32 aZoneIndex, s32 aDropIndex) = 0;
	/*  59 */ virtual bool UpdateCNMH_BuildPercentage(s32 aZoneIndex, s8 aPercentage, bool aContributingFlag) = 0;
	/*  60 */ virtual bool AddOffensiveFortificationPoint(f32 aX, f32 aY, f32 aZ, s32 anId, s32 anOffensiveId) = 0;
	/*  61 */ virtual bool OffensiveFortificationSetOwner(s32 aZoneIndex, u8 aPlayer) = 0;
	/*  62 */ virtual bool PlayerChooseRole(f32 aTime) = 0;
	/*  63 */ virtual bool PlayerSetRole(u8 aSlot, s32 aRoleId) = 0;
	/*  64 */ virtual bool PlayerSetESLFreeRole(u8 /*aSlot*/, bool /*aFreeRoleFlag*/) { return true; }
	/*  65 */ virtual bool BuildingCreate(s32 aName, s32 aTypeName, f32 aMinX, f32 aMinY, f32 aMinZ, f32 aMaxX, f32 aMaxY, f32 aMaxZ, s32 aRep, s32 aState, s32 aHealth, u32 aMaterial) = 0;
	/*  66 */ virtual bool BuildingDamaged(s32 aName, s32 aHealth, s32 aState, bool aFlag) = 0;
	/*  67 */ virtual bool BuildingSetSlotState(s32 aBuildingName, s32 aRealSlotId, bool aWillOccupySlotFlag, u16 aUnit) = 0;
	/*  68 */ virtual bool PropDamaged(s32 aName, s32 aState, bool aCreateDeathEffectFlag) = 0;
	/*  69 */ virtual bool RepairablePropDamaged(s32 aName, s32 aState, s32 aHealth, s32 aFaction, bool aCreateDeathEffectFlag) = 0;
	// The preset-team notice at the end of the initial phase (0 or 1).
	/*  70 */ virtual bool OnInitialPhaseEnd(u8 /*aValue*/) { return true; }
	/*  71 */ virtual bool DeployableCreate(s32 aName, u8 aPlayer, s32 aTypeName, f32 aX, f32 aY, f32 aZ, f32 aHeading, s32 aHealth) = 0;
	/*  72 */ virtual bool DeployableDamaged(s32 aName, s32 aHealth) = 0;
	/*  73 */ virtual bool SpawnExplosion(f32 aX, f32 aY, f32 aZ, f32 aRadius, f32 aStrength, f32 anExplosionForce, f32 aForestDestroyRadius) = 0;
	/*  74 */ virtual bool SpawnExplosionWithCrater(f32 aX, f32 aY, f32 aZ, f32 aRadius, f32 aStrength, f32 anExplosionForce, f32 aForestDestroyRadius, u16 aCraterHitEffectIndex) = 0;
	/*  75 */ virtual bool UnitCreate(u32 aPersistenceKey, u8 aPlayer, s32 aTeam, u16 aUnit, s32 aType, f32 aX, f32 aY, f32 aZ, f32 aHeading, s32 aCurrentHealth, s32 aCurrentFireBehaviour, f32 aCurrentExperience, u8 aNumShooters, s32 aSquadId, s32 aFortificationId, u8 aDirectFirePlayerSlot, bool anIsReplacementUnitFlag, s32 aSpawnSource) = 0;
	/*  76 */ virtual bool UnitRemove(u16 aUnit, bool anIsToBeReplacedBySpecialistFlag) = 0;
	/*  77 */ virtual bool UnitDestroy(u16 aUnit, u16 aKiller, u32 aKillerExperience, f32 aHitDirectionX, f32 aHitDirectionY, f32 aHitDirectionZ, f32 anExplosionForce) = 0;
	/*  78 */ virtual bool StartUnitFrames() = 0;
	// A unit frame: the unit's position, body heading (256ths of a turn),
	// speed, state flags and target unit; its look heading, look pitch and
	// roll (radians in [0, 2 pi), as the game's unit keeps them: a
	// helicopter's pitch and bank are its look pitch and roll); and its
	// shooters' aim (aShooterCount records, PLCO_AimRecord; none when 0).
	/*  79 */ virtual bool UnitFrame(u16 aUnit, f32 aX, f32 aY, f32 aZ, u8 aPackedHeading, u8 aPackedSpeed, u8 aStateFlags, u16 aTargetUnit,
		f32 aLookHeading, f32 aLookPitch, f32 aRoll, u8 aShooterCount, const PLCO_AimRecord* someAimRecords) = 0;
	/*  80 */ virtual bool UnitHealth(u16 aUnit, s32 aHealth, u8 aDirection) = 0;
	/*  81 */ virtual bool UnitSetOwner(u16 aUnit, u8 aPlayer) = 0;
	/*  82 */ virtual bool UnitSetTeam(u16 aUnit, s32 aTeam) = 0;
	/*  83 */ virtual bool UnitSetImmovable(u16 aUnit, bool anImmovableFlag) = 0;
	/*  84 */ virtual bool SetState_Unit(u16 aUnit, s32 aStateName, f32 aTransitionTime) = 0;
	// The player list of the player's record (the unit types it unlocked):
	// appending keeps duplicates; removing takes out every entry equal to aValue.
	/*  85 */ virtual bool AddToPlayerList(u32 aValue);
	/*  86 */ virtual bool RemoveFromPlayerList(u32 aValue);
	/*  87 */ virtual bool DivizizarLongMove(u16 aMover, f32 aX, f32 aZ) = 0;
	/*  88 */ virtual bool SendTATaunt(u8 aPlayerFrom, u8 aPlayerTaunted, u32 aTAId, u32 aSupportUpgradeLevel) = 0;
	/*  89 */ virtual bool SetDirectControlMode(u8 aSlot, u16 aUnit, bool anOnFlag) = 0;
	// Direct control of the unit was refused.
	/*  90 */ virtual bool DirectControlReset(u16 aUnit) = 0;
	/*  91 */ virtual bool DirectControlSwitched(u8 aSlot, u16 aUnit) = 0;
	/*  92 */ virtual bool Reserved92(u16 aUnit) = 0;
	/*  93 */ virtual bool AddLOSArea(s32 anAreaId, s32 aTeam, f32 aX, f32 aZ, f32 aRadius, f32 aTargetX, f32 aTargetZ, f32 aTargetRadius, s32 aKind, f32 aTimeToDie) = 0;
	/*  94 */ virtual bool SetLOSAreaTimeToDie(s32 anAreaId, f32 aTimeToDie) = 0;
	/*  95 */ virtual bool ClearOrderQueue(u16 aUnit) = 0;
	/*  96 */ virtual bool MoverIsMoving(u16 aMover, f32 aX, f32 aY, f32 aZ, f32 aHeading, bool anAdvanceVisibleQueueFlag) = 0;
	/*  97 */ virtual bool MoverCantMove(u16 aMover, f32 aX, f32 aY, f32 aZ, f32 aHeading) = 0;
	/*  98 */ virtual bool MoverIsFollowing(u16 aMover, u16 aUnit) = 0;
	/*  99 */ virtual bool MoverCantFollow(u16 aMover, u16 aUnit) = 0;
	/* 100 */ virtual bool MoverHalted(u16 aMover) = 0;
	/* 101 */ virtual bool UnitStopped(u16 aUnit) = 0;
	/* 102 */ virtual bool UnitCantStop(u16 aUnit) = 0;
	/* 103 */ virtual bool MoverQueued(u16 aMover, f32 aX, f32 aY, f32 aZ, f32 aHeading, f32 aSpeed) = 0;
	/* 104 */ virtual bool ShooterIsAttacking_UnitList(u16 aShooter, u8 aCount, const u16* someTargets) = 0;
	/* 105 */ virtual bool ShooterIsAttacking_Unit(u16 aShooter, u16 aTargetUnit) = 0;
	/* 106 */ virtual bool ShooterIsAttacking_Pos(u16 aShooter, f32 aX, f32 aY, f32 aZ) = 0;
	/* 107 */ virtual bool ShooterCantAttack_UnitList(u16 aShooter, u8 aCount, const u16* someTargets) = 0;
	/* 108 */ virtual bool ShooterCantAttack_Unit(u16 aShooter, u16 aTargetUnit) = 0;
	/* 109 */ virtual bool ShooterCantAttack_Pos(u16 aShooter, f32 aX, f32 aY, f32 aZ) = 0;
	/* 110 */ virtual bool ShooterAcquiredTarget(u16 aShooter, u16 aTargetUnit) = 0;
	/* 111 */ virtual bool SwitchShooter(u16 aUnit, u8 aShooterNumber) = 0;
	/* 112 */ virtual bool ShooterQueuedAttack(u16 aShooter, f32 aX, f32 aY, f32 aZ) = 0;
	/* 113 */ virtual bool SpawnerSetPayload(u16 aSpawner) = 0;
	/* 114 */ virtual bool SpawnerCantSetPayload(u16 aSpawner) = 0;
	/* 115 */ virtual bool ContainerWillLoad(u16 aContainer, u16 aSquadId, f32 aX, f32 aY, f32 aZ) = 0;
	/* 116 */ virtual bool ContainerCantLoad(u16 aContainer, u16 aContainable) = 0;
	/* 117 */ virtual bool ContainerCantUnload(u16 aContainer, u16 aContainable) = 0;
	/* 118 */ virtual bool ContainerCantUnloadAll(u16 aContainer) = 0;
	/* 119 */ virtual bool UnitWillLoadQueued(u16 aUnit, u16 aContainer) = 0;
	/* 120 */ virtual bool ContainerWillUnloadAllQueued(u16 aContainer) = 0;
	/* 121 */ virtual bool ResidentWillEnterBuilding(u16 aResident, s32 aBuilding, f32 anEnterX, f32 anEnterY, f32 anEnterZ) = 0;
	/* 122 */ virtual bool ResidentCantEnterBuilding(u16 aResident, s32 aBuilding) = 0;
	/* 123 */ virtual bool ResidentWillEnterBuildingQueued(u16 aResident, s32 aBuilding) = 0;
	/* 124 */ virtual bool BlowerBlew(u16 aBlower) = 0;
	/* 125 */ virtual bool RepairerWillRepair(u16 aRepairer, u16 aUnitToRepair) = 0;
	/* 126 */ virtual bool RepairerWillRepairQueued(u16 aRepairer, u16 aUnitToRepair) = 0;
	/* 127 */ virtual bool RepairerCantRepair(u16 aRepairer, u16 aUnitToRepair) = 0;
	/* 128 */ virtual bool BridgeLayerWillLayBridge(u16 aUnit, f32 aHeading, f32 aX, f32 aY, f32 aZ) = 0;
	/* 129 */ virtual bool BridgeLayerCantLayBridge(u16 aUnit) = 0;
	/* 130 */ virtual bool BridgeLayerQueued(u16 aUnit) = 0;
	/* 131 */ virtual bool BridgeLayerWillRemoveBridge(u16 aUnit) = 0;
	/* 132 */ virtual bool BridgeLayerCantRemoveBridge(u16 aUnit) = 0;
	/* 133 */ virtual bool BridgeLayerIsBridge(u16 aUnit) = 0;
	/* 134 */ virtual bool UnitSetFireBehaviour(u16 aUnit, s32 aFireBehaviour) = 0;
	/* 135 */ virtual bool UnitSetMaxSpeedModifier(u16 aUnit, f32 aModifier) = 0;
	/* 136 */ virtual bool SupportThingUsed(u32 anId, f32 aX, f32 aY, f32 aZ, bool aFlag) = 0;
	/* 137 */ virtual bool SupportThingReady(u32 anId) = 0;
	/* 138 */ virtual bool SupportThingNotUsed(u32 anId) = 0;
	// Without aNoFeedbackFlag the event is followed by the feedback event.
	/* 139 */ virtual bool SupportThingSpawned(u32 anId, f32 aX, f32 aY, f32 aZ, u32 anUpgradeLevel, s32 aTeam, f32 aDirectionX, f32 aDirectionY, f32 aDirectionZ, bool aNoFeedbackFlag) = 0;
	/* 140 */ virtual bool SupportThingSpawnedDelayed(u32 anId, f32 aX, f32 aY, f32 aZ, u32 anUpgradeLevel, s32 aTeam, f32 aDirectionX, f32 aDirectionY, f32 aDirectionZ, f32 aTimeSinceCreation) = 0;
	/* 141 */ virtual bool DeleteSupportMarkerByName(u32 /*aName*/) { return true; }
	/* 142 */ virtual bool SupportThingFeedback(u32 anId, s32 aTeam) = 0;
	/* 143 */ virtual bool SupportThingMarker(u32 anEventId, u32 anId, f32 aX, f32 aY, f32 aZ, u32 anUpgradeLevel, s32 aTeam, f32 aDirectionX, f32 aDirectionY, f32 aDirectionZ, f32 aTime) = 0;
	/* 144 */ virtual bool SupportThingMarkerStopped(u32 anEventId) = 0;
	/* 145 */ virtual bool SupportMarkerSuccess(u32 anEventId, u32 anId) = 0;
	/* 146 */ virtual bool SupportThingReadyTime(u32 /*anId*/, f32 /*aTime*/) { return true; }
	/* 147 */ virtual bool ResupplyBegin(u8 aPlayerId, u16 aSquadId, f32 aX, f32 aY, f32 aZ) = 0;
	/* 148 */ virtual bool ResupplyReady(u16 aSquadId) = 0;
	/* 149 */ virtual bool ResupplyCanceled(u8 aPlayerId, u16 aSquadId) = 0;
	/* 150 */ virtual bool ResupplyFinished(u16 aSquadId) = 0;
	/* 151 */ virtual bool MapSignal(u8 aPlayer, f32 aX, f32 aY, f32 aZ) = 0;
	/* 152 */ virtual bool SetWeatherEffect(const char* aWeatherType) = 0;
	/* 153 */ virtual bool ShowSystemMessage(u8 aMessageCode, s32 anArgument, bool anIsPopupFlag, const char16_t* aTextArgument) = 0;
	/* 154 */ virtual bool ShowMessageBox(s32 aHashedMessageBoxId, s32 aMsgId, s32 aUnitId, f32 aWorldX, f32 aWorldY, f32 aWorldZ, bool aBlinkFlag) = 0;
	/* 155 */ virtual bool HideMessageBox(f32 aFadeTime) = 0;
	/* 156 */ virtual bool PurgeMessageBoxQueue() = 0;
	/* 157 */ virtual bool ShowPlayerGiveTANotification(u8 aFromSlot, u8 aToSlot, u16 aNumTA) = 0;
	/* 158 */ virtual bool PlayerShowTimedMessageBox2(const char* aTextName, f32 aTime, s32 aValue) = 0;
	/* 159 */ virtual bool PlayerShowAutomaticMessageBox2(const char* aTextName, s32 aValue) = 0;
	/* 160 */ virtual bool PlayerShowButtonMessageBox2(const char* aTextName, s32 aValue) = 0;
	/* 161 */ virtual bool PlayerPurgeMessageQueue2() = 0;
	/* 162 */ virtual bool PlayerFlashWidget(const char* /*aWidgetName*/, f32 /*aTime*/, u32 /*aColour*/) { return true; }
	/* 163 */ virtual bool PlayerSetWidgetStatus(const char* /*aWidgetName*/, s32 /*aStatus*/) { return true; }
	/* 164 */ virtual bool ClientPythonCommand(const char* aFunctionName, const char* anArguments) = 0;
	/* 165 */ virtual bool UpdateBalanceFactor(f32 aFactor) = 0;
	/* 166 */ virtual bool UpdateTickSpeed(s32 aTickSpeed) = 0;
	/* 167 */ virtual bool AddAIUnitObjective(u16 aUnitId, s32 anObjective) = 0;
	/* 168 */ virtual bool CreateCloud(u32 aType, f32 aX, f32 aY, f32 aZ, f32 aHeading, f32 aTimeToLive, s32 aTeam) = 0;
	/* 169 */ virtual bool TeamWins(s32 aTeam, u8 aType) = 0;
	/* 170 */ virtual bool StatsReported() { return true; }
	/* 171 */ virtual bool SetScore(u8 aPos, s32 aPlayerScore) = 0;
	/* 172 */ virtual bool SetScoreAtGameEnd(u8 aPos, s32 aRoleId, s32 aTotalScore, u32 aCapturingScore, u32 aFortificationScore, u32 aTransportationScore, u32 aRepairScore, u32 aBridgeLayingScore, u32 aUnitDamageScore, u32 aTacticalAidScore, u32 aScoreRole0, u32 aScoreRole1, u32 aScoreRole2, u32 aScoreRole3) = 0;
	/* 173 */ virtual bool SetExperienceLevel(u16 aUnit, u8 aLevel) = 0;
	/* 174 */ virtual bool SpawnerAvailable(bool aNextDropAvailableFlag) = 0;
	/* 175 */ virtual bool SpawnerDeployed(u8 aPlayerId, s32 aTeam, f32 aX, f32 aY, f32 aZ, f32 aDirectionX, f32 aDirectionY, f32 aDirectionZ, u32 aPayloadCount, const u32* somePayloadTypes, f32 aTimeToDeployment, u32 aValue) = 0;
	/* 176 */ virtual bool SpawnerSetPosition(f32 aX, f32 aY, f32 aZ, u8 aPlayerId) = 0;
	/* 177 */ virtual bool RemoveAllSpawners() = 0;
	/* 178 */ virtual bool SpawnerSpawning() = 0;
	/* 179 */ virtual bool SpawnerSpawningDone(u32 aCount, const u16* someUnitIds) = 0;
	/* 180 */ virtual bool SetGameModeData_Int(u8 aDataType, s32 aValue) = 0;
	/* 181 */ virtual bool SetGameModeData_Float(u8 aDataType, f32 aValue) = 0;
	/* 182 */ virtual bool SetUnitPrisoner(u32 aUnit, bool aPrisonerFlag) = 0;
	/* 183 */ virtual bool StartGameLogic() = 0;
	/* 184 */ virtual bool StartGameTime() = 0;
	/* 185 */ virtual bool AddDeployementZone(const char* aZoneName) = 0;
	/* 186 */ virtual bool RemoveDeployementZone(const char* aZoneName) = 0;
	/* 187 */ virtual bool AddDeployementZoneToTeam(const char* aZoneName, s32 aTeam) = 0;
	/* 188 */ virtual bool RemoveDeploymentZoneFromTeam(const char* aZoneName, s32 aTeam) = 0;
	/* 189 */ virtual bool SetPauseState(bool aPausedFlag) = 0;
	/* 190 */ virtual bool StatusCheck() = 0;
	/* 191 */ virtual bool CreateUnitRelation(u8 aType, u16 aFirstUnit, u16 aSecondUnit) = 0;
	/* 192 */ virtual bool DestroyUnitRelations_Unit(u16 aUnit) = 0;
	/* 193 */ virtual bool DestroyUnitRelations(u8 aType, u16 aFirstUnit, u16 aSecondUnit) = 0;
	/* 194 */ virtual bool CreateBuildingRelation(u8 aType, u16 aUnit, s32 aBuilding) = 0;
	/* 195 */ virtual bool DestroyBuildingRelations_Unit(u16 aUnit) = 0;
	/* 196 */ virtual bool DestroyBuildingRelations(u8 aType, u16 aUnit, s32 aBuilding) = 0;
	// The readiness check when the player is added.
	/* 197 */ virtual bool Reserved197() { return true; }
	// The host is shutting down.
	/* 198 */ virtual bool Error() = 0;
	/* 199 */ virtual void ShutdownImminentWarning(u32 /*aNumSeconds*/) {}
	// Team relays: the command interface's relay k reaches slot 200 + k of the
	// issuing player's team-mates. No player type acts on them.
	/* 200 */ virtual void TeamRelay00(u32 aValue) = 0;
	/* 201 */ virtual void TeamRelay01(u32 aValue) = 0;
	/* 202 */ virtual void TeamRelay02(u32 aValue) = 0;
	/* 203 */ virtual void TeamRelay03(u32 aValue) = 0;
	/* 204 */ virtual void TeamRelay04(u32 aValue) = 0;
	/* 205 */ virtual void TeamRelay05(u32 aValue) = 0;
	/* 206 */ virtual void TeamRelay06(u32 aValue) = 0;
	/* 207 */ virtual void TeamRelay07(u32 aValue) = 0;
	/* 208 */ virtual void TeamRelay08(u32 aValue0, u32 aValue1, u32 aValue2) = 0;
	/* 209 */ virtual void TeamRelay09(u32 aValue0, u32 aValue1, u32 aValue2) = 0;
	/* 210 */ virtual void TeamRelay10(u32 aValue0, u32 aValue1, u32 aValue2) = 0;
	/* 211 */ virtual void TeamRelay11(u32 aValue) = 0;
	/* 212 */ virtual void TeamRelay12(u32 aValue) = 0;
	/* 213 */ virtual void TeamRelay13(u32 aValue) = 0;
	/* 214 */ virtual void TeamRelay14(u32 aValue) = 0;
	/* 215 */ virtual void TeamRelay15(u32 aValue) = 0;
	/* 216 */ virtual void TeamRelay16(u32 aValue) = 0;
	/* 217 */ virtual void Reserved217() = 0;
	/* 218 */ virtual bool SpeedTreeStateChange(u8 aForestIndex, u16 aTreeIndexInForest, s16 aHeading, u8 aChangeFlags, u8 anExtraInfo) = 0;
	/* 219 */ virtual bool NukeGroundEffectBeforeJoin(f32 aX, f32 aY, f32 aZ, f32 anInnerRadius, f32 anOuterRadius, s32 aHitEffectIndex, s32 aCraterBrushIndex) = 0;
	/* 220 */ virtual bool SetQrbState(const char* aModelName, const char* aStateName) = 0;
	/* 221 */ virtual bool ShowMinimapIcon(const char* anIconName, f32 aX, f32 aY, f32 aZ, f32 aValue0, f32 aValue1, f32 aValue2) = 0;
	/* 222 */ virtual bool SetCameraFromScript(f32 aX, f32 aY, f32 aZ, f32 aLookAtX, f32 aLookAtY, f32 aLookAtZ) = 0;
	/* 223 */ virtual bool SetCameraSplineFromFileFromScript(const char* aFileName, s32 aSplineType, f32 aValue0, f32 aValue1, f32 aX, f32 aY, f32 aZ, f32 aSecondX, f32 aSecondY, f32 aSecondZ) = 0;
	/* 224 */ virtual bool SetObjective(u32 anObjectiveHashName, u32 aTotalObjectiveCount, bool aHasNoPosFlag, s32 anOptionalVisualisationUnitId, f32 aX, f32 aY, f32 aZ, s32 anObjectiveState, s32 anObjectiveType) = 0;
	/* 225 */ virtual bool UpdateObjective(u32 anObjectiveHashName, u32 aNewObjectiveHashName, u32 anObjectiveCounter, bool aHasNoPosFlag, s32 anOptionalVisualisationUnitId, f32 aX, f32 aY, f32 aZ, s32 anObjectiveType) = 0;
	/* 226 */ virtual bool AddSubObjectiveMarker(u32 anObjectiveHashName, s32 anOptionalVisualisationUnitId, f32 aX, f32 aY, f32 aZ) = 0;
	/* 227 */ virtual bool RemoveSubObjectiveMarker(u32 anObjectiveHashName, s32 aSubObjectiveId, bool anIsUnitPosFlag) = 0;
	/* 228 */ virtual bool ShowTimer(u8 aTimer, const char* aLocTextIdentifier, f32 aTime) = 0;
	/* 229 */ virtual bool AddSupportWeapons(u32 aSupportWeaponId) = 0;
	/* 230 */ virtual bool RemoveSupportWeapons(u32 aSupportWeaponId) = 0;
	/* 231 */ virtual bool ClearSupportWeapons() = 0;
	// A hull cut into, or added to, the navigation mesh of aPathType (0 to
	// 2); the hull is the caller's, for the call only.
	/* 232 */ virtual bool CutPathingHull(const TVNO_Hull& aHull, s32 aPathType) = 0;
	/* 233 */ virtual bool AddPathingHull(const TVNO_Hull& aHull, s32 aPathType) = 0;
	/* 234 */ virtual bool BurnForest(f32 aX, f32 aY, f32 aZ, f32 aRadius) = 0;
	/* 235 */ virtual bool Reserved235() { return false; }
	/* 236 */ virtual bool SetDestructionCell(s32 aCellIndex, f32 aDestruction) = 0;
	/* 237 */ virtual bool ClearMapCycle() = 0;
	/* 238 */ virtual bool AddToMapCycle(u32 aMapIdLow, u32 aMapIdHigh) = 0;
	/* 239 */ virtual bool RemoveAllWarfilters() = 0;
	/* 240 */ virtual void SetCoreSystemState(u8 /*aSystem*/, s32 /*aState*/) {}
	/* 241 */ virtual void StartGameFadeIn(f32 /*aFadeTime*/) {}
	/* 242 */ virtual void EnableSpawner(bool /*anEnabledFlag*/) {}
	/* 243 */ virtual bool AddScriptEvent(s32 /*aScriptEventName*/, s32 /*anInstanceName*/) { return true; }
	/* 244 */ virtual bool RequestSent(u32 aRequestType, u32 anId, u8 aCreator, f32 aTimeToLive, s32 anOptionalUnitId, f32 anOptionalX, f32 anOptionalZ, u32 anOptionalTacAidName, const char16_t* anOptionalString) = 0;
	/* 245 */ virtual bool RequestAccepted(u32 anId, u8 aPlayer) = 0;
	/* 246 */ virtual void FreezePresentation(bool /*aFrozenFlag*/) {}
	// The unit types the player may use have changed.
	/* 247 */ virtual void OwnRoleChanged() {}
	/* 248 */ virtual bool SetPlayerLANName(u8 aSlot, const char16_t* aName) = 0;
	/* 249 */ virtual void Reserved249(u32 aValue0, u32 aValue1, u32 aValue2) = 0;
	/* 250 */ virtual void Reserved250(u32 aValue0, u32 aValue1) = 0;
	/* 251 */ virtual void Reserved251(u32 aValue) = 0;
	/* 252 */ virtual bool SetShooterNumRounds(u16 /*aUnitId*/, u16 /*aShooterIndex*/, u16 /*aNumRounds*/) { return true; }
	/* 253 */ virtual bool SetShooterAmmoType(u16 /*aUnitId*/, u16 /*aShooterIndex*/, u32 /*anAmmoName*/) { return true; }
	// A player-created-content entry.
	/* 254 */ virtual bool PropagatePCC(u32 anId, u32 aSequence, u8 aType, const char* aLocation) = 0;
	/* 255 */ virtual bool SaveClientStateForUnit(u16 /*aUnitId*/) { return true; }
	/* 256 */ virtual bool RestoreClientStateForUnit(u16 /*anOldUnitId*/, u16 /*aNewUnitId*/) { return true; }
	/* 257 */ virtual bool BotModeChanged(u32 /*aNewMode*/) { return true; }
	/* 258 */ virtual bool SetServerAdmin(u8 /*aSlot*/, bool /*anAdminFlag*/) { return true; }
	/* 259 */ virtual void SetPresetTeams(const TVNO_PresetTeamInfo& /*aPresetTeams*/) {}
	/* 260 */ virtual void UpdateRankBalanceValues(u32 /*aCount*/, const f32* /*someRankValues*/) {}
	/* 261 */ virtual void UpdateRankBalanceInfo(f32 /*aMinPenaltyFraction*/, f32 /*aMaxPenaltyFraction*/, s32 /*aPenaltyStep*/, f32 /*aRankDiffMinThreshold*/, f32 /*aRankDiffMaxThreshold*/) {}
	/* 262 */ virtual bool Reserved262(u32 /*aValue0*/, u32 /*aValue1*/, u32 /*aValue2*/) { return true; }
	/* 263 */ virtual void SetMinimapSelectFlag(bool /*aFlag*/) {}
	/* 264 */ virtual void SetOrderPaletteSelectFlag(bool /*aFlag*/) {}
	/* 265 */ virtual void SetUIHandlerOption(bool /*aFlag*/) {}
	/* 266 */ virtual void ResetUIHandlerOption() {}

	// Whether the player wants the changes of the navigation mesh
	// (CutPathingHull, AddPathingHull, BurnForest): a network proxy does,
	// whose client keeps its own mesh; a player that shares the game's mesh
	// must not apply them a second time. The base answers false.
	virtual bool NeedsPathingUpdates() const { return false; }
	// A script asks the local player to choose its deployment position
	// again. The base does nothing.
	virtual void ForceNewDeploymentPosition() {}
	// Switches a single-player script sets on the local player: whether its
	// player may disband units and order hold fire, and whether the end of
	// the match fades to a black background. The player view keeps them;
	// the base does nothing.
	virtual void EnableDisbandUnit(bool /*anEnabledFlag*/) {}
	virtual void EnableHoldFire(bool /*anEnabledFlag*/) {}
	virtual void SetSPEndBlackBackground(bool /*aBlackFlag*/) {}
	// A script binds the managed sound aSoundName to the bone aBoneName of
	// its script model anId (CreateGenericModelFromScript): the sound plays
	// there and follows the bone. True when it was bound. The player view
	// binds it; the base answers false (no model is shown there, and the
	// network carries no such event).
	virtual bool BindGenericModelSoundToBone(s32 /*anId*/, const char* /*aSoundName*/, const char* /*aBoneName*/) { return false; }

	// Registers the AP and honors values (pool, regrowth, current maximum,
	// honors, maximum honors) as members of anOwner, the simulation's record
	// of this player, which saves and loads them with itself.
	void AddPersistentMembers(PLCO_PersistentBase& anOwner);
	// This player's record in the shared table (the observer record for 255);
	// null for an index that names no record.
	PLCO_PlayerInfo* GetPlayerInfo() const;
	// True when the player's record names aTeam.
	bool IsTeam(s32 aTeam) const;
	// True when anOther is null or when both records name the same team.
	bool IsOnSameTeam(const PLCO_IPlayer* anOther) const;
	// How many more points the player can hold: team maximum - regrowth - pool.
	s32 GetAPRoom() const;
	// The maximum action points of the player's team side (0 for neither side).
	s32 GetTeamMaxAP() const;
	// Whether a player with aRecord sees units of aTeam: a player sees its own
	// team; a spectator with mode 2 sees all, with mode 1 its own team, with
	// mode 0 none.
	static bool CanSeeTeam(const PLCO_PlayerInfo& aRecord, s32 aTeam);

	u8 GetPlayerIndex() const { return myPlayerIndex; }
	PLCO_PlayerInfoTable& GetPlayerTable() const { return myPlayerTable; }
	s32 GetCurrentAP() const { return myCurrentAP; }
	s32 GetAP() const { return myAPPool; }
	s32 GetRegrowthAP() const { return myRegrowthAP; }
	s32 GetAPPenalty() const { return myAPPenalty; }
	f32 GetHonors() const { return myHonors; }
	f32 GetMaxHonors() const { return myMaxHonors; }
	// Stored as it is (negative: no cap); the honors held stay.
	void SetMaxHonors(f32 aMaxHonors) { myMaxHonors = aMaxHonors; }
	// The match's two playing teams.
	const PLCO_TeamPair& GetPlayingTeams() const { return myPlayingTeams; }

protected:
	s32 myCurrentAP;
	PLCO_PlayerInfoTable& myPlayerTable;
	u8 myPlayerIndex;
	s32 myAPPool;
	f32 myHonors;
	f32 myMaxHonors;
	s32 myRegrowthAP;
	s32 myAPPenalty;
	const PLCO_TeamPair& myPlayingTeams;

private:
	void PrivRecompute();
	void PrivDeductAP(s32 anAmount);
};
