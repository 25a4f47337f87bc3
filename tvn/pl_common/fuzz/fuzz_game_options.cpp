// libFuzzer target: any bytes as the game options file. Loads them over the
// defaults, saves the result and loads that again. Built only with
// -DTVN_FUZZ=ON (make fuzz).
#include "PLCO_GameOptions.h"

#include "FuzzFiles.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	const std::string input = FuzzFolder() + "/options.txt";
	if (!FuzzWriteInput(input, aData, aSize))
		return 0;

	PLCO_GameOptions options;
	if (!options.Load(input.c_str()))
		return 0;
	(void)options.GetQualityLevel();
	(void)options.GetScoreGrade();
	const std::string copy = FuzzFolder() + "/options_copy.txt";
	PLCO_GameOptions again;
	if (options.Save(copy.c_str()) && !again.Load(copy.c_str()))
		std::abort();
	return 0;
}
