// PL_SinglePlayerNewHandler: the new-campaign screen "Singleplayer_StartNew".
// The player names the campaign and chooses a difficulty; OK asks first
// whether to overwrite a campaign of the same name (compared without case)
// and otherwise whether to play the tutorial first. Starting the campaign
// resets the campaign entry (entry 1 when "ironfall.dat" is installed, else
// 0), posts the campaign event for its first item and writes the campaign's
// first save, which becomes the current campaign save.
//
// Owned by the screen set; main thread only. A missing widget, or no
// picture "myVideo_Picture_00", fails Activate.
#pragma once

#include "QG_Handler.h"
#include "TVNVORN_GenericQuestion.h"

#include <vector>

class QG_Button;
class QG_ComboBox;
class QG_TextInput;
class QG_Video;
struct PL_FrontEndContext;

class PL_SinglePlayerNewHandler : public QG_Handler, public TVNVORN_GenericQuestion::GenericQuestionListener
{
public:
	enum : s32
	{
		NAME_LENGTH = 20,
		QUESTION_NONE = 0,
		QUESTION_OVERWRITE = 1,
		QUESTION_TUTORIAL = 2,
	};

	explicit PL_SinglePlayerNewHandler(const PL_FrontEndContext& aContext);
	~PL_SinglePlayerNewHandler() override;

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	// OK is enabled exactly when a name is entered.
	bool Update() override;
	void OnQuestionResponse(s32 aKind) override;

	s32 GetQuestionKind() const { return myQuestionKind; }

private:
	void PrivAskQuestion();
	void PrivStartNewCampaign();
	// Sets the skip-tutorial option and writes the game options.
	void PrivSkipTutorial();

	const PL_FrontEndContext& myContext;
	QG_Button* myOkButton = nullptr;
	QG_TextInput* myNameInput = nullptr;
	QG_ComboBox* myDifficultyList = nullptr;
	std::vector<QG_Video*> myPictures;
	bool myTutorialStartedFlag = false;
	s32 myQuestionKind = QUESTION_NONE;
};
