// A stream over a chain of write buffers (QKH_WriteBuffer): the bytes of a
// message being built, or a queue of received sections. The chain runs from
// the read chunk to the write chunk; the stream holds one reference on every
// chunk in it and releases each as reading leaves it behind, and the rest
// when destroyed.
//
// Writes never fail: when the write chunk fills up, a new chunk is chained
// behind it at once (so 4000 bytes written leave a second, empty chunk).
// Reads copy at most GetUsed() bytes. A write mark remembers a place in the
// written bytes to be filled in later (a section's header): WriteMark,
// OverwriteAtWriteMark, ClearWriteMark. Caller errors (reading an empty
// stream, reading past a set mark, overwriting without a mark or past the
// written bytes) are reported as assertions; a read then stops at the mark,
// and an overwrite that is refused changes nothing.
//
// Not locked: the owner (a message, a socket or a connection) serialises
// access.
#pragma once

#include "QKH_IStream.h"

class QKH_WriteBuffer;

class QKH_WriteableMemoryStream : public QKH_IStream
{
public:
	QKH_WriteableMemoryStream() = default;
	~QKH_WriteableMemoryStream() override;
	QKH_WriteableMemoryStream(const QKH_WriteableMemoryStream&) = delete;
	QKH_WriteableMemoryStream& operator=(const QKH_WriteableMemoryStream&) = delete;

	u64 GetUsed() const override { return myWrite - myRead; }
	u32 Read(void* aDestination, u32 aCount) override;
	u32 ReadSkip(u32 aCount) override;
	u32 Peek(void* aDestination, u32 aCount) const override;
	u32 Write(const void* aSource, u32 aCount) override;
	u32 WriteSkip(u32 aCount) override;

	// Remembers the write position (allocating the first chunk when there is
	// none yet).
	void WriteMark();
	// Copies aSize bytes over written bytes from the mark on, across chunk
	// ends; with aAdvanceFlag the mark moves past them. False (nothing
	// changed) without a mark or when the bytes are not written yet.
	bool OverwriteAtWriteMark(const void* aData, u32 aSize, bool aAdvanceFlag);
	void ClearWriteMark() { myWMarkBuffer = nullptr; }

	// The first chunk of the chain (null before the first write); the chain
	// follows the chunks' next pointers.
	QKH_WriteBuffer* GetHeadBuffer() const { return myReadBuffer; }
	// Bytes written since the stream was made.
	u64 GetWritePosition() const { return myWrite; }

private:
	// Copies (or, with a null destination, only steps over) aCount bytes from
	// the read position; aConsumeFlag moves the read position and releases
	// the chunks left behind.
	u32 PrivRead(void* aDestination, u32 aCount, bool aConsumeFlag);
	// Writes aCount bytes from aSource, or reserves them for a null source.
	u32 PrivWrite(const void* aSource, u32 aCount);
	void PrivStartChain();

	u64 myRead = 0;
	QKH_WriteBuffer* myReadBuffer = nullptr;
	u32 myReadOffset = 0;
	u64 myWMark = 0;
	QKH_WriteBuffer* myWMarkBuffer = nullptr;
	u32 myWMarkOffset = 0;
	u64 myWrite = 0;
	QKH_WriteBuffer* myWriteBuffer = nullptr;
};
