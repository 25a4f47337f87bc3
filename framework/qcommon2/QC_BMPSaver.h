// QC_BMPSaver: writes a 24-bit image as a Windows BMP file. It is not
// registered with the image factory; the save-game header builds its
// thumbnail with BuildFile. Layout (little-endian, 54-byte header):
//
//   offset | size | field                  | value
//   -------+------+------------------------+-----------------------------
//      0   |  2   | type                   | "BM"
//      2   |  4   | file size              | 54 + height x row size
//      6   |  4   | reserved               | 0
//     10   |  4   | offset of the pixels   | 54
//     14   |  4   | info header size       | 40
//     18   |  4   | width                  | image width
//     22   |  4   | height                 | image height (positive)
//     26   |  2   | planes                 | 1
//     28   |  2   | bits per pixel         | 24
//     30   | 24   | compression, image size, resolutions, colours | 0
//
// Row size is width x 3 rounded up to a multiple of 4. The image's first row
// is written first (a reader shows it as the bottom row: a caller that wants
// an upright picture flips the image before), each pixel as B, G, R, the row
// padded with zero bytes.
//
// Error codes (per thread): 3 an image that is not 24-bit; 6 the file
// cannot be built; 1 the file cannot be created or written.
#pragma once

#include "QC_IImageSaver.h"

class QC_BMPSaver : public QC_IImageSaver
{
public:
	const char* const* GetExtensions(s32& aCountOut) const override;
	[[nodiscard]] bool Save(const char* aPath, QC_Image* anImage, const char* aOptions) override;
	s32 GetLastError() const override;

	// The whole file in one new buffer that the caller frees with QC_Free.
	// False with null and 0 for an image that is not 24-bit (code 3).
	[[nodiscard]] bool BuildFile(const QC_Image* anImage, u8*& aBufferOut, u32& aLengthOut);

	static constexpr u32 HEADER_SIZE = 54;

private:
	static thread_local s32 ourLastError;
};
