// The whole road of a pointer order in a loaded view, headless: the window's
// clicks queued on the cursor, the cursor's frame, the view's frame with the
// UI handler and its in-world interface, the unit selection, and the game's
// command interface (a recording game), and the unit bar's icons.
#include "PLP_GuiViewTestSupport.h"

#include "PLP_BuildingContainer.h"
#include "PLP_Cursor.h"
#include "PLP_UIHandler.h"

#include "PLP_ObjectiveIndicators.h"
#include "PLP_UnitBar.h"
#include "PLP_UnitContainer.h"
#include "PLP_UnitSelection.h"
#include "PLP_TangibleUI.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "PLP_SquadContainer.h"

#include "PL3D_World.h"
#include "PLCO_GameActions.h"
#include "PLCO_Map.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "QC_Hash.h"
#include "PLP_ScriptedKeys.h"
#include "TVNO_RoleManager.h"
#include "TVNP_PropContainer.h"
#include "PLCO_BitArray.h"
#include "PLCO_UnitType.h"
#include "PLP_CameraManager.h"
#include "PLP_TvnCamera.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Handler.h"
#include "QG_Manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
	constexpr s32 locWidth = 1024;
	constexpr s32 locHeight = 768;

	// The pointer over the test's window, in its pixels.
	s32 locPixel[2] = { locWidth / 2, locHeight / 2 };
	bool locWindowPointer(s32& aXOut, s32& aYOut, s32& aWidthOut, s32& aHeightOut)
	{
		aXOut = locPixel[0];
		aYOut = locPixel[1];
		aWidthOut = locWidth;
		aHeightOut = locHeight;
		return true;
	}

	class PLP_PointerOrdersViewTest : public PLP_GuiViewTest
	{
	protected:
		void SetUp() override
		{
			PLP_GuiViewTest::SetUp();
			if (HasFatalFailure())
				return;
			MakeManager();
			for (const char* name : { "GameEnd", "GameChat", "GameEvents", "MegaMap" })
				myManager->AddGui(new QG_Gui(name));
			PLP_Cursor::ourWindowPointer = &locWindowPointer;
			myCursor = std::make_unique<PLP_Cursor>(nullptr, nullptr, true);
			ASSERT_EQ(PLP_Cursor::GetInstance(), myCursor.get());
		}
		void TearDown() override
		{
			myView.reset();
			myCursor.reset();
			PLP_Cursor::ourWindowPointer = nullptr;
			PLP_GuiViewTest::TearDown();
		}
		// A view of slot 0 over the GUI manager and the recording game,
		// loaded, on a team with a role, its match started in the play
		// layout, the camera looking down on open ground.
		PLP_Player& StartView()
		{
			PLP_Player& view = MakeView(false, false, nullptr, myTypes);
			PLP_PlayerTestAccess::SetGame(view, &myGame);
			view.SetGuiManager(myManager.get());
			EXPECT_TRUE(view.Init(PlayerData(), nullptr, false, true)) << myLog.Joined();
			view.SetLoadingDone();
			if (PLP_UIHandler* handler = view.GetUIHandler())
			{
				handler->SetTeamJoined();
				handler->SetRoleChosen();
			}
			EXPECT_TRUE(view.StartGameLogic());
			Frame();
			EXPECT_NE(view.GetUIHandler(), nullptr);
			if (PLP_UIHandler* handler = view.GetUIHandler())
			{
				EXPECT_TRUE(handler->IsPlayLayout());
			}
			PLP_TvnCamera& camera = *view.GetCameraManager()->GetCurrentCamera();
			camera.SetPitchAndHeading(1.2f, 0.0f);
			camera.SetPosition(QC_Vector3f(700.0f, camera.GetGround(700.0f, 600.0f) + 80.0f, 600.0f), false, false, false);
			view.UpdateCameras();
			return view;
		}
		// One frame of the program: the cursor takes the window's clicks,
		// then the view runs (with its UI handler) and draws.
		void Frame()
		{
			QI_Time::ourElapsedTime = 0.05f;
			QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 0.05f;
			myCursor->Update();
			ASSERT_EQ(myView->Update(true), PLP_Player::PLAYER_OK) << myLog.Joined();
			// The draw step: the icons over the units and the unit bar (over
			// the GUIs), whose rectangles the next frame's pick reads.
			myView->Render();
			myView->RenderOverGuis();
		}
		// The window pixel of the screen point (x, y) (fractions).
		static void PointAt(f32 anX, f32 aY)
		{
			locPixel[0] = s32(anX * f32(locWidth - 1) + 0.5f);
			locPixel[1] = s32(aY * f32(locHeight - 1) + 0.5f);
		}
		// A rifleman of slot aSlot (team aSlot + 1) in aSquad on the ground
		// under the screen point.
		void PlaceAt(u16 anId, u8 aSlot, s32 aSquad, f32 anX, f32 aY)
		{
			QC_Vector3f ground;
			ASSERT_TRUE(myView->ScreenToWorld(anX, aY, myView->GetCameraManager(), ground));
			const PLCO_UnitType* rifles = myTypes->GetUnitTypeByName("pierRifles");
			ASSERT_NE(rifles, nullptr);
			ASSERT_TRUE(myView->UnitCreate(0, aSlot, aSlot + 1, anId, rifles->GetIndex(), ground.x, ground.y, ground.z, 0.0f,
				rifles->GetHealth(), 2, 0.0f, 1, aSquad, -1, 255, false, 0))
				<< myLog.Joined();
		}
		// A unit of aType of slot 0, on the local player's team, in aSquad
		// under the screen point, with aHealth (0: its type's).
		void PlaceOwnAt(u16 anId, const char* aType, s32 aSquad, f32 anX, f32 aY, s32 aHealth = 0)
		{
			const s32 team = myView->GetPlayerInfo() ? myView->GetPlayerInfo()->myTeam : 1;
			QC_Vector3f ground;
			ASSERT_TRUE(myView->ScreenToWorld(anX, aY, myView->GetCameraManager(), ground));
			const PLCO_UnitType* type = myTypes->GetUnitTypeByName(aType);
			ASSERT_NE(type, nullptr) << aType;
			ASSERT_TRUE(myView->UnitCreate(0, 0, team, anId, type->GetIndex(), ground.x, ground.y, ground.z, 0.0f,
				aHealth > 0 ? aHealth : type->GetHealth(), 2, 0.0f, 1, aSquad, -1, 255, false, 0))
				<< myLog.Joined();
		}
		// The game's sight message: the player sees these units; a frame.
		void SeeUnits(std::initializer_list<u16> someIds)
		{
			PLCO_BitArray seen;
			for (u16 id : someIds)
				seen.SetBit(id);
			ASSERT_TRUE(myView->UpdateLOS(seen));
			Frame();
		}
		// A press and a release of the button in two frames, the pointer at
		// the first point on the press and at the second on the release.
		void Gesture(s32 aButton, f32 anX0, f32 aY0, f32 anX1, f32 aY1)
		{
			PointAt(anX0, aY0);
			ASSERT_TRUE(myCursor->QueueClick(locPixel[0], locPixel[1], aButton, true));
			Frame();
			PointAt(anX1, aY1);
			ASSERT_TRUE(myCursor->QueueClick(locPixel[0], locPixel[1], aButton, false));
			Frame();
		}
		std::vector<s32> Selected() const
		{
			std::vector<s32> squads;
			const QC_GrowingArray<s32>& set = myView->GetUnitSelection()->GetCurrentSelection().mySquads;
			for (s32 i = 0; i < set.Count(); ++i)
				squads.push_back(set[i]);
			return squads;
		}
		std::unique_ptr<PLP_Cursor> myCursor;
	};
}

// A left drag over two own squads and an enemy selects exactly the own
// squads, a left click on a man of the third own squad selects his squad
// alone, and a right click on open ground sends that squad's move to the
// game; a click with the mouse taken by a screen orders nothing.
TEST_F(PLP_PointerOrdersViewTest, TheWindowsClicksSelectOwnSquadsAndMoveThemThroughTheGame)
{
	PLP_Player& view = StartView();
	if (HasFatalFailure())
		return;
	PlaceAt(20, 0, 4, 0.45f, 0.45f);
	PlaceAt(21, 0, 4, 0.47f, 0.45f);
	PlaceAt(22, 0, 5, 0.52f, 0.5f);
	PlaceAt(30, 1, 9, 0.5f, 0.55f);
	PlaceAt(23, 0, 6, 0.8f, 0.8f);
	if (HasFatalFailure())
		return;
	ASSERT_NE(view.GetUnitSelection(), nullptr);
	// The game's sight message: every unit is seen.
	PLCO_BitArray seen;
	for (u16 id : { 20, 21, 22, 23, 30 })
		seen.SetBit(id);
	ASSERT_TRUE(view.UpdateLOS(seen));
	Frame();

	Gesture(0, 0.4f, 0.4f, 0.6f, 0.6f);
	EXPECT_EQ(Selected(), (std::vector<s32>{ 4, 5 })) << myLog.Joined();

	Gesture(0, 0.8f, 0.8f, 0.8f, 0.8f);
	EXPECT_EQ(Selected(), (std::vector<s32>{ 6 }));

	myGame.myCalls.clear();
	Gesture(1, 0.3f, 0.7f, 0.3f, 0.7f);
	const size_t moves = Count("MoveFormationToPosition") + Count("MoveSquadToPosition") + Count("MoveToPosition");
	EXPECT_GE(moves, 1u) << ::testing::PrintToString(myGame.myCalls);
	EXPECT_EQ(Selected(), (std::vector<s32>{ 6 }));

	// A screen takes the mouse on the press: the world drops the order.
	myGame.myCalls.clear();
	PointAt(0.3f, 0.7f);
	ASSERT_TRUE(myCursor->QueueClick(locPixel[0], locPixel[1], 1, true));
	myCursor->Update();
	view.CancelWorldMouseInput();
	ASSERT_EQ(view.Update(true), PLP_Player::PLAYER_OK);
	ASSERT_TRUE(myCursor->QueueClick(locPixel[0], locPixel[1], 1, false));
	Frame();
	EXPECT_EQ(Count("MoveFormationToPosition") + Count("MoveSquadToPosition") + Count("MoveToPosition"), 0u)
		<< ::testing::PrintToString(myGame.myCalls);
}

// The world runs before the GUIs in the program's frame: a left click and a
// right click on a screen's widget over open ground neither empty the
// selection nor order a move there; the same clicks beside the widget do.
TEST_F(PLP_PointerOrdersViewTest, AClickOnAScreensWidgetDoesNotAlsoReachTheWorld)
{
	PLP_Player& view = StartView();
	if (HasFatalFailure())
		return;
	PlaceAt(23, 0, 6, 0.8f, 0.8f);
	if (HasFatalFailure())
		return;
	PLCO_BitArray seen;
	seen.SetBit(23);
	ASSERT_TRUE(view.UpdateLOS(seen));
	Frame();
	Gesture(0, 0.8f, 0.8f, 0.8f, 0.8f);
	ASSERT_EQ(Selected(), (std::vector<s32>{ 6 }));
	// A panel with one widget at (0.2 .. 0.4, 0.6 .. 0.8), over open ground.
	QG_Gui* panel = new QG_Gui("Panel");
	panel->SetManager(myManager.get(), 1);
	myManager->AddGui(panel);
	QG_Widget* widget = new QG_Widget(s32(QC_HashString("myPlate_Panel")), panel);
	ASSERT_TRUE(panel->AddWidget(widget));
	widget->SetPositionRaw(0.2f, 0.6f);
	widget->SetSizeRaw(0.2f, 0.2f);
	// Its screen takes the presses, as a screen does: the world drops them.
	struct PanelHandler : QG_Handler
	{
		PanelHandler(QG_Manager* aManager, PLP_Player& aView) : QG_Handler(aManager, "Panel"), myView(aView) {}
		bool Activate() override { return true; }
		bool Deactivate() override { return true; }
		bool HandleEvent(QG_Event& anEvent) override
		{
			if ((anEvent.myFlags & (QG_Event::FLAG_BUTTON_DOWN | (QG_Event::FLAG_BUTTON_DOWN << 1))) != 0)
				myView.CancelWorldMouseInput();
			return true;
		}
		PLP_Player& myView;
	};
	PanelHandler handler(myManager.get(), view);
	ASSERT_TRUE(myManager->ActivateGui(s32(QC_HashString("Panel")), 0));
	// The program's frame: the cursor, the view (the world), the GUIs.
	auto frame = [&]() {
		Frame();
		(void)myManager->Update(myCursor.get(), true);
	};
	auto click = [&](s32 aButton, f32 anX, f32 aY) {
		PointAt(anX, aY);
		frame();
		ASSERT_TRUE(myCursor->QueueClick(locPixel[0], locPixel[1], aButton, true));
		frame();
		ASSERT_TRUE(myCursor->QueueClick(locPixel[0], locPixel[1], aButton, false));
		frame();
		frame();
	};
	auto moves = [this]() { return Count("MoveFormationToPosition") + Count("MoveSquadToPosition") + Count("MoveToPosition"); };
	myGame.myCalls.clear();
	click(0, 0.3f, 0.7f);
	EXPECT_TRUE(myManager->IsPointerOverGui());
	EXPECT_EQ(Selected(), (std::vector<s32>{ 6 })) << "the left click was the panel's";
	click(1, 0.3f, 0.7f);
	EXPECT_EQ(moves(), 0u) << ::testing::PrintToString(myGame.myCalls);
	// Beside the panel the world has them.
	click(1, 0.5f, 0.7f);
	EXPECT_FALSE(myManager->IsPointerOverGui());
	EXPECT_GE(moves(), 1u) << ::testing::PrintToString(myGame.myCalls);
	click(0, 0.5f, 0.7f);
	EXPECT_TRUE(Selected().empty()) << "a click on open ground empties the selection";
}

// The view's world objects draw with the unit icons: the bridges' health
// bars are their single bars, the buildings' empty slots their empty-slot
// icons.
TEST_F(PLP_PointerOrdersViewTest, TheBridgesBarsAndTheBuildingsEmptySlotsAreTheUnitIcons)
{
	PLP_Player& view = StartView();
	if (HasFatalFailure())
		return;
	ASSERT_NE(view.GetPropContainer(), nullptr);
	ASSERT_NE(view.GetBuildingContainer(), nullptr);
	EXPECT_TRUE(view.GetPropContainer()->myDrawSingleBar);
	EXPECT_TRUE(view.GetBuildingContainer()->GetMarkerLook().myDrawEmptySlot);
}

// The pointer order modes through the view's UI handler: in the repair
// mode the engineers' click on the damaged own tank sends their repair to
// the game and leaves the mode; in the follow mode a click on the tank
// sends the follow; a right click leaves a mode with nothing sent.
TEST_F(PLP_PointerOrdersViewTest, TheRepairAndFollowModesSendTheirOrdersThroughTheGame)
{
	PLP_Player& view = StartView();
	if (HasFatalFailure())
		return;
	PlaceOwnAt(20, "dockEngineers", 4, 0.4f, 0.45f);
	const PLCO_UnitType* boat = myTypes->GetUnitTypeByName("breakwaterTank");
	ASSERT_NE(boat, nullptr);
	PlaceOwnAt(21, "breakwaterTank", 5, 0.6f, 0.55f, boat->GetHealth() / 2);
	if (HasFatalFailure())
		return;
	SeeUnits({ 20, 21 });
	Gesture(0, 0.4f, 0.45f, 0.4f, 0.45f);
	ASSERT_EQ(Selected(), (std::vector<s32>{ 4 })) << myLog.Joined();
	PLP_UIHandler& handler = *view.GetUIHandler();

	handler.SetOrderMode(PLP_UIHandler::ORDER_REPAIR);
	ASSERT_EQ(handler.GetOrderMode(), PLP_UIHandler::ORDER_REPAIR);
	PointAt(0.6f, 0.55f);
	Frame();
	EXPECT_EQ(myCursor->GetKind(), 5) << "the repair cursor over the damaged tank";
	EXPECT_TRUE(handler.GetTangibleUI()->IsCursorColoured());
	EXPECT_EQ(handler.GetTangibleUI()->GetOwnTargets(), (std::vector<u16>{ 21 }));
	myGame.myCalls.clear();
	Gesture(0, 0.6f, 0.55f, 0.6f, 0.55f);
	EXPECT_EQ(Count("RepairerRepair"), 1u) << ::testing::PrintToString(myGame.myCalls);
	EXPECT_EQ(handler.GetOrderMode(), PLP_UIHandler::ORDER_NONE);

	handler.SetOrderMode(PLP_UIHandler::ORDER_FOLLOW);
	ASSERT_EQ(handler.GetOrderMode(), PLP_UIHandler::ORDER_FOLLOW);
	myGame.myCalls.clear();
	Gesture(0, 0.6f, 0.55f, 0.6f, 0.55f);
	EXPECT_GE(Count("MoverFollow"), 1u) << ::testing::PrintToString(myGame.myCalls);
	EXPECT_EQ(handler.GetOrderMode(), PLP_UIHandler::ORDER_NONE);

	for (s32 mode : { PLP_UIHandler::ORDER_REPAIR, PLP_UIHandler::ORDER_FOLLOW })
	{
		handler.SetOrderMode(mode);
		myGame.myCalls.clear();
		Gesture(1, 0.3f, 0.7f, 0.3f, 0.7f);
		EXPECT_EQ(handler.GetOrderMode(), PLP_UIHandler::ORDER_NONE) << mode;
		EXPECT_EQ(Count("RepairerRepair") + Count("MoverFollow"), 0u) << mode;
	}
}

// Direct fire through the view on the harbor's half-tracks of nobody's (the
// no-player record's, slot 255): one the game did not hand to anyone takes
// no orders and cannot be taken; the one it handed to the local player
// (its creation's direct-fire slot) takes the order keys (the formation
// key) and is taken: the
// request at the end of the fade, the game's confirmation through the
// view's event, an aim record each frame, one shot command as the button
// goes down and one as it is let go; the game's answer to the leave ends
// it. The unit's removal takes it out of the table of assigned units.
TEST_F(PLP_PointerOrdersViewTest, DirectFireOnAnEmplacementOfNobodysThroughTheView)
{
	PLP_ScriptedKeys keys;
	ASSERT_TRUE(keys.IsReady());
	constexpr s32 formationKey = 30;
	keys.Bind(PLCO_GameActions::CYCLE_FORMATION, formationKey);
	myViewControls = &keys.GetControls();
	PLP_Player& view = StartView();
	if (HasFatalFailure())
		return;
	QC_Vector3f ground;
	ASSERT_TRUE(view.ScreenToWorld(0.5f, 0.5f, view.GetCameraManager(), ground));
	const PLCO_UnitType* type = myTypes->GetUnitTypeByName("duneHalftrack");
	ASSERT_NE(type, nullptr);
	constexpr u8 noDirectFireSlot = 255;
	ASSERT_TRUE(view.UnitCreate(0, 255, 0, 41, type->GetIndex(), ground.x + 30.0f, ground.y, ground.z, 0.0f, type->GetHealth(), 2, 0.0f, 1,
		13, -1, noDirectFireSlot, false, 0))
		<< myLog.Joined();
	ASSERT_TRUE(view.UnitCreate(0, 255, 0, 40, type->GetIndex(), ground.x, ground.y, ground.z, 0.0f, type->GetHealth(), 2, 0.0f, 1,
		12, -1, 0, false, 0))
		<< myLog.Joined();
	SeeUnits({ 40, 41 });
	PLP_UnitSelection& selection = *view.GetUnitSelection();
	PLP_TangibleUI& tangible = *view.GetUIHandler()->GetTangibleUI();
	// The player joined a team: he watches no more. The no-player record is
	// the script's, as a mission's players load it.
	ASSERT_TRUE(view.SetSpectator(false));
	view.GetPlayerTable().GetPlayer(PLCO_PlayerInfoTable::ourObserverIndex)->myPlayerType = PLCO_PlayerInfoTable::PLAYER_SCRIPT;
	// The formation key, past the input's foreign-selection step, changes
	// the selection's formation.
	auto formationKeyCounts = [&] {
		const s32 before = selection.GetFormationKind();
		keys.Push(formationKey, true);
		Frame();
		keys.Push(formationKey, false);
		Frame();
		return selection.GetFormationKind() != before;
	};
	selection.SelectSquad(view.GetSquads().GetSquad(13), false, false);
	ASSERT_TRUE(selection.HasForeignUnits());
	EXPECT_FALSE(selection.IsCommandableForeignUnit());
	EXPECT_FALSE(tangible.CanToggleDirectFire());
	EXPECT_FALSE(formationKeyCounts()) << "nobody's unit takes no orders";

	selection.Clear();
	selection.SelectSquad(view.GetSquads().GetSquad(12), false, false);
	EXPECT_TRUE(selection.IsCommandableForeignUnit());
	EXPECT_TRUE(formationKeyCounts()) << "the handed unit takes the order keys";
	ASSERT_TRUE(tangible.CanToggleDirectFire()) << myLog.Joined();
	ASSERT_TRUE(view.SetSpectator(true));
	EXPECT_FALSE(selection.IsCommandableForeignUnit()) << "a spectator commands nothing";
	ASSERT_TRUE(view.SetSpectator(false));
	myGame.myCalls.clear();
	tangible.StartOverlayFade();
	for (s32 i = 0; i < 5; ++i)
		Frame();
	EXPECT_EQ(Count("SetDirectFireMode"), 1u) << ::testing::PrintToString(myGame.myCalls);

	(void)view.SetDirectControlMode(0, 40, true);
	ASSERT_EQ(tangible.GetDirectFireState(), PLP_TangibleUI::DIRECT_FIRE_ON);
	EXPECT_TRUE(view.GetUnitTable().GetUnit(40)->myDirectControlFlag);
	myGame.myCalls.clear();
	for (s32 i = 0; i < 3; ++i)
		Frame();
	EXPECT_EQ(Count("DirectAttackAim"), 3u) << "an aim record each frame";
	PointAt(0.5f, 0.4f);
	ASSERT_TRUE(myCursor->QueueClick(locPixel[0], locPixel[1], 0, true));
	Frame();
	Frame();
	ASSERT_TRUE(myCursor->QueueClick(locPixel[0], locPixel[1], 0, false));
	Frame();
	Frame();
	EXPECT_EQ(Count("DirectAttackShoot"), 2u) << "true on the press, false on the release";

	(void)view.SetDirectControlMode(0, 40, false);
	EXPECT_EQ(tangible.GetDirectFireState(), PLP_TangibleUI::DIRECT_FIRE_OFF);
	EXPECT_FALSE(tangible.GetPointerBusyFlag());

	const u32 key = view.GetUnitTable().GetUnit(40)->GetAssignmentKey();
	EXPECT_EQ(view.GetAssignedOwner(key), view.GetPlayerTable().GetPlayer(0));
	ASSERT_TRUE(view.UnitRemove(40, false));
	EXPECT_EQ(view.GetAssignedOwner(key), nullptr);
}

// Another player's drop zone hovered on a screen: the label's marker (the
// role's) stands 20 above the drop zone and, with the pointer on it, types
// out the player's name and role; without a hovered slot, or over the
// strategic map, none.
TEST_F(PLP_PointerOrdersViewTest, AHoveredDropZoneShowsItsPlayersLabel)
{
	PLP_Player& view = StartView();
	if (HasFatalFailure())
		return;
	PLP_UIHandler* handler = view.GetUIHandler();
	// The roles, as the program reads them at its start.
	ASSERT_TRUE(TVNO_RoleManager::Create(PLCO_DataDirectory::GetInstance()->GetDataRoot())) << myLog.Joined();
	const TVNO_RoleManager* roles = TVNO_RoleManager::GetInstance();
	ASSERT_TRUE(handler && roles);
	PLCO_PlayerInfo* player = myTable->GetPlayer(1);
	std::char_traits<char16_t>::copy(player->myName, u"Ada", 4);
	player->myRoleId = QC_HashString("ROLE_ARMOR");
	ASSERT_NE(roles->GetRole(player->myRoleId), nullptr);
	ASSERT_TRUE(view.PlayerJoinedTeam(1, 1, 0));
	QC_Vector3f ground;
	ASSERT_TRUE(view.ScreenToWorld(0.5f, 0.5f, view.GetCameraManager(), ground));
	ASSERT_TRUE(view.SpawnerSetPosition(ground.x, ground.y, ground.z, 1));
	// The pointer on the label's place, 20 above the ground.
	const f32 lifted[3] = { ground.x, PLCO_Map::GetInstance()->GetGroundY(ground.x, ground.z, true, false) + 20.0f, ground.z };
	f32 screen[2] = {};
	f32 depth = 0.0f;
	ASSERT_EQ(view.GetVisualWorld()->WorldToScreen(lifted, screen, depth), PL3D_World::SCREEN_ON);
	PointAt(screen[0], screen[1]);
	Frame();
	PLP_ObjectiveIndicators* labels = handler->GetObjectiveIndicators();
	ASSERT_NE(labels, nullptr);
	handler->Render();
	EXPECT_EQ(labels->GetMarkerCount(), 0) << "no hovered slot";
	QI_Time::ourCurrentTime += 1.0f;
	handler->SetHoveredDropZoneSlot(1);
	handler->Render();
	EXPECT_EQ(labels->GetMarkerCount(), 1);
	handler->SetHoveredDropZoneSlot(1);
	QI_Time::ourCurrentTime += 1.0f;
	handler->Render();
	EXPECT_EQ(labels->GetShownText(), u"Ada (Armor)") << "the view loads as multiplayer: the name and the role";
	// An observer has no drop zone: its slot shows no label.
	if (PLCO_PlayerInfo* observer = myTable->GetPlayer(255))
	{
		observer->myRoleId = QC_HashString("ROLE_ARMOR");
		handler->SetHoveredDropZoneSlot(255);
		handler->Render();
		EXPECT_EQ(labels->GetMarkerCount(), 0) << "the observer's slot";
	}
	ASSERT_TRUE(myManager->ActivateGui(s32(QC_HashString("MegaMap")), 0) || !myManager->GetGuiById(s32(QC_HashString("MegaMap"))));
	if (myManager->GetGuiById(s32(QC_HashString("MegaMap"))))
	{
		handler->SetHoveredDropZoneSlot(1);
		handler->Render();
		EXPECT_EQ(labels->GetMarkerCount(), 0) << "the strategic map shows";
	}
	TVNO_RoleManager::Destroy();
}

// The unit-group key moves the camera in 1.5 s to the local player's unit
// groups in turn, wrapping after the last.
TEST_F(PLP_PointerOrdersViewTest, TheUnitGroupKeyCyclesTheCameraOverTheOwnGroups)
{
	PLP_ScriptedKeys keys;
	ASSERT_TRUE(keys.IsReady());
	constexpr s32 key = 61;
	keys.Bind(PLCO_GameActions::CAMERA_SWAP_UNITGROUP, key);
	myViewControls = &keys.GetControls();
	PLP_Player& view = StartView();
	if (HasFatalFailure())
		return;
	// Near the top corners of the screen: far apart on the ground.
	PlaceAt(20, 0, 4, 0.05f, 0.2f);
	PlaceAt(21, 0, 5, 0.95f, 0.2f);
	if (HasFatalFailure())
		return;
	// The clusters hold the units the player sees.
	PLCO_BitArray seen;
	for (u16 id : { 20, 21 })
		seen.SetBit(id);
	ASSERT_TRUE(view.UpdateLOS(seen));
	Frame();
	// (The view loads as multiplayer: the player has a team and a role.)
	view.GetUIHandler()->SetTeamJoined();
	view.GetUIHandler()->SetRoleChosen();
	std::vector<QC_Vector3f> groups;
	view.GetUnitGroupPositions(groups);
	ASSERT_EQ(groups.size(), 2u) << "two groups far apart";
	// The camera keeps its heading and pitch and moves to where its view
	// meets the ground at the group (within the ground's blend with the
	// camera's height), over 1.5 times the larger of 0.25 s
	// and 2.1192763e-7 times the squared way.
	const PLP_TvnCamera& camera = *view.GetCameraManager()->GetMainCamera();
	std::vector<f32> targets;
	for (s32 press = 0; press < 3; ++press)
	{
		const f32 heading = camera.GetHeading();
		const f32 pitch = camera.GetPitch();
		keys.Push(key, true);
		Frame();
		const PLP_Player::CameraTransition& glide = view.GetCameraTransition();
		EXPECT_FALSE(glide.myLookAtFlag);
		EXPECT_FLOAT_EQ(glide.myTargetHeading, heading);
		EXPECT_FLOAT_EQ(glide.myTargetPitch, pitch);
		const size_t group = size_t(press % 2);
		const f32 back = (glide.myTarget[1] - camera.GetGround(groups[group].x, groups[group].z)) / std::tan(pitch);
		targets.push_back(glide.myTarget[0] + std::sin(heading) * back);
		EXPECT_NEAR(glide.myTarget[2] + std::cos(heading) * back, groups[group].z, 0.5f);
		const f32 dx = glide.myTarget[0] - glide.myStart[0];
		const f32 dz = glide.myTarget[2] - glide.myStart[2];
		EXPECT_NEAR(glide.myDuration, 1.5f * std::max(0.25f, 2.1192763e-7f * (dx * dx + dz * dz)), 1e-5f);
		keys.Push(key, false);
		Frame();
	}
	EXPECT_EQ(view.GetUIHandler()->GetCameraKeyMoves(), 3u);
	EXPECT_NEAR(targets[0], groups[0].x, 0.5f);
	EXPECT_NEAR(targets[1], groups[1].x, 0.5f);
	EXPECT_NEAR(targets[2], groups[0].x, 0.5f) << "wrapped";
	myViewControls = nullptr;
	myView.reset();
}

// A click on a unit-bar icon selects that squad: the hovered icon's
// rectangle is the unit's for the in-world pick.
TEST_F(PLP_PointerOrdersViewTest, AClickOnAUnitBarIconSelectsItsSquad)
{
	PLP_Player& view = StartView();
	if (HasFatalFailure())
		return;
	PlaceAt(20, 0, 4, 0.45f, 0.45f);
	PlaceAt(24, 0, 7, 0.55f, 0.4f);
	if (HasFatalFailure())
		return;
	PLCO_BitArray seen;
	for (u16 id : { 20, 24 })
		seen.SetBit(id);
	ASSERT_TRUE(view.UpdateLOS(seen));
	Frame();
	const PLP_UnitBar* bar = view.GetUIHandler()->GetUnitBar();
	ASSERT_NE(bar, nullptr);
	ASSERT_EQ(bar->GetSlots().size(), 2u) << myLog.Joined();
	const PLP_UnitBar::Slot& slot = bar->GetSlots()[0].myState.myUnit->myId == 24 ? bar->GetSlots()[0] : bar->GetSlots()[1];
	const f32 x = (slot.myRect[0] + slot.myRect[2]) * 0.5f;
	const f32 y = (slot.myRect[1] + slot.myRect[3]) * 0.5f;
	// The pointer rests on the icon a frame, then clicks it.
	PointAt(x, y);
	Frame();
	EXPECT_EQ(bar->GetHoveredSlot() >= 0 ? bar->GetSlots()[size_t(bar->GetHoveredSlot())].myState.myUnit->myId : 0, 24);
	Gesture(0, x, y, x, y);
	EXPECT_EQ(Selected(), (std::vector<s32>{ 7 })) << myLog.Joined();
	// The other icon takes the selection over.
	const PLP_UnitBar::Slot& other = bar->GetSlots()[0].myState.myUnit->myId == 20 ? bar->GetSlots()[0] : bar->GetSlots()[1];
	const f32 ox = (other.myRect[0] + other.myRect[2]) * 0.5f;
	const f32 oy = (other.myRect[1] + other.myRect[3]) * 0.5f;
	PointAt(ox, oy);
	Frame();
	Gesture(0, ox, oy, ox, oy);
	EXPECT_EQ(Selected(), (std::vector<s32>{ 4 }));
}
