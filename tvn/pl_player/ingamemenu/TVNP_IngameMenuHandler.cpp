/*
 * Supplies the main menu's part of the shared sidebar: it has no buttons of its own, so each event
 * falls through to the base, and it marks three sidebar buttons by their open pages.
 */
#include "TVNP_IngameMenuHandler.h"

#include "PLP_Player.h"
#include "PLP_UIHandler.h"

TVNP_IngameMenuHandler::TVNP_IngameMenuHandler(QG_Manager* aManager, PLP_Player& aView, const Ice* aTexts)
	: TVNP_IngameMenuBase(aManager, ourGuiName, aView, aTexts)
{
}

bool TVNP_IngameMenuHandler::Activate()
{
	// Done before the base activation, so the chat entry closes even when that fails.
	if (PLP_UIHandler* handler = myView.GetUIHandler())
		handler->SetChatInputOpen(false);
	return TVNP_IngameMenuBase::Activate();
}

bool TVNP_IngameMenuHandler::HandleOwnEvent(QG_Event& /*anEvent*/)
{
	return false;
}

void TVNP_IngameMenuHandler::MarkOpenPages()
{
	MarkWhileShown(mySidebar[BUTTON_SAVE], "Ingame_SavePopup");
	MarkWhileShown(mySidebar[BUTTON_LOAD], "Ingame_LoadPopup");
	MarkWhileShown(mySidebar[BUTTON_OBJECTIVES], "ObjectiveBrowser");
}
