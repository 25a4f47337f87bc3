// A game-event receiver for tests: every event that an implementation must
// provide is recorded by name and answered with myResult; the base's own
// operations and defaults run unchanged.
#pragma once

#include "PLCO_IPlayer.h"

#include <string>
#include <vector>

class PLCO_RecordingPlayer : public PLCO_IPlayer
{
public:
	using PLCO_IPlayer::PLCO_IPlayer;

	std::vector<std::string> myCalls;
	bool myResult = true;

	bool PlayerJoinedTeam(u8 /*aSlot*/, s32 /*aTeam*/, s32 /*aNumRemainingChanges*/) override { return Record("PlayerJoinedTeam"); }
	bool SpectatorJoinedTeam(u8 /*aSlot*/, s32 /*aTeam*/, u8 /*aSpectatorLos*/) override { return Record("SpectatorJoinedTeam"); }
	bool SendMatchReadyCheck() override { return Record("SendMatchReadyCheck"); }
	bool MatchStarting(f32 /*anElapsedTime*/) override { return Record("MatchStarting"); }
	bool SetPlayerReady(u8 /*aSlot*/) override { return Record("SetPlayerReady"); }
	bool MakeVote(u8 /*aSlot*/, s32 /*aVote*/, u32 /*aValueUInt*/, s32 /*aValueInt*/, f32 /*aValueFloat*/, const char* /*aValueString*/) override { return Record("MakeVote"); }
	bool VoteEnded(s32 /*aVote*/, u32 /*aValueUInt*/, s32 /*aValueInt*/, f32 /*aValueFloat*/, const char* /*aValueString*/, bool /*aResultFlag*/) override { return Record("VoteEnded"); }
	bool Vote(u8 /*aSlot*/, bool /*aVoteYesFlag*/) override { return Record("Vote"); }
	bool EnableSpecialAbility(u16 /*aUnitId*/, s32 /*aSpecialAbilityId*/) override { return Record("EnableSpecialAbility"); }
	bool ResetSpecialAbility(u16 /*aUnitId*/, s32 /*aSpecialAbilityId*/, f32 /*aCooldownLeft*/) override { return Record("ResetSpecialAbility"); }
	bool SpecialAbilityStartProcessing(u16 /*aUnitId*/, s32 /*aSpecialAbilityId*/, f32 /*aMaxTime*/) override { return Record("SpecialAbilityStartProcessing"); }
	bool SpecialAbilityPending(u16 /*aUnitId*/, s32 /*aSpecialAbilityId*/) override { return Record("SpecialAbilityPending"); }
	bool PlayerError(const char* /*aMessage*/) override { return Record("PlayerError"); }
	bool UpdateLOS(const PLCO_BitArray& /*aLOSSet*/) override { return Record("UpdateLOS"); }
	bool PlayerEntersGame(u8 /*aSlot*/, const PLCO_PlayerInfo& /*aRecord*/) override { return Record("PlayerEntersGame"); }
	bool PlayerLeavesGame(u8 /*aSlot*/, f32 /*anElapsedMissionTime*/) override { return Record("PlayerLeavesGame"); }
	bool PlayerReceiveChat(const PLCO_PlayerInfo* /*aSender*/, const char16_t* /*aMessage*/, bool /*aTeamChatFlag*/) override { return Record("PlayerReceiveChat"); }
	bool PlayerReceiveChatPrivate(const PLCO_PlayerInfo* /*aSender*/, const char16_t* /*aMessage*/) override { return Record("PlayerReceiveChatPrivate"); }
	bool RequestStartingUnits() override { return Record("RequestStartingUnits"); }
	bool BlinkUnit(u16 /*aUnit*/, bool /*aBlinkOnOffFlag*/, f32 /*aBlinkTime*/, f32 /*aBlinkFreq*/) override { return Record("BlinkUnit"); }
	bool ResumeDispand(u16 /*aUnit*/) override { return Record("ResumeDispand"); }
	bool ProjectileStraightCreate(u32 /*anId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aVectorX*/, f32 /*aVectorY*/, f32 /*aVectorZ*/, u16 /*aShooter*/, u16 /*aUnit*/) override { return Record("ProjectileStraightCreate"); }
	bool ProjectileBallisticCreate(u32 /*anId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aVectorX*/, f32 /*aVectorY*/, f32 /*aVectorZ*/, u16 /*aShooter*/, u16 /*aUnit*/) override { return Record("ProjectileBallisticCreate"); }
	bool ProjectileHomingUnitCreate(u32 /*anId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aVectorX*/, f32 /*aVectorY*/, f32 /*aVectorZ*/, u16 /*aShooter*/, f32 /*aTrackFactor*/, u16 /*aTarget*/, u16 /*aUnit*/) override { return Record("ProjectileHomingUnitCreate"); }
	bool ProjectileHomingTargetCreate(u32 /*anId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aVectorX*/, f32 /*aVectorY*/, f32 /*aVectorZ*/, u16 /*aShooter*/, f32 /*aTrackFactor*/, f32 /*aTargetX*/, f32 /*aTargetY*/, f32 /*aTargetZ*/, u16 /*aUnit*/) override { return Record("ProjectileHomingTargetCreate"); }
	bool ProjectileStraightSupportCreate(u32 /*anId*/, s32 /*aSupportThing*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aVectorX*/, f32 /*aVectorY*/, f32 /*aVectorZ*/, u32 /*anUpgradeLevel*/) override { return Record("ProjectileStraightSupportCreate"); }
	bool ProjectileBallisticSupportCreate(u32 /*anId*/, s32 /*aSupportThing*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aVectorX*/, f32 /*aVectorY*/, f32 /*aVectorZ*/, u32 /*anUpgradeLevel*/) override { return Record("ProjectileBallisticSupportCreate"); }
	bool ProjectileHomingSupportCreate_Position(u32 /*aProjectile*/, s32 /*aSupportThing*/, f32 /*aSourceX*/, f32 /*aSourceY*/, f32 /*aSourceZ*/, f32 /*aVectorX*/, f32 /*aVectorY*/, f32 /*aVectorZ*/, f32 /*aTrackFactor*/, f32 /*aTargetX*/, f32 /*aTargetY*/, f32 /*aTargetZ*/, u32 /*anUpgradeLevel*/) override { return Record("ProjectileHomingSupportCreate_Position"); }
	bool ProjectileHomingSupportCreate_Unit(u32 /*aProjectile*/, s32 /*aSupportThing*/, f32 /*aSourceX*/, f32 /*aSourceY*/, f32 /*aSourceZ*/, f32 /*aVectorX*/, f32 /*aVectorY*/, f32 /*aVectorZ*/, f32 /*aTrackFactor*/, u16 /*aUnit*/, u32 /*anUpgradeLevel*/) override { return Record("ProjectileHomingSupportCreate_Unit"); }
	bool DestroyAllProjectiles() override { return Record("DestroyAllProjectiles"); }
	bool CreateGenericModelFromScript(const char* /*aModelFile*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aTimeToLive*/, f32 /*aDirectionX*/, f32 /*aDirectionY*/, f32 /*aDirectionZ*/, const char* /*aSoundSource*/, const char* /*aSplineFile*/, s32 /*anId*/) override { return Record("CreateGenericModelFromScript"); }
	bool DeleteGenericModel(s32 /*anId*/) override { return Record("DeleteGenericModel"); }
	bool AntiProjectile(u32 /*aProjectile*/) override { return Record("AntiProjectile"); }
	bool AddCommandPoint(s32 /*aName*/, const char* /*aDefinition*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, s32 /*aTeam*/, bool /*anIsCapturableFlag*/) override { return Record("AddCommandPoint"); }
	bool AddPerimeterPoint(s32 /*aName*/, s32 /*aParent*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aRadius*/, s32 /*aTeam*/) override { return Record("AddPerimeterPoint"); }
	bool SetCommandPointCapturable(s32 /*aName*/, bool /*aCapturableFlag*/) override { return Record("SetCommandPointCapturable"); }
	bool SetCommandPointOwner(s32 /*aName*/, s32 /*aTeam*/) override { return Record("SetCommandPointOwner"); }
	bool SetPerimeterPointOwner(s32 /*aName*/, s32 /*aTeam*/) override { return Record("SetPerimeterPointOwner"); }
	bool SetCommandPointActive(s32 /*aName*/, bool /*anActiveFlag*/) override { return Record("SetCommandPointActive"); }
	bool SetRoundInfo(u32 /*aRound1Count*/, const f32* /*someRound1Times*/, u32 /*aRound2Count*/, const f32* /*someRound2Times*/) override { return Record("SetRoundInfo"); }
	bool AddCNMH_Zone(s32 /*aCommandPointName*/, s32 /*aCNMH_ZoneId*/, s32 /*aCNMH_Level*/) override { return Record("AddCNMH_Zone"); }
	bool StartCNMH_Timer(s32 /*aZoneIndex*/, s32 /*aDropIndex*/) override { return Record("StartCNMH_Timer"); }
	bool StartCNMH_Arrival(s32 /*aZoneIndex*/, s32 /*aDropIndex*/) override { return Record("StartCNMH_Arrival"); }
	bool StartCNMH_Delivery(s32 /*aZoneIndex*/, s32 /*aDropIndex*/) override { return Record("StartCNMH_Delivery"); }
	bool AbortCNMH(s32 /*aZoneIndex*/, s32 /*aDropIndex*/) override { return Record("AbortCNMH"); }
	bool UpdateCNMH_BuildPercentage(s32 /*aZoneIndex*/, s8 /*aPercentage*/, bool /*aContributingFlag*/) override { return Record("UpdateCNMH_BuildPercentage"); }
	bool AddOffensiveFortificationPoint(f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, s32 /*anId*/, s32 /*anOffensiveId*/) override { return Record("AddOffensiveFortificationPoint"); }
	bool OffensiveFortificationSetOwner(s32 /*aZoneIndex*/, u8 /*aPlayer*/) override { return Record("OffensiveFortificationSetOwner"); }
	bool PlayerChooseRole(f32 /*aTime*/) override { return Record("PlayerChooseRole"); }
	bool PlayerSetRole(u8 /*aSlot*/, s32 /*aRoleId*/) override { return Record("PlayerSetRole"); }
	bool BuildingCreate(s32 /*aName*/, s32 /*aTypeName*/, f32 /*aMinX*/, f32 /*aMinY*/, f32 /*aMinZ*/, f32 /*aMaxX*/, f32 /*aMaxY*/, f32 /*aMaxZ*/, s32 /*aRep*/, s32 /*aState*/, s32 /*aHealth*/, u32 /*aMaterial*/) override { return Record("BuildingCreate"); }
	bool BuildingDamaged(s32 /*aName*/, s32 /*aHealth*/, s32 /*aState*/, bool /*aFlag*/) override { return Record("BuildingDamaged"); }
	bool BuildingSetSlotState(s32 /*aBuildingName*/, s32 /*aRealSlotId*/, bool /*aWillOccupySlotFlag*/, u16 /*aUnit*/) override { return Record("BuildingSetSlotState"); }
	bool PropDamaged(s32 /*aName*/, s32 /*aState*/, bool /*aCreateDeathEffectFlag*/) override { return Record("PropDamaged"); }
	bool RepairablePropDamaged(s32 /*aName*/, s32 /*aState*/, s32 /*aHealth*/, s32 /*aFaction*/, bool /*aCreateDeathEffectFlag*/) override { return Record("RepairablePropDamaged"); }
	bool DeployableCreate(s32 /*aName*/, u8 /*aPlayer*/, s32 /*aTypeName*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aHeading*/, s32 /*aHealth*/) override { return Record("DeployableCreate"); }
	bool DeployableDamaged(s32 /*aName*/, s32 /*aHealth*/) override { return Record("DeployableDamaged"); }
	bool SpawnExplosion(f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aRadius*/, f32 /*aStrength*/, f32 /*anExplosionForce*/, f32 /*aForestDestroyRadius*/) override { return Record("SpawnExplosion"); }
	bool SpawnExplosionWithCrater(f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aRadius*/, f32 /*aStrength*/, f32 /*anExplosionForce*/, f32 /*aForestDestroyRadius*/, u16 /*aCraterHitEffectIndex*/) override { return Record("SpawnExplosionWithCrater"); }
	bool UnitCreate(u32 /*aPersistenceKey*/, u8 /*aPlayer*/, s32 /*aTeam*/, u16 /*aUnit*/, s32 /*aType*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aHeading*/, s32 /*aCurrentHealth*/, s32 /*aCurrentFireBehaviour*/, f32 /*aCurrentExperience*/, u8 /*aNumShooters*/, s32 /*aSquadId*/, s32 /*aFortificationId*/, u8 /*aDirectFirePlayerSlot*/, bool /*anIsReplacementUnitFlag*/, s32 /*aSpawnSource*/) override { return Record("UnitCreate"); }
	bool UnitRemove(u16 /*aUnit*/, bool /*anIsToBeReplacedBySpecialistFlag*/) override { return Record("UnitRemove"); }
	bool UnitDestroy(u16 /*aUnit*/, u16 /*aKiller*/, u32 /*aKillerExperience*/, f32 /*aHitDirectionX*/, f32 /*aHitDirectionY*/, f32 /*aHitDirectionZ*/, f32 /*anExplosionForce*/) override { return Record("UnitDestroy"); }
	bool StartUnitFrames() override { return Record("StartUnitFrames"); }
	bool UnitFrame(u16 /*aUnit*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, u8 /*aPackedHeading*/, u8 /*aPackedSpeed*/, u8 /*aStateFlags*/, u16 /*aTargetUnit*/, f32 /*aLookHeading*/, f32 /*aLookPitch*/, f32 /*aRoll*/,
		u8 /*aShooterCount*/,
		const PLCO_AimRecord* /*someAimRecords*/) override { return Record("UnitFrame"); }
	bool UnitHealth(u16 /*aUnit*/, s32 /*aHealth*/, u8 /*aDirection*/) override { return Record("UnitHealth"); }
	bool UnitSetOwner(u16 /*aUnit*/, u8 /*aPlayer*/) override { return Record("UnitSetOwner"); }
	bool UnitSetTeam(u16 /*aUnit*/, s32 /*aTeam*/) override { return Record("UnitSetTeam"); }
	bool UnitSetImmovable(u16 /*aUnit*/, bool /*anImmovableFlag*/) override { return Record("UnitSetImmovable"); }
	bool SetState_Unit(u16 /*aUnit*/, s32 /*aStateName*/, f32 /*aTransitionTime*/) override { return Record("SetState_Unit"); }
	bool DivizizarLongMove(u16 /*aMover*/, f32 /*aX*/, f32 /*aZ*/) override { return Record("DivizizarLongMove"); }
	bool SendTATaunt(u8 /*aPlayerFrom*/, u8 /*aPlayerTaunted*/, u32 /*aTAId*/, u32 /*aSupportUpgradeLevel*/) override { return Record("SendTATaunt"); }
	bool SetDirectControlMode(u8 /*aSlot*/, u16 /*aUnit*/, bool /*anOnFlag*/) override { return Record("SetDirectControlMode"); }
	bool DirectControlReset(u16 /*aUnit*/) override { return Record("DirectControlReset"); }
	bool DirectControlSwitched(u8 /*aSlot*/, u16 /*aUnit*/) override { return Record("DirectControlSwitched"); }
	bool Reserved92(u16 /*aUnit*/) override { return Record("Reserved92"); }
	bool AddLOSArea(s32 /*anAreaId*/, s32 /*aTeam*/, f32 /*aX*/, f32 /*aZ*/, f32 /*aRadius*/, f32 /*aTargetX*/, f32 /*aTargetZ*/, f32 /*aTargetRadius*/, s32 /*aKind*/, f32 /*aTimeToDie*/) override { return Record("AddLOSArea"); }
	bool SetLOSAreaTimeToDie(s32 /*anAreaId*/, f32 /*aTimeToDie*/) override { return Record("SetLOSAreaTimeToDie"); }
	bool ClearOrderQueue(u16 /*aUnit*/) override { return Record("ClearOrderQueue"); }
	bool MoverIsMoving(u16 /*aMover*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aHeading*/, bool /*anAdvanceVisibleQueueFlag*/) override { return Record("MoverIsMoving"); }
	bool MoverCantMove(u16 /*aMover*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aHeading*/) override { return Record("MoverCantMove"); }
	bool MoverIsFollowing(u16 /*aMover*/, u16 /*aUnit*/) override { return Record("MoverIsFollowing"); }
	bool MoverCantFollow(u16 /*aMover*/, u16 /*aUnit*/) override { return Record("MoverCantFollow"); }
	bool MoverHalted(u16 /*aMover*/) override { return Record("MoverHalted"); }
	bool UnitStopped(u16 /*aUnit*/) override { return Record("UnitStopped"); }
	bool UnitCantStop(u16 /*aUnit*/) override { return Record("UnitCantStop"); }
	bool MoverQueued(u16 /*aMover*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aHeading*/, f32 /*aSpeed*/) override { return Record("MoverQueued"); }
	bool ShooterIsAttacking_UnitList(u16 /*aShooter*/, u8 /*aCount*/, const u16* /*someTargets*/) override { return Record("ShooterIsAttacking_UnitList"); }
	bool ShooterIsAttacking_Unit(u16 /*aShooter*/, u16 /*aTargetUnit*/) override { return Record("ShooterIsAttacking_Unit"); }
	bool ShooterIsAttacking_Pos(u16 /*aShooter*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/) override { return Record("ShooterIsAttacking_Pos"); }
	bool ShooterCantAttack_UnitList(u16 /*aShooter*/, u8 /*aCount*/, const u16* /*someTargets*/) override { return Record("ShooterCantAttack_UnitList"); }
	bool ShooterCantAttack_Unit(u16 /*aShooter*/, u16 /*aTargetUnit*/) override { return Record("ShooterCantAttack_Unit"); }
	bool ShooterCantAttack_Pos(u16 /*aShooter*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/) override { return Record("ShooterCantAttack_Pos"); }
	bool ShooterAcquiredTarget(u16 /*aShooter*/, u16 /*aTargetUnit*/) override { return Record("ShooterAcquiredTarget"); }
	bool SwitchShooter(u16 /*aUnit*/, u8 /*aShooterNumber*/) override { return Record("SwitchShooter"); }
	bool ShooterQueuedAttack(u16 /*aShooter*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/) override { return Record("ShooterQueuedAttack"); }
	bool SpawnerSetPayload(u16 /*aSpawner*/) override { return Record("SpawnerSetPayload"); }
	bool SpawnerCantSetPayload(u16 /*aSpawner*/) override { return Record("SpawnerCantSetPayload"); }
	bool ContainerWillLoad(u16 /*aContainer*/, u16 /*aSquadId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/) override { return Record("ContainerWillLoad"); }
	bool ContainerCantLoad(u16 /*aContainer*/, u16 /*aContainable*/) override { return Record("ContainerCantLoad"); }
	bool ContainerCantUnload(u16 /*aContainer*/, u16 /*aContainable*/) override { return Record("ContainerCantUnload"); }
	bool ContainerCantUnloadAll(u16 /*aContainer*/) override { return Record("ContainerCantUnloadAll"); }
	bool UnitWillLoadQueued(u16 /*aUnit*/, u16 /*aContainer*/) override { return Record("UnitWillLoadQueued"); }
	bool ContainerWillUnloadAllQueued(u16 /*aContainer*/) override { return Record("ContainerWillUnloadAllQueued"); }
	bool ResidentWillEnterBuilding(u16 /*aResident*/, s32 /*aBuilding*/, f32 /*anEnterX*/, f32 /*anEnterY*/, f32 /*anEnterZ*/) override { return Record("ResidentWillEnterBuilding"); }
	bool ResidentCantEnterBuilding(u16 /*aResident*/, s32 /*aBuilding*/) override { return Record("ResidentCantEnterBuilding"); }
	bool ResidentWillEnterBuildingQueued(u16 /*aResident*/, s32 /*aBuilding*/) override { return Record("ResidentWillEnterBuildingQueued"); }
	bool BlowerBlew(u16 /*aBlower*/) override { return Record("BlowerBlew"); }
	bool RepairerWillRepair(u16 /*aRepairer*/, u16 /*aUnitToRepair*/) override { return Record("RepairerWillRepair"); }
	bool RepairerWillRepairQueued(u16 /*aRepairer*/, u16 /*aUnitToRepair*/) override { return Record("RepairerWillRepairQueued"); }
	bool RepairerCantRepair(u16 /*aRepairer*/, u16 /*aUnitToRepair*/) override { return Record("RepairerCantRepair"); }
	bool BridgeLayerWillLayBridge(u16 /*aUnit*/, f32 /*aHeading*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/) override { return Record("BridgeLayerWillLayBridge"); }
	bool BridgeLayerCantLayBridge(u16 /*aUnit*/) override { return Record("BridgeLayerCantLayBridge"); }
	bool BridgeLayerQueued(u16 /*aUnit*/) override { return Record("BridgeLayerQueued"); }
	bool BridgeLayerWillRemoveBridge(u16 /*aUnit*/) override { return Record("BridgeLayerWillRemoveBridge"); }
	bool BridgeLayerCantRemoveBridge(u16 /*aUnit*/) override { return Record("BridgeLayerCantRemoveBridge"); }
	bool BridgeLayerIsBridge(u16 /*aUnit*/) override { return Record("BridgeLayerIsBridge"); }
	bool UnitSetFireBehaviour(u16 /*aUnit*/, s32 /*aFireBehaviour*/) override { return Record("UnitSetFireBehaviour"); }
	bool UnitSetMaxSpeedModifier(u16 /*aUnit*/, f32 /*aModifier*/) override { return Record("UnitSetMaxSpeedModifier"); }
	bool SupportThingUsed(u32 /*anId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, bool /*aFlag*/) override { return Record("SupportThingUsed"); }
	bool SupportThingReady(u32 /*anId*/) override { return Record("SupportThingReady"); }
	bool SupportThingNotUsed(u32 /*anId*/) override { return Record("SupportThingNotUsed"); }
	bool SupportThingSpawned(u32 /*anId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, u32 /*anUpgradeLevel*/, s32 /*aTeam*/, f32 /*aDirectionX*/, f32 /*aDirectionY*/, f32 /*aDirectionZ*/, bool /*aNoFeedbackFlag*/) override { return Record("SupportThingSpawned"); }
	bool SupportThingSpawnedDelayed(u32 /*anId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, u32 /*anUpgradeLevel*/, s32 /*aTeam*/, f32 /*aDirectionX*/, f32 /*aDirectionY*/, f32 /*aDirectionZ*/, f32 /*aTimeSinceCreation*/) override { return Record("SupportThingSpawnedDelayed"); }
	bool SupportThingFeedback(u32 /*anId*/, s32 /*aTeam*/) override { return Record("SupportThingFeedback"); }
	bool SupportThingMarker(u32 /*anEventId*/, u32 /*anId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, u32 /*anUpgradeLevel*/, s32 /*aTeam*/, f32 /*aDirectionX*/, f32 /*aDirectionY*/, f32 /*aDirectionZ*/, f32 /*aTime*/) override { return Record("SupportThingMarker"); }
	bool SupportThingMarkerStopped(u32 /*anEventId*/) override { return Record("SupportThingMarkerStopped"); }
	bool SupportMarkerSuccess(u32 /*anEventId*/, u32 /*anId*/) override { return Record("SupportMarkerSuccess"); }
	bool ResupplyBegin(u8 /*aPlayerId*/, u16 /*aSquadId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/) override { return Record("ResupplyBegin"); }
	bool ResupplyReady(u16 /*aSquadId*/) override { return Record("ResupplyReady"); }
	bool ResupplyCanceled(u8 /*aPlayerId*/, u16 /*aSquadId*/) override { return Record("ResupplyCanceled"); }
	bool ResupplyFinished(u16 /*aSquadId*/) override { return Record("ResupplyFinished"); }
	bool MapSignal(u8 /*aPlayer*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/) override { return Record("MapSignal"); }
	bool SetWeatherEffect(const char* /*aWeatherType*/) override { return Record("SetWeatherEffect"); }
	bool ShowSystemMessage(u8 /*aMessageCode*/, s32 /*anArgument*/, bool /*anIsPopupFlag*/, const char16_t* /*aTextArgument*/) override { return Record("ShowSystemMessage"); }
	bool ShowMessageBox(s32 /*aHashedMessageBoxId*/, s32 /*aMsgId*/, s32 /*aUnitId*/, f32 /*aWorldX*/, f32 /*aWorldY*/, f32 /*aWorldZ*/, bool /*aBlinkFlag*/) override { return Record("ShowMessageBox"); }
	bool HideMessageBox(f32 /*aFadeTime*/) override { return Record("HideMessageBox"); }
	bool PurgeMessageBoxQueue() override { return Record("PurgeMessageBoxQueue"); }
	bool ShowPlayerGiveTANotification(u8 /*aFromSlot*/, u8 /*aToSlot*/, u16 /*aNumTA*/) override { return Record("ShowPlayerGiveTANotification"); }
	bool PlayerShowTimedMessageBox2(const char* /*aTextName*/, f32 /*aTime*/, s32 /*aValue*/) override { return Record("PlayerShowTimedMessageBox2"); }
	bool PlayerShowAutomaticMessageBox2(const char* /*aTextName*/, s32 /*aValue*/) override { return Record("PlayerShowAutomaticMessageBox2"); }
	bool PlayerShowButtonMessageBox2(const char* /*aTextName*/, s32 /*aValue*/) override { return Record("PlayerShowButtonMessageBox2"); }
	bool PlayerPurgeMessageQueue2() override { return Record("PlayerPurgeMessageQueue2"); }
	bool ClientPythonCommand(const char* /*aFunctionName*/, const char* /*anArguments*/) override { return Record("ClientPythonCommand"); }
	bool UpdateBalanceFactor(f32 /*aFactor*/) override { return Record("UpdateBalanceFactor"); }
	bool UpdateTickSpeed(s32 /*aTickSpeed*/) override { return Record("UpdateTickSpeed"); }
	bool AddAIUnitObjective(u16 /*aUnitId*/, s32 /*anObjective*/) override { return Record("AddAIUnitObjective"); }
	bool CreateCloud(u32 /*aType*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aHeading*/, f32 /*aTimeToLive*/, s32 /*aTeam*/) override { return Record("CreateCloud"); }
	bool TeamWins(s32 /*aTeam*/, u8 /*aType*/) override { return Record("TeamWins"); }
	bool SetScore(u8 /*aPos*/, s32 /*aPlayerScore*/) override { return Record("SetScore"); }
	bool SetScoreAtGameEnd(u8 /*aPos*/, s32 /*aRoleId*/, s32 /*aTotalScore*/, u32 /*aCapturingScore*/, u32 /*aFortificationScore*/, u32 /*aTransportationScore*/, u32 /*aRepairScore*/, u32 /*aBridgeLayingScore*/, u32 /*aUnitDamageScore*/, u32 /*aTacticalAidScore*/, u32 /*aScoreRole0*/, u32 /*aScoreRole1*/, u32 /*aScoreRole2*/, u32 /*aScoreRole3*/) override { return Record("SetScoreAtGameEnd"); }
	bool SetExperienceLevel(u16 /*aUnit*/, u8 /*aLevel*/) override { return Record("SetExperienceLevel"); }
	bool SpawnerAvailable(bool /*aNextDropAvailableFlag*/) override { return Record("SpawnerAvailable"); }
	bool SpawnerDeployed(u8 /*aPlayerId*/, s32 /*aTeam*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aDirectionX*/, f32 /*aDirectionY*/, f32 /*aDirectionZ*/, u32 /*aPayloadCount*/, const u32* /*somePayloadTypes*/, f32 /*aTimeToDeployment*/, u32 /*aValue*/) override { return Record("SpawnerDeployed"); }
	bool SpawnerSetPosition(f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, u8 /*aPlayerId*/) override { return Record("SpawnerSetPosition"); }
	bool RemoveAllSpawners() override { return Record("RemoveAllSpawners"); }
	bool SpawnerSpawning() override { return Record("SpawnerSpawning"); }
	bool SpawnerSpawningDone(u32 /*aCount*/, const u16* /*someUnitIds*/) override { return Record("SpawnerSpawningDone"); }
	bool SetGameModeData_Int(u8 /*aDataType*/, s32 /*aValue*/) override { return Record("SetGameModeData_Int"); }
	bool SetGameModeData_Float(u8 /*aDataType*/, f32 /*aValue*/) override { return Record("SetGameModeData_Float"); }
	bool SetUnitPrisoner(u32 /*aUnit*/, bool /*aPrisonerFlag*/) override { return Record("SetUnitPrisoner"); }
	bool StartGameLogic() override { return Record("StartGameLogic"); }
	bool StartGameTime() override { return Record("StartGameTime"); }
	bool AddDeployementZone(const char* /*aZoneName*/) override { return Record("AddDeployementZone"); }
	bool RemoveDeployementZone(const char* /*aZoneName*/) override { return Record("RemoveDeployementZone"); }
	bool AddDeployementZoneToTeam(const char* /*aZoneName*/, s32 /*aTeam*/) override { return Record("AddDeployementZoneToTeam"); }
	bool RemoveDeploymentZoneFromTeam(const char* /*aZoneName*/, s32 /*aTeam*/) override { return Record("RemoveDeploymentZoneFromTeam"); }
	bool SetPauseState(bool /*aPausedFlag*/) override { return Record("SetPauseState"); }
	bool StatusCheck() override { return Record("StatusCheck"); }
	bool CreateUnitRelation(u8 /*aType*/, u16 /*aFirstUnit*/, u16 /*aSecondUnit*/) override { return Record("CreateUnitRelation"); }
	bool DestroyUnitRelations_Unit(u16 /*aUnit*/) override { return Record("DestroyUnitRelations_Unit"); }
	bool DestroyUnitRelations(u8 /*aType*/, u16 /*aFirstUnit*/, u16 /*aSecondUnit*/) override { return Record("DestroyUnitRelations"); }
	bool CreateBuildingRelation(u8 /*aType*/, u16 /*aUnit*/, s32 /*aBuilding*/) override { return Record("CreateBuildingRelation"); }
	bool DestroyBuildingRelations_Unit(u16 /*aUnit*/) override { return Record("DestroyBuildingRelations_Unit"); }
	bool DestroyBuildingRelations(u8 /*aType*/, u16 /*aUnit*/, s32 /*aBuilding*/) override { return Record("DestroyBuildingRelations"); }
	bool Error() override { return Record("Error"); }
	void TeamRelay00(u32 /*aValue*/) override { Record("TeamRelay00"); }
	void TeamRelay01(u32 /*aValue*/) override { Record("TeamRelay01"); }
	void TeamRelay02(u32 /*aValue*/) override { Record("TeamRelay02"); }
	void TeamRelay03(u32 /*aValue*/) override { Record("TeamRelay03"); }
	void TeamRelay04(u32 /*aValue*/) override { Record("TeamRelay04"); }
	void TeamRelay05(u32 /*aValue*/) override { Record("TeamRelay05"); }
	void TeamRelay06(u32 /*aValue*/) override { Record("TeamRelay06"); }
	void TeamRelay07(u32 /*aValue*/) override { Record("TeamRelay07"); }
	void TeamRelay08(u32 /*aValue0*/, u32 /*aValue1*/, u32 /*aValue2*/) override { Record("TeamRelay08"); }
	void TeamRelay09(u32 /*aValue0*/, u32 /*aValue1*/, u32 /*aValue2*/) override { Record("TeamRelay09"); }
	void TeamRelay10(u32 /*aValue0*/, u32 /*aValue1*/, u32 /*aValue2*/) override { Record("TeamRelay10"); }
	void TeamRelay11(u32 /*aValue*/) override { Record("TeamRelay11"); }
	void TeamRelay12(u32 /*aValue*/) override { Record("TeamRelay12"); }
	void TeamRelay13(u32 /*aValue*/) override { Record("TeamRelay13"); }
	void TeamRelay14(u32 /*aValue*/) override { Record("TeamRelay14"); }
	void TeamRelay15(u32 /*aValue*/) override { Record("TeamRelay15"); }
	void TeamRelay16(u32 /*aValue*/) override { Record("TeamRelay16"); }
	void Reserved217() override { Record("Reserved217"); }
	bool SpeedTreeStateChange(u8 /*aForestIndex*/, u16 /*aTreeIndexInForest*/, s16 /*aHeading*/, u8 /*aChangeFlags*/, u8 /*anExtraInfo*/) override { return Record("SpeedTreeStateChange"); }
	bool NukeGroundEffectBeforeJoin(f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*anInnerRadius*/, f32 /*anOuterRadius*/, s32 /*aHitEffectIndex*/, s32 /*aCraterBrushIndex*/) override { return Record("NukeGroundEffectBeforeJoin"); }
	bool SetQrbState(const char* /*aModelName*/, const char* /*aStateName*/) override { return Record("SetQrbState"); }
	bool ShowMinimapIcon(const char* /*anIconName*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aValue0*/, f32 /*aValue1*/, f32 /*aValue2*/) override { return Record("ShowMinimapIcon"); }
	bool SetCameraFromScript(f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aLookAtX*/, f32 /*aLookAtY*/, f32 /*aLookAtZ*/) override { return Record("SetCameraFromScript"); }
	bool SetCameraSplineFromFileFromScript(const char* /*aFileName*/, s32 /*aSplineType*/, f32 /*aValue0*/, f32 /*aValue1*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aSecondX*/, f32 /*aSecondY*/, f32 /*aSecondZ*/) override { return Record("SetCameraSplineFromFileFromScript"); }
	bool SetObjective(u32 /*anObjectiveHashName*/, u32 /*aTotalObjectiveCount*/, bool /*aHasNoPosFlag*/, s32 /*anOptionalVisualisationUnitId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, s32 /*anObjectiveState*/, s32 /*anObjectiveType*/) override { return Record("SetObjective"); }
	bool UpdateObjective(u32 /*anObjectiveHashName*/, u32 /*aNewObjectiveHashName*/, u32 /*anObjectiveCounter*/, bool /*aHasNoPosFlag*/, s32 /*anOptionalVisualisationUnitId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, s32 /*anObjectiveType*/) override { return Record("UpdateObjective"); }
	bool AddSubObjectiveMarker(u32 /*anObjectiveHashName*/, s32 /*anOptionalVisualisationUnitId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/) override { return Record("AddSubObjectiveMarker"); }
	bool RemoveSubObjectiveMarker(u32 /*anObjectiveHashName*/, s32 /*aSubObjectiveId*/, bool /*anIsUnitPosFlag*/) override { return Record("RemoveSubObjectiveMarker"); }
	bool ShowTimer(u8 /*aTimer*/, const char* /*aLocTextIdentifier*/, f32 /*aTime*/) override { return Record("ShowTimer"); }
	bool AddSupportWeapons(u32 /*aSupportWeaponId*/) override { return Record("AddSupportWeapons"); }
	bool RemoveSupportWeapons(u32 /*aSupportWeaponId*/) override { return Record("RemoveSupportWeapons"); }
	bool ClearSupportWeapons() override { return Record("ClearSupportWeapons"); }
	bool CutPathingHull(const TVNO_Hull& /*aHull*/, s32 /*aPathType*/) override { return Record("CutPathingHull"); }
	bool AddPathingHull(const TVNO_Hull& /*aHull*/, s32 /*aPathType*/) override { return Record("AddPathingHull"); }
	bool BurnForest(f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aRadius*/) override { return Record("BurnForest"); }
	bool SetDestructionCell(s32 /*aCellIndex*/, f32 /*aDestruction*/) override { return Record("SetDestructionCell"); }
	bool ClearMapCycle() override { return Record("ClearMapCycle"); }
	bool AddToMapCycle(u32 /*aMapIdLow*/, u32 /*aMapIdHigh*/) override { return Record("AddToMapCycle"); }
	bool RemoveAllWarfilters() override { return Record("RemoveAllWarfilters"); }
	bool RequestSent(u32 /*aRequestType*/, u32 /*anId*/, u8 /*aCreator*/, f32 /*aTimeToLive*/, s32 /*anOptionalUnitId*/, f32 /*anOptionalX*/, f32 /*anOptionalZ*/, u32 /*anOptionalTacAidName*/, const char16_t* /*anOptionalString*/) override { return Record("RequestSent"); }
	bool RequestAccepted(u32 /*anId*/, u8 /*aPlayer*/) override { return Record("RequestAccepted"); }
	bool SetPlayerLANName(u8 /*aSlot*/, const char16_t* /*aName*/) override { return Record("SetPlayerLANName"); }
	void Reserved249(u32 /*aValue0*/, u32 /*aValue1*/, u32 /*aValue2*/) override { Record("Reserved249"); }
	void Reserved250(u32 /*aValue0*/, u32 /*aValue1*/) override { Record("Reserved250"); }
	void Reserved251(u32 /*aValue*/) override { Record("Reserved251"); }
	bool PropagatePCC(u32 /*anId*/, u32 /*aSequence*/, u8 /*aType*/, const char* /*aLocation*/) override { return Record("PropagatePCC"); }

private:
	bool Record(const char* aName)
	{
		myCalls.push_back(aName);
		return myResult;
	}
};
