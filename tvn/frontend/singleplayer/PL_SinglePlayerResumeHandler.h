// PL_SinglePlayerResumeHandler: the resume screen
// "Singleplayer_ResumeCampaign". Its one button is enabled while the current
// campaign save exists; pressing it loads that save and posts the campaign
// event for the save's next step. The button stays disabled from the press
// until the next activation, so a resume never starts twice. While the
// larger campaign set's notice is due it shows over the screen.
//
// Owned by the screen set; main thread only. A missing button fails
// Activate.
#pragma once

#include "QG_Handler.h"

class QG_Button;
struct PL_FrontEndContext;

class PL_SinglePlayerResumeHandler : public QG_Handler
{
public:
	explicit PL_SinglePlayerResumeHandler(const PL_FrontEndContext& aContext);
	~PL_SinglePlayerResumeHandler() override;

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;

private:
	void PrivResume();

	const PL_FrontEndContext& myContext;
	QG_Button* myResumeButton = nullptr;
	bool myIsResumingFlag = false;
};
