/*
 * Answers the program's questions to a Linux desktop through POSIX calls, SDL and Xlib. The
 * functions stand alone except for three links: the instance guard keeps its lock in an open
 * descriptor, the SIGHUP handler and the main loop share one atomic flag, and the command builders
 * return argument lists for QSYS_StartCommand to run. The builders do all the checking and answer
 * a refusal with an empty list, which QSYS_StartCommand turns down. Functions for things this
 * desktop lacks return fixed answers.
 */
#include "QSYS_System.h"

#include "QC_Debug.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
	bool locIsSet(const char* aVariable)
	{
		const char* value = std::getenv(aVariable);
		return value && value[0];
	}

	// Set by the signal handler, taken by the main loop.
	std::atomic<bool> locSessionEndFlag{false};

	// Only stores to an atomic, since little else is allowed inside a signal handler. Relaxed
	// order is enough because no other data travels with the flag.
	void locOnSessionEnd(int)
	{
		locSessionEndFlag.store(true, std::memory_order_relaxed);
	}

	bool locStartsWithNoCase(const char* aText, const char* aPrefix)
	{
		return strncasecmp(aText, aPrefix, std::strlen(aPrefix)) == 0;
	}
}

QSYS_InstanceGuard::Result QSYS_InstanceGuard::Acquire(const char* aFallbackFolder)
{
	// A lock still held from an earlier call goes first: flock treats a second open of the same
	// file as a rival, even within one process.
	Release();
	const char* runtime = std::getenv("XDG_RUNTIME_DIR");
	// A relative XDG_RUNTIME_DIR counts as unset. With no folder at all the path is the bare file
	// name, which means the working folder.
	std::string folder = runtime && runtime[0] == '/' ? runtime : (aFallbackFolder ? aFallbackFolder : "");
	if (!folder.empty() && folder.back() != '/')
		folder += '/';
	myPath = folder + ourLockFileName;
	// O_CLOEXEC keeps the descriptor out of programs run by QSYS_StartCommand. An inherited copy
	// would hold the lock on after this process had ended.
	const int file = ::open(myPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
	if (file < 0)
	{
		QC_ERROR("The instance lock '%s' cannot be opened: %s", myPath.c_str(), std::strerror(errno));
		return RESULT_FAILED;
	}
	if (::flock(file, LOCK_EX | LOCK_NB) != 0)
	{
		// Saved before close, which may overwrite errno.
		const int error = errno;
		::close(file);
		if (error == EWOULDBLOCK)
			return RESULT_HELD_ELSEWHERE;
		QC_ERROR("The instance lock '%s' cannot be taken: %s", myPath.c_str(), std::strerror(error));
		return RESULT_FAILED;
	}
	myFile = file;
	return RESULT_ACQUIRED;
}

void QSYS_InstanceGuard::Release()
{
	if (myFile < 0)
		return;
	::flock(myFile, LOCK_UN);
	::close(myFile);
	myFile = -1;
}

bool QSYS_HasDisplay()
{
	return locIsSet("DISPLAY") || locIsSet("WAYLAND_DISPLAY");
}

bool QSYS_SetProcessAffinity(u64 aMask)
{
	// Bit i stands for processor i: a mask of 5 allows processors 0 and 2.
	cpu_set_t set;
	CPU_ZERO(&set);
	for (u32 i = 0; i < 64; ++i)
		if (aMask & (u64(1) << i))
			CPU_SET(i, &set);
	if (sched_setaffinity(0, sizeof(set), &set) != 0)
	{
		QC_ERROR("The processor affinity 0x%llx cannot be set: %s", static_cast<unsigned long long>(aMask),
			std::strerror(errno));
		return false;
	}
	return true;
}

s32 QSYS_GetProcessorCount()
{
	const long count = sysconf(_SC_NPROCESSORS_ONLN);
	return count > 0 ? s32(count) : 1;
}

bool QSYS_RestrictThreadToFirstTwoProcessors()
{
	return QSYS_SetProcessAffinity(3);
}

void QSYS_WatchSessionEnd()
{
	struct sigaction action;
	// Zeroed flags keep the handler installed after the first signal. They also leave SA_RESTART
	// off, so a blocking call can return early with EINTR.
	std::memset(&action, 0, sizeof(action));
	action.sa_handler = locOnSessionEnd;
	sigemptyset(&action.sa_mask);
	sigaction(SIGHUP, &action, nullptr);
}

bool QSYS_TakeSessionEnd()
{
	// Reads and clears in one step, so a signal arriving between a separate read and clear cannot
	// be lost.
	return locSessionEndFlag.exchange(false, std::memory_order_relaxed);
}

bool QSYS_IsRemoteSession()
{
	return false;
}

bool QSYS_IsParentalAccessAllowed(const char* /*aProgramPath*/)
{
	return true;
}

bool QSYS_ReturnToMediaCenter()
{
	return false;
}

s32 QSYS_GetMouseSpeed()
{
	return -1;
}

void QSYS_SetMouseSpeed(s32 /*aSpeed*/)
{
}

bool QSYS_ForceDesktopColorDepth32()
{
	return true;
}

void QSYS_RestoreDisplayModes()
{
}

void QSYS_ShowMessageBox(const char* aCaption, const char* aText, QSYS_BoxKind aKind, bool aWindowFlag)
{
	const char* caption = aCaption ? aCaption : "";
	const char* text = aText ? aText : "";
	// Written before anything touches SDL, so the text is out even if the box fails.
	std::fprintf(stderr, "%s: %s\n", caption, text);
	std::fflush(stderr);
	if (!aWindowFlag || !QSYS_HasDisplay())
	{
		// No box to show: the log keeps what it said, an error box as an error.
		if (aKind == QSYS_BOX_ERROR)
			QC_ERROR("%s: %s", caption, text);
		else
			QC_LOG("%s: %s", caption, text);
		return;
	}
	const Uint32 flags = aKind == QSYS_BOX_ERROR ? SDL_MESSAGEBOX_ERROR
		: aKind == QSYS_BOX_WARNING            ? SDL_MESSAGEBOX_WARNING
											   : SDL_MESSAGEBOX_INFORMATION;
	if (SDL_ShowSimpleMessageBox(flags, caption, text, nullptr) != 0)
		QC_LOG("The message box could not be shown: %s", SDL_GetError());
}

std::vector<std::string> QSYS_BuildPatchCommand(const char* aPatchPath, const char* aDownloadFolder)
{
	if (!aPatchPath || !aPatchPath[0] || !aDownloadFolder || !aDownloadFolder[0])
		return {};
	// Both paths are resolved before they are compared; otherwise a link or ".." could pass the
	// text comparison and still lead outside the folder.
	char file[PATH_MAX];
	char folder[PATH_MAX];
	if (!realpath(aPatchPath, file) || !realpath(aDownloadFolder, folder))
		return {};
	struct stat status;
	if (stat(file, &status) != 0 || !S_ISREG(status.st_mode))
		return {};
	// The closing slash makes the match end at a folder boundary: "/a/downloads/" does not match
	// "/a/downloads2/x.run", while "/a/downloads" would.
	std::string prefix = folder;
	if (prefix.back() != '/')
		prefix += '/';
	if (std::strncmp(file, prefix.c_str(), prefix.size()) != 0)
		return {};
	// The resolved path is returned, the same one that was checked, not the caller's spelling.
	return {file};
}

std::vector<std::string> QSYS_BuildWebCommand(const char* anAddress)
{
	// Requiring the scheme at the very start also keeps out text beginning with "-", which
	// xdg-open would take as an option.
	if (!anAddress || !(locStartsWithNoCase(anAddress, "http://") || locStartsWithNoCase(anAddress, "https://")))
		return {};
	// The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative and count
	// as a control character, but as u8 it is 195 and passes.
	for (const char* c = anAddress; *c; ++c)
		if (u8(*c) <= 32 || *c == 127)
			return {};
	return {"xdg-open", anAddress};
}

bool QSYS_StartCommand(const std::vector<std::string>& aCommand)
{
	if (aCommand.empty())
		return false;
	std::vector<char*> arguments;
	// The pointers refer to aCommand's own strings, which outlive the exec; execvp does not change
	// them.
	for (const std::string& argument : aCommand)
		arguments.push_back(const_cast<char*>(argument.c_str()));
	arguments.push_back(nullptr);
	const pid_t child = fork();
	if (child < 0)
		return false;
	if (child == 0)
	{
		// execvp returns only on failure. _exit then ends the child without running the exit
		// handlers and stream flushes it copied from the parent.
		execvp(arguments[0], arguments.data());
		_exit(127);
	}
	return true;
}

std::vector<QSYS_Display> QSYS_GetDisplays()
{
	std::vector<QSYS_Display> displays;
	if (!QSYS_HasDisplay())
		return displays;
	// Remembers whether video was started here, so that the end of the call shuts down only what
	// it began.
	const bool startedFlag = SDL_WasInit(SDL_INIT_VIDEO) == 0;
	if (startedFlag && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
		return displays;
	const s32 count = SDL_GetNumVideoDisplays();
	for (s32 i = 0; i < count; ++i)
	{
		QSYS_Display display;
		const char* name = SDL_GetDisplayName(i);
		display.myName = name ? name : "";
		SDL_Rect bounds;
		// SDL gives a position and a size, stored as edges: x 1920 and width 1280 give left 1920,
		// right 3200. If the query fails the display stays in the list with zeros.
		if (SDL_GetDisplayBounds(i, &bounds) == 0)
		{
			display.myRect[0] = bounds.x;
			display.myRect[1] = bounds.y;
			display.myRect[2] = bounds.x + bounds.w;
			display.myRect[3] = bounds.y + bounds.h;
		}
		SDL_DisplayMode mode;
		if (SDL_GetDesktopDisplayMode(i, &mode) == 0)
			display.myBitsPerPixel = s32(SDL_BYTESPERPIXEL(mode.format)) * 8;
		displays.push_back(display);
	}
	if (startedFlag)
		SDL_QuitSubSystem(SDL_INIT_VIDEO);
	return displays;
}

QSYS_PointerButtons QSYS_GetPointerButtons()
{
	QSYS_PointerButtons buttons;
	const char* name = std::getenv("DISPLAY");
	// Needs an X server, so a session with only WAYLAND_DISPLAY gets the defaults.
	if (!name || !name[0])
		return buttons;
	Display* display = XOpenDisplay(nullptr);
	if (!display)
		return buttons;
	unsigned char map[256];
	const int count = XGetPointerMapping(display, map, int(sizeof(map)));
	XCloseDisplay(display);
	buttons.myCount = count > 0 ? s32(count) : 0;
	// map[i] is the logical button of physical button i + 1, so 3, 2, 1 is the swapped mapping.
	// The count is tested first because entries beyond it are not filled in.
	buttons.mySwappedFlag = count >= 3 && map[0] == 3 && map[2] == 1;
	return buttons;
}
