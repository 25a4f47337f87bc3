// libFuzzer target: any bytes as a compiled presentation data file
// ("movie.ice" in the fuzz folder, the working folder while it runs). The
// movie player reads its member "Demo" and fires every event of every page
// over a window wider than any page: the events' parameters are parsed and
// applied to the player's own state (no renderer, GUI drawer or sound
// engine exists here). Built only with -DTVN_FUZZ=ON (make fuzz).
#include "TV3D_RAdeziPlayer.h"

#include "FuzzFiles.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	FuzzWorkingFolder folder;
	if (!folder.IsChanged() || !FuzzWriteInput(FuzzFolder() + "/movie.ice", aData, aSize))
		return 0;
	TV3D_RAdeziPlayer player;
	if (!player.ReadPresentation("movie.ice", "Demo"))
		return 0;
	const size_t pages = player.GetPresentation()->myPages.size();
	for (size_t page = 0; page < pages && player.GetPresentation(); ++page)
		player.CheckEvents(s32(page), -1.0e30f, 1.0e30f);
	player.Unload();
	return 0;
}
