// TVNP_PSL_ResetCounters: sets the process-wide counts of the statistics
// lines to zero (kills, tactical-aid uses and the table of uses per support
// thing), so that each match counts from zero. The player view's
// construction calls it. Main thread only.
#pragma once

void TVNP_PSL_ResetCounters();
