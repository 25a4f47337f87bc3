// libFuzzer target: any bytes as a stored camera positions file, read line
// by line as the camera manager reads it (lines cut at 511 bytes).
// Built only with -DTVN_FUZZ=ON (make fuzz).
#include "PLP_CameraManager.h"

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	const std::string text(reinterpret_cast<const char*>(aData), aSize);
	size_t start = 0;
	while (start < text.size())
	{
		size_t end = text.find('\n', start);
		if (end == std::string::npos)
			end = text.size();
		const std::string line = text.substr(start, std::min<size_t>(end - start, 511));
		u32 slot = 0;
		f32 values[6];
		if (PLP_CameraManager::ParsePositionLine(line.c_str(), slot, values) && slot >= PLP_CameraManager::NUM_STORED_POSITIONS)
			__builtin_trap();
		start = end + 1;
	}
	return 0;
}
