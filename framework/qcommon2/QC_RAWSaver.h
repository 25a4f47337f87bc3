// QC_RAWSaver: writes the pixel bytes of an image as they are in memory, with
// no header. The caller's image is only read.
//
// Error codes (per thread): 1 the file cannot be created or written.
#pragma once

#include "QC_IImageSaver.h"

class QC_RAWSaver : public QC_IImageSaver
{
public:
	const char* const* GetExtensions(s32& aCountOut) const override;
	[[nodiscard]] bool Save(const char* aPath, QC_Image* anImage, const char* aOptions) override;
	s32 GetLastError() const override;

private:
	static thread_local s32 ourLastError;
};
