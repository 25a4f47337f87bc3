// QR_DeviceWindows: what the Direct3D layer needs of the window system for
// its device window: creating it (a child of the application's top-level
// window, or an own popup), placing windows for fullscreen, borderless or
// captioned mode, the monitor geometry, the reloading message, the cursor,
// the quit request and the clock of the restore retries.
//
// The SDL2 layer (platform/window) implements it; start-up installs it in
// QR_RenderD3D::ourWindows. Tests install a scripted one, so no test waits on
// the wall clock. Window handles are the SDL window type, as in the renderer
// settings; the interface never owns a window the caller passed in.
//
// Threads: the render thread, under the device lock.
#pragma once

#include "QC_Types.h"

#include <string>
#include <utility>
#include <vector>

struct SDL_Window;

// Screen pixels; right and bottom exclusive.
struct QR_WindowRect
{
	s32 myLeft = 0;
	s32 myTop = 0;
	s32 myRight = 0;
	s32 myBottom = 0;

	s32 Width() const { return myRight - myLeft; }
	s32 Height() const { return myBottom - myTop; }
	bool operator==(const QR_WindowRect& anOther) const = default;
};

enum QR_WindowStyle : s32
{
	QR_WINDOW_STYLE_KEEP = 0, // leave the style as it is
	QR_WINDOW_STYLE_POPUP = 1, // no border, no caption
	QR_WINDOW_STYLE_CAPTION = 2, // popup with a caption
};

// One placement of a window. The size is the client size; the window system
// adds the frame of the style.
struct QR_WindowPlacement
{
	s32 myStyle = QR_WINDOW_STYLE_KEEP;
	bool myTopmostFlag = false;
	bool myKeepSizeFlag = false;
	s32 myLeft = 0;
	s32 myTop = 0;
	s32 myWidth = 0;
	s32 myHeight = 0;

	bool operator==(const QR_WindowPlacement& anOther) const = default;
};

// Where a main window of aWidth x aHeight goes on aMonitor: full screen a
// topmost popup over the monitor; windowed at or above the monitor's size a
// popup over it; aBorderlessFlag a popup of that size at the monitor's
// top-left corner; otherwise captioned at aWindow's position, kept inside
// the virtual screen (not left of or above its origin).
QR_WindowPlacement QR_PlanWindowPlacement(const QR_WindowRect& aMonitor, const QR_WindowRect& aWindow, s32 aVirtualLeft,
	s32 aVirtualTop, s32 aWidth, s32 aHeight, bool aFullscreenFlag, bool aBorderlessFlag);

// Where the pointer goes for the pixel (aX, aY) of a picture of aWidth x
// aHeight pixels drawn over a window of aWindowWidth x aWindowHeight
// (window coordinates, as the pointer is read): (aXOut, aYOut), clamped into
// the window. False (no move) when a size is empty or the pointer at
// (aCurrentX, aCurrentY) stands within one window unit of that place, so that
// a pointer read as a fraction and handed back as whole pixels never walks.
bool QR_PlanCursorMove(s32 aX, s32 aY, s32 aWidth, s32 aHeight, s32 aWindowWidth, s32 aWindowHeight, s32 aCurrentX,
	s32 aCurrentY, s32& aXOut, s32& aYOut);

// One monitor of the desktop: its name, desktop rectangle and the sizes of
// its display modes (each once, in the system's order).
struct QR_DisplayInfo
{
	std::string myName;
	QR_WindowRect myRect;
	std::vector<std::pair<s32, s32>> mySizes;
};

class QR_DeviceWindows
{
public:
	virtual ~QR_DeviceWindows() = default;

	// The window that has the keyboard focus; null when none.
	virtual SDL_Window* GetFocusWindow() = 0;
	// The top-level ancestor of aWindow (aWindow itself when it has no parent).
	virtual SDL_Window* GetTopLevelWindow(SDL_Window* aWindow) = 0;
	// A visible child of aParent titled aTitle; null on failure (logged).
	virtual SDL_Window* CreateChildWindow(SDL_Window* aParent, const char* aTitle, s32 aLeft, s32 aTop, s32 aWidth,
		s32 aHeight) = 0;
	// The renderer's own popup window, shown; null on failure (logged).
	virtual SDL_Window* CreatePopupWindow(s32 aLeft, s32 aTop, s32 aWidth, s32 aHeight) = 0;
	// Destroys a window this interface created.
	virtual void DestroyWindow(SDL_Window* aWindow) = 0;
	// Hides the mouse cursor once (a display count, as the system keeps it).
	virtual void HideCursor() = 0;
	// Releases any clipping of the cursor to a window.
	virtual void ReleaseCursorClip() = 0;
	// The window's screen rectangle; false when it cannot be read.
	virtual bool GetWindowRect(SDL_Window* aWindow, QR_WindowRect& aRectOut) = 0;
	// The rectangle of the monitor nearest to aWindow (null: the primary).
	virtual QR_WindowRect GetMonitorRect(SDL_Window* aWindow) = 0;
	// The left and top of the virtual screen (all monitors).
	virtual void GetVirtualScreenOrigin(s32& aLeftOut, s32& aTopOut) = 0;
	// Places the window as given, shown.
	virtual void PlaceWindow(SDL_Window* aWindow, const QR_WindowPlacement& aPlacement) = 0;
	// Paints aText centred on black over aWidth x aHeight; aFillFlag false
	// leaves the background as it is. A null aText ends the message: the
	// window shows what it showed before it.
	virtual void PaintMessage(SDL_Window* aWindow, s32 aWidth, s32 aHeight, const wchar_t* aText, bool aFillFlag) = 0;
	// Milliseconds since an arbitrary start.
	virtual u64 GetMilliseconds() = 0;
	// Waits aMilliseconds on this thread.
	virtual void Wait(u32 aMilliseconds) = 0;
	// Asks the application's main loop to end with anExitCode.
	virtual void PostQuit(s32 anExitCode) = 0;
	// Gathers the window system's pending messages, so that the windows and
	// the input stay answered while this thread waits; false when a quit
	// request is among them (it stays for the application's main loop). The
	// base has no messages.
	virtual bool PumpMessages() { return true; }

	// The pointer's image and the gamma ramp, for the back ends that set
	// them; the bases make no cursor and set no ramp.
	// A colour cursor of aWidth x aHeight pixels of A, R, G, B bytes with its
	// hotspot; null when none can be made. Freed with FreeCursor.
	virtual void* CreateCursor(const u8* aPixels, s32 aWidth, s32 aHeight, s32 aHotX, s32 aHotY)
	{
		(void)aPixels;
		(void)aWidth;
		(void)aHeight;
		(void)aHotX;
		(void)aHotY;
		return nullptr;
	}
	virtual void FreeCursor(void* aCursor) { (void)aCursor; }
	// The pointer's image over the windows; null hides the pointer there.
	virtual void SetCursor(void* aCursor) { (void)aCursor; }
	virtual void ShowCursor(bool aShowFlag) { (void)aShowFlag; }
	// Moves the pointer to the pixel (aX, aY) of a picture of aWidth x aHeight
	// pixels drawn over aWindow (QR_PlanCursorMove), only while the pointer
	// is over that window: a pointer the user took elsewhere stays there.
	virtual void SetCursorPosition(SDL_Window* aWindow, s32 aX, s32 aY, s32 aWidth, s32 aHeight)
	{
		(void)aWindow;
		(void)aX;
		(void)aY;
		(void)aWidth;
		(void)aHeight;
	}
	// 256 values per channel for the display of aWindow; false when not set.
	virtual bool SetGammaRamp(SDL_Window* aWindow, const u16* aRed, const u16* aGreen, const u16* aBlue)
	{
		(void)aWindow;
		(void)aRed;
		(void)aGreen;
		(void)aBlue;
		return false;
	}
	// For the back ends that list monitors and open screens on them; the
	// bases answer no adapter name, no monitor and no window.
	// The graphics adapter's name and its monitors, the primary first.
	virtual std::string ListDisplays(std::vector<QR_DisplayInfo>& aDisplaysOut)
	{
		aDisplaysOut.clear();
		return {};
	}
	// A borderless window titled aTitle that is shown without taking the
	// focus, for an extra output screen; destroyed with DestroyWindow. Null
	// on failure (logged).
	virtual SDL_Window* CreateScreenWindow(const char* aTitle, s32 aLeft, s32 aTop, s32 aWidth, s32 aHeight)
	{
		(void)aTitle;
		(void)aLeft;
		(void)aTop;
		(void)aWidth;
		(void)aHeight;
		return nullptr;
	}
	// Gives the keyboard focus to aWindow (shown).
	virtual void ActivateWindow(SDL_Window* aWindow) { (void)aWindow; }
	// Application activation of a full-screen output window: active, the
	// window is shown full-screen on its monitor (aMainFlag: maximised);
	// inactive, it leaves full screen and is minimised (aMainFlag) or hidden.
	virtual void SetScreenWindowActive(SDL_Window* aWindow, bool anActiveFlag, bool aMainFlag)
	{
		(void)aWindow;
		(void)anActiveFlag;
		(void)aMainFlag;
	}
};
