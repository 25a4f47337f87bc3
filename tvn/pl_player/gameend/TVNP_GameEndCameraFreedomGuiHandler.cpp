/*
 * Runs the free camera screen at the end of a match, whose exit button asks for the game end
 * layout again. Activate finds the button once and raises myLeavePendingFlag; the button lowers
 * it, so Deactivate turns on all-talk only when the screen closes in another way.
 */
#include "TVNP_GameEndCameraFreedomGuiHandler.h"

#include "PLP_Player.h"
#include "PLP_TangibleUI.h"
#include "PLP_UIHandler.h"
#include "PLP_VoiceChat.h"
#include "QC_Debug.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"

TVNP_GameEndCameraFreedomGuiHandler::TVNP_GameEndCameraFreedomGuiHandler(QG_Manager* aManager, PLP_Player& aView, const Ice* aTexts)
	: QG_Handler(aManager, ourGuiName)
	, myView(aView)
	, myTexts(aTexts)
{
}

TVNP_GameEndCameraFreedomGuiHandler::~TVNP_GameEndCameraFreedomGuiHandler() = default;

bool TVNP_GameEndCameraFreedomGuiHandler::Activate()
{
	if (!myLookedUpFlag)
	{
		myExit = myGui ? dynamic_cast<QG_Button*>(myGui->GetBaseWidget("myButton_Exit", true)) : nullptr;
		if (!myExit)
		{
			// myLookedUpFlag stays down, so the next activation searches again.
			QC_ERROR("Failed to find widget '%s'", "myButton_Exit");
			return false;
		}
		myLookedUpFlag = true;
	}
	myLeavePendingFlag = true;
	myShownFlag = true;
	return true;
}

bool TVNP_GameEndCameraFreedomGuiHandler::Deactivate()
{
	// The GUI manager asks screens that are not shown too.
	if (myShownFlag && myLeavePendingFlag)
		PLP_VoiceChat::EnableAllTalk();
	myShownFlag = false;
	return true;
}

bool TVNP_GameEndCameraFreedomGuiHandler::HandleEvent(QG_Event& anEvent)
{
	// Direct fire owns the pointer.
	if (const PLP_TangibleUI* tangible = PLP_TangibleUI::GetCurrent(); tangible && tangible->GetPointerBusyFlag())
		return true;
	// Comes after the check above, so this call is left out while the pointer is busy.
	myView.CancelWorldMouseInput();
	if (myExit && (anEvent.myFlags & ourActionFlag) && anEvent.myWidgetId == myExit->GetId())
	{
		myLeavePendingFlag = false;
		if (PLP_UIHandler* handler = myView.GetUIHandler())
			handler->RequestLayout(PLP_UIHandler::LAYOUT_GAME_END);
	}
	return true;
}
