/*
 * Turns a crash log and a set of system queries into key/value records for the caller to send. The
 * crash path pre-labels a fixed array, fills it line by line while chaining a hash, then appends
 * hardware text and writes the hash into the first entry last, because only then is it final. The
 * system path asks whether a stored time stamp is old enough, and separately gathers processor,
 * memory, locale and pointer facts. Both paths keep their working data in locals and hand results
 * back by value or out parameter.
 */
#include "PLVORN_ClientReports.h"

#include "QC_Hash.h"
#include "QC_SystemInfo.h"
#include "QSYS_System.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace
{
	void locSet(QVH_ClientMetric& aMetric, const char* aKey, const std::string& aValue)
	{
		aMetric = QVH_ClientMetric(aKey, aValue.c_str());
	}

	std::string locFormat(const char* aFormat, ...) __attribute__((format(printf, 1, 2)));
	std::string locFormat(const char* aFormat, ...)
	{
		// Longer results are cut to 255 characters plus the terminator.
		char text[256];
		va_list arguments;
		va_start(arguments, aFormat);
		std::vsnprintf(text, sizeof(text), aFormat, arguments);
		va_end(arguments);
		return text;
	}

	bool locStartsWith(const std::string& aText, const char* aStart)
	{
		// A text shorter than the prefix compares unequal, so short lines need no length check.
		return aText.compare(0, std::strlen(aStart), aStart) == 0;
	}

	// The processor's identification registers (zero where it has none).
	struct CpuWords
	{
		u32 myFamily = 0;
		u32 myRevision = 0;
		u32 myFeatureEdx = 0;
		u32 myFeatureEcx = 0;
		u32 myExtendedEdx = 0;
	};
	CpuWords locReadCpu()
	{
		CpuWords words;
#if defined(__x86_64__) || defined(__i386__)
		unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
		if (__get_cpuid(1, &eax, &ebx, &ecx, &edx))
		{
			// The extended family counts only when the base family is 15, the extended model only
			// from family 6 up. With eax 0x000906EA the family is 6, the model 0x9E and the
			// stepping 0xA, giving revision 0x9E0A, printed as 40458.
			const u32 baseFamily = (eax >> 8) & 0xF;
			const u32 model = ((eax >> 4) & 0xF) | (baseFamily >= 6 ? ((eax >> 16) & 0xF) << 4 : 0);
			words.myFamily = baseFamily == 0xF ? baseFamily + ((eax >> 20) & 0xFF) : baseFamily;
			words.myRevision = (model << 8) | (eax & 0xF);
			words.myFeatureEdx = edx;
			words.myFeatureEcx = ecx;
		}
		// The extended leaf is queried separately, since a processor may offer leaf 1 without it;
		// its word then stays zero and the caps read from it count as absent.
		if (__get_cpuid(0x80000001u, &eax, &ebx, &ecx, &edx))
			words.myExtendedEdx = edx;
#endif
		return words;
	}

	const char* locArchitecture()
	{
#if defined(__x86_64__)
		return "x64 (AMD or Intel)";
#elif defined(__i386__)
		return "x86 (AMD or Intel)";
#elif defined(__ia64__)
		return "Itanium";
#else
		return "Unknown";
#endif
	}
}

std::string PLVORN_ClientReports::CutUserPath(const std::string& aLine)
{
	// The first blank ends the path: "/home/user/game crashed" becomes "game crashed", while "/tmp
	// failed" stays whole because its only separator is at index 0. A line without a blank is
	// returned unchanged.
	const size_t blank = aLine.find(' ');
	if (blank == std::string::npos)
		return aLine;
	char separator = 0;
	if (aLine.size() > 1 && aLine[1] == ':')
		separator = '\\';
	else if (!aLine.empty() && aLine[0] == '/')
		separator = '/';
	if (!separator)
		return aLine;
	// The last separator before the blank; one at the very start stays.
	const size_t last = aLine.rfind(separator, blank);
	if (last == std::string::npos || last == 0)
		return aLine;
	return aLine.substr(last + 1);
}

bool PLVORN_ClientReports::BuildCrashReport(const char* aPath, const Hardware& aHardware, CrashReport& aReportOut)
{
	aReportOut = CrashReport();
	std::FILE* file = aPath && aPath[0] ? std::fopen(aPath, "rb") : nullptr;
	if (!file)
		return false;
	QVH_ClientMetric* entries = aReportOut.myEntries;
	locSet(entries[0], "boomId", "");
	locSet(entries[1], "build", "");
	// Labels run one behind the index: entry 2 is "line01", entry 31 is "line30".
	for (u32 index = 2; index < CRASH_ENTRY_COUNT; ++index)
		locSet(entries[index], locFormat("line%02u", unsigned(index - 1)).c_str(), "");
	// Filling starts at entry 1, so the first kept log line becomes the value of "build" and the
	// second goes to "line01".
	u32 next = 1;
	u32 hash = 0;
	bool hashingFlag = true;
	bool fullFlag = false;
	bool anyByteFlag = false;
	char buffer[CRASH_LINE_LENGTH + 1];
	while (std::fgets(buffer, sizeof(buffer), file))
	{
		anyByteFlag = true;
		std::string line(buffer);
		// The rest of a line longer than the reader takes is dropped.
		if (!line.empty() && line.back() != '\n')
		{
			int rest = 0;
			while ((rest = std::fgetc(file)) != EOF && rest != '\n')
			{
			}
		}
		while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
			line.pop_back();
		line = CutUserPath(line);
		if (line.empty() || locStartsWith(line, "Minidump:"))
			continue;
		// Tested only once a line is worth keeping, so trailing empty or skipped lines do not mark
		// the report as full.
		if (next >= CRASH_ENTRY_COUNT)
		{
			fullFlag = true;
			break;
		}
		// From this line on, text is still stored but no longer changes the hash.
		if (locStartsWith(line, "Virtual mem:"))
			hashingFlag = false;
		if (hashingFlag)
			hash = QC_HashBytesLCG(hash, line.data(), s32(line.size()));
		// The entry is replaced as a whole, so its label is saved first. The hash above took the
		// complete cut line; only the stored value is shortened.
		const std::string key = entries[next].myKey;
		locSet(entries[next++], key.c_str(), line.substr(0, CRASH_VALUE_LENGTH));
	}
	std::fclose(file);
	if (!anyByteFlag)
		return false;
	// The hardware lines, each only when an entry is left for it.
	if (!fullFlag && next < CRASH_ENTRY_COUNT)
	{
		std::string first = aHardware.myAdapterName + " (" + std::to_string(aHardware.myVideoMemoryMb) + "mb) - "
			+ aHardware.myVersion + aHardware.myRendererSuffix;
		locSet(entries[next++], "hardware1", first.substr(0, CRASH_VALUE_LENGTH));
		if (next < CRASH_ENTRY_COUNT)
		{
			const std::string second = locFormat("%umb Ram, %umb Virtual, %s", unsigned(aHardware.myTotalPhysicalBytes >> 20),
				unsigned(aHardware.myTotalVirtualBytes >> 20), aHardware.myOperatingSystem.c_str());
			locSet(entries[next++], "hardware2", second.substr(0, CRASH_VALUE_LENGTH));
		}
	}
	// Entry 0 is not counted. Three log lines leave next at 4, the two hardware lines raise it to
	// 6, and the count is 5.
	aReportOut.myFilledCount = next - 1;
	aReportOut.myHash = hash;
	aReportOut.mySendFlag = aReportOut.myFilledCount > 2;
	if (aReportOut.mySendFlag)
		locSet(entries[0], "boomId", std::to_string(hash));
	return true;
}

bool PLVORN_ClientReports::IsSystemReportDue(const QVH_ClientMetric* aMetrics, u32 aCount, u64 aNowSeconds)
{
	for (u32 index = 0; aMetrics && index < aCount; ++index)
	{
		if (std::strcmp(aMetrics[index].myKey, "#qvh_time") != 0)
			continue;
		const char* text = aMetrics[index].myValue;
		// A stamp that is empty or holds anything but digits is ignored, as if it were not there.
		if (!text[0] || std::strspn(text, "0123456789") != std::strlen(text))
			continue;
		char* end = nullptr;
		const unsigned long long sent = std::strtoull(text, &end, 10);
		// The future test comes first because the unsigned subtraction would wrap. An age of
		// exactly 604800 seconds is still too recent; 604801 is due. One recent stamp settles the
		// answer, whatever other entries say.
		if (sent > aNowSeconds || aNowSeconds - sent <= SYSTEM_REPORT_SECONDS)
			return false;
	}
	return true;
}

std::string PLVORN_ClientReports::GetProcessorCaps()
{
	// Where the identification registers could not be read, all words are zero and the result is
	// an empty string; the FPEMU entry checks for a nonzero word so that this case is not taken
	// for a missing FPU.
	const CpuWords words = locReadCpu();
	const bool hasFpu = (words.myFeatureEdx & (1u << 0)) != 0;
	const struct
	{
		const char* myName;
		bool myPresentFlag;
	} caps[] = {
		{"CMPXCHG", (words.myFeatureEdx & (1u << 8)) != 0},
		// Without an FPU the floating point is emulated; no known errata here.
		{"FPEMU", words.myFeatureEdx != 0 && !hasFpu},
		{"FPERR", false},
		{"3DNOW", (words.myExtendedEdx & (1u << 31)) != 0},
		{"MMX", (words.myFeatureEdx & (1u << 23)) != 0},
		{"NX", (words.myExtendedEdx & (1u << 20)) != 0},
		{"PAE", (words.myFeatureEdx & (1u << 6)) != 0},
		{"RDTSC", (words.myFeatureEdx & (1u << 4)) != 0},
		{"SSE", (words.myFeatureEdx & (1u << 25)) != 0},
		{"SSE2", (words.myFeatureEdx & (1u << 26)) != 0},
		{"SSE3", (words.myFeatureEcx & (1u << 0)) != 0},
	};
	std::string text;
	for (const auto& cap : caps)
		if (cap.myPresentFlag)
			text += std::string(cap.myName) + " ";
	return text;
}

std::vector<QVH_ClientMetric> PLVORN_ClientReports::BuildSystemMetrics()
{
	QC_MemoryStatus memory;
	QC_GetMemoryStatus(memory);
	const CpuWords words = locReadCpu();
	// The processor's name is known once the system information was built.
	if (!QC_GetProcessorName()[0])
		(void)QC_GetSystemInfoText();
	const QSYS_PointerButtons buttons = QSYS_GetPointerButtons();
	// sysconf gives -1 on failure, which the table below reports as 0.
	const long configured = sysconf(_SC_NPROCESSORS_CONF);
	const long online = sysconf(_SC_NPROCESSORS_ONLN);
	const std::pair<const char*, std::string> values[] = {
		{"#ram_free", std::to_string(memory.myAvailablePhysical)},
		{"#ram_total", std::to_string(memory.myTotalPhysical)},
		{"cpuarch", locArchitecture()},
		{"cpuid", locFormat("Level %u, Revision %u", unsigned(words.myFamily), unsigned(words.myRevision))},
		{"cpuname", QC_GetProcessorName()},
		{"cpucaps", GetProcessorCaps()},
		{"OS", QC_GetOSVersionText()},
		{"Country", QC_GetCountryName()},
		{"Lang", QC_GetLanguageName()},
		{"Lefthand", buttons.mySwappedFlag ? "yes" : "no"},
		{"#monitors", std::to_string(QSYS_GetDisplays().size())},
		{"#mbuttons", std::to_string(buttons.myCount)},
		{"#cpus", std::to_string(configured > 0 ? configured : 0)},
		{"#cpu_logical", std::to_string(online > 0 ? online : 0)},
	};
	std::vector<QVH_ClientMetric> metrics;
	for (const auto& value : values)
		metrics.emplace_back(value.first, value.second.c_str());
	return metrics;
}
