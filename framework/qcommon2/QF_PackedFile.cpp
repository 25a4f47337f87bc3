// Reader of ".sdf" archives. All integers are little-endian, 32-bit unless
// stated.
//
// File header
//   offset  size  field
//   0       3     "RYS"
//   3       1     version: 9, or 10 with the extension below
//   4       4     offset of the directory block from the start of the file
//
// Packed block (the directory and the two extension tables)
//   0       4     unpacked size
//   4       4     (compression << 30) | packed size (30 bits)
//   8       n     packed bytes: 0 stored (packed size = unpacked size),
//                 1 zlib stream, 2 LZMA (5 property bytes, then the stream)
//
// Extension (version 10), right after the directory block's packed bytes,
// followed by the packed bytes of the split records, then of the split table
//   0       8     reserved
//   8       4     unpacked size of the split records (0: none)
//   12      4     (compression << 30) | packed size of the split records
//   16      4     reserved
//   20      4     unpacked size of the split table
//   24      4     (compression << 30) | packed size of the split table
//
// Directory block, unpacked; offsets are from the start of the block
//   0       4     n, number of entries
//   4       8n    n pairs {path hash, entry record offset}, hash ascending
//   4+8n    4     m, number of folders
//   8+8n    8m    m pairs {folder path hash, folder record offset}
//   ...           entry and folder records, each at a multiple of 4
//
// Entry record
//   0       4     time stamp (the file layer's stamp)
//   4       4     unpacked size
//   8       4     (compression << 30) | packed size; compression 0 to 3
//   12      4     offset of the packed data from the start of the file
//   16      4     offset of the folder's path (multiple of 4; "" for the root)
//   20      -     file name, NUL-terminated
//
// Folder record
//   0       4     k, number of subfolders
//   4       4k    offsets of the subfolder names (NUL-terminated)
//   4+4k    4     j, number of entries in the folder
//   8+4k    4j    entry record offsets (multiples of 4)
//   8+4k+4j -     the folder's path, '/' between folders, NUL-terminated
//
// Path hash: Adler-32 over the path with '\' as '/' and a..z upper-cased. A
// file's path is its folder's path, '/', and its name (the name alone in the
// root). Paths are up to 255 characters.
//
// Split table (version 10): one 8-byte element per entry in hash order
//   0       2     kind (1 for a split texture)
//   2       2     unused
//   4       4     offset of the entry's split record in the split records
// Split record: {offset of the 128-byte header in the split records, packed
// size of part 0, packed size of part 1}.
//
// Split texture (compression 3) of S bytes: the first 128 bytes are the
// header kept in the split records; the rest is cut into three parts, each a
// zlib stream of its own, packed one after the other: s0 = (S - 128) * 0.65f,
// s1 = (S - 128 - s0) * 0.65f (both truncated), s2 = the rest.
#include "QF_PackedFile.h"

#include "QC_Ascii.h"
#include "QC_ByteReader.h"
#include "QC_Compression.h"
#include "QC_Debug.h"
#include "QC_Memory.h"
#include "QF_File.h"
#include "QF_FileList.h"
#include "QF_FileLock.h"
#include "QF_FullTransfer.h"
#include "QF_Path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>

// Mounts archives on a global list, finds entries by path hash and hands their contents to
// QF_File. Open checks the directory's offsets and sizes first, so that lookups can follow them
// without tests of their own. A request runs from OpenEntry through PrivSearch and Lookup to
// PrivOpenEntry, which gives the file its unpacked data, a stream base or a split texture's
// header; ReadWindow later unpacks the rest of such a texture. Mounting, unmounting and searching
// the list happen under QF_FileLock. An archive lives until its use count reaches 0, which may be
// after it left the list.
static_assert(std::endian::native == std::endian::little, "the archive reader reads little-endian words in place");

QF_PackedFile* QF_PackedFile::ourFirstArchive = nullptr;

namespace
{
	enum : u32
	{
		HEADER_SIZE = 8,
		BLOCK_HEADER_SIZE = 8,
		EXTENSION_SIZE = 28,
		ENTRY_RECORD_SIZE = 20,
		SPLIT_ELEMENT_SIZE = 8,
		SPLIT_RECORD_SIZE = 12,
		PACKED_SIZE_MASK = 0x3FFFFFFF,
		LONGEST_NAME = 255,
		ADLER_MODULUS = 65521,
		// 0.65 as the nearest single-precision value, in 24-bit fixed point.
		SPLIT_FACTOR = 10905190,
		// deflate produces at most 258 bytes per two bits; LZMA's range coder
		// stays well below this ratio even for uniform data.
		ZLIB_LARGEST_RATIO = 1032,
		LZMA_LARGEST_RATIO = 16384,
		RATIO_SLACK = 65536,
	};

	// Whether aUnpacked bytes can come out of aPacked bytes of that packing.
	bool PrivPlausibleSize(u32 aCompression, u64 aPacked, u64 aUnpacked)
	{
		// Checked before memory is allocated, so that a damaged size field in a small archive
		// cannot demand gigabytes. Ten zlib bytes, for example, may claim at most 10 * 1032 +
		// 65536 = 75856 unpacked bytes.
		switch (aCompression)
		{
		case QF_PackedFile::COMPRESSION_STORED:
			return aPacked == aUnpacked;
		case QF_PackedFile::COMPRESSION_ZLIB:
			return aUnpacked <= aPacked * ZLIB_LARGEST_RATIO + RATIO_SLACK;
		case QF_PackedFile::COMPRESSION_LZMA:
			return aUnpacked <= aPacked * LZMA_LARGEST_RATIO + RATIO_SLACK;
		// Split textures end here too, so their checks pass COMPRESSION_ZLIB for the whole and for
		// each part.
		default:
			return false;
		}
	}

	// Unpacks a zlib or LZMA block that must give exactly aUnpacked bytes.
	bool PrivUnpack(u32 aCompression, const u8* aPacked, u32 aPackedSize, u8* aDestination, u32 aUnpacked)
	{
		if (!aUnpacked)
			return true;
		if (aCompression == QF_PackedFile::COMPRESSION_ZLIB)
			return QC_Uncompress(aPacked, aDestination, aPackedSize, aUnpacked, nullptr) == aUnpacked;
		if (aCompression == QF_PackedFile::COMPRESSION_LZMA)
			return QC_UncompressLzma(aPacked, aPackedSize, aDestination, aUnpacked);
		return false;
	}

	// Always terminates the result and cuts it at aCapacity - 1 characters. Letter case is kept,
	// because PrivFindMounted ignores it when comparing.
	void PrivNormaliseName(const char* aName, char* aOut, u32 aCapacity)
	{
		u32 i = 0;
		for (; aName[i] && i + 1 < aCapacity; ++i)
			aOut[i] = QF_Path::IsSeparator(aName[i]) ? '/' : aName[i];
		aOut[i] = 0;
	}
}

// Null pointers and a handle of -1 let the destructor clean up after an Open that stopped at any
// step; 0 would not do for the handle, since it is a valid descriptor.
QF_PackedFile::QF_PackedFile()
	: myHeaderWord(0)
	, myDirectoryOffset(0)
	, myDirectorySize(0)
	, myDirectoryPackedWord(0)
	, myPriorityFlag(false)
	, myUsableFlag(false)
	, myFileName(nullptr)
	, myDirectory(nullptr)
	, mySplitTable(nullptr)
	, mySplitTableSize(0)
	, mySplitRecords(nullptr)
	, mySplitRecordsSize(0)
	, myScrambledFlag(false)
	, myScrambleKey(0)
	, myEntryCount(0)
	, myFolderCount(0)
	, myHandle(-1)
	, myFileSize(0)
	, myMountCount(0)
	, myUseCount(0)
	, myNext(nullptr)
{
}

QF_PackedFile::~QF_PackedFile()
{
	if (myHandle >= 0)
		close(myHandle);
	if (myDirectory)
		QC_Free(myDirectory);
	if (mySplitTable)
		QC_Free(mySplitTable);
	if (mySplitRecords)
		QC_Free(mySplitRecords);
	QC_DeleteCString(&myFileName);
}

// Mounting an archive that is already mounted returns the same object and only raises its mount
// count; the priority flag of the first mount stays in force.
QF_PackedFile* QF_PackedFile::Mount(const char* aFileName, bool aPriorityFlag)
{
	if (!aFileName || !aFileName[0])
		return nullptr;
	char name[QF_Path::MAX_DISK_PATH];
	// Refused instead of cut, because a shortened name could stand for a different archive.
	if (std::strlen(aFileName) >= sizeof(name))
	{
		QC_ERROR("The archive name '%s' is too long", aFileName);
		return nullptr;
	}
	PrivNormaliseName(aFileName, name, sizeof(name));

	QF_FileLock lock;
	if (QF_PackedFile* mounted = PrivFindMounted(name))
	{
		++mounted->myMountCount;
		return mounted;
	}
	QF_PackedFile* archive = new QF_PackedFile();
	// Two counts with different meanings: myMountCount counts the Mount calls, while myUseCount
	// holds one reference for the list and one for each file that reads in place. With two mounts
	// and one streamed file both are 2; the second Unmount drops the list's reference, and the
	// archive stays until the file gives back its own.
	archive->myMountCount = 1;
	archive->myUseCount = 1;
	// Pushed at the head, so among archives of the same priority the one mounted last is searched
	// first.
	archive->myNext = ourFirstArchive;
	ourFirstArchive = archive;
	if (!archive->Open(name, aPriorityFlag))
	{
		// The use count is still 1 here, so the release deletes the archive along with whatever
		// Open had already acquired.
		PrivUnlink(archive);
		PrivRelease(archive);
		return nullptr;
	}
	return archive;
}

bool QF_PackedFile::Unmount(const char* aFileName)
{
	QF_FileLock lock;
	if (!aFileName || !aFileName[0])
	{
		// With no name given, every archive leaves the list whatever its mount count. The head is
		// read afresh each round because PrivUnlink clears myNext of the archive it removes.
		while (QF_PackedFile* archive = ourFirstArchive)
		{
			PrivUnlink(archive);
			PrivRelease(archive);
		}
		return true;
	}
	char name[QF_Path::MAX_DISK_PATH];
	PrivNormaliseName(aFileName, name, sizeof(name));
	QF_PackedFile* archive = PrivFindMounted(name);
	if (!archive)
		return false;
	if (--archive->myMountCount <= 0)
	{
		PrivUnlink(archive);
		PrivRelease(archive);
	}
	return true;
}

QF_PackedFile* QF_PackedFile::PrivFindMounted(const char* aNormalisedName)
{
	for (QF_PackedFile* archive = ourFirstArchive; archive; archive = archive->myNext)
		if (QF_File::NamesEqual(archive->myFileName, aNormalisedName))
			return archive;
	return nullptr;
}

void QF_PackedFile::PrivUnlink(QF_PackedFile* aArchive)
{
	// Walking the links instead of the nodes lets the head be replaced like any other link.
	for (QF_PackedFile** link = &ourFirstArchive; *link; link = &(*link)->myNext)
	{
		if (*link == aArchive)
		{
			*link = aArchive->myNext;
			break;
		}
	}
	aArchive->myNext = nullptr;
}

void QF_PackedFile::PrivAcquire()
{
	++myUseCount;
}

void QF_PackedFile::PrivRelease(QF_PackedFile* aArchive)
{
	// The archive may be gone on return, so a caller must not touch it afterwards.
	if (--aArchive->myUseCount <= 0)
		delete aArchive;
}

// Works through the file in order: header, directory, then the extension tables, whose place is
// known only from the directory's end. After a failure the object stays partly filled, and Mount
// deletes it. The caller holds the file-system lock.
bool QF_PackedFile::Open(const char* aFileName, bool aPriorityFlag)
{
	QC_CopyCString(&myFileName, aFileName);
	myPriorityFlag = aPriorityFlag;

	char path[QF_Path::MAX_DISK_PATH];
	// O_CLOEXEC keeps the descriptor from being inherited by programs started with exec.
	if (!QF_Path::Resolve(aFileName, path, sizeof(path)) || (myHandle = open(path, O_RDONLY | O_CLOEXEC)) < 0)
	{
		QC_ERROR("Could not open the archive '%s': %s", aFileName, std::strerror(errno));
		return false;
	}
	struct stat info;
	// A folder can also be opened read-only, so the type is tested before st_size is taken as the
	// archive's length.
	if (fstat(myHandle, &info) != 0 || !S_ISREG(info.st_mode))
	{
		QC_ERROR("The archive '%s' is not a file", aFileName);
		return false;
	}
	myFileSize = u64(info.st_size);

	u8 header[HEADER_SIZE];
	if (myFileSize < HEADER_SIZE || !PrivReadAt(header, HEADER_SIZE, 0))
	{
		QC_ERROR("The archive '%s' is damaged: it is too short for its header", aFileName);
		return false;
	}
	if (std::memcmp(header, "RYS", 3) != 0)
	{
		QC_ERROR("The file '%s' is not an archive: its magic is wrong", aFileName);
		return false;
	}
	if (header[3] != 9 && header[3] != 10)
	{
		QC_ERROR("The archive '%s' has the unknown version %u", aFileName, u32(header[3]));
		return false;
	}
	// Loaded as a little-endian word, the version byte lands in the top 8 bits: version 10 gives
	// 0x0A535952.
	myHeaderWord = QC_LoadU32LE(header);
	myDirectoryOffset = QC_LoadU32LE(header + 4);

	u8 block[BLOCK_HEADER_SIZE];
	// Widened to 64 bits before adding, so an offset near the 32-bit limit cannot wrap: 0xFFFFFFFC
	// + 8 gives 0x100000004 and is refused, where 32 bits would give 4.
	if (u64(myDirectoryOffset) + BLOCK_HEADER_SIZE > myFileSize || !PrivReadAt(block, BLOCK_HEADER_SIZE, myDirectoryOffset))
	{
		QC_ERROR("The archive '%s' is damaged: its directory lies outside the file", aFileName);
		return false;
	}
	myDirectorySize = QC_LoadU32LE(block);
	myDirectoryPackedWord = QC_LoadU32LE(block + 4);
	// Each block that is read moves this to the first byte after its packed data. With the
	// directory block at 1000 and 500 packed bytes, it becomes 1008 + 500 = 1508; the extension
	// fills 28 bytes from there, and the split records begin at 1536.
	u64 end = 0;
	if (!PrivReadBlock(u64(myDirectoryOffset) + BLOCK_HEADER_SIZE, myDirectorySize, myDirectoryPackedWord, "directory", myDirectory, end))
		return false;
	if (!PrivCheckDirectory())
		return false;

	if (GetVersion() >= 10)
	{
		u8 extension[EXTENSION_SIZE];
		if (end + EXTENSION_SIZE > myFileSize || !PrivReadAt(extension, EXTENSION_SIZE, end))
		{
			QC_ERROR("The archive '%s' is damaged: its extension header is missing", aFileName);
			return false;
		}
		end += EXTENSION_SIZE;
		mySplitRecordsSize = QC_LoadU32LE(extension + 8);
		// A size of 0 means the block is absent: its pointer stays null and the end does not move,
		// so the split table follows directly.
		if (mySplitRecordsSize && !PrivReadBlock(end, mySplitRecordsSize, QC_LoadU32LE(extension + 12), "split records", mySplitRecords, end))
			return false;
		mySplitTableSize = QC_LoadU32LE(extension + 20);
		if (mySplitTableSize && !PrivReadBlock(end, mySplitTableSize, QC_LoadU32LE(extension + 24), "split table", mySplitTable, end))
			return false;
	}
	// Needs the checked directory and both split tables, so it comes last. It runs for version 9
	// as well, where the tables are null, so a split texture in such an archive makes the mount
	// fail.
	for (u32 i = 0; i < myEntryCount; ++i)
	{
		const char* why = nullptr;
		if (!PrivCheckSplitEntry(i, why))
		{
			QC_ERROR("The archive '%s' is damaged: %s", aFileName, why);
			return false;
		}
	}
	// Set only after every check has passed; Lookup and ListFolders pass over an archive without
	// it.
	myUsableFlag.store(true);
	return true;
}

// Allocates aBlock and sets aEnd only on success. After a failure aBlock may already point to
// memory; the callers pass members, so the destructor frees it.
bool QF_PackedFile::PrivReadBlock(u64 aOffset, u32 aUnpackedSize, u32 aPackedWord, const char* aWhat, u8*& aBlock, u64& aEnd)
{
	// The top 2 bits hold the packing and the low 30 the size: 0x40001000 means zlib with 4096
	// packed bytes.
	u32 compression = aPackedWord >> 30;
	u32 packedSize = aPackedWord & PACKED_SIZE_MASK;
	if (aOffset + packedSize > myFileSize)
	{
		QC_ERROR("The archive '%s' is damaged: its %s runs past the end of the file", myFileName, aWhat);
		return false;
	}
	if (!PrivPlausibleSize(compression, packedSize, aUnpackedSize))
	{
		QC_ERROR("The archive '%s' is damaged: its %s has an impossible size or packing", myFileName, aWhat);
		return false;
	}
	// One byte more, always 0, so that no text in the block can run off it.
	aBlock = static_cast<u8*>(QC_Malloc(u64(aUnpackedSize) + 1));
	aBlock[aUnpackedSize] = 0;
	bool readFlag;
	if (compression == COMPRESSION_STORED)
		readFlag = PrivReadAt(aBlock, aUnpackedSize, aOffset);
	else
	{
		u8* packed = static_cast<u8*>(QC_Malloc(packedSize));
		readFlag = PrivReadAt(packed, packedSize, aOffset);
		if (readFlag && !PrivUnpack(compression, packed, packedSize, aBlock, aUnpackedSize))
		{
			QC_Free(packed);
			QC_ERROR("The archive '%s' is damaged: its %s does not unpack", myFileName, aWhat);
			return false;
		}
		QC_Free(packed);
	}
	if (!readFlag)
	{
		QC_ERROR("Could not read the %s of the archive '%s': %s", aWhat, myFileName, std::strerror(errno));
		return false;
	}
	aEnd = aOffset + packedSize;
	return true;
}

// Tests no bounds: the offset must already be known to leave 4 bytes inside the directory.
u32 QF_PackedFile::PrivWord(u32 aOffset) const
{
	return QC_LoadU32LE(myDirectory + aOffset);
}

// Succeeds only if a terminator is found inside the directory within aLongest characters, and sets
// aText only then. With a directory of 1000 bytes and an offset of 900, the 0 must be among the
// last 100 bytes; the extra 0 that PrivReadBlock appends lies outside and does not count.
bool QF_PackedFile::PrivString(u32 aOffset, u32 aLongest, const char*& aText) const
{
	if (aOffset >= myDirectorySize)
		return false;
	u32 room = myDirectorySize - aOffset;
	if (room > aLongest + 1)
		room = aLongest + 1;
	if (!std::memchr(myDirectory + aOffset, 0, room))
		return false;
	aText = reinterpret_cast<const char*>(myDirectory + aOffset);
	return true;
}

// The first problem found is kept in why, which also stops the loops that follow. The counts are
// stored only once both pair tables are known to fit, since everything later uses them as bounds.
bool QF_PackedFile::PrivCheckDirectory()
{
	const char* why = nullptr;
	u64 size = myDirectorySize;
	if (size < 8)
		why = "the directory is too short";
	else
	{
		// Held in 64 bits because a damaged count could wrap the product: 0x20000000 entries times
		// 8 is exactly 2^32, which would look like 0 in 32 bits.
		u64 entries = PrivWord(0);
		if (8 + 8 * entries > size)
			why = "the entry count does not fit the directory";
		else
		{
			u64 folders = PrivWord(u32(4 + 8 * entries));
			// The fixed 8 bytes are the two counts. Three entries and two folders need at least 8
			// + 24 + 16 = 48 bytes.
			if (8 + 8 * entries + 8 * folders > size)
				why = "the folder count does not fit the directory";
			else
			{
				myEntryCount = u32(entries);
				myFolderCount = u32(folders);
			}
		}
	}
	for (u32 i = 0; !why && i < myEntryCount; ++i)
	{
		// Lookup relies on ascending hashes for its search and its early exit. Equal neighbours
		// are allowed, because different paths can share a hash.
		if (i && PrivWord(4 + 8 * i) < PrivWord(4 + 8 * (i - 1)))
			why = "the path hashes are out of order";
		else
			PrivCheckEntryRecord(PrivWord(8 + 8 * i), why);
	}
	// Skips both counts and the entry pairs: with three entries the folder count sits at 28 and
	// the first folder pair at 32.
	u32 folderPairs = 8 + 8 * myEntryCount;
	for (u32 i = 0; !why && i < myFolderCount; ++i)
		PrivCheckFolderRecord(PrivWord(folderPairs + 8 * i + 4), why);
	if (why)
	{
		// Counts of 0 keep GetEntry and ListFolder away from records that failed the checks.
		myEntryCount = 0;
		myFolderCount = 0;
		QC_ERROR("The archive '%s' is damaged: %s", myFileName, why);
		return false;
	}
	return true;
}

// The order of the tests matters, as each read depends on the bounds proved before it. aWhy must
// be null on entry, because the result is taken from it. The extra byte in the size test leaves
// room for at least the terminator of the name.
bool QF_PackedFile::PrivCheckEntryRecord(u32 aOffset, const char*& aWhy) const
{
	const char* text;
	if (aOffset % 4)
		aWhy = "an entry record is not aligned";
	else if (u64(aOffset) + ENTRY_RECORD_SIZE + 1 > myDirectorySize)
		aWhy = "an entry record lies outside the directory";
	else if (PrivWord(aOffset + 16) % 4)
		aWhy = "an entry's folder path is not aligned";
	else if (!PrivString(PrivWord(aOffset + 16), LONGEST_NAME, text))
		aWhy = "an entry's folder path lies outside the directory or is too long";
	else if (!PrivString(aOffset + ENTRY_RECORD_SIZE, LONGEST_NAME, text))
		aWhy = "an entry's name is unterminated or longer than 255 characters";
	else
	{
		u32 size = PrivWord(aOffset + 4);
		u32 packedWord = PrivWord(aOffset + 8);
		u32 compression = packedWord >> 30;
		u64 packedSize = packedWord & PACKED_SIZE_MASK;
		if (u64(PrivWord(aOffset + 12)) + packedSize > myFileSize)
			aWhy = "an entry's data runs past the end of the file";
		else if (compression == COMPRESSION_SPLIT)
		{
			// The header size is compared first, so the subtraction cannot wrap below 0.
			if (size < SPLIT_HEADER_SIZE || !PrivPlausibleSize(COMPRESSION_ZLIB, packedSize, size - SPLIT_HEADER_SIZE))
				aWhy = "a split texture has an impossible size";
		}
		else if (!PrivPlausibleSize(compression, packedSize, size))
			aWhy = "an entry has an impossible size for its packing";
	}
	return !aWhy;
}

bool QF_PackedFile::PrivCheckFolderRecord(u32 aOffset, const char*& aWhy) const
{
	u64 size = myDirectorySize;
	if (aOffset % 4 || u64(aOffset) + 4 > size)
	{
		aWhy = aOffset % 4 ? "a folder record is not aligned" : "a folder record lies outside the directory";
		return false;
	}
	u64 subfolders = PrivWord(aOffset);
	// The 8 covers this count and the entry count behind the subfolder offsets, so that one can be
	// read next. For a record at 100 with two subfolders, the names' offsets are at 104 and 108
	// and the entry count at 112, so the directory must reach 116.
	if (aOffset + 8 + 4 * subfolders > size)
	{
		aWhy = "a folder's subfolder count does not fit the directory";
		return false;
	}
	const char* text;
	for (u32 i = 0; i < subfolders; ++i)
	{
		if (!PrivString(PrivWord(aOffset + 4 + 4 * i), LONGEST_NAME, text))
		{
			aWhy = "a subfolder name lies outside the directory";
			return false;
		}
	}
	u32 entriesAt = u32(aOffset + 4 + 4 * subfolders);
	u64 entries = PrivWord(entriesAt);
	if (entriesAt + 4 + 4 * entries > size)
	{
		aWhy = "a folder's entry count does not fit the directory";
		return false;
	}
	// Folder records carry their own entry offsets, which need not be among those in the hash
	// table, so the records they lead to are checked here too.
	for (u32 i = 0; i < entries; ++i)
		if (!PrivCheckEntryRecord(PrivWord(entriesAt + 4 + 4 * i), aWhy))
			return false;
	// If the entry offsets fill the directory to its last byte, the path would start at its end,
	// and PrivString refuses that.
	if (!PrivString(u32(entriesAt + 4 + 4 * entries), LONGEST_NAME, text))
	{
		aWhy = "a folder's path is unterminated or longer than 255 characters";
		return false;
	}
	return true;
}

// Follows an entry's hash position to its split table element, and from there to its split record.
// The outputs are meaningful only when the result is true, since they are filled before the
// header's bounds are tested.
bool QF_PackedFile::PrivSplitRecord(u32 aIndex, u32& aHeaderOffset, u32& aPacked0, u32& aPacked1) const
{
	if (!mySplitTable || u64(aIndex) * SPLIT_ELEMENT_SIZE + SPLIT_ELEMENT_SIZE > mySplitTableSize)
		return false;
	const u8* element = mySplitTable + u64(aIndex) * SPLIT_ELEMENT_SIZE;
	u32 kind = QC_LoadU16LE(element);
	u32 record = QC_LoadU32LE(element + 4);
	if (kind != 1 || !mySplitRecords || u64(record) + SPLIT_RECORD_SIZE > mySplitRecordsSize)
		return false;
	aHeaderOffset = QC_LoadU32LE(mySplitRecords + record);
	aPacked0 = QC_LoadU32LE(mySplitRecords + record + 4);
	aPacked1 = QC_LoadU32LE(mySplitRecords + record + 8);
	return u64(aHeaderOffset) + SPLIT_HEADER_SIZE <= mySplitRecordsSize;
}

bool QF_PackedFile::PrivCheckSplitEntry(u32 aIndex, const char*& aWhy) const
{
	Entry entry;
	GetEntry(aIndex, entry);
	if (entry.myCompression != COMPRESSION_SPLIT)
		return true;
	u32 headerOffset, packed0, packed1;
	if (!PrivSplitRecord(aIndex, headerOffset, packed0, packed1))
	{
		aWhy = "a split texture has no valid split record";
		return false;
	}
	// Added in 64 bits, and needed for the subtraction below and the one in ReadWindow: neither
	// can wrap once this has passed.
	if (u64(packed0) + packed1 > entry.myPackedSize)
	{
		aWhy = "a split texture's parts are larger than its data";
		return false;
	}
	u64 packed2 = u64(entry.myPackedSize) - packed0 - packed1;
	u32 size0, size1, size2;
	SplitSizes(entry.mySize, size0, size1, size2);
	// Every part is a zlib stream of its own, so each must be plausible by itself; a believable
	// total could hide one impossible part.
	if (!PrivPlausibleSize(COMPRESSION_ZLIB, packed0, size0) || !PrivPlausibleSize(COMPRESSION_ZLIB, packed1, size1)
		|| !PrivPlausibleSize(COMPRESSION_ZLIB, packed2, size2))
	{
		aWhy = "a split texture's part has an impossible size";
		return false;
	}
	return true;
}

bool QF_PackedFile::GetEntry(u32 aIndex, Entry& aEntry) const
{
	if (aIndex >= myEntryCount)
		return false;
	PrivMakeEntry(aIndex, PrivWord(8 + 8 * aIndex), aEntry);
	return true;
}

// Expects a record that passed PrivCheckEntryRecord. The folder path and the name point into
// myDirectory, so they are valid only while the archive lives.
void QF_PackedFile::PrivMakeEntry(u32 aIndex, u32 aRecordOffset, Entry& aEntry) const
{
	u32 packedWord = PrivWord(aRecordOffset + 8);
	aEntry.myTimeStamp = PrivWord(aRecordOffset);
	aEntry.mySize = PrivWord(aRecordOffset + 4);
	aEntry.myPackedSize = packedWord & PACKED_SIZE_MASK;
	aEntry.myCompression = packedWord >> 30;
	aEntry.myDataOffset = PrivWord(aRecordOffset + 12);
	aEntry.myIndex = aIndex;
	aEntry.myFolderPath = reinterpret_cast<const char*>(myDirectory + PrivWord(aRecordOffset + 16));
	aEntry.myName = reinterpret_cast<const char*>(myDirectory + aRecordOffset + ENTRY_RECORD_SIZE);
}

// Writes the path with '/' separators and unchanged case into aNormalised, which needs room for
// 256 bytes. A result of 0 can only mean a null or overlong path: the low half starts at 1 and
// reaches at most 1 + 255 * 255 = 65026, below the modulus, so it never becomes 0. The path "a"
// counts as 'A' (65), which makes both halves 66 and the hash 0x00420042.
u32 QF_PackedFile::HashPath(const char* aPath, char* aNormalised)
{
	aNormalised[0] = 0;
	if (!aPath)
		return 0;
	u32 length = u32(std::strlen(aPath));
	if (length > LONGEST_NAME)
		return 0;
	u32 a = 1;
	u32 b = 0;
	for (u32 i = 0; i < length; ++i)
	{
		char c = QF_Path::IsSeparator(aPath[i]) ? '/' : aPath[i];
		aNormalised[i] = c;
		// The cast makes bytes above 127 count as positive values even where char is signed.
		a = (a + u8(QC_UpperAscii(c))) % ADLER_MODULUS;
		b = (b + a) % ADLER_MODULUS;
	}
	aNormalised[length] = 0;
	return (b << 16) | a;
}

bool QF_PackedFile::Lookup(QF_PackedFile* aArchive, u32 aHash, const char* aPath, Entry* aEntry, QF_File* aFile)
{
	if (!aArchive || !aHash || !aPath || !aArchive->IsUsable())
		return false;
	u32 count = aArchive->myEntryCount;
	u32 index = 0;
	// Keeps index at 0 or at a hash below aHash, so no match is ever jumped over; the loop below
	// walks the remaining distance. With the seven hashes 10 to 70 and a search for 70, the steps
	// 3 and 1 lead to index 4 (50), and the walk goes on to index 6.
	for (u32 step = count / 2; step; step /= 2)
		if (aArchive->PrivWord(4 + 8 * (index + step)) < aHash)
			index += step;
	u32 pathLength = u32(std::strlen(aPath));
	for (; index < count; ++index)
	{
		u32 hash = aArchive->PrivWord(4 + 8 * index);
		if (hash > aHash)
			return false;
		if (hash < aHash)
			continue;
		Entry entry;
		aArchive->GetEntry(index, entry);
		u32 folderLength = u32(std::strlen(entry.myFolderPath));
		// A hash can be shared, so the path itself decides. For "data/ui/x.dds" and the folder
		// "data/ui" of length 7, the separator must be at position 7 and the name starts at 8. The
		// length test comes first so that nothing is read past the path's end.
		bool matchFlag = folderLength
			? pathLength > folderLength && QC_CompareNoCaseN(aPath, entry.myFolderPath, folderLength) == 0 && aPath[folderLength] == '/'
				&& QF_File::NamesEqual(aPath + folderLength + 1, entry.myName)
			: QF_File::NamesEqual(aPath, entry.myName);
		if (!matchFlag)
			continue;
		if (aEntry)
			*aEntry = entry;
		// When a file is to be opened, a match that fails to open counts as not found, and
		// PrivSearch goes on to the next archive.
		return aFile ? aArchive->PrivOpenEntry(entry, *aFile) : true;
	}
	return false;
}

// Walks the list without locking, so the caller must hold the file-system lock.
QF_PackedFile* QF_PackedFile::PrivSearch(const char* aPath, bool aPriorityFlag, Entry* aEntry, QF_File* aFile)
{
	char path[MAX_PATH];
	u32 hash = HashPath(aPath, path);
	if (!hash)
		return nullptr;
	for (QF_PackedFile* archive = ourFirstArchive; archive; archive = archive->myNext)
		if (archive->myPriorityFlag == aPriorityFlag && Lookup(archive, hash, path, aEntry, aFile))
			return archive;
	return nullptr;
}

const char* QF_PackedFile::FindFile(const char* aPath, bool aPriorityFlag, Entry* aEntry)
{
	QF_FileLock lock;
	QF_PackedFile* archive = PrivSearch(aPath, aPriorityFlag, aEntry, nullptr);
	return archive ? archive->myFileName : nullptr;
}

bool QF_PackedFile::OpenEntry(QF_File& aFile, const char* aPath, bool aPriorityFlag)
{
	QF_FileLock lock;
	return PrivSearch(aPath, aPriorityFlag, nullptr, &aFile) != nullptr;
}

// Fills aFile in one of three ways: a split texture gets only its header and is unpacked later by
// ReadWindow, a streamed entry only the place of its data in the archive, and any other entry its
// whole content.
bool QF_PackedFile::PrivOpenEntry(const Entry& aEntry, QF_File& aFile)
{
	u32 mode = aFile.myMode & ~u32(QF_File::MODE_WINDOW);
	// Streaming takes bytes straight from the archive file, which works only for stored data; a
	// packed entry loses the mode and is not streamed.
	if (aEntry.myCompression != COMPRESSION_STORED)
		mode &= ~u32(QF_File::MODE_STREAM);
	u8* data = nullptr;

	if (aEntry.myCompression == COMPRESSION_SPLIT)
	{
		u32 headerOffset, packed0, packed1;
		if (!PrivSplitRecord(aEntry.myIndex, headerOffset, packed0, packed1))
			return false;
		aFile.myHeaderBuffer = static_cast<u8*>(QC_Malloc(SPLIT_HEADER_SIZE));
		std::memcpy(aFile.myHeaderBuffer, mySplitRecords + headerOffset, SPLIT_HEADER_SIZE);
		aFile.myHeaderLength = SPLIT_HEADER_SIZE;
		aFile.myEntryIndex = aEntry.myIndex;
		mode |= QF_File::MODE_WINDOW;
	}
	else if (mode & QF_File::MODE_STREAM)
		aFile.myStreamBase = aEntry.myDataOffset;
	else
	{
		// An empty entry still asks for one byte, so that myData has a buffer to point to.
		data = static_cast<u8*>(QC_Malloc(aEntry.mySize ? aEntry.mySize : 1));
		bool readFlag;
		if (aEntry.myCompression == COMPRESSION_STORED)
			readFlag = PrivReadAt(data, aEntry.mySize, aEntry.myDataOffset);
		else
		{
			u8* packed = static_cast<u8*>(QC_Malloc(aEntry.myPackedSize ? aEntry.myPackedSize : 1));
			readFlag = PrivReadAt(packed, aEntry.myPackedSize, aEntry.myDataOffset);
			// Failed unpacking gives up this entry alone, while a failed read further down takes
			// the whole archive out of use.
			if (readFlag && !PrivUnpack(aEntry.myCompression, packed, aEntry.myPackedSize, data, aEntry.mySize))
			{
				QC_ERROR("Could not unpack '%s' from the archive '%s'", aEntry.myName, myFileName);
				QC_Free(packed);
				QC_Free(data);
				return false;
			}
			QC_Free(packed);
		}
		if (!readFlag)
		{
			PrivMarkUnusable("an entry could not be read");
			QC_Free(data);
			return false;
		}
		if (myScrambledFlag)
			for (u32 i = 0; i < aEntry.mySize; ++i)
				data[i] ^= myScrambleKey;
	}

	// These modes come back to the archive's descriptor after this call, so they hold a reference;
	// a file loaded whole no longer needs the archive.
	if (mode & (QF_File::MODE_STREAM | QF_File::MODE_WINDOW))
	{
		PrivAcquire();
		aFile.myArchive = this;
	}
	// Assigned when nothing can fail any more, because a nonzero mode is what makes the file count
	// as open.
	aFile.myData = data;
	aFile.myMode = mode;
	aFile.mySize = aEntry.mySize;
	aFile.myCapacity = aEntry.mySize;
	aFile.myTimeStamp = aEntry.myTimeStamp;
	return true;
}

bool QF_PackedFile::PrivReadAt(void* aDestination, u32 aCount, u64 aOffset)
{
	return QF_ReadFullyAt(myHandle, aDestination, aCount, aOffset);
}

void QF_PackedFile::PrivMarkUnusable(const char* aWhy)
{
	// Later lookups skip the archive, but it stays mounted and keeps its memory, and files that
	// hold a reference can still reach it.
	myUsableFlag.store(false);
	QC_ERROR("The archive '%s' is no longer used: %s (%s)", myFileName, aWhy, std::strerror(errno));
}

// Must give the same cuts as the packer, since the sizes are stored nowhere. For 1129 bytes the
// rest is 1001: the first part takes 650 (650.65 truncated), the second 228 of the remaining 351,
// and the third the last 123. The products are formed in 64 bits, as a 32-bit size times a 24-bit
// factor needs up to 56.
void QF_PackedFile::SplitSizes(u32 aSize, u32& aPart0, u32& aPart1, u32& aPart2)
{
	u32 rest = aSize > SPLIT_HEADER_SIZE ? aSize - SPLIT_HEADER_SIZE : 0;
	aPart0 = u32((u64(rest) * SPLIT_FACTOR) >> 24);
	aPart1 = u32((u64(rest - aPart0) * SPLIT_FACTOR) >> 24);
	aPart2 = rest - aPart0 - aPart1;
}

// Makes the bytes at the file's position available. A window runs from the start of one part to
// the end of the texture, so reading forward never needs a second one; only going back before its
// start does. aCount merely decides whether the present window suffices and is not compared with
// the texture's end after loading.
bool QF_PackedFile::ReadWindow(QF_File& aFile, u32 aCount)
{
	u32 position = aFile.myPosition;
	if (aFile.myWindowBuffer && position >= aFile.myWindowStart
		&& u64(position) + aCount <= u64(aFile.myWindowStart) + aFile.myWindowLength)
		return true;
	QF_PackedFile* archive = aFile.myArchive;
	if (!archive || !(aFile.myMode & QF_File::MODE_WINDOW))
		return false;
	if (aFile.myWindowBuffer)
		QC_Free(aFile.myWindowBuffer);
	// Cleared before anything can fail, so an error leaves no pointer to freed memory behind.
	aFile.myWindowBuffer = nullptr;
	aFile.myWindowStart = 0;
	aFile.myWindowLength = 0;

	Entry entry;
	u32 headerOffset;
	u32 packed[3];
	if (!archive->GetEntry(aFile.myEntryIndex, entry) || !archive->PrivSplitRecord(entry.myIndex, headerOffset, packed[0], packed[1]))
		return false;
	packed[2] = entry.myPackedSize - packed[0] - packed[1];
	u32 sizes[3];
	SplitSizes(entry.mySize, sizes[0], sizes[1], sizes[2]);

	u32 first = 0;
	u32 start = SPLIT_HEADER_SIZE;
	// Finds the part that holds the position, stopping at the last one. In a texture of 1129 bytes
	// with parts of 650, 228 and 123, position 800 lies in the second part, which starts at 128 +
	// 650 = 778; the window then holds the 351 bytes from there to the end.
	while (first < 2 && position >= start + sizes[first])
		start += sizes[first++];
	u32 skipped = first == 0 ? 0 : (first == 1 ? packed[0] : packed[0] + packed[1]);
	u32 toRead = entry.myPackedSize - skipped;

	u8* source = static_cast<u8*>(QC_Malloc(toRead ? toRead : 1));
	// The packed parts lie one behind the other, so a single read fetches the chosen one and all
	// that follow.
	if (!archive->PrivReadAt(source, toRead, u64(entry.myDataOffset) + skipped))
	{
		QC_Free(source);
		archive->PrivMarkUnusable("a split texture could not be read");
		return false;
	}
	u32 length = entry.mySize - start;
	u8* window = static_cast<u8*>(QC_Malloc(length ? length : 1));
	u32 from = 0;
	u32 to = 0;
	// The parts are separate streams, so unpacking can begin at any of them; from and to track the
	// place in the packed and the unpacked bytes.
	for (u32 part = first; part < 3; ++part)
	{
		// An empty part has nothing to unpack.
		if (sizes[part] && QC_Uncompress(source + from, window + to, packed[part], sizes[part], nullptr) != sizes[part])
		{
			QC_ERROR("Could not unpack part %u of '%s' from the archive '%s'", part, entry.myName, archive->myFileName);
			QC_Free(source);
			QC_Free(window);
			return false;
		}
		from += packed[part];
		to += sizes[part];
	}
	QC_Free(source);
	aFile.myWindowBuffer = window;
	aFile.myWindowStart = start;
	aFile.myWindowLength = length;
	return true;
}

bool QF_PackedFile::ListFolder(QF_PackedFile* aArchive, const char* aFolder, QF_FileList** aList)
{
	if (!aArchive || aArchive->myHandle < 0 || !aFolder || !aList)
		return false;
	// The folder's path without trailing separators, as folder records hold it.
	char given[MAX_PATH];
	if (!HashPath(aFolder, given))
		return false;
	u32 length = u32(std::strlen(given));
	while (length && given[length - 1] == '/')
		given[--length] = 0;
	char folder[MAX_PATH];
	// Hashed again because trailing separators changed the first value: "ui/" has to be looked up
	// as "ui".
	u32 hash = HashPath(given, folder);

	u32 folderPairs = 8 + 8 * aArchive->myEntryCount;
	for (u32 i = 0; i < aArchive->myFolderCount; ++i)
	{
		if (aArchive->PrivWord(folderPairs + 8 * i) != hash)
			continue;
		u32 record = aArchive->PrivWord(folderPairs + 8 * i + 4);
		u32 subfolders = aArchive->PrivWord(record);
		u32 entriesAt = record + 4 + 4 * subfolders;
		u32 entries = aArchive->PrivWord(entriesAt);
		// The folder's path stands right behind the last entry offset.
		const char* path = reinterpret_cast<const char*>(aArchive->myDirectory + entriesAt + 4 + 4 * entries);
		if (!QF_File::NamesEqual(path, folder))
			continue;
		// Subfolders go in first, so if a file has the same name as one, the folder stays in the
		// list.
		for (u32 k = 0; k < subfolders; ++k)
			QF_FileList::Add(reinterpret_cast<const char*>(aArchive->myDirectory + aArchive->PrivWord(record + 4 + 4 * k)), aList, 0, 0, true);
		for (u32 k = 0; k < entries; ++k)
		{
			Entry entry;
			// A folder record knows only record offsets, not hash positions, so the index is set
			// to a value that no split table lookup accepts.
			aArchive->PrivMakeEntry(~0u, aArchive->PrivWord(entriesAt + 4 + 4 * k), entry);
			// Sizes beyond the signed range are reported as -1: an entry of 3000000000 bytes does
			// not fit in 31 bits.
			s32 size = entry.mySize > 0x7FFFFFFFu ? -1 : s32(entry.mySize);
			QF_FileList::Add(entry.myName, aList, size, entry.myTimeStamp, false);
		}
		break;
	}
	// An unknown folder is no failure: the list is left as it was and the result is still true.
	return true;
}

void QF_PackedFile::ListFolders(QF_FileList** aList, const char* aFolder, bool aPriorityFlag)
{
	QF_FileLock lock;
	// The newest archive comes first, so when two of them hold the same name, its size and time
	// stamp are the ones listed.
	for (QF_PackedFile* archive = ourFirstArchive; archive; archive = archive->myNext)
		if (archive->myPriorityFlag == aPriorityFlag && archive->IsUsable())
			ListFolder(archive, aFolder, aList);
}

// Works only on an archive that is already mounted, and affects entries opened from then on, not
// data already loaded. The mark belongs to the object, so an archive mounted anew after its last
// Unmount starts without it.
bool QF_PackedFile::MarkScrambled(const char* aFileName)
{
	if (!aFileName || !aFileName[0])
		return false;
	char name[QF_Path::MAX_DISK_PATH];
	PrivNormaliseName(aFileName, name, sizeof(name));
	QF_FileLock lock;
	QF_PackedFile* archive = PrivFindMounted(name);
	if (!archive)
		return false;
	archive->myScrambledFlag = true;
	archive->myScrambleKey = SCRAMBLE_KEY;
	return true;
}
