// PLP_ScoreSheetHandler: the in-match score sheet (GUI "ScoreSheet"): two
// team columns of up to eight players each, sorted by score (the view's
// score table, which the SetScore event writes), with their names (in the
// online name colour while the online service knows the player), scores
// and per-player voice boxes (mute, talk to) and buttons that give
// tactical-aid points to a team mate; the spectators; the map and the
// ranked flag; a vote panel that starts a map or kick vote once the vote
// handler allows it; a box that mutes all voice.
//
// A missing widget logs "Failed to find widget '%s'" and fails the first
// activation (tried again at the next). Players beyond eight a side are not
// listed. Main thread only.
#pragma once

#include <functional>

#include "QC_Types.h"
#include "QG_Handler.h"

#include <string>
#include <utility>
#include <vector>

class PLP_Player;
class QG_Button;
class QG_CheckBox;
class QG_TextLabel;
class QG_TextList;
class QG_Widget;

class PLP_ScoreSheetHandler : public QG_Handler
{
public:
	static constexpr const char* ourGuiName = "ScoreSheet";
	enum : s32
	{
		ROWS = 8,
		NUM_SLOTS = 16,
		VOTE_KICK = 13,
		VOTE_MAP = 14,
	};

	PLP_ScoreSheetHandler(QG_Manager* aManager, PLP_Player& aView);

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;

	// The "myButton_AddToFavorites" button's action: the online session puts
	// the server being played among the favourites (null: nothing).
	static void SetAddToFavorites(std::function<void()> anAction) { ourAddToFavorites = std::move(anAction); }

	// True when the mute-all box is ticked.
	bool IsVoiceMuted() const;
	void OpenVotePanel(s32 aType);
	void CloseVotePanel();
	bool IsVotePanelOpen() const { return myVotePanelOpenFlag; }

	struct OwnRow
	{
		QG_TextLabel* myPosition = nullptr;
		QG_Widget* myRole = nullptr;
		QG_Widget* myRank = nullptr;
		QG_TextLabel* myName = nullptr;
		QG_TextLabel* myScore = nullptr;
		QG_CheckBox* myMute = nullptr;
		QG_CheckBox* myTalk = nullptr;
		QG_Button* myGiveOne = nullptr;
		QG_Button* myGiveFive = nullptr;
		QG_Button* myReady = nullptr;
		s32 mySlot = -1;
	};
	struct EnemyRow
	{
		QG_TextLabel* myPosition = nullptr;
		QG_Widget* myRole = nullptr;
		QG_Widget* myRank = nullptr;
		QG_TextLabel* myName = nullptr;
		QG_TextLabel* myScore = nullptr;
		QG_Button* myReady = nullptr;
		s32 mySlot = -1;
	};
	bool AreWidgetsFound() const { return myWidgetsFoundFlag; }
	const OwnRow& GetOwnRow(s32 anIndex) const { return myOwnRows[anIndex >= 0 && anIndex < ROWS ? anIndex : 0]; }
	const EnemyRow& GetEnemyRow(s32 anIndex) const { return myEnemyRows[anIndex >= 0 && anIndex < ROWS ? anIndex : 0]; }
	QG_TextList* GetSpectators() const { return mySpectators; }
	QG_TextList* GetVoteList() const { return myVoteList; }
	QG_Button* GetVoteMapButton() const { return myVoteMap; }
	QG_Button* GetVoteKickButton() const { return myVoteKick; }
	QG_Button* GetInitiateButton() const { return myInitiate; }

private:
	bool PrivFindWidgets();
	void PrivHideRows();
	void PrivUpdateVoteButtons();
	// The local player's own colour, else white; the online name colour
	// while the online service has the player's profile.
	u32 PrivNameColor(u32 aSlot) const;
	void PrivShowOwnRow(OwnRow& aRow, u32 aSlot, bool aLocalSpectatorFlag);
	void PrivShowEnemyRow(EnemyRow& aRow, u32 aSlot);
	void PrivToggleMute(u32 aSlot);
	void PrivGive(u32 aSlot, u8 anAmount);

	PLP_Player& myView;
	bool myVotePanelOpenFlag = false;
	s32 myVoteType = VOTE_MAP;
	s32 myVoteTarget = 0;
	std::string myVoteText;
	bool myWidgetsFoundFlag = false;
	std::vector<std::pair<s32, u32>> mySortList;
	QG_Widget* myOwnFlag = nullptr;
	QG_TextLabel* myOwnHeader = nullptr;
	OwnRow myOwnRows[ROWS];
	QG_Widget* myEnemyFlag = nullptr;
	QG_TextLabel* myEnemyHeader = nullptr;
	EnemyRow myEnemyRows[ROWS];
	QG_TextList* mySpectators = nullptr;
	QG_TextLabel* myServerName = nullptr;
	QG_TextLabel* myCurrentMap = nullptr;
	QG_TextLabel* myRanked = nullptr;
	QG_Button* myFavourites = nullptr;
	QG_Widget* myVoteBackground = nullptr;
	QG_Button* myVoteMap = nullptr;
	QG_Button* myVoteKick = nullptr;
	QG_TextList* myVoteList = nullptr;
	QG_Button* myInitiate = nullptr;
	QG_Button* myCancel = nullptr;
	QG_CheckBox* myMuteAll = nullptr;
	QG_Widget* myLanPlate = nullptr;
	QG_TextLabel* myLanLabel = nullptr;
	QG_Widget* myLanInput = nullptr;
	QG_Button* myLanOk = nullptr;
	QG_Button* myLanCancel = nullptr;

	static inline std::function<void()> ourAddToFavorites;
};
