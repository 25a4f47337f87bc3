// PL_SinglePlayerCampaign: the campaign steps the single-player screens
// share: whether the larger campaign set ("ironfall.dat") is installed, the
// four difficulty texts, resetting the current campaign entry, posting the
// campaign event and loading a save game.
//
// Main thread only. Every function checks the context pointers it uses; a
// failure is logged where it is detected and reported as false.
#pragma once

#include "PLCO_Campaign.h"
#include "QC_Str.h"
#include "QC_Types.h"

class QG_ComboBox;
struct PL_FrontEndContext;

namespace PL_SinglePlayerCampaign
{
	// The file whose presence unlocks the second campaign.
	constexpr const char* ourUnlockFile = "ironfall.dat";
	bool IsUnlockFilePresent();

	// Empties aList, fills it with "myFrontEnd.myDifficultyEasy" to
	// "...VeryHard" of the game text and selects aSelected.
	void FillDifficulties(const PL_FrontEndContext& aContext, QG_ComboBox& aList, s32 aSelected);

	// Makes campaign entry anIndex current and resets its progress; null
	// when the profile has no such entry.
	PLCO_Campaign* ResetCurrentCampaign(const PL_FrontEndContext& aContext, s32 anIndex);

	// The campaign event: the navigator's step (null for none) and old-save
	// flag, no map, play type 1 at the campaign difficulty; posts
	// EVENT_SET_CAMPAIGN_STATE.
	void PostCampaignEvent(const PL_FrontEndContext& aContext, const PLCO_Campaign::Item* aStep, bool anOldSaveFlag);

	// Loads a campaign save of the save list: entry 0 made current, the save
	// loaded ("CODETEAM: Could not load game %s" when it does not) and its
	// entry selected ("Failed to load campaign state"); a save of the
	// campaign part or in-game state then becomes the current campaign save
	// and the campaign event for its next step is posted at its difficulty.
	// False when the load failed.
	bool LoadSave(const PL_FrontEndContext& aContext, const char16_t* aSaveName);

	// The current campaign save's name (empty without one).
	QC_Str<char16_t> CurrentSaveName(const PL_FrontEndContext& aContext);
}
