#include "PL_WindowPlacement.h"

#include "QC_Debug.h"

namespace
{
	// aValue kept inside [aFirst, aFirst + aLength); aFirst for an empty range.
	s32 locKeepInside(s32 aValue, s32 aFirst, s32 aLength)
	{
		if (aLength <= 0 || aValue < aFirst)
			return aFirst;
		if (aValue >= aFirst + aLength)
			return aFirst + aLength - 1;
		return aValue;
	}
}

PL_WindowPlacement PL_WindowPlacement::Compute(const QR_ScreenRect& aMonitor, const QR_ScreenRect& aVirtualScreen,
	s32 aWindowX, s32 aWindowY, s32 aRenderWidth, s32 aRenderHeight, bool aFullscreenFlag, bool aBorderlessFlag)
{
	PL_WindowPlacement placement;
	if (aFullscreenFlag)
	{
		placement.myRect = aMonitor;
		placement.myTopmostFlag = true;
		return placement;
	}
	const s32 x = locKeepInside(aWindowX, aVirtualScreen.myX, aVirtualScreen.myWidth);
	const s32 y = locKeepInside(aWindowY, aVirtualScreen.myY, aVirtualScreen.myHeight);
	if (aRenderWidth >= aMonitor.myWidth && aRenderHeight >= aMonitor.myHeight)
		placement.myRect = aMonitor;
	else if (aBorderlessFlag)
		placement.myRect = {aMonitor.myX, aMonitor.myY, aRenderWidth, aRenderHeight};
	else
	{
		placement.myStyle = STYLE_CAPTIONED;
		placement.myRect = {x, y, aRenderWidth, aRenderHeight};
	}
	return placement;
}

bool PL_WindowPlacement::Apply(SDL_Window* aWindow, s32 aRenderWidth, s32 aRenderHeight, bool aFullscreenFlag,
	bool aBorderlessFlag)
{
	if (!aWindow)
		return true;
	QR_ScreenRect monitor;
	if (!QR_GetAppWindowMonitor(aWindow, monitor))
	{
		QC_ERROR("The monitor of the window is not known");
		return false;
	}
	QR_ScreenRect virtualScreen = monitor;
	(void)QR_GetVirtualScreen(virtualScreen);
	s32 x = monitor.myX;
	s32 y = monitor.myY;
	(void)QR_GetAppWindowPosition(aWindow, x, y);
	const PL_WindowPlacement placement =
		Compute(monitor, virtualScreen, x, y, aRenderWidth, aRenderHeight, aFullscreenFlag, aBorderlessFlag);
	QR_PlaceAppWindow(aWindow, placement.myRect, placement.myStyle == STYLE_CAPTIONED, placement.myTopmostFlag);
	return true;
}
