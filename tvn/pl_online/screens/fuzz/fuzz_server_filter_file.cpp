// libFuzzer target: any bytes as the server list's filter file, read as the
// screen reads it. Settings taken must be ones the combos can show. Built
// only with -DTVN_FUZZ=ON (make fuzz).
#include "TVNVORN_ServerFilterFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	TVNVORN_ServerListFilter::Settings settings;
	const u32 count = aSize > 0x100000 ? 0x100000 : u32(aSize);
	if (TVNVORN_ServerFilterFile::Read(aData, count, settings) == TVNVORN_ServerFilterFile::LOADED)
	{
		for (u32 combo = 0; combo < TVNVORN_ServerListFilter::COMBO_COUNT; ++combo)
			if (settings.myCombos[combo] >= TVNVORN_ServerListFilter::ourComboItemCounts[combo])
				__builtin_trap();
		for (const std::u16string& text : settings.myTexts)
			if (text.size() > TVNVORN_ServerFilterFile::TEXT_LIMIT)
				__builtin_trap();
	}
	return 0;
}
