/*
 * Hands raw-file loading to QC_ImageReadRawFile with the depth fixed at 32. The error slot is
 * static and thread-local, so loader objects used on one thread share it.
 */
#include "QC_R32Loader.h"

#include "QC_ImageError.h"
#include "QC_ImageRawFile.h"

thread_local s32 QC_R32Loader::ourLastError = QC_IMAGE_OK;

const char* const* QC_R32Loader::GetExtensions(s32& aCountOut) const
{
	static const char* const ourExtensions[] = {"R32"};
	aCountOut = 1;
	return ourExtensions;
}

s32 QC_R32Loader::GetLastError() const
{
	return ourLastError;
}

QC_Image* QC_R32Loader::Load(const char* aPath, s32, s32 aWidth, s32 aHeight, s32, s32, s32, s32)
{
	return QC_ImageReadRawFile(aPath, 32, aWidth, aHeight, &ourLastError);
}
