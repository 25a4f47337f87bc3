/*
 * Runs the clan wars page: it requests a listing, keeps the received entries in two vectors and
 * draws the complete ones as scored rows. Entries whose clan name or contact profile is not cached
 * go to myWaiting, and the clan and profile callbacks move them to myShown once both are there.
 * Rows carry indices into myShown, so a change to that vector has to be followed by PrivRebuild.
 * Buttons, details and picture are all derived from the selected row. PrivInit must have found the
 * widgets before the list can be drawn, and the hidden flag keeps background updates from making
 * widgets visible.
 */
#include "TVNVORN_ClanWarsScreenHandler.h"

#include "TVNVORN_ClanMatchChallengeHandler.h"
#include "TVNVORN_MatchLobbyScreenHandler.h"
#include "Ice.h"
#include "QC_Debug.h"
#include "QG_Button.h"
#include "QG_ComboBox.h"
#include "QG_ContextMenu.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_MultiColumnTextList.h"
#include "QG_TextList.h"
#include "QVH_ClanBriefInfo.h"
#include "QVH_ClanColosseumListing.h"
#include "QVH_ClanInfo.h"
#include "QVH_Clock.h"
#include "QVH_Messaging.h"
#include "QVH_PCCCache.h"
#include "QVH_Profile.h"
#include "TVNVORN_ClanWarsScore.h"
#include "TVNVORN_ClanWarsSignupScreenHandler.h"
#include "TVNVORN_CommunityPage.h"
#include "TVNVORN_ContactsScreenHandler.h"
#include "TVNVORN_LadderScreen.h"
#include "TVNVORN_PlayerText.h"
#include "TVNVORN_Template.h"
#include "TVNVORN_VornholdMainScreenHandler.h"

#include <algorithm>
#include <cstdio>
#include <string>

TVNVORN_ClanWarsScreenHandler* TVNVORN_ClanWarsScreenHandler::ourInstance = nullptr;
TVNVORN_ClanWarsScreenHandler::Challenger TVNVORN_ClanWarsScreenHandler::ourChallenger;
TVNVORN_ClanWarsScreenHandler::LobbyBusyQuery TVNVORN_ClanWarsScreenHandler::ourLobbyBusy;

namespace
{
	// std::to_string yields plain ASCII digits here, so widening char by char is enough.
	std::u16string locNumber(u64 aValue)
	{
		std::u16string text;
		for (char digit : std::to_string(aValue))
			text.push_back(char16_t(digit));
		return text;
	}

	// Keeps the order of preference, because the score compares the two map lists position by
	// position. An empty result means that no map is preferred.
	std::vector<u64> locMaps(const QVH_ClanColosseumSettings& aSettings)
	{
		std::vector<u64> maps;
		for (s32 at = 0; at < aSettings.myWantedMaps.Count(); ++at)
			maps.push_back(aSettings.myWantedMaps[at]);
		return maps;
	}

	// Wanted maps beyond the cap are dropped.
	void locCapMaps(QVH_ClanColosseumSettings& aSettings)
	{
		if (aSettings.myWantedMaps.Count() <= TVNVORN_ClanWarsScreenHandler::MAX_WANTED_MAPS)
			return;
		// Working on a copy keeps the other settings and the order: of 40 wanted maps, the first
		// 32 stay.
		QVH_ClanColosseumSettings capped = aSettings;
		capped.myWantedMaps.RemoveAll();
		for (s32 at = 0; at < TVNVORN_ClanWarsScreenHandler::MAX_WANTED_MAPS; ++at)
			(void)capped.myWantedMaps.Add(aSettings.myWantedMaps[at]);
		aSettings = capped;
	}
} // namespace

TVNVORN_ClanWarsScreenHandler::TVNVORN_ClanWarsScreenHandler(QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aTexts)
	: QG_Handler(aManager, "VornholdClanWars_Search")
	, mySession(aSession)
	, myTexts(aTexts)
{
	myShown.reserve(100);
	ourInstance = this;
}

// The page is registered by raw pointer in several places, so each registration has to end here,
// before the object is gone. The instance pointer is cleared only if it still points to this page;
// a page made later keeps its own.
TVNVORN_ClanWarsScreenHandler::~TVNVORN_ClanWarsScreenHandler()
{
	QVH_PCCCache::RemoveContentReadyListener(this);
	PrivListen(false);
	if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
		messaging->RemoveClanColosseumListener(this);
	if (ourInstance == this)
		ourInstance = nullptr;
}

// Can be called again: after a success it returns at once, after a failure it searches for the
// widgets anew. myWidgetsFlag is set only at the very end, so the methods that test it never see a
// half-bound page.
bool TVNVORN_ClanWarsScreenHandler::PrivInit()
{
	if (myWidgetsFlag)
		return true;
	if (!myGui)
		return false;
	if (!TVNVORN_FindWidget(myGui, mySearchButton, "myButton_Search")
		|| !TVNVORN_FindWidget(myGui, mySignupButton, "myButton_Signup")
		|| !TVNVORN_FindWidget(myGui, myContactsButton, "myButton_Contacts")
		|| !TVNVORN_FindWidget(myGui, myMapDetailsButton, "myButton_MapDetails")
		|| !TVNVORN_FindWidget(myGui, myChallengeButton, "myButton_Challenge")
		|| !TVNVORN_FindWidget(myGui, myRefreshButton, "myButton_Refresh")
		|| !TVNVORN_FindWidget(myGui, myViewClanButton, "myButton_ViewClan")
		|| !TVNVORN_FindWidget(myGui, myDetails, "myTextList_Details")
		|| !TVNVORN_FindWidget(myGui, myPicture, "myPlate_ClanPicture")
		|| !TVNVORN_FindWidget(myGui, myList, "myMultiColumnTextList_ClanList")
		|| !TVNVORN_FindWidget(myGui, myLadderLabel, "myTextLabel_LadderPos")
		|| !TVNVORN_FindWidget(myGui, myProRulesLabel, "myTextLabel_ProRules"))
		return false;
	if (!mySearch.Find(*myGui))
		return false;
	// The four columns match the row text built in PrivRebuild: ladder place, clan, contact and
	// score. Changing the order here means changing it there too.
	myList->SetColumnType(0, QG_MultiColumnTextList::COLUMN_TEXT, QG_MultiColumnTextList::ALIGN_RIGHT_MARGIN);
	myList->SetColumnType(1, QG_MultiColumnTextList::COLUMN_TEXT, QG_MultiColumnTextList::ALIGN_LEFT_MARGIN);
	myList->SetColumnType(2, QG_MultiColumnTextList::COLUMN_TEXT, QG_MultiColumnTextList::ALIGN_LEFT_MARGIN);
	myList->SetColumnType(3, QG_MultiColumnTextList::COLUMN_NUMBER, QG_MultiColumnTextList::ALIGN_RIGHT_MARGIN);
	mySearch.Setup(myTexts);
	// The map details are shown first, the contacts panel on request.
	myMapDetailsButton->mySelectedFlag = true;
	myContactsButton->mySelectedFlag = false;
	PrivListen(true);
	myWidgetsFlag = true;
	return true;
}

void TVNVORN_ClanWarsScreenHandler::PrivListen(bool aFlag)
{
	// The compare with myListeningFlag keeps adding and removing paired, so a repeated call
	// neither registers the page twice nor removes it twice.
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	if (!messaging || aFlag == myListeningFlag)
		return;
	if (aFlag)
	{
		messaging->AddClanListener(this);
		messaging->AddProfileListener(this);
		// Starts from the current rank. With 0 instead, a demotion in the first profile update
		// would go unnoticed in ReceiveProfileUpdate.
		if (const QVH_Profile* own = messaging->GetOwnProfile())
			myLastRank = own->myClanRank;
	}
	else
	{
		messaging->RemoveClanListener(this);
		messaging->RemoveProfileListener(this);
	}
	myListeningFlag = aFlag;
}

bool TVNVORN_ClanWarsScreenHandler::Activate()
{
	if (!PrivInit())
		return false;
	// Activating only prepares the page; it stays hidden until Hide(false) is called.
	Hide(true);
	return true;
}

bool TVNVORN_ClanWarsScreenHandler::Deactivate()
{
	Hide(true);
	return true;
}

// Gives 0 for a player without a clan or without a known profile, so a test for rank 1 or 2 fails
// in both cases whatever rank the profile still holds.
u32 TVNVORN_ClanWarsScreenHandler::PrivOwnRank() const
{
	const QVH_Profile* own = TVNVORN_LocalProfile();
	return own && own->myClanId != 0 ? own->myClanRank : 0;
}

void TVNVORN_ClanWarsScreenHandler::Hide(bool aHideFlag)
{
	// Stored before the widget test, so the state is right even when there is nothing to draw yet.
	myHiddenFlag = aHideFlag;
	if (!myWidgetsFlag || !myGui)
		return;
	// Sets every widget of the page to one state. The steps that disable or hide single widgets
	// must therefore come after it, or they would be undone.
	myGui->SetAllWidgetsState(aHideFlag ? QG_Widget::STATE_HIDDEN : QG_Widget::STATE_NORMAL);
	if (aHideFlag)
		return;
	// Forced, so that opening the page fetches a fresh listing even right after the last request.
	RequestListing(true);
	const u32 rank = PrivOwnRank();
	if (rank != 1 && rank != 2)
		mySignupButton->SetState(QG_Widget::STATE_DISABLED);
	if (TVNVORN_ContactsScreenHandler* contacts = TVNVORN_ContactsScreenHandler::GetInstance())
		contacts->Hide(true);
	PrivShowMapDetails(true);
	mySearch.HideUnused(myProRulesLabel, myLadderLabel);
	PrivUpdateButtons();
	mySearch.GetMaps().EnsureDontCare();
}

// The map details and the contacts panel exclude each other, and the selected flags of the two
// buttons follow. While the page is hidden, the details and the picture stay hidden whichever
// panel is chosen.
void TVNVORN_ClanWarsScreenHandler::PrivShowMapDetails(bool aMapDetailsFlag)
{
	myMapDetailsButton->mySelectedFlag = aMapDetailsFlag;
	myContactsButton->mySelectedFlag = !aMapDetailsFlag;
	TVNVORN_ContactsScreenHandler* contacts = TVNVORN_ContactsScreenHandler::GetInstance();
	if (contacts && !aMapDetailsFlag)
		contacts->Hide(false);
	else if (contacts)
		contacts->Hide(true);
	for (QG_Widget* widget : {static_cast<QG_Widget*>(myDetails), myPicture})
		widget->SetState(aMapDetailsFlag && !myHiddenFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_HIDDEN);
	if (aMapDetailsFlag)
		PrivRefreshDetails();
}

void TVNVORN_ClanWarsScreenHandler::RequestListing(bool aForceFlag)
{
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	if (!messaging)
		return;
	const s64 now = QVH_Clock::Get().GetSeconds();
	// Whole seconds are compared: after a request at second 10, unforced ones at 10 and 11 are
	// dropped and one at 12 goes out. myRequestedFlag lets the first request through whatever the
	// clock says.
	if (!aForceFlag && myRequestedFlag && now <= myLastRequestTime + 1)
		return;
	if (myWidgetsFlag)
	{
		myList->Clear();
		myDetails->Clear();
		PrivShowPicture(nullptr);
	}
	// The counter is the id of the request. It changes before the request is sent, so replies to
	// earlier requests no longer match and cannot fill the lists just cleared.
	++myRequestCounter;
	myShown.clear();
	myWaiting.clear();
	messaging->GetClanColosseumListing(this, s32(myRequestCounter));
	myLastRequestTime = now;
	myRequestedFlag = true;
	PrivUpdateButtons();
}

// Needs both the clan name and the contact's profile in the cache. Only on success is the entry's
// offline flag written, and every status other than 1 counts as offline there.
bool TVNVORN_ClanWarsScreenHandler::PrivIsComplete(Entry& anEntry) const
{
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	if (!messaging)
		return false;
	QC_StaticLocString<QVH_Messaging::CLAN_NAME_CAPACITY> name;
	QVH_Profile contact;
	if (!messaging->GetClanName(u32(anEntry.myEntry.myClanId), name)
		|| !messaging->GetProfile(u32(anEntry.myEntry.myContactId), contact))
		return false;
	anEntry.myOfflineFlag = contact.myOnlineStatus != 1;
	return true;
}

void TVNVORN_ClanWarsScreenHandler::ReceiveClanColosseumListing(const QVH_ClanColosseumListing& aListing)
{
	// Id -1 marks an update rather than a reply: it brings new settings for entries already shown,
	// matched by clan and contact together. It adds no entries, and the rebuild recomputes the
	// scores.
	if (aListing.myListingId == -1)
	{
		for (s32 at = 0; at < aListing.myEntries.Count(); ++at)
			for (Entry& shown : myShown)
				if (shown.myEntry.myClanId == aListing.myEntries[at].myClanId
					&& shown.myEntry.myContactId == aListing.myEntries[at].myContactId)
				{
					shown.myEntry.mySettings = aListing.myEntries[at].mySettings;
					locCapMaps(shown.myEntry.mySettings);
				}
		PrivRebuild();
		return;
	}
	// A reply to a superseded request is ignored.
	if (aListing.myListingId != s32(myRequestCounter))
		return;
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	if (!messaging)
		return;
	// Has to be stored before PrivRebuild, since Score reads it for each row.
	myOwnRating = aListing.myOwnRating;
	for (s32 at = 0; at < aListing.myEntries.Count(); ++at)
	{
		// Shown and waiting entries count together, so 200 shown and 56 waiting already fill the
		// limit of 256. Further replies with the same id share that limit.
		if (myShown.size() + myWaiting.size() >= MAX_ENTRIES)
		{
			QC_LOG("clan wars listing holds %d entries, only %u kept", aListing.myEntries.Count(), u32(MAX_ENTRIES));
			break;
		}
		Entry entry;
		entry.myEntry = aListing.myEntries[at];
		// Cut before the entry is stored, which also bounds the map searches done for each score.
		locCapMaps(entry.myEntry.mySettings);
		QC_StaticLocString<QVH_Messaging::CLAN_NAME_CAPACITY> name;
		// Only what is missing is requested. The entry then waits until OnBriefClanInfoResponse or
		// ReceiveProfileUpdate finds it complete.
		if (!messaging->GetClanName(u32(entry.myEntry.myClanId), name))
			messaging->RequestBriefClanInfo(u32(entry.myEntry.myClanId));
		QVH_Profile contact;
		if (!messaging->GetProfile(u32(entry.myEntry.myContactId), contact))
			messaging->RequestProfileName(u32(entry.myEntry.myContactId), true);
		(PrivIsComplete(entry) ? myShown : myWaiting).push_back(entry);
	}
	PrivRebuild();
}

void TVNVORN_ClanWarsScreenHandler::PrivShowWaiting(
	const std::function<bool(const Entry&)>& aMatch, const std::function<void(Entry&)>& aMoved)
{
	bool movedFlag = false;
	// Erasing brings the next entry to the same index, so the index advances only when nothing was
	// moved. Appending to myShown can reallocate it, which invalidates pointers obtained from
	// PrivSelected.
	for (size_t at = 0; at < myWaiting.size();)
	{
		if (aMatch(myWaiting[at]) && PrivIsComplete(myWaiting[at]))
		{
			myShown.push_back(myWaiting[at]);
			if (aMoved)
				aMoved(myShown.back());
			myWaiting.erase(myWaiting.begin() + s64(at));
			movedFlag = true;
		}
		else
			++at;
	}
	if (movedFlag)
		PrivRebuild();
}

void TVNVORN_ClanWarsScreenHandler::PrivClanKnown(u32 aClanId)
{
	// The name alone may not be enough: an entry whose contact profile is still missing stays in
	// myWaiting until that profile arrives. Name and profile can come in either order.
	PrivShowWaiting([aClanId](const Entry& anEntry) { return u32(anEntry.myEntry.myClanId) == aClanId; });
}

void TVNVORN_ClanWarsScreenHandler::OnFullClanInfoResponse(const QVH_ClanInfo& anInfo)
{
	PrivClanKnown(anInfo.myClanId);
}

void TVNVORN_ClanWarsScreenHandler::OnBriefClanInfoResponse(const QVH_ClanBriefInfo& anInfo)
{
	PrivClanKnown(anInfo.myClanId);
}

// Handles two separate matters: a change of the player's own rank, and the presence of a contact
// whose entry is listed. The own profile goes through both parts.
bool TVNVORN_ClanWarsScreenHandler::ReceiveProfileUpdate(const QVH_Profile& aProfile)
{
	const QVH_Profile* own = TVNVORN_LocalProfile();
	if (own && aProfile.myProfileId == own->myProfileId)
	{
		// Being in no clan counts as rank 0, so leaving the clan is treated like a demotion.
		const u32 rank = aProfile.myClanId != 0 ? aProfile.myClanRank : 0;
		const bool mayFlag = rank == 1 || rank == 2;
		// Losing the rank takes the clan's entry off the list.
		if (!mayFlag && (myLastRank == 1 || myLastRank == 2))
		{
			if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
				messaging->UnregisterClanColosseumEntry();
			if (TVNVORN_ClanWarsSignupScreenHandler* signup = TVNVORN_ClanWarsSignupScreenHandler::GetInstance())
				signup->ForgetEntry();
		}
		// Updated only after the comparison above. Going from rank 2 to 3 withdraws the entry
		// once; the next update with rank 3 finds 3 here and does nothing.
		myLastRank = rank;
		// A hidden page is left alone, since setting a button's state would show it. Hide(false)
		// works out the sign-up button again.
		if (myWidgetsFlag && !myHiddenFlag)
		{
			mySignupButton->SetState(mayFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED);
			PrivUpdateButtons();
		}
	}
	const u32 id = aProfile.myProfileId;
	if (aProfile.myOnlineStatus != 0)
	{
		const bool offlineFlag = aProfile.myOnlineStatus != 1;
		// PrivIsComplete sets the offline flag from the cached profile; the second function then
		// overwrites it with the status of this update.
		PrivShowWaiting([id](const Entry& anEntry) { return u32(anEntry.myEntry.myContactId) == id; },
			[offlineFlag](Entry& anEntry) { anEntry.myOfflineFlag = offlineFlag; });
		return true;
	}
	// Status 0 takes the contact's entry away. Erasing from myShown shifts the indices that the
	// rows hold as data, so the list must be rebuilt. Waiting entries have no rows and need no
	// rebuild.
	for (size_t at = 0; at < myShown.size(); ++at)
		if (u32(myShown[at].myEntry.myContactId) == id)
		{
			myShown.erase(myShown.begin() + s64(at));
			PrivRebuild();
			break;
		}
	for (size_t at = 0; at < myWaiting.size(); ++at)
		if (u32(myWaiting[at].myEntry.myContactId) == id)
		{
			myWaiting.erase(myWaiting.begin() + s64(at));
			break;
		}
	return true;
}

u32 TVNVORN_ClanWarsScreenHandler::Score(const QVH_ClanColosseumEntry& anEntry) const
{
	// Without the messaging service all weights stay 0, and a sixth weight of 0 makes every score
	// 0.
	f32 weights[TVNVORN_ClanWarsScore::WEIGHTS] = {};
	if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
		for (u32 at = 0; at < TVNVORN_ClanWarsScore::WEIGHTS; ++at)
			weights[at] = messaging->GetClanWarsFilterWeight(at);
	const QVH_ClanColosseumSettings own = mySearch.GetSettings();
	TVNVORN_ClanWarsScore::Side ownSide{myOwnRating, own.myTeamSize, locMaps(own)};
	TVNVORN_ClanWarsScore::Side entrySide{anEntry.myRating, anEntry.mySettings.myTeamSize, locMaps(anEntry.mySettings)};
	return TVNVORN_ClanWarsScore::Score(ownSide, entrySide, weights);
}

void TVNVORN_ClanWarsScreenHandler::PrivRebuild()
{
	if (!myWidgetsFlag)
		return;
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	// Read before Clear. The selection is kept by row number, not by clan, and falls back to the
	// first row when that row no longer exists.
	const s32 selected = myList->GetSelectedIndex();
	myList->Clear();
	for (size_t at = 0; messaging && at < myShown.size(); ++at)
	{
		const QVH_ClanColosseumEntry& entry = myShown[at].myEntry;
		QC_StaticLocString<QVH_Messaging::CLAN_NAME_CAPACITY> clan;
		QVH_Profile contact;
		(void)messaging->GetClanName(u32(entry.myClanId), clan);
		(void)messaging->GetProfile(u32(entry.myContactId), contact);
		std::u16string row;
		if (entry.myLadderPlace > 0)
		{
			char place[16];
			// Padded to five characters, so place 42 becomes three spaces and "42" and the digits
			// line up. The buffer holds the ten digits of the largest u32 with room to spare.
			std::snprintf(place, sizeof(place), "%5u", u32(entry.myLadderPlace));
			for (const char* c = place; *c; ++c)
				row.push_back(char16_t(*c));
		}
		else
			row = u"-";
		// The backslash separates the columns. Cell keeps one inside a name from splitting the row
		// in the wrong place.
		row += u"\\" + TVNVORN_PlayerText::Cell(clan.GetText()) + u"\\" + TVNVORN_PlayerText::Cell(contact.myName.GetText())
			+ u"\\" + locNumber(Score(entry));
		const u32 colour = myShown[at].myOfflineFlag
			? TVNVORN_ContactsScreenHandler::GetColour(TVNVORN_ContactsScreenHandler::COLOUR_ANYONE_OFFLINE)
			: TVNVORN_ContactsScreenHandler::GetProfileNameColor(u32(entry.myContactId));
		(void)myList->AddItem(colour, intptr_t(at), row.c_str());
	}
	// Selecting a row also brings the map details back to the front, which refreshes the details
	// and the picture for the entry now selected.
	if (myList->GetItemCount() > 0)
	{
		(void)myList->SetSelectedIndex(selected >= 0 && selected < myList->GetItemCount() ? selected : 0);
		if (!myHiddenFlag)
			PrivShowMapDetails(true);
	}
	PrivUpdateButtons();
}

// Goes from the row to its data and from there to myShown, checking both ranges, and gives null
// when either fails. The pointer is valid only until myShown changes, so it must not be kept.
const TVNVORN_ClanWarsScreenHandler::Entry* TVNVORN_ClanWarsScreenHandler::PrivSelected() const
{
	if (!myWidgetsFlag)
		return nullptr;
	const s32 row = myList->GetSelectedIndex();
	if (row < 0 || row >= myList->GetItemCount())
		return nullptr;
	const intptr_t index = myList->GetItemData(row);
	return index >= 0 && size_t(index) < myShown.size() ? &myShown[size_t(index)] : nullptr;
}

void TVNVORN_ClanWarsScreenHandler::PrivRefreshDetails()
{
	if (!myWidgetsFlag)
		return;
	myDetails->Clear();
	const Entry* selected = PrivSelected();
	PrivShowPicture(selected);
	if (!selected)
		return;
	const QVH_ClanColosseumSettings& settings = selected->myEntry.mySettings;
	const char* sizeKey = TVNVORN_ClanWarsSearch::FindTeamSizeKey(settings.myTeamSize);
	const std::u16string sizeText = sizeKey ? TVNVORN_OnlineText(myTexts, sizeKey) : u"__REPLACE__";
	(void)myDetails->AddItem(0, 0,
		TVNVORN_FillTemplate(TVNVORN_OnlineText(myTexts, "myClanStrings.CWNumPlayers"), {{u"__REPLACE__", sizeText.c_str()}}).c_str());
	(void)myDetails->AddItem(0, 0, TVNVORN_OnlineText(myTexts, "myClanStrings.CWMaps"));
	// Walks the local maps, because an entry carries only hashes and the names come from the local
	// list. The maps therefore appear in local order, not by preference, and a wanted map that is
	// not local is left out. With no wanted maps, all local ones are listed.
	const std::vector<u64> wanted = locMaps(settings);
	for (const TVNVORN_ClanWarsMapLists::Map& map : TVNVORN_ClanWarsMapLists::GetLocalMaps())
		if (wanted.empty() || std::find(wanted.begin(), wanted.end(), map.myHash) != wanted.end())
			(void)myDetails->AddItem(0, 0, map.myName.c_str());
}

// myRequestedPicture holds the clan whose picture is still awaited, or -1. It is wider than a clan
// id, so -1 cannot collide with a real one.
void TVNVORN_ClanWarsScreenHandler::PrivShowPicture(const Entry* anEntry)
{
	if (!anEntry)
	{
		myPicture->ClearImage();
		myRequestedPicture = -1;
		return;
	}
	const u32 clan = anEntry->myEntry.myClanId;
	// Asked for already: the cache's word shows it.
	if (myRequestedPicture == s64(clan))
		return;
	const char* cached = QVH_PCCCache::FindInEnabledCache(clan, QVH_PCCProtocol::TYPE_CLAN);
	myPicture->ClearImage();
	if (cached)
	{
		(void)myPicture->SetImage(cached);
		myRequestedPicture = -1;
		return;
	}
	// The id is noted and the listener added before the request goes out, so an answer finds both
	// in place however early it comes.
	myRequestedPicture = s64(clan);
	(void)QVH_PCCCache::AddContentReadyListener(this);
	if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
		messaging->RequestPCC(1, clan);
}

void TVNVORN_ClanWarsScreenHandler::ContentReady(u32 aContentId, u8 aContentType, const char* aLocalFileName)
{
	// Accepts only the picture awaited now; one requested for an earlier selection no longer
	// matches and is dropped.
	if (!myWidgetsFlag || aContentType != 1 || s64(aContentId) != myRequestedPicture || !aLocalFileName || !*aLocalFileName)
		return;
	myRequestedPicture = -1;
	// The selection is checked once more, so that a picture is never drawn beside another clan's
	// details.
	const Entry* selected = PrivSelected();
	if (selected && u32(selected->myEntry.myClanId) == aContentId)
		(void)myPicture->SetImage(aLocalFileName);
}

// Requires a selected entry of another clan, an own rank of 1 or 2, a contact with status 1 and a
// free lobby. The contact's status is read from the profile cache at this moment, not from the
// flag stored with the entry.
bool TVNVORN_ClanWarsScreenHandler::CanChallengeSelected() const
{
	const Entry* selected = PrivSelected();
	const QVH_Profile* own = TVNVORN_LocalProfile();
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	if (!selected || !own || !messaging)
		return false;
	const u32 rank = PrivOwnRank();
	QVH_Profile contact;
	return u32(selected->myEntry.myClanId) != own->myClanId && (rank == 1 || rank == 2)
		&& messaging->GetProfile(u32(selected->myEntry.myContactId), contact) && contact.myOnlineStatus == 1
		&& !PrivLobbyBusy();
}

bool TVNVORN_ClanWarsScreenHandler::PrivLobbyBusy()
{
	// A query that has been set replaces the lobby test entirely. Without one, a lobby that does
	// not exist counts as free.
	if (ourLobbyBusy)
		return ourLobbyBusy();
	const TVNVORN_MatchLobbyScreenHandler* lobby = TVNVORN_MatchLobbyScreenHandler::GetInstance();
	return lobby && (lobby->IsPlayingClanTourMatch() || !lobby->IsHidden());
}

void TVNVORN_ClanWarsScreenHandler::PrivUpdateButtons()
{
	// On a hidden page a state of normal or disabled would make these buttons visible again.
	if (!myWidgetsFlag || myHiddenFlag)
		return;
	myViewClanButton->SetState(PrivSelected() ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED);
	myChallengeButton->SetState(CanChallengeSelected() ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED);
}

void TVNVORN_ClanWarsScreenHandler::PrivChallengeSelected()
{
	const Entry* selected = PrivSelected();
	// Checked again here because a double click on a row arrives without passing through the
	// challenge button and its disabled state.
	if (!selected || !CanChallengeSelected())
		return;
	TVNVORN_MatchLobbyScreenHandler* lobby = TVNVORN_MatchLobbyScreenHandler::GetInstance();
	TVNVORN_ClanMatchChallengeHandler* challenge = lobby ? lobby->GetChallengeScreen() : nullptr;
	if (ourChallenger)
		ourChallenger(selected->myEntry);
	else if (challenge)
	{
		challenge->ChallengeClan(u32(selected->myEntry.myClanId), u32(selected->myEntry.myContactId), true);
		challenge->SetClanWarsSettings(selected->myEntry);
	}
	else
		QC_LOG("clan wars: no clan match challenge to start");
}

void TVNVORN_ClanWarsScreenHandler::SetSearch(const QVH_ClanColosseumSettings& aSettings)
{
	mySearch.SetSettings(aSettings);
	// The scores depend on the search, so every row is built anew.
	PrivRebuild();
}

bool TVNVORN_ClanWarsScreenHandler::SetupContextMenu(QG_ContextMenu& aMenu)
{
	// Menus of other widgets, or a list without a selected entry, get no items but still report
	// success.
	if (!myWidgetsFlag || aMenu.myOwner != myList || !PrivSelected())
		return true;
	(void)aMenu.AddItem(TVNVORN_OnlineText(myTexts, "myContextMenuStrings.GotoProfile"), COMMAND_PROFILE, true);
	(void)aMenu.AddItem(TVNVORN_OnlineText(myTexts, "myContextMenuStrings.GotoClan"), COMMAND_CLAN, true);
	return true;
}

void TVNVORN_ClanWarsScreenHandler::HandleContextMenuSelection(QG_ContextMenu& aMenu, s32 anEntry)
{
	// Looks up the selection anew, because the list can be rebuilt while the menu is open. The
	// command then applies to the entry selected now.
	const Entry* selected = PrivSelected();
	if (!selected)
		return;
	const s32 command = aMenu.GetEntryValue(anEntry);
	if (command == COMMAND_PROFILE)
		TVNVORN_LadderScreen::OpenProfile(u32(selected->myEntry.myContactId));
	else if (command == COMMAND_CLAN)
		TVNVORN_LadderScreen::OpenClan(u32(selected->myEntry.myClanId));
}

bool TVNVORN_ClanWarsScreenHandler::HandleEvent(QG_Event& anEvent)
{
	if (!myWidgetsFlag || myHiddenFlag)
		return true;
	// The search part sees each event first. Only those it does not claim reach the list handling
	// below, and a change of its maps rebuilds the rows with new scores.
	switch (mySearch.HandleEvent(anEvent, *myManager))
	{
	case TVNVORN_ClanWarsSearch::Handled::DONE:
		return true;
	case TVNVORN_ClanWarsSearch::Handled::MAPS_CHANGED:
		PrivRebuild();
		return true;
	case TVNVORN_ClanWarsSearch::Handled::PRESS:
		PrivHandlePress(anEvent);
		return true;
	case TVNVORN_ClanWarsSearch::Handled::NOT_MINE:
		break;
	}
	if ((anEvent.myFlags & QG_Event::FLAG_SELECTION_CHANGED) && mySearch.IsTeamSizeCombo(anEvent.myWidgetId))
		PrivRebuild();
	else if ((anEvent.myFlags & QG_Event::FLAG_BUTTON_DOWN) && anEvent.myWidgetId == myList->GetId())
	{
		// The list's selected row is used to refresh the details and buttons before the click is
		// tested as the second half of a double click.
		PrivShowMapDetails(true);
		PrivUpdateButtons();
		const s32 row = myList->GetSelectedIndex();
		if (row >= 0 && myClanClicks.Click(u32(row)))
		{
			// Cleared before the challenge starts, so that a quick third click is not taken as the
			// end of another double click.
			myClanClicks.myClickedFlag = false;
			PrivChallengeSelected();
		}
	}
	return true;
}

void TVNVORN_ClanWarsScreenHandler::PrivHandlePress(const QG_Event& anEvent)
{
	// The refresh button makes an unforced request, so rapid presses are held back by the time
	// limit in RequestListing. The contacts and map details buttons share one branch: the panel
	// shown depends on which of them was pressed.
	if (TVNVORN_IsPressed(anEvent, mySignupButton))
		TVNVORN_ShowMenuPage(this, TVNVORN_ClanWarsSignupScreenHandler::GetInstance());
	else if (TVNVORN_IsPressed(anEvent, myRefreshButton))
		RequestListing(false);
	else if (TVNVORN_IsPressed(anEvent, myContactsButton) || TVNVORN_IsPressed(anEvent, myMapDetailsButton))
		PrivShowMapDetails(TVNVORN_IsPressed(anEvent, myMapDetailsButton));
	else if (TVNVORN_IsPressed(anEvent, myChallengeButton))
		PrivChallengeSelected();
	else if (TVNVORN_IsPressed(anEvent, myViewClanButton))
	{
		if (const Entry* selected = PrivSelected())
			TVNVORN_LadderScreen::OpenClan(u32(selected->myEntry.myClanId));
	}
	else if (mySearch.IsTeamSizeCombo(anEvent.myWidgetId))
		PrivRebuild();
}
