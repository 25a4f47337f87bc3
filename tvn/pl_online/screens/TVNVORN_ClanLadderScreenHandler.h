// TVNVORN_ClanLadderScreenHandler: the clan ladder page of the online main
// menu (GUI "VornholdClanLadder_WIP"): rows "place\score\name" with the clan
// id as data, and beside them the clans' winning streaks. Its first showing
// asks for the page around the player's own clan; a clan asked for that is
// not on its page is reported and the top page follows on the next frame.
// Opening a clan goes through TVNVORN_LadderScreen::OpenClan. One
// instance (GetInstance while it lives). Main thread only.
#pragma once

#include "QVH_IClanLadderListener.h"
#include "QVH_IClanSearchResultsListener.h"
#include "TVNVORN_LadderScreen.h"

class TVNVORN_ClanLadderScreenHandler : public TVNVORN_LadderScreen,
										public QVH_IClanLadderListener,
										public QVH_IClanSearchResultsListener
{
public:
	TVNVORN_ClanLadderScreenHandler(QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aTexts);
	~TVNVORN_ClanLadderScreenHandler() override;

	static TVNVORN_ClanLadderScreenHandler* GetInstance() { return ourInstance; }

	u32 GetSelectedClan() const { return mySelectedClan; }
	QG_MultiColumnTextList* GetStreakList() const { return myStreakList; }

	// QVH_IClanLadderListener
	void ReceiveClanLadderEntry(u32 aPlace, u32 aTotal, u32 aScore, const LadderEntry& anEntry) override;
	void ReceiveClanLadderEnd() override;
	void ReceiveWinningStreaks(const std::vector<WinningStreak>& someStreaks) override;
	// QVH_IClanSearchResultsListener
	void ReceiveMatchingClan(const QVH_ClanBriefInfo& aClan) override;
	void NoMoreMatchingClansFound(bool anyFoundFlag) override;

private:
	void PrivSetColumns() override;
	bool PrivSend(u32 aPlace, u32 anId) override;
	void PrivForgetPage() override;
	void PrivStartSearch(const std::u16string& aName) override;
	void PrivOnShown() override;
	u32 PrivRowId(s32 aRow) const override;
	void PrivOpenRow(s32 aRow) override;
	void PrivMissingRow() override;
	void PrivUpdateButtons() override;
	void PrivOnListClick(s32 aRow) override;
	bool PrivHandleOwnEvent(QG_Event& anEvent) override;
	bool PrivPlaceSelects(u32 aPlace) const override { return aPlace >= 2; }
	void PrivOnChosen(s32 aRow) override;
	void PrivBeforeButtons() override;
	u32 PrivOwnId() const override;

	QG_MultiColumnTextList* myStreakList = nullptr;
	u32 mySelectedClan = 0;
	bool myOwnClanFlag = false;
	bool myNotFoundFlag = false;

	static std::u16string ourPageTemplate;
	static TVNVORN_ClanLadderScreenHandler* ourInstance;
};
