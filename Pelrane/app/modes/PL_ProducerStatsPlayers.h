// PL_ProducerStatsPlayers: the producer statistics lines' view of the game
// simulation's players (the host's and the single-player game's): each slot
// of the player container that holds a player who is no spectator, with its
// team, available reinforcement points, tactical-aid points and, from the
// game's statistics manager, the score its tactical aids earned and the
// points it spent on them. The game lies above the player view, so the
// program installs the reader (PL_InstallProducerStatsPlayers) at start-up.
// Main thread only.
#pragma once

#include "TVNP_ProducerStatsSource.h"

#include <vector>

// The counted players of the current game (none without one).
void PL_ReadProducerStatsPlayers(std::vector<TVNP_ProducerStatsSource::Player>& aListOut);
// Makes PL_ReadProducerStatsPlayers the statistics lines' reader.
void PL_InstallProducerStatsPlayers();
