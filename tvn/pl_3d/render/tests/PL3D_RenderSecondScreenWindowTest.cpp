// The second screen as a window of its own under Xvfb (two monitors given to
// the window layer): the renderer owner opens it when the view asks for it
// and shows the broadcast picture there, the copy of the main screen's.
#include "PL3D_Render.h"

#include "QR_GlContext.h"
#include "QR_GlTestContext.h"
#include "QR_Render.h"
#include "QR_RenderD3D10.h"
#include "QR_RenderFactory.h"
#include "QR_SdlDeviceWindows.h"
#include "QR_Texture.h"
#include "QR_VertexShaderKey.h"
#include "QR_WindowPixel.h"
#include "QR_XvfbServer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace
{
	// The window layer with the monitors the test gives.
	class TwoMonitorWindows : public QR_SdlDeviceWindows
	{
	public:
		std::string ListDisplays(std::vector<QR_DisplayInfo>& aDisplaysOut) override
		{
			aDisplaysOut = {{"left", {0, 0, 512, 768}, {{512, 768}, {320, 240}}},
				{"right", {512, 0, 1024, 768}, {{512, 768}, {320, 240}}}};
			return "injected";
		}
		SDL_Window* CreateScreenWindow(const char* aTitle, s32 aLeft, s32 aTop, s32 aWidth, s32 aHeight) override
		{
			myScreenWindow = QR_SdlDeviceWindows::CreateScreenWindow(aTitle, aLeft, aTop, aWidth, aHeight);
			return myScreenWindow;
		}
		SDL_Window* myScreenWindow = nullptr;
	};
}

TEST(PL3D_RenderSecondScreenWindowTest, TheSecondScreenShowsTheBroadcastPicture)
{
	QR_XvfbServer server;
	if (!server.IsRunning())
		GTEST_SKIP() << "Xvfb is not available";
	auto windows = std::make_unique<TwoMonitorWindows>();
	ASSERT_TRUE(windows->IsReady()) << SDL_GetError();
	QR_RenderD3D::ourWindows = windows.get();
	QR_GlContext::ourDebugMessageHook = &QR_GlTestContext::FailOnMessage;
	const QR_VertexShaderSettings oldSettings = QR_VertexShaderSettings::ourSettings;
	auto device = std::make_unique<QR_RenderD3D10>();
	device->mySettings.myWidth = 64;
	device->mySettings.myHeight = 48;
	device->mySettings.myFullscreen = false;
	device->mySettings.myVSync = false;
	device->mySettings.myAdapterIndex = 0;
	const QR_AdapterRequest request;
	ASSERT_TRUE(device->Open(&request));
	device->myWindow = windows->CreatePopupWindow(0, 0, 64, 48);
	ASSERT_TRUE(device->SetupDevice());
	QR_Render::ourRenderer = device.get();
	{
		PL3D_Render render;
		ASSERT_TRUE(render.CreateViewTexture());
		render.ExtraViewPort = true;
		render.myMirrorFlag = true;

		// The main screen's picture, kept in "pl_3dview" as the frame keeps
		// the world's.
		ASSERT_TRUE(device->BeginScene());
		device->Clear(nullptr, QR_CLEAR_COLOR | QR_CLEAR_DEPTH, 0xffff0000u, 1.0f, 0);
		QR_TexturePicture picture;
		picture.myWidth = 64;
		picture.myHeight = 48;
		picture.myParameter = 10000;
		QR_Texture* view = QR_Texture::GetTexture("pl_3dview", nullptr, QR_ALPHA_OPAQUE, QR_TEXTURE_RENDER_TARGET, &picture, -1);
		ASSERT_NE(view, nullptr);
		EXPECT_TRUE(device->BackbufferToTexture(view, nullptr));
		view->Release();
		device->EndScene();

		render.UpdateCamera(true);
		ASSERT_TRUE(render.UpdateSecondScreen(true));
		EXPECT_EQ(1, render.GetSecondScreenId());
		render.RenderSecondScreen();
		device->EndScene();
		ASSERT_TRUE(device->SelectScreen(0));
		EXPECT_EQ(0xff0000u, QR_WindowPixel(windows->myScreenWindow, 32, 24));

		// No request in the next frame (the match ended): the screen closes.
		EXPECT_FALSE(render.UpdateSecondScreen(true));
		EXPECT_EQ(1, device->GetScreenCount());
	}
	QR_Render::ourRenderer = nullptr;
	device->Shutdown();
	device.reset();
	QR_VertexShaderSettings::ourSettings = oldSettings;
	QR_RenderD3D10::ourContext = nullptr;
	QR_RenderD3D::ourWindows = nullptr;
	QR_GlContext::ourDebugMessageHook = nullptr;
	QR_RenderD3D::ourShuttingDownFlag = false;
	QR_RenderD3D10::ourAppActiveFlag = false;
	windows.reset();
}
