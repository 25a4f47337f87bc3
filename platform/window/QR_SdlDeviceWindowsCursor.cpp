// QR_SdlDeviceWindows: the pointer's image and the gamma ramp.
#include "QR_SdlDeviceWindows.h"

#include "QC_Debug.h"

#include <SDL.h>

// Wraps SDL's colour cursors, pointer visibility, pointer warping and window gamma. CreateCursor
// hands out an untyped handle which the caller passes to SetCursor and finally gives back to
// FreeCursor. Creating, setting, showing and moving do nothing while myReadyFlag is false; freeing
// and the gamma ramp do not look at it.
void* QR_SdlDeviceWindows::CreateCursor(const u8* aPixels, s32 aWidth, s32 aHeight, s32 aHotX, s32 aHotY)
{
	if (!myReadyFlag || !aPixels || aWidth < 1 || aHeight < 1)
		return nullptr;
	// A, R, G, B bytes are SDL's packed B8G8R8A8 words.
	SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<u8*>(aPixels), aWidth, aHeight, 32,
		aWidth * 4, SDL_PIXELFORMAT_BGRA8888);
	if (!surface)
		return nullptr;
	SDL_Cursor* cursor = SDL_CreateColorCursor(surface, aHotX, aHotY);
	// The surface only borrowed aPixels, so freeing it leaves the caller's buffer alone; the
	// cursor keeps its own copy of the picture.
	SDL_FreeSurface(surface);
	if (!cursor)
		QC_LOG("No cursor of %d x %d: %s", aWidth, aHeight, SDL_GetError());
	return cursor;
}

void QR_SdlDeviceWindows::FreeCursor(void* aCursor)
{
	if (aCursor)
		SDL_FreeCursor(static_cast<SDL_Cursor*>(aCursor));
}

void QR_SdlDeviceWindows::SetCursor(void* aCursor)
{
	if (!myReadyFlag)
		return;
	// Null hides the pointer. A later non-null cursor changes the picture but not the visibility,
	// which takes ShowCursor(true).
	if (aCursor)
		SDL_SetCursor(static_cast<SDL_Cursor*>(aCursor));
	else
		SDL_ShowCursor(SDL_DISABLE);
}

void QR_SdlDeviceWindows::ShowCursor(bool aShowFlag)
{
	if (myReadyFlag)
		SDL_ShowCursor(aShowFlag ? SDL_ENABLE : SDL_DISABLE);
}

void QR_SdlDeviceWindows::SetCursorPosition(SDL_Window* aWindow, s32 aX, s32 aY, s32 aWidth, s32 aHeight)
{
	// SDL_GetMouseState reports coordinates relative to the window with mouse focus, so they can
	// be compared with aWindow's only while it has that focus.
	if (!myReadyFlag || !aWindow || SDL_GetMouseFocus() != aWindow)
		return;
	int current[2] = {0, 0};
	int window[2] = {0, 0};
	(void)SDL_GetMouseState(&current[0], &current[1]);
	SDL_GetWindowSize(aWindow, &window[0], &window[1]);
	s32 x = 0;
	s32 y = 0;
	if (QR_PlanCursorMove(aX, aY, aWidth, aHeight, window[0], window[1], current[0], current[1], x, y))
		SDL_WarpMouseInWindow(aWindow, x, y);
}

bool QR_SdlDeviceWindows::SetGammaRamp(SDL_Window* aWindow, const u16* aRed, const u16* aGreen, const u16* aBlue)
{
	if (!aWindow || SDL_SetWindowGammaRamp(aWindow, aRed, aGreen, aBlue) != 0)
	{
		QC_LOG("The gamma ramp is not set: %s", aWindow ? SDL_GetError() : "no window");
		return false;
	}
	return true;
}
