/*
 * Gathers facts about the machine from /proc, uname, cpuid, sysconf and the user's locale.
 * QC_GetSystemInfoText appends section after section to a per-thread block under a lock, and on
 * the way leaves the processor's name in a shared buffer, which QC_GetProcessorName copies out
 * under the same lock. The memory functions stay outside that lock and read /proc into a stack
 * buffer. The operating system text is built at a thread's first call and then kept, while the
 * locale texts are read afresh each time.
 */
#include "QC_SystemInfo.h"

#include "QC_Ascii.h"
#include "QC_Memory.h"
#include "QT_Mutex.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace
{
	constexpr u32 OS_TEXT_SIZE = 256;
	constexpr u32 SYSTEM_INFO_SIZE = 4096;
	constexpr u32 LINE_SIZE = 256;
	constexpr u32 LOCALE_NAME_SIZE = 64;
	constexpr u32 PROC_FILE_SIZE = 8192;
	constexpr u64 MEGABYTE = 1048576;
	// The address space a 64-bit Linux process may use without a limit.
	constexpr u64 USER_ADDRESS_SPACE = u64(1) << 47;

	thread_local char ourOSText[OS_TEXT_SIZE];
	thread_local bool ourOSTextFlag = false;
	thread_local char ourSystemInfo[SYSTEM_INFO_SIZE];
	thread_local char ourProcessorNameCopy[LINE_SIZE];
	thread_local char ourCountryName[LOCALE_NAME_SIZE];
	thread_local char ourLanguageName[LOCALE_NAME_SIZE];

	// Written while the system information is built, under its lock.
	char ourProcessorName[LINE_SIZE];

	QT_Mutex& PrivInfoLock()
	{
		// A local static is constructed at the first call, so the lock is ready even for a caller
		// that runs during static initialisation.
		static QT_Mutex ourMutex;
		return ourMutex;
	}

	// The value in kB of the line "<aKey> <digits> kB" of a /proc file's text;
	// false when the line is missing.
	bool PrivFindKilobytes(const char* aText, const char* aKey, u64& aValueOut)
	{
		std::size_t keyLength = std::strlen(aKey);
		for (const char* line = aText; *line;)
		{
			// The key is compared at line starts only, and callers pass it with its colon, so a
			// longer name that begins alike does not match. From "MemTotal:   16384 kB" the blanks
			// are passed over and 16384 is returned; the unit is not looked at.
			if (std::strncmp(line, aKey, keyLength) == 0)
			{
				const char* at = line + keyLength;
				while (QC_IsSpaceOrTab(*at))
					++at;
				// A key without a number counts as missing. aValueOut stays untouched on failure,
				// so callers preset it to 0.
				if (*at < '0' || *at > '9')
					return false;
				u64 value = 0;
				for (; *at >= '0' && *at <= '9'; ++at)
					value = value * 10 + u64(*at - '0');
				aValueOut = value;
				return true;
			}
			const char* end = std::strchr(line, '\n');
			if (!end)
				break;
			line = end + 1;
		}
		return false;
	}

	s32 PrivMegabytes(u64 aBytes)
	{
		u64 megabytes = aBytes / MEGABYTE;
		// Clamped because the result is printed with %d. The full address space of 2^47 bytes
		// gives 134217728 MB, well inside the range.
		return megabytes > 0x7FFFFFFF ? 0x7FFFFFFF : s32(megabytes);
	}

	// Appends one formatted line (cut to 255 characters) to the block.
	void PrivAppend(char* aBlock, const char* aFormat, ...) __attribute__((format(printf, 2, 3)));
	void PrivAppend(char* aBlock, const char* aFormat, ...)
	{
		char line[LINE_SIZE];
		va_list args;
		va_start(args, aFormat);
		std::vsnprintf(line, sizeof(line), aFormat, args);
		va_end(args);
		// The end is found by strlen, so the block must be terminated before the first append. In
		// a full block the length is 4095, one byte is left, and snprintf writes just the
		// terminator: further lines are dropped without overrun.
		std::size_t length = std::strlen(aBlock);
		std::snprintf(aBlock + length, SYSTEM_INFO_SIZE - length, "%s", line);
	}

	void PrivAppendProcessor(char* aBlock)
	{
#if defined(__x86_64__) || defined(__i386__)
		unsigned int a = 0, b = 0, c = 0, d = 0;
		// Leaf 0 returns the highest standard leaf in a and the twelve vendor letters in b, d, c,
		// in that order, which is why d is copied before c.
		__cpuid(0, a, b, c, d);
		u32 maxStandard = a;
		char vendor[13];
		std::memcpy(vendor, &b, 4);
		std::memcpy(vendor + 4, &d, 4);
		std::memcpy(vendor + 8, &c, 4);
		vendor[12] = 0;
		// The highest extended leaf. Later leaves are asked only after a test against one of the
		// two maxima, as an unsupported leaf gives meaningless registers.
		__cpuid(0x80000000u, a, b, c, d);
		u32 maxExtended = a;

		PrivAppend(aBlock, "CPUID Vendor string:      %s\n", vendor);
		PrivAppend(aBlock, "CPUID Max Function:       %d (extra: 0x%08x)\n", s32(maxStandard), maxExtended);
		// Stored first, so that a processor without brand leaves still has a name.
		std::snprintf(ourProcessorName, sizeof(ourProcessorName), "%s", vendor);
		if (maxExtended >= 0x80000004u)
		{
			// Three leaves of four registers give 3 * 16 = 48 bytes of brand text; the 49th byte
			// of brand guarantees a terminator. Leading blanks are padding and are skipped.
			u32 brandWords[12];
			for (u32 leaf = 0; leaf < 3; ++leaf)
				__cpuid(0x80000002u + leaf, brandWords[leaf * 4], brandWords[leaf * 4 + 1], brandWords[leaf * 4 + 2],
					brandWords[leaf * 4 + 3]);
			char brand[49];
			std::memcpy(brand, brandWords, 48);
			brand[48] = 0;
			const char* name = brand;
			while (*name == ' ')
				++name;
			PrivAppend(aBlock, "CPU Name:                 %s\n", name);
			std::snprintf(ourProcessorName, sizeof(ourProcessorName), "%s", name);
		}
		if (maxStandard >= 1)
		{
			__cpuid(1, a, b, c, d);
			PrivAppend(aBlock, "CPU Signature:            0x%08x\n", a);
			PrivAppend(aBlock, "CPU Features:             0x%08x\n\n", d);
		}
		if (maxExtended >= 0x80000006u)
		{
			// Register c packs the L2 data: size in the upper 16 bits, then two 4-bit fields and
			// the line size in the low byte. 0x02006040 prints 512 kb, associativity 6, 0 lines
			// per tag and 64 bytes. The associativity is the register's code, not a number of
			// ways.
			__cpuid(0x80000006u, a, b, c, d);
			PrivAppend(aBlock, "L2 Size:                  %d kb\n", s32(c >> 16));
			PrivAppend(aBlock, "L2 Associativity:         %d\n", s32((c >> 12) & 0xF));
			PrivAppend(aBlock, "L2 Lines Per Tag:         %d\n", s32((c >> 8) & 0xF));
			PrivAppend(aBlock, "L2 Line Size:             %d bytes\n\n", s32(c & 0xFF));
		}
#else
		(void)aBlock;
#endif
	}

	// A mask of the lowest aCount bits: 4 gives 0xF. Counts from 32 up are handled apart because
	// shifting a 32-bit value by 32 is undefined; the -1 of a failed sysconf gives 0.
	u32 PrivLowMask(s64 aCount)
	{
		if (aCount <= 0)
			return 0;
		return aCount >= 32 ? 0xFFFFFFFFu : (u32(1) << aCount) - 1;
	}

	void PrivAppendProcessorCount(char* aBlock)
	{
		s64 count = sysconf(_SC_NPROCESSORS_ONLN);
		PrivAppend(aBlock, "Logical processor count:  %u\n", u32(count > 0 ? count : 1));
		cpu_set_t set;
		CPU_ZERO(&set);
		if (sched_getaffinity(0, sizeof(set), &set) != 0)
		{
			PrivAppend(aBlock, "Failed retrieving process affinity mask\n");
			return;
		}
		// Only processors 0 to 31 fit the mask: a process allowed on 0, 2 and 33 shows 0x00000005.
		u32 processMask = 0;
		for (u32 cpu = 0; cpu < 32; ++cpu)
			if (CPU_ISSET(cpu, &set))
				processMask |= u32(1) << cpu;
		PrivAppend(aBlock, "Process Affinity Mask:    0x%08x\n", processMask);
		PrivAppend(aBlock, "System Affinity Mask:     0x%08x\n", PrivLowMask(sysconf(_SC_NPROCESSORS_CONF)));
	}

	void PrivAppendBuildInfo(char* aBlock)
	{
		PrivAppend(aBlock, "--------------------------------------------------------------\n\n");
		PrivAppend(aBlock, "-------------------------- Build Info ------------------------\n");
		PrivAppend(aBlock, "QC_HEAVY_DEBUG_GROWINGARRAY_BOUNDSCHECK  %d\n", 0);
		PrivAppend(aBlock, "QC_HEAVY_DEBUG_QC_STRING_BOUNDSCHECK     %d\n", 0);
		PrivAppend(aBlock, "QC_HEAVY_DEBUG_MEMORY_SYSTEM_NAN_INIT    %d\n", 0);
		PrivAppend(aBlock, "QC_HEAVY_DEBUG_QC_VECTOR_NAN_INIT        %d\n", 0);
		PrivAppend(aBlock, "QC_ENABLE_FLOAT_EXCEPTIONS               %d\n", 0);
		PrivAppend(aBlock, "QC_PROFILER_ENABLED                      %d\n", 0);
		PrivAppend(aBlock, "QC_OVERLOAD_NEW_DELETE                   %d\n", 1);
		// The switches are fixed numbers; only the word in brackets is asked at run time.
		PrivAppend(aBlock, "QC_TEMP_MEMORY_HANDLER_ENABLED           %d (%s)\n", 1,
			QC_IsTempMemoryEnabled() ? "Enabled" : "Disabled");
		PrivAppend(aBlock, "--------------------------------------------------------------\n\n");
	}

	// A text of the user's locale's identification, in English.
	const char* PrivLocaleText(nl_item aItem, char (&aOut)[LOCALE_NAME_SIZE])
	{
		aOut[0] = 0;
		// The empty name takes the locale from the environment. A separate locale object leaves
		// the process-wide locale alone, on which number formatting in other threads depends.
		locale_t userLocale = newlocale(LC_ALL_MASK, "", locale_t(0));
		if (!userLocale)
			return aOut;
		const char* text = nl_langinfo_l(aItem, userLocale);
		// The text belongs to the locale object, so it must be copied before freelocale.
		std::snprintf(aOut, sizeof(aOut), "%s", text ? text : "");
		freelocale(userLocale);
		return aOut;
	}
}

u32 QC_ReadSmallFile(const char* aPath, char* aBuffer, u32 aSize)
{
	int file = open(aPath, O_RDONLY | O_CLOEXEC);
	if (file < 0)
		return 0;
	u32 length = 0;
	while (length < aSize)
	{
		ssize_t got = read(file, aBuffer + length, aSize - length);
		// A read may be interrupted or deliver less than asked, so the loop goes on until the
		// buffer is full, the file ends or an error comes. After an error the bytes read so far
		// still count.
		if (got < 0 && errno == EINTR)
			continue;
		if (got <= 0)
			break;
		length += u32(got);
	}
	close(file);
	return length;
}

void QC_GetMemoryStatus(QC_MemoryStatus& aOut)
{
	u64 totalVirtual = USER_ADDRESS_SPACE;
	rlimit limit;
	if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < totalVirtual)
		totalVirtual = limit.rlim_cur;
	// Both reads leave one byte free, so the returned length is a valid index for the terminator.
	// A file that does not open gives an empty text, and its values stay 0.
	char text[PROC_FILE_SIZE];
	u64 usedVirtualKb = 0;
	// Each file is read once (open, read, close: safe in a signal handler).
	text[QC_ReadSmallFile("/proc/self/status", text, sizeof(text) - 1)] = 0;
	PrivFindKilobytes(text, "VmSize:", usedVirtualKb);
	u64 usedVirtual = usedVirtualKb * 1024;
	aOut.myTotalVirtual = totalVirtual;
	// The comparison keeps the unsigned subtraction from wrapping to a huge value.
	aOut.myAvailableVirtual = usedVirtual < totalVirtual ? totalVirtual - usedVirtual : 0;

	u64 totalPhysicalKb = 0;
	u64 availablePhysicalKb = 0;
	text[QC_ReadSmallFile("/proc/meminfo", text, sizeof(text) - 1)] = 0;
	PrivFindKilobytes(text, "MemTotal:", totalPhysicalKb);
	// Kernels that do not report MemAvailable still report MemFree, a lower figure as it leaves
	// out reclaimable cache.
	if (!PrivFindKilobytes(text, "MemAvailable:", availablePhysicalKb))
		PrivFindKilobytes(text, "MemFree:", availablePhysicalKb);
	aOut.myTotalPhysical = totalPhysicalKb * 1024;
	aOut.myAvailablePhysical = availablePhysicalKb * 1024;
}

void QC_GetMemoryStatusText(char* aOut, u32 aLength)
{
	if (!aOut || aLength == 0)
		return;
	QC_MemoryStatus status;
	QC_GetMemoryStatus(status);
	std::snprintf(aOut, aLength, "Virtual mem: %d/%d MB, Physical mem: %d/%d MB\n\n", PrivMegabytes(status.myAvailableVirtual),
		PrivMegabytes(status.myTotalVirtual), PrivMegabytes(status.myAvailablePhysical), PrivMegabytes(status.myTotalPhysical));
}

const char* QC_GetOSVersionText()
{
	if (ourOSTextFlag)
		return ourOSText;
	// Set before uname is tried, so a failure is kept too: the thread goes on returning the empty
	// text.
	ourOSTextFlag = true;
	utsname names;
	if (uname(&names) != 0)
		ourOSText[0] = 0;
	else // each part cut so that the whole fits 255 characters
		std::snprintf(ourOSText, sizeof(ourOSText), "%.40s %.64s %.20s (%.120s)", names.sysname, names.release,
			names.machine, names.version);
	return ourOSText;
}

const char* QC_GetOperatingSystemText()
{
	return QC_GetOSVersionText();
}

const char* QC_GetSystemInfoText()
{
	// The block is the thread's own; the lock guards ourProcessorName, which PrivAppendProcessor
	// writes. Nothing called below may take this lock again through QC_GetProcessorName.
	QT_MutexLock lock(PrivInfoLock());
	char* block = ourSystemInfo;
	block[0] = 0;
	PrivAppend(block, "\n\n-------------------------- System Info --------------------------\n");
	PrivAppend(block, "OS: %s\n", QC_GetOSVersionText());
	PrivAppendProcessor(block);
	PrivAppendProcessorCount(block);
	PrivAppendBuildInfo(block);
	return block;
}

const char* QC_GetProcessorName()
{
	QT_MutexLock lock(PrivInfoLock());
	// The caller gets a copy, so its text cannot change while another thread rebuilds the
	// information.
	std::snprintf(ourProcessorNameCopy, sizeof(ourProcessorNameCopy), "%s", ourProcessorName);
	return ourProcessorNameCopy;
}

const char* QC_GetCountryName()
{
	return PrivLocaleText(_NL_IDENTIFICATION_TERRITORY, ourCountryName);
}

const char* QC_GetLanguageName()
{
	return PrivLocaleText(_NL_IDENTIFICATION_LANGUAGE, ourLanguageName);
}
