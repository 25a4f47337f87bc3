// PL_App: the single application object. The platform start creates it
// with the data directory's root; it owns the services that live for the
// whole run (profiles, the widget factory and the GUI manager, the cursor,
// the online session, chat, the sound track, the map lists, save games),
// holds the current app state and the app-state navigator, and chooses the
// first state from the options.
//
// Init runs its steps in a fixed order; a step that fails stores its
// start-up code (TVN_StartupCode) when it has one and Init returns false,
// leaving the object uninitialised (the first frame then ends the program).
// A thread that cannot be started fails Init (a frame would wait on it for
// ever); the destruction stops only the threads that were started.
//
// Threads: the main thread.
#pragma once

#include "Ice.h"
#include "PL_AppStateNavigator.h"
#include "PL_FrameClock.h"
#include "PLP_ChatManager.h"
#include "PLCO_Campaign.h"
#include "QC_Types.h"
#include "Ice.h"
#include "PLCO_TeamDefinitions.h"
#include "QG_Factory.h"
#include "QG_Manager.h"
#include "QVoip_AudioDevice.h"
#include "TVNO_BotOptions.h"
#include "TVNO_GameSetup.h"
#include "TVNO_MapList.h"
#include "TVNG_VoipServer.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class PL3D_Render;
class TV3D_RAdeziPlayer;
class PLCO_ProfileManager;
class PLP_Log;
class PLP_Cursor;
class PLP_SoundTrack;
class PL_AppState;
class PL_AppThread2;
class PL_GlobalGui;
class PLVORN_Client;
class QC_ClockSource;
class QG_Factory;
class QG_Manager;
class QN_NetRequester;
class QR_Console;
class TVNO_SaveGameManager;
struct QR_RenderSettings;
struct SDL_Window;

class PL_App
{
public:
	// The application object: the existing one, or a new one on aRoot whose
	// Init has run (whatever it returned). Null only when none can be made.
	static PL_App* Create(const Ice* aRoot, SDL_Window* aWindow);
	static PL_App* GetInstance() { return ourInstance; }
	// Destroys the object (ShutdownApplication_PC).
	static void Destroy();

	~PL_App();
	PL_App(const PL_App&) = delete;
	PL_App& operator=(const PL_App&) = delete;

	[[nodiscard]] bool Init();
	bool IsInitialised() const { return myInitialisedFlag; }

	// One frame: false ends the loop (the window procedure's caller posts
	// the quit message). Not initialised: logs "failed to initialize
	// application, click to exit" and answers false. With "frames N", false
	// after the N-th frame.
	bool Update();
	u32 GetFrameCount() const { return myFrameCount; }
	// The frame of an initialised application, under the renderer's device
	// lock: frame delays, cursor, the pending event (twice), drawing. False
	// ends the program.
	bool InitializedUpdate();
	// The drawing at the end of a frame; the application thread runs its
	// pass meanwhile.
	void RenderFrame();

	// True while a match or replay loads (read by the renderer's effects).
	static inline std::atomic<bool> ourLoadingFlag{false};
	// When set, each step of a frame appends its name (tests).
	static inline std::vector<std::string>* ourFrameRecord = nullptr;
	// Set by the front end's multiplayer screens: the frame leaves the online
	// session alone while it is set.
	bool myOfflineMatchFlag = false;
	f32 GetFps() const { return myFps; }

	// Deactivated (true) or active again (false).
	void AppMinimized(bool aMinimizedFlag);
	// A match or replay is loading (its loading event is pending).
	bool IsLoading() const
	{
		const s32 event = myNavigator.GetEvent();
		return event == EVENT_PLAY_STATE_LOADING_INTERNAL || event == EVENT_REPLAY_STATE_LOADING_INTERNAL;
	}
	// Sets EVENT_EXIT_APP_CONFIRMED: the next HandleEvent ends the program.
	bool RequestExit()
	{
		myNavigator.SetEvent(EVENT_EXIT_APP_CONFIRMED);
		return true;
	}
	// Executes the pending event, and at once every event its handling
	// sets that needs work. False ends the program.
	bool HandleEvent();
	PL_AppStateNavigator& GetNavigator() { return myNavigator; }

	// The system ends the session: set by the window procedure, read after
	// the loop.
	bool myEndSessionFlag = false;

	// Saves the profile and its option files when the profile was loaded;
	// false when they cannot be written (logged).
	bool SaveProfile();

	PLVORN_Client* GetOnlineSession() const { return myOnlineSession.get(); }
	PLP_Cursor* GetCursor() const { return myCursor.get(); }
	PLCO_ProfileManager* GetProfileManager() const { return myProfiles.get(); }
	PL_AppThread2* GetAppThread() const { return myAppThread; }
	PL_AppState* GetAppState() const { return myAppState.get(); }
	PL3D_Render* GetRender() const { return myRender.get(); }
	// The front-end screen set; null before StartGlobalGui and headless
	// without GUI files.
	PL_GlobalGui* GetGlobalGui() const { return myGlobalGui.get(); }
	PLP_SoundTrack* GetSoundTrack() const { return mySoundTrack.get(); }

	const Ice* GetRoot() const { return myRoot; }
	TVNO_BotOptions& GetBotOptions() { return myBotOptions; }
	TVNO_GameSetup& GetGameSetup() { return myGameSetup; }
	// The maps: single-player, custom and the match list (borrowing the
	// other two's maps).
	const TVNO_MapList& GetSinglePlayerMaps() const { return mySinglePlayerMaps; }
	const TVNO_MapList& GetCustomMaps() const { return myCustomMaps; }
	const TVNO_MapList& GetMatchMaps() const { return myMatchMaps; }
	// The single-player map list, published by Init for the subsystems
	// that look maps up and add maps; null without an application.
	static inline TVNO_MapList* ourSinglePlayerMapList = nullptr;
	QG_Factory* GetGuiFactory() const { return myGuiFactory.get(); }
	QG_Manager* GetGuiManager() const { return myGuiManager.get(); }
	// The game text's "myGameText" node; null before Init loaded it.
	const Ice* GetGameText() const { return myGameText; }
	// The process-wide chat manager (made at start-up).
	static PLP_ChatManager* GetChatManager() { return PLP_ChatManager::GetInstance(); }
	QN_NetRequester* GetNetRequester() const { return myNetRequester; }
	bool IsConsoleOptionGiven() const { return myConsoleFlag; }

	// The game set-up's play type (TVNO_GameSetup::PLAY_TYPE_...), map file
	// of the match to start and difficulty in use, under the names the app
	// states use.
	s32& myPlayType = myGameSetup.myPlayType;
	std::string& myMapFile = myGameSetup.myMapName;
	s32& myDifficultyInUse = myGameSetup.myDifficultyLevel;
	// The draw-GUI, draw-cursor and third presentation flags, in this
	// order: the play state hands their address to the local player.
	bool myPresentationFlags[3] = {true, true, false};
	// The credits are shown.
	bool myCreditsFlag = false;

	// The last numbers the screenshots of this run used (-1: none yet).
	s32 GetLastScreenshotNumber(bool aQualityFlag) const
	{
		return aQualityFlag ? myQualityScreenshotCounter : myJpgScreenshotCounter;
	}
	// The highest screenshot number ("screen9999"); later ones are not
	// taken.
	static constexpr s32 MAX_SCREENSHOT_NUMBER = 9999;
	// The self-test of the frame: on the first call reads "selftest";
	// posts the quit message once more than that many whole seconds passed
	// since the first check. Answers whether it posted it.
	bool UpdateSelfTest_PC();
	// The clock of the self-test (null: the system's; tests).
	static inline QC_ClockSource* ourClock = nullptr;

	// ---- App states (PL_App_States.cpp)

	// Enters the idle state: menus over the backdrop movie (none when
	// empty), with the song (may be null) and the GUI and sub-screen shown.
	// An idle state with the same backdrop stays. False (logged) when the
	// backdrop cannot be made (no state is left then) or the GUIs cannot be
	// shown.
	bool SetIdleState(const Ice* aSong, const char* aBackdropFile, const char* aGuiName, const char* aSubScreenName,
		bool aBackdropGuiFlag);
	// Enters the play state for a match of the play type; aCampaignStep
	// null outside a campaign; aText "depricated" for old saves. True when
	// the play state exists (its loading runs).
	bool SetPlayState(const PLCO_Campaign::Item* aCampaignStep, const char* aText = nullptr);
	// The play state for the replay or benchmark file in the navigator's
	// text.
	bool SetReplayState();
	// Complete a load (the finished-loading events); false (logged) fails
	// back to a menu.
	bool SetPlayStateFinishedLoading();
	bool SetReplayStateFinishedLoading();
	bool IsLoaded() const { return myLoadedFlag; }
	bool IsIdleBackdropShown() const { return myIdleBackdropFlag; }
	const std::string& GetBackdropFile() const { return myBackdropFile; }

	// The current mission state's cutscene flag: set when no campaign step
	// led to the cutscene.
	bool myMissionCutsceneFlag = true;

	// ---- The cutscene state (PL_App_Cutscene.cpp)

	// The cutscene state for the movies listed by aMovieList, or for one
	// movie with its subtitle file.
	bool SetCutsceneState(const Ice* aMovieList);
	bool SetCutsceneStateForMovie(const char* aMovieFile, const char* aSubtitleFile);

	// ---- Set-up operations (PL_App_Setup.cpp)

	// The 3D engine (created, or given the changed settings) and the window
	// placement, the GUI skin, fonts and layouts. A failure stores its
	// start-up code.
	bool SetupGraphics();
	// The sound engine, the category and movie volumes, the voice audio
	// device and the voice chat volumes; failures only warn: always true.
	bool SetupSound();
	// GUI sounds and the GUI files of "myGuiFiles" ("Frontend", then
	// "IngameSlim", then "Klx").
	bool InitInitialGuis();
	bool InitIngameGui();
	// Fills the match map list and shows (or creates) the front-end screens.
	bool StartGlobalGui(const char* aGuiName, const char* aSubScreenName);
	bool SetupSaveGames();
	// The single-player maps of "maps" and the custom maps of the custom-maps
	// folder; always true.
	bool SetupMaps();
	// The console command "SwitchFullscreen": writes its reply into anOutput
	// (the console's argument buffer, QR_Console::TEXT_SIZE bytes).
	bool ToggleFullscreen(char* anOutput);
	// Reloads what depends on the active mod; aFlag: also the online
	// session and the front-end screens. Every holder of the data root and
	// the game text gets the new ones.
	bool ReloadForMod(bool aFlag);
	bool ChangeMod(u32 aModId, bool aFlag);

	// The maps: single-player (from "maps"), custom (from the custom-maps
	// folder's archives) and the match list (both, borrowed).
	// The process-wide match list under its two names.
	static inline TVNO_MapList* ourMatchMapList = nullptr;
	static inline TVNO_MapList* ourGlobalMatchMapList = nullptr;
	QVoip_AudioDevice* GetVoiceDevice() const { return myVoiceDevice.get(); }
	bool IsModReloadPending() const { return myModReloadPendingFlag; }
	// The name of the current save: the one a restart loads.
	const std::u16string& GetCurrentSaveName() const { return myCurrentSaveName; }

	// ---- Console commands (PL_App_Console.cpp)

	// Registers the application's commands and variables.
	void RegisterConsoleCommands(QR_Console& aConsole);
	// "AddCommentaryToReplay" and "AddMusicToReplay": aText holds the
	// arguments (a replay and an audio file of the replay folder) and
	// receives the reply. The replay is rebuilt with the audio as the track
	// of that overlay and saved over the old one (a new file renamed over
	// it, so a failure leaves the replay as it was); names that leave the
	// replay folder are refused. Always true.
	bool AddAudioToReplay(char* aText, u32 anOverlayHash);
	// "UnlockAllMaps": every item of the current campaign becomes reachable
	// and the save is written again; aText receives the reply.
	bool UnlockAllMaps(char* aText);

private:
	PL_App(const Ice* aRoot, SDL_Window* aWindow);
	bool PrivFail(s32 aCode);
	// The online session over the data root, the GUIs and the profile;
	// null when its texts cannot be read.
	PLVORN_Client* PrivCreateOnlineSession();
	void PrivLogWelcome() const;
	static void PrivRecordStep(const char* aStep);
	static QC_ClockSource& PrivClock();
	// Init's choice of the first state; false fails Init. aStopOut: Init
	// ends there with true, uninitialised (a save that cannot be selected).
	bool PrivChooseFirstState(bool& aStopOut);
	bool PrivEnterInitialIdleMenu();
	// "playonline": the login screen of the multiplayer menu; without a
	// window the session logs in by itself (PLVORN_Client::LoginWithoutWindow).
	void PrivShowOnlineLogin();
	bool PrivStartMapOption(const char* aName);
	bool PrivStartHostedMapOption(const char* aName);
	// "join <address>[:<port>]": joins the match hosted there ("joinname"
	// names the player, "messagelog" the file of the host's messages,
	// "joinorders" a file of orders given once the match is loaded).
	bool PrivStartJoinOption(const char* anAddress);
	bool PrivLoadGameOption(const char* aPath, bool& aStopOut);
	// "maps/<name>/<name>.ice", or the same under "custom_maps/" when only
	// that exists; "<map>/<mission>" is "maps/<map>/<mission>.ice".
	static std::string PrivMapFile(const char* aName);
	// The map is a campaign mission the profile has not reached yet.
	bool PrivIsLockedMission(const char* aMapFile) const;
	// The console's open or closed state and the screenshot key.
	void PrivUpdateConsoleKey();
	bool PrivTakeScreenshotIfAsked();
	// The cursor, the GUI's key and mouse input; false on a second "gui
	// error".
	bool PrivUpdateGui(bool aConsoleClosedFlag);

	static inline PL_App* ourInstance = nullptr;

	// The match list borrows the maps of the other two: it gives back no
	// reference when it goes.
	struct BorrowedMapList : TVNO_MapList
	{
		~BorrowedMapList() { EmptyWithoutRelease(); }
	};

	// In declaration order: the bot options and the game set-up, the map
	// lists, the root, the cursor, the widget factory before the GUI
	// manager that uses it.
	TVNO_BotOptions myBotOptions;
	TVNO_GameSetup myGameSetup;
	TVNO_MapList mySinglePlayerMaps;
	const Ice* myRoot;
	SDL_Window* myWindow;
	std::unique_ptr<PLP_Cursor> myCursor;
	std::unique_ptr<QG_Factory> myGuiFactory;
	std::unique_ptr<QG_Manager> myGuiManager;
	std::unique_ptr<PL_GlobalGui> myGlobalGui;
	// The game-text file and its "myGameText" node.
	IceOwner myGameTextFile;
	const Ice* myGameText = nullptr;
	std::unique_ptr<PLP_SoundTrack> mySoundTrack;
	std::unique_ptr<PLVORN_Client> myOnlineSession;
	std::unique_ptr<TVNO_SaveGameManager> mySaveGames;
	std::unique_ptr<PLCO_ProfileManager> myProfiles;
	TVNO_MapList myCustomMaps;
	BorrowedMapList myMatchMaps;
	// The player side's on-screen log, made with the GUI drawer.
	std::unique_ptr<PLP_Log> myPlayerLog;
	// The name of the current save (wide text): the save selected at the
	// start (SetupSaveGames) or by "loadgame", the campaign's automatic save
	// after a cutscene, the save a restart loaded; a restart
	// (EVENT_RESTART_AND_LOAD_PLAY_STATE) loads it.
	std::u16string myCurrentSaveName;
	std::unique_ptr<PL3D_Render> myRender;
	// The in-engine movie player: made with the renderer, updated once a
	// frame, its out-of-map pages and texts drawn in the frame's GUI step.
	std::unique_ptr<TV3D_RAdeziPlayer> myMoviePlayer;
	// The movie player's links to the scripted camera and the view's music.
	static void PrivLinkMoviePlayer();
	QN_NetRequester* myNetRequester = nullptr;
	bool myImageFactoryFlag = false;
	// The screenshot counters of the run (-1: the first tries number 0).
	s32 myQualityScreenshotCounter = -1;
	s32 myJpgScreenshotCounter = -1;
	// The self-test: "selftest" read once, and the first check's time.
	bool mySelfTestReadFlag = false;
	s32 mySelfTestSeconds = 0;
	u32 mySelfTestStartTime = 0;

	// ---- members of the app states

	// The idle menu: the idle state with the root's "myIdleBackdrop",
	// "myGUISong", the GUI and sub-screen, and the backdrop GUI.
	bool PrivIdleMenu(const char* aGuiName, const char* aSubScreenName);
	// The idle menu with the root's "myInitialGui" and no sub-screen.
	bool PrivInitialIdleMenu();
	// Sound category 2 to "myMusicVolume" x 0.1 over 2 s.
	void PrivRestoreMusicVolume();
	// Starts an idle state's song (a track record or a music file's name)
	// on the application's track.
	void PrivStartSong(const Ice* aSong);
	// Cursor hand-over of the menu and match states: a cursor that a
	// cutscene disabled is enabled again at its saved position.
	void PrivMakeCursorLive();
	// The event's handling; false ends the program, and aNextFlag asks
	// HandleEvent to execute the event now pending in the same call.
	bool PrivExecuteEvent(s32 anEvent, bool& aNextFlag);
	bool PrivCutsceneFinished(bool& aNextFlag);
	bool PrivRestartAndLoad();
	bool PrivGameExit();
	// With "benchmarkautoexit", a benchmark that could not be played ends
	// the program with status 1 (true); else false.
	bool PrivQuitFailedBenchmark();
	bool PrivSetPlayState(bool aReplayFlag, const PLCO_Campaign::Item* aCampaignStep, const char* aText);

	std::unique_ptr<PL_AppState> myAppState;
	// An idle state with myBackdropFile is current.
	bool myIdleBackdropFlag = false;
	std::string myBackdropFile;
	// A match or replay has finished loading.
	bool myLoadedFlag = false;

	// ---- members of the set-up operations

	// The set-up tests give the application the services its Init makes.
	friend class PL_AppSetupTest;
	bool PrivLoadGuiFile(const char* aMember);
	bool PrivLoadGameText();
	// Around the fullscreen switch: the cursor handed over as to a cutscene
	// (disabled, its position kept) and the system pointer hidden, then
	// restored as for a menu (enabled again at its position) and shown.
	void PrivHideCursor();
	void PrivShowCursor();

	bool myModReloadPendingFlag = false;
	std::unique_ptr<PLCO_TeamDefinitions> myTeamDefinitions;
	std::unique_ptr<QVoip_AudioDevice> myVoiceDevice;
	// The voice services a hosted match's voice server is made with.
	std::unique_ptr<TVNG_VoipServer::Services> myVoipServices;
	// The match list: the single-player maps, then the custom maps.
	void PrivFillMatchMaps();

	// ---- members of the console commands

	s32 mySuperScreenShotLevel = 0;
	s32 myAutoBloomScreenShots = 0;

	// ---- the rest

	PL_AppStateNavigator myNavigator;
	// Started at the end of Init; deleted by PL_AppThread2::Destroy.
	PL_AppThread2* myAppThread = nullptr;
	bool myInitialisedFlag = false;
	// The statistics tracker heard of the start (at the first update).
	bool myStatsStartReportedFlag = false;
	bool myConsoleFlag = false;
	bool myRendererFlag = false;
	f32 myFps = 0.0f;
	// A second frame delay, never changed.
	u32 mySecondFrameDelay = 0;
	// "-frames N": the loop ends after N frames, not counting the frames
	// in which a match loads (their number hangs on the machine's load, so
	// a headless run's match plays the same steps however long it loads).
	s32 myFrameLimit = 0;
	u32 myFrameCount = 0;
	u32 myLoadingFrameCount = 0;

	// ---- the frame clock and the custom match of the options

	// The app state's update of a frame: once, or once per fixed step that
	// the frame owes while a match runs (PL_FrameClock).
	PL_AppEvent PrivUpdateAppStateByClock(bool aConsoleClosedFlag);
	// The game clock when no input made it (headless runs), and with
	// "console" or "dev" the process's console when no other part made one.
	void PrivCreateClockAndConsole();
	// The custom single-player match of the options ("map" with "bots").
	void PrivSetUpCustomMatchOption();
	// A hosted match's options beside "mmap": "bots" (even teams of that
	// many bots a side in place of the host's bot slots) and "events".
	void PrivSetUpHostedMatchOption();

	PL_FrameClock myFrameClock;
	std::unique_ptr<QR_Console> myConsole;
	bool myOwnGameClockFlag = false;
	// A custom match's local team (0: the local player watches) and the
	// file its events go to (empty: none).
	s32 myLocalTeam = 0;
	std::string myEventsFile;
	// A joined match's player name and host message file (empty: the
	// profile's name, none).
	std::u16string myJoinPlayerName;
	std::string myJoinMessageLog;
	std::string myJoinOrders;
	FILE* myHostMessageLog = nullptr;
};
