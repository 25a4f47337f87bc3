// Pixel copies of the type-1 renderer's texture uploads: 32-bit rows into
// a device format at the locked pitch, and whole block-compressed levels.
// Formats use the Direct3D 9 numbering (QR_D3D9DeviceChoice.h).
#pragma once

#include "QC_Types.h"

class QR_D3D9PixelRows
{
public:
	// Writes aHeight rows of aWidth source pixels (32-bit B, G, R, A bytes,
	// rows packed) at aPitch bytes per destination row, converted to
	// aFormat: A8R8G8B8 and X8R8G8B8 copied (one copy when the pitch is
	// aWidth x 4), R5G6B5, X1R5G5B5, A1R5G5B5 and A4R4G4B4 packed into 16
	// bits from the high bits of each channel. Answers the pixel bytes
	// written (w x h x 4 or w x h x 2); 0, writing nothing, for any other
	// format.
	static s32 ConvertPixelRows(void* aDestination, const u32* aSource, s32 aFormat, s32 aWidth, s32 aHeight,
		s32 aPitch);

	// Copies a whole level of DXT1, DXT3 or DXT5 data (blocks of 4 x 4
	// pixels: 8 bytes for DXT1, 16 for the others, block rows packed in
	// aSource) into a destination of aPitch bytes per block row, one copy
	// when the pitch is the packed one. Answers the bytes copied; 0 for any
	// other format or a pitch below a block row.
	static s32 CopyCompressedLevel(void* aDestination, s32 aPitch, const void* aSource, s32 aFormat, s32 aWidth,
		s32 aHeight);
};
