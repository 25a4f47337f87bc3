/*
 * Runs a helper program that crashes in a chosen way and inspects what it leaves behind: the crash
 * log, the debug log, the dump and a marker file from its callback. The crash has to happen in
 * another process because it ends in a fatal signal. Each run gets its own temporary folder, so
 * the files found there belong to that run. RunCrashHelper returns the exit status, process id and
 * error output, which the tests compare with the files.
 */
#include "QC_Crash.h"

#include "CrashHelperRun.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sys/resource.h>

namespace
{
	u32 CountOf(const std::string& aText, const std::string& aWord)
	{
		u32 count = 0;
		// Resumes one character after each match, so overlapping matches count too.
		for (std::size_t at = aText.find(aWord); at != std::string::npos; at = aText.find(aWord, at + 1))
			++count;
		return count;
	}

	template <typename T>
	T ReadAt(const std::string& aBytes, std::size_t aOffset)
	{
		T value{};
		// A read that would pass the end gives zero instead. The bytes are copied because an
		// offset into the string need not be aligned for T.
		if (aOffset + sizeof(T) <= aBytes.size())
			std::memcpy(&value, aBytes.data() + aOffset, sizeof(T));
		return value;
	}

	std::string Today()
	{
		char text[16];
		std::time_t now = std::time(nullptr);
		std::strftime(text, sizeof(text), "%Y%m%d", std::localtime(&now));
		return text;
	}
}

TEST(QC_Crash, ACrashLeavesItsReportWithNamedFramesInTheCrashLog)
{
	TestTempFolder folder;
	CrashHelperRun run = RunCrashHelper("write-null", folder);
	ASSERT_TRUE(run.KilledBy(SIGSEGV)) << run.myStatus << run.myErr;
	EXPECT_FALSE(run.DumpedCore()) << "the fault reporter is off until the application enables it";

	std::string crashLog = TestTempFolder::Read(folder.File("Debug/boom.txt"));
	// rfind with position 0 can match only at the very start, so this tests a prefix.
	EXPECT_EQ(crashLog.rfind("Built by ", 0), 0u) << crashLog;
	// The expression starts at the full stop that ends the first line. The frames run from the
	// innermost outwards: the function that faults, its caller, then main.
	std::regex report("\\.\r\nAccess violation writing to 0x00000000 at 0x[0-9a-f]{8,}\r\n\r\n"
					  "Virtual mem: [0-9]+/[0-9]+ MB, Physical mem: [0-9]+/[0-9]+ MB\r\n\r\n"
					  "Minidump: [^\r]*/Debug/crashdump\\.dmp\r\n\r\n"
					  "[^\r]*QC_CrashHelper\\.cpp \\([0-9]+\\): [^\r]*CrashHelperWritesToAddressZero\\(\\)[^\r]*\r\n"
					  "[^\r]*QC_CrashHelper\\.cpp \\([0-9]+\\): [^\r]*CrashHelperCallsTheCrash\\(\\)\r\n"
					  "[^\r]*QC_CrashHelper\\.cpp \\([0-9]+\\): main\r\n");
	EXPECT_TRUE(std::regex_search(crashLog, report)) << crashLog;
	EXPECT_EQ(CountOf(crashLog, "\n"), CountOf(crashLog, "\r\n")) << "every line ends with CR LF";

	std::string debugLog = TestTempFolder::Read(folder.File("Debug/tvn_helper_debug.txt"));
	// The code is the signal number in hexadecimal: SIGSEGV is 11, or b.
	EXPECT_NE(debugLog.find("] Unhandled exception! (code b)"), std::string::npos) << debugLog;
	EXPECT_NE(debugLog.find("QC_UnhandledExceptionFilter(): Error \r\n\r\nBOOOOOOM!\r\n\r\nAccess violation writing to"),
		std::string::npos)
		<< debugLog;
	// The copy equals the complete log, so nothing may be added to the debug log once the copy is
	// made.
	EXPECT_EQ(TestTempFolder::Read(folder.File("Debug/CRASHLOG_tvn_helper_debug.txt")), debugLog);
	EXPECT_TRUE(std::filesystem::exists(folder.File("callback-ran")));
}

TEST(QC_Crash, EachKindOfCrashIsNamedInTheReport)
{
	struct Case
	{
		const char* myScenario;
		int mySignal;
		const char* myReportStart;
		const char* myFunction;
	};
	// Reading address zero and overflowing the stack both raise SIGSEGV, so the report has to tell
	// them apart by more than the signal.
	const Case cases[] = {
		{"read-null", SIGSEGV, "Access violation reading from 0x00000000 at 0x", "CrashHelperReadsAddressZero"},
		{"divide", SIGFPE, "Integer divide by zero at 0x", "CrashHelperDividesByZero"},
		{"trap", SIGILL, "Illegal instruction at 0x", "main"},
		{"abort", SIGABRT, "Abort at 0x", "main"},
		{"stack-overflow", SIGSEGV, "Stack overflow at 0x", "CrashHelperRecursesForever"},
	};
	for (const Case& c : cases)
	{
		TestTempFolder folder;
		CrashHelperRun run = RunCrashHelper(c.myScenario, folder);
		EXPECT_TRUE(run.KilledBy(c.mySignal)) << c.myScenario << " " << run.myStatus;
		std::string crashLog = TestTempFolder::Read(folder.File("Debug/boom.txt"));
		// The report begins behind the first full stop with a line end; the 3 skips those three
		// characters.
		std::size_t reportAt = crashLog.find(".\r\n") + 3;
		EXPECT_EQ(crashLog.compare(reportAt, std::strlen(c.myReportStart), c.myReportStart), 0) << crashLog;
		EXPECT_NE(crashLog.find(c.myFunction, reportAt), std::string::npos) << crashLog;
		EXPECT_TRUE(std::filesystem::exists(folder.File("callback-ran"))) << c.myScenario;
	}
}

TEST(QC_Crash, TheDumpHoldsTheFaultRegistersModulesAndStack)
{
	TestTempFolder folder;
	CrashHelperRun run = RunCrashHelper("write-null", folder);
	ASSERT_TRUE(run.KilledBy(SIGSEGV));
	std::string dump = TestTempFolder::Read(folder.File("Debug/crashdump.dmp"));
	ASSERT_GE(dump.size(), 32u);
	EXPECT_EQ(dump.substr(0, 8), "TVNDUMP1");
	EXPECT_EQ(ReadAt<u32>(dump, 8), 1u);
	EXPECT_EQ(ReadAt<u32>(dump, 16), u32(run.myProcessId));
	EXPECT_EQ(ReadAt<u32>(dump, 24), u32(SIGSEGV));

	u32 records = ReadAt<u32>(dump, 12);
	// The header takes 32 bytes, with the record count at offset 12. Each record then has 16 bytes
	// of its own, the type at 0 and the payload size at 8, followed by the payload.
	std::size_t at = 32;
	u64 stackPointer = 0;
	bool stackFoundFlag = false;
	std::string modules;
	for (u32 i = 0; i < records; ++i)
	{
		ASSERT_LE(at + 16, dump.size()) << "record " << i;
		u32 type = ReadAt<u32>(dump, at);
		u64 size = ReadAt<u64>(dump, at + 8);
		std::size_t payload = at + 16;
		// Checked before the payload is used, so that a wrong size ends the test here and not in a
		// misleading comparison further down.
		ASSERT_LE(payload + size, dump.size()) << "record " << i;
		if (type == 1)
		{
			ASSERT_EQ(size, 32u);
			EXPECT_EQ(ReadAt<u64>(dump, payload), 0u) << "the fault address";
			EXPECT_NE(ReadAt<u64>(dump, payload + 8), 0u) << "the instruction";
			// Kept for the type 4 records, which are compared with it; the fault record must
			// therefore come before them.
			stackPointer = ReadAt<u64>(dump, payload + 16);
			EXPECT_NE(ReadAt<u64>(dump, payload + 24) & 2, 0u) << "a write";
		}
		else if (type == 2)
			EXPECT_EQ(size, 23u * 8u);
		else if (type == 3)
			modules = dump.substr(payload, size);
		else if (type == 4)
		{
			// The payload starts with an 8-byte address and the saved memory follows, so the range
			// covers size - 8 bytes. There may be several such records, and one holding the stack
			// pointer is enough.
			u64 start = ReadAt<u64>(dump, payload);
			stackFoundFlag = stackFoundFlag || (start <= stackPointer && stackPointer < start + size - 8);
		}
		at = payload + size;
	}
	// Ending exactly at the file size shows that the record count and the sizes agree, with no
	// bytes left over.
	EXPECT_EQ(at, dump.size()) << "the records fill the file";
	EXPECT_NE(modules.find("/qc_crash_helper\n"), std::string::npos) << modules;
	EXPECT_TRUE(stackFoundFlag) << "the stack at the crash is saved";
}

TEST(QC_Crash, ACrashInsideTheReportEndsTheProcessWithoutASecondReport)
{
	TestTempFolder folder;
	CrashHelperRun run = RunCrashHelper("crash-in-callback", folder);
	EXPECT_TRUE(run.KilledBy(SIGSEGV)) << run.myStatus;
	std::string crashLog = TestTempFolder::Read(folder.File("Debug/boom.txt"));
	// The second fault happens while the first is being reported. A handler that entered itself
	// again would write the phrase twice or never end.
	EXPECT_EQ(CountOf(crashLog, "Access violation"), 1u) << crashLog;
}

TEST(QC_Crash, WithoutACrashLogNameOnlyTheDumpIsWrittenInTheWorkingFolder)
{
	TestTempFolder folder;
	CrashHelperRun run = RunCrashHelper("no-crash-log", folder);
	EXPECT_TRUE(run.KilledBy(SIGSEGV));
	// The dump goes to "debug" and the log to "Debug", which are two folders on a case-sensitive
	// file system.
	EXPECT_TRUE(std::filesystem::exists(folder.File("debug/crashdump.dmp")));
	for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path()))
		EXPECT_NE(entry.path().filename(), "boom.txt");
	EXPECT_NE(TestTempFolder::Read(folder.File("Debug/tvn_helper_debug.txt")).find("BOOOOOOM!"), std::string::npos);
}

TEST(QC_Crash, UniqueDumpNamesCarryDateTimeProcessAndThread)
{
	TestTempFolder folder;
	// The day is taken before and after the run, since midnight may pass while the helper is
	// running.
	std::string dayBefore = Today();
	CrashHelperRun run = RunCrashHelper("unique-names", folder);
	std::string dayAfter = Today();
	ASSERT_TRUE(run.KilledBy(SIGSEGV));
	std::string crashLog = TestTempFolder::Read(folder.File("Debug/boom.txt"));
	std::smatch match;
	ASSERT_TRUE(std::regex_search(crashLog, match, std::regex("Minidump: ([^\r]*/Debug/crash-([0-9]{8})-[0-9]{6}-([0-9]+)-([0-9]+)\\.dmp)")))
		<< crashLog;
	EXPECT_TRUE(match[2] == dayBefore || match[2] == dayAfter) << match[2];
	EXPECT_EQ(match[3], std::to_string(run.myProcessId));
	// On Linux the main thread's id equals the process id.
	EXPECT_EQ(match[4], std::to_string(run.myProcessId)) << "the main thread crashed";
	EXPECT_TRUE(std::filesystem::exists(match[1].str()));
}

TEST(QC_Crash, OnlyAnEnabledFaultReporterWithoutNoboomGetsACoreDump)
{
	rlimit limit;
	ASSERT_EQ(getrlimit(RLIMIT_CORE, &limit), 0);
	std::string pattern;
	std::getline(std::ifstream("/proc/sys/kernel/core_pattern"), pattern);
	// A hard limit of 0 rules out core files, and a pattern that starts with | hands the core to a
	// program instead of writing a file. The test could not see the difference in either case, so
	// it is skipped.
	if (limit.rlim_max == 0 || pattern.empty() || pattern[0] == '|')
		GTEST_SKIP() << "core dumps are not written to files on this machine";

	struct Case
	{
		const char* myScenario;
		bool myCoreFlag;
	};
	const Case cases[] = {
		{"core-report", true},
		{"core-noboom", false},
	};
	for (const Case& c : cases)
	{
		TestTempFolder folder;
		CrashHelperRun run = RunCrashHelper(c.myScenario, folder);
		EXPECT_TRUE(run.KilledBy(SIGSEGV)) << c.myScenario;
		EXPECT_EQ(run.DumpedCore(), c.myCoreFlag) << c.myScenario;
		// The crash log is written in both cases; only the core dump depends on the scenario.
		EXPECT_NE(TestTempFolder::Read(folder.File("Debug/boom.txt")).find("Access violation"), std::string::npos);
	}
}
