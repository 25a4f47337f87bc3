// The player container's spawner and support services: the per-step drops
// and availability reports, the script spawners' queues, cancelling,
// resetting, the reports of pending drops to a player, and the support
// weapons' ready events.
#include "PLCO_PlayerInfo.h"
#include "PLG_PlayerContainer.h"

void PLG_PlayerContainer::UpdateSpawners(bool aRunningFlag)
{
	// While not running, nothing is updated and the report deadline stays where it is.
	if (!aRunningFlag)
		return;
	const f32 now = myMatch.myNow;
	// One decision covers the whole pass, so every slot reports in the same step. The next
	// deadline counts from now: a report at 10.0 sets 11.0, a step at exactly 11.0 stays silent,
	// and a long step causes one report, not a burst.
	const bool reportFlag = now > myNextSpawnerReportTime;
	if (reportFlag)
		myNextSpawnerReportTime = now + 1.0f;
	for (u32 i = 0; i < NUM_SLOTS; ++i)
	{
		if (!IsActive(i) || PrivIsSpectator(i))
			continue;
		PLG_Player& record = *mySlots[i];
		PLG_Spawner& spawner = record.GetSpawner();
		if (reportFlag && !record.myPlayer->SpawnerAvailable(spawner.IsAvailable()))
			RemovePlayer(record.myPlayer, false, "GetSpawner()->Update() failed");
		(void)spawner.Update();
	}
}

bool PLG_PlayerContainer::UpdateSpawnerQueues()
{
	for (u32 i = 0; i < NUM_SLOTS; ++i)
	{
		if (IsActive(i))
			(void)mySlots[i]->UpdateSpawnerQueue();
	}
	// The script player's record is kept apart from the slots and may be null, so it needs its own
	// step.
	if (myScriptPlayerRecord && myScriptPlayerRecord->myActiveFlag)
		(void)myScriptPlayerRecord->UpdateSpawnerQueue();
	return true;
}

void PLG_PlayerContainer::ReportSpawners(PLCO_IPlayer* aPlayer)
{
	const PLCO_PlayerInfo* info = aPlayer ? aPlayer->GetPlayerInfo() : nullptr;
	if (!info)
		return;
	for (u32 i = 0; i < NUM_SLOTS; ++i)
	{
		// The player's own pending drop is included, since its slot matches the team too.
		if (IsActive(i) && PrivTeamOf(i) == info->myTeam)
			(void)mySlots[i]->GetSpawner().ReportToPlayer(*aPlayer);
	}
}

void PLG_PlayerContainer::PrivCancelSpawners()
{
	for (u32 i = 0; i < NUM_SLOTS; ++i)
	{
		if (IsActive(i))
			mySlots[i]->CancelSpawners();
	}
	if (myScriptPlayerRecord && myScriptPlayerRecord->myActiveFlag)
		myScriptPlayerRecord->CancelSpawners();
}

void PLG_PlayerContainer::PrivResetSpawners()
{
	for (u32 i = 0; i < NUM_SLOTS; ++i)
	{
		if (IsActive(i))
			mySlots[i]->GetSpawner().Reset();
	}
}

bool PLG_PlayerContainer::UpdateSupport(bool aMatchReadyFlag)
{
	for (u32 i = 0; i < NUM_SLOTS; ++i)
	{
		// The first failure ends the call, leaving later slots and the script player without an
		// update this time.
		if (IsActive(i) && !mySlots[i]->GetSupport().Update(aMatchReadyFlag))
			return false;
	}
	// The result is dropped, so the script player's support cannot make the call fail.
	if (myScriptPlayerRecord && !myScriptPlayerRecord->myDisconnectedFlag)
		(void)myScriptPlayerRecord->GetSupport().Update(aMatchReadyFlag);
	return true;
}
