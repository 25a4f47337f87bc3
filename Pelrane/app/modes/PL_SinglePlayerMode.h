// PL_SinglePlayerMode: the play mode of a match the local machine simulates
// alone, a campaign mission or a custom single-player match. It owns the
// authoritative game (built as every match is, TVNG_MatchBuilder), the bots
// (PL_CAI_BotContainer) and the local player view (PLP_Player), and steps
// them each frame: the game, the view, the bots.
//
// Loading: Create starts the loading task on the worker pool (PL_IPlayMode's
// hand-shake): the mission and its map, the game with its game mode and the
// mission's server script, the bots, the local player in slot 0 with its
// models preloaded, and its entry into the game (on aSetup's team, or
// watching without one).
//
// The script interpreter is started (when it does not run yet) and stopped
// by the main thread, in Create and in the destructor; the loading task
// holds the interpreter lock while it runs, which the main thread gives up
// from Create until the task's result has been collected.
//
// Threads: the main thread; the loading task on a pooled worker thread,
// which reaches the mode only through the loading hand-shake at its end.
#pragma once

#include "TVNP_ClientScript.h"
#include "PL_AIOverlayDrawer.h"
#include "PL_AIOverlayLinks.h"
#include "PL_AIPlayerRenderer.h"
#include "PL_GameRenderer.h"
#include "PLCO_Campaign.h"
#include "PLCO_PersistenceManager.h"
#include "PL_IPlayMode.h"
#include "TVN_SaveGameLoader.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>

class Ice;
class PLCO_ControllerOptions;
class PLCO_GameOptions;
class PLCO_ProfileManager;
class PL_EventStreamFile;
class PL_CAI_BotContainer;
class PLG_Game;
class PLG_IStatsTracking;
class PLP_Player;
class PLP_SoundTrack;
class TVNG_MatchBuilder;
class TVNO_BotOptions;
class TVNO_GameSetup;
class TVNO_MapList;
class TVNO_SaveGameManager;

class PL_SinglePlayerMode : public PL_IPlayMode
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
		// The mission to load (its compiled file below the data folder).
		const char* myExportFile = nullptr;
		s32 myDifficulty = 1;
		// The lobby's bot options of a custom match (borrowed for the
		// loading); null: the mission's own computer players.
		const TVNO_BotOptions* myBotOptions = nullptr;
		// A hosted match's server settings (name, password, maximum players,
		// round time factor, bot mode, match, FPM and team balance flags), which
		// the match's own take (borrowed; null: the mission's).
		const TVNO_GameSetup* myMatchSettings = nullptr;
		// A hosted match's map list, which its announcement names its map
		// by (borrowed; null: none).
		TVNO_MapList* myMapList = nullptr;
		// The local player's team; 0: it watches without a team.
		s32 myLocalTeam = 0;
		// The mission's server script runs in the match.
		bool myServerScriptFlag = true;
		// A campaign mission: its entry in the profile's current campaign
		// (null: a custom match), the profiles, the save games and the
		// application's current save name, which the campaign's automatic
		// save sets (all borrowed).
		const PLCO_Campaign::Item* myCampaignMission = nullptr;
		PLCO_ProfileManager* myProfiles = nullptr;
		TVNO_SaveGameManager* mySaveGames = nullptr;
		std::u16string* mySaveName = nullptr;
		// The play state's "myPlayer" data, from which the local player's
		// view loads (with a renderer; null: the view keeps its core).
		const Ice* myPlayerData = nullptr;
		// The file every event of the match goes to, one line each, as a
		// watching player in the last slot hears them (null: none).
		const char* myEventsFile = nullptr;
		// The application's music track, which the view's sound-track
		// manager drives (borrowed; null: the view keeps its own).
		PLP_SoundTrack* myMusicTrack = nullptr;
		// The user's bindings with the frame's action states and the game
		// options, which the view's cameras read (borrowed; null: the
		// cameras read no input and take the options' defaults).
		PLCO_ControllerOptions* myControllerOptions = nullptr;
		const PLCO_GameOptions* myGameOptions = nullptr;
	};

	// The mode with its loading task started; null (logged) when the task
	// cannot be started.
	static PL_SinglePlayerMode* Create(const Setup& aSetup);
	~PL_SinglePlayerMode() override;

	// The loading hand-shake; then the game's step, the local player's
	// update and the bots' (see the source for the events).
	s32 Update(bool aConsoleClosedFlag) override;
	void Render() override;
	void AppMinimized(bool aMinimizedFlag) override;

	// The game of the mission (loading task).
	virtual bool InitGame(bool aSinglePlayerFlag);
	// A match this machine hosts for multiplayer (its loading briefing is
	// the multiplayer one).
	virtual bool IsHostedMatch() const { return false; }
	// Adds the local player to the game in aSlot.
	virtual bool AddPlayerToGame(u32 aSlot, s32 aValue);
	// The bot container of the match.
	bool InitAIPlayers(s32 aDifficulty);
	// After the local player left the match: a won campaign mission
	// advances the campaign (unless it was won before) and writes the
	// automatic save game; the next campaign entry is left in the
	// navigator.
	void CampaignLogic();

	// Null until the loading made them.
	PLG_Game* GetGame() const;
	PLP_Player* GetPlayer() const { return myPlayer.get(); }
	// The local player's role as the next save game keeps it.
	TVN_SaveGameLoader& GetSaveGameLoader() { return *mySaveGameLoader; }
	// The match: its mission, teams, types and game.
	TVNG_MatchBuilder* GetMatch() const { return myBuilder.get(); }
	PL_CAI_BotContainer* GetAIPlayers() const { return myAIPlayers.get(); }
	PL_AIPlayerRenderer& GetAIRenderer() { return myAIRenderer; }
	PL_GameRenderer& GetGameRenderer() { return myGameRenderer; }

protected:
	explicit PL_SinglePlayerMode(const Setup& aSetup);
	// What Create does after the construction, for a mode of a derived
	// class: starts the interpreter and the loading task; false (logged,
	// aMode deleted) when either cannot start.
	[[nodiscard]] static bool StartLoading(PL_SinglePlayerMode* aMode);

private:
	static void PrivPlayerLoadingThread(QT_PooledThread* aThread, void* anArgument);
	// The loading steps in order; false at the first that fails.
	bool PrivLoad();
	bool PrivInitMission();
	// The local player's team from the mission's human player, when nothing
	// gave it one (see the source).
	void PrivTakeMissionTeam();
	bool PrivInitPlayer(u8 aSlot);
	// The watcher that writes the match's events to myEventsFile.
	bool PrivAddEventStream();
	void PrivStartLocalPlayer(PLG_Game& aGame);
	// The end of the loading on the worker thread: the match leaves the
	// thread for the main thread.
	void PrivHandOverToMainThread();
	// The campaign mission's number for the statistics tracker: its place
	// among the campaign's missions, plus 100 in the second campaign.
	s32 PrivMissionNumber() const;
	// The main thread takes the interpreter lock back once the task is over.
	void PrivTakeScriptLockBack();

	// One per task function: a second task while one runs gives up.
	static std::atomic<s32> ourLoadingGuard;

	bool* myGuiFlags = nullptr;
	std::string myExportFile;
	s32 myDifficulty;
	const TVNO_BotOptions* myBotOptions;
	const TVNO_GameSetup* myMatchSettings;
	TVNO_MapList* myMapList;
	s32 myLocalTeam;
	bool myServerScriptFlag;
	const PLCO_Campaign::Item* myCampaignMission;
	PLCO_ProfileManager* myProfiles;
	TVNO_SaveGameManager* mySaveGames;
	std::u16string* mySaveName;
	const Ice* myPlayerData;
	PLP_SoundTrack* myMusicTrack;
	PLCO_ControllerOptions* myControllerOptions;
	const PLCO_GameOptions* myGameOptions;
	// The match's persistent objects, made on the loading thread and
	// destroyed on the main thread (it outlives them); the main thread's
	// set before the match, given back when the match is gone.
	PLCO_PersistentInstanceSet myInstances;
	PLCO_PersistentInstanceSet* myMainInstances = nullptr;
	// The local player's role as save games keep it (made in myInstances
	// by the constructor).
	std::optional<TVN_SaveGameLoader> mySaveGameLoader;
	// The match: mission, types, game and server script host.
	std::unique_ptr<TVNG_MatchBuilder> myBuilder;
	bool myMapFlag = false;
	bool myNavMeshFlag = false;
	// The map's folder (its "map.tga" is the developer's AI map overlay).
	std::string myMapFolder;
	// The game was built for multiplayer (a hosted match): the view loads
	// as a multiplayer view.
	bool myMultiplayerFlag = false;
	// The local player was given its start once the match ran (see
	// PrivStartLocalPlayer).
	bool myLocalStartTriedFlag = false;
	std::unique_ptr<PL_CAI_BotContainer> myAIPlayers;
	std::unique_ptr<PLP_Player> myPlayer;
	std::string myEventsFile;
	std::unique_ptr<PL_EventStreamFile> myEventStream;
	// The developer overlays (drawn with "dev") over the game's debug
	// renderer, which the overlays publish while they live.
	PL_GameRenderer myGameRenderer;
	PL_AIPlayerRenderer myAIRenderer{myGameRenderer};
	// The overlay's texts go to the GUI drawer; it reads the view's debug
	// menu, the keys and the view through the links. No computer player has
	// a debug drawing of its own: the list stays empty (the label table
	// still prints).
	PL_AIOverlayDrawer myAIOverlayDrawer;
	PL_AIOverlayLinks myAIOverlayLinks;
	QC_GrowingArray<PL_AIPlayerRenderer::ComputerPlayer*> myAIOverlayComputerPlayers;
	// The mission's client script host, started with the match.
	TVNP_ClientScript myClientScript;
	// Started here (and so stopped here).
	bool myInterpreterStartedFlag = false;
	// The main thread's interpreter state while the task holds the lock.
	void* mySavedScriptThread = nullptr;
	// The main thread's statistics tracking: the loading task's while it
	// builds the match, so that the match reports to it.
	PLG_IStatsTracking* myStatsTracking = nullptr;
};
