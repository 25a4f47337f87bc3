#include "PL_MenuScreens.h"

#include "PL_ScreenRows.h"

void PL_AddMenuScreens(PL_ScreenRows& /*aRows*/)
{
}
