// QC_TGASaver: writes an 8, 16, 24 or 32-bit image as an uncompressed TGA
// file (header layout in QC_TGALoader.h): image type 3 for 8 bits and 2
// otherwise, no ID, no colour map, no footer; rows bottom-up, left to right
// (descriptor 8 for 32 bits, that is 8 alpha bits, else 0); pixels in the
// file's order (B, G, R(, A), little-endian 16-bit words). The caller's image
// is only read.
//
// Error codes (per thread): 3 another depth; 1 the file cannot be created or
// written.
#pragma once

#include "QC_IImageSaver.h"

class QC_TGASaver : public QC_IImageSaver
{
public:
	const char* const* GetExtensions(s32& aCountOut) const override;
	[[nodiscard]] bool Save(const char* aPath, QC_Image* anImage, const char* aOptions) override;
	s32 GetLastError() const override;

private:
	static thread_local s32 ourLastError;
};
