// TVNVORN_ClanGuestbookScreenHandler: the guestbook page of the clan pop-up
// (GUI "VornholdClanGuestbook_WIP"). Each hand-over of a clan asks for its
// guestbook (message 54) and shows the posts (TVNVORN_GuestbookLines); the
// player posts a line (53, the leader's with the post flag), and the clan's
// leader and officers delete the selected post (56, flag 0) or every post
// of its author from the line's menu (flag 1), after which the list is
// asked for again. A visitor (not of the clan) posts no more than three
// lines in a row. An answer to an older request is dropped.
//
// While shown it sets the in-game input handler's text flag (typing does
// not steer the match). Made by the clan pop-up; one instance (GetInstance
// while it lives). Messages (a post too long) go to the session's message
// dialog or to the shower a test sets. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"
#include "QG_TabView.h"
#include "QVH_IClanGuestbookListener.h"
#include "TVNVORN_ClanPopUpScreenHandler.h"
#include "TVNVORN_GuestbookLines.h"

#include <functional>
#include <string>

class Ice;
class PLVORN_Client;
class QG_Button;
class QG_TextInput;
class QG_TextList;
class QG_Widget;

class TVNVORN_ClanGuestbookScreenHandler : public QG_Handler,
										   public QG_IHideableScreen,
										   public QVH_IClanGuestbookListener,
										   public TVNVORN_ClanPopUpScreenHandler::ClanSubscreen
{
public:
	using MessageShower = TVNVORN_GuestbookLines::MessageShower;

	TVNVORN_ClanGuestbookScreenHandler(QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aData, const Ice* aTexts);
	~TVNVORN_ClanGuestbookScreenHandler() override;

	static TVNVORN_ClanGuestbookScreenHandler* GetInstance() { return ourInstance; }
	void SetMessageShower(MessageShower aShower) { myMessageShower = std::move(aShower); }

	bool Activate() override;
	bool Deactivate() override;
	bool Update() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool SetupContextMenu(QG_ContextMenu& aMenu) override;
	void HandleContextMenuSelection(QG_ContextMenu& aMenu, s32 anEntry) override;
	void Hide(bool aHideFlag) override;
	bool IsHidden() const { return myHiddenFlag; }

	// TVNVORN_ClanPopUpScreenHandler::ClanSubscreen
	void ReceiveClanInfo(const TVNVORN_ClanPopUpScreenHandler::ClanInfo& aClan) override;
	void ForgetAwaited() override;
	// QVH_IClanGuestbookListener
	void ReceiveClanGuestbook(const QVH_ClanGuestbook& aGuestbook) override;

	const TVNVORN_GuestbookLines& GetLines() const { return myLines; }

private:
	bool PrivInit();
	void PrivRequest();
	void PrivPost();
	void PrivDeleteSelected();
	bool PrivIsOwner() const;
	bool PrivIsLeader() const;
	bool PrivIsOwnClan() const;
	void PrivFocusInput();

	PLVORN_Client* mySession;
	const Ice* myTexts;
	QG_Button* myOverviewTab = nullptr;
	QG_Button* myStatsTab = nullptr;
	QG_Button* myMatchesTab = nullptr;
	QG_Button* mySendButton = nullptr;
	QG_TextList* myList = nullptr;
	QG_Button* myClearButton = nullptr;
	QG_TextInput* myInput = nullptr;
	QG_Widget* myClearPlate = nullptr;
	TVNVORN_ClanPopUpScreenHandler::ClanInfo myClan;
	TVNVORN_GuestbookLines myLines;
	MessageShower myMessageShower;
	bool myWidgetsFlag = false;
	bool myHiddenFlag = true;
	bool myListeningFlag = false;

	static TVNVORN_ClanGuestbookScreenHandler* ourInstance;
};
