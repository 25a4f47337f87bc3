// libFuzzer target: the watermesh file's reader over any bytes, without a
// renderer (no device buffers). Built only with -DTVN_FUZZ=ON (make fuzz).
#include "TV3D_Water.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	TV3D_Water water;
	(void)water.LoadWaterMeshText(reinterpret_cast<const char*>(aData), u32(aSize));
	return 0;
}
