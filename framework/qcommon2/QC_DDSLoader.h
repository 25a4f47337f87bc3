// QC_DDSLoader: reads the largest level of a DXT1, DXT3 or DXT5 compressed
// DDS file (layout in QC_DDSFormat.h) into a 32-bit image. Only whole 4 x 4
// blocks are decoded; the pixels of a partial block at the right or bottom
// edge are zero.
//
// Decoding: 5- and 6-bit colours widen by bit replication; colours 2 and 3
// are (2 c0 + c1) / 3 and (c0 + 2 c1) / 3; a DXT1 block with c0 <= c1 has
// (c0 + c1) / 2 and transparent black instead. DXT3 alpha is the 4-bit value
// times 17. DXT5 alpha values between the endpoints are a0 + (a1 - a0) k / 7
// (k = 1..6) when a0 > a1, else a0 + (a1 - a0) k / 5 (k = 1..4), 0 and 255.
//
// Failures are logged ("Bad DDS header", "Unsupported DDS format") with the
// codes (per thread): 1 file missing; 2 short header or data; 3 a format
// other than those above; 6 the image cannot be made.
#pragma once

#include "QC_IImageLoader.h"

class QC_DDSLoader : public QC_IImageLoader
{
public:
	const char* const* GetExtensions(s32& aCountOut) const override;
	[[nodiscard]] QC_Image* Load(const char* aPath, s32 aBitsPerPixel, s32 aWidth, s32 aHeight, s32 aReserved0,
		s32 aReserved1, s32 aReserved2, s32 aReserved3) override;
	s32 GetLastError() const override;

private:
	static thread_local s32 ourLastError;
};
