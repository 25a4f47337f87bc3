// The in-game menus in a single-player match over the demo's in-game GUIs:
// Escape opens the main menu through the UI handler's escape chain; in the
// campaigns' harbor mission Save and Load open their pages beside the menu,
// on the demo's tutorial map (a harbor mission of its own) nothing is saved
// or loaded; the sidebar's Exit
// opens the exit menu and goes back; Restart and each way out are asked
// first, No changes nothing, Yes restarts the map, ends the program (its
// line) or leaves the match (the exit command, the leave timer, then the
// view's exit; in an online group the session's question to the group).
#include "PLP_PlayerViewTestSupport.h"
#include "PLP_IngameGuiTestSupport.h"

#include "PLCO_GameActions.h"
#include "PLCO_RecordingGame.h"
#include "PLP_BarModelFake.h"
#include "PLP_ScriptedKeys.h"
#include "PLP_UIHandler.h"
#include "PLP_ViewWidgets.h"
#include "QC_Hash.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Factory.h"
#include "QG_Gui.h"
#include "QG_Handler.h"
#include "QG_Manager.h"
#include "QI_Time.h"
#include "TVNP_IngameMenuExitHandler.h"
#include "TVNVORN_GenericQuestion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace
{
	class TVNP_IngameMenusTest : public PLP_PlayerViewTest
	{
	protected:
		static constexpr s32 ourEscapeKey = 1;

		void SetUp() override
		{
			PLP_PlayerViewTest::SetUp();
			PLP_LoadIngameGuiFile(myFactory, myManager);
			if (HasFatalFailure())
				return;
			ASSERT_TRUE(myKeys.IsReady());
			myKeys.Bind(PLCO_GameActions::CLOSE_OR_SKIP, ourEscapeKey);
			myViewControls = &myKeys.GetControls();
			myQuestions = std::make_unique<TVNVORN_GenericQuestion>(myManager.get(), nullptr);
		}
		void TearDown() override
		{
			TVNP_IngameMenuExitHandler::SetLeavingMatch(nullptr);
			myView.reset();
			myQuestions.reset();
			myManager.reset();
			QG_DrawerModel::ourGetModel = nullptr;
			PLP_PlayerViewTest::TearDown();
		}
		// A single-player match playing with its screens made, Escape
		// pressed and the layout it asks laid out. (The reinforcements menu
		// the match starts with is closed first: Escape would close it
		// before it opens the menu.)
		PLP_Player& OpenMenuWithEscape(const PLCO_MissionInfo* aMission = nullptr)
		{
			PLP_Player& view = MakeView(false, false, aMission);
			view.SetGuiManager(myManager.get());
			view.SetGame(&myGame);
			EXPECT_TRUE(view.Init(PlayerData(), nullptr, false, true)) << myLog.Joined();
			PLP_PlayerTestAccess::SetMultiplayer(view, false);
			EXPECT_TRUE(view.SetUpGuis()) << myLog.Joined();
			EXPECT_TRUE(view.StartGameLogic());
			EXPECT_EQ(view.Update(true), PLP_Player::PLAYER_OK) << myLog.Joined();
			EXPECT_TRUE(myManager->DeactivateGui(s32(QC_HashString("Reinforcements_Menu"))));
			PressEscape(view);
			return view;
		}
		// Escape pressed and released, then the view's frame.
		void PressEscape(PLP_Player& aView)
		{
			for (const bool downFlag : { true, false })
			{
				myKeys.Push(ourEscapeKey, downFlag);
				aView.GetUIHandler()->HandleInput();
			}
			EXPECT_EQ(aView.Update(true), PLP_Player::PLAYER_OK) << myLog.Joined();
		}
		// The online session's hook, as the session sets it: it counts the
		// leavings and answers whether it took the leaving over.
		void HookLeaving(bool aTakeOverFlag)
		{
			TVNP_IngameMenuExitHandler::SetLeavingMatch([this, aTakeOverFlag] {
				++myLeavings;
				return aTakeOverFlag;
			});
		}
		bool IsActive(const char* aGui) { return myManager->FindActiveGui(s32(QC_HashString(aGui))); }
		QG_Button* Button(const char* aGui, const char* aName)
		{
			QG_Gui* gui = myManager->GetGuiById(s32(QC_HashString(aGui)));
			return gui ? dynamic_cast<QG_Button*>(gui->GetBaseWidget(aName, true)) : nullptr;
		}
		// A click (the left button went down; or the flags given) on the
		// button aName of aGui.
		void Click(const char* aGui, const char* aName, u32 aFlags = TVNP_IngameMenuBase::ourClickFlag)
		{
			QG_Button* button = Button(aGui, aName);
			ASSERT_NE(button, nullptr) << aName;
			QG_Handler* handler = myManager->GetHandler(s32(QC_HashString(aGui)));
			ASSERT_NE(handler, nullptr) << aGui;
			QG_Event event(myManager.get(), nullptr);
			event.myWidgetId = button->GetId();
			event.myFlags = aFlags;
			EXPECT_TRUE(handler->HandleEvent(event));
		}
		// The data's tutorial map ("myTutorialMap"), read as myOtherMission.
		void ReadTutorialMap()
		{
			const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
			ASSERT_NE(directory, nullptr);
			const char* tutorial = Ice::GetMemberValue(directory->GetDataRoot(), "myTutorialMap", Ice::FAIL_LOG);
			ASSERT_NE(tutorial, nullptr);
			std::string file = tutorial;
			std::replace(file.begin(), file.end(), '\\', '/');
			myOtherMission = ReadMission(file.c_str());
			ASSERT_NE(myOtherMission, nullptr) << myLog.Joined();
		}
		size_t Calls(const char* aName) const
		{
			return size_t(std::count(myGame.myCalls.begin(), myGame.myCalls.end(), std::string(aName)));
		}

		QG_Factory myFactory;
		std::unique_ptr<QG_Manager> myManager;
		std::unique_ptr<TVNVORN_GenericQuestion> myQuestions;
		s32 myLeavings = 0;
		PLP_ScriptedKeys myKeys;
		PLCO_RecordingGame myGame{ false };
		std::unique_ptr<PLCO_MissionInfo> myOtherMission;
	};
}

// Escape opens "Ingame_Main" over its background; Resume, Options and Exit
// are clickable, the pages not built are not; Exit and the exit menu's Exit
// switch between the two menus, Options opens the options menu; Escape in
// the exit menu closes the menus, and so does Resume.
TEST_F(TVNP_IngameMenusTest, EscapeOpensTheMainMenuAndItsExitSwitchesToTheExitMenu)
{
	PLP_Player& view = OpenMenuWithEscape();
	ASSERT_TRUE(IsActive("Ingame_Main")) << myLog.Joined();
	EXPECT_TRUE(IsActive("Ingame_Background"));
	EXPECT_TRUE(view.GetUIHandler()->IsIngameMenuOpen());
	struct Case
	{
		const char* myButton;
		s32 myState;
	};
	// The campaigns' harbor mission saves and loads.
	for (const Case& entry : { Case{ "myButton_Resume", QG_Widget::STATE_NORMAL }, Case{ "myButton_Options", QG_Widget::STATE_NORMAL },
			 Case{ "myButton_Exit", QG_Widget::STATE_NORMAL }, Case{ "myButton_Restart", QG_Widget::STATE_NORMAL },
			 Case{ "myButton_Save", QG_Widget::STATE_NORMAL }, Case{ "myButton_Load", QG_Widget::STATE_NORMAL },
			 Case{ "myButton_Objectives", QG_Widget::STATE_NORMAL },
			 Case{ "myButton_BotOptions", QG_Widget::STATE_DISABLED } })
	{
		QG_Button* button = Button("Ingame_Main", entry.myButton);
		ASSERT_NE(button, nullptr) << entry.myButton;
		EXPECT_EQ(button->GetState(), entry.myState) << entry.myButton;
	}
	Click("Ingame_Main", "myButton_Exit");
	EXPECT_TRUE(IsActive("Ingame_Exit"));
	EXPECT_FALSE(IsActive("Ingame_Main"));
	Click("Ingame_Exit", "myButton_Exit");
	EXPECT_TRUE(IsActive("Ingame_Main"));
	EXPECT_FALSE(IsActive("Ingame_Exit"));
	EXPECT_EQ(myQuestions->GetQueuedCount(), 0);
	// Options opens the options menu alone: the demo has no option pages,
	// whose buttons are not clickable; its Exit opens the exit menu.
	Click("Ingame_Main", "myButton_Options");
	EXPECT_TRUE(IsActive("Ingame_Options"));
	EXPECT_FALSE(IsActive("Ingame_Main"));
	EXPECT_FALSE(IsActive("Ingame_BackgroundOpen"));
	for (const char* page : { "myButton_Controls", "myButton_Audio", "myButton_Game" })
		EXPECT_EQ(Button("Ingame_Options", page)->GetState(), QG_Widget::STATE_DISABLED) << page;
	Click("Ingame_Options", "myButton_Exit");
	EXPECT_TRUE(IsActive("Ingame_Exit"));
	EXPECT_FALSE(IsActive("Ingame_Options"));
	// Escape in the exit menu closes it with its background: the match
	// plays on.
	PressEscape(view);
	EXPECT_FALSE(IsActive("Ingame_Exit"));
	EXPECT_FALSE(IsActive("Ingame_Main"));
	EXPECT_FALSE(IsActive("Ingame_Background"));
	EXPECT_FALSE(view.GetUIHandler()->IsIngameMenuOpen());
	// Resume's action closes the menu as Escape would, in the handler's
	// next input step.
	PressEscape(view);
	ASSERT_TRUE(IsActive("Ingame_Main"));
	Click("Ingame_Main", "myButton_Resume", TVNP_IngameMenuBase::ourActionFlag);
	view.GetUIHandler()->HandleInput();
	EXPECT_FALSE(IsActive("Ingame_Main"));
	EXPECT_FALSE(view.GetUIHandler()->IsIngameMenuOpen());
}

// Exit to Windows asks; No leaves the match running and the menu open; Yes
// writes its line and asks the application to end.
TEST_F(TVNP_IngameMenusTest, ExitToWindowsIsAskedAndOnlyYesEndsTheProgram)
{
	PLP_Player& view = OpenMenuWithEscape();
	Click("Ingame_Main", "myButton_Exit");
	ASSERT_TRUE(IsActive("Ingame_Exit"));
	for (const s32 answer : { s32(TVNVORN_GenericQuestion::KIND_NO), s32(TVNVORN_GenericQuestion::KIND_YES) })
	{
		Click("Ingame_Exit", "myButton_ExitToWindows");
		ASSERT_EQ(myQuestions->GetQueuedCount(), 1);
		EXPECT_EQ(myQuestions->GetFrontKind(0), TVNVORN_GenericQuestion::KIND_YES);
		EXPECT_EQ(myQuestions->GetFrontKind(2), TVNVORN_GenericQuestion::KIND_NO);
		myQuestions->Answer(answer);
		EXPECT_EQ(myQuestions->GetQueuedCount(), 0);
		if (answer == TVNVORN_GenericQuestion::KIND_NO)
		{
			EXPECT_EQ(view.GetExitRequest(), 0);
			EXPECT_TRUE(IsActive("Ingame_Exit"));
			EXPECT_FALSE(myLog.Contains("Exit app was confirmed by the user from in-game"));
		}
	}
	EXPECT_TRUE(myLog.Contains("Exit app was confirmed by the user from in-game")) << myLog.Joined();
	EXPECT_FALSE(IsActive("Ingame_Exit"));
	EXPECT_EQ(Calls("NotifyProgramExit"), 1u);
	EXPECT_EQ(view.Update(true), PLP_Player::PLAYER_EXIT_APP);
	EXPECT_EQ(Calls("ExitGame"), 0u);
}

// While a question is open Escape is the question's: the menus behind it
// stay; once it is answered Escape closes them again.
TEST_F(TVNP_IngameMenusTest, EscapeLeavesTheMenusBehindAnOpenQuestion)
{
	PLP_Player& view = OpenMenuWithEscape();
	Click("Ingame_Main", "myButton_Exit");
	Click("Ingame_Exit", "myButton_ExitToWindows");
	ASSERT_EQ(myQuestions->GetQueuedCount(), 1);
	PressEscape(view);
	EXPECT_TRUE(IsActive("Ingame_Exit"));
	EXPECT_EQ(myQuestions->GetQueuedCount(), 1);
	myQuestions->Answer(TVNVORN_GenericQuestion::KIND_NO);
	PressEscape(view);
	EXPECT_FALSE(IsActive("Ingame_Exit"));
}

// On the tutorial map (the harbor mission of its own file the data names)
// Save and Load are not clickable; the rest is as in the campaigns' harbor.
TEST_F(TVNP_IngameMenusTest, TheTutorialMapNeitherSavesNorLoads)
{
	ASSERT_NO_FATAL_FAILURE(ReadTutorialMap());
	ASSERT_STRNE(myOtherMission->GetMissionFileName(), ourMission->GetMissionFileName());
	OpenMenuWithEscape(myOtherMission.get());
	ASSERT_TRUE(IsActive("Ingame_Main")) << myLog.Joined();
	for (const char* name : { "myButton_Save", "myButton_Load" })
		EXPECT_EQ(Button("Ingame_Main", name)->GetState(), QG_Widget::STATE_DISABLED) << name;
	for (const char* name : { "myButton_Resume", "myButton_Options", "myButton_Exit", "myButton_Restart", "myButton_Objectives" })
		EXPECT_EQ(Button("Ingame_Main", name)->GetState(), QG_Widget::STATE_NORMAL) << name;
}

// In the campaigns' harbor mission Save and Load are clickable: Load opens
// the load page beside the main menu, Save the save page's GUI (none in the
// demo: the main menu stays alone). Restart is asked in the main menu and in
// the exit menu; No sends nothing, Yes asks the game for the restart.
TEST_F(TVNP_IngameMenusTest, SaveAndLoadOpenTheirPagesAndRestartIsAsked)
{
	OpenMenuWithEscape();
	ASSERT_TRUE(IsActive("Ingame_Main")) << myLog.Joined();
	for (const char* name : { "myButton_Restart", "myButton_Save", "myButton_Load", "myButton_Objectives" })
		EXPECT_EQ(Button("Ingame_Main", name)->GetState(), QG_Widget::STATE_NORMAL) << name;
	Click("Ingame_Main", "myButton_Load");
	EXPECT_TRUE(IsActive("Ingame_LoadPopup")) << myLog.Joined();
	EXPECT_TRUE(IsActive("Ingame_Main"));
	Click("Ingame_Main", "myButton_Save");
	EXPECT_FALSE(IsActive("Ingame_LoadPopup"));
	EXPECT_TRUE(IsActive("Ingame_Main"));

	for (const char* menu : { "Ingame_Main", "Ingame_Exit" })
	{
		if (std::string(menu) == "Ingame_Exit")
			Click("Ingame_Main", "myButton_Exit");
		ASSERT_TRUE(IsActive(menu));
		for (const s32 answer : { s32(TVNVORN_GenericQuestion::KIND_NO), s32(TVNVORN_GenericQuestion::KIND_YES) })
		{
			const size_t before = Calls("RestartMap");
			Click(menu, "myButton_Restart");
			ASSERT_EQ(myQuestions->GetQueuedCount(), 1) << menu;
			myQuestions->Answer(answer);
			EXPECT_EQ(Calls("RestartMap"), before + (answer == TVNVORN_GenericQuestion::KIND_YES ? 1u : 0u)) << menu;
		}
	}
	EXPECT_EQ(Calls("ExitGame"), 0u);
}

// Exit to the main menu asks; No sends nothing; Yes closes the GUIs, tells
// the online session that the player left, lifts the pause, sends the exit
// command and, once the leave timer ran out, the view's frame answers that
// the player left.
TEST_F(TVNP_IngameMenusTest, ExitToTheMainMenuIsAskedAndYesLeavesTheMatch)
{
	HookLeaving(false);
	PLP_Player& view = OpenMenuWithEscape();
	Click("Ingame_Main", "myButton_Exit");
	Click("Ingame_Exit", "myButton_ExitToMenu");
	ASSERT_EQ(myQuestions->GetQueuedCount(), 1);
	myQuestions->Answer(TVNVORN_GenericQuestion::KIND_NO);
	EXPECT_EQ(Calls("ExitGame"), 0u);
	EXPECT_EQ(myLeavings, 0);
	EXPECT_TRUE(IsActive("Ingame_Exit"));
	EXPECT_EQ(view.GetLeaveTime(), 0.0f);

	Click("Ingame_Exit", "myButton_ExitToMenu");
	const size_t pausesBefore = Calls("SetPauseState");
	myQuestions->Answer(TVNVORN_GenericQuestion::KIND_YES);
	EXPECT_EQ(myLeavings, 1);
	EXPECT_EQ(Calls("ExitGame"), 1u);
	EXPECT_EQ(Calls("SetPauseState"), pausesBefore + 1);
	EXPECT_FALSE(IsActive("Ingame_Exit"));
	EXPECT_FALSE(IsActive("Combat"));
	EXPECT_GT(view.GetLeaveTime(), 0.0f);
	QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 2.0f;
	EXPECT_EQ(view.Update(true), PLP_Player::PLAYER_OK);
	EXPECT_EQ(view.Update(true), PLP_Player::PLAYER_EXIT) << myLog.Joined();
}

// A player whose online group has other members leaves through the
// session's question to the group (the hook takes the leaving over): the
// menu closes the GUIs but sends neither the exit nor the unpause and arms
// no leave timer; the session's answer leaves the match.
TEST_F(TVNP_IngameMenusTest, ExitToTheMainMenuInAGroupLeavesTheLeavingToTheSession)
{
	HookLeaving(true);
	PLP_Player& view = OpenMenuWithEscape();
	Click("Ingame_Main", "myButton_Exit");
	Click("Ingame_Exit", "myButton_ExitToMenu");
	const size_t pausesBefore = Calls("SetPauseState");
	myQuestions->Answer(TVNVORN_GenericQuestion::KIND_YES);
	EXPECT_EQ(myLeavings, 1);
	EXPECT_FALSE(IsActive("Ingame_Exit"));
	EXPECT_FALSE(IsActive("Combat"));
	EXPECT_EQ(Calls("ExitGame"), 0u);
	EXPECT_EQ(Calls("SetPauseState"), pausesBefore);
	EXPECT_EQ(view.GetLeaveTime(), 0.0f);
}
