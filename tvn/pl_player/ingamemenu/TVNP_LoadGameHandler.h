// TVNP_LoadGameHandler: the in-game load page "Ingame_LoadPopup", opened
// beside the in-game main menu of a single-player match. It lists the
// current campaign owner's saves newest first ("name, mission, date" rows),
// selects the save being played, shows the selected save's mission picture,
// name and four lines of details; Load, or two selections of one row within
// 0.5 s of the frame clock, hands the save to the view's campaign state and
// asks the game to load it. Delete asks first; the save being played is
// never deleted (a notice with one OK button instead), and only a file that
// lies in the save folder itself is deleted.
//
// A missing widget logs "Failed to find widget '%s'" and fails the first
// activation (tried again at the next). Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"
#include "TVNVORN_GenericQuestion.h"

class Ice;
class PLP_Player;
class QG_Button;
class QG_MultiColumnTextList;
class QG_TextLabel;
class QG_TextList;
class QG_Widget;

class TVNP_LoadGameHandler : public QG_Handler, public TVNVORN_GenericQuestion::GenericQuestionListener
{
public:
	static constexpr const char* ourGuiName = "Ingame_LoadPopup";
	// The question a dialog waits for.
	enum Question : s32
	{
		QUESTION_DELETE = 0,
		QUESTION_CURRENT_SAVE = 1,
		QUESTION_NONE = 2,
	};
	// Two selections of one row closer than this load it (seconds).
	static constexpr f32 ourDoubleSelectionTime = 0.5f;
	// The list's column separator.
	static constexpr char16_t ourSeparator = u'\x08';
	static constexpr u32 ourClickFlag = 0x40;
	static constexpr u32 ourRowChosenFlag = 0x10000;

	// aTexts: the GUI texts node ("mySaveText...", "myPopupBoxes...").
	TVNP_LoadGameHandler(QG_Manager* aManager, PLP_Player& aView, const Ice* aTexts);
	~TVNP_LoadGameHandler() override;

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;
	void OnQuestionResponse(s32 aKind) override;

	s32 GetPendingQuestion() const { return myQuestion; }
	QG_MultiColumnTextList* GetList() const { return myList; }

private:
	bool PrivLookUp();
	void PrivRefreshList();
	void PrivShowDetails(s32 aRow);
	bool PrivLoadSelected(s32 aRow);
	void PrivEnableLoadAndDelete(bool anEnabledFlag);
	void PrivDeleteSelected();

	PLP_Player& myView;
	const Ice* myTexts;
	bool mySetUpFlag = false;
	QG_Widget* myScreenshot = nullptr;
	QG_TextLabel* myMissionInfo = nullptr;
	QG_TextList* myMissionLines = nullptr;
	QG_Button* myLoad = nullptr;
	QG_Button* myDelete = nullptr;
	QG_Button* myCancel = nullptr;
	QG_MultiColumnTextList* myList = nullptr;
	f32 myLastClickTime = 0.0f;
	s32 myLastClickRow = -1;
	s32 myQuestion = QUESTION_NONE;
};
