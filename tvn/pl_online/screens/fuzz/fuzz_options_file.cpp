// libFuzzer target: any bytes as the online options file ("options.qvh"),
// read as the options page reads it, with type tags on and off. Whatever is
// taken leaves the record in range: at most the file's own bound of
// disliked maps, a slider in 0..1, a rank balance of 0, 1 or 2 and a
// terminated server name. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "QN_Message.h"
#include "QVH_OnlineOptions.h"
#include "TVNVORN_OnlineOptionsFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	if (aSize > (1u << 20))
		return 0;
	for (const bool typeCheckedFlag : {false, true})
	{
		QN_Message::SetTypeChecking(typeCheckedFlag);
		QVH_OnlineOptions options;
		(void)TVNVORN_OnlineOptionsFile::Read(aData, u32(aSize), options);
		if (u32(options.myDislikedMaps.Count()) > TVNVORN_OnlineOptionsFile::MAX_DISLIKED_MAPS
			|| !(options.myPreferenceSlider >= 0 && options.myPreferenceSlider <= 1) || options.myRankBalance > 2
			|| options.myLastServerName[QVH_OnlineOptions::SERVER_NAME_LENGTH] != 0)
			std::abort();
	}
	return 0;
}
