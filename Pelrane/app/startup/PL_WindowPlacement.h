// PL_WindowPlacement: where the graphics set-up puts the main window, as a
// pure function of the monitor, the virtual screen's origin, the window's
// position, the render size and the options, and its application through
// the renderer's window system (QR_DeviceWindows).
//
//   full screen                      popup over the monitor, topmost
//   windowed, render size >= monitor popup over the monitor
//   windowed, "borderlesswindow"     popup of the render size at the
//                                    monitor's top-left corner
//   windowed otherwise               captioned, its client area of the render
//                                    size at the window's position
//
// In the windowed cases the window's left and top are first kept inside the
// virtual screen (not left of or above its origin). Sizes are client sizes:
// the window system adds the caption and borders of a captioned window.
//
// Threads: the main thread.
#pragma once

#include "QR_DeviceWindows.h"

struct SDL_Window;

class PL_WindowPlacement
{
public:
	// The placement for a window whose rectangle is aWindow.
	static QR_WindowPlacement Compute(const QR_WindowRect& aMonitor, s32 aVirtualLeft, s32 aVirtualTop,
		const QR_WindowRect& aWindow, s32 aRenderWidth, s32 aRenderHeight, bool aFullscreenFlag, bool aBorderlessFlag);
	// Reads the window's monitor, the virtual screen and its rectangle from
	// aWindows and places it where Compute says (shown). Nothing without a
	// window system or a window (headless).
	static void Apply(QR_DeviceWindows* aWindows, SDL_Window* aWindow, s32 aRenderWidth, s32 aRenderHeight,
		bool aFullscreenFlag, bool aBorderlessFlag);
};
