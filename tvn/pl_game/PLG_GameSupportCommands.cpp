// The support weapon commands the game carries out so far: starting a
// weapon's cooldown. Using a weapon fires barrages, which come with the
// projectiles.
#include "PLCO_IPlayer.h"
#include "PLG_Game.h"
#include "QC_Debug.h"

namespace
{
	constexpr u32 locCooldownCommandKind = 28;
}

bool PLG_Game::StartSupportThingCooldown(PLCO_IPlayer* aPlayer, u32 aSupportThingId)
{
	const u32 slot = PrivSenderSlot(aPlayer);
	if (slot >= PLG_PlayerContainer::NUM_SLOTS)
	{
		QC_LOG("PLG_Game::StartSupportThingCooldown(): a player not in the match ignored");
		return true;
	}
	myPlayers.CountCommand(aPlayer, locCooldownCommandKind);
	if (aPlayer->IsSpectator())
	{
		QC_ERROR("ERROR! - recieved command from spectator. Removing Player");
		myPlayers.RemovePlayer(slot, "sending commands to game while spectating", false);
		return false;
	}
	if (!myPlayers.GetSlot(slot)->StartCooldown(aSupportThingId))
	{
		myPlayers.RemovePlayer(slot, "PLG_Game::StartSupportThingCooldown(): illegal client request", false);
		return false;
	}
	return true;
}
