// TVNVORN_HomeScreenHandler: the first page of the online main menu (GUI
// "VornholdMain_WIP"): it greets the player by profile name, shows the
// service's news, offers the last server and shows the promotion picture of
// the button downloader on its banner plate. The main menu shows and hides
// it (QG_IHideableScreen: every widget in state 2 hidden, 0 shown).
//
// The news is fetched at each activation from "myConnect.newsDiaUrl" (see
// TVNVORN_WebText for the address and the body); until it arrives the list
// says "myConnect.gettingNews", a body of 2 bytes or fewer leaves that, a
// failed request says "myConnect.failedToGetNews".
//
// The web-site button and a click on the banner open the service's pages
// for the logged-in player in the browser (the session's links).
//
// The player label of the GUI file is the template of its text
// ("__PROFILENAME__"), taken at the first look-up. The profile is the
// messaging service's own (the logged-in one); the screen hears its updates
// while shown. One instance, made by the session with the main menu
// (GetInstance while it lives). Main thread only.
#pragma once

#include "QG_Handler.h"
#include "QG_TabView.h"
#include "QN_NetRequester.h"
#include "QVH_IProfileListener.h"

#include <memory>
#include <string>

class Ice;
class QG_Button;
class QG_Gui;
class QG_TextLabel;
class QG_TextList;
class QG_Widget;
class TVNVORN_WebText;

class TVNVORN_HomeScreenHandler : public QG_Handler,
								  public QG_IHideableScreen,
								  public QN_INetHandler,
								  public QVH_IProfileListener
{
public:
	// aTexts: the online texts (the session's "myVornholdText").
	TVNVORN_HomeScreenHandler(QG_Manager* aManager, const Ice* aTexts);
	~TVNVORN_HomeScreenHandler() override;

	static TVNVORN_HomeScreenHandler* GetInstance() { return ourInstance; }

	// Looks the widgets up once; false (logged) while one is missing.
	bool Init();
	bool IsHidden() const { return myHiddenFlag; }
	const std::u16string& GetNewsText() const { return myNewsText; }

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	// The automatic match search (the automatch button, and a match's
	// play-now button): up to 16 players, a slot for the player, from the
	// player's rank; nothing without the search screen.
	void StartAutomatch();
	// QG_IHideableScreen
	void Hide(bool aHideFlag) override;
	// QN_INetHandler: the news.
	bool ReceiveData(const void* aData, s32 aByteCount, s64 aTotalLength) override;
	void RequestFailed(s32 aCode) override;
	void RequestComplete() override;
	// QVH_IProfileListener
	bool ReceiveProfileUpdate(const QVH_Profile& aProfile) override;

private:
	const char16_t* PrivText(const char* aKey) const;
	void PrivShowNews();
	void PrivListen(bool aFlag);
	// A page of the service's web host for the logged-in player, opened in
	// the browser (with the product when aProductFlag).
	void PrivOpenPage(const char* aPage, bool aProductFlag);

	const Ice* myTexts;
	QN_NetRequester* myRequester;
	bool myReadyFlag = false;
	bool myHiddenFlag = true;
	// The GUI the widgets belong to (bound or not).
	QG_Gui* myWidgetsGui = nullptr;
	QG_Button* myWebSiteButton = nullptr;
	QG_Button* myAutomatchButton = nullptr;
	QG_Button* myConfigureButton = nullptr;
	QG_Button* myLastServerButton = nullptr;
	QG_Widget* myBannerPlate = nullptr;
	QG_TextLabel* myPlayerLabel = nullptr;
	QG_TextList* myNewsList = nullptr;
	std::u16string myNewsText;
	std::unique_ptr<TVNVORN_WebText> myBody;

	static TVNVORN_HomeScreenHandler* ourInstance;
	// The player label as the GUI file has it, kept for the program run.
	static std::u16string ourPlayerTemplate;
};
