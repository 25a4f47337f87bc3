#include "TVNP_IngameMenuExitHandler.h"

#include "PLCO_IGame.h"
#include "PLP_Player.h"
#include "QC_Debug.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Manager.h"
#include "TVNP_LeaveMatch.h"

TVNP_IngameMenuExitHandler::TVNP_IngameMenuExitHandler(QG_Manager* aManager, PLP_Player& aView, const Ice* aTexts)
	: TVNP_IngameMenuBase(aManager, ourGuiName, aView, aTexts)
{
}

bool TVNP_IngameMenuExitHandler::LookUpOwnButtons()
{
	const bool menuFlag = FindButton("myButton_ExitToMenu", myExitToMenu);
	return FindButton("myButton_ExitToWindows", myExitToWindows) && menuFlag;
}

void TVNP_IngameMenuExitHandler::AskRestart()
{
	myPending = PENDING_RESTART;
	TVNP_IngameMenuBase::AskRestart();
}

bool TVNP_IngameMenuExitHandler::HandleOwnEvent(QG_Event& anEvent)
{
	myView.CancelWorldMouseInput();
	if (!(anEvent.myFlags & ourClickFlag))
		return false;
	const s32 id = anEvent.myWidgetId;
	if (id == myExitToMenu->GetId())
	{
		myPending = PENDING_EXIT_TO_MENU;
		AskYesNo("myExitToMenuConfirmation");
		return true;
	}
	if (id == myExitToWindows->GetId())
	{
		myPending = PENDING_EXIT_APP;
		AskYesNo("myExitConfirmation");
		return true;
	}
	// The sidebar's Exit goes back to the main menu.
	if (id == mySidebar[BUTTON_EXIT]->GetId())
	{
		(void)myView.SwitchIngameMenu("Ingame_Main", nullptr);
		SetRefresh(true);
		return true;
	}
	return false;
}

void TVNP_IngameMenuExitHandler::OnQuestionResponse(s32 aKind)
{
	if (aKind != TVNVORN_GenericQuestion::KIND_YES)
		return;
	PLCO_IGame* game = myView.GetGame();
	switch (myPending)
	{
	case PENDING_EXIT_TO_MENU:
		// The match is left; the view ends it once the game hears it (or
		// at the latest when its leave timer runs out). A player in an
		// online group leaves it by the session's question instead.
		if (myManager)
			(void)myManager->DeactivateAllGuis();
		if (NotifyLeavingMatch())
			break;
		TVNP_LeaveMatch(myView);
		break;
	case PENDING_RESTART:
		if (game)
			game->RestartMap();
		break;
	case PENDING_EXIT_APP:
		QC_LOG("Exit app was confirmed by the user from in-game");
		(void)myView.SwitchIngameMenu("", "");
		SetRefresh(false);
		myView.ExitApp();
		if (game && myView.GetPlayerIndex() == 0 && !myView.IsMultiplayer())
			game->NotifyProgramExit();
		break;
	default:
		break;
	}
}
