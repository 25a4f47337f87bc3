/*
 * Owns the program's window system and turns SDL events into the program's own messages.
 * QR_OpenAppWindowSystem creates the device window object and hands the renderer a plain pointer
 * to it; QR_PollAppMessage takes events only between that and QR_CloseAppWindowSystem. A polled
 * event goes first to the device windows and, unless they consume it, through locAppEventTable,
 * whose row gives the message while locFillAppMessage gives the parameters. The rest wraps calls
 * on the main window, where mouse positions arrive in window units and are scaled to drawable
 * pixels.
 */
#include "QR_SdlAppWindow.h"

#include "QC_Debug.h"
#include "QR_RenderD3D.h"
#include "QR_SdlDeviceWindows.h"

#include <SDL.h>

#include <memory>

namespace
{
	// The device window system while the program's window system is open.
	std::unique_ptr<QR_SdlDeviceWindows> locAppDeviceWindows;

	// One row of the event table. myWindowEvent and myButton are 0 where
	// the event has no such field to tell apart.
	struct AppEventRow
	{
		u32 mySdlType;
		u8 myWindowEvent;
		u8 myButton;
		u32 myMessage;
	};

	// Searched from the top, and the first match wins. A middle button press finds no row and so
	// gives no message.
	const AppEventRow locAppEventTable[] = {
		{SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, 0, QR_MSG_ACTIVATEAPP},
		{SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, 0, QR_MSG_ACTIVATEAPP},
		{SDL_WINDOWEVENT, SDL_WINDOWEVENT_MOVED, 0, QR_MSG_MOVE},
		{SDL_WINDOWEVENT, SDL_WINDOWEVENT_SIZE_CHANGED, 0, QR_MSG_SIZE},
		{SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE, 0, QR_MSG_CLOSE},
		{SDL_QUIT, 0, 0, QR_MSG_CLOSE},
		{SDL_KEYDOWN, 0, 0, QR_MSG_KEYDOWN},
		{SDL_KEYUP, 0, 0, QR_MSG_KEYUP},
		{SDL_TEXTINPUT, 0, 0, QR_MSG_CHAR},
		{SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_LEFT, QR_MSG_LBUTTONDOWN},
		{SDL_MOUSEBUTTONUP, 0, SDL_BUTTON_LEFT, QR_MSG_LBUTTONUP},
		{SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_RIGHT, QR_MSG_RBUTTONDOWN},
		{SDL_MOUSEBUTTONUP, 0, SDL_BUTTON_RIGHT, QR_MSG_RBUTTONUP},
		{SDL_MOUSEMOTION, 0, 0, QR_MSG_MOUSEMOVE},
		{SDL_MOUSEWHEEL, 0, 0, QR_MSG_MOUSEWHEEL},
	};

	// The first code point of a UTF-8 text; 0 for none or a broken sequence.
	s64 locFirstCodePoint(const char* aText)
	{
		const u8* bytes = reinterpret_cast<const u8*>(aText);
		if (bytes[0] < 0x80)
			return bytes[0];
		// The number of bytes after the lead byte; 0x80 to 0xBF can only continue a sequence, so
		// as a first byte it gives -1.
		s32 extra = bytes[0] >= 0xF0 ? 3 : bytes[0] >= 0xE0 ? 2 : bytes[0] >= 0xC0 ? 1 : -1;
		if (extra < 0)
			return 0;
		// The mask drops the length marker. For C3 A9 extra is 1 and the mask 0x1F, leaving 3; the
		// loop then yields 3 << 6 | 0x29 = 0xE9.
		s64 value = bytes[0] & (0x3F >> extra);
		for (s32 i = 1; i <= extra; ++i)
		{
			// Also stops at the terminator of a text cut short, so nothing after it is read.
			if ((bytes[i] & 0xC0) != 0x80)
				return 0;
			value = (value << 6) | (bytes[i] & 0x3F);
		}
		return value;
	}

	// The parameters of the message from its event.
	void locFillAppMessage(const SDL_Event& anEvent, QR_AppMessage& aMessage)
	{
		switch (anEvent.type)
		{
		case SDL_WINDOWEVENT:
			aMessage.myWindowId = anEvent.window.windowID;
			// Both focus events give QR_MSG_ACTIVATEAPP; this value is what tells them apart.
			aMessage.myParameter = anEvent.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ? 1 : 0;
			aMessage.myX = anEvent.window.data1;
			aMessage.myY = anEvent.window.data2;
			break;
		case SDL_KEYDOWN:
		case SDL_KEYUP:
			aMessage.myWindowId = anEvent.key.windowID;
			aMessage.myParameter = anEvent.key.keysym.scancode;
			break;
		case SDL_TEXTINPUT:
			aMessage.myWindowId = anEvent.text.windowID;
			aMessage.myParameter = locFirstCodePoint(anEvent.text.text);
			break;
		case SDL_MOUSEBUTTONDOWN:
		case SDL_MOUSEBUTTONUP:
			aMessage.myWindowId = anEvent.button.windowID;
			aMessage.myX = anEvent.button.x;
			aMessage.myY = anEvent.button.y;
			break;
		case SDL_MOUSEMOTION:
			aMessage.myWindowId = anEvent.motion.windowID;
			aMessage.myX = anEvent.motion.x;
			aMessage.myY = anEvent.motion.y;
			break;
		case SDL_MOUSEWHEEL:
			aMessage.myWindowId = anEvent.wheel.windowID;
			aMessage.myParameter = anEvent.wheel.y;
			break;
		// SDL_QUIT ends here: it names no window, so myWindowId stays 0.
		default:
			break;
		}
	}
}

bool QR_TranslateAppEvent(const SDL_Event& anEvent, QR_AppMessage& aMessageOut)
{
	aMessageOut = QR_AppMessage();
	for (const AppEventRow& row : locAppEventTable)
	{
		if (row.mySdlType != anEvent.type)
			continue;
		// The event is a union, so its window and button fields are read only after the type says
		// they are valid.
		if (anEvent.type == SDL_WINDOWEVENT && row.myWindowEvent != anEvent.window.event)
			continue;
		if ((anEvent.type == SDL_MOUSEBUTTONDOWN || anEvent.type == SDL_MOUSEBUTTONUP) && row.myButton != anEvent.button.button)
			continue;
		aMessageOut.myMessage = row.myMessage;
		locFillAppMessage(anEvent, aMessageOut);
		return true;
	}
	return false;
}

bool QR_OpenAppWindowSystem()
{
	if (!locAppDeviceWindows)
		locAppDeviceWindows = std::make_unique<QR_SdlDeviceWindows>();
	if (!locAppDeviceWindows->IsReady())
	{
		// Dropped so that a later call makes a new attempt and QR_PollAppMessage finds no
		// half-started object.
		locAppDeviceWindows.reset();
		return false;
	}
	QR_RenderD3D::ourWindows = locAppDeviceWindows.get();
	return true;
}

void QR_CloseAppWindowSystem()
{
	// Leaves alone a window system that something else has installed since. The renderer's pointer
	// is cleared before the object it points to goes.
	if (QR_RenderD3D::ourWindows == locAppDeviceWindows.get())
		QR_RenderD3D::ourWindows = nullptr;
	locAppDeviceWindows.reset();
}

bool QR_PollAppMessage(QR_AppMessage& aMessageOut)
{
	aMessageOut = QR_AppMessage();
	SDL_Event event;
	if (!locAppDeviceWindows || !SDL_PollEvent(&event))
		return false;
	// Focus changes of a device window are passed on unconsumed, so they reach the translation
	// too. A true result with QR_MSG_NONE does not mean the queue is empty; a caller draining it
	// goes on until false.
	if (!locAppDeviceWindows->HandleWindowEvent(event))
		(void)QR_TranslateAppEvent(event, aMessageOut);
	return true;
}

SDL_Window* QR_CreateAppWindow(const char* aTitle, s32 aWidth, s32 aHeight, bool aFullscreenFlag)
{
	// No SDL_WINDOW_OPENGL: the GL back end makes its context with EGL on the
	// window, which must keep the default visual.
	Uint32 flags = SDL_WINDOW_SHOWN;
	int left = SDL_WINDOWPOS_CENTERED;
	int top = SDL_WINDOWPOS_CENTERED;
	// Full screen is desktop full screen: the window covers the first
	// display at its own size (also where no window manager makes it full
	// screen, as under Xvfb).
	SDL_Rect desktop = {0, 0, 0, 0};
	// Without usable bounds the fallback below leaves the covering of the display to SDL and
	// passes on the requested size.
	if (aFullscreenFlag && SDL_GetDisplayBounds(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0)
	{
		flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
		left = desktop.x;
		top = desktop.y;
		aWidth = desktop.w;
		aHeight = desktop.h;
	}
	else if (aFullscreenFlag)
		flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
	SDL_Window* window = SDL_CreateWindow(aTitle ? aTitle : "", left, top, aWidth, aHeight, flags);
	if (!window)
		QC_ERROR("The main window could not be created: %s", SDL_GetError());
	return window;
}

void QR_DestroyAppWindow(SDL_Window* aWindow)
{
	if (aWindow)
		SDL_DestroyWindow(aWindow);
}

void QR_GetAppWindowSize(SDL_Window* aWindow, s32& aWidthOut, s32& aHeightOut)
{
	int width = 0;
	int height = 0;
	if (aWindow)
		SDL_GetWindowSize(aWindow, &width, &height);
	aWidthOut = width;
	aHeightOut = height;
}

u32 QR_GetAppWindowId(SDL_Window* aWindow)
{
	return aWindow ? SDL_GetWindowID(aWindow) : 0;
}

void QR_HideAppWindow(SDL_Window* aWindow)
{
	if (aWindow)
		SDL_HideWindow(aWindow);
}

void QR_SetAppWindowTitle(SDL_Window* aWindow, const char* aTitle)
{
	if (aWindow)
		SDL_SetWindowTitle(aWindow, aTitle ? aTitle : "");
}

void QR_ClipCursorToAppWindow(SDL_Window* aWindow, bool aClipFlag)
{
	if (aWindow)
		SDL_SetWindowMouseGrab(aWindow, aClipFlag ? SDL_TRUE : SDL_FALSE);
}

void QR_ShowSystemCursor(bool aShowFlag)
{
	SDL_ShowCursor(aShowFlag ? SDL_ENABLE : SDL_DISABLE);
}

namespace
{
	// The window's size and its drawable's; false when either is empty.
	bool locAppWindowSizes(SDL_Window* aWindow, int aWindowSize[2], int aDrawableSize[2])
	{
		SDL_GetWindowSize(aWindow, &aWindowSize[0], &aWindowSize[1]);
		SDL_GL_GetDrawableSize(aWindow, &aDrawableSize[0], &aDrawableSize[1]);
		// Both callers divide by the window size, so an empty one must be refused here.
		return aWindowSize[0] > 0 && aWindowSize[1] > 0 && aDrawableSize[0] > 0 && aDrawableSize[1] > 0;
	}
}

bool QR_GetAppWindowPointer(SDL_Window* aWindow, s32& aXOut, s32& aYOut, s32& aWidthOut, s32& aHeightOut)
{
	if (!aWindow || SDL_GetMouseFocus() != aWindow)
		return false;
	int x = 0;
	int y = 0;
	(void)SDL_GetMouseState(&x, &y);
	int window[2] = {0, 0};
	int drawable[2] = {0, 0};
	if (!locAppWindowSizes(aWindow, window, drawable))
		return false;
	// Widened before multiplying so that large coordinates do not overflow. With a window 800 wide
	// and a drawable 1600 wide, x 100 becomes 200.
	aXOut = s32(s64(x) * drawable[0] / window[0]);
	aYOut = s32(s64(y) * drawable[1] / window[1]);
	aWidthOut = drawable[0];
	aHeightOut = drawable[1];
	return true;
}

bool QR_ScaleAppWindowPoint(SDL_Window* aWindow, s32& aX, s32& aY)
{
	int window[2] = {0, 0};
	int drawable[2] = {0, 0};
	if (!aWindow || !locAppWindowSizes(aWindow, window, drawable))
		return false;
	// Scales in place, so a point is passed once; a second call would scale it again.
	aX = s32(s64(aX) * drawable[0] / window[0]);
	aY = s32(s64(aY) * drawable[1] / window[1]);
	return true;
}
