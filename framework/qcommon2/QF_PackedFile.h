// QF_PackedFile: one mounted ".sdf" archive, a read-only file of many files
// with a hashed directory (the layout is described in QF_PackedFile.cpp).
//
// Archives are mounted by name, with priority (searched before the disk, so
// they override loose files) or without (searched after it). Mounts of the
// same name are counted. The file layer (QF_File) asks the mounted archives
// whenever it opens a file for reading or lists a folder; entries are stored,
// zlib or LZMA packed, or split textures unpacked window by window.
//
// Every directory record, count, name and extent is checked at mount: a
// damaged archive is refused with an error line. An archive whose later read
// fails stays mounted but unusable, and lookups pass it by.
//
// Threads: the list of mounted archives and the archives themselves are
// guarded by the file-system lock (QF_FileLock), which every operation here
// takes. Entry data is read with pread on the archive's one descriptor, so
// window reads of split textures need no lock. A file opened from an archive
// holds a reference on it: unmounting unlinks the archive at once, and frees
// it when the last such file closes.
#pragma once

#include "QC_Types.h"

#include <atomic>

class QF_File;
struct QF_FileList;

class QF_PackedFile
{
public:
	enum : u32
	{
		COMPRESSION_STORED = 0,
		COMPRESSION_ZLIB = 1,
		COMPRESSION_LZMA = 2,
		COMPRESSION_SPLIT = 3,
		// Paths in archives are up to 255 characters; with the terminator.
		MAX_PATH = 256,
		SPLIT_HEADER_SIZE = 128,
	};
	// The one key of scrambled archives.
	enum : u8 { SCRAMBLE_KEY = 63 };

	// A directory entry. The texts point into the archive's directory and
	// stay valid while the archive is alive.
	struct Entry
	{
		u32 myTimeStamp;
		u32 mySize; // unpacked
		u32 myPackedSize;
		u32 myCompression;
		u32 myDataOffset; // from the start of the archive file
		u32 myIndex; // position in the hash order
		const char* myFolderPath; // empty for the root folder
		const char* myName;
	};

	// Mounts an archive ('\' read as '/'). An archive of that name (ignoring
	// case) already mounted is counted once more and returned (its priority
	// stays). Null when the file cannot be read or is damaged. The result is
	// valid until the archive is unmounted.
	static QF_PackedFile* Mount(const char* aFileName, bool aPriorityFlag);
	// Counts one mount of that archive off and unlinks it at 0; null or empty
	// unlinks every archive regardless of counts. False when no archive has
	// the name.
	static bool Unmount(const char* aFileName);

	// Adler-32 of the path with '\' as '/' and a to z upper-cased; aNormalised
	// (MAX_PATH bytes) gets the path with '/' separators. 0 (never a real
	// hash) for a null path or one longer than 255 characters.
	static u32 HashPath(const char* aPath, char* aNormalised);
	// Finds a normalised path in one archive. With a file object (one being
	// opened by QF_File, its mode set) the entry is also opened into it; the
	// mode says whether to stream.
	static bool Lookup(QF_PackedFile* aArchive, u32 aHash, const char* aPath, Entry* aEntry, QF_File* aFile);
	// The first usable archive of the class that has the path: its file name
	// (valid while it stays mounted), or null.
	static const char* FindFile(const char* aPath, bool aPriorityFlag, Entry* aEntry);
	// The same search, opening the entry into aFile, which gets the entry's
	// unpacked size and time stamp.
	static bool OpenEntry(QF_File& aFile, const char* aPath, bool aPriorityFlag);
	// Adds the subfolders (as folders) and the entries of a folder to a list.
	// A folder the archive lacks adds nothing and succeeds.
	static bool ListFolder(QF_PackedFile* aArchive, const char* aFolder, QF_FileList** aList);
	// ListFolder on every usable archive of the class.
	static void ListFolders(QF_FileList** aList, const char* aFolder, bool aPriorityFlag);
	// Makes the window of a split-texture file cover its position and aCount
	// bytes after it, unpacking only the parts from there to the end.
	static bool ReadWindow(QF_File& aFile, u32 aCount);
	// Marks a mounted archive scrambled with the fixed key. False when no
	// archive of that name is mounted.
	static bool MarkScrambled(const char* aFileName);
	// Other name for MarkScrambled.
	static bool FlagArchive(const char* aFileName) { return MarkScrambled(aFileName); }
	// The three packed parts of a split texture of aSize bytes (at least 128).
	static void SplitSizes(u32 aSize, u32& aPart0, u32& aPart1, u32& aPart2);

	const char* GetFileName() const { return myFileName; }
	u32 GetVersion() const { return myHeaderWord >> 24; }
	bool IsPriority() const { return myPriorityFlag; }
	bool IsUsable() const { return myUsableFlag.load(std::memory_order_relaxed); }
	bool IsScrambled() const { return myScrambledFlag; }
	u32 GetEntryCount() const { return myEntryCount; }
	// The entry at a position in hash order; false beyond the count.
	bool GetEntry(u32 aIndex, Entry& aEntry) const;

private:
	QF_PackedFile();
	~QF_PackedFile();
	QF_PackedFile(const QF_PackedFile&) = delete;
	QF_PackedFile& operator=(const QF_PackedFile&) = delete;

	// Reads and checks the header, the directory and the split tables.
	bool Open(const char* aFileName, bool aPriorityFlag);
	bool PrivReadBlock(u64 aOffset, u32 aUnpackedSize, u32 aPackedWord, const char* aWhat, u8*& aBlock, u64& aEnd);
	bool PrivCheckDirectory();
	bool PrivCheckEntryRecord(u32 aOffset, const char*& aWhy) const;
	bool PrivCheckFolderRecord(u32 aOffset, const char*& aWhy) const;
	bool PrivCheckSplitEntry(u32 aIndex, const char*& aWhy) const;
	bool PrivString(u32 aOffset, u32 aLongest, const char*& aText) const;
	u32 PrivWord(u32 aOffset) const;
	void PrivMakeEntry(u32 aIndex, u32 aRecordOffset, Entry& aEntry) const;
	bool PrivSplitRecord(u32 aIndex, u32& aHeaderOffset, u32& aPacked0, u32& aPacked1) const;
	bool PrivOpenEntry(const Entry& aEntry, QF_File& aFile);
	bool PrivReadAt(void* aDestination, u32 aCount, u64 aOffset);
	void PrivMarkUnusable(const char* aWhy);
	void PrivAcquire();
	static void PrivRelease(QF_PackedFile* aArchive);
	static void PrivUnlink(QF_PackedFile* aArchive);
	static QF_PackedFile* PrivFindMounted(const char* aNormalisedName);
	// The first usable archive of the class with the path (the entry opened
	// into aFile when given); null when none has it. The caller holds the
	// file lock.
	static QF_PackedFile* PrivSearch(const char* aPath, bool aPriorityFlag, Entry* aEntry, QF_File* aFile);

	u32 myHeaderWord;
	u32 myDirectoryOffset;
	u32 myDirectorySize;
	u32 myDirectoryPackedWord;
	bool myPriorityFlag;
	std::atomic<bool> myUsableFlag;
	char* myFileName;
	u8* myDirectory;
	u8* mySplitTable;
	u32 mySplitTableSize;
	u8* mySplitRecords;
	u32 mySplitRecordsSize;
	bool myScrambledFlag;
	u8 myScrambleKey;
	u32 myEntryCount;
	u32 myFolderCount;
	int myHandle;
	u64 myFileSize;
	s32 myMountCount;
	// Mounted (1 while linked) plus one per file open in place.
	s32 myUseCount;
	QF_PackedFile* myNext;

	static QF_PackedFile* ourFirstArchive;

	friend class QF_File;
};
