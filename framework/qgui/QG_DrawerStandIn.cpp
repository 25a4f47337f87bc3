/*
 * Holds the process-wide drawer; a creator that returns null leaves it unset, so a later Create
 * tries again.
 */
#include "QG_DrawerStandIn.h"

QG_DrawerStandIn* QG_DrawerStandIn::ourInstance = nullptr;
QG_DrawerStandIn::Creator QG_DrawerStandIn::ourCreator = nullptr;

QG_DrawerStandIn* QG_DrawerStandIn::Create(const char* aSkinFile)
{
	if (ourInstance)
		return ourInstance;
	if (!ourCreator)
		return nullptr;
	ourInstance = ourCreator(aSkinFile);
	return ourInstance;
}
