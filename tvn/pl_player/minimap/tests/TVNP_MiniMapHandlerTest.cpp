// The minimap screen in a loaded single-player view over the demo's in-game
// GUIs and the recording game: its activation, its unit dots, the camera
// jump and the selection's move from a press on the map, the landing
// zone's spawn, the support pings, the drop zones and their button, and the
// markers through a save game.
#include "PLP_GuiViewTestSupport.h"

#include "TVNP_MiniMapHandler.h"

#include "PL3D_Minimap.h"
#include "PLCO_BitArray.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_SupportThing.h"
#include "TVNO_SupportManager.h"
#include "PLCO_PersistenceManager.h"
#include "PLP_MapMarker.h"
#include "QF_File.h"
#include "QI_Time.h"
#include "PLCO_Map.h"
#include "PLCO_UnitType.h"
#include "PLP_CameraManager.h"
#include "PLP_Cursor.h"
#include "PLP_MiniMap.h"
#include "PLP_PredefinedSquad.h"
#include "PLP_SquadContainer.h"
#include "PLP_TvnCamera.h"
#include "PLP_UIHandler.h"
#include "PLP_UnitSelection.h"
#include "QC_Hash.h"
#include "QG_Event.h"
#include "QG_Gui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
	class TVNP_MiniMapHandlerTest : public PLP_GuiViewTest
	{
	protected:
		void SetUp() override
		{
			PLP_GuiViewTest::SetUp();
			PL3D_Minimap::ourIsRotatingHook = [] { return false; };
		}
		void TearDown() override
		{
			PL3D_Minimap::ourIsRotatingHook = nullptr;
			PLP_GuiViewTest::TearDown();
		}
		// A loaded single-player view over fresh in-game GUIs; aMissingWidget
		// (when given) is taken out of the "MiniMap" GUI first. The answer of
		// the screens' set-up.
		bool StartView(const char* aMissingWidget = nullptr)
		{
			MakeManager();
			if (aMissingWidget)
			{
				QG_Gui* gui = myManager->GetGuiById(s32(QC_HashString("MiniMap")));
				QG_Widget* widget = gui ? gui->GetBaseWidget(aMissingWidget, true) : nullptr;
				EXPECT_NE(widget, nullptr) << aMissingWidget;
				if (widget)
					widget->myId = 0;
			}
			PLP_Player& view = MakeView(false, false, nullptr, myTypes);
			PLP_PlayerTestAccess::SetGame(view, &myGame);
			view.SetGuiManager(myManager.get());
			EXPECT_TRUE(view.Init(PlayerData(), nullptr, false, true)) << myLog.Joined();
			return view.SetUpGuis();
		}
		TVNP_MiniMapHandler& Screen()
		{
			TVNP_MiniMapHandler* screen = myView->GetMiniMapScreen();
			EXPECT_NE(screen, nullptr);
			return *screen;
		}
		// A rifleman of slot aSlot (team aSlot + 1) in aSquad at (x, z).
		void Place(u16 anId, u8 aSlot, s32 aSquad, f32 anX, f32 aZ)
		{
			const PLCO_UnitType* rifles = myTypes->GetUnitTypeByName("pierRifles");
			ASSERT_NE(rifles, nullptr);
			ASSERT_TRUE(myView->UnitCreate(0, aSlot, aSlot + 1, anId, rifles->GetIndex(), anX, 0.0f, aZ, 0.0f, rifles->GetHealth(), 2,
				0.0f, 1, aSquad, -1, 255, false, 0))
				<< myLog.Joined();
		}
		// The map's window centred on the map, the screen point of a world
		// point on the widget.
		void CentreWindow()
		{
			const PLCO_Map* map = PLCO_Map::GetInstance();
			ASSERT_NE(map, nullptr);
			Screen().GetMiniMap()->GetMinimap().UpdateWindow(*map, 1.5f * f32(map->GetWidth()), 1.5f * f32(map->GetHeight()), 0.0f);
		}
		void ScreenPointOf(f32 anX, f32 aZ, f32& aScreenX, f32& aScreenY)
		{
			const PL3D_Minimap& minimap = Screen().GetMiniMap()->GetMinimap();
			// The inverse of the fixed minimap's half turn.
			const f32 u = -(anX - minimap.GetWindowCentreX()) / (minimap.GetWindowWidth() * 0.5f);
			const f32 v = (aZ - minimap.GetWindowCentreZ()) / (minimap.GetWindowHeight() * 0.5f);
			const f32* rect = minimap.GetViewport();
			aScreenX = rect[0] + (u + 1.0f) * 0.5f * rect[2];
			aScreenY = rect[1] + (v + 1.0f) * 0.5f * rect[3];
		}
	};
}

// Each of the screen's widgets, missing from its GUI, keeps the GUI from
// opening, with its line; with all of them the match's GUIs open.
TEST_F(TVNP_MiniMapHandlerTest, AMissingWidgetFailsTheActivationWithItsLine)
{
	const char* const widgets[] = { "myButton_BlueButton", "myButton_SwapGroup", "myButton_GoToDropZone",
		"myButton_ToggleFormation", "myButton_Disband", "myButton_MegaMap", "myButton_Play", "myPlate_BlueButtonBG",
		"myPlate_BlueButton", "myPlate_SwapGroup", "myPlate_GoToDropZone", "myPlate_ToggleFormation", "myMiniMap" };
	for (const char* widget : widgets)
	{
		myLog.Clear();
		EXPECT_FALSE(StartView(widget)) << widget;
		EXPECT_TRUE(myLog.Contains((std::string("Failed to find widget '") + widget + "'").c_str())) << widget << myLog.Joined();
		EXPECT_FALSE(myManager->FindActiveGui(s32(QC_HashString("MiniMap")))) << widget;
	}
	myLog.Clear();
	EXPECT_TRUE(StartView()) << myLog.Joined();
	EXPECT_TRUE(myManager->FindActiveGui(s32(QC_HashString("MiniMap"))));
}

// The dots number the units the local team sees: an enemy the sight
// message does not name gets none, nor does an own unit inside a carrier.
TEST_F(TVNP_MiniMapHandlerTest, TheDotsAreTheUnitsTheLocalTeamSees)
{
	ASSERT_TRUE(StartView()) << myLog.Joined();
	Place(20, 0, 4, 700.0f, 600.0f);
	Place(21, 0, 4, 705.0f, 600.0f);
	Place(30, 1, 9, 800.0f, 650.0f);
	Place(31, 1, 10, 820.0f, 660.0f);
	PLCO_BitArray seen;
	for (u16 id : { 20, 21, 30 })
		seen.SetBit(id);
	ASSERT_TRUE(myView->UpdateLOS(seen));
	ASSERT_TRUE(Screen().Update());
	EXPECT_EQ(Screen().GetUnitDotCount(), 3u);
	EXPECT_EQ(Screen().GetMiniMap()->GetMinimap().GetBlips().size(), size_t(Screen().GetUnitDotCount()));
	seen.ClearBit(30);
	ASSERT_TRUE(myView->UpdateLOS(seen));
	ASSERT_TRUE(Screen().Update());
	EXPECT_EQ(Screen().GetUnitDotCount(), 2u);
}

// A left press turns the camera to look at the point from the offset behind
// it; a right press sends the selected squad there; a map widget of no size
// takes no press.
TEST_F(TVNP_MiniMapHandlerTest, ALeftPressMovesTheCameraAndARightPressMovesTheSelection)
{
	ASSERT_TRUE(StartView()) << myLog.Joined();
	CentreWindow();
	Place(20, 0, 4, 700.0f, 600.0f);
	PLCO_BitArray seen;
	seen.SetBit(20);
	ASSERT_TRUE(myView->UpdateLOS(seen));
	f32 x = 0.0f;
	f32 y = 0.0f;
	ScreenPointOf(900.0f, 1000.0f, x, y);
	f32 worldX = 0.0f;
	f32 worldZ = 0.0f;
	ASSERT_TRUE(Screen().ScreenToWorld(x, y, worldX, worldZ));
	EXPECT_NEAR(worldX, 900.0f, 1.0f);
	EXPECT_NEAR(worldZ, 1000.0f, 1.0f);

	PLP_TvnCamera& camera = *myView->GetCameraManager()->GetCurrentCamera();
	camera.SetPitchAndHeading(1.0f, 0.0f);
	// The press that opened the screen is not taken; the next one is.
	Screen().OnMapPress(x, y, false, false);
	Screen().OnMapPress(x, y, true, false);
	const f32 offset = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myPlayState.myPlayer.myCameraManager.myCameraMiniMapOffsetDistance",
		PLCO_DataDirectory::GetInstance()->GetDataRoot());
	EXPECT_NEAR(camera.GetTargetPosition().x, 900.0f - std::sin(camera.GetTargetHeading()) * offset, 0.5f);
	EXPECT_NEAR(camera.GetTargetPosition().z, 1000.0f - std::cos(camera.GetTargetHeading()) * offset, 0.5f);

	PLP_UnitSelection& selection = *myView->GetUnitSelection();
	selection.SelectSquad(myView->GetSquads().GetSquad(4), false, false);
	myGame.myCalls.clear();
	Screen().OnMapPress(x, y, false, true);
	EXPECT_GE(Count("MoveFormationToPosition") + Count("MoveSquadToPosition") + Count("MoveToPosition"), 1u)
		<< ::testing::PrintToString(myGame.myCalls);

	// No size: no press reaches the world.
	PL3D_Minimap& minimap = Screen().GetMiniMap()->GetMinimap();
	minimap.SetViewport(0.1f, 0.1f, 0.0f, 0.0f);
	myGame.myCalls.clear();
	EXPECT_FALSE(Screen().ScreenToWorld(0.1f, 0.1f, worldX, worldZ));
	Screen().OnMapPress(0.1f, 0.1f, false, true);
	EXPECT_TRUE(myGame.myCalls.empty()) << ::testing::PrintToString(myGame.myCalls);
}

// In the landing-zone mode the spawn goes only when its payload could be
// configured.
TEST_F(TVNP_MiniMapHandlerTest, TheLandingZoneSpawnGoesOnlyWithItsPayload)
{
	ASSERT_TRUE(StartView()) << myLog.Joined();
	CentreWindow();
	f32 x = 0.0f;
	f32 y = 0.0f;
	ScreenPointOf(900.0f, 1000.0f, x, y);
	myView->GetUIHandler()->ForceOrderMode(PLP_UIHandler::ORDER_LANDING_ZONE);
	ASSERT_TRUE(myView->GetUIHandler()->IsPlacingDropZone());
	for (const bool configuredFlag : { false, true })
	{
		myGame.myCalls.clear();
		Screen().myConfigureSpawner = [configuredFlag](f32, f32) { return configuredFlag; };
		Screen().OnMapPress(x, y, true, false);
		EXPECT_EQ(Count("SpawnerSetSpawnPosition"), configuredFlag ? 1u : 0u) << ::testing::PrintToString(myGame.myCalls);
		EXPECT_EQ(Count("SpawnerStartSpawn"), configuredFlag ? 1u : 0u);
	}
}

// The screen's markers are the view's one list: they survive a save game,
// and after the load the screen draws them on the map again.
TEST_F(TVNP_MiniMapHandlerTest, TheMarkersSurviveASaveGameAndAreDrawnAgain)
{
	ASSERT_TRUE(StartView()) << myLog.Joined();
	EXPECT_EQ(&Screen().GetMapMarkers(), &myView->GetMapMarkers());
	QI_Time::ourCurrentTime = 300.0f;
	PLP_MapMarkerList& markers = Screen().GetMapMarkers();
	const s32 before = markers.GetCount();
	ASSERT_NE(markers.FindOrCreate(777, QC_Vector3f(500.0f, 0.0f, 600.0f), 9.0f, "gui/minimap/ping.tga", 0, 0xFF102030), nullptr);
	ASSERT_NE(markers.CreateSignal(QC_Vector3f(650.0f, 0.0f, 700.0f), 12.0f, "gui/minimap/signal.tga", 5, 0xFF405060), nullptr);
	ASSERT_TRUE(Screen().Update());

	const std::string path = (std::filesystem::current_path() / "minimap_markers_save.bin").string();
	ASSERT_NO_FATAL_FAILURE(SaveDropViewAndStartLoad(path));
	ASSERT_TRUE(StartView()) << myLog.Joined();
	EXPECT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
	std::remove(path.c_str());
	PLP_MapMarkerList& loaded = Screen().GetMapMarkers();
	ASSERT_EQ(loaded.GetCount(), before + 2);
	const PLP_MapMarker* kept = loaded.Find(777);
	ASSERT_NE(kept, nullptr);
	EXPECT_EQ(kept->myPosition.x, 500.0f);
	EXPECT_EQ(kept->myColor, 0xFF102030u);
	EXPECT_STREQ(kept->myIconName.GetText(), "gui/minimap/ping.tga");
	// The signal goes on blinking: five flashes left, deleted at the end.
	bool signalFlag = false;
	for (s32 i = 0; i < loaded.GetCount(); ++i)
		if (const PLP_MapMarker* marker = loaded.GetAt(i); marker->myName == 0 && marker->myColor == 0xFF405060u)
		{
			signalFlag = true;
			EXPECT_EQ(marker->myNumFlashes, 5);
			EXPECT_EQ(marker->myDeleteWhenFlashFinishedFlag, 1);
		}
	EXPECT_TRUE(signalFlag);
	ASSERT_TRUE(Screen().Update());
	EXPECT_EQ(loaded.GetDrawnIcons().size(), size_t(loaded.GetCount()));
}

// A support item spawned with a delay blinks on the map: the harbor barrage
// blinks twice a second (its visibility flips every 0.25 s) and is gone
// after its 6 s; a type without a minimap icon gets none. A turning icon
// points along the run.
TEST_F(TVNP_MiniMapHandlerTest, ASupportPingBlinksForItsTypesTimeThenGoes)
{
	ASSERT_TRUE(StartView()) << myLog.Joined();
	ASSERT_TRUE(TVNO_SupportManager::Create(PLCO_DataDirectory::GetInstance()->GetDataRoot())) << myLog.Joined();
	const TVNO_SupportManager& supports = *TVNO_SupportManager::GetInstance();
	const PLCO_SupportThing* barrage = nullptr;
	const PLCO_SupportThing* unmarked = nullptr;
	for (s32 i = 0; i < supports.GetCount(); ++i)
	{
		const PLCO_SupportThing* thing = supports.GetSupportWeaponForIndex(u32(i));
		if (thing->HasMiniMapIcon() && thing->GetMiniMapIconBlinksPerSecond() == 2.0f)
			barrage = barrage ? barrage : thing;
		else if (!thing->HasMiniMapIcon())
			unmarked = unmarked ? unmarked : thing;
	}
	ASSERT_NE(barrage, nullptr);
	QI_Time::ourCurrentTime = 100.0f;
	Screen().AddSupportPing(barrage->GetNameHash(), QC_Vector3f(500.0f, 0.0f, 600.0f), QC_Vector3f(0.0f, 0.0f, 1.0f));
	if (unmarked)
		Screen().AddSupportPing(unmarked->GetNameHash(), QC_Vector3f(500.0f, 0.0f, 600.0f), QC_Vector3f(0.0f, 0.0f, 1.0f));
	Screen().AddSupportPing(0xDEADBEEFu, QC_Vector3f(500.0f, 0.0f, 600.0f), QC_Vector3f(0.0f, 0.0f, 1.0f));
	EXPECT_EQ(Screen().GetSupportPingCount(), 1u) << "only a known type with a minimap icon";
	auto pingShown = [this]() {
		EXPECT_TRUE(Screen().Update());
		return std::any_of(Screen().GetMapIcons().begin(), Screen().GetMapIcons().end(),
			[](const TVNP_MiniMapHandler::MapIcon& anIcon) { return anIcon.myTexture == "gui/minimap/signal.tga"; });
	};
	std::string shown;
	for (f32 t = 0.0f; t < 1.0f; t += 0.125f)
	{
		QI_Time::ourCurrentTime = 100.0f + t + 0.01f;
		shown += pingShown() ? '+' : '-';
	}
	EXPECT_EQ(shown, "++--++--");
	QI_Time::ourCurrentTime = 106.5f;
	EXPECT_FALSE(pingShown());
	EXPECT_EQ(Screen().GetSupportPingCount(), 0u);
	TVNO_SupportManager::Destroy();
}

// Before the players are in the match their drop zones show on the map:
// the own green, a team-mate's blue, an enemy's none; the drop-zone button
// turns the camera to the own zone. In the match, none.
TEST_F(TVNP_MiniMapHandlerTest, TheDropZonesShowUntilThePlayersAreIn)
{
	ASSERT_TRUE(StartView()) << myLog.Joined();
	PLCO_PlayerInfoTable& players = myView->GetPlayerTable();
	PLCO_PlayerInfo* local = myView->GetPlayerInfo();
	ASSERT_NE(local, nullptr);
	const u32 localSlot = players.GetIndex(local);
	ASSERT_LT(localSlot, 16u);
	const u32 mate = localSlot == 0 ? 1 : 0;
	const u32 enemy = mate + 1 == localSlot ? mate + 2 : mate + 1;
	// The harbor's playing teams: 1 and 2.
	local->myTeam = 1;
	const s32 otherTeam = 2;
	for (u32 slot : { mate, enemy })
	{
		players.GetPlayer(slot)->myReadyFlag = 1;
		players.GetPlayer(slot)->myInGameFlag = 0;
		players.GetPlayer(slot)->myTeam = slot == mate ? local->myTeam : otherTeam;
	}
	local->myReadyFlag = 1;
	local->myInGameFlag = 0;
	ASSERT_TRUE(myView->SpawnerSetPosition(400.0f, 0.0f, 500.0f, u8(localSlot)));
	ASSERT_TRUE(myView->SpawnerSetPosition(450.0f, 0.0f, 550.0f, u8(mate)));
	ASSERT_TRUE(myView->SpawnerSetPosition(900.0f, 0.0f, 900.0f, u8(enemy)));
	ASSERT_TRUE(Screen().Update());
	std::vector<std::pair<f32, u32>> zones;
	for (const TVNP_MiniMapHandler::MapIcon& icon : Screen().GetMapIcons())
		if (std::string texture = icon.myTexture; std::replace(texture.begin(), texture.end(), '\\', '/'), texture == "gui/minimap/landingzone.tga")
		{
			EXPECT_EQ(icon.myWidth, 70.0f);
			zones.emplace_back(icon.myX, icon.myColor);
		}
	std::sort(zones.begin(), zones.end());
	EXPECT_EQ(zones, (std::vector<std::pair<f32, u32>>{ { 400.0f, 0x0500FF00u }, { 450.0f, 0x050000FFu } })) << myLog.Joined();

	// The pointer on the team-mate's zone (inside its 70 x 70) hovers his
	// drop zone for the UI handler's label; on the own zone, or beside the
	// mate's, none.
	CentreWindow();
	static f32 pointer[2] = {};
	PLP_Cursor::ourWindowPointer = [](s32& aXOut, s32& aYOut, s32& aWidthOut, s32& aHeightOut) {
		aWidthOut = 1001;
		aHeightOut = 1001;
		aXOut = s32(pointer[0] * 1000.0f + 0.5f);
		aYOut = s32(pointer[1] * 1000.0f + 0.5f);
		return true;
	};
	{
		PLP_Cursor cursor(nullptr, nullptr, true);
		struct Hover
		{
			f32 myX;
			f32 myZ;
			s32 mySlot;
		};
		const Hover hovers[] = { { 480.0f, 575.0f, s32(mate) }, { 400.0f, 500.0f, -1 }, { 490.0f, 550.0f, -1 } };
		for (const Hover& hover : hovers)
		{
			SCOPED_TRACE(hover.myX);
			ScreenPointOf(hover.myX, hover.myZ, pointer[0], pointer[1]);
			cursor.Update();
			myView->GetUIHandler()->SetHoveredDropZoneSlot(-1);
			ASSERT_TRUE(Screen().Update());
			EXPECT_EQ(myView->GetUIHandler()->GetHoveredDropZoneSlot(), hover.mySlot);
		}
	}
	PLP_Cursor::ourWindowPointer = nullptr;

	// The drop-zone button: the camera glides to the own zone, keeping its
	// heading and its pitch (its view meets the ground at the zone).
	QG_Gui* gui = myManager->GetGuiById(s32(QC_HashString("MiniMap")));
	ASSERT_NE(gui, nullptr);
	QG_Widget* button = gui->GetBaseWidget("myButton_GoToDropZone", true);
	ASSERT_NE(button, nullptr);
	QG_Event event(myManager.get(), nullptr);
	event.myWidgetId = button->GetId();
	event.myFlags = QG_Event::FLAG_PRESS_TAKEN;
	ASSERT_TRUE(Screen().HandleEvent(event));
	const PLP_Player::CameraTransition& glide = myView->GetCameraTransition();
	EXPECT_FALSE(glide.myDoneFlag);
	EXPECT_EQ(glide.myDuration, 1.5f);
	EXPECT_FALSE(glide.myLookAtFlag);
	const PLP_TvnCamera& camera = *myView->GetCameraManager()->GetMainCamera();
	EXPECT_FLOAT_EQ(glide.myTargetHeading, camera.GetHeading());
	EXPECT_FLOAT_EQ(glide.myTargetPitch, camera.GetPitch());
	const f32 back = (glide.myTarget[1] - camera.GetGround(400.0f, 500.0f)) / std::tan(glide.myTargetPitch);
	EXPECT_NEAR(glide.myTarget[0] + std::sin(glide.myTargetHeading) * back, 400.0f, 0.01f);
	EXPECT_NEAR(glide.myTarget[2] + std::cos(glide.myTargetHeading) * back, 500.0f, 0.01f);

	// In the match: no zones.
	local->myInGameFlag = 1;
	players.GetPlayer(mate)->myInGameFlag = 1;
	ASSERT_TRUE(Screen().Update());
	EXPECT_TRUE(Screen().GetMapIcons().empty());
}

// The formation toggle's plate shows the selection's formation: the box's
// picture, then the line's after the toggle.
TEST_F(TVNP_MiniMapHandlerTest, TheFormationPlateShowsTheSelectionsFormation)
{
	ASSERT_TRUE(StartView()) << myLog.Joined();
	QG_Gui* gui = myManager->GetGuiById(s32(QC_HashString("MiniMap")));
	ASSERT_NE(gui, nullptr);
	QG_Widget* plate = gui->GetBaseWidget("myPlate_ToggleFormation", true);
	QG_Widget* button = gui->GetBaseWidget("myButton_ToggleFormation", true);
	ASSERT_NE(plate, nullptr);
	ASSERT_NE(button, nullptr);
	const Ice* root = PLCO_DataDirectory::GetInstance()->GetDataRoot();
	QG_Widget box(0, gui);
	box.SetPrefab(Ice::GetMemberValue(root, "myPlayState.myPlayer.myTangibleUI.myFormationBoxPrefab", Ice::FAIL_SILENT));
	QG_Widget line(0, gui);
	line.SetPrefab(Ice::GetMemberValue(root, "myPlayState.myPlayer.myTangibleUI.myFormationLinePrefab", Ice::FAIL_SILENT));
	ASSERT_NE(box.myPrefab, line.myPrefab);
	PLP_UnitSelection& selection = *myView->GetUnitSelection();
	selection.SetFormationKind(0);
	ASSERT_TRUE(Screen().Update());
	EXPECT_EQ(plate->myPrefab, box.myPrefab);
	QG_Event event(myManager.get(), nullptr);
	event.myWidgetId = button->GetId();
	event.myFlags = QG_Event::FLAG_PRESS_TAKEN;
	ASSERT_TRUE(Screen().HandleEvent(event));
	EXPECT_EQ(selection.GetFormationKind(), 1);
	ASSERT_TRUE(Screen().Update());
	EXPECT_EQ(plate->myPrefab, line.myPrefab);
}
