// A read-only stream over a plain memory block, such as a received datagram.
// Read and Peek copy at most the bytes left; Write is refused ("Should never
// be called."); ReadSkip and WriteSkip are not supported.
//
// The block stays the caller's unless aOwnsDataFlag is set: the stream then
// frees it with QC_Free when destroyed (it must come from QC_Malloc). One
// thread at a time.
#pragma once

#include "QKH_IStream.h"

class QKH_MemoryStream : public QKH_IStream
{
public:
	QKH_MemoryStream(const void* aData, u32 aSize, bool aOwnsDataFlag);
	~QKH_MemoryStream() override;
	QKH_MemoryStream(const QKH_MemoryStream&) = delete;
	QKH_MemoryStream& operator=(const QKH_MemoryStream&) = delete;

	u64 GetUsed() const override { return mySize - myReadPosition; }
	u32 Read(void* aDestination, u32 aCount) override;
	u32 Peek(void* aDestination, u32 aCount) const override;
	u32 Write(const void* aSource, u32 aCount) override;

private:
	const u8* myData;
	u32 mySize;
	u32 myReadPosition = 0;
	bool myOwnsDataFlag;
};
