// The device window and the frame of the Direct3D layer: Init, BeginDraw
// with its restore, EndDraw, the reloading message and the window placement.
#include "QR_RenderD3D.h"

#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "QR_Error.h"
#include "QR_MainObject.h"
#include "QR_ParticleRender.h"
#include "QR_RenderStates.h"
#include "QR_WrapperVertexShaders.h"
#include "QR_Surface.h"
#include "QR_Texture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
	enum : s32
	{
		ERROR_WINDOW_PROBLEM = 13,
		DYNAMIC_INDEX_COUNT = 0x10000,
		DYNAMIC_VERTEX_BYTES = 0x80000,
		NULL_TEXTURE_FLAGS = 14,
		NULL_TEXTURE_SIZE = 4,
		COLOR_WRITE_GROUP = 16,
		COLOR_WRITE_RGB = 7,
	};

	// Records the window problem; answers false for the caller's return.
	bool PrivWindowProblem(const char* aStep)
	{
		QR_SET_ERROR(ERROR_WINDOW_PROBLEM);
		QR_Error::SetErrorDetails("%s", aStep);
		QC_LOG("Device window: %s failed", aStep);
		return false;
	}
}

// The destructor leaves ourShuttingDownFlag set, and Resize does nothing while it is set, so
// construction has to clear it. ourResourcesValidFlag stays false until Init or a full reload has
// succeeded.
QR_RenderD3D::QR_RenderD3D()
{
	ourShuttingDownFlag = false;
	ourResourcesValidFlag = false;
	myParticleBatcher = new QR_ParticleRender();
}

QR_RenderD3D::~QR_RenderD3D()
{
	// Set before anything is released, so that a Resize from here on returns at once and rebuilds
	// nothing.
	ourShuttingDownFlag = true;
	QR_DepthSortVShader::Destroy();
	QR_CameraFacingVShader::Destroy();
	if (myNullTexture)
		myNullTexture->Release();
	myNullTexture = nullptr;
	delete myParticleBatcher;
	myParticleBatcher = nullptr;
}

bool QR_RenderD3D::PrivCreateDeviceWindow(QR_RenderSettings& aSettings)
{
	if (!ourWindows)
		return PrivWindowProblem("no window system");
	// A caller without a window handle gets the focus window, written back into its own settings.
	// If there is no focus window either, the handle stays null, there is no parent, and the popup
	// branch below makes a window of its own.
	if (!aSettings.myWindowHandle)
		aSettings.myWindowHandle = ourWindows->GetFocusWindow();
	mySettings.myWindowHandle = aSettings.myWindowHandle;
	myParentWindow = aSettings.myWindowHandle ? ourWindows->GetTopLevelWindow(aSettings.myWindowHandle) : nullptr;
	const QR_RenderSettings& settings = mySettings;
	if (myParentWindow)
	{
		myWindow = ourWindows->CreateChildWindow(myParentWindow, "Torvane - Pressvane", settings.myWindowX,
			settings.myWindowY, settings.myWidth, settings.myHeight);
		if (!myWindow)
			return PrivWindowProblem("creating the child window");
		// The parent takes the device's size (full screen: the monitor), as
		// the settings decided it, whatever size it was made with.
		UpdateWindowPlacement();
		return true;
	}
	myWindow = ourWindows->CreatePopupWindow(settings.myWindowX, settings.myWindowY, settings.myWidth,
		settings.myHeight);
	if (!myWindow)
		return PrivWindowProblem("creating the popup window");
	// Only the popup case hides the cursor. The count follows after the window exists, so a failed
	// creation changes neither.
	ourWindows->HideCursor();
	--myCursorDisplayCount;
	return true;
}

// The steps run in a fixed order: window, SetupDX, dynamic buffers, null texture, base Init,
// batcher. Only a failure of the first two puts the previous settings back; a later one returns
// false with the new settings in place. Init refuses to run while a device window exists or after
// it has succeeded.
bool QR_RenderD3D::Init(QR_RenderSettings& aSettings)
{
	EnterDeviceLock();
	bool resultFlag = false;
	if (myWindow || myInitDoneFlag)
		PrivWindowProblem("a device window exists already");
	else
	{
		const QR_RenderSettings previous = mySettings;
		mySettings = aSettings;
		// A renderer that can run without a window skips this step when there is no window system.
		// Any other goes into PrivCreateDeviceWindow, which then reports the missing window
		// system.
		const bool windowFlag = ourWindows || !CanRunWithoutWindow();
		if ((windowFlag && !PrivCreateDeviceWindow(aSettings)) || !SetupDX())
			mySettings = previous;
		else
		{
			// The caller gets the settings as they stand after SetupDX, including a window handle
			// chosen on the way.
			aSettings = mySettings;
			resultFlag = ReserveDynamicIndexBuffer(DYNAMIC_INDEX_COUNT) && ReserveDynamicVertexBuffer(DYNAMIC_VERTEX_BYTES);
			if (resultFlag)
			{
				u32 pixels[NULL_TEXTURE_SIZE * NULL_TEXTURE_SIZE];
				std::fill(std::begin(pixels), std::end(pixels), 0xff000000u);
				QR_TexturePicture picture;
				picture.myWidth = NULL_TEXTURE_SIZE;
				picture.myHeight = NULL_TEXTURE_SIZE;
				picture.myBitsPerPixel = 32;
				picture.myPixels = pixels;
				myNullTexture = QR_Texture::GetTexture("NULL", nullptr, 0, NULL_TEXTURE_FLAGS, &picture, -1);
				// The batcher draws through the program's renderer; another
				// one (a second, scripted renderer) leaves it without device
				// objects.
				resultFlag = QR_Render::Init(aSettings)
					&& (ourRenderer != this || !myParticleBatcher || myParticleBatcher->Setup());
				if (resultFlag)
				{
					// Both flags wait for the last step, so a half-finished Init never counts as
					// done.
					ourResourcesValidFlag = true;
					myInitDoneFlag = true;
				}
			}
		}
	}
	LeaveDeviceLock();
	return resultFlag;
}

void QR_RenderD3D::ReleaseDefaultResources()
{
	if (myParticleBatcher)
		myParticleBatcher->Release();
	QR_Render::ReleaseDefaultResources();
}

std::wstring QR_RenderD3D::GetReloadMessageText(const wchar_t* aText, bool aSpinnerFlag, u64 aMilliseconds,
	bool& aFillFlag)
{
	static const wchar_t ourSpinner[4] = {L'|', L'/', L'-', L'\\'};
	// Each sign stands for 250 ms and the turn takes a second: at 1300 ms, 1300 / 250 = 5 and 5 %
	// 4 = 1, which gives the slash.
	const u64 phase = (aMilliseconds / 250) % 4;
	std::wstring text = aText ? aText : L"";
	if (aSpinnerFlag)
		text += std::wstring(L"  ") + ourSpinner[phase];
	// With the spinner the background is filled once a turn, in phase 0; without it, on each call.
	// At 1300 ms the phase is 1 and nothing is filled.
	aFillFlag = !aSpinnerFlag || phase == 0;
	return text;
}

void QR_RenderD3D::PrivPaintReloadMessage(s32 aWidth, s32 aHeight, bool aSpinnerFlag)
{
	if (!ourWindows || !myWindow)
		return;
	bool fillFlag = true;
	const std::wstring text = GetReloadMessageText(myReloadMessage, aSpinnerFlag, ourWindows->GetMilliseconds(),
		fillFlag);
	ourWindows->PaintMessage(myWindow, aWidth, aHeight, text.c_str(), fillFlag);
}

// A null text ends the message. PrivPaintReloadMessage cannot send one by accident, because
// GetReloadMessageText turns a null message into an empty string.
void QR_RenderD3D::PrivEndReloadMessage()
{
	if (ourWindows && myWindow)
		ourWindows->PaintMessage(myWindow, mySettings.myWidth, mySettings.myHeight, nullptr, false);
}

void QR_RenderD3D::PrivRestoreDevice()
{
	QC_LOG("Restoring device after load");
	const s32 width = mySettings.myWidth;
	// One less, so that Resize sees a changed size and rebuilds everything.
	mySettings.myWidth = width - 1;
	QR_Render* render = ourRenderer ? ourRenderer : this;
	if (render->Resize(mySettings.myWindowX, mySettings.myWindowY, width, mySettings.myHeight))
		ourRestoreFailureCount = 0;
	else
	{
		const s32 failures = ourRestoreFailureCount;
		QC_LOG("Failed to restore device on try: %d", failures);
		// Set again because SetupDX clears the flag once its own step is done. Without this line,
		// a failure in the reloads after it would not be tried again by the next BeginDraw.
		ourRestorePendingFlag = true;
		ourRestoreFailureCount = failures + 1;
		// The count goes back to zero on success, so only failures in a row add up. With
		// MAX_RESTORE_FAILURES failures already counted, the next one asks the application to
		// quit.
		if (failures + 1 > MAX_RESTORE_FAILURES)
		{
			QC_ERROR("TECHTEAM: Failed %d times, giving up!", failures + 1);
			if (ourWindows)
				ourWindows->PostQuit(0);
		}
		if (ourWindows)
			ourWindows->Wait(RESTORE_RETRY_WAIT_MS);
	}
	if (ourWindows)
		ourWindows->ReleaseCursorClip();
}

void QR_RenderD3D::AdvanceFrame()
{
	++QR_MainObject::ourRenderFrame;
	ourRendererTime = QI_Time::ourCurrentTime.load();
}

// The lock covers the restore and the start of the scene. A failed restore does not itself make
// the result false; only BeginScene does, so a call without aBeginSceneFlag answers true.
bool QR_RenderD3D::BeginDraw(bool aBeginSceneFlag)
{
	EnterDeviceLock();
	bool resultFlag = true;
	if (ourRestorePendingFlag && CanRestoreDevice())
	{
		// While the loading screen is up only the spinner is painted and the restore stays
		// pending. The first BeginDraw after it, once CanRestoreDevice agrees, does the work.
		if (ourLoadingScreenFlag)
			PrivPaintReloadMessage(mySettings.myWidth, mySettings.myHeight, true);
		else
			PrivRestoreDevice();
	}
	if (aBeginSceneFlag && !BeginScene())
		resultFlag = false;
	else
	{
		SetViewport(0, 0, mySettings.myWidth, mySettings.myHeight, 0.0f, 1.0f);
		QR_RenderStates states;
		// Colour writes are limited to red, green and blue, the bits 1, 2 and 4 of Direct3D's
		// mask. Alpha, bit 8, stays out.
		states.myColorWriteMask = COLOR_WRITE_RGB;
		(void)SetRenderStates(states, COLOR_WRITE_GROUP);
	}
	LeaveDeviceLock();
	return resultFlag;
}

void QR_RenderD3D::EndDraw(bool anEndSceneFlag)
{
	EnterDeviceLock();
	// Drawing within the frame may have narrowed the viewport, so it goes back to the full size
	// before the scene ends.
	SetViewport(0, 0, mySettings.myWidth, mySettings.myHeight, 0.0f, 1.0f);
	if (anEndSceneFlag)
		EndScene();
	LeaveDeviceLock();
}

bool QR_RenderD3D::FillRect(const s32 aRect[4], u32 aColor, s32 aColorWriteMask)
{
	QR_RenderStates states;
	states.myCullMode = QR_CULL_NONE;
	states.myDepthTestFlag = false;
	states.myDepthFunction = QR_CMP_ALWAYS;
	states.myStencilTestFlag = false;
	states.myColorWriteMask = aColorWriteMask;
	// Source times one plus destination times zero: the fill replaces what is there instead of
	// mixing with it. Which channels it reaches is up to aColorWriteMask.
	states.myBlendOverrideFlag = true;
	states.mySrcBlend = QR_BLEND_ONE;
	states.myDestBlend = QR_BLEND_ZERO;
	(void)SetRenderStates(states, QR_RENDERSTATES_ALL);
	// The screen-space entry of the default shader draws pre-transformed
	// vertices; its constants (the screen's scale) go with it.
	if (QR_VertexShader* shader = QR_VertexShader::GetDefaultShader(); shader && myDefaultShaders[3])
	{
		shader->Activate(myDefaultShaders[3]);
		shader->SetConstants(nullptr);
	}
	// The surface of nothing shows c0: the fill's colour.
	SetObjectConstants(nullptr, aColor, -1.0f, -1);

	// Four vertices {x, y, z, w, colour} of 20 bytes, as a strip.
	struct FillVertex
	{
		f32 myX, myY, myZ, myW;
		u32 myColor;
	};
	static_assert(sizeof(FillVertex) == 20);
	if (!myDynamicVertexBuffer)
		return false;
	// The buffer is shared and reserved with a stride of 1. The lock below asks for 4 vertices,
	// not bytes, so the stride has to be set before it.
	myDynamicVertexBuffer->myStride = sizeof(FillVertex);
	void* memory = nullptr;
	s32 firstVertex = 0;
	if (!LockDynamicVertexBuffer(myDynamicVertexBuffer, &memory, 4, &firstVertex))
		return false;
	// aRect holds x, y, width and height. Direct3D 9 puts pixel centres on whole coordinates, so
	// the edges move back by half a pixel: {10, 20, 100, 50} runs from 9.5 to 109.5 across and
	// 19.5 to 69.5 down, covering columns 10 to 109.
	const f32 left = f32(aRect[0]) - 0.5f;
	const f32 top = f32(aRect[1]) - 0.5f;
	const f32 right = f32(aRect[0] + aRect[2]) - 0.5f;
	const f32 bottom = f32(aRect[1] + aRect[3]) - 0.5f;
	// Top pair first, then bottom pair: in this order the strip's two triangles share a diagonal
	// and fill the rectangle.
	const FillVertex vertices[4] = {{left, top, 0.5f, 0.5f, aColor}, {right, top, 0.5f, 0.5f, aColor},
		{left, bottom, 0.5f, 0.5f, aColor}, {right, bottom, 0.5f, 0.5f, aColor}};
	std::memcpy(memory, vertices, sizeof(vertices));
	QR_VertexBuffer* streams[1] = {myDynamicVertexBuffer};
	DrawVertexBuffer(streams, QR_PRIM_TRIANGLE_STRIP, 4);
	(void)SetRenderStates(QR_RenderStates(), QR_RENDERSTATES_ALL);
	return true;
}

// Only marks the work. A later BeginDraw does the restore, and ourResourcesValidFlag returns to
// true when PrivReloadResources has run through.
void QR_RenderD3D::ForceDeviceRestore()
{
	ourRestorePendingFlag = true;
	ourResourcesValidFlag = false;
}

// Works on its arguments alone. It starts from a popup that covers the monitor, and each case
// below either returns that or narrows it.
QR_WindowPlacement QR_PlanWindowPlacement(const QR_WindowRect& aMonitor, const QR_WindowRect& aWindow, s32 aVirtualLeft,
	s32 aVirtualTop, s32 aWidth, s32 aHeight, bool aFullscreenFlag, bool aBorderlessFlag)
{
	QR_WindowPlacement placement;
	placement.myStyle = QR_WINDOW_STYLE_POPUP;
	placement.myLeft = aMonitor.myLeft;
	placement.myTop = aMonitor.myTop;
	placement.myWidth = aMonitor.Width();
	placement.myHeight = aMonitor.Height();
	if (aFullscreenFlag)
	{
		placement.myTopmostFlag = true;
		return placement;
	}
	// Both sides must reach the monitor's. On a 1920 x 1080 monitor, 1920 x 1080 gives a popup
	// over all of it, while 1920 x 1000 goes on as an ordinary window.
	if (aWidth >= aMonitor.Width() && aHeight >= aMonitor.Height())
		return placement;
	placement.myWidth = aWidth;
	placement.myHeight = aHeight;
	if (aBorderlessFlag)
		return placement;
	placement.myStyle = QR_WINDOW_STYLE_CAPTION;
	// The window stays where it is unless it lies beyond the virtual screen's corner. A left of
	// -50 becomes 0 when the virtual screen starts at 0, but stays -50 when a monitor on the left
	// makes it start at -1920.
	placement.myLeft = std::max(aWindow.myLeft, aVirtualLeft);
	placement.myTop = std::max(aWindow.myTop, aVirtualTop);
	return placement;
}

bool QR_PlanCursorMove(s32 aX, s32 aY, s32 aWidth, s32 aHeight, s32 aWindowWidth, s32 aWindowHeight, s32 aCurrentX,
	s32 aCurrentY, s32& aXOut, s32& aYOut)
{
	// Sizes of zero or less would divide by zero or give clamp an empty range. The outputs are
	// left untouched then.
	if (aWidth <= 0 || aHeight <= 0 || aWindowWidth <= 0 || aWindowHeight <= 0)
		return false;
	// The product is taken in 64 bits so that it cannot overflow. Position 400 of 800 in a window
	// 1600 wide gives 800; position 800 gives 1600, which is clamped to the last pixel, 1599.
	aXOut = std::clamp(s32(s64(aX) * aWindowWidth / aWidth), 0, aWindowWidth - 1);
	aYOut = std::clamp(s32(s64(aY) * aWindowHeight / aHeight), 0, aWindowHeight - 1);
	// A difference of one pixel on an axis counts as no move, which absorbs the rounding of the
	// scaling. The outputs are set even when the answer is false.
	return std::abs(aXOut - aCurrentX) > 1 || std::abs(aYOut - aCurrentY) > 1;
}

void QR_RenderD3D::SetCursorPosition(s32 aX, s32 aY)
{
	if (ourWindows && myWindow)
		ourWindows->SetCursorPosition(myWindow, aX, aY, mySettings.myWidth, mySettings.myHeight);
}

QR_WindowPlacement QR_RenderD3D::PlanParentPlacement(const QR_WindowRect& aMonitor, const QR_WindowRect& aParentRect,
	s32 aVirtualLeft, s32 aVirtualTop, bool aBorderlessFlag) const
{
	const QR_RenderSettings& settings = mySettings;
	QR_WindowPlacement placement = QR_PlanWindowPlacement(aMonitor, aParentRect, aVirtualLeft, aVirtualTop, settings.myWidth,
		settings.myHeight, settings.myFullscreen, aBorderlessFlag);
	// Popup placements are tied to the monitor; only a captioned window has a position of its own
	// to return to.
	if (placement.myStyle != QR_WINDOW_STYLE_CAPTION)
		return placement;
	// A parent left at the monitor's edge by fullscreen goes back to the
	// saved position.
	if (placement.myLeft == aMonitor.myLeft && mySavedWindowLeft != 0)
		placement.myLeft = mySavedWindowLeft;
	// Each axis is decided alone, and a saved value of zero counts as nothing saved.
	if (placement.myTop == aMonitor.myTop && mySavedWindowTop != 0)
		placement.myTop = mySavedWindowTop;
	return placement;
}

void QR_RenderD3D::UpdateWindowPlacement()
{
	if (!ourWindows)
		return;
	const QR_RenderSettings& settings = mySettings;
	if (myParentWindow)
	{
		QR_WindowRect parentRect;
		(void)ourWindows->GetWindowRect(myParentWindow, parentRect);
		const QR_WindowRect monitor = ourWindows->GetMonitorRect(myParentWindow);
		// The position has to be saved before PlaceWindow below moves the parent to the monitor's
		// corner; PlanParentPlacement uses it on the way back to a window.
		if (settings.myFullscreen)
		{
			mySavedWindowLeft = parentRect.myLeft;
			mySavedWindowTop = parentRect.myTop;
		}
		s32 virtualLeft = 0;
		s32 virtualTop = 0;
		ourWindows->GetVirtualScreenOrigin(virtualLeft, virtualTop);
		ourWindows->PlaceWindow(myParentWindow, PlanParentPlacement(monitor, parentRect, virtualLeft, virtualTop,
			QC_CommandLine::IsPresent("borderlesswindow")));
	}
	// When the device draws into the parent itself, the placement above has already settled it,
	// and a second one would override that.
	if (myWindow && myWindow != myParentWindow)
	{
		QR_WindowPlacement device;
		device.myLeft = settings.myWindowX;
		device.myTop = settings.myWindowY;
		device.myWidth = settings.myWidth;
		device.myHeight = settings.myHeight;
		ourWindows->PlaceWindow(myWindow, device);
	}
}
