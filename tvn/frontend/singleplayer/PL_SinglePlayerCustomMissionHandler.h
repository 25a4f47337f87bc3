// PL_SinglePlayerCustomMissionHandler: the custom-mission screen
// "Singleplayer_CustomMission". It lists the custom maps by their display
// names; the selected map shows its briefing and picture, and Play starts a
// single-player match on it outside any campaign.
//
// Owned by the screen set; main thread only. A missing widget fails
// Activate.
#pragma once

#include "QG_Handler.h"

class QG_Button;
class QG_MultiColumnTextList;
class QG_TextList;
class QG_Widget;
struct PL_FrontEndContext;

class PL_SinglePlayerCustomMissionHandler : public QG_Handler
{
public:
	explicit PL_SinglePlayerCustomMissionHandler(const PL_FrontEndContext& aContext);
	~PL_SinglePlayerCustomMissionHandler() override;

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;

private:
	void PrivShowSelection();
	void PrivPlay();

	const PL_FrontEndContext& myContext;
	QG_MultiColumnTextList* myMissionList = nullptr;
	QG_Widget* myMapImagePlate = nullptr;
	QG_TextList* myBriefingList = nullptr;
	QG_Button* myPlayButton = nullptr;
};
