// The player container's team operations: a player's role told to its team,
// the team relays, and the best team the game modes ask for at time-out.
#include "PLCO_PlayerInfo.h"
#include "PLG_PlayerContainer.h"

namespace
{
	// The relays that do not come back to their sender (bit k: relay k).
	constexpr u32 locRelaysSkippingSender = (1u << 0) | (1u << 2) | (1u << 3) | (1u << 5) | (1u << 8) | (1u << 9) |
		(1u << 11) | (1u << 12) | (1u << 14) | (1u << 15);

	// Relay aRelay on one player; the relays carrying a position take all
	// three values, the others the first.
	void locRelay(PLCO_IPlayer& aPlayer, u32 aRelay, const u32 someValues[3])
	{
		const u32 v = someValues[0];
		switch (aRelay)
		{
		case 0: aPlayer.TeamRelay00(v); break;
		case 1: aPlayer.TeamRelay01(v); break;
		case 2: aPlayer.TeamRelay02(v); break;
		case 3: aPlayer.TeamRelay03(v); break;
		case 4: aPlayer.TeamRelay04(v); break;
		case 5: aPlayer.TeamRelay05(v); break;
		case 6: aPlayer.TeamRelay06(v); break;
		case 7: aPlayer.TeamRelay07(v); break;
		case 8: aPlayer.TeamRelay08(someValues[0], someValues[1], someValues[2]); break;
		case 9: aPlayer.TeamRelay09(someValues[0], someValues[1], someValues[2]); break;
		case 10: aPlayer.TeamRelay10(someValues[0], someValues[1], someValues[2]); break;
		case 11: aPlayer.TeamRelay11(v); break;
		case 12: aPlayer.TeamRelay12(v); break;
		case 13: aPlayer.TeamRelay13(v); break;
		case 14: aPlayer.TeamRelay14(v); break;
		case 15: aPlayer.TeamRelay15(v); break;
		// Any number above 15 lands here, so the caller has to check the range first.
		default: aPlayer.TeamRelay16(v); break;
		}
	}
}

u8 PLG_PlayerContainer::SlotIndexOf(const PLCO_IPlayer& aPlayer) const
{
	// The script player is recognised by address or by its index, before any slot search.
	if (&aPlayer == &myScriptPlayer || aPlayer.GetPlayerIndex() == SCRIPT_SLOT)
		return static_cast<u8>(SCRIPT_SLOT);
	const u32 slot = FindSlot(&aPlayer);
	// Every failed search becomes NUM_SLOTS before the narrowing to u8. Without that, a result of
	// 256 would wrap to 0 and name a real slot.
	return static_cast<u8>(slot < NUM_SLOTS ? slot : NUM_SLOTS);
}

void PLG_PlayerContainer::SetRole(PLCO_IPlayer* aPlayer, s32 aRole)
{
	const PLCO_PlayerInfo* info = aPlayer ? aPlayer->GetPlayerInfo() : nullptr;
	if (!info)
		return;
	const s32 team = info->myTeam;
	const u8 slot = SlotIndexOf(*aPlayer);
	// The player is told as well when its own slot is active, because the loop does not leave out
	// the sender.
	for (u32 i = 0; i < NUM_SLOTS; ++i)
	{
		if (!IsActive(i) || PrivTeamOf(i) != team)
			continue;
		PLCO_IPlayer* receiver = mySlots[i]->myPlayer;
		if (!receiver->PlayerSetRole(slot, aRole))
			RemovePlayer(receiver, false, "SetRole() failed");
	}
}

void PLG_PlayerContainer::TeamRelay(PLCO_IPlayer* aSender, u32 aRelay, const u32 someValues[3])
{
	const u32 sender = FindSlot(aSender);
	// Besides rejecting unknown senders, this keeps aRelay in range for the shift below and for
	// the default case in locRelay.
	if (sender >= NUM_SLOTS || aRelay >= NUM_TEAM_RELAYS)
		return;
	const s32 team = PrivTeamOf(sender);
	// Relay 9 has its bit set, so the sender is left out; relay 10 has none, so the sender gets
	// its own message back.
	const bool skipSenderFlag = (locRelaysSkippingSender >> aRelay) & 1u;
	for (u32 i = 0; i < NUM_SLOTS; ++i)
	{
		if (!IsActive(i) || PrivTeamOf(i) != team || (skipSenderFlag && i == sender))
			continue;
		locRelay(*mySlots[i]->myPlayer, aRelay, someValues);
	}
}

PLG_PlayerContainer::TeamValue PLG_PlayerContainer::GetBestTeam() const
{
	// Team 0 with value 0 is the answer when neither team has an active player.
	TeamValue best{ 0, 0 };
	bool foundFlag = false;
	for (s32 team : { s32(TEAM_1), s32(TEAM_2) })
	{
		bool presentFlag = false;
		for (u32 i = 0; i < NUM_SLOTS && !presentFlag; ++i)
			presentFlag = IsActive(i) && PrivTeamOf(i) == team;
		if (!presentFlag)
			continue;
		const s32 value = myTeamWords[team - 1];
		// foundFlag lets the first team present win even with a negative value. The strict
		// comparison leaves ties with TEAM_1: 5 against 5 returns TEAM_1, 5 against 6 returns
		// TEAM_2.
		if (!foundFlag || value > best.myValue)
			best = TeamValue{ team, value };
		foundFlag = true;
	}
	return best;
}
