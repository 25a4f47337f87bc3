// TVNP_SpectateHandler: whom a watching player follows (see the header).
#include "TVNP_SpectateHandler.h"

#include "TVNP_ScreenWidget.h"
#include "PLP_Player.h"

#include "PLCO_IGame.h"
#include "PLCO_TeamPair.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_Widget.h"

// Holds the view by reference, so the view must outlive the handler. The buttons are null until
// Activate finds them.
TVNP_SpectateHandler::TVNP_SpectateHandler(QG_Manager* aManager, PLP_Player& aView)
	: QG_Handler(aManager, ourGuiName)
	, myView(aView)
{
}

bool TVNP_SpectateHandler::Activate()
{
	bool foundFlag = true;
	TVNP_FindScreenWidget(myGui, "mySpecAllBtn", myAllButton, foundFlag);
	TVNP_FindScreenWidget(myGui, "mySpec1Btn", myTeamButtons[0], foundFlag);
	TVNP_FindScreenWidget(myGui, "mySpec2Btn", myTeamButtons[1], foundFlag);
	TVNP_FindScreenWidget(myGui, "myBackBtn", myBackButton, foundFlag);
	// Kept for HandleEvent, which reads the ids through all four pointers and so must not run on a
	// partial set.
	myWidgetsFoundFlag = foundFlag;
	return foundFlag;
}

bool TVNP_SpectateHandler::HandleEvent(QG_Event& anEvent)
{
	if (!myWidgetsFoundFlag || !(anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN))
		return true;
	const s32 id = anEvent.myWidgetId;
	// The team ids are read at the click and not stored with the buttons, so the teams current at
	// that moment are used.
	const PLCO_TeamPair& teams = myView.GetPlayingTeams();
	if (id == myAllButton->GetId())
		Spectate(0);
	else if (id == myTeamButtons[0]->GetId())
		Spectate(teams.myFirstTeam);
	else if (id == myTeamButtons[1]->GetId())
		Spectate(teams.mySecondTeam);
	else if (id == myBackButton->GetId())
		PrivClose(ourGuiName);
	return true;
}

void TVNP_SpectateHandler::Spectate(s32 aTeam)
{
	QC_LOG("Spectating team %d", aTeam);
	// Without a game no request goes out, yet both screens still close.
	if (PLCO_IGame* game = myView.GetGame())
		(void)game->SpectatorJoinTeam(&myView, aTeam);
	PrivClose(ourGuiName);
	PrivClose("SelectTeam");
}

void TVNP_SpectateHandler::PrivClose(const char* aGuiName)
{
	// A GUI's id is the hash of its name, which is how this handler can close "SelectTeam" without
	// knowing that screen's handler.
	TVNP_CloseScreenGui(myManager, s32(QC_HashString(aGuiName)));
}
