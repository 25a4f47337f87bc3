// libFuzzer target: any bytes as the localisation table (".loc") of a
// compiled data file. Loads them and reads every text. Built only with
// -DTVN_FUZZ=ON (make fuzz).
#include "IceLocDecoder.h"

#include "FuzzFiles.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	if (!FuzzWriteInput(FuzzFolder() + "/input.loc", aData, aSize))
		return 0;

	IceLocDecoder table;
	if (IceLocDecoder::Load(table, (FuzzFolder() + "/input.ice").c_str()))
	{
		volatile char16_t sum = 0;
		for (u32 i = 0; i <= table.GetCount(); ++i)
		{
			const char16_t* text = table.GetText(i);
			while (text && *text)
				sum = char16_t(sum + *text++);
		}
	}
	return 0;
}
