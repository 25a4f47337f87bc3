// One computer player in one player slot of a match. To the game it is a
// player object like any other: it joins through the join commands (its AI
// root's first step), hears every game event through the player container
// and commands only through the command interface it was made with, which
// checks it as it checks a human. It owns its AI root (PL_CAI_AI), whose
// unit view its event handlers keep.
//
// A handler about a unit the bot has no AI unit for (an id at or above 512,
// or a unit it never heard of) answers false, and the player container then
// removes the bot from the match: every such answer is logged with the
// handler's name. SpawnerCantSetPayload answers false as well. The other
// events the AI does not use answer true and change nothing.
//
// Made by the bot container (PL_CAI_BotContainer), which deletes it; saved as
// a persistent object whose instance id is its slot (16 for slot 0, as id 0
// is no instance id), with one member: "myHomePosition" (2 f32, where the
// bot last dropped reinforcements, (-1, -1) before). Main thread only.
#pragma once

#include "PLCO_IPlayer.h"
#include "PLCO_Persistent.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <memory>
#include <vector>

class PLCO_IGame;
class PLCO_MissionInfo;
class PL_CAI_AI;
class PL_CAI_CommanderAI_Data;
class PL_CAI_BotContainer;
class PL_CAI_BaseTypeContainer;
class PL_CAI_InfluenceCellIndex;
class TVNO_BuildingTypeSet;
class PL_CAI_GameUnit;
struct PL_CAI_Simple_Zone;

class PL_AIPlayer : public PLCO_IPlayer, public PLCO_Persistent<PL_AIPlayer>
{
public:
	static constexpr const char* ourPersistentTypeName = "PL_AIPlayer";
	// The instance id of the bot of slot 0.
	static constexpr u32 ourSlotZeroId = 16;

	struct CreateArgs
	{
		PLCO_IGame* myGame = nullptr;
		// The match information: its player table and mission data.
		PLCO_MissionInfo* myMission = nullptr;
		const PLCO_TeamPair* myTeams = nullptr;
		u8 mySlot = 0;
		const char* myAIFile = nullptr;
		u32 myRole = 0;
		s32 mySkillLevel = 0;
		// The AI types of the match; null while the match has none.
		const PL_CAI_BaseTypeContainer* myTypes = nullptr;
		// The match's building types (the AI's building list); null: none.
		const TVNO_BuildingTypeSet* myBuildingTypes = nullptr;
		// The match's influence-cell index (the container's).
		const PL_CAI_InfluenceCellIndex* myInfluenceIndex = nullptr;
		// The skirmish AI definitions' platoon counts and the FPM flag.
		bool myFPMFlag = false;
		s32 myPlatoonCounts[4] = {4, 1, 1, 1};
		// The container, whose shared order lists a game-mode reset clears
		// (null: none).
		PL_CAI_BotContainer* myContainer = nullptr;
		// A campaign mission's computer player, which waits for the
		// mission script to switch it on; a custom match's bots (made from
		// the lobby's bot options) play from the start.
		bool myWaitForScriptFlag = false;
	};

	// The bot with its AI root; null (logged) when the root cannot be made.
	static PL_AIPlayer* Create(const CreateArgs& someArgs);
	static u32 GetInstanceIdForSlot(u8 aSlot) { return aSlot == 0 ? ourSlotZeroId : aSlot; }
	~PL_AIPlayer() override;

	const char* GetTypeName() const override { return ourPersistentTypeName; }

	PL_CAI_AI* GetAI() const { return myAI.get(); }
	// The match's influence-cell index the bot evaluates the map with.
	const PL_CAI_InfluenceCellIndex* GetInfluenceIndex() const { return myInfluenceIndex; }
	bool HasError() const { return myErrorFlag; }
	f32 GetHomeX() const { return myHomePosition[0]; }
	f32 GetHomeZ() const { return myHomePosition[1]; }
	// Once after a load, before the bot's first frame: its commander takes
	// the player's restored action points (the game does not send them
	// again).
	void TakeLoadedActionPoints();
	// Where the bot last dropped reinforcements (the spawn searches keep
	// its team's next drops away from it).
	void RecordDrop(f32 anX, f32 aZ)
	{
		myHomePosition[0] = anX;
		myHomePosition[1] = aZ;
	}
	s32 GetSkillLevel() const { return mySkillLevel; }
	// Clears its platoons' missions and disables its AI root (the bot stays).
	void Disable();
	// "ENABLED" or "DISABLED".
	const char* GetStatusText() const;

	// What a mission script asks of the bot (tvn.game). A point of a stripe
	// or a zone is (x, z) in world units; a zone is (x, z, radius).
	struct ScriptPoint
	{
		f32 myX = 0.0f;
		f32 myZ = 0.0f;
	};
	// The commander data's hold-line order of the stripes (each a list of
	// points), their width and the kill zones; false, logged, without a
	// stripe or with more than 29 points (a stripe counts its points + 1).
	bool HoldAreaLine(s32 aStance, const std::vector<std::vector<ScriptPoint>>& someStripes, f32 aStripeWidth,
		const std::vector<PL_CAI_Simple_Zone>& someKillZones, bool aSpreadOutFlag, bool aHeightAdvantageFlag, bool aFlankingFlag);
	// The commander data's hold-zone order around aCentre (null: none);
	// false without kill zones and centre.
	bool HoldZone(const std::vector<PL_CAI_Simple_Zone>& someKillZones, const PL_CAI_Simple_Zone* aCentre, s32 aStance);
	// The commander data's command-point area order at (x, z).
	bool HoldCommandPointArea(bool aFlag, f32 anX, f32 aZ);
	// The zones where the bot may use tactical aid; false for none.
	bool SetTAZones(const std::vector<PL_CAI_Simple_Zone>& someZones);
	// The AI root hides the victory location with that id from itself, or
	// shows it again; false when the root has no such zone.
	bool HideZone(s32 aZoneId);
	bool ShowZone(s32 aZoneId);
	// Uses the support weapon as this player and starts its cooldown
	// through the command interface; true only when the game takes both.
	bool DropTAUsingMeAsHost(u32 aSupportThingId, const QC_Vector3f& aTarget, const QC_Vector3f& aDirection);
	// The match's script debug list (the bot container's) holds the bot's
	// AI root; Enable adds it once, Disable removes it.
	bool IsScriptDebugOutputEnabled() const;
	void EnableScriptDebugOutput();
	void DisableScriptDebugOutput();

	// The events the bot handles.
	bool ChangeAP(s32 anAmount) override;
	bool ChangeHonors(f32 aDelta) override;
	bool ChangeRegrowth(s32 anAmount) override;
	bool AddApRegrowth(s32 anAmount) override;
	bool SetAP(s32 anAmount, s32 aRegrowth, f32 aHonors) override;
	bool SetMaxAP(s32 aMaxAP) override;
	bool SetCurrentAP(s32 anAmount) override;
	bool SendMatchReadyCheck() override;
	bool PlayerError(const char* aMessage) override;
	bool UpdateLOS(const PLCO_BitArray& aLOSSet) override;
	bool ProjectileStraightCreate(u32 anId, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16 aShooter, u16 aUnit) override;
	bool ProjectileBallisticCreate(u32 anId, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16 aShooter, u16 aUnit) override;
	bool ProjectileHomingUnitCreate(u32 anId, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16 aShooter, f32 aTrackFactor, u16 aTarget, u16 aUnit) override;
	bool ProjectileHomingTargetCreate(u32 anId, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16 aShooter, f32 aTrackFactor, f32 aTargetX, f32 aTargetY, f32 aTargetZ, u16 aUnit) override;
	bool AddCommandPoint(s32 aName, const char* aDefinition, f32 aX, f32 aY, f32 aZ, s32 aTeam, bool anIsCapturableFlag) override;
	bool AddPerimeterPoint(s32 aName, s32 aParent, f32 aX, f32 aY, f32 aZ, f32 aRadius, s32 aTeam) override;
	bool SetCommandPointCapturable(s32 aName, bool aCapturableFlag) override;
	bool SetCommandPointOwner(s32 aName, s32 aTeam) override;
	bool SetPerimeterPointOwner(s32 aName, s32 aTeam) override;
	bool SetCommandPointActive(s32 aName, bool anActiveFlag) override;
	bool AddCNMH_Zone(s32 aCommandPointName, s32 aCNMH_ZoneId, s32 aCNMH_Level) override;
	bool PlayerSetRole(u8 aSlot, s32 aRoleId) override;
	bool UnitCreate(u32 aPersistenceKey, u8 aPlayer, s32 aTeam, u16 aUnit, s32 aType, f32 aX, f32 aY, f32 aZ, f32 aHeading, s32 aCurrentHealth, s32 aCurrentFireBehaviour, f32 aCurrentExperience, u8 aNumShooters, s32 aSquadId, s32 aFortificationId, u8 aDirectFirePlayerSlot, bool anIsReplacementUnitFlag, s32 aSpawnSource) override;
	bool UnitRemove(u16 aUnit, bool anIsToBeReplacedBySpecialistFlag) override;
	bool UnitDestroy(u16 aUnit, u16 aKiller, u32 aKillerExperience, f32 aHitDirectionX, f32 aHitDirectionY, f32 aHitDirectionZ, f32 anExplosionForce) override;
	bool UnitFrame(u16 aUnit, f32 aX, f32 aY, f32 aZ, u8 aPackedHeading, u8 aPackedSpeed, u8 aStateFlags, u16 aTargetUnit, f32 aLookHeading,
		f32 aLookPitch, f32 aRoll, u8 aShooterCount, const PLCO_AimRecord* someAimRecords) override;
	bool UnitHealth(u16 aUnit, s32 aHealth, u8 aDirection) override;
	bool UnitSetOwner(u16 aUnit, u8 aPlayer) override;
	bool UnitSetTeam(u16 aUnit, s32 aTeam) override;
	bool MoverIsMoving(u16 aMover, f32 aX, f32 aY, f32 aZ, f32 aHeading, bool anAdvanceVisibleQueueFlag) override;
	bool MoverCantMove(u16 aMover, f32 aX, f32 aY, f32 aZ, f32 aHeading) override;
	bool MoverIsFollowing(u16 aMover, u16 aUnit) override;
	bool MoverCantFollow(u16 aMover, u16 aUnit) override;
	bool UnitStopped(u16 aUnit) override;
	bool UnitCantStop(u16 aUnit) override;
	bool ShooterIsAttacking_UnitList(u16 aShooter, u8 aCount, const u16* someTargets) override;
	bool ShooterIsAttacking_Unit(u16 aShooter, u16 aTargetUnit) override;
	bool ShooterIsAttacking_Pos(u16 aShooter, f32 aX, f32 aY, f32 aZ) override;
	bool ShooterCantAttack_UnitList(u16 aShooter, u8 aCount, const u16* someTargets) override;
	bool ShooterCantAttack_Unit(u16 aShooter, u16 aTargetUnit) override;
	bool ShooterCantAttack_Pos(u16 aShooter, f32 aX, f32 aY, f32 aZ) override;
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
	bool SupportThingUsed(u32 anId, f32 aX, f32 aY, f32 aZ, bool aFlag) override;
	bool SupportThingReady(u32 anId) override;
	bool SupportThingNotUsed(u32 anId) override;
	bool SupportThingSpawned(u32 anId, f32 aX, f32 aY, f32 aZ, u32 anUpgradeLevel, s32 aTeam, f32 aDirectionX, f32 aDirectionY, f32 aDirectionZ, bool aNoFeedbackFlag) override;
	bool SupportThingSpawnedDelayed(u32 anId, f32 aX, f32 aY, f32 aZ, u32 anUpgradeLevel, s32 aTeam, f32 aDirectionX, f32 aDirectionY, f32 aDirectionZ, f32 aTimeSinceCreation) override;
	bool UpdateBalanceFactor(f32 aFactor) override;
	bool AddAIUnitObjective(u16 aUnitId, s32 anObjective) override;
	bool CreateCloud(u32 aType, f32 aX, f32 aY, f32 aZ, f32 aHeading, f32 aTimeToLive, s32 aTeam) override;
	bool SpawnerAvailable(bool aNextDropAvailableFlag) override;
	bool SetGameModeData_Int(u8 aDataType, s32 aValue) override;
	bool DestroyUnitRelations_Unit(u16 aUnit) override;
	bool CreateBuildingRelation(u8 aType, u16 aUnit, s32 aBuilding) override;
	bool DestroyBuildingRelations_Unit(u16 aUnit) override;
	bool DestroyBuildingRelations(u8 aType, u16 aUnit, s32 aBuilding) override;
	bool DestroyUnitRelations(u8 aType, u16 aFirstUnit, u16 aSecondUnit) override;
	bool CreateUnitRelation(u8 aType, u16 aFirstUnit, u16 aSecondUnit) override;
	bool SpecialAbilityPending(u16 aUnitId, s32 aSpecialAbilityId) override;
	bool ResetSpecialAbility(u16 aUnitId, s32 aSpecialAbilityId, f32 aCooldownLeft) override;
	bool EnableSpecialAbility(u16 aUnitId, s32 aSpecialAbilityId) override;

	// The events the AI does not use.
	bool PlayerJoinedTeam(u8 /*aSlot*/, s32 /*aTeam*/, s32 /*aNumRemainingChanges*/) override { return true; }
	bool SpectatorJoinedTeam(u8 /*aSlot*/, s32 /*aTeam*/, u8 /*aSpectatorLos*/) override { return true; }
	bool MatchStarting(f32 /*anElapsedTime*/) override { return true; }
	// The ability's state changes with Pending, Reset and Enable only.
	bool SpecialAbilityStartProcessing(u16 /*aUnitId*/, s32 /*aSpecialAbilityId*/, f32 /*aMaxTime*/) override { return true; }
	bool SetPlayerReady(u8 /*aSlot*/) override { return true; }
	bool MakeVote(u8 /*aSlot*/, s32 /*aVote*/, u32 /*aValueUInt*/, s32 /*aValueInt*/, f32 /*aValueFloat*/, const char* /*aValueString*/) override { return true; }
	bool VoteEnded(s32 /*aVote*/, u32 /*aValueUInt*/, s32 /*aValueInt*/, f32 /*aValueFloat*/, const char* /*aValueString*/, bool /*aResultFlag*/) override { return true; }
	bool Vote(u8 /*aSlot*/, bool /*aVoteYesFlag*/) override { return true; }
	bool PlayerEntersGame(u8 /*aSlot*/, const PLCO_PlayerInfo& /*aRecord*/) override { return true; }
	bool PlayerLeavesGame(u8 /*aSlot*/, f32 /*anElapsedMissionTime*/) override { return true; }
	bool PlayerReceiveChat(const PLCO_PlayerInfo* /*aSender*/, const char16_t* /*aMessage*/, bool /*aTeamChatFlag*/) override { return true; }
	bool PlayerReceiveChatPrivate(const PLCO_PlayerInfo* /*aSender*/, const char16_t* /*aMessage*/) override { return true; }
	bool RequestStartingUnits() override { return true; }
	bool BlinkUnit(u16 /*aUnit*/, bool /*aBlinkOnOffFlag*/, f32 /*aBlinkTime*/, f32 /*aBlinkFreq*/) override { return true; }
	bool ResumeDispand(u16 /*aUnit*/) override { return true; }
	bool ProjectileStraightSupportCreate(u32 /*anId*/, s32 /*aSupportThing*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aVectorX*/, f32 /*aVectorY*/, f32 /*aVectorZ*/, u32 /*anUpgradeLevel*/) override { return true; }
	bool ProjectileBallisticSupportCreate(u32 /*anId*/, s32 /*aSupportThing*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aVectorX*/, f32 /*aVectorY*/, f32 /*aVectorZ*/, u32 /*anUpgradeLevel*/) override { return true; }
	bool ProjectileHomingSupportCreate_Position(u32 /*aProjectile*/, s32 /*aSupportThing*/, f32 /*aSourceX*/, f32 /*aSourceY*/, f32 /*aSourceZ*/, f32 /*aVectorX*/, f32 /*aVectorY*/, f32 /*aVectorZ*/, f32 /*aTrackFactor*/, f32 /*aTargetX*/, f32 /*aTargetY*/, f32 /*aTargetZ*/, u32 /*anUpgradeLevel*/) override { return true; }
	bool ProjectileHomingSupportCreate_Unit(u32 /*aProjectile*/, s32 /*aSupportThing*/, f32 /*aSourceX*/, f32 /*aSourceY*/, f32 /*aSourceZ*/, f32 /*aVectorX*/, f32 /*aVectorY*/, f32 /*aVectorZ*/, f32 /*aTrackFactor*/, u16 /*aUnit*/, u32 /*anUpgradeLevel*/) override { return true; }
	bool DestroyAllProjectiles() override { return true; }
	bool CreateGenericModelFromScript(const char* /*aModelFile*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aTimeToLive*/, f32 /*aDirectionX*/, f32 /*aDirectionY*/, f32 /*aDirectionZ*/, const char* /*aSoundSource*/, const char* /*aSplineFile*/, s32 /*anId*/) override { return true; }
	bool DeleteGenericModel(s32 /*anId*/) override { return true; }
	bool AntiProjectile(u32 /*aProjectile*/) override { return true; }
	bool SetRoundInfo(u32 /*aRound1Count*/, const f32* /*someRound1Times*/, u32 /*aRound2Count*/, const f32* /*someRound2Times*/) override { return true; }
	bool StartCNMH_Timer(s32 /*aZoneIndex*/, s32 /*aDropIndex*/) override { return true; }
	bool StartCNMH_Arrival(s32 /*aZoneIndex*/, s32 /*aDropIndex*/) override { return true; }
	bool StartCNMH_Delivery(s32 /*aZoneIndex*/, s32 /*aDropIndex*/) override { return true; }
	bool AbortCNMH(s32 /*aZoneIndex*/, s32 /*aDropIndex*/) override { return true; }
	bool UpdateCNMH_BuildPercentage(s32 /*aZoneIndex*/, s8 /*aPercentage*/, bool /*aContributingFlag*/) override { return true; }
	bool AddOffensiveFortificationPoint(f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, s32 /*anId*/, s32 /*anOffensiveId*/) override { return true; }
	bool OffensiveFortificationSetOwner(s32 /*aZoneIndex*/, u8 /*aPlayer*/) override { return true; }
	bool PlayerChooseRole(f32 /*aTime*/) override { return true; }
	bool BuildingCreate(s32 /*aName*/, s32 /*aTypeName*/, f32 /*aMinX*/, f32 /*aMinY*/, f32 /*aMinZ*/, f32 /*aMaxX*/, f32 /*aMaxY*/, f32 /*aMaxZ*/, s32 /*aRep*/, s32 /*aState*/, s32 /*aHealth*/, u32 /*aMaterial*/) override { return true; }
	// The building's health goes to the AI's building list (at 0 or below
	// the building is destroyed there); false for a building the list does
	// not hold (logged there).
	bool BuildingDamaged(s32 aName, s32 aHealth, s32 aState, bool aFlag) override;
	bool BuildingSetSlotState(s32 /*aBuildingName*/, s32 /*aRealSlotId*/, bool /*aWillOccupySlotFlag*/, u16 /*aUnit*/) override { return true; }
	bool PropDamaged(s32 /*aName*/, s32 /*aState*/, bool /*aCreateDeathEffectFlag*/) override { return true; }
	// A bridge of the bot container repaired (state 0) or destroyed (3) is
	// reported to it; other props and states are not the AI's concern.
	bool RepairablePropDamaged(s32 aName, s32 aState, s32 aHealth, s32 aFaction, bool aCreateDeathEffectFlag) override;
	bool DeployableCreate(s32 /*aName*/, u8 /*aPlayer*/, s32 /*aTypeName*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aHeading*/, s32 /*aHealth*/) override { return true; }
	bool DeployableDamaged(s32 /*aName*/, s32 /*aHealth*/) override { return true; }
	bool SpawnExplosion(f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aRadius*/, f32 /*aStrength*/, f32 /*anExplosionForce*/, f32 /*aForestDestroyRadius*/) override { return true; }
	bool SpawnExplosionWithCrater(f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aRadius*/, f32 /*aStrength*/, f32 /*anExplosionForce*/, f32 /*aForestDestroyRadius*/, u16 /*aCraterHitEffectIndex*/) override { return true; }
	bool StartUnitFrames() override { return true; }
	bool UnitSetImmovable(u16 /*aUnit*/, bool /*anImmovableFlag*/) override { return true; }
	bool SetState_Unit(u16 /*aUnit*/, s32 /*aStateName*/, f32 /*aTransitionTime*/) override { return true; }
	bool DivizizarLongMove(u16 /*aMover*/, f32 /*aX*/, f32 /*aZ*/) override { return true; }
	bool SendTATaunt(u8 /*aPlayerFrom*/, u8 /*aPlayerTaunted*/, u32 /*aTAId*/, u32 /*aSupportUpgradeLevel*/) override { return true; }
	bool SetDirectControlMode(u8 /*aSlot*/, u16 /*aUnit*/, bool /*anOnFlag*/) override { return true; }
	bool DirectControlReset(u16 /*aUnit*/) override { return true; }
	bool DirectControlSwitched(u8 /*aSlot*/, u16 /*aUnit*/) override { return true; }
	bool Reserved92(u16 /*aUnit*/) override { return true; }
	bool AddLOSArea(s32 /*anAreaId*/, s32 /*aTeam*/, f32 /*aX*/, f32 /*aZ*/, f32 /*aRadius*/, f32 /*aTargetX*/, f32 /*aTargetZ*/, f32 /*aTargetRadius*/, s32 /*aKind*/, f32 /*aTimeToDie*/) override { return true; }
	bool SetLOSAreaTimeToDie(s32 /*anAreaId*/, f32 /*aTimeToDie*/) override { return true; }
	bool ClearOrderQueue(u16 /*aUnit*/) override { return true; }
	bool MoverHalted(u16 /*aMover*/) override { return true; }
	bool MoverQueued(u16 /*aMover*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aHeading*/, f32 /*aSpeed*/) override { return true; }
	bool ShooterAcquiredTarget(u16 /*aShooter*/, u16 /*aTargetUnit*/) override { return true; }
	bool SwitchShooter(u16 /*aUnit*/, u8 /*aShooterNumber*/) override { return true; }
	bool ShooterQueuedAttack(u16 /*aShooter*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/) override { return true; }
	bool SpawnerSetPayload(u16 /*aSpawner*/) override { return true; }
	bool BridgeLayerIsBridge(u16 /*aUnit*/) override { return true; }
	bool UnitSetFireBehaviour(u16 /*aUnit*/, s32 /*aFireBehaviour*/) override { return true; }
	bool UnitSetMaxSpeedModifier(u16 /*aUnit*/, f32 /*aModifier*/) override { return true; }
	bool SupportThingFeedback(u32 /*anId*/, s32 /*aTeam*/) override { return true; }
	bool SupportThingMarker(u32 /*anEventId*/, u32 /*anId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, u32 /*anUpgradeLevel*/, s32 /*aTeam*/, f32 /*aDirectionX*/, f32 /*aDirectionY*/, f32 /*aDirectionZ*/, f32 /*aTime*/) override { return true; }
	bool SupportThingMarkerStopped(u32 /*anEventId*/) override { return true; }
	bool SupportMarkerSuccess(u32 /*anEventId*/, u32 /*anId*/) override { return true; }
	bool ResupplyBegin(u8 /*aPlayerId*/, u16 /*aSquadId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/) override { return true; }
	bool ResupplyReady(u16 /*aSquadId*/) override { return true; }
	bool ResupplyCanceled(u8 /*aPlayerId*/, u16 /*aSquadId*/) override { return true; }
	bool ResupplyFinished(u16 /*aSquadId*/) override { return true; }
	bool MapSignal(u8 /*aPlayer*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/) override { return true; }
	bool SetWeatherEffect(const char* /*aWeatherType*/) override { return true; }
	bool ShowSystemMessage(u8 /*aMessageCode*/, s32 /*anArgument*/, bool /*anIsPopupFlag*/, const char16_t* /*aTextArgument*/) override { return true; }
	bool ShowMessageBox(s32 /*aHashedMessageBoxId*/, s32 /*aMsgId*/, s32 /*aUnitId*/, f32 /*aWorldX*/, f32 /*aWorldY*/, f32 /*aWorldZ*/, bool /*aBlinkFlag*/) override { return true; }
	bool HideMessageBox(f32 /*aFadeTime*/) override { return true; }
	bool PurgeMessageBoxQueue() override { return true; }
	bool ShowPlayerGiveTANotification(u8 /*aFromSlot*/, u8 /*aToSlot*/, u16 /*aNumTA*/) override { return true; }
	bool PlayerShowTimedMessageBox2(const char* /*aTextName*/, f32 /*aTime*/, s32 /*aValue*/) override { return true; }
	bool PlayerShowAutomaticMessageBox2(const char* /*aTextName*/, s32 /*aValue*/) override { return true; }
	bool PlayerShowButtonMessageBox2(const char* /*aTextName*/, s32 /*aValue*/) override { return true; }
	bool PlayerPurgeMessageQueue2() override { return true; }
	bool ClientPythonCommand(const char* /*aFunctionName*/, const char* /*anArguments*/) override { return true; }
	bool UpdateTickSpeed(s32 /*aTickSpeed*/) override { return true; }
	bool TeamWins(s32 /*aTeam*/, u8 /*aType*/) override { return true; }
	bool SetScore(u8 /*aPos*/, s32 /*aPlayerScore*/) override { return true; }
	bool SetScoreAtGameEnd(u8 /*aPos*/, s32 /*aRoleId*/, s32 /*aTotalScore*/, u32 /*aCapturingScore*/, u32 /*aFortificationScore*/, u32 /*aTransportationScore*/, u32 /*aRepairScore*/, u32 /*aBridgeLayingScore*/, u32 /*aUnitDamageScore*/, u32 /*aTacticalAidScore*/, u32 /*aScoreRole0*/, u32 /*aScoreRole1*/, u32 /*aScoreRole2*/, u32 /*aScoreRole3*/) override { return true; }
	bool SetExperienceLevel(u16 /*aUnit*/, u8 /*aLevel*/) override { return true; }
	bool SpawnerDeployed(u8 /*aPlayerId*/, s32 /*aTeam*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aDirectionX*/, f32 /*aDirectionY*/, f32 /*aDirectionZ*/, u32 /*aPayloadCount*/, const u32* /*somePayloadTypes*/, f32 /*aTimeToDeployment*/, u32 /*aValue*/) override { return true; }
	bool SpawnerSetPosition(f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, u8 /*aPlayerId*/) override { return true; }
	bool RemoveAllSpawners() override { return true; }
	bool SpawnerSpawning() override { return true; }
	bool SpawnerSpawningDone(u32 /*aCount*/, const u16* /*someUnitIds*/) override { return true; }
	bool SetGameModeData_Float(u8 /*aDataType*/, f32 /*aValue*/) override { return true; }
	bool SetUnitPrisoner(u32 /*aUnit*/, bool /*aPrisonerFlag*/) override { return true; }
	bool StartGameLogic() override { return true; }
	bool StartGameTime() override { return true; }
	bool AddDeployementZone(const char* /*aZoneName*/) override { return true; }
	bool RemoveDeployementZone(const char* /*aZoneName*/) override { return true; }
	bool AddDeployementZoneToTeam(const char* /*aZoneName*/, s32 /*aTeam*/) override { return true; }
	bool RemoveDeploymentZoneFromTeam(const char* /*aZoneName*/, s32 /*aTeam*/) override { return true; }
	bool SetPauseState(bool /*aPausedFlag*/) override { return true; }
	bool StatusCheck() override { return true; }
	bool Error() override { return true; }
	void TeamRelay00(u32 /*aValue*/) override { }
	void TeamRelay01(u32 /*aValue*/) override { }
	void TeamRelay02(u32 /*aValue*/) override { }
	void TeamRelay03(u32 /*aValue*/) override { }
	void TeamRelay04(u32 /*aValue*/) override { }
	void TeamRelay05(u32 /*aValue*/) override { }
	void TeamRelay06(u32 /*aValue*/) override { }
	void TeamRelay07(u32 /*aValue*/) override { }
	void TeamRelay08(u32 /*aValue0*/, u32 /*aValue1*/, u32 /*aValue2*/) override { }
	void TeamRelay09(u32 /*aValue0*/, u32 /*aValue1*/, u32 /*aValue2*/) override { }
	void TeamRelay10(u32 /*aValue0*/, u32 /*aValue1*/, u32 /*aValue2*/) override { }
	void TeamRelay11(u32 /*aValue*/) override { }
	void TeamRelay12(u32 /*aValue*/) override { }
	void TeamRelay13(u32 /*aValue*/) override { }
	void TeamRelay14(u32 /*aValue*/) override { }
	void TeamRelay15(u32 /*aValue*/) override { }
	void TeamRelay16(u32 /*aValue*/) override { }
	void Reserved217() override { }
	bool SpeedTreeStateChange(u8 /*aForestIndex*/, u16 /*aTreeIndexInForest*/, s16 /*aHeading*/, u8 /*aChangeFlags*/, u8 /*anExtraInfo*/) override { return true; }
	bool NukeGroundEffectBeforeJoin(f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*anInnerRadius*/, f32 /*anOuterRadius*/, s32 /*aHitEffectIndex*/, s32 /*aCraterBrushIndex*/) override { return true; }
	bool SetQrbState(const char* /*aModelName*/, const char* /*aStateName*/) override { return true; }
	bool ShowMinimapIcon(const char* /*anIconName*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aValue0*/, f32 /*aValue1*/, f32 /*aValue2*/) override { return true; }
	bool SetCameraFromScript(f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aLookAtX*/, f32 /*aLookAtY*/, f32 /*aLookAtZ*/) override { return true; }
	bool SetCameraSplineFromFileFromScript(const char* /*aFileName*/, s32 /*aSplineType*/, f32 /*aValue0*/, f32 /*aValue1*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aSecondX*/, f32 /*aSecondY*/, f32 /*aSecondZ*/) override { return true; }
	bool SetObjective(u32 /*anObjectiveHashName*/, u32 /*aTotalObjectiveCount*/, bool /*aHasNoPosFlag*/, s32 /*anOptionalVisualisationUnitId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, s32 /*anObjectiveState*/, s32 /*anObjectiveType*/) override { return true; }
	bool UpdateObjective(u32 /*anObjectiveHashName*/, u32 /*aNewObjectiveHashName*/, u32 /*anObjectiveCounter*/, bool /*aHasNoPosFlag*/, s32 /*anOptionalVisualisationUnitId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, s32 /*anObjectiveType*/) override { return true; }
	bool AddSubObjectiveMarker(u32 /*anObjectiveHashName*/, s32 /*anOptionalVisualisationUnitId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/) override { return true; }
	bool RemoveSubObjectiveMarker(u32 /*anObjectiveHashName*/, s32 /*aSubObjectiveId*/, bool /*anIsUnitPosFlag*/) override { return true; }
	bool ShowTimer(u8 /*aTimer*/, const char* /*aLocTextIdentifier*/, f32 /*aTime*/) override { return true; }
	bool AddSupportWeapons(u32 /*aSupportWeaponId*/) override { return true; }
	bool RemoveSupportWeapons(u32 /*aSupportWeaponId*/) override { return true; }
	bool ClearSupportWeapons() override { return true; }
	bool CutPathingHull(const TVNO_Hull& /*aHull*/, s32 /*aPathType*/) override { return true; }
	bool AddPathingHull(const TVNO_Hull& /*aHull*/, s32 /*aPathType*/) override { return true; }
	bool BurnForest(f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aRadius*/) override { return true; }
	bool SetDestructionCell(s32 /*aCellIndex*/, f32 /*aDestruction*/) override { return true; }
	bool ClearMapCycle() override { return true; }
	bool AddToMapCycle(u32 /*aMapIdLow*/, u32 /*aMapIdHigh*/) override { return true; }
	bool RemoveAllWarfilters() override { return true; }
	// A teammate's request becomes a strategic-map order of the commander
	// data; a refused request is logged there and still answers true.
	bool RequestSent(u32 aRequestType, u32 anId, u8 aCreator, f32 aTimeToLive, s32 anOptionalUnitId, f32 anOptionalX, f32 anOptionalZ, u32 anOptionalTacAidName, const char16_t* anOptionalString) override;
	bool RequestAccepted(u32 anId, u8 aPlayer) override;
	bool SetPlayerLANName(u8 /*aSlot*/, const char16_t* /*aName*/) override { return true; }
	void Reserved249(u32 /*aValue0*/, u32 /*aValue1*/, u32 /*aValue2*/) override { }
	void Reserved250(u32 /*aValue0*/, u32 /*aValue1*/) override { }
	void Reserved251(u32 /*aValue*/) override { }
	bool PropagatePCC(u32 /*anId*/, u32 /*aSequence*/, u8 /*aType*/, const char* /*aLocation*/) override { return true; }

private:
	PL_AIPlayer(const CreateArgs& someArgs);
	[[nodiscard]] bool PrivInit(const CreateArgs& someArgs);
	// The AI unit of aUnit; null, with a line naming aHandler, when the bot
	// has none (the player container then removes the bot).
	PL_CAI_GameUnit* PrivUnit(u16 aUnit, const char* aHandler);
	bool PrivSetOrderRefused(u16 aUnit, bool aRefusedFlag, const char* aHandler);
	bool PrivSetMoving(u16 aUnit, bool aMovingFlag, const char* aHandler);
	bool PrivShot(u16 aUnit, const char* aHandler, f32 aX = 0.0f, f32 aY = 0.0f, f32 aZ = 0.0f);
	// The state of the unit's special ability whose id is anAbilityId.
	bool PrivSetAbility(u16 aUnit, s32 anAbilityId, s32 aState, const char* aHandler);
	// The commander data marks the support weapon with that id (false when
	// the match's catalogue has none).
	bool PrivMarkSupportWeapon(u32 anId, void (PL_CAI_CommanderAI_Data::*aMark)(u32));
	// The commander data's action points after a change of the player's.
	void PrivCopyAP(bool aLimitFlag);

	f32 myHomePosition[2] = {-1.0f, -1.0f};
	bool myLoadedAPPendingFlag = false;
	PLCO_MissionInfo* myMission;
	PLCO_IGame* myGame;
	const PL_CAI_BaseTypeContainer* myTypes;
	const PL_CAI_InfluenceCellIndex* myInfluenceIndex;
	std::unique_ptr<PL_CAI_AI> myAI;
	s32 mySkillLevel;
	PL_CAI_BotContainer* myContainer;
	bool myErrorFlag = false;
};
