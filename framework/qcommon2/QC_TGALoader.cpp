/*
 * Turns a TGA file into a QC_Image. Load reads the header, checks type and depth, passes over ID
 * and palette, and tests that enough bytes remain before it creates the image and fills its memory
 * directly. Swapping and flipping come last, on the complete pixels. Each exit of Load stores a
 * result code for the calling thread, which GetLastError returns.
 */
#include "QC_TGALoader.h"

#include "QC_ByteReader.h"
#include "QC_Image.h"
#include "QC_ImageError.h"
#include "QF_File.h"

#include <cstring>

thread_local s32 QC_TGALoader::ourLastError = QC_IMAGE_OK;

namespace
{
	enum : u32
	{
		HEADER_SIZE = 18,
		MAX_PACKET_PIXELS = 128,
	};

	// Decodes run-length packets until aImageBytes bytes are filled. Packets
	// are cut at the end of the image; the data must not end before it.
	bool PrivDecodeRunLength(QC_ByteReader& aReader, u8* anOut, u64 anImageBytes, u32 aPixelBytes)
	{
		u64 filled = 0;
		while (filled < anImageBytes)
		{
			if (aReader.GetRemaining() == 0)
				return false;
			u8 packet = aReader.ReadU8();
			// The low seven bits hold the count less one: 0x82 means three copies of one pixel,
			// 0x02 three literal pixels.
			u64 count = (packet & 0x7Fu) + 1;
			u64 bytes = count * aPixelBytes;
			// With 3-byte pixels, 6 bytes left and a packet of 4 pixels, bytes is 12 and fitting
			// 6, so two pixels are written. The image size is a multiple of the pixel size, so the
			// cut falls between pixels.
			u64 fitting = bytes < anImageBytes - filled ? bytes : anImageBytes - filled;
			if (packet & 0x80)
			{
				u8 pixel[4];
				if (!aReader.ReadBytes(pixel, aPixelBytes))
					return false;
				for (u64 at = 0; at < fitting; at += aPixelBytes)
					std::memcpy(anOut + filled + at, pixel, aPixelBytes);
			}
			else
			{
				if (!aReader.ReadBytes(anOut + filled, u32(fitting)))
					return false;
				u64 rest = bytes - fitting;
				// Passes over literals beyond the image's end. The skip is limited to what
				// remains, so a file that lacks this surplus still loads.
				aReader.Skip(rest < aReader.GetRemaining() ? rest : aReader.GetRemaining());
			}
			filled += fitting;
		}
		return true;
	}
}

const char* const* QC_TGALoader::GetExtensions(s32& aCountOut) const
{
	static const char* const ourExtensions[] = {"TGA"};
	aCountOut = 1;
	return ourExtensions;
}

s32 QC_TGALoader::GetLastError() const
{
	return ourLastError;
}

QC_Image* QC_TGALoader::Load(const char* aPath, s32, s32, s32, s32, s32, s32, s32)
{
	QF_File file;
	if (!aPath || !file.Open(aPath, QF_File::MODE_READ))
	{
		ourLastError = QC_IMAGE_FILE_NOT_FOUND;
		return nullptr;
	}
	QC_ByteReader reader(file.GetData(), file.GetSize());
	if (reader.GetSize() < HEADER_SIZE)
	{
		ourLastError = QC_IMAGE_CORRUPT;
		return nullptr;
	}
	// Each read advances the reader, so the order must follow the header; the reads without a
	// result step over fields that are not used.
	u32 idLength = reader.ReadU8();
	reader.ReadU8();
	u32 type = reader.ReadU8();
	reader.ReadU16LE();
	u32 mapLength = reader.ReadU16LE();
	u32 mapEntryBits = reader.ReadU8();
	reader.ReadU16LE();
	reader.ReadU16LE();
	s32 width = reader.ReadU16LE();
	s32 height = reader.ReadU16LE();
	u32 depth = reader.ReadU8();
	u32 descriptor = reader.ReadU8();

	bool runLengthFlag = type == 9 || type == 10 || type == 11;
	if (type == 1 || type == 3)
	{
		if (depth != 8)
		{
			ourLastError = QC_IMAGE_CORRUPT;
			return nullptr;
		}
	}
	else if (type == 2)
	{
		if (depth != 16 && depth != 24 && depth != 32)
		{
			ourLastError = QC_IMAGE_CORRUPT;
			return nullptr;
		}
	}
	else if (!runLengthFlag)
	{
		ourLastError = QC_IMAGE_UNSUPPORTED;
		return nullptr;
	}
	// Only run-length types can still fail here, since the branches above have already tested the
	// others.
	if (depth != 8 && depth != 16 && depth != 24 && depth != 32)
	{
		ourLastError = QC_IMAGE_INTERNAL;
		return nullptr;
	}

	u64 dataStart = u64(HEADER_SIZE) + idLength;
	// Entry sizes round up to whole bytes: 256 entries of 15 bits take 256 * 2 = 512 bytes.
	if (type == 1 || type == 9)
		dataStart += u64(mapLength) * ((mapEntryBits + 7) / 8);
	if (!reader.Seek(dataStart))
	{
		ourLastError = QC_IMAGE_CORRUPT;
		return nullptr;
	}
	// The data must be able to fill the image before the image is sized: all
	// of it uncompressed, or one packet per 128 pixels at least.
	u32 pixelBytes = depth / 8;
	u64 pixels = u64(width) * u64(height);
	u64 imageBytes = pixels * pixelBytes;
	// For 300 run-length pixels of 24 bits this gives 3 packets of 1 + 3 bytes, so at least 12
	// bytes must remain.
	u64 needed = runLengthFlag ? (pixels + MAX_PACKET_PIXELS - 1) / MAX_PACKET_PIXELS * (1 + pixelBytes) : imageBytes;
	if (reader.GetRemaining() < needed)
	{
		ourLastError = QC_IMAGE_CORRUPT;
		return nullptr;
	}
	QC_Image* image = QC_Image::Create(depth, width, height);
	if (!image)
	{
		ourLastError = QC_IMAGE_INTERNAL;
		return nullptr;
	}
	bool readFlag = runLengthFlag ? PrivDecodeRunLength(reader, image->myData, imageBytes, pixelBytes)
								  : reader.ReadBytes(image->myData, u32(imageBytes));
	if (!readFlag)
	{
		QC_Image::Delete(image);
		ourLastError = QC_IMAGE_CORRUPT;
		return nullptr;
	}
	image->SwapRedBlue();
	// With bit 5 clear the file starts with the bottom row, so the rows are turned over.
	if (!(descriptor & 0x20))
		image->FlipVertical();
	if (descriptor & 0x10)
		image->MirrorHorizontal();
	ourLastError = QC_IMAGE_OK;
	return image;
}
