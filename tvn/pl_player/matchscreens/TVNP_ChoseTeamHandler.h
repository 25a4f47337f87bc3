// TVNP_ChoseTeamHandler: the side choice of a multiplayer match (GUI
// "SelectTeam"): the two team buttons with their domination bars and player
// counts, the automatic choice, three spectate buttons (first team, second
// team, everything), the game mode's name and description and the panel
// with the server's message of the day.
//
// Offered only in a multiplayer match that is no replay, clan match or
// tournament; "forceteam1" / "forceteam2" on the command line join that
// team at once and the screen stays closed. Every widget of the table must
// exist with its type, else Activate fails ("Failed to find widget '%s'",
// every name tried). The screen stays open until a person chooses: its
// per-frame update spectates nothing (a screen that made the player a
// spectator on its first frame could never be used); the choice goes to
// the host as PlayerJoinTeam or SpectatorJoinTeam, and the host's answer
// (the view's PlayerJoinedTeam) closes the screen (OnChoiceAnswered).
//
// Main thread only.
#pragma once

#include "TVNP_ServerPanel.h"

#include "QC_Types.h"
#include "QG_Handler.h"

#include <string>

class Ice;
class PLP_DominationBar;
class PLP_Player;
class QG_Button;
class QG_TextLabel;
class QG_Widget;

class TVNP_ChoseTeamHandler : public QG_Handler
{
public:
	static constexpr const char* ourGuiName = "SelectTeam";
	enum : s32
	{
		SIDE_FIRST = 0,
		SIDE_SECOND = 1,
		SIDE_NONE = 2,
	};

	// aTextData: the node holding "myTUIText" (not owned; may be null).
	TVNP_ChoseTeamHandler(QG_Manager* aManager, PLP_Player& aView, const Ice* aTextData);

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;

	// Joins a team (its id; -1 lets the host choose): sends PlayerJoinTeam
	// unless the player already asked for that team and is no spectator.
	void JoinTeam(s32 aTeam);
	// Spectates a team's id, or everything with 0.
	void Spectate(s32 aTeam);
	// The team of the automatic choice: the side with fewer other players in
	// use (a tie: either at random); with preset teams the player's own, else
	// -1 (always -1 for a spectator).
	s32 ChooseAutomaticTeam() const;
	// The other players in use on a team (a spectator counts for the team it
	// watches).
	s32 CountPlayers(s32 aTeam) const;
	// The host answered the choice: the screen closes.
	void OnChoiceAnswered();

	void SetMessageOfTheDay(const char* aText) { myMessageOfTheDay = aText ? aText : ""; }
	const std::string& GetMessageOfTheDay() const { return myMessageOfTheDay; }
	// The server's downloaded banner file for the panel's banner plate,
	// which the panel keeps hidden.
	void SetServerBanner(const char* aFileName) { myServerBannerFile = aFileName ? aFileName : ""; }
	const std::string& GetServerBanner() const { return myServerBannerFile; }
	bool IsChoiceSent() const { return myChoiceSentFlag; }
	bool IsChoiceAnswered() const { return myChoiceAnsweredFlag; }
	s32 GetRequestedTeam() const { return myRequestedTeam; }
	s32 GetSide() const { return mySide; }
	bool AreWidgetsFound() const { return myWidgetsFoundFlag; }

private:
	bool PrivFindWidgets();
	bool PrivIsOffered() const;
	void PrivFillTexts();
	void PrivSentChoice();
	void PrivClose();

	PLP_Player& myView;
	const Ice* myTextData;
	QG_Button* myAutoButton = nullptr;
	QG_Button* myTeamButtons[2] = {};
	PLP_DominationBar* myBars[2] = {};
	QG_TextLabel* myTeamLabels[2] = {};
	QG_Button* mySpectateButtons[2] = {};
	QG_Button* mySpectateAllButton = nullptr;
	QG_TextLabel* myGameModeLabel = nullptr;
	QG_TextLabel* myGameModeInfoLabel = nullptr;
	TVNP_ServerPanel myServerPanel;
	bool myWidgetsFoundFlag = false;
	// The banner picture (none is set, so the banner stays hidden).
	std::u16string myBannerName;
	bool myBannerChangedFlag = false;
	std::string myMessageOfTheDay;
	std::string myServerBannerFile;
	s32 mySide = SIDE_NONE;
	// The request in flight: sent, answered by the host, and its team.
	bool myChoiceSentFlag = false;
	bool myChoiceAnsweredFlag = false;
	s32 myRequestedTeam = -1;
};
