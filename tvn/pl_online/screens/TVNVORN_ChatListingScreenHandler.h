// TVNVORN_ChatListingScreenHandler: the public chat rooms of the service as
// a page of the online main menu (GUI "VornholdChatRooms_WIP"): one row per
// room, "<icon>\<name>\<users>" (the icon says whether it needs a password),
// asked for anew at each showing. A room is joined by the join button or by
// two clicks on its row within 500 ms, always under the name the service
// listed (a backslash in it is shown as a slash but not joined so); the
// create button opens the create-room dialog
// (TVNVORN_ChatCreateRoomScreenHandler). Joining hands over to the chat
// screen, which owns this list.
//
// At most MAX_ROOMS rows are kept; a longer list is cut (logged). Main
// thread only; the clock is the online clock (QVH_Clock).
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"
#include "QG_TabView.h"
#include "QVH_IChatRoomsListener.h"

#include <memory>
#include <string>
#include <vector>

class Ice;
class PLVORN_Client;
class QG_Button;
class QG_Gui;
class QG_MultiColumnTextList;
class TVNVORN_ChatCreateRoomScreenHandler;

class TVNVORN_ChatListingScreenHandler : public QG_Handler, public QVH_IChatRoomsListener, public QG_IHideableScreen
{
public:
	static constexpr u32 DOUBLE_CLICK_MS = 500;
	static constexpr size_t MAX_ROOMS = 1000;

	// aIcons: the node holding "myChatIcons" (null: no icons).
	TVNVORN_ChatListingScreenHandler(QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aIcons);
	~TVNVORN_ChatListingScreenHandler() override;
	TVNVORN_ChatListingScreenHandler(const TVNVORN_ChatListingScreenHandler&) = delete;
	TVNVORN_ChatListingScreenHandler& operator=(const TVNVORN_ChatListingScreenHandler&) = delete;

	static TVNVORN_ChatListingScreenHandler* GetInstance() { return ourInstance; }

	bool Init();
	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;
	// QG_IHideableScreen
	void Hide(bool aHideFlag) override;
	bool IsHidden() const { return myHiddenFlag; }

	void RequestRoomList();
	// Joins aRoomName with aPassword (null: none) unless the chat screen has
	// it open; then the chat screen is shown.
	void JoinRoom(const char16_t* aRoomName, const char16_t* aPassword);
	bool IsListRequested() const { return myListRequestedFlag; }
	// The rooms as listed, the names as the service gave them.
	const std::vector<std::u16string>& GetRoomNames() const { return myRoomNames; }
	TVNVORN_ChatCreateRoomScreenHandler& GetCreateRoom() { return *myCreateRoom; }

	// QVH_IChatRoomsListener
	bool ReceiveRoom(const char16_t* aRoomName, u32 aUserCount, u8 aValue, bool aPasswordFlag) override;
	void NoMoreRooms() override;

private:
	void PrivClicked(s32 aRow);

	PLVORN_Client* mySession;
	std::unique_ptr<TVNVORN_ChatCreateRoomScreenHandler> myCreateRoom;
	std::string myPasswordIcon;
	std::string myNoPasswordIcon;
	QG_Gui* myWidgetsGui = nullptr;
	QG_MultiColumnTextList* myList = nullptr;
	QG_Button* myUpdateButton = nullptr;
	QG_Button* myJoinButton = nullptr;
	QG_Button* myCreateButton = nullptr;
	QG_Button* myChatTabButton = nullptr;
	// Row by row, the names the service listed.
	std::vector<std::u16string> myRoomNames;
	u32 myLastClickMs = 0;
	std::u16string myLastClickName;
	bool myWidgetsFoundFlag = false;
	bool myHiddenFlag = false;
	bool myListRequestedFlag = false;

	static TVNVORN_ChatListingScreenHandler* ourInstance;
};
