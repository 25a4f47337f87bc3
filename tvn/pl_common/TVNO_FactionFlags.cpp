/*
 * Indexes a fixed table by the faction's distance from FIRST, so the entries must follow the id
 * order.
 */
#include "TVNO_FactionFlags.h"

#include "PLCO_FactionNames.h"

const char* TVNO_FactionFlags::GetPicture(u32 aFaction)
{
	static const char* const ourPictures[] = {
		"gui/online/flag_us.tga", "gui/online/flag_nato.tga", "gui/online/flag_ussr.tga"};
	return PLCO_FactionNames::IsKnown(aFaction) ? ourPictures[aFaction - PLCO_FactionNames::FIRST] : nullptr;
}
