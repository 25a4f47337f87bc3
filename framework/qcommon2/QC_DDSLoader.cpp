/*
 * Checks the header of a compressed file, makes sure the data covers the blocks to be read, and
 * expands them into a zeroed 32-bit image. Colour is decoded first and fills all four channels;
 * for 16-byte blocks an alpha pass then overwrites the fourth. Texels stay in R, G, B, A order
 * until one reordering at the end. Every way out of Load sets the calling thread's code, which
 * stays until that thread's next Load.
 */
#include "QC_DDSLoader.h"

#include "QC_ByteReader.h"
#include "QC_DDSFormat.h"
#include "QC_Debug.h"
#include "QC_Image.h"
#include "QC_ImageError.h"
#include "QF_File.h"

#include <cstring>

thread_local s32 QC_DDSLoader::ourLastError = QC_IMAGE_OK;

namespace
{
	using namespace QC_DDSFormat;

	enum Kind
	{
		KIND_DXT1,
		KIND_DXT3,
		KIND_DXT5,
	};

	void PrivExpand565(u32 aColour, s32* aRgb)
	{
		s32 r = s32((aColour >> 11) & 31);
		s32 g = s32((aColour >> 5) & 63);
		s32 b = s32(aColour & 31);
		// The top bits are repeated at the bottom so that the full range is reached: 31 gives 248
		// + 7 = 255, and 16 gives 128 + 4 = 132.
		aRgb[0] = r * 8 + r / 4;
		aRgb[1] = g * 4 + g / 16;
		aRgb[2] = b * 8 + b / 4;
	}

	// The 16 texels of a colour block as R, G, B, A.
	void PrivDecodeColour(const u8* aBlock, bool aDxt1Flag, u8 (*aTexels)[4])
	{
		u32 c0 = QC_LoadU16LE(aBlock);
		u32 c1 = QC_LoadU16LE(aBlock + 2);
		s32 colours[4][4];
		PrivExpand565(c0, colours[0]);
		PrivExpand565(c1, colours[1]);
		colours[0][3] = colours[1][3] = colours[2][3] = colours[3][3] = 255;
		for (s32 c = 0; c < 3; ++c)
		{
			// The order of c0 and c1 selects a mode only in DXT1; the colour half of DXT3 and DXT5
			// has four opaque colours in either order.
			if (!aDxt1Flag || c0 > c1)
			{
				colours[2][c] = (2 * colours[0][c] + colours[1][c]) / 3;
				colours[3][c] = (colours[0][c] + 2 * colours[1][c]) / 3;
			}
			else
			{
				colours[2][c] = (colours[0][c] + colours[1][c]) / 2;
				colours[3][c] = 0;
			}
		}
		if (aDxt1Flag && c0 <= c1)
			colours[3][3] = 0;
		u32 indices = QC_LoadU32LE(aBlock + 4);
		for (s32 k = 0; k < 16; ++k)
		{
			const s32* colour = colours[(indices >> (2 * k)) & 3];
			for (s32 c = 0; c < 4; ++c)
				aTexels[k][c] = u8(colour[c]);
		}
	}

	void PrivDecodeExplicitAlpha(const u8* aBlock, u8 (*aTexels)[4])
	{
		for (s32 k = 0; k < 16; ++k)
		{
			// The low half of a byte comes first: texel 0 is bits 0 to 3 of byte 0, texel 1 bits 4
			// to 7. The factor 17 maps 15 to 255.
			u32 nibble = (aBlock[k / 2] >> ((k % 2) * 4)) & 15;
			aTexels[k][3] = u8(nibble * 17);
		}
	}

	void PrivDecodeInterpolatedAlpha(const u8* aBlock, u8 (*aTexels)[4])
	{
		s32 a0 = aBlock[0];
		s32 a1 = aBlock[1];
		// Slots 6 and 7 are preset for the six-value mode; the eight-value loop overwrites both.
		s32 values[8] = {a0, a1, 0, 0, 0, 0, 0, 255};
		if (a0 > a1)
		{
			// The difference is negative here, so values fall from a0: 200 and 60 give 180 at k =
			// 1 and 80 at k = 6.
			for (s32 k = 1; k <= 6; ++k)
				values[k + 1] = a0 + (a1 - a0) * k / 7;
		}
		else
		{
			for (s32 k = 1; k <= 4; ++k)
				values[k + 1] = a0 + (a1 - a0) * k / 5;
		}
		u64 indices = 0;
		for (s32 i = 0; i < 6; ++i)
			indices |= u64(aBlock[2 + i]) << (8 * i);
		for (s32 k = 0; k < 16; ++k)
			aTexels[k][3] = u8(values[(indices >> (3 * k)) & 7]);
	}
}

const char* const* QC_DDSLoader::GetExtensions(s32& aCountOut) const
{
	static const char* const ourExtensions[] = {"DDS"};
	aCountOut = 1;
	return ourExtensions;
}

s32 QC_DDSLoader::GetLastError() const
{
	return ourLastError;
}

// The requested depth and size are ignored; the result is 32-bit at the file's own size.
QC_Image* QC_DDSLoader::Load(const char* aPath, s32, s32, s32, s32, s32, s32, s32)
{
	QF_File file;
	if (!aPath || !file.Open(aPath, QF_File::MODE_READ))
	{
		ourLastError = QC_IMAGE_FILE_NOT_FOUND;
		return nullptr;
	}
	QC_ByteReader reader(file.GetData(), file.GetSize());
	u8 header[FILE_HEADER_SIZE];
	if (!reader.ReadBytes(header, FILE_HEADER_SIZE))
	{
		QC_ERROR("Bad DDS header");
		ourLastError = QC_IMAGE_CORRUPT;
		return nullptr;
	}
	// The linear-size flag is demanded too, so a compressed file that declares a row pitch instead
	// is refused as unsupported.
	const u32 requiredFlags = FLAG_CAPS | FLAG_HEIGHT | FLAG_WIDTH | FLAG_PIXEL_FORMAT | FLAG_LINEAR_SIZE;
	u32 flags = QC_LoadU32LE(header + OFFSET_FLAGS);
	u32 pixelFlags = QC_LoadU32LE(header + OFFSET_PIXEL_FLAGS);
	u32 caps = QC_LoadU32LE(header + OFFSET_CAPS);
	const u8* fourCC = header + OFFSET_FOURCC;
	Kind kind = KIND_DXT1;
	bool knownFlag = true;
	if (std::memcmp(fourCC, "DXT1", 4) == 0)
		kind = KIND_DXT1;
	else if (std::memcmp(fourCC, "DXT3", 4) == 0)
		kind = KIND_DXT3;
	else if (std::memcmp(fourCC, "DXT5", 4) == 0)
		kind = KIND_DXT5;
	else
		knownFlag = false;
	if ((flags & requiredFlags) != requiredFlags || !(pixelFlags & PIXEL_FOURCC) || !(caps & CAPS_TEXTURE) ||
		!knownFlag)
	{
		QC_ERROR("Unsupported DDS format");
		ourLastError = QC_IMAGE_UNSUPPORTED;
		return nullptr;
	}

	// Blocks are stored ceil(width / 4) a row; the whole ones are decoded,
	// and the data must hold them before the image is sized.
	u32 height = QC_LoadU32LE(header + OFFSET_HEIGHT);
	u32 width = QC_LoadU32LE(header + OFFSET_WIDTH);
	u64 blocksAcross = width / 4;
	u64 blocksDown = height / 4;
	u64 blocksPerRow = (u64(width) + 3) / 4;
	u64 blockBytes = kind == KIND_DXT1 ? 8 : 16;
	// The last row counts only its whole blocks. A 10 x 10 DXT5 image stores 3 blocks a row but
	// needs ((2 - 1) * 3 + 2) * 16 = 80 bytes. In 64 bits this cannot overflow, even for the
	// largest 32-bit sides.
	u64 needed = blocksAcross && blocksDown ? ((blocksDown - 1) * blocksPerRow + blocksAcross) * blockBytes : 0;
	if (reader.GetRemaining() < needed)
	{
		QC_ERROR("Bad DDS header");
		ourLastError = QC_IMAGE_CORRUPT;
		return nullptr;
	}
	// The sides are compared while unsigned, before the casts, so a huge value cannot turn into a
	// negative size.
	QC_Image* image = width <= u32(QC_Image::MAX_SIDE) && height <= u32(QC_Image::MAX_SIDE)
		? QC_Image::Create(32, s32(width), s32(height))
		: nullptr;
	if (!image)
	{
		ourLastError = QC_IMAGE_INTERNAL;
		return nullptr;
	}
	if (image->mySize > 0)
		std::memset(image->myData, 0, std::size_t(image->mySize));
	const u8* data = reader.GetCurrent();
	for (u64 by = 0; by < blocksDown; ++by)
	{
		for (u64 bx = 0; bx < blocksAcross; ++bx)
		{
			const u8* block = data + (by * blocksPerRow + bx) * blockBytes;
			u8 texels[16][4];
			if (kind == KIND_DXT1)
			{
				PrivDecodeColour(block, true, texels);
			}
			else
			{
				// Colour must come before alpha, because it writes 255 into the channel that the
				// alpha pass fills.
				PrivDecodeColour(block + 8, false, texels);
				if (kind == KIND_DXT3)
					PrivDecodeExplicitAlpha(block, texels);
				else
					PrivDecodeInterpolatedAlpha(block, texels);
			}
			for (s32 k = 0; k < 16; ++k)
			{
				u64 x = bx * 4 + u64(k % 4);
				u64 y = by * 4 + u64(k / 4);
				std::memcpy(image->myData + (y * width + x) * 4, texels[k], 4);
			}
		}
	}
	image->MoveAlphaFirst();
	ourLastError = QC_IMAGE_OK;
	return image;
}
