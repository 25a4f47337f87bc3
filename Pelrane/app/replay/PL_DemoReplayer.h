// PL_DemoReplayer: plays a replay file back into a player view. It opens one
// PLP_DemoStream per stream group of the file ("StreamType"; the camera
// stream is loaded but never played), and each frame (Replay) dispatches
// every event that has come due to the view: the event's name hash selects
// the game-event operation of that name, whose arguments are read from the
// event's fields by name. Unit frames go through the unit-frame buffer and
// reach the view in the per-frame smoothing (Smooth).
//
// Everything read from the file is checked before use, since replays are
// files users share: player slots outside 0 to 15 and 255 give no record,
// unit ids of 512 or more fail their event, lists are cut to the receiving
// array, and an unknown event is logged and skipped. A dispatch that fails
// ends the replay (Replay answers 1).
//
// Each poll takes at least one event out of its stream or stops the stream,
// and a stream that runs out goes inactive: a damaged file ends, never
// loops. Main thread only.
//
// It is also the replay's game (PLCO_IGame), which the mode gives the view
// once both exist: the commands the user interface can send during a replay
// are accepted and change nothing, the others are refused, and the local
// player's leave request (ExitGame) makes the view leave from its own slot.
#pragma once

#include "PLCO_IGame.h"
#include "QC_Types.h"

#include <memory>
#include <vector>

class PLCO_BinTagFile;
class PLCO_IPlayer;
class PLCO_PlayerInfoTable;
class PLP_DemoStream;
class PLR_LerpContainer;

class PL_DemoReplayer : public PLCO_IGame
{
public:
	// aPlayer and aPlayerTable must outlive the replayer.
	PL_DemoReplayer(PLCO_IPlayer& aPlayer, PLCO_PlayerInfoTable& aPlayerTable);
	~PL_DemoReplayer() override;
	PL_DemoReplayer(const PL_DemoReplayer&) = delete;
	PL_DemoReplayer& operator=(const PL_DemoReplayer&) = delete;

	// One stream per "StreamType" group of the loaded file (at most 16);
	// false when the file has none.
	[[nodiscard]] bool LoadStreams(PLCO_BinTagFile& aFile);
	// One frame at the frame clock aNow (seconds): 0 go on, 1 the replay is
	// over (a dispatch failed).
	s32 Replay(f32 aNow);
	// Moves the units towards their latest replayed frames (the unit-frame
	// buffer's smoothing) and gives the view what it shows.
	void Smooth();
	// Dispatches the stream's current event; false ends the replay.
	bool Dispatch(PLP_DemoStream& aStream);

	// While set, projectile and script-model events are consumed without
	// effect (the benchmark's warm-up).
	void SetSkipEffects(bool aSkipFlag) { mySkipEffectsFlag = aSkipFlag; }
	bool GetSkipEffects() const { return mySkipEffectsFlag; }
	PLP_DemoStream* GetMatchStream() const;
	u32 GetStreamCount() const { return u32(myStreams.size()); }
	// Any stream still has events.
	bool IsPlaying() const;
	const PLR_LerpContainer& GetUnitFrames() const { return *myUnitFrames; }

	// --- The command interface ---
	/*   3 */ bool PlayerJoinTeam(PLCO_IPlayer* aPlayer, s32 aTeam, bool aForcedFlag, bool aRebalanceFlag) override;
	/*   4 */ bool SpectatorJoinTeam(PLCO_IPlayer* aPlayer, s32 aTeam) override;
	/*   5 */ bool UseSpecialAbility(PLCO_IPlayer* aPlayer, u16 anAbilityIndex, u32 aTargetId) override;
	/*   6 */ bool UseSpecialAbility(PLCO_IPlayer* aPlayer, u16 anAbilityIndex, u32 aValue, f32 aX, f32 aY, f32 aZ, f32 anOption0, f32 anOption1, u32 anOptionFlags) override;
	/*   7 */ bool UseSpecialAbilityOnUnit(PLCO_IPlayer* aPlayer, u16 anAbilityIndex, u32 aValue, u16 aUnitId) override;
	/*   8 */ bool UseSpecialAbilityOnBuilding(PLCO_IPlayer* aPlayer, u16 anAbilityIndex, u32 aValue, u32 aBuildingId) override;
	/*   9 */ bool UseSpecialAbilityOnProp(PLCO_IPlayer* aPlayer, u16 anAbilityIndex, u32 aValue, u32 aPropId) override;
	/*  10 */ bool EndProcessingSpecialAbility(PLCO_IPlayer* aPlayer, u16 anAbilityIndex, u32 aValue) override;
	/*  11 */ bool MakeVote(PLCO_IPlayer* aPlayer, s32 aVoteType, u32 aValueUInt, s32 aValueInt, f32 aValueFloat, const char* aText) override;
	/*  12 */ bool Vote(PLCO_IPlayer* aPlayer, bool aYesFlag) override;
	/*  15 */ bool MovePlayerToTeam(u8 aPlayerIndex, s32 aTeam) override;
	/*  18 */ bool GiveAllyTA(PLCO_IPlayer* aPlayer, u8 aReceiverIndex, u8 anAmount) override;
	/*  19 */ bool PlayerSetMatchReady(PLCO_IPlayer* aPlayer) override;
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
	/*  67 */ bool ExitGame(PLCO_IPlayer* aPlayer) override;
	/*  68 */ bool MessageBoxClosed(PLCO_IPlayer* aPlayer, u32 aMessageBoxId) override;
	/*  69 */ bool EventStringDone(PLCO_IPlayer* aPlayer, u32 anEventStringId) override;
	/*  70 */ bool PlayerHaveFinishedLoading(PLCO_IPlayer* aPlayer) override;
	/*  71 */ bool PlayerAction(PLCO_IPlayer* aPlayer, u32 anActionIndex) override;
	/*  72 */ bool PlayerEvent(PLCO_IPlayer* aPlayer, const char* anEventName, const char* anArgument) override;
	/*  73 */ bool SetPauseState(PLCO_IPlayer* aPlayer, bool aPauseFlag) override;
	/*  74 */ bool PlayerSetRole(PLCO_IPlayer* aPlayer, u32 aRoleId, s32 aValue) override;
	/*  75 */ bool PlayerSetESLFreeRole(PLCO_IPlayer* aPlayer, bool aFreeRoleFlag) override;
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
	/*  94 */ void Reserved94() override;
	/*  96 */ bool RemoveAllWarfilters() override;
	/*  99 */ bool SendRequest(PLCO_IPlayer* aPlayer, s32 aRequestType, s32 aTargetUnitId, f32 aX, f32 aZ, u32 aSupportThingId, const char16_t* aText) override;
	/* 100 */ bool AcceptRequest(PLCO_IPlayer* aPlayer, u32 aRequestId) override;
	/* 103 */ bool SetPlayerLANName(PLCO_IPlayer* aPlayer, const char16_t* aName) override;
	/* 104 */ bool SetPlayerEntryValues(PLCO_IPlayer* aPlayer, f32 anX, f32 aY, f32 aZ) override;
	/* 105 */ bool SetPlayerEntryFloat(PLCO_IPlayer* aPlayer, f32 aPitch, f32 aHeading) override;
	/* 106 */ bool SetPlayerEntryInt(PLCO_IPlayer* aPlayer, f32 aHeightAboveGround) override;
	/* 107 */ bool SendCameraStatistics(PLCO_IPlayer* aPlayer, f32 aValue0, f32 aValue1, f32 aValue2, s32 aCount3, f32 aValue4, f32 aValue5, f32 aValue6, s32 aCount7, f32 aValue8, s32 aCount9, f32 aValue10, s32 aCount11, f32 aValue12, s32 aCount13) override;
	/* 109 */ bool DisbandUnit(PLCO_IPlayer* aPlayer, u16 aUnitId) override;
	/* 113 */ bool AdminPassword(PLCO_IPlayer* aPlayer, const char16_t* aPassword) override;

private:
	struct PendingOwner
	{
		u8 mySlot;
		u16 myUnit;
	};

	// The plain events: read the fields, call the operation (generated).
	bool PrivCallPlain(u32 aSlot, PLP_DemoStream& aStream, bool& aHandledFlag);
	bool PrivCallSpecial(u32 aSlot, PLP_DemoStream& aStream, bool& aHandledFlag);
	// The record a recorded player slot names: the observer for 255 (or a
	// slot mapped to 255), none for 16 to 254; null when none.
	const class PLCO_PlayerInfo* PrivResolveSlot(u8 aSlot) const;

	PLCO_IPlayer& myPlayer;
	PLCO_PlayerInfoTable& myPlayerTable;
	std::vector<std::unique_ptr<PLP_DemoStream>> myStreams;
	u8 mySlotMap[16] = {};
	// The unit-frame buffer: its "lagmargin" option as the joining client's.
	std::unique_ptr<PLR_LerpContainer> myUnitFrames;
	std::vector<PendingOwner> myPendingOwners;
	bool mySkipEffectsFlag = false;
};
