/*
 * Builds one play mode from a setup and then passes the application's calls on to it. PrivInit
 * first checks the play type and settles which file the mode gets, then fills that mode's own
 * setup structure and creates it; Create hands out a state only when this gave a mode. From then
 * on Update filters the mode's events, while rendering, minimising and data reloads go straight
 * through. The destructor ends the mode before the deployment zone manager.
 */
#include "PL_PlayState.h"

#include "Ice.h"
#include "PL_BenchmarkMode.h"
#include "PL_DemoReplayMode.h"
#include "PL_IPlayMode.h"
#include "PL_MultiPlayerHostMode.h"
#include "PL_MultiPlayerJoinMode.h"
#include "PL_SinglePlayerMode.h"
#include "QC_CommandLine.h"
#include "PLCO_OptionList.h"
#include "PLCO_ProfileManager.h"
#include "PLR_GameFinder.h"
#include "QC_Debug.h"
#include "QI_Input.h"
#include "TVNO_DeploymentZoneManager.h"
#include "TVNO_GameSetup.h"
#include "TVNO_MapList.h"

#include <netinet/in.h>

#include <cstdlib>
#include <cstring>

namespace
{
	// The user's bindings and game options, which every mode hands to the
	// view's cameras (none without profiles).
	void locUserOptions(const PL_PlayState::Setup& aSetup, PLCO_ControllerOptions*& aControls, const PLCO_GameOptions*& anOptions)
	{
		// Both results are addresses, not copies made here, and they are set or null together.
		aControls = aSetup.myProfiles ? &aSetup.myProfiles->GetControllerOptions() : nullptr;
		anOptions = aSetup.myProfiles ? &aSetup.myProfiles->GetGameOptions() : nullptr;
	}
}

PL_PlayState* PL_PlayState::Create(const Setup& aSetup)
{
	auto* state = new PL_PlayState(aSetup.myGuiManager);
	// A state that failed is deleted, so the destructor also runs without a mode: it must cope
	// with the empty pointer, and it calls DestroyInstance even though no match was made.
	if (!state->PrivInit(aSetup))
	{
		delete state;
		return nullptr;
	}
	return state;
}

PL_PlayState::PL_PlayState(QG_Manager* aGuiManager)
	: PL_AppState(aGuiManager)
{
}

PL_PlayState::~PL_PlayState()
{
	// The mode goes first: until it is gone (its loading task ended, its
	// match torn down) it may still use the match's deployment zones.
	myPlayMode.reset();
	// Each match starts with a fresh manager.
	TVNO_DeploymentZoneManager::DestroyInstance();
	for (TVNO_MapList& list : myMapLists)
		list.EmptyWithoutRelease();
}

bool PL_PlayState::PrivInit(const Setup& aSetup)
{
	for (s32 i = 0; i < 4; ++i)
		QC_LOG("****");
	QC_LOG("PL_PlayState::Init()");
	const s32 type = aSetup.myPlayType;
	const char* mapFile = aSetup.myMapFile;
	// Only picks the file and rejects unknown types; the mode is made further down. The check
	// matters there, because the last branch of that chain takes every remaining type as a join.
	switch (type)
	{
	case PLAY_TYPE_SINGLE_PLAYER:
		QC_LOG("PL_PlayState::Init(): SINGLE_PLAYER mode");
		// A campaign step's file wins over the map file, which stays in use when there is no step
		// file; the other types take the map file as given.
		if (aSetup.myCampaignStepFile)
			mapFile = aSetup.myCampaignStepFile;
		break;
	case PLAY_TYPE_SINGLE_PLAYER_CUSTOM:
		QC_LOG("PL_PlayState::Init(): SINGLE_PLAYER_CUSTOM mode");
		break;
	case PLAY_TYPE_REPLAY:
		QC_LOG("PL_PlayState::Init(): SINGLE_PLAYER_REPLAY mode");
		break;
	case PLAY_TYPE_BENCHMARK:
		QC_LOG("PL_PlayState::Init(): SINGLE_PLAYER_BENCHMARK mode");
		break;
	case PLAY_TYPE_HOST:
	case PLAY_TYPE_HOST_OWN_SETTINGS:
		QC_LOG("PL_PlayState::Init(): MULTI_PLAYER_HOST mode");
		if (aSetup.myPlayType == PLAY_TYPE_HOST_OWN_SETTINGS)
		{
			for (TVNO_MapList& list : myMapLists)
				list.EmptyWithoutRelease();
		}
		break;
	case PLAY_TYPE_JOIN:
		QC_LOG("PL_PlayState::Init(): MULTI_PLAYER_JOIN mode");
		break;
	default:
		QC_LOG("PL_PlayState::Init(): undefined mode");
		return false;
	}
	// A mode maker, when set, replaces all the built-in modes. It gets the type, the navigator,
	// the GUI manager and the file chosen above, and nothing else of the setup, such as difficulty
	// or profiles.
	if (ourModeMaker)
	{
		myPlayMode.reset(ourModeMaker(aSetup.myPlayType, aSetup.myNavigator, aSetup.myGuiManager, mapFile));
	}
	else if (type == PLAY_TYPE_SINGLE_PLAYER || type == PLAY_TYPE_SINGLE_PLAYER_CUSTOM)
	{
		PL_SinglePlayerMode::Setup setup;
		setup.myNavigator = aSetup.myNavigator;
		setup.myGuiManager = aSetup.myGuiManager;
		setup.myGuiFlags = aSetup.myPresentationFlags;
		setup.myExportFile = mapFile;
		setup.myDifficulty = aSetup.myDifficulty;
		setup.myProfiles = aSetup.myProfiles;
		setup.mySaveGames = aSetup.mySaveGames;
		setup.mySaveName = aSetup.mySaveName;
		// A headless game leaves the player data at its default here, while the replay, benchmark,
		// host and join branches look it up in either case.
		if (!aSetup.myHeadlessFlag)
			setup.myPlayerData = Ice::GetMember(aSetup.myPlayStateData, "myPlayer", Ice::FAIL_SILENT);
		setup.myEventsFile = aSetup.myEventsFile;
		setup.myMusicTrack = aSetup.myMusicTrack;
		locUserOptions(aSetup, setup.myControllerOptions, setup.myGameOptions);
		if (type == PLAY_TYPE_SINGLE_PLAYER)
			setup.myCampaignMission = aSetup.myCampaignStep;
		// Bots and the local team go to a custom game only, as the campaign step above goes to a
		// campaign game only, so values set for the other kind have no effect.
		if (type == PLAY_TYPE_SINGLE_PLAYER_CUSTOM)
		{
			setup.myBotOptions = aSetup.myBotOptions;
			setup.myLocalTeam = aSetup.myLocalTeam;
		}
		myPlayMode.reset(PL_SinglePlayerMode::Create(setup));
	}
	else if (type == PLAY_TYPE_REPLAY)
	{
		PL_DemoReplayMode::Setup setup;
		setup.myNavigator = aSetup.myNavigator;
		setup.myGuiManager = aSetup.myGuiManager;
		setup.myGuiFlags = aSetup.myPresentationFlags;
		setup.myReplayFile = mapFile;
		setup.myPlayerData = Ice::GetMember(aSetup.myPlayStateData, "myPlayer", Ice::FAIL_SILENT);
		setup.myMusicTrack = aSetup.myMusicTrack;
		locUserOptions(aSetup, setup.myControllerOptions, setup.myGameOptions);
		myPlayMode.reset(PL_DemoReplayMode::Create(setup));
	}
	else if (type == PLAY_TYPE_BENCHMARK)
	{
		PL_BenchmarkMode::BenchmarkSetup setup;
		setup.myNavigator = aSetup.myNavigator;
		setup.myGuiManager = aSetup.myGuiManager;
		setup.myGuiFlags = aSetup.myPresentationFlags;
		setup.myMapFile = mapFile;
		setup.myPlayerData = Ice::GetMember(aSetup.myPlayStateData, "myPlayer", Ice::FAIL_SILENT);
		setup.myMusicTrack = aSetup.myMusicTrack;
		myPlayMode.reset(PL_BenchmarkMode::Create(std::move(setup)));
	}
	else if (type == PLAY_TYPE_HOST || type == PLAY_TYPE_HOST_OWN_SETTINGS)
	{
		PL_MultiPlayerHostMode::Setup setup;
		setup.myNavigator = aSetup.myNavigator;
		setup.myGuiManager = aSetup.myGuiManager;
		setup.myGuiFlags = aSetup.myPresentationFlags;
		setup.myMapFile = mapFile;
		setup.myDifficulty = aSetup.myDifficulty;
		setup.myPlayerData = Ice::GetMember(aSetup.myPlayStateData, "myPlayer", Ice::FAIL_SILENT);
		setup.myBotOptions = aSetup.myBotOptions;
		setup.myEventsFile = aSetup.myEventsFile;
		setup.myExitAfterMatchFlag = QC_CommandLine::IsPresent("exitaftermatch");
		s32 hold = 0;
		// Values from 1 to 16 are taken; 0, a negative number or 17 leaves the hold at its default
		// without an error.
		if (QC_CommandLine::GetIntValue("holdforclients", hold) && hold > 0 && hold <= 16)
			setup.myHoldForClients = u32(hold);
		setup.myLocalTeam = aSetup.myLocalTeam;
		setup.myFPMModeFlag = aSetup.myGameSetup && aSetup.myGameSetup->myFPMModeFlag;
		// A game hosted from the online menu registers with the service.
		setup.myOnlineFlag =
			aSetup.myGameSetup && aSetup.myGameSetup->myPlayType == TVNO_GameSetup::PLAY_TYPE_MULTI_PLAYER_HOST_ONLINE;
		if (aSetup.myGameSetup)
		{
			setup.myMatchSettings = aSetup.myGameSetup;
			setup.myPassword = aSetup.myGameSetup->myJoinPassword;
			// The online create page's peer id: the announcer reports it so
			// that players reach this host through NAT negotiation. Taken
			// once, as the join mode takes a join's, so that a later join
			// from the LAN screens goes to its address.
			if (setup.myOnlineFlag)
				setup.myOnlineNumber = aSetup.myGameSetup->myPeerId;
			// Cleared for a game that is not online too, so the number has to be read before this
			// line; a second state made from the same game setup finds 0.
			aSetup.myGameSetup->myPeerId = 0;
		}
		// "lanannounce <address>:<port>": the LAN announcement goes there
		// only (tests on loopback).
		char announce[64] = {};
		if (QC_CommandLine::GetStringValue("lanannounce", announce, sizeof(announce)))
		{
			sockaddr_in target = {};
			char* colon = std::strrchr(announce, ':');
			// The last colon splits the text: an ending of ":3000" gives port 3000, and the cut
			// below leaves only the part before it for MakeAddress. No colon, or no digits after
			// it, gives port 0, which the range check refuses, as it does 65536.
			const long port = colon ? std::strtol(colon + 1, nullptr, 10) : 0;
			if (colon)
				*colon = 0;
			if (port > 0 && port < 65536 && PLR_GameFinder::MakeAddress(announce, u16(port), target))
				setup.myLANDestinations.push_back(target);
			else
				QC_ERROR("lanannounce: '%s' is no address and port", announce);
		}
		// An empty map list counts as none: the host then has only its map file, and the random
		// order flag is not passed on.
		if (aSetup.myMatchMaps && aSetup.myMatchMaps->GetCount() > 0)
		{
			setup.myMapList = aSetup.myMatchMaps;
			setup.myRandomOrderFlag = aSetup.myRandomMapsFlag;
		}
		locUserOptions(aSetup, setup.myControllerOptions, setup.myGameOptions);
		setup.myMusicTrack = aSetup.myMusicTrack;
		if (aSetup.myPlayerName)
			setup.myPlayerName = aSetup.myPlayerName;
		(void)PL_MultiPlayerHostMode::ReadAdminPassword(setup.myHostSettings);
		myPlayMode.reset(PL_MultiPlayerHostMode::Create(setup));
	}
	else
	{
		PL_MultiPlayerJoinMode::Setup setup;
		setup.myNavigator = aSetup.myNavigator;
		setup.myGuiManager = aSetup.myGuiManager;
		setup.myGuiFlags = aSetup.myPresentationFlags;
		setup.myGameSetup = aSetup.myGameSetup;
		// An empty name counts as a missing one and leaves the default, whereas the host branch
		// takes an empty name as given.
		if (aSetup.myPlayerName && aSetup.myPlayerName[0])
			setup.myPlayerName = aSetup.myPlayerName;
		// Loaded as the host's view is, headless too: its replay is recorded.
		setup.myPlayerData = Ice::GetMember(aSetup.myPlayStateData, "myPlayer", Ice::FAIL_SILENT);
		setup.myErrorTexts = aSetup.myGameText;
		// A refused or failed join waits in the application's error list for
		// the front end's error dialog.
		setup.myErrors = PLCO_OptionList::CreateInstance();
		setup.myExitAfterMatchFlag = QC_CommandLine::IsPresent("exitaftermatch");
		setup.myMessageLogFile = aSetup.myMessageLogFile;
		setup.myOrdersFile = aSetup.myOrdersFile;
		locUserOptions(aSetup, setup.myControllerOptions, setup.myGameOptions);
		setup.myMusicTrack = aSetup.myMusicTrack;
		setup.myOnlineSession = aSetup.myOnlineSession;
		myPlayMode.reset(PL_MultiPlayerJoinMode::Create(setup));
	}
	if (QI_Input* input = QI_Input::GetInstance())
		input->Update();
	// The one sign of failure for all branches: a Create or a mode maker that gave null leaves the
	// pointer empty, and the caller then deletes the state.
	return myPlayMode != nullptr;
}

PL_AppEvent PL_PlayState::Update(bool aConsoleClosedFlag)
{
	if (!myPlayMode)
		return EVENT_OK;
	const s32 event = myPlayMode->Update(aConsoleClosedFlag);
	switch (event)
	{
	case EVENT_EXIT_APP:
	case EVENT_SET_PLAY_STATE:
	case EVENT_RESTART_PLAY_STATE:
	case EVENT_RESTART_AND_LOAD_PLAY_STATE:
	case EVENT_GAME_EXIT:
	case EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL:
	case EVENT_REPLAY_STATE_FINISHED_LOADING_INTERNAL:
		QC_LOG("PL_PlayState::Update() returning PL_AppStateNavigator::%s", PL_AppStateNavigator::GetEventName(event));
		return PL_AppEvent(event);
	case EVENT_PLAY_STATE_LOADING_INTERNAL:
	case EVENT_REPLAY_STATE_LOADING_INTERNAL:
		return PL_AppEvent(event);
	// The mode's other events stop here, so a new one reaches the application only once it is
	// listed above.
	default:
		return EVENT_OK;
	}
}

void PL_PlayState::Render()
{
	if (myPlayMode)
		myPlayMode->Render();
}

void PL_PlayState::AppMinimized(bool aMinimizedFlag)
{
	if (myPlayMode)
		myPlayMode->AppMinimized(aMinimizedFlag);
}

bool PL_PlayState::OnDataReloaded()
{
	// Without a mode there is nothing to reload, which counts as success.
	return myPlayMode ? myPlayMode->OnDataReloaded() : true;
}
