// PL_MultiPlayerHostMode: the play mode of a multiplayer match this machine
// hosts. The match is simulated here as in single player (each map's match
// is a PL_SinglePlayerMode built for multiplayer, with the local player in
// slot 0 and the bots); remote players connect through the host connection
// factory (TVNR_ClientFactory), whose clients get their player objects in
// every match; the match is announced on the LAN; a voice chat server runs
// for the match (with the voice services installed); and when a match has
// ended by the rules and the server's end-of-match vote asks for the next
// map, the mode cycles to the next map of the map list without leaving the
// play state, the connected clients following into the new match.
//
// Map cycle (DoMapCycle): a requested next map that is in the list; else,
// with random order, a draw from the list's shuffle bag that is not the
// current map while the list holds more than one; else the next map in
// list order, wrapping at the end.
//
// Threads: the main thread; each match loads on the worker pool as in
// single player, while the factory is left alone.
#pragma once

#include "PL_IPlayMode.h"
#include "TVNG_VoipServer.h"
#include "TVNG_VoteHandler.h"
#include "TVNR_ClientFactory.h"

#include <memory>
#include <string>
#include <vector>

#include <netinet/in.h>

class Ice;
class PLCO_ControllerOptions;
class PLCO_GameOptions;
class PLG_Game;
class PLP_SoundTrack;
class PLR_KLXGameFinderServer;
class PLR_LANGameFinderServer;
class PL_SinglePlayerMode;
class TVNO_BotOptions;
class TVNO_GameSetup;
class TVNO_MapList;

class PL_MultiPlayerHostMode final : public PL_IPlayMode, public TVNG_IVoteHost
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
		// The first map's mission file, and the match map list the cycle
		// runs over (borrowed; null: the first map again each time).
		const char* myMapFile = nullptr;
		TVNO_MapList* myMapList = nullptr;
		bool myRandomOrderFlag = false;
		// The play state's "myPlayer" data (see PL_SinglePlayerMode).
		const Ice* myPlayerData = nullptr;
		s32 myDifficulty = 1;
		// The host's bot slots (borrowed; null: the mission's own computer
		// players).
		const TVNO_BotOptions* myBotOptions = nullptr;
		// The host settings: game password, base port (48000 unless set;
		// 0 picks any free port), admin console and message of the day.
		std::u16string myPassword;
		u16 myBasePort = 48000;
		TVNR_HostSettings myHostSettings;
		// Where the LAN announcement goes (empty: every interface's
		// broadcast address); with the announcement off, none is made.
		bool myAnnounceFlag = true;
		std::vector<sockaddr_in> myLANDestinations;
		// Announced on the online service instead of the LAN, with the
		// online announcer's parameters (its text, when the flag says so,
		// and its configured number).
		bool myOnlineFlag = false;
		bool myOnlineTextFlag = false;
		std::string myOnlineText;
		u32 myOnlineNumber = 0;
		// The file every event of each match goes to, as a watcher in the
		// last slot hears them (null: none).
		const char* myEventsFile = nullptr;
		// Once the first match is over the local player leaves it (its
		// replay is saved with "quickreplay") and the program ends.
		bool myExitAfterMatchFlag = false;
		// The host's own player joins this team (0: it watches).
		s32 myLocalTeam = 0;
		// The server settings every match takes (the server name, password,
		// maximum players, round time factor, bot mode, match, FPM and team balance
		// flags; borrowed; null: the mission's own).
		const TVNO_GameSetup* myMatchSettings = nullptr;
		// The game set-up's FPM flag: the matches are FPM matches, and the
		// host's own player has the FPM role.
		bool myFPMModeFlag = false;
		// The first match's clock runs no faster than real time until this
		// many remote players have loaded into it (0: at once at the user's
		// time scale): a test's clients then play the match whatever their
		// loading took.
		u32 myHoldForClients = 0;
		// The user's options: the voice volumes, threshold and switches,
		// and those the view's cameras read (borrowed; null: the defaults).
		const PLCO_GameOptions* myGameOptions = nullptr;
		// The user's bindings with the frame's action states, which the
		// view's cameras read (borrowed; null: the cameras read no input).
		PLCO_ControllerOptions* myControllerOptions = nullptr;
		// The application's music track, which the view's sound-track
		// manager drives (borrowed; null: the view keeps its own).
		PLP_SoundTrack* myMusicTrack = nullptr;
		// The host's own player's name, which its record takes in every
		// match ("PLAYER" when the user has none, as a joining player is
		// named; empty: the record keeps its own).
		std::u16string myPlayerName = u"PLAYER";
	};

	// The mode with the connection factory listening and the first match
	// loading; null (logged "Failed Init()" or "Failed StartGame()").
	static PL_MultiPlayerHostMode* Create(const Setup& aSetup);
	// The server administrator's password from the environment
	// ("TVN_ADMIN_PASSWORD", up to 15 characters) into aSettings; false
	// (and none) when it is missing or too long.
	static bool ReadAdminPassword(TVNR_HostSettings& aSettings);
	~PL_MultiPlayerHostMode() override;

	s32 Update(bool aConsoleClosedFlag) override;
	// The briefing of the match that loads.
	bool TakeLoadingBriefing(const Ice*& aBriefing) override;
	void Render() override;
	void AppMinimized(bool aMinimizedFlag) override;

	// Chooses the next map into the current map name; false (logged) when
	// there is none.
	bool DoMapCycle();

	// The choice of DoMapCycle over someMaps (in list order) from aCurrent:
	// aRequested when listed, else a random or the next one; empty when the
	// list is. aState is the cycle's memory (position, shuffle bag, last
	// draw) from one choice to the next.
	struct MapCycleState
	{
		s32 myPosition = 0;
		std::vector<std::string> myShuffleBag;
		std::string myLastDraw;
	};
	static std::string ChooseMap(const std::vector<std::string>& someMaps, const std::string& aCurrent, const std::string& aRequested,
		bool aRandomFlag, MapCycleState& aState);

	// TVNG_IVoteHost: what the server's passed votes ask of the host.
	void SetMatchMode(bool aMatchModeFlag) override;
	void SetNextMap(const char* aMapName) override;
	void SetServerGameOver() override { myChangeMapRequestFlag = true; }
	bool IsPauseAllowed() const override { return false; }
	void ReportServerSettings() override;

	PLG_Game* GetGame() const;
	PL_SinglePlayerMode* GetMatch() const { return myMatch.get(); }
	TVNR_ClientFactory* GetClientFactory() const { return myClientFactory.get(); }
	// The match's announcers (null: not announced there).
	PLR_LANGameFinderServer* GetLANAnnouncer() const { return myLANGameFinderServer.get(); }
	PLR_KLXGameFinderServer* GetOnlineAnnouncer() const { return myKLXGameFinderServer.get(); }
	const std::string& GetMapName() const { return myMapName; }
	u32 GetNumMatchesStarted() const { return myNumMatchesStarted; }
	// The voice key the host's own voice client connects with (-1: none).
	s32 GetLocalVoiceKey() const { return myLocalVoiceKey; }

private:
	class HostMatch;

	explicit PL_MultiPlayerHostMode(const Setup& aSetup);
	bool Init();
	// Flushes the clients and starts the current map's match loading.
	bool StartGame();
	// Lets the clients' player objects go and destroys the match.
	void StopMatch();
	s32 PrivRunningUpdate(bool aConsoleClosedFlag);
	// The remote players of the match who have loaded into it.
	u32 PrivCountLoadedClients() const;
	void PrivHoldClock();
	// Tells every connected client that the host shuts down, and sends.
	void PrivHostShutsDown();
	// The host's own voice client on its voice server, once: a key the
	// server issues for this machine, the voice chat connected to
	// "localhost". A client that cannot start (no voice device) is logged
	// and the match goes on without the host's voice.
	void PrivStartVoiceClient();

	Setup mySetup;
	std::unique_ptr<TVNR_ClientFactory> myClientFactory;
	std::unique_ptr<PLR_LANGameFinderServer> myLANGameFinderServer;
	std::unique_ptr<PLR_KLXGameFinderServer> myKLXGameFinderServer;
	// The match's voice chat server, published (on the main thread) while
	// the mode lives; the factory takes each client's voice key from it.
	TVNG_VoipServer myVoipServer;
	TVNG_VoipServer* myPreviousVoipServer = nullptr;
	std::unique_ptr<PL_SinglePlayerMode> myMatch;
	std::string myMapName;
	std::string myRequestedMap;
	MapCycleState myMapCycle;
	u32 myNumMatchesStarted = 0;
	bool myGameOverHandledFlag = false;
	bool myChangeMapRequestFlag = false;
	bool myLoadingReportedFlag = false;
	bool myVoiceClientStartedFlag = false;
	// The hold of Setup::myHoldForClients: the time scale it keeps back (0:
	// none yet) and its end.
	f32 myHeldTimeScale = 0.0f;
	bool myHoldOverFlag = false;
	// Kept across map changes; written into the host's player record.
	s32 myLocalVoiceKey = -1;
};
