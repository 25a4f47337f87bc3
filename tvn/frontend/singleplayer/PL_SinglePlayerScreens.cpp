#include "PL_SinglePlayerScreens.h"

#include "PL_ScreenRows.h"

void PL_AddSinglePlayerScreens(PL_ScreenRows& /*aRows*/)
{
}
