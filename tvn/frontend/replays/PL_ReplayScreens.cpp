#include "PL_ReplayScreens.h"

#include "PL_ScreenRows.h"

void PL_AddReplayScreens(PL_ScreenRows& /*aRows*/)
{
}
