// Builds the sections of one outgoing Keelhost message in a chain of write
// buffers. Everything is big-endian. One section on the wire:
//
//   offset   size      field
//   0        2         size: bytes after the 3-byte header, from the
//                      delimiter's first byte to the section's end (the
//                      delimiter's type tag not counted); at least 2
//   2        1         flags: bit 0 type-checked, bit 1 system message,
//                      bits 2-7 kept by readers (written as 0)
//   3        1         only when type-checked: the delimiter's tag, always 1
//   3 or 4   2         delimiter (the command number)
//   ...      size - 2  the values, back to back
//
// A section holds at most MAX_DELIMITER_DATA_SIZE bytes after its header. In
// a type-checked section every value is preceded by its tag byte:
//
//   tag  value    encoding after the tag
//   1    delimiter unsigned 16-bit (header position only)
//   2    Bool     1 byte, 1 is true
//   4    UChar    1 byte
//   7    Int      signed 32-bit
//   8    UInt     unsigned 32-bit
//   10   UInt64   unsigned 64-bit
//   13   String   unsigned 16-bit byte count, then the bytes (no terminator)
//   15   RawData  unsigned 16-bit byte count, then the bytes
//
// A section's header is reserved when its delimiter is written and filled in
// when the next delimiter starts or GetHeadBuffer closes it. A value that
// would carry its section past the limit is a caller error: it is reported
// as the assertion "An QKH_WriteMessage can't be longer than 32k." and left
// out whole, so that every header stays true.
//
// The message owns its chain; a socket that queues it retains the chunks it
// holds. One thread at a time.
#pragma once

#include "QKH_WriteableMemoryStream.h"

#include "QC_Types.h"

class QKH_WriteBuffer;

class QKH_WriteMessage
{
public:
	static constexpr u32 MAX_DELIMITER_DATA_SIZE = 32765;

	enum Type
	{
		TYPE_UNCHECKED = 0,
		TYPE_CHECKED = 1,
		// The library-wide default: unchecked.
		TYPE_DEFAULT = 2,
	};
	enum Tag : u8
	{
		TAG_DELIMITER = 1,
		TAG_BOOL = 2,
		TAG_UCHAR = 4,
		TAG_INT = 7,
		TAG_UINT = 8,
		TAG_UINT64 = 10,
		TAG_STRING = 13,
		TAG_RAWDATA = 15,
	};

	explicit QKH_WriteMessage(Type aType = TYPE_DEFAULT);
	QKH_WriteMessage(const QKH_WriteMessage&) = delete;
	QKH_WriteMessage& operator=(const QKH_WriteMessage&) = delete;

	// Closes the open section and starts one with this command number.
	void WriteDelimiter(u16 aDelimiter);
	// Each value: false when it was left out for the section limit.
	bool WriteUChar(u8 aValue);
	bool WriteInt(s32 aValue);
	bool WriteUInt(u32 aValue);
	bool WriteUInt64(u64 aValue);
	// The text's bytes up to its terminator (null is the empty text).
	bool WriteString(const char* aText);
	bool WriteRawData(const void* aData, u16 aLength);
	// Marks the sections still to be closed as system messages.
	void SetSystemFlag() { mySystemFlag = true; }

	bool IsEmpty() const { return myStream.GetWritePosition() == 0; }
	bool IsTypeChecked() const { return myTypeCheckedFlag; }
	// Closes the open section and returns the chain's first chunk (null for
	// an empty message). The message keeps its references: a holder that
	// outlives it retains the chunks it keeps.
	QKH_WriteBuffer* GetHeadBuffer();

private:
	// Fills in the open section's header; nothing when none is open.
	void PrivCloseSection();
	// Checks that aTotal more bytes fit the open section.
	bool PrivFits(u32 aTotal);
	// The one raw write: adds the bytes to the section count.
	void PrivWrite(const void* aData, u32 aLength);
	void PrivWriteTag(Tag aTag);
	bool PrivWriteValue(Tag aTag, const u8* aBytes, u32 aLength);

	bool myTypeCheckedFlag;
	QKH_WriteableMemoryStream myStream;
	u32 myNumOfDelimiters = 0;
	bool mySystemFlag = false;
	// Bytes of the open section: its delimiter and the values with their
	// tags, the delimiter's own tag excluded.
	u32 myNumBytesOnCurrentDelim = 0;
};
