/*
 * Fills and drives the list of a clan's matches. A clan handed to ReceiveClanInfo sends a listing
 * request under a fresh id, the tracker answers through ReceiveClanMatchListing, and the rows
 * built there carry the match ids that ViewDetails passes on to the details pop-up. An answer is
 * taken only while its id equals myRequestId. Activate has to find the widgets through PrivInit
 * before listings or events have any effect.
 */
#include "TVNVORN_ClanMatchLogScreenHandler.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_MultiColumnTextList.h"
#include "QVH_Messaging.h"
#include "QVH_ServerTracker.h"
#include "TVNVORN_ClanMatchLogPopupScreenHandler.h"
#include "TVNVORN_ClanStatsScreenHandler.h"
#include "TVNVORN_CommunityPage.h"
#include "TVNVORN_PlayerText.h"

#include <string>

TVNVORN_ClanMatchLogScreenHandler* TVNVORN_ClanMatchLogScreenHandler::ourInstance = nullptr;

namespace
{
	const u32 locOpaqueBlack = 0xFF000000u;

	bool locPressed(const QG_Event& anEvent, const QG_Widget* aWidget)
	{
		return aWidget && (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN) && anEvent.myWidgetId == aWidget->GetId();
	}
} // namespace

TVNVORN_ClanMatchLogScreenHandler::TVNVORN_ClanMatchLogScreenHandler(
	QG_Manager* aManager, PLVORN_Client* aSession, const Ice*, const Ice* aTexts)
	: QG_Handler(aManager, "VornholdClanMatches_WIP")
	, mySession(aSession)
	, myTexts(aTexts)
	, myDetails(std::make_unique<TVNVORN_ClanMatchLogPopupScreenHandler>(aManager, aSession, aTexts))
{
	myClan.Clear();
	ourInstance = this;
}

TVNVORN_ClanMatchLogScreenHandler::~TVNVORN_ClanMatchLogScreenHandler()
{
	// The tracker was given this object as a listener, so it has to let go of it before the object
	// is gone.
	if (QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance())
		tracker->RemoveClanMatchHistoryListener(this);
	myDetails.reset();
	// A newer instance would have replaced the pointer and must keep it.
	if (ourInstance == this)
		ourInstance = nullptr;
}

// myWidgetsFlag is set only after the last lookup succeeded, so a failed attempt is repeated in
// full at the next Activate, and code that has tested the flag can use the widget pointers
// directly.
bool TVNVORN_ClanMatchLogScreenHandler::PrivInit()
{
	if (myWidgetsFlag)
		return true;
	if (!myGui)
		return false;
	if (!(myList = myGui->GetWidget<QG_MultiColumnTextList>("myMultiColumn_ClanMatches", true)))
	{
		QC_LOG("Failed to find widget '%s'", "myMultiColumn_ClanMatches");
		return false;
	}
	// Parallel arrays: the widget named buttons[i] is stored through widgets[i], so both need the
	// same order and length.
	const char* const buttons[] = {"myTab_Overview", "myTab_Guestbook", "myTab_Stats", "myButton_ViewDetails"};
	QG_Button** widgets[] = {&myOverviewTab, &myGuestbookTab, &myStatsTab, &myViewButton};
	for (size_t index = 0; index < std::size(buttons); ++index)
		if (!(*widgets[index] = myGui->GetWidget<QG_Button>(buttons[index], true)))
		{
			QC_LOG("Failed to find widget '%s'", buttons[index]);
			return false;
		}
	myWidgetsFlag = true;
	return true;
}

bool TVNVORN_ClanMatchLogScreenHandler::Activate()
{
	if (!PrivInit())
		return false;
	// An activated page stays invisible until ReceiveClanInfo hands it a clan.
	Hide(true);
	return true;
}

bool TVNVORN_ClanMatchLogScreenHandler::Deactivate()
{
	if (QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance())
		tracker->RemoveClanMatchHistoryListener(this);
	return true;
}

bool TVNVORN_ClanMatchLogScreenHandler::Update()
{
	if (myWidgetsFlag && !myHiddenFlag)
		myViewButton->SetState(myList->GetSelectedIndex() < 0 ? QG_Widget::STATE_DISABLED : QG_Widget::STATE_NORMAL);
	return true;
}

void TVNVORN_ClanMatchLogScreenHandler::Hide(bool aHideFlag)
{
	if (myGui)
		myGui->SetAllWidgetsState(aHideFlag ? QG_Widget::STATE_HIDDEN : QG_Widget::STATE_NORMAL);
	myHiddenFlag = aHideFlag;
}

void TVNVORN_ClanMatchLogScreenHandler::ReceiveClanInfo(const TVNVORN_ClanPopUpScreenHandler::ClanInfo& aClan)
{
	myClan = aClan;
	// Raising the id first makes a pending answer stale: with request 4 under way the id becomes
	// 5, and the listing that comes back with 4 is dropped.
	++myRequestId;
	// The old rows stay in the list until the first matching answer arrives.
	myClearOnAnswerFlag = true;
	if (QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance())
		tracker->GetClanMatchListing(aClan.myClanId, myRequestId, this);
	Hide(false);
}

void TVNVORN_ClanMatchLogScreenHandler::ReceiveClanMatchListing(const QVH_ClanMatchHistoryProtocol::GetListingRsp& aListing)
{
	const QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	if (aListing.myRequestId != myRequestId || !myWidgetsFlag)
		return;
	// Only the first answer to a request clears the list; a further one with the same id adds its
	// rows below.
	if (myClearOnAnswerFlag)
	{
		myList->Clear();
		myClearOnAnswerFlag = false;
	}
	const std::u16string deleted = TVNVORN_OnlineText(myTexts, "myClanMatchLogStrings.clanDeleted");
	// Without the messaging service, or when it knows no name for the id, the clan counts as
	// deleted.
	auto clanName = [messaging, &deleted](u32 aClanId) {
		QC_StaticLocString<QVH_Messaging::CLAN_NAME_CAPACITY> name;
		if (!messaging || !messaging->GetClanName(aClanId, name))
			return deleted;
		return TVNVORN_PlayerText::Cell(name.GetText());
	};
	for (const QVH_ClanMatchHistoryProtocol::ListingEntry& entry : aListing.myEntries)
	{
		// Backslashes part the four columns: date\winner\loser\map. The match id travels as item
		// data and is what ViewDetails reads back.
		const std::u16string row = TVNVORN_ClanStatsScreenHandler::DateText(entry.myDatePlayed) + u"\\"
			+ clanName(entry.myWinnerClanId) + u"\\" + clanName(entry.myLoserClanId) + u"\\"
			+ TVNVORN_PlayerText::Cell(entry.myMapName.GetText());
		(void)myList->AddItem(locOpaqueBlack, intptr_t(entry.myMatchId), row.c_str());
	}
}

void TVNVORN_ClanMatchLogScreenHandler::ViewDetails()
{
	if (!myList || !myDetails)
		return;
	const s32 row = myList->GetSelectedIndex();
	if (row >= 0 && row < myList->GetItemCount())
		myDetails->RequestDetails(u32(myList->GetItemData(row)));
}

bool TVNVORN_ClanMatchLogScreenHandler::HandleEvent(QG_Event& anEvent)
{
	TVNVORN_ClanPopUpScreenHandler* popUp = TVNVORN_ClanPopUpScreenHandler::GetInstance();
	if (!myWidgetsFlag)
		return true;
	if (locPressed(anEvent, myOverviewTab) && popUp)
		popUp->ShowOverview();
	else if (locPressed(anEvent, myGuestbookTab) && popUp)
		popUp->ShowGuestbook();
	else if (locPressed(anEvent, myStatsTab) && popUp)
		popUp->ShowStats();
	else if (locPressed(anEvent, myViewButton))
		ViewDetails();
	else if (anEvent.myWidgetId == myList->GetId() && (anEvent.myFlags & QG_Event::FLAG_BUTTON_DOWN)
		&& !(anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN))
	{
		// The first press on a row only arms myClicks; a second quick one on the same row makes
		// Click return true.
		const s32 row = myList->GetSelectedIndex();
		if (row >= 0 && myClicks.Click(u32(row)))
		{
			// A third quick press starts a new pair.
			myClicks.myClickedFlag = false;
			ViewDetails();
		}
	}
	return true;
}

