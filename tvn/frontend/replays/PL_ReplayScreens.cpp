/*
 * Adds one row, for the replay list's handler, with 40.
 */
#include "PL_ReplayScreens.h"

#include "PL_ScreenRows.h"
#include "PL_ViewReplayScreenHandler.h"

void PL_AddReplayScreens(PL_ScreenRows& aRows)
{
	aRows.Add<PL_ViewReplayScreenHandler>(40);
}
