// libFuzzer target: any bytes as a LAN discovery datagram received by the
// browser. What reaches the browser's client holds at most 16 players.
// Built only with -DTVN_FUZZ=ON (make fuzz).
#include "PLR_GameFinder.h"

namespace
{
	class Client : public PLR_GameFinder::Client
	{
	public:
		bool TakeResponse(const PLR_GameFinder::Response& aResponse) override
		{
			if (aResponse.myPlayers.size() > PLR_GameFinder::ourMaxPlayers)
				__builtin_trap();
			return true;
		}
	};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	Client client;
	PLR_LANGameFinder finder(&client);
	(void)finder.HandleDatagram(aData, u32(aSize > 4096 ? 4096 : aSize));
	return 0;
}
