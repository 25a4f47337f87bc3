// IFF chunks: a reader over big-endian "FORM" chunk data held in memory, and
// the writers of chunks to a file.
//
// Layout (all integers big-endian):
//
// | offset | size     | field                                              |
// |--------|----------|----------------------------------------------------|
// | 0      | 4        | chunk id "FORM" (four-character code)              |
// | 4      | 4        | body size n, at most the data size - 8             |
// | 8      | 4        | form type (first four bytes of the body)           |
// | 12     | n - 4    | sub-chunks, one after another:                     |
// |        | 4        |   chunk id                                         |
// |        | 4        |   body size m                                      |
// |        | m        |   body (may itself hold sub-chunks)                |
// |        | m odd: 1 |   pad byte (0)                                     |
//
// A QC_IffChunk is a view {data record, id, position, end of body}; the
// data record is shared by every view of one data and counted, and the
// memory it points at stays the caller's (it must outlive the views). A
// view without a data record is empty: the failure result. Every read is
// bounded by the view's end: a read past it gives zeros (an empty text for
// strings) and leaves the position at the end, and a sub-chunk that claims
// more bytes than its parent holds, or lies deeper than MAX_DEPTH, is
// refused with an error line. Views may be copied; one thread at a time per
// view.
#pragma once

#include "QC_Types.h"

#include <atomic>

class QF_File;

// A chunk id from its four characters, as read big-endian from the data.
constexpr u32 QC_IffId(char a, char b, char c, char d)
{
	return (u32(u8(a)) << 24) | (u32(u8(b)) << 16) | (u32(u8(c)) << 8) | u32(u8(d));
}

// The memory that chunk views read, shared and counted.
struct QC_IffData
{
	const u8* myData;
	u32 mySize;
	std::atomic<s32> myReferenceCount; // starts at 1 for its maker

	void AddReference();
	// Deletes the record (not the memory) when the last reference goes.
	void Release();
};

class QC_IffChunk
{
public:
	enum : u32
	{
		MAX_DEPTH = 64,
	};

	static constexpr u32 ID_FORM = QC_IffId('F', 'O', 'R', 'M');

	QC_IffChunk();
	QC_IffChunk(QC_IffData* aData, u32 anId, const u8* aStart, const u8* anEnd, u32 aDepth);
	QC_IffChunk(const QC_IffChunk& anOther);
	QC_IffChunk& operator=(const QC_IffChunk& anOther);
	~QC_IffChunk();

	bool IsEmpty() const { return myData == nullptr; }
	u32 GetId() const { return myId; }
	// The read position inside the body, and the bytes left after it.
	const u8* GetPosition() const { return myPosition; }
	u32 GetRemaining() const { return u32(myEnd - myPosition); }

	// The sub-chunk at the position; the position moves past its body and
	// pad byte. Empty when fewer than 8 bytes are left, and (logged) when the
	// sub-chunk is larger than what is left or nested too deep.
	QC_IffChunk NextChunk();

	u8 ReadU8();
	u32 ReadU32();
	// Three big-endian 32-bit floats: x, y, z.
	void ReadVector(f32 (&aXyz)[3]);
	// The NUL-terminated text at the position; the position moves past the
	// terminator and past one more byte when the text with its terminator
	// has an odd length. Points into the data; an empty text when no
	// terminator lies before the end.
	const char* ReadString();

	// One byte; two and four bytes high byte first. False when the file
	// cannot take them.
	[[nodiscard]] static bool WriteU8(QF_File& aFile, u8 aValue);
	[[nodiscard]] static bool WriteU16(QF_File& aFile, u16 aValue);
	[[nodiscard]] static bool WriteU32(QF_File& aFile, u32 aValue);
	// Id, size, the aSize data bytes and a zero pad byte when aSize is odd.
	// Returns the bytes written (aSize + 8, + 1 when odd); 0 when the file
	// is not open or a write failed.
	static u32 WriteChunk(QF_File& aFile, u32 anId, const void* aData, u32 aSize);
	// Other name for WriteChunk.
	static u32 WriteToFile(QF_File& aFile, u32 anId, const void* aData, u32 aSize) { return WriteChunk(aFile, anId, aData, aSize); }

private:
	// Moves the position by aCount, or to the end when fewer are left; false
	// in that case.
	bool PrivTake(u32 aCount, const u8*& aStartOut);

	QC_IffData* myData;
	u32 myId;
	const u8* myPosition;
	const u8* myEnd;
	u32 myDepth;
};

// The "FORM" chunk of aSize bytes of IFF data at aData (the caller's memory,
// not copied); its body starts with the form type. Empty on failure, with
// the error "Error while reading IFF data, see earlier debug message!".
QC_IffChunk OpenIffFromMemory(const void* aData, u32 aSize);
// The "FORM" chunk of a data record (a reference is taken). Empty, with a
// log line, when the data does not start with "FORM" or its size does not
// fit the data.
QC_IffChunk OpenIffCommon(QC_IffData* aData);
