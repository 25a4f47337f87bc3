// QR_SdlDeviceWindows: the renderer's device window system over SDL2.
//
// SDL2 windows are all top-level: a "child" device window of the
// application's window is that window itself (the device presents into it),
// and the top-level ancestor of a window is the window. The reloading
// message is shown in the window's title until it ends (SDL2 draws no
// text); the black fill is the device's clear. The quit request is an SDL_QUIT event.
//
// Construction initialises SDL's video subsystem (once per instance);
// destruction destroys the windows this object created and shuts the
// subsystem down again. Threads: the thread that owns the windows (the
// render thread).
#pragma once

#include "QR_DeviceWindows.h"

#include <optional>
#include <string>
#include <vector>

union SDL_Event;

class QR_SdlDeviceWindows : public QR_DeviceWindows
{
public:
	QR_SdlDeviceWindows();
	~QR_SdlDeviceWindows() override;
	QR_SdlDeviceWindows(const QR_SdlDeviceWindows&) = delete;
	QR_SdlDeviceWindows& operator=(const QR_SdlDeviceWindows&) = delete;

	// False when SDL's video could not start (logged); every window
	// creation then fails.
	bool IsReady() const { return myReadyFlag; }

	// The device window's share of the application's event loop: a close
	// request to a window this object created is consumed (the device window
	// cannot be closed from the window manager); focus changes of it tell the
	// renderer (AltTabApp) and go on. Nothing while a fatal error is reported
	// or the renderer shuts down. True when the event is consumed.
	bool HandleWindowEvent(const SDL_Event& anEvent);

	SDL_Window* GetFocusWindow() override;
	SDL_Window* GetTopLevelWindow(SDL_Window* aWindow) override { return aWindow; }
	SDL_Window* CreateChildWindow(SDL_Window* aParent, const char* aTitle, s32 aLeft, s32 aTop, s32 aWidth,
		s32 aHeight) override;
	SDL_Window* CreatePopupWindow(s32 aLeft, s32 aTop, s32 aWidth, s32 aHeight) override;
	void DestroyWindow(SDL_Window* aWindow) override;
	void HideCursor() override;
	void ReleaseCursorClip() override;
	bool GetWindowRect(SDL_Window* aWindow, QR_WindowRect& aRectOut) override;
	QR_WindowRect GetMonitorRect(SDL_Window* aWindow) override;
	void GetVirtualScreenOrigin(s32& aLeftOut, s32& aTopOut) override;
	void PlaceWindow(SDL_Window* aWindow, const QR_WindowPlacement& aPlacement) override;
	void PaintMessage(SDL_Window* aWindow, s32 aWidth, s32 aHeight, const wchar_t* aText, bool aFillFlag) override;
	u64 GetMilliseconds() override;
	void Wait(u32 aMilliseconds) override;
	void PostQuit(s32 anExitCode) override;
	// SDL's event pump: the input source sees the events through its watch;
	// they stay queued for the main loop.
	bool PumpMessages() override;
	// QR_SdlDeviceWindowsCursor.cpp.
	void* CreateCursor(const u8* aPixels, s32 aWidth, s32 aHeight, s32 aHotX, s32 aHotY) override;
	void FreeCursor(void* aCursor) override;
	void SetCursor(void* aCursor) override;
	void ShowCursor(bool aShowFlag) override;
	void SetCursorPosition(SDL_Window* aWindow, s32 aX, s32 aY, s32 aWidth, s32 aHeight) override;
	bool SetGammaRamp(SDL_Window* aWindow, const u16* aRed, const u16* aGreen, const u16* aBlue) override;
	// The adapter is named after SDL's video driver; monitors are SDL's
	// displays with their desktop bounds and mode sizes.
	std::string ListDisplays(std::vector<QR_DisplayInfo>& aDisplaysOut) override;
	SDL_Window* CreateScreenWindow(const char* aTitle, s32 aLeft, s32 aTop, s32 aWidth, s32 aHeight) override;
	void ActivateWindow(SDL_Window* aWindow) override;
	void SetScreenWindowActive(SDL_Window* aWindow, bool anActiveFlag, bool aMainFlag) override;

private:
	bool myReadyFlag = false;
	std::vector<SDL_Window*> myOwnWindows; // made by CreatePopupWindow and CreateScreenWindow
	// The window's title while a reload message stands in it.
	std::optional<std::string> myTitleBeforeMessage;
};
