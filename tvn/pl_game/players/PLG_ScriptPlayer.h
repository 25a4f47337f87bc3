// The player object that stands for the mission script: the units,
// spawners and support weapons the script owns belong to it, and events
// addressed to their owner reach it. It answers every event and changes
// nothing, except the operations the event interface itself implements (AP,
// honors, spectator state, additional unit types), so the container never
// removes it. The script learns of game events through the script bindings,
// not through this object.
//
// Its answers fall into groups that are ranges of the event interface's slot
// order (PLG_EventOperations.h); the groups are derived from the operations'
// names below. The overrides are generated from the interface's
// declarations; regenerate them when they change. Main thread only.
#pragma once

#include "PLCO_IPlayer.h"
#include "PLG_EventOperations.h"
#include "QC_Types.h"

class PLG_ScriptPlayer : public PLCO_IPlayer
{
public:
	enum : u8
	{
		SLOT = 255,
	};

	// A range of slots, first to last included.
	struct OperationRange
	{
		u32 myFirst;
		u32 myLast;
	};

	// The operations without a result that do nothing.
	static constexpr OperationRange ourNoResultOperations[] = {
		{ PLG_EventOperationIndex("Error"), PLG_EventOperationIndex("NukeGroundEffectBeforeJoin") + 2 },
		{ PLG_EventOperationIndex("CutPathingHull"), PLG_EventOperationIndex("CutPathingHull") },
		{ PLG_EventOperationIndex("AddPathingHull"), PLG_EventOperationIndex("AddPathingHull") },
		{ PLG_EventOperationIndex("BurnForest"), PLG_EventOperationIndex("BurnForest") },
		{ PLG_EventOperationIndex("SetDestructionCell"), PLG_EventOperationIndex("SetDestructionCell") },
		{ PLG_EventOperationIndex("SetCoreSystemState"), PLG_EventOperationIndex("SetCoreSystemState") + 1 },
		{ PLG_EventOperationIndex("EnableSpawner"), PLG_EventOperationIndex("EnableSpawner") },
		{ PLG_EventOperationIndex("RequestSent"), PLG_EventOperationIndex("SetPlayerLANName") + 3 },
		{ PLG_EventOperationIndex("PropagatePCC"), PLG_EventOperationIndex("PropagatePCC") },
		{ PLG_EventOperationIndex("SetServerAdmin") + 1, PLG_EventOperationIndex("SetServerAdmin") + 3 },
		{ PLG_NUM_EVENT_OPERATIONS - 4, PLG_NUM_EVENT_OPERATIONS - 1 },
	};
	// The operations answering false: the script player takes no unit
	// objectives and needs no pathing updates.
	static constexpr u32 ourFalseOperations[] = {
		PLG_EventOperationIndex("AddAIUnitObjective"),
		PLG_EventOperationIndex("Reserved235"),
	};

	static constexpr bool IsNoResultOperation(u32 anOperation)
	{
		for (const OperationRange& range : ourNoResultOperations)
		{
			if (anOperation >= range.myFirst && anOperation <= range.myLast)
				return true;
		}
		return false;
	}
	static constexpr u32 CountNoResultOperations()
	{
		u32 count = 0;
		for (u32 i = 0; i < PLG_NUM_EVENT_OPERATIONS; ++i)
			count += IsNoResultOperation(i) ? 1 : 0;
		return count;
	}
	static constexpr bool PrivAnswer(u32 anOperation)
	{
		for (u32 operation : ourFalseOperations)
		{
			if (operation == anOperation)
				return false;
		}
		return true;
	}

	// aPlayerTable: the mission's player table; its spectator flag of the
	// script player's record is cleared.
	PLG_ScriptPlayer(PLCO_PlayerInfoTable& aPlayerTable, const PLCO_TeamPair& aPlayingTeams);

	bool PlayerJoinedTeam(u8 /*aSlot*/, s32 /*aTeam*/, s32 /*aNumRemainingChanges*/) override { return PrivAnswer(1); }
	bool SpectatorJoinedTeam(u8 /*aSlot*/, s32 /*aTeam*/, u8 /*aSpectatorLos*/) override { return PrivAnswer(2); }
	bool SendMatchReadyCheck() override { return PrivAnswer(7); }
	bool MatchStarting(f32 /*anElapsedTime*/) override { return PrivAnswer(8); }
	bool SetPlayerReady(u8 /*aSlot*/) override { return PrivAnswer(9); }
	bool MakeVote(u8 /*aSlot*/, s32 /*aVote*/, u32 /*aValueUInt*/, s32 /*aValueInt*/, f32 /*aValueFloat*/, const char* /*aValueString*/) override { return PrivAnswer(10); }
	bool VoteEnded(s32 /*aVote*/, u32 /*aValueUInt*/, s32 /*aValueInt*/, f32 /*aValueFloat*/, const char* /*aValueString*/, bool /*aResultFlag*/) override { return PrivAnswer(11); }
	bool Vote(u8 /*aSlot*/, bool /*aVoteYesFlag*/) override { return PrivAnswer(12); }
	bool EnableSpecialAbility(u16 /*aUnitId*/, s32 /*aSpecialAbilityId*/) override { return PrivAnswer(21); }
	bool ResetSpecialAbility(u16 /*aUnitId*/, s32 /*aSpecialAbilityId*/, f32 /*aCooldownLeft*/) override { return PrivAnswer(23); }
	bool SpecialAbilityStartProcessing(u16 /*aUnitId*/, s32 /*aSpecialAbilityId*/, f32 /*aMaxTime*/) override { return PrivAnswer(24); }
	bool SpecialAbilityPending(u16 /*aUnitId*/, s32 /*aSpecialAbilityId*/) override { return PrivAnswer(25); }
	bool PlayerError(const char* /*aMessage*/) override { return PrivAnswer(26); }
	bool UpdateLOS(const PLCO_BitArray& /*aLOSSet*/) override { return PrivAnswer(27); }
	bool PlayerEntersGame(u8 /*aSlot*/, const PLCO_PlayerInfo& /*aRecord*/) override { return PrivAnswer(28); }
	bool PlayerLeavesGame(u8 /*aSlot*/, f32 /*anElapsedMissionTime*/) override { return PrivAnswer(29); }
	bool PlayerReceiveChat(const PLCO_PlayerInfo* /*aSender*/, const char16_t* /*aMessage*/, bool /*aTeamChatFlag*/) override { return PrivAnswer(30); }
	bool PlayerReceiveChatPrivate(const PLCO_PlayerInfo* /*aSender*/, const char16_t* /*aMessage*/) override { return PrivAnswer(31); }
	bool RequestStartingUnits() override { return PrivAnswer(32); }
	bool BlinkUnit(u16 /*aUnit*/, bool /*aBlinkOnOffFlag*/, f32 /*aBlinkTime*/, f32 /*aBlinkFreq*/) override { return PrivAnswer(33); }
	bool ResumeDispand(u16 /*aUnit*/) override { return PrivAnswer(34); }
	bool ProjectileStraightCreate(u32 /*anId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aVectorX*/, f32 /*aVectorY*/, f32 /*aVectorZ*/, u16 /*aShooter*/, u16 /*aUnit*/) override { return PrivAnswer(35); }
	bool ProjectileBallisticCreate(u32 /*anId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aVectorX*/, f32 /*aVectorY*/, f32 /*aVectorZ*/, u16 /*aShooter*/, u16 /*aUnit*/) override { return PrivAnswer(36); }
	bool ProjectileHomingUnitCreate(u32 /*anId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aVectorX*/, f32 /*aVectorY*/, f32 /*aVectorZ*/, u16 /*aShooter*/, f32 /*aTrackFactor*/, u16 /*aTarget*/, u16 /*aUnit*/) override { return PrivAnswer(37); }
	bool ProjectileHomingTargetCreate(u32 /*anId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aVectorX*/, f32 /*aVectorY*/, f32 /*aVectorZ*/, u16 /*aShooter*/, f32 /*aTrackFactor*/, f32 /*aTargetX*/, f32 /*aTargetY*/, f32 /*aTargetZ*/, u16 /*aUnit*/) override { return PrivAnswer(38); }
	bool ProjectileStraightSupportCreate(u32 /*anId*/, s32 /*aSupportThing*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aVectorX*/, f32 /*aVectorY*/, f32 /*aVectorZ*/, u32 /*anUpgradeLevel*/) override { return PrivAnswer(39); }
	bool ProjectileBallisticSupportCreate(u32 /*anId*/, s32 /*aSupportThing*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aVectorX*/, f32 /*aVectorY*/, f32 /*aVectorZ*/, u32 /*anUpgradeLevel*/) override { return PrivAnswer(40); }
	bool ProjectileHomingSupportCreate_Position(u32 /*aProjectile*/, s32 /*aSupportThing*/, f32 /*aSourceX*/, f32 /*aSourceY*/, f32 /*aSourceZ*/, f32 /*aVectorX*/, f32 /*aVectorY*/, f32 /*aVectorZ*/, f32 /*aTrackFactor*/, f32 /*aTargetX*/, f32 /*aTargetY*/, f32 /*aTargetZ*/, u32 /*anUpgradeLevel*/) override { return PrivAnswer(41); }
	bool ProjectileHomingSupportCreate_Unit(u32 /*aProjectile*/, s32 /*aSupportThing*/, f32 /*aSourceX*/, f32 /*aSourceY*/, f32 /*aSourceZ*/, f32 /*aVectorX*/, f32 /*aVectorY*/, f32 /*aVectorZ*/, f32 /*aTrackFactor*/, u16 /*aUnit*/, u32 /*anUpgradeLevel*/) override { return PrivAnswer(42); }
	bool DestroyAllProjectiles() override { return PrivAnswer(43); }
	bool CreateGenericModelFromScript(const char* /*aModelFile*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aTimeToLive*/, f32 /*aDirectionX*/, f32 /*aDirectionY*/, f32 /*aDirectionZ*/, const char* /*aSoundSource*/, const char* /*aSplineFile*/, s32 /*anId*/) override { return PrivAnswer(44); }
	bool DeleteGenericModel(s32 /*anId*/) override { return PrivAnswer(45); }
	bool AntiProjectile(u32 /*aProjectile*/) override { return PrivAnswer(46); }
	bool AddCommandPoint(s32 /*aName*/, const char* /*aDefinition*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, s32 /*aTeam*/, bool /*anIsCapturableFlag*/) override { return PrivAnswer(47); }
	bool AddPerimeterPoint(s32 /*aName*/, s32 /*aParent*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aRadius*/, s32 /*aTeam*/) override { return PrivAnswer(48); }
	bool SetCommandPointCapturable(s32 /*aName*/, bool /*aCapturableFlag*/) override { return PrivAnswer(49); }
	bool SetCommandPointOwner(s32 /*aName*/, s32 /*aTeam*/) override { return PrivAnswer(50); }
	bool SetPerimeterPointOwner(s32 /*aName*/, s32 /*aTeam*/) override { return PrivAnswer(51); }
	bool SetCommandPointActive(s32 /*aName*/, bool /*anActiveFlag*/) override { return PrivAnswer(52); }
	bool SetRoundInfo(u32 /*aRound1Count*/, const f32* /*someRound1Times*/, u32 /*aRound2Count*/, const f32* /*someRound2Times*/) override { return PrivAnswer(53); }
	bool AddCNMH_Zone(s32 /*aCommandPointName*/, s32 /*aCNMH_ZoneId*/, s32 /*aCNMH_Level*/) override { return PrivAnswer(54); }
	bool StartCNMH_Timer(s32 /*aZoneIndex*/, s32 /*aDropIndex*/) override { return PrivAnswer(55); }
	bool StartCNMH_Arrival(s32 /*aZoneIndex*/, s32 /*aDropIndex*/) override { return PrivAnswer(56); }
	bool StartCNMH_Delivery(s32 /*aZoneIndex*/, s32 /*aDropIndex*/) override { return PrivAnswer(57); }
	bool AbortCNMH(s32 /*aZoneIndex*/, s32 /*aDropIndex*/) override { return PrivAnswer(58); }
	bool UpdateCNMH_BuildPercentage(s32 /*aZoneIndex*/, s8 /*aPercentage*/, bool /*aContributingFlag*/) override { return PrivAnswer(59); }
	bool AddOffensiveFortificationPoint(f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, s32 /*anId*/, s32 /*anOffensiveId*/) override { return PrivAnswer(60); }
	bool OffensiveFortificationSetOwner(s32 /*aZoneIndex*/, u8 /*aPlayer*/) override { return PrivAnswer(61); }
	bool PlayerChooseRole(f32 /*aTime*/) override { return PrivAnswer(62); }
	bool PlayerSetRole(u8 /*aSlot*/, s32 /*aRoleId*/) override { return PrivAnswer(63); }
	bool BuildingCreate(s32 /*aName*/, s32 /*aTypeName*/, f32 /*aMinX*/, f32 /*aMinY*/, f32 /*aMinZ*/, f32 /*aMaxX*/, f32 /*aMaxY*/, f32 /*aMaxZ*/, s32 /*aRep*/, s32 /*aState*/, s32 /*aHealth*/, u32 /*aMaterial*/) override { return PrivAnswer(65); }
	bool BuildingDamaged(s32 /*aName*/, s32 /*aHealth*/, s32 /*aState*/, bool /*aFlag*/) override { return PrivAnswer(66); }
	bool BuildingSetSlotState(s32 /*aBuildingName*/, s32 /*aRealSlotId*/, bool /*aWillOccupySlotFlag*/, u16 /*aUnit*/) override { return PrivAnswer(67); }
	bool PropDamaged(s32 /*aName*/, s32 /*aState*/, bool /*aCreateDeathEffectFlag*/) override { return PrivAnswer(68); }
	bool RepairablePropDamaged(s32 /*aName*/, s32 /*aState*/, s32 /*aHealth*/, s32 /*aFaction*/, bool /*aCreateDeathEffectFlag*/) override { return PrivAnswer(69); }
	bool DeployableCreate(s32 /*aName*/, u8 /*aPlayer*/, s32 /*aTypeName*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aHeading*/, s32 /*aHealth*/) override { return PrivAnswer(71); }
	bool DeployableDamaged(s32 /*aName*/, s32 /*aHealth*/) override { return PrivAnswer(72); }
	bool SpawnExplosion(f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aRadius*/, f32 /*aStrength*/, f32 /*anExplosionForce*/, f32 /*aForestDestroyRadius*/) override { return PrivAnswer(73); }
	bool SpawnExplosionWithCrater(f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aRadius*/, f32 /*aStrength*/, f32 /*anExplosionForce*/, f32 /*aForestDestroyRadius*/, u16 /*aCraterHitEffectIndex*/) override { return PrivAnswer(74); }
	bool UnitCreate(u32 /*aPersistenceKey*/, u8 /*aPlayer*/, s32 /*aTeam*/, u16 /*aUnit*/, s32 /*aType*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aHeading*/, s32 /*aCurrentHealth*/, s32 /*aCurrentFireBehaviour*/, f32 /*aCurrentExperience*/, u8 /*aNumShooters*/, s32 /*aSquadId*/, s32 /*aFortificationId*/, u8 /*aDirectFirePlayerSlot*/, bool /*anIsReplacementUnitFlag*/, s32 /*aSpawnSource*/) override { return PrivAnswer(75); }
	bool UnitRemove(u16 /*aUnit*/, bool /*anIsToBeReplacedBySpecialistFlag*/) override { return PrivAnswer(76); }
	bool UnitDestroy(u16 /*aUnit*/, u16 /*aKiller*/, u32 /*aKillerExperience*/, f32 /*aHitDirectionX*/, f32 /*aHitDirectionY*/, f32 /*aHitDirectionZ*/, f32 /*anExplosionForce*/) override { return PrivAnswer(77); }
	bool StartUnitFrames() override { return PrivAnswer(78); }
	bool UnitFrame(u16 /*aUnit*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, u8 /*aPackedHeading*/, u8 /*aPackedSpeed*/, u8 /*aStateFlags*/, u16 /*aTargetUnit*/, f32 /*aLookHeading*/, f32 /*aLookPitch*/, f32 /*aRoll*/,
		u8 /*aShooterCount*/,
		const PLCO_AimRecord* /*someAimRecords*/) override { return PrivAnswer(79); }
	bool UnitHealth(u16 /*aUnit*/, s32 /*aHealth*/, u8 /*aDirection*/) override { return PrivAnswer(80); }
	bool UnitSetOwner(u16 /*aUnit*/, u8 /*aPlayer*/) override { return PrivAnswer(81); }
	bool UnitSetTeam(u16 /*aUnit*/, s32 /*aTeam*/) override { return PrivAnswer(82); }
	bool UnitSetImmovable(u16 /*aUnit*/, bool /*anImmovableFlag*/) override { return PrivAnswer(83); }
	bool SetState_Unit(u16 /*aUnit*/, s32 /*aStateName*/, f32 /*aTransitionTime*/) override { return PrivAnswer(84); }
	bool DivizizarLongMove(u16 /*aMover*/, f32 /*aX*/, f32 /*aZ*/) override { return PrivAnswer(87); }
	bool SendTATaunt(u8 /*aPlayerFrom*/, u8 /*aPlayerTaunted*/, u32 /*aTAId*/, u32 /*aSupportUpgradeLevel*/) override { return PrivAnswer(88); }
	bool SetDirectControlMode(u8 /*aSlot*/, u16 /*aUnit*/, bool /*anOnFlag*/) override { return PrivAnswer(89); }
	bool DirectControlReset(u16 /*aUnit*/) override { return PrivAnswer(90); }
	bool DirectControlSwitched(u8 /*aSlot*/, u16 /*aUnit*/) override { return PrivAnswer(91); }
	bool Reserved92(u16 /*aUnit*/) override { return PrivAnswer(92); }
	bool AddLOSArea(s32 /*anAreaId*/, s32 /*aTeam*/, f32 /*aX*/, f32 /*aZ*/, f32 /*aRadius*/, f32 /*aTargetX*/, f32 /*aTargetZ*/, f32 /*aTargetRadius*/, s32 /*aKind*/, f32 /*aTimeToDie*/) override { return PrivAnswer(93); }
	bool SetLOSAreaTimeToDie(s32 /*anAreaId*/, f32 /*aTimeToDie*/) override { return PrivAnswer(94); }
	bool ClearOrderQueue(u16 /*aUnit*/) override { return PrivAnswer(95); }
	bool MoverIsMoving(u16 /*aMover*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aHeading*/, bool /*anAdvanceVisibleQueueFlag*/) override { return PrivAnswer(96); }
	bool MoverCantMove(u16 /*aMover*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aHeading*/) override { return PrivAnswer(97); }
	bool MoverIsFollowing(u16 /*aMover*/, u16 /*aUnit*/) override { return PrivAnswer(98); }
	bool MoverCantFollow(u16 /*aMover*/, u16 /*aUnit*/) override { return PrivAnswer(99); }
	bool MoverHalted(u16 /*aMover*/) override { return PrivAnswer(100); }
	bool UnitStopped(u16 /*aUnit*/) override { return PrivAnswer(101); }
	bool UnitCantStop(u16 /*aUnit*/) override { return PrivAnswer(102); }
	bool MoverQueued(u16 /*aMover*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aHeading*/, f32 /*aSpeed*/) override { return PrivAnswer(103); }
	bool ShooterIsAttacking_UnitList(u16 /*aShooter*/, u8 /*aCount*/, const u16* /*someTargets*/) override { return PrivAnswer(104); }
	bool ShooterIsAttacking_Unit(u16 /*aShooter*/, u16 /*aTargetUnit*/) override { return PrivAnswer(105); }
	bool ShooterIsAttacking_Pos(u16 /*aShooter*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/) override { return PrivAnswer(106); }
	bool ShooterCantAttack_UnitList(u16 /*aShooter*/, u8 /*aCount*/, const u16* /*someTargets*/) override { return PrivAnswer(107); }
	bool ShooterCantAttack_Unit(u16 /*aShooter*/, u16 /*aTargetUnit*/) override { return PrivAnswer(108); }
	bool ShooterCantAttack_Pos(u16 /*aShooter*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/) override { return PrivAnswer(109); }
	bool ShooterAcquiredTarget(u16 /*aShooter*/, u16 /*aTargetUnit*/) override { return PrivAnswer(110); }
	bool SwitchShooter(u16 /*aUnit*/, u8 /*aShooterNumber*/) override { return PrivAnswer(111); }
	bool ShooterQueuedAttack(u16 /*aShooter*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/) override { return PrivAnswer(112); }
	bool SpawnerSetPayload(u16 /*aSpawner*/) override { return PrivAnswer(113); }
	bool SpawnerCantSetPayload(u16 /*aSpawner*/) override { return PrivAnswer(114); }
	bool ContainerWillLoad(u16 /*aContainer*/, u16 /*aSquadId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/) override { return PrivAnswer(115); }
	bool ContainerCantLoad(u16 /*aContainer*/, u16 /*aContainable*/) override { return PrivAnswer(116); }
	bool ContainerCantUnload(u16 /*aContainer*/, u16 /*aContainable*/) override { return PrivAnswer(117); }
	bool ContainerCantUnloadAll(u16 /*aContainer*/) override { return PrivAnswer(118); }
	bool UnitWillLoadQueued(u16 /*aUnit*/, u16 /*aContainer*/) override { return PrivAnswer(119); }
	bool ContainerWillUnloadAllQueued(u16 /*aContainer*/) override { return PrivAnswer(120); }
	bool ResidentWillEnterBuilding(u16 /*aResident*/, s32 /*aBuilding*/, f32 /*anEnterX*/, f32 /*anEnterY*/, f32 /*anEnterZ*/) override { return PrivAnswer(121); }
	bool ResidentCantEnterBuilding(u16 /*aResident*/, s32 /*aBuilding*/) override { return PrivAnswer(122); }
	bool ResidentWillEnterBuildingQueued(u16 /*aResident*/, s32 /*aBuilding*/) override { return PrivAnswer(123); }
	bool BlowerBlew(u16 /*aBlower*/) override { return PrivAnswer(124); }
	bool RepairerWillRepair(u16 /*aRepairer*/, u16 /*aUnitToRepair*/) override { return PrivAnswer(125); }
	bool RepairerWillRepairQueued(u16 /*aRepairer*/, u16 /*aUnitToRepair*/) override { return PrivAnswer(126); }
	bool RepairerCantRepair(u16 /*aRepairer*/, u16 /*aUnitToRepair*/) override { return PrivAnswer(127); }
	bool BridgeLayerWillLayBridge(u16 /*aUnit*/, f32 /*aHeading*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/) override { return PrivAnswer(128); }
	bool BridgeLayerCantLayBridge(u16 /*aUnit*/) override { return PrivAnswer(129); }
	bool BridgeLayerQueued(u16 /*aUnit*/) override { return PrivAnswer(130); }
	bool BridgeLayerWillRemoveBridge(u16 /*aUnit*/) override { return PrivAnswer(131); }
	bool BridgeLayerCantRemoveBridge(u16 /*aUnit*/) override { return PrivAnswer(132); }
	bool BridgeLayerIsBridge(u16 /*aUnit*/) override { return PrivAnswer(133); }
	bool UnitSetFireBehaviour(u16 /*aUnit*/, s32 /*aFireBehaviour*/) override { return PrivAnswer(134); }
	bool UnitSetMaxSpeedModifier(u16 /*aUnit*/, f32 /*aModifier*/) override { return PrivAnswer(135); }
	bool SupportThingUsed(u32 /*anId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, bool /*aFlag*/) override { return PrivAnswer(136); }
	bool SupportThingReady(u32 /*anId*/) override { return PrivAnswer(137); }
	bool SupportThingNotUsed(u32 /*anId*/) override { return PrivAnswer(138); }
	bool SupportThingSpawned(u32 /*anId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, u32 /*anUpgradeLevel*/, s32 /*aTeam*/, f32 /*aDirectionX*/, f32 /*aDirectionY*/, f32 /*aDirectionZ*/, bool /*aNoFeedbackFlag*/) override { return PrivAnswer(139); }
	bool SupportThingSpawnedDelayed(u32 /*anId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, u32 /*anUpgradeLevel*/, s32 /*aTeam*/, f32 /*aDirectionX*/, f32 /*aDirectionY*/, f32 /*aDirectionZ*/, f32 /*aTimeSinceCreation*/) override { return PrivAnswer(140); }
	bool SupportThingFeedback(u32 /*anId*/, s32 /*aTeam*/) override { return PrivAnswer(142); }
	bool SupportThingMarker(u32 /*anEventId*/, u32 /*anId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, u32 /*anUpgradeLevel*/, s32 /*aTeam*/, f32 /*aDirectionX*/, f32 /*aDirectionY*/, f32 /*aDirectionZ*/, f32 /*aTime*/) override { return PrivAnswer(143); }
	bool SupportThingMarkerStopped(u32 /*anEventId*/) override { return PrivAnswer(144); }
	bool SupportMarkerSuccess(u32 /*anEventId*/, u32 /*anId*/) override { return PrivAnswer(145); }
	bool ResupplyBegin(u8 /*aPlayerId*/, u16 /*aSquadId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/) override { return PrivAnswer(147); }
	bool ResupplyReady(u16 /*aSquadId*/) override { return PrivAnswer(148); }
	bool ResupplyCanceled(u8 /*aPlayerId*/, u16 /*aSquadId*/) override { return PrivAnswer(149); }
	bool ResupplyFinished(u16 /*aSquadId*/) override { return PrivAnswer(150); }
	bool MapSignal(u8 /*aPlayer*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/) override { return PrivAnswer(151); }
	bool SetWeatherEffect(const char* /*aWeatherType*/) override { return PrivAnswer(152); }
	bool ShowSystemMessage(u8 /*aMessageCode*/, s32 /*anArgument*/, bool /*anIsPopupFlag*/, const char16_t* /*aTextArgument*/) override { return PrivAnswer(153); }
	bool ShowMessageBox(s32 /*aHashedMessageBoxId*/, s32 /*aMsgId*/, s32 /*aUnitId*/, f32 /*aWorldX*/, f32 /*aWorldY*/, f32 /*aWorldZ*/, bool /*aBlinkFlag*/) override { return PrivAnswer(154); }
	bool HideMessageBox(f32 /*aFadeTime*/) override { return PrivAnswer(155); }
	bool PurgeMessageBoxQueue() override { return PrivAnswer(156); }
	bool ShowPlayerGiveTANotification(u8 /*aFromSlot*/, u8 /*aToSlot*/, u16 /*aNumTA*/) override { return PrivAnswer(157); }
	bool PlayerShowTimedMessageBox2(const char* /*aTextName*/, f32 /*aTime*/, s32 /*aValue*/) override { return PrivAnswer(158); }
	bool PlayerShowAutomaticMessageBox2(const char* /*aTextName*/, s32 /*aValue*/) override { return PrivAnswer(159); }
	bool PlayerShowButtonMessageBox2(const char* /*aTextName*/, s32 /*aValue*/) override { return PrivAnswer(160); }
	bool PlayerPurgeMessageQueue2() override { return PrivAnswer(161); }
	bool ClientPythonCommand(const char* /*aFunctionName*/, const char* /*anArguments*/) override { return PrivAnswer(164); }
	bool UpdateBalanceFactor(f32 /*aFactor*/) override { return PrivAnswer(165); }
	bool UpdateTickSpeed(s32 /*aTickSpeed*/) override { return PrivAnswer(166); }
	bool AddAIUnitObjective(u16 /*aUnitId*/, s32 /*anObjective*/) override { return PrivAnswer(167); }
	bool CreateCloud(u32 /*aType*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aHeading*/, f32 /*aTimeToLive*/, s32 /*aTeam*/) override { return PrivAnswer(168); }
	bool TeamWins(s32 /*aTeam*/, u8 /*aType*/) override { return PrivAnswer(169); }
	bool SetScore(u8 /*aPos*/, s32 /*aPlayerScore*/) override { return PrivAnswer(171); }
	bool SetScoreAtGameEnd(u8 /*aPos*/, s32 /*aRoleId*/, s32 /*aTotalScore*/, u32 /*aCapturingScore*/, u32 /*aFortificationScore*/, u32 /*aTransportationScore*/, u32 /*aRepairScore*/, u32 /*aBridgeLayingScore*/, u32 /*aUnitDamageScore*/, u32 /*aTacticalAidScore*/, u32 /*aScoreRole0*/, u32 /*aScoreRole1*/, u32 /*aScoreRole2*/, u32 /*aScoreRole3*/) override { return PrivAnswer(172); }
	bool SetExperienceLevel(u16 /*aUnit*/, u8 /*aLevel*/) override { return PrivAnswer(173); }
	bool SpawnerAvailable(bool /*aNextDropAvailableFlag*/) override { return PrivAnswer(174); }
	bool SpawnerDeployed(u8 /*aPlayerId*/, s32 /*aTeam*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aDirectionX*/, f32 /*aDirectionY*/, f32 /*aDirectionZ*/, u32 /*aPayloadCount*/, const u32* /*somePayloadTypes*/, f32 /*aTimeToDeployment*/, u32 /*aValue*/) override { return PrivAnswer(175); }
	bool SpawnerSetPosition(f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, u8 /*aPlayerId*/) override { return PrivAnswer(176); }
	bool RemoveAllSpawners() override { return PrivAnswer(177); }
	bool SpawnerSpawning() override { return PrivAnswer(178); }
	bool SpawnerSpawningDone(u32 /*aCount*/, const u16* /*someUnitIds*/) override { return PrivAnswer(179); }
	bool SetGameModeData_Int(u8 /*aDataType*/, s32 /*aValue*/) override { return PrivAnswer(180); }
	bool SetGameModeData_Float(u8 /*aDataType*/, f32 /*aValue*/) override { return PrivAnswer(181); }
	bool SetUnitPrisoner(u32 /*aUnit*/, bool /*aPrisonerFlag*/) override { return PrivAnswer(182); }
	bool StartGameLogic() override { return PrivAnswer(183); }
	bool StartGameTime() override { return PrivAnswer(184); }
	bool AddDeployementZone(const char* /*aZoneName*/) override { return PrivAnswer(185); }
	bool RemoveDeployementZone(const char* /*aZoneName*/) override { return PrivAnswer(186); }
	bool AddDeployementZoneToTeam(const char* /*aZoneName*/, s32 /*aTeam*/) override { return PrivAnswer(187); }
	bool RemoveDeploymentZoneFromTeam(const char* /*aZoneName*/, s32 /*aTeam*/) override { return PrivAnswer(188); }
	bool SetPauseState(bool /*aPausedFlag*/) override { return PrivAnswer(189); }
	bool StatusCheck() override { return PrivAnswer(190); }
	bool CreateUnitRelation(u8 /*aType*/, u16 /*aFirstUnit*/, u16 /*aSecondUnit*/) override { return PrivAnswer(191); }
	bool DestroyUnitRelations_Unit(u16 /*aUnit*/) override { return PrivAnswer(192); }
	bool DestroyUnitRelations(u8 /*aType*/, u16 /*aFirstUnit*/, u16 /*aSecondUnit*/) override { return PrivAnswer(193); }
	bool CreateBuildingRelation(u8 /*aType*/, u16 /*aUnit*/, s32 /*aBuilding*/) override { return PrivAnswer(194); }
	bool DestroyBuildingRelations_Unit(u16 /*aUnit*/) override { return PrivAnswer(195); }
	bool DestroyBuildingRelations(u8 /*aType*/, u16 /*aUnit*/, s32 /*aBuilding*/) override { return PrivAnswer(196); }
	bool Error() override { return PrivAnswer(198); }
	void TeamRelay00(u32 /*aValue*/) override { PrivIgnore(200); }
	void TeamRelay01(u32 /*aValue*/) override { PrivIgnore(201); }
	void TeamRelay02(u32 /*aValue*/) override { PrivIgnore(202); }
	void TeamRelay03(u32 /*aValue*/) override { PrivIgnore(203); }
	void TeamRelay04(u32 /*aValue*/) override { PrivIgnore(204); }
	void TeamRelay05(u32 /*aValue*/) override { PrivIgnore(205); }
	void TeamRelay06(u32 /*aValue*/) override { PrivIgnore(206); }
	void TeamRelay07(u32 /*aValue*/) override { PrivIgnore(207); }
	void TeamRelay08(u32 /*aValue0*/, u32 /*aValue1*/, u32 /*aValue2*/) override { PrivIgnore(208); }
	void TeamRelay09(u32 /*aValue0*/, u32 /*aValue1*/, u32 /*aValue2*/) override { PrivIgnore(209); }
	void TeamRelay10(u32 /*aValue0*/, u32 /*aValue1*/, u32 /*aValue2*/) override { PrivIgnore(210); }
	void TeamRelay11(u32 /*aValue*/) override { PrivIgnore(211); }
	void TeamRelay12(u32 /*aValue*/) override { PrivIgnore(212); }
	void TeamRelay13(u32 /*aValue*/) override { PrivIgnore(213); }
	void TeamRelay14(u32 /*aValue*/) override { PrivIgnore(214); }
	void TeamRelay15(u32 /*aValue*/) override { PrivIgnore(215); }
	void TeamRelay16(u32 /*aValue*/) override { PrivIgnore(216); }
	void Reserved217() override { PrivIgnore(217); }
	bool SpeedTreeStateChange(u8 /*aForestIndex*/, u16 /*aTreeIndexInForest*/, s16 /*aHeading*/, u8 /*aChangeFlags*/, u8 /*anExtraInfo*/) override { return PrivAnswer(218); }
	bool NukeGroundEffectBeforeJoin(f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*anInnerRadius*/, f32 /*anOuterRadius*/, s32 /*aHitEffectIndex*/, s32 /*aCraterBrushIndex*/) override { return PrivAnswer(219); }
	bool SetQrbState(const char* /*aModelName*/, const char* /*aStateName*/) override { return PrivAnswer(220); }
	bool ShowMinimapIcon(const char* /*anIconName*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aValue0*/, f32 /*aValue1*/, f32 /*aValue2*/) override { return PrivAnswer(221); }
	bool SetCameraFromScript(f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aLookAtX*/, f32 /*aLookAtY*/, f32 /*aLookAtZ*/) override { return PrivAnswer(222); }
	bool SetCameraSplineFromFileFromScript(const char* /*aFileName*/, s32 /*aSplineType*/, f32 /*aValue0*/, f32 /*aValue1*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aSecondX*/, f32 /*aSecondY*/, f32 /*aSecondZ*/) override { return PrivAnswer(223); }
	bool SetObjective(u32 /*anObjectiveHashName*/, u32 /*aTotalObjectiveCount*/, bool /*aHasNoPosFlag*/, s32 /*anOptionalVisualisationUnitId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, s32 /*anObjectiveState*/, s32 /*anObjectiveType*/) override { return PrivAnswer(224); }
	bool UpdateObjective(u32 /*anObjectiveHashName*/, u32 /*aNewObjectiveHashName*/, u32 /*anObjectiveCounter*/, bool /*aHasNoPosFlag*/, s32 /*anOptionalVisualisationUnitId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, s32 /*anObjectiveType*/) override { return PrivAnswer(225); }
	bool AddSubObjectiveMarker(u32 /*anObjectiveHashName*/, s32 /*anOptionalVisualisationUnitId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/) override { return PrivAnswer(226); }
	bool RemoveSubObjectiveMarker(u32 /*anObjectiveHashName*/, s32 /*aSubObjectiveId*/, bool /*anIsUnitPosFlag*/) override { return PrivAnswer(227); }
	bool ShowTimer(u8 /*aTimer*/, const char* /*aLocTextIdentifier*/, f32 /*aTime*/) override { return PrivAnswer(228); }
	bool AddSupportWeapons(u32 /*aSupportWeaponId*/) override { return PrivAnswer(229); }
	bool RemoveSupportWeapons(u32 /*aSupportWeaponId*/) override { return PrivAnswer(230); }
	bool ClearSupportWeapons() override { return PrivAnswer(231); }
	bool CutPathingHull(const TVNO_Hull& /*aHull*/, s32 /*aPathType*/) override { return PrivAnswer(232); }
	bool AddPathingHull(const TVNO_Hull& /*aHull*/, s32 /*aPathType*/) override { return PrivAnswer(233); }
	bool BurnForest(f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aRadius*/) override { return PrivAnswer(234); }
	bool SetDestructionCell(s32 /*aCellIndex*/, f32 /*aDestruction*/) override { return PrivAnswer(236); }
	bool ClearMapCycle() override { return PrivAnswer(237); }
	bool AddToMapCycle(u32 /*aMapIdLow*/, u32 /*aMapIdHigh*/) override { return PrivAnswer(238); }
	bool RemoveAllWarfilters() override { return PrivAnswer(239); }
	bool RequestSent(u32 /*aRequestType*/, u32 /*anId*/, u8 /*aCreator*/, f32 /*aTimeToLive*/, s32 /*anOptionalUnitId*/, f32 /*anOptionalX*/, f32 /*anOptionalZ*/, u32 /*anOptionalTacAidName*/, const char16_t* /*anOptionalString*/) override { return PrivAnswer(244); }
	bool RequestAccepted(u32 /*anId*/, u8 /*aPlayer*/) override { return PrivAnswer(245); }
	bool SetPlayerLANName(u8 /*aSlot*/, const char16_t* /*aName*/) override { return PrivAnswer(248); }
	void Reserved249(u32 /*aValue0*/, u32 /*aValue1*/, u32 /*aValue2*/) override { PrivIgnore(249); }
	void Reserved250(u32 /*aValue0*/, u32 /*aValue1*/) override { PrivIgnore(250); }
	void Reserved251(u32 /*aValue*/) override { PrivIgnore(251); }
	bool PropagatePCC(u32 /*anId*/, u32 /*aSequence*/, u8 /*aType*/, const char* /*aLocation*/) override { return PrivAnswer(254); }

private:
	static constexpr void PrivIgnore(u32 /*anOperation*/) {}
};

static_assert(PLG_ScriptPlayer::CountNoResultOperations() == 47, "the script player's operations without a result");
