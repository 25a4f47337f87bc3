// libFuzzer target: any bytes as the game options file. Loads them over the
// defaults, saves the result and loads that again. Built only with
// -DTVN_FUZZ=ON (make fuzz).
#include "PLCO_GameOptions.h"

#include "FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	PLCO_GameOptions* options = FuzzLoadSaveLoad<PLCO_GameOptions>(aData, aSize, "options.txt");
	if (options)
	{
		(void)options->GetQualityLevel();
		(void)options->GetScoreGrade();
	}
	delete options;
	return 0;
}
