// TVNVORN_ClanOverviewScreenHandler: the clan pop-up's first page (GUI
// "VornholdClanOverview_WIP"): leader, player of the week, number of
// members, tag and homepage, the roster grouped by clan rank and the clan's
// eight medals (medals 20 to 27 of the data: plate n shows medal n + 19,
// with three star plates each). The roster's context menu carries the
// generic profile commands and, for the clan's leader and officers, the
// member commands (promote, demote, kick, player of the week), which the
// service checks again.
//
// Every hand-over of a clan asks the server tracker for the clan's medals;
// the page shows when they arrive for the clan awaited. A press on a medal
// shows it in the medal pop-up it shares with the profile's medals page. Made by the clan
// pop-up; one instance (GetInstance while it lives). Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"
#include "QG_TabView.h"
#include "QVH_IDecorationListener.h"
#include "TVNVORN_ClanPopUpScreenHandler.h"
#include "TVNVORN_MedalRecord.h"

#include <functional>
#include <string>
#include <vector>

class Ice;
class PLVORN_Client;
class QG_Button;
class QG_MultiColumnTextList;
class QG_TextLabel;
class QG_Widget;

class TVNVORN_ClanOverviewScreenHandler : public QG_Handler,
										  public QG_IHideableScreen,
										  public TVNVORN_ClanPopUpScreenHandler::ClanSubscreen,
										  public QVH_IDecorationListener
{
public:
	static constexpr u32 MEDAL_COUNT = 8;
	// Plate n shows medal n + FIRST_MEDAL - 1 of the data.
	static constexpr u32 FIRST_MEDAL = 20;
	static constexpr u32 STARS_PER_MEDAL = TVNVORN_MedalRecord::MAX_STARS;

	// The roster's member commands.
	enum : u32
	{
		COMMAND_PROMOTE_TO_LEADER = 17,
		COMMAND_PROMOTE = 18,
		COMMAND_DEMOTE = 19,
		COMMAND_KICK = 20,
		COMMAND_PLAYER_OF_THE_WEEK = 21,
	};
	// Entry values of the member commands start here, above the contacts
	// screen's command indexes that share the menu.
	static constexpr s32 COMMAND_VALUE_BASE = 1 << 20;

	struct Command
	{
		u32 myCode = 0;
		u32 myProfileId = 0;
		u32 myValue = 0;
	};
	// Shows the message-to-all-members dialog (none: nothing).
	static void SetMessageAllOpener(std::function<void()> anOpener) { ourMessageAllOpener = std::move(anOpener); }

	TVNVORN_ClanOverviewScreenHandler(QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aData, const Ice* aTexts);
	~TVNVORN_ClanOverviewScreenHandler() override;

	static TVNVORN_ClanOverviewScreenHandler* GetInstance() { return ourInstance; }

	// A member's profile changed while the page shows: copy and refill.
	void Refresh(const TVNVORN_ClanPopUpScreenHandler::ClanInfo& aClan);
	bool IsHidden() const { return myHiddenFlag; }
	bool IsLeader() const { return myLeaderFlag; }
	u32 GetAwaitedClan() const { return myAwaitedClan; }
	const TVNVORN_MedalRecord& GetMedal(u32 anIndex) const { return myMedals[anIndex]; }
	const TVNVORN_ClanPopUpScreenHandler::ClanInfo& GetClan() const { return myClan; }
	// The member commands of the last menu filled.
	const std::vector<Command>& GetCommands() const { return myCommands; }
	QG_MultiColumnTextList* GetRoster() const { return myRoster; }

	// QG_Handler
	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	bool SetupContextMenu(QG_ContextMenu& aMenu) override;
	void HandleContextMenuSelection(QG_ContextMenu& aMenu, s32 anEntry) override;
	// QG_IHideableScreen
	void Hide(bool aHideFlag) override;
	// ClanSubscreen
	void ReceiveClanInfo(const TVNVORN_ClanPopUpScreenHandler::ClanInfo& aClan) override;
	void ForgetAwaited() override { myAwaitedClan = 0; }
	// QVH_IDecorationListener
	void ReceivePlayerMedals(const DecorationList&) override {}
	void ReceivePlayerBadges(const DecorationList&) override {}
	void ReceiveClanMedals(const DecorationList& aList) override;

private:
	bool PrivInit();
	void PrivFillTexts();
	void PrivFillRoster();
	void PrivDrawMedals();
	// The member commands for aProfileId's row.
	void PrivAddMemberCommands(QG_ContextMenu& aMenu, u32 aProfileId);
	void PrivAddCommand(QG_ContextMenu& aMenu, const char* aKey, u32 aCode, u32 aProfileId, u32 aValue);

	PLVORN_Client* mySession;
	const Ice* myData;
	const Ice* myTexts;
	TVNVORN_ClanPopUpScreenHandler::ClanInfo myClan;
	u32 myAwaitedClan = 0;
	std::vector<TVNVORN_MedalRecord> myMedals;
	std::string myStarImages[TVNVORN_MedalRecord::MAX_STARS];
	std::vector<Command> myCommands;

	QG_Button* myStatsTab = nullptr;
	QG_Button* myGuestbookTab = nullptr;
	QG_Button* myMatchesTab = nullptr;
	QG_Button* myMessageAllButton = nullptr;
	QG_TextLabel* myLeaderLabel = nullptr;
	QG_TextLabel* myPlayerOfTheWeekLabel = nullptr;
	QG_TextLabel* myMembersLabel = nullptr;
	QG_TextLabel* myTagLabel = nullptr;
	QG_TextLabel* myHomepageLabel = nullptr;
	QG_MultiColumnTextList* myRoster = nullptr;
	QG_Widget* myMedalPlates[MEDAL_COUNT] = {};
	QG_Widget* myStarPlates[MEDAL_COUNT][TVNVORN_MedalRecord::MAX_STARS] = {};
	bool myWidgetsFlag = false;
	bool myHiddenFlag = true;
	bool myLeaderFlag = false;

	static TVNVORN_ClanOverviewScreenHandler* ourInstance;
	static std::u16string ourTemplates[5];
	static std::function<void()> ourMessageAllOpener;
};
