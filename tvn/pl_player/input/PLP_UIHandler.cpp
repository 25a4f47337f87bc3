/*
 * Runs the match's user interface: it turns keys and clicks into order modes, screen changes and
 * calls on the game, and draws the overlays under and over the GUIs. Create builds the handler,
 * and Init its drawer and the parts that use it. Key handling largely records its intent in flags,
 * the order mode and a single pending layout request; Update then finishes a mode that was left,
 * carries out the layout and lets the in-world interface act. Render draws the world's overlays
 * and arms RenderOverGuis, which draws once for it. Screens are addressed by the hash of their
 * names.
 */
#include "PLP_UIHandler.h"

#include "PLP_MegaMapState.h"

#include "Ice.h"
#include "PL3D_PauseMode.h"
#include "PL3D_Primitives.h"
#include "PL3D_Render.h"
#include "PLCO_ControllerOptions.h"
#include "PLCO_GameActions.h"
#include "PLCO_IGame.h"
#include "PLP_Player.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeEnums.h"
#include "PLP_Container.h"
#include "PLP_Cursor.h"
#include "PLP_DominationBar.h"
#include "PLP_TextFormat.h"
#include "PLP_MultipleShooter.h"
#include "PLP_PredefinedSquad.h"
#include "PL3D_World.h"
#include "PLCO_Map.h"
#include "PLCO_DataDirectory.h"
#include "QR_MainObject.h"
#include "QR_Render.h"
#include "QR_TemplateObject.h"
#include "PLP_CameraManager.h"
#include "PLP_SquadContainer.h"
#include "PLP_BuildingContainer.h"
#include "TVNO_NavMeshManager.h"
#include "TVNP_GameObjectContainer.h"
#include "TVNP_GameObject_Ground.h"
#include "PLP_DirectControlCamera.h"
#include "TVNAI_Path.h"
#include "PLCO_SupportThing.h"
#include "PLP_TangibleUI.h"
#include "PLP_TangibleUnitSelection.h"
#include "PLP_TvnCamera.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "PLP_UnitBar.h"
#include "PLP_UnitWorldIcons.h"
#include "PLP_UnitSelection.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QG_Gui.h"
#include "QG_GuiDrawer.h"
#include "QG_Manager.h"
#include "QI_Input.h"
#include "QI_InputDevice.h"
#include "QI_Time.h"
#include "TVNP_Request.h"
#include "TVNP_SpecialAbility.h"
#include "TVNP_SupportMarkerContainer.h"
#include "TVNP_CamPosDebugInfoHandler.h"
#include "TVNP_CommandPoint.h"
#include "PLP_ObjectiveIndicators.h"
#include "QS2_Engine.h"

#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLP_Spawners.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_TeamDefinitions.h"
#include "TVNO_RoleManager.h"
#include "TVNVORN_GenericQuestion.h"
#include "TVNP_Request.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Set by Init before its later steps can fail; the destructor clears it again, so a handler that
// Create gives up does not stay reachable here.
PLP_UIHandler* PLP_UIHandler::ourInstance = nullptr;

namespace
{
	using Actions = PLCO_GameActions;

	// The GUI manager knows a screen by this signed number, not by its name, so the name passed in
	// must be the one the screen was registered under.
	s32 locHash(const char* aName) { return s32(QC_HashString(aName)); }

	// The screens that keep their input while an order mode runs.
	const char* const locOrderModeScreens[] = { "OrderPalette", "MiniMap", "MessageBox", "Combat", "Reinforcements_Menu",
		"TacticalAids", "FullscreenTipText", "ObjectiveBrowser" };
	// The online pop-ups, which hold the input while shown.
	const char* const locOnlinePopups[] = { "VornholdIM_Ingame_WIP", "VornholdIMDialog_WIP", "VornholdClanGuestbook_WIP",
		"VornholdProfileGuestbook_WIP", "VornholdProfileEdit_WIP", "VornholdAbuseReport" };
	// The screens the play layout shows after the HUD.
	const char* const locPlayScreens[] = { "Producer", "ProducerButtonBar", "GameChat", "GameEvents" };
	const char* const locCamPosScreen = "CamPosDebugInfo";
	const char* const locMegaMap = "MegaMap";
	// The keyboard's scan codes of the numeric keypad's minus and plus, and of
	// the delete key.
	constexpr s32 locKeypadMinus = 0x4A;
	constexpr s32 locKeypadPlus = 0x4E;
	constexpr s32 locDeleteKey = 211;
}

// ---------------------------------------------------------------------------
// Construction

PLP_UIHandler* PLP_UIHandler::Create(const Setup& aSetup)
{
	PLP_UIHandler* handler = new PLP_UIHandler(aSetup);
	// The work that can fail is in Init because a constructor cannot return a result. Deleting the
	// half-built handler runs the destructor, which takes it out of ourInstance.
	if (!handler->Init())
	{
		delete handler;
		return nullptr;
	}
	return handler;
}

// The GUI flags are the caller's array when one is given, so both sides see the same state, else
// the handler's own. A single-player match starts with team and role counted as chosen, which
// opens the checks that wait for them in multiplayer. myMultiplayerFlag stays false until Init
// copies the setup's value into it.
PLP_UIHandler::PLP_UIHandler(const Setup& aSetup)
	: myGuiManager(aSetup.myGuiManager)
	, myControls(aSetup.myControls)
	, mySelection(aSetup.mySelection)
	, myPlayer(aSetup.myPlayer)
	, myGame(aSetup.myGame)
	, myGamePlayer(aSetup.myGamePlayer)
	, myTextData(aSetup.myTextData)
	, myTangibleData(aSetup.myTangibleData)
	, myDataRoot(aSetup.myDataRoot)
	, myCamPosDebugInfo(aSetup.myCamPosDebugInfo)
	, myGuiFlags(aSetup.myGuiFlags ? aSetup.myGuiFlags : myOwnGuiFlags)
	, myMultipauseFlag(aSetup.myMultipauseFlag)
	, myCamPosDebugInfoFlag(aSetup.myCamPosDebugInfoFlag)
	, myBenchmarkFlag(aSetup.myBenchmarkFlag)
	, myTeamJoinedFlag(!aSetup.myMultiplayerFlag)
	, myRoleChosenFlag(!aSetup.myMultiplayerFlag)
	, myMultiplayerFlag(false)
	, mySetupMultiplayerFlag(aSetup.myMultiplayerFlag)
	, myReplayFlag(aSetup.myReplayFlag)
	, myAssaultFlag(aSetup.myAssaultFlag)
	, myBuildings(aSetup.myBuildings)
	, myPlayers(aSetup.myPlayers)
	, myObjectives(aSetup.myObjectives)
	, myRequests(aSetup.myRequests)
	, myScreenToWorld(aSetup.myScreenToWorld)
	, myMapSquadIconUnit(aSetup.myMapSquadIconUnit)
	, myIndicatorProjection(aSetup.myProject)
	, myAimedTacticalAid(aSetup.myAimedTacticalAid)
{
	myPlatesShownFlag = !myAssaultFlag;
	(void)AddMemoryMember("myHasSetDZFlag", &myHasSetDZFlag);
	(void)LoadMembers();
}

PLP_UIHandler::~PLP_UIHandler()
{
	// The flags may belong to the caller and outlive this handler, so a GUI hidden with the toggle
	// key is marked as drawn again before the handler goes.
	myGuiFlags[GUI_FLAG_DRAWN] = true;
	if (ourInstance == this)
		ourInstance = nullptr;
}

// The order of the steps matters. The drawer must exist before the domination bar loads its models
// into it, and the virtual resolution must be read before the indicators and icons copy it. A
// false result makes Create delete the handler, so members made up to that point need no cleaning
// up here.
bool PLP_UIHandler::Init()
{
	if (!myGuiManager)
	{
		QC_ERROR("The UI handler needs the GUI manager");
		return false;
	}
	ourInstance = this;
	myMultiplayerFlag = mySetupMultiplayerFlag;
	// The drawer of all in-game overlays: the GUI's when it has one, else
	// one made from the in-world interface's skin (Create logs a failure).
	const char* skin = myTangibleData ? Ice::GetMemberValue(myTangibleData, "mySkinFile", Ice::FAIL_SILENT) : nullptr;
	myDrawer = QG_GuiDrawer::Create(skin ? skin : "");
	if (!myDrawer)
		return false;
	if (myDataRoot)
	{
		const f32 width = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myVirtualUIResolution.x", myDataRoot);
		const f32 height = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myVirtualUIResolution.z", myDataRoot);
		// Both sizes must be positive or neither is taken: overlay code divides by them, and a mix
		// of one setting and one default would distort the overlays. The vertical size is in the
		// setting's z member.
		if (width > 0.0f && height > 0.0f)
		{
			myVirtualResolution[0] = width;
			myVirtualResolution[1] = height;
		}
	}
	if (!PrivInitDominationBar())
		return false;
	myGamePausedText = PLP_LocText(myTextData, "myTUIText.myGamePaused");
	myDropZoneText = PLP_LocText(myTextData, "myTUIText.myPlayerDropZoneText");
	myDropTimeText = PLP_LocText(myTextData, "myTUIText.myPlayerDropTimeText");
	// The objective indicators from the game data's root.
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	myObjectiveIndicators = std::make_unique<PLP_ObjectiveIndicators>();
	myObjectiveIndicators->Init(myDataRoot ? myDataRoot : directory ? directory->GetDataRoot() : nullptr, myDrawer,
		myVirtualResolution);
	// The in-world interface, the unit world icons and the unit bar (the
	// support markers join them here once they exist); a failure of any
	// fails Init.
	return PrivCreateTangibleUI() && PrivCreateUnitIcons();
}

// Without the game data this succeeds and leaves the world icons and the unit bar null, which is
// why their users test the pointers first. The local team is read once here; a later change has to
// come through SetLocalTeam. The callbacks capture this, the player and the selection as plain
// pointers, so these must live as long as the icons and the bar.
bool PLP_UIHandler::PrivCreateUnitIcons()
{
	if (!myDataRoot)
		return true;
	PLP_Player* player = myPlayer;
	const PLCO_PlayerInfo* local = player ? player->GetPlayerInfo() : nullptr;
	const s32 localTeam = local ? local->myTeam : 0;
	// The screen's pixels at every pass: the window may change its size.
	auto readScreen = [](f32 (&aPixelsOut)[2]) {
		aPixelsOut[0] = PL3D_World::ourScreenWidth > 0 ? f32(PL3D_World::ourScreenWidth) : 1024.0f;
		aPixelsOut[1] = PL3D_World::ourScreenHeight > 0 ? f32(PL3D_World::ourScreenHeight) : 768.0f;
	};
	PLP_UnitSelection* selection = mySelection;
	auto selected = [selection](s32 aSquadId) { return selection && selection->GetCurrentSelection().HasSquad(aSquadId); };

	PLP_UnitWorldIcons::Links icons;
	icons.myDrawer = myDrawer;
	icons.myUnits = player ? &player->GetUnitTable() : nullptr;
	icons.myLocalPlayer = local;
	icons.myLocalTeam = localTeam;
	icons.myLocalPlayerIndex = player ? u8(player->GetPlayerIndex()) : 0;
	std::copy(myVirtualResolution, myVirtualResolution + 2, icons.myVirtualSize);
	icons.myReadScreenPixels = readScreen;
	// A point counts just when it is fully on the screen. The distance to the camera is written on
	// success alone, so a caller must not read it after false.
	icons.myProject = [player](const QC_Vector3f& aPoint, f32 (&aScreen)[2], f32& aDistance) {
		const PL3D_World* world = player ? player->GetVisualWorld() : nullptr;
		const PLP_CameraManager* cameras = player ? player->GetCameraManager() : nullptr;
		const PLP_TvnCamera* camera = cameras ? cameras->GetCurrentCamera() : nullptr;
		if (!world || !camera)
			return false;
		const f32 position[3] = { aPoint.x, aPoint.y, aPoint.z };
		f32 depth = 0.0f;
		if (world->WorldToScreen(position, aScreen, depth) != PL3D_World::SCREEN_ON)
			return false;
		aDistance = (aPoint - camera->GetPosition()).Length();
		return true;
	};
	// Read at each call rather than stored, so the icons follow the GUI toggle, a scripted camera
	// and the strategic map without being told about them.
	icons.myIsHidden = [this]() { return !myGuiFlags[GUI_FLAG_DRAWN] || myCinematicFlag || IsScreenShown(locMegaMap); };
	icons.myIsSquadSelected = selected;
	icons.myShowAll = [this]() { return myShowAllHealthFlag; };
	icons.myIsPointedAt = [this](const PLP_Unit& aUnit) {
		const std::vector<u16>* units = myTangibleUI ? &myTangibleUI->GetMouseOverUnits() : nullptr;
		return units && std::find(units->begin(), units->end(), aUnit.myId) != units->end();
	};
	myUnitWorldIcons = PLP_UnitWorldIcons::Create(icons, Ice::GetMember(myDataRoot, "myPlayState.myUnitWorldIcons", Ice::FAIL_SILENT));

	PLP_UnitBar::Links bar;
	bar.myDrawer = myDrawer;
	bar.myCursor = PLP_Cursor::GetInstance();
	bar.myUnits = icons.myUnits;
	bar.myLocalPlayer = local;
	bar.myLocalTeam = localTeam;
	std::copy(myVirtualResolution, myVirtualResolution + 2, bar.myVirtualSize);
	bar.myReadScreenPixels = readScreen;
	bar.myIsShown = [this]() { return IsScreenShown("Combat") && myGuiFlags[GUI_FLAG_DRAWN]; };
	bar.myIsSquadSelected = selected;
	// The group goes straight to GetStoredSelection, whose index starts at 0, unlike the group
	// numbers 1 to 10 that SelectGroup and StoreGroup take.
	bar.myIsInStoredSelection = [selection](s32 aGroup, s32 aSquadId) {
		return selection && selection->GetStoredSelection(aGroup).mySelection.HasSquad(aSquadId);
	};
	bar.myPlayerAction = [this](u32 anAction) { PrivSendAction(anAction); };
	// Render resets myHoveredUnit to -1, and PrivUpdateTangibleUI reads it to let a click on a
	// unit's icon through to the world although the pointer is over a GUI.
	bar.mySetHover = [this](u16 aUnit) { myHoveredUnit = s32(aUnit); };
	// The hovered icon's tooltip: its unit type's name.
	bar.myShowToolTip = [](const PLP_UnitIconState& aState) {
		PLP_Cursor* cursor = PLP_Cursor::GetInstance();
		if (cursor && aState.myType && aState.myType->GetUIName())
			cursor->SetToolTip(aState.myType->GetUIName());
	};
	bar.myTexts = Ice::GetMember(myDataRoot, "myPlayState.myPlayer", Ice::FAIL_SILENT);
	myUnitBar = PLP_UnitBar::Create(bar, Ice::GetMember(myDataRoot, "myPlayState.myUnitBarIcons", Ice::FAIL_SILENT));
	return myUnitWorldIcons && myUnitBar;
}

// Fills one Links structure that ties the in-world interface to the handler, the game, the camera
// and the map, then creates the interface from it. Many links are callbacks that look up the
// player's camera, the map mesh or the screens when called, so these may change or be absent
// later. Objects captured as pointers, such as the player and the controls, must outlive the
// interface.
bool PLP_UIHandler::PrivCreateTangibleUI()
{
	if (mySelection)
		myTangibleSelection = std::make_unique<PLP_TangibleUnitSelection>(*mySelection);
	PLP_TangibleUI::Links links;
	links.myPointer = PLP_Cursor::GetInstance();
	links.mySelection = myTangibleSelection.get();
	// The interface gets the addresses of the handler's mode and queue flag, so both sides work on
	// one value and no copy can fall out of step.
	links.myOrderMode = &myOrderMode;
	links.myOrderModeQueuedFlag = &myOrderModeQueued;
	links.myIsInDeploymentZone = [this](const QC_Vector3f& aPoint) { return IsInOwnDeploymentZone(aPoint); };
	links.myPlaceDropZone = [this](const QC_Vector3f& aPoint) { PlaceDropZone(aPoint); };
	links.myCancelDropZone = [this] { CancelDropZonePlacement(); };
	if (mySelection)
	{
		// These come from the selection first; with a player, its squads and its local player info
		// replace them further down, while the effects stay the selection's.
		links.mySquads = mySelection->GetContext().mySquads;
		links.myLocalPlayer = mySelection->GetContext().myLocalPlayer;
		links.myEffects = mySelection->GetContext().myEffects;
	}
	if (PLP_Player* player = myPlayer)
	{
		// Sources given in the setup win; the player's own fill just the gaps. The tests therefore
		// have to stay in front of the assignments.
		if (!myBuildings)
			myBuildings = player->GetBuildingContainer();
		if (!myPlayers)
			myPlayers = &player->GetPlayerTable();
		if (!myObjectives)
			myObjectives = &player->GetObjectives();
		if (!myScreenToWorld)
			myScreenToWorld = [player](f32 aX, f32 aY, QC_Vector3f& aPoint) {
				return player->ScreenToWorld(aX, aY, player->GetCameraManager(), aPoint);
			};
		links.myUnits = &player->GetUnitTable();
		links.mySquads = &player->GetSquads();
		links.myLocalPlayer = player->GetPlayerInfo();
		links.myLocalTeam = links.myLocalPlayer ? links.myLocalPlayer->myTeam : 0;
		links.myBuildings = player->GetBuildingContainer();
		// The pick works in the render target's pixels.
		const f32 width = PL3D_World::ourScreenWidth > 0 ? f32(PL3D_World::ourScreenWidth) : links.myScreenSize[0];
		const f32 height = PL3D_World::ourScreenHeight > 0 ? f32(PL3D_World::ourScreenHeight) : links.myScreenSize[1];
		links.myScreenSize[0] = width;
		links.myScreenSize[1] = height;
		links.myScreenToWorld = [player](f32 aX, f32 aY, QC_Vector3f& aPoint) {
			return player->ScreenToWorld(aX, aY, player->GetCameraManager(), aPoint);
		};
		links.myScreenRay = [player](f32 aX, f32 aY, QC_Vector3f& anOrigin, QC_Vector3f& aDirection) {
			const PLP_CameraManager* cameras = player->GetCameraManager();
			const PLP_TvnCamera* camera = cameras ? cameras->GetCurrentCamera() : nullptr;
			const PL3D_World* world = player->GetVisualWorld();
			if (!camera || !world)
				return false;
			f32 direction[3];
			world->ScreenToWorldRay(direction, aX, aY);
			anOrigin = camera->GetPosition();
			aDirection = QC_Vector3f(direction[0], direction[1], direction[2]);
			return true;
		};
		// Turns the screen fraction into pixels with the width and height captured above. They
		// have to be the numbers stored in myScreenSize, or projected points and the pick would
		// use different scales.
		links.myProject = [player, width, height](const QC_Vector3f& aPoint, f32 (&aPixel)[2]) {
			const PL3D_World* world = player->GetVisualWorld();
			if (!world)
				return false;
			const f32 position[3] = { aPoint.x, aPoint.y, aPoint.z };
			f32 screen[2] = {};
			f32 depth = 0.0f;
			if (world->WorldToScreen(position, screen, depth) != PL3D_World::SCREEN_ON)
				return false;
			aPixel[0] = screen[0] * width;
			aPixel[1] = screen[1] * height;
			return true;
		};
		// The side offset comes back as a share of the screen's width and may be negative, so its
		// absolute value is taken before it is scaled to pixels. Without a world the size is 0.
		links.myProjectedSize = [player, width](const QC_Vector3f& aPoint, f32 aLength) {
			const PL3D_World* world = player->GetVisualWorld();
			const f32 position[3] = { aPoint.x, aPoint.y, aPoint.z };
			return world ? std::fabs(world->SideOffsetToScreenX(aLength, position)) * width : 0.0f;
		};
	}
	if (myControls)
	{
		PLCO_ControllerOptions* controls = myControls;
		// The action is looked up by name at each call, and an unknown name reads as not held.
		links.myIsActionHeld = [controls](const char* anAction) {
			const PLCO_ControllerOptions::Action* action = controls->FindAction(anAction);
			return action && controls->IsHeld(action->myId);
		};
	}
	links.myTexts = myTextData;
	links.myPlayerAction = [this](s32 anAction) { PrivSendAction(u32(anAction)); };
	links.myShowHelpBox = [this](const char* anEntry) {
		if (myPlayer)
			myPlayer->ShowHelpBox(Ice::GetMember(myTangibleData, anEntry, Ice::FAIL_SILENT));
	};
	links.myHideHelpBox = [this]() {
		if (myPlayer)
			myPlayer->HideHelpBox();
	};
	links.myIsReplaying = [this]() { return myReplayFlag; };
	// Without a map mesh the answer is 1073741824, far beyond a usual map distance, so every place
	// then counts as far from a forest.
	links.myForestDistance = [](const QC_Vector3f& aPoint) {
		const TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::GetInstance();
		return mesh ? mesh->GetForestDistance(aPoint) : s32(1 << 30);
	};
	// The markers on the terrain: the world renderer's lines and rings, the
	// forest grid, the ground and the collision world.
	links.myDrawGroundLine = [](const QC_Vector3f& aFrom, const QC_Vector3f& aTo, f32 aWidth, u32 aColor, QR_SurfaceInstance* aSurface) {
		if (PL3D_Render* render = PL3D_Render::GetInstance())
			render->DrawGroundLine(aFrom, aTo, aWidth, aColor, aSurface, false);
	};
	links.myDrawGroundRing = [](const QC_Vector3f& aCentre, f32 aRadius, f32 aWidth, u32 aColor, QR_SurfaceInstance* aSurface) {
		if (PL3D_Render* render = PL3D_Render::GetInstance())
			render->DrawGroundRing(aCentre, aRadius, aWidth, aColor, aSurface);
	};
	// The selection box's frame as four lines; the drawer's rectangles are
	// opaque, so its faint fill is left out.
	links.myDrawScreenRect = [](const f32 (&aRect)[4], u32 aFrame, u32) {
		QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
		if (!drawer)
			return;
		// Each side is a segment of x, y, x, y, running around the rectangle: top, right, bottom,
		// left. Each begins where the one before it ended, so the frame closes.
		const f32 sides[4][4] = { { aRect[0], aRect[1], aRect[2], aRect[1] }, { aRect[2], aRect[1], aRect[2], aRect[3] },
			{ aRect[2], aRect[3], aRect[0], aRect[3] }, { aRect[0], aRect[3], aRect[0], aRect[1] } };
		for (const auto& side : sides)
			drawer->DrawLine(side, aFrame, 1.0f);
	};
	links.myForestCell = [](s32 aColumn, s32 aRow) {
		const TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::GetInstance();
		return mesh ? mesh->GetGroundCell(aColumn, aRow) : u8(0);
	};
	links.myTerrainHeight = [](f32 anX, f32 aZ) { return PL3D_Primitives::TerrainHeight(anX, aZ); };
	// The strategic map covers the world (no camera and no screen of the
	// match hides the border otherwise yet).
	links.myPlayfieldBorderHidden = [this]() { return IsScreenShown("MegaMap"); };
	if (PLP_Player* player = myPlayer)
		// The client units are no objects of the collision world: none is
		// in the way of its own shot.
		links.myTraceSegment = [player](const QC_Vector3f& aFrom, const QC_Vector3f& aTo, u32 aFlags, const PLP_Unit*,
								   QC_Vector3f& aHitOut) {
			// Sorts the nearest hit into three results: nothing, the ground object itself, or
			// something else that stands in the way. aHitOut is handed to the search directly, so
			// it has a meaning just when the result is not TRACE_NONE.
			TVNP_GameObjectContainer& objects = player->GetObjectContainer();
			QC_Vector3f normal;
			TVNP_GameObject* object = nullptr;
			u32 material = 0;
			if (!objects.FindClosestHit(aFrom, aTo, aHitOut, normal, object, material, aFlags, nullptr))
				return s32(PLP_TangibleUI::TRACE_NONE);
			return object == objects.GetGround() ? s32(PLP_TangibleUI::TRACE_GROUND) : s32(PLP_TangibleUI::TRACE_OBJECT);
		};
	links.myBuildingAttackUnits = [this](s32 aBuilding, const std::vector<u16>& someUnits) {
		if (myGame && !someUnits.empty())
			(void)myGame->BuildingAttackUnits(myGamePlayer, u32(aBuilding), u32(someUnits.size()), someUnits.data());
	};
	links.myContainerUnloadAll = [this](u16 aCarrier, bool aQueuedFlag) {
		if (myGame)
			(void)myGame->ContainerUnloadAll(myGamePlayer, aCarrier, aQueuedFlag);
	};
	links.myCameraLookAt = [this](const QC_Vector3f& aPoint, f32 aSeconds) {
		const PLP_CameraManager* cameras = myPlayer ? myPlayer->GetCameraManager() : nullptr;
		const PLP_TvnCamera* camera = cameras ? cameras->GetCurrentCamera() : nullptr;
		if (!camera)
			return;
		// The transition's target is the camera's present position, so the camera turns toward the
		// point without travelling. myPlayer needs no test here because the camera was reached
		// through it.
		const QC_Vector3f& from = camera->GetPosition();
		const f32 target[3] = { from.x, from.y, from.z };
		const f32 lookAt[3] = { aPoint.x, aPoint.y, aPoint.z };
		myPlayer->StartCameraTransition(target, lookAt, aSeconds);
	};
	// Without a view: the current unit table.
	if (!links.myUnits)
		links.myUnits = PLP_UnitContainer::GetCurrent();
	links.myFocusCameraOnUnit = [this](u16 aUnit) { FocusCameraOnUnit(aUnit); };
	// Direct fire.
	links.mySetDirectFireMode = [this](u16 aUnit, bool anOnFlag) {
		if (myGame)
			(void)myGame->SetDirectFireMode(myGamePlayer, aUnit, anOnFlag ? 1 : 0);
	};
	links.myDirectAttackAim = [this](u16 aUnit, const QC_Vector3f& aPoint) {
		if (myGame)
			(void)myGame->DirectAttackAim(myGamePlayer, aUnit, aPoint.x, aPoint.y, aPoint.z);
	};
	links.myDirectAttackShoot = [this](u16 aUnit, bool aFiringFlag) {
		if (myGame)
			(void)myGame->DirectAttackShoot(myGamePlayer, aUnit, aFiringFlag);
	};
	links.myOverlayFade = [](bool anInFlag, f32 aSeconds) {
		PL3D_Render* render = PL3D_Render::GetInstance();
		if (!render)
			return;
		if (anInFlag)
			render->OverlayFadeIn(PLP_TangibleUI::FADE_OVERLAY_ID, 0xff000000u, aSeconds, true);
		else
			render->OverlayFadeOut(PLP_TangibleUI::FADE_OVERLAY_ID, aSeconds);
	};
	links.myRestorePreviousCamera = [this]() { RestorePreviousCamera(); };
	links.mySwitchToGameCamera = [this](u16 aUnit) { SwitchToGameCamera(aUnit); };
	// Null means that no unit is being steered directly, even when a direct control camera exists.
	links.myDirectControlCamera = [this]() -> PLP_DirectControlCamera* {
		PLP_CameraManager* cameras = myPlayer ? myPlayer->GetCameraManager() : nullptr;
		return cameras && cameras->IsDirectControlActive() ? cameras->GetDirectControlCamera() : nullptr;
	};
	links.myDirectControlTaken = [this]() {
		(void)DeactivateScreen("TacticalAids");
		// Group 0 means that no group is current, so a formation change is no longer written into
		// the group selected before.
		myCurrentGroup = 0;
	};
	links.myPlayers = PrivPlayers();
	// The pointer order modes.
	links.myLeaveModes = [this]() { ClearModesAndCloseMenus(true); };
	links.myIsStrategicMapOpen = [this]() { return IsScreenShown("MegaMap"); };
	links.myBlowerBlow = [this](u16 aUnit) {
		if (myGame)
			(void)myGame->BlowerBlow(myGamePlayer, aUnit);
	};
	links.myPlaceRallyPoint = [this](const QC_Vector3f& aPoint) {
		if (myGame)
			(void)myGame->SpawnerSetRallyPoint(myGamePlayer, aPoint.x, aPoint.y, aPoint.z);
		// Clearing the modes also closes the reinforcements menu, so the layout request that opens
		// it again has to come last. It is carried out by a later layout pass, not here.
		ClearModesAndCloseMenus(true);
		(void)UpdateObservers();
		RequestLayout(LAYOUT_OPEN_REINFORCEMENTS);
	};
	links.myIsPlacingMapSignal = [this]() { return myMapSignalFlag; };
	links.myIsOwnLoadedContainer = [this]() { return IsOwnLoadedContainer(); };
	links.mySendMapSignal = [this](const QC_Vector3f& aPoint) { SendMapSignal(aPoint); };
	links.myIsAimingTacticalAid = [this]() { return myTacticalAidTargetingFlag; };
	links.myChosenTacticalAid = [this]() -> const PLCO_SupportThing* { return myAimedTacticalAid ? myAimedTacticalAid() : nullptr; };
	links.myUseSupportWeapon = [this](const QC_Vector3f& aFirstPoint, const QC_Vector3f& aPoint) {
		// An aid has to be chosen at the moment of the click; with no aid the click does nothing.
		if (myAimedTacticalAid && myAimedTacticalAid())
			UseSupportWeapon(aFirstPoint, aPoint);
	};
	links.myIsInputBlocked = [this]() { return myInputSuspendedFlag; };
	links.myCloseTacticalAids = [this]() { (void)DeactivateScreen("TacticalAids"); };
	// Tests one end of a bridge and moves aPoint.y to the ground while doing so, also when the
	// answer is false. The slope is the angle between the ground's normal and straight up, in
	// radians: a normal with y = 0.866 gives about 0.52, or 30 degrees. The clamp keeps a y that
	// rounding pushed past 1 from turning acos into NaN. The end must also lie above the water
	// level.
	links.myBridgeEndFits = [](QC_Vector3f& aPoint, f32 aMaxSlope) {
		const PLCO_Map* map = PLCO_Map::GetInstance();
		if (!map)
			return false;
		QC_Vector3f normal(0.0f, 1.0f, 0.0f);
		aPoint.y = map->GetYAndNormal(map->GetHeightMap(), aPoint.x, aPoint.z, &normal, false, true);
		const TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::GetInstance();
		if (mesh && !mesh->IsPositionFree(aPoint, 1))
			return false;
		return aPoint.y > map->GetWaterLevel() && std::acos(std::clamp(normal.y, -1.0f, 1.0f)) <= aMaxSlope;
	};
	links.myBridgeSpansWater = [](const QC_Vector3f& aStart, const QC_Vector3f& anEnd) {
		const TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::GetInstance();
		return mesh && mesh->CrossesBlockingEdge(aStart, anEnd, 1);
	};
	links.myPathLength = [](const QC_Vector3f& aFrom, const QC_Vector3f& aTo) {
		const TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::GetInstance();
		// The found path belongs to this callback and is deleted on return. A result of -1 means
		// that there is no mesh or no way, which a caller must tell apart from a length of 0.
		std::unique_ptr<TVNAI_Path> path(mesh ? mesh->FindPath(aFrom, aTo, 1) : nullptr);
		return path ? path->GetLength() : -1.0f;
	};
	links.myStraightWayBlocked = [](const QC_Vector3f& aFrom, const QC_Vector3f& aTo) {
		const TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::GetInstance();
		return mesh && mesh->CrossesBlockingEdge(aFrom, aTo, 1);
	};
	if (const PLCO_Map* map = PLCO_Map::GetInstance())
		links.myWaterLevel = map->GetWaterLevel();
	if (const PLCO_Map* map = PLCO_Map::GetInstance())
	{
		// The map gives its playable area as four whole numbers in cells; the interface wants
		// world lengths at 3 per cell, so a border at cell 100 becomes 300.
		const s32* area = map->GetPlayableArea();
		for (s32 i = 0; i < 4; ++i)
			links.myPlayfield[i] = f32(area[i]) * 3.0f;
	}
	auto text = [this](const char* aMember) {
		const char* value = myTangibleData ? Ice::GetMemberValue(myTangibleData, aMember, Ice::FAIL_SILENT) : nullptr;
		return value ? value : "";
	};
	const f32 radius = myTangibleData ? Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myGroupSelectRadius", myTangibleData) : 0.0f;
	myTangibleUI = PLP_TangibleUI::Create(links, myTangibleData, myDataRoot, text("myGroupSelectMarkerFile"),
		text("myBuildingSelectionModelFile"), radius);
	if (!myTangibleUI)
		return false;
	// The selection selects a garrison's building through the interface.
	if (mySelection)
	{
		PLP_UnitSelection::Context& context = mySelection->GetContext();
		// The selection reaches the interface through GetCurrent at call time instead of holding a
		// pointer to it, so the hooks do nothing when there is no interface. Hooks that the
		// selection already has are kept. The building container is captured as it is now and may
		// be null, which then selects no building.
		PLP_BuildingContainer* buildings = links.myBuildings;
		if (!context.mySelectBuilding)
			context.mySelectBuilding = [buildings](s32 aBuildingKey) {
				if (PLP_TangibleUI* ui = PLP_TangibleUI::GetCurrent())
					ui->SelectBuilding(buildings ? buildings->FindBuilding(aBuildingKey) : nullptr);
			};
		if (!context.myClearSelectedBuildings)
			context.myClearSelectedBuildings = []() {
				if (PLP_TangibleUI* ui = PLP_TangibleUI::GetCurrent())
					ui->SelectBuilding(nullptr);
			};
	}
	return true;
}

bool PLP_UIHandler::IsPointerBusy() const
{
	return myTangibleUI && myTangibleUI->GetPointerBusyFlag();
}

// ---------------------------------------------------------------------------
// Screens

bool PLP_UIHandler::IsScreenShown(const char* aName) const
{
	return myGuiManager->FindActiveGui(locHash(aName));
}

bool PLP_UIHandler::ActivateScreen(const char* aName)
{
	return myGuiManager->ActivateGui(locHash(aName), 0);
}

bool PLP_UIHandler::DeactivateScreen(const char* aName)
{
	// False when the screen is not shown, so callers may close a screen without asking first.
	const s32 id = locHash(aName);
	if (!myGuiManager->FindActiveGui(id))
		return false;
	// A keyboard focus inside the screen goes first.
	if (QG_Gui* gui = myGuiManager->GetGuiById(id))
	{
		// The loop tests the focus widget again on each round, so it stops as soon as the focus is
		// gone and does not compare widgets with null.
		for (s32 i = 0; myGuiManager->myFocusWidget && i < gui->GetWidgetCount(); ++i)
		{
			if (gui->GetWidgetAt(i) == myGuiManager->myFocusWidget)
				myGuiManager->DropFocus(myGuiManager->myFocusWidget);
		}
	}
	return myGuiManager->DeactivateGui(id);
}

void PLP_UIHandler::PrivDeactivateAllScreens()
{
	(void)myGuiManager->DeactivateAllGuis();
}

void PLP_UIHandler::PrivBlockAllGuis()
{
	myGuiManager->SetGuiUpdateFlags();
}

void PLP_UIHandler::PrivBlockAllGuisExceptOrderScreens()
{
	// All screens are blocked first and the listed ones opened after that. The other way round the
	// block would cover them too, and the order palette or the minimap could not be used while an
	// order mode runs.
	myGuiManager->SetGuiUpdateFlags();
	for (const char* screen : locOrderModeScreens)
		(void)myGuiManager->ResetGuiUpdateFlag(locHash(screen));
}

void PLP_UIHandler::PrivUnblockAllGuis()
{
	myGuiManager->ResetGuiUpdateFlags();
}

void PLP_UIHandler::PrivSelectionObservers()
{
	if (mySelection)
		(void)mySelection->UpdateObservers();
}

void PLP_UIHandler::PrivSendAction(u32 anAction)
{
	if (myGame)
		(void)myGame->PlayerAction(myGamePlayer, anAction);
}

void PLP_UIHandler::PrivSetGamePaused(bool aPausedFlag)
{
	if (myGame)
		(void)myGame->SetPauseState(myGamePlayer, aPausedFlag);
}

void PLP_UIHandler::PrivSwitchIngameMenu(const char* aMenu)
{
	// The view's menu is switched just when it shares this GUI manager; otherwise the screen is
	// activated by name. In that second way an empty name, which means closing, does nothing, so
	// the escape chain also deactivates "Ingame_Main" itself.
	if (myPlayer && myPlayer->GetGuiManager() == myGuiManager)
	{
		(void)myPlayer->SwitchIngameMenu(aMenu, nullptr);
		return;
	}
	// Without the view the menu is shown alone.
	if (aMenu && *aMenu)
		(void)ActivateScreen(aMenu);
}

// ---------------------------------------------------------------------------
// Observers

void PLP_UIHandler::AddObserver(Observer* anObserver)
{
	if (anObserver)
		myObservers.push_back(anObserver);
}

void PLP_UIHandler::RemoveObserver(Observer* anObserver)
{
	// Takes out the first entry alone, so an observer added twice stays registered once. The
	// return right after the erase matters, because the iterator is no longer valid then.
	for (auto it = myObservers.begin(); it != myObservers.end(); ++it)
	{
		if (*it == anObserver)
		{
			myObservers.erase(it);
			return;
		}
	}
}

bool PLP_UIHandler::UpdateObservers()
{
	// Stops at the first observer that fails, and those after it are not told. The loop runs over
	// the live list, so an observer must not add or remove observers from its callback.
	for (Observer* observer : myObservers)
	{
		if (!observer->OnUIHandlerChanged())
		{
			QC_ERROR("PL_UIHandler::UpdateObservers failed.");
			return false;
		}
	}
	return true;
}

// ---------------------------------------------------------------------------
// Order modes

void PLP_UIHandler::ForceOrderMode(s32 aMode)
{
	// Sets a mode without asking whether the selection can carry it out and without blocking
	// screens, unlike SetOrderMode. In a replay it changes nothing.
	if (myReplayFlag)
		return;
	myOrderMode = aMode;
	myOrderModeQueued = false;
}

PLP_PredefinedSquad* PLP_UIHandler::PrivSquad(s32 aSquadId) const
{
	PLP_SquadContainer* squads = mySelection ? mySelection->GetContext().mySquads : nullptr;
	return squads ? squads->GetSquad(aSquadId) : nullptr;
}

// Turns the selected ids into squads in selection order and leaves out ids that no longer resolve,
// so callers need no null test. The list is a copy, and it stays whole when a caller changes the
// selection while walking it. The first entry is the lead squad for IsOwnLoadedContainer.
std::vector<PLP_PredefinedSquad*> PLP_UIHandler::PrivSelectedSquads() const
{
	std::vector<PLP_PredefinedSquad*> squads;
	if (!mySelection)
		return squads;
	for (s32 id : mySelection->GetCurrentSelection().mySquads)
		if (PLP_PredefinedSquad* squad = PrivSquad(id))
			squads.push_back(squad);
	return squads;
}

namespace
{
	// What an order mode asks of a squad's first living unit.
	bool locUnitAllows(const PLP_Unit& aUnit, s32 aMode)
	{
		// Modes without a case fall to false. A new mode that depends on the selection therefore
		// needs an entry here, or SetOrderMode will refuse it.
		switch (aMode)
		{
		case PLP_UIHandler::ORDER_ATTACK:
			return aUnit.GetMultipleShooter() && aUnit.GetMultipleShooter()->GetShooterCount() > 0;
		case PLP_UIHandler::ORDER_REPAIR:
			return aUnit.myIsRepairerFlag;
		case PLP_UIHandler::ORDER_LAY_BRIDGE:
			return aUnit.GetBridgeLayer() != nullptr;
		case PLP_UIHandler::ORDER_MOVE:
		case PLP_UIHandler::ORDER_MOVE_BACKWARDS:
		case PLP_UIHandler::ORDER_STACK:
		case PLP_UIHandler::ORDER_FOLLOW:
			return aUnit.GetMover() != nullptr;
		case PLP_UIHandler::ORDER_UNLOAD:
			return aUnit.GetContainer() != nullptr;
		case PLP_UIHandler::ORDER_BOARD:
		case PLP_UIHandler::ORDER_ENTER_BUILDING:
			return aUnit.myUnitType && aUnit.myUnitType->GetUnitCategory() == CATEGORY_INFANTRY;
		default:
			return false;
		}
	}
}

// One able squad is enough to allow a mode for the whole selection, and a squad is judged by its
// first living unit alone. A squad without a living unit is passed over.
bool PLP_UIHandler::PrivSelectionAllows(s32 aMode) const
{
	for (PLP_PredefinedSquad* squad : PrivSelectedSquads())
	{
		const PLP_Unit* unit = squad->GetFirstAliveUnit();
		// Units of other players give no orders here, but for a transport
		// that carries the player's own units.
		if (unit && (unit->IsLocalPlayers() || PrivIsOwnLoadedContainer(*unit)) && locUnitAllows(*unit, aMode))
			return true;
	}
	return false;
}

// False for the local player's own transport, since callers already accept that through
// IsLocalPlayers. This covers the other case: a transport owned by someone else with at least one
// of the local player's units aboard.
bool PLP_UIHandler::PrivIsOwnLoadedContainer(const PLP_Unit& aUnit)
{
	PLP_Container* container = aUnit.IsLocalPlayers() ? nullptr : aUnit.GetContainer();
	if (!container)
		return false;
	const std::vector<PLP_Unit*>& carried = container->CollectUnits();
	return std::any_of(carried.begin(), carried.end(), [](const PLP_Unit* aCarried) { return aCarried && aCarried->IsLocalPlayers(); });
}

bool PLP_UIHandler::IsOwnLoadedContainer() const
{
	const std::vector<PLP_PredefinedSquad*> squads = PrivSelectedSquads();
	const PLP_Unit* lead = squads.empty() ? nullptr : squads.front()->GetFirstAliveUnit();
	return lead && PrivIsOwnLoadedContainer(*lead);
}

// Sends one unload order for each member that can carry units. The queue flag goes with these
// orders and is reset after the loop; resetting it earlier would queue the first transport's order
// and run the others at once.
void PLP_UIHandler::UnloadSelectedContainers()
{
	for (PLP_PredefinedSquad* squad : PrivSelectedSquads())
	{
		for (u32 i = 0; i < squad->GetMemberCount(); ++i)
		{
			const PLP_Unit* unit = squad->GetMemberUnit(i);
			if (unit && unit->GetContainer() && myGame)
				(void)myGame->ContainerUnloadAll(myGamePlayer, squad->GetMemberId(i), myOrderModeQueued);
		}
	}
	if (myOrderModeQueued)
	{
		myOrderModeQueued = false;
		myOrderMode = ORDER_NONE;
	}
}

// Sorts the modes by their place in the enumeration: those after ORDER_LANDING_ZONE need no check,
// so where a new mode is inserted decides whether it is tested. The landing zone needs a drop zone
// already set and a spawner that is available and enabled. Unloading, boarding and entering a
// building act at once and return. The rest needs a selected squad that can do it.
void PLP_UIHandler::SetOrderMode(s32 aMode)
{
	bool allowedFlag = false;
	if (aMode == ORDER_LANDING_ZONE)
		allowedFlag = myHasSetDZFlag && myPlayer && myPlayer->IsSpawnerAvailable() && myPlayer->IsSpawnerEnabled();
	else if (aMode > ORDER_LANDING_ZONE)
		allowedFlag = true;
	else if (aMode == ORDER_UNUSED || aMode == ORDER_BLOW)
		return;
	else if (aMode == ORDER_UNLOAD || aMode == ORDER_BOARD || aMode == ORDER_ENTER_BUILDING)
	{
		// Carried out at once when a selected squad can; never a mode.
		if (!PrivSelectionAllows(aMode))
			return;
		if (aMode == ORDER_UNLOAD)
			UnloadSelectedContainers();
		else if (aMode == ORDER_BOARD)
			AutoLoadIntoTransports();
		else
			AutoEnterBuildings();
		return;
	}
	else
		allowedFlag = PrivSelectionAllows(aMode);
	if (!allowedFlag)
		return;
	if (!myReplayFlag)
	{
		myOrderMode = aMode;
		myOrderModeQueued = false;
	}
	// Stays set until the mode is left: ClearOrderMode raises a flag, and the next Update that
	// gets past its input test resets this one.
	myGuisInputBlockedFlag = true;
	PrivBlockAllGuisExceptOrderScreens();
	(void)UpdateObservers();
}

void PLP_UIHandler::SendMapSignal(const QC_Vector3f& aPoint)
{
	if (myGame)
		(void)myGame->MapSignal(myGamePlayer, aPoint.x, aPoint.y, aPoint.z);
	ClearModesAndCloseMenus(true);
}

void PLP_UIHandler::ClearOrderMode()
{
	// Does not touch myOrderMode, so callers that want the mode gone set it to ORDER_NONE
	// themselves. The aiming flag and the GUI block end at once, while the map signal, the queue
	// flag and a stacking mode are reset by the next Update through myLeaveOrderModeFlag.
	myTacticalAidTargetingFlag = false;
	myLeaveOrderModeFlag = true;
	PrivUnblockAllGuis();
}

void PLP_UIHandler::ClearModesAndCloseMenus(bool aCloseFlag)
{
	// The mode is reset before the observers are told, so that they see the state without a mode.
	// With aCloseFlag false the two menus stay as they are.
	myOrderMode = ORDER_NONE;
	myOrderModeQueued = false;
	ClearOrderMode();
	PrivSelectionObservers();
	if (aCloseFlag)
	{
		(void)DeactivateScreen("TacticalAids");
		(void)DeactivateScreen("Reinforcements_Menu");
	}
}

void PLP_UIHandler::RememberOpenMenus()
{
	myReinforcementsWereOpenFlag = IsScreenShown("Reinforcements_Menu");
	myTacticalAidsWereOpenFlag = IsScreenShown("TacticalAids");
}

void PLP_UIHandler::RestoreOpenMenus()
{
	// At most one menu comes back, with the reinforcements first, because opening either menu by
	// its key closes the other. Both flags are cleared in either case, so a second call restores
	// nothing.
	if (myReinforcementsWereOpenFlag)
		(void)ActivateScreen("Reinforcements_Menu");
	else if (myTacticalAidsWereOpenFlag)
		(void)ActivateScreen("TacticalAids");
	myReinforcementsWereOpenFlag = false;
	myTacticalAidsWereOpenFlag = false;
}

PLP_MegaMapState* PLP_UIHandler::PrivMegaMap() const
{
	return myPlayer ? myPlayer->GetMegaMap() : nullptr;
}

void PLP_UIHandler::PrivCloseMegaMap()
{
	// The map closes with its screen (not while the camera still flies);
	// without a map only the screen goes.
	if (PLP_MegaMapState* map = PrivMegaMap(); map && map->IsOpen())
		PLP_ToggleMegaMap(map, false, 0.5f, false);
	else if (IsScreenShown(locMegaMap))
		(void)DeactivateScreen(locMegaMap);
}

void PLP_UIHandler::LeaveDropZoneChoice()
{
	// A drop-zone order mode ends (the strategic map's own choice ends
	// through PLP_MegaMapState::LeaveDropZoneChoice and EnterPlayState).
	if (IsPlacingDropZone())
	{
		myOrderMode = ORDER_NONE;
		ClearOrderMode();
	}
}

void PLP_UIHandler::SetMatchReadyFlags(bool aPendingFlag, bool aTimerFlag)
{
	myMatchReadyPendingFlag = aPendingFlag;
	myMatchTimerFlag = aTimerFlag;
}

// ---------------------------------------------------------------------------
// Pause, script camera, GUI drawing

void PLP_UIHandler::OnPauseStarted()
{
	myPausedFlag = true;
	// The in-game menu pauses a single-player match and must still take input, so the block is
	// skipped while that menu is up.
	if (!myGuiFlags[GUI_FLAG_INGAME_MENU])
		PrivBlockAllGuis();
	if (QS2_Engine* sound = QS2_Engine::ourEngine)
		sound->PauseAll();
}

void PLP_UIHandler::OnPauseEnded()
{
	myPausedFlag = false;
	PrivUnblockAllGuis();
	// A match that has ended goes to its end layout as soon as the pause is over.
	if (myMatchEndedFlag)
		myLayoutRequest = LAYOUT_GAME_END;
	if (QS2_Engine* sound = QS2_Engine::ourEngine)
		sound->ResumeAll();
}

void PLP_UIHandler::ResetInput()
{
	// A second call would copy the now empty selection over the kept one, and ReleaseScriptCamera
	// would have nothing to give back.
	if (myCinematicFlag)
		return;
	if (!myReplayFlag)
		myOrderMode = ORDER_NONE;
	ClearOrderMode();
	PrivUnblockAllGuis();
	// The cursor goes, keeping its place.
	if (PLP_Cursor* cursor = PLP_Cursor::GetInstance())
	{
		// A locked cursor keeps its present look because its owner set it; it is disabled like an
		// unlocked one.
		if (!cursor->IsLocked())
			cursor->SetCursor(-1, 0, true);
		cursor->SetEnabled(false);
	}
	myCurrentGroup = 0;
	// The selection is kept for the camera's release.
	myCinematicSelection.clear();
	if (mySelection)
	{
		for (s32 id : mySelection->GetCurrentSelection().mySquads)
			myCinematicSelection.push_back(id);
		mySelection->Clear();
		(void)mySelection->UpdateObservers();
	}
	myCinematicFlag = true;
	// Update follows directly so that the raised leave flag and this layout take effect now and
	// not a frame later. The cinematic flag is set before it, as the rest of that pass may already
	// read it.
	myLayoutRequest = LAYOUT_MESSAGE_BOX;
	(void)Update();
}

void PLP_UIHandler::ReleaseScriptCamera()
{
	if (!myCinematicFlag)
		return;
	if (PLP_Cursor* cursor = PLP_Cursor::GetInstance())
		cursor->SetEnabled(true);
	if (mySelection)
	{
		// Ids were kept, not pointers, and each is looked up again here, since the squad container
		// may have changed during the scripted camera.
		for (s32 id : myCinematicSelection)
			mySelection->SelectSquad(PrivSquad(id), false, false);
		(void)mySelection->UpdateObservers();
	}
	myCinematicSelection.clear();
	myCinematicFlag = false;
	myLayoutRequest = LAYOUT_PLAY;
}

void PLP_UIHandler::ToggleGuiDrawing()
{
	// Hiding and showing set the same pair of flags, so the toggle needs just one of them to know
	// its direction. If the objective browser or the full-screen tip is open, hiding the GUI also
	// asks for a pause and showing it asks for the match to go on.
	if (myGuiFlags[GUI_FLAG_TOGGLED_ON])
	{
		myGuiFlags[GUI_FLAG_DRAWN] = false;
		myGuiFlags[GUI_FLAG_TOGGLED_ON] = false;
		PrivBlockAllGuis();
		if (TVNP_SupportMarkerContainer* markers = myPlayer ? myPlayer->GetSupportMarkers() : nullptr)
			markers->Hide();
		if (IsScreenShown("ObjectiveBrowser") || IsScreenShown("FullscreenTipText"))
			PrivSetGamePaused(true);
		return;
	}
	myGuiFlags[GUI_FLAG_DRAWN] = true;
	myGuiFlags[GUI_FLAG_TOGGLED_ON] = true;
	PrivUnblockAllGuis();
	if (TVNP_SupportMarkerContainer* markers = myPlayer ? myPlayer->GetSupportMarkers() : nullptr)
		markers->Show();
	if (IsScreenShown("ObjectiveBrowser") || IsScreenShown("FullscreenTipText"))
		PrivSetGamePaused(false);
}

void PLP_UIHandler::CloseChatInput(const char16_t* aText)
{
	myChatText = aText ? aText : u"";
	myChatTextActiveFlag = false;
	myChatInputOpenFlag = false;
}

void PLP_UIHandler::SetLocalTeam(s32 aTeam)
{
	if (myTangibleUI)
		myTangibleUI->SetLocalTeam(aTeam);
	if (myUnitWorldIcons)
		myUnitWorldIcons->SetLocalTeam(aTeam);
	if (myUnitBar)
		myUnitBar->SetLocalTeam(aTeam);
}

u32 PLP_UIHandler::GetPlayerColour(s32 aPlayerTeam, s32 aLocalTeam)
{
	// The top byte is the alpha, full in all three results. A negative team stands for no team and
	// gives white, even when the local team is negative too, because this test comes first.
	if (aPlayerTeam < 0)
		return 0xFFFFFFFFu;
	return aPlayerTeam == aLocalTeam ? 0xFF3CAA14u : 0xFFFF0000u;
}

// ---------------------------------------------------------------------------
// Layout requests

void PLP_UIHandler::PrivReleaseCursor()
{
	if (PLP_Cursor* cursor = PLP_Cursor::GetInstance())
	{
		cursor->ShowPointer(true);
		cursor->SetLocked(false);
	}
}

void PLP_UIHandler::PrivLeavePlayState()
{
	myCinematicFlag = false;
	PrivReleaseCursor();
	PrivDeactivateAllScreens();
	PrivBlockAllGuis();
}

void PLP_UIHandler::CarryOutLayoutRequest()
{
	// The request is cleared before it is carried out, so one made during the switch survives.
	// There is a single slot: of two requests made before this runs, the later one wins.
	const s32 request = myLayoutRequest;
	myLayoutRequest = LAYOUT_NONE;
	// The menus shown now or remembered before the strategic map took the
	// screen come back with the play layout.
	const bool reinforcementsFlag = myReinforcementsWereOpenFlag || IsScreenShown("Reinforcements_Menu");
	// Read before the switch, like the flag above: the play layout first takes every screen off,
	// and after that IsScreenShown would answer no for both menus.
	const bool tacticalAidsFlag = myTacticalAidsWereOpenFlag || IsScreenShown("TacticalAids");
	switch (request)
	{
	case LAYOUT_PLAY:
	{
		myGuiFlags[GUI_FLAG_INGAME_MENU] = false;
		PrivDeactivateAllScreens();
		// The HUD stays shown: the combat screen and the minimap are the play
		// layout's own.
		(void)ActivateScreen("Combat");
		(void)ActivateScreen("MiniMap");
		// The flag is used up here, so the round's announcement appears with the first play layout
		// and not after every menu.
		if (myAssaultRound1Flag)
		{
			(void)ActivateScreen("MatchMode_AssaultRound1");
			myAssaultRound1Flag = false;
		}
		if (reinforcementsFlag)
			(void)ActivateScreen("Reinforcements_Menu");
		if (tacticalAidsFlag)
			(void)ActivateScreen("TacticalAids");
		for (const char* screen : locPlayScreens)
			(void)ActivateScreen(screen);
		// A replay plays under its transport bar, which the view opens when
		// the replay starts: every screen went above, so it comes back. A
		// benchmark's replay keeps its own speed: no bar.
		if (myReplayFlag && !myBenchmarkFlag)
			(void)ActivateScreen("ReplayControl");
		// The producer's screen owns the layout: the HUD goes again.
		if (IsScreenShown("Producer"))
		{
			(void)DeactivateScreen("Combat");
			(void)DeactivateScreen("MiniMap");
		}
		if (myAssaultFlag && myMultiplayerFlag)
			(void)ActivateScreen("AssaultBar");
		(void)ActivateScreen("MessageBox");
		(void)ActivateScreen("Singleplayer_Timer");
		PrivSelectionObservers();
		myChatInputOpenFlag = false;
		myShowScoreFlag = false;
		myIngameMenuFlag = false;
		myTeamScreenOpenFlag = false;
		myAnyMenuOpenFlag = false;
		myChatMode = CHAT_CLOSED;
		myPlayLayoutFlag = true;
		// Screens were just activated, so a paused match blocks the GUIs again; otherwise closing
		// a menu during the pause would give the HUD its input back.
		if (myPausedFlag)
			PrivBlockAllGuis();
		break;
	}
	case LAYOUT_GAME_END:
		PrivLeavePlayState();
		if (myMultiplayerFlag)
		{
			(void)ActivateScreen("GameEnd");
			if (myGameEndCallback)
				myGameEndCallback();
			(void)ActivateScreen("GameChat");
			(void)ActivateScreen("GameEvents");
		}
		else
			(void)ActivateScreen("MissionEnd");
		myChatInputOpenFlag = false;
		myShowScoreFlag = false;
		myAnyMenuOpenFlag = false;
		myIngameMenuFlag = false;
		myPlayLayoutFlag = false;
		myFreeEndCameraFlag = false;
		break;
	case LAYOUT_FREE_END_CAMERA:
		myChatMode = CHAT_NONE;
		PrivDeactivateAllScreens();
		PrivBlockAllGuis();
		myFreeEndCameraFlag = true;
		(void)ActivateScreen("GameEndCameraFreedom");
		break;
	case LAYOUT_SUMMARY:
		// Just an assault match has a summary. Elsewhere the request is turned into the play
		// layout and run at once, which keeps callers from having to know the match type. The
		// nested call ends there, since the play layout requests nothing further.
		if (!myAssaultFlag)
		{
			myLayoutRequest = LAYOUT_PLAY;
			CarryOutLayoutRequest();
			return;
		}
		PrivLeavePlayState();
		(void)ActivateScreen("Summary");
		(void)ActivateScreen("GameChat");
		mySummaryShownFlag = true;
		myAnyMenuOpenFlag = false;
		myIngameMenuFlag = false;
		myChatInputOpenFlag = false;
		break;
	case LAYOUT_ASSAULT_ROUND_2:
		myAssaultRound2Flag = true;
		// The round flag is set before this test and stays set, so the second round is remembered
		// while the player still chooses a team. The escape chain reads it later to pick between
		// summary and play.
		if (!myTeamJoinedFlag)
		{
			myLayoutRequest = LAYOUT_TEAM;
			CarryOutLayoutRequest();
			return;
		}
		(void)ActivateScreen("MatchMode_AssaultRound2");
		break;
	case LAYOUT_MESSAGE_BOX:
		PrivDeactivateAllScreens();
		(void)ActivateScreen("MessageBox");
		myChatInputOpenFlag = true;
		myPlayLayoutFlag = false;
		myShowScoreFlag = false;
		myAnyMenuOpenFlag = false;
		myIngameMenuFlag = false;
		break;
	case LAYOUT_TEAM:
	case LAYOUT_ROLE:
		// Both choices share the layout below, but the team choice can be refused: the summary
		// keeps the screen, and a player with no team change left gets a question instead. The
		// break leaves the shown screens alone.
		if (request == LAYOUT_TEAM)
		{
			if (IsScreenShown("Summary"))
				break;
			if (myNoTeamChangeLeftFlag)
			{
				// The question "myNoChangeTeamLeft" with an OK button.
				myNoTeamChangeQuestionFlag = true;
				break;
			}
		}
		PrivDeactivateAllScreens();
		(void)ActivateScreen(request == LAYOUT_TEAM ? "SelectTeam" : "SelectRole");
		(void)ActivateScreen("GameChat");
		myCinematicFlag = false;
		PrivReleaseCursor();
		myGuiFlags[GUI_FLAG_INGAME_MENU] = false;
		myChatInputOpenFlag = true;
		myAnyMenuOpenFlag = false;
		myIngameMenuFlag = false;
		break;
	case LAYOUT_OPEN_REINFORCEMENTS:
		if (IsScreenShown("Summary"))
			break;
		(void)ActivateScreen("Reinforcements_Menu");
		(void)DeactivateScreen("Team");
		(void)DeactivateScreen("TacticalAids");
		myReinforcementsOpenedFlag = true;
		myAnyMenuOpenFlag = true;
		myTeamScreenOpenFlag = false;
		myPlayLayoutFlag = true;
		PrivSendAction(ACTION_REINFORCEMENTS_SCREEN_PRESSED);
		break;
	case LAYOUT_CLOSE_REINFORCEMENTS:
		(void)DeactivateScreen("Reinforcements_Menu");
		(void)DeactivateScreen("SelectTeam");
		(void)DeactivateScreen("Spectator");
		// The common menu flag falls just when neither of the two side menus is shown, so closing
		// one does not hide that the other is open.
		if (!IsScreenShown("Team") && !IsScreenShown("Reinforcements_Menu"))
			myAnyMenuOpenFlag = false;
		myScoreRequestedFlag = false;
		break;
	case LAYOUT_OPEN_TEAM:
		if (IsScreenShown("Summary"))
			break;
		(void)DeactivateScreen("Reinforcements_Menu");
		(void)ActivateScreen("Team");
		myTeamScreenOpenFlag = true;
		myAnyMenuOpenFlag = true;
		break;
	case LAYOUT_CLOSE_TEAM:
		(void)DeactivateScreen("Team");
		myTeamScreenOpenFlag = false;
		if (!IsScreenShown("Reinforcements_Menu"))
			myAnyMenuOpenFlag = false;
		break;
	case LAYOUT_INGAME_MENU:
		myIngameMenuFlag = true;
		PrivDeactivateAllScreens();
		// Set before the menu is switched on: OnPauseStarted reads it to leave the GUIs unblocked,
		// and the pause that comes with this menu would otherwise lock the menu itself.
		myGuiFlags[GUI_FLAG_INGAME_MENU] = true;
		PrivSwitchIngameMenu("Ingame_Main");
		PrivSelectionObservers();
		myChatInputOpenFlag = false;
		myPlayLayoutFlag = false;
		myShowScoreFlag = false;
		myAnyMenuOpenFlag = false;
		break;
	default:
		break;
	}
}

// ---------------------------------------------------------------------------
// The frame

bool PLP_UIHandler::Update()
{
	// While input is suspended nothing below runs, so a pending layout request and a mode being
	// left wait for the first pass after it.
	if (myInputSuspendedFlag)
		return true;
	// 1. The talk key to the voice chat in push-to-talk mode.
	PrivPushToTalk(myPushToTalkFlag);
	if (myLeaveOrderModeFlag)
	{
		// Completes what ClearOrderMode announced. Stacking is the one mode ended here; the others
		// were reset by whoever left them, and a mode set since then is kept.
		myLeaveOrderModeFlag = false;
		myTacticalAidTargetingFlag = false;
		myMapSignalFlag = false;
		myGuisInputBlockedFlag = false;
		if (myOrderMode == ORDER_STACK)
			myOrderMode = ORDER_NONE;
		myOrderModeQueued = false;
	}
	CarryOutLayoutRequest();
	// Tested after the layout request, so that menus can be opened and closed in a paused match,
	// and before the part that lets the world react to clicks.
	if (myPausedFlag)
		return true;
	if (myMouseCapturedFlag)
	{
		// A screen took this frame's click: the world drops it.
		if (myTangibleUI)
			myTangibleUI->DropPendingClick();
		myMouseCapturedFlag = false;
		if (PLP_Cursor* cursor = PLP_Cursor::GetInstance(); cursor && !cursor->IsLocked())
			cursor->SetCursor(-1, 0, true);
		return true;
	}
	if (PrivIsPlacingRequest())
		return PrivUpdatePlacingRequest();
	return PrivUpdateTangibleUI();
}

// Decides whether the world may react to the pointer in this frame. Screens that hold the input
// and presses over a widget end the pass early with success; false is kept for a failure of the
// interface itself. After the interface has run, an unlocked cursor takes the kind it asked for.
bool PLP_UIHandler::PrivUpdateTangibleUI()
{
	if (!myTangibleUI)
		return true;
	// Not while the renderer's pause picture, an online pop-up or the
	// camera-position screen holds the screen.
	const PL3D_PauseMode* pauseMode = PL3D_PauseMode::GetInstance();
	if ((pauseMode && pauseMode->IsActive()) || IsScreenShown(locCamPosScreen))
		return true;
	for (const char* popup : locOnlinePopups)
	{
		if (IsScreenShown(popup))
			return true;
	}
	// The world runs before the GUIs in the frame: a press over a screen's
	// widget (the GUIs' last pass found the pointer there) is the screen's,
	// not also the world's, unless it is over a unit bar icon, which points
	// at its unit. A drag the world began goes on over the screens.
	if (myGuiManager && myGuiManager->IsPointerOverGui() && myHoveredUnit < 0 && !myTangibleUI->GetPointerBusyFlag())
	{
		PLP_Cursor* cursor = PLP_Cursor::GetInstance();
		// A press alone is kept from the world. Moving over a screen still lets the interface run,
		// so that its pointer state stays current.
		if (cursor && (cursor->WasButtonPressed(0) || cursor->WasButtonPressed(1)))
			return true;
	}
	bool resultFlag = true;
	if (myPlayLayoutFlag)
		resultFlag = myTangibleUI->Update();
	else if (IsPlacingDropZone())
	{
		myTangibleUI->SetCursorKind(PLP_TangibleUI::CURSOR_STANDARD);
		resultFlag = myTangibleUI->UpdateOrderMode();
	}
	else
	{
		// Outside play and the drop-zone choice the interface is not updated, so a drag still
		// going on would leave the pointer marked as busy.
		myTangibleUI->ClearPointerBusyFlag();
		return true;
	}
	// The kind the world asks for this frame.
	if (PLP_Cursor* cursor = PLP_Cursor::GetInstance(); cursor && !cursor->IsLocked())
		cursor->SetCursor(-1, myTangibleUI->GetCursorKind(), myTangibleUI->IsCursorColoured());
	return resultFlag;
}

void PLP_UIHandler::Render()
{
	// Under the GUIs (the world's part of the frame): the icons over the
	// units, the in-world interface, the objective indicators, the request
	// markers and the domination bar's models. The unit bar, the paused
	// match's text and the pointer lie over the GUIs (RenderOverGuis).
	myHoveredUnit = -1;
	// Arms RenderOverGuis for this frame. The icon under the pointer was reset just above and is
	// found again while the bar is drawn.
	myOverGuisDueFlag = true;
	if (myUnitWorldIcons)
		myUnitWorldIcons->Draw();
	// The in-world interface (with the selection's outlines) is drawn also
	// while the GUI is hidden; a scripted camera's pictures show none of it.
	if (myTangibleUI && (!myGuiFlags[GUI_FLAG_DRAWN] || !myCinematicFlag))
		myTangibleUI->Draw();
	// The paused match's text, in single player or with "multipause".
	const PL3D_PauseMode* pauseMode = PL3D_PauseMode::GetInstance();
	// Decided here but drawn in RenderOverGuis, so the text lies over the GUIs. It is left out
	// while the renderer's own pause picture is active.
	myPauseTextShownFlag = myGuiFlags[GUI_FLAG_DRAWN] && myPausedFlag && (!myMultiplayerFlag || myMultipauseFlag) &&
		!(pauseMode && pauseMode->IsActive());
	if (myGuiFlags[GUI_FLAG_DRAWN] && !myCinematicFlag)
	{
		// Comes before both the objectives and the drop-zone text, because they draw through the
		// same indicators and share the hover state. A second call between them would make the
		// label restart.
		if (myObjectiveIndicators)
			myObjectiveIndicators->BeginFrame();
		PrivDrawObjectives();
		PrivDrawDropZoneText();
		PrivDrawSupportMarkerTexts();
		// The team requests' icons (placed and on units), which take the
		// click that accepts one: once a frame, so that a click accepts once.
		if (TVNP_Request* requests = myRequests ? myRequests : myPlayer ? myPlayer->GetRequests() : nullptr)
			requests->DrawMarkerIcons(myDrawer);
		PrivDrawDominationBar();
	}
	// Reset after the text has been drawn, so the slot has to be reported again for the next
	// frame; otherwise the label would stay after the pointer had left.
	myHoveredDropZoneSlot = -1;
}

void PLP_UIHandler::RenderOverGuis()
{
	// Once after each Render: a frame without the world's part (loading)
	// has none of this either.
	if (!myOverGuisDueFlag)
		return;
	myOverGuisDueFlag = false;
	// The unit bar over the combat screen's bottom plate (it stores the
	// hovered icon's rectangle over the world icons' for the in-world pick).
	if (myUnitBar)
		myUnitBar->Draw();
	if (myPauseTextShownFlag)
		PrivDrawPauseText();
	// The pointer over the match, as the application draws it outside a
	// match frame: the program's own ("oldmouse") drawn, the system pointer
	// given the image of the kind its owner asked for this frame, and the
	// tooltip. A headless run has nobody pointing (its pictures, the
	// benchmark's among them, show no pointer).
	if (PLP_Cursor* cursor = PLP_Cursor::GetInstance();
		cursor && !PL3D_Render::ourNoMonitorFlag && cursor->IsEnabled() && myGuiFlags[GUI_FLAG_TOGGLED_ON])
	{
		cursor->Draw();
		++myCursorDrawCount;
	}
}

// Either team's model missing makes this fail, and Init with it, so the drawing code can rely on
// two valid models. The settings are less strict: a missing position keeps the member's own value
// and a missing angle or threshold reads as 0.
bool PLP_UIHandler::PrivInitDominationBar()
{
	// The first and the second team's faction models, loaded into the drawer.
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	const Ice* teams = directory ? directory->GetTeams() : nullptr;
	for (s32 team = 0; team < 2; ++team)
	{
		const Ice* faction = PLCO_GetSideTeamEntry(teams, team);
		const char* file = faction ? Ice::GetMemberValue(faction, "myDominationBarModelFile", Ice::FAIL_SILENT) : nullptr;
		myDominationModels[team] = file && *file ? myDrawer->AddModel(file) : -1;
		if (myDominationModels[team] < 0)
			return false;
	}
	auto number = [this](const char* aName, f32 aDefault) {
		const char* value = myTangibleData ? Ice::GetMemberValue(myTangibleData, aName, Ice::FAIL_SILENT) : nullptr;
		return value ? Ice::GetMemberValueFloat(Ice::FAIL_SILENT, aName, myTangibleData) : aDefault;
	};
	for (s32 i = 0; i < 3; ++i)
	{
		static constexpr const char* locPosition[3] = { "myDominationBar.myModelPosition.myX",
			"myDominationBar.myModelPosition.myY", "myDominationBar.myModelPosition.myZ" };
		myDominationModelPosition[i] = number(locPosition[i], myDominationModelPosition[i]);
	}
	// The data holds degrees and the drawer is given radians: 90 in the data becomes about 1.571
	// here. The pitch and the field of view are converted the same way.
	myDominationHeading = number("myDominationBar.myModelHeading", 0.0f) * PLP_DominationBar::DEGREES_TO_RADIANS;
	myDominationPitch = number("myDominationBar.myCameraPitch", 0.0f) * PLP_DominationBar::DEGREES_TO_RADIANS;
	myDominationFieldOfView = number("myDominationBar.myCameraFOV", 0.0f) * PLP_DominationBar::DEGREES_TO_RADIANS;
	myDestructionThresholds[0] = number("myDominationBar.myDestructionLevel2", 0.0f);
	myDestructionThresholds[1] = number("myDominationBar.myDestructionLevel3", 0.0f);
	myDestructionThresholds[2] = number("myDominationBar.myDestructionLevel4", 0.0f);
	return true;
}

void PLP_UIHandler::PrivDrawDominationBar()
{
	// With the plates shown and a renderer to draw the models with.
	if (!myPlatesShownFlag || !QR_Render::ourRenderer || !myDrawer)
		return;
	PLP_DominationBar::Frame frame;
	if (const PLP_Player* player = myPlayer)
		frame = PLP_DominationBar::ReadFrame(*player, &player->GetPlayingTeams());
	const s32 level = PLP_DominationBar::DestructionLevel(frame.myDestruction, myDestructionThresholds);
	// The animation is started just when the destruction level changes. Starting it in every frame
	// would keep it from getting past its beginning.
	if (level != myDominationAnimation)
	{
		const u32 animation = QR_MakeAnimationId(PLP_DominationBar::ANIMATIONS[level]);
		for (s32 model : myDominationModels)
			if (QR_MainObject* object = myDrawer->GetModelObject(model))
				(void)object->PlayAnimation(animation, -1, false, false);
		myDominationAnimation = level;
	}
	// The local team's model on the left, up to its share of the balance
	// (the balance is the first team's share), a pixel apart at the split.
	// The producer's fixed share, when set, stands for the first team's.
	const f32 first = frame.myFixedShare >= 0.0f ? frame.myFixedShare : frame.myBalance;
	// With a bar from 0.2 to 0.8 and a first-team share of 0.75, a local player of the second team
	// has 0.25, so the split is at 0.2 + 0.6 * 0.25 = 0.35. The clamp keeps the split inside the
	// bar, and a negative fixed share means that none is set.
	const f32 share = std::clamp(frame.myLocalIsFirstTeamFlag ? first : 1.0f - first, 0.0f, 1.0f);
	const f32 split = myDominationRect[0] + (myDominationRect[2] - myDominationRect[0]) * share;
	myDominationSplit = split;
	// The minimap's domination plate follows the split.
	if (QG_Gui* minimap = myGuiManager->GetGuiById(locHash("MiniMap")))
		if (QG_Widget* plate = minimap->GetBaseWidget("myPlate_FlagDivider", true))
			plate->SetPositionRaw(split - plate->GetWidth() * 0.5f, plate->myY);
	// One virtual pixel as a share of the width, about 0.00098 at 1024. It is taken off on both
	// sides of the split, which leaves a gap of two.
	const f32 pixel = 1.0f / myVirtualResolution[0];
	const s32 local = frame.myLocalIsFirstTeamFlag ? 0 : 1;
	PrivDrawDominationModel(myDominationModels[local], myDominationRect[0], split - pixel);
	PrivDrawDominationModel(myDominationModels[1 - local], split + pixel, myDominationRect[2]);
}

void PLP_UIHandler::PrivDrawDominationModel(s32 aModel, f32 aLeft, f32 aRight) const
{
	// Happens at the ends of the balance: with a share of 0 the left model would reach from the
	// bar's edge to one pixel before it. Such a rectangle is skipped instead of being drawn inside
	// out.
	if (aRight <= aLeft)
		return;
	const f32 rect[4] = { aLeft, myDominationRect[1], aRight, myDominationRect[3] };
	myDrawer->DrawModel(rect, myDominationModelPosition, aModel, myDominationHeading, myDominationPitch,
		myDominationFieldOfView, 0xFFFFFFFF, 0xFF7F7F7F, nullptr);
}

void PLP_UIHandler::PrivDrawPauseText()
{
	// Centred at the top of the screen, in the drawer's first font.
	if (!myDrawer || myGamePausedText.empty())
		return;
	// A text 0.2 wide is placed from 0.4 to 0.6 and takes one line from the top edge. The width is
	// measured each time, so texts of other languages are centred too.
	const f32 width = myDrawer->GetTextWidth(0, myGamePausedText.c_str(), -1);
	const f32 rect[4] = { 0.5f - width * 0.5f, 0.0f, 0.5f + width * 0.5f, myDrawer->GetFontLineHeight(0) };
	const f32 clip[4] = { 0.0f, 0.0f, 1.0f, 1.0f };
	myDrawer->PrintText(0, rect, myGamePausedText.c_str(), clip, 0, -1.0f, false, false);
}

// ---------------------------------------------------------------------------
// Input

bool PLP_UIHandler::PrivPressed(s32 anAction) const
{
	// Has no null test of its own, as with the two queries below; a caller has to make sure that
	// myControls is set, as HandleInput does before it reads an action.
	return myControls->IsPressed(anAction);
}

bool PLP_UIHandler::PrivHeld(s32 anAction) const
{
	return myControls->IsHeld(anAction);
}

bool PLP_UIHandler::PrivReleased(s32 anAction) const
{
	return myControls->IsReleased(anAction);
}

bool PLP_UIHandler::PrivShiftHeld() const
{
	const QI_Input* input = QI_Input::GetInstance();
	const QI_InputDevice* keys = input ? input->FindDevice(QI_InputDevice::KIND_KEYBOARD) : nullptr;
	return keys && keys->IsButtonDown(QI_Input::KEY_SHIFT);
}

bool PLP_UIHandler::PrivCtrlAltDelHeld() const
{
	const QI_Input* input = QI_Input::GetInstance();
	const QI_InputDevice* keys = input ? input->FindDevice(QI_InputDevice::KIND_KEYBOARD) : nullptr;
	if (!keys)
		return false;
	// A key let go in this frame still counts. Fingers seldom leave three keys at once, and
	// without this the keys still down could act as ordinary ones in the frame of the release.
	auto heldOrReleased = [keys](s32 aKey) { return keys->IsButtonDown(aKey) || keys->WasButtonReleased(aKey); };
	return heldOrReleased(QI_Input::KEY_CTRL) && heldOrReleased(QI_Input::KEY_ALT) && heldOrReleased(locDeleteKey);
}

bool PLP_UIHandler::PrivIsModal() const
{
	// CHAT_NONE and CHAT_CLOSED both mean that no chat line is open; any other mode has the
	// keyboard. The online pop-ups, the camera-position screen, the in-game menu and an open
	// question count in the same way.
	if (myChatMode != CHAT_NONE && myChatMode != CHAT_CLOSED)
		return true;
	for (const char* popup : locOnlinePopups)
	{
		if (IsScreenShown(popup))
			return true;
	}
	return IsScreenShown(locCamPosScreen) || myIngameMenuFlag || myChatTextActiveFlag || myOnlineTextFlag != 0 || PrivIsQuestionOpen();
}

bool PLP_UIHandler::PrivIsQuestionOpen() const
{
	// The question dialog shows its front question unless it is suspended.
	const TVNVORN_GenericQuestion* questions = TVNVORN_GenericQuestion::GetInstance();
	return questions && questions->GetQueuedCount() > 0 && !questions->IsSuspended();
}

// Reads the keys as a chain of stages in order of priority, where a stage may return and so hide
// the keys behind it. Moving a stage changes which keys work in which situation: the score sheet,
// for example, comes before the test for suspended input and can still be closed then. The modal
// state is sampled once, before a key acts, so the stages agree on it.
void PLP_UIHandler::HandleInput()
{
	// 1. Ctrl+Alt+Del leaves no effect.
	if (PrivCtrlAltDelHeld())
		return;
	// 2. Modal input; the escape a screen used.
	const bool modalFlag = PrivIsModal();
	// Copied and cleared at once, so the note lasts for one pass even when a stage below returns
	// early. It later counts as an escape press of its own.
	const bool escapeConsumedFlag = myEscapeConsumedFlag;
	myEscapeConsumedFlag = false;
	// 3. The developers' camera positions.
	// The screen is made when the match's screens are (after the handler).
	TVNP_CamPosDebugInfoHandler* camPos = myCamPosDebugInfo ? myCamPosDebugInfo : myPlayer ? myPlayer->GetCamPosDebugInfo() : nullptr;
	if (myCamPosDebugInfoFlag && camPos && !camPos->IsEditingDescription())
	{
		const QI_Input* input = QI_Input::GetInstance();
		const QI_InputDevice* keys = input ? input->FindDevice(QI_InputDevice::KIND_KEYBOARD) : nullptr;
		const bool toggleFlag = keys && keys->WasButtonPressed(locKeypadMinus);
		const bool storeFlag = keys && keys->WasButtonPressed(locKeypadPlus);
		if (toggleFlag || storeFlag)
		{
			camPos->OnKeys(toggleFlag, storeFlag);
			return;
		}
	}
	// Without key bindings no action is read.
	if (!myControls)
		return;
	// 4. A scripted camera: only the skip key.
	if (myCinematicFlag)
	{
		if (PrivPressed(Actions::CLOSE_OR_SKIP))
			PrivSendAction(ACTION_SKIP_CUTSCENE);
		return;
	}
	// 6. The score sheet.
	const bool endScreensFlag = IsScreenShown("GameEnd") || IsScreenShown("MissionEnd") || IsScreenShown("MissionEnd_Objectives");
	// Recomputed in each pass that gets here, so the sheet goes when the key is let go. In
	// multiplayer a request from elsewhere holds it open as well, and the tests below switch the
	// screen just when its state differs.
	myShowScoreFlag = PrivHeld(Actions::SHOW_SCORE) && !myIngameMenuFlag && !endScreensFlag;
	if (myMultiplayerFlag)
	{
		if (myShowScoreFlag || myScoreRequestedFlag)
		{
			if (!IsScreenShown("ScoreSheet"))
				(void)ActivateScreen("ScoreSheet");
		}
		else if (IsScreenShown("ScoreSheet"))
			(void)DeactivateScreen("ScoreSheet");
	}
	// 7. Suspended input.
	if (myInputSuspendedFlag)
		return;
	// 8. The GUI drawing key.
	if (PrivPressed(Actions::TOGGLE_GUI_DRAWING))
		ToggleGuiDrawing();
	// 10. Chat, or the escape chain (not behind an open question: its
	// dialog takes the escape).
	const bool escapeFlag = PrivPressed(Actions::CLOSE_OR_SKIP) || escapeConsumedFlag;
	if (!escapeFlag || PrivIsQuestionOpen())
	{
		const bool gameEndFlag = IsScreenShown("GameEnd");
		// Comes down to two demands: nothing modal is open and the end screen is not shown. With
		// both chat keys pressed in one frame, the line goes to all.
		if ((!modalFlag || gameEndFlag) && !gameEndFlag && myMultiplayerFlag)
		{
			if (PrivPressed(Actions::CHAT) || PrivPressed(Actions::CHAT_TEAM))
			{
				myChatMode = PrivPressed(Actions::CHAT) ? CHAT_ALL : CHAT_TEAM;
				myChatInputOpenFlag = true;
				myAnyMenuOpenFlag = true;
			}
		}
	}
	else
		PrivEscapeChain();
	// 11. Pause.
	const PL3D_PauseMode* pauseMode = PL3D_PauseMode::GetInstance();
	if (PrivPressed(Actions::PAUSE) && !myIngameMenuFlag && (!myMultiplayerFlag || myMultipauseFlag) && pauseMode &&
		!pauseMode->IsActive())
	{
		// Asks the game for the change and leaves the flag alone; myPausedFlag follows in
		// OnPauseStarted and OnPauseEnded. The return keeps the remaining keys of this frame from
		// acting on a match that is about to stop or go on.
		PrivSetGamePaused(!myPausedFlag);
		return;
	}
	// 12. The objective browser.
	if (!myMultiplayerFlag && PrivPressed(Actions::OPEN_OBJECTIVES_SCREEN) && !myMatchEndedFlag && !modalFlag &&
		myGuiFlags[GUI_FLAG_DRAWN] && !IsScreenShown("FullscreenTipText"))
	{
		if (IsScreenShown("ObjectiveBrowser"))
			(void)DeactivateScreen("ObjectiveBrowser");
		else
			(void)ActivateScreen("ObjectiveBrowser");
	}
	// 13. A team request being placed takes the clicks.
	if (PrivPlaceRequest())
		return;
	// 14. Something modal, or the match's end, holds the rest. The strategic
	// map's key and the request menu need a team and a role (or spectating);
	// the keys after them also serve a player on no team yet (the
	// change-faction key brings the side choice).
	if (myMatchEndedFlag || modalFlag)
		return;
	const bool playingFlag = myTeamJoinedFlag && (mySpectatorFlag || myRoleChosenFlag);
	if (playingFlag && PrivPressed(Actions::TOGGLE_MEGAMAP) && PrivMegaMap() && !IsScreenShown("ObjectiveBrowser") &&
		!IsScreenShown("SelectTeam") && !IsScreenShown("SelectRole"))
		PLP_ToggleMegaMap(PrivMegaMap(), !PrivMegaMap()->IsOpen(), 0.5f, false);
	// The request menu opens once while its key is held (multiplayer, no
	// spectator or replay, no chat text); otherwise it closes unless a
	// placed type is selected.
	if (playingFlag && myRequests)
	{
		const bool menuKeyFlag = !myChatTextActiveFlag && myChatText.empty() && myMultiplayerFlag && !mySpectatorFlag &&
			!myReplayFlag && PrivHeld(Actions::TOGGLE_REQUEST) && !IsScreenShown("ScoreSheet") && !IsPlacingDropZone();
		if (menuKeyFlag)
		{
			// Opens on the first pass with the key down. If the menu is closed while the key is
			// still held, it stays closed until the key has been let go and pressed again.
			if (myRequestKeyReleasedFlag)
				myRequests->SetMenuVisible(true);
			myRequestKeyReleasedFlag = false;
		}
		else
		{
			myRequestKeyReleasedFlag = true;
			if (myRequests->IsMenuVisible() && !myRequests->IsPlacingRequest())
				myRequests->SetMenuVisible(false);
		}
	}
	// 15. A key-held mode ends with its key.
	if (myOrderModeByKeyFlag &&
		(PrivReleased(Actions::ATTACK) || PrivReleased(Actions::MOVE) || PrivReleased(Actions::BACKWARDS_MOVE_MODIFIER) ||
			PrivReleased(Actions::FOLLOW) || PrivReleased(Actions::STACK)))
	{
		// Letting go of one of these five keys ends the mode, whichever of them started it. The
		// key flag is cleared too, so a mode chosen later with a button is not ended by a key
		// release.
		myOrderMode = ORDER_NONE;
		ClearOrderMode();
		myOrderModeByKeyFlag = false;
	}
	// 16. Screen shortcuts.
	for (s32 i = 0; i < 10; ++i)
	{
		// Counts up from the first action, so the ten shortcut actions have to stay consecutive in
		// the enumeration. The category and squad keys rely on the same rule.
		if (PrivPressed(Actions::SHORTCUT_1 + i))
			myGuiManager->SendShortcutSlot(i, PrivShiftHeld());
	}
	if (PrivPressed(Actions::SHORTCUT_TAB))
		myGuiManager->SendShortcutCycle(PrivShiftHeld());
	for (s32 i = 0; i < 5; ++i)
	{
		if (PrivPressed(Actions::SELECT_CAT_1 + i))
			myGuiManager->SendShortcutSelect(i);
	}
	if (PrivPressed(Actions::DISBAND_UNIT) && mySelection)
		mySelection->DisbandSelected();
	// 17. Special abilities.
	PrivAbilityKeys();
	// 18. Display keys, the camera keys and the talk key.
	myShowAllHealthFlag = PrivHeld(Actions::SHOW_ALL_HEALTH_MARKERS);
	// The key shows the command points' big flags while it is down.
	if (TVNP_CommandPointContainer* points = myPlayer ? myPlayer->GetClientCommandPoints() : nullptr)
	{
		// The flags are switched on the press and on the release, not in every frame the key is
		// down, while the health markers above read the held state directly.
		if (PrivPressed(Actions::SHOW_ALL_HEALTH_MARKERS))
			points->SetBigFlags(true);
		else if (PrivReleased(Actions::SHOW_ALL_HEALTH_MARKERS))
			points->SetBigFlags(false);
	}
	PrivCameraKeys();
	myPushToTalkFlag = PrivHeld(Actions::VOIP_TALKBUTTON);
	// 19. Reinforcement and screen keys.
	PrivScreenKeys();
	// 20. Group keys.
	const bool ownSelectionFlag =
		mySelection && !mySelection->GetCurrentSelection().IsEmpty() && !mySelection->HasForeignUnits();
	// The same number keys store or select, and this modifier decides which. Storing needs a
	// selection of the player's own units; with an empty or foreign one the press falls through to
	// selecting the group.
	if (PrivHeld(Actions::CREATE_SQUAD_MODIFIER) && ownSelectionFlag)
		StorePressedGroup();
	else
		HandleGroupKeys(PrivHeld(Actions::STACK_MODIFIER) && ownSelectionFlag);
	if (PrivHeld(Actions::SELECT_DEPLOYED) && mySelection)
		mySelection->SelectLastDeliveredSquads();
	// 21. A selection of another player's units takes no orders, unless it
	// is a single unit that the game handed to the player or a transport
	// that carries the player's own units.
	if (mySelection && mySelection->HasForeignUnits() && !mySelection->IsCommandableForeignUnit() && !IsOwnLoadedContainer())
		return;
	// 22. to 25. Order keys.
	PrivOrderKeys();
}

namespace
{
	// The unit's first offensive (or defensive) ability, or null.
	TVNP_AbstractAbility* locKeyAbility(const PLP_Unit* aUnit, bool aDefensiveFlag)
	{
		// The cast relies on a unit's special ability being of this type. A unit without one skips
		// the loop, whose condition tests the pointer each time, and gives null.
		const TVNP_SpecialAbility* abilities = aUnit ? static_cast<const TVNP_SpecialAbility*>(aUnit->GetSpecialAbility()) : nullptr;
		for (s32 i = 0; abilities && i < abilities->Count(); ++i)
			if (TVNP_AbstractAbility* ability = abilities->GetAt(i); ability && ability->IsDefensive() == aDefensiveFlag)
				return ability;
		return nullptr;
	}
}

void PLP_UIHandler::PrivAbilityKeys()
{
	// (The strategic map never takes the screen yet.)
	if (!mySelection || myTacticalAidTargetingFlag)
		return;
	const PLCO_UnitType* activeType = mySelection->GetActiveUnitType();
	if (PrivHeld(Actions::OFFENSIVE_RECHARGABLE))
	{
		// The offensive ability of the first own squad of the active type;
		// without one nothing happens.
		TVNP_AbstractAbility* ability = nullptr;
		for (PLP_PredefinedSquad* squad : PrivSelectedSquads())
		{
			const PLP_Unit* unit = squad->GetFirstAliveUnit();
			// Passes over squads that are led by another player's unit or are not of the active
			// type. The first match decides: the break below runs even when that squad has no
			// offensive ability.
			if (!unit || !unit->IsLocalPlayers() || squad->myUnitType != activeType)
				continue;
			ability = locKeyAbility(squad->GetMemberCount() > 0 ? squad->GetMemberUnit(0) : nullptr, false);
			break;
		}
		if (!ability)
			return;
		const s32 state = ability->GetState();
		if (state == TVNP_AbstractAbility::STATE_PROCESSING)
		{
			// The flag turns false with the use and true again with the release. So an ability
			// that starts working while its key is still down is not taken for a second press, and
			// a new press on a working ability deploys it.
			if (myAbilityKeyReleasedFlag && myOrderMode != ORDER_OFFENSIVE_ABILITY)
				mySelection->DeployAbilities(ability->GetId(), false);
		}
		else if (state != TVNP_AbstractAbility::STATE_DISABLED)
		{
			if (!ability->NeedsNoTarget())
				ForceOrderMode(ORDER_OFFENSIVE_ABILITY);
			else if (myAbilityKeyReleasedFlag)
			{
				// Used once a press, not every frame the key is held.
				if (state == TVNP_AbstractAbility::STATE_READY)
					PrivSendAction(ACTION_CLICKED_SPECIAL_ABILITY);
				mySelection->UseAbility(ability->GetId(), false);
			}
			myAbilityKeyReleasedFlag = false;
		}
	}
	else if (PrivReleased(Actions::OFFENSIVE_RECHARGABLE))
	{
		// Makes the next press count again, then ends the aiming mode that the held key kept up.
		// This also closes the tactical aids and the reinforcements menu.
		myAbilityKeyReleasedFlag = true;
		ClearModesAndCloseMenus(true);
		PrivSendAction(ACTION_CLICKED_SPECIAL_ABILITY);
	}
	if (!PrivPressed(Actions::DEFENSIVE_RECHARGABLE))
		return;
	for (PLP_PredefinedSquad* squad : PrivSelectedSquads())
	{
		const PLP_Unit* unit = squad->GetFirstAliveUnit();
		TVNP_AbstractAbility* ability =
			unit && unit->IsLocalPlayers() ? locKeyAbility(squad->GetMemberCount() > 0 ? squad->GetMemberUnit(0) : nullptr, true) : nullptr;
		if (!ability)
			continue;
		// The first squad with a ready defensive ability ends the search, so one press puts one
		// ability to use. Squads before it whose ability is already working are deployed on the
		// way, if they are of the active type.
		if (ability->GetState() == TVNP_AbstractAbility::STATE_READY)
		{
			ForceOrderMode(ORDER_DEFENSIVE_ABILITY);
			PrivSendAction(ACTION_CLICKED_SPECIAL_ABILITY);
			return;
		}
		if (squad->myUnitType == activeType && ability->GetState() == TVNP_AbstractAbility::STATE_PROCESSING)
			mySelection->DeployAbilities(ability->GetId(), false);
	}
}

// One key counts in a frame, in the order of this chain. Opening and closing a menu is partly done
// at once and partly left to myLayoutRequest, which Update carries out; a returned key press
// leaves both alone.
void PLP_UIHandler::PrivScreenKeys()
{
	if (PrivPressed(Actions::REINFORCEMENTS))
	{
		if (IsScreenShown("SelectTeam") || IsScreenShown("SelectRole") || (PrivMegaMap() && PrivMegaMap()->IsChoosingDropZone()))
			return;
		if (IsScreenShown("Reinforcements_Menu"))
		{
			// This already takes the menu off the screen. The request that follows brings the
			// flags that go with it up to date.
			ClearModesAndCloseMenus(true);
			myLayoutRequest = LAYOUT_CLOSE_REINFORCEMENTS;
		}
		else
			myLayoutRequest = LAYOUT_OPEN_REINFORCEMENTS;
	}
	else if (PrivPressed(Actions::SET_SPAWN_POSITION) && !myReplayFlag)
	{
		// The strategic map chooses the drop zone, or leaves its choice.
		PLP_MegaMapState* map = PrivMegaMap();
		const bool allowedFlag = myMultiplayerFlag || myMatchReadyPendingFlag || (myPlayer && myPlayer->IsSpawnerEnabled());
		if (allowedFlag && !mySpectatorFlag && !IsScreenShown("Summary"))
		{
			if (map && map->IsChoosingDropZone())
			{
				// A multiplayer match needs a drop zone, so the choice cannot be left with the key
				// before one is set. In single player it can.
				if (myHasSetDZFlag || !myMultiplayerFlag)
					map->LeaveDropZoneChoice(false, false);
			}
			else
				PLP_MegaMapChooseDropZone(map, false);
		}
	}
	else if (PrivPressed(Actions::DEPLOY_SPAWNER) && !(PrivMegaMap() && PrivMegaMap()->IsChoosingDropZone()))
		(void)DeployOrder();
	else if (PrivPressed(Actions::TACTICAL_AID))
	{
		// Not while an aid is being aimed, because closing the menu under the running mode would
		// take away the choice being aimed. The team and role screens keep the key from acting as
		// well.
		if (myTacticalAidTargetingFlag || IsScreenShown("SelectTeam") || IsScreenShown("SelectRole"))
			return;
		if (IsScreenShown("TacticalAids"))
			(void)DeactivateScreen("TacticalAids");
		else
		{
			(void)DeactivateScreen("Reinforcements_Menu");
			if (!IsScreenShown("Summary"))
			{
				(void)ActivateScreen("TacticalAids");
				PrivSendAction(ACTION_TACTICAL_AID_SCREEN_PRESSED);
			}
		}
	}
	else if (PrivPressed(Actions::CHANGE_FACTION) && myMultiplayerFlag && !myReplayFlag &&
		!(PrivMegaMap() && PrivMegaMap()->IsChoosingDropZone()) && !(myPlayer && myPlayer->HasPresetTeams()))
		myLayoutRequest = LAYOUT_TEAM;
}

// Turns the order keys into modes or immediate orders. HandleInput calls this last, after it has
// turned away a selection that takes no orders. The first part works without a selection object;
// what follows the null test further down needs one.
void PLP_UIHandler::PrivOrderKeys()
{
	if (PrivPressed(Actions::CYCLE_FORMATION) && mySelection)
	{
		const s32 kind = mySelection->GetFormationKind() == 0 ? 1 : 0;
		mySelection->SetFormationKind(kind);
		// The current group remembers the formation, so calling it up later can bring it back.
		// Groups count from 1 and stored selections from 0: group 3 is entry 2, and group 0 (none)
		// is left out by the test.
		if (myCurrentGroup >= 1 && myCurrentGroup <= 10)
			mySelection->GetStoredSelection(myCurrentGroup - 1).myFormation = kind;
	}
	if (!myTacticalAidTargetingFlag)
	{
		if (PrivPressed(Actions::ATTACK))
		{
			myOrderModeByKeyFlag = true;
			SetOrderMode(ORDER_ATTACK);
		}
		if (PrivHeld(Actions::MOVE))
		{
			myOrderModeByKeyFlag = true;
			SetOrderMode(ORDER_MOVE);
		}
	}
	// Runs in each frame the key is down and marks the mode as held by a key, so that HandleInput
	// ends it on the release. Repairing goes past this helper: its mode outlasts the key.
	auto keyHeldMode = [this](s32 aMode) {
		if (myTacticalAidTargetingFlag)
			return;
		myOrderModeByKeyFlag = true;
		SetOrderMode(aMode);
	};
	if (PrivHeld(Actions::BACKWARDS_MOVE_MODIFIER))
		keyHeldMode(ORDER_MOVE_BACKWARDS);
	else if (PrivHeld(Actions::FOLLOW))
		keyHeldMode(ORDER_FOLLOW);
	else if (PrivHeld(Actions::STACK))
		keyHeldMode(ORDER_STACK);
	else if (PrivPressed(Actions::REPAIR))
		SetOrderMode(ORDER_REPAIR);
	else if (PrivPressed(Actions::ENTER_BUILDING))
		SetOrderMode(ORDER_ENTER_BUILDING);
	else if (PrivPressed(Actions::ENTER_UNIT))
		SetOrderMode(ORDER_BOARD);
	else if (PrivPressed(Actions::CYCLE_BEHAVIOUR))
		CycleFireBehaviour();
	else if (PrivPressed(Actions::EXIT_UNITS))
	{
		// Without a selection the key empties the selected building.
		PLP_Building* building = myTangibleUI ? myTangibleUI->GetFirstSelectedBuilding() : nullptr;
		if (mySelection && mySelection->GetCurrentSelection().IsEmpty() && building)
			(void)myTangibleUI->EvacuateBuilding(*building);
		else
			SetOrderMode(ORDER_UNLOAD);
	}
	if (!mySelection)
		return;
	if (PrivPressed(Actions::STOP_UNITS))
	{
		StopSelection();
		return;
	}
	if (PrivPressed(Actions::RESUPPLY_SQUAD))
		ResupplySelectedSquads();
	if (PrivPressed(Actions::UNDO_SELECTION))
		mySelection->SelectPrevious();
	if (PrivPressed(Actions::PREV_ABILITY))
		mySelection->CycleActiveUnitType(false);
	if (PrivPressed(Actions::NEXT_ABILITY))
		mySelection->CycleActiveUnitType(true);
}

// ---------------------------------------------------------------------------
// The escape chain

void PLP_UIHandler::PrivEscapeChain()
{
	// 1. The GUI comes back first.
	if (!myGuiFlags[GUI_FLAG_DRAWN])
	{
		// One escape undoes one thing. Every stage below returns after it has acted, and they run
		// from what lies on top toward the match itself, so the in-game menu opens just when
		// nothing else is left to close. A new screen belongs before the stages it covers.
		ToggleGuiDrawing();
		return;
	}
	// 2. The camera-position screen.
	if (IsScreenShown(locCamPosScreen))
	{
		(void)DeactivateScreen(locCamPosScreen);
		return;
	}
	// 3. A request being placed.
	if (myOrderMode == ORDER_REQUEST)
	{
		myOrderMode = ORDER_NONE;
		return;
	}
	// 4. The online pop-ups.
	for (const char* popup : locOnlinePopups)
	{
		if (IsScreenShown(popup))
		{
			(void)DeactivateScreen(popup);
			return;
		}
	}
	// 5. The in-game menu closes.
	if (myIngameMenuFlag)
	{
		// An empty name closes the menu through the view. The flag is dropped before the next
		// layout is chosen, as the layouts do not all reset it.
		PrivSwitchIngameMenu("");
		myIngameMenuFlag = false;
		(void)DeactivateScreen("Ingame_Main");
		if (myMatchEndedFlag)
		{
			// Leads back to where the menu was opened after the end: to an assault match's summary
			// if it has not been shown and no vote ended the round, to the free camera if that was
			// on, else to the end screen.
			if (myMultiplayerFlag && myAssaultFlag && !mySummaryShownFlag && !myVoteEndedRoundFlag)
				myLayoutRequest = LAYOUT_SUMMARY;
			else if (myFreeEndCameraFlag)
				myLayoutRequest = LAYOUT_FREE_END_CAMERA;
			else
			{
				myLayoutRequest = LAYOUT_GAME_END;
				mySummaryShownFlag = true;
			}
		}
		else if (myMultiplayerFlag)
		{
			// Sends the player to the first step still missing: the team, then the role, then
			// play. Someone with a team but no role gets the role choice; a spectator and a replay
			// need neither and go on.
			if (!myTeamJoinedFlag && !myReplayFlag)
				myLayoutRequest = LAYOUT_TEAM;
			else if (mySpectatorFlag || myRoleChosenFlag || myReplayFlag)
				myLayoutRequest = myAssaultRound2Flag && myAssaultFlag && !myHasSetDZFlag ? LAYOUT_SUMMARY : LAYOUT_PLAY;
			else
				myLayoutRequest = LAYOUT_ROLE;
		}
		else
		{
			if (IsScreenShown("ObjectiveBrowser"))
				(void)DeactivateScreen("ObjectiveBrowser");
			// Takes back the pause that opening this menu asked for in single player at the end of
			// the chain.
			PrivSetGamePaused(false);
			myLayoutRequest = LAYOUT_PLAY;
		}
		return;
	}
	// 6. A benchmark keeps its screen; a direct fire is left (behind its
	// fade).
	if (myBenchmarkFlag)
		return;
	if (myTangibleUI && myTangibleUI->GetDirectFireState() == PLP_TangibleUI::DIRECT_FIRE_ON)
	{
		myTangibleUI->RequestDirectFireToggle();
		return;
	}
	// 7. The strategic map over a set drop zone closes.
	if (IsScreenShown(locMegaMap) && myHasSetDZFlag)
	{
		PrivCloseMegaMap();
		return;
	}
	// 8. The drop-zone choice is left, cancelled (a drop-zone order mode
	// ends as the choice would).
	if (PrivMegaMap() && PrivMegaMap()->IsChoosingDropZone())
	{
		PrivMegaMap()->LeaveDropZoneChoice(false, true);
		return;
	}
	if (IsPlacingDropZone())
	{
		myOrderMode = ORDER_NONE;
		ClearOrderMode();
		// A cancelled choice counts as no drop zone at all. Multiplayer therefore returns to the
		// role choice, while single player goes on with the match.
		myHasSetDZFlag = false;
		myLayoutRequest = myMultiplayerFlag ? LAYOUT_ROLE : LAYOUT_PLAY;
		return;
	}
	// 9. Chat closes.
	if (myChatMode != CHAT_NONE && myChatMode != CHAT_CLOSED)
	{
		// After the match has ended the chat line stays open, but the escape is used up all the
		// same and does not reach the stages below.
		if (!myMatchEndedFlag)
			myChatMode = CHAT_CLOSED;
		return;
	}
	// 10. The team or role choice is done.
	if ((IsScreenShown("SelectTeam") || IsScreenShown("SelectRole")) && myHasSetDZFlag && myRoleChosenFlag &&
		myTeamJoinedFlag)
	{
		myLayoutRequest = LAYOUT_PLAY;
		return;
	}
	// 11. The first of these screens shown closes.
	for (const char* screen : { "FullscreenTipText", "Medal_Popup", "MissionEnd_Stats", "ObjectiveBrowser", "Reinforcements_Menu" })
	{
		if (IsScreenShown(screen))
		{
			(void)DeactivateScreen(screen);
			return;
		}
	}
	// 12. A tactical aid being aimed.
	if (myTacticalAidTargetingFlag)
	{
		myOrderMode = ORDER_NONE;
		ClearOrderMode();
		PrivSelectionObservers();
		return;
	}
	// 13. The tactical aids; the save-replay screen.
	if (IsScreenShown("TacticalAids"))
	{
		(void)DeactivateScreen("TacticalAids");
		return;
	}
	if (IsScreenShown("SaveReplay"))
	{
		(void)DeactivateScreen("SaveReplay");
		return;
	}
	// 14. The strategic map closes.
	if (IsScreenShown(locMegaMap) || (PrivMegaMap() && PrivMegaMap()->IsOpen()))
	{
		PrivCloseMegaMap();
		return;
	}
	// 15. An order mode ends.
	if (myOrderMode != ORDER_NONE && myOrderMode != ORDER_STACK)
	{
		ClearModesAndCloseMenus(true);
		return;
	}
	// 16. The in-game menu opens.
	if (myChatMode != CHAT_NONE && !myMatchEndedFlag)
		myChatMode = CHAT_CLOSED;
	if (myMultiplayerFlag)
		(void)DeactivateScreen("Summary");
	// Update shows the menu later. The pause for single player can be requested right away, since
	// a paused match still carries out layout requests.
	myLayoutRequest = LAYOUT_INGAME_MENU;
	if (!myMultiplayerFlag)
		PrivSetGamePaused(true);
}

// ---------------------------------------------------------------------------
// Group keys

void PLP_UIHandler::HandleGroupKeys(bool anAddFlag)
{
	if (!mySelection || !myControls)
		return;
	for (s32 key = 0; key < 10; ++key)
	{
		// Goes through the keys from the lowest and returns after the first one pressed, so two
		// number keys in the same frame select one group.
		if (!PrivPressed(Actions::SELECT_SQUAD_0 + key))
			continue;
		const s32 group = key + 1;
		const bool emptyFlag = mySelection->GetStoredSelection(key).mySelection.IsEmpty();
		const f32 now = QI_Time::ourCurrentTime;
		// The second press of the same key before the deadline moves the camera, and the first
		// just selects. The memory is wiped afterwards, so a third press counts as a first one
		// again. A key whose group is empty changes nothing here.
		if (key == myLastGroupKey && now <= myGroupKeyDeadline && !emptyFlag)
		{
			FocusCameraOnGroup(group);
			myLastGroupKey = -1;
			myGroupKeyDeadline = -1.0f;
		}
		else if (!emptyFlag)
		{
			SelectGroup(group, anAddFlag);
			myLastGroupKey = key;
			myGroupKeyDeadline = now + ourGroupDoublePressSeconds;
		}
		return;
	}
}

void PLP_UIHandler::SelectGroup(s32 aGroup, bool anAddFlag)
{
	if (!mySelection || aGroup < 1 || aGroup > 10)
		return;
	const QC_GrowingArray<s32>& squads = mySelection->GetStoredSelection(aGroup - 1).mySelection.mySquads;
	if (squads.Count() == 0)
		return;
	// Without adding, the old selection, its active type and a running order mode go first. When
	// adding, the mode is kept, as the selection just grows.
	if (!anAddFlag)
	{
		mySelection->Clear();
		mySelection->SetActiveUnitType(nullptr);
		myOrderMode = ORDER_NONE;
		ClearOrderMode();
		(void)mySelection->UpdateObservers();
	}
	if (mySelection->GetContext().myClearSelectedBuildings)
		mySelection->GetContext().myClearSelectedBuildings();
	// Only the local player's squads whose first unit is free to act (not in
	// a building or a transport that holds it) are selected.
	const std::vector<s32> ids(squads.begin(), squads.end());
	// Walks a copy of the ids, so changes to the selection while squads are added cannot disturb
	// the loop. Ids whose squad or first living unit is gone are passed over.
	for (s32 id : ids)
	{
		PLP_PredefinedSquad* squad = PrivSquad(id);
		const PLP_Unit* unit = squad ? squad->GetFirstAliveUnit() : nullptr;
		if (!unit || !unit->IsLocalPlayers() || unit->myBuildingId != PLP_Unit::NO_BUILDING || unit->GetContainerOf())
			continue;
		mySelection->SelectSquad(squad, false, true);
	}
	// Set even when no squad of the group could be selected, so a formation change still goes to
	// the group that was asked for.
	myCurrentGroup = aGroup;
	(void)mySelection->UpdateObservers();
}

void PLP_UIHandler::StoreGroup(s32 aGroup)
{
	if (!mySelection || aGroup < 1 || aGroup > 10)
		return;
	mySelection->StoreSelection(aGroup - 1);
	myCurrentGroup = aGroup;
}

void PLP_UIHandler::StorePressedGroup()
{
	if (!myControls)
		return;
	for (s32 key = 0; key < 10; ++key)
	{
		if (PrivPressed(Actions::SELECT_SQUAD_0 + key))
		{
			StoreGroup(key + 1);
			PrivSendAction(ACTION_COMPANY_CREATED);
			return;
		}
	}
}

void PLP_UIHandler::FocusCameraOnGroup(s32 aGroup)
{
	if (!mySelection || aGroup < 1 || aGroup > 10)
		return;
	const QC_GrowingArray<s32>& squads = mySelection->GetStoredSelection(aGroup - 1).mySelection.mySquads;
	// The camera goes to the first stored squad and not to the group's middle. If that squad is
	// gone, empty or not led by the player's unit, the camera stays, even when later squads of the
	// group would do.
	PLP_PredefinedSquad* squad = squads.Count() > 0 ? PrivSquad(squads[0]) : nullptr;
	const PLP_Unit* unit = squad && squad->GetMemberCount() > 0 ? squad->GetMemberUnit(0) : nullptr;
	if (!unit || !unit->IsLocalPlayers())
		return;
	++myCameraFocusCount;
	if (myPlayer)
		myPlayer->FocusCameraOnSquad(squad->mySquadId, 1.5f);
}

// ---------------------------------------------------------------------------
// Labels, objective indicators and the drop-zone text

void PLP_UIHandler::PlaceLabelRect(s32 anAnchor, f32 aWidth, f32 aHeight, f32 aMargin, const f32 (&anArea)[4], f32 (&aRectOut)[4])
{
	// Starts from a label centred on the area and moves it along one axis: 0 puts it right of the
	// area, 1 left, 2 below and 3 above. Another anchor leaves it centred, moved by the margin
	// both ways. For the area 0.4 to 0.5 on both axes, a label 0.2 by 0.1 and a margin of 0.005,
	// anchor 0 gives the rectangle 0.505, 0.4, 0.705, 0.5.
	const f32 centreX = (anArea[0] + anArea[2]) * 0.5f;
	const f32 centreY = (anArea[1] + anArea[3]) * 0.5f;
	f32 left = centreX - aWidth * 0.5f;
	f32 top = centreY - aHeight * 0.5f;
	switch (anAnchor)
	{
	case 0:
		left = anArea[2] + aMargin;
		break;
	case 1:
		left = anArea[0] - aMargin - aWidth;
		break;
	case 2:
		top = anArea[3] + aMargin;
		break;
	case 3:
		top = anArea[1] - aMargin - aHeight;
		break;
	default:
		left += aMargin;
		top += aMargin;
		break;
	}
	aRectOut[0] = left;
	aRectOut[1] = top;
	aRectOut[2] = left + aWidth;
	aRectOut[3] = top + aHeight;
}

void PLP_UIHandler::CreateTextLabel(const QG_GuiDrawer& aDrawer, s32 aFont, const char16_t* aText, s32 anAnchor, f32 aMargin,
	const f32 (&anArea)[4], f32 (&aRectOut)[4])
{
	const char16_t* text = aText ? aText : u"";
	// Counts the line breaks plus one, so "a\nb" is two lines high and an empty or null text still
	// takes one. The width is measured over the whole text by the drawer.
	s32 lines = 1;
	for (const char16_t* c = text; *c; ++c)
		lines += *c == u'\n' ? 1 : 0;
	const f32 width = aDrawer.GetTextWidth(aFont, text, -1);
	PlaceLabelRect(anAnchor, width, aDrawer.GetFontLineHeight(aFont) * f32(lines), aMargin, anArea, aRectOut);
}

namespace
{
	// The indicators' frame over the view (or only the drawer and the
	// pointer without one).
	PLP_ObjectiveIndicators::Frame locIndicatorFrame(PLP_Player* aPlayer, QG_GuiDrawer* aDrawer)
	{
		// Gathers the time, the pointer and the two lookups for one drawing pass. Without a cursor
		// the pointer stays at the frame's own (-1, -1), off the screen, so normally nothing is
		// hovered; without a player the projection stays empty, and callers have to test it.
		PLP_ObjectiveIndicators::Frame frame;
		frame.myDrawer = aDrawer;
		frame.myNow = QI_Time::ourCurrentTime;
		if (PLP_Cursor* cursor = PLP_Cursor::GetInstance())
		{
			frame.myPointer[0] = cursor->GetX();
			frame.myPointer[1] = cursor->GetY();
		}
		frame.myUnitPosition = [](s32 aUnit, QC_Vector3f& aPosition) {
			const PLP_UnitContainer* units = PLP_UnitContainer::GetCurrent();
			// Unit ids are 16 bits wide here. A negative number is turned away before the cast,
			// which would otherwise make a valid-looking id of it: -1 would become 65535.
			const PLP_Unit* unit = units && aUnit >= 0 ? units->GetUnit(u16(aUnit & 0xFFFF)) : nullptr;
			if (!unit || !unit->GetPosition())
				return false;
			aPosition = *unit->GetPosition();
			return true;
		};
		if (aPlayer)
			frame.myProject = [aPlayer](const QC_Vector3f& aPoint, f32 (&aScreen)[2], bool& anOnScreenFlag) {
				const PL3D_World* world = aPlayer->GetVisualWorld();
				if (!world)
					return false;
				const f32 position[3] = { aPoint.x, aPoint.y, aPoint.z };
				f32 depth = 0.0f;
				const s32 where = world->ProjectToScreen(position, aScreen, depth);
				// A near point has no usable place on the screen and is refused. A far one still
				// lies within the screen's edges and counts as on it. The remaining results lie
				// beside the screen, and the indicators draw them at its edge.
				if (where == PL3D_World::SCREEN_NEAR)
					return false;
				anOnScreenFlag = where == PL3D_World::SCREEN_ON || where == PL3D_World::SCREEN_FAR;
				return true;
			};
		return frame;
	}
}

void PLP_UIHandler::PrivDrawObjectives()
{
	if (!myObjectiveIndicators || !myObjectives || !myDrawer)
		return;
	PLP_ObjectiveIndicators::Frame frame = locIndicatorFrame(myPlayer, myDrawer);
	// A projection from the setup replaces the view's, which also lets the indicators work without
	// a player.
	if (myIndicatorProjection)
		frame.myProject = myIndicatorProjection;
	myObjectiveIndicators->Draw(*myObjectives, frame);
}

void PLP_UIHandler::PrivDrawSupportMarkerTexts()
{
	TVNP_SupportMarkerContainer* markers = myPlayer ? myPlayer->GetSupportMarkers() : nullptr;
	if (!markers || !myDrawer)
		return;
	TVNP_SupportMarkerContainer::TextFrame frame;
	frame.myDrawer = myDrawer;
	// Only where the point is on the screen.
	const PLP_ObjectiveIndicators::Frame indicators = locIndicatorFrame(myPlayer, myDrawer);
	const auto project = myIndicatorProjection ? myIndicatorProjection : indicators.myProject;
	// Wraps the three-argument projection into the two-argument form that the marker texts take,
	// treating a point beside the screen as no point. The projection is captured as a copy, so it
	// does not depend on the local variable.
	if (project)
		frame.myProject = [project](const QC_Vector3f& aPoint, f32 (&aScreen)[2]) {
			bool onScreenFlag = false;
			return project(aPoint, aScreen, onScreenFlag) && onScreenFlag;
		};
	frame.myPointer[0] = indicators.myPointer[0];
	frame.myPointer[1] = indicators.myPointer[1];
	// myPlayer is known to be set here, since the markers came from it.
	if (const PLP_CameraManager* cameras = myPlayer->GetCameraManager(); cameras && cameras->GetCurrentCamera())
		frame.myCamera = cameras->GetCurrentCamera()->GetPosition();
	if (const PLP_MegaMapState* map = PrivMegaMap(); map && map->IsOpen())
	{
		frame.myStrategicMapFlag = true;
		frame.myShowAidsFlag = map->IsFilterOn(PLP_MegaMapState::FILTER_SHOW_TAS);
		frame.myShowAidInfoFlag = map->IsFilterOn(PLP_MegaMapState::FILTER_SHOW_TA_INFO);
	}
	markers->DrawTexts(frame);
}

void PLP_UIHandler::PrivDrawDropZoneText()
{
	const s32 slot = myHoveredDropZoneSlot;
	// An observer (slot 255) has no drop zone, so no label either.
	if (slot < 0 || IsScreenShown(locMegaMap) || slot > 15 || !myPlayer || !myObjectiveIndicators || !myDrawer)
		return;
	const PLCO_PlayerInfo* player = myPlayer->GetPlayerTable().GetPlayer(u32(slot));
	const TVNO_RoleManager* roles = TVNO_RoleManager::GetInstance();
	u32 roleKey = player ? player->myRoleId : 0;
	// The single-player role of a mission played on the USSR side has its
	// own marker.
	if (roleKey == QC_HashString("SINGLEPLAYER_ROLE"))
	{
		const PLCO_MissionInfo* mission = PLCO_MissionInfo::GetCurrent();
		const char* side = mission ? Ice::GetMemberValue(mission->GetMissionStats(), "myAllowedTeam1SinglePlayer", Ice::FAIL_SILENT) : nullptr;
		if (side && std::strcmp(side, "USSR") == 0)
			roleKey = QC_HashString("SINGLEPLAYER_ROLE_USSR");
	}
	// The role supplies both the marker and the name in the text, so without a player in the slot,
	// a role manager or a known role there is no label.
	const TVNO_RoleManager::PlayerRole* role = player && roles ? roles->GetRole(roleKey) : nullptr;
	if (!player || !role)
		return;
	QC_Vector3f zone = GetDropZone(player->myTeam, slot);
	// The zero point stands for a drop zone that has not been set. The test has to come before the
	// height is filled in, after which y would usually no longer be 0.
	if (zone.x == 0.0f && zone.y == 0.0f && zone.z == 0.0f)
		return;
	// 20 above the ground or the water, whichever is higher.
	if (const PLCO_Map* map = PLCO_Map::GetInstance())
		zone.y = map->GetGroundY(zone.x, zone.z, true, false) + 20.0f;
	PLP_ObjectiveIndicators::Frame frame = locIndicatorFrame(myPlayer, myDrawer);
	if (myIndicatorProjection)
		frame.myProject = myIndicatorProjection;
	f32 screen[2] = {};
	bool onScreenFlag = false;
	const s32 marker = myDrawer->GetPrefabIndex(role->myDZIcon.GetText());
	// Unlike an objective, a drop zone beside the screen gets no marker at the edge: the label is
	// dropped, as it is when the skin has no prefab for the role.
	if (!frame.myProject || !frame.myProject(zone, screen, onScreenFlag) || !onScreenFlag || marker < 0)
		return;
	std::u16string text = myMultiplayerFlag
		? PLP_FormatText(myDropZoneText, { PLP_TextArg(player->myName), PLP_TextArg(role->myUIName.GetText()) })
		: std::u16string(player->myName);
	const PLP_DropRecord& drop = myPlayer->GetDropRecord(u8(slot));
	// Rounded up, so with an arrival at 12.3 and a clock at 10.0 the label says 3, and it says 1
	// until the drop arrives. From then on the number is 0 or less, and both the time and the list
	// of unit types are left out.
	const s32 seconds = s32(std::ceil(drop.myArrivalTime - QI_Time::ourCurrentTime));
	if (seconds > 0)
	{
		text += u"\n" + PLP_FormatText(myDropTimeText, { PLP_TextArg(seconds) });
		for (const PLCO_UnitType* type : drop.myTypes)
			if (type && type->GetUIName())
				text += u"\n" + std::u16string(type->GetUIName());
	}
	(void)myObjectiveIndicators->DrawLabelledMarker(frame, screen, marker, marker, text, 0x80000000u | u32(slot), false, 0.0f);
}
