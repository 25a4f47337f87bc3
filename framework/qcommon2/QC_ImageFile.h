// Writing of image files for the image savers: the folder of the path is
// created, the parts are written one after the other, and the file replaces
// any old one only once it is complete (QF_File::MODE_REPLACE). False when
// the folder or the file cannot be made or written. Any thread.
#pragma once

#include "QC_Types.h"

struct QC_ImageFilePart
{
	const void* myBytes;
	u32 mySize;
};

[[nodiscard]] bool QC_ImageWriteFile(const char* aPath, const QC_ImageFilePart* aParts, s32 aPartCount);
