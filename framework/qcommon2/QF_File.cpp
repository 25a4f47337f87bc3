/*
 * Gives loose files on disk and entries of packed archives one interface with a common size and
 * position. Opening runs through PrivBeginOpen, a step for the kind of source, and PrivEndOpen;
 * reads then take their bytes from memory, from a stream buffer or from an archive window, as
 * myMode says. A written file is held whole in memory and reaches the disk in PrivClose. Opening
 * and closing take QF_FileLock, while Read, Write and Seek take no lock in their own bodies. The
 * line, word and number readers are built on those reads, and the path and search helpers work
 * without an open file.
 */
#include "QF_File.h"

#include "QC_Ascii.h"
#include "QC_ByteReader.h"
#include "QC_Debug.h"
#include "QC_Memory.h"
#include "QF_FileList.h"
#include "QF_FileLock.h"
#include "QF_FullTransfer.h"
#include "QF_PackedFile.h"
#include "QF_Path.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// While set, ReadLine keeps a "//" that directly follows a ':' as text instead of starting a
// comment there.
std::atomic<bool> QF_File::ourCommentUrlFlag{false};

namespace
{
	enum : u64
	{
		// Sizes and positions are held in 32 bits, so a larger file is refused instead of having
		// its size cut.
		LARGEST_FILE = 0xFFFFFFFFull,
	};

	// Where the last part of a path starts.
	const char* PrivLastPart(const char* aPath)
	{
		const char* part = aPath;
		for (const char* at = aPath; *at; ++at)
			if (QF_Path::IsSeparator(*at))
				part = at + 1;
		return part;
	}

	// aLength leaves out the NUL, so a capacity of 4 takes at most 3 characters. Text that does
	// not fit gives an empty string, not a shortened one. memmove lets aOut and aText overlap,
	// which permits stripping an extension in place.
	bool PrivCopyOut(char* aOut, u32 aCapacity, const char* aText, u32 aLength)
	{
		if (!aCapacity)
			return false;
		if (aLength >= aCapacity)
		{
			aOut[0] = 0;
			return false;
		}
		std::memmove(aOut, aText, aLength);
		aOut[aLength] = 0;
		return true;
	}
}

QF_File::QF_File()
{
	PrivReset();
}

QF_File::QF_File(const char* aName, u32 aMode)
{
	PrivReset();
	// Open takes the same lock again, so QF_FileLock has to allow nesting within a thread. The
	// result is dropped here; a failed open shows as myMode being 0.
	QF_FileLock lock;
	(void)Open(aName, aMode);
}

QF_File::~QF_File()
{
	QF_FileLock lock;
	// A file still open for writing is written back here, but the result is lost. A caller that
	// needs to know calls Close itself.
	if (myMode)
		Close();
	if (myData)
		QC_Free(myData);
	QC_DeleteCString(&myName);
	QC_DeleteCString(&myDiskPath);
}

// For the constructors alone: it overwrites the pointers without freeing them, so on a used object
// it would leak the buffers and the handle.
void QF_File::PrivReset()
{
	myMode = 0;
	myData = nullptr;
	mySize = 0;
	myPosition = 0;
	myTimeStamp = 0;
	myCapacity = 0;
	// No handle is -1, because 0 is a valid descriptor.
	myHandle = -1;
	myName = nullptr;
	myDiskPath = nullptr;
	myLineContinuesFlag = false;
	myStreamBuffer = nullptr;
	myStreamIndex = 0;
	myStreamValid = 0;
	myStreamBase = 0;
	myArchive = nullptr;
	myEntryIndex = 0;
	myHeaderBuffer = nullptr;
	myHeaderLength = 0;
	myWindowBuffer = nullptr;
	myWindowStart = 0;
	myWindowLength = 0;
}

bool QF_File::Open(const char* aName, u32 aMode)
{
	QF_FileLock lock;
	// The returned mode decides the direction, not aMode: PrivBeginOpen turns a lone MODE_APPEND
	// into a write mode.
	u32 mode = PrivBeginOpen(aName, aMode);
	if (!mode)
		return false;
	return PrivEndOpen((mode & MODE_WRITE) ? PrivOpenForWriting() : PrivOpenForReading());
}

bool QF_File::OpenInArchive(QF_PackedFile* aArchive, const char* aPath, u32 aMode)
{
	QF_FileLock lock;
	// With the write bits removed the mode comes back as a read mode, so closing never tries to
	// write to the archive entry.
	u32 mode = PrivBeginOpen(aPath, aMode & ~u32(MODE_WRITE | MODE_APPEND | MODE_REPLACE));
	if (!mode)
		return false;
	char path[QF_PackedFile::MAX_PATH];
	u32 hash = QF_PackedFile::HashPath(aPath, path);
	return PrivEndOpen(QF_PackedFile::Lookup(aArchive, hash, path, nullptr, this));
}

// Closes any previous state, stores the name and the mode; 0 when the name
// is null or empty.
u32 QF_File::PrivBeginOpen(const char* aName, u32 aMode)
{
	// An object may be opened again without a Close in between. The earlier file is written back
	// first, while its buffer and disk path still exist, and the result is dropped.
	if (myMode)
		PrivClose(true);
	if (!aName || !aName[0])
		return 0;
	QC_CopyCString(&myName, aName);
	QC_DeleteCString(&myDiskPath);
	if (myData)
		QC_Free(myData);
	myData = nullptr;
	mySize = 0;
	myCapacity = 0;
	myPosition = 0;
	myTimeStamp = 0;

	// Appending needs the old content in memory, since the whole buffer is written out on close.
	// MODE_KEEP is what makes PrivOpenForWriting load it.
	if (aMode & MODE_APPEND)
		aMode |= MODE_WRITE | MODE_KEEP;
	// Window mode belongs to the archive layer; a written file is held in
	// memory whatever else was asked.
	aMode &= ~u32(MODE_WINDOW);
	// One of MODE_WRITE and MODE_READ is set from here on, so the mode is not 0 even when the
	// caller passed 0. The callers take 0 for a failure, and Close takes it for a file that is not
	// open.
	if (aMode & MODE_WRITE)
		aMode &= ~u32(MODE_STREAM);
	else
		aMode = (aMode & ~u32(MODE_REPLACE)) | MODE_READ;
	myMode = aMode;
	return aMode;
}

bool QF_File::PrivEndOpen(bool aOpenFlag)
{
	if (!aOpenFlag)
	{
		// Nothing may be written back here: after a failed read the buffer can hold part of the
		// old content while the disk path is already set, and a write would damage the file.
		// PrivClose also clears myMode, but keeps mySize, which is therefore zeroed below.
		PrivClose(false);
		if (myData)
			QC_Free(myData);
		myData = nullptr;
		mySize = 0;
		return false;
	}
	// An appended file starts behind its old content, 0 if it was new; other modes start at the
	// first byte.
	myPosition = (myMode & MODE_APPEND) ? mySize : 0;
	QC_Debug::NoteFileOpened(myName, (myMode & MODE_WRITE) != 0, mySize);
	return true;
}

bool QF_File::PrivOpenForReading()
{
	// The flag selects the archives asked before the disk (true) or after it (false). GetFileInfo
	// makes its passes in the same order; the two must stay in step, or the size reported could
	// belong to a different file than the one opened.
	if (QF_PackedFile::OpenEntry(*this, myName, true))
		return true;
	if (PrivOpenOnDisk())
		return true;
	return QF_PackedFile::OpenEntry(*this, myName, false);
}

bool QF_File::PrivOpenOnDisk()
{
	char path[QF_Path::MAX_DISK_PATH];
	if (!QF_Path::Resolve(myName, path, sizeof(path)))
		return false;
	int handle = open(path, O_RDONLY | O_CLOEXEC);
	if (handle < 0)
		return false;
	struct stat info;
	// open with O_RDONLY succeeds on a folder too, so the S_ISREG test is what refuses folders,
	// along with pipes and devices. Asking the handle instead of the path describes the very file
	// that was opened.
	if (fstat(handle, &info) != 0 || !S_ISREG(info.st_mode) || u64(info.st_size) > LARGEST_FILE)
	{
		close(handle);
		return false;
	}
	mySize = u32(info.st_size);
	myCapacity = mySize;
	myTimeStamp = FileTimeToStamp(info.st_mtim.tv_sec);
	if (myMode & MODE_STREAM)
	{
		myHandle = handle;
		// The base is added to every streamed read offset. A loose file begins at 0 of its own
		// handle.
		myStreamBase = 0;
		myStreamIndex = 0;
		myStreamValid = 0;
		return true;
	}
	// An empty file opens successfully with myData left null. Read then fails on the position test
	// before it looks at the buffer.
	if (mySize)
	{
		// Every byte is read into the buffer, or the buffer is freed.
		myData = static_cast<u8*>(QC_MallocForOverwrite(mySize));
		if (!QF_ReadFullyAt(handle, myData, mySize, 0))
		{
			// Reported before close, which may change errno.
			QC_ERROR("Could not read '%s': %s", path, std::strerror(errno));
			close(handle);
			QC_Free(myData);
			myData = nullptr;
			mySize = 0;
			myCapacity = 0;
			return false;
		}
	}
	close(handle);
	return true;
}

bool QF_File::PrivOpenForWriting()
{
	char path[QF_Path::MAX_DISK_PATH];
	if (!QF_Path::Resolve(myName, path, sizeof(path)))
	{
		QC_ERROR("The path '%s' is too long", myName);
		return false;
	}
	// Makes just the folders above the file: CreatePath acts at each '/', and the last part has
	// none behind it.
	if (!CreatePath(path))
	{
		QC_ERROR("Could not create the folders of '%s'", path);
		return false;
	}
	// From here on PrivClose(true) writes to the disk; while this path is null it skips the write.
	QC_CopyCString(&myDiskPath, path);

	int handle;
	if (myMode & MODE_REPLACE)
	{
		// The old file stays untouched until Close renames the new one over it.
		if (!(myMode & MODE_KEEP))
			return true;
		handle = open(path, O_RDONLY | O_CLOEXEC);
		if (handle < 0)
		{
			// A missing old file is fine and gives an empty start. Any other error has to fail the
			// open, because the later replace would throw away content that could not be read.
			if (errno == ENOENT)
				return true;
			QC_ERROR("Could not open '%s': %s", path, std::strerror(errno));
			return false;
		}
	}
	else
	{
		// Without MODE_REPLACE the file itself is changed at once: O_TRUNC empties it here, so a
		// later Discard does not bring the old content back. Read access is needed as well, since
		// MODE_KEEP loads the old bytes through this handle.
		int flags = O_RDWR | O_CREAT | O_CLOEXEC | ((myMode & MODE_KEEP) ? 0 : O_TRUNC);
		handle = open(path, flags, 0666);
		if (handle < 0)
		{
			QC_ERROR("Could not open '%s' for writing: %s", path, std::strerror(errno));
			return false;
		}
	}

	struct stat info;
	if (fstat(handle, &info) != 0 || u64(info.st_size) > LARGEST_FILE)
	{
		QC_ERROR("Could not use '%s' for writing", path);
		close(handle);
		return false;
	}
	mySize = u32(info.st_size);
	myCapacity = mySize;
	myTimeStamp = FileTimeToStamp(info.st_mtim.tv_sec);
	if (mySize)
	{
		// Every byte is read into the buffer, or the buffer is freed.
		myData = static_cast<u8*>(QC_MallocForOverwrite(mySize));
		if (!QF_ReadFullyAt(handle, myData, mySize, 0))
		{
			QC_ERROR("Could not read '%s': %s", path, std::strerror(errno));
			// The partly filled buffer is left for PrivEndOpen, which frees it without writing.
			close(handle);
			return false;
		}
	}
	// A replaced file is written through a new temporary file, so the old one is needed just for
	// this read. Otherwise PrivWriteBack writes through the same handle.
	if (myMode & MODE_REPLACE)
		close(handle);
	else
		myHandle = handle;
	return true;
}

bool QF_File::Close()
{
	QF_FileLock lock;
	if (!myMode)
		return false;
	return PrivClose(true);
}

// Closes without writing back what is in memory.
void QF_File::Discard()
{
	QF_FileLock lock;
	if (myMode)
		PrivClose(false);
}

// Writes back a written file when asked, then frees everything but the size
// and the name. A failed open is undone without writing anything.
bool QF_File::PrivClose(bool aWriteBackFlag)
{
	// The write comes first, as it needs the buffer, the handle and the disk path that are
	// released below. A failed write still frees everything, so the data cannot be written again
	// afterwards.
	bool writtenFlag = true;
	if (aWriteBackFlag && (myMode & MODE_WRITE) && myDiskPath)
		writtenFlag = (myMode & MODE_REPLACE) ? PrivReplaceOnDisk() : PrivWriteBack();
	// PrivWriteBack closes the handle itself to learn the result and leaves -1, which prevents a
	// second close of the same number.
	if (myHandle >= 0)
		close(myHandle);
	myHandle = -1;
	if (myData)
		QC_Free(myData);
	myData = nullptr;
	myCapacity = 0;
	if (myStreamBuffer)
		QC_Free(myStreamBuffer);
	myStreamBuffer = nullptr;
	myStreamIndex = 0;
	myStreamValid = 0;
	myStreamBase = 0;
	if (myHeaderBuffer)
		QC_Free(myHeaderBuffer);
	myHeaderBuffer = nullptr;
	myHeaderLength = 0;
	if (myWindowBuffer)
		QC_Free(myWindowBuffer);
	myWindowBuffer = nullptr;
	myWindowStart = 0;
	myWindowLength = 0;
	if (myArchive)
		QF_PackedFile::PrivRelease(myArchive);
	myArchive = nullptr;
	QC_DeleteCString(&myDiskPath);
	myMode = 0;
	myLineContinuesFlag = false;
	return writtenFlag;
}

bool QF_File::PrivWriteBack()
{
	if (myHandle < 0)
		return false;
	// The buffer replaces the file from offset 0, then ftruncate sets the exact length. An empty
	// file has no buffer and needs the truncation alone.
	bool writtenFlag = (!mySize || (myData && QF_WriteFullyAt(myHandle, myData, mySize, 0))) && ftruncate(myHandle, off_t(mySize)) == 0;
	// Saved because close can overwrite errno before the message is made.
	int error = errno;
	int closed = close(myHandle);
	myHandle = -1;
	// Some file systems report a delayed write error at close, so its result counts too. An
	// earlier error is kept, being the first cause.
	if (writtenFlag && closed != 0)
	{
		writtenFlag = false;
		error = errno;
	}
	if (!writtenFlag)
		QC_ERROR("Could not write '%s': %s", myDiskPath, std::strerror(error));
	return writtenFlag;
}

// Writes the content to a temporary file, then renames it over the target. A reader of the path
// finds either the whole old file or the whole new one, and a failure before the rename leaves the
// old one as it was.
bool QF_File::PrivReplaceOnDisk()
{
	const char* name = PrivLastPart(myDiskPath);
	u32 folderLength = u32(name - myDiskPath);
	char temporary[QF_Path::MAX_DISK_PATH];
	// The temporary file lies in the target's own folder because rename cannot cross file systems.
	// For "saves/a.dat" the pattern is "saves/.a.dat.XXXXXX", where mkstemp fills in the X's.
	int length = std::snprintf(temporary, sizeof(temporary), "%.*s.%s.XXXXXX", int(folderLength), myDiskPath, name);
	if (length < 0 || u32(length) >= sizeof(temporary))
	{
		QC_ERROR("Could not write '%s': the path is too long", myDiskPath);
		return false;
	}
	int handle = mkstemp(temporary);
	if (handle < 0)
	{
		QC_ERROR("Could not write '%s': %s", myDiskPath, std::strerror(errno));
		return false;
	}
	struct stat old;
	// mkstemp creates a file that its owner alone can use, so the old file's permissions are
	// carried over, or 0644 is set for a new one.
	mode_t permissions = stat(myDiskPath, &old) == 0 ? (old.st_mode & 07777) : 0644;
	// fsync has to come before the rename: otherwise a crash could leave the final name on content
	// that never reached the disk.
	bool writtenFlag = fchmod(handle, permissions) == 0
		&& (!mySize || (myData && QF_WriteFullyAt(handle, myData, mySize, 0)))
		&& fsync(handle) == 0;
	int error = errno;
	if (close(handle) != 0 && writtenFlag)
	{
		writtenFlag = false;
		error = errno;
	}
	if (writtenFlag && rename(temporary, myDiskPath) != 0)
	{
		writtenFlag = false;
		error = errno;
	}
	if (!writtenFlag)
	{
		unlink(temporary);
		QC_ERROR("Could not write '%s': %s", myDiskPath, std::strerror(error));
		return false;
	}
	// Make the rename itself durable.
	char folder[QF_Path::MAX_DISK_PATH];
	// A path without a folder part lies in the current folder, ".". Failures from here on are
	// ignored, since the new file is already in place.
	if (PrivCopyOut(folder, sizeof(folder), folderLength ? myDiskPath : ".", folderLength ? folderLength : 1))
	{
		int folderHandle = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
		if (folderHandle >= 0)
		{
			fsync(folderHandle);
			close(folderHandle);
		}
	}
	return true;
}

// An archive entry is read through the archive's handle. Streamed reads pass their own offset, so
// they do not depend on where another file last read.
int QF_File::PrivStreamHandle() const
{
	return myArchive ? myArchive->myHandle : myHandle;
}

bool QF_File::Read(void* aDestination, u32 aCount)
{
	// Also guards the subtraction below: a seek in a written file can put the position past the
	// size.
	if (!aCount || myPosition >= mySize)
		return false;
	// A request past the end is shortened and still returns true: with 10 bytes left, asking for
	// 16 copies 10. Callers that must know the count use ReadAvailable.
	if (aCount > mySize - myPosition)
		aCount = mySize - myPosition;
	u8* destination = static_cast<u8*>(aDestination);
	if (myMode & MODE_WINDOW)
		return PrivReadWindowed(destination, aCount);
	if (myMode & MODE_STREAM)
		return PrivReadStreamed(destination, aCount);
	if (!myData)
		return false;
	std::memcpy(destination, myData + myPosition, aCount);
	myPosition += aCount;
	return true;
}

bool QF_File::ReadAvailable(void* aDestination, u32& aCount)
{
	u32 left = myPosition < mySize ? mySize - myPosition : 0;
	if (aCount > left)
		aCount = left;
	// aCount now tells how many bytes a successful call delivers; at the end it is 0 and Read
	// returns false.
	return Read(aDestination, aCount);
}

// Serves what the buffer holds, then gets the rest from the handle. With 30 bytes buffered and 100
// wanted, 30 are copied, the next read starts at myPosition + 30, and the remaining 70 come from
// the refilled buffer, leaving myStreamIndex at 70. Read has already limited aCount to the file's
// size.
bool QF_File::PrivReadStreamed(u8* aDestination, u32 aCount)
{
	if (!myStreamBuffer)
		myStreamBuffer = static_cast<u8*>(QC_Malloc(STREAM_BUFFER_SIZE));
	u32 buffered = myStreamValid - myStreamIndex;
	if (aCount <= buffered)
	{
		std::memcpy(aDestination, myStreamBuffer + myStreamIndex, aCount);
		myStreamIndex += aCount;
		myPosition += aCount;
		return true;
	}
	std::memcpy(aDestination, myStreamBuffer + myStreamIndex, buffered);
	// Emptied before the read, so that after a failure or a direct read no old bytes are served
	// for the new position.
	myStreamIndex = 0;
	myStreamValid = 0;
	u32 rest = aCount - buffered;
	u32 at = myPosition + buffered;
	int handle = PrivStreamHandle();
	bool readFlag;
	// A rest larger than the buffer goes straight to the destination and leaves the buffer empty.
	if (rest > STREAM_BUFFER_SIZE)
		readFlag = QF_ReadFullyAt(handle, aDestination + buffered, rest, myStreamBase + at);
	else
	{
		// The fill stops at the end of this file, because in an archive handle other data may
		// follow.
		u32 fill = mySize - at < STREAM_BUFFER_SIZE ? mySize - at : u32(STREAM_BUFFER_SIZE);
		readFlag = QF_ReadFullyAt(handle, myStreamBuffer, fill, myStreamBase + at);
		if (readFlag)
		{
			std::memcpy(aDestination + buffered, myStreamBuffer, rest);
			myStreamIndex = rest;
			myStreamValid = fill;
		}
	}
	// The position moves by the whole request even when the read failed.
	myPosition += aCount;
	if (!readFlag)
		QC_ERROR("Could not read '%s': %s", GetName(), std::strerror(errno));
	return readFlag;
}

bool QF_File::PrivReadWindowed(u8* aDestination, u32 aCount)
{
	// The first myHeaderLength bytes have their own buffer, and one request may span both. With a
	// header of 16, position 10 and 20 bytes wanted, 6 come from the header and 14 from the
	// window.
	if (myPosition < myHeaderLength)
	{
		u32 part = myHeaderLength - myPosition < aCount ? myHeaderLength - myPosition : aCount;
		std::memcpy(aDestination, myHeaderBuffer + myPosition, part);
		aDestination += part;
		aCount -= part;
		myPosition += part;
		if (!aCount)
			return true;
	}
	if (!QF_PackedFile::ReadWindow(*this, aCount))
		return false;
	// The window is addressed by file position, so ReadWindow must have made it cover aCount bytes
	// from myPosition.
	std::memcpy(aDestination, myWindowBuffer + (myPosition - myWindowStart), aCount);
	myPosition += aCount;
	return true;
}

bool QF_File::PrivReadByte(u8& aByte)
{
	// Shortcut for files in memory, as the text readers fetch one byte at a time. Streamed and
	// windowed files go through Read.
	if (!(myMode & (MODE_STREAM | MODE_WINDOW)) && myData)
	{
		if (myPosition >= mySize)
			return false;
		aByte = myData[myPosition++];
		return true;
	}
	return Read(&aByte, 1);
}

// Valid just after a successful PrivReadByte. The stream index moves back with the position; if
// they parted, later reads would return the wrong bytes. After a byte read the index is at least
// 1, even when that read refilled the buffer.
void QF_File::PrivUnreadByte()
{
	--myPosition;
	if ((myMode & MODE_STREAM) && myStreamIndex)
		--myStreamIndex;
}

bool QF_File::Write(const void* aSource, u32 aCount)
{
	if (!aCount)
		return true;
	// Streamed and windowed files have no memory buffer to change.
	if (myMode & (MODE_STREAM | MODE_WINDOW))
		return false;
	// Added in 64 bits, so a sum past the 32-bit limit is seen instead of wrapping to a small
	// number.
	u64 end = u64(myPosition) + aCount;
	if (end > LARGEST_FILE)
		return false;
	// PrivClose keeps the size for later queries; without a buffer there are no bytes behind it.
	if (!myData)
		mySize = 0;
	if (end > myCapacity)
	{
		// The buffer grows by half its size (at least one step): a file
		// written piece by piece, such as a save of several megabytes, is
		// copied a few times in all, not once per step of growth.
		u64 capacity = u64(myCapacity) + (myCapacity / 2 > WRITE_GROWTH_STEP ? myCapacity / 2 : WRITE_GROWTH_STEP);
		while (capacity < end)
			capacity += WRITE_GROWTH_STEP;
		// end passed the same limit above, so the capped capacity still holds it.
		if (capacity > LARGEST_FILE)
			capacity = LARGEST_FILE;
		PrivGrow(capacity);
	}
	// Fills the gap left by a seek past the end. With size 10, position 16 and 4 bytes to write,
	// bytes 10 to 15 become 0 and the size becomes 20. This must run before mySize changes.
	if (myPosition > mySize)
		std::memset(myData + mySize, 0, myPosition - mySize);
	std::memcpy(myData + myPosition, aSource, aCount);
	myPosition = u32(end);
	if (myPosition > mySize)
		mySize = myPosition;
	return true;
}

// Makes room ahead of known writes to save copying; size and position stay unless there was no
// buffer.
bool QF_File::Reserve(u32 aCapacity)
{
	if (myMode & (MODE_STREAM | MODE_WINDOW))
		return false;
	if (!myData)
		mySize = 0;
	if (aCapacity > myCapacity)
		PrivGrow(aCapacity);
	return true;
}

// aCapacity must be at least mySize, or the copy would overrun the new block, and at most
// LARGEST_FILE, as it is stored in 32 bits.
void QF_File::PrivGrow(u64 aCapacity)
{
	// The bytes past the size are written before the size takes them in
	// (a gap that a seek leaves is zero-filled then).
	u8* grown = static_cast<u8*>(QC_MallocForOverwrite(aCapacity));
	if (myData)
	{
		std::memcpy(grown, myData, mySize);
		QC_Free(myData);
	}
	myData = grown;
	myCapacity = u32(aCapacity);
}

bool QF_File::Seek(s32 aOffset, s32 aOrigin)
{
	s64 target;
	switch (aOrigin)
	{
	case 0:
		target = aOffset;
		break;
	case 1:
		target = s64(myPosition) + aOffset;
		break;
	case 2:
		// From the end the offset counts backwards, with the opposite sign to fseek: size 100 and
		// offset 10 give 90.
		target = s64(mySize) - aOffset;
		break;
	default:
		return false;
	}
	if (target < 0 || u64(target) > LARGEST_FILE)
		return false;
	// A written file may be positioned past its end, where Write fills the gap; a file being read
	// may go no further than its end.
	if (u64(target) > mySize && !(myMode & MODE_WRITE))
		return false;
	myPosition = u32(target);
	if (myMode & MODE_STREAM)
	{
		// The buffered bytes belong to the old position. Even a short seek therefore causes a new
		// read from the handle.
		myStreamIndex = 0;
		myStreamValid = 0;
	}
	return true;
}

// Returns the next line that has text, without leading and trailing blanks or a "//" comment: "  a
// = 1 // x" gives "a = 1". A line too long for the buffer comes in pieces over several calls.
bool QF_File::ReadLine(char* aBuffer, u32 aCapacity)
{
	if (!aCapacity)
		return false;
	u32 stored = 0;
	bool commentFlag = false;
	// After a piece that filled the buffer the next call is still inside the same line, so blanks
	// at its start are text and are kept.
	bool lineStartFlag = !myLineContinuesFlag;
	bool urlFlag = ourCommentUrlFlag.load(std::memory_order_relaxed);
	for (;;)
	{
		// One place is kept for the NUL. Inside a comment nothing more is stored, so a full buffer
		// does not end the call there.
		if (!commentFlag && stored + 1 >= aCapacity)
		{
			aBuffer[stored] = 0;
			myLineContinuesFlag = true;
			return true;
		}
		u8 c;
		if (!PrivReadByte(c))
		{
			// The end of the file: the text stands as read, less the first
			// '/' of a comment.
			if (commentFlag)
				--stored;
			aBuffer[stored] = 0;
			myLineContinuesFlag = true;
			// A last line without a line feed is still returned; false means that no text was
			// left.
			return stored > 0;
		}
		if (c == '\n')
		{
			if (commentFlag)
				--stored;
			else if (stored && aBuffer[stored - 1] == '\r')
				--stored;
			// Compared as unsigned, so bytes from 0x80 up count as text and not as blanks.
			while (stored && u8(aBuffer[stored - 1]) < '!')
				--stored;
			myLineContinuesFlag = false;
			if (stored)
			{
				aBuffer[stored] = 0;
				return true;
			}
			// Blank and comment-only lines are skipped.
			commentFlag = false;
			lineStartFlag = true;
			continue;
		}
		if (commentFlag)
			continue;
		if (lineStartFlag && c < '!')
			continue;
		lineStartFlag = false;
		if (c == '/' && stored && aBuffer[stored - 1] == '/' && !(urlFlag && stored >= 2 && aBuffer[stored - 2] == ':'))
		{
			// The first '/' is already stored, so stored is at least 1 and taking that '/' off at
			// the line's end cannot wrap.
			commentFlag = true;
			continue;
		}
		aBuffer[stored++] = char(c);
	}
}

// Unlike ReadLine it keeps blanks, comments and empty lines: an empty line returns true with an
// empty buffer. The rest of a line that is too long comes with the next call.
bool QF_File::ReadLineRaw(char* aBuffer, u32 aCapacity)
{
	if (!aCapacity)
		return false;
	u32 stored = 0;
	bool readFlag = false;
	u8 c;
	while (stored + 1 < aCapacity && PrivReadByte(c))
	{
		readFlag = true;
		if (c == '\n')
		{
			if (stored && aBuffer[stored - 1] == '\r')
				--stored;
			break;
		}
		aBuffer[stored++] = char(c);
	}
	aBuffer[stored] = 0;
	return readFlag;
}

// Reads 16-bit units with the low byte first: the bytes 41 00 give 'A'. The buffer needs
// WIDE_LINE_LENGTH + 1 units, the last for the NUL. A single byte left at the end of the file is
// dropped.
bool QF_File::ReadLineWide(char16_t* aBuffer)
{
	u32 stored = 0;
	bool readFlag = false;
	u8 low;
	u8 high;
	while (stored < WIDE_LINE_LENGTH && PrivReadByte(low))
	{
		readFlag = true;
		if (!PrivReadByte(high))
			break;
		char16_t c = char16_t(low | (high << 8));
		if (c == u'\n')
		{
			if (stored && aBuffer[stored - 1] == u'\r')
				--stored;
			break;
		}
		aBuffer[stored++] = c;
	}
	aBuffer[stored] = 0;
	return readFlag;
}

bool QF_File::ReadString(u32 aCapacity, char* aBuffer)
{
	if (!aCapacity)
		return false;
	u32 stored = 0;
	bool readFlag = false;
	u8 c;
	while (stored + 1 < aCapacity && PrivReadByte(c))
	{
		readFlag = true;
		aBuffer[stored++] = char(c);
		// The stored NUL is consumed, so the next read starts behind it. If the buffer fills
		// first, the rest of the string stays in the file for the next read.
		if (!c)
			break;
	}
	aBuffer[stored] = 0;
	return readFlag;
}

// Also consumes the blanks behind the word, so that the next call starts on a word: "ab  cd" gives
// "ab", then "cd". Blanks before the first word make it return an empty word with true. The buffer
// needs WORD_CAPACITY characters; a longer word is split across calls.
bool QF_File::ReadWord(char* aBuffer)
{
	u32 stored = 0;
	bool readFlag = false;
	u8 c;
	while (stored + 1 < WORD_CAPACITY && PrivReadByte(c))
	{
		readFlag = true;
		if (QC_IsWhiteSpace(char(c)))
			break;
		aBuffer[stored++] = char(c);
	}
	aBuffer[stored] = 0;
	while (PrivReadByte(c))
	{
		if (!QC_IsWhiteSpace(char(c)))
		{
			// This byte begins the next word and had to be read to be recognised.
			PrivUnreadByte();
			break;
		}
	}
	return readFlag;
}

bool QF_File::GetFileInfo(const char* aName, u32* aTimeStamp, u32* aSize, char* aArchiveName, u32 aArchiveNameCapacity)
{
	if (aArchiveName && aArchiveNameCapacity)
		aArchiveName[0] = 0;
	if (!aName || !aName[0])
		return false;
	QF_FileLock lock;
	// Pass 0 asks the archives that come before the disk, pass 1 the disk, pass 2 the other
	// archives; the first hit wins. A folder on disk counts as found, with size 0. The archive
	// name stays empty for a disk file, which is how a caller can tell the two apart.
	for (int pass = 0; pass < 3; ++pass)
	{
		if (pass == 1)
		{
			char path[QF_Path::MAX_DISK_PATH];
			struct stat info;
			if (!QF_Path::Resolve(aName, path, sizeof(path)) || stat(path, &info) != 0 || u64(info.st_size) > LARGEST_FILE)
				continue;
			if (aTimeStamp)
				*aTimeStamp = FileTimeToStamp(info.st_mtim.tv_sec);
			if (aSize)
				*aSize = S_ISDIR(info.st_mode) ? 0 : u32(info.st_size);
			return true;
		}
		QF_PackedFile::Entry entry;
		const char* archive = QF_PackedFile::FindFile(aName, pass == 0, &entry);
		if (!archive)
			continue;
		if (aTimeStamp)
			*aTimeStamp = entry.myTimeStamp;
		if (aSize)
			*aSize = entry.mySize;
		if (aArchiveName && aArchiveNameCapacity)
			PrivCopyOut(aArchiveName, aArchiveNameCapacity, archive, u32(std::strlen(archive)));
		return true;
	}
	return false;
}

bool QF_File::FindFiles(const char* aFolder, QF_FileList** aList)
{
	if (!aList)
		return false;
	QF_FileList::Clear(aList);
	if (!aFolder)
		return false;
	QF_FileLock lock;
	QF_PackedFile::ListFolders(aList, aFolder, true);

	char path[QF_Path::MAX_DISK_PATH];
	if (QF_Path::Resolve(aFolder[0] ? aFolder : ".", path, sizeof(path)))
	{
		// A folder that cannot be opened on disk is no failure, since the archives may still list
		// it.
		if (DIR* folder = opendir(path))
		{
			int folderHandle = dirfd(folder);
			while (dirent* item = readdir(folder))
			{
				if (!std::strcmp(item->d_name, ".") || !std::strcmp(item->d_name, ".."))
					continue;
				struct stat info;
				// Looks the item up relative to the open folder and follows links; a link with no
				// target is skipped.
				if (fstatat(folderHandle, item->d_name, &info, 0) != 0)
					continue;
				bool folderFlag = S_ISDIR(info.st_mode);
				s32 size = folderFlag ? 0 : (u64(info.st_size) > LARGEST_FILE ? -1 : s32(info.st_size));
				QF_FileList::Add(item->d_name, aList, size, FileTimeToStamp(info.st_mtim.tv_sec), folderFlag);
			}
			closedir(folder);
		}
	}

	QF_PackedFile::ListFolders(aList, aFolder, false);
	return true;
}

bool QF_File::IsFolder(const char* aPath)
{
	char path[QF_Path::MAX_DISK_PATH];
	struct stat info;
	return aPath && aPath[0] && QF_Path::Resolve(aPath, path, sizeof(path)) && stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// Creates the folders before the last part: "a/b/c.txt" makes "a" and "a/b". A path ending in '/'
// has its last folder made as well.
bool QF_File::CreatePath(const char* aPath)
{
	char path[QF_Path::MAX_DISK_PATH];
	if (!aPath || !QF_Path::Resolve(aPath, path, sizeof(path)))
		return false;
	// Starts at 1 so that the leading '/' of an absolute path is not cut to an empty name.
	for (u32 i = 1; path[i]; ++i)
	{
		if (path[i] != '/')
			continue;
		path[i] = 0;
		struct stat info;
		// A folder that exists already counts as made, but a file of that name does not.
		bool madeFlag = mkdir(path, 0777) == 0 || (errno == EEXIST && stat(path, &info) == 0 && S_ISDIR(info.st_mode));
		path[i] = '/';
		if (!madeFlag)
			return false;
	}
	return true;
}

bool QF_File::CreateFolderOf(const char* aPath)
{
	char folder[QF_Path::MAX_DISK_PATH];
	// The capacity is one less to leave room for the '/' added below, without which CreatePath
	// would not make the last folder.
	if (!aPath || !GetPath(aPath, folder, sizeof(folder) - 1))
		return false;
	if (!folder[0])
		return true;
	u32 length = u32(std::strlen(folder));
	folder[length] = '/';
	folder[length + 1] = 0;
	CreatePath(folder);
	folder[length] = 0;
	// The answer comes from looking at the folder, so the result of CreatePath is not needed.
	return IsFolder(folder);
}

// rename replaces an existing target file and fails between different file systems.
bool QF_File::Rename(const char* aOldName, const char* aNewName)
{
	char from[QF_Path::MAX_DISK_PATH];
	char to[QF_Path::MAX_DISK_PATH];
	return aOldName && aNewName && QF_Path::Resolve(aOldName, from, sizeof(from)) && QF_Path::Resolve(aNewName, to, sizeof(to))
		&& rename(from, to) == 0;
}

bool QF_File::Delete(const char* aName)
{
	char path[QF_Path::MAX_DISK_PATH];
	return aName && QF_Path::Resolve(aName, path, sizeof(path)) && unlink(path) == 0;
}

// A name without an extension gives an empty string: "a/b.txt" gives "b.txt", while "a/b" gives
// "". The result points into aPath.
const char* QF_File::GetFileName(const char* aPath)
{
	const char* extension = GetExtension(aPath);
	if (!extension[0])
		return extension;
	return PrivLastPart(aPath);
}

// Searches backwards and stops at a separator, so a dot in a folder name does not count:
// "x.tar.gz" gives "gz" and "a.b/c" gives "". The result points into aPath, without the dot.
const char* QF_File::GetExtension(const char* aPath)
{
	const char* end = aPath + std::strlen(aPath);
	for (const char* at = end; at > aPath; --at)
	{
		char c = at[-1];
		if (QF_Path::IsSeparator(c))
			return end;
		if (c == '.')
			return at;
	}
	return end;
}

// Without a dot the result is empty, not a copy of the path, and still true if aOut has room for
// the NUL. ReplaceExtension relies on this to see that there was nothing to replace.
bool QF_File::StripExtension(const char* aPath, char* aOut, u32 aCapacity)
{
	const char* dot = std::strrchr(aPath, '.');
	u32 length = dot && dot > aPath ? u32(dot - aPath) : 0;
	return PrivCopyOut(aOut, aCapacity, aPath, length);
}

bool QF_File::ReplaceExtension(char* aOut, u32 aCapacity, const char* aPath, const char* aExtension)
{
	if (!StripExtension(aPath, aOut, aCapacity))
		return false;
	if (!aOut[0])
		return true;
	if (!aExtension)
		aExtension = "";
	u32 length = u32(std::strlen(aOut));
	// The extension may come with or without its dot: "txt" and ".txt" give the same result.
	bool dotFlag = aExtension[0] != '.';
	u64 total = u64(length) + (dotFlag ? 1 : 0) + std::strlen(aExtension);
	if (total >= aCapacity)
	{
		aOut[0] = 0;
		return false;
	}
	if (dotFlag)
		aOut[length++] = '.';
	std::memcpy(aOut + length, aExtension, std::strlen(aExtension) + 1);
	return true;
}

// The last part counts as a file name when it has an extension, otherwise as a folder: "a/b.txt"
// gives "a", "a/b" and "a/b/" give "a/b", and "b.txt" gives "".
bool QF_File::GetPath(const char* aPath, char* aOut, u32 aCapacity)
{
	u32 length = u32(std::strlen(aPath));
	if (GetExtension(aPath)[0])
		length = u32(PrivLastPart(aPath) - aPath);
	if (length && QF_Path::IsSeparator(aPath[length - 1]))
		--length;
	return PrivCopyOut(aOut, aCapacity, aPath, length);
}

bool QF_File::NamesEqual(const char* aFirst, const char* aSecond)
{
	// Two null names are equal; a null and a real name are not.
	if (!aFirst || !aSecond)
		return aFirst == aSecond;
	return QC_EqualsNoCase(aFirst, aSecond);
}

bool QF_File::MakeTempFileName(char* aOut, u32 aCapacity, const char* aExtension, const char* aFolder)
{
	if (!aCapacity)
		return false;
	aOut[0] = 0;
	const char* folder = aFolder && aFolder[0] ? aFolder : std::getenv("TMPDIR");
	if (!folder || !folder[0])
		folder = "/tmp";
	char resolved[QF_Path::MAX_DISK_PATH];
	if (!QF_Path::Resolve(folder, resolved, sizeof(resolved)))
		return false;
	u32 folderLength = u32(std::strlen(resolved));
	// Drops trailing slashes but keeps the root "/", so the length marks where the folder ends in
	// the built name.
	while (folderLength > 1 && resolved[folderLength - 1] == '/')
		resolved[--folderLength] = 0;

	for (int attempt = 0; attempt < 100; ++attempt)
	{
		char name[QF_Path::MAX_DISK_PATH];
		int length = std::snprintf(name, sizeof(name), "%s/tvnXXXXXX", resolved);
		if (length < 0 || u32(length) >= sizeof(name))
			return false;
		int handle = mkstemp(name);
		if (handle < 0)
		{
			QC_ERROR("Could not make a temporary file in '%s': %s", resolved, std::strerror(errno));
			return false;
		}
		// mkstemp made the file to find an unused name. It is removed again because the final name
		// can differ by its extension and replaced dots; the caller gets a name, not a file.
		close(handle);
		unlink(name);
		// Dots of the name (never of the folder) become 't'.
		for (char* at = name + folderLength + 1; *at; ++at)
			if (*at == '.')
				*at = 't';
		length = aExtension ? std::snprintf(aOut, aCapacity, "%s.%s", name, aExtension) : std::snprintf(aOut, aCapacity, "%s", name);
		if (length < 0 || u32(length) >= aCapacity)
		{
			aOut[0] = 0;
			return false;
		}
		// The changed name was not covered by mkstemp, so it is looked up once more, and a taken
		// one leads to another attempt.
		if (!GetFileInfo(aOut))
			return true;
	}
	aOut[0] = 0;
	return false;
}

// Packs a UTC time as if every month had 31 days: one day and one second into 2000 gives 86401.
// Differences across a month's end are thus not true durations: 30 April to 1 May counts as two
// days. Times outside the accepted years give 0, the same value as the start of 2000.
u32 QF_File::FileTimeToStamp(s64 aUnixSeconds)
{
	time_t seconds = time_t(aUnixSeconds);
	struct tm parts;
	if (!gmtime_r(&seconds, &parts))
		return 0;
	s64 year = s64(parts.tm_year) + 1900;
	s32 month = parts.tm_mon + 1;
	if (year < 2000 || year > 2133 || month < 1 || month > 12 || parts.tm_mday < 1 || parts.tm_mday > 31
		|| parts.tm_hour > 23 || parts.tm_min > 59 || parts.tm_sec > 59)
		return 0;
	u64 stamp = (((((u64(year - 2000) * 12 + u64(month - 1)) * 31 + u64(parts.tm_mday - 1)) * 24 + u64(parts.tm_hour)) * 60
		+ u64(parts.tm_min)) * 60) + u64(parts.tm_sec);
	return u32(stamp);
}

// Gives local time, whereas FileTimeToStamp works in UTC.
void QF_File::GetLocalTimeParts(s32& aYear, s32& aMonth, s32& aDay, s32& aHour, s32& aMinute, s32& aSecond, s32& aMillisecond)
{
	struct timespec now;
	clock_gettime(CLOCK_REALTIME, &now);
	struct tm parts;
	localtime_r(&now.tv_sec, &parts);
	aYear = parts.tm_year + 1900;
	aMonth = parts.tm_mon + 1;
	aDay = parts.tm_mday;
	aHour = parts.tm_hour;
	aMinute = parts.tm_min;
	aSecond = parts.tm_sec;
	aMillisecond = s32(now.tv_nsec / 1000000);
}

// With a four-digit year the text has 15 characters, or 18 with seconds. aOut must hold
// TIME_STAMP_TEXT_CAPACITY characters; longer text is cut to fit.
void QF_File::MakeTimeStampText(char* aOut, bool aWithSecondsFlag)
{
	s32 year, month, day, hour, minute, second, millisecond;
	GetLocalTimeParts(year, month, day, hour, minute, second, millisecond);
	char text[64];
	int length = aWithSecondsFlag
		? std::snprintf(text, sizeof(text), "%04d%02d%02d_%02dh%02dm%02ds", year, month, day, hour, minute, second)
		: std::snprintf(text, sizeof(text), "%04d%02d%02d_%02dh%02dm", year, month, day, hour, minute);
	u32 kept = length < 0 ? 0 : (u32(length) < TIME_STAMP_TEXT_CAPACITY ? u32(length) : TIME_STAMP_TEXT_CAPACITY - 1);
	PrivCopyOut(aOut, TIME_STAMP_TEXT_CAPACITY, text, kept);
}

bool QC_FileReadU32(QF_File& aFile, u32* aDestination)
{
	return QC_FileReadU32InPlace(aFile, aDestination);
}

bool QC_FileReadU32InPlace(QF_File& aFile, void* aVariable)
{
	u8 bytes[4];
	u32 count = 4;
	// ReadAvailable succeeds with fewer bytes near the end, so the count is tested too. On failure
	// the variable keeps its value, though the position may have moved.
	if (!aFile.ReadAvailable(bytes, count) || count != 4)
		return false;
	// Files are little-endian; a swapped file is big-endian.
	u32 value = (aFile.GetMode() & QF_File::MODE_SWAPPED) ? QC_LoadU32BE(bytes) : QC_LoadU32LE(bytes);
	// Copies the bits, so the variable may be a float or lie at any alignment.
	std::memcpy(aVariable, &value, 4);
	return true;
}

bool QC_FileReadVector3(QF_File& aFile, f32* aXyz)
{
	// Stops at the first failure; components read before it have already been stored.
	return QC_FileReadU32InPlace(aFile, aXyz) && QC_FileReadU32InPlace(aFile, aXyz + 1) && QC_FileReadU32InPlace(aFile, aXyz + 2);
}

bool QC_FileWriteU32(QF_File& aFile, const void* aValue)
{
	u32 value;
	std::memcpy(&value, aValue, 4);
	u8 bytes[4];
	// Follows the same mode bit as the reader, so a file written with MODE_SWAPPED reads back with
	// it.
	if (aFile.GetMode() & QF_File::MODE_SWAPPED)
		QC_StoreU32BE(bytes, value);
	else
		QC_StoreU32LE(bytes, value);
	return aFile.Write(bytes, 4);
}

bool QC_FileAtEnd(const QF_File& aFile)
{
	// A file that is not open counts as ended, so a loop that reads until the end stops.
	return !aFile.IsOpen() || aFile.GetPosition() >= aFile.GetSize();
}

// Reverses the bytes in place, turning 0x11223344 into 0x44332211, at any alignment.
void QC_SwapBytes32(void* aValue)
{
	u8* bytes = static_cast<u8*>(aValue);
	u8 swap = bytes[0];
	bytes[0] = bytes[3];
	bytes[3] = swap;
	swap = bytes[1];
	bytes[1] = bytes[2];
	bytes[2] = swap;
}

void QC_SwapBytes16(void* aValue)
{
	u8* bytes = static_cast<u8*>(aValue);
	u8 swap = bytes[0];
	bytes[0] = bytes[1];
	bytes[1] = swap;
}

bool QC_FileExists(const char* aName)
{
	// Finds archive entries too, and is also true for a folder on disk.
	return QF_File::GetFileInfo(aName);
}

// Searches one folder on disk for the pattern in the last part; wildcards in the folder part are
// not expanded. readdir has no fixed order, so the whole folder is scanned and the first name in
// byte order is kept, which makes the result repeatable. On failure aData stays zeroed.
bool QF_FindFirstFile(const char* aPattern, QF_FindData& aData)
{
	std::memset(&aData, 0, sizeof(aData));
	if (!aPattern || !aPattern[0])
		return false;
	char pattern[QF_Path::MAX_DISK_PATH];
	u32 length = u32(std::strlen(aPattern));
	// "maps/" looks for the folder "maps" itself. A lone "/" becomes empty and is refused below.
	if (QF_Path::IsSeparator(aPattern[length - 1]))
		--length;
	if (!PrivCopyOut(pattern, sizeof(pattern), aPattern, length) || !length)
		return false;

	const char* part = PrivLastPart(pattern);
	u32 folderLength = u32(part - pattern);
	char folder[QF_Path::MAX_DISK_PATH];
	if (!PrivCopyOut(folder, sizeof(folder), folderLength ? pattern : ".", folderLength ? folderLength : 1))
		return false;
	char resolvedFolder[QF_Path::MAX_DISK_PATH];
	if (!QF_Path::Resolve(folder, resolvedFolder, sizeof(resolvedFolder)))
		return false;
	DIR* search = opendir(resolvedFolder);
	if (!search)
		return false;
	bool foundFlag = false;
	struct stat best = {};
	while (dirent* item = readdir(search))
	{
		if (!std::strcmp(item->d_name, ".") || !std::strcmp(item->d_name, ".."))
			continue;
		if (fnmatch(part, item->d_name, FNM_CASEFOLD) != 0)
			continue;
		// With "b.txt" read first and "a.txt" second, the second replaces the first; the reverse
		// order skips "b.txt" here.
		if (foundFlag && std::strcmp(item->d_name, aData.myName) >= 0)
			continue;
		struct stat info;
		// The length test must precede the strcpy; a name that does not fit is passed over.
		if (fstatat(dirfd(search), item->d_name, &info, 0) != 0 || std::strlen(item->d_name) >= sizeof(aData.myName))
			continue;
		std::strcpy(aData.myName, item->d_name);
		best = info;
		foundFlag = true;
	}
	closedir(search);
	if (!foundFlag)
		return false;
	aData.myFolderFlag = S_ISDIR(best.st_mode);
	aData.mySize = aData.myFolderFlag ? 0 : u64(best.st_size);
	aData.myTimeStamp = QF_File::FileTimeToStamp(best.st_mtim.tv_sec);
	return true;
}
