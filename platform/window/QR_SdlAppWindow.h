// QR_SdlAppWindow: the program's main window over SDL2 and the messages of
// its window procedure.
//
// SDL2 delivers events where the window procedure received messages; they
// map one for one where SDL has an event, through one table (the .cpp):
//
//   SDL event                                   message          parameter
//   SDL_WINDOWEVENT_FOCUS_GAINED / _LOST        ACTIVATEAPP      1 / 0
//   SDL_WINDOWEVENT_MOVED                       MOVE             x, y
//   SDL_WINDOWEVENT_SIZE_CHANGED                SIZE             width, height
//   SDL_WINDOWEVENT_CLOSE                       CLOSE
//   SDL_QUIT (last window closed, SIGINT/TERM)  CLOSE
//   SDL_KEYDOWN / SDL_KEYUP                     KEYDOWN / KEYUP  SDL scancode
//   SDL_TEXTINPUT                               CHAR             first code point
//   SDL_MOUSEBUTTONDOWN / UP, left button       LBUTTONDOWN / UP x, y
//   SDL_MOUSEBUTTONDOWN / UP, right button      RBUTTONDOWN / UP x, y
//   SDL_MOUSEMOTION                             MOUSEMOVE        x, y
//   SDL_MOUSEWHEEL                              MOUSEWHEEL       wheel steps
//
// Every other event gives no message. Messages without an SDL event
// (DESTROY, the session end, the screen saver, power) are sent by the
// program itself (DESTROY after a close; the session's end from SIGHUP) or
// never arrive.
//
// Threads: the main thread, after SDL's video has started (the device
// window system QR_SdlDeviceWindows starts it).
#pragma once

#include "QC_Types.h"

union SDL_Event;
struct SDL_Window;

enum QR_AppMessageType : u32
{
	QR_MSG_NONE = 0,
	QR_MSG_ACTIVATEAPP,
	QR_MSG_MOVE,
	QR_MSG_SIZE,
	QR_MSG_CLOSE,
	QR_MSG_DESTROY,
	QR_MSG_KEYDOWN,
	QR_MSG_KEYUP,
	QR_MSG_CHAR,
	QR_MSG_LBUTTONDOWN,
	QR_MSG_LBUTTONUP,
	QR_MSG_RBUTTONDOWN,
	QR_MSG_RBUTTONUP,
	QR_MSG_MOUSEMOVE,
	QR_MSG_MOUSEWHEEL,
	QR_MSG_QUERYENDSESSION,
	QR_MSG_ENDSESSION,
	QR_MSG_SYSCOMMAND,
	QR_MSG_NCACTIVATE,
	QR_MSG_SETCURSOR,
};

struct QR_AppMessage
{
	u32 myMessage = QR_MSG_NONE;
	// SDL's id of the window the event names; 0 for none.
	u32 myWindowId = 0;
	s64 myParameter = 0;
	s32 myX = 0;
	s32 myY = 0;
};

// The message of an SDL event (see the table); false, with the message
// cleared, when the event has none.
bool QR_TranslateAppEvent(const SDL_Event& anEvent, QR_AppMessage& aMessageOut);

// The program's window system: SDL's video and the renderer's device window
// system (QR_SdlDeviceWindows), installed as the renderer's window system
// (QR_RenderD3D::ourWindows) until QR_CloseAppWindowSystem. False (logged)
// when SDL's video cannot start.
[[nodiscard]] bool QR_OpenAppWindowSystem();
void QR_CloseAppWindowSystem();
// Takes one waiting event: false when none waits. Otherwise true, with its
// message in aMessageOut, or QR_MSG_NONE when the device windows consumed
// the event or it maps to no message.
bool QR_PollAppMessage(QR_AppMessage& aMessageOut);

// Creates the main window: aTitle, a client area of aWidth x aHeight,
// centred on the first display, with a caption unless aFullscreenFlag (then
// it covers the display at the display's size: desktop full screen), ready
// for the GL device. Null (logged) on failure.
SDL_Window* QR_CreateAppWindow(const char* aTitle, s32 aWidth, s32 aHeight, bool aFullscreenFlag);
void QR_DestroyAppWindow(SDL_Window* aWindow);
// The window's client size in screen pixels; 0 x 0 for null.
void QR_GetAppWindowSize(SDL_Window* aWindow, s32& aWidthOut, s32& aHeightOut);
// SDL's id of the window; 0 for null.
u32 QR_GetAppWindowId(SDL_Window* aWindow);
void QR_HideAppWindow(SDL_Window* aWindow);
void QR_SetAppWindowTitle(SDL_Window* aWindow, const char* aTitle);
// The cursor clip: confines the pointer to the window, or releases it.
void QR_ClipCursorToAppWindow(SDL_Window* aWindow, bool aClipFlag);
// Shows or hides the system cursor.
void QR_ShowSystemCursor(bool aShowFlag);
// The pointer over the window: its position in the window's drawable pixels
// (SDL's window-relative position scaled by the drawable size over the
// window size, for HiDPI) and the drawable's size. False, the outputs
// untouched, while the pointer is not over the window.
bool QR_GetAppWindowPointer(SDL_Window* aWindow, s32& aXOut, s32& aYOut, s32& aWidthOut, s32& aHeightOut);
// A window-relative point (a mouse message's) in the window's drawable
// pixels, scaled as the pointer is; false, the point untouched, without a
// window of some size.
bool QR_ScaleAppWindowPoint(SDL_Window* aWindow, s32& aX, s32& aY);
