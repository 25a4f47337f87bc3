/*
 * Shows the current entry of a shared error list and steps through the list by closing and
 * reopening its own GUI. HandleEvent advances the list before it reopens the GUI, so the next
 * Activate finds the new entry as the current one. Progress is kept in the list, not in the
 * handler.
 */
#include "PL_ErrorMessageHandler.h"

#include "PLCO_OptionList.h"
#include "PL_FrontEndWidgets.h"
#include "QC_Debug.h"
#include "QC_StrConvert.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"

PL_ErrorMessageHandler::PL_ErrorMessageHandler(const PL_FrontEndContext& aContext)
	: QG_Handler(aContext.myManager, "TvN_GenericErrorDialog")
	, myContext(aContext)
	, myOkButtonId(PL_FrontEndWidgets::Id("myOkButton"))
{
}

void PL_ErrorMessageHandler::PrivClose()
{
	if (myManager->myFocusWidget && myManager->myFocusWidget->GetGui() == myGui)
		myManager->DropFocus(myManager->myFocusWidget);
	(void)myManager->DeactivateGui(myGuiId);
}

bool PL_ErrorMessageHandler::Activate()
{
	PLCO_OptionList::Item* entry = PLCO_OptionList::GetCurrent(myContext.myErrors);
	// Entries marked not to be shown are passed over.
	while (entry && !entry->myEnabledFlag)
		entry = PLCO_OptionList::Next(myContext.myErrors);
	if (!entry)
	{
		// With nothing left to show, the GUI is closed from within its own activation. The result
		// is still true, since an empty list is not a failure.
		PrivClose();
		return true;
	}
	QC_Str<char> message;
	QC_WideToUtf8(message, entry->myText.c_str());
	QC_LOG("PL_ErrorMessageHandler::Activate() - Error message '%s' shown. Code: %d", message.GetText(), entry->myCode);
	if (!PL_FrontEndWidgets::Find(myGui, "myOkButton", myOkButton) ||
		!PL_FrontEndWidgets::Find(myGui, "myMessageLabel", myMessageLabel))
		return true;
	myMessageLabel->SetTextAndColor(entry->myText.empty() ? myDefaultText.c_str() : entry->myText.c_str(),
		myMessageLabel->GetTextColor());
	if (myManager->myFocusWidget)
		myManager->DropFocus(myManager->myFocusWidget);
	return true;
}

bool PL_ErrorMessageHandler::Deactivate()
{
	// Cleared so that no looked-up pointer is kept past this showing; Activate finds the widgets
	// again.
	myOkButton = nullptr;
	myMessageLabel = nullptr;
	return true;
}

bool PL_ErrorMessageHandler::HandleEvent(QG_Event& anEvent)
{
	// The button is matched by its hashed name, so the test works without the widget pointer.
	const bool okFlag = (anEvent.myFlags & PL_FrontEndWidgets::FLAG_ACTIVATED) && anEvent.myWidgetId == myOkButtonId;
	if (!okFlag && !(anEvent.myFlags & (PL_FrontEndWidgets::FLAG_ESCAPE | PL_FrontEndWidgets::FLAG_ENTER)))
		return true;
	// Cleared in the caller's event, so code that reads the flags afterwards no longer sees these
	// keys.
	anEvent.myFlags &= ~(PL_FrontEndWidgets::FLAG_ESCAPE | PL_FrontEndWidgets::FLAG_ENTER);
	// Next moves the list on as well as testing for an entry, so it must be called once per
	// confirmation. With two shown entries, the first OK reopens the dialog on the second and the
	// next OK closes it.
	if (PLCO_OptionList::Next(myContext.myErrors))
	{
		(void)myManager->DeactivateGui(myGuiId);
		(void)myManager->ActivateGui(myGuiId, QG_Event::NoGuiId());
		return true;
	}
	myManager->ResetGuiUpdateFlags();
	PrivClose();
	return true;
}

bool PL_ErrorMessageHandler::Update()
{
	// Enter and Escape always reach the dialog.
	if (myManager->myFocusWidget)
		myManager->DropFocus(myManager->myFocusWidget);
	return true;
}
