// The question dialogs' queues: answers reach the front question's listener
// in order, a dying listener withdraws its questions, a listener that
// withdraws or asks while answering keeps the other questions in order, and
// the user value keeps a whole pointer.
#include "TVNVORN_GenericQuestion.h"
#include "TVNVORN_QuestionYesNo.h"

#include "QG_Factory.h"
#include "QG_Manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace
{
	class QuestionQueueTest : public ::testing::Test
	{
	protected:
		// The manager is built on the factory, so myFactory must stay declared before myManager:
		// members are constructed in that order and destroyed in reverse.
		QuestionQueueTest() : myManager(myFactory) {}
		QG_Factory myFactory;
		QG_Manager myManager;
	};

	struct GenericListener : TVNVORN_GenericQuestion::GenericQuestionListener
	{
		void OnQuestionResponse(s32 aKind) override { myAnswers.push_back(aKind); }
		// Both callbacks come for one answer, so myAnswers and myCookies fill in step and the same
		// index belongs to the same question.
		void OnQuestionResponseCookie(s32 /*aKind*/, uintptr_t aCookie) override { myCookies.push_back(aCookie); }
		std::vector<s32> myAnswers;
		std::vector<uintptr_t> myCookies;
	};

	struct YesNoListener : TVNVORN_QuestionYesNo::QuestionListener
	{
		void OnQuestionResponse(s32 anAnswer, uintptr_t aUserValue) override
		{
			myAnswers.emplace_back(anAnswer, aUserValue);
			// The hook runs after the answer is recorded and while Answer is still working, which
			// lets a test change the queue from inside the callback.
			if (myOnAnswer)
				myOnAnswer();
		}
		// Takes only the question whose user value equals the criterion, where the base class
		// would give up all of them.
		bool ShouldRemoveQuestion(uintptr_t aUserValue, s32 aCriterion) override { return aUserValue == uintptr_t(aCriterion); }
		std::vector<std::pair<s32, uintptr_t>> myAnswers;
		std::function<void()> myOnAnswer;
	};

	TEST_F(QuestionQueueTest, GenericQuestionsAreAnsweredOneAfterAnotherInTheOrderAsked)
	{
		TVNVORN_GenericQuestion dialog(&myManager, nullptr);
		EXPECT_EQ(&dialog, TVNVORN_GenericQuestion::GetInstance());
		GenericListener listener;
		// Needs more than 32 bits: cut to 32 it would come back as 0x12345678 and the cookie check
		// would fail.
		const uintptr_t pointer = uintptr_t(0x7fffabcd12345678ull);
		// The three numbers are the kinds of the left, middle and right button; 7 leaves a button
		// out. This one offers 2 and 3, the next only 0.
		dialog.Ask(u"first", u"one", "", 2, 7, 3, &listener, pointer, false);
		dialog.Ask(u"second", u"two", "", 7, 7, 0, &listener, 2, false);
		EXPECT_EQ(u"first", dialog.GetFrontHeadline());
		dialog.Answer(2);
		EXPECT_EQ(u"second", dialog.GetFrontHeadline());
		dialog.Answer(0);
		EXPECT_EQ(0, dialog.GetQueuedCount());
		EXPECT_EQ((std::vector<s32>{2, 0}), listener.myAnswers);
		EXPECT_EQ((std::vector<uintptr_t>{pointer, 2}), listener.myCookies);
		// Without listener an answer only removes the question.
		dialog.Ask(u"alone", u"", nullptr, 0, 7, 7, nullptr, 0, false);
		// The null listener is skipped, yet the question still leaves the queue.
		dialog.Answer(0);
		EXPECT_EQ(0, dialog.GetQueuedCount());
	}

	TEST_F(QuestionQueueTest, AGenericListenerThatDiesWithdrawsItsQuestionsOnly)
	{
		TVNVORN_GenericQuestion dialog(&myManager, nullptr);
		GenericListener stays;
		{
			// The dying listener's questions lie on both sides of the one that stays, so the
			// withdrawal has to take the front and the back and leave the middle.
			GenericListener dies;
			dialog.Ask(u"dies 1", u"", nullptr, 2, 7, 3, &dies, 0, false);
			dialog.Ask(u"stays", u"", nullptr, 2, 7, 3, &stays, 0, false);
			dialog.Ask(u"dies 2", u"", nullptr, 2, 7, 3, &dies, 0, false);
		}
		ASSERT_EQ(1, dialog.GetQueuedCount());
		EXPECT_EQ(u"stays", dialog.GetFrontHeadline());
		dialog.Answer(3);
		EXPECT_EQ(std::vector<s32>{3}, stays.myAnswers);
	}

	TEST_F(QuestionQueueTest, TheInstanceIsClearedWithTheDialogAndLateListenersAreHarmless)
	{
		// Declared outside the dialog's scope so that it outlives the dialog, with its question
		// still unanswered.
		auto listener = std::make_unique<GenericListener>();
		{
			TVNVORN_GenericQuestion dialog(&myManager, nullptr);
			dialog.Ask(u"q", u"", nullptr, 0, 7, 7, listener.get(), 0, false);
		}
		EXPECT_EQ(nullptr, TVNVORN_GenericQuestion::GetInstance());
		// The listener's destructor runs here with no instance left and must not reach for the
		// dead dialog.
		listener.reset();
	}

	TEST_F(QuestionQueueTest, YesNoQuestionsShowInOrderAndTheUserValueIsPointerSized)
	{
		TVNVORN_QuestionYesNo dialog(&myManager);
		YesNoListener listener;
		int record = 0;
		// A real address as user value, to show that it returns whole.
		const uintptr_t pointer = uintptr_t(&record);
		dialog.Ask(u"join the clan?", &listener, pointer, true);
		dialog.Ask(u"delete the profile?", &listener, 7, false);
		EXPECT_EQ(u"join the clan?", dialog.GetFrontText());
		dialog.Answer(1);
		EXPECT_EQ(u"delete the profile?", dialog.GetFrontText());
		dialog.Answer(0);
		ASSERT_EQ(2u, listener.myAnswers.size());
		EXPECT_EQ(std::make_pair(1, pointer), listener.myAnswers[0]);
		EXPECT_EQ(std::make_pair(0, uintptr_t(7)), listener.myAnswers[1]);
	}

	TEST_F(QuestionQueueTest, AYesNoListenerThatWithdrawsWhileAnsweringKeepsTheOthersInOrder)
	{
		TVNVORN_QuestionYesNo dialog(&myManager);
		YesNoListener asker;
		YesNoListener other;
		dialog.Ask(u"answered", &asker, 1, false);
		dialog.Ask(u"other A", &other, 10, false);
		dialog.Ask(u"withdrawn", &asker, 2, false);
		dialog.Ask(u"other B", &other, 11, false);
		// Withdrawing its second question while answering the first must not
		// drop another listener's question in place of the answered one.
		asker.myOnAnswer = [&] { dialog.RemoveQuestions(&asker, 2); };
		// The queue holds the values 1, 10, 2, 11. Answering 1 runs the hook, which removes 2 and
		// leaves 1, 10, 11; then Answer removes 1 itself, so 10 and 11 remain in the order asked.
		dialog.Answer(1);
		ASSERT_EQ(2, dialog.GetQueuedCount());
		EXPECT_EQ(u"other A", dialog.GetFrontText());
		dialog.Answer(0);
		EXPECT_EQ(u"other B", dialog.GetFrontText());
	}

	TEST_F(QuestionQueueTest, AYesNoListenerThatDiesWithdrawsAllItsQuestions)
	{
		TVNVORN_QuestionYesNo dialog(&myManager);
		YesNoListener stays;
		{
			// Its destruction removes "a" from the front and "c" from the back, so "b" moves up
			// without an answer being given.
			YesNoListener dies;
			dialog.Ask(u"a", &dies, 1, false);
			dialog.Ask(u"b", &stays, 2, false);
			dialog.Ask(u"c", &dies, 3, false);
		}
		ASSERT_EQ(1, dialog.GetQueuedCount());
		EXPECT_EQ(u"b", dialog.GetFrontText());
	}
}
