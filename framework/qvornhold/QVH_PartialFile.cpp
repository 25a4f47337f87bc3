/*
 * Writes a download beside its final name and moves it there by a rename. The calls run Open,
 * Append for each piece, then Close and Commit, or CommitPicture, which does both around a trial
 * decode. A non-empty myPartName means a partial file may still need removing.
 */
#include "QVH_PartialFile.h"

#include "QC_Debug.h"
#include "QC_IImageLoader.h"
#include "QC_Image.h"
#include "QF_File.h"

#include <unistd.h>

bool QVH_PartialFile::Open(const std::string& aName)
{
	// Drops what an earlier download left, so one object can be opened again.
	Discard();
	myName = aName;
	myPartName = aName + SUFFIX;
	myReceivedBytes = 0;
	if (QF_File::CreateFolderOf(myPartName.c_str()))
		myFile = std::fopen(myPartName.c_str(), "wb");
	if (!myFile)
		QC_ERROR("Cannot write %s", myPartName.c_str());
	return myFile != nullptr;
}

bool QVH_PartialFile::Append(const void* aData, s32 aByteCount, s64 aTotalLength)
{
	if (!myFile)
		return false;
	if (!aData || aByteCount <= 0)
		return true;
	// Checked before writing: with a limit of 1048576 and 1048000 bytes received, a piece of 1000
	// is refused. An unknown length of -1 passes the first test, leaving the running sum to
	// decide.
	if (aTotalLength > myMaxBytes || myReceivedBytes + aByteCount > myMaxBytes)
	{
		QC_ERROR("%s is larger than %lld bytes", myName.c_str(), static_cast<long long>(myMaxBytes));
		return false;
	}
	myReceivedBytes += aByteCount;
	return std::fwrite(aData, 1, size_t(aByteCount), myFile) == size_t(aByteCount);
}

bool QVH_PartialFile::Close()
{
	if (!myFile)
		return false;
	// Buffered bytes are flushed here, so a full disk may show only now.
	const bool writtenFlag = std::fclose(myFile) == 0;
	myFile = nullptr;
	return writtenFlag;
}

bool QVH_PartialFile::Commit()
{
	if (myPartName.empty() || std::rename(myPartName.c_str(), myName.c_str()) != 0)
	{
		QC_ERROR("Cannot rename %s", myPartName.c_str());
		Discard();
		return false;
	}
	// Without a part name, a later Discard removes nothing.
	myPartName.clear();
	return true;
}

void QVH_PartialFile::Discard()
{
	(void)Close();
	if (!myPartName.empty())
		(void)unlink(myPartName.c_str());
	myPartName.clear();
}

bool QVH_PartialFile::CommitPicture(QC_IImageLoader* aReader)
{
	const bool writtenFlag = Close();
	QC_Image* picture = writtenFlag && aReader ? aReader->Load(myPartName.c_str(), -1, -1, -1, -1, -1, -1, -1) : nullptr;
	if (!picture)
	{
		QC_ERROR("%s is no readable picture", myName.c_str());
		Discard();
		return false;
	}
	QC_Image::Delete(picture);
	return Commit();
}
