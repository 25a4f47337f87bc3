#include "PL_MultiPlayerHostMode.h"
#include "TV3D_FogOfWar.h"

#include "PLCO_MissionMetaInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLG_Game.h"
#include "PLP_Player.h"
#include "PLR_Client.h"
#include "PLR_GameFinderServer.h"
#include "PLR_KLXGameFinderServer.h"
#include "PLR_MessageTable.h"
#include "PLR_WireMessage.h"
#include "PL_AppStateNavigator.h"
#include "PL_SinglePlayerMode.h"
#include "PLCO_FixedText.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QC_Random.h"
#include "QI_Time.h"
#include "QVH_Messaging.h"
#include "QVH_Profile.h"
#include "QVH_StatsTracking.h"
#include "QVH_TrackableServer.h"
#include "TVNG_GameMode.h"
#include "PLCO_PlayerInfo.h"
#include "QS2_Engine.h"
#include "QVoip_Server.h"
#include "TVNG_MatchBuilder.h"
#include "TVNO_GameSetup.h"
#include "TVNO_MapList.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
	// The statistics tracker's message of a host that starts a match.
	// The longest server administrator's password the match settings hold.
	constexpr size_t locAdminPasswordChars = 15;
}

// One map's match: a single-player mode built for multiplayer, whose game
// the connection factory serves and whose player container takes the
// connected clients' player objects. Its loading task runs these on the
// worker thread while the main thread leaves the factory alone.
class PL_MultiPlayerHostMode::HostMatch final : public PL_SinglePlayerMode
{
public:
	HostMatch(const PL_SinglePlayerMode::Setup& aSetup, PL_MultiPlayerHostMode& aHost) : PL_SinglePlayerMode(aSetup), myHost(aHost) {}

	// Starts the loading task; false (the match deleted) when it cannot.
	static bool Start(HostMatch* aMatch) { return StartLoading(aMatch); }

	bool IsHostedMatch() const override { return true; }

	bool InitGame(bool /*aSinglePlayerFlag*/) override
	{
		GetMatch()->GetSettings().myFPMModeFlag = myHost.mySetup.myFPMModeFlag;
		if (!PL_SinglePlayerMode::InitGame(false))
			return false;
		PLG_Game* game = GetGame();
		TVNG_MatchBuilder* match = GetMatch();
		game->myHostedFlag = true;
		game->SetVoteHost(&myHost);
		// The game start names the map the clients load.
		match->GetSettings().myMapName = myHost.myMapName;
		// The banner the joining players fetch: the address "-serverbanner"
		// names, sent with the game start (nothing sets it otherwise).
		char banner[sizeof(match->GetSettings().myLongText)] = {};
		if (QC_CommandLine::GetStringValue("serverbanner", banner, sizeof(banner)) && banner[0])
			PLCO_AssignFixedText(match->GetSettings().myLongText, banner);
		// The server administrator's password the players log in with.
		std::copy_n(myHost.mySetup.myHostSettings.myAdminPassword, locAdminPasswordChars, match->GetSettings().myAdminPassword);
		match->GetSettings().myAdminPassword[locAdminPasswordChars] = 0;
		TVNR_ClientFactory& factory = *myHost.myClientFactory;
		factory.SetPlayerTable(&match->GetMission().GetPlayerTable());
		factory.myPlayingTeams = match->GetTeams();
		factory.myMapList = myHost.mySetup.myMapList;
		// The statistics tracker hears that hosting started.
		QVH_StatsTracking::GetInstance()->ReportHostStart();
		return true;
	}

	// The local player, then the player objects of every connected client.
	bool AddPlayerToGame(u32 aSlot, s32 aValue) override
	{
		// The host's own voice key goes into its player record, which the
		// views of every player read.
		// So does its name, which the views show on its drop zone, squads and
		// score sheet row.
		if (PLCO_PlayerInfo* record = GetMatch()->GetMission().GetPlayerTable().GetPlayer(aSlot))
		{
			if (myHost.myVoiceClientStartedFlag)
				record->myVoiceKey = myHost.myLocalVoiceKey;
			if (!myHost.mySetup.myPlayerName.empty())
				record->SetName(myHost.mySetup.myPlayerName.substr(0, PLCO_PlayerInfo::ourMaxNameLength).c_str());
			PrivTakeOnlineIdentity(*record);
		}
		if (!PL_SinglePlayerMode::AddPlayerToGame(aSlot, aValue))
			return false;
		myHost.myClientFactory->myGame = GetGame();
		if (myHost.myLANGameFinderServer)
			myHost.myLANGameFinderServer->myProvider = GetGame();
		if (myHost.myKLXGameFinderServer)
			myHost.myKLXGameFinderServer->myProvider = GetGame();
		return myHost.myClientFactory->InitAllPlayers();
	}

private:
	// A host logged in to the online service plays under its profile and
	// clan, as a joined player does; a registered host asks for their
	// pictures, which its players are then given.
	static void PrivTakeOnlineIdentity(PLCO_PlayerInfo& aRecord)
	{
		const QVH_Messaging* messaging = QVH_Messaging::GetInstance();
		const QVH_Profile* own = messaging ? messaging->GetOwnProfile() : nullptr;
		if (!own || own->myProfileId == 0)
			return;
		aRecord.myProfileId = s32(own->myProfileId);
		aRecord.myParticipantId = s32(own->myClanId);
		if (QVH_TrackableServer* registration = QVH_TrackableServer::GetInstance())
		{
			registration->AddContentRequest(own->myProfileId, QVH_PCCProtocol::TYPE_PROFILE);
			registration->AddContentRequest(own->myClanId, QVH_PCCProtocol::TYPE_CLAN);
		}
	}

	PL_MultiPlayerHostMode& myHost;
};

PL_MultiPlayerHostMode* PL_MultiPlayerHostMode::Create(const Setup& aSetup)
{
	auto* mode = new PL_MultiPlayerHostMode(aSetup);
	if (!mode->Init())
	{
		QC_ERROR("Failed Init()");
		delete mode;
		return nullptr;
	}
	if (!mode->StartGame())
	{
		QC_ERROR("Failed StartGame()");
		delete mode;
		return nullptr;
	}
	return mode;
}

bool PL_MultiPlayerHostMode::ReadAdminPassword(TVNR_HostSettings& aSettings)
{
	// From the environment, never from the command line, which every user
	// of the machine can read. Without it (or with a longer one) nobody can
	// log in as administrator.
	aSettings.myAdminPassword[0] = 0;
	const char* password = std::getenv("TVN_ADMIN_PASSWORD");
	if (!password || !password[0])
		return false;
	const size_t length = std::strlen(password);
	if (length > locAdminPasswordChars)
	{
		QC_ERROR("TVN_ADMIN_PASSWORD is longer than %u characters: the match has no administrator", u32(locAdminPasswordChars));
		return false;
	}
	for (size_t i = 0; i <= length; ++i)
		aSettings.myAdminPassword[i] = char16_t(u8(password[i]));
	QC_LOG("hosted match: the server administrator's password is set");
	return true;
}

PL_MultiPlayerHostMode::PL_MultiPlayerHostMode(const Setup& aSetup)
	: PL_IPlayMode(aSetup.myNavigator, aSetup.myGuiManager), mySetup(aSetup), myMapName(aSetup.myMapFile ? aSetup.myMapFile : "")
{
	PublishVoiceChat();
}

PL_MultiPlayerHostMode::~PL_MultiPlayerHostMode()
{
	StopMatch();
	myKLXGameFinderServer.reset();
	myLANGameFinderServer.reset();
	myClientFactory.reset();
	if (TVNG_VoipServer::ourInstance == &myVoipServer)
		TVNG_VoipServer::ourInstance = myPreviousVoipServer;
	myVoipServer.Shutdown();
}

bool PL_MultiPlayerHostMode::Init()
{
	// A match announced on the online service has players logged in to
	// it: their groups get the slots they ask for.
	const bool onlineFlag = mySetup.myAnnounceFlag && mySetup.myOnlineFlag;
	myClientFactory.reset(TVNR_ClientFactory::Create(
		nullptr, nullptr, mySetup.myBasePort, mySetup.myPassword.c_str(), onlineFlag, &mySetup.myHostSettings));
	if (!myClientFactory)
		return false;
	myClientFactory->myMapList = mySetup.myMapList;
	// The voice server searches its port down from the game port + 4999;
	// without voice services it makes nothing and succeeds.
	myPreviousVoipServer = TVNG_VoipServer::ourInstance;
	TVNG_VoipServer::ourInstance = &myVoipServer;
	if (!TVNG_VoipServer::Init(myClientFactory->GetBoundPort()))
		return false;
	PrivStartVoiceClient();
	if (!mySetup.myAnnounceFlag)
		return true;
	if (mySetup.myOnlineFlag)
	{
		myKLXGameFinderServer.reset(PLR_KLXGameFinderServer::Create(mySetup.myOnlineTextFlag, mySetup.myOnlineText.c_str(),
			myClientFactory->GetBoundPort(), mySetup.myOnlineNumber));
		if (!myKLXGameFinderServer)
			return false;
		myKLXGameFinderServer->myMapList = mySetup.myMapList;
		return true;
	}
	myLANGameFinderServer.reset(PLR_LANGameFinderServer::Create(myClientFactory->GetBoundPort()));
	if (!myLANGameFinderServer)
		return false;
	if (!mySetup.myLANDestinations.empty())
		myLANGameFinderServer->SetDestinations(mySetup.myLANDestinations);
	return true;
}

void PL_MultiPlayerHostMode::PrivStartVoiceClient()
{
	QVoip_Server* server = const_cast<QVoip_Server*>(myVoipServer.GetServer());
	if (myVoiceClientStartedFlag || !server || !QS2_Engine::ourEngine)
		return;
	// The host's client connects from this machine.
	myLocalVoiceKey = server->GenerateAdmissionId("127.0.0.1");
	// Without a voice device (no microphone) the host plays on without
	// voice; its key is not used.
	if (!StartVoiceChat("localhost", myLocalVoiceKey, TVNG_VoipServer::GetPort(), mySetup.myGameOptions))
	{
		QC_LOG("PL_MultiPlayerHostMode: the host's voice client cannot start");
		server->ReleaseAdmissionId(myLocalVoiceKey);
		myLocalVoiceKey = -1;
		return;
	}
	myVoiceClientStartedFlag = true;
}

bool PL_MultiPlayerHostMode::StartGame()
{
	QC_LOG("lobby started game");
	(void)myClientFactory->Send(nullptr);
	PL_SinglePlayerMode::Setup setup;
	setup.myNavigator = myNavigator;
	setup.myGuiManager = myGuiManager;
	setup.myGuiFlags = mySetup.myGuiFlags;
	setup.myExportFile = myMapName.c_str();
	setup.myDifficulty = mySetup.myDifficulty;
	setup.myPlayerData = mySetup.myPlayerData;
	setup.myBotOptions = mySetup.myBotOptions;
	setup.myMatchSettings = mySetup.myMatchSettings;
	setup.myMapList = mySetup.myMapList;
	setup.myEventsFile = mySetup.myEventsFile;
	setup.myLocalTeam = mySetup.myLocalTeam;
	setup.myMusicTrack = mySetup.myMusicTrack;
	setup.myControllerOptions = mySetup.myControllerOptions;
	setup.myGameOptions = mySetup.myGameOptions;
	auto* match = new HostMatch(setup, *this);
	if (!HostMatch::Start(match))
		return false;
	myMatch.reset(match);
	++myNumMatchesStarted;
	return true;
}

void PL_MultiPlayerHostMode::StopMatch()
{
	if (!myMatch)
		return;
	// The clients' player objects leave with the match: released now, and
	// deleted once the game that holds them is gone.
	myClientFactory->DetachPlayers();
	if (myLANGameFinderServer)
		myLANGameFinderServer->myProvider = nullptr;
	if (myKLXGameFinderServer)
		myKLXGameFinderServer->myProvider = nullptr;
	if (PLG_Game* game = GetGame())
		game->SetVoteHost(nullptr);
	myMatch.reset();
	myClientFactory->myGame = nullptr;
	myClientFactory->ReleaseOrphans(nullptr);
	myClientFactory->SetPlayerTable(nullptr);
}

u32 PL_MultiPlayerHostMode::PrivCountLoadedClients() const
{
	PLG_Game* game = GetGame();
	u32 count = 0;
	for (u32 slot = 0; game && slot < TVNR_Handshake::ourNumSlots; ++slot)
	{
		const PLR_Client* client = myClientFactory->GetClient(slot);
		const PLG_Player* entry = client && client->GetPlayer() && game->GetPlayers().IsConnected(slot) ? game->GetPlayers().GetSlot(slot) : nullptr;
		count += entry && entry->myActiveFlag ? 1 : 0;
	}
	return count;
}

void PL_MultiPlayerHostMode::PrivHoldClock()
{
	QI_Time* clock = QI_Time::GetInstance();
	if (myHoldOverFlag || mySetup.myHoldForClients == 0 || !clock)
		return;
	const u32 loaded = PrivCountLoadedClients();
	if (loaded < mySetup.myHoldForClients)
	{
		// The scale asked for (the console may set it only now) waits for
		// the end of the hold.
		const f32 scale = clock->myTimeScale.load();
		if (scale > 1.0f)
		{
			if (myHeldTimeScale == 0.0f)
				QC_LOG("PL_MultiPlayerHostMode: the match runs at real time until %u clients have loaded", mySetup.myHoldForClients);
			myHeldTimeScale = scale;
			clock->myTimeScale = 1.0f;
		}
		return;
	}
	if (myHeldTimeScale > 0.0f)
		clock->myTimeScale = myHeldTimeScale;
	myHoldOverFlag = true;
	QC_LOG("PL_MultiPlayerHostMode: %u clients have loaded: the match runs at time scale %.2f", loaded, double(clock->myTimeScale.load()));
}

bool PL_MultiPlayerHostMode::TakeLoadingBriefing(const Ice*& aBriefing)
{
	return myMatch && myMatch->TakeLoadingBriefing(aBriefing);
}

PLG_Game* PL_MultiPlayerHostMode::GetGame() const
{
	return myMatch ? myMatch->GetGame() : nullptr;
}

s32 PL_MultiPlayerHostMode::Update(bool aConsoleClosedFlag)
{
	UpdateVoiceChat(mySetup.myGameOptions);
	if (!myMatch)
		return EVENT_GAME_EXIT;
	if (myMatch->IsLoading())
		return myMatch->Update(aConsoleClosedFlag);
	return PrivRunningUpdate(aConsoleClosedFlag);
}

s32 PL_MultiPlayerHostMode::PrivRunningUpdate(bool aConsoleClosedFlag)
{
	// The match was built on a worker thread, whose voice server is none;
	// the match's services follow the main thread's value while the match
	// is entered, so every approval names the voice server.
	TVNG_VoipServer::ourInstance = &myVoipServer;
	myClientFactory->ListenAll();
	PrivHoldClock();
	const s32 event = myMatch->Update(aConsoleClosedFlag);
	if (event == EVENT_EXIT_APP)
	{
		PrivHostShutsDown();
		return event;
	}
	if (event != EVENT_OK)
		return event;
	PLG_Game* game = GetGame();
	const TVNG_GameMode* gameMode = game ? game->GetGameMode() : nullptr;
	if (gameMode && const_cast<TVNG_GameMode*>(gameMode)->IsGameOver() && !myGameOverHandledFlag)
	{
		QC_LOG("myGame->Update() returned GAME_OVER");
		QC_LOG("the match ended after %.2f s of game time", double(game->GetElapsedTime()));
		myGameOverHandledFlag = true;
		game->StartServerVote(0, 1, 0.0f, "");
		// The map-cycle notice to every client in the match.
		for (u32 slot = 0; slot < TVNR_Handshake::ourNumSlots; ++slot)
			if (PLR_Client* client = myClientFactory->GetClient(slot); client && client->GetPlayer())
				(void)PLR_WireMessage(PLR_MSG_MAP_CYCLE_NOTICE).Write(client->GetMessage(), false);
		if (mySetup.myExitAfterMatchFlag)
		{
			// The local player leaves as its end-of-match screen would let
			// it; the clients hear that the host shuts down.
			QC_LOG("the match is over: the host leaves");
			if (PLP_Player* player = myMatch->GetPlayer())
				(void)game->ExitGame(player);
			PrivHostShutsDown();
			return EVENT_EXIT_APP;
		}
	}
	if (myChangeMapRequestFlag)
	{
		myChangeMapRequestFlag = false;
		myGameOverHandledFlag = false;
		if (!DoMapCycle())
		{
			QC_ERROR("PL_MultiPlayerHostMode::Update() myPlayer->DoMapCycle() return false");
			return EVENT_GAME_EXIT;
		}
		StopMatch();
		return StartGame() ? EVENT_PLAY_STATE_LOADING_INTERNAL : EVENT_GAME_EXIT;
	}
	myClientFactory->RemoveDroppedClients();
	if (!myClientFactory->Send(game))
	{
		QC_ERROR("myClientFactory->Send() failed");
		return EVENT_GAME_EXIT;
	}
	if (myLANGameFinderServer && !myLANGameFinderServer->Update())
	{
		QC_LOG("myLANGameFinderServer->Update() failed - shutting down the service.");
		myLANGameFinderServer.reset();
		return EVENT_OK;
	}
	if (myKLXGameFinderServer && !myKLXGameFinderServer->Update())
	{
		QC_LOG("myKLXGameFinderServer->Update() failed - shutting down the service.");
		myKLXGameFinderServer.reset();
		return EVENT_OK;
	}
	if (!myClientFactory->Receive(game))
	{
		QC_ERROR("myClientFactory->Receive() failed");
		return EVENT_GAME_EXIT;
	}
	return EVENT_OK;
}

void PL_MultiPlayerHostMode::PrivHostShutsDown()
{
	// Every remote player hears that the host shuts down.
	for (u32 slot = 0; slot < TVNR_Handshake::ourNumSlots; ++slot)
		if (PLR_Client* client = myClientFactory->GetClient(slot); client && client->GetPlayer())
			(void)client->GetPlayer()->Error();
	(void)myClientFactory->Send(GetGame());
}

bool PL_MultiPlayerHostMode::DoMapCycle()
{
	// Players carried over keep their teams into the next map.
	const PLCO_PlayerInfoTable* table = myClientFactory->GetPlayerTable();
	if (table && table->myGameSetup && (table->myGameSetup->myKeepTeamsFlag || table->myGameSetup->myMatchModeFlag))
		myClientFactory->SaveMatchSlots();
	std::vector<std::string> maps;
	// The maps the online service black-listed are left out.
	for (s32 i = 0; mySetup.myMapList && i < mySetup.myMapList->GetCount(); ++i)
		if (const PLCO_MissionMetaInfo* map = mySetup.myMapList->GetMap(i);
			map && map->GetMapFile() && !myClientFactory->IsMapRemoved(map->GetContentId()))
			maps.push_back(map->GetMapFile());
	// Without a map list the host's one map is its list.
	if (maps.empty() && mySetup.myMapFile)
		maps.push_back(mySetup.myMapFile);
	const std::string chosen = ChooseMap(maps, myMapName, myRequestedMap, mySetup.myRandomOrderFlag, myMapCycle);
	myRequestedMap.clear();
	if (chosen.empty())
	{
		QC_LOG("Failed to get random mission.");
		return false;
	}
	myMapName = chosen;
	return true;
}

std::string PL_MultiPlayerHostMode::ChooseMap(const std::vector<std::string>& someMaps, const std::string& aCurrent, const std::string& aRequested,
	bool aRandomFlag, MapCycleState& aState)
{
	if (!aRequested.empty() && std::find(someMaps.begin(), someMaps.end(), aRequested) != someMaps.end())
		return aRequested;
	if (someMaps.empty())
		return std::string();
	if (!aRandomFlag)
	{
		aState.myPosition = (aState.myPosition + 1) % s32(someMaps.size());
		return someMaps[size_t(aState.myPosition)];
	}
	// A shuffle bag: every map once before any comes again; a draw equal to
	// the current map (or the last draw) is drawn again while the list
	// holds another map.
	const bool allCurrentFlag = std::all_of(someMaps.begin(), someMaps.end(), [&](const std::string& aMap) { return aMap == aCurrent; });
	std::string chosen;
	for (u32 draw = 0; draw < 64; ++draw)
	{
		if (aState.myShuffleBag.empty())
			aState.myShuffleBag = someMaps;
		const size_t index = size_t(QC_Rand15()) % aState.myShuffleBag.size();
		chosen = aState.myShuffleBag[index];
		aState.myShuffleBag.erase(aState.myShuffleBag.begin() + std::ptrdiff_t(index));
		if (allCurrentFlag || someMaps.size() <= 1 || (chosen != aCurrent && chosen != aState.myLastDraw))
			break;
	}
	aState.myLastDraw = chosen;
	return chosen;
}

void PL_MultiPlayerHostMode::SetMatchMode(bool aMatchModeFlag)
{
	QC_LOG("PL_MultiPlayerHostMode: match mode %s", aMatchModeFlag ? "on" : "off");
	// Match mode keeps the players' teams from map to map.
	if (aMatchModeFlag)
		myClientFactory->SaveMatchSlots();
	else
		myClientFactory->ClearMatchSlots();
}

void PL_MultiPlayerHostMode::SetNextMap(const char* aMapName)
{
	myRequestedMap = aMapName ? aMapName : "";
}

void PL_MultiPlayerHostMode::ReportServerSettings()
{
	myClientFactory->SendSettingsToAdmins();
}

void PL_MultiPlayerHostMode::Render()
{
	if (myMatch)
		myMatch->Render();
}

void PL_MultiPlayerHostMode::AppMinimized(bool aMinimizedFlag)
{
	QC_LOG("%s", aMinimizedFlag ? "true" : "false");
	// Back from the task bar the fog of war's picture is drawn again.
	if (myMatch && !aMinimizedFlag)
		if (TV3D_FogOfWar* fogOfWar = TV3D_FogOfWar::GetInstance())
			fogOfWar->RequestClear();
}
