/*
 * Gathers what the placement depends on from the window system, has the renderer's planner decide,
 * and hands the plan back to the window system to carry out.
 */
#include "PL_WindowPlacement.h"

QR_WindowPlacement PL_WindowPlacement::Compute(const QR_WindowRect& aMonitor, s32 aVirtualLeft, s32 aVirtualTop,
	const QR_WindowRect& aWindow, s32 aRenderWidth, s32 aRenderHeight, bool aFullscreenFlag, bool aBorderlessFlag)
{
	// The planner takes the window before the virtual origin, the reverse of this method's own
	// order.
	return QR_PlanWindowPlacement(aMonitor, aWindow, aVirtualLeft, aVirtualTop, aRenderWidth, aRenderHeight,
		aFullscreenFlag, aBorderlessFlag);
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
	// Preset to the monitor's rectangle, because the result of GetWindowRect is ignored: if it
	// fails without writing, the window counts as covering its monitor.
	QR_WindowRect window = monitor;
	(void)aWindows->GetWindowRect(aWindow, window);
	aWindows->PlaceWindow(aWindow, Compute(monitor, virtualLeft, virtualTop, window, aRenderWidth, aRenderHeight,
										aFullscreenFlag, aBorderlessFlag));
}
