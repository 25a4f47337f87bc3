/*
 * Fills a multi-column list with save games, latest first, and drives loading and deleting from
 * it. Each row carries a pointer to its save as item data; the details panel, the load and the
 * delete all go from the selected row back to that save. The saves belong to the save-game
 * manager, so the rows must be filled again whenever its list changes, and names are copied before
 * a call that may change it. A delete runs in two halves, HandleEvent asking the question and
 * OnQuestionResponse acting on the answer, with myQuestionKind joining them.
 */
#include "PL_SinglePlayerCampaign_SaveGamesHandler.h"

#include "Ice.h"
#include "PLCO_ProfileManager.h"
#include "PL_FrontEndContext.h"
#include "PL_FrontEndWidgets.h"
#include "PL_ScreenSwitch.h"
#include "PL_SinglePlayerCampaign.h"
#include "QC_Debug.h"
#include "QC_StrConvert.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_MultiColumnTextList.h"
#include "QG_TextLabel.h"
#include "QG_TextList.h"
#include "QI_Time.h"
#include "TVNO_SaveGameManager.h"

#include <algorithm>
#include <vector>

namespace
{
	const char* const locSavesMyCampaignButton = "myButton_MyCampaign";
	const char* const locSavesMedalStatsButton = "myButton_MedalStats";
	const char* const locSavesSaveList = "myMultiColumn_SavedGames";
	const char* const locSavesScreenshotPlate = "myPlate_Screenshot";
	const char* const locSavesMissionInfoLabel = "myText_MissionInfo";
	const char* const locSavesMissionInfoList = "myTextList_MissionInfo";
	const char* const locSavesDeleteButton = "myButton_Delete";
	const char* const locSavesLoadButton = "myButton_Load";

	constexpr u32 locSavesRowColour = 0xff000000;

	// Accepts null, so callers can pass widget fields that Activate has not filled.
	void locSavesEnable(QG_Widget* aWidget, bool anEnabledFlag)
	{
		if (aWidget)
			aWidget->SetState(anEnabledFlag ? PL_FrontEndWidgets::STATE_NORMAL : PL_FrontEndWidgets::STATE_DISABLED);
	}

	// The save's mission item in the current campaign entry: by its mission
	// file, else the item after its last finished mission.
	const PLCO_Campaign::Item* locSavesSaveItem(const PL_FrontEndContext& aContext, const TVNO_SaveGameManager::SaveGame& aSave)
	{
		const PLCO_Campaign* campaign = aContext.myProfiles ? aContext.myProfiles->GetCurrentCampaign() : nullptr;
		if (!campaign)
			return nullptr;
		// The mission file wins; the last finished mission is tried only when no item has that
		// file. Both callers test the result for null.
		if (const PLCO_Campaign::Item* item = campaign->FindSaveItem(aSave.myCurrentMissionFile.GetText()))
			return item;
		return campaign->GetNextItemForSave(aSave.myLastFinishedMissionFile.GetText());
	}

	// PrivShowSelection uses the result as a format pattern, so the placeholders in the game text
	// must match the arguments passed there: a string for the campaign name, integers for the
	// date, time and medal count. A missing text gives an empty pattern, never null.
	const char16_t* locSavesText(const PL_FrontEndContext& aContext, const char* aName)
	{
		const char16_t* text = Ice::GetMemberValueLocString(aContext.myGameText, aName, Ice::FAIL_SILENT);
		return text ? text : u"";
	}
}

PL_SinglePlayerCampaign_SaveGamesHandler::PL_SinglePlayerCampaign_SaveGamesHandler(const PL_FrontEndContext& aContext)
	: QG_Handler(aContext.myManager, "Singleplayer_SaveGames")
	, myContext(aContext)
{
}

PL_SinglePlayerCampaign_SaveGamesHandler::~PL_SinglePlayerCampaign_SaveGamesHandler() = default;

bool PL_SinglePlayerCampaign_SaveGamesHandler::Activate()
{
	using namespace PL_FrontEndWidgets;
	// The chain stops at the first widget missing, which leaves the fields after it as they were.
	// That is why the other methods test the widgets for null again.
	if (!Find(myGui, locSavesMyCampaignButton, myMyCampaignButton) || !Find(myGui, locSavesMedalStatsButton, myMedalStatsButton)
		|| !Find(myGui, locSavesSaveList, mySaveList) || !(myScreenshotPlate = FindBase(myGui, locSavesScreenshotPlate))
		|| !Find(myGui, locSavesMissionInfoLabel, myMissionInfoLabel) || !Find(myGui, locSavesMissionInfoList, myMissionInfoList)
		|| !Find(myGui, locSavesDeleteButton, myDeleteButton) || !Find(myGui, locSavesLoadButton, myLoadButton))
		return false;
	// Set before PrivFill, which joins the columns of its rows with this same character.
	mySaveList->mySeparator = ourSeparator;
	if (myManager)
		myManager->SetFocusWidget(mySaveList);
	// A load that started has disabled the list, so each activation enables it again.
	locSavesEnable(mySaveList, true);
	PrivFill();
	return true;
}

void PL_SinglePlayerCampaign_SaveGamesHandler::PrivFill()
{
	if (!mySaveList)
		return;
	// Holds pointers for sorting; the saves themselves are not copied.
	std::vector<TVNO_SaveGameManager::SaveGame*> saves;
	if (myContext.mySaveGames)
	{
		QC_GrowingArray<TVNO_SaveGameManager::SaveGame*> owned;
		owned.Init(8, 8);
		myContext.mySaveGames->GetSaveGames(owned, false);
		for (s32 i = 0; i < owned.Count(); ++i)
			saves.push_back(owned[i]);
	}
	// The stable sort leaves saves with equal times in the order the manager gave them.
	std::stable_sort(saves.begin(), saves.end(),
		[](const TVNO_SaveGameManager::SaveGame* aFirst, const TVNO_SaveGameManager::SaveGame* aSecond) {
			return aFirst->IsLaterThan(*aSecond);
		});
	mySaveList->Clear();
	const QC_Str<char16_t> current = PL_SinglePlayerCampaign::CurrentSaveName(myContext);
	// Stays -1, no selection, when there is no current save or its name is not in the list.
	s32 selected = -1;
	for (const TVNO_SaveGameManager::SaveGame* save : saves)
	{
		const PLCO_Campaign::Item* item = locSavesSaveItem(myContext, *save);
		// An unknown or unnamed mission becomes one space, so the middle column is never an empty
		// string between two separators.
		const char16_t* mission = item && !item->myName.IsEmpty() ? item->myName.GetText() : u" ";
		const s32* date = save->myDate;
		QC_Str<char16_t> row;
		// The date array runs from year to second. Time values 9, 5 and 2 are padded to 09:05.02.
		row.Format(u"%s%c%s%c%04u-%02u-%02u %02u:%02u.%02u", save->mySaveName.GetText(), ourSeparator, mission,
			ourSeparator, u32(date[0]), u32(date[1]), u32(date[2]), u32(date[3]), u32(date[4]), u32(date[5]));
		// The row stores the address of the save, which is good only while the manager keeps that
		// entry.
		const s32 rowIndex = mySaveList->AddItem(locSavesRowColour, intptr_t(save), row.GetText());
		// The first row with the current name is taken; a later one of the same name does not
		// replace it.
		if (selected < 0 && !current.IsEmpty() && save->mySaveName == current)
			selected = rowIndex;
	}
	(void)mySaveList->SetSelectedIndex(selected);
	// Called directly rather than left to a selection event. With nothing selected it empties the
	// panel and disables Load and Delete.
	PrivShowSelection();
}

// The text lies inside the save, so it lasts no longer than the entry; callers that load or delete
// copy it first. Null means that no save belongs to the selection.
const char16_t* PL_SinglePlayerCampaign_SaveGamesHandler::PrivSelectedSaveName() const
{
	if (!mySaveList)
		return nullptr;
	const auto* save = reinterpret_cast<const TVNO_SaveGameManager::SaveGame*>(
		mySaveList->GetItemData(mySaveList->GetSelectedIndex()));
	return save ? save->mySaveName.GetText() : nullptr;
}

void PL_SinglePlayerCampaign_SaveGamesHandler::PrivShowSelection()
{
	// Everything is cleared and disabled first, so each early return below leaves an empty panel
	// with nothing to load or delete.
	if (myScreenshotPlate)
		myScreenshotPlate->ClearImage();
	locSavesEnable(myScreenshotPlate, false);
	locSavesEnable(myMissionInfoLabel, false);
	locSavesEnable(myMissionInfoList, false);
	locSavesEnable(myLoadButton, false);
	locSavesEnable(myDeleteButton, false);
	if (myMissionInfoList)
		myMissionInfoList->Clear();
	if (myMissionInfoLabel)
		myMissionInfoLabel->SetText(u"");
	if (!mySaveList || !myMissionInfoList || !myMissionInfoLabel)
		return;
	const auto* save = reinterpret_cast<const TVNO_SaveGameManager::SaveGame*>(
		mySaveList->GetItemData(mySaveList->GetSelectedIndex()));
	if (!save)
		return;
	// A save without an item in the current campaign entry still gets its four lines and can be
	// loaded; only the picture and the mission title stay blank.
	if (const PLCO_Campaign::Item* item = locSavesSaveItem(myContext, *save))
	{
		if (myScreenshotPlate && !item->myOverviewMapFile.IsEmpty())
			(void)myScreenshotPlate->SetImage(item->myOverviewMapFile.GetText());
		myMissionInfoLabel->SetText(item->myName.GetText());
	}
	locSavesEnable(myScreenshotPlate, true);
	locSavesEnable(myMissionInfoLabel, true);
	const s32* date = save->myDate;
	QC_Str<char16_t> line;
	line.Format(locSavesText(myContext, "mySaveText.myCampaignName"), save->myCampaignName.GetText());
	myMissionInfoList->AddItem(myMissionInfoList->GetTextColor(), 0, line.GetText());
	line.Format(locSavesText(myContext, "mySaveText.myDate"), date[0], date[1], date[2]);
	myMissionInfoList->AddItem(myMissionInfoList->GetTextColor(), 0, line.GetText());
	line.Format(locSavesText(myContext, "mySaveText.myTime"), date[3], date[4], date[5]);
	myMissionInfoList->AddItem(myMissionInfoList->GetTextColor(), 0, line.GetText());
	line.Format(locSavesText(myContext, "mySaveText.myMedalsEarned"), save->myMedals.Count());
	myMissionInfoList->AddItem(myMissionInfoList->GetTextColor(), 0, line.GetText());
	locSavesEnable(myMissionInfoList, true);
	locSavesEnable(myDeleteButton, true);
	locSavesEnable(myLoadButton, true);
}

bool PL_SinglePlayerCampaign_SaveGamesHandler::PrivLoadSelected()
{
	const char16_t* selected = PrivSelectedSaveName();
	if (!selected)
		return false;
	// The entry goes when the load replaces the manager's list: keep the name.
	const std::u16string name(selected);
	if (!PL_SinglePlayerCampaign::LoadSave(myContext, name.c_str()))
		return false;
	// Locked only once the load has started, so after a failed load the player can choose again.
	locSavesEnable(myLoadButton, false);
	locSavesEnable(myDeleteButton, false);
	locSavesEnable(mySaveList, false);
	return true;
}

bool PL_SinglePlayerCampaign_SaveGamesHandler::HandleEvent(QG_Event& anEvent)
{
	using namespace PL_FrontEndWidgets;
	const s32 widget = anEvent.myWidgetId;
	if ((anEvent.myFlags & QG_Event::FLAG_SELECTION_CHANGED) && widget == Id(locSavesSaveList) && mySaveList)
	{
		// Selecting row 3 at 10.0 s and again at 10.3 s gives 0.3, below 0.5, and loads. At 10.5 s
		// the difference is no longer below the limit and the panel is just refreshed.
		const f32 now = QI_Time::ourCurrentTime.load();
		const s32 row = mySaveList->GetSelectedIndex();
		if (row >= 0 && row == myLastSelectedRow && now - myLastSelectionTime < ourDoubleSelectionTime)
			(void)PrivLoadSelected();
		else
			PrivShowSelection();
		// Stored after the test, so that each selection is compared with the one before it. The
		// starting row of -1 keeps the first selection from counting as a second.
		myLastSelectionTime = now;
		myLastSelectedRow = row;
		return true;
	}
	if (!(anEvent.myFlags & FLAG_ACTIVATED))
		return true;
	if (widget == Id(locSavesLoadButton))
		(void)PrivLoadSelected();
	else if (widget == Id(locSavesDeleteButton))
	{
		const char16_t* selected = PrivSelectedSaveName();
		// One question at a time: the single myQuestionKind could not tell the answers of two
		// apart.
		if (!selected || !myContext.myQuestions || myQuestionKind != QUESTION_NONE)
			return true;
		const bool currentFlag = PL_SinglePlayerCampaign::CurrentSaveName(myContext) == selected;
		// Set before the box is asked for, so an answer finds the kind in place however soon it
		// comes.
		myQuestionKind = currentFlag ? QUESTION_CURRENT_SAVE : QUESTION_DELETE;
		if (currentFlag)
			myContext.myQuestions->AskPopupBox(myContext.myGameText, "myDeleteCurrentCampaignSave",
				TVNVORN_GenericQuestion::KIND_NONE, TVNVORN_GenericQuestion::KIND_NONE, TVNVORN_GenericQuestion::KIND_OK,
				this, 0, false);
		else
			myContext.myQuestions->AskPopupBox(myContext.myGameText, "myDeleteSavedGame", TVNVORN_GenericQuestion::KIND_YES,
				TVNVORN_GenericQuestion::KIND_NONE, TVNVORN_GenericQuestion::KIND_NO, this, 0, false);
	}
	else if (widget == Id(locSavesMyCampaignButton) && myContext.mySwitch)
		myContext.mySwitch->SwitchGui("Menu_Singleplayer", "Singleplayer_MyCampaign");
	else if (widget == Id(locSavesMedalStatsButton) && myContext.mySwitch)
		myContext.mySwitch->SwitchGui("Menu_Singleplayer", "Singleplayer_Medals");
	return true;
}

void PL_SinglePlayerCampaign_SaveGamesHandler::OnQuestionResponse(s32 aKind)
{
	// Taken and reset first, so whichever way the method ends a new question can be asked. The
	// answer to the current-save notice stops at the test below.
	const s32 question = myQuestionKind;
	myQuestionKind = QUESTION_NONE;
	if (question != QUESTION_DELETE || aKind != TVNVORN_GenericQuestion::KIND_YES || !myContext.mySaveGames)
		return;
	// Read and tested again here, because the selection and the current save may have changed
	// while the question was open.
	const char16_t* selected = PrivSelectedSaveName();
	// The current campaign's save stays, whatever the answer was to.
	if (!selected || PL_SinglePlayerCampaign::CurrentSaveName(myContext) == selected)
		return;
	// The copy outlives the entry being deleted and is still needed for the error text.
	const std::u16string name(selected);
	if (!myContext.mySaveGames->DeleteSaveGame(name.c_str()))
	{
		QC_Str<char> narrow;
		QC_WideToUtf8(narrow, name.c_str());
		QC_ERROR("CODETEAM: Failed to delete save game %s", narrow.GetText());
	}
	// Also runs after a failed delete, so the rows again match what the manager holds.
	PrivFill();
}
