// PLVORN_ClientReports: the two reports the session sends the service as
// client metrics: the crash report of the previous run (built from its crash
// log, context 5) and the weekly system report (context 2, with its time
// stamp in context 0). These functions only build the records; the session
// sends them through QVH_Messaging::UpdateClientMetrics.
//
// The crash report's 32 records: "boomId" (the lines' chained LCG hash,
// "%u"), "build", "line01" .. "line30" in the order the crash log's lines
// come; the entry after the last line is "hardware1" and the one after that
// "hardware2", each only when the 32 records still have room for it. A path
// rooted at a drive ("X:\...") or at "/" before the first blank of a line is
// cut to its last component, so that no user name leaves the machine.
//
// Any thread; no state of its own.
#pragma once

#include "QC_Types.h"
#include "QVH_ClientMetric.h"

#include <string>
#include <vector>

class PLVORN_ClientReports
{
public:
	static constexpr u32 CRASH_ENTRY_COUNT = 32;
	static constexpr u32 CRASH_LINE_LENGTH = 2048;
	static constexpr u32 CRASH_VALUE_LENGTH = 95;
	// A system report is sent at most once in this many seconds.
	static constexpr u64 SYSTEM_REPORT_SECONDS = 604800;
	static constexpr u8 CONTEXT_TIME = 0;
	static constexpr u8 CONTEXT_LOGIN = 1;
	static constexpr u8 CONTEXT_SYSTEM = 2;
	static constexpr u8 CONTEXT_CRASH = 5;

	// What the crash report's hardware lines tell.
	struct Hardware
	{
		std::string myAdapterName;
		u32 myVideoMemoryMb = 0;
		// "%d.%d.%d.%d"
		std::string myVersion;
		// ", DX10", ", DX9" or empty (no renderer).
		std::string myRendererSuffix;
		u64 myTotalPhysicalBytes = 0;
		u64 myTotalVirtualBytes = 0;
		std::string myOperatingSystem;
	};

	struct CrashReport
	{
		QVH_ClientMetric myEntries[CRASH_ENTRY_COUNT];
		// Entries given a value from the log's lines and the hardware.
		u32 myFilledCount = 0;
		u32 myHash = 0;
		// Whether the report is worth sending (more than two entries filled).
		bool mySendFlag = false;
	};

	// Reads the crash log aPath into aReportOut; false when it does not open
	// or is empty (nothing to send). The file is left in place.
	[[nodiscard]] static bool BuildCrashReport(const char* aPath, const Hardware& aHardware, CrashReport& aReportOut);
	// The part of aLine a crash report keeps: a drive- or "/"-rooted path
	// before the first blank cut behind its last separator.
	static std::string CutUserPath(const std::string& aLine);

	// Whether the stored metrics (the answer for the time context) call for
	// a new system report at aNowSeconds (seconds since 1970): unless a
	// "#qvh_time" lies at most a week before now, or after now.
	static bool IsSystemReportDue(const QVH_ClientMetric* aMetrics, u32 aCount, u64 aNowSeconds);
	// The fourteen system records, in their order.
	static std::vector<QVH_ClientMetric> BuildSystemMetrics();
	// The present processor features, each followed by a blank, in the
	// report's order.
	static std::string GetProcessorCaps();
};
