// libFuzzer target: any bytes as the banner cache's history file, read as
// the banner manager reads it at its start. Every entry taken has a name
// made from its id (16 hex digits and ".dds"), no two share an id, and the
// count stays within the manager's bound. Built only with -DTVN_FUZZ=ON
// (make fuzz).
#include "TVNVORN_BannerManager.h"

#include <cstdlib>
#include <set>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	const std::vector<TVNVORN_BannerManager::Entry> entries = TVNVORN_BannerManager::ReadHistory(aData, aSize);
	if (entries.size() > TVNVORN_BannerManager::MAX_ENTRIES)
		std::abort();
	std::set<u64> ids;
	for (const TVNVORN_BannerManager::Entry& entry : entries)
	{
		if (!ids.insert(entry.myBannerId).second || TVNVORN_BannerManager::FileNameOf(entry.myBannerId).size() != 20
			|| !entry.myAddress.IsEmpty() || entry.myCachedFlag)
			std::abort();
	}
	return 0;
}
