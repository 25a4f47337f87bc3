// TVNVORN_ClanEditScreenHandler: the clan pop-up's edit page (GUI
// "VornholdClanEdit_WIP"), which the pop-up's Edit button shows to the
// leader of the own clan: the motto, the message of the day and the
// homepage. Update (or Return in an input) sends them with the clan's
// player of the week as the clan's page (message 45) and asks for the
// clan's full information again (47), which refreshes the pop-up; the page
// stays open. While shown it sets the in-game input handler's text flag.
//
// Made by the clan pop-up; one instance (GetInstance while it lives). Main
// thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"
#include "QG_TabView.h"
#include "TVNVORN_ClanPopUpScreenHandler.h"

class Ice;
class PLVORN_Client;
class QG_Button;
class QG_TextInput;

class TVNVORN_ClanEditScreenHandler : public QG_Handler,
									  public QG_IHideableScreen,
									  public TVNVORN_ClanPopUpScreenHandler::ClanSubscreen
{
public:
	static constexpr s32 MOTTO_LENGTH = 120;
	static constexpr s32 HOMEPAGE_LENGTH = 255;

	TVNVORN_ClanEditScreenHandler(QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aData, const Ice* aTexts);
	~TVNVORN_ClanEditScreenHandler() override;

	static TVNVORN_ClanEditScreenHandler* GetInstance() { return ourInstance; }

	bool Activate() override;
	bool Deactivate() override;
	bool Update() override;
	bool HandleEvent(QG_Event& anEvent) override;
	void Hide(bool aHideFlag) override;
	bool IsHidden() const { return myHiddenFlag; }

	// TVNVORN_ClanPopUpScreenHandler::ClanSubscreen
	void ReceiveClanInfo(const TVNVORN_ClanPopUpScreenHandler::ClanInfo& aClan) override;
	void ForgetAwaited() override {}

private:
	bool PrivInit();
	void PrivSend();

	QG_TextInput* myMotto = nullptr;
	QG_TextInput* myMessageOfTheDay = nullptr;
	QG_TextInput* myHomepage = nullptr;
	QG_Button* myUpdateButton = nullptr;
	QG_Button* myOverviewTab = nullptr;
	QG_Button* myStatsTab = nullptr;
	QG_Button* myGuestbookTab = nullptr;
	QG_Button* myMatchesTab = nullptr;
	TVNVORN_ClanPopUpScreenHandler::ClanInfo myClan;
	bool myWidgetsFlag = false;
	bool myHiddenFlag = true;

	static TVNVORN_ClanEditScreenHandler* ourInstance;
};
