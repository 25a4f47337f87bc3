/*
 * Formats a fatal text and sends it to one of three places: the debug log when boxes are off, else
 * the installed hook, else the error output. QC_FatalError returns to its caller; only the
 * out-of-memory handler ends the process itself.
 */
#include "QC_Fatal.h"

#include "QC_Memory.h"
#include "QF_FullTransfer.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

std::atomic<bool> QC_CrashingFlag{false};

namespace
{
	constexpr u32 FATAL_TEXT_SIZE = 8192;
	const char* const FATAL_TITLE = "Torvane - Fatal Error";
	const char* const OUT_OF_MEMORY_TEXT =
		"There is not enough memory available to run this program. Quit one or more programs, and then try again.";

	constinit std::atomic<bool> ourNoCrashBoxFlag{false};
	constinit std::atomic<QC_FatalErrorBoxHook> ourBoxHook{nullptr};
	constinit std::atomic<bool> ourOutOfMemoryFlag{false};

	void PrivWriteErrorOutput(const char* aText)
	{
		(void)QF_WriteFully(STDERR_FILENO, aText, std::strlen(aText));
	}

	// Runs under the allocator lock. The box may need memory and fail again:
	// the second time straight to the crash.
	void PrivOutOfMemory()
	{
		// exchange tests and sets in one step, so only the first failure enters the box.
		if (!ourOutOfMemoryFlag.exchange(true))
			QC_FatalError("%s", OUT_OF_MEMORY_TEXT);
		// Reached on the first pass too, because QC_FatalError returns.
		std::abort();
	}
}

void QC_FatalError(const char* aFormat, ...)
{
	// Stored before any output, so code that checks the flag sees it while the box is open.
	QC_CrashingFlag.store(true);
	char text[FATAL_TEXT_SIZE] = "";
	if (aFormat)
	{
		va_list args;
		va_start(args, aFormat);
		std::vsnprintf(text, sizeof(text), aFormat, args);
		va_end(args);
	}
	if (ourNoCrashBoxFlag.load())
	{
		QC_Debug::Divizizar(text);
		return;
	}
	// Loaded once into a local, so a hook removed meanwhile cannot turn the call into one through
	// null.
	if (QC_FatalErrorBoxHook hook = ourBoxHook.load())
	{
		hook(FATAL_TITLE, text);
		return;
	}
	PrivWriteErrorOutput(FATAL_TITLE);
	PrivWriteErrorOutput("\n");
	PrivWriteErrorOutput(text);
	PrivWriteErrorOutput("\n");
}

void QC_SetNoCrashBoxFlag(bool aNoCrashBoxFlag)
{
	ourNoCrashBoxFlag.store(aNoCrashBoxFlag);
}

bool QC_GetNoCrashBoxFlag()
{
	return ourNoCrashBoxFlag.load();
}

void QC_SetFatalErrorBoxHook(QC_FatalErrorBoxHook aHook)
{
	ourBoxHook.store(aHook);
}

void QC_InstallFatalOutOfMemoryHandler()
{
	QC_SetOutOfMemoryHandler(PrivOutOfMemory);
}
