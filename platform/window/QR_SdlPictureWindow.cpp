#include "QR_SdlPictureWindow.h"

#include "QC_Debug.h"

#include <SDL2/SDL.h>

#include <cstring>

QR_PictureWindow* QR_PictureWindow::Create(const char* aTitle, s32 aWidth, s32 aHeight)
{
	QR_PictureWindow* window = new QR_PictureWindow;
	if (!SDL_WasInit(SDL_INIT_VIDEO))
	{
		if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
		{
			QC_ERROR("Picture window: SDL's video did not start: %s", SDL_GetError());
			delete window;
			return nullptr;
		}
		window->myStartedVideoFlag = true;
	}
	// The picture goes to the window system's own framebuffer (X11 shared
	// memory), not through a GL texture: no GL driver is loaded for it.
	SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
	window->myWindow = SDL_CreateWindow(aTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, aWidth, aHeight,
		SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN);
	if (!window->myWindow)
	{
		QC_ERROR("Picture window: the window was not made: %s", SDL_GetError());
		delete window;
		return nullptr;
	}
	window->myCursors[CURSOR_ARROW] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
	window->myCursors[CURSOR_HAND] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
	return window;
}

QR_PictureWindow::~QR_PictureWindow()
{
	for (SDL_Cursor* cursor : myCursors)
		if (cursor)
			SDL_FreeCursor(cursor);
	if (myWindow)
		SDL_DestroyWindow(myWindow);
	if (!myStartedVideoFlag)
		return;
	SDL_QuitSubSystem(SDL_INIT_VIDEO);
	// With nothing else of SDL running, SDL ends whole (its D-Bus
	// connection too), as it was before the window.
	if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
		SDL_Quit();
}

bool QR_PictureWindow::Present(const u8* aPixels, s32 aWidth, s32 aHeight)
{
	SDL_Surface* surface = SDL_GetWindowSurface(myWindow);
	if (!surface)
		return false;
	SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(
		const_cast<u8*>(aPixels), aWidth, aHeight, 24, aWidth * 3, SDL_PIXELFORMAT_RGB24);
	if (!picture)
		return false;
	const bool doneFlag = SDL_BlitSurface(picture, nullptr, surface, nullptr) == 0 && SDL_UpdateWindowSurface(myWindow) == 0;
	SDL_FreeSurface(picture);
	return doneFlag;
}

bool QR_PictureWindow::NextEvent(QR_PictureWindowEvent& anEventOut, s32 aWaitMilliseconds)
{
	anEventOut = QR_PictureWindowEvent();
	SDL_Event event;
	// The wait polls. SDL's own wait (SDL_WaitEventTimeout) wakes itself with
	// a message to the window over a second X connection for every event
	// that comes in while it waits; a message the server takes after the
	// window is gone (the click that closes it) fails on that connection,
	// and Xlib ends the program when SDL closes it.
	const Uint64 end = SDL_GetTicks64() + Uint64(aWaitMilliseconds > 0 ? aWaitMilliseconds : 0);
	while (!SDL_PollEvent(&event))
	{
		if (SDL_GetTicks64() >= end)
			return false;
		SDL_Delay(1);
	}
	switch (event.type)
	{
	case SDL_QUIT:
		anEventOut.myKind = QR_PictureWindowEvent::CLOSE;
		break;
	case SDL_WINDOWEVENT:
		if (event.window.event == SDL_WINDOWEVENT_CLOSE)
			anEventOut.myKind = QR_PictureWindowEvent::CLOSE;
		else if (event.window.event == SDL_WINDOWEVENT_LEAVE)
			anEventOut.myKind = QR_PictureWindowEvent::MOUSE_LEAVE;
		break;
	case SDL_KEYDOWN:
		anEventOut.myKind = event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER
			? QR_PictureWindowEvent::KEY_ENTER
			: QR_PictureWindowEvent::KEY_OTHER;
		break;
	case SDL_MOUSEBUTTONDOWN:
	case SDL_MOUSEBUTTONUP:
		if (event.button.button == SDL_BUTTON_LEFT)
		{
			anEventOut.myKind = event.type == SDL_MOUSEBUTTONDOWN ? QR_PictureWindowEvent::LBUTTON_DOWN
																  : QR_PictureWindowEvent::LBUTTON_UP;
			anEventOut.myX = event.button.x;
			anEventOut.myY = event.button.y;
			anEventOut.myLeftDownFlag = event.type == SDL_MOUSEBUTTONDOWN;
		}
		break;
	case SDL_MOUSEMOTION:
		anEventOut.myKind = QR_PictureWindowEvent::MOUSE_MOVE;
		anEventOut.myX = event.motion.x;
		anEventOut.myY = event.motion.y;
		anEventOut.myLeftDownFlag = (event.motion.state & SDL_BUTTON_LMASK) != 0;
		break;
	default:
		break;
	}
	return true;
}

void QR_PictureWindow::GetPosition(s32& aXOut, s32& aYOut) const
{
	int x = 0;
	int y = 0;
	SDL_GetWindowPosition(myWindow, &x, &y);
	aXOut = x;
	aYOut = y;
}

void QR_PictureWindow::Move(s32 aX, s32 aY)
{
	SDL_SetWindowPosition(myWindow, aX, aY);
}

void QR_PictureWindow::SetCursor(Cursor aCursor)
{
	if (aCursor == CURSOR_NONE || !myCursors[aCursor])
	{
		SDL_ShowCursor(SDL_DISABLE);
		return;
	}
	SDL_ShowCursor(SDL_ENABLE);
	SDL_SetCursor(myCursors[aCursor]);
}
