/*
 * Writes an image as an uncompressed TGA file: Save fills the header, builds a reordered copy of
 * the pixels and hands both to QC_ImageWriteFile as two consecutive parts. The outcome is stored
 * for the calling thread, where GetLastError finds it.
 */
#include "QC_TGASaver.h"

#include "QC_ByteReader.h"
#include "QC_Image.h"
#include "QC_ImageError.h"
#include "QC_ImageFile.h"
#include "QC_Memory.h"

#include <cstring>

thread_local s32 QC_TGASaver::ourLastError = QC_IMAGE_OK;

const char* const* QC_TGASaver::GetExtensions(s32& aCountOut) const
{
	static const char* const ourExtensions[] = {"TGA"};
	aCountOut = 1;
	return ourExtensions;
}

s32 QC_TGASaver::GetLastError() const
{
	return ourLastError;
}

bool QC_TGASaver::Save(const char* aPath, QC_Image* anImage, const char*)
{
	// A null image counts as depth 0 and so leaves through the unsupported exit.
	u32 bits = anImage ? anImage->myBitsPerPixel : 0;
	if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
	{
		ourLastError = QC_IMAGE_UNSUPPORTED;
		return false;
	}
	u8 header[18] = {};
	header[2] = bits == 8 ? 3 : 2;
	QC_StoreU16LE(header + 12, u32(anImage->myWidth));
	QC_StoreU16LE(header + 14, u32(anImage->myHeight));
	header[16] = u8(bits);
	header[17] = bits == 32 ? 8 : 0;

	// The pixels in file order: the last row first, each pixel's bytes
	// reversed (B, G, R(, A); 16-bit words low byte first).
	s32 pixelBytes = anImage->myBytesPerPixel;
	std::size_t size = std::size_t(anImage->mySize);
	// An image of size 0 still requests one byte.
	u8* pixels = static_cast<u8*>(QC_Malloc(size ? size : 1));
	std::size_t rowBytes = std::size_t(anImage->myWidth) * std::size_t(pixelBytes);
	for (s32 y = 0; y < anImage->myHeight; ++y)
	{
		// Of 3 rows, y = 0 takes row 2 and y = 2 takes row 0.
		const u8* from = anImage->myData + std::size_t(anImage->myHeight - 1 - y) * rowBytes;
		u8* to = pixels + std::size_t(y) * rowBytes;
		for (std::size_t at = 0; at < rowBytes; at += std::size_t(pixelBytes))
		{
			// Bytes 10 20 30 of a pixel are written as 30 20 10; an 8-bit pixel stays as it is.
			for (s32 c = 0; c < pixelBytes; ++c)
				to[at + std::size_t(c)] = from[at + std::size_t(pixelBytes - 1 - c)];
		}
	}
	const QC_ImageFilePart parts[] = {{header, sizeof(header)}, {pixels, u32(size)}};
	bool writtenFlag = QC_ImageWriteFile(aPath, parts, 2);
	QC_Free(pixels);
	ourLastError = writtenFlag ? QC_IMAGE_OK : QC_IMAGE_FILE_NOT_FOUND;
	return writtenFlag;
}
