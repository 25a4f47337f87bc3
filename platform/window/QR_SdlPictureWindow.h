// QR_PictureWindow: a small window without caption or GL device whose
// content is a picture the program draws itself (the start-up launcher),
// over SDL2's window surface, with the pointer, key and close events it
// needs.
//
// Threads: the main thread. The window starts SDL's video when it is not
// running and stops it again when it goes.
#pragma once

#include "QC_Types.h"

struct SDL_Window;
struct SDL_Cursor;

struct QR_PictureWindowEvent
{
	enum Kind : s32
	{
		NONE = 0,
		CLOSE, // the window manager's close request or SDL's quit
		KEY_ENTER,
		KEY_OTHER,
		LBUTTON_DOWN,
		LBUTTON_UP,
		MOUSE_MOVE,
		MOUSE_LEAVE,
	};
	Kind myKind = NONE;
	// Client coordinates of pointer events.
	s32 myX = 0;
	s32 myY = 0;
	bool myLeftDownFlag = false;
};

class QR_PictureWindow
{
public:
	enum Cursor : s32
	{
		CURSOR_ARROW = 0,
		CURSOR_HAND = 1,
		CURSOR_NONE = 2,
	};

	// A borderless window of aWidth x aHeight centred on the first display;
	// null (logged) when SDL's video or the window cannot start.
	[[nodiscard]] static QR_PictureWindow* Create(const char* aTitle, s32 aWidth, s32 aHeight);
	~QR_PictureWindow();
	QR_PictureWindow(const QR_PictureWindow&) = delete;
	QR_PictureWindow& operator=(const QR_PictureWindow&) = delete;

	// Shows aPixels (R, G, B rows top to bottom, aWidth x aHeight); false
	// when the window's surface cannot take them.
	bool Present(const u8* aPixels, s32 aWidth, s32 aHeight);
	// Takes one waiting event (false when none waits), or waits up to
	// aWaitMilliseconds for one.
	bool NextEvent(QR_PictureWindowEvent& anEventOut, s32 aWaitMilliseconds);
	void GetPosition(s32& aXOut, s32& aYOut) const;
	void Move(s32 aX, s32 aY);
	void SetCursor(Cursor aCursor);

private:
	QR_PictureWindow() = default;

	SDL_Window* myWindow = nullptr;
	SDL_Cursor* myCursors[2] = {};
	bool myStartedVideoFlag = false;
};
