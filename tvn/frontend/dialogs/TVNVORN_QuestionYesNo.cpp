/*
 * Queues yes/no questions and shows the front one in a single GUI. Ask appends a question and
 * brings the GUI up; a button press or Escape reaches HandleEvent, which passes 1 or 0 to Answer.
 * Answer calls the listener, removes the question, hides the GUI and activates it again for the
 * next one. Only Activate writes the question's text into the label, so a new front question needs
 * a hide and a fresh activation to be seen. While suspended, questions still queue but nothing is
 * shown.
 */
#include "TVNVORN_QuestionYesNo.h"

#include "PL_FrontEndWidgets.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"

#include <algorithm>

TVNVORN_QuestionYesNo* TVNVORN_QuestionYesNo::ourInstance = nullptr;

TVNVORN_QuestionYesNo::QuestionListener::~QuestionListener()
{
	// A listener may outlive the dialog, whose destructor clears ourInstance; there is then no
	// queue left to withdraw from.
	if (ourInstance)
		ourInstance->PrivWithdrawAll(this);
}

TVNVORN_QuestionYesNo::TVNVORN_QuestionYesNo(QG_Manager* aManager) : QG_Handler(aManager, "TvN_QuestionYesNo")
{
	myQueue.reserve(8);
	ourInstance = this;
}

TVNVORN_QuestionYesNo::~TVNVORN_QuestionYesNo()
{
	if (ourInstance == this)
		ourInstance = nullptr;
}

void TVNVORN_QuestionYesNo::Ask(const char16_t* aText, QuestionListener* aListener, uintptr_t aUserValue, bool anEscapeCancelsFlag)
{
	// A null text is stored as an empty one. Each Question has its own heap block, so its address
	// stays the same when the vector grows, which Answer needs.
	myQueue.push_back(std::make_unique<Question>(Question{aListener, aUserValue, aText ? aText : u"", true, anEscapeCancelsFlag}));
	PrivShowOnTop();
}

void TVNVORN_QuestionYesNo::PrivShowOnTop()
{
	if (!myManager || mySuspendedFlag || myQueue.empty())
		return;
	// When the GUI is already active, the new question went behind the front one, so the shown
	// text still holds and raising is enough.
	if (!myManager->FindActiveGui(myGuiId))
		(void)myManager->ActivateGui(myGuiId, QG_Event::NoGuiId());
	// Over the GUIs of the files loaded after the front end's (the online
	// screens' full-screen background among them), as the generic question.
	(void)myManager->RaiseGui(myGuiId);
}

void TVNVORN_QuestionYesNo::SetSuspended(bool aSuspendedFlag)
{
	if (aSuspendedFlag == mySuspendedFlag)
		return;
	mySuspendedFlag = aSuspendedFlag;
	if (aSuspendedFlag)
		PrivHide();
	else
		PrivShowOnTop();
}

void TVNVORN_QuestionYesNo::PrivShowNext()
{
	if (!myQueue.empty() && myManager && !mySuspendedFlag)
		(void)myManager->ActivateGui(myGuiId, QG_Event::NoGuiId());
}

void TVNVORN_QuestionYesNo::PrivHide()
{
	if (!myManager || !myManager->FindActiveGui(myGuiId))
		return;
	if (myGui)
		for (s32 i = 0; i < myGui->GetWidgetCount(); ++i)
			if (myManager->IsFocusWidget(myGui->GetWidgetAt(i)))
				myManager->DropFocus(myGui->GetWidgetAt(i));
	(void)myManager->DeactivateGui(myGuiId);
}

void TVNVORN_QuestionYesNo::RemoveQuestions(QuestionListener* aListener, s32 aCriterion)
{
	// Hides even if no question matches, and does not show the rest itself. Called from inside
	// OnQuestionResponse, the rest show anyway, because Answer ends with PrivShowNext.
	PrivHide();
	std::erase_if(myQueue, [aListener, aCriterion](const std::unique_ptr<Question>& aQuestion) {
		return aQuestion->myListener == aListener && aListener->ShouldRemoveQuestion(aQuestion->myUserValue, aCriterion);
	});
}

void TVNVORN_QuestionYesNo::PrivWithdrawAll(const QuestionListener* aListener)
{
	// Taken before the erase, which changes the front. Questions withdrawn from further back leave
	// the display as it is.
	const bool frontFlag = !myQueue.empty() && myQueue.front()->myListener == aListener;
	// Does not ask ShouldRemoveQuestion: this runs from the listener's base destructor, when the
	// derived part is already gone.
	std::erase_if(myQueue, [aListener](const std::unique_ptr<Question>& aQuestion) { return aQuestion->myListener == aListener; });
	if (!frontFlag)
		return;
	PrivHide();
	PrivShowNext();
}

void TVNVORN_QuestionYesNo::Answer(s32 anAnswer)
{
	if (myQueue.empty())
		return;
	// The answered question stays in the queue while its listener runs and
	// is then removed by identity: the listener may withdraw or ask.
	const Question* answered = myQueue.front().get();
	if (answered->myListener)
		answered->myListener->OnQuestionResponse(anAnswer, answered->myUserValue);
	// Compares addresses only, so it does not read the answered question, which the listener may
	// have withdrawn and freed.
	std::erase_if(myQueue, [answered](const std::unique_ptr<Question>& aQuestion) { return aQuestion.get() == answered; });
	PrivHide();
	PrivShowNext();
}

std::u16string TVNVORN_QuestionYesNo::GetFrontText() const
{
	return myQueue.empty() ? std::u16string() : myQueue.front()->myText;
}

uintptr_t TVNVORN_QuestionYesNo::GetFrontUserValue() const
{
	return myQueue.empty() ? 0 : myQueue.front()->myUserValue;
}

bool TVNVORN_QuestionYesNo::Activate()
{
	if (!myHasWidgetsFlag)
	{
		if (!PL_FrontEndWidgets::Find(myGui, "myQuestionLabel", myQuestionLabel) ||
			!PL_FrontEndWidgets::Find(myGui, "myYesButton", myYesButton) ||
			!PL_FrontEndWidgets::Find(myGui, "myNoButton", myNoButton) ||
			!PL_FrontEndWidgets::Find(myGui, "myOkButton", myOkButton))
			return false;
		myHasWidgetsFlag = true;
	}
	// Refuses to open without a question, since the lines below read the front one.
	if (myQueue.empty())
		return false;
	myQuestionLabel->SetTextAndColor(myQueue.front()->myText.c_str(), myQuestionLabel->GetTextColor());
	myYesButton->SetState(PL_FrontEndWidgets::STATE_NORMAL);
	myNoButton->SetState(PL_FrontEndWidgets::STATE_NORMAL);
	myOkButton->SetState(PL_FrontEndWidgets::STATE_HIDDEN);
	myManager->CloseContextMenus();
	mySavedFocus = myManager->myFocusWidget;
	if (mySavedFocus)
		myManager->DropFocus(mySavedFocus);
	return true;
}

bool TVNVORN_QuestionYesNo::Deactivate()
{
	// Gives the focus back to the widget that had it when the dialog opened.
	if (mySavedFocus && !myManager->IsFocusWidget(mySavedFocus))
		(void)myManager->SetFocusWidget(mySavedFocus);
	mySavedFocus = nullptr;
	return true;
}

bool TVNVORN_QuestionYesNo::HandleEvent(QG_Event& anEvent)
{
	if (!myHasWidgetsFlag || myQueue.empty())
		return true;
	if (anEvent.myFlags & PL_FrontEndWidgets::FLAG_ACTIVATED)
	{
		// Both Yes and OK answer 1, although Activate keeps the OK button hidden.
		if (anEvent.myWidgetId == myYesButton->GetId() || anEvent.myWidgetId == myOkButton->GetId())
			Answer(1);
		else if (anEvent.myWidgetId == myNoButton->GetId())
			Answer(0);
	}
	else if ((anEvent.myFlags & PL_FrontEndWidgets::FLAG_ESCAPE) && myQueue.front()->myEscapeCancelsFlag)
	{
		// The event is passed by reference, so the caller sees the Escape as used up.
		anEvent.myFlags &= ~PL_FrontEndWidgets::FLAG_ESCAPE;
		Answer(0);
	}
	return true;
}
