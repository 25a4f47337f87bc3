/*
 * Runs the chat screen: it asks the chat to join or leave rooms, keeps each joined room's users
 * and lines, and draws the selected one. Requests go out through JoinRoom and LeaveRoom, while
 * rooms are added only when OnJoinRoom reports success. Most changes just set myUpdateFlag, and
 * the next Update redraws the lists from myRooms. A group is a chat room with a special name; its
 * orders travel as marked chat lines, which are read and obeyed rather than shown. Init must have
 * found the widgets before any of them is touched, hence the many checks of myInitialisedFlag.
 */
#include "TVNVORN_TvNChatScreenHandler.h"

#include "Ice.h"
#include "PLP_Player.h"
#include "PLVORN_Client.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_Random.h"
#include "QG_Button.h"
#include "QG_ContextMenu.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_MultiColumnTextList.h"
#include "QG_TextLabel.h"
#include "QG_TextList.h"
#include "QVH_Chat.h"
#include "QVH_Clock.h"
#include "QVH_Messaging.h"
#include "QVH_Profile.h"
#include "QVH_ProfileIdSet.h"
#include "TVNP_LeaveMatch.h"
#include "TVNVORN_ChatCreateRoomScreenHandler.h"
#include "TVNVORN_ChatListingScreenHandler.h"
#include "TVNVORN_ContactsScreenHandler.h"
#include "TVNVORN_LadderScreen.h"
#include "TVNVORN_PlayerText.h"
#include "TVNVORN_Template.h"
#include "TVNVORN_VornholdMainScreenHandler.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>

// Set by the constructor; the destructor clears it only while it still points at the object being
// deleted, so a newer screen stays registered.
TVNVORN_TvNChatScreenHandler* TVNVORN_TvNChatScreenHandler::ourInstance = nullptr;
// The phase of the unread icons, flipped at each rebuild of the rooms list.
bool TVNVORN_TvNChatScreenHandler::ourBlinkFlag = false;

namespace
{
	const char* const locGui = "VornholdChat_WIP";
	const char* const locPasswordGui = "VornholdChatPasswordDialog_WIP";
	const char* const locCreateGui = "VornholdChatCreate_WIP";
	// PrivBuildGangRoomName, PrivJoinClanChat and Hide spell these prefixes out again when they
	// build names. Both spellings must change together, or the screen no longer recognises its own
	// rooms.
	const char16_t* const locGangPrefix = u"_gangroom";
	const char16_t* const locClanPrefix = u"_clanchat";
	// The marker as typed lines lose it (without its blank).
	const char16_t* const locBareMarker = u"_%GANG%_";

	// Tells a completed press, used for the buttons. The lists use locClicked instead, which
	// reacts to the button going down. A null widget matches neither.
	bool locPressed(const QG_Event& anEvent, const QG_Widget* aWidget)
	{
		return aWidget && (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN) && anEvent.myWidgetId == aWidget->GetId();
	}

	bool locClicked(const QG_Event& anEvent, const QG_Widget* aWidget)
	{
		return aWidget && (anEvent.myFlags & QG_Event::FLAG_BUTTON_DOWN)
			&& anEvent.myWidgetId == aWidget->GetId();
	}

	bool locStartsWith(const std::u16string& aText, const char16_t* aPrefix)
	{
		// Searching backwards from position 0 can only match at the very start, so the rest of the
		// text is not scanned.
		return aText.rfind(aPrefix, 0) == 0;
	}

	// For log lines only: a character outside ASCII becomes a question mark, so the result cannot
	// be turned back into the name.
	std::string locNarrow(const std::u16string& aText)
	{
		std::string text;
		for (const char16_t character : aText)
			text.push_back(character < 128 ? char(character) : '?');
		return text;
	}

	std::u16string locWiden(const char* aText)
	{
		std::u16string text;
		// The step through u8 keeps bytes above 127 from being sign-extended: 0xE9 becomes 0x00E9,
		// not 0xFFE9.
		for (const char* at = aText; at && *at; ++at)
			text.push_back(char16_t(u8(*at)));
		return text;
	}

	// Names are cut here before they are stored or compared, so that a long name and its cut form
	// count as the same room. A name that skips this step may never be found by PrivFindRoom. Null
	// gives an empty name.
	std::u16string locRoomName(const char16_t* aName)
	{
		return TVNVORN_PlayerText::Cut(aName ? aName : u"", TVNVORN_TvNChatScreenHandler::ROOM_NAME_LENGTH);
	}

	// The decimal number at aText[anAt]: blanks skipped, up to the first
	// character that is no digit; no digits give 0.
	u32 locReadNumber(const std::u16string& aText, size_t anAt)
	{
		while (anAt < aText.size() && aText[anAt] == u' ')
			++anAt;
		u64 value = 0;
		// The value stops at the largest u32 instead of wrapping: "4294967296" gives 4294967295.
		// With that cap, the next multiplication by ten always fits in 64 bits. For " 42abc" the
		// blank is skipped and 42 comes back.
		for (; anAt < aText.size() && aText[anAt] >= u'0' && aText[anAt] <= u'9'; ++anAt)
			value = std::min<u64>(value * 10 + u64(aText[anAt] - u'0'), 0xFFFFFFFFull);
		return u32(value);
	}

	// Null without messaging, and possibly null with it, so callers check the result or fall back
	// to the session's profile.
	const QVH_Profile* locOwnProfile()
	{
		QVH_Messaging* messaging = QVH_Messaging::GetInstance();
		return messaging ? messaging->GetOwnProfile() : nullptr;
	}

	// 0 stands for an unknown own id; code that compares ids must allow for it.
	u32 locOwnId()
	{
		const QVH_Profile* own = locOwnProfile();
		return own ? own->myProfileId : 0;
	}

	// Compare these times only by unsigned subtraction, which survives the wrap of the 32-bit
	// counter: from 4294967290 to 5 the difference is 11.
	u32 locNow()
	{
		return QVH_Clock::Get().GetMilliseconds();
	}
} // namespace

// --- the password dialog -----------------------------------------------------

TVNVORN_TvNChatScreenHandler::ChatPasswordDialog::ChatPasswordDialog(
	QG_Manager* aManager, TVNVORN_ChatListingScreenHandler& aRoomList)
	: QG_Handler(aManager, locPasswordGui)
	, myRoomList(aRoomList)
{
}

// Must be called before the dialog is activated, since the Ok button joins whatever name is stored
// here. OnJoinRoom does so when the chat wants a password.
void TVNVORN_TvNChatScreenHandler::ChatPasswordDialog::SetRoomName(const char16_t* aRoomName)
{
	myRoomName = locRoomName(aRoomName);
}

// Looks the widgets up anew at each opening and empties the input, so that a password typed for
// another room is not offered again. A missing widget makes the activation fail.
bool TVNVORN_TvNChatScreenHandler::ChatPasswordDialog::Activate()
{
	if (!myGui)
		return false;
	myPasswordInput = myGui->GetWidget<QG_TextInput>("myTextInput_Password", false);
	myOkButton = myGui->GetWidget<QG_Button>("myButton_Ok", false);
	if (!myPasswordInput || !myOkButton)
		return false;
	myPasswordInput->Clear();
	myPasswordInput->SetMaxLength(15);
	myPasswordInput->myPasswordFlag = true;
	(void)myManager->SetFocusWidget(myPasswordInput);
	return true;
}

bool TVNVORN_TvNChatScreenHandler::ChatPasswordDialog::HandleEvent(QG_Event& anEvent)
{
	// Events other than a press of Ok change nothing here.
	if (!locPressed(anEvent, myOkButton) || !myPasswordInput)
		return true;
	// The password is copied into a string of its own before the input is cleared.
	const std::u16string password = myPasswordInput->GetText() ? myPasswordInput->GetText() : u"";
	myPasswordInput->Clear();
	// The dialog is told to close before the join is asked for, so that a new refusal can open it
	// again through OnJoinRoom.
	anEvent.DeactivateCurrentGui();
	myRoomList.JoinRoom(myRoomName.c_str(), password.c_str());
	return true;
}

// --- the chat screen ---------------------------------------------------------

TVNVORN_TvNChatScreenHandler::TVNVORN_TvNChatScreenHandler(
	QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aTexts, const Ice* aIcons)
	: QG_Handler(aManager, locGui)
	, mySession(aSession)
	, myTexts(aTexts)
	, myRoomList(std::make_unique<TVNVORN_ChatListingScreenHandler>(aManager, aSession, aIcons))
	, myPasswordDialog(std::make_unique<ChatPasswordDialog>(aManager, *myRoomList))
{
	// The most recently built screen is the one the static pointer names.
	ourInstance = this;
	myLastRebuildMs = locNow();
	// Until a room is selected, this text stands where the room's name will be, and PrivFindRoom
	// normally finds no room under it.
	mySelectedName = PrivText("myChatRooms.NotConnected");
	// Both icon texts are read once here and later put in front of the room names as a list
	// column. A missing entry leaves the text empty.
	for (const auto& [key, target] : {std::pair{"myChatIcons.myPendingMessageIcon", &myPendingIcon},
			 std::pair{"myChatIcons.myNoIconIcon", &myNoIcon}})
		*target = locWiden(Ice::GetMemberValue(aIcons, key, Ice::FAIL_SILENT));
}

// Unregisters from messaging first, then leaves the rooms. The names are copied and myRooms
// emptied before the chat is called, so that an OnLeaveRoom arriving meanwhile finds no room to
// select and touches no list.
TVNVORN_TvNChatScreenHandler::~TVNVORN_TvNChatScreenHandler()
{
	QC_LOG("~TVNVORN_TvNChatScreenHandler");
	if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
	{
		messaging->RemoveProfileListener(this);
		messaging->RemoveGangListener(this);
	}
	// Rooms the chat still lists must not call a deleted listener.
	std::vector<std::u16string> names;
	for (const std::unique_ptr<ChatRoom>& room : myRooms)
		names.push_back(room->myName);
	myRooms.clear();
	// Marks the screen hidden so that a late OnLeaveRoom does not report the last room as left by
	// the player.
	myHiddenFlag = true;
	if (QVH_Chat* chat = PrivChat())
		for (const std::u16string& name : names)
			if (chat->FindRoom(name.c_str()))
				chat->LeaveRoom(name.c_str());
	if (ourInstance == this)
		ourInstance = nullptr;
}

// Never null: a missing text gives an empty string, which callers can test by its first character.
const char16_t* TVNVORN_TvNChatScreenHandler::PrivText(const char* aKey) const
{
	const char16_t* text = Ice::GetMemberValueLocString(myTexts, aKey, Ice::FAIL_SILENT);
	return text ? text : u"";
}

// Null without a session or while the session has no chat. It is asked for afresh at each use and
// not stored, so callers must check it each time.
QVH_Chat* TVNVORN_TvNChatScreenHandler::PrivChat() const
{
	return mySession ? mySession->GetChat() : nullptr;
}

// Does its work once. When a widget is missing it returns false with the flag still unset, so the
// next Activate tries again.
bool TVNVORN_TvNChatScreenHandler::Init()
{
	if (myInitialisedFlag)
		return true;
	if (!myGui)
		return false;
	myChatTabButton = myGui->GetWidget<QG_Button>("myButton_DeadTab", false);
	myRoomsTabButton = myGui->GetWidget<QG_Button>("myTab_ChatRooms", false);
	myContactsTabButton = myGui->GetWidget<QG_Button>("myButton_Contacts_Active", false);
	myCreateRoomButton = myGui->GetWidget<QG_Button>("myButton_CreateChatRoom", false);
	myMapPlate = myGui->GetBaseWidget("myPlate_MapBG", false);
	myActiveRoomsLabel = myGui->GetBaseWidget("myText_ActiveRooms", false);
	myUsersLabel = myGui->GetBaseWidget("myText_UsersInRoom", false);
	myRoomsList = myGui->GetWidget<QG_MultiColumnTextList>("myMultiColumn_JoinedRooms", false);
	myUsersList = myGui->GetWidget<QG_MultiColumnTextList>("myMultiColumn_UsersInRoom", false);
	myTitle = myGui->GetWidget<QG_TextLabel>("myText_ChatRoom", false);
	myLines = myGui->GetWidget<QG_TextList>("myTextList_ChatText", false);
	myInput = myGui->GetWidget<QG_TextInput>("myTextInput_UserTextInput", false);
	mySubmitButton = myGui->GetWidget<QG_Button>("myButton_SubmitText", false);
	myLeaveButton = myGui->GetWidget<QG_Button>("myButton_LeaveRoom", false);
	if (!myChatTabButton || !myRoomsTabButton || !myContactsTabButton || !myCreateRoomButton || !myMapPlate
		|| !myActiveRoomsLabel || !myUsersLabel || !myRoomsList || !myUsersList || !myTitle || !myLines || !myInput
		|| !mySubmitButton || !myLeaveButton)
	{
		QC_LOG("could not find gui stuffies");
		return false;
	}
	for (QG_MultiColumnTextList* list : {myUsersList, myRoomsList})
	{
		list->SetColumnType(0, 2, 4);
		list->Clear();
	}
	// The tab page holds just the widgets that belong to the room view. The chat lines, the input
	// and the title are not in it, so they do not depend on the chosen tab.
	auto* chatTab = new QG_TabView::Compound();
	for (QG_Widget* widget : {myMapPlate, myActiveRoomsLabel, static_cast<QG_Widget*>(myRoomsList), myUsersLabel,
			 static_cast<QG_Widget*>(myUsersList)})
		chatTab->AddWidget(widget);
	myTabView.AddTab(chatTab, myChatTabButton, 0, 0);
	// The contacts tab's page is the main contacts screen (an empty page
	// without one).
	if (TVNVORN_ContactsScreenHandler* contacts = TVNVORN_ContactsScreenHandler::GetInstance())
		myTabView.AddTab(new QG_TabView::HideableScreen(contacts), myContactsTabButton, 0, 0);
	else
		myTabView.AddTab(new QG_TabView::Compound(), myContactsTabButton, 0, 0);
	// Tab 0 is the chat page and tab 1 the contacts page, in the order in which they were added
	// above.
	myTabView.myCurrentTab = 0;
	myInput->Clear();
	myLines->Clear();
	myTitle->SetText(u"");
	myInput->SetMaxLength(MAX_INPUT_LENGTH);
	// Hide works on this pointer, which is null until the widgets were found. It is set together
	// with the flag, so an initialised screen has both.
	myWidgetsGui = myGui;
	myInitialisedFlag = true;
	return true;
}

// Registers the listeners and leaves the screen hidden. No room is joined yet: that waits for the
// first Hide(false), which the flag set at the end arranges.
bool TVNVORN_TvNChatScreenHandler::Activate()
{
	if (!Init() || !PrivChat())
		return false;
	if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
	{
		messaging->AddProfileListener(this);
		// Removed before it is added, so that a repeated activation does not register the gang
		// listener twice.
		messaging->RemoveGangListener(this);
		messaging->AddGangListener(this);
	}
	// Hide does nothing when the state does not change, so the flag is set to shown first to force
	// the hiding through.
	myHiddenFlag = false;
	Hide(true);
	myJoinDefaultRoomsFlag = true;
	return true;
}

// Stops listening before it leaves the rooms, and closes an open password dialog. The group's room
// is not left, because LeaveAllRooms passes over it.
bool TVNVORN_TvNChatScreenHandler::Deactivate()
{
	if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
	{
		messaging->RemoveProfileListener(this);
		messaging->RemoveGangListener(this);
	}
	const s32 dialog = s32(QC_HashString(locPasswordGui));
	// The dialog is a gui of its own and would otherwise stay open after the chat screen is gone.
	if (myManager && myManager->FindActiveGui(dialog))
	{
		PrivDropFocus(dialog);
		(void)myManager->DeactivateGui(dialog);
	}
	LeaveAllRooms();
	return true;
}

// Takes the focus away only when it lies in the gui about to close, so that no focus stays on a
// widget of a closed gui and a focus elsewhere is kept.
void TVNVORN_TvNChatScreenHandler::PrivDropFocus(s32 aGuiId)
{
	if (!myManager)
		return;
	if (QG_Widget* focus = myManager->myFocusWidget; focus && focus->IsInGui(aGuiId))
		(void)myManager->SetFocusWidget(nullptr);
}

// Switches between hidden and shown. Hiding also closes the password dialog; the first showing
// after Activate joins the public rooms and the clan's room.
void TVNVORN_TvNChatScreenHandler::Hide(bool aHideFlag)
{
	if (aHideFlag == myHiddenFlag)
		return;
	myHiddenFlag = aHideFlag;
	if (aHideFlag)
	{
		if (myWidgetsGui)
			myWidgetsGui->SetAllWidgetsState(QG_Widget::STATE_HIDDEN);
		// Nothing is drawn while hidden. Showing sets the flag again, so changes made in between
		// are not lost.
		myUpdateFlag = false;
		const s32 dialog = s32(QC_HashString(locPasswordGui));
		if (myManager && myManager->FindActiveGui(dialog))
		{
			PrivDropFocus(dialog);
			(void)myManager->DeactivateGui(dialog);
		}
		return;
	}
	if (!PrivChat() || !myInitialisedFlag)
		return;
	if (myJoinDefaultRoomsFlag)
	{
		// A text that is missing or empty means that this room is not offered, and it is passed
		// over.
		for (const char* key : {"myChatRooms.DefaultRoomName", "myChatRooms.ClanWarRoom", "myChatRooms.FPMLobbyRoom"})
			if (*PrivText(key))
				JoinRoom(PrivText(key), nullptr);
		// A clan room name may already be noted from PrivJoinClanChat, which leaves the joining to
		// this place while the flag is set. The current profile's clan, if there is one, replaces
		// it.
		if (const QVH_Profile* own = locOwnProfile(); own && own->myClanId != 0)
			myClanRoomName = locRoomName(locWiden(("_clanchat_" + std::to_string(own->myClanId)).c_str()).c_str());
		if (!myClanRoomName.empty())
			JoinRoom(myClanRoomName.c_str(), nullptr);
		// Cleared after the joins, so that later showings do not ask again and PrivJoinClanChat
		// joins by itself from now on.
		myJoinDefaultRoomsFlag = false;
	}
	// Sets all widgets alike, so it comes before the tab view's Show, which then decides about the
	// widgets of its own pages.
	myWidgetsGui->SetAllWidgetsState(QG_Widget::STATE_NORMAL);
	(void)myManager->SetFocusWidget(myInput);
	myTabView.myCurrentTab = 0;
	myTabView.Show();
	myUpdateFlag = true;
	// A room chosen earlier is shown again as it was. With none chosen yet, SelectRoom prefers the
	// group's room, then the clan's.
	if (mySelectedIndex >= 0)
		SelectRoom(mySelectedIndex, true);
	else
		SelectRoom(0, false);
}

// --- rooms ---------------------------------------------------------------------

s32 TVNVORN_TvNChatScreenHandler::PrivFindRoom(const std::u16string& aName) const
{
	// Compares whole names as stored. The argument must already have gone through locRoomName; the
	// result is -1 when the room is not joined.
	for (size_t index = 0; index < myRooms.size(); ++index)
		if (myRooms[index]->myName == aName)
			return s32(index);
	return -1;
}

// The pointer belongs to this screen and stays valid until the room is left, even when other rooms
// are added, because each room is allocated on its own. Null when the room is not joined.
const TVNVORN_TvNChatScreenHandler::ChatRoom* TVNVORN_TvNChatScreenHandler::FindRoom(const char16_t* aRoomName) const
{
	const s32 index = PrivFindRoom(locRoomName(aRoomName));
	return index < 0 ? nullptr : myRooms[size_t(index)].get();
}

bool TVNVORN_TvNChatScreenHandler::IsRoomJoined(const char16_t* aRoomName) const
{
	return FindRoom(aRoomName) != nullptr;
}

// Only asks. The room enters myRooms when OnJoinRoom brings JOINED, so IsRoomJoined need not be
// true right after this call. Without a chat nothing happens.
void TVNVORN_TvNChatScreenHandler::JoinRoom(const char16_t* aRoomName, const char16_t* aPassword)
{
	if (QVH_Chat* chat = PrivChat())
		chat->JoinRoom(locRoomName(aRoomName).c_str(), aPassword, this);
}

void TVNVORN_TvNChatScreenHandler::LeaveRoom(const char16_t* aRoomName)
{
	QVH_Chat* chat = PrivChat();
	if (!chat)
		return;
	const std::u16string name = locRoomName(aRoomName);
	// The group's room goes through LeaveGang, so that messaging forgets the group along with the
	// room.
	if (!myGangRoomName.empty() && name == myGangRoomName)
	{
		LeaveGang();
		return;
	}
	// The chat is asked only about a room it lists. The screen's own record of the room is removed
	// in OnLeaveRoom.
	if (chat->FindRoom(name.c_str()))
		chat->LeaveRoom(name.c_str());
}

// Leaves each room except the group's, so that a group outlives the closing of this screen. The
// names are gathered first, because leaving may call OnLeaveRoom, which changes myRooms during the
// loop.
void TVNVORN_TvNChatScreenHandler::LeaveAllRooms()
{
	QC_LOG("TVNVORN_TvNChatScreenHandler::LeaveAllRooms");
	std::vector<std::u16string> names;
	for (const std::unique_ptr<ChatRoom>& room : myRooms)
		if (myGangRoomName.empty() || room->myName != myGangRoomName)
			names.push_back(room->myName);
	for (const std::u16string& name : names)
		if (PrivChat() && QVH_Messaging::GetInstance())
			LeaveRoom(name.c_str());
	// Removes the rooms for which no OnLeaveRoom has come by now. They are looked up again by
	// name, since earlier removals shift the indices.
	for (const std::u16string& name : names)
		if (const s32 index = PrivFindRoom(name); index >= 0)
			myRooms.erase(myRooms.begin() + index);
	myUpdateFlag = true;
}

// Makes a room the current one and refills the chat lines from its record. With aKeepIndexFlag the
// index decides; without it the group's room comes first, then the clan's, then the index. With
// rooms lobby, clan and group, index 0 without the flag selects the group. With no rooms the old
// selection stays.
void TVNVORN_TvNChatScreenHandler::SelectRoom(s32 anIndex, bool aKeepIndexFlag)
{
	if (myRooms.empty())
		return;
	// The stored index may lie past the rooms once they were left.
	if (anIndex < 0 || size_t(anIndex) >= myRooms.size())
		anIndex = 0;
	if (!aKeepIndexFlag)
	{
		const std::u16string& preferred = !myGangRoomName.empty() ? myGangRoomName
			: !myClanRoomName.empty()                              ? myClanRoomName
																   : myRooms[size_t(anIndex)]->myName;
		// The preferred room may be named but not joined yet, as when the chat has still to
		// answer. The index then stays as it was.
		if (const s32 found = PrivFindRoom(preferred); found >= 0)
			anIndex = found;
	}
	ChatRoom& room = *myRooms[size_t(anIndex)];
	// A room can be selected before the widgets exist; then only the name and index are noted.
	if (myInitialisedFlag)
	{
		myInput->Clear();
		if (!myHiddenFlag)
			(void)myManager->SetFocusWidget(myInput);
	}
	// The name, not the index, identifies the current room for sending, drawing and the unread
	// flag, because indices change when rooms are left.
	mySelectedName = room.myName;
	myUpdateFlag = true;
	if (myInitialisedFlag)
	{
		myLines->Clear();
		// Each list item carries the index of its line, by which HandleEvent and SetupContextMenu
		// find the matching entry of myLineData.
		for (size_t line = 0; line < room.myLines.size(); ++line)
			(void)myLines->AddItem(0, intptr_t(line), room.myLines[line].c_str());
		PrivScrollLinesToEnd();
	}
	mySelectedIndex = anIndex;
}

void TVNVORN_TvNChatScreenHandler::PrivScrollLinesToEnd()
{
	// The first line shown when the last one stands at the bottom: 30 lines with 12 visible give
	// 18. Fewer lines than fit give a negative number, which becomes 0.
	const s32 first = myLines->CountLines() - myLines->GetVisibleLines();
	myLines->SetScrollPosition(first > 0 ? first : 0);
}

void TVNVORN_TvNChatScreenHandler::PrivAddErrorLine(const std::u16string& aRoomName, const char* aWhat)
{
	// Writes to the log alone; the player sees no line in the room.
	QC_ERROR("TVNVORN_TvNChatScreenHandler: %s in '%s' refused: the table is full", aWhat, locNarrow(aRoomName).c_str());
}

// Stores a line in its room and, when that room is the selected one, also appends it to the
// visible list. False means that the room is not joined and the line is lost.
bool TVNVORN_TvNChatScreenHandler::PrivAddChatMessage(
	const std::u16string& aRoomName, const std::u16string& aText, LineData aData)
{
	const s32 index = PrivFindRoom(aRoomName);
	if (index < 0)
	{
		QC_LOG("Got chat in room I am no longer part of.");
		return false;
	}
	ChatRoom& room = *myRooms[size_t(index)];
	// Lines are dropped in blocks, so that the costly erase at the front does not run for each
	// message. With a limit of 3 and a block of 2, the fifth message finds four lines, drops two
	// and leaves three. DROPPED_LINES must not exceed MAX_LINES + 1.
	if (room.myLines.size() > MAX_LINES)
	{
		room.myLines.erase(room.myLines.begin(), room.myLines.begin() + DROPPED_LINES);
		// Both vectors are cut alike: entry n of myLineData describes entry n of myLines.
		room.myLineData.erase(room.myLineData.begin(), room.myLineData.begin() + DROPPED_LINES);
	}
	room.myLines.push_back(aText);
	room.myLineData.push_back(aData);
	const bool newlyUnread = !room.myUnreadFlag;
	room.myUnreadFlag = true;
	// A line for another room only marks that room unread. The redraw is asked for at the first
	// unread line; further ones would change nothing in the lists.
	if (room.myName != mySelectedName)
	{
		if (newlyUnread)
			myUpdateFlag = true;
		return true;
	}
	// The selected room counts as read at once.
	room.myUnreadFlag = false;
	if (!myInitialisedFlag)
		return true;
	// Asked before the line is added, since afterwards the old end is no longer the bottom. A
	// player who has scrolled up to read keeps the position.
	const bool atBottom = myLines->IsScrolledToBottom();
	// The limit matches the one for the stored lines. The message that cuts the record thus also
	// finds the list over its limit and has it refilled, which renews the line indices kept in the
	// items.
	if (size_t(myLines->GetItemCount()) <= MAX_LINES)
		(void)myLines->AddItem(0, intptr_t(room.myLines.size() - 1), aText.c_str());
	else
	{
		myLines->Clear();
		for (size_t line = 0; line < room.myLines.size(); ++line)
			(void)myLines->AddItem(0, intptr_t(line), room.myLines[line].c_str());
	}
	if (atBottom)
		myLines->ScrollToBottom();
	return true;
}

// Builds a line such as "21:05 Name: hello", with the local time of day and the name in the
// contacts screen's colouring. The same form serves received lines and the player's own.
std::u16string TVNVORN_TvNChatScreenHandler::FormatChatLine(const QVH_Profile& aProfile, const char16_t* aText)
{
	char time[64] = {};
	// The online clock's time of day (a test scripts it).
	const std::time_t now = std::time_t(QVH_Clock::Get().GetSeconds());
	std::tm local = {};
	(void)localtime_r(&now, &local);
	(void)std::strftime(time, sizeof(time), "%H:%M", &local);
	return locWiden(time) + u" " + TVNVORN_ContactsScreenHandler::MakeColoredName(aProfile) + u": "
		+ TVNVORN_PlayerText::Plain(aText);
}

// Sends the typed line, or carries it out when the whole line is one of two commands. Commands do
// not count towards the flood limit.
void TVNVORN_TvNChatScreenHandler::DoSendCurrentChat()
{
	QVH_Chat* chat = PrivChat();
	if (!myInitialisedFlag || !chat || !myInput->GetText() || !*myInput->GetText())
		return;
	const std::u16string typed = myInput->GetText();
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	if (typed == u"/remove all friends")
	{
		if (messaging)
		{
			// The ids are copied first, because RemoveFriend changes the list that would otherwise
			// be walked.
			std::vector<u32> friends;
			for (s32 at = 0; at < messaging->GetFriends().Count(); ++at)
				friends.push_back(messaging->GetFriends()[at]);
			for (const u32 id : friends)
				messaging->RemoveFriend(id);
		}
	}
	else if (typed == u"/add all to friends")
	{
		if (messaging && !myRooms.empty())
			for (const u32 id : myRooms.front()->myUsers)
				if (id != locOwnId())
					messaging->AddFriend(id);
	}
	else
	{
		const u32 now = locNow();
		// mySendTimes holds the last FLOOD_LINES sending times, oldest first. A line is refused
		// while the oldest is younger than FLOOD_MS. With 3 lines per 5000 ms and sends at 0, 1000
		// and 2000, a line at 3000 is refused with "2.00" seconds to wait, and one at 5000 passes.
		if (mySendTimes.size() == FLOOD_LINES && now - mySendTimes.front() < FLOOD_MS)
		{
			char seconds[32];
			std::snprintf(seconds, sizeof(seconds), "%.2f", double(FLOOD_MS - (now - mySendTimes.front())) / 1000.0);
			const std::u16string warning =
				TVNVORN_FillTemplate(PrivText("myChatRooms.SpamMessage"), {{u"__SECONDS__", locWiden(seconds).c_str()}});
			(void)PrivAddChatMessage(mySelectedName, warning, {TAG_SPAM, 0});
			// Returns without clearing the input, so that the player can send the same line later.
			// The refused attempt is not recorded and does not lengthen the wait.
			return;
		}
		// Makes room for the new time, so that the vector never holds more than FLOOD_LINES
		// entries, as the test for equality above needs.
		if (mySendTimes.size() == FLOOD_LINES)
			mySendTimes.erase(mySendTimes.begin());
		mySendTimes.push_back(now);
		// Orders of the group are the screen's own lines, never typed.
		const std::u16string text = TVNVORN_PlayerText::WithoutMarker(typed, locBareMarker);
		// The player's line is added by hand below, because ReceiveChatMessage drops lines that
		// come back with the own id.
		chat->SendMessageToRoom(text.c_str(), mySelectedName.c_str());
		QVH_Profile own;
		if (const QVH_Profile* profile = locOwnProfile())
			own = *profile;
		else if (mySession)
			own = mySession->GetProfile();
		(void)PrivAddChatMessage(mySelectedName, FormatChatLine(own, text.c_str()), {TAG_USER, own.myProfileId});
	}
	myInput->Clear();
}

// Group and clan rooms have technical names, so a fixed label is shown in their place. The result
// is for display only and must not be used to find a room.
std::u16string TVNVORN_TvNChatScreenHandler::PrivDisplayName(const std::u16string& aRoomName) const
{
	if (locStartsWith(aRoomName, locGangPrefix))
		return PrivText("myGangStrings.GroupChatroom");
	if (locStartsWith(aRoomName, locClanPrefix))
		return PrivText("myChatRooms.ClanChatRoom");
	return TVNVORN_PlayerText::Plain(aRoomName.c_str());
}

// Redraws the title, the users of the selected room and the rooms list. Update calls it when
// myUpdateFlag is set, so several changes within a frame cost one redraw.
void TVNVORN_TvNChatScreenHandler::PrivUpdateUsersAndRooms()
{
	myUpdateFlag = false;
	myTitle->SetText(PrivDisplayName(mySelectedName).c_str());
	// Clearing the list would lose the selection and the scroll position, so both are read before
	// and put back at the end.
	const s32 selection = myUsersList->GetSelectedIndex();
	const s32 scroll = myUsersList->myScrollPos;
	myUsersList->Clear();
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	if (const s32 index = PrivFindRoom(mySelectedName); index >= 0)
	{
		ChatRoom& room = *myRooms[size_t(index)];
		room.myUnreadFlag = false;
		(void)myRoomsList->SetSelectedIndex(index);
		for (const u32 id : room.myUsers)
		{
			QVH_Profile profile;
			// A user whose profile is not known yet gets no row but stays in the room's users.
			// When the profile arrives, ReceiveProfileUpdate asks for a redraw and the row
			// appears.
			if (!messaging || !messaging->GetProfile(id, profile))
			{
				QC_LOG("Could not find out name of profile. Bugger! Sync error?");
				continue;
			}
			// The backslash separates the icon column from the name column. The name goes through
			// Cell before it is joined on, and the profile id travels as the item's data.
			const std::u16string row = locWiden(mySession ? mySession->GetRankIcon(profile.myRank) : "") + u"\\"
				+ TVNVORN_PlayerText::Cell(profile.myName.GetText());
			(void)myUsersList->AddItem(TVNVORN_ContactsScreenHandler::GetProfileRecordColor(profile), intptr_t(id), row.c_str());
		}
	}
	// Sorted by name, so a row number says nothing about the place in myUsers; clicks must use the
	// item's data.
	myUsersList->SortByColumn(1, false);
	PrivRebuildRoomsList();
	(void)myUsersList->SetSelectedIndex(selection < myUsersList->GetItemCount() ? selection : -1);
	myUsersList->SetScrollPosition(scroll);
}

// Also called alone by Update to make the unread icons blink, without the cost of redrawing the
// users.
void TVNVORN_TvNChatScreenHandler::PrivRebuildRoomsList()
{
	ourBlinkFlag = !ourBlinkFlag;
	myLastRebuildMs = locNow();
	const s32 selection = myRoomsList->GetSelectedIndex();
	const s32 scroll = myRoomsList->myScrollPos;
	myRoomsList->Clear();
	// Rows follow the order of myRooms and carry no data, since HandleEvent takes the row number
	// as the room's index. Sorting this list would open the wrong rooms.
	for (const std::unique_ptr<ChatRoom>& room : myRooms)
	{
		const std::u16string row = (ourBlinkFlag && room->myUnreadFlag ? myPendingIcon : myNoIcon) + u"\\"
			+ TVNVORN_PlayerText::Cell(PrivDisplayName(room->myName).c_str());
		(void)myRoomsList->AddItem(0, 0, row.c_str());
	}
	(void)myRoomsList->SetSelectedIndex(selection < myRoomsList->GetItemCount() ? selection : -1);
	myRoomsList->SetScrollPosition(scroll);
}

// --- the chat's answers --------------------------------------------------------

void TVNVORN_TvNChatScreenHandler::PrivShowMessage(const char* aKey)
{
	if (mySession)
		mySession->ShowMessage(aKey, PLVORN_Client::MESSAGE_INFORMATION);
}

// Takes the chat's answer to a join. A refusal shows a message or asks for the password, and only
// JOINED goes on to record the room.
void TVNVORN_TvNChatScreenHandler::OnJoinRoom(const char16_t* aRoomName, u32 aCode)
{
	const std::u16string name = locRoomName(aRoomName);
	switch (aCode)
	{
	case JOINED:
		break;
	case DENIED_FIRST:
		PrivShowMessage("myChatRooms.ChatJoinFail_RoomFull");
		return;
	case DENIED_SECOND:
		// This refusal asks for a password: the dialog keeps the name and starts the join anew
		// when Ok is pressed.
		myPasswordDialog->SetRoomName(name.c_str());
		if (myManager)
			(void)myManager->ActivateGui(myPasswordDialog->GetGuiId(), QG_Event::NoGuiId());
		return;
	case DENIED_THIRD:
		PrivShowMessage("myChatRooms.ChatJoinFail_Other");
		return;
	// Unknown codes are ignored without a message.
	default:
		return;
	}
	if (locStartsWith(name, locClanPrefix))
		myClanRoomName = name;
	else if (locStartsWith(name, locGangPrefix))
	{
		myGangRoomName = name;
		if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
		{
			// Messaging learns the room first; then the invitation that InviteToGang put aside is
			// sent, as the room now exists.
			messaging->SetGangRoom(name.c_str());
			if (myProfileToInvite != 0)
				messaging->InviteToGang(myProfileToInvite, name.c_str());
		}
		// Cleared so that a later group room does not invite the same player again.
		myProfileToInvite = 0;
	}
	// An answer for a room already recorded only selects it, which keeps its lines and users and
	// avoids a duplicate.
	if (const s32 index = PrivFindRoom(name); index >= 0)
	{
		SelectRoom(index, true);
		return;
	}
	if (myRooms.size() >= MAX_ROOMS)
	{
		PrivAddErrorLine(name, "a room");
		// The chat has already joined the room, so it is told to leave again; otherwise the chat
		// would list a room that this screen cannot show.
		if (QVH_Chat* chat = PrivChat(); chat && chat->FindRoom(name.c_str()))
			chat->LeaveRoom(name.c_str());
		return;
	}
	auto room = std::make_unique<ChatRoom>();
	room->myName = name;
	room->myUsers.reserve(64);
	room->myLines.reserve(200);
	room->myLineData.reserve(200);
	myRooms.push_back(std::move(room));
	// The index is kept, so the newest room is shown even when a group or clan room exists.
	SelectRoom(s32(myRooms.size() - 1), true);
}

void TVNVORN_TvNChatScreenHandler::OnLeaveRoom(const char16_t* aRoomName)
{
	QC_LOG("TVNVORN_TvNChatScreenHandler::OnLeaveRoom");
	const std::u16string name = locRoomName(aRoomName);
	// Reached when the group's room ends without LeaveGang, which clears the name beforehand.
	// Messaging is told here instead.
	if (!myGangRoomName.empty() && name == myGangRoomName)
	{
		if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
			messaging->SetGangRoom(u"");
		// Cleared before the chat is called, so that a nested OnLeaveRoom does not enter this
		// branch again.
		myGangRoomName.clear();
		if (QVH_Chat* chat = PrivChat(); chat && chat->FindRoom(name.c_str()))
			chat->LeaveRoom(name.c_str());
	}
	if (const s32 index = PrivFindRoom(name); index >= 0)
	{
		// The last room takes the place of the removed one, which does not keep the order: leaving
		// B from A, B, C, D gives A, D, C. When the room is itself the last, the self-move keeps
		// the pointer and pop_back deletes the room.
		myRooms[size_t(index)] = std::move(myRooms.back());
		myRooms.pop_back();
	}
	if (!myRooms.empty())
		SelectRoom(0, false);
	else if (!myHiddenFlag)
		QC_LOG("left last room I've joined.");
	myUpdateFlag = true;
}

void TVNVORN_TvNChatScreenHandler::ReceiveChatMessage(
	const char16_t* aRoomName, const QVH_Profile& aSender, const char16_t* aText)
{
	const std::u16string room = locRoomName(aRoomName);
	const std::u16string text = aText ? aText : u"";
	// Checked before the tests for the sender, so a line with the marker is never shown, not even
	// when the order in it is refused.
	if (text.find(locBareMarker) != std::u16string::npos)
	{
		PrivHandleGangOrder(room, aSender, text);
		return;
	}
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	// The player's own lines were already added when sent, and ignored players are dropped without
	// a trace.
	if (aSender.myProfileId == locOwnId() || (messaging && messaging->IsIgnored(aSender.myProfileId)))
		return;
	if (!PrivAddChatMessage(room, FormatChatLine(aSender, aText), {TAG_USER, aSender.myProfileId}))
		QC_LOG("TVNVORN_TvNChatScreenHandler::ReceiveChatMessage returned false");
}

void TVNVORN_TvNChatScreenHandler::ReceiveChatUserLeave(const char16_t* aRoomName, const QVH_Profile& aProfile)
{
	const std::u16string name = locRoomName(aRoomName);
	// The own departure does not touch the member list here; OnLeaveRoom and LeaveGang end the
	// group as a whole.
	if (!myGangRoomName.empty() && name == myGangRoomName && aProfile.myProfileId != locOwnId())
		if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
			messaging->RemoveGangMember(aProfile.myProfileId);
	if (const s32 index = PrivFindRoom(name); index >= 0)
	{
		std::vector<u32>& users = myRooms[size_t(index)]->myUsers;
		// An id that is not in the list leaves it unchanged.
		users.erase(std::remove(users.begin(), users.end(), aProfile.myProfileId), users.end());
	}
	myUpdateFlag = true;
}

void TVNVORN_TvNChatScreenHandler::ReceiveChatUserInRoom(const char16_t* aRoomName, const QVH_Profile& aProfile)
{
	const std::u16string name = locRoomName(aRoomName);
	// Comes before the room is looked up, so that a member is reported to messaging even if this
	// screen has no record of the room.
	if (!myGangRoomName.empty() && name == myGangRoomName)
		if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
			messaging->AddGangMember(aProfile.myProfileId);
	const s32 index = PrivFindRoom(name);
	if (index < 0)
	{
		QC_LOG("Got chat user enter in unknown room.");
		return;
	}
	std::vector<u32>& users = myRooms[size_t(index)]->myUsers;
	// The same user may be reported more than once; a second entry would give two rows.
	if (std::find(users.begin(), users.end(), aProfile.myProfileId) != users.end())
	{
		QC_LOG("Got duplicate. Ignoring.");
		return;
	}
	if (users.size() >= MAX_USERS_PER_ROOM)
	{
		PrivAddErrorLine(name, "a user");
		return;
	}
	users.push_back(aProfile.myProfileId);
	// Only the selected room's users are on screen, so arrivals elsewhere need no redraw.
	if (name == mySelectedName)
		myUpdateFlag = true;
}

bool TVNVORN_TvNChatScreenHandler::ReceiveProfileUpdate(const QVH_Profile& aProfile)
{
	// The player joined or left a clan: its room follows.
	if (aProfile.myProfileId == locOwnId() && aProfile.myProfileId != 0)
	{
		if (aProfile.myClanId != 0 && myClanRoomName.empty())
			PrivJoinClanChat(aProfile.myClanId);
		else if (aProfile.myClanId == 0 && !myClanRoomName.empty())
			LeaveClanChat();
	}
	// A redraw is asked for only when the profile is the player's own or belongs to a user in one
	// of the rooms.
	bool listed = aProfile.myProfileId == locOwnId();
	for (const std::unique_ptr<ChatRoom>& room : myRooms)
		listed = listed || std::find(room->myUsers.begin(), room->myUsers.end(), aProfile.myProfileId) != room->myUsers.end();
	if (listed)
		myUpdateFlag = true;
	return true;
}

// --- events and the frame ----------------------------------------------------------

void TVNVORN_TvNChatScreenHandler::PrivShowChatPanel()
{
	if (TVNVORN_VornholdMainScreenHandler* menu = TVNVORN_VornholdMainScreenHandler::GetInstance())
		menu->ShowScreen(this);
}

// Finds double clicks for the user list and the chat lines. Each list hands in its own last row
// and time, so a click in one does not complete a double click in the other. A player with waiting
// messages gets the conversation opened, others the profile.
void TVNVORN_TvNChatScreenHandler::PrivOpenProfile(u32 aProfileId, u32 aNow, s32 aRow, s32& aLastRow, u32& aLastTime)
{
	const bool twice = aRow == aLastRow && aNow - aLastTime < DOUBLE_CLICK_MS;
	// After a double click the row is forgotten, so a third quick click counts as a first one.
	// With a limit of 500 ms, clicks on row 4 at 1000, 1200 and 1300 open the profile once, at
	// 1200.
	aLastRow = twice ? -1 : aRow;
	aLastTime = aNow;
	if (!twice || aProfileId == 0)
		return;
	TVNVORN_ContactsScreenHandler* contacts = TVNVORN_ContactsScreenHandler::GetInstance();
	if (contacts && TVNVORN_ContactsScreenHandler::HasPendingMessagesFrom(aProfileId))
		contacts->OpenConversation(aProfileId);
	else
		TVNVORN_LadderScreen::OpenProfile(aProfileId);
}

// Buttons are tried first and end the handling; clicks in the lists come after. While hidden or
// not initialised, events are left alone.
bool TVNVORN_TvNChatScreenHandler::HandleEvent(QG_Event& anEvent)
{
	if (!myInitialisedFlag || myHiddenFlag)
		return true;
	const u32 now = locNow();
	bool pressed = true;
	if (locPressed(anEvent, myChatTabButton) || locPressed(anEvent, myContactsTabButton))
		(void)myTabView.OnTabButton(myManager->GetGuiById(GetGuiId())->GetBaseWidgetById(anEvent.myWidgetId, true));
	else if (locPressed(anEvent, myRoomsTabButton))
	{
		if (TVNVORN_VornholdMainScreenHandler* menu = TVNVORN_VornholdMainScreenHandler::GetInstance())
			menu->ShowScreen(myRoomList.get());
	}
	else if (locPressed(anEvent, mySubmitButton))
		DoSendCurrentChat();
	else if (locPressed(anEvent, myLeaveButton))
		LeaveRoom(mySelectedName.c_str());
	else if (locPressed(anEvent, myCreateRoomButton))
		(void)myManager->ActivateGui(s32(QC_HashString(locCreateGui)), QG_Event::NoGuiId());
	else
		pressed = false;
	// The focus returns to the input after a button, so that the player can go on typing.
	if (pressed)
	{
		(void)myManager->SetFocusWidget(myInput);
		return true;
	}
	if (locClicked(anEvent, myRoomsList))
	{
		const s32 row = myRoomsList->GetSelectedIndex();
		// A room opens on the second click on the same row within the time limit; a single click
		// only remembers the row.
		if (row >= 0 && row == myLastRoomRow && now - myLastRoomClickMs < DOUBLE_CLICK_MS)
		{
			SelectRoom(row, true);
			myLastRoomRow = -1;
		}
		else
			myLastRoomRow = row;
		myLastRoomClickMs = now;
	}
	else if (locClicked(anEvent, myUsersList))
	{
		const s32 row = myUsersList->GetSelectedIndex();
		PrivOpenProfile(u32(myUsersList->GetItemData(row)), now, row, myLastUserRow, myLastUserClickMs);
	}
	else if (locClicked(anEvent, myLines))
	{
		const s32 row = myLines->GetSelectedIndex();
		const s32 index = PrivFindRoom(mySelectedName);
		const intptr_t line = myLines->GetItemData(row);
		// The item's data may not fit the record, and the list may have no selection, so row and
		// index are tested before the data is used. Cast to size_t, a negative index fails the
		// same bound.
		if (index >= 0 && row >= 0 && size_t(line) < myRooms[size_t(index)]->myLineData.size())
		{
			const LineData data = myRooms[size_t(index)]->myLineData[size_t(line)];
			// Warnings and status lines have no sender behind them, so clicking them opens
			// nothing.
			if (data.myTag == TAG_USER)
				PrivOpenProfile(data.myProfileId, now, row, myLastLineRow, myLastLineClickMs);
		}
	}
	return true;
}

bool TVNVORN_TvNChatScreenHandler::SetupContextMenu(QG_ContextMenu& aMenu)
{
	// Reset for each menu, so that a click beside the entries does not act on the player of the
	// previous menu.
	myMenuProfileId = 0;
	if (!myInitialisedFlag)
		return true;
	QG_Widget* owner = aMenu.myOwner;
	// The widget that was clicked decides where the id comes from: the user list holds it
	// directly, the chat lines lead to it through myLineData.
	if (owner == myUsersList && myUsersList->GetSelectedIndex() >= 0)
		myMenuProfileId = u32(myUsersList->GetItemData(myUsersList->GetSelectedIndex()));
	else if (owner == myLines && myLines->GetSelectedIndex() >= 0)
	{
		const s32 index = PrivFindRoom(mySelectedName);
		const intptr_t line = myLines->GetItemData(myLines->GetSelectedIndex());
		if (index >= 0 && size_t(line) < myRooms[size_t(index)]->myLineData.size()
			&& myRooms[size_t(index)]->myLineData[size_t(line)].myTag == TAG_USER)
			myMenuProfileId = myRooms[size_t(index)]->myLineData[size_t(line)].myProfileId;
	}
	TVNVORN_ContactsScreenHandler* contacts = TVNVORN_ContactsScreenHandler::GetInstance();
	// Without a player the menu stays as it came, with no entries added here.
	if (contacts && myMenuProfileId != 0)
		contacts->FillProfileContextMenu(aMenu, myMenuProfileId, true);
	return true;
}

void TVNVORN_TvNChatScreenHandler::HandleContextMenuSelection(QG_ContextMenu& aMenu, s32 anEntry)
{
	// The entries were filled in by the contacts screen, which therefore also carries them out.
	if (TVNVORN_ContactsScreenHandler* contacts = TVNVORN_ContactsScreenHandler::GetInstance())
		contacts->HandleContextMenuSelection(aMenu, anEntry);
}

bool TVNVORN_TvNChatScreenHandler::Update()
{
	if (myHiddenFlag || !myInitialisedFlag)
		return true;
	// With a single room left the button is disabled, so it cannot take the player out of the last
	// one.
	myLeaveButton->SetState(myRooms.size() < 2 ? QG_Widget::STATE_DISABLED : QG_Widget::STATE_NORMAL);
	mySubmitButton->SetState(myInput->GetText() && *myInput->GetText() ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED);
	const s32 state = myInput->GetInputState();
	if (state == QG_Editable::INPUT_ENTER || state == QG_Editable::INPUT_ESCAPE)
	{
		// Reset before acting, so that one key press is not handled again in the next frame.
		myInput->ResetInputState();
		if (state == QG_Editable::INPUT_ENTER)
			DoSendCurrentChat();
		else
			myInput->Clear();
		(void)myManager->SetFocusWidget(myInput);
	}
	// A full redraw also rebuilds the rooms list, so the blinking has its own rebuild only when
	// none is due. Without unread rooms nothing blinks and no time is spent.
	if (myUpdateFlag)
		PrivUpdateUsersAndRooms();
	else if (locNow() - myLastRebuildMs > BLINK_MS
		&& std::any_of(myRooms.begin(), myRooms.end(), [](const std::unique_ptr<ChatRoom>& aRoom) { return aRoom->myUnreadFlag; }))
		PrivRebuildRoomsList();
	// The contacts tab blinks opposite to the contacts list while messages
	// wait.
	const TVNVORN_ContactsScreenHandler* contacts = TVNVORN_ContactsScreenHandler::GetInstance();
	myContactsTabButton->mySelectedFlag =
		contacts && TVNVORN_ContactsScreenHandler::GetPendingCount() > 0 && !contacts->GetBlinkPhase();
	return true;
}

// --- the clan's and the group's rooms ------------------------------------------------

void TVNVORN_TvNChatScreenHandler::JoinClanChat()
{
	QC_LOG("TVNVORN_TvNChatScreenHandler::JoinClanChat");
	QVH_Profile own;
	if (const QVH_Profile* profile = locOwnProfile())
		own = *profile;
	else if (mySession)
	{
		QC_LOG("PLVORN_Client::GetCurrentProfile: Warning, fallback to old copy.");
		own = mySession->GetProfile();
	}
	// The session's copy may carry clan id 0, and then no room is joined.
	PrivJoinClanChat(own.myClanId);
}

void TVNVORN_TvNChatScreenHandler::PrivJoinClanChat(u32 aClanId)
{
	// Does nothing for players without a clan, or when a clan room is already named.
	if (!PrivChat() || aClanId == 0 || !myClanRoomName.empty())
		return;
	// Noted at once and not when the chat answers, so that a second call in the meantime does not
	// join twice. Clan 42 gives "_clanchat_42".
	myClanRoomName = locRoomName(locWiden(("_clanchat_" + std::to_string(aClanId)).c_str()).c_str());
	// Before the first showing it is joined with the public rooms.
	if (!myJoinDefaultRoomsFlag)
		JoinRoom(myClanRoomName.c_str(), nullptr);
}

void TVNVORN_TvNChatScreenHandler::LeaveClanChat()
{
	QC_LOG("TVNVORN_TvNChatScreenHandler::LeaveClanChat");
	if (!myClanRoomName.empty())
		LeaveRoom(myClanRoomName.c_str());
	// Cleared here even if the chat could not be asked, since otherwise PrivJoinClanChat would
	// refuse the next clan's room.
	myClanRoomName.clear();
}

// For "_gangroom12_345" the first digits start at 9, the underscore is at 11, and the second
// digits run from 12 to the end at 15. "_gangroom_5" and "_gangroom12_" fail because one number is
// empty. Null counts as empty and gives false.
bool TVNVORN_TvNChatScreenHandler::IsGangRoomName(const char16_t* aRoomName)
{
	// "_gangroom<digits>_<digits>", within the room name's length.
	const std::u16string name = aRoomName ? aRoomName : u"";
	if (name.size() > ROOM_NAME_LENGTH || !locStartsWith(name, locGangPrefix))
		return false;
	size_t at = std::char_traits<char16_t>::length(locGangPrefix);
	const size_t firstDigits = at;
	while (at < name.size() && name[at] >= u'0' && name[at] <= u'9')
		++at;
	if (at == firstDigits || at >= name.size() || name[at] != u'_')
		return false;
	const size_t secondDigits = ++at;
	while (at < name.size() && name[at] >= u'0' && name[at] <= u'9')
		++at;
	return at > secondDigits && at == name.size();
}

std::u16string TVNVORN_TvNChatScreenHandler::PrivBuildGangRoomName() const
{
	const u32 high = u32(QC_Random::GetInt15()) & 0xFFFF;
	const u32 low = u32(QC_Random::GetInt15()) & 0xFFFF;
	const u32 own = locOwnId() != 0 ? locOwnId() : (mySession ? mySession->GetProfile().myProfileId : 0);
	// Own id 7 with high 1 and low 2 gives 65538 and the name "_gangroom7_65538". The name must
	// keep the form that IsGangRoomName accepts, or the invited players refuse it.
	const std::string name = "_gangroom" + std::to_string(own) + "_" + std::to_string((high << 16) | low);
	return locRoomName(locWiden(name.c_str()).c_str());
}

void TVNVORN_TvNChatScreenHandler::InviteToGang(u32 aProfileId)
{
	if (!PrivChat())
		return;
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	// With a group room at hand the invitation goes out at once. If messaging knows members but no
	// room is named here, nothing is sent.
	if ((messaging && messaging->HasGangMembers()) || !myGangRoomName.empty())
	{
		if (!myGangRoomName.empty() && messaging)
			messaging->InviteToGang(aProfileId, myGangRoomName.c_str());
	}
	else
	{
		// There is no room yet to invite into. The id waits here until OnJoinRoom reports the new
		// room and sends the invitation.
		myProfileToInvite = aProfileId;
		JoinRoom(PrivBuildGangRoomName().c_str(), nullptr);
	}
	PrivShowChatPanel();
}

void TVNVORN_TvNChatScreenHandler::JoinGangRoom(const char16_t* aRoomName)
{
	if (!PrivChat())
		return;
	// A player is in one group at a time; the old one must be left before another can be joined.
	if (!myGangRoomName.empty())
	{
		QC_LOG("Will not join gang since I am already in a gang!");
		return;
	}
	if (!IsGangRoomName(aRoomName))
	{
		QC_LOG("Will not join gang: '%s' is no group room", locNarrow(TVNVORN_PlayerText::Plain(aRoomName)).c_str());
		return;
	}
	QC_LOG("Joining %s.", locNarrow(aRoomName).c_str());
	// Named before the join, so that users reported while the chat is joining already count as
	// group members in ReceiveChatUserInRoom.
	myGangRoomName = aRoomName;
	JoinRoom(aRoomName, nullptr);
	PrivShowChatPanel();
}

// Leaves the group but not the match. Messaging is told first, then the name is forgotten, then
// the chat leaves the room.
void TVNVORN_TvNChatScreenHandler::LeaveGang()
{
	if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
		messaging->SetGangRoom(u"");
	// The name is copied because the member is cleared before the chat call. An OnLeaveRoom that
	// follows then treats the room as an ordinary one and does not prefer it in SelectRoom.
	const std::u16string name = myGangRoomName;
	myGangRoomName.clear();
	if (QVH_Chat* chat = PrivChat(); chat && !name.empty() && chat->FindRoom(name.c_str()))
		chat->LeaveRoom(name.c_str());
}

void TVNVORN_TvNChatScreenHandler::TellGangToJoinServer(u32 aServerId, u32 aKey)
{
	QC_LOG("TVNVORN_TvNChatScreenHandler::TellGangToJoinServer");
	QVH_Chat* chat = PrivChat();
	if (myGangRoomName.empty() || !chat)
	{
		QC_LOG("I am in no gangs land.");
		return;
	}
	// Server 5 with key 99 gives " JOINSERVER 5 99" after the marker. ReadGangOrder depends on the
	// leading blank and on the key being the last number.
	const std::string order = " JOINSERVER " + std::to_string(aServerId) + " " + std::to_string(aKey);
	chat->SendMessageToRoom((std::u16string(GetGangMarker()) + locWiden(order.c_str())).c_str(), myGangRoomName.c_str());
}

// False without a group, when nothing is asked. With a group, the match is not left here but in
// OnQuestionResponse, which leaves it on either answer and differs only in what becomes of the
// group.
bool TVNVORN_TvNChatScreenHandler::UserLeavesGangedServer()
{
	if (myGangRoomName.empty())
		return false;
	QC_LOG("TVNVORN_TvNChatScreenHandler::UserLeavesGangedServer");
	if (TVNVORN_QuestionYesNo* questions = TVNVORN_QuestionYesNo::GetInstance())
		questions->Ask(PrivText("myGangStrings.AskLeaveServer"), this, CONTEXT_LEAVE, true);
	return true;
}

void TVNVORN_TvNChatScreenHandler::OnGangInviteDeclined(const QVH_Profile& aProfile, bool anAcceptedFlag)
{
	// Despite the name, acceptances arrive here too; they add no line.
	if (anAcceptedFlag || myGangRoomName.empty())
		return;
	const std::u16string line = TVNVORN_PlayerText::Cut(TVNVORN_FillTemplate(PrivText("myGangStrings.InfoPlayerDeclined"),
		{{u"__PLAYERNAME__", TVNVORN_PlayerText::Plain(aProfile.myName.GetText()).c_str()}}), 511);
	(void)PrivAddChatMessage(myGangRoomName, line, {TAG_USER, aProfile.myProfileId});
}

// The line is tagged as one without a sender, so it opens no profile. Without a group room it is
// dropped.
void TVNVORN_TvNChatScreenHandler::AddGangStatusLine(const std::u16string& aText)
{
	if (!myGangRoomName.empty())
		(void)PrivAddChatMessage(myGangRoomName, aText, {TAG_SPAM, 0});
}

void TVNVORN_TvNChatScreenHandler::GangReceiveInviteToGang(const QVH_Profile& anInviter, const char16_t* aRoomName)
{
	// An invitation into a room that is no group's could never be followed:
	// the player is not asked.
	if (!IsGangRoomName(aRoomName))
	{
		QC_LOG("Group invitation from %u refused: '%s' is no group room", unsigned(anInviter.myProfileId),
			locNarrow(TVNVORN_PlayerText::Plain(aRoomName ? aRoomName : u"")).c_str());
		return;
	}
	// The main menu puts the question; nothing is joined here.
	if (TVNVORN_VornholdMainScreenHandler* menu = TVNVORN_VornholdMainScreenHandler::GetInstance())
		menu->OnGroupInvitation(anInviter.myProfileId, aRoomName);
}

// Acts on an order from another member. Each test must pass before the text is read, so a marked
// line from a stranger or in another room has no effect beyond a log entry.
void TVNVORN_TvNChatScreenHandler::PrivHandleGangOrder(
	const std::u16string& aRoomName, const QVH_Profile& aSender, const std::u16string& aText)
{
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	if (!messaging || messaging->GetGangSize() < 1 || !messaging->HasGangMembers())
		return;
	if (aSender.myProfileId == locOwnId())
		return;
	// Only the group's own room carries its orders, and only its members
	// give them.
	if (myGangRoomName.empty() || aRoomName != myGangRoomName)
	{
		QC_LOG("Ignoring gang order from %u outside the gang room.", unsigned(aSender.myProfileId));
		return;
	}
	if (!messaging->IsGangMember(aSender.myProfileId))
	{
		QC_LOG("Ignoring gang order from %u, who is not in my gang.", unsigned(aSender.myProfileId));
		return;
	}
	const GangOrder order = ReadGangOrder(aText);
	if (order.myKind == GangOrder::JOIN_SERVER)
	{
		// Both numbers are needed to join; a missing or unreadable one was read as 0.
		if (order.myFirst == 0 || order.mySecond == 0)
		{
			QC_LOG("Got join order to unknown server (%u,%u)", unsigned(order.myFirst), unsigned(order.mySecond));
			return;
		}
		QC_LOG("Joining server %u", unsigned(order.myFirst));
		// The joining itself is left to the callback, when one is set.
		if (myFollowGang)
			myFollowGang(aSender, order.myFirst, order.mySecond);
		return;
	}
	if (order.myKind == GangOrder::LEAVE_SERVER)
	{
		// For this order the first number is the profile id of the player who leaves, not a
		// server.
		if (order.myFirst == 0)
		{
			QC_LOG("Ignoring LEAVESERVER from unknown person.");
			return;
		}
		TVNVORN_VornholdMainScreenHandler* menu = TVNVORN_VornholdMainScreenHandler::GetInstance();
		// An active main menu shows that the player is in no match, so there is nothing to leave.
		if (menu && myManager && myManager->FindActiveGui(menu->GetGuiId()))
		{
			QC_LOG("Ignoring LEAVESERVER since I am not in a server.");
			return;
		}
		QVH_Profile leaving;
		TVNVORN_QuestionYesNo* questions = TVNVORN_QuestionYesNo::GetInstance();
		// The question names the leaving player, so it is put only when that profile is known. The
		// answer comes to OnQuestionResponse with CONTEXT_FOLLOW.
		if (questions && messaging->GetProfile(order.myFirst, leaving))
			questions->Ask(TVNVORN_FillTemplate(PrivText("myGangStrings.AskLeaveWithGang"),
							   {{u"__PLAYERNAME__", TVNVORN_PlayerText::Plain(leaving.myName.GetText()).c_str()}})
							   .c_str(),
				this, CONTEXT_FOLLOW, true);
		return;
	}
	QC_LOG("unknown gangorder. Ignoring.");
}

// In "_%GANG%_ JOINSERVER 5 99" the marker ends at 8, where " JOINSERVER" is found. Reading from
// 19 gives server 5, which ends at 21; the last blank is also at 21, so the key 99 is read from
// 22. Without the marker the order comes back as constructed.
TVNVORN_TvNChatScreenHandler::GangOrder TVNVORN_TvNChatScreenHandler::ReadGangOrder(const std::u16string& aText)
{
	GangOrder order;
	const size_t markerAt = aText.find(locBareMarker);
	if (markerAt == std::u16string::npos)
		return order;
	const size_t afterMarker = markerAt + std::char_traits<char16_t>::length(locBareMarker);
	// Stands for a line with the marker but no known word, which PrivHandleGangOrder logs and
	// ignores.
	order.myKind = GangOrder::UNKNOWN;
	if (const size_t at = aText.find(u" JOINSERVER", afterMarker); at != std::u16string::npos)
	{
		order.myKind = GangOrder::JOIN_SERVER;
		order.myFirst = locReadNumber(aText, at + 11);
		// The key is the number after the last blank, which must follow the
		// server's number: "JOINSERVER 5" has no key.
		size_t serverEnd = std::min(aText.find_first_not_of(u' ', at + 11), aText.size());
		while (serverEnd < aText.size() && aText[serverEnd] >= u'0' && aText[serverEnd] <= u'9')
			++serverEnd;
		const size_t blank = aText.rfind(u' ');
		order.mySecond = blank == std::u16string::npos || blank < serverEnd ? 0 : locReadNumber(aText, blank + 1);
	}
	else if (const size_t leave = aText.find(u" LEAVESERVER", afterMarker); leave != std::u16string::npos)
	{
		order.myKind = GangOrder::LEAVE_SERVER;
		// 12 is the length of " LEAVESERVER" with its leading blank, as 11 is for " JOINSERVER".
		order.myFirst = locReadNumber(aText, leave + 12);
	}
	return order;
}

// The user value tells which question was answered, and an answer of 1 is yes. Staying when a
// member leaves means leaving the group; leaving oneself either calls the group along or parts
// from it.
void TVNVORN_TvNChatScreenHandler::OnQuestionResponse(s32 anAnswer, uintptr_t aUserValue)
{
	QVH_Chat* chat = PrivChat();
	if (!chat)
		return;
	if (aUserValue == CONTEXT_FOLLOW && anAnswer != 1)
	{
		QC_LOG("Ignoring gang leave server. I'm staying.");
		LeaveGang();
	}
	else if (aUserValue == CONTEXT_FOLLOW)
	{
		// The player goes back to the online screens with the group, past
		// the messages the match leaves.
		if (mySession)
			mySession->SetMessageListAdvance();
		QC_LOG("Following gang member from server to lobby.");
		PrivLeaveMatch();
	}
	else if (aUserValue == CONTEXT_LEAVE && anAnswer == 1)
	{
		QC_LOG("Telling others to leave server or leave gang.");
		if (!myGangRoomName.empty())
		{
			// Carries the own id, by which the receivers look up the name for their question. It
			// is sent before the match is left.
			const std::string order = " LEAVESERVER " + std::to_string(locOwnId());
			chat->SendMessageToRoom(
				(std::u16string(GetGangMarker()) + locWiden(order.c_str())).c_str(), myGangRoomName.c_str());
		}
		PrivLeaveMatch();
	}
	else if (aUserValue == CONTEXT_LEAVE)
	{
		QC_LOG("leaving gang.");
		LeaveGang();
		PrivLeaveMatch();
	}
}

void TVNVORN_TvNChatScreenHandler::PrivLeaveMatch()
{
	PLP_Player* view = PLP_Player::GetCurrent();
	if (!view)
		return;
	// Questions of this screen that are still open are withdrawn first, so that none about leaving
	// a match is answered after the match is over.
	if (TVNVORN_QuestionYesNo* questions = TVNVORN_QuestionYesNo::GetInstance())
		questions->RemoveQuestions(this, 0);
	TVNP_LeaveMatch(*view);
}
