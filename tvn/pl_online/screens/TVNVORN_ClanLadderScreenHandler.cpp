/*
 * Adds the clan side to the ladder page of TVNVORN_LadderScreen: which lists are filled, which
 * requests are sent and what a row stands for. A page is asked for from the server tracker and a
 * name search from the messaging; both answer through the Receive and NoMore methods here. Every
 * row carries its clan id as data. mySelectedClan is the one selection shared by the ladder and
 * the winning-streak list, so a click in one list clears the mark in the other.
 */
#include "TVNVORN_ClanLadderScreenHandler.h"

#include "QG_Button.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_MultiColumnTextList.h"
#include "QVH_ClanBriefInfo.h"
#include "QVH_Messaging.h"
#include "QVH_Profile.h"
#include "QVH_ServerTracker.h"

#include <string>

std::u16string TVNVORN_ClanLadderScreenHandler::ourPageTemplate;
TVNVORN_ClanLadderScreenHandler* TVNVORN_ClanLadderScreenHandler::ourInstance = nullptr;

namespace
{
	const QVH_Profile* locOwnProfile()
	{
		// Null without messaging or without a profile; each caller then goes on as if the player
		// had no clan.
		QVH_Messaging* messaging = QVH_Messaging::GetInstance();
		return messaging ? messaging->GetOwnProfile() : nullptr;
	}
} // namespace

TVNVORN_ClanLadderScreenHandler::TVNVORN_ClanLadderScreenHandler(QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aTexts)
	: TVNVORN_LadderScreen(aManager, aSession, aTexts,
		  Names{"VornholdClanLadder_WIP", "myTextInput_Clan", 31, "myButton_ClanPosition", false}, ourPageTemplate)
{
	ourInstance = this;
}

TVNVORN_ClanLadderScreenHandler::~TVNVORN_ClanLadderScreenHandler()
{
	// Both services were given this object as listener and must not keep it after its end.
	if (QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance())
		tracker->ClearClanLadderListener(this);
	if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
		messaging->RemoveClanSearchListener(this);
	if (ourInstance == this)
		ourInstance = nullptr;
}

void TVNVORN_ClanLadderScreenHandler::PrivSetColumns()
{
	myList->SetColumnType(0, QG_MultiColumnTextList::COLUMN_NUMBER, QG_MultiColumnTextList::ALIGN_LEFT_MARGIN);
	myList->SetColumnType(1, QG_MultiColumnTextList::COLUMN_NUMBER, QG_MultiColumnTextList::ALIGN_LEFT_MARGIN);
	myList->SetColumnType(2, QG_MultiColumnTextList::COLUMN_TEXT, QG_MultiColumnTextList::ALIGN_LEFT);
	// This list is optional: the methods that use it test for null, and the ladder works without
	// it.
	myStreakList = myGui->GetWidget<QG_MultiColumnTextList>("myMultiColumnTextList_WinningStreak", false);
}

bool TVNVORN_ClanLadderScreenHandler::PrivHandleOwnEvent(QG_Event& anEvent)
{
	if (myStreakList && anEvent.myWidgetId == myStreakList->GetId() && (anEvent.myFlags & QG_Event::FLAG_BUTTON_DOWN)
		&& !(anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN))
	{
		(void)myList->SetSelectedIndex(-1);
		const s32 row = myStreakList->GetSelectedIndex();
		// A click that hits no row keeps the clan chosen before.
		if (row >= 0)
			mySelectedClan = u32(myStreakList->GetItemData(row));
		return true;
	}
	return false;
}

void TVNVORN_ClanLadderScreenHandler::PrivOnShown()
{
	const QVH_Profile* own = locOwnProfile();
	// A clan asked for by id, without a place, is requested again at each showing. Otherwise only
	// the first showing asks for a page, around the player's own clan, or with id 0 when there is
	// none.
	if (myRequestedId != 0 && myRequestedPlace == 0)
		RequestPage(0, myRequestedId);
	else if (!myShownOnceFlag)
	{
		myRequestedId = own ? own->myClanId : 0;
		RequestPage(0, myRequestedId);
	}
	myShownOnceFlag = true;
	// Depends on the rank and not on the clan id: a player whose clan rank is 0 gets no use of the
	// own-position button.
	myOwnClanFlag = own && own->myClanRank != 0;
	PrivSetEnabled(myOwnButton, myOwnClanFlag);
	PrivSetEnabled(myGoButton, PrivHasText(myPlaceInput) || PrivHasText(myNameInput));
	mySelectedClan = 0;
}

u32 TVNVORN_ClanLadderScreenHandler::PrivOwnId() const
{
	const QVH_Profile* own = locOwnProfile();
	return own ? own->myClanId : 0;
}

bool TVNVORN_ClanLadderScreenHandler::PrivSend(u32 aPlace, u32 anId)
{
	// The answer arrives row by row in ReceiveClanLadderEntry and closes with
	// ReceiveClanLadderEnd.
	QVH_ServerTracker::GetInstance()->GetClanLadder(aPlace, anId, this);
	return true;
}

void TVNVORN_ClanLadderScreenHandler::PrivForgetPage()
{
	myList->Clear();
	mySelectedClan = 0;
}

void TVNVORN_ClanLadderScreenHandler::PrivStartSearch(const std::u16string& aName)
{
	myList->Clear();
	// The selected row went with the list, and the view button must not open a clan that is no
	// longer shown.
	mySelectedClan = 0;
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	if (!messaging)
	{
		// With nobody to ask, no end of search will ever be reported, so the running state is
		// taken back here.
		myRunningFlag = false;
		mySearchingFlag = false;
		return;
	}
	messaging->FindClans(aName.c_str(), 1, this);
}

void TVNVORN_ClanLadderScreenHandler::ReceiveMatchingClan(const QVH_ClanBriefInfo& aClan)
{
	PrivSearchMatch(aClan.myClanId);
}

void TVNVORN_ClanLadderScreenHandler::NoMoreMatchingClansFound(bool)
{
	PrivSearchEnd("myClanStrings.NotFound");
}

void TVNVORN_ClanLadderScreenHandler::ReceiveClanLadderEntry(u32 aPlace, u32 aTotal, u32 aScore, const LadderEntry& anEntry)
{
	if (!myWidgetsFlag || !PrivAcceptPlace(aPlace, aTotal))
		return;
	// Place, score and name, in the order of the column types set in PrivSetColumns; the backslash
	// separates the columns.
	const std::u16string row = TVNVORN_LadderScreen::Number(s64(aPlace)) + u"\\" + TVNVORN_LadderScreen::Number(s64(aScore)) + u"\\"
		+ PrivCleanName(anEntry.myName.GetText());
	(void)myList->AddItem(0xFFFFFFFFu, intptr_t(anEntry.myClanId), row.c_str());
}

void TVNVORN_ClanLadderScreenHandler::ReceiveClanLadderEnd()
{
	if (myWidgetsFlag)
		PrivEndPage();
}

void TVNVORN_ClanLadderScreenHandler::ReceiveWinningStreaks(const std::vector<WinningStreak>& someStreaks)
{
	if (!myStreakList)
		return;
	myStreakList->Clear();
	s32 number = 0;
	for (const WinningStreak& streak : someStreaks)
	{
		// Tested before the number is raised, so the rows run from 1 to PAGE_PLACES and further
		// streaks are left out.
		if (u32(number) >= PAGE_PLACES)
			break;
		// Going through s32 keeps the sign: 0xFFFFFFFF is shown as -1.
		const std::u16string row = TVNVORN_LadderScreen::Number(s64(++number)) + u"\\" + TVNVORN_LadderScreen::Number(s64(s32(streak.myStreak)))
			+ u"\\" + PrivCleanName(streak.myName.GetText());
		(void)myStreakList->AddItem(0xFFFFFFFFu, intptr_t(streak.myClanId), row.c_str());
	}
}

u32 TVNVORN_ClanLadderScreenHandler::PrivRowId(s32 aRow) const
{
	return u32(myList->GetItemData(aRow));
}

void TVNVORN_ClanLadderScreenHandler::PrivOpenRow(s32 aRow)
{
	// Without a ladder row the remembered clan is opened, which is how a clan picked in the streak
	// list is reached.
	const u32 clan = aRow >= 0 ? PrivRowId(aRow) : mySelectedClan;
	OpenClan(clan);
}

void TVNVORN_ClanLadderScreenHandler::PrivOnListClick(s32 aRow)
{
	if (myStreakList)
		(void)myStreakList->SetSelectedIndex(-1);
	mySelectedClan = PrivRowId(aRow);
}

void TVNVORN_ClanLadderScreenHandler::PrivOnChosen(s32)
{
	// When the page was asked for by clan, that clan becomes the selection; for a page asked for
	// by place the id is 0 and the selection stays.
	if (myRequestedId != 0)
		mySelectedClan = myRequestedId;
}

void TVNVORN_ClanLadderScreenHandler::PrivMissingRow()
{
	PrivShowError(myRequestedId == PrivOwnId() ? "myLadder.YourClanNotInLadder" : "myLadder.ClanNotInLadder");
	// Only noted here; PrivBeforeButtons acts on it later and replaces the missing page with the
	// top of the ladder.
	myNotFoundFlag = true;
}

void TVNVORN_ClanLadderScreenHandler::PrivBeforeButtons()
{
	if (!myNotFoundFlag)
		return;
	// Cleared before the request, so one missing clan leads to one request for the page from place
	// 1.
	myNotFoundFlag = false;
	RequestPage(1, 0);
}

void TVNVORN_ClanLadderScreenHandler::PrivUpdateButtons()
{
	// Once something was typed Go stays enabled.
	if (PrivHasText(myPlaceInput) || PrivHasText(myNameInput))
		PrivSetEnabled(myGoButton, true);
	PrivSetEnabled(myTopButton, true);
	PrivSetEnabled(myOwnButton, myOwnClanFlag);
	// NO_PLACE means that no place is shown, and then neither direction is offered. With places 21
	// to 40 of 95 both are; a page starting at 1 has no previous one, and a page ending at 95 has
	// no next one.
	const bool rows = myLowest != NO_PLACE;
	PrivSetEnabled(myNextButton, rows && myHighest < myTotal);
	PrivSetEnabled(myPreviousButton, rows && myLowest > 1);
	// Clan id 0 stands for no selection, whichever of the two lists it would come from.
	PrivSetEnabled(myViewButton, mySelectedClan != 0);
}
