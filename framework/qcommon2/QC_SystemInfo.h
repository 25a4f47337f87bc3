// Texts that describe the machine for crash reports and the start-up log:
// memory status, operating system, processor and build switches, and the
// user's country and language.
//
// Returned texts live in per-thread buffers, valid until the next call of the
// same function on the same thread; they are never null (empty when the
// system does not tell). Any thread may call. QC_GetMemoryStatus and
// QC_GetMemoryStatusText take no lock and no heap memory, so a crash handler
// may call them.
#pragma once

#include "QC_Types.h"

// Reads the file aPath (a /proc file, say) into aBuffer, up to aSize bytes
// and without terminator; the number of bytes read, 0 when it does not open.
// Only open, read and close: safe inside a signal handler.
u32 QC_ReadSmallFile(const char* aPath, char* aBuffer, u32 aSize);

// The memory status in bytes: available and total address space of the
// process, available and total physical memory (0 when the system does not
// tell). Safe inside a signal handler.
struct QC_MemoryStatus
{
	u64 myAvailableVirtual = 0;
	u64 myTotalVirtual = 0;
	u64 myAvailablePhysical = 0;
	u64 myTotalPhysical = 0;
};
void QC_GetMemoryStatus(QC_MemoryStatus& aOut);

// "Virtual mem: %d/%d MB, Physical mem: %d/%d MB\n\n": available and total
// address space of the process, then available and total physical memory.
// Cut to aLength bytes, terminator included.
void QC_GetMemoryStatusText(char* aOut, u32 aLength);

// The operating system's name, release and machine, up to 255 characters;
// built once per thread.
const char* QC_GetOSVersionText();
// Another name for QC_GetOSVersionText.
const char* QC_GetOperatingSystemText();

// The "System Info" and "Build Info" block, up to 4095 characters. Building
// it stores the processor name.
const char* QC_GetSystemInfoText();
// The processor's brand text (its vendor text when it has none), as the last
// QC_GetSystemInfoText found it; empty before.
const char* QC_GetProcessorName();

// The user's country and language in English, from the user's locale; up to
// 63 characters, empty when the locale does not say (the "C" locale).
const char* QC_GetCountryName();
const char* QC_GetLanguageName();
