// The command operations that PLG_Game does not carry out yet. Each is the
// smallest form that keeps the match running: it accepts the command (true:
// "carried out or silently ignored") and changes nothing, so no sender check
// is needed until the command acts. The joining, chat, vote, ability and
// support commands replace these bodies; slots 26 and 36 keep theirs. The
// unit order commands are in PLG_GameUnitCommands.cpp.
#include "PLG_Game.h"

bool PLG_Game::SpectatorJoinTeam(PLCO_IPlayer* /*aPlayer*/, s32 /*aTeam*/)
{
	return true;
}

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

bool PLG_Game::MovePlayerToTeam(u8 /*aPlayerIndex*/, s32 /*aTeam*/)
{
	return true;
}

bool PLG_Game::GiveAllyTA(PLCO_IPlayer* /*aPlayer*/, u8 /*aReceiverIndex*/, u8 /*anAmount*/)
{
	return true;
}

bool PLG_Game::DeployStartingUnits(PLCO_IPlayer* /*aPlayer*/, u32 /*aCount*/, const u32* /*someUnitTypeIds*/)
{
	return true;
}

bool PLG_Game::SendChat(PLCO_IPlayer* /*aPlayer*/, const char16_t* /*aText*/, bool /*aTeamOnlyFlag*/)
{
	return true;
}

bool PLG_Game::SendChatPrivate(PLCO_IPlayer* /*aPlayer*/, const char16_t* /*aText*/, u8 /*aReceiverIndex*/)
{
	return true;
}

bool PLG_Game::UseSupportThing(PLCO_IPlayer* /*aPlayer*/, u32 /*aSupportThingId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aDirectionX*/, f32 /*aDirectionY*/, f32 /*aDirectionZ*/)
{
	return true;
}

bool PLG_Game::MapSignal(PLCO_IPlayer* /*aPlayer*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/)
{
	return true;
}

bool PLG_Game::MessageBoxClosed(PLCO_IPlayer* /*aPlayer*/, u32 /*aMessageBoxId*/)
{
	return true;
}

bool PLG_Game::EventStringDone(PLCO_IPlayer* /*aPlayer*/, u32 /*anEventStringId*/)
{
	return true;
}

bool PLG_Game::PlayerAction(PLCO_IPlayer* /*aPlayer*/, u32 /*anActionIndex*/)
{
	return true;
}

bool PLG_Game::PlayerEvent(PLCO_IPlayer* /*aPlayer*/, const char* /*anEventName*/, const char* /*anArgument*/)
{
	return true;
}

bool PLG_Game::PlayerSetRole(PLCO_IPlayer* /*aPlayer*/, u32 /*aRoleId*/, s32 /*aValue*/)
{
	return true;
}

bool PLG_Game::PlayerSetESLFreeRole(PLCO_IPlayer* /*aPlayer*/, bool /*aFreeRoleFlag*/)
{
	return true;
}

bool PLG_Game::RemoveAllWarfilters()
{
	return true;
}

bool PLG_Game::SendRequest(PLCO_IPlayer* /*aPlayer*/, s32 /*aRequestType*/, s32 /*aTargetUnitId*/, f32 /*aX*/, f32 /*aZ*/, u32 /*aSupportThingId*/, const char16_t* /*aText*/)
{
	return true;
}

bool PLG_Game::AcceptRequest(PLCO_IPlayer* /*aPlayer*/, u32 /*aRequestId*/)
{
	return true;
}

bool PLG_Game::SetPlayerLANName(PLCO_IPlayer* /*aPlayer*/, const char16_t* /*aName*/)
{
	return true;
}

bool PLG_Game::SetPlayerEntryValues(PLCO_IPlayer* /*aPlayer*/, s32 /*aValue0*/, s32 /*aValue1*/, s32 /*aValue2*/)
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

bool PLG_Game::AdminPassword(PLCO_IPlayer* /*aPlayer*/, const char16_t* /*aPassword*/)
{
	return true;
}
