#include "QR_SdlDeviceWindows.h"

#include "QR_XvfbServer.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace
{
	TEST(QR_SdlDeviceWindows, PopupWindowOpensPlacesAndClosesUnderXvfb)
	{
		QR_XvfbServer server;
		if (!server.IsRunning())
			GTEST_SKIP() << "Xvfb is not available";
		{
			QR_SdlDeviceWindows windows;
			ASSERT_TRUE(windows.IsReady()) << SDL_GetError();
			SDL_Window* window = windows.CreatePopupWindow(0, 0, 320, 240);
			ASSERT_NE(nullptr, window);
			EXPECT_NE(0u, SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN);
			QR_WindowRect rect;
			ASSERT_TRUE(windows.GetWindowRect(window, rect));
			EXPECT_EQ(320, rect.Width());
			EXPECT_EQ(240, rect.Height());
			EXPECT_EQ((QR_WindowRect{0, 0, 1024, 768}), windows.GetMonitorRect(window));
			// A "child" of the window is the window itself, which the layer
			// never destroys.
			EXPECT_EQ(window, windows.CreateChildWindow(window, "Torvane - Pressvane", 0, 0, 320, 240));

			QR_WindowPlacement placement;
			placement.myWidth = 400;
			placement.myHeight = 300;
			// The X server applies a new size in its own time (SDL waits a
			// bounded while for it), so only the call is made here.
			windows.PlaceWindow(window, placement);
			SDL_SetWindowTitle(window, "Torvane - Pressvane");
			windows.PaintMessage(window, 400, 300, L"Torvane is reloading resources, please wait...", true);
			EXPECT_STREQ("Torvane is reloading resources, please wait...", SDL_GetWindowTitle(window));
			// Its end (after a second message) gives the window its title back.
			windows.PaintMessage(window, 400, 300, L"Torvane is reloading resources, please wait...  |", false);
			windows.PaintMessage(window, 400, 300, nullptr, false);
			EXPECT_STREQ("Torvane - Pressvane", SDL_GetWindowTitle(window));

			// A close request from the window manager is consumed; the window
			// stays.
			SDL_Event close = {};
			close.type = SDL_WINDOWEVENT;
			close.window.event = SDL_WINDOWEVENT_CLOSE;
			close.window.windowID = SDL_GetWindowID(window);
			EXPECT_TRUE(windows.HandleWindowEvent(close));
			EXPECT_EQ(window, SDL_GetWindowFromID(close.window.windowID));

			// The pump tells of a quit request and leaves it queued.
			EXPECT_TRUE(windows.PumpMessages());
			windows.PostQuit(0);
			EXPECT_FALSE(windows.PumpMessages());
			SDL_PumpEvents();
			EXPECT_EQ(1, SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT));
			windows.DestroyWindow(window);
		}
		EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_VIDEO));
	}
}
