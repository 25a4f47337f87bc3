// libFuzzer target: any bytes as the benchmark's "benchmarkshots" list (the
// frames to write as PNG). The list must come back sorted, without repeats,
// every entry 1 or more. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "PL_BenchmarkMode.h"

#include <algorithm>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	const std::string list(reinterpret_cast<const char*>(aData), aSize);
	const std::vector<s32> shots = PL_BenchmarkMode::ParseShotList(list.c_str());
	if (!std::is_sorted(shots.begin(), shots.end()) || std::adjacent_find(shots.begin(), shots.end()) != shots.end() ||
		std::any_of(shots.begin(), shots.end(), [](s32 aShot) { return aShot < 1; }))
		std::abort();
	return 0;
}
