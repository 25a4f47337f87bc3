// The player view's in-game screens on the demo's in-game GUIs
// ("IngameSlim"): the screens made when loading completes and the GUIs a
// match starts with, the in-game menus over their backgrounds, widget
// flashing, the widget status the game sets, the scripts' timed minimap
// icons, and the domination bar screen's question for the clans' emblems.
#include "PLP_PlayerViewTestSupport.h"

#include "PLP_BarModelFake.h"
#include "PLP_CombatGuiHandler.h"
#include "PLP_MapMarker.h"
#include "PLP_PlayerTestAccess.h"
#include "PLP_OrderPaletteHandler.h"
#include "TVNP_ChoseTeamHandler.h"
#include "TVNP_FakeClanMatch.h"
#include "TVNP_SelectRoleHandler.h"
#include "TVNP_MegaMapHandler.h"
#include "TVNP_CustomColorHandler.h"
#include "PLP_MegaMapState.h"
#include "QG_Button.h"
#include "QG_CheckBox.h"
#include "QG_ComboBox.h"
#include "QG_TextLabel.h"
#include "QG_Event.h"
#include "TVNP_InformationBoxHandler.h"
#include "TVNP_MiniMapHandler.h"
#include "TVNP_ReinforcementHandler.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "TVNO_RoleManager.h"
#include "TVNO_StateManager.h"
#include "TVNO_SupportManager.h"
#include "TVNP_TacticalAidHandler.h"
#include "TVNP_TacticalAidSlot.h"
#include "PLCO_SupportThing.h"
#include "QC_Hash.h"
#include "PLP_ViewWidgets.h"
#include "QG_Factory.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_Widget.h"
#include "TVNP_ScriptCamera.h"
#include "TVNP_TimedMarkers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace
{
	class PLP_PlayerScreensTest : public PLP_PlayerViewTest
	{
	protected:
		void SetUp() override
		{
			PLP_PlayerViewTest::SetUp();
			myFactory.RegisterDefaultKinds();
			PLP_RegisterViewWidgets(myFactory);
			myManager = std::make_unique<QG_Manager>(myFactory);
			ASSERT_TRUE(myManager->LoadScript("gui/ingameslim.ice", false)) << myLog.Joined();
		}
		void TearDown() override
		{
			myView.reset();
			myManager.reset();
			PLP_PlayerViewTest::TearDown();
		}
		// A loaded view over the in-game GUIs.
		PLP_Player& LoadGuiView(bool aNetworkFlag)
		{
			PLP_Player& view = LoadView(aNetworkFlag);
			view.SetGuiManager(myManager.get());
			return view;
		}
		// A fresh GUI manager with the in-game GUIs (the view goes first).
		void MakeManager()
		{
			myView.reset();
			myManager = std::make_unique<QG_Manager>(myFactory);
			ASSERT_TRUE(myManager->LoadScript("gui/ingameslim.ice", false)) << myLog.Joined();
		}
		bool IsActive(const char* aGui) { return myManager->FindActiveGui(s32(QC_HashString(aGui))); }
		QG_Widget* Widget(const char* aGui, const char* aWidget)
		{
			QG_Gui* gui = myManager->GetGuiById(s32(QC_HashString(aGui)));
			return gui ? gui->GetBaseWidget(aWidget, true) : nullptr;
		}

		QG_Factory myFactory;
		std::unique_ptr<QG_Manager> myManager;
	};

	u8 locByte(u32 aColor, u32 aShift)
	{
		return u8((aColor >> aShift) & 0xFF);
	}
}

// The screens in their creation order, by kind of match, and the six GUIs
// a match starts with (left active only outside a network match).
TEST_F(PLP_PlayerScreensTest, LoadingCompleteMakesTheScreensInOrderAndActivatesTheMatchGuis)
{
	PLP_Player& network = LoadGuiView(true);
	ASSERT_TRUE(network.SetUpGuis()) << myLog.Joined();
	const std::vector<std::string> networkScreens = network.GetScreenNames();
	ASSERT_EQ(networkScreens.size(), 40u);
	EXPECT_EQ(networkScreens[0], "PLP_CombatGuiHandler");
	EXPECT_EQ(networkScreens[2], "PLP_GameEndGuiHandler");
	EXPECT_EQ(networkScreens[4], "TVNP_SaveReplayHandler");
	EXPECT_EQ(networkScreens[5], "PLP_OrderPaletteHandler");
	EXPECT_EQ(networkScreens.back(), "TVNP_ProducerButtonBarHandler");
	for (const char* gui : { "Combat", "OrderPalette", "MessageBox", "Singleplayer_Timer", "MiniMap", "Reinforcements_Menu" })
		EXPECT_FALSE(IsActive(gui)) << gui;

	PLP_Player& single = LoadGuiView(false);
	std::vector<std::string> calls;
	PLP_Player::ourCallRecord = &calls;
	ASSERT_TRUE(single.SetUpGuis()) << myLog.Joined();
	PLP_Player::ourCallRecord = nullptr;
	const std::vector<std::string> singleScreens = single.GetScreenNames();
	ASSERT_EQ(singleScreens.size(), 40u);
	EXPECT_EQ(singleScreens[2], "TVNP_SPGameEndSplashScreenHandler");
	EXPECT_EQ(singleScreens[4], "TVNP_SPStatsHandler");
	for (const char* gui : { "Combat", "OrderPalette", "MessageBox", "Singleplayer_Timer", "MiniMap", "Reinforcements_Menu" })
		EXPECT_TRUE(IsActive(gui)) << gui;
	// The single-player fade-in overlay comes before the GUIs, which come in
	// their order after every other GUI went.
	const std::vector<std::string> tail(calls.end() - 14, calls.end());
	EXPECT_EQ(tail, (std::vector<std::string>{ "fade overlay", "cursor hot spot", "deactivate all guis", "clear gui drawer queue",
						"vote message model", "Combat", "OrderPalette", "MessageBox", "Singleplayer_Timer", "MiniMap",
						"Reinforcements_Menu", "chat lines", "online in-game", "combat team flags" }))
		<< testing::PrintToString(calls);

	// A screen that cannot be made ends the set-up with its line.
	PLP_Player& failing = LoadGuiView(true);
	failing.GetStepFaults().SetFailing("TVNP_MiniMapHandler");
	EXPECT_FALSE(failing.SetUpGuis());
	EXPECT_TRUE(myLog.Contains("Failed to init minimap gui.")) << myLog.Joined();
	EXPECT_EQ(failing.GetScreenNames().size(), 6u);
}

// Menus over the shared backgrounds.
TEST_F(PLP_PlayerScreensTest, InGameMenusSwitchOverTheirBackgrounds)
{
	PLP_Player& view = LoadGuiView(false);
	const u32 none = QC_HashString("");
	// Nothing asked: the background goes, nothing else changes.
	EXPECT_TRUE(view.SwitchIngameMenu("", ""));
	EXPECT_FALSE(IsActive("Ingame_Background"));
	EXPECT_EQ(view.GetCurrentMenu(), none);

	// The main menu over the background; the black plate is hidden outside
	// a won single-player match.
	EXPECT_TRUE(view.SwitchIngameMenu("Ingame_Main", ""));
	EXPECT_TRUE(IsActive("Ingame_Main"));
	EXPECT_TRUE(IsActive("Ingame_Background"));
	EXPECT_FALSE(IsActive("Ingame_BackgroundOpen"));
	EXPECT_EQ(Widget("Ingame_Background", "myPlate_BlackBackground")->GetState(), QG_Widget::STATE_HIDDEN);
	EXPECT_EQ(view.GetCurrentMenu(), QC_HashString("Ingame_Main"));

	// Options beside the exit question: the open background comes, the main
	// menu closes.
	EXPECT_TRUE(view.SwitchIngameMenu("Ingame_Options", "Ingame_Exit"));
	EXPECT_TRUE(IsActive("Ingame_BackgroundOpen"));
	EXPECT_FALSE(IsActive("Ingame_Main"));
	EXPECT_TRUE(IsActive("Ingame_Options"));
	EXPECT_TRUE(IsActive("Ingame_Exit"));

	// The current menu again: left alone, the second menu still handled.
	EXPECT_TRUE(view.SwitchIngameMenu("Ingame_Options", "Ingame_Main"));
	EXPECT_TRUE(IsActive("Ingame_Options"));
	EXPECT_FALSE(IsActive("Ingame_Exit"));
	EXPECT_TRUE(IsActive("Ingame_Main"));
	EXPECT_EQ(view.GetCurrentSecondMenu(), QC_HashString("Ingame_Main"));

	// Back to the main menu: the open background and the second menu close.
	EXPECT_TRUE(view.SwitchIngameMenu("Ingame_Main", ""));
	EXPECT_FALSE(IsActive("Ingame_BackgroundOpen"));
	EXPECT_FALSE(IsActive("Ingame_Options"));
	EXPECT_TRUE(IsActive("Ingame_Main"));
	EXPECT_EQ(view.GetCurrentSecondMenu(), none);

	// A win the UI handler has not marked as the match's end (this view has
	// none) leaves the black plate hidden; PLP_UIHandlerViewTest shows it.
	ASSERT_TRUE(view.PlayerJoinedTeam(0, 1, 0));
	ASSERT_TRUE(view.TeamWins(1, 0));
	EXPECT_TRUE(view.SwitchIngameMenu("Ingame_Main", ""));
	EXPECT_EQ(Widget("Ingame_Background", "myPlate_BlackBackground")->GetState(), QG_Widget::STATE_HIDDEN);
}

// Flashing: extending a running flash, the default period, the blend that
// never turns the widget fully transparent, and the widget restored at the
// end.
TEST_F(PLP_PlayerScreensTest, AFlashBlendsTheWidgetsColourUntilItsTimeIsUpAndThenRestoresIt)
{
	PLP_Player& view = MakeView(false);
	QG_Widget widget(7, nullptr);
	widget.myColor = 0x00204060;
	widget.SetState(QG_Widget::STATE_DISABLED);
	EXPECT_EQ(view.FlashWidget(nullptr, 1.0f, 0xFFFFFFFF, 0.5f), nullptr);

	PLP_Player::FlashEntry* entry = view.FlashWidget(&widget, 2.0f, 0xFFFF0000, 0.0f);
	ASSERT_NE(entry, nullptr);
	EXPECT_FLOAT_EQ(entry->myPeriod, 0.5f);
	EXPECT_FLOAT_EQ(entry->myRemaining, 2.0f);
	EXPECT_EQ(view.FlashWidget(&widget, 3.0f, 0xFF00FF00, 1.0f), entry);
	EXPECT_FLOAT_EQ(entry->myRemaining, 5.0f);
	EXPECT_FLOAT_EQ(entry->myPeriod, 0.5f);
	EXPECT_EQ(entry->myFlashColor, 0xFFFF0000u);
	EXPECT_EQ(view.GetFlashingWidgets().size(), 1u);
	// 0 makes it infinite; a duration then makes it finite again.
	view.FlashWidget(&widget, 0.0f, 0, 0.0f);
	EXPECT_TRUE(entry->myInfiniteFlag);
	view.FlashWidget(&widget, 1.0f, 0, 0.0f);
	EXPECT_FALSE(entry->myInfiniteFlag);
	EXPECT_FLOAT_EQ(entry->myRemaining, 1.0f);

	// At 0.75 s left the flash colour is at its full (sin = -1).
	QI_Time::ourElapsedTime = 0.25f;
	view.SetLoadingDone();
	(void)view.Update(true);
	EXPECT_GE(locByte(widget.myColor, 24), 0xFEu);
	EXPECT_GE(locByte(widget.myColor, 16), 0xFEu);
	EXPECT_LE(locByte(widget.myColor, 8), 1u);
	// At 0.5 s left: the saved colour, never fully transparent.
	(void)view.Update(true);
	EXPECT_EQ(widget.myColor, 0x01204060u);
	// The time runs out: colour and state come back, the entry goes.
	QI_Time::ourElapsedTime = 1.0f;
	(void)view.Update(true);
	EXPECT_EQ(widget.myColor, 0x00204060u);
	EXPECT_EQ(widget.GetState(), QG_Widget::STATE_DISABLED);
	EXPECT_TRUE(view.GetFlashingWidgets().empty());
}

// Flashing by screen and widget name, and the widget status the game sets.
TEST_F(PLP_PlayerScreensTest, WidgetsAreFoundByTheirScreensAndTheGameSetsTheirStatus)
{
	PLP_Player& view = LoadGuiView(false);
	ASSERT_TRUE(view.SetUpGuis()) << myLog.Joined();
	EXPECT_TRUE(view.FlashWidgetAny("myButton_Buy0", "Reinforcements_Menu", 2.0f, 0xFFFFFFFF));
	EXPECT_EQ(view.GetFlashingWidgets().size(), 1u);
	EXPECT_FALSE(view.FlashWidgetAny("myButton_Buy10", "Reinforcements_Menu", 2.0f, 0xFFFFFFFF));
	EXPECT_TRUE(myLog.Contains("Failed to find widget myButton_Buy10 in GUI handler Reinforcements_Menu")) << myLog.Joined();
	EXPECT_FALSE(view.FlashWidgetAny("myButton_Buy0", "NoSuchScreen", 2.0f, 0xFFFFFFFF));
	EXPECT_TRUE(myLog.Contains("Failed to find GUI handler NoSuchScreen")) << myLog.Joined();

	// Without a role the menu offers no unit type, and without a selection
	// no order button is in use: a script's flash of either names index -1,
	// which no GUI holds, and flashes nothing.
	EXPECT_FALSE(view.FlashReinforcementButton(QC_HashString("pierRifles"), 1.0f, 0xFFFFFFFF));
	EXPECT_TRUE(myLog.Contains("Failed to find widget myButton_Buy-1 in GUI handler Reinforcements_Menu")) << myLog.Joined();
	EXPECT_FALSE(view.FlashOrderPaletteButton(QC_HashString("ORDER_MOVE"), 1.0f, 0xFFFFFFFF));
	EXPECT_TRUE(myLog.Contains("Failed to find widget myButton_Order-1 in GUI handler OrderPalette")) << myLog.Joined();
	EXPECT_EQ(view.GetFlashingWidgets().size(), 1u);

	std::vector<std::string> calls;
	PLP_Player::ourCallRecord = &calls;
	EXPECT_TRUE(view.PlayerSetWidgetStatus("DominationBar", 2));
	EXPECT_TRUE(view.PlayerSetWidgetStatus("DominationBar", 1));
	PLP_Player::ourCallRecord = nullptr;
	EXPECT_EQ(calls, (std::vector<std::string>{ "hide domination bar", "show domination bar" }));
	EXPECT_TRUE(view.PlayerSetWidgetStatus("myPlate_Objectives", QG_Widget::STATE_HIDDEN));
	EXPECT_EQ(Widget("Combat", "myPlate_Objectives")->GetState(), QG_Widget::STATE_HIDDEN);
	// "DominationBarX" is a widget name of the combat screen, which has none.
	EXPECT_FALSE(view.PlayerSetWidgetStatus("DominationBarX", 0));
	EXPECT_TRUE(myLog.Contains("Failed to find widget 'DominationBarX'")) << myLog.Joined();
}

// The domination bar screen's set-up puts the clan match's emblems on its
// bar: its first activation asks the online session's clan match, later
// ones do not.
TEST_F(PLP_PlayerScreensTest, TheDominationBarScreensSetUpAsksTheOnlineClanMatchForTheEmblems)
{
	TVNP_FakeClanMatch match;
	PLP_Player& view = LoadGuiView(true);
	ASSERT_TRUE(view.SetUpGuis()) << myLog.Joined();
	const s32 gui = s32(QC_HashString("DominationBar"));
	ASSERT_TRUE(myManager->ActivateGui(gui, 0)) << myLog.Joined();
	ASSERT_TRUE(myManager->DeactivateGui(gui));
	ASSERT_TRUE(myManager->ActivateGui(gui, 0)) << myLog.Joined();
	EXPECT_EQ(match.myQuestionCount, 1);
}

// The message of the day and the server's banner reach both choice screens
// once they exist; the camera sweep tells the client script only of a
// change.
TEST_F(PLP_PlayerScreensTest, TheMessageOfTheDayWaitsForTheChoiceScreensAndTheSweepTellsTheScriptOfChanges)
{
	PLP_Player& view = LoadGuiView(true);
	EXPECT_FALSE(view.SetMessageOfTheDay("Welcome to the harbor"));
	EXPECT_FALSE(view.SetServerBanner("banners/5f2b.png"));
	const u32 sweepsBefore = view.GetClientScriptHost().GetFlagCallCount();
	ASSERT_TRUE(view.SetUpGuis()) << myLog.Joined();
	// The network match's GUIs start the sweep once.
	EXPECT_TRUE(view.IsCameraSweepOn());
	EXPECT_EQ(view.GetClientScriptHost().GetFlagCallCount(), sweepsBefore + 1);
	EXPECT_TRUE(view.SetCameraSweep(true));
	EXPECT_EQ(view.GetClientScriptHost().GetFlagCallCount(), sweepsBefore + 1);
	// A script that fails the call leaves the sweep as it was.
	struct FailingHost : PLP_ClientScriptHost
	{
		bool RunCommand(const char*, const std::vector<PLP_ClientCommands::Argument>&) override { return true; }
		bool OnStartCameraSweepScript(bool) override { return false; }
		s32 CallScriptedEventNoArgs(const char*) override { return CALL_NOTHING; }
		bool CallScriptedEvent(const char*) override { return true; }
		bool CallScriptedEvent(const char*, s32) override { return true; }
	} failing;
	PLP_ClientScriptHost::ourHost = &failing;
	EXPECT_FALSE(view.SetCameraSweep(false));
	PLP_ClientScriptHost::ourHost = nullptr;
	EXPECT_TRUE(view.IsCameraSweepOn());

	EXPECT_TRUE(view.SetMessageOfTheDay("Welcome to the harbor"));
	ASSERT_NE(view.GetTeamScreen(), nullptr);
	EXPECT_EQ(view.GetTeamScreen()->GetMessageOfTheDay(), "Welcome to the harbor");
	ASSERT_NE(view.GetRoleScreen(), nullptr);
	EXPECT_EQ(view.GetRoleScreen()->GetMessageOfTheDay(), "Welcome to the harbor");
	// So does the server's banner, which the screens' panels keep hidden.
	EXPECT_EQ(view.GetTeamScreen()->GetServerBanner(), "");
	EXPECT_TRUE(view.SetServerBanner("banners/5f2b.png"));
	EXPECT_EQ(view.GetTeamScreen()->GetServerBanner(), "banners/5f2b.png");
	EXPECT_EQ(view.GetRoleScreen()->GetServerBanner(), "banners/5f2b.png");
}

// A script's minimap icon is a timed marker of the minimap while the
// minimap shows: white at its alpha and size, gone when its life time ran
// out; with the minimap closed it shows nowhere.
TEST_F(PLP_PlayerScreensTest, AScriptsMinimapIconIsATimedMarkerWhileTheMinimapShows)
{
	PLP_Player& view = LoadGuiView(false);
	ASSERT_TRUE(view.SetUpGuis()) << myLog.Joined();
	ASSERT_TRUE(IsActive("MiniMap"));
	view.SetLoadingDone();
	PLP_MapMarkerList& markers = view.GetMapMarkers();
	const s32 before = markers.GetCount();
	EXPECT_TRUE(view.ShowMinimapIcon("gui/minimap/ping.tga", 40.0f, 0.0f, 60.0f, 8.0f, 0.5f, 1.0f));
	ASSERT_EQ(view.GetTimedMarkers()->Count(), 1);
	ASSERT_EQ(markers.GetCount(), before + 1);
	const PLP_MapMarker* marker = markers.GetAt(before);
	EXPECT_EQ(marker->myRadius, 8.0f);
	EXPECT_EQ(marker->myColor, (127u << 24) | 0xFFFFFFu);
	EXPECT_EQ(marker->myPosition.x, 40.0f);
	EXPECT_EQ(marker->myPosition.z, 60.0f);
	// Half its life on it keeps its size and alpha; the second half ends it
	// (the minimap screen's update of the frame drops its marker).
	QI_Time::ourElapsedTime = 0.5f;
	(void)view.Update(true);
	ASSERT_NE(view.GetMiniMapScreen(), nullptr);
	ASSERT_TRUE(view.GetMiniMapScreen()->Update());
	EXPECT_EQ(view.GetTimedMarkers()->Count(), 1);
	EXPECT_EQ(marker->myRadius, 8.0f);
	EXPECT_EQ(marker->myColor, (127u << 24) | 0xFFFFFFu);
	(void)view.Update(true);
	ASSERT_TRUE(view.GetMiniMapScreen()->Update());
	EXPECT_EQ(view.GetTimedMarkers()->Count(), 0);
	EXPECT_EQ(markers.GetCount(), before);

	ASSERT_TRUE(myManager->DeactivateGui(s32(QC_HashString("MiniMap"))));
	EXPECT_TRUE(view.ShowMinimapIcon("gui/minimap/ping.tga", 40.0f, 0.0f, 60.0f, 8.0f, 0.5f, 1.0f));
	EXPECT_EQ(view.GetTimedMarkers()->Count(), 0);
	EXPECT_EQ(markers.GetCount(), before);
}

// The HUD's combat screen and order palette are the view's screens of their
// GUIs: made with the screens, shown with the match's GUIs, and the game's
// core-system states reach the combat screen.
TEST_F(PLP_PlayerScreensTest, TheCombatScreenAndThePaletteAreTheViewsScreensOfTheirGuis)
{
	PLP_Player& view = LoadGuiView(false);
	ASSERT_TRUE(view.SetUpGuis()) << myLog.Joined();
	ASSERT_NE(view.GetCombatScreen(), nullptr);
	ASSERT_NE(view.GetOrderPalette(), nullptr);
	EXPECT_EQ(PLP_CombatGuiHandler::GetInstance(), view.GetCombatScreen());
	EXPECT_EQ(myManager->GetHandler(s32(QC_HashString("Combat"))), view.GetCombatScreen());
	EXPECT_EQ(myManager->GetHandler(s32(QC_HashString("OrderPalette"))), view.GetOrderPalette());
	// The information box is its GUI's screen, open with the combat screen.
	EXPECT_NE(dynamic_cast<TVNP_InformationBoxHandler*>(myManager->GetHandler(s32(QC_HashString("InformationBox")))), nullptr);
	EXPECT_TRUE(IsActive("InformationBox"));
	EXPECT_TRUE(view.GetOrderPalette()->AreWidgetsFound());
	EXPECT_TRUE(view.GetOrderPalette()->IsObserving());
	ASSERT_TRUE(IsActive("MiniMap"));
	view.SetCoreSystemState(PLP_CombatGuiHandler::SYSTEM_MINIMAP, PLP_CombatGuiHandler::SYSTEM_HIDDEN);
	EXPECT_FALSE(IsActive("MiniMap"));
	EXPECT_EQ(view.GetCombatScreen()->GetCoreSystemState(PLP_CombatGuiHandler::SYSTEM_MINIMAP), PLP_CombatGuiHandler::SYSTEM_HIDDEN);

	// The team flags: the second set by the set-up; a spectator's both 2,
	// which a later team change keeps; a team change clears the others.
	PLP_CombatGuiHandler& combat = *view.GetCombatScreen();
	EXPECT_EQ(combat.GetTeamFlag(1), 1);
	ASSERT_TRUE(view.SpectatorJoinedTeam(view.GetPlayerIndex(), 3, 0));
	EXPECT_EQ(combat.GetTeamFlag(0), 2);
	EXPECT_EQ(combat.GetTeamFlag(1), 2);
	combat.SetTeamFlag(1, 1);
	ASSERT_TRUE(view.PlayerJoinedTeam(view.GetPlayerIndex(), 1, 0));
	EXPECT_EQ(combat.GetTeamFlag(0), 2);
	EXPECT_EQ(combat.GetTeamFlag(1), 0);
	// While a replay plays a team change sets both to 1.
	PLP_PlayerTestAccess::SetReplay(view, true);
	ASSERT_TRUE(view.PlayerJoinedTeam(view.GetPlayerIndex(), 2, 0));
	EXPECT_EQ(combat.GetTeamFlag(0), 1);
	EXPECT_EQ(combat.GetTeamFlag(1), 1);
	PLP_PlayerTestAccess::SetReplay(view, false);
}

// The menus a role chosen before the drop zone held back are available once
// the strategic map's choice placed it.
TEST_F(PLP_PlayerScreensTest, TheDropZonePlacedOnTheStrategicMapReleasesTheMenusHeldForIt)
{
	PLP_Player& view = LoadGuiView(true);
	ASSERT_TRUE(view.SetUpGuis()) << myLog.Joined();
	ASSERT_TRUE(view.PlayerJoinedTeam(0, 1, 0)) << myLog.Joined();
	PLP_CombatGuiHandler* combat = view.GetCombatScreen();
	ASSERT_NE(combat, nullptr);
	combat->HoldForDropZone();
	ASSERT_NE(view.GetMegaMap(), nullptr);
	PLP_MegaMapChooseDropZone(view.GetMegaMap(), false);
	ASSERT_TRUE(view.GetMegaMap()->IsChoosingDropZone()) << myLog.Joined();
	EXPECT_EQ(combat->GetCoreSystemState(PLP_CombatGuiHandler::SYSTEM_REINFORCEMENTS), PLP_CombatGuiHandler::SYSTEM_DISABLED);
	// (The placing in the world ends the choice so.)
	view.GetMegaMap()->LeaveDropZoneChoice(true, false);
	EXPECT_FALSE(view.GetMegaMap()->IsChoosingDropZone());
	for (const u8 system : { PLP_CombatGuiHandler::SYSTEM_REINFORCEMENTS, PLP_CombatGuiHandler::SYSTEM_TACTICAL_AIDS })
		EXPECT_EQ(combat->GetCoreSystemState(system), PLP_CombatGuiHandler::SYSTEM_AVAILABLE) << int(system);
}

// A script that grabs the camera closes the strategic map (cancelling a
// drop-zone choice), and its release reopens the map in the state it found.
TEST_F(PLP_PlayerScreensTest, TheScriptedCameraClosesTheStrategicMapAndReopensItInTheStateItFound)
{
	PLP_Player& view = LoadGuiView(true);
	ASSERT_TRUE(view.SetUpGuis()) << myLog.Joined();
	ASSERT_TRUE(view.PlayerJoinedTeam(0, 1, 0)) << myLog.Joined();
	PLP_MegaMapState* map = view.GetMegaMap();
	ASSERT_NE(map, nullptr);
	// The scripted camera over the view's links (a view without a world
	// makes none).
	TVNP_ScriptCamera scriptCamera;
	TVNP_ScriptCamera* camera = &scriptCamera;
	struct Case
	{
		const char* myName;
		bool myChoosingFlag;
	};
	for (const Case& c : { Case{ "open map", false }, Case{ "drop-zone choice", true } })
	{
		if (c.myChoosingFlag)
			PLP_MegaMapChooseDropZone(map, false);
		else
			PLP_ToggleMegaMap(map, true, 0.0f, true);
		ASSERT_TRUE(map->IsOpen()) << c.myName;
		ASSERT_EQ(map->IsChoosingDropZone(), c.myChoosingFlag) << c.myName;
		camera->GrabCamera(true, false, true);
		EXPECT_FALSE(map->IsOpen()) << c.myName;
		EXPECT_FALSE(map->IsChoosingDropZone()) << c.myName;
		camera->ReleaseCamera();
		EXPECT_TRUE(map->IsOpen()) << c.myName;
		EXPECT_EQ(map->IsChoosingDropZone(), c.myChoosingFlag) << c.myName;
		map->LeaveDropZoneChoice(false, true);
		PLP_ToggleMegaMap(map, false, 0.0f, true);
		ASSERT_FALSE(map->IsOpen()) << c.myName;
	}
	// A closed map stays closed.
	camera->GrabCamera(true, false, true);
	camera->ReleaseCamera();
	EXPECT_FALSE(map->IsOpen());
}

// In a network match the menus are first shown before the player has a
// role. The role chosen then fills the reinforcements menu with that role's
// units, priced for it; the units and the tactical aids offered are those
// of the faction the player's team plays (the second team plays the
// mission's second allowed team, the USSR, not the faction numbered 2). A
// script's flash of an offered unit type finds its buy button and plate.
TEST_F(PLP_PlayerScreensTest, TheRoleChosenOffersTheUnitsAndAidsOfTheFactionTheTeamPlays)
{
	const Ice* root = PLCO_DataDirectory::GetInstance()->GetDataRoot();
	ASSERT_TRUE(TVNO_RoleManager::Create(root)) << myLog.Joined();
	ASSERT_TRUE(TVNO_SupportManager::Create(root)) << myLog.Joined();
	PLCO_UnitTypeSet* types = PLCO_UnitTypeSet::Create(const_cast<PLCO_MissionInfo*>(ourMission), nullptr, nullptr, true);
	ASSERT_NE(types, nullptr) << myLog.Joined();
	// The domination bar's models; the units' states, as the game loads them.
	PLP_BarModelFake::Install();
	ASSERT_TRUE(TVNO_StateManager::Create(ourMission->GetUnitStatesFile())) << myLog.Joined();
	// The view on the mission's own player table, as the game makes it (the
	// unit types check the local record against that table).
	PLCO_PlayerInfoTable& table = ourMission->GetPlayerTable();
	PLCO_PlayerInfo& record = *table.GetPlayer(0);
	const auto before = std::make_tuple(record.myTeam, record.myTeamChangesLeft, record.mySpectatorFlag, record.myRoleId);
	myTeams.myFirstTeam = 1;
	myTeams.mySecondTeam = 2;
	const struct
	{
		u8 myTeam;
		const char* myUnit;
	} cases[] = { { 1, "pierRifles" }, { 2, "sandCrawler" } };
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.myUnit);
		const PLCO_UnitType* unit = types->GetUnitTypeByName(c.myUnit);
		ASSERT_NE(unit, nullptr);
		ASSERT_EQ(unit->GetRoleCosts().Count(), 1);
		const u32 role = unit->GetRoleCosts()[0].myRoleHash;
		const s32 faction = unit->GetTeam();
		// A network match's player starts without a role.
		record.myRoleId = 0;
		MakeManager();
		PLP_Player::Setup setup;
		setup.myPlayerTable = &table;
		setup.myPlayingTeams = &myTeams;
		setup.mySlot = 0;
		setup.myNetworkPlayFlag = true;
		setup.myMultiplayerFlag = true;
		setup.myMission = ourMission;
		setup.myUnitTypes = types;
		myView = std::make_unique<PLP_Player>(setup);
		PLP_Player& view = *myView;
		view.SetGuiManager(myManager.get());
		ASSERT_TRUE(view.Init(PlayerData(), nullptr, false, true)) << myLog.Joined();
		ASSERT_TRUE(view.SetUpGuis()) << myLog.Joined();
		ASSERT_TRUE(view.PlayerJoinedTeam(0, c.myTeam, 0)) << myLog.Joined();
		TVNP_ReinforcementHandler* menu = view.GetReinforcementScreen();
		ASSERT_NE(menu, nullptr);
		const auto offered = [menu] {
			std::vector<const PLCO_UnitType*> slots;
			for (s32 i = 0; i < TVNP_ReinforcementHandler::ourNumBuySlots; ++i)
				if (menu->GetSlotUnitType(i))
					slots.push_back(menu->GetSlotUnitType(i));
			return slots;
		};
		// (The play layout of the team's start may have shown it already.)
		if (!menu->AreWidgetsFound())
		{
			ASSERT_TRUE(myManager->ActivateGui(s32(QC_HashString("Reinforcements_Menu")), 0)) << myLog.Joined();
		}
		ASSERT_TRUE(menu->AreWidgetsFound());
		EXPECT_TRUE(offered().empty()) << "no role, no units";

		ASSERT_TRUE(view.PlayerSetRole(0, s32(role))) << myLog.Joined();
		ASSERT_TRUE(menu->Update());
		const std::vector<const PLCO_UnitType*> slots = offered();
		ASSERT_FALSE(slots.empty()) << myLog.Joined();
		for (const PLCO_UnitType* type : slots)
			EXPECT_EQ(type->GetTeam(), faction);
		s32 slot = 0;
		while (slot < TVNP_ReinforcementHandler::ourNumBuySlots && menu->GetSlotUnitType(slot) != unit)
			++slot;
		ASSERT_LT(slot, TVNP_ReinforcementHandler::ourNumBuySlots) << "the unit is offered";
		const auto* price = dynamic_cast<const QG_TextLabel*>(Widget("Reinforcements_Menu", ("myText_AllUnitsPrices" + std::to_string(slot)).c_str()));
		ASSERT_NE(price, nullptr);
		const std::string digits = std::to_string(unit->GetCostForRole(role));
		EXPECT_EQ(std::u16string(price->GetText()), std::u16string(digits.begin(), digits.end()));
		// The script names the unit type; its hash is the slot's key.
		ASSERT_TRUE(view.FlashReinforcementButton(QC_HashString(c.myUnit), 1.0f, 0xFFFFFFFF)) << myLog.Joined();
		std::vector<const QG_Widget*> flashed;
		for (const auto& entry : view.GetFlashingWidgets())
			flashed.push_back(entry->myWidget);
		const std::string number = std::to_string(slot);
		EXPECT_EQ(flashed, (std::vector<const QG_Widget*>{ Widget("Reinforcements_Menu", ("myButton_Buy" + number).c_str()),
							   Widget("Reinforcements_Menu", ("myPlate_Buy" + number).c_str()) }));

		// The tactical aids' slots hold the faction's aids.
		const TVNP_TacticalAidHandler* aids = view.GetTacticalAidScreen();
		ASSERT_NE(aids, nullptr);
		s32 held = 0;
		for (s32 i = 0; i < TVNP_TacticalAidHandler::NUM_SLOTS; ++i)
		{
			const TVNP_TacticalAidSlot* aid = aids->GetSlot(i);
			const PLCO_SupportThing* thing = aid ? TVNO_SupportManager::GetInstance()->FindSupportThingById(aid->mySupportThingId) : nullptr;
			if (!aid)
				continue;
			++held;
			ASSERT_NE(thing, nullptr);
			EXPECT_EQ(thing->GetTeam(), faction);
		}
		EXPECT_GT(held, 0);
		myView.reset();
	}
	std::tie(record.myTeam, record.myTeamChangesLeft, record.mySpectatorFlag, record.myRoleId) = before;
	TVNO_StateManager::Destroy();
	QG_DrawerModel::ourGetModel = nullptr;
	PLCO_UnitTypeSet::Destroy(types);
	TVNO_SupportManager::Destroy();
	TVNO_RoleManager::Destroy();
}

// The strategic map's filter panel mirrors the view's filters and writes
// the player's changes back: a box's click sets its filter, a detail box
// is not clickable without its main boxes (and keeps its tick and filter),
// the combo box's entry sets the grid size, a size it does not offer shows
// "4" while the filter keeps it, and the reset restores the defaults.
TEST_F(PLP_PlayerScreensTest, TheStrategicMapsFilterPanelMirrorsAndWritesTheFilters)
{
	PLP_Player& view = LoadGuiView(false);
	ASSERT_TRUE(view.SetUpGuis()) << myLog.Joined();
	PLP_MegaMapState* map = view.GetMegaMap();
	ASSERT_NE(map, nullptr);
	auto* panel = dynamic_cast<TVNP_MegaMapHandler*>(myManager->GetHandler(s32(QC_HashString("MegaMap"))));
	ASSERT_NE(panel, nullptr);
	// The colour dialog the map's drop zones open is the view's screen of its
	// GUI.
	ASSERT_NE(view.GetCustomColorScreen(), nullptr);
	EXPECT_EQ(myManager->GetHandler(s32(QC_HashString("CustomColorPicker"))), view.GetCustomColorScreen());
	map->SetFilter(PLP_MegaMapState::FILTER_NUM_GRID_ELEMENTS, 5);
	ASSERT_TRUE(myManager->ActivateGui(s32(QC_HashString("MegaMap")), 0)) << myLog.Joined();
	EXPECT_EQ(panel->GetGridCombo()->GetSelectedIndex(), 1);
	EXPECT_EQ(map->GetFilter(PLP_MegaMapState::FILTER_NUM_GRID_ELEMENTS), 5);
	EXPECT_TRUE(panel->GetCheckBox(PLP_MegaMapState::FILTER_SHOW_GRID)->IsChecked());
	EXPECT_FALSE(panel->GetCheckBox(PLP_MegaMapState::FILTER_SHOW_PLAYER_NAMES)->IsChecked());

	auto click = [&](QG_Widget* aWidget, u32 aFlags) {
		QG_Event event(myManager.get(), nullptr);
		event.myWidgetId = aWidget->GetId();
		event.myFlags = aFlags;
		ASSERT_TRUE(panel->HandleEvent(event));
	};
	// Each box writes its own filter, and only that one.
	for (s32 i = 0; i < PLP_MegaMapState::NUM_FILTERS; ++i)
	{
		QG_CheckBox* box = panel->GetCheckBox(i);
		if (i == PLP_MegaMapState::FILTER_NUM_GRID_ELEMENTS)
		{
			EXPECT_EQ(box, nullptr);
			continue;
		}
		ASSERT_NE(box, nullptr) << PLP_MegaMapState::GetFilterName(i);
		const s32 before = map->GetFilter(i);
		std::vector<s32> others;
		for (s32 k = 0; k < PLP_MegaMapState::NUM_FILTERS; ++k)
			others.push_back(map->GetFilter(k));
		for (const bool tickedFlag : { before == 0, before != 0 })
		{
			box->SetChecked(tickedFlag);
			click(box, QG_Event::FLAG_PRESS_TAKEN);
			EXPECT_EQ(map->GetFilter(i), tickedFlag ? 1 : 0) << PLP_MegaMapState::GetFilterName(i);
		}
		others[size_t(i)] = map->GetFilter(i);
		for (s32 k = 0; k < PLP_MegaMapState::NUM_FILTERS; ++k)
			EXPECT_EQ(map->GetFilter(k), others[size_t(k)]) << PLP_MegaMapState::GetFilterName(i) << " wrote " << k;
	}
	// The player ticks the names, then clears enemies and allies.
	QG_CheckBox* names = panel->GetCheckBox(PLP_MegaMapState::FILTER_SHOW_PLAYER_NAMES);
	names->SetChecked(true);
	click(names, QG_Event::FLAG_PRESS_TAKEN);
	EXPECT_EQ(map->GetFilter(PLP_MegaMapState::FILTER_SHOW_PLAYER_NAMES), 1);
	EXPECT_EQ(names->GetState(), QG_Widget::STATE_NORMAL);
	for (s32 filter : { PLP_MegaMapState::FILTER_SHOW_ENEMIES, PLP_MegaMapState::FILTER_SHOW_ALLIES })
	{
		panel->GetCheckBox(filter)->SetChecked(false);
		click(panel->GetCheckBox(filter), QG_Event::FLAG_PRESS_TAKEN);
		EXPECT_EQ(map->GetFilter(filter), 0);
	}
	EXPECT_EQ(names->GetState(), QG_Widget::STATE_DISABLED);
	EXPECT_TRUE(names->IsChecked());
	EXPECT_EQ(map->GetFilter(PLP_MegaMapState::FILTER_SHOW_PLAYER_NAMES), 1);

	// The combo box's last entry: 10 cells.
	ASSERT_TRUE(panel->GetGridCombo()->SetSelectedIndex(4));
	click(panel->GetGridCombo(), QG_Event::FLAG_SELECTION_CHANGED);
	EXPECT_EQ(map->GetGridSize(), 10);

	// The reset (no defaults for the filters in the demo's settings: the
	// built-in ones).
	click(panel->GetResetButton(), QG_Event::FLAG_PRESS_TAKEN);
	const s32 defaults[] = { 1, 1, 4, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1, 1, 0 };
	for (s32 i = 0; i < PLP_MegaMapState::NUM_FILTERS; ++i)
		EXPECT_EQ(map->GetFilter(i), defaults[i]) << PLP_MegaMapState::GetFilterName(i);
	EXPECT_EQ(panel->GetGridCombo()->GetSelectedIndex(), 1);
	EXPECT_FALSE(names->IsChecked());
	EXPECT_EQ(names->GetState(), QG_Widget::STATE_NORMAL);
}
