// PLP_ScoreSheetHandler: the in-match score sheet (GUI "ScoreSheet"): two
// team columns of up to eight players each, sorted by score (the view's
// score table, which the SetScore event writes), with their names and rank
// icons (the online name colour and rank while the online service knows
// the player's profile, which it is asked for otherwise), scores
// and per-player voice boxes (mute, talk to) and buttons that give
// tactical-aid points to a team mate; the spectators; the map and the
// ranked flag; a vote panel that starts a map or kick vote once the vote
// handler allows it; a box that mutes all voice. In a network game a right
// click on a name offers the player's menu: mute or unmute a spectator, a
// team mate's custom colour, and, without the online service, the local
// player's own LAN name (its panel sends the new name to the game).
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
class QG_ContextMenu;
class QG_TextLabel;
class QG_TextInput;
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
	// A menu entry of this screen: its value holds MENU_OWNER, the action
	// and the player slot (MenuValue); other values belong to the online
	// service's entries.
	enum : s32
	{
		MENU_OWNER = 24,
		ACTION_LAN_NAME = 0,
		ACTION_MUTE = 1,
		ACTION_CUSTOM_COLOR = 2,
	};
	static constexpr s32 MenuValue(s32 anAction, u8 aSlot) { return (MENU_OWNER << 16) | (anAction << 8) | s32(aSlot); }

	// The online service's part of the player menu (each may be empty):
	// whether it is connected, the contacts screen's entries for the
	// clicked player's profile (his record's online profile id), and its
	// choice hook for an entry not of this screen. The online session sets
	// it while it lives.
	struct OnlineMenu
	{
		std::function<bool()> myConnected;
		std::function<void(QG_ContextMenu& aMenu, s32 aProfileId)> myFill;
		std::function<void(QG_ContextMenu& aMenu, s32 anEntry)> myChoice;
	};
	static void SetOnlineMenu(OnlineMenu aMenu) { ourOnlineMenu = std::move(aMenu); }

	PLP_ScoreSheetHandler(QG_Manager* aManager, PLP_Player& aView);

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;
	// The player menu of a name or spectator line (only in a network game).
	bool SetupContextMenu(QG_ContextMenu& aMenu) override;
	void HandleContextMenuSelection(QG_ContextMenu& aMenu, s32 anEntry) override;

	// Showing fills the input with the local player's name and gives it the
	// keyboard (the UI handler's text entry is open); hiding ends that.
	void ShowLanNamePanel(bool aShowFlag);
	bool IsLanNamePanelShown() const { return myLanPanelShownFlag; }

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
	// A row's name colour and rank icon: the local player's own colour, else
	// white, and the no-rank icon (aRankIconOut null); the online name
	// colour and the rank icon's image file while the online service has
	// the player's profile (asked for when it has not).
	void PrivRowLook(u32 aSlot, u32& aColorOut, const char*& aRankIconOut) const;
	void PrivShowOwnRow(OwnRow& aRow, u32 aSlot, bool aLocalSpectatorFlag);
	void PrivShowEnemyRow(EnemyRow& aRow, u32 aSlot);
	// The name, rank, position and score of a shown row of either column.
	void PrivShowRowLook(QG_TextLabel* aName, QG_Widget* aRank, QG_TextLabel* aScore, u32 aSlot);
	void PrivToggleMute(u32 aSlot);
	void PrivGive(u32 aSlot, u8 anAmount);
	void PrivAddMenuEntry(QG_ContextMenu& aMenu, const char* aText, s32 anAction, u8 aSlot) const;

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
	QG_TextInput* myLanInput = nullptr;
	QG_Button* myLanOk = nullptr;
	QG_Button* myLanCancel = nullptr;
	bool myLanPanelShownFlag = false;
	// The skin prefab of a player without an online rank ("myNoRankIcon" of
	// the game data), read at the first activation.
	std::string myNoRankIcon;

	static inline std::function<void()> ourAddToFavorites;
	static inline OnlineMenu ourOnlineMenu;
};
