// The support weapon commands: using a weapon (its barrages fire through
// the player's support) and starting a weapon's cooldown.
#include "PLCO_IPlayer.h"
#include "PLG_Game.h"
#include "PLG_Support.h"
#include "QC_Debug.h"

namespace
{
	constexpr s32 locUseCommandKind = 27;
	constexpr u32 locCooldownCommandKind = 28;
}

bool PLG_Game::UseSupportThing(PLCO_IPlayer* aPlayer, u32 aSupportThingId, f32 aX, f32 aY, f32 aZ, f32 aDirectionX, f32 aDirectionY,
	f32 aDirectionZ)
{
	const Scope enteredMatch(*this);
	if (!PrivAreFinite("UseSupportThing", { aX, aY, aZ, aDirectionX, aDirectionY, aDirectionZ }))
		return true;
	const u32 slot = PrivCommandSender(aPlayer, locUseCommandKind, "ERROR! - recieved command from spectator. Removing Player");
	if (slot >= PLG_PlayerContainer::NUM_SLOTS)
		return true;
	// A use the support refuses (no such weapon, not the role's, too few
	// points, the placement limit) is the player's mistake, not a fault;
	// the support logs the refusal with its reason, the one line it takes.
	(void)myPlayers.GetSlot(slot)->GetSupport().Use(aSupportThingId, QC_Vector3f(aX, aY, aZ), QC_Vector3f(aDirectionX, aDirectionY, aDirectionZ));
	return true;
}

bool PLG_Game::StartSupportThingCooldown(PLCO_IPlayer* aPlayer, u32 aSupportThingId)
{
	const Scope enteredMatch(*this);
	const u32 slot = PrivSenderSlot(aPlayer);
	if (slot >= PLG_PlayerContainer::NUM_SLOTS)
	{
		QC_LOG("PLG_Game::StartSupportThingCooldown(): a player not in the match ignored");
		return true;
	}
	myPlayers.CountCommand(aPlayer, locCooldownCommandKind);
	if (aPlayer->IsSpectator())
	{
		myPlayers.RemovePlayer(slot, "ERROR! - recieved command from spectator. Removing Player", false);
		return false;
	}
	if (!myPlayers.GetSlot(slot)->StartCooldown(aSupportThingId))
	{
		myPlayers.RemovePlayer(slot, "PLG_Game::StartSupportThingCooldown(): illegal client request", false);
		return false;
	}
	return true;
}
