// QC_PSDLoader: reads the merged image of an Adobe Photoshop file (8-bit RGB
// with 3 or 4 channels, raw or PackBits) into a 24 or 32-bit image.
// Big-endian fields:
//
//   offset | size | field
//   -------+------+--------------------------------------------------
//      0   |  4   | signature "8BPS"
//      4   |  2   | version (not checked)
//      6   |  6   | reserved
//     12   |  2   | channels (3 or 4)
//     14   |  4   | height
//     18   |  4   | width
//     22   |  2   | depth (8)
//     24   |  2   | colour mode (3 = RGB)
//     26   |  ... | three sections, each a 4-byte length and its bytes
//          |      | (colour-mode data, image resources, layers), skipped
//      .   |  2   | compression: 0 raw, anything else PackBits
//      .   |  ... | PackBits: channels x height 2-byte row byte counts,
//          |      | then the packed data; planes follow each other. The
//          |      | data is decoded until the counts' sum is used: packets
//          |      | may run across rows and planes
//
// PackBits header byte n: n >= 0 copies the next n + 1 bytes, -127 <= n < 0
// repeats the next byte 1 - n times, and -128 is a no-op (the standard
// reading). Data that ends early leaves the rest of the pixels zero.
//
// Error codes (per thread): 1 file missing; 2 25 bytes or less, a wrong
// signature, sections or data that the file does not hold; 3 another mode,
// depth or channel count; 6 the image cannot be made.
#pragma once

#include "QC_IImageLoader.h"

class QC_PSDLoader : public QC_IImageLoader
{
public:
	const char* const* GetExtensions(s32& aCountOut) const override;
	[[nodiscard]] QC_Image* Load(const char* aPath, s32 aBitsPerPixel, s32 aWidth, s32 aHeight, s32 aReserved0,
		s32 aReserved1, s32 aReserved2, s32 aReserved3) override;
	s32 GetLastError() const override;

private:
	static thread_local s32 ourLastError;
};
