/*
 * Runs the clan pop-up's frame: it keeps one record of the viewed clan and hands it to whichever
 * of five pages is showing. DisplayClan empties the record, sets the wanted id, asks the messaging
 * service for the clan and shows the frame; OnFullClanInfoResponse later fills the record, the
 * frame's labels and the current page. Profile updates then patch the same record in place.
 * Answers are matched against the record's clan id, so that id has to be set before anything is
 * requested. Close undoes all this, while Hide(true) leaves the record and the GUI's activation
 * alone.
 */
#include "TVNVORN_ClanPopUpScreenHandler.h"

#include "Ice.h"
#include "PLP_UIHandler.h"
#include "PLVORN_Client.h"
#include "QC_Debug.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"
#include "QVH_ClanInfo.h"
#include "QVH_Messaging.h"
#include "QVH_PCCCache.h"
#include "QVH_Profile.h"
#include "QVH_ServerTracker.h"
#include "TVNVORN_ClanLadderScreenHandler.h"
#include "TVNVORN_ClanEditScreenHandler.h"
#include "TVNVORN_ClanGuestbookScreenHandler.h"
#include "TVNVORN_ClanMatchLogScreenHandler.h"
#include "TVNVORN_ClanOverviewScreenHandler.h"
#include "TVNVORN_ClanSearchScreenHandler.h"
#include "TVNVORN_ClanMatchChallengeHandler.h"
#include "TVNVORN_ClanStatsScreenHandler.h"
#include "TVNVORN_CommunityPage.h"
#include "TVNVORN_LadderScreen.h"
#include "TVNVORN_MatchLobbyScreenHandler.h"
#include "TVNVORN_PlayerText.h"
#include "TVNVORN_ProfileFindScreenHandler.h"
#include "TVNVORN_ProfilePopUpScreenHandler.h"
#include "TVNVORN_Template.h"
#include "TVNVORN_VornholdMainScreenHandler.h"

#include <cstdio>
#include <string>

TVNVORN_ClanPopUpScreenHandler* TVNVORN_ClanPopUpScreenHandler::ourInstance = nullptr;
std::u16string TVNVORN_ClanPopUpScreenHandler::ourNameTemplate;
std::u16string TVNVORN_ClanPopUpScreenHandler::ourMottoTemplate;
std::u16string TVNVORN_ClanPopUpScreenHandler::ourMotdTemplate;
// Three replaceable hooks. When one is set it is asked instead of the match lobby, so the pop-up
// can work without a lobby screen.
TVNVORN_ClanPopUpScreenHandler::Challenger TVNVORN_ClanPopUpScreenHandler::ourChallenger;
TVNVORN_ClanPopUpScreenHandler::LobbyQuery TVNVORN_ClanPopUpScreenHandler::ourLobbyHidden;
TVNVORN_ClanPopUpScreenHandler::LobbyQuery TVNVORN_ClanPopUpScreenHandler::ourClanTourMatch;

namespace
{
	const char* const locRedirectPage = "/from_ingame/redirect_clan_clicked.php";

	// The widget may be null, which counts as not pressed; handlers can therefore pass their
	// members without testing them first.
	bool locPressed(const QG_Event& anEvent, const QG_Widget* aWidget)
	{
		return aWidget && (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN) && anEvent.myWidgetId == aWidget->GetId();
	}

	// Null without a messaging service, so callers test the result before reading a rank or an id
	// from it.
	const QVH_Profile* locOwnProfile()
	{
		const QVH_Messaging* messaging = QVH_Messaging::GetInstance();
		return messaging ? messaging->GetOwnProfile() : nullptr;
	}

	// A text of the service as the pop-up keeps it: no markup or control
	// characters, at most aLimit characters.
	std::u16string locClean(const char16_t* aText, u32 aLimit)
	{
		// Plain runs before Cut, so the limit counts only characters that stay, and a cut can't
		// leave half a piece of markup behind.
		return TVNVORN_PlayerText::Cut(TVNVORN_PlayerText::Plain(aText), aLimit);
	}

	// Accepts null and skips a GUI that isn't active, so it can be called for pages that were
	// never made or opened.
	void locDeactivate(QG_Manager* aManager, QG_Handler* aHandler)
	{
		if (aHandler && aManager->FindActiveGui(aHandler->GetGuiId()))
			(void)aManager->DeactivateGui(aHandler->GetGuiId());
	}
} // namespace

// --- the viewed clan record -------------------------------------------------

void TVNVORN_ClanPopUpScreenHandler::ClanInfo::Clear()
{
	myClanId = 0;
	myName.clear();
	myTag.clear();
	myMotto.clear();
	myMessageOfTheDay.clear();
	myHomepage.clear();
	myMembers.clear();
	// Room for 16 members up front only saves reallocations; larger clans still fit, as the vector
	// grows.
	myMembers.reserve(16);
	// -1 stands for none. Both fields are indexes into myMembers, so they have to be reset or
	// moved whenever entries are removed.
	myLeader = -1;
	myPlayerOfTheWeek = -1;
}

// The pointer goes straight into myMembers: adding or removing a member can invalidate it, so use
// it at once and don't keep it. Null when the index is -1 or past the end.
const TVNVORN_ClanPopUpScreenHandler::ClanMember* TVNVORN_ClanPopUpScreenHandler::ClanInfo::GetLeader() const
{
	return myLeader >= 0 && size_t(myLeader) < myMembers.size() ? &myMembers[size_t(myLeader)] : nullptr;
}

const TVNVORN_ClanPopUpScreenHandler::ClanMember* TVNVORN_ClanPopUpScreenHandler::ClanInfo::GetPlayerOfTheWeek() const
{
	return myPlayerOfTheWeek >= 0 && size_t(myPlayerOfTheWeek) < myMembers.size() ? &myMembers[size_t(myPlayerOfTheWeek)]
																					: nullptr;
}

// Linear search that returns the first match, or -1 when the profile isn't in the list. The result
// stays right only until an entry is erased.
s32 TVNVORN_ClanPopUpScreenHandler::ClanInfo::FindMember(u32 aProfileId) const
{
	for (size_t index = 0; index < myMembers.size(); ++index)
		if (myMembers[index].myProfileId == aProfileId)
			return s32(index);
	return -1;
}

// --- the pop-up ---------------------------------------------------------------

bool TVNVORN_ClanPopUpScreenHandler::IsLobbyHidden()
{
	if (ourLobbyHidden)
		return ourLobbyHidden();
	const TVNVORN_MatchLobbyScreenHandler* lobby = TVNVORN_MatchLobbyScreenHandler::GetInstance();
	// With no lobby screen at all the lobby counts as hidden, so its absence doesn't block
	// challenging or leaving.
	return !lobby || lobby->IsHidden();
}

bool TVNVORN_ClanPopUpScreenHandler::IsPlayingClanTourMatch()
{
	if (ourClanTourMatch)
		return ourClanTourMatch();
	const TVNVORN_MatchLobbyScreenHandler* lobby = TVNVORN_MatchLobbyScreenHandler::GetInstance();
	return lobby && lobby->IsPlayingClanTourMatch();
}

TVNVORN_ClanPopUpScreenHandler::TVNVORN_ClanPopUpScreenHandler(
	QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aData, const Ice* aTexts)
	: QG_Handler(aManager, "VornholdClanPOPUP_WIP")
	, mySession(aSession)
	, myData(aData)
	, myTexts(aTexts)
{
	myViewedClan.Clear();
	// The links set below look up ourInstance on each call instead of capturing this, so a call
	// that comes when no pop-up lives does nothing.
	ourInstance = this;
	// Hide and ReceiveProfileUpdate cast this slot's handler to the overview type without a check,
	// so no other type may be put here.
	PrivSetPage(PAGE_OVERVIEW, std::make_unique<TVNVORN_ClanOverviewScreenHandler>(aManager, aSession, aData, aTexts));
	PrivSetPage(PAGE_GUESTBOOK, std::make_unique<TVNVORN_ClanGuestbookScreenHandler>(aManager, aSession, aData, aTexts));
	PrivSetPage(PAGE_EDIT, std::make_unique<TVNVORN_ClanEditScreenHandler>(aManager, aSession, aData, aTexts));
	PrivSetPage(PAGE_STATS, std::make_unique<TVNVORN_ClanStatsScreenHandler>(aManager, aSession, aData, aTexts));
	PrivSetPage(PAGE_MATCH_LOG, std::make_unique<TVNVORN_ClanMatchLogScreenHandler>(aManager, aSession, aData, aTexts));
	TVNVORN_LadderScreen::SetClanOpener([](u32 aClanId) {
		if (ourInstance)
			ourInstance->DisplayClan(aClanId);
	});
	// The profile pop-up opens a player's clan here and, showing, closes
	// this one.
	TVNVORN_ProfilePopUpScreenHandler::SetClanPopUpLinks(
		[](u32 aClanId) {
			if (ourInstance)
				ourInstance->DisplayClan(aClanId);
		},
		[] {
			if (ourInstance && !ourInstance->IsHidden())
				ourInstance->Close();
		});
}

TVNVORN_ClanPopUpScreenHandler::~TVNVORN_ClanPopUpScreenHandler()
{
	TVNVORN_LadderScreen::SetClanOpener(nullptr);
	TVNVORN_ProfilePopUpScreenHandler::SetClanPopUpLinks(nullptr, nullptr);
	QVH_PCCCache::RemoveContentReadyListener(this);
	if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
	{
		messaging->RemoveClanListener(this);
		messaging->RemoveProfileListener(this);
	}
	// Points into one of the page handlers freed next, so it is cleared first.
	myCurrentPage = nullptr;
	for (PageSlot& slot : myPages)
		slot.myHandler.reset();
	// Cleared only while it still names this object, so that another pop-up made in the meantime
	// stays registered.
	if (ourInstance == this)
		ourInstance = nullptr;
}

// Looks up the widgets once. A failure returns before myWidgetsFlag is set, so the next Activate
// tries again from the start, and no listener has been added by then. Once the flag is set, the
// labels and buttons are known to be non-null, which PrivRefreshTexts relies on.
bool TVNVORN_ClanPopUpScreenHandler::PrivInit()
{
	if (myWidgetsFlag)
		return true;
	if (!myGui)
		return false;
	QG_Widget* found[12] = {};
	// The order matters: found[] is read by position below, and the first ten names also have to
	// line up with typed[] so that the log names the right widget. The two backgrounds come last
	// because they need no cast and so no second check.
	const char* const names[] = {"myPlate_ClanPicture", "myText_ViewedClan", "myText_MOTTO", "myText_MOTD",
		"myButton_Challenge", "myButton_ViewLadderPos", "myButton_Edit", "myButton_LeaveClan", "myButton_Close",
		"myText_ClanMessage", "myPlate_MenuBG_Mine", "myPlate_MenuBG_Others"};
	for (size_t index = 0; index < std::size(names); ++index)
		if (!(found[index] = myGui->GetBaseWidget(names[index], true)))
		{
			QC_LOG("Failed to find widget '%s'", names[index]);
			return false;
		}
	myPicture = found[0];
	myNameLabel = dynamic_cast<QG_TextLabel*>(found[1]);
	myMottoLabel = dynamic_cast<QG_TextLabel*>(found[2]);
	myMotdLabel = dynamic_cast<QG_TextLabel*>(found[3]);
	myChallengeButton = dynamic_cast<QG_Button*>(found[4]);
	myLadderButton = dynamic_cast<QG_Button*>(found[5]);
	myEditButton = dynamic_cast<QG_Button*>(found[6]);
	myLeaveButton = dynamic_cast<QG_Button*>(found[7]);
	myCloseButton = dynamic_cast<QG_Button*>(found[8]);
	myClanMessageLabel = dynamic_cast<QG_TextLabel*>(found[9]);
	myMineBackground = found[10];
	myOthersBackground = found[11];
	// A widget of another kind than its role needs counts as missing.
	const void* typed[] = {myPicture, myNameLabel, myMottoLabel, myMotdLabel, myChallengeButton, myLadderButton,
		myEditButton, myLeaveButton, myCloseButton, myClanMessageLabel};
	for (size_t index = 0; index < std::size(typed); ++index)
		if (!typed[index])
		{
			QC_LOG("Failed to find widget '%s'", names[index]);
			return false;
		}
	// The templates are static and taken from the labels before anything is filled in. A pop-up
	// made later keeps them rather than reading its labels again, whose placeholders might already
	// have been replaced.
	if (ourNameTemplate.empty())
	{
		ourNameTemplate = myNameLabel->GetText();
		ourMottoTemplate = myMottoLabel->GetText();
		ourMotdTemplate = myMotdLabel->GetText();
	}
	// Runs once per pop-up, so the messaging service has to exist by the time the GUI is first
	// activated.
	if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
	{
		messaging->AddClanListener(this);
		messaging->AddProfileListener(this);
		myListeningFlag = true;
	}
	myWidgetsFlag = true;
	return true;
}

bool TVNVORN_ClanPopUpScreenHandler::Activate()
{
	if (!PrivInit())
		return false;
	bool activeFlag = true;
	for (Page page : {PAGE_OVERVIEW, PAGE_STATS, PAGE_GUESTBOOK, PAGE_EDIT, PAGE_MATCH_LOG})
	{
		QG_Handler* handler = myPages[page].myHandler.get();
		// After the first page that fails to activate the others are skipped, and the failure is
		// returned to the caller.
		if (!handler || !activeFlag)
			continue;
		if (!myManager->FindActiveGui(handler->GetGuiId()))
			activeFlag = myManager->ActivateGui(handler->GetGuiId(), QG_Event::NoGuiId());
	}
	// Activation alone shows nothing: frame and pages stay hidden until Hide(false), which
	// DisplayClan calls.
	Hide(true);
	return activeFlag;
}

bool TVNVORN_ClanPopUpScreenHandler::Deactivate()
{
	for (const PageSlot& slot : myPages)
		locDeactivate(myManager, slot.myHandler.get());
	return true;
}

bool TVNVORN_ClanPopUpScreenHandler::Update()
{
	// Asked for again on each update, so the capture is renewed rather than taken once on opening.
	if (PLP_UIHandler* input = PLP_UIHandler::GetInstance())
		input->CaptureMouse();
	return true;
}

// Tolerates null because DisplayClan may run when PrivInit has failed and the widget members are
// still unset.
void TVNVORN_ClanPopUpScreenHandler::PrivSetState(QG_Widget* aWidget, s32 aState)
{
	if (aWidget)
		aWidget->SetState(aState);
}

void TVNVORN_ClanPopUpScreenHandler::PrivSetPicture(const char* aFileName)
{
	if (!myPicture)
		return;
	// The old picture goes first, so a null or empty name leaves the plate blank instead of
	// showing the previous clan's picture.
	myPicture->ClearImage();
	if (aFileName && *aFileName)
		(void)myPicture->SetImage(aFileName);
}

bool TVNVORN_ClanPopUpScreenHandler::PrivIsOwnClan() const
{
	const QVH_Profile* own = locOwnProfile();
	// The test for 0 is needed because a player without a clan and a cleared record both have clan
	// id 0 and would otherwise match.
	return own && myViewedClan.myClanId != 0 && own->myClanId == myViewedClan.myClanId;
}

void TVNVORN_ClanPopUpScreenHandler::HideSubscreens()
{
	for (Page page : {PAGE_OVERVIEW, PAGE_STATS, PAGE_GUESTBOOK, PAGE_MATCH_LOG, PAGE_EDIT})
		if (myPages[page].myHideable)
			myPages[page].myHideable->Hide(true);
}

void TVNVORN_ClanPopUpScreenHandler::PrivShowPage(Page aPage)
{
	ClanSubscreen* page = myPages[aPage].mySubscreen;
	if (!page)
		return;
	// Hides all five pages, the wanted one included, before the page gets the record. Before the
	// service has answered, the record holds just the clan id; since myCurrentPage is set here,
	// the full data reaches this page when it comes.
	HideSubscreens();
	myCurrentPage = page;
	page->ReceiveClanInfo(myViewedClan);
}

void TVNVORN_ClanPopUpScreenHandler::ShowOverview()
{
	PrivShowPage(PAGE_OVERVIEW);
}

void TVNVORN_ClanPopUpScreenHandler::ShowGuestbook()
{
	PrivShowPage(PAGE_GUESTBOOK);
}

void TVNVORN_ClanPopUpScreenHandler::ShowStats()
{
	PrivShowPage(PAGE_STATS);
}

void TVNVORN_ClanPopUpScreenHandler::ShowMatchLog()
{
	PrivShowPage(PAGE_MATCH_LOG);
}

void TVNVORN_ClanPopUpScreenHandler::ShowEdit()
{
	PrivShowPage(PAGE_EDIT);
}

// Ends the viewing completely, and is harmless when nothing is open. It clears the viewed clan, so
// a caller that still needs the clan id has to read it beforehand.
void TVNVORN_ClanPopUpScreenHandler::Close()
{
	HideSubscreens();
	// Answers still on their way find no page waiting for them.
	for (const PageSlot& slot : myPages)
		if (slot.mySubscreen)
			slot.mySubscreen->ForgetAwaited();
	// Focus is taken from the frame's widgets while the GUI is still active, so that none of them
	// keeps it after the deactivation.
	if (myManager->FindActiveGui(GetGuiId()))
	{
		if (myGui)
			for (s32 child = 0; child < myGui->myChildren.Count(); ++child)
				if (myManager->IsFocusWidget(static_cast<QG_Widget*>(myGui->myChildren[child])))
					myManager->DropFocus(static_cast<QG_Widget*>(myGui->myChildren[child]));
		(void)myManager->DeactivateGui(GetGuiId());
	}
	myViewedClan.Clear();
	myCurrentPage = nullptr;
	Hide(true);
}

void TVNVORN_ClanPopUpScreenHandler::DisplayClan(u32 aClanId)
{
	// Starts from a closed state even when the same clan is opened again; the pages thereby stop
	// waiting for the previous clan's answers.
	Close();
	locDeactivate(myManager, TVNVORN_ProfileFindScreenHandler::GetInstance());
	locDeactivate(myManager, TVNVORN_ClanSearchScreenHandler::GetInstance());
	myViewedClan.Clear();
	// Set before the requests go out, since OnFullClanInfoResponse and ContentReady drop whatever
	// doesn't carry this id.
	myViewedClan.myClanId = aClanId;
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	if (messaging)
		messaging->RequestFullClanInfo(aClanId);
	// The page isn't filled here: it gets its data from OnFullClanInfoResponse, through this
	// pointer.
	myCurrentPage = myPages[PAGE_OVERVIEW].mySubscreen;
	Hide(false);

	// Has to follow Hide(false), which sets every widget of the frame to normal. The states below
	// are a first guess from the player's own profile, until PrivRefreshTexts settles them with
	// the clan's data.
	PrivSetState(myMineBackground, QG_Widget::STATE_HIDDEN);
	PrivSetState(myOthersBackground, QG_Widget::STATE_NORMAL);
	PrivSetState(myEditButton, QG_Widget::STATE_HIDDEN);
	PrivSetState(myLeaveButton, QG_Widget::STATE_HIDDEN);
	PrivSetState(myClanMessageLabel, QG_Widget::STATE_HIDDEN);
	// Disabled until the clan's members are known; PrivRefreshTexts enables it when the player may
	// challenge.
	PrivSetState(myChallengeButton, QG_Widget::STATE_DISABLED);
	const QVH_Profile* own = locOwnProfile();
	if (own && own->myClanId == aClanId)
	{
		PrivSetState(myMineBackground, QG_Widget::STATE_NORMAL);
		PrivSetState(myOthersBackground, QG_Widget::STATE_HIDDEN);
		PrivSetState(myLeaveButton, QG_Widget::STATE_NORMAL);
		PrivSetState(myClanMessageLabel, QG_Widget::STATE_NORMAL);
		if (own->myClanRank == RANK_LEADER)
			PrivSetState(myEditButton, QG_Widget::STATE_NORMAL);
	}
	// Hidden until PrivRefreshTexts fills them, so neither raw placeholders nor the last clan's
	// texts show while the answer is on its way.
	PrivSetState(myMotdLabel, QG_Widget::STATE_HIDDEN);
	PrivSetState(myMottoLabel, QG_Widget::STATE_HIDDEN);
	PrivSetState(myNameLabel, QG_Widget::STATE_HIDDEN);

	// Also after Hide(false), which puts the default picture in place; a cached picture replaces
	// it at once and needs no request.
	const char* cached = QVH_PCCCache::FindInEnabledCache(aClanId, QVH_PCCProtocol::TYPE_CLAN);
	if (cached)
	{
		PrivSetPicture(cached);
		return;
	}
	(void)QVH_PCCCache::AddContentReadyListener(this);
	// The listener is in place before the picture is asked for, so even an early answer reaches
	// ContentReady.
	if (messaging)
		messaging->RequestPCC(1, aClanId);
}

void TVNVORN_ClanPopUpScreenHandler::OnFullClanInfoResponse(const QVH_ClanInfo& anInfo)
{
	// Drops answers for a hidden pop-up or for a clan viewed earlier. Id 0 is refused by itself
	// because a cleared record would match it.
	if (myHiddenFlag || anInfo.myClanId != myViewedClan.myClanId || anInfo.myClanId == 0)
		return;
	myViewedClan.Clear();
	myViewedClan.myClanId = anInfo.myClanId;
	myViewedClan.myName = locClean(anInfo.myName.GetText(), NAME_LIMIT);
	myViewedClan.myTag = locClean(anInfo.myTag.GetText(), TAG_LIMIT);
	myViewedClan.myMotto = locClean(anInfo.myMotto.GetText(), TEXT_LIMIT);
	myViewedClan.myMessageOfTheDay = locClean(anInfo.myMessageOfTheDay.GetText(), TEXT_LIMIT);
	myViewedClan.myHomepage = locClean(anInfo.myHomepage.GetText(), TEXT_LIMIT);
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	for (s32 index = 0; index < anInfo.myMembers.Count(); ++index)
	{
		const u32 id = anInfo.myMembers[index];
		QVH_Profile profile;
		// A member whose profile isn't in the cache is left out of the list; ReceiveProfileUpdate
		// adds them if their profile arrives later.
		if (!messaging || !messaging->GetProfileCache().GetProfile(id, profile))
		{
			QC_LOG("Failed to look up clan member %d of clan %d", s32(id), s32(anInfo.myClanId));
			continue;
		}
		ClanMember member;
		member.myProfileId = id;
		member.myClanRank = profile.myClanRank;
		member.myName = locClean(profile.myName.GetText(), MEMBER_NAME_LIMIT);
		myViewedClan.myMembers.push_back(member);
		// Taken from the list's size, not from the loop, because skipped members shift the
		// positions. With ids 7, 9 and 12 and no profile for 9, member 12 is at index 1, not 2.
		const s32 at = s32(myViewedClan.myMembers.size() - 1);
		if (member.myClanRank == RANK_LEADER)
			myViewedClan.myLeader = at;
		if (id == anInfo.myPlayerOfTheWeek)
			myViewedClan.myPlayerOfTheWeek = at;
	}
	PrivRefreshTexts();
	if (myCurrentPage)
		myCurrentPage->ReceiveClanInfo(myViewedClan);
}

bool TVNVORN_ClanPopUpScreenHandler::HasOfficerOnline(const ClanInfo& aClan)
{
	for (const ClanMember& member : aClan.myMembers)
		if (member.myClanRank <= RANK_OFFICER)
			return true;
	return false;
}

void TVNVORN_ClanPopUpScreenHandler::PrivRefreshTexts()
{
	// The widget members are used without null checks from here on, which myWidgetsFlag allows.
	if (myHiddenFlag || !myWidgetsFlag)
		return;
	// Filled from the saved template each time, never from the label's current text, whose
	// placeholder is gone after the first fill.
	myNameLabel->SetText(TVNVORN_FillTemplate(ourNameTemplate.c_str(), {{u"__CLANNAME__", myViewedClan.myName.c_str()}}).c_str());
	myNameLabel->SetState(QG_Widget::STATE_NORMAL);
	myMottoLabel->SetText(TVNVORN_FillTemplate(ourMottoTemplate.c_str(), {{u"__MOTTO__", myViewedClan.myMotto.c_str()}}).c_str());
	myMottoLabel->SetState(QG_Widget::STATE_NORMAL);
	const bool ownFlag = PrivIsOwnClan();
	if (ownFlag)
	{
		myMotdLabel->SetText(
			TVNVORN_FillTemplate(ourMotdTemplate.c_str(), {{u"__MOTD__", myViewedClan.myMessageOfTheDay.c_str()}}).c_str());
		myMotdLabel->SetState(QG_Widget::STATE_NORMAL);
		myClanMessageLabel->SetState(QG_Widget::STATE_NORMAL);
		PrivSetState(myMineBackground, QG_Widget::STATE_NORMAL);
		PrivSetState(myOthersBackground, QG_Widget::STATE_HIDDEN);
		myLeaveButton->SetState(QG_Widget::STATE_NORMAL);
		// A member can't leave while the match lobby is open or a clan tour match is being played;
		// the button then stays visible but disabled.
		if (IsPlayingClanTourMatch() || !IsLobbyHidden())
			myLeaveButton->SetState(QG_Widget::STATE_DISABLED);
	}
	else
	{
		myClanMessageLabel->SetState(QG_Widget::STATE_HIDDEN);
		myMotdLabel->SetState(QG_Widget::STATE_HIDDEN);
		PrivSetState(myMineBackground, QG_Widget::STATE_HIDDEN);
		PrivSetState(myOthersBackground, QG_Widget::STATE_NORMAL);
		myLeaveButton->SetState(QG_Widget::STATE_HIDDEN);
	}
	const QVH_Profile* own = locOwnProfile();
	// own is read only when ownFlag is set, and PrivIsOwnClan returns true only with a profile
	// present, so this is no null access although the null check comes after it.
	myEditButton->SetState(ownFlag && own->myClanRank == RANK_LEADER ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_HIDDEN);
	if (!own)
		return;
	// Challenging takes a leader or officer of a different clan; players without a clan are ruled
	// out by id 0, whatever their rank field says.
	const bool leadsAnotherFlag = own->myClanId != 0 && own->myClanId != myViewedClan.myClanId
		&& (own->myClanRank == RANK_LEADER || own->myClanRank == RANK_OFFICER);
	if (leadsAnotherFlag && IsLobbyHidden() && own->myOnlineStatus == 1)
	{
		if (HasOfficerOnline(myViewedClan))
			myChallengeButton->SetState(QG_Widget::STATE_NORMAL);
		else
			myChallengeButton->SetToolTip(TVNVORN_OnlineText(myTexts, "myClanStrings.noOfficerOnline"));
	}
	if (own->myOnlineStatus != 1)
		myLadderButton->SetState(QG_Widget::STATE_DISABLED);
}

// Handles three cases for the viewed clan: a profile that joined is appended, a known member's
// rank or name is updated, and one that now has another clan is removed. Profiles that don't
// concern the clan change nothing and cause no redraw.
bool TVNVORN_ClanPopUpScreenHandler::ReceiveProfileUpdate(const QVH_Profile& aProfile)
{
	if (myHiddenFlag || myViewedClan.myClanId == 0)
		return true;
	bool changedFlag = false;
	const s32 at = myViewedClan.FindMember(aProfile.myProfileId);
	if (aProfile.myClanId == myViewedClan.myClanId)
	{
		const std::u16string name = locClean(aProfile.myName.GetText(), MEMBER_NAME_LIMIT);
		if (at < 0)
		{
			ClanMember member;
			member.myProfileId = aProfile.myProfileId;
			member.myClanRank = aProfile.myClanRank;
			member.myName = name;
			// Appended at the end, so the leader and player of the week indexes already stored
			// stay valid.
			myViewedClan.myMembers.push_back(member);
			if (member.myClanRank == RANK_LEADER)
				myViewedClan.myLeader = s32(myViewedClan.myMembers.size() - 1);
			changedFlag = true;
		}
		else
		{
			ClanMember& member = myViewedClan.myMembers[size_t(at)];
			// Compared with the cleaned name, as the record stores it; the raw name could differ
			// each time and redraw the page for nothing.
			if (member.myClanRank != aProfile.myClanRank || member.myName != name)
			{
				member.myClanRank = aProfile.myClanRank;
				member.myName = name;
				if (member.myClanRank == RANK_LEADER)
					myViewedClan.myLeader = at;
				changedFlag = true;
			}
		}
	}
	else if (at >= 0)
	{
		// Example: the leader is at 1 and the player of the week at 3. Removing entry 1 sets the
		// leader to -1 and the player of the week to 2.
		myViewedClan.myMembers.erase(myViewedClan.myMembers.begin() + at);
		// The indexes behind the removed entry move down with it.
		for (s32* index : {&myViewedClan.myLeader, &myViewedClan.myPlayerOfTheWeek})
		{
			if (*index == at)
				*index = -1;
			else if (*index > at)
				--*index;
		}
		changedFlag = true;
	}
	TVNVORN_ClanOverviewScreenHandler* overview =
		static_cast<TVNVORN_ClanOverviewScreenHandler*>(myPages[PAGE_OVERVIEW].myHandler.get());
	// Of the pages, just a visible overview is refilled here. The others receive the updated
	// record the next time PrivShowPage opens them.
	if (changedFlag && overview && !overview->IsHidden())
		overview->Refresh(myViewedClan);
	if (changedFlag)
		PrivRefreshTexts();
	return true;
}

// Hiding keeps the viewed clan and leaves the GUI active. Showing activates the GUI if needed,
// then raises, fills and unhides the frame, but no page: a page appears once it is given the clan.
void TVNVORN_ClanPopUpScreenHandler::Hide(bool aHideFlag)
{
	if (aHideFlag)
	{
		if (myGui)
			myGui->SetAllWidgetsState(QG_Widget::STATE_HIDDEN);
		HideSubscreens();
		// The overview is taken off as the tracker's decoration listener, so medals that arrive
		// later aren't delivered to a hidden page.
		QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance();
		if (tracker && myPages[PAGE_OVERVIEW].myHandler)
			tracker->ClearDecorationListener(
				static_cast<TVNVORN_ClanOverviewScreenHandler*>(myPages[PAGE_OVERVIEW].myHandler.get()));
		myHiddenFlag = true;
		return;
	}
	// The profile pop-up gives way here, as this one does when the profile pop-up is shown, so the
	// two don't lie over each other.
	TVNVORN_ProfilePopUpScreenHandler* profile = TVNVORN_ProfilePopUpScreenHandler::GetInstance();
	if (profile && !profile->IsHidden())
		profile->Hide(true);
	if (!myManager->FindActiveGui(GetGuiId()))
		(void)myManager->ActivateGui(GetGuiId(), QG_Event::NoGuiId());
	// Shown again, the pop-up and its pages must lie above the pages opened
	// since it was first shown (the clan wars page's View clan), not under
	// them; the dialogs over them raise themselves when they are shown.
	const auto id = [this](Page aPage) { return myPages[aPage].myHandler ? myPages[aPage].myHandler->GetGuiId() : s32(-1); };
	TVNVORN_RaiseTogether(
		myManager, {GetGuiId(), id(PAGE_OVERVIEW), id(PAGE_GUESTBOOK), id(PAGE_EDIT), id(PAGE_STATS), id(PAGE_MATCH_LOG)});
	// Shows every widget, including those for members or the leader only; the caller has to set
	// their states again afterwards, as DisplayClan does.
	if (myGui)
		myGui->SetAllWidgetsState(QG_Widget::STATE_NORMAL);
	PrivSetPicture(Ice::GetMemberValue(myData, "myDefaultClanPcc", Ice::FAIL_SILENT));
	myManager->CloseContextMenus();
	// Set last because Activate ends in Hide(true): a flag cleared before the activation above
	// could be set again by it.
	myHiddenFlag = false;
}

// Pictures may arrive after the player has moved on to another clan, so the id has to match the
// one viewed now. The type 1 is the same value DisplayClan passes when it requests the picture.
void TVNVORN_ClanPopUpScreenHandler::ContentReady(u32 aContentId, u8 aContentType, const char* aLocalFileName)
{
	if (myManager->FindActiveGui(GetGuiId()) && aContentId == myViewedClan.myClanId && aContentType == 1 && aLocalFileName
		&& *aLocalFileName)
		PrivSetPicture(aLocalFileName);
}

bool TVNVORN_ClanPopUpScreenHandler::HandleEvent(QG_Event& anEvent)
{
	if (!myWidgetsFlag)
		return true;
	if (locPressed(anEvent, myChallengeButton))
	{
		TVNVORN_MatchLobbyScreenHandler* lobby = TVNVORN_MatchLobbyScreenHandler::GetInstance();
		// A set hook takes the place of the lobby's challenge screen. Both get the clan id before
		// Close clears it, and the pop-up closes even if neither is there.
		if (ourChallenger)
			ourChallenger(myViewedClan.myClanId);
		else if (lobby && lobby->GetChallengeScreen())
			lobby->GetChallengeScreen()->ChallengeClan(myViewedClan.myClanId, 0, false);
		Close();
	}
	else if (locPressed(anEvent, myLadderButton))
	{
		// Copied first, because Close resets the record's id to 0.
		const u32 clan = myViewedClan.myClanId;
		TVNVORN_ClanLadderScreenHandler* ladder = TVNVORN_ClanLadderScreenHandler::GetInstance();
		// The wanted clan is handed over before ShowScreen, so the ladder already knows it when it
		// is brought up.
		if (ladder)
			ladder->SetRequested(0, clan);
		if (TVNVORN_VornholdMainScreenHandler* menu = TVNVORN_VornholdMainScreenHandler::GetInstance())
		{
			// The leaderboards bar is activated, if it isn't yet, before a screen is shown through
			// the menu.
			TVNVORN_VornholdMainScreenHandler::MenuScreen& bar =
				menu->GetBar(TVNVORN_VornholdMainScreenHandler::BAR_LEADERBOARDS);
			if (!myManager->FindActiveGui(bar.GetGuiId()))
				(void)myManager->ActivateGui(bar.GetGuiId(), QG_Event::NoGuiId());
			if (ladder)
				menu->ShowScreen(ladder);
		}
		Close();
	}
	else if (locPressed(anEvent, myEditButton))
		ShowEdit();
	else if (locPressed(anEvent, myLeaveButton))
	{
		// Nothing is sent yet: the answer comes to the OnQuestionResponse that takes a kind, and
		// the pop-up stays open meanwhile.
		if (TVNVORN_GenericQuestion* question = TVNVORN_GenericQuestion::GetInstance())
		{
			const char16_t* text = TVNVORN_OnlineText(myTexts, "myClanStrings.ConfirmLeaveQuestion");
			question->Ask(text, text, nullptr, TVNVORN_GenericQuestion::KIND_YES, TVNVORN_GenericQuestion::KIND_NONE,
				TVNVORN_GenericQuestion::KIND_NO, this, 0, false);
		}
	}
	else if (locPressed(anEvent, myCloseButton))
		Close();
	else if (myPicture && (anEvent.myFlags & (QG_Event::FLAG_BUTTON_DOWN << 0)) && anEvent.myWidgetId == myPicture->GetId())
	{
		// This dialog answers through the other OnQuestionResponse, the one with two parameters,
		// so the two questions can't be mixed up.
		if (TVNVORN_QuestionYesNo* question = TVNVORN_QuestionYesNo::GetInstance())
			question->Ask(TVNVORN_OnlineText(myTexts, "myClanStrings.GoToClanPageQuestion"), this, 0, true);
	}
	return true;
}

// Answer to the question about leaving. Leaving is sent as a change of the player's own clan rank
// to 0; any answer but yes leaves the pop-up as it was.
void TVNVORN_ClanPopUpScreenHandler::OnQuestionResponse(s32 aKind)
{
	if (aKind != TVNVORN_GenericQuestion::KIND_YES)
		return;
	const QVH_Profile* own = locOwnProfile();
	if (QVH_Messaging* messaging = QVH_Messaging::GetInstance(); messaging && own)
		messaging->SetClanRank(own->myProfileId, 0);
	Close();
}

void TVNVORN_ClanPopUpScreenHandler::OnQuestionResponse(s32 anAnswer, uintptr_t)
{
	if (anAnswer == 1)
		OpenClanPage();
}

void TVNVORN_ClanPopUpScreenHandler::OpenClanPage()
{
	if (!mySession)
		return;
	char query[32];
	// The buffer is large enough for any id: 7 characters for the key and equals sign, at most 10
	// digits, the ampersand and the terminator make 19 of 32.
	std::snprintf(query, sizeof(query), "clanid=%u&", unsigned(myViewedClan.myClanId));
	mySession->OpenServicePage(locRedirectPage, query);
}
