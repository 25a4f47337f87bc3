/*
 * Keeps one process-wide pointer to the default settings file, which Set stores and Release
 * deletes.
 */
#include "PLCO_DefaultSettings.h"

#include "Ice.h"

namespace
{
	Ice* ourDefaultSettings = nullptr;
}

const Ice* PLCO_DefaultSettings::Get()
{
	return ourDefaultSettings;
}

void PLCO_DefaultSettings::Set(Ice* aRoot)
{
	ourDefaultSettings = aRoot;
}

void PLCO_DefaultSettings::Release()
{
	Ice::DeleteOwned(&ourDefaultSettings);
}
