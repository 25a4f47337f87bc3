// Walks the sections (see QKH_WriteMessage.h for their bytes) in any stream
// that holds received bytes, and reads the current section's values.
//
// Every read is bounded twice: by the bytes the stream holds and by the bytes
// left in the current section, so a length or count from a peer never makes
// a read run into the next section or past the buffer. A failed read returns
// false; what it leaves of the section is skipped by EndSection.
//
// The loop a socket runs over its received bytes:
//
//   while ((state = reader.BeginSection()) == QKH_ReadMessage::SECTION_READY)
//   {
//       bool okFlag = handler.OnMessage(reader, reply);
//       reader.EndSection();   // skips what the handler left unread
//       if (!okFlag) break;
//   }
//   // SECTION_BROKEN: the header or delimiter could not be read.
//
// The queued form of a section, used only inside the process (a connection's
// receive queue), is a record in the machine's byte order followed by the
// section's bytes after its delimiter:
//
//   offset  size      field
//   0       2         size (as in the header)
//   2       2         delimiter
//   4       1         type-checked
//   5       1         system flag
//   6       2         padding, not read
//   8       4         extra bits (flags bits 2-7)
//   12      size - 2  the values
//
// The reader does not own its stream. One thread at a time.
#pragma once

#include "QC_StrFwd.h"
#include "QC_Types.h"

class QKH_IStream;
class QKH_WriteableMemoryStream;

class QKH_ReadMessage
{
public:
	enum SectionState
	{
		// Not all of the next section is buffered yet; nothing was consumed.
		SECTION_INCOMPLETE,
		// The header and delimiter are read; the values follow.
		SECTION_READY,
		// The header or delimiter is malformed: the stream cannot be trusted.
		SECTION_BROKEN,
	};

	QKH_ReadMessage() = default;
	explicit QKH_ReadMessage(QKH_IStream* aStream) : myStream(aStream) {}
	QKH_ReadMessage(const QKH_ReadMessage&) = delete;
	QKH_ReadMessage& operator=(const QKH_ReadMessage&) = delete;

	// The whole section at the read position is buffered (peeked only).
	bool IsComplete() const;
	// Reads the 3-byte header (and the delimiter's tag of a type-checked
	// section). False when the size is below 2, the bytes run out or the tag
	// is not 1.
	[[nodiscard]] bool ReadHeader();
	[[nodiscard]] bool ReadDelimiter();
	// IsComplete, ReadHeader and ReadDelimiter in one.
	SectionState BeginSection();
	// Skips the current section's unread bytes. False when the stream holds
	// fewer.
	bool EndSection();

	u16 GetDelimiter() const { return myDelimiter; }
	bool GetSystemFlag() const { return mySystemFlag; }
	bool IsTypeChecked() const { return myTypeCheckedFlag; }
	u32 GetExtraBits() const { return myExtraBits; }
	u16 GetPacketSize() const { return myPacketSize; }
	// Bytes of the current section not read yet.
	u32 GetSectionBytesLeft() const { return mySectionLeft; }

	// Each value read checks its tag in a type-checked section; false when
	// the tag differs or the bytes run out.
	[[nodiscard]] bool ReadBool(bool& aValueOut);
	[[nodiscard]] bool ReadUChar(u8& aValueOut);
	[[nodiscard]] bool ReadInt(s32& aValueOut);
	[[nodiscard]] bool ReadUInt(u32& aValueOut);
	[[nodiscard]] bool ReadUInt64(u64& aValueOut);
	// A byte count and that many bytes, terminated in aTextOut.
	[[nodiscard]] bool ReadString(QC_Str<char>& aTextOut);
	// A byte count and that many bytes into aDestination; false (the bytes
	// left unread) when they need more than aCapacity.
	[[nodiscard]] bool ReadRawData(void* aDestination, u32 aCapacity, u32& aLengthOut);

	// Appends the current section in its queued form to aQueue, right after
	// its delimiter was read. False (nothing appended) before a header was
	// read or when the stream does not hold the whole section.
	[[nodiscard]] bool QueueTo(QKH_WriteableMemoryStream& aQueue);
	// Takes the first queued section out of aSource into aBody and reads on
	// from aBody (standing after the delimiter). False, consuming nothing,
	// while aSource does not hold a whole one. What the previous section left
	// in aBody is dropped first.
	[[nodiscard]] bool PopFrom(QKH_WriteableMemoryStream& aSource, QKH_WriteableMemoryStream& aBody);

private:
	// Reads aCount bytes of the section into aDestination (after its tag in a
	// type-checked section).
	bool PrivReadValue(u8 aTag, void* aDestination, u32 aCount);
	// aCount bytes of the section, untagged.
	bool PrivReadBytes(void* aDestination, u32 aCount);
	// A tag and a 16-bit byte count.
	bool PrivReadCount(u8 aTag, u32& aCountOut);

	QKH_IStream* myStream = nullptr;
	u16 myPacketSize = 0;
	bool myTypeCheckedFlag = false;
	bool mySystemFlag = false;
	u32 myExtraBits = 0;
	u16 myDelimiter = 0;
	u32 mySectionLeft = 0;
};
