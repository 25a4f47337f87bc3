#include "PLCO_DefaultSettings.h"

namespace
{
	const Ice* ourDefaultSettings = nullptr;
}

const Ice* PLCO_DefaultSettings::Get()
{
	return ourDefaultSettings;
}

void PLCO_DefaultSettings::Set(const Ice* aRoot)
{
	ourDefaultSettings = aRoot;
}
