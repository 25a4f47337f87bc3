// The deployment zones a game mode starts the match with: the starting
// deployment area of each playing team, as the map's data names it. Every
// change is announced to the players, also for a zone whose mask could not
// be loaded.
#include "PLG_MatchContext.h"
#include "TVNG_GameMode.h"

#include "PLCO_IPlayer.h"
#include "PLCO_MissionInfo.h"
#include "PLG_PlayerContainer.h"
#include "TVNG_CommandPoint.h"
#include "TVNO_DeploymentZone.h"
#include "TVNO_DeploymentZoneManager.h"

void TVNG_GameMode::InitDeploymentZones()
{
	TVNO_DeploymentZoneManager* zones = TVNO_DeploymentZoneManager::GetInstance();
	zones->SetZonesEnabled(true);
	PLG_MatchContext* game = PLG_MatchContext::Current();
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

bool TVNG_GameMode::SendTeamDeploymentZones(PLCO_IPlayer& aPlayer) const
{
	const TVNO_DeploymentZoneManager* zones = TVNO_DeploymentZoneManager::GetExisting();
	if (!zones)
		return true;
	for (s32 side = 0; side < TVNO_DeploymentZoneManager::NUM_TEAMS; ++side)
	{
		QC_GrowingArray<TVNO_DeploymentZone*> teamZones;
		if (!zones->GetTeamZones(side, teamZones))
			continue;
		for (const TVNO_DeploymentZone* zone : teamZones)
		{
			if (!aPlayer.AddDeployementZoneToTeam(zone->GetName(), TeamOfWinnerIndex(side)))
				return false;
		}
	}
	return true;
}

void TVNG_GameMode::AddCommandPointZoneToTeam(s32 aTeamIndex, const TVNG_CommandPoint& aPoint)
{
	TVNO_DeploymentZoneManager* zones = TVNO_DeploymentZoneManager::GetInstance();
	const char* name = aPoint.GetDeploymentZoneName();
	const s32 index = name ? zones->FindZone(name) : -1;
	PLG_MatchContext* game = PLG_MatchContext::Current();
	if (index < 0 || !game || aTeamIndex < 0 || aTeamIndex >= TVNO_DeploymentZoneManager::NUM_TEAMS)
		return;
	zones->AddZoneToTeam(index, aTeamIndex);
	game->GetPlayers().AddDeploymentZoneToTeam(name, TeamOfWinnerIndex(aTeamIndex));
}

void TVNG_GameMode::RemoveCommandPointZoneFromTeam(const TVNG_CommandPoint& aPoint, s32 aTeamIndex)
{
	const char* name = aPoint.GetDeploymentZoneName();
	if (PLG_MatchContext* game = PLG_MatchContext::Current(); game && name && name[0])
		game->GetPlayers().LoseDeploymentZone(name, aTeamIndex);
}
