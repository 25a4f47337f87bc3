/*
 * Takes a campaign name and a difficulty and starts a new campaign, with a question in between.
 * The OK button leads to PrivAskQuestion, which asks about overwriting if the name is taken and
 * about the tutorial otherwise; OnQuestionResponse then starts the campaign, starts the tutorial
 * map or does nothing. myQuestionKind links a question to its answer and blocks a second one. The
 * campaign is reset before the profile and the first save are written, so both record the new
 * state.
 */
#include "PL_SinglePlayerNewHandler.h"

#include "Ice.h"
#include "PLCO_ProfileManager.h"
#include "PL_AppStateNavigator.h"
#include "PL_FrontEndContext.h"
#include "PL_FrontEndWidgets.h"
#include "PL_SinglePlayerCampaign.h"
#include "QC_Debug.h"
#include "QG_Button.h"
#include "QG_ComboBox.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_Video.h"
#include "TVNO_GameSetup.h"
#include "TVNO_SaveGameManager.h"

#include <cstdio>
#include <cwctype>
#include <string>

namespace
{
	const char* const locNewOkButton = "myButton_Ok";
	const char* const locNewNameInput = "myTextInput_Name";
	const char* const locNewDifficultyList = "myDropDown_Menu";

	// Lower case for the name comparison, independent of the user's locale.
	std::u16string locNewLower(const char16_t* aText)
	{
		std::u16string text(aText ? aText : u"");
		for (char16_t& c : text)
		{
			// ASCII capitals are shifted by hand: A is 65, and 65 + 32 = 97 is a. Other characters
			// go through towlower one UTF-16 unit at a time.
			if (c < 0x80)
				c = char16_t(c >= u'A' && c <= u'Z' ? c + 32 : c);
			else
				c = char16_t(std::towlower(wint_t(c)));
		}
		return text;
	}
}

PL_SinglePlayerNewHandler::PL_SinglePlayerNewHandler(const PL_FrontEndContext& aContext)
	: QG_Handler(aContext.myManager, "Singleplayer_StartNew")
	, myContext(aContext)
{
}

PL_SinglePlayerNewHandler::~PL_SinglePlayerNewHandler() = default;

bool PL_SinglePlayerNewHandler::Activate()
{
	using namespace PL_FrontEndWidgets;
	if (!Find(myGui, locNewOkButton, myOkButton) || !Find(myGui, locNewNameInput, myNameInput)
		|| !Find(myGui, locNewDifficultyList, myDifficultyList))
		return false;
	// Activate runs again on later visits, and without this the pictures would be added a second
	// time.
	myPictures.clear();
	// The pictures end at the first number missing, looked up quietly.
	for (s32 number = 0;; ++number)
	{
		char name[32];
		std::snprintf(name, sizeof(name), "myVideo_Picture_%02d", number);
		// The cast gives null for a missing widget and for one that is not a video, so either ends
		// the loop.
		QG_Video* picture = dynamic_cast<QG_Video*>(myGui->GetBaseWidget(name, true));
		if (!picture)
			break;
		myPictures.push_back(picture);
	}
	if (myPictures.empty())
		return false;

	myNameInput->SetMaxLength(NAME_LENGTH);
	if (myManager)
		myManager->SetFocusWidget(myNameInput);
	// After a tutorial start the typed name is kept for the next activation, so the player need
	// not enter it again. The flag is then reset and the visit after that begins with an empty
	// field.
	if (!myTutorialStartedFlag)
		myNameInput->Clear();
	myTutorialStartedFlag = false;
	PL_SinglePlayerCampaign::FillDifficulties(myContext, *myDifficultyList, 1);

	const size_t wanted = PL_SinglePlayerCampaign::IsUnlockFilePresent() ? 1 : 0;
	// Falls back to the last picture there is: with one picture, a wanted 1 becomes 0. The list is
	// not empty here, so size() - 1 cannot wrap.
	const size_t shown = wanted < myPictures.size() ? wanted : myPictures.size() - 1;
	for (size_t i = 0; i < myPictures.size(); ++i)
		myPictures[i]->SetState(i == shown ? STATE_NORMAL : STATE_HIDDEN);
	return true;
}

bool PL_SinglePlayerNewHandler::Update()
{
	// The button follows the text in each update, so typing needs no event of its own.
	if (myOkButton && myNameInput)
	{
		const char16_t* name = myNameInput->GetText();
		myOkButton->SetState(name && name[0] ? PL_FrontEndWidgets::STATE_NORMAL : PL_FrontEndWidgets::STATE_DISABLED);
	}
	return true;
}

bool PL_SinglePlayerNewHandler::HandleEvent(QG_Event& anEvent)
{
	using namespace PL_FrontEndWidgets;
	if ((anEvent.myFlags & FLAG_ACTIVATED) && anEvent.myWidgetId == Id(locNewOkButton) && myNameInput)
	{
		const char16_t* name = myNameInput->GetText();
		// An empty name never starts a campaign, whatever sent the event.
		if (name && name[0])
			PrivAskQuestion();
	}
	return true;
}

void PL_SinglePlayerNewHandler::PrivAskQuestion()
{
	if (!myContext.myQuestions || myQuestionKind != QUESTION_NONE)
		return;
	// Both sides are lowered before comparing, so Alpha and ALPHA count as the same campaign.
	const std::u16string name = locNewLower(myNameInput->GetText());
	bool existsFlag = false;
	if (myContext.mySaveGames)
	{
		QC_GrowingArray<QC_Str<char16_t>> names;
		names.Init(8, 8);
		myContext.mySaveGames->GetCampaignNames(names);
		for (s32 i = 0; i < names.Count() && !existsFlag; ++i)
			existsFlag = locNewLower(names[i].GetText()) == name;
	}
	// Recorded before asking, since the answer is understood only through this kind.
	myQuestionKind = existsFlag ? QUESTION_OVERWRITE : QUESTION_TUTORIAL;
	myContext.myQuestions->AskPopupBox(myContext.myGameText, existsFlag ? "myOverwriteCampaign" : "myFirstRunTutorial",
		TVNVORN_GenericQuestion::KIND_YES, TVNVORN_GenericQuestion::KIND_NONE, TVNVORN_GenericQuestion::KIND_NO, this,
		0, !existsFlag);
}

void PL_SinglePlayerNewHandler::OnQuestionResponse(s32 aKind)
{
	// Copied and reset at once, so every way out leaves the handler ready for the next question.
	const s32 question = myQuestionKind;
	myQuestionKind = QUESTION_NONE;
	if (question == QUESTION_OVERWRITE)
	{
		// Agreeing to overwrite goes straight to the campaign without the tutorial question; any
		// other answer changes nothing.
		if (aKind == TVNVORN_GenericQuestion::KIND_YES)
			PrivStartNewCampaign();
		return;
	}
	if (question != QUESTION_TUTORIAL)
		return;
	if (aKind == TVNVORN_GenericQuestion::KIND_YES)
	{
		const char* map = Ice::GetMemberValue(myContext.myRoot, "myTutorialMap", Ice::FAIL_SILENT);
		if (map && map[0])
		{
			if (myContext.myPlaySettings)
			{
				myContext.myPlaySettings->myMapName = map;
				myContext.myPlaySettings->myPlayType = TVNO_GameSetup::PLAY_TYPE_SINGLE_PLAYER;
				// Takes the difficulty stored last, or 1 without a profile. The choice in the
				// drop-down is stored only when a campaign starts.
				myContext.myPlaySettings->myDifficultyLevel =
					myContext.myProfiles ? myContext.myProfiles->GetLastSelectedDifficulty() : 1;
			}
			if (myContext.myNavigator)
			{
				myContext.myNavigator->myOldSaveFlag = false;
				// No step, so the tutorial is played outside the campaign, and this path creates
				// no campaign.
				myContext.myNavigator->myCampaignStep = nullptr;
				myContext.myNavigator->SetEvent(EVENT_SET_PLAY_STATE);
			}
		}
		myTutorialStartedFlag = true;
		PrivSkipTutorial();
	}
	else if (aKind == TVNVORN_GenericQuestion::KIND_NO)
	{
		// Declining is remembered in the options before the campaign starts. An answer that is
		// neither Yes nor No does neither.
		PrivSkipTutorial();
		PrivStartNewCampaign();
	}
}

void PL_SinglePlayerNewHandler::PrivSkipTutorial()
{
	if (!myContext.myProfiles)
		return;
	// A reference, so the flag is set in the profile's own options, which are then written at
	// once.
	PLCO_GameOptions& options = myContext.myProfiles->GetGameOptions();
	options.mySkipTutorialFlag = true;
	if (!options.Save())
		QC_ERROR("PL_SinglePlayerNewHandler: the game options could not be written");
}

void PL_SinglePlayerNewHandler::PrivStartNewCampaign()
{
	PLCO_ProfileManager* profile = myContext.myProfiles;
	if (!profile || !myNameInput)
		return;
	// The unlock file selects campaign entry 1, its absence entry 0. The same test picks the
	// picture in Activate.
	const bool unlockedFlag = PL_SinglePlayerCampaign::IsUnlockFilePresent();
	PLCO_Campaign* campaign = PL_SinglePlayerCampaign::ResetCurrentCampaign(myContext, unlockedFlag ? 1 : 0);
	if (!campaign)
	{
		QC_ERROR("PL_SinglePlayerNewHandler: the profile has no campaign %d", unlockedFlag ? 1 : 0);
		return;
	}
	const s32 difficulty = myDifficultyList ? myDifficultyList->GetSelectedIndex() : 1;
	// A negative index, meaning nothing selected, is stored as 1.
	profile->SetLastSelectedDifficulty(difficulty >= 0 ? difficulty : 1);
	const PLCO_Campaign::Item* first = campaign->GetNextItem(nullptr, true);
	// The start is posted before anything is written; a failure to write the profile or the save
	// is logged but does not take it back.
	PL_SinglePlayerCampaign::PostCampaignEvent(myContext, first, false);

	if (unlockedFlag && myContext.mySaveGames)
	{
		QC_GrowingArray<TVNO_SaveGameManager::SaveGame*> saves;
		saves.Init(8, 8);
		myContext.mySaveGames->GetSaveGames(saves, true);
		for (s32 i = 0; i < saves.Count(); ++i)
		{
			// One save from campaign entry 0 is enough to mark the new campaign as reached to its
			// last item: 12 items give index 11. The count is tested because 0 - 1 would become
			// 255 as a u8.
			if (saves[i]->myCampaignIndex == 0 && campaign->GetItemSet().GetNumItems() > 0)
			{
				campaign->SetFurthestIndex(u8(campaign->GetItemSet().GetNumItems() - 1));
				break;
			}
		}
	}

	const std::u16string name(myNameInput->GetText() ? myNameInput->GetText() : u"");
	profile->SetCampaignName(name.c_str());
	if (!profile->SaveIfInitialised())
		QC_ERROR("PL_SinglePlayerNewHandler: the profile could not be saved");

	TVNO_SaveGameManager* saves = myContext.mySaveGames;
	if (!saves)
		return;
	const std::u16string saveName(saves->GetAutoSaveName() ? saves->GetAutoSaveName() : u"");
	// The difficulty is read back from the profile, so the save gets the corrected value and not a
	// raw -1. Without a first item the mission file is null.
	if (!saves->Save(saveName.c_str(), false, nullptr, profile->GetLastSelectedDifficulty(),
			profile->GetCurrentCampaignIndex(), first ? first->myFile.GetText() : nullptr, nullptr, campaign))
	{
		QC_ERROR("PL_SinglePlayerNewHandler: the campaign's first save could not be written");
		return;
	}
	// The new save becomes the current one only after it has been written; the return above leaves
	// the earlier name in place.
	if (myContext.mySetCurrentSaveName)
		myContext.mySetCurrentSaveName(saveName);
}
