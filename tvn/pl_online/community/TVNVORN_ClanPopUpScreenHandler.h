// TVNVORN_ClanPopUpScreenHandler: the window in which any online screen
// shows one clan (GUI "VornholdClanPOPUP_WIP"): name, motto, picture and,
// for the clan's own members, the message of the day and the clan message,
// above one of five pages (overview, guestbook, statistics, edit, match
// log). It asks the messaging service for the clan's full information,
// keeps it as the viewed clan and hands a copy to whichever page becomes
// current. Its buttons act on the clan as a whole: challenge, the clan
// ladder at this clan, edit, leave, close; a press on the picture asks
// whether to open the clan's web page.
//
// Any screen opens it with DisplayClan (the ladders, the clan search, create
// clan, the profile context menu and the online main menu reach it through
// TVNVORN_LadderScreen::OpenClan, which the constructor points here). It
// and the profile pop-up exclude each other: showing one hides the other.
//
// Records are values: every page keeps its own copy of the members, so a
// new answer, a removed member or Close never leaves a page reading freed
// entries; Close also makes every page forget the answer it awaits, so a
// late one changes nothing.
//
// Made once by the session with the other online screens; one instance
// (GetInstance while it lives). Its GUI is activated once and stays
// active; it is hidden and shown through Hide. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"
#include "QG_TabView.h"
#include "QVH_ClanListener.h"
#include "QVH_IPCCContentReadyListener.h"
#include "QVH_IProfileListener.h"
#include "TVNVORN_GenericQuestion.h"
#include "TVNVORN_QuestionYesNo.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Ice;
class PLVORN_Client;
class QG_Button;
class QG_TextLabel;
class QG_Widget;

class TVNVORN_ClanPopUpScreenHandler : public QG_Handler,
									   public QG_IHideableScreen,
									   public QVH_ClanListener,
									   public QVH_IProfileListener,
									   public QVH_IPCCContentReadyListener,
									   public TVNVORN_GenericQuestion::GenericQuestionListener,
									   public TVNVORN_QuestionYesNo::QuestionListener
{
public:
	// Clan ranks of a profile.
	enum : u32
	{
		RANK_LEADER = 1,
		RANK_OFFICER = 2,
		RANK_GRUNT = 3,
		RANK_RECRUIT = 4,
	};
	static constexpr u32 NAME_LIMIT = 31;
	static constexpr u32 TAG_LIMIT = 10;
	static constexpr u32 TEXT_LIMIT = 255;
	static constexpr u32 MEMBER_NAME_LIMIT = 24;

	struct ClanMember
	{
		u32 myProfileId = 0;
		// The profile's clan-rank byte (RANK_...).
		u32 myClanRank = 0;
		std::u16string myName;
	};

	// The viewed clan. Copies are whole values: the members are copied
	// with the record, leader and player of the week are indexes into
	// them (-1 none).
	struct ClanInfo
	{
		u32 myClanId = 0; // 0: no clan viewed
		std::u16string myName;
		std::u16string myTag;
		std::u16string myMotto;
		std::u16string myMessageOfTheDay;
		std::u16string myHomepage;
		std::vector<ClanMember> myMembers;
		s32 myLeader = -1;
		s32 myPlayerOfTheWeek = -1;

		void Clear();
		const ClanMember* GetLeader() const;
		const ClanMember* GetPlayerOfTheWeek() const;
		// The entry of aProfileId, or -1.
		s32 FindMember(u32 aProfileId) const;
	};

	// A page of the pop-up.
	class ClanSubscreen
	{
	public:
		virtual ~ClanSubscreen() = default;
		// Copies aClan and asks for the page's own data.
		virtual void ReceiveClanInfo(const ClanInfo& aClan) = 0;
		// Forgets the answer the page awaits (the pop-up closed): a late
		// answer is then logged and changes nothing.
		virtual void ForgetAwaited() = 0;
	};

	// The pages, in the order the pop-up makes them.
	enum Page : u32
	{
		PAGE_OVERVIEW = 0,
		PAGE_GUESTBOOK = 1,
		PAGE_STATS = 2,
		PAGE_EDIT = 3,
		PAGE_MATCH_LOG = 4,
		PAGE_COUNT = 5,
	};

	// The clan match lobby's state and its challenge are the lobby's
	// (TVNVORN_MatchLobbyScreenHandler; none: hidden and idle); tests may
	// replace them (null: the lobby's again).
	using Challenger = std::function<void(u32 aClanId)>;
	using LobbyQuery = std::function<bool()>;
	static void SetChallenger(Challenger aChallenger) { ourChallenger = std::move(aChallenger); }
	static void SetLobbyHiddenQuery(LobbyQuery aQuery) { ourLobbyHidden = std::move(aQuery); }
	static void SetClanTourMatchQuery(LobbyQuery aQuery) { ourClanTourMatch = std::move(aQuery); }
	static bool IsLobbyHidden();
	static bool IsPlayingClanTourMatch();

	// aData: the node of the default clan picture ("myDefaultClanPcc") and
	// the medal pictures ("myMedals"); aTexts: the online texts (the
	// session's "myVornholdText", which holds both). The pages get the same.
	// aSession may be null (tests): no web page, no current profile.
	TVNVORN_ClanPopUpScreenHandler(QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aData, const Ice* aTexts);
	~TVNVORN_ClanPopUpScreenHandler() override;

	static TVNVORN_ClanPopUpScreenHandler* GetInstance() { return ourInstance; }

	void DisplayClan(u32 aClanId);
	void Close();
	void HideSubscreens();
	// A missing page: nothing.
	void ShowOverview();
	void ShowGuestbook();
	void ShowStats();
	void ShowMatchLog();
	void ShowEdit();
	void OpenClanPage();
	// True as soon as one entry's rank, compared unsigned, is 2 or less.
	static bool HasOfficerOnline(const ClanInfo& aClan);

	const ClanInfo& GetViewedClan() const { return myViewedClan; }
	bool IsHidden() const { return myHiddenFlag; }
	QG_Handler* GetPage(Page aPage) const { return myPages[aPage].myHandler.get(); }
	ClanSubscreen* GetSubscreen(Page aPage) const { return myPages[aPage].mySubscreen; }
	ClanSubscreen* GetCurrentPage() const { return myCurrentPage; }

	// QG_Handler
	bool Activate() override;
	bool Deactivate() override;
	bool Update() override;
	bool HandleEvent(QG_Event& anEvent) override;
	// QG_IHideableScreen
	void Hide(bool aHideFlag) override;
	// QVH_ClanListener
	bool OnCreateClanResponse(u8, u32) override { return true; }
	void OnFullClanInfoResponse(const QVH_ClanInfo& anInfo) override;
	void OnBriefClanInfoResponse(const QVH_ClanBriefInfo&) override {}
	void ReceiveClanInvite(const char16_t*, const char16_t*, u32, u32) override {}
	// QVH_IProfileListener
	bool ReceiveProfileUpdate(const QVH_Profile& aProfile) override;
	// QVH_IPCCContentReadyListener
	void ContentReady(u32 aContentId, u8 aContentType, const char* aLocalFileName) override;
	// TVNVORN_GenericQuestion::GenericQuestionListener: Yes leaves the clan.
	void OnQuestionResponse(s32 aKind) override;
	// TVNVORN_QuestionYesNo::QuestionListener: yes opens the clan's page.
	void OnQuestionResponse(s32 anAnswer, uintptr_t aUserValue) override;

private:
	struct PageSlot
	{
		std::unique_ptr<QG_Handler> myHandler;
		QG_IHideableScreen* myHideable = nullptr;
		ClanSubscreen* mySubscreen = nullptr;
	};

	template <class T>
	void PrivSetPage(Page aPage, std::unique_ptr<T> aHandler)
	{
		PageSlot& slot = myPages[aPage];
		slot.myHideable = aHandler.get();
		slot.mySubscreen = aHandler.get();
		slot.myHandler = std::move(aHandler);
	}

	bool PrivInit();
	void PrivShowPage(Page aPage);
	void PrivRefreshTexts();
	void PrivSetPicture(const char* aFileName);
	void PrivSetState(QG_Widget* aWidget, s32 aState);
	bool PrivIsOwnClan() const;

	PLVORN_Client* mySession;
	const Ice* myData;
	const Ice* myTexts;
	ClanInfo myViewedClan;
	PageSlot myPages[PAGE_COUNT];
	ClanSubscreen* myCurrentPage = nullptr;

	QG_Widget* myPicture = nullptr;
	QG_TextLabel* myNameLabel = nullptr;
	QG_TextLabel* myMottoLabel = nullptr;
	QG_TextLabel* myMotdLabel = nullptr;
	QG_Button* myChallengeButton = nullptr;
	QG_Button* myLadderButton = nullptr;
	QG_Button* myEditButton = nullptr;
	QG_Button* myLeaveButton = nullptr;
	QG_Button* myCloseButton = nullptr;
	QG_TextLabel* myClanMessageLabel = nullptr;
	QG_Widget* myMineBackground = nullptr;
	QG_Widget* myOthersBackground = nullptr;
	bool myWidgetsFlag = false;
	bool myListeningFlag = false;
	bool myHiddenFlag = true;

	static TVNVORN_ClanPopUpScreenHandler* ourInstance;
	static std::u16string ourNameTemplate;
	static std::u16string ourMottoTemplate;
	static std::u16string ourMotdTemplate;
	static Challenger ourChallenger;
	static LobbyQuery ourLobbyHidden;
	static LobbyQuery ourClanTourMatch;
};
