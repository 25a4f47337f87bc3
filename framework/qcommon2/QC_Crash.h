// Crash reports. A signal handler for SIGSEGV, SIGBUS, SIGFPE, SIGILL and
// SIGABRT, running on an alternate signal stack, hands the crash to
// QC_UnhandledExceptionFilter, which leaves the evidence:
//   - the log line "Unhandled exception! (code %x)" (the signal number);
//   - a dump file of our own layout (see QC_WriteMiniDump) in
//     "<user folder>/Debug/crashdump.dmp" ("./debug" without a user folder);
//   - the report (what happened where, memory status, dump name, stack
//     trace) as an error line "BOOOOOOM!" and appended to the crash log
//     ("<user folder>/Debug/boom.txt");
//   - a copy of the debug log, the report on the clipboard;
// then runs the crash callback, and ends the process by the same signal;
// the system's fault reporter (a core dump) gets it only when enabled and
// without "noboom". A second crash while a report is written makes no second
// report: on the reporting thread it ends the process at once, on another
// thread it stops that thread until the report is done.
//
// The handler is installed by a static initialiser of this file, before
// main (not in the fuzz build, where the fuzzer handles crashes); a thread started later calls QC_InstallCrashStack first, so that a
// stack overflow can still be reported. Settings are made at start-up,
// before other threads start, and read without a lock.
#pragma once

#include "QC_Types.h"

#include <signal.h>

struct ucontext_t;

// What the system tells about a crash, as the signal handler received it.
struct QC_ExceptionPointers
{
	s32 mySignal;
	const siginfo_t* mySignalInfo;
	const ucontext_t* myContext;
};

// Installs the signal handler, the calling thread's alternate stack, the
// stack walker and the fatal out-of-memory stop. Repeating it changes
// nothing.
void QC_InstallCrashHandler();
// Gives the calling thread an alternate signal stack of its own, released
// when the thread ends. False when the stack could not be made.
bool QC_InstallCrashStack();

// The crash report (see above). Returns 1: the caller ends the process.
s32 QC_UnhandledExceptionFilter(const QC_ExceptionPointers& aPointers);

// The user folder: crash dumps go to "<aFolder>/Debug", and the crash log
// is named "<aFolder>/Debug/boom.txt". Longer names than 255 characters are
// refused (false).
bool QC_SetCrashFolder(const char* aUserFolder);
// The crash log's name and its header text (each cut to 255 characters).
// Without a name no crash log is written.
void QC_SetCrashLogName(const char* aName);
// The crash log's name (empty without one); the next run's online session
// reports the crash from it.
const char* QC_GetCrashLogName();
void QC_SetCrashLogHeader(const char* aHeader);
// Adds aText to the crash log. The first write of a run replaces the file of
// an earlier run and starts with the header and the build stamp; every write
// reaches the disk before the call returns. Nothing without a name.
void QC_AppendCrashLog(const char* aText);

// The crash callback: restores what the program changed on the desktop.
typedef void (*QC_CrashCallback)();
void QC_SetCrashCallback(QC_CrashCallback aCallback);
// True (the start) until the application clears it: no core dump for the
// system's fault reporter.
void QC_SetFaultReporterDisabledFlag(bool aDisabledFlag);
// Dump names with date, time, process and thread ("crash-YYYYMMDD-hhmmss-
// <pid>-<tid>.dmp") instead of "crashdump.dmp".
void QC_SetUniqueDumpNamesFlag(bool aUniqueFlag);
// Dumps with every readable memory region instead of the stack and the
// data segments only.
void QC_SetFullMemoryDumpFlag(bool aFullMemoryFlag);

// The dump file's name for a crash now. False when it does not fit.
bool QC_MakeCrashDumpName(char* aNameOut, u32 aNameSize);
// Writes the dump file; aPointers may be null (the calling thread's stack is
// saved then). False when the file could not be written whole.
bool QC_WriteMiniDump(const char* aFileName, const QC_ExceptionPointers* aPointers);
// Hands the crash to the system's fault reporter: the process ends by the
// crash's signal with a core dump allowed.
[[noreturn]] void QC_ReportFault(const QC_ExceptionPointers& aPointers);
