// TVNO_StatsManager: the statistics of the running match, one record per
// player slot (0..15), and the archive of the records of players who left.
//
// The game owns one manager; its 16 records and the three script medal flags
// travel in save games (raw memory members "myStatsPerPlayer" and
// "mySPMedalsCompletedViaPython"); the archive and the pending list start
// empty after a load. A record is in use from ConnectPlayer until
// ArchivePlayerStats copies it into the archive and clears it. The records
// returned point into the manager and live as long as it.
//
// Out-of-range indexes never write: they are refused with an error line and
// a -1 / -1.0 / null / false result. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"

#include <cstddef>

class TVNO_StatsManager : public PLCO_Persistent<TVNO_StatsManager>
{
public:
	static constexpr const char* ourPersistentTypeName = "TVNO_StatsManager";

	enum : u32
	{
		NUM_PLAYERS = 16,
		NUM_SP_MEDALS = 3,
		MAX_PENDING_UNIT_TYPES = 12,
		// Records the archive keeps (57,204 bytes each): the oldest go first.
		MAX_ARCHIVED_RECORDS = 64,
	};

	// A team or role taken, with the game time (seconds) it was taken at.
	struct TeamHistoryEntry
	{
		f32 myTime;
		s32 myTeam;
	};
	struct RoleHistoryEntry
	{
		f32 myTime;
		s32 myRole;
	};

	// One player's statistics: a raw little-endian record, saved as its bytes
	// (layout checked below). All zero when cleared.
	struct Stats
	{
		enum : u32
		{
			NUM_UNIT_TYPES = 200, // unit type index 199 collects scores no unit made
			NUM_ROLES = 10,
			NUM_SCORE_TYPES = 6,  // damage, repair, transport, bridge laying, fortification, zone
			NUM_LEVELS = 5,
			NUM_COST_LEVELS = 3,  // cost levels 1..3
			NUM_SUPPORT_THINGS = 230,
			MAX_HISTORY = 32,
		};

		// Level-up counts by unit type index (0..199) and level (0..4); level 0
		// counts every unit received. -1 (with an error) outside the table.
		s32 GetNumLevelUps(s32 aUnitTypeIndex, u32 aLevel) const;
		void AddNumLevelUps(s32 aUnitTypeIndex, u32 aLevel);
		// Takes one from the given level and every lower one, none below 0.
		void RemoveNumLevelUps(s32 aUnitTypeIndex, u32 aLevel);

		// Score by role id (0..9), score type (0..5) and unit type index
		// (0..199); -1.0 (with an error) outside the table.
		f32 GetScore(s32 aRoleId, u32 aScoreType, s32 aUnitTypeIndex) const;
		// aValue may be negative.
		void AddScore(s32 aRoleId, u32 aScoreType, s32 aUnitTypeIndex, f32 aValue);

		// A support-weapon use: one more use at the cost level (1..3) and
		// support-thing index (0..229), its cost added to the points spent.
		// Outside the tables adders change nothing and getters give -1, both
		// with an error.
		void AddTAUse(u32 aCostLevel, u32 aSupportThingIndex, f32 aCost);
		s32 GetTAUses(u32 aCostLevel, u32 aSupportThingIndex) const
		{
			if (!IsTAUseCell(aCostLevel, aSupportThingIndex))
				return RefuseTAUsesCell(aCostLevel, aSupportThingIndex);
			return myTAUses[aCostLevel - 1][aSupportThingIndex];
		}
		// Whether the table of uses has the cell.
		static constexpr bool IsTAUseCell(u32 aCostLevel, u32 aSupportThingIndex)
		{
			return aCostLevel >= 1 && aCostLevel <= NUM_COST_LEVELS && aSupportThingIndex < NUM_SUPPORT_THINGS;
		}
		// The error of a getter asked outside the table of uses: -1.
		static s32 RefuseTAUsesCell(u32 aCostLevel, u32 aSupportThingIndex);
		void AddTACrit(u32 aSupportThingIndex);
		s32 GetTACrits(u32 aSupportThingIndex) const;
		void RaiseBestTACrit(u32 aSupportThingIndex, f32 aDamage);
		f32 GetBestTACrit(u32 aSupportThingIndex) const;

		// Histories keep their first 32 entries; later ones are dropped.
		void AddTeamHistory(f32 aTime, s32 aTeam);
		void AddRoleHistory(f32 aTime, s32 aRole);
		s32 GetTeamHistoryCount() const { return myTeamHistoryCount; }
		const TeamHistoryEntry* GetTeamHistory() const { return myTeamHistory; }
		s32 GetRoleHistoryCount() const { return myRoleHistoryCount; }
		const RoleHistoryEntry* GetRoleHistory() const { return myRoleHistory; }

		void AddReinforcementPointsSpent(s32 aCost) { myReinforcementPointsSpent += aCost; }
		s32 GetReinforcementPointsSpent() const { return myReinforcementPointsSpent; }
		void AddUnitsKilled() { ++myUnitsKilled; }
		s32 GetUnitsKilled() const { return myUnitsKilled; }
		void AddUnitsLost() { ++myUnitsLost; }
		s32 GetUnitsLost() const { return myUnitsLost; }
		void AddFortificationsDestroyed() { ++myFortificationsDestroyed; }
		s32 GetFortificationsDestroyed() const { return myFortificationsDestroyed; }
		void RaiseMaxKillStreak(s32 aStreak) { myMaxKillStreak = aStreak > myMaxKillStreak ? aStreak : myMaxKillStreak; }
		s32 GetMaxKillStreak() const { return myMaxKillStreak; }
		void RaiseMaxDeathStreak(s32 aStreak) { myMaxDeathStreak = aStreak > myMaxDeathStreak ? aStreak : myMaxDeathStreak; }
		s32 GetMaxDeathStreak() const { return myMaxDeathStreak; }
		void AddTAScore(f32 aScore) { myTAScore += aScore; }
		f32 GetTAScore() const { return myTAScore; }
		void AddRequestsSent() { ++myRequestsSent; }
		s32 GetRequestsSent() const { return myRequestsSent; }
		void AddTAPointsSpent(f32 aPoints) { myTAPointsSpent += aPoints; }
		f32 GetTAPointsSpent() const { return myTAPointsSpent; }
		void AddTAPointsEarned(f32 aPoints) { myTAPointsEarned += aPoints; }
		f32 GetTAPointsEarned() const { return myTAPointsEarned; }
		bool IsConnected() const { return myIsConnected != 0; }

		// offset 0
		f32 myScores[NUM_UNIT_TYPES][NUM_ROLES][NUM_SCORE_TYPES];
		s32 myTAUses[NUM_COST_LEVELS][NUM_SUPPORT_THINGS];      // 48000
		s32 myTACrits[NUM_SUPPORT_THINGS];                      // 50760
		f32 myBestTACrit[NUM_SUPPORT_THINGS];                   // 51680
		TeamHistoryEntry myTeamHistory[MAX_HISTORY];            // 52600
		s32 myTeamHistoryCount;                                 // 52856
		u8 myReserved0[4];
		RoleHistoryEntry myRoleHistory[MAX_HISTORY];            // 52864
		s32 myRoleHistoryCount;                                 // 53120
		u8 myReserved1[4];
		s32 myLevelUps[NUM_UNIT_TYPES][NUM_LEVELS];             // 53128
		u8 myReserved2[4];
		s32 myReinforcementPointsSpent;                         // 57132
		s32 myUnitsKilled;
		s32 myUnitsLost;
		s32 myFortificationsDestroyed;
		s32 myMaxKillStreak;
		s32 myMaxDeathStreak;
		f32 myTAScore;                                          // 57156
		u8 myReserved3[20];
		s32 myRequestsSent;                                     // 57180
		f32 myTAPointsSpent;
		f32 myTAPointsEarned;
		u8 myReserved4[8];
		u8 myIsConnected;                                       // 57200
		u8 myReserved5[3];
	};

	typedef QC_GrowingArray<Stats> Archive;

	// 16 cleared records, an empty archive, then the saved state when a load
	// runs.
	TVNO_StatsManager();
	~TVNO_StatsManager() override;

	// Clears the 16 records, empties the archive (keeping its room, or giving
	// it room for 10 and a grow step of 5), the pending list and the three
	// script medal flags.
	void Reset();

	// The record of a slot in use; null with the log line "Tried to get stats
	// for a player out of bounds %d." or "Tried to get stats for the
	// disconnected player %d.".
	Stats* GetStatsForPlayer(s32 aSlot);
	// Marks the slot's record in use.
	void ConnectPlayer(s32 aSlot);
	// Appends a copy of the slot's record to the archive (dropped when the
	// archive cannot grow) and clears the record. The archive doubles its
	// room as it fills; at MAX_ARCHIVED_RECORDS its oldest record goes
	// (logged).
	void ArchivePlayerStats(s32 aSlot);
	// Records of the players who left, in the order they left (the latest
	// MAX_ARCHIVED_RECORDS).
	const Archive& GetArchivedStats() const { return myArchive; }

	// The three medals of the current campaign item that a script marked
	// earned; false for an index above 2.
	bool IsSPMedalCompleted(u32 anIndex) const;
	void SetSPMedalCompleted(u32 anIndex);

	// Unit type indexes of a squad being created, at most 12 (more are
	// dropped silently).
	void AddPendingUnitType(s32 aUnitTypeIndex);
	s32 GetNumPendingUnitTypes() const { return myPendingCount; }
	// -1 for an index outside the list.
	s32 GetPendingUnitType(s32 anIndex) const;
	void ClearPendingUnitTypes() { myPendingCount = 0; }

private:
	s32 myPendingCount;
	s32 myPendingUnitTypes[MAX_PENDING_UNIT_TYPES];
	Stats myStatsPerPlayer[NUM_PLAYERS];
	Archive myArchive;
	u8 mySPMedalsCompletedViaPython[NUM_SP_MEDALS];
};

static_assert(sizeof(TVNO_StatsManager::Stats) == 57204, "statistics record size");
static_assert(offsetof(TVNO_StatsManager::Stats, myTAUses) == 48000
		&& offsetof(TVNO_StatsManager::Stats, myTACrits) == 50760
		&& offsetof(TVNO_StatsManager::Stats, myBestTACrit) == 51680
		&& offsetof(TVNO_StatsManager::Stats, myTeamHistory) == 52600
		&& offsetof(TVNO_StatsManager::Stats, myTeamHistoryCount) == 52856
		&& offsetof(TVNO_StatsManager::Stats, myRoleHistory) == 52864
		&& offsetof(TVNO_StatsManager::Stats, myRoleHistoryCount) == 53120
		&& offsetof(TVNO_StatsManager::Stats, myLevelUps) == 53128
		&& offsetof(TVNO_StatsManager::Stats, myReinforcementPointsSpent) == 57132
		&& offsetof(TVNO_StatsManager::Stats, myUnitsKilled) == 57136
		&& offsetof(TVNO_StatsManager::Stats, myUnitsLost) == 57140
		&& offsetof(TVNO_StatsManager::Stats, myFortificationsDestroyed) == 57144
		&& offsetof(TVNO_StatsManager::Stats, myMaxKillStreak) == 57148
		&& offsetof(TVNO_StatsManager::Stats, myMaxDeathStreak) == 57152
		&& offsetof(TVNO_StatsManager::Stats, myTAScore) == 57156
		&& offsetof(TVNO_StatsManager::Stats, myRequestsSent) == 57180
		&& offsetof(TVNO_StatsManager::Stats, myTAPointsSpent) == 57184
		&& offsetof(TVNO_StatsManager::Stats, myTAPointsEarned) == 57188
		&& offsetof(TVNO_StatsManager::Stats, myIsConnected) == 57200,
	"statistics record layout");
