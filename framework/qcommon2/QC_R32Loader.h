// QC_R32Loader: reads a headerless file of 32-bit values (a height map of
// floats, for instance) into a 32-bit image of the size the caller gives; the
// depth argument is ignored. A file shorter than the image leaves the rest of
// the pixels zero; bytes past the image are ignored.
//
// Error codes (per thread): 5 a negative depth, width or height (the file
// does not carry them); 1 file missing; 6 the image cannot be made.
#pragma once

#include "QC_IImageLoader.h"

class QC_R32Loader : public QC_IImageLoader
{
public:
	const char* const* GetExtensions(s32& aCountOut) const override;
	[[nodiscard]] QC_Image* Load(const char* aPath, s32 aBitsPerPixel, s32 aWidth, s32 aHeight, s32 aReserved0,
		s32 aReserved1, s32 aReserved2, s32 aReserved3) override;
	s32 GetLastError() const override;

private:
	static thread_local s32 ourLastError;
};
