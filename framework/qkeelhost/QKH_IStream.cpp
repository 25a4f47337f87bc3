#include "QKH_IStream.h"

#include "QC_Assert.h"

u64 QKH_IStream::GetUsed() const
{
	QC_Assert(__FILE__, __LINE__, "GetUsed() on the this QKH_IStream is not possible.");
	return 0;
}

u32 QKH_IStream::Read(void*, u32)
{
	QC_Assert(__FILE__, __LINE__, "Read() on the this stream is not possible.");
	return 0;
}

u32 QKH_IStream::ReadSkip(u32)
{
	QC_Assert(__FILE__, __LINE__, "ReadSkip() on the this stream is not possible.");
	return 0;
}

u32 QKH_IStream::Peek(void*, u32) const
{
	QC_Assert(__FILE__, __LINE__, "Peek() on the this stream is not possible.");
	return 0;
}

u32 QKH_IStream::Write(const void*, u32)
{
	QC_Assert(__FILE__, __LINE__, "Write() on the this stream is not possible.");
	return 0;
}

u32 QKH_IStream::WriteSkip(u32)
{
	QC_Assert(__FILE__, __LINE__, "WriteSkip() on the this stream is not possible.");
	return 0;
}
