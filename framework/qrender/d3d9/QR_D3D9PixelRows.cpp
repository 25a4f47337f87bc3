/*
 * Copies texture data into memory whose rows may be padded to a pitch. The source is tightly
 * packed in both functions, so a matching pitch allows a single copy and any other goes row by
 * row. The returned sizes leave out the padding.
 */
#include "QR_D3D9PixelRows.h"

#include "QR_D3D9DeviceChoice.h"

#include <cstring>

s32 QR_D3D9PixelRows::ConvertPixelRows(void* aDestination, const u32* aSource, s32 aFormat, s32 aWidth,
	s32 aHeight, s32 aPitch)
{
	u8* rowStart = static_cast<u8*>(aDestination);
	if (aFormat == QR_D3D9FMT_A8R8G8B8 || aFormat == QR_D3D9FMT_X8R8G8B8)
	{
		const size_t rowBytes = size_t(aWidth) * 4;
		if (size_t(aPitch) == rowBytes)
			std::memcpy(rowStart, aSource, rowBytes * size_t(aHeight));
		else
			for (s32 y = 0; y < aHeight; ++y)
				std::memcpy(rowStart + size_t(y) * size_t(aPitch), aSource + size_t(y) * size_t(aWidth), rowBytes);
		return aWidth * aHeight * 4;
	}
	// The packer is picked once, before the pixel loop; an unsupported format returns before
	// anything is written.
	u16 (*pack)(u32) = nullptr;
	switch (aFormat)
	{
	case QR_D3D9FMT_R5G6B5:
		// Keeps the top 5, 6 and 5 bits: 0x00FF8040 gives 31, 32 and 8, packed as 0xFC08.
		pack = [](u32 p) { return u16(((p >> 19) & 0x1f) << 11 | ((p >> 10) & 0x3f) << 5 | ((p >> 3) & 0x1f)); };
		break;
	case QR_D3D9FMT_X1R5G5B5:
	case QR_D3D9FMT_A1R5G5B5:
		pack = [](u32 p) {
			// Alpha shrinks to its top bit, so 128 and above give 1; the X1 format gets that bit
			// too.
			return u16((p >> 31) << 15 | ((p >> 19) & 0x1f) << 10 | ((p >> 11) & 0x1f) << 5 | ((p >> 3) & 0x1f));
		};
		break;
	case QR_D3D9FMT_A4R4G4B4:
		pack = [](u32 p) {
			return u16((p >> 28) << 12 | ((p >> 20) & 0xf) << 8 | ((p >> 12) & 0xf) << 4 | ((p >> 4) & 0xf));
		};
		break;
	default:
		return 0;
	}
	for (s32 y = 0; y < aHeight; ++y)
	{
		u8* row = rowStart + size_t(y) * size_t(aPitch);
		const u32* source = aSource + size_t(y) * size_t(aWidth);
		for (s32 x = 0; x < aWidth; ++x)
		{
			const u16 value = pack(source[x]);
			std::memcpy(row + 2 * size_t(x), &value, 2);
		}
	}
	return aWidth * aHeight * 2;
}

s32 QR_D3D9PixelRows::CopyCompressedLevel(void* aDestination, s32 aPitch, const void* aSource, s32 aFormat,
	s32 aWidth, s32 aHeight)
{
	s32 blockBytes = 0;
	if (aFormat == QR_D3D9FMT_DXT1)
		blockBytes = 8;
	else if (aFormat == QR_D3D9FMT_DXT3 || aFormat == QR_D3D9FMT_DXT5)
		blockBytes = 16;
	// Partial blocks round up: a DXT1 level 5 pixels wide needs 2 blocks, 16 bytes, and a 1 x 1
	// level still takes one block.
	const s32 rowBytes = (aWidth + 3) / 4 * blockBytes;
	// With a smaller pitch each block row would overwrite the end of the one before.
	if (blockBytes == 0 || aPitch < rowBytes)
		return 0;
	const s32 blockRows = (aHeight + 3) / 4;
	u8* destination = static_cast<u8*>(aDestination);
	const u8* source = static_cast<const u8*>(aSource);
	if (aPitch == rowBytes)
		std::memcpy(destination, source, size_t(rowBytes) * size_t(blockRows));
	else
		for (s32 row = 0; row < blockRows; ++row)
			std::memcpy(destination + size_t(row) * size_t(aPitch), source + size_t(row) * size_t(rowBytes),
				size_t(rowBytes));
	return rowBytes * blockRows;
}
