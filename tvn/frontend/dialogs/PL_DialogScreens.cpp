#include "PL_DialogScreens.h"

#include "PL_ScreenRows.h"

void PL_AddDialogScreens(PL_ScreenRows& /*aRows*/)
{
}
