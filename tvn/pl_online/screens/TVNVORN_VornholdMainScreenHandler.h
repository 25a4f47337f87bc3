// TVNVORN_VornholdMainScreenHandler: the frame of the online session once the
// player is logged in (GUI "Menu_and_Background_KLX"): the service's buttons
// (home, chat, clan wars, profile, clan, create clan, contacts, log out), the
// four menu bars that switch the session's pages (main, servers,
// leaderboards, options) and the switching itself. Every page keeps its GUI
// active while the menu is up; the menu shows exactly one of them
// (QG_IHideableScreen: hidden is every widget in state 2).
//
// It also turns invitations into notifications (TVNVORN_Notification, a
// group invitation: tag 'itog'; a clan mate's invitation into a clan match's
// team: 'clma') and yes/no questions (TVNVORN_QuestionYesNo, a clan
// invitation: 'clan'), each with a record of its own kept here until it is
// answered, runs out or the menu goes. A clan-match invitation that cannot
// be taken (its map is not here, the match lobby is busy) is declined at
// once; one whose inviter is not a cached profile of the own clan is
// dropped. Filling a template fills every
// placeholder in one pass (TVNVORN_FillTemplate).
//
// Made by the session with its screens, activated at login and hidden at
// once; the session shows it (Hide(false)). Deactivation stops every
// listening and takes the menu's notifications away; the destruction takes
// its questions and notifications away too. One instance (GetInstance while
// it lives). Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"
#include "QG_TabView.h"
#include "QVH_ClanListener.h"
#include "QVH_ClanMessageProtocol.h"
#include "QVH_IMatchChallengeListener.h"
#include "QVH_IProfileListener.h"
#include "TVNVORN_Notification.h"
#include "TVNVORN_QuestionYesNo.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Ice;
class QG_Button;
class QG_Gui;
class QG_TextInput;
class QG_Widget;
class TVNVORN_HomeScreenHandler;
class TVNVORN_CreateGameScreenHandler;
class TVNVORN_ServerListScreenHandler;

class TVNVORN_VornholdMainScreenHandler : public QG_Handler,
										  public QG_IHideableScreen,
										  public QVH_ClanListener,
										  public TVNVORN_QuestionYesNo::QuestionListener,
										  public TVNVORN_Notification::Callback,
										  public QVH_IMatchChallengeListener,
										  public QVH_IProfileListener,
										  public QVH_ClanMessageProtocol::IClanMessageListener
{
public:
	// The kinds of the records behind questions and notifications.
	static constexpr u32 KIND_CLAN = 0x636C616E; // 'clan'
	static constexpr u32 KIND_CLAN_MATCH = 0x636C6D61; // 'clma'
	static constexpr u32 KIND_GROUP = 0x69746F67; // 'itog'

	// One menu bar (its own GUI): the tab buttons "myButton_Servers",
	// "myButton_Leaderboards", "myButton_Options" and the bar's page buttons,
	// each with the page it shows (none yet for some).
	class MenuScreen : public QG_Handler
	{
	public:
		MenuScreen(QG_Manager* aManager, const char* aGuiName, TVNVORN_VornholdMainScreenHandler& aMenu);
		bool Activate() override;
		bool Deactivate() override { return true; }
		bool HandleEvent(QG_Event& anEvent) override;
		// Every page button unselected.
		void UnselectPages();
		// A press of the page button aName (none: nothing).
		void PressPage(const char* aName);

		struct Page
		{
			const char* myName;
			QG_IHideableScreen* myScreen; // null: no page yet
			QG_Button* myButton = nullptr;
		};
		std::string myName;
		std::vector<Page> myPages;

	private:
		void PrivShowPage(size_t anIndex);

		TVNVORN_VornholdMainScreenHandler& myMenu;
		QG_Button* myTabs[3] = {};
		bool myReadyFlag = false;
	};

	// A page made of other screens' GUIs: shown is its first GUI active,
	// hidden every one of them inactive.
	class HideableScreen : public QG_IHideableScreen
	{
	public:
		HideableScreen(QG_Manager* aManager, std::vector<const char*> aGuiNames);
		void Hide(bool aHideFlag) override;

	private:
		QG_Manager* myManager;
		std::vector<s32> myGuiIds;
	};

	// "VornholdFriend": an e-mail address for the service's invitation.
	class RecruitAFriendScreen : public QG_Handler
	{
	public:
		explicit RecruitAFriendScreen(QG_Manager* aManager);
		bool Activate() override;
		bool Deactivate() override { return true; }
		bool HandleEvent(QG_Event& anEvent) override;
		bool Update() override;

	private:
		QG_Button* myOkButton = nullptr;
		QG_Button* myCancelButton = nullptr;
		QG_TextInput* myInput = nullptr;
	};

	enum Bar : u32
	{
		BAR_MAIN = 0,
		BAR_SERVERS = 1,
		BAR_LEADERBOARDS = 2,
		BAR_OPTIONS = 3,
		BAR_COUNT = 4,
	};

	// The match lobby as the menu needs it for the clan-match invitations
	// (the session sets it; the lobby lives in a higher folder): whether it
	// is busy (set up for a match), whether a map is installed by its hash,
	// and entering it from an accepted invitation (set up and shown).
	struct ClanMatchLinks
	{
		std::function<bool()> myLobbyBusy;
		std::function<bool(u64 aMapHash)> myHasMap;
		std::function<void(const QVH_MatchInvite& anInvite)> myEnterLobby;
	};
	static void SetClanMatchLinks(ClanMatchLinks aLinks) { ourClanMatchLinks = std::move(aLinks); }
	// The decline reasons of a clan-match invitation's answer (message 65).
	static constexpr u8 DECLINE_RAN_OUT = 0;
	static constexpr u8 DECLINE_REFUSED = 1;
	static constexpr u8 DECLINE_MISSING_MAP = 2;

	// aTexts: the online texts (the session's "myVornholdText").
	TVNVORN_VornholdMainScreenHandler(QG_Manager* aManager, const Ice* aTexts);
	~TVNVORN_VornholdMainScreenHandler() override;

	static TVNVORN_VornholdMainScreenHandler* GetInstance() { return ourInstance; }

	// Makes aScreen the one page shown (null: none).
	void ShowScreen(QG_IHideableScreen* aScreen);
	// Switches to the bar aBar and shows its page of the button aPageButton
	// (the profile pop-up's ladder button: the players' ladder).
	void ShowBarPage(Bar aBar, const char* aPageButton);
	// After a match: shown again with the page that was current.
	void RestoreShownScreen();
	void ShowRecruitAFriend();
	// The clan wars pages (the sign-up and the list of clans), which the
	// session makes; aSignedUp tells whether the own clan is signed up.
	// The clan wars button shows the sign-up to a leader or officer whose
	// clan is not signed up, the list to everyone else.
	void SetClanWarsPages(QG_IHideableScreen* aSignup, QG_IHideableScreen* aWars, std::function<bool()> aSignedUp);

	TVNVORN_HomeScreenHandler* GetHomeScreen() { return myHomeScreen.get(); }
	// The server list and the favourites (the servers bar's first and last
	// pages).
	TVNVORN_ServerListScreenHandler* GetServerList() { return myServerList.get(); }
	TVNVORN_ServerListScreenHandler* GetFavouritesList() { return myFavouritesList.get(); }
	QG_IHideableScreen* GetCurrentScreen() const { return myCurrentScreen; }
	bool IsHidden() const { return myHiddenFlag; }
	MenuScreen& GetBar(Bar aBar) { return *myBars[aBar]; }
	HideableScreen& GetOptionPage(u32 anIndex) { return *myOptionPages[anIndex]; }
	// Records waiting for an answer (questions and notifications).
	size_t GetPendingCount() const { return myRecords.size(); }

	// What the messaging service hears of invitations (its group and clan
	// listeners): a group invitation becomes a notification, a clan
	// invitation a question.
	void OnGroupInvitation(u32 anInviterId, const char16_t* aGroupText);
	void OnClanInvitation(const char16_t* anInviterName, const char16_t* aClanName, u32 aFirst, u32 aSecond);

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	// While shown, the contacts button lights with the contacts' blinking.
	bool Update() override;
	// QVH_ClanMessageProtocol::IClanMessageListener: to the clan message
	// pop-up.
	void ReceiveClanMessage(const char16_t* aText, u32 aTime) override;
	// QG_IHideableScreen
	void Hide(bool aHideFlag) override;
	// QVH_IProfileListener
	bool ReceiveProfileUpdate(const QVH_Profile& aProfile) override;
	// QVH_ClanListener: a clan invitation becomes the question of
	// OnClanInvitation (aMessageId and aClanId kept for the answer); the
	// clan answers are the clan screens', not the menu's.
	bool OnCreateClanResponse(u8, u32) override { return true; }
	void OnFullClanInfoResponse(const QVH_ClanInfo&) override {}
	void OnBriefClanInfoResponse(const QVH_ClanBriefInfo&) override {}
	void ReceiveClanInvite(const char16_t* anInviterName, const char16_t* aClanName, u32 aMessageId, u32 aClanId) override
	{
		OnClanInvitation(anInviterName, aClanName, aMessageId, aClanId);
	}
	// QVH_IMatchChallengeListener: a clan mate's invitation into his team
	// becomes a notification (or is declined); the rest is the match
	// lobby's and its challenge page's, which hear the service themselves.
	void GameServerReserved(const QVH_GameServerReservation&) override {}
	void ClanChallengeReqReceived(const QVH_ClanMatchChallenge&) override {}
	void ClanChallengeRspReceived(const QVH_MatchChallengeResponse&) override {}
	void MatchInviteReqReceived(const QVH_MatchInvite& anInvite) override;
	void MatchInviteRspReceived(const QVH_MatchInviteResponse&) override {}
	void ReceiveMatchServerAck(const QVH_MatchServerAck&) override {}
	// TVNVORN_QuestionYesNo::QuestionListener
	void OnQuestionResponse(s32 anAnswer, uintptr_t aUserValue) override;
	bool ShouldRemoveQuestion(uintptr_t aUserValue, s32 aCriterion) override;
	// TVNVORN_Notification::Callback
	void OnNotification(uintptr_t aUserData, s32 anAction) override;

private:
	struct Record
	{
		u32 myKind;
		u32 myFirst = 0;
		u32 mySecond = 0;
		u32 myInviterId = 0;
		std::u16string myText;
		// A clan-match invitation's copy.
		std::shared_ptr<const QVH_MatchInvite> myInvite;
		// Behind a notification (not a question).
		bool myNotifiedFlag = false;
	};

	bool PrivInit();
	const char16_t* PrivText(const char* aKey) const;
	std::u16string PrivInviterName(u32 aProfileId) const;
	uintptr_t PrivKeep(const Record& aRecord);
	void PrivApplyClanButtons();
	void PrivSetBarActive(Bar aBar, bool anActiveFlag);
	void PrivSelectButtons(QG_Button* aSelected);
	void PrivListen(bool aFlag);
	void PrivUnselectAllPages();
	void PrivDeclineMatchInvite(const QVH_MatchInvite& anInvite, u8 aReason);
	void PrivAskMatchInvite(const Record& aRecord);
	void PrivAnswerMatchInvite(s32 anAnswer, const QVH_MatchInvite& anInvite);

	const Ice* myTexts;
	QG_Widget* myLogoPlate = nullptr;
	QG_Button* myProfileButton = nullptr;
	QG_Button* myClanButton = nullptr;
	QG_Button* myCreateClanButton = nullptr;
	QG_Button* myClanWarsButton = nullptr;
	QG_Button* myHomeButton = nullptr;
	QG_Button* myChatButton = nullptr;
	QG_Button* myLogoutButton = nullptr;
	QG_Button* myContactsButton = nullptr;
	QG_Gui* myWidgetsGui = nullptr;
	std::unique_ptr<TVNVORN_HomeScreenHandler> myHomeScreen;
	std::unique_ptr<TVNVORN_ServerListScreenHandler> myServerList;
	std::unique_ptr<TVNVORN_ServerListScreenHandler> myFavouritesList;
	QG_IHideableScreen* myCurrentScreen = nullptr;
	QG_IHideableScreen* myClanWarsSignup = nullptr;
	QG_IHideableScreen* myClanWars = nullptr;
	std::function<bool()> myClanWarsSignedUp;
	std::unique_ptr<RecruitAFriendScreen> myRecruitAFriend;
	std::unique_ptr<TVNVORN_CreateGameScreenHandler> myCreateGame;
	std::unique_ptr<MenuScreen> myBars[BAR_COUNT];
	std::unique_ptr<HideableScreen> myOptionPages[4];
	std::map<uintptr_t, Record> myRecords;
	uintptr_t myNextRecord = 1;
	bool myInitialisedFlag = false;
	bool myHiddenFlag = true;

	static TVNVORN_VornholdMainScreenHandler* ourInstance;
	static ClanMatchLinks ourClanMatchLinks;
};
