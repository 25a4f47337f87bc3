/*
 * Writes an image's pixel buffer to a file as a single part and records the outcome in a
 * per-thread error slot, which a successful save resets to QC_IMAGE_OK.
 */
#include "QC_RAWSaver.h"

#include "QC_Image.h"
#include "QC_ImageError.h"
#include "QC_ImageFile.h"

thread_local s32 QC_RAWSaver::ourLastError = QC_IMAGE_OK;

const char* const* QC_RAWSaver::GetExtensions(s32& aCountOut) const
{
	static const char* const ourExtensions[] = {"RAW"};
	aCountOut = 1;
	return ourExtensions;
}

s32 QC_RAWSaver::GetLastError() const
{
	return ourLastError;
}

bool QC_RAWSaver::Save(const char* aPath, QC_Image* anImage, const char*)
{
	if (!anImage)
	{
		ourLastError = QC_IMAGE_INTERNAL;
		return false;
	}
	const QC_ImageFilePart part = {anImage->myData, u32(anImage->mySize)};
	bool writtenFlag = QC_ImageWriteFile(aPath, &part, 1);
	// A failed write gets this one code, whatever its cause.
	ourLastError = writtenFlag ? QC_IMAGE_OK : QC_IMAGE_FILE_NOT_FOUND;
	return writtenFlag;
}
