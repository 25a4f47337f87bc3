// The joining client's game: the PLCO_IGame the client's input, HUD and
// scripts talk to. It holds no match; every order of the local user becomes a
// command message (the rows 232 to 320 of PLR_MessageTable) written into the
// client's outgoing message, which the server proxy sends with its next
// update. Orders only a host carries out, and queries, are answered here
// (nothing is written).
//
// Lists that travel with a one-byte count (targets, attackers, buildings,
// payloads) are cut to their first 255 entries; chat texts to 500
// characters; an event name to 255 characters and its arguments to 10.
// DirectAttackAim goes at most twice a second on average.
//
// Created by the server proxy on the host's game start (which deletes the
// previous one); one at a time (GetCurrent). Main thread only.
#pragma once

#include "PLCO_IGame.h"
#include "PLR_WireMessage.h"
#include "QC_Types.h"

class QN_WriteMessage;

class PLR_Game final : public PLCO_IGame
{
public:
	static constexpr u32 ourMaxListEntries = 255;
	static constexpr u32 ourMaxChatChars = 500;
	static constexpr u32 ourMaxEventNameChars = 255;
	static constexpr u32 ourMaxEventArguments = 10;
	static constexpr f32 ourAimInterval = 0.5f;

	// Borrows the outgoing message (the client connection factory owns it).
	explicit PLR_Game(QN_WriteMessage& anOutgoing);
	~PLR_Game() override;

	static PLR_Game* GetCurrent() { return ourCurrent; }

	// Command 307: the host's traffic of this update was read.
	bool Acknowledge();
	// Command 276 with the name and the arguments as the scripts hand them:
	// someKinds holds one letter per argument, "i" (an integer of
	// someIntegers) or "f" (a float of someFloats); any other letter is an
	// argument of a type the host does not take (logged, left out). Null
	// someKinds: no argument tuple.
	bool PlayerEventWithArguments(const char* anEventName, const char* someKinds, const s32* someIntegers, const f32* someFloats);

	bool IsNetworkClient() override { return true; }
	bool PlayerJoinTeam(PLCO_IPlayer* aPlayer, s32 aTeam, bool aForcedFlag, bool aRebalanceFlag) override;
	bool SpectatorJoinTeam(PLCO_IPlayer* aPlayer, s32 aTeam) override;
	bool UseSpecialAbility(PLCO_IPlayer* aPlayer, u16 anAbilityIndex, u32 aTargetId) override;
	bool UseSpecialAbility(PLCO_IPlayer* aPlayer, u16 anAbilityIndex, u32 aValue, f32 aX, f32 aY, f32 aZ, f32 anOption0, f32 anOption1, u32 anOptionFlags) override;
	bool UseSpecialAbilityOnUnit(PLCO_IPlayer* aPlayer, u16 anAbilityIndex, u32 aValue, u16 aUnitId) override;
	bool UseSpecialAbilityOnBuilding(PLCO_IPlayer* aPlayer, u16 anAbilityIndex, u32 aValue, u32 aBuildingId) override;
	bool UseSpecialAbilityOnProp(PLCO_IPlayer* aPlayer, u16 anAbilityIndex, u32 aValue, u32 aPropId) override;
	bool EndProcessingSpecialAbility(PLCO_IPlayer* aPlayer, u16 anAbilityIndex, u32 aValue) override;
	bool MakeVote(PLCO_IPlayer* aPlayer, s32 aVoteType, u32 aValueUInt, s32 aValueInt, f32 aValueFloat, const char* aText) override;
	bool Vote(PLCO_IPlayer* aPlayer, bool aYesFlag) override;
	bool MovePlayerToTeam(u8 aPlayerIndex, s32 aTeam) override;
	bool GiveAllyTA(PLCO_IPlayer* aPlayer, u8 aReceiverIndex, u8 anAmount) override;
	bool PlayerSetMatchReady(PLCO_IPlayer* aPlayer) override;
	bool DeployStartingUnits(PLCO_IPlayer* aPlayer, u32 aCount, const u32* someUnitTypeIds) override;
	bool SendChat(PLCO_IPlayer* aPlayer, const char16_t* aText, bool aTeamOnlyFlag) override;
	bool SendChatPrivate(PLCO_IPlayer* aPlayer, const char16_t* aText, u8 aReceiverIndex) override;
	bool Stop(PLCO_IPlayer* aPlayer, u16 aUnitId) override;
	bool StopSquad(PLCO_IPlayer* aPlayer, u16 aUnitId) override;
	bool MoveFormationToPosition(PLCO_IPlayer* aPlayer, u32 aCount, const u16* someUnitIds, const f32* someHeadings, const f32* someTargets, f32 aSpeed, u32 someFlags) override;
	bool MoveSquadToPosition(PLCO_IPlayer* aPlayer, u32 aSquadId, f32 aX, f32 aY, f32 aZ, f32 aHeading, f32 aSpeed, u16 someFlags) override;
	bool MoveToPosition(PLCO_IPlayer* aPlayer, u16 aUnitId, f32 aX, f32 aY, f32 aZ, f32 aHeading, f32 aSpeed, bool aQueuedFlag, u32 someFlags) override;
	bool MoverFollow(PLCO_IPlayer* aPlayer, u16 aUnitId, u16 aFollowedUnitId, f32 aDistance) override;
	bool SetPatrolRoute(PLCO_IPlayer* aPlayer, u16 aUnitId, u32 aCount, const f32* somePoints, f32 aValue, f32 aSpeed, u32 someFlags) override;
	bool DivizizarLongMove(PLCO_IPlayer* aPlayer, u16 aUnitId, f32 aTargetX, f32 aTargetZ) override;
	bool DirectAttackShoot(PLCO_IPlayer* aPlayer, u16 aUnitId, bool aFiringFlag) override;
	bool DirectAttackAim(PLCO_IPlayer* aPlayer, u16 aUnitId, f32 aX, f32 aY, f32 aZ) override;
	bool DirectAttackAimUnit(PLCO_IPlayer* aPlayer, u16 aUnitId, u16 aTargetUnitId) override;
	bool AttackPosition(PLCO_IPlayer* aPlayer, u16 aUnitId, bool aQueuedFlag, f32 aX, f32 aY, f32 aZ) override;
	bool AttackUnit(PLCO_IPlayer* aPlayer, u16 aUnitId, bool aQueuedFlag, u16 aTargetUnitId) override;
	bool AttackUnitWithSquad(PLCO_IPlayer* aPlayer, u16 aUnitId, u16 aTargetUnitId) override;
	bool AttackUnits(PLCO_IPlayer* aPlayer, u16 aUnitId, u32 aCount, const u16* someTargetUnitIds, bool aQueuedFlag, bool aFromListFlag) override;
	bool AttackUnitsAsSubGroup(PLCO_IPlayer* aPlayer, u32 aCount, const u16* someUnitIds, u32 aTargetCount, const u16* someTargetUnitIds) override;
	bool AttackBuildings(PLCO_IPlayer* aPlayer, u16 aUnitId, u32 aCount, const u32* someBuildingIds, bool aQueuedFlag, bool aFromListFlag) override;
	bool AttackBuildingAsSubGroup(PLCO_IPlayer* aPlayer, u32 aCount, const u16* someUnitIds, u32 aBuildingId, bool aQueuedFlag) override;
	bool StopAttacking(PLCO_IPlayer* aPlayer, u16 aUnitId) override;
	bool SetDirectFireMode(PLCO_IPlayer* aPlayer, u16 aUnitId, u8 aMode) override;
	bool SwitchDirectFireUnit(PLCO_IPlayer* aPlayer, u16 aUnitId) override;
	bool UnitClearOrderQueue(PLCO_IPlayer* aPlayer, u16 aUnitId) override;
	bool ResupplySquad(PLCO_IPlayer* aPlayer, u16 aUnitId) override;
	bool CancelResupplySquad(PLCO_IPlayer* aPlayer, u16 aUnitId) override;
	bool BuildingAttackUnits(PLCO_IPlayer* aPlayer, u32 aBuildingId, u32 aCount, const u16* someTargetUnitIds) override;
	bool BuildingAttackBuilding(PLCO_IPlayer* aPlayer, u32 aBuildingId, u32 aTargetBuildingId) override;
	bool SquadLoadContainer(PLCO_IPlayer* aPlayer, u16 aUnitId, u16 aContainerUnitId, bool aQueuedFlag) override;
	bool ContainerLoad(PLCO_IPlayer* aPlayer, u16 aContainerUnitId, u16 aUnitId, bool aQueuedFlag) override;
	bool ContainerUnload(PLCO_IPlayer* aPlayer, u16 aContainerUnitId, u16 aUnitId, bool aQueuedFlag) override;
	bool ContainerUnloadAll(PLCO_IPlayer* aPlayer, u16 aContainerUnitId, bool aQueuedFlag) override;
	bool ResidentEnterBuilding(PLCO_IPlayer* aPlayer, u16 aUnitId, u32 aBuildingId, bool aQueuedFlag, bool aFlag) override;
	bool EnterDirectControlModeForUnit(PLCO_IPlayer* aPlayer, u16 aUnitId) override;
	bool SpawnerSetPayload(PLCO_IPlayer* aPlayer, u8 aCount, const u32* someUnitTypeIds) override;
	bool SpawnerSetSpawnPosition(PLCO_IPlayer* aPlayer, f32 aX, f32 aY, f32 aZ) override;
	bool SpawnerSetRallyPoint(PLCO_IPlayer* aPlayer, f32 aX, f32 aY, f32 aZ) override;
	bool SpawnerStartSpawn(PLCO_IPlayer* aPlayer, bool aFlag) override;
	bool BlowerBlow(PLCO_IPlayer* aPlayer, u16 aUnitId) override;
	bool RepairerRepair(PLCO_IPlayer* aPlayer, u16 aUnitId, u16 aTargetUnitId, bool aQueuedFlag) override;
	bool LayBridge(PLCO_IPlayer* aPlayer, u16 aUnitId, f32 aX, f32 aY, f32 aZ, f32 aHeading, bool aQueuedFlag) override;
	bool SetUnitFireBehaviour(PLCO_IPlayer* aPlayer, u16 aUnitId, u8 aBehaviour) override;
	bool SetUnitOwner(PLCO_IPlayer* aPlayer, u16 aUnitId, u8 aNewOwnerIndex) override;
	bool UseSupportThing(PLCO_IPlayer* aPlayer, u32 aSupportThingId, f32 aX, f32 aY, f32 aZ, f32 aDirectionX, f32 aDirectionY, f32 aDirectionZ) override;
	bool StartSupportThingCooldown(PLCO_IPlayer* aPlayer, u32 aSupportThingId) override;
	bool MapSignal(PLCO_IPlayer* aPlayer, f32 aX, f32 aY, f32 aZ) override;
	bool ExitGame(PLCO_IPlayer* aPlayer) override;
	bool MessageBoxClosed(PLCO_IPlayer* aPlayer, u32 aMessageBoxId) override;
	bool EventStringDone(PLCO_IPlayer* aPlayer, u32 anEventStringId) override;
	bool PlayerHaveFinishedLoading(PLCO_IPlayer* aPlayer) override;
	bool PlayerAction(PLCO_IPlayer* aPlayer, u32 anActionIndex) override;
	// The scripts' event with its arguments as one text: it travels as
	// the name and no argument tuple.
	bool PlayerEvent(PLCO_IPlayer* aPlayer, const char* anEventName, const char* anArgument) override;
	bool SetPauseState(PLCO_IPlayer* aPlayer, bool aPauseFlag) override;
	bool PlayerSetRole(PLCO_IPlayer* aPlayer, u32 aRoleId, s32 aValue) override;
	bool PlayerSetESLFreeRole(PLCO_IPlayer* aPlayer, bool aFreeRoleFlag) override;
	bool TeamRelay00(PLCO_IPlayer* aPlayer, u32 aValue) override;
	bool TeamRelay01(PLCO_IPlayer* aPlayer, u32 aValue) override;
	bool TeamRelay02(PLCO_IPlayer* aPlayer, u32 aValue) override;
	bool TeamRelay03(PLCO_IPlayer* aPlayer, u32 aValue) override;
	bool TeamRelay04(PLCO_IPlayer* aPlayer, u32 aValue) override;
	bool TeamRelay05(PLCO_IPlayer* aPlayer, u32 aValue) override;
	bool TeamRelay06(PLCO_IPlayer* aPlayer, u32 aValue) override;
	bool TeamRelay07(PLCO_IPlayer* aPlayer, u32 aValue) override;
	bool TeamRelay08(PLCO_IPlayer* aPlayer, u32 aValue0, u32 aValue1, u32 aValue2) override;
	bool TeamRelay09(PLCO_IPlayer* aPlayer, u32 aValue0, u32 aValue1, u32 aValue2) override;
	bool TeamRelay10(PLCO_IPlayer* aPlayer, u32 aValue0, u32 aValue1, u32 aValue2) override;
	bool TeamRelay11(PLCO_IPlayer* aPlayer, u32 aValue) override;
	bool TeamRelay12(PLCO_IPlayer* aPlayer, u32 aValue) override;
	bool TeamRelay13(PLCO_IPlayer* aPlayer, u32 aValue) override;
	bool TeamRelay14(PLCO_IPlayer* aPlayer, u32 aValue) override;
	bool TeamRelay15(PLCO_IPlayer* aPlayer, u32 aValue) override;
	bool TeamRelay16(PLCO_IPlayer* aPlayer, u32 aValue) override;
	void Reserved94() override {}
	bool RemoveAllWarfilters() override { return true; }
	bool SendRequest(PLCO_IPlayer* aPlayer, s32 aRequestType, s32 aTargetUnitId, f32 aX, f32 aZ, u32 aSupportThingId, const char16_t* aText) override;
	bool AcceptRequest(PLCO_IPlayer* aPlayer, u32 aRequestId) override;
	bool SetPlayerLANName(PLCO_IPlayer* aPlayer, const char16_t* aName) override;
	bool SetPlayerEntryValues(PLCO_IPlayer* aPlayer, f32 anX, f32 aY, f32 aZ) override;
	bool SetPlayerEntryFloat(PLCO_IPlayer* aPlayer, f32 aPitch, f32 aHeading) override;
	bool SetPlayerEntryInt(PLCO_IPlayer* aPlayer, f32 aHeightAboveGround) override;
	bool SendCameraStatistics(PLCO_IPlayer* aPlayer, f32 aValue0, f32 aValue1, f32 aValue2, s32 aCount3, f32 aValue4, f32 aValue5, f32 aValue6, s32 aCount7, f32 aValue8, s32 aCount9, f32 aValue10, s32 aCount11, f32 aValue12, s32 aCount13) override;
	bool DisbandUnit(PLCO_IPlayer* aPlayer, u16 aUnitId) override;
	bool AdminPassword(PLCO_IPlayer* aPlayer, const char16_t* aPassword) override;

private:
	PLR_WireMessage& PrivCommand(u16 anId);
	// Writes the command; true (a command the table refuses is logged by
	// the writer and dropped).
	bool PrivWrite();

	QN_WriteMessage& myOutgoing;
	PLR_WireMessage myScratch;
	f32 myAimSendTime;

	static inline PLR_Game* ourCurrent = nullptr;
};
