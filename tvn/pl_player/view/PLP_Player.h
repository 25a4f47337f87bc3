// PLP_Player: the local user's player view, the client side of a match. It
// implements the game-event interface (PLCO_IPlayer) and receives every game
// event by one of three roads: the simulation's player container (single
// player and host), the host-message parser (joined client) or the replay
// dispatcher (replay). Each operation counts its arrival, hands an event that
// replays keep to the replay recorder first (PLP_EventTable names those
// events and their fields), and then calls the handler its table row names.
//
// Built so far: the view's core state, the event table with its recording,
// the match, player, team, role, message and world events, the
// unit-building relation store, the preloading of the match's models and
// the game cameras (cameras/: made by Init, run by Update, the saved camera
// of a save game). Not built yet: loading the view for a match (Init) and the per-frame
// update (Update) do only the least the core needs; the handlers of the
// unit, effect and building presentation, objectives, command points,
// spawners, game-mode data, map markers, chat and votes, the admin state
// and the widget status accept their events and do nothing. What the built
// handlers ask of the unit presentation, the screens and the client game
// objects goes to stand-ins.
//
// One view per running match; while it exists PLP_Player::GetCurrent names
// it. The player table and the teams are the match's and must outlive it.
// Main thread only (the play mode may construct it on its loading thread).
// An operation answers false only where it refuses the event: a slot that
// names no player record, a refused team change or role, a host call of a
// client function the client script does not offer, a unit id above 511.
#pragma once

#include "PLCO_BitArray.h"
#include "PLCO_IPlayer.h"
#include "PLCO_Persistent.h"
#include "PLP_BuildingRelations.h"
#include "PLP_CameraUnitTable.h"
#include "PLP_ClientCommands.h"
#include "PLP_Cursor.h"
#include "PLP_2DAudio.h"
#include "PLP_DemoRecorder.h"
#include "PLP_EventTable.h"
#include "PLP_EventLighting.h"
#include "PLP_CommandPoints.h"
#include "PLP_GameModeData.h"
#include "PLP_InfantryAnimations.h"
#include "PLP_Spawners.h"
#include "PLP_MapMarker.h"
#include "PLP_Objectives.h"
#include "PLP_StepFaults.h"
#include "PLP_DebugMenu.h"
#include "PLP_UnitStateFeed.h"
#include "PLP_VoiceChat.h"
#include "QC_Types.h"
#include "QC_GrowingArray.h"
#include "QC_Vector3.h"
#include "TV3D_FogOfWar.h"
#include "TV3D_FowSightTester.h"
#include "TVNO_DestructionGrid.h"
#include "PLP_UnitFeedback.h"
#include "PLP_ClientScriptLink.h"
#include "PLP_OrderRestrictions.h"
#include "TVNO_PresetTeamInfo.h"
#include "TVNP_ModeContext.h"

#include <array>
#include <atomic>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

class Ice;
class PL3D_World;
class TV3D_WindSystem;
class PLCO_Profile;
class PLCO_Campaign;
class PLP_GameEndGuiHandler;
class TVNO_SaveGameManager;
class PLP_CoverMap;
class PLP_Physics;
class PLP_SoundSourceContainer;
class PLP_UnitFeedback;
class PLP_SoundTrack;
class PLP_SoundTrackManager;
class PLP_EffectContainer;
class PLP_EffectWorld;
struct AutoPropCreateData;
class PLCO_IGame;
class PLP_MessageBoxHandler;
class TVNP_GameEventsHandler;
class TVNP_Request;
class TVNP_RequestHandler;
class PLCO_MissionInfo;
class PLCO_UnitType;
class PLCO_UnitTypeSet;
class PLCO_CloudType;
class PLCO_PlayerInfo;
class PLCO_PlayerInfoTable;
class PLP_CameraManager;
class PLCO_PersistenceDatabaseWriteLump;
class PLCO_PersistentDynamicMember;
class PLP_TvnCamera;
class PLCO_ControllerOptions;
class PLCO_GameOptions;
class PLP_DemoEvent;
class PLP_SquadContainer;
class PLP_GeneralFeedback;
class PLP_Unit;
class PLP_UnitContainer;
class PLP_UnitSelection;
class PLP_BuildingContainer;
class PLP_MapAreaExporter;
class TVNO_BuildingTypeSet;
class TVNO_DeployableType;
class TVNO_PropTypeSet;
class TVNP_Deployable;
class TVNP_FenceContainer;
struct TVNP_AnimationSet;
class TVNP_GameObjectContainer;
class TVNP_PropContainer;
class TVNP_SpecMeshContainer;
class TVNP_UnitClusters;
class PLP_MegaMapState;
struct PLP_MegaMapOverlayLinks;
class PLP_UnitRelations;
class QG_Manager;
class QG_Widget;
class QT_Thread;
class QS2_SoundInstance;
class PLP_CombatGuiHandler;
class PLP_OrderPaletteHandler;
class TVNP_CamPosDebugInfoHandler;
class TVNP_ChoseTeamHandler;
class TVNP_SelectRoleHandler;
class TVNP_GameChatHandler;
class TVNP_TacticalAidHandler;
class TVNP_AssaultRoundStartHandler;
class TVNP_AssaultSummaryHandler;
class TVNP_AssaultWaitHandler;
class TVNP_MatchMode_StartingScreenHandler;
struct TVNP_RoundFacts;
class TVNP_MiniMapHandler;
class TVNP_ReinforcementHandler;
class PLP_ObjectiveBrowserHandler;
class TVNP_SaveReplayHandler;
class TVNP_SaveGameHandler;
class TVNP_VoteHandler;
class QG_Handler;
class PLP_UIHandler;
class TVNP_CommandPoint;
class TVNP_CommandPointContainer;
class TVNP_PerimeterPoint;
class TVNP_CNMH_Container;
class TVNP_DeploymentZoneManager;
class TVNP_SupportMarkerContainer;
class TVNP_GameMode;
class TVNP_ZoneModels;
class TVNP_MinimapIconSet;
class TVNP_TimedMarkerList;
class PLP_ObjectiveTimerHandler;
class TVNP_TutorialHelperHandler;
class TVNP_HelpBoxHandler;
class TVNP_FirstTimeTipsHandler;
class TVNP_FullscreenTipTextHandler;
class TVNP_CustomColorHandler;
class PLP_SupportMarkerEffects;
struct PLCO_TeamPair;

// The records of slots 0 to 15 of aTable that are in use (the vote screen
// shows it with a vote's statistics).
[[nodiscard]] s32 PLP_CountPlayersInUse(const PLCO_PlayerInfoTable& aTable);

class PLP_Player : public PLCO_IPlayer, public PLCO_Persistent<PLP_Player>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLP_Player";

	// PLP_Player::Update's answers.
	enum : s32
	{
		PLAYER_OK = 0,
		PLAYER_ERROR = 1,
		PLAYER_EXIT = 2,
		PLAYER_EXIT_APP = 3,
	};
	enum : u32
	{
		NUM_SLOTS = 16,
		OBSERVER_SLOT = 255,
		// The destruction grid: cells over the square from -270 to 1806 on
		// both axes.
		DESTRUCTION_GRID_SIDE = 45,
		// Texts the view shows are cut to these lengths.
		MAX_POPUP_TEXT = 320,
		MAX_SYSTEM_LINE = 64,
	};

	// What the play mode hands over at creation.
	struct Setup
	{
		PLCO_PlayerInfoTable* myPlayerTable = nullptr;
		const PLCO_TeamPair* myPlayingTeams = nullptr;
		// 0 to 15, or 255 for the observer record.
		u8 mySlot = OBSERVER_SLOT;
		f32 myMaxHonors = -1.0f;
		// The game's command interface (not owned); null: none.
		PLCO_IGame* myGame = nullptr;
		// Hosting or joined to a host (not single player, not a replay).
		bool myNetworkPlayFlag = false;
		// Hosting, joined or playing a replay.
		bool myMultiplayerFlag = false;
		// A replay plays, with its header's "myVersion" (the effects take
		// craters from projectile impacts only before version 83).
		bool myReplayFlag = false;
		s32 myReplayVersion = 0;
		// A joined client keeps a navigation mesh of its own, which the
		// host's changes reach through the view.
		bool myOwnNavMeshFlag = false;
		// The role the play mode chose for the local player (the hash of
		// the role's name, 0 none): the single-player role in single
		// player, the FPM role in an FPM match, else none.
		u32 myPlayerRole = 0;
		// The mission's options: preset teams, match mode, free roles.
		bool myPresetTeamsFlag = false;
		bool myMatchModeFlag = false;
		bool myFreeRolesFlag = false;
		// The running mission and the game's unit types (not owned; null:
		// none), which the view preloads the models of.
		const PLCO_MissionInfo* myMission = nullptr;
		const PLCO_UnitTypeSet* myUnitTypes = nullptr;
		// The match's cloud types (not owned; null: none), whose models the
		// effects show.
		const QC_GrowingArray<PLCO_CloudType*>* myCloudTypes = nullptr;
		// The profile's wind option: the wind field is computed, stepped
		// and worked on by the wind thread.
		bool myWindFlag = false;
		// The developer view and keys.
		bool myDeveloperFlag = false;
		// The online service's master connection is connected (the player
		// has an online name: no "Name" command).
		bool myOnlineConnectedFlag = false;
		// The user's bindings with the frame's action states, and the
		// game options (not owned; null: the cameras read no input and
		// take the options' defaults).
		PLCO_ControllerOptions* myControllerOptions = nullptr;
		const PLCO_GameOptions* myGameOptions = nullptr;
		// What a replay's header keeps of the match: the map file, the game
		// name and the match flags.
		std::string myMapFile;
		std::u16string myGameName;
		bool myFPMModeFlag = false;
		bool myTournamentMatchFlag = false;
		bool myClanMatchFlag = false;
		// The application's music track (not owned), which the sound-track
		// manager drives in a multiplayer match; null: the view keeps one of
		// its own.
		PLP_SoundTrack* myMusicTrack = nullptr;
		// The GUI manager the in-game screens live in (not owned; null:
		// none, the screens cannot be made).
		QG_Manager* myGuiManager = nullptr;
		// The application's three GUI flags (drawn, switched on by the toggle
		// key, the in-game main menu open) that the UI handler works on; null:
		// the view's own.
		bool* myGuiFlags = nullptr;
		// The single-player campaign state (not owned; null: none): the
		// save-game manager, the current campaign and the application's
		// current save name, which a load from the in-game menu sets to the
		// save to load.
		TVNO_SaveGameManager* mySaveGames = nullptr;
		const PLCO_Campaign* myCampaign = nullptr;
		std::u16string* myCurrentSaveName = nullptr;
	};

	explicit PLP_Player(const Setup& aSetup);
	~PLP_Player() override;
	PLP_Player(const PLP_Player&) = delete;
	PLP_Player& operator=(const PLP_Player&) = delete;

	// The live view, or null.
	static PLP_Player* GetCurrent() { return ourCurrent; }

	// --- Console (PLP_PlayerConsole.cpp) ---
	// While the view lives the console holds "Admin" (from the
	// construction), "Time.Scale", "Time.ScaleIncr", "Time.ScaleDecr",
	// "Time.ScaleRestore" and "Time.FixedStep" (only in a replay or outside a
	// network match), "Network.Extrapolate",
	// "Network.EnableExtrapolationTweaks" and the variable
	// "Network.TimeBetweenUnitFrames" (from the loading), "Name" (in a
	// network match without an online account) and "QuickRecharge" (at the
	// end of the loading); the destructor removes them and sets the time
	// scale back to 1.
	bool ToggleExtrapolation();
	bool ToggleExtrapolationTweaks();
	bool IsExtrapolating() const { return myExtrapolationFlag; }
	bool AreExtrapolationTweaksOn() const { return myExtrapolationTweaksFlag; }
	f32 GetTimeBetweenUnitFrames() const { return myTimeBetweenUnitFrames; }
	// A time-scale reply shown as a game event outside single player.
	void PostConsoleReply(const char* aReply);
	// "Name": the LAN name (cut to 24 characters; empty: nothing) to the game.
	void ConsoleName(const char* anArguments);
	// "Admin": the administrator password to the game, never logged.
	void ConsoleAdmin(const char* anArguments);
	// Runs the lines of "tvnautoexec.txt" in the user's documents folder in
	// the console (not empty ones, nor those starting with '/' or ';').
	void RunAutoExec();
	// A view that keeps its core (no renderer to load it for: headless
	// runs) takes the console entries of the loading and runs the user's
	// console file, as its loading would.
	void InitCoreConsole();
	// The application's profile (null: none): its controller options, whose
	// action list "FakeActionPress" reads and whose faked presses it adds
	// to, and its debug view flags, which the debug menu keeps.
	static void SetProfile(PLCO_Profile* aProfile);
	static PLCO_Profile* GetProfile();

	// --- Developer drawing and keys (PLP_PlayerDevelop.cpp) ---
	// The frame's drawing: nothing while loading; the steps of the later
	// subsystems; in developer mode the overlays the debug menu chooses
	// ("Stats", "Buildings", "World", "Fences" while the menu is active;
	// "Props", "More Info", "3D/2D Sound Usage" also with the player
	// overlays latch), the line-of-sight cheat's line and the menu.
	void Render();
	// The frame's drawing over the GUIs, once the renderer queued them: the
	// UI handler's unit bar, paused text and pointer (after a Render only).
	void RenderOverGuis();
	// The developer keys (the frame calls it in developer mode): Right
	// Shift + Right Ctrl the player overlays latch; with Left Shift,
	// Backspace shows the menu and flips it active, numpad minus held widens
	// and numpad plus held narrows the world camera's field of view
	// (ourDevFovSpeed, between 3 and 140 degrees), F4 to F9 the menu's
	// presets (F8 the map view's, F9 the players').
	bool TempInput();
	// Degrees per second.
	static constexpr f32 ourDevFovSpeed = 15.0f;
	// The "Stats" overlay.
	void DrawDebugInfo();
	// The three lines of the "Stats" overlay: the place under the cursor
	// with its depth ("outside world" without one), the effects and the
	// sound channels.
	struct StatsLines
	{
		std::string myPlace;
		std::string myEffects;
		std::string mySound;
	};
	StatsLines GetStatsLines() const;
	// Starts the map-area export tool (console command "ExportMapArea"):
	// its files go to anExportPath, or by default to
	// "<XDG data>/Torvane/MapExport/<map>". False when one runs already or
	// the view has no map.
	bool StartMapAreaExport(const char* anExportPath);
	PLP_MapAreaExporter* GetMapAreaExporter() const { return myMapAreaExporter.get(); }
	PLP_DebugMenu& GetDebugMenu() { return myDebugMenu; }
	bool ArePlayerOverlaysLatched() const { return myPlayerOverlaysFlag; }
	void ToggleLOSCheat() { myLOSCheatFlag = !myLOSCheatFlag; }
	bool IsLOSCheatOn() const { return myLOSCheatFlag; }
	// The developer view and keys are on (the play mode's "dev" switch).
	bool IsDeveloperMode() const { return myDeveloperFlag; }
	PLCO_IGame* GetGame() const { return myGame; }
	// The game the view's commands go to when it is made after the view
	// (a replay's player); null for none. Links made at Init keep theirs;
	// the unit selection's orders go to the new game.
	void SetGame(PLCO_IGame* aGame);

	// --- Administrator commands (PLP_PlayerAdmin.cpp) ---
	// The client vote handler lets a vote start now (none in progress, the
	// local cooldown over or an administrator); a refusal is posted.
	bool CanStartVote();
	// The name of team 1 or 2 of the team list (empty without one).
	static const char16_t* GetTeamName(s32 aTeamNumber);

	// The play mode's player creation (on its player-loading thread): the
	// view made and loaded by Init; null (the view deleted) when Init fails.
	static PLP_Player* Create(const Setup& aSetup, const Ice* aPlayerData, const Ice* aGameTypeData, bool aFlag,
		bool aMultiplayerFlag);
	// Loads the view for a match (PLP_PlayerInit.cpp), on the play mode's
	// player-loading thread: the replay recorder, the client physics, the
	// game mode, the drop ships, the automatic props, the visual world (the
	// 3D world of the map, with its environment, trees and grass), the
	// sounds, props, roads, the preloading of the match's models, the
	// effects, the in-game input and cameras, the console file, and the
	// view's two threads, in that order. Each step logs its progress line;
	// the loading progress callback hears 30, 35, 45, 60, 75, 90 and 99.5.
	// The first failing step logs its error and makes the answer false: the
	// caller deletes the view (what was made goes with it). aPlayerData is
	// the data root's "myPlayState.myPlayer"; aGameTypeData goes to the
	// effects; aFlag is kept without effect.
	bool Init(const Ice* aPlayerData, const Ice* aGameTypeData, bool aFlag, bool aMultiplayerFlag);
	// Step 6 of Init: the client physics with its fixed step of 0.02 s.
	bool StartPhysics();
	// The per-frame update on the main thread (PLP_PlayerFrame.cpp):
	// PLAYER_OK keeps the match running, any other answer leaves it
	// (PLAYER_EXIT_APP also the application). anInputActiveFlag: the play
	// mode lets the view read input.
	s32 Update(bool anInputActiveFlag);

	// The loading progress callback of the play mode (null: none).
	using LoadingProgress = void (*)(f32 aProgress);
	static inline LoadingProgress ourLoadingProgress = nullptr;
	// The application's message box, which a pop-up system message goes to
	// with its code as the kind; the application sets it (null: the message
	// is not shown).
	using ApplicationMessageBox = void (*)(const char16_t* aText, s32 aKind);
	static inline ApplicationMessageBox ourApplicationMessageBox = nullptr;
	// While set, the loading and the frame append the name of every call they
	// make to the list, in order (the tests read it).
	static inline std::vector<std::string>* ourCallRecord = nullptr;
	// The landscape texture set's suffix ("_desert", "_winter", "_easter" or
	// empty), set by Init for the texture loading.
	static const std::string& GetLandscapeSuffix() { return ourLandscapeSuffix; }
	// The suffix of a texture set name (exact names only; null: none).
	static const char* GetLandscapeSuffixOf(const char* aTextureSet);

	// What Init read and made.
	PL3D_World* GetVisualWorld() const { return myRenderWorld ? myRenderWorld : myVisualWorld.get(); }
	const std::vector<std::string>& GetDropshipModels(u32 aTeamIndex) const { return myDropshipModels[aTeamIndex < 2 ? aTeamIndex : 0]; }
	const std::string& GetPlayerMarkerModel() const { return myPlayerMarkerModel; }
	s32 GetCargoSpace(u32 anIndex) const { return anIndex < 3 ? myCargoSpace[anIndex] : 0; }
	f32 GetDropshipSpawnDelay() const { return myDropshipDelayBefore + myDropshipDelayAfter; }
	// The mission's automatic-prop entries, as the world's automatic props read them.
	const AutoPropCreateData* GetAutoPropTypes() const { return myAutoPropTypes.get(); }
	const std::string& GetAutoPropSetName() const { return myAutoPropSetName; }
	const std::string& GetCoverMapFile() const { return myCoverMapFile; }
	// The map's cover points, loaded from GetCoverMapFile (PLP_CoverMap.h).
	PLP_CoverMap& GetCoverMap() { return *myCoverMap; }
	f32 GetGlobalDestructionMultiplier() const { return myGlobalDestructionMultiplier; }
	f32 GetPhysicsStep() const { return myPhysicsStep; }
	bool IsInInitialPhase() const { return myInitialPhaseFlag; }
	// The player side's physics world (null before the loading, or when it
	// could not be set up: the view then goes without physics).
	PLP_Physics* GetPhysics() const { return myPhysics.get(); }
	bool HasWindThread() const { return myWindThread != nullptr; }
	bool HasFowThread() const { return myFowThread != nullptr; }
	// The named steps a test makes fail.
	PLP_StepFaults& GetStepFaults() { return myStepFaults; }

	// The loading screen's end: the first frame after it starts the sounds
	// and the camera, and the wind field is stepped from then on.
	void SetLoadingDone() { myLoadingFlag = false; }
	bool IsLoading() const { return myLoadingFlag; }
	// The user's input reaches the view (the developer keys and the UI
	// handler) only while this is set; the loading screen clears it when
	// loading completes and sets it again when the user continues.
	void SetInputEnabled(bool anEnabledFlag) { myInputEnabledFlag = anEnabledFlag; }
	bool IsInputEnabled() const { return myInputEnabledFlag; }
	// The host-message parser's clock of a joined client: the time of the
	// latest message and of the next connection warning (-1: not watched).
	void HeardFromHost(f32 aNow)
	{
		myLatestHostMessageTime = aNow;
		myNextConnectionWarningTime = aNow + 2.0f;
	}
	// The host announced a map cycle (the connection is not watched).
	static inline bool ourMapCycleFlag = false;
	bool IsMatchStarted() const { return myMatchStartFlag; }
	// The view plays a replay (it records none).
	bool IsReplay() const { return myReplayFlag; }
	bool IsClanMatch() const { return myClanMatchFlag; }
	bool IsOnlineConnected() const { return myOnlineConnectedFlag; }
	bool IsTournamentMatch() const { return myTournamentMatchFlag; }
	// The mission's free-role option and an FPM match.
	bool HasFreeRoles() const { return myFreeRolesFlag; }
	bool IsFPMMatch() const { return myFPMModeFlag; }
	bool IsFirstFrame() const { return myFirstFrameFlag; }
	f32 GetElapsedPlayingTimeOnMap() const { return myElapsedPlayingTimeOnMap; }
	// The saved members a save game keeps of the view (with the action
	// points' maximum): the spawner's two flags and the single-player look-at
	// point.
	bool IsSpawnerEnabled() const { return mySpawnerEnabledFlag; }
	// The match settings fix the sides.
	bool HasPresetTeams() const { return myPresetTeamsFlag; }
	// The main camera moves over aSeconds to look at the squad's first
	// living unit as it looks now; nothing for a squad the list lacks.
	void FocusCameraOnSquad(s32 aSquad, f32 aSeconds);
	// The main camera moves over aSeconds, keeping its heading, its pitch
	// and its height above the ground, to where it looks at aTarget's
	// ground point (a pitch-and-heading transition).
	void FocusCameraOnPoint(const QC_Vector3f& aTarget, f32 aSeconds);
	// The main camera moves, keeping its heading, its pitch and its height
	// above the ground, to where it looks at the map point (anX, aZ): a
	// pitch-and-heading transition of aTimeFactor times the larger of 0.25 s
	// and 2.1192763e-7 times the squared distance it travels.
	void PlaceCamera(f32 anX, f32 aZ, f32 aTimeFactor);
	// The main camera to the own team's start point for the own slot (the
	// drop zone placed, else the one reported, else the mission's): with
	// aKeepAngleFlag by PlaceCamera with the camera manager's landing-zone
	// time as the factor; without, over aDuration by a look-at transition to
	// above the point (at the camera's height, at least the opening one),
	// looking at the single-player look-at point, in a running match at its
	// first active command point, else at the map's middle.
	void PlaceCameraAtStart(f32 aDuration, bool aKeepAngleFlag);
	// The camera to the next of the local player's unit groups (their
	// places this frame), wrapping, by PlaceCamera with the factor 1.5;
	// with no group, to the start point keeping its angles once the drop
	// zone is set (or in a replay). False when it sent the camera nowhere.
	bool SwapGroup();
	// A replay's first frame: the camera 250 back from the drop zone of the
	// own team (the first team's for a player on neither), away from the
	// map's middle, 200 above the ground there, looking at the drop zone.
	void PlaceReplayStartCamera();
	// The drop zone the game set for a player slot; false when none is set.
	bool GetDropZone(u32 aSlot, QC_Vector3f& aZoneOut) const;
	// The places of the local player's unit groups (the centres of its
	// unit clusters of this frame), in the clusters' order.
	void GetUnitGroupPositions(std::vector<QC_Vector3f>& somePositionsOut) const;
	bool IsSpawnerAvailable() const { return mySpawnerAvailableFlag; }
	const f32* GetSPLookAtPosition() const { return mySPLookAtPosition; }

	// The map's wind field with the wind option (null without).
	const TV3D_WindSystem* GetWindSystem() const { return myWindSystem; }
	// The fog of war the view feeds (the world's, or without a renderer
	// owner the view's own; null without one).
	TV3D_FogOfWar* GetFogOfWar() const { return TV3D_FogOfWar::GetInstance(); }
	// What the fog of war reads of the unit table's slots at each frame (the
	// sight: the seer's view range x the type's multiplier x the weather's).
	void FillFogOfWarUnits(TV3D_FowUnitSample* someSlots, TV3D_FowViewer& aViewer);
	f32 GetWeatherSightMultiplier() const { return myWeatherSightMultiplier; }

	// --- In-game screens (PLP_PlayerScreens.cpp) ---

	// A widget that flashes: its colour blends between the flash colour and
	// its own, with the period, until the time runs out (or for ever).
	struct FlashEntry
	{
		QG_Widget* myWidget = nullptr;
		f32 myRemaining = 0.0f;
		f32 myStartTime = 0.0f;
		f32 myPeriod = 0.5f;
		u32 myFlashColor = 0;
		u32 myBlendColor = 0; // the saved colour the blend starts from
		u32 mySavedColor = 0; // the saved colour restored at the end
		s32 mySavedState = 0;
		bool myInfiniteFlag = false;
	};
	// Flashes aWidget for aDuration seconds (0: for ever) in aColor with
	// aPeriod (not positive: 0.5 s). A widget that flashes already has its
	// time extended instead. Null when aWidget is null.
	FlashEntry* FlashWidget(QG_Widget* aWidget, f32 aDuration, u32 aColor, f32 aPeriod);
	const std::vector<std::unique_ptr<FlashEntry>>& GetFlashingWidgets() const { return myFlashingWidgets; }
	// The widget named aWidgetName of the GUI the screen handler registered
	// as aScreenName handles, flashed with period 0.5 s; false (logged) when
	// either is missing.
	bool FlashWidgetAny(const char* aWidgetName, const char* aScreenName, f32 aDuration, u32 aColor);
	// Flash the reinforcement menu's button of the unit type with aKey, or
	// the order palette's button of the order with aKey: the button and its
	// plate ("myButton_Buy%d" and "myPlate_Buy%d", "myButton_Order%d" and
	// "myPlate_Order%d"); false when either cannot be flashed.
	bool FlashReinforcementButton(u32 aKey, f32 aDuration, u32 aColor);
	bool FlashOrderPaletteButton(u32 aKey, f32 aDuration, u32 aColor);
	// The mission timers, the tutorial overlay, the help box and the tip
	// screens made by SetUpGuis (null before, and without a GUI manager).
	PLP_ObjectiveTimerHandler* GetObjectiveTimer() const { return myObjectiveTimer; }
	TVNP_TutorialHelperHandler* GetTutorialHelper() const { return myTutorialHelper; }
	TVNP_HelpBoxHandler* GetHelpBox() const { return myHelpBox; }
	TVNP_FirstTimeTipsHandler* GetFirstTimeTips() const { return myFirstTimeTips; }
	TVNP_FullscreenTipTextHandler* GetFullscreenTip() const { return myFullscreenTip; }
	// The help box shows an entry of the in-world interface's data (its
	// "myRightHandedDescription" and "myRightHandedIcon", or the left-handed
	// ones when the key bindings swap the pointer's buttons); nothing
	// without the help box or the entry. HideHelpBox hides it.
	void ShowHelpBox(const Ice* anEntry);
	void HideHelpBox();
	// Arms the first-time tips from aFirstTip on (0 to 2).
	void ArmFirstTimeTips(s32 aFirstTip);
	// The mission's full-screen tip aName opens, unless the profile has
	// help tips off; false when the mission has no such tip.
	bool ShowFullscreenTip(const char* aName);
	// The keyboard and case lights of the match.
	PLP_EventLighting& GetEventLighting() { return myEventLighting; }
	// Ends the pause picture of StartGuiFocusBlur.
	void EndGuiFocusBlur();
	// The match's UI handler, made by Init over the view's GUI manager (null
	// before, and for a view without screens).
	PLP_UIHandler* GetUIHandler() const { return myUIHandler; }
	// The three GUI flags the UI handler works on: drawn, switched on by the
	// toggle key, the in-game main menu open.
	const bool* GetGuiFlags() const { return myGuiFlagsInUse; }
	// A screen used the mouse this frame: the world drops its click.
	void CancelWorldMouseInput();
	// Switches the in-game menus over the shared backgrounds; empty names:
	// none. The GUI manager's answer for the background.
	bool SwitchIngameMenu(const char* aMenu, const char* aSecondMenu);
	// The clock and domination plates of the combat screen shown (state 0)
	// or hidden (2), and the UI handler's domination bar with them (never
	// in an assault match).
	void UpdateDominationBar(bool aShowFlag);
	// The producer's fixed share of the first team for the domination bars
	// (negative: none); the next balance of the game drops it.
	void SetDominationOverride(f32 aShare) { myGameModeData.SetBalanceSnapshot(aShare); }
	u32 GetCurrentMenu() const { return myCurrentMenu; }
	u32 GetCurrentSecondMenu() const { return myCurrentSecondMenu; }
	// Creates the in-game screens in their order when loading completes
	// (the loading screen calls it), then activates the in-game GUIs.
	bool SetUpGuis();
	// Init has run: the view was loaded with its player data, not only its
	// core.
	bool IsInitialised() const { return myInitFlag; }
	bool ActivateIngameGuis(bool aMultiplayerFlag);
	// The screens made so far, in creation order (their class names).
	std::vector<std::string> GetScreenNames() const;
	// The scripted camera sweep: with a client script host and a flag that
	// differs from the stored one, stores it and tells the client script
	// ("OnStartCameraSweepScript"); a failed call restores the old flag.
	bool SetCameraSweep(bool aFlag);
	bool IsCameraSweepOn() const { return myCameraSweepFlag; }
	// Hands the server's message of the day to the team and role choice
	// screens; false (nothing changed) while either does not exist yet.
	bool SetMessageOfTheDay(const char* aText);
	// Hands the server's downloaded banner file to the banner widgets of
	// the team and role choice screens; false (nothing changed) while
	// either does not exist yet.
	bool SetServerBanner(const char* aFileName);
	// The map testers' camera position screen (made with the screens), or
	// null.
	TVNP_CamPosDebugInfoHandler* GetCamPosDebugInfo() const { return myCamPosDebugInfo.get(); }
	// The combat screen and the order palette (made with the screens), or
	// null.
	PLP_CombatGuiHandler* GetCombatScreen() const { return myCombatScreen.get(); }
	PLP_OrderPaletteHandler* GetOrderPalette() const { return myOrderPalette.get(); }
	// The data root's "myEEPicFile" over the combat screen for a while
	// (nothing without the screen).
	void ShowCombatPicture();
	// The match-mode screens: the ready check (not for a spectator nor in a
	// replay) and the start's countdown from aStartTime (frame clock).
	void OpenMatchModeReadyScreen();
	void StartMatchCountdown(f32 aStartTime);
	// The client game mode's assault state (1 to 4): the round start, or
	// the summary with its 20-second countdown; before the drop zone is set
	// the state waits (the combat screen shows it, ShowPendingAssaultState).
	void SetAssaultState(s32 aState);
	void ShowPendingAssaultState();
	s32 GetPendingAssaultState() const { return myPendingAssaultState; }
	// What the match-mode and assault screens and the bars read of the match.
	void FillRoundFacts(TVNP_RoundFacts& aFactsOut) const;
	// The minimap screen ("MiniMap"), made by SetUpGuis.
	TVNP_MiniMapHandler* GetMiniMapScreen() const { return myMiniMapScreen; }
	// The reinforcements menu (null before the screens are made).
	TVNP_ReinforcementHandler* GetReinforcementScreen() const { return myReinforcementScreen; }
	// The chat panel (null until the screens are set up).
	TVNP_GameChatHandler* GetGameChatScreen() const { return myGameChatScreen; }
	// The tactical-aid menu ("TacticalAids"; null until the screens are set
	// up).
	TVNP_TacticalAidHandler* GetTacticalAidScreen() const { return myTacticalAidScreen; }
	// The side choice (null before the screens are set up).
	TVNP_ChoseTeamHandler* GetTeamScreen() const { return myChoseTeamScreen; }
	// The role choice (null before the screens are set up).
	TVNP_SelectRoleHandler* GetRoleScreen() const { return mySelectRoleScreen; }
	// The custom colour dialog ("CustomColorPicker"; null before the screens
	// are set up).
	TVNP_CustomColorHandler* GetCustomColorScreen() const { return myCustomColorScreen; }
	// Its two keys (keypad minus and plus), read each frame under the
	// command-line option "camposdebuginfo".
	void CamPosDebugInfoInput();
	// The GUI manager of the screens (null: none; not owned).
	void SetGuiManager(QG_Manager* aManager);
	// The client scripts' GUI manager and mission (null without).
	QG_Manager* GetGuiManager() const { return myGuiManager; }
	const PLCO_MissionInfo* GetMission() const { return myMission; }
	// The client script's restrictions on the player's orders: the in-world
	// UI's, which tests its orders against them (the view's own without one).
	PLP_OrderRestrictions& GetOrderRestrictions();
	// The user's options and bindings (null in a view made without them).
	const PLCO_GameOptions* GetGameOptions() const { return myGameOptions; }
	// The factions the two playing teams play (the unit types' team ids).
	PLCO_TeamPair GetPlayingFactions() const;
	PLCO_ControllerOptions* GetControllerOptions() const { return myControllerOptions; }

	// --- Sound (PLP_PlayerSounds.cpp) ---

	// The match's sounds: the preload list and the map's managed sounds, the
	// multiplayer music list, the ambient sound sources. False (logged by
	// Init) only when the map's sound file cannot be registered.
	bool InitSounds();
	// At the first frame: the multiplayer music and the map's ambience.
	void StartSoundsAndCamera();
	// The map's ambience track, the single-player track, the music track the
	// manager drives, the manager and the ambient sources (null before
	// InitSounds).
	PLP_SoundTrack& GetMusic() const { return *myMusic; }
	PLP_SoundTrack& GetSinglePlayerTrack() const { return *mySinglePlayerTrack; }
	PLP_SoundTrack* GetMusicTrack() const { return myMusicTrack; }
	PLP_SoundTrackManager& GetSoundTrackManager() const { return *mySoundTrackManager; }
	PLP_SoundSourceContainer* GetSoundSources() const { return mySoundSources.get(); }
	// The music manager's frame step (network play): the game mode's
	// remaining time, balance and kind.
	void UpdateSoundTrackManager();
	// The local player's units' voices, and the cells in combat that choose
	// their lines.
	PLP_UnitFeedback& GetUnitFeedback() const { return *myUnitFeedback; }
	// The local player's unit selection: made by the loading (Init), null
	// before. The first-time tips' mark that a squad was selected.
	PLP_UnitSelection* GetUnitSelection() const { return mySelection.get(); }
	// The table of assigned units: the owner record that the game handed
	// the unit of an assignment key to (PLP_Unit::GetAssignmentKey), null
	// when none. The game hands a unit with its creation report (the
	// direct-fire player slot, 0 to 15) and with a switch of the direct-fire
	// unit (the new unit passes to the switching player); the entry goes
	// with the unit. The selection reads it (IsCommandableForeignUnit).
	const PLCO_PlayerInfo* GetAssignedOwner(u32 anAssignmentKey) const;
	// The match's messages and team requests (frame/PLP_PlayerMessages.cpp):
	// the request model, made by Init; the game events screen, the message
	// box and the request screen, made as soon as the view has its GUI
	// manager after Init (a save's lists are taken when that happens while
	// its load runs); null before.
	TVNP_Request* GetRequests() const { return myRequests.get(); }
	TVNP_GameEventsHandler* GetGameEvents() const { return myGameEvents.get(); }
	PLP_MessageBoxHandler* GetMessageBox() const { return myMessageBox.get(); }
	TVNP_RequestHandler* GetRequestScreen() const { return myRequestScreen.get(); }
	// Makes the request model (Init's step 20 calls it) and, with a GUI
	// manager, the message screens; false (logged) when the GUI settings
	// lack the request types.
	bool InitMessages();
	// A line of the game events screen's outputs for aSeconds (type 1, a
	// game message; nothing in single player).
	void PostGameEvent(const char16_t* aText, f32 aSeconds, u32 aType = 1);
	// The lines posted so far (also before the screen exists).
	u32 GetPostedGameEventCount() const { return myPostedGameEvents; }
	bool mySquadSelectedFlag = false;
	PLP_CombatGrid& GetCombatGrid() { return myCombatGrid; }

	// --- Per-frame mechanisms ---

	// The geiger counter's two sounds (made by Init with a sound engine from
	// "sound/interface/geiger_single.wav" and "sound/interface/geiger_looped.wav";
	// null without one or when a file does not load; released with the view).
	QS2_SoundInstance* GetGeigerSingleSound() const { return myGeigerSingleSound; }
	QS2_SoundInstance* GetGeigerLoopedSound() const { return myGeigerLoopedSound; }
	// The radiation ticks of the war filter (its battle sound level): a tick
	// by chance, the looped sound above 0.95.
	void UpdateGeigerCounter();
	// The game's overlay volume (1 unless set), which the overlay slots'
	// sounds follow every frame, and the volume last applied to each slot.
	void SetOverlayVolume(f32 aVolume) { myOverlayVolume = aVolume; }
	f32 GetOverlayVolume() const { return myOverlayVolume; }
	f32 GetOverlayVolumeApplied(u32 aKind) const { return aKind < PLP_2DAudio::NUM_KINDS ? myOverlayVolumesApplied[aKind] : 0.0f; }
	// A replay's overlay track of aKind (PLP_2DAudio: commentary, voice,
	// music) from its MP3 bytes, into the view's slot of that kind; only
	// for a multiplayer match (true without effect otherwise).
	bool PlayOverlay(u32 aKind, const void* someData, u32 aSize);
	const PLP_2DAudio::Slot* GetOverlaySlot(u32 aKind) const { return aKind < PLP_2DAudio::NUM_KINDS ? &myOverlaySlots[aKind] : nullptr; }
	// The slot the bloom burners of projectiles' impacts play their sound in.
	const PLP_2DAudio::Slot& GetBurnerSoundSlot() const { return myBurnerSoundSlot; }
	// The friendly-fire warning (the score event's, when the local player's
	// score keeps falling): "myFriendlyFireWarning" of the player data on
	// the game events screen and the data root's
	// "myPlayState.myPlayer.myGuiSounds.myFriendlyFireWarningSound" played
	// into the interface sound's slot.
	void ShowFriendlyFireWarning();
	const PLP_2DAudio::Slot& GetInterfaceSoundSlot() const { return myInterfaceSoundSlot; }

	// The timed camera transition (done at creation: none runs).
	struct CameraTransition
	{
		f32 myStart[3] = { 0.0f, 0.0f, 0.0f };
		f32 myStartPitch = 0.0f;
		f32 myStartHeading = 0.0f;
		f32 myTarget[3] = { 0.0f, 0.0f, 0.0f };
		f32 myTargetPitch = 0.0f;
		f32 myTargetHeading = 0.0f;
		f32 myLookAt[3] = { 0.0f, 0.0f, 0.0f };
		f32 myDuration = 0.0f;
		f32 myElapsed = 0.0f;
		bool myDoneFlag = true;
		bool myLookAtFlag = false;
		bool myCameraFlag = false;
	};
	const CameraTransition& GetCameraTransition() const { return myCameraTransition; }
	// Starts a transition of the main camera from its place to aTarget over
	// aDuration seconds, looking at aLookAt on the way.
	void StartCameraTransition(const f32 (&aTarget)[3], const f32 (&aLookAt)[3], f32 aDuration);
	// The same, moving pitch and heading instead of looking at a point.
	void StartCameraTransitionPitchHeading(const f32 (&aTarget)[3], f32 aPitch, f32 aHeading, f32 aDuration);
	void UpdateCameraTransition();
	// Ends a running transition, leaving the camera where it has brought it.
	void StopCameraTransition() { myCameraTransition.myDoneFlag = true; }
	// The game cameras, made by Init (null before and when it failed): the
	// frame runs their input and update and hands the current camera's
	// picture to the visual world.
	PLP_CameraManager* GetCameraManager() const { return myCameraManager.get(); }
	// The program's cursor, which the cameras read (null when none was
	// made); and what they read of the client units.
	PLP_Cursor* GetCursor() const { return PLP_Cursor::GetInstance(); }
	PLP_CameraUnitTable& GetCameraUnits() { return myCameraUnits; }
	// The client unit table as the cameras read it (UpdateCameras takes it
	// before the cameras run): each slot's unit, position, orientation,
	// radius and carrier.
	void FillCameraUnits(PLP_CameraUnitTable& aTable) const;
	// The cinematic and scripted cameras' links to the active camera
	// (PLP_PlayerCameraLinks.cpp); installed when the cameras are made.
	static void InstallCameraLinks();
	// The frame's cameras: the stored-position keys and the current
	// camera's input and update, then the world's camera.
	void UpdateCameras();
	// The point of the map under a screen position (0 .. 1 over the render
	// target): the world renderer's ray from the active camera, 3000 units
	// long, against the ground and the water. False without a hit, or with
	// one outside the map.
	bool ScreenToWorld(f32 aX, f32 aY, const PLP_CameraManager* aManager, QC_Vector3f& aPointOut) const;
	// The colour of a progress from 0 to 1 (the direct-control camera's aim
	// marks): the visual configuration's health colours, since the progress
	// the crosshair shows is its target's health.
	static u32 GetProgressColor(f32 aProgress);
	// The saved camera of a save game: the dynamic member
	// "PLP_Player::camera" (keyed by the view's instance id) with the float
	// parameters "myPositionX", "myPositionY", "myPositionZ",
	// "myOrientationX" (pitch) and "myOrientationY" (heading), taken from
	// the active camera when the game is saved; a view made while the save
	// loads reads it (missing parameters read 0) and its loading puts the
	// camera there.
	bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

	// Preloading while the match loads: every model the match can show is
	// loaded into the world's template cache before play starts. The steps
	// of PrecacheObjects in order: the environment's models, the unit types
	// of the two playing teams, the support things of the two playing teams
	// and, in single player, the mission's script models; the first step
	// that fails skips the others and makes the answer false. The water
	// splash model and, in single player, the mission's movie are preloaded
	// in any case.
	bool PrecacheObjects();
	bool PrecacheEnvironment();
	bool PrecacheUnitTypes();
	bool PrecacheSupportThings();
	// False without the mission's "myScriptModelsToPreload" list.
	bool PrecacheScriptModels();
	// A type of a team that does not play (team not 0) is skipped (true);
	// false when its model set does not load.
	bool PrecacheUnitType(const PLCO_UnitType& aType);
	// The client unit table, the unit relation store and the local player's
	// squads.
	PLP_UnitContainer& GetUnitTable() const { return *myUnitTable; }
	// The client world objects: the main and the line-of-sight object
	// containers (made with the view), the mission's prop types, the props
	// and the special meshes (made while the match loads; null before and
	// without a mission).
	TVNP_GameObjectContainer& GetObjectContainer() const { return *myObjects; }
	TVNP_GameObjectContainer& GetLineOfSightObjects() const { return *myLineOfSightObjects; }
	TVNP_PropContainer* GetPropContainer() const { return myProps.get(); }
	TVNP_FenceContainer& GetFences() const { return *myFences; }
	TVNP_SpecMeshContainer* GetSpecMeshes() const { return mySpecMeshes.get(); }
	// The unit clusters of the overview displays (made while the match
	// loads, rebuilt each frame while clustering is on).
	TVNP_UnitClusters* GetUnitClusters() const { return myUnitClusters.get(); }
	// The strategic map's state (made while the match loads with its options
	// file, saved back and deleted with the view; null before and when the
	// data has no strategic map).
	PLP_MegaMapState* GetMegaMap() const { return myMegaMap.get(); }
	// The strategic map overlay's links of this frame (the view's command
	// points, drop zones, squads and requests); the pointer's position and
	// presses from aCursor (none without one). For the view's own overlay
	// and the producer's corner map.
	void MakeMegaMapLinks(PLP_MegaMapOverlayLinks& aLinksOut, PLP_Cursor* aCursor);
	PLP_BuildingContainer* GetBuildingContainer() const { return myBuildings.get(); }
	// The deployables the game created, in the order it did.
	const std::vector<TVNP_Deployable*>& GetDeployables() const { return myDeployables; }
	// The infantry's animation tables (TVNP_AnimationManager), and the one
	// the infantry plays.
	const QC_GrowingArray<TVNP_AnimationSet*>& GetAnimationSets() const { return myAnimationSets; }
	const PLP_InfantryAnimations& GetInfantryAnimations() const { return myInfantryAnimations; }
	bool myUnitClusteringFlag = true;
	PLP_UnitRelations& GetUnitRelations() const { return *myUnitRelations; }
	PLP_SquadContainer& GetSquads() const { return *mySquads; }
	// The effect container (projectiles, explosions, clouds, markers, script
	// models): made with the view, initialised by its loading, stepped by
	// its frame.
	PLP_EffectContainer& GetEffects() const { return *myEffects; }
	// The loading's effects step: the effects draw into the visual world
	// (none: nothing is drawn), and the container builds its tables from the
	// unit types, the support weapons, the cloud types and the map's hit
	// effects file. False, logged, when a table cannot be built.
	[[nodiscard]] bool InitEffects();
	// The loading's animation tables step: the tables of the game data's
	// "myUnitAnimationTablesFile" join the view's sets, and the infantry the
	// unit table makes from then on plays its "AnimationTable". False when
	// the file does not load or lacks the table (logged by the manager).
	[[nodiscard]] bool InitAnimationTables();
	// The running "SupportThingMarker" events' ground effects.
	const PLP_SupportMarkerEffects& GetSupportMarkerEffects() const { return *mySupportMarkerEffects; }
	// The line-of-sight records of a multiplayer view, with their expiry.
	struct LOSArea
	{
		s32 myId = 0;
		s32 myTeam = 0;
		f32 myPosition[2] = { 0.0f, 0.0f };
		f32 myRadius = 0.0f;
		f32 myTarget[2] = { 0.0f, 0.0f };
		f32 myTargetRadius = 0.0f;
		s32 myKind = 0;
		f32 myTimeToDie = 0.0f;
		f32 myExpiry = 0.0f;
	};
	const std::vector<LOSArea>& GetLOSAreas() const { return myLOSAreas; }
	// The saved client states of units (SaveClientStateForUnit).
	struct SavedUnitState
	{
		u16 myUnit = 0;
		std::string myAnimation;
		s32 myHealth = 0;
		s32 myFireBehaviour = 0;
	};
	const std::vector<SavedUnitState>& GetSavedUnitStates() const { return mySavedUnitStates; }
	// The state changes of units the view heard.
	u32 GetStateChanges() const { return myStateChanges; }
	// The last event position: where the last of the local player's units
	// was made or died (the command points' owner changes set it too).
	void SetLastEventPosition(f32 aX, f32 aY, f32 aZ)
	{
		myLastEventPosition[0] = aX;
		myLastEventPosition[1] = aY;
		myLastEventPosition[2] = aZ;
	}
	const f32* GetLastEventPosition() const { return myLastEventPosition; }

	// The exit request: 0 running, 1 error, 2 the player left, 3 the
	// application ends.
	s32 GetExitRequest() const { return myExitRequest; }
	void ExitApp();
	// The menu delay after leaving a match: should the game not answer the
	// exit, the view leaves by itself 1.25 s from now (back to the front
	// end); a second call keeps the first time.
	void ArmMenuDelay();
	f32 GetLeaveTime() const { return myLeaveTime; }
	// The campaign state of a single-player match (the Setup's): the save
	// being played ("" for none) and the save the in-game load chose, which
	// the application loads once the game ends the match for it.
	TVNO_SaveGameManager* GetSaveGames() const { return mySaveGames; }
	const PLCO_Campaign* GetCampaign() const { return myCampaign; }
	const char16_t* GetCurrentSaveName() const { return myCurrentSaveName ? myCurrentSaveName->c_str() : u""; }
	bool SetSaveToLoad(const char16_t* aSaveName);

	bool IsNetworkPlay() const { return myNetworkPlayFlag; }
	// The role handed over at the creation (the hash of its name, 0 none).
	u32 GetPlayerRole() const { return myPlayerRole; }
	bool IsMultiplayer() const { return myMultiplayerFlag; }
	bool IsPaused() const { return myPausedFlag; }
	bool IsAutoMoodOn() const { return myAutoMoodFlag; }
	// The winner record (team 0: none yet).
	s32 GetWinningTeam() const { return myWinningTeam; }
	u8 GetWinType() const { return myWinType; }
	bool IsOwnTeamWinner() const;
	bool SetStatsReported();
	bool AreStatsReported() const { return myStatsReportedFlag; }
	f32 GetFreezeTime() const { return myFreezeTime; }
	u32 GetBotMode() const { return myBotMode; }
	// The free-role holder of a playing team (0 first, 1 second), -1 none.
	s32 GetFreeRoleHolder(u32 aTeamIndex) const { return aTeamIndex < 2 ? myFreeRoleHolders[aTeamIndex] : -1; }
	const TVNO_PresetTeamInfo& GetTeamSlots() const { return myTeamSlots; }
	// The maximum action points of the own team as the view keeps them.
	s32 GetCurrentMaxAP() const { return myCurrentMaxAP; }
	s32 GetTeamMaxAP(u32 aTeamIndex) const { return aTeamIndex < 3 ? myTeamMaxAP[aTeamIndex] : 0; }

	// The map cycle the host announced: (low, high) map ids.
	struct MapCycleEntry
	{
		u32 myLow;
		u32 myHigh;
	};
	static const std::vector<MapCycleEntry>& GetMapCycle() { return ourMapCycle; }

	// The destruction cells, DESTRUCTION_GRID_SIDE squared; a changed mark
	// per cell.
	f32 GetDestructionCell(s32 anIndex) const;
	bool IsDestructionCellChanged(s32 anIndex) const;

	// The building relation store (the relation events change it).
	const PLP_BuildingRelations& GetBuildingRelations() const { return myBuildingRelations; }

	// The functions of the client script that the host may call.
	PLP_ClientCommands& GetClientCommands() { return myClientCommands; }

	// A player's name as the view shows it, at most 24 characters; empty for
	// a slot that names no record.
	std::u16string GetDisplayName(u8 aSlot) const;
	// The client script's switch of the automatic moods (the world's
	// destruction moves the mood frames): a change reloads the mood manager
	// with the mission's "myMoodSetupFiles" (on) or "myMoodSetupOverrides"
	// (off).
	void EnableAutoMoods(bool anEnabledFlag);

	// The one way to show a system line: recorded for replays first, then
	// shown (with the client flag through the text "myPlayer.myClient").
	// True.
	bool PlayerReceiveSystemMessage(const char16_t* aMessage, bool anAppendClientFlag);
	// The two chat prefixes read when the view loads (team, all).
	const std::u16string& GetChatPrefix(bool aTeamFlag) const { return aTeamFlag ? myChatToTeamPrefix : myChatToAllPrefix; }
	// The vote handler the vote events reach.
	TVNP_VoteHandler& GetVoteHandler() const { return *myVoteHandler; }
	// The object-state manager's supply of client units; explosions near
	// units reach it through OnExplosion.
	PLP_UnitStateFeed& GetUnitStateFeed() { return myUnitStateFeed; }
	// The local player's mission objectives.
	const PLP_Objectives& GetObjectives() const { return myObjectives; }
	// The objective browser chooses the current objective.
	PLP_Objectives& GetObjectives() { return myObjectives; }
	// The minimap's markers (the minimap screen's list until that screen
	// exists): updated and drawn each frame.
	PLP_MapMarkerList& GetMapMarkers() { return myMapMarkers; }
	// --- The game modes' client objects (gamemodes/) ---
	// The client game mode (made by the loading; null before) and the
	// command points with their perimeter points (null outside a match).
	// The command point and game-mode events act on them; RefreshModeContext
	// gives them the local team and the view's state before they do.
	TVNP_GameMode* GetClientGameMode() const { return myClientGameMode.get(); }
	// The game end screen of a network match (null: none made).
	PLP_GameEndGuiHandler* GetGameEndScreen() const { return myGameEndScreen; }
	TVNP_CommandPointContainer* GetClientCommandPoints() const { return myClientCommandPoints.get(); }
	// Every command point shows its owner's big flag (aFlag) or its small
	// one; nothing without a match's command points.
	void RefreshCommandPoints(bool aFlag);
	// The deployment zones the client shows (its own zone manager; the
	// view's deployment-zone events act on it, never on the match's).
	TVNP_DeploymentZoneManager* GetClientZones() const { return myClientZones.get(); }
	// The tactical aids' markers (the UI handler's until it exists): the
	// SupportThingMarker events add them, each frame updates them.
	TVNP_SupportMarkerContainer* GetSupportMarkers() const { return mySupportMarkers.get(); }
	void RefreshModeContext();
	// A short-lived minimap marker that grows and fades between its start and
	// end size and alpha (0..1) over aDuration seconds.
	void AddTimedMarker(const char* anIcon, f32 anX, f32 aZ, f32 aStartSize, f32 aStartAlpha, f32 anEndSize, f32 anEndAlpha,
		f32 aDuration);
	const TVNP_TimedMarkerList* GetTimedMarkers() const { return myTimedMarkers.get(); }
	// The fortification zones of the perimeter points (null until the loading).
	TVNP_CNMH_Container* GetFortifications() const { return myFortifications.get(); }
	// --- end of the game modes' client objects ---
	// The round times the game reported.
	const PLP_CommandPoints& GetCommandPoints() const { return myCommandPoints; }
	// The client command point (or perimeter point, through the command
	// point that holds it) of that name hash, null when there is none.
	TVNP_CommandPoint* FindCommandPoint(s32 aName) const;
	TVNP_PerimeterPoint* FindPerimeterPoint(s32 aName) const;
	// Removes the minimap marker of a deployment zone (its name's hash).
	void RemoveZoneMarker(const char* aZoneName);
	// Game-mode values, scores, requests, tick speed and balance factor.
	const PLP_GameModeData& GetGameModeData() const { return myGameModeData; }
	f32 GetBalanceFactor() const { return myGameModeData.GetBalanceFactor(); }
	// The own team's copy of the line-of-sight set.
	const PLCO_BitArray& GetTeamLOSSet() const { return myTeamLOSSet; }
	const std::vector<s32>& GetCaptureFlashes() const { return myCaptureFlashes; }
	u32 GetRequestFlashes() const { return myRequestFlashes; }
	// Reinforcements: the spawner may deploy (available, enabled, drop zone
	// set); the drop on its way to each player slot; the drop ship's clock
	// (ready time, half the round trip) and away flag; the drop zones set;
	// the units of the last drop; the size of the last drop ship.
	bool CanSpawn() const;
	void SetDropShipAwayFlag(bool aFlag) { myDropShipAwayFlag = aFlag; }
	bool IsDropShipAway() const { return myDropShipAwayFlag; }
	const PLP_DropRecord& GetDropRecord(u8 aSlot) const { return myDropRecords[aSlot < 16 ? aSlot : 0]; }
	const f32* GetDropShipClock() const { return myDropShipClock; }
	s32 GetLastDropShipSize() const { return myLastDropShipSize; }
	const std::vector<u16>& GetLastSpawnedUnits() const { return myLastSpawnedUnits; }
	const PLP_ResupplyMarkers& GetResupplyMarkers() const { return myResupplyMarkers; }
	u32 GetResupplyVoiceFeedbacks() const { return myResupplyVoiceFeedbacks; }
	// The tactical-aid taunts and gift notices shown, in order.
	const std::vector<std::u16string>& GetTacticalAidMessages() const { return myTacticalAidMessages; }
	// The announcer; a unit of the local player lost is announced at most
	// once every 10 seconds.
	PLP_GeneralFeedback& GetGeneralFeedback() const { return *myGeneralFeedback; }
	void OnOwnUnitKilled(const PLP_Unit& aUnit);
	// The ground height at a point (terrain or object tops).
	static f32 GetGroundHeight(f32 anX, f32 aZ);
	// The game events screen's message of an objective that changed, and
	// the objective browser's rebuild.
	void ShowObjectiveEvent(const PLP_Objectives::Objective& anObjective);
	void OnObjectiveRemoved(u32 aHash);
	// Fades and blurs the world behind an information screen through the
	// renderer's pause picture ("myObjectiveGuiInfo"'s fades), the world
	// still drawn in aWidget's rectangle; without a widget the picture
	// covers the whole screen. False without the pause picture, or when it
	// does not start.
	bool StartGuiFocusBlur(const QG_Widget* aWidget);
	void UnitStateFeedExplosion(const QC_Vector3f& aPosition, f32 aRadius)
	{
		myUnitStateFeed.OnExplosion(myUnitTable.get(), aPosition, aRadius);
	}

	// How often each operation arrived.
	u32 GetArrivals(u32 aSlot) const { return aSlot < PLP_EventTable::NUM_OPERATIONS ? myArrivals[aSlot] : 0; }
	const PLP_DemoRecorder& GetDemoRecorder() const { return myDemoRecorder; }
	PLP_DemoRecorder& GetDemoRecorder() { return myDemoRecorder; }
	// The replay file a replay view plays (empty otherwise); the replay
	// control bar reads its length.
	void SetReplayFileName(const std::string& aFileName) { myReplayFileName = aFileName; }
	const std::string& GetReplayFileName() const { return myReplayFileName; }
	// The mission screens (null before the screen set-up).
	PLP_ObjectiveBrowserHandler* GetObjectiveBrowser() const { return myObjectiveBrowser; }
	TVNP_SaveReplayHandler* GetSaveReplayScreen() const { return mySaveReplayScreen; }
	TVNP_SaveGameHandler* GetSaveGameScreen() const { return mySaveGameScreen; }
	const PLP_ClientScriptLink& GetClientScriptHost() const { return myClientScriptHost; }
	PLP_ClientScriptLink& GetClientScriptHost() { return myClientScriptHost; }

	// The texts of a shutdown warning: the localised member and the number
	// it is formatted with (seconds below 61, else whole minutes rounded).
	static const char* GetShutdownWarningText(u32 aNumSeconds, u32& aValue);
	// The localised member of a system message code and argument; null for
	// code 0 (the text argument itself) and for an unknown code (empty).
	static const char* GetSystemMessageText(u8 aMessageCode, s32 anArgument);

	// The game-event interface, in slot order.
	/*   1 */ bool PlayerJoinedTeam(u8 aSlot, s32 aTeam, s32 aNumRemainingChanges) override;
	/*   2 */ bool SpectatorJoinedTeam(u8 aSlot, s32 aTeam, u8 aSpectatorLos) override;
	/*   3 */ bool IsSpectator() override;
	/*   4 */ bool SetSpectator(bool aSpectatorFlag) override;
	/*   5 */ bool SetSpectatorMode(s32 aMode) override;
	/*   6 */ s32 GetSpectatorMode() override;
	/*   7 */ bool SendMatchReadyCheck() override;
	/*   8 */ bool MatchStarting(f32 anElapsedTime) override;
	/*   9 */ bool SetPlayerReady(u8 aSlot) override;
	/*  10 */ bool MakeVote(u8 aSlot, s32 aVote, u32 aValueUInt, s32 aValueInt, f32 aValueFloat, const char* aValueString) override;
	/*  11 */ bool VoteEnded(s32 aVote, u32 aValueUInt, s32 aValueInt, f32 aValueFloat, const char* aValueString, bool aResultFlag) override;
	/*  12 */ bool Vote(u8 aSlot, bool aVoteYesFlag) override;
	/*  13 */ bool ChangeAP(s32 anAmount) override;
	/*  14 */ bool ChangeHonors(f32 aDelta) override;
	/*  15 */ bool ChangeRegrowth(s32 anAmount) override;
	/*  16 */ bool AddApRegrowth(s32 anAmount) override;
	/*  17 */ bool SetAP(s32 anAmount, s32 aRegrowth, f32 aHonors) override;
	/*  18 */ bool SetMaxAP(s32 aMaxAP) override;
	/*  19 */ bool SetCurrentAP(s32 anAmount) override;
	/*  20 */ bool SetAPPenalty(s32 aPenalty, bool anApplyFlag) override;
	/*  21 */ bool EnableSpecialAbility(u16 aUnitId, s32 aSpecialAbilityId) override;
	/*  22 */ bool DisableSpecialAbilities(u16 aUnitId, bool aDisableFlag) override;
	/*  23 */ bool ResetSpecialAbility(u16 aUnitId, s32 aSpecialAbilityId, f32 aCooldownLeft) override;
	/*  24 */ bool SpecialAbilityStartProcessing(u16 aUnitId, s32 aSpecialAbilityId, f32 aMaxTime) override;
	/*  25 */ bool SpecialAbilityPending(u16 aUnitId, s32 aSpecialAbilityId) override;
	/*  26 */ bool PlayerError(const char* aMessage) override;
	/*  27 */ bool UpdateLOS(const PLCO_BitArray& aLOSSet) override;
	/*  28 */ bool PlayerEntersGame(u8 aSlot, const PLCO_PlayerInfo& aRecord) override;
	/*  29 */ bool PlayerLeavesGame(u8 aSlot, f32 anElapsedMissionTime) override;
	/*  30 */ bool PlayerReceiveChat(const PLCO_PlayerInfo* aSender, const char16_t* aMessage, bool aTeamChatFlag) override;
	/*  31 */ bool PlayerReceiveChatPrivate(const PLCO_PlayerInfo* aSender, const char16_t* aMessage) override;
	/*  32 */ bool RequestStartingUnits() override;
	/*  33 */ bool BlinkUnit(u16 aUnit, bool aBlinkOnOffFlag, f32 aBlinkTime, f32 aBlinkFreq) override;
	/*  34 */ bool ResumeDispand(u16 aUnit) override;
	/*  35 */ bool ProjectileStraightCreate(u32 anId, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16 aShooter, u16 aUnit) override;
	/*  36 */ bool ProjectileBallisticCreate(u32 anId, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16 aShooter, u16 aUnit) override;
	/*  37 */ bool ProjectileHomingUnitCreate(u32 anId, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16 aShooter, f32 aTrackFactor, u16 aTarget, u16 aUnit) override;
	/*  38 */ bool ProjectileHomingTargetCreate(u32 anId, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16 aShooter, f32 aTrackFactor, f32 aTargetX, f32 aTargetY, f32 aTargetZ, u16 aUnit) override;
	/*  39 */ bool ProjectileStraightSupportCreate(u32 anId, s32 aSupportThing, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u32 anUpgradeLevel) override;
	/*  40 */ bool ProjectileBallisticSupportCreate(u32 anId, s32 aSupportThing, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u32 anUpgradeLevel) override;
	/*  41 */ bool ProjectileHomingSupportCreate_Position(u32 aProjectile, s32 aSupportThing, f32 aSourceX, f32 aSourceY, f32 aSourceZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, f32 aTrackFactor, f32 aTargetX, f32 aTargetY, f32 aTargetZ, u32 anUpgradeLevel) override;
	/*  42 */ bool ProjectileHomingSupportCreate_Unit(u32 aProjectile, s32 aSupportThing, f32 aSourceX, f32 aSourceY, f32 aSourceZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, f32 aTrackFactor, u16 aUnit, u32 anUpgradeLevel) override;
	/*  43 */ bool DestroyAllProjectiles() override;
	/*  44 */ bool CreateGenericModelFromScript(const char* aModelFile, f32 aX, f32 aY, f32 aZ, f32 aTimeToLive, f32 aDirectionX, f32 aDirectionY, f32 aDirectionZ, const char* aSoundSource, const char* aSplineFile, s32 anId) override;
	/*  45 */ bool DeleteGenericModel(s32 anId) override;
	/*  46 */ bool AntiProjectile(u32 aProjectile) override;
	/*  47 */ bool AddCommandPoint(s32 aName, const char* aDefinition, f32 aX, f32 aY, f32 aZ, s32 aTeam, bool anIsCapturableFlag) override;
	/*  48 */ bool AddPerimeterPoint(s32 aName, s32 aParent, f32 aX, f32 aY, f32 aZ, f32 aRadius, s32 aTeam) override;
	/*  49 */ bool SetCommandPointCapturable(s32 aName, bool aCapturableFlag) override;
	/*  50 */ bool SetCommandPointOwner(s32 aName, s32 aTeam) override;
	/*  51 */ bool SetPerimeterPointOwner(s32 aName, s32 aTeam) override;
	/*  52 */ bool SetCommandPointActive(s32 aName, bool anActiveFlag) override;
	/*  53 */ bool SetRoundInfo(u32 aRound1Count, const f32* someRound1Times, u32 aRound2Count, const f32* someRound2Times) override;
	/*  54 */ bool AddCNMH_Zone(s32 aCommandPointName, s32 aCNMH_ZoneId, s32 aCNMH_Level) override;
	/*  55 */ bool StartCNMH_Timer(s32 aZoneIndex, s32 aDropIndex) override;
	/*  56 */ bool StartCNMH_Arrival(s32 aZoneIndex, s32 aDropIndex) override;
	/*  57 */ bool StartCNMH_Delivery(s32 aZoneIndex, s32 aDropIndex) override;
	/*  58 */ bool AbortCNMH(s32 aZoneIndex, s32 aDropIndex) override;
	/*  59 */ bool UpdateCNMH_BuildPercentage(s32 aZoneIndex, s8 aPercentage, bool aContributingFlag) override;
	/*  60 */ bool AddOffensiveFortificationPoint(f32 aX, f32 aY, f32 aZ, s32 anId, s32 anOffensiveId) override;
	/*  61 */ bool OffensiveFortificationSetOwner(s32 aZoneIndex, u8 aPlayer) override;
	/*  62 */ bool PlayerChooseRole(f32 aTime) override;
	/*  63 */ bool PlayerSetRole(u8 aSlot, s32 aRoleId) override;
	/*  64 */ bool PlayerSetESLFreeRole(u8 aSlot, bool aFreeRoleFlag) override;
	/*  65 */ bool BuildingCreate(s32 aName, s32 aTypeName, f32 aMinX, f32 aMinY, f32 aMinZ, f32 aMaxX, f32 aMaxY, f32 aMaxZ, s32 aRep, s32 aState, s32 aHealth, u32 aMaterial) override;
	/*  66 */ bool BuildingDamaged(s32 aName, s32 aHealth, s32 aState, bool aFlag) override;
	/*  67 */ bool BuildingSetSlotState(s32 aBuildingName, s32 aRealSlotId, bool aWillOccupySlotFlag, u16 aUnit) override;
	/*  68 */ bool PropDamaged(s32 aName, s32 aState, bool aCreateDeathEffectFlag) override;
	/*  69 */ bool RepairablePropDamaged(s32 aName, s32 aState, s32 aHealth, s32 aFaction, bool aCreateDeathEffectFlag) override;
	/*  70 */ bool OnInitialPhaseEnd(u8 aValue) override;
	/*  71 */ bool DeployableCreate(s32 aName, u8 aPlayer, s32 aTypeName, f32 aX, f32 aY, f32 aZ, f32 aHeading, s32 aHealth) override;
	/*  72 */ bool DeployableDamaged(s32 aName, s32 aHealth) override;
	/*  73 */ bool SpawnExplosion(f32 aX, f32 aY, f32 aZ, f32 aRadius, f32 aStrength, f32 anExplosionForce, f32 aForestDestroyRadius) override;
	/*  74 */ bool SpawnExplosionWithCrater(f32 aX, f32 aY, f32 aZ, f32 aRadius, f32 aStrength, f32 anExplosionForce, f32 aForestDestroyRadius, u16 aCraterHitEffectIndex) override;
	/*  75 */ bool UnitCreate(u32 aPersistenceKey, u8 aPlayer, s32 aTeam, u16 aUnit, s32 aType, f32 aX, f32 aY, f32 aZ, f32 aHeading, s32 aCurrentHealth, s32 aCurrentFireBehaviour, f32 aCurrentExperience, u8 aNumShooters, s32 aSquadId, s32 aFortificationId, u8 aDirectFirePlayerSlot, bool anIsReplacementUnitFlag, s32 aSpawnSource) override;
	/*  76 */ bool UnitRemove(u16 aUnit, bool anIsToBeReplacedBySpecialistFlag) override;
	/*  77 */ bool UnitDestroy(u16 aUnit, u16 aKiller, u32 aKillerExperience, f32 aHitDirectionX, f32 aHitDirectionY, f32 aHitDirectionZ, f32 anExplosionForce) override;
	/*  78 */ bool StartUnitFrames() override;
	/*  79 */ bool UnitFrame(u16 aUnit, f32 aX, f32 aY, f32 aZ, u8 aPackedHeading, u8 aPackedSpeed, u8 aStateFlags, u16 aTargetUnit,
		f32 aLookHeading, f32 aLookPitch, f32 aRoll, u8 aShooterCount, const PLCO_AimRecord* someAimRecords) override;
	/*  80 */ bool UnitHealth(u16 aUnit, s32 aHealth, u8 aDirection) override;
	/*  81 */ bool UnitSetOwner(u16 aUnit, u8 aPlayer) override;
	/*  82 */ bool UnitSetTeam(u16 aUnit, s32 aTeam) override;
	/*  83 */ bool UnitSetImmovable(u16 aUnit, bool anImmovableFlag) override;
	/*  84 */ bool SetState_Unit(u16 aUnit, s32 aStateName, f32 aTransitionTime) override;
	/*  85 */ bool AddToPlayerList(u32 aValue) override;
	/*  86 */ bool RemoveFromPlayerList(u32 aValue) override;
	/*  87 */ bool DivizizarLongMove(u16 aMover, f32 aX, f32 aZ) override;
	/*  88 */ bool SendTATaunt(u8 aPlayerFrom, u8 aPlayerTaunted, u32 aTAId, u32 aSupportUpgradeLevel) override;
	/*  89 */ bool SetDirectControlMode(u8 aSlot, u16 aUnit, bool anOnFlag) override;
	/*  90 */ bool DirectControlReset(u16 aUnit) override;
	/*  91 */ bool DirectControlSwitched(u8 aSlot, u16 aUnit) override;
	/*  92 */ bool Reserved92(u16 aUnit) override;
	/*  93 */ bool AddLOSArea(s32 anAreaId, s32 aTeam, f32 aX, f32 aZ, f32 aRadius, f32 aTargetX, f32 aTargetZ, f32 aTargetRadius, s32 aKind, f32 aTimeToDie) override;
	/*  94 */ bool SetLOSAreaTimeToDie(s32 anAreaId, f32 aTimeToDie) override;
	/*  95 */ bool ClearOrderQueue(u16 aUnit) override;
	/*  96 */ bool MoverIsMoving(u16 aMover, f32 aX, f32 aY, f32 aZ, f32 aHeading, bool anAdvanceVisibleQueueFlag) override;
	/*  97 */ bool MoverCantMove(u16 aMover, f32 aX, f32 aY, f32 aZ, f32 aHeading) override;
	/*  98 */ bool MoverIsFollowing(u16 aMover, u16 aUnit) override;
	/*  99 */ bool MoverCantFollow(u16 aMover, u16 aUnit) override;
	/* 100 */ bool MoverHalted(u16 aMover) override;
	/* 101 */ bool UnitStopped(u16 aUnit) override;
	/* 102 */ bool UnitCantStop(u16 aUnit) override;
	/* 103 */ bool MoverQueued(u16 aMover, f32 aX, f32 aY, f32 aZ, f32 aHeading, f32 aSpeed) override;
	/* 104 */ bool ShooterIsAttacking_UnitList(u16 aShooter, u8 aCount, const u16* someTargets) override;
	/* 105 */ bool ShooterIsAttacking_Unit(u16 aShooter, u16 aTargetUnit) override;
	/* 106 */ bool ShooterIsAttacking_Pos(u16 aShooter, f32 aX, f32 aY, f32 aZ) override;
	/* 107 */ bool ShooterCantAttack_UnitList(u16 aShooter, u8 aCount, const u16* someTargets) override;
	/* 108 */ bool ShooterCantAttack_Unit(u16 aShooter, u16 aTargetUnit) override;
	/* 109 */ bool ShooterCantAttack_Pos(u16 aShooter, f32 aX, f32 aY, f32 aZ) override;
	/* 110 */ bool ShooterAcquiredTarget(u16 aShooter, u16 aTargetUnit) override;
	/* 111 */ bool SwitchShooter(u16 aUnit, u8 aShooterNumber) override;
	/* 112 */ bool ShooterQueuedAttack(u16 aShooter, f32 aX, f32 aY, f32 aZ) override;
	/* 113 */ bool SpawnerSetPayload(u16 aSpawner) override;
	/* 114 */ bool SpawnerCantSetPayload(u16 aSpawner) override;
	/* 115 */ bool ContainerWillLoad(u16 aContainer, u16 aSquadId, f32 aX, f32 aY, f32 aZ) override;
	/* 116 */ bool ContainerCantLoad(u16 aContainer, u16 aContainable) override;
	/* 117 */ bool ContainerCantUnload(u16 aContainer, u16 aContainable) override;
	/* 118 */ bool ContainerCantUnloadAll(u16 aContainer) override;
	/* 119 */ bool UnitWillLoadQueued(u16 aUnit, u16 aContainer) override;
	/* 120 */ bool ContainerWillUnloadAllQueued(u16 aContainer) override;
	/* 121 */ bool ResidentWillEnterBuilding(u16 aResident, s32 aBuilding, f32 anEnterX, f32 anEnterY, f32 anEnterZ) override;
	/* 122 */ bool ResidentCantEnterBuilding(u16 aResident, s32 aBuilding) override;
	/* 123 */ bool ResidentWillEnterBuildingQueued(u16 aResident, s32 aBuilding) override;
	/* 124 */ bool BlowerBlew(u16 aBlower) override;
	/* 125 */ bool RepairerWillRepair(u16 aRepairer, u16 aUnitToRepair) override;
	/* 126 */ bool RepairerWillRepairQueued(u16 aRepairer, u16 aUnitToRepair) override;
	/* 127 */ bool RepairerCantRepair(u16 aRepairer, u16 aUnitToRepair) override;
	/* 128 */ bool BridgeLayerWillLayBridge(u16 aUnit, f32 aHeading, f32 aX, f32 aY, f32 aZ) override;
	/* 129 */ bool BridgeLayerCantLayBridge(u16 aUnit) override;
	/* 130 */ bool BridgeLayerQueued(u16 aUnit) override;
	/* 131 */ bool BridgeLayerWillRemoveBridge(u16 aUnit) override;
	/* 132 */ bool BridgeLayerCantRemoveBridge(u16 aUnit) override;
	/* 133 */ bool BridgeLayerIsBridge(u16 aUnit) override;
	/* 134 */ bool UnitSetFireBehaviour(u16 aUnit, s32 aFireBehaviour) override;
	/* 135 */ bool UnitSetMaxSpeedModifier(u16 aUnit, f32 aModifier) override;
	/* 136 */ bool SupportThingUsed(u32 anId, f32 aX, f32 aY, f32 aZ, bool aFlag) override;
	/* 137 */ bool SupportThingReady(u32 anId) override;
	/* 138 */ bool SupportThingNotUsed(u32 anId) override;
	/* 139 */ bool SupportThingSpawned(u32 anId, f32 aX, f32 aY, f32 aZ, u32 anUpgradeLevel, s32 aTeam, f32 aDirectionX, f32 aDirectionY, f32 aDirectionZ, bool aNoFeedbackFlag) override;
	/* 140 */ bool SupportThingSpawnedDelayed(u32 anId, f32 aX, f32 aY, f32 aZ, u32 anUpgradeLevel, s32 aTeam, f32 aDirectionX, f32 aDirectionY, f32 aDirectionZ, f32 aTimeSinceCreation) override;
	/* 141 */ bool DeleteSupportMarkerByName(u32 aName) override;
	/* 142 */ bool SupportThingFeedback(u32 anId, s32 aTeam) override;
	/* 143 */ bool SupportThingMarker(u32 anEventId, u32 anId, f32 aX, f32 aY, f32 aZ, u32 anUpgradeLevel, s32 aTeam, f32 aDirectionX, f32 aDirectionY, f32 aDirectionZ, f32 aTime) override;
	/* 144 */ bool SupportThingMarkerStopped(u32 anEventId) override;
	/* 145 */ bool SupportMarkerSuccess(u32 anEventId, u32 anId) override;
	/* 146 */ bool SupportThingReadyTime(u32 anId, f32 aTime) override;
	/* 147 */ bool ResupplyBegin(u8 aPlayerId, u16 aSquadId, f32 aX, f32 aY, f32 aZ) override;
	/* 148 */ bool ResupplyReady(u16 aSquadId) override;
	/* 149 */ bool ResupplyCanceled(u8 aPlayerId, u16 aSquadId) override;
	/* 150 */ bool ResupplyFinished(u16 aSquadId) override;
	/* 151 */ bool MapSignal(u8 aPlayer, f32 aX, f32 aY, f32 aZ) override;
	/* 152 */ bool SetWeatherEffect(const char* aWeatherType) override;
	/* 153 */ bool ShowSystemMessage(u8 aMessageCode, s32 anArgument, bool anIsPopupFlag, const char16_t* aTextArgument) override;
	/* 154 */ bool ShowMessageBox(s32 aHashedMessageBoxId, s32 aMsgId, s32 aUnitId, f32 aWorldX, f32 aWorldY, f32 aWorldZ, bool aBlinkFlag) override;
	/* 155 */ bool HideMessageBox(f32 aFadeTime) override;
	/* 156 */ bool PurgeMessageBoxQueue() override;
	/* 157 */ bool ShowPlayerGiveTANotification(u8 aFromSlot, u8 aToSlot, u16 aNumTA) override;
	/* 158 */ bool PlayerShowTimedMessageBox2(const char* aTextName, f32 aTime, s32 aValue) override;
	/* 159 */ bool PlayerShowAutomaticMessageBox2(const char* aTextName, s32 aValue) override;
	/* 160 */ bool PlayerShowButtonMessageBox2(const char* aTextName, s32 aValue) override;
	/* 161 */ bool PlayerPurgeMessageQueue2() override;
	/* 162 */ bool PlayerFlashWidget(const char* aWidgetName, f32 aTime, u32 aColour) override;
	/* 163 */ bool PlayerSetWidgetStatus(const char* aWidgetName, s32 aStatus) override;
	/* 164 */ bool ClientPythonCommand(const char* aFunctionName, const char* anArguments) override;
	/* 165 */ bool UpdateBalanceFactor(f32 aFactor) override;
	/* 166 */ bool UpdateTickSpeed(s32 aTickSpeed) override;
	/* 167 */ bool AddAIUnitObjective(u16 aUnitId, s32 anObjective) override;
	/* 168 */ bool CreateCloud(u32 aType, f32 aX, f32 aY, f32 aZ, f32 aHeading, f32 aTimeToLive, s32 aTeam) override;
	/* 169 */ bool TeamWins(s32 aTeam, u8 aType) override;
	/* 170 */ bool StatsReported() override;
	/* 171 */ bool SetScore(u8 aPos, s32 aPlayerScore) override;
	/* 172 */ bool SetScoreAtGameEnd(u8 aPos, s32 aRoleId, s32 aTotalScore, u32 aCapturingScore, u32 aFortificationScore, u32 aTransportationScore, u32 aRepairScore, u32 aBridgeLayingScore, u32 aUnitDamageScore, u32 aTacticalAidScore, u32 aScoreRole0, u32 aScoreRole1, u32 aScoreRole2, u32 aScoreRole3) override;
	/* 173 */ bool SetExperienceLevel(u16 aUnit, u8 aLevel) override;
	/* 174 */ bool SpawnerAvailable(bool aNextDropAvailableFlag) override;
	/* 175 */ bool SpawnerDeployed(u8 aPlayerId, s32 aTeam, f32 aX, f32 aY, f32 aZ, f32 aDirectionX, f32 aDirectionY, f32 aDirectionZ, u32 aPayloadCount, const u32* somePayloadTypes, f32 aTimeToDeployment, u32 aValue) override;
	/* 176 */ bool SpawnerSetPosition(f32 aX, f32 aY, f32 aZ, u8 aPlayerId) override;
	/* 177 */ bool RemoveAllSpawners() override;
	/* 178 */ bool SpawnerSpawning() override;
	/* 179 */ bool SpawnerSpawningDone(u32 aCount, const u16* someUnitIds) override;
	/* 180 */ bool SetGameModeData_Int(u8 aDataType, s32 aValue) override;
	/* 181 */ bool SetGameModeData_Float(u8 aDataType, f32 aValue) override;
	/* 182 */ bool SetUnitPrisoner(u32 aUnit, bool aPrisonerFlag) override;
	/* 183 */ bool StartGameLogic() override;
	/* 184 */ bool StartGameTime() override;
	/* 185 */ bool AddDeployementZone(const char* aZoneName) override;
	/* 186 */ bool RemoveDeployementZone(const char* aZoneName) override;
	/* 187 */ bool AddDeployementZoneToTeam(const char* aZoneName, s32 aTeam) override;
	/* 188 */ bool RemoveDeploymentZoneFromTeam(const char* aZoneName, s32 aTeam) override;
	/* 189 */ bool SetPauseState(bool aPausedFlag) override;
	/* 190 */ bool StatusCheck() override;
	/* 191 */ bool CreateUnitRelation(u8 aType, u16 aFirstUnit, u16 aSecondUnit) override;
	/* 192 */ bool DestroyUnitRelations_Unit(u16 aUnit) override;
	/* 193 */ bool DestroyUnitRelations(u8 aType, u16 aFirstUnit, u16 aSecondUnit) override;
	/* 194 */ bool CreateBuildingRelation(u8 aType, u16 aUnit, s32 aBuilding) override;
	/* 195 */ bool DestroyBuildingRelations_Unit(u16 aUnit) override;
	/* 196 */ bool DestroyBuildingRelations(u8 aType, u16 aUnit, s32 aBuilding) override;
	/* 197 */ bool Reserved197() override;
	/* 198 */ bool Error() override;
	/* 199 */ void ShutdownImminentWarning(u32 aNumSeconds) override;
	/* 200 */ void TeamRelay00(u32 aValue) override;
	/* 201 */ void TeamRelay01(u32 aValue) override;
	/* 202 */ void TeamRelay02(u32 aValue) override;
	/* 203 */ void TeamRelay03(u32 aValue) override;
	/* 204 */ void TeamRelay04(u32 aValue) override;
	/* 205 */ void TeamRelay05(u32 aValue) override;
	/* 206 */ void TeamRelay06(u32 aValue) override;
	/* 207 */ void TeamRelay07(u32 aValue) override;
	/* 208 */ void TeamRelay08(u32 aValue0, u32 aValue1, u32 aValue2) override;
	/* 209 */ void TeamRelay09(u32 aValue0, u32 aValue1, u32 aValue2) override;
	/* 210 */ void TeamRelay10(u32 aValue0, u32 aValue1, u32 aValue2) override;
	/* 211 */ void TeamRelay11(u32 aValue) override;
	/* 212 */ void TeamRelay12(u32 aValue) override;
	/* 213 */ void TeamRelay13(u32 aValue) override;
	/* 214 */ void TeamRelay14(u32 aValue) override;
	/* 215 */ void TeamRelay15(u32 aValue) override;
	/* 216 */ void TeamRelay16(u32 aValue) override;
	/* 217 */ void Reserved217() override;
	/* 218 */ bool SpeedTreeStateChange(u8 aForestIndex, u16 aTreeIndexInForest, s16 aHeading, u8 aChangeFlags, u8 anExtraInfo) override;
	/* 219 */ bool NukeGroundEffectBeforeJoin(f32 aX, f32 aY, f32 aZ, f32 anInnerRadius, f32 anOuterRadius, s32 aHitEffectIndex, s32 aCraterBrushIndex) override;
	/* 220 */ bool SetQrbState(const char* aModelName, const char* aStateName) override;
	/* 221 */ bool ShowMinimapIcon(const char* anIconName, f32 aX, f32 aY, f32 aZ, f32 aValue0, f32 aValue1, f32 aValue2) override;
	/* 222 */ bool SetCameraFromScript(f32 aX, f32 aY, f32 aZ, f32 aLookAtX, f32 aLookAtY, f32 aLookAtZ) override;
	/* 223 */ bool SetCameraSplineFromFileFromScript(const char* aFileName, s32 aSplineType, f32 aValue0, f32 aValue1, f32 aX, f32 aY, f32 aZ, f32 aSecondX, f32 aSecondY, f32 aSecondZ) override;
	/* 224 */ bool SetObjective(u32 anObjectiveHashName, u32 aTotalObjectiveCount, bool aHasNoPosFlag, s32 anOptionalVisualisationUnitId, f32 aX, f32 aY, f32 aZ, s32 anObjectiveState, s32 anObjectiveType) override;
	/* 225 */ bool UpdateObjective(u32 anObjectiveHashName, u32 aNewObjectiveHashName, u32 anObjectiveCounter, bool aHasNoPosFlag, s32 anOptionalVisualisationUnitId, f32 aX, f32 aY, f32 aZ, s32 anObjectiveType) override;
	/* 226 */ bool AddSubObjectiveMarker(u32 anObjectiveHashName, s32 anOptionalVisualisationUnitId, f32 aX, f32 aY, f32 aZ) override;
	/* 227 */ bool RemoveSubObjectiveMarker(u32 anObjectiveHashName, s32 aSubObjectiveId, bool anIsUnitPosFlag) override;
	/* 228 */ bool ShowTimer(u8 aTimer, const char* aLocTextIdentifier, f32 aTime) override;
	/* 229 */ bool AddSupportWeapons(u32 aSupportWeaponId) override;
	/* 230 */ bool RemoveSupportWeapons(u32 aSupportWeaponId) override;
	/* 231 */ bool ClearSupportWeapons() override;
	/* 232 */ bool CutPathingHull(const TVNO_Hull& aHull, s32 aPathType) override;
	/* 233 */ bool AddPathingHull(const TVNO_Hull& aHull, s32 aPathType) override;
	/* 234 */ bool BurnForest(f32 aX, f32 aY, f32 aZ, f32 aRadius) override;
	/* 235 */ bool Reserved235() override;
	/* 236 */ bool SetDestructionCell(s32 aCellIndex, f32 aDestruction) override;
	/* 237 */ bool ClearMapCycle() override;
	/* 238 */ bool AddToMapCycle(u32 aMapIdLow, u32 aMapIdHigh) override;
	/* 239 */ bool RemoveAllWarfilters() override;
	/* 240 */ void SetCoreSystemState(u8 aSystem, s32 aState) override;
	/* 241 */ void StartGameFadeIn(f32 aFadeTime) override;
	/* 242 */ void EnableSpawner(bool anEnabledFlag) override;
	/* 243 */ bool AddScriptEvent(s32 aScriptEventName, s32 anInstanceName) override;
	/* 244 */ bool RequestSent(u32 aRequestType, u32 anId, u8 aCreator, f32 aTimeToLive, s32 anOptionalUnitId, f32 anOptionalX, f32 anOptionalZ, u32 anOptionalTacAidName, const char16_t* anOptionalString) override;
	/* 245 */ bool RequestAccepted(u32 anId, u8 aPlayer) override;
	/* 246 */ void FreezePresentation(bool aFrozenFlag) override;
	/* 247 */ void OwnRoleChanged() override;
	/* 248 */ bool SetPlayerLANName(u8 aSlot, const char16_t* aName) override;
	/* 249 */ void Reserved249(u32 aValue0, u32 aValue1, u32 aValue2) override;
	/* 250 */ void Reserved250(u32 aValue0, u32 aValue1) override;
	/* 251 */ void Reserved251(u32 aValue) override;
	/* 252 */ bool SetShooterNumRounds(u16 aUnitId, u16 aShooterIndex, u16 aNumRounds) override;
	/* 253 */ bool SetShooterAmmoType(u16 aUnitId, u16 aShooterIndex, u32 anAmmoName) override;
	/* 254 */ bool PropagatePCC(u32 anId, u32 aSequence, u8 aType, const char* aLocation) override;
	/* 255 */ bool SaveClientStateForUnit(u16 aUnitId) override;
	/* 256 */ bool RestoreClientStateForUnit(u16 anOldUnitId, u16 aNewUnitId) override;
	/* 257 */ bool BotModeChanged(u32 aNewMode) override;
	/* 258 */ bool SetServerAdmin(u8 aSlot, bool anAdminFlag) override;
	/* 259 */ void SetPresetTeams(const TVNO_PresetTeamInfo& aPresetTeams) override;
	/* 260 */ void UpdateRankBalanceValues(u32 aCount, const f32* someRankValues) override;
	/* 261 */ void UpdateRankBalanceInfo(f32 aMinPenaltyFraction, f32 aMaxPenaltyFraction, s32 aPenaltyStep, f32 aRankDiffMinThreshold, f32 aRankDiffMaxThreshold) override;
	/* 262 */ bool Reserved262(u32 aValue0, u32 aValue1, u32 aValue2) override;
	/* 263 */ void SetMinimapSelectFlag(bool aFlag) override;
	/* 264 */ void SetOrderPaletteSelectFlag(bool aFlag) override;
	/* 265 */ void SetUIHandlerOption(bool aFlag) override;
	/* 266 */ void ResetUIHandlerOption() override;

	bool NeedsPathingUpdates() const override { return myOwnNavMeshFlag; }
	// A script's switches of disbanding and of the fire behaviour: kept by
	// the unit selection (nothing before it is made).
	void EnableDisbandUnit(bool anEnabledFlag) override;
	void EnableHoldFire(bool anEnabledFlag) override;
	// The script model's bone sound (PLP_EffectContainer::BindSoundToGenericModel).
	bool BindGenericModelSoundToBone(s32 anId, const char* aSoundName, const char* aBoneName) override;

private:
	friend class PLP_PlayerTestAccess;

	// Loading and frame (PLP_PlayerInit.cpp, PLP_PlayerFrame.cpp).
	// Appends aName to the call record when one is set.
	static void PrivRecordCall(const char* aName);
	// Records the step aName: false when a test made it fail.
	bool PrivCall(const char* aName);
	// The UI handler over the GUI manager (none without one); false when it
	// cannot be made. Its frame steps, each nothing without a handler.
	[[nodiscard]] bool PrivCreateUIHandler();
	void PrivDestroyUIHandler();
	void PrivUIHandlerInput();
	[[nodiscard]] bool PrivUpdateUIHandler();
	void PrivRenderUIHandler();
	// The match has ended (a winner is known): the end layout, once.
	void PrivEndMatchLayout();
	void PrivProgress(f32 aProgress);
	void PrivReadDropships(const Ice* aGameData);
	void PrivReadAutoProps();
	[[nodiscard]] bool PrivCreateVisualWorld();
	// The mission's prop types and the props; true without a mission.
	[[nodiscard]] bool PrivCreateProps();
	// The map's roads and surround meshes; true without a mission.
	[[nodiscard]] bool PrivCreateSpecMeshes();
	// The loading's unit selection over the view's squads, game, voice
	// feedback and clock; false when it cannot be made.
	[[nodiscard]] bool PrivCreateUnitSelection(const Ice* aTangibleData);
	// The mission's building types and the buildings.
	void PrivCreateBuildings();
	// The strategic map (PLP_PlayerMegaMap.cpp).
	void PrivCreateMegaMap();
	void PrivDestroyMegaMap();
	// The producer's screen or its button bar for a screen class (false:
	// another class; PLP_PlayerScreens.cpp); made once; with anAttachFlag
	// (the set-up of the screens, on the main thread) a producer's match
	// also gets their GUIs.
	bool PrivCreateProducerScreen(const char* aClass, bool anAttachFlag = false);
	void PrivRenderMegaMap();
	// The moving units knock fences over; the falling fences fall.
	void PrivUpdateFences(f32 aFrameTime);
	// The frame's step 20: the renderer's camera over the whole map while
	// the low-end overview key is held.
	void PrivShowLowPerfOverview();
	// The client objects go before the world that holds their models.
	void PrivDeleteWorldObjects();
	void PrivReadResupplyAndMarker(const Ice* aGameData);
	void PrivInitWarFilter(const Ice* aGameData);
	[[nodiscard]] bool PrivStartThreads();
	void PrivStopThreads();
	void PrivWindThreadMain(const QT_Thread& aThread);
	// The fog of war's gather of the frame.
	void PrivGatherFogOfWar();
	// Steps of the frame.
	[[nodiscard]] bool PrivWatchConnection();
	void PrivStartMatchPresentation();
	// The client game mode reports its match as running (its state the game
	// set: started by StartGameLogic, or the mode's state item).
	bool PrivIsMatchRunning() const;
	// Shows the text lines the voice server relayed since the last frame.
	void PrivShowVoiceServerLines();
	void PrivStepFlashingWidgets();
	static void PrivRegisterCommand(const char* aName, bool (*aHandler)(char*));
	void PrivRegisterConstructionCommands();
	void PrivRegisterLoadingCommands();
	void PrivRegisterLateCommands();
	void PrivRemoveCommands();
	void PrivUpdateDestructionMood();
	void PrivUpdateOverlaySoundVolumes();
	// The world objects' developer overlays of the debug menu's item
	// (25 the fences, 26 the props' names).
	void PrivDrawObjectsOverlay(s32 anItem);
	// The client units' developer overlay with the debug menu's unit
	// entries ("Unit Visual Rep", "Unit Crouching", "Unit Stress").
	void PrivDrawUnitsOverlay();
	// Closes the menu of aMenu (its GUI deactivated, the focus dropped first
	// when it lies in it).
	void PrivCloseMenu(u32 aMenu);
	bool PrivIsGuiActive(u32 aGui) const;
	bool PrivPlayerSetWidgetStatus(const char* aWidgetName, s32 aStatus);
	bool PrivFlashButtonPair(const char* aButtonFormat, const char* aPlateFormat, s32 anIndex, const char* aScreen,
		f32 aDuration, u32 aColor);

	void PrivArrive(u32 aSlot);
	void PrivRecord(const PLP_DemoEvent& anEvent);
	// The state and health the game reports for the building of key aName;
	// false, logged, when the building list has none of that key (true
	// without a building list).
	bool PrivReportBuildingState(s32 aName, s32 aHealth, s32 aState, bool anEffectsFlag);
	// The slot of a record of the player table (0 to 15), else 255.
	u8 PrivSlotOf(const PLCO_PlayerInfo* aRecord) const;
	// 0 to 15 and 255 name a record; every other slot is refused (logged).
	bool PrivIsValidSlot(u8 aSlot, const char* anOperation) const;
	bool PrivIsOwnSlot(u8 aSlot) const { return aSlot == myPlayerIndex; }
	// 0 the first playing team, 1 the second, 2 any other team.
	u32 PrivTeamIndex(s32 aTeam) const;
	s32 PrivOwnTeam() const;
	// The faction (a unit type's or support thing's team) is one a playing
	// team plays.
	// The factions the two playing teams play (the mission's allowed teams).
	PLCO_TeamPair PrivPlayingFactions() const;
	// The visual world's model preloading (PLP_PlayerPrecache.cpp): a model
	// kept for the match, a unit type's model set; true without a world.
	bool PrivPrecacheModel(const char* aModel);
	bool PrivPrecacheModelSet(const PLCO_UnitType& aType, u32 aVariantFlags);
	bool PrivIsPlayingFaction(s32 aTeam) const;
	// The faction the own team plays; 0 outside the playing teams.
	s32 PrivOwnFaction() const;
	void PrivResetPresetTeamSlot(u8 aSlot);
	// The effect events (PLP_PlayerEffectEvents.cpp).
	void PrivInitEffectContext();
	// The unit parts' reports that the view voices.
	void PrivInitUnitPartReports();
	void PrivRefreshEffectContext();
	bool PrivUnitProjectile(s32 aKind, u32 anId, const QC_Vector3f& aPosition, const QC_Vector3f& aVelocity, u16 aShooter, f32 aTrackFactor,
		u16 aTargetUnit, const QC_Vector3f& aTarget, u16 aUnit);
	bool PrivSupportProjectile(s32 aKind, u32 anId, s32 aSupportThing, const QC_Vector3f& aPosition, const QC_Vector3f& aVelocity,
		f32 aTrackFactor, u16 aTargetUnit, const QC_Vector3f& aTarget);
	bool PrivDestroyAllProjectiles();
	bool PrivAntiProjectile(u32 aProjectile);
	bool PrivCreateGenericModelFromScript(const char* aModelFile, const QC_Vector3f& aPosition, f32 aTimeToLive, const QC_Vector3f& aDirection,
		const char* aSoundSource, const char* aSplineFile, s32 anId);
	bool PrivDeleteGenericModel(s32 anId);
	bool PrivSpawnExplosion(const QC_Vector3f& aPosition, f32 aRadius, f32 aForce, f32 aForestDestroyRadius);
	bool PrivSpawnExplosionWithCrater(const QC_Vector3f& aPosition, f32 aRadius, f32 aForce, f32 aForestDestroyRadius, u16 aHitEffectIndex);
	bool PrivNukeGroundEffect(const QC_Vector3f& aPosition, f32 anInnerRadius, f32 anOuterRadius, s32 aHitEffectIndex, s32 aBrushIndex);
	bool PrivCreateCloud(u32 aType, const QC_Vector3f& aPosition, f32 aTimeToLive);
	bool PrivSupportThingSpawnedDelayed(u32 anId, const QC_Vector3f& aPosition, s32 aTeam, const QC_Vector3f& aDirection, f32 aTimeSinceCreation);
	// The voices of a support weapon: used by the local player, deployed by
	// its team or the other, and what its barrage achieved (aKind 0 an enemy
	// killed, 1 a friend, 2 something hit, 3 nothing).
	void PrivSupportThingUsedVoice(u32 anId);
	void PrivSupportThingFeedback(u32 anId, s32 aTeam);
	void PrivSupportResultVoice(u32 anId, u32 aKind);
	bool PrivSupportThingMarker(u32 anEventId, u32 anId, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection, f32 aTime, s32 aTeam = 0);
	bool PrivSupportThingMarkerStopped(u32 anEventId);
	bool PrivDeleteSupportMarkerByName(u32 aName);
	// The death effect of a unit that dies in view.
	// The unit-destroy event's record that the death effect keeps: who died
	// and who killed, the hit's direction and the explosion's force.
	struct DestroyRecord
	{
		u16 myUnit = 0;
		u16 myKiller = 0;
		u32 myKillerExperience = 0;
		f32 myHitDirection[3] = {};
		f32 myExplosionForce = 0.0f;
	};
	bool PrivSpawnUnitDeathEffect(const PLP_Unit& aUnit, const DestroyRecord& aRecord);
	void PrivRebuildDropZoneMarkers(u32 aSlot);
	void PrivCreateDropZoneMarker(u32 aSlot);
	void PrivGameEventLine(const char16_t* aLine);

	// Handlers of the events built here.
	bool PrivPlayerJoinedTeam(u8 aSlot, s32 aTeam, s32 aNumRemainingChanges);
	bool PrivSpectatorJoinedTeam(u8 aSlot, s32 aTeam, u8 aSpectatorLos);
	bool PrivSendMatchReadyCheck();
	bool PrivMatchStarting(f32 anElapsedTime);
	bool PrivSetPlayerReady(u8 aSlot);
	bool PrivChangeHonors(f32 aDelta);
	bool PrivSetMaxAP(s32 aMaxAP);
	bool PrivPlayerError(const char* aMessage);
	bool PrivPlayerEntersGame(u8 aSlot, const PLCO_PlayerInfo& aRecord);
	bool PrivPlayerLeavesGame(u8 aSlot, f32 anElapsedMissionTime);
	bool PrivRequestStartingUnits();
	bool PrivPlayerSetRole(u8 aSlot, s32 aRoleId);
	bool PrivPlayerSetESLFreeRole(u8 aSlot, bool aFreeRoleFlag);
	// The role screen of the GUI manager (null: none) and its free-role
	// flags (nothing without it).
	TVNP_SelectRoleHandler* PrivRoleScreen() const;
	void PrivSetRoleScreenFlags(bool anAllowFlag, bool aChosenFlag);
	bool PrivUnitSetMaxSpeedModifier(u16 aUnit, f32 aModifier);
	// The unit events (PLP_PlayerUnitEvents.cpp).
	const PLCO_PlayerInfo* PrivLocalRecord() const;
	// The unit of the id, or null after logging aFormat with the id.
	PLP_Unit* PrivFindUnit(u16 aUnit, const char* aFormat, bool anErrorFlag) const;
	bool PrivBlinkUnit(u16 aUnit, bool anOnFlag);
	bool PrivResumeDispand(u16 aUnit);
	bool PrivUnitCreate(u32 aPersistenceKey, u8 aPlayer, s32 aTeam, u16 aUnit, s32 aType, f32 aX, f32 aY, f32 aZ, f32 aHeading,
		s32 aCurrentHealth, s32 aCurrentFireBehaviour, f32 aCurrentExperience, s32 aSquadId, s32 aFortificationId,
		u8 aDirectFirePlayerSlot, bool anIsReplacementUnitFlag, s32 aSpawnSource);
	// A unit leaves the selection, its groups and their squads' members.
	void PrivDropUnitFromSelection(const PLP_Unit& aUnit);
	bool PrivUnitRemove(u16 aUnit, bool anIsToBeReplacedBySpecialistFlag);
	bool PrivUnitDestroy(const DestroyRecord& aRecord);
	bool PrivUnitFrame(u16 aUnit, f32 aX, f32 aY, f32 aZ, u8 aPackedHeading, f32 aLookPitch, f32 aRoll, u8 aShooterCount,
		const PLCO_AimRecord* someAimRecords);
	bool PrivUnitHealth(u16 aUnit, s32 aHealth, u8 aDirection);
	bool PrivUnitSetOwner(u16 aUnit, u8 aPlayer);
	bool PrivUnitSetTeam(u16 aUnit, s32 aTeam);
	bool PrivSetStateUnit(u16 aUnit, s32 aStateName, f32 aTransitionTime);
	bool PrivDivizizarLongMove(u16 aMover, f32 aX, f32 aZ);
	bool PrivSetDirectControlMode(u8 aSlot, u16 aUnit, bool anOnFlag);
	// The game handed the unit to the player of the slot (0 to 15).
	void PrivAssignUnit(u16 aUnit, u8 aSlot);
	bool PrivAddLOSArea(const LOSArea& anArea);
	bool PrivSetLOSAreaTimeToDie(s32 anAreaId, f32 aTimeToDie);
	bool PrivClearOrderQueue(u16 aUnit);
	bool PrivMoverIsMoving(u16 aMover, f32 aX, f32 aY, f32 aZ, bool anAdvanceFlag);
	bool PrivMoverIsFollowing(u16 aMover, u16 aUnit);
	bool PrivMoverHalted(u16 aMover);
	bool PrivUnitStopped(u16 aUnit);
	bool PrivUnitCheck(u16 aUnit);
	bool PrivMoverQueued(u16 aMover, f32 aX, f32 aY, f32 aZ);
	bool PrivUnitSetFireBehaviour(u16 aUnit, s32 aFireBehaviour);
	bool PrivSetExperienceLevel(u16 aUnit, u8 aLevel);
	bool PrivCreateUnitRelation(u8 aType, u16 aFirstUnit, u16 aSecondUnit);
	bool PrivDestroyUnitRelations(u8 aType, u16 aFirstUnit, u16 aSecondUnit);
	bool PrivDestroyUnitRelationsUnit(u16 aUnit);
	bool PrivSaveClientStateForUnit(u16 aUnit);
	bool PrivRestoreClientStateForUnit(u16 anOldUnit, u16 aNewUnit);
	// The unit parts' events (handlers/PLP_PlayerPartEvents.cpp).
	bool PrivErrorFeedback(u16 aUnit);
	bool PrivShooterAcquiredTarget(u16 aShooter, u16 aTargetUnit);
	bool PrivSwitchShooter(u16 aUnit, u8 aShooterNumber);
	bool PrivShooterQueuedAttack(u16 aShooter, f32 aX, f32 aY, f32 aZ);
	bool PrivSetShooterNumRounds(u16 aUnitId, u16 aShooterIndex, u16 aNumRounds);
	bool PrivSetShooterAmmoType(u16 aUnitId, u16 aShooterIndex, u32 anAmmoName);
	bool PrivContainerWillLoad(u16 aContainer, u16 aSquadId, f32 aX, f32 aY, f32 aZ);
	bool PrivResidentWillEnterBuilding(u16 aResident, f32 anEnterX, f32 anEnterY, f32 anEnterZ);
	class PLP_BridgeLayer* PrivFindBridgeLayer(u16 aUnit, const char* anOrigin) const;
	bool PrivBridgeLayerWillLayBridge(u16 aUnit, f32 aHeading, f32 aX, f32 aY, f32 aZ);
	bool PrivBridgeLayerIsBridge(u16 aUnit);
	bool PrivBridgeLayerWillRemoveBridge(u16 aUnit);
	// The ability events handed to the unit's abilities (kind: 0 enable,
	// 1 reset, 2 start processing, 3 pending; aValue its time).
	bool PrivSpecialAbilityEvent(u16 aUnitId, const char* anOrigin, s32 aKind, s32 anAbilityId, f32 aValue);
	bool PrivDisableSpecialAbilities(u16 aUnitId, bool aDisableFlag);
	bool PrivShowSystemMessage(u8 aMessageCode, s32 anArgument, bool anIsPopupFlag, const char16_t* aTextArgument);
	bool PrivShowMessageBox(s32 aHashedMessageBoxId, s32 aMsgId, s32 aUnitId, f32 aWorldX, f32 aWorldY, f32 aWorldZ, bool aBlinkFlag);
	// Makes the in-game menu aClassName names; false for another class.
	bool PrivCreateIngameMenu(const char* aClassName);
	// The objective browser, the save pop-up, the save-replay dialog and
	// the replay bar.
	bool PrivCreateMissionScreen(const char* aClassName);
	// The game end screens; false, aFailedFlag set, when one cannot be made.
	bool PrivCreateEndScreen(const char* aClassName, bool& aFailedFlag);
	// Hands the slot's end score (when the game sent one) to the game end
	// screen.
	void PrivForwardEndScore(u8 aSlot);
	// The single-player mission's and the benchmark's end screens
	// (frame/PLP_PlayerEndScreens.cpp); false for another
	// class.
	bool PrivCreateMissionEndScreen(const char* aClassName);
	// The match-mode and assault screens and the two bars; false for another
	// class, or (aFailedOut) when a screen cannot be made.
	bool PrivCreateRoundScreen(const char* aClassName, bool& aFailedOut);
	void PrivCreateCamPosDebugInfo();
	// The combat screen or the order palette (aClassName); false when it
	// cannot be made.
	bool PrivCreateHudScreen(const char* aClassName);
	// The tactical-aid menu and the UI handler's placement through it.
	void PrivCreateTacticalAidScreen();
	// Objectives (PLP_PlayerObjectives.cpp).
	bool PrivSetObjective(u32 aHash, u32 aTotalCount, bool aHasNoPosFlag, s32 aUnitId, const QC_Vector3f& aPosition,
		s32 aState, s32 aType);
	bool PrivUpdateObjective(u32 anOldHash, u32 aNewHash, u32 aCounter, s32 aType);
	s32 PrivAddSubObjectiveMarker(u32 aHash, s32 aUnitId, const QC_Vector3f& aPosition);
	bool PrivRemoveSubObjectiveMarker(u32 aHash, s32 aSlot, bool anIsUnitFlag);
	bool PrivShowTimer(u8 aTimer, const char* aLocTextIdentifier, f32 aTime);
	// Map signals (PLP_PlayerObjectives.cpp).
	bool PrivMapSignal(u8 aSlot, const QC_Vector3f& aPosition);
	// Command points, game-mode data, scores, requests, line of sight
	// (PLP_PlayerGameMode.cpp).
	bool PrivAddCommandPoint(s32 aName, const char* aDefinition, const QC_Vector3f& aPosition, s32 aTeam, bool anIsCapturableFlag);
	bool PrivAddPerimeterPoint(s32 aName, s32 aParent, const QC_Vector3f& aPosition, f32 aRadius, s32 aTeam);
	bool PrivSetCommandPointOwner(s32 aName, s32 aTeam);
	bool PrivSetPerimeterPointOwner(s32 aName, s32 aTeam);
	bool PrivSetCommandPointCapturable(s32 aName, bool aCapturableFlag);
	bool PrivSetCommandPointActive(s32 aName, bool anActiveFlag);
	bool PrivAddCNMH_Zone(s32 aPerimeterPointName, s32 aZoneId, s32 aLevel);
	bool PrivDeploymentZone(const char* aName, bool anAddFlag);
	bool PrivDeploymentZoneTeam(const char* aName, s32 aTeam, bool anAddFlag);
	bool PrivSetGameModeData_Int(u8 aType, s32 aValue);
	bool PrivSetScore(u8 aSlot, s32 aScore);
	bool PrivUpdateLOS(const PLCO_BitArray& aSet);
	bool PrivRequestSent(const PLP_GameModeData::Request& aRequest);
	bool PrivCreateRequestModel();
	void PrivCreateMessageScreens();
	void PrivDestroyMessageScreens();
	bool PrivSetQrbState(const char* anObjectName, const char* aStateName);
	// Spawners, resupply, tactical-aid messages (PLP_PlayerSpawners.cpp).
	bool PrivSpawnerDeployed(u8 aPlayerId, s32 aTeam, const QC_Vector3f& aLanding, const QC_Vector3f& aDirection, u32 aCount,
		const u32* someTypes, f32 aTimeToDeployment, bool aNoDropShipFlag);
	bool PrivSpawnerSetPosition(const QC_Vector3f& aPosition, u8 aPlayerId);
	void PrivEnableSpawner(bool anEnabledFlag);
	bool PrivSpawnerAvailable(bool aFlag);
	bool PrivSpawnerSpawning();
	bool PrivSpawnerSpawningDone(u32 aCount, const u16* someUnitIds);
	void PrivReadResupplyInfo();
	bool PrivResupplyBegin(u8 aPlayerId, u16 aSquadId, const QC_Vector3f& aPosition);
	bool PrivResupplyEnd(u16 aSquadId, bool aCanceledFlag);
	bool PrivSendTATaunt(u8 aFrom, u8 aTaunted, u32 anAidId);
	bool PrivShowGiveTANotification(u8 aFrom, u8 aTo, u16 aCount);
	// The announcer's rows and its frame (PLP_PlayerSpawners.cpp).
	void PrivReadGeneralFeedback();
	void PrivUpdateGeneralFeedback();
	// A line of the chat log and, in a network match, of the game events
	// screen's output of aType (TVNP_GameEventsHandler::MESSAGE_...), shown
	// there for 10 seconds.
	void PrivShowChatLine(const std::u16string& aLine, u32 aType);
	bool PrivHideMessageBox(f32 aFadeTime);
	bool PrivPurgeMessageBoxQueue();
	bool PrivPlayerShowTimedMessageBox2(const char* aTextName, f32 aTime, s32 aValue);
	bool PrivPlayerShowAutomaticMessageBox2(const char* aTextName, s32 aValue);
	bool PrivPlayerShowButtonMessageBox2(const char* aTextName, s32 aValue);
	bool PrivClientPythonCommand(const char* aFunctionName, const char* anArguments);
	bool PrivTeamWins(s32 aTeam, u8 aType);
	bool PrivSetPauseState(bool aPausedFlag);
	bool PrivStatusCheck();
	bool PrivIsBuilding(s32 aBuilding) const;
	bool PrivCreateBuildingRelation(u8 aType, u16 aUnit, s32 aBuilding);
	bool PrivDestroyBuildingRelations_Unit(u16 aUnit);
	bool PrivDestroyBuildingRelations(u8 aType, u16 aUnit, s32 aBuilding);
	bool PrivError();
	void PrivShutdownImminentWarning(u32 aNumSeconds);
	bool PrivAddSupportWeapons(u32 aSupportWeaponId);
	bool PrivRemoveSupportWeapons(u32 aSupportWeaponId);
	bool PrivClearSupportWeapons();
	bool PrivCutPathingHull(const TVNO_Hull& aHull, s32 aPathType);
	bool PrivAddPathingHull(const TVNO_Hull& aHull, s32 aPathType);
	bool PrivBurnForest(f32 aX, f32 aY, f32 aZ, f32 aRadius);
	bool PrivSetDestructionCell(s32 aCellIndex, f32 aDestruction);
	bool PrivClearMapCycle();
	bool PrivAddToMapCycle(u32 aMapIdLow, u32 aMapIdHigh);
	bool PrivRemoveAllWarfilters();
	void PrivSetCoreSystemState(u8 aSystem, s32 aState);
	void PrivStartGameFadeIn(f32 aFadeTime);
	void PrivFreezePresentation(bool aFrozenFlag);
	void PrivOwnRoleChanged();
	bool PrivSetPlayerLANName(u8 aSlot, const char16_t* aName);
	bool PrivPropagatePCC(u32 anId, u32 aSequence, u8 aType, const char* aLocation);
	bool PrivBotModeChanged(u32 aNewMode);
	// The administrator flag of a player record (slot 0 to 15, 255 the
	// observer; any other slot is ignored); for the local slot the
	// administrator's console commands come or go.
	bool PrivSetServerAdmin(u8 aSlot, bool anAdminFlag);
	void PrivSetPresetTeams(const TVNO_PresetTeamInfo& aPresetTeams);
	bool PrivReserved262(u32 aValue0, u32 aValue1, u32 aValue2);
	void PrivSetMinimapSelectFlag(bool aFlag);
	void PrivSetOrderPaletteSelectFlag(bool aFlag);
	void PrivSetUIHandlerOption(bool aFlag);
	void PrivResetUIHandlerOption();

	static inline PLP_Player* ourCurrent = nullptr;
	static inline std::vector<MapCycleEntry> ourMapCycle;

	PLCO_IGame* myGame;
	const PLCO_MissionInfo* myMission;
	const PLCO_UnitTypeSet* myUnitTypes;
	const QC_GrowingArray<PLCO_CloudType*>* myCloudTypes;
	s32 myReplayVersion;
	bool myNetworkPlayFlag;
	bool myMultiplayerFlag;
	bool myReplayFlag;
	bool myOwnNavMeshFlag;
	bool myPresetTeamsFlag;
	bool myMatchModeFlag;
	bool myFreeRolesFlag;
	u32 myPlayerRole;

	s32 myExitRequest = 0;
	bool myPausedFlag = false;
	// The match's initial phase, until the game ends it (OnInitialPhaseEnd).
	bool myInitialPhaseFlag = true;
	bool myAutoMoodFlag = false;
	bool myStatsReportedFlag = false;
	TVNO_SaveGameManager* mySaveGames = nullptr;
	const PLCO_Campaign* myCampaign = nullptr;
	std::u16string* myCurrentSaveName = nullptr;
	bool myDropshipAwayFlag = false;
	f32 myLeaveTime = 0.0f;
	s32 myWinningTeam = 0;
	u8 myWinType = 0;
	f32 myFreezeTime = -1.0f;
	u32 myBotMode = 0;
	s32 myCurrentMaxAP = 0;
	s32 myTeamMaxAP[3] = { 0, 0, 0 };
	s32 myFreeRoleHolders[2] = { -1, -1 };
	TVNO_PresetTeamInfo myTeamSlots;
	std::array<f32, DESTRUCTION_GRID_SIDE * DESTRUCTION_GRID_SIDE> myDestructionCells{};
	std::array<bool, DESTRUCTION_GRID_SIDE * DESTRUCTION_GRID_SIDE> myDestructionChanged{};

	std::array<u32, PLP_EventTable::NUM_OPERATIONS> myArrivals{};

	// Loading and frame.
	static inline std::string ourLandscapeSuffix;
	const Ice* myPlayerData = nullptr;
	const Ice* myGameTypeData = nullptr;
	bool myInitFlag = false;
	bool myLoadingFlag = true;
	bool myFirstFrameFlag = true;
	bool myMatchStartFlag = false;
	bool myInputEnabledFlag = true;
	bool myDeveloperFlag = false;
	bool myWindFlag = false;
	bool myOnlineConnectedFlag = false;
	bool myCommandsRegisteredFlag = false;
	bool myExtrapolationFlag = true;
	bool myExtrapolationTweaksFlag = true;
	f32 myTimeBetweenUnitFrames = 0.0f;
	f32 myPhysicsStep = 0.0f;
	f32 myPhysicsAccumulated = 0.0f;
	f32 myPhysicsStartTime = 0.0f;
	std::unique_ptr<PLP_Physics> myPhysics;
	f32 myElapsedPlayingTimeOnMap = 0.0f;
	bool mySpawnerEnabledFlag = true;
	bool mySpawnerAvailableFlag = false;
	f32 mySPLookAtPosition[3] = { 768.0f, 0.0f, 768.0f };
	f32 myLatestHostMessageTime = -1.0f;
	f32 myNextConnectionWarningTime = -1.0f;
	f32 myScoreLoss = 0.0f;
	f32 myGlobalDestructionMultiplier = 1.0f;
	std::vector<std::string> myDropshipModels[2];
	std::string myPlayerMarkerModel;
	s32 myCargoSpace[3] = { 0, 0, 0 };
	f32 myDropshipDelayAfter = 0.0f;
	f32 myDropshipDelayBefore = 0.0f;
	std::unique_ptr<AutoPropCreateData> myAutoPropTypes;
	std::string myAutoPropSetName;
	std::string myWarFilterFile;
	std::string myCoverMapFile;
	struct DropAnimation
	{
		f32 myFadeOutTime = 0.0f;
		f32 myDelay = 0.0f;
		std::string myAnimation;
	};
	DropAnimation myDropAnimation;
	std::string myEnterBuildingMarkerEffect;
	f32 myEnterBuildingMarkerTimeToLive = 0.0f;
	// In-game screens.
	QG_Manager* myGuiManager = nullptr;
	std::vector<std::unique_ptr<FlashEntry>> myFlashingWidgets;
	std::unique_ptr<TVNP_CamPosDebugInfoHandler> myCamPosDebugInfo;
	// The HUD's screens live in a room above the view's: they are deleted
	// where they are made (frame/PLP_PlayerScreens.cpp).
	struct HudScreenDeleter
	{
		void operator()(PLP_CombatGuiHandler* aScreen) const;
		void operator()(PLP_OrderPaletteHandler* aScreen) const;
	};
	std::unique_ptr<PLP_CombatGuiHandler, HudScreenDeleter> myCombatScreen;
	std::unique_ptr<PLP_OrderPaletteHandler, HudScreenDeleter> myOrderPalette;
	// The minimap screen, owned as its handler (the screen lies above the
	// view's core).
	std::unique_ptr<QG_Handler> myMiniMapHandler;
	TVNP_MiniMapHandler* myMiniMapScreen = nullptr;
	std::unique_ptr<QG_Handler> myReinforcementHandler;
	TVNP_ReinforcementHandler* myReinforcementScreen = nullptr;
	std::unique_ptr<QG_Handler> myGameChatHandler;
	std::unique_ptr<QG_Handler> myScoreSheetHandler;
	// The in-game menus (main, options, exit) and the load page, in
	// creation order.
	std::vector<std::unique_ptr<QG_Handler>> myIngameMenus;
	// The end-of-match screens: of a network match the game end screen
	// (which takes the end scores) and the free end camera's screen; of a
	// single-player mission and of a benchmark run their end screens.
	std::vector<std::unique_ptr<QG_Handler>> myEndScreens;
	PLP_GameEndGuiHandler* myGameEndScreen = nullptr;
	// The information box over the HUD (a TVNP_InformationBoxHandler).
	std::unique_ptr<QG_Handler> myInformationBoxHandler;
	TVNP_GameChatHandler* myGameChatScreen = nullptr;
	// The tactical-aid menu, owned as its handler.
	std::unique_ptr<QG_Handler> myTacticalAidHandler;
	TVNP_TacticalAidHandler* myTacticalAidScreen = nullptr;
	std::unique_ptr<QG_Handler> myChoseTeamHandler;
	std::unique_ptr<QG_Handler> myMegaMapHandler;
	// The mission screens. The save-replay dialog saves through
	// myDemoRecorder when it goes unanswered, so the destructor ends them
	// first.
	std::unique_ptr<QG_Handler> myObjectiveBrowserHandler;
	PLP_ObjectiveBrowserHandler* myObjectiveBrowser = nullptr;
	std::unique_ptr<QG_Handler> mySaveReplayHandler;
	TVNP_SaveReplayHandler* mySaveReplayScreen = nullptr;
	std::unique_ptr<QG_Handler> myReplayControlHandler;
	// The producer's screen and its button bar (their GUIs only for a
	// producer: TVNP_ProducerGui.h).
	std::unique_ptr<QG_Handler> myProducerHandler;
	std::unique_ptr<QG_Handler> myProducerButtonBarHandler;
	std::unique_ptr<QG_Handler> mySaveGameHandler;
	TVNP_SaveGameHandler* mySaveGameScreen = nullptr;
	std::string myReplayFileName;
	TVNP_ChoseTeamHandler* myChoseTeamScreen = nullptr;
	std::unique_ptr<QG_Handler> mySelectRoleHandler;
	TVNP_SelectRoleHandler* mySelectRoleScreen = nullptr;
	// The spectator's choice ("Spectator") and the team-mates ("Team").
	std::unique_ptr<QG_Handler> mySpectateHandler;
	std::unique_ptr<QG_Handler> myTeamMatesHandler;
	std::unique_ptr<QG_Handler> myCustomColorHandler;
	TVNP_CustomColorHandler* myCustomColorScreen = nullptr;
	// The class names of the screens made, in creation order.
	std::vector<std::string> myScreenNames;
	u32 myCurrentMenu = 1;
	u32 myCurrentSecondMenu = 1;
	bool myCursorHotSpotFlag = false;
	bool myCameraSweepFlag = false;
	CameraTransition myCameraTransition;
	// The unit group SwapGroup showed last (-1: none).
	s32 mySwapGroupMark = -1;
	std::unique_ptr<PLP_SoundTrack> myMusic;
	std::unique_ptr<PLP_SoundTrack> mySinglePlayerTrack;
	std::unique_ptr<PLP_SoundTrack> myOwnMusicTrack;
	PLP_SoundTrack* myMusicTrack = nullptr;
	std::unique_ptr<PLP_SoundTrackManager> mySoundTrackManager;
	std::unique_ptr<PLP_SoundSourceContainer> mySoundSources;
	PLP_CombatGrid myCombatGrid;
	std::unique_ptr<PLP_UnitFeedback> myUnitFeedback;
	std::unique_ptr<PLP_UnitSelection> mySelection;
	// The table of assigned units (GetAssignedOwner), by assignment key.
	std::unordered_map<u32, const PLCO_PlayerInfo*> myAssignedUnits;
	std::unique_ptr<TVNP_Request> myRequests;
	std::unique_ptr<TVNP_GameEventsHandler> myGameEvents;
	std::unique_ptr<PLP_MessageBoxHandler> myMessageBox;
	std::unique_ptr<TVNP_RequestHandler> myRequestScreen;
	u32 myRequestMarkerCount = 0;
	u32 myPostedGameEvents = 0;
	// The squad's leader sound aSound (PLP_PredefinedSquad::LeaderSound)
	// at aUnit when it leads its squad.
	void PrivSquadLeaderSound(PLP_Unit& aUnit, s32 aSound);
	// A local player's armed unit that kills an enemy says so (the
	// killer's PLP_Unit::PlayKillFeedback); another player's unit chatters.
	void PrivKillFeedback(PLP_Unit& aVictim, u16 aKiller);
	// The published voice chat, told of this view's players; null: none.
	PLP_VoiceChat* PrivVoiceChat();
	void PrivUpdateSounds();
	void PrivCollectPreloadSounds();
	// The levels of destruction over the map, which the ambient sources
	// follow (the game's 4 x 4 cells).
	// The game data's "myDestructionGridSettings" value aName, as the game's
	// grid reads it (0: the grid's default).
	static f32 PrivDestructionGridSetting(const char* aName);
	TVNO_DestructionGrid myDestructionGrid{ -270.0f, -270.0f, 1806.0f, 1806.0f, PrivDestructionGridSetting("myForestRadiusMax"),
		PrivDestructionGridSetting("myMaxCellDestruction") };
	QS2_SoundInstance* myGeigerSingleSound = nullptr;
	QS2_SoundInstance* myGeigerLoopedSound = nullptr;
	f32 myGeigerTickTime = 0.0f;
	bool myGeigerLoopFlag = false;
	void PrivReleaseGeigerSounds();
	f32 myOverlayVolume = 1.0f;
	f32 myOverlayVolumesApplied[PLP_2DAudio::NUM_KINDS] = { 1.0f, 1.0f, 1.0f };
	PLCO_ControllerOptions* myControllerOptions = nullptr;
	const PLCO_GameOptions* myGameOptions = nullptr;
	PLP_CameraUnitTable myCameraUnits;
	std::unique_ptr<PLP_CameraManager> myCameraManager;
	bool PrivCreateCameraManager();
	f32 mySavedCamera[5] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
	bool mySavedCameraFlag = false;
	// The manager's current camera, and its position ((0, 0, 0) without).
	PLP_TvnCamera* PrivCamera() const;
	// The own team's drop zone of the own slot (PlaceCameraAtStart).
	QC_Vector3f PrivStartPoint() const;
	QC_Vector3f PrivCameraPosition() const;
	PLP_StepFaults myStepFaults;
	// The world the renderer owner made for the map (destroyed through it),
	// or, without a renderer owner, the view's own.
	PL3D_World* myRenderWorld = nullptr;
	std::unique_ptr<PL3D_World> myVisualWorld;

	// The two workers and what they work on: the map's wind field (owned),
	// and the fog of war's unit slots (gathered each frame), its sight tester
	// over the line-of-sight objects and, without a renderer owner, the fog
	// of war the view made itself.
	TV3D_WindSystem* myWindSystem = nullptr;
	std::vector<TV3D_FowUnitSample> myFowSlots;
	std::unique_ptr<TV3D_FowSightTester> myFowTester;
	bool myOwnFogOfWarFlag = false;
	// The current weather's view range factor (SetWeatherEffect; 1 without).
	f32 myWeatherSightMultiplier = 1.0f;
	QT_Thread* myWindThread = nullptr;
	QT_Thread* myFowThread = nullptr;

	PLP_DemoRecorder myDemoRecorder{true};
	PLP_2DAudio::Slot myOverlaySlots[PLP_2DAudio::NUM_KINDS];
	// What the replay header tells of the match.
	std::string myReplayMapFile;
	std::u16string myReplayGameName;
	bool myFPMModeFlag;
	bool myTournamentMatchFlag;
	bool myClanMatchFlag;
	// Owned; deleted by PrivDestroyUIHandler (frame/PLP_PlayerInit.cpp).
	PLP_UIHandler* myUIHandler = nullptr;
	bool myGuiFlags[3] = { true, true, false };
	bool* myGuiFlagsInUse = myGuiFlags;
	bool myEndLayoutAskedFlag = false;
	// --- The game modes' client objects (frame/PLP_PlayerModeObjects.cpp) ---
	void PrivMakeModeObjects();
	void PrivInitModeObjects();
	bool PrivUpdateModeObjects(f32 aFrameTime);
	// The local team or role changed: the perimeter points pick their
	// markers again.
	void PrivRefreshPerimeterPoints();
	// The command point events handed to the client objects (after the
	// view's own record took them).
	enum ClientPointEvent : s32
	{
		CLIENT_POINT_OWNER,
		CLIENT_RING_OWNER,
		CLIENT_POINT_CAPTURABLE,
		CLIENT_POINT_ACTIVE,
	};
	void PrivClientAddCommandPoint(s32 aName, const char* aDefinition, const QC_Vector3f& aPosition, s32 aTeam, bool aCapturableFlag);
	void PrivClientAddPerimeterPoint(s32 aName, s32 aParent, const QC_Vector3f& aPosition, f32 aRadius, s32 aTeam);
	void PrivClientCommandPointEvent(s32 aName, s32 aKind, s32 aValue);
	// The fortification events handed to the fortification zones; the build
	// percentage passes its flag as bit 8 of the value.
	enum ClientZoneEvent : s32
	{
		CLIENT_ZONE_TIMER,
		CLIENT_ZONE_ARRIVAL,
		CLIENT_ZONE_DELIVERY,
		CLIENT_ZONE_ABORT,
		CLIENT_ZONE_PERCENTAGE,
		CLIENT_ZONE_OWNER,
	};
	void PrivClientAddFortificationZone(s32 aPerimeterPoint, s32 aZoneId, s32 aLevel);
	void PrivClientFortificationEvent(s32 aKind, s32 aZone, s32 aValue);
	void PrivClientAddOffensiveFortification(const QC_Vector3f& aPosition, s32 anId, s32 anOffensiveId);
	// The game-mode data items (an int item when anIntFlag) and the start of
	// the game logic handed to the client game mode.
	void PrivClientGameModeData(u8 aType, s32 anInt, f32 aFloat, bool anIntFlag);
	void PrivClientGameModeStart();
	// The match time left the game last reported (game-mode float 1).
	f32 PrivTimeLeft() const;
	TVNP_ModeContext myModeContext;
	// The match-mode and assault screens and the two bars, in creation order.
	std::vector<std::unique_ptr<QG_Handler>> myRoundScreens;
	TVNP_MatchMode_StartingScreenHandler* myMatchTimerScreen = nullptr;
	TVNP_AssaultRoundStartHandler* myRoundStartScreen = nullptr;
	TVNP_AssaultWaitHandler* myAssaultWaitScreen = nullptr;
	TVNP_AssaultSummaryHandler* mySummaryScreen = nullptr;
	s32 myPendingAssaultState = 0;
	std::unique_ptr<TVNP_GameMode> myClientGameMode;
	std::unique_ptr<TVNP_CommandPointContainer> myClientCommandPoints;
	PLP_2DAudio::Slot myModeSoundSlot; // the command points' capture and loss sounds
	PLP_2DAudio::Slot myBurnerSoundSlot; // the bloom burners' sound of a projectile's impact
	PLP_2DAudio::Slot myInterfaceSoundSlot; // the friendly-fire warning's sound
	std::unique_ptr<TVNP_MinimapIconSet> myTimedIcons;
	std::unique_ptr<TVNP_TimedMarkerList> myTimedMarkers;
	std::unique_ptr<TVNP_ZoneModels> myZoneModels;
	std::unique_ptr<TVNP_CNMH_Container> myFortifications;
	std::unique_ptr<TVNP_DeploymentZoneManager> myClientZones;
	std::unique_ptr<TVNP_SupportMarkerContainer> mySupportMarkers;
	// The client zones' team image of the own side and the area colours to
	// the map renderer, once they changed.
	void PrivShowClientZones();
	// Units' abilities are made by the client objects and send their uses
	// through this view's game while it lives.
	void PrivReleaseAbilityLinks();
	// The spring manager goes with the view that made it (after the units).
	void PrivReleaseSpringManager();
	bool myOwnSpringManagerFlag = false;
	void PrivInitFortifications();
	void PrivUpdateFortifications();
	// --- end of the game modes' client objects ---
	PLP_ClientScriptLink myClientScriptHost;
	PLP_OrderRestrictions myOrderRestrictions;
	PLP_ClientCommands myClientCommands;
	PLP_BuildingRelations myBuildingRelations;
	std::unique_ptr<PLP_CoverMap> myCoverMap;
	// Chat.
	std::u16string myChatToTeamPrefix;
	std::u16string myChatToAllPrefix;
	// The text lines the voice server relayed, taken each frame and shown.
	std::vector<PLP_VoiceChat::ReceivedEvent> myTempChatQueue;
	std::unique_ptr<TVNP_VoteHandler> myVoteHandler;
	PLP_UnitStateFeed myUnitStateFeed;
	PLP_Objectives myObjectives;
	PLP_MapMarkerList myMapMarkers;
	// Command points, game-mode data, line of sight (PLP_PlayerGameMode.cpp).
	PLP_CommandPoints myCommandPoints;
	PLP_GameModeData myGameModeData;
	PLCO_BitArray myTeamLOSSet;
	// The HUD's capture flashes shown (1 friendly, 2 enemy) and request
	// flashes, until the HUD exists.
	std::vector<s32> myCaptureFlashes;
	u32 myRequestFlashes = 0;
	// Reinforcements (PLP_PlayerSpawners.cpp).
	std::array<PLP_DropRecord, 16> myDropRecords;
	std::array<QC_Vector3f, 16> myDropZones;
	std::array<bool, 16> myDropZoneSetFlags = {};
	f32 myDropShipClock[2] = { 0.0f, 0.0f };
	bool myDropShipAwayFlag = false;
	s32 myLastDropShipSize = -1;
	std::vector<u16> myLastSpawnedUnits;
	std::mt19937 myDropRandom{ 0x5eed };
	PLP_ResupplyMarkers myResupplyMarkers;
	u32 myResupplyVoiceFeedbacks = 0;
	std::vector<std::u16string> myTacticalAidMessages;
	std::unique_ptr<PLP_GeneralFeedback> myGeneralFeedback;
	f32 myLastUnitKilledAnnouncement = -1.0e9f;
	// Developer mode: the debug menu, the player overlays latch and the
	// line-of-sight cheat.
	PLP_DebugMenu::Measure PrivDebugMenuMeasure() const;
	// Render's step of the tool: the cursor's clicks of this frame, the
	// update, the tool deleted once done.
	void PrivUpdateMapAreaExporter();
	static f32 PrivScreenWidth();
	static f32 PrivScreenHeight();
	PLP_DebugMenu myDebugMenu;
	bool myPlayerOverlaysFlag = false;
	bool myLOSCheatFlag = false;
	// The client units, last: they go before the visual world their models
	// live in.
	std::vector<LOSArea> myLOSAreas;
	u32 myStateChanges = 0;
	f32 myLastEventPosition[3] = { 0.0f, 0.0f, 0.0f };
	std::vector<SavedUnitState> mySavedUnitStates;
	std::unique_ptr<PLP_UnitRelations> myUnitRelations;
	std::unique_ptr<PLP_SquadContainer> mySquads;
	std::unique_ptr<PLP_UnitContainer> myUnitTable;
	std::unique_ptr<TVNP_GameObjectContainer> myObjects;
	std::unique_ptr<TVNP_GameObjectContainer> myLineOfSightObjects;
	std::unique_ptr<TVNP_FenceContainer> myFences;
	std::unique_ptr<TVNO_PropTypeSet> myPropTypes;
	std::unique_ptr<TVNP_PropContainer> myProps;
	std::unique_ptr<TVNP_SpecMeshContainer> mySpecMeshes;
	std::unique_ptr<TVNP_UnitClusters> myUnitClusters;
	std::unique_ptr<PLP_MegaMapState> myMegaMap;
	// The clouds' alpha cap from before the drop-zone choice lowered it.
	f32 myCloudAlphaCapBeforeChoice = 0.0f;
	std::unique_ptr<TVNO_BuildingTypeSet> myBuildingTypes;
	std::unique_ptr<PLP_BuildingContainer> myBuildings;
	// The map-area export tool while it runs (updated in Render, deleted
	// once done).
	std::unique_ptr<PLP_MapAreaExporter> myMapAreaExporter;
	bool myMapAreaLeftHeldFlag = false;
	bool myMapAreaRightHeldFlag = false;
	// The unit types' deployable types (keyed by their place in the list)
	// and the deployables, owned.
	QC_GrowingArray<TVNO_DeployableType*> myDeployableTypes;
	std::vector<TVNP_Deployable*> myDeployables;
	QC_GrowingArray<TVNP_AnimationSet*> myAnimationSets;
	// The "AnimationTable" set of them, as the infantry reads it.
	PLP_InfantryAnimations myInfantryAnimations;
	// The effects, after the units: they go first (the destructor), before
	// the world their models live in.
	std::unique_ptr<PLP_EffectWorld> myEffectWorld;
	std::unique_ptr<PLP_EffectContainer> myEffects;
	std::unique_ptr<PLP_SupportMarkerEffects> mySupportMarkerEffects;
	// The mission timers, tutorial, help box and tip screens (owned as their
	// handlers) and the event lights.
	// Makes the screen of aClassName when it is one of them (true).
	bool PrivCreateGuidanceScreen(const char* aClassName);
	std::vector<std::unique_ptr<QG_Handler>> myGuidanceHandlers;
	PLP_ObjectiveTimerHandler* myObjectiveTimer = nullptr;
	TVNP_TutorialHelperHandler* myTutorialHelper = nullptr;
	TVNP_HelpBoxHandler* myHelpBox = nullptr;
	TVNP_FirstTimeTipsHandler* myFirstTimeTips = nullptr;
	TVNP_FullscreenTipTextHandler* myFullscreenTip = nullptr;
	PLP_EventLighting myEventLighting;
};
