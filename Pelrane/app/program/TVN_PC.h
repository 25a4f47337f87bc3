// TVN_PC: the process entry and its start-up sequence, and the command-line
// file. The entry brings the program up in a fixed order; every step that
// fails stores a start-up code (TVN_StartupCode.h), and the start ends
// through one failure path: the text of the code from "errors.ice" in a
// message box (SDL's when a display exists and the run is not headless, and
// always on standard error and in the log), then the process returns -1.
// Code 24 (the launcher closed) shows no text at all.
//
// Start-up order of WinMain_PC (each step runs whatever code earlier steps
// stored, unless it says otherwise):
//   1  time-format locale, code cleared, application names
//   3  option list (InitCommandLine_PC); failure 6
//   4  unless "multi": the single-instance lock; held elsewhere 3
//   5  "affinity" N (non-zero): process affinity
//   6  unless "notempmem": temporary memory for stack-owned strings
//   7  "noboom": no crash box; the crash box's early suppression ends
//   8  worker pool and task supervisor
//   9  unless "keepworkdir": the working folder becomes the program's folder
//   10 InitDebug_PC; failure 7
//   11 content archives mounted
//   12 remote session: 5 (whatever was stored); otherwise, code still 0:
//      the launcher (TVN_Launcher::Run in the window layer's dialog;
//      skipped headless and for benchmarks); closed with OK: 24, and
//      the failure path ends the program quietly (no box)
//   13 display colour depth; 14 the early hardware tests
//   15 code still 0: InitWindow_PC, RunHardwareTests_PC, InitApplication_PC,
//      CheckParentalControls_PC, stopping at the first false; all true:
//      the message loop and shutdown (TVN_PCWindow.h) and their result
//   16 otherwise the failure path
//
// Threads: the main thread.
#pragma once

#include "QC_Types.h"

class QSYS_InstanceGuard;

// The entry: the arguments of main. Returns the quit message's parameter
// after a normal run, -1 after a failed start.
int WinMain_PC(int aArgCount, char** aArgs);

// Builds the option list from the arguments, or without arguments from
// "tvncmdline.txt" in the working folder and then in the user folder. False
// when the list cannot be built (a command-line file that exists but cannot
// be read).
[[nodiscard]] bool InitCommandLine_PC(int aArgCount, const char* const* aArgs);
// Opens the logs and writes the start banner ("debug": the debug log file
// in the user folder's "Debug" folder; without a documents folder, in the
// settings folder's).
[[nodiscard]] bool InitDebug_PC();
// The hardware tests against "Hardware Test.dat"; false when the start
// must end (code 1 or 2 stored by the tests, 23 when the user ends it).
[[nodiscard]] bool RunHardwareTests_PC();
// The platform services and the application object. False when a step
// fails (its code stored; a failed application initialisation stores 6
// when it stored none).
[[nodiscard]] bool InitApplication_PC();
[[nodiscard]] bool CheckParentalControls_PC();
// Every display at 32 bits per pixel: the desktop's modes are never
// changed here, so always true (QSYS_ForceDesktopColorDepth32).
bool ForceDesktopColorDepth32_PC();
// Moves to the folder of the executable (its whole path, read from
// /proc/self/exe); nothing when the path cannot be read.
void SetWorkingDirectoryToExe_PC();
// The caption and text of the current start-up code, each up to 1023
// characters and the terminator. Code 0 leaves both untouched.
void GetStartupErrorText_PC(char16_t* aCaption, char16_t* aText);

// Whether the run is headless: "headless" given, or no display.
bool IsHeadless_PC();
// The single-instance lock of the run (held unless "multi").
QSYS_InstanceGuard& GetInstanceGuard_PC();

// The size of the texts of GetStartupErrorText_PC, terminator included.
constexpr u32 TVN_ERROR_TEXT_SIZE = 1024;
