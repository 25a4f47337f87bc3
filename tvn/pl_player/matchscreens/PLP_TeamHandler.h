// PLP_TeamHandler: the local player's team-mates (GUI "Team"), one row a
// player on the own team (the local player included, at most 16): the name
// in the player's colour and a button that hands the selected squads to that
// player. A button is clickable while the selection holds a squad with a
// living unit and the row is not the local player's; rows beyond the team
// are hidden. Giving changes only this client's unit table (the units' owner
// record): the game is not told, no command is sent.
//
// Activate looks up the 16 rows ("PlayerName%d", "GiveUnits%d") every time;
// a missing one fails it ("PLP_TeamHandler::Activate() failed, missing
// PlayerName textlabel." / "... missing GiveUnits button.").
//
// Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"

class PLCO_PlayerInfo;
class PLP_Player;
class PLP_UnitSelection;
class QG_Button;
class QG_TextLabel;

class PLP_TeamHandler : public QG_Handler
{
public:
	static constexpr const char* ourGuiName = "Team";
	static constexpr s32 ourNumRows = 16;

	PLP_TeamHandler(QG_Manager* aManager, PLP_Player& aView, PLP_UnitSelection* aSelection);

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;

	// Every selected squad's units get aPlayer as their owner in this
	// client's unit table; false without a selected squad.
	bool GiveUnits(const PLCO_PlayerInfo* aPlayer);
	// The rows shown (the own team's players).
	s32 CountShownRows() const { return myNumShownRows; }

private:
	bool PrivCanGive() const;

	PLP_Player& myView;
	PLP_UnitSelection* mySelection;
	QG_TextLabel* myNames[ourNumRows] = {};
	QG_Button* myGiveButtons[ourNumRows] = {};
	const PLCO_PlayerInfo* myRowPlayers[ourNumRows] = {};
	s32 myNumShownRows = 0;
	bool myWidgetsFoundFlag = false;
};
