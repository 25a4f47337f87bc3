// TVNVORN_MedalRecord: one decoration (a medal of a player or a clan, or a
// badge) as the profile pages, the clan overview and the decoration pop-ups
// show it. The texts and images are the data's, read once at set-up; the
// service supplies only the level and the stars.
//
// The keys of decoration n of a group are "<group>.<entry>n.<field>"
// ("myMedals.myMedal20.myName", "myBadges.myBadge3.myImageGold"): the texts
// are localised values of the strings root, the images file names of the
// data root.
//
// Level and stars arrive from the service and are kept as received. A level
// outside 0 to 3 (none, bronze, silver, gold) has no image: the plate shows
// nothing and the star plates stay empty; stars outside 0 to 3 show no star.
// Either is logged where it is drawn.
#pragma once

#include "QC_Types.h"
#include "QVH_IDecorationListener.h"

#include <string>
#include <vector>

class Ice;
class QG_Widget;

struct TVNVORN_MedalRecord
{
	enum : s32
	{
		LEVEL_NONE = 0,
		LEVEL_BRONZE = 1,
		LEVEL_SILVER = 2,
		LEVEL_GOLD = 3,
		MAX_STARS = 3,
	};

	// Reads decoration aNumber of aGroup ("myMedals", "myMedal"). False, with
	// "Missing decoration text '%s'" or "Missing decoration image '%s'" on the
	// first key that is missing.
	bool Read(const Ice* aData, const Ice* aStrings, const char* aGroup, const char* anEntry, s32 aNumber);

	bool HasKnownLevel() const { return myLevel >= LEVEL_NONE && myLevel <= LEVEL_GOLD; }
	bool HasKnownStars() const { return myStars >= 0 && myStars <= MAX_STARS; }
	// The image of the level; null for a level outside 0 to 3.
	const char* GetLevelImage() const;
	// What the next level needs: bronze's at none, silver's at bronze, gold's
	// at silver, empty at gold and for an unknown level.
	const std::u16string& GetNextText() const;
	// Star k (1 to 3) is earned.
	bool HasStar(s32 aStar) const { return HasKnownStars() && myStars >= aStar; }
	// Level and stars 0.
	void Clear() { myLevel = 0; myStars = 0; }

	// The plate shows the level's image, star plate k the star picture k
	// when earned; each plate is cleared first (null plates are skipped). An
	// unknown level or star count is logged with aWhere.
	void Draw(QG_Widget* aPlate, QG_Widget* const (&aStarPlates)[MAX_STARS], const std::string (&aStarImages)[MAX_STARS],
		const char* aWhere) const;

	// Records aFirst onwards take the levels and stars of aList in order
	// (as many as both have).
	static void TakeLevels(std::vector<TVNVORN_MedalRecord>& aRecords, size_t aFirst,
		const QVH_IDecorationListener::DecorationList& aList);

	std::u16string myName;
	std::u16string myNextForBronze;
	std::u16string myNextForSilver;
	std::u16string myNextForGold;
	std::u16string myInfo;
	std::u16string myStar1;
	std::u16string myStar2;
	std::u16string myStar3;
	std::string myImageEmpty;
	std::string myImageBronze;
	std::string myImageSilver;
	std::string myImageGold;
	s32 myLevel = 0;
	s32 myStars = 0;
};
