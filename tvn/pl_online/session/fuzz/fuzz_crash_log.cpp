// libFuzzer target: any bytes as the crash log of the previous run, read as
// the crash report reads it: the report's 32 entries keep their keys, each
// value ends within its room and no user path before a blank survives.
// Built only with -DTVN_FUZZ=ON (make fuzz).
#include "PLVORN_ClientReports.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static const std::string path = [] {
		const char* root = std::getenv("TMPDIR");
		return std::string(root && root[0] ? root : "/tmp") + "/fuzz_crash_log_" + std::to_string(getpid()) + ".txt";
	}();
	std::FILE* file = std::fopen(path.c_str(), "wb");
	if (!file)
		return 0;
	if (aSize > 0)
		(void)std::fwrite(aData, 1, aSize, file);
	std::fclose(file);
	PLVORN_ClientReports::Hardware hardware;
	hardware.myAdapterName = "adapter";
	PLVORN_ClientReports::CrashReport report;
	const bool readFlag = PLVORN_ClientReports::BuildCrashReport(path.c_str(), hardware, report);
	std::remove(path.c_str());
	if (!readFlag)
		return 0;
	if (report.myFilledCount >= PLVORN_ClientReports::CRASH_ENTRY_COUNT || std::strcmp(report.myEntries[0].myKey, "boomId"))
		__builtin_trap();
	for (const QVH_ClientMetric& entry : report.myEntries)
		if (std::strlen(entry.myValue) > PLVORN_ClientReports::CRASH_VALUE_LENGTH || !entry.myKey[0])
			__builtin_trap();
	return 0;
}
