// PL_WindowPlacement: where the graphics set-up puts the main window, as a
// pure function of the monitor, the virtual screen, the window's position,
// the render size and the options, and its application to the window.
//
//   full screen                      popup over the monitor, topmost
//   windowed, render size >= monitor popup over the monitor
//   windowed, "borderlesswindow"     popup of the render size at the
//                                    monitor's top-left corner
//   windowed otherwise               captioned, its client area of the render
//                                    size at the window's position
//
// In the windowed cases the window's position is first kept inside the
// virtual screen. Rectangles are client areas: the window manager adds the
// caption and borders around a captioned one.
//
// Threads: the main thread.
#pragma once

#include "QR_SdlAppWindow.h"

struct SDL_Window;

struct PL_WindowPlacement
{
	// The window's style.
	enum : s32
	{
		STYLE_POPUP = 0,
		STYLE_CAPTIONED = 1,
	};

	s32 myStyle = STYLE_POPUP;
	QR_ScreenRect myRect;
	bool myTopmostFlag = false;

	// The placement for a window at (aWindowX, aWindowY).
	static PL_WindowPlacement Compute(const QR_ScreenRect& aMonitor, const QR_ScreenRect& aVirtualScreen, s32 aWindowX,
		s32 aWindowY, s32 aRenderWidth, s32 aRenderHeight, bool aFullscreenFlag, bool aBorderlessFlag);
	// Reads the window's monitor, the virtual screen and its position, and
	// moves it where Compute says. Nothing without a window; false when SDL
	// cannot tell the monitor.
	static bool Apply(SDL_Window* aWindow, s32 aRenderWidth, s32 aRenderHeight, bool aFullscreenFlag,
		bool aBorderlessFlag);
};
