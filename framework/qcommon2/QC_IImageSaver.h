// QC_IImageSaver: one image file format that QC_ImageFactory can write.
//
// A saver is a stateless object owned by the factory. Save leaves the
// caller's image as it found it; the code of the last call (QC_ImageError) is
// kept per class and per thread.
#pragma once

#include "QC_Types.h"

class QC_Image;

class QC_IImageSaver
{
public:
	virtual ~QC_IImageSaver() {}
	// The extensions written (upper case, no dot) and their number.
	virtual const char* const* GetExtensions(s32& aCountOut) const = 0;
	// aOptions: format options for savers that take any (null: the format's
	// defaults); the factory always passes null.
	[[nodiscard]] virtual bool Save(const char* aPath, QC_Image* anImage, const char* aOptions) = 0;
	// The code of this thread's last Save of this class.
	virtual s32 GetLastError() const = 0;
};
