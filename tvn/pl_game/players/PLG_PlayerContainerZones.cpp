// A side losing a deployment zone: the pending drops that counted on it.
#include "PLG_PlayerContainer.h"

#include "PLCO_PlayerInfo.h"
#include "PLG_GameStatics.h"
#include "PLG_Player.h"
#include "TVNO_DeploymentZoneManager.h"

void PLG_PlayerContainer::LoseDeploymentZone(const char* aZone, s32 aSide)
{
	TVNO_DeploymentZoneManager* zones = TVNO_DeploymentZoneManager::GetInstance();
	const s32 index = zones->FindZone(aZone);
	// An unknown zone or a side without an index ends the call before anything has changed.
	if (index < 0 || zones->GetIndexForTeam(aSide) < 0)
		return;
	for (u32 slot = 0; slot < NUM_SLOTS; ++slot)
	{
		const PLCO_PlayerInfo* record = GetRecord(slot);
		if (IsPresent(slot) && record && PLG_GameStatics::SideOfTeam(record->myTeam) == aSide && mySlots[slot]->GetSpawner().IsSpawning())
			mySlots[slot]->myZoneLostFlag = true;
	}
	zones->RemoveZoneFromTeam(index, aSide);
	// The manager works with a zone index and a side, this call with the zone's name and a team:
	// side 0 becomes TEAM_1, any other TEAM_2.
	RemoveDeploymentZoneFromTeam(aZone, aSide == 0 ? s32(TEAM_1) : s32(TEAM_2));
}
