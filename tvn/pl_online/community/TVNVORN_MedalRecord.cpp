/*
 * Loads a decoration's texts and images from the data, takes its level and stars from a service
 * list and draws both on the page's widgets. Read has to come before TakeLevels, because a
 * successful Read ends by zeroing level and stars. TakeLevels stores values unchecked, so the
 * range tests sit in the getters and in Draw.
 */
#include "TVNVORN_MedalRecord.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "QG_Widget.h"

#include <cstdio>

namespace
{
const std::u16string locNoText;
}

bool TVNVORN_MedalRecord::Read(const Ice* aData, const Ice* aStrings, const char* aGroup, const char* anEntry, s32 aNumber)
{
	char prefix[96];
	std::snprintf(prefix, sizeof(prefix), "%s.%s%d.", aGroup, anEntry, int(aNumber));
	const std::pair<const char*, std::u16string*> texts[] = {{"myName", &myName}, {"myNextForBronze", &myNextForBronze},
		{"myNextForSilver", &myNextForSilver}, {"myNextForGold", &myNextForGold}, {"myInfo", &myInfo},
		{"myStar1", &myStar1}, {"myStar2", &myStar2}, {"myStar3", &myStar3}};
	const std::pair<const char*, std::string*> images[] = {{"myImageEmpty", &myImageEmpty},
		{"myImageBronze", &myImageBronze}, {"myImageSilver", &myImageSilver}, {"myImageGold", &myImageGold}};
	char key[160];
	// Values are stored as they are found: a Read that fails midway leaves the earlier fields
	// filled and the level and stars as they were.
	for (const auto& [field, target] : texts)
	{
		std::snprintf(key, sizeof(key), "%s%s", prefix, field);
		const char16_t* text = Ice::GetMemberValueLocString(aStrings, key, Ice::FAIL_SILENT);
		if (!text)
		{
			QC_LOG("Missing decoration text '%s'", key);
			return false;
		}
		*target = text;
	}
	for (const auto& [field, target] : images)
	{
		std::snprintf(key, sizeof(key), "%s%s", prefix, field);
		const char* file = Ice::GetMemberValue(aData, key, Ice::FAIL_SILENT);
		// An empty file name counts as missing, whereas an empty text passes the test above.
		if (!file || !*file)
		{
			QC_LOG("Missing decoration image '%s'", key);
			return false;
		}
		*target = file;
	}
	Clear();
	return true;
}

const char* TVNVORN_MedalRecord::GetLevelImage() const
{
	switch (myLevel)
	{
	case LEVEL_NONE:
		return myImageEmpty.c_str();
	case LEVEL_BRONZE:
		return myImageBronze.c_str();
	case LEVEL_SILVER:
		return myImageSilver.c_str();
	case LEVEL_GOLD:
		return myImageGold.c_str();
	default:
		return nullptr;
	}
}

const std::u16string& TVNVORN_MedalRecord::GetNextText() const
{
	switch (myLevel)
	{
	case LEVEL_NONE:
		return myNextForBronze;
	case LEVEL_BRONZE:
		return myNextForSilver;
	case LEVEL_SILVER:
		return myNextForGold;
	default:
		// The result is a reference, so the empty text has to be an object that outlives the call.
		return locNoText;
	}
}

void TVNVORN_MedalRecord::Draw(QG_Widget* aPlate, QG_Widget* const (&aStarPlates)[MAX_STARS],
	const std::string (&aStarImages)[MAX_STARS], const char* aWhere) const
{
	// Clearing comes before every check, so a redraw with fewer stars or an unknown level keeps no
	// picture from the last one.
	if (aPlate)
		aPlate->ClearImage();
	for (QG_Widget* star : aStarPlates)
		if (star)
			star->ClearImage();
	if (!HasKnownLevel() || !HasKnownStars())
		QC_LOG("%s: decoration level %d with %d stars is not shown", aWhere, int(myLevel), int(myStars));
	const char* image = GetLevelImage();
	if (aPlate && image)
		(void)aPlate->SetImage(image);
	if (!HasKnownLevel())
		return;
	// k counts from 0 and HasStar from 1: with 2 stars, plates 0 and 1 get pictures and plate 2
	// stays clear. An unknown star count earns none, though the level's image is still shown.
	for (s32 k = 0; k < MAX_STARS; ++k)
		if (aStarPlates[k] && HasStar(k + 1) && !aStarImages[k].empty())
			(void)aStarPlates[k]->SetImage(aStarImages[k].c_str());
}

void TVNVORN_MedalRecord::TakeLevels(std::vector<TVNVORN_MedalRecord>& aRecords, size_t aFirst,
	const QVH_IDecorationListener::DecorationList& aList)
{
	// Both bounds matter: with 14 records, aFirst 10 and 6 entries, four are copied to records 10
	// to 13 and two are ignored.
	for (size_t i = 0; i < aList.myEntries.size() && aFirst + i < aRecords.size(); ++i)
	{
		aRecords[aFirst + i].myLevel = aList.myEntries[i].myLevel;
		aRecords[aFirst + i].myStars = aList.myEntries[i].myStars;
	}
}
