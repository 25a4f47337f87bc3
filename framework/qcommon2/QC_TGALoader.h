// QC_TGALoader: reads Truevision TGA files (types 1, 2, 3 and their
// run-length forms 9, 10, 11) into 8, 16, 24 or 32-bit images in the image
// order of QC_Image. Colour-mapped pixels stay as their indices; the palette
// is not kept. Header (18 bytes, little-endian):
//
//   offset | size | field
//   -------+------+----------------------------------------------------------
//      0   |  1   | image ID length (the ID follows the header)
//      1   |  1   | colour-map type
//      2   |  1   | image type
//      3   |  2   | first colour-map entry
//      5   |  2   | colour-map length (entries; they follow the ID)
//      7   |  1   | colour-map entry size (bits; stored in whole bytes)
//      8   |  2   | x origin
//     10   |  2   | y origin
//     12   |  2   | width
//     14   |  2   | height
//     16   |  1   | pixel depth (bits)
//     17   |  1   | descriptor: bit 4 right to left, bit 5 top row first,
//          |      | bits 0-3 alpha bits
//
// Pixels are B, G, R(, A); 16-bit pixels are little-endian 1-5-5-5 words.
// A run-length packet is a byte n: with bit 7 set, (n & 0x7F) + 1 copies of
// the one pixel that follows; otherwise n + 1 literal pixels.
//
// Error codes (QC_ImageError, per thread): 1 file missing; 2 too short,
// depth not fitting the type, or data ending before the image is full;
// 3 another image type; 6 the image cannot be made.
#pragma once

#include "QC_IImageLoader.h"

class QC_TGALoader : public QC_IImageLoader
{
public:
	const char* const* GetExtensions(s32& aCountOut) const override;
	[[nodiscard]] QC_Image* Load(const char* aPath, s32 aBitsPerPixel, s32 aWidth, s32 aHeight, s32 aReserved0,
		s32 aReserved1, s32 aReserved2, s32 aReserved3) override;
	s32 GetLastError() const override;

private:
	static thread_local s32 ourLastError;
};
