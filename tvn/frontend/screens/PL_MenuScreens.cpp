/*
 * Adds the menu handlers under the row numbers that PL_GlobalGui sorts by before making them.
 */
#include "PL_MenuScreens.h"

#include "PL_BackgroundScreenHandler.h"
#include "PL_MainScreenHandler.h"
#include "PL_MenuMultiplayerHandler.h"
#include "PL_MenuOptionsHandler.h"
#include "PL_MenuSingleplayerHandler.h"
#include "PL_MessageHandler.h"
#include "PL_ScreenRows.h"

void PL_AddMenuScreens(PL_ScreenRows& aRows)
{
	aRows.Add<PL_BackgroundScreenHandler>(22);
	aRows.Add<PL_MainScreenHandler>(23);
	aRows.Add<PL_MenuSingleplayerHandler>(24);
	aRows.Add<PL_MenuMultiplayerHandler>(25);
	aRows.Add<PL_MenuOptionsHandler>(26);
	// Sorts behind any rows 27 to 42 that other groups add.
	aRows.Add<PL_MessageHandler>(43);
}
