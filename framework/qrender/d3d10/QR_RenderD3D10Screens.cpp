// The renderer of type 2's screens: the main screen's record, extra screens
// on further monitors (a window and a context of their own, sharing the
// device's objects), their selection, clears and application activation.
#include "QR_RenderD3D10.h"

#include "QC_Debug.h"
#include "QR_Error.h"
#include "QR_GlApi.h"
#include "QR_GlContext.h"

namespace
{
	enum : s32
	{
		ERROR_WINDOW = 13,
		ERROR_SCREENS_INIT = 14,
	};
}

// Destroying a record frees neither its GL objects nor its window, which are held as plain names
// and pointers. For an extra screen PrivReleaseScreenObjects has to run first.
QR_D3D10Screen::~QR_D3D10Screen() = default;

// Records the existing back buffer as screen 0 and creates nothing. Index 0 is the main screen
// throughout: the loops that release or clear extra screens start at 1, and ReleaseScreen refuses
// 0.
void QR_RenderD3D10::PrivAddMainScreen(s32 aWidth, s32 aHeight)
{
	auto screen = std::make_unique<QR_D3D10Screen>();
	screen->myFramebuffer = myBackBufferFramebuffer;
	screen->myColour = myBackBufferColour;
	screen->myDepth = myBackBufferDepth;
	screen->myWidth = aWidth;
	screen->myHeight = aHeight;
	myScreens.clear();
	myScreens.push_back(std::move(screen));
	myCurrentScreen = 0;
}

// Also takes a half-built screen, as CreateExtraScreen does on failure: GL ignores the name 0, and
// the context and the window are checked. The device's context must be current on entry, because
// framebuffers belong to the context that made them.
void QR_RenderD3D10::PrivReleaseScreenObjects(QR_D3D10Screen& aScreen)
{
	glDeleteFramebuffers(1, &aScreen.myFramebuffer);
	glDeleteRenderbuffers(1, &aScreen.myDepth);
	aScreen.myFramebuffer = aScreen.myDepth = 0;
	if (aScreen.myContext)
	{
		// The present framebuffer is the screen context's own; the colour
		// buffer goes with the last context that uses it.
		if (aScreen.myPresentFramebuffer && aScreen.myContext->MakeCurrent())
			glDeleteFramebuffers(1, &aScreen.myPresentFramebuffer);
		aScreen.myPresentFramebuffer = 0;
		// The context goes before the window it was made for. The device's context is then made
		// current again, as the colour buffer below and all later GL calls need one.
		aScreen.myContext.reset();
		if (ourContext)
			(void)ourContext->MakeCurrent();
	}
	glDeleteRenderbuffers(1, &aScreen.myColour);
	aScreen.myColour = 0;
	if (aScreen.myWindow && ourWindows)
		ourWindows->DestroyWindow(aScreen.myWindow);
	aScreen.myWindow = nullptr;
}

void QR_RenderD3D10::PrivReleaseScreens()
{
	if (myScreens.empty())
		return;
	(void)SelectScreen(0);
	for (size_t i = 1; i < myScreens.size(); ++i)
		PrivReleaseScreenObjects(*myScreens[i]);
	myScreens.clear();
	myCurrentScreen = -1;
}

// A size with a zero in it means the size in the settings. At most one extra screen can exist, so
// this is false once there are two screens.
bool QR_RenderD3D10::SupportExtraScreen(s32 aWidth, s32 aHeight)
{
	if (aWidth == 0 || aHeight == 0)
	{
		aWidth = mySettings.myWidth;
		aHeight = mySettings.myHeight;
	}
	if (myScreens.size() > 1 || mySettings.myAdapterIndex < 0)
		return false;
	const size_t adapterIndex = size_t(mySettings.myAdapterIndex);
	if (adapterIndex >= myDisplayAdapters.size() || !myDisplayAdapters[adapterIndex])
	{
		QC_LOG("enum devices not inited in SupportExtraScreen call");
		return false;
	}
	const QR_DisplayAdapter& adapter = *myDisplayAdapters[adapterIndex];
	if (adapter.myModeLists.size() < 2 || !adapter.myModeLists[1])
		return false;
	for (const QR_DisplayMode& mode : adapter.myModeLists[1]->myModes)
	{
		// Full screen needs a mode of exactly this size, a window only one at least as large. With
		// 1920 by 1080 as the sole mode, 1280 by 720 passes in a window and fails in full screen.
		if (mySettings.myFullscreen ? (mode.myWidth == aWidth && mode.myHeight == aHeight)
									: (mode.myWidth >= aWidth && mode.myHeight >= aHeight))
			return true;
	}
	return false;
}

bool QR_RenderD3D10::SupportExtraScreen(s32 /*aMonitor*/)
{
	return SupportExtraScreen(0, 0);
}

s32 QR_RenderD3D10::CreateExtraScreen(s32 /*aMonitor*/)
{
	return CreateExtraScreen(0, 0);
}

// Returns the new screen's index, or -1. The window comes first, then the buffers in the device's
// context, then the screen's own context and its framebuffer for presenting. The record joins
// myScreens only when all of them work.
s32 QR_RenderD3D10::CreateExtraScreen(s32 aWidth, s32 aHeight)
{
	if (!SupportExtraScreen(aWidth, aHeight) || !ourContext || !ourWindows)
		return -1;
	if (aWidth == 0 || aHeight == 0)
	{
		aWidth = mySettings.myWidth;
		aHeight = mySettings.myHeight;
	}
	QC_LOG("CreateExtraScreen");
	std::vector<QR_DisplayInfo> displays;
	(void)ourWindows->ListDisplays(displays);
	// The next screen number is also the display number: with only the main screen present it is
	// 1, the second display in the list.
	const size_t output = myScreens.size();
	if (output >= displays.size())
		return -1;

	// While this is set AltTabApp does nothing, so activation caused by the new window can't touch
	// a half-made screen. Each return below has to reset it.
	ourScreenBusyFlag = true;
	auto screen = std::make_unique<QR_D3D10Screen>();
	screen->myWidth = aWidth;
	screen->myHeight = aHeight;
	screen->myWindow = ourWindows->CreateScreenWindow("Torvane 2nd screen", displays[output].myRect.myLeft,
		displays[output].myRect.myTop, aWidth, aHeight);
	if (!screen->myWindow)
	{
		QR_SET_ERROR(ERROR_WINDOW);
		ourScreenBusyFlag = false;
		return -1;
	}
	// The back buffer in the device's context, read by the screen's context
	// through its own framebuffer.
	bool builtFlag = ourContext->MakeCurrent();
	if (builtFlag)
	{
		glCreateRenderbuffers(1, &screen->myColour);
		glNamedRenderbufferStorage(screen->myColour, GL_RGBA8, aWidth, aHeight);
		glCreateRenderbuffers(1, &screen->myDepth);
		glNamedRenderbufferStorage(screen->myDepth, GL_DEPTH24_STENCIL8, aWidth, aHeight);
		glCreateFramebuffers(1, &screen->myFramebuffer);
		glNamedFramebufferRenderbuffer(screen->myFramebuffer, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, screen->myColour);
		glNamedFramebufferRenderbuffer(screen->myFramebuffer, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
			screen->myDepth);
		builtFlag = glCheckNamedFramebufferStatus(screen->myFramebuffer, GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
		if (builtFlag)
			PrivClearNewDepthStencil(screen->myFramebuffer);
		// Sends the new storage and its first clear to GL before another context attaches the
		// colour buffer.
		glFlush();
	}
	if (builtFlag)
	{
		screen->myContext =
			QR_GlContext::CreateForWindow(screen->myWindow, QR_GlContext::ourDebugMessageHook != nullptr, ourContext);
		builtFlag = screen->myContext && screen->myContext->MakeCurrent();
	}
	if (builtFlag)
	{
		// Contexts share renderbuffers but not framebuffers, so the same colour buffer needs a
		// second framebuffer here. Depth isn't attached, as it isn't needed for presenting.
		glCreateFramebuffers(1, &screen->myPresentFramebuffer);
		glNamedFramebufferRenderbuffer(screen->myPresentFramebuffer, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
			screen->myColour);
		builtFlag = glCheckNamedFramebufferStatus(screen->myPresentFramebuffer, GL_READ_FRAMEBUFFER)
			== GL_FRAMEBUFFER_COMPLETE;
		// MakeCurrent stands first so that it runs even when the check above failed; the other way
		// round, the screen's context would stay current.
		builtFlag = ourContext->MakeCurrent() && builtFlag;
	}
	if (!builtFlag)
	{
		QC_ERROR("The extra screen's context or back buffer cannot be made");
		PrivReleaseScreenObjects(*screen);
		QR_SET_ERROR(ERROR_SCREENS_INIT);
		ourScreenBusyFlag = false;
		return -1;
	}
	myScreens.push_back(std::move(screen));
	// The extra screen never takes the focus from the device window.
	ourWindows->ActivateWindow(myParentWindow ? myParentWindow : myWindow);
	// Reset before AltTabApp, which would otherwise return without doing anything.
	ourScreenBusyFlag = false;
	if (ourAppActiveFlag)
		AltTabApp(true);
	return s32(myScreens.size()) - 1;
}

// Ignores the main screen and indices out of range. Screens behind the removed one move down by
// one index.
void QR_RenderD3D10::ReleaseScreen(s32 aScreenIndex)
{
	if (aScreenIndex < 1 || aScreenIndex >= s32(myScreens.size()))
		return;
	QC_LOG("ReleaseExtraScreen");
	(void)SelectScreen(0);
	PrivReleaseScreenObjects(*myScreens[size_t(aScreenIndex)]);
	myScreens.erase(myScreens.begin() + aScreenIndex);
	if (ourAppActiveFlag)
	{
		// Off and on again runs the activation over the remaining windows and leaves
		// ourAppActiveFlag true, as it was.
		AltTabApp(false);
		AltTabApp(true);
	}
}

// Copies the screen's size and GL names into the fields that PrivScreen and the read-backs use,
// then drops any render target and opens the viewport to the full screen. Selecting the current
// screen again still resets both. An index out of range changes nothing.
bool QR_RenderD3D10::SelectScreen(s32 aScreenIndex)
{
	if (aScreenIndex < 0 || aScreenIndex >= s32(myScreens.size()))
		return false;
	const QR_D3D10Screen& screen = *myScreens[size_t(aScreenIndex)];
	myCurrentScreen = aScreenIndex;
	mySettings.myWidth = screen.myWidth;
	mySettings.myHeight = screen.myHeight;
	myBackBufferFramebuffer = screen.myFramebuffer;
	myBackBufferColour = screen.myColour;
	myBackBufferDepth = screen.myDepth;
	(void)SetRenderTarget(nullptr, true, true);
	SetViewport(0, 0, screen.myWidth, screen.myHeight, 0.0f, 1.0f);
	return true;
}

void QR_RenderD3D10::ClearScreenTargets()
{
	for (size_t i = 1; i < myScreens.size(); ++i)
	{
		// Clear writes its colour to whichever framebuffer is bound for drawing, so each extra
		// screen is bound before the call.
		glBindFramebuffer(GL_FRAMEBUFFER, myScreens[i]->myFramebuffer);
		Clear(nullptr, QR_CLEAR_COLOR | QR_CLEAR_DEPTH | QR_CLEAR_STENCIL, 0, 1.0f, 0);
	}
	glBindFramebuffer(GL_FRAMEBUFFER, myBackBufferFramebuffer);
}

// Records whether the application is active and, in full screen, tells every screen's window. The
// call is dropped, flag included, while screens are being made or the renderer is shutting down.
void QR_RenderD3D10::AltTabApp(bool anActiveFlag)
{
	EnterDeviceLock();
	if (!myScreens.empty() && !ourScreenBusyFlag && !ourShuttingDownFlag && ourResourcesValidFlag && ourWindows)
	{
		QC_LOG("AltTabToApp %i", anActiveFlag ? 1 : 0);
		ourAppActiveFlag = anActiveFlag;
		ourScreenBusyFlag = true;
		// Counts down without the unsigned index passing below 0: two screens give 1, then 0. The
		// main window therefore comes last, and is the only one passed true as the last argument.
		for (size_t i = myScreens.size(); i-- > 0;)
		{
			SDL_Window* window = i > 0 ? myScreens[i]->myWindow : (myParentWindow ? myParentWindow : myWindow);
			if (mySettings.myFullscreen)
				ourWindows->SetScreenWindowActive(window, anActiveFlag, i == 0);
		}
		ourScreenBusyFlag = false;
	}
	LeaveDeviceLock();
}
