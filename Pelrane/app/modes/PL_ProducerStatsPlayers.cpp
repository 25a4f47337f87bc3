/*
 * Refills the caller's list from the current game on each call, once installed as the statistics
 * source's reader callback.
 */
#include "PL_ProducerStatsPlayers.h"

#include "PLCO_IPlayer.h"
#include "PLCO_PlayerInfo.h"
#include "PLG_Game.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "TVNO_StatsManager.h"

void PL_ReadProducerStatsPlayers(std::vector<TVNP_ProducerStatsSource::Player>& aListOut)
{
	// Cleared before the game check, so without a game no players of an earlier call remain.
	aListOut.clear();
	PLG_Game* game = PLG_Game::GetCurrent();
	if (!game)
		return;
	PLG_PlayerContainer& players = game->GetPlayers();
	TVNO_StatsManager* stats = game->GetStatsManager();
	for (u32 slot = 0; slot < PLG_PlayerContainer::NUM_SLOTS; ++slot)
	{
		const PLG_Player* entry = players.GetSlot(slot);
		PLCO_IPlayer* player = entry ? entry->myPlayer : nullptr;
		const PLCO_PlayerInfo* record = player ? player->GetPlayerInfo() : nullptr;
		// A non-null record implies a non-null player, which makes the IsSpectator call valid.
		if (!record || player->IsSpectator())
			continue;
		TVNP_ProducerStatsSource::Player counted;
		counted.myTeam = record->myTeam;
		// Negative points count as 0: -50 gives 0, where the bare u32 cast would wrap to about
		// 4.29 billion.
		counted.myCredits = f32(u32(player->GetAP() > 0 ? player->GetAP() : 0));
		counted.myTAPoints = player->GetHonors();
		// Looked up by slot, not list position, since skipped slots make them differ; without
		// statistics the player is still listed.
		if (const TVNO_StatsManager::Stats* statistics = stats ? stats->GetStatsForPlayer(s32(slot)) : nullptr)
		{
			counted.myStatsFlag = true;
			counted.myTAScore = statistics->GetTAScore();
			counted.myTAPointsSpent = statistics->GetTAPointsSpent();
		}
		aListOut.push_back(counted);
	}
}

void PL_InstallProducerStatsPlayers() { TVNP_ProducerStatsSource::SetPlayerReader(&PL_ReadProducerStatsPlayers); }
