// TVNVORN_ProfileStatsScreenHandler: the profile pop-up's statistics page
// (GUI "VornholdProfileStats_WIP"): the viewed player's match record, scores
// and playing time in three two-column lists ("myMultiColumn_ClanMatches",
// "myMultiColumn_ClanScoreboard", "myMultiColumn_ClanMisc"; label and value
// in each row, the labels the online texts' "myProfilePageStats"). Its tabs
// lead to the medals, badges and guestbook pages.
//
// The statistics may be asked for before the page shows (the pointer over
// its tab on another page): RequestStats asks once per viewing (message 195)
// and an answer is kept until the profile pop-up hides (Reset), so showing
// the page later fills the lists at once without a second request. An
// answer for another profile is ignored; a record with profile id 0 (the
// service knows no statistics) leaves the lists empty. The ladder position
// is shown as received. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"
#include "QG_TabView.h"
#include "QVH_IStatsListerner.h"
#include "TVNVORN_ProfileTabs.h"

#include <string>

class Ice;
class PLVORN_Client;
class QG_MultiColumnTextList;
class QVH_Messaging;

class TVNVORN_ProfileStatsScreenHandler : public QG_Handler, public QG_IHideableScreen, public QVH_IStatsListerner
{
public:
	TVNVORN_ProfileStatsScreenHandler(QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aData,
		const Ice* aStrings);
	~TVNVORN_ProfileStatsScreenHandler() override;

	static TVNVORN_ProfileStatsScreenHandler* GetInstance() { return ourInstance; }

	void RequestStats(u32 aProfileId);
	// Nothing awaited or stored, not requested.
	void Reset();
	bool IsRequested() const { return myRequestedFlag; }
	bool IsHidden() const { return myHiddenFlag; }
	u32 GetAwaitedProfileId() const { return myAwaitedProfileId; }

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool Update() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	// QG_IHideableScreen: shown, the stored record is handed to
	// ReceivePlayerStats.
	void Hide(bool aHideFlag) override;
	// QVH_IStatsListerner
	void ReceivePlayerStats(const PlayerStats& aStats) override;
	void ReceiveClanStats(const ClanStats&) override {}

private:
	bool PrivSetUp();
	void PrivFill(const PlayerStats& aStats);
	void PrivClearLists();

	PLVORN_Client* mySession;
	const Ice* myData;
	const Ice* myStrings;
	QVH_Messaging* myMessaging = nullptr;
	TVNVORN_ProfileTabs myTabs;
	QG_MultiColumnTextList* myMatches = nullptr;
	QG_MultiColumnTextList* myMisc = nullptr;
	QG_MultiColumnTextList* myScores = nullptr;
	bool mySetUpFlag = false;
	bool myHiddenFlag = true;
	bool myRequestedFlag = false;
	u32 myAwaitedProfileId = 0;
	PlayerStats myStored;
	bool myStoredFlag = false; // a record was received for the viewing

	static TVNVORN_ProfileStatsScreenHandler* ourInstance;
};
