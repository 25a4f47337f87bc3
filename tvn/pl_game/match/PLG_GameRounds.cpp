// The game's part in a match played in rounds: the reset between two rounds
// and the spawner switch of the playing players.
#include "PLCO_IPlayer.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PlayerInfo.h"
#include "PLG_Game.h"
#include "PLG_Player.h"
#include "PLG_Spawner.h"
#include "PLG_Support.h"
#include "TVNO_GameSetup.h"

// Clears the field between two rounds and brings the present players back to a round's start, and
// separately switches the spawners of playing players. The reset removes units, barrages and
// projectiles before it restores AP, starts the cooldowns and swaps the starting drop zones. Both
// methods skip slots without a present player.
void PLG_Game::ResetForNextRound()
{
	myUnits.RemoveAllUnits();
	for (u32 i = 0; i < PLG_PlayerContainer::NUM_SLOTS; ++i)
	{
		if (myPlayers.IsPresent(i))
			myPlayers.GetSlot(i)->GetSupport().DeleteAllBarrages();
	}
	myPlayers.DestroyAllProjectiles();
	const s32 initialAP[2] = { mySettings->GetTeamInitialAP(0), mySettings->GetTeamInitialAP(1) };
	const s32 maxAP[2] = { mySettings->GetTeamMaxAP(0), mySettings->GetTeamMaxAP(1) };
	myPlayers.ResetAP(initialAP, maxAP);
	for (u32 i = 0; i < PLG_PlayerContainer::NUM_SLOTS; ++i)
	{
		if (myPlayers.IsPresent(i))
			(void)myPlayers.GetSlot(i)->GetSupport().StartAllCooldowns();
	}
	myMissionInfo->SwapStartingDropZones();
	myPlayers.ResetSpawnerAvailability();
	myPlayers.RemoveAllWarfilters();
}

void PLG_Game::SetSpawnersDisabled(bool aFlag)
{
	mySpawnersDisabledFlag = aFlag;
	for (u32 i = 0; i < PLG_PlayerContainer::NUM_SLOTS; ++i)
	{
		const PLCO_PlayerInfo* record = myPlayers.GetRecord(i);
		if (!myPlayers.IsPresent(i) || !record || record->mySpectatorFlag)
			continue;
		PLG_Player& entry = *myPlayers.GetSlot(i);
		entry.mySpawnerEnabledFlag = !aFlag;
		// Switched on is not the same as available: with aFlag false and a spawner that is not
		// available, the player gets EnableSpawner(true) but SpawnerAvailable(false).
		entry.myPlayer->EnableSpawner(!aFlag);
		(void)entry.myPlayer->SpawnerAvailable(!aFlag && entry.GetSpawner().IsAvailable());
	}
}
