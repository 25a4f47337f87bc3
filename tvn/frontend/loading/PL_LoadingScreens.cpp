/*
 * Adds both loading handlers to the caller's rows, each type under its own distinct number.
 */
#include "PL_LoadingScreens.h"

#include "PL_LoadingBannerScreenHandler.h"
#include "PL_LoadingScreenHandler.h"
#include "PL_ScreenRows.h"

void PL_AddLoadingScreens(PL_ScreenRows& aRows)
{
	aRows.Add<PL_LoadingScreenHandler>(9);
	aRows.Add<PL_LoadingBannerScreenHandler>(10);
}
