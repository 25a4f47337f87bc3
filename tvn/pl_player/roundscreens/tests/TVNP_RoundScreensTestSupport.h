// The match-mode and assault screens' tests: a network view of slot 0 over
// the demo harbor (its UI handler made, the game a recording one), the
// demo's in-game GUIs, the demo's game text, and the facts the screens read
// (myFacts, which the source hands out). The start delay of the game data
// can be changed for a test (SetStartDelay); the data copy is put back when
// the test ends.
#pragma once

#include "PLP_BarModelFake.h"
#include "PLP_PlayerTestAccess.h"
#include "PLP_PlayerViewTestSupport.h"
#include "PLP_UIHandler.h"
#include "TVNP_MessagesTestSupport.h"
#include "TVNP_RoundFacts.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_RecordingGame.h"
#include "QC_StrConvert.h"
#include "QG_Event.h"
#include "QG_Handler.h"
#include "QG_TextLabel.h"
#include "QI_Time.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

class TVNP_RoundScreensTest : public PLP_PlayerViewTest
{
protected:
	void SetUp() override
	{
		PLP_PlayerViewTest::SetUp();
		myTextFile.Reset(Ice::Create("gametext.ice"));
		myTexts = Ice::GetMember(myTextFile, "myGameText", Ice::FAIL_SILENT);
		ASSERT_NE(myTexts, nullptr) << myLog.Joined();
		PLP_Player& view = MakeView(true);
		PLP_PlayerTestAccess::SetGame(view, &myGame);
		myGuis = std::make_unique<TVNP_MessagesGuis>();
		ASSERT_TRUE(myGuis->IsLoaded()) << myLog.Joined();
		view.SetGuiManager(myGuis->GetManager());
		PLP_PlayerTestAccess::SetPlayerData(view, PlayerData());
		ASSERT_TRUE(PLP_PlayerTestAccess::CreateUnitSelection(view)) << myLog.Joined();
		// The UI handler's domination-bar models.
		PLP_BarModelFake::Install();
		ASSERT_TRUE(PLP_PlayerTestAccess::CreateUIHandler(view)) << myLog.Joined();
		mySource = [this](TVNP_RoundFacts& aFactsOut) { aFactsOut = myFacts; };
	}
	void TearDown() override
	{
		DropScreens();
		myView.reset();
		myGuis.reset();
		myTextFile.Reset(nullptr);
		QG_DrawerModel::ourGetModel = nullptr;
		if (!myDirectorySource.empty())
		{
			// The data copy as it was, and its compiled form made again.
			PLCO_DataDirectory::Destroy();
			std::ofstream("directory.zadiv", std::ios::binary) << myDirectorySource;
			std::error_code ignored;
			std::filesystem::remove("directory.ice", ignored);
		}
		PLP_PlayerViewTest::TearDown();
	}
	// The derived test's screens go before the view.
	virtual void DropScreens() {}

	// The game data's "myMatchStartDelayTime" becomes aSeconds.
	void SetStartDelay(f32 aSeconds)
	{
		std::stringstream source;
		source << std::ifstream("directory.zadiv", std::ios::binary).rdbuf();
		myDirectorySource = source.str();
		std::string changed = myDirectorySource;
		const std::string root = "GameData TvnData\n{\n";
		const size_t at = changed.find(root);
		ASSERT_NE(at, std::string::npos);
		changed.insert(at + root.size(), "\tmyMatchStartDelayTime " + std::to_string(aSeconds) + "\n");
		PLCO_DataDirectory::Destroy();
		std::ofstream("directory.zadiv", std::ios::binary) << changed;
		std::error_code ignored;
		std::filesystem::remove("directory.ice", ignored);
		ASSERT_NE(PLCO_DataDirectory::GetInstance(), nullptr) << myLog.Joined();
	}

	// A press taken by a widget of aGui (its action), or a click anywhere.
	bool Press(QG_Handler& aScreen, const char* aGui, const char* aWidget, u32 aFlags = QG_Event::FLAG_PRESS_TAKEN)
	{
		QG_Event event(myGuis->GetManager(), nullptr);
		QG_Widget* widget = aWidget ? myGuis->Widget(aGui, aWidget) : nullptr;
		event.myWidgetId = widget ? widget->GetId() : 0;
		event.myFlags = aFlags;
		return aScreen.HandleEvent(event);
	}
	std::string Label(const char* aGui, const char* aWidget) { return myGuis->Label(aGui, aWidget); }
	s32 State(const char* aGui, const char* aWidget)
	{
		QG_Widget* widget = myGuis->Widget(aGui, aWidget);
		return widget ? widget->GetState() : -1;
	}
	PLP_UIHandler& UI() { return *myView->GetUIHandler(); }

	PLCO_RecordingGame myGame{ false };
	std::unique_ptr<TVNP_MessagesGuis> myGuis;
	IceOwner myTextFile;
	const Ice* myTexts = nullptr;
	TVNP_RoundFacts myFacts;
	TVNP_RoundSource mySource;
	std::string myDirectorySource;
};
