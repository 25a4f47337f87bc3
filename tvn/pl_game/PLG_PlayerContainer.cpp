/*
 * Holds the players of a match by slot and passes game events on to them. Each event method wraps
 * one player call in a lambda for PrivFanOut, which marks a player for removal when its call
 * returns false. Marked slots keep their player pointer until CheckPlayerStatus empties them, so a
 * removal asked for in the middle of a walk does not pull a player away from it.
 */
#include "PLG_PlayerContainer.h"

#include "PLCO_IPlayer.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "QC_Debug.h"

#include <string>

PLG_PlayerContainer::PLG_PlayerContainer(PLCO_PlayerInfoTable* aPlayerTable)
	: myPlayerTable(aPlayerTable)
{
}

template <typename Call>
void PLG_PlayerContainer::PrivFanOut(const char* anOperation, Call aCall)
{
	for (u32 i = 0; i < NUM_SLOTS; ++i)
	{
		// The state is tested anew at each slot, so a player marked during an earlier call of this
		// walk is skipped.
		if (!IsActive(i) || aCall(*mySlots[i].myPlayer))
			continue;
		const std::string reason = std::string("PLG_PlayerContainer::") + anOperation + "() failed";
		RemovePlayer(i, reason.c_str(), false);
	}
}

bool PLG_PlayerContainer::AddPlayer(PLCO_IPlayer* aPlayer)
{
	// A null player is mapped to NUM_SLOTS, so the range test below refuses it too. A slot marked
	// for removal still holds its player and counts as taken.
	const u32 slot = aPlayer ? u32(aPlayer->GetPlayerIndex()) : u32(NUM_SLOTS);
	if (slot >= NUM_SLOTS || mySlots[slot].myPlayer)
	{
		QC_ERROR("PLG_PlayerContainer::AddPlayer(): slot %u is not free", slot);
		return false;
	}
	// Starts from a fresh slot, so no flag, reason or record of a former player carries over.
	mySlots[slot] = Slot();
	mySlots[slot].myPlayer = aPlayer;
	if (PLCO_PlayerInfo* record = GetRecord(slot))
		record->myReadyFlag = 1;
	return true;
}

void PLG_PlayerContainer::RemovePlayer(u32 aSlot, const char* aReason, bool aKickFlag)
{
	if (!IsPresent(aSlot) || mySlots[aSlot].myRemoveFlag)
		return;
	mySlots[aSlot].myRemoveFlag = true;
	mySlots[aSlot].myKickFlag = aKickFlag;
	mySlots[aSlot].myRemoveReason = aReason ? aReason : "";
}

bool PLG_PlayerContainer::CheckPlayerStatus()
{
	for (u32 i = 0; i < NUM_SLOTS; ++i)
	{
		if (!IsPresent(i) || !mySlots[i].myRemoveFlag)
			continue;
		// Logged before the slot is reset, which clears the reason.
		QC_LOG("PLG_PlayerContainer::CheckPlayerStatus(): player %u removed (%s)", i, mySlots[i].myRemoveReason.c_str());
		if (PLCO_PlayerInfo* record = GetRecord(i))
			record->myReadyFlag = 0;
		mySlots[i] = Slot();
	}
	return true;
}

u32 PLG_PlayerContainer::FindSlot(const PLCO_IPlayer* aPlayer) const
{
	for (u32 i = 0; i < NUM_SLOTS; ++i)
	{
		// Empty slots hold null, so without the test a null aPlayer would match the first free
		// slot. Players marked for removal are still found.
		if (aPlayer && mySlots[i].myPlayer == aPlayer)
			return i;
	}
	return NUM_SLOTS;
}

PLCO_PlayerInfo* PLG_PlayerContainer::GetRecord(u32 aSlot) const
{
	return myPlayerTable && aSlot < NUM_SLOTS ? myPlayerTable->GetPlayer(aSlot) : nullptr;
}

u32 PLG_PlayerContainer::CountPresent() const
{
	u32 count = 0;
	// Counts the slots marked for removal too, until CheckPlayerStatus has emptied them.
	for (u32 i = 0; i < NUM_SLOTS; ++i)
		count += IsPresent(i) ? 1 : 0;
	return count;
}

void PLG_PlayerContainer::StartGameLogic()
{
	PrivFanOut("StartGameLogic", [](PLCO_IPlayer& aPlayer) { return aPlayer.StartGameLogic(); });
}

void PLG_PlayerContainer::StartGameTime()
{
	PrivFanOut("StartGameTime", [](PLCO_IPlayer& aPlayer) { return aPlayer.StartGameTime(); });
}

void PLG_PlayerContainer::MatchStarting(f32 aSecondsToStart)
{
	PrivFanOut("MatchStarting", [aSecondsToStart](PLCO_IPlayer& aPlayer) { return aPlayer.MatchStarting(aSecondsToStart); });
}

// The type of aValue picks the overload, and with it the integer or the float event the players
// receive.
void PLG_PlayerContainer::SetGameModeData(u8 anItem, s32 aValue)
{
	PrivFanOut("SetGameModeData_Int", [anItem, aValue](PLCO_IPlayer& aPlayer) { return aPlayer.SetGameModeData_Int(anItem, aValue); });
}

void PLG_PlayerContainer::SetGameModeData(u8 anItem, f32 aValue)
{
	PrivFanOut("SetGameModeData_Float", [anItem, aValue](PLCO_IPlayer& aPlayer) { return aPlayer.SetGameModeData_Float(anItem, aValue); });
}

void PLG_PlayerContainer::PlayerEntersGame(u32 aSlot)
{
	const PLCO_PlayerInfo* record = GetRecord(aSlot);
	if (!record)
		return;
	// GetRecord returned a record, so aSlot is below 16 and fits the u8.
	const u8 slot = static_cast<u8>(aSlot);
	// The players get the table's own record by reference, not a copy made here. The entering
	// player hears of its own entry too if its slot is active.
	PrivFanOut("PlayerEntersGame", [slot, record](PLCO_IPlayer& aPlayer) { return aPlayer.PlayerEntersGame(slot, *record); });
}

void PLG_PlayerContainer::PlayerJoinedTeam(u32 aSlot, s32 aTeam, s32 aChangesLeft)
{
	const u8 slot = static_cast<u8>(aSlot);
	PrivFanOut("PlayerJoinedTeam", [slot, aTeam, aChangesLeft](PLCO_IPlayer& aPlayer) { return aPlayer.PlayerJoinedTeam(slot, aTeam, aChangesLeft); });
}

void PLG_PlayerContainer::SetPlayerReady(u32 aSlot)
{
	const u8 slot = static_cast<u8>(aSlot);
	PrivFanOut("SetPlayerReady", [slot](PLCO_IPlayer& aPlayer) { return aPlayer.SetPlayerReady(slot); });
}
