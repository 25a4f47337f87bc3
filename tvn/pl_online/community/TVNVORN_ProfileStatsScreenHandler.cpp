/*
 * Turns one player's statistics record into text rows for three lists, and decides when a received
 * record may reach the screen. RequestStats notes the awaited profile id and empties the lists;
 * ReceivePlayerStats checks an answer against that id and stores it. A hidden page only keeps the
 * record, and Hide(false) later feeds it back through ReceivePlayerStats, so both paths end in
 * PrivFill. Filling sets the awaited id to 0, which marks the record as consumed and ends the
 * mutual calls between Hide and ReceivePlayerStats. Reset must come before statistics can be
 * requested again.
 */
#include "TVNVORN_ProfileStatsScreenHandler.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_MultiColumnTextList.h"
#include "QG_Widget.h"
#include "QVH_Messaging.h"
#include "QVH_ServerTracker.h"
#include "TVNVORN_ClanStatsScreenHandler.h"
#include "TVNVORN_CommunityPage.h"
#include "TVNVORN_ProfilePopUpScreenHandler.h"

#include <cstdio>
#include <ctime>

TVNVORN_ProfileStatsScreenHandler* TVNVORN_ProfileStatsScreenHandler::ourInstance = nullptr;

namespace
{
// The statistics' places in the record (QVH_IStatsListerner).
enum : u32
{
	// These values index PlayerStats::myValues directly, so they must match the record's layout;
	// renumbering one makes a row show another statistic.
	PROFILE_ID = 0,
	LAST_MATCH = 1,
	TOTAL_SCORE = 2,
	SCORE_INFANTRY = 3,
	HIGH_INFANTRY = 4,
	SCORE_SUPPORT = 5,
	HIGH_SUPPORT = 6,
	SCORE_ARMOR = 7,
	HIGH_ARMOR = 8,
	SCORE_AIR = 9,
	HIGH_AIR = 10,
	SCORE_DAMAGING = 11,
	SCORE_TACTICAL_AIDS = 12,
	SCORE_CAPTURING = 13,
	SCORE_REPAIRING = 14,
	SCORE_FORTIFYING = 15,
	HIGHEST_SCORE = 16,
	LADDER_POSITION = 17,
	// Index 18 has no name here, so the numbering jumps from 17 to 19; closing the gap would shift
	// every later statistic.
	TIME_USA = 19,
	TIME_USSR = 20,
	TIME_NATO = 21,
	TIME_INFANTRY = 22,
	TIME_SUPPORT = 23,
	TIME_ARMOR = 24,
	TIME_AIR = 25,
	MATCHES = 26,
	MATCHES_WON = 27,
	MATCHES_LOST = 28,
	CURRENT_STREAK = 29,
	BEST_STREAK = 30,
	ASSAULT_PLAYED = 31,
	ASSAULT_WON = 32,
	DOMINATION_PLAYED = 33,
	DOMINATION_WON = 34,
	TOW_PLAYED = 35,
	TOW_WON = 36,
	TOTAL_DOMINATIONS = 37,
	PERFECT_DEFENDS = 38,
	PERFECT_PUSHES = 39,
	UNITS_KILLED = 40,
	UNITS_LOST = 41,
	REINFORCEMENT_POINTS = 42,
	TACTICAL_AID_POINTS = 43,
	NUKES = 44,
	CRITICAL_HITS = 45,
};

// Widens byte by byte, one char16_t for each char, up to the terminating zero; aText must not be
// null. The cast to u8 prevents sign extension where char is signed: byte 0xE9 becomes 0x00E9, not
// 0xFFE9.
std::u16string locWiden(const char* aText)
{
	std::u16string text;
	for (const char* at = aText; *at; ++at)
		text += char16_t(u8(*at));
	return text;
}
} // namespace

TVNVORN_ProfileStatsScreenHandler::TVNVORN_ProfileStatsScreenHandler(
	QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aData, const Ice* aStrings)
	: QG_Handler(aManager, "VornholdProfileStats_WIP")
	, mySession(aSession)
	, myData(aData)
	, myStrings(aStrings)
{
	// The instance made last is the one GetInstance returns.
	ourInstance = this;
}

TVNVORN_ProfileStatsScreenHandler::~TVNVORN_ProfileStatsScreenHandler()
{
	// The tracker was given this object as listener in RequestStats; it is withdrawn here so that
	// no answer is delivered to a destroyed page.
	if (QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance())
		tracker->ClearStatsListener(this);
	// Cleared only if still pointing here, so destroying an older page does not unregister a newer
	// one.
	if (ourInstance == this)
		ourInstance = nullptr;
}

// Finds the widgets once. The flag is set only at the very end, so a failed attempt is repeated in
// full by the next Activate.
bool TVNVORN_ProfileStatsScreenHandler::PrivSetUp()
{
	if (mySetUpFlag)
		return true;
	if (!myGui)
		return false;
	if (!myTabs.Find(myGui, {TVNVORN_ProfileTabs::MEDALS, TVNVORN_ProfileTabs::BADGES, TVNVORN_ProfileTabs::GUESTBOOK}))
		return false;
	// Each lookup runs only if the one before it succeeded, so testing myScores alone proves that
	// all three lists exist.
	myMatches = myGui->GetWidget<QG_MultiColumnTextList>("myMultiColumn_ClanMatches", false);
	myMisc = myMatches ? myGui->GetWidget<QG_MultiColumnTextList>("myMultiColumn_ClanMisc", false) : nullptr;
	myScores = myMisc ? myGui->GetWidget<QG_MultiColumnTextList>("myMultiColumn_ClanScoreboard", false) : nullptr;
	if (!myScores)
		return false;
	if (!(myMessaging = QVH_Messaging::GetInstance()))
	{
		QC_LOG("TVNVORN_ProfileStatsScreenHandler: no messaging service");
		return false;
	}
	for (QG_MultiColumnTextList* list : {myMatches, myMisc, myScores})
	{
		// Column 0 holds the label and column 1 the value, as PrivFill's rows supply them.
		list->SetColumnType(0, 0, 1);
		list->SetColumnType(1, 0, 0);
	}
	mySetUpFlag = true;
	return true;
}

bool TVNVORN_ProfileStatsScreenHandler::Activate()
{
	if (!PrivSetUp())
		return false;
	// Activation leaves the page hidden; a later Hide(false) shows it.
	Hide(true);
	return true;
}

// Callable before set-up, when the list pointers are still null.
void TVNVORN_ProfileStatsScreenHandler::PrivClearLists()
{
	for (QG_MultiColumnTextList* list : {myMatches, myMisc, myScores})
		if (list)
			list->Clear();
}

void TVNVORN_ProfileStatsScreenHandler::RequestStats(u32 aProfileId)
{
	// Until Reset, further calls do nothing, even with a different profile id.
	if (myRequestedFlag)
		return;
	myRequestedFlag = true;
	if (QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance())
		tracker->GetPlayerStats(aProfileId, this);
	myAwaitedProfileId = aProfileId;
	// Removes the previous player's rows. Reset leaves them in place, and a record with profile id
	// 0 adds none, so this is what makes the lists empty in that case.
	PrivClearLists();
}

void TVNVORN_ProfileStatsScreenHandler::Reset()
{
	myAwaitedProfileId = 0;
	myStored = PlayerStats();
	myStoredFlag = false;
	myRequestedFlag = false;
}

void TVNVORN_ProfileStatsScreenHandler::Hide(bool aHideFlag)
{
	// Set before the record is handed over, because ReceivePlayerStats reads it to choose between
	// storing and filling.
	myHiddenFlag = aHideFlag;
	if (myGui)
		myGui->SetAllWidgetsState(aHideFlag ? QG_Widget::STATE_HIDDEN : QG_Widget::STATE_NORMAL);
	// If the record was already shown, the awaited id is 0 and the call returns at once, leaving
	// the existing rows in place.
	if (!aHideFlag && myStoredFlag)
		ReceivePlayerStats(myStored);
}

// Accepts a record only while a profile is awaited. With 42 awaited, id 42 is stored and shown, id
// 0 is stored without filling, and id 7 is dropped; with 0 awaited, everything is dropped.
void TVNVORN_ProfileStatsScreenHandler::ReceivePlayerStats(const PlayerStats& aStats)
{
	// A record with profile id 0 is the service's "no statistics" for the
	// profile awaited.
	if (myAwaitedProfileId == 0 || aStats.myValues[PROFILE_ID] != myAwaitedProfileId)
	{
		if (aStats.myValues[PROFILE_ID] != 0 || myAwaitedProfileId == 0)
			return;
	}
	// Hide passes myStored itself, which needs no copy.
	if (&aStats != &myStored)
		myStored = aStats;
	myStoredFlag = true;
	// The awaited id is kept here, so that the later call from Hide still passes the check above.
	if (myHiddenFlag || !mySetUpFlag)
		return;
	if (aStats.myValues[PROFILE_ID] != 0)
		PrivFill(aStats);
	// Must precede Hide(false) below, which calls back into this method; with the id still set,
	// the two would call each other without end.
	myAwaitedProfileId = 0;
	if (TVNVORN_ProfilePopUpScreenHandler* profile = TVNVORN_ProfilePopUpScreenHandler::GetInstance())
		profile->HideSubscreens();
	// Comes after HideSubscreens so that this page ends up visible.
	Hide(false);
}

void TVNVORN_ProfileStatsScreenHandler::PrivFill(const PlayerStats& aStats)
{
	PrivClearLists();
	const u32* v = aStats.myValues;
	// Divisor for the averages; 1 stands in for zero matches, which avoids dividing by zero.
	const u32 played = v[MATCHES] != 0 ? v[MATCHES] : 1;
	// Joins label and value with a single backslash, the column separator, so a label "Won" with
	// value 12 becomes "Won\12".
	auto add = [this](QG_MultiColumnTextList* aList, const char* aKey, const std::u16string& aValue) {
		std::u16string row = TVNVORN_OnlineText(myStrings, aKey);
		row += u"\\";
		row += aValue;
		(void)aList->AddItem(0, 0, row.c_str());
	};
	// Values are shown as signed: a stored 4294967295 appears as -1. The longest result,
	// -2147483648, takes 12 bytes with its terminator and fits the buffer.
	auto number = [](s32 aValue) {
		char text[16];
		std::snprintf(text, sizeof(text), "%d", int(aValue));
		return locWiden(text);
	};
	auto decimals = [](const char* aFormat, double aValue) {
		char text[64];
		std::snprintf(text, sizeof(text), aFormat, aValue);
		return locWiden(text);
	};
	auto average = [played](u32 aValue) { return double(aValue) / double(played); };

	// Without matches there is no last match to date, so the row is left out.
	if (v[MATCHES] != 0)
	{
		const time_t when = time_t(v[LAST_MATCH]);
		tm local{};
		char text[64] = {};
		if (localtime_r(&when, &local))
			(void)std::strftime(text, sizeof(text), "%x %H:%M", &local);
		// Limits the date to 19 characters; if the time cannot be converted, the text stays empty.
		text[19] = 0;
		add(myMatches, "myProfilePageStats.lastMatchPlayed", locWiden(text));
	}
	add(myMatches, "myProfilePageStats.numberOfMatches", number(s32(v[MATCHES])));
	add(myMatches, "myProfilePageStats.numberOfMatchesWon", number(s32(v[MATCHES_WON])));
	add(myMatches, "myProfilePageStats.numberOfMatchesLost", number(s32(v[MATCHES_LOST])));
	add(myMatches, "myProfilePageStats.bestWinningStreak", number(s32(v[BEST_STREAK])));
	add(myMatches, "myProfilePageStats.currentWinningStreak", number(s32(v[CURRENT_STREAK])));
	add(myMatches, "myProfilePageStats.currentLadderPosition", number(s32(v[LADDER_POSITION])));
	// Match length is derived from the time played on the three sides: 600 + 300 + 900 over 4
	// matches gives 450, any remainder being dropped.
	const u32 sides = v[TIME_USA] + v[TIME_USSR] + v[TIME_NATO];
	add(myMatches, "myProfilePageStats.avgMatchLength", TVNVORN_ClanStatsScreenHandler::DurationText(sides / played));
	add(myMatches, "myProfilePageStats.numberOfDominationMatchesWon", number(s32(v[DOMINATION_WON])));
	// Every match played but not won counts as lost: 10 played and 6 won shows 4.
	add(myMatches, "myProfilePageStats.numberOfDominationMatchesLost",
		number(s32(v[DOMINATION_PLAYED] - v[DOMINATION_WON])));
	add(myMatches, "myProfilePageStats.numberOfMatchesWonByTotalDomination", number(s32(v[TOTAL_DOMINATIONS])));
	add(myMatches, "myProfilePageStats.numberOfAssaultMatchesWon", number(s32(v[ASSAULT_WON])));
	add(myMatches, "myProfilePageStats.numberOfAssaultMatchesLost", number(s32(v[ASSAULT_PLAYED] - v[ASSAULT_WON])));
	add(myMatches, "myProfilePageStats.numberOfPerfectDefandsInAssaultMatch", number(s32(v[PERFECT_DEFENDS])));
	add(myMatches, "myProfilePageStats.numberOfTowMatchesWon", number(s32(v[TOW_WON])));
	add(myMatches, "myProfilePageStats.numberOfTowMatchesLost", number(s32(v[TOW_PLAYED] - v[TOW_WON])));
	add(myMatches, "myProfilePageStats.numberOfPerfectPushesInTowMatch", number(s32(v[PERFECT_PUSHES])));
	add(myMatches, "myProfilePageStats.avgNumberOfReinforcementPointsSpent",
		decimals("%.0f", average(v[REINFORCEMENT_POINTS])));
	add(myMatches, "myProfilePageStats.avgNumberOfTAPointsSpent", decimals("%.0f", average(v[TACTICAL_AID_POINTS])));
	add(myMatches, "myProfilePageStats.avgNumberOfUnitsKilled", decimals("%.0f", average(v[UNITS_KILLED])));
	add(myMatches, "myProfilePageStats.avgNumberOfUnitsLost", decimals("%.0f", average(v[UNITS_LOST])));

	add(myScores, "myProfilePageStats.totalScore", number(s32(v[TOTAL_SCORE])));
	// Two decimals are kept here, so 1001 points in 4 matches show as 250.25, while the spending
	// and unit averages above are rounded to whole numbers.
	add(myScores, "myProfilePageStats.avgScore", decimals("%.2f", average(v[TOTAL_SCORE])));
	// Pairs each label key with its index in the record; rows are added in this order.
	const std::pair<const char*, u32> scores[] = {{"myProfilePageStats.highestScoreInAMatch", HIGHEST_SCORE},
		{"myProfilePageStats.scoreByDamagingenemies", SCORE_DAMAGING},
		{"myProfilePageStats.scoreByRepairing", SCORE_REPAIRING},
		{"myProfilePageStats.scoreByUsingTacticalAids", SCORE_TACTICAL_AIDS},
		{"myProfilePageStats.scoreByCapturingCommandPoints", SCORE_CAPTURING},
		{"myProfilePageStats.scoreByFortifying", SCORE_FORTIFYING},
		{"myProfilePageStats.scoreAsInfantry", SCORE_INFANTRY}, {"myProfilePageStats.scoreAsAir", SCORE_AIR},
		{"myProfilePageStats.scoreAsArmor", SCORE_ARMOR}, {"myProfilePageStats.scoreAsSupport", SCORE_SUPPORT},
		{"myProfilePageStats.highScoreAsInfantry", HIGH_INFANTRY}, {"myProfilePageStats.highScoreAsAir", HIGH_AIR},
		{"myProfilePageStats.highScoreAsArmor", HIGH_ARMOR}, {"myProfilePageStats.highScoreAsSupport", HIGH_SUPPORT}};
	for (const auto& [key, index] : scores)
		add(myScores, key, number(s32(v[index])));

	const std::pair<const char*, u32> counts[] = {{"myProfilePageStats.numberOfUnitsKilled", UNITS_KILLED},
		{"myProfilePageStats.numberOfUnitsLost", UNITS_LOST}, {"myProfilePageStats.numberOfNukesDeployed", NUKES},
		{"myProfilePageStats.numberOfTacticalAidCriticalHits", CRITICAL_HITS}};
	for (const auto& [key, index] : counts)
		add(myMisc, key, number(s32(v[index])));
	const std::pair<const char*, u32> times[] = {{"myProfilePageStats.timePlayedAsUSA", TIME_USA},
		{"myProfilePageStats.timePlayedAsUSSR", TIME_USSR}, {"myProfilePageStats.timePlayedAsNATO", TIME_NATO},
		{"myProfilePageStats.timePlayedAsInfantry", TIME_INFANTRY}, {"myProfilePageStats.timePlayedAsAir", TIME_AIR},
		{"myProfilePageStats.timePlayedAsArmor", TIME_ARMOR},
		{"myProfilePageStats.timePlayedAsSupport", TIME_SUPPORT}};
	// Times go through the same formatter as the average match length, not through number.
	for (const auto& [key, index] : times)
		add(myMisc, key, TVNVORN_ClanStatsScreenHandler::DurationText(v[index]));
}

// Tabs react only on a visible, set-up page, but true is returned in every case.
bool TVNVORN_ProfileStatsScreenHandler::HandleEvent(QG_Event& anEvent)
{
	if (mySetUpFlag && !myHiddenFlag)
		(void)myTabs.HandleEvent(anEvent);
	return true;
}
