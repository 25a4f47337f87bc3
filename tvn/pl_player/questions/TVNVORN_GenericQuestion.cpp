/*
 * Keeps a queue of questions and shows the front one in a single dialog with up to three buttons.
 * Ask appends a question and PrivShowIfIdle opens the dialog if none is active; Activate then
 * fills the widgets from the front of the queue. HandleEvent turns a click or key into an answer
 * kind, and Answer tells the listener, removes the question and opens the next. Listeners are held
 * as raw pointers, and their destructor withdraws their questions through the shared instance.
 */
#include "TVNVORN_GenericQuestion.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"
#include "QG_Widget.h"

#include <algorithm>

// Set by the constructor and cleared by the destructor only if it still points at that object.
TVNVORN_GenericQuestion* TVNVORN_GenericQuestion::ourInstance = nullptr;

namespace
{
	const char* const locQuestionGui = "TvN_GenericQuestionDialog";
	const char* const locButtonNames[3] = {"myButton_Left", "myButton_Middle", "myButton_Right"};

	// Kinds without a key give null, which PrivCaption turns into an empty caption.
	const char* locCaptionKey(s32 aKind)
	{
		switch (aKind)
		{
		case TVNVORN_GenericQuestion::KIND_OK: return "myQuestionDialog.buttonOk";
		case TVNVORN_GenericQuestion::KIND_CANCEL: return "myQuestionDialog.buttonCancel";
		case TVNVORN_GenericQuestion::KIND_YES: return "myQuestionDialog.buttonYes";
		case TVNVORN_GenericQuestion::KIND_NO: return "myQuestionDialog.buttonNo";
		case TVNVORN_GenericQuestion::KIND_ACCEPT: return "myQuestionDialog.buttonAccept";
		case TVNVORN_GenericQuestion::KIND_DECLINE: return "myQuestionDialog.buttonDecline";
		case TVNVORN_GenericQuestion::KIND_SAVE: return "myQuestionDialog.buttonSave";
		case TVNVORN_GenericQuestion::KIND_LATER: return "myQuestionDialog.buttonLater";
		case TVNVORN_GenericQuestion::KIND_FORUMS: return "myQuestionDialog.buttonForums";
		case TVNVORN_GenericQuestion::KIND_JOIN: return "myQuestionDialog.buttonJoin";
		default: return nullptr;
		}
	}

	constexpr u32 locFlagActivated = 0x20000;
	constexpr u32 locFlagEscape = 0x100000;
	constexpr u32 locFlagEnter = 0x200000;

	// The widget named aName of class T on aGui into aWidgetOut; null (logged)
	// when missing or of another class.
	template <class T>
	T* locFind(QG_Gui* aGui, const char* aName, T*& aWidgetOut)
	{
		QG_Widget* widget = aGui ? aGui->GetBaseWidget(aName, true) : nullptr;
		aWidgetOut = dynamic_cast<T*>(widget);
		if (!aWidgetOut)
			QC_ERROR("Failed to find widget '%s'", aName);
		return aWidgetOut;
	}

	bool locHasKind(const s32 (&someKinds)[3], s32 aKind)
	{
		return std::find(std::begin(someKinds), std::end(someKinds), aKind) != std::end(someKinds);
	}
}

TVNVORN_GenericQuestion::GenericQuestionListener::~GenericQuestionListener()
{
	// Removes the dying listener's questions so that no later answer calls it. Withdraw only
	// compares the pointer, so it is fine that the derived part is already destroyed here.
	if (ourInstance)
		ourInstance->Withdraw(this);
}

TVNVORN_GenericQuestion::TVNVORN_GenericQuestion(QG_Manager* aManager, const Ice* aTextData)
	: QG_Handler(aManager, locQuestionGui)
	, myTextData(aTextData)
{
	ourInstance = this;
}

TVNVORN_GenericQuestion::~TVNVORN_GenericQuestion()
{
	// Questions still waiting are dropped without an answer to their listeners.
	Clear();
	if (ourInstance == this)
		ourInstance = nullptr;
}

// Texts are copied, with null becoming empty. The listener is not owned and may be null, in which
// case the answer just closes the question.
void TVNVORN_GenericQuestion::Ask(const char16_t* aHeadline, const char16_t* aMessage, const char* anIcon, s32 aLeftKind,
	s32 aMiddleKind, s32 aRightKind, GenericQuestionListener* aListener, uintptr_t aCookie, bool anEscapeFlag)
{
	auto question = std::make_unique<Question>();
	question->myHeadline = aHeadline ? aHeadline : u"";
	question->myMessage = aMessage ? aMessage : u"";
	question->myIcon = anIcon ? anIcon : "";
	question->myKinds[0] = aLeftKind;
	question->myKinds[1] = aMiddleKind;
	question->myKinds[2] = aRightKind;
	question->myListener = aListener;
	question->myCookie = aCookie;
	question->myEscapeFlag = anEscapeFlag;
	// The question has to be queued before the dialog opens, because Activate reads it from the
	// front.
	myQueue.push_back(std::move(question));
	PrivShowIfIdle();
}

// A missing popup box does not stop the question: it is queued with empty texts and no icon, with
// its buttons and listener unchanged.
void TVNVORN_GenericQuestion::AskPopupBox(const Ice* aGameText, const char* aPopupBox, s32 aLeftKind, s32 aMiddleKind,
	s32 aRightKind, GenericQuestionListener* aListener, uintptr_t aCookie, bool anEscapeFlag)
{
	const Ice* boxes = Ice::GetMember(aGameText, "myPopupBoxes", Ice::FAIL_LOG);
	const Ice* box = boxes ? Ice::GetMember(boxes, aPopupBox, Ice::FAIL_LOG) : nullptr;
	Ask(box ? Ice::GetMemberValueLocString(box, "myHeadline", Ice::FAIL_LOG) : nullptr,
		box ? Ice::GetMemberValueLocString(box, "myDescription", Ice::FAIL_LOG) : nullptr,
		box ? Ice::GetMemberValue(box, "myIcon", Ice::FAIL_SILENT) : nullptr, aLeftKind, aMiddleKind, aRightKind, aListener,
		aCookie, anEscapeFlag);
}

void TVNVORN_GenericQuestion::Clear()
{
	if (myManager && myManager->FindActiveGui(myGuiId))
		(void)myManager->DeactivateGui(myGuiId);
	myQueue.clear();
}

void TVNVORN_GenericQuestion::Withdraw(const GenericQuestionListener* aListener)
{
	if (!aListener || myQueue.empty())
		return;
	// Noted before the erase, as afterwards the front is a different question. Withdrawing one
	// that merely waits leaves the dialog alone.
	const bool frontFlag = myQueue.front()->myListener == aListener;
	std::erase_if(myQueue, [aListener](const std::unique_ptr<Question>& aQuestion) { return aQuestion->myListener == aListener; });
	if (!frontFlag || !myManager || !myManager->FindActiveGui(myGuiId))
		return;
	// The shown question is gone: show the next one, or nothing.
	(void)myManager->DeactivateGui(myGuiId);
	PrivShowIfIdle();
}

// Suspending does not close a dialog already shown; it only holds back further ones until the flag
// is lifted.
void TVNVORN_GenericQuestion::SetSuspended(bool aSuspendedFlag)
{
	mySuspendedFlag = aSuspendedFlag;
	if (!aSuspendedFlag)
		PrivShowIfIdle();
}

void TVNVORN_GenericQuestion::PrivShowIfIdle()
{
	if (mySuspendedFlag || myQueue.empty() || !myManager || myManager->FindActiveGui(myGuiId))
		return;
	// The dialog lies over every screen, the in-game ones of the GUI file
	// loaded after its own too.
	(void)myManager->RaiseGui(myGuiId);
	(void)myManager->ActivateGui(myGuiId, QG_Event::NoGuiId());
}

void TVNVORN_GenericQuestion::Answer(s32 aKind)
{
	if (myQueue.empty())
		return;
	// The answered question is held until its listener returned: a listener
	// may ask or withdraw questions there.
	Question* answered = myQueue.front().get();
	// Copied out before the callbacks, since the listener may withdraw the question and so destroy
	// it.
	GenericQuestionListener* listener = answered->myListener;
	const uintptr_t cookie = answered->myCookie;
	if (listener)
	{
		listener->OnQuestionResponse(aKind);
		// The second callback comes only if the question is still queued. A listener that
		// withdraws itself or is destroyed in the first callback has its questions erased, so its
		// pointer is not used again.
		if (std::any_of(myQueue.begin(), myQueue.end(), [answered](const auto& aQuestion) { return aQuestion.get() == answered; }))
			listener->OnQuestionResponseCookie(aKind, cookie);
	}
	// Looked up by address instead of popping the front: if the callback already removed the
	// question, a pop would drop the next one unanswered.
	std::erase_if(myQueue, [answered](const std::unique_ptr<Question>& aQuestion) { return aQuestion.get() == answered; });
	// While the dialog is still active, an Ask from a callback only queues. Closing it here lets
	// the next question open with its own texts and buttons.
	if (myManager && myManager->FindActiveGui(myGuiId))
		(void)myManager->DeactivateGui(myGuiId);
	PrivShowIfIdle();
}

std::u16string TVNVORN_GenericQuestion::GetFrontHeadline() const
{
	return myQueue.empty() ? std::u16string() : myQueue.front()->myHeadline;
}

std::u16string TVNVORN_GenericQuestion::GetFrontMessage() const
{
	return myQueue.empty() ? std::u16string() : myQueue.front()->myMessage;
}

// Buttons are 0 to 2 from left to right; another index or an empty queue gives KIND_NONE.
s32 TVNVORN_GenericQuestion::GetFrontKind(s32 aButton) const
{
	if (myQueue.empty() || aButton < 0 || aButton > 2)
		return KIND_NONE;
	return myQueue.front()->myKinds[aButton];
}

bool TVNVORN_GenericQuestion::PrivLookUpWidgets()
{
	// The flag is set only once all six widgets are found, so a failed lookup is tried again on
	// the next activation.
	if (myHasWidgetsFlag)
		return true;
	if (!locFind(myGui, "myPlate_Icon", myIconPlate) ||
		!locFind(myGui, "myTextLabel_Headline", myHeadlineLabel) ||
		!locFind(myGui, "myTextLabel_Message", myMessageLabel))
		return false;
	for (s32 i = 0; i < 3; ++i)
		if (!locFind(myGui, locButtonNames[i], myButtons[i]))
			return false;
	myHasWidgetsFlag = true;
	return true;
}

const char16_t* TVNVORN_GenericQuestion::PrivCaption(s32 aKind)
{
	const char* key = locCaptionKey(aKind);
	const char16_t* caption = key && myTextData ? Ice::GetMemberValueLocString(myTextData, key, Ice::FAIL_SILENT) : nullptr;
	return caption ? caption : u"";
}

// Returning false refuses the activation: on a missing widget, an empty queue or while suspended.
bool TVNVORN_GenericQuestion::Activate()
{
	if (!PrivLookUpWidgets())
		return false;
	if (myQueue.empty())
		return false;
	const Question& question = *myQueue.front();
	// The widgets keep their state from the previous question, so all are hidden first and only
	// the needed ones come back. Kinds of Yes, none and No show the left and right buttons and
	// leave the middle one hidden.
	myIconPlate->SetState(QG_Widget::STATE_HIDDEN);
	for (QG_Button* button : myButtons)
		button->SetState(QG_Widget::STATE_HIDDEN);
	myHeadlineLabel->SetTextAndColor(question.myHeadline.c_str(), myHeadlineLabel->GetTextColor());
	myMessageLabel->SetTextAndColor(question.myMessage.c_str(), myMessageLabel->GetTextColor());
	if (!question.myIcon.empty())
	{
		myIconPlate->SetState(QG_Widget::STATE_NORMAL);
		(void)myIconPlate->SetImage(question.myIcon.c_str());
	}
	for (s32 i = 0; i < 3; ++i)
	{
		if (question.myKinds[i] == KIND_NONE)
			continue;
		myButtons[i]->SetState(QG_Widget::STATE_NORMAL);
		myButtons[i]->SetText(PrivCaption(question.myKinds[i]));
	}
	// Suspended: the question waits, the dialog stays hidden.
	if (mySuspendedFlag)
		return false;
	myManager->CloseContextMenus();
	// Focus is taken only after the last refusal above, so a refused activation leaves it where it
	// was. Deactivate gives it back.
	mySavedFocus = myManager->myFocusWidget;
	if (mySavedFocus)
		myManager->DropFocus(mySavedFocus);
	return true;
}

bool TVNVORN_GenericQuestion::Deactivate()
{
	if (mySavedFocus && !myManager->IsFocusWidget(mySavedFocus))
		(void)myManager->SetFocusWidget(mySavedFocus);
	mySavedFocus = nullptr;
	return true;
}

s32 TVNVORN_GenericQuestion::PrivEnterAnswer(const Question& aQuestion) const
{
	// The order of this list decides, not the button's place: with Save on the left and OK on the
	// right, Enter answers OK. Without any of the four the result is -1 and the key does nothing.
	for (s32 kind : {KIND_OK, KIND_YES, KIND_ACCEPT, KIND_SAVE})
		if (locHasKind(aQuestion.myKinds, kind))
			return kind;
	return -1;
}

s32 TVNVORN_GenericQuestion::PrivEscapeAnswer(const Question& aQuestion) const
{
	// The escape flag wins over the buttons, so even a question with a Cancel button then gets
	// KIND_ESCAPE.
	if (aQuestion.myEscapeFlag)
		return KIND_ESCAPE;
	for (s32 kind : {KIND_CANCEL, KIND_NO, KIND_DECLINE})
		if (locHasKind(aQuestion.myKinds, kind))
			return kind;
	return -1;
}

bool TVNVORN_GenericQuestion::HandleEvent(QG_Event& anEvent)
{
	if (myQueue.empty() || !myHasWidgetsFlag)
		return true;
	const Question& question = *myQueue.front();
	s32 answer = -1;
	// A click is tested before the keys. If it hits no button in use, the answer stays -1 and the
	// dialog remains open.
	if (anEvent.myFlags & locFlagActivated)
	{
		for (s32 i = 0; i < 3; ++i)
			if (anEvent.myWidgetId == myButtons[i]->GetId() && question.myKinds[i] != KIND_NONE)
				answer = question.myKinds[i];
	}
	else if (anEvent.myFlags & locFlagEnter)
		answer = PrivEnterAnswer(question);
	else if (anEvent.myFlags & locFlagEscape)
		answer = PrivEscapeAnswer(question);
	if (answer < 0)
		return true;
	// The key is taken: no widget of the dialog acts on it too.
	anEvent.myFlags &= ~(locFlagEnter | locFlagEscape);
	// Answer destroys the question referenced above, so nothing may read that reference after this
	// call.
	Answer(answer);
	return true;
}
