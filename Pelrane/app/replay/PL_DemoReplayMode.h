// PL_DemoReplayMode: the play mode that plays a replay file (".tvndemo")
// back (play type SINGLE_PLAYER_REPLAY). Nothing is simulated: the replay
// player (PL_DemoReplayer) feeds the events whose time has come to the local
// player view each frame, and the view's own update and the unit frames'
// smoothing follow.
//
// Create reads the header (ReadHeader): the file must load and hold
// "DemoHeader"; "RecordingPlayerSlot" must be 0 to 15 or 255 (another value
// refuses the file: it is outside data); the match flags and the game name
// stay in this mode's own settings (GetHeader) and never reach the
// application's game set-up, so a replay leaves nothing in the next hosted
// match. "myVersion" is published as the replay version while the mode
// lives (ourReplayVersion), and ourPlayingFlag says a replay runs.
//
// The loading task (worker pool) loads the mission named by "MapFile" for
// its player table and teams, makes the local view in the recording slot and
// the replay player with its streams. Without a renderer the view keeps its
// core (headless runs). When the loading has finished the mission's client
// script starts ("myPythonClientScript").
//
// Threads: the main thread; the loading task on a pooled worker thread.
#pragma once

#include "QC_GrowingArray.h"

#include "PLCO_PersistenceManager.h"
#include "PL_IPlayMode.h"
#include "TVNP_ClientScript.h"

#include <atomic>
#include <memory>
#include <string>

class Ice;
class PLCO_BinTagFile;
class PLCO_CloudType;
class PLCO_ControllerOptions;
class PLCO_GameOptions;
class PLCO_GlobalUnitValues;
class PLCO_UnitTypeSet;
class PLP_Player;
class PLP_SoundTrack;
class PL_DemoReplayer;
class PLCO_MissionInfo;
class TVNG_MatchBuilder;

class PL_DemoReplayMode : public PL_IPlayMode
{
public:
	struct Setup
	{
		PL_AppStateNavigator* myNavigator = nullptr;
		QG_Manager* myGuiManager = nullptr;
		// The application's three GUI flags (drawn, switched on by the toggle
		// key, the in-game main menu open) the UI handler works on; null: the
		// view's own.
		bool* myGuiFlags = nullptr;
		// The replay file.
		const char* myReplayFile = nullptr;
		// The play state's "myPlayer" data (null: the view keeps its core).
		const Ice* myPlayerData = nullptr;
		// The application's music track, which the view's sound-track
		// manager drives (borrowed; null: the view keeps its own).
		PLP_SoundTrack* myMusicTrack = nullptr;
		// The user's bindings with the frame's action states and the game
		// options, which the view's cameras read (borrowed; null: the
		// cameras read no input and take the options' defaults).
		PLCO_ControllerOptions* myControllerOptions = nullptr;
		const PLCO_GameOptions* myGameOptions = nullptr;
	};
	// What the header tells.
	struct Header
	{
		std::string myMapFile;
		u8 myRecordingSlot = 255;
		u32 myVersion = 0;
		bool myFPMModeFlag = false;
		bool myMatchModeFlag = false;
		bool myTournamentMatchFlag = false;
		bool myClanMatchFlag = false;
		std::u16string myGameName;
	};

	// The header's "myVersion" while a replay mode lives; 0 otherwise.
	static inline std::atomic<u32> ourReplayVersion{0};
	// A replay runs.
	static inline std::atomic<bool> ourPlayingFlag{false};

	// The mode with its header read and its loading started; null (logged
	// where the reason is known) when the file cannot be read, has no
	// header or names a bad slot, or the task cannot start.
	static PL_DemoReplayMode* Create(const Setup& aSetup);
	~PL_DemoReplayMode() override;

	s32 Update(bool aConsoleClosedFlag) override;
	// The view's per-frame hook only (no developer overlay), once loaded.
	void Render() override;

	// Reads the replay file's header into aHeader; false when the file does
	// not load, has no "DemoHeader" or names a slot outside 0 to 15 and 255.
	[[nodiscard]] static bool ReadHeader(PLCO_BinTagFile& aFile, Header& aHeader);

	// The unit types of a replay's mission, as a hosted match makes them
	// (the view's units are created with them); null (logged) when the
	// mission's agent types do not load. Free with DestroyUnitTypes.
	struct UnitTypes
	{
		PLCO_GlobalUnitValues* myGlobals = nullptr;
		PLCO_UnitTypeSet* myTypes = nullptr;
		// The cloud types of the types and the support weapons, whose
		// models the view's effects show.
		QC_GrowingArray<PLCO_CloudType*> myCloudTypes;
	};
	[[nodiscard]] static bool CreateUnitTypes(PLCO_MissionInfo& aMission, UnitTypes& aTypes);
	static void DestroyUnitTypes(UnitTypes& aTypes);

	const Header& GetHeader() const { return myHeader; }
	PLP_Player* GetPlayer() const { return myPlayer.get(); }
	PL_DemoReplayer* GetReplayer() const { return myReplayer.get(); }

protected:
	explicit PL_DemoReplayMode(const Setup& aSetup);
	// Reads the header and starts the loading task; false on failure.
	bool PrivStart();
	// The replay's frame: the due events, the view, the smoothing; an
	// application event or EVENT_OK.
	s32 PrivReplayFrame(bool aConsoleClosedFlag);
	// aLoading is CheckLoading's answer. Once the loading has finished the
	// mission's client script starts (as on a joining client: on the main
	// thread, with an interpreter of its own when none runs) and the GUI
	// events reach it; a script that exists and does not start ends the
	// replay (EVENT_GAME_EXIT). Then the loading screen ends for the view
	// (PL_LoadingScreenHandler::FinishView). Otherwise aLoading.
	s32 PrivLoadingDone(s32 aLoading);

private:
	static void PrivLoadingTask(QT_PooledThread* aThread, void* anArgument);
	bool PrivLoad();
	void PrivDestroyStates();

	static std::atomic<s32> ourLoadingGuard;

	bool* myGuiFlags = nullptr;
	std::string myFileName;
	const Ice* myPlayerData;
	PLP_SoundTrack* myMusicTrack = nullptr;
	PLCO_ControllerOptions* myControllerOptions = nullptr;
	const PLCO_GameOptions* myGameOptions = nullptr;
	Header myHeader;
	std::unique_ptr<PLCO_BinTagFile> myFile;
	// The persistent objects the loading task makes (the pooled thread's
	// own set stays the thread's); the main thread destroys them.
	PLCO_PersistentInstanceSet myInstances;
	std::unique_ptr<TVNG_MatchBuilder> myBuilder;
	UnitTypes myUnitTypes;
	// The units' object states of the mission (made on the loading thread,
	// installed on the main thread for the replay) and the main thread's
	// states before.
	class TVNO_StateManager* myStates = nullptr;
	class TVNO_StateManager* myPreviousStates = nullptr;
	bool myStatesInstalledFlag = false;
	// The mission's map (for the view's 3D world), made and handed over as
	// the states are.
	class PLCO_Map* myMap = nullptr;
	class PLCO_Map* myPreviousMap = nullptr;
	std::unique_ptr<PLP_Player> myPlayer;
	std::unique_ptr<PL_DemoReplayer> myReplayer;
	// The mission's client script, which the replayed view calls as a
	// playing one does (no server script runs: nothing is simulated, and
	// the recording holds what the server's script did).
	TVNP_ClientScript myClientScript;
};
