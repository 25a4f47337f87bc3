/*
 * Carries one file from a temporary name to its final name. PrepareTempName sets both names, Open
 * and Close handle the content, and Commit does the rename; the committed flag tells the
 * destructor whether a temporary file is left to remove.
 */
#include "ZadivOutputFile.h"

#include "QC_Debug.h"
#include "QF_Path.h"

ZadivOutputFile::~ZadivOutputFile()
{
	if (myCommittedFlag || myTempName.IsEmpty())
		return;
	if (myFile.IsOpen())
	{
		// Nothing of an abandoned file may reach the final name: the buffer
		// goes to the temporary file, which is removed right after.
		(void)myFile.Close();
	}
	(void)QF_File::Delete(myTempName);
}

bool ZadivOutputFile::PrepareTempName(const char* aFinalName, const char* anExtension)
{
	myFinalName = aFinalName;
	char folder[QF_Path::MAX_DISK_PATH];
	if (!QF_File::GetPath(aFinalName, folder, sizeof(folder)))
	{
		QC_ERROR("Cannot write '%s': the name is too long", aFinalName);
		return false;
	}
	// A bare name such as "a.ice" has no folder part, so its temporary file goes to the current
	// folder.
	if (!folder[0])
	{
		folder[0] = '.';
		folder[1] = 0;
	}
	char name[QF_Path::MAX_DISK_PATH];
	if (!QF_File::MakeTempFileName(name, sizeof(name), anExtension, folder))
	{
		QC_ERROR("Cannot write '%s': no temporary file can be made in '%s'", aFinalName, folder);
		return false;
	}
	myTempName = name;
	return true;
}

bool ZadivOutputFile::Open()
{
	if (myTempName.IsEmpty() || !myFile.Open(myTempName, QF_File::MODE_WRITE))
	{
		QC_ERROR("Cannot write '%s'", myFinalName.GetText());
		return false;
	}
	return true;
}

bool ZadivOutputFile::Close()
{
	if (!myFile.Close())
	{
		QC_ERROR("Failed to write '%s'", myFinalName.GetText());
		return false;
	}
	return true;
}

bool ZadivOutputFile::Commit()
{
	// A file closed earlier, or filled by another writer, goes straight to the rename.
	if (myFile.IsOpen() && !Close())
		return false;
	if (myTempName.IsEmpty() || !QF_File::Rename(myTempName, myFinalName))
	{
		QC_ERROR("Failed to replace '%s'", myFinalName.GetText());
		return false;
	}
	// Set only after the rename, so a failed Commit still has its temporary file removed.
	myCommittedFlag = true;
	return true;
}
