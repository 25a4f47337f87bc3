/*
 * Shows a clan's guestbook, sends new posts and lets the clan's leader and officers delete
 * entries. ReceiveClanInfo stores the clan, empties the list and sends a request, and
 * ReceiveClanGuestbook fills the list if the answer carries the current request id. Requests and
 * posts draw their ids from the same source, myLines, so a newer one makes older answers stale.
 * What the player may do is worked out at each use from the local profile and the stored clan.
 */
#include "TVNVORN_ClanGuestbookScreenHandler.h"

#include "Ice.h"
#include "PLP_UIHandler.h"
#include "QC_Debug.h"
#include "QG_Button.h"
#include "QG_ContextMenu.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextList.h"
#include "QVH_ClanGuestbook.h"
#include "QVH_Clock.h"
#include "QVH_GuestbookDeletion.h"
#include "QVH_GuestbookPost.h"
#include "QVH_GuestbookRequest.h"
#include "QVH_Messaging.h"
#include "QVH_Profile.h"
#include "TVNVORN_CommunityPage.h"

TVNVORN_ClanGuestbookScreenHandler* TVNVORN_ClanGuestbookScreenHandler::ourInstance = nullptr;

TVNVORN_ClanGuestbookScreenHandler::TVNVORN_ClanGuestbookScreenHandler(
	QG_Manager* aManager, PLVORN_Client* aSession, const Ice*, const Ice* aTexts)
	: QG_Handler(aManager, "VornholdClanGuestbook_WIP")
	, mySession(aSession)
	, myTexts(aTexts)
{
	ourInstance = this;
}

TVNVORN_ClanGuestbookScreenHandler::~TVNVORN_ClanGuestbookScreenHandler()
{
	// The messaging holds a plain pointer to this object, so the registration must end here if
	// Deactivate has not already ended it.
	if (myListeningFlag)
		if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
			messaging->RemoveClanGuestbookListener(this);
	if (ourInstance == this)
		ourInstance = nullptr;
}

bool TVNVORN_ClanGuestbookScreenHandler::PrivInit()
{
	if (myWidgetsFlag)
		return true;
	if (!myGui)
		return false;
	if (!TVNVORN_FindWidget(myGui, myOverviewTab, "myTab_Overview") || !TVNVORN_FindWidget(myGui, myStatsTab, "myTab_Stats")
		|| !TVNVORN_FindWidget(myGui, myMatchesTab, "myTab_Matches") || !TVNVORN_FindWidget(myGui, mySendButton, "myButton_Send")
		|| !TVNVORN_FindWidget(myGui, myList, "myTextList_ChatText")
		|| !TVNVORN_FindWidget(myGui, myClearButton, "myButton_ClearPosts")
		|| !TVNVORN_FindWidget(myGui, myInput, "myTextInput_MessageInput")
		|| !TVNVORN_FindWidget(myGui, myClearPlate, "myPlate_ButtonBG01"))
		return false;
	myInput->SetMaxLength(s32(TVNVORN_GuestbookLines::SENT_LENGTH));
	myLines.Bind(myList);
	myWidgetsFlag = true;
	return true;
}

bool TVNVORN_ClanGuestbookScreenHandler::Activate()
{
	if (!PrivInit())
		return false;
	// The flag keeps a repeated Activate from registering twice. Without a messaging instance it
	// stays false, so a later Activate tries again.
	if (QVH_Messaging* messaging = QVH_Messaging::GetInstance(); messaging && !myListeningFlag)
	{
		messaging->AddClanGuestbookListener(this);
		myListeningFlag = true;
	}
	TVNVORN_SetOnlineTextFlag(true);
	Hide(true);
	myLines.SetReload(false);
	return true;
}

bool TVNVORN_ClanGuestbookScreenHandler::Deactivate()
{
	if (myListeningFlag)
		if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
			messaging->RemoveClanGuestbookListener(this);
	myListeningFlag = false;
	TVNVORN_SetOnlineTextFlag(false);
	return true;
}

bool TVNVORN_ClanGuestbookScreenHandler::PrivIsOwnClan() const
{
	const QVH_Profile* own = TVNVORN_LocalProfile();
	// Id 0 means no clan. Without that test a player without a clan and a page without a clan
	// would compare equal, 0 == 0, and count as the same clan.
	return own && myClan.myClanId != 0 && own->myClanId == myClan.myClanId;
}

bool TVNVORN_ClanGuestbookScreenHandler::PrivIsOwner() const
{
	const QVH_Profile* own = TVNVORN_LocalProfile();
	// PrivIsOwnClan comes first because it is false without a local profile; only then may the
	// rank be read through the pointer. PrivIsLeader relies on the same order.
	return PrivIsOwnClan() && (own->myClanRank == TVNVORN_ClanPopUpScreenHandler::RANK_LEADER
								  || own->myClanRank == TVNVORN_ClanPopUpScreenHandler::RANK_OFFICER);
}

bool TVNVORN_ClanGuestbookScreenHandler::PrivIsLeader() const
{
	return PrivIsOwnClan() && TVNVORN_LocalProfile()->myClanRank == TVNVORN_ClanPopUpScreenHandler::RANK_LEADER;
}

void TVNVORN_ClanGuestbookScreenHandler::PrivFocusInput()
{
	if (myWidgetsFlag && myManager)
		(void)myManager->SetFocusWidget(myInput);
}

void TVNVORN_ClanGuestbookScreenHandler::Hide(bool aHideFlag)
{
	TVNVORN_SetOnlineTextFlag(!aHideFlag);
	myHiddenFlag = aHideFlag;
	if (!myWidgetsFlag)
		return;
	if (aHideFlag)
	{
		// The pop-up's Close deactivates the page's GUI before it hides the
		// page; the widgets outlive their GUI's activation.
		if (myGui)
			myGui->SetAllWidgetsState(QG_Widget::STATE_HIDDEN);
		// A half-typed post is dropped with the page, so it does not turn up under the next clan
		// shown.
		TVNVORN_ClearInput(myInput);
		return;
	}
	if (!myGui)
		return;
	myGui->SetAllWidgetsState(QG_Widget::STATE_NORMAL);
	PrivFocusInput();
	// Must follow SetAllWidgetsState, which has just shown every widget, the delete button and its
	// plate included. Players who may not delete get both hidden again.
	if (!PrivIsOwner())
	{
		myClearButton->SetState(QG_Widget::STATE_HIDDEN);
		myClearPlate->SetState(QG_Widget::STATE_HIDDEN);
	}
}

void TVNVORN_ClanGuestbookScreenHandler::PrivRequest()
{
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	if (!messaging || myClan.myClanId == 0)
		return;
	// NextRequest makes this request the current one, so the answer to an earlier one is ignored
	// when it arrives.
	messaging->GetClanGuestbook({myLines.NextRequest(), myClan.myClanId});
	myLines.SetReload(true);
}

void TVNVORN_ClanGuestbookScreenHandler::ReceiveClanInfo(const TVNVORN_ClanPopUpScreenHandler::ClanInfo& aClan)
{
	myClan = aClan;
	// Emptied before the request goes out, so the previous clan's posts do not stand under the new
	// clan while the answer is awaited.
	myLines.Clear();
	PrivRequest();
	Hide(false);
}

void TVNVORN_ClanGuestbookScreenHandler::ForgetAwaited()
{
	// A new id: the answer on its way matches no request.
	(void)myLines.NextRequest();
}

void TVNVORN_ClanGuestbookScreenHandler::ReceiveClanGuestbook(const QVH_ClanGuestbook& aGuestbook)
{
	// The answer comes later than the request: by then the page may be hidden, or another clan or
	// a newer request may have taken its place.
	if (myHiddenFlag || !myWidgetsFlag || !myLines.IsCurrent(aGuestbook.myRequestId))
		return;
	myLines.BeginAnswer();
	for (s32 at = 0; at < aGuestbook.myEntries.Count(); ++at)
		myLines.AddEntry(aGuestbook.myEntries[at]);
	PrivFocusInput();
}

void TVNVORN_ClanGuestbookScreenHandler::PrivPost()
{
	const QVH_Profile* own = TVNVORN_LocalProfile();
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	if (!myWidgetsFlag || !own || !messaging || myClan.myClanId == 0)
		return;
	std::u16string text;
	// The second argument marks a visitor, a player who is not of the clan shown. When TakePost
	// refuses, the method ends before the input is emptied, so the player can still change the
	// text.
	if (!myLines.TakePost(myInput->GetText(), !PrivIsOwnClan(), own->myProfileId, myTexts, "myClanStrings.GuestBookMsgTooLong", myMessageShower, mySession, text))
		return;
	QVH_GuestbookPost post;
	post.myText = text.c_str();
	post.myOwnerId = myClan.myClanId;
	// Set for the leader alone. An officer may delete posts, but his own posts go out with 0 like
	// any other member's.
	post.myOwnerFlag = PrivIsLeader() ? 1 : 0;
	if (post.myOwnerFlag)
		myLines.SetReload(true);
	// The post takes a new id as well, so a list requested before it no longer counts as current
	// and cannot replace the one the own line is added to below.
	post.myRequestId = myLines.NextRequest();
	messaging->PostClanGuestbookEntry(post);
	myLines.AddOwnPost(*own, text);
	myInput->SetText(u"");
	PrivFocusInput();
}

void TVNVORN_ClanGuestbookScreenHandler::PrivDeleteSelected()
{
	u32 messageId = 0;
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	// The rank is tested here again and not left to the hidden button, as it may have changed
	// since the page was shown.
	if (!messaging || !PrivIsOwner() || !myLines.GetSelectedMessageId(messageId))
		return;
	// The selected line leaves the list at once; the request that follows then brings the
	// service's own state.
	messaging->DeleteClanGuestbookEntry({messageId, false});
	(void)myList->RemoveSelectedItem();
	PrivRequest();
}

bool TVNVORN_ClanGuestbookScreenHandler::Update()
{
	if (PLP_UIHandler* input = PLP_UIHandler::GetInstance())
		input->CaptureMouse();
	if (!myWidgetsFlag || myHiddenFlag)
		return true;
	const s32 state = myInput->GetInputState();
	if (state == QG_Editable::INPUT_ENTER)
	{
		// Reset before acting, or the next Update would find the same Return and post again.
		// Escape is handled the same way but empties the input instead.
		myInput->ResetInputState();
		PrivPost();
		PrivFocusInput();
	}
	else if (state == QG_Editable::INPUT_ESCAPE)
	{
		myInput->ResetInputState();
		myInput->SetText(u"");
		PrivFocusInput();
	}
	return true;
}

bool TVNVORN_ClanGuestbookScreenHandler::HandleEvent(QG_Event& anEvent)
{
	if (!myWidgetsFlag || myHiddenFlag)
		return true;
	TVNVORN_ClanPopUpScreenHandler* popUp = TVNVORN_ClanPopUpScreenHandler::GetInstance();
	if (TVNVORN_IsPressed(anEvent, myStatsTab) && popUp)
		popUp->ShowStats();
	else if (TVNVORN_IsPressed(anEvent, myOverviewTab) && popUp)
		popUp->ShowOverview();
	else if (TVNVORN_IsPressed(anEvent, myMatchesTab) && popUp)
		popUp->ShowMatchLog();
	else if (TVNVORN_IsPressed(anEvent, mySendButton))
		PrivPost();
	else if (TVNVORN_IsPressed(anEvent, myClearButton))
		PrivDeleteSelected();
	return true;
}

bool TVNVORN_ClanGuestbookScreenHandler::SetupContextMenu(QG_ContextMenu& aMenu)
{
	// Other players get no entries from this page, so the menu offers them nothing to delete.
	if (myWidgetsFlag && PrivIsOwner())
		myLines.FillMenu(aMenu, myTexts);
	return true;
}

void TVNVORN_ClanGuestbookScreenHandler::HandleContextMenuSelection(QG_ContextMenu& aMenu, s32 anEntry)
{
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	u32 messageId = 0;
	// Checked again at the selection, because the rank may have changed while the menu was open.
	if (!messaging || !PrivIsOwner() || !myLines.TakeMenuCommand(aMenu, anEntry, messageId))
		return;
	messaging->DeleteClanGuestbookEntry({messageId, true});
	PrivRequest();
}
