// TVNVORN_ClanMatchLogScreenHandler: the clan pop-up's match log page (GUI
// "VornholdClanMatches_WIP"): the clan matches of a clan as the server sends
// them, one row each (date, the two clans, map) with the match id as data.
// The details button or two presses on the same row within 500 ms of the
// online clock (QVH_Clock) open the match details pop-up, which the page
// owns. Every hand-over of a clan restarts the listing with a new request
// id; answers for another id are ignored. Made by the clan pop-up; one
// instance (GetInstance while it lives). Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"
#include "QG_TabView.h"
#include "QVH_IClanMatchHistoryListener.h"
#include "TVNVORN_ClanPopUpScreenHandler.h"
#include "TVNVORN_RowClicks.h"

#include <memory>

class Ice;
class PLVORN_Client;
class QG_Button;
class QG_MultiColumnTextList;
class TVNVORN_ClanMatchLogPopupScreenHandler;

class TVNVORN_ClanMatchLogScreenHandler : public QG_Handler,
										  public QG_IHideableScreen,
										  public TVNVORN_ClanPopUpScreenHandler::ClanSubscreen,
										  public QVH_IClanMatchHistoryListener
{
public:
	TVNVORN_ClanMatchLogScreenHandler(QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aData, const Ice* aTexts);
	~TVNVORN_ClanMatchLogScreenHandler() override;

	static TVNVORN_ClanMatchLogScreenHandler* GetInstance() { return ourInstance; }

	// The details of the selected row (none selected: nothing).
	void ViewDetails();
	bool IsHidden() const { return myHiddenFlag; }
	u32 GetRequestId() const { return myRequestId; }
	QG_MultiColumnTextList* GetList() const { return myList; }
	TVNVORN_ClanMatchLogPopupScreenHandler* GetDetailsPopup() const { return myDetails.get(); }

	// QG_Handler
	bool Activate() override;
	bool Deactivate() override;
	bool Update() override;
	bool HandleEvent(QG_Event& anEvent) override;
	// QG_IHideableScreen
	void Hide(bool aHideFlag) override;
	// ClanSubscreen
	void ReceiveClanInfo(const TVNVORN_ClanPopUpScreenHandler::ClanInfo& aClan) override;
	// A late listing then carries an id that is no longer awaited.
	void ForgetAwaited() override { ++myRequestId; }
	// QVH_IClanMatchHistoryListener
	void ReceiveClanMatchListing(const QVH_ClanMatchHistoryProtocol::GetListingRsp& aListing) override;
	void ReceiveClanMatchDetails(const QVH_ClanMatchHistoryProtocol::GetDetailedRsp&) override {}

private:
	bool PrivInit();

	PLVORN_Client* mySession;
	const Ice* myTexts;
	TVNVORN_ClanPopUpScreenHandler::ClanInfo myClan;
	u32 myRequestId = 0;
	bool myClearOnAnswerFlag = false;
	TVNVORN_RowClicks myClicks;
	std::unique_ptr<TVNVORN_ClanMatchLogPopupScreenHandler> myDetails;

	QG_MultiColumnTextList* myList = nullptr;
	QG_Button* myOverviewTab = nullptr;
	QG_Button* myGuestbookTab = nullptr;
	QG_Button* myStatsTab = nullptr;
	QG_Button* myViewButton = nullptr;
	bool myWidgetsFlag = false;
	bool myHiddenFlag = true;

	static TVNVORN_ClanMatchLogScreenHandler* ourInstance;
};
