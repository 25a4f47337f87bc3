// The GL back end with windows under Xvfb: the adapter list from the
// monitors, the device window's context and present, and extra screens in
// windows of their own. The monitors of the extra-screen tests are injected
// (Xvfb has one); what the windows show is read back from the X server.
// Every GL debug message fails the test unless the test expects one.
#include "QR_RenderD3D10.h"

#include "QR_Error.h"
#include "QR_GlApi.h"
#include "QR_GlContext.h"
#include "QR_GlTestContext.h"
#include "QR_RenderFactory.h"
#include "QR_SdlDeviceWindows.h"
#include "QR_VertexShaderKey.h"
#include "QR_WindowPixel.h"
#include "QR_XvfbServer.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <memory>
#include <optional>
#include <thread>

namespace
{
	// The SDL layer with the monitor list replaced when a test sets one.
	class D3D10WindowsWithDisplays : public QR_SdlDeviceWindows
	{
	public:
		std::string ListDisplays(std::vector<QR_DisplayInfo>& aDisplaysOut) override
		{
			if (!myDisplays)
				return QR_SdlDeviceWindows::ListDisplays(aDisplaysOut);
			aDisplaysOut = *myDisplays;
			return "injected";
		}
		SDL_Window* CreateScreenWindow(const char* aTitle, s32 aLeft, s32 aTop, s32 aWidth, s32 aHeight) override
		{
			myLastScreenWindow = QR_SdlDeviceWindows::CreateScreenWindow(aTitle, aLeft, aTop, aWidth, aHeight);
			myLastScreenWindowId = myLastScreenWindow ? SDL_GetWindowID(myLastScreenWindow) : 0;
			return myLastScreenWindow;
		}

		std::optional<std::vector<QR_DisplayInfo>> myDisplays;
		SDL_Window* myLastScreenWindow = nullptr;
		u32 myLastScreenWindowId = 0;
	};

	class QR_RenderD3D10Window : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			if (!myServer.IsRunning())
				GTEST_SKIP() << "Xvfb is not available";
			myWindows = std::make_unique<D3D10WindowsWithDisplays>();
			ASSERT_TRUE(myWindows->IsReady()) << SDL_GetError();
			QR_RenderD3D::ourWindows = myWindows.get();
			QR_GlContext::ourDebugMessageHook = &QR_GlTestContext::FailOnMessage;
			myOldVSSettings = QR_VertexShaderSettings::ourSettings;
			myRender = std::make_unique<QR_RenderD3D10>();
			myRender->mySettings.myWidth = 64;
			myRender->mySettings.myHeight = 48;
			myRender->mySettings.myFullscreen = false;
			myRender->mySettings.myVSync = false;
			myRender->mySettings.myAdapterIndex = 0;
		}
		void TearDown() override
		{
			if (myRender)
			{
				myRender->Shutdown();
				myRender.reset();
			}
			myHeadless.reset();
			QR_VertexShaderSettings::ourSettings = myOldVSSettings;
			QR_RenderD3D10::ourContext = nullptr;
			QR_RenderD3D::ourWindows = nullptr;
			QR_GlContext::ourDebugMessageHook = nullptr;
			// The renderer's destructor announced a shutdown; the window
			// layer's tests in this binary expect none.
			QR_RenderD3D::ourShuttingDownFlag = false;
			QR_RenderD3D10::ourAppActiveFlag = false;
			myWindows.reset();
		}

		// Open with a request and the device on a popup device window.
		void OpenDevice()
		{
			const QR_AdapterRequest request;
			ASSERT_TRUE(myRender->Open(&request));
			myRender->myWindow = myWindows->CreatePopupWindow(0, 0, myRender->mySettings.myWidth,
				myRender->mySettings.myHeight);
			ASSERT_NE(nullptr, myRender->myWindow);
			ASSERT_TRUE(myRender->SetupDevice());
		}

		// One frame on the screen, cleared to aColour (0xAARRGGBB).
		void ClearFrame(s32 aScreen, u32 aColour)
		{
			ASSERT_TRUE(myRender->SelectScreen(aScreen));
			ASSERT_TRUE(myRender->BeginScene());
			myRender->Clear(nullptr, QR_CLEAR_COLOR | QR_CLEAR_DEPTH, aColour, 1.0f, 0);
			myRender->EndScene();
		}

		static std::vector<QR_DisplayInfo> TwoMonitors()
		{
			return {{"left", {0, 0, 512, 768}, {{512, 768}, {320, 240}}},
				{"right", {512, 0, 1024, 768}, {{512, 768}, {320, 240}}}};
		}

		QR_XvfbServer myServer;
		std::unique_ptr<D3D10WindowsWithDisplays> myWindows;
		std::unique_ptr<QR_RenderD3D10> myRender;
		std::unique_ptr<QR_GlTestContext> myHeadless; // a device context without a window
		QR_VertexShaderSettings myOldVSSettings;
	};

	TEST_F(QR_RenderD3D10Window, ListsTheMonitorAndShowsTheFrameUprightInTheDeviceWindow)
	{
		OpenDevice();
		ASSERT_EQ(1u, myRender->myDisplayAdapters.size());
		const QR_DisplayAdapter& adapter = *myRender->myDisplayAdapters[0];
		EXPECT_STREQ("SDL x11", adapter.myName);
		ASSERT_EQ(1u, adapter.myModeLists.size());
		bool listedFlag = false;
		for (const QR_DisplayMode& mode : adapter.myModeLists[0]->myModes)
			listedFlag = listedFlag || (mode.myWidth == 1024 && mode.myHeight == 768 && mode.myBitDepth == 32);
		EXPECT_TRUE(listedFlag);
		ASSERT_NE(nullptr, QR_RenderD3D10::ourContext);
		EXPECT_TRUE(QR_RenderD3D10::ourContext->HasWindow());

		// Blue, with the top 16 rows red: the window shows the red band at
		// its top.
		ASSERT_TRUE(myRender->BeginScene());
		myRender->Clear(nullptr, QR_CLEAR_COLOR, 0xff0000ff, 1.0f, 0);
		glEnable(GL_SCISSOR_TEST);
		glScissor(0, 0, 64, 16);
		const f32 red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
		glClearBufferfv(GL_COLOR, 0, red);
		glDisable(GL_SCISSOR_TEST);
		myRender->EndScene();
		SDL_Window* window = myRender->myWindow;
		EXPECT_EQ(0xff0000u, QR_WindowPixel(window, 10, 4));
		EXPECT_EQ(0x0000ffu, QR_WindowPixel(window, 10, 40));

		// The full release takes the context and the device window.
		const u32 windowId = SDL_GetWindowID(window);
		myRender->Shutdown();
		EXPECT_EQ(nullptr, QR_RenderD3D10::ourContext);
		EXPECT_EQ(nullptr, myRender->myWindow);
		EXPECT_EQ(nullptr, SDL_GetWindowFromID(windowId));
	}

	TEST_F(QR_RenderD3D10Window, TwoWindowsShowTheirOwnClears)
	{
		myWindows->myDisplays = TwoMonitors();
		OpenDevice();
		EXPECT_TRUE(myRender->SupportExtraScreen(0, 0));
		ASSERT_EQ(1, myRender->CreateExtraScreen(320, 240));
		ASSERT_NE(nullptr, myWindows->myLastScreenWindow);
		EXPECT_STREQ("Torvane 2nd screen", SDL_GetWindowTitle(myWindows->myLastScreenWindow));
		// At most one extra screen.
		EXPECT_FALSE(myRender->SupportExtraScreen(0, 0));
		EXPECT_EQ(-1, myRender->CreateExtraScreen(0, 0));

		ClearFrame(1, 0xff00ff00);
		EXPECT_EQ(320, myRender->mySettings.myWidth); // the render size follows the screen
		ClearFrame(0, 0xffff0000);
		EXPECT_EQ(64, myRender->mySettings.myWidth);
		EXPECT_EQ(0xff0000u, QR_WindowPixel(myRender->myWindow, 32, 24));
		EXPECT_EQ(0x00ff00u, QR_WindowPixel(myWindows->myLastScreenWindow, 300, 200));

		// The extra screen clears to black; screen 0 keeps its picture.
		ASSERT_TRUE(myRender->SelectScreen(1));
		myRender->ClearScreenTargets();
		ASSERT_TRUE(myRender->BeginScene());
		myRender->EndScene();
		EXPECT_EQ(0x000000u, QR_WindowPixel(myWindows->myLastScreenWindow, 300, 200));
		ASSERT_TRUE(myRender->SelectScreen(0));
		std::vector<u32> pixels(64 * 48);
		ASSERT_TRUE(myRender->ReadBackBuffer(pixels.data(), false));
		EXPECT_EQ(0xffff0000u, pixels[0]);

		// A closed screen leaves the list with its window; the screen can be
		// opened again.
		const u32 windowId = myWindows->myLastScreenWindowId;
		myRender->ReleaseScreen(1);
		EXPECT_EQ(1, myRender->GetScreenCount());
		EXPECT_EQ(0, myRender->GetCurrentScreen());
		EXPECT_EQ(nullptr, SDL_GetWindowFromID(windowId));
		EXPECT_FALSE(myRender->SelectScreen(1));
		EXPECT_EQ(1, myRender->CreateExtraScreen(0, 0));
	}

	// The cases SupportExtraScreen refuses, each on the two injected monitors
	// unless the case says otherwise.
	TEST_F(QR_RenderD3D10Window, ExtraScreenNeedsTheAdapterASecondMonitorAndAFittingMode)
	{
		struct Case
		{
			const char* myName;
			s32 myAdapterIndex;
			bool myFullscreenFlag;
			s32 myWidth;
			s32 myHeight;
			bool mySecondMonitorFlag;
			bool myExpectedFlag;
		};
		const Case cases[] = {
			{"windowed fits in a larger mode", 0, false, 300, 200, true, true},
			{"windowed larger than every mode", 0, false, 600, 800, true, false},
			{"full-screen needs the exact size", 0, true, 300, 200, true, false},
			{"full-screen of a listed size", 0, true, 320, 240, true, true},
			{"no adapter chosen", -1, false, 300, 200, true, false},
			{"adapter not listed", 1, false, 300, 200, true, false},
			{"one monitor", 0, false, 300, 200, false, false},
		};
		std::vector<QR_DisplayInfo> one = TwoMonitors();
		one.pop_back();
		myWindows->myDisplays = TwoMonitors();
		OpenDevice();
		for (const Case& entry : cases)
		{
			SCOPED_TRACE(entry.myName);
			for (QR_DisplayAdapter* adapter : myRender->myDisplayAdapters)
			{
				for (QR_DisplayModeList* modes : adapter->myModeLists)
				{
					delete[] modes->myName;
					delete modes;
				}
				delete[] adapter->myName;
				delete adapter;
			}
			myRender->myDisplayAdapters.clear();
			myWindows->myDisplays = entry.mySecondMonitorFlag ? TwoMonitors() : one;
			myRender->ListAdapters();
			myRender->mySettings.myAdapterIndex = entry.myAdapterIndex;
			myRender->mySettings.myFullscreen = entry.myFullscreenFlag;
			EXPECT_EQ(entry.myExpectedFlag, myRender->SupportExtraScreen(entry.myWidth, entry.myHeight));
		}
	}

	TEST_F(QR_RenderD3D10Window, AFailedExtraScreenDestroysItsWindow)
	{
		// A device on a context without a window: a screen's context cannot
		// share its objects.
		myHeadless = std::make_unique<QR_GlTestContext>();
		ASSERT_TRUE(myHeadless->IsReady());
		QR_RenderD3D10::ourContext = &myHeadless->Get();
		myWindows->myDisplays = TwoMonitors();
		const QR_AdapterRequest request;
		ASSERT_TRUE(myRender->Open(&request));
		ASSERT_TRUE(myRender->SetupDevice());
		QR_SET_ERROR(0);
		EXPECT_EQ(-1, myRender->CreateExtraScreen(0, 0));
		EXPECT_EQ(14, QR_Error::GetLastError());
		ASSERT_NE(0u, myWindows->myLastScreenWindowId);
		EXPECT_EQ(nullptr, SDL_GetWindowFromID(myWindows->myLastScreenWindowId));
		EXPECT_EQ(1, myRender->GetScreenCount());
		// The device still draws.
		ClearFrame(0, 0xff00ff00);
		std::vector<u32> pixels(64 * 48);
		ASSERT_TRUE(myRender->ReadBackBuffer(pixels.data(), false));
		EXPECT_EQ(0xff00ff00u, pixels[0]);
	}
}

// The factory makes the renderer of type 2 (its probe answers first): Open
// lists the monitor; the renderer becomes the global one.
TEST_F(QR_RenderD3D10Window, FactoryCreatesTheRendererWithItsMonitorList)
{
	QR_RenderFactory::Constructor oldConstructor = QR_RenderFactory::ourConstructors[QR_RENDERER_D3D10];
	auto* oldProbe = QR_RenderFactory::ourDirect3D10Probe;
	QR_RenderD3D10::Register();
	EXPECT_TRUE(QR_RenderFactory::IsDirect3D10Supported());
	const QR_AdapterRequest request;
	ASSERT_EQ(QR_Render::ourRenderer, nullptr);
	EXPECT_TRUE(QR_RenderFactory::CreateRenderer(&request, QR_RENDERER_D3D10));
	auto* render = dynamic_cast<QR_RenderD3D10*>(QR_Render::ourRenderer);
	ASSERT_NE(render, nullptr);
	ASSERT_EQ(render->myDisplayAdapters.size(), 1u);
	EXPECT_STREQ(render->myDisplayAdapters[0]->myName, "SDL x11");
	QR_Render::DestroyRenderer();
	EXPECT_EQ(QR_Render::ourRenderer, nullptr);
	QR_RenderFactory::ourConstructors[QR_RENDERER_D3D10] = oldConstructor;
	QR_RenderFactory::ourDirect3D10Probe = oldProbe;
	QR_RenderFactory::ourDirect3D10ActiveFlag = false;
}

// With the device on a window, a loading thread's context shares the
// window display's objects: the bytes it writes into a static buffer under
// the device lock are the render thread's once its frame begins.
TEST_F(QR_RenderD3D10Window, LoadingThreadFillsABufferForTheWindowsDevice)
{
	OpenDevice();
	const u32 written[4] = {0x11223344u, 0x55667788u, 0x99aabbccu, 0xddeeff00u};
	QR_VertexBuffer* loaded = nullptr;
	std::thread loader([&] {
		QR_Render::EnterDeviceLock();
		QR_VertexBuffer* buffer = myRender->CreateVertexBuffer(16, 1, true, nullptr, nullptr);
		void* pointer = nullptr;
		if (buffer && myRender->LockVertexBuffer(buffer, &pointer, 0, -1, false))
		{
			std::memcpy(pointer, written, sizeof(written));
			myRender->UnlockVertexBuffer(buffer);
		}
		QR_Render::LeaveDeviceLock();
		loaded = buffer;
	});
	loader.join();
	ASSERT_NE(loaded, nullptr);
	ASSERT_TRUE(myRender->BeginScene());
	u32 read[4] = {};
	glGetNamedBufferSubData(static_cast<D3D10VertexBuffer*>(loaded)->myDeviceBuffer, 0, sizeof(read), read);
	EXPECT_EQ(0, std::memcmp(read, written, sizeof(read)));
	myRender->EndScene();
	myRender->ReleaseVertexBuffer(loaded);
}

// Full-screen activation hides the extra screen's window when the
// application goes to the background and shows it again when it returns;
// without valid resources the change is ignored, not even recorded.
TEST_F(QR_RenderD3D10Window, ActivationHidesAndShowsTheExtraScreenInFullScreen)
{
	myWindows->myDisplays = TwoMonitors();
	OpenDevice();
	myRender->mySettings.myFullscreen = true;
	ASSERT_EQ(1, myRender->CreateExtraScreen(320, 240));
	SDL_Window* extra = myWindows->myLastScreenWindow;

	myRender->AltTabApp(false);
	EXPECT_FALSE(QR_RenderD3D10::ourAppActiveFlag);
	EXPECT_NE(0u, SDL_GetWindowFlags(extra) & SDL_WINDOW_HIDDEN);

	QR_RenderD3D::ourResourcesValidFlag = false;
	myRender->AltTabApp(true);
	EXPECT_FALSE(QR_RenderD3D10::ourAppActiveFlag);
	EXPECT_NE(0u, SDL_GetWindowFlags(extra) & SDL_WINDOW_HIDDEN);

	QR_RenderD3D::ourResourcesValidFlag = true;
	myRender->AltTabApp(true);
	EXPECT_TRUE(QR_RenderD3D10::ourAppActiveFlag);
	EXPECT_EQ(0u, SDL_GetWindowFlags(extra) & SDL_WINDOW_HIDDEN);
}

namespace
{
	// The renderer as the program's one while a test uses it (surfaces load
	// through it), with the data folder current (the surfaces are read from
	// it, and read again by a device reset).
	struct D3D10GlobalRender
	{
		explicit D3D10GlobalRender(QR_Render* aRender) : myPrevious(std::filesystem::current_path())
		{
			QR_Render::ourRenderer = aRender;
			std::filesystem::current_path(std::string(TVN_SOURCE_DIR) + "/data");
		}
		~D3D10GlobalRender()
		{
			QR_Render::ourRenderer = nullptr;
			std::filesystem::current_path(myPrevious);
		}
		std::filesystem::path myPrevious;
	};

	// Init of the renderer, aParent as the application's window or none.
	bool D3D10WindowInit(QR_RenderD3D10& aRender, SDL_Window* aParent)
	{
		QR_RenderSettings settings = aRender.mySettings;
		settings.myWindowHandle = aParent;
		return aRender.Open(nullptr) && aRender.Init(settings);
	}
}

// SDL has no child windows: the device presents into the application's
// window itself, and a resize or a move of the device leaves that window
// where the application put it.
TEST_F(QR_RenderD3D10Window, DeviceInTheApplicationsWindowLeavesItWhereItIs)
{
	SDL_Window* application = SDL_CreateWindow("application", 200, 100, 64, 48, SDL_WINDOW_SHOWN);
	ASSERT_NE(nullptr, application);
	D3D10GlobalRender global(myRender.get());
	ASSERT_TRUE(D3D10WindowInit(*myRender, application)) << QR_Error::GetLastError();
	EXPECT_EQ(application, myRender->myWindow);
	auto position = [application]() {
		int left = 0;
		int top = 0;
		SDL_GetWindowPosition(application, &left, &top);
		return std::pair<int, int>(left, top);
	};
	const std::pair<int, int> before = position();
	EXPECT_TRUE(myRender->Resize(10, 20, 64, 48)); // the same size elsewhere in the parent
	EXPECT_TRUE(myRender->Resize(10, 20, 80, 60));
	EXPECT_EQ(80, myRender->mySettings.myWidth);
	EXPECT_EQ(before, position());
	myRender->Shutdown();
	QR_Render::ourRenderer = nullptr;
	myRender.reset();
	SDL_DestroyWindow(application);
}

// Init hides the pointer over its own popup window and counts it: one
// ShowCursor(true) shows it again.
TEST_F(QR_RenderD3D10Window, PointerHiddenByInitIsShownByOneShowCursor)
{
	SDL_ShowCursor(SDL_ENABLE);
	D3D10GlobalRender global(myRender.get());
	ASSERT_TRUE(D3D10WindowInit(*myRender, nullptr)) << QR_Error::GetLastError();
	EXPECT_EQ(SDL_DISABLE, SDL_ShowCursor(SDL_QUERY));
	EXPECT_EQ(0, myRender->ShowCursor(true));
	EXPECT_EQ(SDL_ENABLE, SDL_ShowCursor(SDL_QUERY));
	EXPECT_EQ(-1, myRender->ShowCursor(false));
	EXPECT_EQ(SDL_DISABLE, SDL_ShowCursor(SDL_QUERY));
	EXPECT_EQ(0, myRender->ForceCursorVisibility(true));
	EXPECT_EQ(SDL_ENABLE, SDL_ShowCursor(SDL_QUERY));
	myRender->Shutdown();
	QR_Render::ourRenderer = nullptr;
	myRender.reset();
}

// The program's end on a device window: the renderer is destroyed as the
// global one after its shutdown took the window's context; its null texture
// goes with it without reaching a half-destroyed renderer.
TEST_F(QR_RenderD3D10Window, WindowedRendererIsDestroyedAsTheProgramsOne)
{
	D3D10GlobalRender global(myRender.get());
	ASSERT_TRUE(D3D10WindowInit(*myRender, nullptr)) << QR_Error::GetLastError();
	ASSERT_NE(nullptr, myRender->myNullTexture);
	myRender.release(); // the global renderer's owner is QR_Render now
	QR_Render::DestroyRenderer();
	EXPECT_EQ(nullptr, QR_Render::ourRenderer);
	EXPECT_EQ(nullptr, QR_RenderD3D10::ourContext);
}
