// libFuzzer target: any bytes as the favourite servers' file, read as the
// screen reads it, map cycles into a tracker of its own (the file is in the
// message framing; packets may be compressed). Built only with -DTVN_FUZZ=ON
// (make fuzz).
#include "TVNVORN_FavouriteServersFile.h"

#include "QN_WriteMessage.h"
#include "QVH_ServerTracker.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static QN_WriteMessage outgoing(4096);
	QVH_ServerTracker tracker(outgoing);
	std::vector<u32> keys;
	const u32 count = aSize > 0x100000 ? 0x100000 : u32(aSize);
	// The file's bytes as held after reading it: exactly its size.
	std::vector<u8> bytes(aData, aData + count);
	(void)TVNVORN_FavouriteServersFile::Read(bytes.data(), count, keys, &tracker);
	if (keys.size() > TVNVORN_FavouriteServersFile::MAX_FAVOURITES)
		__builtin_trap();
	return 0;
}
