// The game command interface: the one door through which local input, the
// computer players and the scripts ask the running match to do something.
// The authoritative game carries the orders out; the network client's proxy
// turns each into a message to the server. Callers hold a PLCO_IGame and do
// not know which of the two they talk to.
//
// The operations are declared in their fixed slot order (the number before
// each). Every order names the issuing player first. Unless a comment says
// otherwise an order returns false when it was refused (missing or leaving
// player, another player's units, a spectator, an illegal state) and true
// otherwise. Operations with a body here have that default; all others must be
// implemented.
//
// Contract for implementations:
// - The issuing player's entry is looked up first; an order from a player that
//   has none, or is leaving, is refused.
// - Unit ids of 512 or more are ignored (true).
// - An order about another player's units is refused; the authoritative game
//   logs a line that names the operation and says "Not units owner" or
//   "illegal client request".
// - The network client's proxy never refuses: it sends the order and returns
//   true; orders without a message form keep the default here.
// - AdminPassword compares the given text with the configured administrator
//   password through MatchesAdminPassword and never logs either text.
//
// Arguments as for the game-event interface (PLCO_IPlayer.h): unit ids 16-bit,
// building, prop, container and spawner ids 32-bit, a team a 32-bit id, a
// player index a byte (255 the observer), positions as three floats, lists as
// a count and a pointer, texts zero-terminated and owned by the caller.
//
// The interface lives as long as the match object that implements it. Main
// thread only.
#pragma once

#include "QC_Types.h"

class PLCO_IPlayer;
class TVNO_StatsManager;

class PLCO_IGame
{
public:
	// The order flags (someFlags) of MoveFormationToPosition, MoveToPosition
	// and SetPatrolRoute, as the network carries them:
	//   bit 0      the units move backwards
	//   bit 1      SetPatrolRoute only: the route is queued behind the unit's
	//              orders
	//   bits 8-15  the path type + 1: 0 the unit's own, 1 "LAND_WOOD_PATH",
	//              2 "LAND_PATH", 3 "LAND_WATER_PATH"; a larger value is no
	//              path type and the game refuses the command
	// The other bits are not read.
	enum : u32
	{
		ORDER_BACKWARDS = 1u << 0,
		ORDER_QUEUED = 1u << 1,
		ORDER_PATH_TYPE_SHIFT = 8,
		ORDER_PATH_TYPE_BITS = 0xFFu << ORDER_PATH_TYPE_SHIFT,
		NUM_PATH_TYPES = 3,
	};
	// aPathType -1: the unit's own; 0 to 2 a path type.
	static u32 MakeOrderFlags(bool aBackwardsFlag, bool aQueuedFlag, s32 aPathType);
	// The path type of someFlags (-1: the unit's own); false when the bits
	// name no path type.
	static bool ReadOrderPathType(u32 someFlags, s32& aPathType);

	// aServerFlag is what IsServer answers.
	explicit PLCO_IGame(bool aServerFlag);
	PLCO_IGame(const PLCO_IGame&) = delete;
	PLCO_IGame& operator=(const PLCO_IGame&) = delete;

	/*   0 */ virtual ~PLCO_IGame();
	// On a server: ends the match without a winner.
	/*   1 */ virtual void ForceGameOver() {}
	/*   2 */ virtual bool IsNetworkClient() { return false; }
	// aTeam -1 lets the game choose.
	/*   3 */ virtual bool PlayerJoinTeam(PLCO_IPlayer* aPlayer, s32 aTeam, bool aForcedFlag, bool aRebalanceFlag) = 0;
	/*   4 */ virtual bool SpectatorJoinTeam(PLCO_IPlayer* aPlayer, s32 aTeam) = 0;
	/*   5 */ virtual bool UseSpecialAbility(PLCO_IPlayer* aPlayer, u16 anAbilityIndex, u32 aTargetId) = 0;
	// The position form: the target position and options.
	/*   6 */ virtual bool UseSpecialAbility(PLCO_IPlayer* aPlayer, u16 anAbilityIndex, u32 aValue, f32 aX, f32 aY, f32 aZ, f32 anOption0, f32 anOption1, u32 anOptionFlags) = 0;
	/*   7 */ virtual bool UseSpecialAbilityOnUnit(PLCO_IPlayer* aPlayer, u16 anAbilityIndex, u32 aValue, u16 aUnitId) = 0;
	/*   8 */ virtual bool UseSpecialAbilityOnBuilding(PLCO_IPlayer* aPlayer, u16 anAbilityIndex, u32 aValue, u32 aBuildingId) = 0;
	/*   9 */ virtual bool UseSpecialAbilityOnProp(PLCO_IPlayer* aPlayer, u16 anAbilityIndex, u32 aValue, u32 aPropId) = 0;
	/*  10 */ virtual bool EndProcessingSpecialAbility(PLCO_IPlayer* aPlayer, u16 anAbilityIndex, u32 aValue) = 0;
	/*  11 */ virtual bool MakeVote(PLCO_IPlayer* aPlayer, s32 aVoteType, u32 aValueUInt, s32 aValueInt, f32 aValueFloat, const char* aText) = 0;
	/*  12 */ virtual bool Vote(PLCO_IPlayer* aPlayer, bool aYesFlag) = 0;
	/*  13 */ virtual bool Reserved13(u32 /*aValue*/) { return true; }
	/*  14 */ virtual bool Reserved14(u32 /*aValue*/) { return true; }
	// aPlayerIndex 255 addresses the observer. The network proxy answers true
	// without sending.
	/*  15 */ virtual bool MovePlayerToTeam(u8 aPlayerIndex, s32 aTeam) = 0;
	/*  16 */ virtual bool Reserved16(u32 /*aValue*/) { return true; }
	/*  17 */ virtual bool Reserved17(u32 /*aValue*/) { return true; }
	/*  18 */ virtual bool GiveAllyTA(PLCO_IPlayer* aPlayer, u8 aReceiverIndex, u8 anAmount) = 0;
	/*  19 */ virtual bool PlayerSetMatchReady(PLCO_IPlayer* aPlayer) = 0;
	/*  20 */ virtual bool DeployStartingUnits(PLCO_IPlayer* aPlayer, u32 aCount, const u32* someUnitTypeIds) = 0;
	// No more than 500 characters of aText are sent.
	/*  21 */ virtual bool SendChat(PLCO_IPlayer* aPlayer, const char16_t* aText, bool aTeamOnlyFlag) = 0;
	/*  22 */ virtual bool SendChatPrivate(PLCO_IPlayer* aPlayer, const char16_t* aText, u8 aReceiverIndex) = 0;
	/*  23 */ virtual bool Stop(PLCO_IPlayer* aPlayer, u16 aUnitId) = 0;
	/*  24 */ virtual bool StopSquad(PLCO_IPlayer* aPlayer, u16 aUnitId) = 0;
	// The moves' aSpeed reaches the unit's mover unchanged: metres a second,
	// where 0 (or more than the unit's maximum speed) moves the unit at its
	// mover's own speed.
	// someTargets holds x, z per unit; someHeadings one heading per unit.
	/*  25 */ virtual bool MoveFormationToPosition(PLCO_IPlayer* aPlayer, u32 aCount, const u16* someUnitIds, const f32* someHeadings, const f32* someTargets, f32 aSpeed, u32 someFlags) = 0;
	/*  26 */ virtual bool MoveSquadToPosition(PLCO_IPlayer* aPlayer, u32 aSquadId, f32 aX, f32 aY, f32 aZ, f32 aHeading, f32 aSpeed, u16 someFlags) = 0;
	/*  27 */ virtual bool MoveToPosition(PLCO_IPlayer* aPlayer, u16 aUnitId, f32 aX, f32 aY, f32 aZ, f32 aHeading, f32 aSpeed, bool aQueuedFlag, u32 someFlags) = 0;
	/*  28 */ virtual bool MoverFollow(PLCO_IPlayer* aPlayer, u16 aUnitId, u16 aFollowedUnitId, f32 aDistance) = 0;
	// somePoints holds x, y, z per way point.
	/*  29 */ virtual bool SetPatrolRoute(PLCO_IPlayer* aPlayer, u16 aUnitId, u32 aCount, const f32* somePoints, f32 aValue, f32 aSpeed, u32 someFlags) = 0;
	/*  30 */ virtual bool DivizizarLongMove(PLCO_IPlayer* aPlayer, u16 aUnitId, f32 aTargetX, f32 aTargetZ) = 0;
	/*  31 */ virtual bool DirectAttackShoot(PLCO_IPlayer* aPlayer, u16 aUnitId, bool aFiringFlag) = 0;
	/*  32 */ virtual bool DirectAttackAim(PLCO_IPlayer* aPlayer, u16 aUnitId, f32 aX, f32 aY, f32 aZ) = 0;
	/*  33 */ virtual bool DirectAttackAimUnit(PLCO_IPlayer* aPlayer, u16 aUnitId, u16 aTargetUnitId) = 0;
	/*  34 */ virtual bool AttackPosition(PLCO_IPlayer* aPlayer, u16 aUnitId, bool aQueuedFlag, f32 aX, f32 aY, f32 aZ) = 0;
	/*  35 */ virtual bool AttackUnit(PLCO_IPlayer* aPlayer, u16 aUnitId, bool aQueuedFlag, u16 aTargetUnitId) = 0;
	/*  36 */ virtual bool AttackUnitWithSquad(PLCO_IPlayer* aPlayer, u16 aUnitId, u16 aTargetUnitId) = 0;
	/*  37 */ virtual bool AttackUnits(PLCO_IPlayer* aPlayer, u16 aUnitId, u32 aCount, const u16* someTargetUnitIds, bool aQueuedFlag, bool aFromListFlag) = 0;
	/*  38 */ virtual bool AttackUnitsAsSubGroup(PLCO_IPlayer* aPlayer, u32 aCount, const u16* someUnitIds, u32 aTargetCount, const u16* someTargetUnitIds) = 0;
	/*  39 */ virtual bool AttackBuildings(PLCO_IPlayer* aPlayer, u16 aUnitId, u32 aCount, const u32* someBuildingIds, bool aQueuedFlag, bool aFromListFlag) = 0;
	/*  40 */ virtual bool AttackBuildingAsSubGroup(PLCO_IPlayer* aPlayer, u32 aCount, const u16* someUnitIds, u32 aBuildingId, bool aQueuedFlag) = 0;
	/*  41 */ virtual bool StopAttacking(PLCO_IPlayer* aPlayer, u16 aUnitId) = 0;
	/*  42 */ virtual bool SetDirectFireMode(PLCO_IPlayer* aPlayer, u16 aUnitId, u8 aMode) = 0;
	/*  43 */ virtual bool SwitchDirectFireUnit(PLCO_IPlayer* aPlayer, u16 aUnitId) = 0;
	/*  44 */ virtual bool UnitClearOrderQueue(PLCO_IPlayer* aPlayer, u16 aUnitId) = 0;
	/*  45 */ virtual bool ResupplySquad(PLCO_IPlayer* aPlayer, u16 aUnitId) = 0;
	/*  46 */ virtual bool CancelResupplySquad(PLCO_IPlayer* aPlayer, u16 aUnitId) = 0;
	/*  47 */ virtual bool BuildingAttackUnits(PLCO_IPlayer* aPlayer, u32 aBuildingId, u32 aCount, const u16* someTargetUnitIds) = 0;
	/*  48 */ virtual bool BuildingAttackBuilding(PLCO_IPlayer* aPlayer, u32 aBuildingId, u32 aTargetBuildingId) = 0;
	/*  49 */ virtual bool SquadLoadContainer(PLCO_IPlayer* aPlayer, u16 aUnitId, u16 aContainerUnitId, bool aQueuedFlag) = 0;
	/*  50 */ virtual bool ContainerLoad(PLCO_IPlayer* aPlayer, u16 aContainerUnitId, u16 aUnitId, bool aQueuedFlag) = 0;
	/*  51 */ virtual bool ContainerUnload(PLCO_IPlayer* aPlayer, u16 aContainerUnitId, u16 aUnitId, bool aQueuedFlag) = 0;
	/*  52 */ virtual bool ContainerUnloadAll(PLCO_IPlayer* aPlayer, u16 aContainerUnitId, bool aQueuedFlag) = 0;
	/*  53 */ virtual bool ResidentEnterBuilding(PLCO_IPlayer* aPlayer, u16 aUnitId, u32 aBuildingId, bool aQueuedFlag, bool aFlag) = 0;
	/*  54 */ virtual bool EnterDirectControlModeForUnit(PLCO_IPlayer* aPlayer, u16 aUnitId) = 0;
	/*  55 */ virtual bool SpawnerSetPayload(PLCO_IPlayer* aPlayer, u8 aCount, const u32* someUnitTypeIds) = 0;
	/*  56 */ virtual bool SpawnerSetSpawnPosition(PLCO_IPlayer* aPlayer, f32 aX, f32 aY, f32 aZ) = 0;
	/*  57 */ virtual bool SpawnerSetRallyPoint(PLCO_IPlayer* aPlayer, f32 aX, f32 aY, f32 aZ) = 0;
	/*  58 */ virtual bool SpawnerStartSpawn(PLCO_IPlayer* aPlayer, bool aFlag) = 0;
	/*  59 */ virtual bool BlowerBlow(PLCO_IPlayer* aPlayer, u16 aUnitId) = 0;
	/*  60 */ virtual bool RepairerRepair(PLCO_IPlayer* aPlayer, u16 aUnitId, u16 aTargetUnitId, bool aQueuedFlag) = 0;
	/*  61 */ virtual bool LayBridge(PLCO_IPlayer* aPlayer, u16 aUnitId, f32 aX, f32 aY, f32 aZ, f32 aHeading, bool aQueuedFlag) = 0;
	/*  62 */ virtual bool SetUnitFireBehaviour(PLCO_IPlayer* aPlayer, u16 aUnitId, u8 aBehaviour) = 0;
	/*  63 */ virtual bool SetUnitOwner(PLCO_IPlayer* aPlayer, u16 aUnitId, u8 aNewOwnerIndex) = 0;
	/*  64 */ virtual bool UseSupportThing(PLCO_IPlayer* aPlayer, u32 aSupportThingId, f32 aX, f32 aY, f32 aZ, f32 aDirectionX, f32 aDirectionY, f32 aDirectionZ) = 0;
	/*  65 */ virtual bool StartSupportThingCooldown(PLCO_IPlayer* aPlayer, u32 aSupportThingId) = 0;
	/*  66 */ virtual bool MapSignal(PLCO_IPlayer* aPlayer, f32 aX, f32 aY, f32 aZ) = 0;
	// A guest is dropped with "Requested Exit"; when the host leaves, every
	// other player is dropped with "Server shutdown" and the exit flag is set.
	/*  67 */ virtual bool ExitGame(PLCO_IPlayer* aPlayer) = 0;
	/*  68 */ virtual bool MessageBoxClosed(PLCO_IPlayer* aPlayer, u32 aMessageBoxId) = 0;
	/*  69 */ virtual bool EventStringDone(PLCO_IPlayer* aPlayer, u32 anEventStringId) = 0;
	/*  70 */ virtual bool PlayerHaveFinishedLoading(PLCO_IPlayer* aPlayer) = 0;
	/*  71 */ virtual bool PlayerAction(PLCO_IPlayer* aPlayer, u32 anActionIndex) = 0;
	// anArgument may be empty; false when the script asks for it.
	/*  72 */ virtual bool PlayerEvent(PLCO_IPlayer* aPlayer, const char* anEventName, const char* anArgument) = 0;
	/*  73 */ virtual bool SetPauseState(PLCO_IPlayer* aPlayer, bool aPauseFlag) = 0;
	/*  74 */ virtual bool PlayerSetRole(PLCO_IPlayer* aPlayer, u32 aRoleId, s32 aValue) = 0;
	/*  75 */ virtual bool PlayerSetESLFreeRole(PLCO_IPlayer* aPlayer, bool aFreeRoleFlag) = 0;
	// Line-of-sight test for the computer players.
	/*  76 */ virtual bool LosTestForAI(f32 /*aFromX*/, f32 /*aFromY*/, f32 /*aFromZ*/, f32 /*aToX*/, f32 /*aToY*/, f32 /*aToZ*/, s32 /*aBuildingId0*/, s32 /*aBuildingId1*/) { return false; }
	// Team relays: relay k hands its values to the issuing player's team-mates
	// through the game-event interface's relay k.
	/*  77 */ virtual bool TeamRelay00(PLCO_IPlayer* aPlayer, u32 aValue) = 0;
	/*  78 */ virtual bool TeamRelay01(PLCO_IPlayer* aPlayer, u32 aValue) = 0;
	/*  79 */ virtual bool TeamRelay02(PLCO_IPlayer* aPlayer, u32 aValue) = 0;
	/*  80 */ virtual bool TeamRelay03(PLCO_IPlayer* aPlayer, u32 aValue) = 0;
	/*  81 */ virtual bool TeamRelay04(PLCO_IPlayer* aPlayer, u32 aValue) = 0;
	/*  82 */ virtual bool TeamRelay05(PLCO_IPlayer* aPlayer, u32 aValue) = 0;
	/*  83 */ virtual bool TeamRelay06(PLCO_IPlayer* aPlayer, u32 aValue) = 0;
	/*  84 */ virtual bool TeamRelay07(PLCO_IPlayer* aPlayer, u32 aValue) = 0;
	/*  85 */ virtual bool TeamRelay08(PLCO_IPlayer* aPlayer, u32 aValue0, u32 aValue1, u32 aValue2) = 0;
	/*  86 */ virtual bool TeamRelay09(PLCO_IPlayer* aPlayer, u32 aValue0, u32 aValue1, u32 aValue2) = 0;
	/*  87 */ virtual bool TeamRelay10(PLCO_IPlayer* aPlayer, u32 aValue0, u32 aValue1, u32 aValue2) = 0;
	/*  88 */ virtual bool TeamRelay11(PLCO_IPlayer* aPlayer, u32 aValue) = 0;
	/*  89 */ virtual bool TeamRelay12(PLCO_IPlayer* aPlayer, u32 aValue) = 0;
	/*  90 */ virtual bool TeamRelay13(PLCO_IPlayer* aPlayer, u32 aValue) = 0;
	/*  91 */ virtual bool TeamRelay14(PLCO_IPlayer* aPlayer, u32 aValue) = 0;
	/*  92 */ virtual bool TeamRelay15(PLCO_IPlayer* aPlayer, u32 aValue) = 0;
	/*  93 */ virtual bool TeamRelay16(PLCO_IPlayer* aPlayer, u32 aValue) = 0;
	// Every implementation does nothing.
	/*  94 */ virtual void Reserved94() = 0;
	/*  95 */ virtual bool IsServer() { return myServerFlag; }
	// The game's creation flag: set for a single-player game, clear for a
	// host, a joined client and a replay (unlike IsServer, which answers true
	// for every authoritative game). The same flag as IsSinglePlayer.
	bool GetCreationFlag() const { return mySinglePlayerFlag; }
	// The authoritative game clears its pending list and tells every player.
	/*  96 */ virtual bool RemoveAllWarfilters() = 0;
	// True when scripting is off.
	/*  97 */ virtual bool CallScriptedEvent(const char* /*anEventName*/, s32 /*anArgument*/) { return true; }
	/*  98 */ virtual bool CallScriptedEvent(const char* /*anEventName*/) { return true; }
	// aTargetUnitId -1 for none; aText may be null.
	/*  99 */ virtual bool SendRequest(PLCO_IPlayer* aPlayer, s32 aRequestType, s32 aTargetUnitId, f32 aX, f32 aZ, u32 aSupportThingId, const char16_t* aText) = 0;
	/* 100 */ virtual bool AcceptRequest(PLCO_IPlayer* aPlayer, u32 aRequestId) = 0;
	/* 101 */ virtual void ReportMatchEnd() {}
	/* 102 */ virtual void SetMatchEndFlag() {}
	/* 103 */ virtual bool SetPlayerLANName(PLCO_IPlayer* aPlayer, const char16_t* aName) = 0;
	// The local player's camera, as the player's view reports it every
	// frame, in three steps: its position (world units), its orientation
	// (pitch and heading, radians) and its height above the ground. The
	// authoritative game keeps them in the player's slot record for the
	// scripts; the network proxy sends nothing.
	/* 104 */ virtual bool SetPlayerEntryValues(PLCO_IPlayer* aPlayer, f32 anX, f32 aY, f32 aZ) = 0;
	/* 105 */ virtual bool SetPlayerEntryFloat(PLCO_IPlayer* aPlayer, f32 aPitch, f32 aHeading) = 0;
	/* 106 */ virtual bool SetPlayerEntryInt(PLCO_IPlayer* aPlayer, f32 aHeightAboveGround) = 0;
	// The local player's camera-usage statistics, in this order.
	/* 107 */ virtual bool SendCameraStatistics(PLCO_IPlayer* aPlayer, f32 aValue0, f32 aValue1, f32 aValue2, s32 aCount3, f32 aValue4, f32 aValue5, f32 aValue6, s32 aCount7, f32 aValue8, s32 aCount9, f32 aValue10, s32 aCount11, f32 aValue12, s32 aCount13) = 0;
	/* 108 */ virtual void ReportToStatsTracking() {}
	/* 109 */ virtual bool DisbandUnit(PLCO_IPlayer* aPlayer, u16 aUnitId) = 0;
	// The game's statistics manager; null by default.
	/* 110 */ virtual TVNO_StatsManager* GetStatsManager() { return nullptr; }
	/* 111 */ virtual bool CreateGameMode() { return true; }
	// Opaque to this interface; null by default.
	/* 112 */ virtual const void* GetServerOptions() { return nullptr; }
	// Sets or clears the player's administrator right (see MatchesAdminPassword).
	/* 113 */ virtual bool AdminPassword(PLCO_IPlayer* aPlayer, const char16_t* aPassword) = 0;
	/* 114 */ virtual void Reserved114(u32 /*aValue*/) {}
	// Whether an attack order of the player's unit at the unit aTargetUnitId
	// would be taken, by the test the attack orders make of their targets
	// (the line of fire left out), for the computer players' target choice.
	// True by default: only the authoritative game knows.
	/* 115 */ virtual bool AttackTestForAI(const PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/, u16 /*aTargetUnitId*/) { return true; }
	// Ends a single-player match as won by the first team (the console's
	// "WinGame"); nothing by default (a joined client's proxy).
	/* 116 */ virtual void WinGame() {}
	// The in-game menus' requests, beyond the numbered slots; nothing by
	// default (a joined client's proxy). RestartMap marks the authoritative
	// game to restart the map, LoadGame to load the save the player view
	// chose, NotifyProgramExit tells a single-player game that the program
	// ends.
	virtual void RestartMap() {}
	virtual void LoadGame() {}
	virtual void NotifyProgramExit() {}

	// True once the host has left and the server is shutting down; the
	// authoritative game also sets it when its step reports an end state.
	bool GetExitFlag() const { return myExitFlag; }
	// True in a single-player game; the authoritative game sets it at
	// construction, every other implementation answers false.
	bool IsSinglePlayer() const { return mySinglePlayerFlag; }

	// True when aGiven equals aConfigured exactly. An empty or missing
	// configured password matches nothing. The time taken depends on the
	// configured password's length only, not on where the texts differ.
	static bool MatchesAdminPassword(const char16_t* aGiven, const char16_t* aConfigured);

protected:
	bool myServerFlag;
	bool myExitFlag; // set by the authoritative game when the host leaves
	bool mySinglePlayerFlag;
};
