// The match's player slots and the single road by which game events leave
// the simulation.
//
// Sixteen slots (0 to 15), each holding an owned PLG_Player record that
// points to the player's event interface, and apart from them the script
// player (slot 255). A slot is present when it holds a record, connected when
// the record is not disconnected, and active when connected and its active
// flag is set (bots at once, humans once they have finished loading).
//
// A fan-out calls one PLCO_IPlayer operation on every player it selects, in
// slot order; a player whose call fails is marked for removal with a reason
// naming the operation, receives PlayerError with it, and keeps receiving
// events until the next CheckPlayerStatus empties its slot. Removal is
// therefore two-phase: RemovePlayer only marks, CheckPlayerStatus removes, so
// code that walks the slots may always call the players it finds.
//
// The game tells the container what it needs of the match each step
// (MatchView). The player objects are not owned; the records are. The bot
// container (PL_AIPlayerContainer::ourInstance, null without computer
// players) is told of slots being vacated and freed and of units gone, and
// may put a bot into a freed slot.
//
// The container is persistent (one per match, id 1). A save keeps its own
// counters and timers, one "PLG_PlayerSlot" record per occupied slot (the
// slot's PLG_Player record and the match's values of the slot's player-table
// entry: in use, in game, team, spectator flag and mode, role, team changes
// left, administrator) and one "PLG_LeftPlayer" record per player who left.
// A container built while a save loads takes them back; the play mode then
// adds its player objects again (GetSlotsToRestore), and each one added to a
// saved slot gets its saved record back without any event.
// Main thread only.
#pragma once

#include "PLCO_IPlayer.h"
#include "PLCO_Persistent.h"
#include "PLCO_TeamPair.h"
#include "PLG_IPlayerContainerListener.h"
#include "PLG_Player.h"
#include "PLG_ScriptPlayer.h"
#include "QC_Debug.h"
#include "QC_Types.h"
#include "QC_Vector3.h"
#include "QVH_IPCCMessagingListener.h"
#include "TVNG_LOSAreaList.h"
#include "TVNO_DestructionGrid.h"
#include "TVNO_StatsManager.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TVNG_DifficultyModifiers;
struct PLCO_AimRecord;
class PLCO_PlayerInfo;
class PLCO_PlayerInfoTable;
class PLCO_UnitTypeSet;
class TVNO_Hull;
class TVNO_MapList;
class TVNO_Vote;

class PLG_PlayerContainer : public PLCO_Persistent<PLG_PlayerContainer>, public QVH_IPCCMessagingListener
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_PlayerContainer";

	enum : u32
	{
		NUM_SLOTS = 16,
		SCRIPT_SLOT = 255,
		// The two playing teams.
		TEAM_1 = 1,
		TEAM_2 = 2,
		PCC_ITEM_SIZE = 268,
		NUM_TEAM_RELAYS = 17,
		// Unit ids below this name units.
		MAX_UNIT_IDS = 512,
	};

	// What the container reads of the match; the game fills it before it
	// runs the container's checks.
	struct MatchView
	{
		bool myHostedFlag = false;
		bool mySinglePlayerFlag = false;
		bool myGameModeRunningFlag = false;
		bool myGameModeOverFlag = false;
		bool myGameEndedFlag = false;
		bool myMatchStartedFlag = false;
		f32 myMatchStartTime = 0.0f;
		f32 myElapsedTime = 0.0f;
		f32 myNow = 0.0f;
		f32 myIdleKickTime = 0.0f;
		// Chat flood control on a host: lines counted within the window
		// (seconds), the most lines allowed (below 0: no control) and the
		// mute time (seconds).
		s32 myChatFloodWindow = 0;
		s32 myChatFloodMaxLines = -1;
		s32 myChatFloodMuteTime = 0;
		// Bit n set: the player of slot n owns a unit.
		u16 myUnitOwnerSlots = 0;
		// On a host a human whose friendly-fire penalty exceeds this is
		// kicked; below 0: never.
		s32 myFriendlyFireKickScore = -1;
		// The tactical-aid points a unit score earns (its amount times the
		// score's own factor) are multiplied by this (the mission script
		// sets it; never below 0).
		f32 myUnitScoreToTAMultiplier = 1.0f;
	};

	// A player who left the match.
	struct LeftPlayer
	{
		s32 myProfileId = 0;
		std::u16string myName;
		s32 myTeam = 0;
	};

	explicit PLG_PlayerContainer(PLCO_PlayerInfoTable& aPlayerTable);
	~PLG_PlayerContainer() override;
	PLG_PlayerContainer(const PLG_PlayerContainer&) = delete;
	PLG_PlayerContainer& operator=(const PLG_PlayerContainer&) = delete;

	MatchView myMatch;
	// The match's statistics (not owned); a leaving player's record is
	// archived there. Null: no statistics are kept.
	TVNO_StatsManager* myStats = nullptr;
	// Set when reinforcement drops are announced to every player.
	bool myShowAllDropshipsFlag = false;
	// The match's map list (not owned): a new player learns it as the map
	// cycle. Null: an empty cycle.
	const TVNO_MapList* myMapList = nullptr;
	// The match's unit types (not owned): the spawners' saved payloads name
	// them.
	const PLCO_UnitTypeSet* myUnitTypes = nullptr;
	// The match's difficulty modifiers (not owned): the tactical aid and the
	// action points a player gains are scaled by its rates. Null: neutral.
	const TVNG_DifficultyModifiers* myDifficultyModifiers = nullptr;
	// Ends the game; called when the player of slot 0 of a game that is not
	// a network host leaves (the local player of a single-player game or a
	// replay).
	std::function<void()> myEndGame;

	// Slots
	// ------------------------------------------------------------------

	// Persistence: the slot and left-player records described above.
	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;
	// Bit n set: the loaded save held a player in slot n that has not been
	// added again yet.
	u16 GetSlotsToRestore() const { return mySlotsToRestore; }

	// Creates the script player's record (value 1, active); true when it
	// exists afterwards.
	bool CreateScriptPlayerRecord();
	// Puts a new record for aPlayer into its slot (255: the script player's
	// record). Every other active player receives PlayerEntersGame, the new
	// player ClearMapCycle and one AddToMapCycle per map of the map list; a
	// bot is active at once. Null (logged) for a slot
	// above 15 or an occupied slot.
	PLG_Player* AddPlayer(PLCO_IPlayer* aPlayer, s32 aValue = 0);
	// Marks aPlayer for removal with aReason; see the class comment. A kick
	// (aKickFlag) is an orderly exit and sends no PlayerError.
	void RemovePlayer(PLCO_IPlayer* aPlayer, bool aKickFlag, const char* aReason);
	// The same for the player of a present slot.
	void RemovePlayer(u32 aSlot, const char* aReason, bool aKickFlag);
	// Empties every connected slot marked for removal; false when a removal
	// failed or the single-player game must shut down.
	[[nodiscard]] bool CheckPlayerStatus();
	// Kicks the humans who have been idle longer than the idle limit.
	void RemoveIdlePlayers();
	// The automatic team balancing: a countdown of 10 s announced each whole
	// second, then the lowest-scoring eligible human of the larger team is
	// moved (aMove) and the next check waits 5 s.
	// aMove moves a player to a team with the game's team-join and role
	// commands.
	void BalanceTeams(const std::function<void(PLCO_IPlayer&, s32)>& aMove);
	void KickByVote(PLCO_IPlayer* aPlayer);
	// The player is told the ban time and aReason and leaves (a kick); on a
	// network host a ban of some minutes also bans the player's address
	// through the host's client connections.
	void KickBanByVote(PLCO_IPlayer* aPlayer, s32 aMinutes, const char* aReason);
	// Sets the match-ready flag when permitted; removes the player otherwise.
	void CheckMatchReady(PLG_Player& aRecord);

	// Queries
	// ------------------------------------------------------------------

	PLG_Player* FindPlayer(const PLCO_IPlayer* aPlayer) const;
	// The statistics of aRecord's slot; null when none are kept.
	TVNO_StatsManager::Stats* StatsOf(const PLG_Player& aRecord) const;
	// Slot of aPlayer among the present slots, or NUM_SLOTS when it holds none.
	u32 FindSlot(const PLCO_IPlayer* aPlayer) const;
	// 255 gives the script player's record, 0 to 15 a slot's; else null.
	PLG_Player* GetPlayerRecord(u32 aSlot) const;
	PLG_Player* GetSlot(u32 aSlot) const { return aSlot < NUM_SLOTS ? mySlots[aSlot] : nullptr; }
	PLCO_IPlayer* GetConnectedPlayer(u32 aSlot) const { return IsConnected(aSlot) ? mySlots[aSlot]->myPlayer : nullptr; }
	bool IsPresent(u32 aSlot) const { return aSlot < NUM_SLOTS && mySlots[aSlot]; }
	bool IsConnected(u32 aSlot) const { return IsPresent(aSlot) && !mySlots[aSlot]->myDisconnectedFlag; }
	bool IsActive(u32 aSlot) const { return IsConnected(aSlot) && mySlots[aSlot]->myActiveFlag; }
	bool IsLeavePending(u32 aSlot) const { return IsPresent(aSlot) && mySlots[aSlot]->myLeavePending; }
	// The table record of a slot, null for an index outside the table.
	PLCO_PlayerInfo* GetRecord(u32 aSlot) const;
	u32 CountPresent() const;
	u8 CountConnectedPlayers() const;
	u32 CountSpectators() const;
	u32 CountHumans() const;
	bool HasActiveHuman() const;
	void CountCommand(const PLCO_IPlayer* aPlayer, u32 aKind);
	const std::vector<LeftPlayer>& GetLeftPlayers() const { return myLeftPlayers; }
	bool IsSinglePlayerShutdown() const { return mySinglePlayerShutdownFlag; }
	bool IsBalanceCountdownRunning() const { return myBalanceCountdownFlag; }
	PLG_ScriptPlayer& GetScriptPlayer() { return myScriptPlayer; }
	TVNO_DestructionGrid& GetDestructionGrid() { return myDestructionGrid; }
	PLCO_PlayerInfoTable* GetPlayerTable() const { return myPlayerTable; }
	// The line-of-sight areas and the teams' visibility sets.
	TVNG_LOSAreaList& GetLOSAreas() { return myLOSAreas; }
	const TVNG_LOSAreaList& GetLOSAreas() const { return myLOSAreas; }
	// Whether the units of a slot's player see for their team: a present
	// slot (or the script player's record, 255) not about to leave.
	bool IsSeeingSlot(u32 aSlot) const;

	// Fan-outs to every active player
	// ------------------------------------------------------------------

	void StartGameLogic();
	void StartGameTime();
	// Each active player is told once, with the seconds of the countdown
	// already gone.
	void MatchStarting(f32 anElapsedTime);
	void SetGameModeData(u8 anItem, s32 aValue);
	void SetGameModeData(u8 anItem, f32 aValue);
	void PlayerEntersGame(u32 aSlot);
	void PlayerJoinedTeam(u32 aSlot, s32 aTeam);
	void SetPlayerReady(u32 aSlot);
	void TeamWins(s32 aTeam, u8 aType);
	void UnitSetTeam(u16 aUnit, s32 aTeam);
	void UnitSetMaxSpeedModifier(u16 aUnit, f32 aModifier);
	void UnitSetFireBehaviour(u16 aUnit, s32 aBehaviour);
	void UnitStopped(u16 aUnit);
	void ResumeDispand(u16 aUnit);
	void MoverHalted(u16 aMover);
	void SwitchShooter(u16 aUnit, u8 aShooter);
	void SetState_Unit(u16 aUnit, s32 aState, f32 aTransitionTime);
	void AntiProjectile(u32 aProjectile);
	void SetCommandPointCapturable(s32 aName, bool aCapturableFlag);
	void SetCommandPointOwner(s32 aName, s32 aTeam);
	void SetPerimeterPointOwner(s32 aName, s32 aTeam);
	void SetCommandPointActive(s32 aName, bool anActiveFlag);
	void StartCNMH_Timer(s32 aZone, s32 aDrop);
	void StartCNMH_Arrival(s32 aZone, s32 aDrop);
	// UpdateCNMH_BuildPercentage to the active players whose table entry is
	// of aTeam; each learns whether it contributes (aContributes, asked per
	// player; none when empty).
	void UpdateCNMH_BuildPercentage(s32 aZone, s8 aPercentage, s32 aTeam, const std::function<bool(const PLCO_IPlayer&)>& aContributes);
	void StartCNMH_Delivery(s32 aZone, s32 aDrop);
	void AbortCNMH(s32 aZone, s32 aDrop);
	void CreateUnitRelation(u8 aType, u16 aFirstUnit, u16 aSecondUnit);
	void DestroyUnitRelations_Unit(u16 aUnit);
	void DestroyUnitRelations(u8 aType, u16 aFirstUnit, u16 aSecondUnit);
	void DestroyBuildingRelations_Unit(u16 aUnit);
	void SetServerAdmin(u8 aSlot, bool anAdminFlag);
	void BotModeChanged(u32 aMode);
	void SetDirectControlMode(u8 aSlot, u16 aUnit, bool anOnFlag);
	void SendTATaunt(u8 aFrom, u8 aTaunted, u32 aTAId, u32 anUpgradeLevel);
	void SetWeatherType(const char* aWeatherType);
	void AddDeploymentZone(const char* aZone);
	void RemoveDeploymentZone(const char* aZone);
	void AddDeploymentZoneToTeam(const char* aZone, s32 aTeam);
	void RemoveDeploymentZoneFromTeam(const char* aZone, s32 aTeam);
	// Side aSide (0 or 1) loses the deployment zone aZone: each present
	// record of that side whose own drop is pending is marked so that the
	// drop lands without the zone test; then the zone is taken from the side
	// and every active player is told (PLG_PlayerContainerZones.cpp).
	void LoseDeploymentZone(const char* aZone, s32 aSide);
	// UpdateTickSpeed with each player's team's value (team 2's for a
	// teamless spectator); only once the match has started.
	void UpdateTick(s32 aTeam1Value, s32 aTeam2Value);
	// UpdateBalanceFactor with each player's team's value.
	void UpdateDominationBalance(f32 aTeam1Value, f32 aTeam2Value);
	// The joiner's slot, team and line-of-sight mode to every active player.
	void SpectatorJoinedTeam(u32 aSlot, s32 aTeam);
	void UnitHealth(u16 aUnit, s32 aHealth, u8 aDirection);
	void UnitRemove(u16 aUnit, bool aReplacedFlag);
	void ShowSystemMessage(const char16_t* aText);
	void NotifyRankedChange(bool aRankedFlag);
	void ReportStartUnitFrames();
	void SpawnExplosion(f32 aX, f32 aY, f32 aZ, f32 aRadius, f32 aStrength, f32 aForce, f32 aForestDestroyRadius);
	// An explosion that left the crater of hit effect aCraterHitEffectIndex.
	void SpawnExplosionWithCrater(f32 aX, f32 aY, f32 aZ, f32 aRadius, f32 aStrength, f32 aForce, f32 aForestDestroyRadius,
		u16 aCraterHitEffectIndex);
	// UpdateBalanceFactor with each player's team's share of the sum and
	// UpdateTickSpeed (aTick for team 1, -aTick for team 2); nothing when the
	// sum is 0.
	void UpdateBalance(f32 aTeam1Value, f32 aTeam2Value, s32 aTick);
	// SetAP with each team's initial AP and room to its maximum.
	void ResetAP(const s32 someInitialAP[2], const s32 someMaxAP[2]);
	// A unit describes itself (UnitCreate) and sends its frame data.
	// The unit describes itself to every player (aReport is the unit's
	// PLG_Unit::SendUnitCreate); a player whose report fails is removed.
	void ReportCreation(const std::function<bool(PLCO_IPlayer&)>& aReport);

	// The places of the listeners, in the order they are called.
	enum ListenerPlace : u32
	{
		LISTENER_PROJECTILES,
		LISTENER_UNITS,
		LISTENER_CLOUDS,
		NUM_LISTENERS,
	};
	// Puts aListener in aPlace (null empties it). A listener empties its
	// place before it goes.
	void SetListener(ListenerPlace aPlace, PLG_IPlayerContainerListener* aListener) { myListeners[aPlace] = aListener; }
	PLG_IPlayerContainerListener* GetListener(ListenerPlace aPlace) const { return myListeners[aPlace]; }
	// Every player gets the unit's frame of this step (made once, the same
	// for every player); a player whose frame fails is removed.
	void UnitFrame(u16 aUnit, f32 aX, f32 aY, f32 aZ, u8 aPackedHeading, u8 aPackedSpeed, u8 aStateFlags, u16 aTargetUnit,
		f32 aLookHeading = 0.0f, f32 aLookPitch = 0.0f, f32 aRoll = 0.0f, u8 aShooterCount = 0, const PLCO_AimRecord* someAimRecords = nullptr);
	// The kill is booked first: a unit of a team (not 0) whose last attacker
	// (aLastAttacker, NUM_SLOTS or above for none) is of another team gives
	// that attacker a kill; nothing is booked once the game mode is over.
	void UnitDestroy(u16 aUnit, u16 aKiller, u32 aKillerExperience, f32 aHitDirectionX, f32 aHitDirectionY,
		f32 aHitDirectionZ, f32 anExplosionForce, u32 aLastAttacker, s32 aUnitTeam);
	void UnitSetOwner(u16 aUnit, u8 aPlayer);
	void ProjectileStraightCreate(u32 anId, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16 aShooter, u16 aUnit);
	void ProjectileBallisticCreate(u32 anId, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16 aShooter, u16 aUnit);
	void ProjectileHomingUnitCreate(u32 anId, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16 aShooter,
		f32 aTrackFactor, u16 aTarget, u16 aUnit);
	void ProjectileHomingTargetCreate(u32 anId, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16 aShooter,
		f32 aTrackFactor, f32 aTargetX, f32 aTargetY, f32 aTargetZ, u16 aUnit);
	void ProjectileStraightSupportCreate(u32 anId, s32 aSupportThing, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY,
		f32 aVectorZ, u32 anUpgradeLevel);
	void ProjectileBallisticSupportCreate(u32 anId, s32 aSupportThing, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY,
		f32 aVectorZ, u32 anUpgradeLevel);
	void ProjectileHomingSupportCreate_Unit(u32 anId, s32 aSupportThing, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY,
		f32 aVectorZ, f32 aTrackFactor, u16 aUnit, u32 anUpgradeLevel);
	// Results ignored.
	void DestroyAllProjectiles();
	// aTimeToLive: what is left of the cloud's life.
	void CreateCloud(u32 aType, f32 aX, f32 aY, f32 aZ, f32 aHeading, f32 aTimeToLive, s32 aTeam);
	// Cancels the pending drops of every active record and of the script
	// player's, then RemoveAllSpawners to every active player.
	void CancelAllSpawners();
	// Slot 0's pending drops deploy at once (when active), then
	// RemoveAllSpawners to the player of slot 0 only; false when slot 0 is
	// empty.
	bool FlushAllSpawners();
	// Resets every active record's own spawner, then SpawnerAvailable(true)
	// to every active player; results ignored.
	void ResetSpawnerAvailability();
	// Blink on, 6 s long, every 0.5 s; results ignored.
	void BlinkUnit(u16 aUnit);
	// Two empty texts and the next generic-model id are appended; the id is
	// used up once for all players. Results ignored.
	void CreateGenericModelFromScript(const char* aModelFile, f32 aX, f32 aY, f32 aZ, f32 aTimeToLive, f32 aDirectionX,
		f32 aDirectionY, f32 aDirectionZ);
	void AddCommandPoint(s32 aName, const char* aDefinition, f32 aX, f32 aY, f32 aZ, s32 aTeam, bool aCapturableFlag);
	void AddPerimeterPoint(s32 aName, s32 aParent, f32 aX, f32 aY, f32 aZ, f32 aRadius, s32 aTeam);
	void AddCNMH_Zone(s32 aCommandPointName, s32 aZoneId, s32 aLevel);
	void OffensiveFortificationSetOwner(s32 aZone, u8 anOwnerSlot);
	void SetShooterAmmoType(u16 aUnit, u16 aShooter, u32 anAmmoName);
	void CreateBuildingRelation(u8 aType, u16 aUnit, s32 aBuilding);
	// aUnit 512: no unit; aBuilding 0: no building.
	void DestroyBuildingRelations(u8 aType, u16 aUnit, s32 aBuilding);
	// DirectControlSwitched.
	void SwitchedDirectControlUnit(u8 aSlot, u16 aUnit);
	// Notices whose results are ignored.
	void RepairablePropDamaged(s32 aName, s32 aState, s32 aHealth, s32 aFaction, bool aDeathEffectFlag);
	void PropDamaged(s32 aName, s32 aState, bool aDeathEffectFlag);
	// The navigation mesh changes, to the active players that want them
	// (PLCO_IPlayer::NeedsPathingUpdates); results ignored.
	void CutPathingHull(const TVNO_Hull& aHull, s32 aPathType);
	void AddPathingHull(const TVNO_Hull& aHull, s32 aPathType);
	void BurnForest(f32 aX, f32 aY, f32 aZ, f32 aRadius);
	void BuildingDamaged(s32 aName, s32 aHealth, s32 aState, bool aFlag);
	void BuildingSetSlotState(s32 aBuilding, s32 aSlot, bool anOccupyFlag, u16 aUnit);
	void SetRoundInfo(u32 aRound1Count, const f32* someRound1Times, u32 aRound2Count, const f32* someRound2Times);
	void AddScriptEvent(s32 anEvent, s32 anInstance);
	void SetCoreSystemState(u8 aSystem, s32 aState);
	void RemoveAllWarfilters();
	void BridgeLayerWillLayBridge(u16 aUnit, f32 aHeading, f32 aX, f32 aY, f32 aZ);
	void BridgeLayerWillRemoveBridge(u16 aUnit);
	void SetExperienceLevel(u16 aUnit, u8 aLevel);
	// Line of sight (results ignored but for UpdateLOS): an area to every
	// active player when its team is 0, else to that team's players.
	void AddLOSArea(const TVNG_LOSAreaList::Area& anArea);
	void SetLOSAreaTimeToDie(s32 anAreaId, f32 aTimeLeft, s32 aTeam);
	// Each active player gets the set of its team (someTeamSets by team
	// index; an empty set for a player of neither team); a spectator gets,
	// by its line-of-sight mode, an empty set (0), every unit (2) or its
	// team's set (any other). A false answer removes the player.
	void UpdateLOS(const PLCO_BitArray* someTeamSets);
	// A deployable placed, or removed (told as DeployableDamaged with health
	// 0); a false answer removes the player.
	// anOwner null: a deployable of no player. aTypeName is the deployable
	// type's name, aHeading radians.
	void DeployableCreate(s32 anObjectId, const PLCO_IPlayer* anOwner, s32 aTypeName, const QC_Vector3f& aPosition, f32 aHeading,
		s32 aHealth);
	void DeployableRemoved(s32 anObjectId);
	// Returns the next generic-model id and counts it as used.
	s32 NextGenericModelId() { return myNextGenericModelId++; }

	// Scores
	// ------------------------------------------------------------------

	enum : s32
	{
		// Unit type index arguments of the score adders: the score was not
		// made by a unit, or by a unit that scores nothing.
		NO_UNIT = -1,
		UNSCORED_UNIT = -2,
		// The statistics' unit type index of scores no unit made.
		SUPPORT_UNIT_TYPE = 199,
		// Squad id argument of the score adders: no unit's squad gains
		// experience.
		NO_SQUAD = 0,
	};
	// A unit of a list that shares a score.
	struct ScoredUnit
	{
		u32 myOwnerSlot;
		s32 myTypeIndex;
		s32 mySquadId;
	};

	// Changes the honors of aRecord's player by anAmount; a gain is also
	// booked as tactical-aid points earned, no more than the room left below
	// the maximum honors (when that is 0 or more), except for the script
	// player or once the game mode is over. The player's own answer.
	bool ChangeHonors(PLG_Player& aRecord, f32 anAmount);
	// The score adders: nothing once the game mode is over or for the script
	// player; an error for a null player (silently ignored by
	// AddHealingScore) or one without a table record. Each adds anAmount to
	// its category of the player's record, gives anAmount x aFactor honors
	// and books the statistics under the player's role. The amount is also
	// given as experience to every unit of aSquadId, the acting unit's squad
	// (NO_SQUAD: none).
	// Damage: a spectator scores nothing; a support weapon's damage
	// (aSupportIndex 0 or more) gives no honors and counts as tactical-aid
	// score.
	void AddDamageScore(PLCO_IPlayer* aPlayer, f32 anAmount, s32 aSupportIndex, s32 aUnitTypeIndex, s32 aSquadId, f32 aFactor);
	void AddHealingScore(PLCO_IPlayer* aPlayer, f32 anAmount, s32 aUnitTypeIndex, s32 aSquadId, f32 aFactor);
	void AddTransportationScore(PLCO_IPlayer* aPlayer, f32 anAmount, s32 aUnitTypeIndex, s32 aSquadId, f32 aFactor);
	void AddBridgeLayingScore(PLCO_IPlayer* aPlayer, f32 anAmount, s32 aUnitTypeIndex, s32 aSquadId, f32 aFactor);
	// Fortification and capturing: the statistics share anAmount equally
	// among the listed units the player owns, and each such unit's squad
	// gains that unit's share as experience.
	void AddFortificationScore(PLCO_IPlayer* aPlayer, f32 anAmount, f32 aFactor, const ScoredUnit* someUnits, u32 aCount);
	void AddZoneScore(PLCO_IPlayer* aPlayer, f32 anAmount, f32 aFactor, const ScoredUnit* someUnits, u32 aCount);
	// A unit's damage to its own side (aSupportIndex below 0) raises the
	// friendly-fire penalty; on a host a human past the kick score is told
	// and kicked.
	void AddFriendlyFireScore(PLCO_IPlayer* aPlayer, f32 anAmount, s32 aSupportIndex);

	// Votes (results ignored)
	// ------------------------------------------------------------------

	// The players whom aVote concerns (those who may vote in it) learn of a
	// vote started by aVoter; null or an unknown voter is the server (255).
	// The vote's float travels as its whole part.
	void MakeVote(TVNO_Vote& aVote, const PLCO_IPlayer* aVoter);
	void MakeServerVote(TVNO_Vote& aVote) { MakeVote(aVote, nullptr); }
	void VoteEnded(s32 aVote, u32 aValueUInt, s32 aValueInt, f32 aValueFloat, const char* aValueString, bool aResultFlag);
	// aPlayer's ballot, with its slot; nothing for a player without a slot.
	void Vote(const PLCO_IPlayer* aPlayer, bool aVoteYesFlag);

	// Scores (results ignored)
	// ------------------------------------------------------------------

	// Once the current time is past the next broadcast: every active slot's
	// SetScore(slot, total score) to every active player, and the next
	// broadcast a quarter second later.
	void DivizizarScores();
	// The end-of-match scores: one SetScoreAtGameEnd per connected slot, to
	// every active player (aSlot -1) or to aSlot's active player. A role's
	// score sums each of its statistics cells rounded down; the total is the
	// four first roles' scores plus that of the last role with the
	// single-player or FPM flag. A slot without statistics reports 0 for them.
	void ReportPlayerStats(s32 aSlot);
	// Counts a kill for aPlayer's record (not the script player's); nothing
	// once the game mode is over, an error for a null player or one without a
	// table record.
	void AddKill(const PLCO_IPlayer* aPlayer);

	// Teams (PLG_PlayerContainerTeams.cpp)
	// ------------------------------------------------------------------

	// A team and the value it wins with.
	struct TeamValue
	{
		s32 myTeam;
		s32 myValue;
	};

	// The slot index under which aPlayer is told to others: its slot, 255
	// for the script player, NUM_SLOTS when it holds no slot.
	u8 SlotIndexOf(const PLCO_IPlayer& aPlayer) const;
	// PlayerSetRole(aPlayer's slot index, aRole) to the active players on
	// aPlayer's team.
	void SetRole(PLCO_IPlayer* aPlayer, s32 aRole);
	// Team relay aRelay (0 to 16) of aSender's values to the active players
	// on its team; most relays skip the sender. Relays 8 to 10 carry three
	// values, the others the first. Nothing for a sender without a slot or
	// a relay out of range.
	void TeamRelay(PLCO_IPlayer* aSender, u32 aRelay, const u32 someValues[3]);
	// The team the game modes name the winner at time-out: of the two
	// playing teams that have an active player, the first with the larger
	// per-team word; team 0 with value 0 when neither has one.
	TeamValue GetBestTeam() const;

	// Fan-outs with their own recipients
	// ------------------------------------------------------------------

	// Connected players, active or not.
	void SetPauseState(bool aPausedFlag);
	// The one connected slot of aPlayer.
	void AddAdditionalUnitType(PLCO_IPlayer* aPlayer, u32 aValue);
	void RemoveAdditionalUnitType(PLCO_IPlayer* aPlayer, u32 aValue);
	// The active player of aSlot.
	void ResupplyFinished(u32 aSlot, u16 aSquad);
	void ResupplyReady(u32 aSlot, u16 aSquad);
	// Results ignored.
	void SupportThingMarker(u32 aSlot, u32 anEventId, u32 anId, f32 aX, f32 aY, f32 aZ, u32 anUpgradeLevel, s32 aTeam,
		f32 aDirectionX, f32 aDirectionY, f32 aDirectionZ, f32 aTime);
	// Active players of aTeam; the squad's position.
	void ResupplyBegin(s32 aTeam, u8 aPlayer, u16 aSquad, f32 aX, f32 aY, f32 aZ);
	// Active players of aTeam, with a total count of 0, a position and
	// visualisation unit -1; results ignored.
	void SetObjective(s32 aTeam, u32 anObjective, f32 aX, f32 aY, f32 aZ, s32 aState, s32 aType);
	// Active players on the sender's team, with the sender's slot.
	void PlayerSetESLFreeRole(PLCO_IPlayer* aSender, bool aFreeRoleFlag);
	// The sender and the active players of aUnitTeam (the unit's team; a
	// unit id of 512 or more has none), with the unit's ground target.
	void DivizizarLongMove(const PLCO_IPlayer* aSender, u16 aUnit, s32 aUnitTeam, f32 aX, f32 aZ);
	// Every active player; only the owner of the mover (slot anOwnerSlot) is
	// given the destination, the others (0, 0, 0).
	void MoverIsMoving(u32 anOwnerSlot, u16 aMover, f32 aX, f32 aY, f32 aZ, f32 aHeading, bool anAdvanceQueueFlag);
	// Active players of aTeam.
	void ResupplyCanceled(s32 aTeam, u8 aPlayer, u16 aSquad);
	// Active players on the sender's team.
	void MapSignal(PLCO_IPlayer* aSender, f32 aX, f32 aY, f32 aZ);
	// Active players of aTeam, every active player when the show-all flag
	// is set, and spectators who see everything.
	void SetDropImminent(s32 aTeam, u8 aSlot, f32 aX, f32 aY, f32 aZ, f32 aDirectionX, f32 aDirectionY, f32 aDirectionZ,
		u32 aPayloadCount, const u32* somePayloadTypes, f32 aTimeToDeployment);
	// Active players except aSlot.
	void SupportThingFeedback(u32 aSlot, u32 anId, s32 aTeam);
	// A support weapon fired by aTeam: with anOwnSideFlag the active players
	// of aTeam and the spectators who see everything, else every other
	// active player; results are ignored.
	void SupportThingSpawnedDelayed(u32 anId, f32 aX, f32 aY, f32 aZ, u32 anUpgradeLevel, f32 aDirectionX, f32 aDirectionY,
		f32 aDirectionZ, f32 aTimeSinceCreation, s32 aTeam, bool anOwnSideFlag);
	// Active players on the giver's team; nothing for an amount of 0 or when
	// a record is not active.
	void ShowPlayerGiveTANotification(u32 aGiverSlot, u32 aReceiverSlot, u16 anAmount);
	// Every active player, or the active players on the sender's team. On a
	// host a muted sender's line, or a line past the flood limit (which mutes
	// the sender), reaches nobody.
	void PlayerReceiveChat(PLCO_IPlayer* aSender, const char16_t* aText, bool aTeamOnlyFlag);
	// The flood control of one chat line from the player of aSlot: always
	// passed off a host; on a host a muted player's line, and a line past the
	// limit (which mutes the player for the mute time and shows it system
	// message 25), do not pass. False for an empty slot.
	bool PassesChatFloodControl(u32 aSlot);
	// Active players on aSlot's player's team; nobody for a spectator.
	void SetSpawnPosition(u32 aSlot, f32 aX, f32 aY, f32 aZ);
	// An answer of the player-created-content service: items of
	// PCC_ITEM_SIZE bytes (owner id and sequence number, 32-bit little-endian,
	// a type byte, 0 player or 1 clan, and the content's location text, cut
	// at its first zero or at the item's end). Each item is stored in the
	// first active player's record it belongs to (type 0 by its profile id,
	// type 1 by its clan id: the profile's or the clan's content entry) and
	// forwarded to every active player; an item that belongs to nobody, and
	// a trailing partial item, are dropped.
	void OnPCCAnswer(const u8* someBytes, u32 aSize);
	// The records the hosting registration hands over, each as an item above
	// (the address cut to the item's text). The container is a content
	// listener of the registration from its construction to its end.
	void ReceivePCCInfo(const QC_GrowingArray<QVH_PCCProtocol::PCCInfo>& someRecords) override;
	// The content entries of aRecord that hold a location, to aPlayer.
	static void SendContentOf(const PLCO_PlayerInfo& aRecord, PLCO_IPlayer& aPlayer);
	// Every cell of the destruction grid to one player.
	void SendDestructionGrid(PLCO_IPlayer* aPlayer);

	// Per-step services
	// ------------------------------------------------------------------

	// Spawners (PLG_PlayerContainerSpawners.cpp). While the match runs
	// (aRunningFlag, the game mode's state 1) and the game is not paused:
	// once a second every active non-spectator learns whether its next drop
	// is available, and every step an active record's own drop whose time
	// has passed deploys.
	void UpdateSpawners(bool aRunningFlag);
	// The script spawners of every active record, then of the script
	// player's record when active; true.
	bool UpdateSpawnerQueues();
	// The pending drops of the active players on aPlayer's team (aPlayer's
	// included), told to aPlayer.
	void ReportSpawners(PLCO_IPlayer* aPlayer);

	// The support weapons' ready events of every active record, then of the
	// script player's record when connected, once the match may start
	// (aMatchReadyFlag); false when a slot's record failed.
	bool UpdateSupport(bool aMatchReadyFlag);
	// Grows the AP of every active player at aRate regrowth points a second,
	// scaled by its action-point gain rate, each limited to its team's
	// maximum AP (0 for a player of neither team).
	void RegrowAP(u32 aRate, f32 aFrameTime);
	// Adds aFrameTime to the time played of the active non-spectators.
	void UpdateTimePlayed(f32 aFrameTime);

private:
	// One content item: stored in its owner's record and forwarded.
	void PrivTakePCC(u32 anOwner, u32 aSequence, u8 aType, const char* aLocation, size_t aLength);
	// Calls aCall on every slot for which aSelect answers true; a false
	// result removes that player with aReason.
	template <typename Select, typename Call>
	void PrivFanOut(const char* aReason, Select aSelect, Call aCall);
	// Calls aCall on every active player.
	template <typename Call>
	void PrivFanOutAll(const char* aReason, Call aCall)
	{
		PrivFanOut(aReason, [this](u32 aSlot) { return IsActive(aSlot); }, aCall);
	}
	// The same, and a failure is also logged as an error with the reason.
	template <typename Call>
	void PrivFanOutAllLogged(const char* aReason, Call aCall)
	{
		PrivFanOutAll(aReason, [aReason, &aCall](PLCO_IPlayer& aPlayer) {
			if (aCall(aPlayer))
				return true;
			QC_ERROR("%s", aReason);
			return false;
		});
	}
	// Calls aCall on every active player; the results are not looked at.
	template <typename Call>
	void PrivFanOutAllIgnoring(Call aCall)
	{
		PrivFanOut(
			"", [this](u32 aSlot) { return IsActive(aSlot); },
			[&aCall](PLCO_IPlayer& aPlayer) {
				(void)aCall(aPlayer);
				return true;
			});
	}
	// Calls aCall on every active player that wants the navigation mesh
	// changes; the results are not looked at.
	template <typename Call>
	void PrivFanOutPathing(Call aCall)
	{
		PrivFanOut(
			"", [this](u32 aSlot) { return IsActive(aSlot) && mySlots[aSlot]->myPlayer->NeedsPathingUpdates(); },
			[&aCall](PLCO_IPlayer& aPlayer) {
				(void)aCall(aPlayer);
				return true;
			});
	}
	// The fan-out of a row of the broadcast table (PLG_PlayerContainer.cpp).
	enum class Broadcast : u8
	{
		ALL,
		LOGGED,
		IGNORING,
		PATHING,
	};
	template <Broadcast Kind, typename Call>
	void PrivBroadcast(const char* aReason, Call aCall)
	{
		if constexpr (Kind == Broadcast::ALL)
			PrivFanOutAll(aReason, aCall);
		else if constexpr (Kind == Broadcast::LOGGED)
			PrivFanOutAllLogged(aReason, aCall);
		else if constexpr (Kind == Broadcast::IGNORING)
			PrivFanOutAllIgnoring(aCall);
		else
			PrivFanOutPathing(aCall);
	}
	// The record a score adder named aName changes, after its checks; null
	// when nothing is to be scored.
	PLG_Player* PrivScoreRecord(const char* aName, const PLCO_IPlayer* aPlayer, bool aBogusIsErrorFlag);
	// The role index under which aRecord's player scores; -1 when unknown.
	s32 PrivRoleIndex(const PLG_Player& aRecord) const;
	// Books anAmount for one category: the record's score, the honors and,
	// for a unit, the statistics' score type.
	void PrivAddUnitScore(PLG_Player& aRecord, f32& aCategory, f32 anAmount, f32 aFactor, u32 aScoreType, s32 aUnitTypeIndex, s32 aSquadId);
	// The same for a score shared among the owned units of a list.
	void PrivAddSharedScore(PLG_Player& aRecord, f32& aCategory, f32 anAmount, f32 aFactor, u32 aScoreType,
		const ScoredUnit* someUnits, u32 aCount);
	// Team id of aSlot's player; 0 when it has no record.
	s32 PrivTeamOf(u32 aSlot) const;
	bool PrivIsSpectator(u32 aSlot) const;
	// 0 for the first playing team, 1 for the second or a teamless
	// spectator; -1 (logged "Invalid team") for anyone else.
	s32 PrivBalanceSide(u32 aSlot) const;
	bool PrivIsHuman(u32 aSlot) const;
	bool PrivHasLeft(const PLCO_PlayerInfo& aRecord) const;
	// The spawner steps of CancelAllSpawners and ResetSpawnerAvailability.
	void PrivCancelSpawners();
	void PrivResetSpawners();
	// ClearMapCycle, then the map list's maps, to aPlayer.
	void PrivSendMapCycle(PLCO_IPlayer& aPlayer);
	// Empties a slot marked for removal; false when that failed.
	bool PrivRemoveSlot(u32 aSlot);
	// Slot of the lowest-scoring eligible human of aTeam, NUM_SLOTS when none.
	u32 PrivPickBalanceMove(s32 aTeam) const;
	void PrivCountTeams(u32& aTeam1Count, u32& anOtherCount) const;

	PLCO_PlayerInfoTable* myPlayerTable;
	PLCO_TeamPair myPlayingTeams;
	std::vector<LeftPlayer> myLeftPlayers;
	PLG_Player* mySlots[NUM_SLOTS] = {};
	s32 myTeamWords[2] = {};
	TVNO_DestructionGrid myDestructionGrid;
	std::unique_ptr<PLG_Player> myScriptPlayerRecord;
	PLG_ScriptPlayer myScriptPlayer;
	bool myBalanceCountdownFlag = false;
	f32 myBalanceDeadline = 0.0f;
	s32 myBalanceLastSeconds = 0;
	bool mySinglePlayerShutdownFlag = false;
	f32 myNextScoreTime = 0.0f;
	f32 myNextSpawnerReportTime = 1.0f;
	s32 myNextGenericModelId = 0;
	u16 mySlotsToRestore = 0;
	TVNG_LOSAreaList myLOSAreas{*this};
	PLG_IPlayerContainerListener* myListeners[NUM_LISTENERS] = {};
};
