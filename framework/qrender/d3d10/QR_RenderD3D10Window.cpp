// The renderer of type 2 with a window system: the adapter list from the
// monitors, the full-screen mode, the device's context on the device window
// and the present.
#include "QR_RenderD3D10.h"

#include "QC_Debug.h"
#include "QR_GlApi.h"
#include "QR_GlContext.h"

#include <algorithm>
#include <cstring>

namespace
{
	// The device's context on the device window when the renderer made it.
	std::unique_ptr<QR_GlContext> theWindowContext;

	char* D3D10WindowCopyName(const std::string& aName)
	{
		char* copy = new char[aName.size() + 1];
		std::memcpy(copy, aName.c_str(), aName.size() + 1);
		return copy;
	}
}

void QR_RenderD3D10::ListAdapters()
{
	if (!ourWindows)
		return;
	std::vector<QR_DisplayInfo> displays;
	const std::string adapterName = ourWindows->ListDisplays(displays);
	if (displays.empty())
		return;
	QR_DisplayAdapter* adapter = new QR_DisplayAdapter;
	adapter->myName = D3D10WindowCopyName(adapterName);
	adapter->myFirstFlag = true;
	adapter->mySecondFlag = true;
	adapter->myValue = s32(myDisplayAdapters.size());
	adapter->myModeLists.reserve(2);
	for (const QR_DisplayInfo& display : displays)
	{
		if (display.mySizes.empty())
			continue;
		QR_DisplayModeList* modes = new QR_DisplayModeList;
		modes->myName = D3D10WindowCopyName(display.myName);
		modes->myModes.reserve(16);
		for (const std::pair<s32, s32>& size : display.mySizes)
		{
			const bool listedFlag = std::any_of(modes->myModes.begin(), modes->myModes.end(),
				[&size](const QR_DisplayMode& aMode) { return aMode.myWidth == size.first && aMode.myHeight == size.second; });
			if (!listedFlag)
				modes->myModes.push_back({size.first, size.second, 32});
		}
		adapter->myModeLists.push_back(modes);
	}
	myDisplayAdapters.push_back(adapter);
}

void QR_RenderD3D10::ApplyFullscreenMode()
{
	if (!mySettings.myFullscreen || myDisplayAdapters.empty() || !myDisplayAdapters[0]
		|| myDisplayAdapters[0]->myModeLists.empty() || !myDisplayAdapters[0]->myModeLists[0])
		return;
	const QR_DisplayMode mode = ChooseFullscreenMode(myDisplayAdapters[0]->myModeLists[0]->myModes,
		mySettings.myWidth, mySettings.myHeight, mySettings.myBitDepth);
	if (mode.myWidth == mySettings.myWidth && mode.myHeight == mySettings.myHeight)
		return;
	mySettings.myWidth = mode.myWidth;
	mySettings.myHeight = mode.myHeight;
	if (!ourWindows)
		return;
	UpdateWindowPlacement();
	ourWindows->ReleaseCursorClip();
}

bool QR_RenderD3D10::PrivMakeWindowContext()
{
	if (ourContext || !ourWindows || !myWindow)
		return true;
	theWindowContext = QR_GlContext::CreateForWindow(myWindow, QR_GlContext::ourDebugMessageHook != nullptr);
	if (!theWindowContext)
	{
		QC_ERROR("No GL context for the device window");
		return false;
	}
	ourContext = theWindowContext.get();
	return true;
}

void QR_RenderD3D10::PrivReleaseDeviceWindow()
{
	if (theWindowContext && ourContext == theWindowContext.get())
	{
		ourContext = nullptr;
		theWindowContext.reset();
	}
	if (!ourWindows || !myWindow)
		return;
	if (myWindow != myParentWindow)
		ourWindows->DestroyWindow(myWindow);
	myWindow = nullptr;
	if (myParentWindow)
		ourWindows->ActivateWindow(myParentWindow);
	else
		ourWindows->ReleaseCursorClip();
}

void QR_RenderD3D10::PrivPresent()
{
	const QR_D3D10Screen* screen = GetScreen(myCurrentScreen);
	QR_GlContext* context = myCurrentScreen > 0 && screen ? screen->myContext.get() : ourContext;
	if (!screen || !context || !context->HasWindow())
	{
		glFlush();
		return;
	}
	// The back buffer holds the top row first (glClipControl's upper-left
	// origin); the window shows GL's row 0 at the bottom: the copy flips.
	const s32 width = screen->myWidth;
	const s32 height = screen->myHeight;
	if (context == ourContext)
	{
		glBlitNamedFramebuffer(screen->myFramebuffer, 0, 0, 0, width, height, 0, height, width, 0,
			GL_COLOR_BUFFER_BIT, GL_NEAREST);
		(void)context->Present(mySettings.myVSync);
		glBindFramebuffer(GL_FRAMEBUFFER, myBackBufferFramebuffer);
		return;
	}
	// An extra screen: its own context reads the shared colour buffer once
	// the device's commands are flushed, and never waits for the blank.
	GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
	glFlush();
	if (!context->MakeCurrent())
	{
		glDeleteSync(drawn);
		(void)ourContext->MakeCurrent();
		return;
	}
	glWaitSync(drawn, 0, GL_TIMEOUT_IGNORED);
	glDeleteSync(drawn);
	glBlitNamedFramebuffer(screen->myPresentFramebuffer, 0, 0, 0, width, height, 0, height, width, 0,
		GL_COLOR_BUFFER_BIT, GL_NEAREST);
	(void)context->Present(false);
	glFlush();
	(void)ourContext->MakeCurrent();
}
