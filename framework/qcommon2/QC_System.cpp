/*
 * Answers machine and user questions with POSIX calls, and reaches power state and clipboard
 * through two hooks held in atomics. The name functions refill a per-thread buffer at each call. A
 * function that uses a hook loads it once and works with that copy, so a hook exchanged meanwhile
 * cannot turn null between test and call; until one is set the answer is false.
 */
#include "QC_System.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

namespace
{
	constexpr u32 NAME_SIZE = 256;
	// Power-state values that the rules below test.
	constexpr u8 AC_LINE_ONLINE = 1;
	constexpr u8 AC_LINE_UNKNOWN = 255;
	constexpr u8 BATTERY_FLAG_NONE = 128;

	constinit std::atomic<QC_PowerStatusHook> ourPowerStatusHook{nullptr};
	constinit std::atomic<QC_ClipboardHook> ourClipboardHook{nullptr};

	thread_local char ourComputerName[NAME_SIZE];
	thread_local char ourUserName[NAME_SIZE];

	bool PrivReadPowerStatus(u8& aACLineStatus, u8& aBatteryFlag)
	{
		QC_PowerStatusHook hook = ourPowerStatusHook.load();
		return hook && hook(aACLineStatus, aBatteryFlag);
	}
}

const char* QC_GetComputerName()
{
	// gethostname need not terminate a name it had to cut, so the last byte is held back from the
	// call and zeroed afterwards.
	if (gethostname(ourComputerName, sizeof(ourComputerName) - 1) != 0)
		ourComputerName[0] = 0;
	ourComputerName[sizeof(ourComputerName) - 1] = 0;
	return ourComputerName;
}

const char* QC_GetUserName()
{
	ourUserName[0] = 0;
	passwd entry;
	passwd* found = nullptr;
	char buffer[4096];
	// getpwuid_r also returns 0 when the user has no entry and then leaves found null, hence both
	// tests. The login name is the fallback.
	if (getpwuid_r(geteuid(), &entry, buffer, sizeof(buffer), &found) == 0 && found && found->pw_name)
		std::snprintf(ourUserName, sizeof(ourUserName), "%s", found->pw_name);
	else if (getlogin_r(ourUserName, sizeof(ourUserName) - 1) != 0)
		ourUserName[0] = 0;
	ourUserName[sizeof(ourUserName) - 1] = 0;
	return ourUserName;
}

bool QC_IsVistaOrLater()
{
	return true;
}

bool QC_IsOnBatteryPower()
{
	u8 acLineStatus = AC_LINE_ONLINE;
	u8 batteryFlag = BATTERY_FLAG_NONE;
	// Unknown does not count as battery power: status 0 gives true, 1 and 255 give false.
	return PrivReadPowerStatus(acLineStatus, batteryFlag) && acLineStatus != AC_LINE_ONLINE && acLineStatus != AC_LINE_UNKNOWN;
}

bool QC_HasBattery()
{
	u8 acLineStatus = AC_LINE_ONLINE;
	u8 batteryFlag = BATTERY_FLAG_NONE;
	return PrivReadPowerStatus(acLineStatus, batteryFlag) && batteryFlag != BATTERY_FLAG_NONE;
}

bool QC_SetClipboardText(const char* aText)
{
	QC_ClipboardHook hook = ourClipboardHook.load();
	if (!hook || !aText)
		return false;
	std::size_t length = std::strlen(aText);
	// Each line feed needs one more byte: "a\nb" has length 3 and one line feed, so 5 bytes hold
	// a, CR, LF, b and the terminator.
	std::size_t lineFeeds = 0;
	for (const char* at = aText; *at; ++at)
		lineFeeds += *at == '\n';
	char* text = static_cast<char*>(std::malloc(length + lineFeeds + 1));
	if (!text)
		return false;
	char* out = text;
	for (const char* at = aText; *at; ++at)
	{
		if (*at == '\n')
			*out++ = '\r';
		*out++ = *at;
	}
	*out = 0;
	bool setFlag = hook(text);
	// The hook's text ends here, so a hook must copy whatever it wants to keep.
	std::free(text);
	return setFlag;
}

void QC_SetPowerStatusHook(QC_PowerStatusHook aHook)
{
	ourPowerStatusHook.store(aHook);
}

void QC_SetClipboardHook(QC_ClipboardHook aHook)
{
	ourClipboardHook.store(aHook);
}
