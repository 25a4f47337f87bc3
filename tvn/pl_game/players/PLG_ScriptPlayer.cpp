/*
 * Builds the script player on its fixed slot and clears its record's spectator flag.
 */
#include "PLG_ScriptPlayer.h"

#include "PLCO_PlayerInfo.h"

PLG_ScriptPlayer::PLG_ScriptPlayer(PLCO_PlayerInfoTable& aPlayerTable, const PLCO_TeamPair& aPlayingTeams)
	: PLCO_IPlayer(aPlayerTable, SLOT, aPlayingTeams, -1.0f)
{
	if (PLCO_PlayerInfo* record = GetPlayerInfo())
		record->mySpectatorFlag = 0;
}
