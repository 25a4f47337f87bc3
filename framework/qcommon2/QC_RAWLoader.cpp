/*
 * Loads headerless pixel files through QC_ImageReadRawFile, with depth and size taken from the
 * caller. GetLastError reads a slot that objects of this class share within a thread.
 */
#include "QC_RAWLoader.h"

#include "QC_ImageError.h"
#include "QC_ImageRawFile.h"

thread_local s32 QC_RAWLoader::ourLastError = QC_IMAGE_OK;

const char* const* QC_RAWLoader::GetExtensions(s32& aCountOut) const
{
	static const char* const ourExtensions[] = {"RAW"};
	aCountOut = 1;
	return ourExtensions;
}

s32 QC_RAWLoader::GetLastError() const
{
	return ourLastError;
}

QC_Image* QC_RAWLoader::Load(const char* aPath, s32 aBitsPerPixel, s32 aWidth, s32 aHeight, s32, s32, s32, s32)
{
	return QC_ImageReadRawFile(aPath, aBitsPerPixel, aWidth, aHeight, &ourLastError);
}
