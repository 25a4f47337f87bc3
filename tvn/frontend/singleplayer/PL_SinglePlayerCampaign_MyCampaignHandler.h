// PL_SinglePlayerCampaign_MyCampaignHandler: the campaign overview
// "Singleplayer_MyCampaign". It chooses the campaign (by the campaign names
// of the save games), lists the missions reached in the current campaign
// entry (those new in the larger campaign set marked in colour), shows the
// selected mission with the medals earned in it, and replays a mission from
// the cutscene before it at the chosen difficulty.
//
// Owned by the screen set; main thread only. A missing widget fails
// Activate.
#pragma once

#include "PLCO_Campaign.h"
#include "QG_Handler.h"

#include <string>
#include <vector>

class QG_Button;
class QG_ComboBox;
class QG_TextLabel;
class QG_TextList;
class QG_Widget;
struct PL_FrontEndContext;

class PL_SinglePlayerCampaign_MyCampaignHandler : public QG_Handler
{
public:
	enum : s32
	{
		MEDAL_SLOTS = 3,
	};

	explicit PL_SinglePlayerCampaign_MyCampaignHandler(const PL_FrontEndContext& aContext);
	~PL_SinglePlayerCampaign_MyCampaignHandler() override;

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;

	// The item a replay of aMission starts at: the cutscene right after the
	// mission before it, or for the first mission the nearest cutscene
	// before it; otherwise the mission itself.
	static const PLCO_Campaign::Item* GetReplayStart(const PLCO_Campaign& aCampaign, const PLCO_Campaign::Item& aMission);

private:
	void PrivCollectNewMissions();
	void PrivFillMissions();
	void PrivShowMission();
	void PrivChangeCampaign();
	void PrivReplay();

	const PL_FrontEndContext& myContext;
	QG_Button* mySaveGamesButton = nullptr;
	QG_Button* myMedalStatsButton = nullptr;
	QG_Button* mySetAsActiveButton = nullptr;
	QG_ComboBox* myCampaignList = nullptr;
	QG_TextList* myMissionList = nullptr;
	QG_Widget* myScreenshotPlate = nullptr;
	QG_TextLabel* myMissionInfoLabel = nullptr;
	QG_TextList* myMissionInfoList = nullptr;
	QG_Button* myMedalButtons[MEDAL_SLOTS] = {};
	QG_TextLabel* myMedalLabels[MEDAL_SLOTS] = {};
	QG_Button* myReplayButton = nullptr;
	QG_ComboBox* myDifficultyList = nullptr;
	bool myIsReplayingFlag = false;
	std::vector<std::string> myNewMissionNames;
};
