// The common read and write interface of the Keelhost streams: a chain of
// write buffers (QKH_WriteableMemoryStream), a plain memory block
// (QKH_MemoryStream) and a TCP socket's receive buffer. Message readers and
// writers work on any of them.
//
// Each base operation reports that the stream does not support it (an
// assertion) and returns 0; a stream class overrides what it supports. Reads
// never go past the bytes held: each returns the count it really moved.
// Streams are not locked; their owner serialises access.
#pragma once

#include "QC_Types.h"

class QKH_IStream
{
public:
	virtual ~QKH_IStream() {}
	// Bytes that can be read.
	virtual u64 GetUsed() const;
	virtual u32 Read(void* aDestination, u32 aCount);
	virtual u32 ReadSkip(u32 aCount);
	// Copies without consuming.
	virtual u32 Peek(void* aDestination, u32 aCount) const;
	virtual u32 Write(const void* aSource, u32 aCount);
	// Reserves aCount bytes to be filled later.
	virtual u32 WriteSkip(u32 aCount);
};
