// PL_App: the single application object. The platform start creates it
// with the data directory's root; it owns the services that live for the
// whole run and runs the frame.
//
// What it is so far: the least the program's start-up, loop and shutdown
// need. Init checks the data root, sets up the graphics (the renderer on the
// main window, or on the headless device), loads the player profile, and
// creates the online session and the cursor (stand-ins until their
// subsystems exist), and at its end starts the application thread
// (PL_AppThread2); a frame executes the pending event (PL_AppStateNavigator)
// twice and draws a cleared picture. The app states, the play modes and the
// GUIs come later.
//
// A step of Init that fails stores its start-up code (TVN_StartupCode) and
// Init returns false; the platform start then takes the failure path (code 6
// when the step stored none).
//
// A thread that cannot be started fails Init (a frame would wait on it for
// ever); the destruction stops only the threads that were started.
//
// Threads: the main thread.
#pragma once

#include "PL_AppStateNavigator.h"
#include "QC_Types.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class Ice;
class PLCO_ProfileManager;
class PLP_Cursor_StandIn;
class PL_AppThread2;
class PLVORN_Client_StandIn;
class TVNO_SaveGameManager;
struct SDL_Window;

class PL_App
{
public:
	// The colour each frame is cleared to (0xAARRGGBB).
	static constexpr u32 ourClearColor = 0xFF2A4F6E;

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

	PLVORN_Client_StandIn* GetOnlineSession() const { return myOnlineSession.get(); }
	PLP_Cursor_StandIn* GetCursor() const { return myCursor.get(); }
	PLCO_ProfileManager* GetProfileManager() const { return myProfiles.get(); }
	PL_AppThread2* GetAppThread() const { return myAppThread; }

private:
	PL_App(const Ice* aRoot, SDL_Window* aWindow);
	bool PrivSetupGraphics();
	bool PrivFail(s32 aCode);
	void PrivLogWelcome() const;
	static void PrivRecordStep(const char* aStep);

	static inline PL_App* ourInstance = nullptr;

	const Ice* myRoot;
	SDL_Window* myWindow;
	std::unique_ptr<TVNO_SaveGameManager> mySaveGames;
	std::unique_ptr<PLCO_ProfileManager> myProfiles;
	std::unique_ptr<PLVORN_Client_StandIn> myOnlineSession;
	std::unique_ptr<PLP_Cursor_StandIn> myCursor;
	PL_AppStateNavigator myNavigator;
	// Started at the end of Init; deleted by PL_AppThread2::Destroy.
	PL_AppThread2* myAppThread = nullptr;
	bool myInitialisedFlag = false;
	bool myConsoleFlag = false;
	bool myRendererFlag = false;
	f32 myFps = 0.0f;
	// A second frame delay, never changed.
	u32 mySecondFrameDelay = 0;
	s32 myFrameLimit = 0;
	u32 myFrameCount = 0;
};
