/*
 * Measures teams by the rank values of their players and derives from that a team for a new player
 * and the penalties for switching sides. The figures come from a text file or from SetRankBalance;
 * the rank values come from the file alone. ChooseTeam and GetSwitchPenalties both build on
 * SumTeamRanks, which turns each player's rank index into a value through GetRankValue.
 * GetRankPenalty turns a rank difference into a share of an amount, rounded to whole penalty
 * steps.
 */
#include "PLCO_RankBalance.h"

#include "PLCO_PlayerInfo.h"
#include "PLCO_TeamPair.h"
#include "PLCO_TruncateS32.h"
#include "QC_Ascii.h"
#include "QC_Debug.h"
#include "QC_StringUtil.h"
#include "QF_File.h"
#include "TVNO_GameSetup.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
	// Longest line the reader takes, terminator excluded.
	const u32 locLineCapacity = 512;
	const s32 locRankValuesCapacity = 20;
	const s32 locRankValuesGrowStep = 10;

	// The file's lines that have content, as the file layer's line reader
	// gives them (comments dropped, blanks around them cut).
	class LocLines
	{
	public:
		bool Load(const char* aFileName)
		{
			QF_File file;
			if (!file.Open(aFileName, QF_File::MODE_READ))
				return false;
			char line[locLineCapacity];
			while (file.ReadLine(line, locLineCapacity))
				myLines.push_back(line);
			file.Close();
			return true;
		}

		// The line after the first line equal to aKey without regard to case;
		// null when the key or the line after it is missing.
		const char* FindValue(const char* aKey) const
		{
			// Stopping one short of the end keeps the access to the following line in range; a key
			// on the last line therefore has no value. If a key repeats, the first one counts.
			for (std::size_t i = 0; i + 1 < myLines.size(); ++i)
			{
				if (QC_EqualsNoCase(myLines[i].c_str(), aKey))
					return myLines[i + 1].c_str();
			}
			return nullptr;
		}

	private:
		std::vector<std::string> myLines;
	};

	// atof and atoi in the C locale.
	f32 locParseFloat(const char* aText)
	{
		return f32(QC_ParseDouble(aText));
	}

	s32 locParseInt(const char* aText)
	{
		// Text that does not start with a number gives 0, which the penalty step check then
		// refuses.
		return s32(std::strtol(aText, nullptr, 10));
	}

	// Leaves the output untouched when the key is missing, so the caller's setting keeps its
	// value.
	bool locReadFloat(const LocLines& aLines, const char* aKey, f32& aValueOut)
	{
		const char* value = aLines.FindValue(aKey);
		if (!value)
			return false;
		aValueOut = locParseFloat(value);
		return true;
	}
}

PLCO_RankBalance::PLCO_RankBalance()
	: myMinPenaltyFraction(0.0f)
	, myMaxPenaltyFraction(1.0f)
	, myPenaltyStep(100)
	, myRankDiffMinThreshold(0.0f)
	, myRankDiffMaxThreshold(18.0f)
{
	myRankValues.Init(locRankValuesCapacity, locRankValuesGrowStep);
}

// Settings are stored as they are read: if a later key is missing, the earlier ones are already
// changed, while the old rank values are still in place.
bool PLCO_RankBalance::LoadRankBalance(const char* aFileName)
{
	LocLines lines;
	if (!lines.Load(aFileName))
		return false;

	bool resultFlag = true;
	if (!locReadFloat(lines, "[MinimumPenaltyPercent]", myMinPenaltyFraction))
		return false;
	if (!locReadFloat(lines, "[MaximumPenaltyPercent]", myMaxPenaltyFraction))
		return false;
	const char* step = lines.FindValue("[PenaltyStep]");
	if (!step)
		return false;
	const s32 penaltyStep = locParseInt(step);
	// GetRankPenalty divides by the step, so it must never be 0. The previous step stays, the rest
	// of the file is still read, and the final result is false.
	if (penaltyStep == 0)
	{
		QC_ERROR("Refused the penalty step 0 in '%s'; keeping %d", aFileName, myPenaltyStep);
		resultFlag = false;
	}
	else
	{
		myPenaltyStep = penaltyStep;
	}
	if (!locReadFloat(lines, "[RankDiffMinThreshold]", myRankDiffMinThreshold))
		return false;
	if (!locReadFloat(lines, "[RankDiffMaxThreshold]", myRankDiffMaxThreshold))
		return false;

	myRankValues.SetSize(0);
	// The position in the list is the rank, so reading ends at the first gap: with [Rank0],
	// [Rank1] and [Rank3] only two values are kept.
	for (s32 rank = 0;; ++rank)
	{
		const std::string key = "[Rank" + std::to_string(rank) + "]";
		f32 value = 0.0f;
		if (!locReadFloat(lines, key.c_str(), value))
			break;
		if (!myRankValues.Add(value))
			return false;
	}
	return resultFlag;
}

bool PLCO_RankBalance::SetRankBalance(f32 aMinPenaltyFraction, f32 aMaxPenaltyFraction, s32 aPenaltyStep,
	f32 aRankDiffMinThreshold, f32 aRankDiffMaxThreshold)
{
	// Checked before anything is assigned, so a refused call changes nothing.
	if (aPenaltyStep == 0)
	{
		QC_ERROR("Refused the rank balance with penalty step 0");
		return false;
	}
	myMinPenaltyFraction = aMinPenaltyFraction;
	myMaxPenaltyFraction = aMaxPenaltyFraction;
	myPenaltyStep = aPenaltyStep;
	myRankDiffMinThreshold = aRankDiffMinThreshold;
	myRankDiffMaxThreshold = aRankDiffMaxThreshold;
	return true;
}

bool PLCO_RankBalance::CopyRankValues(QC_GrowingArray<f32>& aValuesOut) const
{
	aValuesOut = myRankValues;
	// Differing counts reveal a copy that did not take all values.
	return aValuesOut.Count() == myRankValues.Count();
}

f32 PLCO_RankBalance::GetRankValue(s32 aRankIndex) const
{
	if (aRankIndex < 0 || aRankIndex >= myRankValues.Count())
	{
		QC_ERROR("Rank index %d is outside the %d rank values; counting it as 0", aRankIndex, myRankValues.Count());
		return 0.0f;
	}
	return myRankValues[aRankIndex];
}

// Maps the difference linearly from the two thresholds to the two fractions. With the
// constructor's figures, a difference of 9 and an amount of 1300 give t = 0.5, then 650, and
// rounding down to the step of 100 gives 600.
s32 PLCO_RankBalance::GetRankPenalty(f32 aRankDifference, s32 anAmount) const
{
	const f32 t = (aRankDifference - myRankDiffMinThreshold) / (myRankDiffMaxThreshold - myRankDiffMinThreshold);
	// Written as a negated comparison so that NaN, which 0 / 0 gives when both thresholds equal
	// the difference, also ends in no penalty.
	if (!(t >= 0.0f))
		return 0;
	f32 fraction = myMinPenaltyFraction + (myMaxPenaltyFraction - myMinPenaltyFraction) * t;
	// This form catches NaN as well, which arises when t is infinite and both fractions are equal.
	if (!(fraction >= myMinPenaltyFraction))
		fraction = myMinPenaltyFraction;
	if (fraction > myMaxPenaltyFraction)
		fraction = myMaxPenaltyFraction;
	const s32 penalty = PLCO_TruncateS32(f32(anAmount) * fraction);
	return (penalty / myPenaltyStep) * myPenaltyStep;
}

// Null records and players of neither team are skipped; a null array gives empty sums.
PLCO_RankBalance::TeamRanks PLCO_RankBalance::SumTeamRanks(const PLCO_PlayerInfo* const* someRecords, u32 aCount,
	const PLCO_TeamPair& aTeams) const
{
	TeamRanks ranks;
	for (u32 i = 0; someRecords && i < aCount; ++i)
	{
		const PLCO_PlayerInfo* record = someRecords[i];
		if (!record)
			continue;
		if (record->myTeam == aTeams.myFirstTeam)
		{
			ranks.myFirstSum += GetRankValue(record->myRankIndex);
			++ranks.myFirstCount;
		}
		else if (record->myTeam == aTeams.mySecondTeam)
		{
			ranks.mySecondSum += GetRankValue(record->myRankIndex);
			++ranks.mySecondCount;
		}
	}
	return ranks;
}

s32 PLCO_RankBalance::ChooseTeam(const PLCO_PlayerInfo* const* someRecords, u32 aCount, const PLCO_TeamPair& aTeams,
	s32 aRankIndex, const TVNO_GameSetup& aSettings) const
{
	const f32 value = GetRankValue(aRankIndex);
	const s32 half = aSettings.myMaxPlayers / 2;
	const TeamRanks ranks = SumTeamRanks(someRecords, aCount, aTeams);
	// A team that has reached half the player limit is ruled out before ranks are compared.
	if (ranks.myFirstCount == half)
		return CHOOSE_SECOND_TEAM;
	if (ranks.mySecondCount == half)
		return CHOOSE_FIRST_TEAM;

	// An empty team has the average 0, which avoids a division by zero.
	const f32 firstAverage = ranks.myFirstCount ? ranks.myFirstSum / f32(ranks.myFirstCount) : 0.0f;
	const f32 secondAverage = ranks.mySecondCount ? ranks.mySecondSum / f32(ranks.mySecondCount) : 0.0f;
	// How far the newcomer would move each team's average. With sums 20 and 8 over two players
	// each and a value of 4, the first average goes from 10 to 8 and the second stays at 4, so the
	// shifts are 2 and 0 and the first team is chosen.
	const f32 firstShift = std::fabs(firstAverage - (ranks.myFirstSum + value) / f32(ranks.myFirstCount + 1));
	const f32 secondShift = std::fabs(secondAverage - (ranks.mySecondSum + value) / f32(ranks.mySecondCount + 1));
	// Player counts take precedence; the shifts decide only between teams of equal size.
	if (ranks.myFirstCount < ranks.mySecondCount)
		return CHOOSE_FIRST_TEAM;
	if (ranks.myFirstCount > ranks.mySecondCount)
		return CHOOSE_SECOND_TEAM;
	if (firstShift > secondShift)
		return CHOOSE_FIRST_TEAM;
	if (secondShift > firstShift)
		return CHOOSE_SECOND_TEAM;
	return CHOOSE_EITHER_TEAM;
}

void PLCO_RankBalance::GetSwitchPenalties(const PLCO_PlayerInfo* const* someRecords, u32 aCount,
	const PLCO_TeamPair& aTeams, s32 aRankIndex, s32 aFromSide, s32 aToSide, const TVNO_GameSetup& aSettings,
	s32& aFirstOut, s32& aSecondOut) const
{
	const TeamRanks ranks = SumTeamRanks(someRecords, aCount, aTeams);
	const f32 value = GetRankValue(aRankIndex);
	// The player's value is added on top of the summed records, to the side left for "before" and
	// to the side joined for "after". A side other than 0 or 1 adds it to neither team.
	const f32 before = std::fabs((ranks.myFirstSum + (aFromSide == 0 ? value : 0.0f))
		- (ranks.mySecondSum + (aFromSide == 1 ? value : 0.0f)));
	const f32 after = std::fabs((ranks.myFirstSum + (aToSide == 0 ? value : 0.0f))
		- (ranks.mySecondSum + (aToSide == 1 ? value : 0.0f)));
	// An unchanged gap costs nothing. This also covers a move in which neither side is 0 or 1,
	// since both gaps are then the same.
	if (!(before > after) && !(after > before))
	{
		aFirstOut = 0;
		aSecondOut = 0;
		return;
	}

	// The table in the header: the penalty is figured with the maximum of
	// the side named by the column; the falling case gives it to one output,
	// the rising case to the other.
	const bool fallsFlag = before > after;
	// With sums 30 and 20 and a value of 5, moving from side 0 to side 1 narrows the gap from 15
	// to 5. The second output then gets the penalty for 5: with the constructor's figures and a
	// maximum of 1000 that is 277, rounded down to 200. The other output stays 0.
	s32 first = 0;
	s32 second = 0;
	if (aToSide == 0)
		(fallsFlag ? first : second) = GetRankPenalty(after, aSettings.GetTeamMaxAP(0));
	else if (aToSide == 1)
		(fallsFlag ? second : first) = GetRankPenalty(after, aSettings.GetTeamMaxAP(1));
	else if (aFromSide == 0)
		(fallsFlag ? second : first) = GetRankPenalty(after, aSettings.GetTeamMaxAP(0));
	else if (aFromSide == 1)
		(fallsFlag ? first : second) = GetRankPenalty(after, aSettings.GetTeamMaxAP(1));
	else
		return;
	aFirstOut = first;
	aSecondOut = second;
}
