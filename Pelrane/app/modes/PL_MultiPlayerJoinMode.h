// PL_MultiPlayerJoinMode: the play mode of a match hosted elsewhere. It
// connects to the host (TVNR_ServerFactory), waits in the lobby until the
// host's game start arrives, then loads the mission (its map, unit types and
// unit states; no game, no bots) on the worker pool, creates the local
// player view in the slot the host gave, and from then on relays: the host's
// messages into the view through the server proxy, the view's orders to the
// host through the game proxy (PLR_Game).
//
// What the host names is checked before use: the slot the host gave is 0 to
// 15 or 255 (the observer), the map is a mission file below "maps/" or
// "custom_maps/", free texts of the settings are bounded, and a match that
// needs a mod this client cannot activate fails the join with its message.
//
// Threads: the main thread; the loading task on a pooled worker thread,
// which reaches the mode only through the loading hand-shake at its end.
#pragma once

#include "TVNP_ClientScript.h"
#include "PLR_Server.h"
#include "PL_DemoReplayMode.h"
#include "PLCO_PersistenceManager.h"
#include "PL_IPlayMode.h"
#include "QVH_ServerBannerDownloader.h"
#include "TVNR_ServerFactory.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class Ice;
class PLCO_ControllerOptions;
class PLCO_GameOptions;
class PLCO_Map;
class PLCO_OptionList;
class PLP_Player;
class PLP_SoundTrack;
class PLVORN_Client;
class TVNG_MatchBuilder;
class TVNO_BuildingTypeSet;
class TVNO_GameSetup;
class TVNO_PropTypeSet;
class TVNO_StateManager;

class PL_MultiPlayerJoinMode final : public PL_IPlayMode, public PLR_Server::IClient, public PLR_Server::IView,
									 public QVH_ServerBannerDownloader::Callback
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
		// The application's game set-up: the host's address
		// (myJoinAddress) and port (myJoinPort), the join password
		// (borrowed; required). The host's settings go into the mode's own
		// match settings, never into it.
		TVNO_GameSetup* myGameSetup = nullptr;
		std::u16string myPlayerName = u"PLAYER";
		// The play state's "myPlayer" data (with a renderer; null: the view
		// keeps its core).
		const Ice* myPlayerData = nullptr;
		// Where the "myErrors.*" texts are looked up, and the application's
		// error list the join's failures go to (both may be null).
		const Ice* myErrorTexts = nullptr;
		PLCO_OptionList* myErrors = nullptr;
		// A file every host message the client parsed goes to, one line
		// each (PLR_WireMessage::Describe; null: none).
		const char* myMessageLogFile = nullptr;
		// A file of orders the player gives once the view is loaded, one a
		// line, in order: "team <n>", "role <role name>", "payload <unit
		// type name>...",
		// "drop <x> <z>" (the drop point, then the drop), "wait units" (until
		// the view holds a unit of the player's own), "move <unit> <x> <z>"
		// with a unit id or "own" for each unit of the player's own, and
		// the orders of a player's order palette, chat and map (see
		// PrivGiveSquadOrder and PrivGiveTalkOrder; null: none).
		const char* myOrdersFile = nullptr;
		// The player leaves once the host announces the match's end (its
		// replay kept with "quickreplay") and the program ends.
		bool myExitAfterMatchFlag = false;
		// The user's options: the voice volumes, threshold and switches,
		// and those the view's cameras read (borrowed; null: the defaults).
		const PLCO_GameOptions* myGameOptions = nullptr;
		// The user's bindings with the frame's action states, which the
		// view's cameras read (borrowed; null: the cameras read no input).
		PLCO_ControllerOptions* myControllerOptions = nullptr;
		// The application's music track, which the view's sound-track
		// manager drives (borrowed; null: the view keeps its own).
		PLP_SoundTrack* myMusicTrack = nullptr;
		// The online session, told when the connection to the host fails
		// (borrowed; null: none).
		PLVORN_Client* myOnlineSession = nullptr;
	};

	// The mode with the connection started; null (logged
	// "myServerFactory.Connect(%s, %d) failed") when it cannot start.
	static PL_MultiPlayerJoinMode* Create(const Setup& aSetup);
	~PL_MultiPlayerJoinMode() override;

	s32 Update(bool aConsoleClosedFlag) override;
	void Render() override;

	// PLR_Server::IClient: the host's game start and message of the day.
	bool ReceiveGame(PLR_Game* aGame, u8 aClientId, const char* aMapName, const char16_t* aMissionName, TVNO_GameSetup& aSetup) override;
	// The message of the day goes to the view's choice screens, or, while
	// they do not exist, to the view's next update.
	bool ReceiveMotd(const char16_t* aText) override;
	// PLR_Server::IView: the view's unit table.
	bool UnitExists(u16 aUnit) const override;
	bool UnitHasMover(u16 aUnit) const override;
	bool UnitHasShooter(u16 aUnit) const override;
	bool TakeSnapRequest(u16 aUnit) override;
	void HeardFromHost(f32 aNow) override;
	void ShowMapCycleNotice() override;
	// The host's banner: status 0 with the downloaded file, 1 failed. A
	// banner that comes before the view is kept for its first update.
	void ReceiveBanner(u32 aStatus, const char* aFileName) override;
	const std::string& GetPendingBannerFile() const { return myPendingBannerFile; }

	// Whether the lobby waits for the host's game start (process-wide, as
	// the screens read it).
	static bool IsInLobby() { return ourLobbyFlag.load() != 0; }
	PLP_Player* GetPlayer() const { return myPlayer.get(); }
	TVNR_ServerFactory& GetServerFactory() { return myServerFactory; }
	const std::u16string& GetMessageOfTheDay() const { return myMessageOfTheDay; }
	// A message of the day the view's screens have not taken yet.
	bool IsMessageOfTheDayPending() const { return myMessageOfTheDayPendingFlag; }
	// The map file and slot of the last game start.
	const std::string& GetMapFile() const { return myMapFile; }
	u8 GetSlot() const { return mySlot; }
	// The match's settings: the application's at creation, then the
	// host's.
	const TVNO_GameSetup& GetMatchSettings() const { return *myMatchSettings; }

	// A map name the host gives: a mission file below the map folders.
	static bool IsMapInMapFolder(const char* aMapName);
	// When the host's latest message arrived (QI_Time; -1: none yet).
	f32 GetLatestHostMessageTime() const { return myLatestHostMessageTime; }

private:
	explicit PL_MultiPlayerJoinMode(const Setup& aSetup);
	bool Init();
	static void PrivPlayerLoadingThread(QT_PooledThread* aThread, void* anArgument);
	bool PrivLoad();
	// The loaded match's objects leave with the view (main thread).
	void PrivDestroyMatch();
	void PrivAddError(s32 aCode, const char* aKey);
	// The orders of the orders file, through the game proxy: read once the
	// view is loaded, given from then on until one waits.
	void PrivReadOrders();
	void PrivGiveOrders();
	bool PrivGiveOrder(const std::string& anOrder);
	bool PrivGiveConsoleOrder(const char* aWord, const char* aRest);
	// The orders to the player's own squads, given through the view's
	// squads and order sub-groups as the order palette gives them; false
	// for a word that is none of them.
	bool PrivGiveSquadOrder(const char* aWord, const char* aRest);
	// Chat, map signals, ballots, the ready check, tactical aid and
	// gifts of it; false for a word that is none of them.
	bool PrivGiveTalkOrder(const char* aWord, const char* aRest);
	// The match is over and the player leaves: the host hears it, the view
	// sees its own leaving (which keeps its replay).
	void PrivLeaveMatch();
	// Once the host's approval names a voice port and key, the voice chat
	// connects to the host's voice server (once per connection).
	void PrivStartVoice();

	Setup mySetup;
	TVNR_JoinParameters myParameters;
	TVNR_ServerFactory myServerFactory;
	char myHostAddress[16] = {};
	PLR_Game* myGame = nullptr;
	u8 mySlot = 255;
	std::string myMapFile;
	std::u16string myMissionName;
	std::u16string myMessageOfTheDay;
	bool myMatchModeFlag = false;
	// The persistent objects the loading task makes (the pooled thread's
	// own set stays the thread's); the main thread destroys them.
	PLCO_PersistentInstanceSet myInstances;
	// Loaded by the task, handed to the main thread.
	std::unique_ptr<TVNG_MatchBuilder> myBuilder;
	std::unique_ptr<TVNO_GameSetup> myMatchSettings;
	PL_DemoReplayMode::UnitTypes myUnitTypes;
	// The map's building list and prop types, which the host's messages
	// name (loaded with the mission, as the host's game loads them).
	TVNO_BuildingTypeSet* myBuildingTypes = nullptr;
	TVNO_PropTypeSet* myPropTypes = nullptr;
	TVNO_StateManager* myStates = nullptr;
	TVNO_StateManager* myPreviousStates = nullptr;
	PLCO_Map* myMap = nullptr;
	PLCO_Map* myPreviousMap = nullptr;
	bool myInstalledFlag = false;
	std::unique_ptr<PLP_Player> myPlayer;
	bool myAttachedFlag = false;
	FILE* myMessageLog = nullptr;
	std::vector<std::string> myOrders;
	size_t myNextOrder = 0;
	bool myOrdersReadFlag = false;
	// The console and vote orders: the votes the view had seen end at the
	// last "console" or "vote" order, and whether the order just given is
	// done (a "wait" is not until its condition holds).
	u32 myVotesEndedAtOrder = 0;
	bool myConsoleOrderDoneFlag = true;
	// The host announced the end of the match (exit after match).
	bool myMatchOverFlag = false;
	// The downloaded banner the view has not shown yet.
	std::string myPendingBannerFile;
	// The message of the day (UTF-8) the view's screens did not take yet:
	// handed over once more from the view's next update.
	std::string myPendingMessageOfTheDay;
	bool myMessageOfTheDayPendingFlag = false;
	// The time of the host's latest message (-1: none yet).
	f32 myLatestHostMessageTime = -1.0f;
	bool myVoiceStartedFlag = false;

	// The mission's client script host (the interpreter is started for it
	// and its lock lent to the loading task).
	TVNP_ClientScript myClientScript;

	static inline std::atomic<s32> ourLobbyFlag{0};
	static std::atomic<s32> ourLoadingGuard;
};
