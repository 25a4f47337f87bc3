// libFuzzer target: the capability override file parser over any bytes,
// for a vendor id taken from the input so that blocks get applied.
#include "QR_RenderCaps.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	u32 vendor = 0x10de;
	if (aSize >= 4)
	{
		std::memcpy(&vendor, aData, 4);
		vendor &= 0xffff;
	}
	QR_DeviceCaps caps;
	(void)QR_ParseCapsOverrides(reinterpret_cast<const char*>(aData), aSize, vendor, caps, 0x0193,
		0x0006000e000b0010ull);
	return 0;
}
