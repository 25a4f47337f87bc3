/*
 * Shows a player's profile: a header with name, rank, ladder place, motto, homepage and picture,
 * above pages of which one is shown at a time. DisplayProfile resets myViewed, fills it from the
 * cached profile and sends the requests; the answers come back through ReceivePlayerLadder,
 * ReceiveProfileEditables and ContentReady. These store the ladder place and the texts in
 * myViewed, and Update redraws the header once the needed parts are there. The pop-up owns its
 * pages and activates, hides and destroys them with itself. PrivSetUp must have succeeded before
 * the labels and buttons are touched, which mySetUpFlag records.
 */
#include "TVNVORN_ProfilePopUpScreenHandler.h"

#include "Ice.h"
#include "PLP_UIHandler.h"
#include "PLVORN_Client.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"
#include "QG_Widget.h"
#include "QVH_Messaging.h"
#include "QVH_PCCCache.h"
#include "QVH_Profile.h"
#include "QVH_ServerTracker.h"
#include "TVNVORN_CommunityPage.h"
#include "TVNVORN_ContactsScreenHandler.h"
#include "TVNVORN_PlayerText.h"
#include "TVNVORN_ProfileBadgesScreenHandler.h"
#include "TVNVORN_ProfileEditScreenHandler.h"
#include "TVNVORN_ProfileGuestbookScreenHandler.h"
#include "TVNVORN_ProfileLadderScreenHandler.h"
#include "TVNVORN_CommunityPage.h"
#include "TVNVORN_ProfileMedalsScreenHandler.h"
#include "TVNVORN_ProfileStatsScreenHandler.h"
#include "TVNVORN_Template.h"
#include "TVNVORN_TvNChatScreenHandler.h"
#include "TVNVORN_VornholdMainScreenHandler.h"

#include <cstdio>

TVNVORN_ProfilePopUpScreenHandler* TVNVORN_ProfilePopUpScreenHandler::ourInstance = nullptr;
// Links to the clan pop-up: the first opens a clan from the View Clan button, the second is called
// whenever this pop-up is shown. Either may be empty and is tested before its call.
std::function<void(u32)> TVNVORN_ProfilePopUpScreenHandler::ourDisplayClan;
std::function<void()> TVNVORN_ProfilePopUpScreenHandler::ourHideClan;

namespace
{
const char* const locGui = "VornholdProfilePOPUP_WIP";
// The five label templates, in the order of the labels: name, rank, ladder,
// motto, homepage.
std::u16string locTemplates[5];

// Plain runs first, so the capacity is measured on the text that is really shown.
std::u16string locCut(const std::u16string& aText)
{
	return TVNVORN_PlayerText::Cut(TVNVORN_PlayerText::Plain(aText.c_str()), TVNVORN_ProfilePopUpScreenHandler::TEXT_CAPACITY);
}
} // namespace

TVNVORN_ProfilePopUpScreenHandler::TVNVORN_ProfilePopUpScreenHandler(
	QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aData, const Ice* aStrings)
	: QG_Handler(aManager, locGui)
	, mySession(aSession)
	, myData(aData)
	, myStrings(aStrings)
{
	// 0 stands for "no ladder place" and -1 for "not known yet"; DisplayProfile sets -1 for each
	// new profile.
	myViewed.myLadderPosition = 0;
	myViewed.myRefreshPendingFlag = true;
	ourInstance = this;
	myMedals = std::make_unique<TVNVORN_ProfileMedalsScreenHandler>(aManager, aData, aStrings);
	myBadges = std::make_unique<TVNVORN_ProfileBadgesScreenHandler>(aManager, aData, aStrings);
	myStats = std::make_unique<TVNVORN_ProfileStatsScreenHandler>(aManager, aSession, aData, aStrings);
	auto guestbook = std::make_unique<TVNVORN_ProfileGuestbookScreenHandler>(aManager, aSession, aData, aStrings);
	// The plain pointer is taken before the move and stays valid, since moving a unique_ptr does
	// not move the object. The stored function may use it as long as myGuestbook owns the page.
	TVNVORN_ProfileGuestbookScreenHandler* book = guestbook.get();
	SetGuestbookPage(std::move(guestbook), book, [book](u32 aProfileId) { book->RequestGuestbook(aProfileId); });
	auto edit = std::make_unique<TVNVORN_ProfileEditScreenHandler>(aManager, aSession, aData, aStrings);
	TVNVORN_ProfileEditScreenHandler* page = edit.get();
	SetEditPage(std::move(edit), page,
		[page](const std::u16string& aHomepage, const std::u16string& aMotto) { page->ShowEdit(aHomepage, aMotto); });
}

TVNVORN_ProfilePopUpScreenHandler::~TVNVORN_ProfilePopUpScreenHandler()
{
	// All three registrations end before the pages are destroyed, so no answer can reach a pop-up
	// that is half taken down.
	if (QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance())
		tracker->RemovePlayerLadderListener(this);
	QVH_PCCCache::RemoveContentReadyListener(this);
	if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
		messaging->RemoveProfileEditablesListener(this);
	myMedals.reset();
	myBadges.reset();
	myStats.reset();
	myGuestbook.reset();
	myEdit.reset();
	if (ourInstance == this)
		ourInstance = nullptr;
}

// Takes over the handler. aScreen is not owned and must belong to that same handler, because both
// are used until the page is replaced or destroyed.
void TVNVORN_ProfilePopUpScreenHandler::SetGuestbookPage(
	std::unique_ptr<QG_Handler> aHandler, QG_IHideableScreen* aScreen, std::function<void(u32)> aRequest)
{
	myGuestbook = std::move(aHandler);
	myGuestbookScreen = aScreen;
	myGuestbookRequest = std::move(aRequest);
}

void TVNVORN_ProfilePopUpScreenHandler::SetEditPage(std::unique_ptr<QG_Handler> aHandler, QG_IHideableScreen* aScreen,
	std::function<void(const std::u16string&, const std::u16string&)> anOpen)
{
	myEdit = std::move(aHandler);
	myEditScreen = aScreen;
	myEditOpen = std::move(anOpen);
}

// Finds the widgets, keeps the label templates and reads the picture names. mySetUpFlag is set at
// the very end, so a failure at any step makes Activate fail and the next Activate start over.
bool TVNVORN_ProfilePopUpScreenHandler::PrivSetUp()
{
	if (mySetUpFlag)
		return true;
	if (!myGui)
		return false;
	QG_TextLabel** labels[] = {&myNameLabel, &myRankLabel, &myLadderLabel, &myMottoLabel, &myHomepageLabel};
	const char* const labelNames[] = {
		"myText_ViewedProfile", "myText_PlayerRank", "myText_Ladder", "myText_MOTTO", "myText_Homepage"};
	for (size_t i = 0; i < 5; ++i)
		if (!(*labels[i] = myGui->GetWidget<QG_TextLabel>(labelNames[i], false)))
			return false;
	if (!(myPicture = myGui->GetBaseWidget("myPlate_Picture", false))
		|| !(myRankPicture = myGui->GetBaseWidget("myPlate_PictureRank", false)))
		return false;
	const std::pair<const char*, QG_Button**> buttons[] = {{"myButton_Close", &myCloseButton},
		{"myButton_InstantMessage", &myMessageButton}, {"myButton_FriendAdd", &myFriendAddButton},
		{"myButton_FriendRemove", &myFriendRemoveButton}, {"myButton_ViewClan", &myViewClanButton},
		{"myButton_InviteClan", &myInviteClanButton}, {"myButton_ViewLadderPos", &myLadderButton},
		{"myButton_InviteGroup", &myInviteGroupButton}, {"myButton_Edit", &myEditButton}};
	for (const auto& [name, target] : buttons)
		if (!(*target = myGui->GetWidget<QG_Button>(name, false)))
			return false;
	if (!(myOthersBackground = myGui->GetBaseWidget("myPlate_MenuButtonBG_Others", false))
		|| !(myMineLower = myGui->GetBaseWidget("myPlate_MenuDOWN_Mine", false))
		|| !(myOthersLower = myGui->GetBaseWidget("myPlate_MenuDOWN_Others", false)))
		return false;
	// The templates are the labels' original texts with their placeholders. They are read once and
	// shared by later instances, because the refresh methods overwrite the labels with filled text
	// that holds no placeholder any more.
	if (locTemplates[0].empty())
		for (size_t i = 0; i < 5; ++i)
		{
			const char16_t* text = (*labels[i])->GetText();
			locTemplates[i] = text ? text : u"";
		}
	if (!(myMessaging = QVH_Messaging::GetInstance()))
	{
		QC_LOG("TVNVORN_ProfilePopUpScreenHandler: no messaging service");
		return false;
	}
	// The data counts stars from 1, the array from 0: k = 0 reads "myMedals.myStarImage1". One
	// absent picture fails the whole set-up.
	for (s32 k = 0; k < TVNVORN_MedalRecord::MAX_STARS; ++k)
	{
		const std::string key = "myMedals.myStarImage" + std::to_string(k + 1);
		const char* file = Ice::GetMemberValue(myData, key.c_str(), Ice::FAIL_SILENT);
		if (!file || !*file)
		{
			QC_LOG("TVNVORN_ProfilePopUpScreenHandler: no star picture '%s'", key.c_str());
			return false;
		}
		myStarImages[k] = file;
	}
	// Unlike the star pictures this one may be absent; the name is then empty and Hide(false)
	// leaves the picture cleared.
	const char* picture = Ice::GetMemberValue(myData, "myDefaultPlayerPcc", Ice::FAIL_SILENT);
	myDefaultPicture = picture ? picture : "";
	mySetUpFlag = true;
	return true;
}

bool TVNVORN_ProfilePopUpScreenHandler::Activate()
{
	if (!PrivSetUp())
		return false;
	bool successFlag = true;
	// The casts give the list one common element type. Pages already active are skipped, and after
	// the first failure successFlag stops the remaining activations.
	for (QG_Handler* page : {static_cast<QG_Handler*>(myMedals.get()), static_cast<QG_Handler*>(myBadges.get()),
			 static_cast<QG_Handler*>(myStats.get()), myGuestbook.get(), myEdit.get()})
		if (successFlag && page && !myManager->FindActiveGui(page->GetGuiId()))
			successFlag = myManager->ActivateGui(page->GetGuiId(), QG_Event::NoGuiId());
	// The pop-up hears every answer to its requests, also while its GUI is
	// down, so that its count of them stays right; a new messaging service
	// owes it none.
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	if (!messaging)
		return false;
	if (messaging != myListenedMessaging)
	{
		myEditablesPending = 0;
		myListenedMessaging = messaging;
	}
	myMessaging = messaging;
	// Removing before adding leaves one registration however often the pop-up is activated; a
	// second would count each answer twice.
	myMessaging->RemoveProfileEditablesListener(this);
	myMessaging->AddProfileEditablesListener(this);
	// Activation alone shows nothing; Hide(false) makes the widgets visible afterwards.
	Hide(true);
	return successFlag;
}

bool TVNVORN_ProfilePopUpScreenHandler::Deactivate()
{
	// The pages go down with the pop-up, but they stay allocated for the next Activate.
	for (QG_Handler* page : {static_cast<QG_Handler*>(myMedals.get()), static_cast<QG_Handler*>(myBadges.get()),
			 static_cast<QG_Handler*>(myStats.get()), myGuestbook.get(), myEdit.get()})
		if (page && myManager->FindActiveGui(page->GetGuiId()))
			(void)myManager->DeactivateGui(page->GetGuiId());
	return true;
}

void TVNVORN_ProfilePopUpScreenHandler::HideSubscreens()
{
	for (QG_IHideableScreen* page : {static_cast<QG_IHideableScreen*>(myMedals.get()),
			 static_cast<QG_IHideableScreen*>(myBadges.get()), static_cast<QG_IHideableScreen*>(myStats.get()),
			 myGuestbookScreen, myEditScreen})
		if (page)
			page->Hide(true);
}

void TVNVORN_ProfilePopUpScreenHandler::ShowMedals()
{
	RequestMedals();
	HideSubscreens();
	myMedals->Hide(false);
}

void TVNVORN_ProfilePopUpScreenHandler::ShowBadges()
{
	RequestBadges();
	HideSubscreens();
	myBadges->Hide(false);
}

void TVNVORN_ProfilePopUpScreenHandler::ShowStats()
{
	RequestStats();
	HideSubscreens();
	myStats->Hide(false);
}

// Needs no request of its own: HideSubscreens clears the guestbook's asked mark, and the page's
// Hide(false) then asks for the viewed profile.
void TVNVORN_ProfilePopUpScreenHandler::ShowGuestbook()
{
	if (!myGuestbookScreen)
		return;
	HideSubscreens();
	myGuestbookScreen->Hide(false);
}

// This and the three requests below do nothing while the viewed id is 0, that is, before a profile
// was found.
void TVNVORN_ProfilePopUpScreenHandler::RequestMedals()
{
	if (myViewed.myProfileId != 0)
		myMedals->RequestMedals(myViewed.myProfileId);
}

void TVNVORN_ProfilePopUpScreenHandler::RequestBadges()
{
	if (myViewed.myProfileId != 0)
		myBadges->RequestBadges(myViewed.myProfileId);
}

void TVNVORN_ProfilePopUpScreenHandler::RequestStats()
{
	if (myViewed.myProfileId != 0)
		myStats->RequestStats(myViewed.myProfileId);
}

void TVNVORN_ProfilePopUpScreenHandler::RequestGuestbook()
{
	if (myGuestbookRequest && myViewed.myProfileId != 0)
		myGuestbookRequest(myViewed.myProfileId);
}

// Switches the pop-up to another player. It is shown first, the old values are cleared, and what
// the profile cache knows is filled in at once; ladder place, texts and an uncached picture follow
// with their answers.
void TVNVORN_ProfilePopUpScreenHandler::DisplayProfile(u32 aProfileId)
{
	for (const char* search : {"VornholdProfilesFind_WIP", "VornholdClanFind_WIP"})
		if (myManager->FindActiveGui(s32(QC_HashString(search))))
			(void)myManager->DeactivateGui(s32(QC_HashString(search)));
	// The answer names no profile: only the latest request's is taken. The
	// pop-up's GUI is up first, so that it listens for the answer.
	Hide(false);
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	if (messaging)
	{
		messaging->GetProfileEditables(aProfileId);
		// Counted only if this is the service the pop-up is registered with, as
		// ReceiveProfileEditables subtracts one for each answer heard.
		if (messaging == myListenedMessaging)
			++myEditablesPending;
	}
	// The id stays 0 until the profile is found. While it is 0, Update redraws nothing and the
	// page requests are skipped.
	myViewed.myProfileId = 0;
	myViewed.myClanId = 0;
	myViewed.myLadderPosition = -1;
	myViewed.myName.clear();
	myViewed.myRank = 0;
	myViewed.myFriendFlag = false;
	myViewed.myRefreshPendingFlag = true;
	PrivClearTexts();
	QVH_Profile profile;
	// With no cached profile the pop-up stays open with an empty header, and the buttons that need
	// a player do nothing.
	if (!messaging || !messaging->GetProfile(aProfileId, profile))
		return;
	myViewed.myProfileId = aProfileId;
	myViewed.myClanId = profile.myClanId;
	myViewed.myName = TVNVORN_PlayerText::Plain(profile.myName.GetText());
	myViewed.myRank = profile.myRank;
	myViewed.myFriendFlag = messaging->IsFriend(aProfileId);
	QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance();
	if (!tracker)
	{
		QC_LOG("no server tracker, bailing display profile");
		return;
	}
	tracker->RemovePlayerLadderListener(this);
	// A new id for each request: a late answer for the player shown before fails the comparison in
	// ReceivePlayerLadder.
	myLadderRequestId = QVH_ServerTracker::NextPlayerLadderRequestId();
	tracker->GetPlayerLadder(this, 0, myLadderRequestId, aProfileId, 1);
	ShowMedals();
	// A cached picture is used directly. Otherwise the default picture set by Hide(false) stays
	// until ContentReady brings the right one.
	const char* cached = QVH_PCCCache::FindInEnabledCache(aProfileId, QVH_PCCProtocol::TYPE_PROFILE);
	if (cached && *cached && myPicture)
		(void)myPicture->SetImage(cached);
	else
		PrivRequestPicture();
	// The ladder place is still -1 here, so the ladder button starts disabled; Update runs this
	// again when the place is known.
	PrivUpdateButtons();
	PrivRefreshName();
	PrivRefreshRank();
}

void TVNVORN_ProfilePopUpScreenHandler::PrivRequestPicture()
{
	(void)QVH_PCCCache::AddContentReadyListener(this);
	if (myMessaging)
		myMessaging->RequestPCC(0, myViewed.myProfileId);
}

void TVNVORN_ProfilePopUpScreenHandler::Close()
{
	HideSubscreens();
	Hide(true);
	// The focus is dropped only if it lies in this GUI, and before the GUI goes down, so that no
	// widget of a closed pop-up keeps it.
	if (myGui && myManager->myFocusWidget && myManager->myFocusWidget->IsInGui(GetGuiId()))
		myManager->DropFocus(myManager->myFocusWidget);
	if (myManager->FindActiveGui(GetGuiId()))
		(void)myManager->DeactivateGui(GetGuiId());
}

void TVNVORN_ProfilePopUpScreenHandler::PrivClearTexts()
{
	if (!mySetUpFlag)
		return;
	// Motto and homepage are not cleared here because Hide(false) has just emptied them.
	myRankPicture->ClearImage();
	for (QG_TextLabel* label : {myNameLabel, myRankLabel, myLadderLabel})
		label->SetText(u"");
}

void TVNVORN_ProfilePopUpScreenHandler::PrivRefreshName()
{
	if (mySetUpFlag)
		myNameLabel->SetText(
			TVNVORN_FillTemplate(locTemplates[0].c_str(), {{u"__PROFILENAME__", myViewed.myName.c_str()}}).c_str());
}

void TVNVORN_ProfilePopUpScreenHandler::PrivRefreshRank()
{
	if (!mySetUpFlag)
		return;
	// The rank is read from the service's profile again and not from myViewed, so a changed rank
	// shows at the next refresh. Without a profile it is rank 0.
	QVH_Profile profile;
	u32 rank = 0;
	if (myMessaging && myMessaging->GetProfile(myViewed.myProfileId, profile))
		rank = profile.myRank;
	// The session's rank table takes the last rank for one beyond it.
	const char16_t* name = mySession ? mySession->GetRankName(rank) : u"";
	myRankLabel->SetText(TVNVORN_FillTemplate(locTemplates[1].c_str(), {{u"__PLAYERRANK__", name}}).c_str());
	const char* icon = mySession ? mySession->GetRankIcon(rank) : nullptr;
	myRankPicture->ClearImage();
	if (icon && *icon)
		(void)myRankPicture->SetImage(icon);
}

void TVNVORN_ProfilePopUpScreenHandler::PrivRefreshLadder()
{
	if (!mySetUpFlag)
		return;
	// Covers both 0, no place, and -1, not known yet: the label is emptied and shows no number.
	if (myViewed.myLadderPosition <= 0)
	{
		myLadderLabel->SetText(u"");
		return;
	}
	// Decimal digits have the same codes in char and char16_t, so copying them one by one is a
	// full conversion: 42 becomes "42".
	const std::string digits = std::to_string(myViewed.myLadderPosition);
	const std::u16string position(digits.begin(), digits.end());
	myLadderLabel->SetText(
		TVNVORN_FillTemplate(locTemplates[2].c_str(), {{u"__LADDERPOS__", position.c_str()}}).c_str());
}

void TVNVORN_ProfilePopUpScreenHandler::PrivRefreshMottoAndHomepage()
{
	// Does nothing while hidden. The texts stay in myViewed, and Update calls this again after
	// showing the pop-up.
	if (!mySetUpFlag || myHiddenFlag)
		return;
	myHomepageLabel->SetText(
		TVNVORN_FillTemplate(locTemplates[4].c_str(), {{u"__PROFILEWEBPAGE__", myViewed.myHomepage.c_str()}}).c_str());
	myMottoLabel->SetText(
		TVNVORN_FillTemplate(locTemplates[3].c_str(), {{u"__MOTTO__", myViewed.myMotto.c_str()}}).c_str());
}

void TVNVORN_ProfilePopUpScreenHandler::RefreshMottoAndHomepage(const std::u16string& aHomepage, const std::u16string& aMotto)
{
	// Both texts are cut before they are stored, so the labels and the edit page work with the
	// same shortened text.
	myViewed.myHomepage = locCut(aHomepage);
	myViewed.myMotto = locCut(aMotto);
	PrivRefreshMottoAndHomepage();
}

bool TVNVORN_ProfilePopUpScreenHandler::PrivIsOwn() const
{
	// The session's profile decides when there is a session, otherwise the messaging service's. Id
	// 0 is never own, even if the other side is 0 as well.
	if (mySession)
		return myViewed.myProfileId != 0 && myViewed.myProfileId == mySession->GetProfile().myProfileId;
	const QVH_Profile* own = myMessaging ? myMessaging->GetOwnProfile() : nullptr;
	return own && myViewed.myProfileId != 0 && own->myProfileId == myViewed.myProfileId;
}

void TVNVORN_ProfilePopUpScreenHandler::PrivSetState(QG_Widget* aWidget, s32 aState)
{
	if (aWidget)
		aWidget->SetState(aState);
}

// Sets the buttons from myViewed. It must run after Hide(false), which puts every widget into the
// shown state, including those that do not fit this player.
void TVNVORN_ProfilePopUpScreenHandler::PrivUpdateButtons()
{
	if (!mySetUpFlag || !myMessaging)
		return;
	const bool ownFlag = PrivIsOwn();
	const bool clanFlag = myViewed.myClanId != 0;
	PrivSetState(myOthersBackground, ownFlag ? HIDDEN : SHOWN);
	PrivSetState(myOthersLower, ownFlag ? HIDDEN : SHOWN);
	PrivSetState(myMineLower, ownFlag ? SHOWN : HIDDEN);
	PrivSetState(myViewClanButton, clanFlag ? SHOWN : HIDDEN);
	if (ownFlag)
	{
		for (QG_Widget* button : {static_cast<QG_Widget*>(myInviteClanButton), static_cast<QG_Widget*>(myFriendAddButton),
				 static_cast<QG_Widget*>(myFriendRemoveButton), static_cast<QG_Widget*>(myInviteGroupButton),
				 static_cast<QG_Widget*>(myMessageButton)})
			PrivSetState(button, HIDDEN);
	}
	else
	{
		// Shown only for a player without a clan whom the service allows to be invited.
		PrivSetState(myInviteClanButton,
			!clanFlag && myMessaging->CanInviteToClan(myViewed.myProfileId) ? SHOWN : HIDDEN);
		PrivSetState(myFriendAddButton, myViewed.myFriendFlag ? HIDDEN : SHOWN);
		PrivSetState(myFriendRemoveButton, myViewed.myFriendFlag ? SHOWN : HIDDEN);
		QVH_Profile profile;
		const bool onlineFlag =
			myMessaging->GetProfile(myViewed.myProfileId, profile) && profile.myOnlineStatus == 1;
		// A player who is not online leaves the button visible but disabled; the buttons above are
		// hidden when they do not apply.
		PrivSetState(myInviteGroupButton, onlineFlag ? SHOWN : DISABLED);
	}
	// Place 0 counts as known: the answer has come and the player simply has no place.
	const bool ladderKnownFlag = myViewed.myLadderPosition != -1;
	PrivSetState(myLadderButton, !ladderKnownFlag || myMessaging->GetStatus() > 1 ? DISABLED : SHOWN);
	// The edit button is for the messaging service's own profile.
	const QVH_Profile* own = myMessaging->GetOwnProfile();
	const bool localFlag = own && myViewed.myProfileId != 0 && own->myProfileId == myViewed.myProfileId;
	// Enabled only when ladder place and texts have been received, because the edit page opens
	// with the texts held in myViewed.
	if (localFlag)
		PrivSetState(myEditButton,
			myViewed.myProfileId != 0 && ladderKnownFlag && myViewed.myEditablesReceivedFlag ? SHOWN : DISABLED);
	else
		PrivSetState(myEditButton, HIDDEN);
}

s32 TVNVORN_ProfilePopUpScreenHandler::GetWidgetState(const char* aName) const
{
	QG_Widget* widget = myGui ? myGui->GetBaseWidget(aName, true) : nullptr;
	// A widget that does not exist is reported like a hidden one.
	return widget ? widget->GetState() : HIDDEN;
}

// Hiding takes the pages along and resets three of them. Showing closes the clan pop-up, activates
// the GUI if needed, raises the whole group and empties the header parts that wait for answers.
void TVNVORN_ProfilePopUpScreenHandler::Hide(bool aHideFlag)
{
	if (aHideFlag)
	{
		if (myGui)
			myGui->SetAllWidgetsState(HIDDEN);
		HideSubscreens();
		myMedals->Reset();
		myBadges->Reset();
		myStats->Reset();
	}
	else
	{
		if (ourHideClan)
			ourHideClan();
		// Must come before the widgets are shown, because Activate itself ends by hiding
		// everything.
		if (!myManager->FindActiveGui(GetGuiId()))
			(void)myManager->ActivateGui(GetGuiId(), QG_Event::NoGuiId());
		// A page that does not exist gets -1 in place of its GUI id, so the list keeps its form.
		const auto id = [](const QG_Handler* aPage) { return aPage ? aPage->GetGuiId() : s32(-1); };
		TVNVORN_RaiseTogether(myManager, {GetGuiId(), id(myMedals.get()), id(myBadges.get()), id(myStats.get()),
			id(myGuestbook.get()), id(myEdit.get()), s32(QC_HashString("VornholdMedalsPOPUP_WIP")),
			s32(QC_HashString("VornholdBadgesPOPUP_WIP"))});
		if (myGui)
			myGui->SetAllWidgetsState(SHOWN);
		if (mySetUpFlag)
		{
			myPicture->ClearImage();
			if (!myDefaultPicture.empty())
				(void)myPicture->SetImage(myDefaultPicture.c_str());
			// The colours are read first and handed back with the empty text, so emptying a label
			// does not change its colour.
			const u32 mottoColour = myMottoLabel->GetTextColor();
			const u32 homepageColour = myHomepageLabel->GetTextColor();
			myMottoLabel->SetTextAndColor(u"", mottoColour);
			myHomepageLabel->SetTextAndColor(u"", homepageColour);
		}
		myManager->CloseContextMenus();
	}
	// Set last, so that an Activate run from the show branch, which hides the pop-up, cannot leave
	// it marked hidden.
	myHiddenFlag = aHideFlag;
}

bool TVNVORN_ProfilePopUpScreenHandler::Update()
{
	// The world under a shown pop-up does not take the mouse; a hidden one
	// leaves it to the match.
	if (PLP_UIHandler* ui = PLP_UIHandler::GetInstance(); ui && !myHiddenFlag)
		ui->CaptureMouse();
	// Runs once each time the refresh mark is set and id, ladder place and texts are there; the
	// mark is cleared at the end, so later frames skip the work.
	if (myViewed.myRefreshPendingFlag && myViewed.myProfileId != 0 && myViewed.myLadderPosition != -1
		&& myViewed.myEditablesReceivedFlag)
	{
		// Shown before the refreshes, since showing empties motto and homepage and sets all
		// buttons to shown; the calls below put both right.
		if (myHiddenFlag)
			Hide(false);
		PrivRefreshName();
		PrivRefreshRank();
		PrivRefreshLadder();
		PrivUpdateButtons();
		// The texts of the last answer, which the show above emptied.
		PrivRefreshMottoAndHomepage();
		myViewed.myRefreshPendingFlag = false;
	}
	return true;
}

void TVNVORN_ProfilePopUpScreenHandler::ReceivePlayerLadder(const Page& aPage)
{
	// An id of 0 means that nothing has been asked yet, so even an answer carrying 0 is refused.
	if (aPage.myRequestId != myLadderRequestId || myLadderRequestId == 0)
		return;
	// The page's first place is the player's own only if its first entry is the viewed player.
	// With first place 37 and a matching entry the position is 37; with an empty page or another
	// player it is 0.
	myViewed.myLadderPosition = !aPage.myEntries.empty()
			&& aPage.myEntries.front().myProfile.myProfileId == myViewed.myProfileId && myViewed.myProfileId != 0
		? s32(aPage.myFirstPlace)
		: 0;
	// A place that turns negative in s32 becomes 0. Left at -1 it would read as "not known yet"
	// and keep Update waiting.
	if (myViewed.myLadderPosition < 0)
		myViewed.myLadderPosition = 0;
}

void TVNVORN_ProfilePopUpScreenHandler::ContentReady(u32 aContentId, u8 aContentType, const char* aFileName)
{
	if (!mySetUpFlag || !myManager->FindActiveGui(GetGuiId()))
		return;
	// Pictures of other profiles arrive here too, for instance one asked for before the player was
	// switched; only the viewed profile's is set.
	if (aContentId != myViewed.myProfileId || aContentType != 0 || !aFileName || !*aFileName)
		return;
	myPicture->ClearImage();
	(void)myPicture->SetImage(aFileName);
}

void TVNVORN_ProfilePopUpScreenHandler::ReceiveProfileEditables(
	const QVH_ProfileEditableVariablesProtocol::Editables& anEditables)
{
	if (myEditablesPending == 0)
	{
		QC_LOG("TVNVORN_ProfilePopUpScreenHandler: editable texts nobody here asked for");
		return;
	}
	// Answers carry no profile id, so they are counted. After two quick DisplayProfile calls the
	// count is 2: the first answer lowers it to 1 and is dropped, the second lowers it to 0 and is
	// taken. This relies on one answer per counted request.
	if (--myEditablesPending != 0)
	{
		QC_LOG("TVNVORN_ProfilePopUpScreenHandler: editable texts of an earlier profile (%u more to come)",
			unsigned(myEditablesPending));
		return;
	}
	myViewed.myHomepage = locCut(anEditables.myHomepage.GetText());
	myViewed.myMotto = locCut(anEditables.myMotto.GetText());
	myViewed.myEditablesReceivedFlag = true;
	// Asks Update for a full refresh as well, because the edit button depends on the flag just
	// set.
	myViewed.myRefreshPendingFlag = true;
	PrivRefreshMottoAndHomepage();
}

void TVNVORN_ProfilePopUpScreenHandler::OnQuestionResponse(s32 anAnswer, uintptr_t)
{
	// Answers other than 1 leave the pop-up as it is.
	if (anAnswer == 1)
		PrivOpenProfilePage();
}

void TVNVORN_ProfilePopUpScreenHandler::PrivOpenProfilePage()
{
	if (!mySession)
		return;
	// Large enough for any id: 10 characters before the number, at most 10 digits, the "&" and the
	// closing zero make 22.
	char query[32];
	std::snprintf(query, sizeof(query), "profileid=%u&", unsigned(myViewed.myProfileId));
	mySession->OpenServicePage("/from_ingame/redirect_profile_clicked.php", query);
}

bool TVNVORN_ProfilePopUpScreenHandler::HandleEvent(QG_Event& anEvent)
{
	if (!mySetUpFlag || myHiddenFlag)
		return true;
	// The picture is no button and reacts to the mouse button going down, so it is tested before
	// the filter below, which lets only taken presses through.
	if ((anEvent.myFlags & QG_Event::FLAG_BUTTON_DOWN) && anEvent.myWidgetId == myPicture->GetId())
	{
		if (TVNVORN_QuestionYesNo* question = TVNVORN_QuestionYesNo::GetInstance())
			question->Ask(TVNVORN_OnlineText(myStrings, "myProfilePage.GoToProfilePageQuestion"), this, 0, true);
		return true;
	}
	if (!(anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN))
		return true;
	const s32 id = anEvent.myWidgetId;
	const u32 viewed = myViewed.myProfileId;
	if (id == myCloseButton->GetId())
		Close();
	else if (id == myMessageButton->GetId())
	{
		if (TVNVORN_ContactsScreenHandler* contacts = TVNVORN_ContactsScreenHandler::GetInstance(); contacts && viewed)
			contacts->OpenConversation(viewed);
	}
	else if (id == myFriendAddButton->GetId() && viewed)
	{
		myMessaging->AddFriend(viewed);
		// The list is assumed changed without waiting for an answer. PrivUpdateButtons would now
		// offer Remove, so the two states after it override that: Add stays visible but disabled
		// until the buttons are next updated.
		myViewed.myFriendFlag = true;
		PrivUpdateButtons();
		PrivSetState(myFriendAddButton, DISABLED);
		PrivSetState(myFriendRemoveButton, HIDDEN);
	}
	else if (id == myFriendRemoveButton->GetId() && viewed)
	{
		myMessaging->RemoveFriend(viewed);
		// The mirror of adding: Remove stays visible but disabled, and Add appears with the next
		// button update.
		myViewed.myFriendFlag = false;
		PrivUpdateButtons();
		PrivSetState(myFriendAddButton, HIDDEN);
		PrivSetState(myFriendRemoveButton, DISABLED);
	}
	else if (id == myViewClanButton->GetId())
	{
		if (myViewed.myClanId != 0)
		{
			const u32 clan = myViewed.myClanId;
			// Hidden first: the clan pop-up's show hides this one too.
			HideSubscreens();
			Hide(true);
			if (myManager->FindActiveGui(GetGuiId()))
				(void)myManager->DeactivateGui(GetGuiId());
			if (ourDisplayClan)
				ourDisplayClan(clan);
		}
	}
	else if (id == myInviteClanButton->GetId() && viewed)
		myMessaging->InviteToClan(viewed);
	else if (id == myLadderButton->GetId() && viewed)
	{
		// The pop-up gives up its ladder answer, since the player's place is now looked up on the
		// leaderboard page.
		if (QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance())
			tracker->RemovePlayerLadderListener(this);
		if (TVNVORN_ProfileLadderScreenHandler* ladder = TVNVORN_ProfileLadderScreenHandler::GetInstance())
		{
			// The player is handed over before the menu opens the page, so the page already knows
			// whom to look for when it appears.
			ladder->SetRequested(0, viewed);
			if (TVNVORN_VornholdMainScreenHandler* menu = TVNVORN_VornholdMainScreenHandler::GetInstance())
				menu->ShowBarPage(TVNVORN_VornholdMainScreenHandler::BAR_LEADERBOARDS, "myButton_Players");
		}
		// Only hidden: unlike Close, this leaves the GUI active.
		Hide(true);
	}
	else if (id == myInviteGroupButton->GetId() && viewed)
	{
		TVNVORN_ContactsScreenHandler* contacts = TVNVORN_ContactsScreenHandler::GetInstance();
		TVNVORN_TvNChatScreenHandler* chat = TVNVORN_TvNChatScreenHandler::GetInstance();
		// Both screens must exist, and the contacts screen decides whether this player can be
		// invited; otherwise the press has no effect.
		if (contacts && chat && contacts->CanInviteToGang(viewed))
			chat->InviteToGang(viewed);
	}
	else if (id == myEditButton->GetId() && myEditOpen)
		myEditOpen(myViewed.myHomepage, myViewed.myMotto);
	return true;
}
