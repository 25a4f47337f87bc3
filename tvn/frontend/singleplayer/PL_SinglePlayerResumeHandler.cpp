/*
 * Lets the player go on from the current campaign save. Activate finds the button and may open the
 * notice over the screen, Update then enables the button as long as the save can be found, and a
 * press runs PrivResume. That call resets the campaign, loads the save and posts the next campaign
 * step. myIsResumingFlag links them: a press sets it, Update and HandleEvent respect it, and
 * Activate clears it.
 */
#include "PL_SinglePlayerResumeHandler.h"

#include "PLCO_ProfileManager.h"
#include "PL_FrontEndContext.h"
#include "PL_FrontEndWidgets.h"
#include "PL_SinglePlayerCampaign.h"
#include "PL_SinglePlayerRecommendNewCampaignHandler.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_StrConvert.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "TVNO_SaveGameManager.h"

#include <string>

namespace
{
	const char* const locResumeButton = "myButton_Resume";
}

PL_SinglePlayerResumeHandler::PL_SinglePlayerResumeHandler(const PL_FrontEndContext& aContext)
	: QG_Handler(aContext.myManager, "Singleplayer_ResumeCampaign")
	, myContext(aContext)
{
}

PL_SinglePlayerResumeHandler::~PL_SinglePlayerResumeHandler() = default;

bool PL_SinglePlayerResumeHandler::Activate()
{
	if (!myResumeButton && !PL_FrontEndWidgets::Find(myGui, locResumeButton, myResumeButton))
		return false;
	myIsResumingFlag = false;
	// Disabled until Update has looked for the save.
	myResumeButton->SetState(PL_FrontEndWidgets::STATE_DISABLED);
	if (myManager && PL_SinglePlayerRecommendNewCampaignHandler::IsDue(myContext))
		(void)myManager->ActivateGui(s32(QC_HashString("Singleplayer_RecommendNewCampaign")), myGuiId);
	return true;
}

bool PL_SinglePlayerResumeHandler::Update()
{
	if (!myResumeButton)
		return true;
	bool enabledFlag = false;
	if (!myIsResumingFlag && myContext.mySaveGames)
	{
		const QC_Str<char16_t> name = PL_SinglePlayerCampaign::CurrentSaveName(myContext);
		// The lookup runs at each update, so a save that appears or vanishes while the screen is
		// open changes the button.
		enabledFlag = !name.IsEmpty() && myContext.mySaveGames->FindSaveGame(name.GetText());
	}
	myResumeButton->SetState(enabledFlag ? PL_FrontEndWidgets::STATE_NORMAL : PL_FrontEndWidgets::STATE_DISABLED);
	return true;
}

bool PL_SinglePlayerResumeHandler::HandleEvent(QG_Event& anEvent)
{
	if (!(anEvent.myFlags & PL_FrontEndWidgets::FLAG_PRESSED) || anEvent.myWidgetId != PL_FrontEndWidgets::Id(locResumeButton)
		|| !myResumeButton || myIsResumingFlag)
		return true;
	// Set before the load and not cleared when PrivResume returns early, so even a failed resume
	// needs a new activation.
	myIsResumingFlag = true;
	myResumeButton->SetState(PL_FrontEndWidgets::STATE_DISABLED);
	PrivResume();
	return true;
}

void PL_SinglePlayerResumeHandler::PrivResume()
{
	TVNO_SaveGameManager* saves = myContext.mySaveGames;
	PLCO_ProfileManager* profile = myContext.myProfiles;
	const QC_Str<char16_t> current = PL_SinglePlayerCampaign::CurrentSaveName(myContext);
	const TVNO_SaveGameManager::SaveGame* save = saves && !current.IsEmpty() ? saves->FindSaveGame(current.GetText()) : nullptr;
	if (!save || !profile)
		return;
	// The entry may be replaced by the load: keep what is needed of it.
	const std::u16string name(save->mySaveName.GetText());
	const s32 entry = save->myCampaignIndex;
	(void)PL_SinglePlayerCampaign::ResetCurrentCampaign(myContext, entry);
	// The campaign entry was reset just before, so the load starts from a fresh one. On result 0
	// it is reset again, which drops whatever a failed load left in it.
	const s32 result = saves->StartLoadingGame(*profile, name.c_str());
	if (result == 0)
	{
		(void)PL_SinglePlayerCampaign::ResetCurrentCampaign(myContext, entry);
		QC_Str<char> narrow;
		QC_WideToUtf8(narrow, name.c_str());
		QC_ERROR("Could not load autosave game %s", narrow.GetText());
		return;
	}
	// Results other than 1 and 2 end here without a message or an event.
	if (result != 1 && result != 2)
		return;
	// Looked up again by the copied name, because the earlier pointer may no longer be valid after
	// the load.
	save = saves->FindSaveGame(name.c_str());
	if (!save)
		return;
	profile->SetLastSelectedDifficulty(save->myDifficulty);
	// The last argument is true for older saves: version 7 gives true, version 8 false.
	PL_SinglePlayerCampaign::PostCampaignEvent(myContext, profile->GetNextItemForSaveGame(name.c_str()), save->myVersion < 8);
}
