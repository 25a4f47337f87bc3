// PL_SinglePlayerCampaign_MedalsHandler: one page of the medal overview,
// "Singleplayer_Medals" for the first faction (page 0) and
// "Singleplayer_Medals2" for the second (page 1). The page's buttons
// "myButton_Medal_1" upward stand for the medals of the current campaign
// entry's missions of its faction, in order; an earned medal shows its icon
// and is enabled, the others are blank and disabled. The faction list
// switches between the pages.
//
// Owned by the screen set (one instance per page); main thread only. A
// missing widget fails Activate.
#pragma once

#include "QG_Handler.h"

#include <vector>

class QG_Button;
class QG_ComboBox;
struct PL_FrontEndContext;

class PL_SinglePlayerCampaign_MedalsHandler : public QG_Handler
{
public:
	// aPage 0 ("Singleplayer_Medals") or 1 ("Singleplayer_Medals2").
	PL_SinglePlayerCampaign_MedalsHandler(const PL_FrontEndContext& aContext, s32 aPage);
	~PL_SinglePlayerCampaign_MedalsHandler() override;

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;

	s32 GetMedalButtonCount() const { return s32(myMedalButtons.size()); }

private:
	void PrivFillMedals();
	void PrivFillFactions();

	const PL_FrontEndContext& myContext;
	QG_Button* myMyCampaignButton = nullptr;
	QG_Button* mySaveGamesButton = nullptr;
	QG_ComboBox* myCampaignList = nullptr;
	std::vector<QG_Button*> myMedalButtons;
	s32 myPage;
};
