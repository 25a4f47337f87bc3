/*
 * Checks indexes, then updates per-player counters, scores and histories held in flat tables, and
 * moves a leaving player's record into a bounded archive. ConnectPlayer sets the flag that
 * GetStatsForPlayer demands, and ArchivePlayerStats copies the record and zeroes it, which drops
 * that flag again. Callers then write through the returned record, whose methods test their own
 * indexes before they touch a table. The pending unit types are a separate short list with its own
 * count.
 */
#include "TVNO_StatsManager.h"

#include "QC_Debug.h"

#include <cstring>

namespace
{
	const s32 locArchiveCapacity = 10;
	const s32 locArchiveGrowStep = 5;

	// The cast folds both ends of the range into one comparison: -1 becomes 4294967295 and fails
	// the same test as 200.
	bool locIsUnitType(s32 aUnitTypeIndex)
	{
		return u32(aUnitTypeIndex) < TVNO_StatsManager::Stats::NUM_UNIT_TYPES;
	}

	// Takes its arguments in the order role, score type, unit type, while myScores is indexed by
	// unit type, role, score type. Keep the two orders apart when adding a caller.
	bool locIsScoreCell(s32 aRoleId, u32 aScoreType, s32 aUnitTypeIndex)
	{
		return locIsUnitType(aUnitTypeIndex) && u32(aRoleId) < TVNO_StatsManager::Stats::NUM_ROLES
			&& aScoreType < TVNO_StatsManager::Stats::NUM_SCORE_TYPES;
	}

	// True for a support-thing index the tables hold; false, with an error
	// naming anAction, for any other.
	bool locIsSupportThing(u32 aSupportThingIndex, const char* anAction)
	{
		if (aSupportThingIndex < TVNO_StatsManager::Stats::NUM_SUPPORT_THINGS)
			return true;
		// anAction is set between "Failed to" and "support thing", so it has to be a phrase that
		// reads well there, such as "add a critical hit of".
		QC_ERROR("Failed to %s support thing %u", anAction, aSupportThingIndex);
		return false;
	}
}

s32 TVNO_StatsManager::Stats::GetNumLevelUps(s32 aUnitTypeIndex, u32 aLevel) const
{
	if (!locIsUnitType(aUnitTypeIndex) || aLevel >= NUM_LEVELS)
	{
		QC_ERROR("Failed to get level ups from unit type index %i at level %u", aUnitTypeIndex, aLevel);
		return -1;
	}
	return myLevelUps[aUnitTypeIndex][aLevel];
}

void TVNO_StatsManager::Stats::AddNumLevelUps(s32 aUnitTypeIndex, u32 aLevel)
{
	if (!locIsUnitType(aUnitTypeIndex) || aLevel >= NUM_LEVELS)
	{
		QC_ERROR("Failed to add level up to unit type index %i at level %u", aUnitTypeIndex, aLevel);
		return;
	}
	// Raises this one level only, whereas RemoveNumLevelUps walks down from its level to 0. Three
	// calls for levels 0, 1 and 2 are undone by a single removal at level 2.
	++myLevelUps[aUnitTypeIndex][aLevel];
}

void TVNO_StatsManager::Stats::RemoveNumLevelUps(s32 aUnitTypeIndex, u32 aLevel)
{
	if (!locIsUnitType(aUnitTypeIndex) || aLevel >= NUM_LEVELS)
	{
		QC_ERROR("Failed to remove level up from unit type index %i at level %u", aUnitTypeIndex, aLevel);
		return;
	}
	// With counts {5, 3, 1, 0, 0}, a removal at level 2 gives {4, 2, 0, 0, 0}. A second one gives
	// {3, 1, 0, 0, 0}, because level 2 is already at 0 and is left alone.
	for (u32 level = 0; level <= aLevel; ++level)
	{
		s32& count = myLevelUps[aUnitTypeIndex][level];
		if (count > 0)
			--count;
	}
}

f32 TVNO_StatsManager::Stats::GetScore(s32 aRoleId, u32 aScoreType, s32 aUnitTypeIndex) const
{
	if (!locIsScoreCell(aRoleId, aScoreType, aUnitTypeIndex))
	{
		QC_ERROR("Failed to get score for unit type index %i, role id %i, score type %u", aUnitTypeIndex, aRoleId, aScoreType);
		return -1.0f;
	}
	return myScores[aUnitTypeIndex][aRoleId][aScoreType];
}

void TVNO_StatsManager::Stats::AddScore(s32 aRoleId, u32 aScoreType, s32 aUnitTypeIndex, f32 aValue)
{
	if (!locIsScoreCell(aRoleId, aScoreType, aUnitTypeIndex))
	{
		QC_ERROR("Failed to add score %f to unit type index %i, role id %i, score type %u", aValue, aUnitTypeIndex, aRoleId, aScoreType);
		return;
	}
	myScores[aUnitTypeIndex][aRoleId][aScoreType] += aValue;
}

void TVNO_StatsManager::Stats::AddTAUse(u32 aCostLevel, u32 aSupportThingIndex, f32 aCost)
{
	if (!IsTAUseCell(aCostLevel, aSupportThingIndex))
	{
		QC_ERROR("Failed to add a use of support thing %u at cost level %u", aSupportThingIndex, aCostLevel);
		return;
	}
	// Cost levels start at 1 and table rows at 0, so level 3 lands in row 2. The count and the
	// points change together after the check: a refused use costs nothing.
	++myTAUses[aCostLevel - 1][aSupportThingIndex];
	myTAPointsSpent += aCost;
}

// The failure path of the inline GetTAUses, kept here so that the header needs no error macro. Its
// result is passed straight on to the caller.
s32 TVNO_StatsManager::Stats::RefuseTAUsesCell(u32 aCostLevel, u32 aSupportThingIndex)
{
	QC_ERROR("Failed to get the uses of support thing %u at cost level %u", aSupportThingIndex, aCostLevel);
	return -1;
}

void TVNO_StatsManager::Stats::AddTACrit(u32 aSupportThingIndex)
{
	if (!locIsSupportThing(aSupportThingIndex, "add a critical hit of"))
		return;
	++myTACrits[aSupportThingIndex];
}

s32 TVNO_StatsManager::Stats::GetTACrits(u32 aSupportThingIndex) const
{
	return locIsSupportThing(aSupportThingIndex, "get the critical hits of") ? myTACrits[aSupportThingIndex] : -1;
}

void TVNO_StatsManager::Stats::RaiseBestTACrit(u32 aSupportThingIndex, f32 aDamage)
{
	// The index test stands first so that a bad index is not used to read the table. A cleared
	// record starts at 0, so a damage of 0 or less changes nothing.
	if (locIsSupportThing(aSupportThingIndex, "raise the best critical hit of") && aDamage > myBestTACrit[aSupportThingIndex])
		myBestTACrit[aSupportThingIndex] = aDamage;
}

f32 TVNO_StatsManager::Stats::GetBestTACrit(u32 aSupportThingIndex) const
{
	return locIsSupportThing(aSupportThingIndex, "get the best critical hit of") ? myBestTACrit[aSupportThingIndex] : -1.0f;
}

void TVNO_StatsManager::Stats::AddTeamHistory(f32 aTime, s32 aTeam)
{
	// Entry 31 is the last to be written; at a count of 32 the call returns without a log line.
	// The cast also stops a negative count from indexing before the array.
	if (u32(myTeamHistoryCount) >= MAX_HISTORY)
		return;
	myTeamHistory[myTeamHistoryCount] = {aTime, aTeam};
	++myTeamHistoryCount;
}

void TVNO_StatsManager::Stats::AddRoleHistory(f32 aTime, s32 aRole)
{
	if (u32(myRoleHistoryCount) >= MAX_HISTORY)
		return;
	myRoleHistory[myRoleHistoryCount] = {aTime, aRole};
	++myRoleHistoryCount;
}

TVNO_StatsManager::TVNO_StatsManager()
	: myPendingCount(0)
{
	std::memset(myPendingUnitTypes, 0, sizeof(myPendingUnitTypes));
	// Reset clears the statistics (of a megabyte) and the medals.
	Reset();
	// The histories' counts bound the entries callers read.
	AddCheckedMemoryMember("myStatsPerPlayer", &myStatsPerPlayer, [](const Stats(&somePlayers)[NUM_PLAYERS]) {
		// Refuses a negative count or one above 32, which would send a reader of GetTeamHistory or
		// GetRoleHistory past the array. A count of exactly 32 is a full history and passes.
		for (const Stats& stats : somePlayers)
		{
			if (u32(stats.myTeamHistoryCount) > Stats::MAX_HISTORY || u32(stats.myRoleHistoryCount) > Stats::MAX_HISTORY)
				return false;
		}
		return true;
	});
	// Needs no check of its values: IsSPMedalCompleted treats any byte other than 0 as completed.
	AddMemoryMember("mySPMedalsCompletedViaPython", &mySPMedalsCompletedViaPython);
	// Has to come after Reset, which would otherwise zero whatever the load put into the records.
	LoadMembers();
}

TVNO_StatsManager::~TVNO_StatsManager() = default;

void TVNO_StatsManager::Reset()
{
	// Clears myIsConnected along with the numbers, so after a reset each slot needs ConnectPlayer
	// before GetStatsForPlayer answers for it.
	std::memset(static_cast<void*>(myStatsPerPlayer), 0, sizeof(myStatsPerPlayer));
	if (myArchive.Capacity() > 0)
		myArchive.SetSize(0);
	else
		myArchive.Init(locArchiveCapacity, locArchiveGrowStep, true);
	myPendingCount = 0;
	std::memset(mySPMedalsCompletedViaPython, 0, sizeof(mySPMedalsCompletedViaPython));
}

TVNO_StatsManager::Stats* TVNO_StatsManager::GetStatsForPlayer(s32 aSlot)
{
	if (u32(aSlot) >= NUM_PLAYERS)
	{
		QC_LOG("Tried to get stats for a player out of bounds %d.", aSlot);
		return nullptr;
	}
	if (!myStatsPerPlayer[aSlot].myIsConnected)
	{
		QC_LOG("Tried to get stats for the disconnected player %d.", aSlot);
		return nullptr;
	}
	return &myStatsPerPlayer[aSlot];
}

void TVNO_StatsManager::ConnectPlayer(s32 aSlot)
{
	if (u32(aSlot) >= NUM_PLAYERS)
	{
		QC_ERROR("Cannot connect the statistics of player %d", aSlot);
		return;
	}
	// Sets the flag and leaves the numbers as they are, so connecting a slot twice keeps its
	// statistics. The zeros of a new record come from Reset or ArchivePlayerStats.
	myStatsPerPlayer[aSlot].myIsConnected = 1;
}

void TVNO_StatsManager::ArchivePlayerStats(s32 aSlot)
{
	if (u32(aSlot) >= NUM_PLAYERS)
	{
		QC_ERROR("Cannot archive the statistics of player %d", aSlot);
		return;
	}
	// The archive doubles its room up to its bound (a host whose players
	// come and go would otherwise copy it whole every few departures), then
	// lets its oldest record go.
	if (myArchive.Count() >= s32(MAX_ARCHIVED_RECORDS))
	{
		// Records are appended at the end, so index 0 is the oldest. It goes before the new one is
		// added, which keeps the count at 64.
		QC_LOG("TVNO_StatsManager: the statistics archive holds %u records; the oldest goes", u32(MAX_ARCHIVED_RECORDS));
		(void)myArchive.RemoveAtIndex(0);
	}
	else if (myArchive.Count() == myArchive.Capacity())
	{
		// From the first room of 10 the capacity runs 20, 40 and then 64, since the next doubling
		// to 80 is cut to the bound.
		const s32 doubled = myArchive.Capacity() > 0 ? 2 * myArchive.Capacity() : locArchiveCapacity;
		myArchive.Reserve(doubled < s32(MAX_ARCHIVED_RECORDS) ? doubled : s32(MAX_ARCHIVED_RECORDS));
	}
	myArchive.Add(myStatsPerPlayer[aSlot]);
	// Pointers handed out earlier by GetStatsForPlayer still point at this slot and now read
	// zeros. The slot itself is refused until it is connected again.
	std::memset(static_cast<void*>(&myStatsPerPlayer[aSlot]), 0, sizeof(Stats));
}

bool TVNO_StatsManager::IsSPMedalCompleted(u32 anIndex) const
{
	return anIndex < NUM_SP_MEDALS && mySPMedalsCompletedViaPython[anIndex] != 0;
}

void TVNO_StatsManager::SetSPMedalCompleted(u32 anIndex)
{
	if (anIndex >= NUM_SP_MEDALS)
	{
		QC_ERROR("No script medal flag %u", anIndex);
		return;
	}
	mySPMedalsCompletedViaPython[anIndex] = 1;
}

void TVNO_StatsManager::AddPendingUnitType(s32 aUnitTypeIndex)
{
	if (u32(myPendingCount) >= MAX_PENDING_UNIT_TYPES)
		return;
	myPendingUnitTypes[myPendingCount] = aUnitTypeIndex;
	++myPendingCount;
}

s32 TVNO_StatsManager::GetPendingUnitType(s32 anIndex) const
{
	// Compares with the count, not the array size: ClearPendingUnitTypes resets the count alone,
	// so entries past it are leftovers of an earlier squad.
	if (u32(anIndex) >= u32(myPendingCount))
	{
		QC_ERROR("No pending unit type %d of %d", anIndex, myPendingCount);
		return -1;
	}
	return myPendingUnitTypes[anIndex];
}
