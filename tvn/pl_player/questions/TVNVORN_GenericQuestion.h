// TVNVORN_GenericQuestion: the one modal question dialog
// ("TvN_GenericQuestionDialog"). Any screen or service queues a question
// with a headline, a message, an optional icon and up to three buttons and
// is told which button the user chose. Questions are shown one at a time,
// oldest first; while suspended, asking only queues.
//
// The screen set makes the one instance (GetInstance, null before and
// after). A listener withdraws its own waiting questions when it is
// destroyed, so no answer reaches a deleted screen.
//
// Button kinds: 0 Ok, 1 Cancel, 2 Yes, 3 No, 4 Accept, 5 Decline, 6 Save,
// 7 no button (hidden), 9 Later, 10 Forums, 11 Join; 12 is the Escape
// answer of questions asked with the Escape flag. Enter answers Ok, else
// Yes, Accept or Save; Escape answers 12 with the flag, else Cancel, No or
// Decline, whichever a button has. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Ice;
class QG_Button;
class QG_TextLabel;
class QG_Widget;

class TVNVORN_GenericQuestion : public QG_Handler
{
public:
	enum Kind : s32
	{
		KIND_OK = 0,
		KIND_CANCEL = 1,
		KIND_YES = 2,
		KIND_NO = 3,
		KIND_ACCEPT = 4,
		KIND_DECLINE = 5,
		KIND_SAVE = 6,
		KIND_NONE = 7,
		KIND_LATER = 9,
		KIND_FORUMS = 10,
		KIND_JOIN = 11,
		KIND_ESCAPE = 12,
	};

	class GenericQuestionListener
	{
	public:
		// Withdraws this listener's waiting questions.
		virtual ~GenericQuestionListener();
		virtual void OnQuestionResponse(s32 aKind) = 0;
		virtual void OnQuestionResponseCookie(s32 /*aKind*/, uintptr_t /*aCookie*/) {}
		virtual bool OnQuestionHook() { return true; }
	};

	// aTextData: the captions' text data ("myQuestionDialog.buttonOk", ...);
	// may be null (empty captions).
	TVNVORN_GenericQuestion(QG_Manager* aManager, const Ice* aTextData);
	// Clears the queue and the process-wide pointer.
	~TVNVORN_GenericQuestion() override;

	static TVNVORN_GenericQuestion* GetInstance() { return ourInstance; }

	// Queues a copy of the question; shows the dialog unless suspended or
	// already shown. A null text is empty.
	void Ask(const char16_t* aHeadline, const char16_t* aMessage, const char* anIcon, s32 aLeftKind, s32 aMiddleKind,
		s32 aRightKind, GenericQuestionListener* aListener, uintptr_t aCookie, bool anEscapeFlag);
	// The same with the texts of the game text's entry
	// "myPopupBoxes.<aPopupBox>" (its "myHeadline", "myDescription" and raw
	// "myIcon"); a missing entry asks with empty texts (logged).
	void AskPopupBox(const Ice* aGameText, const char* aPopupBox, s32 aLeftKind, s32 aMiddleKind, s32 aRightKind,
		GenericQuestionListener* aListener, uintptr_t aCookie, bool anEscapeFlag);
	// Hides the dialog when shown and deletes every queued question.
	void Clear();
	// Deletes aListener's queued questions without answering them; the
	// shown one goes too (the next one shows).
	void Withdraw(const GenericQuestionListener* aListener);

	// While suspended, asking only queues. Ending the suspension shows the
	// front question.
	void SetSuspended(bool aSuspendedFlag);
	bool IsSuspended() const { return mySuspendedFlag; }

	// Answers the front question with aKind (as its button would).
	void Answer(s32 aKind);

	s32 GetQueuedCount() const { return s32(myQueue.size()); }
	// The front question's texts and kinds (tests); empty / 7 without one.
	std::u16string GetFrontHeadline() const;
	std::u16string GetFrontMessage() const;
	s32 GetFrontKind(s32 aButton) const;

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;

private:
	struct Question
	{
		std::u16string myHeadline;
		std::u16string myMessage;
		std::string myIcon;
		s32 myKinds[3];
		GenericQuestionListener* myListener;
		uintptr_t myCookie;
		bool myEscapeFlag;
	};

	bool PrivLookUpWidgets();
	void PrivShowIfIdle();
	const char16_t* PrivCaption(s32 aKind);
	s32 PrivEnterAnswer(const Question& aQuestion) const;
	s32 PrivEscapeAnswer(const Question& aQuestion) const;

	QG_Widget* myIconPlate = nullptr;
	QG_TextLabel* myHeadlineLabel = nullptr;
	QG_TextLabel* myMessageLabel = nullptr;
	QG_Button* myButtons[3] = {};
	QG_Widget* mySavedFocus = nullptr;
	const Ice* myTextData;
	bool myHasWidgetsFlag = false;
	bool mySuspendedFlag = false;
	std::vector<std::unique_ptr<Question>> myQueue;

	static TVNVORN_GenericQuestion* ourInstance;
};
