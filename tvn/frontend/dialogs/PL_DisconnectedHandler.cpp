/*
 * Looks up its widgets on each activation and then reacts only to activated buttons. One button
 * records that the replay is to be kept; the other deletes the replay if that was not recorded,
 * and closes the screen. The choice is reset by each successful activation, so it holds for one
 * showing.
 */
#include "PL_DisconnectedHandler.h"

#include "PLCO_OptionList.h"
#include "PL_FrontEndWidgets.h"
#include "QC_Debug.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"

#include <cstdio>
#include <filesystem>

PL_DisconnectedHandler::PL_DisconnectedHandler(const PL_FrontEndContext& aContext)
	: QG_Handler(aContext.myManager, "Disconnected")
	, myContext(aContext)
{
}

bool PL_DisconnectedHandler::Activate()
{
	if (!PL_FrontEndWidgets::Find(myGui, "myTextDisconnected", myDisconnectedLabel) ||
		!PL_FrontEndWidgets::Find(myGui, "myTextReason", myReasonLabel) ||
		!PL_FrontEndWidgets::Find(myGui, "myButtonOK", myOkButton) ||
		!PL_FrontEndWidgets::Find(myGui, "myButtonSaveReplay", mySaveReplayButton))
		return false;
	mySaveReplayButton->SetState(PL_FrontEndWidgets::STATE_NORMAL);
	mySaveReplayFlag = false;
	return true;
}

bool PL_DisconnectedHandler::HandleEvent(QG_Event& anEvent)
{
	if (!(anEvent.myFlags & PL_FrontEndWidgets::FLAG_ACTIVATED) || !myOkButton)
		return true;
	if (anEvent.myWidgetId == mySaveReplayButton->GetId())
	{
		mySaveReplayFlag = true;
		mySaveReplayButton->SetState(PL_FrontEndWidgets::STATE_DISABLED);
	}
	else if (anEvent.myWidgetId == myOkButton->GetId())
	{
		const std::string replay = myContext.myErrors ? myContext.myErrors->GetReplayFileName() : std::string();
		std::error_code error;
		// The error_code overloads report failure without throwing. A file that is already gone
		// fails the is_regular_file test, so it is not logged as a deletion error.
		if (!mySaveReplayFlag && !replay.empty() && std::filesystem::is_regular_file(replay, error) &&
			!std::filesystem::remove(replay, error))
			QC_ERROR("PL_DisconnectedHandler::HandleEvent() - Error deleting replay file");
		// Focus is dropped before the GUI closes, but only if the focused widget belongs to this
		// GUI, so another screen keeps its focus.
		if (myManager->myFocusWidget && myManager->myFocusWidget->GetGui() == myGui)
			myManager->DropFocus(myManager->myFocusWidget);
		(void)myManager->DeactivateGui(myGuiId);
	}
	return true;
}
