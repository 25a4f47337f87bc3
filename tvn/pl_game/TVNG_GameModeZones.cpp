// The deployment zones a game mode starts the match with: the starting
// deployment area of each playing team, as the map's data names it. Every
// change is announced to the players, also for a zone whose mask could not
// be loaded.
#include "TVNG_GameMode.h"

#include "PLCO_MissionInfo.h"
#include "PLG_Game.h"
#include "PLG_PlayerContainer.h"
#include "TVNO_DeploymentZoneManager.h"

void TVNG_GameMode::InitDeploymentZones()
{
	TVNO_DeploymentZoneManager* zones = TVNO_DeploymentZoneManager::GetInstance();
	zones->SetZonesEnabled(true);
	PLG_Game* game = PLG_Game::GetCurrent();
	const PLCO_MissionInfo* mission = game ? game->GetMissionInfo() : nullptr;
	if (!mission)
		return;
	// Side 0 is the first playing team (team id 1), side 1 the second.
	const s32 teamIds[TVNO_DeploymentZoneManager::NUM_TEAMS] = { PLG_PlayerContainer::TEAM_1, PLG_PlayerContainer::TEAM_2 };
	for (s32 side = 0; side < TVNO_DeploymentZoneManager::NUM_TEAMS; ++side)
	{
		const char* mask = mission->GetStartingDeploymentAreaMask(side);
		if (!mask)
			continue;
		const s32 index = zones->AddZone(mask);
		game->GetPlayers().AddDeploymentZone(mask);
		zones->AddZoneToTeam(index, side);
		game->GetPlayers().AddDeploymentZoneToTeam(mask, teamIds[side]);
	}
}
