// One pixel of an SDL window as the X server shows it (0x00RRGGBB), for the
// window tests; 0xdeadbeef when it cannot be read.
#pragma once

#include "QC_Types.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

inline u32 QR_WindowPixel(SDL_Window* aWindow, s32 aX, s32 aY)
{
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	if (!aWindow || !SDL_GetWindowWMInfo(aWindow, &info))
		return 0xdeadbeef;
	XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, aX, aY, 1, 1, AllPlanes, ZPixmap);
	if (!image)
		return 0xdeadbeef;
	const u32 pixel = u32(XGetPixel(image, 0, 0)) & 0xffffffu;
	XDestroyImage(image);
	return pixel;
}
