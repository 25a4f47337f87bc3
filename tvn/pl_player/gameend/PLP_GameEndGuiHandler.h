// PLP_GameEndGuiHandler: the end-of-match screen of a multiplayer match
// (GUI "GameEnd"). It shows the winner, each side's outcome and total
// score, the two sides' share of the domination balance, every player of
// both sides (up to 8 a side, by score) with role, rank and score, the
// three best players, the best of each role and the winners of the seven
// award categories, the server's name and whether the match counted for
// the statistics. Its buttons save the replay (the "SaveReplay" screen),
// end the game for this player (a vote, or leaving on a clan or tournament
// server and in a replay) and switch to the free end camera (layout
// request 3).
//
// The statistics come from the view's SetScoreAtGameEnd events
// (SetPlayerScore); they may arrive before or after the first activation
// and are shown at the next Activate or Update. Players of equal value keep
// their slot order (the lower slot first). A missing widget logs "Failed to
// find widget '%s'" and fails the activation, tried again at the next.
// Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"

#include <array>
#include <string>
#include <vector>

class Ice;
class PLP_DominationBar;
class PLP_Player;
class QG_Button;
class QG_TextLabel;
class QG_Widget;

class PLP_GameEndGuiHandler : public QG_Handler
{
public:
	static constexpr const char* ourGuiName = "GameEnd";
	enum : s32
	{
		NUM_SLOTS = 16,
		NUM_CATEGORIES = 12,
		SIDE_ROWS = 8,
		TOP_PLAYER_ROWS = 3,
		TOP_ROLE_ROWS = 4,
		AWARD_ROWS = 7,
		NUM_ROWS = 2 * SIDE_ROWS + TOP_PLAYER_ROWS + TOP_ROLE_ROWS + AWARD_ROWS,
		// The first row of each group in the row table.
		FIRST_OWN_ROW = 0,
		FIRST_OTHER_ROW = SIDE_ROWS,
		FIRST_TOP_PLAYER_ROW = 2 * SIDE_ROWS,
		FIRST_TOP_ROLE_ROW = FIRST_TOP_PLAYER_ROW + TOP_PLAYER_ROWS,
		FIRST_AWARD_ROW = FIRST_TOP_ROLE_ROW + TOP_ROLE_ROWS,
		// A player without a value sorts below every value.
		NO_VALUE = -10000,
		NO_PLAYER = 255,
	};
	static constexpr u32 ourActionFlag = 0x20000;

	struct ScoreRow
	{
		QG_TextLabel* myPosition = nullptr;
		QG_Widget* myRole = nullptr;
		QG_Button* myRank = nullptr;
		QG_TextLabel* myName = nullptr;
		QG_TextLabel* myScore = nullptr;
		u8 myPlayer = NO_PLAYER;
	};
	struct SortEntry
	{
		u8 myPlayer;
		s32 myValue;
	};

	// aTexts: the GUI texts ("myStatus...", "myServerMessages..."),
	// aTangibleData: the domination bar's block. Null when the screen
	// cannot be registered.
	static PLP_GameEndGuiHandler* Create(QG_Manager* aManager, PLP_Player& aView, const Ice* aTexts, bool aShowEndButtonFlag,
		const Ice* aTangibleData);
	~PLP_GameEndGuiHandler() override;

	// Ignored for a slot above 15; someValues: the twelve categories in the
	// order of SetScoreAtGameEnd (the total score first).
	void SetPlayerScore(u32 aSlot, u32 aRoleId, const s32 (&someValues)[NUM_CATEGORIES]);

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;

	// The slots by category aCategory, highest first, equal values in slot
	// order (a value of 0 stored as NO_VALUE).
	const std::vector<SortEntry>& SortCategory(s32 aCategory);
	const ScoreRow& GetRow(s32 anIndex) const { return myRows[size_t(anIndex)]; }
	bool IsLeavePending() const { return myLeavePendingFlag; }
	// The save-replay button's widget state (after an automatic save: shown
	// but not clickable); nothing before the screen found its widgets.
	void SetSaveReplayState(s32 aState);
	bool IsRefreshPending() const { return myRefreshFlag; }

private:
	PLP_GameEndGuiHandler(QG_Manager* aManager, PLP_Player& aView, const Ice* aTexts, bool aShowEndButtonFlag,
		const Ice* aTangibleData);

	struct RowData
	{
		std::u16string myName;
		u32 myColour = 0xFFFFFFFF;
		std::string myRoleIcon;
		std::string myRankIcon; // the rank icon's image file; empty: the no-rank icon
		bool myOwnSideFlag = false;
	};

	bool PrivLookUp();
	void PrivSetUp();
	void PrivRefresh();
	void PrivStatisticsLine();
	bool PrivGetRowData(u32 aPlayer, RowData& aData) const;
	void PrivFillRow(ScoreRow& aRow, s32 aValue, u32 aPlayer, const RowData& aData);
	void PrivHideRow(ScoreRow& aRow);
	std::u16string PrivText(const char* aMember) const;

	PLP_Player& myView;
	const Ice* myTexts;
	bool myShowEndButtonFlag;
	const Ice* myTangibleData;
	bool myRefreshFlag = false;
	bool mySetUpFlag = false;
	bool myLeavePendingFlag = false;
	bool myShownFlag = false;
	s32 myValues[NUM_SLOTS][NUM_CATEGORIES] = {};
	u32 myRoleIds[NUM_SLOTS] = {};
	std::string myNoRankIcon;
	u32 myLocalColour = 0xFFFF0000;
	std::vector<SortEntry> mySortList;
	std::array<ScoreRow, NUM_ROWS> myRows = {};
	s32 myNumTopRoles = 0;
	QG_Button* mySaveReplay = nullptr;
	QG_Button* myGameEnd = nullptr;
	QG_Button* myCameraFreedom = nullptr;
	QG_TextLabel* myServerName = nullptr;
	QG_TextLabel* myServerInfo = nullptr;
	QG_TextLabel* myWinningTeam = nullptr;
	QG_TextLabel* myOwnOutcome = nullptr;
	QG_TextLabel* myOtherOutcome = nullptr;
	QG_TextLabel* myTeam1Share = nullptr;
	QG_TextLabel* myTeam2Share = nullptr;
	QG_Widget* myOwnFlag = nullptr;
	QG_Widget* myOtherFlag = nullptr;
	QG_Widget* myTopRolePlates[TOP_ROLE_ROWS] = {};
	QG_TextLabel* myTopRoleLabels[TOP_ROLE_ROWS] = {};
	PLP_DominationBar* myDominationBar = nullptr;
};
