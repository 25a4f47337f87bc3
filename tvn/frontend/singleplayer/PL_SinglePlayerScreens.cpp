/*
 * Registers the single-player screen handlers with the front-end's rows, each under its own number
 * from 19 to 27. Most rows need just the handler type, while the medals handler also takes a page
 * and so gets a maker function.
 */
#include "PL_SinglePlayerScreens.h"

#include "PL_ScreenRows.h"
#include "PL_SinglePlayerCampaign_MedalsHandler.h"
#include "PL_SinglePlayerCampaign_MyCampaignHandler.h"
#include "PL_SinglePlayerCampaign_SaveGamesHandler.h"
#include "PL_SinglePlayerCinematicsHandler.h"
#include "PL_SinglePlayerCustomMissionHandler.h"
#include "PL_SinglePlayerNewHandler.h"
#include "PL_SinglePlayerRecommendNewCampaignHandler.h"
#include "PL_SinglePlayerResumeHandler.h"

#include <memory>

void PL_AddSinglePlayerScreens(PL_ScreenRows& aRows)
{
	aRows.Add<PL_SinglePlayerResumeHandler>(20);
	aRows.Add<PL_SinglePlayerRecommendNewCampaignHandler>(19);
	aRows.Add<PL_SinglePlayerNewHandler>(21);
	aRows.Add<PL_SinglePlayerCustomMissionHandler>(22);
	aRows.Add<PL_SinglePlayerCinematicsHandler>(23);
	aRows.Add<PL_SinglePlayerCampaign_SaveGamesHandler>(24);
	aRows.Add<PL_SinglePlayerCampaign_MyCampaignHandler>(25);
	// Page 0 gets number 26 and page 1 gets 27. The page is captured by value, so a maker called
	// after the loop still has its own.
	for (s32 page = 0; page < 2; ++page)
		aRows.AddMaker(26 + page, [page](const PL_FrontEndContext& aContext) {
			return std::unique_ptr<QG_Handler>(new PL_SinglePlayerCampaign_MedalsHandler(aContext, page));
		});
}
