// QF_File: the one file object of the engine.
//
// Reading looks in the priority archives first, then on the disk, then in the
// other mounted archives (QF_PackedFile), so loose files and patch archives
// replace data without any change in the reader. A file is normally held
// whole in memory: reading loads it at open; writing collects everything in a
// memory buffer that reaches the disk only in Close (or the destructor).
// Streamed reading (MODE_STREAM) keeps the file open and reads through a
// 16 KB buffer; a split-texture archive entry is unpacked window by window.
//
// Paths accept '\' and '/'; a name missing on disk is looked up ignoring case
// (QF_Path::Resolve). Names from outside the program must be joined to their
// root with QF_Path::JoinConfined before they reach Open.
//
// A file that must not be lost (save, profile, options, compiled data) is
// opened with MODE_WRITE | MODE_REPLACE: Close writes it under a temporary
// name in the same folder and renames it over the old one, so a failed write
// never leaves a half-written file.
//
// Threads: Open, Close, construction with a name and destruction take the
// file-system lock; reads, writes and seeks on one object do not, so an
// object belongs to one thread at a time. Every failure is a false result;
// the object owns its buffers and frees them in Close.
#pragma once

#include "QC_Types.h"

#include <atomic>

class QF_PackedFile;
struct QF_FileList;

// What QF_FindFirstFile reports about the first match.
struct QF_FindData
{
	char myName[256];
	u64 mySize;
	u32 myTimeStamp;
	bool myFolderFlag;
};

class QF_File
{
public:
	enum Mode : u32
	{
		MODE_READ = 0x01,
		MODE_WRITE = 0x02, // whole content in memory, written back on close
		MODE_APPEND = 0x04, // implies MODE_WRITE | MODE_KEEP; starts at the end
		MODE_KEEP = 0x08, // keep existing content when writing
		MODE_STREAM = 0x10, // read through a 16 KB buffer (not for packed entries)
		MODE_SWAPPED = 0x40, // the 32-bit helpers swap byte order
		MODE_WINDOW = 0x80, // set by the archive layer for split textures
		MODE_REPLACE = 0x100, // with MODE_WRITE: close writes a temporary file and renames it
	};

	enum : u32
	{
		STREAM_BUFFER_SIZE = 16384,
		WRITE_GROWTH_STEP = 65536,
		WIDE_LINE_LENGTH = 1022,
		WORD_CAPACITY = 256,
		TIME_STAMP_TEXT_CAPACITY = 20,
	};

	QF_File();
	QF_File(const char* aName, u32 aMode);
	~QF_File();
	QF_File(const QF_File&) = delete;
	QF_File& operator=(const QF_File&) = delete;

	// Closes any previous state first. False when the name is null or empty,
	// the file is found nowhere, or the disk refuses it; the object is then
	// closed (mode 0).
	[[nodiscard]] bool Open(const char* aName, u32 aMode);
	// Opens a path of one mounted archive only, for tools that work on a
	// given archive; aMode as for reading. False when the archive lacks the
	// path or the entry does not unpack.
	[[nodiscard]] bool OpenInArchive(QF_PackedFile* aArchive, const char* aPath, u32 aMode);
	// Writes a written file back to the disk and frees the buffers. False when
	// the file was not open or writing it failed (logged). The size stays
	// readable after closing.
	bool Close();
	// Closes without writing anything back: a written file's disk copy stays
	// as it was (with MODE_REPLACE, untouched).
	void Discard();

	// Reads aCount bytes at the position. A read across the end delivers what
	// is left and succeeds; false for a count of 0, at the end, or on a failed
	// disk read.
	[[nodiscard]] bool Read(void* aDestination, u32 aCount);
	// Cuts aCount to what is left (writing the cut value back), then reads.
	[[nodiscard]] bool ReadAvailable(void* aDestination, u32& aCount);
	// Copies into the memory buffer at the position; any gap between the end
	// and the position is zero-filled. False when memory or the 32-bit size
	// runs out (the old buffer is kept).
	[[nodiscard]] bool Write(const void* aSource, u32 aCount);
	// Makes room in the memory buffer for aCapacity bytes in all, so that a
	// file written piece by piece up to that size is neither moved nor grown
	// (such as a save of about the size of the last one). Nothing for a
	// capacity the buffer has; false for a streamed or windowed file.
	bool Reserve(u32 aCapacity);
	// aOrigin 0 start, 1 current, 2 end (the position becomes size - offset).
	// False for another origin or a target below 0; beyond the size only for a
	// file opened for writing.
	bool Seek(s32 aOffset, s32 aOrigin);
	u32 GetPosition() const { return myPosition; }

	// The next text line that has content: leading blanks skipped, "//"
	// comments and trailing blanks dropped; lines end at CR LF or LF. Cut at
	// aCapacity - 1 bytes (the rest continues on the next call). False with an
	// empty text at the end of the file.
	bool ReadLine(char* aBuffer, u32 aCapacity);
	// Bytes up to CR LF or LF (dropped), the end, or aCapacity - 1 bytes; no
	// trimming and no comments. False at the end of the file.
	bool ReadLineRaw(char* aBuffer, u32 aCapacity);
	// Other name for ReadLineRaw.
	bool ReadTextLine(char* aBuffer, u32 aCapacity) { return ReadLineRaw(aBuffer, aCapacity); }
	// ReadLineRaw for little-endian 16-bit text: up to WIDE_LINE_LENGTH
	// characters into a buffer of WIDE_LINE_LENGTH + 1.
	bool ReadLineWide(char16_t* aBuffer);
	// Bytes up to and including a 0 byte, at most aCapacity - 1, always
	// terminated. False at the end of the file.
	bool ReadString(u32 aCapacity, char* aBuffer);
	// Characters up to the first blank (space, tab, CR, LF), at most 255, into
	// a buffer of WORD_CAPACITY; the blanks after it are consumed. Leading
	// blanks are not skipped. False at the end of the file.
	bool ReadWord(char* aBuffer);

	u32 GetMode() const { return myMode; }
	bool IsOpen() const { return myMode != 0; }
	// The whole content (null for streamed and windowed files).
	const u8* GetData() const { return myData; }
	u8* GetData() { return myData; }
	u32 GetSize() const { return mySize; }
	u32 GetTimeStamp() const { return myTimeStamp; }
	const char* GetName() const { return myName ? myName : ""; }
	bool GetLineContinuesFlag() const { return myLineContinuesFlag; }

	// Finding files: priority archives, then the disk, then the other archives.
	// Every out may be null; the archive name is empty for a disk file.
	static bool GetFileInfo(const char* aName, u32* aTimeStamp = nullptr, u32* aSize = nullptr, char* aArchiveName = nullptr, u32 aArchiveNameCapacity = 0);
	// Empties *aList and fills it with the entries of a folder: the priority
	// archives, the disk, then the other archives; earlier sources win.
	static bool FindFiles(const char* aFolder, QF_FileList** aList);
	static bool IsFolder(const char* aPath);
	// Creates every folder of a path; the last part is a file name and is not
	// created. Existing folders are accepted.
	static bool CreatePath(const char* aPath);
	// Creates the folder of a file path; true when it exists afterwards.
	static bool CreateFolderOf(const char* aPath);
	static bool Rename(const char* aOldName, const char* aNewName);
	static bool Delete(const char* aName);

	// Name helpers. The returned pointers point into aPath.
	static const char* GetFileName(const char* aPath);
	static const char* GetExtension(const char* aPath);
	// Out buffers: false (and an empty out) when the result does not fit.
	static bool StripExtension(const char* aPath, char* aOut, u32 aCapacity);
	static bool ReplaceExtension(char* aOut, u32 aCapacity, const char* aPath, const char* aExtension);
	// Other name for ReplaceExtension.
	static bool ChangeExtension(char* aOut, u32 aCapacity, const char* aPath, const char* aExtension) { return ReplaceExtension(aOut, aCapacity, aPath, aExtension); }
	static bool GetPath(const char* aPath, char* aOut, u32 aCapacity);
	static bool NamesEqual(const char* aFirst, const char* aSecond);

	// A name in aFolder (else the system's temporary folder) that no file has:
	// made by mkstemp, the file removed, dots of its name turned into 't', and
	// ".extension" appended when one is given.
	static bool MakeTempFileName(char* aOut, u32 aCapacity, const char* aExtension, const char* aFolder);

	// The file layer's 32-bit time stamp of a UTC time in seconds since 1970:
	// seconds on a calendar of 12 months of 31 days from 2000-01-01; 0 outside
	// the years 2000 to 2133.
	static u32 FileTimeToStamp(s64 aUnixSeconds);
	static void GetLocalTimeParts(s32& aYear, s32& aMonth, s32& aDay, s32& aHour, s32& aMinute, s32& aSecond, s32& aMillisecond);
	// "YYYYMMDD_HHhMMm" local time, with "SSs" appended when asked; aOut holds
	// TIME_STAMP_TEXT_CAPACITY.
	static void MakeTimeStampText(char* aOut, bool aWithSecondsFlag);

	// While set, "//" right after ':' does not start a comment in ReadLine
	// (so addresses survive); the line tokenizer sets it while it reads.
	static std::atomic<bool> ourCommentUrlFlag;

private:
	friend class QF_PackedFile;

	void PrivReset();
	u32 PrivBeginOpen(const char* aName, u32 aMode);
	bool PrivEndOpen(bool aOpenFlag);
	bool PrivClose(bool aWriteBackFlag);
	bool PrivOpenForReading();
	bool PrivOpenOnDisk();
	bool PrivOpenForWriting();
	bool PrivWriteBack();
	// Moves the memory buffer to one of aCapacity bytes (at least the size).
	void PrivGrow(u64 aCapacity);
	bool PrivReplaceOnDisk();
	bool PrivReadStreamed(u8* aDestination, u32 aCount);
	bool PrivReadWindowed(u8* aDestination, u32 aCount);
	bool PrivReadByte(u8& aByte);
	void PrivUnreadByte();
	int PrivStreamHandle() const;

	u32 myMode;
	u8* myData;
	u32 mySize;
	u32 myPosition;
	u32 myTimeStamp;
	u32 myCapacity;
	int myHandle;
	char* myName;
	// The resolved disk path of a file opened for writing.
	char* myDiskPath;
	bool myLineContinuesFlag;

	// Streaming: the buffer, the read index and the valid bytes in it; reads
	// go to the file at myStreamBase + position.
	u8* myStreamBuffer;
	u32 myStreamIndex;
	u32 myStreamValid;
	u64 myStreamBase;

	// Archive entries read in place (streamed or windowed) hold a reference
	// on their archive, so it outlives an unmount while the file is open.
	QF_PackedFile* myArchive;
	u32 myEntryIndex;
	u8* myHeaderBuffer;
	u32 myHeaderLength;
	u8* myWindowBuffer;
	u32 myWindowStart;
	u32 myWindowLength;
};

// Reads 4 bytes; swaps their order when the file has MODE_SWAPPED.
[[nodiscard]] bool QC_FileReadU32(QF_File& aFile, u32* aDestination);
// The same for any 4-byte variable (integers and floats alike).
[[nodiscard]] bool QC_FileReadU32InPlace(QF_File& aFile, void* aVariable);
// Three such values, as a vector's x, y and z.
[[nodiscard]] bool QC_FileReadVector3(QF_File& aFile, f32* aXyz);
// Writes 4 bytes, in swapped order when the file has MODE_SWAPPED.
[[nodiscard]] bool QC_FileWriteU32(QF_File& aFile, const void* aValue);
// True when the file is not open or the position has reached the size.
bool QC_FileAtEnd(const QF_File& aFile);
void QC_SwapBytes32(void* aValue);
void QC_SwapBytes16(void* aValue);
bool QC_FileExists(const char* aName);
// Other name for QF_File::IsFolder.
inline bool QF_IsDirectory(const char* aPath) { return QF_File::IsFolder(aPath); }
// Other name for QF_File::MakeTimeStampText.
inline void QC_LocalTimeText(char* aOut, bool aWithSecondsFlag) { QF_File::MakeTimeStampText(aOut, aWithSecondsFlag); }

// The first disk entry matching a pattern ('*' and '?' in its last part,
// matched ignoring case); a pattern ending in a separator is searched without
// it. False when nothing matches.
bool QF_FindFirstFile(const char* aPattern, QF_FindData& aData);
