// PLG_Game: the authoritative simulation of one match. It owns the match's
// containers, runs them once per frame (Update), accepts every command of
// players, bots and scripts through its PLCO_IGame base and answers match
// information through its TVNO_IGameInfo base. Every change that players
// must learn leaves through the player container.
//
// The game is its match's context (PLG_MatchContext): it enters itself on
// the calling thread for its construction, Init, every step and command and
// its destruction, and so its services (the navigation-mesh manager, the
// game-object table, the timed ground effects, the agent container, the
// pending support reports and the others of PLG_MatchContext::Services)
// are the thread's while it runs; several games can live in one process.
// The unit states of the mission (TVNO_StateManager) are made by Init and
// destroyed after the units.
//
// Time: the step reads the frame clock's game time and frame step
// (QI_Time::ourCurrentTime, QI_Time::ourElapsedTime), which the caller
// advances; it never reads the wall clock.
//
// Step results: 0 running, 1 GAME_OVER, 2 GAME_SHUTDOWN, 3 GAME_RESTART and
// 4 restart-and-load (single player only).
//
// Save games: the game keeps its elapsed time, the maximum AP and its match
// flow (the flags, the game state, the start time and the settings' ready
// flag) and the unit types scripts copied, so that a game built while a
// save loads goes on from the saved step; its game mode, player container,
// player records and squad definitions keep their own state. The difficulty modifiers are read from
// the data again. A loaded match runs on the frame clock of the save.
//
// Random numbers: the game seeds the process-wide generator (QC_Rand15) and
// the building thread's QC_Random with a fixed value when it is built, keeps
// both with its context between entries and saves both states, so every match draws the same sequence and a loaded
// match draws what the run that never stopped draws. The simulation draws
// on the thread that built the game.
//
// Ownership: the mission information, the type data and the preset team
// table are borrowed and must outlive the game; the player objects added to
// it belong to the play mode. Main thread only.
#pragma once

#include "PLCO_Campaign.h"
#include "PLCO_IGame.h"
#include "PLCO_PeriodicTimers.h"
#include "PLCO_Persistent.h"
#include "PLG_CoverGrid.h"
#include "PLG_DeployableContainer.h"
#include "PLG_MatchContext.h"
#include "PLG_ObjectBlastQueue.h"
#include "PLG_CopterMover.h"
#include "PLG_ObjectGrid.h"
#include "PLG_PendingSupportReports.h"
#include "PLG_PlayerContainer.h"
#include "PLG_ProjectileContainer.h"
#include "PLG_StatisticsReporter.h"
#include "PLG_UnitContainer.h"
#include "PLG_UnitRelations.h"
#include "PLG_Weather.h"
#include "QC_GrowingArray.h"
#include "QC_Random.h"
#include "QC_Str.h"
#include "TVNG_AgentContainer.h"
#include "TVNG_GameObjectTable.h"
#include "TVNG_NavMeshManager.h"
#include "TVNG_NukeGroundEffectManager.h"
#include "TVNG_SpeedTreeContainer.h"
#include "TVNG_ResupplySquadsManager.h"
#include "TVNG_SquadDefinitionManager.h"
#include "TVNG_SupportMarkerManager.h"
#include "TVNG_TimedGroundEffectList.h"
#include "TVNO_IGameInfo.h"
#include "TVNO_StatsManager.h"

#include <functional>
#include <initializer_list>
#include <memory>

class Ice;
class PLCO_CloudType;
class PLG_CloudContainer;
class TVNG_PropContainer;
class PLCO_DamageModel;
class PLCO_GlobalUnitValues;
class PLCO_MissionInfo;
class PLCO_UnitType;
class PLCO_UnitTypeSet;
class PLG_Avoidance;
class PLG_FormationKeeperContainer;
class PLG_IBlastListener;
class PLG_OrderBuilding;
class TVNG_Building;
class TVNG_BuildingContainer;
class TVNG_CommandPointContainer;
class TVNG_DifficultyModifiers;
class TVNG_GameObject_DestroyableContainer;
class TVNG_GameMode;
class TVNG_IVoteHost;
class TVNG_SpecialAbility;
class TVNG_VoteHandler;
class TVNO_BuildingTypeSet;
class TVNO_DeployableType;
class TVNO_GameObject;
class TVNO_GameSetup;
class TVNO_MapList;
class TVNO_PresetTeamInfo;
class PLG_APPenaltyTable;
class PLCO_PlayerInfo;
class TVNO_PropTypeSet;
class TVNO_Request;

class PLG_Game final : public PLG_MatchContext, public TVNO_IGameInfo, public PLCO_IGame, public PLCO_Persistent<PLG_Game>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_Game";
	static constexpr s32 ourObjectGridCells = 128;
	// The map's side (world units) while no map is loaded.
	static constexpr f32 ourDefaultMapSize = 1536.0f;
	// Cells per side of the copters' altitude slots over the object grid's area.
	static constexpr s32 ourAltitudeSlotCells = 64;

	enum StepResult : s32
	{
		GAME_RUNNING = 0,
		GAME_OVER = 1,
		GAME_SHUTDOWN = 2,
		GAME_RESTART = 3,
		GAME_RESTART_AND_LOAD = 4,
	};

	// What the game is built from; everything is borrowed. The mission and
	// its match settings are required; the type data may be null while the
	// code that reads it is not built.
	struct Setup
	{
		PLCO_MissionInfo* myMission = nullptr;
		PLCO_DamageModel* myDamageModel = nullptr;
		PLCO_UnitTypeSet* myUnitTypes = nullptr;
		const TVNO_BuildingTypeSet* myBuildingTypes = nullptr;
		const TVNO_PropTypeSet* myPropTypes = nullptr;
		const QC_GrowingArray<PLCO_CloudType*>* myCloudTypes = nullptr;
		const QC_GrowingArray<TVNO_DeployableType*>* myDeployableTypes = nullptr;
		bool mySinglePlayerFlag = false;
		PLCO_GlobalUnitValues* myGlobalUnitValues = nullptr;
		TVNO_PresetTeamInfo* myPresetTeams = nullptr;
		// The maps of the server's map cycle; also gives the key of the
		// statistics events. Null: no map is listed.
		TVNO_MapList* myMapList = nullptr;
		// Makes the match's game mode in place of the mode the mission names
		// (a scripted mode given by the host or a harness; the game owns what
		// it returns). Empty: the mission's mode.
		std::function<TVNG_GameMode*(const Ice* aModeList)> myGameModeMaker;
		// Makes the scripted mode of a mode name that is none of the four
		// built-in ones, from that name's entry of the mode list (null when
		// the list has none); the game owns what it returns. Empty: such a
		// name plays by the base rules.
		std::function<TVNG_GameMode*(const Ice* aSettings)> myScriptedModeMaker;
		// Starts the match's server script host (the caller owns it); false
		// when it did not start. Empty: the match runs no server script.
		// See StartScriptHost.
		std::function<bool()> myScriptHostStarter;
		// The campaign item of the mission a single-player campaign plays,
		// whose medals a script may complete. Null: no campaign.
		const PLCO_Campaign::Item* myCampaignItem = nullptr;
	};

	// Builds and initialises a game; null (logged) when the mission or its
	// settings are missing or Init fails, with nothing left published.
	[[nodiscard]] static PLG_Game* Create(const Setup& aSetup);

	explicit PLG_Game(const Setup& aSetup);
	~PLG_Game() override;

	// Sets up what the map needs, first the unit states of the mission's
	// states file (TVNO_StateManager, with the two playing teams), which the
	// game destroys again after its units; false (logged) at the first
	// failure, also when a state manager exists already.
	[[nodiscard]] bool Init();
	// One simulation step; the result is a StepResult.
	s32 Update();
	// Starts the server script host once (true without a starter or when it
	// runs already). A game built while a save loads starts it in Init
	// before it rebuilds its units, whose script movers and shooters take
	// their classes from the server script module; the host of a new match
	// is started by the caller once the game and its mode are built.
	[[nodiscard]] bool StartScriptHost();

	// TVNO_IGameInfo.
	bool GetGameInfo(GameInfo& anInfo) override;
	bool IsClanMatch() override;
	bool IsMatchMode() override;
	bool IsFPMMode() override;
	bool HasFixedParticipants() override { return false; }
	s32 PickWinner(s32 aFirstParticipant, s32 aSecondParticipant) override;
	// Puts a player object into its slot and announces it; false when the
	// slot cannot take it.
	// aSkillLevel: a computer player's skill (the player record's value).
	virtual bool AddPlayer(PLCO_IPlayer* aPlayer, s32 aSkillLevel = 0);

	// PLCO_IGame: the operations this game carries out itself (the others
	// are in the command files named for their kind, PLG_Game*Commands.cpp).
	void ForceGameOver() override;
	// A single-player match ends through the game mode's game-over with the
	// first team (winner index 0) as the winner; elsewhere nothing.
	void WinGame() override;
	void RestartMap() override;
	void LoadGame() override;
	void NotifyProgramExit() override;
	bool PlayerJoinTeam(PLCO_IPlayer* aPlayer, s32 aTeam, bool aForcedFlag, bool aRebalanceFlag) override;
	bool PlayerSetMatchReady(PLCO_IPlayer* aPlayer) override;
	bool ExitGame(PLCO_IPlayer* aPlayer) override;
	bool PlayerHaveFinishedLoading(PLCO_IPlayer* aPlayer) override;
	bool SetPauseState(PLCO_IPlayer* aPlayer, bool aPauseFlag) override;
	void Reserved94() override {}
	void ReportMatchEnd() override;
	// The end of a single-player mission, to the statistics service.
	void ReportToStatsTracking() override;
	void SetMatchEndFlag() override;
	TVNO_StatsManager* GetStatsManager() override { return &myStats; }
	bool CreateGameMode() override;

	// The remaining PLCO_IGame operations: the unit order commands (slots 23
	// to 25, 27 to 54, 59 to 63 and 109, PLG_GameUnitCommands.cpp; the order
	// flags of PLCO_IGame), the spawner commands (PLG_GameSpawnerCommands.cpp)
	// and the others in the command files named for their kind
	// (PLG_Game*Commands.cpp).
	/*   4 */ bool SpectatorJoinTeam(PLCO_IPlayer* aPlayer, s32 aTeam) override;
	// The special ability commands (PLG_GameAbilityCommands.cpp): the unit
	// id, then the ability id.
	/*   5 */ bool UseSpecialAbility(PLCO_IPlayer* aPlayer, u16 aUnitId, u32 anAbilityId) override;
	/*   6 */ bool UseSpecialAbility(PLCO_IPlayer* aPlayer, u16 aUnitId, u32 anAbilityId, f32 aX, f32 aY, f32 aZ, f32 aDirectionX, f32 aDirectionY, u32 aDirectionZBits) override;
	/*   7 */ bool UseSpecialAbilityOnUnit(PLCO_IPlayer* aPlayer, u16 aUnitId, u32 anAbilityId, u16 aTargetUnitId) override;
	/*   8 */ bool UseSpecialAbilityOnBuilding(PLCO_IPlayer* aPlayer, u16 aUnitId, u32 anAbilityId, u32 aBuildingId) override;
	/*   9 */ bool UseSpecialAbilityOnProp(PLCO_IPlayer* aPlayer, u16 aUnitId, u32 anAbilityId, u32 aPropId) override;
	/*  10 */ bool EndProcessingSpecialAbility(PLCO_IPlayer* aPlayer, u16 aUnitId, u32 anAbilityId) override;
	/*  11 */ bool MakeVote(PLCO_IPlayer* aPlayer, s32 aVoteType, u32 aValueUInt, s32 aValueInt, f32 aValueFloat, const char* aText) override;
	/*  12 */ bool Vote(PLCO_IPlayer* aPlayer, bool aYesFlag) override;
	/*  15 */ bool MovePlayerToTeam(u8 aPlayerIndex, s32 aTeam) override;
	/*  18 */ bool GiveAllyTA(PLCO_IPlayer* aPlayer, u8 aReceiverIndex, u8 anAmount) override;
	/*  20 */ bool DeployStartingUnits(PLCO_IPlayer* aPlayer, u32 aCount, const u32* someUnitTypeIds) override;
	/*  21 */ bool SendChat(PLCO_IPlayer* aPlayer, const char16_t* aText, bool aTeamOnlyFlag) override;
	/*  22 */ bool SendChatPrivate(PLCO_IPlayer* aPlayer, const char16_t* aText, u8 aReceiverIndex) override;
	/*  23 */ bool Stop(PLCO_IPlayer* aPlayer, u16 aUnitId) override;
	/*  24 */ bool StopSquad(PLCO_IPlayer* aPlayer, u16 aUnitId) override;
	/*  25 */ bool MoveFormationToPosition(PLCO_IPlayer* aPlayer, u32 aCount, const u16* someUnitIds, const f32* someHeadings, const f32* someTargets, f32 aSpeed, u32 someFlags) override;
	/*  26 */ bool MoveSquadToPosition(PLCO_IPlayer* aPlayer, u32 aSquadId, f32 aX, f32 aY, f32 aZ, f32 aHeading, f32 aSpeed, u16 someFlags) override;
	/*  27 */ bool MoveToPosition(PLCO_IPlayer* aPlayer, u16 aUnitId, f32 aX, f32 aY, f32 aZ, f32 aHeading, f32 aSpeed, bool aQueuedFlag, u32 someFlags) override;
	/*  28 */ bool MoverFollow(PLCO_IPlayer* aPlayer, u16 aUnitId, u16 aFollowedUnitId, f32 aDistance) override;
	/*  29 */ bool SetPatrolRoute(PLCO_IPlayer* aPlayer, u16 aUnitId, u32 aCount, const f32* somePoints, f32 aValue, f32 aSpeed, u32 someFlags) override;
	/*  30 */ bool DivizizarLongMove(PLCO_IPlayer* aPlayer, u16 aUnitId, f32 aTargetX, f32 aTargetZ) override;
	/*  31 */ bool DirectAttackShoot(PLCO_IPlayer* aPlayer, u16 aUnitId, bool aFiringFlag) override;
	/*  32 */ bool DirectAttackAim(PLCO_IPlayer* aPlayer, u16 aUnitId, f32 aX, f32 aY, f32 aZ) override;
	/*  33 */ bool DirectAttackAimUnit(PLCO_IPlayer* aPlayer, u16 aUnitId, u16 aTargetUnitId) override;
	/*  34 */ bool AttackPosition(PLCO_IPlayer* aPlayer, u16 aUnitId, bool aQueuedFlag, f32 aX, f32 aY, f32 aZ) override;
	/*  35 */ bool AttackUnit(PLCO_IPlayer* aPlayer, u16 aUnitId, bool aQueuedFlag, u16 aTargetUnitId) override;
	/*  36 */ bool AttackUnitWithSquad(PLCO_IPlayer* aPlayer, u16 aUnitId, u16 aTargetUnitId) override;
	/*  37 */ bool AttackUnits(PLCO_IPlayer* aPlayer, u16 aUnitId, u32 aCount, const u16* someTargetUnitIds, bool aQueuedFlag, bool aFromListFlag) override;
	/*  38 */ bool AttackUnitsAsSubGroup(PLCO_IPlayer* aPlayer, u32 aCount, const u16* someUnitIds, u32 aTargetCount, const u16* someTargetUnitIds) override;
	/*  39 */ bool AttackBuildings(PLCO_IPlayer* aPlayer, u16 aUnitId, u32 aCount, const u32* someBuildingIds, bool aQueuedFlag, bool aFromListFlag) override;
	/*  40 */ bool AttackBuildingAsSubGroup(PLCO_IPlayer* aPlayer, u32 aCount, const u16* someUnitIds, u32 aBuildingId, bool aQueuedFlag) override;
	/*  41 */ bool StopAttacking(PLCO_IPlayer* aPlayer, u16 aUnitId) override;
	/*  42 */ bool SetDirectFireMode(PLCO_IPlayer* aPlayer, u16 aUnitId, u8 aMode) override;
	/*  43 */ bool SwitchDirectFireUnit(PLCO_IPlayer* aPlayer, u16 aUnitId) override;
	/*  44 */ bool UnitClearOrderQueue(PLCO_IPlayer* aPlayer, u16 aUnitId) override;
	/*  45 */ bool ResupplySquad(PLCO_IPlayer* aPlayer, u16 aUnitId) override;
	/*  46 */ bool CancelResupplySquad(PLCO_IPlayer* aPlayer, u16 aUnitId) override;
	/*  47 */ bool BuildingAttackUnits(PLCO_IPlayer* aPlayer, u32 aBuildingId, u32 aCount, const u16* someTargetUnitIds) override;
	/*  48 */ bool BuildingAttackBuilding(PLCO_IPlayer* aPlayer, u32 aBuildingId, u32 aTargetBuildingId) override;
	/*  49 */ bool SquadLoadContainer(PLCO_IPlayer* aPlayer, u16 aUnitId, u16 aContainerUnitId, bool aQueuedFlag) override;
	/*  50 */ bool ContainerLoad(PLCO_IPlayer* aPlayer, u16 aContainerUnitId, u16 aUnitId, bool aQueuedFlag) override;
	/*  51 */ bool ContainerUnload(PLCO_IPlayer* aPlayer, u16 aContainerUnitId, u16 aUnitId, bool aQueuedFlag) override;
	/*  52 */ bool ContainerUnloadAll(PLCO_IPlayer* aPlayer, u16 aContainerUnitId, bool aQueuedFlag) override;
	/*  53 */ bool ResidentEnterBuilding(PLCO_IPlayer* aPlayer, u16 aUnitId, u32 aBuildingId, bool aQueuedFlag, bool aFlag) override;
	/*  54 */ bool EnterDirectControlModeForUnit(PLCO_IPlayer* aPlayer, u16 aUnitId) override;
	/*  55 */ bool SpawnerSetPayload(PLCO_IPlayer* aPlayer, u8 aCount, const u32* someUnitTypeIds) override;
	/*  56 */ bool SpawnerSetSpawnPosition(PLCO_IPlayer* aPlayer, f32 aX, f32 aY, f32 aZ) override;
	/*  57 */ bool SpawnerSetRallyPoint(PLCO_IPlayer* aPlayer, f32 aX, f32 aY, f32 aZ) override;
	/*  58 */ bool SpawnerStartSpawn(PLCO_IPlayer* aPlayer, bool aFlag) override;
	/*  59 */ bool BlowerBlow(PLCO_IPlayer* aPlayer, u16 aUnitId) override;
	/*  60 */ bool RepairerRepair(PLCO_IPlayer* aPlayer, u16 aUnitId, u16 aTargetUnitId, bool aQueuedFlag) override;
	/*  61 */ bool LayBridge(PLCO_IPlayer* aPlayer, u16 aUnitId, f32 aX, f32 aY, f32 aZ, f32 aHeading, bool aQueuedFlag) override;
	/*  62 */ bool SetUnitFireBehaviour(PLCO_IPlayer* aPlayer, u16 aUnitId, u8 aBehaviour) override;
	/*  63 */ bool SetUnitOwner(PLCO_IPlayer* aPlayer, u16 aUnitId, u8 aNewOwnerIndex) override;
	/*  64 */ bool UseSupportThing(PLCO_IPlayer* aPlayer, u32 aSupportThingId, f32 aX, f32 aY, f32 aZ, f32 aDirectionX, f32 aDirectionY, f32 aDirectionZ) override;
	/*  65 */ bool StartSupportThingCooldown(PLCO_IPlayer* aPlayer, u32 aSupportThingId) override;
	/*  66 */ bool MapSignal(PLCO_IPlayer* aPlayer, f32 aX, f32 aY, f32 aZ) override;
	/*  68 */ bool MessageBoxClosed(PLCO_IPlayer* aPlayer, u32 aMessageBoxId) override;
	/*  69 */ bool EventStringDone(PLCO_IPlayer* aPlayer, u32 anEventStringId) override;
	/*  71 */ bool PlayerAction(PLCO_IPlayer* aPlayer, u32 anActionIndex) override;
	/*  72 */ bool PlayerEvent(PLCO_IPlayer* aPlayer, const char* anEventName, const char* anArgument) override;
	/*  74 */ bool PlayerSetRole(PLCO_IPlayer* aPlayer, u32 aRoleId, s32 aValue) override;
	/*  75 */ bool PlayerSetESLFreeRole(PLCO_IPlayer* aPlayer, bool aFreeRoleFlag) override;
	// Whether the computer players may see from one point to the other: not
	// when the terrain blocks the segment, nor an object of the match's
	// object grid; the buildings named (-1: none) do not block. False
	// (logged) when a named building does not exist.
	/*  76 */ bool LosTestForAI(f32 aFromX, f32 aFromY, f32 aFromZ, f32 aToX, f32 aToY, f32 aToZ, s32 aBuildingId0, s32 aBuildingId1) override;
	// False also for a unit the player does not own or a unit that is gone.
	/* 115 */ bool AttackTestForAI(const PLCO_IPlayer* aPlayer, u16 aUnitId, u16 aTargetUnitId) override;
	/*  77 */ bool TeamRelay00(PLCO_IPlayer* aPlayer, u32 aValue) override;
	/*  78 */ bool TeamRelay01(PLCO_IPlayer* aPlayer, u32 aValue) override;
	/*  79 */ bool TeamRelay02(PLCO_IPlayer* aPlayer, u32 aValue) override;
	/*  80 */ bool TeamRelay03(PLCO_IPlayer* aPlayer, u32 aValue) override;
	/*  81 */ bool TeamRelay04(PLCO_IPlayer* aPlayer, u32 aValue) override;
	/*  82 */ bool TeamRelay05(PLCO_IPlayer* aPlayer, u32 aValue) override;
	/*  83 */ bool TeamRelay06(PLCO_IPlayer* aPlayer, u32 aValue) override;
	/*  84 */ bool TeamRelay07(PLCO_IPlayer* aPlayer, u32 aValue) override;
	/*  85 */ bool TeamRelay08(PLCO_IPlayer* aPlayer, u32 aValue0, u32 aValue1, u32 aValue2) override;
	/*  86 */ bool TeamRelay09(PLCO_IPlayer* aPlayer, u32 aValue0, u32 aValue1, u32 aValue2) override;
	/*  87 */ bool TeamRelay10(PLCO_IPlayer* aPlayer, u32 aValue0, u32 aValue1, u32 aValue2) override;
	/*  88 */ bool TeamRelay11(PLCO_IPlayer* aPlayer, u32 aValue) override;
	/*  89 */ bool TeamRelay12(PLCO_IPlayer* aPlayer, u32 aValue) override;
	/*  90 */ bool TeamRelay13(PLCO_IPlayer* aPlayer, u32 aValue) override;
	/*  91 */ bool TeamRelay14(PLCO_IPlayer* aPlayer, u32 aValue) override;
	/*  92 */ bool TeamRelay15(PLCO_IPlayer* aPlayer, u32 aValue) override;
	/*  93 */ bool TeamRelay16(PLCO_IPlayer* aPlayer, u32 aValue) override;
	/*  96 */ bool RemoveAllWarfilters() override;
	// The server script's event, with or without its argument; true without
	// a script host or when the script has no handler.
	/*  97 */ bool CallScriptedEvent(const char* anEventName, s32 anArgument) override;
	/*  98 */ bool CallScriptedEvent(const char* anEventName) override;
	/*  99 */ bool SendRequest(PLCO_IPlayer* aPlayer, s32 aRequestType, s32 aTargetUnitId, f32 aX, f32 aZ, u32 aSupportThingId, const char16_t* aText) override;
	/* 100 */ bool AcceptRequest(PLCO_IPlayer* aPlayer, u32 aRequestId) override;
	/* 103 */ bool SetPlayerLANName(PLCO_IPlayer* aPlayer, const char16_t* aName) override;
	/* 104 */ bool SetPlayerEntryValues(PLCO_IPlayer* aPlayer, f32 anX, f32 aY, f32 aZ) override;
	/* 105 */ bool SetPlayerEntryFloat(PLCO_IPlayer* aPlayer, f32 aPitch, f32 aHeading) override;
	/* 106 */ bool SetPlayerEntryInt(PLCO_IPlayer* aPlayer, f32 aHeightAboveGround) override;
	/* 107 */ bool SendCameraStatistics(PLCO_IPlayer* aPlayer, f32 aValue0, f32 aValue1, f32 aValue2, s32 aCount3, f32 aValue4, f32 aValue5, f32 aValue6, s32 aCount7, f32 aValue8, s32 aCount9, f32 aValue10, s32 aCount11, f32 aValue12, s32 aCount13) override;
	/* 109 */ bool DisbandUnit(PLCO_IPlayer* aPlayer, u16 aUnitId) override;
	/* 113 */ bool AdminPassword(PLCO_IPlayer* aPlayer, const char16_t* aPassword) override;

	// Services called directly by the host.
	// Sets the ended flag and tells every present player that is not being
	// removed that the host shuts down: from slot 0 when hosted, else from 1.
	void ShutdownGame();
	// Keeps the host's table of carried-over penalties (null: none); with
	// the handicap, the slots it marks get the rank-balance flag.
	void SetPlayerPenalties(PLG_APPenaltyTable* somePenalties);
	// True for team 1 or team 2; any other team is logged and refused.
	bool ValidatePresetTeam(const PLCO_IPlayer& aPlayer, s32 aTeam) const;
	// Whether an object of the match's object grid blocks the segment (as a
	// line of sight); objects whose line-test switch is on do not.
	bool LineHitsGameObject(const QC_Vector3f& aFrom, const QC_Vector3f& aTo) override;
	// The team a joining player takes when it asks the game to choose (team
	// -1). Without the handicap: the playing team with fewer loaded players,
	// a tie decided by one random bit. With it: aBalanceFlag picks the side
	// whose handicap the player's strength raises less (a tie: random);
	// otherwise the rank balance's choice (either side: random).
	s32 ChooseTeam(const PLCO_IPlayer& aPlayer, bool aBalanceFlag);
	// The player's starting AP of its team and the room to the team's
	// maximum as regrowth; false (logged) when the player refuses them.
	bool SendPlayerDataCommon(PLCO_IPlayer& aPlayer);
	// The slot holding the free role of side 0 or 1; -1 when none.
	s32 GetFreeRoleHolder(s32 aSide) const { return aSide == 0 || aSide == 1 ? myFreeRoleHolders[aSide] : -1; }

	// Services of the server script module (PLG_GameServices.cpp). Unit type
	// changes are told to the local player (slot 0) when present.
	void ShowMinimapIcon(const char* anIconName, f32 aX, f32 aY, f32 aZ, f32 aValue0, f32 aValue1, f32 aValue2);
	void SetMRBState(const char* aModelName, const char* aStateName);
	bool OverrideHealthForUnitType(const char* aTypeName, s32 aHealth);
	// False when aNewName names a type already or aSourceName none. The
	// copies are saved with the match (in the order they were made, each by
	// its name hash, its source's and its health) and made again when a
	// save loads, before the units that may be of their types.
	bool CloneUnitType(const char* aSourceName, const char* aNewName);
	// Single player only; the type's rebate for the local player's role must
	// be limited.
	bool AddUnitNumLimitedPurchasable(const char* aTypeName, s32 aDelta);
	bool SetUnitNumLimitedPurchasable(const char* aTypeName, s32 aCount);
	// Multiplayer only / single player only; the type must have a cost for
	// the role already.
	bool SetUnitCostForFPMRole(const char* aTypeName, s32 aCost);
	bool SetUnitCostForSPRole(const char* aTypeName, s32 aCost);
	// Single player only.
	void DisableAllUnits(bool anOnFlag);

	// Statistics of the script's objectives (PLG_GameStatistics.cpp): in a
	// single-player game, for player number 1, an objective of kind
	// "primary" or "secondary" set to "new" starts, set to "completed",
	// "canceled", "failed" or "removed" ends; aNewName (null: none) renames
	// a running objective.
	void ReportObjectiveState(s32 aPlayerNumber, const char* aName, const char* aKind, const char* aState);
	void ReportObjectiveRenamed(s32 aPlayerNumber, const char* anOldName, const char* aNewName);
	const PLG_StatisticsReporter& GetStatisticsReporter() const { return myStatisticsReporter; }
	bool AreAllUnitsDisabled() const override { return myDisableAllUnitsFlag; }

	PLG_PlayerContainer& GetPlayers() override { return myPlayers; }
	PLG_UnitContainer& GetUnits() override { return myUnits; }
	// The match's damage model; null when the game was built without one.
	PLCO_DamageModel* GetDamageModel() const override { return myDamageModel; }
	// The match's object grid (128 x 128 cells), also held by the units.
	PLG_ObjectGrid& GetObjectGrid() override { return myObjectGrid; }
	PLG_DeployableContainer& GetDeployables() override { return myDeployables; }
	PLG_ObjectBlastQueue& GetObjectBlasts() override { return myObjectBlasts; }
	// The shots in flight; stepped before the other per-match containers.
	PLG_ProjectileContainer& GetProjectiles() override { return myProjectiles; }
	// The static world (PLG_GameWorld.cpp): the destroyable objects (null
	// while the game has no prop types), the weather and the navigation
	// mesh changes.
	TVNG_GameObject_DestroyableContainer* GetDestroyables() const override { return myDestroyables; }
	// The buildings (null while the game has no building types).
	TVNG_BuildingContainer* GetBuildings() const override { return myBuildings; }
	const PLG_Weather& GetWeather() const override { return myWeather; }
	TVNG_SpeedTreeContainer& GetSpeedTrees() override { return mySpeedTrees; }
	TVNG_NavMeshManager& GetNavMeshManager() override { return myNavMeshManager; }
	// The weather of that name from the mission's weather data (factors
	// absent, zero or negative taken as 1), told to every player; an empty
	// name does nothing, an unknown one is logged and changes nothing.
	// Whether the name was taken.
	bool SetWeather(const char* aName);
	// The factor by which unit score turns into tactical-aid points (set by
	// the mission script; 1 until then): the tactical-aid points of every
	// score of a unit (damage, repair, transport, bridge laying,
	// fortification, capture) are multiplied by it (PLG_PlayerContainer).
	void SetUnitScoreToTAMultiplier(f32 aFactor) { myPlayers.myMatch.myUnitScoreToTAMultiplier = aFactor; }
	f32 GetUnitScoreToTAMultiplier() const { return myPlayers.myMatch.myUnitScoreToTAMultiplier; }
	// The campaign item the match plays (Setup), or null.
	const PLCO_Campaign::Item* GetCampaignItem() const { return myCampaignItem; }
	TVNG_AgentContainer& GetAgents() override { return myAgents; }
	// The agent list the weapon sets' target searches fill and empty again
	// (room for 100 from the start); one user at a time.
	QC_GrowingArray<TVNG_Agent*>& GetTargetScratchList() override { return myTargetScratchList; }
	// The difficulty modifiers of the match (from the agent types'
	// "DifficultyModifiers"); null only when memory ran out.
	const TVNG_DifficultyModifiers* GetDifficultyModifiers() const override { return myDifficultyModifiers; }
	TVNG_SquadDefinitionManager& GetSquadDefinitions() override { return mySquadDefinitions; }
	TVNG_ResupplySquadsManager& GetResupply() override { return myResupply; }
	PLG_UnitRelation& GetUnitRelations() override { return myUnitRelations; }
	PLG_BuildingRelation& GetBuildingRelations() override { return myBuildingRelations; }
	TVNG_GameMode* GetGameMode() const override { return myGameMode; }
	// The reset between two rounds of a match (PLG_GameRounds.cpp): every
	// unit removed, every player's barrages in flight deleted, projectiles
	// destroyed, action points back to the teams' start, every support
	// weapon recharging anew, the teams' starting drop zones exchanged,
	// the spawners reset and the war filters removed; the players told.
	void ResetForNextRound() override;
	// Switches the spawners of the playing players off (or on again) and
	// tells them; the flag is kept (and saved) by the game.
	void SetSpawnersDisabled(bool aFlag) override;
	bool AreSpawnersDisabled() const { return mySpawnersDisabledFlag; }
	// The match's command points (made by Init; null before).
	TVNG_CommandPointContainer* GetCommandPoints() const override { return myCommandPoints; }
	// What a breaking blast tells: the command points (null before Init).
	PLG_IBlastListener* GetBlastListener() const override;
	// The units' avoidance and the formation keepers (made by Init; null
	// before), run before and after the units in each step.
	PLG_Avoidance* GetAvoidance() const { return myAvoidance; }
	PLG_FormationKeeperContainer* GetFormationKeepers() const { return myFormationKeepers; }
	// The match's clouds (made by Init; null before).
	PLG_CloudContainer* GetClouds() const override { return myClouds.get(); }
	// The map's props (made by Init when the game has prop types; null
	// otherwise), the craters stamped so far and the support markers.
	TVNG_PropContainer* GetProps() const override { return myProps.get(); }
	TVNG_NukeGroundEffectManager& GetNukeGroundEffects() override { return myNukeGroundEffects; }
	TVNG_SupportMarkerManager& GetSupportMarkers() { return mySupportMarkers; }
	// The match's unit types; null when the game was built without them.
	PLCO_UnitTypeSet* GetUnitTypes() const override { return myUnitTypes; }
	// The match's building types; null when the game was built without them.
	const TVNO_BuildingTypeSet* GetBuildingTypes() const { return myBuildingTypes; }
	const PLG_CoverGrid& GetCoverGrid() const { return myCoverGrid; }
	PLG_CoverGrid& GetCoverGrid() { return myCoverGrid; }
	TVNO_GameSetup& GetSettings() const override { return *mySettings; }
	const PLCO_MissionInfo* GetMissionInfo() const override { return myMissionInfo; }
	f32 GetElapsedTime() const override { return myElapsedTime; }
	f32 GetMatchStartTime() const { return myMatchStartTime; }
	bool IsWaitingForMatchStart() const { return myWaitingForMatchStartFlag; }
	bool HasMatchModeStarted() const { return myMatchModeStartedFlag; }
	bool IsLoadedFromSave() const { return myLoadedFromSaveFlag; }
	bool IsSinglePlayer() const override { return mySinglePlayerFlag; }
	s32 GetNumAllowedPlayersPerRole() const { return myNumAllowedPlayersPerRole; }
	bool IsPaused() const override { return myPausedFlag; }
	bool IsEnded() const { return myExitFlag; }

	// The requests that last until they expire, saved as dynamic members
	// "TVNO_Request" (key: the request id).
	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;
	const QC_GrowingArray<TVNO_Request*>& GetRequests() const { return myRequests; }

	// Votes (PLG_GameVoteCommands.cpp). The running vote's handler, made by
	// the first vote; the host's controller acts for passed votes where they
	// reach beyond the match (null: no controller).
	TVNG_VoteHandler* GetVoteHandler() const { return myVoteHandler.get(); }
	void SetVoteHost(TVNG_IVoteHost* aHost);
	// The map cycle and the host: a running vote ends and a server game
	// over vote starts.
	void StartServerVote(u32 aValueUInt, s32 aValueInt, f32 aValueFloat, const char* aText);
	// The remote administration: the vote of aVoteType is carried out at
	// once; its result.
	bool AdminVote(s32 aVoteType, u32 aValueUInt, s32 aValueInt, f32 aValueFloat, const char* aText);
	// The online service's kick of the player of aProfileId; false when no
	// present player has it.
	bool KickClient(s32 aProfileId);

	// The containers DumpGameState writes (bits of its selection).
	enum : u32
	{
		DUMP_UNITS = 1u << 0,
		DUMP_PROJECTILES = 1u << 1,
		DUMP_CLOUDS = 1u << 2,
		DUMP_BUILDINGS = 1u << 3,
		DUMP_PROPS = 1u << 4,
		DUMP_COMMAND_POINTS = 1u << 5,
	};
	// The developer's debug view: writes the selected containers to the
	// debug log, a line with each container's count and then a line per
	// object (its id and position; for units also type, team and health).
	// Nothing without the "dev" switch.
	void DumpGameState(u32 aSelection) const;

	// The game installed on the calling thread (PLG_MatchContext::Current),
	// null when none is.
	static PLG_Game* GetCurrent();
	// The match context.
	PLCO_IGame& GetCommands() override { return *this; }

private:
	// Destroys the unit states at the game's teardown, when the game made
	// them: declared before every member, it goes after the units.
	struct StateManagerOwner
	{
		StateManagerOwner() = default;
		StateManagerOwner(const StateManagerOwner&) = delete;
		StateManagerOwner& operator=(const StateManagerOwner&) = delete;
		~StateManagerOwner();
		bool myOwnedFlag = false;
	};

	// The steps of Update.
	s32 PrivFirstUpdate();
	void PrivEnforceSpectatorLOS();
	void PrivStartGameLogic();
	// What a player who loads into a match with running game logic missed of
	// its start; false when the player refuses an event.
	bool PrivSendRunningGameLogic(PLCO_IPlayer& aPlayer);
	void PrivMatchFlow();
	void PrivStartMatch();
	void PrivCheckStartConditions();
	void PrivEnforcePresetTeams();
	// Organised (clan or tournament) match-mode matches: the team of the
	// player's online profile; other matches: the slot's entry.
	void PrivEnforceOrganisedTeam(u32 aSlot);
	void PrivEnforceSlotTeam(u32 aSlot);
	// The handicap (the settings' handicap flag): the records of the
	// players placed on a playing team (non-spectators, and spectators the
	// preset table places), aSkipSlot left out; their count.
	u32 PrivPlacedRecords(const PLCO_PlayerInfo* someRecords[], u32 aSkipSlot) const;
	// The penalty of each side for the players placed: the stronger side's
	// from the strength difference and its maximum AP, 0 for the weaker.
	void PrivTeamPenalties(s32 somePenalties[2]) const;
	// After a rebalancing join of aSlot's player.
	void PrivApplyHandicap(u32 aSlot, bool aForcedFlag);
	// aPenalty to the side's players whose penalty is higher; a spectator
	// the preset table puts there has its stored penalty lowered instead.
	void PrivOfferPenalty(s32 aSide, s32 aPenalty);
	// aSlot's player left its team for spectating.
	void PrivHandicapAfterLeaving(u32 aSlot, s32 aFormerSide);
	void PrivWalkOver();
	void PrivGameOverAccounting();
	void PrivRemoveExpiredRequests();
	// Copies both generators' state into myRandomState.
	void PrivTakeRandomState();

	// 0 for the first playing team, 1 for the second, 2 for any other.
	s32 PrivSideOfTeam(s32 aTeam) const;
	// Whether slot aSlot holds a present player not being removed.
	bool PrivIsActiveSlot(u32 aSlot) const { return myPlayers.IsActive(aSlot); }
	bool PrivIsGameModeOver() const;
	// Tells the player container what it reads of the match this step.
	void PrivFillMatchView();
	bool PrivIsGameModeRunning() const;
	PLCO_IPlayer* PrivLocalPlayer() const;
	void PrivTellUnitTypesChanged() const;
	PLCO_UnitType* PrivFindUnitType(const char* aTypeName) const;
	bool PrivChangeLimitedPurchases(const char* aTypeName, s32 aValue, bool anAddFlag);
	bool PrivSetRoleCost(const char* aTypeName, s32 aCost, bool aSinglePlayerRoleFlag);
	// The cover file beside the mission's path file; beside the mission's
	// own file when the path file names no folder.
	QC_Str<char> PrivCoverFileName() const;
	// A value of the global data root; 0 when it or the member is missing.
	f32 PrivGlobalFloat(const char* aMember) const;
	// The sender's slot when it is an active player of this game, else
	// PLG_PlayerContainer::NUM_SLOTS.
	u32 PrivSenderSlot(const PLCO_IPlayer* aPlayer) const;
	// As PrivSenderSlot; a sender that is not an active player is logged
	// once as the refusal of aCommand (the operation's name).
	u32 PrivCheckedSenderSlot(const PLCO_IPlayer* aPlayer, const char* aCommand) const;
	// A command refused without removing its sender: logs its one line
	// "PLG_Game::<aCommand>(): <aReason>" and answers aResult.
	static bool PrivIgnore(const char* aCommand, const char* aReason, bool aResult = true);
	// The one check of every command's floats that become positions,
	// directions, headings, speeds or distances: true when each of them is
	// a finite number. Otherwise (false) the command is refused: logged
	// once, nothing changes, and the sender stays, so the command answers
	// true as an ignored one does, since a value that is no number comes
	// from a sender's arithmetic as often as from a hostile one. The list
	// form reads aCount values.
	[[nodiscard]] static bool PrivAreFinite(const char* aCommand, std::initializer_list<f32> someValues);
	[[nodiscard]] static bool PrivAreFinite(const char* aCommand, u32 aCount, const f32* someValues);
	// A command's sender (PLG_GameSpawnerCommands.cpp): its slot, the
	// command counted as aKind (below 0: not counted); NUM_SLOTS when it is
	// not in the match, NUM_SLOTS + 1 for a spectator (logged with
	// aSpectatorText and kicked).
	u32 PrivCommandSender(PLCO_IPlayer* aPlayer, s32 aKind, const char* aSpectatorText);
	// The unit order commands' shared checks (PLG_GameUnitCommands.cpp).
	// The unit of an id (null: none) with its owner's event interface.
	PLG_Unit* PrivCommandUnit(u16 aUnitId) const;
	// The units of a squad (as the unit container's GetUnitsInSquad), each
	// with its owner's event interface.
	s32 PrivSquadUnits(QC_GrowingArray<PLG_Unit*>& aResult, s32 aSquadId) const;
	// The units of the ids that exist, with their ids.
	void PrivCollectUnits(u32 aCount, const u16* someIds, QC_GrowingArray<TVNO_GameObject*>& someTargets, QC_GrowingArray<u16>& someFoundIds) const;
	// The unit a command orders: null when the command ends, with aResult
	// what it answers: the sender is not in the match, is a spectator
	// (removed as a kick with aSpectatorText, null: the usual text), names
	// no unit (true; logged with aMissingText, null: PrivIgnoreMissing) or
	// another player's unit (false: removed with aNotOwnerReason). The
	// command is counted as aKind (below 0: not). The script player (the
	// mission script's orders, which never come from outside) passes as a
	// sender of its own units.
	PLG_Unit* PrivOrderedUnit(PLCO_IPlayer* aPlayer, s32 aKind, u16 aUnitId, const char* aNotOwnerReason, bool& aResult,
		const char* aSpectatorText = nullptr, const char* aMissingText = nullptr);
	// A command naming a unit, squad or container (aWhat) of an id that
	// names nothing (ids of 512 or more included) is ignored: its one log
	// line, and true.
	static bool PrivIgnoreMissing(const char* aWhat, u32 anId);
	// A move, follow or patrol order to a unit without a mover (a drone, a
	// gun) is an order it cannot carry out, not a fault of the sender's:
	// refused in one log line, the sender stays (true).
	static bool PrivIgnoreUnmoving(const char* aCommand, u16 aUnitId);
	// The special-ability part of the sender's unit aUnitId, as
	// PrivOrderedUnit (a unit that does not exist is logged); null as well
	// for a unit without the part or one living in a building.
	TVNG_SpecialAbility* PrivAbilityUnit(PLCO_IPlayer* aPlayer, u16 aUnitId, const char* aNotOwnerReason, bool& aResult);
	// Logs aReason and removes the sender with it (no kick); false.
	bool PrivRefuseSender(PLCO_IPlayer* aPlayer, const char* aReason);
	// The sender's own unit or one of its team's.
	bool PrivIsUsableBy(const PLG_Unit& aUnit, const PLCO_IPlayer& aPlayer) const;
	bool PrivIsScriptUnit(const PLG_Unit& aUnit) const;
	// The unit takes a player as its direct-fire controller: it belongs to the
	// script's record and has a direct-fire part and a current shooter.
	bool PrivAcceptsDirectFireController(const PLG_Unit& aUnit) const;
	// The sender is the script player's event interface.
	bool PrivIsScriptSender(const PLCO_IPlayer* aPlayer) const;
	// The building of an id through the building lookup; null when none.
	static PLG_OrderBuilding* PrivFindBuilding(u32 aBuildingId);
	// The sender owns the building or is on its team.
	static bool PrivActsForBuilding(const PLG_OrderBuilding& aBuilding, const PLCO_IPlayer& aPlayer);
	// The sender's building attack: false when the sender was refused (and
	// removed); aBuilding is the building whose residents take the targets,
	// null when the command is ignored.
	bool PrivBuildingAttack(PLCO_IPlayer* aPlayer, u32 aBuildingId, const char* aReason, TVNG_Building*& aBuilding);
	// The point a unit of a formation move keeps its place to.
	QC_Vector3f PrivFormationReference(u32 aCount, const u16* someUnitIds, const f32* someTargets, const PLG_Unit& aUnit) const;
	bool PrivAttackList(PLCO_IPlayer* aPlayer, PLG_Unit& aUnit, const QC_GrowingArray<TVNO_GameObject*>& someTargets,
		const QC_GrowingArray<u16>& someIds, bool aQueuedFlag, const char* aQueuedReason, const char* aReason);
	// aBuildingMode: below 0 the targets are units, else buildings attacked
	// in that mode.
	bool PrivSubGroupAttack(PLCO_IPlayer* aPlayer, u32 aCount, const u16* someUnitIds, const QC_GrowingArray<TVNO_GameObject*>& someTargets,
		const QC_GrowingArray<u16>& someIds, s32 aBuildingMode, const char* aNotOwnerReason);
	bool PrivLoad(PLCO_IPlayer* aPlayer, u16 aSquadId, u16 aContainerUnitId, bool aQueuedFlag, bool aByContainerFlag);
	// The unit type copies as dynamic members of a save, and one of them
	// made again from a save (PLG_GameServices.cpp).
	[[nodiscard]] bool PrivPersistUnitTypeCopies(PLCO_PersistenceDatabaseWriteLump& aLump) const;
	[[nodiscard]] bool PrivCreateUnitTypeCopy(const PLCO_PersistentDynamicMember& aMember);
	bool PrivResupply(PLCO_IPlayer* aPlayer, u16 aSquadId, const char* aNotOwnerReason, bool aCancelFlag);

	// Each unit type of a drop with its number of entries, to the
	// statistics tracker.
	void PrivReportSpawnedTypes(const QC_GrowingArray<const PLCO_UnitType*>& somePayload);
	// The statistics key of the current map: true with the hash of its
	// map list name when the map list holds the map.
	bool PrivMapKey(s32& aKey) const;
	// The statistics events of a single-player match's start and result.
	void PrivReportPlayerAdded(u32 aSlot);
	void PrivReportMatchResult();
	// The averages and totals of the players' records to the hosting
	// registration, when the match is registered.
	void PrivSendEndOfMatchReports();
	// Joining (PLG_GameJoinCommands.cpp): whether a spectator may still
	// join a team (fewer players than the settings' maximum); the units of
	// aSlot's player removed; its spawner switched on, told whether a drop
	// is available and asked for its starting units (false when the player
	// failed and was marked for removal).
	bool PrivHasRoomForPlayer() const;
	void PrivRemovePlayerUnits(u32 aSlot);
	bool PrivStartPlayer(u32 aSlot);
	// Chat (PLG_GameChatCommands.cpp): a chat line's sender after the
	// counting and the spectator restriction, NUM_SLOTS when it is dropped.
	u32 PrivChatSender(PLCO_IPlayer* aPlayer, u32 aKind, const char16_t* aText);
	// The request flood control of a hosted game: false (the sender muted
	// and told with system message 26 when it passes the limit) when the
	// sender's request is dropped.
	bool PrivPassesRequestFloodControl(u32 aSlot);
	// The static world (PLG_GameWorld.cpp): made by Init (false, logged,
	// when the destroyable objects cannot be made); what a player who has
	// loaded learns of it (false at the first refusal).
	[[nodiscard]] bool PrivCreateWorld();
	bool PrivSendWorldState(PLCO_IPlayer& aPlayer);
	// The automatic team balancing once the match has run its delay.
	void PrivBalanceTeams();
	// Relay aRelay of an active sender to its team (PLG_GameTeamRelays.cpp).
	bool PrivTeamRelay(PLCO_IPlayer* aPlayer, u32 aRelay, u32 aValue0, u32 aValue1, u32 aValue2);

	StateManagerOwner myStateManager;
	PLG_CoverGrid myCoverGrid;
	PLG_PlayerContainer myPlayers;
	// Built before and deleted after the units, whose removal reads them.
	PLG_UnitRelation myUnitRelations;
	PLG_BuildingRelation myBuildingRelations;
	// Built before and deleted after the units, which hold it.
	PLG_ObjectGrid myObjectGrid;
	// The placed deployables and the queued blasts, listed in the grid.
	PLG_DeployableContainer myDeployables;
	PLG_ObjectBlastQueue myObjectBlasts;
	PLG_AltitudeSlots myAltitudeSlots;
	PLG_UnitContainer myUnits;
	TVNG_TimedGroundEffectList myTimedGroundEffects;
	TVNG_GameObjectTable myGameObjects;
	// Ids from the object table, units from the unit container; the units
	// leave its grid when the game goes.
	TVNG_AgentContainer myAgents;
	// Made after the units and agents it looks up; its shots go first.
	PLG_ProjectileContainer myProjectiles;
	// Owned; made with the game, deleted with it.
	TVNG_DifficultyModifiers* myDifficultyModifiers;
	TVNG_SquadDefinitionManager mySquadDefinitions;
	TVNG_ResupplySquadsManager myResupply;
	PLCO_UnitTypeSet* myUnitTypes;
	PLCO_GlobalUnitValues* myGlobalUnitValues;
	const TVNO_BuildingTypeSet* myBuildingTypes;
	const TVNO_PropTypeSet* myPropTypes;
	PLCO_DamageModel* myDamageModel;
	PLG_PendingSupportReports myPendingSupportReports;
	PLG_StatisticsReporter myStatisticsReporter;
	TVNO_MapList* myMapList;
	TVNG_GameMode* myGameMode;
	// Owned; made by Init (after the units), deleted with the game.
	TVNG_CommandPointContainer* myCommandPoints = nullptr;
	PLG_Avoidance* myAvoidance = nullptr;
	PLG_FormationKeeperContainer* myFormationKeepers = nullptr;
	// Made by Init with the borrowed cloud types; deleted before the object
	// grid, which lists the clouds.
	const QC_GrowingArray<PLCO_CloudType*>* myCloudTypes = nullptr;
	std::unique_ptr<PLG_CloudContainer> myClouds;
	// Made by Init; deleted before the object grid, which lists the props.
	std::unique_ptr<TVNG_PropContainer> myProps;
	TVNG_NukeGroundEffectManager myNukeGroundEffects;
	TVNG_SupportMarkerManager mySupportMarkers;
	std::function<TVNG_GameMode*(const Ice* aModeList)> myGameModeMaker;
	std::function<TVNG_GameMode*(const Ice* aSettings)> myScriptedModeMaker;
	TVNO_StatsManager myStats;
	const PLCO_Campaign::Item* myCampaignItem;
	f32 myNextLiveUnitListTime;
	QC_GrowingArray<TVNO_Request*> myRequests;
	std::unique_ptr<TVNG_VoteHandler> myVoteHandler;
	TVNG_IVoteHost* myVoteHost = nullptr;
	// Makes the vote handler on first use; null when memory ran out.
	TVNG_VoteHandler* PrivVoteHandler();
	f32 myElapsedTime;
	TVNG_NavMeshManager myNavMeshManager;
	PLG_Weather myWeather;
	TVNG_SpeedTreeContainer mySpeedTrees;
	// Owned; made by Init, deleted before the object grid.
	TVNG_GameObject_DestroyableContainer* myDestroyables;
	// Owned; made by Init after the agent container, deleted before the
	// units.
	TVNG_BuildingContainer* myBuildings = nullptr;
	s32 myGameState;
	bool myWaitingForMatchStartFlag;
	bool myPausedFlag;
	bool myFirstUpdateFlag;
	PLCO_MissionInfo* myMissionInfo;
	TVNO_GameSetup* mySettings;
	QC_Str<char16_t> myPlayerLANNames;
	bool myDisableAllUnitsFlag;
	bool myRestartRequestedFlag;
	bool myRestartAndLoadRequestedFlag;
	bool myLoadedFromSaveFlag;
	std::function<bool()> myScriptHostStarter;
	bool myScriptHostStartedFlag;
	TVNO_PresetTeamInfo* myPresetTeams;
	PLG_APPenaltyTable* myPlayerPenalties;
	f32 myMatchStartTime;
	bool myMatchModeStartedFlag;
	bool mySpawnersDisabledFlag;
	s32 myNumAllowedPlayersPerRole;
	bool myDevFlag;
	// The free-role holder's slot of each side, -1 for none (saved).
	s32 myFreeRoleHolders[2];
	// The last request id handed out (saved).
	s32 myLastRequestId;
	// Both generators' state as of the last save or load (saved).
	struct RandomState
	{
		u32 myRandSeed;
		QC_Random::State myThreadState;
	};
	static_assert(sizeof(RandomState) == 14 * 4, "RandomState is saved as its bytes, without padding");
	RandomState myRandomState;
	// The match's periodic timers (each computer player's step timer among
	// them), installed while the match is entered and saved with it, so that
	// a loaded match keeps every timer's phase. They read the frame clock.
	PLCO_PeriodicTimers myPeriodicTimers;
	// The name hashes of the unit types CloneUnitType made, in order (saved
	// as dynamic members, see CloneUnitType).
	QC_GrowingArray<u32> myUnitTypeCopies;
	QC_GrowingArray<TVNG_Agent*> myTargetScratchList;
};
