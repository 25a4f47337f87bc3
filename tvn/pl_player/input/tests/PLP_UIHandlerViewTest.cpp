// The view over a GUI manager makes the UI handler while it loads and drives
// it in its frame: the end of the initial phase sets the order mode, the
// match start asks the play layout, the end of the match the game end, once;
// the handler's drop-zone mark travels with a save game.
#include "PLP_PlayerViewTestSupport.h"

#include "PLP_TangibleUI.h"
#include "PLP_UIHandler.h"
#include "TVNP_CommandPoint.h"
#include "TestTempFolder.h"
#include "QI_Time.h"
#include "PLP_TvnCamera.h"
#include "PLP_MegaMapState.h"
#include "PLP_CameraManager.h"
#include "PLCO_RecordingGame.h"
#include "PLCO_UnitType.h"
#include "PL3D_World.h"
#include "TV3D_CloudLayer.h"
#include "TVNO_DeploymentZoneManager.h"
#include "TVNP_DeploymentZoneManager.h"

#include "PLP_BarModelFake.h"

#include "FakeInputSource.h"
#include "PLCO_GameActions.h"
#include "PLP_ScriptedKeys.h"
#include "QG_Widget.h"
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

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <optional>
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
			// (The GUI file has the game events and mission end screens' GUIs.)
			for (const char* name : { "GameEnd", "GameChat" })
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
		// The loaded view's match started with the player in team 1 with a
		// role (the view loads as multiplayer); its handler, null on a
		// failure.
		PLP_UIHandler* StartPlaying(PLP_Player& aView)
		{
			PLP_UIHandler* handler = aView.GetUIHandler();
			if (!handler || !aView.PlayerJoinedTeam(0, 1, 0))
				return nullptr;
			handler->SetTeamJoined();
			handler->SetRoleChosen();
			if (!aView.StartGameLogic())
				return nullptr;
			EXPECT_EQ(aView.Update(true), PLP_Player::PLAYER_OK) << myLog.Joined();
			return handler;
		}
		// A playing view (StartPlaying) whose key bindings are aKeys' with
		// anAction on aKey; its handler, null on a failure.
		PLP_UIHandler* PlayWithKey(PLP_ScriptedKeys& aKeys, s32 anAction, s32 aKey)
		{
			EXPECT_TRUE(aKeys.IsReady());
			aKeys.Bind(anAction, aKey);
			myViewControls = &aKeys.GetControls();
			return StartPlaying(LoadGuiView());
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

	const std::vector<std::string> locPlay = { "Combat", "MessageBox", "Singleplayer_Timer", "MiniMap", "GameChat", "GameEvents" };
}

// The view over a GUI manager makes the handler (with its team-request
// model) while it loads; the end of the initial phase sets the order mode; the match start asks the play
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
	// The view's team-request model is the handler's.
	ASSERT_NE(view.GetRequests(), nullptr) << myLog.Joined();
	EXPECT_EQ(handler->GetRequests(), view.GetRequests());
	// The end of the initial phase puts the in-world interface in mode 7.
	EXPECT_TRUE(view.OnInitialPhaseEnd(1));
	EXPECT_EQ(handler->GetOrderMode(), PLP_UIHandler::ORDER_STACK);
	(void)myManager->DeactivateAllGuis();
	// (On a team with a role: a player on none starts on the side choice.)
	handler->SetTeamJoined();
	handler->SetRoleChosen();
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

// In a multiplayer match the player on no team yet starts on the side
// choice, the host's own player as a joined one (the role choice and the
// play layout follow the team); one already on a team with a role starts in
// the play layout.
TEST_F(PLP_UIHandlerViewTest, AMultiplayerPlayerOnNoTeamStartsOnTheSideChoice)
{
	for (const bool networkFlag : { false, true })
		for (const bool teamFlag : { false, true })
		{
			SCOPED_TRACE(std::string(networkFlag ? "joined" : "hosting") + (teamFlag ? ", on a team" : ", on no team"));
			PLP_Player& view = MakeView(networkFlag);
			view.SetGuiManager(myManager.get());
			ASSERT_TRUE(view.Init(PlayerData(), nullptr, false, true)) << myLog.Joined();
			PLP_UIHandler* handler = view.GetUIHandler();
			ASSERT_NE(handler, nullptr);
			if (teamFlag)
			{
				handler->SetTeamJoined();
				handler->SetRoleChosen();
			}
			(void)myManager->DeactivateAllGuis();
			ASSERT_TRUE(view.StartGameLogic());
			EXPECT_EQ(view.Update(true), PLP_Player::PLAYER_OK) << myLog.Joined();
			EXPECT_EQ(myManager->FindActiveGui(s32(QC_HashString("SelectTeam"))), !teamFlag);
			EXPECT_EQ(myManager->FindActiveGui(s32(QC_HashString("Combat"))), teamFlag);
		}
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

// A single-player win that the handler marks as the match's end shows the
// black plate behind the in-game menus.
TEST_F(PLP_UIHandlerViewTest, TheHandlersMatchEndShowsTheBlackPlateOfAWin)
{
	PLP_Player& view = LoadGuiView();
	PLP_PlayerTestAccess::SetMultiplayer(view, false);
	ASSERT_NE(view.GetUIHandler(), nullptr);
	ASSERT_TRUE(view.PlayerJoinedTeam(0, 1, 0));
	ASSERT_TRUE(view.TeamWins(1, 0));
	QG_Gui* background = myManager->GetGuiById(s32(QC_HashString("Ingame_Background")));
	QG_Widget* plate = background ? background->GetBaseWidget("myPlate_BlackBackground", true) : nullptr;
	ASSERT_NE(plate, nullptr);
	EXPECT_TRUE(view.SwitchIngameMenu("Ingame_Main", ""));
	EXPECT_EQ(plate->GetState(), QG_Widget::STATE_HIDDEN) << "the match runs";
	EXPECT_TRUE(view.SetGameModeData_Int(2, 2));
	ASSERT_TRUE(view.GetUIHandler()->HasMatchEnded());
	EXPECT_TRUE(view.SwitchIngameMenu("Ingame_Main", ""));
	EXPECT_EQ(plate->GetState(), QG_Widget::STATE_NORMAL);
}

// The handler is made before the local player joins a team (as in a network
// match): the in-world interface tells own from other units by the team the
// player joins, also by a later change of team; another player's join
// changes nothing.
TEST_F(PLP_UIHandlerViewTest, TheInWorldInterfaceTakesTheTeamTheLocalPlayerJoinsLater)
{
	PLP_Player& view = LoadGuiView();
	PLP_UIHandler* handler = view.GetUIHandler();
	ASSERT_NE(handler, nullptr);
	ASSERT_NE(handler->GetTangibleUI(), nullptr);
	for (const s32 team : { 1, 2 })
	{
		ASSERT_TRUE(view.PlayerJoinedTeam(0, team, 0)) << myLog.Joined();
		EXPECT_EQ(handler->GetTangibleUI()->GetLocalTeam(), team);
	}
	ASSERT_TRUE(view.PlayerJoinedTeam(1, 1, 0)) << myLog.Joined();
	EXPECT_EQ(handler->GetTangibleUI()->GetLocalTeam(), 2);
}

// The domination bar: the game's "DominationBar" widget status and the game
// mode's type 6 show and hide the handler's plates; the bar splits at the
// producer's fixed share while one is set, the next balance of the game
// drops it, and the minimap's domination plate follows the split.
TEST_F(PLP_UIHandlerViewTest, TheDominationBarFollowsTheGameAndTheProducersFixedShare)
{
	PLP_Player& view = LoadGuiView();
	PLP_UIHandler* handler = view.GetUIHandler();
	ASSERT_NE(handler, nullptr);
	EXPECT_TRUE(handler->ArePlatesShown());
	EXPECT_TRUE(view.PlayerSetWidgetStatus("DominationBar", QG_Widget::STATE_HIDDEN));
	EXPECT_FALSE(handler->ArePlatesShown());
	EXPECT_TRUE(view.PlayerSetWidgetStatus("DominationBar", QG_Widget::STATE_NORMAL));
	EXPECT_TRUE(handler->ArePlatesShown());
	EXPECT_TRUE(view.SetGameModeData_Int(6, 1));
	EXPECT_FALSE(handler->ArePlatesShown());
	EXPECT_TRUE(view.SetGameModeData_Int(6, 0));
	EXPECT_TRUE(handler->ArePlatesShown());

	// A divider plate on the minimap.
	QG_Gui* minimap = myManager->GetGuiById(s32(QC_HashString("MiniMap")));
	ASSERT_NE(minimap, nullptr);
	QG_Widget* plate = new QG_Widget(s32(QC_HashString("myPlate_FlagDivider")), minimap);
	ASSERT_TRUE(minimap->AddWidget(plate));
	plate->SetSizeRaw(0.01f, 0.02f);
	plate->SetPositionRaw(0.0f, 0.3f);
	const f32 left = 0.325f;
	const f32 right = 0.67f;
	struct Case
	{
		f32 myBalance;
		f32 myFixedShare;
		f32 myShare;
	};
	const Case cases[] = { { 0.25f, -1.0f, 0.25f }, { 0.25f, 0.8f, 0.8f }, { 0.6f, -2.0f, 0.6f } };
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myFixedShare);
		EXPECT_TRUE(view.UpdateBalanceFactor(c.myBalance));
		if (c.myFixedShare != -2.0f)
			view.SetDominationOverride(c.myFixedShare);
		handler->Render();
		const f32 split = left + (right - left) * c.myShare;
		EXPECT_NEAR(handler->GetDominationSplit(), split, 1e-5f);
		EXPECT_NEAR(plate->myX + 0.005f, split, 1e-5f);
		EXPECT_NEAR(plate->myY, 0.3f, 1e-6f);
	}
}

// The landing-zone camera key moves the camera, keeping its heading and
// pitch, to where it looks at the local player's drop zone, with the
// camera manager's landing-zone time as the factor of the move's time, once
// the drop zone is set; before, nothing.
TEST_F(PLP_UIHandlerViewTest, TheLandingZoneKeyMovesTheCameraToTheDropZone)
{
	PLP_ScriptedKeys keys;
	constexpr s32 key = 60;
	PLP_UIHandler* handler = PlayWithKey(keys, PLCO_GameActions::CAMERA_TO_LZ, key);
	ASSERT_NE(handler, nullptr);
	PLP_Player& view = *myView;
	auto press = [&]() {
		for (const bool downFlag : { true, false })
		{
			keys.Push(key, downFlag);
			handler->HandleInput();
		}
	};
	press();
	EXPECT_EQ(handler->GetCameraKeyMoves(), 0u) << "no drop zone yet";
	EXPECT_TRUE(view.SpawnerSetPosition(600.0f, 0.0f, 650.0f, 0));
	handler->SetHasSetDropZone(true);
	press();
	EXPECT_EQ(handler->GetCameraKeyMoves(), 1u);
	const PLP_Player::CameraTransition& move = view.GetCameraTransition();
	EXPECT_FALSE(move.myDoneFlag);
	EXPECT_FALSE(move.myLookAtFlag);
	const PLP_TvnCamera& camera = *view.GetCameraManager()->GetMainCamera();
	EXPECT_FLOAT_EQ(move.myTargetHeading, camera.GetHeading());
	EXPECT_FLOAT_EQ(move.myTargetPitch, camera.GetPitch());
	const f32 back = (move.myTarget[1] - camera.GetGround(600.0f, 650.0f)) / std::tan(move.myTargetPitch);
	EXPECT_NEAR(move.myTarget[0] + std::sin(move.myTargetHeading) * back, 600.0f, 0.5f);
	EXPECT_NEAR(move.myTarget[2] + std::cos(move.myTargetHeading) * back, 650.0f, 0.5f);
	const f32 dx = move.myTarget[0] - move.myStart[0];
	const f32 dz = move.myTarget[2] - move.myStart[2];
	EXPECT_NEAR(move.myDuration,
		view.GetCameraManager()->GetLerpToLandingZoneTime() * std::max(0.25f, 2.1192763e-7f * (dx * dx + dz * dz)), 1e-5f);
	myViewControls = nullptr;
	myView.reset();
}

// The health markers' key shows the command points' big flags while it is
// held, and their small ones again when it is let go.
TEST_F(PLP_UIHandlerViewTest, TheHealthMarkersKeyShowsTheCommandPointsBigFlagsWhileHeld)
{
	PLP_ScriptedKeys keys;
	constexpr s32 key = 62;
	PLP_UIHandler* handler = PlayWithKey(keys, PLCO_GameActions::SHOW_ALL_HEALTH_MARKERS, key);
	ASSERT_NE(handler, nullptr);
	PLP_Player& view = *myView;
	const s32 breakwater = s32(QC_HashString("cpBreakwater"));
	ASSERT_TRUE(view.AddCommandPoint(breakwater, "cpBreakwater", 500.0f, 7.0f, 300.0f, 1, true)) << myLog.Joined();
	const TVNP_CommandPoint* point = view.FindCommandPoint(breakwater);
	ASSERT_NE(point, nullptr);
	for (const bool downFlag : { true, true, false })
	{
		keys.Push(key, downFlag);
		handler->HandleInput();
		EXPECT_EQ(point->HasBigFlags(), downFlag);
	}
	myViewControls = nullptr;
	myView.reset();
}

// The strategic map of a loaded view: made from the demo data with the
// filters' defaults, its key opens it (the "MegaMap" screen shown, the
// camera in its overview, player action 6) and the escape chain closes it
// (7); the drop-zone choice sends 43 (the clouds capped lower meanwhile) and
// its cancel 45; the view saves the changed filters in the user's documents
// folder when it goes.
TEST_F(PLP_UIHandlerViewTest, TheStrategicMapsKeyOpensTheMapAndTheEscapeChainClosesIt)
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
	PLP_UIHandler* handler = StartPlaying(view);
	ASSERT_NE(handler, nullptr);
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
	EXPECT_TRUE(myManager->FindActiveGui(s32(QC_HashString("MegaMap"))));
	const PLP_TvnCamera* camera = view.GetCameraManager()->GetCurrentCamera();
	EXPECT_TRUE(camera->IsMegamapView());
	EXPECT_EQ(game.myActions, std::vector<u32>{6});
	// The escape chain closes the map once the camera is in its overview.
	QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 10.0f;
	EXPECT_EQ(view.Update(true), PLP_Player::PLAYER_OK) << myLog.Joined();
	ASSERT_TRUE(camera->IsFlyToDone());
	press(escapeKey);
	EXPECT_FALSE(myManager->FindActiveGui(s32(QC_HashString("MegaMap"))));
	EXPECT_FALSE(map->IsOpen());
	EXPECT_FALSE(camera->IsMegamapView());

	// The drop-zone choice opens the map forced and its cancel closes it;
	// the harbor's clouds thin out to their drop-zone cap meanwhile.
	PLP_ToggleMegaMap(map, false, 0.0f, true);
	game.myActions.clear();
	ASSERT_TRUE(view.GetVisualWorld() && view.GetVisualWorld()->HasClouds());
	const f32 cloudCap = TV3D_CloudLayer::ourAlphaCap;
	PLP_MegaMapChooseDropZone(map, true);
	EXPECT_TRUE(map->IsChoosingDropZone());
	EXPECT_EQ(TV3D_CloudLayer::ourAlphaCap, TV3D_CloudLayer::DROP_ZONE_ALPHA_CAP);
	press(escapeKey);
	EXPECT_FALSE(map->IsChoosingDropZone());
	EXPECT_FALSE(map->IsOpen());
	EXPECT_EQ(TV3D_CloudLayer::ourAlphaCap, cloudCap);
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

// A deploy before the drop zone is placed opens the strategic map's choice
// in order mode 14 and sends nothing; outside the harbor's deployment zone
// of team 1 the drop-zone cursor says so; placing the drop zone inside it
// sends the spawn position, the payload and the start, in that order, and
// the order is gone. While the choice runs only the map's screens are up.
TEST_F(PLP_UIHandlerViewTest, ADeployWithoutADropZoneChoosesOneThenSendsPositionPayloadAndStart)
{
	PLP_Player& view = MakeView(false);
	view.SetGuiManager(myManager.get());
	PLCO_RecordingGame game{ true };
	view.SetGame(&game);
	ASSERT_TRUE(view.Init(PlayerData(), nullptr, false, true)) << myLog.Joined();
	PLP_UIHandler* handler = StartPlaying(view);
	ASSERT_NE(handler, nullptr);
	ASSERT_NE(view.GetMegaMap(), nullptr);
	const char* zone = "maps/harbor/harbor_zone_team1.tga";
	ASSERT_TRUE(view.AddDeployementZone(zone));
	ASSERT_TRUE(view.AddDeployementZoneToTeam(zone, 1));
	ASSERT_NE(view.GetClientZones(), nullptr);
	view.GetClientZones()->GetZones().SetZonesEnabled(true);
	std::optional<QC_Vector3f> inside;
	std::optional<QC_Vector3f> outside;
	for (f32 x = 12.0f; x < 1536.0f && !(inside && outside); x += 24.0f)
		for (f32 z = 12.0f; z < 1536.0f && !(inside && outside); z += 24.0f)
			(handler->IsInOwnDeploymentZone(QC_Vector3f(x, 0.0f, z)) ? inside : outside) = QC_Vector3f(x, 0.0f, z);
	ASSERT_TRUE(inside && outside) << "team 1's zone covers part of the harbor";
	view.EnableSpawner(true);
	(void)view.SpawnerAvailable(true);
	PLCO_UnitType rifles(QC_HashString("pierRifles"), nullptr, nullptr, false);
	handler->GetReinforcementList() = { &rifles };
	auto spawnerCalls = [&game]() {
		std::vector<std::string> calls;
		for (const std::string& call : game.myCalls)
			if (call.rfind("Spawner", 0) == 0)
				calls.push_back(call);
		return calls;
	};
	game.myCalls.clear();

	const std::vector<std::string> playing = Shown();
	EXPECT_FALSE(handler->DeployOrder());
	EXPECT_TRUE(view.GetMegaMap()->IsChoosingDropZone());
	EXPECT_EQ(handler->GetOrderMode(), PLP_UIHandler::ORDER_DROP_ZONE);
	// Over the map only its own screens take the pointer: the HUD and the
	// game events' lines are gone while the choice runs.
	EXPECT_EQ(Shown(), std::vector<std::string>{ "MessageBox" });
	for (const char* name : { "MegaMap", "HelpBox" })
		EXPECT_TRUE(myManager->FindActiveGui(s32(QC_HashString(name)))) << name;
	EXPECT_FALSE(handler->UpdateDropZoneCursor(outside->x, outside->z));
	EXPECT_EQ(handler->GetDropZoneCursorKind(), 1);
	EXPECT_TRUE(spawnerCalls().empty());
	EXPECT_TRUE(handler->UpdateDropZoneCursor(inside->x, inside->z));
	EXPECT_EQ(handler->GetDropZoneCursorKind(), 7);

	handler->PlaceDropZone(*inside);
	EXPECT_EQ(spawnerCalls(), (std::vector<std::string>{ "SpawnerSetSpawnPosition", "SpawnerSetPayload", "SpawnerStartSpawn" }));
	EXPECT_TRUE(handler->GetReinforcementList().empty());
	EXPECT_TRUE(handler->HasSetDropZone());
	EXPECT_FALSE(view.GetMegaMap()->IsChoosingDropZone());
	EXPECT_EQ(handler->GetOrderMode(), PLP_UIHandler::ORDER_NONE);
	// The map closed at once, the camera goes to the drop zone over 4.5 s
	// (the first one placed), above it at no less than the height a match
	// opens with, and ends there.
	const PLP_Player::CameraTransition& move = view.GetCameraTransition();
	const PLP_TvnCamera& camera = *view.GetCameraManager()->GetMainCamera();
	EXPECT_FALSE(camera.IsMegamapView());
	EXPECT_FALSE(move.myDoneFlag);
	EXPECT_FLOAT_EQ(move.myDuration, 4.5f);
	EXPECT_FLOAT_EQ(move.myTarget[0], inside->x);
	EXPECT_FLOAT_EQ(move.myTarget[2], inside->z);
	QI_Time::ourElapsedTime = 4.5f;
	view.UpdateCameraTransition();
	EXPECT_GE(camera.GetHeightAboveGround(), camera.GetOpeningHeight() - 1e-3f);
	QI_Time::ourElapsedTime = 0.0f;
	// The play layout comes back with the end of the choice.
	EXPECT_EQ(view.Update(true), PLP_Player::PLAYER_OK) << myLog.Joined();
	EXPECT_EQ(Shown(), playing);
	const QC_Vector3f placed = handler->GetOwnDropZone();
	EXPECT_FLOAT_EQ(placed.x, inside->x);
	EXPECT_FLOAT_EQ(placed.z, inside->z);
	myView.reset();
}
