/*
 * Keeps a table of sound files keyed by normalized name, so that requests for the same name share
 * one reference-counted object. GetOrCreate picks the type from the name's ending, decides by size
 * between streaming and memory, and loads what is to stay in memory. Release drops a reference,
 * and the last one takes the entry out of the table and deletes the object. Lookups, reference
 * counts and the walks for statistics run under one lock.
 */
#include "QS2_File.h"

#include "QC_Ascii.h"
#include "QC_Debug.h"
#include "QC_HashMap.h"
#include "QF_File.h"
#include "QS2_Engine.h"
#include "QT_Mutex.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

u32 QS2_File::ourWavMemoryLimit = QS2_File::DEFAULT_WAV_MEMORY_LIMIT;
u32 QS2_File::ourMp3MemoryLimit = QS2_File::MP3_MEMORY_LIMIT;

namespace
{
	enum : u32
	{
		FILE_MAP_SLOTS = 3001,
	};

	// A function-local static is built on first use, so the lock and the map below exist even when
	// another global's constructor asks for a file.
	QT_Mutex& locFileLock()
	{
		static QT_Mutex ourLock;
		return ourLock;
	}

	QC_HashMap<const char*, QS2_File*>& locFiles()
	{
		static QC_HashMap<const char*, QS2_File*> ourFiles(FILE_MAP_SLOTS);
		return ourFiles;
	}

	u64 locBytesInMemory = 0;

	bool locEndsWith(const char* aName, const char* anEnding)
	{
		// The length test comes first, since a name shorter than the ending would put the compared
		// pointer before its start. "a.mp3" is compared from index 1.
		const size_t length = std::strlen(aName);
		const size_t ending = std::strlen(anEnding);
		return length >= ending && QC_EqualsNoCase(aName + length - ending, anEnding);
	}
}

QS2_File::QS2_File()
	: myReferenceCount(1)
	, myDuration(0.0f)
	, myData(nullptr)
	, mySize(0)
	, myStreamedFlag(false)
	, mySuppliedFlag(false)
	, myName(nullptr)
	, myType(TYPE_WAV)
	, myDecodedBuffer(0)
	, myDecodedRate(0)
	, myDecodedChannels(0)
{
}

QS2_File::~QS2_File()
{
	// Buffer id 0 means nothing was decoded. The buffer belongs to the engine's device, so it can
	// be handed back only while an engine exists.
	if (myDecodedBuffer && QS2_Engine::ourEngine)
		QS2_Engine::ourEngine->ReleaseDecodedBuffer(myDecodedBuffer);
	// Supplied bytes are used in place and stay the caller's, who must keep them alive as long as
	// this object.
	if (!mySuppliedFlag)
		delete[] myData;
	delete[] myName;
}

QS2_File* QS2_File::GetOrCreate(const char* aName, const void* aSuppliedData, u32 aSuppliedSize)
{
	if (!aName || !aName[0])
		return nullptr;
	char name[NAME_LENGTH + 1];
	u32 length = 0;
	for (; aName[length] && length < NAME_LENGTH; ++length)
		name[length] = aName[length] == '\\' ? '/' : QC_LowerAscii(aName[length]);
	name[length] = 0;

	// Held from the lookup through the load, so two threads asking for one new name cannot both
	// create it.
	QT_MutexLock lock(locFileLock());
	QS2_File* file = nullptr;
	if (locFiles().Find(name, file))
	{
		// On a hit the supplied bytes are ignored: the file keeps the content it was created with.
		++file->myReferenceCount;
		return file;
	}
	file = new QS2_File;
	file->myName = new char[length + 1];
	std::memcpy(file->myName, name, length + 1);
	locFiles()[file->myName] = file;
	bool okFlag = true;
	if (aSuppliedData && aSuppliedSize)
	{
		file->mySuppliedFlag = true;
		file->myData = static_cast<u8*>(const_cast<void*>(aSuppliedData));
		file->mySize = aSuppliedSize;
	}
	else
	{
		u32 size = 0;
		okFlag = QF_File::GetFileInfo(name, nullptr, &size) && size > 0;
		file->mySize = size;
		if (!okFlag)
			QC_LOG("Sound file '%s' not found or empty", name);
	}
	if (okFlag)
	{
		if (locEndsWith(name, ".mp3"))
		{
			file->myType = TYPE_MP3;
			// An estimate from the size alone, at 16000 bytes a second: 160000 bytes give 10
			// seconds. The WAV branch reckons with about 88200 bytes a second.
			file->myDuration = f32(file->mySize) * 0.0000625f;
			// A size equal to the limit already streams: with a limit of 32768, a file of 32767
			// bytes is loaded.
			file->myStreamedFlag = file->mySize >= ourMp3MemoryLimit;
		}
		else if (locEndsWith(name, ".wav"))
		{
			file->myType = TYPE_WAV;
			file->myDuration = f32(file->mySize) * 0.000011337868f;
			file->myStreamedFlag = file->mySize >= ourWavMemoryLimit;
		}
		else
		{
			QC_LOG("Sound file '%s' is neither WAV nor MP3", name);
			okFlag = false;
		}
	}
	if (okFlag && !file->myStreamedFlag && !file->mySuppliedFlag)
		okFlag = file->LoadIntoMemory();
	else if (okFlag && file->mySuppliedFlag)
		locBytesInMemory += file->mySize;
	if (!okFlag)
	{
		// Release takes the same lock itself, so it is given up first.
		lock.Unlock();
		file->Release();
		return nullptr;
	}
	return file;
}

bool QS2_File::LoadIntoMemory()
{
	if (myData)
		return true;
	QF_File reader;
	if (!reader.Open(myName, QF_File::MODE_READ))
	{
		QC_LOG("Sound file '%s' cannot be opened", myName);
		return false;
	}
	u8* data = new (std::nothrow) u8[mySize];
	u32 count = mySize;
	// The size noted at creation must still hold: a file that has grown or shrunk since then fails
	// here, as does a short read.
	if (!data || reader.GetSize() != mySize || !reader.ReadAvailable(data, count) || count != mySize)
	{
		QC_LOG("Sound file '%s' cannot be read", myName);
		delete[] data;
		return false;
	}
	myData = data;
	locBytesInMemory += mySize;
	return true;
}

void QS2_File::Release()
{
	QT_MutexLock lock(locFileLock());
	if (--myReferenceCount > 0)
		return;
	if (myData)
		locBytesInMemory -= mySize;
	u32 slot = 0;
	// The entry goes only if it holds this very object, and before the delete, because the lookup
	// reads myName.
	if (locFiles().FindSlot(myName, slot) && locFiles().GetValue(slot) == this)
		locFiles().RemoveAt(slot);
	delete this;
}

u64 QS2_File::GetBytesInMemory()
{
	QT_MutexLock lock(locFileLock());
	return locBytesInMemory;
}

u32 QS2_File::GetFileCount()
{
	QT_MutexLock lock(locFileLock());
	return locFiles().Count();
}

void QS2_File::FormatStats(char* aOut, u32 aCapacity)
{
	f64 streamedMp3 = 0.0, streamedWav = 0.0, memoryMp3 = 0.0, memoryWav = 0.0;
	{
		QT_MutexLock lock(locFileLock());
		// Walks slots, not entries, so empty ones must be skipped.
		for (u32 i = 0; i < locFiles().GetSize(); ++i)
		{
			if (!locFiles().IsUsed(i))
				continue;
			const QS2_File* file = locFiles().GetValue(i);
			const f64 size = f64(file->mySize);
			if (file->myStreamedFlag)
				(file->myType == TYPE_MP3 ? streamedMp3 : streamedWav) += size;
			else
				(file->myType == TYPE_MP3 ? memoryMp3 : memoryWav) += size;
		}
	}
	// Formatting happens after the lock is released. 1572864 bytes print as 1.5mb.
	std::snprintf(aOut, aCapacity, "SoundStats: Streamed(MP3: %.1fmb, WAV: %.1fmb) RAM(MP3: %.1fmb, WAV: %.1fmb)", streamedMp3 / 1048576.0,
		streamedWav / 1048576.0, memoryMp3 / 1048576.0, memoryWav / 1048576.0);
}

void QS2_File::ForgetDecodedBuffers()
{
	// Ids are just zeroed, not handed back, so the engine's destructor calls this before it closes
	// the device that owns the buffers.
	QT_MutexLock lock(locFileLock());
	for (u32 i = 0; i < locFiles().GetSize(); ++i)
		if (locFiles().IsUsed(i))
			locFiles().GetValue(i)->myDecodedBuffer = 0;
}

void QS2_File::DebugDumpFiles()
{
	std::vector<std::string> lines;
	u32 count = 0;
	u64 total = 0;
	{
		QT_MutexLock lock(locFileLock());
		for (u32 i = 0; i < locFiles().GetSize(); ++i)
		{
			if (!locFiles().IsUsed(i))
				continue;
			const QS2_File* file = locFiles().GetValue(i);
			if (!file->myData)
				continue;
			// Room for the longest line: up to 11 characters of number, a space, 1023 of name and
			// the terminator.
			char line[NAME_LENGTH + 32];
			std::snprintf(line, sizeof(line), "%8d %s", s32(file->mySize), file->myName);
			lines.push_back(line);
			++count;
			total += file->mySize;
		}
	}
	QC_LOG("--------------------------------");
	QC_LOG("%d sound files in memory, total: %d bytes", s32(count), s32(total));
	// Logged outside the lock, from the last line gathered to the first.
	for (size_t i = lines.size(); i-- > 0;)
		QC_LOG("%s", lines[i].c_str());
	QC_LOG("--------------------------------");
}
