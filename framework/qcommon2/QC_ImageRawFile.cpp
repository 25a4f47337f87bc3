/*
 * Builds an image from a file without a header, taking depth and size wholly from the caller.
 */
#include "QC_ImageRawFile.h"

#include "QC_Image.h"
#include "QC_ImageError.h"
#include "QF_File.h"

#include <cstring>

QC_Image* QC_ImageReadRawFile(const char* aPath, s32 aBitsPerPixel, s32 aWidth, s32 aHeight, s32* aCodeOut)
{
	if (aBitsPerPixel < 0 || aWidth < 0 || aHeight < 0)
	{
		*aCodeOut = QC_IMAGE_BAD_ARGUMENTS;
		return nullptr;
	}
	QF_File file;
	if (!aPath || !file.Open(aPath, QF_File::MODE_READ))
	{
		*aCodeOut = QC_IMAGE_FILE_NOT_FOUND;
		return nullptr;
	}
	QC_Image* image = QC_Image::Create(u32(aBitsPerPixel), aWidth, aHeight);
	if (!image)
	{
		*aCodeOut = QC_IMAGE_INTERNAL;
		return nullptr;
	}
	// Create does not clear the pixels, so the tail must be zeroed: a 4 x 4 image at 8 bits with a
	// 10-byte file gets 10 bytes copied and 6 cleared.
	u32 size = u32(image->mySize);
	u32 present = file.GetSize() < size ? file.GetSize() : size;
	if (present)
		std::memcpy(image->myData, file.GetData(), present);
	if (present < size)
		std::memset(image->myData + present, 0, size - present);
	*aCodeOut = QC_IMAGE_OK;
	return image;
}
