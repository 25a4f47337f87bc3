// TVNVORN_ClanWarsScore: how well a clan that signed up for clan wars fits
// the player's own search, 0 to 100, from the six filter weights the
// service sends (QVH_Messaging::GetClanWarsFilterWeight; the first is not
// used here, the second to sixth are w1 .. w5):
//
//   d = |own rating - entry rating|; d >= w5 scores 0
//   U = (own maps missing from the entry's + entry's maps missing from the
//       own) / 2, O = positions (up to the shorter list) holding different
//       maps + the difference of the lengths; both 0 unless both lists
//       hold maps
//   s = 100 - U * w1 - O * w3 - |own size - entry size| * w2 (only when
//       both sizes are set) - d * d * w4 / (w5 * w5 * 0.01)
//   the score is s truncated, 0 when negative
//
// A sixth weight that is not finite or not above 0 scores 0: there is
// nothing to divide by. No state; any thread.
#pragma once

#include "QC_Types.h"

#include <vector>

namespace TVNVORN_ClanWarsScore
{
	static constexpr u32 WEIGHTS = 6;

	struct Side
	{
		f32 myRating = 0.0f;
		u8 myTeamSize = 0;
		std::vector<u64> myMaps;
	};

	// The maps that differ: U and O above.
	void CountDifferences(const std::vector<u64>& anOwn, const std::vector<u64>& anEntry, u32& aMissingOut, u32& aMisplacedOut);
	u32 Score(const Side& anOwn, const Side& anEntry, const f32 (&aWeights)[WEIGHTS]);
} // namespace TVNVORN_ClanWarsScore
