/*
 * Builds a complete PNG in memory, then writes it out in one call. Pixels are repacked into
 * filtered RGB rows, compressed as one block and framed as chunks appended to a growing byte
 * vector. The path is opened only after compression succeeds, so an earlier failure leaves an
 * existing file there untouched.
 */
#include "QC_PngWriter.h"

#include "QC_Compression.h"
#include "QC_Debug.h"
#include "QC_Image.h"

#include <zlib.h>

#include <cstdio>
#include <vector>

namespace
{
	// Most significant byte first: 640 (0x280) is appended as 00 00 02 80.
	void QC_PngPutBigEndian(std::vector<u8>& aOut, u32 aValue)
	{
		aOut.push_back(u8(aValue >> 24));
		aOut.push_back(u8(aValue >> 16));
		aOut.push_back(u8(aValue >> 8));
		aOut.push_back(u8(aValue));
	}

	// Length, type, data and the CRC of type and data.
	void QC_PngPutChunk(std::vector<u8>& aOut, const char* aType, const u8* aData, u32 aSize)
	{
		QC_PngPutBigEndian(aOut, aSize);
		// Kept as an index because the inserts below may reallocate the vector and invalidate a
		// pointer into it.
		const size_t typeStart = aOut.size();
		aOut.insert(aOut.end(), aType, aType + 4);
		if (aSize)
			aOut.insert(aOut.end(), aData, aData + aSize);
		// The length field lies before typeStart and stays out of the CRC; the 4 added to aSize
		// covers the type.
		const uLong crc = crc32(0L, aOut.data() + typeStart, uInt(aSize + 4));
		QC_PngPutBigEndian(aOut, u32(crc));
	}
}

bool QC_WritePng(const char* aPath, const QC_Image& anImage)
{
	const u32 bytesPerPixel = u32(anImage.myBytesPerPixel);
	if (anImage.myWidth <= 0 || anImage.myHeight <= 0 || (bytesPerPixel != 3 && bytesPerPixel != 4))
	{
		QC_ERROR("The picture %s has no pixels to write", aPath);
		return false;
	}
	const u32 width = u32(anImage.myWidth);
	const u32 height = u32(anImage.myHeight);
	// Each row: filter byte 0, then R, G, B.
	std::vector<u8> rows;
	// A 2 x 2 image takes 2 * (1 + 6) = 14 bytes.
	rows.reserve(size_t(height) * (1 + size_t(width) * 3));
	for (u32 y = 0; y < height; ++y)
	{
		rows.push_back(0);
		// A 32-bit image holds A, R, G, B; a 24-bit one R, G, B.
		const u8* pixel = anImage.myData + size_t(y) * width * bytesPerPixel + (bytesPerPixel == 4 ? 1 : 0);
		// With 4 bytes per pixel the pointer starts on R, so copying 3 and stepping 4 passes over
		// each A.
		for (u32 x = 0; x < width; ++x, pixel += bytesPerPixel)
			rows.insert(rows.end(), pixel, pixel + 3);
	}
	std::vector<u8> packed(QC_CompressDestinationSize(u32(rows.size())));
	const s32 packedSize = QC_Compress(u32(rows.size()), rows.data(), packed.data(), 9);
	if (packedSize <= 0)
	{
		QC_ERROR("The picture %s could not be compressed", aPath);
		return false;
	}

	static const u8 signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
	std::vector<u8> file(signature, signature + 8);
	std::vector<u8> header;
	QC_PngPutBigEndian(header, width);
	QC_PngPutBigEndian(header, height);
	header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, filter set 0, no interlace
	QC_PngPutChunk(file, "IHDR", header.data(), u32(header.size()));
	// Only the packedSize bytes produced are stored, not the whole destination buffer.
	QC_PngPutChunk(file, "IDAT", packed.data(), u32(packedSize));
	QC_PngPutChunk(file, "IEND", nullptr, 0);

	FILE* out = std::fopen(aPath, "wb");
	const bool writtenFlag = out && std::fwrite(file.data(), 1, file.size(), out) == file.size();
	// Closing flushes buffered bytes, so it can fail even after a full fwrite.
	if (out && std::fclose(out) != 0)
	{
		QC_ERROR("The picture %s could not be written", aPath);
		return false;
	}
	if (!writtenFlag)
		QC_ERROR("The picture %s could not be written", aPath);
	return writtenFlag;
}
