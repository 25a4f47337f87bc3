// The crash handler. Inside the signal the handler does what it can with
// calls that are safe there: names and folders are formed before the crash,
// files are written with open/write/fsync/close, the report is built in
// static buffers, the time comes from the clock and an offset taken before.
// The logger, the symbol lookup of the stack trace and the clipboard are not
// safe in a signal: they come after the dump, and a watchdog alarm ends the
// process should one of them hang.
//
// Dump file, little-endian, written by QC_WriteMiniDump:
//
//   header, 32 bytes
//   offset  size  field
//   0       8     magic "TVNDUMP1"
//   8       4     version, 1
//   12      4     number of records that follow
//   16      4     process id
//   20      4     thread id of the crashing thread
//   24      4     signal number (0 without a crash)
//   28      4     signal code (si_code)
//
//   record: a 16-byte head {type u32, reserved u32 (0), payload size u64},
//   then the payload:
//   type 1  fault, 32 bytes: fault address u64, instruction address u64,
//           stack pointer u64, page-fault error code u64
//   type 2  registers: the general registers as the kernel saved them
//           (x86-64: 23 x u64 in the order of <sys/ucontext.h>, REG_R8 first)
//   type 3  module map: the text of /proc/self/maps
//   type 4  memory: start address u64, then the bytes (unreadable ones as 0)
//
// Memory records: the crashing thread's stack from 128 bytes below the stack
// pointer (up to 1 MB), then the writable data of the loaded files with the
// zero-filled region after each; with the full-memory flag every readable
// region instead.
#include "QC_Crash.h"

#include "QC_Debug.h"
#include "QC_Fatal.h"
#include "QC_SignalContext.h"
#include "QC_StackWalker.h"
#include "QC_System.h"
#include "QC_SystemInfo.h"
#include "QF_FullTransfer.h"
#include "QT_Mutex.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef TVN_BUILD_USER
#define TVN_BUILD_USER "unknown"
#endif
#ifndef TVN_BUILD_HOST
#define TVN_BUILD_HOST "unknown"
#endif
// The fuzz build leaves crashes to the fuzzer and the sanitizers: the
// fuzzer keeps a handler it finds installed, and would then write no crash
// file for the input.
#ifndef TVN_CRASH_HANDLER_AT_START
#define TVN_CRASH_HANDLER_AT_START 1
#endif

namespace
{
	constexpr u32 NAME_SIZE = 256;
	constexpr u32 FOLDER_SIZE = 512;
	constexpr u32 DUMP_NAME_SIZE = FOLDER_SIZE + 64;
	constexpr u32 REPORT_SIZE = 16384;
	constexpr u32 REPORT_EXCERPT = 4000;
	constexpr u32 MAPS_SIZE = 512 * 1024;
	constexpr std::size_t CRASH_STACK_SIZE = 1024 * 1024;
	constexpr u64 STACK_RED_ZONE = 128;
	constexpr u64 STACK_DUMP_LIMIT = 1024 * 1024;
	// A fault this close to the stack pointer is taken for a stack overflow.
	constexpr u64 STACK_OVERFLOW_REACH = 65536;
	constexpr u32 WATCHDOG_SECONDS = 60;
	constexpr s32 CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

	enum DumpRecordType : u32
	{
		DUMP_FAULT = 1,
		DUMP_REGISTERS = 2,
		DUMP_MODULE_MAP = 3,
		DUMP_MEMORY = 4,
	};

	struct DumpHeader
	{
		char myMagic[8];
		u32 myVersion;
		u32 myRecordCount;
		u32 myProcessId;
		u32 myThreadId;
		u32 mySignal;
		s32 mySignalCode;
	};
	static_assert(sizeof(DumpHeader) == 32 && offsetof(DumpHeader, myRecordCount) == 12
			&& offsetof(DumpHeader, mySignalCode) == 28,
		"dump header layout");

	struct DumpRecordHead
	{
		u32 myType;
		u32 myReserved;
		u64 mySize;
	};
	static_assert(sizeof(DumpRecordHead) == 16 && offsetof(DumpRecordHead, mySize) == 8, "dump record head layout");

	struct DumpFault
	{
		u64 myFaultAddress;
		u64 myInstructionAddress;
		u64 myStackPointer;
		u64 myErrorCode;
	};
	static_assert(sizeof(DumpFault) == 32, "dump fault record layout");

	// Settings, made before the crash.
	char ourCrashLogName[NAME_SIZE];
	char ourCrashLogHeader[NAME_SIZE];
	char ourDumpFolder[FOLDER_SIZE] = "./debug";
	constinit std::atomic<bool> ourFirstWriteFlag{true};
	constinit std::atomic<bool> ourFaultReporterDisabledFlag{true};
	constinit std::atomic<bool> ourUniqueDumpNamesFlag{false};
	constinit std::atomic<bool> ourFullMemoryFlag{false};
	constinit std::atomic<QC_CrashCallback> ourCrashCallback{nullptr};
	constinit std::atomic<long> ourUtcOffsetSeconds{0};

	// Crash state.
	constinit std::atomic<bool> ourGuardFlag{false};
	constinit std::atomic<pid_t> ourReportingThread{0};
	char ourReport[REPORT_SIZE];
	char ourTrace[QC_StackWalker::OUTPUT_SIZE];
	char ourMaps[MAPS_SIZE];

	QT_Mutex& PrivCrashLogLock()
	{
		static QT_Mutex ourMutex;
		return ourMutex;
	}

	void PrivRememberUtcOffset()
	{
		time_t now = time(nullptr);
		tm local;
		if (localtime_r(&now, &local))
			ourUtcOffsetSeconds.store(local.tm_gmtoff);
	}

	// Local date and time without the time-zone machinery (not safe in a
	// signal): the clock plus the offset taken at start-up.
	void PrivLocalTime(s32& aYear, s32& aMonth, s32& aDay, s32& aHour, s32& aMinute, s32& aSecond)
	{
		timespec now;
		clock_gettime(CLOCK_REALTIME, &now);
		s64 seconds = s64(now.tv_sec) + ourUtcOffsetSeconds.load();
		s64 days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
		s64 inDay = seconds - days * 86400;
		aHour = s32(inDay / 3600);
		aMinute = s32(inDay / 60 % 60);
		aSecond = s32(inDay % 60);
		// Civil date from days since 1970-01-01 (proleptic Gregorian).
		s64 z = days + 719468;
		s64 era = (z >= 0 ? z : z - 146096) / 146097;
		s64 dayOfEra = z - era * 146097;
		s64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
		s64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
		s64 monthIndex = (5 * dayOfYear + 2) / 153;
		aDay = s32(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
		aMonth = s32(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
		aYear = s32(yearOfEra + era * 400 + (aMonth <= 2 ? 1 : 0));
	}

	// Creates every folder of aPath up to its last '/' (the whole path when
	// aWholeFlag). Only mkdir: safe in a signal.
	void PrivCreateFolders(const char* aPath, bool aWholeFlag)
	{
		char path[DUMP_NAME_SIZE];
		std::size_t length = std::strlen(aPath);
		if (length >= sizeof(path))
			return;
		std::memcpy(path, aPath, length + 1);
		for (std::size_t i = 1; i <= length; ++i)
		{
			bool endFlag = i == length;
			if (path[i] != '/' && !(endFlag && aWholeFlag))
				continue;
			char saved = path[i];
			path[i] = 0;
			mkdir(path, 0755);
			path[i] = saved;
		}
	}

	// Writes aText with every line feed as CR LF.
	bool PrivWriteText(int aFile, const char* aText)
	{
		char chunk[1024];
		std::size_t used = 0;
		bool okFlag = true;
		for (const char* at = aText; *at; ++at)
		{
			if (used + 2 > sizeof(chunk))
			{
				okFlag = QF_WriteFully(aFile, chunk, used) && okFlag;
				used = 0;
			}
			if (*at == '\n')
				chunk[used++] = '\r';
			chunk[used++] = *at;
		}
		return QF_WriteFully(aFile, chunk, used) && okFlag;
	}

	bool PrivAppendCrashLog(const char* aText)
	{
		if (!ourCrashLogName[0] || !aText)
			return true;
		bool firstFlag = ourFirstWriteFlag.exchange(false);
		PrivCreateFolders(ourCrashLogName, false);
		if (firstFlag)
			unlink(ourCrashLogName);
		int file = open(ourCrashLogName, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
		if (file < 0)
			return false;
		bool okFlag = true;
		if (firstFlag)
		{
			if (ourCrashLogHeader[0])
			{
				okFlag = PrivWriteText(file, ourCrashLogHeader);
				if (ourCrashLogHeader[std::strlen(ourCrashLogHeader) - 1] != '\n')
					okFlag = PrivWriteText(file, "\n") && okFlag;
			}
			okFlag = PrivWriteText(file, "Built by " TVN_BUILD_USER " on " TVN_BUILD_HOST ", " __DATE__ " " __TIME__ ".\n")
				&& okFlag;
		}
		okFlag = PrivWriteText(file, aText) && okFlag;
		okFlag = fsync(file) == 0 && okFlag;
		return close(file) == 0 && okFlag;
	}

	// Adds printf-style text to the report, cut at its end.
	void PrivReport(const char* aFormat, ...) __attribute__((format(printf, 1, 2)));
	void PrivReport(const char* aFormat, ...)
	{
		std::size_t length = std::strlen(ourReport);
		va_list args;
		va_start(args, aFormat);
		std::vsnprintf(ourReport + length, sizeof(ourReport) - length, aFormat, args);
		va_end(args);
	}

	void PrivDescribeAccessViolation(const QC_ExceptionPointers& aPointers, bool aFromKernelFlag)
	{
		const siginfo_t* info = aPointers.mySignalInfo;
		u64 address = aFromKernelFlag ? u64(reinterpret_cast<std::uintptr_t>(info->si_addr)) : 0;
		if (aFromKernelFlag && aPointers.myContext && address != 0)
		{
			u64 stack = QC_GetContextStackPointer(aPointers.myContext);
			u64 distance = address > stack ? address - stack : stack - address;
			if (distance < STACK_OVERFLOW_REACH)
			{
				PrivReport("Stack overflow");
				return;
			}
		}
		s32 access = -1;
		if (aFromKernelFlag && aPointers.myContext && (info->si_code == SEGV_MAPERR || info->si_code == SEGV_ACCERR))
			access = QC_GetContextFaultAccess(aPointers.myContext);
		const char* accessText = access == 0 ? "reading from" : access == 1 ? "writing to" : "UNKNOWN(!) access to";
		PrivReport("Access violation %s 0x%08lx", accessText, static_cast<unsigned long>(address));
	}

	const char* PrivArithmeticName(s32 aCode)
	{
		switch (aCode)
		{
		case FPE_INTDIV: return "Integer divide by zero";
		case FPE_INTOVF: return "Integer overflow";
		case FPE_FLTDIV: return "FPU divide by zero";
		case FPE_FLTOVF: return "FPU overflow";
		case FPE_FLTUND: return "FPU underflow";
		case FPE_FLTRES: return "FPU inexact result";
		case FPE_FLTINV: return "FPU invalid operation";
		case FPE_FLTSUB: return "Array bounds exceeded";
		default: return nullptr;
		}
	}

	// The exception's name, as the report's first words.
	void PrivDescribeException(const QC_ExceptionPointers& aPointers)
	{
		const siginfo_t* info = aPointers.mySignalInfo;
		// A positive code: the kernel raised it for a fault of this thread.
		bool fromKernelFlag = info && info->si_code > 0;
		s32 code = fromKernelFlag ? info->si_code : 0;
		switch (aPointers.mySignal)
		{
		case SIGSEGV:
			PrivDescribeAccessViolation(aPointers, fromKernelFlag);
			return;
		case SIGBUS:
			PrivReport("%s", code == BUS_ADRALN ? "Misalignment" : "In page error");
			return;
		case SIGILL:
			PrivReport("%s", code == ILL_PRVOPC || code == ILL_PRVREG ? "Priv instruction" : "Illegal instruction");
			return;
		case SIGABRT:
			PrivReport("Abort");
			return;
		case SIGFPE:
			if (const char* name = PrivArithmeticName(code))
			{
				PrivReport("%s", name);
				return;
			}
			break;
		}
		PrivReport("Unknown exception %x", aPointers.mySignal);
	}

	// Dump writing: every write counted; unreadable memory becomes zeros.
	class DumpWriter
	{
	public:
		explicit DumpWriter(int aFile) : myFile(aFile) {}

		void Write(const void* aData, std::size_t aSize) { myOkFlag = QF_WriteFully(myFile, aData, aSize) && myOkFlag; }

		void Record(u32 aType, const void* aData, u64 aSize)
		{
			DumpRecordHead head = {aType, 0, aSize};
			Write(&head, sizeof(head));
			Write(aData, std::size_t(aSize));
			++myRecordCount;
		}

		void Memory(u64 aStart, u64 aEnd)
		{
			if (aEnd <= aStart)
				return;
			DumpRecordHead head = {DUMP_MEMORY, 0, 8 + (aEnd - aStart)};
			Write(&head, sizeof(head));
			Write(&aStart, sizeof(aStart));
			static const char ourZeros[4096] = {};
			for (u64 at = aStart; at < aEnd;)
			{
				u64 pageEnd = (at & ~u64(4095)) + 4096;
				std::size_t size = std::size_t((pageEnd < aEnd ? pageEnd : aEnd) - at);
				// The system call itself, not the C library's write: a
				// sanitizer's write checks the bytes it is given against its
				// poisoned zones (the red zones around stack and global
				// objects), which a dump reads on purpose; the kernel only
				// copies them.
				ssize_t written = syscall(SYS_write, myFile, reinterpret_cast<const void*>(at), size);
				if (written < 0 && errno == EINTR)
					continue;
				if (written < 0 && errno == EFAULT)
					Write(ourZeros, size), written = ssize_t(size);
				if (written <= 0)
				{
					myOkFlag = false;
					return;
				}
				at += u64(written);
			}
			++myRecordCount;
		}

		int myFile;
		bool myOkFlag = true;
		u32 myRecordCount = 0;
	};

	// The text of /proc/self/maps in ourMaps (cut to its size); its length.
	std::size_t PrivReadMaps()
	{
		return QC_ReadSmallFile("/proc/self/maps", ourMaps, sizeof(ourMaps));
	}

	struct MapLine
	{
		u64 myStart;
		u64 myEnd;
		char myPermissions[5];
		const char* myPath; // not terminated: runs to the line end
	};

	u64 PrivParseHex(const char*& aAt, const char* aEnd)
	{
		u64 value = 0;
		for (; aAt < aEnd; ++aAt)
		{
			char c = *aAt;
			s32 digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
			if (digit < 0)
				break;
			value = value * 16 + u64(digit);
		}
		return value;
	}

	// "start-end perms offset dev inode [path]"
	bool PrivParseMapLine(const char* aLine, const char* aEnd, MapLine& aOut)
	{
		const char* at = aLine;
		aOut.myStart = PrivParseHex(at, aEnd);
		if (at >= aEnd || *at != '-')
			return false;
		++at;
		aOut.myEnd = PrivParseHex(at, aEnd);
		if (aEnd - at < 5)
			return false;
		std::memcpy(aOut.myPermissions, at + 1, 4);
		aOut.myPermissions[4] = 0;
		at += 5;
		for (s32 field = 0; field < 3; ++field)
		{
			while (at < aEnd && *at == ' ')
				++at;
			while (at < aEnd && *at != ' ')
				++at;
		}
		while (at < aEnd && *at == ' ')
			++at;
		aOut.myPath = at;
		return true;
	}

	bool PrivPathIs(const MapLine& aLine, const char* aEnd, const char* aName)
	{
		std::size_t length = std::strlen(aName);
		return std::size_t(aEnd - aLine.myPath) == length && std::memcmp(aLine.myPath, aName, length) == 0;
	}

	void PrivWriteMemory(DumpWriter& aWriter, std::size_t aMapsLength, u64 aStackPointer)
	{
		bool fullFlag = ourFullMemoryFlag.load();
		const char* text = ourMaps;
		const char* textEnd = ourMaps + aMapsLength;
		u64 stackStart = 0;
		u64 stackEnd = 0;
		for (const char* line = text; line < textEnd;)
		{
			const char* lineEnd = static_cast<const char*>(std::memchr(line, '\n', std::size_t(textEnd - line)));
			if (!lineEnd)
				lineEnd = textEnd;
			MapLine map;
			if (PrivParseMapLine(line, lineEnd, map) && aStackPointer >= map.myStart && aStackPointer < map.myEnd)
			{
				stackStart = aStackPointer - STACK_RED_ZONE < map.myStart ? map.myStart : aStackPointer - STACK_RED_ZONE;
				stackEnd = map.myEnd - stackStart > STACK_DUMP_LIMIT ? stackStart + STACK_DUMP_LIMIT : map.myEnd;
			}
			line = lineEnd + 1;
		}
		aWriter.Memory(stackStart, stackEnd);

		u64 previousDataEnd = 0;
		for (const char* line = text; line < textEnd;)
		{
			const char* lineEnd = static_cast<const char*>(std::memchr(line, '\n', std::size_t(textEnd - line)));
			if (!lineEnd)
				lineEnd = textEnd;
			MapLine map;
			bool parsedFlag = PrivParseMapLine(line, lineEnd, map);
			line = lineEnd + 1;
			if (!parsedFlag || map.myPermissions[0] != 'r' || (map.myStart <= stackStart && stackStart < map.myEnd))
				continue;
			bool fileFlag = map.myPath < lineEnd && *map.myPath == '/';
			bool writableFlag = map.myPermissions[1] == 'w';
			bool anonymousFlag = map.myPath == lineEnd;
			bool takeFlag;
			if (fullFlag)
				takeFlag = !PrivPathIs(map, lineEnd, "[vvar]") && !PrivPathIs(map, lineEnd, "[vsyscall]");
			else
				takeFlag = writableFlag && (fileFlag || (anonymousFlag && map.myStart == previousDataEnd));
			previousDataEnd = writableFlag && fileFlag ? map.myEnd : 0;
			if (takeFlag)
				aWriter.Memory(map.myStart, map.myEnd);
		}
	}

	[[noreturn]] void PrivEndProcess(s32 aSignal, bool aCoreDumpFlag)
	{
		if (!aCoreDumpFlag)
		{
			prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
			rlimit noCore = {0, 0};
			setrlimit(RLIMIT_CORE, &noCore);
		}
		struct sigaction fallback;
		std::memset(&fallback, 0, sizeof(fallback));
		fallback.sa_handler = SIG_DFL;
		sigemptyset(&fallback.sa_mask);
		sigaction(aSignal, &fallback, nullptr);
		sigset_t signalSet;
		sigemptyset(&signalSet);
		sigaddset(&signalSet, aSignal);
		pthread_sigmask(SIG_UNBLOCK, &signalSet, nullptr);
		raise(aSignal);
		_exit(128 + aSignal);
	}

	void PrivCrashSignal(int aSignal, siginfo_t* aInfo, void* aContext)
	{
		QC_ExceptionPointers pointers = {aSignal, aInfo, static_cast<const ucontext_t*>(aContext)};
		if (ourGuardFlag.load() && ourReportingThread.load() != gettid())
		{
			// Another thread writes its report; it ends the process.
			for (;;)
				pause();
		}
		QC_UnhandledExceptionFilter(pointers);
		PrivEndProcess(aSignal, false);
	}

	// The alternate signal stack of a thread, with a guard page below it.
	struct CrashStack
	{
		~CrashStack()
		{
			if (!myBase)
				return;
			stack_t off;
			std::memset(&off, 0, sizeof(off));
			off.ss_flags = SS_DISABLE;
			sigaltstack(&off, nullptr);
			munmap(myBase, mySize);
		}
		void* myBase = nullptr;
		std::size_t mySize = 0;
	};

	thread_local CrashStack ourCrashStack;

	struct CrashHandlerInstaller
	{
		CrashHandlerInstaller() { QC_InstallCrashHandler(); }
	};
#if TVN_CRASH_HANDLER_AT_START
	// Before the other static objects, so that their construction is covered.
	__attribute__((init_priority(101))) CrashHandlerInstaller ourCrashHandlerInstaller;
#endif
}

void QC_InstallCrashHandler()
{
	static std::atomic<bool> ourInstalledFlag{false};
	if (ourInstalledFlag.exchange(true))
		return;
	PrivRememberUtcOffset();
	QC_InstallCrashStack();
	QC_CreateStackWalker();
	QC_InstallFatalOutOfMemoryHandler();

	struct sigaction action;
	std::memset(&action, 0, sizeof(action));
	action.sa_sigaction = PrivCrashSignal;
	action.sa_flags = SA_SIGINFO | SA_ONSTACK;
	sigemptyset(&action.sa_mask);
	for (s32 crashSignal : CRASH_SIGNALS)
		sigaddset(&action.sa_mask, crashSignal);
	for (s32 crashSignal : CRASH_SIGNALS)
		sigaction(crashSignal, &action, nullptr);
}

bool QC_InstallCrashStack()
{
	if (ourCrashStack.myBase)
		return true;
	std::size_t pageSize = std::size_t(sysconf(_SC_PAGESIZE));
	std::size_t size = CRASH_STACK_SIZE + pageSize;
	void* base = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
	if (base == MAP_FAILED)
		return false;
	mprotect(base, pageSize, PROT_NONE);
	stack_t stack;
	std::memset(&stack, 0, sizeof(stack));
	stack.ss_sp = static_cast<char*>(base) + pageSize;
	stack.ss_size = CRASH_STACK_SIZE;
	if (sigaltstack(&stack, nullptr) != 0)
	{
		munmap(base, size);
		return false;
	}
	ourCrashStack.myBase = base;
	ourCrashStack.mySize = size;
	return true;
}

s32 QC_UnhandledExceptionFilter(const QC_ExceptionPointers& aPointers)
{
	QC_CrashingFlag.store(true);
	if (ourGuardFlag.exchange(true))
		return 1;
	ourReportingThread.store(gettid());
	struct sigaction fallback;
	std::memset(&fallback, 0, sizeof(fallback));
	fallback.sa_handler = SIG_DFL;
	sigaction(SIGALRM, &fallback, nullptr);
	alarm(WATCHDOG_SECONDS);

	QC_Debug::Log("Unhandled exception! (code %x)", aPointers.mySignal);
	QC_Debug::FlushAll();

	ourReport[0] = 0;
	PrivDescribeException(aPointers);
	u64 instruction = aPointers.myContext ? QC_GetContextInstruction(aPointers.myContext) : 0;
	PrivReport(" at 0x%08lx\n\n", static_cast<unsigned long>(instruction));
	std::size_t length = std::strlen(ourReport);
	QC_GetMemoryStatusText(ourReport + length, u32(sizeof(ourReport) - length));

	char dumpName[DUMP_NAME_SIZE];
	bool dumpFlag = QC_MakeCrashDumpName(dumpName, sizeof(dumpName));
	if (dumpFlag)
	{
		PrivCreateFolders(ourDumpFolder, true);
		dumpFlag = QC_WriteMiniDump(dumpName, &aPointers);
	}
	if (dumpFlag)
		PrivReport("Minidump: %s\n\n", dumpName);
	else
		PrivReport("Minidump NOT written to temp directory.\n\n");

	if (QC_StackWalker* walker = QC_GetStackWalker())
		if (walker->WalkStack(ourTrace, sizeof(ourTrace), aPointers.myContext))
			PrivReport("%s", ourTrace);

	QC_ERROR("\n\nBOOOOOOM!\n\n%.4000s\n\n", ourReport);
	static_assert(REPORT_EXCERPT == 4000, "the excerpt length is written in the format");
	PrivAppendCrashLog(ourReport);

	QC_Debug::FlushAll();
	(void)QC_Debug::CopyLogAsCrashLog();
	QC_SetClipboardText(ourReport);
	if (QC_CrashCallback callback = ourCrashCallback.load())
		callback();
	if (!ourFaultReporterDisabledFlag.load() && !QC_GetNoCrashBoxFlag())
		QC_ReportFault(aPointers);
	return 1;
}

bool QC_SetCrashFolder(const char* aUserFolder)
{
	if (!aUserFolder)
		return false;
	char folder[FOLDER_SIZE];
	char logName[NAME_SIZE];
	s32 folderLength = std::snprintf(folder, sizeof(folder), "%s/Debug", aUserFolder);
	s32 logLength = std::snprintf(logName, sizeof(logName), "%s/Debug/boom.txt", aUserFolder);
	if (folderLength < 0 || logLength < 0 || u32(logLength) >= sizeof(logName))
	{
		QC_ERROR("The user folder is too long for crash reports: %s", aUserFolder);
		return false;
	}
	std::memcpy(ourDumpFolder, folder, std::size_t(folderLength) + 1);
	QC_SetCrashLogName(logName);
	PrivRememberUtcOffset();
	return true;
}

void QC_SetCrashLogName(const char* aName)
{
	std::snprintf(ourCrashLogName, sizeof(ourCrashLogName), "%s", aName ? aName : "");
}

const char* QC_GetCrashLogName()
{
	return ourCrashLogName;
}

void QC_SetCrashLogHeader(const char* aHeader)
{
	std::snprintf(ourCrashLogHeader, sizeof(ourCrashLogHeader), "%s", aHeader ? aHeader : "");
}

void QC_AppendCrashLog(const char* aText)
{
	QT_MutexLock lock(PrivCrashLogLock());
	if (!PrivAppendCrashLog(aText))
		QC_ERROR("Could not write the crash log %s", ourCrashLogName);
}

void QC_SetCrashCallback(QC_CrashCallback aCallback)
{
	ourCrashCallback.store(aCallback);
}

void QC_SetFaultReporterDisabledFlag(bool aDisabledFlag)
{
	ourFaultReporterDisabledFlag.store(aDisabledFlag);
}

void QC_SetUniqueDumpNamesFlag(bool aUniqueFlag)
{
	ourUniqueDumpNamesFlag.store(aUniqueFlag);
	PrivRememberUtcOffset();
}

void QC_SetFullMemoryDumpFlag(bool aFullMemoryFlag)
{
	ourFullMemoryFlag.store(aFullMemoryFlag);
}

bool QC_MakeCrashDumpName(char* aNameOut, u32 aNameSize)
{
	if (!aNameOut || aNameSize == 0)
		return false;
	s32 length;
	if (ourUniqueDumpNamesFlag.load())
	{
		s32 year, month, day, hour, minute, second;
		PrivLocalTime(year, month, day, hour, minute, second);
		length = std::snprintf(aNameOut, aNameSize, "%s/crash-%04d%02d%02d-%02d%02d%02d-%ld-%ld.dmp", ourDumpFolder, year,
			month, day, hour, minute, second, long(getpid()), long(gettid()));
	}
	else
		length = std::snprintf(aNameOut, aNameSize, "%s/crashdump.dmp", ourDumpFolder);
	return length >= 0 && u32(length) < aNameSize;
}

bool QC_WriteMiniDump(const char* aFileName, const QC_ExceptionPointers* aPointers)
{
	if (!aFileName)
		return false;
	int file = open(aFileName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
	if (file < 0)
		return false;
	DumpWriter writer(file);
	DumpHeader header;
	std::memset(&header, 0, sizeof(header));
	std::memcpy(header.myMagic, "TVNDUMP1", 8);
	header.myVersion = 1;
	header.myProcessId = u32(getpid());
	header.myThreadId = u32(gettid());
	writer.Write(&header, sizeof(header));

	u64 stackPointer = u64(reinterpret_cast<std::uintptr_t>(&header));
	if (aPointers)
	{
		header.mySignal = u32(aPointers->mySignal);
		header.mySignalCode = aPointers->mySignalInfo ? aPointers->mySignalInfo->si_code : 0;
		DumpFault fault = {};
		if (aPointers->mySignalInfo && aPointers->mySignalInfo->si_code > 0)
			fault.myFaultAddress = u64(reinterpret_cast<std::uintptr_t>(aPointers->mySignalInfo->si_addr));
		if (const ucontext_t* context = aPointers->myContext)
		{
			fault.myInstructionAddress = QC_GetContextInstruction(context);
			fault.myStackPointer = QC_GetContextStackPointer(context);
			fault.myErrorCode = QC_GetContextErrorCode(context);
			stackPointer = fault.myStackPointer;
		}
		writer.Record(DUMP_FAULT, &fault, sizeof(fault));
#if defined(__x86_64__)
		if (aPointers->myContext)
			writer.Record(DUMP_REGISTERS, aPointers->myContext->uc_mcontext.gregs, sizeof(aPointers->myContext->uc_mcontext.gregs));
#endif
	}
	std::size_t mapsLength = PrivReadMaps();
	writer.Record(DUMP_MODULE_MAP, ourMaps, mapsLength);
	PrivWriteMemory(writer, mapsLength, stackPointer);

	header.myRecordCount = writer.myRecordCount;
	bool okFlag = writer.myOkFlag && pwrite(file, &header, sizeof(header), 0) == ssize_t(sizeof(header));
	okFlag = fsync(file) == 0 && okFlag;
	return close(file) == 0 && okFlag;
}

void QC_ReportFault(const QC_ExceptionPointers& aPointers)
{
	PrivEndProcess(aPointers.mySignal, true);
}
