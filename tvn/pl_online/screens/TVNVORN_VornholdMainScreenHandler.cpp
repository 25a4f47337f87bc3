#include "TVNVORN_VornholdMainScreenHandler.h"

#include "Ice.h"
#include "PLCO_Directory.h"
#include "PLVORN_Client.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QG_Button.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QVH_MatchInvite.h"
#include "QVH_MatchInviteResponse.h"
#include "QVH_Messaging.h"
#include "QVH_Profile.h"
#include "TVNVORN_ChatListingScreenHandler.h"
#include "TVNVORN_ClanLadderScreenHandler.h"
#include "TVNVORN_ClanMessagePopupScreenHandler.h"
#include "TVNVORN_ContactsScreenHandler.h"
#include "TVNVORN_CreateClanScreenHandler.h"
#include "TVNVORN_CreateGameScreenHandler.h"
#include "TVNVORN_FriendsLadderScreenHandler.h"
#include "TVNVORN_HangOnTheLockScreenHandler.h"
#include "TVNVORN_HomeScreenHandler.h"
#include "TVNVORN_LadderScreen.h"
#include "TVNVORN_OptionsScreenHandler.h"
#include "TVNVORN_ProfileLadderScreenHandler.h"
#include "TVNVORN_ServerListScreenHandler.h"
#include "TVNVORN_Template.h"
#include "TVNVORN_TvNChatScreenHandler.h"

#include <iterator>
#include <string>

TVNVORN_VornholdMainScreenHandler* TVNVORN_VornholdMainScreenHandler::ourInstance = nullptr;
TVNVORN_VornholdMainScreenHandler::ClanMatchLinks TVNVORN_VornholdMainScreenHandler::ourClanMatchLinks;

namespace
{
	const char* const locBarGuis[] = {
		"Menu_VornholdMain_WIP",
		"Menu_VornholdServers_WIP",
		"Menu_VornholdLeaderboards_WIP",
		"Menu_VornholdOptions_WIP",
	};
	const char* const locTabButtons[] = {"myButton_Servers", "myButton_Leaderboards", "myButton_Options"};
	const char* const locLogosGui = "TvN_Logos";
	const char* const locRecruitGui = "VornholdFriend";
	const char* const locChatGuis[] = {"VornholdChat_WIP", "VornholdChatRooms_WIP"};

	// The chat panel and the room list, pages of the menu once they exist.
	std::vector<QG_IHideableScreen*> locChatPages()
	{
		std::vector<QG_IHideableScreen*> pages;
		if (TVNVORN_TvNChatScreenHandler* chat = TVNVORN_TvNChatScreenHandler::GetInstance())
			pages.push_back(chat);
		if (TVNVORN_ChatListingScreenHandler* rooms = TVNVORN_ChatListingScreenHandler::GetInstance())
			pages.push_back(rooms);
		return pages;
	}
	const char* const locContactsGui = "VornholdContacts_WIP";
	const char* const locBannerGui = "Vornhold_Banner";
	const char* const locProfilePopUpGui = "VornholdProfilePOPUP_WIP";
	const char* const locPageGuis[] = {"VornholdClanLadder_WIP", "VornholdProfileLadder_WIP", "VornholdFriendLadder_WIP"};
	// The clan wars pages, in data that has them.
	const char* const locClanWarsGuis[] = {"VornholdClanWars_Signup", "VornholdClanWars_Search"};

	bool locPressed(const QG_Event& anEvent, const QG_Widget* aWidget)
	{
		return aWidget && (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN) && anEvent.myWidgetId == aWidget->GetId();
	}

	void locSelect(QG_Button* aButton, bool aFlag)
	{
		if (aButton)
			aButton->mySelectedFlag = aFlag;
	}

	bool locIsActive(QG_Manager* aManager, const char* aName)
	{
		return aManager && aManager->FindActiveGui(s32(QC_HashString(aName)));
	}

	void locActivate(QG_Manager* aManager, const char* aName)
	{
		if (aManager && !locIsActive(aManager, aName))
			(void)aManager->ActivateGui(s32(QC_HashString(aName)), QG_Event::NoGuiId());
	}

	void locDeactivate(QG_Manager* aManager, const char* aName)
	{
		if (locIsActive(aManager, aName))
			(void)aManager->DeactivateGui(s32(QC_HashString(aName)));
	}

	const QVH_Profile* locOwnProfile()
	{
		QVH_Messaging* messaging = QVH_Messaging::GetInstance();
		return messaging ? messaging->GetOwnProfile() : nullptr;
	}
} // namespace

// --- the menu bars ---------------------------------------------------------

TVNVORN_VornholdMainScreenHandler::MenuScreen::MenuScreen(
	QG_Manager* aManager, const char* aGuiName, TVNVORN_VornholdMainScreenHandler& aMenu)
	: QG_Handler(aManager, aGuiName)
	, myName(aGuiName)
	, myMenu(aMenu)
{
}

bool TVNVORN_VornholdMainScreenHandler::MenuScreen::Activate()
{
	if (!myReadyFlag)
	{
		if (!myGui)
			return false;
		for (u32 tab = 0; tab < 3; ++tab)
			if (!(myTabs[tab] = myGui->GetWidget<QG_Button>(locTabButtons[tab], false)))
				return false;
		for (Page& page : myPages)
			if (!(page.myButton = myGui->GetWidget<QG_Button>(page.myName, false)))
				return false;
		myReadyFlag = true;
	}
	if (!myPages.empty() && myPages.front().myScreen)
		PrivShowPage(0);
	return true;
}

void TVNVORN_VornholdMainScreenHandler::MenuScreen::UnselectPages()
{
	for (Page& page : myPages)
		locSelect(page.myButton, false);
}

void TVNVORN_VornholdMainScreenHandler::MenuScreen::PrivShowPage(size_t anIndex)
{
	myMenu.ShowScreen(myPages[anIndex].myScreen);
	UnselectPages();
	locSelect(myPages[anIndex].myButton, true);
}

void TVNVORN_VornholdMainScreenHandler::MenuScreen::PressPage(const char* aName)
{
	for (size_t index = 0; index < myPages.size(); ++index)
		if (std::string(myPages[index].myName) == aName)
			PrivShowPage(index);
}

bool TVNVORN_VornholdMainScreenHandler::MenuScreen::HandleEvent(QG_Event& anEvent)
{
	if (!myReadyFlag)
		return true;
	for (u32 tab = 0; tab < 3; ++tab)
		if (locPressed(anEvent, myTabs[tab]))
		{
			anEvent.DeactivateCurrentGui();
			locActivate(myManager, locBarGuis[tab + 1]);
			return true;
		}
	for (size_t index = 0; index < myPages.size(); ++index)
		if (locPressed(anEvent, myPages[index].myButton))
		{
			PrivShowPage(index);
			return true;
		}
	return true;
}

// --- the option pages ------------------------------------------------------

TVNVORN_VornholdMainScreenHandler::HideableScreen::HideableScreen(QG_Manager* aManager, std::vector<const char*> aGuiNames)
	: myManager(aManager)
{
	for (const char* name : aGuiNames)
		myGuiIds.push_back(s32(QC_HashString(name)));
}

void TVNVORN_VornholdMainScreenHandler::HideableScreen::Hide(bool aHideFlag)
{
	if (!myManager || myGuiIds.empty())
		return;
	if (!aHideFlag)
	{
		if (!myManager->FindActiveGui(myGuiIds.front()))
			(void)myManager->ActivateGui(myGuiIds.front(), QG_Event::NoGuiId());
		if (TVNVORN_ContactsScreenHandler* contacts = TVNVORN_ContactsScreenHandler::GetInstance())
			contacts->Hide(false);
		return;
	}
	for (const s32 id : myGuiIds)
		if (myManager->FindActiveGui(id))
			(void)myManager->DeactivateGui(id);
}

// --- the recruit-a-friend dialog ---------------------------------------------

TVNVORN_VornholdMainScreenHandler::RecruitAFriendScreen::RecruitAFriendScreen(QG_Manager* aManager)
	: QG_Handler(aManager, locRecruitGui)
{
}

bool TVNVORN_VornholdMainScreenHandler::RecruitAFriendScreen::Activate()
{
	if (!myGui)
		return false;
	myOkButton = myGui->GetWidget<QG_Button>("myButton_Ok", false);
	myCancelButton = myGui->GetWidget<QG_Button>("myButton_Cancel", false);
	myInput = myGui->GetWidget<QG_TextInput>("myTextInput_Email", false);
	if (!myOkButton || !myCancelButton || !myInput)
		return false;
	(void)myManager->SetFocusWidget(myInput);
	myInput->SetMaxLength(s32(QVH_Messaging::MAX_EMAIL_LENGTH));
	return true;
}

bool TVNVORN_VornholdMainScreenHandler::RecruitAFriendScreen::Update()
{
	if (myOkButton && myInput)
		myOkButton->SetState(myInput->GetText() && *myInput->GetText() ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED);
	return true;
}

bool TVNVORN_VornholdMainScreenHandler::RecruitAFriendScreen::HandleEvent(QG_Event& anEvent)
{
	if (!myInput)
		return true;
	if (locPressed(anEvent, myOkButton))
	{
		std::string address;
		for (const char16_t* at = myInput->GetText(); at && *at; ++at)
			address.push_back(char(*at & 0xFF));
		anEvent.DeactivateCurrentGui();
		PLVORN_Client* session = PLVORN_Client::GetInstance();
		QVH_Messaging* messaging = QVH_Messaging::GetInstance();
		if (session && session->IsConnected() && messaging)
			messaging->RecruitFriend(address.c_str());
	}
	else if (locPressed(anEvent, myCancelButton))
		myInput->Clear();
	return true;
}

// --- the menu --------------------------------------------------------------

TVNVORN_VornholdMainScreenHandler::TVNVORN_VornholdMainScreenHandler(QG_Manager* aManager, const Ice* aTexts)
	: QG_Handler(aManager, "Menu_and_Background_KLX")
	, myTexts(aTexts)
	, myHomeScreen(std::make_unique<TVNVORN_HomeScreenHandler>(aManager, aTexts))
	, myServerList(std::make_unique<TVNVORN_ServerListScreenHandler>(aManager, aTexts, false))
	, myFavouritesList(std::make_unique<TVNVORN_ServerListScreenHandler>(aManager, aTexts, true))
	, myRecruitAFriend(std::make_unique<RecruitAFriendScreen>(aManager))
	, myCreateGame(std::make_unique<TVNVORN_CreateGameScreenHandler>(
		  aManager, PLVORN_Client::GetInstance() ? PLVORN_Client::GetInstance()->GetPlaySettings() : nullptr))
{
	myOptionPages[0] = std::make_unique<HideableScreen>(
		aManager, std::vector<const char*>{"OptionsControlsBasic_WIP", "OptionsControlsAdvanced_WIP"});
	myOptionPages[1] =
		std::make_unique<HideableScreen>(aManager, std::vector<const char*>{"OptionsGraphicsBasic", "OptionsGraphicsAdvanced"});
	myOptionPages[2] = std::make_unique<HideableScreen>(aManager, std::vector<const char*>{"OptionsAudio"});
	myOptionPages[3] = std::make_unique<HideableScreen>(aManager, std::vector<const char*>{"OptionsGame"});
	for (u32 bar = 0; bar < BAR_COUNT; ++bar)
		myBars[bar] = std::make_unique<MenuScreen>(aManager, locBarGuis[bar], *this);
	// The ladders are made before the menu.
	myBars[BAR_SERVERS]->myPages = {{"myButton_Join", myServerList.get()}, {"myButton_Create", myCreateGame.get()},
		{"myButton_Favorites", myFavouritesList.get()}};
	myBars[BAR_LEADERBOARDS]->myPages = {{"myButton_Players", TVNVORN_ProfileLadderScreenHandler::GetInstance()},
		{"myButton_Clans", TVNVORN_ClanLadderScreenHandler::GetInstance()},
		{"myButton_Friends", TVNVORN_FriendsLadderScreenHandler::GetInstance()}};
	myBars[BAR_OPTIONS]->myPages = {{"myButton_PCC", myOptionPages[0].get()}, {"myButton_NETWORK", myOptionPages[1].get()},
		{"myButton_DOWNLOAD", myOptionPages[2].get()}, {"myButton_PM", myOptionPages[3].get()},
		{"myButton_LOGS", TVNVORN_OptionsScreenHandler::GetInstance()}};
	ourInstance = this;
}

TVNVORN_VornholdMainScreenHandler::~TVNVORN_VornholdMainScreenHandler()
{
	// The questions and notifications are taken away by the bases'
	// destructors, before any could be answered.
	PrivListen(false);
	if (ourInstance == this)
		ourInstance = nullptr;
}

const char16_t* TVNVORN_VornholdMainScreenHandler::PrivText(const char* aKey) const
{
	const char16_t* text = Ice::GetMemberValueLocString(myTexts, aKey, Ice::FAIL_SILENT);
	return text ? text : u"";
}

bool TVNVORN_VornholdMainScreenHandler::PrivInit()
{
	if (myInitialisedFlag)
		return true;
	if (!myGui)
		return false;
	// The online options are read at the first set-up, whether or not the
	// menu's widgets are all there.
	if (TVNVORN_OptionsScreenHandler* options = TVNVORN_OptionsScreenHandler::GetInstance())
		(void)options->LoadOptions();
	myLogoPlate = myGui->GetBaseWidget("myPlate_tvnlogo", false);
	myProfileButton = myGui->GetWidget<QG_Button>("myButton_Profile", false);
	myClanButton = myGui->GetWidget<QG_Button>("myButton_Clan", false);
	myCreateClanButton = myGui->GetWidget<QG_Button>("myButton_CreateClan", false);
	myClanWarsButton = myGui->GetWidget<QG_Button>("myButton_ClanWars", false);
	myHomeButton = myGui->GetWidget<QG_Button>("myButton_Home", false);
	myChatButton = myGui->GetWidget<QG_Button>("myButton_Chat", false);
	myLogoutButton = myGui->GetWidget<QG_Button>("myButton_Logout", false);
	myContactsButton = myGui->GetWidget<QG_Button>("myButton_Contacts_Active", false);
	if (!myLogoPlate || !myProfileButton || !myClanButton || !myCreateClanButton || !myClanWarsButton || !myHomeButton
		|| !myChatButton || !myLogoutButton || !myContactsButton)
	{
		QC_LOG("Could not find all widgets");
		return false;
	}
	myWidgetsGui = myGui;
	myInitialisedFlag = true;
	return true;
}

bool TVNVORN_VornholdMainScreenHandler::Activate()
{
	if (!PrivInit())
		return false;
	myLogoPlate->SetPrefab(PLCO_Directory::HasExpansionCampaign() ? "TVN_IF_logo" : "TVN_logo");
	PrivSelectButtons(myHomeButton);
	locActivate(myManager, "VornholdMain_WIP");
	// The chat panel and the room list keep their GUIs active, hidden,
	// while the menu is up.
	if (TVNVORN_TvNChatScreenHandler::GetInstance())
		for (const char* gui : locChatGuis)
			locActivate(myManager, gui);
	locActivate(myManager, locContactsGui);
	if (TVNVORN_OptionsScreenHandler* options = TVNVORN_OptionsScreenHandler::GetInstance())
	{
		if (myManager && !myManager->FindActiveGui(options->GetGuiId()))
			(void)myManager->ActivateGui(options->GetGuiId(), QG_Event::NoGuiId());
		options->Hide(true);
	}
	// The pages that keep their GUI active while hidden.
	for (const char* page : locPageGuis)
		locActivate(myManager, page);
	for (const char* servers : {"VornholdServersList_WIP", "VornholdServersFavorites_WIP"})
		if (myManager && myManager->GetGuiById(s32(QC_HashString(servers))))
			locActivate(myManager, servers);
	for (const char* clanWars : locClanWarsGuis)
		if (myManager && myManager->GetGuiById(s32(QC_HashString(clanWars))))
			locActivate(myManager, clanWars);
	// The profile pop-up keeps its GUI active, hidden, over the pages.
	if (myManager && myManager->GetHandler(s32(QC_HashString(locProfilePopUpGui))))
		locActivate(myManager, locProfilePopUpGui);
	PrivListen(true);
	Hide(true);
	locActivate(myManager, locLogosGui);
	locActivate(myManager, locBannerGui);
	return true;
}

bool TVNVORN_VornholdMainScreenHandler::Deactivate()
{
	PrivListen(false);
	Hide(true);
	locDeactivate(myManager, "VornholdMain_WIP");
	for (const char* gui : locChatGuis)
		locDeactivate(myManager, gui);
	locDeactivate(myManager, locBannerGui);
	for (const char* page : locPageGuis)
		locDeactivate(myManager, page);
	for (const char* servers : {"VornholdServersList_WIP", "VornholdServersFavorites_WIP"})
		locDeactivate(myManager, servers);
	for (const char* clanWars : locClanWarsGuis)
		locDeactivate(myManager, clanWars);
	locDeactivate(myManager, locProfilePopUpGui);
	if (TVNVORN_Notification* notifications = TVNVORN_Notification::GetInstance())
		notifications->RemoveNotifications(this);
	for (Bar bar : {BAR_SERVERS, BAR_LEADERBOARDS, BAR_OPTIONS})
		PrivSetBarActive(bar, false);
	locDeactivate(myManager, locLogosGui);
	return true;
}

void TVNVORN_VornholdMainScreenHandler::PrivListen(bool aFlag)
{
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	if (!messaging)
		return;
	if (aFlag)
	{
		messaging->AddMatchChallengeListener(this);
		messaging->AddClanListener(this);
		messaging->AddProfileListener(this);
		messaging->AddClanMessageListener(this);
	}
	else
	{
		messaging->RemoveMatchChallengeListener(this);
		messaging->RemoveClanListener(this);
		messaging->RemoveProfileListener(this);
		messaging->RemoveClanMessageListener(this);
	}
}

void TVNVORN_VornholdMainScreenHandler::PrivSetBarActive(Bar aBar, bool anActiveFlag)
{
	if (anActiveFlag)
		locActivate(myManager, locBarGuis[aBar]);
	else
		locDeactivate(myManager, locBarGuis[aBar]);
}

void TVNVORN_VornholdMainScreenHandler::PrivSelectButtons(QG_Button* aSelected)
{
	for (QG_Button* button : {myHomeButton, myChatButton, myClanWarsButton})
		locSelect(button, button == aSelected);
}

void TVNVORN_VornholdMainScreenHandler::PrivApplyClanButtons()
{
	if (!myInitialisedFlag)
		return;
	const QVH_Profile* profile = locOwnProfile();
	const bool inClan = profile && profile->myClanId != 0;
	myClanButton->SetState(inClan ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_HIDDEN);
	myCreateClanButton->SetState(inClan ? QG_Widget::STATE_HIDDEN : QG_Widget::STATE_NORMAL);
}

void TVNVORN_VornholdMainScreenHandler::Hide(bool aHideFlag)
{
	if (myInitialisedFlag)
		myWidgetsGui->SetAllWidgetsState(aHideFlag ? QG_Widget::STATE_HIDDEN : QG_Widget::STATE_NORMAL);
	TVNVORN_ContactsScreenHandler* contacts = TVNVORN_ContactsScreenHandler::GetInstance();
	// Hidden or shown with its home page: the chat's pages are not shown.
	for (QG_IHideableScreen* page : locChatPages())
		page->Hide(true);
	if (aHideFlag)
	{
		if (contacts)
			contacts->Hide(true);
		for (Bar bar : {BAR_SERVERS, BAR_LEADERBOARDS, BAR_OPTIONS})
			PrivSetBarActive(bar, false);
	}
	else
	{
		myHomeScreen->Hide(false);
		if (contacts && locIsActive(myManager, locContactsGui))
			contacts->Hide(false);
		PrivSelectButtons(myHomeButton);
		PrivSetBarActive(BAR_MAIN, true);
		PrivApplyClanButtons();
	}
	myHiddenFlag = aHideFlag;
}

void TVNVORN_VornholdMainScreenHandler::ShowScreen(QG_IHideableScreen* aScreen)
{
	myCurrentScreen = aScreen;
	PrivSelectButtons(nullptr);
	// The screen shown stays up: hiding the server list would drop the
	// pings of its search, which showing it again does not send anew.
	for (QG_IHideableScreen* screen : {static_cast<QG_IHideableScreen*>(myHomeScreen.get()),
			 static_cast<QG_IHideableScreen*>(myServerList.get()), static_cast<QG_IHideableScreen*>(myFavouritesList.get())})
		if (screen != aScreen)
			screen->Hide(true);
	for (const std::unique_ptr<HideableScreen>& page : myOptionPages)
		page->Hide(true);
	for (QG_IHideableScreen* page : locChatPages())
		if (page != aScreen)
			page->Hide(true);
	if (TVNVORN_OptionsScreenHandler* options = TVNVORN_OptionsScreenHandler::GetInstance())
		options->Hide(true);
	for (const std::unique_ptr<MenuScreen>& bar : myBars)
		for (const MenuScreen::Page& page : bar->myPages)
			if (page.myScreen && page.myScreen != aScreen)
				page.myScreen->Hide(true);
	TVNVORN_CreateClanScreenHandler* createClan = TVNVORN_CreateClanScreenHandler::GetInstance();
	if (createClan && createClan != aScreen)
		createClan->Hide(true);
	for (QG_IHideableScreen* clanWars : {myClanWarsSignup, myClanWars})
		if (clanWars && clanWars != aScreen)
			clanWars->Hide(true);
	if (aScreen)
		aScreen->Hide(false);
	if (aScreen && aScreen == TVNVORN_TvNChatScreenHandler::GetInstance())
		PrivSelectButtons(myChatButton);
	// The room list took the contacts panel down with it; beside any page
	// but the chat's (where it is a tab) and the clan wars list (which
	// shows it on its contacts button) it is shown again.
	TVNVORN_ContactsScreenHandler* contacts = TVNVORN_ContactsScreenHandler::GetInstance();
	if (contacts && aScreen != TVNVORN_TvNChatScreenHandler::GetInstance() && (!aScreen || aScreen != myClanWars)
		&& locIsActive(myManager, locContactsGui))
		contacts->Hide(false);
	const bool clanWarsFlag = aScreen && (aScreen == myClanWarsSignup || aScreen == myClanWars);
	if (aScreen == myHomeScreen.get() || clanWarsFlag)
	{
		for (Bar bar : {BAR_SERVERS, BAR_LEADERBOARDS, BAR_OPTIONS})
			PrivSetBarActive(bar, false);
		PrivSetBarActive(BAR_MAIN, true);
		PrivSelectButtons(clanWarsFlag ? myClanWarsButton : myHomeButton);
	}
}

void TVNVORN_VornholdMainScreenHandler::SetClanWarsPages(
	QG_IHideableScreen* aSignup, QG_IHideableScreen* aWars, std::function<bool()> aSignedUp)
{
	myClanWarsSignup = aSignup;
	myClanWars = aWars;
	myClanWarsSignedUp = std::move(aSignedUp);
}

void TVNVORN_VornholdMainScreenHandler::RestoreShownScreen()
{
	Hide(false);
	if (!myCurrentScreen)
		return;
	ShowScreen(myHomeScreen.get());
}

void TVNVORN_VornholdMainScreenHandler::ShowBarPage(Bar aBar, const char* aPageButton)
{
	if (aBar >= BAR_COUNT)
		return;
	for (u32 bar = 0; bar < BAR_COUNT; ++bar)
		if (bar != aBar)
			locDeactivate(myManager, locBarGuis[bar]);
	locActivate(myManager, locBarGuis[aBar]);
	myBars[aBar]->PressPage(aPageButton);
}

void TVNVORN_VornholdMainScreenHandler::ShowRecruitAFriend()
{
	locActivate(myManager, locRecruitGui);
}

void TVNVORN_VornholdMainScreenHandler::PrivUnselectAllPages()
{
	for (Bar bar : {BAR_SERVERS, BAR_LEADERBOARDS, BAR_OPTIONS})
		myBars[bar]->UnselectPages();
}

bool TVNVORN_VornholdMainScreenHandler::HandleEvent(QG_Event& anEvent)
{
	if (!myInitialisedFlag)
		return true;
	if (locPressed(anEvent, myLogoutButton))
	{
		Hide(true);
		if (PLVORN_Client* session = PLVORN_Client::GetInstance())
			session->Logout();
	}
	else if (locPressed(anEvent, myHomeButton))
	{
		PrivUnselectAllPages();
		ShowScreen(myHomeScreen.get());
	}
	else if (locPressed(anEvent, myChatButton) && TVNVORN_TvNChatScreenHandler::GetInstance())
	{
		PrivUnselectAllPages();
		ShowScreen(TVNVORN_TvNChatScreenHandler::GetInstance());
	}
	else if (locPressed(anEvent, myProfileButton))
	{
		// The pop-up shows what the profile cache holds: the own record is
		// put there first when it is not.
		QVH_Messaging* messaging = QVH_Messaging::GetInstance();
		const QVH_Profile* own = locOwnProfile();
		QVH_Profile cached;
		if (messaging && own && own->myProfileId != 0)
		{
			if (!messaging->GetProfile(own->myProfileId, cached))
				messaging->AddProfileToCache(*own);
			TVNVORN_LadderScreen::OpenProfile(own->myProfileId);
		}
	}
	else if (locPressed(anEvent, myCreateClanButton) && TVNVORN_CreateClanScreenHandler::GetInstance())
	{
		PrivUnselectAllPages();
		ShowScreen(TVNVORN_CreateClanScreenHandler::GetInstance());
	}
	else if (locPressed(anEvent, myClanWarsButton) && (myClanWarsSignup || myClanWars))
	{
		PrivUnselectAllPages();
		const QVH_Profile* own = locOwnProfile();
		const bool officerFlag = own && own->myClanId != 0 && (own->myClanRank == 1 || own->myClanRank == 2);
		const bool signedUpFlag = myClanWarsSignedUp && myClanWarsSignedUp();
		ShowScreen(officerFlag && !signedUpFlag && myClanWarsSignup ? myClanWarsSignup : myClanWars);
	}
	else if (locPressed(anEvent, myClanButton))
	{
		const QVH_Messaging* messaging = QVH_Messaging::GetInstance();
		const QVH_Profile* own = messaging ? messaging->GetOwnProfile() : nullptr;
		if (own)
			TVNVORN_LadderScreen::OpenClan(own->myClanId);
	}
	return true;
}

bool TVNVORN_VornholdMainScreenHandler::Update()
{
	if (!myInitialisedFlag || myHiddenFlag)
		return true;
	// The button has no light of its own: its selected look lights it.
	const TVNVORN_ContactsScreenHandler* contacts = TVNVORN_ContactsScreenHandler::GetInstance();
	locSelect(myContactsButton,
		contacts && TVNVORN_ContactsScreenHandler::GetPendingCount() > 0 && contacts->GetBlinkPhase());
	return true;
}

void TVNVORN_VornholdMainScreenHandler::ReceiveClanMessage(const char16_t* aText, u32 aTime)
{
	if (TVNVORN_ClanMessagePopupScreenHandler* popup = TVNVORN_ClanMessagePopupScreenHandler::GetInstance())
		popup->ShowMessage(aText, aTime);
}

bool TVNVORN_VornholdMainScreenHandler::ReceiveProfileUpdate(const QVH_Profile&)
{
	PrivApplyClanButtons();
	return true;
}

// --- invitations -------------------------------------------------------------

uintptr_t TVNVORN_VornholdMainScreenHandler::PrivKeep(const Record& aRecord)
{
	const uintptr_t id = myNextRecord++;
	myRecords[id] = aRecord;
	return id;
}

std::u16string TVNVORN_VornholdMainScreenHandler::PrivInviterName(u32 aProfileId) const
{
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	QVH_Profile profile;
	if (messaging && messaging->GetProfile(aProfileId, profile))
		return profile.myName.GetText();
	return std::u16string();
}

void TVNVORN_VornholdMainScreenHandler::OnGroupInvitation(u32 anInviterId, const char16_t* aGroupText)
{
	const std::u16string inviter = PrivInviterName(anInviterId);
	QC_LOG("Got group invitation from %s", std::string(inviter.begin(), inviter.end()).c_str());
	Record record;
	record.myKind = KIND_GROUP;
	record.myInviterId = anInviterId;
	record.myText = aGroupText ? aGroupText : u"";
	record.myNotifiedFlag = true;
	const uintptr_t id = PrivKeep(record);
	TVNVORN_Notification* notifications = TVNVORN_Notification::GetInstance();
	if (!notifications)
	{
		myRecords.erase(id);
		return;
	}
	notifications->AddNotification(
		TVNVORN_FillTemplate(PrivText("myGangStrings.AskYouHaveBeenInvited"), {{u"__PLAYERNAME__", inviter.c_str()}}).c_str(),
		PrivText("myGangStrings.NotificationDetails"), this, id, KIND_GROUP);
}

void TVNVORN_VornholdMainScreenHandler::OnClanInvitation(
	const char16_t* anInviterName, const char16_t* aClanName, u32 aFirst, u32 aSecond)
{
	TVNVORN_QuestionYesNo* questions = TVNVORN_QuestionYesNo::GetInstance();
	if (!questions)
		return;
	Record record;
	record.myKind = KIND_CLAN;
	record.myFirst = aFirst;
	record.mySecond = aSecond;
	const uintptr_t id = PrivKeep(record);
	questions->Ask(TVNVORN_FillTemplate(PrivText("myClanStrings.AskYouHaveBeenInvited"),
					   {{u"__PLAYERNAME__", anInviterName}, {u"__CLANNAME__", aClanName}})
					   .c_str(),
		this, id, true);
}

void TVNVORN_VornholdMainScreenHandler::OnNotification(uintptr_t aUserData, s32 anAction)
{
	const auto found = myRecords.find(aUserData);
	if (found == myRecords.end())
		return;
	const Record record = found->second;
	myRecords.erase(found);
	if (record.myKind == KIND_CLAN_MATCH && record.myInvite)
	{
		if (anAction == TVNVORN_Notification::ACTION_PRESSED)
			PrivAskMatchInvite(record);
		else
			PrivDeclineMatchInvite(*record.myInvite, DECLINE_RAN_OUT);
		return;
	}
	if (record.myKind != KIND_GROUP || anAction != TVNVORN_Notification::ACTION_PRESSED)
		return;
	TVNVORN_QuestionYesNo* questions = TVNVORN_QuestionYesNo::GetInstance();
	if (!questions)
		return;
	const std::u16string inviter = PrivInviterName(record.myInviterId);
	Record question = record;
	question.myNotifiedFlag = false;
	const uintptr_t id = PrivKeep(question);
	questions->Ask(
		TVNVORN_FillTemplate(PrivText("myGangStrings.AskYouHaveBeenInvited"), {{u"__PLAYERNAME__", inviter.c_str()}}).c_str(),
		this, id, true);
}

bool TVNVORN_VornholdMainScreenHandler::ShouldRemoveQuestion(uintptr_t aUserValue, s32 aCriterion)
{
	const auto found = myRecords.find(aUserValue);
	// The other clan invitations, once one is taken: declined.
	if (found == myRecords.end() || found->second.myKind != KIND_CLAN || aUserValue == uintptr_t(aCriterion))
		return false;
	QC_LOG("Declining clan invitation %u", unsigned(found->second.myFirst));
	if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
		messaging->AnswerClanInvite(false, found->second.mySecond, found->second.myFirst);
	myRecords.erase(found);
	return true;
}

void TVNVORN_VornholdMainScreenHandler::OnQuestionResponse(s32 anAnswer, uintptr_t aUserValue)
{
	const auto found = myRecords.find(aUserValue);
	if (found == myRecords.end())
		return;
	const Record record = found->second;
	if (record.myKind == KIND_CLAN)
	{
		if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
			messaging->AnswerClanInvite(anAnswer == 1, record.mySecond, record.myFirst);
	}
	if (record.myKind == KIND_CLAN && anAnswer == 1)
	{
		if (TVNVORN_QuestionYesNo* questions = TVNVORN_QuestionYesNo::GetInstance())
			questions->RemoveQuestions(this, s32(aUserValue));
	}
	else if (record.myKind == KIND_GROUP && anAnswer == 1)
	{
		if (TVNVORN_Notification* notifications = TVNVORN_Notification::GetInstance())
			notifications->CancelNotifications(KIND_GROUP);
		for (auto at = myRecords.begin(); at != myRecords.end();)
			at = at->second.myNotifiedFlag ? myRecords.erase(at) : std::next(at);
	}
	if (record.myKind == KIND_CLAN_MATCH && record.myInvite)
		PrivAnswerMatchInvite(anAnswer, *record.myInvite);
	// A group invitation's answer goes to the service; an accepted one
	// takes the player into the group's room.
	if (record.myKind == KIND_GROUP)
	{
		if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
			messaging->AnswerGangInvite(record.myInviterId, anAnswer == 1);
		if (TVNVORN_TvNChatScreenHandler* chat = TVNVORN_TvNChatScreenHandler::GetInstance(); chat && anAnswer == 1)
			chat->JoinGangRoom(record.myText.c_str());
	}
	QC_LOG("Invitation %08x answered %d", unsigned(record.myKind), int(anAnswer));
	myRecords.erase(aUserValue);
}

// --- clan-match invitations ---------------------------------------------------

void TVNVORN_VornholdMainScreenHandler::MatchInviteReqReceived(const QVH_MatchInvite& anInvite)
{
	if (!ourClanMatchLinks.myHasMap || !ourClanMatchLinks.myHasMap(anInvite.myMapHash))
	{
		QC_LOG("Autodeclining, missing map");
		PrivDeclineMatchInvite(anInvite, DECLINE_MISSING_MAP);
		return;
	}
	if (ourClanMatchLinks.myLobbyBusy && ourClanMatchLinks.myLobbyBusy())
	{
		QC_LOG("Autodeclining, match lobby is active.");
		PrivDeclineMatchInvite(anInvite, DECLINE_REFUSED);
		return;
	}
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	QVH_Profile inviter;
	if (!messaging || !messaging->GetProfile(anInvite.myInviterId, inviter))
	{
		QC_LOG("This %d should have been pushed to us by vornhold", int(anInvite.myInviterId));
		return;
	}
	// The service hands on any player's invitation: only a clan mate may
	// take this player into his team.
	const QVH_Profile* own = locOwnProfile();
	if (!own || own->myClanId == 0 || inviter.myClanId != own->myClanId)
	{
		QC_LOG("Dropping clan match invitation from %u, who is not of my clan", unsigned(anInvite.myInviterId));
		return;
	}
	TVNVORN_Notification* notifications = TVNVORN_Notification::GetInstance();
	if (!notifications)
		return;
	QC_LOG("Received invite to clan match from clanmate");
	Record record;
	record.myKind = KIND_CLAN_MATCH;
	record.myInviterId = anInvite.myInviterId;
	record.myInvite = std::make_shared<const QVH_MatchInvite>(anInvite);
	record.myNotifiedFlag = true;
	const uintptr_t id = PrivKeep(record);
	const std::u16string name = inviter.myName.GetText();
	notifications->AddNotification(TVNVORN_FillTemplate(PrivText("myClanChallengeStrings.inviteString"),
									   {{u"__PLAYERNAME__", name.c_str()},
										   {u"__CLANNAME__", anInvite.myOpposingClanName.GetText()}})
									   .c_str(),
		PrivText("myClanChallengeStrings.details"), this, id, KIND_CLAN_MATCH);
}

void TVNVORN_VornholdMainScreenHandler::PrivAskMatchInvite(const Record& aRecord)
{
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	QVH_Profile inviter;
	if (!messaging || !messaging->GetProfile(aRecord.myInviterId, inviter))
	{
		QC_LOG("This %d should have been pushed to us by vornhold", int(aRecord.myInviterId));
		return;
	}
	TVNVORN_QuestionYesNo* questions = TVNVORN_QuestionYesNo::GetInstance();
	if (!questions)
		return;
	// The host flag: the inviter's clan started the match.
	const char* key = aRecord.myInvite->myHostFlag ? "myClanChallengeStrings.challengeDetailsStartedthis"
												   : "myClanChallengeStrings.challengeDetailsJoin";
	Record question = aRecord;
	question.myNotifiedFlag = false;
	const uintptr_t id = PrivKeep(question);
	questions->Ask(TVNVORN_FillTemplate(PrivText(key), {{u"__PLAYERNAME__", inviter.myName.GetText()},
														   {u"__CLANNAME__", aRecord.myInvite->myOpposingClanName.GetText()}})
					   .c_str(),
		this, id, true);
}

void TVNVORN_VornholdMainScreenHandler::PrivAnswerMatchInvite(s32 anAnswer, const QVH_MatchInvite& anInvite)
{
	if (anAnswer != 1 || (ourClanMatchLinks.myLobbyBusy && ourClanMatchLinks.myLobbyBusy()))
	{
		PrivDeclineMatchInvite(anInvite, DECLINE_REFUSED);
		return;
	}
	if (TVNVORN_HangOnTheLockScreenHandler* queue = TVNVORN_HangOnTheLockScreenHandler::GetInstance())
		queue->LeaveQueue();
	if (ourClanMatchLinks.myEnterLobby)
		ourClanMatchLinks.myEnterLobby(anInvite);
	// The other invitations into a team are not taken: they run out at
	// their inviters.
	if (TVNVORN_Notification* notifications = TVNVORN_Notification::GetInstance())
		notifications->CancelNotifications(KIND_CLAN_MATCH);
	for (auto at = myRecords.begin(); at != myRecords.end();)
		at = at->second.myKind == KIND_CLAN_MATCH && at->second.myNotifiedFlag ? myRecords.erase(at) : std::next(at);
}

void TVNVORN_VornholdMainScreenHandler::PrivDeclineMatchInvite(const QVH_MatchInvite& anInvite, u8 aReason)
{
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	if (!messaging)
		return;
	QVH_MatchInviteResponse answer;
	answer.myProfileId = anInvite.myInviterId;
	answer.myAcceptedFlag = false;
	answer.myDeclineReason = aReason;
	messaging->RespondMatchInvite(answer);
}
