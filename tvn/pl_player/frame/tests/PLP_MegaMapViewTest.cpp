// The strategic map in a loaded view over the demo's in-game GUIs: the
// view makes it from the demo data with the filters' defaults, its key
// opens it (the "MegaMap" screen shown, the camera in its overview, player
// action 6 to the game) and the escape chain closes it again (action 7);
// the drop-zone choice sends 43 and its cancel 45; the view saves the
// filters when it goes.
#include "PLP_PlayerViewTestSupport.h"

#include "PLCO_DefaultSettings.h"
#include "PLCO_GameActions.h"
#include "PLCO_RecordingGame.h"
#include "PLP_BarModelFake.h"
#include "PLP_CameraManager.h"
#include "PLP_MegaMapState.h"
#include "PLP_ScriptedKeys.h"
#include "PLP_TvnCamera.h"
#include "PLP_UIHandler.h"
#include "PLP_ViewWidgets.h"
#include "QC_Hash.h"
#include "QG_Factory.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QI_Time.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <memory>
#include <vector>

namespace
{
	// The game's command interface, keeping the player actions' numbers.
	class locActionGame : public PLCO_RecordingGame
	{
	public:
		using PLCO_RecordingGame::PLCO_RecordingGame;
		bool PlayerAction(PLCO_IPlayer* /*aPlayer*/, u32 anActionIndex) override
		{
			myActions.push_back(anActionIndex);
			return true;
		}
		std::vector<u32> myActions;
	};

	// HOME and the documents folder pointed at a folder while in scope.
	class ScopedHome
	{
	public:
		explicit ScopedHome(const std::string& aFolder)
		{
			for (const char* name : { "HOME", "XDG_DOCUMENTS_DIR" })
			{
				const char* value = std::getenv(name);
				myOld.push_back({ name, value ? value : "", value != nullptr });
			}
			setenv("HOME", aFolder.c_str(), 1);
			setenv("XDG_DOCUMENTS_DIR", (aFolder + "/Documents").c_str(), 1);
		}
		~ScopedHome()
		{
			for (const Old& old : myOld)
			{
				if (old.mySetFlag)
					setenv(old.myName, old.myValue.c_str(), 1);
				else
					unsetenv(old.myName);
			}
		}

	private:
		struct Old
		{
			const char* myName;
			std::string myValue;
			bool mySetFlag;
		};
		std::vector<Old> myOld;
	};

	class PLP_MegaMapViewTest : public PLP_PlayerViewTest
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
		bool IsMapScreenShown() { return myManager->FindActiveGui(s32(QC_HashString("MegaMap"))); }

		QG_Factory myFactory;
		std::unique_ptr<QG_Manager> myManager;
	};
}

TEST_F(PLP_MegaMapViewTest, ItsKeyOpensTheMapAndTheEscapeChainClosesIt)
{
	ASSERT_NE(myManager->GetGuiById(s32(QC_HashString("MegaMap"))), nullptr) << "the demo's GUIs have the strategic map's screen";
	// The user's documents folder in the test's own.
	TestTempFolder home;
	ScopedHome scopedHome(home.Path());
	PLP_ScriptedKeys keys;
	ASSERT_TRUE(keys.IsReady());
	constexpr s32 mapKey = 50;
	constexpr s32 escapeKey = 1;
	keys.Bind(PLCO_GameActions::TOGGLE_MEGAMAP, mapKey);
	keys.Bind(PLCO_GameActions::CLOSE_OR_SKIP, escapeKey);
	myViewControls = &keys.GetControls();
	PLP_Player& view = MakeView(false);
	view.SetGuiManager(myManager.get());
	locActionGame game{ false };
	view.SetGame(&game);
	ASSERT_TRUE(view.Init(PlayerData(), nullptr, false, true)) << myLog.Joined();
	PLP_MegaMapState* map = view.GetMegaMap();
	ASSERT_NE(map, nullptr) << myLog.Joined();
	EXPECT_EQ(map->GetGridSize(), 4);
	EXPECT_TRUE(map->IsFilterOn(PLP_MegaMapState::FILTER_SHOW_GRID));
	PLP_UIHandler* handler = view.GetUIHandler();
	ASSERT_NE(handler, nullptr);
	ASSERT_TRUE(view.PlayerJoinedTeam(0, 1, 0));
	handler->SetTeamJoined();
	handler->SetRoleChosen();
	ASSERT_TRUE(view.StartGameLogic());
	EXPECT_EQ(view.Update(true), PLP_Player::PLAYER_OK) << myLog.Joined();
	auto press = [&](s32 aKey) {
		for (const bool downFlag : { true, false })
		{
			keys.Push(aKey, downFlag);
			handler->HandleInput();
		}
	};
	game.myActions.clear();
	press(mapKey);
	EXPECT_TRUE(map->IsOpen());
	EXPECT_TRUE(IsMapScreenShown());
	const PLP_TvnCamera* camera = view.GetCameraManager()->GetCurrentCamera();
	EXPECT_TRUE(camera->IsMegamapView());
	EXPECT_EQ(game.myActions, std::vector<u32>{6});
	// The escape chain closes the map once the camera is in its overview.
	QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 10.0f;
	EXPECT_EQ(view.Update(true), PLP_Player::PLAYER_OK) << myLog.Joined();
	ASSERT_TRUE(camera->IsFlyToDone());
	press(escapeKey);
	EXPECT_FALSE(IsMapScreenShown());
	EXPECT_FALSE(map->IsOpen());
	EXPECT_FALSE(camera->IsMegamapView());

	// The drop-zone choice opens the map forced and its cancel closes it.
	PLP_ToggleMegaMap(map, false, 0.0f, true);
	game.myActions.clear();
	PLP_MegaMapChooseDropZone(map, true);
	EXPECT_TRUE(map->IsChoosingDropZone());
	press(escapeKey);
	EXPECT_FALSE(map->IsChoosingDropZone());
	EXPECT_FALSE(map->IsOpen());
	EXPECT_EQ(game.myActions, (std::vector<u32>{6, 43, 7, 45}));

	// The filters are saved in the user's documents folder with the view.
	map->SetFilter(PLP_MegaMapState::FILTER_NUM_GRID_ELEMENTS, 10);
	const std::string options = PLP_MegaMapState::GetOptionsPath();
	myView.reset();
	ASSERT_TRUE(std::filesystem::exists(options)) << options;
	PLP_MegaMapState reread(nullptr, nullptr, PLP_MegaMapState::Links());
	reread.LoadOptions(options.c_str());
	EXPECT_EQ(reread.GetGridSize(), 10);
	EXPECT_EQ(options.rfind(home.Path(), 0), 0u) << options;
}
