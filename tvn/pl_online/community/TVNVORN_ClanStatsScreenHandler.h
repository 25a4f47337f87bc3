// TVNVORN_ClanStatsScreenHandler: the clan pop-up's statistics page (GUI
// "VornholdClanStats_WIP"): a clan's matches, scores and the rest in three
// two-column lists (label, value). Every hand-over of a clan asks the server
// tracker for the clan's statistics; the page shows when those of the clan
// awaited arrive. Made by the clan pop-up; one instance (GetInstance while
// it lives). Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"
#include "QG_TabView.h"
#include "QVH_IStatsListerner.h"
#include "TVNVORN_ClanPopUpScreenHandler.h"

#include <string>

class Ice;
class PLVORN_Client;
class QG_Button;
class QG_MultiColumnTextList;

class TVNVORN_ClanStatsScreenHandler : public QG_Handler,
									   public QG_IHideableScreen,
									   public TVNVORN_ClanPopUpScreenHandler::ClanSubscreen,
									   public QVH_IStatsListerner
{
public:
	TVNVORN_ClanStatsScreenHandler(QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aData, const Ice* aTexts);
	~TVNVORN_ClanStatsScreenHandler() override;

	static TVNVORN_ClanStatsScreenHandler* GetInstance() { return ourInstance; }

	// aSeconds as "HH:MM:SS" (hours capped at 1000000), "00:MM:SS" under an
	// hour.
	static std::u16string DurationText(u32 aSeconds);
	// aTime (seconds since 1970, read as a 64-bit time) in local time as
	// "%x %H:%M".
	static std::u16string DateText(u32 aTime);

	bool IsHidden() const { return myHiddenFlag; }
	u32 GetAwaitedClan() const { return myAwaitedClan; }
	QG_MultiColumnTextList* GetMatches() const { return myMatches; }
	QG_MultiColumnTextList* GetScoreboard() const { return myScoreboard; }
	QG_MultiColumnTextList* GetMisc() const { return myMisc; }

	// QG_Handler
	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	// QG_IHideableScreen
	void Hide(bool aHideFlag) override;
	// ClanSubscreen
	void ReceiveClanInfo(const TVNVORN_ClanPopUpScreenHandler::ClanInfo& aClan) override;
	void ForgetAwaited() override { myAwaitedClan = 0; }
	// QVH_IStatsListerner
	void ReceivePlayerStats(const PlayerStats&) override {}
	void ReceiveClanStats(const ClanStats& aStats) override;

private:
	bool PrivInit();
	void PrivFill(const ClanStats& aStats);
	void PrivAdd(QG_MultiColumnTextList* aList, const char* aKey, const std::u16string& aValue);

	PLVORN_Client* mySession;
	const Ice* myTexts;
	TVNVORN_ClanPopUpScreenHandler::ClanInfo myClan;
	u32 myAwaitedClan = 0;

	QG_MultiColumnTextList* myMisc = nullptr;
	QG_MultiColumnTextList* myScoreboard = nullptr;
	QG_MultiColumnTextList* myMatches = nullptr;
	QG_Button* myOverviewTab = nullptr;
	QG_Button* myGuestbookTab = nullptr;
	QG_Button* myMatchesTab = nullptr;
	bool myWidgetsFlag = false;
	bool myHiddenFlag = true;

	static TVNVORN_ClanStatsScreenHandler* ourInstance;
};
