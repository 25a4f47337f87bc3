/*
 * Ties the create screen's buttons to the server settings screen it owns, opening and closing that
 * screen together with itself. It is also the settings screen's start listener, so DoStartGame is
 * the point where control passes to the navigator and the menus are closed.
 */
#include "PL_CreateMPScreenHandler.h"

#include "PL_AppStateNavigator.h"
#include "PL_FrontEndContext.h"
#include "PL_FrontEndWidgets.h"
#include "PL_ScreenSwitch.h"

#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"

using namespace PL_FrontEndWidgets;

PL_CreateMPScreenHandler::PL_CreateMPScreenHandler(const PL_FrontEndContext& aContext)
	: QG_Handler(aContext.myManager, "Create_Multiplayer")
	, myServerSettings(aContext)
	, myContext(aContext)
	, myNavigator(aContext.myNavigator)
{
	ourInstance = this;
}

PL_CreateMPScreenHandler::~PL_CreateMPScreenHandler()
{
	// Only the registered instance clears the pointer, so destroying an older one does not
	// unregister a newer one.
	if (ourInstance == this)
		ourInstance = nullptr;
}

bool PL_CreateMPScreenHandler::Activate()
{
	// A missing button is logged by the lookup; the screen shows the others.
	if (Find(myGui, "myButton_JoinServer", myJoinServerButton) && Find(myGui, "myButton_CreateServer", myCreateServerButton))
		Find(myGui, "myButton_Wireless", myWirelessButton);
	// The listener is set before the settings screen is opened, so a start from there has
	// somewhere to go.
	myServerSettings.myStartListener = this;
	// No ad-hoc wireless service on this platform.
	if (myWirelessButton)
		myWirelessButton->SetState(STATE_HIDDEN);
	if (myManager)
		myManager->ActivateGui(myServerSettings.GetGuiId(), QG_Event::NoGuiId());
	return true;
}

bool PL_CreateMPScreenHandler::Deactivate()
{
	if (myManager)
		myManager->DeactivateGui(myServerSettings.GetGuiId());
	return true;
}

bool PL_CreateMPScreenHandler::HandleEvent(QG_Event& anEvent)
{
	if (!(anEvent.myFlags & FLAG_PRESSED) || !myContext.mySwitch)
		return true;
	const s32 widget = anEvent.myWidgetId;
	// Each button is tested for null because Activate succeeds even when some were not found.
	if (myJoinServerButton && widget == myJoinServerButton->GetId())
		myContext.mySwitch->SwitchGui("Menu_Multiplayer", "BrowseServers");
	else if (myCreateServerButton && widget == myCreateServerButton->GetId())
		myContext.mySwitch->SwitchGui("Menu_Multiplayer", "Create_Multiplayer");
	else if (myWirelessButton && widget == myWirelessButton->GetId())
		myContext.mySwitch->SwitchGui("Menu_Multiplayer", "Wireless");
	return true;
}

void PL_CreateMPScreenHandler::DoStartGame()
{
	if (myNavigator)
	{
		// The campaign step and old-save mark are cleared before the event is posted, so neither
		// carries over into the hosted game.
		myNavigator->myCampaignStep = nullptr;
		myNavigator->myOldSaveFlag = false;
		myNavigator->SetEvent(EVENT_SET_PLAY_STATE);
	}
	if (myManager)
		myManager->DeactivateAllGuis();
}

void PL_CreateMPScreenHandler::CloseScreen()
{
	if (myManager)
		myManager->DeactivateGui(GetGuiId());
}
