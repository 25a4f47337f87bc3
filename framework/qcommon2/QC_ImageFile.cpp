/*
 * Writes a list of byte blocks to one file in order, stopping at the first failed write.
 */
#include "QC_ImageFile.h"

#include "QF_File.h"

bool QC_ImageWriteFile(const char* aPath, const QC_ImageFilePart* aParts, s32 aPartCount)
{
	if (!aPath || !aPath[0] || !QF_File::CreateFolderOf(aPath))
		return false;
	QF_File file;
	if (!file.Open(aPath, QF_File::MODE_WRITE | QF_File::MODE_REPLACE))
		return false;
	bool writtenFlag = true;
	for (s32 i = 0; i < aPartCount && writtenFlag; ++i)
		writtenFlag = aParts[i].mySize == 0 || file.Write(aParts[i].myBytes, aParts[i].mySize);
	// Close comes first in the test so that it also runs after a failed write.
	return file.Close() && writtenFlag;
}
