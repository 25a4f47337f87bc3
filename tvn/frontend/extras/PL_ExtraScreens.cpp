#include "PL_ExtraScreens.h"

#include "PL_CreditsScreenHandler.h"
#include "PL_PythonDebugHandler.h"
#include "PL_ScreenRows.h"
#include "TVN_WirelessHandler.h"

void PL_AddExtraScreens(PL_ScreenRows& aRows)
{
	// The script debug screen is the set's first member.
	aRows.Add<PL_PythonDebugHandler>(0);
	aRows.Add<TVN_WirelessHandler>(33);
	aRows.Add<PL_CreditsScreenHandler>(34);
}
