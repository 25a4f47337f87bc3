// TVNVORN_ClanWarsScreenHandler: the clan wars page of the online main menu
// (GUI "VornholdClanWars_Search"). It lists the clans signed up for clan
// wars (listing 136 / 137) with each entry's score against the player's own
// search (TVNVORN_ClanWarsScore: team size, wanted maps, ladder rating),
// rows "place\clan\contact\score" ("-" without a place) with the entry's
// index as data. An entry waits, unseen, until its clan name and contact
// profile are cached; a contact going offline takes its entry away. The
// details list names the selected entry's team size and wanted maps, the
// picture plate shows its clan's picture from the content cache
// (QVH_PCCCache), asked for once per selection when not there yet and shown
// when the cache says it is ready. A
// leader or officer challenges the selected entry (the button, a double
// click within 500 ms) through the challenger; the entry's clan and
// contact open their pop-ups (the button, the context menu) through
// TVNVORN_LadderScreen::OpenClan / OpenProfile.
//
// Hostile listings are capped: at most MAX_ENTRIES entries are kept (the
// rest logged), and an entry's wanted maps are cut at MAX_WANTED_MAPS.
// Names from the service are shown without markup, a "\" as "/".
//
// Made once by the session, reached through GetInstance. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"
#include "QG_TabView.h"
#include "QVH_ClanColosseumEntry.h"
#include "QVH_ClanListener.h"
#include "QVH_IClanColosseumListener.h"
#include "QVH_IPCCContentReadyListener.h"
#include "QVH_IProfileListener.h"
#include "TVNVORN_ClanWarsSearch.h"
#include "TVNVORN_RowClicks.h"

#include <functional>
#include <vector>

class Ice;
class PLVORN_Client;
class QG_Button;
class QG_MultiColumnTextList;
class QG_TextList;

class TVNVORN_ClanWarsScreenHandler : public QG_Handler,
									  public QG_IHideableScreen,
									  public QVH_IClanColosseumListener,
									  public QVH_ClanListener,
									  public QVH_IProfileListener,
									  public QVH_IPCCContentReadyListener
{
public:
	static constexpr size_t MAX_ENTRIES = 256;
	static constexpr s32 MAX_WANTED_MAPS = 32;
	// Context-menu commands of a selected row.
	static constexpr s32 COMMAND_PROFILE = 2;
	static constexpr s32 COMMAND_CLAN = 3;

	struct Entry
	{
		QVH_ClanColosseumEntry myEntry;
		bool myOfflineFlag = false;
	};
	// Starts a challenge of anEntry's clan through its contact, with the
	// entry's settings (the clan match challenge's ChallengeClan, then its
	// SetClanWarsSettings) by default; tests may replace it.
	using Challenger = std::function<void(const QVH_ClanColosseumEntry& anEntry)>;
	// Whether the match lobby is taken (set up for a clan or tournament
	// match, or shown) by default; tests may replace it.
	using LobbyBusyQuery = std::function<bool()>;
	static void SetChallenger(Challenger aChallenger) { ourChallenger = std::move(aChallenger); }
	static void SetLobbyBusyQuery(LobbyBusyQuery aQuery) { ourLobbyBusy = std::move(aQuery); }

	TVNVORN_ClanWarsScreenHandler(QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aTexts);
	~TVNVORN_ClanWarsScreenHandler() override;

	static TVNVORN_ClanWarsScreenHandler* GetInstance() { return ourInstance; }

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	void Hide(bool aHideFlag) override;
	bool SetupContextMenu(QG_ContextMenu& aMenu) override;
	void HandleContextMenuSelection(QG_ContextMenu& aMenu, s32 anEntry) override;
	bool IsHidden() const { return myHiddenFlag; }

	// The sign-up's settings become the page's search.
	void SetSearch(const QVH_ClanColosseumSettings& aSettings);
	// A listing request; one not forced waits a second after the last.
	void RequestListing(bool aForceFlag);
	// The score of anEntry against the page's search now.
	u32 Score(const QVH_ClanColosseumEntry& anEntry) const;
	bool CanChallengeSelected() const;

	const std::vector<Entry>& GetShown() const { return myShown; }
	const std::vector<Entry>& GetWaiting() const { return myWaiting; }
	u32 GetRequestCounter() const { return myRequestCounter; }
	TVNVORN_ClanWarsSearch& GetSearch() { return mySearch; }

	// QVH_IClanColosseumListener
	void ReceiveClanColosseumListing(const QVH_ClanColosseumListing& aListing) override;
	// QVH_ClanListener: a clan's name arrived.
	bool OnCreateClanResponse(u8, u32) override { return true; }
	void OnFullClanInfoResponse(const QVH_ClanInfo& anInfo) override;
	void OnBriefClanInfoResponse(const QVH_ClanBriefInfo& anInfo) override;
	void ReceiveClanInvite(const char16_t*, const char16_t*, u32, u32) override {}
	// QVH_IProfileListener
	bool ReceiveProfileUpdate(const QVH_Profile& aProfile) override;
	// QVH_IPCCContentReadyListener: the clan picture asked for.
	void ContentReady(u32 aContentId, u8 aContentType, const char* aLocalFileName) override;
	// The clan whose picture is asked for (-1 none).
	s64 GetRequestedPicture() const { return myRequestedPicture; }

private:
	bool PrivInit();
	void PrivListen(bool aFlag);
	void PrivRebuild();
	void PrivRefreshDetails();
	void PrivUpdateButtons();
	void PrivShowMapDetails(bool aMapDetailsFlag);
	void PrivShowPicture(const Entry* anEntry);
	void PrivChallengeSelected();
	void PrivHandlePress(const QG_Event& anEvent);
	void PrivClanKnown(u32 aClanId);
	// The waiting entries aMatch picks that are complete now move to the
	// shown ones (aMoved, when set, adjusts each moved one); the list is
	// rebuilt when any moved.
	void PrivShowWaiting(const std::function<bool(const Entry&)>& aMatch, const std::function<void(Entry&)>& aMoved = nullptr);
	bool PrivIsComplete(Entry& anEntry) const;
	const Entry* PrivSelected() const;
	u32 PrivOwnRank() const;

	PLVORN_Client* mySession;
	const Ice* myTexts;
	QG_Button* mySearchButton = nullptr;
	QG_Button* mySignupButton = nullptr;
	QG_Button* myContactsButton = nullptr;
	QG_Button* myMapDetailsButton = nullptr;
	QG_Button* myChallengeButton = nullptr;
	QG_Button* myRefreshButton = nullptr;
	QG_Button* myViewClanButton = nullptr;
	QG_TextList* myDetails = nullptr;
	QG_Widget* myPicture = nullptr;
	QG_MultiColumnTextList* myList = nullptr;
	QG_Widget* myLadderLabel = nullptr;
	QG_Widget* myProRulesLabel = nullptr;
	TVNVORN_ClanWarsSearch mySearch;
	std::vector<Entry> myShown;
	std::vector<Entry> myWaiting;
	TVNVORN_RowClicks myClanClicks;
	u32 myRequestCounter = 0;
	s64 myRequestedPicture = -1;
	s64 myLastRequestTime = 0;
	bool myRequestedFlag = false;
	f32 myOwnRating = 0.0f;
	// The own clan rank last seen (a change from 1 or 2 is a demotion).
	u32 myLastRank = 0;
	bool myWidgetsFlag = false;
	bool myHiddenFlag = true;
	bool myListeningFlag = false;

	static TVNVORN_ClanWarsScreenHandler* ourInstance;
	// Whether the match lobby is taken: a clan or tournament match is
	// played or the lobby is shown (tests may replace it).
	static bool PrivLobbyBusy();
	static Challenger ourChallenger;
	static LobbyBusyQuery ourLobbyBusy;
};
