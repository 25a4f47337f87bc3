/*
 * Lists the saved games and lets the player write, overwrite or delete one. HandleEvent starts a
 * save directly or asks first, and OnQuestionResponse carries out the action noted in myQuestion.
 * A save takes two calls of UpdateSave after PrivStartSave: the first takes the picture, the
 * second writes the file. PrivClearSave ends any of this by dropping the request and giving back
 * the cursor, so closing the screen between those steps cancels the save.
 */
#include "TVNP_SaveGameHandler.h"

#include "Ice.h"
#include "PLCO_Campaign.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_Profile.h"
#include "PLP_Cursor.h"
#include "PLP_Player.h"
#include "PLP_UIHandler.h"
#include "QC_Debug.h"
#include "QC_Image.h"
#include "QC_StrConvert.h"
#include "QG_Button.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_MultiColumnTextList.h"
#include "QR_Render.h"
#include "TVNO_SaveGameManager.h"

#include <algorithm>
#include <vector>

namespace
{
	using SaveGame = TVNO_SaveGameManager::SaveGame;

	constexpr u32 locSaveRowColour = 0xFF000000;
	// The save list's column separator.
	constexpr char16_t locSaveColumns = u'\x08';

	// Accepts null and gives "" for it.
	std::string locUtf8(const char16_t* aText)
	{
		QC_Str<char> text;
		QC_WideToUtf8(text, aText ? aText : u"");
		return text.GetText() ? text.GetText() : "";
	}
}

TVNP_SaveGameHandler::TVNP_SaveGameHandler(QG_Manager* aManager, PLP_Player& aView, const Ice* aTexts)
	: QG_Handler(aManager, ourGuiName)
	, myView(aView)
	, myTexts(aTexts)
{
}

// A busy cursor may still be set and locked here. Giving it back goes through myView, so the view
// must outlive the handler.
TVNP_SaveGameHandler::~TVNP_SaveGameHandler()
{
	PrivClearSave();
}

const char16_t* TVNP_SaveGameHandler::PrivText(const char* aName, const char16_t* aDefault) const
{
	const char16_t* text = Ice::GetMemberValueLocString(myTexts, aName, Ice::FAIL_SILENT);
	return text ? text : aDefault;
}

bool TVNP_SaveGameHandler::PrivLookUp()
{
	QG_Widget* widgets[5] = {};
	const char* const names[5] = { "myButton_Save", "myButton_Delete", "myButton_Cancel", "myMultiColumn_SavedGames",
		"myTextInput_SaveGame" };
	for (s32 i = 0; i < 5; ++i)
	{
		widgets[i] = myGui ? myGui->GetBaseWidget(names[i], true) : nullptr;
		if (!widgets[i])
			QC_ERROR("Failed to find widget '%s'", names[i]);
	}
	mySaveButton = dynamic_cast<QG_Button*>(widgets[0]);
	myDeleteButton = dynamic_cast<QG_Button*>(widgets[1]);
	myCancelButton = dynamic_cast<QG_Button*>(widgets[2]);
	myList = dynamic_cast<QG_MultiColumnTextList*>(widgets[3]);
	myNameInput = dynamic_cast<QG_TextInput*>(widgets[4]);
	if (!mySaveButton || !myDeleteButton || !myCancelButton || !myList || !myNameInput)
		return false;
	myNameInput->SetMaxLength(ourMaxNameLength);
	// Must be the same character PrivFillSaveList puts between the columns, or the rows would not
	// split.
	myList->mySeparator = locSaveColumns;
	return true;
}

bool TVNP_SaveGameHandler::Activate()
{
	if (!myWidgetsFoundFlag)
	{
		if (!PrivLookUp())
			return false;
		myWidgetsFoundFlag = true;
	}
	// Drops a save still pending from before, along with its picture and its busy cursor.
	PrivClearSave();
	PrivFillSaveList();
	if (myManager)
		(void)myManager->SetFocusWidget(myNameInput);
	return true;
}

bool TVNP_SaveGameHandler::Deactivate()
{
	PrivClearSave();
	return true;
}

// Save needs a name and Delete a selected row. HandleEvent tests both again, so it does not depend
// on the button states set here.
bool TVNP_SaveGameHandler::Update()
{
	if (!myWidgetsFoundFlag)
		return true;
	const char16_t* name = myNameInput->GetText();
	mySaveButton->SetState(name && name[0] ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED);
	myDeleteButton->SetState(myList->GetSelectedIndex() >= 0 ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED);
	return true;
}

// Rebuilds the rows, whose item data are the save pointers that later selections and deletions
// read back. The save being played is selected and its name offered for overwriting; otherwise the
// default name for a new save is put in the input, replacing what was typed there.
void TVNP_SaveGameHandler::PrivFillSaveList()
{
	TVNO_SaveGameManager* manager = myView.GetSaveGames();
	std::vector<SaveGame*> saves;
	if (manager)
	{
		QC_GrowingArray<SaveGame*> owned;
		owned.Init(20, 20);
		manager->GetSaveGames(owned, false);
		for (s32 i = owned.Count() - 1; i >= 0; --i)
			saves.push_back(owned[i]);
	}
	// Newest first; saves of one time in the reverse of the manager's order.
	std::stable_sort(saves.begin(), saves.end(),
		[](const SaveGame* aFirst, const SaveGame* aSecond) { return aFirst->IsLaterThan(*aSecond); });
	myList->Clear();
	const std::u16string current = myView.GetCurrentSaveName();
	const char16_t* autoSave = manager ? manager->GetAutoSaveName() : nullptr;
	// When the save being played is the automatic one, no row is selected, so its name is not
	// offered as the name to save under.
	const bool autoSaveFlag = autoSave && current == autoSave;
	const PLCO_Campaign* campaign = myView.GetCampaign();
	s32 selected = -1;
	for (const SaveGame* save : saves)
	{
		const PLCO_Campaign::Item* item = campaign ? campaign->FindSaveItem(save->myCurrentMissionFile.GetText()) : nullptr;
		// A save whose mission is not found in the campaign, or has no name there, shows a blank
		// in the mission column.
		const char16_t* mission = item && !item->myName.IsEmpty() ? item->myName.GetText() : u" ";
		const s32* date = save->myDate;
		QC_Str<char16_t> line;
		// Hour 7, minute 9 and second 2 appear as "07:09.02".
		line.Format(u"%s%c%s%c%04u-%02u-%02u %02u:%02u.%02u", save->mySaveName.GetText(), locSaveColumns, mission,
			locSaveColumns, u32(date[0]), u32(date[1]), u32(date[2]), u32(date[3]), u32(date[4]), u32(date[5]));
		const s32 index = myList->AddItem(locSaveRowColour, intptr_t(save), line.GetText());
		if (selected < 0 && !autoSaveFlag && !current.empty() && save->mySaveName == current.c_str())
			selected = index;
	}
	(void)myList->SetSelectedIndex(selected);
	const SaveGame* chosen = selected >= 0 ? reinterpret_cast<const SaveGame*>(myList->GetItemData(selected)) : nullptr;
	myNameInput->SetText(chosen ? chosen->mySaveName.GetText() : PrivText("myNewSavedGame", u""));
}

bool TVNP_SaveGameHandler::HandleEvent(QG_Event& anEvent)
{
	myView.CancelWorldMouseInput();
	if (!myWidgetsFoundFlag)
		return true;
	const s32 id = anEvent.myWidgetId;
	const bool pressFlag = (anEvent.myFlags & QG_Event::FLAG_BUTTON_DOWN) != 0;
	if (id == myList->GetId() && (anEvent.myFlags & QG_Event::FLAG_SELECTION_CHANGED))
	{
		const s32 line = myList->GetSelectedIndex();
		const SaveGame* save = line >= 0 ? reinterpret_cast<const SaveGame*>(myList->GetItemData(line)) : nullptr;
		if (save)
			myNameInput->SetText(save->mySaveName.GetText());
		return true;
	}
	const char16_t* name = myNameInput->GetText();
	const bool nameFlag = name && name[0];
	// Enter in the name field works like the Save button and is likewise ignored while the name is
	// empty.
	const bool submitFlag = id == myNameInput->GetId() && (anEvent.myFlags & QG_Event::FLAG_ENTER) && nameFlag;
	TVNVORN_GenericQuestion* questions = TVNVORN_GenericQuestion::GetInstance();
	if ((id == mySaveButton->GetId() && pressFlag && nameFlag) || submitFlag)
	{
		TVNO_SaveGameManager* manager = myView.GetSaveGames();
		// A new name is saved without a question. A missing manager also takes this way, and
		// UpdateSave then reports the failure.
		if (!manager || !manager->FindSaveGame(name))
			PrivStartSave();
		else if (questions)
		{
			myQuestion = QUESTION_OVERWRITE;
			questions->AskPopupBox(myTexts, "myOverwriteSavedGame", TVNVORN_GenericQuestion::KIND_YES,
				TVNVORN_GenericQuestion::KIND_NONE, TVNVORN_GenericQuestion::KIND_NO, this, 0, false);
		}
	}
	else if (id == myDeleteButton->GetId() && pressFlag && myList->GetSelectedIndex() >= 0 && questions)
	{
		const SaveGame* save = reinterpret_cast<const SaveGame*>(myList->GetItemData(myList->GetSelectedIndex()));
		const char16_t* current = myView.GetCurrentSaveName();
		if (save && current[0] && save->mySaveName == current)
		{
			// This box offers OK alone, and OnQuestionResponse acts on KIND_YES alone, so the save
			// being played is not deleted from here.
			myQuestion = QUESTION_CURRENT_SAVE;
			questions->AskPopupBox(myTexts, "myDeleteCurrentCampaignSave", TVNVORN_GenericQuestion::KIND_NONE,
				TVNVORN_GenericQuestion::KIND_NONE, TVNVORN_GenericQuestion::KIND_OK, this, 0, false);
		}
		else
		{
			myQuestion = QUESTION_DELETE;
			questions->AskPopupBox(myTexts, "myDeleteSavedGame", TVNVORN_GenericQuestion::KIND_YES,
				TVNVORN_GenericQuestion::KIND_NONE, TVNVORN_GenericQuestion::KIND_NO, this, 0, false);
		}
	}
	else if (id == myCancelButton->GetId() && pressFlag)
		anEvent.DeactivateCurrentGui();
	return true;
}

void TVNP_SaveGameHandler::OnQuestionResponse(s32 aKind)
{
	// The question is taken and reset before acting, so one answer cannot be carried out twice.
	const s32 question = myQuestion;
	myQuestion = QUESTION_NONE;
	if (aKind != TVNVORN_GenericQuestion::KIND_YES)
		return;
	if (question == QUESTION_DELETE)
	{
		PrivDeleteSelected();
		// The old rows still hold a pointer to the save just deleted, so the list is rebuilt at
		// once.
		PrivFillSaveList();
	}
	else if (question == QUESTION_OVERWRITE)
		PrivStartSave();
}

void TVNP_SaveGameHandler::PrivStartSave()
{
	// Gives back the cursor of an earlier request first; otherwise the busy cursor could be
	// remembered as the one to restore.
	PrivClearSave();
	if (PLP_Cursor* cursor = myView.GetCursor())
	{
		const s32 kind = cursor->GetKind();
		// A cursor locked by someone else is left alone and not remembered, so PrivClearSave will
		// not unlock it either.
		if (kind != ourNoCursor && !cursor->IsLocked())
		{
			mySavedCursor = kind;
			cursor->SetCursor(-1, ourBusyCursor, false);
			cursor->SetLocked(true);
		}
	}
	const char16_t* name = myNameInput ? myNameInput->GetText() : u"";
	// The name is copied now, so typing before the write in UpdateSave does not change it.
	mySaveName = name ? name : u"";
	if (mySaveName.size() > size_t(ourMaxNameLength))
		mySaveName.resize(size_t(ourMaxNameLength));
	mySaveRequestedFlag = true;
	mySaveInProgressFlag = false;
}

// Does nothing without a request. The picture is optional: with no renderer myThumbnail stays
// empty and the save is still written.
void TVNP_SaveGameHandler::UpdateSave()
{
	if (mySaveRequestedFlag)
	{
		// The picture of the game view as it is now; the save is written
		// in the next frame.
		if (QR_Render::ourRenderer)
			myThumbnail.reset(QR_Render::ourRenderer->GetScreenImage(false));
		mySaveRequestedFlag = false;
		mySaveInProgressFlag = true;
		return;
	}
	if (!mySaveInProgressFlag)
		return;
	// Cleared before the attempt, so a failed save is reported once and not tried again on the
	// next call.
	mySaveInProgressFlag = false;
	TVNO_SaveGameManager* manager = myView.GetSaveGames();
	const PLCO_Campaign* campaign = myView.GetCampaign();
	const PLCO_Profile* profile = PLP_Player::GetProfile();
	const PLCO_MissionInfo* mission = myView.GetMission();
	const PLCO_Campaign::Item* progress = campaign ? campaign->GetProgressItem() : nullptr;
	// Missing sources are replaced one by one: no progress item gives an empty file name, no
	// profile gives difficulty 0 and campaign index -1, no mission gives null. Only a missing
	// manager prevents the attempt.
	const bool savedFlag = manager
		&& manager->Save(mySaveName.c_str(), false, progress ? progress->myFile.GetText() : "",
			profile ? profile->GetLastSelectedDifficulty() : 0, profile ? profile->GetCurrentCampaignIndex() : -1,
			mission ? mission->GetMissionFileName() : nullptr, myThumbnail.get(), campaign);
	if (savedFlag)
	{
		// Only a save that was written is the save being played and spares
		// the warning of an unsaved match.
		(void)myView.SetSaveToLoad(mySaveName.c_str());
		if (PLP_UIHandler* handler = myView.GetUIHandler())
			handler->SetGameSaved(true);
	}
	else
		QC_ERROR("CODETEAM: Failed to save save game %s", locUtf8(mySaveName.c_str()).c_str());
	if (myWidgetsFoundFlag)
		PrivFillSaveList();
	PrivClearSave();
}

void TVNP_SaveGameHandler::PrivDeleteSelected()
{
	TVNO_SaveGameManager* manager = myView.GetSaveGames();
	const s32 line = myList ? myList->GetSelectedIndex() : -1;
	const SaveGame* save = line >= 0 ? reinterpret_cast<const SaveGame*>(myList->GetItemData(line)) : nullptr;
	if (!manager || !save)
		return;
	// Path and name are copied before the deletion, because the manager may free the save and the
	// error message needs the path afterwards.
	const std::string path = save->myFilePath.GetText() ? save->myFilePath.GetText() : "";
	const std::u16string name = save->mySaveName.GetText() ? save->mySaveName.GetText() : u"";
	if (!manager->DeleteSaveGame(name.c_str()))
		QC_ERROR("CODETEAM: Failed to delete save game %s", path.c_str());
}

// Can be called at any time and repeatedly: once the cursor has been given back, mySavedCursor
// holds ourNoCursor and later calls leave the cursor alone.
void TVNP_SaveGameHandler::PrivClearSave()
{
	mySaveRequestedFlag = false;
	mySaveInProgressFlag = false;
	myThumbnail.reset();
	if (mySavedCursor == ourNoCursor)
		return;
	if (PLP_Cursor* cursor = myView.GetCursor())
	{
		// Reverses PrivStartSave, which sets the busy cursor first and locks it second.
		cursor->SetLocked(false);
		cursor->SetCursor(-1, mySavedCursor, false);
	}
	mySavedCursor = ourNoCursor;
}
