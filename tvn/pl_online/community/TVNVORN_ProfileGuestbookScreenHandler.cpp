/*
 * Runs the guestbook page inside the profile pop-up: it asks the messaging service for a player's
 * posts, lists them through myLines and sends new posts and deletions. Activate finds the widgets
 * and registers the listener, RequestGuestbook fixes whose book is meant, and
 * ReceiveProfileGuestbook fills the list when the answer's request id is still current. PrivIsOwn
 * compares myProfileId with the local player and so decides between owner's and visitor's rights.
 * Posts and reloads each take a new request id, which outdates answers still on their way.
 */
#include "TVNVORN_ProfileGuestbookScreenHandler.h"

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
#include "QVH_Clock.h"
#include "QVH_GuestbookDeletion.h"
#include "QVH_GuestbookPost.h"
#include "QVH_GuestbookRequest.h"
#include "QVH_Messaging.h"
#include "QVH_Profile.h"
#include "TVNVORN_CommunityPage.h"
#include "TVNVORN_ProfilePopUpScreenHandler.h"

TVNVORN_ProfileGuestbookScreenHandler* TVNVORN_ProfileGuestbookScreenHandler::ourInstance = nullptr;

TVNVORN_ProfileGuestbookScreenHandler::TVNVORN_ProfileGuestbookScreenHandler(
	QG_Manager* aManager, PLVORN_Client* aSession, const Ice*, const Ice* aTexts)
	: QG_Handler(aManager, "VornholdProfileGuestbook_WIP")
	, mySession(aSession)
	, myTexts(aTexts)
{
	ourInstance = this;
}

TVNVORN_ProfileGuestbookScreenHandler::~TVNVORN_ProfileGuestbookScreenHandler()
{
	// The service is looked up afresh because it may be gone before this page; a listener left
	// registered would be called after its destruction.
	if (myListeningFlag)
		if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
			messaging->RemoveProfileGuestbookListener(this);
	if (ourInstance == this)
		ourInstance = nullptr;
}

bool TVNVORN_ProfileGuestbookScreenHandler::PrivInit()
{
	if (myWidgetsFlag)
		return true;
	if (!myGui)
		return false;
	using Page = TVNVORN_ProfileTabs::Page;
	if (!myTabs.Find(myGui, {Page::MEDALS, Page::BADGES, Page::STATS, Page::GUESTBOOK}))
		return false;
	if (!TVNVORN_FindWidget(myGui, myInput, "myTextInput_MessageInput")
		|| !TVNVORN_FindWidget(myGui, mySendButton, "myButton_Send")
		|| !TVNVORN_FindWidget(myGui, myList, "myTextList_ChatText")
		|| !TVNVORN_FindWidget(myGui, myClearButton, "myButton_ClearPosts"))
		return false;
	myInput->SetMaxLength(s32(TVNVORN_GuestbookLines::SENT_LENGTH));
	myLines.Bind(myList);
	// Set last: if a widget is not found the flag stays false, the page ignores input, and the
	// next Activate searches again.
	myWidgetsFlag = true;
	return true;
}

bool TVNVORN_ProfileGuestbookScreenHandler::Activate()
{
	if (!PrivInit())
		return false;
	// myListeningFlag keeps a repeated activation from registering the page twice, which would
	// deliver an answer twice.
	if (QVH_Messaging* messaging = QVH_Messaging::GetInstance(); messaging && !myListeningFlag)
	{
		messaging->AddProfileGuestbookListener(this);
		myListeningFlag = true;
	}
	TVNVORN_SetOnlineTextFlag(true);
	Hide(true);
	myLines.SetReload(false);
	return true;
}

bool TVNVORN_ProfileGuestbookScreenHandler::Deactivate()
{
	if (myListeningFlag)
		if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
			messaging->RemoveProfileGuestbookListener(this);
	myListeningFlag = false;
	TVNVORN_SetOnlineTextFlag(false);
	return true;
}

bool TVNVORN_ProfileGuestbookScreenHandler::PrivIsOwn() const
{
	// Id 0 means that no guestbook has been chosen yet; it counts as not own, so the owner's
	// actions stay closed.
	const QVH_Profile* own = TVNVORN_LocalProfile();
	return own && myProfileId != 0 && own->myProfileId == myProfileId;
}

void TVNVORN_ProfileGuestbookScreenHandler::PrivGet()
{
	if (QVH_Messaging* messaging = QVH_Messaging::GetInstance(); messaging && myProfileId != 0)
	{
		messaging->GetProfileGuestbook({myLines.NextRequest(), myProfileId});
		myLines.SetReload(true);
	}
}

void TVNVORN_ProfileGuestbookScreenHandler::RequestGuestbook(u32 aProfileId)
{
	// Hide(true) clears the flag, so hovering over the tab several times sends one request per
	// showing.
	if (myRequestedFlag)
		return;
	myLines.Clear();
	myProfileId = aProfileId;
	PrivGet();
	myRequestedFlag = true;
}

void TVNVORN_ProfileGuestbookScreenHandler::Hide(bool aHideFlag)
{
	TVNVORN_SetOnlineTextFlag(!aHideFlag);
	// Recorded before the widget check, so the state is right even when the page is hidden before
	// its widgets were found.
	myHiddenFlag = aHideFlag;
	if (!myWidgetsFlag)
		return;
	if (aHideFlag)
	{
		myRequestedFlag = false;
		// The pop-up's Close deactivates the page's GUI before it hides the
		// page; the widgets outlive their GUI's activation.
		if (myGui)
			myGui->SetAllWidgetsState(QG_Widget::STATE_HIDDEN);
		TVNVORN_ClearInput(myInput);
		return;
	}
	if (!myGui)
		return;
	// Shown by its tab's press without the hover before it: ask now.
	TVNVORN_ProfilePopUpScreenHandler* popUp = TVNVORN_ProfilePopUpScreenHandler::GetInstance();
	if (!myRequestedFlag && popUp && popUp->GetViewedProfile().myProfileId != 0)
		RequestGuestbook(popUp->GetViewedProfile().myProfileId);
	// Sets every widget to normal, so the two exceptions below must follow it: clearing is for the
	// owner, sending for those not refused.
	myGui->SetAllWidgetsState(QG_Widget::STATE_NORMAL);
	(void)myManager->SetFocusWidget(myInput);
	if (!PrivIsOwn())
		myClearButton->SetState(QG_Widget::STATE_DISABLED);
	if (myRefusedFlag)
		mySendButton->SetState(QG_Widget::STATE_DISABLED);
}

void TVNVORN_ProfileGuestbookScreenHandler::ReceiveProfileGuestbook(const QVH_ProfileGuestbookProtocol::Guestbook& aGuestbook)
{
	if (!myWidgetsFlag || !myLines.IsCurrent(aGuestbook.myRequestId))
		return;
	// Kept while the page is hidden too; the next Hide(false) then disables the send button from
	// it.
	myRefusedFlag = aGuestbook.myPostingRefusedFlag;
	if (!myHiddenFlag)
		mySendButton->SetState(myRefusedFlag ? QG_Widget::STATE_DISABLED : QG_Widget::STATE_NORMAL);
	myLines.BeginAnswer();
	for (s32 at = 0; at < aGuestbook.myEntries.Count(); ++at)
		myLines.AddEntry(aGuestbook.myEntries[at]);
	if (!myHiddenFlag)
		(void)myManager->SetFocusWidget(myInput);
}

void TVNVORN_ProfileGuestbookScreenHandler::PrivPost()
{
	const QVH_Profile* own = TVNVORN_LocalProfile();
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	if (!myWidgetsFlag || !own || !messaging || myProfileId == 0 || myRefusedFlag)
		return;
	std::u16string text;
	// TakePost checks the input and hands back the text to send; on false nothing is sent and the
	// input keeps its text. The second argument tells it that a visitor is posting.
	if (!myLines.TakePost(myInput->GetText(), !PrivIsOwn(), own->myProfileId, myTexts, "myProfilePage.MessageTooLong", myMessageShower, mySession, text))
		return;
	QVH_GuestbookPost post;
	post.myText = text.c_str();
	post.myOwnerId = myProfileId;
	post.myOwnerFlag = PrivIsOwn() ? 1 : 0;
	if (post.myOwnerFlag)
		myLines.SetReload(true);
	// Taken after the checks, so a rejected post does not outdate a list that is still awaited.
	post.myRequestId = myLines.NextRequest();
	messaging->PostProfileGuestbookEntry(post);
	// The post is listed at once from the local profile, without waiting for an answer.
	myLines.AddOwnPost(*own, text);
	myInput->SetText(u"");
	(void)myManager->SetFocusWidget(myInput);
}

void TVNVORN_ProfileGuestbookScreenHandler::PrivDeleteSelected()
{
	u32 messageId = 0;
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	if (!messaging || !PrivIsOwn() || !myLines.GetSelectedMessageId(messageId))
		return;
	// False deletes this one post; the context menu sends true for all posts of its author. The
	// line is removed at once and PrivGet then fetches the list as the service has it.
	messaging->DeleteProfileGuestbookEntry({messageId, false});
	(void)myList->RemoveSelectedItem();
	PrivGet();
}

bool TVNVORN_ProfileGuestbookScreenHandler::HandleEvent(QG_Event& anEvent)
{
	if (!myWidgetsFlag || myHiddenFlag)
		return true;
	if (myTabs.HandleEvent(anEvent))
		return true;
	if (TVNVORN_IsPressed(anEvent, mySendButton))
		PrivPost();
	else if (TVNVORN_IsPressed(anEvent, myClearButton))
		PrivDeleteSelected();
	return true;
}

bool TVNVORN_ProfileGuestbookScreenHandler::Update()
{
	// Return in the input (its commit state) posts.
	if (myWidgetsFlag && !myHiddenFlag && myInput->GetInputState() == QG_Editable::INPUT_ENTER)
	{
		// Reset before posting, because a commit state left standing would post again at the next
		// Update.
		myInput->ResetInputState();
		PrivPost();
	}
	return true;
}

bool TVNVORN_ProfileGuestbookScreenHandler::SetupContextMenu(QG_ContextMenu& aMenu)
{
	// A visitor gets no entries, and HandleContextMenuSelection checks the ownership again before
	// it deletes.
	if (myWidgetsFlag && PrivIsOwn())
		myLines.FillMenu(aMenu, myTexts);
	return true;
}

void TVNVORN_ProfileGuestbookScreenHandler::HandleContextMenuSelection(QG_ContextMenu& aMenu, s32 anEntry)
{
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	u32 messageId = 0;
	if (!messaging || !PrivIsOwn() || !myLines.TakeMenuCommand(aMenu, anEntry, messageId))
		return;
	messaging->DeleteProfileGuestbookEntry({messageId, true});
	PrivGet();
}
