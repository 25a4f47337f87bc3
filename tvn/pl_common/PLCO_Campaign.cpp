/*
 * Builds campaigns from the list file and answers questions about the player's way through them.
 * LoadList creates the entries, and each one's Load reads the name, clears the progress and lets
 * its item set turn script nodes into missions and cutscenes. An item's place in that set becomes
 * its myIndex, and the progress queries compare these indices, so items passed to them must come
 * from the same campaign. OnItemFinished moves the progress and collects medal ids, which the
 * medal getters later match against the items' medals.
 */
#include "PLCO_Campaign.h"

#include "Ice.h"
#include "PLCO_CampaignList.h"
#include "PLCO_MissionMetaInfo.h"
#include "QC_Debug.h"
#include "TVNO_StatsManager.h"

#include <cstdio>
#include <cstring>

namespace
{
	// FindItem compares names with this exact spelling, so correcting it would stop such names
	// from being recognised.
	const char locDeprecatedFolder[] = "depricated/";

	// The data names files with either slash: a save of a mission started by
	// its map's path finds the campaign's entry of it.
	bool locSameFile(const QC_Str<char>& aFile, const char* aName)
	{
		// A null on either side counts as the empty name.
		const char* first = aFile.GetText() ? aFile.GetText() : "";
		const char* second = aName ? aName : "";
		for (; *first && *second; ++first, ++second)
		{
			const bool slashesFlag = (*first == '/' || *first == '\\') && (*second == '/' || *second == '\\');
			if (*first != *second && !slashesFlag)
				return false;
		}
		// The loop ends as soon as one name does, so this is true only when both ended together:
		// "maps/a" matches "maps\a" but not "maps/ab". Case matters.
		return *first == *second;
	}

	// A mission's title: the map's single-player name with its first "%d"
	// replaced by the mission number. The name is data, so nothing else in it
	// is read as a format. Cut at TITLE_CAPACITY - 1 characters.
	void locMakeTitle(const char16_t* aName, s32 aMissionNumber, QC_Str<char16_t>& aTitleOut)
	{
		char16_t title[PLCO_Campaign::TITLE_CAPACITY];
		const u32 last = PLCO_Campaign::TITLE_CAPACITY - 1;
		u32 length = 0;
		bool substitutedFlag = false;
		// With number 3, "Mission %d: %d" becomes "Mission 3: %d", since only the first mark is
		// replaced. Looking at at[1] stays inside the text because at[0] is not the terminator
		// when it is read.
		for (const char16_t* at = aName ? aName : u""; *at && length < last;)
		{
			if (!substitutedFlag && at[0] == u'%' && at[1] == u'd')
			{
				char digits[16];
				std::snprintf(digits, sizeof(digits), "%d", aMissionNumber);
				for (const char* digit = digits; *digit && length < last; ++digit)
					title[length++] = char16_t(*digit);
				substitutedFlag = true;
				at += 2;
				continue;
			}
			title[length++] = *at++;
		}
		title[length] = 0;
		aTitleOut = title;
	}
}

// ---------------------------------------------------------------------------
// Item set

PLCO_Campaign::ItemSet::ItemSet()
	: myItems(nullptr)
	, myNumItems(0)
{
	myMissionInfos.Init(0, 1);
}

// Also runs for entries of a list that failed part way, so both calls must cope with an empty set.
PLCO_Campaign::ItemSet::~ItemSet()
{
	PrivDeleteItems();
	ReleaseMissionInfos();
}

void PLCO_Campaign::ItemSet::PrivDeleteItems()
{
	for (s32 i = 0; i < myNumItems; ++i)
		delete myItems[i];
	delete[] myItems;
	// Cleared so that a second call, such as the destructor's after a failed Load, finds nothing
	// to delete.
	myItems = nullptr;
	myNumItems = 0;
}

void PLCO_Campaign::ItemSet::ReleaseMissionInfos()
{
	for (s32 i = 0; i < myMissionInfos.Count(); ++i)
		PLCO_MissionMetaInfo::Release(myMissionInfos[i]);
	// Emptying the list keeps a later call, the destructor's included, from releasing the same
	// references twice. The items stay usable for lookups and progress.
	myMissionInfos.SetSize(0);
}

bool PLCO_Campaign::ItemSet::Load(const Ice* aItems)
{
	const u32 count = Ice::GetNumMembers(aItems, true);
	if (count == 0)
	{
		QC_ERROR("PLCO_Campaign::ItemSet::Load(): campaign had zero items");
		return false;
	}
	PrivDeleteItems();
	// The trailing parentheses set every slot to null. A failure at item i leaves the later slots
	// null, and PrivDeleteItems can then delete the whole array.
	myItems = new Item*[count]();
	myNumItems = s32(count);

	// Counts missions only, unlike the item index: for mission, cutscene, mission the titles get
	// numbers 1 and 2 while the indices are 0, 1 and 2.
	s32 missionNumber = 1;
	s32 campaignMedals = 0;
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* node = Ice::GetMemberAtIndex(aItems, i);
		const bool missionFlag = Ice::IsType(node, "Mission");
		if (!missionFlag && !Ice::IsType(node, "Cutscene"))
		{
			QC_ERROR("PLCO_Campaign::ItemSet::Load(): item #%u is neither a mission nor a cutscene", i);
			PrivDeleteItems();
			ReleaseMissionInfos();
			return false;
		}
		const char* file = Ice::GetMemberValue(node, "myFile", Ice::FAIL_LOG);
		Item* item = nullptr;
		if (missionFlag)
		{
			item = PrivLoadMission(node, file ? file : "", s32(i), missionNumber, campaignMedals);
			++missionNumber;
		}
		else
		{
			item = PrivLoadCutscene(node, file ? file : "");
		}
		if (!item)
		{
			PrivDeleteItems();
			ReleaseMissionInfos();
			return false;
		}
		item->myIndex = s32(i);
		myItems[i] = item;
	}
	return true;
}

PLCO_Campaign::Item* PLCO_Campaign::ItemSet::PrivLoadCutscene(const Ice* aNode, const char* aFile)
{
	Item* item = new Item();
	item->myType = ITEM_CUTSCENE;
	item->myFile = aFile;
	item->myExcludedFromCinematicsFlag = Ice::GetMemberValueInt(Ice::FAIL_LOG, "myExcludeOnCinematicsScreenFlag", aNode) != 0;
	item->myDescription = Ice::GetMemberValueLocString(aNode, "myDescription", Ice::FAIL_LOG);
	item->mySPDescription = item->myDescription;
	item->myName = Ice::GetMemberValueLocString(aNode, "myName", Ice::FAIL_LOG);
	item->myTitle = item->myName;
	item->mySubtitleFile = Ice::GetMemberValue(aNode, "mySubtitleFile", Ice::FAIL_LOG);
	return item;
}

// Missions on the same map share one entry and therefore one reference, which ReleaseMissionInfos
// gives back once. If the list cannot take a new entry, the reference is returned at once, as
// nothing would remember it.
PLCO_MissionMetaInfo* PLCO_Campaign::ItemSet::PrivGetMissionInfo(const char* aFile)
{
	for (s32 i = 0; i < myMissionInfos.Count(); ++i)
	{
		if (std::strcmp(myMissionInfos[i]->GetMapFile(), aFile) == 0)
			return myMissionInfos[i];
	}
	PLCO_MissionMetaInfo* info = PLCO_MissionMetaInfo::Get(aFile);
	if (info && !myMissionInfos.Add(info))
	{
		PLCO_MissionMetaInfo::Release(info);
		return nullptr;
	}
	return info;
}

PLCO_Campaign::Item* PLCO_Campaign::ItemSet::PrivLoadMission(const Ice* aNode, const char* aFile, s32 anItemIndex,
	s32 aMissionNumber, s32& aCampaignMedals)
{
	// Fetched before the item is allocated, so this failure has nothing to free.
	PLCO_MissionMetaInfo* info = PrivGetMissionInfo(aFile);
	if (!info)
		return nullptr;

	Item* item = new Item();
	item->myType = ITEM_MISSION;
	item->myFile = aFile;
	const char* faction = Ice::GetMemberValue(aNode, "myFaction", Ice::FAIL_LOG);
	item->myUSSRSide = faction && std::strcmp(faction, "USSR") == 0 ? 1 : 0;

	item->myMedals.Init(s32(MAX_MEDALS_PER_ITEM), 1);
	const Ice* medals = Ice::GetMember(aNode, "myMedalsForCompletion", Ice::FAIL_LOG);
	const u32 numMedals = Ice::GetNumMembers(medals, true);
	for (u32 m = 0; m < numMedals; ++m)
	{
		// Reaching either limit drops the remaining medals but still loads the mission; only a
		// medal that fails to initialise makes the load fail.
		if (m >= MAX_MEDALS_PER_ITEM)
		{
			QC_ERROR("DESIGNTEAM: Too many medals in item #%u, max is %u", u32(anItemIndex), u32(MAX_MEDALS_PER_ITEM));
			break;
		}
		// The count runs across all missions of the campaign through the reference. With 49
		// already taken, a mission listing three medals keeps its first and loses the other two.
		if (u32(aCampaignMedals) >= MAX_MEDALS_PER_CAMPAIGN)
		{
			QC_ERROR("DESIGNTEAM: Too many medals in campaign, max is %u", u32(MAX_MEDALS_PER_CAMPAIGN));
			break;
		}
		TVNO_Medal medal;
		if (!medal.InitFromScript(Ice::GetMemberAtIndex(medals, m)))
		{
			QC_ERROR("DESIGNTEAM: Failed to init medal #%u in item #%u", m, u32(anItemIndex));
			delete item;
			return nullptr;
		}
		item->myMedals.Add(medal);
		++aCampaignMedals;
	}

	item->myOverviewMapFile = info->GetOverviewMapFile();
	item->myName = info->GetName();
	locMakeTitle(info->GetSPName(), aMissionNumber, item->myTitle);
	item->myDescription = info->GetDescription();
	item->mySPDescription = info->GetSPDescription();
	return item;
}

PLCO_Campaign::Item* PLCO_Campaign::ItemSet::PrivFindExactly(const char* aFile) const
{
	for (s32 i = 0; i < myNumItems; ++i)
	{
		if (locSameFile(myItems[i]->myFile, aFile))
			return myItems[i];
	}
	return nullptr;
}

// The full name is tried first, so an item really listed under the folder wins over one with the
// shortened name.
PLCO_Campaign::Item* PLCO_Campaign::ItemSet::FindItem(const char* aFile) const
{
	if (!aFile)
		return nullptr;
	Item* item = PrivFindExactly(aFile);
	const size_t prefixLength = sizeof(locDeprecatedFolder) - 1;
	if (!item && std::strncmp(aFile, locDeprecatedFolder, prefixLength) == 0)
		item = PrivFindExactly(aFile + prefixLength);
	return item;
}

// The walk stops at anItem, which is itself not counted. A null matches no item and gives the
// total.
s32 PLCO_Campaign::ItemSet::Count(bool aCutscenesFlag, const Item* anItem) const
{
	s32 count = 0;
	for (s32 i = 0; i < myNumItems; ++i)
	{
		if (myItems[i] == anItem)
			break;
		count += PrivIsKind(myItems[i], true, aCutscenesFlag) ? 1 : 0;
	}
	return count;
}

// Cutscenes keep the default side 0, so they take up positions here, and count in CountOnSide,
// when aSide is 0.
PLCO_Campaign::Item* PLCO_Campaign::ItemSet::GetNthOnSide(s32 anN, s32 aSide) const
{
	s32 seen = 0;
	for (s32 i = 0; i < myNumItems; ++i)
	{
		if (myItems[i]->myUSSRSide != aSide)
			continue;
		if (seen == anN)
			return myItems[i];
		++seen;
	}
	return nullptr;
}

s32 PLCO_Campaign::ItemSet::CountOnSide(s32 aSide) const
{
	s32 count = 0;
	for (s32 i = 0; i < myNumItems; ++i)
		count += myItems[i]->myUSSRSide == aSide ? 1 : 0;
	return count;
}

PLCO_Campaign::Item* PLCO_Campaign::ItemSet::GetItem(s32 anIndex) const
{
	// The unsigned comparison also turns away negative indices: -1 becomes 4294967295, which is
	// not below the count.
	return u32(anIndex) < u32(myNumItems) ? myItems[anIndex] : nullptr;
}

// ---------------------------------------------------------------------------
// The list

bool PLCO_Campaign::LoadList(const char* aFile, PLCO_CampaignList& aList)
{
	// Frees the old entries first, so aList must hold either a valid array or null on entry.
	DestroyList(aList);
	IceOwner file(Ice::Create(aFile));
	if (!file.Get())
		return false;
	const Ice* campaigns = Ice::GetMember(file, "myCampaigns", Ice::FAIL_LOG);
	const u32 count = Ice::GetNumMembers(campaigns, true);
	if (count == 0)
		return false;

	aList.myCampaigns = new PLCO_Campaign[count];
	for (u32 i = 0; i < count; ++i)
	{
		if (!aList.myCampaigns[i].Load(Ice::GetMemberAtIndex(campaigns, i)))
			return false;
		// Raised only after an entry has loaded, so a failure at entry 2 leaves a count of 2,
		// covering entries 0 and 1. The array still has its full length, and DestroyList frees all
		// of it.
		aList.myCount = i + 1;
	}
	return true;
}

void PLCO_Campaign::ReleaseMissionInfos(PLCO_CampaignList& aList)
{
	for (u32 i = 0; i < aList.myCount; ++i)
		aList.myCampaigns[i].myItemSet.ReleaseMissionInfos();
}

void PLCO_Campaign::DestroyList(PLCO_CampaignList& aList)
{
	delete[] aList.myCampaigns;
	aList.myCampaigns = nullptr;
	aList.myCount = 0;
}

// The statistics receive the medal's position within the item, not its id. OnItemFinished passes
// the same position to IsEarned, so the order of an item's medals must not change between the two.
bool PLCO_Campaign::MarkMedal(const Item& anItem, s32 aMedalId, TVNO_StatsManager& aStats)
{
	for (s32 i = 0; i < anItem.myMedals.Count(); ++i)
	{
		if (anItem.myMedals[i].myId == aMedalId)
		{
			aStats.SetSPMedalCompleted(u32(i));
			return true;
		}
	}
	return false;
}

// ---------------------------------------------------------------------------
// One campaign

PLCO_Campaign::PLCO_Campaign()
	: myProgressIndex(NO_INDEX)
	, myFurthestIndex(NO_INDEX)
	, mySpareFlag(1)
{
	myEarnedMedals.Init(s32(MAX_MEDALS_PER_CAMPAIGN), s32(EARNED_MEDALS_GROW_STEP));
}

PLCO_Campaign::~PLCO_Campaign() = default;

// The name and progress are replaced before the items are read, so they are already new when the
// items fail to load.
bool PLCO_Campaign::Load(const Ice* aCampaign)
{
	myName = Ice::GetMemberValueLocString(aCampaign, "myCampaignName", Ice::FAIL_LOG);
	Reset();
	const Ice* items = Ice::GetMember(aCampaign, "myItems", Ice::FAIL_LOG);
	return items && myItemSet.Load(items);
}

void PLCO_Campaign::Reset()
{
	myProgressIndex = NO_INDEX;
	myFurthestIndex = NO_INDEX;
	myEarnedMedals.SetSize(0);
	mySpareFlag = 1;
}

void PLCO_Campaign::UnlockAll()
{
	// With 12 items this gives 11. With none, -1 wraps to 255, which is NO_INDEX, so an empty
	// campaign still has no furthest item.
	myFurthestIndex = u8(myItemSet.GetNumItems() - 1);
}

PLCO_Campaign::Item* PLCO_Campaign::GetProgressItem() const
{
	// NO_INDEX lies beyond the end of a set of up to 255 items, so GetItem then answers null and
	// callers need no separate check.
	return myItemSet.GetItem(myProgressIndex);
}

bool PLCO_Campaign::IsItemReached(const Item* anItem) const
{
	const Item* progress = GetProgressItem();
	return progress && anItem && progress->myIndex >= anItem->myIndex;
}

bool PLCO_Campaign::IsLockedMission(const char* aMapFile) const
{
	const Item* item = aMapFile ? myItemSet.FindItem(aMapFile) : nullptr;
	if (!item || item->myType != ITEM_MISSION)
		return false;
	// With progress at 2, items 0 to 2 are reached and item 3 is next, so a mission at 4 is
	// locked. If item 3 is a cutscene, it must be finished before that mission opens. Without
	// progress, item 0 is the open one.
	return !IsItemReached(item) && item != GetNextItem(nullptr, true);
}

bool PLCO_Campaign::PrivIsKind(const Item* anItem, bool aMissionsFlag, bool aCutscenesFlag)
{
	if (!anItem)
		return false;
	return (aMissionsFlag && anItem->myType == ITEM_MISSION) || (aCutscenesFlag && anItem->myType == ITEM_CUTSCENE);
}

// Skips items of the unwanted kind until one fits, whereas GetNextItem looks at a single neighbour
// and gives null if its kind is wrong.
PLCO_Campaign::Item* PLCO_Campaign::GetPreviousItem(const Item* anItem, bool aCutscenesFlag) const
{
	const Item* start = anItem ? anItem : GetProgressItem();
	if (!start)
		return nullptr;
	for (s32 i = start->myIndex - 1; i >= 0; --i)
	{
		Item* item = myItemSet.GetItem(i);
		if (PrivIsKind(item, true, aCutscenesFlag))
			return item;
	}
	return nullptr;
}

PLCO_Campaign::Item* PLCO_Campaign::GetNextItem(const Item* anItem, bool aCutscenesFlag) const
{
	const Item* start = anItem ? anItem : GetProgressItem();
	Item* next = myItemSet.GetItem(start ? start->myIndex + 1 : 0);
	return PrivIsKind(next, true, aCutscenesFlag) ? next : nullptr;
}

void PLCO_Campaign::SetProgressByFile(const char* aFile)
{
	// Set before the search so that an unknown file leaves the first item as the progress. The
	// names are compared directly, without FindItem's folder fallback.
	myProgressIndex = 0;
	for (s32 i = 0; i < myItemSet.GetNumItems(); ++i)
	{
		if (locSameFile(myItemSet.GetItem(i)->myFile, aFile))
		{
			myProgressIndex = u8(i);
			return;
		}
	}
}

bool PLCO_Campaign::PrivIsEarned(s32 aMedalId) const
{
	for (s32 i = 0; i < myEarnedMedals.Count(); ++i)
	{
		if (myEarnedMedals[i] == aMedalId)
			return true;
	}
	return false;
}

// Walks the items' medals rather than the earned ids, so an id recorded twice does not list its
// medal twice, and ids belonging to no item are ignored.
void PLCO_Campaign::GetEarnedMedals(QC_GrowingArray<const TVNO_Medal*>& aMedalsOut) const
{
	for (s32 i = 0; i < myItemSet.GetNumItems(); ++i)
		GetItemMedals(aMedalsOut, *myItemSet.GetItem(i), false);
}

void PLCO_Campaign::GetItemMedals(QC_GrowingArray<const TVNO_Medal*>& aMedalsOut, const Item& anItem, bool anAllFlag) const
{
	for (s32 i = 0; i < anItem.myMedals.Count(); ++i)
	{
		if (anAllFlag || PrivIsEarned(anItem.myMedals[i].myId))
			aMedalsOut.Add(&anItem.myMedals[i]);
	}
}

void PLCO_Campaign::GetReachedItems(QC_GrowingArray<Item*>& anItemsOut, bool aMissionsFlag, bool aCutscenesFlag) const
{
	// A furthest index that is set wins even when the progress lies beyond it. The loop's second
	// bound keeps an index larger than the set from reaching missing items.
	const u8 last = myFurthestIndex != NO_INDEX ? myFurthestIndex : myProgressIndex;
	if (last == NO_INDEX)
		return;
	for (s32 i = 0; i <= s32(last) && i < myItemSet.GetNumItems(); ++i)
	{
		Item* item = myItemSet.GetItem(i);
		if (PrivIsKind(item, aMissionsFlag, aCutscenesFlag))
			anItemsOut.Add(item);
	}
}

bool PLCO_Campaign::OnItemFinished(const Item* anItem, const TVNO_StatsManager* aStats)
{
	if (!anItem)
		return true;
	// Done before the progress check, so replaying an earlier mission can still add medals. The id
	// is appended without looking for an earlier copy.
	if (aStats)
	{
		for (s32 i = 0; i < anItem->myMedals.Count(); ++i)
		{
			if (anItem->myMedals[i].IsEarned(u32(i), *aStats))
				myEarnedMedals.Add(anItem->myMedals[i].myId);
		}
	}
	const Item* progress = GetProgressItem();
	if (progress && progress->myIndex >= anItem->myIndex)
		return true;
	// Progress advances one item at a time: at 1, finishing item 2 moves it to 2, while finishing
	// item 4 leaves it at 1. Cutscenes count as steps too.
	if (GetNextItem(nullptr, true) == anItem)
		myProgressIndex = u8(anItem->myIndex);
	return true;
}

// Works from the file name in the save and leaves this campaign's own progress out of it. An
// unknown file and the last item of the set both give null.
PLCO_Campaign::Item* PLCO_Campaign::GetNextItemForSave(const char* aLastFinishedMissionFile) const
{
	const Item* last = myItemSet.FindItem(aLastFinishedMissionFile);
	if (!last)
		return nullptr;
	Item* next = myItemSet.GetItem(last->myIndex + 1);
	return PrivIsKind(next, true, true) ? next : nullptr;
}

PLCO_Campaign::Item* PLCO_Campaign::FindSaveItem(const char* aCurrentMissionFile) const
{
	return myItemSet.FindItem(aCurrentMissionFile);
}
