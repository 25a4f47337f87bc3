// TVNVORN_ProfileGuestbookScreenHandler: the guestbook page of the profile
// pop-up (GUI "VornholdProfileGuestbook_WIP"), the clan guestbook's twin
// (TVNVORN_GuestbookLines): a player's posts (asked with message 119 once
// per showing, RequestGuestbook), a new post (118; on the own guestbook
// with the post flag, which reloads the list), and on the own guestbook the
// deletion of the selected post (121, flag 0) or of every post of its
// author from the line's menu (flag 1). A visitor posts no more than three
// lines in a row; while the service says the player may not post here the
// send button is disabled. An answer to an older request is dropped.
//
// While shown it sets the in-game input handler's text flag. Made by the
// profile pop-up, which owns it; one instance (GetInstance while it lives).
// Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"
#include "QG_TabView.h"
#include "QVH_ProfileGuestbookProtocol.h"
#include "TVNVORN_GuestbookLines.h"
#include "TVNVORN_ProfileTabs.h"

#include <functional>
#include <string>

class Ice;
class PLVORN_Client;
class QG_Button;
class QG_TextInput;
class QG_TextList;

class TVNVORN_ProfileGuestbookScreenHandler : public QG_Handler,
											  public QG_IHideableScreen,
											  public QVH_ProfileGuestbookProtocol::QVH_IProfileGuestbookListener
{
public:
	using MessageShower = TVNVORN_GuestbookLines::MessageShower;

	TVNVORN_ProfileGuestbookScreenHandler(QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aData, const Ice* aTexts);
	~TVNVORN_ProfileGuestbookScreenHandler() override;

	static TVNVORN_ProfileGuestbookScreenHandler* GetInstance() { return ourInstance; }
	void SetMessageShower(MessageShower aShower) { myMessageShower = std::move(aShower); }

	// Asks for aProfileId's guestbook unless it was asked for since the page
	// was last hidden.
	void RequestGuestbook(u32 aProfileId);

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;
	bool SetupContextMenu(QG_ContextMenu& aMenu) override;
	void HandleContextMenuSelection(QG_ContextMenu& aMenu, s32 anEntry) override;
	void Hide(bool aHideFlag) override;
	bool IsHidden() const { return myHiddenFlag; }

	// QVH_IProfileGuestbookListener
	void ReceiveProfileGuestbook(const QVH_ProfileGuestbookProtocol::Guestbook& aGuestbook) override;

	const TVNVORN_GuestbookLines& GetLines() const { return myLines; }

private:
	bool PrivInit();
	void PrivGet();
	void PrivPost();
	void PrivDeleteSelected();
	bool PrivIsOwn() const;

	PLVORN_Client* mySession;
	const Ice* myTexts;
	TVNVORN_ProfileTabs myTabs;
	QG_TextInput* myInput = nullptr;
	QG_Button* mySendButton = nullptr;
	QG_TextList* myList = nullptr;
	QG_Button* myClearButton = nullptr;
	TVNVORN_GuestbookLines myLines;
	MessageShower myMessageShower;
	u32 myProfileId = 0;
	bool myRequestedFlag = false;
	bool myRefusedFlag = false;
	bool myWidgetsFlag = false;
	bool myHiddenFlag = true;
	bool myListeningFlag = false;

	static TVNVORN_ProfileGuestbookScreenHandler* ourInstance;
};
