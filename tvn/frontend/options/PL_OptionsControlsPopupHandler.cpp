/*
 * Runs a Yes/No dialog whose result is polled, not sent. HandleEvent turns a button or key into an
 * answer, PrivAnswer stores it and closes the dialog, and TakeAnswer hands it over once. The
 * widget pointers are null until Activate finds them, so the later methods test them before use.
 */
#include "PL_OptionsControlsPopupHandler.h"

#include "PL_FrontEndContext.h"
#include "PL_FrontEndWidgets.h"

#include "PLP_UIHandler.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"

using namespace PL_FrontEndWidgets;

PL_OptionsControlsPopupHandler::PL_OptionsControlsPopupHandler(const PL_FrontEndContext& aContext)
	: QG_Handler(aContext.myManager, "OptionsControlsPopup")
	, myContext(aContext)
{
}

bool PL_OptionsControlsPopupHandler::Activate()
{
	// Each later Find stands left of the &&, so one missing widget does not cut the remaining
	// lookups short.
	bool foundFlag = Find(myGui, "myTextInfo", myInfo) != nullptr;
	foundFlag = Find(myGui, "myTextReplace", myReplace) && foundFlag;
	foundFlag = Find(myGui, "myTextWith", myWith) && foundFlag;
	foundFlag = Find(myGui, "myTextOldKey", myOldKey) && foundFlag;
	foundFlag = Find(myGui, "myTextNewKey", myNewKey) && foundFlag;
	foundFlag = Find(myGui, "myButtonYes", myYes) && foundFlag;
	foundFlag = Find(myGui, "myButtonNo", myNo) && foundFlag;
	return foundFlag;
}

bool PL_OptionsControlsPopupHandler::Deactivate()
{
	if (myContext.mySaveProfile)
		(void)myContext.mySaveProfile();
	return true;
}

void PL_OptionsControlsPopupHandler::PrivAnswer(s32 anAnswer)
{
	// Stored before the dialog closes, so that anything the closing sets off can already read the
	// answer.
	myAnswer = anAnswer;
	if (myContext.myManager)
		(void)myContext.myManager->DeactivateGui(GetGuiId());
}

bool PL_OptionsControlsPopupHandler::HandleEvent(QG_Event& anEvent)
{
	if (PLP_UIHandler* ui = PLP_UIHandler::GetInstance())
	{
		if (ui->AreGuisInputBlocked())
			return true;
		ui->CaptureMouse();
	}
	// Enter and Escape count as answers only in an event with widget id 0 that is not an
	// activation.
	const bool noFocusFlag = anEvent.myWidgetId == 0;
	if (anEvent.myFlags & FLAG_ACTIVATED)
	{
		if (myYes && anEvent.myWidgetId == myYes->GetId())
			PrivAnswer(ANSWER_YES);
		else if (myNo && anEvent.myWidgetId == myNo->GetId())
			PrivAnswer(ANSWER_NO);
	}
	else if (noFocusFlag && (anEvent.myFlags & FLAG_ENTER))
		PrivAnswer(ANSWER_YES);
	else if (noFocusFlag && (anEvent.myFlags & FLAG_ESCAPE))
	{
		// The event is the caller's, so clearing the flag keeps Escape from being acted on again
		// further along.
		anEvent.myFlags &= ~FLAG_ESCAPE;
		PrivAnswer(ANSWER_NO);
	}
	return true;
}

s32 PL_OptionsControlsPopupHandler::TakeAnswer()
{
	const s32 answer = myAnswer;
	myAnswer = ANSWER_NONE;
	return answer;
}

void PL_OptionsControlsPopupHandler::SetKeyTexts(const char16_t* anOldName, const char16_t* aNewName)
{
	if (myOldKey)
		myOldKey->SetTextAndColor(anOldName ? anOldName : u"", myOldKey->GetTextColor());
	if (myNewKey)
		myNewKey->SetTextAndColor(aNewName ? aNewName : u"", myNewKey->GetTextColor());
}
