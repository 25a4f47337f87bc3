// QR_DdsFile: opening, header checks and the level walk of ".dds" files.
#include "QR_DdsFile.h"

#include "QC_ByteReader.h"
#include "QC_DDSFormat.h"
#include "QC_Debug.h"
#include "QC_Str.h"
#include "QF_File.h"
#include "QR_Texture.h"

#include <cstring>

namespace
{
	using namespace QC_DDSFormat;

	// Without this bit in the header flags the mip-map count field is ignored.
	constexpr u32 FLAG_MIPMAP_COUNT = 0x20000;
	// Counted from the start of the file, the four magic bytes included.
	constexpr u32 OFFSET_MIPMAP_COUNT = 28;
	constexpr u32 PIXEL_BUMP_DUDV = 0x80000;

	// 4 times a power of two: halving while above 4 ends at exactly 4.
	bool PrivReducesToFour(u32 aSide)
	{
		// Clearing the lowest set bit leaves 0 only for a power of two: 64 & 63 is 0, but 12 & 11
		// is 8. The lower bound also keeps out 0, which would pass the bit test.
		return aSide >= 4 && (aSide & (aSide - 1)) == 0;
	}

	// Unknown formats count as block formats, so their level walk stops at sides of 4 like the
	// compressed ones.
	bool PrivIsBlockFormat(s32 aFormat)
	{
		return aFormat == QR_DDS_DXT1 || aFormat == QR_DDS_DXT3 || aFormat == QR_DDS_DXT5 || aFormat == QR_DDS_UNKNOWN;
	}

	// Needs a full file header at aHeader. The order of the tests decides: the FourCC is looked at
	// only when the flags are not exactly the bump value and lack the RGB bit.
	void PrivReadFormat(const u8* aHeader, QR_DdsHeader& aHeaderOut)
	{
		const u32 pixelFlags = QC_LoadU32LE(aHeader + OFFSET_PIXEL_FLAGS);
		const u32 bits = QC_LoadU32LE(aHeader + OFFSET_BIT_COUNT);
		const u8* fourCC = aHeader + OFFSET_FOURCC;
		aHeaderOut.myBitCount = s32(bits);
		aHeaderOut.myFormat = QR_DDS_UNKNOWN;
		aHeaderOut.myAlphaFlag = false;
		if (pixelFlags == PIXEL_BUMP_DUDV)
			aHeaderOut.myFormat = QR_DDS_V8U8;
		else if (pixelFlags & PIXEL_RGB)
		{
			if (bits == 16)
			{
				const u32 red = QC_LoadU32LE(aHeader + OFFSET_MASKS);
				const u32 green = QC_LoadU32LE(aHeader + OFFSET_MASKS + 4);
				const u32 blue = QC_LoadU32LE(aHeader + OFFSET_MASKS + 8);
				if (red == 0xF800 && green == 0x07E0 && blue == 0x001F)
					aHeaderOut.myFormat = QR_DDS_R5G6B5;
				else if (red == 0x7C00 && green == 0x03E0 && blue == 0x001F)
					aHeaderOut.myFormat = QR_DDS_A1R5G5B5;
				else if (red == 0x0F00 && green == 0x00F0 && blue == 0x000F)
					aHeaderOut.myFormat = QR_DDS_A4R4G4B4;
				// For 16 bits the masks decide about alpha, not the alpha-pixels flag; unmatched
				// masks leave the format unknown and without alpha.
				aHeaderOut.myAlphaFlag =
					aHeaderOut.myFormat == QR_DDS_A1R5G5B5 || aHeaderOut.myFormat == QR_DDS_A4R4G4B4;
			}
			else
			{
				aHeaderOut.myAlphaFlag = (pixelFlags & PIXEL_ALPHA_PIXELS) != 0;
				aHeaderOut.myFormat = aHeaderOut.myAlphaFlag ? QR_DDS_A8R8G8B8 : QR_DDS_R8G8B8;
			}
		}
		else if (std::memcmp(fourCC, "DXT1", 4) == 0)
		{
			aHeaderOut.myFormat = QR_DDS_DXT1;
			aHeaderOut.myAlphaFlag = (pixelFlags & PIXEL_ALPHA_PIXELS) != 0;
		}
		else if (std::memcmp(fourCC, "DXT3", 4) == 0 || std::memcmp(fourCC, "DXT5", 4) == 0)
		{
			// The last character alone tells the two apart, since the test above let only these
			// codes through.
			aHeaderOut.myFormat = fourCC[3] == '3' ? QR_DDS_DXT3 : QR_DDS_DXT5;
			aHeaderOut.myAlphaFlag = true;
		}
	}
}

// The result may point to aLocal or to the thread's file, so the caller must keep aLocal alive
// while using it and must not delete the result.
QF_File* QR_DdsFile::Open(const char* aName, QF_File& aLocal)
{
	QC_Str<char> path(aName);
	path += ".dds";
	QF_File* current = QR_Texture::GetThreadFile();
	if (current && current->IsOpen() && QF_File::NamesEqual(current->GetName(), path))
	{
		// An earlier reader may have left the position anywhere in the file.
		current->Seek(0, 0);
		return current;
	}
	QF_File* file = current ? current : &aLocal;
	return file->Open(path, QF_File::MODE_READ) ? file : nullptr;
}

u64 QR_DdsFile::GetLevelBytes(const QR_DdsHeader& aHeader, s32 aWidth, s32 aHeight)
{
	// The sides go through u32 first so that a negative one cannot sign-extend. The cap of 2^40
	// pixels keeps the multiplication by 4 far from overflow, and ~0 then fails the size check in
	// ReadHeader.
	const u64 pixels = u64(u32(aWidth)) * u64(u32(aHeight));
	if (pixels > (u64(1) << 40))
		return ~u64(0);
	switch (aHeader.myFormat)
	{
	case QR_DDS_A8R8G8B8: return pixels * 4;
	case QR_DDS_R8G8B8: return pixels * (aHeader.myBitCount == 24 ? 3 : 4);
	case QR_DDS_R5G6B5:
	case QR_DDS_A1R5G5B5:
	case QR_DDS_A4R4G4B4:
	case QR_DDS_V8U8: return pixels * 2;
	// A 4 x 4 block takes 8 bytes: 16 / 2.
	case QR_DDS_DXT1: return pixels / 2;
	default: return pixels;
	}
}

void QR_DdsFile::NextLevelSize(const QR_DdsHeader& aHeader, s32& aWidth, s32& aHeight)
{
	// An 8 x 8 DXT1 level is followed by 4 x 4 and then by 4 x 4 again; an uncompressed 2 x 1
	// level is followed by 1 x 1. A side already below the smallest is left alone.
	const s32 smallest = PrivIsBlockFormat(aHeader.myFormat) ? 4 : 1;
	aWidth = aWidth / 2 >= smallest ? aWidth / 2 : (aWidth > smallest ? smallest : aWidth);
	aHeight = aHeight / 2 >= smallest ? aHeight / 2 : (aHeight > smallest ? smallest : aHeight);
}

bool QR_DdsFile::ReadHeader(const u8* aData, u32 aSize, const char* aName, QR_DdsHeader& aHeaderOut)
{
	// Cleared first, so a refused file leaves width, height and level count at 0, though format
	// and bit count may be set.
	aHeaderOut = QR_DdsHeader();
	QC_ByteReader reader(aData, aSize);
	const u8* header = reader.Take(FILE_HEADER_SIZE);
	if (!header || std::memcmp(header, "DDS ", 4) != 0)
	{
		QC_ERROR("DDS file %s refused: no DDS header", aName);
		return false;
	}
	const u32 width = QC_LoadU32LE(header + OFFSET_WIDTH);
	const u32 height = QC_LoadU32LE(header + OFFSET_HEIGHT);
	if (!PrivReducesToFour(width) || !PrivReducesToFour(height))
	{
		QC_ERROR("DDS file %s refused: its size %u x %u is not 4 times a power of two", aName, width, height);
		return false;
	}
	const u32 flags = QC_LoadU32LE(header + OFFSET_FLAGS);
	const u32 mipmapCount = QC_LoadU32LE(header + OFFSET_MIPMAP_COUNT);
	// A count of 0 is one level, as without the flag.
	const u64 levelCount = (flags & FLAG_MIPMAP_COUNT) && mipmapCount > 0 ? mipmapCount : 1;
	// Must come before the level walk, which needs the format to size the levels.
	PrivReadFormat(header, aHeaderOut);

	// Every level takes at least 2 bytes, so the walk ends within the file's
	// bytes before the count does when the count is a lie.
	const u64 available = reader.GetRemaining();
	u64 total = 0;
	// A side of 2^31 passes the power-of-two test but does not fit in s32; it is clamped for the
	// cast, and fitsFlag then keeps the loop from running.
	s32 levelWidth = s32(width > (1u << 30) ? (1u << 30) : width);
	s32 levelHeight = s32(height > (1u << 30) ? (1u << 30) : height);
	bool fitsFlag = width <= (1u << 30) && height <= (1u << 30);
	for (u64 level = 0; level < levelCount && fitsFlag; ++level)
	{
		const u64 bytes = GetLevelBytes(aHeaderOut, levelWidth, levelHeight);
		// total never exceeds available, so the subtraction cannot wrap, whereas adding ~0 to
		// total could. For 8 x 8 DXT1 with 3 levels the walk needs 32 + 8 + 8 = 48 bytes.
		fitsFlag = bytes <= available - total;
		total += fitsFlag ? bytes : 0;
		NextLevelSize(aHeaderOut, levelWidth, levelHeight);
	}
	if (!fitsFlag)
	{
		QC_ERROR("DDS file %s refused: %llu levels of %u x %u do not fit in its %llu bytes of data", aName,
			static_cast<unsigned long long>(levelCount), width, height, static_cast<unsigned long long>(available));
		return false;
	}
	if (aHeaderOut.myFormat == QR_DDS_UNKNOWN)
		QC_ERROR("Potentially unknown DDS format for texture %s, size guessed to be %llu", aName,
			static_cast<unsigned long long>(total));
	aHeaderOut.myWidth = s32(width);
	aHeaderOut.myHeight = s32(height);
	// The walk has shown that this many levels fit in a file of less than 4 GB at 2 bytes or more
	// apiece, so the cast keeps the value.
	aHeaderOut.myLevelCount = s32(levelCount);
	aHeaderOut.myDataBytes = total;
	return true;
}

QR_DdsLevels QR_DdsFile::PickLevels(const QR_DdsHeader& aHeader, s32 aQuality, s32 aFirstLevel, bool aKeepAllFlag,
	s32 aMaxSize)
{
	QR_DdsLevels levels;
	s32 width = aHeader.myWidth;
	s32 height = aHeader.myHeight;
	// With sides of 256, 9 levels, quality 1 and a maximum of 64, levels 0 and 1 are too large and
	// level 2 is the first kept, which leaves 7.
	for (s32 index = 0; index < aHeader.myLevelCount; ++index)
	{
		const bool lastFlag = index == aHeader.myLevelCount - 1;
		const bool wantedFlag = aFirstLevel != -1 ? index >= aFirstLevel : (aKeepAllFlag || index >= aQuality);
		const bool fitsFlag = width <= aMaxSize && height <= aMaxSize;
		if (lastFlag || (wantedFlag && fitsFlag))
		{
			levels.myFirst = index;
			levels.myCount = aHeader.myLevelCount - index;
			levels.myWidth = width;
			levels.myHeight = height;
			return levels;
		}
		NextLevelSize(aHeader, width, height);
	}
	// Reached only for a header without levels; the result is then all zeros.
	return levels;
}
