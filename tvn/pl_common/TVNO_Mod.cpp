/*
 * Sets the base entry's identity and lets switching it succeed without work.
 */
#include "TVNO_Mod.h"

TVNO_Mod::TVNO_Mod()
	: myLocName(u"TVN")
	, myName("TVN")
	, myId(0)
	, myUserModFlag(false)
{
}

TVNO_Mod::~TVNO_Mod() = default;

bool TVNO_Mod::Activate()
{
	return true;
}

bool TVNO_Mod::Deactivate()
{
	return true;
}
