/*
 * Holds the steps that lead from a single-player screen to a running campaign, as free functions
 * that keep no state of their own. Everything they read or change is reached through the context:
 * profile, save games, play settings and navigator. The difficulty travels through the profile:
 * callers store it there first, and PostCampaignEvent reads it back for the play settings.
 * LoadSave follows that order and ends in the same event as a replay.
 */
#include "PL_SinglePlayerCampaign.h"

#include "Ice.h"
#include "PLCO_ProfileManager.h"
#include "PL_AppStateNavigator.h"
#include "PL_FrontEndContext.h"
#include "QC_Debug.h"
#include "QC_StrConvert.h"
#include "QF_File.h"
#include "QG_ComboBox.h"
#include "QG_TextList.h"
#include "TVNO_GameSetup.h"
#include "TVNO_SaveGameManager.h"

namespace PL_SinglePlayerCampaign
{
	// The file is looked up on each call, so a change on disk is noticed the next time a caller
	// asks.
	bool IsUnlockFilePresent()
	{
		return QF_File::GetFileInfo(ourUnlockFile);
	}

	void FillDifficulties(const PL_FrontEndContext& aContext, QG_ComboBox& aList, s32 aSelected)
	{
		// The position in this table is the difficulty level stored in the profile: row 2 is Hard.
		// Reordering it would change the meaning of stored levels.
		static const char* const names[] = {"myFrontEnd.myDifficultyEasy", "myFrontEnd.myDifficultyNormal",
			"myFrontEnd.myDifficultyHard", "myFrontEnd.myDifficultyVeryHard"};
		if (aList.GetList())
			aList.GetList()->Clear();
		aList.ClearText();
		for (const char* name : names)
		{
			// A missing text still adds a blank row, which keeps the later rows at their level
			// numbers.
			const char16_t* text = Ice::GetMemberValueLocString(aContext.myGameText, name, Ice::FAIL_SILENT);
			aList.AddItem(text ? text : u"", 0);
		}
		(void)aList.SetSelectedIndex(aSelected);
	}

	PLCO_Campaign* ResetCurrentCampaign(const PL_FrontEndContext& aContext, s32 anIndex)
	{
		// Reset must run only after the switch succeeded; otherwise it would wipe the progress of
		// the entry that was current before.
		if (!aContext.myProfiles || !aContext.myProfiles->SetCurrentCampaign(anIndex))
			return nullptr;
		PLCO_Campaign* campaign = aContext.myProfiles->GetCurrentCampaign();
		campaign->Reset();
		return campaign;
	}

	void PostCampaignEvent(const PL_FrontEndContext& aContext, const PLCO_Campaign::Item* aStep, bool anOldSaveFlag)
	{
		// Without a profile the level is 1, the Normal row of the difficulty list.
		const s32 difficulty = aContext.myProfiles ? aContext.myProfiles->GetLastSelectedDifficulty() : 1;
		if (aContext.myPlaySettings)
		{
			aContext.myPlaySettings->myMapName.clear();
			aContext.myPlaySettings->myDifficultyLevel = difficulty;
			aContext.myPlaySettings->myPlayType = TVNO_GameSetup::PLAY_TYPE_SINGLE_PLAYER;
		}
		if (aContext.myNavigator)
		{
			// The step and the flag are in place before the event is set, so whoever reacts to the
			// event finds them filled in.
			aContext.myNavigator->myCampaignStep = aStep;
			aContext.myNavigator->myOldSaveFlag = anOldSaveFlag;
			aContext.myNavigator->SetEvent(EVENT_SET_CAMPAIGN_STATE);
		}
	}

	bool LoadSave(const PL_FrontEndContext& aContext, const char16_t* aSaveName)
	{
		TVNO_SaveGameManager* saves = aContext.mySaveGames;
		PLCO_ProfileManager* profile = aContext.myProfiles;
		if (!saves || !profile || !aSaveName)
			return false;
		// The UTF-8 copy is needed only for the log line on failure.
		QC_Str<char> name;
		QC_WideToUtf8(name, aSaveName);
		(void)profile->SetCurrentCampaign(0);
		const s32 result = saves->StartLoadingGame(*profile, aSaveName);
		if (result == 0)
		{
			QC_ERROR("CODETEAM: Could not load game %s", name.GetText());
			return false;
		}
		if (!saves->SelectSaveGame(aSaveName, *profile))
		{
			QC_ERROR("Failed to load campaign state");
			return false;
		}
		// Other non-zero results count as loaded but have no campaign step to post, so no event is
		// set here.
		if (result != 1 && result != 2)
			return true;
		const TVNO_SaveGameManager::SaveGame* save = saves->FindSaveGame(aSaveName);
		if (!save)
			return false;
		const std::u16string saveName(save->mySaveName.GetText());
		// Must come before PostCampaignEvent, which takes the level from the profile.
		profile->SetLastSelectedDifficulty(save->myDifficulty);
		if (aContext.mySetCurrentSaveName)
			aContext.mySetCurrentSaveName(saveName);
		// Saves of version 7 and below raise the old-save flag; version 8 does not.
		PostCampaignEvent(aContext, profile->GetNextItemForSaveGame(saveName.c_str()), save->myVersion < 8);
		return true;
	}

	QC_Str<char16_t> CurrentSaveName(const PL_FrontEndContext& aContext)
	{
		QC_Str<char16_t> name;
		if (aContext.myCurrentSaveName)
			name = aContext.myCurrentSaveName().c_str();
		return name;
	}
}
