/*
 * Looks names up by index minus FIRST; 2 gives "NATO".
 */
#include "PLCO_FactionNames.h"

const char16_t* PLCO_FactionNames::GetName(u32 aFaction)
{
	static const char16_t* const ourNames[] = {u"US", u"NATO", u"USSR"};
	return IsKnown(aFaction) ? ourNames[aFaction - FIRST] : nullptr;
}
