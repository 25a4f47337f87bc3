#include "PL_SinglePlayerMode.h"
#include "TV3D_FogOfWar.h"

#include "PLCO_MissionInfo.h"

#include "PLCO_Map.h"
#include "PLCO_PersistenceManager.h"
#include "PLCO_UnitType.h"
#include "PL_AppStateNavigator.h"
#include "PL_EventStreamFile.h"
#include "PL_LoadingScreenHandler.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_ProfileManager.h"
#include "PLG_Game.h"
#include "PLG_MatchContext.h"
#include "PLG_Player.h"
#include "PLG_StatisticsReporter.h"
#include "PLP_Player.h"
#include "PLP_UnitContainer.h"
#include "PL_CAI_BotContainer.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QR_Render.h"
#include "QVH_StatsTracking.h"
#include "TVNG_GameMode.h"
#include "TVNG_MatchBuilder.h"
#include "TVNG_PythonC.h"
#include "TVNG_QPycAIControl.h"
#include "TVNO_BotOptions.h"
#include "TVNO_GameSetup.h"
#include "TVNO_DeploymentZoneManager.h"
#include "TVNO_NavMeshManager.h"
#include "TVNO_SaveGameManager.h"
#include "TVNO_StateManager.h"
#include "TVNO_PythonC.h"

#include <Python.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

std::atomic<s32> PL_SinglePlayerMode::ourLoadingGuard{0};

namespace
{
	// The task's argument record, freed by the task.
	struct SinglePlayerLoadingArgument
	{
		PL_SinglePlayerMode* myMode;
	};
}

PL_SinglePlayerMode* PL_SinglePlayerMode::Create(const Setup& aSetup)
{
	auto* mode = new PL_SinglePlayerMode(aSetup);
	return StartLoading(mode) ? mode : nullptr;
}

bool PL_SinglePlayerMode::StartLoading(PL_SinglePlayerMode* aMode)
{
	PL_SinglePlayerMode* mode = aMode;
	mode->myMainInstances = PLCO_PersistenceManager::GetCurrentInstances();
	// The main thread starts the interpreter and gives its lock to the
	// loading task until the task's result has been collected.
	if (!TVNO_PythonC::IsInitialized())
	{
		if (!TVNG_QPycAIControl::Register() || !TVNG_PythonC::RegisterModules() || !TVNO_PythonC::InitInterpreter(nullptr, nullptr, "./"))
		{
			QC_ERROR("Could not init Python");
			delete mode;
			return false;
		}
		mode->myInterpreterStartedFlag = true;
	}
	mode->mySavedScriptThread = PyEval_SaveThread();
	mode->myStatsTracking = PLG_IStatsTracking::ourInstance;
	auto* argument = new SinglePlayerLoadingArgument{mode};
	if (!mode->StartLoadingTask(&PL_SinglePlayerMode::PrivPlayerLoadingThread, argument))
	{
		QC_ERROR("The match's loading task could not be started");
		delete argument;
		delete mode;
		return false;
	}
	return true;
}

PL_SinglePlayerMode::PL_SinglePlayerMode(const Setup& aSetup)
	: PL_IPlayMode(aSetup.myNavigator, aSetup.myGuiManager)
	, myGuiFlags(aSetup.myGuiFlags)
	, myExportFile(aSetup.myExportFile ? aSetup.myExportFile : "")
	, myDifficulty(aSetup.myDifficulty)
	, myBotOptions(aSetup.myBotOptions)
	, myMatchSettings(aSetup.myMatchSettings)
	, myMapList(aSetup.myMapList)
	, myLocalTeam(aSetup.myLocalTeam)
	, myServerScriptFlag(aSetup.myServerScriptFlag)
	, myCampaignMission(aSetup.myCampaignMission)
	, myProfiles(aSetup.myProfiles)
	, mySaveGames(aSetup.mySaveGames)
	, mySaveName(aSetup.mySaveName)
	, myPlayerData(aSetup.myPlayerData)
	, myMusicTrack(aSetup.myMusicTrack)
	, myControllerOptions(aSetup.myControllerOptions)
	, myGameOptions(aSetup.myGameOptions)
	, myEventsFile(aSetup.myEventsFile ? aSetup.myEventsFile : "")
{
	myAIRenderer.SetDrawer(&myAIOverlayDrawer);
	myAIRenderer.SetDebugMenu(&myAIOverlayLinks);
	myAIRenderer.SetKeys(&myAIOverlayLinks);
	(void)myAIOverlayComputerPlayers.Init(1, 1);
	myAIRenderer.SetMapDrawers(&myGameRenderer);
	// In the match's set, where a save written during the match looks.
	const PLCO_ScopedInstanceSet instances(myInstances);
	mySaveGameLoader.emplace();
}

PL_SinglePlayerMode::~PL_SinglePlayerMode()
{
	WaitForLoadingTask();
	PrivTakeScriptLockBack();
	// The client script host goes before the view it reaches.
	myClientScript.Stop();
	// The match's persistent objects leave its set; then the main thread
	// has its own back.
	(void)PLCO_PersistenceManager::SetCurrentInstances(&myInstances);
	// The local view's client units are in the unit states of the match,
	// which go with the game: the units go before them.
	if (myPlayer)
		myPlayer->GetUnitTable().DeleteAllUnits();
	// The bots and the local player are player objects of the game: the game
	// goes first.
	if (myBuilder)
		myBuilder->DestroyGame();
	myEventStream.reset();
	myAIPlayers.reset();
	myPlayer.reset();
	if (myBuilder && PLCO_MissionInfo::GetCurrent() == &myBuilder->GetMission())
		PLCO_MissionInfo::SetCurrent(nullptr);
	myBuilder.reset();
	(void)PLCO_PersistenceManager::SetCurrentInstances(myMainInstances);
	if (myNavMeshFlag)
		TVNO_NavMeshManager::Destroy();
	if (myMapFlag)
		PLCO_Map::Release();
	if (myInterpreterStartedFlag)
		TVNO_PythonC::Shutdown();
}

PLG_Game* PL_SinglePlayerMode::GetGame() const
{
	return myBuilder ? myBuilder->GetGame() : nullptr;
}

void PL_SinglePlayerMode::PrivTakeScriptLockBack()
{
	if (!mySavedScriptThread)
		return;
	PyEval_RestoreThread(static_cast<PyThreadState*>(mySavedScriptThread));
	mySavedScriptThread = nullptr;
}

void PL_SinglePlayerMode::PrivPlayerLoadingThread(QT_PooledThread* /*aThread*/, void* anArgument)
{
	auto* argument = static_cast<SinglePlayerLoadingArgument*>(anArgument);
	PL_SinglePlayerMode* mode = argument->myMode;
	delete argument;
	mode->RunLoadingTask(ourLoadingGuard, [](PL_IPlayMode& aMode) {
		PL_SinglePlayerMode& self = static_cast<PL_SinglePlayerMode&>(aMode);
		// The thread's tracking is the main thread's while the match takes
		// its services here, and its own again afterwards.
		PLG_IStatsTracking* const ownTracking = std::exchange(PLG_IStatsTracking::ourInstance, self.myStatsTracking);
		// The pooled thread's own world, which the match takes while it is
		// built here and which the thread gets back afterwards.
		PLCO_Map* const map = PLCO_Map::GetInstance();
		TVNO_NavMeshManager* const mesh = TVNO_NavMeshManager::GetInstance();
		TVNO_StateManager* const states = TVNO_StateManager::GetInstance();
		TVNO_DeploymentZoneManager* const zones = TVNO_DeploymentZoneManager::GetExisting();
		PLCO_PersistentInstanceSet* const instances = PLCO_PersistenceManager::GetCurrentInstances();
		(void)PLCO_PersistenceManager::SetCurrentInstances(&self.myInstances);
		const PyGILState_STATE state = PyGILState_Ensure();
		const bool successFlag = self.PrivLoad();
		self.PrivHandOverToMainThread();
		PyGILState_Release(state);
		(void)PLCO_Map::ExchangeCurrent(map);
		(void)TVNO_NavMeshManager::ExchangeCurrent(mesh);
		(void)TVNO_StateManager::ExchangeCurrent(states);
		(void)TVNO_DeploymentZoneManager::ExchangeCurrent(zones);
		(void)PLCO_PersistenceManager::SetCurrentInstances(instances);
		PLG_IStatsTracking::ourInstance = ownTracking;
		return successFlag;
	});
}

void PL_SinglePlayerMode::PrivHandOverToMainThread()
{
	// The match's services (its containers, bots, map, navigation mesh,
	// generators) were installed on this thread while it was built: they
	// go into the match, which the main thread installs on its first entry.
	PLG_MatchContext::LeaveCurrent();
	if (GetGame())
		return;
	// No game took the map and its mesh into its world: they are this
	// thread's and go here.
	if (myNavMeshFlag)
		TVNO_NavMeshManager::Destroy();
	if (myMapFlag)
		PLCO_Map::Release();
	myNavMeshFlag = false;
	myMapFlag = false;
}

bool PL_SinglePlayerMode::PrivLoad()
{
	ReportLoadingProgress(5);
	if (!PrivInitMission())
		return false;
	PrivTakeMissionTeam();
	ReportLoadingProgress(25);
	if (!InitGame(true))
		return false;
	ReportLoadingProgress(60);
	if (!InitAIPlayers(myDifficulty))
		return false;
	ReportLoadingProgress(75);
	if (!PrivInitPlayer(0))
		return false;
	ReportLoadingProgress(90);
	if (!AddPlayerToGame(0, myDifficulty) || !PrivAddEventStream())
		return false;
	// The mission's client script, once the view exists.
	if (!myClientScript.Start(myBuilder->GetMission()))
		return false;
	ReportLoadingProgress(100);
	return true;
}

bool PL_SinglePlayerMode::PrivInitMission()
{
	QC_LOG("loading mission info '%s'...", myExportFile.c_str());
	myBuilder = std::make_unique<TVNG_MatchBuilder>();
	if (!myBuilder->LoadMission(myExportFile.c_str()))
	{
		QC_ERROR("failed to load mission info '%s'", myExportFile.c_str());
		return false;
	}
	ReportLoadingProgress(10);
	PublishLoadingBriefing(myBuilder->GetMission(), IsHostedMatch());
	// The match's mission is the current one: the 3D world reads its map
	// data (hit effects, moods, water) there.
	PLCO_MissionInfo::SetCurrent(&myBuilder->GetMission());
	QC_LOG("creating logical world for '%s'...", myExportFile.c_str());
	myMapFlag = PLCO_Map::Create(myBuilder->GetMission());
	if (!myMapFlag)
	{
		QC_ERROR("failed to create logical world for '%s'", myExportFile.c_str());
		return false;
	}
	// The map's navigation mesh, which the units walk on.
	// Campaign entries name their files with backslashes.
	std::string file = myExportFile;
	std::replace(file.begin(), file.end(), '\\', '/');
	const std::string folder = std::filesystem::path(file).parent_path().string() + "/";
	myMapFolder = folder;
	myNavMeshFlag = TVNO_NavMeshManager::Create(folder.c_str()) != nullptr;
	if (!myNavMeshFlag)
	{
		QC_ERROR("failed to create logical world for '%s'", myExportFile.c_str());
		return false;
	}
	return true;
}

void PL_SinglePlayerMode::PrivTakeMissionTeam()
{
	// A mission played with its own computer players (a campaign's, the
	// tutorial) has no team screen: its human player plays the side its
	// single-player data gives him, as a player of a multiplayer match
	// plays the side he chose. Watching it would leave him without the
	// support weapons of his side and without its menus. A custom match
	// (the lobby's bots) keeps the team it was given, or watches.
	if (myLocalTeam > 0 || myBotOptions || IsHostedMatch())
		return;
	const PLCO_PlayerInfo* human = myBuilder->GetMission().GetPlayerTable().GetPlayer(0);
	if (!human || human->myPlayerType != PLCO_PlayerInfoTable::PLAYER_HUMAN || human->myTeam <= 0)
		return;
	myLocalTeam = human->myTeam;
	QC_LOG("the mission's human player: the local player on team %d", myLocalTeam);
}

bool PL_SinglePlayerMode::InitGame(bool aSinglePlayerFlag)
{
	QC_LOG("creating game...");
	TVNG_MatchBuilder::Options options;
	options.mySinglePlayerFlag = aSinglePlayerFlag;
	myMultiplayerFlag = !aSinglePlayerFlag;
	options.myServerScriptFlag = myServerScriptFlag;
	// A single-player match plays the first script of the mission's
	// single-player data in place of its server script, which a hosted
	// match plays; a mission without single-player scripts plays its
	// server script alone too.
	if (aSinglePlayerFlag)
	{
		if (const char* script = myBuilder->GetMission().GetSinglePlayerServerScript())
			options.myServerScriptFile = script;
	}
	options.myMapList = myMapList;
	if (myMatchSettings)
	{
		// The host's choices of the server settings; the mission keeps the
		// rest (its action points and tickets among them).
		TVNO_GameSetup& settings = myBuilder->GetSettings();
		std::memcpy(settings.myGameName, myMatchSettings->myGameName, sizeof(settings.myGameName));
		// The announcement marks a game with a password.
		std::memcpy(settings.myJoinPassword, myMatchSettings->myJoinPassword, sizeof(settings.myJoinPassword));
		settings.myMaxPlayers = myMatchSettings->myMaxPlayers;
		settings.myGameLengthFactor = myMatchSettings->myGameLengthFactor;
		settings.myBotMode = myMatchSettings->myBotMode;
		settings.myMatchModeFlag = myMatchSettings->myMatchModeFlag;
		settings.myFPMModeFlag = myMatchSettings->myFPMModeFlag;
		settings.myTeamBalanceFlag = myMatchSettings->myTeamBalanceFlag;
	}
	switch (myBuilder->BuildGame(options))
	{
	case TVNG_MatchBuilder::BUILT:
		return true;
	case TVNG_MatchBuilder::NO_UNIT_TYPES:
		QC_ERROR("failed to create unit type database");
		return false;
	case TVNG_MatchBuilder::NO_SCRIPT_HOST:
		QC_ERROR("Could not init Python");
		return false;
	default:
		QC_ERROR("PL_SinglePlayerMode::InitGame(): failed to create the game");
		return false;
	}
}

bool PL_SinglePlayerMode::InitAIPlayers(s32 aDifficulty)
{
	QC_LOG("creating AI players...");
	PL_CAI_BotContainer::Setup setup;
	setup.myGame = myBuilder->GetGame();
	setup.myMission = &myBuilder->GetMission();
	setup.myTeams = &myBuilder->GetTeams();
	setup.mySkillLevel = aDifficulty;
	setup.myBotOptions = myBotOptions;
	myAIPlayers.reset(PL_CAI_BotContainer::Create(setup));
	return myAIPlayers != nullptr;
}

bool PL_SinglePlayerMode::PrivInitPlayer(u8 aSlot)
{
	// The single-player role in single player; a host's own player has the
	// FPM role in FPM mode, else none.
	const bool fpmFlag = myBuilder->GetSettings().myFPMModeFlag;
	const u32 role = !myMultiplayerFlag ? PLCO_UnitType::GetSPRoleHash() : fpmFlag ? PLCO_UnitType::GetFPMRoleHash() : 0u;
	if (!CheckPlayerRole(role, myMultiplayerFlag, fpmFlag))
		return false;
	// A save game being loaded keeps the role it stored; otherwise the
	// match's role goes into the next save. A stored role that does not fit
	// the match (a damaged save, or one without the record) gives way to the
	// match's.
	u32& storedRole = mySaveGameLoader->myPlayerRole;
	if (!PLCO_PersistenceManager::IsLoading())
		storedRole = role;
	else if (storedRole != role && !CheckPlayerRole(storedRole, myMultiplayerFlag, fpmFlag))
	{
		QC_ERROR("the save game's player role %08x does not fit the match: the player takes the match's role", storedRole);
		storedRole = role;
	}
	QC_LOG("creating player on slot %d", s32(aSlot));
	// The overlay's links forget the view that goes (the main thread draws
	// no overlay while the match loads).
	myAIOverlayLinks.Refresh(nullptr);
	myPlayer.reset();
	PLP_Player::Setup setup;
	setup.myPlayerTable = &myBuilder->GetMission().GetPlayerTable();
	setup.myPlayingTeams = &myBuilder->GetTeams();
	setup.mySlot = aSlot;
	// The host's own view plays a network match (its end screens, the
	// save-replay dialog, the side choice of a network match).
	setup.myNetworkPlayFlag = IsHostedMatch();
	setup.myPlayerRole = storedRole;
	setup.myGame = myBuilder->GetGame();
	setup.myMission = &myBuilder->GetMission();
	setup.myUnitTypes = myBuilder->GetUnitTypes();
	setup.myCloudTypes = &myBuilder->GetCloudTypes();
	// The replay recorded by the view names the match's mission.
	setup.myMapFile = myExportFile;
	setup.myMusicTrack = myMusicTrack;
	setup.myGuiManager = myGuiManager;
	setup.myGuiFlags = myGuiFlags;
	// The in-game load and save pages work on the campaign's saves.
	if (!myMultiplayerFlag)
	{
		setup.mySaveGames = mySaveGames;
		setup.myCampaign = myProfiles ? myProfiles->GetCurrentCampaign() : nullptr;
		setup.myCurrentSaveName = mySaveName;
	}
	// The cameras read the user's bindings and options.
	setup.myControllerOptions = myControllerOptions;
	// The developer view and keys: the "dev" switch.
	setup.myDeveloperFlag = QC_CommandLine::IsPresent("dev");
	setup.myGameOptions = myGameOptions;
	if (myPlayerData && QR_Render::ourRenderer)
	{
		// The view loaded for the match: its world, effects, input and
		// threads, with the match's models preloaded.
		myPlayer.reset(PLP_Player::Create(setup, myPlayerData, nullptr, false, myMultiplayerFlag));
		if (!myPlayer)
		{
			QC_ERROR("PL_IPlayMode::InitPlayer(): failed to create player");
			return false;
		}
		return true;
	}
	// Without a renderer (headless runs of the match) the view keeps its
	// core: the game's events, with the match's models preloaded; a mission
	// without script models to preload is logged and plays on.
	myPlayer = std::make_unique<PLP_Player>(setup);
	(void)myPlayer->PrecacheObjects();
	// Its effects run without a world (the projectiles fly, nothing is
	// drawn).
	if (!myPlayer->InitEffects())
		QC_ERROR("Failed to init effects!");
	myPlayer->InitCoreConsole();
	return true;
}

bool PL_SinglePlayerMode::AddPlayerToGame(u32 aSlot, s32 aValue)
{
	PLG_Game* game = GetGame();
	if (!game || !myPlayer)
		return false;
	QC_LOG("adding player to slot %d...", s32(aSlot));
	if (!game->AddPlayer(myPlayer.get(), aValue) || !game->PlayerHaveFinishedLoading(myPlayer.get()))
		return false;
	return myLocalTeam <= 0 || game->PlayerJoinTeam(myPlayer.get(), myLocalTeam, false, true);
}

void PL_SinglePlayerMode::PrivStartLocalPlayer(PLG_Game& aGame)
{
	// The local player joined its side while the match loaded, before the
	// match could start, and the start passes over a player without a role,
	// which no screen of a single-player match asks for: its spawner stayed
	// off. Once the match runs it joins its side again, as a player who
	// joins a running match, and the match starts it (its spawner, its
	// starting units). A loaded save's player started with the load.
	if (myLocalStartTriedFlag || myMultiplayerFlag || myLocalTeam <= 0 || !myPlayer || !aGame.HasMatchModeStarted())
		return;
	myLocalStartTriedFlag = true;
	const u32 slot = aGame.GetPlayers().FindSlot(myPlayer.get());
	const PLG_Player* entry = aGame.GetPlayers().GetSlot(slot);
	const PLCO_PlayerInfo* record = aGame.GetPlayers().GetRecord(slot);
	if (!entry || !record || entry->myStartedFlag || record->mySpectatorFlag || record->myTeam != myLocalTeam)
		return;
	(void)aGame.PlayerJoinTeam(myPlayer.get(), myLocalTeam, false, true);
}

bool PL_SinglePlayerMode::PrivAddEventStream()
{
	if (myEventsFile.empty())
		return true;
	FILE* file = std::fopen(myEventsFile.c_str(), "w");
	if (!file)
	{
		QC_ERROR("cannot write the match's events to '%s'", myEventsFile.c_str());
		return false;
	}
	myEventStream = std::make_unique<PL_EventStreamFile>(myBuilder->GetMission().GetPlayerTable(), myBuilder->GetTeams(), file);
	PLG_Game* game = GetGame();
	return game->AddPlayer(myEventStream.get()) && game->PlayerHaveFinishedLoading(myEventStream.get());
}

s32 PL_SinglePlayerMode::Update(bool aConsoleClosedFlag)
{
	const s32 loading = CheckLoading();
	if (loading == EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL || loading == EVENT_GAME_EXIT)
		PrivTakeScriptLockBack();
	// The campaign mission's number goes to the statistics tracker, which
	// lives on this thread.
	if (loading == EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL && myCampaignMission)
		QVH_StatsTracking::GetInstance()->ReportMission(PrivMissionNumber());
	// The loading ends for the view (the loading screen finishes it while it runs): it draws from now on,
	// with its in-game screens.
	if (loading == EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL && myPlayer)
		(void)PL_LoadingScreenHandler::FinishView(*myPlayer);
	// The GUI events reach the client script from now on.
	if (loading == EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL)
		myClientScript.OnLoadingDone();
	// The match starts: the developer's map overlays of this map.
	if (loading == EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL && !myGameRenderer.GetMapDrawers().Init(myMapFolder.c_str()))
		QC_ERROR("the developer's map overlays could not be built");
	if (loading != EVENT_OK)
		return loading;
	PLG_Game* game = GetGame();
	if (!game || !myPlayer)
		return EVENT_GAME_EXIT;
	switch (game->Update())
	{
	case PLG_Game::GAME_SHUTDOWN:
		QC_LOG("PL_SinglePlayerMode::Update() myGame->Update() returned GAME_SHUTDOWN");
		return EVENT_GAME_EXIT;
	case PLG_Game::GAME_RESTART:
		QC_LOG("PL_SinglePlayerMode::Update() myGame->Update() returned GAME_RESTART");
		return EVENT_RESTART_PLAY_STATE;
	case PLG_Game::GAME_RESTART_AND_LOAD:
		QC_LOG("PL_SinglePlayerMode::Update() myGame->Update() returned GAME_RESTART");
		return EVENT_RESTART_AND_LOAD_PLAY_STATE;
	default:
		break;
	}
	PrivStartLocalPlayer(*game);
	// A view still loading waits behind the loading screen for the user's
	// continue: its frames (input, screens, the match's presentation) start
	// with it.
	switch (myPlayer->IsLoading() ? s32(PLP_Player::PLAYER_OK) : myPlayer->Update(aConsoleClosedFlag))
	{
	case PLP_Player::PLAYER_ERROR:
		QC_ERROR("PL_SinglePlayerMode::Update() myPlayer->Update() returned PLAYER_ERROR");
		return EVENT_GAME_EXIT;
	case PLP_Player::PLAYER_EXIT:
		QC_LOG("PL_SinglePlayerMode::Update() myPlayer->Update() returned PLAYER_EXIT");
		CampaignLogic();
		return EVENT_GAME_EXIT;
	case PLP_Player::PLAYER_EXIT_APP:
		QC_LOG("PL_SinglePlayerMode::Update() myPlayer->Update() returned PLAYER_EXIT_APP");
		return EVENT_EXIT_APP;
	default:
		break;
	}
	// The match overlays' toggles ("dev" only), the developer's map overlay
	// choice among them.
	if (PL_AIPlayerRenderer::IsDeveloperMode())
	{
		// The links' copies of the view serve this frame's toggles and draw.
		myAIOverlayLinks.Refresh(myPlayer.get());
		myAIRenderer.UpdateDebugToggles(&myAIOverlayLinks);
	}
	if (!game->AreAllUnitsDisabled() && myAIPlayers && !myAIPlayers->Update())
	{
		QC_LOG("PL_SinglePlayerMode::Update() myAIPlayers->Update() failed");
		return EVENT_GAME_EXIT;
	}
	return EVENT_OK;
}

s32 PL_SinglePlayerMode::PrivMissionNumber() const
{
	const PLCO_Campaign* campaign = myProfiles ? myProfiles->GetCurrentCampaign() : nullptr;
	if (!campaign || !myCampaignMission)
		return 0;
	// Its place among the campaign's missions; the second campaign's from 100.
	return campaign->GetItemSet().Count(false, myCampaignMission) + (myProfiles->GetCurrentCampaignIndex() == 1 ? 100 : 0);
}

void PL_SinglePlayerMode::CampaignLogic()
{
	PLG_Game* game = GetGame();
	const TVNG_GameMode* mode = game ? game->GetGameMode() : nullptr;
	const PLCO_PlayerInfo* record = myPlayer ? myPlayer->GetPlayerInfo() : nullptr;
	if (!mode || !record || mode->GetWinner() <= 0 || mode->GetWinner() != record->myTeam)
	{
		QC_LOG("Player didn't win mission, not advancing campaign...");
		return;
	}
	if (!myCampaignMission)
		return;
	QC_LOG("Player won mission...");
	PLCO_Campaign* campaign = myProfiles ? myProfiles->GetCurrentCampaign() : nullptr;
	if (!campaign)
		return;
	// A mission the campaign's progress has reached was won before.
	const bool advanceFlag = !campaign->IsItemReached(myCampaignMission);
	(void)campaign->OnItemFinished(myCampaignMission, game->GetStatsManager());
	const PLCO_Campaign::Item* next = campaign->GetNextItem(myCampaignMission, true);
	// The campaign's last mission won: the tracker hears the number after it.
	if (!next)
		QVH_StatsTracking::GetInstance()->ReportMission(PrivMissionNumber() + 1);
	if (advanceFlag)
	{
		QC_LOG("...advancing campaign");
		if (myNavigator)
			myNavigator->myCampaignStep = next;
	}
	else
	{
		QC_LOG("...replaying old mission, not advancing campaign");
	}
	if (!myProfiles->SaveIfInitialised())
		QC_ERROR("The profile could not be saved");
	if (!mySaveGames)
		return;
	// The save goes on with the application's current campaign entry.
	const PLCO_Campaign::Item* current = myNavigator ? myNavigator->myCampaignStep : (advanceFlag ? next : myCampaignMission);
	const char16_t* saveName = mySaveName && !mySaveName->empty() ? mySaveName->c_str() : mySaveGames->GetAutoSaveName();
	const std::u16string name = saveName ? saveName : u"";
	if (!mySaveGames->Save(name.c_str(), false, myCampaignMission->myFile.GetText(), myDifficulty, myProfiles->GetCurrentCampaignIndex(),
			current ? current->myFile.GetText() : nullptr, nullptr, campaign))
	{
		QC_ERROR("The campaign could not be saved");
		return;
	}
	if (mySaveName)
		*mySaveName = name;
}

void PL_SinglePlayerMode::Render()
{
	// While loading the loading screen's GUI is all there is to draw.
	if (IsLoading())
		return;
	// The local player's view, then the game's and the bots' developer
	// overlays ("dev" only).
	if (myPlayer)
		myPlayer->Render();
	myAIRenderer.DrawGameDebug(GetGame(), myPlayer ? &myAIOverlayLinks : nullptr, &myAIOverlayComputerPlayers);
}

void PL_SinglePlayerMode::AppMinimized(bool aMinimizedFlag)
{
	QC_LOG("PL_SinglePlayerMode::AppMinimized() - %s", aMinimizedFlag ? "true" : "false");
	// Back from the task bar the fog of war's picture is drawn again.
	if (myPlayer && !aMinimizedFlag)
		if (TV3D_FogOfWar* fogOfWar = TV3D_FogOfWar::GetInstance())
			fogOfWar->RequestClear();
}
