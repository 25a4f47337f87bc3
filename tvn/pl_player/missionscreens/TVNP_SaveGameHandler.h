// TVNP_SaveGameHandler: the in-game save pop-up of a single-player mission
// ("Ingame_SavePopup"): the campaign's saves newest first, a name input and
// Save, Delete and Cancel. Saving under a name that exists asks first;
// deleting asks first, and the save being played cannot be deleted (a
// notice). A save takes two frames of UpdateSave: the thumbnail of the game
// view, then the save file. Only a save that was written becomes the save
// being played and marks the match saved; a failure is logged
// "CODETEAM: Failed to save save game %s" and changes neither.
//
// The questions go through the generic question dialog with this screen as
// listener; a screen destroyed while its question is up withdraws it. Main
// thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"
#include "TVNVORN_GenericQuestion.h"

#include <memory>
#include <string>

class Ice;
class PLP_Player;
class QC_Image;
class QG_Button;
class QG_MultiColumnTextList;
class QG_TextInput;

class TVNP_SaveGameHandler : public QG_Handler, public TVNVORN_GenericQuestion::GenericQuestionListener
{
public:
	static constexpr const char* ourGuiName = "Ingame_SavePopup";
	static constexpr s32 ourMaxNameLength = 255;
	enum Question : s32
	{
		QUESTION_DELETE = 0,
		QUESTION_OVERWRITE = 1,
		QUESTION_CURRENT_SAVE = 2,
		QUESTION_NONE = 3,
	};
	// The pointer kinds: busy while saving; none remembered.
	static constexpr s32 ourBusyCursor = 22;
	static constexpr s32 ourNoCursor = 31;

	// aTexts: the GUI texts node ("myPopupBoxes...", "myNewSavedGame").
	TVNP_SaveGameHandler(QG_Manager* aManager, PLP_Player& aView, const Ice* aTexts);
	~TVNP_SaveGameHandler() override;

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;
	void OnQuestionResponse(s32 aKind) override;

	// Each frame (the view): takes the thumbnail of a requested save, or
	// writes the save whose thumbnail was taken the frame before.
	void UpdateSave();

	s32 GetPendingQuestion() const { return myQuestion; }
	bool IsSaving() const { return mySaveRequestedFlag || mySaveInProgressFlag; }
	QG_MultiColumnTextList* GetList() const { return myList; }

private:
	bool PrivLookUp();
	void PrivFillSaveList();
	void PrivStartSave();
	void PrivClearSave();
	void PrivDeleteSelected();
	// The text of the texts node's aName, or aDefault.
	const char16_t* PrivText(const char* aName, const char16_t* aDefault) const;

	PLP_Player& myView;
	const Ice* myTexts;
	bool myWidgetsFoundFlag = false;
	s32 myQuestion = QUESTION_NONE;
	bool mySaveRequestedFlag = false;
	bool mySaveInProgressFlag = false;
	std::u16string mySaveName;
	std::unique_ptr<QC_Image> myThumbnail;
	QG_Button* mySaveButton = nullptr;
	QG_Button* myDeleteButton = nullptr;
	QG_Button* myCancelButton = nullptr;
	QG_MultiColumnTextList* myList = nullptr;
	QG_TextInput* myNameInput = nullptr;
	s32 mySavedCursor = ourNoCursor;
};
