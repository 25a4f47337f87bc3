// TVNVORN_TvNChatScreenHandler: the online main menu's chat panel (GUI
// "VornholdChat_WIP"): the rooms the player is in, the selected room's lines
// and users, the input line and the tab to the contacts. The player may be
// in several rooms; each keeps its recent lines (over 250, the oldest 50
// go) and its users; a room with unread lines blinks in the rooms list. At
// its first showing after an activation it joins the three public rooms of
// "myChatRooms" and the clan's room.
//
// Two rooms are special: the clan's ("_clanchat_<clan id>") and the group's
// ("_gangroom<profile id>_<random>", up to 39 characters, the random part
// drawn from the engine's generator). The group has no object of its own on
// the service's chat side: its members are the users of its room (kept by
// the messaging service), and its orders are lines in that room that carry
// the group marker ("_%GANG%_ "):
//
//   order                               meaning
//   "<marker> JOINSERVER <server> <key>"  follow the sender onto a server,
//                                         <key> the slots kept for the group
//   "<marker> LEAVESERVER <profile>"      the member <profile> left his server
//
// An order counts only in the group room and only from a current member
// other than the local player; anywhere else a line with the marker is
// dropped (logged), and typed lines lose every marker before they are sent.
// An invitation's room name is taken only when it has the group room's form.
//
// Texts of other players (lines, names, room names) are shown without their
// markup and control characters, and a backslash in a list cell becomes a
// slash; the rooms are joined and left by the names the service knows.
//
// Growth driven by others is bounded: the rooms (MAX_ROOMS) and a room's
// users (MAX_USERS_PER_ROOM); what comes beyond is refused with an error
// line.
//
// One instance (GetInstance), made by the session with the online screens;
// it owns the room list (TVNVORN_ChatListingScreenHandler) and the password
// dialog. Main thread only; the clock is the online clock (QVH_Clock).
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"
#include "QG_TabView.h"
#include "QVH_IChatRoomListener.h"
#include "QVH_IGangListener.h"
#include "QVH_IProfileListener.h"
#include "TVNVORN_QuestionYesNo.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Ice;
class PLVORN_Client;
class QG_Button;
class QG_Gui;
class QG_MultiColumnTextList;
class QG_TextInput;
class QG_TextLabel;
class QG_TextList;
class QG_Widget;
class QVH_Chat;
class QVH_Messaging;
class TVNVORN_ChatListingScreenHandler;

class TVNVORN_TvNChatScreenHandler : public QG_Handler,
									 public QG_IHideableScreen,
									 public QVH_IChatRoomListener,
									 public QVH_IProfileListener,
									 public TVNVORN_QuestionYesNo::QuestionListener,
									 public QVH_IGangListener
{
public:
	// Characters of a room name.
	static constexpr size_t ROOM_NAME_LENGTH = 39;
	// A room holding more lines drops its oldest DROPPED_LINES first.
	static constexpr size_t MAX_LINES = 250;
	static constexpr size_t DROPPED_LINES = 50;
	static constexpr s32 MAX_INPUT_LENGTH = 248;
	// Three lines in FLOOD_MS, no fourth.
	static constexpr u32 FLOOD_LINES = 3;
	static constexpr u32 FLOOD_MS = 5000;
	static constexpr u32 BLINK_MS = 550;
	static constexpr u32 DOUBLE_CLICK_MS = 500;
	static constexpr size_t MAX_ROOMS = 32;
	static constexpr size_t MAX_USERS_PER_ROOM = 1024;

	// Line tags.
	static constexpr u32 TAG_USER = 0x75736572; // 'user'
	static constexpr u32 TAG_SPAM = 0x7370616D; // 'spam'
	// Question contexts.
	static constexpr u32 CONTEXT_FOLLOW = 0x666F6C6C; // 'foll'
	static constexpr u32 CONTEXT_LEAVE = 0x6C656176; // 'leav'

	struct LineData
	{
		u32 myTag = 0;
		u32 myProfileId = 0;
	};
	struct ChatRoom
	{
		std::u16string myName;
		std::vector<u32> myUsers;
		std::vector<std::u16string> myLines;
		std::vector<LineData> myLineData;
		bool myUnreadFlag = false;
	};

	// Where a group order to follow the leader onto a server goes (the
	// join-same-server screen): the leader, the server and the key of the
	// slots kept for the group.
	using FollowGang = std::function<void(const QVH_Profile& aLeader, u32 aServerId, u32 aKey)>;

	// aTexts: the online texts; aIcons the node that holds
	// "myChatIcons" (null: no icons).
	TVNVORN_TvNChatScreenHandler(QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aTexts, const Ice* aIcons);
	~TVNVORN_TvNChatScreenHandler() override;
	TVNVORN_TvNChatScreenHandler(const TVNVORN_TvNChatScreenHandler&) = delete;
	TVNVORN_TvNChatScreenHandler& operator=(const TVNVORN_TvNChatScreenHandler&) = delete;

	static TVNVORN_TvNChatScreenHandler* GetInstance() { return ourInstance; }
	static const char16_t* GetGangMarker() { return u"_%GANG%_ "; }

	// Looks the widgets up once; false (logged) while one is missing.
	bool Init();
	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;
	bool SetupContextMenu(QG_ContextMenu& aMenu) override;
	void HandleContextMenuSelection(QG_ContextMenu& aMenu, s32 anEntry) override;
	// QG_IHideableScreen
	void Hide(bool aHideFlag) override;
	void SetHidden(bool aHideFlag) { Hide(aHideFlag); }
	bool IsHidden() const { return myHiddenFlag; }

	void JoinRoom(const char16_t* aRoomName, const char16_t* aPassword);
	bool IsRoomJoined(const char16_t* aRoomName) const;
	void LeaveRoom(const char16_t* aRoomName);
	// Every room but the group's.
	void LeaveAllRooms();
	// aIndex out of range selects room 0.
	void SelectRoom(s32 anIndex, bool aKeepIndexFlag);
	void DoSendCurrentChat();
	// "%H:%M <name>: <text>", the text without markup.
	static std::u16string FormatChatLine(const QVH_Profile& aProfile, const char16_t* aText);

	// The clan's and the group's rooms. The clan's room also follows the
	// player's own record (a clan joined or left).
	void JoinClanChat();
	void LeaveClanChat();
	void InviteToGang(u32 aProfileId);
	// An accepted invitation's room; refused (logged) unless it has the
	// group room's form.
	void JoinGangRoom(const char16_t* aRoomName);
	void LeaveGang();
	void TellGangToJoinServer(u32 aServerId, u32 aKey);
	bool UserLeavesGangedServer();
	void OnGangInviteDeclined(const QVH_Profile& aProfile, bool anAcceptedFlag);
	static bool IsGangRoomName(const char16_t* aRoomName);
	// A group order as a line of the group room carries it.
	struct GangOrder
	{
		enum Kind : u32
		{
			NONE,
			JOIN_SERVER,
			LEAVE_SERVER,
			UNKNOWN,
		};
		Kind myKind = NONE;
		// JOIN_SERVER: the server and the kept slots' key; LEAVE_SERVER: the
		// leaving profile in myFirst. 0 where the number is missing.
		u32 myFirst = 0;
		u32 mySecond = 0;
	};
	// NONE when aText holds no marker.
	static GangOrder ReadGangOrder(const std::u16string& aText);
	void SetFollowGang(FollowGang aFollow) { myFollowGang = std::move(aFollow); }
	// A line of the screen's own in the group room (tag "spam", no
	// profile): the follow's status. Nothing outside a group.
	void AddGangStatusLine(const std::u16string& aText);

	// QVH_IChatRoomListener
	void OnJoinRoom(const char16_t* aRoomName, u32 aCode) override;
	void OnLeaveRoom(const char16_t* aRoomName) override;
	void ReceiveChatMessage(const char16_t* aRoomName, const QVH_Profile& aSender, const char16_t* aText) override;
	void ReceiveChatUserLeave(const char16_t* aRoomName, const QVH_Profile& aProfile) override;
	void ReceiveChatUserInRoom(const char16_t* aRoomName, const QVH_Profile& aProfile) override;
	// QVH_IProfileListener
	bool ReceiveProfileUpdate(const QVH_Profile& aProfile) override;
	// TVNVORN_QuestionYesNo::QuestionListener
	void OnQuestionResponse(s32 anAnswer, uintptr_t aUserValue) override;
	// QVH_IGangListener: an invitation goes to the online main menu's
	// notification, a declined one of ours becomes a line of the group room.
	void GangReceiveInviteToGang(const QVH_Profile& anInviter, const char16_t* aRoomName) override;
	void GangReceiveInviteResponse(const QVH_Profile& anAnswering, bool anAcceptedFlag) override
	{
		OnGangInviteDeclined(anAnswering, anAcceptedFlag);
	}

	// What the screen holds (tests and the other screens).
	size_t GetRoomCount() const { return myRooms.size(); }
	const ChatRoom* GetRoom(size_t anIndex) const { return anIndex < myRooms.size() ? myRooms[anIndex].get() : nullptr; }
	const ChatRoom* FindRoom(const char16_t* aRoomName) const;
	s32 GetSelectedIndex() const { return mySelectedIndex; }
	const std::u16string& GetSelectedRoomName() const { return mySelectedName; }
	const std::u16string& GetClanRoomName() const { return myClanRoomName; }
	const std::u16string& GetGangRoomName() const { return myGangRoomName; }
	TVNVORN_ChatListingScreenHandler& GetRoomList() { return *myRoomList; }

	// "VornholdChatPasswordDialog_WIP": the password of a room that needs
	// one, joined through the room list.
	class ChatPasswordDialog : public QG_Handler
	{
	public:
		ChatPasswordDialog(QG_Manager* aManager, TVNVORN_ChatListingScreenHandler& aRoomList);
		bool Activate() override;
		bool Deactivate() override { return true; }
		bool HandleEvent(QG_Event& anEvent) override;
		void SetRoomName(const char16_t* aRoomName);
		const std::u16string& GetRoomName() const { return myRoomName; }

	private:
		TVNVORN_ChatListingScreenHandler& myRoomList;
		std::u16string myRoomName;
		QG_TextInput* myPasswordInput = nullptr;
		QG_Button* myOkButton = nullptr;
	};

private:
	const char16_t* PrivText(const char* aKey) const;
	QVH_Chat* PrivChat() const;
	s32 PrivFindRoom(const std::u16string& aName) const;
	bool PrivAddChatMessage(const std::u16string& aRoomName, const std::u16string& aText, LineData aData);
	void PrivUpdateUsersAndRooms();
	void PrivRebuildRoomsList();
	std::u16string PrivDisplayName(const std::u16string& aRoomName) const;
	void PrivShowMessage(const char* aKey);
	void PrivAddErrorLine(const std::u16string& aRoomName, const char* aWhat);
	void PrivHandleGangOrder(const std::u16string& aRoomName, const QVH_Profile& aSender, const std::u16string& aText);
	void PrivLeaveMatch();
	void PrivDropFocus(s32 aGuiId);
	void PrivShowChatPanel();
	void PrivScrollLinesToEnd();
	void PrivOpenProfile(u32 aProfileId, u32 aNow, s32 aRow, s32& aLastRow, u32& aLastTime);
	std::u16string PrivBuildGangRoomName() const;
	void PrivJoinClanChat(u32 aClanId);

	PLVORN_Client* mySession;
	const Ice* myTexts;
	std::u16string mySelectedName;
	std::unique_ptr<TVNVORN_ChatListingScreenHandler> myRoomList;
	std::unique_ptr<ChatPasswordDialog> myPasswordDialog;
	QG_TabView myTabView;
	QG_Gui* myWidgetsGui = nullptr;
	QG_Button* myChatTabButton = nullptr;
	QG_Button* myRoomsTabButton = nullptr;
	QG_Button* myContactsTabButton = nullptr;
	QG_Button* myCreateRoomButton = nullptr;
	QG_Widget* myMapPlate = nullptr;
	QG_Widget* myActiveRoomsLabel = nullptr;
	QG_Widget* myUsersLabel = nullptr;
	QG_MultiColumnTextList* myRoomsList = nullptr;
	QG_MultiColumnTextList* myUsersList = nullptr;
	QG_TextLabel* myTitle = nullptr;
	QG_TextList* myLines = nullptr;
	QG_TextInput* myInput = nullptr;
	QG_Button* mySubmitButton = nullptr;
	QG_Button* myLeaveButton = nullptr;
	std::u16string myPendingIcon;
	std::u16string myNoIcon;
	std::vector<std::unique_ptr<ChatRoom>> myRooms;
	u32 myLastRebuildMs = 0;
	std::u16string myClanRoomName;
	std::u16string myGangRoomName;
	u32 myProfileToInvite = 0;
	std::vector<u32> mySendTimes;
	s32 mySelectedIndex = -1;
	// Two clicks on one row of the rooms, the users or the lines list.
	s32 myLastRoomRow = -1;
	u32 myLastRoomClickMs = 0;
	s32 myLastUserRow = -1;
	u32 myLastUserClickMs = 0;
	s32 myLastLineRow = -1;
	u32 myLastLineClickMs = 0;
	// The profile of the context menu being filled or chosen from.
	u32 myMenuProfileId = 0;
	FollowGang myFollowGang;
	bool myInitialisedFlag = false;
	bool myHiddenFlag = true;
	bool myUpdateFlag = true;
	bool myJoinDefaultRoomsFlag = true;

	static bool ourBlinkFlag;
	static TVNVORN_TvNChatScreenHandler* ourInstance;
};
