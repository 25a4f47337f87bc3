/*
 * Reads a medal's texts and requirements from its definition node and later tests them against the
 * archived statistics. Until InitFromScript() has succeeded, IsEarned() has little to go by, since
 * a fresh medal asks for nothing. IsEarned() looks first at what scripts have marked, then at
 * archive entry 0, the player, and for friendly losses at the entries behind it. The helpers that
 * sum up records run just when the matching requirement is in use.
 */
#include "TVNO_Medal.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "TVNO_StatsManager.h"

namespace
{
	typedef TVNO_StatsManager::Stats Stats;

	f32 locTotalScore(const Stats& aRecord)
	{
		f32 total = 0.0f;
		for (s32 unitType = 0; unitType < s32(Stats::NUM_UNIT_TYPES); ++unitType)
		{
			for (s32 role = 0; role < s32(Stats::NUM_ROLES); ++role)
			{
				for (u32 scoreType = 0; scoreType < Stats::NUM_SCORE_TYPES; ++scoreType)
					total += aRecord.GetScore(role, scoreType, unitType);
			}
		}
		return total;
	}

	s32 locReinforcementsUsed(const Stats& aRecord)
	{
		s32 used = 0;
		for (s32 unitType = 0; unitType < s32(Stats::NUM_UNIT_TYPES); ++unitType)
			used += aRecord.GetNumLevelUps(unitType, 0);
		return used;
	}

	// Losses of the records archived after the player's that stayed on the
	// player's one team; false when the player changed team (or has none).
	bool locFriendlyLosses(const TVNO_StatsManager::Archive& anArchive, s32& aLossesOut)
	{
		const Stats& player = anArchive[0];
		if (player.myTeamHistoryCount != 1)
			return false;
		// Written only after the team check, so a caller that gets false keeps the value it passed
		// in.
		aLossesOut = 0;
		for (s32 i = 1; i < anArchive.Count(); ++i)
		{
			const Stats& other = anArchive[i];
			// With the player on team 2 alone, records with the histories {2}, {2, 3} and {2} that
			// lost 4, 5 and 1 units add up to 5: the middle one changed team and is left out.
			if (other.myTeamHistoryCount == 1 && other.myTeamHistory[0].myTeam == player.myTeamHistory[0].myTeam)
				aLossesOut += other.myUnitsLost;
		}
		return true;
	}

	// A limit below 0 is not used; the comparison is unsigned.
	bool locWithinLimit(s32 aValue, s32 aLimit)
	{
		// A negative value turns into a huge one and so exceeds the limit: -1 becomes 4294967295,
		// which fails a limit of 5.
		return aLimit < 0 || u32(aValue) <= u32(aLimit);
	}
}

TVNO_Medal::TVNO_Medal()
	: myId(0)
	, myScriptOnlyFlag(false)
	, myRequiredScore(0.0f)
	, myRequiredKillDeathRatio(0.0f)
	, myRequiredMaximumReinforcementsUsed(-1)
	, myRequiredScoreWithTA(0.0f)
	, myRequiredMaxReinforcementLosses(-1)
	, myRequiredMaxFriendlyReinforcementLosses(-1)
{
}

bool TVNO_Medal::InitFromScript(const Ice* aNode)
{
	// A reference that leads nowhere has neither a value nor members.
	if (!aNode || (!Ice::GetValue(aNode) && Ice::GetNumMembers(aNode, true) == 0))
	{
		QC_ERROR("TVNO_Medal::InitFromScript(): Could not init medal!");
		return false;
	}
	myId = s32(Ice::GetName(aNode));
	myName.Assign(Ice::GetMemberValueLocString(aNode, "myName", Ice::FAIL_LOG));
	myDescription.Assign(Ice::GetMemberValueLocString(aNode, "myDescription", Ice::FAIL_LOG));
	myImage.Assign(Ice::GetMemberValue(aNode, "myImage", Ice::FAIL_LOG));
	myScriptOnlyFlag = Ice::GetMemberValueInt(Ice::FAIL_LOG, "myCanOnlyBeCompletedViaPythonFlag", aNode) != 0;
	myRequiredScore = Ice::GetMemberValueFloat(Ice::FAIL_LOG, "myRequiredScore", aNode);
	myRequiredKillDeathRatio = Ice::GetMemberValueFloat(Ice::FAIL_LOG, "myRequiredKillDeathRatio", aNode);
	// To leave a limit unused the definition must hold a negative number; a missing member reads
	// as 0, which is a limit in force.
	myRequiredMaximumReinforcementsUsed = Ice::GetMemberValueInt(Ice::FAIL_LOG, "myRequiredMaximumReinforcementsUsed", aNode);
	myRequiredScoreWithTA = Ice::GetMemberValueFloat(Ice::FAIL_LOG, "myRequiredScoreWithTA", aNode);
	myRequiredMaxReinforcementLosses = Ice::GetMemberValueInt(Ice::FAIL_LOG, "myRequiredMaxReinforcementLosses", aNode);
	myRequiredMaxFriendlyReinforcementLosses = Ice::GetMemberValueInt(Ice::FAIL_LOG, "myRequiredMaxFriendlyReinforcementLosses", aNode);
	return true;
}

bool TVNO_Medal::IsEarned(u32 anIndex, const TVNO_StatsManager& aStats) const
{
	// Asked before anything else, so a script's mark also counts for a script-only medal and while
	// the archive is empty.
	if (aStats.IsSPMedalCompleted(anIndex))
		return true;
	const TVNO_StatsManager::Archive& archive = aStats.GetArchivedStats();
	if (myScriptOnlyFlag || archive.Count() == 0)
		return false;
	const Stats& player = archive[0];

	const f32 totalScore = myRequiredScore > 0.0f ? locTotalScore(player) : 0.0f;
	f32 ratio = 0.0f;
	// 12 kills against 5 losses give 2.4. Without losses there is nothing to divide by: the ratio
	// stays 0 and the return expression accepts whatever ratio is required.
	if (myRequiredKillDeathRatio > 0.0f && player.myUnitsLost != 0)
		ratio = f32(player.myUnitsKilled) / f32(player.myUnitsLost);
	const s32 reinforcementsUsed = myRequiredMaximumReinforcementsUsed >= 0 ? locReinforcementsUsed(player) : 0;
	s32 friendlyLosses = 0;
	// A player who changed team cannot earn a medal that uses this limit, however few the losses.
	if (myRequiredMaxFriendlyReinforcementLosses >= 0 && !locFriendlyLosses(archive, friendlyLosses))
		return false;

	return totalScore >= myRequiredScore
		&& (player.myUnitsLost == 0 || ratio >= myRequiredKillDeathRatio)
		&& locWithinLimit(reinforcementsUsed, myRequiredMaximumReinforcementsUsed)
		&& player.myTAScore >= myRequiredScoreWithTA
		&& locWithinLimit(player.myUnitsLost, myRequiredMaxReinforcementLosses)
		&& locWithinLimit(friendlyLosses, myRequiredMaxFriendlyReinforcementLosses);
}
