// Fatal errors: the last word of a program that cannot go on. QC_FatalError
// sets the crashing flag and shows its text in the fatal error box (title
// "Torvane - Fatal Error"), or only logs it when the no-crash-box flag is set
// ("noboom"). The caller decides what happens afterwards.
//
// The box is drawn by a hook that the platform layer installs (it also gives
// the desktop back first: display mode, window, cursor clip); without a hook
// the title and text go to the error output.
//
// Any thread may call. The flags are read without a lock.
#pragma once

#include "QC_Debug.h"

#include <atomic>

// Set when a fatal error box or a crash starts, never cleared. Code that
// would touch the display or wait on other threads checks it.
extern std::atomic<bool> QC_CrashingFlag;
// Another name for the crashing flag.
inline std::atomic<bool>& QC_FatalErrorFlag = QC_CrashingFlag;

// Formats the text (up to 8191 characters) and shows or logs it.
void QC_FatalError(const char* aFormat, ...) QC_PRINTF_FORMAT(1, 2);

// The no-crash-box flag: fatal errors only log, and a crash skips the
// system's fault reporter. Start-up sets it from "noboom".
void QC_SetNoCrashBoxFlag(bool aNoCrashBoxFlag);
bool QC_GetNoCrashBoxFlag();

// Shows aText under aTitle and returns when the user closed the box. Null
// removes the hook.
typedef void (*QC_FatalErrorBoxHook)(const char* aTitle, const char* aText);
void QC_SetFatalErrorBoxHook(QC_FatalErrorBoxHook aHook);

// Makes the allocator's out-of-memory stop show its text as a fatal error
// and then crash (so that the crash report is written). Installed with the
// crash handler.
void QC_InstallFatalOutOfMemoryHandler();
