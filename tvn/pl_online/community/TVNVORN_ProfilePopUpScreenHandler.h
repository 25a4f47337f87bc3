// TVNVORN_ProfilePopUpScreenHandler: the pop-up in which any online screen
// shows one player (GUI "VornholdProfilePOPUP_WIP"): name, rank and its
// picture, ladder position, motto, homepage and picture, the buttons that
// act on the player (instant message, friend, view and invite to the clan,
// the ladder at the player, invite to the group, edit the own profile), and
// below them one of its pages: medals, badges, statistics, guestbook and,
// for the own profile, the edit page.
//
// Screens open it with DisplayProfile (those of screens/ through
// TVNVORN_LadderScreen::OpenProfile, which the session points here). It is
// shown at once with empty texts; the header is filled by the update once
// the ladder position and the editable texts (homepage, motto) are in. The
// profile pop-up and the clan pop-up exclude each other: showing one hides
// the other (SetClanPopUpLinks until the clan pop-up is made with it).
//
// The editable texts' answer names no profile: the pop-up counts its
// requests and takes only the answer to the latest one, so a slow answer for
// a profile shown before never lands on the one shown now. Other players'
// names and texts are shown without markup (TVNVORN_PlayerText).
//
// The pop-up owns its pages, made in the order medals, badges, statistics,
// guestbook, edit; a page that does not exist (the guestbook and edit pages
// until they are made) is skipped by every call. One process-wide instance
// (GetInstance), made by the session with the online screens. Its GUI stays
// active while the session lives and is hidden by widget states.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"
#include "QG_TabView.h"
#include "QVH_IPCCContentReadyListener.h"
#include "QVH_IPlayerLadderListener.h"
#include "QVH_ProfileEditableVariablesProtocol.h"
#include "TVNVORN_MedalRecord.h"
#include "TVNVORN_QuestionYesNo.h"

#include <functional>
#include <memory>
#include <string>

class Ice;
class PLVORN_Client;
class QG_Button;
class QG_TextLabel;
class QG_Widget;
class QVH_Messaging;
class TVNVORN_ProfileBadgesScreenHandler;
class TVNVORN_ProfileMedalsScreenHandler;
class TVNVORN_ProfileStatsScreenHandler;

class TVNVORN_ProfilePopUpScreenHandler : public QG_Handler,
										  public QG_IHideableScreen,
										  public QVH_IPlayerLadderListener,
										  public QVH_IPCCContentReadyListener,
										  public QVH_ProfileEditableVariablesProtocol::QVH_IProfileEditablesListener,
										  public TVNVORN_QuestionYesNo::QuestionListener
{
public:
	static constexpr u32 TEXT_CAPACITY = 255;

	// The player shown.
	struct ViewedProfile
	{
		u32 myProfileId = 0; // 0: none
		u32 myClanId = 0; // 0: none
		std::u16string myName;
		u8 myRank = 0;
		s32 myLadderPosition = 0; // -1 not yet known, 0 not on the ladder
		bool myFriendFlag = false;
		std::u16string myMotto; // up to TEXT_CAPACITY characters
		std::u16string myHomepage; // up to TEXT_CAPACITY characters
		bool myEditablesReceivedFlag = false; // set by the first answer, never cleared
		bool myRefreshPendingFlag = true; // the header is filled once all is in
	};

	// Widget states.
	enum : s32
	{
		SHOWN = 0,
		DISABLED = 1,
		HIDDEN = 2,
	};

	// aSession may be null (no rank texts, the own profile is the messaging
	// service's); aData the online data (file names), aStrings the online
	// texts.
	TVNVORN_ProfilePopUpScreenHandler(QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aData,
		const Ice* aStrings);
	~TVNVORN_ProfilePopUpScreenHandler() override;

	static TVNVORN_ProfilePopUpScreenHandler* GetInstance() { return ourInstance; }

	// Shows the pop-up on aProfileId (see the file's comment).
	void DisplayProfile(u32 aProfileId);
	// The close button: pages and pop-up hidden, its GUI let go.
	void Close();
	void HideSubscreens();
	// Page switching (the pages' tab buttons): medals, badges and statistics
	// first ask for their data when not yet asked for the viewed profile.
	void ShowMedals();
	void ShowBadges();
	void ShowStats();
	void ShowGuestbook();
	// Prefetching, when the mouse enters a page's tab: each page asks its
	// service once per viewing.
	void RequestMedals();
	void RequestBadges();
	void RequestStats();
	void RequestGuestbook();

	const ViewedProfile& GetViewedProfile() const { return myViewed; }
	// The viewed profile takes these texts (cut and cleaned as the
	// service's are) and the header shows them at once (the edit page).
	void RefreshMottoAndHomepage(const std::u16string& aHomepage, const std::u16string& aMotto);
	bool IsHidden() const { return myHiddenFlag; }
	// The star pictures 1 to 3 ("myMedals.myStarImage1" to 3), read at
	// set-up; the decoration pages and pop-ups draw stars with them.
	const std::string (&GetStarImages() const)[TVNVORN_MedalRecord::MAX_STARS] { return myStarImages; }
	// The state of a widget of the table (HIDDEN for a name it has not).
	s32 GetWidgetState(const char* aName) const;

	TVNVORN_ProfileMedalsScreenHandler* GetMedalsPage() { return myMedals.get(); }
	TVNVORN_ProfileBadgesScreenHandler* GetBadgesPage() { return myBadges.get(); }
	TVNVORN_ProfileStatsScreenHandler* GetStatsPage() { return myStats.get(); }
	// The guestbook and edit pages: their handler and hide operation, taken
	// over by the pop-up (null: none yet). Requesting the guestbook goes
	// through aRequest (viewed profile id).
	void SetGuestbookPage(std::unique_ptr<QG_Handler> aHandler, QG_IHideableScreen* aScreen,
		std::function<void(u32)> aRequest);
	void SetEditPage(std::unique_ptr<QG_Handler> aHandler, QG_IHideableScreen* aScreen,
		std::function<void(const std::u16string&, const std::u16string&)> anOpen);

	// The clan pop-up: shown with a clan id, hidden. The session points
	// them at TVNVORN_ClanPopUpScreenHandler::DisplayClan and Close.
	static void SetClanPopUpLinks(std::function<void(u32)> aDisplay, std::function<void()> aHide)
	{
		ourDisplayClan = std::move(aDisplay);
		ourHideClan = std::move(aHide);
	}

	bool Activate() override;
	bool Deactivate() override;
	bool Update() override;
	bool HandleEvent(QG_Event& anEvent) override;
	// QG_IHideableScreen
	void Hide(bool aHideFlag) override;
	// QVH_IPlayerLadderListener
	void ReceivePlayerLadder(const Page& aPage) override;
	// QVH_IPCCContentReadyListener
	void ContentReady(u32 aContentId, u8 aContentType, const char* aFileName) override;
	// QVH_IProfileEditablesListener
	void ReceiveProfileEditables(const QVH_ProfileEditableVariablesProtocol::Editables& anEditables) override;
	// TVNVORN_QuestionYesNo::QuestionListener
	void OnQuestionResponse(s32 anAnswer, uintptr_t aUserValue) override;

private:
	bool PrivSetUp();
	void PrivClearTexts();
	void PrivRefreshName();
	void PrivRefreshRank();
	void PrivRefreshLadder();
	void PrivRefreshMottoAndHomepage();
	void PrivUpdateButtons();
	void PrivRequestPicture();
	void PrivOpenProfilePage();
	void PrivSetState(QG_Widget* aWidget, s32 aState);
	bool PrivIsOwn() const;

	PLVORN_Client* mySession;
	const Ice* myData;
	const Ice* myStrings;
	std::string myStarImages[TVNVORN_MedalRecord::MAX_STARS];
	std::string myDefaultPicture;
	QVH_Messaging* myMessaging = nullptr;

	QG_TextLabel* myNameLabel = nullptr;
	QG_TextLabel* myRankLabel = nullptr;
	QG_TextLabel* myLadderLabel = nullptr;
	QG_TextLabel* myMottoLabel = nullptr;
	QG_TextLabel* myHomepageLabel = nullptr;
	QG_Widget* myPicture = nullptr;
	QG_Widget* myRankPicture = nullptr;
	QG_Button* myCloseButton = nullptr;
	QG_Button* myMessageButton = nullptr;
	QG_Button* myFriendAddButton = nullptr;
	QG_Button* myFriendRemoveButton = nullptr;
	QG_Button* myViewClanButton = nullptr;
	QG_Button* myInviteClanButton = nullptr;
	QG_Button* myLadderButton = nullptr;
	QG_Button* myInviteGroupButton = nullptr;
	QG_Button* myEditButton = nullptr;
	QG_Widget* myOthersBackground = nullptr;
	QG_Widget* myMineLower = nullptr;
	QG_Widget* myOthersLower = nullptr;
	bool mySetUpFlag = false;
	bool myHiddenFlag = true;

	std::unique_ptr<TVNVORN_ProfileMedalsScreenHandler> myMedals;
	std::unique_ptr<TVNVORN_ProfileBadgesScreenHandler> myBadges;
	std::unique_ptr<TVNVORN_ProfileStatsScreenHandler> myStats;
	std::unique_ptr<QG_Handler> myGuestbook;
	QG_IHideableScreen* myGuestbookScreen = nullptr;
	std::function<void(u32)> myGuestbookRequest;
	std::unique_ptr<QG_Handler> myEdit;
	QG_IHideableScreen* myEditScreen = nullptr;
	std::function<void(const std::u16string&, const std::u16string&)> myEditOpen;

	u32 myLadderRequestId = 0;
	// Editable-text requests sent and not yet answered, of the messaging
	// service the pop-up listens to (compared, never used).
	u32 myEditablesPending = 0;
	const QVH_Messaging* myListenedMessaging = nullptr;
	ViewedProfile myViewed;

	static TVNVORN_ProfilePopUpScreenHandler* ourInstance;
	static std::function<void(u32)> ourDisplayClan;
	static std::function<void()> ourHideClan;
};
