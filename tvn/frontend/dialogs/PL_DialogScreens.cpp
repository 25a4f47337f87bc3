/*
 * Adds one row for each of four dialog handlers; no handler is made here, since a row only stores
 * a maker and its order number.
 */
#include "PL_DialogScreens.h"

#include "PL_DisconnectedHandler.h"
#include "PL_EndSplashScreenHandler.h"
#include "PL_ErrorMessageHandler.h"
#include "PL_JoinPasswordMPScreenHandler.h"
#include "PL_ScreenRows.h"

void PL_AddDialogScreens(PL_ScreenRows& aRows)
{
	aRows.Add<PL_EndSplashScreenHandler>(12);
	aRows.Add<PL_DisconnectedHandler>(30);
	aRows.Add<PL_JoinPasswordMPScreenHandler>(31);
	aRows.Add<PL_ErrorMessageHandler>(35);
}
