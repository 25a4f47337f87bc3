// The front end's screens on the demo's compiled GUI file: every screen
// handler of the set finds its widgets in its GUI (a missing widget would
// fail its activation), and the two question dialogs find theirs.
#include "PL_FrontEndTestSupport.h"

#include "TVNVORN_GenericQuestion.h"
#include "TVNVORN_QuestionYesNo.h"

#include <string>

namespace
{
	TEST_F(PL_FrontEndTest, EveryScreensGuiIsInTheFileAndActivatesWithTheWidgetsItLooksUp)
	{
		PL_GlobalGui& screens = MakeScreens("", "");
		ASSERT_GT(screens.GetHandlerCount(), 0);
		for (s32 i = 0; i < screens.GetHandlerCount(); ++i)
		{
			const s32 id = screens.GetHandlerAt(i)->GetGuiId();
			QG_Gui* gui = myManager->GetGuiById(id);
			ASSERT_NE(nullptr, gui) << "row " << i << ": its GUI is missing from gui/frontend.zadiv";
			const std::string name = gui->myName.GetText();
			// The error dialog shows the error list's current entry and
			// closes without one.
			if (name == "TvN_GenericErrorDialog")
			{
				ASSERT_TRUE(PLCO_OptionList::AddItem(u"an error", &myErrors, 3));
			}
			myLog.Clear();
			EXPECT_TRUE(myManager->ActivateGui(id, QG_Event::NoGuiId())) << name << "\n" << myLog.Joined();
			EXPECT_TRUE(myManager->FindActiveGui(id)) << name;
			EXPECT_EQ(0, myLog.CountContaining("Failed to find widget")) << name << "\n" << myLog.Joined();
			(void)myManager->DeactivateAllGuis();
			PLCO_OptionList::Clear(&myErrors);
		}

		// The question dialogs show when asked.
		screens.GetQuestions()->Ask(u"headline", u"message", "gui/skins/demo.tga", 2, 7, 3, nullptr, 0, false);
		EXPECT_TRUE(IsActive("TvN_GenericQuestionDialog")) << myLog.Joined();
		screens.GetYesNoQuestions()->Ask(u"yes or no?", nullptr, 0, true);
		EXPECT_TRUE(IsActive("TvN_QuestionYesNo")) << myLog.Joined();
		EXPECT_EQ(0, myLog.CountContaining("Failed to find widget")) << myLog.Joined();
	}
}
