#include "PL_MultiplayerScreens.h"

#include "PL_ScreenRows.h"

void PL_AddMultiplayerScreens(PL_ScreenRows& /*aRows*/)
{
}
