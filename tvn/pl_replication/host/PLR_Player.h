// The host's player object of one remote player: the PLCO_IPlayer that the
// game's player container calls for every game event, as it calls the local
// player view and the bots. Each event becomes a host-to-client message
// (PLR_MessageTable) appended to the outgoing message of the player's
// PLR_Client, which sends it at the end of the host's update.
//
// Units reach the client lazily: a record per unit id keeps what the game
// announced (UnitCreate), and message 2 is written only once the client can
// see the unit (UpdateLOS, UnitCreate inside the mask) or an event names it
// (EnsureUnitSent). Unit frames are written only for visible units and only
// while the client's frame gate is open, delta-coded into the forms 5 to 10;
// their angles 1 to 3 are the unit's look heading, look pitch and roll.
// The visibility mask goes at most once a second.
//
// What the host holds back: scores per player index no more often than
// every 0.42 s (a change inside the window stays pending and is flushed at
// its deadline by FlushPendingScores, and at once before TeamWins and
// SetScoreAtGameEnd, so final scores are never lost); perimeter owners the
// client already has; game-mode item 1 while its integer part is unchanged;
// a building whose representation is unknown (nothing is sent: the client
// would refuse the message and drop the connection).
//
// Owned by its PLR_Client (created by CreatePlayer, deleted by
// ReleasePlayer after the game's player container has let go of it). Main
// thread only.
#pragma once

#include "PLCO_IPlayer.h"
#include "PLR_WireMessage.h"
#include "QC_Types.h"

#include <cstdio>
#include <functional>
#include <map>

struct PLCO_TeamPair;
class PLR_Client;
class TVNO_BuildingTypeSet;

class PLR_Player final : public PLCO_IPlayer
{
public:
	static constexpr u32 ourMaxUnits = 512;
	static constexpr u32 ourMaxShooters = 8;
	static constexpr f32 ourScoreInterval = 0.42f;
	static constexpr f32 ourVisibilityInterval = 1.0f;
	// The most items of a client script call's argument tuple.
	static constexpr u32 ourMaxScriptArguments = 10;

	struct ShooterState
	{
		f32 myAngle1 = 0.0f;
		f32 myAngle2 = 0.0f;
		u8 myFlag = 0;
		u8 myValue = 0;

		bool operator==(const ShooterState& anOther) const = default;
	};

	// aBuildingTypes may be null (then every representation number below 0 is
	// unknown and any other is sent as it is).
	PLR_Player(PLCO_PlayerInfoTable& aPlayerTable, u8 aSlot, PLR_Client& aClient, const TVNO_BuildingTypeSet* aBuildingTypes,
		const PLCO_TeamPair& aPlayingTeams);
	~PLR_Player() override;

	// Makes sure the client has been told about aUnit: true when it has (or
	// the id is 512 or more), false when the game never announced the unit.
	bool EnsureUnitSent(u16 aUnit);
	// Message 5 for aUnit. Shooter values of 127 and more do not fit the
	// full frame's 7 bits: they go in a message 10 right after it.
	void WriteFullUnitFrame(u16 aUnit, const f32* aPosition, f32 aHeading, f32 anAngle1, f32 anAngle2, f32 anAngle3, u8 aShooterCount,
		const ShooterState* someShooters);
	// Writes the scores whose send deadline has passed (aForceFlag: every
	// pending one now).
	void FlushPendingScores(bool aForceFlag);

	// The client goes (or let go of this player): later events are dropped
	// until the game's player container lets go too.
	void DetachClient() { myClient = nullptr; }

	bool NeedsPathingUpdates() const override { return true; }

	// Every message a player object writes goes to this file as a line
	// "<slot> " and the message's PLR_WireMessage::Describe (null: none;
	// main thread).
	static inline FILE* ourMessageLog = nullptr;

	// Where the unit frames of the game carry a shooter's state: the firing
	// bit of the frame's state flags goes to the first shooter's flag.
	static constexpr u8 ourFiringStateFlag = 1;

	// PLCO_IPlayer
	bool PlayerJoinedTeam(u8 aSlot, s32 aTeam, s32 aNumRemainingChanges) override;
	bool SpectatorJoinedTeam(u8 aSlot, s32 aTeam, u8 aSpectatorLos) override;
	bool SendMatchReadyCheck() override;
	bool MatchStarting(f32 anElapsedTime) override;
	bool SetPlayerReady(u8 aSlot) override;
	bool PlayerSetESLFreeRole(u8 aSlot, bool aFreeRoleFlag) override;
	bool MakeVote(u8 aSlot, s32 aVote, u32 aValueUInt, s32 aValueInt, f32 aValueFloat, const char* aValueString) override;
	bool VoteEnded(s32 aVote, u32 aValueUInt, s32 aValueInt, f32 aValueFloat, const char* aValueString, bool aResultFlag) override;
	bool Vote(u8 aSlot, bool aVoteYesFlag) override;
	bool ChangeAP(s32 anAmount) override;
	bool ChangeHonors(f32 aDelta) override;
	bool ChangeRegrowth(s32 anAmount) override;
	bool AddApRegrowth(s32 anAmount) override;
	bool SetAP(s32 anAmount, s32 aRegrowth, f32 aHonors) override;
	bool SetMaxAP(s32 aMaxAP) override;
	bool SetCurrentAP(s32 anAmount) override;
	bool SetAPPenalty(s32 aPenalty, bool anApplyFlag) override;
	bool EnableSpecialAbility(u16 aUnitId, s32 aSpecialAbilityId) override;
	bool ResetSpecialAbility(u16 aUnitId, s32 aSpecialAbilityId, f32 aCooldownLeft) override;
	bool SpecialAbilityStartProcessing(u16 aUnitId, s32 aSpecialAbilityId, f32 aMaxTime) override;
	bool SpecialAbilityPending(u16 aUnitId, s32 aSpecialAbilityId) override;
	bool PlayerError(const char* aMessage) override;
	bool UpdateLOS(const PLCO_BitArray& aLOSSet) override;
	bool PlayerEntersGame(u8 aSlot, const PLCO_PlayerInfo& aRecord) override;
	bool PlayerLeavesGame(u8 aSlot, f32 anElapsedMissionTime) override;
	bool PlayerReceiveChat(const PLCO_PlayerInfo* aSender, const char16_t* aMessage, bool aTeamChatFlag) override;
	bool PlayerReceiveChatPrivate(const PLCO_PlayerInfo* aSender, const char16_t* aMessage) override;
	bool RequestStartingUnits() override;
	bool BlinkUnit(u16 aUnit, bool aBlinkOnOffFlag, f32 aBlinkTime, f32 aBlinkFreq) override;
	bool ResumeDispand(u16 aUnit) override;
	bool ProjectileStraightCreate(u32 anId, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16 aShooter, u16 aUnit) override;
	bool ProjectileBallisticCreate(u32 anId, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16 aShooter, u16 aUnit) override;
	bool ProjectileHomingUnitCreate(u32 anId, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16 aShooter, f32 aTrackFactor, u16 aTarget, u16 aUnit) override;
	bool ProjectileHomingTargetCreate(u32 anId, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16 aShooter, f32 aTrackFactor, f32 aTargetX, f32 aTargetY, f32 aTargetZ, u16 aUnit) override;
	bool ProjectileStraightSupportCreate(u32 anId, s32 aSupportThing, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u32 anUpgradeLevel) override;
	bool ProjectileBallisticSupportCreate(u32 anId, s32 aSupportThing, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u32 anUpgradeLevel) override;
	bool ProjectileHomingSupportCreate_Position(u32 aProjectile, s32 aSupportThing, f32 aSourceX, f32 aSourceY, f32 aSourceZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, f32 aTrackFactor, f32 aTargetX, f32 aTargetY, f32 aTargetZ, u32 anUpgradeLevel) override;
	bool ProjectileHomingSupportCreate_Unit(u32 aProjectile, s32 aSupportThing, f32 aSourceX, f32 aSourceY, f32 aSourceZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, f32 aTrackFactor, u16 aUnit, u32 anUpgradeLevel) override;
	bool DestroyAllProjectiles() override;
	bool CreateGenericModelFromScript(const char* aModelFile, f32 aX, f32 aY, f32 aZ, f32 aTimeToLive, f32 aDirectionX, f32 aDirectionY, f32 aDirectionZ, const char* aSoundSource, const char* aSplineFile, s32 anId) override;
	bool DeleteGenericModel(s32 anId) override;
	bool AntiProjectile(u32 aProjectile) override;
	bool AddCommandPoint(s32 aName, const char* aDefinition, f32 aX, f32 aY, f32 aZ, s32 aTeam, bool anIsCapturableFlag) override;
	bool AddPerimeterPoint(s32 aName, s32 aParent, f32 aX, f32 aY, f32 aZ, f32 aRadius, s32 aTeam) override;
	bool SetCommandPointCapturable(s32 aName, bool aCapturableFlag) override;
	bool SetCommandPointOwner(s32 aName, s32 aTeam) override;
	bool SetPerimeterPointOwner(s32 aName, s32 aTeam) override;
	bool SetCommandPointActive(s32 aName, bool anActiveFlag) override;
	bool SetRoundInfo(u32 aRound1Count, const f32* someRound1Times, u32 aRound2Count, const f32* someRound2Times) override;
	bool AddCNMH_Zone(s32 aCommandPointName, s32 aCNMH_ZoneId, s32 aCNMH_Level) override;
	bool StartCNMH_Timer(s32 aZoneIndex, s32 aDropIndex) override;
	bool StartCNMH_Arrival(s32 aZoneIndex, s32 aDropIndex) override;
	bool StartCNMH_Delivery(s32 aZoneIndex, s32 aDropIndex) override;
	bool AbortCNMH(s32 aZoneIndex, s32 aDropIndex) override;
	bool UpdateCNMH_BuildPercentage(s32 aZoneIndex, s8 aPercentage, bool aContributingFlag) override;
	bool AddOffensiveFortificationPoint(f32 aX, f32 aY, f32 aZ, s32 anId, s32 anOffensiveId) override;
	bool OffensiveFortificationSetOwner(s32 aZoneIndex, u8 aPlayer) override;
	bool PlayerChooseRole(f32 aTime) override;
	bool PlayerSetRole(u8 aSlot, s32 aRoleId) override;
	bool BuildingCreate(s32 aName, s32 aTypeName, f32 aMinX, f32 aMinY, f32 aMinZ, f32 aMaxX, f32 aMaxY, f32 aMaxZ, s32 aRep, s32 aState, s32 aHealth, u32 aMaterial) override;
	bool BuildingDamaged(s32 aName, s32 aHealth, s32 aState, bool aFlag) override;
	bool BuildingSetSlotState(s32 aBuildingName, s32 aRealSlotId, bool aWillOccupySlotFlag, u16 aUnit) override;
	bool PropDamaged(s32 aName, s32 aState, bool aCreateDeathEffectFlag) override;
	bool RepairablePropDamaged(s32 aName, s32 aState, s32 aHealth, s32 aFaction, bool aCreateDeathEffectFlag) override;
	bool DeployableCreate(s32 aName, u8 aPlayer, s32 aTypeName, f32 aX, f32 aY, f32 aZ, f32 aHeading, s32 aHealth) override;
	bool DeployableDamaged(s32 aName, s32 aHealth) override;
	bool SpawnExplosion(f32 aX, f32 aY, f32 aZ, f32 aRadius, f32 aStrength, f32 anExplosionForce, f32 aForestDestroyRadius) override;
	bool SpawnExplosionWithCrater(f32 aX, f32 aY, f32 aZ, f32 aRadius, f32 aStrength, f32 anExplosionForce, f32 aForestDestroyRadius, u16 aCraterHitEffectIndex) override;
	bool UnitCreate(u32 aPersistenceKey, u8 aPlayer, s32 aTeam, u16 aUnit, s32 aType, f32 aX, f32 aY, f32 aZ, f32 aHeading, s32 aCurrentHealth, s32 aCurrentFireBehaviour, f32 aCurrentExperience, u8 aNumShooters, s32 aSquadId, s32 aFortificationId, u8 aDirectFirePlayerSlot, bool anIsReplacementUnitFlag, s32 aSpawnSource) override;
	bool UnitRemove(u16 aUnit, bool anIsToBeReplacedBySpecialistFlag) override;
	bool UnitDestroy(u16 aUnit, u16 aKiller, u32 aKillerExperience, f32 aHitDirectionX, f32 aHitDirectionY, f32 aHitDirectionZ, f32 anExplosionForce) override;
	bool StartUnitFrames() override;
	bool UnitFrame(u16 aUnit, f32 aX, f32 aY, f32 aZ, u8 aPackedHeading, u8 aPackedSpeed, u8 aStateFlags, u16 aTargetUnit, f32 aLookHeading,
		f32 aLookPitch, f32 aRoll, u8 aShooterCount,
		const PLCO_AimRecord* someAimRecords) override;
	bool UnitHealth(u16 aUnit, s32 aHealth, u8 aDirection) override;
	bool UnitSetOwner(u16 aUnit, u8 aPlayer) override;
	bool UnitSetTeam(u16 aUnit, s32 aTeam) override;
	bool UnitSetImmovable(u16 aUnit, bool anImmovableFlag) override;
	bool SetState_Unit(u16 aUnit, s32 aStateName, f32 aTransitionTime) override;
	bool DivizizarLongMove(u16 aMover, f32 aX, f32 aZ) override;
	bool SendTATaunt(u8 aPlayerFrom, u8 aPlayerTaunted, u32 aTAId, u32 aSupportUpgradeLevel) override;
	bool SetDirectControlMode(u8 aSlot, u16 aUnit, bool anOnFlag) override;
	bool DirectControlReset(u16 aUnit) override;
	bool DirectControlSwitched(u8 aSlot, u16 aUnit) override;
	bool Reserved92(u16 aUnit) override;
	bool AddLOSArea(s32 anAreaId, s32 aTeam, f32 aX, f32 aZ, f32 aRadius, f32 aTargetX, f32 aTargetZ, f32 aTargetRadius, s32 aKind, f32 aTimeToDie) override;
	bool SetLOSAreaTimeToDie(s32 anAreaId, f32 aTimeToDie) override;
	bool ClearOrderQueue(u16 aUnit) override;
	bool MoverIsMoving(u16 aMover, f32 aX, f32 aY, f32 aZ, f32 aHeading, bool anAdvanceVisibleQueueFlag) override;
	bool MoverCantMove(u16 aMover, f32 aX, f32 aY, f32 aZ, f32 aHeading) override;
	bool MoverIsFollowing(u16 aMover, u16 aUnit) override;
	bool MoverCantFollow(u16 aMover, u16 aUnit) override;
	bool MoverHalted(u16 aMover) override;
	bool UnitStopped(u16 aUnit) override;
	bool UnitCantStop(u16 aUnit) override;
	bool MoverQueued(u16 aMover, f32 aX, f32 aY, f32 aZ, f32 aHeading, f32 aSpeed) override;
	bool ShooterIsAttacking_UnitList(u16 aShooter, u8 aCount, const u16* someTargets) override;
	bool ShooterIsAttacking_Unit(u16 aShooter, u16 aTargetUnit) override;
	bool ShooterIsAttacking_Pos(u16 aShooter, f32 aX, f32 aY, f32 aZ) override;
	bool ShooterCantAttack_UnitList(u16 aShooter, u8 aCount, const u16* someTargets) override;
	bool ShooterCantAttack_Unit(u16 aShooter, u16 aTargetUnit) override;
	bool ShooterCantAttack_Pos(u16 aShooter, f32 aX, f32 aY, f32 aZ) override;
	bool ShooterAcquiredTarget(u16 aShooter, u16 aTargetUnit) override;
	bool SwitchShooter(u16 aUnit, u8 aShooterNumber) override;
	bool ShooterQueuedAttack(u16 aShooter, f32 aX, f32 aY, f32 aZ) override;
	bool SpawnerSetPayload(u16 aSpawner) override;
	bool SpawnerCantSetPayload(u16 aSpawner) override;
	bool ContainerWillLoad(u16 aContainer, u16 aSquadId, f32 aX, f32 aY, f32 aZ) override;
	bool ContainerCantLoad(u16 aContainer, u16 aContainable) override;
	bool ContainerCantUnload(u16 aContainer, u16 aContainable) override;
	bool ContainerCantUnloadAll(u16 aContainer) override;
	bool UnitWillLoadQueued(u16 aUnit, u16 aContainer) override;
	bool ContainerWillUnloadAllQueued(u16 aContainer) override;
	bool ResidentWillEnterBuilding(u16 aResident, s32 aBuilding, f32 anEnterX, f32 anEnterY, f32 anEnterZ) override;
	bool ResidentCantEnterBuilding(u16 aResident, s32 aBuilding) override;
	bool ResidentWillEnterBuildingQueued(u16 aResident, s32 aBuilding) override;
	bool BlowerBlew(u16 aBlower) override;
	bool RepairerWillRepair(u16 aRepairer, u16 aUnitToRepair) override;
	bool RepairerWillRepairQueued(u16 aRepairer, u16 aUnitToRepair) override;
	bool RepairerCantRepair(u16 aRepairer, u16 aUnitToRepair) override;
	bool BridgeLayerWillLayBridge(u16 aUnit, f32 aHeading, f32 aX, f32 aY, f32 aZ) override;
	bool BridgeLayerCantLayBridge(u16 aUnit) override;
	bool BridgeLayerQueued(u16 aUnit) override;
	bool BridgeLayerWillRemoveBridge(u16 aUnit) override;
	bool BridgeLayerCantRemoveBridge(u16 aUnit) override;
	bool BridgeLayerIsBridge(u16 aUnit) override;
	bool UnitSetFireBehaviour(u16 aUnit, s32 aFireBehaviour) override;
	bool UnitSetMaxSpeedModifier(u16 aUnit, f32 aModifier) override;
	bool SupportThingUsed(u32 anId, f32 aX, f32 aY, f32 aZ, bool aFlag) override;
	bool SupportThingReady(u32 anId) override;
	bool SupportThingNotUsed(u32 anId) override;
	bool SupportThingSpawned(u32 anId, f32 aX, f32 aY, f32 aZ, u32 anUpgradeLevel, s32 aTeam, f32 aDirectionX, f32 aDirectionY, f32 aDirectionZ, bool aNoFeedbackFlag) override;
	bool SupportThingSpawnedDelayed(u32 anId, f32 aX, f32 aY, f32 aZ, u32 anUpgradeLevel, s32 aTeam, f32 aDirectionX, f32 aDirectionY, f32 aDirectionZ, f32 aTimeSinceCreation) override;
	bool SupportThingFeedback(u32 anId, s32 aTeam) override;
	bool SupportThingMarker(u32 anEventId, u32 anId, f32 aX, f32 aY, f32 aZ, u32 anUpgradeLevel, s32 aTeam, f32 aDirectionX, f32 aDirectionY, f32 aDirectionZ, f32 aTime) override;
	bool SupportThingMarkerStopped(u32 anEventId) override;
	bool SupportMarkerSuccess(u32 anEventId, u32 anId) override;
	bool ResupplyBegin(u8 aPlayerId, u16 aSquadId, f32 aX, f32 aY, f32 aZ) override;
	bool ResupplyReady(u16 aSquadId) override;
	bool ResupplyCanceled(u8 aPlayerId, u16 aSquadId) override;
	bool ResupplyFinished(u16 aSquadId) override;
	bool MapSignal(u8 aPlayer, f32 aX, f32 aY, f32 aZ) override;
	bool SetWeatherEffect(const char* aWeatherType) override;
	bool ShowSystemMessage(u8 aMessageCode, s32 anArgument, bool anIsPopupFlag, const char16_t* aTextArgument) override;
	bool ShowMessageBox(s32 aHashedMessageBoxId, s32 aMsgId, s32 aUnitId, f32 aWorldX, f32 aWorldY, f32 aWorldZ, bool aBlinkFlag) override;
	bool HideMessageBox(f32 aFadeTime) override;
	bool PurgeMessageBoxQueue() override;
	bool ShowPlayerGiveTANotification(u8 aFromSlot, u8 aToSlot, u16 aNumTA) override;
	bool PlayerShowTimedMessageBox2(const char* aTextName, f32 aTime, s32 aValue) override;
	bool PlayerShowAutomaticMessageBox2(const char* aTextName, s32 aValue) override;
	bool PlayerShowButtonMessageBox2(const char* aTextName, s32 aValue) override;
	bool PlayerPurgeMessageQueue2() override;
	bool PlayerFlashWidget(const char* aWidgetName, f32 aTime, u32 aColour) override;
	bool PlayerSetWidgetStatus(const char* aWidgetName, s32 aStatus) override;
	bool ClientPythonCommand(const char* aFunctionName, const char* anArguments) override;
	bool UpdateBalanceFactor(f32 aFactor) override;
	bool UpdateTickSpeed(s32 aTickSpeed) override;
	bool AddAIUnitObjective(u16 aUnitId, s32 anObjective) override;
	bool CreateCloud(u32 aType, f32 aX, f32 aY, f32 aZ, f32 aHeading, f32 aTimeToLive, s32 aTeam) override;
	bool TeamWins(s32 aTeam, u8 aType) override;
	bool StatsReported() override;
	bool SetScore(u8 aPos, s32 aPlayerScore) override;
	bool SetScoreAtGameEnd(u8 aPos, s32 aRoleId, s32 aTotalScore, u32 aCapturingScore, u32 aFortificationScore, u32 aTransportationScore, u32 aRepairScore, u32 aBridgeLayingScore, u32 aUnitDamageScore, u32 aTacticalAidScore, u32 aScoreRole0, u32 aScoreRole1, u32 aScoreRole2, u32 aScoreRole3) override;
	bool SetExperienceLevel(u16 aUnit, u8 aLevel) override;
	bool SpawnerAvailable(bool aNextDropAvailableFlag) override;
	bool SpawnerDeployed(u8 aPlayerId, s32 aTeam, f32 aX, f32 aY, f32 aZ, f32 aDirectionX, f32 aDirectionY, f32 aDirectionZ, u32 aPayloadCount, const u32* somePayloadTypes, f32 aTimeToDeployment, u32 aValue) override;
	bool SpawnerSetPosition(f32 aX, f32 aY, f32 aZ, u8 aPlayerId) override;
	bool RemoveAllSpawners() override;
	bool SpawnerSpawning() override;
	bool SpawnerSpawningDone(u32 aCount, const u16* someUnitIds) override;
	bool SetGameModeData_Int(u8 aDataType, s32 aValue) override;
	bool SetGameModeData_Float(u8 aDataType, f32 aValue) override;
	bool SetUnitPrisoner(u32 aUnit, bool aPrisonerFlag) override;
	bool StartGameLogic() override;
	bool StartGameTime() override;
	bool AddDeployementZone(const char* aZoneName) override;
	bool RemoveDeployementZone(const char* aZoneName) override;
	bool AddDeployementZoneToTeam(const char* aZoneName, s32 aTeam) override;
	bool RemoveDeploymentZoneFromTeam(const char* aZoneName, s32 aTeam) override;
	bool SetPauseState(bool aPausedFlag) override;
	bool StatusCheck() override;
	bool CreateUnitRelation(u8 aType, u16 aFirstUnit, u16 aSecondUnit) override;
	bool DestroyUnitRelations_Unit(u16 aUnit) override;
	bool DestroyUnitRelations(u8 aType, u16 aFirstUnit, u16 aSecondUnit) override;
	bool CreateBuildingRelation(u8 aType, u16 aUnit, s32 aBuilding) override;
	bool DestroyBuildingRelations_Unit(u16 aUnit) override;
	bool DestroyBuildingRelations(u8 aType, u16 aUnit, s32 aBuilding) override;
	bool Error() override;
	void ShutdownImminentWarning(u32 aNumSeconds) override;
	void TeamRelay00(u32 aValue) override;
	void TeamRelay01(u32 aValue) override;
	void TeamRelay02(u32 aValue) override;
	void TeamRelay03(u32 aValue) override;
	void TeamRelay04(u32 aValue) override;
	void TeamRelay05(u32 aValue) override;
	void TeamRelay06(u32 aValue) override;
	void TeamRelay07(u32 aValue) override;
	void TeamRelay08(u32 aValue0, u32 aValue1, u32 aValue2) override;
	void TeamRelay09(u32 aValue0, u32 aValue1, u32 aValue2) override;
	void TeamRelay10(u32 aValue0, u32 aValue1, u32 aValue2) override;
	void TeamRelay11(u32 aValue) override;
	void TeamRelay12(u32 aValue) override;
	void TeamRelay13(u32 aValue) override;
	void TeamRelay14(u32 aValue) override;
	void TeamRelay15(u32 aValue) override;
	void TeamRelay16(u32 aValue) override;
	void Reserved217() override;
	bool SpeedTreeStateChange(u8 aForestIndex, u16 aTreeIndexInForest, s16 aHeading, u8 aChangeFlags, u8 anExtraInfo) override;
	bool NukeGroundEffectBeforeJoin(f32 aX, f32 aY, f32 aZ, f32 anInnerRadius, f32 anOuterRadius, s32 aHitEffectIndex, s32 aCraterBrushIndex) override;
	bool SetQrbState(const char* aModelName, const char* aStateName) override;
	bool ShowMinimapIcon(const char* anIconName, f32 aX, f32 aY, f32 aZ, f32 aValue0, f32 aValue1, f32 aValue2) override;
	bool SetCameraFromScript(f32 aX, f32 aY, f32 aZ, f32 aLookAtX, f32 aLookAtY, f32 aLookAtZ) override;
	bool SetCameraSplineFromFileFromScript(const char* aFileName, s32 aSplineType, f32 aValue0, f32 aValue1, f32 aX, f32 aY, f32 aZ, f32 aSecondX, f32 aSecondY, f32 aSecondZ) override;
	bool SetObjective(u32 anObjectiveHashName, u32 aTotalObjectiveCount, bool aHasNoPosFlag, s32 anOptionalVisualisationUnitId, f32 aX, f32 aY, f32 aZ, s32 anObjectiveState, s32 anObjectiveType) override;
	bool UpdateObjective(u32 anObjectiveHashName, u32 aNewObjectiveHashName, u32 anObjectiveCounter, bool aHasNoPosFlag, s32 anOptionalVisualisationUnitId, f32 aX, f32 aY, f32 aZ, s32 anObjectiveType) override;
	bool AddSubObjectiveMarker(u32 anObjectiveHashName, s32 anOptionalVisualisationUnitId, f32 aX, f32 aY, f32 aZ) override;
	bool RemoveSubObjectiveMarker(u32 anObjectiveHashName, s32 aSubObjectiveId, bool anIsUnitPosFlag) override;
	bool ShowTimer(u8 aTimer, const char* aLocTextIdentifier, f32 aTime) override;
	bool AddSupportWeapons(u32 aSupportWeaponId) override;
	bool RemoveSupportWeapons(u32 aSupportWeaponId) override;
	bool ClearSupportWeapons() override;
	bool CutPathingHull(const TVNO_Hull& aHull, s32 aPathType) override;
	bool AddPathingHull(const TVNO_Hull& aHull, s32 aPathType) override;
	bool BurnForest(f32 aX, f32 aY, f32 aZ, f32 aRadius) override;
	bool SetDestructionCell(s32 aCellIndex, f32 aDestruction) override;
	bool ClearMapCycle() override;
	bool AddToMapCycle(u32 aMapIdLow, u32 aMapIdHigh) override;
	bool RemoveAllWarfilters() override;
	void SetCoreSystemState(u8 aSystem, s32 aState) override;
	bool AddScriptEvent(s32 aScriptEventName, s32 anInstanceName) override;
	bool RequestSent(u32 aRequestType, u32 anId, u8 aCreator, f32 aTimeToLive, s32 anOptionalUnitId, f32 anOptionalX, f32 anOptionalZ, u32 anOptionalTacAidName, const char16_t* anOptionalString) override;
	bool RequestAccepted(u32 anId, u8 aPlayer) override;
	bool SetPlayerLANName(u8 aSlot, const char16_t* aName) override;
	void Reserved249(u32 aValue0, u32 aValue1, u32 aValue2) override;
	void Reserved250(u32 aValue0, u32 aValue1) override;
	void Reserved251(u32 aValue) override;
	bool SetShooterNumRounds(u16 aUnitId, u16 aShooterIndex, u16 aNumRounds) override;
	bool SetShooterAmmoType(u16 aUnitId, u16 aShooterIndex, u32 anAmmoName) override;
	bool PropagatePCC(u32 anId, u32 aSequence, u8 aType, const char* aLocation) override;
	bool SaveClientStateForUnit(u16 aUnitId) override;
	bool RestoreClientStateForUnit(u16 anOldUnitId, u16 aNewUnitId) override;
	bool BotModeChanged(u32 aNewMode) override;
	bool SetServerAdmin(u8 aSlot, bool anAdminFlag) override;
	void SetPresetTeams(const TVNO_PresetTeamInfo& aPresetTeams) override;
	void UpdateRankBalanceValues(u32 aCount, const f32* someRankValues) override;
	void UpdateRankBalanceInfo(f32 aMinPenaltyFraction, f32 aMaxPenaltyFraction, s32 aPenaltyStep, f32 aRankDiffMinThreshold, f32 aRankDiffMaxThreshold) override;
private:
	struct UnitRecord
	{
		bool myExistsFlag = false;
		bool mySentFlag = false;
		bool myNeedsFullFrameFlag = false;
		bool myVisibleAtLastFrameFlag = false;
		// Creation data in the field order of message 2.
		u32 myPersistenceKey = 0;
		u8 myOwner = 16;
		s32 myTeam = 0;
		s32 myType = 0;
		f32 myPosition[3] = {};
		f32 myHeading = 0.0f;
		s32 myHealth = 0;
		u8 myFireBehaviour = 0;
		f32 myExperience = 0.0f;
		u8 myShooterCount = 0;
		s32 mySquadId = 0;
		s32 myFortificationId = 0;
		u8 myDirectFireSlot = 0;
		bool myReplacementFlag = false;
		s32 mySpawnSource = 0;
		// The last frame.
		f32 myFramePosition[3] = {};
		f32 myFrameHeading = 0.0f;
		f32 myFrameAngles[3] = {};
		ShooterState myShooters[ourMaxShooters];
	};

	// A fresh message of that id in the scratch message.
	PLR_WireMessage& PrivMessage(u16 anId);
	// Appends the message to the client's outgoing message; a message the
	// table refuses is logged and dropped (the event is not the remote
	// player's fault).
	bool PrivSend(const PLR_WireMessage& aMessage);
	// The most entries, up to aCount, with which the message aBuild makes
	// fits one packet of the client's message (a list of 255 entries with
	// type tags may not); the scratch message is left built with them.
	u32 PrivFitList(u32 aCount, const std::function<void(PLR_WireMessage&, u32)>& aBuild);
	// EnsureUnitSent of every unit; false when one has no record.
	bool PrivEnsure(std::initializer_list<u16> someUnits);
	bool PrivIsKnown(u16 aUnit) const { return aUnit < ourMaxUnits && myUnits[aUnit].myExistsFlag && myUnits[aUnit].mySentFlag; }
	bool PrivIsVisible(u16 aUnit) const;
	void PrivWriteRecordFrame(u16 aUnit);
	void PrivWriteScore(u8 anIndex);
	static u8 PrivOwnerIndex(u8 aPlayer) { return aPlayer <= 15 || aPlayer == 255 ? aPlayer : 16; }
	static f32 PrivNow();

	PLR_Client* myClient;
	const TVNO_BuildingTypeSet* myBuildingTypes;
	PLR_WireMessage myScratch;
	u8 myMask[ourMaxUnits / 8] = {};
	f32 myNextVisibilitySendTime = 0.0f;
	s32 myLastGameModeItem1 = 0;
	bool myGameModeItem1SentFlag = false;
	s32 myScores[16] = {};
	s32 mySentScores[16] = {};
	f32 myNextScoreTimes[16] = {};
	bool myScorePendingFlags[16] = {};
	UnitRecord* myUnits;
	std::map<s32, s32> myPerimeterOwners;
};
