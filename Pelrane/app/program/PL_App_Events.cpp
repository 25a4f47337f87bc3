/*
 * Carries out the navigator's pending event: the event picks a handler that replaces the
 * application state or opens a menu, and leaves either EVENT_OK or a follow-up event behind. A
 * follow-up runs within the same HandleEvent call only when the handler sets the next flag;
 * otherwise it stays pending for the next call. Most state changes that fail fall back to an idle
 * menu, and a false result goes straight back to the caller of HandleEvent, which is also how a
 * confirmed exit is reported.
 */
#include "PL_App.h"

#include "PL_AppState.h"
#include "PL_GlobalGui.h"
#include "PL_PlayState.h"
#include "PL3D_Render.h"
#include "PLVORN_Client.h"

#include "Ice.h"
#include "PLCO_Campaign.h"
#include "PLCO_ProfileManager.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "TVN_PCWindow.h"
#include "QG_GuiDrawer.h"
#include "QG_Manager.h"
#include "QC_StrConvert.h"
#include "TVN_StartupCode.h"
#include "TVNO_SaveGameManager.h"

bool PL_App::PrivIdleMenu(const char* aGuiName, const char* aSubScreenName)
{
	return SetIdleState(Ice::GetMember(myRoot, "myGUISong", Ice::FAIL_SILENT),
		Ice::GetMemberValue(myRoot, "myIdleBackdrop", Ice::FAIL_SILENT), aGuiName, aSubScreenName, true);
}

bool PL_App::PrivInitialIdleMenu()
{
	return PrivIdleMenu(Ice::GetMemberValue(myRoot, "myInitialGui", Ice::FAIL_SILENT), nullptr);
}

bool PL_App::HandleEvent()
{
	// The event is read afresh each round. A campaign step that is a cutscene takes two rounds:
	// EVENT_SET_CAMPAIGN_STATE sets EVENT_SET_CUTSCENE_STATE and the flag, then the second round
	// starts the movie and leaves the flag false.
	for (;;)
	{
		bool nextFlag = false;
		if (!PrivExecuteEvent(myNavigator.GetEvent(), nextFlag))
			return false;
		if (!nextFlag)
			return true;
	}
}

bool PL_App::PrivExecuteEvent(s32 anEvent, bool& aNextFlag)
{
	switch (anEvent)
	{
	// The two loading events are left pending, not cleared. While one stands, a PL_AppThread2 pass
	// that reads this navigator returns before it steps the physics.
	case EVENT_OK:
	case EVENT_PLAY_STATE_LOADING_INTERNAL:
	case EVENT_REPLAY_STATE_LOADING_INTERNAL:
		return true;
	case EVENT_CUTSCENE_FINISHED:
		return PrivCutsceneFinished(aNextFlag);
	case EVENT_EXIT_APP:
		// Cleared before the request, so that an event set during RequestExit is not overwritten
		// and the next round picks it up.
		myNavigator.SetEvent(EVENT_OK);
		(void)RequestExit();
		aNextFlag = true;
		return true;
	case EVENT_EXIT_APP_CONFIRMED:
		return false;
	case EVENT_SET_CUTSCENE_STATE:
	{
		myNavigator.SetEvent(EVENT_OK);
		if (myGuiManager && !myGuiManager->DeactivateAllGuis())
			return false;
		const PLCO_Campaign::Item* step = myNavigator.myCampaignStep;
		return SetCutsceneStateForMovie(step ? step->myFile.GetText() : "", step ? step->mySubtitleFile.GetText() : "");
	}
	case EVENT_SET_CAMPAIGN_STATE:
	{
		const PLCO_Campaign::Item* step = myNavigator.myCampaignStep;
		// No step means the campaign has no further entry, as after its last item, so the credits
		// follow.
		if (!step)
			myNavigator.SetEvent(EVENT_SHOW_CREDITS);
		else if (step->myType == PLCO_Campaign::ITEM_CUTSCENE)
		{
			// Marks the cutscene as part of the campaign: PrivCutsceneFinished then moves on to
			// the next entry instead of returning to the cinematics menu.
			myMissionCutsceneFlag = false;
			myNavigator.SetEvent(EVENT_SET_CUTSCENE_STATE);
		}
		else
		{
			myMapFile = step->myFile.GetText();
			myNavigator.SetEvent(EVENT_SET_PLAY_STATE);
		}
		aNextFlag = true;
		return true;
	}
	case EVENT_SET_PLAY_STATE:
	{
		// Replaced before SetPlayState runs, so that a later call does not start the same match
		// again while it loads.
		myNavigator.SetEvent(EVENT_PLAY_STATE_LOADING_INTERNAL);
		if (myProfiles)
			myDifficultyInUse = myProfiles->GetLastSelectedDifficulty();
		const PLCO_Campaign::Item* step = myNavigator.myCampaignStep;
		if (myRender)
			myRender->SetMapName(step ? step->myFile.GetText() : myMapFile.c_str());
		// The second argument is a name only for a match from an old save (see
		// PrivRestartAndLoad), and null otherwise.
		if (SetPlayState(step, myNavigator.myOldSaveFlag ? "depricated" : nullptr))
			return true;
		return PrivInitialIdleMenu();
	}
	case EVENT_RESTART_PLAY_STATE:
		myNavigator.myOldSaveFlag = false;
		myNavigator.SetEvent(EVENT_SET_PLAY_STATE);
		if (myGuiManager)
		{
			(void)myGuiManager->DeactivateAllGuis();
			myGuiManager->ClearAllWidgetImages();
		}
		if (QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance())
			drawer->ClearTextures();
		// The match restarts on the next call.
		return true;
	case EVENT_RESTART_AND_LOAD_PLAY_STATE:
		return PrivRestartAndLoad();
	case EVENT_GAME_EXIT:
		return PrivGameExit();
	case EVENT_SET_REPLAY_STATE:
		myNavigator.SetEvent(EVENT_REPLAY_STATE_LOADING_INTERNAL);
		// The order matters: only when the replay cannot start is the benchmark exit tried, and
		// only when that does not apply does the initial menu open.
		if (SetReplayState() || PrivQuitFailedBenchmark())
			return true;
		return PrivInitialIdleMenu();
	case EVENT_SHOW_CREDITS:
	{
		if (myGuiManager)
			(void)myGuiManager->DeactivateAllGuis();
		myCreditsFlag = true;
		myNavigator.SetEvent(EVENT_OK);
		const bool creditsFlag = SetIdleState(Ice::GetMember(myRoot, "myCreditsSong", Ice::FAIL_SILENT),
			Ice::GetMemberValue(myRoot, "myCreditsBackdrop", Ice::FAIL_SILENT), nullptr, "Credits", false);
		return creditsFlag || PrivIdleMenu("Menu_Main", nullptr);
	}
	case EVENT_END_CREDITS:
		myCreditsFlag = false;
		myNavigator.SetEvent(EVENT_OK);
		PrivRestoreMusicVolume();
		return PrivInitialIdleMenu();
	case EVENT_SET_ACTIVE_MOD:
		(void)ChangeMod(myNavigator.myNumber, true);
		if (myGuiManager)
			myGuiManager->UpdateAllWidgetLayouts();
		myIdleBackdropFlag = false;
		if (PrivInitialIdleMenu())
			return true;
		return PrivFail(TVN_STARTUP_START_STATE);
	case EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL:
	{
		// The loading event stays pending until this call has returned, and is then cleared on
		// success and failure alike.
		const bool loadedFlag = SetPlayStateFinishedLoading();
		myNavigator.SetEvent(EVENT_OK);
		return loadedFlag || PrivInitialIdleMenu();
	}
	case EVENT_REPLAY_STATE_FINISHED_LOADING_INTERNAL:
	{
		const bool loadedFlag = SetReplayStateFinishedLoading();
		myNavigator.SetEvent(EVENT_OK);
		return loadedFlag || PrivInitialIdleMenu();
	}
	default:
		QC_LOG("invalid event");
		return false;
	}
}

// Chooses what follows a cutscene by the play type: the initial menu with the online login, the
// next campaign entry, or the cinematics menu.
bool PL_App::PrivCutsceneFinished(bool& aNextFlag)
{
	myNavigator.SetEvent(EVENT_OK);
	PrivRestoreMusicVolume();
	switch (myPlayType)
	{
	case PLAY_TYPE_NONE:
		if (!PrivInitialIdleMenu())
			return false;
		PrivShowOnlineLogin();
		return true;
	case PLAY_TYPE_SINGLE_PLAYER:
	{
		myMapFile.clear();
		// Set means the movie was not started by a campaign step, so there is no progress to
		// advance or save.
		if (myMissionCutsceneFlag)
			return PrivIdleMenu("Menu_Singleplayer", "Singleplayer_Cinematics");
		myMissionCutsceneFlag = true;
		// The campaign goes on with the entry after the cutscene.
		PLCO_Campaign* campaign = myProfiles ? myProfiles->GetCurrentCampaign() : nullptr;
		// A null result, from a missing campaign or after the last entry, is passed on as it is:
		// EVENT_SET_CAMPAIGN_STATE turns it into the credits.
		const PLCO_Campaign::Item* next = campaign ? campaign->GetNextItem(myNavigator.myCampaignStep, true) : nullptr;
		myNavigator.myCampaignStep = next;
		myNavigator.myOldSaveFlag = false;
		if (campaign && mySaveGames)
		{
			const char16_t* saveName = mySaveGames->GetAutoSaveName();
			// The automatic save records the next entry, not the cutscene just seen. A failed save
			// is only logged and the campaign goes on.
			if (!mySaveGames->Save(saveName, false, nullptr, myDifficultyInUse, myProfiles->GetCurrentCampaignIndex(),
					next ? next->myFile.GetText() : nullptr, nullptr, campaign))
				QC_ERROR("The campaign could not be saved");
			myCurrentSaveName = saveName ? saveName : u"";
		}
		myNavigator.SetEvent(EVENT_SET_CAMPAIGN_STATE);
		aNextFlag = true;
		return true;
	}
	case PLAY_TYPE_SINGLE_PLAYER_CUSTOM:
		return PrivIdleMenu("Menu_Singleplayer", "Singleplayer_Cinematics") || PrivIdleMenu("Menu_Main", nullptr);
	default:
		return false;
	}
}

// Reloads the current save and queues its campaign step. The running state is released first, and
// each failure to load leads to the campaign menu with no event pending.
bool PL_App::PrivRestartAndLoad()
{
	myAppState.reset();
	myNavigator.SetEvent(EVENT_OK);
	if (myProfiles)
		(void)myProfiles->SetCurrentCampaign(-1);
	myMissionCutsceneFlag = true;
	// A missing save or profile manager counts as result 0, so the code after the check below can
	// use both without testing them again.
	const s32 result = mySaveGames && myProfiles ? mySaveGames->StartLoadingGame(*myProfiles, myCurrentSaveName.c_str()) : 0;
	if (result == 0)
	{
		myMissionCutsceneFlag = true;
		QC_Str<char> name;
		QC_WideToUtf8(name, myCurrentSaveName.c_str());
		QC_ERROR("CODETEAM: Could not load game %s", name.GetText());
		return PrivIdleMenu("Menu_Singleplayer", "Singleplayer_MyCampaign");
	}
	if (!mySaveGames->SelectSaveGame(myCurrentSaveName.c_str(), *myProfiles))
	{
		QC_ERROR("Failed to load campaign state");
		return PrivIdleMenu("Menu_Singleplayer", "Singleplayer_MyCampaign");
	}
	// Only results 1 and 2 continue the campaign here; with another non-zero result the event
	// stays EVENT_OK.
	if (result != 1 && result != 2)
		return true;
	const TVNO_SaveGameManager::SaveGame* save = mySaveGames->FindSaveGame(myCurrentSaveName.c_str());
	if (save)
	{
		myProfiles->SetLastSelectedDifficulty(save->myDifficulty);
		myDifficultyInUse = save->myDifficulty;
		myCurrentSaveName = save->mySaveName.GetText();
	}
	// Looked up after the name was refreshed from the save found, so step and name belong to the
	// same save.
	myNavigator.myCampaignStep = myProfiles->GetNextItemForSaveGame(myCurrentSaveName.c_str());
	// A save of version 7 sets the flag and SetPlayState later gets the extra name; version 8, or
	// no save found, leaves it false.
	myNavigator.myOldSaveFlag = save && save->myVersion < 8;
	myMapFile.clear();
	myPlayType = PLAY_TYPE_SINGLE_PLAYER;
	// The campaign event runs on the next call.
	myNavigator.SetEvent(EVENT_SET_CAMPAIGN_STATE);
	return true;
}

// True means the quit message is posted and the caller must open no menu; false leaves the next
// screen to the caller.
bool PL_App::PrivQuitFailedBenchmark()
{
	// A benchmark that ends the program once done ends it when it cannot be
	// played too, with a failure status, rather than waiting in a menu
	// nobody sees.
	if (myPlayType != PLAY_TYPE_BENCHMARK
		|| (!QC_CommandLine::IsPresent("benchmarkautoexit") && !QC_CommandLine::IsPresent("benchmarksaveandexit")))
		return false;
	QC_ERROR("the benchmark ended without its results");
	PostQuitMessage_PC(1);
	return true;
}

// Leaves a match for the menu that fits its play type. A pending mod reload runs before a menu is
// opened, and its result does not stop the exit.
bool PL_App::PrivGameExit()
{
	myNavigator.SetEvent(EVENT_OK);
	myPresentationFlags[0] = true;
	myPresentationFlags[1] = true;
	myPresentationFlags[2] = false;
	if (myModReloadPendingFlag)
		(void)ReloadForMod(true);
	switch (myPlayType)
	{
	case PLAY_TYPE_NONE:
	case PLAY_TYPE_SINGLE_PLAYER:
	case PLAY_TYPE_SINGLE_PLAYER_CUSTOM:
		return PrivIdleMenu("Menu_Main", nullptr);
	case PLAY_TYPE_REPLAY:
		return PrivIdleMenu("Menu_Multiplayer", "ViewReplay");
	case PLAY_TYPE_BENCHMARK:
		if (PrivQuitFailedBenchmark())
			return true;
		return PrivIdleMenu("Menu_Options", "OptionsGraphicsBasic");
	case PLAY_TYPE_HOST:
	case PLAY_TYPE_HOST_OWN_SETTINGS:
	case PLAY_TYPE_JOIN:
		if (PrivIdleMenu("Menu_Main", nullptr))
			return true;
		if (myOnlineSession && myOnlineSession->IsConnected())
			return false;
		return PrivIdleMenu("Menu_Main", nullptr);
	default:
		return false;
	}
}
