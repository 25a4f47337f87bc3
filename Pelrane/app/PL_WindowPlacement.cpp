/*
 * Chooses the main window's style and rectangle and passes them to the window device. Compute
 * starts from a popup over the whole monitor and returns at the first case that fits; Apply
 * gathers its inputs.
 */
#include "PL_WindowPlacement.h"

#include <algorithm>

QR_WindowPlacement PL_WindowPlacement::Compute(const QR_WindowRect& aMonitor, s32 aVirtualLeft, s32 aVirtualTop,
	const QR_WindowRect& aWindow, s32 aRenderWidth, s32 aRenderHeight, bool aFullscreenFlag, bool aBorderlessFlag)
{
	QR_WindowPlacement placement;
	placement.myStyle = QR_WINDOW_STYLE_POPUP;
	placement.myLeft = aMonitor.myLeft;
	placement.myTop = aMonitor.myTop;
	placement.myWidth = aMonitor.Width();
	placement.myHeight = aMonitor.Height();
	if (aFullscreenFlag)
	{
		placement.myTopmostFlag = true;
		return placement;
	}
	// Both sizes must reach the monitor's: 1920 x 1080 on a 1920 x 1200 monitor goes on to the
	// windowed cases.
	if (aRenderWidth >= aMonitor.Width() && aRenderHeight >= aMonitor.Height())
		return placement;
	placement.myWidth = aRenderWidth;
	placement.myHeight = aRenderHeight;
	if (aBorderlessFlag)
		return placement;
	placement.myStyle = QR_WINDOW_STYLE_CAPTION;
	// Only raises a coordinate: with a virtual left of 0, -50 becomes 0 and 300 stays.
	placement.myLeft = std::max(aWindow.myLeft, aVirtualLeft);
	placement.myTop = std::max(aWindow.myTop, aVirtualTop);
	return placement;
}

void PL_WindowPlacement::Apply(QR_DeviceWindows* aWindows, SDL_Window* aWindow, s32 aRenderWidth, s32 aRenderHeight,
	bool aFullscreenFlag, bool aBorderlessFlag)
{
	if (!aWindows || !aWindow)
		return;
	const QR_WindowRect monitor = aWindows->GetMonitorRect(aWindow);
	s32 virtualLeft = 0;
	s32 virtualTop = 0;
	aWindows->GetVirtualScreenOrigin(virtualLeft, virtualTop);
	// Starts as the monitor's rectangle because the result of the read is ignored.
	QR_WindowRect window = monitor;
	(void)aWindows->GetWindowRect(aWindow, window);
	aWindows->PlaceWindow(aWindow, Compute(monitor, virtualLeft, virtualTop, window, aRenderWidth, aRenderHeight,
										aFullscreenFlag, aBorderlessFlag));
}
