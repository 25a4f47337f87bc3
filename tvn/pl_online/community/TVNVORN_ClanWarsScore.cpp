/*
 * Rates how well a clan's entry fits the player's search. Score first rejects what cannot be
 * rated, then takes penalties for maps, team size and rating distance off 100.
 */
#include "TVNVORN_ClanWarsScore.h"

#include <algorithm>
#include <cmath>

namespace
{
	u32 locMissingFrom(const std::vector<u64>& aMaps, const std::vector<u64>& aList)
	{
		// Duplicates in aMaps are counted each time they occur.
		u32 missing = 0;
		for (u64 map : aMaps)
			if (std::find(aList.begin(), aList.end(), map) == aList.end())
				++missing;
		return missing;
	}
} // namespace

void TVNVORN_ClanWarsScore::CountDifferences(
	const std::vector<u64>& anOwn, const std::vector<u64>& anEntry, u32& aMissingOut, u32& aMisplacedOut)
{
	aMissingOut = 0;
	aMisplacedOut = 0;
	if (anOwn.empty() || anEntry.empty())
		return;
	// The halving truncates: own {1,2,3} against entry {1,4} misses 2 + 1 maps, so 1; misplaced is
	// 1 differing position + 1 extra = 2.
	aMissingOut = (locMissingFrom(anOwn, anEntry) + locMissingFrom(anEntry, anOwn)) / 2;
	const size_t shorter = std::min(anOwn.size(), anEntry.size());
	for (size_t at = 0; at < shorter; ++at)
		if (anOwn[at] != anEntry[at])
			++aMisplacedOut;
	aMisplacedOut += u32(std::max(anOwn.size(), anEntry.size()) - shorter);
}

u32 TVNVORN_ClanWarsScore::Score(const Side& anOwn, const Side& anEntry, const f32 (&aWeights)[WEIGHTS])
{
	const f64 w1 = aWeights[1];
	const f64 w2 = aWeights[2];
	const f64 w3 = aWeights[3];
	const f64 w4 = aWeights[4];
	const f64 w5 = aWeights[5];
	if (!std::isfinite(w5) || w5 <= 0.0)
		return 0;
	const f64 d = std::fabs(f64(anOwn.myRating) - f64(anEntry.myRating));
	if (!std::isfinite(d) || d >= w5)
		return 0;
	u32 missing = 0;
	u32 misplaced = 0;
	CountDifferences(anOwn.myMaps, anEntry.myMaps, missing, misplaced);
	f64 s = 100.0 - f64(missing) * w1 - f64(misplaced) * w3;
	if (anOwn.myTeamSize != 0 && anEntry.myTeamSize != 0)
		s -= std::fabs(f64(anOwn.myTeamSize) - f64(anEntry.myTeamSize)) * w2;
	// At half of w5 with w4 = 1 this takes off 25.
	s -= d * d * w4 / (w5 * w5 * 0.01);
	// Also catches non-finite weights, so the cast below stays defined.
	if (!std::isfinite(s) || s <= 0.0)
		return 0;
	return u32(std::min(s, 100.0));
}
