#include "PL_SinglePlayerScreens.h"

#include "PL_ScreenRows.h"
#include "PL_SinglePlayerCampaign_SaveGamesHandler.h"
#include "PL_SinglePlayerNewHandler.h"
#include "PL_SinglePlayerResumeHandler.h"

void PL_AddSinglePlayerScreens(PL_ScreenRows& aRows)
{
	aRows.Add<PL_SinglePlayerResumeHandler>(20);
	aRows.Add<PL_SinglePlayerNewHandler>(22);
	aRows.Add<PL_SinglePlayerCampaign_SaveGamesHandler>(24);
}
