/*
 * Shows a message box that starts empty at each activation, and leaves it when the OK button is
 * activated. Widget pointers last only from Activate to Deactivate, while the button's id is
 * computed once in the constructor.
 */
#include "PL_MessageHandler.h"

#include "PL_FrontEndWidgets.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"

PL_MessageHandler::PL_MessageHandler(const PL_FrontEndContext& aContext)
	: QG_Handler(aContext.myManager, "MessageBox2")
	, myContext(aContext)
	, myOkButtonId(PL_FrontEndWidgets::Id("OkButton"))
{
}

bool PL_MessageHandler::Activate()
{
	// The OK button is only logged when missing: its events come by id.
	(void)PL_FrontEndWidgets::Find(myGui, "OkButton", myOkButton);
	// Required, because the label is written to just below.
	if (!PL_FrontEndWidgets::Find(myGui, "Message", myMessageLabel))
		return false;
	// Clears the text of an earlier showing but keeps the label's colour.
	myMessageLabel->SetTextAndColor(u"", myMessageLabel->GetTextColor());
	// Set at each activation, so OK then takes the branch that closes all GUIs and opens this one.
	myReturnGuiName = "Menu_Main";
	return true;
}

bool PL_MessageHandler::Deactivate()
{
	myOkButton = nullptr;
	myMessageLabel = nullptr;
	return true;
}

bool PL_MessageHandler::HandleEvent(QG_Event& anEvent)
{
	if (!(anEvent.myFlags & PL_FrontEndWidgets::FLAG_ACTIVATED) || anEvent.myWidgetId != myOkButtonId)
		return true;
	myManager->ResetGuiUpdateFlags();
	if (myReturnGuiName)
	{
		(void)myManager->DeactivateAllGuis();
		(void)myManager->ActivateGui(PL_FrontEndWidgets::Id(myReturnGuiName), QG_Event::NoGuiId());
	}
	else
		(void)myManager->DeactivateGui(myGuiId);
	return true;
}
