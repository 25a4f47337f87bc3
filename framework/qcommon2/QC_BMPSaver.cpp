/*
 * Builds a complete BMP file in memory, then writes it out as a single part. Save checks the
 * image, lets BuildFile allocate and fill the buffer, passes it to QC_ImageWriteFile and frees it
 * whether or not the write succeeded. The error code is per thread, so it must be asked for on the
 * thread that saved.
 */
#include "QC_BMPSaver.h"

#include "QC_ByteReader.h"
#include "QC_Image.h"
#include "QC_ImageError.h"
#include "QC_ImageFile.h"
#include "QC_Memory.h"

#include <cstring>

thread_local s32 QC_BMPSaver::ourLastError = QC_IMAGE_OK;

const char* const* QC_BMPSaver::GetExtensions(s32& aCountOut) const
{
	static const char* const ourExtensions[] = {"BMP"};
	aCountOut = 1;
	return ourExtensions;
}

s32 QC_BMPSaver::GetLastError() const
{
	return ourLastError;
}

bool QC_BMPSaver::BuildFile(const QC_Image* anImage, u8*& aBufferOut, u32& aLengthOut)
{
	aBufferOut = nullptr;
	aLengthOut = 0;
	if (!anImage || anImage->myBitsPerPixel != 24)
	{
		ourLastError = QC_IMAGE_UNSUPPORTED;
		return false;
	}
	// Adding 3 and clearing the low two bits rounds up to a multiple of 4: a width of 5 gives 15
	// pixel bytes and a row of 16. The 64-bit sum lets the length be checked before it is narrowed
	// to the 32-bit size field.
	u64 rowSize = (u64(anImage->myWidth) * 3 + 3) & ~u64(3);
	u64 length = HEADER_SIZE + rowSize * u64(anImage->myHeight);
	if (length > 0xFFFFFFFFu)
		return false;
	u8* file = static_cast<u8*>(QC_Malloc(std::size_t(length)));
	// Zeroing first supplies the row padding and the header fields not stored below.
	std::memset(file, 0, std::size_t(length));
	file[0] = 'B';
	file[1] = 'M';
	QC_StoreU32LE(file + 2, u32(length));
	QC_StoreU32LE(file + 10, HEADER_SIZE);
	QC_StoreU32LE(file + 14, 40);
	QC_StoreU32LE(file + 18, u32(anImage->myWidth));
	QC_StoreU32LE(file + 22, u32(anImage->myHeight));
	QC_StoreU16LE(file + 26, 1);
	QC_StoreU16LE(file + 28, 24);
	for (s32 y = 0; y < anImage->myHeight; ++y)
	{
		const u8* from = anImage->myData + std::size_t(y) * std::size_t(anImage->myWidth) * 3;
		u8* to = file + HEADER_SIZE + std::size_t(y) * rowSize;
		for (s32 x = 0; x < anImage->myWidth; ++x, from += 3, to += 3)
		{
			to[0] = from[2];
			to[1] = from[1];
			to[2] = from[0];
		}
	}
	aBufferOut = file;
	aLengthOut = u32(length);
	return true;
}

bool QC_BMPSaver::Save(const char* aPath, QC_Image* anImage, const char*)
{
	if (!anImage || anImage->myBitsPerPixel != 24)
	{
		ourLastError = QC_IMAGE_UNSUPPORTED;
		return false;
	}
	u8* file = nullptr;
	u32 length = 0;
	if (!BuildFile(anImage, file, length))
	{
		ourLastError = QC_IMAGE_INTERNAL;
		return false;
	}
	const QC_ImageFilePart part = {file, length};
	bool writtenFlag = QC_ImageWriteFile(aPath, &part, 1);
	QC_Free(file);
	ourLastError = writtenFlag ? QC_IMAGE_OK : QC_IMAGE_FILE_NOT_FOUND;
	return writtenFlag;
}
