/*
 * Handles the dialog for joining by typed address: Activate looks up and prepares the inputs once,
 * and HandleEvent reacts to presses on the connect and cancel buttons. PrivConnect moves the typed
 * values into the shared play settings, swaps the dialog for the connecting screen and posts the
 * state event last. The constructor of that otherwise inline connecting screen is defined here
 * too.
 */
#include "PL_ConnectToIPHandler.h"
#include "PL_ConnectingScreenHandler.h"

#include "PL_AppStateNavigator.h"
#include "PL_FrontEndContext.h"
#include "PL_FrontEndWidgets.h"
#include "PL_NetworkText.h"

#include "QG_Button.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "TVNO_GameSetup.h"

using namespace PL_FrontEndWidgets;

PL_ConnectingScreenHandler::PL_ConnectingScreenHandler(const PL_FrontEndContext& aContext)
	: QG_Handler(aContext.myManager, "Connecting")
{
}

PL_ConnectToIPHandler::PL_ConnectToIPHandler(const PL_FrontEndContext& aContext)
	: QG_Handler(aContext.myManager, "ConnectToIP")
	, myContext(aContext)
{
}

bool PL_ConnectToIPHandler::Activate()
{
	if (!myHasWidgetsFlag)
	{
		if (!Find(myGui, "myTextInput_IP", myAddressInput) || !Find(myGui, "myTextInput_Port", myPortInput)
			|| !Find(myGui, "myTextInput_Password", myPasswordInput) || !Find(myGui, "myButton_Connect", myConnectButton)
			|| !Find(myGui, "myButton_Cancel", myCancelButton))
			return false;
		myAddressInput->SetMaxLength(15);
		myPasswordInput->SetMaxLength(14);
		// The default port is set only on the first activation, so a port typed earlier survives
		// closing and reopening the dialog.
		myPortInput->SetText(u"48000");
		myPasswordInput->myPasswordFlag = true;
		myHasWidgetsFlag = true;
	}
	if (myManager)
		myManager->SetFocusWidget(myAddressInput);
	return true;
}

bool PL_ConnectToIPHandler::HandleEvent(QG_Event& anEvent)
{
	// Until Activate has found the widgets the button pointers are null, so events are ignored.
	if (!myHasWidgetsFlag || !(anEvent.myFlags & FLAG_PRESSED))
		return true;
	if (anEvent.myWidgetId == myConnectButton->GetId())
		PrivConnect();
	else if (anEvent.myWidgetId == myCancelButton->GetId() && myManager)
		myManager->DeactivateGui(GetGuiId());
	return true;
}

u16 PL_ConnectToIPHandler::ReadPort(const char16_t* aText)
{
	const char16_t* c = aText ? aText : u"";
	while (*c == u' ' || *c == u'\t')
		++c;
	u32 value = 0;
	// Reading stops at the first character that is no digit, so "48000x" gives 48000. Larger
	// numbers keep their low 16 bits: 70000 becomes 4464.
	for (; *c >= u'0' && *c <= u'9'; ++c)
		value = value * 10 + u32(*c - u'0');
	return u16(value);
}

void PL_ConnectToIPHandler::PrivConnect()
{
	TVNO_GameSetup* settings = myContext.myPlaySettings;
	if (!settings)
		return;
	if (PL_AppStateNavigator* navigator = myContext.myNavigator)
	{
		navigator->myCampaignStep = nullptr;
		navigator->myOldSaveFlag = false;
	}
	settings->myPlayType = TVNO_GameSetup::PLAY_TYPE_MULTI_PLAYER_JOIN;
	if (myContext.myOnlineSessionSuspendedFlag)
		*myContext.myOnlineSessionSuspendedFlag = true;
	// Map, game name and FPM mode are unknown for a typed address, so values left by an earlier
	// join are reset.
	settings->myMapName.clear();
	settings->myGameName[0] = 0;
	settings->myFPMModeFlag = false;
	PL_NetworkText::CopyLowBytes(settings->myJoinAddress, sizeof(settings->myJoinAddress), myAddressInput->GetText());
	settings->myJoinPort = ReadPort(myPortInput->GetText());
	PL_NetworkText::CopyBounded(settings->myJoinPassword, sizeof(settings->myJoinPassword) / sizeof(char16_t),
		myPasswordInput->GetText());
	if (myManager)
	{
		myManager->DeactivateGui(GetGuiId());
		myManager->ActivateGui(Id("Connecting"), QG_Event::NoGuiId());
	}
	// Posted after the settings are complete, since they describe the game to join.
	if (myContext.myNavigator)
		myContext.myNavigator->SetEvent(EVENT_SET_PLAY_STATE);
}
