// PLP_UIHandler: the local player's input and screen controller of a match.
// Once per frame it reads the key bindings (PLCO_ControllerOptions) and turns
// them into order modes, commands to the game (PLCO_IGame), screen changes
// and the escape chain (HandleInput); it carries out the one pending layout
// request, which decides the set of in-game screens shown (Update), and runs
// the in-world interface (PLP_TangibleUI, which it owns: the pick, the
// pointer's selections and orders) and hands the cursor the kind that
// interface asks for; and it draws, through the GUI drawer all in-game
// overlays use, the in-world interface, the overlays that belong to no
// screen (the domination bar's two team models, the paused match's text)
// and the program's own pointer (Render under the GUIs, RenderOverGuis over
// them).
//
// Screens never show or hide the other screens of the match layout: they
// write a layout request (LAYOUT_...) with RequestLayout, carried out by the
// next Update. Screens are found, shown and hidden only by the hash of their
// GUI's name, through the GUI manager; a GUI missing from the loaded files is
// simply not shown. The input-blocked mark of a GUI is its manager's update
// flag (QG_Manager::SetGuiUpdateFlags / ResetGuiUpdateFlag).
//
// One per match, made by the player view (Create) and reached by the screens
// through GetInstance, valid from Init to the destructor. The view (null in
// tests that drive the handler alone) gives the cursor, the camera and the
// in-game menus; without it those effects are skipped. Its persistent
// member "myHasSetDZFlag" travels with save games and replays.
// Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_Types.h"

#include "QC_Vector3.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Ice;
class PLCO_ControllerOptions;
class PLCO_IGame;
class PLCO_IPlayer;
class PLCO_PlayerInfo;
class PLCO_PlayerInfoTable;
class PLCO_SupportThing;
class PLCO_UnitType;
class PLP_Building;
class PLP_BuildingContainer;
class PLP_ObjectiveIndicators;
class PLP_Objectives;
class PLP_Player;
class PLP_MegaMapState;
class PLP_PredefinedSquad;
class PLP_TangibleUI;
class PLP_TangibleUnitSelection;
class PLP_Unit;
class PLP_UnitBar;
class PLP_UnitSelection;
class PLP_UnitWorldIcons;
class QG_GuiDrawer;
class QG_Manager;
class TVNP_CamPosDebugInfoHandler;
class TVNP_Request;

class PLP_UIHandler : public PLCO_Persistent<PLP_UIHandler>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLP_UIHandler";

	// Order modes (myOrderMode); ORDER_NONE: no order mode is active.
	enum : s32
	{
		ORDER_ATTACK = 1,
		ORDER_UNUSED = 2,
		ORDER_MOVE = 3,
		ORDER_MOVE_BACKWARDS = 4,
		ORDER_UNLOAD = 5,
		ORDER_REPAIR = 6,
		ORDER_STACK = 7,
		ORDER_FOLLOW = 8,
		ORDER_BOARD = 9,
		ORDER_ENTER_BUILDING = 10,
		ORDER_BLOW = 11,
		ORDER_LAY_BRIDGE = 12,
		ORDER_LANDING_ZONE = 13,
		ORDER_DROP_ZONE = 14,
		ORDER_RALLY_POINT = 15,
		ORDER_REQUEST = 16,
		ORDER_OFFENSIVE_ABILITY = 17,
		ORDER_DEFENSIVE_ABILITY = 18,
		ORDER_NONE = 19,
	};
	// Layout requests (RequestLayout); LAYOUT_NONE: none pending.
	enum : s32
	{
		LAYOUT_NONE = 0,
		LAYOUT_PLAY = 1,
		LAYOUT_GAME_END = 2,
		LAYOUT_FREE_END_CAMERA = 3,
		LAYOUT_SUMMARY = 4,
		LAYOUT_ASSAULT_ROUND_2 = 5,
		LAYOUT_MESSAGE_BOX = 6,
		LAYOUT_TEAM = 7,
		LAYOUT_ROLE = 8,
		LAYOUT_OPEN_REINFORCEMENTS = 9,
		LAYOUT_CLOSE_REINFORCEMENTS = 10,
		LAYOUT_OPEN_TEAM = 11,
		LAYOUT_CLOSE_TEAM = 12,
		LAYOUT_INGAME_MENU = 13,
	};
	// Chat modes (GetChatMode).
	enum : s32
	{
		CHAT_NONE = 0,
		CHAT_ALL = 1,
		CHAT_TEAM = 2,
		CHAT_CLOSED = 4,
	};
	// The player actions reported to the game by index (PLCO_IGame::PlayerAction).
	enum : u32
	{
		ACTION_REINFORCEMENTS_SCREEN_PRESSED = 2,
		ACTION_SKIP_CUTSCENE = 8,
		ACTION_TACTICAL_AID_SCREEN_PRESSED = 9,
		ACTION_TACTICAL_AID_PLACEMENT_BEGUN = 10,
		ACTION_CLICKED_SPECIAL_ABILITY = 22,
		ACTION_COMPANY_CREATED = 32,
	};
	// The reach of the automatic enter and board orders (85, squared).
	static constexpr f32 ourAutoOrderReachSquared = 7225.0f;
	// The time factor of the unit-group key's camera move (also the
	// landing-zone key's without a camera manager), the seconds of a squad's.
	static constexpr f32 ourCameraKeySeconds = 1.5f;
	// The flags of the GUI flags array the view owns (three bools).
	enum : s32
	{
		GUI_FLAG_DRAWN = 0,
		GUI_FLAG_TOGGLED_ON = 1,
		GUI_FLAG_INGAME_MENU = 2,
	};
	// The window in which a second press of a group key moves the camera.
	static constexpr f32 ourGroupDoublePressSeconds = 0.5f;

	// Told whenever the handler's state changes (order mode, reinforcements).
	class Observer
	{
	public:
		virtual ~Observer() = default;
		// False is a failure that stops the announcement.
		virtual bool OnUIHandlerChanged() = 0;
	};


	// What the handler works with; none of it is owned. Only the GUI manager
	// is required (without the key bindings no key is read).
	struct Setup
	{
		QG_Manager* myGuiManager = nullptr;
		PLCO_ControllerOptions* myControls = nullptr;
		PLP_UnitSelection* mySelection = nullptr;
		// The player view: cursor, camera, in-game menus (may be null).
		PLP_Player* myPlayer = nullptr;
		// The game's command interface and the player it speaks for (null:
		// no commands are sent).
		PLCO_IGame* myGame = nullptr;
		PLCO_IPlayer* myGamePlayer = nullptr;
		// The player's text node ("myTUIText", "myPopupBoxes"); may be null.
		const Ice* myTextData = nullptr;
		// The in-world interface's node ("myTangibleUI": the group-select
		// settings and marker, "myBuildingSelectionModelFile"), and the game
		// data's root with the cover settings (may be null). Without the
		// marker files Init fails.
		const Ice* myTangibleData = nullptr;
		const Ice* myDataRoot = nullptr;
		// Three flags owned by the view (GUI_FLAG_...); the handler keeps its
		// own when null.
		bool* myGuiFlags = nullptr;
		// The developers' camera-position screen (may be null).
		TVNP_CamPosDebugInfoHandler* myCamPosDebugInfo = nullptr;
		// The buildings, the player table and the objectives (null: the
		// view's, or none without a view).
		PLP_BuildingContainer* myBuildings = nullptr;
		const PLCO_PlayerInfoTable* myPlayers = nullptr;
		const PLP_Objectives* myObjectives = nullptr;
		// The match's team-request model (null: no request menu and no
		// request is placed; SetRequests gives it later).
		TVNP_Request* myRequests = nullptr;
		// The ground point under a screen point (fractions; empty: the
		// view's).
		std::function<bool(f32 anX, f32 aY, QC_Vector3f& aPointOut)> myScreenToWorld;
		// The strategic map's squad icon under a screen point in one of its
		// 17 icon lists (slots 0 to 15, the observer's 16): the squad's lead
		// unit, or -1 (empty: none).
		std::function<s32(s32 anIconList, f32 anX, f32 aY)> myMapSquadIconUnit;
		// A world point in screen fractions, also off the screen (the
		// objective indicators' edge markers); false behind the camera
		// (empty: the view's 3D world).
		std::function<bool(const QC_Vector3f& aPoint, f32 (&aScreenOut)[2], bool& anOnScreenFlag)> myProject;
		// The tactical aid being aimed, from the player's list (null: none,
		// or no longer the player's); empty: none is ever found.
		std::function<const PLCO_SupportThing*()> myAimedTacticalAid;
		bool myMultiplayerFlag = false;
		bool myReplayFlag = false;
		// Assault matches (the summary screen, the assault bar).
		bool myAssaultFlag = false;
		// The command-line options "multipause" and "camposdebuginfo".
		bool myMultipauseFlag = false;
		bool myCamPosDebugInfoFlag = false;
		// A benchmark plays (the option "benchmark").
		bool myBenchmarkFlag = false;
	};

	// Constructs and runs Init; null (logged) when Init fails.
	static PLP_UIHandler* Create(const Setup& aSetup);
	explicit PLP_UIHandler(const Setup& aSetup);
	// Clears the process-wide pointer; the GUI is drawn again.
	~PLP_UIHandler() override;
	PLP_UIHandler(const PLP_UIHandler&) = delete;
	PLP_UIHandler& operator=(const PLP_UIHandler&) = delete;

	// The match's handler, or null.
	static PLP_UIHandler* GetInstance() { return ourInstance; }

	// Sets the process-wide pointer, makes the GUI drawer (the tangible-UI
	// node's "mySkinFile"), reads the settings and makes the in-world
	// interface; false without a GUI manager or when the drawer or the
	// interface cannot be made.
	[[nodiscard]] bool Init();

	// The frame: input (before the camera keys), then the update; Render from
	// the view's draw step queues what lies under the GUIs (the world icons,
	// the in-world interface, the objective indicators, the domination bar's
	// models); RenderOverGuis, once the GUIs are queued, the unit bar, the
	// paused match's text and the pointer (nothing without a Render since).
	void HandleInput();
	[[nodiscard]] bool Update();
	void Render();
	void RenderOverGuis();

	// Layout requests: carried out by the next Update (a later request in the
	// same frame replaces an earlier one).
	void RequestLayout(s32 aRequest) { myLayoutRequest = aRequest; }
	s32 GetLayoutRequest() const { return myLayoutRequest; }
	// Carries out the pending request now.
	void CarryOutLayoutRequest();

	// Order modes.
	// Enters aMode when the selection allows it (silently nothing otherwise).
	void SetOrderMode(s32 aMode);
	// Sets aMode without any check (nothing while a replay plays).
	void ForceOrderMode(s32 aMode);
	s32 GetOrderMode() const { return myOrderMode; }
	bool IsOrderModeQueued() const { return myOrderModeQueued; }
	bool IsOrderModeByKey() const { return myOrderModeByKeyFlag; }
	bool IsPlacingDropZone() const { return myOrderMode == ORDER_LANDING_ZONE || myOrderMode == ORDER_DROP_ZONE; }
	// Marks the mode for leaving (completed by the next Update) and clears
	// the input-blocked mark of every GUI.
	void ClearOrderMode();
	// Mode ORDER_NONE, ClearOrderMode and the selection's observers told;
	// with aCloseFlag "TacticalAids" and "Reinforcements_Menu" close.
	void ClearModesAndCloseMenus(bool aCloseFlag);
	bool IsLeavingOrderMode() const { return myLeaveOrderModeFlag; }

	// The menus open before the strategic map takes the screen.
	void RememberOpenMenus();
	void RestoreOpenMenus();

	// Group keys: group n (1 to 10) is the selection's stored selection n - 1.
	void HandleGroupKeys(bool anAddFlag);
	void SelectGroup(s32 aGroup, bool anAddFlag);
	void StoreGroup(s32 aGroup);
	void StorePressedGroup();
	void FocusCameraOnGroup(s32 aGroup);
	// The group whose squads are the current selection's (in any order)
	// becomes the current group; false when none is (the current group
	// stays).
	bool MatchSelectionToGroup();
	// anIndex 0 to 9 (stored selection anIndex).
	bool IsSquadInGroup(s32 anIndex, s32 aSquadId) const;
	// Group 1 to 10; 0 outside.
	s32 GetGroupSize(s32 aGroup) const;
	// Some unit of the group was hit this frame.
	bool HasGroupTakenDamage(s32 aGroup) const;
	// FORMATION_BOX, FORMATION_LINE or FORMATION_NONE (only the current
	// group's formation changes); nothing for a spectator. A multiplayer
	// match posts the formation's name to the game events.
	enum : s32
	{
		FORMATION_BOX = 0,
		FORMATION_LINE = 1,
		FORMATION_NONE = 3,
	};
	void SetFormation(s32 aKind);
	void SetCurrentGroupFormation(s32 aKind);
	s32 GetCurrentGroup() const { return myCurrentGroup; }
	// The camera moves asked by a double press of a group key.
	u32 GetCameraFocusCount() const { return myCameraFocusCount; }
	void ClearCurrentGroup() { myCurrentGroup = 0; }

	// The pause events of the view.
	void OnPauseStarted();
	void OnPauseEnded();
	bool IsPaused() const { return myPausedFlag; }

	// A scripted camera takes the screen (or a benchmark starts) / gives it back.
	void ResetInput();
	void ReleaseScriptCamera();

	// The GUI drawn / hidden by the toggle key.
	void ToggleGuiDrawing();
	bool IsGuiShown() const { return myGuiFlags[GUI_FLAG_DRAWN]; }
	void SetGuiShown(bool aShownFlag) { myGuiFlags[GUI_FLAG_DRAWN] = aShownFlag; }

	// Screens and their GUIs by name hash.
	bool IsScreenShown(const char* aName) const;
	bool ActivateScreen(const char* aName);
	bool DeactivateScreen(const char* aName);

	// Observers.
	void AddObserver(Observer* anObserver);
	void RemoveObserver(Observer* anObserver);
	[[nodiscard]] bool UpdateObservers();

	// A screen took the mouse this frame (PLP_Player::CancelWorldMouseInput).
	void CaptureMouse() { myMouseCapturedFlag = true; }
	bool IsMouseCaptured() const { return myMouseCapturedFlag; }
	// The in-world interface (valid from Init to the destructor) and its
	// pointer-busy flag (a selection drag holds the pointer).
	PLP_TangibleUI* GetTangibleUI() const { return myTangibleUI.get(); }
	bool IsPointerBusy() const;
	// The GUI drawer all in-game overlays use (valid from Init on).
	QG_GuiDrawer* GetDrawer() const { return myDrawer; }
	// The icons over the units and the unit bar (from Init on; none
	// without the game data's root).
	PLP_UnitWorldIcons* GetUnitWorldIcons() const { return myUnitWorldIcons.get(); }
	PLP_UnitBar* GetUnitBar() const { return myUnitBar.get(); }
	// The unit whose unit-bar icon the pointer is over (-1 none), set by
	// the last draw; the minimap highlights its dot.
	s32 GetHoveredUnit() const { return myHoveredUnit; }
	// The domination bar's two team models (drawer model indices) and the
	// destruction level whose animation they play (-1 before the first
	// draw).
	s32 GetDominationModel(s32 aTeam) const { return myDominationModels[aTeam]; }
	s32 GetDominationAnimation() const { return myDominationAnimation; }
	// The domination bar's rectangle (left, top, right, bottom, screen
	// fractions), from the combat screen's "DominationBar".
	void SetDominationRect(const f32 (&aRect)[4])
	{
		for (s32 i = 0; i < 4; ++i)
			myDominationRect[i] = aRect[i];
	}
	const f32* GetDominationRect() const { return myDominationRect; }
	// The frames in which Render drew the pointer.
	u32 GetCursorDrawCount() const { return myCursorDrawCount; }
	// A screen used the escape key this frame.
	void ConsumeEscape() { myEscapeConsumedFlag = true; }

	// Chat.
	s32 GetChatMode() const { return myChatMode; }
	void SetChatMode(s32 aMode) { myChatMode = aMode; }
	void OpenChatInput() { myChatInputOpenFlag = true; }
	void CloseChatInput(const char16_t* aText);
	bool IsChatInputOpen() const { return myChatInputOpenFlag; }
	// The chat panel's text entry (typed keys reach its input) ends or starts.
	void SetChatInputOpen(bool anOpenFlag) { myChatInputOpenFlag = anOpenFlag; }
	void SetInputSuspended(bool aFlag) { myInputSuspendedFlag = aFlag; }
	// An online page that takes typed text (a guestbook, an edit page) is
	// shown over the match: keys go to its input, not to the match.
	void SetOnlineTextFlag(bool aFlag) { myOnlineTextFlag = aFlag ? 1 : 0; }
	bool GetOnlineTextFlag() const { return myOnlineTextFlag != 0; }

	// Match flags set by the view and the match-flow screens.
	void SetTeamJoined() { myTeamJoinedFlag = true; }
	// The local player joined aTeam: the in-world interface, the unit
	// world icons and the unit bar tell own from other units by it.
	void SetLocalTeam(s32 aTeam);
	bool HasJoinedTeam() const { return myTeamJoinedFlag; }
	void SetRoleChosen() { myRoleChosenFlag = true; }
	bool HasChosenRole() const { return myRoleChosenFlag; }
	// The match-ready check (pending) and the start countdown (due).
	void SetMatchReadyFlags(bool aPendingFlag, bool aTimerFlag);
	void ClearMatchReadyPending() { myMatchReadyPendingFlag = false; }
	bool IsMatchReadyPending() const { return myMatchReadyPendingFlag; }
	bool IsMatchTimerDue() const { return myMatchTimerFlag; }
	void SetHasSetDropZone(bool aSetFlag) { myHasSetDZFlag = aSetFlag; }
	bool HasSetDropZone() const { return myHasSetDZFlag; }
	// The strategic map's drop-zone choice is left.
	void LeaveDropZoneChoice();

	// --- Drop zones and reinforcements (PLP_UIHandlerDropZones.cpp) ---
	// The drop zone of a slot of a team (the first of the match's two teams
	// is team 0, the second team 1, any other id reads team 0's): the
	// position placed in this match for the local player's slot, else the
	// position the game reported for that slot, else the mission's starting
	// drop zone when that team has them; otherwise (0, 0, 0).
	QC_Vector3f GetDropZone(s32 aTeamId, s32 aSlot) const;
	// The local player's drop zone (its team and slot).
	QC_Vector3f GetOwnDropZone() const;
	// The point lies in the local team's deployment zone (always, while the
	// match's zones are not in use).
	bool IsInOwnDeploymentZone(const QC_Vector3f& aPoint) const;
	// Starts placing the drop zone in the world (order mode 14); the
	// reinforcements menu closes. Nothing while a replay plays.
	void EnterDropZoneMode();
	// True when (x, z) lies in the local team's deployment zone; the cursor
	// kind becomes 7 ("SetLZ") then, else 1 ("Explicit").
	bool UpdateDropZoneCursor(f32 anX, f32 aZ);
	s32 GetDropZoneCursorKind() const { return myCursorKind; }
	// The drop zone placed at aPoint: kept for the local slot, sent to the
	// game (SpawnerSetSpawnPosition), the mode left; the strategic map's
	// choice ends placed.
	void PlaceDropZone(const QC_Vector3f& aPoint);
	// The placing is left without a drop zone (a right press).
	void CancelDropZonePlacement();
	// The strategic map's drop-zone choice ends: order mode none, the drop
	// zone marked set when placed, and, for a choice started to deploy that
	// was not cancelled with the drop zone in the deployment zone, the
	// order deployed.
	void EnterPlayState(bool aPlacedFlag, bool aDeployFlag, bool aCancelledFlag);
	// Sends the reinforcement list (false when nothing was sent; without a
	// usable drop zone the strategic map's drop-zone choice opens, to
	// deploy when it ends).
	bool DeployOrder();
	// Hands the reinforcement list to the spawner. The limited types'
	// counts are checked first and lowered only once the game took the
	// payload: a refused payload leaves every count as it was.
	bool ConfigureAndSendSpawnerToLandingZone();
	// The unit types being bought, in the order bought, and the credits
	// held back for them (the reinforcements menu keeps both).
	std::vector<PLCO_UnitType*>& GetReinforcementList() { return myReinforcementList; }
	const std::vector<PLCO_UnitType*>& GetReinforcementList() const { return myReinforcementList; }
	s32 GetReservedCredits() const { return myReservedCredits; }
	void SetReservedCredits(s32 aCredits) { myReservedCredits = aCredits; }
	// The role whose limits the payload checks (0: the local player's).
	u32 GetLocalRole() const;
	// The reinforcements menu is told that its order went to the spawner.
	void SetOrderDeployedCallback(std::function<void()> aCallback) { myOrderDeployedCallback = std::move(aCallback); }
	// The game end layout of a multiplayer match calls it once the game end
	// screen is shown (the producer's automatic save of the replay).
	void SetGameEndCallback(std::function<void()> aCallback) { myGameEndCallback = std::move(aCallback); }
	// Quick orders the order modes carry out at once: every container of the
	// selected squads unloads (queued with the mode's queue flag).
	void UnloadSelectedContainers();
	// The first living unit of the selection's lead squad is another
	// player's transport that carries units of the local player (his units
	// ride with a team mate): the player may order it as his own.
	bool IsOwnLoadedContainer() const;
	// The local player's selected infantry squads, the larger first, enter
	// the nearest building within reach that has room for them.
	void AutoEnterBuildings();
	// The local player's selected infantry squads, the larger first, board
	// the nearest transport within reach (a selected one first) with room
	// for the whole squad.
	void AutoLoadIntoTransports();
	// The selection stops.
	void StopSelection();
	// Every unit of the selected squads that carries charges blows them.
	void BlowSelectedSquads();
	// The local player's selected infantry squads short of men are refilled,
	// the dearest first, as far as the credits beyond the reserved ones go
	// (nothing while the reinforcements are hidden).
	void ResupplySelectedSquads();
	// Hold fire when the selection fires at will, else fire at will.
	void CycleFireBehaviour();
	// The combat screen's reinforcements hidden.
	void SetReinforcementsHidden(bool aHiddenFlag) { myReinforcementsHiddenFlag = aHiddenFlag; }

	// Selection upkeep when a unit enters or leaves a building or a
	// transport (the view's events).
	void SelectSquadOfUnit(PLP_Building* aBuilding, u16 aUnit);
	void OnUnitContainerChanged(u16 aUnit);
	// The camera helpers: the current camera focuses the unit (its squad's
	// lead unit; ids of 512 and more are ignored); the game camera becomes
	// current (keeping the pose of the camera it replaces) and focuses the
	// unit; the previous camera comes back.
	void FocusCameraOnUnit(u16 aUnit);
	void SwitchToGameCamera(u16 aUnit);
	void RestorePreviousCamera();
	// The camera focus moves the helpers asked for.
	u32 GetUnitFocusCount() const { return myUnitFocusCount; }

	// The domination bar and the clock plates shown (never in an assault
	// match); PLP_Player::UpdateDominationBar sets it.
	void SetPlatesShown(bool aShownFlag) { myPlatesShownFlag = aShownFlag && !myAssaultFlag; }
	bool ArePlatesShown() const { return myPlatesShownFlag; }
	// The split of the domination bar drawn last (screen fraction).
	f32 GetDominationSplit() const { return myDominationSplit; }
	// The voice chat's talk key is held (push-to-talk mode only).
	bool IsPushToTalkHeld() const { return myPushToTalkFlag; }
	// The camera moves the landing-zone and unit-group keys asked for.
	u32 GetCameraKeyMoves() const { return myCameraKeyMoves; }
	// The objective indicators (valid from Init on).
	PLP_ObjectiveIndicators* GetObjectiveIndicators() const { return myObjectiveIndicators.get(); }
	// The match's team-request model (null: none), whose selected type of
	// a placed kind the left button places (HandleInput) and whose markers
	// Render draws.
	void SetRequests(TVNP_Request* aRequests) { myRequests = aRequests; }
	TVNP_Request* GetRequests() const { return myRequests; }
	// A screen's hovered player slot for the drop-zone text of this frame
	// (-1: none; Render resets it).
	void SetHoveredDropZoneSlot(s32 aSlot) { myHoveredDropZoneSlot = aSlot; }
	s32 GetHoveredDropZoneSlot() const { return myHoveredDropZoneSlot; }

	// The match has ended (the winner is known); the end layout is asked once.
	void SetMatchEnded(bool anEndedFlag) { myMatchEndedFlag = anEndedFlag; }
	bool HasMatchEnded() const { return myMatchEndedFlag; }
	// The end of a multiplayer assault match shows the summary (unless a
	// vote ended the round); every other end the game-end screens.
	bool WantsSummaryAtEnd() const { return myMultiplayerFlag && myAssaultFlag && !myVoteEndedRoundFlag; }
	void SetSpectator(bool aSpectatorFlag) { mySpectatorFlag = aSpectatorFlag; }
	void SetVoteEndedRound(bool aFlag) { myVoteEndedRoundFlag = aFlag; }
	void SetAssaultRound1(bool aFlag) { myAssaultRound1Flag = aFlag; }
	bool IsAssaultRound2() const { return myAssaultRound2Flag; }
	// The count of team changes the player has left is 0.
	void SetNoTeamChangeLeft(bool aFlag) { myNoTeamChangeLeftFlag = aFlag; }
	// The three select flags the game's events set (minimap and order
	// palette selection, the handler's option).
	void SetMinimapSelectFlag(bool aFlag) { myMinimapSelectFlag = aFlag; }
	void SetOrderPaletteSelectFlag(bool aFlag) { myOrderPaletteSelectFlag = aFlag; }
	void SetOption(bool aFlag) { myOptionFlag = aFlag; }
	void ResetOption() { myOptionFlag = false; }
	bool GetMinimapSelectFlag() const { return myMinimapSelectFlag; }
	bool GetOrderPaletteSelectFlag() const { return myOrderPaletteSelectFlag; }
	bool GetOption() const { return myOptionFlag; }

	// Read access for the screens and the tests.
	bool IsIngameMenuOpen() const { return myIngameMenuFlag; }
	bool IsPlayLayout() const { return myPlayLayoutFlag; }
	// The role choice clears the flag as it opens and sets it as it closes.
	void SetPlayLayout(bool aFlag) { myPlayLayoutFlag = aFlag; }
	bool IsCinematic() const { return myCinematicFlag; }
	bool IsScoreShown() const { return myShowScoreFlag; }
	bool IsAnyMenuOpen() const { return myAnyMenuOpenFlag; }
	// The match was saved (the save pop-up sets it after a written save).
	void SetGameSaved(bool aFlag) { myGameSavedFlag = aFlag; }
	bool IsGameSaved() const { return myGameSavedFlag; }
	bool IsTeamScreenOpen() const { return myTeamScreenOpenFlag; }
	bool IsTacticalAidTargeting() const { return myTacticalAidTargetingFlag; }
	void SetTacticalAidTargeting(bool aFlag) { myTacticalAidTargetingFlag = aFlag; }
	// The tactical-aid screen's chosen aid is aimed (PLP_UIHandlerTacticalAid
	// .cpp): the placement flag set, the aid's id kept, player action 10.
	void BeginTacticalAidPlacement(u32 aSupportThingId);
	u32 GetTacticalAidId() const { return myTacticalAidId; }
	// The screen's mark that its choice put the handler into placement.
	void SetTacticalAidPlacementMark(bool aFlag) { myTacticalAidPlacementMarkFlag = aFlag; }
	bool HasTacticalAidPlacementMark() const { return myTacticalAidPlacementMarkFlag; }
	// Fires the aimed aid at aPoint (aFirstPoint: where its strike starts;
	// the direction runs from there to aPoint, (0, 0, 1) when they meet):
	// the screen's placement, then PLCO_IGame::UseSupportThing.
	void UseSupportWeapon(const QC_Vector3f& aFirstPoint, const QC_Vector3f& aPoint);
	// The tactical-aid screen's placement of the aid aimed (its
	// UsePlacement: id, position, direction); set by the view.
	using TacticalAidPlacer = std::function<bool(u32, const QC_Vector3f&, const QC_Vector3f&)>;
	void SetTacticalAidPlacer(TacticalAidPlacer aPlacer) { myTacticalAidPlacer = std::move(aPlacer); }
	bool AreGuisInputBlocked() const { return myGuisInputBlockedFlag; }
	// A screen entered an order mode (the order palette's mode buttons): the
	// next right press on a screen cancels it.
	void BlockGuisInput() { myGuisInputBlockedFlag = true; }
	// A player action (ACTION_...) reported to the game.
	void ReportPlayerAction(u32 anAction) { PrivSendAction(anAction); }
	// The next world click places a map signal; one is sent at a point
	// (the modes end, the menus close).
	void SetPlacingMapSignal(bool aFlag) { myMapSignalFlag = aFlag; }
	bool IsPlacingMapSignal() const { return myMapSignalFlag; }
	void SendMapSignal(const QC_Vector3f& aPoint);
	// The overlay text of a paused match is due this frame (Render).
	bool IsPauseTextShown() const { return myPauseTextShownFlag; }
	// The question about the team change that is not left: asked (OK only).
	bool WasNoTeamChangeQuestionAsked() const { return myNoTeamChangeQuestionFlag; }
	s32 GetUiModeConstant() const { return 3; }
	// Opaque white without a player; green for the local team, red otherwise.
	static u32 GetPlayerColour(s32 aPlayerTeam, s32 aLocalTeam);
	// A label's rectangle (screen fractions) for aText in the drawer's
	// aFont: the text's width, a line height per line, placed by
	// PlaceLabelRect.
	static void CreateTextLabel(const QG_GuiDrawer& aDrawer, s32 aFont, const char16_t* aText, s32 anAnchor, f32 aMargin,
		const f32 (&anArea)[4], f32 (&aRectOut)[4]);
	// anAnchor 0 right of the area, 1 left of it, 2 below, 3 above (centred
	// on the other axis), 4 centred in it and moved right and down by the
	// margin; the margin is the gap.
	static void PlaceLabelRect(s32 anAnchor, f32 aWidth, f32 aHeight, f32 aMargin, const f32 (&anArea)[4], f32 (&aRectOut)[4]);

private:
	// The in-world interface over the view (or, without one, over the
	// selection's squads); false when it cannot be made.
	bool PrivCreateTangibleUI();
	// The in-world interface's step of Update (its answer is Update's).
	bool PrivUpdateTangibleUI();
	// The unit world icons and the unit bar over the view; false when the
	// data root lacks their nodes.
	bool PrivCreateUnitIcons();
	bool PrivIsModal() const;
	void PrivEscapeChain();
	void PrivLeavePlayState();
	// The cursor shown and unlocked.
	static void PrivReleaseCursor();
	void PrivBlockAllGuis();
	void PrivBlockAllGuisExceptOrderScreens();
	void PrivUnblockAllGuis();
	void PrivDeactivateAllScreens();
	void PrivSelectionObservers();
	void PrivSendAction(u32 anAction);
	void PrivSetGamePaused(bool aPausedFlag);
	void PrivSwitchIngameMenu(const char* aMenu);
	bool PrivPressed(s32 anAction) const;
	// The view's strategic map (null: none); closing it with its screen.
	PLP_MegaMapState* PrivMegaMap() const;
	void PrivCloseMegaMap();
	bool PrivHeld(s32 anAction) const;
	bool PrivReleased(s32 anAction) const;
	bool PrivShiftHeld() const;
	bool PrivCtrlAltDelHeld() const;
	bool PrivSelectionAllows(s32 aMode) const;
	static bool PrivIsOwnLoadedContainer(const PLP_Unit& aUnit);
	// The squads of the current selection that exist, in order.
	std::vector<PLP_PredefinedSquad*> PrivSelectedSquads() const;
	PLP_PredefinedSquad* PrivSquad(s32 aSquadId) const;
	// The offensive and defensive ability keys.
	void PrivAbilityKeys();
	void PrivOrderKeys();
	void PrivScreenKeys();
	// The landing-zone and unit-group camera keys.
	void PrivCameraKeys();
	// The request being placed (false: no placed type is selected).
	bool PrivPlaceRequest();
	bool PrivIsPlacingRequest() const;
	// Update's step while a request is placed: the custom request's text
	// entry, the request's order mode and the in-world interface.
	bool PrivUpdatePlacingRequest();
	// The unit a request of aType may target: its owner's team against the
	// type's flags.
	bool PrivRequestMayTarget(u32 aType, const PLCO_PlayerInfo* anOwner) const;
	const PLCO_PlayerInfo* PrivLocalPlayer() const;
	const PLCO_PlayerInfoTable* PrivPlayers() const;
	PLP_BuildingContainer* PrivBuildings() const;
	// The voice chat's talk key to its client.
	void PrivPushToTalk(bool aHeldFlag);
	// Render's objective indicators and drop-zone text.
	void PrivDrawObjectives();
	void PrivDrawDropZoneText();
	void PrivDrawSupportMarkerTexts();
	bool PrivIsQuestionOpen() const;
	bool PrivIsEnded() const { return myMatchEndedFlag; }
	// Render's text over a paused match.
	void PrivDrawPauseText();
	// Init's domination-bar step: false when a team model cannot be made.
	bool PrivInitDominationBar();
	// Render's domination bar.
	void PrivDrawDominationBar();
	void PrivDrawDominationModel(s32 aModel, f32 aLeft, f32 aRight) const;

	static PLP_UIHandler* ourInstance;

	QG_Manager* myGuiManager;
	PLCO_ControllerOptions* myControls;
	PLP_UnitSelection* mySelection;
	PLP_Player* myPlayer;
	PLCO_IGame* myGame;
	PLCO_IPlayer* myGamePlayer;
	const Ice* myTextData;
	const Ice* myTangibleData;
	const Ice* myDataRoot;
	TVNP_CamPosDebugInfoHandler* myCamPosDebugInfo;
	bool myOwnGuiFlags[3] = { true, true, false };
	bool* myGuiFlags;

	// Options.
	bool myMultipauseFlag;
	bool myCamPosDebugInfoFlag;
	bool myBenchmarkFlag;

	// Order state.
	s32 myOrderMode = ORDER_NONE;
	bool myOrderModeQueued = false;
	bool myOrderModeByKeyFlag = false;
	bool myLeaveOrderModeFlag = false;
	bool myGuisInputBlockedFlag = false;
	bool myTacticalAidTargetingFlag = false;
	bool myTacticalAidPlacementMarkFlag = false;
	u32 myTacticalAidId = 0;
	TacticalAidPlacer myTacticalAidPlacer;
	bool myMouseCapturedFlag = false;
	bool myMapSignalFlag = false;
	bool myAbilityKeyReleasedFlag = true;
	bool myRequestKeyReleasedFlag = true;
	bool myEscapeConsumedFlag = false;

	// Screen state.
	s32 myLayoutRequest = LAYOUT_NONE;
	s32 myChatMode = CHAT_NONE;
	bool myChatInputOpenFlag = false;
	std::u16string myChatText;
	bool myChatTextActiveFlag = false;
	u8 myOnlineTextFlag = 0;
	bool myShowScoreFlag = false;
	bool myScoreRequestedFlag = false;
	bool myReinforcementsWereOpenFlag = false;
	bool myTacticalAidsWereOpenFlag = false;
	bool myTeamScreenOpenFlag = false;
	bool myReinforcementsOpenedFlag = false;
	bool myAnyMenuOpenFlag = false;
	bool myGameSavedFlag = false;
	bool myPlayLayoutFlag = false;
	bool myPlatesShownFlag = true;
	bool myIngameMenuFlag = false;
	bool myAssaultRound1Flag = false;
	bool myInputSuspendedFlag = false;
	bool myCinematicFlag = false;
	bool myShowAllHealthFlag = false;
	bool myPausedFlag = false;
	bool myPauseTextShownFlag = false;
	// Render ran and RenderOverGuis has not yet.
	bool myOverGuisDueFlag = false;
	bool myNoTeamChangeQuestionFlag = false;
	bool mySummaryShownFlag = false;
	bool myFreeEndCameraFlag = false;

	// Match flags.
	bool myTeamJoinedFlag;
	bool myRoleChosenFlag;
	bool myMultiplayerFlag;
	bool mySetupMultiplayerFlag;
	bool myReplayFlag;
	bool myAssaultFlag;
	bool mySpectatorFlag = false;
	bool myMatchReadyPendingFlag = false;
	bool myMatchTimerFlag = false;
	bool myAssaultRound2Flag = false;
	bool myVoteEndedRoundFlag = false;
	bool myHasSetDZFlag = false;
	bool myMatchEndedFlag = false;
	bool myNoTeamChangeLeftFlag = false;
	bool myMinimapSelectFlag = false;
	bool myOrderPaletteSelectFlag = false;
	bool myOptionFlag = false;

	// Group keys.
	s32 myCurrentGroup = 0;
	s32 myLastGroupKey = -1;
	f32 myGroupKeyDeadline = -1.0f;
	u32 myCameraFocusCount = 0;
	u32 myUnitFocusCount = 0;

	// Quick orders.
	bool myReinforcementsHiddenFlag = false;

	PLP_BuildingContainer* myBuildings;
	const PLCO_PlayerInfoTable* myPlayers;
	const PLP_Objectives* myObjectives;
	TVNP_Request* myRequests;
	std::function<bool(f32, f32, QC_Vector3f&)> myScreenToWorld;
	std::function<s32(s32, f32, f32)> myMapSquadIconUnit;
	std::function<bool(const QC_Vector3f&, f32 (&)[2], bool&)> myIndicatorProjection;
	std::function<const PLCO_SupportThing*()> myAimedTacticalAid;
	std::u16string myDropZoneText;
	std::u16string myDropTimeText;
	bool myPushToTalkFlag = false;
	u32 myCameraKeyMoves = 0;
	s32 myHoveredDropZoneSlot = -1;

	std::vector<Observer*> myObservers;
	// Reinforcements and the drop zone placed in this match.
	std::vector<PLCO_UnitType*> myReinforcementList;
	s32 myReservedCredits = 0;
	std::vector<PLCO_UnitType*> myPayloadList;
	s32 myCursorKind = 0;
	bool myOwnDropZoneFlag = false;
	QC_Vector3f myOwnDropZone;
	std::function<void()> myOrderDeployedCallback;
	std::function<void()> myGameEndCallback;
	// The selection kept while a scripted camera owns the screen.
	std::vector<s32> myCinematicSelection;

	// The in-world interface and its view of the selection (deleted first).
	std::unique_ptr<PLP_TangibleUnitSelection> myTangibleSelection;
	std::unique_ptr<PLP_TangibleUI> myTangibleUI;
	std::unique_ptr<PLP_UnitWorldIcons> myUnitWorldIcons;
	std::unique_ptr<PLP_UnitBar> myUnitBar;
	s32 myHoveredUnit = -1;
	u32 myCursorDrawCount = 0;

	// Overlays.
	QG_GuiDrawer* myDrawer = nullptr; // the process's drawer
	std::u16string myGamePausedText;
	// The overlays' virtual resolution (pixels of the overlay lengths).
	f32 myVirtualResolution[2] = { 1024.0f, 768.0f };
	// The domination bar: its rectangle (left, top, right, bottom, screen
	// fractions), the models' place, heading, camera pitch and field of view
	// (radians), the team models, the destruction thresholds of levels 1 to
	// 3 and the level shown last.
	f32 myDominationRect[4] = { 0.325f, 0.005f, 0.67f, 0.043f };
	f32 myDominationModelPosition[3] = { 0.0f, 0.0f, 8.0f };
	f32 myDominationHeading = 0.0f;
	f32 myDominationPitch = 0.0f;
	f32 myDominationFieldOfView = 0.0f;
	s32 myDominationModels[2] = { -1, -1 };
	f32 myDestructionThresholds[3] = { 0.0f, 0.0f, 0.0f };
	s32 myDominationAnimation = -1;
	f32 myDominationSplit = -1.0f;
	std::unique_ptr<PLP_ObjectiveIndicators> myObjectiveIndicators;
};
