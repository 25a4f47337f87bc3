/*
 * Writes an image as a one-level DDS file: option words become a format, the folder is made, the
 * pixels are encoded into a new buffer, and a header built from the encoded size is written
 * together with them. Save takes the caller's image and Convert loads one through the image
 * factory; both end in PrivWrite, which sets the thread's code on each way out. Encoding changes
 * only a clone, so the source image can be used again afterwards.
 */
#include "QC_DDSSaver.h"

#include "QC_Ascii.h"
#include "QC_ByteReader.h"
#include "QC_DDSFormat.h"
#include "QC_Debug.h"
#include "QC_Image.h"
#include "QC_ImageError.h"
#include "QC_ImageFactory.h"
#include "QC_ImageFile.h"
#include "QC_Memory.h"
#include "QF_File.h"

#include <squish.h>

#include <cstring>

thread_local s32 QC_DDSSaver::ourLastError = QC_IMAGE_OK;

namespace
{
	using namespace QC_DDSFormat;

	enum Format
	{
		FORMAT_NONE,
		FORMAT_A8,
		FORMAT_X1R5G5B5,
		FORMAT_DXT1,
		FORMAT_DXT3,
		FORMAT_DXT5,
	};

	bool PrivSameWord(const char* aWord, std::size_t aLength, const char* aName)
	{
		// The word is not null-terminated, so the lengths are compared first. This also rules out
		// prefixes: "dxt1" does not match "dxt1c" and counts as unknown.
		return std::strlen(aName) == aLength && QC_CompareNoCaseN(aWord, aName, u32(aLength)) == 0;
	}

	// The format the options ask for; FORMAT_NONE for an unknown word.
	Format PrivParseOptions(const char* aOptions)
	{
		// Stands when no word names a format, as with "-32" alone. Of several format words the
		// last one wins.
		Format format = FORMAT_DXT3;
		const char* at = aOptions;
		while (*at)
		{
			while (QC_IsSpaceOrTab(*at))
				++at;
			const char* word = at;
			while (*at && !QC_IsSpaceOrTab(*at))
				++at;
			// Blanks at the end of the text leave an empty word, which ends the loop instead of
			// being reported as unknown.
			std::size_t length = std::size_t(at - word);
			if (!length)
				break;
			if (PrivSameWord(word, length, "-a8"))
				format = FORMAT_A8;
			else if (PrivSameWord(word, length, "-u555"))
				format = FORMAT_X1R5G5B5;
			else if (PrivSameWord(word, length, "dxt1c") || PrivSameWord(word, length, "-dxt1c"))
				format = FORMAT_DXT1;
			else if (PrivSameWord(word, length, "dxt3") || PrivSameWord(word, length, "-dxt3"))
				format = FORMAT_DXT3;
			else if (PrivSameWord(word, length, "dxt5") || PrivSameWord(word, length, "-dxt5"))
				format = FORMAT_DXT5;
			else if (!PrivSameWord(word, length, "-24") && !PrivSameWord(word, length, "-32"))
			{
				QC_ERROR("Unknown DDS option '%.*s'", int(length), word);
				return FORMAT_NONE;
			}
		}
		return format;
	}

	// The header of one level of aFormat; aDataSize is the level's byte size.
	void PrivBuildHeader(u8* aHeader, Format aFormat, s32 aWidth, s32 aHeight, u32 aDataSize)
	{
		std::memset(aHeader, 0, FILE_HEADER_SIZE);
		std::memcpy(aHeader, "DDS ", 4);
		QC_StoreU32LE(aHeader + 4, HEADER_SIZE);
		bool compressedFlag = aFormat == FORMAT_DXT1 || aFormat == FORMAT_DXT3 || aFormat == FORMAT_DXT5;
		// Offset 20 holds either a byte size or a row pitch, and this flag tells readers which;
		// QC_DDSLoader accepts only the byte-size form.
		u32 flags = FLAG_CAPS | FLAG_HEIGHT | FLAG_WIDTH | FLAG_PIXEL_FORMAT | (compressedFlag ? FLAG_LINEAR_SIZE : FLAG_PITCH);
		QC_StoreU32LE(aHeader + OFFSET_FLAGS, flags);
		QC_StoreU32LE(aHeader + OFFSET_HEIGHT, u32(aHeight));
		QC_StoreU32LE(aHeader + OFFSET_WIDTH, u32(aWidth));
		QC_StoreU32LE(aHeader + OFFSET_PIXEL_FORMAT, PIXEL_FORMAT_SIZE);
		QC_StoreU32LE(aHeader + OFFSET_CAPS, CAPS_TEXTURE);
		switch (aFormat)
		{
		case FORMAT_A8:
			QC_StoreU32LE(aHeader + OFFSET_PITCH_OR_SIZE, u32(aWidth));
			QC_StoreU32LE(aHeader + OFFSET_PIXEL_FLAGS, PIXEL_ALPHA);
			QC_StoreU32LE(aHeader + OFFSET_BIT_COUNT, 8);
			// The masks lie in the order red, green, blue, alpha, four bytes each, so 12 bytes in
			// is the alpha mask.
			QC_StoreU32LE(aHeader + OFFSET_MASKS + 12, 0xFF);
			break;
		case FORMAT_X1R5G5B5:
			QC_StoreU32LE(aHeader + OFFSET_PITCH_OR_SIZE, u32(aWidth) * 2);
			QC_StoreU32LE(aHeader + OFFSET_PIXEL_FLAGS, PIXEL_RGB);
			QC_StoreU32LE(aHeader + OFFSET_BIT_COUNT, 16);
			// Five bits each for red (10 to 14), green (5 to 9) and blue (0 to 4); bit 15 belongs
			// to no mask.
			QC_StoreU32LE(aHeader + OFFSET_MASKS, 0x7C00);
			QC_StoreU32LE(aHeader + OFFSET_MASKS + 4, 0x03E0);
			QC_StoreU32LE(aHeader + OFFSET_MASKS + 8, 0x001F);
			break;
		default:
			QC_StoreU32LE(aHeader + OFFSET_PITCH_OR_SIZE, aDataSize);
			QC_StoreU32LE(aHeader + OFFSET_PIXEL_FLAGS, PIXEL_FOURCC);
			std::memcpy(aHeader + OFFSET_FOURCC, aFormat == FORMAT_DXT1 ? "DXT1" : aFormat == FORMAT_DXT3 ? "DXT3" : "DXT5", 4);
			break;
		}
	}

	// The level's bytes in a new buffer (QC_Free), from a copy of the image
	// at the depth the format stores; null when the copy cannot be made.
	u8* PrivEncode(const QC_Image* anImage, Format aFormat, u32& aSizeOut)
	{
		u32 bits = aFormat == FORMAT_A8 ? 8 : aFormat == FORMAT_X1R5G5B5 ? 16 : 32;
		QC_Image* copy = QC_Image::Clone(anImage);
		if (!copy || !copy->ConvertTo(bits))
		{
			QC_Image::Delete(copy);
			return nullptr;
		}
		u8* data = nullptr;
		if (aFormat == FORMAT_A8 || aFormat == FORMAT_X1R5G5B5)
		{
			// 16-bit pixels are stored little-endian in the file.
			if (aFormat == FORMAT_X1R5G5B5)
				copy->SwapRedBlue();
			aSizeOut = u32(copy->mySize);
			data = copy->myData;
			// The buffer now belongs to the caller. Clearing the pointer keeps the Delete below
			// from releasing it as well.
			copy->myData = nullptr;
		}
		else
		{
			// libsquish takes R, G, B, A; an opaque DXT1 ignores the alpha.
			s32 pixels = copy->myWidth * copy->myHeight;
			for (s32 i = 0; i < pixels; ++i)
			{
				u8* pixel = copy->myData + i * 4;
				// Alpha is read first because the shift overwrites its byte: A, R, G, B of 80, 10,
				// 20, 30 becomes 10, 20, 30, 80, or 10, 20, 30, 255 for DXT1.
				u8 alpha = aFormat == FORMAT_DXT1 ? 255 : pixel[0];
				pixel[0] = pixel[1];
				pixel[1] = pixel[2];
				pixel[2] = pixel[3];
				pixel[3] = alpha;
			}
			int flags = aFormat == FORMAT_DXT1 ? squish::kDxt1 : aFormat == FORMAT_DXT3 ? squish::kDxt3 : squish::kDxt5;
			// libsquish rounds partial blocks up, so a 10 x 10 DXT5 level takes 3 * 3 * 16 = 144
			// bytes.
			aSizeOut = u32(squish::GetStorageRequirements(copy->myWidth, copy->myHeight, flags));
			// At least one byte is requested, so an image without pixels does not depend on the
			// result of a zero-byte request; PrivWrite takes null as a failed conversion.
			data = static_cast<u8*>(QC_Malloc(aSizeOut ? aSizeOut : 1));
			if (aSizeOut)
				squish::CompressImage(copy->myData, copy->myWidth, copy->myHeight, data, flags | squish::kColourClusterFit);
		}
		QC_Image::Delete(copy);
		return data;
	}
}

const char* const* QC_DDSSaver::GetExtensions(s32& aCountOut) const
{
	static const char* const ourExtensions[] = {"DDS"};
	aCountOut = 1;
	return ourExtensions;
}

s32 QC_DDSSaver::GetLastError() const
{
	return ourLastError;
}

const char* QC_DDSSaver::GetDefaultOptions(u32 aBitsPerPixel)
{
	switch (aBitsPerPixel)
	{
	case 8:
		return "-a8";
	case 16:
		return "-u555";
	// The depth word changes nothing in PrivParseOptions; the second word picks the format.
	case 24:
		return "-24 dxt1c";
	case 32:
		return "-32 dxt5";
	default:
		return "-32 dxt3";
	}
}

bool QC_DDSSaver::Save(const char* aPath, QC_Image* anImage, const char* aOptions)
{
	if (!anImage)
	{
		ourLastError = QC_IMAGE_INTERNAL;
		return false;
	}
	// Only null options bring in the default for the depth; a text without a format word gives
	// DXT3 at every depth.
	return PrivWrite(aPath, anImage, aOptions ? aOptions : GetDefaultOptions(anImage->myBitsPerPixel));
}

bool QC_DDSSaver::Convert(const char* anOutputPath, const char* anInputPath, const char* aOptions)
{
	QC_ImageFactory* factory = QC_ImageFactory::GetInstance();
	QC_Image* image = factory ? QC_ImageFactory::Load(factory, anInputPath, -1, -1, -1) : nullptr;
	if (!image)
	{
		QC_ERROR("Failed to read %s for DDS file creation", anInputPath ? anInputPath : "");
		// The loader's code is copied, so this class's GetLastError also explains a failed read.
		// Without a factory there is no such code to take.
		ourLastError = factory ? QC_ImageFactory::GetLastError() : QC_IMAGE_INTERNAL;
		return false;
	}
	bool writtenFlag = PrivWrite(anOutputPath, image, aOptions ? aOptions : "-dxt3");
	QC_Image::Delete(image);
	return writtenFlag;
}

bool QC_DDSSaver::PrivWrite(const char* aPath, const QC_Image* anImage, const char* aOptions)
{
	// Options are checked before anything touches the disk, so an unknown word creates no folder
	// and no file.
	Format format = PrivParseOptions(aOptions);
	if (format == FORMAT_NONE)
	{
		ourLastError = QC_IMAGE_UNSUPPORTED;
		return false;
	}
	if (!aPath || !QF_File::CreateFolderOf(aPath))
	{
		QC_ERROR("Failed to create directory for file %s", aPath ? aPath : "");
		ourLastError = QC_IMAGE_FILE_NOT_FOUND;
		return false;
	}
	u32 size = 0;
	u8* data = PrivEncode(anImage, format, size);
	if (!data)
	{
		QC_ERROR("Failed to convert image %s for DDS file creation", aPath);
		ourLastError = QC_IMAGE_INTERNAL;
		return false;
	}
	u8 header[FILE_HEADER_SIZE];
	// The header comes after encoding because the compressed formats store the encoded size in it.
	PrivBuildHeader(header, format, anImage->myWidth, anImage->myHeight, size);
	const QC_ImageFilePart parts[] = {{header, FILE_HEADER_SIZE}, {data, size}};
	bool writtenFlag = QC_ImageWriteFile(aPath, parts, 2);
	// Released before the result is looked at, so the failure path below does not leak the buffer.
	QC_Free(data);
	if (!writtenFlag)
	{
		QC_ERROR("Failed to write DDS file %s", aPath);
		ourLastError = QC_IMAGE_FILE_NOT_FOUND;
		return false;
	}
	ourLastError = QC_IMAGE_OK;
	return true;
}
