// libFuzzer target: any bytes as the last clan match file: the reader takes
// them or refuses them, and what it takes is written back to the same
// values. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "TVNVORN_LastClanMatch.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	if (aSize > TVNVORN_LastClanMatch::READ_CAPACITY)
		return 0;
	TVNVORN_LastClanMatch match;
	if (!TVNVORN_LastClanMatch::Parse(aData, u32(aSize), match))
		return 0;
	const std::vector<u8> bytes = match.ToBytes();
	TVNVORN_LastClanMatch again;
	if (!TVNVORN_LastClanMatch::Parse(bytes.data(), u32(bytes.size()), again) || again.myServerId != match.myServerId
		|| again.myPassword != match.myPassword || again.myProfileId != match.myProfileId || again.myClanId != match.myClanId
		|| again.myTime != match.myTime)
		__builtin_trap();
	return 0;
}
