// libFuzzer target: any bytes as the strategic map's options file, read as
// the state reads it; the grid size stays within 1..26 whatever it says.
// Built only with -DTVN_FUZZ=ON (make fuzz).
#include "PLP_MegaMapState.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	PLP_MegaMapState state(nullptr, nullptr, PLP_MegaMapState::Links());
	state.ReadOptionsText(std::string(reinterpret_cast<const char*>(aData), aSize));
	const s32 size = state.GetFilter(PLP_MegaMapState::FILTER_NUM_GRID_ELEMENTS);
	if (size < 1 || size > PLP_MegaMapState::MAX_GRID_ELEMENTS)
		__builtin_trap();
	(void)PLP_MegaMapGridReference(state, -1.0e30f, 1.0e30f, nullptr);
	return 0;
}
