// Runs one crash or fatal-error scenario in a process of its own, for the
// crash tests: qc_crash_helper <scenario> <user folder>. The user folder
// gets the crash reports and the debug log "Debug/tvn_helper_debug.txt";
// the crash callback leaves the file "callback-ran" in it.
#include "QC_Assert.h"
#include "QC_Crash.h"
#include "QC_Debug.h"
#include "QC_Fatal.h"
#include "QC_Memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
	std::string ourFolder;
	// Read through volatile, so that the compiler cannot see the zeros.
	volatile std::uintptr_t ourZeroAddress = 0;
	volatile s32 ourZero = 0;
	volatile s32 ourSink = 1;
	// Filled in main, so that the callback need not build a string or allocate during a crash.
	char ourCallbackMarker[1024];

	void LeaveCallbackMarker()
	{
		// Calls open and close directly, as POSIX allows both in a signal handler, unlike buffered
		// streams.
		int file = open(ourCallbackMarker, O_WRONLY | O_CREAT | O_TRUNC, 0644);
		if (file >= 0)
			close(file);
	}

	// The crashes are made on purpose: the undefined-behaviour checks of a
	// sanitized build would stop the process before the signal comes.
	__attribute__((noinline, no_sanitize("undefined"))) void CrashHelperWritesToAddressZero()
	{
		*reinterpret_cast<volatile s32*>(ourZeroAddress) = 1;
		asm volatile("" ::: "memory");
	}

	__attribute__((noinline)) void CrashHelperCallsTheCrash()
	{
		CrashHelperWritesToAddressZero();
		// A statement after the call keeps it from becoming a tail call, so this function stays
		// visible as a frame of its own in the stack.
		asm volatile("" ::: "memory");
	}

	__attribute__((noinline, no_sanitize("undefined"))) s32 CrashHelperReadsAddressZero()
	{
		return *reinterpret_cast<volatile s32*>(ourZeroAddress);
	}

	__attribute__((noinline, no_sanitize("undefined"))) s32 CrashHelperDividesByZero()
	{
		// Both operands are volatile, so the division is really carried out; on x86 it raises
		// SIGFPE.
		return ourSink / ourZero;
	}

	__attribute__((noinline)) s32 CrashHelperRecursesForever(s32 aDepth)
	{
		// Makes each frame at least 512 bytes large, so the stack runs out after fewer calls.
		volatile char pad[512];
		pad[0] = char(aDepth);
		// The volatile zero hides that the recursion has no end, and the addition after the call
		// keeps it from being turned into a loop.
		s32 result = ourZero == 0 ? CrashHelperRecursesForever(aDepth + 1) : 0;
		return result + pad[0];
	}

	__attribute__((noinline)) void CrashHelperAsserts()
	{
		QC_Assert("helper.cpp", 10, "first");
		QC_Assert("helper.cpp", 20, "second");
		asm volatile("" ::: "memory");
	}

	void ShowBoxOnStandardOutput(const char* aTitle, const char* aText)
	{
		std::printf("box: %s|%s\n", aTitle, aText);
		// Output to a pipe is buffered; flushing hands the line over even if the process then ends
		// abruptly.
		std::fflush(stdout);
	}

	void AllowCoreDumps()
	{
		rlimit limit;
		if (getrlimit(RLIMIT_CORE, &limit) == 0)
		{
			// Raising the soft limit up to the hard one needs no privilege. A hard limit of 0
			// still means no core file.
			limit.rlim_cur = limit.rlim_max;
			setrlimit(RLIMIT_CORE, &limit);
		}
	}

	void StartLogging()
	{
		// The result is not checked, since the folder may exist already.
		mkdir((ourFolder + "/Debug").c_str(), 0755);
		if (!QC_Debug::Init((ourFolder + "/Debug/tvn_helper_debug.txt").c_str()))
			std::exit(3);
	}
}

int main(int aArgCount, char** aArgs)
{
	// Exit code 2 means wrong usage and 3 a failed setup; scenarios meant to run to their end
	// return 0.
	if (aArgCount != 3)
		return 2;
	std::string scenario = aArgs[1];
	ourFolder = aArgs[2];
	std::snprintf(ourCallbackMarker, sizeof(ourCallbackMarker), "%s/callback-ran", ourFolder.c_str());
	QC_SetCrashCallback(LeaveCallbackMarker);
	// The scenario "no-crash-log" crashes just like "write-null" but without a crash folder.
	if (scenario != "no-crash-log" && !QC_SetCrashFolder(ourFolder.c_str()))
		return 3;

	if (scenario == "write-null" || scenario == "no-crash-log")
	{
		StartLogging();
		CrashHelperCallsTheCrash();
	}
	else if (scenario == "read-null")
		ourSink = CrashHelperReadsAddressZero();
	else if (scenario == "divide")
		ourSink = CrashHelperDividesByZero();
	else if (scenario == "abort")
		std::abort();
	else if (scenario == "trap")
		__builtin_trap();
	else if (scenario == "stack-overflow")
		ourSink = CrashHelperRecursesForever(0);
	else if (scenario == "crash-in-callback")
	{
		// Replaces the marker callback, so a second crash happens while the first is being
		// handled.
		QC_SetCrashCallback([] { CrashHelperWritesToAddressZero(); });
		CrashHelperCallsTheCrash();
	}
	else if (scenario == "unique-names")
	{
		QC_SetUniqueDumpNamesFlag(true);
		CrashHelperCallsTheCrash();
	}
	else if (scenario == "core-report" || scenario == "core-noboom")
	{
		AllowCoreDumps();
		QC_SetFaultReporterDisabledFlag(false);
		// The only difference between the two core scenarios.
		QC_SetNoCrashBoxFlag(scenario == "core-noboom");
		CrashHelperCallsTheCrash();
	}
	else if (scenario == "assert")
	{
		StartLogging();
		QC_SetCrashLogHeader("Helper crash log");
		CrashHelperAsserts();
		QC_Debug::Shutdown();
		return 0;
	}
	else if (scenario == "fatal-noboom" || scenario == "fatal-hook" || scenario == "fatal-output")
	{
		StartLogging();
		QC_SetNoCrashBoxFlag(scenario == "fatal-noboom");
		if (scenario == "fatal-hook")
			QC_SetFatalErrorBoxHook(ShowBoxOnStandardOutput);
		QC_FatalError("Disk %s failed", "D:");
		// Reached because the fatal error returns here; the flag goes to standard output, where
		// the parent process can read it.
		std::printf("crashing flag %d\n", QC_FatalErrorFlag.load() ? 1 : 0);
		QC_Debug::Shutdown();
		return 0;
	}
	else if (scenario == "out-of-memory")
		QC_OutOfMemory();
	// Reached by an unknown scenario, or when a crash did not end the process.
	return 4;
}
