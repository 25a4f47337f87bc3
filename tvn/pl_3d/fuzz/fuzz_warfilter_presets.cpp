// libFuzzer target: the war filter's presets file over any bytes, then an
// area of each preset read and a frame's update of them. Built only with
// -DTVN_FUZZ=ON (make fuzz).
#include "TV3D_WarFilter.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	TV3D_WarFilter filter;
	filter.ReadPresets(reinterpret_cast<const char*>(aData), u32(aSize));
	const f32 origin[3] = {0.0f, 0.0f, 0.0f};
	for (s32 i = 0; i < filter.myPresets.Count() && i < 64; ++i)
		(void)filter.AddArea(origin, filter.myPresets[i].myName);
	filter.ReadBaseValues(nullptr);
	filter.Update(origin);
	return 0;
}
