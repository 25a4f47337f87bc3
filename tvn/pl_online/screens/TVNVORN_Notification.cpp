/*
 * Shows queued notices one at a time in a single GUI. AddNotification appends to the queue and
 * opens the GUI if it is closed; Activate fills the widgets from the front item and stamps the
 * time. A button press in HandleEvent or the expiry seen by Update ends the front item through
 * PrivFinishFront, which closes and reopens the GUI so that Activate loads the next one.
 * Deactivate uses myInternalCloseFlag to tell that closing from one made elsewhere.
 */
#include "TVNVORN_Notification.h"

#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"
#include "QVH_Clock.h"

#include <algorithm>

#define TVNVORN_LOG_ENTRY() QC_LOG("%s(%u): %s()", __FILE__, unsigned(__LINE__), __func__)

TVNVORN_Notification* TVNVORN_Notification::ourInstance = nullptr;

TVNVORN_Notification::Callback::~Callback()
{
	// The owner's derived part is already gone here, so RemoveNotifications may compare this
	// address but must not call through it.
	if (ourInstance)
		ourInstance->RemoveNotifications(this);
}

TVNVORN_Notification::TVNVORN_Notification(QG_Manager* aManager)
	: QG_Handler(aManager, "Vornhold_Notification_WIP")
{
	myQueue.reserve(8);
	ourInstance = this;
}

TVNVORN_Notification::~TVNVORN_Notification()
{
	// The base's destruction closes the GUI without asking: nothing is
	// called back.
	myQueue.clear();
	if (ourInstance == this)
		ourInstance = nullptr;
}

void TVNVORN_Notification::AddNotification(
	const char16_t* aText, const char16_t* aCaption, Callback* aCallback, uintptr_t aUserData, u32 aTag)
{
	TVNVORN_LOG_ENTRY();
	Item item;
	item.myText = std::u16string(aText ? aText : u"").substr(0, TEXT_CAPACITY);
	item.myCaption = std::u16string(aCaption ? aCaption : u"").substr(0, CAPTION_CAPACITY);
	item.myCallback = aCallback;
	item.myUserData = aUserData;
	item.myTag = aTag;
	item.myLifetimeSeconds = LIFETIME_SECONDS;
	myQueue.push_back(std::move(item));
	// While the pop-up is open a new item just waits: the shown text and its running time stay
	// untouched.
	if (!PrivIsActive() && myManager)
		PrivShow();
}

void TVNVORN_Notification::PrivShow()
{
	(void)myManager->ActivateGui(GetGuiId(), QG_Event::NoGuiId());
	// Over the GUIs of the files loaded after the online menu's (the home
	// page's banner lies under its button), so that the pointer reaches it.
	(void)myManager->RaiseGui(GetGuiId());
}

std::u16string TVNVORN_Notification::GetFrontText() const
{
	return myQueue.empty() ? std::u16string() : myQueue.front().myText;
}

bool TVNVORN_Notification::PrivIsActive() const
{
	return myManager && myManager->FindActiveGui(GetGuiId());
}

void TVNVORN_Notification::PrivLogEmpty() const
{
	QC_LOG("myNotificationItems.Count() == 0, returning");
}

bool TVNVORN_Notification::Activate()
{
	// Widgets are looked up until both are found; with one missing the pop-up stays not ready and
	// the next activation tries again.
	if (!myReadyFlag && myGui)
	{
		myLabel = myGui->GetWidget<QG_TextLabel>("myText_NotificationText", false);
		myButton = myGui->GetWidget<QG_Button>("myButton_Notice", false);
		myReadyFlag = myLabel && myButton;
	}
	if (myQueue.empty())
	{
		PrivLogEmpty();
		return true;
	}
	if (myReadyFlag)
	{
		myLabel->SetText(myQueue.front().myText.c_str());
		myButton->ClearText();
		myButton->SetText(myQueue.front().myCaption.c_str());
	}
	// The lifetime counts from showing, not from queueing, so an item that waited behind others
	// still gets its full time.
	myShownAt = QVH_Clock::Get().GetMilliseconds();
	return true;
}

bool TVNVORN_Notification::Update()
{
	if (myQueue.empty())
	{
		PrivLogEmpty();
		return true;
	}
	// Shown at 5000 ms with 30 s to live gives 35000; the u32 sum may wrap, hence IsEarlier
	// instead of a plain comparison.
	const u32 deadline = myShownAt + 1000 * myQueue.front().myLifetimeSeconds;
	if (!QVH_Clock::IsEarlier(deadline, QVH_Clock::Get().GetMilliseconds()))
		return true;
	PrivFinishFront(ACTION_RAN_OUT);
	return true;
}

bool TVNVORN_Notification::HandleEvent(QG_Event& anEvent)
{
	if (!myReadyFlag || !(anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN) || anEvent.myWidgetId != myButton->GetId())
		return true;
	if (myQueue.empty())
	{
		PrivLogEmpty();
		return true;
	}
	PrivFinishFront(ACTION_PRESSED);
	return true;
}

void TVNVORN_Notification::PrivFinishFront(s32 anAction)
{
	// A copy, because the erase below destroys the queue's element before the callback's values
	// are used.
	const Item item = myQueue.front();
	// The item goes before its owner hears of it: a callback that adds,
	// cancels or removes finds the queue as it will be.
	myQueue.erase(myQueue.begin());
	if (item.myCallback)
		item.myCallback->OnNotification(item.myUserData, anAction);
	PrivCloseAndReopen();
}

void TVNVORN_Notification::PrivCloseAndReopen()
{
	if (!PrivIsActive())
	{
		// Shown again by the next AddNotification.
		return;
	}
	// Tells Deactivate to keep the waiting items. It is cleared again afterwards so that a later
	// closing from elsewhere still empties the queue.
	myInternalCloseFlag = true;
	(void)myManager->DeactivateGui(GetGuiId());
	myInternalCloseFlag = false;
	if (!myQueue.empty())
		PrivShow();
}

bool TVNVORN_Notification::Deactivate()
{
	TVNVORN_LOG_ENTRY();
	if (myInternalCloseFlag)
		myInternalCloseFlag = false;
	else
		myQueue.clear();
	return true;
}

template <typename Match>
void TVNVORN_Notification::PrivRemove(Match aMatch)
{
	if (myQueue.empty())
	{
		PrivLogEmpty();
		return;
	}
	// Tested before remove_if shifts the items, when the front is still the one on screen.
	// Removing waiting items alone leaves the pop-up open.
	const bool shownGoes = PrivIsActive() && aMatch(myQueue.front());
	myQueue.erase(std::remove_if(myQueue.begin(), myQueue.end(), aMatch), myQueue.end());
	if (shownGoes)
		PrivCloseAndReopen();
}

void TVNVORN_Notification::RemoveNotifications(const Callback* aCallback)
{
	PrivRemove([aCallback](const Item& anItem) { return anItem.myCallback == aCallback; });
}

void TVNVORN_Notification::CancelNotifications(u32 aTag)
{
	PrivRemove([aTag](const Item& anItem) { return anItem.myTag == aTag; });
}
