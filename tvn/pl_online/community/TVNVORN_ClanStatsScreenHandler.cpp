/*
 * Turns one clan statistics record into the rows of three lists and shows the page once they are
 * filled. ReceiveClanInfo asks the server tracker for the record and notes the clan's id;
 * ReceiveClanStats compares each answer with that id, and PrivFill rebuilds the lists from an
 * accepted one. Activate has to find the widgets first, since an answer that comes before that is
 * dropped. Presses on the tabs go back to the clan pop-up, which changes the page.
 */
#include "TVNVORN_ClanStatsScreenHandler.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_MultiColumnTextList.h"
#include "QVH_ServerTracker.h"
#include "TVNVORN_CommunityPage.h"
#include "TVNVORN_LadderScreen.h"

#include <cstdio>
#include <ctime>
#include <string>

TVNVORN_ClanStatsScreenHandler* TVNVORN_ClanStatsScreenHandler::ourInstance = nullptr;

namespace
{
	// The clan statistics' values (QVH_IStatsListerner::ClanStats).
	enum : u32
	{
		// These are indexes into ClanStats::myValues, so the numbers must follow the record's
		// layout. 7 and 8 have no name here, which is why renumbering the entries in sequence
		// would shift all the later rows to wrong values.
		STAT_CLAN_ID = 0,
		STAT_LAST_MATCH = 1,
		STAT_PLAYED = 2,
		STAT_WON = 3,
		STAT_BEST_STREAK = 4,
		STAT_CURRENT_STREAK = 5,
		STAT_LADDER_POSITION = 6,
		STAT_DOMINATION_PLAYED = 9,
		STAT_DOMINATION_WON = 10,
		STAT_TOTAL_DOMINATIONS = 11,
		STAT_ASSAULT_PLAYED = 12,
		STAT_ASSAULT_WON = 13,
		STAT_PERFECT_DEFENCES = 14,
		STAT_TOW_PLAYED = 15,
		STAT_TOW_WON = 16,
		STAT_PERFECT_PUSHES = 17,
		STAT_UNITS_KILLED = 18,
		STAT_UNITS_LOST = 19,
		STAT_NUKES = 20,
		STAT_CRITICAL_HITS = 21,
		STAT_TIME_USA = 22,
		STAT_TIME_USSR = 23,
		STAT_TIME_NATO = 24,
		STAT_TOTAL_SCORE = 25,
		STAT_HIGHEST_SCORE = 26,
		STAT_SCORE_DAMAGING = 27,
		STAT_SCORE_REPAIRING = 28,
		STAT_SCORE_TACTICAL_AID = 29,
		STAT_SCORE_FORTIFYING = 30,
		STAT_SCORE_INFANTRY = 31,
		STAT_SCORE_SUPPORT = 32,
		STAT_SCORE_AIR = 33,
		STAT_SCORE_ARMOR = 34,
		STAT_HIGHEST_INFANTRY = 35,
		STAT_HIGHEST_SUPPORT = 36,
		STAT_HIGHEST_AIR = 37,
		STAT_HIGHEST_ARMOR = 38,
	};

	// Widens byte by byte without decoding. The step through u8 keeps a byte of 0x80 or more from
	// being sign-extended: 0xE9 becomes 0x00E9, not 0xFFE9. aText must not be null.
	std::u16string locWide(const char* aText)
	{
		std::u16string text;
		for (const char* c = aText; *c; ++c)
			text.push_back(char16_t(u8(*c)));
		return text;
	}

	// A u32 of the record shown as "%d" shows.
	std::u16string locSigned(u32 aValue)
	{
		// The cast to s32 makes 0xFFFFFFFF show as -1. A difference that wrapped below zero
		// therefore reads as a small negative number: 3 - 5 shows as -2.
		return TVNVORN_LadderScreen::Number(s64(s32(aValue)));
	}

	bool locPressed(const QG_Event& anEvent, const QG_Widget* aWidget)
	{
		return aWidget && (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN) && anEvent.myWidgetId == aWidget->GetId();
	}
} // namespace

// Hours are not folded into days: 3725 gives "01:02:05" and 90000 gives "25:00:00".
std::u16string TVNVORN_ClanStatsScreenHandler::DurationText(u32 aSeconds)
{
	u32 hours = aSeconds / 3600;
	const u32 minutes = aSeconds / 60 % 60;
	const u32 seconds = aSeconds % 60;
	char text[32];
	if (hours > 0)
	{
		// A u32 of seconds reaches 1193046 hours, so the cap can take effect; minutes and seconds
		// keep their real values then.
		if (hours > 1000000)
			hours = 1000000;
		std::snprintf(text, sizeof(text), "%02u:%02u:%02u", unsigned(hours), unsigned(minutes), unsigned(seconds));
	}
	else
		std::snprintf(text, sizeof(text), "00:%02u:%02u", unsigned(minutes), unsigned(seconds));
	return locWide(text);
}

std::u16string TVNVORN_ClanStatsScreenHandler::DateText(u32 aTime)
{
	// The value is widened as unsigned, so a time above 0x7FFFFFFF stays a date after January 2038
	// instead of turning negative.
	const std::time_t time = std::time_t(s64(aTime));
	std::tm local = {};
	// Zero-filled, so a failed localtime_r leaves an empty text.
	char text[64] = {};
	if (localtime_r(&time, &local))
		(void)std::strftime(text, sizeof(text), "%x %H:%M", &local);
	// At most 19 characters are shown.
	text[19] = 0;
	return locWide(text);
}

TVNVORN_ClanStatsScreenHandler::TVNVORN_ClanStatsScreenHandler(
	QG_Manager* aManager, PLVORN_Client* aSession, const Ice*, const Ice* aTexts)
	: QG_Handler(aManager, "VornholdClanStats_WIP")
	, mySession(aSession)
	, myTexts(aTexts)
{
	myClan.Clear();
	ourInstance = this;
}

TVNVORN_ClanStatsScreenHandler::~TVNVORN_ClanStatsScreenHandler()
{
	// No answer reaches the page after it.
	if (QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance())
		tracker->ClearStatsListener(this);
	// Compared first, so that destroying an older page does not clear the pointer to a newer one.
	if (ourInstance == this)
		ourInstance = nullptr;
}

// Finds the widgets once. The flag is set after the last one is found, so a failure leaves it
// false and the next Activate looks them all up again.
bool TVNVORN_ClanStatsScreenHandler::PrivInit()
{
	if (myWidgetsFlag)
		return true;
	if (!myGui)
		return false;
	const char* const lists[] = {"myMultiColumn_ClanMisc", "myMultiColumn_ClanScoreboard", "myMultiColumn_ClanMatches"};
	// Runs parallel to the names above: the same index must mean the same list in both arrays.
	QG_MultiColumnTextList** listWidgets[] = {&myMisc, &myScoreboard, &myMatches};
	for (size_t index = 0; index < std::size(lists); ++index)
		if (!(*listWidgets[index] = myGui->GetWidget<QG_MultiColumnTextList>(lists[index], true)))
		{
			QC_LOG("Failed to find widget '%s'", lists[index]);
			return false;
		}
	const char* const tabs[] = {"myTab_Overview", "myTab_Guestbook", "myTab_Matches"};
	QG_Button** tabWidgets[] = {&myOverviewTab, &myGuestbookTab, &myMatchesTab};
	for (size_t index = 0; index < std::size(tabs); ++index)
		if (!(*tabWidgets[index] = myGui->GetWidget<QG_Button>(tabs[index], true)))
		{
			QC_LOG("Failed to find widget '%s'", tabs[index]);
			return false;
		}
	for (QG_MultiColumnTextList* list : {myMisc, myScoreboard, myMatches})
	{
		list->SetColumnType(0, 0, 1);
		list->SetColumnType(1, 0, 0);
	}
	myWidgetsFlag = true;
	return true;
}

bool TVNVORN_ClanStatsScreenHandler::Activate()
{
	if (!PrivInit())
		return false;
	// The page starts hidden and stays so until ReceiveClanStats has rows to show.
	Hide(true);
	return true;
}

void TVNVORN_ClanStatsScreenHandler::Hide(bool aHideFlag)
{
	if (myGui)
		myGui->SetAllWidgetsState(aHideFlag ? QG_Widget::STATE_HIDDEN : QG_Widget::STATE_NORMAL);
	myHiddenFlag = aHideFlag;
}

// Returns true whether or not a tab was pressed. Without widgets or a living pop-up there is
// nothing to switch, so the event is passed over.
bool TVNVORN_ClanStatsScreenHandler::HandleEvent(QG_Event& anEvent)
{
	TVNVORN_ClanPopUpScreenHandler* popUp = TVNVORN_ClanPopUpScreenHandler::GetInstance();
	if (!myWidgetsFlag || !popUp)
		return true;
	if (locPressed(anEvent, myOverviewTab))
		popUp->ShowOverview();
	else if (locPressed(anEvent, myGuestbookTab))
		popUp->ShowGuestbook();
	else if (locPressed(anEvent, myMatchesTab))
		popUp->ShowMatchLog();
	return true;
}

void TVNVORN_ClanStatsScreenHandler::ReceiveClanInfo(const TVNVORN_ClanPopUpScreenHandler::ClanInfo& aClan)
{
	myClan = aClan;
	QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance();
	if (!tracker)
		return;
	tracker->GetClanStats(aClan.myClanId, this);
	// Replaces the id of the previous request: if clan 9 is handed over while the answer for 7 is
	// under way, the record of 7 no longer matches and is dropped.
	myAwaitedClan = aClan.myClanId;
}

void TVNVORN_ClanStatsScreenHandler::ReceiveClanStats(const ClanStats& aStats)
{
	const u32 clan = aStats.myValues[STAT_CLAN_ID];
	// The test for 0 is needed because ForgetAwaited sets the id to 0, which a record carrying
	// clan id 0 would otherwise match. An accepted answer leaves the id in place, so another
	// record for the same clan refills the lists.
	if (clan != myAwaitedClan || myAwaitedClan == 0)
	{
		QC_LOG("got stats data for wrong clan from server, wanted: %d, got: %d", s32(myAwaitedClan), s32(clan));
		return;
	}
	// The list pointers may still be null here, and PrivFill uses them unchecked.
	if (!myWidgetsFlag)
		return;
	PrivFill(aStats);
	Hide(false);
}

void TVNVORN_ClanStatsScreenHandler::PrivAdd(QG_MultiColumnTextList* aList, const char* aKey, const std::u16string& aValue)
{
	// The backslash parts the label from the value, giving the row its two columns.
	const std::u16string row = TVNVORN_OnlineText(myTexts, aKey) + std::u16string(u"\\") + aValue;
	(void)aList->AddItem(0, 0, row.c_str());
}

// Clears each list before adding to it, so a repeated record replaces the rows instead of doubling
// them. Rows are added in reading order. Matches lost are not in the record but computed as played
// minus won.
void TVNVORN_ClanStatsScreenHandler::PrivFill(const ClanStats& aStats)
{
	const u32* value = aStats.myValues;
	const u32 played = value[STAT_PLAYED];
	// Wherever the matches played divide, none counts as one.
	const u32 divisor = played ? played : 1;

	myMatches->Clear();
	// A clan that has played nothing gets no date row.
	if (played != 0)
		PrivAdd(myMatches, "myClanStats.lastMatchPlayed", DateText(value[STAT_LAST_MATCH]));
	PrivAdd(myMatches, "myClanStats.matchesPlayed", locSigned(played));
	PrivAdd(myMatches, "myClanStats.matchesWon", locSigned(value[STAT_WON]));
	PrivAdd(myMatches, "myClanStats.matchesLost", locSigned(played - value[STAT_WON]));
	PrivAdd(myMatches, "myClanStats.bestWinningStreak", locSigned(value[STAT_BEST_STREAK]));
	PrivAdd(myMatches, "myClanStats.currentWinningStreak", locSigned(value[STAT_CURRENT_STREAK]));
	// The position counts from 0 and is shown from 1, so 0 reads as 1. A stored -1 leaves the row
	// out.
	if (s32(value[STAT_LADDER_POSITION]) != -1)
		PrivAdd(myMatches, "myClanStats.currentLadderPosition", locSigned(value[STAT_LADDER_POSITION] + 1));
	// Widening the first operand makes the whole sum 64-bit, as three u32 times can exceed 32
	// bits. With 5400, 1800 and 0 seconds over 4 matches the average is 1800, shown as "00:30:00".
	const u64 timePlayed = u64(value[STAT_TIME_USA]) + value[STAT_TIME_USSR] + value[STAT_TIME_NATO];
	PrivAdd(myMatches, "myClanStats.avgMatchLength", DurationText(u32(timePlayed / divisor)));
	PrivAdd(myMatches, "myClanStats.dominationMatchesWon", locSigned(value[STAT_DOMINATION_WON]));
	PrivAdd(myMatches, "myClanStats.dominationMatchesLost",
		locSigned(value[STAT_DOMINATION_PLAYED] - value[STAT_DOMINATION_WON]));
	PrivAdd(myMatches, "myClanStats.dominationMatchesWonByTotalDomination", locSigned(value[STAT_TOTAL_DOMINATIONS]));
	PrivAdd(myMatches, "myClanStats.assaultMatchesWon", locSigned(value[STAT_ASSAULT_WON]));
	PrivAdd(myMatches, "myClanStats.assaultMatchesLost", locSigned(value[STAT_ASSAULT_PLAYED] - value[STAT_ASSAULT_WON]));
	PrivAdd(myMatches, "myClanStats.assaultMatchesPerfectsDefends", locSigned(value[STAT_PERFECT_DEFENCES]));
	PrivAdd(myMatches, "myClanStats.towMatchesWon", locSigned(value[STAT_TOW_WON]));
	PrivAdd(myMatches, "myClanStats.towMatchesLost", locSigned(value[STAT_TOW_PLAYED] - value[STAT_TOW_WON]));
	PrivAdd(myMatches, "myClanStats.towMatchesPerfectPushes", locSigned(value[STAT_PERFECT_PUSHES]));

	myScoreboard->Clear();
	PrivAdd(myScoreboard, "myClanStats.totalScore", locSigned(value[STAT_TOTAL_SCORE]));
	char average[32];
	// Divides as double and rounds to the nearest whole number: 500 points in 3 matches show as
	// 167.
	std::snprintf(average, sizeof(average), "%.0f", double(value[STAT_TOTAL_SCORE]) / double(divisor));
	PrivAdd(myScoreboard, "myClanStats.avgScore", locWide(average));
	// myValue holds an index into the record, not the score itself; the loop below looks the score
	// up. The table's order is the order of the rows.
	const struct
	{
		const char* myKey;
		u32 myValue;
	} scores[] = {{"myClanStats.highestScoreInAMatch", STAT_HIGHEST_SCORE},
		{"myClanStats.scoreByDamagingEnemies", STAT_SCORE_DAMAGING}, {"myClanStats.scoreByRepairing", STAT_SCORE_REPAIRING},
		{"myClanStats.scoreByTacticalAid", STAT_SCORE_TACTICAL_AID}, {"myClanStats.scoreByFortifying", STAT_SCORE_FORTIFYING},
		{"myClanStats.scoreByInfantry", STAT_SCORE_INFANTRY}, {"myClanStats.scoreByAir", STAT_SCORE_AIR},
		{"myClanStats.scoreByArmor", STAT_SCORE_ARMOR}, {"myClanStats.scoreBySupport", STAT_SCORE_SUPPORT},
		{"myClanStats.highestScoreAsInfantry", STAT_HIGHEST_INFANTRY}, {"myClanStats.highestScoreAsAir", STAT_HIGHEST_AIR},
		{"myClanStats.highestScoreAsArmor", STAT_HIGHEST_ARMOR}, {"myClanStats.highestScoreAsSupport", STAT_HIGHEST_SUPPORT}};
	for (const auto& score : scores)
		PrivAdd(myScoreboard, score.myKey, locSigned(value[score.myValue]));

	myMisc->Clear();
	// Integer division drops the fraction, unlike the average score: 500 units in 3 matches show
	// as 166.
	PrivAdd(myMisc, "myClanStats.avgNumberOfUnitsKilledInAMatch", locSigned(value[STAT_UNITS_KILLED] / divisor));
	PrivAdd(myMisc, "myClanStats.avgNumberOfUnitsLostInAMatch", locSigned(value[STAT_UNITS_LOST] / divisor));
	PrivAdd(myMisc, "myClanStats.numberOfNukesDeployed", locSigned(value[STAT_NUKES]));
	PrivAdd(myMisc, "myClanStats.numberOfTacticalAidCriticalHits", locSigned(value[STAT_CRITICAL_HITS]));
	PrivAdd(myMisc, "myClanStats.timePlayedAsUSA", DurationText(value[STAT_TIME_USA]));
	PrivAdd(myMisc, "myClanStats.timePlayedAsUSSR", DurationText(value[STAT_TIME_USSR]));
	PrivAdd(myMisc, "myClanStats.timePlayedAsNATO", DurationText(value[STAT_TIME_NATO]));
}
