// PLCO_BinTagFile: the tagged, chunked container of replays.
//
// In memory it is one logical byte stream in 16 KB pages (the DataBook); on
// disk a short version text followed by the pages, each a zlib stream of its
// own. The stream is a tree of chunks: each has a name (the QC_HashString of
// its tag text), a type, a payload and, behind the payload, the chunks nested
// in it. Writers append chunks at the end and nest whole objects into others
// (CopyChunkTo); readers walk from a cursor, find chunks by tag and type, and
// cut a chunk with everything nested in it out into an object of its own
// (GetChunkForTag).
//
// Logical stream (integers little-endian, never swapped):
//   offset  width        field
//   0       u32          name hash: QC_HashString of the tag text
//   4       u32          size: 13 + payload length
//   8       s8           type: 0 int (4 bytes), 1 uint (4), 2 float (4),
//                        3 bool (1 byte, 0 or 1), 4 narrow text and its 0,
//                        5 UTF-16 text and its 0 unit, 6 raw bytes
//   9       u32          extent: bytes from the chunk's start to the end of
//                        its subtree (= size when nothing is nested)
//   13      size - 13    payload
// The chunk at offset 0 is the root; its extent is the end of data. The
// chunks nested in C start in [C + size, C + extent); walking by size visits
// every chunk in pre-order. An empty object has 13 zero bytes of root header.
//
// File:
//   u16      length of the version text (13)
//   13 bytes "BinTagFormat2", no terminator
//   then, to the end of the file, one record per page:
//     u32    packed length (at most 18432)
//     bytes  a zlib stream (RFC 1950, deflate level 9) of the page's bytes,
//            which may end before the packed length (the rest is padding):
//            16384 for every page but the last, whose stream holds the end
//            of data mod 16384 bytes (possibly nothing: an empty stream);
//            pages of an earlier, longer content stay in the book and are
//            written too, so the last page written may lie behind the data
// Loading stops at the end of the file ("eof (1)"), at a cut record ("eof
// (1)", "eof (2)"), or at a page that gives no bytes: an empty stream or a
// record of length 0 ("eof (3)").
//
// Damaged input: a chunk size below 13, an extent reaching past the loaded
// data, a version text longer than 255 bytes, a page longer than 18432 bytes
// or than the rest of the file, a broken or short page before the last, and
// an end of data beyond the loaded pages are refused; Load then answers false
// with the pages read so far kept, and the walk never reads past the pages
// that exist.
//
// The walk's and the reads' messages are log lines; a damaged file is also
// reported as an error line. Save writes to a temporary name and renames it
// over the old file, so a failed save keeps the old file. An object belongs to one
// thread at a time; nothing locks.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Str.h"
#include "QC_Types.h"
#include "QF_File.h"

class PLCO_BinTagFile
{
public:
	enum Type : s8
	{
		TYPE_INT = 0,
		TYPE_UINT = 1,
		TYPE_FLOAT = 2,
		TYPE_BOOL = 3,
		TYPE_STRING = 4,
		TYPE_WIDE_STRING = 5,
		TYPE_DATA = 6,
	};

	enum : u32
	{
		HEADER_SIZE = 13,
		PAGE_SIZE = 16384,
		MAX_PACKED_PAGE_SIZE = 18432,
		VERSION_CAPACITY = 256,
		MIN_FILE_SIZE = 26,
		// The pages a 32-bit logical stream can reach.
		MAX_PAGE_COUNT = 262144,
	};
	static constexpr const char* ourVersionText = "BinTagFormat2";

	// The paged logical stream. Reads beyond the pages that exist give zero
	// bytes and false; writes add zeroed pages as needed.
	class DataBook
	{
	public:
		struct DataPage
		{
			u8 myBytes[PAGE_SIZE];
		};

		// One zeroed page.
		DataBook();
		~DataBook();
		DataBook(const DataBook&) = delete;
		DataBook& operator=(const DataBook&) = delete;

		// While (anOffset + aLength) / 16384 is not below the page count a
		// zeroed page is appended, then the bytes are copied. False when the
		// end lies beyond the 32-bit stream.
		bool Write(u64 anOffset, const void* aData, u32 aLength);
		bool Read(u64 anOffset, void* aBuffer, u32 aLength) const;
		bool Copy(const DataBook& aSource, u64 aSourceOffset, u64 aDestinationOffset, u32 aLength);
		u32 ReadU32(u64 anOffset) const;
		// Zeroes the root header (name, size, type and extent).
		void ResetHeader();
		s32 GetPageCount() const { return myPages.Count(); }

		// The compressed pages, on their way to a file; owns the bytes.
		struct PackedPage
		{
			u8* myBytes;
			u32 mySize;
		};
		class PackedPages : public QC_GrowingArray<PackedPage>
		{
		public:
			PackedPages() = default;
			~PackedPages();
			PackedPages(const PackedPages&) = delete;
			PackedPages& operator=(const PackedPages&) = delete;
		};

		// Compresses every page: 16384 bytes of each but the last, which
		// holds anEndOfData mod 16384 bytes. False (logged) when a page fails
		// to compress.
		[[nodiscard]] bool Pack(u32 anEndOfData, PackedPages& aPages) const;
		// Writes the page records; false when the file refuses a write.
		[[nodiscard]] static bool WritePacked(QF_File& aFile, const PackedPages& aPages);
		// Pack, then WritePacked: nothing is written when packing fails.
		[[nodiscard]] bool Save(QF_File& aFile, u32 anEndOfData) const;
		// Reads page records until the end of the file or until aLimit bytes
		// (negative: no limit) are consumed. False (logged) when the file is
		// damaged; the pages read so far are kept.
		[[nodiscard]] bool Load(QF_File& aFile, s64 aLimit);

	private:
		bool PrivAddPage();
		bool PrivEnsurePages(u64 anEnd);

		QC_GrowingArray<DataPage*> myPages;
	};

	// A new empty object; the name may be null (never saved). The caller
	// deletes it.
	static PLCO_BinTagFile* Create(const char* aFileName = nullptr);
	explicit PLCO_BinTagFile(const char* aFileName = nullptr);
	~PLCO_BinTagFile();
	PLCO_BinTagFile(const PLCO_BinTagFile&) = delete;
	PLCO_BinTagFile& operator=(const PLCO_BinTagFile&) = delete;

	// Reads the file named at creation. aStartOffset: a file position to
	// start at (-1: the start); aByteLimit: the page bytes to read (-1: all),
	// for callers that need only the leading chunks. False when the file is
	// missing, shorter than 26 bytes, of another version, or damaged.
	[[nodiscard]] bool Load(s32 aStartOffset = -1, s32 aByteLimit = -1);
	// Writes the whole stream to the file named at creation. False when there
	// is no name or the file cannot be written.
	[[nodiscard]] bool Save();
	// Empties the object; its pages stay allocated for reuse.
	void Clear();
	const char* GetFileName() const { return myFileName; }

	// Each appends one chunk at the end of data; false (logged) when the
	// stream would pass 4 GB.
	bool WriteChunk(const char* aTag, s8 aType, const void* aData, u32 aLength);
	bool WriteInt(const char* aTag, s32 aValue);
	bool WriteUInt(const char* aTag, u32 aValue);
	bool WriteFloat(const char* aTag, f32 aValue);
	bool WriteBool(const char* aTag, bool aValue);
	// The text with its terminator (null is written as the empty text).
	bool WriteString(const char* aTag, const char* aText);
	// The text with its terminator; an empty or null text writes nothing.
	bool WriteWideString(const char* aTag, const char16_t* aText);
	bool WriteData(const char* aTag, const void* aData, u32 aLength);
	// Puts the whole source stream into the destination: a copy when the
	// destination holds nothing (no root payload, nothing nested), else
	// nested as the last chunk inside the destination's root. False (logged)
	// when the source's data reaches beyond its pages (a partial load).
	static bool CopyChunkTo(const PLCO_BinTagFile& aSource, PLCO_BinTagFile& aDestination);

	// Typed reads from the cursor: the first chunk with the tag at or after
	// it, of the read's type, with a payload (FindTagTyped); the cursor stays
	// on it. Not found: 0, false, "<empty>" or the caller's default.
	s32 ReadInt(const char* aTag);
	u32 ReadUInt(const char* aTag);
	f32 ReadFloat(const char* aTag);
	bool ReadBool(const char* aTag);
	QC_Str<char> ReadString(const char* aTag);
	QC_Str<char16_t> ReadWideString(const char* aTag, const char16_t* aDefault);
	// Copies min(aCapacity, payload) bytes of a raw chunk and moves past it
	// (NextChunk); returns the bytes copied, 0 when not found.
	u32 ReadData(const char* aTag, void* aBuffer, u32 aCapacity);

	// The same from the start of the stream (the cursor is set to 0 first).
	s32 ReadIntFromStart(const char* aTag);
	QC_Str<char16_t> ReadWideStringFromStart(const char* aTag, const char16_t* aDefault);
	f32 GetTotalTime();
	u32 GetVersion();
	QC_Str<char> GetMapFile();

	// The root of the object (the cut-out chunk of GetChunkForTag).
	s8 GetRootType() const;
	// The payload at cursor + 13 after checking the root's type; 0 on failure.
	s32 GetRootInt() const;
	f32 GetRootFloat() const;
	// Copies min(8, payload) bytes of the payload at cursor + 13; 0 when the
	// root has no data. Callers expecting an 8-byte record check for 8.
	u32 ReadRootData(void* aBuffer8) const;
	// Other name for ReadRootData.
	u32 GetChunkDataSize(void* aBuffer8) const { return ReadRootData(aBuffer8); }
	// The end of data (the root's extent) and the root's payload length.
	u32 GetEndOffset() const;
	u32 GetRootDataSize() const;

	// Moves the cursor to the first chunk at or after it whose name is the
	// tag's hash, the chunk at the cursor first; false when none lies before
	// the end of data.
	bool SeekTag(const char* aTag);
	// Moves the cursor by the size of the chunk on it (into its nested
	// chunks); true while the cursor stays below the end of data. A chunk
	// size below 13 stops the walk (false, no move).
	bool NextChunk();
	bool FindTagTyped(const char* aTag, s8 aType);
	// Empties aTarget and copies into it the next chunk with the tag and
	// everything nested in it, then moves this cursor past them. Repeated
	// calls hand out successive chunks of that name. A found chunk whose
	// size is below 13 or above its extent, or whose extent reaches past the
	// data, is refused (false, logged).
	bool GetChunkForTag(const char* aTag, PLCO_BinTagFile& aTarget);

	u32 GetCursor() const { return myCursor; }
	// 0 rewinds the walk.
	void SetCursor(u32 aCursor) { myCursor = aCursor; }
	DataBook& GetDataBook() { return myBook; }

private:
	bool PrivLoad(s32 aStartOffset, s32 aByteLimit);
	bool PrivValidate(s8 aType) const;
	// True when the root has a payload (its size is above 13).
	bool PrivRootHasData() const;
	// True when the object holds nothing: no root payload and nothing nested.
	bool PrivIsEmpty() const;
	// The end of data, cut to the bytes the pages hold.
	u64 PrivDataLimit() const;
	// The payload length of the chunk at anOffset, cut to the data limit.
	u32 PrivPayloadLength(u64 anOffset) const;
	// Copies min(aCapacity, payload) payload bytes of the chunk at anOffset.
	u32 PrivReadPayload(u64 anOffset, void* aBuffer, u32 aCapacity) const;

	QF_File myFile;
	QC_Str<char> myFileName;
	DataBook myBook;
	u32 myCursor;
};
