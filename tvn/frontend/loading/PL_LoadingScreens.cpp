#include "PL_LoadingScreens.h"

#include "PL_ScreenRows.h"

void PL_AddLoadingScreens(PL_ScreenRows& /*aRows*/)
{
}
