// The view over a GUI manager makes the UI handler while it loads and drives
// it in its frame: the end of the initial phase sets the order mode, the
// match start asks the play layout, the end of the match the game end, once;
// the handler's drop-zone mark travels with a save game.
#include "PLP_PlayerViewTestSupport.h"

#include "PLP_UIHandler.h"

#include "PLP_BarModelFake.h"

#include "FakeInputSource.h"
#include "PLP_ViewWidgets.h"
#include "QC_CommandLine.h"
#include "QI_Input.h"
#include "QI_InputDInput.h"
#include "TVNP_CamPosDebugInfoHandler.h"
#include "QC_Hash.h"
#include "QG_Factory.h"
#include "QG_Gui.h"
#include "QG_Manager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
	class PLP_UIHandlerViewTest : public PLP_PlayerViewTest
	{
	public:
		void SetUp() override
		{
			PLP_PlayerViewTest::SetUp();
			PLP_BarModelFake::Install();
			myFactory.RegisterDefaultKinds();
			PLP_RegisterViewWidgets(myFactory);
			myManager = std::make_unique<QG_Manager>(myFactory);
			ASSERT_TRUE(myManager->LoadScript("gui/ingameslim.ice", false)) << myLog.Joined();
			// The screens the demo's GUI file does not hold yet.
			for (const char* name : { "GameEnd", "GameChat", "MissionEnd" })
				myManager->AddGui(new QG_Gui(name));
		}
		void TearDown() override
		{
			myView.reset();
			myManager.reset();
			QG_DrawerModel::ourGetModel = nullptr;
			PLP_PlayerViewTest::TearDown();
		}
		// A loaded view over the test's GUI manager (it makes the handler).
		PLP_Player& LoadGuiView()
		{
			PLP_Player& view = MakeView(false);
			view.SetGuiManager(myManager.get());
			EXPECT_TRUE(view.Init(PlayerData(), nullptr, false, true)) << myLog.Joined();
			return view;
		}
		std::vector<std::string> Shown()
		{
			std::vector<std::string> shown;
			for (const char* name : { "Combat", "OrderPalette", "MessageBox", "Singleplayer_Timer", "MiniMap",
					 "Reinforcements_Menu", "GameEnd", "GameChat", "GameEvents", "MissionEnd" })
				if (myManager->FindActiveGui(s32(QC_HashString(name))))
					shown.push_back(name);
			return shown;
		}

		QG_Factory myFactory;
		std::unique_ptr<QG_Manager> myManager;
	};

	const std::vector<std::string> locPlay = { "Combat", "MessageBox", "Singleplayer_Timer", "MiniMap", "GameChat", "GameEvents" };
}

// The view over a GUI manager makes the handler while it loads; the end of
// the initial phase sets the order mode; the match start asks the play
// layout, which the frame's update carries out (the HUD
// shown), and the end of the match asks the game end once.
TEST_F(PLP_UIHandlerViewTest, TheViewMakesTheHandlerAndAsksThePlayLayoutAtTheStart)
{
	PLP_Player& view = MakeView(false);
	view.SetGuiManager(myManager.get());
	ASSERT_TRUE(view.Init(PlayerData(), nullptr, false, true)) << myLog.Joined();
	PLP_UIHandler* handler = view.GetUIHandler();
	ASSERT_NE(handler, nullptr);
	EXPECT_EQ(PLP_UIHandler::GetInstance(), handler);
	// The end of the initial phase puts the in-world interface in mode 7.
	EXPECT_TRUE(view.OnInitialPhaseEnd(1));
	EXPECT_EQ(handler->GetOrderMode(), PLP_UIHandler::ORDER_STACK);
	(void)myManager->DeactivateAllGuis();
	ASSERT_TRUE(view.StartGameLogic());
	EXPECT_EQ(view.Update(true), PLP_Player::PLAYER_OK) << myLog.Joined();
	EXPECT_TRUE(view.IsMatchStarted());
	EXPECT_EQ(Shown(), locPlay);
	// The game mode's state 2 ends the match: the end layout once.
	EXPECT_TRUE(view.SetGameModeData_Int(2, 2));
	EXPECT_TRUE(handler->HasMatchEnded());
	EXPECT_EQ(view.Update(true), PLP_Player::PLAYER_OK) << myLog.Joined();
	EXPECT_EQ(Shown(), std::vector<std::string>({ "GameEnd", "GameChat", "GameEvents" })) << "the view loads as multiplayer";
	handler->RequestLayout(PLP_UIHandler::LAYOUT_PLAY);
	EXPECT_EQ(view.Update(true), PLP_Player::PLAYER_OK);
	EXPECT_EQ(Shown(), locPlay) << "asked once";
	myView.reset();
	EXPECT_EQ(PLP_UIHandler::GetInstance(), nullptr);
}

// "myHasSetDZFlag" is saved: the handler made while the save loads has the
// drop zone set; one made outside a load has not.
TEST_F(PLP_UIHandlerViewTest, TheDropZoneMarkSurvivesASaveGame)
{
	PLP_Player& view = LoadGuiView();
	ASSERT_NE(view.GetUIHandler(), nullptr);
	EXPECT_FALSE(view.GetUIHandler()->HasSetDropZone());
	view.GetUIHandler()->SetHasSetDropZone(true);
	const std::string path = (std::filesystem::current_path() / "ui_handler_save.bin").string();
	ASSERT_NO_FATAL_FAILURE(SaveDropViewAndStartLoad(path));
	PLP_Player& loaded = LoadGuiView();
	EXPECT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
	ASSERT_NE(loaded.GetUIHandler(), nullptr);
	EXPECT_TRUE(loaded.GetUIHandler()->HasSetDropZone());
	std::remove(path.c_str());
	EXPECT_FALSE(LoadGuiView().GetUIHandler()->HasSetDropZone());
}

// The camera-position screen's keys go through the handler, only under
// "camposdebuginfo": the keypad's minus shows the screen (and ends the
// frame's input), again hides it; without the option nothing.
TEST_F(PLP_UIHandlerViewTest, TheCameraPositionKeysNeedTheirOption)
{
	FakeInputSource source;
	QI_InputDInput::SetSource(&source);
	source.AddKeyboard();
	ASSERT_TRUE(QI_InputDInput::Create(FakeWindow()));
	// The devices' first update takes them.
	QI_Input::GetInstance()->Update();
	constexpr s32 keypadMinus = 0x4A;
	const s32 screen = s32(QC_HashString("CamPosDebugInfo"));
	for (const bool optionFlag : { false, true })
	{
		SCOPED_TRACE(optionFlag ? "camposdebuginfo" : "no option");
		QC_CommandLine::Destroy();
		ASSERT_TRUE(QC_CommandLine::Parse(optionFlag ? "tvn -camposdebuginfo" : "tvn -windowed"));
		PLP_Player& view = LoadGuiView();
		ASSERT_TRUE(view.SetUpGuis()) << myLog.Joined();
		ASSERT_NE(view.GetCamPosDebugInfo(), nullptr);
		// The match's first frame lays out the play screens.
		ASSERT_TRUE(view.StartGameLogic());
		EXPECT_EQ(view.Update(true), PLP_Player::PLAYER_OK);
		EXPECT_FALSE(myManager->FindActiveGui(screen));
		for (const bool shownFlag : { true, false })
		{
			source.Device(0).PushButton(keypadMinus, true);
			QI_Input::GetInstance()->Update();
			EXPECT_EQ(view.Update(true), PLP_Player::PLAYER_OK) << myLog.Joined();
			EXPECT_EQ(myManager->FindActiveGui(screen), optionFlag && shownFlag);
			source.Device(0).PushButton(keypadMinus, false);
			QI_Input::GetInstance()->Update();
		}
		myView.reset();
	}
	QC_CommandLine::Destroy();
	QI_Input::Destroy();
	QI_InputDInput::SetSource(nullptr);
}
