/*
 * Keeps two lists in step: the rows on screen and myRoomNames, which holds the names to join by;
 * each row carries its index into the latter. Showing the page through Hide(false) starts a
 * request, ReceiveRoom adds one room per call and NoMoreRooms ends it, with myListRequestedFlag
 * allowing one request at a time. Button presses and double clicks end in JoinRoom, which also
 * serves the create-room dialog. The page registers itself with the chat as listener, so it has to
 * withdraw when it is deactivated or destroyed.
 */
#include "TVNVORN_ChatListingScreenHandler.h"

#include "Ice.h"
#include "PLVORN_Client.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_MultiColumnTextList.h"
#include "QVH_Chat.h"
#include "QVH_Clock.h"
#include "TVNVORN_ChatCreateRoomScreenHandler.h"
#include "TVNVORN_ContactsScreenHandler.h"
#include "TVNVORN_PlayerText.h"
#include "TVNVORN_TvNChatScreenHandler.h"
#include "TVNVORN_VornholdMainScreenHandler.h"

#include <string>

TVNVORN_ChatListingScreenHandler* TVNVORN_ChatListingScreenHandler::ourInstance = nullptr;

namespace
{
	bool locPressed(const QG_Event& anEvent, const QG_Widget* aWidget)
	{
		return aWidget && (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN) && anEvent.myWidgetId == aWidget->GetId();
	}

	std::string locIcon(const Ice* aNode, const char* aKey)
	{
		const char* value = Ice::GetMemberValue(aNode, aKey, Ice::FAIL_SILENT);
		return std::string(value ? value : "").substr(0, 255);
	}
} // namespace

TVNVORN_ChatListingScreenHandler::TVNVORN_ChatListingScreenHandler(
	QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aIcons)
	: QG_Handler(aManager, "VornholdChatRooms_WIP")
	, mySession(aSession)
	, myCreateRoom(std::make_unique<TVNVORN_ChatCreateRoomScreenHandler>(aManager, *this))
	, myPasswordIcon(locIcon(aIcons, "myChatIcons.myPasswordIcon"))
	, myNoPasswordIcon(locIcon(aIcons, "myChatIcons.myNoPasswordIcon"))
{
	ourInstance = this;
}

TVNVORN_ChatListingScreenHandler::~TVNVORN_ChatListingScreenHandler()
{
	// The chat is reached through the session and would otherwise keep a pointer to a destroyed
	// listener.
	if (QVH_Chat* chat = mySession ? mySession->GetChat() : nullptr)
		chat->ForgetRoomsListener(this);
	// A newer screen may have taken over the pointer in its constructor; then it must stay.
	if (ourInstance == this)
		ourInstance = nullptr;
}

bool TVNVORN_ChatListingScreenHandler::Init()
{
	if (myWidgetsFoundFlag)
		return true;
	if (myGui)
	{
		myList = myGui->GetWidget<QG_MultiColumnTextList>("myMultiColumn_ChatRoomListing", false);
		myUpdateButton = myGui->GetWidget<QG_Button>("myButton_UpdateList", false);
		myJoinButton = myGui->GetWidget<QG_Button>("myButton_JoinChatRoom", false);
		myCreateButton = myGui->GetWidget<QG_Button>("myButton_CreateChatRoom", false);
		myChatTabButton = myGui->GetWidget<QG_Button>("myTab_Chat", false);
	}
	if (!myList || !myUpdateButton || !myJoinButton || !myCreateButton || !myChatTabButton)
	{
		QC_LOG("Could not load gui.");
		return false;
	}
	myList->SetColumnType(0, 2, 2);
	if (myList->GetColumnCount() > 2)
		myList->SetColumnType(2, 1, 3);
	myWidgetsGui = myGui;
	myWidgetsFoundFlag = true;
	return true;
}

bool TVNVORN_ChatListingScreenHandler::Activate()
{
	if (Init())
	{
		// Hide does nothing when the state is unchanged, so the flag is first set to the opposite
		// to make the widgets really go hidden.
		myHiddenFlag = false;
		Hide(true);
	}
	return true;
}

bool TVNVORN_ChatListingScreenHandler::Deactivate()
{
	if (QVH_Chat* chat = mySession ? mySession->GetChat() : nullptr)
		chat->ForgetRoomsListener(this);
	// Once the listener is withdrawn no NoMoreRooms can be counted on to clear this, and a flag
	// left set would make RequestRoomList return early at the next showing.
	myListRequestedFlag = false;
	return true;
}

bool TVNVORN_ChatListingScreenHandler::Update()
{
	if (!myHiddenFlag && myWidgetsFoundFlag)
		myUpdateButton->SetState(myListRequestedFlag ? QG_Widget::STATE_DISABLED : QG_Widget::STATE_NORMAL);
	return true;
}

void TVNVORN_ChatListingScreenHandler::Hide(bool aHideFlag)
{
	if (aHideFlag == myHiddenFlag)
		return;
	myHiddenFlag = aHideFlag;
	if (myWidgetsGui)
		myWidgetsGui->SetAllWidgetsState(aHideFlag ? QG_Widget::STATE_HIDDEN : QG_Widget::STATE_NORMAL);
	// The contacts are shown and hidden together with this page.
	if (TVNVORN_ContactsScreenHandler* contacts = TVNVORN_ContactsScreenHandler::GetInstance())
		contacts->Hide(aHideFlag);
	if (!aHideFlag)
		RequestRoomList();
}

void TVNVORN_ChatListingScreenHandler::RequestRoomList()
{
	// A second request while one is running would mix the rooms of both answers in one list.
	if (myListRequestedFlag)
		return;
	myListRequestedFlag = true;
	QVH_Chat* chat = mySession ? mySession->GetChat() : nullptr;
	if (!chat)
		return;
	if (myWidgetsFoundFlag)
	{
		// The rows go, and with them the selection the join button would act on.
		myJoinButton->SetState(QG_Widget::STATE_DISABLED);
		myList->Clear();
	}
	// Must be emptied together with the rows, because the row data are indices into it.
	myRoomNames.clear();
	chat->RequestRoomList(this);
}

bool TVNVORN_ChatListingScreenHandler::ReceiveRoom(const char16_t* aRoomName, u32 aUserCount, u8, bool aPasswordFlag)
{
	if (!myWidgetsFoundFlag)
		return true;
	// Refusing at the limit keeps both lists the same length: the 1000th room is still added, the
	// next one returns false.
	if (myRoomNames.size() >= MAX_ROOMS)
	{
		QC_ERROR("TVNVORN_ChatListingScreenHandler: more than %u rooms listed, the rest refused", unsigned(MAX_ROOMS));
		return false;
	}
	const std::string& icon = aPasswordFlag ? myPasswordIcon : myNoPasswordIcon;
	const std::string count = std::to_string(aUserCount);
	// An icon "a.tga", a room "Lobby" and 12 users give the row "a.tga\Lobby\12". The name goes
	// through Cell here, since a raw backslash would start another column.
	const std::u16string row = std::u16string(icon.begin(), icon.end()) + u"\\" + TVNVORN_PlayerText::Cell(aRoomName)
		+ u"\\" + std::u16string(count.begin(), count.end());
	// Added before the row, so that size() - 1 is this room's own index, 0 for the first.
	myRoomNames.push_back(TVNVORN_PlayerText::Cut(aRoomName ? aRoomName : u"", TVNVORN_TvNChatScreenHandler::ROOM_NAME_LENGTH));
	// The row's data is its place in myRoomNames, which a sort keeps.
	(void)myList->AddItem(0, intptr_t(myRoomNames.size() - 1), row.c_str());
	return true;
}

void TVNVORN_ChatListingScreenHandler::NoMoreRooms()
{
	myListRequestedFlag = false;
}

void TVNVORN_ChatListingScreenHandler::JoinRoom(const char16_t* aRoomName, const char16_t* aPassword)
{
	TVNVORN_TvNChatScreenHandler* chat = TVNVORN_TvNChatScreenHandler::GetInstance();
	// A room that is already open isn't joined again; the call then only brings up the chat
	// screen.
	if (chat && !chat->IsRoomJoined(aRoomName))
		chat->JoinRoom(aRoomName, aPassword);
	if (TVNVORN_VornholdMainScreenHandler* menu = TVNVORN_VornholdMainScreenHandler::GetInstance())
		menu->ShowScreen(chat);
	else
	{
		// Without the main menu nobody else switches pages, so this page hides itself and shows
		// the chat.
		Hide(true);
		if (chat)
			chat->Hide(false);
	}
}

void TVNVORN_ChatListingScreenHandler::PrivClicked(s32 aRow)
{
	const intptr_t index = myList->GetItemData(aRow);
	// The row data must lie within myRoomNames before it is used as an index.
	if (aRow < 0 || index < 0 || size_t(index) >= myRoomNames.size())
		return;
	const std::u16string& name = myRoomNames[size_t(index)];
	TVNVORN_TvNChatScreenHandler* chat = TVNVORN_TvNChatScreenHandler::GetInstance();
	if (chat && chat->IsRoomJoined(name.c_str()))
	{
		myJoinButton->SetState(QG_Widget::STATE_DISABLED);
		return;
	}
	myJoinButton->SetState(QG_Widget::STATE_NORMAL);
	const u32 now = QVH_Clock::Get().GetMilliseconds();
	// A click on another room starts a new pair. For one room, clicks at 1000 and 1400 ms join;
	// with the second at 1600 ms the pair starts again there, and a click at 1900 ms joins. The
	// unsigned difference stays right when the clock wraps round to 0.
	if (name != myLastClickName)
	{
		myLastClickMs = now;
		myLastClickName = name;
	}
	else if (now - myLastClickMs >= DOUBLE_CLICK_MS)
		myLastClickMs = now;
	else if (!myLastClickName.empty())
	{
		// Copied because the member is cleared before the join. Clearing makes a quick third click
		// count as a first one instead of joining again.
		const std::u16string join = myLastClickName;
		myLastClickName.clear();
		JoinRoom(join.c_str(), nullptr);
	}
}

bool TVNVORN_ChatListingScreenHandler::HandleEvent(QG_Event& anEvent)
{
	if (!myWidgetsFoundFlag || myHiddenFlag)
		return true;
	if (locPressed(anEvent, myUpdateButton))
		RequestRoomList();
	else if (locPressed(anEvent, myJoinButton))
	{
		const intptr_t index = myList->GetItemData(myList->GetSelectedIndex());
		if (myList->GetSelectedIndex() >= 0 && index >= 0 && size_t(index) < myRoomNames.size())
		{
			// A copy, so the text stays valid even if myRoomNames changes during the join.
			const std::u16string name = myRoomNames[size_t(index)];
			JoinRoom(name.c_str(), nullptr);
		}
	}
	else if (locPressed(anEvent, myCreateButton))
		(void)myManager->ActivateGui(myCreateRoom->GetGuiId(), QG_Event::NoGuiId());
	else if (locPressed(anEvent, myChatTabButton))
	{
		if (TVNVORN_VornholdMainScreenHandler* menu = TVNVORN_VornholdMainScreenHandler::GetInstance())
			menu->ShowScreen(TVNVORN_TvNChatScreenHandler::GetInstance());
	}
	else if (anEvent.myWidgetId == myList->GetId()
		&& (anEvent.myFlags & QG_Event::FLAG_BUTTON_DOWN))
		PrivClicked(myList->GetSelectedIndex());
	return true;
}
