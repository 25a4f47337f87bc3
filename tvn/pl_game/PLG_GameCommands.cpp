// The command operations that PLG_Game does not carry out yet. Each is the
// smallest form that keeps the match running: it accepts the command (true:
// "carried out or silently ignored") and changes nothing, so no sender check
// is needed until the command acts. The ability commands replace these
// bodies; slots 26 and 36 keep theirs. The joining, chat,
// request and unit order commands have files of their own.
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


