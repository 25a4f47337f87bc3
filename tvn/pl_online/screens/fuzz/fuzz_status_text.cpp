// libFuzzer target: any bytes as the service status text the login screen
// downloads. Hands them to the screen in pieces as the HTTP requester does
// and reads them the way it shows them (at most 65,536 bytes held, UTF-16
// after FF FE or 8-bit, cut at a NUL, markup and control characters
// removed). Built only with -DTVN_FUZZ=ON (make fuzz).
#include "QG_Factory.h"
#include "QG_Manager.h"
#include "TVNVORN_TvNLoginScreenHandler.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static QG_Factory ourFactory;
	static QG_Manager ourManager(ourFactory);
	TVNVORN_TvNLoginScreenHandler screen(&ourManager, nullptr, nullptr);
	screen.StartStatusTextRequest();
	// The body in pieces of up to 1,000 bytes, twice over to pass the limit.
	for (int turn = 0; turn < 2; ++turn)
		for (size_t at = 0; at < aSize; at += 1000)
			if (!screen.ReceiveData(aData + at, s32(std::min<size_t>(1000, aSize - at)), -1))
				std::abort();
	screen.RequestComplete();
	if (screen.GetReceivedCount() > TVNVORN_TvNLoginScreenHandler::STATUS_BUFFER_SIZE
		|| screen.GetStatusText().size() > TVNVORN_TvNLoginScreenHandler::STATUS_BUFFER_SIZE)
		std::abort();
	for (char16_t unit : screen.GetStatusText())
		if (unit < 0x20)
			std::abort();
	return 0;
}
