// The team relays: a player's value (or position) passed on to its team
// mates, relay k reaching the event interface's relay k. The sender must be
// an active player of this game; any other sender changes nothing.
#include "PLG_Game.h"

#include "QC_Debug.h"

// Passes a player's values on to its team through numbered relays. Each public method only
// supplies its fixed relay number and fills unused values with 0, and all of them meet in this
// method. It checks that the sender holds a slot of the match before the player container does the
// relaying. The answer is true for a refused sender too, so a caller cannot tell from it whether
// anything was passed on.
bool PLG_Game::PrivTeamRelay(PLCO_IPlayer* aPlayer, u32 aRelay, u32 aValue0, u32 aValue1, u32 aValue2)
{
	if (PrivSenderSlot(aPlayer) >= PLG_PlayerContainer::NUM_SLOTS)
	{
		QC_LOG("PLG_Game::TeamRelay(): relay %u from a player not in the match ignored", aRelay);
		return true;
	}
	const u32 values[3] = { aValue0, aValue1, aValue2 };
	myPlayers.TeamRelay(aPlayer, aRelay, values);
	return true;
}

// Relays 0 to 7 carry one value: a call with 7 hands the array 7, 0, 0 to the container.
bool PLG_Game::TeamRelay00(PLCO_IPlayer* aPlayer, u32 aValue)
{
	return PrivTeamRelay(aPlayer, 0, aValue, 0, 0);
}

bool PLG_Game::TeamRelay01(PLCO_IPlayer* aPlayer, u32 aValue)
{
	return PrivTeamRelay(aPlayer, 1, aValue, 0, 0);
}

bool PLG_Game::TeamRelay02(PLCO_IPlayer* aPlayer, u32 aValue)
{
	return PrivTeamRelay(aPlayer, 2, aValue, 0, 0);
}

bool PLG_Game::TeamRelay03(PLCO_IPlayer* aPlayer, u32 aValue)
{
	return PrivTeamRelay(aPlayer, 3, aValue, 0, 0);
}

bool PLG_Game::TeamRelay04(PLCO_IPlayer* aPlayer, u32 aValue)
{
	return PrivTeamRelay(aPlayer, 4, aValue, 0, 0);
}

bool PLG_Game::TeamRelay05(PLCO_IPlayer* aPlayer, u32 aValue)
{
	return PrivTeamRelay(aPlayer, 5, aValue, 0, 0);
}

bool PLG_Game::TeamRelay06(PLCO_IPlayer* aPlayer, u32 aValue)
{
	return PrivTeamRelay(aPlayer, 6, aValue, 0, 0);
}

bool PLG_Game::TeamRelay07(PLCO_IPlayer* aPlayer, u32 aValue)
{
	return PrivTeamRelay(aPlayer, 7, aValue, 0, 0);
}

// Relays 8 to 10 carry three values, kept in the order of the parameters and passed as plain u32
// without a check of their content.
bool PLG_Game::TeamRelay08(PLCO_IPlayer* aPlayer, u32 aValue0, u32 aValue1, u32 aValue2)
{
	return PrivTeamRelay(aPlayer, 8, aValue0, aValue1, aValue2);
}

bool PLG_Game::TeamRelay09(PLCO_IPlayer* aPlayer, u32 aValue0, u32 aValue1, u32 aValue2)
{
	return PrivTeamRelay(aPlayer, 9, aValue0, aValue1, aValue2);
}

bool PLG_Game::TeamRelay10(PLCO_IPlayer* aPlayer, u32 aValue0, u32 aValue1, u32 aValue2)
{
	return PrivTeamRelay(aPlayer, 10, aValue0, aValue1, aValue2);
}

// From here to relay 16 a single value is carried again, with 0 in the other two places.
bool PLG_Game::TeamRelay11(PLCO_IPlayer* aPlayer, u32 aValue)
{
	return PrivTeamRelay(aPlayer, 11, aValue, 0, 0);
}

bool PLG_Game::TeamRelay12(PLCO_IPlayer* aPlayer, u32 aValue)
{
	return PrivTeamRelay(aPlayer, 12, aValue, 0, 0);
}

bool PLG_Game::TeamRelay13(PLCO_IPlayer* aPlayer, u32 aValue)
{
	return PrivTeamRelay(aPlayer, 13, aValue, 0, 0);
}

bool PLG_Game::TeamRelay14(PLCO_IPlayer* aPlayer, u32 aValue)
{
	return PrivTeamRelay(aPlayer, 14, aValue, 0, 0);
}

bool PLG_Game::TeamRelay15(PLCO_IPlayer* aPlayer, u32 aValue)
{
	return PrivTeamRelay(aPlayer, 15, aValue, 0, 0);
}

bool PLG_Game::TeamRelay16(PLCO_IPlayer* aPlayer, u32 aValue)
{
	return PrivTeamRelay(aPlayer, 16, aValue, 0, 0);
}
