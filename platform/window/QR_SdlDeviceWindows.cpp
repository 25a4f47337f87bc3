/*
 * Gives the renderer its windows, displays, clock and quit request by way of SDL2. The windows it
 * creates go into myOwnWindows, and that list decides what the object destroys and whose close and
 * focus events HandleWindowEvent acts on; the application's main window is not in it. myReadyFlag
 * records whether video started, and without it creation gives null and the display list stays
 * empty. PostQuit and PumpMessages work through SDL's queue, from which the main loop later takes
 * the events.
 */
#include "QR_SdlDeviceWindows.h"

#include "QC_Debug.h"
#include "QC_Fatal.h"
#include "QR_RenderD3D.h"
#include "QC_StrConvert.h"

#include <SDL.h>

#include <algorithm>
#include <string>

QR_SdlDeviceWindows::QR_SdlDeviceWindows()
{
	myReadyFlag = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
	if (!myReadyFlag)
		QC_ERROR("SDL video did not start: %s", SDL_GetError());
}

QR_SdlDeviceWindows::~QR_SdlDeviceWindows()
{
	// Windows go first, while video still runs; the quit is made only for a start that succeeded,
	// since SDL counts the two against each other.
	for (SDL_Window* window : myOwnWindows)
		SDL_DestroyWindow(window);
	myOwnWindows.clear();
	if (myReadyFlag)
		SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool QR_SdlDeviceWindows::HandleWindowEvent(const SDL_Event& anEvent)
{
	if (QC_FatalErrorFlag.load() || QR_RenderD3D::ourShuttingDownFlag.load() || anEvent.type != SDL_WINDOWEVENT)
		return false;
	SDL_Window* window = SDL_GetWindowFromID(anEvent.window.windowID);
	// The id may belong to a window already gone, which gives null, or to the application's main
	// window, whose events are left to the main loop.
	if (!window || std::find(myOwnWindows.begin(), myOwnWindows.end(), window) == myOwnWindows.end())
		return false;
	switch (anEvent.window.event)
	{
	case SDL_WINDOWEVENT_CLOSE:
		return true;
	case SDL_WINDOWEVENT_FOCUS_GAINED:
	case SDL_WINDOWEVENT_FOCUS_LOST:
		if (QR_Render::ourRenderer)
			QR_Render::ourRenderer->AltTabApp(anEvent.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
		// Not consumed, so the same change still reaches the application as QR_MSG_ACTIVATEAPP.
		return false;
	default:
		return false;
	}
}

SDL_Window* QR_SdlDeviceWindows::GetFocusWindow()
{
	return myReadyFlag ? SDL_GetKeyboardFocus() : nullptr;
}

SDL_Window* QR_SdlDeviceWindows::CreateChildWindow(SDL_Window* aParent, const char* /*aTitle*/, s32 /*aLeft*/,
	s32 /*aTop*/, s32 /*aWidth*/, s32 /*aHeight*/)
{
	// No child windows in SDL2: the device presents into the parent.
	return aParent;
}

SDL_Window* QR_SdlDeviceWindows::CreatePopupWindow(s32 aLeft, s32 aTop, s32 aWidth, s32 aHeight)
{
	if (!myReadyFlag)
		return nullptr;
	SDL_Window* window = SDL_CreateWindow("", aLeft, aTop, aWidth, aHeight, SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN);
	if (!window)
	{
		QC_ERROR("SDL_CreateWindow failed: %s", SDL_GetError());
		return nullptr;
	}
	myOwnWindows.push_back(window);
	return window;
}

void QR_SdlDeviceWindows::DestroyWindow(SDL_Window* aWindow)
{
	// A parent handed back by CreateChildWindow is not in the list, so destroying that "child"
	// leaves the application's window standing.
	auto own = std::find(myOwnWindows.begin(), myOwnWindows.end(), aWindow);
	if (own == myOwnWindows.end())
		return;
	myOwnWindows.erase(own);
	SDL_DestroyWindow(aWindow);
}

void QR_SdlDeviceWindows::HideCursor()
{
	SDL_ShowCursor(SDL_DISABLE);
}

void QR_SdlDeviceWindows::ReleaseCursorClip()
{
	if (SDL_Window* grabbed = SDL_GetGrabbedWindow())
		SDL_SetWindowGrab(grabbed, SDL_FALSE);
}

bool QR_SdlDeviceWindows::GetWindowRect(SDL_Window* aWindow, QR_WindowRect& aRectOut)
{
	if (!aWindow)
		return false;
	int left = 0;
	int top = 0;
	int width = 0;
	int height = 0;
	SDL_GetWindowPosition(aWindow, &left, &top);
	SDL_GetWindowSize(aWindow, &width, &height);
	aRectOut = {left, top, left + width, top + height};
	return true;
}

QR_WindowRect QR_SdlDeviceWindows::GetMonitorRect(SDL_Window* aWindow)
{
	int display = aWindow ? SDL_GetWindowDisplayIndex(aWindow) : 0;
	SDL_Rect bounds = {0, 0, 0, 0};
	// A window for which SDL finds no display gets the first display's bounds.
	if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0)
		(void)SDL_GetDisplayBounds(0, &bounds);
	return {bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
}

void QR_SdlDeviceWindows::GetVirtualScreenOrigin(s32& aLeftOut, s32& aTopOut)
{
	aLeftOut = 0;
	aTopOut = 0;
	const int count = myReadyFlag ? SDL_GetNumVideoDisplays() : 0;
	for (int i = 0; i < count; ++i)
	{
		SDL_Rect bounds;
		if (SDL_GetDisplayBounds(i, &bounds) != 0)
			continue;
		// Displays left of or above the first have negative positions: with one at 0 and one at
		// -1920 the left origin is -1920.
		aLeftOut = i == 0 ? bounds.x : std::min(aLeftOut, bounds.x);
		aTopOut = i == 0 ? bounds.y : std::min(aTopOut, bounds.y);
	}
}

void QR_SdlDeviceWindows::PlaceWindow(SDL_Window* aWindow, const QR_WindowPlacement& aPlacement)
{
	if (!aWindow)
		return;
	if (aPlacement.myStyle != QR_WINDOW_STYLE_KEEP)
		SDL_SetWindowBordered(aWindow, aPlacement.myStyle == QR_WINDOW_STYLE_CAPTION ? SDL_TRUE : SDL_FALSE);
	SDL_SetWindowAlwaysOnTop(aWindow, aPlacement.myTopmostFlag ? SDL_TRUE : SDL_FALSE);
	SDL_SetWindowPosition(aWindow, aPlacement.myLeft, aPlacement.myTop);
	if (!aPlacement.myKeepSizeFlag)
		SDL_SetWindowSize(aWindow, aPlacement.myWidth, aPlacement.myHeight);
	// Shown last, so that a hidden window appears with its border, place and size already set.
	SDL_ShowWindow(aWindow);
}

void QR_SdlDeviceWindows::PaintMessage(SDL_Window* aWindow, s32 /*aWidth*/, s32 /*aHeight*/, const wchar_t* aText,
	bool /*aFillFlag*/)
{
	if (!aWindow)
		return;
	// The message stands in the title while the reload runs; its end gives
	// the window its own title back.
	if (!aText)
	{
		if (myTitleBeforeMessage)
			SDL_SetWindowTitle(aWindow, myTitleBeforeMessage->c_str());
		myTitleBeforeMessage.reset();
		return;
	}
	// Only the first message saves the title; a second would otherwise save the first message as
	// the window's own. The optional also keeps an empty title apart from none saved.
	if (!myTitleBeforeMessage)
		myTitleBeforeMessage = SDL_GetWindowTitle(aWindow);
	std::u16string wide;
	// wchar_t has 32 bits on Linux; a character beyond 0xffff does not fit one char16_t and
	// becomes a question mark.
	for (const wchar_t* c = aText; *c; ++c)
		wide += char16_t(*c <= 0xffff ? *c : L'?');
	char title[512] = {}; // the conversion writes no terminator
	QC_WideToUtf8(title, sizeof(title) - 1, wide.c_str());
	SDL_SetWindowTitle(aWindow, title);
}

u64 QR_SdlDeviceWindows::GetMilliseconds()
{
	return SDL_GetTicks64();
}

void QR_SdlDeviceWindows::Wait(u32 aMilliseconds)
{
	SDL_Delay(aMilliseconds);
}

void QR_SdlDeviceWindows::PostQuit(s32 /*anExitCode*/)
{
	SDL_Event event = {};
	event.type = SDL_QUIT;
	SDL_PushEvent(&event);
}

bool QR_SdlDeviceWindows::PumpMessages()
{
	SDL_PumpEvents();
	// Peeking without a buffer counts the waiting quit events and leaves them queued, so this
	// stays false until the main loop takes them.
	return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) <= 0;
}

std::string QR_SdlDeviceWindows::ListDisplays(std::vector<QR_DisplayInfo>& aDisplaysOut)
{
	aDisplaysOut.clear();
	if (!myReadyFlag)
		return {};
	const int count = SDL_GetNumVideoDisplays();
	for (int i = 0; i < count; ++i)
	{
		QR_DisplayInfo display;
		const char* name = SDL_GetDisplayName(i);
		display.myName = name ? name : "";
		SDL_Rect bounds = {0, 0, 0, 0};
		if (SDL_GetDisplayBounds(i, &bounds) == 0)
			display.myRect = {bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
		const int modes = SDL_GetNumDisplayModes(i);
		for (int m = 0; m < modes; ++m)
		{
			SDL_DisplayMode mode;
			if (SDL_GetDisplayMode(i, m, &mode) != 0)
				continue;
			const std::pair<s32, s32> size(mode.w, mode.h);
			// SDL can list one size several times, for instance 1920 x 1080 at 60 and at 144 Hz;
			// it is kept once.
			if (std::find(display.mySizes.begin(), display.mySizes.end(), size) == display.mySizes.end())
				display.mySizes.push_back(size);
		}
		aDisplaysOut.push_back(std::move(display));
	}
	const char* driver = SDL_GetCurrentVideoDriver();
	return std::string("SDL ") + (driver ? driver : "video");
}

SDL_Window* QR_SdlDeviceWindows::CreateScreenWindow(const char* aTitle, s32 aLeft, s32 aTop, s32 aWidth,
	s32 aHeight)
{
	if (!myReadyFlag)
		return nullptr;
	// SDL reads this hint when it shows the window, so it is set just around the creation: the new
	// window does not take the focus, and windows made later behave as usual.
	SDL_SetHint(SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN, "1");
	SDL_Window* window = SDL_CreateWindow(aTitle ? aTitle : "", aLeft, aTop, aWidth, aHeight,
		SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN | SDL_WINDOW_SKIP_TASKBAR);
	SDL_SetHint(SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN, "0");
	if (!window)
	{
		QC_ERROR("SDL_CreateWindow failed: %s", SDL_GetError());
		return nullptr;
	}
	myOwnWindows.push_back(window);
	return window;
}

void QR_SdlDeviceWindows::ActivateWindow(SDL_Window* aWindow)
{
	if (!aWindow)
		return;
	SDL_ShowWindow(aWindow);
	SDL_RaiseWindow(aWindow);
}

void QR_SdlDeviceWindows::SetScreenWindowActive(SDL_Window* aWindow, bool anActiveFlag, bool aMainFlag)
{
	if (!aWindow)
		return;
	if (anActiveFlag)
	{
		SDL_ShowWindow(aWindow);
		if (aMainFlag)
			SDL_MaximizeWindow(aWindow);
		SDL_SetWindowFullscreen(aWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
		return;
	}
	// Full screen is left before the window goes away. The main window is minimized; the others
	// are hidden until the active branch shows them again.
	SDL_SetWindowFullscreen(aWindow, 0);
	if (aMainFlag)
		SDL_MinimizeWindow(aWindow);
	else
		SDL_HideWindow(aWindow);
}
