// A refused join on the demo's GUIs, through the GUI manager's own input
// pass: the loading screen shown for the join, the refusal queued in the
// error list and the application's way back to the main menu take the
// loading screen down; the error dialog shows over the main menu, Enter
// moves to the next message, a click on its OK closes it and the main menu
// takes clicks again.
#include "PL_FrontEndTestSupport.h"

#include "QG_Button.h"

namespace
{
	// The centre of a widget of a GUI, in authoring units.
	bool locCentre(QG_Manager& aManager, const char* aGui, const char* aWidget, f32& anX, f32& aY)
	{
		QG_Gui* gui = aManager.GetGuiById(s32(QC_HashString(aGui)));
		QG_Widget* widget = gui ? gui->GetBaseWidget(aWidget, false) : nullptr;
		if (!widget)
			return false;
		anX = (widget->myX + widget->myWidth * 0.5f) / QG_Widget::ToScreenX(1.0f);
		aY = (widget->myY + widget->myHeight * 0.5f) / QG_Widget::ToScreenY(1.0f);
		return true;
	}

	class PL_RefusedJoinTest : public PL_FrontEndTest
	{
	protected:
		// One frame of the manager's input pass with the pointer at (x, y).
		void Frame(f32 anX, f32 aY, bool aLeftFlag)
		{
			myDevice.Frame(anX, aY, aLeftFlag, false);
			(void)myManager->Update(&myDevice, true);
		}
		// After the application came back to the main menu with an error
		// queued: the main menu shows and takes clicks once OK closed the
		// error dialog.
		void ExpectTheMainMenuAfterOk()
		{
			EXPECT_TRUE(IsActive("Menu_Main"));
			ASSERT_TRUE(IsActive("TvN_GenericErrorDialog"));
			Click("TvN_GenericErrorDialog", "myOkButton");
			EXPECT_FALSE(IsActive("TvN_GenericErrorDialog")) << myLog.Joined();
			Click("Menu_Main", "myButton_Multiplayer");
			EXPECT_TRUE(IsActive("Menu_Multiplayer")) << myLog.Joined();
		}
		// A left click (down, then up) at the centre of a widget.
		void Click(const char* aGui, const char* aWidget)
		{
			f32 x = 0.0f;
			f32 y = 0.0f;
			ASSERT_TRUE(locCentre(*myManager, aGui, aWidget, x, y)) << aGui << " " << aWidget;
			Frame(x, y, false);
			Frame(x, y, true);
			Frame(x, y, false);
			Frame(x, y, false);
		}

		QG_ScriptedDevice myDevice;
	};

	TEST_F(PL_RefusedJoinTest, ARefusedJoinTakesTheLoadingScreenDownAndOkClosesTheErrorDialogOverTheMainMenu)
	{
		PL_GlobalGui& screens = MakeScreens("Menu_Multiplayer", "BrowseServers");
		// The join: the password screen gives way to "Connecting", then the
		// match's loading screen shows while the host answers.
		ASSERT_TRUE(Activate("Connecting"));
		ASSERT_TRUE(screens.ShowLoadingScreen(nullptr, true)) << myLog.Joined();
		ASSERT_TRUE(IsActive("Loading"));
		for (s32 i = 0; i < 3; ++i)
			Frame(10.0f, 10.0f, false);

		// The host refuses: the join queues the refusal and the match ends
		// back in the main menu.
		ASSERT_TRUE(PLCO_OptionList::AddItem(u"The password is wrong.", &myErrors, 11));
		ASSERT_TRUE(PLCO_OptionList::AddItem(u"The connection to the server was lost.", &myErrors, 3));
		screens.SwitchGui("Menu_Main", "");
		EXPECT_FALSE(IsActive("Loading"));
		EXPECT_FALSE(IsActive("Vornhold_Loading_Banner"));
		EXPECT_FALSE(IsActive("Connecting"));
		EXPECT_TRUE(IsActive("Menu_Main"));
		ASSERT_TRUE(IsActive("TvN_GenericErrorDialog"));
		for (s32 i = 0; i < 3; ++i)
			Frame(10.0f, 10.0f, false);
		ASSERT_TRUE(IsActive("TvN_GenericErrorDialog"));

		// Enter reaches the dialog (no screen below holds the keyboard focus):
		// the second entry shows in the same dialog.
		myManager->AddKey(QG_Manager::KEY_ENTER);
		Frame(10.0f, 10.0f, false);
		EXPECT_EQ(nullptr, myManager->myFocusWidget);
		ASSERT_TRUE(IsActive("TvN_GenericErrorDialog"));
		EXPECT_TRUE(myLog.Contains("Error message 'The connection to the server was lost.' shown. Code: 3")) << myLog.Joined();

		Click("TvN_GenericErrorDialog", "myOkButton");
		EXPECT_FALSE(IsActive("TvN_GenericErrorDialog")) << myLog.Joined();
		EXPECT_EQ(nullptr, PLCO_OptionList::GetCurrent(&myErrors));
		EXPECT_TRUE(IsActive("Menu_Main"));

		// The main menu is usable again: Multiplayer opens its menu.
		Click("Menu_Main", "myButton_Multiplayer");
		EXPECT_TRUE(IsActive("Menu_Multiplayer")) << myLog.Joined();
		EXPECT_FALSE(IsActive("TvN_GenericErrorDialog"));
	}

	TEST_F(PL_RefusedJoinTest, AJoinWhoseConnectionCannotStartTakesConnectingDownOnTheWayBackToTheMainMenu)
	{
		PL_GlobalGui& screens = MakeScreens("Menu_Multiplayer", "BrowseServers");
		// No match was made, so no loading screen came: "Connecting" stays
		// up (above the main menu's buttons) until the menus come back.
		ASSERT_TRUE(Activate("Connecting"));
		ASSERT_TRUE(PLCO_OptionList::AddItem(u"Failed to connect to the server.", &myErrors, 5));
		screens.SwitchGui("Menu_Main", "");
		EXPECT_FALSE(IsActive("Connecting"));
		ExpectTheMainMenuAfterOk();
	}
}
