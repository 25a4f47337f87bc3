// The generic question dialog on the demo's GUI: the buttons a question's
// kinds show with their captions, what Enter and Escape answer, the Escape
// flag's answer, and a question asked while suspended shown only when the
// suspension ends.
#include "PL_FrontEndTestSupport.h"

#include "PL_FrontEndWidgets.h"
#include "QG_Button.h"
#include "TVNVORN_GenericQuestion.h"
#include "TVNVORN_QuestionYesNo.h"

#include <string>
#include <vector>

namespace
{
	struct Listener : TVNVORN_GenericQuestion::GenericQuestionListener
	{
		void OnQuestionResponse(s32 aKind) override { myAnswers.push_back(aKind); }
		std::vector<s32> myAnswers;
	};

	TEST_F(PL_FrontEndTest, AQuestionsKindsChooseItsButtonsAndWhatEnterAndEscapeAnswer)
	{
		PL_GlobalGui& screens = MakeScreens("", "");
		TVNVORN_GenericQuestion& dialog = *screens.GetQuestions();
		QG_Gui* gui = myManager->GetGuiById(s32(QC_HashString("TvN_GenericQuestionDialog")));
		ASSERT_NE(nullptr, gui);
		const char* const buttons[3] = {"myButton_Left", "myButton_Middle", "myButton_Right"};
		struct Case
		{
			s32 myKinds[3];
			bool myEscapeFlag;
			const char16_t* myCaptions[3]; // null: hidden
			s32 myEnter;                   // -1: nothing
			s32 myEscape;
		};
		const Case cases[] = {
			{{7, 7, 0}, false, {nullptr, nullptr, u"OK"}, 0, -1},
			{{2, 7, 3}, false, {u"Yes", nullptr, u"No"}, 2, 3},
			{{10, 11, 1}, false, {u"Forums", u"Join", u"Cancel"}, -1, 1},
			{{4, 5, 6}, false, {u"Accept", u"Decline", u"Save"}, 4, 5},
			{{2, 7, 3}, true, {u"Yes", nullptr, u"No"}, 2, 12},
		};
		for (const Case& c : cases)
		{
			for (const u32 key : {PL_FrontEndWidgets::FLAG_ENTER, PL_FrontEndWidgets::FLAG_ESCAPE})
			{
				Listener listener;
				dialog.Ask(u"headline", u"message", nullptr, c.myKinds[0], c.myKinds[1], c.myKinds[2], &listener, 0,
					c.myEscapeFlag);
				ASSERT_TRUE(IsActive("TvN_GenericQuestionDialog"));
				for (s32 i = 0; i < 3; ++i)
				{
					QG_Button* button = gui->GetWidget<QG_Button>(buttons[i], true);
					ASSERT_NE(nullptr, button);
					if (!c.myCaptions[i])
						EXPECT_EQ(PL_FrontEndWidgets::STATE_HIDDEN, button->GetState()) << c.myKinds[i];
					else
					{
						EXPECT_EQ(PL_FrontEndWidgets::STATE_NORMAL, button->GetState()) << c.myKinds[i];
						EXPECT_EQ(std::u16string(c.myCaptions[i]), button->GetText()) << c.myKinds[i];
					}
				}
				Send("TvN_GenericQuestionDialog", nullptr, key);
				const s32 expected = key == PL_FrontEndWidgets::FLAG_ENTER ? c.myEnter : c.myEscape;
				if (expected < 0)
				{
					EXPECT_TRUE(listener.myAnswers.empty());
					EXPECT_EQ(1, dialog.GetQueuedCount());
					dialog.Clear();
				}
				else
					EXPECT_EQ(std::vector<s32>{expected}, listener.myAnswers);
				EXPECT_FALSE(IsActive("TvN_GenericQuestionDialog"));
			}
		}
	}

	TEST_F(PL_FrontEndTest, AQuestionAskedWhileSuspendedShowsWhenTheSuspensionEnds)
	{
		PL_GlobalGui& screens = MakeScreens("", "");
		TVNVORN_GenericQuestion& dialog = *screens.GetQuestions();
		Listener listener;
		dialog.SetSuspended(true);
		dialog.Ask(u"later", u"", nullptr, 7, 7, 0, &listener, 0, false);
		EXPECT_FALSE(IsActive("TvN_GenericQuestionDialog"));
		dialog.SetSuspended(false);
		EXPECT_TRUE(IsActive("TvN_GenericQuestionDialog"));
		Send("TvN_GenericQuestionDialog", "myButton_Right", PL_FrontEndWidgets::FLAG_ACTIVATED);
		EXPECT_EQ(std::vector<s32>{0}, listener.myAnswers);
	}

	struct YesNoAnswers : TVNVORN_QuestionYesNo::QuestionListener
	{
		void OnQuestionResponse(s32 anAnswer, uintptr_t) override { myAnswers.push_back(anAnswer); }
		std::vector<s32> myAnswers;
	};

	// A yes/no question shows over the GUIs loaded after its own (a page
	// that covers the screen): drawn last and the first to take the pointer,
	// also when it was still shown for an earlier question.
	TEST_F(PL_FrontEndTest, AYesNoQuestionShowsOverTheGuisLoadedAfterItsOwn)
	{
		MakeScreens("", "");
		TVNVORN_QuestionYesNo* dialog = TVNVORN_QuestionYesNo::GetInstance();
		ASSERT_NE(nullptr, dialog);
		const auto topmost = [this] {
			for (s32 at = myManager->GetGuiCount() - 1; at >= 0; --at)
				if (myManager->GetGuiAt(at)->myActiveFlag)
					return myManager->GetGuiAt(at)->myId;
			return s32(-1);
		};
		YesNoAnswers listener;
		ASSERT_TRUE(Activate("Wireless"));
		ASSERT_EQ(Id("Wireless"), topmost());
		dialog->Ask(u"take the clan off the list?", &listener, 0, true);
		EXPECT_TRUE(IsActive("TvN_QuestionYesNo"));
		EXPECT_EQ(Id("TvN_QuestionYesNo"), topmost());
		// A page raised over the question still shown: the next question
		// comes back on top.
		ASSERT_TRUE(Activate("Credits"));
		ASSERT_TRUE(myManager->RaiseGui(Id("Credits")));
		ASSERT_EQ(Id("Credits"), topmost());
		dialog->Ask(u"leave the clan?", &listener, 0, true);
		EXPECT_EQ(Id("TvN_QuestionYesNo"), topmost());
		dialog->Answer(1);
		dialog->Answer(0);
		EXPECT_EQ((std::vector<s32>{1, 0}), listener.myAnswers);
	}
}
