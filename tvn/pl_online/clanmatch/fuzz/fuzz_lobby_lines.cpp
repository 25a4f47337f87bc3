// libFuzzer target: any bytes (as UTF-16 units) as a line of the match
// lobby's room from another player: the HELLO and AFFIL readers take
// anything and never give more than the lobby's ids, and a typed line
// without its markers holds none. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "TVNVORN_MatchLobbyScreenHandler.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	std::u16string text;
	for (size_t at = 0; at + 1 < aSize; at += 2)
		text.push_back(char16_t(aData[at] | (aData[at + 1] << 8)));
	u32 value = 0;
	(void)TVNVORN_MatchLobbyScreenHandler::ReadHello(text, value);
	std::vector<u32> ids;
	(void)TVNVORN_MatchLobbyScreenHandler::ReadAffiliation(text, value, ids);
	if (ids.size() > TVNVORN_MatchLobbyScreenHandler::AFFILIATION_IDS)
		__builtin_trap();
	if (TVNVORN_MatchLobbyScreenHandler::RemoveMarkers(text).find(u"###LOBBY### ") != std::u16string::npos)
		__builtin_trap();
	return 0;
}
