// TVNP_MatchMode_ReadyScreenHandler: the ready check's button (see the
// header).
#include "TVNP_MatchMode_ReadyScreenHandler.h"

#include "PLP_Player.h"
#include "PLP_UIHandler.h"
#include "TVNP_ScreenWidget.h"

#include "PLCO_IGame.h"
#include "QC_Debug.h"
#include "QG_Button.h"
#include "QC_Hash.h"
#include "QG_Event.h"
#include "QG_Manager.h"

// Sends the local player's answer to the ready check from a single button. Activate fetches the
// button, and HandleEvent acts only on a taken press of it, passing the answer to the game before
// it touches any screen.
TVNP_MatchMode_ReadyScreenHandler::TVNP_MatchMode_ReadyScreenHandler(QG_Manager* aManager, PLP_Player& aView)
	: QG_Handler(aManager, ourGuiName)
	, myView(aView)
{
}

bool TVNP_MatchMode_ReadyScreenHandler::Activate()
{
	bool foundFlag = true;
	TVNP_FindScreenWidget(myGui, "myButton_Ready", myReadyButton, foundFlag);
	if (foundFlag)
		QC_LOG("Ready check shown");
	return foundFlag;
}

bool TVNP_MatchMode_ReadyScreenHandler::HandleEvent(QG_Event& anEvent)
{
	if (!myReadyButton || anEvent.myWidgetId != myReadyButton->GetId() || !(anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN))
		return true;
	PLCO_IGame* game = myView.GetGame();
	// Without a game, or when it refuses, the screen stays open and the pending check stays set,
	// so the button can be pressed again.
	if (!game || !game->PlayerSetMatchReady(&myView))
		return false;
	QC_LOG("Ready check answered");
	// Closed before the next screen is activated, so the two are not asked for together.
	TVNP_CloseScreenGui(myManager, myGuiId);
	if (PLP_UIHandler* ui = myView.GetUIHandler())
		ui->ClearMatchReadyPending();
	// The start's screen waits with the player for the others.
	if (myManager)
		(void)myManager->ActivateGui(s32(QC_HashString("MatchMode_Timer")), 0);
	return true;
}
