// PL_PlayState: the app state of a match, a replay or a benchmark run. It
// owns the one play mode of its play type and forwards the frame to it; of
// the mode's results it passes on only the events that end, restart or
// finish loading the match (EVENT_EXIT_APP, EVENT_SET_PLAY_STATE,
// EVENT_RESTART_PLAY_STATE, EVENT_RESTART_AND_LOAD_PLAY_STATE,
// EVENT_GAME_EXIT and the four loading events); every other result is
// EVENT_OK.
//
// Deleting it deletes the play mode (which first waits for a loading task
// that still runs), then the match's deployment-zone manager, which the
// mode may use until it is gone, then the strategic-map view settings and
// the map lists.
//
// Threads: the main thread.
#pragma once

#include "PLCO_Campaign.h"
#include "PL_AppState.h"
#include "TVNO_MapList.h"

#include <memory>
#include <string>

class Ice;
class PL_IPlayMode;
class PLCO_ProfileManager;
class PLP_SoundTrack;
class PLVORN_Client;
class TVNO_BotOptions;
class TVNO_GameSetup;
class TVNO_MapList;
class TVNO_SaveGameManager;

// The play types of the game set-up.
enum PL_PlayType : s32
{
	PLAY_TYPE_NONE = 0,
	PLAY_TYPE_SINGLE_PLAYER = 1,
	PLAY_TYPE_REPLAY = 2,
	PLAY_TYPE_SINGLE_PLAYER_CUSTOM = 3,
	PLAY_TYPE_BENCHMARK = 4,
	PLAY_TYPE_HOST = 5,
	PLAY_TYPE_HOST_OWN_SETTINGS = 6,
	PLAY_TYPE_JOIN = 7,
};

class PL_PlayState : public PL_AppState
{
public:
	// What Create hands on to the play mode, in the order the application
	// gives it.
	struct Setup
	{
		QG_Manager* myGuiManager = nullptr;
		PLCO_ProfileManager* myProfiles = nullptr;
		// Of the game set-up: the play type and the map file.
		s32 myPlayType = PLAY_TYPE_NONE;
		const char* myMapFile = nullptr;
		const Ice* myPlayStateData = nullptr;
		// The application's draw-GUI, draw-cursor and third presentation
		// flags.
		bool* myPresentationFlags = nullptr;
		const Ice* myRoot = nullptr;
		// The campaign step's file (null outside a campaign) and the text
		// ("depricated" for old saves).
		const char* myCampaignStepFile = nullptr;
		const char* myText = nullptr;
		const Ice* myUpkeepLevels = nullptr;
		const char* mySkirmishAIDefsFile = nullptr;
		PL_AppStateNavigator* myNavigator = nullptr;
		// A custom single-player match: the lobby's bot options (null: the
		// mission's own computer players), the local player's team (0: it
		// watches) and the difficulty.
		const TVNO_BotOptions* myBotOptions = nullptr;
		s32 myLocalTeam = 0;
		s32 myDifficulty = 1;
		// A campaign mission: its entry, the save games and the
		// application's current save name (borrowed).
		const PLCO_Campaign::Item* myCampaignStep = nullptr;
		TVNO_SaveGameManager* mySaveGames = nullptr;
		std::u16string* mySaveName = nullptr;
		// A single-player match: the file its events go to, one line per
		// event (null: none).
		const char* myEventsFile = nullptr;
		// A run without a window: nothing shows the local player's view,
		// which keeps its core (the game's events) and is not loaded for
		// the renderer.
		bool myHeadlessFlag = false;
		// A joined match: the application's game set-up (the host's address,
		// port and password; it takes the host's settings), the player's
		// name, the game text the join's errors are looked up in, and a
		// file every host message the view is given goes to (null: none).
		TVNO_GameSetup* myGameSetup = nullptr;
		// A hosted match: the maps it cycles through (the server settings'
		// rotation; null or empty: its first map again), drawn at random
		// with the flag. The host's settings, password included, are
		// myGameSetup's.
		TVNO_MapList* myMatchMaps = nullptr;
		bool myRandomMapsFlag = false;
		const char16_t* myPlayerName = nullptr;
		const Ice* myGameText = nullptr;
		const char* myMessageLogFile = nullptr;
		const char* myOrdersFile = nullptr;
		// The application's music track, which the match's view drives
		// (borrowed; null: the view keeps its own).
		PLP_SoundTrack* myMusicTrack = nullptr;
		// The online session (borrowed; null: none).
		PLVORN_Client* myOnlineSession = nullptr;
	};

	// Makes the play mode of a play type in place of the modes below (the
	// tests of the state and of the application: a scripted mode); null,
	// the default: the real modes.
	using ModeMaker = PL_IPlayMode* (*)(s32 aPlayType, PL_AppStateNavigator* aNavigator, QG_Manager* aGuiManager,
		const char* aMapFile);
	static inline ModeMaker ourModeMaker = nullptr;

	// The state with the play mode of aSetup's play type, its loading
	// started; null (logged) when the settings or the mode cannot be made,
	// or the play type has no mode.
	static PL_PlayState* Create(const Setup& aSetup);
	~PL_PlayState() override;

	PL_AppEvent Update(bool aConsoleClosedFlag) override;
	void Render() override;
	void AppMinimized(bool aMinimizedFlag) override;
	bool OnDataReloaded() override;

	PL_IPlayMode* GetPlayMode() const { return myPlayMode.get(); }

private:
	explicit PL_PlayState(QG_Manager* aGuiManager);
	bool PrivInit(const Setup& aSetup);

	std::unique_ptr<PL_IPlayMode> myPlayMode;
	TVNO_MapList myMapLists[2];
};
