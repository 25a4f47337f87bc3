#include "DataFile.h"

#include "QC_Debug.h"
#include "QC_Memory.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

DataFile::DataFile()
	: myData(nullptr)
	, mySize(0)
{
}

DataFile::~DataFile()
{
	QC_Free(myData);
}

bool DataFile::Open(const char* aName)
{
	QC_Free(myData);
	myData = nullptr;
	mySize = 0;
	if (!aName || !aName[0])
		return false;
	int handle = open(aName, O_RDONLY | O_CLOEXEC);
	if (handle < 0)
		return false;
	struct stat info;
	if (fstat(handle, &info) != 0 || !S_ISREG(info.st_mode) || u64(info.st_size) > 0xFFFFFFFFu)
	{
		close(handle);
		return false;
	}
	u32 size = u32(info.st_size);
	u8* data = static_cast<u8*>(QC_Malloc(size ? size : 1));
	u32 done = 0;
	while (done < size)
	{
		ssize_t got = read(handle, data + done, size - done);
		if (got < 0 && errno == EINTR)
			continue;
		if (got <= 0)
			break;
		done += u32(got);
	}
	close(handle);
	if (done != size)
	{
		QC_Free(data);
		return false;
	}
	myData = data;
	mySize = size;
	QC_Debug::NoteFileOpened(aName, false, size);
	return true;
}

bool DataFile::WriteWhole(const char* aName, const void* aData, u32 aSize)
{
	if (!aName || !aName[0])
		return false;
	u32 length = u32(std::strlen(aName));
	char* temporary = static_cast<char*>(QC_Malloc(length + 8));
	std::snprintf(temporary, length + 8, "%sXXXXXX", aName);
	int handle = mkstemp(temporary);
	if (handle < 0)
	{
		QC_ERROR("cannot create a temporary file beside '%s'", aName);
		QC_Free(temporary);
		return false;
	}
	const u8* bytes = static_cast<const u8*>(aData);
	u32 done = 0;
	bool okFlag = true;
	while (okFlag && done < aSize)
	{
		ssize_t put = write(handle, bytes + done, aSize - done);
		if (put < 0 && errno == EINTR)
			continue;
		if (put <= 0)
			okFlag = false;
		else
			done += u32(put);
	}
	fchmod(handle, 0644);
	if (close(handle) != 0)
		okFlag = false;
	if (okFlag && rename(temporary, aName) != 0)
		okFlag = false;
	if (!okFlag)
	{
		QC_ERROR("failed to write '%s'", aName);
		unlink(temporary);
	}
	else
		QC_Debug::NoteFileOpened(aName, true, aSize);
	QC_Free(temporary);
	return okFlag;
}
