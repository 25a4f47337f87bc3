/*
 * Looks up the exit button and the logo plate at the first activation, then turns a press of that
 * button into a confirmation question. The answer comes back through OnQuestionResponse, and only
 * a Yes goes on to the navigator.
 */
#include "PL_BackgroundScreenHandler.h"

#include "PL_AppStateNavigator.h"
#include "PL_FrontEndWidgets.h"
#include "QC_Debug.h"
#include "QF_File.h"
#include "QG_Button.h"
#include "QG_Event.h"

PL_BackgroundScreenHandler::PL_BackgroundScreenHandler(const PL_FrontEndContext& aContext)
	: QG_Handler(aContext.myManager, "Menu_Background")
	, myContext(aContext)
{
}

bool PL_BackgroundScreenHandler::Activate()
{
	if (!myHasWidgetsFlag)
	{
		if (!PL_FrontEndWidgets::Find(myGui, "myButton_Exit", myExitButton) ||
			!PL_FrontEndWidgets::Find(myGui, "myPlate_tvn_logo", myLogoPlate))
			return false;
		// Set only after both lookups succeed, so a failed activation is tried afresh next time
		// and HandleEvent never reaches a null button.
		myHasWidgetsFlag = true;
	}
	// Outside the lookup block, so the logo is chosen again at each activation.
	myLogoPlate->SetPrefab(QF_File::GetFileInfo("ironfall.dat") ? "TVN_SA_logo" : "TVN_logo");
	return true;
}

bool PL_BackgroundScreenHandler::HandleEvent(QG_Event& anEvent)
{
	if (!myHasWidgetsFlag || !(anEvent.myFlags & PL_FrontEndWidgets::FLAG_PRESSED) || anEvent.myWidgetId != myExitButton->GetId())
		return true;
	if (myContext.myQuestions)
		myContext.myQuestions->AskPopupBox(myContext.myGameText, "myExitConfirmation", TVNVORN_GenericQuestion::KIND_YES,
			TVNVORN_GenericQuestion::KIND_NONE, TVNVORN_GenericQuestion::KIND_NO, this, 0, false);
	return true;
}

void PL_BackgroundScreenHandler::OnQuestionResponse(s32 aKind)
{
	if (aKind != TVNVORN_GenericQuestion::KIND_YES)
		return;
	QC_LOG("Exit app was confirmed by the user");
	if (myContext.myNavigator)
		myContext.myNavigator->SetEvent(EVENT_EXIT_APP);
}
