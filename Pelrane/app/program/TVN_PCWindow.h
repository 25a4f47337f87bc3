// TVN_PCWindow: the main window, its window procedure, the message loop and
// the shutdown.
//
// The window is SDL's (platform/window); its events arrive as the window
// procedure's messages through the platform layer's one table
// (QR_SdlAppWindow.h). Headless ("headless", or no display) there is no
// window: the loop pumps nothing and the renderer draws on the headless
// device; the rest of the frame runs as in a window.
//
// The session's end (SIGHUP, platform/system) arrives as ENDSESSION with the
// close-application parameter.
//
// The loop: while a message waits it is dispatched; otherwise one frame of
// the application runs (PL_App::Update; false posts the quit message) and,
// while the program is not active, the loop sleeps 100 ms. It ends at the
// quit message, whose parameter is the entry's result.
//
// After the loop (FinishAfterLoop_PC): the single-instance lock is released,
// the desktop's mouse speed and display modes restored and the ad-hoc
// support unloaded; at the end of the session the profile and its options
// are saved and nothing else runs; otherwise ShutdownApplication_PC, then a
// pending patch (only a file inside the download folder) or web page (only
// http and https) is started, or the media shell with "mce".
//
// ShutdownApplication_PC logs one line per step, in this order: the
// application object, the renderer, the input devices, the network (name
// cache, packets, sockets), the option list and the data directory, the
// logs and archives; then the window goes and the cursor clip is released.
//
// Threads: the main thread.
#pragma once

#include "QC_Types.h"

#include <atomic>

struct QR_AppMessage;
struct SDL_Window;

// Process-wide state of the window and loop.
struct TVN_WindowState
{
	SDL_Window* myWindow = nullptr;
	u32 myWindowId = 0;
	bool myHeadlessFlag = false;
	// The client size and mode the options and switches give.
	s32 myWidth = 320;
	s32 myHeight = 200;
	bool myFullscreenFlag = true;
	// True while the program is the active application.
	bool myActiveFlag = true;
	// False: the program draws its own cursor ("oldmouse" sets it false).
	bool mySystemCursorFlag = false;
	s32 myDesktopMouseSpeed = -1;
	s32 myGameMouseSpeed = -1;
	std::atomic<bool> myShuttingDownFlag{false};
	bool myWindowClosingFlag = false;
	bool myQuitPostedFlag = false;
	s32 myQuitCode = 0;
};
TVN_WindowState& GetWindowState_PC();

// Starts the network, reads the options' size and mode ("fullscreen",
// "window", which wins) and, unless headless, creates the window (failure
// stores code 6) and pumps the pending messages (a quit gives false).
[[nodiscard]] bool InitWindow_PC();
// The window procedure; its result as the message's answer.
s64 WndProc(const QR_AppMessage& aMessage);
void PostQuitMessage_PC(s32 aCode);
// True for a window of the renderer's extra screens: any window that is not
// the main one.
bool IsSecondaryScreenWindow_PC(u32 aWindowId);
// Runs until the quit message; its parameter.
s32 RunMessageLoop_PC();
// The steps after the loop (see above); returns aQuitCode.
s32 FinishAfterLoop_PC(s32 aQuitCode);
void ShutdownApplication_PC();
void RestoreDisplaySettings_PC();
bool ReturnToMediaCenter_PC();
// Forgets the window state (tests).
void ResetWindowState_PC();
