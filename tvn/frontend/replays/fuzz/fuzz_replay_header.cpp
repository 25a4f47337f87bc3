// libFuzzer target: any bytes as a replay file in the replay list. Reads
// the header the way the list does (its first pages only) and makes the
// list line of it. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "PL_ReplayHeader.h"

#include "FuzzFiles.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	const std::string input = FuzzFolder() + "/input.tvndemo";
	if (!FuzzWriteInput(input, aData, aSize))
		return 0;
	PL_ReplayHeader header;
	if (header.Read(input.c_str()))
	{
		QC_Str<char16_t> line;
		header.FormatLine("input.tvndemo", line);
		(void)header.IsPlayable();
	}
	return 0;
}
