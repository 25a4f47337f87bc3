// libFuzzer target: a model template's named text entry. The first byte
// chooses the entry's name (a wreck part, a versioned wreck part, an add-on
// position, a slot or none); the other bytes are its text, without a
// terminator. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "PL3D_PropEntries.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	if (aSize == 0)
		return 0;
	static const char* const names[] = {"WreckFx1", "WreckFxV2_1", "Positions_a", "Slots1", "Other"};
	PL3D_PartEntry entry;
	(void)PL3D_PartEntry::Parse(names[aData[0] % 5], aData + 1, u32(aSize - 1), entry);
	return 0;
}
