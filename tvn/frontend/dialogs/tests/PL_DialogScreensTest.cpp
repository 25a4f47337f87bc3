// The error dialog, the join password, the disconnected and the end splash
// screens on the demo's GUIs: errors shown one after another, the password
// copied into the play settings before the join, the replay kept or deleted,
// and the end splash counting down on the frame clock.
#include "PL_FrontEndTestSupport.h"

#include "PL_EndSplashScreenHandler.h"
#include "PL_FrontEndWidgets.h"
#include "PL_JoinPasswordMPScreenHandler.h"
#include "QG_Button.h"
#include "QG_EditableText.h"
#include "QG_TextLabel.h"
#include "ZadivToIce.h"

#include <fstream>
#include <string>

namespace
{
	constexpr u32 locDialogActivated = PL_FrontEndWidgets::FLAG_ACTIVATED;

	template <class T>
	T* locDialogWidget(QG_Manager& aManager, const char* aGui, const char* aName)
	{
		// GUIs are found by the hash of their name; an unknown GUI gives null here instead of a
		// crash in the test.
		QG_Gui* gui = aManager.GetGuiById(s32(QC_HashString(aGui)));
		return gui ? gui->GetWidget<T>(aName, true) : nullptr;
	}

	TEST_F(PL_FrontEndTest, TwoErrorsShowOneAfterTheOtherInTheSameDialogThenItCloses)
	{
		MakeScreens("", "");
		// The two entries carry different codes, 3 and 22, so the log check further down can tell
		// that the second error was reported.
		ASSERT_TRUE(PLCO_OptionList::AddItem(u"The connection to the host was lost.", &myErrors, 3));
		ASSERT_TRUE(PLCO_OptionList::AddItem(u"The players voted you out of the game.", &myErrors, 22));
		ASSERT_TRUE(Activate("TvN_GenericErrorDialog"));
		QG_TextLabel* label = locDialogWidget<QG_TextLabel>(*myManager, "TvN_GenericErrorDialog", "myMessageLabel");
		ASSERT_NE(nullptr, label);
		EXPECT_EQ(std::u16string(u"The connection to the host was lost."), label->GetText());
		// OK moves on to the second entry without closing the dialog, so the label pointer fetched
		// above can be read again.
		Send("TvN_GenericErrorDialog", "myOkButton", locDialogActivated);
		EXPECT_TRUE(IsActive("TvN_GenericErrorDialog"));
		EXPECT_EQ(std::u16string(u"The players voted you out of the game."), label->GetText());
		EXPECT_TRUE(myLog.Contains("Code: 22"));
		// Enter sent without a widget acts as OK did. This was the last entry, so the dialog
		// closes and the list has no current entry.
		Send("TvN_GenericErrorDialog", nullptr, PL_FrontEndWidgets::FLAG_ENTER);
		EXPECT_FALSE(IsActive("TvN_GenericErrorDialog"));
		EXPECT_EQ(nullptr, PLCO_OptionList::GetCurrent(&myErrors));
		// Without an entry the dialog does not stay.
		(void)Activate("TvN_GenericErrorDialog");
		EXPECT_FALSE(IsActive("TvN_GenericErrorDialog"));
	}

	TEST_F(PL_FrontEndTest, TheJoinButtonWaitsForAPasswordWhichTheJoinCopiesIntoThePlaySettings)
	{
		PL_GlobalGui& screens = MakeScreens("", "");
		ASSERT_TRUE(Activate("MP_Password"));
		auto* screen = screens.Find<PL_JoinPasswordMPScreenHandler>("MP_Password");
		ASSERT_EQ(screen, PL_JoinPasswordMPScreenHandler::GetInstance());
		QG_Button* join = locDialogWidget<QG_Button>(*myManager, "MP_Password", "JoinButton");
		QG_TextInput* input = locDialogWidget<QG_TextInput>(*myManager, "MP_Password", "PasswordInput");
		ASSERT_TRUE(join && input);
		// Opening the screen puts the focus into the password input, so typing can start at once.
		EXPECT_TRUE(myManager->IsFocusWidget(input));
		// The join button's state is set by Update, so the test calls it before each look at the
		// button.
		EXPECT_TRUE(screen->Update());
		EXPECT_EQ(PL_FrontEndWidgets::STATE_DISABLED, join->GetState());
		// 22 characters, seven more than the settings keep, so the join below has to cut the text.
		input->SetText(u"harbor-secret-password");
		EXPECT_TRUE(screen->Update());
		EXPECT_EQ(PL_FrontEndWidgets::STATE_NORMAL, join->GetState());
		// Enter typed in the input does not join.
		Send("MP_Password", "PasswordInput", PL_FrontEndWidgets::FLAG_ENTER);
		// EVENT_OK is what the navigator holds while no change of state is asked for.
		EXPECT_EQ(EVENT_OK, myNavigator.GetEvent());
		Send("MP_Password", "JoinButton", locDialogActivated);
		EXPECT_EQ(EVENT_SET_PLAY_STATE, myNavigator.GetEvent());
		EXPECT_FALSE(IsActive("MP_Password"));
		// At most 15 characters reach the settings, ended.
		const std::u16string password(mySettings.myJoinPassword);
		EXPECT_LE(password.size(), 15u);
		// Compares with as many leading characters as were kept: a cut text must be the start of
		// the typed one, not some other part of it.
		EXPECT_EQ(std::u16string(input->GetText()).substr(0, password.size()), password);
	}

	TEST_F(PL_FrontEndTest, EnterWithoutFocusJoinsEvenWithAnEmptyPasswordAndEscapeCloses)
	{
		MakeScreens("", "");
		ASSERT_TRUE(Activate("MP_Password"));
		// Activation focuses the input, where a typed Enter does not join. Dropping the focus
		// makes the keys count for the screen itself.
		myManager->DropFocus(myManager->myFocusWidget);
		Send("MP_Password", nullptr, PL_FrontEndWidgets::FLAG_ESCAPE);
		EXPECT_FALSE(IsActive("MP_Password"));
		// Escape closed the screen, and opening it focuses the input again, so the focus has to be
		// dropped a second time.
		ASSERT_TRUE(Activate("MP_Password"));
		myManager->DropFocus(myManager->myFocusWidget);
		Send("MP_Password", nullptr, PL_FrontEndWidgets::FLAG_ENTER);
		EXPECT_EQ(EVENT_SET_PLAY_STATE, myNavigator.GetEvent());
		// The join copied the empty input: the settings hold only the terminator.
		EXPECT_EQ(u'\0', mySettings.myJoinPassword[0]);
	}

	TEST_F(PL_FrontEndTest, DisconnectedDeletesTheLastReplayUnlessSaveReplayWasPressed)
	{
		MakeScreens("", "");
		// The pass without saving deletes the file, so each pass writes its own. The file must
		// exist afterwards exactly when saveFlag is true.
		for (const bool saveFlag : {false, true})
		{
			const std::string replay = "last.tvndemo";
			std::ofstream(replay) << "replay";
			myErrors.SetReplayFileName(replay.c_str());
			ASSERT_TRUE(Activate("Disconnected"));
			if (saveFlag)
				Send("Disconnected", "myButtonSaveReplay", locDialogActivated);
			Send("Disconnected", "myButtonOK", locDialogActivated);
			EXPECT_FALSE(IsActive("Disconnected"));
			EXPECT_EQ(saveFlag, std::filesystem::exists(replay)) << saveFlag;
		}
	}

	TEST_F(PL_FrontEndTest, TheEndSplashCountsDownOnTheFrameClockAndTheCloseButtonLeavesAtOnce)
	{
		PL_GlobalGui& screens = MakeScreens("", "");
		// Set before the activation, because the countdown of 10 seconds runs from the time at
		// which the screen opens: from 50 to 60.
		QI_Time::ourCurrentTime = 50.0f;
		ASSERT_TRUE(Activate("EndSplashScreen"));
		auto* screen = screens.Find<PL_EndSplashScreenHandler>("EndSplashScreen");
		EXPECT_EQ("http://torvane.example.org", screen->GetLink());
		QG_TextLabel* label = locDialogWidget<QG_TextLabel>(*myManager, "EndSplashScreen", "myLabel_ClosingIn");
		struct Step
		{
			f32 myTime;
			const char16_t* myText;
			s32 myEvent;
		};
		// The label shows the remaining time rounded up: at 50.9 there are 9.1 seconds left and it
		// still says 10, at 51.0 it says 9, and at 59.5 the last half second reads as 1. At 60.0
		// nothing is left and the exit event is set; the null text skips the label check. The
		// steps must stay in rising order, as they share one screen and one navigator.
		for (const Step& step : {Step{50.0f, u"Closing in 10 seconds", EVENT_OK}, Step{50.9f, u"Closing in 10 seconds", EVENT_OK},
				 Step{51.0f, u"Closing in 9 seconds", EVENT_OK}, Step{59.5f, u"Closing in 1 seconds", EVENT_OK},
				 Step{60.0f, nullptr, EVENT_EXIT_APP_CONFIRMED}})
		{
			QI_Time::ourCurrentTime = step.myTime;
			EXPECT_TRUE(screen->Update());
			if (step.myText)
			{
				EXPECT_EQ(std::u16string(step.myText), label->GetText()) << step.myTime;
			}
			EXPECT_EQ(step.myEvent, myNavigator.GetEvent()) << step.myTime;
		}
		// The last step left the exit event in the navigator; without this reset the check below
		// would pass even if the button did nothing.
		myNavigator.SetEvent(EVENT_OK);
		Send("EndSplashScreen", "myButton_Close", locDialogActivated);
		EXPECT_EQ(EVENT_EXIT_APP_CONFIRMED, myNavigator.GetEvent());
	}
}

namespace
{
	// The end splash screen over game data of the test's own, whose link
	// is not a plain web address: the link button starts nothing (no shell
	// sees the text) and leaves as the close button does.
	class PL_EndSplashLinkTest : public PL_FrontEndTest
	{
	protected:
		void TearDown() override
		{
			// The screens were made with myRoot, which points into mySplashData, so they must be
			// gone before that data is deleted.
			myScreens.reset();
			Ice::Delete(mySplashData);
			PL_FrontEndTest::TearDown();
		}
		Ice* mySplashData = nullptr;
	};

	TEST_F(PL_EndSplashLinkTest, ALinkThatIsNoWebAddressOpensNothingAndTheScreenStillLeaves)
	{
		// Game data with just the two members this test needs. The link has no scheme, and its
		// part after the semicolon would be a command of its own to a shell.
		std::ofstream("splash.zadiv") << "INCLUDE types/playstate.zadiv\n"
									  << "GameData TvnData\n{\n\tmyEndSplashScreenTimeToLive 5\n"
									  << "\tmyEndSplashScreenPreOrderLink \"example.org/;touch pwned\"\n}\n";
		// The text file has to be converted first: Ice::Create below loads the result.
		ASSERT_TRUE(ZadivToIce::ConvertZadivToIce("splash.ice")) << myLog.Joined();
		mySplashData = Ice::Create("splash.ice");
		ASSERT_NE(nullptr, mySplashData) << myLog.Joined();
		// Replaces the fixture's root before MakeScreens, so that the screens read the link from
		// this data.
		myRoot = Ice::GetMember(mySplashData, "TvnData", Ice::FAIL_LOG);
		ASSERT_NE(nullptr, myRoot);
		PL_GlobalGui& screens = MakeScreens("", "");
		ASSERT_TRUE(Activate("EndSplashScreen"));
		EXPECT_EQ("http://example.org/;touch pwned", screens.Find<PL_EndSplashScreenHandler>("EndSplashScreen")->GetLink());
		Send("EndSplashScreen", "myButton_PreOrder", locDialogActivated);
		EXPECT_TRUE(myLog.Contains("Failed to open the link 'http://example.org/;touch pwned'")) << myLog.Joined();
		// A link that cannot be opened still ends the screen, so the player is not held on it.
		EXPECT_EQ(EVENT_EXIT_APP_CONFIRMED, myNavigator.GetEvent());
		// Had a shell run the text, its second command would have created this file.
		EXPECT_FALSE(std::filesystem::exists("pwned"));
	}
}
