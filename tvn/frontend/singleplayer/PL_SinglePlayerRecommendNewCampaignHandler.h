// PL_SinglePlayerRecommendNewCampaignHandler: the notice
// "Singleplayer_RecommendNewCampaign" that the resume screen shows over
// itself once the larger campaign set ("ironfall.dat") is installed while
// the first campaign is current: start the new campaign, or go on with the
// old one. Either answer is remembered in the profile (its detected-campaign
// flag) and the notice does not come back; Escape only closes it.
//
// Owned by the screen set; main thread only. A missing widget fails
// Activate.
#pragma once

#include "QG_Handler.h"

class QG_Button;
class QG_Widget;
struct PL_FrontEndContext;

class PL_SinglePlayerRecommendNewCampaignHandler : public QG_Handler
{
public:
	static constexpr const char* ourIcon = "ui/icons/gui/icon_exclamationmark.tga";

	explicit PL_SinglePlayerRecommendNewCampaignHandler(const PL_FrontEndContext& aContext);
	~PL_SinglePlayerRecommendNewCampaignHandler() override;

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;

	// The notice is due: the larger set is installed, the profile has not
	// answered it and the first campaign is current.
	static bool IsDue(const PL_FrontEndContext& aContext);

private:
	// Closes the notice; with anAnsweredFlag the profile remembers the answer.
	void PrivClose(bool anAnsweredFlag);

	const PL_FrontEndContext& myContext;
	bool myHasWidgetsFlag = false;
	QG_Widget* myIconPlate = nullptr;
	QG_Button* myStartNewButton = nullptr;
	QG_Button* myContinueOldButton = nullptr;
};
