// Screen capture of the base renderer: the buffer read into an image or saved
// as a screenshot file, and the small lookup-ramp textures built from caller
// pixels.
#include "QR_Render.h"
#include "QR_Texture.h"

#include "QC_Debug.h"
#include "QC_Image.h"
#include "QC_ImageFactory.h"

#include <cstring>
#include <vector>

namespace
{
	// Holds the device lock for a scope, so the early returns in the functions below release it
	// too. Copying is deleted because a second destructor would leave the lock twice.
	class QR_CaptureDeviceLock
	{
	public:
		QR_CaptureDeviceLock() { QR_Render::EnterDeviceLock(); }
		~QR_CaptureDeviceLock() { QR_Render::LeaveDeviceLock(); }
		QR_CaptureDeviceLock(const QR_CaptureDeviceLock&) = delete;
		QR_CaptureDeviceLock& operator=(const QR_CaptureDeviceLock&) = delete;
	};

	constexpr s32 RAMP_WIDTH = 256;
	constexpr s32 RAMP_HEIGHT = 4;
	constexpr s32 RAMP_PARAMETER = 10000;
	constexpr u32 RAMP_FLAGS = QR_TEXTURE_FROM_PICTURE | QR_TEXTURE_NO_MIPS | QR_TEXTURE_NO_SKIP; // 134
}

bool QR_Render::SaveScreenshot(const char* aPath, bool aDirectFlag, bool aFrontBufferFlag)
{
	QR_CaptureDeviceLock lock;
	const s32 width = mySettings.myWidth;
	const s32 height = mySettings.myHeight;
	// Zeroed: a read that writes nothing saves black, not old heap bytes.
	std::vector<u32> pixels(size_t(width) * size_t(height), 0u);
	if (aDirectFlag || !ReadBackBuffer(pixels.data(), aFrontBufferFlag))
		return false;
	QC_Image* image = QC_Image::Create(32, width, height);
	if (!image)
		return false;
	image->SetData(pixels.data());
	image->SwapRedBlue();
	const bool savedFlag = QC_ImageFactory::Save(QC_ImageFactory::GetInstance(), aPath, image, 24);
	// The error is read straight after the failed save, before the image is deleted; the deletion
	// then happens on success and failure alike.
	if (!savedFlag)
		QC_LOG("Failed to save screenshot %s. Reason: %s", aPath,
			QC_ImageFactory::GetErrorText(QC_ImageFactory::GetLastError()));
	QC_Image::Delete(image);
	return savedFlag;
}

// The caller owns the returned image and frees it with QC_Image::Delete. Null means that creating
// the image or reading the buffer failed, and nothing is left to free.
QC_Image* QR_Render::GetScreenImage(bool aFrontBufferFlag)
{
	QR_CaptureDeviceLock lock;
	QC_Image* image = QC_Image::Create(32, mySettings.myWidth, mySettings.myHeight);
	if (!image)
		return nullptr;
	// Four bytes per pixel, 1,228,800 bytes at 640 x 480; cleared for the same reason as in
	// SaveScreenshot.
	std::memset(image->myData, 0, size_t(mySettings.myWidth) * size_t(mySettings.myHeight) * 4);
	if (!ReadBackBuffer(reinterpret_cast<u32*>(image->myData), aFrontBufferFlag))
	{
		QC_Image::Delete(image);
		return nullptr;
	}
	image->SwapRedBlue();
	return image;
}

// aPixels must hold 256 x 4 = 1024 values. Null is returned only when there is no texture; if
// filling it fails, that is logged and the texture is returned anyway.
QR_Texture* QR_Render::CreateRampTexture(const char* aName, const u32* aPixels)
{
	QR_CaptureDeviceLock lock;
	QR_TexturePicture picture;
	picture.myWidth = RAMP_WIDTH;
	picture.myHeight = RAMP_HEIGHT;
	picture.myBitsPerPixel = 32;
	picture.myPixels = const_cast<u32*>(aPixels);
	picture.myParameter = RAMP_PARAMETER;
	QR_Texture* texture = QR_Texture::GetTexture(aName, nullptr, QR_ALPHA_OPAQUE, RAMP_FLAGS, &picture, -1);
	if (texture && !texture->UpdateFromImage(&picture))
		QC_ERROR("Failed to fill ramp texture %s", aName);
	return texture;
}
