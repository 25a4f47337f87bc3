#include "QC_PSDLoader.h"

#include "QC_ByteReader.h"
#include "QC_Image.h"
#include "QC_ImageError.h"
#include "QC_Memory.h"
#include "QF_File.h"

#include <cstring>

thread_local s32 QC_PSDLoader::ourLastError = QC_IMAGE_OK;

namespace
{
	enum : u32
	{
		MIN_FILE_SIZE = 26,
		MODE_RGB = 3,
		MAX_RUN = 128,
	};

	// Unpacks PackBits data of aPackedBytes bytes into aPlanes. Stops, without
	// error, at a packet that would pass the end of the planes or the data.
	void PrivUnpackBits(QC_ByteReader& aReader, u64 aPackedBytes, u8* aPlanes, u64 aPlaneBytes)
	{
		u64 consumed = 0;
		u64 filled = 0;
		while (consumed < aPackedBytes && aReader.GetRemaining() > 0)
		{
			s8 header = s8(aReader.ReadU8());
			++consumed;
			if (header == -128)
				continue;
			if (header < 0)
			{
				u64 count = u64(1 - header);
				if (filled + count > aPlaneBytes || aReader.GetRemaining() < 1)
					return;
				std::memset(aPlanes + filled, aReader.ReadU8(), count);
				++consumed;
				filled += count;
			}
			else
			{
				u32 count = u32(header) + 1;
				if (filled + count > aPlaneBytes || !aReader.ReadBytes(aPlanes + filled, count))
					return;
				consumed += count;
				filled += count;
			}
		}
	}
}

const char* const* QC_PSDLoader::GetExtensions(s32& aCountOut) const
{
	static const char* const ourExtensions[] = {"PSD"};
	aCountOut = 1;
	return ourExtensions;
}

s32 QC_PSDLoader::GetLastError() const
{
	return ourLastError;
}

QC_Image* QC_PSDLoader::Load(const char* aPath, s32, s32, s32, s32, s32, s32, s32)
{
	QF_File file;
	if (!aPath || !file.Open(aPath, QF_File::MODE_READ))
	{
		ourLastError = QC_IMAGE_FILE_NOT_FOUND;
		return nullptr;
	}
	QC_ByteReader reader(file.GetData(), file.GetSize());
	if (reader.GetSize() < MIN_FILE_SIZE)
	{
		ourLastError = QC_IMAGE_CORRUPT;
		return nullptr;
	}
	u8 signature[4];
	reader.ReadBytes(signature, 4);
	reader.Skip(2 + 6);
	u32 channels = reader.ReadU16BE();
	u32 height = reader.ReadU32BE();
	u32 width = reader.ReadU32BE();
	u32 depth = reader.ReadU16BE();
	u32 mode = reader.ReadU16BE();
	if (std::memcmp(signature, "8BPS", 4) != 0)
	{
		ourLastError = QC_IMAGE_CORRUPT;
		return nullptr;
	}
	if (mode != MODE_RGB || depth != 8 || (channels != 3 && channels != 4))
	{
		ourLastError = QC_IMAGE_UNSUPPORTED;
		return nullptr;
	}
	for (s32 section = 0; section < 3; ++section)
	{
		u32 length = reader.ReadU32BE();
		reader.Skip(length);
	}
	u32 compression = reader.ReadU16BE();
	if (reader.HasFailed())
	{
		ourLastError = QC_IMAGE_CORRUPT;
		return nullptr;
	}

	// The data must be there before the image is sized: every plane byte for
	// raw data; for PackBits the row byte counts and the fewest packets that
	// can fill the planes: one 2-byte run per 128 bytes. Packets may run
	// across rows and planes, so nothing is asked per row.
	u64 rows = u64(height) * channels;
	u64 planeBytes = u64(width) * height * channels;
	u64 needed = compression == 0 ? planeBytes : rows * 2 + (planeBytes + MAX_RUN - 1) / MAX_RUN * 2;
	if (reader.GetRemaining() < needed)
	{
		ourLastError = QC_IMAGE_CORRUPT;
		return nullptr;
	}
	QC_Image* image = width <= u32(QC_Image::MAX_SIDE) && height <= u32(QC_Image::MAX_SIDE)
		? QC_Image::Create(8 * channels, s32(width), s32(height))
		: nullptr;
	if (!image)
	{
		ourLastError = QC_IMAGE_INTERNAL;
		return nullptr;
	}
	u8* planes = static_cast<u8*>(QC_Malloc(planeBytes ? std::size_t(planeBytes) : 1));
	if (compression == 0)
	{
		reader.ReadBytes(planes, u32(planeBytes));
	}
	else
	{
		std::memset(planes, 0, std::size_t(planeBytes));
		u64 packedBytes = 0;
		for (u64 row = 0; row < rows; ++row)
			packedBytes += reader.ReadU16BE();
		PrivUnpackBits(reader, packedBytes, planes, planeBytes);
	}

	u64 pixels = u64(width) * height;
	for (u64 p = 0; p < pixels; ++p)
	{
		for (u32 c = 0; c < channels; ++c)
			image->myData[p * channels + c] = planes[c * pixels + p];
	}
	QC_Free(planes);
	if (channels == 4)
		image->MoveAlphaFirst();
	ourLastError = QC_IMAGE_OK;
	return image;
}
