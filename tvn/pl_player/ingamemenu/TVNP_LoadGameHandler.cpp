/*
 * Ties the saves of the view's save manager to the widgets of one GUI page. Activation finds the
 * widgets once and then rebuilds the list, and each row carries a pointer to its save record as
 * item data, which the detail, load and delete steps read back. Events choose between showing
 * details, loading and asking a question. Deletion happens only later, in the answer callback,
 * which works on the row selected at that moment. Since rows point into the manager's records, the
 * list has to be rebuilt after a deletion.
 */
#include "TVNP_LoadGameHandler.h"

#include "Ice.h"
#include "PLCO_Campaign.h"
#include "PLCO_IGame.h"
#include "PLP_Player.h"
#include "PLP_TangibleUI.h"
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
#include <cstring>
#include <string>
#include <vector>

namespace
{
	constexpr u32 locRowColour = 0xFF000000;

	using SaveGame = TVNO_SaveGameManager::SaveGame;

	// A widget of the right name but another class fails the cast and counts as missing, so
	// aWidget ends up either usable as T or null.
	template <class T>
	bool locFind(QG_Gui* aGui, const char* aName, T*& aWidget)
	{
		aWidget = aGui ? dynamic_cast<T*>(aGui->GetBaseWidget(aName, true)) : nullptr;
		if (!aWidget)
			QC_ERROR("Failed to find widget '%s'", aName);
		return aWidget != nullptr;
	}

	void locEnable(QG_Widget* aWidget, bool anEnabledFlag)
	{
		if (aWidget)
			aWidget->SetState(anEnabledFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED);
	}

	// The campaign's mission of a save: by its mission file, else the item
	// after its last finished mission.
	const PLCO_Campaign::Item* locMission(const PLCO_Campaign* aCampaign, const SaveGame& aSave)
	{
		if (!aCampaign)
			return nullptr;
		// The fallback accepts only a mission or a cutscene as the next item; for another type the
		// result is null, and the page then shows no picture or name.
		if (const PLCO_Campaign::Item* item = aCampaign->FindSaveItem(aSave.myCurrentMissionFile.GetText()))
			return item;
		const PLCO_Campaign::Item* next = aCampaign->GetNextItemForSave(aSave.myLastFinishedMissionFile.GetText());
		return next && (next->myType == PLCO_Campaign::ITEM_MISSION || next->myType == PLCO_Campaign::ITEM_CUTSCENE) ? next
																												: nullptr;
	}

	bool locIsSeparator(char aChar)
	{
		return aChar == '/' || aChar == '\\';
	}

	// Whether aPath names a file directly in aFolder (either slash): the
	// folder, one separator, then a name without separators that is not
	// "." or "..".
	bool locIsInFolder(const char* aPath, const char* aFolder)
	{
		// The comparison is textual and case-sensitive, and nothing is resolved on disk. With
		// folder "saves/", the path "saves\a.sav" passes: the trailing slash is trimmed to length
		// 5, the first five characters match, character 5 is a separator and "a.sav" remains.
		// "saves2/a.sav" fails at character 5, and "saves/../keep.txt" fails because the remaining
		// "../keep.txt" still holds a separator.
		if (!aPath || !aFolder || !aFolder[0])
			return false;
		size_t length = std::strlen(aFolder);
		while (length > 0 && locIsSeparator(aFolder[length - 1]))
			--length;
		for (size_t i = 0; i < length; ++i)
		{
			const bool sameFlag = aPath[i] == aFolder[i] || (locIsSeparator(aPath[i]) && locIsSeparator(aFolder[i]));
			// A path shorter than the folder stops here at its terminator, so the read of
			// aPath[length] below stays inside the string.
			if (!aPath[i] || !sameFlag)
				return false;
		}
		if (!locIsSeparator(aPath[length]))
			return false;
		const char* name = aPath + length + 1;
		return name[0] && !std::strpbrk(name, "/\\") && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
	}
}

TVNP_LoadGameHandler::TVNP_LoadGameHandler(QG_Manager* aManager, PLP_Player& aView, const Ice* aTexts)
	: QG_Handler(aManager, ourGuiName)
	, myView(aView)
	, myTexts(aTexts)
{
}

TVNP_LoadGameHandler::~TVNP_LoadGameHandler() = default;

bool TVNP_LoadGameHandler::PrivLookUp()
{
	bool foundFlag = true;
	myScreenshot = myGui ? myGui->GetBaseWidget("myPlate_Screenshot", true) : nullptr;
	if (!myScreenshot)
	{
		QC_ERROR("Failed to find widget '%s'", "myPlate_Screenshot");
		foundFlag = false;
	}
	// locFind stands left of && so that it runs even after an earlier failure; one failed lookup
	// therefore logs every missing widget, not just the first.
	foundFlag = locFind(myGui, "myText_MissionInfo", myMissionInfo) && foundFlag;
	foundFlag = locFind(myGui, "myTextList_MissionInfo", myMissionLines) && foundFlag;
	foundFlag = locFind(myGui, "myButton_Load", myLoad) && foundFlag;
	foundFlag = locFind(myGui, "myButton_Delete", myDelete) && foundFlag;
	foundFlag = locFind(myGui, "myButton_Cancel", myCancel) && foundFlag;
	foundFlag = locFind(myGui, "myMultiColumn_SavedGames", myList) && foundFlag;
	if (!foundFlag)
		return false;
	// Rows are joined with this same character in PrivRefreshList; the two must agree for the list
	// to split its columns.
	myList->mySeparator = ourSeparator;
	return true;
}

bool TVNP_LoadGameHandler::Activate()
{
	if (!mySetUpFlag)
	{
		if (!PrivLookUp())
			return false;
		// Set only once every widget was found, so the other methods may use the widget pointers
		// without null checks when this flag is true.
		mySetUpFlag = true;
	}
	// Runs at each activation, not just the first, so saves written since the page was last open
	// appear.
	PrivRefreshList();
	return true;
}

void TVNP_LoadGameHandler::PrivRefreshList()
{
	std::vector<SaveGame*> saves;
	if (TVNO_SaveGameManager* manager = myView.GetSaveGames())
	{
		// The array only carries the pointers out of the manager; nothing here frees the records.
		QC_GrowingArray<SaveGame*> owned;
		owned.Init(20, 20);
		manager->GetSaveGames(owned, false);
		for (s32 i = 0; i < owned.Count(); ++i)
			saves.push_back(owned[i]);
	}
	// Newest first; saves of one time keep the manager's order.
	std::stable_sort(saves.begin(), saves.end(), [](const SaveGame* aFirst, const SaveGame* aSecond) {
		return aFirst->IsLaterThan(*aSecond);
	});
	myList->Clear();
	const char16_t* current = myView.GetCurrentSaveName();
	s32 selected = -1;
	for (const SaveGame* save : saves)
	{
		const PLCO_Campaign* campaign = myView.GetCampaign();
		const PLCO_Campaign::Item* item = campaign ? campaign->FindSaveItem(save->myCurrentMissionFile.GetText()) : nullptr;
		// A save without a known or named mission gets a single blank, so its middle column still
		// has text.
		const char16_t* mission = item && !item->myName.IsEmpty() ? item->myName.GetText() : u" ";
		const s32* date = save->myDate;
		QC_Str<char16_t> row;
		// Date parts are year, month, day, hour, minute, second: 2026, 12, 30, 10, 5, 0 gives
		// "2026-12-30 10:05.00".
		row.Format(u"%s%c%s%c%04u-%02u-%02u %02u:%02u.%02u", save->mySaveName.GetText(), ourSeparator, mission,
			ourSeparator, u32(date[0]), u32(date[1]), u32(date[2]), u32(date[3]), u32(date[4]), u32(date[5]));
		const s32 index = myList->AddItem(locRowColour, intptr_t(save), row.GetText());
		// The first row with the current save's name wins; an empty current name selects nothing.
		if (selected < 0 && current[0] && save->mySaveName == current)
			selected = index;
	}
	// A row that is out of range or disabled falls back to -1, which also makes PrivShowDetails
	// blank the page.
	if (selected >= myList->GetItemCount() || (selected >= 0 && !myList->IsItemEnabled(selected)))
		selected = -1;
	(void)myList->SetSelectedIndex(selected);
	PrivShowDetails(selected);
	myList->SetState(QG_Widget::STATE_NORMAL);
}

void TVNP_LoadGameHandler::PrivEnableLoadAndDelete(bool anEnabledFlag)
{
	locEnable(myLoad, anEnabledFlag);
	locEnable(myDelete, anEnabledFlag);
}

void TVNP_LoadGameHandler::PrivShowDetails(s32 aRow)
{
	// Everything is cleared and disabled first, so returning early for row -1 or a row without a
	// save leaves no details of the previous one.
	myScreenshot->ClearImage();
	locEnable(myScreenshot, false);
	myMissionInfo->SetText(u"");
	locEnable(myMissionInfo, false);
	myMissionLines->Clear();
	locEnable(myMissionLines, false);
	PrivEnableLoadAndDelete(false);
	const auto* save = aRow >= 0 ? reinterpret_cast<const SaveGame*>(myList->GetItemData(aRow)) : nullptr;
	if (!save)
		return;
	// The mission is optional: without it picture and name stay disabled, but the text lines are
	// still filled and the save can still be loaded or deleted.
	if (const PLCO_Campaign::Item* item = locMission(myView.GetCampaign(), *save))
	{
		if (!item->myOverviewMapFile.IsEmpty())
			(void)myScreenshot->SetImage(item->myOverviewMapFile.GetText());
		locEnable(myScreenshot, true);
		myMissionInfo->SetText(item->myName.GetText());
		locEnable(myMissionInfo, true);
	}
	// A missing text yields an empty format, never null, so its line is added blank.
	auto text = [this](const char* aName) {
		const char16_t* format = Ice::GetMemberValueLocString(myTexts, aName, Ice::FAIL_SILENT);
		return format ? format : u"";
	};
	const s32* date = save->myDate;
	QC_Str<char16_t> line;
	const u32 colour = myMissionLines->GetTextColor();
	line.Format(text("mySaveText.myCampaignName"), save->myCampaignName.GetText());
	(void)myMissionLines->AddItem(colour, 0, line.GetText());
	line.Format(text("mySaveText.myDate"), date[0], date[1], date[2]);
	(void)myMissionLines->AddItem(colour, 0, line.GetText());
	line.Format(text("mySaveText.myTime"), date[3], date[4], date[5]);
	(void)myMissionLines->AddItem(colour, 0, line.GetText());
	line.Format(text("mySaveText.myMedalsEarned"), save->myMedals.Count());
	(void)myMissionLines->AddItem(colour, 0, line.GetText());
	locEnable(myMissionLines, true);
	PrivEnableLoadAndDelete(true);
}

bool TVNP_LoadGameHandler::PrivLoadSelected(s32 aRow)
{
	const auto* save = aRow >= 0 ? reinterpret_cast<const SaveGame*>(myList->GetItemData(aRow)) : nullptr;
	if (!save || !myView.SetSaveToLoad(save->mySaveName.GetText()))
		return false;
	// LoadGame takes no argument, so the save has to be set on the view before this call; if that
	// is refused, the game is not asked.
	if (PLCO_IGame* game = myView.GetGame())
		game->LoadGame();
	return true;
}

bool TVNP_LoadGameHandler::HandleEvent(QG_Event& anEvent)
{
	// Direct fire owns the pointer.
	if (const PLP_TangibleUI* tangible = PLP_TangibleUI::GetCurrent(); tangible && tangible->GetPointerBusyFlag())
		return true;
	myView.CancelWorldMouseInput();
	// Before a successful lookup the widget pointers may be null, so events end here.
	if (!mySetUpFlag)
		return true;
	const s32 id = anEvent.myWidgetId;
	if ((anEvent.myFlags & ourRowChosenFlag) && id == myList->GetId())
	{
		const f32 now = QI_Time::ourCurrentTime;
		const s32 row = myList->GetSelectedIndex();
		bool resultFlag = true;
		// The limit is exclusive. Choosing one row at 10.0, 10.5 and 10.75 shows details twice, as
		// 0.5 is not below 0.5, and loads on the third, 0.25 after the second. Each choice
		// restarts the interval.
		if (row >= 0 && row == myLastClickRow && now - myLastClickTime < ourDoubleSelectionTime)
		{
			resultFlag = PrivLoadSelected(row);
			PrivEnableLoadAndDelete(false);
		}
		else
			PrivShowDetails(row);
		myLastClickRow = row;
		myLastClickTime = now;
		return resultFlag;
	}
	if (!(anEvent.myFlags & ourClickFlag))
		return true;
	if (id == myLoad->GetId())
	{
		if (!PrivLoadSelected(myList->GetSelectedIndex()))
			return false;
		PrivEnableLoadAndDelete(false);
	}
	else if (id == myDelete->GetId())
	{
		const auto* save = reinterpret_cast<const SaveGame*>(myList->GetItemData(myList->GetSelectedIndex()));
		TVNVORN_GenericQuestion* questions = TVNVORN_GenericQuestion::GetInstance();
		if (!save || !questions)
			return true;
		if (!(save->mySaveName == myView.GetCurrentSaveName()))
		{
			// Recorded before the box is opened, because OnQuestionResponse receives only the
			// answer's kind and needs this to know which question it belongs to.
			myQuestion = QUESTION_DELETE;
			questions->AskPopupBox(myTexts, "myDeleteSavedGame", TVNVORN_GenericQuestion::KIND_YES,
				TVNVORN_GenericQuestion::KIND_NONE, TVNVORN_GenericQuestion::KIND_NO, this, 0, false);
		}
		else
		{
			myQuestion = QUESTION_CURRENT_SAVE;
			questions->AskPopupBox(myTexts, "myDeleteCurrentCampaignSave", TVNVORN_GenericQuestion::KIND_NONE,
				TVNVORN_GenericQuestion::KIND_NONE, TVNVORN_GenericQuestion::KIND_OK, this, 0, false);
		}
	}
	else if (id == myCancel->GetId() && myManager)
		(void)myManager->DeactivateGui(GetGuiId());
	return true;
}

void TVNP_LoadGameHandler::PrivDeleteSelected()
{
	TVNO_SaveGameManager* manager = myView.GetSaveGames();
	const auto* save = reinterpret_cast<const SaveGame*>(myList->GetItemData(myList->GetSelectedIndex()));
	// Checked again at answer time, since the selection and the current save are read afresh here
	// rather than kept from when the question was asked.
	if (!manager || !save || save->mySaveName == myView.GetCurrentSaveName())
		return;
	const std::string path(save->myFilePath.GetText() ? save->myFilePath.GetText() : "");
	// Only a file of the save folder itself goes.
	if (!locIsInFolder(path.c_str(), manager->GetFolder().GetText()))
	{
		QC_ERROR("CODETEAM: Failed to delete save game %s", path.c_str());
		return;
	}
	// Name and path are copied out of the record, so both remain valid for the call and the log
	// line whatever the deletion does to the record.
	const std::u16string name(save->mySaveName.GetText());
	if (!manager->DeleteSaveGame(name.c_str()))
		QC_ERROR("CODETEAM: Failed to delete save game %s", path.c_str());
	PrivRefreshList();
}

void TVNP_LoadGameHandler::OnQuestionResponse(s32 aKind)
{
	// Yes deletes only if the delete question was pending; the answer to the current-save notice
	// just resets the state.
	if (myQuestion == QUESTION_DELETE && aKind == TVNVORN_GenericQuestion::KIND_YES)
		PrivDeleteSelected();
	myQuestion = QUESTION_NONE;
}

bool TVNP_LoadGameHandler::Update()
{
	if (mySetUpFlag)
		PrivEnableLoadAndDelete(myList->GetSelectedIndex() >= 0);
	return true;
}
