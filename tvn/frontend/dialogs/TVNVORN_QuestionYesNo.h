// TVNVORN_QuestionYesNo: the short yes/no question dialog
// ("TvN_QuestionYesNo") of the online screens. Questions queue up from
// several screens and show one at a time; each carries its listener and a
// value of the asker's own (pointer-sized; the dialog never reads it) that
// tells the listener which question it was.
//
// The screen set makes the one instance (GetInstance). A listener's
// destruction withdraws all its questions. The answered question is
// removed by identity after its listener ran, so a listener that withdraws
// or asks questions while answering keeps the others in their order.
// Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QG_Button;
class QG_TextLabel;
class QG_Widget;

class TVNVORN_QuestionYesNo : public QG_Handler
{
public:
	class QuestionListener
	{
	public:
		// Withdraws every question of this listener.
		virtual ~QuestionListener();
		// aAnswer: 1 yes, 0 no.
		virtual void OnQuestionResponse(s32 anAnswer, uintptr_t aUserValue) = 0;
		// Whether RemoveQuestions takes the question with aUserValue.
		virtual bool ShouldRemoveQuestion(uintptr_t /*aUserValue*/, s32 /*aCriterion*/) { return true; }
	};

	explicit TVNVORN_QuestionYesNo(QG_Manager* aManager);
	~TVNVORN_QuestionYesNo() override;

	static TVNVORN_QuestionYesNo* GetInstance() { return ourInstance; }

	// Queues the question and shows the dialog unless it is shown.
	void Ask(const char16_t* aText, QuestionListener* aListener, uintptr_t aUserValue, bool anEscapeCancelsFlag);
	// Hides the dialog (unanswered) and deletes aListener's questions that
	// its removal test takes; the others keep their order and show at the
	// next Ask.
	void RemoveQuestions(QuestionListener* aListener, s32 aCriterion);
	// Answers the front question (1 yes, 0 no).
	void Answer(s32 anAnswer);
	// Suspended (while a map loads or a match runs) the dialog is hidden
	// and questions only queue; resumed, the front question shows when
	// questions wait.
	void SetSuspended(bool aSuspendedFlag);
	bool IsSuspended() const { return mySuspendedFlag; }

	s32 GetQueuedCount() const { return s32(myQueue.size()); }
	// The front question's text and user value (tests).
	std::u16string GetFrontText() const;
	uintptr_t GetFrontUserValue() const;

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;

private:
	struct Question
	{
		QuestionListener* myListener;
		uintptr_t myUserValue;
		std::u16string myText;
		bool myYesNoFlag;
		bool myEscapeCancelsFlag;
	};

	void PrivWithdrawAll(const QuestionListener* aListener);
	void PrivHide();
	// Shows the front question unless suspended or nothing waits: over
	// every other GUI (a question asked, the dialog going on), or where its
	// GUI lies (the next question after an answer).
	void PrivShowOnTop();
	void PrivShowNext();

	bool myHasWidgetsFlag = false;
	bool mySuspendedFlag = false;
	QG_TextLabel* myQuestionLabel = nullptr;
	QG_Button* myYesButton = nullptr;
	QG_Button* myNoButton = nullptr;
	QG_Button* myOkButton = nullptr;
	QG_Widget* mySavedFocus = nullptr;
	std::vector<std::unique_ptr<Question>> myQueue;

	static TVNVORN_QuestionYesNo* ourInstance;
};
