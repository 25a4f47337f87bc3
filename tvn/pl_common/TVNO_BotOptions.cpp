/*
 * Registers the four option fields by name and address, then lets LoadMembers replace their
 * defaults with saved values.
 */
#include "TVNO_BotOptions.h"

TVNO_BotOptions::TVNO_BotOptions(u32 anId)
	: PLCO_Persistent<TVNO_BotOptions>(anId)
	, myBotMode(BOT_MODE_NONE)
{
	AddMemoryMember("myBotMode", &myBotMode);
	AddMemoryMember("myAutoEvenTeamOptions", &myAutoEvenTeamOptions);
	AddMemoryMember("myPvsBOptions", &myPvsBOptions);
	AddMemoryMember("myAdvancedOptions", &myAdvancedOptions);
	LoadMembers();
}

TVNO_BotOptions::~TVNO_BotOptions()
{
}

TVNO_BotOptions& TVNO_BotOptions::operator=(const TVNO_BotOptions& aSource)
{
	if (&aSource != this)
	{
		// Only the option values are copied; the base class is not assigned, so the registration
		// stays with this object.
		myBotMode = aSource.myBotMode;
		myAutoEvenTeamOptions = aSource.myAutoEvenTeamOptions;
		myPvsBOptions = aSource.myPvsBOptions;
		myAdvancedOptions = aSource.myAdvancedOptions;
	}
	return *this;
}
