// The rank balance of a mission: the settings and rank values, read from
// "tvn_rank_balance.ini", from which the game decides which team a joining
// player should take and which action-point penalty a team switch costs.
// The mission information embeds one; its values survive from one mission
// to the next unless the file is read again.
//
// The file is text, one key per line with its value on the next line that
// has content; keys compare without regard to letter case and the first
// occurrence counts; other lines are ignored:
//   [MinimumPenaltyPercent]   float   fraction of the amount at the smallest difference (default 0.0)
//   [MaximumPenaltyPercent]   float   fraction at the largest difference (default 1.0)
//   [PenaltyStep]             int     penalties are multiples of it (default 100; 0 is refused)
//   [RankDiffMinThreshold]    float   rank difference where the penalty starts (default 0.0)
//   [RankDiffMaxThreshold]    float   rank difference where it reaches the maximum (default 18.0)
//   [Rank0], [Rank1], ...     float   the value of each rank, read up to the first missing key
// Numbers are read in the C locale; text that is no number reads 0.
//
// A player's rank index (the record's myRankIndex) selects its rank value;
// an index outside the values counts as the value 0 and is logged.
//
// Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

class PLCO_PlayerInfo;
class TVNO_GameSetup;
struct PLCO_TeamPair;

class PLCO_RankBalance
{
public:
	static constexpr const char* ourFileName = "tvn_rank_balance.ini";

	// What ChooseTeam answers.
	enum : s32
	{
		CHOOSE_FIRST_TEAM = 0,
		CHOOSE_SECOND_TEAM = 1,
		CHOOSE_EITHER_TEAM = 2, // the caller picks at random
	};

	// Rank sums of the two playing teams.
	struct TeamRanks
	{
		f32 myFirstSum = 0.0f;
		s32 myFirstCount = 0;
		f32 mySecondSum = 0.0f;
		s32 mySecondCount = 0;
	};

	PLCO_RankBalance();
	PLCO_RankBalance(const PLCO_RankBalance&) = delete;
	PLCO_RankBalance& operator=(const PLCO_RankBalance&) = delete;

	// Reads the file through the file layer (archives included). False when
	// it does not open or a setting is missing or refused: the values read so
	// far stay and the rest keep theirs; the rank values are replaced only
	// once all five settings were read. Nothing is logged for a missing file
	// or key; a refused penalty step is logged.
	bool LoadRankBalance(const char* aFileName = ourFileName);
	// Replaces the five settings (not the rank values). A penalty step of 0
	// is refused (logged, false) and changes nothing.
	bool SetRankBalance(f32 aMinPenaltyFraction, f32 aMaxPenaltyFraction, s32 aPenaltyStep, f32 aRankDiffMinThreshold,
		f32 aRankDiffMaxThreshold);
	// Replaces the caller's array with the rank values; false when it cannot
	// grow.
	bool CopyRankValues(QC_GrowingArray<f32>& aValuesOut) const;

	// The penalty for a rank difference: the fraction from the minimum to the
	// maximum fraction as the difference goes from the minimum to the maximum
	// threshold (clamped to both fractions; 0 below the minimum threshold or
	// for NaN), applied to anAmount and cut down to a multiple of the step.
	s32 GetRankPenalty(f32 aRankDifference, s32 anAmount) const;
	// Sums and counts the rank values of the records on each of the two
	// teams; other records and null entries are skipped.
	TeamRanks SumTeamRanks(const PLCO_PlayerInfo* const* someRecords, u32 aCount, const PLCO_TeamPair& aTeams) const;
	// The side a player of rank index aRankIndex should join: a side that
	// already holds half of aSettings' maximum number of players is full;
	// otherwise the side with fewer players; with equal numbers the side
	// whose average the player's value would move more; CHOOSE_EITHER_TEAM
	// when that is equal too.
	s32 ChooseTeam(const PLCO_PlayerInfo* const* someRecords, u32 aCount, const PLCO_TeamPair& aTeams, s32 aRankIndex,
		const TVNO_GameSetup& aSettings) const;
	// The penalties of a player of rank index aRankIndex moving from side
	// aFromSide to side aToSide (0 and 1 are the pair's teams; any other
	// number neither). With the rank sums S1, S2 and the player's value v,
	// d1 = |S1 - S2| with v added to the side left, d2 the same with v added
	// to the side joined; P(M) = GetRankPenalty(d2, M) with M0 and M1 the
	// teams' maximum action points of aSettings. Outputs (first, second):
	//             to 0         to 1         else from 0  else from 1  else
	//   d1 > d2   P(M0), 0     0, P(M1)     0, P(M0)     P(M1), 0     unchanged
	//   d2 > d1   0, P(M0)     P(M1), 0     P(M0), 0     0, P(M1)     unchanged
	//   equal     0, 0 in every column
	void GetSwitchPenalties(const PLCO_PlayerInfo* const* someRecords, u32 aCount, const PLCO_TeamPair& aTeams,
		s32 aRankIndex, s32 aFromSide, s32 aToSide, const TVNO_GameSetup& aSettings, s32& aFirstOut, s32& aSecondOut) const;

	// The value of a rank; 0, logged, for an index outside the values.
	f32 GetRankValue(s32 aRankIndex) const;

	f32 GetMinPenaltyFraction() const { return myMinPenaltyFraction; }
	f32 GetMaxPenaltyFraction() const { return myMaxPenaltyFraction; }
	s32 GetPenaltyStep() const { return myPenaltyStep; }
	f32 GetRankDiffMinThreshold() const { return myRankDiffMinThreshold; }
	f32 GetRankDiffMaxThreshold() const { return myRankDiffMaxThreshold; }
	const QC_GrowingArray<f32>& GetRankValues() const { return myRankValues; }

private:
	f32 myMinPenaltyFraction;
	f32 myMaxPenaltyFraction;
	s32 myPenaltyStep;
	f32 myRankDiffMinThreshold;
	f32 myRankDiffMaxThreshold;
	QC_GrowingArray<f32> myRankValues;
};
