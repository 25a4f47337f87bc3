// The menu column on the demo's GUIs: the main menu's version line and
// disabled entries, leaving after the exit question (No keeps running, Yes
// posts the exit), the menus' way back to the main menu, their highlighted
// buttons one frame after a switch, the error dialog over the main menu,
// and the message box's return to the main menu.
#include "PL_FrontEndTestSupport.h"

#include "PL_FrontEndWidgets.h"
#include "PL_MainScreenHandler.h"
#include "PL_MenuMultiplayerHandler.h"
#include "QG_Button.h"
#include "TVNVORN_GenericQuestion.h"

#include <string>

namespace
{
	// The entries of the menu column are driven with the pressed flag, the buttons of the dialogs
	// with the activated flag.
	constexpr u32 locPressed = PL_FrontEndWidgets::FLAG_PRESSED;
	constexpr u32 locActivated = PL_FrontEndWidgets::FLAG_ACTIVATED;

	// GUI ids are the hash of the GUI's name, so the name must match exactly. The result is null
	// when no such GUI is found; the tests dereference the button at once and rely on the names
	// being present.
	QG_Button* locButton(QG_Manager& aManager, const char* aGui, const char* aButton)
	{
		QG_Gui* gui = aManager.GetGuiById(s32(QC_HashString(aGui)));
		return gui ? gui->GetWidget<QG_Button>(aButton, true) : nullptr;
	}

	TEST_F(PL_FrontEndTest, TheMainMenuShowsItsVersionWithTheSinglePlayerAndTutorialEntriesDisabled)
	{
		PL_GlobalGui& screens = MakeScreens();
		auto* menu = screens.Find<PL_MainScreenHandler>("Menu_Main");
		// Ends the test here if the screen is missing, before the pointer is used below.
		ASSERT_NE(nullptr, menu);
		EXPECT_EQ(std::u16string(u"Torvane Pressvane (b34.01 126 134)"), menu->GetVersionText());
		// The same version text must also have been written to the log, so both outputs are pinned
		// to one string.
		EXPECT_TRUE(myLog.Contains("Torvane Pressvane (b34.01 126 134)"));
		// The state is read from the button widgets themselves; Multiplayer serves as the
		// counterexample, showing that the menu does not simply disable its whole column.
		EXPECT_EQ(PL_FrontEndWidgets::STATE_DISABLED, locButton(*myManager, "Menu_Main", "myButton_Singleplayer")->GetState());
		EXPECT_EQ(PL_FrontEndWidgets::STATE_DISABLED, locButton(*myManager, "Menu_Main", "myButton_Tutorial")->GetState());
		EXPECT_EQ(PL_FrontEndWidgets::STATE_NORMAL, locButton(*myManager, "Menu_Main", "myButton_Multiplayer")->GetState());
	}

	TEST_F(PL_FrontEndTest, ExitAsksFirstNoKeepsTheProgramRunningAndYesPostsTheExit)
	{
		PL_GlobalGui& screens = MakeScreens();
		auto* menu = screens.Find<PL_MainScreenHandler>("Menu_Main");
		Send("Menu_Main", "myButton_Exit", locPressed);
		// Kind 1 is the exit question; -1 below means that the menu has no question open.
		EXPECT_EQ(1, menu->GetQuestionKind());
		EXPECT_TRUE(IsActive("TvN_GenericQuestionDialog"));
		EXPECT_EQ(u"Leave Torvane", screens.GetQuestions()->GetFrontHeadline());
		// Escape answers No.
		Send("TvN_GenericQuestionDialog", nullptr, PL_FrontEndWidgets::FLAG_ESCAPE);
		// A No must both clear the menu's record of the question and close the dialog, otherwise
		// the next press of Exit would start from a stale state.
		EXPECT_EQ(-1, menu->GetQuestionKind());
		EXPECT_EQ(EVENT_OK, myNavigator.GetEvent());
		EXPECT_FALSE(IsActive("TvN_GenericQuestionDialog"));

		// Second round: the right button is the other way to say No, and again leaves the
		// navigator at EVENT_OK.
		Send("Menu_Main", "myButton_Exit", locPressed);
		Send("TvN_GenericQuestionDialog", "myButton_Right", locActivated);
		EXPECT_EQ(EVENT_OK, myNavigator.GetEvent());
		// Third round: after two refusals the question must still open, and the left button, Yes,
		// changes the event. The order matters, since the earlier EVENT_OK checks would fail once
		// the exit is posted.
		Send("Menu_Main", "myButton_Exit", locPressed);
		Send("TvN_GenericQuestionDialog", "myButton_Left", locActivated);
		EXPECT_EQ(EVENT_EXIT_APP, myNavigator.GetEvent());
		EXPECT_TRUE(myLog.Contains("Exit app was confirmed by the user"));
		EXPECT_EQ(-1, menu->GetQuestionKind());
	}

	TEST_F(PL_FrontEndTest, TheBackgroundsExitAsksTooAndEnterAnswersYes)
	{
		// Any menu other than the main one brings up the background, whose own Exit button is
		// under test here.
		MakeScreens("Menu_Options", "");
		Send("Menu_Background", "myButton_Exit", locPressed);
		ASSERT_TRUE(IsActive("TvN_GenericQuestionDialog"));
		// The key arrives as a flag on the dialog with no widget named, as Escape does in the test
		// above.
		Send("TvN_GenericQuestionDialog", nullptr, PL_FrontEndWidgets::FLAG_ENTER);
		EXPECT_EQ(EVENT_EXIT_APP, myNavigator.GetEvent());
	}

	TEST_F(PL_FrontEndTest, EachMenusOwnEntryReturnsToTheMainMenuAndTheSubScreensButtonLightsUpAFrameLater)
	{
		PL_GlobalGui& screens = MakeScreens();
		Send("Menu_Main", "myButton_Options", locPressed);
		EXPECT_TRUE(IsActive("Menu_Options"));
		EXPECT_TRUE(IsActive("Menu_Background"));
		// Pressing the entry of the menu that is already open acts as the way back.
		Send("Menu_Options", "myButton_Options", locPressed);
		EXPECT_TRUE(IsActive("Menu_Main"));
		EXPECT_FALSE(IsActive("Menu_Background"));

		screens.SwitchGui("Menu_Multiplayer", "");
		auto* multiplayer = screens.Find<PL_MenuMultiplayerHandler>("Menu_Multiplayer");
		ASSERT_NE(nullptr, multiplayer);
		QG_Button* replays = multiplayer->GetButton("myButton_Replays");
		ASSERT_NE(nullptr, replays);
		// The switch only marks the highlight as due; the next Update carries it out and clears
		// the mark. No sub screen was named, so Replays stays unlit.
		EXPECT_TRUE(multiplayer->IsRefreshPending());
		EXPECT_TRUE(multiplayer->Update());
		EXPECT_FALSE(replays->mySelectedFlag);
		EXPECT_FALSE(multiplayer->IsRefreshPending());
		// The replay list beside the menu lights its button a frame later.
		Send("Menu_Multiplayer", "myButton_Replays", locPressed);
		EXPECT_TRUE(IsActive("ViewReplay"));
		// Straight after the press the screen is already open but the button is still unlit; the
		// following Update lights it.
		EXPECT_FALSE(replays->mySelectedFlag);
		EXPECT_TRUE(multiplayer->Update());
		EXPECT_TRUE(replays->mySelectedFlag);
		Send("Menu_Multiplayer", "myButton_Multiplayer", locPressed);
		EXPECT_TRUE(IsActive("Menu_Main"));
		// Going back to the main menu must not leave a highlight due for a menu that is no longer
		// shown.
		EXPECT_FALSE(multiplayer->IsRefreshPending());

		// Credits from the menus post their event.
		Send("Menu_Main", "myButton_Credits", locPressed);
		EXPECT_EQ(EVENT_SHOW_CREDITS, myNavigator.GetEvent());
	}

	TEST_F(PL_FrontEndTest, AnErrorWaitingInTheListOpensTheErrorDialogOverTheMainMenu)
	{
		// The error is queued before the screens are made, because showing the main menu is what
		// picks it up. Its code, 11, has to come back in the log line.
		ASSERT_TRUE(PLCO_OptionList::AddItem(u"The password is wrong.", &myErrors, 11));
		MakeScreens();
		EXPECT_TRUE(IsActive("Menu_Main"));
		EXPECT_TRUE(IsActive("TvN_GenericErrorDialog"));
		EXPECT_TRUE(myLog.Contains("Error message 'The password is wrong.' shown. Code: 11")) << myLog.Joined();
	}

	TEST_F(PL_FrontEndTest, TheMessageBoxReturnsToTheMainMenuClosingEveryOtherGui)
	{
		// Starts with three GUIs up (background, menu and message box), so that the checks below
		// can see each of them close.
		PL_GlobalGui& screens = MakeScreens("Menu_Multiplayer", "MessageBox2");
		(void)screens;
		ASSERT_TRUE(IsActive("MessageBox2"));
		Send("MessageBox2", "OkButton", locActivated);
		EXPECT_TRUE(IsActive("Menu_Main"));
		EXPECT_FALSE(IsActive("MessageBox2"));
		EXPECT_FALSE(IsActive("Menu_Multiplayer"));
		EXPECT_FALSE(IsActive("Menu_Background"));
	}
}
