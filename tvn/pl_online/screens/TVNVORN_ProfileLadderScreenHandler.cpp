/*
 * Requests pages of the player ladder from QVH_ServerTracker and turns each accepted answer into
 * list rows. PrivSend stores the id of its request, and ReceivePlayerLadder takes only a page that
 * carries it. A search by name goes through QVH_Messaging instead and reports back through the two
 * search callbacks. The item data of the rows are plain pointers to profiles owned by
 * myRowProfiles, so list and vector must be filled and emptied together.
 */
#include "TVNVORN_ProfileLadderScreenHandler.h"

#include "PLVORN_Client.h"
#include "QG_Button.h"
#include "QG_EditableText.h"
#include "QG_MultiColumnTextList.h"
#include "QVH_Messaging.h"
#include "QVH_Profile.h"
#include "QVH_ServerTracker.h"
#include "TVNVORN_Template.h"

#include <string>

std::u16string TVNVORN_ProfileLadderScreenHandler::ourPageTemplate;
TVNVORN_ProfileLadderScreenHandler* TVNVORN_ProfileLadderScreenHandler::ourInstance = nullptr;

TVNVORN_ProfileLadderScreenHandler::TVNVORN_ProfileLadderScreenHandler(
	QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aTexts)
	: TVNVORN_LadderScreen(aManager, aSession, aTexts,
		  Names{"VornholdProfileLadder_WIP", "myTextInput_Player", 24, "myButton_PlayerPosition", true}, ourPageTemplate)
{
	ourInstance = this;
}

TVNVORN_ProfileLadderScreenHandler::~TVNVORN_ProfileLadderScreenHandler()
{
	// Tracker and messaging were both given this object as a listener, so both have to let go of
	// it before it is destroyed.
	if (QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance())
		tracker->RemovePlayerLadderListener(this);
	if (mySearchingFlag)
		if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
			messaging->CancelProfileSearch();
	if (ourInstance == this)
		ourInstance = nullptr;
}

void TVNVORN_ProfileLadderScreenHandler::PrivSetColumns()
{
	// The column order must match the row text built in ReceivePlayerLadder: place, score, rank
	// icon, name.
	myList->SetColumnType(0, QG_MultiColumnTextList::COLUMN_NUMBER, QG_MultiColumnTextList::ALIGN_LEFT_MARGIN);
	myList->SetColumnType(1, QG_MultiColumnTextList::COLUMN_NUMBER, QG_MultiColumnTextList::ALIGN_LEFT_MARGIN);
	myList->SetColumnType(2, QG_MultiColumnTextList::COLUMN_TEXTURE, QG_MultiColumnTextList::ALIGN_RIGHT);
	myList->SetColumnType(3, QG_MultiColumnTextList::COLUMN_TEXT, QG_MultiColumnTextList::ALIGN_LEFT);
}

u32 TVNVORN_ProfileLadderScreenHandler::PrivOwnId() const
{
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	const QVH_Profile* own = messaging ? messaging->GetOwnProfile() : nullptr;
	// 0 stands for an own profile that is not known, either without messaging or before it has
	// one.
	return own ? own->myProfileId : 0;
}

void TVNVORN_ProfileLadderScreenHandler::PrivOnShown()
{
	// Later showings ask again only when the last request was for a profile: with place 0 and id
	// 77 the page is fetched anew, with place 101 it is left as it is.
	if ((myRequestedId == 0 || myRequestedPlace != 0) && myShownOnceFlag)
		return;
	if (!myShownOnceFlag)
	{
		myRequestedPlace = 0;
		myRequestedId = PrivOwnId();
	}
	myShownOnceFlag = true;
	RequestPage(0, myRequestedId);
}

bool TVNVORN_ProfileLadderScreenHandler::PrivSend(u32 aPlace, u32 anId)
{
	// The id is stored before the request goes out, so even an answer given during the call would
	// match.
	myLastRequestId = QVH_ServerTracker::NextPlayerLadderRequestId();
	QVH_ServerTracker::GetInstance()->GetPlayerLadder(this, aPlace, myLastRequestId, anId, PAGE_PLACES);
	return true;
}

void TVNVORN_ProfileLadderScreenHandler::PrivClearRows()
{
	// The list goes first, because its rows point to the profiles that the second line frees.
	myList->Clear();
	myRowProfiles.clear();
}

void TVNVORN_ProfileLadderScreenHandler::PrivForgetPage()
{
	// The rows go when the new page's first row comes.
	myClearOnNextRowFlag = true;
	// No paging from a page that is being replaced; PrivAfterLabel sets both flags again.
	myPreviousPageFlag = false;
	myNextPageFlag = false;
}

void TVNVORN_ProfileLadderScreenHandler::PrivStartSearch(const std::u16string& aName)
{
	myPreviousPageFlag = false;
	myNextPageFlag = false;
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	// Nobody would report an end to this search, so both flags are cleared here instead of leaving
	// the screen waiting.
	if (!messaging)
	{
		myRunningFlag = false;
		mySearchingFlag = false;
		return;
	}
	// One match is enough, as only a single profile id is needed to go on.
	messaging->FindProfiles(aName.c_str(), 1, this);
}

void TVNVORN_ProfileLadderScreenHandler::PrivNoSearch()
{
	PrivShowError("myLadder.NoSearch");
}

void TVNVORN_ProfileLadderScreenHandler::ReceiveMatchingProfile(const QVH_Profile& aProfile)
{
	PrivSearchMatch(aProfile.myProfileId);
}

void TVNVORN_ProfileLadderScreenHandler::NoMoreMatchingProfilesFound(bool)
{
	PrivSearchEnd("myLadder.NotFound");
}

void TVNVORN_ProfileLadderScreenHandler::ReceivePlayerLadder(const Page& aPage)
{
	// Besides answers to older requests, this drops a page that comes after PrivOpenRow has ended
	// the request.
	if (!myWidgetsFlag || aPage.myRequestId != myLastRequestId || !myRunningFlag)
		return;
	u32 place = aPage.myFirstPlace;
	for (const Page::Entry& entry : aPage.myEntries)
	{
		// The place advances before an entry can be skipped: a page from 101 whose second entry
		// has no profile shows rows 101 and 103.
		const u32 at = place++;
		if (!PrivAcceptPlace(at, aPage.myTotal))
			break;
		// A place whose profile record never came keeps its number, no row.
		if (entry.myProfile.myProfileId == Page::NO_PROFILE)
			continue;
		// The clearing that PrivForgetPage put off happens once, at the first row. It must come
		// before the new profile is stored, or that profile would be freed with the old ones.
		if (myClearOnNextRowFlag)
		{
			PrivClearRows();
			myClearOnNextRowFlag = false;
		}
		const char* icon = mySession ? mySession->GetRankIcon(entry.myProfile.myRank) : "";
		std::u16string row = TVNVORN_LadderScreen::Number(s64(at)) + u"\\" + TVNVORN_LadderScreen::Number(s64(entry.myScore)) + u"\\";
		// The icon name is widened byte by byte; the step through u8 keeps bytes above 127 from
		// turning into large values by sign extension.
		for (const char* c = icon ? icon : ""; *c; ++c)
			row.push_back(char16_t(u8(*c)));
		row += u"\\" + PrivCleanName(entry.myProfile.myName.GetText());
		// The row gets the address of this copy. Each copy is allocated on its own, so the address
		// holds when the vector grows.
		myRowProfiles.push_back(std::make_unique<QVH_Profile>(entry.myProfile));
		(void)myList->AddItem(0xFFFFFFFFu, intptr_t(myRowProfiles.back().get()), row.c_str());
	}
	PrivEndPage();
}

u32 TVNVORN_ProfileLadderScreenHandler::PrivRowId(s32 aRow) const
{
	// The item data is the pointer stored by ReceivePlayerLadder, valid until PrivClearRows.
	const QVH_Profile* profile = reinterpret_cast<const QVH_Profile*>(myList->GetItemData(aRow));
	return profile ? profile->myProfileId : 0;
}

void TVNVORN_ProfileLadderScreenHandler::PrivOpenRow(s32 aRow)
{
	const QVH_Profile* profile = reinterpret_cast<const QVH_Profile*>(myList->GetItemData(aRow));
	if (!profile)
		return;
	// The page request is given up before the pop-up opens: the listener is removed, and with the
	// running flag off a late page is ignored.
	if (QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance())
		tracker->RemovePlayerLadderListener(this);
	myRunningFlag = false;
	if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
	{
		QVH_Profile cached;
		// A profile already in the cache is left alone. Otherwise the name is requested and the
		// row's copy serves as the profile until then.
		if (!messaging->GetProfile(profile->myProfileId, cached))
		{
			messaging->RequestProfileName(profile->myProfileId, true);
			messaging->SetUpdatedProfileInfo(*profile);
		}
	}
	OpenProfile(profile->myProfileId);
}

void TVNVORN_ProfileLadderScreenHandler::PrivMissingRow()
{
	// The player's own absence has a text of its own, which needs no name.
	if (myRequestedId == PrivOwnId())
	{
		PrivShowError("myLadder.PlayerNotInLadder");
		return;
	}
	std::u16string name;
	QVH_Profile cached;
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	// The name stays empty when the profile is not in the cache; the message is shown all the
	// same.
	if (messaging && messaging->GetProfile(myRequestedId, cached))
		name = PrivCleanName(cached.myName.GetText());
	PrivShowError("myLadder.ProfileNotInLadder", {{u"__PLAYERNAME__", name.c_str()}});
}

void TVNVORN_ProfileLadderScreenHandler::PrivAfterPage()
{
	// Place 0, used when asking by profile, always passes. Asking for place 5000 in a ladder of
	// 1200 goes on to the message with both numbers.
	if (myTotal >= myRequestedPlace)
		return;
	// Both strings are kept in locals because the replacement list holds only pointers to their
	// characters.
	const std::u16string asked = TVNVORN_LadderScreen::Number(s64(myRequestedPlace));
	const std::u16string total = TVNVORN_LadderScreen::Number(s64(myTotal));
	PrivShowError("myLadder.NotEnoughPos", {{u"__REQUESTEDPOS__", asked.c_str()}, {u"__NUMPOS__", total.c_str()}});
	myPlaceInput->Clear();
}

void TVNVORN_ProfileLadderScreenHandler::PrivAfterLabel(u32 aPageIndex)
{
	// The page index counts from 0, so the first page has no previous one.
	myPreviousPageFlag = aPageIndex > 0;
	myNextPageFlag = aPageIndex < myTotal / PAGE_PLACES;
}

void TVNVORN_ProfileLadderScreenHandler::PrivUpdateButtons()
{
	// These three can be used whatever page is shown; only the paging buttons depend on the flags.
	PrivSetEnabled(myGoButton, true);
	PrivSetEnabled(myTopButton, true);
	PrivSetEnabled(myOwnButton, true);
	PrivSetEnabled(myPreviousButton, myPreviousPageFlag);
	PrivSetEnabled(myNextButton, myNextPageFlag);
}
