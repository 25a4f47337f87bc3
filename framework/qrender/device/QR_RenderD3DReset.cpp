// Device reset of the Direct3D layer: Update and Resize release every device
// resource, set the device up again, place the windows and reload in one
// fixed order; the base steps of SetupDX and ReleaseDX; the dynamic buffers.
#include "QR_RenderD3D.h"

#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QC_Fatal.h"
#include "QR_Error.h"
#include "QR_Mesh.h"
#include "QR_Surface.h"
#include "QR_Texture.h"

namespace
{
	enum : s32
	{
		ERROR_SHADER = 3,
		HEIGHT_MAP_FLAGS = 2062,
		DEPTH_TEXTURE_FLAGS = 1280,
		DEPTH_TEXTURE_FORMAT_32 = 41, // R32_FLOAT
		DEPTH_TEXTURE_FORMAT_16 = 54, // R16_FLOAT
		HEIGHT_MAP_SIZE = 4,
	};

	// Logs "<step> failed" under the operation's name; false for the caller.
	bool PrivReloadFailed(const char* aFunction, const char* aStep)
	{
		// Calls the tracer directly instead of through QC_LOG, so that the entry carries the name
		// of the operation, Update or Resize, and not that of this helper.
		QC_Debug::InternalPosTracer(QC_Debug::KIND_LOG, __FILE__, aFunction, __LINE__)("%s failed", aStep);
		return false;
	}
}

// The first failing step ends the chain, and the steps after it do not run. ourResourcesValidFlag
// becomes true only when all of them have succeeded.
bool QR_RenderD3D::PrivReloadResources(const char* aFunction)
{
	// The meshes after the surfaces (their keys follow the vertex shaders'
	// new limits); the resource callbacks (custom shaders) come last.
	if (!ReloadAllOcclusionQueries())
		return PrivReloadFailed(aFunction, "ReloadAllOcclusionQueries");
	if (!QR_VertexShader::ReloadAll())
		return PrivReloadFailed(aFunction, "QR_VertexShader::ReloadAll");
	if (!ReloadAllVertexBuffers())
		return PrivReloadFailed(aFunction, "ReloadAllVertexBuffers");
	if (!QR_Texture::ReloadAll())
		return PrivReloadFailed(aFunction, "QR_Texture::ReloadAll");
	if (!QR_Surface::ReloadAll())
		return PrivReloadFailed(aFunction, "QR_Surface::ReloadAll");
	if (!QR_Mesh::ReloadAll())
		return PrivReloadFailed(aFunction, "QR_Mesh::ReloadAll");
	if (!CallResourceCallbacksRecreated())
		return false;
	ourResourcesValidFlag = true;
	return true;
}

bool QR_RenderD3D::Update(QR_RenderSettings& aSettings)
{
	EnterDeviceLock();
	// A partial release: the null surface and myInitDoneFlag survive, the textures made by SetupDX
	// do not.
	ReleaseDX(false);
	// The settings are adopted before the windows are placed and before SetupDX, since both read
	// mySettings.
	mySettings = aSettings;
	UpdateWindowPlacement();
	bool resultFlag = SetupDX();
	if (!resultFlag)
		QC_LOG("SetupDX failed");
	else
	{
		aSettings = mySettings;
		PrivPaintReloadMessage(mySettings.myWidth, mySettings.myHeight, false);
		resultFlag = PrivReloadResources("QR_RenderD3D::Update");
		// Ends the message whether the reload succeeded or not, so that a failure does not leave
		// it on the window.
		PrivEndReloadMessage();
	}
	LeaveDeviceLock();
	return resultFlag;
}

bool QR_RenderD3D::Resize(s32 aX, s32 aY, s32 aWidth, s32 aHeight)
{
	// Nothing is rebuilt during shutdown or after a fatal error, and the caller is not told of a
	// failure.
	if (ourShuttingDownFlag || QC_FatalErrorFlag.load())
		return true;
	EnterDeviceLock();
	bool resultFlag = true;
	QR_RenderSettings& settings = mySettings;
	// With the size unchanged the device and its resources stay as they are; at most the window
	// moves and the new position is recorded.
	if (aWidth == settings.myWidth && aHeight == settings.myHeight)
	{
		// A window system without child windows presents into the parent
		// itself: the parent is the application's and stays where it is.
		if ((aX != settings.myWindowX || aY != settings.myWindowY) && ourWindows && myWindow
			&& myWindow != myParentWindow)
		{
			QR_WindowPlacement placement;
			placement.myKeepSizeFlag = true;
			placement.myLeft = aX;
			placement.myTop = aY;
			placement.myWidth = aWidth;
			placement.myHeight = aHeight;
			ourWindows->PlaceWindow(myWindow, placement);
		}
		settings.myWindowX = aX;
		settings.myWindowY = aY;
		LeaveDeviceLock();
		return true;
	}
	ReleaseDX(false);
	// Stored before SetupDX, which takes the depth texture's size from mySettings.
	settings.myWindowX = aX;
	settings.myWindowY = aY;
	settings.myWidth = aWidth;
	settings.myHeight = aHeight;
	if (!SetupDX())
	{
		QC_LOG("SetupDX failed");
		resultFlag = false;
	}
	else
	{
		if (ourWindows && myWindow)
		{
			// In full screen the parent covers its monitor and stays on top. In a window the
			// parent is not moved here.
			if (settings.myFullscreen && myParentWindow)
			{
				QR_WindowPlacement parent;
				const QR_WindowRect monitor = ourWindows->GetMonitorRect(myParentWindow);
				parent.myTopmostFlag = true;
				parent.myLeft = monitor.myLeft;
				parent.myTop = monitor.myTop;
				parent.myWidth = monitor.Width();
				parent.myHeight = monitor.Height();
				ourWindows->PlaceWindow(myParentWindow, parent);
			}
			QR_WindowPlacement device;
			device.myLeft = aX;
			device.myTop = aY;
			device.myWidth = aWidth;
			device.myHeight = aHeight;
			// A popup has no parent to cover the monitor for it, so it takes the monitor's
			// rectangle itself in place of the position and size passed in.
			if (settings.myFullscreen && !myParentWindow)
			{
				const QR_WindowRect monitor = ourWindows->GetMonitorRect(myWindow);
				device.myLeft = monitor.myLeft;
				device.myTop = monitor.myTop;
				device.myWidth = monitor.Width();
				device.myHeight = monitor.Height();
			}
			if (myWindow != myParentWindow)
				ourWindows->PlaceWindow(myWindow, device);
		}
		PrivPaintReloadMessage(aWidth, aHeight, false);
		resultFlag = PrivReloadResources("QR_RenderD3D::Resize");
		PrivEndReloadMessage();
	}
	LeaveDeviceLock();
	return resultFlag;
}

// Creates only what is absent, so it can run again after each ReleaseDX. The null surface normally
// outlives a reset, while the textures are made anew.
bool QR_RenderD3D::SetupDX()
{
	if (!myNullSurfaceInstance)
	{
		myNullSurfaceInstance = QR_Surface::GetSurfaceInstance("surfaces/system/systemnullsurface.sur", 0, nullptr);
		if (!myNullSurfaceInstance)
		{
			QR_SET_ERROR(ERROR_SHADER);
			return false;
		}
	}
	// The depth texture is as large as the screen and belongs to the Direct3D 10 type. The other
	// types get a small height map of zeros instead.
	if (ourRendererType == QR_RENDERER_D3D10)
	{
		if (!myDepthTexture)
		{
			// One floating-point channel: 32 bits, or 16 with "depthtex16".
			const bool depth16Flag = QC_CommandLine::IsPresent("depthtex16");
			QR_TexturePicture picture;
			picture.myWidth = mySettings.myWidth;
			picture.myHeight = mySettings.myHeight;
			picture.myBitsPerPixel = depth16Flag ? 16 : 32;
			picture.myParameter = depth16Flag ? DEPTH_TEXTURE_FORMAT_16 : DEPTH_TEXTURE_FORMAT_32;
			myDepthTexture = QR_Texture::GetTexture("pl_depthtexture", nullptr, 1, DEPTH_TEXTURE_FLAGS, &picture, -1);
			if (!myDepthTexture)
			{
				QC_ERROR("TECHTEAM: The depth texture pl_depthtexture cannot be created");
				return false;
			}
		}
	}
	else if (!myHeightMapTexture)
	{
		u32 pixels[HEIGHT_MAP_SIZE * HEIGHT_MAP_SIZE] = {};
		QR_TexturePicture picture;
		picture.myWidth = HEIGHT_MAP_SIZE;
		picture.myHeight = HEIGHT_MAP_SIZE;
		picture.myBitsPerPixel = 32;
		picture.myPixels = pixels;
		myHeightMapTexture = QR_Texture::GetTexture("pl_heightmap", nullptr, 0, HEIGHT_MAP_FLAGS, &picture, -1);
	}
	// Reached only when the steps above succeeded; an early return leaves a pending restore
	// pending.
	ourRestorePendingFlag = false;
	return true;
}

void QR_RenderD3D::ReleaseDX(bool aFullFlag)
{
	if (aFullFlag && myNullSurfaceInstance)
	{
		delete myNullSurfaceInstance;
		myNullSurfaceInstance = nullptr;
	}
	if (aFullFlag)
		myInitDoneFlag = false;
	// Both textures go on a partial release too. If the depth texture stayed, SetupDX would keep
	// it at the old size.
	for (QR_Texture** texture : {&myHeightMapTexture, &myDepthTexture})
	{
		if (*texture)
			(*texture)->Release();
		*texture = nullptr;
	}
}

bool QR_RenderD3D::ReserveDynamicVertexBuffer(s32 aByteCount)
{
	// Init calls this with the device lock already held, so the same thread has to be able to take
	// the lock twice.
	EnterDeviceLock();
	bool resultFlag = true;
	if (myDynamicVertexBuffer)
	{
		// The buffer only grows. With the 524288 bytes reserved by Init, a request for 100000
		// changes nothing, while one for 600000 creates it again at that size.
		if (myDynamicVertexBuffer->mySize < aByteCount)
		{
			// The device object of the old size goes before mySize changes, and Setup then creates
			// the new one from the new fields.
			if (myDynamicVertexBuffer->myCreatedFlag)
				myDynamicVertexBuffer->Release();
			myDynamicVertexBuffer->mySize = aByteCount;
			myDynamicVertexBuffer->myStride = 1;
			resultFlag = myDynamicVertexBuffer->Setup();
		}
	}
	else
	{
		// The member is set only after Setup has succeeded. A failed buffer is deleted and the
		// member stays null, so the next call starts afresh.
		QR_VertexBuffer* buffer = NewDeviceVertexBuffer(aByteCount, 1, false);
		resultFlag = buffer && buffer->Setup();
		if (resultFlag)
			myDynamicVertexBuffer = buffer;
		else
			delete buffer;
	}
	LeaveDeviceLock();
	return resultFlag;
}

bool QR_RenderD3D::ReserveDynamicIndexBuffer(s32 anIndexCount)
{
	EnterDeviceLock();
	bool resultFlag = true;
	if (!myDynamicIndexBuffer)
	{
		// A buffer that fails to create stays, and ReloadAllVertexBuffers
		// creates it later.
		myDynamicIndexBuffer = NewDeviceIndexBuffer(anIndexCount, false);
		resultFlag = myDynamicIndexBuffer && myDynamicIndexBuffer->Setup();
	}
	else if (myDynamicIndexBuffer->myIndexCount < anIndexCount)
	{
		if (myDynamicIndexBuffer->myCreatedFlag)
			myDynamicIndexBuffer->Release();
		myDynamicIndexBuffer->myIndexCount = anIndexCount;
		resultFlag = myDynamicIndexBuffer->Setup();
	}
	LeaveDeviceLock();
	return resultFlag;
}
