/*
 * Reads a slot's team from the player table; without a table it answers -1.
 */
#include "PLP_EffectContext.h"

#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"

s32 PLP_EffectContext::GetSlotTeam(u32 aSlot) const
{
	const PLCO_PlayerInfo* player = myPlayers ? myPlayers->GetPlayer(aSlot) : nullptr;
	return player ? player->myTeam : -1;
}
