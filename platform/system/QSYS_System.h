// QSYS_System: the answers of the desktop system to the program's start and
// end, one function each. Where the system has no such thing, the header
// says what the Linux answer is.
//
// Threads: the main thread (start-up and shutdown); QSYS_ShowMessageBox may
// be called from the crash or fatal-error path as well.
#pragma once

#include "QC_Types.h"

#include <string>
#include <vector>

// The single-instance guard: an advisory flock on
// "Torvane_Duplicate_App_Detection.lock" in $XDG_RUNTIME_DIR (else in the
// folder the caller names). The lock is held while the guard lives and
// released by Release or the process's end (the kernel drops it then, also
// after a crash), so no stale lock survives a run.
class QSYS_InstanceGuard
{
public:
	enum Result : s32
	{
		RESULT_ACQUIRED = 0,
		// Another process holds the lock.
		RESULT_HELD_ELSEWHERE = 1,
		// The lock file could not be opened (no folder, no rights): the start
		// goes on without a guard, as a failed mutex creation does.
		RESULT_FAILED = 2,
	};

	QSYS_InstanceGuard() = default;
	QSYS_InstanceGuard(const QSYS_InstanceGuard&) = delete;
	QSYS_InstanceGuard& operator=(const QSYS_InstanceGuard&) = delete;
	~QSYS_InstanceGuard() { Release(); }

	// aFallbackFolder is used without $XDG_RUNTIME_DIR (may be null: then the
	// working folder). The lock file stays; only the lock goes.
	[[nodiscard]] Result Acquire(const char* aFallbackFolder);
	void Release();
	bool IsHeld() const { return myFile >= 0; }
	// The lock file's path of the last Acquire (empty before).
	const std::string& GetPath() const { return myPath; }

	static constexpr const char* ourLockFileName = "Torvane_Duplicate_App_Detection.lock";

private:
	int myFile = -1;
	std::string myPath;
};

// Whether a display exists: DISPLAY or WAYLAND_DISPLAY is set and not empty.
bool QSYS_HasDisplay();

// The process affinity ("affinity"): sched_setaffinity on the calling thread
// before other threads start, so they inherit it. Bits above the machine's
// 64 processors do not exist. False (logged) when the system refuses.
bool QSYS_SetProcessAffinity(u64 aMask);
// The processors the system has online.
s32 QSYS_GetProcessorCount();
// Restricts the calling thread to processors 0 and 1 (mask 3). False
// (logged) when the system refuses.
bool QSYS_RestrictThreadToFirstTwoProcessors();

// The end of the desktop session: the session's end reaches a program as
// SIGHUP (its terminal or session leader goes). After QSYS_WatchSessionEnd
// the signal no longer ends the process; QSYS_TakeSessionEnd answers true
// once for each time it arrived, so that the main loop can end the run.
void QSYS_WatchSessionEnd();
bool QSYS_TakeSessionEnd();

// Remote-desktop sessions do not exist here: always false (not remote).
bool QSYS_IsRemoteSession();
// No parental-control service: access to aProgramPath is always allowed.
bool QSYS_IsParentalAccessAllowed(const char* aProgramPath);
// No Media Center shell: never a Media Center session, nothing is started
// (false).
bool QSYS_ReturnToMediaCenter();
// The system mouse speed: the desktop keeps its own pointer settings, which
// the program never changes, so there is nothing to read (-1) and nothing
// to write back (the call does nothing).
s32 QSYS_GetMouseSpeed();
void QSYS_SetMouseSpeed(s32 aSpeed);
// The displays' colour depth and modes: the program never changes the
// desktop's modes, so every display already is as it should be (true) and
// there is nothing to restore.
bool QSYS_ForceDesktopColorDepth32();
void QSYS_RestoreDisplayModes();

// One display of the desktop: its name, its rectangle on the virtual screen
// and its colour bits (bytes per pixel x 8: a desktop of 24 colour bits in
// 32-bit pixels counts as 32).
struct QSYS_Display
{
	std::string myName;
	s32 myRect[4] = {0, 0, 0, 0}; // left, top, right, bottom
	s32 myBitsPerPixel = 0;
};
// The displays SDL's video system finds (started here for the call when it
// is not running); empty without a display.
std::vector<QSYS_Display> QSYS_GetDisplays();

// The pointer's buttons as the X server maps them: their count and whether
// the first and third are swapped (a left-handed mapping). Without a display
// (headless) or when the X server cannot be reached: 0 and false.
struct QSYS_PointerButtons
{
	s32 myCount = 0;
	bool mySwappedFlag = false;
};
QSYS_PointerButtons QSYS_GetPointerButtons();

// A message box: SDL's message box when a display exists and aWindowFlag
// allows one, and in every case the caption and text on standard error
// (one line "<caption>: <text>"). An empty caption and text still give the
// line. aWindowFlag false: no box (headless runs, tests); the log then has
// the line too, an error box's as an error.
enum QSYS_BoxKind : s32
{
	QSYS_BOX_ERROR = 0,
	QSYS_BOX_WARNING = 1,
	QSYS_BOX_INFORMATION = 2,
};
void QSYS_ShowMessageBox(const char* aCaption, const char* aText, QSYS_BoxKind aKind, bool aWindowFlag);

// The command that starts a downloaded patch: the file itself, only when it
// is a regular file inside aDownloadFolder (after resolving links and "..");
// empty otherwise.
std::vector<std::string> QSYS_BuildPatchCommand(const char* aPatchPath, const char* aDownloadFolder);
// The command that opens a web page: "xdg-open <address>", only for an
// address starting "http://" or "https://" (either case) without control
// characters or blanks; empty otherwise.
std::vector<std::string> QSYS_BuildWebCommand(const char* anAddress);
// Starts a command built above without waiting for it (fork and exec, no
// shell); false for an empty command or when it cannot be started.
bool QSYS_StartCommand(const std::vector<std::string>& aCommand);
