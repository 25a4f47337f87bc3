// libFuzzer target: any bytes as the credits text. Reads it the way the
// credits screen does (the byte-order mark, the UTF-16 units, the split at
// CR LF into at most the line table's room). Built only with -DTVN_FUZZ=ON
// (make fuzz).
#include "PL_CreditsScreenHandler.h"

#include "FuzzFiles.h"

#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	const std::string input = FuzzFolder() + "/credits.txt";
	if (!FuzzWriteInput(input, aData, aSize))
		return 0;
	std::vector<std::u16string> lines;
	if (PL_CreditsScreenHandler::ReadText(input.c_str(), lines) && lines.size() > PL_CreditsScreenHandler::MAX_LINES)
		std::abort();
	return 0;
}
