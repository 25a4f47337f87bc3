// libFuzzer target: the default graphics table ("tvn_default_gfx.txt"). The
// first two bytes choose the vendor and the card looked up (vendors of the
// shipped table, or any); the other bytes are the table's text. Built only
// with -DTVN_FUZZ=ON (make fuzz).
#include "PL3D_DefaultGfxTable.h"

#include "PLCO_GameOptions.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	if (aSize < 2)
		return 0;
	static const u32 vendors[] = {0x10005, 0x10de, 0x1002, 0x8086, 0xFFFFFFFFu, 0};
	const u32 vendor = vendors[aData[0] % 6];
	const u32 device = u32(aData[1]) * 0x11;
	PLCO_GameOptions options;
	(void)PL3D_ApplyDefaultGfxTable(reinterpret_cast<const char*>(aData + 2), aSize - 2, vendor, device, options);
	return 0;
}
