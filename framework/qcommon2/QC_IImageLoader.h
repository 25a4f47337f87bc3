// QC_IImageLoader: one image file format that QC_ImageFactory can read.
//
// A loader is a stateless object owned by the factory. Load returns a new
// image that the caller releases with QC_Image::Delete, or null; the code of
// the last call (QC_ImageError) is kept per class and per thread, so loads
// may run on several threads at once.
#pragma once

#include "QC_Types.h"

class QC_Image;

class QC_IImageLoader
{
public:
	virtual ~QC_IImageLoader() {}
	// The extensions read (upper case, no dot) and their number.
	virtual const char* const* GetExtensions(s32& aCountOut) const = 0;
	// Depth and size are requested values, -1 meaning as in the file; only
	// loaders of headerless formats read them. The reserved values are passed
	// through untouched.
	[[nodiscard]] virtual QC_Image* Load(const char* aPath, s32 aBitsPerPixel, s32 aWidth, s32 aHeight, s32 aReserved0,
		s32 aReserved1, s32 aReserved2, s32 aReserved3) = 0;
	// The code of this thread's last Load of this class.
	virtual s32 GetLastError() const = 0;
};
