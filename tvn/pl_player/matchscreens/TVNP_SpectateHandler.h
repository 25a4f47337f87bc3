// TVNP_SpectateHandler: whom a player who watches follows (GUI "Spectator",
// beside the team choice "SelectTeam"): everybody, the first or the second
// team. Each choice goes to the game as SpectatorJoinTeam (0, the first or
// the second team's id) and closes this screen and the team choice; the
// back button closes this screen only. The four buttons are looked up at
// every activation; a missing one fails it ("Failed to find widget '%s'").
//
// Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"

class PLP_Player;
class QG_Button;

class TVNP_SpectateHandler : public QG_Handler
{
public:
	static constexpr const char* ourGuiName = "Spectator";

	TVNP_SpectateHandler(QG_Manager* aManager, PLP_Player& aView);

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override { return true; }

	// Spectates a team's id, or everything with 0.
	void Spectate(s32 aTeam);

private:
	void PrivClose(const char* aGuiName);

	PLP_Player& myView;
	QG_Button* myAllButton = nullptr;
	QG_Button* myTeamButtons[2] = {};
	QG_Button* myBackButton = nullptr;
	bool myWidgetsFoundFlag = false;
};
