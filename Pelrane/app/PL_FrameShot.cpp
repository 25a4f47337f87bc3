/*
 * Keeps one requested path until the frame has been drawn, then reads the screen back and encodes
 * it as a PNG. Request only stores the path; WritePending consumes it, gets the image from the
 * renderer and hands it to WritePng. That builds all rows, deflates them in one call and assembles
 * the chunks in memory, so the file goes out in a single write.
 */
#include "PL_FrameShot.h"

#include "QC_Compression.h"
#include "QC_Debug.h"
#include "QC_Image.h"
#include "QC_ImageFile.h"
#include "QR_Render.h"

#include <zlib.h>

#include <vector>

namespace
{
	// Empty means that no frame is asked for.
	std::string locPendingPath;

	void locPutBigEndian(std::vector<u8>& aOut, u32 aValue)
	{
		// Most significant byte first: 0x00000102 appends 0, 0, 1, 2.
		for (s32 shift = 24; shift >= 0; shift -= 8)
			aOut.push_back(u8(aValue >> shift));
	}

	// Length, type, data and the CRC of type and data.
	void locPutChunk(std::vector<u8>& aOut, const char* aType, const u8* aData, u32 aSize)
	{
		locPutBigEndian(aOut, aSize);
		const size_t typeStart = aOut.size();
		aOut.insert(aOut.end(), aType, aType + 4);
		if (aSize)
			aOut.insert(aOut.end(), aData, aData + aSize);
		// aOut may already hold earlier chunks, so the CRC starts at typeStart; the four extra
		// bytes are the type, and the length stays out.
		locPutBigEndian(aOut, u32(crc32(0L, aOut.data() + typeStart, uInt(aSize + 4))));
	}
}

void PL_FrameShot::Request(std::string aPath)
{
	locPendingPath = std::move(aPath);
}

bool PL_FrameShot::WritePending()
{
	if (locPendingPath.empty())
		return false;
	// Taken before the read, so a failed frame is not tried again on the next call. The clear is
	// needed because a moved-from string has no guaranteed value.
	const std::string path = std::move(locPendingPath);
	locPendingPath.clear();
	QR_Render* render = QR_Render::ourRenderer;
	QC_Image* image = render ? render->GetScreenImage(false) : nullptr;
	if (!image)
	{
		QC_ERROR("PL_FrameShot: the frame for %s could not be read", path.c_str());
		return false;
	}
	const bool writtenFlag = WritePng(path.c_str(), *image);
	QC_Image::Delete(image);
	return writtenFlag;
}

bool PL_FrameShot::WritePng(const char* aPath, const QC_Image& anImage)
{
	const u32 bytesPerPixel = u32(anImage.myBytesPerPixel);
	if ((bytesPerPixel != 3 && bytesPerPixel != 4) || anImage.myWidth <= 0 || anImage.myHeight <= 0)
	{
		QC_ERROR("PL_FrameShot: %s: a %u-byte image of %d x %d is not written", aPath, bytesPerPixel, anImage.myWidth, anImage.myHeight);
		return false;
	}
	const u32 width = u32(anImage.myWidth);
	const u32 height = u32(anImage.myHeight);
	// Each row: filter byte 0, then R, G, B.
	std::vector<u8> rows;
	// One filter byte per row: a 2 x 2 image takes 2 * (1 + 6) = 14 bytes.
	rows.reserve(size_t(height) * (1 + size_t(width) * 3));
	for (u32 y = 0; y < height; ++y)
	{
		rows.push_back(0);
		// Rows are taken as packed without padding. With 4 bytes per pixel the start moves past
		// alpha: width 10, row 2 begins at 80 + 1.
		const u8* pixel = anImage.myData + size_t(y) * width * bytesPerPixel + (bytesPerPixel == 4 ? 1 : 0);
		for (u32 x = 0; x < width; ++x, pixel += bytesPerPixel)
			rows.insert(rows.end(), pixel, pixel + 3);
	}
	std::vector<u8> packed(QC_CompressDestinationSize(u32(rows.size())));
	const s32 packedSize = QC_Compress(u32(rows.size()), rows.data(), packed.data(), 9);
	if (packedSize <= 0)
	{
		QC_ERROR("PL_FrameShot: %s could not be compressed", aPath);
		return false;
	}
	static const u8 signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
	std::vector<u8> file(signature, signature + 8);
	std::vector<u8> header;
	locPutBigEndian(header, width);
	locPutBigEndian(header, height);
	header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, filter set 0, no interlace
	locPutChunk(file, "IHDR", header.data(), u32(header.size()));
	// packed has the worst-case size, so only its first packedSize bytes belong to the chunk.
	locPutChunk(file, "IDAT", packed.data(), u32(packedSize));
	locPutChunk(file, "IEND", nullptr, 0);
	const QC_ImageFilePart parts[] = {{file.data(), u32(file.size())}};
	if (!QC_ImageWriteFile(aPath, parts, 1))
	{
		QC_ERROR("PL_FrameShot: %s could not be written", aPath);
		return false;
	}
	return true;
}
