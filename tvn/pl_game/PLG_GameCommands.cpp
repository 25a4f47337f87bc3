// The command operations that PLG_Game does not carry out yet. Each is the
// smallest form that keeps the match running: it accepts the command (true:
// "carried out or silently ignored") and changes nothing, so no sender check
// is needed until the command acts. The order, vote, ability and support
// commands replace these bodies; slots 26 and 36 keep theirs.
#include "PLG_Game.h"

bool PLG_Game::UseSpecialAbility(PLCO_IPlayer* /*aPlayer*/, u16 /*anAbilityIndex*/, u32 /*aTargetId*/)
{
	return true;
}

bool PLG_Game::UseSpecialAbility(PLCO_IPlayer* /*aPlayer*/, u16 /*anAbilityIndex*/, u32 /*aValue*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*anOption0*/, f32 /*anOption1*/, u32 /*anOptionFlags*/)
{
	return true;
}

bool PLG_Game::UseSpecialAbilityOnUnit(PLCO_IPlayer* /*aPlayer*/, u16 /*anAbilityIndex*/, u32 /*aValue*/, u16 /*aUnitId*/)
{
	return true;
}

bool PLG_Game::UseSpecialAbilityOnBuilding(PLCO_IPlayer* /*aPlayer*/, u16 /*anAbilityIndex*/, u32 /*aValue*/, u32 /*aBuildingId*/)
{
	return true;
}

bool PLG_Game::UseSpecialAbilityOnProp(PLCO_IPlayer* /*aPlayer*/, u16 /*anAbilityIndex*/, u32 /*aValue*/, u32 /*aPropId*/)
{
	return true;
}

bool PLG_Game::EndProcessingSpecialAbility(PLCO_IPlayer* /*aPlayer*/, u16 /*anAbilityIndex*/, u32 /*aValue*/)
{
	return true;
}

bool PLG_Game::MakeVote(PLCO_IPlayer* /*aPlayer*/, s32 /*aVoteType*/, u32 /*aValueUInt*/, s32 /*aValueInt*/, f32 /*aValueFloat*/, const char* /*aText*/)
{
	return true;
}

bool PLG_Game::Vote(PLCO_IPlayer* /*aPlayer*/, bool /*aYesFlag*/)
{
	return true;
}

bool PLG_Game::Stop(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/)
{
	return true;
}

bool PLG_Game::StopSquad(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/)
{
	return true;
}

bool PLG_Game::MoveFormationToPosition(PLCO_IPlayer* /*aPlayer*/, u32 /*aCount*/, const u16* /*someUnitIds*/, const f32* /*someHeadings*/, const f32* /*someTargets*/, f32 /*aSpeed*/, u32 /*someFlags*/)
{
	return true;
}

bool PLG_Game::MoveToPosition(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aHeading*/, f32 /*aSpeed*/, bool /*aQueuedFlag*/, u32 /*someFlags*/)
{
	return true;
}

bool PLG_Game::MoverFollow(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/, u16 /*aFollowedUnitId*/, f32 /*aDistance*/)
{
	return true;
}

bool PLG_Game::SetPatrolRoute(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/, u32 /*aCount*/, const f32* /*somePoints*/, f32 /*aValue*/, f32 /*aSpeed*/, u32 /*someFlags*/)
{
	return true;
}

bool PLG_Game::DirectAttackShoot(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/, bool /*aFiringFlag*/)
{
	return true;
}

bool PLG_Game::DirectAttackAim(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/)
{
	return true;
}

bool PLG_Game::DirectAttackAimUnit(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/, u16 /*aTargetUnitId*/)
{
	return true;
}

bool PLG_Game::AttackPosition(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/, bool /*aQueuedFlag*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/)
{
	return true;
}

bool PLG_Game::AttackUnit(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/, bool /*aQueuedFlag*/, u16 /*aTargetUnitId*/)
{
	return true;
}

bool PLG_Game::AttackUnits(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/, u32 /*aCount*/, const u16* /*someTargetUnitIds*/, bool /*aQueuedFlag*/, bool /*aFromListFlag*/)
{
	return true;
}

bool PLG_Game::AttackUnitsAsSubGroup(PLCO_IPlayer* /*aPlayer*/, u32 /*aCount*/, const u16* /*someUnitIds*/, u32 /*aTargetCount*/, const u16* /*someTargetUnitIds*/)
{
	return true;
}

bool PLG_Game::AttackBuildings(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/, u32 /*aCount*/, const u32* /*someBuildingIds*/, bool /*aQueuedFlag*/, bool /*aFromListFlag*/)
{
	return true;
}

bool PLG_Game::AttackBuildingAsSubGroup(PLCO_IPlayer* /*aPlayer*/, u32 /*aCount*/, const u16* /*someUnitIds*/, u32 /*aBuildingId*/, bool /*aQueuedFlag*/)
{
	return true;
}

bool PLG_Game::StopAttacking(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/)
{
	return true;
}

bool PLG_Game::SetDirectFireMode(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/, u8 /*aMode*/)
{
	return true;
}

bool PLG_Game::SwitchDirectFireUnit(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/)
{
	return true;
}

bool PLG_Game::UnitClearOrderQueue(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/)
{
	return true;
}

bool PLG_Game::ResupplySquad(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/)
{
	return true;
}

bool PLG_Game::CancelResupplySquad(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/)
{
	return true;
}

bool PLG_Game::BuildingAttackUnits(PLCO_IPlayer* /*aPlayer*/, u32 /*aBuildingId*/, u32 /*aCount*/, const u16* /*someTargetUnitIds*/)
{
	return true;
}

bool PLG_Game::BuildingAttackBuilding(PLCO_IPlayer* /*aPlayer*/, u32 /*aBuildingId*/, u32 /*aTargetBuildingId*/)
{
	return true;
}

bool PLG_Game::SquadLoadContainer(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/, u16 /*aContainerUnitId*/, bool /*aQueuedFlag*/)
{
	return true;
}

bool PLG_Game::ContainerLoad(PLCO_IPlayer* /*aPlayer*/, u16 /*aContainerUnitId*/, u16 /*aUnitId*/, bool /*aQueuedFlag*/)
{
	return true;
}

bool PLG_Game::ContainerUnload(PLCO_IPlayer* /*aPlayer*/, u16 /*aContainerUnitId*/, u16 /*aUnitId*/, bool /*aQueuedFlag*/)
{
	return true;
}

bool PLG_Game::ContainerUnloadAll(PLCO_IPlayer* /*aPlayer*/, u16 /*aContainerUnitId*/, bool /*aQueuedFlag*/)
{
	return true;
}

bool PLG_Game::ResidentEnterBuilding(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/, u32 /*aBuildingId*/, bool /*aQueuedFlag*/, bool /*aFlag*/)
{
	return true;
}

bool PLG_Game::EnterDirectControlModeForUnit(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/)
{
	return true;
}

bool PLG_Game::BlowerBlow(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/)
{
	return true;
}

bool PLG_Game::RepairerRepair(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/, u16 /*aTargetUnitId*/, bool /*aQueuedFlag*/)
{
	return true;
}

bool PLG_Game::LayBridge(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aHeading*/, bool /*aQueuedFlag*/)
{
	return true;
}

bool PLG_Game::SetUnitFireBehaviour(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/, u8 /*aBehaviour*/)
{
	return true;
}

bool PLG_Game::SetUnitOwner(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/, u8 /*aNewOwnerIndex*/)
{
	return true;
}

bool PLG_Game::UseSupportThing(PLCO_IPlayer* /*aPlayer*/, u32 /*aSupportThingId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aDirectionX*/, f32 /*aDirectionY*/, f32 /*aDirectionZ*/)
{
	return true;
}

bool PLG_Game::SetPlayerEntryFloat(PLCO_IPlayer* /*aPlayer*/, f32 /*aFloat*/, s32 /*aValue*/)
{
	return true;
}

bool PLG_Game::SetPlayerEntryInt(PLCO_IPlayer* /*aPlayer*/, s32 /*aValue*/)
{
	return true;
}

bool PLG_Game::DisbandUnit(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/)
{
	return true;
}
