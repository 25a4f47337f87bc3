#include "PL_App.h"

#include "PL_AppState.h"
#include "PL_CreateMPScreenHandler.h"
#include "PL_GlobalGui.h"
#include "PL_IdleState.h"
#include "PL_PlayState.h"
#include "PLP_Cursor.h"
#include "PLP_SoundTrack.h"
#include "PLVORN_Client.h"

#include "Ice.h"
#include "PLCO_GameOptions.h"
#include "PLCO_PersistenceManager.h"
#include "PLCO_ProfileManager.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QG_Manager.h"
#include "QI_Time.h"
#include "QR_Render.h"
#include "QS2_Engine.h"
#include "TVN_PCWindow.h"

#include <algorithm>
#include <cstring>

namespace
{
	// A menu song named by its file replaces the playing one over this long.
	constexpr f32 locSongFadeSeconds = 1.0f;

	// The source position line the state operations begin with.
	void locLogPosition(u32 aLine, const char* aFunction)
	{
		QC_Debug::Log("%s(%u): %s()", "PL_App", aLine, aFunction);
	}

	void locLogFinishedLoading(const char* aLine)
	{
		QC_LOG("%s", aLine);
		// The loading screen listens too, unless muted.
		QC_Debug::SendLoadProgress(aLine);
	}
}

void PL_App::PrivMakeCursorLive()
{
	// Only a cursor that a cutscene handed over comes back: its one show
	// answers the cutscene's one hide, so the system cursor's display count
	// stays balanced however often the menus and matches are entered.
	if (myCursor && !myCursor->IsEnabled())
		myCursor->SetEnabled(true);
}

void PL_App::PrivRestoreMusicVolume()
{
	if (!QS2_Engine::ourEngine || !myProfiles)
		return;
	const f32 volume = f32(myProfiles->GetGameOptions().myMusicVolume) * 0.1f;
	QS2_Engine::ourEngine->SetCategoryVolume(2, volume, 2.0f, false);
}

void PL_App::PrivStartSong(const Ice* aSong)
{
	// A track record plays as its definition says; a name is a music file
	// that loops until the next song ("nomusic" and no name: silence).
	if (Ice::GetMember(aSong, "myMusicFile", Ice::FAIL_SILENT) || Ice::GetMember(aSong, "myAction", Ice::FAIL_SILENT))
	{
		PLP_SoundTrackDef definition;
		definition.Read(aSong);
		(void)mySoundTrack->SetTrack(definition);
		return;
	}
	const char* name = Ice::GetValue(aSong);
	if (!name || !name[0] || std::strcmp(name, "nomusic") == 0)
	{
		mySoundTrack->Stop(locSongFadeSeconds);
		return;
	}
	(void)mySoundTrack->SetTrack(name, PLP_SoundTrackDef::CHANNEL_MUSIC, 0, false, locSongFadeSeconds);
}

bool PL_App::SetIdleState(const Ice* aSong, const char* aBackdropFile, const char* aGuiName, const char* aSubScreenName,
	bool aBackdropGuiFlag)
{
	locLogPosition(__LINE__, "PL_App::SetIdleState");
	PrivMakeCursorLive();
	myLoadedFlag = false;
	const char* backdropFile = aBackdropFile ? aBackdropFile : "";
	const bool sameBackdropFlag = myIdleBackdropFlag && myAppState && myBackdropFile == backdropFile;
	if (!sameBackdropFlag)
	{
		QC_LOG("deleting and re-allocating myAppState.");
		myAppState.reset();
		myIdleBackdropFlag = false;
		myAppState.reset(PL_IdleState::Create(myGuiManager.get(), backdropFile));
		if (!myAppState)
		{
			QC_ERROR("re-allocation of myAppState failed.");
			return false;
		}
	}
	if (aSong)
	{
		if (mySoundTrack)
			PrivStartSong(aSong);
		PrivRestoreMusicVolume();
	}
	if (!StartGlobalGui(aGuiName, aSubScreenName))
		return false;
	if (aBackdropGuiFlag && myGuiManager && !myGuiManager->ActivateGui(s32(QC_HashString("Backdrop")), 0))
	{
		QC_ERROR("failed to activate gui Backdrop");
		return false;
	}
	myIdleBackdropFlag = true;
	myBackdropFile.assign(backdropFile, std::min<size_t>(std::strlen(backdropFile), 63));
	if (myOnlineSession)
	{
		if (myOnlineSession->IsLoggedIn())
			return myOnlineSession->ReactivateGuis();
		myOnlineSession->DisplayConnectionErrorMessageIfNeeded();
	}
	return true;
}

bool PL_App::PrivSetPlayState(bool aReplayFlag, const PLCO_Campaign::Item* aCampaignStep, const char* aText)
{
	PrivMakeCursorLive();
	myAppState.reset();
	myIdleBackdropFlag = false;
	// The match's maps: a single-player match and a replay choose from the
	// single-player and custom maps, the others from the online session's
	// lists (the offline session has none).
	myMatchMaps.EmptyWithoutRelease();
	bool randomMapsFlag = false;
	if (aReplayFlag || myPlayType == PLAY_TYPE_SINGLE_PLAYER)
		PrivFillMatchMaps();
	else if (const PL_CreateMPScreenHandler* screen = PL_CreateMPScreenHandler::GetInstance())
	{
		// The server settings' rotation of the last start.
		myMatchMaps.AppendMaps(screen->myServerSettings.myMapRotation);
		randomMapsFlag = screen->myServerSettings.myRandomMapsFlag;
	}
	// A host started without a rotation (from the command line) plays its
	// one map: that map is its list, so that its announcement names it.
	if (!aReplayFlag && myMatchMaps.GetCount() == 0 &&
		(myPlayType == TVNO_GameSetup::PLAY_TYPE_MULTI_PLAYER_HOST || myPlayType == TVNO_GameSetup::PLAY_TYPE_MULTI_PLAYER_HOST_ONLINE))
	{
		PLCO_MissionMetaInfo* map = mySinglePlayerMaps.FindMapByName(myMapFile.c_str());
		if (!map)
			map = myCustomMaps.FindMapByName(myMapFile.c_str());
		if (map)
			myMatchMaps.AppendMap(map);
	}
	ourMatchMapList = &myMatchMaps;
	ourGlobalMatchMapList = &myMatchMaps;
	PL_PlayState::Setup setup;
	setup.myGuiManager = myGuiManager.get();
	setup.myProfiles = myProfiles.get();
	setup.myPlayType = myPlayType;
	setup.myMapFile = myMapFile.c_str();
	setup.myPlayStateData = Ice::GetMember(myRoot, "myPlayState", Ice::FAIL_SILENT);
	setup.myPresentationFlags = myPresentationFlags;
	setup.myRoot = myRoot;
	setup.myCampaignStepFile = aCampaignStep ? aCampaignStep->myFile.GetText() : nullptr;
	setup.myText = aText;
	setup.myUpkeepLevels = Ice::GetMember(myRoot, "myUpkeepLevels", Ice::FAIL_SILENT);
	setup.mySkirmishAIDefsFile = Ice::GetMemberValue(myRoot, "mySkirmishAIDefs", Ice::FAIL_SILENT);
	setup.myNavigator = &myNavigator;
	setup.myBotOptions = &myBotOptions;
	setup.myDifficulty = myDifficultyInUse;
	setup.myCampaignStep = aCampaignStep;
	setup.mySaveGames = mySaveGames.get();
	setup.mySaveName = &myCurrentSaveName;
	setup.myLocalTeam = myLocalTeam;
	setup.myHeadlessFlag = myWindow == nullptr;
	// "-events" writes the events of every match the program plays, the
	// ones the menus start too (the match options set it up before).
	char eventsFile[1024];
	if (myEventsFile.empty() && QC_CommandLine::GetStringValue("events", eventsFile, sizeof(eventsFile)) && eventsFile[0])
		myEventsFile = eventsFile;
	setup.myEventsFile = myEventsFile.empty() ? nullptr : myEventsFile.c_str();
	setup.myGameSetup = &myGameSetup;
	setup.myMatchMaps = &myMatchMaps;
	setup.myRandomMapsFlag = randomMapsFlag;
	setup.myPlayerName = myJoinPlayerName.empty() ? nullptr : myJoinPlayerName.c_str();
	setup.myGameText = myGameText;
	setup.myMessageLogFile = myJoinMessageLog.empty() ? nullptr : myJoinMessageLog.c_str();
	setup.myOrdersFile = myJoinOrders.empty() ? nullptr : myJoinOrders.c_str();
	setup.myMusicTrack = mySoundTrack.get();
	setup.myOnlineSession = myOnlineSession.get();
	myFrameClock.BeginLoading();
	myAppState.reset(PL_PlayState::Create(setup));
	if (!myAppState)
	{
		myFrameClock.StopMatch();
		if (aReplayFlag)
			QC_ERROR("PL_App::SetReplayState() failed to create replay state.");
		else
			QC_ERROR("failed to create play state.");
		return false;
	}
	// With a window the loading screen shows while the match loads.
	if (!aReplayFlag && myWindow && myGlobalGui &&
		!myGlobalGui->ShowLoadingScreen(nullptr, myPlayType >= TVNO_GameSetup::PLAY_TYPE_MULTI_PLAYER_HOST))
		QC_LOG("the loading screen could not be shown");
	return true;
}

bool PL_App::SetPlayState(const PLCO_Campaign::Item* aCampaignStep, const char* aText)
{
	locLogPosition(__LINE__, "PL_App::SetPlayState");
	return PrivSetPlayState(false, aCampaignStep, aText);
}

bool PL_App::SetReplayState()
{
	locLogPosition(__LINE__, "PL_App::SetReplayState");
	myMapFile = myNavigator.myText;
	return PrivSetPlayState(true, nullptr, nullptr);
}

bool PL_App::SetPlayStateFinishedLoading()
{
	myLoadedFlag = true;
	const bool loadingSaveFlag = PLCO_PersistenceManager::IsLoading();
	bool successFlag = PLCO_PersistenceManager::FinishLoad();
	locLogFinishedLoading("------------------------");
	locLogFinishedLoading("--- Finished loading ---");
	locLogFinishedLoading("------------------------");
	if (successFlag && myGlobalGui)
	{
		// Without the local player of the game view the loading screen is
		// completed as for a new match (or a loaded save).
		(void)loadingSaveFlag;
		const bool noClickFlag = QC_CommandLine::IsPresent("noclicktocontinue");
		successFlag = myGlobalGui->LoadingComplete(noClickFlag, -1);
	}
	if (QI_Time* clock = QI_Time::GetInstance())
		clock->Update();
	if (!successFlag)
		QC_ERROR("Failed to set play state finished loading - exiting to menu");
	return successFlag;
}

bool PL_App::SetReplayStateFinishedLoading()
{
	myLoadedFlag = true;
	const bool successFlag = PLCO_PersistenceManager::FinishLoad();
	if (QI_Time* clock = QI_Time::GetInstance())
		clock->Update();
	return successFlag;
}
