// Giving the desktop back after a crash. What the program changes on the
// user's desktop (cursor shown or hidden, mouse speed, display modes) is put
// back by steps that the subsystems making those changes register here.
// RestoreDesktopOnCrash_PC runs them in the order they were added; start-up
// installs it as the crash callback (QC_SetCrashCallback).
//
// Register at start-up, before other threads start. A step runs inside the
// crash handler: it must not wait on other threads.
#pragma once

#include "QC_Types.h"

typedef void (*QC_DesktopRestorer)();
constexpr u32 QC_MAX_DESKTOP_RESTORERS = 8;

// False for null and when the table of QC_MAX_DESKTOP_RESTORERS steps is full
// (logged as an error).
[[nodiscard]] bool QC_AddDesktopRestorer(QC_DesktopRestorer aRestorer);

// Shows the cursor, restores the mouse speed and the display modes: runs
// every registered step.
void RestoreDesktopOnCrash_PC();
