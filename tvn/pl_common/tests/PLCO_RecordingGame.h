// A command receiver for tests: every order that an implementation must
// provide is recorded by name and answered with myResult; the defaults of the
// interface run unchanged.
#pragma once

#include "PLCO_IGame.h"

#include <string>
#include <vector>

class PLCO_RecordingGame : public PLCO_IGame
{
public:
	using PLCO_IGame::PLCO_IGame;

	std::vector<std::string> myCalls;
	bool myResult = true;

	bool PlayerJoinTeam(PLCO_IPlayer* /*aPlayer*/, s32 /*aTeam*/, bool /*aForcedFlag*/, bool /*aRebalanceFlag*/) override { return Record("PlayerJoinTeam"); }
	bool SpectatorJoinTeam(PLCO_IPlayer* /*aPlayer*/, s32 /*aTeam*/) override { return Record("SpectatorJoinTeam"); }
	bool UseSpecialAbility(PLCO_IPlayer* /*aPlayer*/, u16 /*anAbilityIndex*/, u32 /*aTargetId*/) override { return Record("UseSpecialAbility"); }
	bool UseSpecialAbility(PLCO_IPlayer* /*aPlayer*/, u16 /*anAbilityIndex*/, u32 /*aValue*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*anOption0*/, f32 /*anOption1*/, u32 /*anOptionFlags*/) override { return Record("UseSpecialAbility"); }
	bool UseSpecialAbilityOnUnit(PLCO_IPlayer* /*aPlayer*/, u16 /*anAbilityIndex*/, u32 /*aValue*/, u16 /*aUnitId*/) override { return Record("UseSpecialAbilityOnUnit"); }
	bool UseSpecialAbilityOnBuilding(PLCO_IPlayer* /*aPlayer*/, u16 /*anAbilityIndex*/, u32 /*aValue*/, u32 /*aBuildingId*/) override { return Record("UseSpecialAbilityOnBuilding"); }
	bool UseSpecialAbilityOnProp(PLCO_IPlayer* /*aPlayer*/, u16 /*anAbilityIndex*/, u32 /*aValue*/, u32 /*aPropId*/) override { return Record("UseSpecialAbilityOnProp"); }
	bool EndProcessingSpecialAbility(PLCO_IPlayer* /*aPlayer*/, u16 /*anAbilityIndex*/, u32 /*aValue*/) override { return Record("EndProcessingSpecialAbility"); }
	bool MakeVote(PLCO_IPlayer* /*aPlayer*/, s32 /*aVoteType*/, u32 /*aValueUInt*/, s32 /*aValueInt*/, f32 /*aValueFloat*/, const char* /*aText*/) override { return Record("MakeVote"); }
	bool Vote(PLCO_IPlayer* /*aPlayer*/, bool /*aYesFlag*/) override { return Record("Vote"); }
	bool MovePlayerToTeam(u8 /*aPlayerIndex*/, s32 /*aTeam*/) override { return Record("MovePlayerToTeam"); }
	bool GiveAllyTA(PLCO_IPlayer* /*aPlayer*/, u8 /*aReceiverIndex*/, u8 /*anAmount*/) override { return Record("GiveAllyTA"); }
	bool PlayerSetMatchReady(PLCO_IPlayer* /*aPlayer*/) override { return Record("PlayerSetMatchReady"); }
	bool DeployStartingUnits(PLCO_IPlayer* /*aPlayer*/, u32 /*aCount*/, const u32* /*someUnitTypeIds*/) override { return Record("DeployStartingUnits"); }
	bool SendChat(PLCO_IPlayer* /*aPlayer*/, const char16_t* /*aText*/, bool /*aTeamOnlyFlag*/) override { return Record("SendChat"); }
	bool SendChatPrivate(PLCO_IPlayer* /*aPlayer*/, const char16_t* /*aText*/, u8 /*aReceiverIndex*/) override { return Record("SendChatPrivate"); }
	bool Stop(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/) override { return Record("Stop"); }
	bool StopSquad(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/) override { return Record("StopSquad"); }
	bool MoveFormationToPosition(PLCO_IPlayer* /*aPlayer*/, u32 /*aCount*/, const u16* /*someUnitIds*/, const f32* /*someHeadings*/, const f32* /*someTargets*/, f32 /*aSpeed*/, u32 /*someFlags*/) override { return Record("MoveFormationToPosition"); }
	bool MoveSquadToPosition(PLCO_IPlayer* /*aPlayer*/, u32 /*aSquadId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aHeading*/, f32 /*aSpeed*/, u16 /*someFlags*/) override { return Record("MoveSquadToPosition"); }
	bool MoveToPosition(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aHeading*/, f32 /*aSpeed*/, bool /*aQueuedFlag*/, u32 /*someFlags*/) override { return Record("MoveToPosition"); }
	bool MoverFollow(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/, u16 /*aFollowedUnitId*/, f32 /*aDistance*/) override { return Record("MoverFollow"); }
	bool SetPatrolRoute(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/, u32 /*aCount*/, const f32* /*somePoints*/, f32 /*aValue*/, f32 /*aSpeed*/, u32 /*someFlags*/) override { return Record("SetPatrolRoute"); }
	bool DivizizarLongMove(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/, f32 /*aTargetX*/, f32 /*aTargetZ*/) override { return Record("DivizizarLongMove"); }
	bool DirectAttackShoot(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/, bool /*aFiringFlag*/) override { return Record("DirectAttackShoot"); }
	bool DirectAttackAim(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/) override { return Record("DirectAttackAim"); }
	bool DirectAttackAimUnit(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/, u16 /*aTargetUnitId*/) override { return Record("DirectAttackAimUnit"); }
	bool AttackPosition(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/, bool /*aQueuedFlag*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/) override { return Record("AttackPosition"); }
	bool AttackUnit(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/, bool /*aQueuedFlag*/, u16 /*aTargetUnitId*/) override { return Record("AttackUnit"); }
	bool AttackUnitWithSquad(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/, u16 /*aTargetUnitId*/) override { return Record("AttackUnitWithSquad"); }
	bool AttackUnits(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/, u32 /*aCount*/, const u16* /*someTargetUnitIds*/, bool /*aQueuedFlag*/, bool /*aFromListFlag*/) override { return Record("AttackUnits"); }
	bool AttackUnitsAsSubGroup(PLCO_IPlayer* /*aPlayer*/, u32 /*aCount*/, const u16* /*someUnitIds*/, u32 /*aTargetCount*/, const u16* /*someTargetUnitIds*/) override { return Record("AttackUnitsAsSubGroup"); }
	bool AttackBuildings(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/, u32 /*aCount*/, const u32* /*someBuildingIds*/, bool /*aQueuedFlag*/, bool /*aFromListFlag*/) override { return Record("AttackBuildings"); }
	bool AttackBuildingAsSubGroup(PLCO_IPlayer* /*aPlayer*/, u32 /*aCount*/, const u16* /*someUnitIds*/, u32 /*aBuildingId*/, bool /*aQueuedFlag*/) override { return Record("AttackBuildingAsSubGroup"); }
	bool StopAttacking(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/) override { return Record("StopAttacking"); }
	bool SetDirectFireMode(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/, u8 /*aMode*/) override { return Record("SetDirectFireMode"); }
	bool SwitchDirectFireUnit(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/) override { return Record("SwitchDirectFireUnit"); }
	bool UnitClearOrderQueue(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/) override { return Record("UnitClearOrderQueue"); }
	bool ResupplySquad(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/) override { return Record("ResupplySquad"); }
	bool CancelResupplySquad(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/) override { return Record("CancelResupplySquad"); }
	bool BuildingAttackUnits(PLCO_IPlayer* /*aPlayer*/, u32 /*aBuildingId*/, u32 /*aCount*/, const u16* /*someTargetUnitIds*/) override { return Record("BuildingAttackUnits"); }
	bool BuildingAttackBuilding(PLCO_IPlayer* /*aPlayer*/, u32 /*aBuildingId*/, u32 /*aTargetBuildingId*/) override { return Record("BuildingAttackBuilding"); }
	bool SquadLoadContainer(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/, u16 /*aContainerUnitId*/, bool /*aQueuedFlag*/) override { return Record("SquadLoadContainer"); }
	bool ContainerLoad(PLCO_IPlayer* /*aPlayer*/, u16 /*aContainerUnitId*/, u16 /*aUnitId*/, bool /*aQueuedFlag*/) override { return Record("ContainerLoad"); }
	bool ContainerUnload(PLCO_IPlayer* /*aPlayer*/, u16 /*aContainerUnitId*/, u16 /*aUnitId*/, bool /*aQueuedFlag*/) override { return Record("ContainerUnload"); }
	bool ContainerUnloadAll(PLCO_IPlayer* /*aPlayer*/, u16 /*aContainerUnitId*/, bool /*aQueuedFlag*/) override { return Record("ContainerUnloadAll"); }
	bool ResidentEnterBuilding(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/, u32 /*aBuildingId*/, bool /*aQueuedFlag*/, bool /*aFlag*/) override { return Record("ResidentEnterBuilding"); }
	bool EnterDirectControlModeForUnit(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/) override { return Record("EnterDirectControlModeForUnit"); }
	bool SpawnerSetPayload(PLCO_IPlayer* /*aPlayer*/, u8 /*aCount*/, const u32* /*someUnitTypeIds*/) override { return Record("SpawnerSetPayload"); }
	bool SpawnerSetSpawnPosition(PLCO_IPlayer* /*aPlayer*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/) override { return Record("SpawnerSetSpawnPosition"); }
	bool SpawnerSetRallyPoint(PLCO_IPlayer* /*aPlayer*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/) override { return Record("SpawnerSetRallyPoint"); }
	bool SpawnerStartSpawn(PLCO_IPlayer* /*aPlayer*/, bool /*aFlag*/) override { return Record("SpawnerStartSpawn"); }
	bool BlowerBlow(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/) override { return Record("BlowerBlow"); }
	bool RepairerRepair(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/, u16 /*aTargetUnitId*/, bool /*aQueuedFlag*/) override { return Record("RepairerRepair"); }
	bool LayBridge(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aHeading*/, bool /*aQueuedFlag*/) override { return Record("LayBridge"); }
	bool SetUnitFireBehaviour(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/, u8 /*aBehaviour*/) override { return Record("SetUnitFireBehaviour"); }
	bool SetUnitOwner(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/, u8 /*aNewOwnerIndex*/) override { return Record("SetUnitOwner"); }
	bool UseSupportThing(PLCO_IPlayer* /*aPlayer*/, u32 /*aSupportThingId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aDirectionX*/, f32 /*aDirectionY*/, f32 /*aDirectionZ*/) override { return Record("UseSupportThing"); }
	bool StartSupportThingCooldown(PLCO_IPlayer* /*aPlayer*/, u32 /*aSupportThingId*/) override { return Record("StartSupportThingCooldown"); }
	bool MapSignal(PLCO_IPlayer* /*aPlayer*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/) override { return Record("MapSignal"); }
	bool ExitGame(PLCO_IPlayer* /*aPlayer*/) override { return Record("ExitGame"); }
	void RestartMap() override { (void)Record("RestartMap"); }
	void LoadGame() override { (void)Record("LoadGame"); }
	void NotifyProgramExit() override { (void)Record("NotifyProgramExit"); }
	bool MessageBoxClosed(PLCO_IPlayer* /*aPlayer*/, u32 /*aMessageBoxId*/) override { return Record("MessageBoxClosed"); }
	bool EventStringDone(PLCO_IPlayer* /*aPlayer*/, u32 /*anEventStringId*/) override { return Record("EventStringDone"); }
	bool PlayerHaveFinishedLoading(PLCO_IPlayer* /*aPlayer*/) override { return Record("PlayerHaveFinishedLoading"); }
	bool PlayerAction(PLCO_IPlayer* /*aPlayer*/, u32 /*anActionIndex*/) override { return Record("PlayerAction"); }
	bool PlayerEvent(PLCO_IPlayer* /*aPlayer*/, const char* /*anEventName*/, const char* /*anArgument*/) override { return Record("PlayerEvent"); }
	bool SetPauseState(PLCO_IPlayer* /*aPlayer*/, bool /*aPauseFlag*/) override { return Record("SetPauseState"); }
	bool PlayerSetRole(PLCO_IPlayer* /*aPlayer*/, u32 /*aRoleId*/, s32 /*aValue*/) override { return Record("PlayerSetRole"); }
	bool PlayerSetESLFreeRole(PLCO_IPlayer* /*aPlayer*/, bool /*aFreeRoleFlag*/) override { return Record("PlayerSetESLFreeRole"); }
	bool TeamRelay00(PLCO_IPlayer* /*aPlayer*/, u32 /*aValue*/) override { return Record("TeamRelay00"); }
	bool TeamRelay01(PLCO_IPlayer* /*aPlayer*/, u32 /*aValue*/) override { return Record("TeamRelay01"); }
	bool TeamRelay02(PLCO_IPlayer* /*aPlayer*/, u32 /*aValue*/) override { return Record("TeamRelay02"); }
	bool TeamRelay03(PLCO_IPlayer* /*aPlayer*/, u32 /*aValue*/) override { return Record("TeamRelay03"); }
	bool TeamRelay04(PLCO_IPlayer* /*aPlayer*/, u32 /*aValue*/) override { return Record("TeamRelay04"); }
	bool TeamRelay05(PLCO_IPlayer* /*aPlayer*/, u32 /*aValue*/) override { return Record("TeamRelay05"); }
	bool TeamRelay06(PLCO_IPlayer* /*aPlayer*/, u32 /*aValue*/) override { return Record("TeamRelay06"); }
	bool TeamRelay07(PLCO_IPlayer* /*aPlayer*/, u32 /*aValue*/) override { return Record("TeamRelay07"); }
	bool TeamRelay08(PLCO_IPlayer* /*aPlayer*/, u32 /*aValue0*/, u32 /*aValue1*/, u32 /*aValue2*/) override { return Record("TeamRelay08"); }
	bool TeamRelay09(PLCO_IPlayer* /*aPlayer*/, u32 /*aValue0*/, u32 /*aValue1*/, u32 /*aValue2*/) override { return Record("TeamRelay09"); }
	bool TeamRelay10(PLCO_IPlayer* /*aPlayer*/, u32 /*aValue0*/, u32 /*aValue1*/, u32 /*aValue2*/) override { return Record("TeamRelay10"); }
	bool TeamRelay11(PLCO_IPlayer* /*aPlayer*/, u32 /*aValue*/) override { return Record("TeamRelay11"); }
	bool TeamRelay12(PLCO_IPlayer* /*aPlayer*/, u32 /*aValue*/) override { return Record("TeamRelay12"); }
	bool TeamRelay13(PLCO_IPlayer* /*aPlayer*/, u32 /*aValue*/) override { return Record("TeamRelay13"); }
	bool TeamRelay14(PLCO_IPlayer* /*aPlayer*/, u32 /*aValue*/) override { return Record("TeamRelay14"); }
	bool TeamRelay15(PLCO_IPlayer* /*aPlayer*/, u32 /*aValue*/) override { return Record("TeamRelay15"); }
	bool TeamRelay16(PLCO_IPlayer* /*aPlayer*/, u32 /*aValue*/) override { return Record("TeamRelay16"); }
	void Reserved94() override { Record("Reserved94"); }
	bool RemoveAllWarfilters() override { return Record("RemoveAllWarfilters"); }
	bool SendRequest(PLCO_IPlayer* /*aPlayer*/, s32 /*aRequestType*/, s32 /*aTargetUnitId*/, f32 /*aX*/, f32 /*aZ*/, u32 /*aSupportThingId*/, const char16_t* /*aText*/) override { return Record("SendRequest"); }
	bool AcceptRequest(PLCO_IPlayer* /*aPlayer*/, u32 /*aRequestId*/) override { return Record("AcceptRequest"); }
	bool SetPlayerLANName(PLCO_IPlayer* /*aPlayer*/, const char16_t* /*aName*/) override { return Record("SetPlayerLANName"); }
	bool SetPlayerEntryValues(PLCO_IPlayer* /*aPlayer*/, f32 /*anX*/, f32 /*aY*/, f32 /*aZ*/) override { return Record("SetPlayerEntryValues"); }
	bool SetPlayerEntryFloat(PLCO_IPlayer* /*aPlayer*/, f32 /*aPitch*/, f32 /*aHeading*/) override { return Record("SetPlayerEntryFloat"); }
	bool SetPlayerEntryInt(PLCO_IPlayer* /*aPlayer*/, f32 /*aHeightAboveGround*/) override { return Record("SetPlayerEntryInt"); }
	bool SendCameraStatistics(PLCO_IPlayer* /*aPlayer*/, f32 /*aValue0*/, f32 /*aValue1*/, f32 /*aValue2*/, s32 /*aCount3*/, f32 /*aValue4*/, f32 /*aValue5*/, f32 /*aValue6*/, s32 /*aCount7*/, f32 /*aValue8*/, s32 /*aCount9*/, f32 /*aValue10*/, s32 /*aCount11*/, f32 /*aValue12*/, s32 /*aCount13*/) override { return Record("SendCameraStatistics"); }
	bool DisbandUnit(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/) override { return Record("DisbandUnit"); }
	bool AdminPassword(PLCO_IPlayer* /*aPlayer*/, const char16_t* /*aPassword*/) override { return Record("AdminPassword"); }

private:
	bool Record(const char* aName)
	{
		myCalls.push_back(aName);
		return myResult;
	}
};
