// PLCO_Campaign: one single-player campaign of the profile: its name, its
// ordered items (missions and cutscenes, with the missions' medals) and the
// player's progress through it (the last finished item, the furthest item
// shown as reachable and the ids of the medals earned).
//
// The campaign list file holds "myCampaigns", a list of campaigns, each with
// "myCampaignName" (localised) and "myItems", a list of instances of the data
// types "Mission" ("myFile" the map, "myFaction", "myMedalsForCompletion") and
// "Cutscene" ("myFile" the movie, "myName", "myDescription",
// "mySubtitleFile", "myExcludeOnCinematicsScreenFlag"). A mission's names and
// descriptions come from its map's PLCO_MissionMetaInfo, of which the item
// set holds one reference per distinct map.
//
// Ownership: the list (PLCO_CampaignList) owns its entries, an entry its
// items, an item its medals; the pointers handed out live until the list is
// destroyed. Failures are false / null results with their log lines; a list
// that fails part way keeps the entries loaded before the failure. Main
// thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Str.h"
#include "QC_Types.h"
#include "TVNO_Medal.h"

class Ice;
class PLCO_MissionMetaInfo;
class TVNO_StatsManager;
struct PLCO_CampaignList;

class PLCO_Campaign
{
public:
	enum : u32
	{
		MAX_MEDALS_PER_ITEM = 3,
		MAX_MEDALS_PER_CAMPAIGN = 50,
		EARNED_MEDALS_GROW_STEP = 20,
		NO_INDEX = 255, // progress or furthest index not set
		TITLE_CAPACITY = 256,
	};

	enum ItemType : s32
	{
		ITEM_MISSION = 0,
		ITEM_CUTSCENE = 1,
	};

	struct Item
	{
		s32 myType = ITEM_MISSION;
		QC_Str<char> myFile;             // the map file, or the movie file
		QC_Str<char> myOverviewMapFile;  // missions only
		QC_Str<char> mySubtitleFile;     // cutscenes only
		QC_Str<char16_t> myName;
		QC_Str<char16_t> myTitle;        // a mission's single-player name with its mission number
		QC_Str<char16_t> myDescription;
		QC_Str<char16_t> mySPDescription;
		QC_GrowingArray<TVNO_Medal> myMedals; // up to 3, missions only
		bool myExcludedFromCinematicsFlag = false;
		s32 myIndex = 0;                 // position in the item set
		s32 myUSSRSide = 0;              // 1 when the mission is played as "USSR"
	};

	class ItemSet
	{
	public:
		ItemSet();
		~ItemSet();
		ItemSet(const ItemSet&) = delete;
		ItemSet& operator=(const ItemSet&) = delete;

		// Replaces the items with those of aItems. False, with nothing kept,
		// when the list is empty (error "PLCO_Campaign::ItemSet::Load():
		// campaign had zero items"), an item is neither a mission nor a
		// cutscene, a map's information does not load or a medal does not
		// initialise. A fourth medal of an item and a 51st of the campaign are
		// left out with an error line.
		[[nodiscard]] bool Load(const Ice* aItems);

		// The first item whose file equals aFile exactly; failing that, when
		// aFile begins with "depricated/", the item of the name without it.
		Item* FindItem(const char* aFile) const;
		// The missions (with aCutscenesFlag: the missions and cutscenes)
		// before anItem; all of them when anItem is not in the set.
		s32 Count(bool aCutscenesFlag, const Item* anItem) const;
		// The n-th item (from 0) whose USSR-side value is aSide, or null.
		Item* GetNthOnSide(s32 anN, s32 aSide) const;
		s32 CountOnSide(s32 aSide) const;
		// Null when anIndex is not below the count.
		Item* GetItem(s32 anIndex) const;
		s32 GetNumItems() const { return myNumItems; }
		// One entry per distinct map, in first-use order.
		const QC_GrowingArray<PLCO_MissionMetaInfo*>& GetMissionInfos() const { return myMissionInfos; }
		// Gives back the references of the mission information list.
		void ReleaseMissionInfos();

	private:
		void PrivDeleteItems();
		Item* PrivFindExactly(const char* aFile) const;
		Item* PrivLoadCutscene(const Ice* aNode, const char* aFile);
		Item* PrivLoadMission(const Ice* aNode, const char* aFile, s32 anItemIndex, s32 aMissionNumber, s32& aCampaignMedals);
		PLCO_MissionMetaInfo* PrivGetMissionInfo(const char* aFile);

		Item** myItems;
		s32 myNumItems;
		QC_GrowingArray<PLCO_MissionMetaInfo*> myMissionInfos;
	};

	// Loads the campaign list file into aList (replacing what it held).
	// False when the file does not load, "myCampaigns" is empty (the count
	// becomes 0) or a campaign fails.
	[[nodiscard]] static bool LoadList(const char* aFile, PLCO_CampaignList& aList);
	// Gives back every campaign's mission information references.
	static void ReleaseMissionInfos(PLCO_CampaignList& aList);
	// Destroys every entry and frees the array; the count becomes 0.
	static void DestroyList(PLCO_CampaignList& aList);

	// Sets the position of anItem's medal aMedalId as earned by script in
	// aStats; false when the item has no such medal.
	static bool MarkMedal(const Item& anItem, s32 aMedalId, TVNO_StatsManager& aStats);

	// An empty entry: no name, no items, no progress, no medals.
	PLCO_Campaign();
	~PLCO_Campaign();
	PLCO_Campaign(const PLCO_Campaign&) = delete;
	PLCO_Campaign& operator=(const PLCO_Campaign&) = delete;

	// Reads a campaign node: its name, a fresh progress, then its items.
	// False when "myItems" is missing or the items do not load.
	[[nodiscard]] bool Load(const Ice* aCampaign);
	// No progress, no furthest item, no earned medals.
	void Reset();
	// Shows every item as reachable.
	void UnlockAll();

	// The item at the progress index, or null.
	Item* GetProgressItem() const;
	// The progress item exists and is not before anItem.
	bool IsItemReached(const Item* anItem) const;
	// aMapFile is a mission of the campaign that is neither reached nor the
	// item right after the progress (the one to play next).
	bool IsLockedMission(const char* aMapFile) const;
	// The nearest mission (with aCutscenesFlag: mission or cutscene) before
	// anItem (null: the progress item), or null.
	Item* GetPreviousItem(const Item* anItem, bool aCutscenesFlag) const;
	// The item right after anItem (null: the progress item; the first item
	// when there is no progress) when it is a mission (with aCutscenesFlag:
	// a mission or a cutscene), else null.
	Item* GetNextItem(const Item* anItem, bool aCutscenesFlag) const;
	// Progress at the first item of file aFile, else at item 0.
	void SetProgressByFile(const char* aFile);

	// Appends the medals of every item whose ids are among the earned ones,
	// item by item.
	void GetEarnedMedals(QC_GrowingArray<const TVNO_Medal*>& aMedalsOut) const;
	// Appends anItem's medals: all of them, or only the earned ones.
	void GetItemMedals(QC_GrowingArray<const TVNO_Medal*>& aMedalsOut, const Item& anItem, bool anAllFlag) const;
	// Appends the items of the wanted kinds up to the furthest item (without
	// one, up to the progress item; without that, none).
	void GetReachedItems(QC_GrowingArray<Item*>& anItemsOut, bool aMissionsFlag, bool aCutscenesFlag) const;

	// A finished item: with statistics, appends the id of each of its medals
	// that they earn; then, when anItem is the next item after the progress,
	// makes it the progress. Always true.
	bool OnItemFinished(const Item* anItem, const TVNO_StatsManager* aStats);

	// For a save game: the item after the save's last finished mission when
	// it is a mission or cutscene, else null; and the item of the save's
	// current mission file.
	Item* GetNextItemForSave(const char* aLastFinishedMissionFile) const;
	Item* FindSaveItem(const char* aCurrentMissionFile) const;

	const char16_t* GetName() const { return myName; }
	const ItemSet& GetItemSet() const { return myItemSet; }
	ItemSet& GetItemSet() { return myItemSet; }
	u8 GetProgressIndex() const { return myProgressIndex; }
	void SetProgressIndex(u8 anIndex) { myProgressIndex = anIndex; }
	u8 GetFurthestIndex() const { return myFurthestIndex; }
	void SetFurthestIndex(u8 anIndex) { myFurthestIndex = anIndex; }
	// The ids of the medals earned, in the order they were earned.
	const QC_GrowingArray<s32>& GetEarnedMedalIds() const { return myEarnedMedals; }
	QC_GrowingArray<s32>& GetEarnedMedalIds() { return myEarnedMedals; }

private:
	bool PrivIsEarned(s32 aMedalId) const;
	static bool PrivIsKind(const Item* anItem, bool aMissionsFlag, bool aCutscenesFlag);

	QC_Str<char16_t> myName;
	ItemSet myItemSet;
	u8 myProgressIndex;
	QC_GrowingArray<s32> myEarnedMedals;
	u8 myFurthestIndex;
	u8 mySpareFlag;
};
