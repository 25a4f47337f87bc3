// PL_SinglePlayerCampaign_SaveGamesHandler: the campaign's save-game list
// "Singleplayer_SaveGames". It lists the saves of the current campaign
// owner, newest first, with the mission and the time of saving; the
// selected save shows its mission picture and four lines of information.
// Load (or selecting the same row again within 0.5 s of the frame clock)
// loads it; Delete asks "myPopupBoxes.myDeleteSavedGame" first, and the
// current campaign's save is never deleted: it gets the notice
// "myPopupBoxes.myDeleteCurrentCampaignSave" with one OK button.
//
// Owned by the screen set; main thread only. A missing widget fails
// Activate.
#pragma once

#include "QG_Handler.h"
#include "TVNVORN_GenericQuestion.h"

class QG_Button;
class QG_MultiColumnTextList;
class QG_TextLabel;
class QG_TextList;
class QG_Widget;
struct PL_FrontEndContext;

class PL_SinglePlayerCampaign_SaveGamesHandler : public QG_Handler,
												 public TVNVORN_GenericQuestion::GenericQuestionListener
{
public:
	enum : s32
	{
		QUESTION_DELETE = 0,
		QUESTION_CURRENT_SAVE = 1,
		QUESTION_NONE = 2,
	};
	// Two selections of one row closer than this load it (seconds).
	static constexpr f32 ourDoubleSelectionTime = 0.5f;
	// The column separator of the rows.
	static constexpr char16_t ourSeparator = u'\x08';

	explicit PL_SinglePlayerCampaign_SaveGamesHandler(const PL_FrontEndContext& aContext);
	~PL_SinglePlayerCampaign_SaveGamesHandler() override;

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	void OnQuestionResponse(s32 aKind) override;

	s32 GetQuestionKind() const { return myQuestionKind; }

private:
	void PrivFill();
	void PrivShowSelection();
	// Loads the selected save; true when its load started.
	bool PrivLoadSelected();
	const char16_t* PrivSelectedSaveName() const;

	const PL_FrontEndContext& myContext;
	QG_Button* myMyCampaignButton = nullptr;
	QG_Button* myMedalStatsButton = nullptr;
	QG_MultiColumnTextList* mySaveList = nullptr;
	QG_Widget* myScreenshotPlate = nullptr;
	QG_TextLabel* myMissionInfoLabel = nullptr;
	QG_TextList* myMissionInfoList = nullptr;
	QG_Button* myDeleteButton = nullptr;
	QG_Button* myLoadButton = nullptr;
	f32 myLastSelectionTime = 0.0f;
	s32 myLastSelectedRow = -1;
	s32 myQuestionKind = QUESTION_NONE;
};
